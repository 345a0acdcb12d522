// Fixture stages for stages 3 to 6: a floor-and-ceiling corridor that scrolls toward +x
// at 1 pixel a frame and places every Enemy type of the stage that a map places (the
// others are spawned by these: the halves by the wheel, blocks, walls, turrets and the
// mid-boss by the maze, hatchlings by the eggs, gunners by the mid-boss), the boss last.
// Stage 3's mazes read their maze files, which the fixture writes into a data folder of
// its own and makes the working folder while a run lasts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "playfield/map_grids.h"
#include "tests/file_fixtures.h"
#include "tests/fmf_fixture.h"
#include "tests/play_fixture.h"
#include "tests/temp_folder.h"

namespace stage34_fixture {

constexpr int MAP_COLUMNS = 140;
constexpr int MAP_ROWS = 14;

struct Placement {
    int column, row;
    int32_t code;   // spawn code
    int marker;     // marker chip in the same cell (sub-type 32+n or angle 48+n), -1 none
};

// Stage 3: ring turrets B and A, the first maze, the second maze (with the mid-boss and
// maze turrets in it), and the wheel.
inline std::vector<Placement> Stage3Placements()
{
    return {
        {30, 6, 64 + 31, 33},    // ring turret B, turn factor 1
        {44, 3, 64 + 30, -1},    // ring turret A, turn factor -1
        {64, 4, 64 + 25, -1},    // first maze
        {84, 4, 64 + 25, 33},    // second maze
        {118, 6, 64 + 24, -1},   // the wheel
    };
}

// Stage 4: eggs of both sizes, mines of both sizes, the pod, the mid-boss and the boss.
inline std::vector<Placement> Stage4Placements()
{
    return {
        {30, 12, 64 + 25, 48 + 12},   // large egg on the floor, facing up
        {34, 12, 64 + 25, 33},        // small egg
        {38, 1, 64 + 27, 48 + 4},     // large mine on the ceiling, facing down
        {42, 12, 64 + 27, 36},        // small mine
        {50, 12, 64 + 28, -1},        // pod
        {70, 6, 64 + 29, -1},         // mid-boss
        {118, 6, 64 + 24, -1},        // the boss
    };
}

// Stage 5: the water body, a falling block, gravity turned up and down again, a crawler,
// a Flyer dropper, a waterfall with its swimmers, the turret carrier, the drain, and the
// boss (the mid-boss, the maze and its traps have their own tests).
inline std::vector<Placement> Stage5Placements()
{
    return {
        {28, 2, 64 + 27, -1},         // water body
        {36, 3, 64 + 25, -1},         // falling block
        {38, 2, 64 + 26, -1},         // gravity switch in the upper half: gravity up
        {42, 6, 64 + 32, -1},         // crawler
        {44, 2, 64 + 31, 32},         // Flyer dropper
        {46, 11, 64 + 26, -1},        // gravity switch in the lower half: gravity down
        {48, 4, 64 + 27, 33},         // waterfall
        {50, 8, 64 + 33, -1},         // turret carrier
        {52, 6, 64 + 27, 35},         // the drain
        {60, 6, 64 + 24, -1},         // the boss
    };
}

// Stage 6: regenerating walls of each variant, both forms of the wall crusher, a pipe, a
// gun emplacement, a corridor crawler, and the boss (the mid-boss, the launcher and the
// chaser hatch have their own tests).
inline std::vector<Placement> Stage6Placements()
{
    return {
        {28, 1, 32 + 1, 32},          // wall spawner, two full blocks, on the ceiling
        {30, 10, 32 + 1, 33},         // wall spawner, one full block, on the floor
        {34, 5, 32 + 1, 35},          // a block short of a brick, mid-air
        {38, 8, 32 + 1, 38},
        {42, 6, 64 + 27, 32},         // wall crusher, small form
        {44, 12, 64 + 32, 37},        // pipe of five sections on the floor
        {46, 11, 64 + 34, -1},        // gun emplacement
        {48, 3, 64 + 28, 32},         // corridor crawler
        {52, 6, 64 + 27, 33},         // wall crusher, large form
        {60, 6, 64 + 24, -1},         // the boss
    };
}

inline std::vector<Placement> PlacementsOf(int stage)
{
    switch (stage) {
    case 3: return Stage3Placements();
    case 5: return Stage5Placements();
    case 6: return Stage6Placements();
    default: return Stage4Placements();
    }
}

// The number of quota bosses: the two halves of the wheel, one boss on stages 4-6.
inline int QuotaOf(int stage) { return stage == 3 ? 2 : 1; }

inline FmfFixture StageMap(int stage, bool bossOnly)
{
    FmfFixture map(MAP_COLUMNS, MAP_ROWS, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
    for (int c = 0; c < MAP_COLUMNS; ++c) {
        map.At(MAP_LAYER_COLLISION, c, 0) = ChipValue(1);
        map.At(MAP_LAYER_COLLISION, c, MAP_ROWS - 1) = ChipValue(1);
        map.At(MAP_LAYER_TERRAIN, c, 0) = ChipValue(3);
        map.At(MAP_LAYER_TERRAIN, c, MAP_ROWS - 1) = ChipValue(3);
    }
    map.At(MAP_LAYER_MARKERS, 2, 1) = ChipValue(80);    // checkpoint 0
    map.At(MAP_LAYER_MARKERS, 1, 1) = ChipValue(0);     // direction 0: toward +x
    map.At(MAP_LAYER_MARKERS, 1, 2) = ChipValue(18);    // speed 1.0
    for (int q = 0; q < QuotaOf(stage); ++q) map.At(MAP_LAYER_MARKERS, 3 + q, 13) = ChipValue(MARKER_QUOTA);
    for (const Placement& p : PlacementsOf(stage)) {
        if (bossOnly && p.code != 64 + 24) continue;
        const int column = bossOnly ? 30 : p.column;
        map.At(MAP_LAYER_PLACEMENT, column, p.row) = ChipValue(p.code + 1);
        if (p.marker >= 0) map.At(MAP_LAYER_MARKERS, column, p.row) = ChipValue(p.marker);
    }
    return map;
}

// A maze map: a ring of one-cell walls around the edge, blocks and a sliding door
// inside; the second maze holds the mid-boss in its centre and two maze turrets.
inline FmfFixture MazeMap(bool second)
{
    constexpr int W = 10, H = 10;
    FmfFixture maze(W, H, 4, 16, EMPTY_VALUE);
    auto put = [&maze](int c, int r, int code, int angle, int sub) {
        maze.At(1, c, r) = ChipValue(code + 1);
        maze.At(2, c, r) = ChipValue(224 + angle / 64);
        maze.At(3, c, r) = ChipValue(32 + sub);
    };
    for (int i = 0; i < W; i += 2) {
        put(i, 0, 64 + 28, 0, 0);
        put(i, H - 1, 64 + 28, 512, 0);
    }
    put(2, 2, 64 + 26, 0, 0);
    put(6, 2, 64 + 26, 0, 5);
    put(2, 6, 64 + 26, 0, 4);
    if (second) {
        put(4, 4, 64 + 27, 0, 0);      // the mid-boss
        put(1, 4, 64 + 27, 512, 1);    // maze turrets
        put(8, 4, 64 + 27, 0, 1);
    } else {
        put(4, 4, 64 + 27, 0, 1);      // a maze turret (a plain turret on EASY)
    }
    return maze;
}

// Writes the five stage 3 maze files under folder/data/map/stage03/meiro.
inline void WriteMazeFiles(const std::filesystem::path& folder)
{
    const std::filesystem::path dir = folder / "data" / "map" / "stage03" / "meiro";
    std::filesystem::create_directories(dir);
    for (const char* name : {"meiro01_01_e.fmf", "meiro01_01_n.fmf", "meiro01_01_h.fmf", "meiro02_01_e.fmf",
                             "meiro02_01_h.fmf"}) {
        const bool second = name[6] == '2';
        const std::vector<uint8_t> bytes = MazeMap(second).Bytes();
        PutFile((dir / name).string(), std::string(bytes.begin(), bytes.end()));
    }
}

// Keeps a data folder with the maze files as the working folder for its lifetime.
class DataFolder {
public:
    DataFolder() : previous_(std::filesystem::current_path())
    {
        WriteMazeFiles(temp_.path());
        std::filesystem::current_path(temp_.path());
    }
    ~DataFolder() { std::filesystem::current_path(previous_); }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

private:
    TempFolder temp_;
    std::filesystem::path previous_;
};

// What the stage loader does before the ship is placed; the map from the fixture, or
// from a map file when one is named (the stand-in data set's).
inline void LoadStage(int stage, bool bossOnly, const char* mapFile = nullptr)
{
    if (!mapFile) {
        play_fixture::LoadStageMap(StageMap(stage, bossOnly));
        return;
    }
    play_fixture::ResetForStageLoad();
    FmfMap map{};
    const bool loaded = LoadFmfFile(&map, mapFile) == 1;
    play_fixture::ConvertLoadedMap(&map, loaded);
}

// A new run on the fixture stage as the outer and stage loops start one.
inline void StartRun(int stage, uint16_t playMode, uint16_t difficulty = DIFF_NORMAL, bool bossOnly = false,
                     const char* mapFile = nullptr)
{
    play_fixture::StartNewRun(stage, playMode, difficulty, stage >= 4 && stage <= 6 ? STDSET_2 : STDSET_1);
    LoadStage(stage, bossOnly, mapFile);
    StartStageAtCheckpoint();
}

// One play frame as the stage loop runs it, without input.
inline void Frame()
{
    gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
    RunPlayFrame();
}

// The first live record of a type in the enemy pool, or null.
inline Enemy* FindEnemy(int32_t type, int16_t frame = -100)
{
    for (Enemy& e : gEnemies)
        if (e.typeId == type && (frame == -100 || e.frame == frame)) return &e;
    return nullptr;
}

inline int CountEnemies(int32_t type)
{
    int n = 0;
    for (const Enemy& e : gEnemies) n += e.typeId == type ? 1 : 0;
    return n;
}

}  // namespace stage34_fixture
