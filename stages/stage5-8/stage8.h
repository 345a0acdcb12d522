// Stage 8: the ending, with the rescued ship, the returning boss and the staff roll.
// Each behaviour runs once a frame for the one record its type dispatcher hands it,
// between the refresh of the map position and the update steps common to every type.
#pragma once

#include "playfield/object_records.h"

// Parts, by type number.
void PartS8_ShipJet(Part* part);                      // 24
void PartS8_Fire(Part* part);                         // 25
void PartS8_ReturningBossPart(Part* part);            // 26
void PartS8_PlanetDamage(Part* part);                 // 27

// Bullets, by type number.
void BulletS8_FatalShot(Bullet* bullet);              // 16

// Enemies, by type number.
void EnemyS8_StaffRoll(Enemy* enemy);                 // 24
void EnemyS8_RescuedShip(Enemy* enemy);               // 25
void EnemyS8_ReturningBoss(Enemy* enemy);             // 26
void EnemyS8_RescueShot(Enemy* enemy);                // 27
void EnemyS8_ExplosionStorm(Enemy* enemy);            // 28
void EnemyS8_EndingFlash(Enemy* enemy);               // 29
void EnemyS8_Planet(Enemy* enemy);                    // 30
void EnemyS8_Bombardment(Enemy* enemy);               // 31
