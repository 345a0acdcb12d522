// How the view moves through the stage map this frame: the scroll's direction and speed,
// and whether the view jumped (a scroll loop), after which every object takes its map
// position from its view position again so it keeps its place on the screen.
#pragma once

#include <cstdint>

extern uint16_t gScrollDir;     // 0..1023
extern double gScrollSpeed;     // pixels a frame
extern uint8_t gViewMoved;      // 1 in the frame the view jumped
