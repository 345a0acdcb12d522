// The kit's drawing calls reduced to pixman composites into the current target: the blend
// as an operator and a mask, the clip as the box a composite covers, the tint folded into
// the source or the mask. Only kit/*.cpp include this header.
#pragma once

#include "kit/kit_internal.h"

#include <vector>

namespace kit {

// A rectangle of target pixels, x2 and y2 exclusive.
struct Box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Empty() const { return x2 <= x1 || y2 <= y1; }
};

Box Intersect(const Box& a, const Box& b);
// The smallest box of whole pixels that holds every point given (x, y pairs).
Box BoundingBox(const double* xy, int points);

// Where a draw may write in the current target: its clip within its bounds.
Box DrawableBox(const Picture& target);

// An image source made ready for one draw under the current blend and tint: the operator,
// the source (the image, or a tinted copy of it) and the mask carrying the opacity (and,
// for an additive draw, the tint); `skip` when the draw would change no pixel.
struct PreparedSource {
    pixman_op_t op = PIXMAN_OP_OVER;
    pixman_image_t* source = nullptr;
    PixmanImage mask;          // null: full strength
    // What the mask holds: the opacity, and each colour's factor (all 255 for no mask).
    uint8_t maskAlpha = 255;
    uint8_t maskChannels[3] = {255, 255, 255};
    PixmanImage scratch;       // a tinted copy made for this draw alone
    bool skip = false;
};
// `transparent` 0 copies the pixels as they are when no blending is asked for; `turned`
// draws only where the image lands, so even such a copy keeps the ground around it.
PreparedSource PrepareSource(Image& image, int transparent, bool turned, bool tintInMask);

// One composite into `target` over `box`; the source pixel at the box's top-left is
// (sourceX, sourceY) (through the source's transform when it has one).
void Compose(Picture& target, pixman_op_t op, pixman_image_t* source, pixman_image_t* mask, const Box& box,
             int sourceX, int sourceY, int maskX = 0, int maskY = 0);

// Draws the image through `toSource`, which takes a target pixel's centre to the point of
// the image sampled there, over `box`; outside the image nothing is drawn.
void ComposeTransformed(Picture& target, Image& image, int transparent, const pixman_transform_t& toSource,
                        const Box& box, bool padEdges);

// The span loop's description of a draw of `prepared` into `target` through `toSource`.
struct AffineSpanDraw;
void DescribeSpans(Picture& target, const PreparedSource& prepared, const pixman_transform_t& toSource,
                   AffineSpanDraw* out);

// Fills boxes with one colour (0xRRGGBB) under the current blend and tint.
void FillBoxes(Picture& target, const std::vector<Box>& boxes, uint32_t color);

// The pixels of `box` whose centres lie inside the triangles (each pixel once, where
// triangles meet too), at `opacity`: an a8 mask whose top-left is the box's.
PixmanImage CoverageMask(const Box& box, const pixman_triangle_t* triangles, int count, uint8_t opacity);

// A solid mask of one opacity (one of 256 kept for the kit's life).
pixman_image_t* OpacityMask(uint8_t opacity);

}  // namespace kit
