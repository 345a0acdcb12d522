// Stage 1's container crawlers, which follow the direction chips of the map along the
// tunnel walls and crack only under the ship's special weapons, their weak spot, and the
// hidden hatches that keep releasing them.
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/enemy_movement.h"
#include "playfield/explosions.h"
#include "playfield/object_damage.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage12_shared.h"

using namespace stage12;

namespace {

// Crawlers move across the map at 1.6 a frame along a travel angle kept in angleF. At the centre
// of a tile whose direction chip names a new way, a crawler snaps onto that tile's centre line and
// takes the new way, halting first to turn its picture. A crawler cannot be hurt itself: it
// carries a one-hit hull part, and once that part is down the crawler explodes on its next update.
// Hatches spawn a crawler each time their fire clock reaches a period set by sub-type and
// difficulty, and the hatch's own angle becomes the crawler's travel direction.
constexpr int32_t CODE_CRAWLER = 89;   // band 2, type 25
constexpr int16_t TYPE_HULL = 25;
constexpr int16_t NO_DIRECTION = -1;
// Angles run 0 to 1023 per turn. Travel at 0 increases x, 256 increases y, 512 decreases x and 768
// decreases y.
constexpr int16_t FULL_TURN = 1024;
constexpr int TILE = 32;

constexpr HitCircle CRAWLER_CIRCLES[] = {{-4, -21, 28}, {-4, 21, 28}, {23, -31, 10}, {23, 31, 10}, {-16, 0, 32}};
constexpr HitCircle HULL_CIRCLES[] = {{-2, -12, 13}, {-2, 12, 13}, {1, 0, 14}};

bool SetUpCrawler(Enemy* enemy)
{
    // A crawler whose frame fails ClampToView is never set up, so the caller skips its first step.
    if (!ClampToView(enemy, 48, 48, enemy->frame)) return false;
    enemy->radius = 48.0;
    enemy->hitPoints = enemy->maxHitPoints = -1;
    enemy->cullMargin = 144.0;
    SetHitCircles(enemy, CRAWLER_CIRCLES);
    enemy->speed = 1.6;
    enemy->frame = 0;
    enemy->state = ENEMY_ACTIVE;
    // The spawn angle becomes the travel angle, and the drawn angle is set half a turn (512) away
    // from it. StepCrawler keeps this same offset as its target facing.
    const int16_t spawnAngle = enemy->angle;
    enemy->angleF = spawnAngle;
    enemy->angle = WrapAngleInt(spawnAngle + 512);
    RegisterObstacle(enemy);
    // RegisterObstacle or AttachPart can mark the crawler for removal; returning false then keeps
    // a removed crawler from being stepped.
    if (enemy->state == ENEMY_REMOVE) return false;
    // scratch5 and scratch6 hold the position from before the latest move; StepCrawler refreshes
    // them each frame before moving.
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
    AttachPart(0, TYPE_HULL, enemy, 32, 0, 0, nullptr, 0);
    if (enemy->state == ENEMY_REMOVE) return false;
    enemy->basicShotImmune = 1;
    return true;
}

// The direction of the chip under the crawler; the full-block chip names no direction a
// crawler could take (it would be a whole turn).
int16_t DirectionChipAt(double mapX, double mapY)
{
    // Example: mapX 100 and mapY 70 give column 3 and row 2.
    const int16_t row = static_cast<int16_t>(TruncToInt32(mapY) / TILE);
    const int16_t column = static_cast<int16_t>(TruncToInt32(mapX) / TILE);
    const int16_t s = GetSlopeChipAngle(row, column);
    return s >= FULL_TURN ? NO_DIRECTION : s;
}

// A new direction is taken only at the centre of its tile, where the crawler snaps onto it.
void TakeDirectionChip(Enemy* enemy, int16_t a)
{
    const int16_t s = DirectionChipAt(enemy->mapX, enemy->mapY);
    // No chip, or a chip that repeats the current direction, leaves the course unchanged.
    if (s < 0 || s == a) return;
    // Tile centre: mapX 100 gives 100 / 32 * 32 = 96 in integer arithmetic, plus 16, so 112.
    const double centreX = TruncToInt32(enemy->mapX) / TILE * TILE + TILE / 2;
    const double centreY = TruncToInt32(enemy->mapY) / TILE * TILE + TILE / 2;
    switch (a) {
    case 0:
        // At angle 0 the turn waits while the centre is still ahead. At mapX 113.6 the centre 112
        // has been passed, so x snaps back to 112 and the new direction starts exactly on the
        // centre.
        if (centreX > enemy->mapX) return;
        enemy->mapX = centreX;
        break;
    case 256:
        if (centreY > enemy->mapY) return;
        enemy->mapY = centreY;
        break;
    case 512:
        if (centreX < enemy->mapX) return;
        enemy->mapX = centreX;
        break;
    case 768:
        if (centreY < enemy->mapY) return;
        enemy->mapY = centreY;
        break;
    // A travel angle off the four axes never takes a chip.
    default:
        return;
    }
    enemy->angleF = s;
}

void StepCrawler(Enemy* enemy)
{
    // A downed hull marks the crawler dying, but this frame's move still runs; the explosion
    // follows on the next update.
    if (IsPartDown(ListedPartA(enemy, 0))) enemy->state = ENEMY_DYING;
    enemy->scratch5 = enemy->mapX;
    enemy->scratch6 = enemy->mapY;
    const int16_t a = TruncAngle(enemy->angleF);
    enemy->velX = CosOf(a) * enemy->speed;
    enemy->velY = SinOf(a) * enemy->speed;
    const int16_t facing = WrapAngleInt(a + 512);
    // At a corner it stops and turns its picture before going on.
    if (enemy->angle != facing) {
        enemy->velX = enemy->velY = 0.0;
        // At 8 units a frame, a quarter turn of 256 takes 32 frames standing still.
        enemy->angle = TruncAngle(TurnAngleToward(facing, enemy->angle, 8.0));
    }
    enemy->mapX += enemy->velX;
    enemy->mapY += enemy->velY;
    // The chip is judged against the angle that drove this move, not the one it may switch to.
    TakeDirectionChip(enemy, a);
    DeriveViewFromMap(enemy);
}

int32_t HatchPeriod(int16_t subType)
{
    // A positive sub-type always waits 256 frames. Otherwise the wait shortens with difficulty,
    // and any difficulty other than easy or normal gets 128.
    if (subType > 0) return 256;
    if (gDifficulty == DIFF_EASY) return 192;
    if (gDifficulty == DIFF_NORMAL) return 160;
    return 128;
}

} // namespace

void EnemyS1_ContainerCrawler(Enemy* enemy)
{
    switch (enemy->state) {
    case ENEMY_NEW:
        // A freshly set-up crawler also moves on its spawn frame.
        if (SetUpCrawler(enemy)) StepCrawler(enemy);
        break;
    case ENEMY_ACTIVE:
        StepCrawler(enemy);
        break;
    case ENEMY_DYING:
        // Dying takes one update: the explosion, then removal.
        SpawnMediumExplosion(1, 1, enemy->mapX, enemy->mapY);
        enemy->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}

void PartS1_ContainerHull(Part* part)
{
    const Enemy* owner = part->owner;
    // A hull with no owner removes itself at once.
    if (!owner) {
        part->state = PART_REMOVE;
        return;
    }
    if (part->state == PART_NEW) {
        part->state = PART_ACTIVE;
        // With one hit point, the first counted hit downs the hull.
        part->maxHitPoints = part->hitPoints = 1;
        SetPartScoreFromHitPoints(part, 1, 1);
        part->radius = 32.0;
        SetHitCircles(part, HULL_CIRCLES);
        part->collisionMode = 2;
    }
    switch (part->state) {
    case PART_ACTIVE:
        PlacePartOnOwner(part);
        part->drawAngle = owner->angle;
        break;
    // Dying and finished each last one update before removal.
    case PART_DYING:
        part->state = PART_FINISHED;
        break;
    case PART_FINISHED:
        part->state = PART_REMOVE;
        break;
    default:
        break;
    }
}

void EnemyS1_CrawlerHatch(Enemy* enemy)
{
    if (enemy->state == ENEMY_NEW) {
        // The hatch reads its sub-type from frame once, turns it into a period kept in
        // childrenEnded, then sets frame to -1.
        enemy->radius = 0.0;
        enemy->state = ENEMY_ACTIVE;
        enemy->cullMargin = 48.0;
        DeriveMapFromView(enemy);
        enemy->childrenEnded = static_cast<uint32_t>(HatchPeriod(enemy->frame));
        enemy->frame = -1;
        enemy->collisionMode = 0;
    }
    if (enemy->state != ENEMY_ACTIVE) return;
    DeriveViewFromMap(enemy);
    // The clock is held at 0 while the ship is dead, so nothing comes out then.
    if (enemy->fireClock == static_cast<int32_t>(enemy->childrenEnded)) enemy->phase = 1;
    if (enemy->phase == 0) return;
    // The clock restarts from 0, so the next crawler comes a full period later.
    enemy->fireClock = 0;
    double dx = -32.0;
    double dy = 0.0;
    // The crawler appears one tile behind the hatch relative to its angle. Angle 0 gives x - 32,
    // 512 gives x + 32, 256 gives y - 32 and 768 gives y + 32; any other angle uses x - 32.
    if (enemy->angle == 256) dx = 0.0, dy = -32.0;
    else if (enemy->angle == 512) dx = 32.0;
    else if (enemy->angle == 768) dx = 0.0, dy = 32.0;
    SpawnEnemy(CODE_CRAWLER, 0, enemy->angle, nullptr, 0, 0, 0, enemy->mapX + dx, enemy->mapY + dy);
    enemy->phase = 0;
}
