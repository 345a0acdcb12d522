// korvane_datagen GAME_FOLDER: writes the stand-in data set into GAME_FOLDER/data and
// prints how many files it wrote and how long it took.
#include <chrono>
#include <cstdio>

#include "tools/datagen/datagen.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s GAME_FOLDER\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int files = datagen::GenerateDataSet(argv[1]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (files < 0) return 1;
    std::printf("datagen: %d files in %s/data, %.2f s\n", files, argv[1], seconds);
    return 0;
}
