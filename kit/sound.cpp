// Sound handles on SDL_mixer: each handle decodes its whole file (WAV or OGG) at load and
// plays on a mixer channel of its own, so its volume and playing state are its own.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace kit {
namespace {

// A loaded sound: its decoded chunk, the mixer channel it plays on (-1 until its first start), and
// its level from 0 to 255, which is applied to that channel at each start and each level change.
struct Sound {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;   // given at the first start, kept until release
    int level = 255;
};

// Live sounds by handle. Handles count up from 1 and are never reused, so a released handle finds
// nothing here.
std::unordered_map<int, Sound> gSounds;
int gNextSound = 1;
// Which handle owns each mixer channel (0 = free).
std::vector<int> gChannelOwner;

constexpr int kInitialChannels = 32;

Sound* FindSound(int handle)
{
    auto found = gSounds.find(handle);
    return found == gSounds.end() ? nullptr : &found->second;
}

// Integer scaling to SDL_mixer's 0..128 volume: a level of 128 gives 128*128/255 = 64.
int MixerVolume(int level) { return level * MIX_MAX_VOLUME / 255; }

// Takes the first free channel. When every channel is taken, the mixer and the table double (at
// least to 32) and the first new channel is claimed: with 32 busy, it grows to 64 and returns 32.
// If the mixer cannot grow, it returns -1 and the table is unchanged.
int ClaimChannel(int handle)
{
    auto free = std::find(gChannelOwner.begin(), gChannelOwner.end(), 0);
    if (free == gChannelOwner.end()) {
        const int grown = std::max(kInitialChannels, static_cast<int>(gChannelOwner.size()) * 2);
        if (Mix_AllocateChannels(grown) != grown) {
            return -1;
        }
        const size_t before = gChannelOwner.size();
        gChannelOwner.resize(static_cast<size_t>(grown), 0);
        free = gChannelOwner.begin() + static_cast<std::ptrdiff_t>(before);
    }
    *free = handle;
    return static_cast<int>(free - gChannelOwner.begin());
}

// Halting first and giving the channel back lets another sound claim it, and the mixer is no
// longer playing the chunk when it is freed.
void FreeSound(Sound& sound)
{
    if (sound.channel >= 0) {
        Mix_HaltChannel(sound.channel);
        gChannelOwner[static_cast<size_t>(sound.channel)] = 0;
    }
    Mix_FreeChunk(sound.chunk);
}

}  // namespace

bool OpenAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "korvane: no sound: %s\n", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // On failure this undoes Mix_Init and the audio subsystem, so InitKit goes on without sound
    // and audioOpen stays false.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "korvane: no sound: %s\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    // The owner table has one entry per mixer channel, indexed by the same channel number.
    gChannelOwner.assign(kInitialChannels, 0);
    return true;
}

void CloseAudio()
{
    // EndKit clears audioOpen only after this call, so the check still sees an opened device.
    if (!TheKit().audioOpen) {
        return;
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gChannelOwner.clear();
}

}  // namespace kit

// Without an audio device every sound loads as -1, which the game treats as a missing file.
int LoadSoundFile(const char* path, int /*bufferCount*/, int /*unused*/)
{
    if (!kit::TheKit().audioOpen || path == nullptr) {
        return -1;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(kit::ResolveDataPath(path).c_str());
    if (chunk == nullptr) {
        return -1;
    }
    const int handle = kit::gNextSound++;
    kit::gSounds.emplace(handle, kit::Sound{chunk, -1, 255});
    return handle;
}

// Both play types start from the beginning; type 3 loops, any other plays once.
int StartSound(int sound, int playType, int /*fromStart*/)
{
    kit::Sound* found = kit::FindSound(sound);
    if (found == nullptr) {
        return -1;
    }
    // The channel is claimed once and kept, so later starts reuse it.
    if (found->channel < 0) {
        found->channel = kit::ClaimChannel(sound);
        if (found->channel < 0) {
            return -1;
        }
    }
    Mix_HaltChannel(found->channel);
    // The volume is set before play, so the sound starts at its stored level.
    Mix_Volume(found->channel, kit::MixerVolume(found->level));
    const int loops = playType == KIT_PLAY_LOOP ? -1 : 0;
    // Mix_PlayChannel returns the channel it used; any other result counts as failure.
    return Mix_PlayChannel(found->channel, found->chunk, loops) == found->channel ? 0 : -1;
}

int HaltSound(int sound)
{
    kit::Sound* found = kit::FindSound(sound);
    if (found == nullptr) {
        return -1;
    }
    if (found->channel >= 0) {
        Mix_HaltChannel(found->channel);
    }
    return 0;
}

int IsSoundPlaying(int sound)
{
    kit::Sound* found = kit::FindSound(sound);
    if (found == nullptr) {
        return -1;
    }
    // A sound that was never started has no channel and reads as not playing.
    return found->channel >= 0 && Mix_Playing(found->channel) != 0 ? 1 : 0;
}

int SetSoundLevel(int sound, int level)
{
    kit::Sound* found = kit::FindSound(sound);
    if (found == nullptr) {
        return -1;
    }
    // The clamped level is kept even without a channel and is applied at the next start.
    found->level = std::clamp(level, 0, 255);
    if (found->channel >= 0) {
        Mix_Volume(found->channel, kit::MixerVolume(found->level));
    }
    return 0;
}

int ReleaseSound(int sound)
{
    auto found = kit::gSounds.find(sound);
    if (found == kit::gSounds.end()) {
        return -1;
    }
    kit::FreeSound(found->second);
    kit::gSounds.erase(found);
    return 0;
}

int ReleaseAllSounds()
{
    // Each sound gives back its channel before the map is emptied; EndKit calls this before
    // CloseAudio.
    for (auto& [handle, sound] : kit::gSounds) {
        kit::FreeSound(sound);
    }
    kit::gSounds.clear();
    return 0;
}
