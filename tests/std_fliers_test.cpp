#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "playfield/angles.h"
#include "playfield/object_damage.h"
#include "tests/map_fixture.h"
#include "tests/std_enemy_fixture.h"

namespace {

constexpr int32_t TYPE_JET = 0;
constexpr int32_t TYPE_BOUNCER = 5;
constexpr int32_t TYPE_SHOOTING_FLIER = 10;
constexpr int32_t TYPE_SWARM_FLIER = 12;
constexpr int32_t TYPE_SPRAY_POD = 15;

class StdFliersTest : public StdEnemyTest {
protected:
    void SetUp() override
    {
        StdEnemyTest::SetUp();
        gPlayerMapX = gPlayerMapY = -5000.0;   // far away: nothing reaches the ship
    }
};

// An emitter waits until it is inside the view, then lets out its jets one by one from
// the same spot of the screen, and goes once every jet has ended.
TEST_F(StdFliersTest, JetEmitterReleasesThreeJets12FramesApartAndEndsAfterTheLast)
{
    Enemy* emitter = Spawn(TYPE_JET, 3, 600.0, 100.0);
    ASSERT_EQ(emitter - gEnemies, 169);
    std::vector<int> releases;
    std::vector<int> seen;
    RunFrames(60, [&](int f) {
        for (int s : SlotsOf(TYPE_JET)) {
            if (s == 169 || std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
            seen.push_back(s);
            releases.push_back(f);
            EXPECT_EQ(gEnemies[s].parent, emitter);
        }
    });
    EXPECT_EQ(releases, (std::vector<int>{12, 24, 36}));
    EXPECT_EQ(emitter->frame, -1) << "never drawn";
    EXPECT_EQ(emitter->collisionMode, 0) << "never touched nor shot";
    EXPECT_EQ(emitter->childrenLeft, 0);
    EXPECT_EQ(emitter->state, ENEMY_ACTIVE);

    // Two jets are shot down, the third escapes.
    DamageEnemy(&gEnemies[seen[0]], 1);
    DamageEnemy(&gEnemies[seen[1]], 1);
    gEnemies[seen[2]].state = ENEMY_FINISHED;
    RunFrames(3);
    EXPECT_EQ(emitter->childrenEnded, 3u);
    EXPECT_EQ(emitter->childrenDestroyed, 2u);
    EXPECT_EQ(emitter->state, ENEMY_DESTROYED);
    RunFrames(2);
    EXPECT_EQ(gEnemies[169].typeId, -1);
}

// Past view x -120 the jet brakes to a stop, then dashes up or down toward the ship's
// side for 41 frames (its count passes 40) before it brakes again and leaves to the left.
TEST_F(StdFliersTest, JetDashesFortyOneFramesAfterItStops)
{
    for (const double shipY : {-5000.0, 5000.0}) {
        SCOPED_TRACE(shipY);
        InitAllEnemies();
        InitAllParts();
        gPlayerMapY = shipY;
        gPlayerY = shipY - 192.0;
        Enemy* jet = Spawn(TYPE_JET, 0, 300.0, 192.0, 512);
        int dash = 0;
        double fastest = 0.0;
        RunFrames(120, [&](int) {
            if (jet->phase != 2) return;
            ++dash;
            fastest = std::max(fastest, jet->speed);
            EXPECT_EQ(jet->angleF, shipY < 0 ? 896.0 : 128.0);
        });
        EXPECT_EQ(dash, 41);
        EXPECT_DOUBLE_EQ(fastest, 4.4);
        EXPECT_GE(jet->phase, 3);
    }
    gPlayerMapY = -5000.0;
    gPlayerY = gPlayerMapY - 192.0;
}

TEST_F(StdFliersTest, JetEmitterStallsHarmlesslyWhenItsBandIsFull)
{
    Enemy* emitter = Spawn(TYPE_JET, 3, 600.0, 100.0);
    for (int s = 170; s < ENEMY_BAND_LIMIT[2]; ++s) MakeEnemy(s, 5000.0, 5000.0);
    RunFrames(200);
    EXPECT_EQ(emitter->childrenLeft, 0);
    EXPECT_EQ(emitter->state, ENEMY_ACTIVE);
    EXPECT_EQ(LiveEnemies(TYPE_JET), 1);
}

// The bouncer looks 32 px ahead and turns off a wall; only touching one with its own
// 16 px radius kills it.
TEST_F(StdFliersTest, BouncerReflectsOffAWallAheadAndDiesOnlyWhenItTouchesOne)
{
    std::vector<std::vector<int>> grid(12, std::vector<int>(24, 0));
    for (auto& row : grid) row[15] = 1;    // a wall at x 480..511
    UseCollisionGrid(grid);
    gPlayerMapX = 300.0;
    gPlayerMapY = 200.0;
    gShieldGrace = 60000;

    Enemy* bouncer = Spawn(TYPE_BOUNCER, 0, 440.0, 200.0, 0);
    bool reflected = false;
    RunFrames(40, [&](int) {
        if (bouncer->speed == 0.8 && std::fabs(AngleDiff(bouncer->angleF, 512.0)) < 128.0) reflected = true;
        EXPECT_LT(bouncer->mapX, 480.0 - 16.0);
    });
    EXPECT_TRUE(reflected);
    EXPECT_EQ(bouncer->state, ENEMY_ACTIVE);

    InitAllEnemies();
    InitAllParts();
    Enemy* reckless = Spawn(TYPE_BOUNCER, 0, 470.0, 200.0, 0);
    RunFrames(2);
    EXPECT_EQ(reckless->state, ENEMY_DYING);
    RunFrames(1);
    EXPECT_EQ(reckless->state, ENEMY_REMOVE);
    gShieldGrace = 0;
}

TEST_F(StdFliersTest, BouncerLeavesAtOnceWhileABossIsPresent)
{
    gPlayerMapX = 300.0;
    gPlayerMapY = 200.0;
    gShieldGrace = 60000;
    gBossPresent = 1;
    Enemy* bouncer = Spawn(TYPE_BOUNCER, 0, 400.0, 200.0, 0);
    const int slot = static_cast<int>(bouncer - gEnemies);
    RunFrames(2);
    EXPECT_EQ(bouncer->phase, 1);
    // The frame the phase turns also leaves: speed 1.6 from the set-up approaches the
    // chase's 2.0 and then the leaving 3.2, 0.1 each.
    EXPECT_DOUBLE_EQ(bouncer->speed, 1.8);
    int frames = 0;
    while (gEnemies[slot].typeId == TYPE_BOUNCER && frames < 1000) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, 1000) << "it leaves the view and is removed";
    gShieldGrace = 0;
}

// The shooting fliers keep quiet on EASY and for players with less than 9 skill levels.
TEST_F(StdFliersTest, ShootingFliersFireOnlyAboveEasyAndFromSkillNine)
{
    const struct {
        uint16_t set, difficulty;
        int32_t skill;
        bool fires;
    } cases[] = {
        {STDSET_1, DIFF_EASY, 20, false},  {STDSET_1, DIFF_NORMAL, 8, false}, {STDSET_1, DIFF_NORMAL, 9, true},
        {STDSET_1, DIFF_INSANE, 9, true},  {STDSET_2, DIFF_EASY, 20, false},  {STDSET_2, DIFF_HARD, 8, false},
        {STDSET_2, DIFF_NORMAL, 9, true},
    };
    for (const auto& c : cases) {
        InitAllEnemies();
        InitAllBullets();
        gStandardSet = c.set;
        gDifficulty = c.difficulty;
        gTotalSkillLevel = c.skill;
        gPlayerMapX = 100.0;
        gPlayerMapY = 200.0;
        gShieldGrace = 60000;
        Spawn(TYPE_SHOOTING_FLIER, 0, 760.0, 200.0, 512, nullptr, 0);
        RunFrames(300);
        EXPECT_EQ(LiveBullets(5) > 0, c.fires)
            << "set " << c.set + 1 << " difficulty " << c.difficulty << " skill " << c.skill;
    }
    gShieldGrace = 0;
}

// A second-set jet crossing the middle of the view loops once, bending toward the middle.
TEST_F(StdFliersTest, Set2JetHeadingLeftLoopsAtNineAFrameAndHeading640NeverLoops)
{
    gStandardSet = STDSET_2;
    Enemy* jet = Spawn(TYPE_JET, 0, 384.0 + 150.0, 192.0 + 100.0, 512);
    int loopStart = -1;
    std::vector<double> heading;
    RunFrames(200, [&](int f) {
        heading.push_back(jet->angleF);
        if (loopStart < 0 && jet->phase == 1) loopStart = f;
    });
    ASSERT_GT(loopStart, 0);
    EXPECT_LE(jet->viewX, 130.0);
    EXPECT_EQ(heading[loopStart + 1], 521.0) << "+9 a frame, up first";
    EXPECT_EQ(heading[loopStart + 72], 136.0);
    EXPECT_EQ(heading.back(), 512.0) << "a full circle";
    EXPECT_EQ(jet->phase, 2);

    InitAllEnemies();
    Enemy* diagonal = Spawn(TYPE_JET, 0, 384.0 + 100.0, 192.0 - 100.0, 640);
    RunFrames(40);
    EXPECT_EQ(diagonal->phase, 0);
    EXPECT_EQ(diagonal->angleF, 640.0);
}

TEST_F(StdFliersTest, SwarmNestReleasesSixFliers20FramesApartAndEndsAfterTheSixth)
{
    gStandardSet = STDSET_2;
    Enemy* nest = Spawn(TYPE_SWARM_FLIER, 2, 500.0, 200.0);
    ASSERT_EQ(nest - gEnemies, 169);
    gScrollX = -40.0;    // the nest stays on the map while the view moves
    std::vector<int> releases;
    std::vector<int> seen;
    RunFrames(140, [&](int f) {
        for (int s : SlotsOf(TYPE_SWARM_FLIER)) {
            if (s == 169 || std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
            seen.push_back(s);
            releases.push_back(f);
        }
    });
    EXPECT_EQ(releases, (std::vector<int>{20, 40, 60, 80, 100, 120}));
    EXPECT_EQ(nest->mapX, 500.0);
    EXPECT_EQ(nest->viewX, 500.0 - 384.0 - 40.0);
    for (int s : seen) DamageEnemy(&gEnemies[s], 1000);
    RunFrames(3);
    EXPECT_EQ(nest->state, ENEMY_DESTROYED);
    EXPECT_EQ(nest->childrenDestroyed, 6u);
}

TEST_F(StdFliersTest, SprayPodStopLineIsTheShipPlus204AtMost320AndItHoldsWhereItStopped)
{
    gStandardSet = STDSET_2;
    const struct {
        double shipViewX, stopLine;
    } cases[] = {{200.0, 320.0}, {100.0, 304.0}, {-200.0, 4.0}};
    for (const auto& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gPlayerX = c.shipViewX;
        gPlayerY = 188.0;
        gPlayerMapX = 384.0 + gPlayerX;
        gPlayerMapY = 192.0 + gPlayerY;
        Enemy* pod = Spawn(TYPE_SPRAY_POD, 0, 384.0 + 390.0, 150.0);
        RunFrames(1);
        EXPECT_EQ(pod->scratch1, c.stopLine) << "ship at " << c.shipViewX;
    }
    // From the first case's line it brakes and holds.
    InitAllEnemies();
    InitAllParts();
    gPlayerX = 200.0;
    gPlayerMapX = 384.0 + 200.0;
    Enemy* pod = Spawn(TYPE_SPRAY_POD, 0, 384.0 + 390.0, 150.0);
    RunFrames(60);
    EXPECT_EQ(pod->phase, 2);
    EXPECT_LE(pod->viewX, 320.0);
    EXPECT_GT(pod->viewX, 300.0);
    // It steers back toward that point, hovering around it.
    const double restX = pod->scratch1;
    const double restY = pod->scratch2;
    RunFrames(200, [&](int) {
        EXPECT_NEAR(pod->viewX, restX, 40.0);
        EXPECT_NEAR(pod->viewY, restY, 40.0);
    });
}

} // namespace
