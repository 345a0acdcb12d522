// The fourth boss of the stage 7 chain (INSANE and ULTRA): a core with two long jointed
// arms that flies in from the left pushing the drill car's wreck, turns about, and then
// shuttles between the right edge and the middle of the view, keeping opposite the ship
// with its arms reaching toward it. It ends the stage: destroyed it falls out of the view
// for 50000 points, timed out it leaves to the right. Also its charge shot and aimed shot.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/game_random.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "core/balance_table.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/view_coordinates.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/score.h"
#include "playfield/ship_position.h"
#include "playfield/player_ship.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/allocated_enemy.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage7_fourth_boss.h"

namespace {

// Only the maximum is set here. hitPoints stays -1 until the arrival refills it, so the boss gauge
// stays off until then.
constexpr int32_t FULL_HIT_POINTS = 9600;
constexpr int32_t SCORE_VALUE = 19400;
constexpr int32_t TIME_LIMIT = 3600;
constexpr int32_t KILL_SCORE = 50000;
constexpr int32_t MUSIC_CUE_CODE = 86;
constexpr int16_t MUSIC_STOP = 5;
constexpr int BOSS_MUSIC = 2;
constexpr int16_t SE_BOSS_DEATH = 21;

// These scratch fields are reused by phase. They hold the turn rate and facing while arriving and
// following, and the x and y braking rates while levelling.
double& TurnRate(Enemy* e) { return e->scratch1; }
double& Facing(Enemy* e) { return e->scratch2; }

struct PieceRow {
    int index, type;
    double dx, dy;
    int32_t angle;
    int parent;   // list-B index of the parent, -1 = the boss
    int cell;
};

// In the order they are made: a parent always comes before what hangs on it.
constexpr PieceRow PIECES[] = {
    {0, 29, -48, 0, 0, -1, 0},      {3, 29, -16, -16, 0, 0, 2},     {2, 30, -112, 22, 256, 3, 2},
    {1, 30, -32, 22, 256, 3, 1},    {6, 29, -128, 0, 0, 3, 2},      {5, 30, -112, 22, 256, 6, 4},
    {4, 30, -32, 22, 256, 6, 3},    {9, 29, -128, 0, 0, 6, 4},      {8, 30, -112, 22, 256, 9, 6},
    {7, 30, -32, 22, 256, 9, 5},    {10, 29, -48, 0, 0, -1, 1},     {13, 29, -16, 16, 0, 10, 3},
    {12, 30, -112, -22, 768, 13, 2}, {11, 30, -32, -22, 768, 13, 1}, {16, 29, -128, 0, 0, 13, 3},
    {15, 30, -112, -22, 768, 16, 4}, {14, 30, -32, -22, 768, 16, 3}, {19, 29, -128, 0, 0, 16, 5},
    {18, 30, -112, -22, 768, 19, 6}, {17, 30, -32, -22, 768, 19, 5}, {20, 29, 32, -16, 0, 0, 10},
    {21, 29, -80, 0, 0, 3, 9},      {22, 29, -80, 0, 0, 6, 8},      {23, 29, -96, 0, 0, 9, 6},
    {24, 29, 32, 16, 0, 10, 13},    {25, 29, -80, 0, 0, 13, 12},    {26, 29, -80, 0, 0, 16, 11},
    {27, 29, -96, 0, 0, 19, 7},     {32, 30, -144, 16, 0, -1, 8},   {33, 30, -432, 0, 0, -1, 9},
    {28, 27, -189, -23, 512, 32, 4}, {29, 27, -96, 68, 256, 32, 7}, {30, 27, 0, 68, 256, 32, 7},
    {31, 27, 96, 68, 256, 32, 7},   {34, 29, -20, 0, 0, -1, 14},
};

// PieceB can only find a parent that an earlier row made, and the table lists parents first. A
// missing parent drops its whole branch.
void MakePieces(Enemy* e)
{
    for (const PieceRow& row : PIECES) {
        Part* parent = nullptr;
        if (row.parent >= 0) {
            parent = PieceB(e, row.parent);
            // A piece whose parent could not be made is left out with it.
            if (parent == nullptr) continue;
        }
        AttachPieceB(e, row.index, row.type, row.dx, row.dy, row.angle, parent, row.cell);
    }
}

void SetUp(Enemy* e)
{
    if (Enemy* cue = AllocateEnemyAt(MUSIC_CUE_CODE, 0, 0.0, 0.0)) cue->frame = MUSIC_STOP;
    e->radius = 48.0;
    e->maxHitPoints = FULL_HIT_POINTS;
    e->cullMargin = -1.0;
    e->scoreValue = SCORE_VALUE;
    e->hitPoints = -1;
    e->hitRadius[0] = 48;
    e->hitOffsetX[0] = -9;
    e->hitOffsetY[0] = 0;
    MakePieces(e);
    e->speed = 1.6;
    e->frame = 0;
    e->state = ENEMY_ACTIVE;
    e->angle = 512;
    e->timeLimit = TIME_LIMIT;
    e->childCount = e->childrenLeft = 0;
    e->phase = S7B4_ENTERING;
    e->countsForQuota = 1;
    e->viewX = -884.0;
    e->viewY = 192.0;
    MapFromView(e);
    e->collisionMode = 0;
    e->soundSet = 2;
}

void Arrive(Enemy* e)
{
    // childCount counts the frames of arrival. For the first seven of them the boss flashes,
    // becomes hittable and is refilled to 9600 each frame.
    ++e->childCount;
    if (e->childCount < 8) {
        e->flashTimer = 255;
        e->collisionMode = 2;
        e->hitPoints = e->maxHitPoints;
    }
    e->speed = Approach(e->speed, 0.05, 0.0);
    // Far from facing 0, the rate builds by 0.1 per frame toward 8, and a rate below 1 truncates
    // to no turn at all, so the turn starts about ten frames in. Within 96 of 0 the rate eases
    // toward 1 so the boss settles.
    if (std::abs(AngleDiff(0, e->angle)) <= 96) TurnRate(e) = Approach(TurnRate(e), 0.5, 1.0);
    else TurnRate(e) = Approach(TurnRate(e), 0.1, 8.0);
    e->angle = TurnAngleTowardZero(e->angle, static_cast<int16_t>(TruncToInt32(TurnRate(e))));
    // Once it faces 0 and has stopped, it heads right at 6.4 and seeds Facing, so the
    // ship-following turn starts from 0.
    if (e->angle == 0 && e->speed == 0.0) {
        e->velX = 6.4;
        TurnRate(e) = 0.0;
        e->phase = S7B4_RIGHT;
        e->childCount = 0;
        Facing(e) = e->angle;
    }
}

// Shuttling: brake once past the turning line, hold 400 frames, then go the other way.
void Shuttle(Enemy* e, bool pastLine, double nextVelocity, int16_t nextPhase)
{
    // Past the line velX brakes by 0.2 per frame, from 6.4 to 0 in 32 frames, carrying the boss
    // about 99 units further. The counter runs only while fully stopped, so the boss holds 400
    // frames before it reverses.
    if (pastLine) e->velX = Approach(e->velX, 0.2, 0.0);
    if (e->velX == 0.0) ++e->childCount;
    if (e->childCount > 400) {
        e->velX = nextVelocity;
        e->phase = nextPhase;
        e->childCount = 0;
    }
}

void StepPhase(Enemy* e)
{
    switch (e->phase) {
    case S7B4_ENTERING:
        // angleF heads for the point (96, 0) in the view. While the phase is below zero,
        // StepActive turns speed along angleF into velocity.
        e->angleF = AngleBetween(e->viewX, e->viewY, 96.0, 0.0);
        e->speed = 2.4;
        e->phase = S7B4_FLYING_IN;
        break;
    case S7B4_FLYING_IN:
        if (std::hypot(e->viewX - 96.0, e->viewY) <= 32.0) {
            TurnRate(e) = 0.0;
            e->phase = S7B4_ARRIVING;
            e->childCount = 0;
        }
        break;
    case S7B4_ARRIVING: Arrive(e); break;
    case S7B4_RIGHT: Shuttle(e, e->viewX > 288.0, -6.4, S7B4_LEFT); break;
    case S7B4_LEFT: Shuttle(e, e->viewX < 192.0, 6.4, S7B4_RIGHT); break;
    case S7B4_TIMED_OUT:
        e->phase = S7B4_LEVELLING;
        // These rates bring each speed to zero in 60 frames; a velX of 6.4, for instance, brakes
        // by about 0.107 per frame.
        TurnRate(e) = std::fabs(e->velX) / 60;
        Facing(e) = std::fabs(e->velY) / 60;
        break;
    case S7B4_LEVELLING:
        e->angle = static_cast<int16_t>(TruncToInt32(TurnAngleToward(0.0, e->angle, 4.0)));
        e->velX = Approach(e->velX, TurnRate(e), 0.0);
        e->velY = Approach(e->velY, Facing(e), 0.0);
        if (e->angle == 0 && e->velX == 0.0 && e->velY == 0.0) e->phase = S7B4_LEAVING;
        break;
    case S7B4_LEAVING:
        e->velX = Approach(e->velX, 0.1, 6.4);
        // Ended, not destroyed: the quota counts it as it goes.
        if (DespawnIfOffView(e)) gQuotaArmed = 1;
        break;
    default:
        break;
    }
}

// Opposite the ship across the view's centre line at half its distance, back turned to
// it so that the arms reach for it.
void FollowAimPoint(Enemy* e)
{
    // The target y is minus half the aim point's y, so an aim point at 100 puts the target at -50.
    // Within 4 of the target the speed aims at zero; otherwise it aims at 4.8 toward it, eased by
    // 0.05 per frame.
    const double t = -0.5 * GetAimPointY();
    double v = 0.0;
    if (std::fabs(e->viewY - t) > 4) v = e->viewY < t ? 4.8 : -4.8;
    e->velY = Approach(e->velY, 0.05, v);
    const int16_t a = AngleBetween(e->viewX, e->viewY, GetAimPointX(), GetAimPointY());
    // With the aim point within 64 of straight ahead the rate eases toward 1, otherwise toward 4.
    // The facing turns toward the aim angle plus 512 by the whole part of that rate.
    if (std::abs(AngleDiff(0, a)) <= 64) TurnRate(e) = Approach(TurnRate(e), 0.5, 1.0);
    else TurnRate(e) = Approach(TurnRate(e), 0.1, 4.0);
    Facing(e) = TurnAngleToward(WrapAngle(a + 512), Facing(e), std::trunc(TurnRate(e)));
    e->angle = static_cast<int16_t>(TruncToInt32(Facing(e)));
}

void StepActive(Enemy* e)
{
    // Hit points are read at the start of the frame. The gauge shows only while they are above
    // zero, which is from the arrival on.
    const int32_t h = e->hitPoints, full = e->maxHitPoints;
    if (e->phase < 0) {
        e->velX = e->speed * CosAtF(e->angleF);
        e->velY = e->speed * SinAtF(e->angleF);
    }
    // The time limit runs only while collision is on, which is from the arrival on.
    if (e->timeLimit > 0 && e->collisionMode != 0) --e->timeLimit;
    if (e->timeLimit <= 0 && e->phase < S7B4_TIMED_OUT) e->phase = S7B4_TIMED_OUT;
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    StepPhase(e);
    if (e->phase >= 0 && e->phase <= 99) FollowAimPoint(e);
    // From arrival on, the boss music is restarted whenever gMusicSlot holds another piece and the
    // death timer is clear.
    if (e->phase >= S7B4_ARRIVING && gDeathTimer == 0 && gMusicSlot != BOSS_MUSIC) {
        StopMusic();
        PlayMusic(BOSS_MUSIC);
    }
    if (h > 0 && full > 0) AddToBossGauge(h, full, 1);
}

void StepFall(Enemy* e)
{
    // While falling, the boss drifts toward -3.2 across and gains a quarter of gravity each frame.
    // On reaching y 372 it explodes, shakes the screen for 60 frames and pays 50000.
    e->velX = Approach(e->velX, 0.05, -3.2);
    e->velY += gGravity * 0.25;
    if (e->viewY >= 372.0) e->velY = 0.0;
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    if (e->viewY >= 372.0) {
        SpawnHugeExplosion(1, 2, e->mapX - 20, e->mapY);
        SpawnEffect(4, 0, 0, 1, e->mapX - 20, e->mapY, 1.0, 1.0);
        RequestSoundEffect(1, SE_BOSS_DEATH);
        ShakeScreenFor(60);
        AddScore(KILL_SCORE);
        e->state = ENEMY_REMOVE;
        return;
    }
    // On two frames of every four, a spark appears within 48 of the centre on each axis (rand % 97
    // - 48 spans -48 to 48). The sparks alternate between types 17 and 27 and are drawn at a
    // random angle below 1024.
    const int32_t step = e->age % 4;
    if (step != 0 && step != 2) return;
    const double dy = rand_game() % 97 - 48;
    const double dx = rand_game() % 97 - 48;
    const uint16_t draw = static_cast<uint16_t>(rand_game() % 1024);
    SpawnEffect(step == 0 ? 17 : 27, draw, 0, 0, e->mapX + dx, e->mapY + dy, 0.0, 1.0);
}

}  // namespace

void EnemyS7_FourthBoss(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        StepActive(e);
        break;
    case ENEMY_DYING:
        SpawnLargeExplosion(1, 2, e->mapX, e->mapY);
        e->state = ENEMY_DESTROYED;
        // The quota is armed at death, but the points wait until the fall ends.
        gQuotaArmed = 1;
        break;
    case ENEMY_DESTROYED:
        StepFall(e);
        break;
    default:
        break;
    }
    // In every state the scroll eases back toward 6.4 by 0.05 per frame.
    gScrollSpeed = Approach(gScrollSpeed, 0.05, 6.4);
}

void BulletS7_BossChargeShot(Bullet* b)
{
    constexpr int16_t SE_CHARGE = 51, SE_LAUNCH = 52;
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(0, SE_CHARGE);
        b->scalePercent = 0.0;
        b->hitRadius[0] = 0;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 32.0;
        b->cullMargin = -1.0;
        b->framesAlive = 99;
        // workF[0] keeps the shot's angle relative to its cannon, and workF[1] is its own heading.
        b->workF[0] = b->drawAngle;
        b->workF[1] = b->drawAngle;
    }
    const Part* cannon = b->parentPart;
    if (b->state == BULLET_ACTIVE) {
        double& heading = b->workF[1];
        if (b->mode == 0) {
            // While charging, the shot rides on the cannon and takes the cannon's angle plus its
            // own offset as its heading.
            if (cannon != nullptr && cannon->typeId >= 0) {
                heading = WrapAngleInt(TruncToInt32(cannon->angle) + TruncToInt32(b->workF[0]));
                b->viewX = cannon->viewX;
                b->viewY = cannon->viewY;
                BulletMapFromView(b);
            }
            b->velX = CosAtF(heading) * b->speed;
            b->velY = SinAtF(heading) * b->speed;
            // The scale grows by 4 per frame, so launch comes after 25 frames.
            b->scalePercent = Approach(b->scalePercent, 4.0, 100.0);
            const bool cannonGone = cannon == nullptr || cannon->typeId < 0 || cannon->state == PART_REMOVE ||
                                    cannon->state >= PART_DYING;
            if (b->scalePercent == 100.0) {
                b->mode = 1;
                RequestSoundEffect(0, SE_LAUNCH);
                // Launched, it lets go of the cannon, so it never reads a Part freed later.
                b->parentPart = nullptr;
            }
            if (cannonGone) b->state = BULLET_DYING;
        }
        // A shot launched this frame already flies in it, unless its cannon went in the same
        // frame: a dying shot stays where it charged.
        if (b->mode == 1 && b->state == BULLET_ACTIVE) {
            b->cullMargin = b->size;
            b->velX = CosAtF(heading) * b->speed;
            b->velY = SinAtF(heading) * b->speed;
            const int row = gCeaseFire != 0 ? static_cast<int>(DIFF_INSANE) : static_cast<int>(gDifficulty);
            // The launched shot turns toward the aim point by 1600 divided by the balance value,
            // which is held to at least 1; a value of 400 gives 4 per frame. gCeaseFire picks the
            // INSANE row instead of the current difficulty's.
            heading = TurnAngleToward(AimAngleFromPoint(b->mapX, b->mapY), heading, 1600.0 / std::max(1, gBalance[row][2]));
            b->viewX += b->velX;
            b->viewY += b->velY;
            BulletMapFromView(b);
        }
        // The hit radius grows with the charge: 33 at full scale and 16 at half (50 x 33 / 100).
        b->hitRadius[0] = static_cast<uint16_t>(TruncToInt32(b->scalePercent) * 33 / 100);
        b->drawAngle = WrapAngleInt(b->drawAngle + 32);
        if (b->age % 3 == 0) {
            ++b->animFrame;
            if (b->animFrame >= 4) b->animFrame = 0;
        }
        return;
    }
    // The boss has died: the shot shrinks away where it is.
    b->state = 4;
    // The shot shrinks by 10 per frame, so from 100 it is removed ten frames later.
    b->scalePercent = Approach(b->scalePercent, 10.0, 0.0);
    if (b->scalePercent < 2.0) b->state = BULLET_REMOVE;
}

void BulletS7_Aimed(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, 24);
        b->hitRadius[0] = 3;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        // workF[0] is the braking step, the speed split over p frames. workF[1] keeps the launch
        // speed for each restart.
        const int32_t p = BalancedInterval(2, 12, 0);
        b->mode = 0;
        b->bounces = 0;
        b->workF[0] = b->speed / p;
        b->drawAngle = b->angle;
        b->workF[1] = b->speed;
        b->size = 32.0;
        return;   // the first frame is set-up only: it flies from the next
    }
    if (b->state == BULLET_DYING) {
        StepBulletDying(b);
        return;
    }
    if (b->state != BULLET_ACTIVE) return;
    // bounces serves as the frame counter, and mode counts the stops, three at most.
    uint32_t& frames = b->bounces;
    if (b->mode < 3) {
        ++frames;
        // Take speed 3 with p = 6. After frame 12 the shot loses 0.5 per frame and stands at frame
        // 18, where the counter jumps to 1000. Twenty-five frames later it restarts at 3, aimed
        // anew at the aim point.
        if (frames > 12) b->speed = Approach(b->speed, b->workF[0], 0.0);
        if (b->speed == 0.0 && frames < 1000) frames = 1000;
        if (frames > 1024) {
            b->speed = b->workF[1];
            ++b->mode;
            frames = 0;
            b->angle = b->drawAngle = AimAngleFromPoint(b->mapX, b->mapY);
        }
    }
    b->velX = CosAt(b->angle) * b->speed;
    b->velY = SinAt(b->angle) * b->speed;
    b->viewX += b->velX;
    b->viewY += b->velY;
    b->tailViewX += b->velX;
    b->tailViewY += b->velY;
    BulletMapFromView(b);
    b->tailMapX = ViewToMapX(b->tailViewX);
    b->tailMapY = ViewToMapY(b->tailViewY);
    // A standing shot shows cells 4 and 5 unrotated, and a moving one shows 6 and 7, switching
    // every third age. A cell outside the pair snaps to the pair's first.
    const bool standing = b->speed == 0.0;
    if (standing) b->drawAngle = 0;
    const int32_t first = standing ? 4 : 6;
    if (b->animFrame < first || b->animFrame > first + 1) b->animFrame = first;
    else if (b->age % 3 == 0) b->animFrame = b->animFrame == first ? first + 1 : first;
}
