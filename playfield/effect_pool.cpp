// Stand-in until the effect pool lands: no effects.
#include "playfield/effect_pool.h"

void InitAllEffects() {}
void UpdateEffectLayer(uint16_t) {}
void UpdateScreenShake() {}
int16_t SpawnEffect(int16_t, uint16_t, uint16_t, uint16_t, double, double, double, double) { return -1; }
