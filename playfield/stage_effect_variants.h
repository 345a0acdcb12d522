// The stage effects that ride on effect kinds 30 and 31 while their stage is played. They
// belong with their stages; each acts only on the effect in its slot of gEffects.
#pragma once

#include <cstdint>

void EffectS2_Blast(int16_t slot);       // kind 30 on stage 2
void EffectS2_SlowBurst(int16_t slot);   // kind 31 on stages 2 and 4
// Kind 30 on stage 4: the translucent burst of a hatching egg, 12 cells of 6 frames.
void EffectS4_EggBurst(int16_t slot);
