#include "playfield/ballistics.h"

#include <cmath>

#include "core/play_state.h"
#include "core/trig_tables.h"

namespace {
// A throw never needs this many frames; the cap only keeps absurd input from hanging.
constexpr int MAX_FALL_STEPS = 100000;
}

double BallisticRange(double speed, double height)
{
    double g = std::fabs(gGravity);
    if (g == 0.0) return 0.0;   // the throw would never come down
    double vx = std::fabs(speed * gCosTable[640]);
    double vy = speed * gSinTable[640];
    double t = std::fabs(vy / gGravity);
    double y = vy * t - t * t * g * 0.5;
    double fall = 0.0;
    for (int step = 0; y < height && step < MAX_FALL_STEPS; ++step) {
        fall += g;
        y += fall;
        t += 1;
    }
    return vx * t;
}
