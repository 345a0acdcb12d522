// The effect pool: purely visual objects in two layers.
#pragma once

#include <cstdint>

void InitAllEffects();
void UpdateEffectLayer(uint16_t layer);    // 1 = the front layer, anything else the back one
void UpdateScreenShake();
// The one way to create an effect, at a map position; the slot, or -1 when none is free.
int16_t SpawnEffect(int16_t kind, uint16_t drawAngle, uint16_t moveAngle, uint16_t layer,
                    double x, double y, double speed, double scale);
