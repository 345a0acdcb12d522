#pragma once

#include <iterator>
#include <type_traits>
#include <vector>

// A picture's cells frame by frame, taken as runs: each cell in the order shown and the
// frames it stayed, which is how an animation's beat is read back.
template <typename Cell>
struct CellRuns {
    std::vector<Cell> order;
    std::vector<int> lengths;
};

template <typename Range>
auto SplitIntoRuns(const Range& cells)
{
    using Cell = std::decay_t<decltype(*std::begin(cells))>;
    CellRuns<Cell> runs;
    for (const Cell& cell : cells) {
        if (runs.order.empty() || runs.order.back() != cell) {
            runs.order.push_back(cell);
            runs.lengths.push_back(0);
        }
        ++runs.lengths.back();
    }
    return runs;
}
