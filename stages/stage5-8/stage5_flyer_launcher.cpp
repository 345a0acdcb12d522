// Stage 5 Flyer launcher and crawler: the invisible dropper that releases pods at an
// interval, the pod that sways down and bursts into three Flyers at a wall or the turret
// carrier, and the crawler that crosses the view in fast and slow pulses.
#include <initializer_list>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/hit_detection.h"
#include "playfield/spawn_interface.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_carrier.h"

namespace {

// Spawns three sub-type 0 Flyers at the pod's map position. One heads at 768, the heading the
// mid-boss uses to ram the ceiling, and the other two head 192 to either side of it.
void BurstIntoFlyers(const Enemy* e)
{
    for (int angle : {576, 960, 768}) SpawnFlyer(0, e->mapX, e->mapY, angle);
}

// Uses childrenEnded as a countdown timer. It decrements before the zero test, so a counter at 1
// spawns a pod on that same frame and is then reloaded, giving one pod every interval frames.
void StepDropper(Enemy* e)
{
    ViewFromMap(e);
    if (e->childrenEnded > 0) --e->childrenEnded;
    if (e->childrenEnded == 0) {
        // Difficulty value 2 gives 245 - 42 = 203 frames. With the carrier present it gives 203 *
        // 3 / 2 = 304, because integer division drops the half.
        int32_t interval = 245 - 21 * static_cast<int32_t>(gDifficulty);
        if (S5CarrierOnField()) interval = interval * 3 / 2;
        e->childrenEnded = static_cast<uint32_t>(interval);
        SpawnEnemy(95, 0, e->angle, nullptr, 0, 0, -1, e->mapX, e->mapY);
    }
    // Once the dropper reaches 384 or more to the left of view centre, it is removed without
    // dropping any more pods.
    if (e->viewX <= -384.0) e->state = ENEMY_REMOVE;
}

void SetUpPod(Enemy* e)
{
    // On easy, a pod that appears while the carrier is on the field removes itself before it gets
    // any hit points or animation.
    if (gDifficulty == DIFF_EASY && S5CarrierOnField()) {
        e->state = ENEMY_REMOVE;
        return;
    }
    e->hitPoints = e->maxHitPoints = 200;
    e->scoreValue = 2800;
    e->radius = 48.0;
    e->cullMargin = 72.0;
    e->hitRadius[0] = 24;
    e->hitOffsetX[0] = 0;
    e->hitOffsetY[0] = 7;
    e->speed = 0.0;
    e->angleF = 256.0;
    e->angle = 0;
    e->sizeA = e->sizeB = e->sizeC = 12;
    e->phase = 0;
    e->collisionMode = 0;
    e->frame = -1;
    e->state = ENEMY_ACTIVE;
}

void StepPod(Enemy* e)
{
    // The sway comes only from the rotating angleF, fed into VelocityX at half speed. The vertical
    // speed is used directly.
    e->velX = VelocityX(e->angleF, e->speed * 0.5);
    e->velY = e->speed;
    if (MoveWithCollision(12, e, 1, 1) >= 0) BurstIntoFlyers(e);
    if (e->phase == 0) {
        // Fully open at cell 4, it sinks from the next frame on: the loop starts on the
        // cell it opened with.
        if (e->age % 4 == 0 && ++e->frame >= 4) {
            e->phase = 1;
            e->collisionMode = 2;
        }
    } else {
        // While its view y is at or above gWaterLevel, the speed moves 0.1 per frame toward 1.6.
        // Below that line it moves toward 3.2.
        e->speed = Approach(e->speed, 0.1, e->viewY <= gWaterLevel ? 1.6 : 3.2);
        e->angleF = WrapAngle(e->angleF + 16.0);
        // After opening, the animation cycles through cells 4, 5 and 6, advancing every fourth
        // frame.
        if (e->age % 4 == 0 && ++e->frame >= 7) e->frame = 4;
    }
    if (Enemy* carrier = S5CarrierOnField()) {
        uint16_t partSlot = NO_SLOT;
        double cx = 0.0, cy = 0.0;
        uint16_t r = 0;
        // Tests a radius-24 circle at the pod's map position against the carrier and its parts. A
        // hit bursts the pod and sends it to ENEMY_DYING.
        if (HitTestEnemyAndParts(carrier, 1, 24, &partSlot, 0, &cx, &cy, &r, e->mapX, e->mapY) != NO_HIT) {
            BurstIntoFlyers(e);
            e->state = ENEMY_DYING;
        }
    }
}

}  // namespace

// The frame given at spawn picks the role: zero or more makes a dropper, negative makes a pod.
// That frame is kept in childCount because frame is later reused for animation.
void EnemyS5_FlyerLauncher(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->childCount = e->frame;
        if (e->childCount >= 0) {
            e->radius = 0.0;
            // While ClampToView fails, the object stays ENEMY_NEW and retries on the next frame.
            if (!ClampToView(e, 0, 0, 0.0)) return;
            e->viewY += 16.0;
            e->collisionMode = 0;
            e->frame = -1;
            MapFromView(e);
            e->state = ENEMY_ACTIVE;
            return;
        } else {
            SetUpPod(e);
            return;
        }
    }
    if (e->state == ENEMY_ACTIVE) {
        if (e->childCount >= 0) StepDropper(e);
        else StepPod(e);
    } else if (e->state == ENEMY_DYING) {
        SpawnSmallExplosionC(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
    }
}

void EnemyS5_Crawler(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        if (!ClampToView(e, 40, 40, 15.0)) return;
        e->hitPoints = e->maxHitPoints = 150;
        e->scoreValue = 2400;
        e->radius = 40.0;
        e->cullMargin = 60.0;
        // The three hit circles sit along its x axis, at 30, 13 and -14.
        e->hitRadius[0] = 11;
        e->hitOffsetX[0] = 30;
        e->hitRadius[1] = 17;
        e->hitOffsetX[1] = 13;
        e->hitRadius[2] = 10;
        e->hitOffsetX[2] = -14;
        e->hitOffsetY[0] = e->hitOffsetY[1] = e->hitOffsetY[2] = 0;
        e->speed = 1.6;
        e->angleF = 0.0;
        e->angle = 0;
        e->sizeA = e->sizeB = e->sizeC = 8;
        e->phase = 0;
        e->childCount = 0;
        e->childrenEnded = 0;
        e->frame = 0;
        e->state = ENEMY_ACTIVE;
        break;
    case ENEMY_ACTIVE:
        e->velX = VelocityX(e->angleF, e->speed);
        e->velY = VelocityY(e->angleF, e->speed);
        MoveWithCollision(8, e, 0, 1);
        // The two pulses reuse childCount and childrenEnded as frame counters, and each phase
        // zeroes the other phase's counter.
        if (e->phase == 0) {
            ++e->childCount;
            e->childrenEnded = 0;
            // From 1.6 the speed reaches 3.2 in 8 frames at 0.2 per frame. The slow pulse brings
            // it back to 0.4 in 14 frames.
            e->speed = Approach(e->speed, 0.2, 3.2);
            if (e->age % 3 == 0 && ++e->frame > 2) e->frame = 0;
            // Each pulse hands over from the next frame: 51 fast, 31 slow.
            if (e->childCount > 50) e->phase = 1;
        } else {
            ++e->childrenEnded;
            e->childCount = 0;
            e->speed = Approach(e->speed, 0.2, 0.4);
            // The slow pulse animates at half rate, advancing every sixth frame instead of every
            // third.
            if (e->age % 6 == 0 && ++e->frame > 2) e->frame = 0;
            if (e->childrenEnded > 30) e->phase = 0;
        }
        break;
    case ENEMY_DYING:
        SpawnSmallExplosionC(0, 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}
