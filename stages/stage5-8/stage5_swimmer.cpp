// Stage 5 swimmer: travels until it is well inside the water above the line, swims after
// the ship for 560 frames without crossing the line, then leaves.
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_carrier.h"

namespace {

constexpr int16_t MOVE_RADIUS = 6;

void SetUp(Enemy* e)
{
    if (gDifficulty == DIFF_EASY && S5CarrierOnField()) {
        e->state = ENEMY_REMOVE;
        return;
    }
    e->hitPoints = e->maxHitPoints = 420;
    e->scoreValue = 4000;
    e->radius = 32.0;
    e->cullMargin = 48.0;
    e->hitRadius[0] = 23;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->speed = 3.2;
    e->frame = 0;
    e->sizeA = e->sizeB = e->sizeC = MOVE_RADIUS;
    e->state = ENEMY_ACTIVE;
    e->childrenLeft = 0;
}

void Swim(Enemy* e)
{
    const double aimX = GetAimPointX(), aimY = GetAimPointY();
    double d = AimAngleFromPoint(e->mapX, e->mapY);
    const int16_t surface = TestMoveAhead(e, 2 * MOVE_RADIUS);
    if (surface >= 0) {
        e->angleF = d = ReflectAngle(static_cast<int16_t>(e->angleF), surface);
        e->speed *= 0.75;
    }
    if (gWaterLevel - 80.0 < e->viewY && e->viewY < aimY) d = aimX <= e->viewX ? 512.0 : 0.0;
    if (e->viewY > gWaterLevel - 40.0) {
        if (e->angleF > 0.0 && e->angleF < 512.0) d = ReflectAngle(static_cast<int16_t>(e->angleF), 0);
        if (d < 576.0 || d > 960.0) d = aimX <= e->viewX ? 576.0 : 960.0;
    }
    e->angleF = TurnAngleToward(d, e->angleF, 6.0);
    e->speed = Approach(e->speed, 0.8, (512.0 - std::fabs(AngleDiff(e->angleF, d))) * 4.0 / 512.0);
    if (++e->childCount >= 560) e->phase = 2;
}

void StepActive(Enemy* e)
{
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    const double vx = e->viewX, vy = e->viewY;
    MoveWithCollision(MOVE_RADIUS, e, e->phase == 0 ? 1 : 0, e->phase == 1 ? 0 : 1);
    if (e->viewX == vx && e->viewY == vy && ++e->childrenLeft > 8) e->state = ENEMY_DYING;
    // Killed by a wall or by being stuck, it still finishes its frame: the record is drawn
    // dying this frame, with this frame's cell. Each phase that ends hands the swimmer to
    // the next within the same frame.
    if (e->phase == 0) {
        if (gWaterSide == -1 && e->viewY < gWaterLevel - 16.0) {
            e->speed = Approach(e->speed, 0.8, 0.0);
            if (e->speed == 0.0) {
                e->phase = 1;
                e->angleF = AimAngleFromPoint(e->mapX, e->mapY);
            }
        } else {
            e->speed += std::fabs(gGravity * 0.5);
        }
    }
    if (e->phase == 1) Swim(e);
    if (e->phase == 2) {
        if (e->viewY > gWaterLevel - 32.0) {
            e->viewY = gWaterLevel - 32.0;
            MapFromView(e);
            e->angleF = ReflectAngle(static_cast<int16_t>(e->angleF), 0);
            e->speed *= 0.75;
        }
        e->speed = Approach(e->speed, 0.1, 4.8);
    }
    if (e->age % 6 == 0 && ++e->frame > 3) e->frame = 0;
}

}  // namespace

void EnemyS5_Swimmer(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        SpawnSmallExplosionC(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}
