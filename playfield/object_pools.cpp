/*
 * Fixed pools of enemies, parts, bullets and flyers, in which a slot is free while its typeId is
 * negative. Each record type has a default built at compile time, and the Init functions copy it
 * in whole. Enemies are taken from bands of slots chosen by their code, and gEnemyBandEnd keeps
 * one past the highest slot handed out in each band. Parts and bullets are found by a first-free
 * search, and all pools are reset to their defaults while statics are initialised.
 */
#include "playfield/object_pools.h"

#include <algorithm>
#include <iterator>

Enemy gEnemies[ENEMY_POOL_SIZE];
Part gParts[PART_POOL_SIZE];
Bullet gBullets[BULLET_POOL_SIZE];
Flyer gFlyers[FLYER_POOL_SIZE];
// AllocEnemy only ever raises these values, to one past the slot it hands out, and nothing here
// lowers them.
int16_t gEnemyBandEnd[ENEMY_BAND_COUNT] = {0, 79, 169, 269, 369, 469};

namespace {

// Value-initialised first, then the fields whose default is not zero are set; the hit-radius and
// both part arrays hold NO_SLOT.
constexpr Enemy MakeDefaultEnemy()
{
    Enemy e{};
    e.standingObstacle = -1;
    std::fill(std::begin(e.hitRadius), std::end(e.hitRadius), NO_SLOT);
    e.spawnParam1 = -1;
    e.spawnParam2 = -1;
    e.typeId = -1;
    e.turnState = -1;
    e.brightness = 255;
    e.collisionMode = 2;
    e.alpha = 255;
    e.scalePercent = 100.0;
    e.soundSet = 1;
    std::fill(std::begin(e.partsA), std::end(e.partsA), NO_SLOT);
    std::fill(std::begin(e.partsB), std::end(e.partsB), NO_SLOT);
    e.obstacleIndex = -1;
    return e;
}

constexpr Part MakeDefaultPart()
{
    Part p{};
    std::fill(std::begin(p.hitRadius), std::end(p.hitRadius), NO_SLOT);
    p.typeId = -1;
    p.alpha = 255;
    p.scalePercent = 100.0;
    p.brightness = 255;
    p.brightnessOverride = -1;
    p.ownDamage = 1;
    p.soundSet = 1;
    return p;
}

constexpr Bullet MakeDefaultBullet()
{
    Bullet b{};
    std::fill(std::begin(b.hitRadius), std::end(b.hitRadius), NO_SLOT);
    b.typeId = -1;
    b.alpha = 255;
    b.scalePercent = 100.0;
    b.wallMode = 1;
    b.hurtsPlayer = 1;
    b.targetMapX = BULLET_NO_TARGET;
    b.targetMapY = BULLET_NO_TARGET;
    b.beamImage = -1;
    b.beamWidth = -1;
    return b;
}

constexpr Flyer MakeDefaultFlyer()
{
    Flyer f{};
    std::fill(std::begin(f.hitRadius), std::end(f.hitRadius), NO_SLOT);
    f.kind = -1;
    f.brightness = 255;
    f.collisionMode = 2;
    return f;
}

// Being constexpr, each record is built once, so every Init call copies the very same defaults.
constexpr Enemy kDefaultEnemy = MakeDefaultEnemy();
constexpr Part kDefaultPart = MakeDefaultPart();
constexpr Bullet kDefaultBullet = MakeDefaultBullet();
constexpr Flyer kDefaultFlyer = MakeDefaultFlyer();

// The pools start free, not as 600 enemies of type 0, before the first stage resets them.
const bool kPoolsStartFree = [] {
    InitAllEnemies();
    InitAllParts();
    InitAllBullets();
    InitAllFlyers();
    return true;
}();

} // namespace

// Searches from searchOffset slots into the code's band up to the band's limit and returns the
// first free slot, or null when the band is full. The slot is reset to defaults, marked ENEMY_NEW
// and given the code's type. Bands 0 and 1 get collisionMode 0 in place of the default 2.
Enemy* AllocEnemy(int16_t searchOffset, int32_t code)
{
    int band = EnemyBandOfCode(code);
    // Codes from the map reach far beyond one byte, and a negative offset would start in
    // the band below (or before the pool): neither may take a slot.
    if (band < 0 || searchOffset < 0) return nullptr;
    int start = ENEMY_BAND_START[band] + searchOffset;
    int limit = ENEMY_BAND_LIMIT[band];
    for (int slot = start; slot < limit; ++slot) {
        Enemy* e = &gEnemies[slot];
        if (e->typeId >= 0) continue;
        // Set before InitEnemy because CopyEnemy keeps the destination's slotIndex, so the slot
        // number survives the reset.
        e->slotIndex = static_cast<uint16_t>(slot);
        InitEnemy(e);
        e->state = ENEMY_NEW;
        e->typeId = EnemyTypeOfCode(code);
        // For example, if band 1 ends at 79 and slot 85 is taken, its end becomes 86.
        if (gEnemyBandEnd[band] < slot + 1) gEnemyBandEnd[band] = static_cast<int16_t>(slot + 1);
        if (band <= 1) e->collisionMode = 0;
        return e;
    }
    return nullptr;
}

void InitEnemy(Enemy* enemy)
{
    if (!enemy) return;
    CopyEnemy(enemy, &kDefaultEnemy);
}

void InitAllEnemies()
{
    for (Enemy& e : gEnemies) InitEnemy(&e);
}

// Copies every field except slotIndex, which stays the destination's own. A null pointer or a copy
// onto itself changes nothing and returns the destination.
Enemy* CopyEnemy(Enemy* destination, const Enemy* source)
{
    if (!destination || !source || destination == source) return destination;
    uint16_t slot = destination->slotIndex;
    *destination = *source;
    destination->slotIndex = slot;
    return destination;
}

// The slot is neither initialised nor marked as used here, so it stays free until the caller sets
// its typeId, and a second call made before that returns the same slot.
Part* AllocPart(int32_t* index)
{
    for (int32_t i = 0; i < PART_POOL_SIZE; ++i) {
        if (gParts[i].typeId < 0) {
            if (index) *index = i;
            return &gParts[i];
        }
    }
    if (index) *index = -1;
    return nullptr;
}

void InitPart(Part* part)
{
    // Every field, offsetX and limbWork included: a value left by an earlier part in the
    // slot would otherwise depend on what was played before, and a replay must not.
    if (part) *part = kDefaultPart;
}

void InitAllParts()
{
    for (Part& p : gParts) InitPart(&p);
}

// The range [from, to) is clipped to the pool, so from -5 to 10000 searches every slot. The index
// is set to NO_SLOT first, so a failed search leaves it there.
Bullet* FindFreeBulletSlot(int16_t from, int16_t to, uint16_t* index)
{
    if (index) *index = NO_SLOT;
    int first = std::max<int>(from, 0);
    int limit = std::min<int>(to, BULLET_POOL_SIZE);
    for (int slot = first; slot < limit; ++slot) {
        if (gBullets[slot].typeId < 0) {
            if (index) *index = static_cast<uint16_t>(slot);
            return &gBullets[slot];
        }
    }
    return nullptr;
}

void InitBullet(Bullet* bullet)
{
    if (bullet) *bullet = kDefaultBullet;
}

void InitAllBullets()
{
    for (Bullet& b : gBullets) InitBullet(&b);
}

void InitFlyer(Flyer* flyer)
{
    if (flyer) *flyer = kDefaultFlyer;
}

void InitAllFlyers()
{
    for (Flyer& f : gFlyers) InitFlyer(&f);
}
