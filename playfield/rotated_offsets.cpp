/*
 * Turns an object-frame offset into map coordinates through the 1024-entry trig tables, adding a
 * facing term and a cross term to the base.
 */
#include "playfield/rotated_offsets.h"

#include "playfield/truncation.h"
#include "core/trig_tables.h"

namespace {

int TableIndex(double angle) { return TruncToInt16(angle) & 1023; }

double Rotate(const double* table, double base, double dx, double dy, double angle)
{
    int a = TableIndex(angle);
    double first = dx == 0.0 ? 0.0 : dx * table[a];
    double second;
    // A positive dy reads the entry a quarter turn ahead; a negative dy reads the entry a quarter
    // turn back and multiplies it by -dy.
    if (dy == 0.0) second = 0.0;
    else if (dy > 0) second = dy * table[(a + 256) & 1023];
    else second = -dy * table[(a - 256) & 1023];
    return (base + first) + second;
}

} // namespace

double RotateOffsetX(double baseX, double dx, double dy, double angle)
{
    return Rotate(gCosTable, baseX, dx, dy, angle);
}

double RotateOffsetY(double baseY, double dx, double dy, double angle)
{
    return Rotate(gSinTable, baseY, dx, dy, angle);
}
