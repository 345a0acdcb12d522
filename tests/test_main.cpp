#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Every suite runs headless; a developer's shell may have a display.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
