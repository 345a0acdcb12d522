// Stage 4: the boss, eggs and hatchlings, gunners, the pod and the mid-boss.
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS4_PodPetal(Part* part);                     // 24
void PartS4_PodCore(Part* part);                      // 25
void PartS4_MidBossArm(Part* part);                   // 26
void PartS4_MidBossArmStrip(Part* part);              // 27
void PartS4_MidBossBody(Part* part);                  // 28
void PartS4_MidBossWeakPoint(Part* part);             // 29
void PartS4_BossSection(Part* part);                  // 30
void PartS4_BossArmGun(Part* part);                   // 31

// Bullets, by type number.
void BulletS4_Small(Bullet* bullet);                  // 16
void BulletS4_Homing(Bullet* bullet);                 // 17
void BulletS4_Grenade(Bullet* bullet);                // 18
void BulletS4_BossChargeShot(Bullet* bullet);         // 19
void BulletS4_Straight(Bullet* bullet);               // 20

// Enemies, by type number.
void EnemyS4_Boss(Enemy* enemy);                      // 24
void EnemyS4_Egg(Enemy* enemy);                       // 25
void EnemyS4_Hatchling(Enemy* enemy);                 // 26
void EnemyS4_Gunner(Enemy* enemy);                    // 27
void EnemyS4_Pod(Enemy* enemy);                       // 28
void EnemyS4_MidBoss(Enemy* enemy);                   // 29
void EnemyS4_SmallGunner(Enemy* enemy);               // 30
