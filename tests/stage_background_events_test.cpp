#include <gtest/gtest.h>

#include <vector>

#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/trig_tables.h"
#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/scroll_state.h"
#include "tests/fmf_fixture.h"
#include "tests/kept_game_state.h"

namespace {

// Event points of the map, in tiles: E0 at column 40, row 30; E1 at column 60, row 20.
constexpr int E0_COLUMN = 40, E0_ROW = 30;
constexpr int E1_COLUMN = 60, E1_ROW = 20;
constexpr int E0_X = E0_COLUMN * 32, E0_Y = E0_ROW * 32;   // 1280, 960
constexpr int E1_X = E1_COLUMN * 32, E1_Y = E1_ROW * 32;   // 1920, 640

// Divisors no stage sets, so that a stage that leaves them alone shows it.
constexpr double UNTOUCHED_DIVISOR = 5.0;

// A view standing still over an empty map whose event points are set; each frame is one
// UpdateScroll, which applies the stage's background events.
class BackgroundEventsTest : public GameStateTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        InitAllEnemies();
        ResetStageMapGrids();
        gMapColumns = 100;
        gMapRows = 60;
        gEventPointCol[0] = E0_COLUMN;
        gEventPointRow[0] = E0_ROW;
        gEventPointCol[1] = E1_COLUMN;
        gEventPointRow[1] = E1_ROW;
        gStageFrame = 10;   // away from the frame that restarts the stage tune
        gIntroPlaying = 0;
        gCheckpointIndex = 0;
        gLoopIndex = -1;
        gLoopDone[0] = gLoopDone[1] = 0;
        gBossSlot = -1;
        gBgRows = 6;
        gBgMode = 0;
        gFrontTilesBeforeBand5 = 0;
        for (int i = 0; i < BG_LAYER_COUNT; i++) {
            gBgColumns[i] = 12;
            gBgColumnBase[i] = 0;
            gBgParallaxDivisor[i] = UNTOUCHED_DIVISOR;
            gBgScrollX[i] = gBgScrollY[i] = 0.0;
            // Left over from an earlier frame: every frame starts the events afresh.
            gBgShiftX[i] = gBgShiftY[i] = 99;
            gBgVisible[i] = gBgLoopX[i] = gBgLoopY[i] = 0;
        }
    }
    void TearDown() override
    {
        gStage = 0;
        gBgMode = 0;
        gFrontTilesBeforeBand5 = 0;
        gLoopIndex = -1;
        gLoopDone[0] = gLoopDone[1] = 0;
        gCheckpointIndex = 0;
        for (int i = 0; i < BG_LAYER_COUNT; i++) {
            gBgColumns[i] = 12;
            gBgColumnBase[i] = 0;
            gBgShiftX[i] = gBgShiftY[i] = 0;
            gBgVisible[i] = gBgLoopX[i] = gBgLoopY[i] = 1;
            gBgScrollX[i] = gBgScrollY[i] = 0.0;
        }
        gBgParallaxDivisor[0] = 8.0;
        gBgParallaxDivisor[1] = 2.0;
        InitAllEnemies();
    }

    static void ViewAt(double left, double top, uint16_t dir = 0, double speed = 0.0)
    {
        gScrollX = -left;
        gScrollY = -top;
        UpdateViewEdges();
        gScrollDir = dir;
        gScrollSpeed = speed;
    }
};

struct EventCase {
    const char* name;
    uint16_t stage;
    double left, top;
    uint16_t dir;
    int16_t modeBefore;
    // What the frame leaves.
    int16_t mode;
    int16_t shiftX[2], shiftY[2];
    uint8_t visible[2];
    double divisor[2];
    int16_t columns1;
    uint8_t loopX1;
    uint8_t frontTiles;
};

constexpr double U = UNTOUCHED_DIVISOR;

}  // namespace

// Each stage's rule, on both sides of its event points (edges in map pixels: left, top,
// right = left + 768, bottom = top + 384).
TEST_F(BackgroundEventsTest, EachStageSetsModeShiftsLayersAndDivisorsByItsEventPoints)
{
    const EventCase cases[] = {
        {"1: left short of E0", 1, E0_X - 1, 0, 0, 0, 0, {0, 0}, {10, 16}, {1, 1}, {U, U}, 12, 1, 1},
        {"1: left on E0", 1, E0_X, 0, 0, 0, 1, {0, 0}, {10, 16}, {1, 1}, {U, U}, 12, 1, 1},
        {"3: right on E0, top on E0", 3, E0_X - 768, E0_Y, 0, 0, 1, {416, 112}, {0, 0}, {1, 1}, {U, U}, 12, 1, 0},
        {"3: right short of E0", 3, E0_X - 769, E0_Y, 0, 1, 0, {0, 0}, {76, -640}, {1, 1}, {U, U}, 12, 1, 0},
        {"3: top below E0", 3, E0_X - 768, E0_Y + 1, 0, 1, 0, {0, 0}, {76, -640}, {1, 1}, {U, U}, 12, 1, 0},
        {"4: bottom on E1", 4, 0, E1_Y - 384, 0, 0, 2, {0, 0}, {0, 17}, {1, 1}, {8.0, 2.0}, 12, 1, 0},
        {"4: bottom past E1", 4, 0, E1_Y - 383, 0, 0, 1, {0, 0}, {0, 0}, {0, 1}, {8.0, 1.25}, 12, 1, 0},
        {"4: bottom on E0", 4, 0, E0_Y - 384, 0, 0, 1, {0, 0}, {0, 0}, {0, 1}, {8.0, 1.25}, 12, 1, 0},
        {"4: bottom past E0", 4, 0, E0_Y - 383, 0, 1, 0, {340, -176}, {0, 0}, {1, 1}, {8.0, 2.0}, 12, 1, 0},
        {"5: left short of E0", 5, E0_X - 1, 0, 0, 0, 0, {0, 0}, {0, 17}, {1, 1}, {8.0, 2.0}, 12, 1, 1},
        {"5: between E0 and E1", 5, E1_X - 1, 0, 0, 1, 1, {0, -256}, {10, 25}, {0, 1}, {3.0, 1.25}, 12, 1, 1},
        {"5: left on E1", 5, E1_X, 0, 0, 1, 1, {0, 0}, {10, 25}, {1, 1}, {3.0, 1.25}, 24, 0, 1},
        {"6: left short of E0", 6, E0_X - 1, 0, 0, 1, 0, {0, 0}, {21, 0}, {1, 0}, {U, U}, 12, 1, 0},
        {"6: left on E0", 6, E0_X, 0, 0, 0, 1, {0, 0}, {0, 0}, {1, 1}, {U, U}, 12, 1, 0},
        {"6: left on E1", 6, E1_X, 0, 0, 0, 2, {0, 0}, {0, 0}, {1, 1}, {U, U}, 12, 1, 0},
        {"7: scrolling toward +x", 7, 0, 0, 0, 0, 1, {0, 0}, {10, 21}, {1, 1}, {U, U}, 12, 1, 0},
        {"7: scrolling down", 7, 0, 0, 256, 1, 0, {0, 32}, {0, -628}, {1, 1}, {U, U}, 12, 1, 0},
        {"7: scrolling toward -x", 7, 0, 0, 512, 1, 0, {0, 32}, {0, -628}, {1, 1}, {U, U}, 12, 1, 0},
        {"8: mode 1 (set by the stage's objects)", 8, 0, 0, 0, 1, 1, {0, 0}, {4, 16}, {1, 1}, {8.0, 4.0}, 12, 1, 0},
        {"8: mode 0", 8, 0, 0, 0, 0, 0, {0, 0}, {4, 16}, {1, 1}, {8.0, 2.0}, 12, 1, 0},
        {"8: mode 2", 8, 0, 0, 0, 2, 2, {0, 0}, {4, 16}, {1, 1}, {8.0, 2.0}, 12, 1, 0},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gStage = c.stage;
        gBgMode = c.modeBefore;
        ViewAt(c.left, c.top, c.dir);
        UpdateScroll();
        EXPECT_EQ(gBgMode, c.mode);
        for (int i = 0; i < BG_LAYER_COUNT; i++) {
            SCOPED_TRACE(testing::Message() << "layer " << i);
            EXPECT_EQ(gBgShiftX[i], c.shiftX[i]);
            EXPECT_EQ(gBgShiftY[i], c.shiftY[i]);
            EXPECT_EQ(gBgVisible[i], c.visible[i]);
            EXPECT_EQ(gBgParallaxDivisor[i], c.divisor[i]);
            EXPECT_EQ(gBgLoopY[i], 1);
        }
        EXPECT_EQ(gBgLoopX[0], 1);
        EXPECT_EQ(gBgLoopX[1], c.loopX1);
        EXPECT_EQ(gBgColumns[0], 12);
        EXPECT_EQ(gBgColumns[1], c.columns1);
        EXPECT_EQ(gFrontTilesBeforeBand5, c.frontTiles);
        EXPECT_EQ(gScrollX, -c.left) << "the events never move the view";
        EXPECT_EQ(gScrollY, -c.top);
    }
}

// The layers move by parallax from frame to frame; only a change of background mode puts
// them back where the view's scroll says, with the mode's column block.
TEST_F(BackgroundEventsTest, AModeChangeRecomputesTheLayersFromTheView)
{
    constexpr int E = 50;   // E0 at 1600 pixels
    gEventPointCol[0] = E;
    gStage = 1;
    gBgColumns[0] = 12;   // 768 pixels a period
    gBgColumns[1] = 10;   // 640
    gBgParallaxDivisor[0] = 8.0;
    gBgParallaxDivisor[1] = 2.0;
    for (int i = 0; i < BG_LAYER_COUNT; i++) gBgLoopX[i] = gBgLoopY[i] = 1;
    gBgScrollX[0] = -3.0;
    gBgScrollX[1] = -7.0;
    gBgScrollY[0] = gBgScrollY[1] = -1.0;
    ViewAt(E * 32 - 2, 100, 0, 1.0);

    UpdateScroll();   // left 1599: mode 0 as before
    EXPECT_EQ(gBgMode, 0);
    EXPECT_DOUBLE_EQ(gBgScrollX[0], -3.125);
    EXPECT_DOUBLE_EQ(gBgScrollX[1], -7.5);
    EXPECT_DOUBLE_EQ(gBgScrollY[0], -1.0);
    EXPECT_EQ(gBgColumnBase[0], 0);
    EXPECT_EQ(gBgColumnBase[1], 0);

    UpdateScroll();   // left 1600: mode 1
    EXPECT_EQ(gBgMode, 1);
    EXPECT_DOUBLE_EQ(gBgScrollX[0], -200.0);
    EXPECT_DOUBLE_EQ(gBgScrollX[1], -800.0 + 640.0) << "wrapped into one period";
    EXPECT_DOUBLE_EQ(gBgScrollY[0], -12.5);
    EXPECT_DOUBLE_EQ(gBgScrollY[1], -50.0);
    EXPECT_EQ(gBgColumnBase[0], 12);
    EXPECT_EQ(gBgColumnBase[1], 10);

    UpdateScroll();   // still mode 1: parallax only
    EXPECT_DOUBLE_EQ(gBgScrollX[0], -200.125);
    EXPECT_DOUBLE_EQ(gBgScrollX[1], -160.5);
    EXPECT_EQ(gBgColumnBase[1], 10);

    gScrollDir = 512;   // back over E0
    UpdateScroll();     // left 1600
    UpdateScroll();     // left 1599: mode 0
    EXPECT_EQ(gBgMode, 0);
    EXPECT_EQ(gViewLeft, E * 32 - 1);
    EXPECT_DOUBLE_EQ(gBgScrollX[0], gScrollX / 8.0);
    EXPECT_DOUBLE_EQ(gBgScrollX[1], gScrollX / 2.0 + 640.0);
    EXPECT_EQ(gBgColumnBase[0], 0);
    EXPECT_EQ(gBgColumnBase[1], 0);

    // Scrolling down, the layers follow the view up the screen by their own divisors.
    const double farY = gBgScrollY[0], nearY = gBgScrollY[1];
    gScrollDir = 256;
    UpdateScroll();
    EXPECT_EQ(gViewTop, 101);
    EXPECT_DOUBLE_EQ(gBgScrollY[0], farY - 1.0 / 8.0);
    EXPECT_DOUBLE_EQ(gBgScrollY[1], nearY - 1.0 / 2.0);
}

// Stage 5's near layer widens to 24 columns past E1 and stops repeating: on the first such
// frame both layers are put back where the view says and the near one at its start.
TEST_F(BackgroundEventsTest, StageFiveWidensTheNearLayerPastE1OnceAndHoldsItsColumnBlock)
{
    gStage = 5;
    gBgMode = 1;   // already past E0
    gBgColumnBase[0] = gBgColumnBase[1] = 12;
    gBgScrollX[0] = -5.0;
    gBgScrollX[1] = -6.0;
    ViewAt(E1_X, 100);

    UpdateScroll();
    EXPECT_EQ(gBgColumns[1], 24);
    EXPECT_DOUBLE_EQ(gBgScrollX[0], -E1_X / 8.0) << "by the far divisor in force before the switch";
    EXPECT_DOUBLE_EQ(gBgScrollY[0], -100.0 / 8.0);
    EXPECT_DOUBLE_EQ(gBgScrollY[1], -100.0 / 2.0);
    EXPECT_EQ(gBgScrollX[1], 0.0);
    EXPECT_EQ(gBgColumnBase[1], 12);

    gBgScrollX[0] = -5.0;
    gBgScrollX[1] = -6.0;
    UpdateScroll();   // still 24 columns: left alone
    EXPECT_EQ(gBgScrollX[0], -5.0);
    EXPECT_EQ(gBgScrollX[1], -6.0);

    gStageFrame = 1;   // a stage's first frame counts the layer as 12 columns wide
    UpdateScroll();
    EXPECT_DOUBLE_EQ(gBgScrollX[0], -E1_X / 8.0);
    EXPECT_EQ(gBgScrollX[1], 0.0);

    // A column block beyond the near layer's first 12 is taken back, with its scroll.
    for (const int32_t base : {24, 12}) {
        SCOPED_TRACE(base);
        gStageFrame = 10;
        ViewAt(E0_X + 32, 100);
        gBgColumnBase[1] = base;
        gBgScrollX[1] = -50.0;
        UpdateScroll();
        EXPECT_EQ(gBgColumnBase[1], 12);
        EXPECT_EQ(gBgScrollX[1], base > 12 ? 0.0 : -50.0);
    }
}

// On stage 4, once checkpoint 2 is reached, loop 1 is the one in force whatever loop 0
// was doing; elsewhere the checkpoint leaves the loops alone.
TEST_F(BackgroundEventsTest, StageFourPutsLoopOneInForceFromCheckpointTwo)
{
    const struct {
        uint16_t stage;
        int16_t checkpoint, loopBefore, loopAfter;
    } cases[] = {
        {4, 0, -1, -1}, {4, 1, 0, 0}, {4, 2, -1, 1}, {4, 2, 0, 1}, {4, 8, 0, 1},
        {3, 2, 0, 0},   {5, 2, 0, 0}, {1, 8, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " checkpoint " << c.checkpoint << " loop "
                                        << c.loopBefore);
        SetUp();
        gStage = c.stage;
        gCheckpointIndex = c.checkpoint;
        gLoopIndex = c.loopBefore;
        // Every background branch of stage 4: the rule holds in each.
        for (const double top : {0.0, 400.0, double(E0_Y)}) {
            gLoopIndex = c.loopBefore;
            ViewAt(0, top);
            UpdateScroll();
            EXPECT_EQ(gLoopIndex, c.loopAfter) << "top " << top;
        }
    }
}

// Scrolling through a map with both loops: on stage 4 the view passes checkpoint 2 inside
// loop 0, which then no longer holds it; loop 1 does, until it is released. On stage 3 the
// same map repeats loop 0 until it is released.
TEST_F(BackgroundEventsTest, StageFourLeavesLoopZeroAtCheckpointTwoForLoopOne)
{
    FmfFixture map(60, 12, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
    map.At(MAP_LAYER_MARKERS, 1, 1) = ChipValue(80);
    map.At(MAP_LAYER_MARKERS, 8, 1) = ChipValue(81);
    map.At(MAP_LAYER_MARKERS, 12, 1) = ChipValue(82);
    map.At(MAP_LAYER_MARKERS, 3, 2) = ChipValue(MARKER_LOOP0_START);
    map.At(MAP_LAYER_MARKERS, 16, 2) = ChipValue(MARKER_LOOP0_END);
    map.At(MAP_LAYER_MARKERS, 20, 3) = ChipValue(MARKER_LOOP1_START);
    map.At(MAP_LAYER_MARKERS, 28, 3) = ChipValue(MARKER_LOOP1_END);
    FmfMap loaded;
    ASSERT_TRUE(map.LoadInto(&loaded));
    ASSERT_TRUE(ConvertStageMap(&loaded));
    FreeFmfData(&loaded);

    const struct {
        uint16_t stage;
        int16_t loopAtJump;
        int32_t jumpFromColumn, jumpToColumn;
    } cases[] = {{4, 1, 28, 20}, {3, 0, 16, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        gStage = c.stage;
        gCheckpointIndex = 0;
        gLoopIndex = -1;
        gLoopDone[0] = gLoopDone[1] = 0;
        ViewAt(34, 0, 0, 4.0);   // off the tile grid, so no crossing lands on a frame edge
        std::vector<int32_t> jumpsFrom;
        int32_t lastLeft = gViewLeft;
        for (int frame = 0; frame < 400 && jumpsFrom.size() < 2; frame++) {
            UpdateScroll();
            if (gViewMoved == 1) {
                EXPECT_EQ(gLoopIndex, c.loopAtJump);
                jumpsFrom.push_back((lastLeft + 4) / 32);
                EXPECT_EQ(gViewLeft / 32, c.jumpToColumn);
            }
            lastLeft = gViewLeft;
        }
        EXPECT_EQ(gCheckpointIndex, 2);
        ASSERT_EQ(jumpsFrom.size(), 2u) << "the loop repeats until released";
        for (const int32_t from : jumpsFrom) EXPECT_EQ(from, c.jumpFromColumn);

        gLoopDone[0] = gLoopDone[1] = 1;
        for (int frame = 0; frame < 400; frame++) {
            UpdateScroll();
            EXPECT_EQ(gViewMoved, 0);
        }
        EXPECT_GT(gViewLeft / 32, 40) << "released: the view goes on";
    }
}
