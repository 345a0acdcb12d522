// What the records of the ending share: the staff file, the way every actor of the ending
// is allocated, and the moments of its script.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"
#include "stages/stage5-8/allocated_enemy.h"

constexpr const char* STAFF_ROLL_FILE = "data/end/staff.txt";

// The controller's age at which the roll is released, and how long a roll of no lines
// lasts after it (that of a one-line roll, and one frame more for the controller's end).
constexpr int32_t STAFF_ROLL_RELEASE_AGE = 1400;
constexpr int32_t EMPTY_ROLL_END_FRAMES = 405;

// Reads the staff file into the shared roll, from an empty roll: lines end at LF or CR LF,
// the first empty line or the 64th line ends the list, a longer line keeps its first 63
// bytes and loses the rest. Answers the lines read; a missing file reads none.
int ReadStaffRollFile(const char* path);

// The ship put back at the left of the view, flying in at 1.6 a frame.
void PlaceShipForEnding();
