// The three coordinate systems of the play field and the off-view tests.
//   pixel: the 768x384 play field, (0, 0) its top-left corner;
//   view:  from the play field's centre, pixel = view + (384, 192);
//   map:   stage-map pixels, pixel = map + scroll + shake.
#pragma once

#include <cstdint>

constexpr int PLAYFIELD_WIDTH = 768;
constexpr int PLAYFIELD_HEIGHT = 384;

enum CoordMode : int16_t {
    COORD_VIEW_TO_PIXEL = 0, COORD_MAP_TO_PIXEL = 1, COORD_VIEW_TO_MAP = 2, COORD_MAP_TO_VIEW = 3,
};

double ConvertX(int16_t mode, double v);     // any other mode returns v
double ConvertY(int16_t mode, double v);
int32_t ConvertXInt(int16_t mode, double v); // truncated toward zero
int32_t ConvertYInt(int16_t mode, double v);

// The map/view conversions on their own, for objects that keep both positions.
double MapToViewX(double mapX);
double MapToViewY(double mapY);
double ViewToMapX(double viewX);
double ViewToMapY(double viewY);

// Off-view tests, strict: a point exactly on a limit is inside. A negative margin y takes
// margin x; a negative margin x means never outside.
bool IsOutsideView(double mapX, double mapY, double marginX, double marginY);
bool IsXOutsideView(double mapX, double margin);
bool IsYOutsideView(double mapY, double margin);
bool IsOffScreen(double pixelX, double pixelY, double marginX, double marginY);
bool IsViewPointOutsideView(double viewX, double viewY, double marginX, double marginY);
bool IsViewCoordOutside(double viewY, double margin);

// True (do not fire) in the first 128 frames of a stage and while the drawn point lies
// nearer than margin to an edge of the play field, or beyond it.
bool IsMuzzleOffView(int16_t margin, double mapX, double mapY);

// Rotated drawing uses this factor, not 2 pi / 1024.
double AngleToRadians(int16_t angle);

// Spreads x away from the centre line the farther y lies from the middle row.
int32_t ComputeBackgroundPerspective(int32_t x, int32_t y);
