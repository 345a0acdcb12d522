// The big shot of the stage 7 first boss's arms, through the bullet update: it flies straight
// on the velocity it was made with, looping cells 4 to 7; a wall ends it in cells 8 to 11 and
// it is gone; and in the picture it is left out only once its centre is more than 64 px
// beyond the view's edge (the aimed shot of the fourth boss at 32).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/image_tables.h"
#include "core/trig_tables.h"
#include "playfield/bullet_update.h"
#include "playfield/hit_detection.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/draw_fixture.h"
#include "tests/map_fixture.h"
#include "tests/stage34_objects_fixture.h"
#include "tests/cell_runs.h"
#include "tests/circle_probe.h"
#include "tests/sound_requests.h"

namespace {

constexpr int32_t BIG_SHOT_BULLET = 24;
constexpr Rgba kBigShotRed{200, 0, 0, 255};

class Stage7BigShotTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        UseStage(7);
        // Open but for a wall down column 12 (x 384 to 416).
        std::vector<std::vector<int>> rows(20, std::vector<int>(30, 0));
        for (auto& row : rows) row[12] = 1;
        UseCollisionGrid(rows);
    }
    void TearDown() override
    {
        ResetStageMapGrids();
        Stage34ObjectsTest::TearDown();
    }

    // One frame of the bullets in the slots the arms' shots take first.
    static void Frame() { UpdateBulletRange(128, BULLET_POOL_SIZE); }
};

// Made as a gun end makes it, at 2.4 scaled for the difficulty: it stands its first frame,
// then moves by its velocity every frame, across and down, its cell stepping on every fifth
// frame through 4 to 7 and round again.
TEST_F(Stage7BigShotTest, ItFliesStraightOnItsVelocityLoopingItsFourCells)
{
    for (int32_t angle : {0, 100, 300, 512, 700, 900}) {
        SCOPED_TRACE(angle);
        InitAllBullets();
        Bullet* b = SpawnBullet(BIG_SHOT_BULLET, 1, 0, 0, 0, 200.0, 300.0, 2.4, angle, 16.0);
        ASSERT_NE(b, nullptr);
        const double speed = 2 * BalancedBulletSpeed(0, 2.4);
        Frame();
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        EXPECT_EQ(b->mapX, 200.0);
        EXPECT_EQ(b->mapY, 300.0);
        std::vector<int32_t> cells;
        for (int f = 1; f <= 24; ++f) {
            const double x = b->mapX, y = b->mapY;
            const int32_t ageBefore = b->age, cellBefore = b->animFrame;
            Frame();
            ASSERT_EQ(b->state, BULLET_ACTIVE) << "frame " << f;
            // The cell steps on exactly in the frames whose age is a multiple of five.
            EXPECT_EQ(b->animFrame != cellBefore, ageBefore % 5 == 0) << "frame " << f << " age " << ageBefore;
            EXPECT_NEAR(b->mapX - x, speed * gCosTable[angle], 1e-9) << "frame " << f;
            EXPECT_NEAR(b->mapY - y, speed * gSinTable[angle], 1e-9) << "frame " << f;
            EXPECT_NEAR(b->viewX, b->mapX - 384.0, 1e-9);
            EXPECT_NEAR(b->viewY, b->mapY - 192.0, 1e-9);
            cells.push_back(b->animFrame);
        }
        // Runs of one cell: each next cell one on, 4 after 7, five frames each.
        const auto [order, lengths] = SplitIntoRuns(cells);
        ASSERT_GE(order.size(), 5u);
        for (size_t k = 0; k < order.size(); ++k) {
            EXPECT_GE(order[k], 4);
            EXPECT_LE(order[k], 7);
            if (k > 0) {
                EXPECT_EQ(order[k], order[k - 1] == 7 ? 4 : order[k - 1] + 1) << "run " << k;
            }
            if (k > 0 && k + 1 < order.size()) {
                EXPECT_EQ(lengths[k], 5) << "run " << k;
            }
        }
    }
}

// Its first frame asks for the enemy-shot sound of the first standard set (the same id lands
// in the other set's slot when that set is loaded) and gives it one circle of 8 on its centre.
TEST_F(Stage7BigShotTest, ItSoundsTheFirstSetsShotAndMeetsOnACircleOf8)
{
    SoundRequests sounds;
    const int16_t kept = gStandardSet;
    for (const auto& [set, slot] : {std::pair{STDSET_1, 24}, std::pair{STDSET_2, 40}}) {
        SCOPED_TRACE(slot);
        gStandardSet = set;
        InitAllBullets();
        SoundRequests::Clear();
        Bullet* b = SpawnBullet(BIG_SHOT_BULLET, 1, 0, 0, 0, 500.0, 300.0, 2.4, 300, 16.0);
        ASSERT_NE(b, nullptr);
        Frame();
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{slot});
        ExpectMetExactlyWithinCircles(b->mapX, b->mapY, b->drawAngle, false, {{0, 0, 8}}, [&](double px, double py) {
            return HitTestBulletCircles(b, CIRCLE_PROBE_RADIUS, px, py);
        });
    }
    gStandardSet = kept;
}

// Flying down just inside or just outside 244 px beyond the view's left edge, it is kept or dropped once
// its first frames are past.
TEST_F(Stage7BigShotTest, ItIsDroppedOnlyOnceItsCentreIsMoreThan244OutsideTheView)
{
    for (double beyond : {-0.5, 0.5}) {
        SCOPED_TRACE(beyond);
        InitAllBullets();
        Bullet* b = SpawnBullet(BIG_SHOT_BULLET, 1, 0, 0, 0, ViewToMapX(-384.0 - 244.0 - beyond), 250.0, 2.4, 256, -1.0);
        ASSERT_NE(b, nullptr);
        for (int f = 0; f < 8; ++f) Frame();
        EXPECT_EQ(b->state == BULLET_ACTIVE, beyond < 0.0) << "state " << b->state;
    }
}

// Into the wall it ends where it met it: cells 8 to 11, one step every third frame, and it
// is gone.
TEST_F(Stage7BigShotTest, AWallEndsItInItsFourLastCellsAndItIsGone)
{
    Bullet* b = SpawnBullet(BIG_SHOT_BULLET, 1, 0, 0, 0, 300.0, 300.0, 2.4, 0, 16.0);
    ASSERT_NE(b, nullptr);
    int frames = 0;
    while (b->state == BULLET_NEW || b->state == BULLET_ACTIVE) {
        Frame();
        ASSERT_LT(++frames, 100);
    }
    ASSERT_EQ(b->state, BULLET_DYING);
    EXPECT_GE(b->mapX, 384.0) << "in the wall";
    const double x = b->mapX, y = b->mapY;
    std::vector<int32_t> cells;
    for (int f = 0; f < 20 && b->state == BULLET_DYING; ++f) {
        Frame();
        if (b->state != BULLET_DYING) break;
        EXPECT_EQ(b->mapX, x);
        EXPECT_EQ(b->mapY, y);
        cells.push_back(b->animFrame);
    }
    EXPECT_EQ(b->state, BULLET_REMOVE);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), 8);
    EXPECT_EQ(cells.back(), 11);
    EXPECT_LE(cells.size(), 13u);
    for (size_t k = 1; k < cells.size(); ++k) {
        EXPECT_TRUE(cells[k] == cells[k - 1] || cells[k] == cells[k - 1] + 1) << k;
    }
}

class Stage7BigShotDrawing : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        QuietField(7, STDSET_1);
        gCeaseFire = 1;
    }
};

// A picture reaching 16 px into the view from 4 px past its bound: the big shot (64) is drawn
// only while its centre is within its bound of the view, and so is the fourth boss's aimed
// shot (32), made the same way.
TEST_F(Stage7BigShotDrawing, EachShotIsLeftOutOnceItsCentreIsFurtherOutsideThanItsBound)
{
    struct Case { const char* name; int32_t type; double bound; };
    const Case cases[] = {{"big shot", BIG_SHOT_BULLET, 64.0}, {"aimed shot", 21, 32.0}};
    for (const Case& c : cases) {
        for (double beyond : {-4.0, 4.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", centre " << beyond << " past its bound");
            SetUp();
            const int width = static_cast<int>(2 * (c.bound + 4.0 + 16.0));
            gBulletImages[c.type][4] = MakeSolid(width, 8, kBigShotRed);
            Bullet* b = SpawnBullet(c.type, 1, 0, 0, 0, -(c.bound + beyond), 200.0, 2.4, 512, -1.0);
            ASSERT_NE(b, nullptr);
            UpdateBulletRange(0, BULLET_POOL_SIZE);   // its first frame: it stands where it was made
            ASSERT_EQ(b->state, BULLET_ACTIVE);
            if (beyond < 0.0) {
                ExpectColour(Pixel(6, 200), 200, 0, 0, "its right end");
            } else {
                ExpectColour(Pixel(6, 200), 0, 0, 0, "where its right end would be");
            }
            ExpectColour(Pixel(60, 200), 0, 0, 0, "past its right end");
        }
    }
}

}  // namespace
