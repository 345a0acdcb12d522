/*
 * Runs each data writer in turn into the data folder under the game folder and adds up the file
 * counts they return.
 */
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "tools/datagen/datagen.h"

namespace datagen {

int GenerateDataSet(const std::string& gameFolder)
{
    const std::string root = (std::filesystem::path(gameFolder) / "data").string();
    try {
        int total = 0;
        // A negative count from any writer stops the rest and returns -1.
        for (auto part : {WriteMaps, WriteImages, WriteSounds, WriteTexts, WriteDemoReplay}) {
            const int files = part(root);
            if (files < 0) return -1;
            total += files;
        }
        return total;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datagen: %s\n", e.what());
        return -1;
    }
}

}  // namespace datagen
