/*
 * Keeps the ending's staff roll as a fixed table of lines, a count and the rise offset.
 */
#include "core/staff_roll.h"

#include <cstdio>

char gStaffLines[STAFF_LINE_MAX][STAFF_LINE_SIZE];
int16_t gStaffLineCount = 0;
int16_t gStaffRollOffset = 0;

void ClearStaffRoll()
{
    // The text stays; the count alone hides it.
    gStaffLineCount = 0;
    gStaffRollOffset = 0;
}

bool AddStaffLine(const char* text)
{
    // A negative count or a null text is also refused.
    if (gStaffLineCount < 0 || gStaffLineCount >= STAFF_LINE_MAX || text == nullptr) return false;
    std::snprintf(gStaffLines[gStaffLineCount], STAFF_LINE_SIZE, "%s", text);
    ++gStaffLineCount;
    return true;
}
