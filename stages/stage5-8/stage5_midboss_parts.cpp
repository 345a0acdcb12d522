// The stage 5 mid-boss's pieces (its core, two pod launchers and twelve guns) and the guns'
// homing shot.
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/fire_timing.h"
#include "playfield/object_pools.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"

namespace {

constexpr int32_t CORE_HIT_POINTS = 4800;

// The cell picks the piece kind: cells 0 to 3 are the core, 4 to 7 a pod launcher, any other cell
// a gun, the same ranges PartS5_MidBossSegment uses to dispatch. A launcher gets only a radius
// here and no hit circles.
void SetUp(Part* p)
{
    p->state = PART_ACTIVE;
    // The angle the part was made with becomes its fixed joint; each step adds the owner's angle
    // to it, so the piece turns with the body.
    p->jointAngle = static_cast<int16_t>(p->angle);
    if (p->frame >= 0 && p->frame <= 3) {
        p->radius = 64.0;
        p->hitRadius[0] = 30;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->maxHitPoints = CORE_HIT_POINTS;
        // The core starts at -1 and is given CORE_HIT_POINTS only when StepCore opens its cell to
        // 3.
        p->hitPoints = -1;
    } else if (p->frame >= 4 && p->frame <= 7) {
        p->radius = 16.0;
    } else {
        p->radius = 32.0;
        // The gun's two hit circles sit along the barrel, 7 and 20 units forward of the joint.
        p->hitRadius[0] = 9;
        p->hitOffsetX[0] = 7;
        p->hitOffsetY[0] = 0;
        p->hitRadius[1] = 5;
        p->hitOffsetX[1] = 20;
        p->hitOffsetY[1] = 0;
        p->hitPoints = p->maxHitPoints = -1;
        p->collisionMode = 2;
        p->ownDamage = 1;
    }
}

// The cell doubles as the opening. While the owner's phase is 0 to 99, the cell grows by one on
// every third frame of age, and the step that reaches 3 sets the hit points. From phase 100 on,
// hit points are held at -1 and the cell closes one step every third frame. The cell never leaves
// 0 to 3, so the part keeps being dispatched as the core.
void StepCore(Part* p)
{
    const Enemy* owner = p->owner;
    PlacePartOnOwner(p);
    p->drawAngle = WrapAngle(owner->angle + p->jointAngle);
    if (owner->phase >= 100) {
        if (p->frame > 0) {
            p->hitPoints = -1;
            if (p->age % 3 == 0) --p->frame;
        }
    } else if (owner->phase >= 0 && p->frame < 3 && p->age % 3 == 0 && ++p->frame == 3) {
        p->hitPoints = CORE_HIT_POINTS;
    }
}

// Pods are enemy code 93, allocated straight into pool slots. A refused slot is skipped, so fewer
// than seven pods may come out. Each table pairs angles symmetric about 768 (upper) or 256
// (lower), closing in toward the middle.
void ThrowPods(const Part* p, bool upper)
{
    static constexpr int UPPER[7] = {672, 864, 704, 832, 736, 800, 768};
    static constexpr int LOWER[7] = {160, 352, 192, 320, 224, 288, 256};
    for (int k = 0; k < 7; ++k) {
        Enemy* pod = AllocEnemy(0, 93);
        if (!pod) continue;
        pod->mapX = p->mapX;
        pod->mapY = p->mapY + (upper ? -32.0 : 32.0);
        ViewFromMap(pod);
        pod->frame = 0;
        // The slot is filled by hand rather than spawned, so the spawn fields and parent are
        // cleared here.
        pod->spawnParam1 = pod->spawnParam2 = 0;
        pod->radius = 32.0;
        pod->parent = nullptr;
        pod->angle = static_cast<int16_t>(upper ? UPPER[k] : LOWER[k]);
        pod->angleF = pod->angle;
    }
}

void StepLauncher(Part* p)
{
    const Enemy* owner = p->owner;
    p->drawAngle = WrapAngle(owner->angle + p->jointAngle);
    PlacePartOnOwner(p);
    p->angle = p->drawAngle;
    // A launcher counts as the upper one only when its angle after joining the owner is exactly
    // 768.
    const bool upper = static_cast<int32_t>(p->drawAngle) == 768;
    // A throw starts when the owner is in phase 11 or 21 with childCount exactly 70, and gravity
    // has the sign this launcher needs: positive for the upper one, negative for the lower.
    if ((owner->phase == 11 || owner->phase == 21) && owner->childCount == 70 &&
        (upper ? gGravity > 0.0 : gGravity < 0.0)) {
        p->workPhase = 1;
        p->workInts[0] = p->workInts[1] = 0;
    }
    // The hold at full opening counts from the frame the cell reaches 7, and a launcher
    // whose throw ends starts closing in that same frame.
    if (p->workPhase == 1) {
        // Starting from cell 4, the count reaches 3, 6 and 9, so the cell reaches 7 on the ninth
        // frame. The hold count then throws the pods on its 5th frame and ends the throw on its
        // 10th.
        ++p->workInts[0];
        if (p->frame < 7 && p->workInts[0] % 3 == 0) ++p->frame;
        if (p->frame >= 7) {
            ++p->workInts[1];
            if (p->workInts[1] == 5) ThrowPods(p, upper);
            if (p->workInts[1] >= 10) p->workPhase = 0;
        }
    }
    // Closing stops at cell 4, so the part stays in the launcher range.
    if (p->workPhase != 1 && p->frame > 4 && p->age % 3 == 0) --p->frame;
}

void StepGun(Part* p)
{
    const Enemy* owner = p->owner;
    PlacePartOnOwner(p);
    p->drawAngle = p->angle = WrapAngleInt(owner->angle + p->jointAngle);
    // Fire time is checked only while the owner is in phase 0. The flag it sets is used and
    // cleared in the same frame.
    if (owner->phase == 0 && IsPartFireTime(p, 24, 12, 2, 0)) p->workInts[0] = 1;
    if (p->workInts[0] > 0) {
        // Recoil jumps to 32 on a shot and eases back by 0.5 a frame, reaching 0 after 64 frames.
        p->recoil = 32.0;
        SpawnBullet(19, 1, 0, 0, 0, p->mapX, p->mapY, 1.6, p->drawAngle, 16.0);
        p->workInts[0] = 0;
    } else {
        p->recoil = Approach(p->recoil, 0.5, 0.0);
    }
}

}  // namespace

void PartS5_MidBossSegment(Part* p)
{
    // With no owner, the part is removed whatever its state.
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    // The kind is read from the cell before the step, which keeps each kind inside its own cell
    // range.
    const bool core = p->frame >= 0 && p->frame <= 3;
    switch (p->state) {
    case PART_NEW:
        SetUp(p);
        break;
    case PART_ACTIVE:
        if (core) StepCore(p);
        else if (p->frame >= 4 && p->frame <= 7) StepLauncher(p);
        else StepGun(p);
        break;
    case PART_DYING:
        // A dying core spends one frame as finished before removal; launchers and guns go straight
        // to removal.
        p->state = core ? PART_FINISHED : PART_REMOVE;
        break;
    case PART_FINISHED:
        p->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void BulletS5_Homing(Bullet* b)
{
    // workF: heading, turn rate, cruise speed, speed step.
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 23);
        b->hitRadius[0] = 8;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->hitRadius[1] = 6;
        b->hitOffsetX[1] = 14;
        b->hitOffsetY[1] = 0;
        b->framesAlive = 99;
        // Cruise speed is the speed given at spawn, and the bullet starts at three times that. For
        // a speed of 1.6, it starts at 4.8 and eases back by 0.32 a frame, reaching 1.6 after 10
        // frames.
        b->workF[3] = b->speed / 5.0;
        b->workF[2] = b->speed;
        b->workF[0] = b->angle;
        b->workF[1] = 12.8;
        b->speed *= 3.0;
        b->cullMargin = 32.0;
        b->size = 32.0;
        return;
    }
    if (b->state == BULLET_ACTIVE) {
        const double aim = AimAngleFromPoint(b->mapX, b->mapY);
        b->speed = Approach(b->speed, b->workF[3], b->workF[2]);
        b->velX = VelocityX(b->angle, b->speed);
        b->velY = VelocityY(b->angle, b->speed);
        b->viewX += b->velX;
        b->viewY += b->velY;
        BulletMapFromView(b);
        // The bullet has already moved along last frame's heading, so its flight lags the turn
        // below by one frame.
        b->angle = b->drawAngle = static_cast<int16_t>(b->workF[0]);
        const double step = b->workF[1] == 0.0 ? 0.0 : BalancedRate(2, b->workF[1], 0);
        b->workF[0] = TurnAngleToward(aim, b->workF[0], step);
        // After age 32, the turn rate decays by 0.04 a frame, from 12.8 to 0 in 320 frames. At 0
        // the step is 0 and the bullet flies straight.
        if (b->age > 32) b->workF[1] = Approach(b->workF[1], 0.04, 0.0);
        if (b->age % 3 == 0 && ++b->animFrame > 3) b->animFrame = 0;
    } else if (b->state == BULLET_DYING) {
        // While flying, the bullet loops cells 0 to 3. Dying plays cells 4 to 7 and then removes
        // it.
        if (b->animFrame < 4) b->animFrame = 4;
        if (b->age % 3 == 0 && ++b->animFrame > 7) b->state = BULLET_REMOVE;
    }
}
