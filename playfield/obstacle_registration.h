// Enemies joining and leaving the obstacle table, the list of enemies that the walls,
// the ship, bullets and walkers meet as solid terrain.
#pragma once

#include "playfield/object_records.h"

// Makes the enemy solid and invulnerable in the first free entry. With every entry taken
// the enemy removes itself rather than stand in play without being solid.
void RegisterObstacle(Enemy* enemy);

// Frees the enemy's entry, but only while the entry still names the enemy's slot: a record
// copied to another slot, or one whose entry was taken over, never frees an entry that
// another obstacle holds.
void ReleaseObstacleEntry(Enemy* enemy);

// Hands the entry of `from` to the enemy copied from it into `to`.
void MoveObstacleEntry(Enemy* from, Enemy* to);
