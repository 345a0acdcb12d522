// The fixture stage played by whole frame-loop passes, the buttons of each pass taken from
// a scripted replay log, one byte a pass: the way a recorded run drives the game.
#pragma once

#include <cstdint>
#include <vector>

#include "core/replay_log.h"
#include "shell/stage_frame_step.h"
#include "tests/kept_game_state.h"
#include "tests/play_fixture.h"

class ScriptedPlayTest : public GameStateTest {
protected:
    void SetUp() override { play_fixture::StartFixtureRun(PLAYMODE_REPLAY); }
    void TearDown() override
    {
        gPlayMode = PLAYMODE_NORMAL;
        gStage = 0;
        gReplayLog.clear();
        gReplayPos = 0;
    }
    // Appends the bytes and runs one pass for each.
    static void Play(const std::vector<int32_t>& bytes)
    {
        const size_t first = gReplayLog.size();
        gReplayLog.insert(gReplayLog.end(), bytes.begin(), bytes.end());
        gReplayLog.push_back(0);    // keeps the log from running out under the last pass
        gReplayPos = static_cast<int32_t>(first);
        for (size_t i = 0; i < bytes.size(); ++i) RunStageFramePass(FrameEndWithoutWindow);
        gReplayLog.pop_back();
    }
    static void Play(int32_t byte, int passes) { Play(std::vector<int32_t>(static_cast<size_t>(passes), byte)); }
};
