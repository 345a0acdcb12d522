// Screenshots: a rectangle of the draw target written as a PNG, whole or not at all.
#include "kit/kit.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a 768x432 target with a red 10x10 corner and a single blue pixel at (767, 431).
// The rectangle arguments are corner pairs, so (767, 431, 768, 432) covers one pixel.
class KitScreenSave : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(InitKit(), 0);
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.path();
        // The game's picture: 768x432, a red corner and a blue dot.
        screen_ = CreateOffscreenImage(768, 432, 0);
        ASSERT_EQ(SelectDrawTarget(screen_), 0);
        DrawRectangle(0, 0, 10, 10, PackColor(255, 0, 0), 1);
        DrawRectangle(767, 431, 768, 432, PackColor(0, 0, 255), 1);
    }
    void TearDown() override
    {
        EndKit();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TempFolder temp_;
    fs::path folder_;
    int screen_ = 0;
};

// Reads a pixel whatever format IMG_Load chose, by copying BytesPerPixel bytes and decoding them
// through the surface's format.
SDL_Color PixelOf(SDL_Surface* surface, int x, int y)
{
    Uint32 value = 0;
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    SDL_Color c{};
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Checks the size, the red corner, the blue dot and an untouched pixel with no red. The folder
// then holds only the PNG, so no temporary file is left behind.
TEST_F(KitScreenSave, WritesTheTargetAsAPngOfItsSize)
{
    const std::string path = (folder_ / "SS0000.png").string();
    ASSERT_EQ(SaveDrawScreen(0, 0, 768, 432, path.c_str(), KIT_IMAGE_PNG), 0);
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 768);
    EXPECT_EQ(shot->h, 432);
    const SDL_Color corner = PixelOf(shot, 5, 5);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.b, 0);
    EXPECT_EQ(PixelOf(shot, 767, 431).b, 255);
    EXPECT_EQ(PixelOf(shot, 20, 20).r, 0);
    SDL_FreeSurface(shot);
    EXPECT_EQ(Names(), std::vector<std::string>{"SS0000.png"}) << "no temporary file left";
}

TEST_F(KitScreenSave, ReplacesAnOlderFile)
{
    const std::string path = (folder_ / "SS0001.png").string();
    std::ofstream(path) << "old";
    // Called without a format argument, it replaces a plain text file with a PNG that loads.
    ASSERT_EQ(SaveDrawScreen(0, 0, 768, 432, path.c_str()), 0);
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_FreeSurface(shot);
}

// The corners (5, 5) and (900, 900) are clipped to the target's 768x432, giving a 763x427 shot
// whose (0, 0) is target pixel (5, 5), inside the red corner. A rectangle lying wholly right of
// the target fails.
TEST_F(KitScreenSave, PartOfTheTargetAndOutOfRangeCornersAreClipped)
{
    const std::string path = (folder_ / "part.png").string();
    ASSERT_EQ(SaveDrawScreen(5, 5, 900, 900, path.c_str()), 0);
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 763);
    EXPECT_EQ(shot->h, 427);
    EXPECT_EQ(PixelOf(shot, 0, 0).r, 255);
    SDL_FreeSurface(shot);
    EXPECT_EQ(SaveDrawScreen(800, 0, 900, 10, path.c_str()), -1) << "nothing of the target inside";
}

// A missing subfolder is not created: the save fails and the folder stays empty.
TEST_F(KitScreenSave, AFolderThatDoesNotExistFailsAndLeavesNothing)
{
    const std::string path = (folder_ / "ScreenShots" / "SS0000.png").string();
    EXPECT_EQ(SaveDrawScreen(0, 0, 768, 432, path.c_str()), -1);
    EXPECT_TRUE(Names().empty());
}

}  // namespace
