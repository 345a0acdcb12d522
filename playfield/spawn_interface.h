// How every behaviour creates enemies, parts, bullets and flyers and hangs parts and
// bullets on their owners. Positions are map pixels; the view position is derived. Each
// spawner takes a free pool slot and gives up silently when there is none.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// Counts the enemies spawned; each takes the next value as its Enemy.spawnSerial, so a
// child can tell its parent's slot from a later enemy in the same slot.
extern uint32_t gEnemySpawnSerial;

// A negative angle aims at the decoy or the ship. Null when the band is full.
Enemy* SpawnEnemy(int32_t code, int16_t searchOffset, int32_t angle, Enemy* parent,
                  int32_t spawnParam1, int32_t spawnParam2, int16_t subType, double x, double y);
// baseCode 0, 32, 64, 112, 160 or 208 and a type, instead of a spawn code.
Enemy* SpawnEnemyOfType(int32_t baseCode, int32_t type, int16_t subType, Enemy* parent,
                        int32_t angle, int32_t spawnParam1, int32_t spawnParam2,
                        int16_t searchOffset, double x, double y);

void SpawnFlyer(int32_t kind, double x, double y, double angle);

// The part's gParts slot, or -1 when the pool is full. The part is not entered in the
// owner's lists.
int32_t SpawnPart(Enemy* owner, uint16_t listIndex, int16_t type, double dx, double dy,
                  int32_t angle, Part* parentPart, int16_t firstFrame, uint8_t inListA);
// Enter a new part in the owner's list A (drawn behind) or B. An owner whose part cannot
// be had removes itself, so a half-built enemy never stays in play.
void AttachPart(int16_t listIndex, int16_t type, Enemy* owner, double dx, double dy,
                int32_t angle, Part* parentPart, int16_t firstFrame);
void AttachPartAtAngle(Enemy* owner, int16_t listIndex, int16_t angle, int16_t type,
                       Part* parentPart, int16_t firstFrame, double dx, double dy);

// Slot group 0 tries slots 0-127 first, any other group 128-383 first. Unless rawSpeed,
// the speed is scaled for the difficulty. A margin of 0 or more refuses a spawn point that
// far outside the view; a margin of 1000 or more is also kept as the cull margin.
Bullet* SpawnBullet(int32_t kind, uint16_t slotGroup, uint8_t rawSpeed, uint8_t force,
                    int32_t balanceParam, double x, double y, double speed, double angle,
                    double margin);
void AttachBulletToPart(Bullet* bullet, Part* part, int32_t mode, double dx, double dy);

// Turns a limb's joint angle by a rate (the owner's velocity); a rate of 0 changes nothing.
void TurnAngleByRate(uint16_t* angle, int16_t divisor, double rate);
// Sprite frame 5, 6 or 7 of a part that shows three directions.
int16_t SpriteFrameForAngle(uint16_t angle, int16_t mirror);
