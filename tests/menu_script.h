// Scripted keyboard input for the screens' own frame loops, run headless: each step
// waits a number of frames (and, if given, until a condition holds), then presses, lets
// go of or taps a key, or runs an action. Steps are taken in the frame-end waits, so a
// key pressed there is read by the next frame, as a keyboard would be.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "tests/kit_session.h"

class MenuScript {
public:
    // Frames waited before a tap by default: more than the two frames a screen ignores
    // input after it opens.
    static constexpr int kSettle = 3;

    MenuScript& Tap(SDL_Scancode key, int wait = kSettle)
    {
        steps_.push_back({wait, nullptr, [key] { SendKey(key, true); }, key});
        return *this;
    }
    MenuScript& Taps(SDL_Scancode key, int count)
    {
        for (int i = 0; i < count; ++i) Tap(key);
        return *this;
    }
    MenuScript& Press(SDL_Scancode key, int wait = kSettle)
    {
        steps_.push_back({wait, nullptr, [key] { SendKey(key, true); }, SDL_SCANCODE_UNKNOWN});
        return *this;
    }
    MenuScript& Release(SDL_Scancode key, int wait = 0)
    {
        steps_.push_back({wait, nullptr, [key] { SendKey(key, false); }, SDL_SCANCODE_UNKNOWN});
        return *this;
    }
    MenuScript& WaitUntil(std::function<bool()> condition, int wait = 0)
    {
        steps_.push_back({wait, std::move(condition), [] {}, SDL_SCANCODE_UNKNOWN});
        return *this;
    }
    MenuScript& Do(std::function<void()> action, int wait = 0)
    {
        steps_.push_back({wait, nullptr, std::move(action), SDL_SCANCODE_UNKNOWN});
        return *this;
    }
    MenuScript& Wait(int frames) { return Do([] {}, frames); }
    MenuScript& Close(int wait = kSettle) { return Do([] { KitRequestClose(); }, wait); }

    // Runs the script in the clock's waits; the window is closed after maxFrames so a
    // test that goes wrong ends.
    void Install(ScriptedClock& clock, int maxFrames = 20000)
    {
        clock.Install([this, maxFrames](int sleepIndex, int) {
            frames_ = sleepIndex + 1;
            if (onFrame_) onFrame_();
            Advance();
            if (frames_ >= maxFrames && !timedOut_) {
                timedOut_ = true;
                ADD_FAILURE() << "the script ran out of frames at step " << next_;
                KitRequestClose();
            }
        });
    }
    // Called after every frame, before the script's step.
    void OnFrame(std::function<void()> f) { onFrame_ = std::move(f); }

    bool Done() const { return next_ == steps_.size(); }
    int Frames() const { return frames_; }

private:
    struct Step {
        int wait;
        std::function<bool()> condition;
        std::function<void()> action;
        SDL_Scancode tapped;     // let go in the next frame
    };

    void Advance()
    {
        if (releaseNext_ != SDL_SCANCODE_UNKNOWN) {
            SendKey(releaseNext_, false);
            releaseNext_ = SDL_SCANCODE_UNKNOWN;
        }
        while (next_ < steps_.size()) {
            MenuScript::Step& s = steps_[next_];
            if (s.wait > 0) {
                --s.wait;
                break;
            }
            if (s.condition && !s.condition()) break;
            s.action();
            ++next_;
            if (s.tapped != SDL_SCANCODE_UNKNOWN) {
                releaseNext_ = s.tapped;
                break;
            }
        }
        PumpMessages();
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    SDL_Scancode releaseNext_ = SDL_SCANCODE_UNKNOWN;
    int frames_ = 0;
    bool timedOut_ = false;
    std::function<void()> onFrame_;
};
