// Steps of the stage 7 third boss stepped through the dispatchers on a quiet play field: its
// scroll and gauge run from its set-up frame, its time limit stands still while it cannot be
// hit, its tail swings down to rest while it arrives, a charge called off still takes its
// heading, the charge that ends it still tilts it, in flight it tips toward where it goes,
// its wreck ends its fall below view y 288, a trail piece burns the ship from its next frame
// on and cannot be worn down, both
// blasts draw and hurt at their growing radius, the wind-ups ease to a stand and the side
// dash stops on its corner before the crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/game_random.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/effect_pool.h"
#include "playfield/hit_detection.h"
#include "playfield/rotated_offsets.h"
#include "playfield/ship_position.h"
#include "playfield/truncation.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_third_boss.h"
#include "playfield/draw_helpers.h"
#include "tests/circle_probe.h"
#include "tests/draw_fixture.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t CODE_THIRD_BOSS = 64 + S7_THIRD_BOSS;

class Stage7ThirdBossStepsTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        UseStage(7);
    }
    // The ship at a view position, where the boss reads it on the map too.
    static void ShipAt(double x, double y)
    {
        gPlayerX = x;
        gPlayerY = y;
        gPlayerMapX = ViewToMapX(x);
        gPlayerMapY = ViewToMapY(y);
    }
    // The boss with the ship behind it, stepped until it takes hits, and its time then up.
    Enemy* TimedOutOnceItTakesHits()
    {
        Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
        ShipAt(-250.0, 0.0);
        Step();
        for (int i = 0; i < 200 && e->collisionMode == 0; ++i) Step();
        EXPECT_EQ(e->collisionMode, 2);
        e->timeLimit = 1;
        return e;
    }
};

TEST_F(Stage7ThirdBossStepsTest, ItsScrollAndGaugeRunFromItsSetUpFrame)
{
    gScrollSpeed = 0.0;
    Place(CODE_THIRD_BOSS, 0, 400.0, 0.0);   // far right: the arrival's scroll target is 2.0
    Step();
    EXPECT_DOUBLE_EQ(gScrollSpeed, 0.05);
    EXPECT_EQ(gBossGaugeVisible, 1);
    EXPECT_EQ(gBossGauge, 1) << "1 hit point of 9600";
}

// While it arrives the scroll eases by 0.05 a frame toward a speed set by how far right it
// still is: 2.0 from 384 on, 1.0 from 256 on, and nearer in the scroll stays stopped.
TEST_F(Stage7ThirdBossStepsTest, ArrivingItEasesTheScrollTowardASpeedByHowFarRightItIs)
{
    struct Case {
        double x;
        double target;
    };
    for (const Case c : {Case{0.0, 0.0}, Case{200.0, 0.0}, Case{256.0, 1.0}, Case{300.0, 1.0}, Case{384.0, 2.0},
                         Case{420.0, 2.0}}) {
        SCOPED_TRACE(testing::Message() << "placed at " << c.x);
        InitAllEnemies();
        gScrollSpeed = 0.0;
        Enemy* e = Place(CODE_THIRD_BOSS, 0, c.x, 0.0);
        double want = 0.0;
        int frames = 0;
        for (; frames < 60; ++frames) {
            const double x = e->viewX;
            const bool arriving = e->phase == S7B3_ARRIVING || e->state == ENEMY_NEW;
            Step();
            if (!arriving || e->phase != S7B3_ARRIVING) break;
            const double target = x < 256 ? 0.0 : x < 384 ? 1.0 : 2.0;
            if (target != c.target) break;
            want = std::min(want + 0.05, c.target);
            ASSERT_NEAR(gScrollSpeed, want, 1e-9) << "frame " << frames;
        }
        EXPECT_GE(frames, 10) << "arriving within its band";
    }
}

TEST_F(Stage7ThirdBossStepsTest, ItsTimeLimitStandsStillWhileItCannotBeHit)
{
    Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
    int unhittable = 0;
    for (; unhittable < 200; ++unhittable) {
        Step();
        if (e->collisionMode != 0) break;
        ASSERT_EQ(e->timeLimit, 3600) << "frame " << unhittable;
    }
    ASSERT_EQ(e->collisionMode, 2);
    EXPECT_EQ(e->timeLimit, 3600) << "the frame it becomes hittable still counts as unhittable";
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_EQ(e->timeLimit, 3500);
}

// The shield comes up 360 frames after the boss is set up, and each time it has burst, 60
// frames sooner than the time before, down to 60: 300, 240, 180, 120, then 60 and 60. Up, it
// stops shots, faces the way the boss does, fades in by 8 a frame and flickers through cells
// 4 to 6 on every third frame of its age; down, it is hidden and see-through.
TEST_F(Stage7ThirdBossStepsTest, ItsShieldComesUpAfter360FramesThenSixtySoonerEachTimeDownTo60)
{
    Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
    ShipAt(-250.0, 0.0);
    gCeaseFire = 1;   // its blasts must not end on the ship
    Step();   // the set-up
    const Part* shield = PieceB(e, S7B3_SHIELD);
    ASSERT_NE(shield, nullptr);
    std::vector<int> waits;   // frames from the set-up or the last burst to the shield's rise
    int since = 0, up = 0;
    for (int f = 0; f < 2000 && waits.size() < 7; ++f) {
        const int32_t age = shield->age;
        const int16_t cell = shield->frame;
        const uint16_t alpha = shield->alpha;
        Step();
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ++since;
        SCOPED_TRACE(testing::Message() << "frame " << f << ", " << since << " since it last went");
        if (shield->workPhase != 1) {
            EXPECT_EQ(shield->collisionMode, 0);
            EXPECT_EQ(shield->alpha, 0);
            EXPECT_EQ(shield->frame, 8);
            continue;
        }
        if (up == 0) waits.push_back(since);
        ++up;
        EXPECT_EQ(shield->collisionMode, 3);
        EXPECT_EQ(shield->alpha, std::min(255, alpha + 8));
        EXPECT_EQ(shield->drawAngle, e->turnFrame <= 1 ? 512.0 : 0.0);
        if (up == 1) {
            EXPECT_EQ(shield->frame, age % 3 == 0 ? 5 : 4) << "it comes up on cell 4";
        } else if (age % 3 == 0) {
            EXPECT_EQ(shield->frame, cell == 6 ? 4 : cell + 1);
        } else {
            EXPECT_EQ(shield->frame, cell);
        }
        if (up == 40) {
            // A quarter of its hit points taken: the shield bursts in the next frame. The boss
            // is healed again so that it lives through every rise.
            e->hitPoints -= e->maxHitPoints / 4;
            Step();
            EXPECT_EQ(shield->workPhase, 0);
            e->hitPoints = e->maxHitPoints;
            since = 0;
            up = 0;
        }
    }
    EXPECT_EQ(waits, (std::vector<int>{360, 300, 240, 180, 120, 60, 60}));
}

// A trail piece set up in one frame burns for eight frames from that one, shows each cell
// for two frames and goes at its age 12.
TEST_F(Stage7ThirdBossStepsTest, ATrailPieceBurnsOutFromTheFrameAfterItsSetUp)
{
    Enemy* trail = Place(CODE_THIRD_BOSS, 4, 0.0, 0.0);
    ASSERT_NE(trail, nullptr);
    std::vector<int16_t> cells;
    int burning = 0;
    int32_t goneAtAge = -1;
    gCeaseFire = 0;
    for (int i = 0; i < 30 && goneAtAge < 0; ++i) {
        const int32_t age = trail->age;
        Step();
        if (trail->state == ENEMY_REMOVE) {
            goneAtAge = age;
            break;
        }
        cells.push_back(trail->frame);
        if (trail->collisionMode == 1) ++burning;
        // It burns the ship that touches it and is never worn down by it.
        gShieldPoints = 3200;
        gShieldGrace = 0;
        TestPlayerContact(trail, trail->mapX, trail->mapY);
        EXPECT_EQ(gShieldPoints, trail->collisionMode == 1 ? 0 : 3200) << "age " << age;
        EXPECT_EQ(trail->state, ENEMY_ACTIVE);
        EXPECT_EQ(trail->hitPoints, -1);
        if (i == 0) {
            ExpectMetExactlyWithinCircles(trail->viewX, trail->viewY, 0.0, false, {{0, 0, 24}}, [&](double px, double py) {
                return HitTestEnemyAndParts(trail, HITTEST_CONTACT, CIRCLE_PROBE_RADIUS, nullptr, 0, nullptr, nullptr,
                                            nullptr, ViewToMapX(px), ViewToMapY(py)) != NO_HIT;
            });
        }
    }
    EXPECT_EQ(cells, (std::vector<int16_t>{4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}));
    EXPECT_EQ(burning, 8);
    EXPECT_EQ(goneAtAge, 12);
}

// A trail piece is kept while it lies within 72 px outside the view, and goes beyond that.
TEST_F(Stage7ThirdBossStepsTest, ATrailPieceGoesOnceMoreThan72PixelsOutsideTheView)
{
    struct Case { double screenX; bool kept; };
    for (const Case c : {Case{PLAYFIELD_WIDTH + 71.0, true}, Case{PLAYFIELD_WIDTH + 73.0, false},
                         Case{-71.0, true}, Case{-73.0, false}}) {
        SCOPED_TRACE(c.screenX);
        InitAllEnemies();
        Enemy* trail = SpawnEnemy(CODE_THIRD_BOSS, 0, 512, nullptr, 0, 0, 4, c.screenX - gScrollX, ViewToMapY(0.0));
        ASSERT_NE(trail, nullptr);
        Step();
        Step();
        EXPECT_EQ(trail->state == ENEMY_ACTIVE, c.kept);
    }
}

// Standing still facing left while it arrives, the boss lets its tail swing down from the
// angles it was hung at (512, 384, 64 from root to tip) to those of no motion (416, 320,
// 32): by 3.0, 4.5 and 6.0 a frame, and by 1.0 once within 16 of them.
TEST_F(Stage7ThirdBossStepsTest, ArrivingItsTailSwingsFromItsHangingAnglesToRest)
{
    struct Case {
        int index;
        double first;   // after the first swing
        double rest;
        int frames;     // swings until it is there
    };
    const Case cases[] = {{0, 509.0, 416.0, 42}, {1, 379.5, 320.0, 26}, {2, 58.0, 32.0, 17}};
    Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0, 0);
    Step();   // its set-up hangs the pieces
    const Part* tail[3] = {PieceB(e, 0), PieceB(e, 1), PieceB(e, 2)};
    for (const Part* p : tail) ASSERT_NE(p, nullptr);
    // Only the tip carries a circle, 10 across at (9, 3); the other two have none.
    for (int k = 0; k < 2; ++k) EXPECT_LT(static_cast<int16_t>(tail[k]->hitRadius[0]), 1) << "tail piece " << k;
    EXPECT_EQ(tail[2]->hitRadius[0], 10);
    EXPECT_EQ(tail[2]->hitOffsetX[0], 9);
    EXPECT_EQ(tail[2]->hitOffsetY[0], 3);
    EXPECT_LT(static_cast<int16_t>(tail[2]->hitRadius[1]), 1);
    std::vector<double> swung[3];
    for (int f = 0; f < 50; ++f) {
        Step();
        ASSERT_EQ(e->phase, S7B3_ARRIVING) << "frame " << f;
        for (int k = 0; k < 3; ++k) swung[k].push_back(tail[k]->drawAngle);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tail piece " << c.index);
        const std::vector<double>& a = swung[c.index];
        EXPECT_EQ(a.front(), c.first);
        const auto there = std::find(a.begin(), a.end(), c.rest);
        EXPECT_EQ(there - a.begin() + 1, c.frames);
        EXPECT_TRUE(std::all_of(there, a.end(), [&](double v) { return v == c.rest; })) << "and stays";
    }
}

TEST_F(Stage7ThirdBossStepsTest, AChargeCalledOffStillTakesTheHeldHeadingBeforeItRests)
{
    const double shipX = gPlayerX, shipY = gPlayerY;
    bool sawFacing[2] = {};   // left, right
    for (const int16_t facing : {int16_t{0}, int16_t{3}}) {
        SCOPED_TRACE(facing);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
        ASSERT_NE(e, nullptr);
        for (int i = 0; i < 3000 && e->phase != S7B3_WIND_UP; ++i) Step();
        ASSERT_EQ(e->phase, S7B3_WIND_UP);
        // Facing left (0) or right (3), the ship behind it from here on.
        e->turnFrame = facing;
        e->frame = facing;
        e->angleF = e->turnFrame == 0 ? 520.0 : 8.0;   // a heading well inside the half turn ahead
        bool facingLeft = false;
        for (int i = 0; i < 400 && e->phase == S7B3_WIND_UP; ++i) {
            // The ship straight behind the boss: the charge can never be aimed there.
            facingLeft = e->turnFrame == 0;
            gPlayerMapX = e->mapX + (facingLeft ? 300.0 : -300.0);
            gPlayerMapY = e->mapY + 1.0;
            Step();
        }
        sawFacing[facingLeft ? 0 : 1] = true;
        ASSERT_EQ(e->phase, S7B3_REST) << "the charge is called off";
        EXPECT_DOUBLE_EQ(e->angleF, facingLeft ? 768.0 : 256.0) << "the heading held at the edge of the half turn ahead";
    }
    EXPECT_TRUE(sawFacing[0] && sawFacing[1]) << "both facings";
    gPlayerX = shipX;
    gPlayerY = shipY;
}

// Timed out, its charge ends it; the tilt still runs in that frame, and the wreck keeps the
// angle it had then for its fall.
TEST_F(Stage7ThirdBossStepsTest, TheChargeThatEndsItStillTiltsItAndTheWreckFallsAtThatAngle)
{
    const double shipX = gPlayerX, shipY = gPlayerY;
    Enemy* e = TimedOutOnceItTakesHits();
    ASSERT_EQ(e->collisionMode, 2);
    int16_t turnFrame = -1;
    for (int i = 0; i < 3000 && e->state == ENEMY_ACTIVE; ++i) {
        turnFrame = -1;
        if (e->phase == S7B3_CHARGE) {
            e->angle = 128;   // off every tilt target, so that a step toward one shows
            turnFrame = e->turnFrame;
        }
        Step();
    }
    ASSERT_EQ(e->state, ENEMY_DYING);
    ASSERT_GE(turnFrame, 0) << "ended by its charge";
    const int16_t want = turnFrame == 0 || turnFrame == 3 ? 126 : 0;
    EXPECT_EQ(e->angle, want) << "turn frame " << turnFrame;
    for (int i = 0; i < 40; ++i) {
        Step();
        ASSERT_EQ(e->state, ENEMY_FINISHED);
        ASSERT_EQ(e->angle, want) << "falling, frame " << i;
    }
    gPlayerX = shipX;
    gPlayerY = shipY;
}

// Timed out, a charge that never comes within 128 of the ship still ends the boss: at the
// end of its length it blasts and dies there.
TEST_F(Stage7ThirdBossStepsTest, TimedOutItDiesAtTheEndOfAChargeThatMissesTheShip)
{
    const double shipX = gPlayerX, shipY = gPlayerY;
    Enemy* e = TimedOutOnceItTakesHits();
    ASSERT_EQ(e->collisionMode, 2);
    for (int i = 0; i < 3000 && e->state == ENEMY_ACTIVE && e->phase != S7B3_CHARGE; ++i) Step();
    ASSERT_EQ(e->phase, S7B3_CHARGE);
    ShipAt(3000.0, 3000.0);   // gone far behind it: it cannot home in on it in time
    int frames = 0;
    for (; frames < 400 && e->state == ENEMY_ACTIVE && e->phase == S7B3_CHARGE; ++frames) {
        Step();
        EXPECT_GT(std::hypot(gPlayerX - e->viewX, gPlayerY - e->viewY), 128.0);
    }
    EXPECT_EQ(e->state, ENEMY_DYING) << "after " << frames << " frames of its charge";
    gPlayerX = shipX;
    gPlayerY = shipY;
}

// In flight the boss tips by 2 a frame toward where it goes: facing left (turn frame 0) nose
// down to 960 while it moves left, facing right (3) to 64 while it moves right, else back to
// level; in the middle of a turn (frames 1 and 2) it is level at once. Its shield faces the
// way the boss faces, the left (512) also in the turn's first half.
TEST_F(Stage7ThirdBossStepsTest, InFlightItTipsTowardWhereItGoesAndItsShieldFacesItsWay)
{
    struct Case {
        int16_t turnFrame;
        double heading;
        int16_t from, afterOne, afterTen;
        double shield;
    };
    const Case cases[] = {
        {0, 512.0, 0, 1022, 1004, 512.0},   {0, 0.0, 20, 18, 0, 512.0},    {3, 0.0, 0, 2, 20, 0.0},
        {3, 512.0, 1004, 1006, 0, 0.0},     {1, 512.0, 20, 0, 0, 512.0},   {2, 0.0, 20, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "turn frame " << c.turnFrame << ", heading " << c.heading);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
        Step();   // set up; it arrives, which leaves its facing and its flight to the test
        const Part* shield = PieceB(e, S7B3_SHIELD);
        ASSERT_NE(shield, nullptr);
        e->turnFrame = c.turnFrame;
        e->angleF = c.heading;
        e->speed = 1.0;
        e->angle = c.from;
        Step();
        ASSERT_EQ(e->phase, S7B3_ARRIVING);
        EXPECT_EQ(e->angle, c.afterOne);
        EXPECT_EQ(shield->drawAngle, c.shield);
        for (int f = 0; f < 9; ++f) Step();
        EXPECT_EQ(e->angle, c.afterTen);
    }
}

// Its wreck falls until it is below view y 288: it is destroyed in the frame it passes that
// line, and on EASY to HARD it is counted as a destroyed boss of the stage's quota then.
TEST_F(Stage7ThirdBossStepsTest, ItsWreckIsDestroyedInTheFrameItFallsPastViewY288)
{
    for (const uint16_t difficulty : {DIFF_HARD, DIFF_INSANE}) {
        SCOPED_TRACE(difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = difficulty;
        gKillCount = gDestroyCount = 0;
        Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
        Step();
        // Shown turning (cell 2 and up) when it dies, its wreck is the second picture.
        const bool turning = difficulty == DIFF_INSANE;
        e->frame = turning ? 2 : 1;
        e->state = ENEMY_DYING;
        double y = e->viewY;
        int frames = 0;
        int falling = 0, smoke = 0;
        std::vector<uint32_t> held(EFFECT_POOL_SIZE);
        for (; frames < 600 && e->state != ENEMY_DESTROYED; ++frames) {
            y = e->viewY;
            const double x = e->viewX, velX = e->velX, velY = e->velY;
            const double mapX = e->mapX, mapY = e->mapY;
            const bool fell = e->state == ENEMY_FINISHED;
            // Room for what this frame throws: the death's own bursts fill the front layer.
            InitAllEffects();
            for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
            srand_game(900u + static_cast<uint32_t>(frames));
            Step();
            // Its draws: the flash's draw angle, then its flight's.
            srand_game(900u + static_cast<uint32_t>(frames));
            const int draw = rand_game() % 1024, move = rand_game() % 1024;
            if (!fell) {
                EXPECT_EQ(e->frame, turning ? 11 : 10) << "its wreck's picture";
                continue;
            }
            // Every second frame of the fall a flash flies off from where the wreck was, in
            // front of the scene, at 3.2.
            int puffs = 0;
            for (int i = EFFECT_LAYER1_FIRST; i < EFFECT_POOL_SIZE; ++i) {
                const Effect& fx = gEffects[i];
                if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE || fx.kind != 2) continue;
                if (fx.speed != 3.2 || fx.scale != 1.0) continue;
                if (std::fabs(fx.mapX - mapX) > 3.3 || std::fabs(fx.mapY - mapY) > 3.3) continue;
                EXPECT_EQ(fx.drawAngle, draw);
                EXPECT_EQ(fx.moveAngle, move);
                ++puffs;
            }
            EXPECT_EQ(puffs, (falling + 1) % 2 == 0 ? 1 : 0) << "falling frame " << falling + 1;
            smoke += puffs;
            // It hangs where it died for 32 frames, then drops under a quarter of the gravity,
            // drifting back with the scroll by 0.05 a frame, its map place following.
            ++falling;
            SCOPED_TRACE(testing::Message() << "falling frame " << falling);
            const bool drops = falling >= 33;
            EXPECT_NEAR(e->velY, velY + (drops ? gGravity * 0.25 : 0.0), 1e-9);
            const double drift = -gScrollSpeed;
            EXPECT_NEAR(e->velX, drops ? (std::abs(drift - velX) <= 0.05 ? drift : velX + (drift > velX ? 0.05 : -0.05)) : 0.0, 1e-9);
            EXPECT_NEAR(e->viewY, y + e->velY, 1e-9);
            EXPECT_NEAR(e->viewX, x + e->velX, 1e-9);
            EXPECT_EQ(e->mapX, ViewToMapX(e->viewX));
            EXPECT_EQ(e->mapY, ViewToMapY(e->viewY));
            if (e->state == ENEMY_FINISHED) {
                ASSERT_LE(e->viewY, 288.0) << "still falling, frame " << frames;
            }
        }
        EXPECT_GT(falling, 33);
        EXPECT_EQ(smoke, falling / 2);
        ASSERT_EQ(e->state, ENEMY_DESTROYED);
        EXPECT_LE(y, 288.0);
        EXPECT_GT(e->viewY, 288.0);
        EXPECT_EQ(gKillCount, difficulty <= DIFF_HARD ? 1 : 0);
        EXPECT_EQ(gDestroyCount, difficulty <= DIFF_HARD ? 1 : 0);
    }
    gDifficulty = DIFF_NORMAL;
}

// A charge ends in a blast that stands where the boss stopped: it does not fly on.
TEST_F(Stage7ThirdBossStepsTest, AChargeEndsInABlastThatStandsWhereTheBossStopped)
{
    Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
    const double shipX = gPlayerX, shipY = gPlayerY;
    ShipAt(-250.0, 0.0);
    Step();
    const Bullet* blast = nullptr;
    double atX = 0.0, atY = 0.0;
    for (int i = 0; i < 6000 && blast == nullptr && e->state == ENEMY_ACTIVE; ++i) {
        const bool charging = e->phase == S7B3_CHARGE;
        Step();
        if (!charging || e->phase == S7B3_CHARGE) continue;
        for (const Bullet& b : gBullets)
            if (b.typeId == 16) blast = &b;
        atX = e->mapX;
        atY = e->mapY;
    }
    gPlayerX = shipX;
    gPlayerY = shipY;
    ASSERT_NE(blast, nullptr) << "a charge ran to its end";
    EXPECT_EQ(blast->speed, 0.0);
    for (int frame = 0; frame < 8 && blast->typeId == 16; ++frame) {
        Step();
        if (blast->typeId != 16) break;
        EXPECT_DOUBLE_EQ(blast->mapX, atX) << "frame " << frame;
        EXPECT_DOUBLE_EQ(blast->mapY, atY) << "frame " << frame;
    }
}

// Both wind-ups ease the speed down by 0.05 a frame to a stand; the charge's comes at the
// earliest 16 frames after it began, the side dash's the frame it stands. The side dash
// then runs at 24 to its point on the far side and stops exactly there, turns vertical at
// 4.8, crosses until it is beyond 216 and slows by 0.5 to a stand.
TEST_F(Stage7ThirdBossStepsTest, WindUpsEaseByPointZeroFiveTheChargesOnlyAfterSixteenFrames)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    // Step, speed at its start; for the side dash also where it winds up (view y) and which
    // way it faces (turn frame): the dash goes to the far side's opposite corner and the
    // crossing back down or up.
    struct Case { int16_t phase; double speed; double y; int16_t turnFrame; };
    const Case cases[] = {{S7B3_WIND_UP, 0.3, 0.0, 0}, {S7B3_WIND_UP, 1.5, 0.0, 0},
                          {S7B3_SIDE_WIND_UP, 0.3, -50.0, 0}, {S7B3_SIDE_WIND_UP, 1.5, 50.0, 3}};
    int charges = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " from " << c.speed);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        srand_game(1);
        Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
        for (int i = 0; i < 3000 && e->phase != S7B3_WIND_UP && e->phase != S7B3_SIDE_WIND_UP; ++i) Step();
        ASSERT_TRUE(e->phase == S7B3_WIND_UP || e->phase == S7B3_SIDE_WIND_UP);
        e->phase = c.phase;
        e->speed = c.speed;
        if (c.phase == S7B3_SIDE_WIND_UP) {
            e->viewY = c.y;
            MapFromView(e);
            e->turnFrame = c.turnFrame;
        }
        double speed = c.speed;
        int frames = 0;
        int stood = -1;
        while (e->phase == c.phase && frames < 100) {
            Step();
            ++frames;
            const double want = toward(speed, 0.05, 0.0);
            if (stood < 0 && want == 0.0) stood = frames;
            if (e->phase != c.phase) break;
            EXPECT_NEAR(e->speed, want, 1e-9) << "frame " << frames;
            speed = e->speed;
        }
        ASSERT_GT(stood, 0);
        EXPECT_EQ(frames, c.phase == S7B3_WIND_UP ? std::max(stood, 16) : stood);
        if (c.phase == S7B3_WIND_UP) {
            ASSERT_TRUE(e->phase == S7B3_CHARGE || e->phase == S7B3_REST) << e->phase;
            if (e->phase == S7B3_CHARGE) {
                EXPECT_EQ(e->speed, 24.0);
                ++charges;
            }
            continue;
        }
        ASSERT_EQ(e->phase, S7B3_SIDE_DASH);
        EXPECT_EQ(e->speed, 24.0);
        const double tx = c.turnFrame == 0 ? 360.0 : -360.0;
        const double ty = c.y > 0.0 ? -168.0 : 168.0;
        double left = std::hypot(tx - e->viewX, ty - e->viewY);
        while (e->phase == S7B3_SIDE_DASH && frames < 200) {
            const double x = e->viewX, y = e->viewY;
            std::vector<bool> trailBefore(ENEMY_POOL_SIZE);
            for (int i = 0; i < ENEMY_POOL_SIZE; ++i) trailBefore[i] = gEnemies[i].typeId == S7_THIRD_BOSS && &gEnemies[i] != e;
            Step();
            ++frames;
            // Every frame of the dash, the last too, leaves one trail piece, headed its way.
            std::vector<const Enemy*> laid;
            for (int i = 0; i < ENEMY_POOL_SIZE; ++i)
                if (!trailBefore[i] && gEnemies[i].typeId == S7_THIRD_BOSS && &gEnemies[i] != e) laid.push_back(&gEnemies[i]);
            ASSERT_EQ(laid.size(), 1u) << "frame " << frames << " at " << e->viewX << ", " << e->viewY << " slot " << (e - gEnemies);
            EXPECT_EQ(laid[0]->angle, TruncToInt32(e->angleF));
            if (e->phase != S7B3_SIDE_DASH) break;
            EXPECT_NEAR(laid[0]->viewX, e->viewX, 1e-6) << "where the boss stands";
            EXPECT_NEAR(laid[0]->viewY, e->viewY, 1e-6);
            EXPECT_NEAR(std::hypot(e->viewX - x, e->viewY - y), 24.0, 1e-6) << "frame " << frames;
            left -= 24.0;
        }
        ASSERT_EQ(e->phase, S7B3_TURN_VERTICAL);
        EXPECT_EQ(e->viewX, tx);
        EXPECT_EQ(e->viewY, ty);
        EXPECT_LE(left, 24.0 + 1e-6) << "it stops on its point in the frame it would reach it";
        Step();
        ASSERT_EQ(e->phase, S7B3_CROSSING);
        EXPECT_EQ(e->speed, 4.8);
        EXPECT_EQ(e->angleF, ty < 0.0 ? 256.0 : 768.0);
        while (e->phase == S7B3_CROSSING && frames < 400) {
            Step();
            ++frames;
            if (e->phase == S7B3_CROSSING) {
                EXPECT_EQ(e->speed, 4.8);
                EXPECT_LE(std::abs(e->viewY), 216.0);
            }
        }
        ASSERT_EQ(e->phase, S7B3_SLOWING);
        EXPECT_GT(std::abs(e->viewY), 216.0);
        speed = 4.8;
        int slowing = 0;
        while (e->phase == S7B3_SLOWING && slowing < 40) {
            Step();
            ++slowing;
            if (e->phase != S7B3_SLOWING) break;
            EXPECT_NEAR(e->speed, toward(speed, 0.5, 0.0), 1e-9) << "slowing frame " << slowing;
            speed = e->speed;
        }
        EXPECT_EQ(slowing, 10) << "4.8 by 0.5: ten frames, the last to 0";
        EXPECT_EQ(e->speed, 0.0);
        EXPECT_TRUE(e->phase == S7B3_STALKING || e->phase == S7B3_WIND_UP) << e->phase;
    }
    EXPECT_EQ(charges, 2) << "both charges were aimed ahead";
}

// Stalking, the boss heads for a point 384 to the near side of the aim point (held inside
// x -320..320 and y -128..128) and eases by 0.8 toward 2.4 when heading straight at it, less
// the further it heads off. Every 120th stalking frame a dash starts: for the next 60 frames
// the point is only 192 out, and while the dash runs on the speed eases toward 4.8 more,
// plus 1.2. While its gun fires it eases by 0.4 toward 1.2 instead.
TEST_F(Stage7ThirdBossStepsTest, StalkingItEasesTowardItsPointAndEvery120FramesDashesFor60)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    // Where the ship is and where the boss comes in: the ship low and right, or high and
    // left, so that the point 384 out from it lies beyond the limits, each of the four.
    struct Case { double shipX, shipY, bossX, bossY; };
    const Case cases[] = {{0.0, 170.0, -200.0, -100.0}, {0.0, -170.0, -350.0, 100.0}};
    int beyond[4] = {};   // frames the point was held at x -320, x 320, y -128, y 128
    int gunAll = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipY);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        ShipAt(c.shipX, c.shipY);
        Enemy* e = Place(CODE_THIRD_BOSS, 0, c.bossX, c.bossY);
        Step();
        ASSERT_EQ(e->phase, S7B3_ARRIVING);
        for (int i = 0; i < 200 && e->phase != S7B3_STALKING; ++i) Step();
        ASSERT_EQ(e->phase, S7B3_STALKING);
        const Part* gun = PieceB(e, S7B3_GUN);
        ASSERT_NE(gun, nullptr);
        int counter = e->childCount;
        int dash = 0;
        int dashFrames = 0, gunFrames = 0, plainFrames = 0, stalks = 0;
        for (int f = 0; f < 2000 && stalks < 3; ++f) {
            const int16_t phase = e->phase;
            const double speed = e->speed;
            const bool gunIdle = gun->workPhase == 0;
            gShieldGrace = 2;   // the ship lives through whatever touches it
            Step();
            if (phase != S7B3_STALKING) {
                if (e->phase == S7B3_STALKING) {
                    ++stalks;
                    counter = 0;
                    dash = 0;
                }
                continue;
            }
            const double reach = dash > 0 ? 192.0 : 384.0;
            if (dash > 0) --dash;
            const double side = e->turnFrame <= 1 ? 1.0 : -1.0;
            const double px = MapToViewX(gPlayerMapX + side * reach), py = MapToViewY(gPlayerMapY);
            beyond[0] += px < -320.0;
            beyond[1] += px > 320.0;
            beyond[2] += py < -128.0;
            beyond[3] += py > 128.0;
            const double tx = ViewToMapX(std::clamp(MapToViewX(gPlayerMapX + side * reach), -320.0, 320.0));
            const double ty = ViewToMapY(std::clamp(MapToViewY(gPlayerMapY), -128.0, 128.0));
            const double direction = AngleBetween(e->mapX, e->mapY, tx, ty);
            const double off = 512.0 - std::abs(AngleDiff(e->angleF, direction));
            double want;
            if (!gunIdle) {
                want = toward(speed, 0.4, off * 1.2 / 512.0);
                ++gunFrames;
            } else if (dash > 0) {
                want = toward(speed, 0.8, off * 4.8 / 512.0 + 1.2);
                ++dashFrames;
            } else {
                want = toward(speed, 0.8, off * 2.4 / 512.0);
                ++plainFrames;
            }
            EXPECT_NEAR(e->speed, want, 1e-9) << "stalking frame " << counter + 1 << ", dash " << dash;
            ++counter;
            if (counter % 120 == 0 && dash == 0) dash = 60;
            if (e->phase == S7B3_STALKING) {
                EXPECT_EQ(e->childCount, counter);
            }
        }
        EXPECT_EQ(stalks, 3);
        EXPECT_GT(dashFrames, 20);
        EXPECT_GT(plainFrames, 100);
        gunAll += gunFrames;
    }
    EXPECT_GT(gunAll, 20);
    for (int k = 0; k < 4; ++k) EXPECT_GT(beyond[k], 0) << "limit " << k;
}

TEST_F(Stage7ThirdBossStepsTest, BothBlastsSoundAndDrawAtTheirRadiusGrowingFromTenPercentFrameByFrame)
{
    struct Case {
        int32_t type;
        uint16_t difficulty;
        double full;   // R
        double step;   // per frame
        int sound;     // requested on the first frame
    };
    const Case cases[] = {
        {16, DIFF_EASY, 80.0, 80.0 / 12, 24},   {16, DIFF_ULTRA, 120.0, 120.0 / 12, 24},
        {17, DIFF_EASY, 120.0, 120.0 * 0.075, 56}, {17, DIFF_ULTRA, 200.0, 200.0 * 0.075, 56},
    };
    const int16_t volume = gSeVolume;
    gSeVolume = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " difficulty " << c.difficulty);
        InitAllBullets();
        for (int32_t& h : gSeHandles) h = 1;
        std::memset(gSeRequest, 0, sizeof gSeRequest);
        std::memset(gSeCooldown, 0, sizeof gSeCooldown);
        gDifficulty = c.difficulty;
        Bullet* b = SpawnBullet(c.type, 0, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0), 0.0, 0, 16.0);
        ASSERT_NE(b, nullptr);
        Step();
        EXPECT_DOUBLE_EQ(b->scalePercent, 10.0) << "the first frame draws at 10 %";
        EXPECT_EQ(gSeRequest[c.sound], 1);
        double want = 10.0;
        for (int frame = 1; frame < 40 && b->typeId == c.type; ++frame) {
            want = std::min(want + c.step, c.full);
            Step();
            if (b->typeId != c.type) break;
            EXPECT_NEAR(b->scalePercent, want, 1e-9) << "frame " << frame;
        }
        EXPECT_DOUBLE_EQ(want, c.full) << "grown to the radius";
    }
    for (int32_t& h : gSeHandles) h = 0;
    std::memset(gSeRequest, 0, sizeof gSeRequest);
    std::memset(gSeCooldown, 0, sizeof gSeCooldown);
    gSeVolume = volume;
}

// Each blast hurts on one circle at its centre that grows with it: the charge's blast, which
// starts at cell 0, 130 % of its own radius at cell 0 and 144 % at cells 1 and 2, stepping a
// cell every third frame of its age once past half grown, harmless from cell 3 and gone past
// cell 5; the shield's blast, which keeps the cell 4 every shot is made with and flickers
// between cells 3 and 4, 80 % from the start. On NORMAL they grow to 90 and 140.
TEST_F(Stage7ThirdBossStepsTest, EachBlastHurtsOnACircleGrowingWithItCellByCell)
{
    struct Case {
        int32_t type;
        std::vector<int> radii;   // after each frame from the first
        int harmless, gone;       // the frame (counted from 1) it stops hurting and goes; 0: later
    };
    const Case cases[] = {
        {16, {3, 22, 32, 42, 52, 61, 79, 90, 100, 111, 122, 129, 0}, 13, 22},
        {17, {0, 16, 24, 33, 41, 50, 58, 66, 75, 83, 92, 100, 108, 112, 112}, 0, 0},
    };
    gDifficulty = DIFF_NORMAL;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        InitAllBullets();
        Bullet* b = SpawnBullet(c.type, 0, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0), 0.0, 0, 16.0);
        ASSERT_NE(b, nullptr);
        std::vector<int> radii;
        int harmless = 0, gone = 0;
        for (int frame = 1; frame <= 40 && gone == 0; ++frame) {
            Step();
            if (b->typeId != c.type || b->state == BULLET_REMOVE) {
                gone = frame;
                break;
            }
            if (radii.size() < c.radii.size()) radii.push_back(b->hitRadius[0]);
            if (harmless == 0 && b->hurtsPlayer == 0) harmless = frame;
        }
        EXPECT_EQ(radii, c.radii);
        EXPECT_EQ(harmless, c.harmless);
        EXPECT_EQ(gone, c.gone);
    }
}

// The first boss's big shot: the enemy shot's sound of the loaded standard set, one circle
// of 8 at its centre, and a loop through its four cells, five frames each.
TEST_F(Stage7ThirdBossStepsTest, TheBigShotSoundsByTheStandardSetAndHitsOnOneCircle)
{
    struct Case {
        uint16_t set;
        int sound;
    };
    const int16_t volume = gSeVolume;
    const uint16_t set = gStandardSet;
    gSeVolume = 100;
    for (const Case c : {Case{STDSET_1, 24}, Case{STDSET_2, 40}}) {
        SCOPED_TRACE(testing::Message() << "standard set " << c.set);
        InitAllBullets();
        for (int32_t& h : gSeHandles) h = 1;
        std::memset(gSeRequest, 0, sizeof gSeRequest);
        std::memset(gSeCooldown, 0, sizeof gSeCooldown);
        gStandardSet = c.set;
        Bullet* b = SpawnBullet(24, 0, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0), 1.0, 512, 16.0);
        ASSERT_NE(b, nullptr);
        b->hitOffsetX[0] = b->hitOffsetY[0] = 5;   // whatever was left in the record
        Step();
        EXPECT_EQ(gSeRequest[c.sound], 1);
        EXPECT_EQ(gSeRequest[c.sound == 24 ? 40 : 24], 0);
        EXPECT_EQ(b->hitRadius[0], 8);
        EXPECT_EQ(b->hitOffsetX[0], 0);
        EXPECT_EQ(b->hitOffsetY[0], 0);
        std::vector<int> cells;
        for (int f = 0; f < 45; ++f) {
            // The view drifts down and right: the tail's map place is drawn from its view place.
            gScrollX += 1.0;
            gScrollY += 0.5;
            Step();
            cells.push_back(b->animFrame);
            EXPECT_EQ(b->tailMapX, ViewToMapX(b->tailViewX)) << "frame " << f;
            EXPECT_EQ(b->tailMapY, ViewToMapY(b->tailViewY)) << "frame " << f;
        }
        for (size_t f = 0; f < cells.size(); ++f) {
            EXPECT_TRUE(cells[f] >= 4 && cells[f] <= 7) << "frame " << f;
            if (f >= 5) {
                EXPECT_EQ(cells[f], cells[f - 5] == 7 ? 4 : cells[f - 5] + 1) << "frame " << f;
            }
        }
    }
    for (int32_t& h : gSeHandles) h = 0;
    std::memset(gSeRequest, 0, sizeof gSeRequest);
    std::memset(gSeCooldown, 0, sizeof gSeCooldown);
    gSeVolume = volume;
    gStandardSet = set;
}

// With its shield up the boss takes damage until it has lost a quarter of its full hit
// points; then the shield drops and leaves a blast around the boss that follows it, flickers
// twelve times, stops hurting and goes; a blast whose shield dies with the boss dies too.
TEST_F(Stage7ThirdBossStepsTest, TheShieldBurstsIntoABlastOnceAQuarterOfTheBossIsLost)
{
    struct Case { int32_t damage; bool blast; bool killAfter; };
    const Case cases[] = {{2399, false, false}, {2400, true, false}, {2400, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " kill " << c.killAfter);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
        Part* shield = nullptr;
        // Its sound is asked for in the frame it comes up.
        const int16_t volume = gSeVolume;
        gSeVolume = 100;
        for (int32_t& h : gSeHandles) h = 1;
        bool soundedAsItRose = false;
        for (int i = 0; i < 1000 && !(shield && shield->collisionMode == 3); ++i) {
            std::memset(gSeRequest, 0, sizeof gSeRequest);
            std::memset(gSeCooldown, 0, sizeof gSeCooldown);
            Step();
            shield = PieceB(e, S7B3_SHIELD);
            soundedAsItRose = gSeRequest[55] == 1;
        }
        for (int32_t& h : gSeHandles) h = 0;
        std::memset(gSeRequest, 0, sizeof gSeRequest);
        std::memset(gSeCooldown, 0, sizeof gSeCooldown);
        gSeVolume = volume;
        ASSERT_NE(shield, nullptr);
        ASSERT_EQ(shield->collisionMode, 3) << "the shield is up";
        EXPECT_TRUE(soundedAsItRose);
        ASSERT_EQ(e->hitPoints, 9600);
        e->hitPoints -= c.damage;
        Step();
        Bullet* blast = nullptr;
        for (Bullet& b : gBullets)
            if (b.typeId == 17) blast = &b;
        if (!c.blast) {
            EXPECT_EQ(blast, nullptr);
            EXPECT_EQ(shield->collisionMode, 3) << "still up";
            continue;
        }
        ASSERT_NE(blast, nullptr);
        EXPECT_LT(blast->slotIndex, 128) << "the first slot group";
        EXPECT_EQ(blast->parentPart, shield);
        Step();
        EXPECT_EQ(shield->collisionMode, 0) << "dropped";
        if (!c.killAfter) {
            // However far outside the view its shield is carried, the blast runs its course.
            e->viewX = PLAYFIELD_WIDTH / 2 + 200.0;
            MapFromView(e);
            for (int i = 0; i < 2; ++i) Step();
            EXPECT_EQ(blast->typeId, 17);
            EXPECT_EQ(blast->state, BULLET_ACTIVE);
            EXPECT_GT(blast->viewX, PLAYFIELD_WIDTH / 2 + 100.0) << "it followed its shield out";
        }
        if (c.killAfter) {
            for (int i = 0; i < 10; ++i) Step();
            e->state = ENEMY_DYING;
            for (int i = 0; i < 3 && blast->state == BULLET_ACTIVE; ++i) Step();
            EXPECT_EQ(blast->state, BULLET_DYING) << "its shield is gone";
            // It runs on through its last cells, one every second frame, and goes after the
            // eighth.
            std::vector<int> cells;
            for (int i = 0; i < 40 && blast->typeId == 17 && blast->state == BULLET_DYING; ++i) {
                cells.push_back(blast->animFrame);
                Step();
            }
            EXPECT_TRUE(blast->typeId != 17 || blast->state == BULLET_REMOVE);
            EXPECT_EQ(cells, (std::vector<int>{4, 4, 5, 5, 6, 6, 7, 7}));
            continue;
        }
        int32_t stopsHurting = -1, gone = -1;
        for (int i = 0; i < 200 && gone < 0; ++i) {
            const int32_t age = blast->age;
            Step();
            if (blast->typeId != 17 || blast->state == BULLET_REMOVE) {
                gone = age;
                break;
            }
            EXPECT_EQ(blast->viewX, shield->viewX) << "age " << age;
            EXPECT_EQ(blast->viewY, shield->viewY) << "age " << age;
            if (age == 40) {
                EXPECT_EQ(blast->hitRadius[0], 112) << "80 % of 140 on NORMAL";
            }
            if (stopsHurting < 0 && blast->hurtsPlayer == 0) stopsHurting = age;
        }
        // Cells 3 and 4 alternate every three frames of its age, twelve times, then it runs
        // on to its last cells.
        EXPECT_EQ(stopsHurting, 78);
        EXPECT_EQ(gone, 84);
    }
}

// The gun's burst while the boss stalks: twelve volleys one balanced interval apart, a
// fast type 3 shot along the gun, from the second volley a pair of type 1 at 4.4 opening by
// 14 a volley, from the third a slower pair at 3.2 opening by 7.
TEST_F(Stage7ThirdBossStepsTest, ItsGunBurstOpensItsFanVolleyByVolley)
{
    struct Shot {
        int32_t type;
        int offset;
        double base;
        bool operator==(const Shot& o) const { return type == o.type && offset == o.offset && base == o.base; }
        bool operator<(const Shot& o) const { return offset != o.offset ? offset < o.offset : base < o.base; }
    };
    const std::vector<std::vector<Shot>> firstVolleys = {
        {{3, 0, 5.6}},
        {{1, -14, 4.4}, {3, 0, 5.6}, {1, 14, 4.4}},
        {{1, -28, 4.4}, {1, -14, 3.2}, {3, 0, 5.6}, {1, 14, 3.2}, {1, 28, 4.4}},
    };
    for (uint16_t difficulty : {DIFF_NORMAL, DIFF_ULTRA}) {
        SCOPED_TRACE(difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = difficulty;
        Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
        std::vector<int> frames;
        std::vector<std::vector<Shot>> volleys;
        for (int f = 0; f < 2000 && volleys.size() < 14; ++f) {
            Step();
            std::vector<Shot> volley;
            const Bullet* middle = nullptr;
            for (const Bullet& b : gBullets)
                if (b.typeId == 3 && b.age == 1) middle = &b;
            if (!middle) {
                if (!volleys.empty() && f - frames.back() > BalancedInterval(2, 4, 0)) break;   // the burst is over
                continue;
            }
            ASSERT_EQ(e->phase, S7B3_STALKING);
            const Part* gun = nullptr;
            for (const Part& p : gParts)
                if (p.owner == e && p.typeId == 26 && p.frame == 3) gun = &p;
            ASSERT_NE(gun, nullptr);
            for (const Bullet& b : gBullets) {
                if ((b.typeId != 1 && b.typeId != 3) || b.age != 1) continue;
                EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, b.baseSpeed));
                // Every shot leaves the muzzle, 37 px along the gun.
                EXPECT_NEAR(b.mapX, RotateOffsetX(gun->mapX, 37, 0, gun->angle), 1e-9) << "frame " << f;
                EXPECT_NEAR(b.mapY, RotateOffsetY(gun->mapY, 37, 0, gun->angle), 1e-9) << "frame " << f;
                volley.push_back({b.typeId, (b.angle - middle->angle + 1024 + 512) % 1024 - 512, b.baseSpeed});
            }
            std::sort(volley.begin(), volley.end());
            volleys.push_back(volley);
            frames.push_back(f);
        }
        ASSERT_EQ(volleys.size(), 12u);
        for (size_t i = 0; i < firstVolleys.size(); ++i) EXPECT_EQ(volleys[i], firstVolleys[i]) << "volley " << i;
        EXPECT_EQ(volleys[11].size(), 5u);
        EXPECT_EQ(volleys[11].front().offset, -14 * 11);
        EXPECT_EQ(volleys[11][1].offset, -7 * 11);
        for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], BalancedInterval(2, 4, 0));
    }
}

// Crossing the view, the gun fires straight ahead a stream of volleys: a fast type 3 shot and
// a pair of type 1 at 4.0, 64 to each side, then 32, by turns.
TEST_F(Stage7ThirdBossStepsTest, CrossingTheViewItsGunStreamsVolleysWideAndNarrowByTurns)
{
    Enemy* e = Place(CODE_THIRD_BOSS, 0, 0.0, 0.0);
    ASSERT_NE(e, nullptr);
    Step();
    e->phase = S7B3_CROSSING;
    const Part* gun = nullptr;
    for (const Part& p : gParts)
        if (p.owner == e && p.typeId >= 0 && p.frame == S7B3_GUN) gun = &p;
    ASSERT_NE(gun, nullptr);
    std::vector<std::vector<std::pair<int, double>>> volleys;   // (offset, base) of the side shots
    std::vector<int> at;                                         // the frames of the volleys
    for (int f = 0; f < 200 && e->phase == S7B3_CROSSING && volleys.size() < 6; ++f) {
        std::vector<Bullet> middle, sides;
        for (const Bullet& b : StepMaking()) (b.typeId == 3 ? middle : sides).push_back(b);
        if (middle.empty() && sides.empty()) continue;
        SCOPED_TRACE(testing::Message() << "volley " << volleys.size());
        // Once it points ahead, a volley on every beat of its balanced period.
        if (!at.empty()) {
            EXPECT_EQ(f - at.back(), BalancedInterval(2, 4, 0)) << "frames since the last volley";
        }
        at.push_back(f);
        ASSERT_EQ(middle.size(), 1u);
        const int ahead = gun->turnFrame <= 1 ? 512 : 0;
        EXPECT_LE(std::abs((middle[0].angle - ahead + 1536) % 1024 - 512), 4) << "straight ahead";
        EXPECT_EQ(middle[0].baseSpeed, 5.6);
        EXPECT_EQ(middle[0].speed, 2 * BalancedBulletSpeed(0, 5.6));
        std::vector<std::pair<int, double>> volley;
        for (const Bullet& b : sides) {
            EXPECT_EQ(b.typeId, 1);
            EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, b.baseSpeed));
            EXPECT_EQ(b.mapX, middle[0].mapX) << "from the one muzzle";
            EXPECT_EQ(b.mapY, middle[0].mapY);
            volley.push_back({(b.angle - middle[0].angle + 1536) % 1024 - 512, b.baseSpeed});
        }
        std::sort(volley.begin(), volley.end());
        volleys.push_back(volley);
    }
    ASSERT_GE(volleys.size(), 4u);
    for (size_t k = 0; k < volleys.size(); ++k) {
        const int spread = k % 2 == 0 ? 64 : 32;
        EXPECT_EQ(volleys[k], (std::vector<std::pair<int, double>>{{-spread, 4.0}, {spread, 4.0}})) << "volley " << k;
    }
}

// The boss on a quiet field drawn into a picture in the kit's renderer, only the shield's
// blast having a picture.
class Stage7ThirdBossDrawing : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        QuietField(7, STDSET_1);
        gCeaseFire = 0;
        gDecoyOut = 0;
        gPlayerX = gPlayerY = 0.0;
        srand_game(1);
    }

    static void Frame()
    {
        UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
        UpdateBulletRange(0, 128);
        UpdateBulletRange(128, BULLET_POOL_SIZE);
    }
};

// The blast the shield bursts into is drawn unturned already in the frame it is made in. Its
// picture, a strip 6000 by 20, is drawn at a tenth then, 600 by 2: turned by even one step
// of the 1024 its ends would sit nearly 2 pixels higher and lower.
TEST_F(Stage7ThirdBossDrawing, TheShieldsBlastIsDrawnUnturnedInItsFirstFrame)
{
    constexpr Rgba kRed{200, 0, 0, 255};
    gBulletImages[17][4] = MakeSolid(6000, 20, kRed);
    Enemy* e = SpawnEnemy(CODE_THIRD_BOSS, 0, 512, nullptr, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0));
    ASSERT_NE(e, nullptr);
    Part* shield = nullptr;
    for (int i = 0; i < 1000 && !(shield && shield->collisionMode == 3); ++i) {
        Frame();
        shield = PieceB(e, S7B3_SHIELD);
    }
    ASSERT_NE(shield, nullptr);
    ASSERT_EQ(shield->collisionMode, 3) << "the shield is up";
    // It stays up until the boss is hurt: wait for the boss to fly well inside the view.
    const auto inside = [e] {
        const int x = MapPixelX(e->mapX), y = MapPixelY(e->mapY);
        return x > 300 && x < 468 && y > 40 && y < 340;
    };
    for (int i = 0; i < 2000 && !inside(); ++i) Frame();
    ASSERT_TRUE(inside());
    ASSERT_EQ(shield->collisionMode, 3) << "the shield is still up";
    e->hitPoints -= 2400;
    ClearTarget();
    Frame();
    const Bullet* blast = nullptr;
    for (const Bullet& b : gBullets)
        if (b.typeId == 17) blast = &b;
    ASSERT_NE(blast, nullptr);
    ASSERT_EQ(blast->scalePercent, 10.0) << "made in this frame";
    const int x = MapPixelX(blast->mapX), y = MapPixelY(blast->mapY);
    int looked = 0;
    for (const int side : {-1, 1}) {
        const int column = x + side * 250;
        if (column < 0 || column >= 768 || y < 4 || y >= 380) continue;
        SCOPED_TRACE(testing::Message() << "column " << column << ", the blast at (" << x << ", " << y << ")");
        ExpectColour(Pixel(column, y - 1), 200, 0, 0, "the strip's upper row");
        ExpectColour(Pixel(column, y), 200, 0, 0, "the strip's lower row");
        ExpectColour(Pixel(column, y - 3), 0, 0, 0, "above it");
        ExpectColour(Pixel(column, y + 2), 0, 0, 0, "below it");
        ++looked;
    }
    EXPECT_GE(looked, 1) << "the blast at (" << x << ", " << y << ")";
}

}  // namespace
