// Stage 1's drill car, which carries the ship through a wall of bedrock and lets it out
// with a push, its parked copy at the checkpoint after the ride, its body, drill and
// caterpillar, and the bedrock blocks it breaks (all one enemy type, by sub-type).
#include <functional>
#include <initializer_list>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/effect_pool.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_placement.h"
#include "playfield/player_ship.h"
#include "playfield/screen_shake.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

// One enemy type plays every role, chosen by frame: 0 is the riding car, 1 the parked car, and 2
// and up are bedrock blocks, with 4 and 5 as head blocks that spawn four more blocks behind them.
// The riding car drives in from the left holding gBossSlot, and any block less than 320 map units
// ahead of it breaks. The car then brakes, tilts and levels out, its body part pushes the ship
// off, and phase 4 brings the scroll back. While the car's phase is below 3 the ship is pinned to
// it. The cease-fire and drill-ride flags stay set until the ship rises past view y -32, and the
// car's three parts are told apart by their frame.
constexpr int16_t RIDING_CAR = 0;
constexpr int16_t PARKED_CAR = 1;
constexpr int16_t FIRST_BLOCK = 2;
constexpr int16_t TYPE_CAR_PART = 30;
constexpr int32_t CODE_BLOCK = 240;   // band 5, type 32
constexpr int32_t TYPE_DRILL_CAR = 32;
constexpr int SE_DRILL = 50;
constexpr int16_t SE_WALL_COLLAPSE = 14;

// Only head blocks spawn followers and halt the drill sound when they end.
bool IsHeadBlock(int16_t subType) { return subType == 4 || subType == 5; }

// ---- the car ----

void SetUpCar(Enemy* enemy)
{
    enemy->radius = 192.0;
    enemy->cullMargin = -1.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    enemy->collisionMode = 0;
    AttachPart(0, TYPE_CAR_PART, enemy, 48, -40, 0, nullptr, 0);
    // AttachPart can mark the car for removal, and each later step is then skipped.
    if (enemy->state == ENEMY_REMOVE) return;
    AttachPart(1, TYPE_CAR_PART, enemy, 288, 16, 0, nullptr, 1);
    if (enemy->state == ENEMY_REMOVE) return;
    // Part frame 0 is the body, frame 1 a drill and frame 5 the caterpillar, matching the split in
    // PartS1_DrillCarPart.
    AttachPart(2, TYPE_CAR_PART, enemy, 0, 0, 0, nullptr, 5);
    // A car without its body could never end the ride: it goes before holding anything.
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->speed = 7.2;
    enemy->state = ENEMY_ACTIVE;
    enemy->angleF = 0.0;
    enemy->angle = 0;
    enemy->scratch1 = 0.0;
    if (enemy->frame == RIDING_CAR) {
        enemy->viewX = -1152.0;
        DeriveMapFromView(enemy);
        // Blocks find the riding car through this slot in RidingCarReaches; phase 2 sets it to -1,
        // which ends the breaking.
        gBossSlot = static_cast<int16_t>(enemy->slotIndex);
        gScrollSpeed = 0.0;
    } else {
        // On a first pass the parked car only sets the checkpoint.
        if (gCheckpointIndex == 0) {
            enemy->state = ENEMY_REMOVE;
            gCheckpointIndex = 1;
            return;
        }
        enemy->viewX -= 137.0;
        DeriveMapFromView(enemy);
    }
    // Both cars are raised 64 map units before their view position is refreshed.
    enemy->mapY -= 64.0;
    DeriveViewFromMap(enemy);
}

void StepRidingCar(Enemy* enemy)
{
    // angleF stays 0, so the car only moves toward increasing x and map y never changes.
    enemy->velX = CosOf(TruncAngle(enemy->angleF)) * enemy->speed;
    enemy->mapX += enemy->velX;
    DeriveViewFromMap(enemy);
    double& tilt = enemy->scratch1;
    switch (enemy->phase) {
    case 0:
        // Shake is requested on every frame of this phase, including the frame that ends it when
        // view x reaches -160.
        if (enemy->viewX >= -160.0) enemy->phase = 1;
        StartScreenShake(16);
        break;
    case 1:
        // Speed drops 0.2 a frame, so from 7.2 the car takes 36 frames to stand still.
        enemy->speed = Approach(enemy->speed, 0.2, 0.0);
        if (enemy->speed == 0.0) {
            enemy->phase = 2;
            gBossSlot = -1;
            enemy->cullMargin = 416.0;
        }
        // Below speed 4.8 the nose tilts toward 8 at 0.5 a frame while the car is still braking.
        if (enemy->speed < 4.8) tilt = TurnAngleToward(8.0, tilt, 0.5);
        break;
    case 2:
        // 1020 is four units short of a full turn, so after standing the car dips past level;
        // phase 3 then levels it.
        tilt = TurnAngleToward(1020.0, tilt, 1.0);
        if (tilt == 1020.0) enemy->phase = 3;
        break;
    // Phase 3 has no exit here: the body part moves the car to phase 4 after pushing the ship off.
    case 3:
        tilt = TurnAngleToward(0.0, tilt, 0.5);
        break;
    default:
        tilt = TurnAngleToward(0.0, tilt, 0.5);
        // The scroll climbs 0.05 a frame and reaches 1.0 after 20 frames.
        gScrollSpeed = Approach(gScrollSpeed, 0.05, 1.0);
        break;
    }
    // tilt holds the fractional angle; angle is its truncation, which the parts copy as their draw
    // angle.
    enemy->angle = TruncAngle(tilt);
}

// ---- bedrock blocks ----

void SetUpBlock(Enemy* enemy)
{
    enemy->velX = enemy->velY = 0.0;
    enemy->state = ENEMY_ACTIVE;
    enemy->radius = 32.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    enemy->cullMargin = 48.0;
    enemy->sizeA = enemy->sizeB = enemy->sizeC = enemy->sizeD = 32;
    RegisterObstacle(enemy);
    // RegisterObstacle may mark the block for removal, and set-up stops there.
    if (enemy->state == ENEMY_REMOVE) return;
    enemy->viewX += 16.0;
    DeriveMapFromView(enemy);
    enemy->angle = 0;
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
    if (!IsHeadBlock(enemy->frame)) return;
    // A full band leaves a block out.
    for (int k = 1; k <= 4; ++k) {
        Enemy* block = AllocEnemy(0, CODE_BLOCK);
        if (!block) continue;
        // Followers sit 96, 160, 224 and 288 map units behind the head, 64 apart, on the same row.
        block->mapX = enemy->mapX - 32.0 - 64.0 * k;
        block->mapY = enemy->mapY;
        DeriveViewFromMap(block);
        block->angle = 0;
        block->angleF = 0.0;
        block->spawnParam1 = block->spawnParam2 = 0;
        // Followers get frame 2 or 3, below the head range, so they never spawn followers of their
        // own.
        block->frame = static_cast<int16_t>(enemy->frame - 2);
        block->radius = 32.0;
        block->parent = nullptr;
    }
}

// The car breaks the blocks less than 320 pixels ahead of it while it holds the boss slot.
bool RidingCarReaches(const Enemy* block)
{
    // An index out of range means there is no riding car, as with the -1 set when the car stops.
    if (gBossSlot < 0 || gBossSlot >= ENEMY_POOL_SIZE) return false;
    const Enemy* car = &gEnemies[gBossSlot];
    if (car->typeId != TYPE_DRILL_CAR || car->frame != RIDING_CAR || car->state == ENEMY_REMOVE) return false;
    // Only an upper bound is checked, so blocks behind the car count as reached too.
    return car->mapX + 320.0 > block->mapX;
}

void StepBlock(Enemy* enemy)
{
    // Every active block requests the drill loop each frame.
    LoopStageSound(SE_DRILL);
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
    // A block marked dying here breaks on its next update, because EnemyS1_DrillCar runs either
    // the step or the break in one call.
    if (RidingCarReaches(enemy)) enemy->state = ENEMY_DYING;
    DeriveViewFromMap(enemy);
    // Off view it goes quietly, even if the car reached it this frame.
    if (IsOutsideView(enemy->mapX, enemy->mapY, 48.0, -1.0)) {
        enemy->state = ENEMY_REMOVE;
        // A head block that goes unbroken must not leave the drill sound looping.
        if (IsHeadBlock(enemy->frame)) HaltStageSound(SE_DRILL);
    }
}

// One piece flung from the block: five numbers drawn in this order.
void SpreadPiece(const Enemy* block, int16_t kind, uint16_t layer, int spanY, int centreY,
                 const std::function<double(int)>& speedOf)
{
    // 1088 minus 0 to 191, wrapped, gives a fan from 897 round through 0 to 64.
    const int move = WrapAngleInt(1088 - rand_game() % 192);
    // The five draws sit in separate statements so their order is fixed. Passed straight as call
    // arguments, their order would be unspecified in C++, and every piece would get different
    // values.
    const int s = rand_game() % 5 + 5;
    // With spanY 33 and centreY 16, dy runs from -16 to 16; with 80 and 40, from -40 to 39.
    const int dy = rand_game() % spanY - centreY;
    const int dx = rand_game() % 65 - 32;
    const int draw = rand_game() % 1024;
    SpawnEffect(kind, static_cast<uint16_t>(draw), static_cast<uint16_t>(move), layer, block->mapX + dx, block->mapY + dy,
                speedOf(s), 1.0);
}

void BreakBlock(Enemy* enemy)
{
    // s runs from 5 to 9, so fifth gives speeds from 1.0 to 1.8.
    const auto fifth = [](int s) { return s / 5.0; };
    for (int i = 0; i < 3; ++i) SpreadPiece(enemy, 12, 1, 33, 16, fifth);
    SpreadPiece(enemy, 11, 1, 33, 16, fifth);
    for (const double side : {-32.0, 32.0}) {
        const int draw = rand_game() % 1024;
        // Two effects with zero speed sit 32 units to each side of the block.
        SpawnEffect(10, static_cast<uint16_t>(draw), 0, 0, enemy->mapX + side, enemy->mapY, 0.0, 1.0);
    }
    if (!IsHeadBlock(enemy->frame)) {
        for (int round = 0; round < 2; ++round)
            for (const int16_t kind : {23, 24, 23, 24}) SpreadPiece(enemy, kind, 0, 80, 40, fifth);
    } else {
        HaltStageSound(SE_DRILL);
        for (int round = 0; round < 2; ++round) {
            // Head debris flies faster: with s = 5 the seven pieces get 5, 6.25, 12.5, 8.33, 8.33,
            // 10 and 12.5.
            SpreadPiece(enemy, 23, 0, 80, 40, [](int s) { return static_cast<double>(s); });
            SpreadPiece(enemy, 24, 0, 80, 40, [](int s) { return s / 0.8; });
            SpreadPiece(enemy, 23, 0, 80, 40, [](int s) { return s / 0.4; });
            SpreadPiece(enemy, 24, 0, 80, 40, [](int s) { return s / 0.6; });
            SpreadPiece(enemy, 11, 0, 64, 32, [](int s) { return s / 0.6; });
            SpreadPiece(enemy, 11, 0, 64, 32, [](int s) { return s * 2.0; });
            SpreadPiece(enemy, 11, 0, 64, 32, [](int s) { return s / 0.4; });
        }
    }
    RequestSoundEffect(0, SE_WALL_COLLAPSE);
    enemy->state = ENEMY_REMOVE;
}

// ---- the car's parts ----

int32_t WrapSpin(int32_t counter)
{
    // The wrap is by 255, not 256: 260 becomes 5, 256 becomes 1 and -10 becomes 245. Anything
    // below -255 clamps to 0.
    if (counter > 255) counter -= 255;
    if (counter < 0) {
        counter += 255;
        if (counter < 0) counter = 0;
    }
    return counter;
}

void StepBody(Part* part, Enemy* car)
{
    PlacePartOnOwner(part);
    part->drawAngle = car->angle;
    if (car->phase < 3) {
        // Until phase 3 the ship is held 24 view units right of the car, and its map position is
        // recomputed from that view position.
        gPlayerX = car->viewX + 24.0;
        gPlayerY = car->viewY;
        gPlayerMapX = ViewToMapX(gPlayerX);
        gPlayerMapY = ViewToMapY(gPlayerY);
    } else if (part->workPhase == 0) {
        // The body slides its offset toward -48 at 1.6 a frame; on reaching -48 it gives the ship
        // a push of 0.9 in x and -1.8 in y.
        part->offsetX = Approach(part->offsetX, 1.6, -48.0);
        if (part->offsetX == -48.0) {
            part->workPhase = 1;
            gPlayerVelX = 0.9;
            gPlayerVelY = -1.8;
        }
    } else if (part->workPhase == 1) {
        // After the push the body waits 61 frames, then moves the car to phase 4, which brings the
        // scroll back.
        part->workInts[0] += 1;
        if (part->workInts[0] > 60) {
            part->workPhase = 2;
            car->phase = 4;
        }
    } else {
        part->offsetX = Approach(part->offsetX, 1.6, 48.0);
    }
    // Firing and the drill-ride flag are released only once the ship has passed view y -32.
    if (gPlayerY <= -32.0) {
        gCeaseFire = 0;
        gDrillRide = 0;
    }
}

void StepDrill(Part* part, const Enemy* car)
{
    PlacePartOnOwner(part);
    part->drawAngle = car->angle;
    // workInts[0] is the spin counter and workInts[1] its step, starting at 32. For example, 240 +
    // 32 = 272 wraps to 17, which gives frame 1.
    int32_t counter = part->workInts[0] + part->workInts[1];
    if (counter > 255) counter -= 255;
    part->workInts[0] = counter;
    // The counter stays between 0 and 255, so frame runs from 1 to 4, inside the drill range of
    // PartS1_DrillCarPart.
    part->frame = 1 + counter / 64;
    // Once the car stands the drill runs down and never speeds up again.
    if (car->velX == 0.0 && part->workInts[1] > 0) part->workInts[1] -= 1;
}

void StepCaterpillar(Part* part, const Enemy* car)
{
    PlacePartOnOwner(part);
    // The counter advances by last frame's step, and only then is the step refreshed from the
    // car's speed: 7.2 * 8 truncates to 57.
    part->workInts[0] = WrapSpin(part->workInts[0] + part->workInts[1]);
    part->workInts[1] = car->velX == 0.0 ? 0 : TruncToInt32(car->velX * 8.0);
    // frame runs from 5 to 8, staying in the caterpillar range.
    part->frame = 5 + part->workInts[0] / 64;
}

} // namespace

void EnemyS1_DrillCar(Enemy* enemy)
{
    // A new block is set up and stepped in the same call.
    if (enemy->frame >= FIRST_BLOCK) {
        if (enemy->state == ENEMY_NEW) SetUpBlock(enemy);
        if (enemy->state == ENEMY_ACTIVE) StepBlock(enemy);
        else if (enemy->state == ENEMY_DYING) BreakBlock(enemy);
        return;
    }
    if (enemy->state == ENEMY_NEW) SetUpCar(enemy);
    if (enemy->state != ENEMY_ACTIVE) return;
    // A parked car only keeps its view position current.
    if (enemy->frame == PARKED_CAR) {
        DeriveViewFromMap(enemy);
        enemy->cullMargin = 416.0;
        return;
    }
    StepRidingCar(enemy);
}

void PartS1_DrillCarPart(Part* part)
{
    Enemy* car = part->owner;
    // A dying car part is removed at once, with no effect.
    if (!car || part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->workInts[0] = part->workInts[1] = 0;
        part->workPhase = 0;
        if (part->frame == 0) {
            part->radius = 48.0;
            // Only the riding car's body sets the cease-fire and drill-ride flags; StepBody clears
            // them.
            if (car->frame == RIDING_CAR) {
                gCeaseFire = 1;
                gDrillRide = 1;
            }
        } else if (part->frame <= 4) {
            part->radius = 96.0;
            part->workInts[1] = 32;
        } else {
            part->radius = 192.0;
        }
    }
    if (part->state != PART_ACTIVE) return;
    // Parts of a parked car only follow it.
    if (car->frame == PARKED_CAR) {
        PlacePartOnOwner(part);
        return;
    }
    if (part->frame == 0) StepBody(part, car);
    else if (part->frame <= 4) StepDrill(part, car);
    else StepCaterpillar(part, car);
}
