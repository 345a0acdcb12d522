/*
 * Tests reading and writing the record files under Option/: high scores, best ranks and reached
 * stages per difficulty, plus the screenshot number. Each read case starts from zeroed globals and
 * one written file, so a refused value shows as 0. The write tests check the exact bytes on disk,
 * then read them back or check what stays in memory. The last test feeds MergeBestRank old and new
 * stage ranks and checks the merged number.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/play_state.h"
#include "shell/record_files.h"
#include "core/run_state.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"

namespace {

// Zeroes every record a reader can fill, so a refused file leaves 0 here rather than a value left
// over from the previous case.
void ClearRecords()
{
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        gHiScores[d] = 0;
        gBestRanks[d] = 0;
        gReachedStage[d] = 0;
    }
    gScreenShotNumber = 0;
}

// Runs every reader, so a case need not name the reader for its file, and a file read into the
// wrong record fails its case.
void ReadAllRecords()
{
    ReadHiScores();
    ReadBestRanks();
    ReadReachedStages();
    ReadScreenShotNumber();
}

// One file's bytes, a getter for the single record they should fill, and the value expected after
// reading; 0 means the content is refused.
struct RecordCase {
    const char* file;
    std::string content;
    std::function<int64_t()> read;
    int64_t expected;
};

using RecordFiles = GameStateTest;

TEST_F(RecordFiles, EachFileIsReadOrLeavesZero)
{
    auto hard = [] { return int64_t{gHiScores[DIFF_HARD]}; };
    auto ultra = [] { return int64_t{gHiScores[DIFF_ULTRA]}; };
    auto rankInsane = [] { return int64_t{gBestRanks[DIFF_INSANE]}; };
    auto startEasy = [] { return int64_t{gReachedStage[DIFF_EASY]}; };
    auto shots = [] { return int64_t{gScreenShotNumber}; };
    const RecordCase cases[] = {
        {"Option/score2.dat", "1234500\r\n", hard, 1234500},
        {"Option/score4.dat", "99999999\r\n", ultra, 99999999},
        {"Option/score4.dat", "100000000\r\n", ultra, 0},      // above any score
        {"Option/score4.dat", "-3\r\n", ultra, 0},
        {"Option/score4.dat", "x", ultra, 0},
        {"Option/score4.dat", "", ultra, 0},
        {"Option/rank3.dat", "3640000\r\n", rankInsane, 3640000},
        {"Option/rank3.dat", "6666666\r\n", rankInsane, 6666666},
        {"Option/rank3.dat", "7\r\n", rankInsane, 0},          // a rank digit past the medals
        {"Option/rank3.dat", "1900000\r\n", rankInsane, 0},
        {"Option/rank3.dat", "16000000\r\n", rankInsane, 0},   // an eighth stage
        {"Option/rank3.dat", "-1\r\n", rankInsane, 0},
        {"Option/start0.dat", "5\r\n", startEasy, 5},
        {"Option/start0.dat", "7\r\n", startEasy, 7},
        {"Option/start0.dat", "8\r\n", startEasy, 0},          // no stage 8 to offer
        {"Option/start0.dat", "50\r\n", startEasy, 0},
        {"Option/start0.dat", "-1\r\n", startEasy, 0},
        {"Option/start0.dat", "70000\r\n", startEasy, 0},
        {"Option/savess.dat", "12345\r\n", shots, 12345},
        {"Option/savess.dat", "-1\r\n", shots, -1},            // screenshots off, kept
        {"Option/savess.dat", "3000000000\r\n", shots, 0},
    };
    // Each case gets its own folder, so a file written by an earlier case cannot be read in a
    // later one.
    for (const RecordCase& c : cases) {
        TempFolder folder(true);
        ClearRecords();
        PutFile(c.file, c.content);
        ReadAllRecords();
        EXPECT_EQ(c.read(), c.expected) << c.file << " holding \"" << c.content << "\"";
    }
}

// The digit of each file name is its difficulty, EASY's 0 through ULTRA's 4: every file
// lands in its own entry, the first and the last included.
TEST_F(RecordFiles, EveryDifficultyReadsItsOwnFiles)
{
    TempFolder folder(true);
    ClearRecords();
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        const std::string n = std::to_string(d);
        // The values differ per difficulty, e.g. d = 2 writes score 3000, rank 3 and start 4, so a
        // file read into a neighbouring entry fails.
        PutFile("Option/score" + n + ".dat", std::to_string(1000 * (d + 1)) + "\r\n");
        PutFile("Option/rank" + n + ".dat", std::to_string(d + 1) + "\r\n");
        PutFile("Option/start" + n + ".dat", std::to_string(d + 2) + "\r\n");
    }
    ReadAllRecords();
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
        EXPECT_EQ(gHiScores[d], 1000 * (d + 1)) << "difficulty " << d;
        EXPECT_EQ(gBestRanks[d], d + 1) << "difficulty " << d;
        EXPECT_EQ(gReachedStage[d], d + 2) << "difficulty " << d;
    }
}

TEST_F(RecordFiles, HighScoreAndBestRankAreWrittenForTheRunsDifficulty)
{
    TempFolder folder(true);
    ClearRecords();
    // The writers pick the file from gDifficulty, so INSANE lands in score3.dat and rank3.dat.
    gDifficulty = DIFF_INSANE;
    gScore = 4321000;
    WriteHiScore();
    gBestRanks[DIFF_INSANE] = 3640000;
    WriteBestRank();
    EXPECT_EQ(FileBytes("Option/score3.dat"), "4321000\r\n");
    EXPECT_EQ(FileBytes("Option/rank3.dat"), "3640000\r\n");
    // Clearing before reading back proves the values come from the files; HARD still at 0 shows
    // nothing was written under its digit.
    ClearRecords();
    ReadAllRecords();
    EXPECT_EQ(gHiScores[DIFF_INSANE], 4321000);
    EXPECT_EQ(gBestRanks[DIFF_INSANE], 3640000);
    EXPECT_EQ(gHiScores[DIFF_HARD], 0);
    gScore = 0;
    gDifficulty = DIFF_NORMAL;
}

TEST_F(RecordFiles, ReachedStagesAreWrittenAsTheyWereThenLimitedInMemory)
{
    TempFolder folder(true);
    // The file keeps what memory held, with -2 written as 65534. Memory is then limited to 1
    // through 7: 0 and -2 become 1, 9 becomes 7, and 3 and 7 stay.
    const int16_t before[DIFFICULTY_COUNT] = {0, 3, 7, 9, -2};
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) gReachedStage[d] = before[d];
    WriteReachedStages();
    EXPECT_EQ(FileBytes("Option/start0.dat"), "0\r\n");
    EXPECT_EQ(FileBytes("Option/start3.dat"), "9\r\n");
    EXPECT_EQ(FileBytes("Option/start4.dat"), "65534\r\n");   // unsigned 16-bit, as written before
    const int16_t after[DIFFICULTY_COUNT] = {1, 3, 7, 7, 1};
    for (int d = 0; d < DIFFICULTY_COUNT; ++d) EXPECT_EQ(gReachedStage[d], after[d]) << d;
}

TEST_F(RecordFiles, ScreenShotNumberRoundTrips)
{
    TempFolder folder(true);
    gScreenShotNumber = -1;
    WriteScreenShotNumber();
    EXPECT_EQ(FileBytes("Option/savess.dat"), "-1\r\n");
    gScreenShotNumber = 0;
    ReadScreenShotNumber();
    EXPECT_EQ(gScreenShotNumber, -1);
}

TEST_F(RecordFiles, BestRankMergeKeepsTheBetterRankOfEachStage)
{
    struct Case {
        int32_t old;
        uint16_t ranks[STAGE_RANK_COUNT];
        int32_t merged;
    };
    // gStageRanks[k] is weighed against the digit at 10^k, and the larger is kept. For 1200000
    // with {3,0,0,0,0,1,1}, the units become 3, the hundred-thousands keep 2 over 1, and the
    // millions keep 1, giving 1200003. The last case expects a 9 to merge as 6.
    const Case cases[] = {
        {1200000, {3, 0, 0, 0, 0, 1, 1}, 1200003},
        {0, {6, 5, 4, 3, 2, 1, 6}, 6123456},
        {6666666, {1, 1, 1, 1, 1, 1, 1}, 6666666},
        {3640000, {0, 0, 0, 0, 0, 0, 0}, 3640000},
        {0, {9, 0, 0, 0, 0, 0, 0}, 6},        // never spills into the next stage's digit
    };
    // MergeBestRank reads the old value from the entry for gDifficulty, so each case's old value
    // is put in gBestRanks[DIFF_HARD].
    gDifficulty = DIFF_HARD;
    for (const Case& c : cases) {
        gBestRanks[DIFF_HARD] = c.old;
        for (int k = 0; k < STAGE_RANK_COUNT; ++k) gStageRanks[k] = c.ranks[k];
        EXPECT_EQ(MergeBestRank(), c.merged) << c.old;
    }
    // The stage ranks of the last case are cleared so they are not left set for later tests.
    for (auto& r : gStageRanks) r = 0;
    gDifficulty = DIFF_NORMAL;
}

}  // namespace
