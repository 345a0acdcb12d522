// Recording a scripted run on a fixture stage through the real input path and playing it
// back from its log, with the state hash of every frame, for the replay tests of the
// stage fixtures. A test derives from it and says how a run starts.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "core/replay_log.h"
#include "shell/stage_frame_step.h"
#include "tests/kit_session.h"
#include "tests/play_fixture.h"
#include "tests/stage_run_fixture.h"

class StageReplayHarness {
public:
    virtual ~StageReplayHarness() = default;

protected:
    virtual void StartRun(uint16_t playMode) = 0;

    static std::vector<SDL_Scancode> KeysOf(uint8_t buttons)
    {
        std::vector<SDL_Scancode> keys;
        if (buttons & INPUT_UP) keys.push_back(SDL_SCANCODE_UP);
        if (buttons & INPUT_RIGHT) keys.push_back(SDL_SCANCODE_RIGHT);
        if (buttons & INPUT_DOWN) keys.push_back(SDL_SCANCODE_DOWN);
        if (buttons & INPUT_LEFT) keys.push_back(SDL_SCANCODE_LEFT);
        if (buttons & INPUT_SHOT) keys.push_back(SDL_SCANCODE_Z);
        if (buttons & INPUT_WARP) keys.push_back(SDL_SCANCODE_X);
        return keys;
    }

    void HoldKeys(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
    }

    // The hash after every frame pass that took input, and the log the run wrote.
    std::vector<uint64_t> Record(const std::vector<uint8_t>& script, std::vector<int32_t>* log)
    {
        StartRun(PLAYMODE_NORMAL);
        for (uint16_t level : play_fixture::FULL_SKILL_LEVELS) gReplayLog.push_back(level);
        gReplayPos = static_cast<int32_t>(gReplayLog.size());
        std::vector<uint64_t> hashes;
        for (uint8_t pass : script) {
            HoldKeys(KeysOf(pass));
            const size_t before = gReplayLog.size();
            const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
            if (gReplayLog.size() > before) hashes.push_back(play_fixture::GameStateHash());
            if (!goesOn) break;
        }
        HoldKeys({});
        *log = gReplayLog;
        return hashes;
    }

    // With the shot key held the playback runs fast-forward, drawing 1 frame in 8.
    std::vector<uint64_t> PlayBack(const std::vector<int32_t>& log, bool shotHeld, int* fastForwardFrames)
    {
        gReplayLog = log;
        StartRun(PLAYMODE_REPLAY);
        gReplayPos = 1;
        uint16_t levels[SKILL_COUNT] = {};
        EXPECT_TRUE(TakeReplaySkillLevels(levels));
        HoldKeys(shotHeld ? std::vector<SDL_Scancode>{SDL_SCANCODE_Z} : std::vector<SDL_Scancode>{});
        std::vector<uint64_t> hashes;
        int skipped = 0;
        for (;;) {
            const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
            hashes.push_back(play_fixture::GameStateHash());
            if (gFastForwardPhase != 0) ++skipped;
            if (!goesOn) break;
        }
        HoldKeys({});
        if (fastForwardFrames) *fastForwardFrames = skipped;
        return hashes;
    }

    static size_t FirstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b)
    {
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        return i;
    }

    KitSession kit_;
    std::vector<SDL_Scancode> held_;
};
