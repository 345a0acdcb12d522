#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/menu_cursor.h"
#include "shell/save_load_screens.h"
#include "shell/save_slot_file.h"
#include "shell/save_slot_list.h"
#include "shell/write_whole_file.h"
#include "kit/kit_internal.h"
#include "tests/image_fixture.h"
#include "tests/menu_fixture.h"
#include "tests/save_slot_fixture.h"

namespace {

constexpr SDL_Scancode UP = SDL_SCANCODE_UP;
constexpr SDL_Scancode DOWN = SDL_SCANCODE_DOWN;
constexpr SDL_Scancode OK = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode WARP = SDL_SCANCODE_X;
constexpr SDL_Scancode ESCAPE = SDL_SCANCODE_ESCAPE;

SaveSlotFile SampleSlot(int32_t score)
{
    SaveSlotFile s{};
    s.year = 2024;
    s.month = 3;
    s.day = 9;
    s.hour = 21;
    s.minute = 5;
    s.difficulty = DIFF_HARD;
    s.stage = 4;
    s.score = score;
    s.extendProgress = 1234;
    s.shipSaved = 1;
    s.lives = 3;
    s.shieldPoints = 1600;
    s.upgradePointsGained = 12;
    s.upgradePoints = 2;
    for (int i = 0; i < SKILL_COUNT; ++i) s.skillLevels[i] = i % 4;
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) s.stageRanks[i] = i % 7;
    return s;
}

std::string SlotName(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "Option/sav/save%02d.dat", slot);
    return name;
}

class SaveLoadScreens : public MenuFixture {
protected:
    void PutSlot(int slot, const SaveSlotFile& s) { Put(SlotName(slot), FormatSaveSlot(s)); }
    std::string SlotBytes(int slot) const { return FileBytes(Path(SlotName(slot)).string()); }
    int32_t SlotScore(int slot) const
    {
        SaveSlotFile s{};
        return ParseSaveSlot(SlotBytes(slot), &s) ? s.score : -1;
    }
    // A run in stage 5 whose stage began with 5000 points.
    void SetRun()
    {
        gDifficulty = DIFF_NORMAL;
        gStage = 5;
        gScore = 7777;
        gStageStartScore = 5000;
    }
    ~SaveLoadScreens() override { SetWriteFileWholeFailAfterForTesting(-1); }
};

struct FollowCase {
    int top, cursor, shown, expected;
};

TEST(SaveSlotListFollow, TheFirstRowShownKeepsTheCursorInView)
{
    const FollowCase cases[] = {
        {0, 60, 8, 53},   // the load list wrapped upward shows rows 53-60
        {53, 0, 8, 0},    // and back down to row 0
        {0, 7, 8, 0},  {0, 8, 8, 1}, {4, 6, 8, 4},
        {0, 19, 15, 5},   // the replay list: the 20th of 20 shows rows 6-20
    };
    for (const FollowCase& c : cases)
        EXPECT_EQ(FollowCursor(c.top, c.cursor, c.shown), c.expected) << c.top << " " << c.cursor;
}

TEST_F(SaveLoadScreens, OverwriteYesReplacesTheSlot)
{
    SetRun();
    PutSlot(3, SampleSlot(111));
    script_.Taps(DOWN, 2).Tap(OK).Tap(OK, 9);   // slot 3, YES (after the ok sound's cooldown)
    script_.Install(clock_);
    EXPECT_TRUE(RunSaveScreen());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(SlotScore(3), 5000) << "a listed slot keeps the stage's start";
    EXPECT_EQ(sounds_, (std::vector<int>{SE_CURSOR, SE_OK, SE_OK}));
}

// NO keeps the file and goes back to the list with row 1 selected: the next confirm
// writes slot 2.
TEST_F(SaveLoadScreens, OverwriteNoKeepsTheSlotAndSelectsRowOne)
{
    SetRun();
    PutSlot(3, SampleSlot(111));
    const std::string before = SlotBytes(3);
    script_.Taps(DOWN, 2).Tap(OK).Tap(DOWN).Tap(OK)   // slot 3, NO
        .Tap(OK, 12);                                  // the empty slot 2, written at once
    script_.Install(clock_);
    EXPECT_TRUE(RunSaveScreen());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(SlotBytes(3), before);
    EXPECT_EQ(SlotScore(2), 5000);
    EXPECT_EQ(SlotScore(1), -1);
    EXPECT_EQ(CountOf(SE_CANCEL), 1);
}

// A write that fails leaves the old file whole, says so with the cancel sound, and keeps
// the list: once writing works again the same slot is saved.
TEST_F(SaveLoadScreens, AFailedWriteKeepsTheOldSlotAndStaysInTheList)
{
    SetRun();
    PutSlot(1, SampleSlot(111));
    const std::string before = SlotBytes(1);
    bool oldSlotWhole = false;
    bool emptySlotNotMade = false;
    SetWriteFileWholeFailAfterForTesting(0);
    script_.Tap(OK).Tap(OK)                                      // slot 1, YES: fails
        .Tap(DOWN, 12).Tap(OK)                                  // the empty slot 2: fails
        .Do([&] {
            oldSlotWhole = SlotBytes(1) == before;
            emptySlotNotMade = !FileExists(Path(SlotName(2)).string());
            SetWriteFileWholeFailAfterForTesting(-1);
        }, 70)
        .Tap(UP).Tap(OK).Tap(OK);                                // slot 1, YES: written
    script_.Install(clock_);
    EXPECT_TRUE(RunSaveScreen());
    EXPECT_TRUE(script_.Done());
    EXPECT_TRUE(oldSlotWhole);
    EXPECT_TRUE(emptySlotNotMade);
    EXPECT_EQ(SlotScore(1), 5000);
    EXPECT_EQ(CountOf(SE_CANCEL), 2);
}

// A failed overwrite leaves the question for the list, where Escape leaves the screen (in
// the question it would only go back to the list).
TEST_F(SaveLoadScreens, AFailedOverwriteComesBackToTheList)
{
    SetRun();
    PutSlot(1, SampleSlot(111));
    const std::string before = SlotBytes(1);
    SetWriteFileWholeFailAfterForTesting(0);
    script_.Tap(OK).Tap(OK)   // slot 1, YES: fails
        .Tap(ESCAPE, 10);     // once the cancel sound may sound again
    script_.Install(clock_, 400);
    EXPECT_TRUE(RunSaveScreen());
    EXPECT_TRUE(script_.Done());
    EXPECT_EQ(SlotBytes(1), before);
    EXPECT_EQ(CountOf(SE_CANCEL), 2);   // the failed write, then leaving
}

TEST_F(SaveLoadScreens, EscapeOrWarpLeavesTheSaveScreenWritingNothing)
{
    for (SDL_Scancode key : {ESCAPE, WARP}) {
        MenuScript script;
        script.Tap(key);
        script.Install(clock_);
        for (uint16_t& c : gSeCooldown) c = 0;
        EXPECT_TRUE(RunSaveScreen());
        EXPECT_TRUE(script.Done());
    }
    EXPECT_FALSE(FileExists(Path("Option/sav").string()));
    EXPECT_EQ(CountOf(SE_CANCEL), 2);
}

// The list's arrows, its backdrop and the save screen's dialog are the screens' own: each
// screen lets go of every one of them when it is left.
TEST_F(SaveLoadScreens, BothScreensLeaveNoImageTheyLoadedBehind)
{
    ASSERT_TRUE(WritePng("data/selectU.png", 64, 32, [](int x, int) { return Rgba{uint8_t(x < 32 ? 250 : 40), 220, 150, 255}; }));
    ASSERT_TRUE(WritePng("data/selectD.png", 64, 32, [](int x, int) { return Rgba{uint8_t(x < 32 ? 250 : 220), 40, 150, 255}; }));
    ASSERT_TRUE(WriteSolidPng("data/demo/demoback1.png", 768, 432, Rgba{20, 20, 60, 255}));
    ASSERT_TRUE(WriteSolidPng("data/dialog_sav.png", 30, 12, Rgba{90, 90, 200, 255}));
    for (const char* file : {"data/selectU.png", "data/selectD.png", "data/demo/demoback1.png", "data/dialog_sav.png"}) {
        const int h = LoadImageFile(file);
        ASSERT_GT(h, 0) << file << " would not load: nothing to let go of";
        ReleaseImage(h);
    }
    PutSlot(3, SampleSlot(4200));
    SetRun();
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save screen" : "load screen");
        const size_t before = kit::TheKit().images.size();
        MenuScript script;
        script.Tap(ESCAPE);
        script.Install(clock_);
        bool cancelled = false;
        EXPECT_TRUE(save ? RunSaveScreen() : RunLoadScreen(&cancelled));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(kit::TheKit().images.size(), before);
    }
}

// Both lists take their keys from their third frame on, so the key that opened one does
// not act on it: a confirm read in the second frame is let pass, one read in the third
// loads the autosave or writes the empty slot 1.
TEST_F(SaveLoadScreens, TheListsTakeKeysFromTheirThirdFrame)
{
    PutSlot(0, SampleSlot(2468));
    SetRun();
    for (const bool save : {false, true}) {
        for (const int readInFrame : {1, 2}) {
            SCOPED_TRACE(std::string(save ? "save" : "load") + " list, confirm read in frame " +
                         std::to_string(readInFrame));
            const bool taken = readInFrame >= 2;
            sounds_.clear();
            for (uint16_t& c : gSeCooldown) c = 0;
            gScore = 42;
            std::filesystem::remove(Path(SlotName(1)));
            MenuScript script;
            script.Tap(OK, readInFrame - 1);
            if (!taken) script.Tap(ESCAPE);
            script.Install(clock_, 200);
            bool cancelled = !taken;
            ASSERT_TRUE(save ? RunSaveScreen() : RunLoadScreen(&cancelled));
            EXPECT_TRUE(script.Done()) << "the screen ended before its script";
            EXPECT_EQ(CountOf(SE_OK), taken ? 1 : 0);
            if (save) {
                EXPECT_EQ(FileExists(Path(SlotName(1)).string()), taken);
            } else {
                EXPECT_EQ(cancelled, !taken);
                EXPECT_EQ(gScore, taken ? 2468 : 42);
            }
        }
    }
    gSaveSlotLoadedInRun = 0;
}

// The question asked before an overwrite also lets its first two frames pass: a SHOT
// pressed while Enter opens it, or read in its second frame, answers nothing; the
// question is then left with Escape and the slot is kept.
TEST_F(SaveLoadScreens, TheOverwriteQuestionTakesKeysFromItsThirdFrame)
{
    SetRun();
    PutSlot(1, SampleSlot(111));
    const std::string before = SlotBytes(1);
    for (const int wait : {0, 1}) {
        SCOPED_TRACE("SHOT read in the question's frame " + std::to_string(wait));
        sounds_.clear();
        for (uint16_t& c : gSeCooldown) c = 0;
        MenuScript script;
        script.Tap(OK)                        // row 1 is used: the question opens
            .Tap(SDL_SCANCODE_Z, wait)        // read in the question's first or second frame
            .Tap(ESCAPE, 10)                  // back to the list
            .Tap(ESCAPE, 10);                 // and out
        script.Install(clock_, 200);
        EXPECT_TRUE(RunSaveScreen());
        EXPECT_TRUE(script.Done()) << "the screen ended before its script";
        EXPECT_EQ(SlotBytes(1), before);
        EXPECT_EQ(sounds_, (std::vector<int>{SE_OK, SE_CANCEL, SE_CANCEL}));
    }
}

// A save shows the list with the new slot for 64 frames after the frame that wrote it,
// and the screen then ends by itself.
TEST_F(SaveLoadScreens, TheSavedListStaysSixtyFourFrames)
{
    SetRun();
    int writtenBy = -1;
    script_.Tap(OK);   // the empty slot 1, written at once
    script_.OnFrame([&] {
        if (writtenBy < 0 && FileExists(Path(SlotName(1)).string())) writtenBy = script_.Frames();
    });
    script_.Install(clock_, 400);
    EXPECT_TRUE(RunSaveScreen());
    EXPECT_TRUE(script_.Done());
    ASSERT_GT(writtenBy, 0);
    EXPECT_EQ(script_.Frames() - writtenBy, 64);
    EXPECT_EQ(SlotScore(1), 5000);
}

TEST_F(SaveLoadScreens, UpFromTheAutosaveWrapsToSlotSixty)
{
    PutSlot(60, SampleSlot(6060));
    PutSlot(0, SampleSlot(1));
    script_.Tap(UP).Tap(OK);
    script_.Install(clock_);
    bool cancelled = true;
    EXPECT_TRUE(RunLoadScreen(&cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(gScore, 6060);
    EXPECT_EQ(gSaveSlotLoadedInRun, 1);
    gSaveSlotLoadedInRun = 0;
}

// Both lists move their cursor by the bound movement keys as by the arrows: with down
// bound to K, K moves the save list from slot 1 to 2 and the load list from the autosave
// to slot 1; the default S moves nothing then.
TEST_F(SaveLoadScreens, TheListsFollowTheBoundMovementKeys)
{
    PutSlot(0, SampleSlot(1));
    for (const bool save : {false, true}) {
        for (const SDL_Scancode key : {SDL_SCANCODE_S, SDL_SCANCODE_K}) {
            SCOPED_TRACE(std::string(save ? "save" : "load") + (key == SDL_SCANCODE_K ? " list, K" : " list, S"));
            gKeyDown = 37;   // K
            for (uint16_t& c : gSeCooldown) c = 0;
            SetRun();
            if (save) {
                for (int slot : {1, 2}) std::filesystem::remove(Path(SlotName(slot)));
            } else {
                PutSlot(1, SampleSlot(1111));
            }
            MenuScript script;
            script.Tap(key).Tap(OK);   // an empty save slot is written at once
            script.Install(clock_, 300);
            bool cancelled = true;
            ASSERT_TRUE(save ? RunSaveScreen() : RunLoadScreen(&cancelled));
            const bool moved = key == SDL_SCANCODE_K;
            if (save) {
                EXPECT_EQ(SlotScore(1), moved ? -1 : 5000);
                EXPECT_EQ(SlotScore(2), moved ? 5000 : -1);
            } else {
                EXPECT_FALSE(cancelled);
                EXPECT_EQ(gScore, moved ? 1111 : 1);
            }
        }
    }
    gSaveSlotLoadedInRun = 0;
}

// A slot that would not load is listed as empty, and confirming it does nothing.
TEST_F(SaveLoadScreens, DamagedSlotsAreShownEmptyAndNeverLoaded)
{
    Put(SlotName(1), "2024 3 9 21 5 1 4\r\n");          // short
    SaveSlotFile foreign = SampleSlot(555);
    foreign.difficulty = 9;
    PutSlot(2, foreign);
    PutSlot(3, SampleSlot(333));
    ScanSaveSlots(false);
    for (int row : {1, 2}) {
        EXPECT_EQ(gSlotUsed[row], 0) << row;
        EXPECT_EQ(gSlotScore[row], -1) << row;
        EXPECT_STREQ(gSlotDateText[row], "") << row;
        EXPECT_STREQ(gSlotStageText[row], "") << row;
    }
    EXPECT_EQ(gSlotUsed[3], 1);
    EXPECT_STREQ(gSlotDateText[3], "2024/03/09 21:05");
    EXPECT_STREQ(gSlotStageText[3], "  HARD 4");
    EXPECT_EQ(gSlotLives[3], 3);

    gScore = 42;
    script_.Tap(DOWN).Tap(OK).Tap(DOWN).Tap(OK).Tap(WARP);
    script_.Install(clock_);
    bool cancelled = false;
    EXPECT_TRUE(RunLoadScreen(&cancelled));
    EXPECT_TRUE(script_.Done());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(gScore, 42);
    EXPECT_EQ(CountOf(SE_OK), 0);
    EXPECT_EQ(CountOf(SE_CANCEL), 1);
}

// A slot listed when the screen opened but damaged before it is chosen does not load: the
// screen ends cancelled, with the cancel sound, and the run keeps its values.
TEST_F(SaveLoadScreens, ASlotDamagedWhileListedEndsTheLoadScreenCancelled)
{
    PutSlot(1, SampleSlot(333));
    gScore = 42;
    script_.Tap(DOWN)
        .Do([this] { Put(SlotName(1), "2024 3 9 21 5 1 4\r\n"); })
        .Tap(OK);
    script_.Install(clock_, 200);   // a screen the confirm did not end runs out here
    bool cancelled = false;
    EXPECT_TRUE(RunLoadScreen(&cancelled));
    EXPECT_TRUE(script_.Done());
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(gScore, 42);
    EXPECT_EQ(gSaveSlotLoadedInRun, 0);
    EXPECT_EQ(CountOf(SE_CANCEL), 1);
    EXPECT_EQ(CountOf(SE_OK), 0);
}

TEST_F(SaveLoadScreens, ResetOrEscapeCancelsAnEmptyLoadList)
{
    for (SDL_Scancode key : {SDL_SCANCODE_R, ESCAPE}) {
        MenuScript script;
        script.Tap(OK).Tap(key);
        script.Install(clock_);
        bool cancelled = false;
        EXPECT_TRUE(RunLoadScreen(&cancelled));
        EXPECT_TRUE(script.Done());
        EXPECT_TRUE(cancelled);
    }
}

TEST_F(SaveLoadScreens, ClosingTheWindowEndsTheScreensWithFalse)
{
    script_.Close();
    script_.Install(clock_);
    bool cancelled = false;
    gStage = 3;
    EXPECT_FALSE(RunLoadScreen(&cancelled));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(gStage, 0);
    EXPECT_EQ(gStageEnd, 1);
    gStage = 3;
    EXPECT_FALSE(RunSaveScreen()) << "the close is sticky";
    EXPECT_EQ(gStage, 0);
}

struct RoundTripCase {
    const char* name;
    int row;   // 0 the autosave (live values), 1 slot 1 (the stage's start)
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class SaveLoadRoundTrip : public SaveLoadScreens, public testing::WithParamInterface<RoundTripCase> {};

// Saved through the screen (the autosave as the stage loop writes it), the run's values
// scrambled, then loaded through the screen: every field comes back.
TEST_P(SaveLoadRoundTrip, ALoadRestoresExactlyWhatWasSaved)
{
    const bool live = GetParam().row == 0;
    SetLiveAndStageStartState();

    SaveSlotFile expected{};
    expected.difficulty = gDifficulty;
    expected.stage = gStage;
    expected.score = live ? gScore : gStageStartScore;
    expected.extendProgress = live ? gExtendProgress : gStageStartExtend;
    expected.shipSaved = live ? gShipSaved : gShipSavedAtStageStart;
    expected.lives = live ? gLives : gStageStartLives;
    expected.shieldPoints = live ? gShieldPoints : gStageStartShield;
    expected.upgradePointsGained = live ? gUpgradePointsGained : gStageStartPointsGained;
    expected.upgradePoints = live ? gUpgradePoints : gStageStartUpgradePoints;
    for (int i = 0; i < SKILL_COUNT; ++i) expected.skillLevels[i] = live ? gSkillLevels[i] : gStageStartSkillLevels[i];
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) expected.stageRanks[i] = gStageRanks[i];

    if (live) {
        ASSERT_TRUE(WriteSaveSlot(0));
    } else {
        MenuScript save;
        save.Tap(OK);
        save.Install(clock_);
        ASSERT_TRUE(RunSaveScreen());
    }

    gDifficulty = 0;
    gStage = 1;
    gScore = gExtendProgress = 0;
    gShipSaved = 0;
    gLives = gShieldPoints = gUpgradePointsGained = gUpgradePoints = 0;
    for (uint16_t& l : gSkillLevels) l = 0;
    for (uint16_t& r : gStageRanks) r = 0;

    MenuScript load;
    if (!live) load.Tap(DOWN);
    load.Tap(OK);
    load.Install(clock_);
    bool cancelled = true;
    ASSERT_TRUE(RunLoadScreen(&cancelled));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(gDifficulty, expected.difficulty);
    EXPECT_EQ(gStage, expected.stage);
    EXPECT_EQ(gScore, expected.score);
    EXPECT_EQ(gExtendProgress, expected.extendProgress);
    EXPECT_EQ(gShipSaved, expected.shipSaved);
    EXPECT_EQ(gLives, expected.lives);
    EXPECT_EQ(gShieldPoints, expected.shieldPoints);
    EXPECT_EQ(gUpgradePointsGained, expected.upgradePointsGained);
    EXPECT_EQ(gUpgradePoints, expected.upgradePoints);
    for (int i = 0; i < SKILL_COUNT; ++i) EXPECT_EQ(gSkillLevels[i], expected.skillLevels[i]) << "skill " << i;
    for (int i = 0; i < STAGE_RANK_COUNT; ++i) EXPECT_EQ(gStageRanks[i], expected.stageRanks[i]) << "rank " << i;
    gSaveSlotLoadedInRun = 0;
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveLoadRoundTrip,
                         testing::Values(RoundTripCase{"AutosaveRow", 0}, RoundTripCase{"SlotOne", 1}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace
