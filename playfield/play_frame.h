// One frame of play: every object of the play field updated and drawn in one pass. The
// order of the steps is also the drawing depth, from the back to the front.
#pragma once

#include <cstdint>

void RunPlayFrame();

constexpr int32_t RESPAWN_DELAY_FRAMES = 64;     // the ship comes back this long after dying
