// What every play-field drawing routine shares: map positions to whole pixels, angles to
// the kit's radians, the record blend numbering to the kit's, and the hit flash.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// While a replay is fast-forwarded, and once the result screen has taken over (the clear
// timer past 240), the play field's objects are not drawn and their drawing changes nothing.
bool ObjectsHidden();

// Map position to the play field's pixels, truncated toward zero.
int32_t MapPixelX(double mapX);
int32_t MapPixelY(double mapY);

// A stored angle in 0..1023 steps (any value, wrapped) as radians for the kit.
double AngleRadians(double angle);
// Truncates a stored angle to whole steps; a value beyond any real angle counts as 0.
int32_t TruncAngle(double angle);

// The record numbering (DRAWBLEND_ADD 1, DRAWBLEND_ALPHA 2) to the kit's modes; any other
// value draws unblended.
void ApplyDrawBlend(uint16_t blend, int alpha);
void ResetDrawBlend();
void ApplyBrightness(int32_t brightness);
void ResetTint();

// An image centred at (x, y), scaled, turned and optionally mirrored; an empty or failed
// handle draws nothing.
void DrawCentred(double x, double y, double scale, double radians, int32_t image, int mirror = 0);
// The hit flash: the same picture added on top at strength f, twice when twice is set.
void DrawHitFlash(double x, double y, double scale, double radians, int32_t image, int mirror, int f, bool twice);
// An image mapped onto a quadrilateral, corners in the order image top-left, top-right,
// bottom-right, bottom-left, truncated to whole pixels.
void DrawQuad(const double corners[8], int32_t image);

// The move of a hit-flash timer toward 0 by one drawing.
inline uint16_t FallenFlash(uint16_t f) { return f > 16 ? static_cast<uint16_t>(f - 16) : 0; }
