/*
 * Creates enemies, flyers, parts and bullets in their pools and fills in their first state, taking
 * the view position from the map point given. A negative angle becomes an aim at the decoy while
 * it is out, else at the ship. SpawnPart makes a part, and the two Attach calls then enter it in
 * an owner's list A or B, recording its slot and widening that list's count. Bullets choose a pool
 * half by slot group and take their velocity from the angle tables.
 */
#include "playfield/spawn_interface.h"

#include <algorithm>
#include <cmath>

#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/object_pools.h"
#include "core/play_state.h"
#include "playfield/scroll_state.h"
#include "playfield/ship_position.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "core/trig_tables.h"

namespace {

constexpr int32_t BULLET_KIND_DEBRIS = 15;   // explosion debris still flies after a clear
// Bullet slots below 128 form the first group, and slots from 128 to the pool size form the
// second.
constexpr int BULLET_GROUP_SPLIT = 128;

// Aims at the decoy for as long as gDecoyOut is nonzero, so anything spawned with a negative angle
// during a decoy faces it.
int32_t AimAngleFrom(double x, double y)
{
    double aimX = gDecoyOut ? gDecoyMapX : gPlayerMapX;
    double aimY = gDecoyOut ? gDecoyMapY : gPlayerMapY;
    return AngleBetween(x, y, aimX, aimY);
}

// Bounds for the partsA and partsB arrays that the index is written into.
bool ValidListIndex(int16_t listIndex) { return listIndex >= 0 && listIndex < ENEMY_PART_LIST_SIZE; }

} // namespace

uint32_t gEnemySpawnSerial = 0;

Enemy* SpawnEnemy(int32_t code, int16_t searchOffset, int32_t angle, Enemy* parent,
                  int32_t spawnParam1, int32_t spawnParam2, int16_t subType, double x, double y)
{
    Enemy* e = AllocEnemy(searchOffset, code);
    // A null from AllocEnemy returns null with nothing set.
    if (!e) return nullptr;
    e->mapX = x;
    e->viewX = MapToViewX(x);
    e->mapY = y;
    e->viewY = MapToViewY(y);
    if (angle < 0) angle = AimAngleFrom(x, y);
    // Angles are kept within one turn of 1024, so a passed 1030 becomes 6.
    angle %= 1024;
    e->angleF = angle;
    e->angle = static_cast<int16_t>(angle);
    e->radius = 32.0;
    e->spawnParam1 = spawnParam1;
    e->spawnParam2 = spawnParam2;
    e->frame = subType;
    e->parent = parent;
    // The pre-increment makes the first serial 1, so a parentSerial of 0 can stand for no parent.
    e->spawnSerial = ++gEnemySpawnSerial;
    e->parentSerial = parent ? parent->spawnSerial : 0;
    if (parent) {
        e->velX = x;
        e->velY = y;
    }
    return e;
}

Enemy* SpawnEnemyOfType(int32_t baseCode, int32_t type, int16_t subType, Enemy* parent,
                        int32_t angle, int32_t spawnParam1, int32_t spawnParam2,
                        int16_t searchOffset, double x, double y)
{
    // 64-bit sum: an absurd type must give a bad code, not an overflow.
    int64_t code = static_cast<int64_t>(baseCode) + type - (baseCode <= 32 ? 24 : 0);
    // Codes outside 0..255 give null. Base 112 with type 5 gives code 117, base 32 with type 40
    // gives 48, and base 0 with type 5 gives -19 and fails.
    if (code < 0 || code >= SPAWN_CODE_COUNT) return nullptr;
    return SpawnEnemy(static_cast<int32_t>(code), searchOffset, angle, parent, spawnParam1,
                      spawnParam2, subType, x, y);
}

void SpawnFlyer(int32_t kind, double x, double y, double angle)
{
    if (gStageCleared == 1) return;
    int32_t a = TruncToInt16(angle);
    Flyer* f = nullptr;
    // The first slot whose kind is negative is taken, and a full pool spawns nothing.
    for (Flyer& candidate : gFlyers) {
        if (candidate.kind < 0) { f = &candidate; break; }
    }
    if (!f) return;
    InitFlyer(f);
    f->state = FLYER_NEW;
    f->kind = kind;
    f->mapX = x;
    f->mapY = y;
    f->viewX = MapToViewX(x);
    f->viewY = MapToViewY(y);
    if (a < 0) a = AimAngleFrom(x, y);
    f->angle = a % 1024;
    f->cullMargin = -1.0;
    f->radius = 32.0;
}

int32_t SpawnPart(Enemy* owner, uint16_t listIndex, int16_t type, double dx, double dy,
                  int32_t angle, Part* parentPart, int16_t firstFrame, uint8_t inListA)
{
    if (!owner) return -1;
    int32_t index = -1;
    // AllocPart reports the slot through index, and that slot is what the Attach calls store in
    // the owner's lists.
    Part* p = AllocPart(&index);
    if (!p) return -1;
    InitPart(p);
    p->typeId = type;
    p->state = PART_NEW;
    p->viewX = owner->viewX;
    p->viewY = owner->viewY;
    p->mapX = owner->mapX;
    p->mapY = owner->mapY;
    p->parentPart = parentPart;
    p->listIndex = listIndex;
    p->offsetX = dx;
    p->offsetY = dy;
    p->owner = owner;
    p->drawAngle = angle;
    p->angle = angle;
    p->radius = 32.0;
    p->ownerSlot = owner->slotIndex;
    p->frame = firstFrame;
    p->inListA = inListA;
    return index;
}

void AttachPart(int16_t listIndex, int16_t type, Enemy* owner, double dx, double dy,
                int32_t angle, Part* parentPart, int16_t firstFrame)
{
    if (!owner || !ValidListIndex(listIndex)) return;
    int32_t slot = SpawnPart(owner, static_cast<uint16_t>(listIndex), type, dx, dy, angle,
                             parentPart, firstFrame, 1);
    if (slot < 0) {
        owner->state = ENEMY_REMOVE;
        return;
    }
    owner->partsA[listIndex] = static_cast<uint16_t>(slot);
    // The count covers the highest index entered, so entering index 3 into an empty list makes the
    // count 4 and leaves entries 0-2 as they were.
    if (owner->partCountA < listIndex + 1) owner->partCountA = static_cast<int16_t>(listIndex + 1);
    // Only list A parts get this brightness.
    gParts[slot].brightness = 192;
}

void AttachPartAtAngle(Enemy* owner, int16_t listIndex, int16_t angle, int16_t type,
                       Part* parentPart, int16_t firstFrame, double dx, double dy)
{
    if (!owner || !ValidListIndex(listIndex)) return;
    int32_t slot = SpawnPart(owner, static_cast<uint16_t>(listIndex), type, dx, dy,
                             WrapAngleInt(angle), parentPart, firstFrame, 0);
    if (slot < 0) {
        owner->state = ENEMY_REMOVE;
        return;
    }
    owner->partsB[listIndex] = static_cast<uint16_t>(slot);
    if (owner->partCountB < listIndex + 1) owner->partCountB = static_cast<int16_t>(listIndex + 1);
}

Bullet* SpawnBullet(int32_t kind, uint16_t slotGroup, uint8_t rawSpeed, uint8_t force,
                    int32_t balanceParam, double x, double y, double speed, double angle,
                    double margin)
{
    // Debris (kind 15) always spawns, but any other kind needs force once the stage is cleared.
    if (kind != BULLET_KIND_DEBRIS && force == 0 && gStageCleared == 1) return nullptr;
    int a = WrapAngleInt(TruncToInt32(angle));
    double requested = speed;
    if (rawSpeed == 0)
        speed = 2 * BalancedBulletSpeed(static_cast<int16_t>(std::clamp(balanceParam, 0, 2)), speed);
    // The view check comes before the slot search, so a refused spawn point takes no slot.
    if (margin >= 0 && IsOutsideView(x, y, margin, -1.0)) return nullptr;

    uint16_t slot = NO_SLOT;
    Bullet* b;
    if (slotGroup == 0) {
        b = FindFreeBulletSlot(0, BULLET_GROUP_SPLIT, &slot);
        if (!b) b = FindFreeBulletSlot(BULLET_GROUP_SPLIT, BULLET_POOL_SIZE, &slot);
    } else {
        b = FindFreeBulletSlot(BULLET_GROUP_SPLIT, BULLET_POOL_SIZE, &slot);
        if (!b) b = FindFreeBulletSlot(0, BULLET_GROUP_SPLIT, &slot);
    }
    if (!b) return nullptr;

    InitBullet(b);
    b->slotIndex = slot;
    b->angle = static_cast<int16_t>(a);
    b->drawAngle = static_cast<int16_t>(a);
    b->spawnAngle = static_cast<int16_t>(a);
    b->state = BULLET_NEW;
    b->mapX = x;
    b->mapY = y;
    b->viewX = MapToViewX(x);
    b->viewY = MapToViewY(y);
    // The wrapped angle indexes the trig tables, giving a velocity of the given speed along that
    // direction.
    b->velX = gCosTable[a] * speed;
    b->velY = gSinTable[a] * speed;
    b->hitRadius[0] = 2;
    b->typeId = kind;
    b->animFrame = 4;
    b->age = 0;
    b->speed = speed;
    // The unscaled speed the spawner asked for, which the accelerating, aimed and debris bullets
    // read.
    b->baseSpeed = requested;
    // Margins below 1000, negative ones included, get the usual cull margin of 64.
    b->cullMargin = margin < 1000.0 ? 64.0 : margin;
    b->size = 16.0;
    b->tailViewX = b->viewX;
    b->tailViewY = b->viewY;
    b->tailMapX = x;
    b->tailMapY = y;
    b->framesAlive = 0;
    return b;
}

void AttachBulletToPart(Bullet* bullet, Part* part, int32_t mode, double dx, double dy)
{
    if (!bullet) return;
    bullet->parentPart = part;
    bullet->offsetX = dx;
    bullet->offsetY = dy;
    bullet->mode = mode;
}

void TurnAngleByRate(uint16_t* angle, int16_t divisor, double rate)
{
    // A zero divisor would turn by an infinite step: the joint is left as it is.
    if (!angle || rate == 0.0 || divisor == 0) return;
    // For example, rate 3 with divisor 10 gives 3 / 3 * 9 * 2 = 18, so the joint turns by 19. Any
    // nonzero rate turns by at least 1.
    int32_t step = 1 + TruncToInt32(std::fabs(rate) / 3.0 * 9.0 * (20.0 / divisor));
    int64_t turned = rate > 0 ? static_cast<int64_t>(*angle) + step : static_cast<int64_t>(*angle) - step;
    // 2^32 is a whole number of turns, so wrapping the low 32 bits wraps the whole value.
    *angle = static_cast<uint16_t>(WrapAngleInt(static_cast<int32_t>(turned)));
}

int16_t SpriteFrameForAngle(uint16_t angle, int16_t mirror)
{
    // Angles 321-703 give frame 5, or 7 when mirror exceeds 1. Angles 192-320 and 704-832 give 6,
    // and the rest give 7, or 5 when mirrored. Angle 512 with mirror 0 is frame 5.
    if (angle >= 321 && angle <= 703) return mirror <= 1 ? 5 : 7;
    if (angle >= 192 && angle <= 832) return 6;
    return mirror <= 1 ? 7 : 5;
}
