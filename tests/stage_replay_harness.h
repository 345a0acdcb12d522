// Recording a scripted run on a fixture stage through the real input path and playing it
// back from its log, with the state hash of every frame, for the replay and determinism
// tests of the fixture stages. A test derives from it and says how a run starts.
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

// One frame pass of a script: the ReplayInput bits held, and the pause key.
struct ScriptedPass {
    uint8_t buttons;
    bool escape;
};

// A fixed pseudo-random script of at least 1640 passes, its own generator (not the
// game's): runs of direction, SHOT held most of the time, now and then a warp held and
// let go, and two pauses, one closed by the key and one by RESUME with SHOT still held.
inline std::vector<ScriptedPass> PausingScript(size_t count)
{
    std::vector<ScriptedPass> passes;
    uint32_t s = 2024;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return (s >> 16) & 0x7FFFu;
    };
    static constexpr uint8_t kDirections[] = {0, INPUT_LEFT, INPUT_RIGHT, INPUT_UP, INPUT_DOWN,
                                              INPUT_UP | INPUT_RIGHT, INPUT_DOWN | INPUT_LEFT, INPUT_RIGHT,
                                              INPUT_LEFT | INPUT_RIGHT};
    while (passes.size() < count) {
        const uint32_t length = 4 + next() % 30;
        const uint8_t direction = kDirections[next() % (sizeof kDirections)];
        const bool shot = next() % 10 < 7;
        const bool warp = next() % 8 == 0;
        for (uint32_t i = 0; i < length; ++i) {
            uint8_t b = direction;
            if (shot) b |= INPUT_SHOT;
            if (warp && i + 3 < length) b |= INPUT_WARP;
            passes.push_back({b, false});
        }
    }
    passes.resize(count);
    passes[700] = {0, true};                       // open
    passes[709] = {0, true};                       // closed by the key: a frame is played
    passes[1600] = {INPUT_SHOT, true};             // open
    passes[1605] = {INPUT_SHOT, false};            // RESUME, SHOT kept held afterwards
    for (int i = 1606; i < 1640; ++i) passes[i].buttons |= INPUT_SHOT;
    // While the pause menu is open UP and DOWN are let go, so its cursor stays on RESUME:
    // a fresh SHOT there resumes, as the script means.
    bool paused = false;
    bool shotBefore = false;
    for (ScriptedPass& pass : passes) {
        const bool shot = (pass.buttons & INPUT_SHOT) != 0;
        if (pass.escape) paused = !paused;
        if (paused) pass.buttons &= static_cast<uint8_t>(~(INPUT_UP | INPUT_DOWN));
        if (paused && !pass.escape && shot && !shotBefore) paused = false;
        shotBefore = shot;
    }
    return passes;
}

class StageReplayHarness {
public:
    virtual ~StageReplayHarness() = default;

protected:
    virtual void StartRun(uint16_t playMode) = 0;
    // Called before every frame pass of a recording or a playback.
    virtual void BeforePass() {}
    // Called after every frame pass of a recording.
    virtual void AfterRecordedPass() {}

    static std::vector<SDL_Scancode> KeysOf(uint8_t buttons, bool escape = false)
    {
        std::vector<SDL_Scancode> keys;
        if (buttons & INPUT_UP) keys.push_back(SDL_SCANCODE_UP);
        if (buttons & INPUT_RIGHT) keys.push_back(SDL_SCANCODE_RIGHT);
        if (buttons & INPUT_DOWN) keys.push_back(SDL_SCANCODE_DOWN);
        if (buttons & INPUT_LEFT) keys.push_back(SDL_SCANCODE_LEFT);
        if (buttons & INPUT_SHOT) keys.push_back(SDL_SCANCODE_Z);
        if (buttons & INPUT_WARP) keys.push_back(SDL_SCANCODE_X);
        if (escape) keys.push_back(SDL_SCANCODE_ESCAPE);
        return keys;
    }

    // What a replay test leaves behind it: the keys let go, no pause or fast-forward, and
    // the run's stage, mode, log and checkpoint as a fresh process has them.
    void EndReplayRun()
    {
        HoldKeys({});
        UpdateInput(0, 1);
        gStage = 0;
        gStandardSet = STDSET_1;
        gPaused = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gFastForwardPhase = 0;
        gReplayLog.clear();
        gReplayPos = 0;
        gCheckpointIndex = 0;
    }

    void HoldKeys(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
    }

    // The hash after every frame pass that took input, and the log the run wrote.
    std::vector<uint64_t> Record(const std::vector<ScriptedPass>& script, std::vector<int32_t>* log)
    {
        StartRun(PLAYMODE_NORMAL);
        // The skill screen appends the levels chosen, before the stage's frames.
        for (uint16_t level : play_fixture::FULL_SKILL_LEVELS) gReplayLog.push_back(level);
        gReplayPos = static_cast<int32_t>(gReplayLog.size());
        std::vector<uint64_t> hashes;
        for (const ScriptedPass& pass : script) {
            BeforePass();
            HoldKeys(KeysOf(pass.buttons, pass.escape));
            const size_t before = gReplayLog.size();
            const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
            AfterRecordedPass();
            if (gReplayLog.size() > before) hashes.push_back(play_fixture::GameStateHash());
            if (!goesOn) break;
        }
        HoldKeys({});
        *log = gReplayLog;
        return hashes;
    }

    std::vector<uint64_t> Record(const std::vector<uint8_t>& buttons, std::vector<int32_t>* log)
    {
        return Record(PassesOf(buttons), log);
    }

    // Plays a log back; with the shot key held, which in a replay only fast-forwards, the
    // playback draws 1 frame in 8.
    std::vector<uint64_t> PlayBack(const std::vector<int32_t>& log, bool shotHeld, int* fastForwardFrames)
    {
        gReplayLog = log;
        StartRun(PLAYMODE_REPLAY);
        gReplayPos = 1;
        uint16_t levels[SKILL_COUNT] = {};
        EXPECT_TRUE(TakeReplaySkillLevels(levels));
        for (int s = 0; s < SKILL_COUNT; ++s) EXPECT_EQ(levels[s], play_fixture::FULL_SKILL_LEVELS[s]);
        HoldKeys(shotHeld ? std::vector<SDL_Scancode>{SDL_SCANCODE_Z} : std::vector<SDL_Scancode>{});
        std::vector<uint64_t> hashes;
        int skipped = 0;
        for (;;) {
            BeforePass();
            const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
            hashes.push_back(play_fixture::GameStateHash());
            if (gFastForwardPhase != 0) ++skipped;
            if (!goesOn) break;
        }
        HoldKeys({});
        if (fastForwardFrames) *fastForwardFrames = skipped;
        return hashes;
    }

    // The recorded run's log played back, plainly and with the drawing skipped on 7 frames
    // of 8, and the same run recorded again in the same process: each must pass through the
    // recorded states frame for frame, whatever the runs before it left behind.
    void ExpectPlaybacksAndRerunFollow(const std::vector<ScriptedPass>& script, const std::vector<int32_t>& log,
                                       const std::vector<uint64_t>& recorded)
    {
        const std::vector<uint64_t> played = PlayBack(log, false, nullptr);
        EXPECT_EQ(played.size(), recorded.size());
        EXPECT_EQ(FirstDifference(recorded, played), recorded.size()) << "first frame out of step";

        int fastForward = 0;
        const std::vector<uint64_t> fast = PlayBack(log, true, &fastForward);
        EXPECT_GT(fastForward, static_cast<int>(recorded.size()) / 2);
        EXPECT_EQ(FirstDifference(recorded, fast), recorded.size()) << "first frame out of step in fast-forward";

        std::vector<int32_t> logAgain;
        const std::vector<uint64_t> again = Record(script, &logAgain);
        EXPECT_EQ(logAgain, log);
        EXPECT_EQ(FirstDifference(recorded, again), recorded.size()) << "first frame that differs in the second run";
    }

    static std::vector<ScriptedPass> PassesOf(const std::vector<uint8_t>& buttons)
    {
        std::vector<ScriptedPass> script;
        for (uint8_t b : buttons) script.push_back({b, false});
        return script;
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
