// Stage 6: regenerating walls, crawlers, chasers, the gunship, the mid-boss and the boss.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage5-8/stage6.h"

void PartS6_BeamTurret(Part*) {}


void EnemyS6_WallCrusher(Enemy*) {}
