// Stage 8: the ending, with the rescued ship, the returning boss and the staff roll.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage5-8/stage8.h"

void PartS8_ShipJet(Part*) {}
void PartS8_Fire(Part*) {}
void PartS8_ReturningBossPart(Part*) {}
void PartS8_PlanetDamage(Part*) {}

void BulletS8_FatalShot(Bullet*) {}

void EnemyS8_StaffRoll(Enemy*) {}
void EnemyS8_RescuedShip(Enemy*) {}
void EnemyS8_ReturningBoss(Enemy*) {}
void EnemyS8_RescueShot(Enemy*) {}
void EnemyS8_ExplosionStorm(Enemy*) {}
void EnemyS8_EndingFlash(Enemy*) {}
void EnemyS8_Planet(Enemy*) {}
void EnemyS8_Bombardment(Enemy*) {}
