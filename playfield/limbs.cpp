/*
 * Adjusts a part's map position and angles after placement, and advances jointed limbs one frame
 * at a time. A root part's joint angle turns with its owner's speed and yields a drawn angle,
 * while each running part in the chain is placed on its parent or on the owner and takes the
 * owner's last vertical draw offset. A part still in PART_NEW is made active only by
 * InitJointedPart, and the step functions skip parts below PART_ACTIVE. MirrorPartAngles and
 * SnapAngleToHorizontal only read and rewrite angles, so they can follow any step.
 */
#include "playfield/limbs.h"

#include <cmath>
#include <cstdlib>

#include "playfield/angles.h"
#include "playfield/limb_sides.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"

// Position and angle corrections of parts, and the joint steps that every limb cycle
// builds on. The cycles themselves are in limb_cycles.cpp.

namespace {

// Angles count 1024 to a turn, as the triangle wave's 1024 - joint shows, so this reverses a
// direction.
constexpr int16_t HALF_TURN = 512;
// Units per step by which an airborne root leg turns toward its side's in-air angle.
constexpr double AIRBORNE_POSE_TURN = 8.0;
// TrackLegMotion's phase starts here (one unit every fourth frame) and rises by one every
// TRACK_PHASE_EVERY frames of age.
constexpr int16_t TRACK_START_PHASE = -4;
constexpr int TRACK_PHASE_EVERY = 5;

// A missing owner counts as facing +x.
bool FacesNegX(const Enemy* owner) { return owner && owner->turnFrame <= 1; }

// Reflects an angle to 512 - angle when it points into the half its facing excludes. Facing -x
// keeps 256..768, and facing +x keeps 768..256 through 0. Example, facing +x: 300 becomes 212,
// while 256 and 768 stay unchanged in both cases.
double MirrorAngle(double angle, bool facingNegX)
{
    const bool outsideSide = facingNegX ? (angle < 256 || angle > 768) : (angle > 256 && angle < 768);
    return outsideSide ? WrapAngle(HALF_TURN - angle) : angle;
}

// Turns the joint by rate scaled by the owner's velocity on the chosen axis, working on the
// wrapped value as the unsigned angle the turn helper takes.
void TurnJointByOwnerSpeed(Part* part, const Enemy* owner, int16_t rate, GaitAxis axis = GaitAxis::OwnerVelX)
{
    uint16_t joint = static_cast<uint16_t>(WrapAngleInt(part->jointAngle));
    TurnAngleByRate(&joint, rate, axis == GaitAxis::OwnerVelY ? owner->velY : owner->velX);
    part->jointAngle = static_cast<int16_t>(joint);
}

// The root's drawn angle: a triangle wave of the joint angle, minAngle at 0 and maxAngle
// at 512; not wrapped.
void SetRootDrawAngle(Part* part, int16_t minAngle, int16_t maxAngle)
{
    const int32_t joint = part->jointAngle;
    const int32_t t = joint <= HALF_TURN ? joint : 1024 - joint;
    // Example: with min 100 and max 300, a joint of 256 or 768 gives t 256 and a draw angle of 100
    // + 256 * 200 / 512 = 200.
    part->drawAngle = minAngle + TruncToInt32(t * static_cast<double>(maxAngle - minAngle) / 512.0);
}

} // namespace

// Moves a placed part by its owner's vertical draw offset, an optional lift and its recoil. The
// lift's direction is the owner's angle offset plus a quarter turn, plus a half turn more when the
// part's own turnFrame is at most 1. Its sine enters doubled and unsigned, so a lift of either
// sign always lowers mapY. The recoil pulls the part back along its own angle.
void ApplyOwnerOffsetToPart(Part* part, uint8_t useLastDrawOffset, double lift)
{
    if (!part || !part->owner) return;
    const Enemy* owner = part->owner;
    const int32_t a = WrapAngleInt(owner->angleOffset + 256 + (part->turnFrame <= 1 ? HALF_TURN : 0));
    const double h = useLastDrawOffset == 1 ? owner->lastDrawOffsetY : owner->drawOffsetY;
    // The lift comes before the recoil in both sums: a replay is bit-exact only when the
    // terms are taken in this order.
    double dx = 0.0;
    double dy = h;
    if (lift != 0.0) {
        dx = lift * CosAt(a);
        dy -= 2.0 * std::fabs(lift * SinAt(a));
    }
    dx -= part->recoil * CosAtF(part->angle);
    dy -= part->recoil * SinAtF(part->angle);
    part->mapX += dx;
    part->mapY += dy;
}

// Applies only the recoil term of ApplyOwnerOffsetToPart, so it needs no owner.
void ApplyPartPivotToMapPos(Part* part)
{
    if (!part) return;
    part->mapX -= part->recoil * CosAtF(part->angle);
    part->mapY -= part->recoil * SinAtF(part->angle);
}

// The owner's facing decides the half both angles are folded into; a part without an owner is left
// unchanged.
void MirrorPartAngles(Part* part)
{
    if (!part || !part->owner) return;
    const bool negX = FacesNegX(part->owner);
    part->angle = MirrorAngle(part->angle, negX);
    part->drawAngle = MirrorAngle(part->drawAngle, negX);
}

// A PART_NEW part is activated with its score, age, phase and two work ints cleared before
// placement, so it is positioned on the same call; its joint turns only while the owner is on the
// ground.
void InitJointedPart(Part* part, Enemy* owner, int16_t rate)
{
    if (!part || !owner) return;
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->scoreValue = 0;
        part->age = 0;
        part->workPhase = 0;
        part->workInts[0] = 0;
        part->workInts[1] = 0;
    }
    if (part->state >= PART_ACTIVE) PlacePartOnOwner(part);
    if (part->state == PART_ACTIVE && owner->airborne == 0) TurnJointByOwnerSpeed(part, owner, rate);
}

bool SnapAngleToHorizontal(int16_t* jointAngle, int16_t previous)
{
    if (!jointAngle) return false;
    const int16_t p = previous;
    const int16_t c = *jointAngle;
    if (p < 512 && c >= 512 && c < 768) {
        *jointAngle = 512;
        return true;
    }
    if (p > 512 && c > 256 && c <= 512) {
        *jointAngle = 512;
        return true;
    }
    if (p != 0 && p > 896 && c >= 0 && c < 256) {
        *jointAngle = 0;
        return true;
    }
    if (p != 0 && p < 128 && (c == 0 || c > 768)) {
        *jointAngle = 0;
        return true;
    }
    return false;
}

// Places the part on its parent part or, for a root, on the owner, then moves only the root's
// joint. In the air it turns by 8 toward its side's in-air angle; on the ground it turns by the
// owner's x speed. Dying parts keep moving, while parts below PART_ACTIVE are neither placed nor
// moved.
void StepJointAngleA(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle)
{
    if (!part || !owner) return;
    if (part->state < PART_ACTIVE) return;
    if (part->parentPart) PlacePartOnLinkedPart(part);
    else PlacePartOnOwner(part);
    const bool running = part->state == PART_ACTIVE || part->state == PART_DYING;
    if (!running) return;
    if (!part->parentPart) {
        if (owner->airborne != 0)
            part->jointAngle = TruncToInt16(TurnAngleToward(LegSideAngle(part), part->jointAngle, AIRBORNE_POSE_TURN));
        else
            TurnJointByOwnerSpeed(part, owner, rate);
        SetRootDrawAngle(part, minAngle, maxAngle);
    }
    // Every running part of the chain, not only the root, takes the owner's last vertical draw
    // offset.
    part->drawOffsetY = owner->lastDrawOffsetY;
}

namespace {

// Works like StepJointAngleA but with the unmirrored placements, no airborne pose and a gait axis
// chosen by the caller. A dying part is still placed, but its joint and draw offset stay frozen.
void StepUnmirroredJoint(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle,
                         GaitAxis axis)
{
    if (!part || !owner) return;
    if (part->state < PART_ACTIVE) return;
    if (part->parentPart) PlacePartOnLinkedPartUnmirrored(part);
    else PlacePartOnOwnerUnmirrored(part);
    if (part->state != PART_ACTIVE) return;
    if (!part->parentPart) {
        TurnJointByOwnerSpeed(part, owner, rate, axis);
        SetRootDrawAngle(part, minAngle, maxAngle);
    }
    part->drawOffsetY = owner->lastDrawOffsetY;
}

} // namespace

void StepJointAngleB(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle)
{
    StepUnmirroredJoint(part, owner, rate, minAngle, maxAngle, GaitAxis::OwnerVelX);
}

void StepJointAngleC(Part* part, Enemy* owner, int16_t rate, int16_t minAngle, int16_t maxAngle, GaitAxis axis)
{
    StepUnmirroredJoint(part, owner, rate, minAngle, maxAngle, axis);
}

// Moves a part as the far end of a rod of the given length swinging about its first-frame
// position. The draw angle turns toward targetAngle, slowly at first. The offset from the start is
// length times the change in cosine for x, and length times the unsigned change in sine for y.
void TrackLegMotion(Part* part, int16_t length, int16_t targetAngle)
{
    if (!part) return;
    // Ages 0 and 1 both reset the anchor and phase, so the phase count restarts at age 1.
    if (part->age <= 1) {
        part->workF[0] = part->mapX;
        part->workF[1] = part->mapY;
        part->workPhase = TRACK_START_PHASE;
        part->workF[2] = CosAtF(part->drawAngle);
        part->workF[3] = SinAtF(part->drawAngle);
    }
    int16_t r = part->workPhase;
    // A phase of -4..-1 turns one unit every |phase| frames of age; a positive phase turns that
    // many units on each call.
    if (r < 0) {
        if (part->age % std::abs(r) == 0) part->drawAngle = TurnAngleToward(targetAngle, part->drawAngle, 1.0);
    } else {
        part->drawAngle = TurnAngleToward(targetAngle, part->drawAngle, r);
    }
    // Every fifth age the phase rises, skipping 0: from -4 at age 1 it is -3 at 5, -2 at 10, -1 at
    // 15, 1 at 20 and 2 at 25.
    if (part->age % TRACK_PHASE_EVERY == 0) {
        r = static_cast<int16_t>(r + 1);
        if (r == 0) r = 1;
        part->workPhase = r;
    }
    const int32_t a = TruncToInt32(part->drawAngle);
    part->mapX = part->workF[0] - (CosAt(a) - part->workF[2]) * length;
    part->mapY = part->workF[1] + std::fabs(part->workF[3] - SinAt(a)) * length;
}
