// Fixture stages for stages 1 and 2: a floor-and-ceiling corridor that scrolls toward +x at
// 1 pixel a frame and places every Enemy type of the stage that a map places, the boss last
// (the other types are spawned by these: bedrock rows by the head blocks, turrets by the
// hatches and the ceiling, crawlers by the hatches, pods by the first mid-boss, wall blocks
// and decorations by the serpent). Stage 2's first mid-boss turns the scroll downward, so
// stage 2's corridor opens below it onto a shaft where the serpent waits.
#pragma once

#include <cstdint>
#include <vector>

#include "playfield/map_grids.h"
#include "tests/fmf_fixture.h"
#include "tests/play_fixture.h"
#include "tests/stage_run_fixture.h"

namespace stage12_fixture {

constexpr int MAP_COLUMNS = 150;
constexpr int STAGE1_ROWS = 14;
constexpr int STAGE2_ROWS = 44;
constexpr int SHAFT_FIRST_COLUMN = 108;   // stage 2: the corridor floor ends here

constexpr int32_t BAND2 = 64;
constexpr int32_t BAND5 = 208;

struct Placement {
    int column, row;
    int32_t code;   // spawn code
    int marker;     // marker chip in the same cell (sub-type 32+n or angle 48+n), -1 none
};

inline std::vector<Placement> Stage1Placements()
{
    return {
        {30, 6, BAND2 + 29, -1},        // crawler hatch (releases crawlers toward +x)
        {33, 12, BAND2 + 25, -1},       // container crawler on the floor
        {37, 1, BAND2 + 31, -1},        // wall hatch in the ceiling with its turrets
        {41, 12, BAND2 + 31, 33},       // wall hatch in the floor
        {44, 11, BAND2 + 27, -1},       // scenery obstacle
        {48, 11, BAND2 + 28, -1},       // legged walker
        {54, 1, BAND5 + 26, -1},        // falling ceiling
        {76, 6, BAND2 + 30, -1},        // mid-boss
        {96, 6, BAND5 + 32, -1},        // drill car, the ride
        {104, 6, BAND5 + 32, 36},       // bedrock head block (sub-type 4) and its row
        {104, 3, BAND5 + 32, 37},       // bedrock head block (sub-type 5) and its row
        {110, 6, BAND5 + 32, 33},       // parked drill car: sets checkpoint 1 on a first pass
        {136, 6, BAND2 + 24, -1},       // the boss on treads
    };
}

// A code of -1 places only the marker chip: a scroll speed (16 stops it) or direction.
constexpr int32_t MARKER_ONLY = -1;

inline std::vector<Placement> Stage2Placements()
{
    return {
        {30, 6, BAND2 + 29, -1},        // crawler hatch
        {32, 9, BAND2 + 28, -1},        // spinning crawler
        {34, 12, BAND2 + 33, -1},       // turret marker
        {38, 1, BAND2 + 25, 34},        // hanging ceiling, two blocks wide
        {46, 1, BAND5 + 27, 48 + 4},    // hammer hanging from the ceiling
        {52, 12, BAND2 + 31, 48 + 12},  // wall blade in the floor, striking up
        {56, 1, BAND2 + 32, 48 + 4},    // guillotine in the ceiling
        {66, 6, BAND2 + 30, -1},        // second mid-boss: on this horizontal stretch it stops the scroll itself
        {90, 12, BAND2 + 24, 33},       // a wall block of the boss's kind (sub-type 1) with its decoration
        {100, 6, BAND2 + 26, -1},       // first mid-boss: the scroll turns downward after it
        {94, 1, MARKER_ONLY, 16},       // the scroll stops with it just left of the view's centre, open
        {100, 20, MARKER_ONLY, 0},      // down the shaft the scroll turns toward +x again
        {132, 26, BAND2 + 24, -1},      // the serpent
    };
}

inline std::vector<Placement> PlacementsOf(int stage) { return stage == 1 ? Stage1Placements() : Stage2Placements(); }
inline int RowsOf(int stage) { return stage == 1 ? STAGE1_ROWS : STAGE2_ROWS; }

// bossOnly keeps only the boss, moved near the start.
inline FmfFixture StageMap(int stage, bool bossOnly)
{
    const int rows = RowsOf(stage);
    FmfFixture map(MAP_COLUMNS, rows, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
    for (int c = 0; c < MAP_COLUMNS; ++c) {
        map.At(MAP_LAYER_COLLISION, c, 0) = ChipValue(1);
        map.At(MAP_LAYER_TERRAIN, c, 0) = ChipValue(3);
        const bool shaft = stage == 2 && c >= SHAFT_FIRST_COLUMN - 20;
        if (!shaft) {
            map.At(MAP_LAYER_COLLISION, c, STAGE1_ROWS - 1) = ChipValue(1);
            map.At(MAP_LAYER_TERRAIN, c, STAGE1_ROWS - 1) = ChipValue(3);
        }
        map.At(MAP_LAYER_COLLISION, c, rows - 1) = ChipValue(1);
    }
    map.At(MAP_LAYER_MARKERS, 2, 1) = ChipValue(80);    // checkpoint 0
    map.At(MAP_LAYER_MARKERS, 1, 1) = ChipValue(0);     // direction 0: toward +x
    map.At(MAP_LAYER_MARKERS, 1, 2) = ChipValue(18);    // speed 1.0
    if (stage == 1) map.At(MAP_LAYER_MARKERS, 112, 1) = ChipValue(81);   // checkpoint 1, after the ride
    map.At(MAP_LAYER_MARKERS, 3, 13) = ChipValue(MARKER_QUOTA);
    for (const Placement& p : PlacementsOf(stage)) {
        const bool boss = p.code == BAND2 + 24 && p.marker < 0;
        if (bossOnly && !boss) continue;
        const int column = bossOnly ? 30 : p.column;
        const int row = bossOnly ? 6 : p.row;
        if (p.code != MARKER_ONLY) map.At(MAP_LAYER_PLACEMENT, column, row) = ChipValue(p.code + 1);
        if (p.marker >= 0) map.At(MAP_LAYER_MARKERS, column, row) = ChipValue(p.marker);
    }
    return map;
}

// A new run on the fixture stage as the outer and stage loops start one.
inline void StartRun(int stage, uint16_t playMode, uint16_t difficulty = DIFF_NORMAL, bool bossOnly = false)
{
    stage_run_fixture::StartRunOnMap(stage, StageMap(stage, bossOnly), playMode, difficulty, STDSET_1);
}

inline void Frame()
{
    gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
    RunPlayFrame();
}

inline Enemy* FindEnemy(int32_t type, int16_t frame = -100)
{
    for (Enemy& e : gEnemies)
        if (e.typeId == type && (frame == -100 || e.frame == frame)) return &e;
    return nullptr;
}

}  // namespace stage12_fixture
