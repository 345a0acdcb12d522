// Stage 5: gravity blocks and switch, water, the mid-boss, turret pods, swimmers, carriers and the boss,
// each in the file named for it (stage5_*.cpp).
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS5_BossBody(Part* part);                     // 24
void PartS5_BossSegment(Part* part);                  // 25
void PartS5_GravitySwitchSegment(Part* part);         // 26
void PartS5_MidBossSegment(Part* part);               // 27
void PartS5_PodTurret(Part* part);                    // 28
void PartS5_WaterSurface(Part* part);                 // 29
void PartS5_WaterfallFoot(Part* part);                // 30
void PartS5_CarrierHull(Part* part);                  // 31
void PartS5_CarrierTurret(Part* part);                // 32
void PartS5_CarrierCore(Part* part);                  // 33
void PartS5_TrapArm(Part* part);                      // 34

// Bullets, by type number.
void BulletS5_Curving(Bullet* bullet);                // 16
void BulletS5_StopAndAim(Bullet* bullet);             // 17
void BulletS5_Braking(Bullet* bullet);                // 18
void BulletS5_Homing(Bullet* bullet);                 // 19

// Enemies, by type number.
void EnemyS5_Boss(Enemy* enemy);                      // 24
void EnemyS5_GravityBlock(Enemy* enemy);              // 25
void EnemyS5_GravitySwitch(Enemy* enemy);             // 26
void EnemyS5_Water(Enemy* enemy);                     // 27
void EnemyS5_MidBoss(Enemy* enemy);                   // 28
void EnemyS5_TurretPod(Enemy* enemy);                 // 29
void EnemyS5_Swimmer(Enemy* enemy);                   // 30
void EnemyS5_FlyerLauncher(Enemy* enemy);             // 31
void EnemyS5_Crawler(Enemy* enemy);                   // 32
void EnemyS5_TurretCarrier(Enemy* enemy);             // 33
void EnemyS5_ArmTrap(Enemy* enemy);                   // 34
