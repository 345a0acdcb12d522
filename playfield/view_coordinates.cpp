/*
 * Converts positions between the pixel, view and map systems of the play field, and tests whether
 * points lie beyond its edges by a margin. Map-to-pixel adds both the scroll and the shake, so it
 * gives the drawn position. The map/view pair uses the scroll alone and leaves the shake out. Each
 * two-margin test falls back to the x margin when the y margin is negative, and reports inside
 * when the x margin is negative.
 */
#include "playfield/view_coordinates.h"

#include <cstdlib>

#include "playfield/angles.h"
#include "playfield/scroll_state.h"
#include "playfield/screen_shake.h"
#include "playfield/truncation.h"
#include "core/run_state.h"

// Example: with gScrollX 100, map x 300 gives view 300 - 384 + 100 = 16, which is pixel 400 before
// any shake.
double MapToViewX(double mapX) { return mapX - 384.0 + gScrollX; }
double MapToViewY(double mapY) { return mapY - 192.0 + gScrollY; }
double ViewToMapX(double viewX) { return viewX + 384.0 - gScrollX; }
double ViewToMapY(double viewY) { return viewY + 192.0 - gScrollY; }

double ConvertX(int16_t mode, double v)
{
    switch (mode) {
    case COORD_VIEW_TO_PIXEL: return v + 384;
    // Unlike MapToViewX, this adds the shake offset, so it follows the drawn position.
    case COORD_MAP_TO_PIXEL: return gScrollX + v + gShakeX;
    case COORD_VIEW_TO_MAP: return ViewToMapX(v);
    case COORD_MAP_TO_VIEW: return MapToViewX(v);
    default: return v;
    }
}

double ConvertY(int16_t mode, double v)
{
    switch (mode) {
    case COORD_VIEW_TO_PIXEL: return v + 192;
    case COORD_MAP_TO_PIXEL: return gScrollY + v + gShakeY;
    case COORD_VIEW_TO_MAP: return ViewToMapY(v);
    case COORD_MAP_TO_VIEW: return MapToViewY(v);
    default: return v;
    }
}

int32_t ConvertXInt(int16_t mode, double v) { return TruncToInt32(ConvertX(mode, v)); }
int32_t ConvertYInt(int16_t mode, double v) { return TruncToInt32(ConvertY(mode, v)); }

bool IsXOutsideView(double mapX, double margin)
{
    // A negative margin switches the test off rather than shrinking the field.
    if (margin < 0) return false;
    double px = gScrollX + mapX + gShakeX;
    return px < -margin || px > PLAYFIELD_WIDTH + margin;
}

bool IsYOutsideView(double mapY, double margin)
{
    if (margin < 0) return false;
    double py = gScrollY + mapY + gShakeY;
    return py < -margin || py > PLAYFIELD_HEIGHT + margin;
}

bool IsOutsideView(double mapX, double mapY, double marginX, double marginY)
{
    if (marginY < 0) marginY = marginX;
    if (marginX < 0) return false;
    return IsXOutsideView(mapX, marginX) || IsYOutsideView(mapY, marginY);
}

bool IsOffScreen(double pixelX, double pixelY, double marginX, double marginY)
{
    if (marginY < 0) marginY = marginX;
    if (marginX < 0) return false;
    if (pixelX < -marginX || pixelX > PLAYFIELD_WIDTH + marginX) return true;
    return pixelY < -marginY || pixelY > PLAYFIELD_HEIGHT + marginY;
}

bool IsViewCoordOutside(double viewY, double margin)
{
    if (margin < 0) return false;
    // The view range in y is -192..192, half of the 384-pixel height on each side of the centre
    // row.
    return viewY < -192 - margin || viewY > 192 + margin;
}

bool IsViewPointOutsideView(double viewX, double viewY, double marginX, double marginY)
{
    if (marginY < 0) marginY = marginX;
    if (marginX < 0) return false;
    // The view range in x is -384..384, half of the 768-pixel width on each side of the centre.
    if (viewX < -384 - marginX || viewX > 384 + marginX) return true;
    return IsViewCoordOutside(viewY, marginY);
}

bool IsMuzzleOffView(int16_t margin, double mapX, double mapY)
{
    // The point counts as off view for the whole of the stage's first 128 frames. After that, the
    // margin narrows the field instead of widening it.
    if (gStageFrame < 128) return true;
    double px = mapX + gScrollX + gShakeX;
    double py = mapY + gScrollY + gShakeY;
    return px < margin || px > PLAYFIELD_WIDTH - margin || py < margin || py > PLAYFIELD_HEIGHT - margin;
}

double AngleToRadians(int16_t angle)
{
    int wrapped = WrapAngleInt(angle);
    // The angle is wrapped by WrapAngleInt first, then scaled by 0.006135 per unit: 256 gives
    // 1.57056.
    return wrapped * 0.006135;
}

int32_t ComputeBackgroundPerspective(int32_t x, int32_t y)
{
    // 64-bit products: coordinates far off the field must not overflow.
    int64_t d = (gStage == 5 || gStage == 6) ? 360 : 320;
    // Example, stage 1 (d 320), x 484, y 32: (|32 - 192| + 320) * 100 / 320 + 384 = 48000 / 320 +
    // 384 = 534. On the middle row (y 192) x comes back unchanged. Integer division truncates
    // toward zero on both sides of the centre.
    int64_t spread = (std::llabs(static_cast<int64_t>(y) - 192) + d) * (static_cast<int64_t>(x) - 384) / d + 384;
    return static_cast<int32_t>(spread);
}
