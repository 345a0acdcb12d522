/*
 * Tests the replay file layer against a temporary folder: saving the recorded log under a name
 * built from difficulty and score, loading it back by name inside the replay folder, by path, or
 * as the demo, listing the folder, and taking skill levels during playback. Every case works on
 * the shared globals gReplayLog, gReplayPos, gDifficulty and gScore, which the fixture resets so
 * that each case starts from an empty log. A load that is refused must leave those globals exactly
 * as they were.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/play_state.h"
#include "shell/replay_files.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

// SetUp fills the six difficulty-name slots because saved file names begin with the name of the
// current difficulty. TearDown puts score and difficulty back for the tests that follow.
class ReplayFiles : public GameStateTest {
protected:
    void SetUp() override
    {
        const char* names[] = {"EASY", "NORMAL", "HARD", "INSANE", "ULTRA", ""};
        // The snprintf is bounded by each slot's size, so a long name is cut short and never
        // written past its slot.
        for (int i = 0; i < 6; ++i) std::snprintf(gDifficultyNames[i], sizeof gDifficultyNames[i], "%s", names[i]);
        gReplayLog.clear();
        gReplayPos = 0;
        gDifficulty = DIFF_NORMAL;
        gScore = 0;
    }
    void TearDown() override { gScore = 0; gDifficulty = DIFF_NORMAL; }

    TempFolder folder{true};
};

// Difficulty, the first stage's seven levels, then frame inputs.
std::string Bytes(std::initializer_list<int> values)
{
    // Each value is cast to char, so 0x80 and 0xFF become bytes with the high bit set, which the
    // loader must then sign-extend.
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

TEST_F(ReplayFiles, SavedFileHoldsOneLowByteForEachRecordedElement)
{
    gDifficulty = DIFF_HARD;
    gScore = 1234500;
    // Only the first gReplayPos elements are saved: 99 is dropped, and 0x120 keeps only its low
    // byte, 0x20. The score 1234500 is padded to nine digits, giving 001234500 in the file name.
    gReplayLog = {2, 1, 1, 1, 0, 0, 0, 0, 0x10, 0x11, 0x3F, 0x120, 99};
    gReplayPos = 12;   // the last element was not recorded yet
    ASSERT_TRUE(SaveReplayFile());
    EXPECT_EQ(FolderListing("replay"), "HARD-001234500pts.rpy");
    EXPECT_EQ(FileBytes("replay/HARD-001234500pts.rpy"), Bytes({2, 1, 1, 1, 0, 0, 0, 0, 0x10, 0x11, 0x3F, 0x20}));
}

TEST_F(ReplayFiles, ZeroPointsOnEasyIsNamedWithNineDigits)
{
    gDifficulty = DIFF_EASY;
    gReplayLog = {0, 1, 1, 1, 0, 0, 0, 0};
    gReplayPos = 8;
    ASSERT_TRUE(SaveReplayFile());
    // Byte 0 holds the difficulty, and EASY is stored as 0.
    EXPECT_EQ(FileBytes("replay/EASY-000000000pts.rpy")[0], 0);
}

TEST_F(ReplayFiles, SaveThenLoadRoundTripsTheLog)
{
    gDifficulty = DIFF_INSANE;
    gScore = 99999999;
    gReplayLog = {3, 8, 5, 5, 5, 8, 5, 5, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0};
    gReplayPos = static_cast<int32_t>(gReplayLog.size());
    const std::vector<int32_t> saved = gReplayLog;
    ASSERT_TRUE(SaveReplayFile());
    gReplayLog.clear();
    gDifficulty = DIFF_EASY;
    // A successful load takes the difficulty from byte 0 (3 is INSANE) and sets gReplayPos to 1,
    // just past that byte, ready for the first stage's levels.
    ASSERT_TRUE(LoadReplayFile("INSANE-099999999pts.rpy"));
    EXPECT_EQ(gReplayLog, saved);
    EXPECT_EQ(gDifficulty, DIFF_INSANE);
    EXPECT_EQ(gReplayPos, 1);
}

TEST_F(ReplayFiles, LoadingSignExtendsEveryByte)
{
    PutFile("replay/a.rpy", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0x80, 0xFF}));
    ASSERT_TRUE(LoadReplayFile("a.rpy"));
    EXPECT_EQ(gDifficulty, DIFF_NORMAL);
    // The bytes are read as signed: 0x80 becomes -128 and 0xFF becomes -1.
    const std::vector<int32_t> expected = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, -128, -1};
    EXPECT_EQ(gReplayLog, expected);
}

TEST_F(ReplayFiles, AnUnusableReplayIsRefusedAndChangesNothing)
{
    struct Case {
        const char* why;
        std::string bytes;
    };
    // A usable file has at least eight bytes and a difficulty from 0 to 4. In the first stage's
    // levels, these cases refuse a SHOT level of 9, an OMEGA level of 6 and any level that reads
    // as negative.
    const Case cases[] = {
        {"empty", ""},
        {"difficulty only", Bytes({1})},
        {"short of the first levels", Bytes({1, 1, 1, 1, 0, 0, 0})},
        {"difficulty 5", Bytes({5, 1, 1, 1, 0, 0, 0, 0, 0})},
        {"difficulty negative", Bytes({0xFF, 1, 1, 1, 0, 0, 0, 0, 0})},
        {"SHOT level 9", Bytes({1, 9, 1, 1, 0, 0, 0, 0, 0})},
        {"OMEGA level 6", Bytes({1, 1, 1, 1, 0, 0, 0, 6, 0})},
        {"negative level", Bytes({1, 1, 0x80, 1, 0, 0, 0, 0, 0})},
        {"text", "This is not a replay\r\n"},
    };
    for (const Case& c : cases) {
        PutFile("replay/bad.rpy", c.bytes);
        // The log, position and difficulty are preloaded with known values, so any change made by
        // a refused load shows up below.
        gReplayLog = {4, 1, 1, 1, 0, 0, 0, 0};
        gReplayPos = 5;
        gDifficulty = DIFF_ULTRA;
        EXPECT_FALSE(LoadReplayFile("bad.rpy")) << c.why;
        EXPECT_EQ(gReplayLog.size(), 8u) << c.why;
        EXPECT_EQ(gReplayPos, 5) << c.why;
        EXPECT_EQ(gDifficulty, DIFF_ULTRA) << c.why;
    }
}

TEST_F(ReplayFiles, MissingFilesAndNamesOutsideTheFolderAreRefused)
{
    // The folder exists, as a player's does, so a name climbing out of it would reach a
    // usable replay.
    PutFile("replay/own.rpy", Bytes({1, 1, 1, 1, 0, 0, 0, 0}));
    PutFile("secret.rpy", Bytes({1, 1, 1, 1, 0, 0, 0, 0}));
    // secret.rpy loads when named by its path, so when "../secret.rpy" is refused below, the
    // refusal comes from the name check and not from a missing file.
    ASSERT_TRUE(LoadReplayFromPath("secret.rpy"));
    EXPECT_TRUE(LoadReplayFile("own.rpy"));
    for (const char* name : {"missing.rpy", "../secret.rpy", "/etc/passwd", "", "..", "."})
        EXPECT_FALSE(LoadReplayFile(name)) << name;
    EXPECT_FALSE(LoadReplayFile(nullptr));
}

TEST_F(ReplayFiles, DemoLoadsFromTheDataFolder)
{
    // Before data/mihon.rpy exists, the demo load fails; once written, it loads like any replay,
    // with difficulty 2 (HARD) and the position at 1.
    EXPECT_FALSE(LoadDemoReplay());
    PutFile("data/mihon.rpy", Bytes({2, 3, 2, 1, 0, 1, 0, 0, 0x12}));
    ASSERT_TRUE(LoadDemoReplay());
    EXPECT_EQ(gDifficulty, DIFF_HARD);
    EXPECT_EQ(gReplayLog.size(), 9u);
    EXPECT_EQ(gReplayPos, 1);
}

// The checker's way in: a replay kept anywhere, named by its path, with the same checks.
TEST_F(ReplayFiles, AReplayNamedByItsPathLoadsWhereverItIsKept)
{
    PutFile("kept/elsewhere/run.rpy", Bytes({4, 1, 2, 3, 0, 0, 1, 0, 0x21, 0x10}));
    ASSERT_TRUE(LoadReplayFromPath("kept/elsewhere/run.rpy"));
    EXPECT_EQ(gDifficulty, DIFF_ULTRA);
    EXPECT_EQ(gReplayLog.size(), 10u);
    EXPECT_EQ(gReplayLog[8], 0x21);
    EXPECT_EQ(gReplayPos, 1);
    PutFile("kept/bad.rpy", Bytes({7, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(LoadReplayFromPath("kept/bad.rpy")) << "a difficulty past ULTRA";
    EXPECT_FALSE(LoadReplayFromPath("kept/missing.rpy"));
    // The two failed loads leave the state from the earlier good load in place.
    EXPECT_EQ(gDifficulty, DIFF_ULTRA) << "a refused file changes nothing";
    EXPECT_EQ(gReplayLog.size(), 10u);
}

TEST_F(ReplayFiles, FolderScanListsReplayFilesOnlyInNameOrder)
{
    // Listed entries are regular files ending in .rpy in either case, with names of at most 28
    // characters. They are sorted byte by byte, so '.' and capitals come before lowercase letters.
    EXPECT_EQ(ScanReplayFolder(), 0);   // no folder at all
    PutFile("replay/NORMAL-000100000pts.rpy", "x");
    PutFile("replay/EASY-000000000pts.rpy", "x");
    PutFile("replay/a.rpy", "x");                                  // 5 characters: listed
    PutFile("replay/.rpy", "x");                                   // 4 characters: listed
    PutFile("replay/abcdefghijklmnopqrstuvw.rpy", "x");            // 27: listed
    PutFile("replay/abcdefghijklmnopqrstuvwx.rpy", "x");           // 28: listed
    PutFile("replay/abcdefghijklmnopqrstuvwxy.rpy", "x");          // 29: not listed
    PutFile("replay/notes.txt", "x");
    PutFile("replay/OLD.RPY", "x");                                // copied from Windows
    std::filesystem::create_directories("replay/folder.rpy");
    ASSERT_EQ(BuildReplayNameList(), 7);
    const char* expected[] = {".rpy", "EASY-000000000pts.rpy", "NORMAL-000100000pts.rpy", "OLD.RPY",
                              "a.rpy", "abcdefghijklmnopqrstuvw.rpy", "abcdefghijklmnopqrstuvwx.rpy"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(gReplayNames[i], expected[i]) << i;
        EXPECT_EQ(gReplayList[static_cast<std::size_t>(i)].index, i);
    }
    // A second scan starts from an empty list.
    EXPECT_EQ(ScanReplayFolder(), 7);
}

TEST_F(ReplayFiles, ScanStopsAtTheListLimit)
{
    std::filesystem::create_directories("replay");
    for (int i = 0; i < REPLAY_LIST_MAX + 5; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "replay/%04d.rpy", i);
        PutFile(name, "");
    }
    EXPECT_EQ(BuildReplayNameList(), REPLAY_LIST_MAX);
    // With 0999.rpy in the last slot, the entries kept are the lowest in name order and the five
    // highest are dropped.
    EXPECT_STREQ(gReplayNames[REPLAY_LIST_MAX - 1], "0999.rpy");
}

TEST_F(ReplayFiles, PlaybackTakesLevelsAndReportsWhenTheLogRunsOut)
{
    // After the first stage's levels and two frames, only six bytes remain, one short of the seven
    // levels the next stage needs.
    gReplayLog = {1, 8, 5, 5, 5, 8, 5, 5, 0x10, 0x10, 2, 2, 2, 2, 2, 2};   // second stage cut short
    gReplayPos = 1;
    uint16_t levels[SKILL_COUNT] = {};
    ASSERT_TRUE(TakeReplaySkillLevels(levels));
    EXPECT_EQ(levels[SKILL_SHOT], 8);
    EXPECT_EQ(levels[SKILL_OMEGA], 5);
    EXPECT_EQ(gReplayPos, 8);
    EXPECT_FALSE(IsReplayLogExhausted());
    gReplayPos += 2;   // two frames played
    uint16_t untouched[SKILL_COUNT] = {1, 1, 1, 1, 1, 1, 1};
    // A failed take leaves the array untouched and marks the log exhausted, even though gReplayPos
    // (10) is still below the log's size (16).
    EXPECT_FALSE(TakeReplaySkillLevels(untouched));
    EXPECT_EQ(untouched[0], 1);
    EXPECT_TRUE(IsReplayLogExhausted());
}

TEST_F(ReplayFiles, SkillLevelsOutOfRangeMidReplayEndThePlayback)
{
    gReplayLog = {1, 1, 1, 1, 0, 0, 0, 0, 0x10, 2, 9, 1, 0, 0, 0, 0, 0x10};
    gReplayPos = 9;
    uint16_t levels[SKILL_COUNT] = {};
    // The level 9 read here is out of range, so the take fails and the playback ends.
    EXPECT_FALSE(TakeReplaySkillLevels(levels));
    EXPECT_TRUE(IsReplayLogExhausted());
}

TEST_F(ReplayFiles, LogIsExhaustedExactlyPastItsLastElement)
{
    gReplayLog = {0, 0, 0, 0, 0, 0, 0, 0, 0x10};
    gReplayPos = 8;
    EXPECT_FALSE(IsReplayLogExhausted());
    // With nine elements, position 8 reads the last one; the log is exhausted only once the
    // position equals the size.
    gReplayPos = 9;
    EXPECT_TRUE(IsReplayLogExhausted());
}

}  // namespace
