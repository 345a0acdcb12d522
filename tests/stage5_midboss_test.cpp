// Stage 5 mid-boss and turret pods: the rams and the gravity switches they place, the
// drift back to the middle line after a ram, the launchers' throw, the kill through the
// core with its score and achievement, the core closing and the leaving when time is up,
// and a pod's landing, falling off and burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_gravity.h"
#include "tests/circle_probe.h"
#include "tests/explosion_shape.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage5MidBossTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gScrollX = -400.0;
        gScrollY = -400.0;
        gScrollSpeed = 1.0;
    }

    void TearDown() override
    {
        gGravity = GRAVITY_DEFAULT;
        gScrollSpeed = 0.0;
        ObjectsTest::TearDown();
    }

    static Enemy* SpawnAtView(int type, double viewX, double viewY, int angle = 0)
    {
        return SpawnEnemyOfType(64, type, 0, nullptr, angle, 0, 0, 0, ViewToMapX(viewX), ViewToMapY(viewY));
    }

    // The body and then each of its pieces, as the dispatcher runs them.
    static void Step(Enemy* boss)
    {
        EnemyS5_MidBoss(boss);
        for (int i = 0; i < boss->partCountA; ++i)
            if (Part* p = PieceA(boss, i)) {
                PartS5_MidBossSegment(p);
                ++p->age;
            }
        ++boss->age;
    }

    // A mid-boss chasing, its core fully open.
    static Enemy* WithOpenCore()
    {
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = 0;
        for (int i = 0; i < 12; ++i) Step(boss);
        const Part* core = PieceA(boss, 0);
        EXPECT_EQ(core->frame, 3);
        EXPECT_EQ(core->hitPoints, 4800);
        return boss;
    }

    static std::vector<Enemy*> Enemies(int type)
    {
        std::vector<Enemy*> found;
        for (Enemy& e : gEnemies)
            if (e.typeId == type) found.push_back(&e);
        return found;
    }
};

// It arrives from the right on the middle line at 8 a frame, whatever way its placement
// faced; past view x 192 it brakes by 0.8 a frame and turns to face right as it stops.
TEST_F(Stage5MidBossTest, ArrivesFromTheRightAtEightAndBrakesToAStopPastViewX192)
{
    for (int angle : {0, 256, 768}) {
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = SpawnAtView(28, 300.0, 40.0, angle);
        Step(boss);
        ASSERT_EQ(boss->phase, -2);
        EXPECT_EQ(boss->viewX, 428.0);
        EXPECT_EQ(gScrollSpeed, 0.0) << "it stops the scroll";
        double crossed = 0.0;
        int f = 0;
        for (; f < 200 && boss->phase == -2; ++f) {
            const double x = boss->viewX;
            Step(boss);
            EXPECT_EQ(boss->viewY, 0.0) << "placement angle " << angle << ", frame " << f;
            if (f > 0) {
                EXPECT_NEAR(boss->viewX, x - 8.0, 1e-9) << "placement angle " << angle << ", frame " << f;
            }
            crossed = boss->viewX;
        }
        ASSERT_EQ(boss->phase, -1) << "placement angle " << angle;
        EXPECT_LT(crossed, 192.0);
        EXPECT_GE(crossed, 184.0);
        double step = 8.0;
        for (; f < 400 && boss->phase == -1; ++f) {
            const double x = boss->viewX;
            Step(boss);
            EXPECT_NEAR(boss->viewX, x - step, 1e-9) << "placement angle " << angle << ", frame " << f;
            step = std::max(0.0, step - 0.8);
        }
        ASSERT_EQ(boss->phase, 0);
        EXPECT_NEAR(boss->viewX, crossed - 44.0, 1e-9) << "placement angle " << angle;
        EXPECT_EQ(boss->angleF, 0.0);
        EXPECT_EQ(boss->speed, 0.0);
    }
}

// Its fifteen pieces ride the body at their offsets with their mount angles and cells: the
// core (cell 0) is met within its circle of 30 and holds 4800 hit points for when it opens,
// the two launchers (cell 4) touch nothing, and the twelve guns (cell 8) stop shots within
// their circles of 9 at 7 and 5 at 20 along their mounts, never harmed.
TEST_F(Stage5MidBossTest, PiecesRideTheBodyAtTheirPlacesWithTheirCellsAndCircles)
{
    Enemy* boss = SpawnAtView(28, 200.0, 0.0);
    for (int f = 0; f < 3; ++f) UpdateEnemy(boss, boss->slotIndex);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    ASSERT_EQ(boss->phase, -2);
    ASSERT_EQ(boss->partCountA, 15);
    struct Row { double dx, dy; int angle, cell; };
    const Row rows[15] = {
        {-48, 0, 512, 0},   {0, -55, 768, 4},   {0, 55, 256, 4},    {-74, -45, 576, 8}, {-60, -61, 640, 8},
        {-40, -72, 704, 8}, {74, -45, 960, 8},  {60, -61, 896, 8},  {40, -72, 832, 8},  {-74, 45, 448, 8},
        {-60, 61, 384, 8},  {-40, 72, 320, 8},  {74, 45, 64, 8},    {60, 61, 128, 8},   {40, 72, 192, 8},
    };
    const auto met = [](Part* p) {
        return [p](double px, double py) {
            return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
        };
    };
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        const Row& r = rows[i];
        Part* p = PieceA(boss, i);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->state, PART_ACTIVE);
        EXPECT_EQ(p->mapX - boss->mapX, r.dx);
        EXPECT_EQ(p->mapY - boss->mapY, r.dy);
        EXPECT_EQ(p->drawAngle, r.angle);
        EXPECT_EQ(p->frame, r.cell);
        const double y = p->mapY + p->drawOffsetY;
        if (r.cell == 0) {
            EXPECT_EQ(p->radius, 64.0);
            EXPECT_EQ(p->collisionMode, 2);
            EXPECT_EQ(p->hitPoints, -1) << "shut while it arrives";
            EXPECT_EQ(p->maxHitPoints, 4800);
            ExpectMetExactlyWithinCircles(p->mapX, y, p->drawAngle, false, {{0, 0, 30}}, met(p));
        } else if (r.cell == 4) {
            EXPECT_EQ(p->radius, 16.0);
            EXPECT_EQ(p->collisionMode, 0);
            EXPECT_FALSE(met(p)(p->mapX, y));
        } else {
            EXPECT_EQ(p->radius, 32.0);
            EXPECT_EQ(p->collisionMode, 2);
            EXPECT_EQ(p->hitPoints, -1);
            ExpectMetExactlyWithinCircles(p->mapX, y, p->drawAngle, false, {{7, 0, 9}, {20, 0, 5}}, met(p));
        }
    }
}

TEST_F(Stage5MidBossTest, RamsPlaceTheSwitchOfTheirWall)
{
    // Gravity at arrival -> the first ram's wall and the switch's view y.
    struct Case { double gravity; int16_t ramPhase; double switchY; };
    const Case cases[] = {{GRAVITY_DEFAULT, 10, -32.0}, {-GRAVITY_DEFAULT, 20, 32.0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        EXPECT_EQ(gScrollSpeed, 0.0);
        boss->phase = 0;
        boss->childCount = 240;
        Step(boss);
        EXPECT_EQ(boss->phase, c.ramPhase);
        for (int i = 0; i < 100 && boss->phase == c.ramPhase; ++i) Step(boss);
        EXPECT_EQ(boss->phase, c.ramPhase + 1);
        const std::vector<Enemy*> switches = Enemies(26);
        ASSERT_EQ(switches.size(), 1u) << c.gravity;
        EXPECT_EQ(switches[0]->viewY, c.switchY);
        EXPECT_EQ(boss->viewY, c.switchY * 5.0);
    }
}

// A ram climbs by 1.6 a frame to 12.8 and holds it, straight up or down, the body moving by
// each frame's speed on the next; the frame it reaches its wall it stands on it (-160 or
// 160), never past it, stopped, and waits.
TEST_F(Stage5MidBossTest, ARamClimbsByOnePointSixToTwelvePointEightAndStopsOnItsWall)
{
    struct Case { int16_t phase; double wall; double heading; };
    const Case cases[] = {{10, -160.0, 768.0}, {20, 160.0, 256.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        InitAllEnemies();
        InitAllParts();
        gGravity = 0.0;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = c.phase;
        boss->speed = 0.0;
        boss->viewY = 0.0;
        MapFromView(boss);
        const double dir = c.wall > 0.0 ? 1.0 : -1.0;
        double speed = 0.0;
        int frames = 0;
        int atTop = 0;
        SoundRequests sounds;
        gShakeOn = 0;
        // It rams on the screen: the view scrolling on does not carry it along.
        const double x = boss->viewX;
        while (boss->phase == c.phase && frames < 60) {
            const double y = boss->viewY;
            gScrollX -= 1.0;
            Step(boss);
            EXPECT_NEAR(boss->viewX, x, 1e-9) << "frame " << frames;
            ++frames;
            EXPECT_EQ(boss->angleF, c.heading) << "frame " << frames;
            EXPECT_LE(boss->viewY * dir, 160.0) << "never past the wall, frame " << frames;
            if (boss->phase != c.phase) break;
            EXPECT_NEAR(boss->viewY - y, dir * speed, 1e-9) << "frame " << frames;
            EXPECT_NEAR(boss->speed, std::min(speed + 1.6, 12.8), 1e-9) << "frame " << frames;
            EXPECT_LE(boss->speed, 12.8);
            atTop += boss->speed == 12.8;
            speed = boss->speed;
        }
        ASSERT_EQ(boss->phase, c.phase + 1);
        EXPECT_EQ(boss->viewY, c.wall);
        EXPECT_EQ(boss->speed, 0.0);
        EXPECT_EQ(gShakeOn, 1);
        EXPECT_EQ(gShakeDuration, 64);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{50}) << "the quake, once, as it hits";
        // 57.6 pixels while it speeds up (eight frames), then 12.8 a frame: the wall is 160 out.
        EXPECT_GE(atTop, 7);
        EXPECT_GE(frames, 16);
        EXPECT_LE(frames, 18);
        const double y = boss->viewY;
        Step(boss);
        EXPECT_EQ(boss->viewY, y) << "it stays on its wall";
    }
}

TEST_F(Stage5MidBossTest, AfterTheWaitItDriftsBackToTheMiddleLineAndChasesAgain)
{
    // The wall it rammed -> the wait's phase, the heading of the drift back. It leaves the
    // wait after 160 frames, eases to 2.4 px a frame in steps of 0.4 and chases again in the
    // frame it crosses the middle line.
    struct Case { int16_t waitPhase; double wallY; double heading; };
    const Case cases[] = {{11, -160.0, 256.0}, {21, 160.0, 768.0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = 0.0;   // no throw while it waits
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = c.waitPhase;
        boss->childCount = 0;
        boss->speed = 0.0;
        boss->viewY = c.wallY;
        MapFromView(boss);
        int waited = 0;
        while (boss->phase == c.waitPhase && waited++ < 300) Step(boss);
        EXPECT_EQ(waited, 161) << c.wallY;
        ASSERT_EQ(boss->phase, c.waitPhase + 1);
        std::vector<double> speeds;
        double lastY = boss->viewY;
        int frames = 0;
        while (boss->phase == c.waitPhase + 1 && frames++ < 300) {
            lastY = boss->viewY;
            Step(boss);
            if (speeds.size() < 7) speeds.push_back(std::round(boss->speed * 10.0) / 10.0);
            EXPECT_EQ(boss->angleF, c.heading) << c.wallY;
        }
        EXPECT_EQ(boss->phase, 0) << c.wallY;
        EXPECT_EQ(speeds, (std::vector<double>{0.4, 0.8, 1.2, 1.6, 2.0, 2.4, 2.4})) << c.wallY;
        // 6 px while speeding up, then 2.4 a frame: the line is crossed on the 71st frame.
        EXPECT_EQ(frames, 71) << c.wallY;
        EXPECT_GE(lastY * c.wallY, 0.0) << "on its wall's side the frame before";
        EXPECT_LT(boss->viewY * c.wallY, 0.0) << "past the middle line";
        // It chases for 240 frames and rams in the 241st.
        frames = 0;
        while (boss->phase == 0 && frames++ < 400) Step(boss);
        EXPECT_EQ(frames, 241) << c.wallY;
        EXPECT_TRUE(boss->phase == 10 || boss->phase == 20) << boss->phase;
    }
}

// Chasing, it steers for the middle line 280 px ahead of the ship, but never past view x
// 224, turning by at most 8 a frame; its speed eases by 0.8.
TEST_F(Stage5MidBossTest, ChaseSteersForTheMiddleLine280AheadOfTheShipButNotPast224)
{
    // Ship's view x, the body's view x (100 below the line) -> the heading it settles on
    // (whole steps as the direction between two points gives them: 769 straight up, 897
    // up and to the right at 45 degrees).
    struct Case { double shipX, bodyX, heading; };
    const Case cases[] = {
        {-157.0, 123.0, 769.0},   // 280 ahead: straight up to it
        {-56.0, 124.0, 897.0},    // 280 ahead is 224 itself
        {100.0, 224.0, 769.0},    // held at 224
        {100.0, 124.0, 897.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship " << c.shipX << " body " << c.bodyX);
        InitAllEnemies();
        InitAllParts();
        gGravity = 0.0;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = 0;
        boss->childCount = 0;
        boss->speed = 0.0;
        boss->viewX = c.bodyX;
        boss->viewY = 100.0;
        MapFromView(boss);
        gPlayerX = c.shipX;
        // Four off the target: one turn brings it there exactly.
        boss->angleF = c.heading + 4.0;
        Step(boss);
        EXPECT_NEAR(boss->angleF, c.heading, 1e-9);
        EXPECT_NEAR(boss->speed, 0.8, 1e-9);
        // From rest, so it does not move before it steers.
        boss->angleF = c.heading - 20.0;
        boss->speed = 0.0;
        boss->viewX = c.bodyX;
        boss->viewY = 100.0;
        MapFromView(boss);
        Step(boss);
        EXPECT_NEAR(boss->angleF, c.heading - 12.0, 1e-9) << "by 8 at most";
    }
    gPlayerX = 0.0;
}

TEST_F(Stage5MidBossTest, WhenTimeIsUpTheOpenCoreClosesAndStopsTakingDamageAtOnce)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* boss = WithOpenCore();
    Part* core = PieceA(boss, 0);
    DamagePart(core, 800);
    boss->timeLimit = 1;
    core->age = 1;   // its closing beats fall on every third frame from the third
    std::vector<int16_t> cells;
    for (int i = 0; i < 13; ++i) {
        Step(boss);
        ASSERT_GE(boss->phase, 100);
        EXPECT_EQ(core->hitPoints, -1) << "frame " << i;
        cells.push_back(core->frame);
    }
    // Shut at cell 0, it stays there through its next beat.
    EXPECT_EQ(cells, (std::vector<int16_t>{3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(boss->state, ENEMY_ACTIVE);
}

TEST_F(Stage5MidBossTest, AfterItsTimeUpRamItStaysOnTheMapAndLeavesWithTheScroll)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* boss = SpawnAtView(28, 200.0, 0.0);
    for (int i = 0; i < 3; ++i) UpdateEnemy(boss, boss->slotIndex);
    ASSERT_EQ(boss->phase, -2);
    ASSERT_EQ(boss->speed, 8.0);
    // Its time runs out mid-arrival: it goes on at 8 that frame, brakes by 1.6 a frame to a
    // stop, and turns its heading down in the frame it stops.
    boss->timeLimit = 1;
    std::vector<double> moved;
    for (int i = 0; i < 20 && boss->phase != 101; ++i) {
        const double x = boss->viewX;
        UpdateEnemy(boss, boss->slotIndex);
        EXPECT_GE(boss->phase, 100);
        moved.push_back(x - boss->viewX);
    }
    // (Five steps of 1.6 leave a crumb of rounding above 0: one more frame to stop.)
    std::vector<double> speeds;
    for (double v = 8.0; v > 0.0; v = std::max(0.0, v - 1.6)) speeds.push_back(v);
    ASSERT_EQ(moved.size(), speeds.size());
    for (size_t i = 0; i < moved.size(); ++i) EXPECT_NEAR(moved[i], speeds[i], 1e-9) << i;
    EXPECT_EQ(boss->phase, 101);
    EXPECT_EQ(boss->angleF, 256.0);
    for (int i = 0; i < 200 && boss->phase != 102; ++i) UpdateEnemy(boss, boss->slotIndex);
    ASSERT_EQ(boss->phase, 102);
    const double mapX = boss->mapX, mapY = boss->mapY;
    const double viewX = boss->viewX;
    // The view scrolls on at 8 px a frame: the body stays where it is on the map, so it
    // slides out of the left of the view, and goes once it and its pieces are out.
    int frames = 0;
    while (boss->state == ENEMY_ACTIVE && frames < 400) {
        gScrollX -= 8.0;
        ++frames;
        gBossGauge = 0;
        gBossGaugeVisible = 0;
        UpdateEnemy(boss, boss->slotIndex);
        EXPECT_EQ(boss->mapX, mapX);
        EXPECT_EQ(boss->mapY, mapY);
        EXPECT_EQ(boss->viewX, viewX - 8.0 * frames);
        EXPECT_EQ(gBossGaugeVisible, 0);
    }
    EXPECT_EQ(boss->state, ENEMY_REMOVE);
    // Gone in the first frame its body is more than its radius (128) past the left edge:
    // no piece reaches out farther.
    EXPECT_LT(boss->viewX, -384.0 - 128.0);
    EXPECT_GE(boss->viewX + 8.0, -384.0 - 128.0);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_5_1));
}

// Without room for all fifteen pieces it waits, touching nothing, rather than appear with
// some missing; with exactly fifteen slots free it is built whole.
TEST_F(Stage5MidBossTest, WaitsForRoomForAllItsPieces)
{
    for (const int room : {14, 15}) {
        SCOPED_TRACE(testing::Message() << room << " part slots free");
        InitAllEnemies();
        InitAllParts();
        for (int i = room; i < PART_POOL_SIZE; ++i) gParts[i].typeId = 99;
        gScrollSpeed = 1.0;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        UpdateEnemy(boss, boss->slotIndex);
        int pieces = 0;
        for (int i = 0; i < room; ++i) pieces += gParts[i].typeId == 27;
        if (room < 15) {
            EXPECT_EQ(boss->state, ENEMY_NEW);
            EXPECT_EQ(pieces, 0);
            EXPECT_EQ(gScrollSpeed, 1.0);
        } else {
            EXPECT_EQ(boss->state, ENEMY_ACTIVE);
            EXPECT_EQ(pieces, 15);
            EXPECT_EQ(gScrollSpeed, 0.0);
        }
        for (Part& p : gParts) p.typeId = -1;
    }
}

TEST_F(Stage5MidBossTest, TimeUpRamPlacesTheFloorSwitchOnlyWhileGravityIsUp)
{
    struct Case { double gravity; size_t switches; };
    const Case cases[] = {{GRAVITY_DEFAULT, 0}, {-GRAVITY_DEFAULT, 1}, {0.0, 0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = 100;
        boss->timeLimit = 0;
        for (int i = 0; i < 200 && boss->phase != 102; ++i) Step(boss);
        EXPECT_EQ(boss->phase, 102);
        EXPECT_EQ(gScrollSpeed, 1.0);
        EXPECT_EQ(Enemies(26).size(), c.switches) << c.gravity;
    }
}

TEST_F(Stage5MidBossTest, LauncherAgainstTheNewGravityThrowsSevenPods)
{
    // Gravity at the 70th wait frame -> pods thrown (the upper launcher throws while
    // gravity is down, the lower one while it is up), their headings in the order thrown.
    struct Case { double gravity; size_t pods; double podViewY; std::vector<int> headings; };
    const Case cases[] = {{GRAVITY_DEFAULT, 7, -55.0 - 32.0, {672, 864, 704, 832, 736, 800, 768}},
                          {-GRAVITY_DEFAULT, 7, 55.0 + 32.0, {160, 352, 192, 320, 224, 288, 256}},
                          {0.0, 0, 0.0, {}}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = 11;
        boss->childCount = 69;
        for (int i = 0; i < 40; ++i) Step(boss);
        const std::vector<Enemy*> pods = Enemies(29);
        ASSERT_EQ(pods.size(), c.pods) << c.gravity;
        if (!pods.empty()) {
            EXPECT_NEAR(pods[0]->viewY - boss->viewY, c.podViewY, 1e-9) << "32 px out from its launcher";
        }
        std::vector<int> headings;
        for (const Enemy* pod : pods) {
            headings.push_back(static_cast<int>(pod->angleF));
            EXPECT_EQ(pod->angle, pod->angleF);
        }
        EXPECT_EQ(headings, c.headings) << c.gravity;
    }
}

TEST_F(Stage5MidBossTest, LauncherThrowsAtTheWaitsEightySecondFrameAndClosesAsTheThrowEnds)
{
    // The hold at full opening counts from the frame the cell reaches 7: the pods go out on
    // the wait's frame 82, the throw ends on frame 87, and a launcher on a closing beat
    // closes in that frame.
    gGravity = GRAVITY_DEFAULT;
    Enemy* boss = SpawnAtView(28, 200.0, 0.0);
    UpdateEnemy(boss, boss->slotIndex);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    boss->phase = 11;
    boss->childCount = 69;
    Part* launcher = PieceA(boss, 1);   // the upper one, which throws while gravity is down
    ASSERT_NE(launcher, nullptr);
    launcher->age = 1;   // its closing beats fall on the wait's frames 72, 75 ... 87, 90
    int thrownAt = -1, closedAt = -1;
    bool open = false;
    for (int i = 0; i < 40 && closedAt < 0; ++i) {
        UpdateEnemy(boss, boss->slotIndex);
        if (thrownAt < 0 && !Enemies(29).empty()) thrownAt = boss->childCount;
        if (launcher->frame == 7) open = true;
        else if (open) closedAt = boss->childCount;
    }
    EXPECT_EQ(thrownAt, 82);
    EXPECT_EQ(closedAt, 87);
    // It shuts a cell a beat down to its closed cell 4, and rests there.
    std::vector<int32_t> cells{launcher->frame};
    for (int i = 0; i < 15; ++i) {
        UpdateEnemy(boss, boss->slotIndex);
        if (launcher->frame != cells.back()) cells.push_back(launcher->frame);
    }
    EXPECT_EQ(cells, (std::vector<int32_t>{6, 5, 4}));
}

TEST_F(Stage5MidBossTest, CoreKillPaysAndUnlocksOnceOutsideReplays)
{
    for (uint16_t mode : {PLAYMODE_REPLAY, PLAYMODE_NORMAL}) {
        InitAllEnemies();
        InitAllParts();
        InitAllEffects();
        gScore = 0;
        gPlayMode = mode;
        Enemy* boss = WithOpenCore();
        ASSERT_EQ(boss->speed, 2.4) << "chasing at full speed";
        ASSERT_NE(static_cast<int>(boss->angleF), 256);
        Part* core = PieceA(boss, 0);
        DamagePart(core, 4800);
        SoundRequests sounds;
        // The wreck brakes by 1.6 a frame to a stop, turns down, and falls to the floor
        // climbing by 1.6 a frame to 12.8; the frame it stands on the floor it is destroyed.
        int braking = 0, falling = 0;
        for (int i = 0; i < 200 && boss->state != ENEMY_REMOVE; ++i) {
            SoundRequests::Clear();
            InitAllEffects();
            const uint32_t state = boss->state;
            const bool down = static_cast<int>(boss->angleF) == 256;
            const double speed = boss->speed;
            // Falling, it drops on the screen: the view scrolling on does not carry it along.
            const double x = boss->viewX;
            if (down && state == ENEMY_FINISHED) gScrollX -= 1.0;
            Step(boss);
            // It bursts as it starts to fall and again as it ends: each time the huge
            // explosion (flash 16 on the second set) with its ten debris pieces.
            if (state == ENEMY_DYING || state == ENEMY_DESTROYED) {
                EXPECT_EQ(FlashesAt(16, boss->mapX, boss->mapY), 1) << "frame " << i;
                EXPECT_EQ(ShowerPieces(), 10) << "frame " << i;
            }
            if (down && state == ENEMY_FINISHED) {
                EXPECT_NEAR(boss->viewX, x, 1e-9) << "frame " << i;
            }
            if (state != ENEMY_FINISHED) continue;
            if (!down) {
                ++braking;
                EXPECT_NEAR(boss->speed, std::max(speed - 1.6, 0.0), 1e-9) << "frame " << i;
                EXPECT_EQ(boss->angleF == 256.0, boss->speed == 0.0) << "frame " << i;
            } else if (boss->state == ENEMY_FINISHED) {
                ++falling;
                EXPECT_NEAR(boss->speed, std::min(speed + 1.6, 12.8), 1e-9) << "frame " << i;
                EXPECT_LT(boss->viewY, 160.0);
            } else {
                EXPECT_EQ(boss->state, ENEMY_DESTROYED) << "frame " << i;
                EXPECT_EQ(boss->viewY, 160.0);
            }
        }
        EXPECT_EQ(braking, 2) << "2.4, 0.8, stopped";
        EXPECT_GT(falling, 8);
        EXPECT_TRUE(Enemies(26).empty()) << "no floor switch while gravity is down";
        EXPECT_EQ(boss->state, ENEMY_REMOVE);
        // It goes with the boss death sound (the second standard set's) and the death flash.
        const std::vector<int> requested = SoundRequests::Requested();
        EXPECT_NE(std::find(requested.begin(), requested.end(), 21 + 16), requested.end()) << "the boss death sound";
        EXPECT_EQ(std::count_if(std::begin(gEffects), std::end(gEffects),
                                [](const Effect& fx) { return fx.state != EFFECT_FREE && fx.kind == 4; }),
                  1)
            << "the death flash";
        EXPECT_EQ(gScore, 50000);
        EXPECT_EQ(gScrollSpeed, 1.0);
        EXPECT_EQ(Unlocked(KILLBOSS_5_1), mode == PLAYMODE_NORMAL);
    }
    gPlayMode = PLAYMODE_NORMAL;
}

TEST_F(Stage5MidBossTest, PodLandsFallsOffOnAFlipAndBursts)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* pod = SpawnAtView(29, 0.0, 0.0, 192);
    pod->angleF = 192.0;   // thrown down: lands on the floor
    EnemyS5_TurretPod(pod);
    ASSERT_EQ(pod->state, ENEMY_ACTIVE);
    // Thrown down and to the right, it flies on to the right.
    const double x = pod->mapX;
    EnemyS5_TurretPod(pod);
    EXPECT_GT(pod->velX, 0.0);
    EXPECT_DOUBLE_EQ(pod->mapX, x + pod->velX);
    for (int i = 0; i < 200 && pod->phase == 0; ++i) EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->phase, 1);
    EXPECT_EQ(pod->viewY, 155.0);
    EXPECT_EQ(pod->partCountB, 1) << "its gun";
    gGravity = -GRAVITY_DEFAULT;
    EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->phase, 2);
    for (int i = 0; i < 200 && pod->state == ENEMY_ACTIVE; ++i) EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->state, ENEMY_DYING);
    EXPECT_LE(pod->viewY, -137.0);
    SoundRequests sounds;
    InitAllEffects();
    EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->state, ENEMY_REMOVE);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{20 + 16}) << "the second set's enemy_death2";
    // Its burst is the tiny explosion in the second set's look: the flash of kind 27.
    int flashes = 0;
    for (const Effect& fx : gEffects)
        flashes += fx.state != EFFECT_FREE && fx.variant == 0 && fx.kind == 27 && fx.mapX == pod->mapX && fx.mapY == pod->mapY;
    EXPECT_EQ(flashes, 1);
}

// A pod thrown against gravity lands in the first frame it is back 153 px or more out
// toward the gravity's wall, set onto 155, and from then on rises 7 px out of it every
// third frame, three times.
TEST_F(Stage5MidBossTest, PodLandsAtOneFiftyThreeAndRisesEveryThirdFrameFromItsLanding)
{
    struct Case { double gravity, heading, fromY; };
    const Case cases[] = {
        {-GRAVITY_DEFAULT, 256.0, -100.0}, {-GRAVITY_DEFAULT, 256.0, -93.0}, {-GRAVITY_DEFAULT, 256.0, -79.0},
        {GRAVITY_DEFAULT, 768.0, 100.0},   {GRAVITY_DEFAULT, 768.0, 93.0},   {GRAVITY_DEFAULT, 768.0, 79.0},
    };
    // Turning back moves the record to another band: follow it there.
    const auto find = [] {
        for (Enemy& e : gEnemies)
            if (e.typeId == 29 && e.state == ENEMY_ACTIVE) return &e;
        return static_cast<Enemy*>(nullptr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gravity " << c.gravity << " from " << c.fromY);
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        const double side = c.gravity > 0.0 ? 1.0 : -1.0;
        Enemy* pod = SpawnAtView(29, 0.0, c.fromY, static_cast<int>(c.heading));
        pod->angleF = c.heading;
        UpdateEnemy(pod, pod->slotIndex);
        double lastY = pod->viewY;
        int frames = 0;
        int moves = 0;
        while (pod && pod->phase == 0 && frames++ < 300) {
            lastY = pod->viewY;
            const Enemy* was = pod;
            UpdateEnemy(pod, pod->slotIndex);
            pod = find();
            if (pod && pod != was) {
                ++moves;
                // The step that turns its vertical speed (to 0 or past it) is the one that
                // moves it, not one while it still climbs away from the wall.
                EXPECT_GE(pod->velY * side, 0.0) << "moved to the front band while still flying away from its wall, frame " << frames;
                EXPECT_LE(std::fabs(pod->velY), std::fabs(c.gravity) + 1e-9) << "moved a step away from the turn, frame " << frames;
            }
        }
        ASSERT_NE(pod, nullptr);
        ASSERT_EQ(pod->phase, 1);
        EXPECT_EQ(moves, 1) << "once, at the top of its arc";
        EXPECT_LT(lastY * side, 153.0) << "short of the line the frame before";
        EXPECT_EQ(pod->viewY, 155.0 * side);
        // The frames after the landing on which its cell rises.
        std::vector<int> rises;
        for (int f = 1; f <= 12; ++f) {
            const int32_t cell = pod->frame;
            // Its first frame on the wall still carries the map y on by the flight's last
            // vertical speed; from then on it stands still.
            const double carried = f == 1 ? pod->velY : 0.0;
            UpdateEnemy(pod, pod->slotIndex);
            if (pod->frame != cell) rises.push_back(f);
            EXPECT_EQ(pod->viewY, (155.0 - 7.0 * pod->frame) * side) << "frame " << f;
            EXPECT_DOUBLE_EQ(pod->mapY, ViewToMapY(pod->viewY) + carried) << "frame " << f;
            EXPECT_EQ(pod->velY, 0.0) << "frame " << f;
        }
        EXPECT_EQ(rises, (std::vector<int>{3, 6, 9}));
    }
}

// A flying pod lands in the frame its move brings it 153 px or more toward the gravity's
// wall (the ceiling at zero gravity), and one falling off its wall bursts in the frame it
// comes 137 px or more toward the other; half a pixel short, it flies on.
TEST_F(Stage5MidBossTest, PodLandsAt153AndBurstsAt137OnTheFrameItGetsThere)
{
    struct Case { int16_t phase; double gravity, fromY, velY; bool ends; };
    const double g = GRAVITY_DEFAULT;
    const Case cases[] = {
        {0, g, 150.0, 3.0, true},      {0, g, 149.5, 3.0, false},      {0, -g, -150.0, -3.0, true},
        {0, -g, -149.5, -3.0, false},  {0, 0.0, -150.0, -3.0, true},   {0, 0.0, -149.5, -3.0, false},
        {2, g, 134.0, 3.0, true},      {2, g, 133.5, 3.0, false},      {2, -g, -134.0, -3.0, true},
        {2, -g, -133.5, -3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << ", gravity " << c.gravity << " from " << c.fromY);
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* pod = SpawnAtView(29, 0.0, 0.0);
        UpdateEnemy(pod, pod->slotIndex);
        ASSERT_EQ(pod->state, ENEMY_ACTIVE);
        pod->phase = c.phase;
        pod->viewY = c.fromY;
        MapFromView(pod);
        pod->velX = 0.0;
        pod->velY = c.velY;
        UpdateEnemy(pod, pod->slotIndex);
        ASSERT_EQ(pod->viewY, c.phase == 0 && c.ends ? (c.velY > 0.0 ? 155.0 : -155.0) : c.fromY + c.velY);
        if (c.phase == 0) {
            EXPECT_EQ(pod->phase, c.ends ? 1 : 0);
        } else {
            EXPECT_EQ(pod->state, c.ends ? ENEMY_DYING : ENEMY_ACTIVE);
        }
    }
}

// Thrown against gravity a pod flies out, turns back and lands on the wall behind its throw:
// thrown down under upward gravity on the ceiling, thrown up under downward gravity on the
// floor; its gun points away from that wall and the pod rises 21 px out of it.
TEST_F(Stage5MidBossTest, PodThrownAgainstGravityLandsOnTheWallBehindItAndRisesOutOfIt)
{
    // Gravity, throw heading, view y thrown from -> the wall it lands on, the gun's angle;
    // then the cell it has risen to when gravity turns.
    struct Case { double gravity, heading, fromY, wall; int16_t gunAngle; int16_t flipCell; };
    const Case cases[] = {
        {-GRAVITY_DEFAULT, 256.0, -100.0, -155.0, 256, 3},
        {GRAVITY_DEFAULT, 768.0, 100.0, 155.0, 768, 3},
        {-GRAVITY_DEFAULT, 256.0, -100.0, -155.0, 256, 1},
        {GRAVITY_DEFAULT, 768.0, 100.0, 155.0, 768, 1},
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* pod = SpawnAtView(29, 0.0, c.fromY, static_cast<int>(c.heading));
        pod->angleF = c.heading;
        EnemyS5_TurretPod(pod);
        ASSERT_EQ(pod->state, ENEMY_ACTIVE);
        // Turning back moves the record to another band: follow it there.
        const auto find = [] {
            for (Enemy& e : gEnemies)
                if (e.typeId == 29 && e.state == ENEMY_ACTIVE) return &e;
            return static_cast<Enemy*>(nullptr);
        };
        double farthest = 0.0;
        for (int i = 0; i < 300 && pod && pod->phase == 0; ++i) {
            EnemyS5_TurretPod(pod);
            pod = find();
            if (pod) farthest = std::max(farthest, std::fabs(pod->viewY - c.fromY));
        }
        ASSERT_NE(pod, nullptr) << c.gravity;
        ASSERT_EQ(pod->phase, 1) << c.gravity;
        EXPECT_GT(farthest, 150.0) << "it flies out before it turns back";
        EXPECT_EQ(pod->viewY, c.wall) << c.gravity;
        const Part* gun = PieceB(pod, 0);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->angle, c.gunAngle) << c.gravity;
        for (int i = 0; i < 12 && (c.flipCell == 3 || pod->frame < c.flipCell); ++i) {
            EnemyS5_TurretPod(pod);
            PartS5_PodTurret(PieceB(pod, 0));
            ++PieceB(pod, 0)->age;
            ++pod->age;
            EXPECT_EQ(pod->viewY, c.wall - (c.wall > 0 ? 7.0 : -7.0) * pod->frame) << c.gravity << ", frame " << i;
        }
        EXPECT_EQ(pod->frame, c.flipCell);
        // Gravity turned toward the far wall: it falls off, its gun closing a cell every third
        // frame, and bursts 137 px out from the middle on the far side.
        Part* gunPart = PieceB(pod, 0);
        gGravity = -c.gravity;
        std::vector<int32_t> gunCells{gunPart->frame};
        double y = pod->viewY;
        for (int i = 0; i < 300 && pod->state == ENEMY_ACTIVE; ++i) {
            y = pod->viewY;
            EnemyS5_TurretPod(pod);
            PartS5_PodTurret(gunPart);
            ++pod->age;
            ++gunPart->age;
            if (gunCells.empty() || gunCells.back() != gunPart->frame) gunCells.push_back(gunPart->frame);
        }
        ASSERT_EQ(pod->state, ENEMY_DYING) << c.gravity;
        const double farWall = c.wall > 0 ? -137.0 : 137.0;
        EXPECT_TRUE(c.wall > 0 ? pod->viewY <= farWall && y > farWall : pod->viewY >= farWall && y < farWall)
            << c.gravity << ": from " << y << " to " << pod->viewY;
        std::vector<int32_t> closing;
        for (int32_t cell = gunCells.front(); cell >= 0; --cell) closing.push_back(cell);
        if (c.flipCell == 3) {
            EXPECT_EQ(gunCells.front(), 3) << "its gun was open";
        }
        EXPECT_EQ(gunCells, closing) << c.gravity;
    }
    gGravity = GRAVITY_DEFAULT;
}

TEST_F(Stage5MidBossTest, PodGunAimsAtTheShipInTheFrameItOpensThenTurnsByEight)
{
    gGravity = GRAVITY_DEFAULT;
    gPlayerMapX = ViewToMapX(-300.0);   // far to the left of where the gun points (up)
    gPlayerMapY = ViewToMapY(60.0);
    Enemy* pod = SpawnAtView(29, 0.0, 120.0, 256);
    pod->angleF = 256.0;   // thrown down, close to the floor
    Part* gun = nullptr;
    for (int i = 0; i < 20 && !gun; ++i) {
        UpdateEnemy(pod, pod->slotIndex);
        gun = PieceB(pod, 0);
    }
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->state, PART_ACTIVE);
    const double aim = AngleBetween(gun->mapX, gun->mapY, gPlayerMapX, gPlayerMapY);
    EXPECT_EQ(gun->angle, aim) << "aimed in its first frame, not swivelled in from 768";
    EXPECT_EQ(gun->drawAngle, aim);
    gPlayerMapY = ViewToMapY(-150.0);   // the ship climbs: the gun follows by 8 a frame
    UpdateEnemy(pod, pod->slotIndex);
    EXPECT_EQ(gun->angle, TurnAngleToward(AngleBetween(gun->mapX, gun->mapY, gPlayerMapX, gPlayerMapY), aim, 8.0));
}

TEST_F(Stage5MidBossTest, PodThrownWithoutGravityNeverFallsOff)
{
    gGravity = 0.0;
    Enemy* pod = SpawnAtView(29, 0.0, 0.0, 768);
    pod->angleF = 768.0;
    EnemyS5_TurretPod(pod);
    for (int i = 0; i < 200 && pod->phase == 0; ++i) EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->phase, 1);
    for (double g : {GRAVITY_DEFAULT, -GRAVITY_DEFAULT, 0.0}) {
        gGravity = g;
        for (int i = 0; i < 10; ++i) EnemyS5_TurretPod(pod);
        EXPECT_EQ(pod->phase, 1) << g;
    }
}

}  // namespace
