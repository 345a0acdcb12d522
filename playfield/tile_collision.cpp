#include "playfield/tile_collision.h"

#include "playfield/map_grids.h"

namespace {

// Tile index given to positions beyond the range of an int; far outside any map, yet
// with room to add a search radius without overflowing.
constexpr int FAR_TILE = 1000000;

struct TileLines {
    int8_t upperLeft, upperRight, lowerLeft, lowerRight;
};

// Shapes 1..31 (16 and 17 have no lines; index 0 unused).
constexpr TileLines TILE_LINES[32] = {
    {0, 0, 0, 0},
    {0, 0, 32, 32},   // 1 full block
    {32, 0, 32, 32},  {0, 32, 32, 32},  {32, 16, 32, 32}, {16, 0, 32, 32}, {0, 16, 32, 32},
    {16, 32, 32, 32}, {32, 24, 32, 32}, {24, 16, 32, 32}, {16, 8, 32, 32},  {8, 0, 32, 32},
    {0, 8, 32, 32},   {8, 16, 32, 32},  {16, 24, 32, 32}, {24, 32, 32, 32},
    {0, 0, 0, 0},     {0, 0, 0, 0},     // 16, 17
    {0, 0, 0, 32},    {0, 0, 32, 0},    {0, 0, 0, 16},    {0, 0, 16, 32},   {0, 0, 32, 16},
    {0, 0, 16, 0},    {0, 0, 0, 8},     {0, 0, 8, 16},    {0, 0, 16, 24},   {0, 0, 24, 32},
    {0, 0, 32, 24},   {0, 0, 24, 16},   {0, 0, 16, 8},    {0, 0, 8, 0},
};

}  // namespace

int MapTileOf(double v)
{
    if (!(v > -2147483648.0)) return -FAR_TILE;
    if (!(v < 2147483648.0)) return FAR_TILE;
    return static_cast<int>(v) / MAP_TILE_SIZE;
}

uint16_t SnapSlopeAngle(uint16_t angle)
{
    switch (angle) {
    case 64: return 76;
    case 192: return 180;
    case 320: return 332;
    case 448: return 436;
    case 576: return 588;
    case 704: return 692;
    case 832: return 844;
    case 960: return 948;
    default: return angle;
    }
}

int16_t GetSlopeChipAngle(int16_t row, int16_t column)
{
    // Crawlers ask about any position they reach, the map's edges included.
    if (!IsMapCellInside(row, column)) return -1;
    const uint16_t code = gSlopeGrid[row][column];
    if (code >= 48 && code <= 63) return static_cast<int16_t>(SnapSlopeAngle(static_cast<uint16_t>((code - 48) * 64)));
    if (code == 64) return 1024;
    return -1;
}

int16_t GetCollisionValue(int16_t row, int16_t column)
{
    if (!IsMapCellInside(row, column)) return 0;
    return static_cast<int16_t>(gCollisionGrid[row][column]);
}

bool IsFullBlockAt(double x, double y)
{
    const int column = MapTileOf(x);
    const int row = MapTileOf(y);
    return IsMapCellInside(row, column) && gCollisionGrid[row][column] == 1;
}

bool IsPointInFullBlock(double x, double y)
{
    if (x < 0.0 || y < 0.0) return false;
    return IsFullBlockAt(x, y);
}

bool GetTileWallSegment(int value, double* upperLeft, double* upperRight, double* lowerLeft,
                        double* lowerRight)
{
    if (value < 1 || value > 31 || value == 16 || value == 17) return false;
    const TileLines& lines = TILE_LINES[value];
    *upperLeft = lines.upperLeft;
    *upperRight = lines.upperRight;
    *lowerLeft = lines.lowerLeft;
    *lowerRight = lines.lowerRight;
    return true;
}

uint16_t SlopeAngleFromHeightStep(double left, double right)
{
    const double d = right - left;
    if (d == -32.0) return 896;
    if (d == -16.0) return 960;
    if (d == -8.0) return 984;
    if (d == 8.0) return 40;
    if (d == 16.0) return 64;
    if (d == 32.0) return 128;
    return 0;
}
