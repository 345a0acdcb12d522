// The effect pool: purely visual objects in two layers.
#pragma once

#include <cstdint>

void InitAllEffects();
void UpdateEffectLayer(uint16_t layer);    // 1 = the front layer, anything else the back one
void UpdateScreenShake();
