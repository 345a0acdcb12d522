// The stage 7 first boss's turrets on a quiet field, the boss brought in by its placement
// at the chain's start: each big turret launches four ring drones a burst, one every balanced
// interval, some of them large by its own count; each small turret fires its fan of five or
// of seven, shot by shot, once a balanced period.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_first_boss.h"
#include "tests/objects_fixture.h"

namespace {

constexpr int32_t RING_DRONE = 31, RING_DRONE_LARGE = 32;

class Stage7FirstBossTurretsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 7;
        gStandardSet = STDSET_2;
        gStage7BossPhase = 0;
        gBossScrollDir = -1;
        gScrollSpeed = 0.0;
    }
    void TearDown() override
    {
        gStage7BossPhase = 0;
        gBossScrollDir = -1;
        gDifficulty = DIFF_NORMAL;
        ObjectsTest::TearDown();
    }

    static Enemy* Boss()
    {
        Enemy* boss = SpawnEnemy(112 + 24, 0, 0, nullptr, 0, 0, 0, 600.0, 200.0);
        EXPECT_NE(boss, nullptr);
        return boss;
    }

    // Only the enemies move: drones launched stay where they are counted.
    static void Frame() { UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY); }
};

// The boss's body and turrets where they hang, each with the circles it can be hit on, its
// drawing radius, whether it takes hits yet and its hit points (-1: it cannot be destroyed):
// the wing halves off the body, the big and small turrets off their wings, each arm's first
// segment above or below it; the force field in the middle, unlit and not yet in the way.
TEST_F(Stage7FirstBossTurretsTest, ItsPiecesHangAtTheirPlacesWithTheirCircles)
{
    const Enemy* boss = Boss();
    ASSERT_NE(boss, nullptr);
    for (int f = 0; f < 6; ++f) Frame();
    struct Circle { uint16_t r; int16_t x, y; };
    constexpr int ANY = -2;   // not given for this piece
    struct Piece {
        const char* name;
        bool listA;
        int index;
        double dx, dy;   // from the boss
        std::vector<Circle> circles;
        double radius;
        int collisionMode;
        int hitPoints;
    };
    const Piece pieces[] = {
        {"core", false, 0, 2, 0, {{80, 0, 0}}, 96.0, 0, 7200},
        {"plate", false, 1, -31, 0, {{92, 0, 0}, {86, 96, 0}, {78, 112, 0}}, 112.0, 2, -1},
        {"upper wing", false, 4, -109, -112, {{145, 59, -104}, {94, 183, -58}, {69, -88, -88}}, 192.0, 2, -1},
        {"lower wing", false, 5, -109, 112, {{145, 59, 104}, {94, 183, 58}, {69, -88, 88}}, 192.0, 2, -1},
        {"upper big turret", false, 2, -109 - 145, -112 - 80, {{23, -12, 22}}, 64.0, 2, -1},
        {"lower big turret", false, 3, -109 - 145, 112 + 80, {{23, -12, -22}}, 64.0, 2, -1},
        {"upper five-way turret", false, 6, -109 - 32, -112 - 21, {}, 32.0, ANY, ANY},
        {"lower five-way turret", false, 7, -109 - 32, 112 + 21, {}, 32.0, ANY, ANY},
        {"upper seven-way turret", false, 8, -109 + 32, -112 + 26, {}, 32.0, ANY, ANY},
        {"lower seven-way turret", false, 9, -109 + 32, 112 - 26, {}, 32.0, ANY, ANY},
        {"upper arm", true, 0, 48, -176, {{25, 0, 0}}, 64.0, 2, -1},
        {"lower arm", true, 8, 48, 176, {{25, 0, 0}}, 64.0, 2, -1},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(piece.name);
        const Part* p = piece.listA ? PieceA(boss, piece.index) : PieceB(boss, piece.index);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->mapX, boss->mapX + piece.dx, 1e-9);
        EXPECT_NEAR(p->mapY, boss->mapY + piece.dy, 1e-9);
        for (size_t i = 0; i < piece.circles.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(p->hitRadius[i], piece.circles[i].r);
            EXPECT_EQ(p->hitOffsetX[i], piece.circles[i].x);
            EXPECT_EQ(p->hitOffsetY[i], piece.circles[i].y);
        }
        EXPECT_LT(static_cast<int16_t>(p->hitRadius[piece.circles.size()]), 1) << "no circle after the last";
        EXPECT_EQ(p->radius, piece.radius);
        if (piece.collisionMode != ANY) {
            EXPECT_EQ(p->collisionMode, piece.collisionMode);
            EXPECT_EQ(p->ownDamage, 1);
        }
        if (piece.hitPoints != ANY) {
            EXPECT_EQ(p->hitPoints, piece.hitPoints);
        }
    }
    const Part* core = PieceB(boss, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->maxHitPoints, 7200);
    const Part* field = PieceB(boss, 10);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->radius, 128.0);
    EXPECT_EQ(field->blendMode, DRAWBLEND_ADD);
    EXPECT_EQ(field->alpha, 0);
    EXPECT_EQ(field->collisionMode, 0);
    EXPECT_EQ(field->hitPoints, -1);
    EXPECT_EQ(field->hitRadius[0], 100);
    EXPECT_EQ(field->hitOffsetX[0], 0);
    EXPECT_EQ(field->hitOffsetY[0], 0);
}

TEST_F(Stage7FirstBossTurretsTest, EachBigTurretBurstLaunchesFourDronesOneAnIntervalApart)
{
    for (uint16_t difficulty : {DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(difficulty);
        InitAllEnemies();
        InitAllParts();
        gDifficulty = difficulty;
        const Enemy* boss = Boss();
        ASSERT_NE(boss, nullptr);
        std::vector<bool> seen(ENEMY_POOL_SIZE, false);
        std::map<double, std::vector<int>> launches;   // by launch height (turret): the frames
        std::map<int, int> byTurret;                     // by the turret's cell: drones launched
        std::map<int, std::string> kinds;                // by the turret's cell: s small, L large
        std::map<int, double> thrown;                    // by slot: a fresh drone's speed once set up
        // A big turret turns by 16 a frame: to its launch angle through a burst, back to 0
        // between bursts.
        std::map<int, std::pair<double, int16_t>> turretBefore;   // by cell: angle, burst
        int turnsChecked = 0;
        for (int f = 0; f < 1400; ++f) {
            Frame();
            for (const Part& p : gParts) {
                if (p.typeId != 28 || p.owner != boss || p.frame > 1 || p.age < 2) continue;
                const auto was = turretBefore.find(p.frame);
                if (was != turretBefore.end() && was->second.second == p.workPhase) {
                    const double target = p.workPhase > 0 ? (p.frame == 0 ? 640 : 384) : 0;
                    EXPECT_EQ(p.drawAngle, TurnAngleToward(target, was->second.first, 16)) << "big turret " << p.frame << ", frame " << f;
                    turnsChecked += p.drawAngle != was->second.first ? 1 : 0;
                }
                turretBefore[p.frame] = {p.drawAngle, p.workPhase};
            }
            for (int slot = 0; slot < ENEMY_POOL_SIZE; ++slot) {
                const Enemy& e = gEnemies[slot];
                const bool drone = e.typeId == RING_DRONE || e.typeId == RING_DRONE_LARGE;
                // A drone moved to another band keeps its age: only a fresh one is a launch.
                if (drone && !seen[slot] && e.age <= 1) {
                    launches[e.mapY].push_back(f);
                    // It leaves 32 ahead of a big turret turned to its launch angle: the
                    // upper one's 24 below it, the lower one's 24 above.
                    int from = -1;
                    for (const Part& p : gParts) {
                        if (p.typeId != 28 || p.owner != boss || (p.frame != 0 && p.frame != 1)) continue;
                        if (e.mapX == p.mapX + 32 && e.mapY == p.mapY + (p.frame == 0 ? 24 : -24)) {
                            EXPECT_EQ(p.drawAngle, p.frame == 0 ? 640 : 384) << "frame " << f;
                            from = p.frame;
                        }
                    }
                    EXPECT_NE(from, -1) << "launched from a big turret, frame " << f;
                    // The four of a burst are thrown out at 5, 4, 3 and 2 times 1.45.
                    thrown[slot] = (5 - byTurret[from] % 4) * 1.45;
                    ++byTurret[from];
                    kinds[from] += e.typeId == RING_DRONE_LARGE ? 'L' : 's';
                }
                seen[slot] = drone;
                if (drone && e.state == ENEMY_ACTIVE && thrown.count(slot)) {
                    EXPECT_NEAR(e.speed, thrown[slot], 1e-9) << "frame " << f;
                    thrown.erase(slot);
                }
            }
        }
        EXPECT_GT(turnsChecked, 40) << "turns seen both ways";
        EXPECT_LE(thrown.size(), 2u) << "every drone but the last ones was set up";
        EXPECT_EQ(launches.size(), 2u) << "both big turrets launch";
        EXPECT_GE(byTurret[0], 8);
        EXPECT_GE(byTurret[1], 8);
        // A turret counts its drones, and the lower one also each burst it starts: the upper
        // one's every seventh drone is a large one, the lower one's every drone counted to 5
        // past a multiple of 7, so its fourth and then the first of its third burst.
        const std::string upperKinds = "ssssssLssssssLssssssLssssssL";
        const std::string lowerKinds = "sssLssssLsssssLssssssssssLss";
        EXPECT_EQ(kinds[0], upperKinds.substr(0, kinds[0].size())) << "upper big turret";
        EXPECT_EQ(kinds[1], lowerKinds.substr(0, kinds[1].size())) << "lower big turret";
        ASSERT_FALSE(launches.empty());
        const int interval = BalancedInterval(2, 6, 0);
        for (const auto& [y, frames] : launches) {
            SCOPED_TRACE(y);
            // The first burst: launches no further apart than the interval.
            size_t n = 1;
            // A turret waits out its first 480 frames at rest before any burst.
            EXPECT_GT(frames.front(), 480);
            while (n < frames.size() && frames[n] - frames[n - 1] <= interval) ++n;
            EXPECT_EQ(n, 4u);
            for (size_t i = 1; i < n; ++i) EXPECT_EQ(frames[i] - frames[i - 1], interval);
        }
    }
}

// The late opening hands the big turrets and the arms their cues by the boss's age: the
// lower big turret turns away at 2160, the lower arm starts unfolding at 2200, the upper
// big turret turns away at 2280 and the upper arm unfolds at 2320.
TEST_F(Stage7FirstBossTurretsTest, TheOpeningCuesTheTurretsAndArmsAtTheirAges)
{
    Enemy* boss = Boss();
    ASSERT_NE(boss, nullptr);
    struct Cue {
        const char* name;
        bool listA;
        int index;
        int16_t value;   // the burst it is given
        int32_t age;     // the boss's age in the step that gives it
    };
    const Cue cues[] = {{"lower big turret", false, 3, 100, 2160},
                        {"lower arm", true, 8, 1, 2200},
                        {"upper big turret", false, 2, 100, 2280},
                        {"upper arm", true, 0, 1, 2320}};
    int32_t seen[4] = {-1, -1, -1, -1};
    // Turned away, a big turret turns to its launch angle (upper 640, lower 384) by 8 a frame.
    std::map<int, double> awayBefore;   // by cue: the angle as the frame began
    int awayTurns[4] = {};
    Frame();   // the set-up
    for (int f = 0; f < 2400 && boss->state == ENEMY_ACTIVE; ++f) {
        const int32_t age = boss->age;
        Frame();
        for (int i = 0; i < 4; ++i) {
            const Part* p = cues[i].listA ? PieceA(boss, cues[i].index) : PieceB(boss, cues[i].index);
            ASSERT_NE(p, nullptr) << cues[i].name;
            if (seen[i] < 0 && p->workPhase >= cues[i].value) seen[i] = age;
            if (cues[i].listA || p->workPhase != 100) continue;
            if (awayBefore.count(i)) {
                EXPECT_EQ(p->drawAngle, TurnAngleToward(p->frame == 0 ? 640 : 384, awayBefore[i], 8)) << cues[i].name << ", frame " << f;
                awayTurns[i] += p->drawAngle != awayBefore[i] ? 1 : 0;
            }
            awayBefore[i] = p->drawAngle;
        }
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[i], cues[i].age) << cues[i].name;
    EXPECT_GT(awayTurns[0], 10) << "the lower big turret was seen turning away";
    EXPECT_GT(awayTurns[2], 10) << "and the upper one";
}

// The small turrets' fans, shot by shot in the order they leave: the five-way fan of long
// shots 30 apart, and the seven-way fan of medium shots 6 apart, slower the further out;
// each turret's fans a balanced 80 or 60 frames apart.
TEST_F(Stage7FirstBossTurretsTest, EachSmallTurretFiresItsFanShotByShot)
{
    struct Shot { int32_t type; int offset; double base; };
    const std::vector<Shot> five = {{23, 0, 2.8}, {23, -30, 2.8}, {23, 30, 2.8}, {23, -60, 2.8}, {23, 60, 2.8}};
    const std::vector<Shot> seven = {{22, 0, 2.1},  {22, -6, 1.7},  {22, 6, 1.7}, {22, -12, 1.3},
                                     {22, 12, 1.3}, {22, -18, 0.9}, {22, 18, 0.9}};
    // In the view's middle, where every small turret's muzzle is in the view.
    Enemy* boss = SpawnEnemy(112 + 24, 0, 0, nullptr, 0, 0, 0, ViewToMapX(100.0), ViewToMapY(0.0));
    ASSERT_NE(boss, nullptr);
    // The ship above and to the left: every fan turns up-left, its muzzle in the view.
    gPlayerMapX = boss->mapX - 300.0;
    gPlayerMapY = boss->mapY - 40.0;
    std::map<int, int> fans;                        // by the turret's first cell: the fans checked
    std::map<const Part*, std::vector<int>> fired;  // by turret: the frames of its fans
    const auto enough = [&fired] {
        if (fired.size() < 4) return false;
        for (const auto& [turret, frames] : fired)
            if (frames.size() < 3) return false;
        return true;
    };
    // Through a burst the cell steps up every third frame to the last; the fan leaves in the
    // fourth frame there and the burst ends in the eighth.
    struct Watch { int cell = -1, lastStep = -1, reachedLast = -1; int16_t burst = 0; };
    std::map<const Part*, Watch> watch;
    int stepsTimed = 0, endsTimed = 0;
    for (int f = 0; f < 1500 && !enough(); ++f) {
        Frame();
        for (const Part& p : gParts) {
            if (p.typeId != 28 || p.owner != boss || p.auxA[0] < 2) continue;
            Watch& w = watch[&p];
            SCOPED_TRACE(testing::Message() << "turret of cell " << p.auxA[0] << ", frame " << f);
            if (w.burst == 0 && p.workPhase > 0) w.lastStep = w.reachedLast = -1;
            if (p.workPhase > 0 && w.cell >= 0 && p.frame == w.cell + 1) {
                if (w.lastStep >= 0) {
                    EXPECT_EQ(f - w.lastStep, 3) << "the cell steps every third frame";
                    ++stepsTimed;
                }
                w.lastStep = f;
                if (p.frame == p.auxA[0] + 3) w.reachedLast = f;
            }
            if (w.burst > 0 && p.workPhase == 0 && w.reachedLast >= 0) {
                EXPECT_EQ(f - w.reachedLast, 7) << "the burst ends in the eighth frame at the last cell";
                ++endsTimed;
            }
            w.cell = p.frame;
            w.burst = p.workPhase;
        }
        for (const Part& p : gParts) {
            if (p.typeId != 28 || p.owner != boss || p.frame < 2 || p.workPhase == 0 || p.workInts[1] != 4) continue;
            EXPECT_EQ(f - watch[&p].reachedLast, 3) << "the fan leaves in the fourth frame at the last cell";
            const bool isSeven = p.auxA[0] == 6;
            const int32_t a = TruncToInt32(p.angle);
            const double mx = RotateOffsetX(p.mapX, isSeven ? 8 : 12, 0, a), my = RotateOffsetY(p.mapY, isSeven ? 8 : 12, 0, a);
            std::vector<const Bullet*> fan;   // in slot order, the order they were made in an empty pool
            for (const Bullet& b : gBullets)
                if (b.typeId >= 0 && b.state == BULLET_NEW && b.mapX == mx && b.mapY == my) fan.push_back(&b);
            SCOPED_TRACE(testing::Message() << "turret of cell " << p.auxA[0] << " at angle " << a << ", frame " << f);
            const std::vector<Shot>& expected = isSeven ? seven : five;
            ASSERT_EQ(fan.size(), expected.size());
            for (size_t k = 0; k < fan.size(); ++k) {
                SCOPED_TRACE(k);
                EXPECT_EQ(fan[k]->typeId, expected[k].type);
                EXPECT_EQ(fan[k]->angle, WrapAngleInt(a + expected[k].offset));
                EXPECT_EQ(fan[k]->baseSpeed, expected[k].base);
                EXPECT_EQ(fan[k]->speed, 2 * BalancedBulletSpeed(0, expected[k].base));
            }
            ++fans[p.auxA[0]];
            fired[&p].push_back(f);
        }
        InitAllBullets();
    }
    EXPECT_GE(fans[2], 2) << "both five-way turrets";
    EXPECT_GE(fans[6], 2) << "both seven-way turrets";
    EXPECT_GE(stepsTimed, 8);
    EXPECT_GE(endsTimed, 4);
    // Each turret fires once a balanced period, 80 frames for the fives and 60 for the sevens.
    ASSERT_EQ(fired.size(), 4u);
    for (const auto& [turret, frames] : fired) {
        SCOPED_TRACE(testing::Message() << "turret at cell " << turret->frame);
        const int32_t period = BalancedInterval(2, turret->frame >= 6 ? 60 : 80, 0);
        ASSERT_GE(frames.size(), 3u);
        for (size_t k = 1; k < frames.size(); ++k) EXPECT_EQ(frames[k] - frames[k - 1], period) << "fan " << k;
    }
}


// The turrets work only while the boss is at rest: the small ones while the boss's phase is
// the opening or the main phase and the scroll has stopped, the big ones in the opening alone.
// Otherwise a small turret stays turned to 512 and starts no fan, and a big turret's wait for
// its first launch keeps starting again.
TEST_F(Stage7FirstBossTurretsTest, TurretsHoldTheirFireUnlessTheBossIsAtRest)
{
    struct Case { const char* name; int16_t phase; double scroll; bool smallFire; };
    for (const Case c : {Case{"opening, scroll stopped", 0, 0.0, true},
                         Case{"opening, still scrolling", 0, 0.5, false},
                         Case{"main phase, still scrolling", 20, 0.5, false},
                         Case{"plate broken", 1, 0.0, false},
                         Case{"late opening", 19, 0.0, false},
                         Case{"main phase", 20, 0.0, true}}) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = Boss();
        ASSERT_NE(boss, nullptr);
        gPlayerMapX = boss->mapX - 300.0;
        gPlayerMapY = boss->mapY - 40.0;
        std::map<int, int> bursts;   // by small turret: fans started
        bool turnedAway = false, bigWaitKept = false, rhythmOff = false;
        // Off duty, a small turret turned away comes back to 512 by 8 a frame from either side.
        std::map<int, double> comingBack, aimBefore;
        int aimTurns = 0;
        for (int f = 0; f < 240; ++f) {
            boss->phase = c.phase;
            gScrollSpeed = c.scroll;
            std::map<int, int16_t> before;
            for (int k = 6; k <= 9; ++k)
                if (const Part* p = PieceB(boss, k)) before[k] = p->workPhase;
            Frame();
            for (int k = 6; k <= 9; ++k) {
                const Part* p = PieceB(boss, k);
                ASSERT_NE(p, nullptr);
                if (before[k] == 0 && p->workPhase > 0) ++bursts[k];
                if (c.smallFire) {
                    if (p->drawAngle != 512) turnedAway = true;
                    // On duty and idle, it turns toward the ship by 8 a frame.
                    if (f > 0 && before[k] == 0 && p->workPhase == 0 && aimBefore.count(k)) {
                        EXPECT_EQ(p->drawAngle, TurnAngleToward(AimAngleFromObject(p), aimBefore[k], 8)) << "small turret B" << k << ", frame " << f;
                        aimTurns += p->drawAngle != aimBefore[k] ? 1 : 0;
                    }
                    aimBefore[k] = p->drawAngle;
                } else if (f == 0) {
                    comingBack[k] = 512 + (k % 2 ? 60 : -60);
                    const_cast<Part*>(p)->drawAngle = comingBack[k];
                } else {
                    double& want = comingBack[k];
                    want = want > 512 ? std::max(512.0, want - 8) : std::min(512.0, want + 8);
                    EXPECT_EQ(p->drawAngle, want) << "small turret B" << k << ", frame " << f;
                }
            }
            for (int k : {S7B1_UPPER_BIG_TURRET, S7B1_LOWER_BIG_TURRET}) {
                const Part* p = PieceB(boss, k);
                ASSERT_NE(p, nullptr);
                if (p->age > 1) bigWaitKept = true;
                if ((c.phase != 0 || c.scroll != 0.0) && p->fireClock != p->age) rhythmOff = true;
            }
        }
        for (int k = 6; k <= 9; ++k) {
            if (c.smallFire)
                EXPECT_GE(bursts[k], 1) << "small turret B" << k;
            else
                EXPECT_EQ(bursts[k], 0) << "small turret B" << k;
        }
        EXPECT_EQ(turnedAway, c.smallFire) << "an idle small turret on duty turns to the ship";
        if (c.smallFire) {
            EXPECT_GT(aimTurns, 4);
        }
        EXPECT_EQ(bigWaitKept, c.phase == 0 && c.scroll == 0.0) << "the big turrets' wait runs only in the opening at rest";
        EXPECT_FALSE(rhythmOff) << "a big turret's fire rhythm starts over with its wait";
    }
}

}  // namespace
