// What an explosion left in the effect pool: the debris pieces thrown only with extra
// debris, and the still flashes that tell one explosion's look from another.
#pragma once

#include <cmath>
#include <cstdint>

#include "playfield/effect_pool.h"

// A debris piece: kinds 5-7 (13-15 on the second set) in their variant form.
inline bool IsShowerPiece(const Effect& fx) { return fx.variant == 1 && fx.kind < 16 && fx.kind % 8 >= 5; }

// Debris pieces now live.
inline int ShowerPieces()
{
    int n = 0;
    for (const Effect& fx : gEffects) n += fx.state != EFFECT_FREE && IsShowerPiece(fx);
    return n;
}

// Still flashes of a kind at a map position.
inline int FlashesAt(int16_t kind, double x, double y)
{
    int n = 0;
    for (const Effect& fx : gEffects)
        n += fx.state != EFFECT_FREE && fx.kind == kind && fx.speed == 0.0 && std::fabs(fx.mapX - x) < 1e-9 &&
             std::fabs(fx.mapY - y) < 1e-9;
    return n;
}
