// The stage's map, converted once at load time from its two FMF files into fixed grids
// that scrolling, spawning, collision and drawing read. A cell is [row][column], in
// tiles of 32 pixels for the stage map and 64 pixels for the background map.
#pragma once

#include <cstdint>

struct FmfMap;

constexpr int MAP_GRID_COLUMNS = 480;
constexpr int MAP_GRID_ROWS = 400;
constexpr int BG_GRID_COLUMNS = 36;
constexpr int BG_GRID_ROWS = 28;
constexpr int MAP_TILE_SIZE = 32;
constexpr int CHECKPOINT_COUNT = 9;
constexpr int EVENT_POINT_COUNT = 4;
constexpr int SCROLL_LOOP_COUNT = 2;
constexpr int STAGE_MAP_LAYERS = 5;

enum MapLayer : uint8_t {
    MAP_LAYER_BACKTILES = 0,
    MAP_LAYER_TERRAIN = 1,
    MAP_LAYER_PLACEMENT = 2,
    MAP_LAYER_COLLISION = 3,
    MAP_LAYER_MARKERS = 4,
};

// Marker chips of the markers layer (the rest are ranges: scroll direction 0..15, speed
// 16..31, placement parameter 32..47, slope 48..64, checkpoint 80..88, event 90..93).
constexpr int MARKER_QUOTA = 89;
constexpr int MARKER_LOOP0_START = 98;
constexpr int MARKER_LOOP0_END = 99;
constexpr int MARKER_LOOP1_START = 100;
constexpr int MARKER_LOOP1_END = 101;
constexpr int MARKER_FLAG_BELOW = 113;
constexpr int MARKER_FLAG_RIGHT = 128;
constexpr int MARKER_FLAG_HERE = 129;
constexpr int MARKER_FLAG_LEFT = 130;
constexpr int MARKER_FLAG_ABOVE = 145;

constexpr uint16_t SLOPE_GRID_NONE = 0xFFFF;
constexpr uint16_t PLACEMENT_PARAM_NONE = 0xFFFF;

extern int32_t gBgGrid[2][BG_GRID_ROWS][BG_GRID_COLUMNS];
extern int32_t gRearTileGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
extern int32_t gTerrainGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
extern int32_t gPlacementGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
extern uint16_t gCollisionGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
extern uint16_t gSlopeGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
extern uint16_t gPlacementParamGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
extern uint16_t gPlacementFlagGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];

extern int16_t gMapColumns;
extern int16_t gMapRows;
extern int16_t gBgRows;

extern double gCheckpointX[CHECKPOINT_COUNT];   // map pixels; -1.0 = the map has none
extern double gCheckpointY[CHECKPOINT_COUNT];
extern int16_t gLastCheckpoint;
extern uint16_t gEventPointCol[EVENT_POINT_COUNT];
extern uint16_t gEventPointRow[EVENT_POINT_COUNT];
extern int16_t gLoopStartCol[SCROLL_LOOP_COUNT];
extern int16_t gLoopStartRow[SCROLL_LOOP_COUNT];
extern int16_t gLoopEndCol[SCROLL_LOOP_COUNT];
extern int16_t gLoopEndRow[SCROLL_LOOP_COUNT];

// The editor's chip number of a raw layer value: its sheet row (high byte) and column
// (low byte, 16 chips a row); -1 for a value that names no chip (low byte 16 or more).
int32_t DecodeMapChip(int32_t value);

// Puts the background grids back to -1.
void ResetBackgroundGrids();
// Puts the stage grids and everything filled from the markers layer back to their
// values before a conversion (kill quota and heart count included).
void ResetStageMapGrids();

// Fills the background grids from a loaded background map. False, with the grids left
// empty, for a map larger than the grids.
bool ConvertBackgroundMap(const FmfMap* map);
// Resets the stage grids (ResetStageMapGrids), then fills them, the checkpoints, event
// points, loops, kill quota and heart count from a loaded stage map. False, with the grids
// left empty, for a map larger than the grids or with fewer than five layers.
bool ConvertStageMap(const FmfMap* map);

// Whether (row, column) lies on the stage map.
inline bool IsMapCellInside(int row, int column)
{
    return row >= 0 && row < gMapRows && column >= 0 && column < gMapColumns;
}
