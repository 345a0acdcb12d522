// A run recorded through the real input path and played back from its log must pass
// through the same states, frame for frame: the generator's seed, every pool, the ship,
// the scroll, score, lives and quota. So must the same run made twice in one process,
// and a playback with the drawing skipped as in fast-forward.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "core/replay_log.h"
#include "shell/stage_frame_step.h"
#include "tests/kit_session.h"
#include "tests/play_fixture.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 3000;

// The state hash after the last frame of the scripted run. It changes whenever the
// game's behaviour changes; update it only after making sure the change was meant.
constexpr uint64_t GOLDEN_FINAL_HASH = 0x611e937a20e79344ull;

struct ScriptedPass {
    uint8_t buttons;      // ReplayInput bits held in this pass
    bool escape;          // the pause key
};

// A fixed pseudo-random script, its own generator (not the game's): runs of direction,
// SHOT held most of the time, now and then a warp held and let go, and two pauses, one
// closed by the key and one by RESUME with SHOT still held.
std::vector<ScriptedPass> Script()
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
    while (passes.size() < SCRIPT_PASSES) {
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
    passes.resize(SCRIPT_PASSES);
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

void HoldKeys(std::vector<SDL_Scancode>* held, const std::vector<SDL_Scancode>& keys)
{
    for (SDL_Scancode k : *held) SendKey(k, false);
    for (SDL_Scancode k : keys) SendKey(k, true);
    *held = keys;
    PumpMessages();
}

std::vector<SDL_Scancode> KeysOf(const ScriptedPass& pass)
{
    std::vector<SDL_Scancode> keys;
    if (pass.buttons & INPUT_UP) keys.push_back(SDL_SCANCODE_UP);
    if (pass.buttons & INPUT_RIGHT) keys.push_back(SDL_SCANCODE_RIGHT);
    if (pass.buttons & INPUT_DOWN) keys.push_back(SDL_SCANCODE_DOWN);
    if (pass.buttons & INPUT_LEFT) keys.push_back(SDL_SCANCODE_LEFT);
    if (pass.buttons & INPUT_SHOT) keys.push_back(SDL_SCANCODE_Z);
    if (pass.buttons & INPUT_WARP) keys.push_back(SDL_SCANCODE_X);
    if (pass.escape) keys.push_back(SDL_SCANCODE_ESCAPE);
    return keys;
}

class ReplayDeterminismTest : public testing::Test {
protected:
    void TearDown() override
    {
        HoldKeys(&held_, {});
        UpdateInput(0, 1);
        gStage = 0;
        gPaused = 0;
        gShotHeldAfterPause = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gFastForwardPhase = 0;
        gReplayLog.clear();
        gReplayPos = 0;
    }

    void StartRun(uint16_t playMode)
    {
        StartFixtureRun(playMode);
        gLives = 9;    // long enough a run whatever the pillars do to the ship
        gLivesShown = 9;
    }

    // Records the script through the keyboard; one hash per frame played.
    std::vector<uint64_t> Record(std::vector<int32_t>* log)
    {
        StartRun(PLAYMODE_NORMAL);
        // The skill screen appends the levels chosen, before the stage's frames.
        for (uint16_t level : FULL_SKILL_LEVELS) gReplayLog.push_back(level);
        gReplayPos = static_cast<int32_t>(gReplayLog.size());
        std::vector<uint64_t> hashes;
        for (const ScriptedPass& pass : Script()) {
            HoldKeys(&held_, KeysOf(pass));
            const size_t before = gReplayLog.size();
            const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
            if (gReplayLog.size() > before) hashes.push_back(GameStateHash());
            if (!goesOn) break;
        }
        HoldKeys(&held_, {});
        *log = gReplayLog;
        return hashes;
    }

    // Plays a log back; with shotHeld the SHOT key is down throughout, which in a replay
    // only fast-forwards.
    std::vector<uint64_t> PlayBack(const std::vector<int32_t>& log, bool shotHeld, int* fastForwardFrames)
    {
        gReplayLog = log;
        StartRun(PLAYMODE_REPLAY);
        gReplayPos = 1;
        uint16_t levels[SKILL_COUNT] = {};
        EXPECT_TRUE(TakeReplaySkillLevels(levels));
        for (int s = 0; s < SKILL_COUNT; ++s) EXPECT_EQ(levels[s], FULL_SKILL_LEVELS[s]);
        HoldKeys(&held_, shotHeld ? std::vector<SDL_Scancode>{SDL_SCANCODE_Z} : std::vector<SDL_Scancode>{});
        std::vector<uint64_t> hashes;
        int skipped = 0;
        for (;;) {
            const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
            hashes.push_back(GameStateHash());
            if (gFastForwardPhase != 0) ++skipped;
            if (!goesOn) break;
        }
        HoldKeys(&held_, {});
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

TEST_F(ReplayDeterminismTest, PlaybackFollowsTheRecordedRunFrameForFrame)
{
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(&log);
    ASSERT_GT(recorded.size(), 2900u);
    EXPECT_EQ(log.size(), 1 + SKILL_COUNT + recorded.size()) << "one byte for every frame played";

    const std::vector<uint64_t> played = PlayBack(log, false, nullptr);
    EXPECT_EQ(played.size(), recorded.size());
    EXPECT_EQ(FirstDifference(recorded, played), recorded.size()) << "first frame out of step";

    // Drawing skipped on 7 frames of 8: the game must not notice.
    int fastForward = 0;
    const std::vector<uint64_t> fast = PlayBack(log, true, &fastForward);
    EXPECT_GT(fastForward, static_cast<int>(recorded.size()) / 2);
    EXPECT_EQ(FirstDifference(recorded, fast), recorded.size()) << "first frame out of step in fast-forward";

    // The same run again in the same process: nothing the first runs left behind counts.
    std::vector<int32_t> logAgain;
    const std::vector<uint64_t> again = Record(&logAgain);
    EXPECT_EQ(logAgain, log);
    EXPECT_EQ(FirstDifference(recorded, again), recorded.size()) << "first frame that differs in the second run";

    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, recorded.back());
    EXPECT_EQ(recorded.back(), GOLDEN_FINAL_HASH) << "final state hash is " << text;
}

}  // namespace
