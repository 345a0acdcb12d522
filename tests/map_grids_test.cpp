/*
 * Builds small stage maps with FmfFixture, runs ConvertStageMap on them and checks what the grids,
 * checkpoints, event points, loops and counters hold afterwards. A table of named cases lists
 * chips by layer, column and row, with a check lambda run straight after that case's conversion.
 * Each case converts a fresh map, so no case depends on another. Further tests cover tall terrain
 * pieces, reconversion, maps too large for the grids, the size a refusal leaves, and
 * ConvertBackgroundMap's copy of two raw layers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "core/play_state.h"
#include "tests/fmf_fixture.h"
#include "tests/kept_game_state.h"

namespace {

// The default map is 6 columns by 5 rows, so row 5 of the grids lies just below it, as the terrain
// case checks.
constexpr int W = 6;
constexpr int H = 5;

struct Cell {
    int layer, column, row;
    // The raw 16-bit entry written to the fixture. It is usually made with ChipValue, but literal
    // values such as 0x0305 test how the two bytes are split.
    uint32_t value;
};

struct GridCase {
    const char* name;
    std::vector<Cell> cells;
    // The check runs right after its case's conversion and reads the global grids directly.
    std::function<void()> check;
};

// Every cell starts as EMPTY_VALUE and the cells are written in order, so a later duplicate wins.
// A failed load is only an expectation, so the test goes on and returns whatever ConvertStageMap
// says.
bool ConvertCells(const std::vector<Cell>& cells, int width = W, int height = H, int layers = 5)
{
    FmfFixture fixture(width, height, static_cast<uint8_t>(layers), 16, EMPTY_VALUE);
    for (const Cell& c : cells) fixture.At(c.layer, c.column, c.row) = c.value;
    FmfMap map;
    EXPECT_TRUE(fixture.LoadInto(&map));
    return ConvertStageMap(&map);
}

// These helpers take the column first, while every grid is indexed [row][column].
int Rear(int column, int row) { return gRearTileGrid[row][column]; }
int Terrain(int column, int row) { return gTerrainGrid[row][column]; }
int Placement(int column, int row) { return gPlacementGrid[row][column]; }
int Collision(int column, int row) { return gCollisionGrid[row][column]; }
int Slope(int column, int row) { return gSlopeGrid[row][column]; }
int Param(int column, int row) { return gPlacementParamGrid[row][column]; }
int Flag(int column, int row) { return gPlacementFlagGrid[row][column]; }

// The count sums the whole grid, not just the map's area, so a flag written beyond the map's edge
// would still be counted.
int FlagCount()
{
    int count = 0;
    for (int row = 0; row < MAP_GRID_ROWS; row++)
        for (int column = 0; column < MAP_GRID_COLUMNS; column++) count += gPlacementFlagGrid[row][column];
    return count;
}

constexpr int L0 = MAP_LAYER_BACKTILES, L1 = MAP_LAYER_TERRAIN, L2 = MAP_LAYER_PLACEMENT,
              L3 = MAP_LAYER_COLLISION, L4 = MAP_LAYER_MARKERS;

}  // namespace

using MapGrids = GameStateTest;

TEST_F(MapGrids, DecodesChipsLayerMeaningsAndMarkers)
{
    const GridCase cases[] = {
        {"an empty map leaves every grid at its start value", {},
         [] {
             EXPECT_EQ(gMapColumns, W);
             EXPECT_EQ(gMapRows, H);
             EXPECT_EQ(Rear(0, 0), -1);
             EXPECT_EQ(Terrain(5, 4), -1);
             EXPECT_EQ(Placement(3, 3), -1);
             EXPECT_EQ(Collision(1, 1), 0);
             EXPECT_EQ(Slope(2, 2), SLOPE_GRID_NONE);
             EXPECT_EQ(Param(2, 2), PLACEMENT_PARAM_NONE);
             EXPECT_EQ(gKillQuota, 1);
             EXPECT_EQ(gHeartsInStage, 0);
         }},
        {"chip numbers: sheet row x 16 + column, low byte 16 or more ignored",
         {{L0, 0, 0, 0x0305}, {L0, 1, 0, 0x0310}, {L0, 2, 0, 0x0000}, {L0, 3, 0, 0x1F0F}, {L1, 0, 1, 0x0102}},
         [] {
             // 0x0305 gives sheet row 3 and column 5, so 3 x 16 + 5 = 53. 0x0310 has a low byte of
             // 16 and stays -1. 0x1F0F gives 31 x 16 + 15 = 511.
             EXPECT_EQ(Rear(0, 0), 53);
             EXPECT_EQ(Rear(1, 0), -1);
             EXPECT_EQ(Rear(2, 0), 0);
             EXPECT_EQ(Rear(3, 0), 511);
             EXPECT_EQ(Terrain(0, 1), 18);
         }},
        {"placement holds the spawn code, chip 0 meaning none",
         {{L2, 1, 1, ChipValue(0)}, {L2, 2, 1, ChipValue(137)}, {L2, 3, 1, ChipValue(1)}},
         [] {
             // The placement grid holds the chip minus one: 137 gives 136, 1 gives 0, and chip 0
             // gives -1.
             EXPECT_EQ(Placement(1, 1), -1);
             EXPECT_EQ(Placement(2, 1), 136);
             EXPECT_EQ(Placement(3, 1), 0);
         }},
        {"terrain chip 511 fills the cells below it, inside the map only; their own chip wins",
         {{L1, 2, 0, ChipValue(511)}, {L1, 2, 2, ChipValue(7)}, {L1, 4, 1, ChipValue(511)}},
         [] {
             EXPECT_EQ(Terrain(2, 0), 511);
             // Each cell below chip 511 gets 511 plus its distance in rows: row 1 gets 512, row 3
             // gets 514 and row 4 gets 515. Row 2 keeps its own chip 7. The piece in row 1 of
             // column 4 gives row 4 the value 514.
             EXPECT_EQ(Terrain(2, 1), 512);
             EXPECT_EQ(Terrain(2, 2), 7);
             EXPECT_EQ(Terrain(2, 3), 514);
             EXPECT_EQ(Terrain(2, 4), 515);
             EXPECT_EQ(Terrain(4, 4), 514);
             EXPECT_EQ(gTerrainGrid[5][4], -1);   // row 5 lies below the map
         }},
        {"collision shapes and block slopes",
         {{L3, 0, 0, ChipValue(17)}, {L3, 1, 0, ChipValue(16)}, {L3, 2, 0, ChipValue(130)}, {L3, 3, 0, ChipValue(5)},
          {L3, 4, 0, ChipValue(31)}, {L3, 5, 0, ChipValue(32)}, {L3, 0, 1, ChipValue(230)}, {L3, 1, 1, ChipValue(144)},
          {L3, 2, 1, ChipValue(1)}, {L3, 3, 1, ChipValue(18)}},
         [] {
             // Chips 128..144 become full blocks (1) with slope chip - 80, so 130 gives 50 and 144
             // gives 64. Chips 224..240 set slope chip - 176 with no collision, so 230 gives 54.
             // Chips 16, 17 and 32 give 0, while 1, 5, 18 and 31 are kept as they are.
             EXPECT_EQ(Collision(0, 0), 0);
             EXPECT_EQ(Collision(1, 0), 0);
             EXPECT_EQ(Collision(2, 0), 1);
             EXPECT_EQ(Slope(2, 0), 50);
             EXPECT_EQ(Collision(3, 0), 5);
             EXPECT_EQ(Slope(3, 0), SLOPE_GRID_NONE);
             EXPECT_EQ(Collision(4, 0), 31);
             EXPECT_EQ(Collision(5, 0), 0);
             EXPECT_EQ(Collision(0, 1), 0);
             EXPECT_EQ(Slope(0, 1), 54);
             EXPECT_EQ(Collision(1, 1), 1);
             EXPECT_EQ(Slope(1, 1), 64);
             EXPECT_EQ(Collision(2, 1), 1);
             EXPECT_EQ(Collision(3, 1), 18);
         }},
        {"scroll, parameter and slope markers; a marker replaces a block's slope",
         {{L4, 0, 0, ChipValue(0)}, {L4, 1, 0, ChipValue(15)}, {L4, 2, 0, ChipValue(20)}, {L4, 3, 0, ChipValue(35)},
          {L4, 4, 0, ChipValue(56)}, {L4, 5, 0, ChipValue(65)}, {L3, 0, 1, ChipValue(130)}, {L4, 0, 1, ChipValue(2)},
          {L4, 1, 1, ChipValue(47)}, {L4, 2, 1, ChipValue(64)}},
         [] {
             // Marker chips 0..31 and 48..64 go to the slope grid unchanged. Chips 32..47 become a
             // parameter of chip - 32, so 35 gives 3 and 47 gives 15. In row 1, marker 2
             // overwrites block 130's slope of 50 and leaves its collision at 1.
             EXPECT_EQ(Slope(0, 0), 0);
             EXPECT_EQ(Slope(1, 0), 15);
             EXPECT_EQ(Slope(2, 0), 20);
             EXPECT_EQ(Param(3, 0), 3);
             EXPECT_EQ(Slope(3, 0), SLOPE_GRID_NONE);
             EXPECT_EQ(Slope(4, 0), 56);
             EXPECT_EQ(Slope(5, 0), SLOPE_GRID_NONE);
             EXPECT_EQ(Param(5, 0), PLACEMENT_PARAM_NONE);
             EXPECT_EQ(Collision(0, 1), 1);
             EXPECT_EQ(Slope(0, 1), 2);
             EXPECT_EQ(Param(1, 1), 15);
             EXPECT_EQ(Slope(2, 1), 64);
         }},
        {"the first and last chip of every range, and the chips just outside them",
         {{L3, 0, 0, ChipValue(128)}, {L3, 1, 0, ChipValue(127)}, {L3, 2, 0, ChipValue(145)},
          {L3, 3, 0, ChipValue(224)}, {L3, 4, 0, ChipValue(223)}, {L3, 5, 0, ChipValue(240)},
          {L3, 0, 1, ChipValue(241)}, {L4, 1, 1, ChipValue(31)}, {L4, 2, 1, ChipValue(32)},
          {L4, 3, 1, ChipValue(48)}, {L4, 4, 1, ChipValue(90)}, {L4, 5, 1, ChipValue(79)},
          {L4, 0, 2, ChipValue(94)}, {L4, 1, 2, ChipValue(97)}, {L4, 2, 2, ChipValue(102)},
          {L4, 3, 2, ChipValue(16)}},
         [] {
             // The range ends traced here: 128 and 224 are the first block and slope-only chips,
             // 240 the last; 127, 145, 223 and 241 do nothing. Marker 31 is the last slope chip,
             // 32 the first parameter, and 48 a slope again. Chip 90 is event point 0, while 79,
             // 94, 97 and 102 set nothing.
             EXPECT_EQ(Collision(0, 0), 1);
             EXPECT_EQ(Slope(0, 0), 48);
             EXPECT_EQ(Collision(1, 0), 0);
             EXPECT_EQ(Slope(1, 0), SLOPE_GRID_NONE);
             EXPECT_EQ(Collision(2, 0), 0);
             EXPECT_EQ(Slope(2, 0), SLOPE_GRID_NONE);
             EXPECT_EQ(Collision(3, 0), 0);
             EXPECT_EQ(Slope(3, 0), 48);
             EXPECT_EQ(Collision(4, 0), 0);
             EXPECT_EQ(Slope(4, 0), SLOPE_GRID_NONE);
             EXPECT_EQ(Slope(5, 0), 64);
             EXPECT_EQ(Slope(0, 1), SLOPE_GRID_NONE);
             EXPECT_EQ(Slope(1, 1), 31);
             EXPECT_EQ(Param(1, 1), PLACEMENT_PARAM_NONE);
             EXPECT_EQ(Param(2, 1), 0);
             EXPECT_EQ(Slope(2, 1), SLOPE_GRID_NONE);
             EXPECT_EQ(Slope(3, 1), 48);
             EXPECT_EQ(Param(3, 1), PLACEMENT_PARAM_NONE);
             EXPECT_EQ(gEventPointCol[0], 4);
             EXPECT_EQ(gEventPointRow[0], 1);
             EXPECT_EQ(Slope(5, 1), SLOPE_GRID_NONE);
             EXPECT_EQ(gLastCheckpoint, 0);
             for (int k = 0; k < CHECKPOINT_COUNT; k++) EXPECT_EQ(gCheckpointX[k], -1.0) << k;
             for (int k = 1; k < EVENT_POINT_COUNT; k++) EXPECT_EQ(gEventPointCol[k] + gEventPointRow[k], 0) << k;
             for (int k = 0; k < SCROLL_LOOP_COUNT; k++) {
                 EXPECT_EQ(gLoopStartCol[k], -1) << k;
                 EXPECT_EQ(gLoopEndCol[k], -1) << k;
             }
             EXPECT_EQ(Slope(0, 2), SLOPE_GRID_NONE);
             EXPECT_EQ(Slope(3, 2), 16);
             EXPECT_EQ(gKillQuota, 1);
             EXPECT_EQ(FlagCount(), 0);
         }},
        {"a lone checkpoint 5 leaves checkpoints 0 to 4 absent", {{L4, 2, 3, ChipValue(85)}},
         [] {
             // A checkpoint sits at its tile's centre: column 2 gives 2 x 32 + 16 = 80, and row 3
             // gives 3 x 32 + 16 = 112.
             EXPECT_EQ(gCheckpointX[5], 80.0);
             EXPECT_EQ(gCheckpointY[5], 112.0);
             EXPECT_EQ(gLastCheckpoint, 5);
             for (int k = 0; k < 5; k++) EXPECT_EQ(gCheckpointX[k], -1.0) << k;
             EXPECT_EQ(gCheckpointX[6], -1.0);
         }},
        {"the last checkpoint is the highest one placed", {{L4, 0, 0, ChipValue(88)}, {L4, 1, 0, ChipValue(80)}},
         [] {
             // The last checkpoint is the highest index placed (88 gives 8), not the last one
             // read. Checkpoint 0 at column 1 lies at 48 and checkpoint 8 at column 0 at 16.
             EXPECT_EQ(gLastCheckpoint, 8);
             EXPECT_EQ(gCheckpointX[0], 48.0);
             EXPECT_EQ(gCheckpointX[8], 16.0);
         }},
        {"quota chips count bosses", {{L4, 1, 1, ChipValue(89)}, {L4, 4, 3, ChipValue(89)}},
         [] { EXPECT_EQ(gKillQuota, 2); }},
        {"event points and scroll loops",
         {{L4, 4, 1, ChipValue(91)}, {L4, 5, 4, ChipValue(93)}, {L4, 1, 2, ChipValue(98)}, {L4, 3, 2, ChipValue(99)},
          {L4, 0, 4, ChipValue(100)}, {L4, 2, 3, ChipValue(101)}},
         [] {
             // Chips 91 and 93 set event points 1 and 3, and chips 98/99 and 100/101 set the start
             // and end of loops 0 and 1. Event point 0 keeps column 0 because no chip 90 is
             // placed.
             EXPECT_EQ(gEventPointCol[1], 4);
             EXPECT_EQ(gEventPointRow[1], 1);
             EXPECT_EQ(gEventPointCol[3], 5);
             EXPECT_EQ(gEventPointRow[3], 4);
             EXPECT_EQ(gEventPointCol[0], 0);
             EXPECT_EQ(gLoopStartCol[0], 1);
             EXPECT_EQ(gLoopStartRow[0], 2);
             EXPECT_EQ(gLoopEndCol[0], 3);
             EXPECT_EQ(gLoopEndRow[0], 2);
             EXPECT_EQ(gLoopStartCol[1], 0);
             EXPECT_EQ(gLoopStartRow[1], 4);
             EXPECT_EQ(gLoopEndCol[1], 2);
             EXPECT_EQ(gLoopEndRow[1], 3);
         }},
        {"placement flags mark the neighbour each marker names",
         {{L4, 1, 1, ChipValue(113)}, {L4, 3, 1, ChipValue(128)}, {L4, 1, 3, ChipValue(129)},
          {L4, 3, 3, ChipValue(130)}, {L4, 5, 2, ChipValue(145)}},
         [] {
             // Each marker flags one cell relative to itself: 113 at (1,1) the cell below it, 128
             // at (3,1) the one to its right, 129 at (1,3) its own cell, 130 at (3,3) the one to
             // its left, and 145 at (5,2) the one above it.
             EXPECT_EQ(Flag(1, 2), 1);
             EXPECT_EQ(Flag(4, 1), 1);
             EXPECT_EQ(Flag(1, 3), 1);
             EXPECT_EQ(Flag(2, 3), 1);
             EXPECT_EQ(Flag(5, 1), 1);
             EXPECT_EQ(FlagCount(), 5);
         }},
        {"placement flags that point beyond the map's edge flag nothing",
         {{L4, 0, 2, ChipValue(130)}, {L4, 5, 2, ChipValue(128)}, {L4, 3, 0, ChipValue(145)},
          {L4, 3, 4, ChipValue(113)}, {L4, 0, 0, ChipValue(130)}, {L4, 5, 4, ChipValue(128)}},
         [] { EXPECT_EQ(FlagCount(), 0); }},
        {"heart blocks count 4 with an odd parameter, else 1",
         {{L2, 0, 0, ChipValue(88)}, {L4, 0, 0, ChipValue(35)},     // band 2, parameter 3
          {L2, 1, 0, ChipValue(136)}, {L4, 1, 0, ChipValue(34)},    // band 3, parameter 2
          {L2, 2, 0, ChipValue(184)},                               // band 4, no parameter
          {L2, 3, 0, ChipValue(232)}, {L4, 3, 0, ChipValue(33)},    // band 5, parameter 1
          {L2, 4, 0, ChipValue(24)}, {L4, 4, 0, ChipValue(33)}},    // code 23: band 0, not a heart block
         [] { EXPECT_EQ(gHeartsInStage, 4 + 1 + 1 + 4); }},
    };
    // SCOPED_TRACE tags each failure with the case's name. ASSERT_TRUE ends the test at a refused
    // conversion, since its check would otherwise read grids left by an earlier case.
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ConvertCells(c.cells));
        c.check();
    }
}

// A tall terrain piece covers exactly the five cells below it in a map deep enough for
// all of them; the sixth is left alone.
TEST_F(MapGrids, ATallTerrainPieceCoversFiveCellsBelowItAndNoMore)
{
    // Nine rows leave room below the piece: rows 1..5 get 512..516 and rows 6..8 stay -1.
    ASSERT_TRUE(ConvertCells({{L1, 1, 0, ChipValue(511)}}, W, 9));
    const int want[] = {511, 512, 513, 514, 515, 516, -1, -1, -1};
    for (int row = 0; row < 9; ++row) EXPECT_EQ(Terrain(1, row), want[row]) << "row " << row;
}

TEST_F(MapGrids, ConvertingAgainStartsFromEmptyGrids)
{
    // The first map sets checkpoint 3, the kill quota, a placement flag, a placement and a rear
    // tile. The empty 3 x 2 conversion that follows must clear every one of them, including cell
    // (1,1) inside the new map.
    ASSERT_TRUE(ConvertCells({{L0, 1, 1, ChipValue(9)}, {L4, 0, 0, ChipValue(83)}, {L4, 1, 0, ChipValue(89)},
                              {L4, 2, 0, ChipValue(129)}, {L2, 3, 0, ChipValue(88)}}));
    ASSERT_TRUE(ConvertCells({}, 3, 2));
    EXPECT_EQ(Rear(1, 1), -1);
    EXPECT_EQ(gCheckpointX[3], -1.0);
    EXPECT_EQ(gCheckpointY[3], -1.0);
    EXPECT_EQ(gLastCheckpoint, 0);
    EXPECT_EQ(gKillQuota, 1);
    EXPECT_EQ(gHeartsInStage, 0);
    EXPECT_EQ(FlagCount(), 0);
    EXPECT_EQ(gMapColumns, 3);
    EXPECT_EQ(gMapRows, 2);
}

TEST_F(MapGrids, RefusesStageMapsThatDoNotFitTheGrids)
{
    // A map exactly as large as the grid in one direction is accepted and one cell more is
    // refused. A four-layer map and an FmfMap that was never loaded are refused as well.
    EXPECT_TRUE(ConvertCells({}, MAP_GRID_COLUMNS, 1));
    EXPECT_TRUE(ConvertCells({}, 1, MAP_GRID_ROWS));
    EXPECT_FALSE(ConvertCells({}, MAP_GRID_COLUMNS + 1, 1));
    EXPECT_FALSE(ConvertCells({}, 1, MAP_GRID_ROWS + 1));
    EXPECT_FALSE(ConvertCells({}, 4, 4, 4));
    FmfMap nothing;
    EXPECT_FALSE(ConvertStageMap(&nothing));
}

// After a refused map nothing of the previous one remains, its size included.
TEST_F(MapGrids, RefusedMapLeavesNoSizeBehind)
{
    // A refusal sets the map size to 0 x 0 instead of keeping 12 x 7, so anything bounded by the
    // map size finds no cells.
    ASSERT_TRUE(ConvertCells({}, 12, 7));
    EXPECT_FALSE(ConvertCells({}, MAP_GRID_COLUMNS + 1, 1));
    EXPECT_EQ(gMapColumns, 0);
    EXPECT_EQ(gMapRows, 0);
}

TEST_F(MapGrids, BackgroundTakesRawValuesOfItsTwoLayers)
{
    // The background copies layers 0 and 1 as they are, indexed [layer][row][column], without
    // splitting values into chips. Cells outside the map's width or height read -1.
    FmfFixture fixture(3, 2, 2, 16, 0);
    fixture.At(0, 2, 1) = 0x1234;
    fixture.At(1, 0, 1) = 200;
    FmfMap map;
    ASSERT_TRUE(fixture.LoadInto(&map));
    ASSERT_TRUE(ConvertBackgroundMap(&map));
    EXPECT_EQ(gBgRows, 2);
    EXPECT_EQ(gBgGrid[0][1][2], 0x1234);
    EXPECT_EQ(gBgGrid[1][1][0], 200);
    EXPECT_EQ(gBgGrid[0][0][0], 0);
    EXPECT_EQ(gBgGrid[0][0][3], -1);   // beyond the map's width
    EXPECT_EQ(gBgGrid[1][2][0], -1);

    // A one-layer, 8-bit map fills layer 0 with 3 and leaves layer 1 at -1.
    FmfFixture oneLayer(2, 2, 1, 8, 3);
    ASSERT_TRUE(oneLayer.LoadInto(&map));
    ASSERT_TRUE(ConvertBackgroundMap(&map));
    EXPECT_EQ(gBgGrid[0][1][1], 3);
    EXPECT_EQ(gBgGrid[1][1][1], -1);

    // One column or row beyond BG_GRID_COLUMNS or BG_GRID_ROWS is refused, while a map exactly
    // that size is accepted.
    FmfFixture wide(BG_GRID_COLUMNS + 1, 1, 2, 8, 0);
    ASSERT_TRUE(wide.LoadInto(&map));
    EXPECT_FALSE(ConvertBackgroundMap(&map));
    FmfFixture tall(1, BG_GRID_ROWS + 1, 2, 8, 0);
    ASSERT_TRUE(tall.LoadInto(&map));
    EXPECT_FALSE(ConvertBackgroundMap(&map));
    FmfFixture full(BG_GRID_COLUMNS, BG_GRID_ROWS, 2, 8, 1);
    ASSERT_TRUE(full.LoadInto(&map));
    EXPECT_TRUE(ConvertBackgroundMap(&map));
}
