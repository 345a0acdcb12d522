#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/object_damage.h"
#include "playfield/rotated_offsets.h"
#include "playfield/view_coordinates.h"
#include "tests/map_fixture.h"
#include "tests/std_enemy_fixture.h"

namespace {

constexpr int32_t TYPE_JET = 0;
constexpr int32_t TYPE_BOUNCER = 5;
constexpr int32_t TYPE_FLIER_DRONE = 9;
constexpr int32_t TYPE_SHOOTING_FLIER = 10;
constexpr int32_t TYPE_SURFACE_GUNNER = 11;
constexpr int32_t TYPE_SWARM_FLIER = 12;
constexpr int32_t TYPE_SURFACE_GUNNER_B = 14;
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

// The bouncer chases a point 256 ahead of the aim point; when that point lies past the
// view's right edge it is held on the edge and the bouncer pauses for 20 frames, slowing
// toward 0.8, before it chases at 2.0 again.
TEST_F(StdFliersTest, BouncerPausesWhenItsChasePointLiesPastTheRightEdge)
{
    gShieldGrace = 60000;
    for (const double shipViewX : {200.0, 0.0}) {
        SCOPED_TRACE(shipViewX);
        InitAllEnemies();
        InitAllParts();
        gPlayerX = shipViewX;
        gPlayerMapX = 384.0 + shipViewX;
        gPlayerMapY = 200.0;
        const bool pastTheEdge = shipViewX + 256.0 > 384.0;
        Enemy* bouncer = Spawn(TYPE_BOUNCER, 0, 700.0, 200.0, 512);
        RunFrames(2);   // set-up, then the first chasing frame
        ASSERT_EQ(bouncer->state, ENEMY_ACTIVE);
        ASSERT_LE(bouncer->turnFrame, 1) << "facing the ship on its left";
        EXPECT_EQ(static_cast<int32_t>(bouncer->childrenEnded), pastTheEdge ? -20 : 0);
        EXPECT_DOUBLE_EQ(bouncer->speed, 1.7) << "the pause slows it from the next frame";
        RunFrames(1);   // paused, the chase point is only 32 ahead: the pause counts down
        EXPECT_EQ(static_cast<int32_t>(bouncer->childrenEnded), pastTheEdge ? -19 : 0);
        EXPECT_DOUBLE_EQ(bouncer->speed, pastTheEdge ? 1.6 : 1.8);
    }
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

// With a boss about, a surface gunner over no chip leaves in its first active frame, and
// that frame already speeds it up; under both sets.
TEST_F(StdFliersTest, SurfaceGunnerSpeedsUpInTheFrameItLeaves)
{
    gBossPresent = 1;
    for (const uint16_t set : {STDSET_1, STDSET_2}) {
        SCOPED_TRACE(set);
        InitAllEnemies();
        gStandardSet = set;
        Enemy* gunner = Spawn(TYPE_SURFACE_GUNNER, 0, 300.0, 192.0);
        RunFrames(1);
        ASSERT_EQ(gunner->state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(gunner->speed, 2.4);
        std::vector<double> speeds;
        RunFrames(4, [&](int) {
            EXPECT_EQ(gunner->phase, 1);
            speeds.push_back(gunner->speed);
        });
        EXPECT_EQ(speeds, (std::vector<double>{3.2, 4.0, 4.4, 4.4}));
    }
}

// The second surface gunner brakes in the frame it leaves the chips, and turns its back
// and speeds off in the frame it comes to rest, the cell and its count starting there.
TEST_F(StdFliersTest, SurfaceGunnerBBrakesAndRetreatsInTheFramesItsPhasesEnd)
{
    gBossPresent = 1;
    Enemy* gunner = Spawn(TYPE_SURFACE_GUNNER_B, 0, 300.0, 192.0);
    RunFrames(1);
    ASSERT_EQ(gunner->state, ENEMY_ACTIVE);
    struct Seen {
        int16_t phase;
        double speed;
        int16_t frame;
        int32_t count;
    };
    std::vector<Seen> seen;
    int16_t facing = 0;
    double heading = 0.0;
    RunFrames(8, [&](int f) {
        seen.push_back({gunner->phase, gunner->speed, gunner->frame, gunner->childCount});
        if (f == 3) {
            facing = gunner->angle;
            heading = gunner->angleF;
        }
    });
    const std::vector<Seen> expected = {
        {1, 2.0, 0, 400}, {1, 1.2, 0, 400}, {1, 0.4, 0, 400}, {2, 0.8, 1, 1},
        {2, 1.6, 1, 2},   {2, 2.4, 1, 3},   {2, 3.2, 2, 4},   {2, 4.0, 2, 5},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].phase, expected[i].phase);
        EXPECT_NEAR(seen[i].speed, expected[i].speed, 1e-9);
        EXPECT_EQ(seen[i].frame, expected[i].frame);
        EXPECT_EQ(seen[i].count, expected[i].count);
    }
    EXPECT_DOUBLE_EQ(heading, WrapAngle(facing + 512.0)) << "its back to the aim point";
}

// Both surface gunners shoot kind 5 at base speed 2.8 from a muzzle ahead along their
// facing: the first while it closes in, straight along its facing, the second only once it
// retreats, in a spray 32 steps either side; each at the period of its balance column.
TEST_F(StdFliersTest, SurfaceGunnersShootFromTheirMuzzleAtTheirPeriod)
{
    const struct {
        const char* name;
        int32_t type;
        uint16_t difficulty;
        double muzzle;
        int spread;
        int period;
    } cases[] = {
        {"gunner, INSANE", TYPE_SURFACE_GUNNER, DIFF_INSANE, 17.0, 0, 3300 * 32 / 1000},
        {"gunner, HARD", TYPE_SURFACE_GUNNER, DIFF_HARD, 17.0, 0, 5500 * 32 / 1000},
        {"gunner B, NORMAL", TYPE_SURFACE_GUNNER_B, DIFF_NORMAL, 19.0, 32, 3700 * 4 / 1000},
        {"gunner B, INSANE", TYPE_SURFACE_GUNNER_B, DIFF_INSANE, 19.0, 32, 1900 * 4 / 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllBullets();
        gDifficulty = c.difficulty;
        // The ship shielded; the gunner, made unbreakable once set up, circles round it
        // instead of dying on the first touch.
        gShieldGrace = 60000;
        gPlayerMapX = c.type == TYPE_SURFACE_GUNNER ? 384.0 : 20.0;
        gPlayerMapY = 192.0;
        Enemy* gunner = Spawn(c.type, 0, c.type == TYPE_SURFACE_GUNNER ? 740.0 : 300.0, 192.0);
        RunFrames(1);
        ASSERT_EQ(gunner->state, ENEMY_ACTIVE);
        gunner->hitPoints = -1;
        std::vector<int> shotFrames;
        RunFrames(600, [&](int f) {
            if (LiveBullets(5) == static_cast<int>(shotFrames.size()) || shotFrames.size() >= 2) return;
            ASSERT_EQ(LiveBullets(5), static_cast<int>(shotFrames.size()) + 1) << "one shot at a time";
            shotFrames.push_back(f);
            if (shotFrames.size() > 1) return;
            for (const Bullet& b : gBullets) {
                if (b.typeId < 0) continue;
                EXPECT_EQ(b.baseSpeed, 2.8);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
                EXPECT_LE(std::abs(AngleDiff(b.angle, gunner->angle)), c.spread);
                EXPECT_NEAR(b.mapX, RotateOffsetX(gunner->mapX, c.muzzle, 0.0, gunner->angle), 1e-9);
                EXPECT_NEAR(b.mapY, RotateOffsetY(gunner->mapY, c.muzzle, 0.0, gunner->angle), 1e-9);
            }
            if (c.type == TYPE_SURFACE_GUNNER_B) {
                EXPECT_EQ(gunner->phase, 2) << "only while retreating";
                EXPECT_EQ(gunner->frame, 5);
            }
        });
        ASSERT_GE(shotFrames.size(), 2u);
        EXPECT_EQ(shotFrames[1] - shotFrames[0], c.period);
    }
    gShieldGrace = 0;
}

// A placed drone flies its 48 frames along the map, then brakes and chases; the frame a
// phase ends already runs the next one: it brakes in its 48th frame and speeds off in the
// frame it comes to rest.
TEST_F(StdFliersTest, DroneBrakesAndChasesInTheFramesItsPhasesEnd)
{
    Enemy* drone = Spawn(TYPE_FLIER_DRONE, 0, 600.0, 192.0, 512);
    RunFrames(1);
    ASSERT_EQ(drone->state, ENEMY_ACTIVE);
    int braking = -1, chasing = -1;
    double brakingSpeed = -1.0, chasingSpeed = -1.0;
    RunFrames(60, [&](int f) {
        if (braking < 0 && drone->phase == 1) {
            braking = f;
            brakingSpeed = drone->speed;
        }
        if (chasing < 0 && drone->phase == 2) {
            chasing = f;
            chasingSpeed = drone->speed;
        }
    });
    EXPECT_EQ(braking, 47) << "its 48th active frame";
    EXPECT_NEAR(brakingSpeed, 2.4, 1e-9);
    EXPECT_GT(chasing, braking);
    EXPECT_DOUBLE_EQ(chasingSpeed, 0.8);
}

// The second set's shooting flier crawls and fires for exactly 80 frames: the frame it
// slows to a crawl is the first of them, and the frame its count passes 80 it darts off.
TEST_F(StdFliersTest, Set2ShootingFlierStreamsForEightyFramesAndDartsOffWhenTheCountEnds)
{
    gStandardSet = STDSET_2;
    Enemy* flier = Spawn(TYPE_SHOOTING_FLIER, 0, 700.0, 192.0, 512, nullptr, 0);
    int crawling = 0;
    int firstCount = -1;
    double dartSpeed = -1.0;
    RunFrames(200, [&](int) {
        if (flier->phase == 1) {
            if (crawling++ == 0) firstCount = flier->childCount;
        } else if (flier->phase == 2 && dartSpeed < 0.0) {
            dartSpeed = flier->speed;
        }
    });
    EXPECT_EQ(crawling, 80);
    EXPECT_EQ(firstCount, 1);
    EXPECT_DOUBLE_EQ(dartSpeed, 1.1);
}

// A second-set swarm flier stops after its dash, and in that frame already turns and sets
// off on its short run; the frame that run is done it already circles its pivot.
TEST_F(StdFliersTest, Set2SwarmFlierSetsOffAndCirclesInTheFramesItsPhasesEnd)
{
    gStandardSet = STDSET_2;
    Enemy* flier = Spawn(TYPE_SWARM_FLIER, -1, 500.0, 192.0, 0);
    RunFrames(1);
    ASSERT_EQ(flier->state, ENEMY_ACTIVE);
    ASSERT_EQ(flier->frame, 0);
    int16_t phase = 0;
    bool sawTurn = false, sawCircle = false;
    RunFrames(80, [&](int) {
        if (phase == 0 && flier->phase == 1) {
            sawTurn = true;
            EXPECT_DOUBLE_EQ(flier->speed, 0.1);
            EXPECT_DOUBLE_EQ(flier->scratch1, 0.1);
        }
        if (phase == 1 && flier->phase == 2) {
            sawCircle = true;
            const double square =
                WrapAngle(AngleBetween(flier->mapX, flier->mapY, flier->scratch2, flier->scratch3) + 256.0);
            EXPECT_DOUBLE_EQ(flier->angleF, square);
        }
        phase = flier->phase;
    });
    EXPECT_TRUE(sawTurn);
    EXPECT_TRUE(sawCircle);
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

namespace {

// After its hold the spray pod brakes; on NORMAL it then turns its nose back round to 0 at
// 8 a frame and leaves rightward, on HARD it leaves leftward at once, nose as it was.
TEST_F(StdFliersTest, SprayPodLeavesRightwardOnNormalAndLeftwardAboveIt)
{
    gStandardSet = STDSET_2;
    gShieldGrace = 60000;
    const struct {
        uint16_t difficulty;
        int turnFrames;
        double heading;
        int16_t nose;
        bool rightward;
    } cases[] = {{DIFF_NORMAL, 63, 0.0, 0, true}, {DIFF_HARD, 0, 512.0, 512, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        StartCaseAt(c.difficulty);
        gPlayerX = 200.0;
        gPlayerY = 188.0;
        gPlayerMapX = 384.0 + gPlayerX;
        gPlayerMapY = 192.0 + gPlayerY;
        Enemy* pod = Spawn(TYPE_SPRAY_POD, 0, 384.0 + 390.0, 150.0);
        int stopped = -1, left = -1;
        double leftAtX = 0.0, fiveOnX = 0.0;
        RunFrames(1000, [&](int f) {
            if (left >= 0 && f > left + 5) return;
            if (stopped < 0 && pod->phase >= 3 && pod->speed <= 0.0) stopped = f;
            if (left < 0 && pod->phase == 4) {
                left = f;
                leftAtX = pod->viewX;
                EXPECT_EQ(pod->angleF, c.heading);
                EXPECT_EQ(pod->angle, c.nose);
            }
            if (left >= 0 && f == left + 5) fiveOnX = pod->viewX;
        });
        ASSERT_GE(stopped, 0);
        ASSERT_GE(left, 0);
        EXPECT_EQ(left - stopped, c.turnFrames) << "the first turn comes in the frame it stops";
        EXPECT_EQ(fiveOnX > leftAtX, c.rightward);
    }
    gShieldGrace = 0;
}

}  // namespace

// The second-set gun pod travels its spawn direction on a sideways wave of 128 frames,
// spins 5 a frame, turns its picture every sixth frame and carries its aimed gun along.
TEST_F(StdFliersTest, Set2GunPodTravelsOnItsWaveAndCarriesItsGun)
{
    constexpr int32_t TYPE_GUN_POD = 8;
    gStandardSet = STDSET_2;
    for (const int32_t heading : {512, 256}) {
        SCOPED_TRACE(heading);
        StartCaseAt(DIFF_NORMAL);
        Enemy* pod = Spawn(TYPE_GUN_POD, 0, 400.0, 192.0, heading);
        RunFrames(1);
        ASSERT_EQ(pod->state, ENEMY_ACTIVE);
        int guns = 0;
        for (const Part& p : gParts)
            if (p.typeId == 17 && p.owner == pod) ++guns;
        EXPECT_EQ(guns, 1) << "the aimed gun rides on the pod";

        double x = pod->mapX, y = pod->mapY, wave = 256.0;
        const int16_t spin = pod->angle;
        const double a = heading * M_PI / 512.0;
        std::vector<int16_t> frames;
        for (int f = 1; f <= 40; ++f) {
            RunFrames(1);
            x += 2.4 * std::sin(a) * std::cos(wave * M_PI / 512.0) + std::cos(a) * 2.4;
            y += 2.4 * std::cos(a) * std::sin(wave * M_PI / 512.0) + std::sin(a) * 2.4;
            wave += 8.0;
            ASSERT_NEAR(pod->mapX, x, 0.05) << f;
            ASSERT_NEAR(pod->mapY, y, 0.05) << f;
            frames.push_back(pod->frame);
        }
        EXPECT_EQ(pod->angle, WrapAngleInt(spin + 200));
        EXPECT_EQ(frames[4], 0);
        EXPECT_EQ(frames[5], frames[4] + 1) << "a new picture every sixth frame";
        EXPECT_NE(frames[11], frames[5]);
    }
    gStandardSet = STDSET_1;
}

// The bouncer's picture leans toward its travel, a step every fourth frame: facing right
// toward 7 while moving left and toward 11 otherwise, a frame heading straight down
// included; facing left toward 0 while moving left and toward 4 otherwise.
TEST_F(StdFliersTest, BouncerPictureLeansByItsFacingAndTravel)
{
    const struct {
        const char* what;
        double shipDx;      // the ship's x from the bouncer's once it faces its way
        bool straightDown;
        int16_t turnFrame;
        int16_t from, to;   // one step of the picture
    } cases[] = {
        {"facing right, straight down", 256.0, true, 3, 9, 10},
        {"facing right, moving left", 100.0, false, 3, 9, 8},
        {"facing left, straight down", -256.0, true, 0, 2, 3},
        {"facing left, moving left", -400.0, false, 0, 2, 1},
    };
    const auto shipAt = [](double x) {
        gPlayerMapX = x;
        gPlayerMapY = 360.0;
        gPlayerX = gPlayerMapX - 384.0;
        gPlayerY = gPlayerMapY - 192.0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartCaseAt(DIFF_EASY);   // no shots to dodge
        gScrollSpeed = 1.0;
        shipAt(c.shipDx > 0.0 ? 556.0 : 44.0);   // off to the side it is to face
        Enemy* bouncer = Spawn(TYPE_BOUNCER, 0, 300.0, 40.0, 512);
        RunFrames(1);
        ASSERT_EQ(bouncer->state, ENEMY_ACTIVE);
        gScrollSpeed = 0.0;   // a view-mode mover would drift with the scroll
        RunFrames(70);        // past its opening dash
        ASSERT_EQ(bouncer->turnFrame, c.turnFrame);
        // Between dashes the chase point leads the ship by 256 on the side the bouncer
        // faces away from.
        shipAt(bouncer->mapX + c.shipDx);
        if (!c.straightDown) RunFrames(30);   // turned to its chase point
        int16_t stepped = -1;
        for (int f = 0; f < 4 && stepped < 0; ++f) {
            if (c.straightDown) bouncer->angleF = 256.0;
            bouncer->frame = c.from;
            RunFrames(1);
            ASSERT_EQ(bouncer->turnFrame, c.turnFrame);
            if (c.straightDown) {
                ASSERT_EQ(bouncer->velX, 0.0);
            } else {
                ASSERT_LT(bouncer->velX, 0.0);
            }
            if (bouncer->frame != c.from) stepped = bouncer->frame;
        }
        EXPECT_EQ(stepped, c.to);
    }
}
