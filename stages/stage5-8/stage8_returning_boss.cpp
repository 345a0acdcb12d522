// The boss that returns in the ending: it enters from the left and stops near the view's
// centre; saved, the rescued ship shoots it down; not saved, it fires the one fatal shot
// at the ship and drifts back off to the left, where it explodes. Its arm, gun and core.
#include <cmath>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/bullet_update.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/limbs.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/player_ship.h"
#include "playfield/rotated_offsets.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage8.h"
#include "stages/stage5-8/swinging_tail.h"

namespace {

constexpr int16_t BOSS_PART = 26;
constexpr int GUN_INDEX = 3;
constexpr int GUN_CELL = 3;
constexpr int CORE_CELL = 4;
constexpr int CORE_BLANK_CELL = 8;
constexpr int32_t FATAL_SHOT = 16;
constexpr int16_t SE_BOSS_DEATH = 21;
constexpr int16_t SE_ENEMY_SHOT = 24;
constexpr int32_t RESCUE_HITS_TO_KILL = 8;
constexpr double BOSS_LEAVES_VIEW_X = -264.0;

void SetUpBoss(Enemy* e)
{
    e->radius = 48.0;
    e->cullMargin = -1.0;
    // The arm hangs segment on segment: a missing segment leaves the rest of it off.
    if (Part* first = AttachPieceB(e, 0, BOSS_PART, 5.0, 4.0, 512, nullptr, 0)) {
        if (Part* second = AttachPieceB(e, 1, BOSS_PART, 10.0, 0.0, 384, first, 1))
            AttachPieceB(e, 2, BOSS_PART, 10.0, 0.0, 64, second, 2);
    }
    AttachPieceB(e, GUN_INDEX, BOSS_PART, 0.0, 0.0, 0, nullptr, GUN_CELL);
    AttachPieceB(e, 4, BOSS_PART, 0.0, 0.0, 0, nullptr, CORE_CELL);
    e->speed = 0.0;
    e->velX = 4.8;
    e->velY = 0.0;
    e->angle = 0;
    e->phase = 0;
    e->frame = 3;
    e->turnFrame = 3;
    e->state = ENEMY_ACTIVE;
    gSavedScrollSpeed = e->viewX;
}

void Explode(Enemy* e)
{
    SpawnLargeExplosionB(1, 1, e->mapX, e->mapY);
    SpawnEffect(4, 0, 0, 0, e->mapX + 32, e->mapY, 0.0, 1.0);
    RequestSoundEffect(1, SE_BOSS_DEATH);
    e->state = ENEMY_REMOVE;
}

void StepGun(Part* p, const Enemy* owner)
{
    p->turnFrame = static_cast<int16_t>(owner->turnFrame);
    PlacePartOnOwner(p);
    ApplyOwnerOffsetToPart(p, 0, 2.0);
    MirrorPartAngles(p);
    const double y0 = p->mapY + p->drawOffsetY;
    const int16_t a = WrapAngleInt(AimAngleFromPoint(p->mapX, y0) + 8);
    p->angle = a;
    if (p->workPhase > 0) {
        SpawnBullet(FATAL_SHOT, 1, 1, 1, 0, RotateOffsetX(p->mapX, 37, 0, a), RotateOffsetY(y0, 37, 0, a), 9.6, a,
                    32.0);
        p->recoil = 4.0;
        p->workPhase = 0;
    }
    p->drawAngle = p->turnFrame < 2 ? WrapAngle(a + 512) : WrapAngle(a);
}

// The core blinks through its cells and vanishes on the empty one for a while.
void StepCore(Part* p)
{
    PlacePartOnOwner(p);
    int32_t& blank = p->workInts[0];
    if (p->frame == CORE_BLANK_CELL && ++blank > 24) blank = 0;
    if (blank == 0 && p->age % 4 == 0) {
        ++p->frame;
        if (p->frame == CORE_BLANK_CELL) blank = 1;
        else if (p->frame > CORE_BLANK_CELL) p->frame = CORE_CELL;
    }
}

}  // namespace

void EnemyS8_ReturningBoss(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        SetUpBoss(e);
        return;
    }
    if (e->state == ENEMY_DYING) {
        Explode(e);
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    if (e->phase == 0) {
        if (e->viewX >= -192.0) {
            e->velX = Approach(e->velX, 0.1, 0.0);
            if (e->velX == 0.0) {
                e->childCount = 0;
                e->phase = 1;
                // An empty gun entry gets no burst: no shot, and the ship lives.
                Part* gun = PieceB(e, GUN_INDEX);
                if (gShipSaved != 1 && gun != nullptr) gun->workPhase = 1;
            }
        }
    }
    // Stopped this frame, it already counts this frame as one at rest.
    if (e->phase == 1) {
        // At rest on the map, then back with the scroll.
        if (++e->childCount > 96) e->velX = Approach(e->velX, 0.04, -std::fabs(gScrollSpeed));
        if (e->viewX < BOSS_LEAVES_VIEW_X || gBossSlot >= RESCUE_HITS_TO_KILL) e->state = ENEMY_DYING;
    }
    if (e->age % 5 == 0) {
        const uint16_t move = static_cast<uint16_t>(rand_game() % 1024);
        const uint16_t draw = static_cast<uint16_t>(rand_game() % 1024);
        SpawnEffect(3, draw, move, 0, e->mapX, e->mapY, 3.2, 1.0);
    }
    gSavedScrollSpeed = e->viewX;
}

void PartS8_ReturningBossPart(Part* p)
{
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        if (p->frame < GUN_CELL) {
            p->radius = 32.0;
            p->collisionMode = 0;
        } else if (p->frame == GUN_CELL) {
            p->radius = 48.0;
        } else {
            p->radius = 128.0;
            p->collisionMode = 0;
            p->blendMode = DRAWBLEND_ADD;
            p->alpha = 192;
            p->frame = CORE_CELL;
            p->workInts[0] = 0;
        }
        return;
    }
    if (p->state >= PART_DYING || p->owner == nullptr) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->frame < GUN_CELL && p->frame >= 0) StepSwingingTail(p, p->owner);
    else if (p->frame == GUN_CELL) StepGun(p, p->owner);
    else StepCore(p);
}

void BulletS8_FatalShot(Bullet* b)
{
    if (b->state == BULLET_NEW) {
        b->state = BULLET_ACTIVE;
        RequestSoundEffect(1, SE_ENEMY_SHOT);
        b->hitRadius[0] = 5;
        b->hitOffsetX[0] = b->hitOffsetY[0] = 0;
        b->size = 32.0;
        return;
    }
    if (b->state == BULLET_DYING) {
        StepBulletDying(b);
        return;
    }
    b->viewX += b->velX;
    b->viewY += b->velY;
    BulletMapFromView(b);
    b->tailMapX = ViewToMapX(b->tailViewX);
    b->tailMapY = ViewToMapY(b->tailViewY);
    if (b->age % 3 == 0 && ++b->animFrame > 7) b->animFrame = 4;
    // Only x is compared: the ship cannot dodge it.
    if (GetAimPointMapX() - 4 <= b->mapX) {
        b->state = BULLET_DYING;
        SpawnSmallExplosionB(1, 1, gPlayerMapX, gPlayerMapY);
        SpawnDeathBurst(gPlayerMapX, gPlayerMapY);
        gPlayerX = 512.0;
        gPlayerMapX = ViewToMapX(gPlayerX);
        gPlayerVelX = gPlayerVelY = 0.0;
    }
}
