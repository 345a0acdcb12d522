// Stage 3 mid-boss and maze turrets: EnemyS3_MidBoss in its two forms and
// the pieces of both, PartS3_MidBossBeamTurret.
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage3.h"
#include "stages/stage1-4/stage3_parts.h"
#include "stages/stage1-4/stage34_pieces.h"

namespace {

// Drives two enemies that share one entry point, told apart by Enemy.frame: a maze turret that
// revives after each kill, and the mid-boss, a body carrying a cannon, six side turrets and a
// core, whose parts PartS3_MidBossBeamTurret runs by frame. While its 3600-frame limit runs, the
// body holds the scroll at zero once its viewX is 0 or less, and its parts act only while the
// scroll is stopped. The cannon's burst counter is copied to the body's childCount, so the side
// turrets fire only between bursts, and the body's angle follows the cannon. The core decides the
// fight: once it leaves PART_ACTIVE the body dies.
constexpr int32_t MIDBOSS_SCORE = 50000;
constexpr int FRAME_CANNON = 0, FRAME_SIDE_TURRET = 5, FRAME_MAZE_GUN = 8;

// One A-slot piece of the mid-boss: its slot index, offset from the body, starting angle (kept as
// the joint angle at the piece's set-up) and image frame, which also picks the piece's behaviour.
struct MidBossPiece {
    int index;
    double dx, dy;
    int angle;
    int frame;
};

// Piece 0 is the cannon (frame 0) at the body's origin. Pieces 1 to 6 are side turrets (frame 5)
// in two mirrored rows: each dy is negated, and each angle is 1024 minus its partner's (704 and
// 320, 768 and 256, 832 and 192).
constexpr MidBossPiece MIDBOSS_LAYOUT_A[7] = {
    {0, 0, 0, 0, 0},      {1, -41, -42, 704, 5}, {2, -11, -49, 768, 5}, {3, 18, -42, 832, 5},
    {4, -41, 42, 320, 5}, {5, -11, 49, 256, 5},  {6, 18, 42, 192, 5},
};

// ---- maze turret (sub-type 1) ----

void StepMazeTurret(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        e->radius = 32.0;
        e->cullMargin = -1.0;
        e->state = ENEMY_ACTIVE;
        e->angleOffset = e->angle;
        e->velX += 16.0;
        e->velY += 16.0;
        FollowParentEnemy(e);
        e->hitPoints = e->maxHitPoints = 48;
        e->scoreValue = 1200;
        e->hitRadius[0] = 16;
        e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
        // Collision stays off until the gun has slid fully out, when the active step switches it
        // to mode 2.
        e->collisionMode = 0;
        // A gun the pool refuses removes the turret (the attach does it).
        AttachPieceA(e, 0, 24, -32.0, 0.0, 0, nullptr, FRAME_MAZE_GUN);
        break;
    case ENEMY_ACTIVE: {
        // The map position from before this frame's follow is kept in scratch5 and scratch6.
        e->scratch5 = e->mapX;
        e->scratch6 = e->mapY;
        FollowParentEnemy(e);
        const Part* gun = PieceA(e, 0);
        // The gun starts at offsetX -32 and slides to 0 at 1.6 a frame, so the turret becomes
        // hittable about 20 frames after it activates or revives.
        if (gun && gun->offsetX >= 0.0) e->collisionMode = 2;
        ViewFromMap(e);
        break;
    }
    // A kill does not remove the turret: it goes to ENEMY_FINISHED with its age reset, and the gun
    // snaps back to -32 because its owner is no longer active.
    case ENEMY_DYING:
        FollowParentEnemy(e);
        SpawnTinyExplosion(1, e->mapX, e->mapY);
        e->state = ENEMY_FINISHED;
        e->age = 0;
        break;
    case ENEMY_FINISHED:
        FollowParentEnemy(e);
        // Once the age reaches 160 it comes back with full hit points, unhittable again until the
        // gun is out once more.
        if (e->age >= 160) {
            e->state = ENEMY_ACTIVE;
            e->hitPoints = e->maxHitPoints;
            e->collisionMode = 0;
        }
        break;
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

// ---- mid-boss ----

void SetUpMidBoss(Enemy* e)
{
    e->radius = 96.0;
    // The body keeps -1 hit points throughout; the boss gauge reads the core instead.
    e->hitPoints = e->maxHitPoints = -1;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    // Four hit circles: two of radius 29 at x -36 and two of radius 24 at x 15, each pair mirrored
    // in y.
    const int16_t r[4] = {29, 29, 24, 24}, x[4] = {-36, -36, 15, 15}, y[4] = {-32, 32, -36, 36};
    for (int i = 0; i < 4; ++i) {
        e->hitRadius[i] = r[i];
        e->hitOffsetX[i] = x[i];
        e->hitOffsetY[i] = y[i];
    }
    e->velX = e->velY = 0.0;
    e->frame = 0;
    FollowParentEnemy(e);
    // A piece the pool refuses removes the mid-boss (the attach does it) before it
    // ever holds the scroll; the rest of the pieces could not be had either.
    for (const MidBossPiece& m : MIDBOSS_LAYOUT_A) {
        if (!AttachPieceA(e, m.index, 24, m.dx, m.dy, m.angle, nullptr, m.frame)) return;
    }
    // The core is B piece 0 with frame 1, the first of its four opening frames; StepMidBoss treats
    // a missing core as the body's death.
    if (!AttachPieceB(e, 0, 24, 0.0, 0.0, 0, nullptr, 1)) return;
    // Set only when every piece has attached, so the limit that holds the scroll starts with a
    // complete boss.
    e->timeLimit = 3600;
}

// Each frame: die with the core, run the time limit, copy the cannon's state to the body, then
// report the core's health to the boss gauge.
void StepMidBoss(Enemy* e)
{
    const Part* core = PieceB(e, 0);
    if (!core || core->state > PART_ACTIVE) {
        e->state = ENEMY_DYING;
        return;
    }
    if (e->timeLimit > 0) {
        --e->timeLimit;
        // The cannon, the core and the side turrets act only while gScrollSpeed is 0, so stopping
        // the scroll here is what starts the fight.
        if (e->viewX <= 0.0) gScrollSpeed = 0.0;
    }
    // Out of time from the very frame the count reaches 0.
    if (e->timeLimit <= 0) {
        if (e->phase < 100) e->phase = 100;
        // Phase 100 releases the boss: the cannon turns to 512 and opens no more bursts, the core
        // closes and the side turrets stop. gBossSlot 1 also ends the steering of stage 3 homing
        // shots.
        gBossSlot = 1;
    }
    const Part* cannon = PieceA(e, 0);
    // childCount mirrors the cannon's burst counter (workPhase); the side turrets fire only while
    // it is 0.
    e->childCount = cannon ? cannon->workPhase : 0;
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    FollowParentEnemy(e);
    // The core and the side turrets add their joint angles to this angle, so the whole boss turns
    // with the cannon's aim.
    if (cannon) e->angle = static_cast<int16_t>(cannon->drawAngle);
    ViewFromMap(e);
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(core->hitPoints, core->maxHitPoints, 1);
}

void FireCannonBullet(Part* cannon, int32_t mode)
{
    if (gStageCleared) return;
    Bullet* b = SpawnBullet(9, 0, 1, 1, 0, 40.0, 0.0, 15.0, WrapAngleInt(static_cast<int32_t>(cannon->angle)), -1.0);
    // The shot is tied to the cannon 82 units along it, with mode 0 for a burst's opening shot and
    // 24 for the shot at workPhase 100.
    AttachBulletToPart(b, cannon, mode, 82.0, 0.0);
}

void StepCannon(Part* p, Enemy* boss)
{
    PlacePartOnOwner(p);
    const double aim = AimAngleFromPoint(p->mapX, p->mapY);
    // Released means the time limit has run out or the scroll is moving again.
    const bool released = boss->phase == 100 || gScrollSpeed > 0.0;
    // A burst counts down from this length: the opening shot comes on its first frame and the
    // second at 100. With 140, the second shot follows 40 frames after the first, and 100 frames
    // of slow tracking come after it.
    const int32_t burstLength = StretchDelayForEasy(140);
    if (released) {
        // When released and idle, the cannon turns toward 512 here and again in the idle branch
        // below, up to 12 units a frame in all.
        if (p->workPhase == 0) p->angle = TurnAngleToward(512.0, p->angle, 6.0);
    } else if (IsPartFireTime(p, 240, 65, 1, 0) && gScrollSpeed == 0.0 && p->workPhase == 0 &&
               !IsOutsideView(p->mapX, p->mapY, 128.0, 128.0)) {
        // A burst opens only on a fire tick, with the scroll stopped, no burst running and the
        // cannon within 128 of the view.
        p->workPhase = static_cast<int16_t>(burstLength);
    }
    if (p->workPhase > 0) {
        p->workInts[2] = 40;
        if (p->workPhase == burstLength) {
            RequestSoundEffect(1, 27);
            FireCannonBullet(p, 0);
        }
        if (p->workPhase == 100) {
            // workInts[3] is raised from the second shot until the cannon is idle; workInts[2] is
            // held at 40 for the whole burst.
            p->workInts[3] = 1;
            RequestSoundEffect(1, 30);
            FireCannonBullet(p, 24);
            p->recoil = 8.0;
        }
        --p->workPhase;
        // During a burst the cannon turns toward the aim point at only 1 unit a frame, against 6
        // when idle.
        p->angle = TurnAngleToward(aim, p->angle, 1.0);
    } else {
        // Idle from the frame after the burst runs out: its last frame only tracks slowly.
        p->workInts[3] = 0;
        p->angle = TurnAngleToward(released ? 512.0 : aim, p->angle, 6.0);
    }
    p->drawAngle = p->angle;
}

void StepMidBossCore(Part* p, Enemy* boss)
{
    PlacePartOnOwner(p);
    p->drawAngle = WrapAngle(boss->angle + p->jointAngle);
    // Once the boss is released, the core closes one frame on every third count of age, down to
    // frame 1, and can no longer be hurt.
    if (boss->phase >= 100) {
        if (p->frame >= 2) {
            p->hitPoints = -1;
            if (p->age % 3 == 0) --p->frame;
        }
    } else if (gScrollSpeed == 0.0 && p->frame <= 3) {
        // Before release the core opens from frame 1 to 4 whenever the scroll is stopped, and gets
        // its 2800 hit points only at frame 4; the three steps on ages divisible by 3 take about 9
        // frames.
        if (p->age % 3 == 0 && ++p->frame == 4) p->hitPoints = p->maxHitPoints;
    }
}

void StepSideTurret(Part* p, Enemy* boss)
{
    PlacePartOnOwner(p);
    p->drawAngle = p->angle = WrapAngle(boss->angle + p->jointAngle);
    // Shots leave 25 units along the turret's angle, which is the boss angle plus the turret's
    // joint angle.
    const double mx = RotateOffsetX(p->mapX, 25.0, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, 25.0, 0.0, p->angle);
    // Fires every 80 frames, but only while the scroll is stopped, the boss is not released and
    // the cannon has no burst running.
    if (gScrollSpeed == 0.0 && boss->phase < 100 && boss->childCount == 0 && IsPartFireTime(p, 80, 0, 1, 0)) {
        if (!gStageCleared) SpawnBullet(4, 1, 0, 0, 0, mx, my, 1.2, WrapAngleInt(static_cast<int32_t>(p->angle)), 16.0);
        p->recoil = 8.0;
    }
}

}  // namespace

void StepMazeTurretGun(Part* p, Enemy* turret)
{
    // State and radius are rewritten every frame, so this gun never runs a set-up or dying step of
    // its own.
    p->state = PART_ACTIVE;
    p->radius = 32.0;
    PlacePartOnOwner(p);
    if (turret->state != ENEMY_ACTIVE) {
        p->offsetX = -32.0;
        p->drawAngle = turret->angle;
        return;
    }
    // Slides out at 1.6 a frame, which takes 20 frames from -32, and meanwhile faces the way its
    // turret does.
    if (p->offsetX < 0.0) {
        p->offsetX = Approach(p->offsetX, 1.6, 0.0);
        p->drawAngle = turret->angle;
        return;
    }
    const int16_t aim = AimPartAtAimPoint(p);
    const double mx = RotateOffsetX(p->mapX, 23.0, 0.0, p->angle);
    const double my = RotateOffsetY(p->mapY, 23.0, 0.0, p->angle);
    // Fires every 30 frames, and only when within 16 angle units of the aim and when the muzzle,
    // 23 units out, passes IsMuzzleOffView.
    if (IsPartFireTime(p, 30, 0, 1, 0) && std::fabs(AngleDiff(aim, p->angle)) < 16.0 && !IsMuzzleOffView(8, mx, my)) {
        if (!gStageCleared)
            SpawnBullet(10, 1, 0, 0, 0, mx, my, 2.4, WrapAngleInt(static_cast<int32_t>(p->angle)), 16.0);
        p->recoil = 4.0;
    }
}

void EnemyS3_MidBoss(Enemy* e)
{
    // The form is the sub-type in Enemy.frame: the turret keeps its 1 for life, the
    // mid-boss writes its image cell 0 there at its set-up.
    if (e->frame == 1) {
        StepMazeTurret(e);
        return;
    }
    switch (e->state) {
    case ENEMY_NEW:
        SetUpMidBoss(e);
        break;
    case ENEMY_ACTIVE:
        StepMidBoss(e);
        break;
    case ENEMY_DYING:
        // Dying and destroyed take one frame each: a small explosion first, then the huge
        // explosion, shake, score and gBossSlot 1 before removal.
        SpawnSmallExplosionB(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        SpawnEffect(4, 0, 0, 0, e->mapX, e->mapY, 0.0, 1.0);
        RequestSoundEffect(1, 21);
        ShakeScreenFor(60);
        e->state = ENEMY_REMOVE;
        gBossSlot = 1;
        AddScore(MIDBOSS_SCORE);
        break;
    default:
        break;
    }
}

void PartS3_MidBossBeamTurret(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) return;
    if (p->frame == FRAME_MAZE_GUN) {
        StepMazeTurretGun(p, owner);
        return;
    }
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = 32.0;
        // jointAngle keeps the layout angle for the pieces that turn with the body; the cannon
        // instead gets a fresh angle, 0 when the owner's turnFrame is 2 or more and 512 otherwise.
        p->jointAngle = static_cast<int16_t>(p->angle);
        if (p->frame == FRAME_CANNON) {
            p->radius = 96.0;
            p->angle = p->drawAngle = owner->turnFrame >= 2 ? 0.0 : 512.0;
        } else if (p->frame >= 1 && p->frame <= 4) {
            p->hitRadius[0] = 32;
            p->maxHitPoints = 2800;
            // The core starts at -1 hit points and gets its 2800 only when it finishes opening, so
            // it cannot be hurt while closed.
            p->hitPoints = -1;
            p->collisionMode = 2;
            p->ownDamage = 1;
        }
        return;
    }
    if (p->frame == FRAME_CANNON) {
        if (p->state == PART_ACTIVE) {
            StepCannon(p, owner);
        } else if (p->state == PART_DYING) {
            SpawnEffect(2, static_cast<uint16_t>(rand_game() % 1024), 0, 0, p->mapX, p->mapY, 0.0, 1.0);
            p->state = PART_REMOVE;
        }
    } else if (p->frame >= 1 && p->frame <= 4) {
        if (p->state == PART_ACTIVE) {
            StepMidBossCore(p, owner);
        } else if (p->state == PART_DYING) {
            SpawnSmallExplosionB(1, 1, p->mapX, p->mapY);
            // Core death takes two frames, explosion and then removal; StepMidBoss sees the state
            // past PART_ACTIVE and kills the body.
            p->state = PART_DESTROYED;
        } else if (p->state == PART_DESTROYED) {
            p->state = PART_REMOVE;
        }
    } else if (p->frame == FRAME_SIDE_TURRET && p->state == PART_ACTIVE) {
        StepSideTurret(p, owner);
    }
}
