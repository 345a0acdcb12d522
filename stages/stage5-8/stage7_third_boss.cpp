// The third boss of the stage 7 chain: a fast free flyer that stalks the ship, winds up
// and charges or dashes across the screen leaving blasts and a burning trail, crosses
// the screen firing, and raises its shield from time to time; after its time limit it
// homes in on the ship as a bomb. On EASY to HARD its fall out of the view clears the
// stage; on INSANE and ULTRA it hands over to the fourth boss. Also its trail objects.
#include <algorithm>
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/score.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "playfield/trig_lookup.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_third_boss.h"

namespace {

// Hit points start at 1 and fill by 180 a frame while arriving, clamped to this value: 1 + 180 ×
// 53 is 9541, so the 54th frame reaches 9600 and ends the arrival.
constexpr int32_t FULL_HIT_POINTS = 9600;
constexpr int32_t SCORE_VALUE = 19400;
// Counted down only while the boss can be hit. At zero, TimedOut latches: charges then aim at the
// ship itself, never side dash, and end in the boss's death.
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t KILL_SCORE = 50000;
constexpr int16_t PART = 26, SHIELD = 34;
constexpr int32_t TRAIL_CODE = 90;
constexpr int16_t SE_CHARGE = 54;
// Charges and side dashes both move at this speed and add it to Travelled each frame, so the
// shortest charge of 128 lasts 6 frames (120 is still short, 144 is not).
constexpr double CHARGE_SPEED = 24.0;

// Working values.
int32_t& DashTimer(Enemy* e) { return e->auxA[0]; }
// Frames, counted in childCount, that the boss must stalk before it may wind up. DashTimer serves
// two uses: a countdown of a faster, closer approach while stalking, and the frames a wind-up must
// last.
int32_t& PatternWait(Enemy* e) { return e->auxA[1]; }
// 0 makes a charge stop 128 short of its target, 1 makes it overshoot by 128.
int32_t& ChargeSide(Enemy* e) { return e->auxA[2]; }
int32_t& ShieldTimer(Enemy* e) { return e->auxA[3]; }
int32_t& ShieldInterval(Enemy* e) { return e->auxA[4]; }
int32_t& TimedOut(Enemy* e) { return e->auxA[5]; }
// Distance covered by the current charge or dash, against the length at which it stops.
double& Travelled(Enemy* e) { return e->scratch1; }
double& ChargeLength(Enemy* e) { return e->scratch2; }

// Hit points start at 1 and collisionMode 0 keeps the boss out of reach until ARRIVING has filled
// them.
void SetUp(Enemy* e)
{
    e->hitPoints = 1;
    e->maxHitPoints = FULL_HIT_POINTS;
    e->scoreValue = SCORE_VALUE;
    e->collisionMode = 0;
    e->timeLimit = TIME_LIMIT;
    e->radius = 48.0;
    e->cullMargin = -1.0;
    e->hitRadius[0] = 16;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->hitRadius[1] = 10;
    e->hitOffsetX[1] = 31;
    e->hitOffsetY[1] = -13;
    // The tail hangs piece on piece: a missing piece leaves the rest of it off.
    if (Part* root = AttachPieceB(e, 0, PART, 5, 4, 512, nullptr, 0)) {
        if (Part* middle = AttachPieceB(e, 1, PART, 10, 0, 384, root, 1)) AttachPieceB(e, 2, PART, 10, 0, 64, middle, 2);
    }
    // The last number matches the cell each part's code branches on: 0 to 2 for the tail, 3 for
    // the gun, 4 for the shield. Of the two type-34 pieces, cell 4 gives the still shield and 0
    // the fading force field.
    AttachPieceB(e, S7B3_GUN, PART, 0, 0, 0, nullptr, 3);
    AttachPieceB(e, S7B3_SHIELD, PART, 0, 0, 0, nullptr, 4);
    AttachPieceB(e, S7B3_STILL_PICTURE, SHIELD, 0, 0, 0, nullptr, 4);
    AttachPieceB(e, S7B3_FORCE_FIELD, SHIELD, 0, 0, 0, nullptr, 0);
    e->speed = 0.0;
    e->frame = 0;
    e->angle = 0;
    e->childCount = 0;
    DashTimer(e) = 0;
    PatternWait(e) = 320;
    ChargeSide(e) = 0;
    ShieldTimer(e) = 0;
    // Shortened by 60 each time the shield rises while above 80: 360, 300, 240, 180, 120, then 60
    // for good.
    ShieldInterval(e) = 360;
    TimedOut(e) = 0;
    e->phase = S7B3_ARRIVING;
    e->state = ENEMY_ACTIVE;
}

// A missing piece is skipped without error.
void SetBurst(const Enemy* e, int index, int16_t burst)
{
    if (Part* p = PieceB(e, index)) p->workPhase = burst;
}

// A missing gun counts as idle, so the boss keeps its patterns without it.
bool GunIdle(const Enemy* e)
{
    const Part* gun = PieceB(e, S7B3_GUN);
    return gun == nullptr || gun->workPhase == 0;
}

void Blast(const Enemy* e) { SpawnBullet(16, 0, 0, 0, 0, e->mapX, e->mapY, 0.0, 0, 16.0); }

void Trail(const Enemy* e) { SpawnEnemy(TRAIL_CODE, 0, TruncToInt32(e->angleF), nullptr, 0, 0, 4, e->mapX, e->mapY); }

// DashTimer becomes the 16 frames the wind-up must hold, and ChargeSide is drawn here, before the
// caller's dash draw.
void StartWindUp(Enemy* e)
{
    DashTimer(e) = 16;
    PatternWait(e) = 0;
    ChargeSide(e) = rand_game() % 2;
    e->phase = S7B3_WIND_UP;
}

void Stalk(Enemy* e)
{
    StepFacingFrame(e, true, GunIdle(e));
    // It aims for a point beside the aim point, on the side its turn frame shows. The offset is
    // 192 during a dash and 384 otherwise, and the point is clamped into ±320 by ±128 of the view.
    const double reach = DashTimer(e) > 0 ? 192.0 : 384.0;
    if (DashTimer(e) > 0) --DashTimer(e);
    const double side = e->turnFrame <= 1 ? 1.0 : -1.0;
    const double tx = ViewToMapX(std::clamp(MapToViewX(GetAimPointMapX() + side * reach), -320.0, 320.0));
    const double ty = ViewToMapY(std::clamp(MapToViewY(GetAimPointMapY()), -128.0, 128.0));
    const double direction = AngleBetween(e->mapX, e->mapY, tx, ty);
    e->angleF = TurnAngleToward(direction, e->angleF, 4);
    // f is 512 when facing the target and 0 when facing away, so the speed targets are 1.2, 6.0 or
    // 2.4 head-on (gun busy, dashing, plain), and 0, 1.2 or 0 facing away.
    const double f = 512 - std::fabs(AngleDiff(e->angleF, direction));
    if (!GunIdle(e)) e->speed = Approach(e->speed, 0.4, f * 1.2 / 512);
    else if (DashTimer(e) > 0) e->speed = Approach(e->speed, 0.8, f * 4.8 / 512 + 1.2);
    else e->speed = Approach(e->speed, 0.8, f * 2.4 / 512);
    ++e->childCount;
    // Every 120 stalking frames a 60-frame dash starts, unless one is already running.
    if (e->childCount % 120 == 0 && DashTimer(e) == 0) DashTimer(e) = 60;
    // A wind-up needs a long enough stalk, an idle gun and a turn frame divisible by 3.
    if (e->childCount >= PatternWait(e) && GunIdle(e) && e->turnFrame % 3 == 0) {
        e->childCount = 0;
        StartWindUp(e);
        // Both draws are made whatever the flag, so the sequence does not depend on it.
        const bool dash = rand_game() % 2 == 0;
        e->phase = dash && TimedOut(e) == 0 ? S7B3_SIDE_WIND_UP : S7B3_WIND_UP;
    }
}

// It brakes by 0.05 a frame and commits only once both the hold frames have passed and the boss
// has come to a full stop.
void WindUp(Enemy* e)
{
    ++e->childCount;
    e->speed = Approach(e->speed, 0.05, 0.0);
    if (e->childCount < DashTimer(e) || e->speed != 0.0) return;
    const double tx = TimedOut(e) ? gPlayerMapX : GetAimPointMapX();
    const double ty = TimedOut(e) ? gPlayerMapY : GetAimPointMapY();
    const double direction = AngleBetween(e->mapX, e->mapY, tx, ty);
    const double held =
        e->turnFrame == 0 ? ClampAngleToArc(0, 256, 768, direction) : ClampAngleToArc(0, 768, 256, direction);
    // The heading is taken even when the charge is called off: the rest and the stalk
    // after it start from there.
    e->angleF = held;
    // If the clamp moved the heading by 64 or more, the target is out of the allowed arc, and the
    // boss rests instead of charging.
    if (std::fabs(AngleDiff(direction, held)) >= 64) {
        e->phase = S7B3_REST;
        return;
    }
    Travelled(e) = 0.0;
    const double distance = std::hypot(tx - e->mapX, ty - e->mapY);
    // For a target 300 away, side 0 gives 172 and side 1 gives 428, with 32 more once timed out.
    // At 200 away, side 0 would give 72, which is raised to 128.
    double length = distance + (ChargeSide(e) == 0 ? -128.0 : 128.0) + (TimedOut(e) ? 32.0 : 0.0);
    ChargeLength(e) = std::max(length, 128.0);
    e->speed = CHARGE_SPEED;
    e->phase = S7B3_CHARGE;
    RequestSoundEffect(1, SE_CHARGE);
}

// A timed-out charge homes at 32 a frame. It explodes within 128 view units of the ship, or at its
// end even on a miss.
void Charge(Enemy* e)
{
    Travelled(e) += e->speed;
    Trail(e);
    if (TimedOut(e)) {
        e->angleF = TurnAngleToward(AngleBetween(e->mapX, e->mapY, gPlayerMapX, gPlayerMapY), e->angleF, 32);
        if (std::hypot(gPlayerX - e->viewX, gPlayerY - e->viewY) < 128.0) {
            Blast(e);
            e->state = ENEMY_DYING;
            return;
        }
    }
    if (Travelled(e) < ChargeLength(e)) return;
    e->phase = S7B3_REST;
    Blast(e);
    if (TimedOut(e)) e->state = ENEMY_DYING;
}

void Rest(Enemy* e)
{
    e->speed = 0.0;
    e->childCount = 0;
    DashTimer(e) = 0;
    // Waits of 4 to 324 frames. A timed-out boss waits only 4, so it charges again almost at once.
    PatternWait(e) = TimedOut(e) ? 4 : rand_game() % 321 + 4;
    ChargeSide(e) = 0;
    e->phase = S7B3_STALKING;
}

// The dash goes to a point beyond the side edge the boss faces (x ±360) and into the other
// vertical half (y ∓168). Its length is the exact distance to that point.
void SideWindUp(Enemy* e)
{
    e->speed = Approach(e->speed, 0.05, 0.0);
    if (e->speed != 0.0) return;
    e->scratch3 = e->turnFrame == 0 ? 360.0 : -360.0;
    e->scratch4 = e->viewY > 0 ? -168.0 : 168.0;
    Travelled(e) = 0.0;
    e->angleF = AngleBetween(e->viewX, e->viewY, e->scratch3, e->scratch4);
    ChargeLength(e) = std::hypot(e->scratch3 - e->viewX, e->scratch4 - e->viewY);
    e->speed = CHARGE_SPEED;
    e->phase = S7B3_SIDE_DASH;
    RequestSoundEffect(1, SE_CHARGE);
}

void SideDash(Enemy* e)
{
    Travelled(e) += e->speed;
    Trail(e);
    if (Travelled(e) < ChargeLength(e)) return;
    // Snaps onto the endpoint, dropping whatever the last 24-unit step overshot.
    e->viewX = e->scratch3;
    e->viewY = e->scratch4;
    MapFromView(e);
    e->phase = S7B3_TURN_VERTICAL;
    Blast(e);
}

void StepPattern(Enemy* e)
{
    switch (e->phase) {
    case S7B3_ARRIVING:
        SetBurst(e, S7B3_STILL_PICTURE, 1);
        SetBurst(e, S7B3_FORCE_FIELD, 1);
        // Both shield pictures were told to show, so the force field fades up while the hit points
        // fill.
        e->hitPoints = std::min(FULL_HIT_POINTS, e->hitPoints + 180);
        if (e->hitPoints == FULL_HIT_POINTS) {
            e->phase = S7B3_ARRIVED;
            e->collisionMode = 2;
        }
        break;
    case S7B3_ARRIVED:
        // In the shield's code, -1 makes the still picture burst in a huge explosion, and 0 makes
        // the force field fade back out.
        SetBurst(e, S7B3_STILL_PICTURE, -1);
        SetBurst(e, S7B3_FORCE_FIELD, 0);
        e->phase = S7B3_STALKING;
        break;
    case S7B3_STALKING: Stalk(e); break;
    case S7B3_WIND_UP: WindUp(e); break;
    case S7B3_CHARGE: Charge(e); break;
    case S7B3_REST: Rest(e); break;
    case S7B3_SIDE_WIND_UP: SideWindUp(e); break;
    case S7B3_SIDE_DASH: SideDash(e); break;
    case S7B3_TURN_VERTICAL:
        e->speed = 4.8;
        e->phase = S7B3_CROSSING;
        e->childCount = DashTimer(e) = PatternWait(e) = ChargeSide(e) = 0;
        // Heads vertically toward the other half at 4.8. From -168, passing 216 takes 384 / 4.8 =
        // 80 frames, while the gun fires ahead.
        e->angleF = e->viewY < 0 ? 256 : 768;
        break;
    case S7B3_CROSSING:
        if (e->viewY > 216 || e->viewY < -216) e->phase = S7B3_SLOWING;
        break;
    case S7B3_SLOWING:
        // From 4.8, braking by 0.5 stops the boss in 10 frames. Half the time a wind-up follows at
        // once, overriding STALKING.
        e->speed = Approach(e->speed, 0.5, 0.0);
        if (e->speed == 0.0) {
            e->childCount = DashTimer(e) = ChargeSide(e) = 0;
            PatternWait(e) = rand_game() % 321;
            e->phase = S7B3_STALKING;
            if (rand_game() % 2 == 0) StartWindUp(e);
        }
        break;
    default:
        break;
    }
}

void StepActive(Enemy* e)
{
    // Velocity comes from the previous frame's heading and speed, so the pattern's changes below
    // move the boss only from the next frame.
    e->velX = CosAtF(e->angleF) * e->speed;
    e->velY = SinAtF(e->angleF) * e->speed;
    if (e->timeLimit <= 0) TimedOut(e) = 1;
    else if (e->collisionMode != 0) --e->timeLimit;
    // The timer runs only while the shield is down. The shield's code lowers it again once enough
    // damage is taken.
    if (Part* shield = PieceB(e, S7B3_SHIELD); shield != nullptr && shield->workPhase == 0) {
        if (++ShieldTimer(e) == ShieldInterval(e)) {
            shield->workPhase = 1;
            ShieldTimer(e) = 0;
            if (ShieldInterval(e) > 80) ShieldInterval(e) -= 60;
        }
    }
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    StepPattern(e);
    // Still tilted in the frame a charge ends it: the wreck falls at the angle it had then.
    double tilt = 0.0;
    // Only turn frames 0 and 3 lean, easing 2 a step toward 960 or 64, only while moving
    // backwards; other frames stand upright.
    if (e->turnFrame == 0) tilt = e->velX < 0 ? 960 : 0;
    else if (e->turnFrame == 3) tilt = e->velX > 0 ? 64 : 0;
    if (e->turnFrame == 0 || e->turnFrame == 3)
        e->angle = static_cast<int16_t>(TruncToInt32(TurnAngleToward(tilt, e->angle, 2)));
    else e->angle = 0;
}

void StepFall(Enemy* e)
{
    ++e->childCount;
    // Every second frame, a debris effect with a random look and direction.
    if (e->childCount % 2 == 0) {
        const uint16_t draw = static_cast<uint16_t>(rand_game() % 1024);
        const uint16_t move = static_cast<uint16_t>(rand_game() % 1024);
        SpawnEffect(2, draw, move, 1, e->mapX, e->mapY, 3.2, 1.0);
    }
    if (e->childCount >= 33) {
        // From the 33rd frame, the wreck eases toward moving against the scroll and falls with a
        // quarter of gravity until it is below 288.
        e->velX = Approach(e->velX, 0.05, -gScrollSpeed);
        e->velY += gGravity * 0.25;
    }
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    if (e->viewY <= 288.0) return;
    e->childCount = 0;
    e->state = ENEMY_DESTROYED;
    // Only from EASY to HARD does the wreck count toward the quota. On harder settings, the
    // hand-over in ENEMY_DESTROYED leads on instead.
    if (gDifficulty <= DIFF_HARD) {
        e->countsForQuota = 1;
        gQuotaArmed = 1;
    }
}

void StepScrollAndGauge(Enemy* e)
{
    double target = 6.4;
    // The scroll is only ever raised toward the target, never lowered. During arrival the target
    // depends on the boss's x: viewX 300 gives 1.0.
    if (e->phase == S7B3_ARRIVING && e->state == ENEMY_ACTIVE) target = e->viewX < 256 ? 0.0 : e->viewX < 384 ? 1.0 : 2.0;
    if (gScrollSpeed < target) gScrollSpeed = Approach(gScrollSpeed, 0.05, target);
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(e->hitPoints, e->maxHitPoints, 1);
}

// A piece of the burning trail: it stays where it was left on the screen and burns out.
void StepTrail(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->auxB[0] = 1;
        e->blendMode = DRAWBLEND_ADD;
        e->alpha = 255;
        e->hitPoints = -1;
        e->radius = 48.0;
        e->hitRadius[0] = 24;
        e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
        e->cullMargin = 72.0;
        e->collisionMode = 1;
        e->state = ENEMY_ACTIVE;
        return;   // it starts to burn out from the next frame
    }
    MapFromView(e);
    if (e->age % 2 == 0) ++e->frame;
    if (e->frame > 7) e->collisionMode = 0;
    if (e->frame >= 10) e->state = ENEMY_REMOVE;
}

}  // namespace

void EnemyS7_ThirdBoss(Enemy* e)
{
    // On its first frame a trail is told apart by a cell of 4 to 9. After that, the auxB[0] flag
    // it sets marks it, since its cell keeps changing.
    if ((e->state == ENEMY_NEW && e->frame >= 4 && e->frame <= 9) || e->auxB[0] == 1) {
        StepTrail(e);
        return;
    }
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);   // the scroll and the gauge run from this first frame on
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        SpawnLargeExplosionB(1, 1, e->mapX, e->mapY);
        e->state = ENEMY_FINISHED;
        AddScore(KILL_SCORE);
        e->velX = e->velY = 0.0;
        e->childCount = 0;
        // Picks the wreck's cell from the cell the boss showed.
        e->frame = e->frame > 1 ? 11 : 10;
        break;
    case ENEMY_FINISHED:
        StepFall(e);
        break;
    case ENEMY_DESTROYED:
        // The chain is handed over once, on the first destroyed frame, and the record goes on the
        // next.
        if (e->childCount == 0) HandOverChain(e);
        if (++e->childCount >= 2) e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
    // Runs in every state, so the scroll and gauge update from the first frame through the fall.
    StepScrollAndGauge(e);
}
