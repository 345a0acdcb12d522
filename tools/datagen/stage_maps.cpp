// The eight stage maps, their background maps and the maze maps, authored here as a
// route for the view plus what lies along it (bands, sub-types, angles, checkpoints with
// their scroll chips, arenas and loops). Stages 1-6 write the same map as map_e and map_h.
//
// Reading a stage below: RunHorizontal(top, from, to) carves the rows the view sweeps
// while its left column moves from `from` to `to`; RunVertical(left, from, to) the
// columns while its top row moves. Direction chips sit where the view's trailing edge
// reads them: the left column when moving right, the top row moving down, the row under
// the view (top + 12) moving up, the column right of it (left + 24) moving left.
#include <cstdio>
#include <iterator>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/stage_builder.h"

namespace datagen {

namespace {

enum Where { FLOOR, AIR, CEILING };

struct StdPlacement {
    int type;
    Where where;
    int sub;
    int angle;   // -1: against the scroll
};

// Standard set 1 (stages 1-3, 7, 8) and set 2 (stages 4-6): every type with a behaviour
// in the set except 20/21 (the ship's afterimages) and 22 (the music cue, placed before
// each boss).
const StdPlacement STANDARD_SET_1[] = {
    {0, AIR, 0, -1},     {1, FLOOR, 0, -1},  {2, FLOOR, 0, -1},   {3, FLOOR, 0, -1},
    {5, AIR, 0, -1},     {6, FLOOR, 0, 768}, {7, FLOOR, 0, 768},  {8, FLOOR, 0, -1},
    {9, AIR, 0, -1},     {10, AIR, 2, -1},   {11, FLOOR, 0, -1},  {12, AIR, 2, -1},
    {13, FLOOR, 0, -1},  {14, FLOOR, 0, -1}, {15, FLOOR, 0, -1},  {23, AIR, 1, -1},
};
const StdPlacement STANDARD_SET_2[] = {
    {0, AIR, 0, -1},     {1, FLOOR, 0, -1},  {2, FLOOR, 0, -1},   {3, FLOOR, 0, -1},
    {4, FLOOR, 0, -1},   {5, AIR, 0, -1},    {6, FLOOR, 0, 768},  {7, FLOOR, 0, 768},
    {8, AIR, 0, -1},     {9, AIR, 0, -1},    {10, AIR, 2, -1},    {11, FLOOR, 0, -1},
    {12, AIR, 0, -1},    {15, AIR, 0, -1},   {16, FLOOR, 0, -1},  {17, CEILING, 0, -1},
    {23, AIR, 1, -1},
};

// Places standard types [first, last) of a set on a horizontal stretch whose view top
// is `top`, one every `step` columns from `column`. Returns the next free column.
int PlaceStandard(StageBuilder& b, int set, int top, int column, int step, int first = 0, int last = 99)
{
    const StdPlacement* table = set == 1 ? STANDARD_SET_1 : STANDARD_SET_2;
    const int count = set == 1 ? static_cast<int>(std::size(STANDARD_SET_1)) : static_cast<int>(std::size(STANDARD_SET_2));
    for (int i = first; i < count && i < last; i++) {
        const StdPlacement& p = table[i];
        const int row = p.where == FLOOR ? top + 10 : p.where == CEILING ? top + 1 : top + 4 + (i % 3);
        b.Place(column, row, p.type, B2, p.sub, p.angle);
        column += step;
    }
    return column;
}

constexpr int MUSIC_CUE = 22;
constexpr int BOSS_TUNE = 1;

// ---- Stage 1: a tunnel to the right. Mid-boss, the drill-car ride, then the boss and a
// ping-pong arena (the boss holds the scroll at 4 px a frame).
ChipMap Stage1()
{
    StageBuilder b(292, 16);
    b.RunHorizontal(2, 3, 268);
    b.Checkpoint(0, 3, 2, DIR_RIGHT, SPEED_1);
    b.Marker(7, 1, QUOTA);
    b.Marker(100, 1, EVENT_0);
    PlaceStandard(b, 1, 2, 30, 5);
    for (int c : {21, 62, 97, 202}) b.Bump(c, 13);
    b.Place(110, 3, 26, B5, 0);          // falling ceiling: a 768-px slab that lands at y 288
    b.Place(116, 6, 27, B1);             // backdrop obstacle
    b.Place(120, 12, 25, B2, 0);         // container crawler
    b.Place(124, 12, 28, B2, 0);         // walker, on the floor
    b.Place(128, 8, 29, B2, 1);          // crawler hatch, period 256
    b.Place(132, 3, 31, B2, 0);          // wall hatch under the ceiling
    b.Place(145, 7, 30, B3, 0);          // mid-boss: stops the scroll, restores 1.0
    // Drill car: checkpoint 1 sees the ride car and its blocks; the parked car sets index 1.
    b.Checkpoint(1, 169, 2, DIR_RIGHT, SPEED_1);
    b.Place(183, 12, 32, B4, 1, -1, true);
    for (int r = 3; r <= 11; r += 2) b.Place(187, r, 32, B5, 4);
    b.Place(192, 12, 32, B4, 0);
    b.Checkpoint(2, 215, 2, DIR_RIGHT, SPEED_1);
    b.Place(232, 6, MUSIC_CUE, B2, BOSS_TUNE, -1, true);
    b.Place(240, 7, 24, B3, 0);          // boss
    // The arena is open from the view's top to its bottom: the boss's treads span all but
    // the outermost rows, and a ship hugging an edge is the way past its sweeps.
    b.Open(232, 2, 291, 13);
    b.Marker(262, 3, DIR_LEFT);          // arena: view lefts 242-262
    b.Marker(266, 3, DIR_RIGHT);
    return b.Map();
}

// ---- Stage 2: right, mid-boss 1 turns the scroll down a shaft (the hard-coded hammers
// hang in it), mid-boss 2 on the way down, right again to the boss, whose leftward run
// loop 0 holds.
ChipMap Stage2()
{
    StageBuilder b(272, 98);
    b.RunHorizontal(2, 3, 128);
    b.RunVertical(128, 2, 84);
    b.RunHorizontal(84, 128, 246);
    b.Checkpoint(0, 3, 2, DIR_RIGHT, SPEED_1);
    b.Marker(7, 1, QUOTA);
    PlaceStandard(b, 1, 2, 28, 5);
    for (int c : {20, 60}) b.Bump(c, 13);
    b.Place(106, 3, 25, B2, 0);          // hanging ceiling
    b.Place(110, 3, 27, B2, 0, 256);     // hammer
    b.Place(114, 8, 29, B2, 0, 0);       // crawler hatch, pointing along the corridor
    b.Place(118, 3, 31, B2, 0, 256);     // wall blade under the ceiling
    b.Place(122, 3, 32, B2, 0, 256);     // guillotine from the ceiling
    b.Place(126, 8, 33, B2, 0);          // a turret above EASY
    // Mid-boss 1 turns the scroll down itself. The stop sits in row 1, which the rightward
    // scroll reads and the downward one never does: in a lower row the way down would read
    // it again and stop for good.
    b.Marker(128, 1, SPEED_STOP);
    b.Place(132, 7, 26, B3, 0);
    b.Marker(127, 30, EVENT_0);
    b.Checkpoint(1, 128, 20, DIR_DOWN, SPEED_1);
    b.Place(131, 40, 27, B2, 1, 768);
    b.Place(150, 46, 31, B2, 1, 512);
    b.Marker(135, 62, SPEED_STOP);       // mid-boss 2 waits for a stopped scroll
    b.Place(140, 68, 30, B3, 0);
    b.Checkpoint(2, 128, 74, DIR_DOWN, SPEED_1);
    b.Marker(129, 84, DIR_RIGHT);        // the shaft's foot
    b.Checkpoint(3, 140, 84, DIR_RIGHT, SPEED_1);
    b.Place(160, 89, MUSIC_CUE, B2, BOSS_TUNE);
    // The boss's chase runs from the view's top to its bottom, as stage 1's arena does.
    b.Open(150, 84, 271, 95);
    b.Marker(240, 86, LOOP0_START);      // loop 0 holds view lefts 176-216 leftward
    b.Marker(200, 86, LOOP0_END);
    b.Place(264, 89, 24, B3, 0);         // boss, spawned once the view's left reaches 240
    return b.Map();
}

// ---- Stage 3: right past the first maze, the rings and the second maze, then up a
// shaft to the wheel; two quota chips for the two halves.
ChipMap Stage3()
{
    StageBuilder b(240, 94);
    b.RunHorizontal(80, 3, 210);
    b.RunVertical(210, 4, 80);
    b.Checkpoint(0, 3, 80, DIR_RIGHT, SPEED_1);
    b.Marker(7, 79, QUOTA);
    b.Marker(8, 79, QUOTA);
    int column = PlaceStandard(b, 1, 80, 28, 5, 0, 6);
    b.Place(60, 84, 25, B1, 0);          // first maze: column 0, row H/2 - 1 of an 8 x 8 maze
    b.Place(80, 85, 30, B2, 0);          // ring turret A
    b.Place(92, 85, 31, B2, 1);          // ring turret B
    (void)column;
    PlaceStandard(b, 1, 80, 100, 5, 6, 99);
    b.Bump(40, 91);
    b.Place(160, 84, 25, B1, 1);         // second maze, with the mid-boss
    b.Checkpoint(1, 180, 80, DIR_RIGHT, SPEED_1);
    b.Place(195, 85, MUSIC_CUE, B2, BOSS_TUNE);
    b.Marker(210, 81, DIR_UP);
    b.Marker(233, 80, EVENT_0);
    b.Checkpoint(2, 210, 40, DIR_UP, SPEED_1);
    b.Marker(215, 16, SPEED_STOP);       // read with the view's top at row 4
    b.Place(222, 6, 24, B3, 0);          // the wheel
    return b.Map();
}

// ---- Stage 4: up a shaft with the mid-boss in the vertical loop 0, right along the top
// to checkpoint 2, then loop 1 around the boss.
ChipMap Stage4()
{
    StageBuilder b(150, 164);
    b.RunVertical(3, 10, 150);
    b.RunHorizontal(10, 3, 123);
    b.Checkpoint(0, 3, 150, DIR_UP, SPEED_1);
    b.Marker(1, 1, QUOTA);
    b.Marker(0, 120, EVENT_0);
    b.Marker(0, 50, EVENT_0 + 1);
    b.Place(4, 135, 25, B2, 1, 0);       // small egg on the left wall, facing right
    b.Place(25, 128, 25, B2, 0, 512);    // large egg on the right wall
    b.Place(25, 120, 27, B2, 0, 512);    // mine, large
    b.Place(4, 110, 27, B2, 4, 0);       // mine, small
    b.Place(15, 100, 28, B2, 0, 256);    // pod lunging down
    b.Place(14, 80, 29, B3, 0);          // mid-boss: rows 58-78 are the loop's spawn rows
    b.Marker(6, 90, LOOP0_START);
    b.Marker(6, 70, LOOP0_END);
    b.Checkpoint(1, 3, 40, DIR_UP, SPEED_1);
    b.Marker(5, 22, DIR_RIGHT);          // read with the view's top at row 10
    PlaceStandard(b, 2, 10, 30, 4);
    b.Bump(97, 21);
    b.Place(96, 15, MUSIC_CUE, B2, BOSS_TUNE);
    b.Checkpoint(2, 100, 10, DIR_RIGHT, SPEED_1);
    b.Marker(103, 11, LOOP1_START);      // loop 1 holds view lefts 103-123: the arena
    b.Marker(123, 11, LOOP1_END);
    b.Place(125, 15, 24, B3, 0);         // boss
    return b.Map();
}

// ---- Stage 5: right throughout: gravity switches, the gravity maze where the view's
// right edge passes x 2848-3360, the mid-boss, the water section (drained past column
// 270), then the boss behind a stop chip.
ChipMap Stage5()
{
    StageBuilder b(332, 16);
    b.RunHorizontal(2, 3, 305);
    b.Checkpoint(0, 3, 2, DIR_RIGHT, SPEED_1);
    b.Marker(7, 1, QUOTA);
    b.Place(28, 4, 26, B5, 0);           // gravity switch in the upper half: gravity up
    b.Place(34, 3, 25, B5, 0);           // falling block
    b.Place(40, 10, 26, B5, 1);          // flyer emitter
    b.Place(46, 8, 29, B2, 0, 256);      // turret pod, thrown against the gravity (up)
    b.Place(52, 3, 31, B2, 0);           // flyer launcher under the ceiling
    b.Place(60, 11, 26, B5, 0);          // gravity switch in the lower half: down again
    b.Place(66, 8, 32, B2, 0);           // crawler
    PlaceStandard(b, 2, 2, 70, 4, 0, 4);
    b.Place(92, 3, 25, B1, 2);           // the gravity maze (8 x 8, cells 92-99 x 3-10)
    b.Checkpoint(1, 100, 2, DIR_RIGHT, SPEED_1);
    b.Marker(100, 1, EVENT_0);
    PlaceStandard(b, 2, 2, 104, 4, 4, 13);
    b.Place(150, 7, 28, B3, 0);          // mid-boss: stops the scroll itself
    PlaceStandard(b, 2, 2, 160, 4, 13, 99);
    b.Bump(178, 13);
    b.Place(196, 3, 27, B2, 1);          // waterfall
    b.Place(200, 5, 27, B2, 0);          // flood
    b.Place(210, 10, 30, B2, 0);         // swimmers
    b.Place(220, 10, 30, B2, 0);
    b.Place(230, 6, 33, B3, 0);          // turret carrier
    b.Place(262, 5, 27, B2, 3);          // drain
    b.Checkpoint(2, 275, 2, DIR_RIGHT, SPEED_1);
    b.Place(290, 6, MUSIC_CUE, B2, BOSS_TUNE, -1, true);
    b.Marker(295, 1, EVENT_0 + 1);
    b.Marker(305, 3, SPEED_STOP);
    b.Place(315, 7, 24, B3, 0);          // boss, spawned before the stop
    return b.Map();
}

// ---- Stage 6: right, down a shaft past the launchers, right again past the mid-boss
// (its stop chip read in the frame it spawns) and the stage's machines to the boss.
ChipMap Stage6()
{
    StageBuilder b(266, 73);
    b.RunHorizontal(2, 3, 100);
    b.RunVertical(100, 2, 60);
    b.RunHorizontal(60, 100, 240);
    b.Checkpoint(0, 3, 2, DIR_RIGHT, SPEED_1);
    b.Marker(7, 1, QUOTA);
    b.Marker(60, 1, EVENT_0);
    PlaceStandard(b, 2, 2, 28, 4);
    b.Bump(94, 13);
    b.Marker(100, 3, DIR_DOWN);
    b.Checkpoint(1, 100, 25, DIR_DOWN, SPEED_1);
    b.Place(105, 30, 29, B2, 1, 64);     // launchers, single launch (angles 76 and 844)
    b.Place(118, 45, 29, B2, 3, 832);
    b.Marker(101, 60, DIR_RIGHT);
    b.Checkpoint(2, 110, 60, DIR_RIGHT, SPEED_1);
    b.Marker(136, 61, SPEED_STOP);       // read as the mid-boss 24 columns on spawns
    b.Place(160, 65, 30, B3, 0);
    b.Marker(130, 59, EVENT_0 + 1);
    b.Place(170, 64, 25, B1, 0);         // regenerating wall
    b.Place(176, 66, 27, B2, 1, 512);    // wall crusher, large
    b.Place(182, 68, 28, B2, 0);         // corridor crawler
    b.Place(188, 62, 32, B2, 5, 0);      // steam pipe of 5 sections, extending right
    // Chaser hatch in the ceiling: its chasers run right through the rock and turn down
    // two columns on, clear of the pipe, into the corridor where they hunt the ship.
    b.Place(194, 60, 33, B2, 0);
    b.WallChip(194, 60, 128 + 0);        // heading right, whatever the scroll's direction
    b.WallChip(196, 60, 128 + 4);        // down, out of the ceiling
    b.Place(200, 66, 34, B2, 0);         // gunship
    b.Checkpoint(3, 210, 60, DIR_RIGHT, SPEED_1);
    b.Place(228, 65, MUSIC_CUE, B2, BOSS_TUNE, -1, true);
    b.Marker(240, 61, SPEED_STOP);
    b.Place(250, 65, 24, B3, 0);         // boss, sub-type 0 (never the carrier)
    return b.Map();
}

// ---- Stage 7: set 1 enemies along a tunnel, the music cue, then the boss chain's one
// placement behind a stop chip, and a ping-pong for the fast third and fourth bosses.
ChipMap Stage7()
{
    StageBuilder b(312, 16);
    b.RunHorizontal(2, 3, 286);
    b.Checkpoint(0, 3, 2, DIR_RIGHT, SPEED_1);
    b.Marker(7, 1, QUOTA);
    PlaceStandard(b, 1, 2, 28, 5);
    PlaceStandard(b, 1, 2, 120, 6);
    for (int c : {22, 112, 214}) b.Bump(c, 13);
    b.Checkpoint(1, 225, 2, DIR_RIGHT, SPEED_1);
    b.Place(240, 6, MUSIC_CUE, B2, BOSS_TUNE, -1, true);
    b.Marker(250, 3, SPEED_STOP);
    b.Place(260, 7, 24, B3, 0);          // the first boss and the chain's spawner
    b.Marker(286, 3, DIR_LEFT);          // arena: view lefts 266-286
    b.Marker(290, 3, DIR_RIGHT);
    return b.Map();
}

// ---- Stage 8: the ending controller, a loop the storm releases, the flash line at map
// x 2624, and a ping-pong tail. No quota chip.
ChipMap Stage8()
{
    StageBuilder b(96, 16);
    b.RunHorizontal(2, 3, 70);
    b.Checkpoint(0, 3, 2, DIR_RIGHT, SPEED_3);
    b.Marker(8, 3, LOOP0_START);
    b.Marker(20, 3, LOOP0_END);
    b.Place(27, 8, 24, B5, 0);           // the staff-roll controller, the first band-5 record
    b.Marker(62, 3, DIR_LEFT);
    b.Marker(66, 3, DIR_RIGHT);
    return b.Map();
}

}  // namespace

ChipMap BuildStageMap(int stage)
{
    switch (stage) {
    case 1: return Stage1();
    case 2: return Stage2();
    case 3: return Stage3();
    case 4: return Stage4();
    case 5: return Stage5();
    case 6: return Stage6();
    case 7: return Stage7();
    default: return Stage8();
    }
}

ChipMap BuildBackgroundMap(int stage)
{
    ChipMap map(36, 28, 2);
    for (int layer = 0; layer < 2; layer++)
        for (int r = 0; r < 28; r++)
            for (int c = 0; c < 36; c++)
                map.At(layer, c, r) = ((r + stage * layer) % 16) * 16 + (c % 16);
    return map;
}

namespace {

// Maze layers: 1 spawn code + 1, 2 angle chip 224 + k, 3 sub-type chip 32 + s.
void MazeChild(ChipMap& m, int column, int row, int type, int sub, int angle = -1)
{
    m.At(1, column, row) = SpawnCode(type, B5) + 1;
    if (sub >= 0) m.At(3, column, row) = 32 + sub;
    if (angle >= 0) m.At(2, column, row) = 224 + angle / 64;
}

}  // namespace

ChipMap BuildStage3Maze(int which, char difficulty)
{
    constexpr int BLOCK = 26, TURRET_OR_MIDBOSS = 27, WALL = 28;
    ChipMap m(8, 8, 4);
    for (int c : {0, 6})
        for (int r : {0, 6}) MazeChild(m, c, r, BLOCK, 0);
    MazeChild(m, 3, 0, WALL, 2);
    MazeChild(m, 3, 7, WALL, 2);
    if (which == 1) {
        MazeChild(m, 0, 3, WALL, 3);
        MazeChild(m, 7, 3, WALL, 3);
        MazeChild(m, 3, 3, TURRET_OR_MIDBOSS, 1, 0);
        MazeChild(m, 4, 4, TURRET_OR_MIDBOSS, 1, 512);
        if (difficulty == 'h') MazeChild(m, 2, 5, TURRET_OR_MIDBOSS, 1, 256);
    } else {
        MazeChild(m, 1, 3, BLOCK, 5);   // the door pair
        MazeChild(m, 5, 3, BLOCK, 6);
        MazeChild(m, 4, 6, TURRET_OR_MIDBOSS, 0);
        if (difficulty == 'h') MazeChild(m, 3, 5, WALL, 0);
    }
    return m;
}

ChipMap BuildStage5Maze(char difficulty)
{
    constexpr int FIXED_BLOCK = 25, TURRET = 6, ARM_TRAP = 34;
    ChipMap m(8, 8, 4);
    for (int c : {0, 6})
        for (int r : {0, 6}) MazeChild(m, c, r, FIXED_BLOCK, 3);
    MazeChild(m, 0, 3, FIXED_BLOCK, 1);       // a bar across the middle
    MazeChild(m, 3, 1, ARM_TRAP, -1, 256);
    if (difficulty != 'e') MazeChild(m, 3, 6, TURRET, 0, 768);
    if (difficulty == 'h' || difficulty == 'i') MazeChild(m, 2, 5, FIXED_BLOCK, 7);
    if (difficulty == 'i') MazeChild(m, 5, 5, ARM_TRAP, -1, 768);
    return m;
}

int WriteMaps(const std::string& root)
{
    int files = 0;
    auto write = [&](const std::string& path, const ChipMap& map, int chip, int bits) {
        if (!WriteFileBytes(root + "/" + path, EncodeFmf(map, chip, bits))) return false;
        files++;
        return true;
    };
    for (int stage = 1; stage <= 8; stage++) {
        char folder[32];
        std::snprintf(folder, sizeof folder, "map/stage%02d/", stage);
        const ChipMap map = BuildStageMap(stage);
        if (!write(std::string(folder) + "mapbg.fmf", BuildBackgroundMap(stage), 64, 8)) return -1;
        if (stage <= 6) {
            if (!write(std::string(folder) + "map_e.fmf", map, 32, 16)) return -1;
            if (!write(std::string(folder) + "map_h.fmf", map, 32, 16)) return -1;
        } else if (!write(std::string(folder) + "map.fmf", map, 32, 16)) {
            return -1;
        }
    }
    for (char d : {'e', 'n', 'h'})
        if (!write(std::string("map/stage03/meiro/meiro01_01_") + d + ".fmf", BuildStage3Maze(1, d), 32, 16)) return -1;
    for (char d : {'e', 'h'})
        if (!write(std::string("map/stage03/meiro/meiro02_01_") + d + ".fmf", BuildStage3Maze(2, d), 32, 16)) return -1;
    for (char d : {'e', 'n', 'h', 'i'})
        if (!write(std::string("map/stage05/meiro/meiro01_01_") + d + ".fmf", BuildStage5Maze(d), 32, 16)) return -1;
    return files;
}

}  // namespace datagen
