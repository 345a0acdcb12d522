// Stage 6 boss: the craft that comes down, hovers over the ship with blade attacks, swings
// its arms late in the fight (and so loses the ship it holds), and glides to its burst
// when its main cannon is destroyed; and the carrier that takes the saved ship away.
#include <cmath>
#include <cstdlib>

#include "core/achievements.h"
#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_movement.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/score.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_boss_layout.h"
#include "stages/stage5-8/hit_circles.h"

namespace {

constexpr int32_t FINAL_SCORE = 100000;
// EnemyS6_Boss checks this cell before the state, so a carrier never runs the boss states.
constexpr uint16_t CARRIER_FRAME = 4;

void SpawnLayout(Enemy* e)
{
    // Each row gives a slot index, part type, cell, offset, angle and parent slot (-1 for the
    // body). Every parent slot is made by an earlier row, so PieceA finds it.
    struct Piece { int index, type, cell; double dx, dy; int angle, parent; };
    static constexpr Piece LAYOUT[S6B_PIECES] = {
        {8, 32, 0, 0, 80, 0, -1},       {1, 33, 0, -160, 320, 448, 8}, {2, 33, 2, 152, 0, 960, 1},
        {3, 33, 4, 152, 0, 960, 2},     {0, 33, 6, 152, 0, 960, 3},    {5, 33, 1, 160, 40, 64, 8},
        {6, 33, 3, 152, 0, 64, 5},      {7, 33, 5, 152, 0, 64, 6},     {4, 33, 7, 152, 0, 64, 7},
        {9, 24, 0, 0, 128, 0, -1},      {10, 24, 4, 0, 135, 256, -1},  {11, 24, 5, 0, 135, 768, -1},
        {12, 25, 0, -183, 73, 512, -1}, {13, 25, 2, 202, 0, 896, 12},  {14, 25, 4, 202, 0, 896, 13},
        {15, 25, 6, 202, 0, 924, 14},   {16, 25, 1, 183, 73, 0, -1},   {17, 25, 3, 202, 0, 128, 16},
        {18, 25, 5, 202, 0, 128, 17},   {19, 25, 7, 202, 0, 100, 18},  {20, 25, 10, 672, 0, 0, 15},
        {21, 25, 10, 672, 0, 0, 19},    {22, 34, 3, 0, 0, 0, 0},
    };
    for (const Piece& p : LAYOUT) {
        Part* parent = p.parent < 0 ? nullptr : PieceA(e, p.parent);
        // A missing parent or any refused attach removes the boss.
        if ((p.parent >= 0 && !parent) || !AttachPieceA(e, p.index, p.type, p.dx, p.dy, p.angle, parent, p.cell)) {
            e->state = ENEMY_REMOVE;
            return;
        }
    }
}

void SetUpBoss(Enemy* e)
{
    // The quota boss is built whole or waits for room: a boss removed for a full pool
    // would leave the stage uncleared for good.
    if (CountFreeParts() < S6B_PIECES) return;
    gShipSaved = 0;
    e->radius = 256.0;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = -1;
    static constexpr uint16_t R[3] = {110, 110, 127};
    static constexpr int16_t X[3] = {-121, 121, 0};
    static constexpr int16_t Y[3] = {23, 23, -54};
    SetHitCircles(e, R, X, Y);
    e->speed = 6.4;
    e->angleF = 256.0;
    e->frame = 0;
    e->angle = 0;
    e->viewX = 0.0;
    // It starts far above the view, heading 256 at 6.4.
    e->viewY = -1152.0;
    MapFromView(e);
    SpawnLayout(e);
    if (e->state == ENEMY_REMOVE) return;
    e->phase = -4;
    e->countsForQuota = 1;
    gBossPresent = 1;
    e->timeLimit = 3600;
    e->childCount = 0;
    e->childrenEnded = 0;
}

void Move(Enemy* e)
{
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    MoveWithCollision(-1, e, 0, 0);
}

void TurnTilt(Enemy* e, double goal, double step)
{
    e->angle = static_cast<int16_t>(TurnAngleToward(goal, e->angle, step));
}

void Hover(Enemy* e, double toTarget)
{
    e->angleF = TurnAngleToward(toTarget, e->angleF, 8.0);
    // The speed goal falls with misalignment: 1.5 when aimed at the target, 0.75 at 256 off, 0 at
    // 512.
    e->speed = Approach(e->speed, 0.8, (512.0 - std::fabs(AngleDiff(e->angleF, toTarget))) * 1.5 / 512.0);
}

int32_t BladePause(const Enemy* e)
{
    const Part* left = PieceA(e, S6B_LEFT_RAIL_END);
    const Part* right = PieceA(e, S6B_RIGHT_RAIL_END);
    // The pause is 240 frames, plus 80 for each rail end showing its cell (6 left, 7 right); both
    // together give 400.
    return 240 + (left && left->frame == 6 ? 80 : 0) + (right && right->frame == 7 ? 80 : 0);
}

void StepBoss(Enemy* e)
{
    const Part* cannon = PieceA(e, S6B_CANNON);
    // The boss dies once its cannon is missing, removed or dying or later.
    if (!cannon || cannon->state == PART_REMOVE || cannon->state >= PART_DYING) {
        e->state = ENEMY_DYING;
        return;
    }
    const Part* leftBlade = PieceA(e, S6B_LEFT_BLADE);
    if (Part* rightBlade = PieceA(e, S6B_RIGHT_BLADE); rightBlade && leftBlade) {
        // The right blade takes the left blade's values every frame.
        rightBlade->auxA[0] = leftBlade->auxA[0];
        rightBlade->auxA[1] = leftBlade->auxA[1];
    }
    const int32_t pause = BladePause(e);
    // The frame the time runs out is the frame the boss gives up.
    if (e->timeLimit > 0) --e->timeLimit;
    if (e->timeLimit <= 0 && e->phase < 100) e->phase = 100;
    Move(e);
    // The tilt is the aim angle less 256, clamped to 64 either way of 0.
    const double tilt = ClampAngleToArc(0, -64, 64, WrapAngle(AimAngleFromPoint(e->mapX, e->mapY) - 256.0));
    // The target is the one set by last frame's phase step.
    const double toTarget = AngleBetween(e->viewX, e->viewY, e->scratch5, e->scratch6);

    switch (e->phase) {
    case -4:
        if (e->viewY > -752.0) {
            e->phase = -3;
            e->childCount = 0;
        }
        break;
    case -3:
        // Braking by 0.4 from 6.4 takes 16 frames, then the boss waits 100 more.
        e->speed = Approach(e->speed, 0.4, 0.0);
        if (e->speed == 0.0 && ++e->childCount > 100) e->phase = -2;
        break;
    case -2: {
        Part* arm = PieceA(e, S6B_LEFT_ARM_ROOT);
        // The left arm root eases down by 2.5 a frame to an offset of 40, and the next phase waits
        // for it unless the arm is gone.
        if (arm) arm->offsetY = Approach(arm->offsetY, 2.5, 40.0);
        e->speed = Approach(e->speed, 0.4, 4.8);
        if (e->viewY > -192.0 && (!arm || arm->offsetY <= 40.0)) {
            e->phase = -1;
            e->childCount = 0;
        }
        break;
    }
    case -1:
        e->speed = Approach(e->speed, 0.4, 0.0);
        if (e->speed == 0.0) {
            e->scratch5 = e->scratch6 = 0.0;
            e->phase = 0;
        }
        break;
    case 0:
    case 1:
        Hover(e, toTarget);
        // The target follows the aim point. For example, an aim Y of 100 gives -340, which is
        // clamped to -270.
        e->scratch5 = -GetAimPointX() / 3.0;
        e->scratch6 = GetAimPointY() - 440.0;
        if (e->scratch6 < -270.0) e->scratch6 = -270.0;
        if (e->age % 2 == 0) TurnTilt(e, tilt, 1.0);
        if (e->phase == 0 && e->age > 1800) e->phase = 10;
        ++e->childCount;
        // childCount counts hovering frames, and childrenEnded is set once it reaches the blade
        // pause.
        if (e->childrenEnded == 0 && e->childCount >= pause) e->childrenEnded = 1;
        break;
    case 10:
        Hover(e, toTarget);
        e->scratch5 = 0.0;
        e->scratch6 = -312.0;
        TurnTilt(e, 0.0, 1.0);
        break;
    // Phase 100 brakes by 1.6 a frame, and phase 101 then climbs at 768, accelerating to 8 until
    // it leaves the view and arms the quota.
    case 100:
        TurnTilt(e, 0.0, 1.0);
        e->speed = Approach(e->speed, 1.6, 0.0);
        if (e->speed == 0.0) e->phase = 101;
        break;
    case 101:
        TurnTilt(e, 0.0, 1.0);
        e->speed = Approach(e->speed, 0.4, 8.0);
        e->angleF = 768.0;
        if (DespawnIfOffView(e)) gQuotaArmed = 1;
        break;
    default:
        break;
    }
    // The gauge shows the cannon's hit points only while the boss is still active.
    if (e->state == ENEMY_ACTIVE) AddToBossGauge(cannon->hitPoints, cannon->maxHitPoints, 1);
}

void FinalBurst(Enemy* e)
{
    SpawnHugeExplosion(1, 1, e->mapX, e->mapY + 40.0);
    static constexpr double BURSTS[8][2] = {{-120, 65}, {120, 65}, {-200, 130}, {200, 130},
                                            {-230, 160}, {230, 160}, {-260, 100}, {260, 100}};
    for (const auto& b : BURSTS)
        SpawnEffect(16, static_cast<uint16_t>(rand_game() % 1024), 0, 0, e->mapX + b[0], e->mapY + b[1], 0.0, 1.0);
    SpawnEffect(4, 0, 0, 1, e->mapX, e->mapY + 80.0, 1.0, 1.0);
    RequestSoundEffect(1, 21);
    ShakeScreenFor(60);
    AddScore(FINAL_SCORE);
    e->state = ENEMY_REMOVE;
    UnlockUnlessReplay(KILLBOSS_6_2);
    // gShipSaved is cleared at boss set-up and set only by a carrier, so this unlock needs a
    // carrier made during this fight.
    if (gShipSaved > 0) UnlockUnlessReplay(SAVESHIP);
}

void StepGlide(Enemy* e)
{
    // The glide runs toward (0, -256): scratch1 holds the distance and scratch2 the ground
    // covered, and braking starts once it is covered.
    TurnTilt(e, 0.0, 2.0);
    Move(e);
    e->scratch2 += e->speed;
    if (e->scratch2 >= e->scratch1) e->speed = Approach(e->speed, 0.2, 0.0);
    if (e->age == 64) gQuotaArmed = 1;
    if (e->age == 65) e->countsForQuota = 1;
    // Before the burst, every other frame adds a random effect within 200 horizontally and 110
    // vertically of the body.
    if (e->age > 128 && e->speed == 0.0) {
        FinalBurst(e);
    } else if (e->age % 2 == 0) {
        const int dy = rand_game() % 221 - 110;
        const int dx = rand_game() % 401 - 200;
        SpawnEffect(16, static_cast<uint16_t>(rand_game() % 1024), 0, 0, e->mapX + dx, e->mapY + dy, 0.0, 1.0);
    }
}

void StepBossDeath(Enemy* e)
{
    if (e->state == ENEMY_DYING) {
        SpawnHugeExplosion(1, 1, e->mapX + 32.0, e->mapY);
        e->state = ENEMY_FINISHED;
        e->age = 0;
    } else if (e->state == ENEMY_FINISHED) {
        TurnTilt(e, 0.0, 2.0);
        // The boss brakes by 0.5 a frame on its last heading, then starts the glide at 3.2. It
        // counts for the quota again from glide age 65.
        e->speed = Approach(e->speed, 0.5, 0.0);
        Move(e);
        if (e->speed == 0.0) {
            e->angleF = AngleBetween(e->viewX, e->viewY, 0.0, -256.0);
            e->scratch1 = std::hypot(e->viewX, e->viewY + 256.0);
            e->scratch2 = 0.0;
            e->speed = 3.2;
            e->age = 0;
            e->countsForQuota = 0;
            e->state = ENEMY_DESTROYED;
        }
    } else if (e->state == ENEMY_DESTROYED) {
        StepGlide(e);
    }
}

void StepCarrier(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 180.0;
        e->cullMargin = 360.0;
        e->state = ENEMY_ACTIVE;
        e->collisionMode = 0;
        e->survivesStageClear = 1;
        // The ship counts as saved as soon as the carrier is made.
        gShipSaved = 1;
        // Without room for the ship the carrier removes itself; the ship counts as saved.
        AttachPieceB(e, 0, 34, 65.0, -12.0, e->angle, nullptr, 2);
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    if (e->phase == 0) {
        TurnTilt(e, 0.0, 2.0);
        // The carrier steers vertically until it is within 112 of the middle, and pushes right
        // until it is past -304. Once it is level, at rest and older than 96 frames, it adds its
        // jet and leaves.
        const double goalY = e->viewY < -112.0 ? 1.6 : e->viewY > 112.0 ? -1.6 : 0.0;
        e->velY = Approach(e->velY, 0.4, goalY);
        e->velX = Approach(e->velX, 0.4, e->viewX < -304.0 ? 1.6 : 0.0);
        if (e->angle == 0 && e->velX == 0.0 && e->velY == 0.0 && e->age > 96) {
            e->phase = 1;
            // Without room for its jet flame the carrier removes itself.
            AttachPieceA(e, 0, 33, -27.0, -17.0, 512, nullptr, 10);
        }
    } else {
        // In phase 1 it accelerates right by 0.2 a frame to 16.
        e->velX = Approach(e->velX, 0.2, 16.0);
    }
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    // The carrier grows by 0.25 a frame toward 125 percent.
    e->scalePercent = Approach(e->scalePercent, 0.25, 125.0);
}

}  // namespace

void EnemyS6_Boss(Enemy* e)
{
    if (e->frame == CARRIER_FRAME) {
        StepCarrier(e);
        return;
    }
    switch (e->state) {
    case ENEMY_NEW:
        SetUpBoss(e);
        break;
    case ENEMY_ACTIVE:
        StepBoss(e);
        break;
    default:
        StepBossDeath(e);
        break;
    }
}
