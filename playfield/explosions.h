// Explosions: the sparks, flash, debris shower, debris bullets and sound that every
// destroyed enemy, part, bullet and the ship leave behind, and the ship's death burst.
// Positions are map pixels.
//
// Each spawner draws its random numbers in one fixed order whether or not the effect and
// bullet pools have room for the pieces, so replays stay in step.
//
// colour: 1 = the look of the loaded standard set, 2 = the look of the other set, any other
// value = the mixed look (the second set's sparks with the first set's flash, debris and
// sound). extraDebris 1 adds the debris shower.
#pragma once

#include <cstdint>

// The explosion-colour translation of the spark kinds: with the flag set, the first set's
// explosion kinds become the second set's.
int16_t SelectEffectKindVariant(int16_t kind, int16_t flag);

void SpawnDeathBurst(double x, double y);

void SpawnHugeExplosion(uint8_t extraDebris, int16_t colour, double x, double y);
void SpawnLargeExplosion(uint8_t extraDebris, int16_t colour, double x, double y);
void SpawnLargeExplosionB(uint8_t extraDebris, int16_t colour, double x, double y);
void SpawnMediumExplosion(uint8_t extraDebris, int16_t colour, double x, double y);
void SpawnSmallExplosion(double x, double y);     // colour 1, always with its debris shower
void SpawnSmallExplosionB(uint8_t extraDebris, int16_t colour, double x, double y);
void SpawnSmallExplosionC(uint8_t extraDebris, int16_t colour, double x, double y);
void SpawnTinyExplosion(int16_t colour, double x, double y);
void SpawnFlyerExplosion(double x, double y);     // colour 1
