// Stage 7: the chain of four bosses, the drill car and the ring drones.
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS7_FirstBossBody(Part* part);                // 24
void PartS7_FirstBossArm(Part* part);                 // 25
void PartS7_ThirdBossPart(Part* part);                // 26
void PartS7_Drill(Part* part);                        // 27
void PartS7_FirstBossTurret(Part* part);              // 28
void PartS7_FourthBossPart(Part* part);               // 29
void PartS7_FourthBossGun(Part* part);                // 30
void PartS7_SecondBossPiece(Part* part);              // 31
void PartS7_SecondBossNormalPart(Part* part);         // 32
void PartS7_SecondBossHardPart(Part* part);           // 33
void PartS7_BossShield(Part* part);                   // 34
// Type 31, cells 4-13: the ring drones' rings and guns (cells 0-3 are the second boss's).
void PartS7_RingDronePiece(Part* part);

// Bullets, by type number.
void BulletS7_Blast(Bullet* bullet);                  // 16
void BulletS7_ShieldBlast(Bullet* bullet);            // 17
void BulletS7_LaserHead(Bullet* bullet);              // 19
void BulletS7_BossChargeShot(Bullet* bullet);         // 20
void BulletS7_Aimed(Bullet* bullet);                  // 21
void BulletS7_Big(Bullet* bullet);                    // 24

// Enemies, by type number.
void EnemyS7_FirstBoss(Enemy* enemy);                 // 24
void EnemyS7_FourthBoss(Enemy* enemy);                // 25
void EnemyS7_ThirdBoss(Enemy* enemy);                 // 26
void EnemyS7_DrillCar(Enemy* enemy);                  // 27
void EnemyS7_SecondBossNormal(Enemy* enemy);          // 28
void EnemyS7_SecondBossHard(Enemy* enemy);            // 29
void EnemyS7_SecondBossUltra(Enemy* enemy);           // 30
void EnemyS7_RingDrone(Enemy* enemy);                 // 31
void EnemyS7_RingDroneLarge(Enemy* enemy);            // 32
