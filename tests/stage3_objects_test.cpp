// Stage 3 objects stepped through the dispatchers: the wheel's split and volleys, the
// halves' walk and quota, the maze loader and turning, the mid-boss's burst, the ring
// modes; and the guards against half-built bosses, stale triggers and links, oversized
// maze chips, idle side guns, unwrapped angles and explosions off view.
#include <gtest/gtest.h>

#include "playfield/balance_access.h"
#include "playfield/hit_detection.h"

#include <utility>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "core/achievements.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/fmf_reader.h"
#include "playfield/object_damage.h"
#include "playfield/player_shot_hits.h"
#include "playfield/rotated_offsets.h"
#include "stages/stage1-4/stage3_parts.h"
#include "playfield/draw_helpers.h"
#include "tests/cell_runs.h"
#include "tests/circle_probe.h"
#include "tests/draw_fixture.h"
#include "tests/fmf_fixture.h"
#include "tests/random_draws.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t CODE_WHEEL = 64 + 24, CODE_MAZE = 64 + 25, CODE_MIDBOSS = 64 + 27, CODE_HALF = 64 + 29,
                  CODE_RING_A = 64 + 30, CODE_RING_B = 64 + 31;

class Stage3ObjectsTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        UseStage(3);
    }

    // A maze built from a 4x4 map holding one block of the sub-type; the block, or null when
    // the maze could not be built.
    static Enemy* OneBlockMaze(int16_t sub, Enemy** maze)
    {
        FmfFixture f(4, 4, 4, 16, EMPTY_VALUE);
        f.At(1, 3, 2) = ChipValue(64 + 26 + 1);
        f.At(3, 3, 2) = ChipValue(32 + sub);
        FmfMap map{};
        *maze = Place(CODE_MAZE, 2, 0.0, 0.0);
        (*maze)->childCount = 2;
        if (!f.LoadInto(&map) || !BuildMazeFromMap(*maze, &map)) return nullptr;
        Enemy* block = nullptr;
        for (Enemy& e : gEnemies)
            if (e.typeId == 26) block = &e;
        return block;
    }

    // Steps until the wheel is in phase 0 with its pods open.
    static Enemy* WheelReady()
    {
        Enemy* w = Place(CODE_WHEEL, 0, 0.0, 0.0);
        for (int i = 0; i < 200 && !(w->phase == 0 && PieceA(w, 1) && PieceA(w, 1)->frame == 8); ++i) Step();
        return w;
    }

    static Part* PieceA(const Enemy* e, int i) { return OwnedPart(e, true, i); }
    static bool Hidden(const Part* gun) { return gun->state == PART_REMOVE || gun->frame == -1; }
    static Part* PieceB(const Enemy* e, int i) { return OwnedPart(e, false, i); }
};

// ---- the wheel ----

TEST_F(Stage3ObjectsTest, WheelSplitsIntoTwoHalvesByPodsOrTimeOutAndUnlocksOnlyOutsideReplay)
{
    struct Row {
        bool timeOut;
        uint16_t mode;
    };
    // Replay and demo first: the store keeps an unlock for the rows after it.
    for (const Row row : {Row{false, PLAYMODE_REPLAY}, Row{true, PLAYMODE_DEMO}, Row{false, PLAYMODE_NORMAL},
                          Row{true, PLAYMODE_NORMAL}}) {
        SCOPED_TRACE(testing::Message() << "time-out " << row.timeOut << " mode " << row.mode);
        SetUp();
        gPlayMode = row.mode;
        Enemy* w = WheelReady();
        ASSERT_EQ(w->phase, 0);
        ASSERT_EQ(PieceA(w, 1)->hitPoints, 2400);
        if (row.timeOut) {
            w->timeLimit = 1;
        } else {
            // The gauge: 150 for the four pods' 9600 hit points, shorter as they are hurt.
            Step();
            EXPECT_EQ(gBossGauge, 150);
            DamagePart(PieceA(w, 1), 1200);
            Step();
            EXPECT_EQ(gBossGauge, 131);
            for (int i = 1; i <= 4; ++i) DamagePart(PieceA(w, i), 2400);
        }
        double splitX = 0.0, splitY = 0.0;
        int hubAngleAtSplit = -1;
        for (int i = 0; i < 400 && w->typeId == 24 && w->state != ENEMY_REMOVE; ++i) {
            if (const Part* hub = PieceA(w, 0)) hubAngleAtSplit = static_cast<int>(hub->drawAngle);
            splitX = w->mapX;
            splitY = w->mapY;
            Step();
        }
        ASSERT_EQ(CountType(29), 2);
        // The large explosion's unmoving flash (kind 1, 17 in the second colour set) where
        // the wheel split; the huge one of the frame before and the hub's flash show others.
        bool burst = false;
        for (const Effect& fx : gEffects)
            burst = burst || (fx.state != EFFECT_FREE && (fx.kind == 1 || fx.kind == 17) && fx.mapX == splitX &&
                              fx.mapY == splitY);
        EXPECT_TRUE(burst);
        EXPECT_EQ(gShakeDuration, 60);
        Enemy* left = nullptr;
        Enemy* right = nullptr;
        for (Enemy& e : gEnemies) {
            if (e.typeId != 29) continue;
            (e.angle == 0 ? left : right) = &e;
        }
        ASSERT_TRUE(left && right);
        EXPECT_DOUBLE_EQ(left->mapX, splitX - 40.0);
        EXPECT_DOUBLE_EQ(right->mapX, splitX + 40.0);
        EXPECT_DOUBLE_EQ(left->mapY, splitY);
        EXPECT_EQ(right->angle, 512);
        EXPECT_GE(left->slotIndex, ENEMY_BAND_START[2]);
        EXPECT_LT(left->slotIndex, ENEMY_BAND_LIMIT[2]);
        const int w6 = hubAngleAtSplit % 256;
        EXPECT_TRUE(w6 >= 128 && w6 <= 133) << "hub at " << hubAngleAtSplit;
        EXPECT_EQ(gScore, 50000);
        EXPECT_EQ(gBossSlot, 1);
        EXPECT_EQ(Unlocked(KILLBOSS_3_1), row.mode == PLAYMODE_NORMAL);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The wheel comes down at 6.4 and, once at the centre line, brakes by 0.4 to a stand; from
// there it circles the view centre: the orbit starts at the distance it stands below the
// centre, straight down, and widens by 0.01 a frame to 128, where it stays, while the turn
// picks up by 0.0025 a frame to 3.0. Out of time, the turn picks up by 0.005 to 4.0 while the
// orbit closes by 2.0 to the centre, where the wheel waits for its hub to line up.
TEST_F(Stage3ObjectsTest, WheelCirclesOnAnOrbitWideningTo128ThenSpinsIntoTheCentre)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    Enemy* w = Place(CODE_WHEEL, 0, 0.0, -200.0);
    Step();
    ASSERT_EQ(w->phase, -1);
    ASSERT_EQ(w->speed, 6.4);
    EXPECT_DOUBLE_EQ(w->viewX, 16.0) << "set up 16 right of its placement";
    EXPECT_DOUBLE_EQ(w->viewY, -200.0 + 16.0 - 2 * 80.0) << "and its diameter less 16 above it";
    int braking = 0;
    for (int f = 0; f < 200 && w->phase == -1; ++f) {
        const double y = w->viewY, speed = w->speed;
        Step();
        EXPECT_NEAR(w->viewY - y, speed, 1e-9) << "frame " << f;
        const double want = w->viewY >= 0.0 ? toward(speed, 0.4, 0.0) : 6.4;
        braking += w->viewY >= 0.0;
        EXPECT_NEAR(w->speed, want, 1e-9) << "frame " << f;
        EXPECT_EQ(w->phase == 0, want == 0.0) << "frame " << f;
    }
    ASSERT_EQ(w->phase, 0);
    EXPECT_EQ(braking, 16) << "6.4 by 0.4";
    double r = w->viewY, a = 256.0, turn = 0.0;
    // From -344 at 6.4 a frame it first stands at 1.6 below the centre, then brakes over
    // 6.0 + 5.6 + ... + 0.4.
    EXPECT_NEAR(r, 1.6 + 48.0, 1e-9) << "the orbit starts where the brakes left it";
    int widest = 0, fastest = 0, hubStood = 0;
    // The hub turns back by 1 a frame while the wheel circles; out of time by 4, until it
    // stands within 5 past a quarter's 128, where it stays.
    double hubAngle = PieceA(w, 0)->drawAngle;
    const auto follow = [&](double rStep, double rGoal, double turnStep, double turnGoal, int frame) {
        const double hubNow = PieceA(w, 0)->drawAngle;
        bool lined = false;
        for (const double start : {128.0, 384.0, 640.0, 896.0}) lined |= hubAngle >= start && hubAngle <= start + 5.0;
        const double hubWant = w->phase < 100 ? WrapAngle(hubAngle - 1.0) : lined ? hubAngle : WrapAngle(hubAngle - 4.0);
        EXPECT_DOUBLE_EQ(hubNow, hubWant) << "hub, frame " << frame;
        hubStood += w->phase >= 100 && lined;
        hubAngle = hubNow;
        // At r from the centre, at angle a, through the tables.
        EXPECT_NEAR(w->viewX, RotateOffsetX(0.0, r, 0.0, a), 1e-9) << "frame " << frame;
        EXPECT_NEAR(w->viewY, RotateOffsetY(0.0, r, 0.0, a), 1e-9) << "frame " << frame;
        r = toward(r, rStep, rGoal);
        a = WrapAngle(a + turn);
        turn = toward(turn, turnStep, turnGoal);
    };
    for (int f = 0; f < 8200; ++f) {
        w->timeLimit = 100;
        Step();
        ASSERT_EQ(w->phase, 0);
        follow(0.01, 128.0, 0.0025, 3.0, f);
        widest += r == 128.0;
        fastest += turn == 3.0;
    }
    EXPECT_GT(widest, 100) << "the orbit gets to 128 and stays there";
    EXPECT_GT(fastest, 1000);
    // The four arms (list 5..8) stand 48 out from the hub while it circles, and from the
    // frame it is out of time slide out by 2 a frame to 80.
    const auto armsOut = [&](double want, int frame) {
        for (int i = 5; i <= 8; ++i) {
            const Part* arm = PieceA(w, i);
            EXPECT_NEAR(arm->offsetX, want, 1e-9) << "arm " << i << ", frame " << frame;
        }
    };
    armsOut(48.0, -3);
    w->timeLimit = 1;
    Step();
    ASSERT_EQ(w->phase, 0) << "the frame its time runs out it still circles";
    follow(0.01, 128.0, 0.0025, 3.0, -2);
    armsOut(48.0, -2);
    Step();
    ASSERT_EQ(w->phase, 100) << "out of time";
    follow(2.0, 0.0, 0.005, 4.0, -1);
    armsOut(50.0, -1);
    int closing = 1;
    for (; closing < 300 && w->phase == 100; ++closing) {
        Step();
        follow(2.0, 0.0, 0.005, 4.0, closing);
        if (closing < 20) armsOut(std::min(80.0, 50.0 + 2.0 * closing), closing);
        if (w->phase != 100) {
            EXPECT_EQ(r, 0.0) << "it lines up only at the centre";
        }
    }
    EXPECT_EQ(w->phase, 101);
    EXPECT_GT(hubStood, 0) << "the hub lined up and stood";
    EXPECT_GE(closing, 64) << "128 by 2.0";
    Step();
    EXPECT_EQ(w->viewX, 0.0);
    EXPECT_EQ(w->viewY, 0.0);
    // Lined up, it waits 65 frames from the one it lined up in, then splits.
    int waited = 1;
    for (; waited < 200 && w->state == ENEMY_ACTIVE; ++waited) Step();
    EXPECT_EQ(waited, 65);
    EXPECT_EQ(w->state, ENEMY_DESTROYED);
}

TEST_F(Stage3ObjectsTest, WheelVolleysWalkTheArmsAndSplittersComeOnlyFromMiddleGunsFromVolleyEleven)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_HARD}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* w = WheelReady();
        w->timeLimit = 1000000;   // long enough for thirteen volleys on EASY
        const int32_t b = BalancedInterval(1, 16, 0);
        // Which guns start firing at each volley step.
        std::vector<std::vector<int>> started;
        std::vector<int> sides;
        int lastVolley = static_cast<int32_t>(w->childrenDestroyed);
        // Second shots of middle guns seen in volleys 10 and 11, the two sides of the splitters' start.
        bool middleSecondShotIn[2] = {false, false};
        for (int i = 0; i < 20000 && static_cast<int32_t>(w->childrenDestroyed) < 13; ++i) {
            uint16_t before[21] = {};
            for (int g = 9; g <= 20; ++g) {
                ASSERT_NE(PieceA(w, g), nullptr);
                before[g] = PieceA(w, g)->workPhase;
            }
            bool wasShot[BULLET_POOL_SIZE];
            for (int s = 0; s < BULLET_POOL_SIZE; ++s) wasShot[s] = gBullets[s].typeId >= 0;
            Step();
            // A shot made this frame has had only its set-up frame: it still sits on its gun's muzzle.
            for (int s = 0; s < BULLET_POOL_SIZE; ++s) {
                const Bullet& bl = gBullets[s];
                if (wasShot[s] || (bl.typeId != 16 && bl.typeId != 17)) continue;
                int gun = 0;
                for (int g = 9; g <= 20; ++g)
                    if (PieceA(w, g)->mapX == bl.mapX && PieceA(w, g)->mapY == bl.mapY) gun = g - 8;
                ASSERT_NE(gun, 0) << "a shot off every muzzle";
                // Every shot, splitter or not, along its gun at the scaled 1.6.
                EXPECT_EQ(bl.angle, WrapAngleInt(static_cast<int32_t>(PieceA(w, gun + 8)->angle))) << "gun " << gun;
                EXPECT_EQ(bl.angle, WrapAngleInt(static_cast<int32_t>(PieceA(w, 0)->drawAngle) + 256 * ((gun - 1) / 3)))
                    << "out along arm " << (gun - 1) / 3 << ", gun " << gun;
                EXPECT_DOUBLE_EQ(bl.speed, 2.0 * BalancedBulletSpeed(0, 1.6));
                EXPECT_DOUBLE_EQ(bl.baseSpeed, 1.6);
                const int32_t volley = static_cast<int32_t>(w->childrenDestroyed);
                const bool second = PieceA(w, gun + 8)->workInts[0] == b;
                const bool middle = gun % 3 == 2;
                EXPECT_EQ(bl.typeId, volley > 10 && middle && second ? 17 : 16)
                    << "volley " << volley << " gun " << gun << (second ? " second" : " first") << " shot";
                if (middle && second && (volley == 10 || volley == 11)) middleSecondShotIn[volley - 10] = true;
            }
            const int volley = static_cast<int32_t>(w->childrenDestroyed);
            if (volley != lastVolley) {
                started.emplace_back();
                sides.push_back(w->childCount);
                lastVolley = volley;
            }
            if (started.empty()) continue;
            for (int g = 9; g <= 20; ++g)
                if (before[g] == 0 && PieceA(w, g)->workPhase > 0) started.back().push_back(g - 8);
        }
        EXPECT_TRUE(middleSecondShotIn[0] && middleSecondShotIn[1]);
        ASSERT_GE(started.size(), 12u);
        // Side 1: guns 4/10, 5/11, 6/12 in turn; side 0: 1/7, 2/8, 3/9; the sides alternate.
        for (size_t v = 0; v + 1 < started.size(); ++v) {
            EXPECT_EQ(started[v], sides[v] == 1 ? (std::vector<int>{4, 10, 5, 11, 6, 12})
                                                : (std::vector<int>{1, 7, 2, 8, 3, 9}))
                << "volley " << v;
            if (v > 0) {
                EXPECT_NE(sides[v], sides[v - 1]);
            }
        }
        EXPECT_GT(b, 0);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage3ObjectsTest, WheelGunsGoDyingAtPhase100AndVanishInAFlashTheFrameAfter)
{
    Enemy* w = WheelReady();
    w->timeLimit = 1;
    auto flashes = [] {
        int n = 0;
        for (const Effect& fx : gEffects) n += fx.state != EFFECT_FREE && fx.kind == 2 ? 1 : 0;
        return n;
    };
    auto gunsIn = [w](uint16_t state) {
        int n = 0;
        for (int g = 9; g <= 20; ++g) n += PieceA(w, g) && PieceA(w, g)->state == state ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 4 && w->phase < 100; ++i) Step();
    ASSERT_EQ(w->phase, 100);
    EXPECT_EQ(gunsIn(PART_DYING), 12) << "dying in the frame the body reaches phase 100";
    EXPECT_EQ(flashes(), 0) << "and not yet gone";
    EXPECT_EQ(DrawsMadeBy([] { Step(); }), 12) << "one draw angle per gun";
    EXPECT_EQ(gunsIn(PART_REMOVE), 12);
    EXPECT_EQ(flashes(), 12);
}

// Each gun of the wheel (set up in cells 1 to 4) is met within its one circle of 8 on its centre,
// and the pieces of cell 0 within 18, 18 and 30 at (23, -48), (23, 48), (23, 0).
TEST_F(Stage3ObjectsTest, WheelPiecesAreMetExactlyWithinTheirCircles)
{
    Enemy* w = WheelReady();
    int guns = 0, frames0 = 0;
    for (Part& p : gParts) {
        if (p.typeId < 0 || p.owner != w || p.state != PART_ACTIVE || p.placed != 1 || p.turnFrame % 3 != 0) continue;
        // The guns (list A 9 to 20) keep the circle of their set-up cell while their
        // cells change as they fire.
        std::vector<ProbeCircle> circles;
        if (p.listIndex >= 9 && p.listIndex <= 20) {
            circles = {{0, 0, 8}};
            ++guns;
        } else if (p.frame == 0) {
            circles = {{23, -48, 18}, {23, 48, 18}, {23, 0, 30}};
            ++frames0;
        } else {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "cell " << p.frame << ", list index " << p.listIndex);
        ExpectMetExactlyWithinCircles(p.mapX, p.mapY + p.drawOffsetY, p.drawAngle, p.turnFrame >= 2, circles,
                                      [&](double px, double py) {
                                          return HitTestPartCircles(&p, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                    nullptr, nullptr) != NO_HIT;
                                      });
    }
    EXPECT_GE(guns, 12);
    EXPECT_GT(frames0, 0);
    // The guns three to an arm, 96 out and 19 apart, and the pods between the arms, each on
    // its offset from the hub turned with it.
    const struct { int index; double dx, dy; } layout[] = {
        {9, 96, -19},  {10, 96, 0},  {11, 96, 19},  {12, 19, 96},  {13, 0, 96},  {14, -19, 96},
        {15, -96, 19}, {16, -96, 0}, {17, -96, -19}, {18, -19, -96}, {19, 0, -96}, {20, 19, -96},
        {1, 69, 69},   {2, -69, 69}, {3, -69, -69}, {4, 69, -69}};
    const Part* hub = PieceA(w, 0);
    for (const auto& at : layout) {
        SCOPED_TRACE(testing::Message() << "list index " << at.index);
        const Part* p = PieceA(w, at.index);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->viewX, RotateOffsetX(hub->viewX, at.dx, at.dy, hub->drawAngle), 1e-9);
        EXPECT_NEAR(p->viewY, RotateOffsetY(hub->viewY, at.dx, at.dy, hub->drawAngle), 1e-9);
    }
}

TEST_F(Stage3ObjectsTest, WheelWaitsInItsSetUpWhileThePartPoolCannotHoldAllItsPieces)
{
    FillPartPool(20);
    Enemy* w = Place(CODE_WHEEL, 0, 0.0, -100.0);
    gBossSlot = 1;
    Step();
    EXPECT_EQ(w->state, ENEMY_NEW) << "no half-built wheel";
    EXPECT_EQ(w->partCountA, 0);
    EXPECT_EQ(gBossSlot, 1);
    for (Part& p : gParts)
        if (p.typeId == FILLER_PART_TYPE && p.owner == nullptr) {
            InitPart(&p);
            break;
        }
    Step();
    EXPECT_EQ(w->state, ENEMY_ACTIVE);
    EXPECT_EQ(w->partCountA, 21);
    EXPECT_EQ(gBossSlot, -1) << "the split's trigger starts clear";
}

TEST_F(Stage3ObjectsTest, WheelSplitWaitsForTwoBand2SlotsSoNoQuotaHalfIsLost)
{
    Enemy* w = WheelReady();
    for (int slot = ENEMY_BAND_START[2]; slot < ENEMY_BAND_LIMIT[2] - 1; ++slot)
        if (gEnemies[slot].typeId < 0) {
            gEnemies[slot].typeId = QUIET_ENEMY_TYPE;
            gEnemies[slot].state = ENEMY_ACTIVE;
            gEnemies[slot].cullMargin = -1.0;
        }
    w->state = ENEMY_DESTROYED;
    Step();
    EXPECT_EQ(w->state, ENEMY_DESTROYED) << "the split waits for room for both halves";
    EXPECT_EQ(gScore, 0);
    for (int slot = ENEMY_BAND_START[2]; slot < ENEMY_BAND_LIMIT[2]; ++slot)
        if (gEnemies[slot].typeId == QUIET_ENEMY_TYPE) {
            InitEnemy(&gEnemies[slot]);
            break;
        }
    Step();
    EXPECT_EQ(CountType(29), 2);
    EXPECT_EQ(gScore, 50000);
}

// Every one of the four arms blocks the ship along its length past the body's own circle,
// as itself: 85 from the hub (37 out on the arm) is inside the arm's middle circle (30 at
// 23) and clear of the body (67) and of the guns at its end (8 at 96).
TEST_F(Stage3ObjectsTest, EveryArmMeetsTheShipAlongItsLengthPastTheBody)
{
    Enemy* w = WheelReady();
    for (int i = 0; i < 37; ++i) Step();   // the hub well away from its start
    ASSERT_EQ(w->phase, 0);
    const Part* hub = PieceA(w, 0);
    ASSERT_NE(hub, nullptr);
    std::set<int> turns;
    for (Part& arm : gParts) {
        if (arm.typeId != 25 || arm.owner != w || arm.frame != 0) continue;
        const int turn = WrapAngleInt(static_cast<int32_t>(arm.drawAngle - hub->drawAngle));
        turns.insert(turn);
        SCOPED_TRACE(testing::Message() << "arm at " << turn);
        const double x = RotateOffsetX(arm.mapX, 37.0, 0.0, arm.drawAngle);
        const double y = RotateOffsetY(arm.mapY, 37.0, 0.0, arm.drawAngle);
        EXPECT_NEAR(std::hypot(x - hub->mapX, y - hub->mapY), 85.0, 1.0);
        uint16_t slot = NO_SLOT;
        EXPECT_NE(HitTestEnemyAndParts(w, HITTEST_CONTACT, 1, &slot, 0, nullptr, nullptr, nullptr, x, y), NO_HIT);
        EXPECT_EQ(slot, static_cast<uint16_t>(&arm - gParts)) << "the arm itself";
    }
    EXPECT_EQ(turns, (std::set<int>{0, 256, 512, 768}));
}

// A volley's three pairs of guns start firing B = BalancedInterval(1, 16) frames apart, the
// first pair B - 2 frames after the volley starts (the clock is 2 once gun 1 has raised it in
// that frame).
TEST_F(Stage3ObjectsTest, WheelVolleyStartsItsThreeGunPairsBFramesApart)
{
    const struct {
        uint16_t difficulty;
        int b;
    } rows[] = {{DIFF_EASY, 115}, {DIFF_NORMAL, 90}, {DIFF_HARD, 65}, {DIFF_ULTRA, 31}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.difficulty);
        SetUp();
        gDifficulty = row.difficulty;
        Enemy* w = WheelReady();
        w->timeLimit = 1000000;
        const int32_t volley = static_cast<int32_t>(w->childrenDestroyed);
        int start = -1;
        std::vector<std::pair<int, int>> starts;   // frame after the volley's start, gun
        for (int frame = 0; frame < 2000 && starts.size() < 6; ++frame) {
            uint16_t before[21] = {};
            for (int g = 9; g <= 20; ++g) before[g] = PieceA(w, g)->workPhase;
            Step();
            if (start < 0 && static_cast<int32_t>(w->childrenDestroyed) != volley) start = frame;
            if (start < 0) continue;
            for (int g = 9; g <= 20; ++g)
                if (before[g] == 0 && PieceA(w, g)->workPhase > 0) starts.push_back({frame - start, g - 8});
        }
        ASSERT_GE(start, 0);
        const int a = w->childCount == 1 ? 3 : 0;   // side 1 opens with gun 4, side 0 with gun 1
        const int b = row.b;
        EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{b - 2, a + 1}, {b - 2, a + 7}, {2 * b - 2, a + 2},
                                                             {2 * b - 2, a + 8}, {3 * b - 2, a + 3},
                                                             {3 * b - 2, a + 9}}));
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A pod shot to pieces bursts where it was with the small explosion in the wheel's own
// (first) set's look: the flash of kind 2, not the second set's 27, and falling pieces of
// kinds 6 and 7, not 14 and 15.
TEST_F(Stage3ObjectsTest, ABrokenPodBurstsWithTheFirstSetsFlashAndPieces)
{
    Enemy* w = WheelReady();
    Part* pod = PieceA(w, 2);
    ASSERT_EQ(pod->hitPoints, 2400);
    DamagePart(pod, 2400);
    const double x = pod->mapX, y = pod->mapY;
    std::vector<uint32_t> held(EFFECT_POOL_SIZE);
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
    Step();
    EXPECT_EQ(pod->state, PART_DESTROYED);
    std::vector<int> flashes, pieces;
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        const Effect& fx = gEffects[i];
        if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
        if (fx.variant == 0 && fx.mapX == x && fx.mapY == y) flashes.push_back(fx.kind);
        if (fx.variant == 1 && fx.kind != 3 && fx.kind != 2 && fx.kind != 27) pieces.push_back(fx.kind);
    }
    EXPECT_EQ(flashes, std::vector<int>{2});
    EXPECT_EQ(pieces.size(), 4u);
    for (int kind : pieces) EXPECT_TRUE(kind == 6 || kind == 7) << "the first set's pieces, not " << kind;
}

TEST_F(Stage3ObjectsTest, HomingShotTurnsAtAge16AndStopsHomingOnceBossSlotIsSet)
{
    gPlayerMapX = 600.0;
    gPlayerMapY = 400.0;
    Bullet* b = SpawnBullet(16, 1, 0, 0, 0, 300.0, 200.0, 1.6, 0, -1.0);
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 17; ++i) Step();
    EXPECT_EQ(b->hitRadius[0], 3);
    EXPECT_DOUBLE_EQ(b->size, 24.0);
    EXPECT_DOUBLE_EQ(b->cullMargin, 80.0);
    EXPECT_EQ(b->mode, 0);
    EXPECT_DOUBLE_EQ(b->workF[1], 600.0);
    EXPECT_GT(b->workF[0], 0.0) << "turned toward the aim point below";
    // It moves along its angle, then takes for its angle (drawn and next flown) the heading it
    // had turned to by the frame before.
    int cellChanges = 0;
    for (int i = 0; i < 6; ++i) {
        const double heading = b->workF[0];
        const double x = b->viewX, y = b->viewY, v = b->speed;
        const int16_t along = b->angle;
        const int16_t cell = b->animFrame;
        const int32_t age = b->age;   // the age its behaviour sees this frame
        Step();
        // Cells 4..7, one on from every third frame of its age.
        EXPECT_EQ(b->animFrame, age % 3 == 0 ? (cell >= 7 ? 4 : cell + 1) : cell) << "frame " << i;
        cellChanges += b->animFrame != cell;
        const int16_t expected = static_cast<int16_t>(WrapAngleInt(static_cast<int32_t>(heading)));
        EXPECT_EQ(b->angle, expected) << "frame " << i;
        EXPECT_EQ(b->drawAngle, expected) << "frame " << i;
        EXPECT_NEAR(b->viewX - x, gCosTable[along] * v, 1e-9) << "frame " << i;
        EXPECT_NEAR(b->viewY - y, gSinTable[along] * v, 1e-9) << "frame " << i;
    }
    EXPECT_EQ(cellChanges, 2);
    gBossSlot = 1;
    const double speed = b->speed;
    Step();
    EXPECT_EQ(b->mode, 1);
    EXPECT_DOUBLE_EQ(b->speed, speed + 0.02);
}

TEST_F(Stage3ObjectsTest, SplitterBurstsIntoEightStraightShotsAndNoneAfterTheClear)
{
    for (uint8_t cleared : {uint8_t{0}, uint8_t{1}}) {
        InitAllBullets();
        gStageCleared = cleared;
        gDifficulty = DIFF_ULTRA;   // the shortest life: it bursts before it leaves the view
        gPlayerMapX = 5000.0;   // far to the right, level: the slow shot stays in the view
        gPlayerMapY = 192.0;
        Bullet* b = SpawnBullet(17, 1, 0, 1, 0, 384.0, 192.0, 0.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        const int life = BalancedInterval(1, 60, 0);
        int i = 0;
        // The splitter alone is stepped, through the dispatcher: its shots stay as made.
        const int slot = static_cast<int>(b - gBullets);
        for (; i <= life + 3 && b->typeId == 17; ++i) UpdateBulletRange(slot, slot + 1);
        std::vector<Bullet> burst;
        for (const Bullet& made : gBullets)
            if (made.typeId == 1) burst.push_back(made);
        EXPECT_EQ(i, life + 3) << "it bursts after its life";
        EXPECT_EQ(CountBullets(1), cleared ? 0 : 8);
        if (cleared) continue;
        // A ring of eight, 128 apart in the order they leave, each 8 px out along its own
        // angle from one point, at the scaled 1.0.
        ASSERT_EQ(burst.size(), 8u);
        const double cx = burst[0].mapX - 8.0 * gCosTable[burst[0].angle];
        const double cy = burst[0].mapY - 8.0 * gSinTable[burst[0].angle];
        for (size_t k = 0; k < burst.size(); ++k) {
            EXPECT_EQ(burst[k].angle, WrapAngleInt(burst[0].angle + 128 * static_cast<int>(k))) << "shot " << k;
            EXPECT_NEAR(burst[k].mapX, cx + 8.0 * gCosTable[burst[k].angle], 1e-9);
            EXPECT_NEAR(burst[k].mapY, cy + 8.0 * gSinTable[burst[k].angle], 1e-9);
            EXPECT_DOUBLE_EQ(burst[k].speed, 2.0 * BalancedBulletSpeed(0, 1.0));
            EXPECT_DOUBLE_EQ(burst[k].baseSpeed, 1.0);
        }
    }
}

// ---- the halves ----

TEST_F(Stage3ObjectsTest, HalfDriftsToBeyond235LeansAndPausesThirtyTwoFramesThenWalks)
{
    Enemy* h = Place(CODE_HALF, 0, -40.0, 0.0, 0);
    h->angle = 0;
    h->angleF = 0;
    Step();
    ASSERT_EQ(h->state, ENEMY_ACTIVE);
    ASSERT_EQ(h->phase, -2);
    // While it drifts its legs fold: the roots slide to (24, -54) and (24, 54) and turn to
    // 576 and 448, by at most 4 a frame.
    Part* roots[2] = {PieceA(h, 0), PieceA(h, 3)};
    ASSERT_TRUE(roots[0] && roots[1]);
    double folded[2][3] = {};
    int frame = 0;
    for (; frame < 200 && h->phase == -2; ++frame) {
        EXPECT_LE(std::fabs(h->viewX), 235.0 + 4.4) << "frame " << frame;
        double before[2][3];
        for (int i = 0; i < 2; ++i)
            before[i][0] = roots[i]->offsetX, before[i][1] = roots[i]->offsetY, before[i][2] = roots[i]->drawAngle;
        Step();
        if (h->phase != -2) break;   // the legs walk from the frame the drift ends
        for (int i = 0; i < 2; ++i) {
            EXPECT_LE(std::fabs(roots[i]->offsetX - before[i][0]), 4.0) << "root " << i << " frame " << frame;
            EXPECT_LE(std::fabs(roots[i]->offsetY - before[i][1]), 4.0) << "root " << i << " frame " << frame;
            EXPECT_LE(std::fabs(roots[i]->drawAngle - before[i][2]), 4.0) << "root " << i << " frame " << frame;
            folded[i][0] = roots[i]->offsetX, folded[i][1] = roots[i]->offsetY, folded[i][2] = roots[i]->drawAngle;
        }
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "root " << i << " at the drift's last frame");
        EXPECT_DOUBLE_EQ(folded[i][0], 24.0);
        EXPECT_DOUBLE_EQ(folded[i][1], i == 0 ? -54.0 : 54.0);
        EXPECT_DOUBLE_EQ(folded[i][2], i == 0 ? 576.0 : 448.0);
    }
    EXPECT_GT(std::fabs(h->viewX), 235.0);
    EXPECT_EQ(h->phase, -1);
    // Its core slides out from 12 toward 54 by 0.25 a frame until it walks.
    Part* core = PieceA(h, 9);
    ASSERT_NE(core, nullptr);
    for (frame = 0; frame < 100 && h->phase == -1; ++frame) {
        const double out = core->offsetX;
        Step();
        if (h->phase == -1) {
            EXPECT_DOUBLE_EQ(core->offsetX, out + 0.25) << "frame " << frame;
        }
    }
    EXPECT_DOUBLE_EQ(h->scratch2, -16.0) << "leans out to -16 on the left";
    EXPECT_EQ(h->phase, 0);
    EXPECT_EQ(h->childrenEnded, 32u);
    EXPECT_EQ(h->childCount, -1) << "the left half starts walking up";
    Step();   // the frame's move comes before the pause stops it
    const double y = h->mapY;
    for (int i = 0; i < 32; ++i) {
        Step();
        EXPECT_DOUBLE_EQ(h->mapY, y) << "still in the first pause at " << i;
    }
    Step();
    EXPECT_LT(h->mapY, y) << "walking up";
    // Walking, the core slides by 0.5 to 54, then opens a cell every third frame from 6 to
    // 9, where it takes its 2400 hit points.
    std::vector<int> cells;
    for (int i = 0; i < 120 && core->frame < 9; ++i) {
        const double out = core->offsetX;
        Step();
        EXPECT_DOUBLE_EQ(core->offsetX, std::min(54.0, out + 0.5)) << "frame " << i;
        if (out < 54.0) {
            EXPECT_EQ(core->frame, 6) << "shut while it slides, frame " << i;
        }
        EXPECT_EQ(core->hitPoints, core->frame == 9 ? 2400 : -1) << "frame " << i;
        if (core->offsetX >= 54.0) cells.push_back(core->frame);
    }
    const auto runs = SplitIntoRuns(cells);
    ASSERT_EQ(runs.order, (std::vector<int>{6, 7, 8, 9}));
    EXPECT_LE(runs.lengths[0], 3);
    EXPECT_EQ(runs.lengths[1], 3);
    EXPECT_EQ(runs.lengths[2], 3);
}

// In a sweep a half's side guns turn toward the middle of the view and stream straight
// shots at the sweep's own period: each shot from 16 px out along the gun as it stood,
// in the direction it has turned to, at the scaled 2.8; each gun's last at the target.
TEST_F(Stage3ObjectsTest, HalfSideGunsSweepTowardTheMiddleShotByShot)
{
    for (const uint16_t difficulty : {DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* h = Place(CODE_HALF, 0, -40.0, 0.0, 0);   // the left half: it sweeps toward 0
        gDecoyOut = 1;
        std::vector<Part*> guns;
        std::map<const Part*, std::vector<int>> shotFrames;
        std::map<const Part*, int> lastAngle;
        bool swept = false;
        for (int frame = 0; frame < 4000 && !swept; ++frame) {
            gDecoyMapX = h->mapX - 300.0;
            gDecoyMapY = h->mapY;
            gDecoyX = MapToViewX(gDecoyMapX);
            gDecoyY = MapToViewY(gDecoyMapY);
            h->timeLimit = 3600;
            if (guns.empty())
                for (Part& p : gParts)
                    if (p.typeId >= 0 && p.owner == h && p.frame == 10) guns.push_back(&p);
            std::map<const Part*, double> before;
            for (const Part* g : guns) before[g] = g->angle;
            const bool sweeping = h->childrenLeft == 1;   // the sweep state
            const std::vector<Bullet> made = StepMaking();
            if (!sweeping) continue;
            for (const Bullet& b : made) {
                ASSERT_EQ(b.typeId, 1);
                const Part* from = nullptr;
                for (const Part* g : guns)
                    if (std::fabs(b.mapX - RotateOffsetX(g->mapX, 16.0, 0.0, before[g])) < 1e-9 &&
                        std::fabs(b.mapY - RotateOffsetY(g->mapY, 16.0, 0.0, before[g])) < 1e-9)
                        from = g;
                ASSERT_NE(from, nullptr) << "frame " << frame;
                EXPECT_EQ(b.angle, WrapAngleInt(static_cast<int32_t>(from->angle)));
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
                EXPECT_DOUBLE_EQ(b.baseSpeed, 2.8);
                shotFrames[from].push_back(frame);
                lastAngle[from] = b.angle;
            }
            swept = h->childrenLeft >= 2;
        }
        gDecoyOut = 0;
        ASSERT_TRUE(swept);
        ASSERT_EQ(guns.size(), 2u);
        for (const Part* g : guns) {
            SCOPED_TRACE(testing::Message() << "gun at offset y " << g->offsetY);
            const std::vector<int>& frames = shotFrames[g];
            ASSERT_GE(frames.size(), 3u);
            // A shot whose muzzle is off the view's edge is skipped: the others keep the beat.
            int once = 0;
            for (size_t k = 1; k < frames.size(); ++k) {
                EXPECT_EQ((frames[k] - frames[k - 1]) % BalancedInterval(2, 3, 0), 0);
                once += frames[k] - frames[k - 1] == BalancedInterval(2, 3, 0) ? 1 : 0;
            }
            EXPECT_GT(once, 0);
        }
        // The sweep ends on the shot of the first gun to reach the middle.
        EXPECT_TRUE(lastAngle[guns[0]] == 0 || lastAngle[guns[1]] == 0);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Each half leans out to its side (-16 on the left, +16 on the right) by 0.8 a frame when it
// reaches its wall and at every pause, and back to 0 by 0.4 a frame while it walks; walking
// straight up or down, only the lean moves it sideways, a frame after it leans.
TEST_F(Stage3ObjectsTest, EachHalfLeansOutBySixteenAtItsPausesAndBackWhileItWalks)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    // Each foot hangs from its chain's tip angle (576 and 448 on the left half, 64 and 960 on
    // the right) and swings up to 64 off it, chain A's foot one way, chain B's the other.
    struct Case { double x; int16_t angle; double side; int tipA, tipB; };
    const Case cases[] = {{-40.0, 0, -16.0, 576, 448}, {40.0, 512, 16.0, 64, 960}};
    const auto off = [](double angle, int base) { return (static_cast<int>(angle) - base + 1536) % 1024 - 512; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        InitAllEnemies();
        InitAllParts();
        Enemy* h = Place(CODE_HALF, 0, c.x, 0.0, c.angle);
        h->angle = c.angle;
        Step();
        ASSERT_EQ(h->state, ENEMY_ACTIVE);
        for (int f = 0; f < 200 && h->phase == -2; ++f) Step();
        ASSERT_EQ(h->phase, -1);
        double lean = 0.0, moved = 0.0;
        int out = 0, upright = 0, leaning = 0;
        int footSwing[2][2] = {{0, 0}, {0, 0}};   // per foot: frames planted on the tip angle, frames 64 off
        for (int f = 0; f < 400; ++f) {
            h->timeLimit = 3000;
            const int16_t phase = h->phase;
            const uint32_t pause = h->childrenEnded;
            const double x = h->mapX;
            Step();
            ASSERT_EQ(h->state, ENEMY_ACTIVE);
            const double before = lean;
            if (phase == -1 || pause > 0) {
                lean = toward(lean, 0.8, c.side);
            } else {
                lean = toward(lean, 0.4, 0.0);
            }
            EXPECT_NEAR(h->mapX - x, moved, 1e-9) << "frame " << f;
            moved = lean - before;
            if (phase == -1) {
                EXPECT_EQ(h->phase == 0, std::abs(lean) >= 16.0) << "frame " << f;
            }
            out += lean == c.side;
            upright += lean == 0.0;
            leaning += lean != before;
            const int a = off(PieceA(h, 2)->drawAngle, c.tipA), b = off(PieceA(h, 5)->drawAngle, c.tipB);
            EXPECT_TRUE(a >= 0 && a <= 64) << "chain A's foot at " << PieceA(h, 2)->drawAngle << ", frame " << f;
            EXPECT_TRUE(b >= -64 && b <= 0) << "chain B's foot at " << PieceA(h, 5)->drawAngle << ", frame " << f;
            footSwing[0][0] += a == 0;
            footSwing[0][1] += a == 64;
            footSwing[1][0] += b == 0;
            footSwing[1][1] += b == -64;
        }
        for (const auto& foot : footSwing) {
            EXPECT_GT(foot[0], 0) << "planted";
            EXPECT_GT(foot[1], 0) << "swung out to 64";
        }
        EXPECT_GT(out, 30);
        EXPECT_GT(upright, 10);
        EXPECT_GT(leaning, 40);
    }
}

TEST_F(Stage3ObjectsTest, HalfTurnsOnlyAtAPauseEndBeyond160)
{
    Enemy* h = Place(CODE_HALF, 0, -240.0, -150.0, 0);
    h->angle = 0;
    Step();
    h->phase = 0;
    h->childCount = -1;
    h->angleF = 768.0;
    h->childrenEnded = 1;
    Step();
    EXPECT_EQ(h->childCount, -1) << "at view y -150 it keeps its heading";
    h->viewY = -170.0;
    h->mapY = ViewToMapY(-170.0);
    h->childrenEnded = 1;
    Step();
    EXPECT_EQ(h->childCount, 1);
    EXPECT_DOUBLE_EQ(h->angleF, 256.0);
}

// Once its time is up, a half walking up or down heads straight down at the end of its next
// pause, wherever it stands, and walks down out of the view, an end that counts for the
// quota though nothing destroyed it.
TEST_F(Stage3ObjectsTest, AfterItsTimeAHalfHeadsStraightDownAtItsNextPauseEndAndWalksOut)
{
    struct Row { double viewX; int32_t angle; int16_t counter; double heading; };
    for (const Row row : {Row{-240.0, 0, -1, 768.0}, Row{240.0, 512, 1, 256.0}, Row{-240.0, 0, 1, 256.0}}) {
        SCOPED_TRACE(testing::Message() << "half at " << row.viewX << " heading " << row.heading);
        SetUp();
        Enemy* h = Place(CODE_HALF, 0, row.viewX, -100.0, row.angle);
        h->angle = static_cast<int16_t>(row.angle);
        Step();
        ASSERT_EQ(h->state, ENEMY_ACTIVE);
        h->phase = 0;
        h->childCount = row.counter;
        h->angleF = row.heading;
        h->childrenEnded = 0;
        h->timeLimit = 1;
        for (int i = 0; i < 3 && h->phase < 100; ++i) Step();
        ASSERT_EQ(h->phase, 100);
        h->childrenEnded = 1;   // a pause that ends this frame
        Step();
        EXPECT_EQ(h->angleF, 256.0);
        // Its track stays on its line; only its lean at the pauses moves it sideways.
        const double track = h->scratch1;
        int moved = 0;
        for (int i = 0; i < 400 && h->state == ENEMY_ACTIVE; ++i) {
            const double y = h->mapY;
            const double speed = h->speed;   // a frame moves by the speed the last one left
            Step();
            if (h->state != ENEMY_ACTIVE) break;
            EXPECT_NEAR(h->scratch1, track, 1e-9) << i;
            EXPECT_NEAR(h->mapY - y, speed, 1e-9) << i;
            moved += h->mapY > y;
        }
        EXPECT_GT(moved, 20);
        EXPECT_NE(h->state, ENEMY_ACTIVE) << "gone below the view";
        EXPECT_EQ(gKillCount, 1) << "its end counts for the quota";
        EXPECT_EQ(gDestroyCount, 0);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage3ObjectsTest, HalvesCountForTheQuotaDestroyedOrTimedOut)
{
    struct Row {
        bool secondTimedOut;
        int32_t bossInTime;
        int32_t score;
    };
    for (const Row row : {Row{false, 3, 100000}, Row{true, 0, 50000}}) {
        SCOPED_TRACE(row.secondTimedOut);
        SetUp();
        gKillQuota = 2;
        Enemy* a = Place(CODE_HALF, 0, -40.0, 0.0, 0);
        Enemy* b = Place(CODE_HALF, 0, 40.0, 0.0, 512);
        b->angle = 512;
        for (int i = 0; i < 400; ++i) Step();
        ASSERT_EQ(PieceA(a, 9)->hitPoints, 2400);
        DamagePart(PieceA(a, 9), 2400);
        for (int i = 0; i < 4; ++i) Step();
        EXPECT_EQ(gKillCount, 1);
        EXPECT_EQ(gStageCleared, 0);
        if (row.secondTimedOut) {
            b->timeLimit = 0;
            for (int i = 0; i < 1000 && gStageCleared == 0; ++i) Step();
        } else {
            DamagePart(PieceA(b, 9), 2400);
            for (int i = 0; i < 4; ++i) Step();
        }
        EXPECT_EQ(gStageCleared, 1);
        EXPECT_EQ(gBossInTime, row.bossInTime);
        EXPECT_EQ(gScore, row.score);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage3ObjectsTest, HalfSideGunsLeaveTheirNewStateOnTheirFirstFrame)
{
    Enemy* h = Place(CODE_HALF, 0, -40.0, 0.0, 0);
    Step();
    Step();
    EXPECT_EQ(PieceA(h, 6)->state, PART_ACTIVE) << "the side gun leaves its first frame active";
    EXPECT_EQ(PieceA(h, 7)->state, PART_ACTIVE);
    EXPECT_EQ(PieceA(h, 8)->state, PART_ACTIVE);
}

// ---- the maze ----

struct MazeCase {
    const char* name;
    uint8_t bits, layers;
    uint16_t difficulty;
    int subType;
    int32_t layer1, layer2, layer3;   // chip numbers, -1 none
    int32_t code, angle, sub;         // expected child, code -1 none
};

TEST_F(Stage3ObjectsTest, MazeCellsGiveTheirChildCodeAngleAndSubType)
{
    const MazeCase cases[] = {
        {"16-bit, 3 layers", 16, 4, DIFF_NORMAL, 0, 92 + 1, 224 + 3, 32 + 5, 92, 192, 5},
        {"8-bit, 3 layers", 8, 4, DIFF_NORMAL, 0, 92 + 1, 224 + 3, 32 + 5, 92, 192, 5},
        {"two layers: angle 0, sub-type 0", 16, 2, DIFF_NORMAL, 0, 92 + 1, -1, -1, 92, 0, 0},
        {"three layers, no sub-type layer", 16, 3, DIFF_NORMAL, 0, 92 + 1, 224 + 2, -1, 92, 128, 0},
        {"one layer: nothing", 16, 1, DIFF_NORMAL, 0, 92 + 1, -1, -1, -1, 0, 0},
        {"chip 0: empty", 16, 4, DIFF_NORMAL, 0, 0, -1, -1, -1, 0, 0},
        {"EASY first maze: maze turret to turret", 16, 4, DIFF_EASY, 0, 91 + 1, -1, 32 + 1, 70, 0, 1},
        {"EASY second maze keeps it", 16, 4, DIFF_EASY, 1, 91 + 1, -1, 32 + 1, 91, 0, 1},
        {"EASY swap below code 64 would leave its band: empty", 16, 4, DIFF_EASY, 0, 3 + 1, -1, -1, -1, 0, 0},
        {"type above 46: empty", 16, 4, DIFF_NORMAL, 0, 111 + 1, -1, -1, -1, 0, 0},
        {"16-bit chip above 256: empty", 16, 4, DIFF_NORMAL, 0, 300, -1, -1, -1, 0, 0},
        {"code 208 and up decode with base 208", 16, 4, DIFF_NORMAL, 0, 230 + 1, -1, -1, 230, 0, 0},
        {"direction chip 239: the last direction", 16, 4, DIFF_NORMAL, 0, 92 + 1, 224 + 15, 32 + 5, 92, 960, 5},
        {"direction chip 240: no direction", 16, 4, DIFF_NORMAL, 0, 92 + 1, 240, 32 + 5, 92, 0, 5},
        {"direction chip 223: no direction", 16, 4, DIFF_NORMAL, 0, 92 + 1, 223, 32 + 5, 92, 0, 5},
        {"direction chip 224: angle 0", 16, 4, DIFF_NORMAL, 0, 92 + 1, 224, 32 + 5, 92, 0, 5},
    };
    for (const MazeCase& c : cases) {
        SCOPED_TRACE(c.name);
        gDifficulty = c.difficulty;
        FmfFixture f(2, 2, c.layers, c.bits, c.bits == 8 ? 0xFF : EMPTY_VALUE);
        if (c.layer1 >= 0) f.At(1 % c.layers, 1, 0) = c.bits == 8 ? static_cast<uint32_t>(c.layer1 & 0xFF) : ChipValue(c.layer1);
        if (c.bits == 8 && c.layer1 >= 16) f.At(1 % c.layers, 1, 0) = 0xFF;   // 8-bit values name chips below 16 only
        if (c.layers > 2 && c.layer2 >= 0) f.At(2, 1, 0) = ChipValue(c.layer2);
        if (c.layers > 3 && c.layer3 >= 0) f.At(3, 1, 0) = ChipValue(c.layer3);
        if (c.layers > 1 && c.layers <= 2 && c.layer2 >= 0) f.At(1, 1, 0) = ChipValue(c.layer1);
        if (c.layers == 1) f.At(0, 1, 0) = ChipValue(c.layer1);
        FmfMap map{};
        ASSERT_TRUE(f.LoadInto(&map));
        const MazeCell cell = ReadMazeCell(&map, 1, 0, c.difficulty == DIFF_EASY && c.subType == 0);
        if (c.bits == 8 && c.layer1 >= 16) {
            EXPECT_EQ(cell.code, -1);
        } else {
            EXPECT_EQ(cell.code, c.code);
            if (c.code >= 0) {
                EXPECT_EQ(cell.angle, c.angle);
                EXPECT_EQ(cell.subType, c.sub);
            }
        }
    }
}

TEST_F(Stage3ObjectsTest, MazeChildrenSitAtTheCentrePlusTheirOffsetTurnedWithTheMaze)
{
    FmfFixture f(4, 2, 4, 16, EMPTY_VALUE);
    f.At(1, 3, 1) = ChipValue(64 + 28 + 1);   // a wall in column 3, row 1
    // A mid-boss in column 1, row 0, which sits on the maze's centre whatever its cell, and
    // a maze turret (sub-type 1) in column 0, row 1, in the middle of its cell.
    f.At(1, 1, 0) = ChipValue(64 + 27 + 1);
    f.At(1, 0, 1) = ChipValue(64 + 27 + 1);
    f.At(3, 0, 1) = ChipValue(32 + 1);
    FmfMap map{};
    ASSERT_TRUE(f.LoadInto(&map));
    Enemy* maze = Place(CODE_MAZE, 0, -100.0, 0.0);
    maze->childCount = 0;
    ASSERT_TRUE(BuildMazeFromMap(maze, &map));
    Enemy *midBoss = nullptr, *turret = nullptr;
    for (Enemy& e : gEnemies)
        if (e.typeId == 27) (e.frame == 1 ? turret : midBoss) = &e;
    ASSERT_NE(midBoss, nullptr);
    ASSERT_NE(turret, nullptr);
    EXPECT_DOUBLE_EQ(maze->viewX, -100.0 + 4 * 32 / 2 - 16);
    EXPECT_DOUBLE_EQ(maze->viewY, 16.0);
    EXPECT_DOUBLE_EQ(maze->radius, std::sqrt(64.0 * 64.0 + 32.0 * 32.0));
    Enemy* wall = nullptr;
    for (Enemy& e : gEnemies)
        if (e.typeId == 28) wall = &e;
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->parent, maze);
    EXPECT_DOUBLE_EQ(wall->velX, 3 * 32 - 64.0);
    EXPECT_DOUBLE_EQ(wall->velY, 1 * 32 - 32.0);
    Step();   // the wall's first frame places it before its offset grows
    for (int angle : {0, 100, 256, 700}) {
        maze->angle = static_cast<int16_t>(angle);
        maze->angleF = angle;
        maze->scratch1 = 0.0;
        Step();
        EXPECT_NEAR(wall->mapX, RotateOffsetX(maze->mapX, wall->velX, wall->velY, maze->angle), 1e-9) << angle;
        EXPECT_NEAR(wall->mapY, RotateOffsetY(maze->mapY, wall->velX, wall->velY, maze->angle), 1e-9) << angle;
        EXPECT_EQ(wall->angle, maze->angle);
        EXPECT_NEAR(midBoss->mapX, maze->mapX, 1e-9) << angle;
        EXPECT_NEAR(midBoss->mapY, maze->mapY, 1e-9) << angle;
        EXPECT_NEAR(turret->mapX, RotateOffsetX(maze->mapX, 0 * 32 - 64 + 16, 1 * 32 - 32 + 16, maze->angle), 1e-9) << angle;
        EXPECT_NEAR(turret->mapY, RotateOffsetY(maze->mapY, 0 * 32 - 64 + 16, 1 * 32 - 32 + 16, maze->angle), 1e-9) << angle;
    }
}

// A half stands on two legs of three segments: each chained to the one before it, on its
// offsets and cells.
TEST_F(Stage3ObjectsTest, HalfLegsAreChainedOnTheirOffsetsAndCellsAndATipBurstsWhereItStands)
{
    // The two chains start half a gait turn apart: chain A at 768, chain B at 256.
    struct Leg {
        int index, dx, dy, parent, frame, gait;
    };
    const Leg legs[] = {{0, 0, -38, -1, 0, 768}, {1, 52, 0, 0, 2, 768}, {2, 44, 0, 1, 4, 768},
                        {3, 0, 38, -1, 1, 256},  {4, 52, 0, 3, 3, 256}, {5, 44, 0, 4, 5, 256}};
    Enemy* h = Place(CODE_HALF, 0, -40.0, 0.0, 0);
    Step();
    ASSERT_EQ(h->state, ENEMY_ACTIVE);
    for (const Leg& l : legs) {
        SCOPED_TRACE(l.index);
        const Part* p = PieceA(h, l.index);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->parentPart, l.parent < 0 ? nullptr : PieceA(h, l.parent));
        EXPECT_EQ(p->offsetX, l.dx);
        EXPECT_EQ(p->offsetY, l.dy);
        EXPECT_EQ(p->frame, l.frame);
        EXPECT_EQ(p->jointAngle, l.gait);
    }
    // From the frame after, where they are placed: the body, every leg segment and the core
    // are met exactly within their own circles.
    Step();
    ExpectMetExactlyWithinCircles(h->mapX, h->mapY + h->drawOffsetY, h->angle, h->turnFrame >= 2,
                                  {{18, -36, 12}, {18, 36, 12}, {7, 0, 35}}, [&](double px, double py) {
                                      return HitTestEnemyCircles(h, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                 nullptr);
                                  });
    const std::vector<ProbeCircle> root = {{0, 0, 12}, {15, 0, 12}, {30, 0, 12}, {45, 0, 12}},
                                   middle = {{0, 0, 12}, {15, 0, 12}, {30, 0, 12}},
                                   footA = {{-14, -6, 14}, {18, 7, 20}, {52, 7, 20}, {82, 2, 14}, {104, -9, 9}},
                                   footB = {{-14, 6, 14}, {18, -7, 20}, {52, -7, 20}, {82, -2, 14}, {104, 9, 9}},
                                   core = {{0, 0, 28}};
    const std::pair<int, const std::vector<ProbeCircle>*> pieces[] = {{0, &root}, {3, &root},   {1, &middle},
                                                                      {4, &middle}, {2, &footA}, {5, &footB},
                                                                      {9, &core}};
    for (const auto& [index, circles] : pieces) {
        SCOPED_TRACE(testing::Message() << "piece " << index);
        Part* p = PieceA(h, index);
        ASSERT_NE(p, nullptr);
        ExpectMetExactlyWithinCircles(p->mapX, p->mapY + p->drawOffsetY, p->drawAngle, p->turnFrame >= 2, *circles,
                                      [&](double px, double py) {
                                          return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                    nullptr) != NO_HIT;
                                      });
    }
    // A dying tip bursts where it stands and 80 px out along it.
    Part* tip = PieceA(h, 2);
    tip->state = PART_DYING;   // as the half's end leaves its pieces
    const double x = tip->mapX, y = tip->mapY;
    const double endX = RotateOffsetX(x, 80.0, 0.0, tip->drawAngle), endY = RotateOffsetY(y, 80.0, 0.0, tip->drawAngle);
    InitAllEffects();
    Step();
    bool atTip = false, atEnd = false;
    for (const Effect& e : gEffects) {
        if (e.state == EFFECT_FREE) continue;
        atTip = atTip || (e.mapX == x && e.mapY == y);
        atEnd = atEnd || (e.mapX == endX && e.mapY == endY);
    }
    EXPECT_TRUE(atTip);
    EXPECT_TRUE(atEnd);
}

// A maze a single row tall or a single column wide is a maze like any other.
TEST_F(Stage3ObjectsTest, AMazeOfOneRowOrOneColumnBuilds)
{
    for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{4, 1}, {1, 4}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        InitAllEnemies();
        FreeAllObstacles();
        FmfFixture f(w, h, 4, 16, EMPTY_VALUE);
        f.At(1, w - 1, h - 1) = ChipValue(64 + 28 + 1);   // a wall in the last cell
        FmfMap map{};
        ASSERT_TRUE(f.LoadInto(&map));
        Enemy* maze = Place(CODE_MAZE, 2, 0.0, 0.0);
        maze->childCount = 2;
        ASSERT_TRUE(BuildMazeFromMap(maze, &map));
        EXPECT_NE(maze->state, ENEMY_REMOVE);
        EXPECT_DOUBLE_EQ(maze->radius, std::hypot(w * 16.0, h * 16.0));
        Enemy* wall = nullptr;
        for (Enemy& e : gEnemies)
            if (e.typeId == 28) wall = &e;
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->parent, maze);
        EXPECT_DOUBLE_EQ(wall->velX, (w - 1) * 32.0 - w * 16.0);
        EXPECT_DOUBLE_EQ(wall->velY, (h - 1) * 32.0 - h * 16.0);
    }
}

TEST_F(Stage3ObjectsTest, SecondMazeTurnsWhileTheScrollStandsAndStopsAtAHalfTurnOnceBossSlotIsOne)
{
    FmfFixture f(2, 2, 4, 16, EMPTY_VALUE);
    FmfMap map{};
    ASSERT_TRUE(f.LoadInto(&map));
    Enemy* maze = Place(CODE_MAZE, 1, 0.0, 0.0);
    maze->childCount = 1;
    ASSERT_TRUE(BuildMazeFromMap(maze, &map));
    gScrollSpeed = 1.0;
    Step();
    EXPECT_EQ(maze->angle, 0);
    for (int i = 0; i < 2; ++i) {
        const Part* pedestal = PieceA(maze, i);
        ASSERT_NE(pedestal, nullptr);
        EXPECT_EQ(pedestal->frame, 12);
        EXPECT_EQ(pedestal->radius, 256.0) << "drawn while its centre is within 256 of the screen";
    }
    gScrollSpeed = 0.0;
    Step();
    EXPECT_EQ(maze->childrenEnded, 1u);
    EXPECT_EQ(gShakeDuration, 4);
    for (int i = 0; i < 30; ++i) Step();
    const int turned = maze->angle;
    EXPECT_GT(turned, 20);
    gBossSlot = 1;
    int frames = 0;
    while (maze->childrenEnded == 1 && frames < 600) {
        Step();
        ++frames;
    }
    EXPECT_EQ(maze->angle % 512, 0);
    EXPECT_EQ(maze->angle, 512);
    EXPECT_EQ(frames, 512 - turned + 1);
    EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gBossSlot, -1);
}

// The first maze eases the scroll by 0.01 a frame toward 0.25 within 192 of the centre,
// 0.5 within 384 and 1.0 beyond, on either side, and holds it there.
TEST_F(Stage3ObjectsTest, FirstMazeEasesTheScrollToASpeedByItsDistanceFromTheCentre)
{
    const struct {
        double viewX, start, target;
    } cases[] = {
        {192.0, 0.27, 0.25},  {-192.0, 0.23, 0.25}, {193.0, 0.48, 0.5},   {-193.0, 0.52, 0.5},
        {384.0, 0.52, 0.5},   {-384.0, 0.48, 0.5},  {385.0, 0.98, 1.0},   {-385.0, 1.02, 1.0},
        {0.0, 0.26, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewX);
        InitAllEnemies();
        FreeAllObstacles();
        gScrollX = 0.0;
        FmfFixture f(2, 2, 4, 16, EMPTY_VALUE);
        FmfMap map{};
        ASSERT_TRUE(f.LoadInto(&map));
        Enemy* maze = Place(CODE_MAZE, 0, c.viewX - 16.0, 0.0);
        maze->childCount = 0;
        ASSERT_TRUE(BuildMazeFromMap(maze, &map));
        ASSERT_DOUBLE_EQ(maze->viewX, c.viewX);
        maze->radius = 1000.0;   // stays however far out it is placed
        gScrollSpeed = c.start;
        const double dir = c.target > c.start ? 1.0 : -1.0;
        const double expected[] = {c.start + 0.01 * dir, c.target, c.target, c.target};
        for (int frame = 0; frame < 4; ++frame) {
            Step();
            ASSERT_EQ(maze->state, ENEMY_ACTIVE);
            EXPECT_NEAR(gScrollSpeed, expected[frame], 1e-9) << "frame " << frame;
        }
    }
}

TEST_F(Stage3ObjectsTest, FirstMazeTurnsByDifficultyAndReversesOnHardOnceItHasPassedTheCentre)
{
    // The view scrolls right 4 px after each frame; the maze comes in at view x 40, so the
    // view x it reads (its last frame's) is 0 in frame 11 and first below 0 in frame 12.
    const struct {
        uint16_t difficulty;
        double turn;       // per frame, from the first frame
        bool reverses;     // from frame 12, by 0.05 a frame down to -1.0
    } cases[] = {
        {DIFF_EASY, 0.5, false},  {DIFF_NORMAL, 0.75, false}, {DIFF_HARD, 1.0, true},
        {DIFF_INSANE, 1.0, true}, {DIFF_ULTRA, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        InitAllEnemies();
        FreeAllObstacles();
        gScrollX = 0.0;
        gDifficulty = c.difficulty;
        FmfFixture f(2, 2, 4, 16, EMPTY_VALUE);
        FmfMap map{};
        ASSERT_TRUE(f.LoadInto(&map));
        Enemy* maze = Place(CODE_MAZE, 0, 24.0, 0.0);
        maze->childCount = 0;
        ASSERT_TRUE(BuildMazeFromMap(maze, &map));
        ASSERT_DOUBLE_EQ(maze->viewX, 40.0);
        std::vector<double> turns;
        for (int frame = 0; frame < 70; ++frame) {
            const double before = maze->angleF;
            Step();
            gScrollX -= 4.0;
            turns.push_back(std::fmod(maze->angleF - before + 1024.0 + 512.0, 1024.0) - 512.0);
        }
        ASSERT_EQ(maze->state, ENEMY_ACTIVE);
        for (int frame = 0; frame < 70; ++frame) {
            double expected = c.turn;
            if (c.reverses && frame >= 12) expected = std::max(1.0 - 0.05 * (frame - 11), -1.0);
            EXPECT_NEAR(turns[frame], expected, 1e-9) << "frame " << frame;
        }
        EXPECT_EQ(maze->angle, static_cast<int16_t>(maze->angleF));
    }
}

TEST_F(Stage3ObjectsTest, MazeThatFindsTheObstacleTableFullSpawnsNoChildren)
{
    FmfFixture f(2, 2, 4, 16, EMPTY_VALUE);
    f.At(1, 0, 0) = ChipValue(64 + 28 + 1);
    FmfMap map{};
    ASSERT_TRUE(f.LoadInto(&map));
    for (uint16_t& entry : gObstacleTable) entry = 0;
    gObstacleCount = OBSTACLE_TABLE_SIZE;
    Enemy* maze = Place(CODE_MAZE, 0, 0.0, 0.0);
    maze->childCount = 0;
    EXPECT_FALSE(BuildMazeFromMap(maze, &map));
    EXPECT_EQ(maze->state, ENEMY_REMOVE);
    EXPECT_EQ(CountType(28), 0) << "no orphaned children";
}

TEST_F(Stage3ObjectsTest, MazeWithoutItsFileIsDroppedQuietly)
{
    TempFolder empty(true);
    Enemy* maze = Place(CODE_MAZE, 0, 0.0, 0.0);
    Step();
    EXPECT_EQ(maze->typeId == -1 || maze->state == ENEMY_REMOVE, true);
    EXPECT_EQ(CountType(26) + CountType(28), 0);
}

// The big solid block, the underside picture and the four-cell walls: each child's solid
// box, reach and offset from its cell, as a maze built from a one-cell map gives them.
TEST_F(Stage3ObjectsTest, MazeChildrenTakeTheShapeOfTheirSubType)
{
    struct Row {
        int32_t code;   // 90 block, 92 wall
        int16_t sub;
        int16_t halfWidth, top, bottom;
        double radius;
        uint8_t obstacle;
        double dx, dy;   // added to the cell's corner at set-up
    };
    const Row rows[] = {
        {64 + 26, 0, 32, 32, 32, 48.0, 1, 32.0, 32.0},
        {64 + 26, 1, 0, 0, 0, 48.0, 1, 32.0, 32.0},
        {64 + 26, 2, 32, 32, 32, 48.0, 1, 32.0, 32.0},
        {64 + 26, 3, 0, 0, 0, 48.0, 1, 32.0, 32.0},
        {64 + 26, 4, 64, 32, 32, 96.0, 1, 32.0, 32.0},
        {64 + 26, 5, 64, 32, 32, 96.0, 1, 32.0, 32.0},
        {64 + 26, 6, 64, 32, 32, 96.0, 1, 32.0, 32.0},
        {64 + 26, 7, 64, 64, 64, 96.0, 1, 32.0, 32.0},
        {64 + 26, 8, 0, 0, 0, 256.0, 0, 32.0, 32.0},
        {64 + 28, 0, 16, 16, 16, 24.0, 1, 16.0, 16.0},
        {64 + 28, 1, 16, 16, 16, 24.0, 1, 16.0, 16.0},
        {64 + 28, 2, 32, 16, 16, 48.0, 1, 32.0, 16.0},
        {64 + 28, 3, 16, 32, 32, 48.0, 1, 16.0, 32.0},
        {64 + 28, 4, 64, 16, 16, 96.0, 1, 32.0, 16.0},
        {64 + 28, 5, 16, 64, 64, 96.0, 1, 16.0, 32.0},
        {64 + 28, 8, 0, 0, 0, 48.0, 0, 16.0, 16.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "type " << r.code - 64 << " sub-type " << r.sub);
        InitAllEnemies();
        FreeAllObstacles();
        FmfFixture f(4, 4, 4, 16, EMPTY_VALUE);
        f.At(1, 3, 2) = ChipValue(r.code + 1);   // column 3, row 2
        f.At(3, 3, 2) = ChipValue(32 + r.sub);
        FmfMap map{};
        ASSERT_TRUE(f.LoadInto(&map));
        Enemy* maze = Place(CODE_MAZE, 2, 0.0, 0.0);   // a maze that neither turns nor touches the scroll
        maze->childCount = 2;
        ASSERT_TRUE(BuildMazeFromMap(maze, &map));
        Enemy* child = nullptr;
        for (Enemy& e : gEnemies)
            if (e.typeId == r.code - 64) child = &e;
        ASSERT_NE(child, nullptr);
        Step();
        ASSERT_EQ(child->state, ENEMY_ACTIVE);
        EXPECT_EQ(child->sizeA, r.halfWidth);
        EXPECT_EQ(child->sizeB, r.top);
        EXPECT_EQ(child->sizeC, r.bottom);
        EXPECT_DOUBLE_EQ(child->radius, r.radius);
        EXPECT_EQ(child->isObstacle, r.obstacle);
        EXPECT_EQ(child->collisionMode == 0, r.obstacle == 0) << "the underside picture is not solid";
        EXPECT_DOUBLE_EQ(child->velX, 3 * 32 - 64.0 + r.dx);
        EXPECT_DOUBLE_EQ(child->velY, 2 * 32 - 64.0 + r.dy);
        EXPECT_EQ(child->childCount, r.code == 64 + 26 && r.sub < 8 ? r.sub : 0);
        InitAllParts();
    }
}

// A sub-type 7 block runs the doors' step with both ends at 0: it is drawn to the maze's
// centre line at 1.6 a frame, and there, with the scroll stopped, it rests 120 frames.
TEST_F(Stage3ObjectsTest, BigBlockSlidesToTheCentreLineAndRestsThere)
{
    Enemy* maze = nullptr;
    Enemy* block = OneBlockMaze(7, &maze);
    ASSERT_NE(block, nullptr);
    Step();
    ASSERT_DOUBLE_EQ(block->velX, 64.0);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_NEAR(block->velX, 64.0 - 16.0, 1e-9);
    EXPECT_NEAR(block->mapX, maze->mapX + block->velX, 1e-9);
    int frames = 10;
    while (block->velX != 0.0 && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 40);
    EXPECT_EQ(block->childrenDestroyed, 120u) << "arrived with the scroll stopped: a rest";
    EXPECT_EQ(block->childrenEnded, 1u);
}

// The sliding doors: open 160 px to their side at 1.6 a frame as soon as they exist and
// stay open while the scroll runs; with the scroll stopped they shut and open again,
// resting 120 frames at each end.
TEST_F(Stage3ObjectsTest, DoorsOpenWhileTheScrollRunsAndSwingWithRestsOnceItStops)
{
    struct Row {
        int16_t sub;
        double open;   // offset x it slides to first
    };
    const double shut = 3 * 32 - 64.0 + 32.0;
    for (const Row& r : {Row{5, shut - 160.0}, Row{6, shut + 160.0}}) {
        SCOPED_TRACE(testing::Message() << "sub-type " << r.sub);
        InitAllEnemies();
        FreeAllObstacles();
        gScrollSpeed = 1.0;
        Enemy* maze = nullptr;
        Enemy* door = OneBlockMaze(r.sub, &maze);
        ASSERT_NE(door, nullptr);
        Step();
        ASSERT_DOUBLE_EQ(door->velX, shut);
        const double way = r.open < shut ? -1.0 : 1.0;

        // Slides until it arrives at `to`, giving the frames it took.
        auto slide = [&](double to) {
            int frames = 0;
            while (door->velX != to && frames < 300) {
                Step();
                ++frames;
            }
            return frames;
        };

        for (int i = 0; i < 10; ++i) Step();
        EXPECT_NEAR(door->velX, shut + way * 16.0, 1e-9);
        EXPECT_NEAR(door->mapX, maze->mapX + door->velX, 1e-9);
        EXPECT_NEAR(10 + slide(r.open), 100, 1) << "160 px at 1.6 a frame";
        for (int i = 0; i < 30; ++i) Step();
        EXPECT_DOUBLE_EQ(door->velX, r.open) << "stays open while the scroll runs";
        EXPECT_EQ(door->childrenEnded, 0u);
        EXPECT_EQ(door->childrenDestroyed, 0u);

        gScrollSpeed = 0.0;
        Step();
        EXPECT_EQ(door->childrenEnded, 1u) << "at its end with the scroll stopped: turns";
        EXPECT_EQ(door->childrenDestroyed, 120u);
        for (int i = 0; i < 119; ++i) Step();
        EXPECT_DOUBLE_EQ(door->velX, r.open) << "rests";
        Step();
        EXPECT_NEAR(door->velX, r.open - way * 1.6, 1e-9) << "moves again 120 frames after it turned";
        EXPECT_NEAR(1 + slide(shut), 100, 1);
        EXPECT_EQ(door->childrenEnded, 0u);
        EXPECT_EQ(door->childrenDestroyed, 120u);
        for (int i = 0; i < 119; ++i) Step();
        EXPECT_DOUBLE_EQ(door->velX, shut);
        Step();
        EXPECT_NEAR(door->velX, shut + way * 1.6, 1e-9) << "and opens again";
        InitAllParts();
    }
}

// ---- the mid-boss ----

TEST_F(Stage3ObjectsTest, MidBossHoldsTheScrollOpensItsCoreAtScrollZeroAndPaysOnce)
{
    gScrollSpeed = 1.0;
    Enemy* m = Place(CODE_MIDBOSS, 0, 100.0, 0.0);
    for (int i = 0; i < 20; ++i) Step();
    Part* core = PieceB(m, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->frame, 1) << "closed while the scroll runs";
    EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0) << "right of the centre line";
    m->mapX = ViewToMapX(0.0);
    m->viewX = 0.0;
    Step();
    EXPECT_DOUBLE_EQ(gScrollSpeed, 0.0);
    // It opens a cell every third frame and can be hurt only from the frame it is open.
    std::vector<int> cells{core->frame};
    for (int i = 0; i < 12; ++i) {
        Step();
        cells.push_back(core->frame);
        EXPECT_EQ(core->hitPoints, core->frame == 4 ? 2800 : -1) << "cell " << core->frame;
    }
    const auto runs = SplitIntoRuns(cells);
    ASSERT_EQ(runs.order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_LE(runs.lengths[0], 3);
    EXPECT_EQ(runs.lengths[1], 3);
    EXPECT_EQ(runs.lengths[2], 3);
    EXPECT_EQ(core->frame, 4);
    EXPECT_EQ(core->hitPoints, 2800);
    // Its gauge: 150 for the whole core, shorter as it is hurt, never below 1.
    EXPECT_EQ(gBossGauge, 150);
    EXPECT_EQ(gBossGaugeVisible, 1);
    DamagePart(core, 2100);
    Step();
    EXPECT_EQ(gBossGauge, 37);
    DamagePart(core, 699);
    Step();
    EXPECT_EQ(gBossGauge, 1);
    DamagePart(core, 1);
    Step();
    EXPECT_EQ(core->state, PART_DESTROYED) << "burst";
    Step();
    EXPECT_EQ(m->state, ENEMY_DESTROYED);
    EXPECT_EQ(core->state, PART_REMOVE) << "gone before its mid-boss";
    const double endX = m->mapX, endY = m->mapY;
    Step();
    // Its last burst: one still, unturned effect of kind 4 on the back layer where it stood.
    int bursts = 0;
    for (int slot = 0; slot < EFFECT_POOL_SIZE; ++slot) {
        const Effect& fx = gEffects[slot];
        if (fx.state == EFFECT_FREE || fx.kind != 4) continue;
        ++bursts;
        EXPECT_LT(slot, EFFECT_LAYER1_FIRST) << "the back layer";
        EXPECT_EQ(fx.drawAngle, 0);
        EXPECT_EQ(fx.moveAngle, 0);
        EXPECT_EQ(fx.mapX, endX);
        EXPECT_EQ(fx.mapY, endY);
        EXPECT_EQ(fx.speed, 0.0);
        EXPECT_EQ(fx.scale, 1.0);
    }
    EXPECT_EQ(bursts, 1);
    for (int i = 0; i < 2; ++i) Step();
    EXPECT_EQ(m->typeId, -1);
    EXPECT_EQ(gScore, 50000);
    EXPECT_EQ(gBossSlot, 1);
    EXPECT_EQ(gShakeOn, 1);
    EXPECT_EQ(gShakeDuration, 60);
}

// The mid-boss's body meets the ship over four circles: 29 at (-36, -32) and (-36, 32),
// 24 at (15, -36) and (15, 36).
TEST_F(Stage3ObjectsTest, MidBossBodyTouchesOverItsFourCircles)
{
    Enemy* m = Place(CODE_MIDBOSS, 0, 100.0, 0.0);
    Step();
    ASSERT_EQ(m->state, ENEMY_ACTIVE);
    const int angle = m->angle;
    const struct { double dx, dy; } inside[] = {{-36, -32 - 27}, {-36, 32 + 27}, {15, -36 - 22}, {15, 36 + 22}};
    for (const auto& at : inside) {
        SCOPED_TRACE(testing::Message() << at.dx << ", " << at.dy);
        uint16_t slot = 0;
        const double x = RotateOffsetX(m->mapX, at.dx, at.dy, angle), y = RotateOffsetY(m->mapY, at.dx, at.dy, angle);
        EXPECT_NE(HitTestEnemyAndParts(m, HITTEST_CONTACT, 1, &slot, 0, nullptr, nullptr, nullptr, x, y), NO_HIT);
        EXPECT_EQ(slot, NO_SLOT) << "the body itself";
    }
    ExpectMetExactlyWithinCircles(m->mapX, m->mapY + m->drawOffsetY, angle, m->turnFrame >= 2,
                                  {{-36, -32, 29}, {-36, 32, 29}, {15, -36, 24}, {15, 36, 24}},
                                  [&](double px, double py) {
                                      return HitTestEnemyCircles(m, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                 nullptr);
                                  });
    // Its core within its own 32, from the frame after its set-up, where it is placed.
    Step();
    Part* core = PieceB(m, 0);
    ASSERT_NE(core, nullptr);
    // Every piece on its offset from the body, turned with it: the cannon and the core on
    // its centre, the six side turrets around.
    const struct { const Part* piece; double dx, dy; } layout[] = {
        {PieceA(m, 0), 0, 0},   {PieceA(m, 1), -41, -42}, {PieceA(m, 2), -11, -49}, {PieceA(m, 3), 18, -42},
        {PieceA(m, 4), -41, 42}, {PieceA(m, 5), -11, 49},  {PieceA(m, 6), 18, 42},   {core, 0, 0}};
    for (const auto& at : layout) {
        SCOPED_TRACE(testing::Message() << at.dx << ", " << at.dy);
        ASSERT_NE(at.piece, nullptr);
        EXPECT_NEAR(at.piece->viewX, RotateOffsetX(m->viewX, at.dx, at.dy, m->angle), 1e-9);
        EXPECT_NEAR(at.piece->viewY, RotateOffsetY(m->viewY, at.dx, at.dy, m->angle), 1e-9);
    }
    ExpectMetExactlyWithinCircles(core->mapX, core->mapY + core->drawOffsetY, core->drawAngle, core->turnFrame >= 2,
                                  {{0, 0, 32}}, [&](double px, double py) {
                                      return HitTestPartCircles(core, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                nullptr) != NO_HIT;
                                  });
}

// A maze turret can be neither shot nor touched until its gun has slid fully out.
TEST_F(Stage3ObjectsTest, MazeTurretIsUntouchableUntilItsGunIsOut)
{
    Enemy* t = Place(CODE_MIDBOSS, 1, 100.0, 0.0);
    Step();
    ASSERT_EQ(t->state, ENEMY_ACTIVE);
    const Part* gun = PieceA(t, 0);
    ASSERT_NE(gun, nullptr);
    // It slides out from -32 by 1.6 a frame, the first step in the frame it is made: 20
    // frames, held pointing along the turret.
    EXPECT_NEAR(gun->offsetX, -32.0 + 1.6, 1e-9);
    int out = -1, sliding = 1;
    for (int f = 1; f <= 60 && out < 0; ++f) {
        const double was = gun->offsetX;
        Step();
        if (was < 0.0) {
            EXPECT_EQ(t->collisionMode, 0) << "frame " << f;
            EXPECT_NEAR(gun->offsetX, std::min(0.0, was + 1.6), 1e-9) << "frame " << f;
            EXPECT_EQ(gun->drawAngle, t->angle) << "frame " << f;
            sliding += gun->offsetX != was;
        }
        if (gun->offsetX >= 0.0) out = f;
    }
    ASSERT_GT(out, 1);
    EXPECT_EQ(sliding, 20);
    Step();
    EXPECT_EQ(t->collisionMode, 2);
    ExpectMetExactlyWithinCircles(t->mapX, t->mapY + t->drawOffsetY, t->angle, t->turnFrame >= 2, {{0, 0, 16}},
                                  [&](double px, double py) {
                                      return HitTestEnemyCircles(t, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                 nullptr);
                                  });
}

// Out of time, the open core shuts for good: no longer hurt from that frame, one cell a
// third frame down to 1, where it stays.
TEST_F(Stage3ObjectsTest, MidBossCoreClosesForGoodOnceItsTimeIsUp)
{
    gDifficulty = DIFF_ULTRA;   // the shortest gun periods, for the silence below
    Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
    for (int i = 0; i < 16; ++i) Step();
    Part* core = PieceB(m, 0);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->frame, 4);
    ASSERT_EQ(core->hitPoints, 2800);
    m->timeLimit = 1;
    Step();
    ASSERT_EQ(m->phase, 100);
    EXPECT_EQ(core->hitPoints, -1);
    // Once restarted, the scroll is no longer held, though the mid-boss still stands left
    // of the centre line.
    gScrollSpeed = 1.0;
    std::vector<int> cells{core->frame};
    std::vector<int> changedAt;
    for (int i = 1; i <= 30; ++i) {
        Step();
        if (core->frame != cells.back()) {
            cells.push_back(core->frame);
            changedAt.push_back(i);
        }
    }
    EXPECT_EQ(cells.back(), 1);
    EXPECT_EQ(cells.size(), cells.front() == 4 ? 4u : 3u) << "one cell at a time";
    for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_EQ(changedAt[i] - changedAt[i - 1], 3);
    EXPECT_LE(changedAt.back(), 9);
    EXPECT_EQ(core->hitPoints, -1);
    EXPECT_EQ(gBossGaugeVisible, 0) << "nothing left to show";
    EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(m->timeLimit, 0);
    // Out of time its guns stay silent even with the scroll stopped again: a whole cannon
    // period (468) and three side-turret periods (156).
    gScrollSpeed = 0.0;
    int shots = 0;
    for (int i = 0; i < 470; ++i) {
        shots += static_cast<int>(StepMaking().size());
        EXPECT_EQ(PieceA(m, 0)->workPhase, 0) << "frame " << i;
    }
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(gBossSlot, 1);
}

// The cannon starts a burst only while it stands within 128 of the view.
TEST_F(Stage3ObjectsTest, MidBossCannonStartsABurstOnlyWithin128OfTheView)
{
    const struct {
        double viewX, viewY;
        bool burst;
    } rows[] = {{0.0, 319.0, true}, {0.0, 321.0, false}, {-511.0, 0.0, true}, {-513.0, 0.0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.viewX << ", " << row.viewY);
        SetUp();
        gDifficulty = DIFF_ULTRA;   // a burst at 126 of every 468
        Enemy* m = Place(CODE_MIDBOSS, 0, row.viewX, row.viewY);
        bool burst = false, glow = false;
        for (int i = 0; i < 470; ++i) {
            Step();
            if (const Part* cannon = PieceA(m, 0)) burst = burst || cannon->workPhase > 0;
            glow = glow || CountBullets(9) > 0;
        }
        EXPECT_EQ(burst, row.burst);
        EXPECT_EQ(glow, row.burst);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage3ObjectsTest, MidBossBeamComesBurstLengthMinus100FramesAfterTheGlow)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_NORMAL}, uint16_t{DIFF_HARD}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        gStageFrame = 1000;
        Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
        int glow = -1, beam = -1, sideShotsInBurst = 0;
        std::vector<int32_t> headModes;
        for (int i = 0; i < 4000 && beam < 0; ++i) {
            const int homingBefore = CountBullets(4);
            const double aimedBefore = PieceA(m, 0) ? PieceA(m, 0)->angle : 0.0;
            // Each laser head rides the cannon 82 px out, along it as it pointed when it
            // fired (the cannon turns after), at the raw 15.
            for (const Bullet& b : StepMaking()) {
                if (b.typeId != 9) continue;
                EXPECT_EQ(b.parentPart, PieceA(m, 0));
                EXPECT_EQ(b.angle, WrapAngleInt(static_cast<int32_t>(aimedBefore)));
                EXPECT_EQ(b.speed, 15.0);
                EXPECT_EQ(b.baseSpeed, 15.0);
                EXPECT_EQ(b.offsetX, 82.0);
                EXPECT_EQ(b.offsetY, 0.0);
                headModes.push_back(b.mode);
            }
            Part* cannon = PieceA(m, 0);
            if (glow < 0 && CountBullets(9) == 1) glow = i;
            if (glow >= 0 && cannon->workInts[3] == 1) beam = i;
            if (cannon->workPhase > 0 && CountBullets(4) > homingBefore) ++sideShotsInBurst;
        }
        ASSERT_GE(glow, 0);
        // The beam's frame pulls the cannon back by 8 along itself, eased by 0.5 a frame.
        Step();
        EXPECT_NEAR(std::hypot(PieceA(m, 0)->viewX - m->viewX, PieceA(m, 0)->viewY - m->viewY), 7.5, 1e-9);
        EXPECT_EQ(headModes, (std::vector<int32_t>{0, 24})) << "the glow's head, then the beam's";
        EXPECT_EQ(beam - glow, StretchDelayForEasy(140) - 100);
        EXPECT_EQ(beam - glow, difficulty <= DIFF_NORMAL ? 90 : 40);
        EXPECT_EQ(sideShotsInBurst, 0) << "the side turrets hold fire during a burst";
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The beam cannon follows the aim point by 6 a frame while idle; each burst, from the frame it
// starts (the glow) for its whole length (140 frames, stretched on EASY), it follows by only
// 1 a frame, then by 6 again. Out of time it swings back to 512 by 12 a frame and stays. The
// ship circles the mid-boss at 3 a frame, faster than a burst follows, slower than idle.
TEST_F(Stage3ObjectsTest, MidBossCannonTracksBySixIdleByOneThroughEachBurstAndSwingsBackOutOfTime)
{
    const auto turn = [](double from, double to, double step) {
        double d = std::fmod(to - from + 1536.0, 1024.0) - 512.0;
        if (std::abs(d) <= step) return to;
        const double r = std::fmod(from + (d > 0 ? step : -step) + 1024.0, 1024.0);
        return r;
    };
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_HARD}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        gStageFrame = 1000;
        // The ship below and to the right: far from the cannon's 512.
        gPlayerMapX = ViewToMapX(300.0);
        gPlayerMapY = ViewToMapY(150.0);
        Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
        Step();
        Part* cannon = PieceA(m, 0);
        ASSERT_NE(cannon, nullptr);
        std::vector<int> bursts, starts;
        int slow = 0, fast = 0;
        const int16_t length = static_cast<int16_t>(StretchDelayForEasy(140));
        // A burst every cannon period, on its phase.
        const int period = difficulty == DIFF_EASY ? 1728 : 984, phase = difficulty == DIFF_EASY ? 468 : 266;
        for (int i = 0; i < 3000 && bursts.size() < 2; ++i) {
            const double angle = cannon->angle;
            const int16_t left = cannon->workPhase;   // frames of the burst still to run
            const int glows = CountBullets(9);
            const int a = (100 + 3 * i) % 1024;
            gPlayerMapX = m->mapX + 300.0 * gCosTable[a];
            gPlayerMapY = m->mapY + 300.0 * gSinTable[a];
            Step();
            const double aim = AimAngleFromPoint(cannon->mapX, cannon->mapY);
            const bool started = left == 0 && CountBullets(9) > glows;
            if (started) {
                EXPECT_EQ(slow, 0);
                EXPECT_EQ(cannon->workPhase, length - 1);
                starts.push_back(i);
                EXPECT_EQ((cannon->fireClock - 1) % period, phase) << "frame " << i << ", counted before its tick";
            }
            if (left > 0 || started) {
                EXPECT_NEAR(cannon->angle, turn(angle, aim, 1.0), 1e-9) << "frame " << i;
                ++slow;
            } else {
                if (slow > 0) bursts.push_back(slow);
                slow = 0;
                EXPECT_NEAR(cannon->angle, turn(angle, aim, 6.0), 1e-9) << "frame " << i;
                ++fast;
            }
        }
        ASSERT_EQ(bursts.size(), 2u);
        for (int n : bursts) EXPECT_EQ(n, length) << "from the glow on";
        ASSERT_EQ(starts.size(), 2u);
        EXPECT_EQ(starts[1] - starts[0], period);
        EXPECT_GT(fast, 50);
        m->timeLimit = 1;
        Step();
        ASSERT_EQ(m->phase, 100);
        int back = 0;
        for (int i = 0; i < 80; ++i) {
            const double angle = cannon->angle;
            Step();
            ASSERT_EQ(cannon->workPhase, 0);
            EXPECT_NEAR(cannon->angle, turn(angle, 512.0, 12.0), 1e-9) << "frame " << i;
            back += cannon->angle != angle;
        }
        EXPECT_EQ(cannon->angle, 512.0);
        EXPECT_GT(back, 3);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// With the cannon kept idle, all six side turrets fire together: one homing shot each,
// straight out along the turret, at the difficulty's speed, every side-turret period.
TEST_F(Stage3ObjectsTest, MidBossSideTurretsFireOneHomingShotEachAlongTheTurretEveryPeriod)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_NORMAL}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* m = Place(CODE_MIDBOSS, 0, 0.0, 0.0);
        Step();
        ASSERT_EQ(m->state, ENEMY_ACTIVE);
        std::vector<int> volleyFrames;
        for (int frame = 0; frame < 1200 && volleyFrames.size() < 2; ++frame) {
            PieceA(m, 0)->fireCooldown = 10;   // no beam burst to hold the turrets
            std::vector<int> turns;   // each shot's angle from the body's
            for (const Bullet& b : StepMaking()) {
                ASSERT_EQ(b.typeId, 4);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 1.2));
                EXPECT_DOUBLE_EQ(b.baseSpeed, 1.2);
                const Part* from = nullptr;
                for (int i = 1; i <= 6; ++i) {
                    const Part* t = PieceA(m, i);
                    if (std::fabs(b.mapX - (t->mapX + 25.0 * gCosTable[b.angle])) < 1e-6 &&
                        std::fabs(b.mapY - (t->mapY + 25.0 * gSinTable[b.angle])) < 1e-6)
                        from = t;
                }
                ASSERT_NE(from, nullptr) << "a shot off every muzzle";
                EXPECT_EQ(b.angle, WrapAngleInt(static_cast<int32_t>(from->angle)));
                turns.push_back(WrapAngleInt(b.angle - m->angle));
            }
            if (turns.empty()) continue;
            std::sort(turns.begin(), turns.end());
            EXPECT_EQ(turns, (std::vector<int>{192, 256, 320, 704, 768, 832}));
            volleyFrames.push_back(frame);
            if (volleyFrames.size() > 1) continue;
            // Each turret is pulled back by 8 along itself, eased by 0.5 a frame.
            PieceA(m, 0)->fireCooldown = 10;
            Step();
            ++frame;
            for (int i = 1; i <= 6; ++i) {
                const Part* t = PieceA(m, i);
                const double restX = RotateOffsetX(m->viewX, t->offsetX, t->offsetY, m->angle);
                const double restY = RotateOffsetY(m->viewY, t->offsetX, t->offsetY, m->angle);
                EXPECT_NEAR(std::hypot(t->viewX - restX, t->viewY - restY), 7.5, 1e-9) << "turret " << i;
            }
        }
        ASSERT_EQ(volleyFrames.size(), 2u);
        EXPECT_EQ(volleyFrames[1] - volleyFrames[0], BalancedInterval(1, 80, 0));
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// What the other stage 3 guns let out first: the bullet kind, at twice the difficulty's
// speed for its base, how many in that frame, their angles, and the frames to the next.
// The aim point stands straight left of the object; the ring guns point outward.
TEST_F(Stage3ObjectsTest, GunsFirstShotsAndPeriodByDifficulty)
{
    struct Case {
        const char* name;
        int32_t code;
        int16_t subType;
        double viewX;
        uint16_t difficulty;
        int32_t bullet;
        double base;
        int count;      // -1: not looked at
        int angle;      // -1: one shot along each gate, 64 apart after the ring's own angle
        int16_t column;
        int32_t period;
        int otherAngle = -1;   // a second gun's angle, when two guns point apart
        double muzzle = 0.0;   // px out along the shot from a piece of the object (0: not looked at)
    };
    const Case cases[] = {
        {"maze turret gun, NORMAL", CODE_MIDBOSS, 1, 0.0, DIFF_NORMAL, 10, 2.4, 1, 512, 1, 30, -1, 23.0},
        {"maze turret gun, HARD", CODE_MIDBOSS, 1, 0.0, DIFF_HARD, 10, 2.4, 1, 512, 1, 30, -1, 23.0},
        {"small ring guns, NORMAL", CODE_RING_B, 1, -96.0, DIFF_NORMAL, 19, 2.0, 15, -1, 2, 4},
        {"small ring guns, ULTRA", CODE_RING_B, 1, -96.0, DIFF_ULTRA, 19, 2.0, 15, -1, 2, 4},
        // Its top and bottom guns reach past the view's edge, where shots are skipped.
        {"big ring guns, EASY", CODE_RING_A, 1, -208.0, DIFF_EASY, 18, 2.8, -1, -1, 2, 4},
        {"half's centre gun, NORMAL", CODE_HALF, 0, -40.0, DIFF_NORMAL, 4, 2.2, 1, 512, 1, 60, -1, 23.0},
        // The aim point far left lies past both arcs: the upper gun stops at 768, the
        // lower at 256. One of them may have its muzzle past the view's edge.
        {"half's side guns, EASY", CODE_HALF, 0, -40.0, DIFF_EASY, 1, 2.8, -1, 768, 1, 20, 256},
        {"half's side guns, NORMAL", CODE_HALF, 0, -40.0, DIFF_NORMAL, 1, 2.8, 2, 768, 1, 20, 256, 16.0},
        {"half's side guns, HARD", CODE_HALF, 0, -40.0, DIFF_HARD, 1, 2.8, -1, 768, 1, 20, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDifficulty = c.difficulty;
        Enemy* e = Place(c.code, c.subType, c.viewX, 0.0, c.code == CODE_HALF ? 0 : 512);
        gDecoyOut = 1;
        std::vector<int> fired;   // frames with a shot of the kind
        std::vector<Bullet> first;
        // A gun runs before its gate in the ring's list, so it points by the gate's angle
        // of the frame before: the ring's angle before the frame that fired.
        int16_t angleAtFirst = 0;
        for (int frame = 0; frame < 3000 && fired.size() < 2; ++frame) {
            gDecoyMapX = e->mapX - 300.0;
            gDecoyMapY = e->mapY;
            gDecoyX = MapToViewX(gDecoyMapX);
            gDecoyY = MapToViewY(gDecoyMapY);
            if (c.code == CODE_HALF) e->timeLimit = 3600;   // no sweep clock of its own, just the gun's
            const int16_t angleBefore = e->angle;
            std::vector<Bullet> made;
            for (const Bullet& b : StepMaking())
                if (b.typeId == c.bullet) made.push_back(b);
            if (made.empty()) continue;
            if (fired.empty()) {
                first = made;
                angleAtFirst = angleBefore;
                for (const Bullet& b : made) {
                    if (c.muzzle <= 0.0) break;
                    bool fromAPiece = false;
                    for (const Part& p : gParts)
                        fromAPiece = fromAPiece || (p.typeId >= 0 && p.owner == e &&
                                                    std::fabs(b.mapX - (p.mapX + c.muzzle * gCosTable[b.angle])) < 1e-9 &&
                                                    std::fabs(b.mapY - (p.mapY + c.muzzle * gSinTable[b.angle])) < 1e-9);
                    EXPECT_TRUE(fromAPiece) << c.muzzle << " px out along the shot from its gun";
                }
            }
            fired.push_back(frame);
        }
        gDecoyOut = 0;
        ASSERT_EQ(fired.size(), 2u);
        EXPECT_EQ(fired[1] - fired[0], BalancedInterval(c.column, c.period, 0));
        if (c.count >= 0) {
            EXPECT_EQ(static_cast<int>(first.size()), c.count);
        }
        std::set<int> turns;
        for (const Bullet& b : first) {
            EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, c.base));
            EXPECT_DOUBLE_EQ(b.baseSpeed, c.base);
            if (c.otherAngle >= 0) {
                EXPECT_TRUE(b.angle == c.angle || b.angle == c.otherAngle) << b.angle;
            } else if (c.angle >= 0) {
                EXPECT_EQ(b.angle, c.angle);
            } else {
                const int turn = WrapAngleInt(b.angle - angleAtFirst);
                EXPECT_EQ(turn % 64, 0) << b.angle << " on a ring at " << angleAtFirst;
                EXPECT_NE(turn, 0) << "the key carries no gun";
                turns.insert(turn);
            }
        }
        if (c.angle < 0) {
            EXPECT_EQ(turns.size(), first.size()) << "one shot a gate";
        }
        if (c.otherAngle >= 0 && c.count == 2) {
            std::multiset<int> both;
            for (const Bullet& b : first) both.insert(b.angle);
            EXPECT_EQ(both, (std::multiset<int>{c.angle, c.otherAngle})) << "one shot each way";
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A volley opens with the first shots of two opposite guns, outward along their arms;
// the next volley opens a volley period later.
TEST_F(Stage3ObjectsTest, WheelVolleyFirstShotsAndVolleyPeriodByDifficulty)
{
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_NORMAL}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* w = WheelReady();
        w->timeLimit = 1000000;
        std::vector<int> opened;   // the frames the volleys start
        std::vector<Bullet> first;  // the first shots of the pair that opens the first volley
        int hubAngle = 0, arm = 0, opener[2] = {0, 0};
        std::vector<int> openCells;   // the opening gun's cell each frame until its first shot
        for (int frame = 0; frame < 3000 && (opened.size() < 2 || first.empty()); ++frame) {
            const int32_t volley = static_cast<int32_t>(w->childrenDestroyed);
            const std::vector<Bullet> made = StepMaking();
            if (static_cast<int32_t>(w->childrenDestroyed) != volley) {
                opened.push_back(frame);
                // Side 1 opens with guns 4 and 10, side 0 with 1 and 7 (list index = gun + 8).
                opener[0] = w->childCount == 1 ? 12 : 9;
                opener[1] = opener[0] + 6;
            }
            if (opened.empty() || !first.empty()) continue;
            openCells.push_back(PieceA(w, opener[0])->frame);
            for (const Bullet& b : made)
                for (int g : opener)
                    if (b.typeId == 16 && b.mapX == PieceA(w, g)->mapX && b.mapY == PieceA(w, g)->mapY)
                        first.push_back(b);
            if (first.empty()) continue;
            hubAngle = static_cast<int>(PieceA(w, 0)->drawAngle);
            arm = opener[0] == 12 ? 256 : 0;
        }
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[1] - opened[0], BalancedInterval(1, 48, 0));
        ASSERT_EQ(first.size(), 2u);
        // The gun opens a cell every third frame up to 4.
        std::vector<size_t> steps;
        for (size_t i = 1; i < openCells.size(); ++i) {
            if (openCells[i] == openCells[i - 1]) continue;
            EXPECT_EQ(openCells[i], openCells[i - 1] + 1);
            steps.push_back(i);
        }
        ASSERT_GE(steps.size(), 2u);
        EXPECT_EQ(openCells.back(), 4);
        for (size_t k = 1; k < steps.size(); ++k) EXPECT_EQ(steps[k] - steps[k - 1], 3u) << "step " << k;
        std::set<int> angles;
        for (const Bullet& b : first) {
            EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 1.6));
            EXPECT_DOUBLE_EQ(b.baseSpeed, 1.6);
            angles.insert(b.angle);
        }
        EXPECT_EQ(angles, (std::set<int>{WrapAngleInt(hubAngle + arm), WrapAngleInt(hubAngle + arm + 512)}));
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Through the entry every piece keeps the cell it was made with: the guns closed at 1, the
// pods closed at 5 and untouchable. Once the wheel circles, the pods open a cell every third
// frame and take their 2400 hit points in the frame they reach 8, not before.
TEST_F(Stage3ObjectsTest, WheelPiecesHoldTheirFirstCellsThroughTheEntryThenThePodsOpenEveryThirdFrame)
{
    Enemy* w = Place(CODE_WHEEL, 0, 0.0, 0.0);
    Step();
    const auto firstCell = [](int i) { return i == 0 ? -1 : i <= 4 ? 5 : i <= 8 ? 0 : 1; };
    int entry = 0;
    for (; entry < 300 && w->phase < 0; ++entry) {
        for (int i = 0; i <= 20; ++i) {
            const Part* p = PieceA(w, i);
            ASSERT_NE(p, nullptr) << "piece " << i;
            EXPECT_EQ(p->frame, firstCell(i)) << "piece " << i << ", entry frame " << entry;
            if (i >= 1 && i <= 4) {
                EXPECT_EQ(p->hitPoints, -1) << "pod " << i << ", entry frame " << entry;
            }
        }
        Step();
    }
    ASSERT_EQ(w->phase, 0);
    EXPECT_GT(entry, 20);
    std::vector<int> changes;   // frames into the circling at which pod 1 opens a cell
    int cell = PieceA(w, 1)->frame;
    for (int f = 0; f < 20; ++f) {
        for (int i = 1; i <= 4; ++i) {
            const Part* pod = PieceA(w, i);
            EXPECT_EQ(pod->hitPoints, pod->frame == 8 ? 2400 : -1) << "pod " << i << " in cell " << pod->frame;
            EXPECT_EQ(pod->frame, PieceA(w, 1)->frame) << "the pods open together";
        }
        if (PieceA(w, 1)->frame != cell) {
            EXPECT_EQ(PieceA(w, 1)->frame, cell + 1);
            changes.push_back(f);
            cell = PieceA(w, 1)->frame;
        }
        Step();
    }
    EXPECT_EQ(cell, 8) << "and stay open";
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_LE(changes[0], 3);
    EXPECT_EQ(changes[1] - changes[0], 3);
    EXPECT_EQ(changes[2] - changes[1], 3);
}

// A gun that starts firing opens a cell every third frame from 1 to 4; from the frame it is
// open it counts: its first shot at 57/45/15 (EASY/NORMAL/ULTRA), its second at 115/90/31,
// and at 172/135/46 it is idle and closes at once, a cell every third frame back to 1.
// The volleys fall where the body's clock meets half the volley period: 172 of 345, 135 of
// 271, 46 of 93.
TEST_F(Stage3ObjectsTest, WheelGunOpensFiresTwiceAndClosesOnItsOwnCount)
{
    const struct {
        uint16_t difficulty;
        int first, second, end, period, phase;
    } rows[] = {{DIFF_EASY, 57, 115, 172, 345, 172},
                {DIFF_NORMAL, 45, 90, 135, 271, 135},
                {DIFF_ULTRA, 15, 31, 46, 93, 46}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.difficulty);
        SetUp();
        gDifficulty = row.difficulty;
        Enemy* w = WheelReady();
        w->timeLimit = 1000000;
        int gun = -1, start = -1;
        std::vector<int> cells, shots;   // the gun's cell each frame from its start; frames it fired
        std::vector<int> volleyAges;
        int idle = -1;
        for (int frame = 0; frame < 2000 && (idle < 0 || frame < start + idle + 10); ++frame) {
            uint16_t before[21] = {};
            for (int g = 9; g <= 20; ++g) before[g] = PieceA(w, g)->workPhase;
            const int32_t volley = static_cast<int32_t>(w->childrenDestroyed);
            const int32_t age = w->age;
            const std::vector<Bullet> made = StepMaking();
            if (static_cast<int32_t>(w->childrenDestroyed) != volley) volleyAges.push_back(age);
            for (int g = 9; g <= 20 && gun < 0; ++g)
                if (before[g] == 0 && PieceA(w, g)->workPhase > 0) {
                    gun = g;
                    start = frame;
                }
            if (gun < 0) continue;
            const Part* p = PieceA(w, gun);
            cells.push_back(p->frame);
            for (const Bullet& b : made)
                if ((b.typeId == 16 || b.typeId == 17) && b.mapX == p->mapX && b.mapY == p->mapY)
                    shots.push_back(frame - start);
            if (idle < 0 && p->workPhase == 0) idle = frame - start;
        }
        ASSERT_GE(gun, 0);
        ASSERT_FALSE(volleyAges.empty());
        for (int age : volleyAges) EXPECT_EQ(age % row.period, row.phase) << "volley at age " << age;
        // Frame 0 is the one the gun starts in; it opens on the 3rd, 6th and 9th counts.
        ASSERT_GT(cells.size(), 10u);
        EXPECT_EQ(cells[0], 1);
        EXPECT_EQ(cells[1], 2);
        EXPECT_EQ(cells[3], 2);
        EXPECT_EQ(cells[4], 3);
        EXPECT_EQ(cells[6], 3);
        EXPECT_EQ(cells[7], 4);
        // Open in frame 7, which is count 1.
        EXPECT_EQ(shots, (std::vector<int>{6 + row.first, 6 + row.second}));
        EXPECT_EQ(idle, 6 + row.end);
        ASSERT_GT(cells.size(), static_cast<size_t>(idle + 7));
        EXPECT_EQ(cells[idle - 1], 4);
        EXPECT_EQ(cells[idle], 3) << "closing in the frame it goes idle";
        EXPECT_EQ(cells[idle + 2], 3);
        EXPECT_EQ(cells[idle + 3], 2);
        EXPECT_EQ(cells[idle + 5], 2);
        EXPECT_EQ(cells[idle + 6], 1);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The maze turret's gun, held within 255 of its turret, fires only while the aim lies
// within 15 of where it points, and only with its muzzle (23 out) at least 8 inside the
// view; each shot pulls it back by 4.
TEST_F(Stage3ObjectsTest, MazeTurretGunFiresOnlyCloseToItsAimWithItsMuzzleInView)
{
    const struct {
        const char* name;
        double viewX;   // the turret's, pointing left
        int aim;        // the aim point's angle from the gun
        bool fires;
    } rows[] = {
        {"aim 15 past its reach", 0.0, 512 + 255 + 15, true},
        {"aim 16 past its reach", 0.0, 512 + 255 + 16, false},
        {"muzzle 8.5 inside the view", 23.0 + 8.5 - 384.0, 512, true},
        {"muzzle 7.5 inside the view", 23.0 + 7.5 - 384.0, 512, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        gDifficulty = DIFF_ULTRA;   // a shot every 58
        gStageFrame = 1000;
        Enemy* t = Place(CODE_MIDBOSS, 1, row.viewX, 0.0);
        Step();
        Part* gun = PieceA(t, 0);
        ASSERT_NE(gun, nullptr);
        // The aim point 200 out from where the gun stands once out (on its turret), a quarter
        // step off the wanted angle so that it reads exactly.
        gDecoyOut = 1;
        for (double off : {-0.25, 0.25}) {
            const double r = (row.aim + off) * 2.0 * M_PI / 1024.0;
            gDecoyMapX = t->mapX + 200.0 * std::cos(r);
            gDecoyMapY = t->mapY + 200.0 * std::sin(r);
            if (AngleBetween(t->mapX, t->mapY, gDecoyMapX, gDecoyMapY) == row.aim) break;
        }
        ASSERT_EQ(AngleBetween(t->mapX, t->mapY, gDecoyMapX, gDecoyMapY), row.aim);
        int shots = 0;
        double pulledBack = -1.0;
        for (int i = 0; i < 200; ++i) {
            const double tx = t->mapX, ty = t->mapY;
            const bool first = shots == 0;
            for (const Bullet& b : StepMaking()) {
                ASSERT_EQ(b.typeId, 10);
                ++shots;
            }
            if (first && shots > 0) {
                // The gun stands on its turret; the shot's frame pulls it back along itself.
                Step();
                pulledBack = std::hypot(gun->mapX - tx, gun->mapY - ty);
            }
        }
        gDecoyOut = 0;
        EXPECT_EQ(shots > 0, row.fires);
        if (row.fires) {
            EXPECT_NEAR(pulledBack, 3.5, 1e-9) << "4, less the 0.5 it eases back each frame";
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage3ObjectsTest, MazeTurretRevives160FramesAfterEachKillAndPaysEachTime)
{
    Enemy* t = Place(CODE_MIDBOSS, 1, 0.0, 0.0);
    for (int i = 0; i < 25; ++i) Step();
    EXPECT_EQ(t->collisionMode, 2) << "gun out";
    for (int kill = 1; kill <= 2; ++kill) {
        DamageEnemy(t, 48);
        Step();
        EXPECT_EQ(t->state, ENEMY_FINISHED);
        EXPECT_EQ(gScore, 1200 * kill);
        for (int i = 0; i < 159; ++i) Step();
        EXPECT_EQ(t->state, ENEMY_FINISHED);
        EXPECT_EQ(PieceA(t, 0)->offsetX, -32.0) << "the gun sunk with it";
        Step();
        EXPECT_EQ(t->state, ENEMY_ACTIVE);
        EXPECT_EQ(t->hitPoints, 48);
        EXPECT_EQ(t->collisionMode, 0) << "shots pass until the gun is out again";
        for (int i = 0; i < 25; ++i) Step();
        EXPECT_EQ(t->collisionMode, 2);
    }
}

// ---- the rings ----

TEST_F(Stage3ObjectsTest, RingModeFollowsTheDistanceOnlyAtItsEndsAndGatesEndAtThreeOrSeven)
{
    Enemy* r = Place(CODE_RING_B, 1, -96.0, 0.0);
    Step();
    ASSERT_EQ(r->state, ENEMY_ACTIVE);
    const double R = 88.0;
    auto at = [r](double d) {
        gPlayerMapX = r->mapX + d;
        gPlayerMapY = r->mapY;
    };
    at(R + 1);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(static_cast<int32_t>(r->childrenEnded), -32);
    Part* gate = PieceB(r, 2);
    EXPECT_EQ(gate->frame, 3) << "outside: gates at 3";
    at(R);   // exactly R counts as inside
    Step();
    EXPECT_EQ(static_cast<int32_t>(r->childrenEnded), -31);
    at(R + 50);   // out again at once: the first change completes first
    for (int i = 0; i < 62; ++i) Step();
    EXPECT_EQ(static_cast<int32_t>(r->childrenEnded), 31);
    EXPECT_EQ(gate->frame, 3) << "a gate at its end holds while c travels";
    Step();
    EXPECT_EQ(static_cast<int32_t>(r->childrenEnded), 32);
    Step();
    EXPECT_EQ(static_cast<int32_t>(r->childrenEnded), 31) << "then it heads back out";
    for (int i = 0; i < 63; ++i) Step();
    at(R - 1);
    for (int i = 0; i < 64 + 21; ++i) Step();
    EXPECT_EQ(static_cast<int32_t>(r->childrenEnded), 32);
    EXPECT_EQ(gate->frame, 7) << "inside: gates at 7, 20 frames after c arrived";
}

// The ring's sixteen segments stand on its circle of 88, a sixteenth of a turn apart from
// half a step past 0; its gates on the same circle at whole steps.
// The hub is solid to the other weapons' shots over its own circle, 30 across the large
// twin and 15 across the small one: a shot of radius 4 ends on it closer than that plus 4,
// and flies on half a pixel beyond, without hurting it.
TEST_F(Stage3ObjectsTest, ARingsHubStopsShotsOverItsOwnCircle)
{
    struct Row { int32_t code; double circle; };
    for (const Row row : {Row{CODE_RING_A, 30.0}, Row{CODE_RING_B, 15.0}}) {
        SCOPED_TRACE(testing::Message() << "hub circle " << row.circle);
        SetUp();
        Enemy* hub = Place(row.code, 1, 0.0, 0.0);
        Step();
        ASSERT_EQ(hub->state, ENEMY_ACTIVE);
        for (const double angle : {0.0, 256.0, 640.0}) {
            for (const double reach : {row.circle + 3.5, row.circle + 4.5}) {
                SCOPED_TRACE(testing::Message() << "shot " << reach << " out at " << angle);
                MakeShot(60, RotateOffsetX(hub->mapX, reach, 0.0, angle), RotateOffsetY(hub->mapY, reach, 0.0, angle), 4, 100);
                TestPlayerShotsOnEnemy(hub);
                EXPECT_EQ(gPlayerShots.state[60] != SHOT_FLYING, reach < row.circle + 4.0);
                EXPECT_EQ(hub->hitPoints, -1);
                gPlayerShots.state[60] = SHOT_FREE;
            }
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage3ObjectsTest, RingSegmentsAndGatesStandOnTheRingsCircle)
{
    Enemy* r = Place(CODE_RING_B, 1, -96.0, 0.0);
    Step();
    ASSERT_EQ(r->state, ENEMY_ACTIVE);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const Part* segment = PieceA(r, i);
        ASSERT_NE(segment, nullptr);
        EXPECT_NEAR(segment->offsetX, RotateOffsetX(0.0, 88.0, 0.0, i * 64 + 32), 1e-9);
        EXPECT_NEAR(segment->offsetY, RotateOffsetY(0.0, 88.0, 0.0, i * 64 + 32), 1e-9);
        if (i == 0) continue;
        const Part* gate = PieceB(r, 2 * i);
        ASSERT_NE(gate, nullptr);
        EXPECT_NEAR(gate->offsetX, RotateOffsetX(0.0, 88.0, 0.0, i * 64), 1e-9);
        EXPECT_NEAR(gate->offsetY, RotateOffsetY(0.0, 88.0, 0.0, i * 64), 1e-9);
    }
}

// A ring spins by its count times the difficulty's rate of 1.2, read unblended.
TEST_F(Stage3ObjectsTest, RingSpinsByItsCountAtTheDifficultysRate)
{
    for (const uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_NORMAL}, uint16_t{DIFF_HARD}}) {
        SCOPED_TRACE(difficulty);
        SetUp();
        gDifficulty = difficulty;
        Enemy* r = Place(CODE_RING_B, 1, -96.0, 0.0);
        Step();
        ASSERT_EQ(r->state, ENEMY_ACTIVE);
        ASSERT_EQ(r->phase, 0);
        ASSERT_NE(r->childCount, 0);
        for (int f = 0; f < 5; ++f) {
            const double before = r->scratch1;
            Step();
            EXPECT_NEAR(std::remainder(r->scratch1 - before, 1024.0), BalancedRate(1, 1.2, 0) * r->childCount, 1e-9);
        }
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// With the ship inside the ring the gates swing over and every gun fires toward the hub:
// one shot a gate, each at the ring's angle + 64 k + 512, at the scaled 2.0.
TEST_F(Stage3ObjectsTest, RingGunsFireInwardOnceTheShipIsInsideTheRing)
{
    Enemy* r = Place(CODE_RING_B, 1, -96.0, 0.0);
    Step();
    ASSERT_EQ(r->state, ENEMY_ACTIVE);
    gPlayerMapX = r->mapX;
    gPlayerMapY = r->mapY;
    gShieldGrace = 60000;
    std::vector<Bullet> volley;
    int16_t angleBefore = 0;
    for (int i = 0; i < 600 && volley.empty(); ++i) {
        bool inward = true;
        for (int g = 1; g <= 15; ++g) inward = inward && PieceB(r, 2 * g) && PieceB(r, 2 * g)->frame == 7;
        angleBefore = r->angle;
        const std::vector<Bullet> made = StepMaking();
        if (inward)
            for (const Bullet& b : made)
                if (b.typeId == 19) volley.push_back(b);
    }
    gShieldGrace = 0;
    ASSERT_EQ(volley.size(), 15u);
    std::set<int> turns;
    for (const Bullet& b : volley) {
        const int turn = WrapAngleInt(b.angle - angleBefore - 512);
        EXPECT_EQ(turn % 64, 0) << b.angle << " on a ring at " << angleBefore;
        EXPECT_NE(turn, 0) << "the key carries no gun";
        turns.insert(turn);
        EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.0));
        EXPECT_DOUBLE_EQ(b.baseSpeed, 2.0);
    }
    EXPECT_EQ(turns.size(), 15u) << "one shot a gate";
}

// A ring gun hangs G (31, 15) out from its gate and shoots from M (17, 10) beyond, both
// along the gate pointing outward, or back across it toward the hub; each shot pulls the
// gun back by the twin's recoil (4, 2). The ring is held still so that every piece stands
// where it stood the frame before.
TEST_F(Stage3ObjectsTest, RingGunsShootFromTheirOffsetAndMuzzleAlongTheGateAndRecoil)
{
    const struct {
        int32_t code;
        double placeX, offset, reach, recoil;
        int32_t shot;
    } twins[] = {{CODE_RING_A, -208.0, 31.0, 31.0 + 17.0, 4.0, 18}, {CODE_RING_B, -96.0, 15.0, 15.0 + 10.0, 2.0, 19}};
    for (const auto& t : twins)
        for (const bool inside : {false, true}) {
            SCOPED_TRACE(testing::Message() << t.code << (inside ? " inward" : " outward"));
            SetUp();
            gDifficulty = DIFF_ULTRA;
            gStageFrame = 1000;
            Enemy* r = Place(t.code, 1, t.placeX, 0.0);
            Step();
            ASSERT_EQ(r->state, ENEMY_ACTIVE);
            r->childCount = 0;   // no turn
            gPlayerMapX = r->mapX + (inside ? 0.0 : 2000.0);
            gPlayerMapY = r->mapY;
            gShieldGrace = 60000;
            std::vector<Bullet> volley;
            for (int i = 0; i < 300 && volley.empty(); ++i) {
                // Shown since the frame before, so that it points along its gate already.
                const bool ready = PieceB(r, 2)->frame == (inside ? 7 : 3) && PieceB(r, 1)->frame == 1;
                for (const Bullet& b : StepMaking())
                    if (ready && b.typeId == t.shot) volley.push_back(b);
            }
            ASSERT_FALSE(volley.empty());
            int matched = 0;
            for (const Bullet& b : volley)
                for (int g = 1; g <= 15; ++g) {
                    const Part* gate = PieceB(r, 2 * g);
                    const double a = gate->drawAngle;
                    if (std::fabs(b.mapX - (gate->mapX + (inside ? -t.reach : t.reach) * gCosTable[static_cast<int>(a)])) < 1e-6 &&
                        std::fabs(b.mapY - (gate->mapY + (inside ? -t.reach : t.reach) * gSinTable[static_cast<int>(a)])) < 1e-6) {
                        ++matched;
                        EXPECT_EQ(b.angle, WrapAngleInt(static_cast<int32_t>(a) + (inside ? 512 : 0)));
                    }
                }
            EXPECT_EQ(matched, static_cast<int>(volley.size()));
            Step();
            const Part* gate = PieceB(r, 2);
            const Part* gun = PieceB(r, 1);
            EXPECT_NEAR(std::hypot(gun->mapX - gate->mapX, gun->mapY - gate->mapY), t.offset - (t.recoil - 0.5), 1e-6)
                << "pulled back toward its gate, less the 0.5 it eases back each frame";
            gShieldGrace = 0;
            TearDown();
            StoreSetFolder(store.path().string());
        }
}

// Once the ring mode has reached an end, a gate steps one frame on every fifth frame
// (counting the frame the mode arrived): 3 to 7 inside, 7 to 3 outside, 20 frames each way.
TEST_F(Stage3ObjectsTest, GatesStepOnEveryFifthFrameOnceTheRingModeHasArrived)
{
    Enemy* r = Place(CODE_RING_B, 1, -96.0, 0.0);
    Step();
    ASSERT_EQ(r->state, ENEMY_ACTIVE);
    const double R = 88.0;
    gPlayerMapX = r->mapX + R + 40.0;
    gPlayerMapY = r->mapY;
    for (int i = 0; i < 30; ++i) Step();
    const Part* gate = PieceB(r, 2);
    ASSERT_EQ(gate->frame, 3);
    for (const int32_t end : {32, -32}) {
        SCOPED_TRACE(end);
        gPlayerMapX = r->mapX + (end > 0 ? R - 40.0 : R + 40.0);
        int arrived = -1;
        std::vector<int> steps;
        int16_t last = gate->frame;
        for (int f = 0; f < 64 + 30; ++f) {
            Step();
            if (arrived < 0 && static_cast<int32_t>(r->childrenEnded) == end) arrived = f;
            if (gate->frame != last) steps.push_back(arrived < 0 ? -1 : f - arrived + 1);
            last = gate->frame;
        }
        ASSERT_GE(arrived, 0);
        EXPECT_EQ(steps, (std::vector<int>{5, 10, 15, 20}));
        EXPECT_EQ(gate->frame, end > 0 ? 7 : 3);
    }
}

// A gate caught mid-swing when the ring mode leaves an end keeps swinging the same way
// on every fifth count while the mode travels: toward 3 while it rises, toward 7 while it falls.
TEST_F(Stage3ObjectsTest, GatesCaughtMidSwingFinishItWhileTheModeTravels)
{
    Enemy* r = Place(CODE_RING_B, 1, -96.0, 0.0);
    Step();
    ASSERT_EQ(r->state, ENEMY_ACTIVE);
    const Part* gate = PieceB(r, 2);
    ASSERT_EQ(gate->frame, 5) << "set up half-way";
    struct Change {
        int frame;   // frames since the mode left its end
        int cell;
    };
    auto swing = [r, gate] {
        std::vector<Change> changes;
        const int32_t from = static_cast<int32_t>(r->childrenEnded);
        int16_t last = gate->frame;
        for (int f = 1; f <= 63; ++f) {
            Step();
            const int32_t c = static_cast<int32_t>(r->childrenEnded);
            EXPECT_TRUE(c > -32 && c < 32) << "still travelling from " << from;
            if (gate->frame != last) changes.push_back({f, gate->frame});
            last = gate->frame;
        }
        return changes;
    };
    auto same = [](const std::vector<Change>& got, const std::vector<Change>& want) {
        if (got.size() != want.size()) return false;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i].frame != want[i].frame || got[i].cell != want[i].cell) return false;
        return true;
    };
    // Inside from the first frame: the mode rises while the gate stands at 5.
    gPlayerMapX = r->mapX;
    gPlayerMapY = r->mapY;
    EXPECT_TRUE(same(swing(), {{5, 4}, {10, 3}}));
    Step();
    ASSERT_EQ(static_cast<int32_t>(r->childrenEnded), 32);
    for (int i = 0; i < 9; ++i) Step();
    ASSERT_EQ(gate->frame, 5) << "half-way out again";
    gPlayerMapX = r->mapX + 500.0;
    EXPECT_TRUE(same(swing(), {{5, 6}, {10, 7}}));
}

// The ring's starting angle: on EASY and NORMAL 768 for a turn factor of -1 (sub-type 0)
// and 256 for a positive one; on the harder difficulties 0.
TEST_F(Stage3ObjectsTest, RingStartAngleFollowsDifficultyAndTurnDirection)
{
    struct Case {
        uint16_t difficulty;
        int16_t subType;
        int16_t angle;
    };
    const Case cases[] = {
        {DIFF_EASY, 0, 768},  {DIFF_EASY, 2, 256},  {DIFF_NORMAL, 0, 768}, {DIFF_NORMAL, 1, 256},
        {DIFF_HARD, 0, 0},    {DIFF_HARD, 1, 0},    {DIFF_INSANE, 0, 0},   {DIFF_ULTRA, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " sub-type " << c.subType);
        InitAllEnemies();
        InitAllParts();
        gDifficulty = c.difficulty;
        Enemy* r = Place(CODE_RING_A, c.subType, -208.0, 0.0);
        Step();
        ASSERT_EQ(r->state, ENEMY_ACTIVE);
        EXPECT_EQ(r->angle, c.angle);
    }
}

// Each twin's pieces by its own table: a plain segment, the key and a gate are met exactly
// within their circles; the key and the gates carry their hit points, the key its score.
TEST_F(Stage3ObjectsTest, RingPiecesCarryTheirTwinsCirclesHitPointsAndScore)
{
    struct Twin {
        int32_t code;
        double placeX;
        int segment, key, gate, broken;
        int32_t keyHitPoints, keyScore, gateHitPoints;
        double moveX, moveY;   // from the placement to the hub
    };
    for (const Twin t : {Twin{CODE_RING_A, -208.0, 16, 16, 26, 26, 800, 5600, 700, 208.0, 16.0},
                         Twin{CODE_RING_B, -96.0, 8, 8, 13, 13, 400, 4000, 350, 96.0, 0.0}}) {
        SCOPED_TRACE(t.code);
        SetUp();
        Enemy* r = Place(t.code, 0, t.placeX, 0.0);
        gPlayerMapX = r->mapX + 2000.0;
        Step();
        EXPECT_DOUBLE_EQ(r->viewX, t.placeX + t.moveX);
        EXPECT_DOUBLE_EQ(r->viewY, t.moveY);
        Step();
        Part* key = PieceB(r, 0);
        Part* gate = PieceB(r, 2);
        Part* segment = PieceA(r, 0);
        ASSERT_NE(key, nullptr);
        ASSERT_NE(gate, nullptr);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(key->hitPoints, t.keyHitPoints);
        EXPECT_EQ(key->scoreValue, t.keyScore);
        EXPECT_EQ(gate->hitPoints, t.gateHitPoints);
        EXPECT_EQ(segment->hitPoints, -1);
        const std::pair<Part*, int> pieces[] = {{segment, t.segment}, {key, t.key}, {gate, t.gate}};
        for (const auto& [p, radius] : pieces) {
            SCOPED_TRACE(radius);
            // Solid to the ship as well.
            uint16_t slot = NO_SLOT;
            EXPECT_NE(HitTestEnemyAndParts(r, HITTEST_CONTACT, 1, &slot, 0, nullptr, nullptr, nullptr, p->mapX,
                                           p->mapY + p->drawOffsetY),
                      NO_HIT);
            ExpectMetExactlyWithinCircles(p->mapX, p->mapY + p->drawOffsetY, p->drawAngle, p->turnFrame >= 2,
                                          {{0, 0, radius}}, [&](double px, double py) {
                                              return HitTestPartCircles(p, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                        nullptr, nullptr) != NO_HIT;
                                          });
        }
        // A gate shot down stays as a broken piece over a circle of its own, never hurt again.
        DamagePart(gate, t.gateHitPoints);
        Step();
        Step();
        ASSERT_EQ(gate->frame, 8);
        EXPECT_EQ(gate->hitPoints, -1);
        ExpectMetExactlyWithinCircles(gate->mapX, gate->mapY + gate->drawOffsetY, gate->drawAngle,
                                      gate->turnFrame >= 2, {{0, 0, t.broken}}, [&](double px, double py) {
                                          return HitTestPartCircles(gate, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                    nullptr, nullptr) != NO_HIT;
                                      });
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage3ObjectsTest, BrokenKeyStopsTheRingAndBreaksEveryGateAndOneShotGateHidesOnlyItsGun)
{
    Enemy* r = Place(CODE_RING_A, 0, -208.0, 0.0);
    gPlayerMapX = r->mapX + 2000.0;
    for (int i = 0; i < 30; ++i) Step();
    Part* gate2 = PieceB(r, 2);
    DamagePart(gate2, 700);
    Step();
    Step();
    EXPECT_EQ(gate2->frame, 8);
    // The gate's dying frame takes its gun with it (the dispatcher's rule for a part whose
    // parent dies): hidden for good, it neither draws nor fires.
    EXPECT_TRUE(Hidden(PieceB(r, 1))) << "its gun hidden";
    EXPECT_FALSE(Hidden(PieceB(r, 3))) << "the next gun shows";
    DamagePart(PieceB(r, 0), 800);
    Step();
    Step();
    EXPECT_EQ(r->phase, 1);
    const int16_t angle = r->angle;
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(r->angle, angle) << "frozen";
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(PieceB(r, 2 * i)->frame, 8) << "gate " << i;
        EXPECT_TRUE(Hidden(PieceB(r, 2 * i - 1))) << "gun " << i;
    }
    EXPECT_EQ(gScore, 5600) << "the key's score; gates have none";
}

// Both rings' shots keep their course over the map while the view scrolls (each frame the
// view position moves by the velocity less the scroll's own motion) and run through
// animation cells 4 to 7, a cell every third frame of age.
TEST_F(Stage3ObjectsTest, RingShotsKeepTheirCourseOverTheScrollAndAnimateEveryThirdFrame)
{
    for (const int32_t kind : {18, 19}) {
        SCOPED_TRACE(kind);
        SetUp();
        gScrollSpeed = 1.0;
        gScrollDir = 128;   // a slanted scroll, so both axes of its pull show
        const double pull = std::sqrt(0.5);
        Bullet* b = SpawnBullet(kind, 1, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0), 2.0, 0.0, 16.0);
        ASSERT_NE(b, nullptr);
        Step();
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        EXPECT_EQ(b->hitRadius[0], kind == 18 ? 5 : 3);
        EXPECT_EQ(b->hitOffsetX[0], 0);
        EXPECT_EQ(b->hitOffsetY[0], 0);
        EXPECT_DOUBLE_EQ(b->size, kind == 18 ? 32.0 : 8.0);
        int changes = 0;
        for (int f = 0; f < 30; ++f) {
            const double x = b->viewX, y = b->viewY;
            const int16_t cell = b->animFrame;
            const int32_t age = b->age;   // the age its behaviour sees this frame
            Step();
            EXPECT_NEAR(b->viewX - x, b->velX - pull, 1e-6) << "frame " << f;
            EXPECT_NEAR(b->viewY - y, b->velY - pull, 1e-6) << "frame " << f;
            const int16_t want = age % 3 == 0 ? (cell >= 7 ? 4 : cell + 1) : cell;
            EXPECT_EQ(b->animFrame, want) << "frame " << f << " age " << age;
            EXPECT_GE(b->animFrame, 4);
            EXPECT_LE(b->animFrame, 7);
            changes += b->animFrame != cell;
        }
        EXPECT_EQ(changes, 10);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// A ring ends once its hub is more than its own radius (240, 128) outside the view.
TEST_F(Stage3ObjectsTest, RingEndsOnlyOnceItsHubIsItsRadiusOutOfTheView)
{
    const struct {
        int32_t code;
        double radius, placeX;
    } twins[] = {{CODE_RING_A, 240.0, -208.0}, {CODE_RING_B, 128.0, -96.0}};
    for (const auto& t : twins)
        for (const double past : {-1.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << t.code << ", " << past << " past its radius");
            SetUp();
            Enemy* r = Place(t.code, 0, t.placeX, 0.0);
            Step();
            ASSERT_EQ(r->state, ENEMY_ACTIVE);
            r->mapX = ViewToMapX(-384.0 - t.radius - past);
            Step();
            EXPECT_EQ(r->state, past > 0 ? ENEMY_DESTROYED : ENEMY_ACTIVE);
            TearDown();
            StoreSetFolder(store.path().string());
        }
}

TEST_F(Stage3ObjectsTest, RingLeavingTheViewBreaksQuietly)
{
    Enemy* r = Place(CODE_RING_B, 0, -96.0, 0.0);
    for (int i = 0; i < 3; ++i) Step();
    const int effects = [] {
        int n = 0;
        for (const Effect& fx : gEffects) n += fx.state != EFFECT_FREE ? 1 : 0;
        return n;
    }();
    r->mapX = ViewToMapX(-384.0 - 200.0);
    for (int i = 0; i < 4; ++i) Step();
    int after = 0;
    for (const Effect& fx : gEffects) after += fx.state != EFFECT_FREE ? 1 : 0;
    EXPECT_EQ(after, 0 * effects) << "no explosions off view";
    EXPECT_EQ(r->typeId, -1);
}

TEST_F(Stage3ObjectsTest, PedestalAndRingAnglesAreWrappedBeforeUse)
{
    Enemy* r = Place(CODE_RING_B, 1, -96.0, 0.0);
    for (int i = 0; i < 400; ++i) {
        Step();
        bool ok = true;
        VisitListedParts(r, [&ok](Part* p, uint16_t) {
            ok = ok && p->drawAngle >= 0.0 && p->drawAngle < 1024.0;
            return false;
        });
        ASSERT_TRUE(ok) << "angle wrapped, frame " << i;
    }
}

// ---- a half's last frames, drawn ----

class Stage3HalfPicture : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        QuietField(3, STDSET_1);
        gKillQuota = 0;
        srand_game(1);
    }
};

// The frame after its core is shot through, the half dies and the core, bursting, is still
// drawn; the next frame, as the half's own blast is still to come, the core is gone from
// the picture.
TEST_F(Stage3HalfPicture, AShotThroughCoreIsDrawnInTheFrameItBurstsAndNotAfter)
{
    constexpr Rgba kCore{250, 40, 200, 255};
    for (int cell = 6; cell <= 9; ++cell) gPartImages[26][cell] = MakeSolid(8, 8, kCore);
    Enemy* h = SpawnEnemy(CODE_HALF, 0, 0, nullptr, 0, 0, 0, ViewToMapX(-40.0), ViewToMapY(0.0));
    ASSERT_NE(h, nullptr);
    h->angle = 0;
    for (int i = 0; i < 400; ++i) {
        UpdateEnemy(h, h->slotIndex);
        InitAllBullets();
    }
    Part* core = OwnedPart(h, true, 9);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->hitPoints, 2400) << "open";
    const auto coreShown = [&] {
        const int x = MapPixelX(core->mapX), y = MapPixelY(core->mapY);
        // Its pieces are drawn at brightness 192.
        const Rgba got = Pixel(x, y);
        return std::abs(got[0] - 250 * 192 / 255) <= 3 && std::abs(got[1] - 40 * 192 / 255) <= 3 &&
               std::abs(got[2] - 200 * 192 / 255) <= 3;
    };
    ClearTarget();
    UpdateEnemy(h, h->slotIndex);
    ASSERT_TRUE(coreShown()) << "drawn while whole";
    DamagePart(core, 2400);
    ClearTarget();
    UpdateEnemy(h, h->slotIndex);
    EXPECT_EQ(h->state, ENEMY_DYING);
    EXPECT_TRUE(coreShown()) << "drawn as it bursts";
    ClearTarget();
    UpdateEnemy(h, h->slotIndex);
    EXPECT_EQ(h->state, ENEMY_DESTROYED) << "the half still stands for its blast";
    EXPECT_FALSE(coreShown()) << "the core is gone";
}

}  // namespace
