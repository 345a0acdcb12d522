/*
 * Tests the save-slot file, one CRLF-ended line of 28 space-separated integers: year, month, day,
 * hour and minute, then difficulty, stage, score, extend progress, ship-saved flag, lives, shield,
 * upgrade points gained and held, seven skill levels and seven stage ranks. WriteSaveSlot writes a
 * slot from the run's globals. LoadSaveSlot writes the stored values back into the live globals,
 * and ReadSaveSlotSummary returns the date and four headline values. The tests cover which state
 * each slot stores, the round trip, the accepted ranges, and failure without side effects on
 * malformed lines and on slot numbers outside 0 to 60.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/save_slot_file.h"
#include "tests/file_fixtures.h"
#include "tests/kept_game_state.h"
#include "tests/save_slot_fixture.h"
#include "tests/temp_folder.h"

namespace {

using SaveSlotFileTest = GameStateTest;

// Every live value differs from its stage-start twin here, so each line shows which side was
// written. Slot 5 holds the stage-start score 1234500 and lives 3. Slot 0 holds the live score
// 2000000 and lives 2.
TEST_F(SaveSlotFileTest, SlotsOneToSixtyKeepTheStageStartAndSlotZeroTheLiveState)
{
    TempFolder folder(true);
    SetLiveAndStageStartState();
    ASSERT_TRUE(WriteSaveSlot(5));
    ASSERT_TRUE(WriteSaveSlot(0));
    // The date comes from the kit's clock; everything after it is fixed by the state.
    const std::string slot5 = FileBytes("Option/sav/save05.dat");
    const std::string slot0 = FileBytes("Option/sav/save00.dat");
    // Skips the five date fields by stepping past five spaces. On "2015 2 3 9 5 2 4 ..." it
    // returns "2 4 ...", which starts at the difficulty.
    auto afterDate = [](const std::string& line) {
        std::size_t p = 0;
        for (int i = 0; i < 5; ++i) p = line.find(' ', p) + 1;
        return line.substr(p);
    };
    EXPECT_EQ(afterDate(slot5), "2 4 1234500 234500 1 3 1600 3 2 4 3 2 1 2 1 0 6 5 4 0 0 0 0\r\n");
    EXPECT_EQ(afterDate(slot0), "2 4 2000000 5 0 2 400 7 1 5 4 3 2 3 2 1 6 5 4 0 0 0 0\r\n");
}

TEST_F(SaveSlotFileTest, LoadingGivesBackEveryStoredField)
{
    TempFolder folder(true);
    PutFile("Option/sav/save07.dat", kGoodSlot);
    // These differ from the file's difficulty 2 and stage 4, so the checks below show the load
    // wrote them.
    gDifficulty = DIFF_EASY;
    gStage = 1;
    ASSERT_TRUE(LoadSaveSlot(7));
    EXPECT_EQ(gDifficulty, DIFF_HARD);
    EXPECT_EQ(gStage, 4);
    EXPECT_EQ(gScore, 1234500);
    EXPECT_EQ(gExtendProgress, 234500);
    EXPECT_EQ(gShipSaved, 1);
    EXPECT_EQ(gLives, 3);
    EXPECT_EQ(gShieldPoints, 1600);
    EXPECT_EQ(gUpgradePointsGained, 3);
    EXPECT_EQ(gUpgradePoints, 2);
    const uint16_t levels[SKILL_COUNT] = {4, 3, 2, 1, 2, 1, 0};
    for (int i = 0; i < SKILL_COUNT; ++i) EXPECT_EQ(gSkillLevels[i], levels[i]) << i;
    const uint16_t ranks[STAGE_RANK_COUNT] = {6, 5, 4, 0, 0, 0, 0};
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) EXPECT_EQ(gStageRanks[i], ranks[i]) << i;

    int32_t year, month, day, hour, minute, difficulty, stage, score, lives;
    ASSERT_TRUE(ReadSaveSlotSummary(7, &year, &month, &day, &hour, &minute, &difficulty, &stage, &score, &lives));
    EXPECT_EQ(year, 2015);
    EXPECT_EQ(month, 2);
    EXPECT_EQ(day, 3);
    EXPECT_EQ(hour, 9);
    EXPECT_EQ(minute, 5);
    EXPECT_EQ(difficulty, 2);
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(score, 1234500);
    EXPECT_EQ(lives, 3);
}

TEST_F(SaveSlotFileTest, WriteThenLoadRoundTripsTheStageStartState)
{
    TempFolder folder(true);
    SetLiveAndStageStartState();
    ASSERT_TRUE(WriteSaveSlot(60));
    // The live values are cleared so the results must come from the file. The score read back is
    // the stage-start 1234500, not the live 2000000.
    gScore = 0;
    gLives = 9;
    for (auto& level : gSkillLevels) level = 0;
    ASSERT_TRUE(LoadSaveSlot(60));
    EXPECT_EQ(gScore, 1234500);
    EXPECT_EQ(gLives, 3);
    EXPECT_EQ(gSkillLevels[SKILL_SHOT], 4);
}

// Replaces field `index` (0 to 27) of kGoodSlot. A field ends at the next space, or at "\r" for
// the last one. For example, index 7 starts after seven spaces at "1234500", so WithField(7, "-1")
// gives a negative score.
std::string WithField(int index, const std::string& value)
{
    std::string line = kGoodSlot;
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = line.find(' ', start) + 1;
    std::size_t end = line.find_first_of(" \r", start);
    return line.substr(0, start) + value + line.substr(end);
}

TEST_F(SaveSlotFileTest, ASlotThatIsNotWholeAndUsableDoesNotLoadAndChangesNothing)
{
    struct Case {
        const char* why;
        std::string content;
    };
    const std::string good = kGoodSlot;
    // Field indices are 0-4 date, 5 difficulty, 6 stage, 7 score, 8 extend, 9 ship saved, 10
    // lives, 11 shield, 12 points gained, 13 points, 14-20 skill levels and 21-27 ranks. "27
    // numbers" cuts at the last space, which drops the line ending too. "29 numbers" replaces
    // "\r\n" with an extra field.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"27 numbers", good.substr(0, good.rfind(' '))},
        {"29 numbers", good.substr(0, good.size() - 2) + " 0\r\n"},
        {"text inside", WithField(8, "12x")},
        {"not numeric", "SAVE DATA\r\n"},
        {"number too large", WithField(7, "99999999999")},
        {"double sign", WithField(7, "--5")},
        {"form feed before the digits", WithField(7, "\f5")},
        {"vertical tab after the sign", WithField(7, "-\v5")},
        {"difficulty 5", WithField(5, "5")},
        {"difficulty -1", WithField(5, "-1")},
        {"stage 0", WithField(6, "0")},
        {"stage 8", WithField(6, "8")},
        {"negative score", WithField(7, "-1")},
        {"score above the cap", WithField(7, "100000000")},
        {"ship saved 2", WithField(9, "2")},
        {"lives negative", WithField(10, "-1")},
        {"lives 1000", WithField(10, "1000")},
        {"extend negative", WithField(8, "-1")},
        {"shield negative", WithField(11, "-1")},
        {"shield above 3200", WithField(11, "3201")},
        {"points gained 1000", WithField(12, "1000")},
        {"points gained negative", WithField(12, "-1")},
        {"points 1000", WithField(13, "1000")},
        {"points negative", WithField(13, "-1")},
        {"SHIELD level 6", WithField(19, "6")},
        {"SHOT level 9", WithField(14, "9")},
        {"WARP level 6", WithField(15, "6")},
        {"level negative", WithField(20, "-1")},
        {"rank 7", WithField(21, "7")},
        {"rank negative", WithField(27, "-1")},
    };
    for (const Case& c : cases) {
        TempFolder folder(true);
        PutFile("Option/sav/save03.dat", c.content);
        gDifficulty = DIFF_NORMAL;
        gStage = 2;
        gScore = 777;
        gLives = 2;
        gSkillLevels[SKILL_SHOT] = 1;
        gStageRanks[0] = 3;
        EXPECT_FALSE(LoadSaveSlot(3)) << c.why;
        EXPECT_EQ(gDifficulty, DIFF_NORMAL) << c.why;
        EXPECT_EQ(gStage, 2) << c.why;
        EXPECT_EQ(gScore, 777) << c.why;
        EXPECT_EQ(gLives, 2) << c.why;
        EXPECT_EQ(gSkillLevels[SKILL_SHOT], 1) << c.why;
        EXPECT_EQ(gStageRanks[0], 3) << c.why;
        // The -7 sentinels show whether a failing summary wrote any output. The difficulty, v[5],
        // is the one checked.
        int32_t v[9] = {-7, -7, -7, -7, -7, -7, -7, -7, -7};
        EXPECT_FALSE(ReadSaveSlotSummary(3, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8])) << c.why;
        EXPECT_EQ(v[5], -7) << c.why;
    }
    // The loop leaves score 777 and rank 3 set, and they are zeroed here.
    gScore = 0;
    gStageRanks[0] = 0;
}

// Every field at either end of what it may hold loads.
TEST_F(SaveSlotFileTest, ASlotWithEveryFieldAtItsLimitsLoads)
{
    // These pairs give the accepted ranges: difficulty 0-4, stage 1-7, score 0-99999999, lives and
    // both point counts 0-999, shield 0-3200, ranks 0-6. Skill fields 14 and 18 go up to 8 and the
    // other skills up to 5.
    const struct {
        int field;
        const char* value;
    } limits[] = {
        {5, "0"},  {5, "4"},   {6, "1"},  {6, "7"},  {7, "0"},  {7, "99999999"}, {8, "0"},  {9, "0"},  {10, "0"},
        {10, "999"}, {11, "0"}, {11, "3200"}, {12, "0"}, {12, "999"}, {13, "0"}, {13, "999"}, {14, "8"}, {15, "5"},
        {16, "5"}, {17, "5"},  {18, "8"}, {19, "5"}, {20, "5"}, {14, "0"}, {21, "6"}, {27, "6"}, {27, "0"},
    };
    for (const auto& l : limits) {
        SCOPED_TRACE(testing::Message() << "field " << l.field << " = " << l.value);
        TempFolder folder(true);
        PutFile("Option/sav/save03.dat", WithField(l.field, l.value));
        EXPECT_TRUE(LoadSaveSlot(3));
    }
    gScore = 0;
    for (uint16_t& rank : gStageRanks) rank = 0;
}

TEST_F(SaveSlotFileTest, MissingSlotsAndSlotNumbersOutsideTheRangeFail)
{
    TempFolder folder(true);
    int32_t v[9];
    EXPECT_FALSE(LoadSaveSlot(1));
    EXPECT_FALSE(ReadSaveSlotSummary(1, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]));
    // Slot 61 fails even though a good file exists, so the number itself is refused.
    PutFile("Option/sav/save61.dat", kGoodSlot);
    EXPECT_FALSE(LoadSaveSlot(61));
    EXPECT_FALSE(LoadSaveSlot(-1));
    EXPECT_FALSE(WriteSaveSlot(61));
    EXPECT_FALSE(WriteSaveSlot(-1));
    EXPECT_FALSE(FileExists("Option/sav/save-1.dat"));
}

TEST_F(SaveSlotFileTest, SixteenBitValuesAreWrittenSignExtended)
{
    TempFolder folder(true);
    SetLiveAndStageStartState();
    // 65535 is written as -1, between the extend and ship-saved fields before it and the shield
    // after it, so the writer sign-extends 16-bit values.
    gStageStartLives = 65535;
    ASSERT_TRUE(WriteSaveSlot(1));
    const std::string line = FileBytes("Option/sav/save01.dat");
    EXPECT_NE(line.find(" 234500 1 -1 1600 "), std::string::npos) << line;
}

}  // namespace
