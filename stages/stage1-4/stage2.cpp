// Stage 2: the serpent boss, the two mid-bosses, the wall traps, crawlers and hatches.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage1-4/stage2.h"

void PartS2_BossSegment(Part*) {}

void BulletS2_BossBall(Bullet*) {}

void EnemyS2_Boss(Enemy*) {}
