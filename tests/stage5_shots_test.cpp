// Stage 5 shots through the bullet update: which of them move on the frame they are made,
// their sounds, the curving shot's turn and growth, the stop-and-aim shot's halt, the
// homing shot's slowing turn, and how the curving and homing shots end on the ship.
#include <gtest/gtest.h>

#include <cmath>

#include "core/balance_table.h"
#include "playfield/balance_access.h"
#include "playfield/aim_point.h"
#include "playfield/bullet_update.h"
#include "playfield/hit_detection.h"
#include "playfield/map_scroll.h"
#include "playfield/spawn_interface.h"
#include "tests/circle_probe.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

constexpr double X = 1000.0, Y = 1000.0;

class Stage5ShotsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gScrollX = -(X - 384.0);   // the shots start at the view's centre
        gScrollY = -(Y - 192.0);
        gSavedScrollSpeed = 0.0;
    }

    void TearDown() override
    {
        gSavedScrollSpeed = 0.0;
        ObjectsTest::TearDown();
    }

    static Bullet* Shot(int type, double speed, int angle)
    {
        Bullet* b = SpawnBullet(type, 1, 1, 0, 0, X, Y, speed, angle, -1.0);
        EXPECT_NE(b, nullptr);
        return b;
    }

    static void Frame() { UpdateBulletRange(0, 128), UpdateBulletRange(128, 384); }
};

TEST_F(Stage5ShotsTest, OnlyTheStopAndBrakingShotsMoveOnTheFrameTheyAreMade)
{
    // Type -> moved on its first frame, the sound requested (the second set's copy).
    struct Case { int type; bool movesAtOnce; int sound; };
    const Case cases[] = {{16, false, 24 + 16}, {17, true, 24 + 16}, {18, true, 24 + 16}, {19, false, 23 + 16}};
    for (const Case& c : cases) {
        InitAllBullets();
        SoundRequests sounds;
        gPlayerMapX = X + 300.0;
        gPlayerMapY = Y;
        Bullet* b = Shot(c.type, 2.0, 0);
        Frame();
        EXPECT_EQ(b->state, BULLET_ACTIVE) << c.type;
        EXPECT_EQ(b->mapX != X, c.movesAtOnce) << c.type;
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{c.sound}) << c.type;
        const double before = b->mapX;
        Frame();
        EXPECT_GT(b->mapX, before) << c.type << " moves from its second frame on";
    }
}

// The curving and homing shots skip the grace frames of the off-view removal: made beyond
// their margin (512 and 32) left of the view, heading out, they go on their first frame;
// made inside it they stay.
TEST_F(Stage5ShotsTest, CurvingAndHomingShotsMadeOffViewGoOnTheirFirstFrame)
{
    struct Case { int type; double margin; };
    for (const Case c : {Case{16, 512.0}, Case{19, 32.0}}) {
        for (const double beyond : {40.0, -20.0}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << beyond << " px past the margin");
            InitAllBullets();
            gPlayerMapX = X - 2000.0;   // ahead of it: the homing shot keeps its heading
            gPlayerMapY = Y;
            Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, X - 384.0 - c.margin - beyond, Y, 2.0, 512, -1.0);
            ASSERT_NE(b, nullptr);
            for (int f = 0; f < 2; ++f) {
                Frame();
                EXPECT_EQ(b->state != BULLET_ACTIVE, beyond > 0.0) << "frame " << f;
            }
        }
    }
}

TEST_F(Stage5ShotsTest, CurvingShotTurnsWithTheSavedScrollSpeedGrowsAndSpins)
{
    // Saved scroll speed -> the sign of the spin. It turns by saved x 1000 / the difficulty's
    // first fire-period figure a frame, not yet eased off over its first 256 px.
    struct Case { double saved; int spin; };
    const Case cases[] = {{0.0, -1}, {1.0, 1}, {-1.0, -1}, {4.0, 1}};
    for (const Case& c : cases) {
        InitAllBullets();
        gSavedScrollSpeed = c.saved;
        Bullet* b = Shot(16, 2.0, 256);
        Frame();
        EXPECT_EQ(b->hitRadius[0], 5) << "the set-up circle";
        std::vector<int> radii;
        const int start = b->angle;
        for (int f = 0; f < 12; ++f) {
            const int spin = b->drawAngle;
            Frame();
            radii.push_back(b->hitRadius[0]);
            EXPECT_EQ((b->drawAngle - spin + 1024) % 1024, c.spin > 0 ? 32 : 1024 - 32) << c.saved;
        }
        const double rate = c.saved * 1000.0 / gBalance[gDifficulty][0];
        EXPECT_EQ(b->angle, static_cast<int>(std::trunc(start + 12 * rate))) << c.saved;
        // The size step grows on every 3rd age up to 3: circles 2, 5, 8, 11.
        EXPECT_EQ(radii, (std::vector<int>{2, 2, 5, 5, 5, 8, 8, 8, 11, 11, 11, 11})) << c.saved;
    }
    // The easing starts only once the distance is above 256 and takes the turn to nothing
    // over 64 frames: at 8 px a frame it starts on the 33rd frame, and the drawing spin
    // turns back (-32) first on the 96th, once the rate has reached 0.
    InitAllBullets();
    gSavedScrollSpeed = 16.0;
    Bullet* b = Shot(16, 8.0, 0);
    Frame();
    int firstBack = 0;
    for (int f = 1; f <= 110 && firstBack == 0 && b->state == BULLET_ACTIVE; ++f) {
        const int spin = b->drawAngle;
        Frame();
        if ((b->drawAngle - spin + 1024) % 1024 == 1024 - 32) firstBack = f;
    }
    EXPECT_EQ(firstBack, 96);
}

// The chain tips' shot starts at twice its speed and sheds a fifth of it a frame, from its
// first frame, down to its speed: it flies 1.8, 1.6, 1.4, 1.2 and then 1.0 times its speed
// a frame, along its heading on both axes.
TEST_F(Stage5ShotsTest, BrakingShotSlowsFromTwiceItsSpeedInFiveFramesAlongItsHeading)
{
    const int heading = 100;
    const double radians = heading * 2.0 * M_PI / 1024.0;
    Bullet* b = Shot(18, 4.0, heading);
    const double factors[] = {1.8, 1.6, 1.4, 1.2, 1.0, 1.0, 1.0};
    for (const double factor : factors) {
        const double x = b->mapX, y = b->mapY;
        Frame();
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        EXPECT_NEAR(b->mapX - x, 4.0 * factor * std::cos(radians), 1e-6) << factor;
        EXPECT_NEAR(b->mapY - y, 4.0 * factor * std::sin(radians), 1e-6) << factor;
    }
}

// The side guns' and chain tips' shots go once they are more than 16 px past the view.
TEST_F(Stage5ShotsTest, StopAndBrakingShotsGoSixteenPastTheView)
{
    for (const int type : {17, 18}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        InitAllBullets();
        gPlayerMapX = X - 2000.0;   // far left: the stop-and-aim shot keeps heading out
        gPlayerMapY = Y;
        const double edge = X - 384.0;
        Bullet* b = SpawnBullet(type, 1, 1, 0, 0, edge - 2.0, Y, 1.0, 512, -1.0);
        ASSERT_NE(b, nullptr);
        double lastActive = 0.0;
        int frames = 0, turns = 0;
        while (b->state != BULLET_REMOVE && b->typeId >= 0 && frames++ < 300) {
            const int32_t age = b->age;
            const int32_t cell = b->animFrame;
            Frame();
            if (b->state != BULLET_ACTIVE) continue;
            lastActive = edge - b->mapX;
            // Its cell steps on every third frame of its age and runs 4..7 once it is past 7.
            const bool turn = age % 3 == 0;
            EXPECT_EQ(b->animFrame, turn ? (cell >= 7 ? 4 : cell + 1) : cell) << "age " << age;
            turns += turn && cell == 7;
        }
        EXPECT_GT(turns, 0) << "it ran its cells round";
        ASSERT_EQ(b->state, BULLET_REMOVE);
        EXPECT_LE(lastActive, 16.0);
        EXPECT_GT(edge - b->mapX, 16.0);
        EXPECT_LT(edge - b->mapX, 18.0);
    }
}

TEST_F(Stage5ShotsTest, StopAndAimShotHaltsAimingThenRegainsItsSpeedOnTheLastAim)
{
    gPlayerMapX = X;
    gPlayerMapY = Y + 400.0;   // below it
    Bullet* b = Shot(17, 4.0, 0);
    int frames = 0;
    do {
        const int16_t aim = AimAngleFromPoint(b->mapX, b->mapY);
        Frame();
        ++frames;
        EXPECT_EQ(b->angle, aim) << "aims while it brakes";
    } while (b->mode == 0 && frames < 100);
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(b->speed, 0.0);
    const int16_t aimed = b->angle;
    gPlayerMapX = X - 500.0;   // the ship moves away: the shot no longer follows
    frames = 0;
    while (b->speed < 4.0 && frames < 100) {
        Frame();
        ++frames;
        EXPECT_EQ(b->angle, aimed);
    }
    EXPECT_EQ(frames, 40);
}

TEST_F(Stage5ShotsTest, HomingShotSlowsFromThreeTimesItsSpeedAndTurnsTowardTheShip)
{
    gPlayerMapX = X;
    gPlayerMapY = Y + 400.0;   // straight below: heading 256
    Bullet* b = Shot(19, 2.0, 0);
    Frame();
    EXPECT_EQ(b->speed, 6.0);
    std::vector<double> speeds;
    int lastAngle = b->angle;
    // Its cells 0..3 turn on every third frame of its age.
    const auto turnsItsCell = [b] {
        const int32_t age = b->age;
        const int32_t cell = b->animFrame;
        Frame();
        EXPECT_EQ(b->animFrame, age % 3 != 0 ? cell : cell + 1 > 3 ? 0 : cell + 1) << "age " << age;
    };
    for (int f = 0; f < 12; ++f) {
        turnsItsCell();
        speeds.push_back(std::round(b->speed * 10.0) / 10.0);
        EXPECT_GE(b->angle, lastAngle) << "turns toward the ship, never past it";
        EXPECT_LE(b->angle, 256);
        lastAngle = b->angle;
    }
    EXPECT_EQ(speeds, (std::vector<double>{5.6, 5.2, 4.8, 4.4, 4.0, 3.6, 3.2, 2.8, 2.4, 2.0, 2.0, 2.0}));
    EXPECT_GT(b->angle, 0);
    for (int f = 0; f < 6; ++f) turnsItsCell();
    // Its head of 8 and its tail of 6 at 14 along its heading.
    ExpectMetExactlyWithinCircles(b->mapX, b->mapY, b->drawAngle, false, {{0, 0, 8}, {14, 0, 6}},
                                  [b](double px, double py) { return HitTestBulletCircles(b, CIRCLE_PROBE_RADIUS, px, py); });
}

// Chasing a ship that keeps ahead of its turn, the homing shot turns at its full rate of
// 12.8 (scaled by the balance) through its first 33 frames, and from then on 0.04 less
// each frame (summed over a long chase, where a frame's shift would show).
TEST_F(Stage5ShotsTest, HomingShotsTurnFadesFromItsThirtyFourthFrame)
{
    Bullet* b = Shot(19, 2.0, 0);
    std::vector<int> angles;   // its angle after each frame, by its age in that frame
    for (int f = 0; f < 300; ++f) {
        // Held at the view's middle (its circling widens as its turn fades), the ship always
        // 400 ahead of where it heads: the shortest turn is the full step.
        b->viewX = b->viewY = 0.0;
        b->mapX = X;
        b->mapY = Y;
        const double toward = (b->angle + 400) * 2.0 * M_PI / 1024.0;
        gPlayerMapX = b->mapX + 300.0 * std::cos(toward);
        gPlayerMapY = b->mapY + 300.0 * std::sin(toward);
        Frame();
        ASSERT_EQ(b->state, BULLET_ACTIVE) << "frame " << f;
        angles.push_back(b->angle);
    }
    // The angle shown after the frame of age a is the heading that frame started from.
    const auto turned = [&angles](int from, int to) {
        int sum = 0;
        for (int a = from; a < to; ++a) sum += (angles[a + 1] - angles[a] + 1024) % 1024;
        return sum;
    };
    const auto expected = [](int from, int to) {
        double sum = 0.0;
        for (int a = from; a < to; ++a) sum += BalancedRate(2, 12.8 - 0.04 * std::max(0, a - 33), 0);
        return sum;
    };
    for (const auto& [from, to] : {std::pair{2, 33}, std::pair{33, 299}}) {
        SCOPED_TRACE(testing::Message() << "ages " << from << " to " << to);
        EXPECT_NEAR(turned(from, to), expected(from, to), 1.0);
    }
}

TEST_F(Stage5ShotsTest, ShotsEndingOnTheShipPlayTheirDyingCells)
{
    // Type -> from the frame after the hit: the cells shown and the size step (the curving
    // shot shrinks from its full size 3 a step every third frame and ends below 0; the
    // homing shot jumps to cell 4, here on a step to 5, and ends past 7), one entry per
    // frame until removed.
    struct Case { int type; std::vector<int> cells; std::vector<int> sizes; };
    const Case cases[] = {
        {16, {11, 11, 6, 6, 7, 4, 5, 5, 0, 0, 1}, {3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0}},
        {19, {5, 5, 5, 6, 6, 6, 7, 7, 7}, {}},
        // The stop-and-aim and braking shots stand and show the shared cells 8 to 11.
        {17, {9, 9, 9, 10, 10, 10, 11, 11, 11}, {}},
        {18, {8, 9, 9, 9, 10, 10, 10, 11, 11, 11}, {}},
    };
    for (const Case& c : cases) {
        InitAllBullets();
        gDeathTimer = 0;   // the ship the last case hit is back
        gPlayerMapX = X + 60.0;   // in its path
        gPlayerMapY = Y;
        Bullet* b = Shot(c.type, 2.0, 0);
        int frames = 0;
        while (b->state != BULLET_DYING && frames++ < 100) Frame();
        ASSERT_EQ(b->state, BULLET_DYING) << c.type;
        std::vector<int> cells, sizes;
        for (int f = 0; f < 30 && b->state == BULLET_DYING; ++f) {
            const double x = b->mapX;
            Frame();
            if (b->state != BULLET_DYING) break;
            EXPECT_EQ(b->mapX, x) << c.type << " stops where it hit";
            cells.push_back(b->animFrame);
            if (c.type == 16) sizes.push_back(b->mode);
        }
        EXPECT_EQ(b->state, BULLET_REMOVE) << c.type;
        EXPECT_EQ(cells, c.cells) << c.type;
        EXPECT_EQ(sizes, c.sizes) << c.type;
    }
}

}  // namespace
