// Stage 6 chaser and its hatch: the hatch in a wall releases a chaser every 96 frames; the
// chaser follows direction chips through the wall, and in the open hunts the ship in runs,
// bouncing off walls and re-aiming, and bursts when it stands still.
#include <algorithm>
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/obstacle_table.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/segment_geometry.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"

namespace {

// Radius passed to MoveWithCollision and given to the chaser's sizeA..sizeC.
constexpr int16_t WALL_RADIUS = 16;

// Working values: run length and distance run in scratch1/2, the heading to turn to in
// childCount; phase counter, bounce counter, still-view and still-map counts in auxA[0..3].

bool InsideSolidEnemy(double x, double y)
{
    // The scan ends at whichever runs out first, the obstacle count or the table; entries that are
    // not obstacles, or have a size of zero or less, are skipped.
    for (int i = 0; i < gObstacleCount && i < OBSTACLE_TABLE_SIZE; ++i) {
        const Enemy* o = ObstacleEnemyAt(i);
        if (!o || o->isObstacle != 1 || o->sizeA <= 0 || o->sizeB <= 0 || o->sizeC <= 0) continue;
        // The box spans sizeA either side, sizeB on the negative side and sizeC on the positive
        // side of the obstacle's y axis, and is then turned by its angle.
        const double corner[4][2] = {{-1.0 * o->sizeA, -1.0 * o->sizeB}, {1.0 * o->sizeA, -1.0 * o->sizeB},
                                     {1.0 * o->sizeA, 1.0 * o->sizeC}, {-1.0 * o->sizeA, 1.0 * o->sizeC}};
        PointF q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = {RotateOffsetX(o->mapX, corner[k][0], corner[k][1], o->angle),
                    RotateOffsetY(o->mapY, corner[k][0], corner[k][1], o->angle)};
        // A result of zero or more counts as inside.
        if (TestPointInQuad(o->angle, q[0], q[1], q[2], q[3], {x, y}) >= 0) return true;
    }
    return false;
}

// Whether the move from a to b crossed the line at c (either way).
bool Crossed(double a, double b, double c) { return (a < c && b >= c) || (a > c && b <= c); }

void InWall(Enemy* e)
{
    // In the wall the chaser moves straight at its speed with no wall test, and cannot be hit.
    const double x0 = e->mapX, y0 = e->mapY;
    e->mapX += VelocityX(e->angleF, e->speed);
    e->mapY += VelocityY(e->angleF, e->speed);
    ViewFromMap(e);
    e->collisionMode = 0;
    const int column = MapTileOf(e->mapX), row = MapTileOf(e->mapY);
    // Tiles are 32 wide; a tile index outside 0..32767 cannot fit in int16 and reads as open
    // ground.
    const bool onMap = column >= 0 && row >= 0 && column <= 32767 && row <= 32767;
    const int16_t c16 = static_cast<int16_t>(onMap ? column : -1), r16 = static_cast<int16_t>(onMap ? row : -1);
    const int16_t collision = onMap ? GetCollisionValue(r16, c16) : 0;
    const double cx = column * 32.0 + 16.0, cy = row * 32.0 + 16.0;
    if (collision == 0) {
        if (InsideSolidEnemy(e->mapX, e->mapY)) return;
        e->collisionMode = 2;
        const double vx = VelocityX(e->angleF, 1.0), vy = VelocityY(e->angleF, 1.0);
        const double lineX = cx + (vx > 0 ? 8.0 : vx < 0 ? -8.0 : 0.0);
        const double lineY = cy + (vy > 0 ? 8.0 : vy < 0 ? -8.0 : 0.0);
        if ((vx != 0.0 && Crossed(x0, e->mapX, lineX)) || (vy != 0.0 && Crossed(y0, e->mapY, lineY))) {
            e->phase = 10;
            e->scratch1 = 48.0;
        }
    } else if (collision == 1) {
        const int16_t slope = onMap ? GetSlopeChipAngle(r16, c16) : -1;
        // Slope 1024 ends the chaser; a chip angle of 0 or more takes over as heading once the
        // chaser crosses the tile center, where it is snapped onto that center.
        if (slope == 1024) {
            e->state = ENEMY_REMOVE;
        } else if (slope >= 0 && (Crossed(x0, e->mapX, cx) || Crossed(y0, e->mapY, cy))) {
            e->mapX = cx;
            e->mapY = cy;
            ViewFromMap(e);
            e->angleF = slope;
        }
    }
}

void Run(Enemy* e, double topSpeed)
{
    ++e->auxA[0];
    // Past age 5120 the chaser no longer re-aims or bounces; it only moves by MoveWithCollision's
    // other mode, with its cull margin set to its radius.
    if (e->age > 5120) {
        e->speed = Approach(e->speed, 0.4, topSpeed);
        MoveWithCollision(WALL_RADIUS, e, 0, 1);
        e->cullMargin = e->radius;
        return;
    }
    // The turn shows in the next frame's move: this one goes on the velocity of the old heading.
    e->angleF = std::trunc(TurnAngleToward(AimAngleFromPoint(e->mapX, e->mapY), e->angleF, 8.0));
    const double x0 = e->mapX, y0 = e->mapY;
    // A return of 0 or more is the surface hit: the move is undone and the chaser stops in phase
    // 11 with the reflected heading to turn to.
    const int16_t surface = MoveWithCollision(WALL_RADIUS, e, 0, 0);
    if (surface >= 0) {
        e->mapX = x0;
        e->mapY = y0;
        ViewFromMap(e);
        e->phase = 11;
        e->speed = 0.0;
        e->childCount = ReflectAngle(static_cast<int16_t>(e->angleF), surface);
        // auxA[1] counts bounces that come within a run's first frame; every second one turns the
        // reflected heading by a further half turn.
        if (e->auxA[0] <= 1 && ++e->auxA[1] > 1) {
            e->auxA[1] = 0;
            e->childCount = WrapAngleInt(e->childCount + 512);
        }
        e->auxA[0] = 0;
        return;
    }
    // Speed rises by 0.4 per frame toward top speed until the distance run passes the run length,
    // then falls to zero, which hands over to phase 12.
    e->scratch2 += e->speed;
    e->speed = Approach(e->speed, 0.4, e->scratch2 <= e->scratch1 ? topSpeed : 0.0);
    if (e->speed == 0.0) {
        e->phase = 12;
        e->auxA[0] = e->auxA[1] = 0;
    }
}

void Wait(Enemy* e)
{
    MoveWithCollision(WALL_RADIUS, e, 1, 0);
}

void Hunt(Enemy* e)
{
    // Top speed is 2.0 plus 0.7 per difficulty level.
    const double topSpeed = 2.0 + 0.7 * gDifficulty;
    // From SetUpChaser's scale 50 and alpha 0, the fade-in takes 10 frames for scale and 16 for
    // alpha; at full alpha the blend is dropped.
    e->scalePercent = Approach(e->scalePercent, 5.0, 100.0);
    e->alpha = static_cast<uint16_t>(std::min(255, e->alpha + 16));
    if (e->alpha == 255) e->blendMode = DRAWBLEND_NONE;
    const double vx0 = e->viewX, vy0 = e->viewY, mx0 = e->mapX, my0 = e->mapY;
    // Velocity comes from this frame's heading and speed, before any phase changes them.
    e->velX = VelocityX(e->angleF, e->speed);
    e->velY = VelocityY(e->angleF, e->speed);
    if (e->phase == 10) {
        Run(e, topSpeed);
    } else if (e->phase == 11) {
        Wait(e);
        // A turn limit of 512 is half a turn, so the chaser faces the reflected heading at once;
        // it then waits 16 more frames before a run of 48.
        e->angleF = TurnAngleToward(e->childCount, e->angleF, 512.0);
        if (static_cast<int32_t>(e->angleF) == e->childCount && ++e->auxA[0] > 15) {
            e->speed = 0.8;
            e->phase = 10;
            e->scratch1 = 48.0;
            e->auxA[0] = 0;
            e->scratch2 = 0.0;
        }
    } else {
        e->speed = Approach(e->speed, 0.4, 0.0);
        Wait(e);
        // Phase 12 brakes and aims at the aim point; once stopped and within 11 of that aim, it
        // counts 7 more frames, then runs the distance to the aim point plus 16.
        const double ax = GetAimPointMapX(), ay = GetAimPointMapY();
        e->childCount = AngleBetween(e->mapX, e->mapY, ax, ay);
        e->angleF = TurnAngleToward(e->childCount, e->angleF, 512.0);
        if (e->speed <= 0.0 && std::abs(AngleDiffInt(static_cast<int16_t>(e->angleF), static_cast<int16_t>(e->childCount))) < 11 &&
            e->auxA[0] == 0)
            e->auxA[0] = 1;
        if (e->auxA[0] > 0 && ++e->auxA[0] > 7) {
            e->speed = 0.8;
            e->phase = 10;
            e->scratch1 = std::hypot(ax - e->mapX, ay - e->mapY) + 16.0;
            e->auxA[0] = 0;
            e->scratch2 = 0.0;
        }
    }
    // auxA[2] counts frames with no move on screen and auxA[3] frames with no move on the map;
    // more than 4 of the first or more than 48 of the second makes the chaser burst.
    e->auxA[2] = e->viewX == vx0 && e->viewY == vy0 ? e->auxA[2] + 1 : 0;
    e->auxA[3] = e->mapX == mx0 && e->mapY == my0 ? e->auxA[3] + 1 : 0;
    if (e->state == ENEMY_ACTIVE && (e->auxA[2] > 4 || e->auxA[3] > 48)) e->state = ENEMY_DYING;
}

void SetUpChaser(Enemy* e)
{
    e->radius = 32.0;
    e->hitPoints = e->maxHitPoints = 720;
    e->cullMargin = 48.0;
    e->scoreValue = 5200;
    e->hitRadius[0] = 19;
    e->hitOffsetX[0] = e->hitOffsetY[0] = 0;
    e->speed = 4.0;
    e->frame = 0;
    e->angle = 0;
    e->sizeA = e->sizeB = e->sizeC = WALL_RADIUS;
    e->state = ENEMY_ACTIVE;
    // Without its core piece the chaser is removed before it is shown.
    if (!AttachPieceB(e, 0, 31, 0.0, 0.0, 0, nullptr, 0)) {
        e->state = ENEMY_REMOVE;
        return;
    }
    e->blendMode = DRAWBLEND_ALPHA;
    e->alpha = 0;
    e->scalePercent = 50.0;
}

}  // namespace

void EnemyS6_ChaserHatch(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        // The hatch has no radius, no cell and no collision; it spawns enemy type 95 at its own
        // place and angle at ages 32, 128, 224 and so on.
        e->radius = 0.0;
        e->frame = -1;
        e->cullMargin = 16.0;
        e->collisionMode = 0;
        e->state = ENEMY_ACTIVE;
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    ViewFromMap(e);
    if (e->age % 96 == 32) SpawnEnemy(95, 0, e->angle, nullptr, 0, 0, 0, e->mapX, e->mapY);
}

void EnemyS6_Chaser(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUpChaser(e);
        break;
    case ENEMY_ACTIVE:
        // Phase 0 is the trip through the wall; every later phase goes to Hunt.
        if (e->phase == 0) InWall(e);
        else Hunt(e);
        // The cell cycles 0..3, one step every fourth frame.
        if (e->age % 4 == 0 && ++e->frame > 3) e->frame = 0;
        break;
    case ENEMY_DYING:
        // Dying lasts one frame: explosion, sound and removal.
        SpawnSmallExplosionB(0, 1, e->mapX, e->mapY);
        e->state = ENEMY_REMOVE;
        RequestSoundEffect(1, 20);
        break;
    default:
        break;
    }
}

void PartS6_ChaserCore(Part* p)
{
    Enemy* owner = p->owner;
    if (!owner) {
        p->state = PART_REMOVE;
        return;
    }
    switch (p->state) {
    case PART_NEW:
        p->radius = 16.0;
        // The core sits on the chaser at double scale.
        p->scalePercent = 200.0;
        p->state = PART_ACTIVE;
        break;
    case PART_ACTIVE:
        PlacePartOnOwner(p);
        if (p->age % 4 == 0 && ++p->frame > 3) p->frame = 0;
        // Once the chaser has left the wall the core fades by 16 per frame, so from 255 it is
        // removed on the 16th frame.
        if (owner->phase > 0) {
            p->blendMode = DRAWBLEND_ALPHA;
            if (p->alpha <= 16) {
                p->alpha = 0;
                p->state = PART_REMOVE;
            } else {
                p->alpha = static_cast<uint16_t>(p->alpha - 16);
            }
        }
        break;
    case PART_DYING:
        // The core follows its chaser's end; it does not send a chaser that is already
        // past its death back to dying for a second explosion.
        if (owner->state == ENEMY_ACTIVE) owner->state = ENEMY_DYING;
        p->state = PART_FINISHED;
        break;
    case PART_FINISHED:
        p->state = PART_REMOVE;
        break;
    default:
        break;
    }
}
