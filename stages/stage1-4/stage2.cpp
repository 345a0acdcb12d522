// Stage 2: the serpent boss, the two mid-bosses, the wall traps, crawlers and hatches.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage1-4/stage2.h"

void PartS2_MidBoss1Turret(Part*) {}
void PartS2_HammerHead(Part*) {}
void PartS2_BossSegment(Part*) {}
void PartS2_MidBoss2Part(Part*) {}
void PartS2_HangingCeilingPart(Part*) {}
void PartS2_GuillotineBlade(Part*) {}

void BulletS2_BossBall(Bullet*) {}

void EnemyS2_Boss(Enemy*) {}
void EnemyS2_HangingCeiling(Enemy*) {}
void EnemyS2_MidBoss1(Enemy*) {}
void EnemyS2_Hammer(Enemy*) {}
void EnemyS2_MidBoss2(Enemy*) {}
void EnemyS2_WallBlade(Enemy*) {}
void EnemyS2_Guillotine(Enemy*) {}
