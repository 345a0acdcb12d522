// The figures the overlays over the play field draw, read back value by value from the
// picture: the status strip's lives icons, the score line's score, high score, difficulty
// and frame rate, the result screen's tallies, bonuses and rank medal as the timeline
// reaches them, the pause menu's help text of the selected item, and the clear banners.
// Each is drawn by the overlay's own draw call, with fixture fonts and medals whose every
// cell reads back as what it is (tests/glyph_picture.h).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/hearts_and_banners.h"
#include "playfield/scene_drawing.h"
#include "shell/frame_end.h"
#include "shell/pause_menu_texts.h"
#include "shell/result_sequence.h"
#include "shell/status_overlays.h"
#include "shell/win_main.h"
#include "store/steam_api.h"
#include "tests/draw_fixture.h"
#include "tests/glyph_picture.h"
#include "tests/store_stats.h"

namespace overlay_figures {

class OverlayFigures : public DrawFixture {
protected:
    void SetUp() override
    {
        InitGlobals();   // the difficulty names and labels as the program sets them
        DrawFixture::SetUp();
        StoreSetFolder((folder_.path() / "store").string());
        LoadGlyphFonts();
        LoadMedalsFrom(folder_.path());
        gStage = 2;
        gDifficulty = DIFF_NORMAL;
        gPlayerX = gPlayerY = 0.0;
        gFrameMillis = 30;   // no frame-rate counter unless a case asks for it
        gStaffLineCount = 0;
        gScore = 0;
        gExtendProgress = 0;
        for (int32_t& record : gHiScores) record = 0;
        gShieldPoints = 0;
        gWarpGauge = 0;
        gHeartGetTimer = 0;
        gHeartsCollected = gHeartsInStage = 0;
        gLives = 3;
        gLivesShown = 1;
    }
    void TearDown() override
    {
        StoreSetFolder("");
        DrawFixture::TearDown();
    }
};

// The icons stand for gLivesShown (the lives as last shown), one fewer than it, at most
// eight; gLives, the lives themselves, is set to something else in every case.
TEST_F(OverlayFigures, LivesIconsCountTheShownLivesLessOneUpToEight)
{
    gLivesIcon = MakeSolid(20, 20, Rgba{250, 250, 0, 255});
    const struct {
        uint16_t livesShown, lives;
        int icons;
    } cases[] = {{1, 4, 0}, {2, 5, 1}, {3, 9, 2}, {5, 2, 4}, {9, 1, 8}, {10, 3, 8}, {0, 6, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("lives shown " + std::to_string(c.livesShown) + ", lives " + std::to_string(c.lives));
        ClearTarget();
        gLivesShown = c.livesShown;
        gLives = c.lives;
        DrawStatusAndOverlays();
        const Picture shot = Shot();
        for (int i = 0; i < 10; ++i) {
            const bool drawn = shot.At(6 + 28 * i + 4, 396) == Rgba{250, 250, 0, 255};
            EXPECT_EQ(drawn, i < c.icons) << "icon place " << i;
        }
    }
}

// Every figure of the score line in its own places: the score with 14 as the last digit
// position behind "SCORE+", the larger of the difficulty's record and the score with 17
// behind "HI-SCORE+", the difficulty's padded label, and the frame rate plus one behind
// "FPS+" only while a frame lasts 17 ms or less.
TEST_F(OverlayFigures, TheScoreLineShowsScoreRecordDifficultyAndFrameRate)
{
    const struct {
        uint16_t difficulty;
        int32_t score, record;
        int32_t fps;
        int32_t frameMillis;
        const char* scoreShown;    // digits
        const char* recordShown;
        const char* label;
        const char* fpsShown;      // nullptr: no counter
    } cases[] = {
        {DIFF_NORMAL, 1234567, 7654321, 59, 17, "1234567", "7654321", "NORMAL", "60"},
        {DIFF_EASY, 12345678, 0, 0, 17, "12345678", "12345678", "  EASY", "1"},
        {DIFF_HARD, 99999999, 99999999, 998, 16, "99999999", "99999999", "  HARD", "999"},
        {DIFF_INSANE, 0, 40302010, 29, 18, "0", "40302010", "INSANE", nullptr},
        {DIFF_ULTRA, 5, 60, 7, 17, "5", "60", " ULTRA", "8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("difficulty ") + c.label + ", score " + c.scoreShown);
        ClearTarget();
        gDifficulty = c.difficulty;
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) gHiScores[d] = 11 * (d + 1);
        gHiScores[c.difficulty] = c.record;
        gScore = c.score;
        gFps = c.fps;
        gFrameMillis = c.frameMillis;
        DrawStatusAndOverlays();
        const Picture shot = Shot();
        EXPECT_EQ(shot.SmallNumber(5, 5, 14), Under(ShownNumber(c.scoreShown, 14), "SCORE+"));
        EXPECT_EQ(shot.SmallNumber(240, 5, 17), Under(ShownNumber(c.recordShown, 17), "HI-SCORE+"));
        EXPECT_EQ(shot.SmallText(690, 5, 7), Shown(c.label, 7));
        if (c.fpsShown != nullptr) {
            EXPECT_EQ(shot.SmallNumber(610, 5, 6), Under(ShownNumber(c.fpsShown, 6), "FPS+"));
        } else {
            EXPECT_EQ(shot.SmallNumber(610, 5, 6), std::string(7, kNoGlyph));
        }
        uint8_t mark = 0;
        shot.Glyph(5 + 5, 13, &mark);
        EXPECT_EQ(mark, kFontSmallMark);
    }
    // The whole line steps aside at half strength while the ship flies above -96, and
    // the blend is put back for what is drawn later.
    gFrameMillis = 17;
    for (const auto& [shipY, strength] : {std::pair{-96.0, 255}, std::pair{-96.5, 128}, std::pair{-300.0, 128}}) {
        SCOPED_TRACE("ship at view y " + std::to_string(shipY));
        ClearTarget();
        gPlayerY = shipY;
        DrawStatusAndOverlays();
        for (const auto& [x, what] : {std::pair{5 + 5, "SCORE+"}, std::pair{240 + 5, "HI-SCORE+"},
                                      std::pair{690 + 5, "the difficulty"}, std::pair{610 + 5, "FPS+"}}) {
            EXPECT_NEAR(Pixel(x, 13)[1], kFontSmallMark * strength / 255, 2) << what;
        }
        DrawRectangle(700, 200, 710, 210, PackColor(200, 200, 200), 1);
        EXPECT_EQ(Pixel(705, 205)[0], 200) << "drawn after the line";
    }
    gPlayerY = 0.0;
}

// A stage's result as the timeline builds it, frame after frame from the end of play to
// the frame before the jump: the stage number, the hearts and their bonus, the misses,
// the boss's time limit, and the rank the stage earned, as its medal and its bonus; and
// the achievements the result gives: the best rank's, HARD's and INSANE's.
struct ResultCase {
    uint16_t stage;
    uint16_t collected, inStage;
    uint16_t deaths;
    int32_t bossInTime;
    char medal;                // the digit of the medal (rank + 1)
    int32_t stageBonus;
    uint16_t difficulty;
};

TEST_F(OverlayFigures, TheResultScreenShowsTheTalliesAndTheRankTheStageEarned)
{
    const ResultCase cases[] = {
        // 4 of 10 hearts: 3; one miss: 2.
        {1, 4, 10, 1, 1, '3', 200000, DIFF_HARD},
        // Every heart, no miss, boss in time: the best rank.
        {3, 10, 10, 0, 1, '6', 500000, DIFF_NORMAL},
        // Every heart, one miss: one below the best.
        {2, 9, 9, 1, 1, '5', 400000, DIFF_INSANE},
        // 6 of 13: 3; two misses: 2; boss too late: 1.
        {5, 6, 13, 2, 0, '2', 100000, DIFF_ULTRA},
        // No hearts in the stage: 5; four misses: 3.
        {6, 0, 0, 4, 1, '4', 300000, DIFF_EASY},
        // No heart of 7: 2; three misses: 0; and the boss late cannot take it lower.
        {7, 0, 7, 3, 0, '1', 0, DIFF_NORMAL},
    };
    int storeNumber = 0;
    for (const ResultCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        StoreSetFolder((folder_.path() / ("store" + std::to_string(++storeNumber))).string());
        ASSERT_TRUE(SteamAPI_Init());
        gPlayMode = PLAYMODE_NORMAL;
        gStage = c.stage;
        gHeartsCollected = c.collected;
        gHeartsInStage = c.inStage;
        gDeaths = c.deaths;
        gBossInTime = c.bossInTime;
        gDifficulty = c.difficulty;
        gScore = 1000;
        gExtendProgress = 0;
        gResultBonus = 0;
        for (int32_t t = RESULT_SCREEN_FRAME + 1; t <= 500; ++t) {
            gStageClearTimer = t;
            DrawStatusAndOverlays();
        }
        const Picture shot = Shot();
        char text[64];
        std::snprintf(text, sizeof text, "STAGE%d CLEARED", c.stage);
        EXPECT_EQ(shot.BigText(100, 40, 16), Shown(text, 16));
        std::snprintf(text, sizeof text, "%02d / %02d", c.collected, c.inStage);
        EXPECT_EQ(shot.BigText(140, 90, 8), Shown(text, 8));
        std::snprintf(text, sizeof text, "BONUS %dPTS", 10000 * c.collected);
        EXPECT_EQ(shot.BigText(140, 110, 18), Shown(text, 18));
        std::snprintf(text, sizeof text, "MISS * %d", c.deaths);
        EXPECT_EQ(shot.BigText(100, 160, 10), Shown(text, 10));
        EXPECT_EQ(shot.BigText(100, 210, 31), Shown("Destroy boss before time limit", 31));
        EXPECT_EQ(shot.BigText(100, 230, 10), Shown(c.bossInTime ? "succeeded" : "failed", 10));
        std::snprintf(text, sizeof text, "STAGE%d RESULT", c.stage);
        EXPECT_EQ(shot.BigText(100, 280, 14), Shown(text, 14));
        EXPECT_EQ(shot.BigText(100, 300, 4), "RANK");
        EXPECT_EQ(shot.MedalAt(168, 297), c.medal);
        std::snprintf(text, sizeof text, "BONUS %dPTS", c.stageBonus);
        EXPECT_EQ(shot.BigText(100, 320, 18), Shown(text, 18));
        EXPECT_EQ(shot.BigFont(100, 320, 18), 1) << "the result is drawn highlighted";
        EXPECT_EQ(gScore, 1000 + 10000 * c.collected + c.stageBonus) << "the bonuses shown are the bonuses given";
        EXPECT_EQ(Unlocked(STAGECLEAR_SRANK), c.medal == '6');
        EXPECT_EQ(Unlocked(STAGECLEAR_HARD), c.difficulty == DIFF_HARD);
        EXPECT_EQ(Unlocked(STAGECLEAR_INSANE), c.difficulty == DIFF_INSANE);
        SteamAPI_Shutdown();
    }
}

// The lines come one after another: which of them a frame of the timeline shows.
TEST_F(OverlayFigures, TheResultLinesAppearAtTheirFrames)
{
    gStage = 4;
    gHeartsCollected = 2;
    gHeartsInStage = 5;
    gDeaths = 1;
    gBossInTime = 1;
    struct Seen {
        int32_t t;
        bool hearts, misses, timeLimit, rank;
    };
    const Seen frames[] = {
        {241, false, false, false, false}, {279, false, false, false, false}, {280, true, false, false, false},
        {319, true, false, false, false},  {320, true, true, false, false},   {359, true, true, false, false},
        {360, true, true, true, false},    {399, true, true, true, false},    {400, true, true, true, true},
        {440, true, true, true, true},     {739, true, true, true, true},
    };
    size_t next = 0;
    for (int32_t t = RESULT_SCREEN_FRAME + 1; t <= 739 && next < std::size(frames); ++t) {
        gStageClearTimer = t;
        ClearTarget();
        DrawStatusAndOverlays();
        if (frames[next].t != t) continue;
        const Seen& s = frames[next++];
        SCOPED_TRACE("frame " + std::to_string(t));
        const Picture shot = Shot();
        EXPECT_EQ(shot.BigText(100, 40, 14), "STAGE4 CLEARED");
        EXPECT_EQ(shot.BigText(140, 90, 7), s.hearts ? "02 / 05" : std::string(7, kNoGlyph));
        EXPECT_EQ(shot.BigText(140, 110, 14), s.hearts ? "BONUS 20000PTS" : std::string(14, kNoGlyph));
        EXPECT_EQ(shot.BigText(100, 160, 8), s.misses ? "MISS * 1" : std::string(8, kNoGlyph));
        EXPECT_EQ(shot.BigText(100, 230, 9), s.timeLimit ? "SUCCEEDED" : std::string(9, kNoGlyph));
        // 2 of 5 hearts: 3; one miss: 2, the medal of digit 3.
        EXPECT_EQ(shot.BigText(100, 280, 13), s.rank ? "STAGE4 RESULT" : std::string(13, kNoGlyph));
        EXPECT_EQ(shot.MedalAt(168, 297), s.rank ? '3' : kNoGlyph);
        EXPECT_EQ(shot.BigText(100, 320, 15), s.rank ? "BONUS 200000PTS" : std::string(15, kNoGlyph));
    }
    EXPECT_EQ(next, std::size(frames));
}

// The help under the pause menu is the selected item's: each item's four lines are given
// a pattern of its own (line k present when bit k of item + 1 is set), read back as which
// of the four text rows have anything drawn.
TEST_F(OverlayFigures, ThePauseHelpIsTheSelectedItemsAndOnlyItsItemIsHighlighted)
{
    std::memset(gPauseTexts, 0, sizeof gPauseTexts);
    for (int item = 0; item < PAUSE_ITEM_COUNT; ++item)
        for (int k = 0; k < PAUSE_LINES_PER_ITEM; ++k)
            if (((item + 1) >> k) & 1)
                std::snprintf(gPauseTexts[item * PAUSE_LINES_PER_ITEM + k], PAUSE_LINE_SIZE, "%s", "HELP HELP HELP");
    const char* const items[PAUSE_ITEM_COUNT] = {"RESUME", "RESTART", "SAVE", "LOAD", "RETURN"};
    gPaused = 1;
    for (uint16_t cursor = 0; cursor < PAUSE_ITEM_COUNT; ++cursor) {
        SCOPED_TRACE("cursor " + std::to_string(cursor));
        ClearTarget();
        gPauseCursor = cursor;
        DrawStatusAndOverlays();
        const Picture shot = Shot();
        for (int i = 0; i < PAUSE_ITEM_COUNT; ++i) {
            const int places = static_cast<int>(std::strlen(items[i]));
            EXPECT_EQ(shot.BigText(45, 110 + 36 * i, places), items[i]);
            EXPECT_EQ(shot.BigFont(45, 110 + 36 * i, places), i == cursor ? 1 : 0) << items[i];
        }
        // The row below the last line stays empty, whatever the next item's first line holds.
        for (int k = 0; k <= PAUSE_LINES_PER_ITEM; ++k) {
            int lit = 0;
            for (int y = 300 + 20 * k; y < 300 + 20 * k + 18; ++y)
                for (int x = 45; x < 200; ++x) lit += shot.At(x, y)[0] > 128 ? 1 : 0;
            const bool shown = k < PAUSE_LINES_PER_ITEM && (((cursor + 1) >> k) & 1) != 0;
            EXPECT_EQ(lit > 20, shown) << "help line " << k;
        }
    }
    // A line of a single character is a line like any other.
    std::memset(gPauseTexts, 0, sizeof gPauseTexts);
    std::snprintf(gPauseTexts[PAUSE_LINES_PER_ITEM + 1], PAUSE_LINE_SIZE, "%s", "W");
    gPauseCursor = 1;
    ClearTarget();
    DrawStatusAndOverlays();
    const Picture shot = Shot();
    for (int k = 0; k < PAUSE_LINES_PER_ITEM; ++k) {
        int lit = 0;
        for (int y = 300 + 20 * k; y < 300 + 20 * k + 18; ++y)
            for (int x = 45; x < 200; ++x) lit += shot.At(x, y)[0] > 128 ? 1 : 0;
        EXPECT_EQ(lit > 0, k == 1) << "help line " << k << " of one character";
    }
    std::memset(gPauseTexts, 0, sizeof gPauseTexts);
}

// The pause menu darkens the whole picture to half, to its first row and column.
TEST_F(OverlayFigures, ThePauseMenuHalvesTheWholePicture)
{
    std::memset(gPauseTexts, 0, sizeof gPauseTexts);
    gPaused = 1;
    gPauseCursor = 0;
    DrawRectangle(0, 0, 768, 432, PackColor(255, 255, 255), 1);
    DrawStatusAndOverlays();
    const Picture shot = Shot();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{0, 200}, std::pair{400, 0}, std::pair{767, 200},
                               std::pair{767, 383}, std::pair{400, 383}}) {
        const Rgba p = shot.At(x, y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], 127, 3) << "(" << x << ", " << y << ") channel " << c;
    }
}

// The overlays' pictures, each at its place: the status strip's frame and heart, the boss
// gauge's frame and bar, and the result screen's picture and heart. Each is a solid
// block found by its corners, with the pixels just outside it not its colour.
TEST_F(OverlayFigures, EachOverlayPictureStandsAtItsPlace)
{
    struct Placed {
        const char* name;
        int x, y, w, h;
        Rgba colour;
    };
    const Placed frame{"status frame", 0, 384, 20, 10, {200, 60, 60, 255}};
    const Placed stripHeart{"strip heart", 611, 392, 12, 12, {60, 200, 60, 255}};
    const Placed gaugeBar{"gauge bar", 524, 359, 6, 4, {60, 60, 200, 255}};
    const Placed gaugeFrame{"gauge frame", 516, 358, 6, 4, {200, 200, 60, 255}};
    const Placed resultPicture{"result picture", 0, 0, 20, 10, {60, 200, 200, 255}};
    const Placed resultHeart{"result heart", 93, 93, 12, 12, {60, 200, 60, 255}};
    gStatusFrameImage = MakeSolid(frame.w, frame.h, frame.colour);
    gItemImages[0][0] = MakeSolid(stripHeart.w, stripHeart.h, stripHeart.colour);
    gBossGaugeImages[0] = MakeSolid(gaugeBar.w, gaugeBar.h, gaugeBar.colour);
    gBossGaugeImages[1] = MakeSolid(gaugeFrame.w, gaugeFrame.h, gaugeFrame.colour);
    gResultImage = MakeSolid(resultPicture.w, resultPicture.h, resultPicture.colour);
    gBossGaugeVisible = 1;
    const struct {
        const char* name;
        int32_t timer;
        std::vector<Placed> placed;
    } views[] = {{"in play", 0, {frame, stripHeart, gaugeBar, gaugeFrame}},
                 {"on the result screen", 300, {resultPicture, resultHeart}}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        ClearTarget();
        gStageClearTimer = v.timer;
        DrawStatusAndOverlays();
        const Picture shot = Shot();
        for (const Placed& p : v.placed) {
            SCOPED_TRACE(p.name);
            for (const auto& [x, y] : {std::pair{p.x, p.y}, std::pair{p.x + p.w - 1, p.y + p.h - 1}})
                EXPECT_EQ(shot.At(x, y), p.colour) << "(" << x << ", " << y << ")";
            for (const auto& [x, y] : {std::pair{p.x - 1, p.y}, std::pair{p.x, p.y - 1}, std::pair{p.x + p.w, p.y},
                                       std::pair{p.x, p.y + p.h}})
                if (x >= 0 && y >= 0) {
                    EXPECT_NE(shot.At(x, y), p.colour) << "(" << x << ", " << y << ")";
                }
        }
    }
    gStageClearTimer = 0;
    gBossGaugeVisible = 0;
}

// The clear banners: the text of each kind, at the banner's place, in the highlighted font.
TEST_F(OverlayFigures, EachBannerKindShowsItsOwnText)
{
    const struct {
        int32_t kind;
        int16_t x, y;
        const char* text;
    } cases[] = {
        {BANNER_VICTORY, 265, 160, "    VICTORY    "},
        {BANNER_TIME_OVER, 265, 160, "   TIME OVER   "},
        {BANNER_POINTS_3, 265, 200, "UPGRADE POINT  +3"},
        {BANNER_POINTS_0, 100, 30, "UPGRADE POINT  +0"},
        {7, 40, 300, "UPGRADE POINT  +0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ClearTarget();
        std::memset(gBanners, 0, sizeof gBanners);
        gBanners[1] = Banner{2, 5, c.kind, c.x, c.y};
        DrawBanners(0);
        DrawBanners(1);
        const Picture shot = Shot();
        EXPECT_EQ(shot.BigText(c.x, c.y, 18), Shown(c.text, 18));
        EXPECT_EQ(shot.BigFont(c.x, c.y, 18), 1);
    }
    std::memset(gBanners, 0, sizeof gBanners);
}

// The banners go with the other objects once the result screen takes over the frozen field
// at its 241st frame; up to the 240th they still show.
TEST_F(OverlayFigures, BannersShowUpToTheClearTimersFrame240)
{
    for (const uint16_t timer : {240, 241}) {
        SCOPED_TRACE("clear timer " + std::to_string(timer));
        ClearTarget();
        std::memset(gBanners, 0, sizeof gBanners);
        gBanners[0] = Banner{2, 5, BANNER_VICTORY, 265, 160};
        gStageClearTimer = timer;
        DrawBanners(0);
        gStageClearTimer = 0;
        const Picture shot = Shot();
        EXPECT_EQ(shot.BigText(265, 160, 15), timer == 240 ? Shown("    VICTORY    ", 15) : Shown("", 15));
    }
    std::memset(gBanners, 0, sizeof gBanners);
}

}  // namespace overlay_figures
