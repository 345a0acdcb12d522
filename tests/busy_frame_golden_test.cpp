// One busy frame of play drawn and compared with its stored picture. The picture changes
// only on purpose: run with KORVANE_UPDATE_GOLDEN=1 to write it anew, and look at it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "tests/busy_frame_scene.h"
#include "tests/draw_fixture.h"

namespace {

// The stored picture sits in a golden folder beside this source file, so an update run writes into
// the source tree.
const std::filesystem::path kGolden = std::filesystem::path(__FILE__).parent_path() / "golden" / "busy_frame.png";
constexpr int kTolerance = 6;      // per channel: rounding in blending and turned sampling

// Deleter for unique_ptr, so surfaces are freed on every return path, failed assertions included.
struct SurfaceCloser {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceCloser>;

// Converts to RGBA32, whose byte order is R, G, B, A in memory on any endianness, so x * 4 + c
// picks a channel; this returns null if loading fails.
Surface LoadRgba(const std::string& path)
{
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

class BusyFrameGolden : public DrawFixture {};

TEST_F(BusyFrameGolden, ABusyFrameDrawsAsItsStoredPicture)
{
    busy_frame::LoadImages(folder_.path() / "scene");
    busy_frame::BuildState();
    busy_frame::Draw(screen_);
    const std::string drawn = (folder_.path() / "drawn.png").string();
    // Saves the full 768 by 432 screen from the origin; 0 means the save succeeded.
    ASSERT_EQ(SaveDrawScreen(0, 0, 768, 432, drawn.c_str(), KIT_IMAGE_PNG), 0);
    // In update mode the drawn picture replaces the stored one and the comparison is skipped.
    if (const char* update = std::getenv("KORVANE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::copy_file(drawn, kGolden, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden picture written to " << kGolden;
    }
    Surface want = LoadRgba(kGolden.string());
    Surface got = LoadRgba(drawn);
    ASSERT_TRUE(want) << "no golden picture at " << kGolden;
    ASSERT_TRUE(got);
    ASSERT_EQ(want->w, 768);
    ASSERT_EQ(want->h, 432);
    // off counts differing pixels, and the first one's position is kept for the message.
    int off = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < 432; ++y) {
        const auto* a = static_cast<const uint8_t*>(want->pixels) + y * want->pitch;
        const auto* b = static_cast<const uint8_t*>(got->pixels) + y * got->pitch;
        for (int x = 0; x < 768; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Only channels 0 to 2 are compared, so alpha is ignored; the break counts a pixel
                // once even when several channels differ.
                if (std::abs(a[x * 4 + c] - b[x * 4 + c]) > kTolerance) {
                    if (off++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                    break;
                }
            }
        }
    }
    EXPECT_EQ(off, 0) << "pixels differ from the golden picture, the first at (" << firstX << ", " << firstY
                      << "); the drawn picture is " << drawn;
    // Keep the drawn picture when it differs, for a look.
    if (off != 0) std::filesystem::copy_file(drawn, std::filesystem::path(testing::TempDir()) / "busy_frame_drawn.png",
                                             std::filesystem::copy_options::overwrite_existing);
}

// Snapshots the enemy, bullet and effect pools after one draw, then checks that a pass with
// drawing off and a pass with drawing on leave them byte for byte the same.
TEST_F(BusyFrameGolden, DrawingChangesNothingButFlashTimersAndPartLight)
{
    busy_frame::LoadImages(folder_.path() / "scene");
    busy_frame::BuildState();
    // Flash timers fall and parts take their pass's light; everything else stays.
    for (Enemy& e : gEnemies) e.flashTimer = 0;
    for (Part& p : gParts) p.flashTimer = 0;
    busy_frame::Draw(screen_);
    // The snapshot comes after the first Draw, so the part light that pass sets is already in
    // place; parts are not compared.
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(gEnemies), reinterpret_cast<uint8_t*>(gEnemies + ENEMY_POOL_SIZE));
    std::vector<uint8_t> bullets(reinterpret_cast<uint8_t*>(gBullets), reinterpret_cast<uint8_t*>(gBullets + BULLET_POOL_SIZE));
    std::vector<uint8_t> effects(reinterpret_cast<uint8_t*>(gEffects), reinterpret_cast<uint8_t*>(gEffects + EFFECT_POOL_SIZE));
    const int32_t score = gScore;
    // The pass with drawing off must leave the pools just as a drawn pass does.
    KitSetDrawingEnabled(false);
    busy_frame::Draw(screen_);
    KitSetDrawingEnabled(true);
    busy_frame::Draw(screen_);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), reinterpret_cast<uint8_t*>(gEnemies)));
    EXPECT_TRUE(std::equal(bullets.begin(), bullets.end(), reinterpret_cast<uint8_t*>(gBullets)));
    EXPECT_TRUE(std::equal(effects.begin(), effects.end(), reinterpret_cast<uint8_t*>(gEffects)));
    EXPECT_EQ(gScore, score);
}

}  // namespace
