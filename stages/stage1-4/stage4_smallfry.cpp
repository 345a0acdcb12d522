// Stage 4 mines, small gunner and plain shots. The mine is Enemy type 27,
// named EnemyS4_Gunner in the dispatch table.
#include <cmath>
#include <cstdlib>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/rotated_offsets.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage1-4/stage4.h"

namespace {

// A dying mine creates a record of this code given 8 (large) or 9 (small), values EnemyS4_Gunner
// takes as respawner frames; the respawner gives 1 or 5 back, which are large and small mine
// frames.
constexpr int MINE_SPAWN_CODE = 91;

void SetLargeMineCircles(Enemy* e)
{
    struct C {
        uint16_t r;
        int16_t x, y;
    };
    static constexpr C BY_CELL[3][3] = {
        {{17, 15, -11}, {17, 15, 11}, {20, 18, 0}},
        {{17, 15, -5}, {17, 15, 5}, {18, 16, 0}},
        {{17, 15, 0}, {17, 15, 0}, {17, 15, 0}},
    };
    // Frame 0 uses row 0 and frame 2 uses row 2, where all three circles meet at one point. Frames
    // 1 and 3 share row 1.
    const int cell = e->frame == 0 ? 0 : e->frame == 2 ? 2 : 1;
    for (int i = 0; i < 3; ++i) {
        e->hitRadius[i] = BY_CELL[cell][i].r;
        e->hitOffsetX[i] = BY_CELL[cell][i].x;
        e->hitOffsetY[i] = BY_CELL[cell][i].y;
    }
}

void FireMineShot(double cx, double cy, double distance, int32_t angle, double speed)
{
    const int16_t a = WrapAngleInt(angle);
    SpawnBullet(16, 1, 0, 0, 0, RotateOffsetX(cx, distance, 0.0, a), RotateOffsetY(cy, distance, 0.0, a), speed, a,
                16.0);
}

void BurstMine(const Enemy* e, bool large)
{
    // The burst comes from a point 17 (large) or 8 (small) ahead along the facing.
    const double centre = large ? 17.0 : 8.0;
    const double cx = RotateOffsetX(e->mapX, centre, 0.0, e->angle);
    const double cy = RotateOffsetY(e->mapY, centre, 0.0, e->angle);
    // Offsets -256 to 256 in steps of 32 give 17 directions. A large mine adds 16 slower shots
    // between them, 33 in all.
    for (int o = -256; o <= 256; o += 32) {
        if (large) {
            FireMineShot(cx, cy, 12.0, e->angle + o, 1.6);
            if (o < 256) FireMineShot(cx, cy, 12.0, e->angle + o + 16, 1.2);
        } else {
            FireMineShot(cx, cy, 6.0, e->angle + o, 1.2);
        }
    }
}

void StepRespawner(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = e->cullMargin = 0.0;
        e->state = ENEMY_ACTIVE;
        e->hitPoints = e->maxHitPoints = 0;
        e->collisionMode = 0;
        // The wait before the new mine appears, counted down once a frame.
        e->childCount = BalancedInterval(2, 64, 1);
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    ViewFromMap(e);
    if (--e->childCount <= 0) {
        e->state = ENEMY_REMOVE;
        // A small mine's respawner (frame 9) brings back a small mine, otherwise a large one, at
        // the same point and facing.
        SpawnEnemy(MINE_SPAWN_CODE, 0, e->angle, nullptr, 0, 0, e->frame == 9 ? 5 : 1, e->mapX, e->mapY);
    }
}

void SetUpMine(Enemy* e, bool large)
{
    e->radius = large ? 48.0 : 24.0;
    e->cullMargin = large ? 96.0 : 48.0;
    e->state = ENEMY_ACTIVE;
    // Frames 0 and 4 are the first cells of the large and small cycles.
    if (e->frame == 0 || e->frame == 4) {
        PinToView(e, 16, 16);
        PushIntoViewByAngle(1, e);
        if (large) {
            if (e->angle % 512 == 256) {
                e->mapX += e->viewX < -384.0 ? -16.0 : 16.0;
                ViewFromMap(e);
            } else if (e->angle % 512 == 0) {
                e->mapY += e->viewY < -192.0 ? -16.0 : 16.0;
                ViewFromMap(e);
            }
        }
    }
    e->hitPoints = e->maxHitPoints = large ? 360 : 90;
    e->scoreValue = large ? 3600 : 1800;
    if (large) {
        SetLargeMineCircles(e);
    } else {
        e->hitRadius[0] = 9;
        e->hitOffsetX[0] = 8;
        e->hitOffsetY[0] = 0;
    }
    // childCount is the animation period: one cell every 8 frames until the mine is triggered,
    // then every 3.
    e->childCount = 8;
    e->collisionMode = 0;
    e->angleF = e->angle;
    // The mine grows by 5 percent a frame, so it becomes hittable 20 frames after set-up.
    e->scalePercent = 0.0;
}

void StepMine(Enemy* e, bool large)
{
    e->scalePercent = Approach(e->scalePercent, 5.0, 100.0);
    if (e->scalePercent == 100.0) e->collisionMode = 2;
    ViewFromMap(e);
    const double ax = GetAimPointMapX(), ay = GetAimPointMapY();
    const double dx = ax - e->mapX, dy = ay - e->mapY;
    // It triggers when the aim point is within 256 of its facing either way and no more than 240
    // away.
    if (std::abs(AngleDiffInt(AngleBetween(e->mapX, e->mapY, ax, ay), e->angle)) <= 256 &&
        std::sqrt(dx * dx + dy * dy) <= 240.0 && e->phase == 0)
        e->phase = 96;
    if (e->phase > 0) {
        --e->phase;
        e->childCount = 3;
        if (e->phase == 0) {
            e->state = ENEMY_DYING;
            BurstMine(e, large);
        }
    }
    if (e->childCount > 0 && e->age % e->childCount == 0) {
        ++e->frame;
        // Large mines cycle cells 0 to 3, small mines 4 to 7.
        if (large && e->frame > 3) e->frame = 0;
        if (!large && e->frame > 7) e->frame = 4;
        if (large) SetLargeMineCircles(e);
    }
}

void StepSmallGunner(Enemy* e)
{
    e->angle = WrapAngleInt(static_cast<int32_t>(e->angleF));
    e->velX = VelocityX(e->angle, e->speed);
    e->velY = VelocityY(e->angle, e->speed);
    // Dying against the terrain stops nothing: a gunner killed on a fire time still fires.
    MoveWithCollision(16, e, 0, 1);
    if (e->phase == 0) {
        // It brakes by 0.1 a frame: from 3.2 it stops after 32 frames and then changes band.
        e->speed = Approach(e->speed, 0.1, 0.0);
        if (e->speed <= 0.0) {
            e->phase = 1;
            MoveEnemyToBand4(e);
            return;
        }
    }
    if (e->phase == 1) {
        e->angleF = TurnAngleToward(AimAngleFromPoint(e->mapX, e->mapY), e->angleF, BalancedRate(2, e->scratch1, 0));
        if (IsFireTime(e, 4, 2, 2)) {
            // Shots go out only on counts 6 through 11, aimed along the turned heading.
            if (e->childCount >= 6 && e->childCount <= 11) {
                const double mx = RotateOffsetX(e->mapX, 12.0, 0.0, e->angle);
                const double my = RotateOffsetY(e->mapY, 12.0, 0.0, e->angle);
                SpawnBullet(2, 1, 0, 0, 0, mx, my, 2.8, WrapAngleInt(static_cast<int32_t>(e->angleF)), 16.0);
            }
            if (++e->childCount > 15) e->phase = 2;
        }
    } else if (e->phase == 2) {
        // Leaving starts the frame after its last fire time, so the heading turns once a frame.
        e->angleF = TurnAngleToward(AimAngleFromPoint(e->mapX, e->mapY), e->angleF, BalancedRate(2, e->scratch1, 0));
        // In phase 2 the turn rate fades by 0.05 a frame and the speed climbs to 4.8.
        e->scratch1 = Approach(e->scratch1, 0.05, 0.0);
        e->speed = Approach(e->speed, 0.05, 4.8);
    }
    if (e->age % 4 == 0 && ++e->frame > 3) e->frame = 0;
}

void StepPlainShot(Bullet* b, uint16_t circle, double size, bool withTerrain)
{
    if (b->state == BULLET_NEW) {
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = circle;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = size;
        b->drawAngle = 0;
        b->state = BULLET_ACTIVE;
        return;   // the first frame is set-up only: it flies from the next
    }
    if (b->state == BULLET_ACTIVE) {
        b->viewX += b->velX;
        b->viewY += b->velY;
        if (withTerrain) {
            // Taking off this frame's scroll makes the shot drift with the scenery rather than
            // stay with the view.
            b->viewX -= gCosTable[gScrollDir % 1024] * gScrollSpeed;
            b->viewY -= gSinTable[gScrollDir % 1024] * gScrollSpeed;
        }
        BulletMapFromView(b);
        if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
    } else if (b->state == BULLET_DYING) {
        // Dying jumps to cell 8 and steps every third frame; the shot is removed once it passes
        // cell 11.
        if (b->animFrame < 8) b->animFrame = 8;
        if (b->age % 3 == 0) ++b->animFrame;
        if (b->animFrame > 11) b->state = BULLET_REMOVE;
    }
}

}  // namespace

void EnemyS4_Gunner(Enemy* e)
{
    // Frames 8 and up mark a respawner, not a mine.
    if (e->frame >= 8) {
        // A respawner ended by anything else (the stage clear) leaves no further mine.
        if (e->state > ENEMY_ACTIVE) e->state = ENEMY_REMOVE;
        StepRespawner(e);
        return;
    }
    const bool large = e->frame < 4 || e->frame >= 8;
    switch (e->state) {
    case ENEMY_NEW:
        SetUpMine(e, large);
        break;
    case ENEMY_ACTIVE:
        StepMine(e, large);
        break;
    case ENEMY_DYING:
        // The explosion shows only when the mine is within view, but a respawner is left either
        // way.
        if (!IsOutsideView(e->mapX, e->mapY, e->radius, e->radius)) {
            if (large) {
                SpawnSmallExplosionB(1, 1, e->mapX, e->mapY);
            } else {
                SpawnTinyExplosion(1, e->mapX, e->mapY);
            }
        }
        e->state = ENEMY_REMOVE;
        SpawnEnemy(MINE_SPAWN_CODE, 0, e->angle, nullptr, 0, 0, large ? 8 : 9, e->mapX, e->mapY);
        break;
    // A destroyed mine leaves no respawner.
    case ENEMY_DESTROYED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void EnemyS4_SmallGunner(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        e->radius = 24.0;
        e->cullMargin = 36.0;
        e->hitPoints = e->maxHitPoints = 160;
        e->scoreValue = 2400;
        e->hitRadius[0] = 16;
        e->hitOffsetX[0] = 5;
        e->hitOffsetY[0] = 0;
        e->speed = 3.2;
        e->frame = 0;
        e->state = ENEMY_ACTIVE;
        e->viewY -= 24.0 * gSinTable[WrapAngleInt(e->angle)];
        MapFromView(e);
        e->scratch1 = 32.0;
        break;
    case ENEMY_ACTIVE:
        StepSmallGunner(e);
        break;
    case ENEMY_DYING:
        SpawnTinyExplosion(1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        RequestSoundEffect(1, 20);
        break;
    default:
        break;
    }
}

// Small shots have a radius-3 circle and drift with the terrain. Straight shots have a radius-8
// circle and keep to the view.
void BulletS4_Small(Bullet* b) { StepPlainShot(b, 3, 8.0, true); }
void BulletS4_Straight(Bullet* b) { StepPlainShot(b, 8, 32.0, false); }

void BulletS4_Grenade(Bullet* b)
{
    // The difficulty factor is a real division; in integers it would be 0 on
    // EASY and NORMAL and the grenade would drop dead at its muzzle.
    const double factor = (gDifficulty + 3) / 5.0;
    if (b->state == BULLET_NEW) {
        RequestSoundEffect(1, 26);
        b->hitRadius[0] = 9;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 24.0;
        b->cullMargin = -1.0;
        // For example, a difficulty of 2 gives a factor of 1.0 and a difficulty of 0 gives 0.6.
        b->velX *= factor;
        b->velY *= factor;
        b->state = BULLET_ACTIVE;
        return;   // the first frame is set-up only: it flies from the next
    }
    if (b->state == BULLET_ACTIVE) {
        // Once the grenade falls below view y -192, its cull margin becomes its size.
        if (b->velY > 0.0 && b->viewY > -192.0) b->cullMargin = b->size;
        // Gravity scales with the same factor: (d + 3) / 35 is the factor divided by 7.
        b->velY += (gDifficulty + 3) * gGravity / 35.0;
        b->mapX += b->velX;
        b->mapY += b->velY;
        BulletViewFromMap(b);
        b->drawAngle = 0;
        if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
        b->mode = 1;
    }
}
