// The ship rescued on stage 6 returns in the good ending: it follows the returning boss
// and shoots it down with eight shots, then flies off; after the flash it crosses the view
// once more. Its jet, and its shots, which count their hits on the boss in gBossSlot.
#include "core/game_random.h"
#include "playfield/effect_pool.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage8.h"
#include "stages/stage5-8/stage8_ending.h"

namespace {

constexpr int16_t JET_PART = 24;
constexpr int32_t RESCUE_SHOT_CODE = 139;
constexpr int32_t RESCUE_SHOTS = 8;

}  // namespace

void EnemyS8_RescuedShip(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 128.0;
        e->cullMargin = -1.0;
        AttachPieceA(e, 0, JET_PART, -110.0, -5.0, 512, nullptr, 0);   // none when the pool is full
        e->speed = 0.0;
        e->frame = 0;
        e->velX = 1.6;
        e->velY = 0.0;
        e->angle = 0;
        e->state = ENEMY_ACTIVE;
        e->viewX = -512.0;
        e->viewY = gBgMode == 0 ? 88.0 : 96.0;
        MapFromView(e);
        gBossSlot = 0;
        return;
    }
    if (e->state != ENEMY_ACTIVE) {
        e->state = ENEMY_REMOVE;
        return;
    }
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    // Its second appearance, after the flash: it only flies across.
    if (gBgMode != 0) {
        e->velX += 0.03;
        return;
    }
    if (e->age > 32 && e->age % 8 == 0 && e->childCount < RESCUE_SHOTS) {
        // A shot that finds no slot is lost but counted.
        AllocateEnemyAt(RESCUE_SHOT_CODE, 0, e->mapX + 83, e->mapY - 5);
        ++e->childCount;
    }
    if (e->childCount == RESCUE_SHOTS && ++e->childrenEnded > 96) e->velX += 0.06;
}

void PartS8_ShipJet(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 128.0;
        p->state = PART_ACTIVE;
        p->blendMode = DRAWBLEND_ADD;
        p->alpha = 255;
        p->scalePercent = 125.0;
        p->workInts[0] = 1;
        p->workInts[1] = 4;
        return;
    }
    if (p->state >= PART_DYING || p->owner == nullptr || p->owner->state != ENEMY_ACTIVE) {
        p->state = PART_REMOVE;
        return;
    }
    PlacePartOnOwner(p);
    if (p->age % 2 == 0 && ++p->frame > p->workInts[1]) p->frame = p->workInts[0];
}

void EnemyS8_RescueShot(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 48.0;
        e->cullMargin = 256.0;
        e->frame = 0;
        e->speed = 0.0;
        e->angle = 0;
        e->velX = 9.6;
        e->velY = 0.0;
        e->state = ENEMY_ACTIVE;
        return;
    }
    if (e->state == ENEMY_ACTIVE) {
        e->viewX += e->velX;
        e->viewY += e->velY;
        MapFromView(e);
        if (e->age % 2 == 0 && e->frame < 4) ++e->frame;
        // gSavedScrollSpeed holds the returning boss's view x.
        if (e->viewX >= gSavedScrollSpeed - 16) {
            e->state = ENEMY_DYING;
            ++gBossSlot;
        }
    }
    if (e->state >= ENEMY_DYING) {
        SpawnEffect(3, static_cast<uint16_t>(rand_game() % 1024), 0, 0, e->mapX, e->mapY, 0.0, 1.0);
        e->state = ENEMY_REMOVE;
    }
}
