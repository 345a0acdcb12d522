// Stage 5 turret carrier: a large craft that comes in from the right and patrols the view
// with two Flyer launchers, two guns limited to arcs and a core that opens once it is well
// in; while it lives it holds gBossSlot.
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_carrier.h"
#include "stages/stage5-8/hit_circles.h"

namespace {

// The core's maximum, given only once the core has opened.
constexpr int32_t CORE_HIT_POINTS = 4700;

// When ClampToView fails it returns still in ENEMY_NEW and tries again next frame. Below hard the
// carrier is shifted by -32 in view y. A failed attach marks the carrier for removal, but the loop
// goes on.
void SetUp(Enemy* e)
{
    if (!ClampToView(e, 160, 0, 0.0)) return;
    if (gDifficulty < DIFF_HARD) {
        e->viewY -= 32.0;
        MapFromView(e);
    }
    e->hitPoints = e->maxHitPoints = -1;
    e->scoreValue = 0;
    e->radius = 160.0;
    e->cullMargin = 240.0;
    e->sizeA = 80;
    e->sizeB = e->sizeC = 8;
    e->speed = 3.2;
    e->angleF = 512.0;
    e->angle = 0;
    e->frame = 0;
    static constexpr uint16_t R[9] = {42, 23, 23, 32, 32, 44, 44, 12, 12};
    static constexpr int16_t X[9] = {0, -78, 78, -124, 124, -71, 71, -59, 59};
    static constexpr int16_t Y[9] = {-9, -25, -25, -5, -5, 5, 5, -51, -51};
    SetHitCircles(e, R, X, Y);
    e->phase = 0;
    e->childCount = 0;
    e->childrenEnded = 0;
    e->state = ENEMY_ACTIVE;
    struct Piece { int type; double dx, dy; int angle, cell; };
    // Entry 0 is the hull. Entries 1 and 2 at ±96 use cell 0 and entries 3 and 4 at ±132 use cell
    // 1, matching the turret code's frame 0 launcher test. Entry 5 is the core.
    static constexpr Piece LAYOUT[6] = {{31, 0, -41, 0, 0},   {32, -96, 16, 352, 0}, {32, 96, 16, 160, 0},
                                        {32, -132, 1, 352, 1}, {32, 132, 1, 160, 1},  {33, 0, 53, 256, 0}};
    for (int i = 0; i < 6; ++i)
        if (!AttachPieceA(e, i, LAYOUT[i].type, LAYOUT[i].dx, LAYOUT[i].dy, LAYOUT[i].angle, nullptr, LAYOUT[i].cell))
            e->state = ENEMY_REMOVE;
    // A carrier removed for a full pool does not publish its slot: swimmers and pods would
    // otherwise go on reading whatever takes that slot next.
    if (e->state != ENEMY_REMOVE) gBossSlot = static_cast<int16_t>(e->slotIndex);
}

void StepActive(Enemy* e)
{
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    MoveWithCollision(80, e, 0, 1);
    // Phase 0 is the entry; view x below 96 makes it phase 1, which lets the turrets act and the
    // core open. Past -304 it stops and turns to 0. Phase 2 then runs right at 1.6 up to 304 and
    // stops, and phase 3 runs back at 2.4.
    switch (e->phase) {
    case 0:
    case 1:
        if (e->viewX < 96.0) e->phase = 1;
        if (e->viewX < -304.0) {
            e->speed = Approach(e->speed, 0.1, 0.0);
            if (e->speed == 0.0) {
                e->angleF = 0.0;
                e->phase = 2;
            }
        }
        break;
    case 2:
        if (e->viewX <= 304.0) {
            e->speed = Approach(e->speed, 0.1, 1.6);
        } else {
            e->speed = Approach(e->speed, 0.1, 0.0);
            if (e->speed == 0.0) {
                e->angleF = 512.0;
                e->phase = 3;
            }
        }
        break;
    default:
        // Once view x -384 maps to 8640 or more, phase 3 no longer stops at -304, so the carrier
        // carries on out of view.
        if (e->viewX >= -304.0 || ConvertX(COORD_VIEW_TO_MAP, -384.0) >= 8640.0) {
            e->speed = Approach(e->speed, 0.1, 2.4);
        } else {
            e->speed = Approach(e->speed, 0.1, 0.0);
            if (e->speed == 0.0) {
                e->angleF = 0.0;
                e->phase = 2;
            }
        }
        break;
    }
    // Leaving the view, with margin cullMargin - 1, gives up gBossSlot if the carrier still holds
    // it.
    if (IsOutsideView(e->mapX, e->mapY + e->drawOffsetY, e->cullMargin - 1.0, -1.0) && gBossSlot == e->slotIndex)
        gBossSlot = -1;
}

// Entered from ENEMY_DYING, which the core sets when it dies.
void Die(Enemy* e)
{
    SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
    static constexpr struct { int16_t kind; double dx; } SIDES[4] = {{17, -110}, {17, 110}, {27, -130}, {27, 130}};
    for (const auto& s : SIDES)
        SpawnEffect(s.kind, static_cast<uint16_t>(rand_game() % 1024), 0, 0, e->mapX + s.dx, e->mapY, 0.0, 1.0);
    e->state = ENEMY_REMOVE;
    if (gBossSlot == e->slotIndex) gBossSlot = -1;
}

void StepLauncher(Part* p)
{
    // Both launchers fire every 80 frames, list index 1 at offset 10 and the other at 50, so they
    // alternate 40 frames apart.
    if (IsPartFireTime(p, 80, p->listIndex == 1 ? 10 : 50, 2, 0) && p->workPhase == 0) p->workPhase = 1;
    if (p->workPhase > 0) {
        SpawnFlyer(1, RotateOffsetX(p->mapX, 30.0, 0.0, p->angle), RotateOffsetY(p->mapY, 30.0, 0.0, p->angle), p->angle);
        p->recoil = 24.0;
        p->workPhase = 0;
    }
}

void StepGun(Part* p)
{
    const Enemy* owner = p->owner;
    const double mx = RotateOffsetX(p->mapX, 31.0, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, 31.0, 0.0, p->angle);
    const int16_t aim = AimAngleFromPoint(mx, my);
    const bool left = p->listIndex == 3;
    // The aim is clamped to an arc tied to the owner's angle: 352 to 512 for the left gun (list
    // index 3), 0 to 160 for the right.
    const double target = ClampAngleToArc(owner->angle, left ? 352 : 0, left ? 512 : 160, aim);
    // With the aim point more than 32 units outside the arc the fire clock is reset, so the gun
    // holds fire until the aim comes back in range.
    if (std::fabs(AngleDiff(aim, target)) > 32.0) p->fireClock = 0;
    if (IsPartFireTime(p, 40, left ? 10 : 30, 2, 0) && p->workPhase == 0) p->workPhase = 1;
    // Turns at most 8 a frame toward the clamped aim.
    p->angle = TurnAngleToward(target, p->angle, 8.0);
    if (p->workPhase > 0) {
        SpawnStdEnemyBullet(13, mx, my, WrapAngleInt(static_cast<int32_t>(p->angle)), 2.0);
        p->recoil = 4.0;
        p->workPhase = 0;
    }
    p->drawAngle = p->angle;
}

}  // namespace

Enemy* S5CarrierOnField()
{
    // Valid only while gBossSlot is in range and that slot still holds a type 33 enemy that is not
    // being removed.
    if (gBossSlot < 0 || gBossSlot >= ENEMY_POOL_SIZE) return nullptr;
    Enemy* e = &gEnemies[gBossSlot];
    return e->typeId == 33 && e->state != ENEMY_REMOVE ? e : nullptr;
}

void EnemyS5_TurretCarrier(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        Die(e);
        break;
    default:
        break;
    }
}

void PartS5_CarrierHull(Part* p)
{
    // The hull vanishes at once when its owner is gone or it is set dying.
    if (!p->owner || p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = 160.0;
        // Two side hit circles at ±114; hitPoints stay -1.
        p->hitRadius[0] = p->hitRadius[1] = 27;
        p->hitOffsetX[0] = -114;
        p->hitOffsetX[1] = 114;
        p->hitOffsetY[0] = p->hitOffsetY[1] = 19;
        p->hitPoints = p->maxHitPoints = -1;
        p->collisionMode = 2;
        p->ownDamage = 1;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    PlacePartOnOwner(p);
    // Animates through frames 0..3, one step every 10 frames.
    if (p->age % 10 == 0 && ++p->frame > 3) p->frame = 0;
}

void PartS5_CarrierTurret(Part* p)
{
    if (!p->owner || p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = 64.0;
        p->drawAngle = p->angle;
        // Only frame 0 turrets (the launchers) collide, with hitPoints -1; the guns get no
        // collision.
        if (p->frame == 0) {
            p->hitRadius[0] = 18;
            p->hitOffsetX[0] = 18;
            p->hitOffsetY[0] = 0;
            p->hitPoints = p->maxHitPoints = -1;
            p->collisionMode = 2;
            p->ownDamage = 1;
        } else {
            p->collisionMode = 0;
        }
        return;
    }
    if (p->state != PART_ACTIVE) return;
    PlacePartOnOwner(p);
    // Turrets stay idle through phase 0, the entry.
    if (p->owner->phase == 0) return;
    if (p->frame == 0) StepLauncher(p);
    else StepGun(p);
}

void PartS5_CarrierCore(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_NEW:
        p->state = PART_ACTIVE;
        p->radius = 48.0;
        p->hitRadius[0] = 29;
        p->hitOffsetX[0] = 2;
        p->hitOffsetY[0] = 0;
        p->hitRadius[1] = p->hitRadius[2] = 14;
        p->hitOffsetX[1] = p->hitOffsetX[2] = 1;
        p->hitOffsetY[1] = -23;
        p->hitOffsetY[2] = 23;
        p->maxHitPoints = CORE_HIT_POINTS;
        p->hitPoints = -1;
        p->collisionMode = 2;
        p->ownDamage = 1;
        p->jointAngle = static_cast<int16_t>(p->angle);
        p->scoreValue = 0;
        break;
    case PART_ACTIVE:
        PlacePartOnOwner(p);
        // From phase 1 the core opens one frame every 3 frames and becomes hittable at 3.
        if (p->frame < 3 && owner->phase >= 1 && p->age % 3 == 0 && ++p->frame == 3) p->hitPoints = p->maxHitPoints;
        break;
    case PART_DYING:
        // The core's death is the carrier's: it sets the owner dying, which leads
        // EnemyS5_TurretCarrier into Die.
        if (owner->state == ENEMY_ACTIVE) owner->state = ENEMY_DYING;
        p->state = PART_FINISHED;
        break;
    case PART_FINISHED:
        p->state = PART_REMOVE;
        break;
    default:
        break;
    }
}
