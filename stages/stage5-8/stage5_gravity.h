// What the stage 5 gravity objects share: the one gravity constant and the maze form of
// the gravity block.
#pragma once

#include "core/play_state.h"
#include "playfield/object_records.h"

// Gravity's size, both as the value a switch turns it to and as its step: a switch that
// steps by a double 0.24 would leave a few billionths instead of an exact 0.0.
constexpr double S5_GRAVITY = GRAVITY_DEFAULT;

// The gravity maze: the gravity block placed with sub-type 2 (cell -1 once set up).
void StepGravityMaze(Enemy* maze);
// The maze file read on a difficulty.
const char* S5MazeFileName(uint16_t difficulty);
