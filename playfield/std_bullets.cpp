// The stage-independent bullets: the straight family, the accelerating,
// homing and aimed shots, the grenades and the debris. The laser is in std_laser.cpp.
#include "playfield/std_bullets.h"

#include <cmath>
#include <cstdlib>

#include "core/balance_table.h"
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
#include "playfield/map_scroll.h"
#include "playfield/ship_position.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"

namespace {

constexpr int SOUND_SELECTOR = 1;

void Activate(Bullet* b, int16_t sound, uint16_t radius, double size)
{
    if (sound >= 0) RequestSoundEffect(SOUND_SELECTOR, sound);
    b->hitRadius[0] = radius;
    b->hitOffsetX[0] = 0;
    b->hitOffsetY[0] = 0;
    b->size = size;
    b->state = BULLET_ACTIVE;
}

void Animate(Bullet* b, int every)
{
    if (b->age % every == 0) {
        b->animFrame += 1;
        if (b->animFrame > 7) b->animFrame = 4;
    }
}

// The straight family's move: view += velocity, map derived, the second point kept in view.
void MoveStraight(Bullet* b)
{
    b->viewX += b->velX;
    b->viewY += b->velY;
    b->mapX = ViewToMapX(b->viewX);
    b->mapY = ViewToMapY(b->viewY);
    b->tailMapX = ViewToMapX(b->tailViewX);
    b->tailMapY = ViewToMapY(b->tailViewY);
}

struct StraightShot {
    int16_t sound;
    uint16_t radius;
    double size;
    int animEvery;
};

void Straight(Bullet* b, const StraightShot& shot, void (*extras)(Bullet*))
{
    switch (b->state) {
    case BULLET_NEW:
        Activate(b, shot.sound, shot.radius, shot.size);
        if (extras) extras(b);
        return;
    case BULLET_ACTIVE:
        MoveStraight(b);
        Animate(b, shot.animEvery);
        return;
    case BULLET_DYING:
        StepBulletDying(b);
        return;
    default:
        return;
    }
}

void SetVelocityFromAngle(Bullet* b)
{
    b->velX = CosAt(b->angle) * b->speed;
    b->velY = SinAt(b->angle) * b->speed;
}

} // namespace

void BulletStd_Straight(Bullet* b)
{
    if (b) Straight(b, {24, 3, 8, 3}, nullptr);
}

void BulletStd_MediumShot(Bullet* b)
{
    if (b) Straight(b, {23, 4, 16, 3}, nullptr);
}

void BulletStd_SmallShot(Bullet* b)
{
    if (b) Straight(b, {24, 3, 8, 3}, [](Bullet* x) { x->drawAngle = 0; });
}

void BulletStd_Pellet(Bullet* b)
{
    if (b) Straight(b, {24, 4, 12, 3}, nullptr);
}

void BulletStd_LargeShot(Bullet* b)
{
    if (b)
        Straight(b, {22, 5, 32, 3}, [](Bullet* x) {
            x->cullMargin = 80.0;
            x->blendMode = DRAWBLEND_ADD;
            x->alpha = 255;
            x->drawAngle = 0;
        });
}

void BulletStd_BigOrb(Bullet* b)
{
    if (b)
        Straight(b, {23, 11, 48, 3}, [](Bullet* x) {
            x->blendMode = DRAWBLEND_ADD;
            x->alpha = 255;
        });
}

void BulletStd_LongShot(Bullet* b)
{
    if (b) Straight(b, {24, 5, 32, 3}, nullptr);
}

void BulletStd_LongShotSet2(Bullet* b)
{
    if (b) Straight(b, {24, 6, 32, 5}, nullptr);
}

void BulletStd_Accelerating(Bullet* b)
{
    if (!b) return;
    if (b->state == BULLET_NEW) {
        Activate(b, 24, 3, 8);
        b->drawAngle = 0;
        // The target is the speed the spawner asked for, not the one the difficulty scaled.
        b->workF[1] = b->baseSpeed;
        b->workF[0] = b->baseSpeed / 100.0;
        b->speed = 0.0;
    }
    if (b->state == BULLET_ACTIVE) {
        b->speed = Approach(b->speed, b->workF[0], b->workF[1]);
        SetVelocityFromAngle(b);
        MoveStraight(b);
        Animate(b, 3);
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}

void BulletStd_Homing(Bullet* b)
{
    if (!b) return;
    if (b->state == BULLET_NEW) {
        Activate(b, 24, 3, b->size);
        b->drawAngle = 0;
        b->workF[0] = b->angle;
        b->workF[1] = 9.6;
        b->workF[2] = 0.03;
    }
    if (b->state == BULLET_ACTIVE) {
        const int16_t a = AngleBetween(b->mapX, b->mapY, GetAimPointMapX(), GetAimPointMapY());
        SetVelocityFromAngle(b);
        MoveStraight(b);
        b->angle = static_cast<int16_t>(WrapAngleInt(TruncToInt32(b->workF[0])));
        b->drawAngle = 0;
        // A balance value of 0 or below would divide by it (an edited balance file can
        // hold one); the shot then turns by nothing.
        const int d = gCeaseFire != 0 ? static_cast<int>(DIFF_INSANE) : static_cast<int>(gDifficulty);
        const double balance = (d >= 0 && d < DIFFICULTY_COUNT) ? gBalance.values[d][1] : 0.0;
        const double t = (b->workF[1] == 0.0 || balance <= 0.0) ? 0.0 : b->workF[1] * 1000.0 / balance;
        b->workF[0] = TurnAngleToward(a, b->workF[0], t);
        if (b->age > 32) b->workF[1] = Approach(b->workF[1], b->workF[2], 0.0);
        Animate(b, 3);
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}

namespace {

void Grenade(Bullet* b, uint16_t radius, double divisor, bool turnImage)
{
    const int d = gDifficulty;
    if (b->state == BULLET_NEW) {
        Activate(b, 26, radius, 24);
        b->velX *= (d + 3) / 5.0;
        b->velY *= (d + 3) / 5.0;
        return;
    }
    if (b->state == BULLET_ACTIVE) {
        b->velY += (d + 3) * gGravity / divisor;
        b->mapX += b->velX;
        b->mapY += b->velY;
        b->viewX = MapToViewX(b->mapX);
        b->viewY = MapToViewY(b->mapY);
        b->tailViewX = MapToViewX(b->tailMapX);
        b->tailViewY = MapToViewY(b->tailMapY);
        b->drawAngle = turnImage ? AngleBetween(0, 0, b->velX, b->velY) : 0;
        Animate(b, 3);
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}

} // namespace

void BulletStd_Grenade(Bullet* b)
{
    if (b) Grenade(b, 4, 6.0, true);
}

void BulletStd_GrenadeSet2(Bullet* b)
{
    if (b) Grenade(b, 9, 17.2, false);
}

void BulletStd_AimedShot(Bullet* b)
{
    if (!b) return;
    if (b->state == BULLET_NEW) {
        Activate(b, 24, 3, 8);
        b->drawAngle = 0;
        b->animFrame = 3;
        b->mode = 0;
        b->bounces = 0;
        // Braking, return and start all follow the speed the spawner asked for.
        b->workF[0] = b->baseSpeed / 20.0;
        b->workF[1] = 2.0 * b->baseSpeed;
        b->workF[2] = 0.0;
        b->speed = b->baseSpeed / 2.0;
    }
    if (b->state == BULLET_ACTIVE) {
        if (b->framesAlive > 2) b->framesAlive = 99;
        auto animate = [b](int lo, int hi) {
            b->animFrame += 1;
            if (b->animFrame > hi) b->animFrame = lo;
        };
        // One phase a frame: the rest is counted from the frame after the shot stops, so it
        // waits its 65 frames and its cell never steps twice in the frame it stops.
        if (b->mode == 0) {
            b->workF[2] += b->speed;
            if (b->workF[2] >= 96.0) b->speed = Approach(b->speed, b->workF[0], 0.0);
            if (b->speed == 0.0) b->mode = 1;
            if (b->age % 3 == 0) animate(3, 5);
        } else if (b->mode == 1) {
            b->bounces += 1;
            if (b->bounces > 64) {
                b->bounces = 0;
                b->speed = b->workF[1];
                b->mode = 2;
                b->angle = AimAngleFromPoint(b->mapX, b->mapY);
                b->drawAngle = b->angle;
            }
            if (b->age % 3 == 0) animate(3, 5);
        } else {
            b->bounces += 1;
            if (b->bounces % 3 == 0) animate(7, 8);
        }
        SetVelocityFromAngle(b);
        MoveStraight(b);
    } else if (b->state == BULLET_DYING) {
        b->mapX = ViewToMapX(b->viewX);
        b->mapY = ViewToMapY(b->viewY);
        if (b->animFrame < 9) b->animFrame = 9;
        if (b->age % 3 == 0) b->animFrame += 1;
        if (b->animFrame > 11) b->state = BULLET_REMOVE;
    }
}

namespace {

// Debris: an invisible carrier of a smoke trail that rises and falls under gravity and
// ends at the top of its arc.
void Debris(Bullet* b, bool variantB)
{
    b->size = 0;
    b->animFrame = -1;
    if (b->state == BULLET_NEW) {
        if (variantB) {
            b->speed = std::fabs(b->speed);
            b->baseSpeed = std::fabs(b->baseSpeed);
        }
        if (IsViewPointOutsideView(b->viewX, b->viewY, 128.0, -1.0)) {
            b->state = BULLET_REMOVE;
            return;
        }
        b->hitRadius[0] = 4;
        b->blendMode = DRAWBLEND_NONE;
        b->framesAlive = 99;
        b->hurtsPlayer = 0;
        b->wallMode = 1;
        const double v = b->baseSpeed;
        // One draw for the divisor whatever follows, so a full effect pool never changes
        // the sequence.
        const int r = rand_game();
        int divisor, interval, kind;
        const bool secondSet = variantB && b->cullMargin > 1000.0;
        if (v <= 8.6) {
            divisor = 15 + r % 6;
            interval = 4;
            kind = variantB ? (secondSet ? 27 : 3) : 12;
        } else if (v == 9.2) {
            divisor = 25 + r % 8;
            interval = 5;
            kind = variantB ? (secondSet ? 27 : 2) : 11;
        } else {
            divisor = 35 + r % 10;
            interval = 6;
            kind = variantB ? (secondSet ? 17 : 1) : 10;
        }
        // The margin only flagged the colour set: from here every piece culls at 64.
        if (variantB) b->cullMargin = 64.0;
        b->bounces = static_cast<uint32_t>(interval);
        b->mode = kind;
        b->workF[0] = v / divisor;
        b->velX = 2.0 * v * CosAt(b->angle) / 3.0;
        b->velY = 1.5 * v * SinAt(b->angle);
        b->workF[2] = b->velY;
        b->workF[1] = 0.0;
        b->state = BULLET_ACTIVE;
    }
    if (b->state != BULLET_ACTIVE && b->state != BULLET_DYING) return;
    const double g = gGravity / GRAVITY_DEFAULT * b->workF[0];
    b->workF[1] += std::fabs(g);
    b->velY += g;
    double stepX = b->velX - CosAt(gScrollDir) * gScrollSpeed;
    double stepY = b->velY - SinAt(gScrollDir) * gScrollSpeed;
    if (variantB && ((gWaterSide == 1 && b->viewY > gWaterLevel) || (gWaterSide == -1 && b->viewY < gWaterLevel))) {
        stepX /= 3.0;
        stepY /= 3.0;
    }
    b->viewX += stepX;
    b->viewY += stepY;
    b->mapX = ViewToMapX(b->viewX);
    b->mapY = ViewToMapY(b->viewY);
    b->drawAngle = AngleBetween(0, 0, b->velX, b->velY);
    // Reaching the top of its arc ends the piece, but that frame still leaves its smoke.
    if (std::fabs(b->workF[1]) >= std::fabs(b->workF[2])) b->state = BULLET_REMOVE;
    // The draw for the smoke's angle is made whether or not the effect layer has room.
    if (b->bounces != 0 && b->age % static_cast<int32_t>(b->bounces) == 0) {
        const uint16_t angle = static_cast<uint16_t>(rand_game() % 1024);
        SpawnEffect(static_cast<int16_t>(b->mode), angle, 0, 0, b->mapX, b->mapY, 0.0, 1.0);
    }
}

} // namespace

void BulletStd_DebrisA(Bullet* b)
{
    if (b) Debris(b, false);
}

void BulletStd_DebrisB(Bullet* b)
{
    if (b) Debris(b, true);
}
