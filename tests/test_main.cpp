#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Every suite runs headless; a developer's shell may have a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Keep the store's own file out of the developer's home folder.
    const std::string storeDir =
        (std::filesystem::temp_directory_path() / ("korvane-test-store-" + std::to_string(getpid()))).string();
    setenv("KORVANE_STORE_DIR", storeDir.c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(storeDir, ignored);
    return result;
}
