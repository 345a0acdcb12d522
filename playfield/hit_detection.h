// Every collision between the ship, the player's shots and the objects of the play field
// is decided here, by circles: each enemy, part, bullet and flyer carries a short list of
// hit circles in its own frame, mirrored with its facing and turned with its angle, tested
// against a probe circle or a probe segment.
//
// The tests that answer hit points give 16-bit values and -99 for no hit; callers count
// any answer of -1 or more as a hit, so -1 (invulnerable) blocks shots and -2 or less lets
// them pass. The out centre and radius are written for every circle examined and are worth
// reading only after a hit; any out pointer may be null.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

constexpr int16_t NO_HIT = -99;

enum HitTestMode : uint8_t { HITTEST_SHOT = 0, HITTEST_CONTACT = 1 };

// The body circles of an active enemy against a probe circle; false for a probe radius
// below 1.
bool HitTestEnemyCircles(Enemy* enemy, int16_t probeRadius, double probeX, double probeY,
                         double* centreX, double* centreY, uint16_t* circleRadius);

// The body and then the listed parts. Contact mode counts every touchable part; the shot
// mode with hit points wanted counts only the parts that stand for the body. Answers the
// enemy's full hit points (or 1 when they are not wanted) on a hit, else NO_HIT; partSlot
// receives the part hit, or NO_SLOT for the body or nothing.
int32_t HitTestEnemyAndParts(Enemy* enemy, uint8_t mode, int16_t probeRadius, uint16_t* partSlot,
                             uint8_t wantHitPoints, double* centreX, double* centreY,
                             uint16_t* circleRadius, double probeX, double probeY);

// A slash segment from (endX, endY) to (startX, startY) against the body and the parts
// that stand for it; on a hit the end point moves to the segment's point nearest the
// circle met.
int16_t HitTestEnemySegment(double* endX, double* endY, int16_t probeRadius, Enemy* enemy,
                            double startX, double startY);

int16_t HitTestPartCircles(Part* part, int16_t probeRadius, double probeX, double probeY,
                           double* centreX, double* centreY, uint16_t* circleRadius);
int16_t HitTestPartSegment(double* endX, double* endY, int16_t probeRadius, Part* part,
                           double startX, double startY);

bool HitTestBulletCircles(Bullet* bullet, int16_t probeRadius, double probeX, double probeY);

int16_t HitTestFlyerCircles(Flyer* flyer, int16_t probeRadius, double probeX, double probeY,
                            double* centreX, double* centreY, uint16_t* circleRadius);
// Looks at no state: its caller does.
int16_t HitTestFlyerSegment(double* endX, double* endY, int16_t probeRadius, Flyer* flyer,
                            double startX, double startY);

// The ship against one enemy and its parts: hurts the ship and gives the enemy, or the part
// touched, 128 damage.
void TestPlayerContact(Enemy* enemy, double shipMapX, double shipMapY);
// Whether an active flyer touches the ship; the caller decides what a contact does.
bool TestPlayerContactFlyer(Flyer* flyer);
