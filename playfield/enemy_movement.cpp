#include "playfield/enemy_movement.h"

#include <algorithm>
#include <cmath>

#include "core/play_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/map_scroll.h"
#include "playfield/obstacle_collision.h"
#include "playfield/parent_link.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/scroll_state.h"
#include "playfield/tile_collision.h"
#include "playfield/trig_lookup.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"

// Entering and leaving the view, the collision movers, aiming, following a parent. The
// facing, walking and falling helpers are in enemy_walking.cpp.

namespace {

// The entry lines of ClampToView at depth 0 and how far they move by depth 15.
constexpr double ENTRY_LINE_X = 400.0;
constexpr double ENTRY_LINE_Y = 208.0;
constexpr double VIEW_HALF_W = 384.0;
constexpr double VIEW_HALF_H = 192.0;
constexpr double PUSH_STEP = 16.0;
// TurnTurretTowardAim and AimPartAtAimPoint: the arc either side of the base direction,
// the turn per frame and the turret's 15 sprite frames.
constexpr int16_t AIM_ARC_FROM = 769;
constexpr int16_t AIM_ARC_TO = 255;
constexpr double AIM_TURN = 8.0;
constexpr int TURRET_FRAME_STEP = 36;
constexpr int TURRET_LAST_FRAME = 14;

void DeriveView(Enemy* e)
{
    e->viewX = MapToViewX(e->mapX);
    e->viewY = MapToViewY(e->mapY);
}

void DeriveMap(Enemy* e)
{
    e->mapX = ViewToMapX(e->viewX);
    e->mapY = ViewToMapY(e->viewY);
}

// ClampToView's last step: a position outside the view is put margin pixels beyond the
// nearer edge; a negative margin leaves its axis alone.
void PutAtMargins(Enemy* e, int16_t xMargin, int16_t yMargin)
{
    if (xMargin >= 0) {
        if (e->viewX < -VIEW_HALF_W) e->viewX = -VIEW_HALF_W - xMargin;
        else if (e->viewX > VIEW_HALF_W) e->viewX = VIEW_HALF_W + xMargin;
        e->mapX = ViewToMapX(e->viewX);
    }
    if (yMargin >= 0) {
        if (e->viewY < -VIEW_HALF_H) e->viewY = -VIEW_HALF_H - yMargin;
        else if (e->viewY > VIEW_HALF_H) e->viewY = VIEW_HALF_H + yMargin;
        e->mapY = ViewToMapY(e->viewY);
    }
}

// The obstacles first, then the map, both at the radius; -1 when neither is met.
int16_t TestMove(int16_t radius, double x, double y, double x0, double y0)
{
    int16_t surface = CollideSegmentWithObstacles(radius, x, y, x0, y0);
    if (surface == -1) surface = CollideCircleWithMap(radius, x, y, x0, y0);
    return surface;
}

bool ShipAlive() { return gDeathTimer == 0; }

} // namespace

bool ClampToView(Enemy* enemy, int16_t xMargin, int16_t yMargin, double depth)
{
    if (!enemy) return false;
    DeriveView(enemy);
    bool entered = false;
    if (xMargin >= 0) {
        const double lineX = ENTRY_LINE_X - depth / 15.0 * (2 * ENTRY_LINE_X);
        const double dx = CosAt(gScrollDir) * gScrollSpeed;
        if (dx > 0 && enemy->viewX <= lineX) entered = true;
        if (dx < 0 && enemy->viewX >= -lineX) entered = true;
    }
    if (yMargin >= 0) {
        const double lineY = ENTRY_LINE_Y - depth / 15.0 * (2 * ENTRY_LINE_Y);
        const double dy = SinAt(gScrollDir) * gScrollSpeed;
        if (dy > 0 && enemy->viewY <= lineY) entered = true;
        if (dy < 0 && enemy->viewY >= -lineY) entered = true;
    }
    if (entered) PutAtMargins(enemy, xMargin, yMargin);
    return entered;
}

void PinToView(Enemy* enemy, int16_t xMargin, int16_t yMargin)
{
    if (!enemy) return;
    DeriveView(enemy);
    PutAtMargins(enemy, xMargin, yMargin);
}

void PushIntoViewByAngle(uint8_t alongOnly, Enemy* enemy)
{
    if (!enemy) return;
    DeriveView(enemy);
    const double across = enemy->viewY < -VIEW_HALF_H ? -PUSH_STEP : PUSH_STEP;
    const double along = alongOnly == 1 ? 0.0 : (enemy->viewX < -VIEW_HALF_W ? -PUSH_STEP : PUSH_STEP);
    double sx, sy;
    switch (enemy->angle) {
    case 0:
        sx = -PUSH_STEP;
        sy = alongOnly == 1 ? 0.0 : across;
        break;
    case 256:
        sx = along;
        sy = -PUSH_STEP;
        break;
    case 512:
        sx = PUSH_STEP;
        sy = alongOnly == 1 ? 0.0 : across;
        break;
    default:
        sx = along;
        sy = PUSH_STEP;
        break;
    }
    if (enemy->parent) return;
    enemy->viewX += sx;
    enemy->viewY += sy;
    DeriveMap(enemy);
}

// 0 (a level surface) is also the answer for a flyer in any other state than 1 or 2.
// Its only caller tests active flyers, so the sentinel is kept.
int16_t ProbePointAgainstObstaclesAndMap(Flyer* flyer, double x0, double y0)
{
    if (!flyer || (flyer->state != FLYER_NEW && flyer->state != FLYER_ACTIVE)) return 0;
    return TestMove(0, flyer->mapX, flyer->mapY, x0, y0);
}

double GetStandoffX(int16_t margin, double x, double distance)
{
    const double a = GetAimPointMapX();
    const double d = std::fabs(distance);
    const double roomLeft = std::fabs(a - (-gScrollX)) - margin;
    const double roomRight = std::fabs(a - (PLAYFIELD_WIDTH - gScrollX)) - margin;
    if (x <= a) return a - std::min(d, roomLeft);
    return a + std::min(d, roomRight);
}

int16_t TestMoveAhead(Enemy* enemy, int16_t radius)
{
    if (!enemy) return -1;
    const double tx = ViewToMapX(enemy->viewX + enemy->velX);
    const double ty = ViewToMapY(enemy->viewY + enemy->velY);
    return TestMove(radius, tx, ty, enemy->mapX, enemy->mapY);
}

int16_t MoveWithCollision(int16_t radius, Enemy* enemy, uint8_t moveMap, uint8_t dieOnContact)
{
    if (!enemy) return -1;
    const double ox = ViewToMapX(enemy->viewX);
    const double oy = ViewToMapY(enemy->viewY);
    if (moveMap == 1) {
        enemy->mapX += enemy->velX;
        enemy->mapY += enemy->velY;
        DeriveView(enemy);
    } else {
        enemy->viewX += enemy->velX;
        enemy->viewY += enemy->velY;
        DeriveMap(enemy);
    }
    if (radius < 0) return -1;
    const int16_t surface = TestMove(radius, enemy->mapX, enemy->mapY, ox, oy);
    if (surface == -1) return -1;
    enemy->mapX = ox;
    enemy->mapY = oy;
    DeriveView(enemy);
    if (dieOnContact == 1) enemy->state = ENEMY_DYING;
    return surface;
}

int16_t TurnTurretTowardAim(Enemy* enemy)
{
    if (!enemy) return -1;
    const int16_t a = AngleBetween(enemy->mapX, enemy->mapY, GetAimPointMapX(), GetAimPointMapY());
    const int32_t t = TruncToInt32(ClampAngleToArc(enemy->angle, AIM_ARC_FROM, AIM_ARC_TO, a));
    enemy->scratch1 = TurnAngleToward(t, enemy->scratch1, AIM_TURN);
    const int32_t relative = ((TruncToInt32(enemy->scratch1) + 1280 - enemy->angle) % 1024 + 1024) % 1024;
    enemy->frame = static_cast<int16_t>(std::clamp(relative / TURRET_FRAME_STEP, 0, TURRET_LAST_FRAME));
    return a;
}

int16_t AimPartAtAimPoint(Part* part)
{
    if (!part) return -1;
    const int16_t a = AngleBetween(part->mapX, part->mapY, GetAimPointMapX(), GetAimPointMapY());
    const int16_t base = part->owner ? part->owner->angle : 0;
    const int32_t t = TruncToInt32(ClampAngleToArc(base, AIM_ARC_FROM, AIM_ARC_TO, a));
    part->drawAngle = TurnAngleToward(t, part->drawAngle, AIM_TURN);
    part->angle = part->drawAngle;
    return a;
}

namespace {

// The chain is followed parent first; `depth` stops a loop of parents (which no spawner
// makes) from recursing without end.
void FollowParentChain(Enemy* enemy, int depth)
{
    if (!enemy || !enemy->parent || depth > ENEMY_POOL_SIZE) return;
    // A parent that was culled or whose slot was reused is not followed: its slot may
    // hold another enemy by now.
    if (DropGoneParent(enemy)) return;
    Enemy* parent = enemy->parent;
    if (enemy->slotIndex < parent->slotIndex) FollowParentChain(parent, depth + 1);
    enemy->mapX = RotateOffsetX(parent->mapX, enemy->velX, enemy->velY, parent->angle);
    enemy->mapY = RotateOffsetY(parent->mapY, enemy->velX, enemy->velY, parent->angle);
    DeriveView(enemy);
    enemy->angle = WrapAngleInt(parent->angle + enemy->angleOffset);
}

} // namespace

void FollowParentEnemy(Enemy* enemy)
{
    FollowParentChain(enemy, 0);
}

int16_t StepFlyerHoming(Flyer* flyer, double maxTurn)
{
    if (!flyer) return -1;
    const int16_t a = AngleBetween(flyer->mapX, flyer->mapY, GetAimPointMapX(), GetAimPointMapY());
    if (ShipAlive()) flyer->angle = TurnAngleToward(a, flyer->angle, maxTurn);
    flyer->velX = CosAtF(flyer->angle) * flyer->speed;
    flyer->velY = SinAtF(flyer->angle) * flyer->speed;
    flyer->viewX += flyer->velX;
    flyer->viewY += flyer->velY;
    flyer->mapX = ViewToMapX(flyer->viewX);
    flyer->mapY = ViewToMapY(flyer->viewY);
    return a;
}

bool DespawnIfOffView(Enemy* enemy)
{
    if (!enemy) return false;
    const double m = std::max(0.0, enemy->radius);
    if (!IsViewPointOutsideView(enemy->viewX, enemy->viewY, m, -1.0)) return false;
    const bool partInside = VisitListedParts(enemy, [](Part* part, uint16_t) {
        if (!part->owner || part->state == PART_REMOVE || part->frame < 0 || part->alpha == 0) return false;
        return !IsViewPointOutsideView(part->viewX, part->viewY, std::max(0.0, part->radius), -1.0);
    });
    if (partInside) return false;
    enemy->state = ENEMY_REMOVE;
    return true;
}
