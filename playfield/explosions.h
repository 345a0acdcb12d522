// Explosions every destroyed object uses, and the ship's death burst.
#pragma once

#include <cstdint>

void SpawnSmallExplosionB(uint8_t extraDebris, int16_t colour, double x, double y);
void SpawnDeathBurst(double x, double y);
