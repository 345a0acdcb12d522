// The stage 5 boss's shots: the core's curving ring shot, the side guns' shot that stops
// to re-aim, and the chain tips' shot that starts fast and brakes.
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/map_scroll.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"

namespace {

// The sound id that RequestShotSound asks for.
constexpr int SE_ENEMY_SHOT2 = 24;

// The standard-set copy of the shot sound, requested inline as the standard shots do.
void RequestShotSound() { RequestSoundEffect(1, SE_ENEMY_SHOT2); }

// Velocity is rebuilt from angle and speed each frame, so changing either steers the shot at once.
void Move(Bullet* b)
{
    b->velX = VelocityX(b->angle, b->speed);
    b->velY = VelocityY(b->angle, b->speed);
    b->viewX += b->velX;
    b->viewY += b->velY;
    BulletMapFromView(b);
}

void AdvanceLook(Bullet* b)
{
    // Cycles 4, 5, 6, 7, 4, one step every 3 frames.
    if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
}

// bounces 0..2 plus 3 × mode 0..3 picks frames 0..11.
void CurvingLook(Bullet* b) { b->animFrame = static_cast<int32_t>(b->bounces) + 3 * b->mode; }

}  // namespace

void BulletS5_Curving(Bullet* b)
{
    // Working values: heading, turn rate, its decay and the distance flown in workF.
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestShotSound();
        b->hitRadius[0] = 5;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->cullMargin = 512.0;
        b->size = 32.0;
        b->animFrame = 0;
        b->workF[0] = b->angle;
        // The turn rate per frame comes from the core's published value through BalancedRate. It
        // decays by a 64th of its start, so after 256 of distance flown it reaches zero in 64
        // frames.
        b->workF[1] = gSavedScrollSpeed == 0.0 ? 0.0 : BalancedRate(0, gSavedScrollSpeed, 0);
        b->workF[2] = b->workF[1] / 64.0;
        b->workF[3] = 0.0;
        b->drawAngle = 0;
        b->framesAlive = 99;
        b->velX = 0.0;
        return;
    }
    if (b->state == BULLET_ACTIVE) {
        b->workF[0] = WrapAngle(b->workF[0] + b->workF[1]);
        b->angle = static_cast<int16_t>(b->workF[0]);
        Move(b);
        b->workF[3] += b->speed;
        if (b->workF[3] > 256.0) b->workF[1] = Approach(b->workF[1], b->workF[2], 0.0);
        if (b->age % 2 == 0 && ++b->bounces > 2) b->bounces = 0;
        // mode grows to 3, one step per 3 frames, widening the hit circle from 2 to 11.
        if (b->age % 3 == 0 && b->mode < 3) ++b->mode;
        b->hitRadius[0] = static_cast<uint16_t>(3 * b->mode + 2);
        b->drawAngle = WrapAngleInt(b->drawAngle + (b->workF[1] > 0.0 ? 32 : -32));
        CurvingLook(b);
    } else if (b->state == BULLET_DYING) {
        if (b->age % 2 == 0 && ++b->bounces > 2) b->bounces = 0;
        // While dying, mode shrinks every 3 frames, and the shot goes once it drops below 0.
        if (b->age % 3 == 0) --b->mode;
        if (b->mode < 0) {
            b->state = BULLET_REMOVE;
            return;
        }
        CurvingLook(b);
    }
}

void BulletS5_StopAndAim(Bullet* b)
{
    // workF: the speed step and the cruise speed.
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestShotSound();
        b->hitRadius[0] = 10;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->drawAngle = 0;
        // Brakes by a 40th of its speed each frame: from 2.8 that is 0.07 a frame, stopping after
        // 40 frames.
        b->workF[0] = b->speed / 40.0;
        b->workF[1] = b->speed;
        b->size = b->cullMargin = 16.0;
    }
    if (b->state == BULLET_ACTIVE) {
        if (b->mode == 0) {
            b->speed = Approach(b->speed, b->workF[0], 0.0);
            // While slowing it re-aims at the aim point each frame; once stopped it keeps that
            // heading and speeds back up by the same step.
            b->angle = AimAngleFromPoint(b->mapX, b->mapY);
            if (b->speed <= 0.0) b->mode = 1;
        } else {
            b->speed = Approach(b->speed, b->workF[0], b->workF[1]);
        }
        Move(b);
        AdvanceLook(b);
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}

void BulletS5_Braking(Bullet* b)
{
    // workF: the brake step and the cruise speed.
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestShotSound();
        b->hitRadius[0] = 10;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        // Starts at double speed and brakes by a fifth of its cruise speed each frame: 5.6 down to
        // 2.8 in 5 frames.
        b->workF[0] = b->speed / 5.0;
        b->workF[1] = b->speed;
        b->drawAngle = 0;
        b->speed *= 2.0;
        b->size = b->cullMargin = 16.0;
    }
    if (b->state == BULLET_ACTIVE) {
        b->speed = Approach(b->speed, b->workF[0], b->workF[1]);
        Move(b);
        AdvanceLook(b);
    } else if (b->state == BULLET_DYING) {
        StepBulletDying(b);
    }
}
