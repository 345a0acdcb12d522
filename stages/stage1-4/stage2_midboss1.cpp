// Stage 2's first mid-boss: a rotating machine in a ring of sixteen solid blocks that
// opens once the scroll has stopped, sweeps two arms ever faster as its time runs out and
// keeps launching gun pods (the same enemy type, sub-type 4) that orbit it.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/obstacle_registration.h"
#include "playfield/parent_link.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/score.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage2.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

constexpr int16_t POD = 4;
// A pod is spawned with this code and carries POD as its frame, which is how EnemyS2_MidBoss1
// tells it from the mid-boss.
constexpr int32_t CODE_POD = 160 + 26;   // band 4, this type
constexpr int16_t TYPE_TURRET = 24;
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t MAX_HIT_POINTS = 10000;
constexpr int32_t MIDBOSS_SCORE = 50000;
constexpr int RING_BLOCKS = 16;
constexpr double POD_STATION = 192.0;
constexpr double POD_OUT = 240.0;

constexpr HitCircle BODY_CIRCLES[] = {{0, 0, 48}};
constexpr HitCircle LONG_ARM[] = {{25, 0, 20}, {64, 0, 24}, {108, 0, 28}, {160, 0, 32}};
constexpr HitCircle FAST_ARM[] = {{40, 0, 14}, {65, 0, 14}, {94, 0, 15}, {122, 0, 15}, {146, 0, 15}, {171, 0, 14}};
constexpr HitCircle POD_CIRCLES[] = {{0, 0, 16}};

// Returns false only when one of the two arms fails; the last argument gives each part the frame
// PartS2_MidBoss1Turret switches on (0 long arm, 1 fast arm, 2 ring block).
bool SpawnParts(Enemy* enemy)
{
    if (!SpawnListedPart(enemy, true, 0, TYPE_TURRET, 0, 0, 768, nullptr, 0)) return false;
    if (!SpawnListedPart(enemy, true, 1, TYPE_TURRET, 0, 0, 768, nullptr, 1)) return false;
    for (int16_t i = 0; i < RING_BLOCKS; ++i) {
        // Sixteen blocks at steps of 64 close the circle of 1024 at distance 224; block 4, for
        // example, sits at angle 256.
        const double angle = 64.0 * i;
        const double dx = RotateOffsetX(0.0, 224, 0, angle);
        const double dy = RotateOffsetY(0.0, 224, 0, angle);
        // Without its arms it cannot fight; a ring short of a block still stands.
        TrySpawnListedPart(enemy, false, i, TYPE_TURRET, dx, dy, 64 * i, nullptr, 2);
    }
    return true;
}

void SetUpMidBoss(Enemy* enemy)
{
    enemy->velX = enemy->velY = 0.0;
    enemy->state = ENEMY_ACTIVE;
    enemy->radius = 192.0;
    enemy->frame = 0;
    enemy->cullMargin = -1.0;
    SetHitCircles(enemy, BODY_CIRCLES);
    RegisterObstacle(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->maxHitPoints = MAX_HIT_POINTS;
    // Hit points stay at -1 until the opening reaches frame 3, which fills them to the maximum.
    enemy->hitPoints = -1;
    enemy->viewX += 208.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    // scratch5 and scratch6 hold the mid-boss's map position, refreshed at the start of every
    // step.
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
    // The front tiles go behind band 5 only for a mid-boss that stands.
    if (!SpawnParts(enemy)) return;
    gFrontTilesBeforeBand5 = 1;
    // childCount is the pace and childrenEnded the numerator of the arm rate: 128 / 64 * 0.1 gives
    // the starting rate 0.2.
    enemy->childCount = 64;
    enemy->scratch4 = 0.2;
    enemy->childrenEnded = 128;
    enemy->timeLimit = TIME_LIMIT;
    enemy->basicShotImmune = 1;
}

void StepMidBoss(Enemy* enemy)
{
    // scratch1 and scratch2 keep the long and fast arms' angles so each pod can check its
    // clearance against them.
    if (const Part* arm = ListedPartA(enemy, 0)) enemy->scratch1 = arm->drawAngle;
    if (const Part* arm = ListedPartA(enemy, 1)) enemy->scratch2 = arm->drawAngle;
    // The gauge shows the hit points as the frame found them: opening and closing below
    // reach it only from the next frame.
    const int32_t gaugeHitPoints = enemy->hitPoints;
    const int32_t gaugeMaxHitPoints = enemy->maxHitPoints;
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
    if (enemy->timeLimit > 0) {
        enemy->timeLimit -= 1;
        // The pace falls from 64 to 20 as time runs out: at timeLimit 3599 the term truncates to
        // 0, giving 64; at 0 it is -44, giving 20.
        enemy->childCount = (enemy->timeLimit - TIME_LIMIT) * 44 / TIME_LIMIT + 64;
        // The machine opens only once it is within 40 of the view's left edge, one frame every
        // fourth frame of its age.
        if (enemy->viewX < 40.0 && enemy->age % 4 == 0 && enemy->frame < 3) {
            enemy->frame += 1;
            if (enemy->frame == 3) enemy->hitPoints = enemy->maxHitPoints;
        }
    }
    // The frame that runs the time out already starts closing.
    if (enemy->timeLimit == 0) {
        // Closing steps down every third frame; the scroll restarts when it is shut, and the
        // mid-boss is destroyed once it leaves the view.
        if (enemy->age % 3 == 0 && enemy->frame > 0) {
            enemy->frame -= 1;
            if (enemy->frame == 0) gScrollSpeed = 1.0;
        }
        enemy->hitPoints = -1;
        if (IsOutsideView(enemy->mapX, enemy->mapY, enemy->radius + 32.0, -1.0)) enemy->state = ENEMY_DESTROYED;
    }
    // Pods launch from a direction 384 ahead of the fast arm.
    const double a = WrapAngle(enemy->scratch2 + 512.0 - 128.0);
    // The worked rates (0.64 at pace 20) need the division in floating point.
    const int32_t pace = enemy->childCount > 0 ? enemy->childCount : 1;
    // The arm rate is 0 while the mid-boss cannot be hit; otherwise 128 / pace * 0.1, rising from
    // 0.2 to 0.64.
    enemy->scratch4 = enemy->hitPoints < 0 ? 0.0 : static_cast<double>(enemy->childrenEnded) / pace * 0.1;
    if ((gScrollSpeed == 0.0 && enemy->hitPoints > 0) || enemy->timeLimit == 0) {
        gScrollDir = 256;
        // A pod launches every pace * 3 / 2 frames of age: every 96 at the start, every 30 at the
        // end, and none once time has run out.
        const int32_t every = pace * 3 / 2;
        if (enemy->timeLimit > 0 && every > 0 && enemy->age % every == 0)
            SpawnEnemy(CODE_POD, 0, TruncToInt32(a), enemy, 0, 0, POD, RotateOffsetX(0.0, 240, 0, a),
                       RotateOffsetY(0.0, 240, 0, a));
        // scratch3, the arms' turning speed, eases toward the rate by 0.05 per frame, but falls to
        // zero by up to 2.0 per frame when the rate is 0.
        enemy->scratch3 = Approach(enemy->scratch3, enemy->scratch4 > 0.0 ? 0.05 : 2.0, enemy->scratch4);
    }
    DeriveViewFromMap(enemy);
    if (enemy->state == ENEMY_ACTIVE && gaugeHitPoints > 0 && gaugeMaxHitPoints > 0) {
        gBossGaugeVisible = 1;
        // The gauge term scales the hit points to 150, so a full 10000 adds 150; it never adds
        // less than 1.
        gBossGauge = static_cast<int16_t>(gBossGauge + std::max(1, gaugeHitPoints * 150 / gaugeMaxHitPoints));
    }
}

void SetUpPod(Enemy* enemy)
{
    enemy->state = ENEMY_ACTIVE;
    enemy->radius = 16.0;
    enemy->cullMargin = -1.0;
    SetHitCircles(enemy, POD_CIRCLES);
    // angleOffset and angleF start facing away from the pod's launch direction.
    enemy->angleOffset = WrapAngleInt(enemy->angle + 512);
    enemy->angleF = enemy->angleOffset;
    FollowParentEnemy(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->hitPoints = enemy->maxHitPoints = 32;
    enemy->scratch1 = POD_OUT;
    enemy->collisionMode = 0;
    SpawnListedPart(enemy, true, 0, TYPE_TURRET, 8, 0, enemy->angle, nullptr, 5);
}

void StepPod(Enemy* enemy)
{
    FollowParentEnemy(enemy);
    // A mid-boss that is gone takes its pod with it, quietly.
    const Enemy* boss = enemy->parent;
    if (!boss || enemy->state == ENEMY_REMOVE) return;
    DeriveViewFromMap(enemy);
    // The velocity is a vector of length scratch1 along the pod's angle.
    enemy->velX = RotateOffsetX(0.0, enemy->scratch1, 0, enemy->angle);
    enemy->velY = RotateOffsetY(0.0, enemy->scratch1, 0, enemy->angle);
    const int16_t direction = TruncAngle(enemy->angleF);
    // A pod is pulled out when its direction comes within 96 of the long arm or 48 of the fast
    // arm; phase is never cleared.
    if (std::abs(AngleDiffInt(direction, TruncAngle(boss->scratch1))) <= 96 ||
        std::abs(AngleDiffInt(direction, TruncAngle(boss->scratch2))) <= 48)
        enemy->phase = 1;
    // A withdrawn pod stays out.
    enemy->scratch1 = Approach(enemy->scratch1, 8.0, enemy->phase == 0 ? POD_STATION : POD_OUT);
    enemy->collisionMode = enemy->scratch1 <= 200.0 ? 2 : 0;
    // When the mid-boss's time runs out, all its pods die with it.
    if (boss->timeLimit == 0) enemy->state = ENEMY_DYING;
}

// Three blasts go along the arm at 20, 60 and 100 and a bigger one at 140; the fast arm uses the
// smaller kind of each.
void ExplodeAlong(const Part* part, bool fast)
{
    for (const double along : {20.0, 60.0, 100.0}) {
        const double x = RotateOffsetX(part->mapX, along, 0, part->drawAngle);
        const double y = RotateOffsetY(part->mapY, along, 0, part->drawAngle);
        if (fast) SpawnTinyExplosion(1, x, y);
        else SpawnSmallExplosionC(1, 1, x, y);
    }
    const double x = RotateOffsetX(part->mapX, 140, 0, part->drawAngle);
    const double y = RotateOffsetY(part->mapY, 140, 0, part->drawAngle);
    if (fast) SpawnSmallExplosionC(1, 1, x, y);
    else SpawnSmallExplosionB(1, 1, x, y);
}

void StepPodGun(Part* part, Enemy* pod)
{
    if (part->state == PART_NEW) {
        part->radius = 32.0;
        part->state = PART_ACTIVE;
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    PlacePartOnOwner(part);
    const double muzzleX = RotateOffsetX(part->mapX, 22, 0, part->angle);
    const double muzzleY = RotateOffsetY(part->mapY, 22, 0, part->angle);
    // The aim at the target point is clamped to within 192 either side of the pod's angle.
    const double aim = ClampAngleToArc(pod->angle, -192, 192, AimAngleFromPoint(muzzleX, muzzleY));
    // Withdrawn or not yet on station: the gun holds its fire.
    if (pod->collisionMode == 0) part->fireClock = 0;
    // A due shot is cleared whether or not it fires, so a shot lost to an off-view muzzle is not
    // retried.
    if (IsPartFireTime(part, 40, 20, 2, 0)) part->workPhase = 1;
    if (part->workPhase != 0 && gStageCleared != 1) {
        if (!IsMuzzleOffView(8, muzzleX, muzzleY)) {
            FireBullet(10, 1, muzzleX, muzzleY, 1.2, TruncToInt32(part->angle));
            part->recoil = 4.0;
        }
        part->workPhase = 0;
    }
    // The gun turns at most 8 per frame, after firing, so each shot leaves along the previous
    // frame's angle.
    part->angle = TurnAngleToward(aim, part->angle, 8.0);
    part->drawAngle = part->angle;
}

} // namespace

void EnemyS2_MidBoss1(Enemy* enemy)
{
    // A pod keeps its sub-type in its frame; the mid-boss's frame never reaches it.
    const bool pod = enemy->frame == POD;
    if (pod && enemy->state == ENEMY_NEW) {
        SetUpPod(enemy);
        if (enemy->state == ENEMY_ACTIVE) StepPod(enemy);
        return;
    }
    switch (enemy->state) {
    case ENEMY_NEW:
        SetUpMidBoss(enemy);
        if (enemy->state == ENEMY_ACTIVE) StepMidBoss(enemy);
        break;
    case ENEMY_ACTIVE:
        if (pod) StepPod(enemy);
        else StepMidBoss(enemy);
        break;
    case ENEMY_DYING:
        if (pod) {
            SpawnSmallExplosionC(1, 1, enemy->mapX, enemy->mapY);
            enemy->state = ENEMY_DESTROYED;
            break;
        }
        SpawnLargeExplosionB(1, 1, enemy->mapX, enemy->mapY);
        // Setting frame to -1 keeps the finished mid-boss from ever being taken for a pod.
        gScrollSpeed = 1.0;
        enemy->frame = -1;
        enemy->state = ENEMY_FINISHED;
        AddScore(MIDBOSS_SCORE);
        UnlockUnlessPlayback(KILLBOSS_2_1);
        break;
    case ENEMY_FINISHED:
        if (pod) {
            SpawnSmallExplosionC(1, 1, enemy->mapX, enemy->mapY);
            enemy->state = ENEMY_DESTROYED;
        } else if (IsOutsideView(enemy->mapX, enemy->mapY, enemy->radius + 32.0, -1.0)) {
            enemy->state = ENEMY_DESTROYED;
        }
        break;
    case ENEMY_DESTROYED:
        // Only the mid-boss resets the front-tile flag that SetUpMidBoss set.
        if (!pod) gFrontTilesBeforeBand5 = 0;
        enemy->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void PartS2_MidBoss1Turret(Part* part)
{
    Enemy* owner = part->owner;
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    // Frame 5 is the pod's gun; frames 0 and 1 are the arms and any other frame is a ring block.
    if (part->frame == 5) {
        StepPodGun(part, owner);
        return;
    }
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        // Arms and ring blocks have -1 hit points.
        part->hitPoints = part->maxHitPoints = -1;
        part->collisionMode = 2;
        if (part->frame == 0) {
            part->radius = 192.0;
            SetHitCircles(part, LONG_ARM);
        } else if (part->frame == 1) {
            part->radius = 192.0;
            SetHitCircles(part, FAST_ARM);
        } else {
            part->radius = 64.0;
            part->workWords[0] = 32;
            part->workWords[1] = 64;
            part->workWords[2] = 64;
        }
    }
    switch (part->state) {
    case PART_ACTIVE:
        PlacePartOnOwner(part);
        // The long arm turns by the mid-boss's scratch3 each frame and the fast arm by twelve
        // times as much.
        if (part->frame == 0) part->drawAngle = WrapAngle(part->drawAngle + owner->scratch3);
        else if (part->frame == 1) part->drawAngle = WrapAngle(part->drawAngle + 12.0 * owner->scratch3);
        else part->flashTimer = 0xFFFF;   // the ring never flashes
        break;
    case PART_DYING:
        if (part->frame == 2) {
            // The ring stays as long as its owner.
            part->state = PART_ACTIVE;
            break;
        }
        // A dying arm explodes along its length before removal.
        ExplodeAlong(part, part->frame == 1);
        part->state = PART_REMOVE;
        break;
    default:
        break;
    }
}
