// What the stage 4 behaviours share between their files.
#pragma once

#include "playfield/object_records.h"

// List B indexes of the stage 4 mid-boss.
constexpr int S4MB_LEFT_JAW = 0, S4MB_RIGHT_JAW = 1, S4MB_HEAD = 2, S4MB_LEFT_WEAK = 3, S4MB_RIGHT_WEAK = 4,
              S4MB_HULL = 5;

// The body of the stage 4 boss for its pieces: the core section (its list B index) and
// the phase the arm joints follow.
void StepS4BossCoreSection(Part* part);
