// Replays on the stage 3 to 6 fixture stages: a run recorded through the real
// input path and played back from its log passes through the same states frame for
// frame, with the drawing skipped as in fast-forward too, and the same run made twice in
// one process gives the same states. A golden final hash per stage changes only on purpose.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/replay_log.h"
#include "shell/stage_frame_step.h"
#include "tests/kit_session.h"
#include "tests/stage34_fixture.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 5000;

// The state hash after the last frame of each stage's scripted run. It changes whenever
// the game's behaviour on these stages changes; update it only after making sure the
// change was meant.
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE3 = 0xa44f754bbf09e901ull;
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE4 = 0x21158174afc19e88ull;
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE5 = 0x31e3562fa4558d81ull;
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE6 = 0x78602048aa7e1333ull;

uint64_t GoldenFinalHash(int stage)
{
    switch (stage) {
    case 3: return GOLDEN_FINAL_HASH_STAGE3;
    case 4: return GOLDEN_FINAL_HASH_STAGE4;
    case 5: return GOLDEN_FINAL_HASH_STAGE5;
    default: return GOLDEN_FINAL_HASH_STAGE6;
    }
}

std::vector<uint8_t> Script(uint32_t seed)
{
    std::vector<uint8_t> passes;
    uint32_t s = seed;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return (s >> 16) & 0x7FFFu;
    };
    static constexpr uint8_t kDirections[] = {0, INPUT_LEFT, INPUT_RIGHT, INPUT_UP, INPUT_DOWN,
                                              INPUT_UP | INPUT_RIGHT, INPUT_DOWN | INPUT_LEFT, INPUT_RIGHT};
    while (passes.size() < SCRIPT_PASSES) {
        const uint32_t length = 4 + next() % 30;
        const uint8_t direction = kDirections[next() % (sizeof kDirections)];
        const bool shot = next() % 10 < 8;
        const bool warp = next() % 10 == 0;
        for (uint32_t i = 0; i < length; ++i) {
            uint8_t b = direction;
            if (shot) b |= INPUT_SHOT;
            if (warp && i + 3 < length) b |= INPUT_WARP;
            passes.push_back(b);
        }
    }
    passes.resize(SCRIPT_PASSES);
    return passes;
}

std::vector<SDL_Scancode> KeysOf(uint8_t buttons)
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

class Stage34ReplayTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        if (GetParam() == 3) data_ = std::make_unique<stage34_fixture::DataFolder>();
    }

    void TearDown() override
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
        data_.reset();
    }

    void HoldKeys(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
    }

    void StartRun(uint16_t playMode)
    {
        stage34_fixture::StartRun(GetParam(), playMode, DIFF_NORMAL, false, true);
        gLives = 9;
        gLivesShown = 9;
    }

    std::vector<uint64_t> Record(std::vector<int32_t>* log)
    {
        StartRun(PLAYMODE_NORMAL);
        for (uint16_t level : FULL_SKILL_LEVELS) gReplayLog.push_back(level);
        gReplayPos = static_cast<int32_t>(gReplayLog.size());
        std::vector<uint64_t> hashes;
        for (uint8_t pass : Script(GetParam() * 7919u)) {
            HoldKeys(KeysOf(pass));
            const size_t before = gReplayLog.size();
            const bool goesOn = RunStageFramePass(FrameEndWithoutWindow);
            if (gReplayLog.size() > before) hashes.push_back(GameStateHash());
            if (!goesOn) break;
        }
        HoldKeys({});
        *log = gReplayLog;
        return hashes;
    }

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
            hashes.push_back(GameStateHash());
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
    std::unique_ptr<stage34_fixture::DataFolder> data_;
};

TEST_P(Stage34ReplayTest, PlaybackFollowsTheRecordedRunFrameForFrame)
{
    std::vector<int32_t> log;
    const std::vector<uint64_t> recorded = Record(&log);
    ASSERT_GT(recorded.size(), 1000u);

    const std::vector<uint64_t> played = PlayBack(log, false, nullptr);
    EXPECT_EQ(played.size(), recorded.size());
    EXPECT_EQ(FirstDifference(recorded, played), recorded.size()) << "first frame out of step";

    int fastForward = 0;
    const std::vector<uint64_t> fast = PlayBack(log, true, &fastForward);
    EXPECT_GT(fastForward, static_cast<int>(recorded.size()) / 2);
    EXPECT_EQ(FirstDifference(recorded, fast), recorded.size()) << "first frame out of step in fast-forward";

    std::vector<int32_t> logAgain;
    const std::vector<uint64_t> again = Record(&logAgain);
    EXPECT_EQ(logAgain, log);
    EXPECT_EQ(FirstDifference(recorded, again), recorded.size()) << "first frame that differs in the second run";

    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, recorded.back());
    const uint64_t golden = GoldenFinalHash(GetParam());
    EXPECT_EQ(recorded.back(), golden) << "final state hash is " << text << " after " << recorded.size() << " frames";
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage34ReplayTest, testing::Values(3, 4, 5, 6),
                         [](const testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
