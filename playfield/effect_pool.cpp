// Stand-in until the effect pool lands: no effects.
#include "playfield/effect_pool.h"

void InitAllEffects() {}
void UpdateEffectLayer(uint16_t) {}
void UpdateScreenShake() {}
