// Turned and scaled sprites and images mapped onto quadrilaterals: the draws whose pixels
// each come from a point of the image found through an affine map. Only kit/*.cpp include
// this header.
#pragma once

#include "kit/kit_internal.h"

#include <array>

namespace kit {

// The image's centre on (cx, cy), scaled by `scale` and turned clockwise by `angle`
// radians (y down), mirrored left-right first when asked.
void DrawTurned(Picture& target, Image& image, double cx, double cy, double scale, double angle, bool mirror,
                int transparent);

// The image's corners (top-left, top-right, bottom-right, bottom-left) on the four points
// x1, y1, ... x4, y4: a parallelogram as one affine map, any other shape as two triangles.
void DrawQuad(Picture& target, Image& image, const std::array<int, 8>& corners, int transparent);

}  // namespace kit
