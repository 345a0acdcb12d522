#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/game_random.h"
#include "playfield/aim_point.h"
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

// The jet's whole flight, frame by frame: at 3.2 until it is left of view x -120, braking by
// 0.8 to a stand, its dash climbing by 0.8 to 4.4, braking by 0.8 again, then off to the left
// at a speed climbing by 0.8 to 5.2 and held there until it is out of the view; it moves by
// each frame's speed on the next, and its sprite spins by 48 a frame throughout.
TEST_F(StdFliersTest, JetFliesEachStepAtItsRateAndLeavesLeftAtUpToFivePointTwo)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    for (const double shipY : {-5000.0, 5000.0}) {
        SCOPED_TRACE(shipY);
        StartCaseAt(DIFF_NORMAL);
        gPlayerMapY = shipY;
        gPlayerY = shipY - 192.0;
        // From x 300 no frame ends within a pixel of view x -120; from 298.7 one ends half a
        // pixel past it.
        Enemy* jet = Spawn(TYPE_JET, 0, shipY < 0 ? 300.0 : 298.7, 192.0, 512);
        RunFrames(1);
        ASSERT_EQ(jet->state, ENEMY_ACTIVE);
        int steps[5] = {};
        int atTop = 0;
        for (int f = 0; f < 400 && jet->state == ENEMY_ACTIVE; ++f) {
            const int16_t phase = jet->phase;
            const double speed = jet->speed, x = jet->viewX, y = jet->viewY;
            const int16_t spin = jet->angle;
            RunFrames(1);
            if (jet->state != ENEMY_ACTIVE) break;
            EXPECT_NEAR(std::hypot(jet->viewX - x, jet->viewY - y), speed, 1e-9) << "frame " << f;
            EXPECT_EQ(jet->angle, (spin + 48) % 1024) << "frame " << f;
            ++steps[std::min<int>(phase, 4)];
            switch (phase) {
            case 0:
                EXPECT_EQ(jet->speed, 3.2);
                EXPECT_EQ(jet->phase == 1, jet->viewX < -120.0) << "frame " << f;
                break;
            case 1: case 3:
                EXPECT_NEAR(jet->speed, toward(speed, 0.8, 0.0), 1e-9) << "frame " << f;
                EXPECT_EQ(jet->phase != phase, jet->speed == 0.0) << "frame " << f;
                break;
            case 2:
                EXPECT_NEAR(jet->speed, toward(speed, 0.8, 4.4), 1e-9) << "frame " << f;
                EXPECT_EQ(jet->angleF, shipY < 0 ? 896.0 : 128.0);
                break;
            default:
                EXPECT_NEAR(jet->speed, toward(speed, 0.8, 5.2), 1e-9) << "frame " << f;
                EXPECT_EQ(jet->angleF, 512.0);
                atTop += jet->speed == 5.2;
                break;
            }
        }
        EXPECT_EQ(jet->state, ENEMY_FINISHED) << "gone off the view";
        // 3.2 and 4.4 by 0.8, and one more frame for what the doubles leave over.
        EXPECT_GE(steps[1], 4);
        EXPECT_LE(steps[1], 5);
        EXPECT_GE(steps[3], 6);
        EXPECT_LE(steps[3], 7);
        EXPECT_GT(atTop, 20);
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

// The bouncer's speed through its 480 frames of chase and its leaving: it eases by 0.1 toward
// 2.0; on every 120th frame a dash starts that eases it toward 3.2 for 60 frames, its point
// 384 beside the ship; a point off the view's edge holds it to 0.8 for 20 frames; once the
// count reaches 480 it eases toward 3.2 twice over as it turns away.
TEST_F(StdFliersTest, BouncerDashesForSixtyFramesEvery120AndLeavesAfter480)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    gPlayerMapX = 300.0;
    gPlayerMapY = 192.0;
    Enemy* b = Spawn(TYPE_BOUNCER, 0, 700.0, 100.0, 512);
    for (int i = 0; i < 50 && b->state != ENEMY_ACTIVE; ++i) RunFrames(1);
    ASSERT_EQ(b->state, ENEMY_ACTIVE);
    int dash = 0, count = 0;
    int dashing = 0, plain = 0, leaving = 0;
    for (int f = 0; f < 700 && b->state == ENEMY_ACTIVE; ++f) {
        const double speed = b->speed;
        const int16_t phase = b->phase;
        RunFrames(1);
        if (b->state != ENEMY_ACTIVE) break;
        double goal = 2.0, lead = 256.0;
        if (dash > 0) {
            --dash;
            goal = 3.2;
            lead = 384.0;
            ++dashing;
        } else if (dash < 0) {
            ++dash;
            goal = 0.8;
            lead = 32.0;
        } else {
            ++plain;
        }
        double want = toward(speed, 0.1, goal);
        if (b->turnFrame > 1) lead = -lead;
        const double cx = MapToViewX(gPlayerMapX + lead);
        if (cx > 384.0 || cx < -384.0) dash = -20;
        if (phase == 0) {
            ++count;
            if (count % 120 == 0 && dash == 0) dash = 60;
        }
        if (count >= 480) {
            want = toward(want, 0.1, 3.2);
            ++leaving;
        }
        EXPECT_NEAR(b->speed, want, 1e-9) << "frame " << f << ", count " << count;
        EXPECT_EQ(b->phase, count >= 480 ? 1 : 0) << "frame " << f;
    }
    EXPECT_GE(dashing, 120) << "at least two dashes";
    EXPECT_GT(plain, 100);
    EXPECT_GT(leaving, 10);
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

// The shooting fliers, and the second set's jet, keep quiet on EASY and for players with
// less than 9 skill levels.
TEST_F(StdFliersTest, ShootingFliersFireOnlyAboveEasyAndFromSkillNine)
{
    const struct {
        uint16_t set;
        int32_t type, shotKind;
        uint16_t difficulty;
        int32_t skill;
        bool fires;
    } cases[] = {
        {STDSET_1, TYPE_SHOOTING_FLIER, 5, DIFF_EASY, 20, false},
        {STDSET_1, TYPE_SHOOTING_FLIER, 5, DIFF_NORMAL, 8, false},
        {STDSET_1, TYPE_SHOOTING_FLIER, 5, DIFF_NORMAL, 9, true},
        {STDSET_1, TYPE_SHOOTING_FLIER, 5, DIFF_INSANE, 9, true},
        {STDSET_2, TYPE_SHOOTING_FLIER, 5, DIFF_EASY, 20, false},
        {STDSET_2, TYPE_SHOOTING_FLIER, 5, DIFF_HARD, 8, false},
        {STDSET_2, TYPE_SHOOTING_FLIER, 5, DIFF_NORMAL, 9, true},
        {STDSET_2, TYPE_JET, 0, DIFF_EASY, 20, false},
        {STDSET_2, TYPE_JET, 0, DIFF_NORMAL, 8, false},
        {STDSET_2, TYPE_JET, 0, DIFF_NORMAL, 9, true},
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
        Spawn(c.type, 0, 760.0, 200.0, 512, nullptr, 0);
        RunFrames(300);
        EXPECT_EQ(LiveBullets(c.shotKind) > 0, c.fires)
            << "type " << c.type << " set " << c.set + 1 << " difficulty " << c.difficulty << " skill " << c.skill;
    }
    gShieldGrace = 0;
}

// The shooting fliers' shot leaves 13 px ahead of the flier's centre at the ship, held to
// the forward arc 384..640 (the ship below or above is shot at along the nearer edge); the
// first set fires once a period of 32, the second set's crawl streams them at 3. The
// second set's jet fires kind 0 at the ship from its own centre. All at the balanced 2.8.
TEST_F(StdFliersTest, ShootingFliersAimWithinTheirArcAtTheirPeriod)
{
    const struct {
        const char* name;
        uint16_t set;
        int32_t type;
        uint16_t difficulty;
        double shipDX, shipDY;   // from the spawn point
        int32_t kind;
        double muzzle;           // px ahead (left) of the centre
        int edge;                // the clamped angle; -1: the aim itself, inside the arc
        int periodFactor;        // 0: not looked at
    } cases[] = {
        {"set 1 flier, ship ahead", STDSET_1, TYPE_SHOOTING_FLIER, DIFF_INSANE, -3000.0, -900.0, 5, 13.0, -1, 32},
        {"set 1 flier, ship below", STDSET_1, TYPE_SHOOTING_FLIER, DIFF_ULTRA, 0.0, 3000.0, 5, 13.0, 384, 32},
        {"set 2 flier, ship above", STDSET_2, TYPE_SHOOTING_FLIER, DIFF_NORMAL, 0.0, -3000.0, 5, 13.0, 640, 3},
        {"set 2 flier, ship ahead", STDSET_2, TYPE_SHOOTING_FLIER, DIFF_ULTRA, -3000.0, 600.0, 5, 13.0, -1, 3},
        {"set 2 jet", STDSET_2, TYPE_JET, DIFF_NORMAL, -3000.0, -1500.0, 0, 0.0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllBullets();
        gStandardSet = c.set;
        gDifficulty = c.difficulty;
        gTotalSkillLevel = 12;
        gPlayerMapX = 700.0 + c.shipDX;
        gPlayerMapY = 200.0 + c.shipDY;
        Enemy* e = Spawn(c.type, 0, 700.0, 200.0, 512, nullptr, 0);
        std::vector<int> shotFrames;
        RunFrames(300, [&](int f) {
            for (Bullet& b : gBullets) {
                if (b.typeId < 0 || b.state != BULLET_NEW) continue;
                shotFrames.push_back(f);
                EXPECT_EQ(b.typeId, c.kind);
                EXPECT_EQ(b.baseSpeed, 2.8);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
                const double mx = e->mapX - c.muzzle, my = e->mapY;
                EXPECT_EQ(b.mapX, mx);
                EXPECT_EQ(b.mapY, my);
                const int aim = AimAngleFromPoint(mx, my);
                if (c.edge < 0) {
                    EXPECT_EQ(b.angle, aim);
                    if (c.type != TYPE_JET) {
                        EXPECT_GT(b.angle, 384);
                        EXPECT_LT(b.angle, 640);
                    }
                } else {
                    EXPECT_EQ(b.angle, c.edge) << "aim " << aim;
                }
                b.state = BULLET_ACTIVE;   // seen
            }
        });
        ASSERT_FALSE(shotFrames.empty());
        if (c.periodFactor > 0) {
            ASSERT_GE(shotFrames.size(), 2u);
            EXPECT_EQ(shotFrames[1] - shotFrames[0], BalancedInterval(0, c.periodFactor, 0));
        }
    }
}

// The first set's jet and the drone of both sets carry a pod gun: with the ship straight
// ahead on their row, it shoots kind 5 at the balanced 2.8 from 13 px ahead of their
// centre, straight at the ship; the drone, still about, again a balanced period of 32
// later.
TEST_F(StdFliersTest, JetAndDroneShootFromThePodGunTheyCarry)
{
    const struct {
        const char* name;
        uint16_t set;
        int32_t type;
        uint16_t difficulty;
    } cases[] = {
        {"set 1 jet", STDSET_1, TYPE_JET, DIFF_NORMAL},
        {"set 1 drone", STDSET_1, TYPE_FLIER_DRONE, DIFF_INSANE},
        {"set 2 drone", STDSET_2, TYPE_FLIER_DRONE, DIFF_ULTRA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(c.difficulty);
        gStandardSet = c.set;
        gTotalSkillLevel = 12;
        gPlayerMapX = -3000.0;
        gPlayerMapY = 200.0;
        Enemy* e = Spawn(c.type, 0, 740.0, 200.0, 512);
        std::vector<int> shotFrames;
        RunFrames(400, [&](int f) {
            for (Bullet& b : gBullets) {
                if (b.typeId < 0 || b.state != BULLET_NEW) continue;
                shotFrames.push_back(f);
                EXPECT_EQ(b.typeId, 5);
                EXPECT_EQ(b.baseSpeed, 2.8);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
                EXPECT_EQ(b.angle, 512);
                EXPECT_NEAR(b.mapX, e->mapX - 13.0, 1e-9) << "shot " << shotFrames.size();
                EXPECT_NEAR(b.mapY, e->mapY, 1e-9);
                b.state = BULLET_ACTIVE;   // seen
            }
        });
        ASSERT_FALSE(shotFrames.empty());
        if (c.type == TYPE_FLIER_DRONE) {
            ASSERT_GE(shotFrames.size(), 2u);
            EXPECT_EQ(shotFrames[1] - shotFrames[0], BalancedInterval(0, 32, 0));
        }
    }
    gStandardSet = STDSET_1;
}

// The bouncer of both sets carries its own gun: kind 1 at the balanced 2.5, leaving the
// gun's muzzle beside the bouncer (21 along it, 4 to the side, from a mount within a few
// pixels of its centre), held to the arc the bouncer faces, a balanced period of 48 apart.
TEST_F(StdFliersTest, BouncerShootsFromTheGunItCarries)
{
    for (const uint16_t set : {STDSET_1, STDSET_2}) {
        SCOPED_TRACE(set == STDSET_1 ? "set 1" : "set 2");
        StartCaseAt(DIFF_HARD);
        gStandardSet = set;
        gPlayerMapX = 300.0;
        gPlayerMapY = 192.0;
        Enemy* e = Spawn(TYPE_BOUNCER, 0, 700.0, 100.0, 512);
        std::vector<int> shotFrames;
        RunFrames(400, [&](int f) {
            for (Bullet& b : gBullets) {
                if (b.typeId < 0 || b.state != BULLET_NEW) continue;
                shotFrames.push_back(f);
                EXPECT_EQ(b.typeId, 1);
                EXPECT_EQ(b.baseSpeed, 2.5);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.5));
                EXPECT_LE(std::hypot(b.mapX - e->mapX, b.mapY - e->mapY), 21.5 + 6.0) << "shot " << shotFrames.size();
                EXPECT_GE(std::hypot(b.mapX - e->mapX, b.mapY - e->mapY), 21.5 - 6.0) << "shot " << shotFrames.size();
                if (e->turnFrame == 0) {
                    EXPECT_GE(b.angle, 384);
                    EXPECT_LE(b.angle, 640);
                }
                b.state = BULLET_ACTIVE;   // seen
            }
        });
        ASSERT_GE(shotFrames.size(), 2u);
        EXPECT_EQ(shotFrames[1] - shotFrames[0], BalancedInterval(0, 48, 0));
    }
    gStandardSet = STDSET_1;
}

// A second-set jet crossing the middle of the view loops once, bending toward the middle.
TEST_F(StdFliersTest, Set2JetLoopsAtNineAFrameHeadingLeftFiveHeadingDownAndNeverAt640)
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

    // Heading down it loops at 5 a frame, bending first toward the middle (+ right of it).
    InitAllEnemies();
    Enemy* down = Spawn(TYPE_JET, 0, 384.0 + 100.0, 192.0 - 150.0, 256);
    loopStart = -1;
    heading.clear();
    RunFrames(80, [&](int f) {
        heading.push_back(down->angleF);
        if (loopStart < 0 && down->phase == 1) loopStart = f;
    });
    ASSERT_GT(loopStart, 0);
    ASSERT_LT(loopStart + 2, static_cast<int>(heading.size()));
    EXPECT_EQ(heading[loopStart + 1], 261.0);
    EXPECT_EQ(heading[loopStart + 2], 266.0);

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
// retreats, in a spray of the frame's draw 0..64 less 32; each at the period of its balance
// column, every shot checked.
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
        uint32_t seedBefore = GameRandomSeed();   // the generator as the coming frame finds it
        RunFrames(600, [&](int f) {
            const uint32_t seedAfter = GameRandomSeed();
            const uint32_t seed = seedBefore;
            seedBefore = seedAfter;
            if (LiveBullets(5) == static_cast<int>(shotFrames.size()) || shotFrames.size() >= 2) return;
            ASSERT_EQ(LiveBullets(5), static_cast<int>(shotFrames.size()) + 1) << "one shot at a time";
            shotFrames.push_back(f);
            // The spray's turn is the frame's first draw, taken 0..64 and set 32 back.
            srand_game(seed);
            const int spray = c.spread > 0 ? rand_game() % 65 - 32 : 0;
            srand_game(seedAfter);
            for (Bullet& b : gBullets) {
                if (b.typeId < 0 || b.state != BULLET_NEW) continue;
                b.state = BULLET_ACTIVE;   // seen (the enemies alone are stepped here)
                EXPECT_EQ(b.baseSpeed, 2.8);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
                EXPECT_EQ(b.angle, WrapAngleInt(gunner->angle + spray)) << "shot " << shotFrames.size();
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

// Once it has turned on the aim point the drone chases at a speed climbing by 0.8 to 2.2 on
// EASY, 3.3 on NORMAL and 4.4 above, and holds it.
TEST_F(StdFliersTest, DroneChasesAtTheDifficultysSpeed)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    struct Case { uint16_t difficulty; double top; };
    const Case cases[] = {{DIFF_EASY, 2.2}, {DIFF_NORMAL, 3.3}, {DIFF_HARD, 4.4}, {DIFF_ULTRA, 4.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        StartCaseAt(c.difficulty);
        Enemy* drone = Spawn(TYPE_FLIER_DRONE, 0, 600.0, 192.0, 512);
        RunFrames(1);
        int chasing = 0, atTop = 0;
        for (int f = 0; f < 120 && drone->state == ENEMY_ACTIVE; ++f) {
            const int16_t phase = drone->phase;
            const double speed = drone->speed;
            RunFrames(1);
            if (phase != 2) continue;
            ++chasing;
            EXPECT_LE(drone->speed, c.top);
            EXPECT_NEAR(drone->speed, toward(speed, 0.8, c.top), 1e-9) << "frame " << f;
            atTop += drone->speed == c.top;
        }
        EXPECT_GT(chasing, 20);
        EXPECT_GT(atTop, 10);
    }
}

// The shooting fliers cross to the left on a zigzag: the vertical speed swings between
// +A and -A by 0.1 a frame, starting on the side of the parameter (none with 0), A being
// 4.8 for the first set (96 frames a swing) and 3.2 for the second (64), and shows at a
// quarter on EASY and half on NORMAL. Across, the first set flies at 2.4 and the second at
// its own changing speed, two thirds of it on EASY.
TEST_F(StdFliersTest, ShootingFlierZigzagsBetweenItsVerticalSpeedsScaledByDifficulty)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    struct Case { uint16_t set, difficulty; int32_t param; double dxScale, dyScale; };
    const Case cases[] = {{STDSET_1, DIFF_EASY, 1, 2.0 / 3.0, 0.25}, {STDSET_1, DIFF_NORMAL, -1, 1.0, 0.5},
                          {STDSET_1, DIFF_HARD, 1, 1.0, 1.0},        {STDSET_1, DIFF_ULTRA, -1, 1.0, 1.0},
                          {STDSET_1, DIFF_HARD, 0, 1.0, 1.0},        {STDSET_2, DIFF_EASY, -1, 2.0 / 3.0, 0.25},
                          {STDSET_2, DIFF_NORMAL, 1, 1.0, 0.5},      {STDSET_2, DIFF_INSANE, -1, 1.0, 1.0},
                          {STDSET_2, DIFF_HARD, 0, 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set + 1 << ", difficulty " << c.difficulty << ", parameter "
                                        << c.param);
        StartCaseAt(c.difficulty);
        gStandardSet = c.set;
        gTotalSkillLevel = 0;   // no shots: only the flight
        const double reach = c.set == STDSET_1 ? 4.8 : 3.2;
        Enemy* flier = Spawn(TYPE_SHOOTING_FLIER, 0, 760.0, 192.0, 512, nullptr, c.param);
        RunFrames(1);
        ASSERT_EQ(flier->state, ENEMY_ACTIVE);
        double v = c.param * reach, goal = -v;
        int swings = 0, frames = 0, sinceSwing = 0;
        std::vector<int> lengths;
        while (flier->state == ENEMY_ACTIVE && frames < 400) {
            const double x = flier->viewX, y = flier->viewY;
            RunFrames(1);
            ++frames;
            if (flier->state != ENEMY_ACTIVE) break;
            if (c.set == STDSET_1) {
                EXPECT_EQ(flier->speed, 2.4);
            }
            EXPECT_NEAR(flier->viewX - x, -flier->speed * c.dxScale, 1e-9) << "frame " << frames;
            EXPECT_NEAR(flier->viewY - y, v * c.dyScale, 1e-9) << "frame " << frames;
            v = toward(v, 0.1, goal);
            ++sinceSwing;
            if (v == goal && c.param != 0) {
                goal = -goal;
                ++swings;
                lengths.push_back(sinceSwing);
                sinceSwing = 0;
            }
        }
        EXPECT_GT(frames, c.set == STDSET_1 ? 250 : 150);
        if (c.param != 0) {
            ASSERT_GE(swings, 2);
            for (int n : lengths) EXPECT_NEAR(n, reach * 20.0, 1) << "a swing from one side to the other";
        }
    }
    gStandardSet = STDSET_1;
    gTotalSkillLevel = 12;
}

// The swarm flier crosses leftward, speeding up by 0.02 a frame once left of the view's
// middle, and weaves: its vertical speed eases by 0.1 to 1.6 on the far side and then, each
// time it gets there, turns toward the aim point's height: up while the aim point is higher.
TEST_F(StdFliersTest, SwarmFlierSpeedsUpPastTheMiddleAndWeavesTowardTheAimPointsHeight)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    for (const double shipY : {-5000.0, 5000.0}) {
        SCOPED_TRACE(shipY);
        StartCaseAt(DIFF_NORMAL);
        gPlayerMapY = shipY;
        Enemy* flier = Spawn(TYPE_SWARM_FLIER, 0, 760.0, 192.0, 512, nullptr, 1);
        RunFrames(1);
        ASSERT_EQ(flier->state, ENEMY_ACTIVE);
        double speed = 3.2, v = 1.6, goal = -1.6;
        int faster = 0, frames = 0;
        while (flier->state == ENEMY_ACTIVE && frames < 600) {
            const double x = flier->viewX, y = flier->viewY;
            RunFrames(1);
            ++frames;
            if (flier->state != ENEMY_ACTIVE) break;
            EXPECT_NEAR(flier->viewX - x, -speed, 1e-9) << "frame " << frames;
            EXPECT_NEAR(flier->viewY - y, v, 1e-9) << "frame " << frames;
            if (flier->viewX < 0.0) {
                speed += 0.02;
                ++faster;
            }
            v = toward(v, 0.1, goal);
            if (v == goal) goal = shipY < flier->mapY ? -1.6 : 1.6;
        }
        EXPECT_GT(faster, 30);
        EXPECT_EQ(goal, shipY < 0 ? -1.6 : 1.6) << "settled toward the ship's side";
    }
    gPlayerMapY = -5000.0;
}

// Each flier steps its picture through its cells at its own beat: on the ages that are
// multiples of the beat, or on all the others, wrapping from its last cell to the first.
TEST_F(StdFliersTest, EachFliersPictureStepsAtItsBeatAndWrapsAfterItsLastCell)
{
    const struct {
        const char* what;
        uint16_t set;
        int32_t type;
        int16_t subType;
        int beat;
        bool onMultiples;
        int16_t last;
    } cases[] = {
        {"shooting flier", STDSET_1, TYPE_SHOOTING_FLIER, 0, 6, false, 6},
        {"surface gunner", STDSET_1, TYPE_SURFACE_GUNNER, 0, 4, true, 6},
        {"swarm flier", STDSET_1, TYPE_SWARM_FLIER, 0, 8, false, 12},
        {"second set jet", STDSET_2, TYPE_JET, 0, 6, true, 4},
        {"second set shooting flier", STDSET_2, TYPE_SHOOTING_FLIER, 0, 6, false, 6},
        {"second set swarm flier", STDSET_2, TYPE_SWARM_FLIER, -1, 4, true, 4},
        {"spray pod", STDSET_2, TYPE_SPRAY_POD, 0, 4, true, 4},
        {"gun pod", STDSET_2, 8, 0, 6, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartCaseAt(DIFF_EASY);   // nothing fires, so nothing resets the picture
        gStandardSet = c.set;
        Enemy* e = Spawn(c.type, c.subType, 600.0, 192.0, 512);
        RunFrames(1);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        int16_t cell = e->frame;
        int steps = 0, wraps = 0;
        RunFrames(60, [&](int f) {
            if (e->state != ENEMY_ACTIVE) return;
            const int32_t age = e->age - 1;   // as the behaviour saw it
            const bool beat = (age % c.beat == 0) == c.onMultiples;
            const int16_t want = beat ? (cell >= c.last ? 0 : cell + 1) : cell;
            EXPECT_EQ(e->frame, want) << "frame " << f << ", age " << age;
            steps += beat;
            wraps += beat && cell == c.last;
            cell = e->frame;
        });
        EXPECT_GT(steps, 6);
        EXPECT_GT(wraps, 0) << "it came round to its first cell";
    }
    gStandardSet = STDSET_1;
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

// Placed 12 pixels past the right edge and 6 below the bottom while the view moves right,
// each emitter comes in at once and is set its own margins beyond both edges (the set 1
// swarm flier's then 48 further right); it holds that spot of the screen while the map
// scrolls by, and lets its children out there at its own period, one or a pair of opposite
// waves at a time, the set 1 swarm flier's last one weaving the other way.
TEST_F(StdFliersTest, EachEmitterComesInAtItsMarginsAndReleasesAtItsPeriod)
{
    const struct {
        const char* name;
        uint16_t set;
        int32_t type;
        int16_t subType;
        double viewX, viewY;                  // where it holds
        std::vector<int> releases;            // frames
        std::vector<int32_t> waves;           // the children's second spawn parameters
    } cases[] = {
        {"jet", STDSET_1, TYPE_JET, 2, 384 + 24, 192 + 24, {12, 24}, {0, 0}},
        {"shooting flier", STDSET_1, TYPE_SHOOTING_FLIER, 2, 384 + 16, 192 + 16, {12, 12, 24, 24}, {-1, 1, -1, 1}},
        {"swarm flier", STDSET_1, TYPE_SWARM_FLIER, 3, 384 + 48, 192, {56, 112, 168}, {1, 1, -1}},
        {"second set's jet", STDSET_2, TYPE_JET, 2, 384 + 16, 192 + 16, {12, 24}, {0, 0}},
        {"second set's shooting flier", STDSET_2, TYPE_SHOOTING_FLIER, 2, 384 + 16, 192 + 16, {12, 12, 24, 24},
         {-1, 1, -1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartCaseAt(DIFF_NORMAL);
        gStandardSet = c.set;
        gScrollX = 0.0;
        Enemy* emitter = Spawn(c.type, c.subType, 768.0 + 12.0, 384.0 + 6.0);
        ASSERT_EQ(emitter - gEnemies, 169);
        std::vector<int> releases;
        std::vector<int32_t> waves;
        std::vector<int> seen;
        RunFrames(c.releases.back() + 1, [&](int f) {
            EXPECT_EQ(emitter->viewX, c.viewX) << "frame " << f;
            EXPECT_EQ(emitter->viewY, c.viewY) << "frame " << f;
            EXPECT_EQ(emitter->mapX, c.viewX + 384.0 - gScrollX) << "frame " << f;
            for (int s : SlotsOf(c.type)) {
                if (s == 169 || std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
                seen.push_back(s);
                releases.push_back(f);
                waves.push_back(gEnemies[s].spawnParam2);
                EXPECT_EQ(gEnemies[s].parent, emitter);
                EXPECT_EQ(gEnemies[s].mapX, emitter->mapX) << "let out where the emitter stands";
                EXPECT_EQ(gEnemies[s].mapY, emitter->mapY);
            }
            gScrollX -= 1.0;
        });
        EXPECT_EQ(releases, c.releases);
        EXPECT_EQ(waves, c.waves);
        EXPECT_EQ(emitter->childCount, c.releases.size());
        EXPECT_EQ(emitter->childrenLeft, 0u);
    }
    gStandardSet = STDSET_1;
    gScrollX = 0.0;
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

// Mid-turn the bouncer shows its turning cells whatever its lean: 6 while its turn frame
// is 2, 5 while it is 1, turning either way.
TEST_F(StdFliersTest, BouncerShowsItsTurningCellsWhileItTurns)
{
    StartCaseAt(DIFF_EASY);   // no shots to dodge
    const auto shipAt = [](double x) {
        gPlayerMapX = x;
        gPlayerMapY = 360.0;
        gPlayerX = gPlayerMapX - 384.0;
        gPlayerY = gPlayerMapY - 192.0;
    };
    shipAt(556.0);
    Enemy* bouncer = Spawn(TYPE_BOUNCER, 0, 300.0, 40.0, 512);
    RunFrames(1);
    ASSERT_EQ(bouncer->state, ENEMY_ACTIVE);
    gScrollSpeed = 0.0;
    RunFrames(70);
    ASSERT_EQ(bouncer->turnFrame, 3);
    for (const int16_t toward : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "turning to " << toward);
        shipAt(bouncer->mapX + (toward == 0 ? -300.0 : 300.0));
        std::set<int16_t> midTurn;
        for (int f = 0; f < 60 && bouncer->turnFrame != toward; ++f) {
            RunFrames(1);
            ASSERT_EQ(bouncer->state, ENEMY_ACTIVE);
            if (bouncer->turnFrame == 1 || bouncer->turnFrame == 2) {
                midTurn.insert(bouncer->turnFrame);
                EXPECT_EQ(bouncer->frame, bouncer->turnFrame == 1 ? 5 : 6) << "frame " << f;
            }
        }
        ASSERT_EQ(bouncer->turnFrame, toward);
        EXPECT_EQ(midTurn, (std::set<int16_t>{1, 2}));
    }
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
        int16_t from, to;   // one step of the picture; to == from: it holds at its goal
    } cases[] = {
        {"facing right, straight down", 256.0, true, 3, 9, 10},
        {"facing right, moving left", 100.0, false, 3, 9, 8},
        {"facing left, straight down", -256.0, true, 0, 2, 3},
        {"facing left, moving left", -400.0, false, 0, 2, 1},
        {"facing right, straight down, at its goal", 256.0, true, 3, 11, 11},
        {"facing right, moving left, at its goal", 100.0, false, 3, 7, 7},
        {"facing left, straight down, at its goal", -256.0, true, 0, 4, 4},
        {"facing left, moving left, at its goal", -400.0, false, 0, 0, 0},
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
        int16_t stepped = c.from;
        for (int f = 0; f < 4 && stepped == c.from; ++f) {
            if (c.straightDown) bouncer->angleF = 256.0;
            bouncer->frame = c.from;
            RunFrames(1);
            ASSERT_EQ(bouncer->turnFrame, c.turnFrame);
            if (c.straightDown) {
                ASSERT_EQ(bouncer->velX, 0.0);
            } else {
                ASSERT_LT(bouncer->velX, 0.0);
            }
            stepped = bouncer->frame;
        }
        EXPECT_EQ(stepped, c.to);
    }
}
