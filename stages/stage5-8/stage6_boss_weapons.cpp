// The stage 6 boss's weapons: the main cannon (its one weak point) with its fans of
// charge shots, the two side blades, the two rails with their aiming ends and sight tips,
// and the charge shot and long shot.
#include <algorithm>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_boss_layout.h"
#include "stages/stage5-8/hit_circles.h"

namespace {

// ---- main cannon (cells 0-3) and blades (4, 5) ----

void SetUpCannon(Part* p)
{
    p->radius = 112.0;
    static constexpr uint16_t R[3] = {50, 50, 55};
    static constexpr int16_t X[3] = {-35, 35, 0};
    static constexpr int16_t Y[3] = {-10, -10, -7};
    SetHitCircles(p, R, X, Y);
    p->maxHitPoints = 7200;
    p->hitPoints = -1;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->state = PART_ACTIVE;
    p->workInts[0] = p->workInts[1] = p->workInts[2] = 0;
}

void FireFan(Part* p)
{
    static constexpr int EASY_FANS[2][7] = {{-192, -96, 0, 96, 192}, {-144, -48, 48, 144}};
    static constexpr int FANS[2][7] = {{-192, -128, -64, 0, 64, 128, 192}, {-160, -96, -32, 32, 96, 160}};
    const int toggle = p->workInts[2];
    const bool easy = gDifficulty == DIFF_EASY;
    const int count = (easy ? 5 : 7) - toggle;
    for (int i = 0; i < count; ++i) {
        const int rel = easy ? EASY_FANS[toggle][i] : FANS[toggle][i];
        if (Bullet* b = SpawnBullet(21, 0, 0, 0, 0, 0.0, 0.0, 2.8, WrapAngleInt(rel), -1.0))
            AttachBulletToPart(b, p, 0, 80.0, 0.0);
    }
    p->workInts[2] ^= 1;
}

void StepCannon(Part* p)
{
    Enemy* owner = p->owner;
    PlacePartOnOwner(p);
    p->drawAngle = owner->angle;
    p->angle = WrapAngle(p->drawAngle + 256.0);
    if (owner->phase >= 0 && owner->phase < 100) {
        if (p->age % 3 == 0 && p->frame < 3 && ++p->frame == 3) p->hitPoints = p->maxHitPoints;
    } else if (owner->phase >= 100 && p->frame > 0) {
        p->hitPoints = -1;
        if (p->age % 3 == 0) --p->frame;
    }
    if (owner->childrenEnded != 2) {
        p->workInts[0] = p->workInts[1] = 0;
        return;
    }
    const int32_t window = ++p->workInts[0];
    if (window >= 12 && window <= 124 && ++p->workInts[1] == BalancedInterval(2, 7, 0)) {
        p->workInts[1] = 0;
        FireFan(p);
    }
}

void SetUpBlade(Part* p)
{
    p->radius = 160.0;
    static constexpr uint16_t R[8] = {23, 21, 18, 14, 10, 8, 7, 6};
    static constexpr int16_t X[8] = {0, 11, 31, 54, 78, 94, 112, 125};
    static constexpr int16_t Y[8] = {5, 45, 77, 95, 107, 113, 118, 119};
    const int side = p->frame == 4 ? 1 : -1;
    for (int i = 0; i < 8; ++i) {
        p->hitRadius[i] = R[i];
        p->hitOffsetX[i] = static_cast<int16_t>(side * X[i]);
        p->hitOffsetY[i] = Y[i];
    }
    p->hitPoints = p->maxHitPoints = -1;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->state = PART_ACTIVE;
    p->auxA[0] = 1;
    p->auxA[1] = 0;
    p->workF[2] = p->angle;
    p->workF[0] = p->workF[1] = 0.0;
}

void StepBlade(Part* p)
{
    Enemy* owner = p->owner;
    const bool left = p->frame == 4;
    int32_t& phase = p->auxA[0];
    int32_t& counter = p->auxA[1];
    double& base = p->workF[2];
    const double k = left ? -137.0 : 137.0;
    // Placed on last frame's swing: the turn below shows from the next frame on.
    p->viewX = RotateOffsetX(owner->viewX, p->offsetX + p->workF[0], p->offsetY + p->workF[1], owner->angle);
    p->viewY = RotateOffsetY(owner->viewY, p->offsetX + p->workF[0], p->offsetY + p->workF[1], owner->angle);
    PartMapFromView(p);
    p->placed = 1;
    p->drawAngle = WrapAngle(owner->angle + base);
    if (phase == 0) {
        base = TurnAngleToward(left ? 256.0 : 768.0, base, 6.0);
        if (left && base == 256.0) owner->childrenEnded = 2;
        if (owner->childrenEnded == 2 && ++counter >= 140) {
            phase = 1;
            counter = 0;
            owner->childCount = 0;
            owner->childrenEnded = 0;
        }
    } else {
        // Swung out from the frame after the attack ends: the right blade takes this phase
        // only at the start of the boss's next frame, and the two swing out together.
        base = TurnAngleToward(0.0, base, 8.0);
        if (owner->childrenEnded == 1) {
            phase = 0;
            counter = 0;
        }
    }
    p->workF[0] = VelocityX(base, k);
    p->workF[1] = VelocityY(base, k);
}

void BladeShards(Part* p)
{
    for (int i = 1; i < 8; ++i) {
        const double x = RotateOffsetX(p->mapX, p->hitOffsetX[i], p->hitOffsetY[i], p->drawAngle);
        const double y = RotateOffsetY(p->mapY, p->hitOffsetX[i], p->hitOffsetY[i], p->drawAngle);
        SpawnEffect(17, static_cast<uint16_t>(rand_game() % 1024), 0, 0, x, y, 0.0, 1.0);
    }
}

// ---- rails (cells 0-9) and sight tips (10-12) ----

// End-segment values beyond the wave: fire counter, fire flag, pattern counter and the
// count of fire times in auxA[3..6].
int32_t& FireCounter(Part* p) { return p->auxA[3]; }

void SetUpRail(Part* p)
{
    p->state = PART_ACTIVE;
    if (p->frame >= 10) {
        p->radius = 512.0;
        return;
    }
    p->hitPoints = p->maxHitPoints = -1;
    p->collisionMode = 2;
    p->ownDamage = 1;
    p->jointAngle = static_cast<int16_t>(p->angle);
    static constexpr S6WaveStart START[8] = {{512, 32, 4}, {0, 32, -4},  {768, 40, 5}, {768, 40, -5},
                                             {0, 48, 6},   {512, 48, -6}, {256, 40, 5}, {256, 40, -5}};
    if (p->frame < 0 || p->frame > 7) return;
    S6SetUpWave(p, START[p->frame]);
    p->auxA[3] = p->auxA[4] = p->auxA[6] = 0;
    if (p->frame < 6) {
        p->radius = 256.0;
        for (int i = 0; i < 11; ++i) {
            p->hitRadius[i] = 24;
            p->hitOffsetX[i] = static_cast<int16_t>(20 * i);
            p->hitOffsetY[i] = 0;
        }
        return;
    }
    static constexpr uint16_t R[6] = {39, 20, 17, 15, 12, 10};
    static constexpr int16_t X[6] = {11, 64, 96, 124, 149, 171};
    static constexpr int16_t Y[6] = {-1, 0, 2, 3, 5, 6};
    const int side = p->frame == 6 ? 1 : -1;
    for (int i = 0; i < 6; ++i) {
        p->hitRadius[i] = R[i];
        p->hitOffsetX[i] = X[i];
        p->hitOffsetY[i] = static_cast<int16_t>(side * Y[i]);
    }
    p->radius = 224.0;
    p->hitPoints = p->maxHitPoints = 6400;
    p->soundSet = 2;
    p->drawAngle = p->frame == 6 ? 192.0 : 320.0;
    p->auxA[5] = p->frame == 6 ? 0 : 4;
}

bool IsRailEnd(const Part* p) { return p->frame == 6 || p->frame == 7; }

void StartSweep(Part* p)
{
    for (Part* s = p; s; s = s->parentPart) {
        s->auxA[0] = 1;
        s->auxA[1] = 0;
    }
}

void RailPattern(Part* p)
{
    if (!IsPartFireTime(p, 90, p->frame == 6 ? 0 : 45, 2, 0)) return;
    if (p->auxA[6]++ == 0) return;
    if (p->auxA[5] == 4) StartSweep(p);
    else FireCounter(p) = 1;
    p->auxA[5] = (p->auxA[5] + 1) % 8;
}

void RailFire(Part* p)
{
    int32_t& counter = FireCounter(p);
    if (counter <= 0) return;
    ++counter;
    p->angle = p->drawAngle;
    if (counter > 24) {
        p->auxA[4] = 1;
        if (counter % 4 == 0) {
            const double x = RotateOffsetX(p->mapX, 160.0, 0.0, p->drawAngle);
            const double y = RotateOffsetY(p->mapY, 160.0, 0.0, p->drawAngle);
            SpawnBullet(22, 1, 0, 0, 0, x, y, 5.6, WrapAngleInt(static_cast<int32_t>(p->drawAngle)), 244.0);
        }
    }
    if (counter > 72) counter = p->auxA[4] = 0;
}

void StepRail(Part* p)
{
    const Enemy* owner = p->owner;
    const bool left = p->frame % 2 == 0;
    double natural;
    if (!p->parentPart) {
        PlacePartOnOwner(p);
        natural = WrapAngle(owner->angle + p->jointAngle + p->workF[3]);
    } else {
        PlacePartOnLinkedPart(p);
        natural = WrapAngle(p->jointAngle + p->workF[3] + p->parentPart->drawAngle);
    }
    if (IsRailEnd(p)) {
        const double goal = FireCounter(p) == 0
                                ? ClampAngleToArc(static_cast<int16_t>(natural), -64, 64, AimAngleFromPoint(p->mapX, p->mapY))
                                : p->drawAngle;
        p->drawAngle = TurnAngleToward(goal, p->drawAngle, 4.0);
    } else {
        p->drawAngle = natural;
    }
    int32_t& phase = p->auxA[0];
    if (phase == 0) {
        // The rail waves on in the frame the boss's late hover starts, as the jet arms do,
        // and is held straight from the next one, when the arms start their swing.
        S6Wave(p, 3.2);
        if (owner->phase == 10 && FireCounter(p) == 0) phase = 10;
    } else if (phase == 1) {
        const double goal = p->frame < 4 ? 128.0 : p->frame < 6 ? 16.0 : -32.0;
        p->workF[3] = Approach(p->workF[3], 0.2 + 0.7 * gDifficulty, left ? -goal : goal);
        if (++p->auxA[1] > 80) phase = 0;
    } else {
        p->workF[3] = Approach(p->workF[3], 3.0, 0.0);
        if (owner->phase != 10) phase = 0;
    }
    if (!IsRailEnd(p)) return;
    // A rail back from a sweep or from being held straight keeps its fire time that frame.
    // A burst's count starts at 1 on its fire time and rises from the next frame, so the
    // sight blinks its warning from that frame on.
    if (FireCounter(p) > 0) RailFire(p);
    else if (phase == 0) RailPattern(p);
}

void RailFinished(Part* p)
{
    if (IsRailEnd(p) && p->owner->state == ENEMY_ACTIVE) {
        const int16_t y0 = p->frame == 6 ? -1 : 1;
        for (int i = 0; i < PART_HIT_CIRCLES; ++i) p->hitRadius[i] = 0;
        p->hitRadius[0] = 39;
        p->hitOffsetX[0] = 11;
        p->hitOffsetY[0] = y0;
        p->hitRadius[1] = 20;
        p->hitOffsetX[1] = 64;
        p->hitOffsetY[1] = 0;
        p->frame += 2;
        p->radius = 96.0;
        p->hitPoints = p->maxHitPoints = -1;
        FireCounter(p) = p->auxA[4] = 0;
        p->state = PART_ACTIVE;
        return;
    }
    static constexpr int32_t FLIGHT[10] = {576, 960, 512, 0, 448, 64, 384, 128, 384, 128};
    S6FlyOff(p, p->frame >= 0 && p->frame < 10 ? FLIGHT[p->frame] : 256);
}

void StepSightTip(Part* p)
{
    const Part* end = p->parentPart;
    if (p->state == PART_ACTIVE && end) {
        p->drawAngle = end->drawAngle;
        PlacePartOnLinkedPart(p);
        const bool warning = end->auxA[3] >= 1 && end->auxA[4] == 0;
        p->frame = warning ? 11 + (p->age / 2) % 2 : 10;
        if (!IsRailEnd(end)) p->state = PART_DYING;
        return;
    }
    p->frame = 10;
    p->viewX = p->owner->viewX;
    p->viewY = p->owner->viewY;
    PartMapFromView(p);
}

}  // namespace

void PartS6_BossCannon(Part* p)
{
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    const bool blade = p->frame == 4 || p->frame == 5;
    switch (p->state) {
    case PART_NEW:
        if (blade) SetUpBlade(p);
        else SetUpCannon(p);
        break;
    case PART_ACTIVE:
        if (blade) StepBlade(p);
        else StepCannon(p);
        break;
    case PART_DYING:
        if (blade) BladeShards(p);
        else SpawnHugeExplosion(0, 1, p->mapX, p->mapY);
        p->state = PART_DESTROYED;
        break;
    case PART_FINISHED:
    case PART_DESTROYED:
        p->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void PartS6_BossRail(Part* p)
{
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state == PART_NEW) {
        SetUpRail(p);
        return;
    }
    if (p->frame >= 10) {
        if (p->state != PART_REMOVE) StepSightTip(p);
        return;
    }
    switch (p->state) {
    case PART_ACTIVE:
        StepRail(p);
        break;
    case PART_DYING:
        if (IsRailEnd(p)) SpawnLargeExplosionB(1, 2, p->mapX, p->mapY);
        else SpawnLargeExplosionB(0, 1, p->mapX, p->mapY);
        p->state = PART_FINISHED;
        break;
    case PART_FINISHED:
        RailFinished(p);
        break;
    case PART_DESTROYED:
        S6StepFlight(p, 0.5, 17);
        break;
    default:
        break;
    }
}

namespace {

// The boss whose blade state a charge shot may write: only through a live link to the
// main cannon of a live stage 6 boss, never through a slot that was freed or reused.
Enemy* ChargingBoss(const Bullet* b)
{
    const Part* cannon = b->parentPart;
    if (!cannon || cannon->typeId != 24 || cannon->frame < 0 || cannon->frame > 3) return nullptr;
    Enemy* boss = cannon->owner;
    if (!boss || boss->typeId != 24 || boss->state == ENEMY_REMOVE) return nullptr;
    return boss;
}

}  // namespace

void BulletS6_BossChargeShot(Bullet* b)
{
    // workF[0] the angle relative to the cannon; the charge 0..100 is the drawing scale, so
    // the shot swells as it charges and shrinks as it dies.
    double& charge = b->scalePercent;
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(0, 51);
        charge = 0.0;
        b->hitRadius[0] = 0;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 32.0;
        b->cullMargin = -1.0;
        b->framesAlive = 99;
        b->workF[0] = b->drawAngle;
    }
    if (b->state == BULLET_ACTIVE) {
        if (b->mode == 0) {
            Enemy* boss = ChargingBoss(b);
            const Part* cannon = boss ? b->parentPart : nullptr;
            if (cannon && cannon->state != PART_REMOVE) {
                b->drawAngle = WrapAngleInt(static_cast<int32_t>(cannon->angle) + static_cast<int32_t>(b->workF[0]));
                b->viewX = RotateOffsetX(cannon->viewX, b->offsetX, b->offsetY, b->drawAngle);
                b->viewY = RotateOffsetY(cannon->viewY - 32.0, b->offsetX, b->offsetY, b->drawAngle);
                BulletMapFromView(b);
                b->velX = VelocityX(b->drawAngle, b->speed);
                b->velY = VelocityY(b->drawAngle, b->speed);
                charge = Approach(charge, 4.0, 100.0);
                if (charge >= 100.0) {
                    b->mode = 1;
                    boss->childrenEnded = 0;
                    RequestSoundEffect(0, 52);
                    // Released, it lets go of the cannon, so it never writes through a
                    // Part that has been freed or reused.
                    b->parentPart = nullptr;
                    b->attached = 0;
                }
            }
            // The cannon is looked at after this frame's charge, so a shot whose cannon has
            // died shrinks from the charge it has just reached.
            if (!cannon || cannon->state == PART_REMOVE || cannon->state >= PART_DYING) {
                b->state = BULLET_DYING;
                if (boss) boss->childrenEnded = 0;
                b->parentPart = nullptr;
                b->mode = 2;
            }
        } else if (b->mode == 1) {
            // Released, it flies from the next frame on, with the velocity of its last
            // frame on the ring.
            b->cullMargin = b->size;
            b->viewX += b->velX;
            b->viewY += b->velY;
            BulletMapFromView(b);
        }
        if (b->state == BULLET_ACTIVE) {
            b->hitRadius[0] = static_cast<uint16_t>(static_cast<int32_t>(charge * 18.0 / 100.0));
            b->drawAngle = WrapAngleInt(b->drawAngle + 32);
            if (b->age % 3 == 0 && ++b->animFrame > 3) b->animFrame = 0;
            return;
        }
    }
    if (b->state == BULLET_DYING) {
        // mode 2: the boss has been told already.
        if (b->mode != 2) {
            if (Enemy* boss = ChargingBoss(b)) boss->childrenEnded = 0;
            b->parentPart = nullptr;
            b->mode = 2;
        }
        charge = Approach(charge, 10.0, 0.0);
        if (charge < 2.0) b->state = BULLET_REMOVE;
    }
}

void BulletS6_Long(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = b->hitRadius[1] = 6;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->hitOffsetX[1] = 6;
        b->hitOffsetY[1] = 0;
        b->size = 64.0;
        b->cullMargin = 244.0;
        return;
    }
    if (b->state == BULLET_ACTIVE) {
        b->mapX += b->velX;
        b->mapY += b->velY;
        BulletViewFromMap(b);
        b->tailMapX = ViewToMapX(b->tailViewX);
        b->tailMapY = ViewToMapY(b->tailViewY);
        if (b->age % 5 == 0 && ++b->animFrame > 7) b->animFrame = 4;
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}
