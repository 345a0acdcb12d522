// The mixer's own volumes of the channels playing now: what a player hears, whatever the
// game's variables say.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <vector>

// In ascending order.
inline std::vector<int> PlayingMixerVolumes()
{
    std::vector<int> volumes;
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
        if (Mix_Playing(ch) != 0) volumes.push_back(Mix_Volume(ch, -1));
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}
