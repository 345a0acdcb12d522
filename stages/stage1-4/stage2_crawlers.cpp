// Stage 2's crawler hatch, the spinning crawler that leaves it and rushes at the ship with
// its glow and four arms, and the map marker that becomes a turret above EASY.
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/object_damage.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage2.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

constexpr int32_t CODE_ARM_CRAWLER = 92;   // band 2, type 28
constexpr int32_t CODE_TURRET = 70;        // band 2, the standard turret
constexpr int32_t HATCH_PERIOD = 64;
constexpr int16_t TYPE_ARM = 26;
constexpr int16_t FULL_BLOCK = 1024;
constexpr int32_t FULL_SPIN = 64;
constexpr int32_t HOMING_FRAME = 3;

enum CrawlerPhase : int16_t { PHASE_LEAVE = 0, PHASE_BRAKE = 1, PHASE_HOME = 2 };

constexpr HitCircle CRAWLER_CIRCLES[] = {{0, 0, 14}};

bool SetUpArmCrawler(Enemy* enemy)
{
    enemy->radius = 16.0;
    enemy->hitPoints = enemy->maxHitPoints = 44;
    enemy->cullMargin = 36.0;
    enemy->scoreValue = 1200;
    SetHitCircles(enemy, CRAWLER_CIRCLES);
    enemy->sizeA = enemy->sizeB = enemy->sizeC = enemy->sizeD = 14;
    AttachPart(0, TYPE_ARM, enemy, 0, 0, 0, nullptr, 1);
    for (int16_t i = 0; i < 4 && enemy->state != ENEMY_REMOVE; ++i)
        AttachPartAtAngle(enemy, i, i < 2 ? 320 : 192, TYPE_ARM, nullptr, 0, i < 2 ? -5.0 : 5.0, -8.0);
    if (enemy->state == ENEMY_REMOVE) return false;
    enemy->speed = 3.2;
    enemy->frame = 0;
    enemy->angle = 0;
    enemy->state = ENEMY_ACTIVE;
    return true;
}

void StepArmCrawler(Enemy* enemy)
{
    SetVelocityFromTravel(enemy);
    // With the terrain while it leaves its hatch and brakes, with the screen once it homes.
    // A wall that kills it ends nothing else: the dying crawler is still drawn this frame,
    // so it keeps spinning and steering through the rest of its steps.
    MoveWithCollision(enemy->sizeA, enemy, enemy->phase == PHASE_HOME ? 0 : 1, 1);
    // The phases follow one another within the frame: one that ends hands the crawler to
    // the next at once.
    if (enemy->phase == PHASE_LEAVE) {
        // Tile row and column are the map position divided by 32, so mapX 100 and mapY 70 give
        // column 3, row 2.
        const int16_t row = static_cast<int16_t>(TruncToInt32(enemy->mapY) / 32);
        const int16_t column = static_cast<int16_t>(TruncToInt32(enemy->mapX) / 32);
        if (GetSlopeChipAngle(row, column) == FULL_BLOCK) enemy->childrenEnded = 48;
        // childCount counts the frames spent leaving; on the 48th the crawler starts braking in
        // the same frame.
        enemy->childCount += 1;
        if (enemy->childCount == 48) enemy->phase = PHASE_BRAKE;
    }
    if (enemy->phase == PHASE_BRAKE) {
        // From the set-up speed of 3.2, steps of 0.8 toward zero take four braking frames.
        enemy->speed = Approach(enemy->speed, 0.8, 0.0);
        if (enemy->speed == 0.0) {
            enemy->phase = PHASE_HOME;
            // The heading starts aimed straight at the target point, and scratch1 becomes the most
            // it may turn per frame.
            enemy->angleF = AimAngleFromPoint(enemy->mapX, enemy->mapY);
            // childCount is reused from zero as the homing frame counter that drives the frame and
            // the turn-rate decay below.
            enemy->childCount = 0;
            enemy->scratch1 = 1.6;
        }
    }
    if (enemy->phase == PHASE_HOME) {
        // Frame 3 is reached on the ninth homing frame; from then on the spin climbs toward 64 in
        // steps of 4 and the speed toward 4.8 in steps of 0.4.
        if (enemy->frame == HOMING_FRAME) {
            enemy->childrenEnded = static_cast<uint32_t>(ApproachInt(static_cast<int32_t>(enemy->childrenEnded), FULL_SPIN, 4));
            enemy->speed = Approach(enemy->speed, 0.4, 4.8);
        }
        enemy->angleF = TurnAngleToward(AimAngleFromPoint(enemy->mapX, enemy->mapY), enemy->angleF, enemy->scratch1);
        enemy->childCount += 1;
        // The frame rises once every three homing frames up to HOMING_FRAME; the glow parts drop
        // at frame 1 and the arms spread at frame 3.
        if (enemy->childCount % 3 == 0 && enemy->frame < HOMING_FRAME) enemy->frame += 1;
        // After 128 homing frames the turn rate falls by 0.01 per frame, so from 1.6 it reaches
        // zero 160 frames later and the crawler then flies straight.
        if (enemy->childCount >= 128) enemy->scratch1 = Approach(enemy->scratch1, 0.01, 0.0);
    }
    // Only the spin modulo 1024 is added, keeping the step within one full turn.
    enemy->angle = WrapAngleInt(enemy->angle + static_cast<int32_t>(enemy->childrenEnded % 1024));
}

} // namespace

// One crawler leaves per HATCH_PERIOD: phase latches when the clock hits 64, then the spawn resets
// the clock and clears phase, so each period spawns once.
void EnemyS2_CrawlerHatch(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) {
        enemy->cullMargin = 48.0;
        enemy->radius = 0.0;
        enemy->frame = -1;
        enemy->collisionMode = 0;
        enemy->state = ENEMY_ACTIVE;
    }
    if (enemy->state != ENEMY_ACTIVE) return;
    DeriveViewFromMap(enemy);
    // The clock is held at 0 while the ship is dead.
    if (enemy->fireClock == HATCH_PERIOD) enemy->phase = 1;
    if (enemy->phase == 0) return;
    enemy->fireClock = 0;
    // The crawler starts at the hatch's map position with the hatch's angle.
    SpawnEnemy(CODE_ARM_CRAWLER, 0, enemy->angle, nullptr, 0, 0, 0, enemy->mapX, enemy->mapY);
    enemy->phase = 0;
}

void EnemyS2_ArmCrawler(Enemy* enemy)
{
    switch (enemy->state) {
    case ENEMY_NEW:
        if (SetUpArmCrawler(enemy)) StepArmCrawler(enemy);
        break;
    case ENEMY_ACTIVE:
        StepArmCrawler(enemy);
        break;
    case ENEMY_DYING:
        SpawnSmallExplosionC(1, 1, enemy->mapX, enemy->mapY);
        enemy->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void PartS2_AimingArm(Part* part)
{
    const Enemy* owner = part->owner;
    if (!owner || part->state == PART_DYING) {
        part->state = PART_REMOVE;
        return;
    }
    // Parts attached with frame 1 or more are the glow; frame 0 parts are the arms.
    const bool glow = part->frame >= 1;
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        if (glow) {
            part->radius = 16.0;
            part->blendMode = DRAWBLEND_ADD;
            part->alpha = 255;
        } else {
            part->radius = 32.0;
            // The first two arms sit at joint angle 320 and the rest at 192, matching the angles
            // they were attached with.
            part->jointAngle = part->listIndex < 2 ? 320 : 192;
        }
    }
    if (part->state != PART_ACTIVE) return;
    PlacePartOnOwner(part);
    if (glow) {
        // The glow flickers between frames 1 and 2 every third frame of its age and goes once the
        // crawler's frame rises above 0.
        if (owner->frame > 0) part->state = PART_REMOVE;
        else if (part->age % 3 == 0) part->frame = part->frame == 1 ? 2 : 1;
        return;
    }
    if (owner->frame == HOMING_FRAME) {
        static constexpr int16_t SPREAD[4] = {128, 384, 640, 896};
        // Any list index past 3 takes the last spread angle.
        const int16_t target = SPREAD[part->listIndex < 3 ? part->listIndex : 3];
        // Each arm turns at most 32 per frame toward its spread angle while its offset closes to
        // zero in steps of 0.8.
        part->jointAngle = TruncAngle(TurnAngleToward(target, part->jointAngle, 32.0));
        part->offsetX = Approach(part->offsetX, 0.8, 0.0);
        part->offsetY = Approach(part->offsetY, 0.8, 0.0);
    }
    // The arm's drawn angle is the crawler's spin plus its own joint angle.
    part->drawAngle = WrapAngleInt(owner->angle + part->jointAngle);
}

void EnemyS2_NotEasyMarker(Enemy* enemy)
{
    // The turret is spawned only above EASY, with the marker's angle, position and spawn
    // parameters; the marker removes itself either way.
    if (gDifficulty > DIFF_EASY)
        SpawnEnemy(CODE_TURRET, 0, enemy->angle, nullptr, enemy->spawnParam1, enemy->spawnParam2, 0, enemy->mapX,
                   enemy->mapY);
    enemy->state = ENEMY_REMOVE;
}
