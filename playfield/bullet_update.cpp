/*
 * Runs one frame of every enemy bullet in a slot range. A slot with no type is marked for removal,
 * and a slot marked for removal is reset by InitBullet. Otherwise the bullet's type behaviour
 * moves it, then it is drawn and its age advances. Its map position is recorded before the
 * behaviour runs, so the tests in TestActiveBullet see the segment travelled this frame:
 * attachment to a part, the shield shot, the ship, walls and obstacles, and removal off view.
 * StepBulletDying is the shared dying step; it keeps the bullet fixed on the screen while it plays
 * frames 8 to 11.
 */
#include "playfield/bullet_update.h"

#include <algorithm>

#include "playfield/angles.h"
#include "playfield/hit_detection.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_collision.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/ship_position.h"
#include "playfield/tile_collision.h"
#include "playfield/type_dispatch.h"
#include "playfield/view_coordinates.h"
#include "core/run_state.h"

namespace {

constexpr int16_t OBSTACLE_PROBE_RADIUS = 4;
constexpr uint16_t WALL_BOUNCES = 2;
constexpr int32_t MODE_MAY_BOUNCE = 2;
constexpr int16_t FULL_BLOCK_SURFACE = 1024;
constexpr int16_t FRAMES_BEFORE_CULL = 4;
constexpr int32_t FIRST_DYING_FRAME = 8;
constexpr int32_t LAST_DYING_FRAME = 11;

bool HitsShield(Bullet* bullet)
{
    // Only a bullet that hurts the player is tested, and only while the shield slot's shot is
    // flying and damaging; the test uses that shot's first hit radius at its map position.
    const int s = SHIELD_SHOT_SLOT;
    if (bullet->hurtsPlayer != 1 || gPlayerShots.state[s] != SHOT_FLYING || gPlayerShots.damaging[s] != 1)
        return false;
    return HitTestBulletCircles(bullet, static_cast<int16_t>(gPlayerShots.hitRadius[s][0]), gPlayerShots.mapX[s],
                                gPlayerShots.mapY[s]);
}

bool HitsShip(Bullet* bullet)
{
    // No hit while the death timer runs or during cease fire; the ship's circle is centred at its
    // map position plus the hit offset.
    if (gDeathTimer != 0 || gCeaseFire != 0 || bullet->hurtsPlayer != 1) return false;
    return HitTestBulletCircles(bullet, gPlayerHitRadius, gPlayerMapX + gPlayerHitOffsetX,
                                gPlayerMapY + gPlayerHitOffsetY);
}

// The surface met between the old position and the new, obstacles first; -1 for none.
int16_t WallMet(const Bullet* bullet, double oldX, double oldY)
{
    // Obstacles are probed with radius 4 and the map with radius 0; an obstacle surface takes
    // priority over a map surface.
    const int16_t a = CollideSegmentWithObstacles(OBSTACLE_PROBE_RADIUS, bullet->mapX, bullet->mapY, oldX, oldY);
    if (a >= 0) return a;
    return CollideCircleWithMap(0, bullet->mapX, bullet->mapY, oldX, oldY);
}

// The tests of an active bullet; false when it stopped at the shield or a wall, which
// also skips the count of its frames.
bool TestActiveBullet(Bullet* bullet, double oldX, double oldY)
{
    // An attached bullet skips every other test and the frame count; it is removed once its parent
    // part is to be removed or has reached a dying state, and it stays while it has no part.
    if (bullet->attached == 1) {
        const Part* part = bullet->parentPart;
        if (part && (part->state == PART_REMOVE || part->state >= PART_DYING)) bullet->state = BULLET_REMOVE;
        return false;
    }
    if (HitsShield(bullet)) {
        bullet->state = BULLET_DYING;
        return false;
    }
    // A ship hit makes the bullet dying but does not return early, so the wall test is skipped
    // while the off-view test and the frame count still run.
    const bool hitShip = HitsShip(bullet);
    if (hitShip) {
        HitPlayer(0);
        bullet->state = BULLET_DYING;
    }
    if (bullet->wallMode > 0 && !hitShip) {
        const int16_t surface = WallMet(bullet, oldX, oldY);
        if (surface >= 0) {
            // A bounce needs wall mode 2, mode at least 2 and a surface below 1024. Resetting mode
            // to 0 means the next wall kills the bullet unless its behaviour raises mode again.
            if (bullet->wallMode == WALL_BOUNCES && bullet->mode >= MODE_MAY_BOUNCE && surface < FULL_BLOCK_SURFACE) {
                bullet->mapX = oldX;
                bullet->mapY = oldY;
                bullet->angle = ReflectAngle(bullet->angle, surface);
                bullet->bounces += 1;
                bullet->mode = 0;
            } else {
                bullet->state = BULLET_DYING;
                return false;
            }
        }
    }
    // The first 4 frames are exempt, so a bullet spawned just outside the view is not removed at
    // once.
    if (bullet->framesAlive >= FRAMES_BEFORE_CULL && IsOutsideView(bullet->mapX, bullet->mapY, bullet->cullMargin, -1.0))
        bullet->state = BULLET_REMOVE;
    return true;
}

void UpdateBullet(Bullet* bullet)
{
    if (bullet->typeId < 0) {
        bullet->state = BULLET_REMOVE;
        return;
    }
    // A removal mark set on one frame, for example by the no-type check above, is carried out on
    // the next frame by this reset.
    if (bullet->state == BULLET_REMOVE) {
        InitBullet(bullet);
        return;
    }
    // While the view moves, the map positions of the head and tail are rebuilt from their view
    // positions.
    if (gViewMoved) {
        bullet->mapX = ConvertX(COORD_VIEW_TO_MAP, bullet->viewX);
        bullet->mapY = ConvertY(COORD_VIEW_TO_MAP, bullet->viewY);
        bullet->tailMapX = ConvertX(COORD_VIEW_TO_MAP, bullet->tailViewX);
        bullet->tailMapY = ConvertY(COORD_VIEW_TO_MAP, bullet->tailViewY);
    }
    const double oldX = bullet->mapX;
    const double oldY = bullet->mapY;

    // A type with no behaviour is still drawn and aged.
    if (BulletBehaviour behaviour = BulletBehaviourFor(bullet->typeId, gStandardSet, gStage)) behaviour(bullet);
    DrawBullet(bullet);
    bullet->age = (bullet->age + 1) % FRAME_COUNTER_WRAP;

    // Dying bullets skip the tests but still have their frames counted.
    if (bullet->state == BULLET_ACTIVE && !TestActiveBullet(bullet, oldX, oldY)) return;
    // Held at its top rather than wrapped: a long-lived bullet must stay subject to the
    // off-view removal.
    if (bullet->framesAlive < INT16_MAX) bullet->framesAlive += 1;
}

} // namespace

void UpdateBulletRange(int16_t first, int16_t end)
{
    // Example: (-3, 9999) becomes 0 up to BULLET_POOL_SIZE; if first is not below end, no slot is
    // updated.
    const int from = std::max<int>(first, 0);
    const int to = std::min<int>(end, BULLET_POOL_SIZE);
    for (int slot = from; slot < to; ++slot) UpdateBullet(&gBullets[slot]);
}

void StepBulletDying(Bullet* bullet)
{
    if (!bullet) return;
    // The map position follows the view position, so the bullet stays where it is on the screen.
    bullet->mapX = ConvertX(COORD_VIEW_TO_MAP, bullet->viewX);
    bullet->mapY = ConvertY(COORD_VIEW_TO_MAP, bullet->viewY);
    // Example: a bullet at frame 2 jumps to 8 and gains one frame at each age that is a multiple
    // of 3; it is removed when the frame passes 11.
    if (bullet->animFrame < FIRST_DYING_FRAME) bullet->animFrame = FIRST_DYING_FRAME;
    if (bullet->age % 3 == 0) bullet->animFrame += 1;
    if (bullet->animFrame > LAST_DYING_FRAME) bullet->state = BULLET_REMOVE;
}
