// The kit started headless for one test and ended after it, with the test clock and
// sleep hooks put back, and a scripted millisecond clock for pacing tests.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>

#include "kit/kit.h"

class KitSession {
public:
    KitSession()
    {
        started_ = InitKit() == 0;
        EXPECT_TRUE(started_) << "the kit did not start headless";
    }
    ~KitSession()
    {
        KitSetClockForTesting(nullptr);
        KitSetSleepForTesting(nullptr);
        if (started_) EndKit();
    }
    KitSession(const KitSession&) = delete;
    KitSession& operator=(const KitSession&) = delete;

private:
    bool started_ = false;
};

// Time that moves 1 ms at every reading (a spinning wait) and by the whole amount of each
// sleep. Each sleep is reported to onSleep with its 0-based count.
class ScriptedClock {
public:
    // Each read advances the clock by `microsPerRead`: 1000 makes every read a new
    // millisecond; a small step behaves like a real clock read many times a millisecond.
    explicit ScriptedClock(int start, unsigned microsPerRead = 1000)
        : nowMicros_(static_cast<uint64_t>(static_cast<unsigned>(start)) * 1000u), microsPerRead_(microsPerRead)
    {
    }

    void Install(std::function<void(int sleepIndex, int millis)> onSleep = nullptr)
    {
        onSleep_ = std::move(onSleep);
        KitSetClockForTesting([this] {
            if (++reads_ > kMaxReads) {
                ADD_FAILURE() << "the clock was read without end";
                std::abort();
            }
            const int now = Now();
            nowMicros_ += microsPerRead_;
            return now;
        });
        KitSetSleepForTesting([this](int millis) {
            const int index = sleeps_++;
            slept_ += millis;
            if (millis > 0) nowMicros_ += static_cast<uint64_t>(millis) * 1000u;
            if (onSleep_) onSleep_(index, millis);
        });
    }

    int Now() const { return static_cast<int>((nowMicros_ / 1000u) & 0x7FFFFFFFu); }
    int Sleeps() const { return sleeps_; }
    int Slept() const { return slept_; }
    long Reads() const { return reads_; }

private:
    static constexpr long kMaxReads = 10'000'000;
    uint64_t nowMicros_;
    unsigned microsPerRead_;
    int sleeps_ = 0;
    int slept_ = 0;
    long reads_ = 0;
    std::function<void(int, int)> onSleep_;
};

// Presses or lets go of one key through SDL's event queue, as a keyboard would.
inline void SendKey(SDL_Scancode code, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&event);
}
