// Stage 2: the serpent boss, the two mid-bosses, the wall traps, crawlers and hatches.
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS2_MidBoss1Turret(Part* part);               // 24
void PartS2_HammerHead(Part* part);                   // 25
void PartS2_AimingArm(Part* part);                    // 26
void PartS2_BossSegment(Part* part);                  // 27
void PartS2_MidBoss2Part(Part* part);                 // 28
void PartS2_HangingCeilingPart(Part* part);           // 29
void PartS2_GuillotineBlade(Part* part);              // 30

// Bullets, by type number.
void BulletS2_BossBall(Bullet* bullet);               // 16

// Enemies, by type number.
void EnemyS2_Boss(Enemy* enemy);                      // 24
void EnemyS2_HangingCeiling(Enemy* enemy);            // 25
void EnemyS2_MidBoss1(Enemy* enemy);                  // 26
void EnemyS2_Hammer(Enemy* enemy);                    // 27
void EnemyS2_ArmCrawler(Enemy* enemy);                // 28
void EnemyS2_CrawlerHatch(Enemy* enemy);              // 29
void EnemyS2_MidBoss2(Enemy* enemy);                  // 30
void EnemyS2_WallBlade(Enemy* enemy);                 // 31
void EnemyS2_Guillotine(Enemy* enemy);                // 32
void EnemyS2_NotEasyMarker(Enemy* enemy);             // 33
