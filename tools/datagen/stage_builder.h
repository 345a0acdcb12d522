// A readable way to author a stage map: start from solid rock, carve the corridor that
// the 24 x 12-tile view sweeps along the route, then put the scroll chips, checkpoints,
// placements and slopes in it. Every call names map tiles (column, row).
#pragma once

#include <string>

#include "tools/datagen/fmf_writer.h"

namespace datagen {

// Layers of a stage map.
enum : int { L_REAR = 0, L_TERRAIN = 1, L_PLACE = 2, L_COLLIDE = 3, L_MARK = 4 };

// Layer-4 chips.
constexpr int DIR_RIGHT = 0, DIR_DOWN = 4, DIR_LEFT = 8, DIR_UP = 12;   // direction n * 64
constexpr int SPEED_STOP = 16, SPEED_1 = 18, SPEED_2 = 20, SPEED_3 = 22;  // (n - 16) * 0.5 px a frame
constexpr int CHECKPOINT_0 = 80, QUOTA = 89, EVENT_0 = 90, LOOP0_START = 98, LOOP0_END = 99,
              LOOP1_START = 100, LOOP1_END = 101, FLAG_BELOW = 113, FLAG_HERE = 129;

// Placement bands (spawn code = band base + type; band 0 and 1 hold types 24 and up).
enum Band : int { B0 = 0, B1 = 1, B2 = 2, B3 = 3, B4 = 4, B5 = 5 };
int SpawnCode(int type, Band band);

class StageBuilder {
public:
    StageBuilder(int columns, int rows);

    // The view at (left column, top row) moving right from column `from` to `to`: the
    // rows between its top and bottom rows are opened (ceiling at top, floor at top + 11).
    void RunHorizontal(int top, int from, int to);
    // The view at column `left`, its top row moving between `from` and `to` (either
    // order): the columns between its left and right columns are opened.
    void RunVertical(int left, int from, int to);
    // Opens a rectangle of tiles (inclusive).
    void Open(int c0, int r0, int c1, int r1);

    void Marker(int column, int row, int chip);
    // Checkpoint k at the view's top-left tile with its direction and speed chips beside it.
    void Checkpoint(int k, int column, int row, int directionChip, int speedChip);
    // A placement: sub-type (layer-4 chip 32 + sub), angle (layer-3 chip 224 + angle / 64,
    // no collision) and the restart flag (129 on its own cell, or 113 above it when the
    // cell holds a sub-type).
    void Place(int column, int row, int type, Band band, int sub = -1, int angle = -1, bool flag = false);
    // A bump on a floor whose surface row is floorRow: a rising 45-degree slope, a block
    // and a falling slope, on the open row above the floor.
    void Bump(int column, int floorRow);
    // Sets a collision chip on a solid cell (a hatch inside a wall).
    void WallChip(int column, int row, int chip);

    const ChipMap& Map() const { return map_; }

private:
    void SetOpen(int column, int row);
    ChipMap map_;
};

// Stage map of stage 1-8 (stages 1-6 use it for both map_e and map_h).
ChipMap BuildStageMap(int stage);
// The background map of a stage (36 x 28, 2 layers, 8-bit values).
ChipMap BuildBackgroundMap(int stage);
// Maze maps: stage 3 (which 1 or 2, difficulty letter e/n/h) and stage 5 (e/n/h/i).
ChipMap BuildStage3Maze(int which, char difficulty);
ChipMap BuildStage5Maze(char difficulty);

}  // namespace datagen
