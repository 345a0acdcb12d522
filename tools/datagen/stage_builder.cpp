/*
 * Carves a stage map out of solid rock. The constructor fills the collision and terrain layers of
 * every cell as wall. SetOpen, Open and the Run helpers then clear cells and give them rear-sheet
 * tiles. Marker, Checkpoint and Place write the mark and placement layers, and they throw if a
 * cell already holds a chip. Place only accepts an angle on an open cell, so carving must come
 * before angled placements.
 */
#include "tools/datagen/stage_builder.h"

#include <algorithm>

namespace datagen {

// Each band adds its own base to the type, and B0 and B1 start their counts at type 24. For
// example, type 24 in B3 gives 136.
int SpawnCode(int type, Band band)
{
    switch (band) {
    case B0: return type - 24;
    case B1: return type + 8;
    case B2: return 64 + type;
    case B3: return 112 + type;
    case B4: return 160 + type;
    case B5: return 208 + type;
    }
    return -1;
}

namespace {

// Terrain chips: 1-31 match the collision shape of the same number; 32-47 are plain rock
// variants. Rear tiles: rows 0-7 of the rear sheet (drawn behind the bullets).
int RockChip(int column, int row) { return 32 + (column * 7 + row * 3) % 16; }
// Each 2x2 block of tiles shares one chip. For example, column 5 and row 3 give 1*16 + 2 = 18.
int RearChip(int column, int row) { return ((row / 2) % 8) * 16 + (column / 2) % 16; }

}  // namespace

StageBuilder::StageBuilder(int columns, int rows) : map_(columns, rows, 5)
{
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < columns; c++) {
            map_.At(L_COLLIDE, c, r) = 1;
            map_.At(L_TERRAIN, c, r) = RockChip(c, r);
        }
    }
}

void StageBuilder::SetOpen(int column, int row)
{
    // Out-of-range cells are skipped, so a carved rectangle may run past the map's edge.
    if (!map_.Inside(column, row)) return;
    map_.At(L_COLLIDE, column, row) = NO_CHIP;
    map_.At(L_TERRAIN, column, row) = NO_CHIP;
    map_.At(L_REAR, column, row) = RearChip(column, row);
}

void StageBuilder::Open(int c0, int r0, int c1, int r1)
{
    for (int r = std::min(r0, r1); r <= std::max(r0, r1); r++)
        for (int c = std::min(c0, c1); c <= std::max(c0, c1); c++) SetOpen(c, r);
}

void StageBuilder::RunHorizontal(int top, int from, int to)
{
    // The +23 reaches the view's right column. Rows top and top+11 stay solid as the ceiling and
    // the floor. For example, (2, 3, 268) opens columns 3-291 and rows 3-12.
    Open(std::min(from, to), top + 1, std::max(from, to) + 23, top + 10);
}

void StageBuilder::RunVertical(int left, int from, int to)
{
    Open(left + 1, std::min(from, to) + 1, left + 22, std::max(from, to) + 10);
}

void StageBuilder::Marker(int column, int row, int chip)
{
    int& cell = map_.At(L_MARK, column, row);
    if (cell != NO_CHIP)
        throw std::runtime_error("two markers in one cell at column " + std::to_string(column) + " row " +
                                 std::to_string(row));
    cell = chip;
}

void StageBuilder::Checkpoint(int k, int column, int row, int directionChip, int speedChip)
{
    Marker(column, row, CHECKPOINT_0 + k);
    Marker(column + 1, row, directionChip);
    Marker(column + 2, row, speedChip);
}

void StageBuilder::Place(int column, int row, int type, Band band, int sub, int angle, bool flag)
{
    int& cell = map_.At(L_PLACE, column, row);
    if (cell != NO_CHIP)
        throw std::runtime_error("two placements at column " + std::to_string(column) + " row " + std::to_string(row));
    // The stored value is the spawn code plus one.
    cell = SpawnCode(type, band) + 1;
    if (sub >= 0) Marker(column, row, 32 + sub);
    if (angle >= 0) {
        if (map_.At(L_COLLIDE, column, row) != NO_CHIP)
            throw std::runtime_error("an angle chip on a wall at column " + std::to_string(column));
        // For example, angle 768 gives chip 236.
        map_.At(L_COLLIDE, column, row) = 224 + angle / 64;
    }
    if (flag) {
        // When the sub-type chip already fills this cell's mark layer, the flag moves up one row,
        // because a second Marker on the same cell would throw.
        if (sub >= 0)
            Marker(column, row - 1, FLAG_BELOW);
        else
            Marker(column, row, FLAG_HERE);
    }
}

void StageBuilder::Bump(int column, int floorRow)
{
    const int row = floorRow - 1;
    const int shapes[3] = {2, 1, 3};   // rising slope, block, falling slope
    // These writes do no occupancy check and overwrite any open cells.
    for (int i = 0; i < 3; i++) {
        map_.At(L_COLLIDE, column + i, row) = shapes[i];
        map_.At(L_TERRAIN, column + i, row) = shapes[i];
    }
}

void StageBuilder::WallChip(int column, int row, int chip)
{
    map_.At(L_COLLIDE, column, row) = chip;
}

}  // namespace datagen
