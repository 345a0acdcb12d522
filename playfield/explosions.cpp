// Stand-in until the explosions land: nothing is spawned.
#include "playfield/explosions.h"

void SpawnSmallExplosionB(uint8_t, int16_t, double, double) {}
void SpawnDeathBurst(double, double) {}
