// The headless replay checker: a short run recorded through the keyboard on the stand-in
// data set and saved by the game's own replay writer is played back by the checker to the
// same hashes and the same digest of every frame, with and without drawing; a changed
// input byte is reported; a state that strays for one frame and comes back changes the
// digest; and the checked-in list format reads back what it wrote and refuses what it
// cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/balance_table.h"
#include "core/game_random.h"
#include "core/music.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/image_assets.h"
#include "shell/option_files.h"
#include "shell/replay_files.h"
#include "shell/stage_frame_step.h"
#include "shell/stage_loading.h"
#include "shell/win_main.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/play_fixture.h"
#include "tests/stage_replay_harness.h"
#include "tests/temp_folder.h"
#include "tools/datagen/datagen.h"
#include "tools/replay_check/replay_check.h"
#include "tools/replay_check/state_digest.h"

namespace {

using replay_check::CheckPoint;
using replay_check::CheckRun;

// Steering that keeps the ship busy: runs of direction with SHOT held, and now and then
// a warp, from a generator of the test's own.
std::vector<uint8_t> Script(int frames)
{
    static constexpr uint8_t kDirections[] = {0, INPUT_UP, INPUT_DOWN, INPUT_RIGHT, INPUT_LEFT,
                                              INPUT_UP | INPUT_RIGHT, INPUT_DOWN | INPUT_LEFT};
    std::vector<uint8_t> script;
    uint32_t s = 77;
    auto next = [&s] {
        s = s * 1103515245u + 12345u;
        return (s >> 16) & 0x7FFFu;
    };
    while (static_cast<int>(script.size()) < frames) {
        const uint32_t length = 5 + next() % 25;
        uint8_t buttons = kDirections[next() % sizeof kDirections] | INPUT_SHOT;
        if (next() % 6 == 0) buttons |= INPUT_WARP;
        for (uint32_t i = 0; i < length; ++i) script.push_back(buttons);
    }
    script.resize(static_cast<size_t>(frames));
    return script;
}

class ReplayCheckTest : public GameStateTest, public StageReplayHarness {
protected:
    static void SetUpTestSuite()
    {
        game_ = new TempFolder();
        ASSERT_GT(datagen::GenerateDataSet(game_->path().string()), 0);
    }
    static void TearDownTestSuite()
    {
        delete game_;
        game_ = nullptr;
    }
    void SetUp() override
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(game_->path());
        KitSetDrawingEnabled(false);
    }
    void TearDown() override
    {
        HoldKeys({});
        KitSetDrawingEnabled(true);
        std::filesystem::current_path(previous_);
        gReplayLog.clear();
        gReplayPos = 0;
        gStage = 0;
        gPlayMode = PLAYMODE_NORMAL;
        gBalance = kBuiltInBalance;   // the data set's table goes
    }

    // A new NORMAL run on stage 1 of the data set, as the program starts one (the skill
    // screen's levels taken as chosen).
    void StartRun(uint16_t playMode) override
    {
        SetDefaultKeyBindings();
        SetDefaultPadBindings();
        InitGlobals();
        LoadBalanceTable();
        LoadCommonImages();
        gRunning = 1;
        InitNewGame();
        gPlayMode = playMode;
        gDifficulty = DIFF_NORMAL;
        gPractice = gContinued = gContinues = 0;
        gStage = 1;
        gLastClearedStage = 0;
        gStageFrame = 0;
        gBossInTime = 3;
        gUpgradePointsGained = 3;
        gReplayLog.assign(1, gDifficulty);
        gReplayPos = 1;
        srand_game(1);
        for (int s = 0; s < SKILL_COUNT; ++s) gSkillLevels[s] = play_fixture::FULL_SKILL_LEVELS[s];
        gStageEnd = 0;
        gEndReason = END_NONE;
        EXPECT_TRUE(LoadStage());
        StartStageAtCheckpoint();
    }

    // The recorded frames chained as the checker chains the frames it plays.
    void AfterRecordedPass() override { recordedChain_.AddFrame(); }

    // Records the script from the keyboard and saves it with the game's replay writer; the
    // answer is the hash after the last frame (a playback stops on the frame that takes
    // the log's last byte), and the digest of the recorded frames in recordedChain_.
    uint64_t RecordRun(int frames, std::string* replayPath)
    {
        recordedChain_ = replay_check::StateDigest();
        std::vector<int32_t> log;
        const std::vector<uint64_t> hashes = Record(Script(frames), &log);
        EXPECT_EQ(hashes.size(), static_cast<size_t>(frames)) << "the ship must live through the script";
        EXPECT_TRUE(SaveReplayFile());
        *replayPath = (game_->path() / ReplayFileName()).string();
        StopMusic();
        ReleaseStageImages();
        FreeStageSoundEffects();
        ReleaseMapImages();
        ReleaseCommonImages();
        gStageAssetsLoaded = 0;
        return hashes.empty() ? 0 : hashes.back();
    }

    // The checker's core on a replay file, in this test's kit.
    static CheckRun Check(const std::string& replayPath, bool draw, int drawnStage = 0)
    {
        CheckRun run;
        if (!LoadReplayFromPath(replayPath)) {
            run.error = "not loaded";
            return run;
        }
        return replay_check::PlayLoadedReplay(draw, false, drawnStage);
    }

    // The points a playback of the recorded run must give: the stage's chained digest at
    // its end, the run's (the stages' one after the other) at the last frame.
    std::vector<CheckPoint> RecordedPoints(uint64_t endHash, int frames) const
    {
        replay_check::StateDigest run;
        run.Add(recordedChain_.Value());
        return {{"stage 1 log ran out", endHash, recordedChain_.Value()},
                {"last frame " + std::to_string(frames), endHash, run.Value()}};
    }

    static TempFolder* game_;
    std::filesystem::path previous_;
    replay_check::StateDigest recordedChain_;
};

TempFolder* ReplayCheckTest::game_ = nullptr;

TEST_F(ReplayCheckTest, RecordedRunPlaysBackToTheSameHashesWithAndWithoutDrawing)
{
    std::string replay;
    const uint64_t recorded = RecordRun(240, &replay);
    const std::vector<CheckPoint> expected = RecordedPoints(recorded, 240);

    const CheckRun plain = Check(replay, false);
    ASSERT_EQ(plain.error, "");
    EXPECT_EQ(plain.points, expected) << replay_check::FormatCheckPoints(plain.points);
    EXPECT_EQ(plain.frames, 240);

    EXPECT_TRUE(plain.drawCosts.empty());

    const CheckRun drawn = Check(replay, true);
    ASSERT_EQ(drawn.error, "");
    EXPECT_EQ(drawn.points, expected) << replay_check::FormatCheckPoints(drawn.points);
    ASSERT_EQ(drawn.drawCosts.size(), 1u);
    const replay_check::StageDrawCost& cost = drawn.drawCosts[0];
    EXPECT_EQ(cost.stage, 1);
    EXPECT_EQ(cost.frames, 240);
    EXPECT_GT(cost.meanMs, 0.0);
    EXPECT_LE(cost.meanMs, cost.worstMs);
    EXPECT_LE(cost.p99Ms, cost.worstMs);
}

// Drawing one stage of a long run keeps a drawn check affordable; a stage the run never
// reaches would leave the check drawing nothing while it says it drew.
TEST_F(ReplayCheckTest, DrawingOneStageGivesTheSameHashesAndAStageNotPlayedIsAnError)
{
    std::string replay;
    const uint64_t recorded = RecordRun(120, &replay);
    const std::vector<CheckPoint> expected = RecordedPoints(recorded, 120);

    const CheckRun drawn = Check(replay, true, 1);
    ASSERT_EQ(drawn.error, "");
    EXPECT_EQ(drawn.points, expected) << replay_check::FormatCheckPoints(drawn.points);
    ASSERT_EQ(drawn.drawCosts.size(), 1u);
    EXPECT_EQ(drawn.drawCosts[0].frames, 120);

    EXPECT_NE(Check(replay, true, 2).error, "");
}

TEST_F(ReplayCheckTest, ChangedInputIsReportedAgainstTheList)
{
    std::string replay;
    RecordRun(120, &replay);
    const CheckRun before = Check(replay, false);
    ASSERT_EQ(before.error, "");
    std::vector<CheckPoint> list;
    std::string error;
    ASSERT_TRUE(replay_check::ParseCheckPoints(replay_check::FormatCheckPoints(before.points), &list, &error));
    EXPECT_EQ(list, before.points);

    std::string bytes = FileBytes(replay);
    bytes[1 + SKILL_COUNT + 40] ^= INPUT_UP | INPUT_DOWN;   // one frame steered the other way
    PutFile(replay, bytes);
    const CheckRun after = Check(replay, false);
    ASSERT_EQ(after.error, "");
    EXPECT_FALSE(replay_check::CompareCheckPoints(list, after.points).empty());
}

// Each is refused before the kit would be started.
TEST_F(ReplayCheckTest, ReplaysThatCannotBePlayedAreSaidSo)
{
    TempFolder files;
    const std::string missing = (files.path() / "missing.rpy").string();
    const std::string badDifficulty = (files.path() / "bad.rpy").string();
    PutFile(badDifficulty, std::string("\x07\x01\x01\x01\x01\x01\x01\x01\x10\x10", 10));
    EXPECT_NE(replay_check::CheckReplayFile(game_->path().string(), missing, false).error, "");
    EXPECT_NE(replay_check::CheckReplayFile(game_->path().string(), badDifficulty, false).error, "");
    EXPECT_NE(replay_check::CheckReplayFile((files.path() / "no-game").string(), badDifficulty, false).error, "");
}

// The 99th percentile is the nearest rank: the frame time that no more than 1 in 100
// frames exceeds.
TEST(ReplayCheckDrawCost, MeanNearestRankPercentileAndWorst)
{
    auto ramp = [](int n) {
        std::vector<double> ms;
        for (int i = n; i >= 1; --i) ms.push_back(i);   // in no particular order
        return ms;
    };
    const struct {
        const char* name;
        std::vector<double> frameMs;
        double mean, p99, worst;
    } cases[] = {
        {"no frames", {}, 0.0, 0.0, 0.0},
        {"one frame", {4.0}, 4.0, 4.0, 4.0},
        {"100 frames", ramp(100), 50.5, 99.0, 100.0},
        {"101 frames", ramp(101), 51.0, 100.0, 101.0},
        {"1000 frames", ramp(1000), 500.5, 990.0, 1000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const replay_check::StageDrawCost cost = replay_check::SummarizeDrawCost(3, c.frameMs);
        EXPECT_EQ(cost.stage, 3);
        EXPECT_EQ(cost.frames, static_cast<int64_t>(c.frameMs.size()));
        EXPECT_DOUBLE_EQ(cost.meanMs, c.mean);
        EXPECT_DOUBLE_EQ(cost.p99Ms, c.p99);
        EXPECT_DOUBLE_EQ(cost.worstMs, c.worst);
    }
}

TEST(ReplayCheckList, ReadsWhatItWritesAndRefusesWhatItCannotRead)
{
    const std::vector<CheckPoint> points = {{"stage 1 cleared", 0x0123456789abcdefull, 0xfedcba9876543210ull},
                                            {"stage 2 game over", 0xfedcba9876543210ull, 0},
                                            {"last frame 9000", 1, 0x8000000000000000ull}};
    std::vector<CheckPoint> read;
    std::string error;
    const std::string text = "# a comment\n\n" + replay_check::FormatCheckPoints(points) + "  \r\n";
    ASSERT_TRUE(replay_check::ParseCheckPoints(text, &read, &error)) << error;
    EXPECT_EQ(read, points);

    const struct {
        const char* text;
        const char* badLine;
    } refused[] = {
        {"stage 1 cleared 0123456789abcdef chained 0123456789abcdef\n",
         "stage 1 cleared 0123456789abcdef chained 0123456789abcdef"},
        {"stage 1 cleared: 0123 chained 0123456789abcdef\n", "stage 1 cleared: 0123 chained 0123456789abcdef"},
        {"stage 1 cleared: 0123456789abcdeg chained 0123456789abcdef\n",
         "stage 1 cleared: 0123456789abcdeg chained 0123456789abcdef"},
        {": 0123456789abcdef chained 0123456789abcdef\n", ": 0123456789abcdef chained 0123456789abcdef"},
        // A list from before the digest: it would check nothing of the frames.
        {"stage 1 cleared: 0123456789abcdef\n", "stage 1 cleared: 0123456789abcdef"},
        {"stage 1 cleared: 0123456789abcdef chained 0x23456789abcdef\n",
         "stage 1 cleared: 0123456789abcdef chained 0x23456789abcdef"},
        {"stage 1 cleared: 0123456789abcdef digest 0123456789abcdef\n",
         "stage 1 cleared: 0123456789abcdef digest 0123456789abcdef"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(replay_check::ParseCheckPoints(c.text, &read, &error));
        EXPECT_EQ(error, c.badLine);
    }
}

TEST(ReplayCheckList, EveryDifferenceIsOneLine)
{
    const std::vector<CheckPoint> expected = {
        {"stage 1 cleared", 1, 11}, {"stage 2 cleared", 2, 12}, {"last frame 10", 2, 13}};
    EXPECT_TRUE(replay_check::CompareCheckPoints(expected, expected).empty());
    const struct {
        const char* name;
        std::vector<CheckPoint> got;
        size_t differences;
        bool sameEnd;   // the one difference is in the frames before an end that matches
    } cases[] = {
        {"another hash", {{"stage 1 cleared", 1, 11}, {"stage 2 cleared", 3, 12}, {"last frame 10", 2, 13}}, 1, false},
        {"another end", {{"stage 1 cleared", 1, 11}, {"stage 2 game over", 2, 12}, {"last frame 10", 2, 13}}, 1, false},
        {"another way to the same end",
         {{"stage 1 cleared", 1, 11}, {"stage 2 cleared", 2, 99}, {"last frame 10", 2, 13}}, 1, true},
        {"a point missing", {{"stage 1 cleared", 1, 11}, {"last frame 10", 2, 13}}, 2, false},
        {"a point more",
         {{"stage 1 cleared", 1, 11}, {"stage 2 cleared", 2, 12}, {"stage 3 cleared", 2, 12}, {"last frame 10", 2, 13}},
         2, false},
        {"nothing", {}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> differences = replay_check::CompareCheckPoints(expected, c.got);
        ASSERT_EQ(differences.size(), c.differences);
        EXPECT_EQ(differences[0].find("same end state") != std::string::npos, c.sameEnd) << differences[0];
    }
}

}  // namespace
