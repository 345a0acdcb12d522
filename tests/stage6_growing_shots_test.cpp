// Stage 6 shots that grow on screen, frame by frame through the bullet update: the boss's
// charge shot swelling on its ring and shrinking when its cannon dies, and the napalm
// blast growing to its size by difficulty, burning and dying away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "playfield/bullet_update.h"
#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage6GrowingShotsTest : public Stage6ObjectsTest {
protected:
    static void Frame() { UpdateBulletRange(0, 128), UpdateBulletRange(128, 384); }

    // Frame number (1 = the frame the shot is made) -> the drawing scale then; the frame
    // it is removed on.
    struct Trace { std::map<int, double> scale; int removedOn = 0; };

    static Trace Run(Bullet* b, int frames, const std::function<void(int)>& before = nullptr)
    {
        Trace t;
        for (int f = 1; f <= frames && !t.removedOn; ++f) {
            if (before) before(f);
            Frame();
            t.scale[f] = b->scalePercent;
            if (b->state == BULLET_REMOVE) t.removedOn = f;
        }
        return t;
    }

    // A stage 6 boss with its main cannon open, and one charge shot on the cannon's ring.
    static Bullet* ChargeShot(Part** cannon)
    {
        Enemy* boss = MakeEnemy(300, 500.0, 200.0);
        boss->typeId = 24;
        *cannon = MakePart(10, boss, 0, true, 500.0, 200.0);
        (*cannon)->typeId = 24;
        (*cannon)->frame = 3;
        (*cannon)->angle = 256.0;
        Bullet* b = SpawnBullet(21, 0, 0, 0, 0, 0.0, 0.0, 2.8, 0, -1.0);
        AttachBulletToPart(b, *cannon, 0, 80.0, 0.0);
        return b;
    }
};

TEST_F(Stage6GrowingShotsTest, ChargeShotSwellsByFourAFrameToFullThenFliesAtFullSize)
{
    Part* cannon = nullptr;
    Bullet* b = ChargeShot(&cannon);
    SoundRequests sounds;
    std::map<int, std::vector<int>> requested;
    std::map<int, int> circle, spin, cell;
    std::map<int, double> ringX, ringY;
    const Trace t = Run(b, 40, [&](int f) {
        if (f > 1) {
            requested[f - 1] = SoundRequests::Requested();
            circle[f - 1] = b->hitRadius[0];
            spin[f - 1] = static_cast<int>(b->drawAngle);
            cell[f - 1] = b->animFrame;
            ringX[f - 1] = b->viewX;
            ringY[f - 1] = b->viewY;
        }
        SoundRequests::Clear();
    });
    // It charges in the frame it is made: 4, 8 ... 100 on the 25th frame, then it flies.
    for (int f = 1; f <= 40; ++f) EXPECT_EQ(t.scale.at(f), std::min(4.0 * f, 100.0)) << "frame " << f;
    // The boss's charge sound as it is made, the charged shot's as it is full.
    for (int f = 1; f < 40; ++f) {
        const std::vector<int> expected = f == 1 ? std::vector<int>{51} : f == 25 ? std::vector<int>{52} : std::vector<int>{};
        EXPECT_EQ(requested[f], expected) << "frame " << f;
        // Its circle grows with the charge, 18 across at full, in whole pixels.
        EXPECT_EQ(circle[f], static_cast<int>(std::min(4.0 * f, 100.0) * 18.0 / 100.0)) << "frame " << f;
        // Drawn a turn of 32 on from its ring angle while it charges, on its ring: 80 out
        // from a point 32 above the cannon, straight down here; released, it spins on by 32
        // a frame.
        EXPECT_EQ(spin[f], f <= 25 ? 288 : (288 + 32 * (f - 25)) % 1024) << "frame " << f;
        EXPECT_EQ(cell[f], (f - 1) / 3 % 4) << "frame " << f;
        if (f <= 25) {
            EXPECT_NEAR(ringX[f], cannon->viewX, 1e-9) << "frame " << f;
            EXPECT_NEAR(ringY[f], cannon->viewY + 48.0, 1e-9) << "frame " << f;
        }
    }
    EXPECT_NEAR(b->velX, 0.0, 1e-9) << "released the way its ring point faced";
    EXPECT_EQ(b->velY, b->speed);
    EXPECT_EQ(b->cullMargin, 32.0) << "flying, it goes once a size past the view";
    EXPECT_EQ(t.removedOn, 0);
    EXPECT_EQ(b->mode, 1);
    EXPECT_EQ(b->hitRadius[0], 18);
}

TEST_F(Stage6GrowingShotsTest, ChargeShotLeavesItsRingFromTheFrameAfterItIsReleased)
{
    Part* cannon = nullptr;
    Bullet* b = ChargeShot(&cannon);
    for (int f = 1; f <= 24; ++f) Frame();
    ASSERT_EQ(b->mode, 0);
    const double ringX = b->viewX, ringY = b->viewY;
    Frame();
    ASSERT_EQ(b->mode, 1) << "full on the 25th frame";
    const double vx = b->velX, vy = b->velY;
    ASSERT_GT(std::hypot(vx, vy), 1.0);
    EXPECT_DOUBLE_EQ(b->viewX, ringX) << "still on the ring in the frame it is released";
    EXPECT_DOUBLE_EQ(b->viewY, ringY);
    // Then by the velocity of that last frame on the ring, one step a frame.
    for (int step = 1; step <= 2; ++step) {
        Frame();
        EXPECT_DOUBLE_EQ(b->viewX, ringX + step * vx) << "step " << step;
        EXPECT_DOUBLE_EQ(b->viewY, ringY + step * vy) << "step " << step;
    }
}

TEST_F(Stage6GrowingShotsTest, ChargeShotWhoseCannonDiesShrinksByTenAndGoes)
{
    Part* cannon = nullptr;
    Bullet* b = ChargeShot(&cannon);
    const Trace t = Run(b, 40, [cannon](int f) {
        if (f == 11) cannon->state = PART_DYING;
    });
    // The frame the cannon is found dead still charges by 4 before the shrinking starts.
    const std::map<int, double> expected = {{1, 4.0}, {10, 40.0}, {11, 34.0}, {12, 24.0}, {13, 14.0}, {14, 4.0}, {15, 0.0}};
    for (const auto& [f, scale] : expected) EXPECT_EQ(t.scale.at(f), scale) << "frame " << f;
    EXPECT_EQ(t.removedOn, 15);
    EXPECT_EQ(b->hitRadius[0], 7) << "the circle keeps its last charged radius";
}

TEST_F(Stage6GrowingShotsTest, NapalmBlastGrowsToItsSizeByDifficultyBurnsAndDiesAway)
{
    // Difficulty -> frame -> drawing scale; the frame it is removed on.
    struct Case { uint16_t difficulty; std::map<int, double> scale; int removedOn; };
    const Case cases[] = {
        {DIFF_NORMAL, {{1, 10.0}, {2, 13.5}, {19, 73.0}, {20, 75.0}, {41, 75.0}, {42, 70.0}, {55, 5.0}, {56, 0.0}}, 56},
        {DIFF_HARD, {{1, 10.0}, {26, 97.5}, {27, 100.0}, {41, 100.0}, {42, 95.0}, {61, 0.0}}, 61},
    };
    for (const Case& c : cases) {
        InitAllBullets();
        gDifficulty = c.difficulty;
        Bullet* b = SpawnBullet(17, 0, 1, 0, 0, 500.0, 200.0, 0.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        SoundRequests sounds;
        std::map<int, int> circle;
        const Trace t = Run(b, 100, [&](int f) {
            if (f == 2) {
                EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{50}) << "its sound as it is made";
                EXPECT_EQ(b->alpha, 192);
                EXPECT_EQ(b->blendMode, DRAWBLEND_ADD);
                EXPECT_EQ(b->hitRadius[0], 3) << "a small circle in its first frame";
            }
            if (f > 1) circle[f - 1] = b->hitRadius[0];
        });
        for (const auto& [f, scale] : c.scale) EXPECT_DOUBLE_EQ(t.scale.at(f), scale) << c.difficulty << " frame " << f;
        EXPECT_EQ(t.removedOn, c.removedOn) << c.difficulty;
        // Burning, it is met as far out as 1.2 times its scale, in whole pixels.
        for (int f = 2; f <= 40; ++f)
            EXPECT_EQ(circle.at(f), static_cast<int>(t.scale.at(f) * 1.2)) << c.difficulty << " frame " << f;
    }
}

TEST_F(Stage6GrowingShotsTest, NapalmBlastCutShortGrowsOnToItsSizeBeforeShrinking)
{
    Bullet* b = SpawnBullet(17, 0, 1, 0, 0, 500.0, 200.0, 0.0, 0, -1.0);
    const Trace t = Run(b, 100, [b](int f) {
        if (f == 5) b->state = BULLET_DYING;   // as the dispatcher ends a shot
    });
    EXPECT_DOUBLE_EQ(t.scale.at(5), 10.0 + 3 * 3.5 + 3.5) << "still growing";
    EXPECT_EQ(t.scale.at(20), 75.0);
    EXPECT_EQ(t.scale.at(21), 70.0);
    EXPECT_EQ(t.removedOn, 35);
}

}  // namespace
