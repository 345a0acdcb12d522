// Stage 3 boss, the wheel: the body, its 21 pieces (hub, arms, guns, pods)
// and the homing and splitting shots of its guns.
#include <algorithm>

#include "core/achievements.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "core/game_random.h"
#include "stages/stage1-4/stage3.h"
#include "stages/stage1-4/stage3_parts.h"
#include "stages/stage1-4/stage34_pieces.h"

namespace {

// Runs the stage 3 boss: a body that drops in, brakes to a stop and then circles the view origin
// with a growing radius and spin. It carries a turning hub with four arms, twelve guns and four
// pods. The body's phase drives every piece. In phase 0 a timer opens volleys, and the guns read
// their order from the body's childCount, childrenEnded and childrenDestroyed. Phase 100, reached
// when no pod is active or time runs out, closes the pods, kills the guns, draws the body in and
// turns the hub to a diagonal. Once destroyed, the body splits into two halves. The homing flight
// here serves both homing and splitting shots.
constexpr int WHEEL_PIECES = 21;
constexpr int HALF_SPAWN_CODE = 93;   // band 2, type 29
constexpr int32_t WHEEL_SPLIT_SCORE = 50000;

// One wheel piece: its A slot, offset from its parent, joint angle and frame. Frame -1 is the hub,
// 0 an arm, 1 a gun and 5 a pod.
struct WheelPiece {
    int index;
    double dx, dy;
    int angle;
    int frame;
};

// Creation order 0, 5..20, 1..4 (the hub first, every other piece on the hub).
constexpr WheelPiece WHEEL_LAYOUT[WHEEL_PIECES] = {
    {0, 0, 0, 0, -1},
    {5, 48, 0, 0, 0}, {6, 48, 0, 256, 0}, {7, 48, 0, 512, 0}, {8, 48, 0, 768, 0},
    {9, 96, -19, 0, 1}, {10, 96, 0, 0, 1}, {11, 96, 19, 0, 1},
    {12, 19, 96, 256, 1}, {13, 0, 96, 256, 1}, {14, -19, 96, 256, 1},
    {15, -96, 19, 512, 1}, {16, -96, 0, 512, 1}, {17, -96, -19, 512, 1},
    {18, -19, -96, 768, 1}, {19, 0, -96, 768, 1}, {20, 19, -96, 768, 1},
    {1, 69, 69, 128, 5}, {2, -69, 69, 384, 5}, {3, -69, -69, 640, 5}, {4, 69, -69, 896, 5},
};

void SetUpWheel(Enemy* e)
{
    // The set-up waits in ENEMY_NEW until the pool holds every piece, so a
    // full pool never leaves a wheel without its hub or a stage without its boss.
    if (CountFreeParts() < WHEEL_PIECES) return;
    // The split's trigger starts clear, whatever an earlier mid-boss left in it.
    gBossSlot = -1;
    e->radius = 80.0;
    e->cullMargin = -1.0;
    e->hitPoints = e->maxHitPoints = -1;
    e->hitRadius[0] = 67;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->speed = 6.4;
    e->angleF = 256.0;
    e->frame = 0;
    e->angle = 0;
    e->state = ENEMY_ACTIVE;
    e->viewX += 16.0;
    // viewY is moved back by twice the radius less 16 (144 units), so the body travels in at speed
    // 6.4 along angleF 256 until viewY reaches 0.
    e->viewY += 16.0 - 2.0 * e->radius;
    MapFromView(e);
    Part* hub = nullptr;
    for (const WheelPiece& w : WHEEL_LAYOUT) {
        // Every piece but the hub is linked to the hub and placed from it.
        Part* p = AttachPieceA(e, w.index, 25, w.dx, w.dy, w.angle, w.index == 0 ? nullptr : hub, w.frame);
        if (!p) {
            e->state = ENEMY_REMOVE;
            return;
        }
        if (w.index == 0) hub = p;
    }
    // Phase -1 is the approach. childrenDestroyed counts volleys from -1, so the first volley
    // makes it 0.
    e->phase = -1;
    e->childrenDestroyed = static_cast<uint32_t>(-1);
    e->timeLimit = 3600;
}

void SplitWheel(Enemy* e)
{
    // Both halves count for the quota; the split waits for two band-2 slots
    // rather than lose one and leave the stage uncleared for ever.
    if (CountFreeEnemySlots(2) < 2) return;
    SpawnLargeExplosionB(1, 1, e->mapX, e->mapY);
    RequestSoundEffect(1, 49);
    for (int side = 0; side < 2; ++side) {
        Enemy* half = AllocEnemy(0, HALF_SPAWN_CODE);
        if (!half) continue;
        // The halves appear 40 units to either side, facing 0 and 512, with no parent.
        half->mapX = e->mapX + (side == 0 ? -40.0 : 40.0);
        half->mapY = e->mapY;
        half->angle = side == 0 ? 0 : 512;
        half->angleF = half->angle;
        half->spawnParam1 = half->spawnParam2 = 0;
        half->frame = 0;
        half->radius = 32.0;
        half->parent = nullptr;
        ViewFromMap(half);
    }
    e->state = ENEMY_REMOVE;
    ShakeScreenFor(60);
    // gBossSlot 1 ends the steering of any homing shots still in flight.
    gBossSlot = 1;
    AddScore(WHEEL_SPLIT_SCORE);
    UnlockUnlessReplay(KILLBOSS_3_1);
}

void StepWheel(Enemy* e)
{
    int32_t hp = 0, maxHp = 0;
    bool anyPodActive = false;
    // Only the four pods carry health: their hit points and maxima are summed for the gauge. A pod
    // counts as active until it is destroyed, so phase 100 follows the last pod's death.
    for (int i = 1; i <= 4; ++i) {
        const Part* pod = PieceA(e, i);
        if (!pod) continue;
        hp += pod->hitPoints;
        maxHp += pod->maxHitPoints;
        anyPodActive = anyPodActive || pod->state == PART_ACTIVE;
    }
    // The limit is tested before it is decremented, so phase 100 starts on the frame after it
    // reaches 0.
    if ((!anyPodActive || e->timeLimit == 0) && e->phase < 100) e->phase = 100;
    if (e->timeLimit > 0) --e->timeLimit;
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    // Before phase 0 the body moves along its heading. From phase 0 on, its view position is set
    // on a circle of radius scratch1, at angle scratch2, around the view origin.
    if (e->phase < 0) {
        e->viewX += e->velX;
        e->viewY += e->velY;
    } else {
        e->viewX = RotateOffsetX(0.0, e->scratch1, 0.0, e->scratch2);
        e->viewY = RotateOffsetY(0.0, e->scratch1, 0.0, e->scratch2);
    }
    MapFromView(e);
    switch (e->phase) {
    case -1:
        if (e->viewY >= 0.0) {
            // Once viewY reaches 0 the body brakes at 0.4 a frame, which takes 16 frames from 6.4.
            // The orbit then begins with the current viewY as its radius, at angle 256, not yet
            // turning.
            e->speed = Approach(e->speed, 0.4, 0.0);
            if (e->speed == 0.0) {
                e->angleF = 0.0;
                e->phase = 0;
                e->scratch1 = e->viewY;
                e->scratch2 = 256.0;
                e->scratch3 = 0.0;
            }
        }
        break;
    case 0:
        // The orbit radius moves to 128 at 0.01 a frame, and the spin rate rises to 3 at 0.0025 a
        // frame, which takes 1200 frames from 0.
        e->scratch1 = Approach(e->scratch1, 0.01, 128.0);
        e->scratch2 = WrapAngle(e->scratch2 + e->scratch3);
        e->scratch3 = Approach(e->scratch3, 0.0025, 3.0);
        // Every 48 frames a volley starts: childCount flips sides, childrenDestroyed counts the
        // volley and childrenEnded restarts the clock the guns read.
        if (IsFireTime(e, 48, 24, 1)) {
            e->childCount = (e->childCount + 1) % 2;
            ++e->childrenDestroyed;
            e->childrenEnded = 1;
        }
        break;
    case 100: {
        e->scratch2 = WrapAngle(e->scratch2 + e->scratch3);
        e->scratch3 = Approach(e->scratch3, 0.005, 4.0);
        e->scratch1 = Approach(e->scratch1, 2.0, 0.0);
        const Part* hub = PieceA(e, 0);
        // The split waits for the radius to shrink to 0 (2 a frame) and for the hub to lie in an
        // alignment window, then runs 65 more frames in phase 101 before the body is destroyed.
        if (e->scratch1 == 0.0 && hub && hub->workPhase == 1) {
            e->phase = 101;
            e->childCount = 0;
        }
        break;
    }
    case 101:
        if (++e->childCount > 64) e->state = ENEMY_DESTROYED;
        break;
    default:
        break;
    }
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(hp, maxHp, 1);
}

// True inside the four windows at 128, 384, 640 and 896, the pods' joint angles. The hub turns 4
// units a frame while looking, less than the window's span of 5, so a turning hub cannot step over
// a window.
bool InAlignmentWindow(double angle)
{
    for (double start : {128.0, 384.0, 640.0, 896.0}) {
        if (angle >= start && angle <= start + 5.0) return true;
    }
    return false;
}

void SetUpWheelPiece(Part* p)
{
    p->jointAngle = static_cast<int16_t>(p->angle);
    // Every piece starts at -1 hit points; only pods get a maximum (2400), which StepPod grants
    // once they are fully open.
    p->maxHitPoints = -1;
    p->hitPoints = -1;
    if (p->frame < 0) {
        p->radius = 144.0;
        p->collisionMode = 0;
    } else if (p->frame == 0) {
        p->radius = 80.0;
        // Arm circles: two of radius 18 at y -48 and 48, and one of radius 30 at y 0, all 23 along
        // the arm.
        const int16_t r[3] = {18, 18, 30}, x[3] = {23, 23, 23}, y[3] = {-48, 48, 0};
        for (int i = 0; i < 3; ++i) {
            p->hitRadius[i] = r[i];
            p->hitOffsetX[i] = x[i];
            p->hitOffsetY[i] = y[i];
        }
        p->collisionMode = 2;
        p->ownDamage = 1;
    } else if (p->frame <= 4) {
        p->radius = 16.0;
        p->hitRadius[0] = 8;
        p->collisionMode = 2;
        p->ownDamage = 1;
    } else {
        p->radius = 48.0;
        p->hitRadius[0] = 31;
        p->maxHitPoints = 2400;
        p->collisionMode = 2;
        p->ownDamage = 1;
    }
    p->state = PART_ACTIVE;
}

void StepGun(Part* p, Enemy* boss, const Part* hub)
{
    PlacePartOnLinkedPart(p);
    p->drawAngle = p->angle = WrapAngle(p->jointAngle + (hub ? hub->drawAngle : 0.0));
    // Guns are A slots 9 to 20, numbered 1 to 12 here. Guns 1-3 sit on the arm at angle 0, 4-6 at
    // 256, 7-9 at 512 and 10-12 at 768.
    const int gun = static_cast<int>(p->listIndex) - 8;
    if (static_cast<int32_t>(boss->childrenEnded) > 0 && boss->phase < 100) {
        // Only gun 1 advances the volley clock, so the clock counts once per frame.
        if (gun == 1) ++boss->childrenEnded;
        const int32_t b = BalancedInterval(1, 16, 0);
        const int32_t clock = static_cast<int32_t>(boss->childrenEnded);
        const int side = boss->childCount;
        // If b is 16, side 0 triggers guns 1 and 7 at clock 16, guns 2 and 8 at 32, and guns 3 and
        // 9 at 48. Side 1 uses the pairs 4 and 10, 5 and 11, and 6 and 12. Each volley therefore
        // sweeps across two opposite arms.
        for (int step = 1; step <= 3; ++step) {
            if (clock != step * b) continue;
            const int first = side == 0 ? step : step + 3;   // guns 1..3 or 4..6
            if (gun == first || gun == first + 6) p->workPhase = 1;
        }
    }
    if (p->workPhase > 0) {
        ++p->workPhase;
        // The gun opens from frame 1 to 4, one frame every third count, and its shot timer runs
        // only once it is fully open.
        if (p->workPhase % 3 == 0 && p->frame < 4) ++p->frame;
        if (p->frame == 4) {
            ++p->workInts[0];
            const int32_t c = p->workInts[0];
            int kind = -1;
            // Shots come at the 8 and the 16 intervals, and the sequence ends at the 24 interval.
            // From the twelfth volley (count above 10), the middle gun of each trio (2, 5, 8, 11)
            // fires kind 17 at the second shot.
            if (c == BalancedInterval(1, 8, 0)) kind = 16;
            if (c == BalancedInterval(1, 16, 0))
                kind = static_cast<int32_t>(boss->childrenDestroyed) > 10 && gun % 3 == 2 ? 17 : 16;
            if (kind >= 0)
                SpawnBullet(kind, 1, 0, 0, 0, p->mapX, p->mapY, 1.6, WrapAngleInt(static_cast<int32_t>(p->angle)),
                            16.0);
            if (c == BalancedInterval(1, 24, 0)) {
                p->workPhase = 0;
                p->age = 0;
            }
        }
    }
    // A gun whose sequence has just ended is idle from that frame: it starts closing at once.
    if (p->workPhase <= 0) {
        if (p->age % 3 == 0 && p->frame > 1) --p->frame;
        p->workInts[0] = 0;
    }
    // Release kills every gun, and its dying step removes it with an effect at a random angle.
    if (boss->phase >= 100) p->state = PART_DYING;
}

void StepPod(Part* p, Enemy* boss, const Part* hub)
{
    PlacePartOnLinkedPart(p);
    p->drawAngle = WrapAngle(p->jointAngle + (hub ? hub->drawAngle : 0.0));
    // When released, a pod closes from its open frame down to 5 with no hit points and dies there.
    if (boss->phase >= 100) {
        if (p->frame > 5) {
            p->hitPoints = -1;
            if (p->age % 3 == 0) --p->frame;
        }
        if (p->frame == 5) p->state = PART_DYING;
    } else if (boss->phase >= 0 && p->frame < 8) {
        if (p->age % 3 == 0) ++p->frame;
        if (p->frame == 8) p->hitPoints = p->maxHitPoints;
    }
    if (boss->state != ENEMY_ACTIVE) p->state = PART_DYING;
}

}  // namespace

void EnemyS3_Boss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpWheel(e);
        break;
    case ENEMY_ACTIVE:
        StepWheel(e);
        break;
    // DYING explodes and moves to DESTROYED. DESTROYED then repeats SplitWheel each frame until
    // two band-2 slots are free.
    case ENEMY_DYING:
        SpawnHugeExplosion(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_DESTROYED;
        break;
    case ENEMY_DESTROYED:
        SplitWheel(e);
        break;
    default:
        break;
    }
}

void PartS3_BossGun(Part* p)
{
    Enemy* boss = p->owner;
    if (!boss) return;
    if (p->state == PART_NEW) {
        SetUpWheelPiece(p);
        return;
    }
    const Part* hub = PieceA(boss, 0);
    if (p->frame < 0) {   // hub
        if (p->state == PART_ACTIVE) {
            PlacePartOnOwner(p);
            if (boss->phase < 100) {
                // Before release the hub turns -1 a frame, and the arms, guns and pods take their
                // angles from it.
                p->drawAngle = WrapAngle(p->drawAngle - 1.0);
            } else {
                p->workPhase = 1;
                // Once released, the hub turns 4 a frame until it lies in a window, then stops
                // there and reports workPhase 1 to StepWheel.
                if (!InAlignmentWindow(p->drawAngle)) {
                    p->workPhase = 0;
                    p->drawAngle = WrapAngle(p->drawAngle - 4.0);
                }
            }
        } else if (p->state == PART_DYING) {
            SpawnSmallExplosionB(1, 1, p->mapX, p->mapY);
            p->state = PART_REMOVE;
        }
        return;
    }
    if (p->frame == 0) {   // arm
        if (p->state == PART_ACTIVE) {
            p->placed = 1;
            const double hx = hub ? hub->viewX : boss->viewX, hy = hub ? hub->viewY : boss->viewY;
            // Arms place themselves from the hub's view position and offsetX along last frame's
            // drawAngle. After release offsetX grows from 48 to 80 at 2 a frame, which takes 16
            // frames.
            p->viewX = RotateOffsetX(hx, p->offsetX, 0.0, p->drawAngle);
            p->viewY = RotateOffsetY(hy, p->offsetX, 0.0, p->drawAngle);
            PartMapFromView(p);
            p->drawAngle = WrapAngle(p->jointAngle + (hub ? hub->drawAngle : 0.0));
            if (boss->phase >= 100) p->offsetX = Approach(p->offsetX, 2.0, 80.0);
        } else if (p->state == PART_DYING) {
            SpawnSmallExplosionB(1, 1, p->mapX, p->mapY);
            p->state = PART_REMOVE;
        }
        return;
    }
    if (p->frame <= 4) {   // gun
        if (p->state == PART_ACTIVE) {
            StepGun(p, boss, hub);
        } else if (p->state == PART_DYING) {
            p->state = PART_REMOVE;
            SpawnEffect(2, static_cast<uint16_t>(rand_game() % 1024), 0, 0, p->mapX, p->mapY, 0.0, 1.0);
        }
        return;
    }
    // pod
    if (p->state == PART_ACTIVE) {
        StepPod(p, boss, hub);
    } else if (p->state == PART_DYING) {
        SpawnSmallExplosionB(1, 1, p->mapX, p->mapY);
        p->state = PART_DESTROYED;
    } else if (p->state == PART_DESTROYED) {
        // A destroyed pod stays as frame 9 until the body leaves ENEMY_ACTIVE.
        p->frame = 9;
        if (boss->state != ENEMY_ACTIVE) p->state = PART_REMOVE;
    }
}

void StepS3HomingFlight(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = 3;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->mode = 0;
        // workF[0] is the steering angle, workF[1] and workF[2] the locked target and workF[3] the
        // total turn. Mode 0 steers; mode 1 flies straight and speeds up.
        b->workF[0] = b->angle;
        b->workF[3] = 0.0;
        b->cullMargin = 80.0;
        b->size = 24.0;
        return;   // the first frame is set-up only: it flies from the next
    }
    if (b->state != BULLET_ACTIVE) return;
    b->velX = VelocityX(b->angle, b->speed);
    b->velY = VelocityY(b->angle, b->speed);
    b->viewX += b->velX;
    b->viewY += b->velY;
    BulletMapFromView(b);
    // The move uses last frame's heading; the new heading is taken from workF[0] only after it.
    b->angle = b->drawAngle = WrapAngleInt(static_cast<int32_t>(b->workF[0]));
    // Steering ends once the age passes the 120 interval, or as soon as gBossSlot is positive.
    if (b->age > BalancedInterval(1, 120, 0) || gBossSlot > 0) b->mode = 1;
    if (b->age >= 16 && b->mode == 0) {
        // The aim point is sampled once, at age 16; the later frames chase that point, not the aim
        // point's later positions.
        if (b->age == 16) {
            b->workF[1] = GetAimPointMapX();
            b->workF[2] = GetAimPointMapY();
        }
        const double target = AngleBetween(b->mapX, b->mapY, b->workF[1], b->workF[2]);
        const double step = BalancedRate(1, 12.8, 0);
        b->workF[0] = TurnAngleToward(target, b->workF[0], step);
        b->workF[3] += step;
        // Steering also stops on facing the target, or after a half turn (512) of total turning,
        // which at 12.8 a frame takes at most 40 frames.
        if (b->workF[0] == target || b->workF[3] >= 512.0) b->mode = 1;
    }
    // In mode 1 the speed grows by 0.02 every frame.
    if (b->mode == 1) b->speed += 0.02;
    if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
}

void BulletS3_Homing(Bullet* b)
{
    if (b->state < BULLET_DYING) {
        StepS3HomingFlight(b);
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}

void BulletS3_Splitter(Bullet* b)
{
    if (b->state < BULLET_DYING) StepS3HomingFlight(b);
    // The splitter dies after the 60 interval. Any splitter in BULLET_DYING, however it got there,
    // bursts on that same frame.
    if (b->state == BULLET_ACTIVE && b->age > BalancedInterval(1, 60, 0)) b->state = BULLET_DYING;
    if (b->state != BULLET_DYING) return;
    for (int k = 0; k < 8; ++k) {
        // Eight pellets 128 units apart cover the full 1024, starting from the draw angle, each 8
        // units out from the centre, at speed 1.
        const int16_t a = WrapAngleInt(b->drawAngle + k * 128);
        SpawnBullet(1, 1, 0, 0, 0, RotateOffsetX(b->mapX, 8.0, 0.0, a), RotateOffsetY(b->mapY, 8.0, 0.0, a), 1.0, a,
                    16.0);
    }
    b->state = BULLET_REMOVE;
}
