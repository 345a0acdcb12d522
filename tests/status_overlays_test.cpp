// What lies over the play field: the status strip and its bars, the boss gauge, the pause
// menu, and the stage-result timeline stepped frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "core/music.h"
#include "shell/frame_end.h"
#include "shell/pause_menu_texts.h"
#include "shell/result_sequence.h"
#include "shell/status_overlays.h"
#include "playfield/view_coordinates.h"
#include "tests/draw_fixture.h"

namespace {

class StatusOverlays : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        LoadGlyphFonts();
        gStage = 2;
        gPaused = 0;
        gWarpAiming = 0;
        gBossGaugeVisible = 0;
        gFadeLevel = 0;
        gPlayerX = gPlayerY = 0.0;
        gFrameMillis = 30;      // no frame-rate counter
        gStaffLineCount = 0;
        gScore = 0;
        gDifficulty = DIFF_NORMAL;
        gHiScores[DIFF_NORMAL] = 0;
        gShieldPoints = 0;
        gWarpGauge = 0;
        gHeartGetTimer = 0;
        gLivesShown = 1;
    }
    void TearDown() override
    {
        gPaused = 0;
        gStage = 0;
        DrawFixture::TearDown();
    }
    // The digits of a small number drawn with n places at (x, y), '.' for an empty place.
    std::string SmallNumberAt(int x, int y, int n)
    {
        std::string shown;
        for (int j = 0; j <= n; ++j) {
            const int cell = GlyphAt(x + 5 + 11 * j, y + 8);
            shown += cell < 0 ? '.' : static_cast<char>(cell);
        }
        return shown;
    }
};

TEST_F(StatusOverlays, TheStripShowsHeartsScoreAndBestScoreInTheSmallFont)
{
    gHeartsCollected = 7;
    gHeartsInStage = 12;
    gScore = 1234;
    gHiScores[DIFF_NORMAL] = 50000;
    DrawStatusAndOverlays();
    EXPECT_EQ(SmallNumberAt(661, 400, 2), "..7");
    EXPECT_EQ(SmallNumberAt(709, 400, 2), ".12");
    EXPECT_EQ(SmallNumberAt(5, 5, 14).substr(10), ".1234");
    EXPECT_EQ(SmallNumberAt(240, 5, 17).substr(13), "50000");
    uint8_t mark = 0;
    EXPECT_EQ(GlyphAt(5 + 5, 13, &mark), 'S') << "SCORE+";
    EXPECT_EQ(mark, kFontSmallMark);
    EXPECT_EQ(GlyphAt(610 + 5, 13), -1) << "no frame rate above 17 ms a frame";

    // High on the field the line gives way: drawn at half strength.
    ClearTarget();
    gPlayerY = -96.5;
    DrawStatusAndOverlays();
    EXPECT_NEAR(Pixel(5 + 5, 13)[1], kFontSmallMark / 2, 3);
    // At -96 itself the ship is not yet past the line: full strength.
    ClearTarget();
    gPlayerY = -96.0;
    DrawStatusAndOverlays();
    EXPECT_EQ(Pixel(5 + 5, 13)[1], kFontSmallMark);
}

// HI-SCORE shows the difficulty's record, or the score once the score has passed it.
TEST_F(StatusOverlays, HiScoreFollowsAScoreBeyondTheRecordOfTheDifficulty)
{
    const struct {
        uint16_t difficulty;
        int32_t score, record;
        const char* shown;   // the last six places of HI-SCORE
    } cases[] = {
        {DIFF_NORMAL, 1234, 50000, ".50000"},
        {DIFF_NORMAL, 73000, 50000, ".73000"},
        {DIFF_NORMAL, 50000, 50000, ".50000"},
        {DIFF_HARD, 123456, 99999, "123456"},
        {DIFF_HARD, 1234, 99999, ".99999"},
    };
    int32_t kept[DIFFICULTY_COUNT];
    std::copy(std::begin(gHiScores), std::end(gHiScores), kept);
    for (const auto& c : cases) {
        ClearTarget();
        gDifficulty = c.difficulty;
        gScore = c.score;
        for (int32_t& record : gHiScores) record = 7;
        gHiScores[c.difficulty] = c.record;
        DrawStatusAndOverlays();
        EXPECT_EQ(SmallNumberAt(240, 5, 17).substr(12), c.shown) << c.score << " against " << c.record;
    }
    std::copy(std::begin(kept), std::end(kept), gHiScores);
    gDifficulty = DIFF_NORMAL;
}

TEST_F(StatusOverlays, ShieldAndWarpBarsStayInsideTheirBoxes)
{
    struct Bar {
        uint16_t value;
        int shieldEnd;      // first pixel past the shield bar (245 + length)
        int warpEnd;        // first pixel past the warp bar (391 + length)
    };
    // 640 left is too little to start a warp: the bar turns from red only above it.
    const Bar cases[] = {{0, 245, 391}, {1, 246, 392}, {640, 245 + 26, 391 + 20}, {641, 245 + 26, 391 + 20},
                         {1600, 245 + 67, 391 + 50}, {3200, 379, 391 + 101},
                         {6400, 379, 593}, {65535, 379, 593}};
    for (const Bar& c : cases) {
        ClearTarget();
        gShieldPoints = c.value;
        gWarpGauge = c.value;
        DrawStatusAndOverlays();
        const std::string what = "value " + std::to_string(c.value);
        if (c.shieldEnd > 245) ExpectColour(Pixel(c.shieldEnd - 1, 418), 199, 82, 255, what + " shield", 0);
        const Rgba pastShield = Pixel(c.shieldEnd, 418);
        if (c.shieldEnd < 379) ExpectColour(pastShield, 47, 47, 71, what + " shield box", 0);
        else ExpectColour(pastShield, 0, 0, 0, what + " right of the shield box");
        if (c.warpEnd > 391) {
            const bool ready = c.value > 640;
            ExpectColour(Pixel(c.warpEnd - 1, 418), ready ? 91 : 255, ready ? 163 : 0, ready ? 165 : 0, what + " warp",
                         0);
        }
        if (c.warpEnd < 593) ExpectColour(Pixel(c.warpEnd, 418), 47, 47, 71, what + " warp box", 0);
        else ExpectColour(Pixel(593, 418), 0, 0, 0, what + " right of the warp box");
    }
    // Just after a heart the shield bar shines white.
    gShieldPoints = 3200;
    gHeartGetTimer = 16;
    DrawStatusAndOverlays();
    ExpectColour(Pixel(300, 418), 255, 255, 255, "heart glow");
    // Half way back to violet; a timer above 16 shines no whiter than 16.
    for (const auto& [timer, r, g] : {std::tuple{8, 199 + 28, 82 + 86}, std::tuple{1, 199 + 3, 82 + 10},
                                      std::tuple{40, 255, 255}}) {
        ClearTarget();
        gHeartGetTimer = static_cast<int16_t>(timer);
        DrawStatusAndOverlays();
        ExpectColour(Pixel(300, 418), r, g, 255, "heart glow at " + std::to_string(timer), 0);
    }
    gHeartGetTimer = 0;
}

// A bar at opacity 64 over its box at opacity 64 over black.
constexpr int Translucent(int bar, int box)
{
    const double a = 64.0 / 255.0;
    return static_cast<int>(bar * a + box * a * (1.0 - a) + 0.5);
}

TEST_F(StatusOverlays, TheBossGaugeFullEmptyAndGivingWayToTheShip)
{
    gBossGaugeVisible = 1;
    constexpr int kR = Translucent(105, 47), kG = Translucent(255, 47), kB = Translucent(155, 71);
    // The ship gives way only while both its view coordinates are above 0, however little.
    const struct {
        int16_t gauge;
        double shipX, shipY;
        int r, g, b;        // the gauge's last pixel
    } cases[] = {{150, -10, 50, 105, 255, 155}, {0, -10, 50, 47, 47, 71},   {400, -10, 50, 105, 255, 155},
                 {150, 10, 50, kR, kG, kB},       {150, 0.5, 50, kR, kG, kB}, {150, 10, 0.5, kR, kG, kB},
                 {150, 0, 50, 105, 255, 155},     {150, 10, 0, 105, 255, 155}, {150, 10, -0.5, 105, 255, 155}};
    for (const auto& c : cases) {
        ClearTarget();
        gBossGauge = c.gauge;
        gPlayerX = c.shipX;
        gPlayerY = c.shipY;
        DrawStatusAndOverlays();
        // Drawn opaque, the gauge's colour is exact.
        const bool translucent = c.r == kR;
        ExpectColour(Pixel(754, 369), c.r, c.g, c.b,
                     "gauge " + std::to_string(c.gauge) + " ship " + std::to_string(c.shipX) + ", " +
                         std::to_string(c.shipY),
                     translucent ? 3 : 0);
        ExpectColour(Pixel(755, 369), 0, 0, 0, "right of the gauge");
    }
}

TEST_F(StatusOverlays, ThePauseMenuHighlightsTheSelectedItemAndShowsItsHelp)
{
    gPaused = 1;
    gPauseCursor = 2;
    // The same words on all four help lines, so that each line's first lit row shows its place.
    for (int k = 0; k < PAUSE_LINES_PER_ITEM; ++k)
        std::snprintf(gPauseTexts[2 * PAUSE_LINES_PER_ITEM + k], PAUSE_LINE_SIZE, "%s", "Save the run here.");
    DrawStatusAndOverlays();
    const Picture shot = Shot();
    const struct {
        int y;
        const char* text;
        int highlighted;
    } items[] = {{56, "PAUSE", 1}, {110, "RESUME", 0}, {146, "RESTART", 0},
                 {182, "SAVE", 1},  {218, "LOAD", 0},   {254, "RETURN", 0}};
    for (const auto& item : items) {
        const int places = static_cast<int>(std::strlen(item.text));
        EXPECT_EQ(shot.BigText(45, item.y, places), Shown(item.text, places)) << item.text << " at y " << item.y;
        EXPECT_EQ(shot.BigFont(45, item.y, places), item.highlighted) << item.text;
    }
    auto firstLitRow = [this](int from) {
        for (int y = from; y < from + 20; ++y)
            for (int x = 45; x < 200; ++x)
                if (Pixel(x, y)[0] > 128) return y;
        return -1;
    };
    const int top = firstLitRow(300);
    ASSERT_GE(top, 300) << "the help line in the kit's own font";
    for (int k = 1; k < PAUSE_LINES_PER_ITEM; ++k) EXPECT_EQ(firstLitRow(300 + 20 * k), top + 20 * k) << "help line " << k;
    EXPECT_EQ(Pixel(700, 100)[0], 0);
    std::memset(gPauseTexts, 0, sizeof gPauseTexts);
}

TEST_F(StatusOverlays, WarpAimLineRingsAndCursorAndTheFade)
{
    gAimImages[0] = MakeSolid(8, 8, Rgba{255, 255, 255, 255});
    gAimImages[1] = MakeSolid(40, 40, Rgba{0, 0, 120, 255});
    gAimImages[2] = MakeSolid(60, 60, Rgba{0, 120, 0, 255});
    gWarpAiming = 1;
    gWarpTargetX = 100.0;       // view: pixel (484, 192)
    gWarpTargetY = 0.0;
    gPlayerMapX = 84.0;         // map = pixel without scroll
    gPlayerMapY = 192.0;
    gWarpGauge = 3200;          // rings at half size
    DrawStatusAndOverlays();
    ExpectColour(Pixel(484, 192), 255, 255, 255, "cursor");
    ExpectColour(Pixel(484 + 6, 192), 0, 0, 120, "the second ring on top", 0);
    ExpectColour(Pixel(484 + 12, 192), 0, 120, 0, "the first ring below it", 0);
    EXPECT_EQ(Pixel(484 + 16, 192)[1], 0) << "rings shrink with the gauge";
    ExpectColour(Pixel(300, 192), 91, 163, 165, "the line to the ship", 0);

    // The rings turn 8 steps a frame, the first one way and the second the other: as
    // bars they stand at the angles their frame count gives, drawn alone for comparison.
    const int bar1 = MakeSolid(60, 4, Rgba{0, 0, 200, 255}), bar2 = MakeSolid(60, 4, Rgba{0, 200, 0, 255});
    gAimImages[0] = 0;
    gAimImages[1] = bar1;
    gAimImages[2] = bar2;
    gWarpGauge = 6400;
    gPlayerMapX = 484.0;        // the line shrinks to a point under the rings
    gPlayerMapY = 192.0;
    auto around = [this] {
        std::vector<Rgba> box;
        for (int y = 192 - 34; y <= 192 + 34; ++y)
            for (int x = 484 - 34; x <= 484 + 34; ++x) box.push_back(Pixel(x, y));
        return box;
    };
    for (const auto& [frames, turn] : {std::pair{16, 128}, std::pair{100, 800}}) {
        SCOPED_TRACE("aiming for " + std::to_string(frames) + " frames");
        gWarpAimFrames = static_cast<uint16_t>(frames);
        ClearTarget();
        DrawStatusAndOverlays();
        const std::vector<Rgba> drawn = around();
        ClearTarget();
        DrawImageRotated(484, 192, 1.0, AngleToRadians(static_cast<int16_t>(turn)), bar2, 1);
        DrawImageRotated(484, 192, 1.0, AngleToRadians(static_cast<int16_t>(1023 - turn)), bar1, 1);
        EXPECT_TRUE(drawn == around());
    }
    gWarpAimFrames = 0;
    gWarpAiming = 0;

    ClearTarget();
    DrawRectangle(0, 0, 768, 384, PackColor(200, 200, 200), 1);
    gFadeLevel = 128;
    DrawStatusAndOverlays();
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{0, 0}, std::pair{767, 0}, std::pair{0, 383}, std::pair{767, 383}})
        ExpectColour(Pixel(x, y), 200 * 127 / 255, 200 * 127 / 255, 200 * 127 / 255,
                     "half faded at " + std::to_string(x) + ", " + std::to_string(y));
    gFadeLevel = 0;
}

// Events of one frame of the clear timeline, as seen from the state they change.
struct Seen {
    int banners = 0;
    bool tune = false;
    int32_t bonusAdded = 0;
    bool rated = false;
    int32_t scoreAdded = 0;
    bool jumped = false;
};

TEST_F(StatusOverlays, TheResultTimelineFiresEachEventAtItsFrameOnceAlsoFastForwardedAndFrozen)
{
    for (int fastForward : {0, 1}) {
        SCOPED_TRACE(fastForward ? "fast-forwarded" : "shown");
        std::memset(gBanners, 0, sizeof gBanners);
        gMusicVolume = 50;
        gMusicSlot = -1;
        gResultBonus = 0;
        gScore = 1000;
        gHeartsCollected = 3;
        gHeartsInStage = 4;
        gDeaths = 0;
        gBossInTime = 1;
        gStageRank = 0;
        gStageBonus = 0;
        std::map<int32_t, Seen> events;
        for (int32_t t = 0; t <= 760 && t < RESULT_SKIP_TO; ++t) {
            gFastForwardPhase = static_cast<uint16_t>(fastForward);
            const int bannersBefore = (gBanners[0].state != 0) + (gBanners[1].state != 0);
            const int32_t bonusBefore = gResultBonus, scoreBefore = gScore;
            const uint16_t rankBefore = gStageRank;
            gStageClearTimer = t;
            // Each frame twice: the second as a frozen frame at the same timer value.
            for (int pass = 0; pass < 2; ++pass) DrawStatusAndOverlays();
            Seen s;
            s.banners = (gBanners[0].state != 0) + (gBanners[1].state != 0) - bannersBefore;
            s.tune = gMusicSlot == 3;
            s.bonusAdded = gResultBonus - bonusBefore;
            s.rated = gStageRank != rankBefore;
            s.scoreAdded = gScore - scoreBefore;
            s.jumped = gStageClearTimer != t;
            gMusicSlot = -1;
            if (s.banners || s.tune || s.bonusAdded || s.rated || s.scoreAdded || s.jumped) events[t] = s;
            if (s.jumped) break;
        }
        gFastForwardPhase = 0;
        ASSERT_EQ(events.size(), 6u);
        EXPECT_EQ(events[40].banners, 1);
        EXPECT_EQ(gBanners[0].kind, BANNER_VICTORY);
        EXPECT_TRUE(events[239].tune);
        EXPECT_EQ(events[280].bonusAdded, 30000);
        EXPECT_TRUE(events[400].rated);
        EXPECT_EQ(events[400].bonusAdded, gStageBonus);
        EXPECT_EQ(events[440].scoreAdded, 30000 + gStageBonus);
        EXPECT_TRUE(events[740].jumped);
        EXPECT_EQ(gStageClearTimer, RESULT_SKIP_TO);
    }
}

TEST_F(StatusOverlays, TheResultScreenReplacesTheStripAndWritesItsLines)
{
    gHeartsCollected = 3;
    gHeartsInStage = 4;
    gDeaths = 2;
    gBossInTime = 0;
    gStageClearTimer = 500;
    gPaused = 1;
    DrawRectangle(0, 0, 768, 432, PackColor(255, 255, 255), 1);
    DrawStatusAndOverlays();
    const struct {
        int x, y;
        const char* text;
    } lines[] = {{100, 40, "STAGE2 CLEARED"}, {140, 90, "03 / 04"}, {140, 110, "BONUS 30000PTS"},
                 {100, 160, "MISS * 2"}, {100, 230, "FAILED"}, {100, 280, "STAGE2 RESULT"}};
    for (const auto& line : lines) {
        for (int i = 0; line.text[i]; ++i) {
            const int want = line.text[i] == ' ' ? ' ' : line.text[i];
            EXPECT_EQ(GlyphAt(line.x + 8 + 16 * i, line.y + 10), want) << line.text << " place " << i;
        }
    }
    EXPECT_EQ(Pixel(300, 418)[0], 0) << "no status strip, and no pause cover";
    // Without a result picture the fill shows: black to every edge of the picture.
    ASSERT_EQ(gResultImage, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{767, 0}, std::pair{0, 431}, std::pair{767, 431}})
        EXPECT_EQ(Pixel(x, y), (Rgba{0, 0, 0, 255})) << "(" << x << ", " << y << ")";
    EXPECT_EQ(GlyphAt(45 + 8, 56 + 10), -1) << "no pause menu";

    gStage = 8;
    gStageClearTimer = 241;
    DrawStatusAndOverlays();
    EXPECT_EQ(gStageClearTimer, RESULT_SKIP_TO);
    gStageClearTimer = 9950;
    DrawStatusAndOverlays();
    EXPECT_EQ(gStageClearTimer, 9950) << "the ending's last frames keep counting";
}

// The ending's stage has no strip: black bands 48 pixels high above and below the play
// picture, which shows whole between them.
TEST_F(StatusOverlays, TheLastStageIsFramedByBlackBandsInsteadOfTheStrip)
{
    gStage = 8;
    gShieldPoints = 3200;
    DrawRectangle(0, 0, 768, 432, PackColor(200, 200, 200), 1);
    DrawStatusAndOverlays();
    const Rgba black{0, 0, 0, 255}, grey{200, 200, 200, 255};
    const struct {
        int x, y;
        Rgba seen;
    } spots[] = {{0, 0, black},    {767, 47, black}, {0, 48, grey},      {767, 48, grey},  {0, 383, grey},
                 {767, 383, grey}, {0, 384, black},  {300, 418, black},  {767, 431, black}};
    for (const auto& p : spots) EXPECT_EQ(Pixel(p.x, p.y), p.seen) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(StatusOverlays, TheStaffRollRisesAPixelAFrameAndEndsWhenTheLastLineHasLeft)
{
    ClearStaffRoll();
    AddStaffLine("STAFF");
    AddStaffLine("THANKS");
    DrawStatusAndOverlays();
    EXPECT_EQ(GlyphAt(32 + 8, 384 + 10 - 0), 'S');
    EXPECT_EQ(gStaffRollOffset, 1);
    int frames = 1;
    while (gStaffLineCount > 0 && frames < 1000) {
        DrawStatusAndOverlays();
        ++frames;
    }
    // The last line (y = 414 - offset) is gone once it reaches -10.
    EXPECT_EQ(frames, 384 + 30 + 10 + 1);
    for (int i = 0; i < 70; ++i) AddStaffLine("X");
    EXPECT_EQ(gStaffLineCount, STAFF_LINE_MAX);
    ClearStaffRoll();
}

// Each line of the roll stands 30 pixels below the one before it, all rising together.
TEST_F(StatusOverlays, EachStaffLineStandsThirtyPixelsBelowTheOneBefore)
{
    ClearStaffRoll();
    const std::vector<std::string> lines = {"STAFF", "THANKS", "KORVANE", "END"};
    for (const std::string& line : lines) AddStaffLine(line.c_str());
    for (int frame = 0; frame < 120; ++frame) DrawStatusAndOverlays();
    ASSERT_EQ(gStaffRollOffset, 120);
    DrawRectangle(0, 0, 768, 432, PackColor(0, 0, 0), 1);
    DrawStatusAndOverlays();
    const Picture shot = Shot();
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = 384 + 30 * static_cast<int>(i) - 120;
        EXPECT_EQ(shot.BigText(32, y, 8), Shown(lines[i], 8)) << "line " << i << " at y " << y;
    }
    ClearStaffRoll();
}

}  // namespace
