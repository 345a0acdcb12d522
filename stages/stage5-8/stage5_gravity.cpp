// Stage 5 gravity: the switch that turns gravity over behind its fading arrow, the flyer
// emitter that waits for gravity to point its way, and the blocks that fall with gravity
// or hang fixed in the gravity maze.
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/map_grids.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_gravity.h"

namespace {

constexpr int ARROW_SEGMENTS = 10;
constexpr int SE_GRAVITY = 49;
constexpr int SE_THUMP = 51;

// ---- the switch and its arrow ----

void SetUpSwitch(Enemy* e)
{
    e->radius = 80.0;
    e->collisionMode = 0;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    e->childCount = e->viewY >= 0.0 ? 1 : -1;
    e->scalePercent = 600.0;
    e->frame = 0;
    e->blendMode = DRAWBLEND_ALPHA;
    e->alpha = 0;
    e->angle = e->childCount > 0 ? 512 : 0;
    e->viewX = 0.0;
    e->viewY = 32.0 * e->childCount;
    MapFromView(e);
    // A switch the pool refuses a chevron removes itself before it turns gravity; its
    // sound is still asked for, as the rest of the set-up still runs.
    for (int k = 0; k < ARROW_SEGMENTS; ++k)
        if (!AttachPieceB(e, k, 26, 0.0, -8.0 * k, 0, nullptr, 0)) break;
    RequestSoundEffect(0, SE_GRAVITY);
}

void StepSwitch(Enemy* e)
{
    MapFromView(e);
    if (e->phase == 0) {
        e->alpha = static_cast<uint16_t>(ApproachInt16(static_cast<int16_t>(e->alpha), 255, 8));
        if (e->alpha == 255) {
            const double target = e->childCount * S5_GRAVITY;
            // The step is the constant itself, so gravity passes through exactly 0.0.
            gGravity = Approach(gGravity, S5_GRAVITY, target);
            if (gGravity == target) e->phase = 1;
        }
    }
    // The frame gravity settles already starts the fade-out.
    if (e->phase == 1) {
        e->alpha = static_cast<uint16_t>(ApproachInt16(static_cast<int16_t>(e->alpha), 0, 8));
        if (e->alpha == 0) e->state = ENEMY_REMOVE;
    }
}

// ---- the flyer emitter (sub-type 1) ----

void StepEmitter(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 0.0;
        if (!ClampToView(e, 24, 24, 0.0)) return;
        e->cullMargin = -1.0;
        e->childCount = 6;     // children expected
        e->childrenLeft = 6;   // children to release
        e->state = ENEMY_ACTIVE;
        return;
    }
    if (e->state == ENEMY_FINISHED || e->state == ENEMY_DESTROYED) {
        e->state = ENEMY_REMOVE;
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    ViewFromMap(e);
    if (e->phase == 0 && ((e->viewY > 0.0 && gGravity > 0.0) || (e->viewY < 0.0 && gGravity < 0.0))) e->phase = 1;
    else if (e->phase > 0 && e->phase < 32767) ++e->phase;
    if (e->phase > 64 && e->age % 20 == 0 && e->childrenLeft > 0) {
        --e->childrenLeft;
        // A flyer that finds no slot will never report its end: it is not waited for.
        if (!SpawnEnemy(76, 0, e->angle, e, 0, 0, -1, e->mapX, e->mapY)) --e->childCount;
    }
    // Its flyers can only have ended once the release has begun.
    if (e->phase > 64 && e->childrenLeft == 0 && static_cast<int32_t>(e->childrenEnded) >= e->childCount)
        e->state = ENEMY_DESTROYED;
}

// ---- the blocks ----

struct BlockForm {
    int16_t halfWidth, top, bottom;   // all 0: solid for nothing
    double radius, cullMargin, shiftX, shiftY;
    bool falls;
};

BlockForm FormOf(int subType, int16_t angle)
{
    switch (subType) {
    case 0:
    case 4: return {63, 31, 31, 64.0, 80.0, 48.0, 16.0, true};
    case 1:
    case 5:
        if (angle % 512 == 256) return {128, 32, 32, 128.0, -1.0, 32.0, 128.0, false};
        return {128, 32, 32, 128.0, -1.0, 128.0, 32.0, false};
    case 3:
    case 7: return {32, 32, 32, 32.0, -1.0, 32.0, 32.0, false};
    case 8: return {0, 0, 0, 160.0, -1.0, 128.0, 128.0, false};
    default: return {127, 31, 31, 128.0, 144.0, 112.0, 16.0, true};
    }
}

void SetSolidBox(Enemy* e, const BlockForm& f)
{
    e->sizeA = f.halfWidth;
    e->sizeB = f.top;
    e->sizeC = f.bottom;
}

bool InWall(double x, double y)
{
    const int column = MapTileOf(x), row = MapTileOf(y);
    if (column < 0 || row < 0 || column >= static_cast<int>(gMapColumns) || row > 32767) return false;
    return GetCollisionValue(static_cast<int16_t>(row), static_cast<int16_t>(column)) > 0;
}

// Probes the edge that leads in the gravity's direction; on a hit the block is put
// against the wall and true is answered. No gravity, no leading edge.
bool LandOnWall(Enemy* e)
{
    if (gGravity == 0.0) return false;
    const bool falling = gGravity > 0.0;
    const double y = falling ? e->mapY + e->sizeC : e->mapY - e->sizeB;
    for (double x : {e->mapX - e->sizeA + 16.0, e->mapX, e->mapX + e->sizeA - 16.0}) {
        if (!InWall(x, y)) continue;
        const int row = MapTileOf(y);
        e->mapY = falling ? row * 32.0 - e->sizeC : (row + 1) * 32.0 + e->sizeB;
        return true;
    }
    return false;
}

void Thump(Enemy* e)
{
    if (e->velY >= 2.0 || e->velY <= -2.0) {
        ShakeScreenFor(4);
        RequestSoundEffect(1, SE_THUMP);
    }
    e->velY = 0.0;
}

void SetUpFallingBlock(Enemy* e, const BlockForm& f)
{
    e->velX = e->velY = 0.0;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = e->maxHitPoints = -1;
    SetSolidBox(e, f);
    e->radius = f.radius;
    e->cullMargin = f.cullMargin;
    e->viewX += f.shiftX;
    e->viewY += f.shiftY;
    MapFromView(e);
    RegisterObstacle(e);
    if (e->state == ENEMY_REMOVE) return;
    e->angle = 0;
    const double viewBefore = e->viewY;
    if (gGravity != 0.0) {
        const double step = gGravity > 0.0 ? 16.0 : -16.0;
        for (int i = 0; i < 24; ++i) {
            e->mapY += step;
            if (LandOnWall(e)) break;
        }
    }
    if (viewBefore >= 192.0 - f.bottom) {
        e->viewY = 192.0 - f.bottom;
        MapFromView(e);
    } else if (viewBefore <= f.bottom - 192.0) {
        e->viewY = f.bottom - 192.0;
        MapFromView(e);
    }
    ViewFromMap(e);
}

void StepFallingBlock(Enemy* e)
{
    e->mapY += e->velY;
    e->velY += gGravity * 0.25;
    if (LandOnWall(e)) Thump(e);
    const double bottom = e->sizeC;
    if ((e->velY > 0.0 && e->viewY >= 192.0 - bottom) || (e->velY < 0.0 && e->viewY <= bottom - 192.0)) {
        e->viewY = e->velY > 0.0 ? 192.0 - bottom : bottom - 192.0;
        MapFromView(e);
        Thump(e);
    }
    ViewFromMap(e);
}

void SetUpFixedBlock(Enemy* e, const BlockForm& f)
{
    e->radius = f.radius;
    e->angleOffset = e->angle;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = e->maxHitPoints = -1;
    RegisterObstacle(e);
    if (e->state == ENEMY_REMOVE) return;
    SetSolidBox(e, f);
    e->velX += f.shiftX;
    e->velY += f.shiftY;
    FollowParentEnemy(e);
}

}  // namespace

void EnemyS5_GravitySwitch(Enemy* e)
{
    if (e->frame == 1) {
        StepEmitter(e);
        return;
    }
    if (e->state == ENEMY_NEW) SetUpSwitch(e);
    else if (e->state == ENEMY_ACTIVE) StepSwitch(e);
}

void PartS5_GravitySwitchSegment(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner || p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state == PART_NEW) {
        p->radius = 32.0;
        p->state = PART_ACTIVE;
        p->workF[0] = 0.5;
        p->frame = 0;
        p->blendMode = DRAWBLEND_ALPHA;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    PlacePartOnOwner(p);
    p->alpha = static_cast<uint16_t>(static_cast<int32_t>(owner->alpha * p->workF[0]));
    p->offsetY -= 1.0;
    if (p->offsetY <= -80.0) p->offsetY = 0.0;
    p->workF[0] = p->offsetY >= -64.0 ? Approach(p->workF[0], 0.05, 0.5) : Approach(p->workF[0], 0.1, 0.0);
}

void EnemyS5_GravityBlock(Enemy* e)
{
    // The maze keeps cell -1 once set up, every other form its sub-type.
    if (e->frame == 2 || e->frame == -1) {
        StepGravityMaze(e);
        return;
    }
    if (e->state == ENEMY_NEW) {
        const BlockForm f = FormOf(e->frame, e->angle);
        if (f.falls) SetUpFallingBlock(e, f);
        else SetUpFixedBlock(e, f);
        return;
    }
    if (e->state == ENEMY_DESTROYED) {
        e->state = ENEMY_REMOVE;
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    if (FormOf(e->frame, e->angleOffset).falls) {
        StepFallingBlock(e);
    } else {
        FollowParentEnemy(e);
        ViewFromMap(e);
    }
}
