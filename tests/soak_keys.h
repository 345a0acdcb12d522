// The soaks' hands on the keyboard: every 12th frame a new set of held keys (the arrows,
// shot and warp, each with a chance of one in three) from a seeded generator of the
// test's own, sent through the real input path; all let go when the soak ends.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "tests/kit_session.h"

class SoakKeys {
public:
    explicit SoakKeys(uint32_t seed) : s_(seed) {}
    SoakKeys(const SoakKeys&) = delete;
    SoakKeys& operator=(const SoakKeys&) = delete;
    ~SoakKeys() { Hold({}); }

    void Step(int frame)
    {
        if (frame % 12 != 0) return;
        static constexpr SDL_Scancode kKeys[] = {SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN,
                                                 SDL_SCANCODE_LEFT, SDL_SCANCODE_Z, SDL_SCANCODE_X};
        std::vector<SDL_Scancode> keys;
        for (SDL_Scancode k : kKeys)
            if (Next() % 3 == 0) keys.push_back(k);
        Hold(keys);
    }

private:
    uint32_t Next()
    {
        s_ = s_ * 1103515245u + 12345u;
        return (s_ >> 16) & 0x7FFFu;
    }

    void Hold(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
    }

    uint32_t s_;
    std::vector<SDL_Scancode> held_;
};
