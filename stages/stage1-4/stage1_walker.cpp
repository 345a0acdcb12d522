// Stage 1's legged walker: a heavy machine on four jointed legs that walks over the terrain
// to a point beside the ship and stands there while the two barrels on its back sweep
// toward each other across the line of fire.
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/game_random.h"
#include "core/play_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_facing.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/fire_timing.h"
#include "playfield/limbs.h"
#include "playfield/part_placement.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

constexpr int16_t TYPE_LEG = 28;
constexpr int16_t TYPE_GUN = 29;
// List index of the gun mount. Both barrels take it as their parent, and StepWalker reads its
// workPhase.
constexpr int MOUNT = 14;
// Barrel 13 is the one whose finished sweep ends the mount's burst.
constexpr int ENDING_BARREL = 13;
constexpr int16_t FULL_BLOCK = 1024;
// Legs listed 6 to 11 are the far pair. Their frames carry an extra 6 cells for drawing and have
// them removed while stepping.
constexpr int OTHER_SIDE_FIRST = 6;
constexpr int OTHER_SIDE_CELLS = 6;

constexpr HitCircle BODY_CIRCLES[] = {{0, 0, 24}, {-26, -26, 15}, {-26, 26, 15}, {26, -26, 15}, {26, 26, 15}};
constexpr HitCircle TIP_CIRCLES[] = {{0, 0, 12}, {18, 0, 12}, {36, 0, 12}, {54, 0, 12}};

struct PartPlace { int16_t index; int16_t type; int16_t parent; int16_t dx, dy; int16_t angle; int16_t frame; };
constexpr int16_t NO_PARENT = -1;
// Each leg is three segments, each chained to the one before, with the tips on frames 4 and 5.
// Mount 14 comes before barrels 12 and 13 because each entry looks up its parent by index, so the
// parent must already exist.
constexpr PartPlace WALKER_PARTS[] = {
    {0, TYPE_LEG, NO_PARENT, 26, -20, 256, 0},  {1, TYPE_LEG, 0, 31, 0, 256, 2},  {2, TYPE_LEG, 1, 31, 0, 256, 4},
    {3, TYPE_LEG, NO_PARENT, -26, -20, 256, 1}, {4, TYPE_LEG, 3, 31, 0, 256, 3},  {5, TYPE_LEG, 4, 31, 0, 256, 5},
    {6, TYPE_LEG, NO_PARENT, 26, 20, 768, 0},   {7, TYPE_LEG, 6, 31, 0, 768, 2},  {8, TYPE_LEG, 7, 31, 0, 768, 4},
    {9, TYPE_LEG, NO_PARENT, -26, 20, 768, 1},  {10, TYPE_LEG, 9, 31, 0, 768, 3}, {11, TYPE_LEG, 10, 31, 0, 768, 5},
    {14, TYPE_GUN, NO_PARENT, 0, 0, 256, 0},    {12, TYPE_GUN, 14, 20, -20, 896, 1}, {13, TYPE_GUN, 14, 20, 20, 128, 1},
};

bool SpawnWalkerParts(Enemy* enemy)
{
    for (const PartPlace& p : WALKER_PARTS) {
        // Index 0 goes through AttachPartAtAngle and every other entry through SpawnListedPart. A
        // failure in either ends set-up with false.
        if (p.index == 0) {
            AttachPartAtAngle(enemy, 0, p.angle, p.type, nullptr, p.frame, p.dx, p.dy);
            if (enemy->state == ENEMY_REMOVE) return false;
            continue;
        }
        Part* parent = p.parent == NO_PARENT ? nullptr : ListedPartB(enemy, p.parent);
        if (!SpawnListedPart(enemy, false, p.index, p.type, p.dx, p.dy, p.angle, parent, p.frame)) return false;
    }
    return true;
}

bool SetUpWalker(Enemy* enemy)
{
    // When ClampToView fails, set-up returns false and the runner skips the first StepWalker.
    if (!ClampToView(enemy, 96, -1, enemy->frame)) return false;
    enemy->radius = 48.0;
    enemy->state = ENEMY_ACTIVE;
    enemy->cullMargin = 96.0;
    enemy->maxHitPoints = enemy->hitPoints = 1600;
    enemy->scoreValue = 8000;
    SetHitCircles(enemy, BODY_CIRCLES);
    enemy->speed = 0.0;
    enemy->sizeA = 8;
    enemy->sizeB = 64;
    enemy->sizeC = 80;
    enemy->sizeD = 8;
    enemy->frame = 0;
    // The walker is raised 64 in the map before its view is derived and its parts are attached.
    enemy->mapY -= 64.0;
    DeriveViewFromMap(enemy);
    FaceAimPoint(enemy);
    return SpawnWalkerParts(enemy);
}

int16_t ChipUnder(const Enemy* enemy)
{
    // Dividing the map position by 32 gives the tile row and column. For example, mapY 70 and mapX
    // 100 read row 2, column 3.
    return GetSlopeChipAngle(static_cast<int16_t>(TruncToInt32(enemy->mapY) / 32),
                             static_cast<int16_t>(TruncToInt32(enemy->mapX) / 32));
}

void StepWalker(Enemy* enemy)
{
    const int16_t facingAtStart = enemy->facing;
    const double standX = GetStandoffX(16, enemy->mapX, 160.0);
    enemy->scratch5 = GetAimPointMapX();
    enemy->scratch6 = GetAimPointMapY();
    ChooseWalkDirection(enemy, standX);
    // Within 16 of the stand point, facing is set to 0.
    if (std::fabs(enemy->mapX - standX) <= 16.0) enemy->facing = 0;
    // slotIndex mod 3 spreads the walkers' speeds: remainder 0 gives 2.8, 1 gives 3.2 and 2 gives
    // 3.6.
    double speed = (enemy->slotIndex % 3 - 1) * 0.4 + 3.2;
    const Part* mount = ListedPartB(enemy, MOUNT);
    // While the mount is in a burst, the walker stands still.
    if (mount && mount->workPhase > 0) speed = 0.0;
    // restoreFacing 1 undoes any facing change made earlier in this step.
    if (enemy->restoreFacing == 1) enemy->facing = facingAtStart;
    // Saved so a step into a full block can be taken back below.
    const double savedX = enemy->mapX;
    const double savedY = enemy->mapY;
    WalkOnTerrain(enemy, 0, 0, speed);
    // A step that would put its centre into a full block is not taken.
    if (ChipUnder(enemy) == FULL_BLOCK) {
        enemy->mapX = savedX;
        enemy->mapY = savedY;
        DeriveViewFromMap(enemy);
        enemy->speed = 0.0;
        enemy->velX = 0.0;
    }
    const Part* root = ListedPartB(enemy, 0);
    const int16_t a = root ? WrapAngleInt(root->jointAngle) : 0;
    // Bobbing comes from the first leg's joint angle. For example, a cosine of 0.5 with waitTimer
    // 0 gives 2 - 4 = -2.
    enemy->drawOffsetY = static_cast<int16_t>(TruncToInt32(std::fabs(4.0 * CosOf(a))) + enemy->waitTimer - 4);
}

bool IsOtherSide(const Part* leg) { return leg->listIndex >= OTHER_SIDE_FIRST && leg->listIndex < 12; }

void StepMount(Part* part)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 64.0;
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    PlacePartOnOwner(part);
    ApplyOwnerOffsetToPart(part, 0, 0.0);
    if (part->workPhase == 0) {
        // While idle, the mount turns 16 per frame toward 0 when the aim point is to its right,
        // and toward 512 otherwise.
        const double target = GetAimPointMapX() > part->mapX ? 0.0 : 512.0;
        part->drawAngle = TurnAngleToward(target, part->drawAngle, 16.0);
        // A burst starts only while the mount faces straight left or right.
        if ((part->drawAngle == 0.0 || part->drawAngle == 512.0) && IsPartFireTime(part, 80, 20, 1, 0))
            part->workPhase = 1;
    }
    // workPhase counts up every frame of a burst. Only barrel 13 sets it back to 0.
    if (part->workPhase > 0) part->workPhase = static_cast<int16_t>(part->workPhase + 1);
}

void StepBarrel(Part* part)
{
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        part->radius = 48.0;
        // workF[0] is the rest offset from the mount, workF[1] the current offset and workF[2] the
        // sweep end. Barrel 12 at 896 sweeps to 1008 and barrel 13 at 128 sweeps to 16, so the two
        // swing toward each other.
        part->workF[0] = part->workF[1] = part->angle;
        part->workF[2] = part->angle < 512.0 ? 1008.0 : 16.0;
        // workInts[0] marks a shot and workInts[1] marks a shot taken with the sweep already at
        // its end.
        part->workInts[0] = part->workInts[1] = 0;
    }
    if (part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state != PART_ACTIVE) return;
    Part* mount = part->parentPart;
    // A barrel that has lost its mount is removed.
    if (!mount) {
        part->state = PART_REMOVE;
        return;
    }
    PlacePartOnLinkedPart(part);
    ApplyPartPivotToMapPos(part);
    // The angle is the mount's facing plus this barrel's offset, so the pair turns with the mount.
    part->drawAngle = part->angle = WrapAngle(mount->drawAngle + part->workF[1]);
    if (mount->workPhase > 0) {
        if (IsPartFireTime(part, 3, 1, 1, 0)) {
            // No bullet is fired after the stage is cleared, but recoil and the flags still
            // update, so the burst can still end.
            if (gStageCleared != 1) {
                const double y = part->mapY + part->drawOffsetY;
                // The bullet starts 33 along the barrel from its pivot, at the drawn height.
                FireBullet(3, 1, RotateOffsetX(part->mapX, 33, 0, part->drawAngle), RotateOffsetY(y, 33, 0, part->drawAngle),
                           2.8, TruncToInt32(part->angle));
            }
            part->recoil = 8.0;
            part->workInts[0] = 1;
            if (part->workF[1] == part->workF[2]) part->workInts[1] = 1;
        }
        // During a burst the barrel sweeps at a rate based on 4; afterwards it returns toward rest
        // at a rate based on 12.
        part->workF[1] = TurnAngleToward(part->workF[2], part->workF[1], BalancedRate(1, 4.0, 0));
        // Only barrel 13 ends the burst, on the frame after its last shot at the sweep end.
        if (part->listIndex == ENDING_BARREL && part->workInts[1] == 1) mount->workPhase = 0;
    } else {
        part->workF[1] = TurnAngleToward(part->workF[0], part->workF[1], BalancedRate(1, 12.0, 0));
        part->workInts[0] = part->workInts[1] = 0;
    }
}

} // namespace

void EnemyS1_Walker(Enemy* enemy)
{
    switch (enemy->state) {
    case ENEMY_NEW:
        // StepWalker runs in the spawn frame only when set-up succeeded.
        if (SetUpWalker(enemy)) StepWalker(enemy);
        break;
    case ENEMY_ACTIVE:
        StepWalker(enemy);
        break;
    case ENEMY_DYING:
        // drawOffsetY is folded into mapY so the explosion on the next call appears at the drawn
        // height.
        enemy->mapY += enemy->drawOffsetY;
        enemy->drawOffsetY = 0;
        enemy->velY = 0.0;
        enemy->state = ENEMY_FINISHED;
        break;
    case ENEMY_FINISHED:
        SpawnLargeExplosionB(1, 1, enemy->mapX, enemy->mapY);
        enemy->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void PartS1_WalkerLeg(Part* part)
{
    Enemy* owner = part->owner;
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    const bool otherSide = IsOtherSide(part);
    if (part->state == PART_NEW) {
        part->radius = 64.0;
        part->state = PART_ACTIVE;
        // jointAngle is taken from the spawn angle once, before any stepping.
        part->jointAngle = TruncAngle(part->drawAngle);
        if (part->frame == 4 || part->frame == 5) {
            // Only tips get hit circles, and ownDamage 0 passes their hits to the walker.
            part->workF[3] = 64.0;
            part->collisionMode = 2;
            part->ownDamage = 0;   // a hit on a tip is a hit on the walker
            SetHitCircles(part, TIP_CIRCLES);
        }
        if (otherSide) part->frame += OTHER_SIDE_CELLS;
        part->showWhileTurning = 1;
    }
    if (part->state != PART_ACTIVE && part->state != PART_DYING) return;
    // The frame is unshifted around StepWalkerLegSegment, so both sides step with frames 0 to 5
    // and the tip test reads 4 or 5 for either side.
    if (otherSide) part->frame -= OTHER_SIDE_CELLS;
    StepWalkerLegSegment(part, 8, owner, 0, otherSide ? 1 : 0, -1.0);
    const bool tip = part->frame == 4 || part->frame == 5;
    if (otherSide) part->frame += OTHER_SIDE_CELLS;
    // Only a dying leg goes further, leaving debris and being removed in the same call.
    if (part->state != PART_DYING) return;
    part->age = 0;
    if (tip) {
        // A tip leaves two effects, 16 and 48 along its angle, each drawn at a random angle from 0
        // to 1023.
        for (const double along : {16.0, 48.0}) {
            const int draw = rand_game() % 1024;
            SpawnEffect(2, static_cast<uint16_t>(draw), 0, 0, RotateOffsetX(part->mapX, along, 0, part->drawAngle),
                        RotateOffsetY(part->mapY, along, 0, part->drawAngle), 0.0, 1.0);
        }
    }
    part->state = PART_REMOVE;
}

void PartS1_WalkerGun(Part* part)
{
    if (!part->owner) {
        part->state = PART_REMOVE;
        return;
    }
    // Frame 0 is the mount and frame 1 a barrel.
    if (part->frame == 0) StepMount(part);
    else StepBarrel(part);
}
