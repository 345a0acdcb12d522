// Stage 6 regenerating walls: the spawner that hangs its wall blocks, the blocks that lay
// their bricks, and the bricks that crumble when shot or rammed, wait and grow back.
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/enemy_movement.h"
#include "playfield/hit_detection.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_walls.h"

namespace {

constexpr int SE_WALL = 53;

void SetUpSpawner(Enemy* e)
{
    e->velX = e->velY = 0.0;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = e->maxHitPoints = -1;
    e->mapX += 32.0;
    e->mapY += 32.0;
    ViewFromMap(e);
    e->radius = 160.0;
    e->cullMargin = -1.0;
    RegisterObstacle(e);
    if (e->state == ENEMY_REMOVE) return;
    e->collisionMode = 0;
    // Maps variant 0-6 to a value in 1-5, the range SetUpBlock reads from its frame as a layout.
    // Variant 0 also spawns a second child 64 further right with value 1 and keeps radius 160,
    // while variants 1-6 drop to 96. A variant outside 0-6 spawns nothing.
    static constexpr int16_t BLOCK_OF_VARIANT[7] = {1, 1, 1, 2, 3, 4, 5};
    const int variant = e->frame;
    if (variant >= 0 && variant <= 6) {
        SpawnEnemy(34, 0, 0, e, 0, 0, BLOCK_OF_VARIANT[variant], 16.0, 16.0);
        if (variant == 0) SpawnEnemy(34, 0, 0, e, 0, 0, 1, 80.0, 16.0);
        else e->radius = 96.0;
    }
    e->frame = -1;
    e->angle = 0;
}

// The block has no radius of its own and ignores basic shots; its bricks carry the collision.
void SetUpBlock(Enemy* e)
{
    e->radius = 0.0;
    e->cullMargin = -1.0;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = e->maxHitPoints = -1;
    RegisterObstacle(e);
    if (e->state == ENEMY_REMOVE) return;
    e->collisionMode = 0;
    e->basicShotImmune = 1;
    struct Offset { double x, y; };
    // Row 0 places all four brick positions. Rows 1-4 each leave out one of them, the fourth,
    // third, second and first in turn, so their fourth entry is a filler.
    static constexpr Offset LAYOUT[5][4] = {
        {{-24, -16}, {8, -16}, {-8, 16}, {24, 16}},
        {{-24, -16}, {8, -16}, {-8, 16}, {0, 0}},
        {{-24, -16}, {8, -16}, {24, 16}, {0, 0}},
        {{-24, -16}, {-8, 16}, {24, 16}, {0, 0}},
        {{8, -16}, {-8, 16}, {24, 16}, {0, 0}},
    };
    // A frame outside 1-5 falls back to the full four-brick row. For example, frame 3 picks row 2:
    // three bricks, without the one at (-8, 16).
    const int layout = e->frame >= 1 && e->frame <= 5 ? e->frame - 1 : 0;
    const int bricks = layout == 0 ? 4 : 3;
    for (int i = 0; i < bricks; ++i) {
        // One refused brick marks the whole block ENEMY_REMOVE and skips FollowParentEnemy and the
        // frame reset.
        if (!AttachPieceB(e, i, 26, LAYOUT[layout][i].x, LAYOUT[layout][i].y, 0, nullptr, 0)) {
            e->state = ENEMY_REMOVE;
            return;
        }
    }
    FollowParentEnemy(e);
    e->frame = -1;
}

// The slot's enemy when it is the stage's mid-boss: gBossSlot may name a slot that has
// since been freed or taken by something else.
Enemy* WallBreakingBoss()
{
    if (gBossSlot < 0 || gBossSlot >= ENEMY_POOL_SIZE) return nullptr;
    Enemy* e = &gEnemies[gBossSlot];
    return e->typeId == 30 && e->state != ENEMY_REMOVE ? e : nullptr;
}

// Probes at the brick's map position with a size of twice its first hit radius. A boss in
// ENEMY_DYING or later is tested as ENEMY_ACTIVE, and its real state is put back straight after.
bool TouchesBoss(const Part* p)
{
    Enemy* boss = WallBreakingBoss();
    if (!boss) return false;
    const uint16_t state = boss->state;
    if (state >= ENEMY_DYING) boss->state = ENEMY_ACTIVE;
    uint16_t partSlot = NO_SLOT;
    double cx = 0.0, cy = 0.0;
    uint16_t r = 0;
    const int32_t hit = HitTestEnemyAndParts(boss, 1, static_cast<int16_t>(2 * p->hitRadius[0]), &partSlot, 0, &cx, &cy, &r,
                                             p->mapX, p->mapY);
    boss->state = state;
    return hit != NO_HIT;
}

}  // namespace

// Adds to the offsets rather than setting them, so it must run once per brick; the PART_NEW step
// runs it. For example, list index 9 uses entry 1 and shifts by (5, -3).
void OffsetRegenWallPiece(Part* p)
{
    static constexpr int8_t X[8] = {3, 5, -2, 3, 0, 2, -1, 3};
    static constexpr int8_t Y[8] = {0, -3, 5, -1, 2, -4, 5, -4};
    p->offsetX += X[p->listIndex % 8];
    p->offsetY += Y[p->listIndex % 8];
}

// For example, difficulty 2 gives (8 - 2) * 32 = 192 frames; each step up in difficulty shortens
// the wait by 32.
int32_t RegenWallWait() { return (8 - static_cast<int32_t>(gDifficulty)) * 32; }

void EnemyS6_RegenWallSpawner(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        SetUpSpawner(e);
    } else if (e->state == ENEMY_DESTROYED) {
        e->state = ENEMY_REMOVE;
    } else if (e->state == ENEMY_ACTIVE) {
        ViewFromMap(e);
        // The spawner goes once its circle is wholly off view horizontally, or off by 32 less
        // vertically. It spends one frame in ENEMY_DESTROYED before ENEMY_REMOVE.
        if (IsXOutsideView(e->mapX, e->radius) || IsYOutsideView(e->mapY, e->radius - 32.0)) e->state = ENEMY_DESTROYED;
    }
}

void EnemyS6_RegenWallBlock(Enemy* e)
{
    if (e->state == ENEMY_NEW) SetUpBlock(e);
    else if (e->state == ENEMY_DESTROYED) e->state = ENEMY_REMOVE;
    else if (e->state == ENEMY_ACTIVE) FollowParentEnemy(e);
}

void PartS6_RegenWallPiece(Part* p)
{
    if (!p->owner) {
        p->state = PART_REMOVE;
        return;
    }
    if (p->state == PART_NEW) {
        p->state = PART_ACTIVE;
        p->radius = 16.0;
        p->hitPoints = p->maxHitPoints = 1;
        p->hitRadius[0] = 16;
        p->hitOffsetX[0] = p->hitOffsetY[0] = 0;
        p->collisionMode = 0;
        // Cells 0-3 are the intact brick's loop and 4-7 its crumbling. Starting the loop at list
        // index mod 4 keeps neighbouring bricks out of step.
        p->frame = p->workInts[1] = p->listIndex % 4;
        p->workInts[2] = 0;
        OffsetRegenWallPiece(p);
        return;
    }
    switch (p->state) {
    case PART_ACTIVE:
        // A regrowing brick (cell 4-7 while active) cannot be hit and steps back one cell every 5
        // frames. From 7 it reaches 3 after 20 frames, and only then turns collidable and rejoins
        // the loop.
        if (p->frame < 4) {
            p->collisionMode = 2;
        } else {
            if (++p->workInts[2] % 5 == 0) --p->frame;
            p->collisionMode = 0;
        }
        break;
    case PART_DYING:
        // The sound and the reset to cell 4 happen only for an intact brick; a brick hit while
        // broken or regrowing goes on from its current cell. From 4, the even counts 2, 4 and 6
        // step it to 7, so crumbling takes 6 frames.
        if (p->frame < 4) {
            RequestSoundEffect(0, SE_WALL);
            p->frame = 4;
            p->workInts[2] = 0;
        }
        ++p->workInts[2];
        p->collisionMode = 0;
        if (p->workInts[2] % 2 == 0 && p->frame < 7) ++p->frame;
        if (p->frame >= 7) {
            p->state = PART_FINISHED;
            // The wait starts here, so a new DYING on a brick already at cell 7 (a boss or crusher
            // still touching it) drops straight back to FINISHED with the wait restarted. The
            // brick stays down while touched.
            p->workInts[0] = 0;
        }
        break;
    case PART_FINISHED:
        if (++p->workInts[0] > RegenWallWait()) {
            p->state = PART_ACTIVE;
            // Hit points come back, but the cell stays 7, so the brick returns through the
            // regrowing branch above.
            p->hitPoints = p->maxHitPoints = 1;
            p->workInts[2] = 0;
        }
        break;
    // Any other state returns before placement and the boss test.
    default:
        return;
    }
    PlacePartOnOwner(p);
    // The loop counter runs in every state, so a regrown brick rejoins the loop at whatever cell
    // the counter has reached.
    if (p->age % 6 == 0 && ++p->workInts[1] > 3) p->workInts[1] = 0;
    if (p->state == PART_ACTIVE && p->frame < 4) p->frame = p->workInts[1];
    // Tested after the state step, so a touched brick turns DYING now and starts crumbling next
    // frame.
    if (TouchesBoss(p)) p->state = PART_DYING;
}
