/*
 * Turns loaded FMF maps into fixed-size global grids and stage tallies. The background map's two
 * layers are copied as raw values. Each cell of the stage map's five layers is decoded into a chip
 * number and routed to the rear tile, terrain, placement, collision, slope, placement parameter
 * and flag grids, or to the checkpoint, event point, loop, kill quota and heart tallies. Both
 * conversions reset first, so a refused map leaves empty grids rather than the previous stage's.
 * Cells are visited row by row, left to right, so a repeated checkpoint, event or loop marker
 * keeps the last cell visited.
 */
#include "playfield/map_grids.h"

#include <cstring>

#include "playfield/fmf_reader.h"
#include "core/play_state.h"
#include "playfield/spawn_codes.h"

int32_t gBgGrid[2][BG_GRID_ROWS][BG_GRID_COLUMNS];
int32_t gRearTileGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
int32_t gTerrainGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
int32_t gPlacementGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
// Collision and flag cells start at 0, not at the all-ones empty value the other grids use.
uint16_t gCollisionGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
uint16_t gSlopeGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
uint16_t gPlacementParamGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];
uint16_t gPlacementFlagGrid[MAP_GRID_ROWS][MAP_GRID_COLUMNS];

// Size of the converted stage map in cells; 0 until a conversion succeeds.
int16_t gMapColumns = 0;
int16_t gMapRows = 0;
// Row count of the last background map that converted.
int16_t gBgRows = 0;

double gCheckpointX[CHECKPOINT_COUNT];
double gCheckpointY[CHECKPOINT_COUNT];
// Highest checkpoint index any marker has set.
int16_t gLastCheckpoint = 0;
uint16_t gEventPointCol[EVENT_POINT_COUNT];
uint16_t gEventPointRow[EVENT_POINT_COUNT];
// -1 marks a loop whose start or end marker the map lacks.
int16_t gLoopStartCol[SCROLL_LOOP_COUNT] = {-1, -1};
int16_t gLoopStartRow[SCROLL_LOOP_COUNT] = {-1, -1};
int16_t gLoopEndCol[SCROLL_LOOP_COUNT] = {-1, -1};
int16_t gLoopEndRow[SCROLL_LOOP_COUNT] = {-1, -1};

namespace {

constexpr int TERRAIN_TALL_CHIP = 511;   // a tall piece drawn over the five cells below
constexpr int HEART_BLOCK_TYPE = 23;

// Every start value of the grids is a repeated byte (-1 and 0xFFFF are all ones), so a
// whole grid is filled at memory speed.
template <typename Grid>
void FillBytes(Grid& grid, uint8_t byte)
{
    std::memset(&grid, byte, sizeof grid);
}

void SetPlacementFlag(int row, int column)
{
    // Maps put these markers beside the flagged cell; one that would flag a cell beyond
    // the map's edge flags nothing.
    if (IsMapCellInside(row, column)) gPlacementFlagGrid[row][column] = 1;
}

// Chips 128..144 count as shape 1. A shape is written only when it is below 32 and is not 0, 16 or
// 17, so other chips leave the cell at 0. Both slope ranges, 224..240 and 128..144, land on
// 48..64, the slope values of the markers layer. Example: chip 130 gives shape 1 and slope 50,
// while chip 230 gives slope 54 and no shape.
void ApplyCollisionChip(int row, int column, int32_t chip)
{
    const int32_t shape = (chip >= 128 && chip <= 144) ? 1 : chip;
    if (shape % 16 != 0 && shape != 17 && shape < 32)
        gCollisionGrid[row][column] = static_cast<uint16_t>(shape);
    if (chip >= 224 && chip <= 240)
        gSlopeGrid[row][column] = static_cast<uint16_t>(chip - 176);
    else if (chip >= 128 && chip <= 144)
        gSlopeGrid[row][column] = static_cast<uint16_t>(chip - 80);
}

void ApplyMarkerChip(int row, int column, int32_t chip)
{
    // Scroll chips 0..31 share the slope grid with slopes 48..64, stored unchanged; chips 65..79
    // and any other unlisted chip set nothing.
    if (chip <= 31 || (chip >= 48 && chip <= 64)) {
        gSlopeGrid[row][column] = static_cast<uint16_t>(chip);
    } else if (chip <= 47) {
        // Stored as parameters 0..15.
        gPlacementParamGrid[row][column] = static_cast<uint16_t>(chip - 32);
    } else if (chip >= 80 && chip <= 88) {
        const int k = chip - 80;
        // A checkpoint sits at its cell's centre: chip 83 at column 10, row 4 puts checkpoint 3 at
        // (336, 144).
        gCheckpointX[k] = column * 32 + 16;
        gCheckpointY[k] = row * 32 + 16;
        if (gLastCheckpoint < k) gLastCheckpoint = static_cast<int16_t>(k);
    } else if (chip == MARKER_QUOTA) {
        gKillQuota++;
    } else if (chip >= 90 && chip <= 93) {
        gEventPointCol[chip - 90] = static_cast<uint16_t>(column);
        gEventPointRow[chip - 90] = static_cast<uint16_t>(row);
    } else if (chip >= MARKER_LOOP0_START && chip <= MARKER_LOOP1_END) {
        // Chips 98 and 99 are loop 0's start and end, and 100 and 101 are loop 1's; even offsets
        // are starts.
        const int loop = (chip - MARKER_LOOP0_START) / 2;
        if ((chip - MARKER_LOOP0_START) % 2 == 0) {
            gLoopStartCol[loop] = static_cast<int16_t>(column);
            gLoopStartRow[loop] = static_cast<int16_t>(row);
        } else {
            gLoopEndCol[loop] = static_cast<int16_t>(column);
            gLoopEndRow[loop] = static_cast<int16_t>(row);
        }
    } else if (chip == MARKER_FLAG_BELOW) {
        SetPlacementFlag(row + 1, column);
    } else if (chip == MARKER_FLAG_RIGHT) {
        SetPlacementFlag(row, column + 1);
    } else if (chip == MARKER_FLAG_HERE) {
        SetPlacementFlag(row, column);
    } else if (chip == MARKER_FLAG_LEFT) {
        SetPlacementFlag(row, column - 1);
    } else if (chip == MARKER_FLAG_ABOVE) {
        SetPlacementFlag(row - 1, column);
    }
}

}  // namespace

// Example: 0x0203 (sheet row 2, column 3) gives 2 * 16 + 3 = 35; a negative value also gives -1.
int32_t DecodeMapChip(int32_t value)
{
    if (value < 0 || value % 256 >= 16) return -1;
    return (value / 256) * 16 + value % 256;
}

void ResetBackgroundGrids()
{
    FillBytes(gBgGrid, 0xFF);
}

void ResetStageMapGrids()
{
    // A refused map must not leave the previous map's size behind for the scroll limits.
    gMapColumns = 0;
    gMapRows = 0;
    FillBytes(gRearTileGrid, 0xFF);
    FillBytes(gTerrainGrid, 0xFF);
    FillBytes(gPlacementGrid, 0xFF);
    FillBytes(gCollisionGrid, 0);
    FillBytes(gSlopeGrid, 0xFF);
    FillBytes(gPlacementParamGrid, 0xFF);
    FillBytes(gPlacementFlagGrid, 0);
    for (int k = 0; k < CHECKPOINT_COUNT; k++) {
        // Y goes back with X so that no coordinate of an earlier stage survives.
        gCheckpointX[k] = -1.0;
        gCheckpointY[k] = -1.0;
    }
    gLastCheckpoint = 0;
    for (int k = 0; k < EVENT_POINT_COUNT; k++) gEventPointCol[k] = gEventPointRow[k] = 0;
    for (int k = 0; k < SCROLL_LOOP_COUNT; k++)
        gLoopStartCol[k] = gLoopStartRow[k] = gLoopEndCol[k] = gLoopEndRow[k] = -1;
    gKillQuota = 0;
    gHeartsInStage = 0;
}

bool ConvertBackgroundMap(const FmfMap* map)
{
    ResetBackgroundGrids();
    // The grids are already reset, so a refusal leaves them at -1; gBgRows changes only on
    // success.
    if (!map->data || map->width > BG_GRID_COLUMNS || map->height > BG_GRID_ROWS) return false;
    gBgRows = static_cast<int16_t>(map->height);
    for (uint32_t row = 0; row < map->height; row++) {
        for (uint32_t column = 0; column < map->width; column++) {
            gBgGrid[0][row][column] = GetFmfValue(map, 0, column, row);
            gBgGrid[1][row][column] = GetFmfValue(map, 1, column, row);
        }
    }
    return true;
}

bool ConvertStageMap(const FmfMap* map)
{
    ResetStageMapGrids();
    // The size limits keep every later [row][column] write inside the fixed grids.
    if (!map->data || map->width > MAP_GRID_COLUMNS || map->height > MAP_GRID_ROWS ||
        map->layerCount < STAGE_MAP_LAYERS)
        return false;
    gMapColumns = static_cast<int16_t>(map->width);
    gMapRows = static_cast<int16_t>(map->height);

    for (int row = 0; row < gMapRows; row++) {
        for (int column = 0; column < gMapColumns; column++) {
            int32_t chip[STAGE_MAP_LAYERS];
            for (int layer = 0; layer < STAGE_MAP_LAYERS; layer++)
                chip[layer] = DecodeMapChip(GetFmfValue(map, static_cast<uint8_t>(layer),
                                                        static_cast<uint32_t>(column),
                                                        static_cast<uint32_t>(row)));

            // A -1 chip leaves the cell at its reset value.
            if (chip[MAP_LAYER_BACKTILES] >= 0) gRearTileGrid[row][column] = chip[MAP_LAYER_BACKTILES];
            if (chip[MAP_LAYER_TERRAIN] >= 0) {
                gTerrainGrid[row][column] = chip[MAP_LAYER_TERRAIN];
                if (chip[MAP_LAYER_TERRAIN] == TERRAIN_TALL_CHIP) {
                    // The pieces below get 512..516, cut off at the map's bottom edge. A cell
                    // below with its own terrain chip overwrites them, because its row is visited
                    // later.
                    for (int below = 1; below <= 5 && row + below < gMapRows; below++)
                        gTerrainGrid[row + below][column] = TERRAIN_TALL_CHIP + below;
                }
            }
            // Placement codes are stored one less, so chip 0 reads as empty (-1), like a cell with
            // no chip.
            if (chip[MAP_LAYER_PLACEMENT] >= 0) gPlacementGrid[row][column] = chip[MAP_LAYER_PLACEMENT] - 1;
            if (chip[MAP_LAYER_COLLISION] >= 0) ApplyCollisionChip(row, column, chip[MAP_LAYER_COLLISION]);
            // Markers run after collision, so a marker slope replaces one from the collision layer
            // in the same cell. The parameter read just below therefore already includes this
            // cell's marker.
            if (chip[MAP_LAYER_MARKERS] >= 0) ApplyMarkerChip(row, column, chip[MAP_LAYER_MARKERS]);

            if (EnemyTypeOfCode(gPlacementGrid[row][column]) == HEART_BLOCK_TYPE) {
                const uint16_t param = gPlacementParamGrid[row][column];
                // An odd parameter of 15 or less counts 4 hearts; an even, larger or absent
                // (0xFFFF) parameter counts 1. Example: 3 gives 4, and 2 gives 1.
                gHeartsInStage += (param <= 15 && param % 2 == 1) ? 4 : 1;
            }
        }
    }
    // A map without quota markers still needs one kill.
    if (gKillQuota == 0) gKillQuota = 1;
    return true;
}
