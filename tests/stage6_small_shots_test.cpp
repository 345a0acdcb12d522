// Stage 6 small and straight shots through the bullet update: set up on the frame they are
// made, with their sound, and flying from the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "playfield/bullet_update.h"
#include "playfield/hit_detection.h"
#include "playfield/spawn_interface.h"
#include "tests/circle_probe.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage6SmallShotsTest : public Stage6ObjectsTest {};

TEST_F(Stage6SmallShotsTest, FirstFrameSetsUpOnlyThenTheShotFlies)
{
    // Type -> the sound requested (the second set's copy), its size.
    struct Case { int type; int sound; double size; };
    const Case cases[] = {{16, 23 + 16, 16.0}, {19, 24 + 16, 32.0}};
    for (const Case& c : cases) {
        InitAllBullets();
        SoundRequests sounds;
        Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, 400.0, 200.0, 3.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, 384);
        EXPECT_EQ(b->state, BULLET_ACTIVE) << c.type;
        EXPECT_EQ(b->mapX, 400.0) << c.type << " does not move on its first frame";
        EXPECT_EQ(b->size, c.size);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{c.sound}) << c.type;
        // Both are met within one circle of 3 on their centre.
        ExpectMetExactlyWithinCircles(b->mapX, b->mapY, b->drawAngle, false, {{0.0, 0.0, 3}}, [&](double x, double y) {
            return HitTestBulletCircles(b, CIRCLE_PROBE_RADIUS, x, y);
        });
        UpdateBulletRange(0, 384);
        EXPECT_EQ(b->mapX, 403.0) << c.type;
        EXPECT_EQ(b->mapY, 200.0) << c.type;
    }
}

// In flight either shot goes its own way on both axes at its speed, and cycles its four
// flight cells, each for three frames of its age: the small one from cell 0, the straight
// one from cell 4.
TEST_F(Stage6SmallShotsTest, InFlightItGoesItsWayOnBothAxesAndCyclesItsFourCells)
{
    // Type, angle -> its step per frame, its first flight cell.
    struct Case { int type; int angle; double dx, dy; uint16_t first; };
    const Case cases[] = {
        {16, 256, 0.0, 3.0, 0}, {16, 768, 0.0, -3.0, 0}, {16, 512, -3.0, 0.0, 0},
        {19, 256, 0.0, 3.0, 4}, {19, 768, 0.0, -3.0, 4},
    };
    for (const Case& c : cases) {
        InitAllBullets();
        Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, 400.0, 200.0, 3.0, c.angle, -1.0);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, 384);
        std::vector<uint16_t> cells;
        for (int f = 1; f <= 24; ++f) {
            cells.push_back(b->animFrame);
            UpdateBulletRange(0, 384);
            ASSERT_EQ(b->state, BULLET_ACTIVE);
            EXPECT_NEAR(b->mapX, 400.0 + f * c.dx, 1e-9) << c.type << " at " << c.angle << ", frame " << f;
            EXPECT_NEAR(b->mapY, 200.0 + f * c.dy, 1e-9) << c.type << " at " << c.angle << ", frame " << f;
        }
        std::vector<uint16_t> seen = cells;
        std::sort(seen.begin(), seen.end());
        seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
        EXPECT_EQ(seen, (std::vector<uint16_t>{c.first, static_cast<uint16_t>(c.first + 1), static_cast<uint16_t>(c.first + 2),
                                               static_cast<uint16_t>(c.first + 3)}))
            << c.type;
    }
}

// Stopped by the ship's shield, either shot shows its burst cells, each for three frames of
// its age, and goes after the last (stopped at an age of 3, the first steps on at once).
TEST_F(Stage6SmallShotsTest, StoppedByTheShieldItShowsItsBurstAndGoes)
{
    // Type -> the burst's cells, frame by frame from the stop.
    struct Case { int type; std::vector<int32_t> cells; };
    const Case cases[] = {{16, {5, 5, 5, 6, 6, 6, 7, 7, 7}}, {19, {9, 9, 9, 10, 10, 10, 11, 11, 11}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        InitAllBullets();
        InitAllPlayerShots();
        Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, 400.0, 200.0, 3.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, 384);
        UpdateBulletRange(0, 384);
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        gPlayerShots.state[SHIELD_SHOT_SLOT] = SHOT_FLYING;
        gPlayerShots.damaging[SHIELD_SHOT_SLOT] = 1;
        gPlayerShots.hitRadius[SHIELD_SHOT_SLOT][0] = 40;
        gPlayerShots.mapX[SHIELD_SHOT_SLOT] = b->mapX + 10.0;
        gPlayerShots.mapY[SHIELD_SHOT_SLOT] = b->mapY;
        UpdateBulletRange(0, 384);
        ASSERT_EQ(b->state, BULLET_DYING);
        const double x = b->mapX;
        std::vector<int32_t> cells;
        for (int f = 0; f < 20 && b->typeId == c.type && b->state == BULLET_DYING; ++f) {
            UpdateBulletRange(0, 384);
            if (b->state == BULLET_DYING) cells.push_back(b->animFrame);
            EXPECT_EQ(b->mapX, x) << "it stays where it was stopped";
        }
        EXPECT_EQ(cells, c.cells);
        EXPECT_NE(b->state, BULLET_DYING);
    }
}

}  // namespace
