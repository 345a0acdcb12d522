// Walls of the stage map: the collision shape of every 32 x 32 tile, the tests of a
// moving point or circle against them, the 16-pixel ray march of beams, and the small
// collision and slope lookups that behaviours call directly.
//
// Every test answers a surface angle: the direction of the surface line met, folded into
// 0..255 or 768..1023 (0 level, 768 a vertical side, 40/64/128 falling toward +x by
// 8/16/32 pixels a tile, 984/960/896 rising), or -1 when nothing was met.
#pragma once

#include <cstdint>

// Tile coordinates of a map position: trunc(v) / 32, both rounded toward zero (so -31..-1
// give 0). Positions too far out to be tiles give a value outside every map.
int MapTileOf(double v);

// The exact 2:1 slope directions in place of the odd multiples of 64.
uint16_t SnapSlopeAngle(uint16_t angle);

// The surface angle of the slope code at a cell: codes 48..63 the slope (k - 48) x 64
// snapped, 64 a full block (1024); -1 otherwise and for cells outside the map.
int16_t GetSlopeChipAngle(int16_t row, int16_t column);

// The collision shape at a cell; 0 outside the map.
int16_t GetCollisionValue(int16_t row, int16_t column);

// Whether the tile under a map position is a full block (column 0 for -31..-1).
bool IsFullBlockAt(double x, double y);
// The same, but false for any negative coordinate.
bool IsPointInFullBlock(double x, double y);

// The two lines of a collision shape 1..15 or 18..31 as y offsets in the tile (0 top,
// 32 bottom) at its left and right edges; false for any other value.
bool GetTileWallSegment(int value, double* upperLeft, double* upperRight, double* lowerLeft,
                        double* lowerRight);

// The surface angle of a line across one tile that goes from `left` to `right`.
uint16_t SlopeAngleFromHeightStep(double left, double right);

// The first wall that a circle of `radius` moving from (x0, y0) to (x, y) meets among the
// tiles around (x, y); radius 0 tests a point.
int16_t CollideCircleWithMap(int16_t radius, double x, double y, double x0, double y0);

// Marches (x, y) along `angle` in 16-pixel steps, testing obstacles and tiles, for up to
// `length` pixels. A hit leaves the point at the end of the step that met the wall and
// the length at the distance marched; otherwise the length stays as it was.
void CastRayToWall(double* x, double* y, double* length, double angle);
