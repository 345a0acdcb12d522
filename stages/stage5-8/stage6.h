// Stage 6: regenerating walls, crawlers, chasers, the gunship, the mid-boss and the boss,
// each in the file named for it (stage6_*.cpp).
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS6_BossCannon(Part* part);                   // 24
void PartS6_BossRail(Part* part);                     // 25
void PartS6_RegenWallPiece(Part* part);               // 26
void PartS6_BeamTurret(Part* part);                   // 27
void PartS6_CrawlerSegment(Part* part);               // 28
void PartS6_MidBossPart(Part* part);                  // 29
void PartS6_ChaserCore(Part* part);                   // 31
void PartS6_BossPlate(Part* part);                    // 32
void PartS6_BossJet(Part* part);                      // 33
void PartS6_ShipPiece(Part* part);                    // 34

// Bullets, by type number.
void BulletS6_Small(Bullet* bullet);                  // 16
void BulletS6_NapalmBlast(Bullet* bullet);            // 17
void BulletS6_Napalm(Bullet* bullet);                 // 18
void BulletS6_Straight(Bullet* bullet);               // 19
void BulletS6_Long(Bullet* bullet);                   // 20, 22
void BulletS6_BossChargeShot(Bullet* bullet);         // 21

// Enemies, by type number.
void EnemyS6_Boss(Enemy* enemy);                      // 24
void EnemyS6_RegenWallSpawner(Enemy* enemy);          // 25
void EnemyS6_RegenWallBlock(Enemy* enemy);            // 26
void EnemyS6_WallCrusher(Enemy* enemy);               // 27
void EnemyS6_CorridorCrawler(Enemy* enemy);           // 28
void EnemyS6_Launcher(Enemy* enemy);                  // 29
void EnemyS6_MidBoss(Enemy* enemy);                   // 30
void EnemyS6_Chaser(Enemy* enemy);                    // 31
void EnemyS6_SteamPipe(Enemy* enemy);                 // 32
void EnemyS6_ChaserHatch(Enemy* enemy);               // 33
void EnemyS6_Gunship(Enemy* enemy);                   // 34
