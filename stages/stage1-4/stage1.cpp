// Stage 1: the boss on treads, the mid-boss, the drill car, the legged walker, crawlers, hatches and the falling ceiling.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage1-4/stage1.h"

void PartS1_WalkerLeg(Part*) {}
void PartS1_WalkerGun(Part*) {}
void PartS1_DrillCarPart(Part*) {}

void EnemyS1_Walker(Enemy*) {}
void EnemyS1_DrillCar(Enemy*) {}
