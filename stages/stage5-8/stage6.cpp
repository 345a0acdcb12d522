// Stage 6: regenerating walls, crawlers, chasers, the gunship, the mid-boss and the boss.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "stages/stage5-8/stage6.h"

void PartS6_BeamTurret(Part*) {}
void PartS6_CrawlerSegment(Part*) {}

void BulletS6_NapalmBlast(Bullet*) {}
void BulletS6_Napalm(Bullet*) {}

void EnemyS6_WallCrusher(Enemy*) {}
void EnemyS6_CorridorCrawler(Enemy*) {}
void EnemyS6_Launcher(Enemy*) {}
