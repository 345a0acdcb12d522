// A stage that places every stage-independent enemy type, 0 to 23, twice: once in band 2
// (codes 64 + type, sub-type 0) and once in band 3 (codes 112 + type, sub-type 1, one column on), on a
// floor-and-ceiling corridor that scrolls toward +x at 1 pixel a frame. Run it under
// standard set 1 and set 2 to meet every standard enemy of both sets, with their parts,
// bullets and flyers. For determinism, soak and benchmark runs of the common objects.
//
// Ground types stand in row 12 on the floor (row 13); the others fly in rows 3-9. The
// same layout serves both sets, so a type that walks in one set and flies in the other
// still gets a floor under it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/play_fixture.h"

namespace standard_stage_fixture {

constexpr int MAP_COLUMNS = 100;
constexpr int MAP_ROWS = 14;
constexpr int FIRST_PLACEMENT_COLUMN = 27;   // the view starts over columns 2-25
constexpr int STANDARD_TYPE_COUNT = 24;
constexpr int32_t BAND2_BASE = 64;
constexpr int32_t BAND3_BASE = 112;

// Types that stand on the ground in either set: walkers, the jumping, cannon, heavy,
// mortar, gun and leg walkers, the strider, the turret, the launcher, the gun pod, the
// surface gunners and the fixed objects.
inline bool StandsOnGround(int type)
{
    switch (type) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: case 11: case 13: case 14:
    case 15: case 16: case 17: case 20: case 21: case 22: case 23:
        return true;
    default:
        return false;
    }
}

struct Placement {
    int column, row;
    int32_t code;
    int subType;
};

// Where each type is placed: band 2 first, then band 3 one column further on; the last
// comes into the view after about 1,600 frames.
inline Placement PlacementOf(int type, int copy)
{
    const int column = FIRST_PLACEMENT_COLUMN + 2 * type + copy;
    const int row = StandsOnGround(type) ? 12 : 3 + (type * 5 + copy * 3) % 7;
    return {column, row, (copy == 0 ? BAND2_BASE : BAND3_BASE) + type, copy};
}

inline FmfFixture StageMap()
{
    FmfFixture map(MAP_COLUMNS, MAP_ROWS, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
    for (int c = 0; c < MAP_COLUMNS; ++c) {
        map.At(MAP_LAYER_COLLISION, c, 0) = ChipValue(1);
        map.At(MAP_LAYER_COLLISION, c, MAP_ROWS - 1) = ChipValue(1);
        map.At(MAP_LAYER_TERRAIN, c, 0) = ChipValue(3);
        map.At(MAP_LAYER_TERRAIN, c, MAP_ROWS - 1) = ChipValue(3);
    }
    // A step and a ledge for the walkers: a raised floor under columns 60-67.
    for (int c = 60; c < 68; ++c) map.At(MAP_LAYER_COLLISION, c, MAP_ROWS - 2) = ChipValue(1);
    map.At(MAP_LAYER_MARKERS, 2, 1) = ChipValue(80);    // checkpoint 0
    map.At(MAP_LAYER_MARKERS, 1, 1) = ChipValue(0);     // direction 0: toward +x
    map.At(MAP_LAYER_MARKERS, 1, 2) = ChipValue(18);    // speed 1.0
    for (int type = 0; type < STANDARD_TYPE_COUNT; ++type) {
        for (int copy = 0; copy < 2; ++copy) {
            const Placement p = PlacementOf(type, copy);
            const int row = (p.row == 12 && p.column >= 60 && p.column < 68) ? 11 : p.row;
            map.At(MAP_LAYER_PLACEMENT, p.column, row) = ChipValue(p.code + 1);
            if (p.subType > 0) map.At(MAP_LAYER_MARKERS, p.column, row) = ChipValue(32 + p.subType);
        }
    }
    return map;
}

// What the stage loader does before the ship is placed, for this map.
inline void LoadStage()
{
    play_fixture::LoadStageMap(StageMap());
    gKillQuota = 1000;   // the stage is not cleared under a run
}

// A new run on stage 1 of this map with the standard set given, as StartFixtureRun of
// play_fixture.h starts its own: difficulty NORMAL unless given, generator seeded 1.
inline void StartRun(uint16_t playMode, uint16_t standardSet, uint16_t difficulty = DIFF_NORMAL)
{
    play_fixture::StartNewRun(1, playMode, difficulty, standardSet);
    LoadStage();
    StartStageAtCheckpoint();
}

// Until the standard enemies carry their own parts, the common objects are brought into
// play directly: a row of carriers (enemies of type 18, which has no behaviour in either
// set, held active) in the view, each with the parts of one standard part type in the
// spawn frames that type uses (legs as parent chains); the laser heads and the beam glow
// hung on beam guns; one bullet of every standard bullet type; and both flyer kinds.
// Deterministic: it draws no random number and depends only on the pools and the view.
constexpr int32_t CARRIER_TYPE = 18;
constexpr int SEED_EVERY = 200;   // frames between seedings in the runs that use it

inline Enemy* SeedCarrier(double viewX, double viewY)
{
    Enemy* e = SpawnEnemyOfType(BAND3_BASE, CARRIER_TYPE, 0, nullptr, 0, 0, 0, 0, ViewToMapX(viewX), ViewToMapY(viewY));
    if (!e) return nullptr;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = e->maxHitPoints = 400;
    e->cullMargin = -1.0;
    e->hitRadius[0] = 16;
    e->sizeB = e->sizeC = 16;
    e->speed = 1.0;
    return e;
}

// A chain of segments of one type: each hangs on the one before it.
inline void AttachChain(Enemy* owner, int16_t type, int16_t firstList, const std::initializer_list<int16_t>& frames,
                        bool listA)
{
    Part* previous = nullptr;
    int16_t index = firstList;
    for (int16_t frame : frames) {
        const int16_t list = index++;
        if (listA) AttachPart(list, type, owner, 12.0, 0.0, 0, previous, frame);
        else AttachPartAtAngle(owner, list, 0, type, previous, frame, 12.0, 0.0);
        uint16_t slot = listA ? owner->partsA[list] : owner->partsB[list];
        previous = slot < PART_POOL_SIZE ? &gParts[slot] : nullptr;
        if (previous && previous->typeId != type) previous = nullptr;
    }
}

inline void SeedCommonObjects()
{
    struct PartRow {
        int16_t type;
        std::initializer_list<int16_t> frames;
        bool chained;
    };
    const PartRow rows[] = {
        {0, {0}, false},          {1, {0}, false},           {2, {0, 0}, false},          {3, {0}, false},
        {4, {0, 1, 2}, true},     {5, {0}, false},           {6, {0, 2, 4}, true},        {7, {0, 1, 2}, true},
        {11, {0, 8}, false},      {12, {0, 0}, false},       {13, {0, 8}, false},         {14, {0, 2, 4, 6}, true},
        {15, {1, 3, 5, 6}, true}, {16, {0}, false},          {17, {0, 1, 2}, true},       {18, {0}, false},
    };
    int i = 0;
    for (const PartRow& row : rows) {
        const double viewX = -320.0 + 40.0 * i;
        const double viewY = (i % 2 == 0) ? 60.0 : -60.0;
        ++i;
        Enemy* e = SeedCarrier(viewX, viewY);
        if (!e) return;
        e->phase = 2;   // the swarm and spray guns fire only while their owner's phase allows
        if (row.chained) {
            AttachChain(e, row.type, 0, row.frames, false);
            AttachChain(e, row.type, 8, row.frames, true);
        } else {
            int16_t list = 0;
            for (int16_t frame : row.frames) {
                AttachPart(list, row.type, e, 8.0 * list, 0.0, 0, nullptr, frame);
                ++list;
            }
        }
        // The beam guns carry a laser head each (set 1 type 9) and a glow (set 2 type 4).
        if (row.type == 5 || row.type == 18) {
            Part* gun = &gParts[e->partsA[0] < PART_POOL_SIZE ? e->partsA[0] : 0];
            if (gun->typeId == row.type) {
                gun->workPhase = 60;
                if (Bullet* head = SpawnBullet(9, 0, 1, 1, 0, gun->mapX, gun->mapY, 15.0, 0, -1.0))
                    AttachBulletToPart(head, gun, 24, 40.0, 0.0);
                if (Bullet* glow = SpawnBullet(4, 0, 1, 1, 0, gun->mapX, gun->mapY, 0.0, 0, -1.0))
                    AttachBulletToPart(glow, gun, 24, 40.0, 0.0);
            }
        }
    }
    for (int32_t kind = 0; kind < 16; ++kind) {
        if (kind == 4 || kind == 8 || kind == 9) continue;   // hung on parts or fed by heads
        const double speed = kind >= 14 ? 8.0 : 2.5;
        const int32_t angle = kind >= 14 ? 768 : (kind * 64) % 1024;
        SpawnBullet(kind, 1, 1, 1, 0, ViewToMapX(-200.0 + 25.0 * kind), ViewToMapY(0.0), speed, angle, -1.0);
    }
    SpawnFlyer(0, ViewToMapX(300.0), ViewToMapY(-100.0), 512);
    SpawnFlyer(0, ViewToMapX(300.0), ViewToMapY(100.0), 512);
    SpawnFlyer(1, ViewToMapX(0.0), ViewToMapY(150.0), 768);
}

}  // namespace standard_stage_fixture
