// What the stage-independent enemy behaviours share: hit points and score, hit circles,
// the move along the flight direction, the shot conditions, death sounds, the end report
// to a parent, parts attached at set-up, the walkers' slot spread and the invisible
// emitters that release a type's fliers one after another.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "playfield/object_records.h"

// 200 x max(1, floor(sqrt(hitPoints))).
int32_t ScoreForHitPoints(int32_t hitPoints);

// Hit points, their maximum and the score they pay.
void SetStdHitPoints(Enemy* enemy, int32_t hitPoints);

struct HitCircle {
    int16_t radius, x, y;
};
// The circles in order; the list ends after them.
void SetHitCircles(Enemy* enemy, std::initializer_list<HitCircle> circles);

// Velocity from the flight direction angleF and the speed, then the move against walls and
// solid enemies with radius sizeA; touching one starts the enemy dying. moveMap 1 moves
// the map position, 0 the view position.
void MoveAlongFlightDirection(Enemy* enemy, uint8_t moveMap);
// The same with the velocity already set.
void MoveWithVelocity(Enemy* enemy, uint8_t moveMap);

// Above EASY, the muzzle not hidden near the view's edge, and the stage not cleared.
bool StdShotConditionsHold(double muzzleX, double muzzleY, int16_t muzzleMargin = 8);

// Death sound 19 or 20, the loaded standard set's copy.
void RequestStdDeathSound(int16_t id);

// The end of a child: the parent (while it is still the enemy it was spawned on) counts it
// ended, and destroyed too in ENEMY_DESTROYED; then the slot is removed.
void ReportEndAndRemove(Enemy* enemy);

// A part in list A (drawn behind, brightness 192) or B, hanging on the owner or on a
// parent part; null when the pool is full (the owner then removes itself).
Part* AttachStdPartA(Enemy* owner, int16_t listIndex, int16_t type, double dx, double dy, int32_t angle,
                     Part* parentPart, int16_t frame);
Part* AttachStdPartB(Enemy* owner, int16_t listIndex, int16_t type, double dx, double dy, int32_t angle,
                     Part* parentPart, int16_t frame);
// The part at an index of a list, none for an empty or unused entry.
Part* StdListedPart(const Enemy* owner, bool listA, int index);
// Idle: no part, or its firing sequence at rest.
bool IsPartIdle(const Part* part);

// Walkers of one type keep different distances from the aim point by their slot.
int32_t SlotSpread(uint16_t slot, int32_t base);

// Map position from the view position, and the other way.
void DeriveMapFromView(Enemy* enemy);
void DeriveViewFromMap(Enemy* enemy);

// Invisible emitters: a placement with a positive sub-type releases that many fliers of its
// own type (band 2) from one spot of the screen.
struct EmitterForm {
    int16_t xMargin, yMargin;
    int32_t period;      // frames between releases
    int32_t perRelease;  // children released at once: 1, or 2 in pairs of opposite waves
    int32_t lastParam2;  // second parameter of a single child released last (0: as the others)
    int32_t param2;      // second parameter of a single child
    double shiftX;       // view x moved on becoming the emitter
};
// In ENEMY_NEW with a positive sub-type: waits to enter the view, then becomes the emitter.
// Returns true while the record is (or is becoming) an emitter; the caller then does nothing
// else this frame.
bool StepEmitterSetUp(Enemy* enemy, const EmitterForm& form, int32_t count);
// Whether an active record is an emitter rather than a flier.
bool IsEmitter(const Enemy* enemy);
// One active frame of an emitter: releases on its period, ends once every child has.
void StepEmitter(Enemy* enemy, const EmitterForm& form);

// The parent an attached enemy was spawned on, or null once it has gone from play (culled,
// freed, or its slot taken by a later enemy): a gone parent is never written through.
Enemy* LiveParent(const Enemy* enemy);

// The table's sine and cosine at the whole part of an angle, wrapped.
double CosOfAngle(double angle);
double SinOfAngle(double angle);
