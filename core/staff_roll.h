// The staff roll of the ending: the ending fills the lines, the overlays draw them rising
// over the play field, one pixel a frame.
#pragma once

#include <cstdint>

constexpr int STAFF_LINE_MAX = 64;
constexpr int STAFF_LINE_SIZE = 64;

extern char gStaffLines[STAFF_LINE_MAX][STAFF_LINE_SIZE];
extern int16_t gStaffLineCount;       // 0 = no roll (or the roll is over)
extern int16_t gStaffRollOffset;      // pixels risen so far

// No lines and the roll back at its start.
void ClearStaffRoll();
// Adds a line (cut to 63 bytes); false once all 64 are taken.
bool AddStaffLine(const char* text);
