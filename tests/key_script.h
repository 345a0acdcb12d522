// Keys pressed for one frame each, by frame number, for screens that end every frame with
// one paced wait: frame f reads the keys pressed before it and lets them go after it.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "tests/kit_session.h"

class KeyScript {
public:
    KeyScript& Press(int frame, SDL_Scancode key)
    {
        presses_.emplace_back(frame, key);
        return *this;
    }

    // Sends the presses of frame 0 at once and the rest from the clock's waits; each
    // wait is also reported to `each`.
    void Install(ScriptedClock& clock, std::function<void(int sleepIndex)> each = nullptr)
    {
        Send(0, true);
        clock.Install([this, each](int sleepIndex, int) {
            Send(sleepIndex, false);
            Send(sleepIndex + 1, true);
            if (each) each(sleepIndex);
        });
    }

private:
    void Send(int frame, bool down)
    {
        bool sent = false;
        for (const auto& [f, key] : presses_) {
            if (f != frame) continue;
            SendKey(key, down);
            sent = true;
        }
        if (sent) PumpMessages();
    }

    std::vector<std::pair<int, SDL_Scancode>> presses_;
};
