// What the maps hold: the pools as a start at each checkpoint of each stage map leaves
// them, for every stage and difficulty, read from the map files before the program runs,
// so that a start in the middle of a long run can be held against a start from nothing.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "tools/soak/pool_census.h"

namespace soak {

class MapCensus {
public:
    // Reads every stage map of data/ under the working folder and starts it at each of its
    // checkpoints. False, with what failed in *error, when a map cannot be read.
    bool Build(std::string* error);
    // Null when the stage's map has no such checkpoint.
    const Census* At(int stage, int difficulty, int checkpoint) const;

private:
    std::map<std::tuple<int, int, int>, Census> table_;
};

}  // namespace soak
