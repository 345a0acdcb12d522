// Replays on the stage 3 and stage 4 fixture stages: a run recorded through the real
// input path and played back from its log passes through the same states frame for
// frame, with the drawing skipped as in fast-forward too, and the same run made twice in
// one process gives the same states. A golden final hash per stage changes only on purpose.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/replay_log.h"
#include "shell/stage_frame_step.h"
#include "tests/kit_session.h"
#include "tests/stage34_fixture.h"
#include "tools/datagen/datagen.h"

namespace {

using namespace play_fixture;

constexpr int SCRIPT_PASSES = 5000;

// The state hash after the last frame of each stage's scripted run. It changes whenever
// the game's behaviour on these stages changes; update it only after making sure the
// change was meant. They moved with the ring gates' wrapped angle (fault F11) and again
// when the standard bullets, parts and flyers of the common library came in (the flash
// timers falling in fast-forwarded frames too left them as they were); the plain and the
// sanitized builds give the same values.
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE3 = 0xb0784fdc095a5116ull;
constexpr uint64_t GOLDEN_FINAL_HASH_STAGE4 = 0xf748a48bdda39db1ull;
// The same on the stand-in data set's maps (map_e.fmf); they move when the data set does.
constexpr uint64_t GOLDEN_FINAL_HASH_DATASET_STAGE3 = 0x7adc9f354f4c0b8dull;
constexpr uint64_t GOLDEN_FINAL_HASH_DATASET_STAGE4 = 0x9a5257d837673cb1ull;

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
        // 3, 4: the fixture stages; 13, 14: the stand-in data set's maps of stages 3, 4.
        if (GetParam() == 3) data_ = std::make_unique<stage34_fixture::DataFolder>();
        if (GetParam() > 10) {
            game_ = std::make_unique<TempFolder>(true);
            ASSERT_GT(datagen::WriteMaps((game_->path() / "data").string()), 0);
            std::snprintf(mapFile_, sizeof mapFile_, "data/map/stage%02d/map_e.fmf", Stage());
        }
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
        game_.reset();
    }

    int Stage() const { return GetParam() % 10; }
    const char* MapFile() const { return GetParam() > 10 ? mapFile_ : nullptr; }

    void HoldKeys(const std::vector<SDL_Scancode>& keys)
    {
        for (SDL_Scancode k : held_) SendKey(k, false);
        for (SDL_Scancode k : keys) SendKey(k, true);
        held_ = keys;
        PumpMessages();
    }

    void StartRun(uint16_t playMode)
    {
        stage34_fixture::StartRun(Stage(), playMode, DIFF_NORMAL, false, MapFile());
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
    std::unique_ptr<TempFolder> game_;
    char mapFile_[64] = {};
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
    const uint64_t golden = GetParam() == 3    ? GOLDEN_FINAL_HASH_STAGE3
                            : GetParam() == 4  ? GOLDEN_FINAL_HASH_STAGE4
                            : GetParam() == 13 ? GOLDEN_FINAL_HASH_DATASET_STAGE3
                                               : GOLDEN_FINAL_HASH_DATASET_STAGE4;
    EXPECT_EQ(recorded.back(), golden) << "final state hash is " << text << " after " << recorded.size() << " frames";
}

INSTANTIATE_TEST_SUITE_P(Stages, Stage34ReplayTest, testing::Values(3, 4, 13, 14),
                         [](const testing::TestParamInfo<int>& info) {
                             return (info.param > 10 ? "DataSetStage" : "Stage") + std::to_string(info.param % 10);
                         });

}  // namespace
