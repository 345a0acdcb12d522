// The flyers: the 64-slot pass, one flyer's frame with shot hits, walls and
// culling, damage, and the three behaviours (homing on either set, the set-2 shooter
// that is thrown out of the water and bursts).
#include "playfield/flyers.h"

#include <cmath>

#include "core/balance_table.h"
#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/hit_detection.h"
#include "playfield/object_pools.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/rotated_offsets.h"
#include "playfield/scene_drawing.h"
#include "playfield/spawn_interface.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"

namespace {

constexpr int SOUND_SELECTOR = 1;
constexpr int16_t SOUND_HIT = 20;
constexpr int16_t SOUND_FLASH = 17;
constexpr int16_t SOUND_LAUNCH = 25;
constexpr int16_t SOUND_THROW = 26;
// The value the hit tests return when nothing touches.
constexpr int16_t NO_HIT_RESULT = -99;
constexpr int32_t CONTACT_DAMAGE = 128;
constexpr double HOMING_CULL = 128.0;
constexpr double SHOOTER_CULL = 240.0;

// A balance value of 0 or below would divide by it (an edited balance file can hold one):
// the flyer then turns by nothing.
double RateOver(double numerator, int column)
{
    // Uses the DIFF_INSANE row while gCeaseFire is set, otherwise the current difficulty; a row
    // index out of range also gives a rate of 0.
    const int d = gCeaseFire != 0 ? static_cast<int>(DIFF_INSANE) : static_cast<int>(gDifficulty);
    if (d < 0 || d >= DIFFICULTY_COUNT) return 0.0;
    const double v = gBalance.values[d][column];
    return v > 0 ? numerator / v : 0.0;
}

// A flyer keeps both view and map positions; whichever one was moved must be converted into the
// other.
void DeriveMap(Flyer* f)
{
    f->mapX = ViewToMapX(f->viewX);
    f->mapY = ViewToMapY(f->viewY);
}

void DeriveView(Flyer* f)
{
    f->viewX = MapToViewX(f->mapX);
    f->viewY = MapToViewY(f->mapY);
}

// Hit circle i sits on the flyer's axis, x pixels along it.
void SetCircle(Flyer* f, int i, uint16_t r, int16_t x)
{
    f->hitRadius[i] = r;
    f->hitOffsetX[i] = x;
    f->hitOffsetY[i] = 0;
}

void Die(Flyer* f)
{
    // The explosion is spawned only when the flyer is within the view by its radius. The sound
    // plays either way, and FLYER_REMOVE makes the next update reset the slot.
    if (!IsOutsideView(f->mapX, f->mapY, f->radius, -1.0)) SpawnFlyerExplosion(f->mapX, f->mapY);
    RequestSoundEffect(SOUND_SELECTOR, SOUND_HIT);
    f->state = FLYER_REMOVE;
}

void HomingActiveTurn(Flyer* f)
{
    // After age 80 the turn rate is stepped toward 0 by turnDecay, which is set to a 160th of the
    // starting rate.
    if (f->age > 80) f->turnRate = Approach(f->turnRate, f->turnDecay, 0.0);
    StepFlyerHoming(f, f->turnRate);
}

void FlyerStd_Homing(Flyer* f)
{
    switch (f->state) {
    case FLYER_NEW:
        // Radius and cull margin are set before the view test; a flyer spawned off view is removed
        // with no launch sound.
        f->radius = 16.0;
        f->cullMargin = HOMING_CULL;
        if (IsOutsideView(f->mapX, f->mapY, HOMING_CULL, -1.0)) {
            f->state = FLYER_REMOVE;
            return;
        }
        f->hitPoints = 10;
        f->velX = f->velY = 0.0;
        f->state = FLYER_ACTIVE;
        SetCircle(f, 0, 8, 0);
        // Two 8-pixel circles, one centred and one 8 pixels ahead along its axis.
        SetCircle(f, 1, 8, 8);
        f->frame = 0;
        f->speed = BalancedBulletSpeed(1, 4.0);
        f->turnRate = RateOver(8000.0, 1);
        f->turnDecay = f->turnRate / 160.0;
        // The cruise target is half the launch speed, and speed is eased toward it by a twentieth
        // of the target each frame.
        f->targetSpeed = f->speed * 0.5;
        f->drawAngle = TruncToInt16(f->angle);
        RequestSoundEffect(SOUND_SELECTOR, SOUND_LAUNCH);
        return;
    case FLYER_ACTIVE:
        // Every third frame the animation advances; frames 0..3 play once, then 4..7 loop.
        if (f->age % 3 == 0) {
            f->frame += 1;
            if (f->frame > 7) f->frame = 4;
        }
        HomingActiveTurn(f);
        f->speed = Approach(f->speed, f->targetSpeed / 20.0, f->targetSpeed);
        f->drawAngle = TruncToInt16(f->angle);
        // Every 8th frame, while on view, a trail effect is placed 9 pixels behind along the
        // facing.
        if (f->age % 8 == 0 && !IsOutsideView(f->mapX, f->mapY, f->radius, -1.0)) {
            const uint16_t r = static_cast<uint16_t>(rand_game() % 1024);
            SpawnEffect(26, r, 0, 0, RotateOffsetX(f->mapX, -9, 0, f->drawAngle),
                        RotateOffsetY(f->mapY, -9, 0, f->drawAngle), 0.0, 1.0);
        }
        return;
    case FLYER_DYING:
        Die(f);
        return;
    default:
        return;
    }
}

// Faster (2.4) while viewY is greater than gWaterLevel, otherwise 1.6.
double Set2BaseSpeed(const Flyer* f) { return f->viewY > gWaterLevel ? 2.4 : 1.6; }

void FlyerStd_HomingSet2(Flyer* f)
{
    switch (f->state) {
    case FLYER_NEW:
        f->radius = 24.0;
        f->cullMargin = HOMING_CULL;
        if (IsOutsideView(f->mapX, f->mapY, HOMING_CULL, -1.0)) {
            f->state = FLYER_REMOVE;
            return;
        }
        f->hitPoints = 96;
        f->velX = f->velY = 0.0;
        f->state = FLYER_ACTIVE;
        SetCircle(f, 0, 14, 0);
        f->frame = 0;
        f->speed = Set2BaseSpeed(f);
        f->turnRate = RateOver(16000.0, 2);
        f->turnDecay = f->turnRate / 160.0;
        f->targetSpeed = BalancedBulletSpeed(2, f->speed);
        f->drawAngle = TruncToInt16(f->angle);
        RequestSoundEffect(SOUND_SELECTOR, SOUND_LAUNCH);
        return;
    case FLYER_ACTIVE:
        if (f->age % 3 == 0) f->frame = (f->frame + 1) % 4;
        HomingActiveTurn(f);
        // The target is recomputed each frame, so it changes as the flyer crosses the water level;
        // speed follows it in steps of 0.2.
        f->targetSpeed = BalancedBulletSpeed(2, Set2BaseSpeed(f));
        f->speed = Approach(f->speed, 0.2, f->targetSpeed);
        f->drawAngle = TruncToInt16(f->angle);
        return;
    case FLYER_DYING:
        Die(f);
        return;
    default:
        return;
    }
}

void Burst(Flyer* f)
{
    // 32 bullets, one every 32 angle steps from drawAngle, each 8 pixels out. Once the stage is
    // cleared, none are spawned, but the flyer still dies.
    for (int a = 0; a < 1024; a += 32) {
        const int32_t b = WrapAngleInt(f->drawAngle + a);
        if (gStageCleared == 1) continue;
        const double x = RotateOffsetX(f->mapX, 8, 0, b);
        const double y = RotateOffsetY(f->mapY, 8, 0, b);
        Bullet* bullet = SpawnBullet(11, 1, 0, 0, 0, x, y, 2.4, b, 16.0);
        if (bullet) bullet->cullMargin = 64.0;
    }
    f->state = FLYER_DYING;
}

// Phase 0 rises in view coordinates under half gravity until viewY reaches gWaterLevel. Phase 1
// falls back by 0.4 per frame to 8 above the water level. There turnRate is reused as a vertical
// offset from that surface line. Phase 2 lets the offset grow by velY while velY eases to 0 by
// 0.8. In phase 3 the offset eases to 8, and the flyer bursts once phaseTimer reaches 96 with the
// offset exactly 8.
void FlyerStd_Shooter(Flyer* f)
{
    switch (f->state) {
    case FLYER_NEW:
        f->radius = 24.0;
        f->cullMargin = SHOOTER_CULL;
        if (IsOutsideView(f->mapX, f->mapY, SHOOTER_CULL, -1.0)) {
            f->state = FLYER_REMOVE;
            return;
        }
        f->state = FLYER_ACTIVE;
        f->hitPoints = 160;
        f->speed = 5.2;
        SetCircle(f, 0, 18, 0);
        f->frame = 0;
        f->drawAngle = static_cast<int16_t>(rand_game() % 1024);
        RequestSoundEffect(SOUND_SELECTOR, SOUND_THROW);
        f->velX = CosAtF(f->angle) * 5.2;
        f->velY = SinAtF(f->angle) * 5.2;
        f->phase = 0;
        f->frameInterval = 8;
        f->phaseTimer = 0;
        return;
    case FLYER_ACTIVE: {
        const double surface = gWaterLevel - 8.0;
        switch (f->phase) {
        case 0:
            f->velY += gGravity * 0.5;
            if (f->viewY <= gWaterLevel) f->phase = 1;
            break;
        case 1:
            f->velX = Approach(f->velX, 0.05, 0.0);
            f->velY += 0.4;
            if (f->velY > 0.0 && f->viewY >= surface) {
                f->viewY = surface;
                f->mapY = ViewToMapY(f->viewY);
                f->turnRate = 0.0;
                f->phase = 2;
            }
            break;
        case 2:
            f->velX = Approach(f->velX, 0.05, 0.0);
            f->viewY = surface + f->turnRate;
            f->mapY = ViewToMapY(f->viewY);
            f->velY = Approach(f->velY, 0.8, 0.0);
            f->turnRate += f->velY;
            if (f->velY == 0.0) f->phase = 3;
            break;
        default:
            f->velX = Approach(f->velX, 0.05, 0.0);
            f->viewY = surface + f->turnRate;
            f->mapY = ViewToMapY(f->viewY);
            f->turnRate = Approach(f->turnRate, 0.8, 8.0);
            f->phaseTimer += 1;
            f->frameInterval = 3;
            if (f->phaseTimer >= 96 && f->turnRate == 8.0) Burst(f);
            break;
        }
        // Phase 0 moves in view coordinates; the later phases move in map coordinates and derive
        // the view position.
        if (f->phase == 0) {
            f->viewX += f->velX;
            f->viewY += f->velY;
            DeriveMap(f);
        } else {
            f->mapX += f->velX;
            f->mapY += f->velY;
            DeriveView(f);
        }
        // The opening frames 0..3 advance every second frame. Frames 4..7 then loop at
        // frameInterval, which is 8 until phase 3 sets it to 3.
        if (f->frame < 4) {
            if (f->age % 2 == 0) f->frame += 1;
        } else if (f->frameInterval > 0 && f->age % f->frameInterval == 0) {
            f->frame += 1;
            if (f->frame > 7) f->frame = 4;
        }
        return;
    }
    case FLYER_DYING:
        Die(f);
        return;
    default:
        return;
    }
}

void RunBehaviour(Flyer* f)
{
    // Kind 0 picks its homing behaviour by the loaded set. Kind 1 under STDSET_1, and any other
    // kind, runs no behaviour, but is still drawn, aged and culled.
    if (f->kind == 0) {
        if (gStandardSet == STDSET_1) FlyerStd_Homing(f);
        else FlyerStd_HomingSet2(f);
    } else if (f->kind == 1 && gStandardSet != STDSET_1) {
        FlyerStd_Shooter(f);
    }
}

void TestShots(Flyer* f)
{
    // collisionMode 1 still touches the player in UpdateFlyers but is skipped by shots here.
    if (f->collisionMode < 2) return;
    // Slashes cut through: one that follows the killing shot in the same frame still
    // strikes the dead flyer (its hit points 0 pass the test); the other shots stop.
    for (int i = 0; i < PLAYER_SHOT_COUNT; ++i) {
        if (gPlayerShots.state[i] != SHOT_FLYING) continue;
        if (i >= SLASH_SLOT_FIRST && i <= SLASH_SLOT_LAST) {
            double x = gPlayerShots.endX[i], y = gPlayerShots.endY[i];
            // x and y start at the slash's end and are passed by address; the hit effect is placed
            // at whatever they hold after the test.
            const int16_t hit = HitTestFlyerSegment(&x, &y, static_cast<int16_t>(gPlayerShots.hitRadius[i][0]), f,
                                                    gPlayerShots.mapX[i], gPlayerShots.mapY[i]);
            if (hit != NO_HIT_RESULT && gPlayerShots.damaging[i] == 1 && f->hitPoints >= 0) {
                const int16_t kind = SlashHitEffectKind(i);
                const int16_t angle = SlashHitEffectAngle(i);
                const int16_t extra = SlashHitExtraEffect(i);
                SpawnEffect(kind, static_cast<uint16_t>(angle), 0, 1, x, y, extra, 1.0);
                DamageFlyer(static_cast<int32_t>(gPlayerShots.power[i]), f);
            }
            continue;
        }
        if (f->state != FLYER_ACTIVE || gPlayerShots.damaging[i] != 1) continue;
        bool hit = false;
        // Circles are tested until a zero radius or PLAYER_SHOT_HIT_CIRCLES; a shot that ends on
        // hit stops at the first touching circle.
        for (int c = 0; c < PLAYER_SHOT_HIT_CIRCLES && gPlayerShots.hitRadius[i][c] != 0; ++c) {
            const double cx = RotateOffsetX(gPlayerShots.mapX[i], gPlayerShots.hitOffsetX[i][c],
                                            gPlayerShots.hitOffsetY[i][c], gPlayerShots.hitAngle[i]);
            const double cy = RotateOffsetY(gPlayerShots.mapY[i], gPlayerShots.hitOffsetX[i][c],
                                            gPlayerShots.hitOffsetY[i][c], gPlayerShots.hitAngle[i]);
            double hx = 0, hy = 0;
            uint16_t hr = 0;
            if (HitTestFlyerCircles(f, static_cast<int16_t>(gPlayerShots.hitRadius[i][c]), cx, cy, &hx, &hy, &hr) !=
                NO_HIT_RESULT) {
                hit = true;
                if (gPlayerShots.endsOnHit[i] == 1) break;
            }
        }
        if (!hit) continue;
        if (gPlayerShots.endsOnHit[i] == 1) {
            gPlayerShots.state[i] = SHOT_ENDING;
            // Effect 29 while hitPoints is not below 0, otherwise 28.
            SpawnEffect(f->hitPoints >= 0 ? 29 : 28, gPlayerShots.hitAngle[i], 0, 0, gPlayerShots.mapX[i],
                        gPlayerShots.mapY[i], 0.0, 1.0);
        }
        if (f->hitPoints >= 0) DamageFlyer(static_cast<int32_t>(gPlayerShots.power[i]), f);
    }
}

void UpdateFlyer(Flyer* f)
{
    // A negative kind is checked before FLYER_REMOVE, so InitFlyer is never run on such a slot.
    if (f->kind < 0) {
        f->state = FLYER_REMOVE;
        return;
    }
    if (f->state == FLYER_REMOVE) {
        // A slot marked for removal is reset one update later, and nothing else runs for it that
        // frame.
        InitFlyer(f);
        return;
    }
    // Position before the behaviour moves it, handed to the wall probe below.
    const double x0 = f->mapX, y0 = f->mapY;
    RunBehaviour(f);
    // Drawn before the cull test, so a flyer leaving view is still drawn on its last frame.
    DrawFlyer(f);
    f->age = (f->age + 1) % FRAME_COUNTER_WRAP;
    if (IsOutsideView(f->mapX, f->mapY, f->cullMargin, -1.0)) {
        f->state = FLYER_REMOVE;
        return;
    }
    if (f->state == FLYER_ACTIVE) TestShots(f);
    if (f->state == FLYER_ACTIVE) {
        // Any probe result other than -1 kills the flyer, and a cleared stage kills any flyer
        // still active.
        if (ProbePointAgainstObstaclesAndMap(f, x0, y0) != -1) f->state = FLYER_DYING;
        else if (gStageCleared == 1) f->state = FLYER_DYING;
    }
    if (f->state == FLYER_FINISHED) {
        // FLYER_FINISHED is set outside this file; frame -1 is given before the slot goes to
        // removal.
        f->frame = -1;
        f->state = FLYER_REMOVE;
    }
}

} // namespace

void DamageFlyer(int32_t damage, Flyer* flyer)
{
    if (!flyer) return;
    // hitPoints can go below 0 here, and is clamped to 0 on death. A 10-point homing flyer or a
    // 96-point set-2 flyer dies from the 128 contact damage, while a 160-point shooter keeps 32.
    flyer->hitPoints -= damage;
    RequestSoundEffect(SOUND_SELECTOR, SOUND_HIT);
    if (flyer->hitPoints <= 0) {
        flyer->hitPoints = 0;
        flyer->state = FLYER_DYING;
        return;
    }
    RequestSoundEffect(SOUND_SELECTOR, SOUND_FLASH);
    // The flash timer is raised to at least 128 and is never lowered here.
    if (flyer->flashTimer < 128) flyer->flashTimer = 128;
}

void UpdateFlyers()
{
    for (Flyer& f : gFlyers) {
        // Contact is tested before each flyer's update, only while gDeathTimer and gCeaseFire are
        // both 0. The player is hit even when the flyer takes no damage.
        if (gDeathTimer == 0 && gCeaseFire == 0 && (f.collisionMode == 1 || f.collisionMode == 2) &&
            TestPlayerContactFlyer(&f)) {
            HitPlayer(0);
            if (f.hitPoints >= 0) DamageFlyer(CONTACT_DAMAGE, &f);
        }
        UpdateFlyer(&f);
    }
}
