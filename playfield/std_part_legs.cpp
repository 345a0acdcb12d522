// The legs and joints of the stage-independent enemies: walking legs,
// jumping legs, the heavy walker's legs and joints and the leg walkers' legs, and the
// dispatch of the types that carry a gun beside their legs.
#include <cmath>

#include "core/game_random.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/limbs.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/std_part_common.h"
#include "playfield/std_parts.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"

namespace {

constexpr int SPAWN_FRAME_SLOT = 15;       // Part.auxB[15]: spawn frame + 1, 0 = not yet seen
// A jumping-leg state past dying: the segment stays, follows the owner or its own motion, and is
// never removed here.
constexpr int16_t PART_BROKEN_OFF = 4;

// Sets one hit circle: its radius and its offsets from the part.
void SetCircle(Part* p, int i, uint16_t r, int16_t x, int16_t y)
{
    p->hitRadius[i] = r;
    p->hitOffsetX[i] = x;
    p->hitOffsetY[i] = y;
}

// Marks the circles from 'from' onward as unused; from 0 leaves the part with none.
void EndCircles(Part* p, int from)
{
    for (int i = from; i < PART_HIT_CIRCLES; ++i) p->hitRadius[i] = NO_SLOT;
}

// The complement of the guns' negative-X test.
bool OwnerFacesPosX(const Part* p) { return p->owner->turnFrame >= 2; }

// Walking legs: types 2, 11 and 13 below their gun frames, 12 under set 1.
void WalkingLeg(Part* p, int16_t rate, int16_t reach, int16_t lift, double radius)
{
    Enemy* o = p->owner;
    if (!o) return;
    // No state is set here; the code below runs only once the state reads PART_ACTIVE after the
    // cycle step.
    if (p->state == PART_NEW) {
        p->radius = radius;
        p->jointAngle = TruncToInt16(p->drawAngle);
    }
    StepWalkerLegCycle(p, o, rate, reach, lift);
    if (p->state != PART_ACTIVE) return;
    // Only legs with brightness below 255 write the owner's offsets, so full-bright legs of the
    // same owner move without bobbing the body.
    const bool far = p->brightness < 255;
    if (far) {
        // In resting turn frames the body bobs by the absolute value of 8 cos(jointAngle) plus
        // half the wait timer; cos 0.5 with waitTimer 6 gives 4 + 3 = 7. Mid-turn the bob is 0.
        o->drawOffsetY = (o->turnFrame == 0 || o->turnFrame == 3)
                             ? static_cast<int16_t>(TruncToInt32(std::fabs(8 * CosAt(p->jointAngle))) + o->waitTimer / 2)
                             : 0;
    }
    // Lowers the leg by half the owner's sizeC times the slope's sine; sizeC 32 with sine 0.25
    // gives 4, which is added to the body bob too.
    const int32_t t = TruncToInt32(std::fabs((o->sizeC / 2) * SinAt(o->groundAngle)));
    p->drawOffsetY = static_cast<int16_t>(t);
    if (far) {
        o->drawOffsetY = static_cast<int16_t>(o->drawOffsetY + t);
        o->angleOffset = p->jointAngle;
    }
}

// Jumping legs: the jumper's (type 4) and the strider's (type 17 under set 1).
void JumpingLeg(Part* p, bool strider)
{
    Enemy* o = p->owner;
    if (!o) return;
    if (p->state == PART_NEW) {
        // The spawn frame is the segment; it is kept in workInts[1] because frame is rewritten
        // from it every frame.
        const int32_t segment = p->frame;
        p->workInts[1] = segment;
        p->state = PART_ACTIVE;
        p->collisionMode = 2;
        p->ownDamage = 0;
        p->radius = 96.0;
        p->jointAngle = TruncToInt16(p->drawAngle);
        p->workF[3] = 0.0;
        // Segment 0 gets three jumper circles along the bone and none for the strider; spawn
        // frames above 1 take the last branch.
        if (segment == 0) {
            if (strider) {
                EndCircles(p, 0);
            } else {
                SetCircle(p, 0, 16, 6, 0);
                SetCircle(p, 1, 16, 36, 0);
                SetCircle(p, 2, 16, 66, 0);
                EndCircles(p, 3);
            }
        } else if (segment == 1) {
            if (strider) {
                SetCircle(p, 0, 24, -4, -1);
                SetCircle(p, 1, 18, 33, -9);
                SetCircle(p, 2, 13, 54, -10);
            } else {
                SetCircle(p, 0, 18, 10, -5);
                SetCircle(p, 1, 14, 38, -8);
                SetCircle(p, 2, 14, 66, -5);
            }
            EndCircles(p, 3);
        } else {
            if (strider) {
                SetCircle(p, 0, 17, 2, 4);
                SetCircle(p, 1, 27, 47, 16);
                SetCircle(p, 2, 11, 61, 48);
                EndCircles(p, 3);
            } else {
                SetCircle(p, 0, 18, 6, 0);
                EndCircles(p, 1);
            }
            p->workF[3] = strider ? 70.0 : 23.0;
        }
    }
    const int32_t segment = p->workInts[1];
    if (p->state == PART_ACTIVE || p->state == PART_DYING) {
        // Turn frame 3 becomes 0.
        p->turnFrame = static_cast<int16_t>(o->turnFrame % 3);
        // Facing positive X adds 3, so segment 1 draws as frame 4.
        p->frame = segment + (OwnerFacesPosX(p) ? 3 : 0);
        if (segment == 1) {
            // The strider's middle segment has no facing rule of its own: it takes the
            // jumper's on circles 0 and 2; circle 1 keeps its set-up.
            const int16_t s = p->frame >= 3 ? 1 : -1;
            p->hitOffsetY[0] = static_cast<int16_t>(5 * s);
            if (strider) {
                p->hitOffsetY[2] = static_cast<int16_t>(8 * s);
            } else {
                p->hitOffsetY[1] = static_cast<int16_t>(8 * s);
                p->hitOffsetY[2] = static_cast<int16_t>(5 * s);
            }
        }
        // Only the strider passes a facing term, plus or minus 48.
        if (strider) StepJumperLegCycle(p, o, 15, 0, 288, 160, OwnerFacesPosX(p) ? 48 : -48);
        else StepJumperLegCycle(p, o, 16, 10, 205, 269, 0);
        // A dying leg takes its step first, then is kept as a broken-off piece with its age reset
        // rather than removed.
        if (p->state == PART_DYING) {
            p->age = 0;
            p->state = PART_BROKEN_OFF;
        }
    } else if (p->state == PART_BROKEN_OFF) {
        const bool negX = o->turnFrame <= 1;
        // Broken off, segment 0 stays on the owner and swings 2 steps a frame toward 0 when facing
        // negative X or 512 when facing positive X; segment 1 tracks its own motion; other
        // segments are left in place.
        if (segment == 0) {
            PlacePartOnOwner(p);
            p->drawAngle = TurnAngleToward(negX ? 0.0 : 512.0, p->drawAngle, 2.0);
        } else if (segment == 1) {
            TrackLegMotion(p, TruncToInt16(p->offsetX), negX ? 512 : 0);
        }
    }
    // View coordinates are refreshed in every state, so a broken-off segment is still placed on
    // screen.
    p->viewX = MapToViewX(p->mapX);
    p->viewY = MapToViewY(p->mapY);
}

void SpawnDebrisEffect(int16_t kind, double x, double y)
{
    const uint16_t angle = static_cast<uint16_t>(rand_game() % 1024);
    SpawnEffect(kind, angle, 0, 0, x, y, 0.0, 1.0);
}

} // namespace

// Must first be called while frame still holds the spawn frame; the +1 lets spawn frame 0 be told
// from an unset slot, so frame 8 stores 9 and returns 8.
int32_t SpawnFrameOf(Part* part)
{
    if (part->auxB[SPAWN_FRAME_SLOT] == 0) part->auxB[SPAWN_FRAME_SLOT] = part->frame + 1;
    return part->auxB[SPAWN_FRAME_SLOT] - 1;
}

void PartStd_WalkerLeg(Part* part)
{
    if (part) WalkingLeg(part, 5, 8, 1, 32.0);
}

void PartStd_CannonWalkerPart(Part* part)
{
    if (!part) return;
    // Spawn frames 8 and up are the cannon, whose frame later cycles 8 to 11; lower frames are
    // legs with the walker leg's values.
    if (SpawnFrameOf(part) >= 8) StdCannonGun(part);
    else WalkingLeg(part, 5, 8, 1, 32.0);
}

void PartStd_GunWalkerLeg(Part* part)
{
    if (part) WalkingLeg(part, 3, 6, 1, 24.0);
}

void PartStd_MortarWalkerPart(Part* part)
{
    if (!part) return;
    // Only exactly 8 is the mortar; any other frame, including ones above 8, is a leg.
    if (SpawnFrameOf(part) == 8) StdMortarGun(part);
    else WalkingLeg(part, 7, 8, 2, 32.0);
}

void PartStd_JumperLeg(Part* part)
{
    if (part) JumpingLeg(part, false);
}

void PartStd_StriderLeg(Part* part)
{
    if (part) JumpingLeg(part, true);
}

void PartStd_HeavyWalkerLeg(Part* part)
{
    if (!part || !part->owner) return;
    const int32_t spawnFrame = SpawnFrameOf(part);
    // Spawn frames 0 to 5 are floor segments, and 6 and up are ceiling segments counted from 6;
    // spawn frame 10 gives ceiling segment 4.
    const bool ceiling = spawnFrame >= 6;
    const int32_t segment = ceiling ? spawnFrame - 6 : spawnFrame;
    // s mirrors the circle offsets across the bone for floor segment 5 and ceiling segment 4.
    const int16_t s = ((segment == 5 && !ceiling) || (segment == 4 && ceiling)) ? -1 : 1;
    if (part->state == PART_NEW) {
        part->radius = 32.0;
        part->state = PART_ACTIVE;
        part->jointAngle = TruncToInt16(part->drawAngle);
        part->showWhileTurning = 1;
        // Only segments 4 and up get hit circles and workF[3].
        if (segment >= 4) {
            part->workF[3] = 48.0;
            part->collisionMode = 2;
            part->ownDamage = 0;
            SetCircle(part, 0, 12, 7, static_cast<int16_t>(6 * s));
            SetCircle(part, 1, 12, 27, static_cast<int16_t>(16 * s));
            SetCircle(part, 2, 11, 44, static_cast<int16_t>(22 * s));
            EndCircles(part, 3);
        }
    }
    if (part->state != PART_ACTIVE && part->state != PART_DYING) return;
    // The step reads the segment from frame; the spawn frame is put back right after.
    part->frame = segment;
    StepWalkerLegSegment(part, 6, part->owner, -1, ceiling ? 1 : 0, 48.0);
    part->frame = spawnFrame;
    if (part->state == PART_DYING) {
        part->age = 0;
        // Debris appears at the first and last circle positions, and the part is removed in the
        // same frame.
        if (segment >= 4) {
            SpawnDebrisEffect(17, RotateOffsetX(part->mapX, 7, 6 * s, part->drawAngle),
                              RotateOffsetY(part->mapY, 7, 6 * s, part->drawAngle));
            SpawnDebrisEffect(27, RotateOffsetX(part->mapX, 44, 22 * s, part->drawAngle),
                              RotateOffsetY(part->mapY, 44, 22 * s, part->drawAngle));
        }
        part->state = PART_REMOVE;
    }
}

void PartStd_HeavyWalkerJoint(Part* part)
{
    if (!part || !part->owner) return;
    const int32_t spawnFrame = SpawnFrameOf(part);
    // Ceiling joints start at spawn frame 3 and get radius 48; floor joints get 64.
    const bool ceiling = spawnFrame >= 3;
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->collisionMode = 0;
        // ownDamage is cleared only for full-bright joints.
        if (part->brightness == 255) part->ownDamage = 0;
        part->radius = ceiling ? 48.0 : 64.0;
        part->jointAngle = TruncToInt16(part->drawAngle);
        part->workF[3] = 48.0;
        part->showWhileTurning = 1;
    }
    // A dying joint takes its last step and goes in the same frame, as the legs do.
    if (part->state != PART_ACTIVE && part->state != PART_DYING) return;
    part->frame = ceiling ? spawnFrame - 3 : spawnFrame;
    StepHeavyJointCycle(part, part->owner, ceiling ? 1 : 0, 0.0);
    part->frame = spawnFrame;
    if (part->state == PART_DYING) {
        part->age = 0;
        part->state = PART_REMOVE;
    }
}

namespace {

void LegWalkerPart(Part* part, bool walkerB)
{
    if (!part->owner) return;
    const int32_t spawnFrame = SpawnFrameOf(part);
    // Spawn frame 6 is routed to the gun every frame, before any leg set-up.
    if (spawnFrame == 6) {
        StdLegWalkerGun(part, walkerB);
        return;
    }
    if (part->state == PART_NEW) {
        part->radius = 32.0;
        part->state = PART_ACTIVE;
        part->jointAngle = TruncToInt16(part->drawAngle);
        part->showWhileTurning = 1;
        // Spawn frames 4, 5, and 7 and up get three 7-unit circles, 10 apart.
        if (spawnFrame >= 4) {
            part->workF[3] = 28.0;
            part->collisionMode = 2;
            part->ownDamage = 0;
            SetCircle(part, 0, 7, 4, 0);
            SetCircle(part, 1, 7, 14, 0);
            SetCircle(part, 2, 7, 24, 0);
            EndCircles(part, 3);
        }
    }
    if (part->state != PART_ACTIVE && part->state != PART_DYING) return;
    StepWalkerLegSegment(part, 4, part->owner, -1, walkerB ? 1 : 0, 20.0);
    const uint16_t turn = part->owner->turnFrame;
    // Resting frames 0 and 3 both map to 0; 1 and 2 stay as they are.
    part->turnFrame = static_cast<int16_t>((turn == 0 || turn == 3) ? 0 : turn);
    if (part->state == PART_DYING) {
        part->age = 0;
        // Debris appears only for the segments that have circles.
        if (spawnFrame >= 4) SpawnDebrisEffect(2, part->mapX, part->mapY);
        part->state = PART_REMOVE;
    }
}

} // namespace

void PartStd_LegWalkerALeg(Part* part)
{
    if (part) LegWalkerPart(part, false);
}

void PartStd_LegWalkerBLeg(Part* part)
{
    if (part) LegWalkerPart(part, true);
}
