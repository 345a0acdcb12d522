// Stage 5 water: the water body that floods the field and drains it, the waterfalls that
// pour toward the water with gravity, push the ship and release swimmers, their falling
// pieces, the drain switch, and the surface strips and foam that draw the line.
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/approach.h"
#include "playfield/fire_timing.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/part_placement.h"
#include "playfield/player_ship.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"

namespace {

// The body starts its line here and drains back to it; once the line reaches this value, the body
// removes itself.
constexpr double LINE_ABOVE_VIEW = -224.0;
constexpr double PUSH = 3.2;

// The flood line is -16 up to normal difficulty and 16 above it.
double FloodTarget() { return gDifficulty <= DIFF_NORMAL ? -16.0 : 16.0; }

// A sub-type 4 body is removed when the line is already at or past its target (target <=
// gWaterLevel); otherwise it sets the line straight to the target. A sub-type 0 body starts the
// line at LINE_ABOVE_VIEW, and StepBody raises it. If any of the eight type-29 strips is refused,
// the body is removed.
void SetUpBody(Enemy* e)
{
    e->radius = 32.0;
    e->state = ENEMY_ACTIVE;
    e->cullMargin = -1.0;
    e->collisionMode = 0;
    if (e->frame == 4) {
        if (FloodTarget() <= gWaterLevel) {
            e->state = ENEMY_REMOVE;
            return;
        }
        gWaterLevel = FloodTarget();
    } else {
        gWaterLevel = LINE_ABOVE_VIEW;
    }
    for (int k = 0; k < 8; ++k) {
        if (!AttachPieceB(e, k, 29, 0.0, 0.0, 0, nullptr, 0)) {
            e->state = ENEMY_REMOVE;
            return;
        }
    }
    e->scalePercent = 240.0;
    // Resetting the cell to 0 makes a sub-type 4 body step as sub-type 0 from now on.
    e->frame = 0;
    e->blendMode = DRAWBLEND_ALPHA;
    e->alpha = 48;
    gWaterSide = -1;
    e->angle = 0;
}

void StepBody(Enemy* e)
{
    e->viewX = 0.0;
    e->viewY = gWaterLevel;
    MapFromView(e);
    // Past 8640 of scroll, the line drains by 0.6 a frame. Before that, it rises by 0.2 a frame,
    // so from -224 it takes 1040 frames to reach -16.
    if (-gScrollX > 8640.0) {
        gWaterLevel = Approach(gWaterLevel, 0.6, LINE_ABOVE_VIEW);
        if (gWaterLevel <= LINE_ABOVE_VIEW) e->state = ENEMY_REMOVE;
    } else if (gWaterLevel < FloodTarget()) {
        gWaterLevel = Approach(gWaterLevel, 0.2, FloodTarget());
    }
}

// A waterfall piece or a swimmer, set straight into a slot as the waterfall makes them.
// The slot is not spawned, so the sub-type that tells a piece from a water body is set here.
void Release(const Enemy* fall, int32_t code, int16_t subType, double viewY, bool down)
{
    Enemy* e = AllocEnemy(0, code);
    if (!e) return;
    e->frame = subType;
    e->mapX = fall->mapX;
    e->mapY = ViewToMapY(viewY);
    ViewFromMap(e);
    // 256 moves toward positive view Y and 768 toward negative, matching the velocity sign that
    // StepPiece gives.
    e->angle = down ? 256 : 768;
    e->angleF = e->angle;
    e->radius = 32.0;
    e->spawnParam1 = e->spawnParam2 = 0;
    e->parent = nullptr;
}

// This matches case 2 of EnemyS5_Water.
constexpr int16_t PIECE = 2;

void ReleasePiece(const Enemy* fall, double viewY, bool down) { Release(fall, 235, PIECE, viewY, down); }

void SetUpFall(Enemy* e)
{
    e->radius = 48.0;
    e->state = ENEMY_ACTIVE;
    e->cullMargin = 96.0;
    e->collisionMode = 0;
    e->blendMode = DRAWBLEND_ALPHA;
    e->alpha = 64;
    e->mapX += 64.0;
    ViewFromMap(e);
    // A waterfall the pool refuses its foot removes itself; the eight pieces still fall.
    AttachPieceB(e, 0, 30, 0.0, 0.0, 0, nullptr, 0);
    for (int k = 0; k < 8; ++k) {
        // The eight pieces stack 51 apart: from -224 down to -581 when gravity is not negative, or
        // from 224 down to -133 otherwise.
        if (gGravity >= 0.0) ReleasePiece(e, -224.0 - 51.0 * k, true);
        else ReleasePiece(e, 224.0 - 51.0 * k, false);
    }
}

void StepFall(Enemy* e)
{
    e->viewX = MapToViewX(e->mapX);
    // The waterfall's bottom sits 192 from the line, clamped at the view's middle. For example, a
    // line at -16 puts it at -208.
    e->viewY = gGravity >= 0.0 ? std::fmin(0.0, gWaterLevel - 192.0) : std::fmax(0.0, gWaterLevel + 192.0);
    e->mapY = ViewToMapY(e->viewY);
    const bool down = gGravity >= 0.0;
    // A new piece starts at the top edge every 8 frames, and swimmers (code 94, sub-type 0) come
    // at the rate set for each direction.
    if (e->age % 8 == 0) ReleasePiece(e, down ? -224.0 : 224.0, down);
    if (down ? IsFireTime(e, 20, 10, 2) : IsFireTime(e, 50, 25, 2))
        Release(e, 94, 0, down ? -224.0 : 224.0, down);
    // A ship within 56 horizontally and 200 vertically of the waterfall is pushed by 3.2, in the
    // direction of gravity's sign.
    if (std::fabs(gPlayerX - e->viewX) < 56.0 && std::fabs(gPlayerY - e->viewY) < 200.0)
        gPlayerPushY = gGravity > 0.0 ? PUSH : -PUSH;
}

void StepPiece(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 48.0;
        e->collisionMode = 0;
        e->cullMargin = 96.0;
        e->state = ENEMY_ACTIVE;
        e->velY = e->angle == 768 ? -6.4 : 6.4;
        e->blendMode = DRAWBLEND_ALPHA;
        e->alpha = 16;
        return;
    }
    e->mapY += e->velY;
    ViewFromMap(e);
    // A piece is removed once it reaches the line from the side gWaterSide names.
    if ((gWaterSide == -1 && e->viewY <= gWaterLevel) || (gWaterSide == 1 && e->viewY >= gWaterLevel))
        e->state = ENEMY_REMOVE;
}

}  // namespace

void EnemyS5_Water(Enemy* e)
{
    // Every form keeps its sub-type as its cell, the body (sub-type 0 or 4) cell 0.
    const int subType = e->frame;
    if (e->state == ENEMY_NEW) {
        switch (subType) {
        case 0:
        case 4: SetUpBody(e); break;
        case 3:
            // Sub-type 3 makes no body: it only sets the line at 224 with side 1, then removes
            // itself.
            gWaterLevel = 224.0;
            gWaterSide = 1;
            e->state = ENEMY_REMOVE;
            break;
        // A new piece runs its own set-up inside StepPiece.
        case 2: StepPiece(e); break;
        default: SetUpFall(e); break;
        }
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    if (subType == 2) StepPiece(e);
    else if (subType == 0) StepBody(e);
    else StepFall(e);
}

void PartS5_WaterSurface(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 80.0;
        p->state = PART_ACTIVE;
        p->drawAngle = 0.0;
        p->scalePercent = 41.7;
        return;
    }
    if (p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state != PART_ACTIVE) return;
    double s = -gScrollX;
    // Scroll past 128 is reduced by whole multiples of 128. For example, 300 becomes 44, so the
    // strip with listIndex 0 sits at -428.
    if (s > 128.0) s -= static_cast<double>(static_cast<int64_t>(s) / 128 * 128);
    p->viewX = (p->listIndex - 3) * 128.0 - s;
    p->viewY = gWaterLevel;
    PartMapFromView(p);
    p->placed = 1;
    if (p->age % 10 == 0 && ++p->frame > 3) p->frame = 0;
}

void PartS5_WaterfallFoot(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 64.0;
        p->state = PART_ACTIVE;
        p->drawAngle = 768.0;
        return;
    }
    if (p->state == PART_DYING) {
        p->state = PART_REMOVE;
        return;
    }
    // Without an owner, the foot stays but no longer moves.
    if (p->state != PART_ACTIVE || !p->owner) return;
    PlacePartOnOwner(p);
    p->viewY = gWaterLevel;
    PartMapFromView(p);
    if (p->age % 10 == 0 && ++p->frame > 3) p->frame = 0;
}
