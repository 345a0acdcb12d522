// The stage 7 drill car against the first boss's claws: knocked up by the lower claw, it is
// smashed only by an upper claw whose arm is swinging, and the five big flashes it throws
// along itself take their random angles from the rear of the car to its front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_random.h"
#include "core/trig_tables.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/screen_shake.h"
#include "playfield/map_scroll.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/allocated_enemy.h"
#include "tests/objects_fixture.h"
#include "tests/cell_runs.h"
#include "tests/circle_probe.h"
#include "tests/sound_requests.h"

namespace {

constexpr int32_t DRILL_CAR_CODE = 35;
constexpr int32_t FIRST_BOSS = 24;
constexpr int BOSS_SLOT = 300;
constexpr int LOWER_CLAW = 13, UPPER_CLAW = 5;
constexpr uint16_t CLAW_RADIUS = 20;

class Stage7DrillCarTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 7;
        gStandardSet = STDSET_2;
        gBossSlot = -1;
        gScrollSpeed = 0.0;
    }

    // An empty field with the boss's claws far away.
    void Field()
    {
        InitAllEnemies();
        InitAllParts();
        InitAllEffects();
        // The claws stand for the boss's arm ends: the car reads only their place, their
        // first circle and the upper arm's swing step.
        boss = MakeEnemy(BOSS_SLOT, 5000.0, 5000.0);
        boss->typeId = FIRST_BOSS;
        lower = MakePart(10, boss, LOWER_CLAW, true, 5000.0, 5000.0, CLAW_RADIUS);
        upper = MakePart(11, boss, UPPER_CLAW, true, 5000.0, 5000.0, CLAW_RADIUS);
        gBossScrollDir = BOSS_SLOT;
    }

    void TearDown() override
    {
        gBossSlot = -1;
        gBossScrollDir = -1;
        InitAllEffects();
        ObjectsTest::TearDown();
    }

    // Puts a claw 70 px off the car's centre across it, as the car will stand after its next
    // move and turn, shifted along the car by `along`: one circle of the car overlaps it at
    // along 0, two at along 32.
    static void ClawBeside(Part* claw, const Enemy* car, int nextAngle, double along)
    {
        const int a = nextAngle & 1023;
        const double x = car->viewX + car->velX, y = car->viewY + car->velY;
        claw->viewX = x + along * gCosTable[a] - 70.0 * gSinTable[a];
        claw->viewY = y + along * gSinTable[a] + 70.0 * gCosTable[a];
        claw->mapX = claw->viewX + 384.0;
        claw->mapY = claw->viewY + 192.0;
    }

    // The car from its set-up to some frames after the lower claw has knocked it up.
    Enemy* KnockedUpCar()
    {
        Enemy* car = AllocateEnemyAt(DRILL_CAR_CODE, 0, 384.0, 192.0);
        EXPECT_NE(car, nullptr);
        if (car == nullptr) return nullptr;
        EXPECT_EQ(car->typeId, 27);
        for (int f = 0; f < 400 && car->phase < 2; ++f) UpdateEnemy(car, car->slotIndex);
        EXPECT_EQ(car->phase, 2) << "it drills";
        for (int f = 0; f < 20; ++f) UpdateEnemy(car, car->slotIndex);
        ClawBeside(lower, car, car->angle, 0.0);
        UpdateEnemy(car, car->slotIndex);
        EXPECT_EQ(car->phase, 3) << "knocked up";
        lower->viewX = lower->viewY = 5000.0;
        for (int f = 0; f < 30; ++f) UpdateEnemy(car, car->slotIndex);
        return car;
    }

    Enemy* boss = nullptr;
    Part* lower = nullptr;
    Part* upper = nullptr;
};

TEST_F(Stage7DrillCarTest, OnlyASwingingUpperClawSmashesTheCarWithFiveFlashesPerCircleRearFirst)
{
    // The upper claw's swing step (its burst count) -> smashed; how many of the car's
    // circles it overlaps.
    struct Case { int16_t swing; double along; bool smashed; int circles; };
    const Case cases[] = {{2, 0.0, false, 1}, {3, 0.0, true, 1}, {4, 0.0, true, 1}, {3, 32.0, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swing " << c.swing << " along " << c.along);
        Field();
        Enemy* car = KnockedUpCar();
        ASSERT_NE(car, nullptr);
        ASSERT_EQ(car->phase, 3);
        const int nextAngle = car->angle + 1;   // it turns by 1 a frame while knocked up
        ASSERT_GT(nextAngle, 16) << "turned far enough for the flashes' line to be seen tilted";
        upper->workPhase = c.swing;
        ClawBeside(upper, car, nextAngle, c.along);
        InitAllEffects();
        const uint32_t seed = 777;
        srand_game(seed);
        UpdateEnemy(car, car->slotIndex);
        const uint32_t after = GameRandomSeed();

        if (!c.smashed) {
            EXPECT_EQ(car->phase, 3);
            EXPECT_EQ(car->frame, 0);
            for (const Effect& fx : gEffects) EXPECT_FALSE(fx.state != EFFECT_FREE && fx.kind == 0);
            continue;
        }
        EXPECT_EQ(car->phase, 4);
        EXPECT_EQ(car->frame, 1) << "the damaged image";
        EXPECT_DOUBLE_EQ(car->speed, 7.2);
        EXPECT_DOUBLE_EQ(car->angleF, 288.0);
        EXPECT_NEAR(car->velX, 7.2 * gCosTable[288], 1e-9);
        EXPECT_NEAR(car->velY, 7.2 * gSinTable[288], 1e-9);
        ASSERT_EQ(car->angle, nextAngle) << "the smash keeps the angle it had turned to";

        // The frame's draws, in order. Each circle's hit throws its large explosion and then
        // its five flashes, so each five are consecutive draws, the last five the frame's last.
        std::vector<uint16_t> draws;
        srand_game(seed);
        while (GameRandomSeed() != after && draws.size() < 1000)
            draws.push_back(static_cast<uint16_t>(rand_game() % 1024));

        // The big flashes along the car, in the order they were made (slot order).
        std::vector<uint16_t> angles;
        const int a = car->angle & 1023;
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE || fx.kind != 0) continue;
            const double d = fx.mapX - car->mapX, e = fx.mapY - car->mapY;
            const double along = d * gCosTable[a] + e * gSinTable[a];
            const double across = -d * gSinTable[a] + e * gCosTable[a];
            if (std::fabs(across) > 1e-3) continue;   // the large explosion's own, at the claw
            const double expected = -128.0 + 64.0 * static_cast<double>(angles.size() % 5);
            EXPECT_NEAR(along, expected, 1e-3) << "flash " << angles.size();
            // Still flashes on the back layer, unscaled: they stay where the car broke.
            EXPECT_EQ(fx.speed, 0.0) << "flash " << angles.size();
            EXPECT_EQ(fx.velX, 0.0) << "flash " << angles.size();
            EXPECT_EQ(fx.scale, 1.0) << "flash " << angles.size();
            EXPECT_LT(&fx - gEffects, EFFECT_LAYER1_FIRST) << "flash " << angles.size();
            angles.push_back(fx.drawAngle);
        }
        ASSERT_EQ(angles.size(), static_cast<size_t>(5 * c.circles)) << "five for each circle the claw touches";
        ASSERT_GE(draws.size(), angles.size());
        size_t from = 0;
        for (int hit = 0; hit < c.circles; ++hit) {
            const std::vector<uint16_t> five(angles.begin() + 5 * hit, angles.begin() + 5 * hit + 5);
            size_t k = from;
            while (k + 5 <= draws.size() && !std::equal(five.begin(), five.end(), draws.begin() + k)) ++k;
            ASSERT_LE(k + 5, draws.size()) << "hit " << hit << ": its flashes, rear to front, are no five draws in a row";
            if (hit == c.circles - 1) {
                EXPECT_EQ(k + 5, draws.size()) << "nothing is drawn after the last flash";
            }
            from = k + 5;
        }
        // Then it falls under the whole gravity, turning back by 8 a frame.
        for (int f = 0; f < 4; ++f) {
            const double velY = car->velY;
            const int16_t angle = car->angle;
            UpdateEnemy(car, car->slotIndex);
            EXPECT_NEAR(car->velY, velY + gGravity, 1e-9) << "frame " << f;
            EXPECT_EQ(WrapAngleInt(car->angle - angle), 1016) << "frame " << f;
        }
    }
}

// From far left of the view, 16 px above where it was called in, it races in at 3.6 gaining
// 0.1 a frame, brakes once its centre has reached 244 px left of the view's centre, losing 4 a
// frame, and drills where it stops: the start and the drilling each with their own sound, the
// boss's slot taken for the plate to watch, the scroll stopped.
TEST_F(Stage7DrillCarTest, ItRacesInBrakesFromMinus244AndDrillsWhereItStops)
{
    Field();
    SoundRequests sounds;
    gScrollSpeed = 2.0;
    Enemy* car = AllocateEnemyAt(DRILL_CAR_CODE, 0, 384.0, 192.0);
    ASSERT_NE(car, nullptr);
    const double calledY = car->viewY;
    UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->state, ENEMY_ACTIVE);
    EXPECT_EQ(car->viewX, -1152.0);
    EXPECT_EQ(car->viewY, calledY - 16.0);
    EXPECT_EQ(car->mapX, ViewToMapX(-1152.0));
    EXPECT_DOUBLE_EQ(car->speed, 3.6);
    EXPECT_EQ(gBossSlot, car->slotIndex);
    EXPECT_EQ(gScrollSpeed, 0.0);
    EXPECT_EQ(car->cullMargin, -1.0);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{49});
    SoundRequests::Clear();

    int racing = 0;
    while (car->phase == 0 && racing < 300) {
        const double x = car->viewX, speed = car->speed;
        UpdateEnemy(car, car->slotIndex);
        ++racing;
        EXPECT_NEAR(car->viewX, x + speed, 1e-9) << "racing frame " << racing;
        EXPECT_EQ(car->viewY, calledY - 16.0);
        EXPECT_NEAR(car->speed, speed + 0.1, 1e-9) << "racing frame " << racing;
        EXPECT_EQ(car->phase == 1, car->viewX >= -244.0) << "racing frame " << racing << " at " << car->viewX;
    }
    ASSERT_EQ(car->phase, 1);
    EXPECT_LT(car->viewX - car->speed + 0.1, -244.0) << "short of -244 a frame before";
    EXPECT_EQ(car->cullMargin, -1.0) << "never dropped off view before it stops";
    int braking = 0;
    while (car->phase == 1 && braking < 20) {
        const double x = car->viewX, speed = car->speed, velX = car->velX;
        UpdateEnemy(car, car->slotIndex);
        ++braking;
        // It moves by the velocity of the frame before and takes the speed it brakes from.
        EXPECT_NEAR(car->viewX, x + velX, 1e-9) << "braking frame " << braking;
        EXPECT_NEAR(car->velX, speed, 1e-9) << "braking frame " << braking;
        EXPECT_NEAR(car->speed, std::max(0.0, speed - 4.0), 1e-9) << "braking frame " << braking;
        EXPECT_EQ(car->phase == 2, car->speed == 0.0) << "braking frame " << braking;
        EXPECT_EQ(SoundRequests::Requested().empty(), car->phase == 1) << "braking frame " << braking;
    }
    ASSERT_EQ(car->phase, 2);
    EXPECT_EQ(car->cullMargin, 416.0);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{50});
    UpdateEnemy(car, car->slotIndex);
    const double x = car->viewX;
    UpdateEnemy(car, car->slotIndex);
    EXPECT_EQ(car->viewX, x) << "it stands to drill";
}

// Drilling, the car meets a claw with three circles of 64, on its centre and 64 behind and
// ahead of it along its turn: a claw of radius 1 just inside any of them knocks it up, one
// just outside all of them does not.
TEST_F(Stage7DrillCarTest, TheLowerClawKnocksItUpExactlyWithinItsThreeCircles)
{
    Field();
    Enemy* car = AllocateEnemyAt(DRILL_CAR_CODE, 0, 384.0, 192.0);
    ASSERT_NE(car, nullptr);
    for (int f = 0; f < 400 && car->phase < 2; ++f) UpdateEnemy(car, car->slotIndex);
    for (int f = 0; f < 5; ++f) UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->phase, 2) << "drilling";
    lower->hitRadius[0] = CIRCLE_PROBE_RADIUS;
    Enemy drilling = *car;
    UpdateEnemy(car, car->slotIndex);   // where it stands and how it is turned in the probed frame
    if ((car->angle & 1023) == 0) {
        drilling = *car;
        UpdateEnemy(car, car->slotIndex);
    }
    const double x = car->mapX, y = car->mapY;
    const int16_t angle = car->angle;
    ASSERT_NE(angle & 1023, 0) << "its vibration shows the circles turned";
    ExpectMetExactlyWithinCircles(x, y, angle, false, {{0, 0, 64}, {-64, 0, 64}, {64, 0, 64}},
                                  [&](double px, double py) {
                                      *car = drilling;
                                      lower->viewX = MapToViewX(px);
                                      lower->viewY = MapToViewY(py);
                                      lower->mapX = px;
                                      lower->mapY = py;
                                      InitAllEffects();
                                      UpdateEnemy(car, car->slotIndex);
                                      return car->phase == 3;
                                  });
    *car = drilling;
}

// Drilling, its pieces in their places, the car keeps the view shaking, four frames at a time renewed each frame, and
// the flare at its drill's tip runs through its five cells, one every other frame, glowing
// up by 16; knocked up, its drill winds down to a stand.
TEST_F(Stage7DrillCarTest, DrillingItShakesAndFlaresKnockedUpItsDrillWindsDown)
{
    Field();
    Enemy* car = AllocateEnemyAt(DRILL_CAR_CODE, 0, 384.0, 192.0);
    ASSERT_NE(car, nullptr);
    for (int f = 0; f < 400 && car->phase < 2; ++f) UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->phase, 2) << "it drills";
    const Part* head = PieceA(car, 0);
    const Part* flare = PieceA(car, 5);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(flare, nullptr);
    // Its drill head and three jets stand at their places on it, turned with it: the head
    // along the car, the rear jet backward (512) and the lower jets downward (256) from it.
    struct Place { int index; double dx, dy; int angle; };
    const Place places[] = {{0, 288, 16, 0}, {1, -189, -23, 512}, {2, -96, 68, 256}, {3, 0, 68, 256}, {4, 96, 68, 256}};
    const auto expectPlaces = [&](const char* when) {
        for (const Place& pl : places) {
            SCOPED_TRACE(testing::Message() << when << ", piece " << pl.index << ", the car at " << car->angle);
            const Part* piece = PieceA(car, pl.index);
            ASSERT_NE(piece, nullptr);
            const int a = car->angle & 1023;
            EXPECT_NEAR(piece->viewX, car->viewX + pl.dx * gCosTable[a] - pl.dy * gSinTable[a], 1e-9);
            EXPECT_NEAR(piece->viewY, car->viewY + pl.dx * gSinTable[a] + pl.dy * gCosTable[a], 1e-9);
            EXPECT_EQ(piece->drawAngle, (a + pl.angle) & 1023);
        }
        // The flare hangs on the drill head, 68 further along.
        const int a = car->angle & 1023;
        EXPECT_NEAR(flare->viewX, car->viewX + 356.0 * gCosTable[a] - 16.0 * gSinTable[a], 1e-9) << when;
        EXPECT_NEAR(flare->viewY, car->viewY + 356.0 * gSinTable[a] + 16.0 * gCosTable[a], 1e-9) << when;
    };
    expectPlaces("drilling");
    // The drill head spins 32 a frame through 0..255, a cell every 64, and once the car is
    // knocked up it winds down by 1 a frame, spinning on as it slows.
    int spin = head->workInts[0], rate = 32;
    const auto expectSpin = [&](bool windingDown, int f) {
        spin += rate;
        if (spin > 255) spin -= 255;
        if (windingDown) rate = std::max(0, rate - 1);
        EXPECT_EQ(head->frame, spin / 64) << "frame " << f << ", rate " << rate;
    };
    std::vector<int> cells, rearJet, lowerJet;
    uint16_t alpha = flare->alpha;
    for (int f = 0; f < 40; ++f) {
        gShakeOn = 0;
        gShakeDuration = 0;
        UpdateEnemy(car, car->slotIndex);
        ASSERT_EQ(car->phase, 2);
        expectSpin(false, f);
        EXPECT_EQ(gShakeOn, 1) << "frame " << f;
        EXPECT_EQ(gShakeDuration, 4) << "frame " << f;
        EXPECT_EQ(flare->alpha, std::min(alpha + 16, 255)) << "frame " << f;
        alpha = flare->alpha;
        cells.push_back(flare->frame);
        rearJet.push_back(PieceA(car, 1)->frame);
        lowerJet.push_back(PieceA(car, 2)->frame);
    }
    for (size_t f = 2; f < cells.size(); ++f) {
        EXPECT_TRUE(cells[f] >= 10 && cells[f] <= 14) << "frame " << f;
        EXPECT_EQ(cells[f], cells[f - 2] == 14 ? 10 : cells[f - 2] + 1) << "frame " << f;
    }
    // Each jet's flame runs its first cell, one on, two on, one on and back, a step every
    // third frame.
    for (const auto& [first, jet] : {std::pair{4, rearJet}, std::pair{7, lowerJet}}) {
        SCOPED_TRACE(testing::Message() << "jet from cell " << first);
        const auto [order, lengths] = SplitIntoRuns(jet);
        ASSERT_GE(order.size(), 6u);
        for (size_t k = 1; k < order.size(); ++k) {
            EXPECT_GE(order[k], first);
            EXPECT_LE(order[k], first + 2);
            EXPECT_EQ(std::abs(order[k] - order[k - 1]), 1) << "run " << k;
            if (k >= 2 && order[k - 1] == first + 1) {
                EXPECT_NE(order[k], order[k - 2]) << "through the middle, run " << k;
            }
            if (k + 1 < order.size()) {
                EXPECT_EQ(lengths[k], 3) << "run " << k;
            }
        }
    }

    ClawBeside(lower, car, car->angle, 0.0);
    InitAllEffects();
    srand_game(99);
    UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->phase, 3) << "knocked up";
    expectSpin(true, -1);
    // The knock throws a small explosion with its debris, in the first set's look, at the claw.
    const std::vector<Effect> thrown(gEffects, gEffects + EFFECT_POOL_SIZE);
    const uint32_t after = GameRandomSeed();
    InitAllEffects();
    srand_game(99);
    SpawnSmallExplosionB(1, 1, lower->mapX, lower->mapY);
    EXPECT_EQ(GameRandomSeed(), after);
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        EXPECT_EQ(thrown[i].state, gEffects[i].state) << "slot " << i;
        EXPECT_EQ(thrown[i].kind, gEffects[i].kind) << "slot " << i;
        EXPECT_EQ(thrown[i].mapX, gEffects[i].mapX) << "slot " << i;
        EXPECT_EQ(thrown[i].mapY, gEffects[i].mapY) << "slot " << i;
    }
    // Thrown straight up at 4.8 and marked as knocked, so the plate counts it broken.
    EXPECT_EQ(car->childCount, 1000);
    EXPECT_DOUBLE_EQ(car->angleF, 768.0);
    EXPECT_NEAR(car->velX, 0.0, 1e-9);
    EXPECT_NEAR(car->velY, -4.8, 1e-9);
    lower->viewX = lower->viewY = 5000.0;
    gBossSlot = car->slotIndex;
    int stillFrames = 0, lastCell = head->frame;
    // Knocked away, the flare and the four jets fade out by 8 a frame.
    int fading = 0;
    for (int f = 0; f < 200 && car->state == ENEMY_ACTIVE; ++f) {
        const double velY = car->velY;
        const int16_t angle = car->angle;
        int alphas[5];
        for (int k = 1; k <= 5; ++k) alphas[k - 1] = PieceA(car, k)->alpha;
        UpdateEnemy(car, car->slotIndex);
        expectSpin(true, f);
        for (int k = 1; k <= 5 && car->state == ENEMY_ACTIVE; ++k) {
            EXPECT_EQ(PieceA(car, k)->alpha, std::max(0, alphas[k - 1] - 8)) << "piece " << k << ", frame " << f;
            fading += alphas[k - 1] > 0 ? 1 : 0;
        }
        if (f < 20) {
            // Pulled back by a quarter of the gravity, turning by 1, the boss's slot let go.
            EXPECT_NEAR(car->velY, velY + gGravity * 0.25, 1e-9) << "frame " << f;
            EXPECT_EQ(WrapAngleInt(car->angle - angle), 1) << "frame " << f;
            EXPECT_EQ(gBossSlot, -1) << "frame " << f;
        }
        stillFrames = head->frame == lastCell ? stillFrames + 1 : 0;
        lastCell = head->frame;
        if (f == 40) expectPlaces("knocked up and turning");
    }
    EXPECT_GE(stillFrames, 60) << "the drill has stopped";
    EXPECT_GT(fading, 5 * 20) << "the flare and jets were seen fading";
}

// Drilling, it stands until its 140th frame of drilling and from that frame pushes forward,
// its speed rising by 0.04 a frame.
TEST_F(Stage7DrillCarTest, DrillingItCreepsForwardFromItsHundredAndFortiethFrame)
{
    Field();
    Enemy* car = AllocateEnemyAt(DRILL_CAR_CODE, 0, 384.0, 192.0);
    ASSERT_NE(car, nullptr);
    for (int f = 0; f < 400 && car->phase < 2; ++f) UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->phase, 2) << "it drills";
    ASSERT_EQ(car->speed, 0.0);
    // Its flare brightens by 16 a frame while it drills its first 128 frames, then fades by 8.
    const Part* flare = PieceA(car, 5);
    ASSERT_NE(flare, nullptr);
    int fadingFrames = 0;
    for (int k = 1; k <= 160; ++k) {
        const int alpha = flare->alpha;
        UpdateEnemy(car, car->slotIndex);
        ASSERT_EQ(car->phase, 2);
        EXPECT_NEAR(car->speed, 0.04 * std::max(0, k - 139), 1e-9) << "drilling frame " << k;
        const bool drilling = car->childCount < 128;
        EXPECT_EQ(flare->alpha, drilling ? std::min(alpha + 16, 255) : std::max(alpha - 8, 0)) << "drilling frame " << k;
        fadingFrames += drilling ? 0 : 1;
    }
    EXPECT_GT(fadingFrames, 20);
}

// Knocked up, it trails a medium explosion (kind 1) where it is on every frame of an even
// age, and none on the others.
TEST_F(Stage7DrillCarTest, KnockedUpItTrailsAMediumExplosionOnEachEvenFrame)
{
    Field();
    Enemy* car = KnockedUpCar();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->phase, 3);
    std::vector<uint32_t> held(EFFECT_POOL_SIZE);
    int trails = 0;
    for (int f = 0; f < 12; ++f) {
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
        const int32_t age = car->age;
        UpdateEnemy(car, car->slotIndex);
        ASSERT_EQ(car->phase, 3);
        int made = 0;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
            EXPECT_EQ(fx.kind, 1);
            EXPECT_EQ(fx.mapX, car->mapX);
            EXPECT_EQ(fx.mapY, car->mapY);
            EXPECT_EQ(fx.speed, 0.0);
            EXPECT_EQ(fx.scale, 1.0);
            EXPECT_LT(i, EFFECT_LAYER1_FIRST) << "the back layer";
            ++made;
        }
        EXPECT_EQ(made, age % 2 == 0 ? 1 : 0) << "age " << age;
        trails += made;
    }
    EXPECT_EQ(trails, 6);
}

// Once the first boss's record has ended a drilling car only drifts down turning, its steps
// by phase left alone, until it is off the view and removed.
TEST_F(Stage7DrillCarTest, WithTheBossGoneItDriftsDownTurningUntilItLeavesTheView)
{
    Field();
    Enemy* car = AllocateEnemyAt(DRILL_CAR_CODE, 0, 384.0, 192.0);
    ASSERT_NE(car, nullptr);
    for (int f = 0; f < 400 && car->phase < 2; ++f) UpdateEnemy(car, car->slotIndex);
    for (int f = 0; f < 20; ++f) UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->phase, 2) << "drilling";
    gBossScrollDir = -1;
    gShakeOn = 0;
    const double speed = car->speed, velX = car->velX;
    const auto counter = car->childCount;
    double velY = car->velY;
    int16_t angle = car->angle;
    int16_t step = 0;
    int frames = 0;
    for (; frames < 2000 && car->state == ENEMY_ACTIVE; ++frames) {
        UpdateEnemy(car, car->slotIndex);
        if (car->state != ENEMY_ACTIVE) break;
        velY += gGravity * 0.25;
        EXPECT_NEAR(car->velY, velY, 1e-9) << "frame " << frames;
        EXPECT_EQ(car->velX, velX);
        const int16_t turned = WrapAngleInt(car->angle - angle);
        if (frames == 0) step = turned;
        EXPECT_EQ(turned, step) << "one steady turn, frame " << frames;
        angle = car->angle;
        EXPECT_EQ(car->phase, 2);
        EXPECT_EQ(car->speed, speed);
        EXPECT_EQ(car->childCount, counter);
    }
    EXPECT_EQ(car->state, ENEMY_REMOVE) << "gone off the view";
    EXPECT_EQ(gShakeOn, 0) << "no drilling";
    EXPECT_TRUE(step == 4 || step == 1020) << step;
    EXPECT_GT(car->viewY, 192.0 + 416.0) << "below the view by more than its margin";
}

}  // namespace
