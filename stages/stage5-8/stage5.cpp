// Stage 5: gravity blocks and switch, water, the mid-boss, turret pods, swimmers, carriers and the boss.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage5-8/stage5.h"

void PartS5_TrapArm(Part*) {}


void EnemyS5_ArmTrap(Enemy*) {}
