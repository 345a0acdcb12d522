// Stage 3: the rotating maze and its blocks, the mid-boss, the split boss and the ring turrets.
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS3_MidBossBeamTurret(Part* part);            // 24
void PartS3_BossGun(Part* part);                      // 25
void PartS3_SplitBossLeg(Part* part);                 // 26
void PartS3_RingPieceA(Part* part);                   // 27
void PartS3_RingPieceB(Part* part);                   // 28

// Bullets, by type number.
void BulletS3_Homing(Bullet* bullet);                 // 16
void BulletS3_Splitter(Bullet* bullet);               // 17
void BulletS3_RingShotA(Bullet* bullet);              // 18
void BulletS3_RingShotB(Bullet* bullet);              // 19

// Enemies, by type number.
void EnemyS3_Boss(Enemy* enemy);                      // 24
void EnemyS3_Maze(Enemy* enemy);                      // 25
void EnemyS3_MazeBlock(Enemy* enemy);                 // 26
void EnemyS3_MidBoss(Enemy* enemy);                   // 27
void EnemyS3_MazeWall(Enemy* enemy);                  // 28
void EnemyS3_BossHalf(Enemy* enemy);                  // 29
void EnemyS3_RingTurretA(Enemy* enemy);               // 30
void EnemyS3_RingTurretB(Enemy* enemy);               // 31
