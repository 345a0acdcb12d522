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
    // Type -> the sound requested (the second set's copy), its size, its circles, how far
    // outside the view it may fly before it goes (0: not its own).
    struct Case { int type; int sound; double size; std::vector<ProbeCircle> circles; double cull; };
    const Case cases[] = {
        {16, 23 + 16, 16.0, {{0.0, 0.0, 3}}, 16.0},
        {19, 24 + 16, 32.0, {{0.0, 0.0, 3}}, 0.0},
        // The long shots of the boss's rails and the mid-boss's tail gun: two circles in a row.
        {20, 24 + 16, 64.0, {{0.0, 0.0, 6}, {6.0, 0.0, 6}}, 244.0},
        {22, 24 + 16, 64.0, {{0.0, 0.0, 6}, {6.0, 0.0, 6}}, 244.0},
    };
    for (const Case& c : cases) {
        InitAllBullets();
        SoundRequests sounds;
        Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, 400.0, 200.0, 3.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, 384);
        EXPECT_EQ(b->state, BULLET_ACTIVE) << c.type;
        EXPECT_EQ(b->mapX, 400.0) << c.type << " does not move on its first frame";
        EXPECT_EQ(b->size, c.size);
        EXPECT_EQ(b->animFrame, 4) << c.type << " keeps the cell it was made with";
        if (c.cull != 0.0) {
            EXPECT_EQ(b->cullMargin, c.cull) << c.type;
        }
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{c.sound}) << c.type;
        ExpectMetExactlyWithinCircles(b->mapX, b->mapY, b->drawAngle, false, c.circles, [&](double x, double y) {
            return HitTestBulletCircles(b, CIRCLE_PROBE_RADIUS, x, y);
        });
        UpdateBulletRange(0, 384);
        EXPECT_EQ(b->mapX, 403.0) << c.type;
        EXPECT_EQ(b->mapY, 200.0) << c.type;
    }
}

// In flight each shot goes its own way on both axes at its speed and steps its cell on
// each third frame of its age (the long shots each fifth). The others loop their four
// flight cells from 4, the cell they are made with; the small shot shows that cell until
// its first step and from there loops its own four, 0 to 3.
TEST_F(Stage6SmallShotsTest, InFlightItGoesItsWayOnBothAxesAndCyclesItsFourCells)
{
    // The cell shown at the ages 0, 1, 2 ...
    const std::vector<int32_t> small = {4, 4, 4, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    const std::vector<int32_t> straight = {4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7};
    const std::vector<int32_t> longShot = {4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 4, 4, 4, 4};
    // Type, angle -> its step per frame, its cells by age.
    struct Case { int type; int angle; double dx, dy; const std::vector<int32_t>& cells; };
    const Case cases[] = {
        {16, 256, 0.0, 3.0, small}, {16, 768, 0.0, -3.0, small}, {16, 512, -3.0, 0.0, small},
        {19, 256, 0.0, 3.0, straight}, {19, 768, 0.0, -3.0, straight},
        {20, 512, -3.0, 0.0, longShot}, {22, 256, 0.0, 3.0, longShot},
    };
    for (const Case& c : cases) {
        InitAllBullets();
        Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, 400.0, 200.0, 3.0, c.angle, -1.0);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, 384);
        std::vector<int32_t> cells;
        for (int f = 1; f <= 24; ++f) {
            cells.push_back(b->animFrame);
            UpdateBulletRange(0, 384);
            ASSERT_EQ(b->state, BULLET_ACTIVE);
            EXPECT_NEAR(b->mapX, 400.0 + f * c.dx, 1e-9) << c.type << " at " << c.angle << ", frame " << f;
            EXPECT_NEAR(b->mapY, 200.0 + f * c.dy, 1e-9) << c.type << " at " << c.angle << ", frame " << f;
        }
        EXPECT_EQ(cells, c.cells) << c.type << " at " << c.angle;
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
