// Stage 1's wall hatches that carry three turrets and bring new ones once all three are
// destroyed, the ceiling slab that drops on the ship, and the fixed scenery obstacle.
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/enemy_movement.h"
#include "playfield/obstacle_registration.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

constexpr int32_t CODE_TURRET = 70;      // band 2, the standard turret (type 6)
constexpr int32_t CODE_LAUNCHER = 71;    // band 2, the standard launcher (type 7)
constexpr int32_t CODE_CEILING_BLOCK = 234;   // band 5, type 26
// Count of turret deaths that StepWallHatch waits for; it matches the three x offsets that
// SpawnHatchTurrets uses.
constexpr int TURRETS_PER_HATCH = 3;
// Blocks are spaced 64 apart, so with twelve of them the slab reaches from the leader to 704 to
// its right.
constexpr int CEILING_BLOCKS = 12;
constexpr double CEILING_LANDING_Y = 288.0;
constexpr int16_t SE_CEILING_LANDS = 49;

void SetBox(Enemy* enemy, int16_t a, int16_t b, int16_t c, int16_t d)
{
    enemy->sizeA = a;
    enemy->sizeB = b;
    enemy->sizeC = c;
    enemy->sizeD = d;
}

// Stores the map position in scratch5 and scratch6 before a frame's move, so the pair holds the
// position from the previous frame.
void KeepPreviousPosition(Enemy* enemy)
{
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
}

// Offsets from the hatch, as a child keeps them.
void SpawnHatchTurrets(Enemy* hatch)
{
    // Frame 1 marks a floor hatch. Its turrets sit 48 above it at angle 768, while on any other
    // hatch they hang 16 below at angle 256.
    const bool floor = hatch->frame == 1;
    const double dy = floor ? -48.0 : 16.0;
    // Sub-type 1, with the hatch passed as parent, so the three turrets at -64, -16 and 32 keep
    // their place as the hatch slides.
    for (const double dx : {-64.0, -16.0, 32.0})
        SpawnEnemy(CODE_TURRET, 0, floor ? 768 : 256, hatch, 0, 0, 1, dx, dy);
}

void SetUpWallHatch(Enemy* enemy)
{
    enemy->state = ENEMY_ACTIVE;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    SetBox(enemy, 64, 16, 16, 64);
    // RegisterObstacle can mark the hatch for removal; set-up stops there so no turrets are
    // spawned for it.
    RegisterObstacle(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    // The centre moves 48 right of the spawn point, and the view position is derived again so both
    // coordinates agree.
    enemy->mapX += 48.0;
    DeriveViewFromMap(enemy);
    enemy->collisionMode = 2;
    enemy->radius = 64.0;
    enemy->cullMargin = -1.0;
    // scratch1 is the rest height that the hatch returns to while any of its turrets still lives.
    enemy->scratch1 = enemy->mapY;
    SpawnHatchTurrets(enemy);
    // scratch2 is 96 from rest: below for a floor hatch, above otherwise. A floor hatch resting at
    // y 400 opens to 496.
    enemy->scratch2 = enemy->scratch1 + (enemy->frame == 1 ? 96.0 : -96.0);
    KeepPreviousPosition(enemy);
    enemy->angle = 0;
    // childCount counts turret deaths. childrenEnded is reused as a frame counter once all three
    // are gone.
    enemy->childCount = 0;
    enemy->childrenEnded = 0;
}

void StepWallHatch(Enemy* enemy)
{
    KeepPreviousPosition(enemy);
    // Only three deaths open it: a turret that escaped the view never counts.
    if (enemy->childCount == TURRETS_PER_HATCH) {
        // From the third death on this ticks once per frame and serves as the delay before the
        // hatch reopens.
        enemy->childrenEnded += 1;
        // The base wait is 180 frames on normal or easier and 120 above, adjusted through
        // BalancedInterval.
        const int32_t wait = BalancedInterval(1, gDifficulty <= DIFF_NORMAL ? 180 : 120, 0);
        if (static_cast<int64_t>(enemy->childrenEnded) >= wait) {
            enemy->mapY = Approach(enemy->mapY, 2.0, enemy->scratch2);
            // New turrets appear only once the hatch sits exactly on scratch2, and the counters
            // reset. The next frames take the else branch and carry the hatch and its fresh
            // turrets back to scratch1.
            if (enemy->mapY == enemy->scratch2) {
                SpawnHatchTurrets(enemy);
                enemy->childCount = 0;
                enemy->childrenEnded = 0;
            }
        }
    } else {
        enemy->mapY = Approach(enemy->mapY, 2.0, enemy->scratch1);
    }
    // The margin is twice the radius, 128. Destroyed here, the hatch is removed on the runner's
    // next call.
    if (IsOutsideView(enemy->mapX, enemy->mapY, 2 * enemy->radius, -1.0)) enemy->state = ENEMY_DESTROYED;
    DeriveViewFromMap(enemy);
}

void SetUpCeilingLeader(Enemy* enemy)
{
    enemy->velX = enemy->velY = 0.0;
    // The leader moves 16 right and 16 down in view space before its map position is recomputed.
    enemy->viewX += 16.0;
    enemy->viewY += 16.0;
    DeriveMapFromView(enemy);
    // Frame -1 marks the leader. The blocks get frames 1 to 3, so EnemyS1_FallingCeiling sends
    // only the leader to StepCeilingLeader.
    enemy->frame = -1;
    for (int i = 0; i < CEILING_BLOCKS; ++i) {
        // The first block gets sub-type 1, the last gets 3 and the ten between get 2. For example,
        // i = 11 gives 3.
        const int16_t subType = i == 0 ? 1 : (i == CEILING_BLOCKS - 1 ? 3 : 2);
        SpawnEnemy(CODE_CEILING_BLOCK, 0, 0, enemy, 0, 0, subType, 64.0 * i, 0.0);
    }
    // Hard and above add two turrets at 128 and 256 to the five riders that always come.
    if (gDifficulty >= DIFF_HARD) {
        for (const double dx : {128.0, 256.0}) SpawnEnemy(CODE_TURRET, 0, 768, enemy, 0, 0, 1, dx, -64.0);
    }
    // All riders sit 64 above the slab with the leader as parent, so they come down with it.
    for (const double dx : {384.0, 512.0, 640.0}) SpawnEnemy(CODE_TURRET, 0, 768, enemy, 0, 0, 1, dx, -64.0);
    for (const double dx : {416.0, 544.0}) SpawnEnemy(CODE_LAUNCHER, 0, 768, enemy, 0, 0, 1, dx, -64.0);
    // 384 is half the 768 span of twelve blocks. Doubled, it is the margin for the off-view check
    // in StepCeilingLeader.
    enemy->radius = 384.0;
    enemy->cullMargin = -1.0;
    enemy->collisionMode = 0;
    RegisterObstacle(enemy);
}

void SetUpCeilingBlock(Enemy* enemy)
{
    SetBox(enemy, 32, 32, 32, 32);
    RegisterObstacle(enemy);
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->radius = 32.0;
    enemy->cullMargin = -1.0;
    enemy->collisionMode = 2;
    FollowParentEnemy(enemy);
}

// The slab waits until its left end reaches the view's left edge, then falls faster and
// faster and lands at map y 288.
void StepCeilingLeader(Enemy* enemy)
{
    // Checked before the phase test, so a slab that has landed is still destroyed once it leaves
    // the view.
    if (IsOutsideView(enemy->mapX, enemy->mapY, 2 * enemy->radius, -1.0)) enemy->state = ENEMY_DESTROYED;
    if (enemy->phase != 0) return;
    // velY starts at 0 and gains 0.02 per frame only while viewX is at or below -384. After 100
    // such frames it falls 2.0 per frame.
    enemy->mapY += enemy->velY;
    if (enemy->viewX <= -384.0) enemy->velY += 0.02;
    // Clamped to exactly 288. Phase 1 then stops every later step, so the shake and sound happen
    // once.
    if (enemy->mapY >= CEILING_LANDING_Y) {
        enemy->mapY = CEILING_LANDING_Y;
        enemy->phase = 1;
        StartScreenShake(16);
        RequestSoundEffect(1, SE_CEILING_LANDS);
    }
}

} // namespace

void EnemyS1_WallHatch(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) SetUpWallHatch(enemy);
    if (enemy->state == ENEMY_ACTIVE) StepWallHatch(enemy);
    else if (enemy->state == ENEMY_DESTROYED) enemy->state = ENEMY_REMOVE;
}

void EnemyS1_FallingCeiling(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) {
        enemy->state = ENEMY_ACTIVE;
        enemy->hitPoints = enemy->maxHitPoints = -1;
        // Frame 0 or less builds the leader, which then sets its own frame to -1. Blocks arrive
        // with frames 1 to 3.
        if (enemy->frame <= 0) SetUpCeilingLeader(enemy);
        else SetUpCeilingBlock(enemy);
        // Catches a removal caused by the RegisterObstacle call in either set-up.
        if (enemy->state == ENEMY_REMOVE) return;
        KeepPreviousPosition(enemy);
        enemy->angle = 0;
    }
    if (enemy->state == ENEMY_ACTIVE) {
        KeepPreviousPosition(enemy);
        if (enemy->frame < 0) StepCeilingLeader(enemy);
        else FollowParentEnemy(enemy);
        DeriveViewFromMap(enemy);
    } else if (enemy->state == ENEMY_DESTROYED) {
        enemy->state = ENEMY_REMOVE;
    }
}

void EnemyS1_BackdropObstacle(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) {
        enemy->state = ENEMY_ACTIVE;
        SetBox(enemy, 32, 32, 32, 32);
        RegisterObstacle(enemy);
        if (enemy->state == ENEMY_REMOVE) return;
        enemy->radius = 80.0;
        // Unlike the -1 the trap pieces use, this obstacle passes a real margin of 88.
        enemy->cullMargin = 88.0;
        enemy->collisionMode = 0;
        enemy->angle = 0;
    }
    // The obstacle never moves; it only refreshes its view position from the map as the scroll
    // changes.
    if (enemy->state == ENEMY_ACTIVE) DeriveViewFromMap(enemy);
}
