/*
 * Answers wall questions about the stage map from gCollisionGrid and gSlopeGrid. A tile's shape
 * value selects a full block, nothing (multiples of 16), or up to two lines from TILE_LINES, each
 * given as y offsets at the tile's left and right edges. CollideCircleWithMap walks the tiles
 * around a new position, tests the move and the circle against each line, and turns the first line
 * met into a surface angle through SlopeAngleFromHeightStep; a full block tests only its side that
 * faces the point. CastRayToWall repeats that point test, together with the obstacle test, one
 * step at a time along a ray.
 */
#include "playfield/tile_collision.h"

#include <algorithm>

#include "playfield/angles.h"
#include "playfield/map_grids.h"
#include "playfield/obstacle_collision.h"
#include "playfield/segment_geometry.h"
#include "playfield/truncation.h"
#include "core/trig_tables.h"

namespace {

// The upper and lower line of a shape as y offsets at the tile's left and right edges. Shape 1's
// lines are unused, because full blocks are tested as boxes.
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
    // Positions with no 32-bit value truncate to INT32_MIN: far outside any map.
    return TruncToInt32(v) / MAP_TILE_SIZE;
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
    // Code 49 gives (49 − 48) × 64 = 64, which is snapped to 76.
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
    // The range check keeps the index inside the 32 entries, and 16 and 17 have no lines.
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
    // Shape 4's upper line runs 32→16, so d is −16 and the answer is 960. Any other step, 0
    // included, answers 0 (level).
    const double d = right - left;
    if (d == -32.0) return 896;
    if (d == -16.0) return 960;
    if (d == -8.0) return 984;
    if (d == 8.0) return 40;
    if (d == 16.0) return 64;
    if (d == 32.0) return 128;
    return 0;
}

namespace {

// A move, or a circle at its new end, meeting the wall line (ax, ay)-(bx, by).
bool MeetsLine(int16_t radius, double x, double y, double x0, double y0, double ax, double ay, double bx,
               double by)
{
    // The move segment is tested first, then the circle at the new end. Radius 0 leaves the circle
    // test to a point.
    return IntersectSegments(x, y, x0, y0, ax, ay, bx, by) || TestCircleSegment(ax, ay, bx, by, x, y, radius);
}

int16_t CollideWithFullBlock(int16_t radius, double x, double y, double x0, double y0, double left, double top)
{
    const double right = left + 32;
    const double bottom = top + 32;
    // A point inside the box answers that test's own result directly.
    const int16_t inside = TestPointInQuad(0, {left, top}, {right, top}, {right, bottom}, {left, bottom}, {x, y});
    if (inside >= 0) return inside;
    // Only the side facing the new position can be met first.
    const int16_t a = AngleBetween(left + 16, top + 16, x, y);
    if (a >= 128 && a < 384) return MeetsLine(radius, x, y, x0, y0, right, bottom, left, bottom) ? 0 : -1;
    if (a >= 384 && a < 640) return MeetsLine(radius, x, y, x0, y0, left, bottom, left, top) ? 768 : -1;
    if (a >= 640 && a < 896) return MeetsLine(radius, x, y, x0, y0, left, top, right, top) ? 0 : -1;
    return MeetsLine(radius, x, y, x0, y0, right, top, right, bottom) ? 768 : -1;
}

}  // namespace

int16_t CollideCircleWithMap(int16_t radius, double x, double y, double x0, double y0)
{
    const int c = MapTileOf(x);
    const int r = MapTileOf(y);
    // Tiles to search each way. Radius 0 gives 0 (only the point's own tile), radius 20 a 3 × 3
    // square, and radius 40 a 5 × 5 square.
    const int n = (radius + 31) / 32;
    // The cells outside the map are passed over, so only the part of the square that
    // lies on the map is walked, in the same order.
    const int firstColumn = std::max(c - n, 0);
    const int lastColumn = std::min(c + n, gMapColumns - 1);
    const int firstRow = std::max(r - n, 0);
    const int lastRow = std::min(r + n, gMapRows - 1);
    // Columns form the outer loop, so when several tiles are met, the first in column-then-row
    // order answers.
    for (int column = firstColumn; column <= lastColumn; column++) {
        for (int row = firstRow; row <= lastRow; row++) {
            const int value = gCollisionGrid[row][column];
            if (value % 16 == 0) continue;
            const double left = column * 32;
            const double top = row * 32;
            if (value == 1) {
                const int16_t s = CollideWithFullBlock(radius, x, y, x0, y0, left, top);
                if (s >= 0) return s;
                continue;
            }
            double upperLeft, upperRight, lowerLeft, lowerRight;
            if (!GetTileWallSegment(value, &upperLeft, &upperRight, &lowerLeft, &lowerRight)) continue;
            // The upper line is tested before the lower one.
            if (MeetsLine(radius, x, y, x0, y0, left, top + upperLeft, left + 32, top + upperRight))
                return static_cast<int16_t>(SlopeAngleFromHeightStep(upperLeft, upperRight));
            if (MeetsLine(radius, x, y, x0, y0, left, top + lowerLeft, left + 32, top + lowerRight))
                return static_cast<int16_t>(SlopeAngleFromHeightStep(lowerLeft, lowerRight));
        }
    }
    return -1;
}

void CastRayToWall(double* x, double* y, double* length, double angle)
{
    // Angles outside one turn would index past the tables; they wrap instead.
    const int a = TruncToInt16(angle) & 1023;
    // Half-tile steps of 16 pixels, matching the 16 added to t on each pass.
    const double stepX = gCosTable[a] * 32.0 * 0.5;
    const double stepY = gSinTable[a] * 32.0 * 0.5;
    double fromX = *x, fromY = *y;
    double toX = fromX + stepX, toY = fromY + stepY;
    // Marching stops 8 tiles past the far edges and 256 pixels before the near ones.
    const double limitX = (gMapColumns + 8) * 32.0;
    const double limitY = (gMapRows + 8) * 32.0;
    // t is the distance to the end of the step being tested. With a length of 16 or less no step
    // is tested, and the point still ends one step out.
    for (double t = 16; t < *length; t += 16) {
        if (CollideSegmentWithObstacles(0, toX, toY, fromX, fromY) >= 0 ||
            CollideCircleWithMap(0, toX, toY, fromX, fromY) >= 0) {
            *length = t;
            break;
        }
        // Leaving the bounds stops the march with the length unchanged, at a step that was already
        // tested and found clear.
        if (!(toX >= -256 && toX <= limitX && toY >= -256 && toY <= limitY)) break;
        fromX = toX;
        fromY = toY;
        toX += stepX;
        toY += stepY;
    }
    *x = toX;
    *y = toY;
}
