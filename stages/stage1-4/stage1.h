// Stage 1: the boss on treads, the mid-boss, the drill car, the legged walker, crawlers, hatches and the falling ceiling.
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS1_BossTurret(Part* part);                   // 24
void PartS1_ContainerHull(Part* part);                // 25
void PartS1_MidBossTurret(Part* part);                // 26
void PartS1_BossCore(Part* part);                     // 27
void PartS1_WalkerLeg(Part* part);                    // 28
void PartS1_WalkerGun(Part* part);                    // 29
void PartS1_DrillCarPart(Part* part);                 // 30

// Enemies, by type number.
void EnemyS1_Boss(Enemy* enemy);                      // 24
void EnemyS1_ContainerCrawler(Enemy* enemy);          // 25
void EnemyS1_FallingCeiling(Enemy* enemy);            // 26
void EnemyS1_BackdropObstacle(Enemy* enemy);          // 27
void EnemyS1_Walker(Enemy* enemy);                    // 28
void EnemyS1_CrawlerHatch(Enemy* enemy);              // 29
void EnemyS1_MidBoss(Enemy* enemy);                   // 30
void EnemyS1_WallHatch(Enemy* enemy);                 // 31
void EnemyS1_DrillCar(Enemy* enemy);                  // 32
