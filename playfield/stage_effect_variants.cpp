#include "playfield/stage_effect_variants.h"

#include "playfield/effect_behaviours.h"
#include "playfield/effect_pool.h"

// Stage 2's two effects are in stages/stage1-4/stage2_effects.cpp, with the stage 2 objects.

void EffectS4_EggBurst(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        e->radius = 64;
        e->blendMode = DRAWBLEND_ALPHA;
        e->alpha = 192;
        e->state = EFFECT_ACTIVE;
    }
    AdvanceEffectAnimation(6, slot, 12);
}
