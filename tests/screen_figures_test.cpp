// The figures each full screen draws, read back value by value from the frames the screen
// itself drew: the GAME OVER and GAME END screen's scores and medal rows and its items,
// the save and load lists' slot numbers, dates, stages, lives and scores, the replay
// list's numbers and names, the skill screen's points, names and level bars, and the
// title menu's high scores and medals, practice stage, key names, pad buttons, volumes
// and display settings. The screens run through their own frame loops, headless and
// scripted; a script step takes the picture of the frame just drawn before the frame end
// clears it. Fonts and medals are fixture sheets whose every cell reads back as what it
// is (tests/glyph_picture.h); values are picked so that a figure taken from a neighbouring
// variable, table entry or slot, or one place off, reads back differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "shell/frame_end.h"
#include "shell/game_over_screen.h"
#include "shell/option_files.h"
#include "shell/replay_files.h"
#include "shell/replay_screen.h"
#include "shell/save_load_screens.h"
#include "shell/save_slot_file.h"
#include "shell/save_slot_list.h"
#include "shell/skill_screen.h"
#include "shell/title_menu.h"
#include "shell/title_menu_screens.h"
#include "tests/glyph_picture.h"
#include "tests/image_fixture.h"
#include "tests/menu_fixture.h"

namespace screen_figures {

constexpr SDL_Scancode kUp = SDL_SCANCODE_UP;
constexpr SDL_Scancode kDown = SDL_SCANCODE_DOWN;
constexpr SDL_Scancode kRight = SDL_SCANCODE_RIGHT;
constexpr SDL_Scancode kOk = SDL_SCANCODE_RETURN;
constexpr SDL_Scancode kEscape = SDL_SCANCODE_ESCAPE;
constexpr SDL_Scancode kShot = SDL_SCANCODE_Z;

const Rgba kSelectBlue{0, 0, 250, 255};

void ExpectRgb(const Rgba& got, int r, int g, int b, const std::string& what)
{
    EXPECT_NEAR(got[0], r, 3) << what << " red";
    EXPECT_NEAR(got[1], g, 3) << what << " green";
    EXPECT_NEAR(got[2], b, 3) << what << " blue";
}

class ScreenFigures : public MenuFixture {
protected:
    ScreenFigures()
    {
        const std::filesystem::path dir = folder_.path() / "fixture-images";
        std::filesystem::create_directories(dir);
        LoadGlyphFontsFrom(dir);
        LoadMedalsFrom(dir);
        gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
        SelectDrawTarget(gGameScreen);
        ClearTarget();
        gFrameMillis = 17;
    }

    // A NORMAL run, not a retry, coming to the skill screen with these levels and points
    // (those left and those the stage gave); its log holds only the difficulty.
    static void SkillScreenRun(const std::array<uint16_t, SKILL_COUNT>& levels, uint16_t points, uint16_t gained)
    {
        gPlayMode = PLAYMODE_NORMAL;
        gRetry = 0;
        std::copy(levels.begin(), levels.end(), gSkillLevels);
        gUpgradePoints = points;
        gUpgradePointsGained = gained;
        gReplayLog = {DIFF_NORMAL};
        gReplayPos = 1;
    }

    // A step of the script that keeps the picture of the frame just drawn.
    static std::function<void()> TakeInto(Picture& into)
    {
        return [&into] { into = Picture(gGameScreen); };
    }

    // Runs a screen's loop with the script; the keys it may have left down are let go.
    template <class Screen>
    auto RunScripted(MenuScript script, Screen screen)
    {
        script_ = std::move(script);
        clock_ = ScriptedClock(1000);
        script_.Install(clock_, 4000);
        auto result = screen();
        EXPECT_TRUE(script_.Done()) << "the screen ended before its script";
        for (SDL_Scancode key : {kUp, kDown, kRight, SDL_SCANCODE_LEFT, kOk, kEscape, kShot, SDL_SCANCODE_X})
            SendKey(key, false);
        PumpMessages();
        return result;
    }
};

// ---------------------------------------------------------------------------------------
// GAME OVER and GAME END

struct EndScreenCase {
    const char* name;
    uint16_t playMode;
    bool isGameEnd;
    int32_t score, record;                  // the run's score, HARD's stored high score
    int32_t best;                           // HARD's stored best ranks
    uint16_t ranks[STAGE_RANK_COUNT];       // the run's stage ranks, stage 1 first
    const char* recordShown;                // HI-SCORE after the records were stored
    const char* runMedals;                  // medal places left to right (stage 1 first)
    const char* bestMedals;
    int selected;                           // the item highlighted: 0 SAVE REPLAY, 1, 2
    int downs = 0;                          // Down taps before the menu's picture
};

// Scores and medals are drawn from the first frame on; the items from the sixteenth.
// The run is on HARD; the other difficulties hold records of their own, which must not
// show.
TEST_F(ScreenFigures, TheEndScreenShowsTheRunsScoreAndRanksBesideTheRecords)
{
    const EndScreenCase cases[] = {
        {"normal GAME OVER below the record", PLAYMODE_NORMAL, false, 1234567, 7654321, 1020304,
         {3, 2, 0, 0, 0, 0, 0}, "7654321", "3200000", "4230201", 0},
        {"normal GAME END above the record", PLAYMODE_NORMAL, true, 9876543, 1234567, 0,
         {6, 5, 4, 3, 2, 1, 6}, "9876543", "6543216", "6543216", 0},
        {"resumed GAME OVER above the record", PLAYMODE_RESUMED, false, 2500000, 1000000, 3333333,
         {5, 4, 0, 0, 0, 0, 0}, "1000000", "5400000", "3333333", 1},
        {"replay GAME OVER", PLAYMODE_REPLAY, false, 4321, 99999999, 6000000,
         {1, 0, 0, 0, 0, 0, 0}, "99999999", "1000000", "0000006", 2},
        {"replay GAME END", PLAYMODE_REPLAY, true, 0, 5, 1,
         {2, 2, 2, 2, 2, 2, 2}, "5", "2222222", "1000000", 1},
        // SAVE REPLAY can still be saved here but is no longer selected: only CONTINUE glows.
        {"normal GAME OVER with CONTINUE selected", PLAYMODE_NORMAL, false, 50, 60, 0,
         {1, 0, 0, 0, 0, 0, 0}, "60", "1000000", "1000000", 1, 1},
    };
    for (const EndScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        gPlayMode = c.playMode;
        gDifficulty = DIFF_HARD;
        gStage = 3;
        gScore = c.score;
        gContinues = 0;
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            gHiScores[d] = 11111 * (d + 1);
            gBestRanks[d] = 1111111 * (d + 1) % 7777777;
        }
        gHiScores[DIFF_HARD] = c.record;
        gBestRanks[DIFF_HARD] = c.best;
        for (int k = 0; k < STAGE_RANK_COUNT; ++k) gStageRanks[k] = c.ranks[k];
        Picture early, menu;
        MenuScript script;
        script.Wait(4).Do(TakeInto(early)).Taps(kDown, c.downs).Wait(20).Do(TakeInto(menu)).Tap(kEscape);
        EXPECT_TRUE(RunScripted(script, [&] { return RunGameOverScreen(c.isGameEnd); }));
        ASSERT_TRUE(early.Taken() && menu.Taken());

        for (const Picture* shot : {&early, &menu}) {
            const bool menuShown = shot == &menu;
            SCOPED_TRACE(menuShown ? "with the menu" : "before the menu");
            EXPECT_EQ(shot->BigText(45, 136, 10), Shown(c.isGameEnd ? "GAME END" : "GAME OVER", 10));
            EXPECT_EQ(shot->BigFont(45, 136, 10), 1);
            EXPECT_EQ(shot->SmallNumber(5, 5, 14), Under(ShownNumber(std::to_string(c.score), 14), "SCORE+"));
            EXPECT_EQ(shot->SmallNumber(240, 5, 17), Under(ShownNumber(c.recordShown, 17), "HI-SCORE+"));
            EXPECT_EQ(shot->Medals(45, 20), c.runMedals);
            EXPECT_EQ(shot->Medals(280, 20), c.bestMedals);
            const char* const items[3] = {"SAVE REPLAY", c.isGameEnd ? "EXIT" : "CONTINUE", c.isGameEnd ? "" : "QUIT"};
            for (int i = 0; i < 3; ++i) {
                const std::string text = menuShown ? items[i] : "";
                EXPECT_EQ(shot->BigText(45, 190 + 36 * i, 12), Shown(text, 12)) << "item " << i;
                if (!text.empty()) {
                    EXPECT_EQ(shot->BigFont(45, 190 + 36 * i, 12), i == c.selected ? 1 : 0) << text;
                }
            }
        }
    }
}

// Once the replay is saved its row stays in the menu, drawn unlit even under the cursor:
// the save moves the cursor to CONTINUE, UP brings it back onto the spent row, and a
// confirm there leaves the menu as it was.
TEST_F(ScreenFigures, TheSpentSaveReplayRowIsNeverLitAndStaysInReach)
{
    gPlayMode = PLAYMODE_NORMAL;
    gDifficulty = DIFF_HARD;
    gStage = 3;
    gScore = 4321;
    gReplayLog = {DIFF_HARD, 1, 1, 1, 0, 0, 0, 0, 16};
    gReplayPos = static_cast<int32_t>(gReplayLog.size());
    Picture saved, spent, confirmed;
    MenuScript script;
    script.Wait(20).Tap(kOk).Do(TakeInto(saved), 1).Tap(kUp).Do(TakeInto(spent)).Tap(kOk).Do(TakeInto(confirmed), 1)
        .Tap(kEscape);
    EXPECT_TRUE(RunScripted(script, [] { return RunGameOverScreen(false); }));
    ASSERT_TRUE(saved.Taken() && spent.Taken() && confirmed.Taken());
    EXPECT_TRUE(std::filesystem::exists(ReplayFileName()));
    const struct {
        const Picture* shot;
        const char* when;
        int lit;   // the item drawn highlighted, -1 for none
    } shots[] = {{&saved, "just saved", 1}, {&spent, "up onto the spent row", -1}, {&confirmed, "confirmed there", -1}};
    const char* const items[3] = {"SAVE REPLAY", "CONTINUE", "QUIT"};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.when);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s.shot->BigText(45, 190 + 36 * i, 12), Shown(items[i], 12));
            EXPECT_EQ(s.shot->BigFont(45, 190 + 36 * i, 12), i == s.lit ? 1 : 0) << items[i];
        }
    }
}

// ---------------------------------------------------------------------------------------
// SAVE and LOAD lists

struct SlotSample {
    int slot;
    int32_t year, month, day, hour, minute;
    int32_t difficulty, stage, score, lives;
    const char* date;     // as the list shows them
    const char* stageText;
};

const SlotSample kSlots[] = {
    {0, 2015, 2, 3, 9, 5, DIFF_EASY, 2, 1234567, 3, "2015/02/03 09:05", "  EASY 2"},
    {1, 2024, 12, 31, 23, 59, DIFF_NORMAL, 3, 98765, 5, "2024/12/31 23:59", "NORMAL 3"},
    {2, 1999, 1, 1, 0, 0, DIFF_HARD, 7, 0, 1, "1999/01/01 00:00", "  HARD 7"},
    {5, 2030, 10, 20, 10, 20, DIFF_INSANE, 4, 99999999, 9, "2030/10/20 10:20", "INSANE 4"},
    {7, 2021, 7, 4, 18, 45, DIFF_ULTRA, 6, 7, 12, "2021/07/04 18:45", " ULTRA 6"},
    {60, 2001, 9, 8, 7, 6, DIFF_NORMAL, 5, 60606, 6, "2001/09/08 07:06", "NORMAL 5"},
};

const SlotSample* SampleOf(int slot)
{
    for (const SlotSample& s : kSlots)
        if (s.slot == slot) return &s;
    return nullptr;
}

class SlotListFigures : public ScreenFigures {
protected:
    SlotListFigures()
    {
        for (const SlotSample& sample : kSlots) {
            SaveSlotFile s{};
            s.year = sample.year;
            s.month = sample.month;
            s.day = sample.day;
            s.hour = sample.hour;
            s.minute = sample.minute;
            s.difficulty = sample.difficulty;
            s.stage = sample.stage;
            s.score = sample.score;
            s.extendProgress = 444;      // fields beside the lives, never shown
            s.shipSaved = 1;
            s.lives = sample.lives;
            s.shieldPoints = 2222;
            s.upgradePointsGained = 33;
            for (int32_t& level : s.skillLevels) level = 1;
            char name[32];
            std::snprintf(name, sizeof name, "Option/sav/save%02d.dat", sample.slot);
            Put(name, FormatSaveSlot(s));
        }
        const std::string select = (folder_.path() / "fixture-images" / "save_select.png").string();
        WriteSolidPng(select, 620, 30, kSelectBlue);
        gSaveSelectImage = LoadImageFile(select.c_str());
    }

    // The eight rows of a list whose first row is `top`, each as the slot it must show.
    void ExpectRows(const Picture& shot, bool forSave, int top, int cursor)
    {
        EXPECT_EQ(shot.BigText(351, 20, 5), Shown(forSave ? "SAVE" : "LOAD", 5));
        EXPECT_EQ(shot.SmallText(84, 86, 4), "FILE");
        EXPECT_EQ(shot.SmallText(146, 86, 4), "DATE");
        EXPECT_EQ(shot.SmallText(347, 86, 5), "STAGE");
        EXPECT_EQ(shot.SmallText(471, 86, 4), "LIFE");
        EXPECT_EQ(shot.SmallText(585, 86, 5), "SCORE");
        for (int i = 0; i < 8; ++i) {
            const int row = top + i;
            const int slot = forSave ? row + 1 : row;
            const int y = 112 + 38 * i;
            SCOPED_TRACE("row " + std::to_string(row) + ", slot " + std::to_string(slot));
            if (!forSave && row == 0) {
                EXPECT_EQ(shot.SmallText(84, y - 7, 4), "AUTO");
                EXPECT_EQ(shot.SmallText(84, y + 7, 4), "SAVE");
            } else {
                EXPECT_EQ(shot.SmallNumber(87, y, 2), ShownNumber(std::to_string(slot), 2));
            }
            const SlotSample* s = SampleOf(slot);
            EXPECT_EQ(shot.SmallText(146, y, 17), Shown(s ? s->date : "", 17));
            EXPECT_EQ(shot.SmallText(347, y, 9), Shown(s ? s->stageText : "", 9));
            if (s != nullptr) {
                EXPECT_EQ(shot.SmallNumber(481, y, 2), ShownNumber(std::to_string(s->lives), 2));
            }
            EXPECT_EQ(shot.SmallNumber(585, y, 8), s ? ShownNumber(std::to_string(s->score), 8) : std::string(9, kNoGlyph));
            EXPECT_EQ(shot.At(80, y + 2)[2] > 100, row == cursor) << "the highlight";
            if (row == cursor) {
                // The selection picture at three quarters' strength, its corner 8 above
                // the row's line and 78 from the left.
                ExpectRgb(shot.At(78, y - 8), 0, 0, 250 * 192 / 255, "the highlight's top-left corner");
                EXPECT_LT(shot.At(77, y - 8)[2], 100) << "left of the highlight";
                EXPECT_LT(shot.At(78, y - 9)[2], 100) << "above the highlight";
            }
        }
        EXPECT_EQ(shot.SmallNumber(87, 112 + 38 * 8, 2), std::string(3, kNoGlyph)) << "no ninth row";
    }
};

// The load list: row r is slot r, row 0 the autosave; UP from row 0 wraps to slot 60 and
// scrolls so that slots 53 to 60 are shown.
TEST_F(SlotListFigures, TheLoadListShowsEachSlotInItsRow)
{
    Picture first, wrapped;
    MenuScript script;
    script.Wait(3).Do(TakeInto(first)).Tap(kUp).Wait(2).Do(TakeInto(wrapped)).Tap(kEscape);
    bool cancelled = false;
    EXPECT_TRUE(RunScripted(script, [&] { return RunLoadScreen(&cancelled); }));
    EXPECT_TRUE(cancelled);
    ASSERT_TRUE(first.Taken() && wrapped.Taken());
    {
        SCOPED_TRACE("opened");
        ExpectRows(first, false, 0, 0);
    }
    {
        SCOPED_TRACE("wrapped to slot 60");
        ExpectRows(wrapped, false, 53, 60);
    }
}

// The save list: row r is slot r + 1, from slot 1 to slot 60; slot 0 is never listed.
TEST_F(SlotListFigures, TheSaveListShowsSlotOneInItsFirstRow)
{
    Picture first, second, wrapped;
    MenuScript script;
    script.Wait(3).Do(TakeInto(first)).Tap(kDown).Wait(2).Do(TakeInto(second)).Tap(kUp).Tap(kUp).Wait(2)
        .Do(TakeInto(wrapped)).Tap(kEscape);
    EXPECT_TRUE(RunScripted(script, [&] { return RunSaveScreen(); }));
    ASSERT_TRUE(first.Taken() && second.Taken() && wrapped.Taken());
    {
        SCOPED_TRACE("opened");
        ExpectRows(first, true, 0, 0);
    }
    {
        SCOPED_TRACE("cursor on slot 2");
        ExpectRows(second, true, 0, 1);
    }
    {
        SCOPED_TRACE("wrapped to slot 60");
        ExpectRows(wrapped, true, 52, 59);
    }
}

// The up and down arrows of the lists: the second of the two cells of "data/selectU.png"
// and "data/selectD.png", each checked by its corners.
const Rgba kArrowUp{40, 220, 150, 255}, kArrowDown{220, 40, 150, 255}, kArrowFirstCell{250, 250, 250, 255};

void WriteListArrows()
{
    WritePng("data/selectU.png", 64, 32, [](int x, int) { return x < 32 ? kArrowFirstCell : kArrowUp; });
    WritePng("data/selectD.png", 64, 32, [](int x, int) { return x < 32 ? kArrowFirstCell : kArrowDown; });
}

void ExpectListArrows(const Picture& shot, int x, int upY, int downY)
{
    for (const auto& [y, c] : {std::pair{upY, kArrowUp}, std::pair{downY, kArrowDown}}) {
        SCOPED_TRACE("arrow at " + std::to_string(x) + ", " + std::to_string(y));
        // The down arrow of the lists runs past the picture's foot.
        const int bottom = std::min(31, 431 - y);
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{31, bottom}})
            ExpectRgb(shot.At(x + dx, y + dy), c[0], c[1], c[2], "corner");
        EXPECT_NE(shot.At(x + 32, y + 1), c) << "the arrow is 32 wide";
        EXPECT_NE(shot.At(x - 1, y), c) << "left of the arrow";
        EXPECT_NE(shot.At(x, y - 1), c) << "above the arrow";
    }
}

// The overwrite question over the list: its dialog, "Overwrite", the two answers with the
// selected one highlighted and the cursor sign beside it, and the arrows moved to its
// sides; the list beneath it shows no highlight.
TEST_F(SlotListFigures, TheOverwriteQuestionStandsOverTheList)
{
    WriteListArrows();
    const Rgba dialog{90, 90, 200, 255};
    WriteSolidPng("data/dialog_sav.png", 30, 12, dialog);
    const Rgba backdrop{20, 90, 60, 255};
    ASSERT_TRUE(WriteSolidPng("data/demo/demoback1.png", 768, 432, backdrop));
    Picture list, yes, no;
    MenuScript script;
    script.Wait(3).Do(TakeInto(list)).Tap(kOk).Wait(3).Do(TakeInto(yes)).Tap(kDown).Wait(1).Do(TakeInto(no))
        .Tap(kEscape).Tap(kEscape);
    EXPECT_TRUE(RunScripted(script, [] { return RunSaveScreen(); }));
    ASSERT_TRUE(list.Taken() && yes.Taken() && no.Taken());
    ExpectListArrows(list, 368, 54, 407);
    // The list and the question both stand on the screens' backdrop.
    for (const Picture* shot : {&list, &yes})
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{760, 10}, std::pair{767, 431}})
            ExpectRgb(shot->At(x, y), backdrop[0], backdrop[1], backdrop[2], "the backdrop");
    for (const auto& [shot, cursor] : {std::pair{&yes, 0}, std::pair{&no, 1}}) {
        SCOPED_TRACE(cursor == 0 ? "YES" : "NO");
        ExpectRgb(shot->At(224, 168), dialog[0], dialog[1], dialog[2], "the dialog's top-left corner");
        ExpectRgb(shot->At(253, 179), dialog[0], dialog[1], dialog[2], "the dialog's bottom-right corner");
        EXPECT_NE(shot->At(223, 168), dialog);
        EXPECT_EQ(shot->BigText(274, 187, 10), Shown("Overwrite", 10));
        EXPECT_EQ(shot->BigFont(274, 187, 9), 1);
        EXPECT_EQ(shot->BigText(304, 223, 4), Shown("YES", 4));
        EXPECT_EQ(shot->BigFont(304, 223, 3), cursor == 0 ? 1 : 0);
        EXPECT_EQ(shot->BigText(304, 247, 4), Shown("NO", 4));
        EXPECT_EQ(shot->BigFont(304, 247, 2), cursor == 1 ? 1 : 0);
        EXPECT_EQ(shot->BigText(284, 223, 1), cursor == 0 ? ">" : std::string(1, kNoGlyph));
        EXPECT_EQ(shot->BigText(284, 247, 1), cursor == 1 ? ">" : std::string(1, kNoGlyph));
        ExpectListArrows(*shot, 432, 22, 375);
        for (int i = 0; i < 8; ++i) EXPECT_LE(shot->At(80, 112 + 38 * i + 2)[2], 100) << "no row highlighted, row " << i;
    }
}

// ---------------------------------------------------------------------------------------
// REPLAY list

// Twenty files: the list shows fifteen from the first row shown, each with its number
// (its place in name order, from 1) and its name; ">" marks the cursor's row.
TEST_F(ScreenFigures, TheReplayListNumbersAndNamesItsRows)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 20; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "%s-%09dpts.rpy", i % 2 ? "HARD" : "easy", 1000 * i + i);
        names.push_back(name);
        Put(std::string("replay/") + name, ReplayFileBytes(DIFF_HARD, "\x10"));
    }
    std::sort(names.begin(), names.end());
    WriteListArrows();
    Picture first, wrapped;
    MenuScript script;
    script.Wait(3).Do(TakeInto(first)).Tap(kUp).Wait(2).Do(TakeInto(wrapped)).Tap(kEscape);
    bool cancelled = false;
    EXPECT_TRUE(RunScripted(script, [&] { return RunReplayScreen(&cancelled); }));
    EXPECT_TRUE(cancelled);
    ASSERT_TRUE(first.Taken() && wrapped.Taken());
    const struct {
        const Picture* shot;
        int top, cursor;
    } views[] = {{&first, 0, 0}, {&wrapped, 5, 19}};
    for (const auto& v : views) {
        SCOPED_TRACE("first row " + std::to_string(v.top));
        EXPECT_EQ(v.shot->SmallText(335, 20, 7), Shown("REPLAY", 7));
        EXPECT_EQ(v.shot->SmallText(90, 26, 7), std::string(7, kNoGlyph)) << "no NOTHING";
        for (int i = 0; i < 15; ++i) {
            const int row = v.top + i;
            const int y = 96 + 21 * i;
            EXPECT_EQ(v.shot->SmallText(76, y, 1), row == v.cursor ? ">" : std::string(1, kNoGlyph)) << "row " << row;
            EXPECT_EQ(v.shot->SmallNumber(90, y, 4), ShownNumber(std::to_string(row + 1), 4)) << "row " << row;
            EXPECT_EQ(v.shot->SmallText(185, y, 23), Shown(names[static_cast<size_t>(row)], 23)) << "row " << row;
        }
        EXPECT_EQ(v.shot->SmallNumber(90, 96 + 21 * 15, 4), std::string(5, kNoGlyph)) << "no sixteenth row";
        ExpectListArrows(*v.shot, 368, 54, 407);
    }
}

// A list shorter than the fifteen rows leaves the rows past its end empty, even when an
// earlier visit listed more files and their names are still held.
TEST_F(ScreenFigures, RowsPastAShortReplayListStayEmpty)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 6; ++i) {
        names.push_back("NORMAL-00000" + std::to_string(i) + "pts.rpy");
        Put("replay/" + names.back(), ReplayFileBytes(DIFF_NORMAL, "\x10"));
    }
    ASSERT_EQ(BuildReplayNameList(), 6);
    for (int i = 2; i < 6; ++i) std::filesystem::remove(Path("replay/" + names[static_cast<size_t>(i)]));
    WriteListArrows();
    Picture shot;
    MenuScript script;
    script.Wait(3).Do(TakeInto(shot)).Tap(kEscape);
    bool cancelled = false;
    EXPECT_TRUE(RunScripted(script, [&] { return RunReplayScreen(&cancelled); }));
    ASSERT_TRUE(shot.Taken());
    for (int row = 0; row < 15; ++row) {
        const int y = 96 + 21 * row;
        const bool listed = row < 2;
        EXPECT_EQ(shot.SmallNumber(90, y, 4), listed ? ShownNumber(std::to_string(row + 1), 4) : std::string(5, kNoGlyph))
            << "row " << row;
        EXPECT_EQ(shot.SmallText(185, y, 23), listed ? Shown(names[static_cast<size_t>(row)], 23) : std::string(23, kNoGlyph))
            << "row " << row;
    }
}

TEST_F(ScreenFigures, AnEmptyReplayListSaysNothing)
{
    ASSERT_TRUE(WriteSolidPng("data/demo/demoback1.png", 768, 432, Rgba{20, 90, 60, 255}));
    Picture shot;
    MenuScript script;
    script.Wait(3).Do(TakeInto(shot)).Tap(kEscape);
    bool cancelled = false;
    EXPECT_TRUE(RunScripted(script, [&] { return RunReplayScreen(&cancelled); }));
    ASSERT_TRUE(shot.Taken());
    EXPECT_EQ(shot.SmallText(335, 20, 7), Shown("REPLAY", 7));
    EXPECT_EQ(shot.SmallText(90, 26, 8), Shown("NOTHING", 8));
    EXPECT_EQ(shot.SmallText(76, 96, 1), std::string(1, kNoGlyph)) << "no cursor sign without rows";
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{700, 300}, std::pair{767, 431}})
        ExpectRgb(shot.At(x, y), 20, 90, 60, "the backdrop at " + std::to_string(x) + ", " + std::to_string(y));
}

// ---------------------------------------------------------------------------------------
// Skill screen

// The level bar of a skill row, box k = 1..9 from the left: '#' filled, 'o' an outline,
// '_' no box.
std::string LevelBar(const Picture& shot, int skill)
{
    std::string bar;
    for (int k = 1; k <= 9; ++k) {
        const int x = 384 + 32 * k, y = 78 + 32 * skill;
        const bool edge = shot.At(x, y + 5)[0] > 200;
        const bool filled = shot.At(x + 14, y + 5)[0] > 200;
        bar += filled ? '#' : edge ? 'o' : kNoGlyph;
    }
    return bar;
}

const char* const kSkillNames[SKILL_COUNT] = {"SHOT POWER", "Warp Recovery", "Slash Power", "Shockwave",
                                              "Decoy Stay", "Shield Recovery", "Omega Crash"};

// Levels that differ skill by skill; WARP below 3 keeps Shockwave closed, SHIELD at 1
// opens Omega Crash. The points shown are those left plus those the stage gave.
TEST_F(ScreenFigures, TheSkillScreenShowsPointsNamesAndEachSkillsLevels)
{
    SkillScreenRun({5, 2, 3, 0, 7, 1, 4}, 9, 3);
    const uint8_t unlocked[SKILL_COUNT] = {1, 1, 1, 0, 1, 1, 0};
    for (int i = 0; i < SKILL_COUNT; ++i) gSkillUnlocked[i] = unlocked[i];
    Picture opened, moved, bought;
    MenuScript script;
    script.Wait(3).Do(TakeInto(opened)).Tap(kDown).Wait(1).Do(TakeInto(moved)).Tap(kShot).Wait(1)
        .Do(TakeInto(bought)).Close();
    EXPECT_FALSE(RunScripted(script, [] { return RunSkillScreen(); }));
    ASSERT_TRUE(opened.Taken() && moved.Taken() && bought.Taken());

    const struct {
        const char* name;
        const Picture* shot;
        const char* points;
        int selected;
        const char* bars[SKILL_COUNT];   // nullptr: "DISABLED"
    } views[] = {
        {"opened", &opened, "UPGRADE POINT 12", 0,
         {"#####ooo_", "##ooo____", "###oo____", nullptr, "#######o_", "#oooo____", "####o____"}},
        {"on Warp Recovery", &moved, "UPGRADE POINT 12", 1,
         {"#####ooo_", "##ooo____", "###oo____", nullptr, "#######o_", "#oooo____", "####o____"}},
        {"Warp Recovery bought to 3: Shockwave opens", &bought, "UPGRADE POINT 11", 1,
         {"#####ooo_", "###oo____", "###oo____", "ooooo____", "#######o_", "#oooo____", "####o____"}},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(v.shot->BigText(96, 24, 17), Shown(v.points, 17));
        EXPECT_EQ(v.shot->BigFont(96, 24, 17), 1);
        for (int skill = 0; skill < SKILL_COUNT; ++skill) {
            SCOPED_TRACE(kSkillNames[skill]);
            const int y = 72 + 32 * skill;
            EXPECT_EQ(v.shot->BigText(96, y, 15), Shown(kSkillNames[skill], 15));
            EXPECT_EQ(v.shot->BigFont(96, y, 15), skill == v.selected ? 1 : 0);
            if (v.bars[skill] == nullptr) {
                EXPECT_EQ(v.shot->BigText(416, y, 9), Shown("DISABLED", 9));
                EXPECT_EQ(v.shot->BigFont(416, y, 9), skill == v.selected ? 1 : 0);
            } else {
                EXPECT_EQ(v.shot->BigText(416, y, 9), std::string(9, kNoGlyph));
                EXPECT_EQ(LevelBar(*v.shot, skill), v.bars[skill]);
            }
        }
    }
    // Before any purchase glows, the selected row's boxes are (255, 128, 128), the others
    // (255, 0, 0).
    for (const auto& [shot, selected] : {std::pair{&opened, 0}, std::pair{&moved, 1}}) {
        for (int skill : {0, 1, 2}) {
            const int c = skill == selected ? 128 : 0;
            ExpectRgb(shot->At(384 + 32 + 14, 78 + 32 * skill + 5), 255, c, c,
                      "skill " + std::to_string(skill) + ", row " + std::to_string(selected));
        }
    }
}

// A purchase makes the bought skill's whole bar glow: (128, 255, 255) added over each of
// its boxes, from the first, fading by 8 a frame; the other bars stay as they were.
TEST_F(ScreenFigures, ABoughtSkillsWholeBarGlows)
{
    SkillScreenRun({2, 2, 1, 0, 0, 0, 0}, 5, 0);
    Picture bought;
    MenuScript script;
    script.Tap(kDown).Tap(kShot).Wait(1).Do(TakeInto(bought)).Close();
    EXPECT_FALSE(RunScripted(script, [] { return RunSkillScreen(); }));
    ASSERT_TRUE(bought.Taken());
    ASSERT_EQ(gSkillLevels[1], 3);
    const int y = 78 + 32 * 1;
    for (int k = 1; k <= 3; ++k)
        ExpectRgb(bought.At(384 + 32 * k + 14, y + 5), 255, 255, 255, "filled box " + std::to_string(k));
    for (int k = 4; k <= 5; ++k) {
        ExpectRgb(bought.At(384 + 32 * k, y + 5), 255, 255, 255, "edge of empty box " + std::to_string(k));
        ExpectRgb(bought.At(384 + 32 * k + 14, y + 5), 0, 0, 0, "inside empty box " + std::to_string(k));
        // Each box is 28 by 10.
        ExpectRgb(bought.At(384 + 32 * k + 27, y + 5), 255, 255, 255, "right edge of box " + std::to_string(k));
        ExpectRgb(bought.At(384 + 32 * k + 28, y + 5), 0, 0, 0, "right of box " + std::to_string(k));
        ExpectRgb(bought.At(384 + 32 * k + 14, y + 9), 255, 255, 255, "bottom edge of box " + std::to_string(k));
        ExpectRgb(bought.At(384 + 32 * k + 14, y + 10), 0, 0, 0, "below box " + std::to_string(k));
    }
    ExpectRgb(bought.At(384 + 32 + 14, 78 + 5), 255, 0, 0, "SHOT POWER, not bought");
}

// Under the bars, the selected skill's help: its first three lines, and its fourth only
// while the skill is not offered. Skill i has its line k when bit k of i + 8 is set (so
// every skill has a fourth line, and the skill after the closed one has no first line to
// stand in for it); the lines are read back as which of the four text rows have anything
// drawn.
TEST_F(ScreenFigures, TheSelectedSkillsHelpShowsItsLinesAndTheFourthOnlyWhileClosed)
{
    // WARP below 3: Shockwave closed
    SkillScreenRun({1, 1, 1, 0, 0, 0, 0}, 0, 5);
    gLanguageJapanese = 0;
    std::string text;
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        if (skill > 0) text += "--\r\n";
        for (int k = 0; k < 4; ++k) text += (((skill + 8) >> k) & 1) ? "HELP HELP HELP HELP\r\n" : "\r\n";
    }
    Put("data/txt/skill_en.txt", text);
    Picture shot, warp, shock;
    MenuScript script;
    script.Wait(3).Do(TakeInto(shot)).Tap(kDown).Wait(1).Do(TakeInto(warp)).Tap(kDown).Tap(kDown).Wait(1)
        .Do(TakeInto(shock)).Close();
    EXPECT_FALSE(RunScripted(script, [] { return RunSkillScreen(); }));
    ASSERT_TRUE(shot.Taken() && warp.Taken() && shock.Taken());
    const struct {
        const char* name;
        const Picture* picture;
        int skill;
        bool offered;
    } views[] = {{"SHOT POWER", &shot, 0, true}, {"Warp Recovery", &warp, 1, true}, {"Shockwave", &shock, 3, false}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        for (int k = 0; k < 4; ++k) {
            int lit = 0;
            for (int y = 328 + 20 * k; y < 328 + 20 * k + 18; ++y)
                for (int x = 96; x < 300; ++x) lit += v.picture->At(x, y)[0] > 128 ? 1 : 0;
            const bool inFile = (((v.skill + 8) >> k) & 1) != 0;
            EXPECT_EQ(lit > 20, inFile && (k < 3 || !v.offered)) << "help line " << k;
        }
    }
    // The same words on Shockwave's lines 0, 1 and 3 stand where the kit's text routine
    // puts them at (96, 328 + 20k): their first lit rows read back.
    auto firstLitRow = [](const Picture& p, int from) {
        for (int y = from; y < from + 20; ++y)
            for (int x = 96; x < 300; ++x)
                if (p.At(x, y)[0] > 128) return y;
        return -1;
    };
    const int reference = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    SelectDrawTarget(reference);
    DrawTextAt(96, 328, "HELP HELP HELP HELP", PackColor(255, 255, 255));
    const int top = firstLitRow(Picture(reference), 328);
    ReleaseImage(reference);
    ASSERT_GE(top, 328);
    for (int k : {0, 1, 3}) EXPECT_EQ(firstLitRow(shock, 328 + 20 * k), top + 20 * k) << "help line " << k;
}

// A single figure of points is drawn in the second of two places.
TEST_F(ScreenFigures, TheSkillScreensPointsTakeTwoPlaces)
{
    SkillScreenRun({1, 1, 1, 0, 0, 0, 0}, 0, 3);
    Picture three, two;
    MenuScript script;
    script.Wait(3).Do(TakeInto(three)).Tap(kShot).Wait(1).Do(TakeInto(two)).Tap(kShot).Tap(kShot);
    EXPECT_TRUE(RunScripted(script, [] { return RunSkillScreen(); }));
    ASSERT_TRUE(three.Taken() && two.Taken());
    EXPECT_EQ(three.BigText(96, 24, 17), Shown("UPGRADE POINT  3", 17));
    EXPECT_EQ(two.BigText(96, 24, 17), Shown("UPGRADE POINT  2", 17));
    EXPECT_EQ(LevelBar(two, 0), "##oooooo_");
}

// ---------------------------------------------------------------------------------------
// Title menu

class TitleFigures : public ScreenFigures {
protected:
    // Runs the title from its main screen: the script drives it and takes its pictures,
    // and ends with Escape, which quits from any of the title's screens.
    void RunTitle(MenuScript& script)
    {
        script.Tap(kEscape);
        EXPECT_FALSE(RunScripted(script, [] { return RunTitleMenu(); }));
    }
    static std::function<bool()> On(int screen)
    {
        return [screen] { return TitleScreenShownForTesting() == screen; };
    }
};

// The difficulty screen: each difficulty's name, its high score (last digit position 10)
// and its best ranks as medals, on its own row; ULTRA shows as "??????" with nothing
// beside it until INSANE's stage 7 is cleared. The selected row's name and score are
// highlighted.
TEST_F(TitleFigures, TheDifficultyScreenShowsEachDifficultysRecords)
{
    const int32_t records[DIFFICULTY_COUNT] = {1234567, 98765432, 3050709, 40302010, 7654321};
    const struct {
        const char* name;
        int32_t insaneBest;
        bool ultraShown;
        const char* medals[DIFFICULTY_COUNT];
    } cases[] = {
        {"ULTRA hidden", 111111, false, {"0654321", "0123456", "3020100", "1111110", nullptr}},
        {"ULTRA open", 2111111, true, {"0654321", "0123456", "3020100", "1111112", "6543000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) gHiScores[d] = records[d];
        gBestRanks[DIFF_EASY] = 1234560;
        gBestRanks[DIFF_NORMAL] = 6543210;
        gBestRanks[DIFF_HARD] = 10203;
        gBestRanks[DIFF_INSANE] = c.insaneBest;
        gBestRanks[DIFF_ULTRA] = 3456;
        gDifficultyCursor = DIFF_HARD;
        Picture shot;
        MenuScript script;
        script.Tap(kOk).WaitUntil(On(TITLE_DIFFICULTY)).Wait(4).Do(TakeInto(shot));
        RunTitle(script);
        ASSERT_TRUE(shot.Taken());
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            SCOPED_TRACE(gDifficultyNames[d]);
            const int y = 240 + 28 * d;
            const bool hidden = d == DIFF_ULTRA && !c.ultraShown;
            EXPECT_EQ(shot.BigText(96, y, 7), Shown(hidden ? "??????" : gDifficultyNames[d], 7));
            EXPECT_EQ(shot.BigFont(96, y, 7), d == DIFF_HARD ? 1 : 0);
            EXPECT_EQ(shot.BigNumber(222, y, 10),
                      hidden ? std::string(11, kNoGlyph) : ShownNumber(std::to_string(records[d]), 10));
            if (!hidden) {
                EXPECT_EQ(shot.BigFont(222, y, 11), d == DIFF_HARD ? 1 : 0);
            }
            EXPECT_EQ(shot.Medals(402, y - 3), hidden ? std::string(7, kNoGlyph) : c.medals[d]);
        }
        EXPECT_EQ(shot.BigText(96, 380, 7), Shown("RETURN", 7));
        EXPECT_EQ(shot.SmallText(312, 218, 9), Shown("HI-SCORE", 9));
    }
}

// The main screen's and the CONFIG screen's rows, each at its place, the selected one
// highlighted; on the main screen each row stands over its bar, the selected row over the
// highlighted bar.
TEST_F(TitleFigures, TheMainAndConfigScreensShowTheirRows)
{
    const Rgba bar{30, 200, 120, 255}, barSelected{200, 30, 120, 255};
    WriteSolidPng("data/menu_bg.png", 40, 12, bar);
    WriteSolidPng("data/menu_bg_.png", 40, 12, barSelected);
    Picture main, config;
    MenuScript script;
    script.WaitUntil(On(TITLE_MAIN)).Tap(kDown).Wait(2).Do(TakeInto(main)).Taps(kDown, 2).Tap(kOk)
        .WaitUntil(On(TITLE_CONFIG)).Taps(kDown, 2).Wait(2).Do(TakeInto(config));
    RunTitle(script);
    ASSERT_TRUE(main.Taken() && config.Taken());
    const char* const mainRows[6] = {"NEW GAME", "LOAD", "REPLAY", "CONFIG", "PRACTICE", "QUIT"};
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(mainRows[row]);
        const int y = 240 + 28 * row;
        EXPECT_EQ(main.BigText(96, y, 9), Shown(mainRows[row], 9));
        EXPECT_EQ(main.BigFont(96, y, 9), row == 1 ? 1 : 0);
        const Rgba& want = row == 1 ? barSelected : bar;
        for (const auto& [x, yy] : {std::pair{42, y - 3}, std::pair{81, y + 8}})
            ExpectRgb(main.At(x, yy), want[0], want[1], want[2], "bar at " + std::to_string(x) + ", " + std::to_string(yy));
    }
    const char* const configRows[7] = {"KEY CONFIG", "PAD CONFIG", "SOUND", "DISPLAY", "DATA RESET", "", "RETURN"};
    EXPECT_EQ(config.BigText(32, 136, 7), Shown("CONFIG", 7));
    EXPECT_EQ(config.BigFont(32, 136, 7), 1);
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(configRows[row]);
        const int y = 190 + 18 * row;
        EXPECT_EQ(config.BigText(32, y, 11), Shown(configRows[row], 11));
        if (configRows[row][0] != '\0') {
            EXPECT_EQ(config.BigFont(32, y, 11), row == 2 ? 1 : 0);
        }
    }
}

// The left and right arrows (the first of the two cells of "data/select.png" and
// "data/selectR.png") beside the values that LEFT and RIGHT change: practice's stage,
// both volumes and both display settings; and the data reset's dialog behind its question.
TEST_F(TitleFigures, ArrowsStandBesideEachValueTheArrowKeysChange)
{
    const Rgba left{60, 230, 200, 255}, right{230, 60, 200, 255}, other{250, 250, 250, 255}, dialog{90, 90, 200, 255};
    WritePng("data/select.png", 64, 32, [&](int x, int) { return x < 32 ? left : other; });
    WritePng("data/selectR.png", 64, 32, [&](int x, int) { return x < 32 ? right : other; });
    WriteSolidPng("data/dialog_sav.png", 30, 12, dialog);
    gReachedStage[DIFF_NORMAL] = 3;
    gDifficultyCursor = DIFF_NORMAL;
    Picture practice, sound, display, reset;
    MenuScript script;
    script.Taps(kDown, 4).Tap(kOk).WaitUntil(On(TITLE_DIFFICULTY)).Tap(kOk).WaitUntil(On(TITLE_PRACTICE)).Wait(3)
        .Do(TakeInto(practice)).Tap(kDown).Tap(kOk).WaitUntil(On(TITLE_DIFFICULTY)).Tap(kDown).Tap(kDown)
        .Tap(kDown).Tap(kOk).WaitUntil(On(TITLE_MAIN)).Taps(kDown, 3).Tap(kOk).WaitUntil(On(TITLE_CONFIG)).Taps(kDown, 2)
        .Tap(kOk).WaitUntil(On(TITLE_SOUND)).Wait(3).Do(TakeInto(sound)).Tap(kUp).Tap(kOk).WaitUntil(On(TITLE_CONFIG))
        .Taps(kDown, 3).Tap(kOk).WaitUntil(On(TITLE_DISPLAY)).Wait(3).Do(TakeInto(display)).Tap(kUp).Tap(kOk)
        .WaitUntil(On(TITLE_CONFIG)).Taps(kDown, 4).Tap(kOk).WaitUntil(On(TITLE_DATA_RESET)).Wait(3)
        .Do(TakeInto(reset)).Tap(kDown).Tap(kOk).WaitUntil(On(TITLE_CONFIG));
    RunTitle(script);
    ASSERT_TRUE(practice.Taken() && sound.Taken() && display.Taken() && reset.Taken());
    // Each arrow by its top-left corner; the rows' arrows overlap, so only the part of an
    // upper arrow that the lower one leaves is looked at.
    const struct {
        const char* name;
        const Picture* shot;
        int x, y;
        const Rgba* colour;
        int seenHeight;
    } arrows[] = {
        {"practice, left", &practice, 212, 233, &left, 32},  {"practice, right", &practice, 284, 233, &right, 32},
        {"SE volume, left", &sound, 283, 182, &left, 18},    {"SE volume, right", &sound, 355, 182, &right, 18},
        {"music volume, left", &sound, 283, 200, &left, 32}, {"music volume, right", &sound, 355, 200, &right, 32},
        {"window mode, left", &display, 293, 182, &left, 18}, {"window mode, right", &display, 542, 182, &right, 18},
        {"resolution, left", &display, 293, 200, &left, 32},  {"resolution, right", &display, 542, 200, &right, 32},
    };
    for (const auto& a : arrows) {
        SCOPED_TRACE(a.name);
        const Rgba& c = *a.colour;
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{31, 0}, std::pair{0, a.seenHeight - 1},
                                      std::pair{31, a.seenHeight - 1}})
            ExpectRgb(a.shot->At(a.x + dx, a.y + dy), c[0], c[1], c[2], "corner +" + std::to_string(dx) + " +" + std::to_string(dy));
        const Rgba outside = a.shot->At(a.x + 32, a.y + 1);
        EXPECT_FALSE(outside[0] == c[0] && outside[1] == c[1] && outside[2] == c[2]) << "the arrow is 32 wide";
    }
    ExpectRgb(reset.At(224, 168), dialog[0], dialog[1], dialog[2], "the dialog's top-left corner");
    ExpectRgb(reset.At(253, 179), dialog[0], dialog[1], dialog[2], "the dialog's bottom-right corner");
    EXPECT_NE(reset.At(223, 168), dialog);
}

// Practice offers the stages reached on the difficulty: the stage shown is the index + 1,
// and RIGHT past the last reached stage comes back to stage 1.
TEST_F(TitleFigures, ThePracticeScreenShowsTheStageChosen)
{
    gReachedStage[DIFF_INSANE] = 5;
    gReachedStage[DIFF_NORMAL] = 2;
    gDifficultyCursor = DIFF_INSANE;
    gPracticeStageIndex = 3;
    Picture fourth, fifth, first;
    MenuScript script;
    script.Taps(kDown, 4).Tap(kOk).WaitUntil(On(TITLE_DIFFICULTY)).Tap(kOk).WaitUntil(On(TITLE_PRACTICE)).Wait(3)
        .Do(TakeInto(fourth)).Tap(kRight).Wait(1).Do(TakeInto(fifth)).Tap(kRight).Wait(1).Do(TakeInto(first));
    RunTitle(script);
    ASSERT_TRUE(fourth.Taken() && fifth.Taken() && first.Taken());
    EXPECT_EQ(fourth.BigText(96, 240, 12), Shown("STAGE     4", 12));
    EXPECT_EQ(fifth.BigText(96, 240, 12), Shown("STAGE     5", 12));
    EXPECT_EQ(first.BigText(96, 240, 12), Shown("STAGE     1", 12));
    EXPECT_EQ(first.BigFont(96, 240, 12), 1);
    EXPECT_EQ(first.BigText(96, 268, 7), Shown("RETURN", 7));
    EXPECT_EQ(first.BigFont(96, 268, 7), 0);
}

// Each action's bound key by name, beside it (x + 264 on the configuration screens' left
// edge of 32), every binding set to a key other than its default and to no other's. The
// cursor is on RETURN, so no name blinks.
TEST_F(TitleFigures, TheKeyConfigShowsEachActionsKeyByName)
{
    gKeyLeft = 16;          // Q
    gKeyRight = 18;         // E
    gKeyUp = 57;            // SPACE
    gKeyDown = 44;          // Z
    gKeyShot = 29;          // LCONTROL
    gKeyWarp = 42;          // LSHIFT
    gKeyScreenShot = 88;    // F12
    gKeyReset = 14;         // BACK
    gKeyPause = 15;         // TAB
    Picture shot;
    MenuScript script;
    script.Taps(kDown, 3).Tap(kOk).WaitUntil(On(TITLE_CONFIG)).Tap(kOk).WaitUntil(On(TITLE_KEY_CONFIG)).Tap(kUp)
        .Wait(1).Do(TakeInto(shot));
    RunTitle(script);
    ASSERT_TRUE(shot.Taken());
    const struct {
        const char* action;
        const char* key;
        const char* arrows;   // the arrow keys' note after the name
    } rows[] = {
        {"LEFT", "Q", "            AND LEFT"},   {"RIGHT", "E", "            AND RIGHT"},
        {"UP", "SPACE", "            AND UP"},  {"DOWN", "Z", "            AND DOWN"},
        {"SHOT", "LCONTROL", ""},               {"WARP", "LSHIFT", ""},
        {"SCREEN SHOT", "F12", ""},             {"RESET", "BACK", ""},
        {"PAUSE", "TAB", ""},                   {"DEFAULT", "", ""},
        {"RETURN", "", ""},
    };
    EXPECT_EQ(shot.BigText(32, 136, 11), Shown("KEY CONFIG", 11));
    for (int row = 0; row < 11; ++row) {
        SCOPED_TRACE(rows[row].action);
        const int y = 190 + 12 * row;
        EXPECT_EQ(shot.BigText(32, y, 12), Shown(rows[row].action, 12));
        EXPECT_EQ(shot.BigFont(32, y, 12), row == 10 ? 1 : 0);
        std::string beside = rows[row].arrows;
        const std::string key = rows[row].key;
        if (beside.size() < key.size()) beside.resize(key.size(), ' ');
        beside.replace(0, key.size(), key);
        EXPECT_EQ(shot.BigText(296, y, 21), Shown(beside, 21));
    }
}

// The selected binding's name blinks: hidden while the frame count / 8 is odd; the
// others stay.
TEST_F(TitleFigures, TheSelectedKeyNameBlinksEveryEightFrames)
{
    SetDefaultKeyBindings();
    TitleMenu m;
    m.x = 32;
    m.cursor = 4;   // SHOT, on Z
    const struct {
        int32_t frame;
        bool shown;
    } frames[] = {{0, true}, {7, true}, {8, false}, {15, false}, {16, true}, {31, false}};
    for (const auto& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(f.frame));
        SelectDrawTarget(gGameScreen);
        ClearTarget();
        gStageFrame = f.frame;
        DrawTitleKeyConfig(m);
        const Picture shot(gGameScreen);
        EXPECT_EQ(shot.BigText(296, 190 + 12 * 4, 2), Shown(f.shown ? "Z" : "", 2));
        EXPECT_EQ(shot.BigText(296, 190 + 12 * 5, 2), Shown("X", 2)) << "WARP does not blink";
        if (f.shown) {
            EXPECT_EQ(shot.BigFont(296, 190 + 12 * 4, 1), 1);
        }
    }
}

// Each pad binding as its button number, the button index less 3, one digit; every
// binding on a button of its own, none on its default.
TEST_F(TitleFigures, ThePadConfigShowsEachActionsButtonNumber)
{
    gPadShot = 7;
    gPadWarp = 5;
    gPadScreenShot = 11;
    gPadPause = 4;
    Picture shot;
    MenuScript script;
    script.Taps(kDown, 3).Tap(kOk).WaitUntil(On(TITLE_CONFIG)).Tap(kDown).Tap(kOk).WaitUntil(On(TITLE_PAD_CONFIG))
        .Tap(kUp).Wait(1).Do(TakeInto(shot));
    RunTitle(script);
    ASSERT_TRUE(shot.Taken());
    const struct {
        const char* action;
        const char* button;
    } rows[] = {{"SHOT", "4"}, {"WARP", "2"}, {"SCREEN SHOT", "8"}, {"PAUSE", "1"}, {"DEFAULT", ""}, {"RETURN", ""}};
    EXPECT_EQ(shot.BigText(32, 136, 11), Shown("PAD CONFIG", 11));
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(rows[row].action);
        const int y = 190 + 12 * row;
        EXPECT_EQ(shot.BigText(32, y, 12), Shown(rows[row].action, 12));
        EXPECT_EQ(shot.BigFont(32, y, 12), row == 5 ? 1 : 0);
        EXPECT_EQ(shot.BigText(280, y, 3), Shown(std::string(1, kNoGlyph) + rows[row].button, 3));
    }
}

// The two volumes, each right-aligned to its last digit position 10 from x + 150, the
// selected one highlighted.
TEST_F(TitleFigures, TheSoundScreenShowsBothVolumes)
{
    gSeVolume = 37;
    gMusicVolume = 82;
    Picture shot;
    MenuScript script;
    script.Taps(kDown, 3).Tap(kOk).WaitUntil(On(TITLE_CONFIG)).Taps(kDown, 2).Tap(kOk).WaitUntil(On(TITLE_SOUND))
        .Tap(kDown).Wait(1).Do(TakeInto(shot));
    RunTitle(script);
    ASSERT_TRUE(shot.Taken());
    EXPECT_EQ(shot.BigText(32, 136, 6), Shown("SOUND", 6));
    EXPECT_EQ(shot.BigText(32, 190, 13), Shown("SE VOLUME", 13));
    EXPECT_EQ(shot.BigNumber(182, 190, 10), ShownNumber("37", 10));
    EXPECT_EQ(shot.BigFont(182, 190, 11), 0);
    EXPECT_EQ(shot.BigText(32, 208, 13), Shown("MUSIC VOLUME", 13));
    // The first three of the number's eleven places lie under "MUSIC VOLUME".
    EXPECT_EQ(shot.BigNumber(182, 208, 10).substr(3), ShownNumber("82", 10).substr(3));
    EXPECT_EQ(shot.BigFont(182, 208, 11), 1);
    EXPECT_EQ(shot.BigText(32, 226, 7), Shown("RETURN", 7));
}

// The window mode and the resolution as words, each setting as it stands.
TEST_F(TitleFigures, TheDisplayScreenNamesTheWindowModeAndResolution)
{
    const char* const sizes[4] = {"640*480(4:3)", "1024*768(4:3)", "1280*800(16:10)", "1280*720(16:9)"};
    TitleMenu m;
    m.x = 32;
    for (uint8_t windowed : {0, 1}) {
        for (uint16_t size = 0; size < 4; ++size) {
            SCOPED_TRACE("windowed " + std::to_string(windowed) + ", size " + std::to_string(size));
            SelectDrawTarget(gGameScreen);
            ClearTarget();
            gWindowed = windowed;
            gScreenSize = size;
            m.cursor = size % 3;
            DrawTitleDisplay(m);
            const Picture shot(gGameScreen);
            EXPECT_EQ(shot.BigText(32, 136, 8), Shown("DISPLAY", 8));
            EXPECT_EQ(shot.BigText(323, 190, 4), Shown(windowed ? "ON" : "OFF", 4));
            EXPECT_EQ(shot.BigText(323, 208, 16), Shown(sizes[size], 16));
            EXPECT_EQ(shot.BigFont(323, 190, 4), m.cursor == 0 ? 1 : 0);
            EXPECT_EQ(shot.BigFont(323, 208, 16), m.cursor == 1 ? 1 : 0);
            EXPECT_EQ(shot.BigFont(32, 226, 6), m.cursor == 2 ? 1 : 0);
        }
    }
}

// The display screen reached through the menu shows the settings the program has.
TEST_F(TitleFigures, TheDisplayScreenShowsTheCurrentSettings)
{
    gWindowed = 1;
    gScreenSize = 2;
    Picture shot;
    MenuScript script;
    script.Taps(kDown, 3).Tap(kOk).WaitUntil(On(TITLE_CONFIG)).Taps(kDown, 3).Tap(kOk).WaitUntil(On(TITLE_DISPLAY))
        .Wait(3).Do(TakeInto(shot));
    RunTitle(script);
    ASSERT_TRUE(shot.Taken());
    EXPECT_EQ(shot.BigText(323, 190, 4), Shown("ON", 4));
    EXPECT_EQ(shot.BigText(323, 208, 16), Shown("1280*800(16:10)", 16));
    EXPECT_EQ(shot.BigFont(32, 190, 11), 1) << "WINDOW MODE selected";
}

// The DATA RESET question: the cursor sign stands at the answer selected, which alone is
// highlighted.
TEST_F(TitleFigures, TheDataResetCursorSignStandsAtTheSelectedAnswer)
{
    TitleMenu m;
    m.x = 32;
    for (uint16_t cursor : {0, 1}) {
        SCOPED_TRACE("cursor " + std::to_string(cursor));
        SelectDrawTarget(gGameScreen);
        ClearTarget();
        m.cursor = cursor;
        DrawTitleDataReset(m);
        const Picture shot(gGameScreen);
        EXPECT_EQ(shot.BigText(274, 187, 15), Shown("initialization", 15));
        EXPECT_EQ(shot.BigText(284, 223, 1), cursor == 0 ? ">" : std::string(1, kNoGlyph));
        EXPECT_EQ(shot.BigText(284, 247, 1), cursor == 1 ? ">" : std::string(1, kNoGlyph));
        EXPECT_EQ(shot.BigText(304, 223, 4), Shown("YES", 4));
        EXPECT_EQ(shot.BigFont(304, 223, 4), cursor == 0 ? 1 : 0);
        EXPECT_EQ(shot.BigText(304, 247, 4), Shown("NO", 4));
        EXPECT_EQ(shot.BigFont(304, 247, 4), cursor == 1 ? 1 : 0);
    }
}

}  // namespace screen_figures
