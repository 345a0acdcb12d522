// The plain circle-against-circle test of two objects.
#pragma once

#include <cstdint>

// True when the circles overlap; circles that only touch do not.
bool CirclesOverlap(int16_t r1, int16_t r2, double x1, double y1, double x2, double y2);
