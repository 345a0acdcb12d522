// The second boss's HARD-form structure: three satellites that close in and circle the
// orbiting core against its turn, their spokes that fire while it orbits, and their core
// guns that open late and fire faster and faster at the ship. Under the ULTRA form the same
// type is its two jointed arms: shoulder with six guns, forearm, and a laser hand that
// follows the ship and bends the arm after it.
#include <cmath>

#include "core/play_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_second_boss.h"

namespace {

// The spokes' and core guns' shot spacing: Gap is the base handed to the balance table, and
// Interval is what fireClock must reach before the next shot.
int32_t& Gap(Part* p) { return p->workInts[0]; }
int32_t& Interval(Part* p) { return p->workInts[1]; }
// OwnAngle is a satellite's angle around the core, or a spoke's turn added to its satellite's
// angle; SpinSpeed is how far that angle turns each frame.
double& OwnAngle(Part* p) { return p->workF[0]; }
double& SpinSpeed(Part* p) { return p->workF[1]; }

// Frames 0 and 1 get the larger radius and one centred hit circle of 65; other frames keep radius
// 48. Only linked pieces get spacing values, starting from a base of 32.
void SetUpHardPart(Part* p)
{
    p->state = PART_ACTIVE;
    p->radius = 48.0;
    if (p->frame <= 1) {
        p->radius = 80.0;
        p->hitRadius[0] = 65;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
    }
    p->hitPoints = p->maxHitPoints = -1;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->jointAngle = static_cast<int16_t>(TruncToInt32(p->drawAngle));
    OwnAngle(p) = p->jointAngle;
    SpinSpeed(p) = 0.0;
    if (p->parentPart != nullptr) {
        Gap(p) = 32;
        Interval(p) = BalancedInterval(2, 32, 0);
    }
}

// The shoulder (frame 6) gets three hit circles of 24 along its length and the forearm (frame 7)
// three of 13; no other frame gets circles here. workF[0] is the target angle the hand writes each
// frame.
void SetUpArmPart(Part* p)
{
    p->state = PART_ACTIVE;
    p->radius = 96.0;
    static constexpr int16_t SHOULDER_X[3] = {0, 29, 58}, FOREARM_X[3] = {25, 44, 60};
    for (int i = 0; i < 3 && (p->frame == 6 || p->frame == 7); ++i) {
        p->hitRadius[i] = p->frame == 6 ? 24 : 13;
        p->hitOffsetX[i] = p->frame == 6 ? SHOULDER_X[i] : FOREARM_X[i];
        p->hitOffsetY[i] = 0;
    }
    p->hitPoints = p->maxHitPoints = -1;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->jointAngle = static_cast<int16_t>(TruncToInt32(p->drawAngle));
    p->workF[0] = 0.0;
}

constexpr int32_t SHOULDER = 6, FOREARM = 7, HAND = 8, SHOULDER_GUN = 9;

// workPhase is the shoulder's burst counter: at 0 it turns toward its target at 3 per frame, and
// above 0 it stands still while its guns fire.
void StepShoulder(Part* p)
{
    int16_t& burst = p->workPhase;
    if (burst == 0) p->drawAngle = TurnAngleToward(p->workF[0], p->drawAngle, 3.0);
    if (SecondBossFighting(p->owner) && p->age > 400 && IsPartFireTime(p, 60, 20, 2, 0) && burst == 0) burst = 1;
    // During the fire window the shoulder stands still and its guns fire.
    if (burst > 0 && ++burst > BalancedInterval(2, 30, 0)) burst = 0;
}

// The hand turns toward the ship at 2 per frame, then passes its new angle on as targets for its
// forearm and shoulder. A list index of 20 or less picks the upper arm's bend.
void StepHand(Part* p)
{
    p->drawAngle = TurnAngleToward(AimAngleFromPoint(p->mapX, p->mapY), p->drawAngle, 2.0);
    Part* forearm = p->parentPart;
    Part* shoulder = forearm != nullptr ? forearm->parentPart : nullptr;
    const ArmTargets t = SecondBossArmTargets(p->listIndex <= 20, p->drawAngle);
    if (forearm != nullptr) forearm->workF[0] = t.forearm;
    if (shoulder != nullptr) shoulder->workF[0] = t.shoulder;
    StepSecondBossLaser(p, 0, 35.0, 12);
}

// The gun sits at its fixed angle on the shoulder and fires only during the shoulder's burst. Its
// clock is held at 0 otherwise, so it does not fire the moment a burst opens.
void StepShoulderGun(Part* p)
{
    const Part* shoulder = p->parentPart;
    p->drawAngle = p->angle = WrapAngle(p->jointAngle + shoulder->drawAngle);
    if (shoulder->workPhase <= 0) {
        p->fireClock = 0;
        return;
    }
    if (!IsPartFireTime(p, 4, 2, 2, 0)) return;
    // The muzzle is 26 pixels out along the gun's angle.
    const double x = RotateOffsetX(p->mapX, 26, 0, p->angle), y = RotateOffsetY(p->mapY, 26, 0, p->angle);
    if (IsMuzzleOffView(8, x, y)) return;
    SecondBossShoot(3, x, y, 3.0, p->angle);
    p->recoil = 4.0;
}

// Pieces with no parent are not stepped here. A piece counts as placed only once the core has
// reached docking and its parent is placed.
void StepUnderUltra(Part* p, const Enemy* core)
{
    if (p->parentPart == nullptr) return;
    PlacePartOnLinkedPart(p);
    p->placed = core->phase >= S7B2_DOCKING && p->parentPart->placed != 0 ? 1 : 0;
    switch (p->frame) {
    case SHOULDER: StepShoulder(p); break;
    case FOREARM: p->drawAngle = TurnAngleToward(p->workF[0], p->drawAngle, 2.0); break;
    case HAND: StepHand(p); break;
    case SHOULDER_GUN: StepShoulderGun(p); break;
    default: break;
    }
}

// Each arm piece explodes once, at a point along its drawing angle: shoulder 32, forearm 36, hand
// 20. Guns and other frames make no explosion.
void ArmPartExplodes(const Part* p)
{
    double reach = 0.0;
    if (p->frame == SHOULDER) reach = 32.0;
    else if (p->frame == FOREARM) reach = 36.0;
    else if (p->frame == HAND) reach = 20.0;
    else return;
    const double x = RotateOffsetX(p->mapX, reach, 0, p->drawAngle), y = RotateOffsetY(p->mapY, reach, 0, p->drawAngle);
    if (p->frame == SHOULDER) SpawnMediumExplosion(1, 1, x, y);
    else if (p->frame == FOREARM) SpawnSmallExplosionB(1, 1, x, y);
    else SpawnSmallExplosionC(1, 1, x, y);
}

// Spin speed eases toward the target by 1% of the target each frame. For step 0 and factor 1.2 the
// target is 1.6 × 1.2 = 1.92, reached in 100 frames from rest; a reverse to −1.92 takes 200
// frames.
void Spin(Part* p, const Enemy* core, double factor)
{
    const double target = SecondBossSpinTarget(SecondBossSpinStep(core), 0.2) * factor;
    SpinSpeed(p) = Approach(SpinSpeed(p), std::fabs(target) / 100, target);
    OwnAngle(p) = WrapAngle(OwnAngle(p) + SpinSpeed(p));
}

// Spokes turn in every phase but fire only while the core orbits. Shots leave 67 pixels out along
// the spoke.
void StepSpoke(Part* p, const Enemy* core)
{
    Spin(p, core, 1.2);
    if (core->phase != S7B2_ORBITING) {
        p->fireClock = 0;
        return;
    }
    if (p->fireClock < Interval(p)) return;
    p->fireClock = 0;
    const double x = RotateOffsetX(p->mapX, 67, 0, p->angle), y = RotateOffsetY(p->mapY, 67, 0, p->angle);
    if (!IsMuzzleOffView(8, x, y)) {
        SecondBossShoot(1, x, y, 2.4, p->angle);
        p->recoil = 4.0;
    }
    // After each change of the core's spin step the spokes slow down, then speed up again.
    const int32_t goal = core->fireClock < 160 ? 64 : 4;
    // Gap moves by 4 per shot and stops at the goal, so going from 32 to 4 takes 7 shots.
    Gap(p) = Gap(p) < goal ? std::min(Gap(p) + 4, goal) : std::max(Gap(p) - 4, goal);
    Interval(p) = Gap(p) == 0 ? 0 : BalancedInterval(2, Gap(p), 0);
}

void StepCoreGun(Part* p)
{
    // After age 800 the gun opens one frame every 4 frames up to frame 5, and only fires once
    // fully open.
    if (p->age > 800 && p->age % 4 == 0 && p->frame < 5) ++p->frame;
    if (p->frame < 5) {
        p->fireClock = 0;
        return;
    }
    if (p->fireClock < Interval(p)) return;
    p->fireClock = 0;
    if (!IsMuzzleOffView(8, p->mapX, p->mapY)) SecondBossShoot(2, p->mapX, p->mapY, 1.8, AimAngleFromPoint(p->mapX, p->mapY));
    // Each shot lowers Gap by one, down to 6, so the aimed shots come faster. Going from 32 to 6
    // takes 26 shots.
    if (Gap(p) > 6) --Gap(p);
    Interval(p) = BalancedInterval(2, Gap(p), 0);
}

// Satellites sit at their offset from the core's view position, rotated by OwnAngle, and are drawn
// unrotated. Linked pieces ride their parent and add their own angle to its angle. In the negative
// phases the pieces are only placed.
void StepUnderHard(Part* p, Enemy* core)
{
    if (p->parentPart == nullptr) {
        p->viewX = core->viewX + RotateOffsetX(0.0, p->offsetX, p->offsetY, OwnAngle(p));
        p->viewY = core->viewY + RotateOffsetY(0.0, p->offsetX, p->offsetY, OwnAngle(p));
        PartMapFromView(p);
        p->drawAngle = 0.0;
    } else {
        PlacePartOnLinkedPart(p);
        p->drawAngle = p->angle = WrapAngle(p->parentPart->drawAngle + OwnAngle(p));
    }
    p->placed = core->phase >= S7B2_DOCKING ? 1 : 0;
    if (p->parentPart != nullptr && p->parentPart->placed == 0) p->placed = 0;
    if (core->phase < 0) return;
    if (p->parentPart == nullptr) {
        // The satellites close in from 480 to 214 pixels and circle against the core's turn.
        p->offsetX = Approach(p->offsetX, 4.0, 214.0);
        Spin(p, core, -1.5);
    } else if (p->frame == 1) {
        StepSpoke(p, core);
    } else {
        StepCoreGun(p);
    }
}

}  // namespace

// For the upper arm, hand at 256 gives forearm 448 and shoulder 656; hand at 384 gives forearm 512
// and shoulder 720. For the lower arm, hand at 768 gives forearm 576 and shoulder 368.
ArmTargets SecondBossArmTargets(bool upperArm, double handAngle)
{
    ArmTargets t{};
    if (upperArm) {
        t.forearm = 448 + std::fabs(AngleDiff(256, handAngle)) * 0.5;
        t.shoulder = WrapAngle(t.forearm + 208);
    } else {
        t.forearm = 576 - std::fabs(AngleDiff(768, handAngle)) * 0.5;
        t.shoulder = WrapAngle(t.forearm - 208);
    }
    return t;
}

void PartS7_SecondBossHardPart(Part* p)
{
    // The owner's type decides everything. Under ULTRA this type is an arm piece; under HARD it is
    // the satellite structure. Under any other owner an active piece does nothing.
    const bool ultra = p->owner != nullptr && p->owner->typeId == S7_SECOND_BOSS_ULTRA;
    if (p->state == PART_NEW) {
        if (ultra) SetUpArmPart(p);
        else SetUpHardPart(p);
        return;
    }
    if (p->state == PART_DYING) {
        if (ultra) ArmPartExplodes(p);
        else if (p->parentPart == nullptr && p->frame == 0) SpawnHugeExplosion(1, 1, p->mapX - 40, p->mapY);
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE || p->owner == nullptr) return;
    if (ultra) StepUnderUltra(p, p->owner);
    else if (p->owner->typeId == S7_SECOND_BOSS_HARD) StepUnderHard(p, p->owner);
}
