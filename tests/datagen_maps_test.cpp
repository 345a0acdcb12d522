// The stand-in data set's maps, read through the game's own map reader and grids: every
// stage and difficulty file loads, each stage places every enemy type its Parts and its
// standard set name, its boss and quota chips satisfy the stage's clear rule, and the
// route from the start checkpoint to the boss is free of walls on the collision grid.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "playfield/fmf_reader.h"
#include "core/play_state.h"
#include "playfield/map_grids.h"
#include "playfield/spawn_codes.h"
#include "tests/kept_game_state.h"
#include "tests/temp_folder.h"
#include "tools/datagen/datagen.h"

namespace {

// Builds the stage's map folder with the number padded to two digits; for example, stage 3 gives
// "data/map/stage03/". The 32-byte buffer holds the longest result with room to spare.
std::string StageFolder(int stage)
{
    char folder[32];
    std::snprintf(folder, sizeof folder, "data/map/stage%02d/", stage);
    return folder;
}

// Stages 7 and 8 have a single map file, and stages 1 to 6 have two files in the order map_e then
// map_h. The tests that call front() therefore check only map.fmf for stages 7 and 8, and only the
// map_e file for the other stages. The paths are relative, so they resolve against the working
// folder.
std::vector<std::string> StageMapFiles(int stage)
{
    if (stage >= 7) return {StageFolder(stage) + "map.fmf"};
    return {StageFolder(stage) + "map_e.fmf", StageFolder(stage) + "map_h.fmf"};
}

// Standard types with a behaviour in each set, less 20/21 (the ship's afterimages).
const std::vector<int> SET_1 = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 22, 23};
// The placement test adds this set for stages 4 to 6 and SET_1 for stages 1 to 3 and 7, matching
// the gStandardSet split; stage 8 gets neither.
const std::vector<int> SET_2 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 22, 23};

// Stage types each map places; types spawned only by other objects are left out. Maze files add their children.
const std::map<int, std::vector<int>> STAGE_TYPES = {
    {1, {24, 25, 26, 27, 28, 29, 30, 31, 32}},
    {2, {24, 25, 26, 27, 29, 30, 31, 32, 33}},
    {3, {24, 25, 30, 31}},
    {4, {24, 25, 27, 28, 29}},
    {5, {24, 25, 26, 27, 28, 29, 30, 31, 32, 33}},
    {6, {24, 25, 27, 28, 29, 30, 32, 33, 34}},
    {7, {24}},
    {8, {24}},
};

// Holds the column first, so brace initialisers such as {c, r} put the column before the row.
struct Cell {
    int column;
    int row;
};

// SetUp writes a fresh map set into the fixture's folder before each test. TearDown resets the
// stage grids so that one test's loaded map never carries over into the next.
class DatagenMaps : public GameStateTest {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder_.path().empty());
        // WriteMaps must report more than zero files written; the ASSERT ends the test before any
        // reader runs on an empty folder.
        ASSERT_GT(datagen::WriteMaps((folder_.path() / "data").string()), 0);
    }
    void TearDown() override { ResetStageMapGrids(); }

    // Loads a stage map into the grids; false (with a message) when it is refused.
    bool LoadStageMap(const std::string& file)
    {
        FmfMap map;
        // A failed read returns before conversion or counting, so quotaChips_ keeps whatever the
        // previous load counted.
        if (LoadFmfFile(&map, file.c_str()) != 1) return false;
        // The conversion result is held rather than returned at once, because the raw map must
        // stay alive for the marker count and be freed afterwards.
        const bool converted = ConvertStageMap(&map);
        // The raw markers layer, for the chips the grids fold together.
        quotaChips_ = 0;
        for (uint32_t r = 0; r < map.height; r++)
            for (uint32_t c = 0; c < map.width; c++)
                if (DecodeMapChip(GetFmfValue(&map, MAP_LAYER_MARKERS, c, r)) == MARKER_QUOTA) quotaChips_++;
        // The raw map is freed only after both conversion and counting have read it.
        FreeFmfData(&map);
        return converted;
    }

    // Reads a maze file raw, without converting it, and collects the enemy types it places. The
    // format checks use EXPECT, so a wrong header is reported but the scan still runs.
    std::set<int> MazeTypes(const std::string& file)
    {
        std::set<int> types;
        FmfMap map;
        EXPECT_EQ(LoadFmfFile(&map, file.c_str()), 1) << file;
        EXPECT_EQ(map.bitsPerValue, 16) << file;
        EXPECT_GE(map.layerCount, 4) << file;
        for (uint32_t r = 0; r < map.height; r++)
            for (uint32_t c = 0; c < map.width; c++) {
                // Layer 1 holds the placements, and a chip of 0 means an empty cell.
                const int chip = DecodeMapChip(GetFmfValue(&map, 1, c, r));
                // A chip n above zero stands for spawn code n - 1; for example, chip 1 is code 0.
                if (chip > 0) types.insert(EnemyTypeOfCode(chip - 1));
            }
        FreeFmfData(&map);
        return types;
    }

    TempFolder folder_{true};
    // Overwritten by each LoadStageMap that reads its file, and checked against the stage's quota
    // in the clear-rule test.
    int quotaChips_ = 0;
};

TEST_F(DatagenMaps, EveryStageAndBackgroundMapLoadsThroughTheGameReader)
{
    for (int stage = 1; stage <= 8; stage++) {
        for (const std::string& file : StageMapFiles(stage)) {
            EXPECT_TRUE(LoadStageMap(file)) << file << " refused";
            // A negative checkpoint X marks a checkpoint as absent, the same test the scroll-chip
            // test uses to skip one.
            EXPECT_GE(gCheckpointX[0], 0.0) << file << " has no checkpoint 0";
        }
        FmfMap background;
        const std::string file = StageFolder(stage) + "mapbg.fmf";
        // The ASSERT stops the test before a failed read could reach ConvertBackgroundMap.
        ASSERT_EQ(LoadFmfFile(&background, file.c_str()), 1) << file;
        EXPECT_EQ(background.width, 36u);
        EXPECT_EQ(background.height, 28u);
        EXPECT_TRUE(ConvertBackgroundMap(&background)) << file;
        // Both background layers must have a non-negative value in every cell; a negative value
        // counts as an empty cell.
        for (int layer = 0; layer < 2; layer++)
            for (int r = 0; r < BG_GRID_ROWS; r++)
                for (int c = 0; c < BG_GRID_COLUMNS; c++)
                    ASSERT_GE(gBgGrid[layer][r][c], 0) << file << " has an empty background cell";
        FreeFmfData(&background);
        // TearDown resets only the stage grids, so the background grids are cleared here before
        // the next stage loads.
        ResetBackgroundGrids();
    }
}

TEST_F(DatagenMaps, EachStagePlacesEveryTypeOfItsPartsAndItsStandardSet)
{
    const std::map<int, std::vector<std::string>> mazes = {
        {3, {"data/map/stage03/meiro/meiro01_01_e.fmf", "data/map/stage03/meiro/meiro01_01_n.fmf",
             "data/map/stage03/meiro/meiro01_01_h.fmf", "data/map/stage03/meiro/meiro02_01_e.fmf",
             "data/map/stage03/meiro/meiro02_01_h.fmf"}},
        {5, {"data/map/stage05/meiro/meiro01_01_e.fmf", "data/map/stage05/meiro/meiro01_01_n.fmf",
             "data/map/stage05/meiro/meiro01_01_h.fmf", "data/map/stage05/meiro/meiro01_01_i.fmf"}},
    };
    // Each stage's listed types must appear across its maze files taken together; no single file
    // has to hold all of them.
    const std::map<int, std::vector<int>> mazeTypes = {{3, {26, 27, 28}}, {5, {25, 34}}};
    for (int stage = 1; stage <= 8; stage++) {
        for (const std::string& file : StageMapFiles(stage)) {
            ASSERT_TRUE(LoadStageMap(file)) << file;
            std::set<int> placed;
            // A placement code of zero or more marks a placed object, and negative cells are
            // empty.
            for (int r = 0; r < gMapRows; r++)
                for (int c = 0; c < gMapColumns; c++)
                    if (gPlacementGrid[r][c] >= 0) placed.insert(EnemyTypeOfCode(gPlacementGrid[r][c]));
            std::vector<int> expected = STAGE_TYPES.at(stage);
            // Stage 8 expects only its own types, {24}, and no standard set.
            if (stage != 8) {
                const std::vector<int>& set = (stage >= 4 && stage <= 6) ? SET_2 : SET_1;
                expected.insert(expected.end(), set.begin(), set.end());
            }
            for (int type : expected) EXPECT_TRUE(placed.count(type)) << file << " places no type " << type;
            if (stage == 8) {
                // Stage 8 must also place nothing else, so its placed set must equal {24} exactly.
                EXPECT_EQ(placed, std::set<int>{24}) << file << ": the controller is the only placement";
            }
        }
        // The maze files are checked once per stage, after all of that stage's main map files.
        if (mazes.count(stage)) {
            std::set<int> inMazes;
            for (const std::string& file : mazes.at(stage)) {
                const std::set<int> types = MazeTypes(file);
                EXPECT_FALSE(types.empty()) << file;
                inMazes.insert(types.begin(), types.end());
            }
            for (int type : mazeTypes.at(stage)) EXPECT_TRUE(inMazes.count(type)) << "stage " << stage << " mazes: no type " << type;
        }
    }
}

// The boss: type 24 in bands 2-5 (stage 8: band 5, the controller), exactly one
// placement; quota chips as the stage's clear rule needs (two for stage 3's halves, one
// for the others, none on stage 8).
TEST_F(DatagenMaps, BossAndQuotaChipsSatisfyEachStagesClearRule)
{
    // Indexed by stage, so entry 0 is never read: stage 3 needs two quota chips, stage 8 needs
    // none, and every other stage needs one.
    const int quota[9] = {0, 1, 1, 2, 1, 1, 1, 1, 0};
    for (int stage = 1; stage <= 8; stage++) {
        for (const std::string& file : StageMapFiles(stage)) {
            ASSERT_TRUE(LoadStageMap(file)) << file;
            int bosses = 0;
            for (int r = 0; r < gMapRows; r++)
                for (int c = 0; c < gMapColumns; c++) {
                    const int code = gPlacementGrid[r][c];
                    // Empty cells and non-boss types are skipped, so only type 24 is counted.
                    if (code < 0 || EnemyTypeOfCode(code) != 24) continue;
                    bosses++;
                    if (stage == 8)
                        EXPECT_EQ(EnemyBandOfCode(code), 5) << file;
                    else
                        EXPECT_GE(EnemyBandOfCode(code), 2) << file << ": a boss in band 0-1 is never shot";
                }
            EXPECT_EQ(bosses, 1) << file;
            EXPECT_EQ(quotaChips_, quota[stage]) << file;
            // The kill quota equals the chip count but is never below 1; for example, stage 8 with
            // no chips still gets a quota of 1.
            EXPECT_EQ(gKillQuota, quota[stage] == 0 ? 1 : quota[stage]) << file;
        }
    }
}

// Breadth-first over cells without collision, from the ship's start tile at checkpoint
// 0 (view tile + (7, 6)) to the boss's placement.
TEST_F(DatagenMaps, TheRouteFromTheStartToTheBossIsFreeOfWalls)
{
    for (int stage = 1; stage <= 8; stage++) {
        // Only the first map of each stage is walked, which is the easy map for stages 1 to 6.
        const std::string file = StageMapFiles(stage).front();
        ASSERT_TRUE(LoadStageMap(file)) << file;
        Cell boss{-1, -1};
        for (int r = 0; r < gMapRows; r++)
            for (int c = 0; c < gMapColumns; c++)
                if (gPlacementGrid[r][c] >= 0 && EnemyTypeOfCode(gPlacementGrid[r][c]) == 24) boss = {c, r};
        ASSERT_GE(boss.column, 0) << file;
        // Checkpoint coordinates are in pixels, and dividing by 32 turns them into tiles. For
        // example, a checkpoint at (640, 320) is tile (20, 10), which puts the start at column 27,
        // row 16.
        const Cell start{static_cast<int>(gCheckpointX[0]) / 32 + 7, static_cast<int>(gCheckpointY[0]) / 32 + 6};
        // This must hold before the 3x3 wall check below and before seen is indexed at the start
        // cell.
        ASSERT_TRUE(IsMapCellInside(start.row, start.column)) << file;
        for (int dr = -1; dr <= 1; dr++)
            for (int dc = -1; dc <= 1; dc++)
                EXPECT_EQ(gCollisionGrid[start.row + dr][start.column + dc], 0) << file << ": the ship starts in a wall";
        std::vector<std::vector<bool>> seen(gMapRows, std::vector<bool>(gMapColumns, false));
        std::deque<Cell> queue{start};
        // A cell is marked when it is queued, not when it is popped, so each cell enters the queue
        // at most once.
        seen[start.row][start.column] = true;
        bool reached = false;
        // The search stops as soon as the boss cell is marked, without draining the queue.
        while (!queue.empty() && !reached) {
            const Cell cell = queue.front();
            queue.pop_front();
            // Only the four orthogonal neighbours are tried, so a diagonal gap between two walls
            // does not count as a route.
            const Cell next[4] = {{cell.column + 1, cell.row}, {cell.column - 1, cell.row},
                                  {cell.column, cell.row + 1}, {cell.column, cell.row - 1}};
            for (const Cell& n : next) {
                if (!IsMapCellInside(n.row, n.column) || seen[n.row][n.column]) continue;
                // Any non-zero collision value blocks a cell, so the boss tile itself must also be
                // free of collision to be reached.
                if (gCollisionGrid[n.row][n.column] != 0) continue;
                seen[n.row][n.column] = true;
                if (n.column == boss.column && n.row == boss.row) reached = true;
                queue.push_back(n);
            }
        }
        EXPECT_TRUE(reached) << file << ": walls cut the route to the boss at column " << boss.column << ", row "
                             << boss.row;
    }
}

// Each checkpoint has exactly one direction chip and one speed chip in its +-2 square
// (a restart reads only that square), and lies at least 2 tiles from the top and left.
TEST_F(DatagenMaps, EveryCheckpointCarriesItsScrollChips)
{
    for (int stage = 1; stage <= 8; stage++) {
        const std::string file = StageMapFiles(stage).front();
        ASSERT_TRUE(LoadStageMap(file)) << file;
        for (int k = 0; k < CHECKPOINT_COUNT; k++) {
            if (gCheckpointX[k] < 0) continue;
            // Checkpoint pixel coordinates are turned into tile coordinates by dividing by 32.
            const int c = static_cast<int>(gCheckpointX[k]) / 32, r = static_cast<int>(gCheckpointY[k]) / 32;
            EXPECT_GE(c, 2) << file;
            EXPECT_GE(r, 2) << file;
            // A checkpoint must leave 24 columns and 12 rows of map after it; for example, a
            // checkpoint at column 10 needs at least 34 columns.
            EXPECT_LE(c + 24, gMapColumns) << file << " checkpoint " << k;
            EXPECT_LE(r + 12, gMapRows) << file << " checkpoint " << k;
            int directions = 0, speeds = 0;
            for (int dr = -2; dr <= 2; dr++)
                for (int dc = -2; dc <= 2; dc++) {
                    if (!IsMapCellInside(r + dr, c + dc)) continue;
                    // Slope values of 15 and below count as direction chips, values from 16 to 31
                    // count as speed chips, and anything above 31 counts as neither.
                    const int chip = gSlopeGrid[r + dr][c + dc];
                    if (chip <= 15) directions++;
                    if (chip >= 16 && chip <= 31) speeds++;
                }
            EXPECT_EQ(directions, 1) << file << " checkpoint " << k;
            EXPECT_EQ(speeds, 1) << file << " checkpoint " << k;
        }
    }
}

// A second generation into a separate folder must give byte-identical stage maps, so the
// generator's output depends on nothing that changes between runs.
TEST_F(DatagenMaps, TwoGenerationsWriteTheSameBytes)
{
    TempFolder other;
    ASSERT_GT(datagen::WriteMaps((other.path() / "data").string()), 0);
    for (int stage = 1; stage <= 8; stage++)
        for (const std::string& file : StageMapFiles(stage)) {
            FmfMap a, b;
            // The first map is read through the fixture's relative path, and the second map from
            // the other folder.
            ASSERT_EQ(LoadFmfFile(&a, file.c_str()), 1);
            ASSERT_EQ(LoadFmfFile(&b, (other.path() / file).string().c_str()), 1);
            // The sizes must match before memcmp runs, so the comparison never reads past the end
            // of the shorter buffer.
            ASSERT_EQ(a.dataSize, b.dataSize);
            EXPECT_EQ(0, std::memcmp(a.data.get(), b.data.get(), a.dataSize)) << file;
            FreeFmfData(&a);
            FreeFmfData(&b);
        }
}

}  // namespace
