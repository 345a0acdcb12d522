/*
 * Converts play-field values into what the kit's drawing calls take: map positions to pixels,
 * stored angles to radians, record blend codes to kit modes, and brightness to a grey tint. It
 * also wraps image drawing so that an empty handle draws nothing. Blend and tint are global kit
 * state, so each apply is paired with a reset after drawing; DrawHitFlash resets its own blend.
 */
#include "playfield/draw_helpers.h"

#include <algorithm>
#include <cmath>

#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/angles.h"
#include "playfield/view_coordinates.h"

bool ObjectsHidden() { return gFastForwardPhase != 0 || gStageClearTimer > 240; }

int32_t MapPixelX(double mapX) { return ConvertXInt(COORD_MAP_TO_PIXEL, mapX); }
int32_t MapPixelY(double mapY) { return ConvertYInt(COORD_MAP_TO_PIXEL, mapY); }

int32_t TruncAngle(double angle)
{
    // NaN and infinity fail this comparison too, so they give 0 instead of an out-of-range cast.
    if (!(std::fabs(angle) < 1.0e9)) return 0;
    return static_cast<int32_t>(angle);
}

double AngleRadians(double angle) { return AngleToRadians(WrapAngleInt(TruncAngle(angle))); }

void ApplyDrawBlend(uint16_t blend, int alpha)
{
    if (blend == DRAWBLEND_ADD) {
        SetBlendMode(KIT_BLEND_ADD, alpha);
    } else if (blend == DRAWBLEND_ALPHA) {
        SetBlendMode(KIT_BLEND_ALPHA, alpha);
    }
}

void ResetDrawBlend() { SetBlendMode(KIT_BLEND_NONE, 0); }

void ApplyBrightness(int32_t brightness)
{
    // Example: 300 gives a tint of (255, 255, 255) and -5 gives black.
    const int b = std::clamp(brightness, 0, 255);
    SetTintRGB(b, b, b);
}

void ResetTint() { SetTintRGB(255, 255, 255); }

void DrawCentred(double x, double y, double scale, double radians, int32_t image, int mirror)
{
    if (image <= 0) return;
    DrawImageRotated(x, y, scale, radians, image, 1, mirror);
}

void DrawHitFlash(double x, double y, double scale, double radians, int32_t image, int mirror, int f, bool twice)
{
    if (f <= 0 || image <= 0) return;
    // The flash strength f becomes the additive alpha; a second draw stacks the brightening.
    SetBlendMode(KIT_BLEND_ADD, f);
    DrawImageRotated(x, y, scale, radians, image, 1, mirror);
    if (twice) DrawImageRotated(x, y, scale, radians, image, 1, mirror);
    ResetDrawBlend();
}

void DrawQuad(const double c[8], int32_t image)
{
    if (image <= 0) return;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        // Each coordinate is checked on its own, so one non-finite or huge corner becomes 0
        // without rejecting the quad.
        v[i] = std::fabs(c[i]) < 1.0e9 ? static_cast<int>(c[i]) : 0;
    }
    DrawImageQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], image, 1);
}
