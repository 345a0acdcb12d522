// The drill car of the first boss's fight: it races in from the left, brakes and drills
// into the boss's armour plate (which breaks after 128 frames of drilling); the lower
// claw knocks it up, the upper claw smashes it and it tumbles out of the view.
#include <cstdint>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/circle_overlap.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/rotated_offsets.h"
#include "playfield/screen_shake.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"

namespace {

constexpr int16_t DRILL_PART = 27;
constexpr int32_t FIRST_BOSS = 24;
constexpr int LOWER_CLAW = 13, UPPER_CLAW = 5;
constexpr int32_t KNOCKED = 1000;
constexpr int16_t SE_DRILL_GO = 49, SE_DRILL_ATTACK = 50;

enum Phase : int16_t { RACING = 0, BRAKING = 1, DRILLING = 2, KNOCKED_UP = 3, SMASHED = 4 };

// The spin angle and its step per frame.
double& Spin(Enemy* e) { return e->scratch1; }
double& SpinStep(Enemy* e) { return e->scratch2; }

void SetVelocity(Enemy* e, double angle)
{
    e->velX = e->speed * CosAtF(angle);
    e->velY = e->speed * SinAtF(angle);
}

void Turn(Enemy* e)
{
    Spin(e) = WrapAngle(Spin(e) + SpinStep(e));
    e->angle = static_cast<int16_t>(TruncToInt32(Spin(e)));
}

// The first boss through gBossScrollDir, and one of its claws; null when either is gone.
Part* Claw(int index)
{
    const int16_t slot = gBossScrollDir;
    if (slot < 0 || slot >= ENEMY_POOL_SIZE || gEnemies[slot].typeId != FIRST_BOSS) return nullptr;
    return PieceA(&gEnemies[slot], index);
}

// How many of the car's three circles overlap the claw's first circle.
int ClawHits(const Enemy* e, const Part* claw)
{
    if (claw == nullptr || claw->hitRadius[0] == 0 || claw->hitRadius[0] == NO_SLOT) return 0;
    int hits = 0;
    for (int i = 0; i < 3; ++i) {
        const double x = RotateOffsetX(e->viewX, e->hitOffsetX[i], e->hitOffsetY[i], e->angle);
        const double y = RotateOffsetY(e->viewY, e->hitOffsetX[i], e->hitOffsetY[i], e->angle);
        if (CirclesOverlap(static_cast<int16_t>(e->hitRadius[i]), static_cast<int16_t>(claw->hitRadius[0]), x, y,
                           claw->viewX, claw->viewY))
            ++hits;
    }
    return hits;
}

void TrailExplosion(const Enemy* e)
{
    if (e->age % 2 == 0)
        SpawnEffect(1, static_cast<uint16_t>(rand_game() % 1024), 0, 0, e->mapX, e->mapY, 0.0, 1.0);
}

void SetUp(Enemy* e)
{
    struct Piece {
        double dx, dy;
        int32_t angle;
        int cell;
    };
    static constexpr Piece PIECES[5] = {
        {288, 16, 0, 0}, {-189, -23, 512, 4}, {-96, 68, 256, 7}, {0, 68, 256, 7}, {96, 68, 256, 7},
    };
    Part* head = nullptr;
    for (int i = 0; i < 5; ++i) {
        Part* p = AttachPieceA(e, i, DRILL_PART, PIECES[i].dx, PIECES[i].dy, PIECES[i].angle, nullptr, PIECES[i].cell);
        if (p == nullptr) return;
        if (i == 0) head = p;
    }
    AttachPieceA(e, 5, DRILL_PART, 68, 0, 0, head, 10);
}

}  // namespace

void EnemyS7_DrillCar(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 192.0;
        e->cullMargin = -1.0;
        e->hitPoints = e->maxHitPoints = -1;
        e->collisionMode = 0;
        for (int i = 0; i < 3; ++i) {
            e->hitRadius[i] = 64;
            e->hitOffsetX[i] = static_cast<int16_t>((i == 0) ? 0 : (i == 1 ? -64 : 64));
            e->hitOffsetY[i] = 0;
        }
        // A piece the pool refuses marks the car for removal, but the car makes itself active
        // after its pieces, so it drives on with what it got; no piece is hung on a missing one.
        SetUp(e);
        e->speed = 3.6;
        e->state = ENEMY_ACTIVE;
        e->angleF = 0.0;
        e->angle = 0;
        e->childCount = 0;
        e->viewX = -1152.0;
        e->viewY -= 16.0;
        MapFromView(e);
        gBossSlot = static_cast<int16_t>(e->slotIndex);
        gScrollSpeed = 0.0;
        SetVelocity(e, 0.0);
        Spin(e) = e->angle;
        SpinStep(e) = 4.0;
        RequestSoundEffect(0, SE_DRILL_GO);
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    if (e->frame == 1) e->cullMargin = 416.0;
    e->mapX += e->velX;
    e->mapY += e->velY;
    ViewFromMap(e);
    if (gBossScrollDir < 0) {
        // The boss is gone: the car drifts down, turning, and is removed off view (also a
        // car that had not stopped yet, which would otherwise fall for ever).
        e->cullMargin = 416.0;
        e->velY += gGravity * 0.25;
        Turn(e);
        return;
    }
    switch (e->phase) {
    case RACING:
        e->speed += 0.1;
        SetVelocity(e, TruncToInt32(e->angleF));
        if (e->viewX >= -244.0) e->phase = BRAKING;
        break;
    case BRAKING:
        SetVelocity(e, e->angleF);
        e->speed = Approach(e->speed, 4.0, 0.0);
        if (e->speed == 0.0) {
            e->cullMargin = 416.0;
            e->phase = DRILLING;
            Spin(e) = e->angle;
            SpinStep(e) = 4.0;
            RequestSoundEffect(1, SE_DRILL_ATTACK);
        }
        break;
    case DRILLING: {
        Turn(e);
        SpinStep(e) = -SpinStep(e);
        SetVelocity(e, e->angleF);
        if (++e->childCount >= 140) e->speed += 0.04;
        StartScreenShake(4);
        const Part* claw = Claw(LOWER_CLAW);
        const int hits = ClawHits(e, claw);
        for (int i = 0; i < hits; ++i) SpawnSmallExplosionB(1, 1, claw->mapX, claw->mapY);
        if (hits > 0) {
            e->childCount = KNOCKED;
            e->speed = 4.8;
            e->angleF = 768.0;
            e->phase = KNOCKED_UP;
            Spin(e) = e->angle;
            SpinStep(e) = 1.0;
            SetVelocity(e, 768.0);
        }
        break;
    }
    case KNOCKED_UP: {
        e->velY += gGravity * 0.25;
        Turn(e);
        TrailExplosion(e);
        gBossSlot = -1;
        const Part* claw = Claw(UPPER_CLAW);
        const int hits = claw != nullptr && claw->workPhase >= 3 ? ClawHits(e, claw) : 0;
        for (int i = 0; i < hits; ++i) {
            SpawnLargeExplosionB(1, 1, claw->mapX, claw->mapY);
            for (int d = -128; d <= 128; d += 64)
                SpawnEffect(0, static_cast<uint16_t>(rand_game() % 1024), 0, 0, RotateOffsetX(e->mapX, d, 0, e->angle),
                            RotateOffsetY(e->mapY, d, 0, e->angle), 0.0, 1.0);
        }
        if (hits > 0) {
            e->speed = 7.2;
            e->angleF = 288.0;
            e->phase = SMASHED;
            e->frame = 1;
            Spin(e) = e->angle;
            SpinStep(e) = -8.0;
            SetVelocity(e, 288.0);
        }
        break;
    }
    default:
        e->velY += gGravity;
        Spin(e) = WrapAngle(Spin(e) + SpinStep(e));
        TrailExplosion(e);
        break;
    }
    e->angle = static_cast<int16_t>(TruncToInt32(Spin(e)));
}
