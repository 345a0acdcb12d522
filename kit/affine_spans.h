// The kit's own loop for the draw it makes most: an image through an affine map, nearest
// sampling, blended over or added. pixman takes such a draw through its general path
// (fetch a row, combine it, store it back, over the whole bounding box), which costs
// several times this loop over only the pixels the image covers. The loop samples the
// same image points as pixman, in the same fixed-point arithmetic, and blends with the
// same rounding, so the two give the same pixels (tests/kit_affine_spans_test.cpp holds
// them to that). Only kit/*.cpp include this header.
#pragma once

#include <pixman.h>

#include <cstdint>

namespace kit {

struct AffineSpanDraw {
    const uint32_t* source = nullptr;   // premultiplied a8r8g8b8 (or x8r8g8b8: opaque)
    int sourceStride = 0;               // in pixels
    int sourceWidth = 0;
    int sourceHeight = 0;
    bool sourceOpaque = false;          // x8r8g8b8: the top byte means nothing
    uint32_t* target = nullptr;
    int targetStride = 0;               // in pixels
    pixman_transform_t toSource{};      // target pixel centre -> image point
    bool add = false;                   // ADD, else OVER
    // What the mask multiplies: the opacity, and for an additive draw each colour by its
    // own factor (the tint times the opacity); all 255 for no mask.
    uint8_t maskAlpha = 255;
    uint8_t maskChannels[3] = {255, 255, 255};
};

// Draws over the target box (x1, y1)-(x2, y2), x2 and y2 exclusive, already clipped;
// nothing outside the image (pixman's repeat NONE).
void DrawAffineSpans(const AffineSpanDraw& draw, int x1, int y1, int x2, int y2);

// Draws the pixels of the box whose centres pixman's rasterizer puts inside the triangle
// (as a one-bit mask would hold them), sampling the nearest edge pixel past the image's
// edges (pixman's repeat PAD). Answers false when no scratch memory could be had.
bool DrawAffineTriangle(const AffineSpanDraw& draw, int x1, int y1, int x2, int y2, const pixman_triangle_t& triangle);

}  // namespace kit
