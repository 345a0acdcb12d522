#include "playfield/circle_overlap.h"

bool CirclesOverlap(int16_t r1, int16_t r2, double x1, double y1, double x2, double y2)
{
    // 64 bits: the square of two large radii does not fit 32.
    int64_t reach = static_cast<int64_t>(r1) + r2;
    double dx = x1 - x2;
    double dy = y1 - y2;
    return static_cast<double>(reach * reach) > dx * dx + dy * dy;
}
