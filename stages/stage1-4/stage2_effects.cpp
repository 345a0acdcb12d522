// Stage 2's two effects: the small blast of a breaking chain link (kind 30) and the slow
// translucent burst of a breaking wall block (kind 31, also used on stage 4).
#include "playfield/effect_behaviours.h"
#include "playfield/effect_pool.h"
#include "playfield/stage_effect_variants.h"

void EffectS2_Blast(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        e->radius = 16;
        e->state = EFFECT_ACTIVE;
    }
    if (e->state != EFFECT_ACTIVE) return;
    StepEffectFrames(slot, 4);
}

void EffectS2_SlowBurst(int16_t slot)
{
    Effect* e = EffectAt(slot);
    if (!e) return;
    if (e->state == EFFECT_NEW) {
        e->radius = 32;
        e->blendMode = DRAWBLEND_ALPHA;
        e->alpha = 192;
        e->state = EFFECT_ACTIVE;
    }
    if (e->state == EFFECT_ACTIVE) AdvanceEffectAnimation(6, slot, 12);
}
