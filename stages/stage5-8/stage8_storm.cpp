// The scenery of the ending: the explosion storm that creeps in from the left, shakes the
// screen and bursts into the white flash; its fire; the planet that stands in the
// background afterwards, its bombardment and the damage that spreads over it.
#include "core/game_random.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/map_scroll.h"
#include "playfield/part_placement.h"
#include "playfield/spawn_interface.h"
#include "playfield/trig_lookup.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage8.h"
#include "stages/stage5-8/stage8_ending.h"

namespace {

constexpr int32_t FLASH_CODE = 237;
constexpr int32_t BOMBARDMENT_CODE = 143;
constexpr int16_t FIRE_PART = 25;
constexpr int16_t PLANET_DAMAGE_PART = 27;
constexpr double STORM_RELEASE_VIEW_X = -584.0;
constexpr double FLASH_MAP_X = 2624.0;

// One effect thrown from the storm. The draws come in a fixed order (speed, y, x, move
// angle, draw angle), so the storm repeats exactly from the ending's seed.
void ThrowStormEffect(const Enemy* e, int16_t kind, uint16_t layer, bool burst)
{
    const int s = rand_game() % 32 + 32;
    const double speed = burst ? s / 3 + 8 : s / 6 + 6;
    const double y = e->mapY - 192 + rand_game() % 385;
    const double x = e->mapX - 32 + rand_game() % 65;
    const uint16_t move = static_cast<uint16_t>(WrapAngleInt(rand_game() % 65 - 32));
    const uint16_t draw = static_cast<uint16_t>(rand_game() % 1024);
    SpawnEffect(kind, draw, move, layer, x, y, speed, 1.0);
}

void Burst(const Enemy* e)
{
    struct Throw {
        int16_t kind;
        int count;
    };
    static constexpr Throw BURST[] = {{0, 6}, {1, 5}, {2, 6}, {3, 5}};
    for (const Throw& t : BURST)
        for (int i = 0; i < t.count; ++i) ThrowStormEffect(e, t.kind, 0, true);
}

// A sound timer: when it reaches its interval it starts again with a new one.
void StepSoundTimer(uint32_t* timer, int32_t* interval, int base, int16_t sound)
{
    ++*timer;
    if (static_cast<int64_t>(*timer) != *interval) return;
    *timer = 0;
    *interval = rand_game() % base + base;
    RequestSoundEffect(1, sound);
}

}  // namespace

void EnemyS8_ExplosionStorm(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 192.0;
        e->cullMargin = -1.0;
        AttachPieceB(e, 0, FIRE_PART, 16.0, 0.0, 0, nullptr, 0);
        e->speed = 0.0;
        e->state = ENEMY_ACTIVE;
        e->scalePercent = 1200.0;
        e->velX = 0.2;
        e->frame = 0;
        e->angle = 0;
        e->childCount = 0;
        e->childrenEnded = e->childrenDestroyed = 0;
        e->phase = 0;
        e->collisionMode = 0;
        e->viewX = -704.0;
        e->viewY = 0.0;
        MapFromView(e);
        e->auxA[0] = rand_game() % 16 + 16;
        e->auxA[1] = rand_game() % 12 + 12;
        e->auxA[2] = rand_game() % 8 + 8;
        return;
    }
    if (gBgMode == 1) e->state = ENEMY_REMOVE;
    e->velY = 0.0;
    e->viewX += e->velX;
    e->viewY += e->velY;
    MapFromView(e);
    ShakeScreenFor(16);
    if (e->viewX > STORM_RELEASE_VIEW_X) {
        e->velX += 0.05;
        gLoopDone[0] = 1;
    }
    if (e->phase == 0 && ViewToMapX(384.0) >= FLASH_MAP_X) {
        AllocateEnemyAt(FLASH_CODE, 2, 0.0, 0.0);
        e->phase = 1;
        Burst(e);
    }
    uint32_t timer = static_cast<uint32_t>(e->childCount);
    StepSoundTimer(&timer, &e->auxA[0], 24, 18);
    e->childCount = static_cast<int32_t>(timer);
    StepSoundTimer(&e->childrenEnded, &e->auxA[1], 18, 19);
    StepSoundTimer(&e->childrenDestroyed, &e->auxA[2], 12, 20);
    if (e->age % 4 == 0) ThrowStormEffect(e, 0, 1, false);
    if (e->age % 2 == 0) ThrowStormEffect(e, 1, 0, false);
    ThrowStormEffect(e, 2, 1, false);
    ThrowStormEffect(e, 3, 0, false);
    if (e->state >= ENEMY_DYING) e->state = ENEMY_REMOVE;
}

void PartS8_Fire(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 128.0;
        p->state = PART_ACTIVE;
        // Drawn at its own size under the storm's 1200 %.
        p->scalePercent = 25.0 / 3.0;
    }
    PlacePartOnOwner(p);
    if (p->state >= PART_DYING) p->state = PART_REMOVE;
}

void EnemyS8_Planet(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 256.0;
        e->cullMargin = 256.0;
        e->state = ENEMY_ACTIVE;
        e->viewX = -128.0;
        e->viewY = 0.0;
        MapFromView(e);
        // Without its damage there is no planet at all (the refused piece has removed it):
        // it goes before it throws anything.
        if (AttachPieceB(e, 0, PLANET_DAMAGE_PART, 0.0, 0.0, 0, nullptr, 0) == nullptr) return;
        e->phase = 8;
    }
    // The planet belongs to the background: it stays on the map.
    ViewFromMap(e);
    if (e->age > 120) e->phase = 2;
    else if (e->age > 100) e->phase = 4;
    else if (e->age > 80) e->phase = 6;
    if (e->phase > 0 && e->age % e->phase == 0) {
        const int d = rand_game() % 331;
        const int a = 768 + rand_game() % 256;
        AllocateEnemyAt(BOMBARDMENT_CODE, 0, e->mapX - 256 + d * CosAt(a), e->mapY + 192 + d * SinAt(a));
    }
}

void PartS8_PlanetDamage(Part* p)
{
    if (p->state == PART_NEW) {
        p->radius = 256.0;
        p->state = PART_ACTIVE;
        p->blendMode = DRAWBLEND_ALPHA;
        p->alpha = 0;
    }
    PlacePartOnOwner(p);
    if (p->owner != nullptr && p->owner->phase < 8 && p->alpha < 255) ++p->alpha;
}

void EnemyS8_Bombardment(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 64.0;
        e->cullMargin = 64.0;
        e->state = ENEMY_ACTIVE;
    }
    ViewFromMap(e);
    if (e->age % 6 == 0) ++e->frame;
    if (e->frame > 7) e->state = ENEMY_REMOVE;
}
