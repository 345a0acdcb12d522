// What is thrown upward is thrown downward while gravity is inverted.
#pragma once

#include <cstdint>

// The angle wrapped into 0..1023 while gravity pulls down, else mirrored top to bottom.
int16_t MirrorAngleForGravity(int16_t angle);
