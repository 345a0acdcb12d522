// The loaders the fuzzer feeds: for each, the files it reads (relative to the working
// folder, where the seeds were written), and a step that calls the game's own loader on
// whatever those files now hold and checks that what it kept is a state the game can use.
#pragma once

#include <string>
#include <vector>

struct LoaderTarget {
    std::string name;
    std::vector<std::string> files;
    // Empty when the state is usable, else what is wrong with it.
    std::string (*load)();
    // Fed from memory rather than through the file (the large stage maps).
    std::string (*loadBytes)(const std::string& path, const std::string& bytes) = nullptr;
};

// Writes the seed files into the working folder (the game's own writers, and the texts and
// maps of the stand-in data set) and answers the targets. Empty after printing the reason
// when a seed cannot be written or is refused by its own loader.
std::vector<LoaderTarget> MakeSeedsAndTargets();
