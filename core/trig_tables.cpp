#include "core/trig_tables.h"

#include <cmath>
#include <cstdlib>

double gSinTable[TRIG_TABLE_SIZE];
double gCosTable[TRIG_TABLE_SIZE];

void BuildTrigTables()
{
    // The angle is accumulated, not computed as i * step: its rounding drift along the
    // table is part of the values the game has always used.
    double a = 0.0;
    for (int i = 0; i < TRIG_TABLE_SIZE; ++i) {
        gSinTable[i] = std::sin(a);
        gCosTable[i] = std::cos(a);
        a = a + TRIG_ANGLE_STEP;

        if (i == 0 || i == 512) gSinTable[i] = 0.0;
        if (i == 256 || i == 768) gCosTable[i] = 0.0;

        // The directions nearest to the tile map's 2:1 slopes are made exactly 2:1, so an
        // object moved along such a slope stays on the tile grid.
        switch (i) {
        case 76:  gCosTable[i] = 2.0 * std::fabs(gSinTable[i]); break;
        case 180: gSinTable[i] = 2.0 * std::fabs(gCosTable[i]); break;
        case 332: gSinTable[i] = 2.0 * std::fabs(gCosTable[i]); break;
        case 436: gCosTable[i] = -2.0 * std::fabs(gSinTable[i]); break;
        case 588: gCosTable[i] = -2.0 * std::fabs(gSinTable[i]); break;
        case 692: gSinTable[i] = -2.0 * std::fabs(gCosTable[i]); break;
        case 844: gSinTable[i] = -2.0 * std::fabs(gCosTable[i]); break;
        case 948: gCosTable[i] = 2.0 * std::fabs(gSinTable[i]); break;
        default: break;
        }
    }
}
