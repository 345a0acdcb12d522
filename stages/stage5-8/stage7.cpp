// Stage 7: the chain of four bosses, the drill car and the ring drones.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage5-8/stage7.h"

void PartS7_Drill(Part*) {}
void PartS7_FourthBossPart(Part*) {}
void PartS7_FourthBossGun(Part*) {}

void BulletS7_LaserHead(Bullet*) {}
void BulletS7_BossChargeShot(Bullet*) {}
void BulletS7_Aimed(Bullet*) {}

void EnemyS7_FourthBoss(Enemy*) {}
void EnemyS7_RingDrone(Enemy*) {}
void EnemyS7_RingDroneLarge(Enemy*) {}
