// Small stage maps set straight into the map grids for the collision, walker and scroll
// tests: rows of collision shapes, top row first.
#pragma once

#include <vector>

#include "playfield/map_grids.h"

inline void UseCollisionGrid(const std::vector<std::vector<int>>& shapes)
{
    ResetStageMapGrids();
    gMapRows = static_cast<int16_t>(shapes.size());
    gMapColumns = static_cast<int16_t>(shapes.empty() ? 0 : shapes[0].size());
    for (size_t row = 0; row < shapes.size(); row++)
        for (size_t column = 0; column < shapes[row].size(); column++)
            gCollisionGrid[row][column] = static_cast<uint16_t>(shapes[row][column]);
}
