// The first boss's two arms: eight pieces each that slide out, unfold in steps (the upper
// arm's unfolding starts the main phase), then swing back and forth while the gun end
// fires big shots and the claw halves open.
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_first_boss.h"

namespace {

// Frame of the gun end. The claw halves are frames 2 and 3, and every other arm piece is a segment
// that follows its parent's swing.
constexpr int GUN_END_CELL = 1;
constexpr int32_t BIG_SHOT = 24;
constexpr double ROOT_SLID_OUT_X = -272.0;
// The upper root counts this many frames in step 4 before the boss enters its main phase. The
// lower arm's count never starts it.
constexpr int32_t UPPER_UNFOLDED_FRAMES = 140;

// One step of an arm's unfolding or swinging. The root turns to rootTarget, holds there, then
// moves to next, while each segment turns to a target taken from its position p. In the upper
// arm's step 2, a segment at p = 1 aims at (17 + 1) x 32 = 576 while the root aims at 544.
struct Swing {
    double rootTarget;
    double step;              // signed: the direction of the swing
    int32_t hold;             // frames held at the target, 0 = none
    int16_t next;             // -1 = the last step
    int targetBase, targetScale, targetSign;   // other segments: (base + sign p) x scale
};

// By arm (0 upper, 1 lower) and step 2, 3, 4, 10, 11.
const Swing* SwingOf(int arm, int16_t step)
{
    static constexpr Swing UPPER[5] = {
        {544, 4, 32, 3, 17, 32, 1}, {448, -16, 64, 4, 7, 64, -1}, {544, 4, 0, -1, 17, 32, 1},
        {448, -5, 96, 11, 7, 64, -1}, {544, 5, 96, 10, 17, 32, 1},
    };
    static constexpr Swing LOWER[5] = {
        {480, 4, 32, 3, 15, 32, -1}, {576, 16, 64, 4, 9, 64, 1}, {480, -4, 0, -1, 15, 32, -1},
        {576, 5, 96, 11, 9, 64, 1}, {480, -5, 96, 10, 15, 32, -1},
    };
    int row = -1;
    switch (step) {
    case 2: row = 0; break;
    case 3: row = 1; break;
    case 4: row = 2; break;
    case 10: row = 3; break;
    case 11: row = 4; break;
    default: return nullptr;
    }
    return arm == 0 ? &UPPER[row] : &LOWER[row];
}

double Turn(int16_t step, double target, double current, double by)
{
    // Step 2 uses the plain turn toward the target. Every later step passes the row's signed step,
    // so the sign in the table picks the way round.
    return step == 2 ? TurnAngleToward(target, current, by) : TurnAngleBySignedStep(target, current, by);
}

void StepRoot(Part* p, Enemy* owner, int arm)
{
    int16_t& step = p->workPhase;
    int32_t& held = p->workInts[3];
    // Step 1 is set by the boss's opening timeline. It slides the root out 8 per frame to -272,
    // and then unfolding begins.
    if (step == 1) {
        p->offsetX = Approach(p->offsetX, 8.0, ROOT_SLID_OUT_X);
        if (p->offsetX == ROOT_SLID_OUT_X) step = 2;
        return;
    }
    const Swing* s = SwingOf(arm, step);
    if (s == nullptr) return;
    p->drawAngle = Turn(step, s->rootTarget, p->drawAngle, s->step);
    // In step 4 the count runs from the root's first frame in the step, whether the target is
    // reached or not. The root never leaves this step by holding: only the main phase moves it on,
    // to 10.
    if (step == 4) {
        // The upper arm has unfolded: the main phase begins.
        if (arm == 0 && ++held > UPPER_UNFOLDED_FRAMES && owner->phase < S7B1_MAIN) owner->phase = S7B1_MAIN;
        return;
    }
    // The hold counts only while the root sits exactly on its target. The upper step 2 row, for
    // instance, waits 33 frames there before step 3. Steps 10 and 11 name each other, so the swing
    // goes back and forth.
    if (p->drawAngle != s->rootTarget) return;
    if (++held > s->hold) {
        held = 0;
        step = s->next;
    }
}

void StepFollower(Part* p, const Part* parent, int arm)
{
    int16_t& step = p->workPhase;
    // A segment waits at 0 until its parent starts, then takes every step of 2 or more from its
    // parent, so the root's step passes down the chain. Segments only turn; they never hold.
    if (step == 0) {
        if (parent->workPhase >= 1) step = 1;
        return;
    }
    if (parent->workPhase >= 2 && parent->workPhase != step) step = parent->workPhase;
    const Swing* s = SwingOf(arm, step);
    if (s == nullptr) return;
    const int position = p->workInts[1];
    const double target = (s->targetBase + s->targetSign * position) * s->targetScale;
    p->drawAngle = Turn(step, target, p->drawAngle, s->step);
}

void FireBigShot(Part* p)
{
    // Before the main phase the fire clock is kept at zero, so the first big shot waits until the
    // clock passes 32 in that phase.
    if (p->workPhase < 10) {
        p->fireClock = 0;
        return;
    }
    if (p->fireClock <= 32 || !IsPartFireTime(p, 5, 2, 2, 0)) return;
    const double a = p->angle;
    SpawnBullet(BIG_SHOT, 1, 0, 0, 0, RotateOffsetX(p->mapX, 34, 0, a), RotateOffsetY(p->mapY, 34, 0, a), 2.4,
                TruncToInt32(a), 16.0);
    p->recoil = 4.0;
}

}  // namespace

void PartS7_FirstBossArm(Part* p)
{
    if (p->state == PART_NEW) {
        p->hitPoints = p->maxHitPoints = -1;
        p->radius = 64.0;
        p->state = PART_ACTIVE;
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->hitRadius[0] = 25;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
        p->workInts[0] = p->listIndex < 8 ? -1 : 1;
        // This is the position in the arm. Segments are 0 to 4 and the gun end is 5; the claw
        // halves, at 6 and 7, are clamped to 5, so list index 14 gives 14 % 8 = 6 and then 5.
        p->workInts[1] = p->listIndex % 8 > 5 ? 5 : p->listIndex % 8;
        p->workInts[3] = 0;
        p->workF[0] = 0.0;
        return;
    }
    if (p->state == PART_DYING) {
        SpawnSmallExplosionB(0, 2, p->mapX, p->mapY);
        p->state = PART_DESTROYED;
        return;
    }
    if (p->state != PART_ACTIVE) {
        p->state = PART_REMOVE;
        return;
    }
    Enemy* owner = p->owner;
    if (owner == nullptr) return;
    const Part* parent = p->parentPart;
    if (parent == nullptr) PlacePartOnOwner(p);
    else PlacePartOnLinkedPart(p);
    // When the main phase starts, every arm piece jumps once to step 10 with its hold count
    // cleared, and the roots swing on from where step 4 left them.
    if (owner->phase >= S7B1_MAIN && p->workPhase < 10) {
        p->workPhase = 10;
        p->workInts[3] = 0;
    }
    const int arm = p->workInts[0] < 0 ? 0 : 1;
    if (parent == nullptr) {
        StepRoot(p, owner, arm);
    } else if (p->frame == GUN_END_CELL) {
        if (p->workPhase < 10 && parent->workPhase >= 1 && parent->workPhase != p->workPhase)
            p->workPhase = parent->workPhase;
        p->angle = p->drawAngle = parent->drawAngle;
        FireBigShot(p);
    } else if (p->frame == 2 || p->frame == 3) {
        if (p->workPhase < 10 && parent->workPhase >= 1 && parent->workPhase != p->workPhase)
            p->workPhase = parent->workPhase;
        // In the main phase the claw halves open by 4 per frame toward 896 and 128, which sit the
        // same distance either side of zero once wrapped. Each half adds that opening to its
        // parent's angle.
        if (p->workPhase >= 10) p->workF[0] = TurnAngleToward(p->frame == 2 ? 896 : 128, p->workF[0], 4);
        p->drawAngle = WrapAngle(parent->drawAngle + p->workF[0]);
    } else {
        StepFollower(p, parent, arm);
    }
}
