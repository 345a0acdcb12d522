// Sound requests as a stage test sees them: every slot holds a sound, the volume is up, no
// request or cooldown is pending; the slots are emptied again afterwards.
#pragma once

#include <algorithm>
#include <vector>

#include "core/run_state.h"
#include "core/sound_effects.h"

class SoundRequests {
public:
    SoundRequests() : volume_(gSeVolume)
    {
        gSeVolume = 100;
        std::fill(gSeHandles, gSeHandles + SE_SLOT_COUNT, -1);
        Clear();
    }
    ~SoundRequests()
    {
        std::fill(gSeHandles, gSeHandles + SE_SLOT_COUNT, 0);
        Clear();
        gSeVolume = volume_;
    }
    SoundRequests(const SoundRequests&) = delete;
    SoundRequests& operator=(const SoundRequests&) = delete;

    static void Clear()
    {
        std::fill(gSeRequest, gSeRequest + SE_SLOT_COUNT, 0);
        std::fill(gSeCooldown, gSeCooldown + SE_SLOT_COUNT, 0);
    }

    // The slots requested since the last Clear, in slot order.
    static std::vector<int> Requested()
    {
        std::vector<int> ids;
        for (int id = 0; id < SE_SLOT_COUNT; ++id)
            if (gSeRequest[id]) ids.push_back(id);
        return ids;
    }

private:
    int16_t volume_;
};
