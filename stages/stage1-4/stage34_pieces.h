// What the stage 3 and 4 bosses share when they build and read their pieces: a set-up that
// checks the part pool before it starts and stops at the first piece it cannot have, list
// reads by index that answer "none" for an empty or out-of-range entry, the boss gauge,
// and the small per-frame conveniences every boss repeats.
//
// Other names for record fields, as the stage 3-4 behaviours think of them: Enemy.workF[0..3] =
// scratch1..4, Enemy.workG = scratch5/6, Enemy.counter/counterB = childCount/childrenLeft,
// Part.counter..counterD = workInts[0..3], Part.burst = workPhase, Part.baseAngle =
// jointAngle, Bullet.angle2 = drawAngle, Bullet.targetX/Y = targetMapX/Y.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// Free records of the part pool (counted only by a set-up that is about to spawn).
int32_t CountFreeParts();
// Free slots of an enemy band (0..5).
int32_t CountFreeEnemySlots(int band);

// A piece entered into the owner's list A (brightness 192, as AttachPart) or list B (no
// brightness change). Null when the pool is full or the index is outside the list: the
// caller stops its set-up there and never hangs a later piece on a missing one. As with
// AttachPart, a full pool also makes the owner ENEMY_REMOVE (an index outside the list
// leaves it alone); a set-up that writes the owner's state afterwards overrides that.
Part* AttachPieceA(Enemy* owner, int index, int type, double dx, double dy, int32_t angle,
                   Part* parent, int firstFrame);
Part* AttachPieceB(Enemy* owner, int index, int type, double dx, double dy, int32_t angle,
                   Part* parent, int firstFrame);

// The piece at an index of the owner's list A or B; null for an empty entry, an index
// outside the used list or a missing owner.
Part* PieceA(const Enemy* owner, int index);
Part* PieceB(const Enemy* owner, int index);

// Adds max(1, hp x 150 / max / divisor) to the boss gauge while both are above 0.
void AddToBossGauge(int32_t hitPoints, int32_t maxHitPoints, int32_t divisor);

// The screen shake written the way the bosses write it (on, frame 0, duration).
void ShakeScreenFor(int32_t frames);

// Achievements are left alone while a replay or the demo plays.
void UnlockUnlessReplay(int achievement);

// Map position derived from the view position, and the other way round.
void MapFromView(Enemy* enemy);
void ViewFromMap(Enemy* enemy);
void PartMapFromView(Part* part);
void BulletMapFromView(Bullet* bullet);
void BulletViewFromMap(Bullet* bullet);

// The velocity (cos, sin)[trunc(angle) wrapped] x speed.
double VelocityX(double angle, double speed);
double VelocityY(double angle, double speed);

// When a body whose time limit runs down turns to leave: in the frame after the count
// reached 0, or in the very frame it reaches 0.
enum class TimeOut { FrameAfterZero, FrameOfZero };

// One frame of a body on a track with a lean across it (the track's x in scratch1, the
// lean in scratch2): its time limit runs down, and once out it turns to leave (phase 100);
// then it moves along its heading at its speed.
void StepLeaningTrack(Enemy* e, TimeOut timeOut);
