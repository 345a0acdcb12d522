// The play field's pictures read back pixel by pixel: parts layered around their enemy,
// mirroring, the hit flash, tints, the perspective background, the tile passes, the shake
// bars, indices outside the tables drawing nothing, the layers of the frozen frame, and
// objects left undrawn past their margins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "playfield/view_coordinates.h"
#include "playfield/spawn_interface.h"
#include "playfield/effect_pool.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_update.h"
#include "playfield/obstacle_table.h"
#include "core/trig_tables.h"
#include "core/play_state.h"
#include "playfield/part_update.h"
#include "playfield/spawn_codes.h"
#include "shell/status_overlays.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "tests/draw_fixture.h"

namespace {

constexpr Rgba kRed{200, 0, 0, 255}, kBlue{0, 0, 200, 255}, kGreen{0, 200, 0, 255};

class SceneDrawing : public DrawFixture {
protected:
    // Effect 5: a 20x20 grey (200) cell of kind 4 at map (100, 100), tinted by the colour.
    Effect& GreyEffectAt100(uint16_t r, uint16_t g, uint16_t b)
    {
        gEffectImages[4][2] = MakeSolid(20, 20, Rgba{200, 200, 200, 255});
        Effect& fx = gEffects[5];
        fx.state = EFFECT_ACTIVE;
        fx.kind = 4;
        fx.animFrame = 2;
        fx.mapX = 100;
        fx.mapY = 100;
        fx.scale = 1.0;
        fx.radius = 10;
        fx.colorR = r;
        fx.colorG = g;
        fx.colorB = b;
        return fx;
    }

protected:
    // An active enemy of type 1 at (x, y) whose body is a 40x40 red square.
    Enemy* PlaceEnemy(double x, double y)
    {
        gEnemyImages[1][0] = body_ ? body_ : (body_ = MakeSolid(40, 40, kRed));
        Enemy* e = &gEnemies[200];
        e->typeId = 1;
        e->state = ENEMY_ACTIVE;
        e->mapX = x;
        e->mapY = y;
        e->radius = 40;
        return e;
    }
    // A placed part of type 2 with frame `frame`, listed in A or B of its owner.
    Part* AddPart(Enemy* e, int slot, bool listA, int frame)
    {
        Part* p = &gParts[slot];
        p->typeId = 2;
        p->state = PART_ACTIVE;
        p->owner = e;
        p->placed = 1;
        p->mapX = e->mapX;
        p->mapY = e->mapY;
        p->radius = 40;
        p->frame = frame;
        uint16_t* list = listA ? e->partsA : e->partsB;
        for (int i = 0; i < ENEMY_PART_LIST_SIZE; ++i) {
            if (list[i] == NO_SLOT) {
                list[i] = static_cast<uint16_t>(slot);
                break;
            }
        }
        return p;
    }
    int body_ = 0;
};

// A wide blue part (frame 0) and a wide green part (frame 1), 80x10, centred on the red
// body: the middle shows what is in front, the ends what is drawn at all.
struct LayerCase {
    const char* name;
    bool listA;
    uint8_t front, behind;
    uint16_t turnFrame;
    uint8_t partsBehind;
    int32_t brightnessOverride;
    const char* middle;      // "part" or "body"
    int endBlue;             // the part's blue at its end, 0 = not drawn
};

TEST_F(SceneDrawing, PartsAreLayeredAroundTheBodyByListFlagsAndTurn)
{
    gPartImages[2][0] = MakeSolid(80, 10, kBlue);
    const LayerCase cases[] = {
        {"B plain: front at full light", false, 0, 0, 0, 0, -1, "part", 200},
        {"A plain, owner without partsBehind: still behind, darkened", true, 0, 0, 0, 0, -1, "body", 200 * 192 / 255},
        {"A front-when-turned at turn 3 without partsBehind: no swap, hidden", true, 1, 0, 3, 0, -1, "body", 0},
        {"A plain: behind, darkened", true, 0, 0, 0, 1, -1, "body", 200 * 192 / 255},
        {"A front-when-turned at turn 0: behind, darkened", true, 1, 0, 0, 1, -1, "body", 200 * 192 / 255},
        {"A front-when-turned at turn 3: front, full", true, 1, 0, 3, 1, -1, "part", 200},
        {"A front-when-turned at turn 1: hidden", true, 1, 0, 1, 1, -1, "body", 0},
        {"B behind-when-turned at turn 3: behind", false, 0, 1, 3, 1, -1, "body", 200 * 192 / 255},
        {"B behind-when-turned at turn 0: front", false, 0, 1, 0, 1, -1, "part", 200},
        {"A behind-when-turned only: never", true, 0, 1, 0, 1, -1, "body", 0},
        {"B front-when-turned only: never", false, 1, 0, 3, 1, -1, "body", 0},
        {"override 100 behind", true, 0, 0, 0, 1, 100, "body", 200 * 100 / 255},
        {"override 100 in front", false, 0, 0, 0, 1, 100, "part", 200 * 100 / 255},
        {"override 0 behind: drawn unlit, not at the default", true, 0, 0, 0, 1, 0, "body", 0},
    };
    for (const LayerCase& c : cases) {
        SetUp();
        gPartImages[2][0] = MakeSolid(80, 10, kBlue);
        Enemy* e = PlaceEnemy(300, 200);
        e->turnFrame = c.turnFrame;
        e->partsBehind = c.partsBehind;
        Part* p = AddPart(e, 10, c.listA, 0);
        p->frontWhenTurned = c.front;
        p->behindWhenTurned = c.behind;
        p->brightnessOverride = c.brightnessOverride;
        DrawEnemy(e);
        const Rgba mid = Pixel(300, 200);
        if (std::string(c.middle) == "part") {
            EXPECT_EQ(mid[0], 0) << c.name;
            EXPECT_GT(mid[2], 0) << c.name;
        } else {
            ExpectColour(mid, 200, 0, 0, c.name);
        }
        ExpectColour(Pixel(335, 200), 0, 0, c.endBlue, c.name);
    }
}

TEST_F(SceneDrawing, AMirroredPartIsFlippedLeftToRightAtTurnFrame3)
{
    gPartImages[2][0] = MakeImage(40, 10, [](int x, int) { return x < 20 ? kRed : kBlue; });
    for (int16_t turn : {0, 3}) {
        SetUp();
        gPartImages[2][0] = MakeImage(40, 10, [](int x, int) { return x < 20 ? kRed : kBlue; });
        Enemy* e = PlaceEnemy(300, 200);
        e->frame = -1;                      // no body
        Part* p = AddPart(e, 11, false, 0);
        p->turnFrame = turn;
        DrawEnemy(e);
        const Rgba left = Pixel(290, 200);
        EXPECT_EQ(left[0] > 0, turn == 0) << "turn " << turn;
        EXPECT_EQ(left[2] > 0, turn == 3) << "turn " << turn;
    }
}

TEST_F(SceneDrawing, TheHitFlashAddsThePictureOnceOrTwiceAndFallsBy16PerDrawing)
{
    const struct {
        uint16_t timer;
        int red;        // of a (60, 30, 10) body
    } cases[] = {{0, 60}, {16, 60}, {116, 60 + 60 * 100 / 255}, {216, std::min(255, 60 + 2 * (60 * 200 / 255))}};
    for (const auto& c : cases) {
        SetUp();
        gEnemyImages[1][0] = MakeSolid(40, 40, Rgba{60, 30, 10, 255});
        body_ = gEnemyImages[1][0];
        Enemy* e = PlaceEnemy(300, 200);
        e->flashTimer = c.timer;
        DrawEnemy(e);
        EXPECT_NEAR(Pixel(300, 200)[0], c.red, 4) << "timer " << c.timer;
        EXPECT_EQ(e->flashTimer, c.timer > 16 ? c.timer - 16 : 0);
    }
    // A part flashes with its owner, three times over when the owner's flash is high.
    SetUp();
    gPartImages[2][0] = MakeSolid(80, 10, Rgba{60, 30, 10, 255});
    Enemy* e = PlaceEnemy(300, 200);
    e->flashTimer = 216;
    AddPart(e, 12, false, 0);
    DrawEnemy(e);
    EXPECT_NEAR(Pixel(335, 200)[0], std::min(255, 60 + 2 * (60 * 200 / 255)), 4);
}

// A part's own flash falls by 16 each time the part is drawn and flashes at the fallen
// value; it stops at 0.
TEST_F(SceneDrawing, APartsOwnFlashFallsBy16PerDrawingAndFlashesAtTheFallenValue)
{
    gPartImages[2][0] = MakeSolid(80, 10, Rgba{60, 30, 10, 255});
    Enemy* e = PlaceEnemy(300, 200);
    Part* p = AddPart(e, 13, false, 0);
    p->flashTimer = 116;
    for (const int timer : {100, 84, 68}) {
        ClearTarget();
        DrawEnemy(e);
        EXPECT_EQ(p->flashTimer, timer);
        EXPECT_NEAR(Pixel(335, 200)[0], 60 + 60 * timer / 255, 3) << "flash " << timer;
    }
    p->flashTimer = 10;
    ClearTarget();
    DrawEnemy(e);
    EXPECT_EQ(p->flashTimer, 0);
    EXPECT_NEAR(Pixel(335, 200)[0], 60, 3) << "no flash once it has run out";
}

// The ship's body picture is the bank frame divided by 5: ten pictures over bank frames 0
// to 49, 24 (level flight) showing picture 4.
TEST_F(SceneDrawing, TheShipShowsThePictureOfItsBankFrameOverFive)
{
    for (int i = 0; i < 10; ++i) gShipImages[i] = MakeSolid(20, 20, Rgba{uint8_t(20 * (i + 1)), 100, 50, 255});
    gDeathTimer = 0;
    gShieldPoints = 0;
    gPlayerRecoil = 0;
    gPlayerMapX = 300.0;
    gPlayerMapY = 200.0;
    const struct {
        int16_t bank;
        int picture;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {19, 3}, {24, 4}, {25, 5}, {44, 8}, {49, 9}};
    for (const auto& c : cases) {
        ClearTarget();
        gPlayerBankFrame = c.bank;
        DrawPlayerShip();
        EXPECT_EQ(Pixel(300, 200)[0], 20 * (c.picture + 1)) << "bank frame " << c.bank;
    }
    gPlayerBankFrame = 24;
}

// Over the body, the arm sits back by the recoil; a full shield (and only a full one) shows
// 20 pixels behind the ship at half alpha, stepping through its four pictures every third
// frame and starting over.
TEST_F(SceneDrawing, TheArmRecoilsAndAFullShieldCyclesItsFourPicturesBehindTheShip)
{
    gShipImages[4] = MakeSolid(20, 20, kGreen);
    gShipImages[17] = MakeSolid(4, 4, kRed);
    for (int i = 0; i < 4; ++i) gShieldImages[i] = MakeSolid(10, 10, Rgba{0, 0, uint8_t(200 - 40 * i), 255});
    gDeathTimer = 0;
    gPlayerBankFrame = 24;
    gPlayerRecoil = 6;
    gPlayerMapX = 300.0;
    gPlayerMapY = 200.0;
    const struct {
        int16_t shield;
        uint32_t stageFrame;
        int picture;   // -1: no shield
    } cases[] = {{3200, 0, 0},  {3200, 2, 0},  {3200, 3, 1},  {3200, 8, 2},  {3200, 11, 3},
                 {3200, 12, 0}, {3200, 14, 0}, {3200, 15, 1}, {3199, 3, -1}, {0, 3, -1}};
    for (const auto& c : cases) {
        const std::string what = "shield " + std::to_string(c.shield) + " at frame " + std::to_string(c.stageFrame);
        ClearTarget();
        gShieldPoints = c.shield;
        gStageFrame = c.stageFrame;
        DrawPlayerShip();
        ExpectColour(Pixel(294, 200), 200, 0, 0, what + ": the arm");
        ExpectColour(Pixel(290, 200), 0, 200, 0, what + ": the body beside the arm");
        ExpectColour(Pixel(298, 200), 0, 200, 0, what + ": the body past the arm");
        const int blue = c.picture < 0 ? 0 : (200 - 40 * c.picture) * 128 / 255;
        ExpectColour(Pixel(275, 200), 0, 0, blue, what + ": the shield's left column");
        ExpectColour(Pixel(284, 200), 0, 0, blue, what + ": the shield's right column");
        ExpectColour(Pixel(285, 200), 0, 0, 0, what + ": between the shield and the body");
    }
    gShieldPoints = 0;
    gStageFrame = 0;
}

// The decoy fades in over its first frames (half of 16 per frame out, at most 127) and is
// not drawn at all while a replay is fast-forwarded.
TEST_F(SceneDrawing, TheDecoyShowsHalfOf16PerFrameOutAndNothingWhileFastForwarding)
{
    gShipImages[18] = MakeSolid(20, 20, kRed);
    gDecoyMapX = 300.0;
    gDecoyMapY = 200.0;
    const struct {
        int16_t out;
        uint8_t fastForward;
        int opacity;
    } cases[] = {{0, 0, 0}, {1, 0, 8}, {7, 0, 56}, {15, 0, 120}, {16, 0, 127}, {60, 0, 127}, {60, 1, 0}, {60, 7, 0}};
    for (const auto& c : cases) {
        ClearTarget();
        gDecoyOut = c.out;
        gFastForwardPhase = c.fastForward;
        DrawDecoyAndCursor();
        ExpectColour(Pixel(300, 200), 200 * c.opacity / 255, 0, 0,
                     "decoy out " + std::to_string(c.out) + ", fast-forward phase " + std::to_string(c.fastForward));
    }
    gDecoyOut = 0;
    gFastForwardPhase = 0;
}

// A heart shows its kind's four pictures in turn, each for four frames.
TEST_F(SceneDrawing, AHeartCyclesItsKindsFourPicturesEveryFourFrames)
{
    for (int kind = 0; kind < 2; ++kind)
        for (int cell = 0; cell < 4; ++cell)
            gItemImages[kind][cell] = MakeSolid(20, 20, Rgba{uint8_t(40 + 100 * kind), uint8_t(40 * cell), 0, 255});
    Heart& h = gHearts[0];
    h.state = HEART_ACTIVE;
    h.kind = 1;
    h.mapX = 100.0;
    h.mapY = 300.0;
    h.halfWidth = h.halfHeight = 16;
    for (const uint32_t frame : {0u, 3u, 4u, 7u, 8u, 12u, 15u, 16u}) {
        ClearTarget();
        gStageFrame = frame;
        DrawHearts(0);
        ExpectColour(Pixel(100, 300), 140, 40 * int(frame / 4 % 4), 0, "frame " + std::to_string(frame));
    }
    gStageFrame = 0;
}

TEST_F(SceneDrawing, AnEffectIsTintedAndBlendedAsItsRecordSays)
{
    DrawRectangle(0, 0, 768, 384, PackColor(0, 0, 100), 1);
    Effect& fx = GreyEffectAt100(255, 0, 0);
    fx.blendMode = DRAWBLEND_ADD;
    fx.alpha = 255;
    DrawEffect(5);
    ExpectColour(Pixel(100, 100), 200, 0, 100, "red added on blue");
    fx.mapX = 200;
    fx.blendMode = DRAWBLEND_ALPHA;
    fx.alpha = 128;
    fx.colorR = fx.colorG = fx.colorB = 255;
    DrawEffect(5);
    ExpectColour(Pixel(200, 100), 100, 100, 150, "half over blue");
    gFastForwardPhase = 1;
    fx.mapX = 300;
    DrawEffect(5);
    ExpectColour(Pixel(300, 100), 0, 0, 100, "nothing while fast-forwarded");
}

TEST_F(SceneDrawing, TheFarLayerIsDrawnInPerspectiveOnlyInItsStagesPerspectiveMode)
{
    gMapChipImages[MAPCHIP_BACKGROUND_FAR][7] = MakeSolid(64, 64, kGreen);
    for (int layer = 0; layer < 2; ++layer) {
        gBgVisible[layer] = 1;
        gBgScrollX[layer] = gBgScrollY[layer] = 0.0;
        gBgShiftX[layer] = gBgShiftY[layer] = 0;
        gBgColumns[layer] = 12;
        gBgLoopX[layer] = gBgLoopY[layer] = 0;
        gBgColumnBase[layer] = 0;
    }
    gBgRows = 6;
    for (auto& row : gBgGrid[0]) std::fill(std::begin(row), std::end(row), -1);
    gBgGrid[0][0][5] = 7;      // x 320..383, y 0..63
    const struct {
        uint16_t stage;
        int16_t mode;
        bool perspective;
    } cases[] = {
        {1, 0, true}, {1, 1, false}, {6, 0, true},  {6, 1, false}, {5, 1, true},
        {5, 0, false}, {7, 1, true}, {7, 0, false}, {2, 0, false}, {2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " mode " << c.mode);
        ClearTarget();
        gStage = c.stage;
        gBgMode = c.mode;
        DrawBackgroundLayer(0);
        if (c.perspective) {
            // Above the middle row the quad spreads away from the centre line.
            EXPECT_LT(ComputeBackgroundPerspective(320, 0), 300);
            EXPECT_GT(Pixel(300, 2)[1], 150) << "perspective reaches left of the chip's own column";
            EXPECT_GT(Pixel(350, 60)[1], 150);
        } else {
            EXPECT_EQ(Pixel(300, 2)[1], 0) << "flat";
            EXPECT_GT(Pixel(321, 2)[1], 150);
            EXPECT_GT(Pixel(383, 63)[1], 150);
            EXPECT_EQ(Pixel(384, 63)[1], 0);
        }
    }
}

struct TilePassCase {
    uint8_t grid;
    uint16_t pass;
    int16_t split;
    int32_t chip;
    bool drawn;
};

TEST_F(SceneDrawing, TilePassesSplitTheChipsAtTheStagesSplitChip)
{
    const TilePassCase cases[] = {
        {0, 1, 128, 127, true},  {0, 1, 128, 128, false}, {0, 0, 128, 128, true}, {0, 0, 128, 255, true},
        {0, 0, 128, 127, false}, {1, 0, 128, 200, true},  {1, 1, 128, 200, false}, {1, 1, 128, 5, true},
        {1, 0, 256, 255, false}, {1, 1, 256, 255, true},  {1, 1, 128, 300, false}, {1, 1, 128, 511, false},
        {0, 1, 128, -1, false},
    };
    gMapRows = 12;
    gMapColumns = 30;
    for (const TilePassCase& c : cases) {
        SetUp();
        for (int v = 0; v < 256; ++v) gMapChipImages[MAPCHIP_REAR_TILES][v] = gMapChipImages[MAPCHIP_TERRAIN][v] = 0;
        const int chipImage = MakeSolid(32, 32, kGreen);
        if (c.chip >= 0 && c.chip < 256) gMapChipImages[c.grid == 1 ? MAPCHIP_TERRAIN : MAPCHIP_REAR_TILES][c.chip] = chipImage;
        auto& grid = c.grid == 1 ? gTerrainGrid : gRearTileGrid;
        for (int r = 0; r < 12; ++r) std::fill(grid[r], grid[r] + 30, -1);
        grid[3][4] = c.chip;
        (c.grid == 1 ? gTerrainSplitChip : gBackTileSplitChip) = c.split;
        DrawMapTileLayer(c.grid, c.pass);
        EXPECT_EQ(Pixel(4 * 32 + 16, 3 * 32 + 16)[1] > 0, c.drawn)
            << "grid " << int(c.grid) << " pass " << c.pass << " split " << c.split << " chip " << c.chip;
    }
    gBackTileSplitChip = 128;
    gTerrainSplitChip = 256;
}

// The tiles cover 25 columns, so a view scrolled by half a cell still shows the last
// column's left half; the screen shake moves every tile with the field.
TEST_F(SceneDrawing, TilesReachThePartlyShownLastColumnAndShakeWithTheField)
{
    const struct {
        const char* name;
        double scrollX, scrollY;
        int shakeX, shakeY;
        int column, row;
        int left, top;   // the tile's top-left pixel
    } cases[] = {
        {"column 24 half shown", -16.0, 0.0, 0, 0, 24, 3, 752, 96},
        {"column 25 half shown", -48.0, 0.0, 0, 0, 25, 3, 752, 96},
        {"shaken right and up", 0.0, 0.0, 5, -3, 4, 3, 133, 93},
        {"shaken left and down", 0.0, 0.0, -4, 6, 4, 3, 124, 102},
    };
    gMapRows = 12;
    gMapColumns = 40;
    gBackTileSplitChip = 128;
    gMapChipImages[MAPCHIP_REAR_TILES][3] = MakeSolid(32, 32, kBlue);
    for (const auto& c : cases) {
        for (int r = 0; r < 12; ++r) std::fill(gRearTileGrid[r], gRearTileGrid[r] + 40, -1);
        gRearTileGrid[c.row][c.column] = 3;
        gScrollX = c.scrollX;
        gScrollY = c.scrollY;
        gShakeX = c.shakeX;
        gShakeY = c.shakeY;
        ClearTarget();
        DrawMapTileLayer(0, 1);
        EXPECT_GT(Pixel(c.left, c.top)[2], 150) << c.name;
        EXPECT_GT(Pixel(std::min(c.left + 31, PLAYFIELD_WIDTH - 1), c.top + 31)[2], 150) << c.name;
        EXPECT_EQ(Pixel(c.left - 1, c.top)[2], 0) << c.name;
        EXPECT_EQ(Pixel(c.left, c.top - 1)[2], 0) << c.name;
    }
    gScrollX = gScrollY = 0.0;
    gShakeX = gShakeY = 0;
    gMapRows = gMapColumns = 0;
}

// Each bar covers exactly the strip the shake uncovers, from edge to edge of the play
// field and no further: its four corners turn black, the pixels just past its inner edge
// and under the play field stay.
TEST_F(SceneDrawing, ShakeBarsCoverTheStripTheShakeUncovers)
{
    const struct {
        int shakeX, shakeY;
        int left, top, right, bottom;   // the bar, right and bottom exclusive
    } cases[] = {{-4, 0, 764, 0, 768, 384},
                 {4, 0, 0, 0, 4, 384},
                 {0, 3, 0, 0, 768, 3},
                 {0, -3, 0, 381, 768, 384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shake " << c.shakeX << "," << c.shakeY);
        DrawRectangle(0, 0, 768, 432, PackColor(255, 255, 255), 1);
        gShakeX = c.shakeX;
        gShakeY = c.shakeY;
        DrawShakeBars();
        for (const int x : {c.left, c.right - 1}) {
            for (const int y : {c.top, c.bottom - 1}) EXPECT_EQ(Pixel(x, y)[0], 0) << x << "," << y;
        }
        if (c.shakeX != 0) {
            const int keptX = c.shakeX > 0 ? c.right : c.left - 1;
            EXPECT_EQ(Pixel(keptX, 0)[0], 255);
            EXPECT_EQ(Pixel(keptX, 383)[0], 255);
        } else {
            const int keptY = c.shakeY > 0 ? c.bottom : c.top - 1;
            EXPECT_EQ(Pixel(0, keptY)[0], 255);
            EXPECT_EQ(Pixel(767, keptY)[0], 255);
        }
        EXPECT_EQ(Pixel(c.left, 384)[0], 255) << "the status strip is left alone";
        EXPECT_EQ(Pixel(c.right - 1, 384)[0], 255) << "the status strip is left alone";
    }
    gShakeX = gShakeY = 0;
}

namespace {
int gOverlayCalls = 0;
void CountOverlay() { ++gOverlayCalls; }
}  // namespace

// Once the result screen is up (clear timer past 240) a frozen frame still ends with the
// shake bars and the overlays, though the play field under them is no longer drawn.
TEST_F(SceneDrawing, AFrozenFramePastTheResultScreensStartStillDrawsShakeBarsAndOverlays)
{
    for (const uint16_t timer : {240, 241}) {
        DrawRectangle(0, 0, 768, 432, PackColor(255, 255, 255), 1);
        gStageClearTimer = timer;
        gShakeX = 4;
        gOverlayCalls = 0;
        SetFrozenFrameOverlay(CountOverlay);
        DrawFrozenFrame();
        SetFrozenFrameOverlay(DrawStatusAndOverlays);
        EXPECT_EQ(Pixel(2, 100)[0], 0) << "clear timer " << timer;
        EXPECT_EQ(gOverlayCalls, 1) << "clear timer " << timer;
    }
}

TEST_F(SceneDrawing, IndicesOutsideTheTablesAndGridsDrawNothing)
{
    // The last cell of the last row: every index past it must draw nothing.
    gEnemyImages[OBJECT_IMAGE_ROWS - 1][OBJECT_IMAGE_CELLS - 1] = MakeSolid(20, 20, kRed);
    gEnemyImages[2][1] = MakeSolid(20, 20, kGreen);
    const struct {
        int32_t typeId;
        int16_t frame;
        int green, red;
    } enemies[] = {{1, 17, 200, 0},           // a frame past its row reaches the next row
                   {34, 15, 0, 200},
                   {34, 16, 0, 0},
                   {35, 0, 0, 0},
                   {-3, 2, 0, 0},
                   {1000000, 5, 0, 0}};
    for (const auto& c : enemies) {
        ClearTarget();
        Enemy& e = gEnemies[300];
        e.typeId = c.typeId;
        e.frame = c.frame;
        e.state = ENEMY_ACTIVE;
        e.mapX = e.mapY = 100;
        e.radius = 10;
        DrawEnemy(&e);
        ExpectColour(Pixel(100, 100), c.red, c.green, 0, "type " + std::to_string(c.typeId));
    }

    // Background values beyond the chips, columns past the grid, empty grids.
    gMapChipImages[MAPCHIP_BACKGROUND_FAR][0] = MakeSolid(64, 64, kGreen);
    gBgVisible[0] = 1;
    gBgScrollX[0] = gBgScrollY[0] = 0;
    gBgShiftX[0] = gBgShiftY[0] = 0;
    gBgLoopX[0] = gBgLoopY[0] = 1;
    gBgRows = 4;
    gBgColumns[0] = 12;
    for (auto& row : gBgGrid[0]) std::fill(std::begin(row), std::end(row), 65535);
    gStage = 2;
    ClearTarget();
    DrawBackgroundLayer(0);
    EXPECT_EQ(Pixel(32, 32)[1], 0) << "chip 65535";
    for (auto& row : gBgGrid[0]) std::fill(std::begin(row), std::end(row), 0);
    gBgColumnBase[0] = 30;      // columns 30..41 of a 36-column grid
    DrawBackgroundLayer(0);
    EXPECT_GT(Pixel(32, 32)[1], 0);
    EXPECT_EQ(Pixel(6 * 64 + 32, 32)[1], 0) << "column 36 lies past the grid";
    gBgColumnBase[0] = 0;
    // Scrolled past the grid's first row and column without looping: the first row lies
    // outside the grid and ends the layer; a row starting left of the grid ends at once.
    gBgLoopX[0] = gBgLoopY[0] = 0;
    gBgScrollY[0] = 100.0;
    ClearTarget();
    DrawBackgroundLayer(0);
    EXPECT_EQ(Pixel(32, 200)[1], 0) << "first row -1";
    gBgScrollY[0] = 0.0;
    gBgScrollX[0] = 100.0;
    DrawBackgroundLayer(0);
    EXPECT_EQ(Pixel(200, 32)[1], 0) << "first column -1";
    gBgScrollX[0] = 0.0;
    gBgLoopX[0] = gBgLoopY[0] = 1;
    for (int16_t rows : {int16_t(0), int16_t(-5)}) {
        gBgRows = rows;
        ClearTarget();
        DrawBackgroundLayer(0);
        EXPECT_EQ(Pixel(32, 32)[1], 0);
    }
    gBgRows = 4;
    gBgColumns[0] = 0;
    DrawBackgroundLayer(0);
    EXPECT_EQ(Pixel(32, 32)[1], 0);

    // Tiles: a view scrolled left of the map's start reads the wrapped column, which is
    // drawn at its own place (off the field here); empty maps draw nothing.
    gMapChipImages[MAPCHIP_REAR_TILES][3] = MakeSolid(32, 32, kBlue);
    gMapRows = 12;
    gMapColumns = 30;
    for (int r = 0; r < 12; ++r) std::fill(gRearTileGrid[r], gRearTileGrid[r] + 30, -1);
    gRearTileGrid[2][29] = 3;
    gScrollX = 64.0;            // the view's left edge at map x -64
    ClearTarget();
    DrawMapTileLayer(0, 1);
    EXPECT_EQ(Pixel(16, 2 * 32 + 16)[2], 0) << "column -1 reads column 29 but is not drawn at -1";
    gScrollX = -(29 - 20) * 32.0;
    ClearTarget();
    DrawMapTileLayer(0, 1);
    EXPECT_GT(Pixel(20 * 32 + 16, 2 * 32 + 16)[2], 0) << "column 29 in view";
    gScrollX = 64.0;
    gMapColumns = 0;
    ClearTarget();
    DrawMapTileLayer(0, 1);
    gMapRows = 0;
    gMapColumns = 30;
    DrawMapTileLayer(0, 1);
    EXPECT_EQ(Pixel(48, 80)[2], 0);
    gScrollX = 0.0;
    gMapRows = gMapColumns = 0;
}

// The frozen frame's layers stacked on one pixel, each in a colour of its own: drawing the
// frame, reading the pixel and taking away the layer it shows, again and again, gives the
// layers from the top down.
struct FrozenOrderCase {
    uint8_t drillRide, frontTilesBeforeBand5;
    std::vector<std::string> topDown;
};

TEST_F(SceneDrawing, TheFrozenFrameStacksItsLayersInOrder)
{
    constexpr int X = 144, Y = 112;   // the centre of tile column 4, row 3
    struct Layer {
        std::string name;
        std::function<void(bool)> show;
    };
    std::vector<Layer> layers;
    auto colourOf = [](size_t i) { return Rgba{static_cast<uint8_t>(20 + 10 * i), 77, 33, 255}; };
    auto add = [&](const std::string& name, const std::function<void(int image, bool on)>& show) {
        const int image = MakeSolid(48, 48, colourOf(layers.size()));
        layers.push_back({name, [show, image](bool on) { show(image, on); }});
    };
    for (int band = 0; band < 6; ++band) {
        add("band " + std::to_string(band), [band](int image, bool on) {
            Enemy& e = gEnemies[ENEMY_BAND_START[band]];
            gEnemyImages[band + 1][0] = image;
            e.typeId = band + 1;
            e.frame = 0;
            e.state = on ? ENEMY_ACTIVE : ENEMY_REMOVE;
            e.mapX = X;
            e.mapY = Y;
            e.radius = 24;
            e.scalePercent = 100;
            gEnemyBandEnd[band] = static_cast<int16_t>(ENEMY_BAND_START[band] + 1);
        });
    }
    gMapRows = 12;
    gMapColumns = 30;
    for (auto* grid : {&gRearTileGrid, &gTerrainGrid})
        for (int r = 0; r < 12; ++r) std::fill((*grid)[r], (*grid)[r] + 30, -1);
    gBackTileSplitChip = 128;
    gTerrainSplitChip = 256;
    add("rear tile", [](int image, bool on) {
        gMapChipImages[MAPCHIP_REAR_TILES][5] = image;
        gRearTileGrid[3][4] = on ? 5 : -1;
    });
    add("terrain tile", [](int image, bool on) {
        gMapChipImages[MAPCHIP_TERRAIN][10] = image;
        gTerrainGrid[3][4] = on ? 10 : -1;
    });
    add("heart", [](int image, bool on) {
        for (int cell = 0; cell < 4; ++cell) gItemImages[0][cell] = image;
        Heart& h = gHearts[3];
        h.kind = 0;
        h.state = on ? HEART_ACTIVE : HEART_FREE;
        h.mapX = X;
        h.mapY = Y;
        h.halfWidth = h.halfHeight = 24;
    });
    add("ship", [](int image, bool on) {
        gShipImages[0] = image;
        gPlayerBankFrame = 0;
        gPlayerMapX = X;
        gPlayerMapY = Y;
        gDeathTimer = on ? 0 : 1;
    });
    // An opaque effect of `kind` in `slot` (slots below 400 are drawn under the ship).
    static const auto placeEffect = [](int slot, int32_t kind, int image, bool on) {
        gEffectImages[kind][0] = image;
        Effect& fx = gEffects[slot];
        fx.state = on ? EFFECT_ACTIVE : EFFECT_FREE;
        fx.kind = kind;
        fx.animFrame = 0;
        fx.mapX = X;
        fx.mapY = Y;
        fx.scale = 1.0;
        fx.radius = 24;
        fx.colorR = fx.colorG = fx.colorB = 255;
        fx.blendMode = DRAWBLEND_NONE;
        fx.alpha = 255;
    };
    add("effect below", [](int image, bool on) { placeEffect(5, 4, image, on); });
    add("effect above", [](int image, bool on) { placeEffect(405, 5, image, on); });
    add("bullet", [](int image, bool on) {
        gBulletImages[1][0] = image;
        Bullet& b = gBullets[200];
        b.typeId = 1;
        b.state = on ? BULLET_ACTIVE : BULLET_REMOVE;
        b.mapX = X;
        b.mapY = Y;
        b.size = 24;
        b.alpha = 255;
        b.animFrame = 0;
        b.scalePercent = 100;
        b.blendMode = DRAWBLEND_NONE;
        b.targetMapX = BULLET_NO_TARGET;
        b.framesAlive = 10;
        b.drawAngle = 0;
    });

    const std::vector<FrozenOrderCase> cases = {
        {0, 0, {"effect above", "terrain tile", "band 5", "bullet", "ship", "effect below", "band 4", "band 3",
                "band 2", "heart", "band 1", "rear tile", "band 0"}},
        {1, 1, {"effect above", "band 5", "terrain tile", "bullet", "effect below", "band 4", "band 3", "band 2",
                "ship", "heart", "band 1", "rear tile", "band 0"}},
    };
    for (const FrozenOrderCase& c : cases) {
        gDrillRide = c.drillRide;
        gFrontTilesBeforeBand5 = c.frontTilesBeforeBand5;
        for (Layer& l : layers) l.show(true);
        std::vector<std::string> seen;
        for (size_t step = 0; step <= layers.size(); ++step) {
            ClearTarget();
            DrawFrozenFrame();
            const Rgba p = Pixel(X, Y);
            size_t shown = layers.size();
            for (size_t i = 0; i < layers.size(); ++i)
                if (p == colourOf(i)) shown = i;
            if (shown == layers.size()) break;
            seen.push_back(layers[shown].name);
            layers[shown].show(false);
        }
        EXPECT_EQ(seen, c.topDown) << "drill ride " << int(c.drillRide) << ", front tiles first "
                                   << int(c.frontTilesBeforeBand5);
    }
    gDrillRide = 0;
    gFrontTilesBeforeBand5 = 0;
    gDeathTimer = 0;
    for (int band = 0; band < 6; ++band) gEnemyBandEnd[band] = ENEMY_BAND_START[band];
}

// A stage's shot, effect or piece is left undrawn only once it is past its own margin
// beyond the screen's edge: the stage 3 homing shot keeps 24 px, the stage 7 fourth boss's
// aimed shot 32, the stage 2 chain-link blast 16; the stage 7 second boss's pillars 96, the
// gun pieces on them 32, the connectors 64. A wide picture just past the left edge still
// shows at x 2 while it is drawn.
TEST_F(SceneDrawing, StageShotsBlastsAndPiecesAreLeftUndrawnPastTheirOwnMargins)
{
    const int picture = MakeSolid(200, 64, kGreen);
    enum What { BULLET, EFFECT, PART };
    struct Case {
        uint16_t stage;
        What what;
        int kind;
        int cell;
        int offLeft;
        bool drawn;
    };
    const Case cases[] = {
        {3, BULLET, 16, 0, 20, true},  {3, BULLET, 16, 0, 24, true},  {3, BULLET, 16, 0, 25, false},
        {7, BULLET, 21, 0, 32, true},  {7, BULLET, 21, 0, 33, false},
        {2, EFFECT, 30, 0, 16, true},  {2, EFFECT, 30, 0, 17, false},
        {7, PART, 31, 0, 96, true},    {7, PART, 31, 0, 97, false},   {7, PART, 31, 2, 32, true},
        {7, PART, 31, 2, 33, false},   {7, PART, 31, 3, 32, true},    {7, PART, 31, 3, 33, false},
        {7, PART, 32, 10, 64, true},   {7, PART, 32, 10, 65, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " kind " << c.kind << " cell " << c.cell << ", "
                                        << c.offLeft << " px off");
        ClearTarget();
        gStage = c.stage;
        gStandardSet = STDSET_1;
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        std::memset(gEffects, 0, sizeof gEffects);
        const double x = -c.offLeft;
        if (c.what == BULLET) {
            for (int cell = 0; cell < ANIM_IMAGE_CELLS; ++cell) gBulletImages[c.kind][cell] = picture;
            Bullet* b = SpawnBullet(c.kind, 1, 1, 0, 0, x, 200.0, 0.0, 0, -1.0);
            ASSERT_NE(b, nullptr);
            UpdateBulletRange(0, BULLET_POOL_SIZE);   // its set-up frame: it stays put
            ASSERT_EQ(b->mapX, x);
            DrawBullet(b);
        } else if (c.what == EFFECT) {
            for (int cell = 0; cell < ANIM_IMAGE_CELLS; ++cell) gEffectImages[c.kind][cell] = picture;
            const int16_t slot = SpawnEffect(static_cast<int16_t>(c.kind), 0, 0, 0, x, 200.0, 0.0, 1.0);
            ASSERT_GE(slot, 0);
            UpdateEffectLayer(0);   // the layer's own pass draws what it updates
            ASSERT_EQ(gEffects[slot].state, EFFECT_ACTIVE);
        } else {
            gPartImages[c.kind][c.cell] = picture;
            Enemy* owner = &gEnemies[200];
            owner->typeId = 1;
            owner->state = ENEMY_ACTIVE;
            owner->frame = -1;
            Part* p = AttachPieceB(owner, 0, c.kind, 0.0, 0.0, 0, nullptr, c.cell);
            ASSERT_NE(p, nullptr);
            UpdatePart(p);   // its set-up frame
            ASSERT_EQ(p->state, PART_ACTIVE);
            p->placed = 1;
            p->mapX = x;
            p->mapY = 200.0;
            p->brightness = 255;
            DrawPart(p, owner);
        }
        EXPECT_EQ(Pixel(2, 200)[1], c.drawn ? 200 : 0);
    }
    ClearImageTables();
}

// Stage 6's gun emplacement and pipe are drawn only while their centre is no further off
// the screen than their own radius (16, and 16 a section), though they live on a little
// further out: a wide picture would show a body past that from the screen's edge.
TEST_F(SceneDrawing, StageSixEmplacementsAndPipesAreLeftUndrawnPastTheirRadius)
{
    const int picture = MakeSolid(320, 64, kGreen);
    // Type and sub-type (its picture's cell), how far its centre lies left of the screen,
    // and whether it shows. A pipe is placed by its first section and set up 16 a further
    // section to the right.
    struct Case { int32_t type; int16_t subType; int offLeft; bool drawn; };
    const Case cases[] = {{34, 0, 16, true}, {34, 0, 17, false}, {32, 3, 48, true}, {32, 3, 49, false},
                          {32, 8, 128, true}, {32, 8, 129, false}};
    gStage = 6;
    gStandardSet = STDSET_2;
    gDifficulty = DIFF_NORMAL;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " sub-type " << c.subType << ", " << c.offLeft
                                        << " px off");
        ClearTarget();
        InitAllEnemies();
        InitAllParts();
        for (uint16_t& entry : gObstacleTable) entry = OBSTACLE_ENTRY_FREE;
        gObstacleCount = 0;
        gEnemyImages[c.type][c.subType] = picture;
        const double shift = c.type == 32 ? 16.0 * ((c.subType == 3 ? 3 : 8) - 1) : 0.0;
        Enemy* e = SpawnEnemyOfType(64, c.type, c.subType, nullptr, 0, 0, 0, 0, -c.offLeft - shift, 200.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ASSERT_EQ(e->mapX, -c.offLeft);
        EXPECT_EQ(Pixel(2, 200)[1] > 0, c.drawn) << Pixel(2, 200)[1];
    }
    ClearImageTables();
}

}  // namespace

namespace {

// A plain active bullet of type 2 at (x, y) with no beam, past its muzzle frames.
Bullet* PlaceBullet(double x, double y)
{
    Bullet* b = &gBullets[3];
    InitBullet(b);
    b->typeId = 2;
    b->state = BULLET_ACTIVE;
    b->mapX = b->tailMapX = x;
    b->mapY = b->tailMapY = y;
    b->targetMapX = BULLET_NO_TARGET;
    b->size = 16;
    b->scalePercent = 100;
    b->alpha = 255;
    b->animFrame = 0;
    b->framesAlive = 99;
    return b;
}

}  // namespace

// The head is drawn only for a frame that exists and a positive alpha: a bullet faded
// through a negative alpha shows no head, and frame -1 never reaches back into the type
// before it.
TEST_F(SceneDrawing, ABulletHeadNeedsAFrameAndAPositiveAlpha)
{
    const struct {
        const char* name;
        int32_t frame;
        int16_t alpha;
        int blue;
    } cases[] = {
        {"frame 0, alpha 255", 0, 255, 200},
        {"frame 0, alpha -200", 0, -200, 0},
        {"frame 0, alpha 0", 0, 0, 0},
        {"frame -1, alpha 255", -1, 255, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        gBulletImages[1][11] = MakeSolid(16, 16, kRed);
        gBulletImages[2][0] = MakeSolid(16, 16, kBlue);
        Bullet* b = PlaceBullet(200, 150);
        b->animFrame = c.frame;
        b->alpha = static_cast<uint16_t>(c.alpha);
        DrawBullet(b);
        ExpectColour(Pixel(200, 150), 0, 0, c.blue, c.name);
    }
}

// Above and below the field a bullet is kept in the picture up to its own size past the
// edge, as at the sides: a tall picture reaching back into the field shows while its centre
// is within 16 px of the edge, and not a pixel further.
TEST_F(SceneDrawing, ABulletIsLeftOutOnlyPastItsSizeAboveOrBelowTheField)
{
    const struct {
        double y;
        int probeY;   // a pixel inside the field the picture covers while drawn
        bool drawn;
    } cases[] = {{-16.0, 2, true}, {-17.0, 2, false}, {400.0, 380, true}, {401.0, 380, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre at y " << c.y);
        SetUp();
        gBulletImages[2][0] = MakeSolid(16, 80, kBlue);
        DrawBullet(PlaceBullet(200, c.y));
        ExpectColour(Pixel(200, c.probeY), 0, 0, c.drawn ? 200 : 0, "inside the field");
    }
}

// The muzzle flash of a shot sits at the ship plus the shot's offset, on both axes.
TEST_F(SceneDrawing, AShotsMuzzleFlashIsDrawnAtTheShipPlusItsOffset)
{
    gWeaponImages[0][0] = MakeSolid(6, 6, kGreen);
    gPlayerMapX = 300.0;
    gPlayerMapY = 200.0;
    gPlayerAngle = 0;
    const struct {
        double dx, dy;
    } offsets[] = {{40.0, 0.0}, {0.0, 30.0}, {-40.0, -30.0}};
    for (const auto& o : offsets) {
        ClearTarget();
        std::memset(&gPlayerShots, 0, sizeof gPlayerShots);
        gPlayerShots.state[0] = SHOT_FLYING;
        gPlayerShots.kind[0] = 0;
        gPlayerShots.frame[0] = -1;        // the flash alone
        gPlayerShots.mapX[0] = 300.0;
        gPlayerShots.mapY[0] = 200.0;
        gPlayerShots.drawSize[0] = 16;
        gPlayerShots.scaleTarget[0] = 100.0;
        gPlayerShots.halfAge[0] = 0;
        gPlayerShots.shipOffsetX[0] = o.dx;
        gPlayerShots.shipOffsetY[0] = o.dy;
        DrawPlayerShot(0);
        const std::string at = std::to_string(o.dx) + ", " + std::to_string(o.dy);
        ExpectColour(Pixel(static_cast<int>(300 + o.dx), static_cast<int>(200 + o.dy)), 0, 200, 0, "flash at " + at);
        ExpectColour(Pixel(static_cast<int>(300 - o.dx), static_cast<int>(200 - o.dy)), 0, 0, 0, "mirror of " + at);
    }
}

// A shot other than a slash is left undrawn once its centre lies further off the screen
// than its own draw size, on either axis: a tall or wide picture would still show past that.
TEST_F(SceneDrawing, AShotIsLeftUndrawnPastItsDrawSizeOnEitherAxis)
{
    gWeaponImages[0][0] = MakeSolid(200, 200, kGreen);
    const struct {
        int x, y;
        bool drawn;
    } cases[] = {
        {300, -16, true}, {300, -17, false}, {300, -1, true},  {-16, 200, true},
        {-17, 200, false}, {784, 200, true}, {785, 200, false}, {300, 400, true},
        {300, 401, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shot at (" << c.x << ", " << c.y << ")");
        ClearTarget();
        std::memset(&gPlayerShots, 0, sizeof gPlayerShots);
        gPlayerShots.state[0] = SHOT_FLYING;
        gPlayerShots.kind[0] = 0;
        gPlayerShots.frame[0] = 0;
        gPlayerShots.mapX[0] = c.x;
        gPlayerShots.mapY[0] = c.y;
        gPlayerShots.drawSize[0] = 16;
        gPlayerShots.scale[0] = 100.0;
        DrawPlayerShot(0);
        const int px = std::clamp(c.x, 2, 765), py = std::clamp(c.y, 2, 381);
        ExpectColour(Pixel(px, py), 0, c.drawn ? 200 : 0, 0, "");
    }
    std::memset(&gPlayerShots, 0, sizeof gPlayerShots);
}

// Any channel below 255 tints the effect; each channel alone is enough.
TEST_F(SceneDrawing, AnEffectIsTintedByAnyOneChannel)
{
    const struct {
        uint16_t r, g, b;
    } cases[] = {{100, 255, 255}, {255, 100, 255}, {255, 255, 100}, {255, 255, 255}};
    for (const auto& c : cases) {
        SetUp();
        GreyEffectAt100(c.r, c.g, c.b);
        DrawEffect(5);
        const std::string name = std::to_string(c.r) + "/" + std::to_string(c.g) + "/" + std::to_string(c.b);
        ExpectColour(Pixel(100, 100), 200 * c.r / 255, 200 * c.g / 255, 200 * c.b / 255, name);
    }
}

// Up to the 240th frame of the stage clear the objects still show, the ship's shots and
// the hearts too; from the 241st the
// result screen has the field and none of them is drawn.
TEST_F(SceneDrawing, TheResultScreenHidesEveryObjectFromFrame241)
{
    for (const uint16_t timer : {240, 241}) {
        SetUp();
        const bool shown = timer == 240;
        const std::string when = "clear timer " + std::to_string(timer);
        gStageClearTimer = timer;
        PlaceEnemy(100, 100);
        DrawEnemy(&gEnemies[200]);
        ExpectColour(Pixel(100, 100), shown ? 200 : 0, 0, 0, "enemy, " + when);

        Enemy* owner = PlaceEnemy(500, 100);
        owner->frame = -1;
        gPartImages[2][0] = MakeSolid(20, 20, kBlue);
        AddPart(owner, 14, false, 0)->brightness = 255;
        DrawPart(&gParts[14], owner);
        ExpectColour(Pixel(500, 100), 0, 0, shown ? 200 : 0, "part, " + when);

        gFlyerImages[1][0] = MakeSolid(20, 20, kGreen);
        Flyer* f = &gFlyers[0];
        f->state = FLYER_ACTIVE;
        f->kind = 1;
        f->frame = 0;
        f->mapX = 200;
        f->mapY = 100;
        f->radius = 10;
        f->brightness = 255;
        DrawFlyer(f);
        ExpectColour(Pixel(200, 100), 0, shown ? 200 : 0, 0, "flyer, " + when);

        gBulletImages[2][0] = MakeSolid(16, 16, kBlue);
        DrawBullet(PlaceBullet(300, 100));
        ExpectColour(Pixel(300, 100), 0, 0, shown ? 200 : 0, "bullet, " + when);

        gEffectImages[4][0] = MakeSolid(20, 20, kRed);
        Effect& fx = gEffects[6];
        fx.state = EFFECT_ACTIVE;
        fx.kind = 4;
        fx.mapX = 400;
        fx.mapY = 100;
        fx.scale = 1.0;
        fx.radius = 10;
        fx.colorR = fx.colorG = fx.colorB = 255;
        DrawEffect(6);
        ExpectColour(Pixel(400, 100), shown ? 200 : 0, 0, 0, "effect, " + when);

        gWeaponImages[0][0] = MakeSolid(20, 20, kGreen);
        gPlayerShots.state[0] = SHOT_FLYING;
        gPlayerShots.kind[0] = 0;
        gPlayerShots.frame[0] = 0;
        gPlayerShots.mapX[0] = 600.0;
        gPlayerShots.mapY[0] = 100.0;
        gPlayerShots.drawSize[0] = 16;
        gPlayerShots.scale[0] = 100.0;
        DrawPlayerShot(0);
        ExpectColour(Pixel(600, 100), 0, shown ? 200 : 0, 0, "shot, " + when);

        gItemImages[1][0] = MakeSolid(20, 20, kBlue);
        gHearts[0].state = HEART_ACTIVE;
        gHearts[0].kind = 1;
        gHearts[0].mapX = 100.0;
        gHearts[0].mapY = 300.0;
        gHearts[0].halfWidth = gHearts[0].halfHeight = 16;
        DrawHearts(0);
        ExpectColour(Pixel(100, 300), 0, 0, shown ? 200 : 0, "heart, " + when);
    }
}

namespace {

// Flat near layer: `columns` x `rows` grid, nothing repeating, no shift, no scroll.
void PlainNearLayer(int columns, int rows)
{
    const int layer = 1;
    gBgVisible[layer] = 1;
    gBgScrollX[layer] = gBgScrollY[layer] = 0.0;
    gBgShiftX[layer] = gBgShiftY[layer] = 0;
    gBgColumns[layer] = static_cast<int16_t>(columns);
    gBgLoopX[layer] = gBgLoopY[layer] = 0;
    gBgColumnBase[layer] = 0;
    gBgRows = static_cast<int16_t>(rows);
    for (auto& row : gBgGrid[layer]) std::fill(std::begin(row), std::end(row), -1);
}

}  // namespace

// A shifted layer wraps its index once, on either axis: the cells past the grid's end
// show the grid's first row or column again.
TEST_F(SceneDrawing, AShiftedLayerShowsItsFirstRowOrColumnAgainPastItsEnd)
{
    struct Case {
        const char* name;
        int16_t shiftX, shiftY;
        int copyX, copyY;     // a pixel of the wrapped copy of chip (column 1, row 1)
    };
    const Case cases[] = {
        {"rows, shifted up", 0, -10, 96, 4 * 64 + 64 - 10 + 32},
        {"columns, shifted left", -10, 0, 4 * 64 + 64 - 10 + 32, 96},
    };
    for (const Case& c : cases) {
        SetUp();
        gStage = 2;
        gMapChipImages[MAPCHIP_BACKGROUND_FAR + 1][7] = MakeSolid(64, 64, kGreen);
        PlainNearLayer(4, 4);
        gBgGrid[1][1][1] = 7;
        gBgShiftX[1] = c.shiftX;
        gBgShiftY[1] = c.shiftY;
        DrawBackgroundLayer(1);
        EXPECT_GT(Pixel(96 + c.shiftX, 96 + c.shiftY)[1], 150) << c.name << ": the chip itself";
        EXPECT_GT(Pixel(c.copyX, c.copyY)[1], 150) << c.name << ": its wrapped copy";
    }
}

// A 4x4 near layer repeats its grid past the last column or row only on an axis that
// loops; on one that does not, the row (or the whole layer) ends at the grid's edge.
TEST_F(SceneDrawing, ANearLayerRepeatsPastItsGridOnlyOnALoopingAxis)
{
    struct Case {
        const char* name;
        uint8_t loopX, loopY;
        bool copyRight, copyBelow;   // chip (0, 0) seen again at column 4 / row 4
    };
    const Case cases[] = {
        {"no loop", 0, 0, false, false},
        {"columns loop", 1, 0, true, false},
        {"rows loop", 0, 1, false, true},
        {"both loop", 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gStage = 2;
        gMapChipImages[MAPCHIP_BACKGROUND_FAR + 1][7] = MakeSolid(64, 64, kGreen);
        PlainNearLayer(4, 4);
        gBgLoopX[1] = c.loopX;
        gBgLoopY[1] = c.loopY;
        gBgGrid[1][0][0] = 7;
        DrawBackgroundLayer(1);
        EXPECT_GT(Pixel(32, 32)[1], 150) << c.name << ": the chip itself";
        EXPECT_EQ(Pixel(4 * 64 + 32, 32)[1] > 150, c.copyRight) << c.name << ": column 4";
        EXPECT_EQ(Pixel(32, 4 * 64 + 32)[1] > 150, c.copyBelow) << c.name << ": row 4";
    }
}

// An empty background cell draws nothing, whatever picture sits next to the layer's chips.
TEST_F(SceneDrawing, AnEmptyBackgroundCellDrawsNothing)
{
    gStage = 2;
    // The last far chip lies just before the near layer's chip 0 in the table.
    gMapChipImages[MAPCHIP_BACKGROUND_FAR][MAP_CHIP_IMAGES - 1] = MakeSolid(64, 64, kGreen);
    gMapChipImages[MAPCHIP_BACKGROUND_FAR + 1][7] = MakeSolid(64, 64, kBlue);
    PlainNearLayer(4, 4);
    gBgGrid[1][0][0] = 7;
    DrawBackgroundLayer(1);
    EXPECT_GT(Pixel(32, 32)[2], 150) << "the one chip";
    EXPECT_EQ(Pixel(96, 32)[1], 0) << "an empty cell beside it";
    EXPECT_EQ(Pixel(96, 32)[2], 0) << "an empty cell beside it";

    // On the far layer, a value one past its chips draws nothing either, though the near
    // layer's chip 0 follows in the table.
    SetUp();
    gStage = 2;
    gMapChipImages[MAPCHIP_BACKGROUND_NEAR][0] = MakeSolid(64, 64, kGreen);
    gBgVisible[0] = 1;
    gBgScrollX[0] = gBgScrollY[0] = 0.0;
    gBgShiftX[0] = gBgShiftY[0] = 0;
    gBgLoopX[0] = gBgLoopY[0] = 0;
    gBgColumnBase[0] = 0;
    gBgColumns[0] = 4;
    gBgRows = 4;
    for (auto& row : gBgGrid[0]) std::fill(std::begin(row), std::end(row), -1);
    gBgGrid[0][0][1] = MAP_CHIP_IMAGES;
    DrawBackgroundLayer(0);
    EXPECT_EQ(Pixel(96, 32)[1], 0) << "chip " << MAP_CHIP_IMAGES;
}

// A chip hanging off the left or top edge by all but four pixels still shows those four.
TEST_F(SceneDrawing, ABackgroundChipAlmostOffTheEdgeStillShowsItsLastPixels)
{
    const struct {
        const char* name;
        double scrollX, scrollY;
        int x, y;
    } cases[] = {
        {"left edge", -60.0, 0.0, 2, 32},
        {"top edge", 0.0, -60.0, 32, 2},
    };
    for (const auto& c : cases) {
        SetUp();
        gStage = 2;
        gMapChipImages[MAPCHIP_BACKGROUND_FAR + 1][7] = MakeSolid(64, 64, kGreen);
        PlainNearLayer(12, 6);
        gBgGrid[1][0][0] = 7;
        gBgGrid[1][1][0] = 7;
        gBgGrid[1][0][1] = 7;
        gBgScrollX[1] = c.scrollX;
        gBgScrollY[1] = c.scrollY;
        DrawBackgroundLayer(1);
        EXPECT_GT(Pixel(c.x, c.y)[1], 150) << c.name;
    }
}

// For its first four frames a bullet shows the muzzle picture of that frame at its tail;
// from the fifth on, nothing there.
TEST_F(SceneDrawing, ABulletShowsItsMuzzleFrameAtItsTailForFourFrames)
{
    // Cell 4 has a picture too: it must not show as a fifth muzzle frame.
    const Rgba colours[5] = {kRed, kGreen, kBlue, Rgba{200, 200, 0, 255}, Rgba{0, 200, 200, 255}};
    for (const int16_t alive : {0, 1, 2, 3, 4, 99}) {
        SetUp();
        for (int cell = 0; cell < 5; ++cell) gBulletImages[2][cell] = MakeSolid(10, 10, colours[cell]);
        Bullet* b = PlaceBullet(200, 150);
        b->animFrame = -1;
        b->tailMapX = 300;
        b->tailMapY = 120;
        b->framesAlive = alive;
        DrawBullet(b);
        const Rgba want = alive < 4 ? colours[alive] : Rgba{0, 0, 0, 255};
        ExpectColour(Pixel(300, 120), want[0], want[1], want[2], "alive " + std::to_string(alive));
        ExpectColour(Pixel(200, 150), 0, 0, 0, "no head, alive " + std::to_string(alive));
    }
}

// A beam fades twice as fast as its bullet: its band shows at 2 x |alpha| - 254, gone at
// 127 and below, full from 255 on, the sign of a fading alpha ignored.
TEST_F(SceneDrawing, ABeamsBandShowsAtTwiceItsAlphaLess254)
{
    const struct {
        int16_t alpha;
        int opacity;
    } cases[] = {{127, 0}, {128, 2}, {160, 66}, {200, 146}, {254, 254}, {255, 255}, {400, 255}, {-200, 146}};
    BuildTrigTables();   // the band's corners are turned a quarter from its angle
    const int band = MakeSolid(32, 16, kGreen);
    for (const auto& c : cases) {
        SetUp();
        gLaserTailImages[0] = band;
        Bullet* b = PlaceBullet(100, 100);
        b->animFrame = -1;             // the band alone, no head or end picture
        b->alpha = static_cast<uint16_t>(c.alpha);
        b->targetMapX = 200;
        b->targetMapY = 150;
        b->tailMapX = 400;
        b->tailMapY = 150;
        b->beamWidth = 8;
        b->beamImage = 0;
        b->drawAngle = 0;
        DrawBullet(b);
        ExpectColour(Pixel(300, 150), 0, 200 * c.opacity / 255, 0, "alpha " + std::to_string(c.alpha), 2);
        ExpectColour(Pixel(300, 170), 0, 0, 0, "beside the band, alpha " + std::to_string(c.alpha));
    }
}

// A beam's end shows cells 8 to 11 of its type in turn, each for two frames, at the beam's
// width over 24 and at the bullet's own opacity.
TEST_F(SceneDrawing, ABeamsEndCyclesItsFourCellsEveryTwoFramesAtItsWidthOver24)
{
    BuildTrigTables();
    const Rgba colours[4] = {kRed, kGreen, kBlue, Rgba{200, 200, 0, 255}};
    int cells[4];
    for (int i = 0; i < 4; ++i) cells[i] = MakeSolid(10, 10, colours[i]);
    const struct {
        uint16_t frame;
        int cell;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 0}, {13, 2}};
    for (const auto& c : cases) {
        SetUp();
        for (int i = 0; i < 4; ++i) gBulletImages[2][8 + i] = cells[i];
        gStageFrame = c.frame;
        Bullet* b = PlaceBullet(100, 100);   // its head (cell 0) has no picture
        b->alpha = 200;
        b->blendMode = DRAWBLEND_ALPHA;
        b->targetMapX = 300;
        b->targetMapY = 200;
        b->beamWidth = 48;                   // twice the size: 20 pixels across
        DrawBullet(b);
        const std::string what = "stage frame " + std::to_string(c.frame);
        const Rgba& want = colours[c.cell];
        ExpectColour(Pixel(300, 200), want[0] * 200 / 255, want[1] * 200 / 255, want[2] * 200 / 255, what);
        ExpectColour(Pixel(308, 208), want[0] * 200 / 255, want[1] * 200 / 255, want[2] * 200 / 255,
                     what + ", near the corner");
        ExpectColour(Pixel(312, 200), 0, 0, 0, what + ", past the edge");
    }
    gStageFrame = 0;
}

// An enemy shrunk to any scale above 0 is drawn at that scale, its parts with it, and
// spends its flash; at 0 or below it and its parts are not drawn and its flash waits.
TEST_F(SceneDrawing, AShrunkEnemyIsDrawnAtItsScaleWithItsPartsAndNothingAtZero)
{
    const struct {
        double percent;
        int bodyHalf;       // half the 40-pixel body as drawn, 0 = not drawn
        int partHalf;       // half the 80-pixel part as drawn
    } cases[] = {{100, 20, 40}, {50, 10, 20}, {25, 5, 10}, {0, 0, 0}, {-50, 0, 0}};
    for (const auto& c : cases) {
        SetUp();
        body_ = 0;
        gPartImages[2][0] = MakeSolid(80, 16, kBlue);
        Enemy* e = PlaceEnemy(300, 200);
        e->scalePercent = c.percent;
        e->flashTimer = 10;
        AddPart(e, 14, false, 0);
        gParts[14].mapY = 260;
        DrawEnemy(e);
        const std::string what = "scale " + std::to_string(c.percent);
        const bool drawn = c.bodyHalf > 0;
        EXPECT_EQ(e->flashTimer, drawn ? 0 : 10) << what;
        if (!drawn) {
            ExpectColour(Pixel(300, 200), 0, 0, 0, what + " body");
            ExpectColour(Pixel(300, 260), 0, 0, 0, what + " part");
            continue;
        }
        // Each picture reaches its drawn edge and no further.
        ExpectColour(Pixel(300 + c.bodyHalf - 2, 200), 200, 0, 0, what + " body inside");
        ExpectColour(Pixel(300 + c.bodyHalf + 2, 200), 0, 0, 0, what + " body outside");
        EXPECT_GT(Pixel(300 + c.partHalf - 2, 260)[2], 0) << what << " part inside";
        ExpectColour(Pixel(300 + c.partHalf + 2, 260), 0, 0, 0, what + " part outside");
    }
}
