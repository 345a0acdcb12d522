// The fourth boss of stage 7 on the data set's map, brought in by the map's placement after
// a restart at the last checkpoint with the chain at its phase (5): it flies in untouchable
// with the drill car's wreck, turns about through 1023 to 0 and can then be hit; killed, it
// clears the stage at once and pays 50000 more when it has fallen out of the view; timed
// out, it leaves to the right and clears the stage as ended, not destroyed. Its guns open on
// the beat of their age and fire aimed shots and fans; its charge shot flies from the frame
// it launches, unless its cannon goes in that frame, and turns toward the ship at its
// balanced rate; an aimed shot stops and restarts three times, then flies straight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/balance_table.h"
#include "core/game_random.h"
#include "playfield/effect_pool.h"
#include "playfield/object_damage.h"
#include "playfield/angles.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/rotated_offsets.h"
#include "playfield/truncation.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_fourth_boss.h"
#include "tests/dataset_stage_fixture.h"
#include "tests/stage34_objects_fixture.h"

namespace {

using namespace dataset_stage;

constexpr int PASS_LIMIT = 9000;
constexpr int32_t AIMED = 21, PELLET = 25, CHARGE = 20;
constexpr int FOURTH_BOSS_CANNON_INDEX = 34;   // its place in the boss's list B

class Stage7FourthBossTest : public DataSetStageTest {
protected:
    struct Outcome {
        bool hitBeforeArrival = false;
        bool turnedBackward = false;
        bool timerRanInFlight = false;
        int16_t lastAngle = 512;
        int32_t scoreAtDeath = -1;
        int32_t scoreGained = 0;
        bool clearedAtDeath = false;
        bool cleared = false;
        int aimed = 0, pellets = 0, chargeShots = 0;
        int passes = 0;
    };

    static int CountNew(int32_t type)
    {
        int n = 0;
        for (const Bullet& b : gBullets)
            if (b.typeId == type && b.age == 1) ++n;
        return n;
    }

    // Plays until the fourth boss's record has ended.
    static Outcome Play(bool kill)
    {
        Outcome o;
        Enemy* boss = nullptr;
        int32_t scoreAtBoss = 0;
        for (; o.passes < PASS_LIMIT; ++o.passes) {
            gShieldGrace = 2;
            gShieldPoints = 0;
            gLives = 9;
            if (!Pass()) break;
            o.cleared = o.cleared || gStageCleared != 0;
            if (boss == nullptr) {
                for (Enemy& e : gEnemies)
                    if (e.typeId == S7_FOURTH_BOSS && e.state == ENEMY_ACTIVE) boss = &e;
                if (boss == nullptr) continue;
                scoreAtBoss = gScore;
            }
            if (boss->typeId != S7_FOURTH_BOSS) break;
            o.aimed += CountNew(AIMED);
            o.pellets += CountNew(PELLET);
            o.chargeShots += CountNew(CHARGE);
            if (boss->state == ENEMY_ACTIVE && boss->phase < S7B4_ARRIVING) {
                if (boss->hitPoints >= 0 || boss->collisionMode != 0) o.hitBeforeArrival = true;
                if (boss->timeLimit != 3600) o.timerRanInFlight = true;
            }
            if (boss->state == ENEMY_ACTIVE && boss->phase == S7B4_ARRIVING) {
                const int d = (boss->angle - o.lastAngle + 1024) % 1024;
                if (d > 512) o.turnedBackward = true;
                o.lastAngle = boss->angle;
            }
            if (boss->state == ENEMY_DESTROYED && o.scoreAtDeath < 0) {
                o.scoreAtDeath = gScore - scoreAtBoss;
                o.clearedAtDeath = gStageCleared != 0;
            }
            if (kill && boss->state == ENEMY_ACTIVE && boss->phase == S7B4_LEFT && boss->hitPoints > 0)
                DamageEnemy(boss, boss->hitPoints);
            o.scoreGained = gScore - scoreAtBoss;
        }
        return o;
    }
};

TEST_F(Stage7FourthBossTest, KilledItClearsTheStageAndPaysWhenItHasFallen)
{
    for (const uint16_t difficulty : {DIFF_INSANE, DIFF_ULTRA}) {
        SCOPED_TRACE(difficulty);
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, difficulty, 1));
        gStage7BossPhase = 5;   // the ship died while the fourth boss was fought
        const Outcome o = Play(true);
        EXPECT_LT(o.passes, PASS_LIMIT);
        EXPECT_FALSE(o.hitBeforeArrival);
        EXPECT_FALSE(o.timerRanInFlight);
        EXPECT_FALSE(o.turnedBackward) << "the arrival turn runs upward through 1023 to 0";
        EXPECT_EQ(o.scoreAtDeath, 19400) << "its score value at the kill";
        EXPECT_TRUE(o.clearedAtDeath) << "it counts in the frame it dies";
        EXPECT_EQ(o.scoreGained, 19400 + 50000) << "and the 50000 once it has fallen";
        EXPECT_EQ(gKillCount, 1);
        EXPECT_EQ(gDestroyCount, 1);
        EXPECT_EQ(gStage7BossPhase, 5) << "it ends the chain";
        EXPECT_GT(o.aimed, 0) << "the guns fire aimed shots in phase 0";
        EXPECT_GT(o.chargeShots, 0);
    }
}

TEST_F(Stage7FourthBossTest, TimedOutItLeavesToTheRightAndEndsTheStageUndestroyed)
{
    ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, DIFF_INSANE, 1));
    gStage7BossPhase = 5;
    const Outcome o = Play(false);
    EXPECT_LT(o.passes, PASS_LIMIT);
    EXPECT_GT(o.passes, 3600);
    EXPECT_TRUE(o.cleared);
    EXPECT_EQ(o.scoreGained, 0);
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_GT(o.aimed, 0) << "aimed shots in phase 0";
    EXPECT_GT(o.pellets, 0) << "fans in phase 1";
}

class Stage7FourthBossShotsTest : public Stage34ObjectsTest {
protected:
    // The boss on INSANE after its first frame, held at view (200, 0) in a phase of its fight,
    // the ship to its left.
    Enemy* PlaceFighting(int16_t phase)
    {
        UseStage(7);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = DIFF_INSANE;
        gCeaseFire = 0;
        gPlayerMapX = ViewToMapX(-300.0);
        gPlayerMapY = ViewToMapY(0.0);
        Enemy* boss = SpawnEnemy(137, 0, 0, nullptr, 0, 0, 0, 0.0, 0.0);
        if (boss == nullptr) return nullptr;
        Step();
        boss->viewX = 200.0;
        boss->viewY = 0.0;
        boss->mapX = ViewToMapX(200.0);
        boss->mapY = ViewToMapY(0.0);
        boss->velX = boss->velY = 0.0;
        boss->phase = phase;
        return boss;
    }

    // The boss on INSANE, holding its fire, just made (not yet stepped), the ship far to
    // its left.
    Enemy* SpawnHoldingFire()
    {
        UseStage(7);
        gDifficulty = DIFF_INSANE;
        gCeaseFire = 1;
        gPlayerMapX = ViewToMapX(-300.0);
        gPlayerMapY = ViewToMapY(0.0);
        return SpawnEnemy(137, 0, 0, nullptr, 0, 0, 0, 0.0, 0.0);
    }

    // The boss on INSANE, holding its fire, flown in until it starts its first shuttle to
    // the right (nullptr if it never does), the ship far to its left.
    Enemy* FlyInToTheShuttle()
    {
        Enemy* boss = SpawnHoldingFire();
        if (boss == nullptr) return nullptr;
        Step();
        if (boss->phase >= 0) return nullptr;  // it must still be flying in
        for (int frame = 0; frame < 2000 && boss->phase != S7B4_RIGHT; ++frame) Step();
        return boss->phase == S7B4_RIGHT ? boss : nullptr;
    }

    // Steps the fight until a charge shot hangs on the cannon (nullptr when none comes).
    Bullet* StepUntilAChargeShotCharges()
    {
        for (int i = 0; i < 600; ++i) {
            Step();
            for (Bullet& b : gBullets)
                if (b.typeId == CHARGE && b.state == BULLET_ACTIVE) return &b;
        }
        return nullptr;
    }
};

// The salvo's pattern is the boss's phase: aimed shots moving right (0), fans of five moving
// left (1), the fan at -48, +48, -96, +96 and 0 around the gun's angle.
TEST_F(Stage7FourthBossShotsTest, TheGunsFireAimedShotsInPhaseZeroAndFansInPhaseOne)
{
    for (const int16_t phase : {S7B4_RIGHT, S7B4_LEFT}) {
        SCOPED_TRACE(phase);
        ASSERT_NE(PlaceFighting(phase), nullptr);
        int aimed = 0, pellets = 0;
        std::vector<int16_t> fan;
        for (int i = 0; i < 320 && aimed + pellets == 0; ++i) {
            Step();
            for (const Bullet& b : gBullets) {
                if (b.age != 1) continue;
                if (b.typeId == AIMED) ++aimed;
                if (b.typeId == PELLET) {
                    ++pellets;
                    if (fan.size() < 5) fan.push_back(b.angle);
                }
            }
        }
        if (phase == S7B4_RIGHT) {
            EXPECT_GT(aimed, 0);
            EXPECT_EQ(pellets, 0);
        } else {
            EXPECT_EQ(aimed, 0);
            ASSERT_EQ(fan.size(), 5u);
            const int a = fan[4];
            const int offsets[4] = {-48, 48, -96, 96};
            for (int k = 0; k < 4; ++k) EXPECT_EQ(fan[k], (a + offsets[k] + 1024) % 1024) << k;
        }
    }
}

// Every shot of a salvo, as a gun makes it from its muzzle 12 px out: the aimed shot along the
// gun, or the fan's five pellets, the inner pair slower, in the order they leave.
TEST_F(Stage7FourthBossShotsTest, EachGunsSalvoShotByShot)
{
    struct Shot { int32_t type; int offset; double base; };
    const std::vector<Shot> aimedSalvo = {{AIMED, 0, 3.2}};
    const std::vector<Shot> fanSalvo = {{PELLET, -48, 1.2}, {PELLET, 48, 1.2}, {PELLET, -96, 1.6}, {PELLET, 96, 1.6}, {PELLET, 0, 1.6}};
    for (const int16_t phase : {S7B4_RIGHT, S7B4_LEFT}) {
        SCOPED_TRACE(phase);
        Enemy* boss = PlaceFighting(phase);
        ASSERT_NE(boss, nullptr);
        const std::vector<Shot>& expected = phase == S7B4_RIGHT ? aimedSalvo : fanSalvo;
        int salvos = 0;
        for (int i = 0; i < 320 && salvos < 4; ++i) {
            const std::vector<Bullet> made = StepMaking();
            for (const Part& gun : gParts) {
                if (gun.typeId != 30 || gun.owner != boss || gun.frame > 7) continue;
                const double mx = RotateOffsetX(gun.mapX, 12, 0, gun.angle), my = RotateOffsetY(gun.mapY, 12, 0, gun.angle);
                std::vector<const Bullet*> salvo;   // in the order made
                for (const Bullet& b : made)
                    if ((b.typeId == AIMED || b.typeId == PELLET) && b.mapX == mx && b.mapY == my) salvo.push_back(&b);
                if (salvo.empty()) continue;
                SCOPED_TRACE(testing::Message() << "gun at angle " << gun.angle << ", frame " << i);
                ASSERT_EQ(salvo.size(), expected.size());
                for (size_t k = 0; k < salvo.size(); ++k) {
                    SCOPED_TRACE(k);
                    EXPECT_EQ(salvo[k]->typeId, expected[k].type);
                    EXPECT_EQ(salvo[k]->angle, TruncToInt32(WrapAngle(gun.angle + expected[k].offset)));
                    EXPECT_EQ(salvo[k]->baseSpeed, expected[k].base);
                    EXPECT_EQ(salvo[k]->speed, 2 * BalancedBulletSpeed(0, expected[k].base));
                }
                ++salvos;
            }
        }
        EXPECT_GE(salvos, 4);
    }
}

// The guns ripple from the root outward, both arms together: each starts its salvo when the
// fire clock comes to ten frames per gun number, gun 1 first, gun 6 last.
TEST_F(Stage7FourthBossShotsTest, EachGunStartsItsSalvoTenFramesAGunAfterTheOneBefore)
{
    Enemy* boss = PlaceFighting(S7B4_RIGHT);
    ASSERT_NE(boss, nullptr);
    // list B index -> the gun's number along its arm
    const std::map<int, int> number = {{1, 1}, {2, 2}, {4, 3}, {5, 4}, {7, 5}, {8, 6},
                                       {11, 1}, {12, 2}, {14, 3}, {15, 4}, {17, 5}, {18, 6}};
    const int32_t period = BalancedInterval(2, 150, 0);
    std::map<int, int32_t> burstBefore;
    std::map<int, int> started;
    for (int i = 0; i < period + 10; ++i) {
        gShieldGrace = 2;   // a ship hit would hold the guns' clocks
        Step();
        for (const auto& [index, n] : number) {
            const Part* gun = PieceB(boss, index);
            ASSERT_NE(gun, nullptr) << "B" << index;
            // The salvo's count (the burst) leaves 0 in the frame it begins.
            if (burstBefore.count(index) != 0 && burstBefore[index] == 0 && gun->workPhase != 0 && started.count(index) == 0) {
                EXPECT_EQ((gun->fireClock - 1) % period, BalancedInterval(2, static_cast<int32_t>(10 * n), 0))
                    << "gun " << n << " at B" << index;
                started[index] = i;
            }
            burstBefore[index] = gun->workPhase;
        }
    }
    EXPECT_EQ(started.size(), number.size()) << "every gun began a salvo within a period";
    EXPECT_EQ(started[11] - started[1], 0) << "the arms together";
    const int upper[6] = {1, 2, 4, 5, 7, 8}, lower[6] = {11, 12, 14, 15, 17, 18};
    for (int k = 1; k < 6; ++k) {
        EXPECT_GT(started[upper[k]], started[upper[k - 1]]) << "upper gun " << k + 1;
        EXPECT_EQ(started[lower[k]], started[upper[k]]) << "lower gun " << k + 1;
    }
}

// A gun opens and closes on the beat of its own age, a cell in every third frame of it, and
// fires in the fourth frame that it stands fully open, the next beat, starting to close.
TEST_F(Stage7FourthBossShotsTest, AGunOpensOnTheBeatOfItsAgeAndFiresInItsFourthFrameFullyOpen)
{
    Enemy* boss = PlaceFighting(S7B4_RIGHT);
    ASSERT_NE(boss, nullptr);
    std::map<const Part*, int16_t> cell;       // as the last frame left it
    std::map<const Part*, int> fullyOpen;      // frames it has ended at its last cell
    std::map<const Part*, int> firedAt;        // the frame of a salvo it has not yet closed from
    int changes = 0, salvos = 0, closed = 0;
    constexpr int FRAMES = 330;
    for (int i = 0; i < FRAMES; ++i) {
        gShieldGrace = 2;   // a ship hit would hold the guns' clocks
        const std::vector<Bullet> made = StepMaking();
        ASSERT_EQ(boss->phase, S7B4_RIGHT) << "aimed shots only: cells 0 to 3";
        for (const Part& gun : gParts) {
            if (gun.typeId != 30 || gun.owner != boss || gun.frame > 7 || gun.state != PART_ACTIVE) continue;
            // Its age counts on after its step: the step saw it one lower.
            const int32_t age = gun.age - 1;
            SCOPED_TRACE(testing::Message() << "gun B" << gun.listIndex << ", frame " << i << ", its age " << age);
            if (cell.count(&gun) != 0 && cell[&gun] != gun.frame) {
                EXPECT_EQ(age % 3, 0) << "cell " << cell[&gun] << " to " << gun.frame;
                EXPECT_EQ(std::abs(gun.frame - cell[&gun]), 1);
                ++changes;
            }
            cell[&gun] = gun.frame;
            // Two closing beats after its shot it stands shut again.
            if (gun.frame == 0 && firedAt.count(&gun) != 0) {
                EXPECT_EQ(i - firedAt[&gun], 6) << "frames from its shot to shut";
                firedAt.erase(&gun);
                ++closed;
            }
            const int stoodOpen = fullyOpen[&gun];
            fullyOpen[&gun] = gun.frame == 3 ? stoodOpen + 1 : 0;
            const double mx = RotateOffsetX(gun.mapX, 12, 0, gun.angle), my = RotateOffsetY(gun.mapY, 12, 0, gun.angle);
            for (const Bullet& b : made) {
                if (b.typeId != AIMED || b.mapX != mx || b.mapY != my) continue;
                // The fourth frame open is a beat again: it fires and closes a cell in it.
                EXPECT_EQ(stoodOpen, 3) << "fired after standing open";
                EXPECT_EQ(gun.frame, 2);
                firedAt[&gun] = i;
                ++salvos;
            }
        }
    }
    EXPECT_GE(salvos, 6) << "the guns with their muzzles in the view fired";
    EXPECT_GE(changes, 6 * salvos) << "each opened and closed";
    // A gun that fired more than six frames before the end has had its time to shut.
    std::string neverShut;
    for (const auto& [gun, at] : firedAt)
        if (at <= FRAMES - 7) neverShut += " B" + std::to_string(gun->listIndex);
    EXPECT_EQ(neverShut, "") << "guns that fired and never shut";
    EXPECT_GE(closed, 6);
}

// Launched, a charge shot turns toward the aim point by 1600 over column 2 of its
// difficulty's balance row a frame: 1600 / 1900 on INSANE, 1600 / 1500 on ULTRA. With the
// ship moved far off its line, it turns at that rate all the way, each frame flying along
// the heading it had when the frame began.
TEST_F(Stage7FourthBossShotsTest, ALaunchedChargeShotTurnsTowardTheShipAtItsBalancedRate)
{
    for (const uint16_t difficulty : {DIFF_INSANE, DIFF_ULTRA}) {
        SCOPED_TRACE(difficulty);
        Enemy* boss = PlaceFighting(S7B4_RIGHT);
        ASSERT_NE(boss, nullptr);
        gDifficulty = difficulty;
        gDeathTimer = 0;
        Bullet* shot = StepUntilAChargeShotCharges();
        ASSERT_NE(shot, nullptr);
        for (int i = 0; i < 100 && shot->mode == 0; ++i) Step();
        ASSERT_EQ(shot->mode, 1) << "launched";
        // Straight below where it was launched, near the view's bottom edge.
        gPlayerMapX = shot->mapX;
        gPlayerMapY = ViewToMapY(180.0);
        constexpr int FRAMES = 40;
        std::vector<double> headings;   // of each frame's flight, in 1024ths of a turn
        for (int i = 0; i <= FRAMES; ++i) {
            gShieldGrace = 2;   // the guns' shots at the ship must not end the run
            const double x = shot->viewX, y = shot->viewY;
            Step();
            ASSERT_EQ(shot->typeId, CHARGE);
            headings.push_back(std::atan2(shot->viewY - y, shot->viewX - x) * 512.0 / std::acos(-1.0));
        }
        const double rate = 1600.0 / gBalance[difficulty][2];
        const double turned = std::remainder(headings.front() - headings.back(), 1024.0);
        EXPECT_NEAR(turned, FRAMES * rate, 1.0) << "toward the ship, down from its heading to the left";
    }
}

// The cannon's burst: one charge shot straight ahead, then a pair 96 to each side, then three
// at 0 and 192 to each side, each volley slower, a balanced 12 frames apart, the first that
// far after its firing phase.
TEST_F(Stage7FourthBossShotsTest, TheCannonsBurstIsOneThenTwoThenThreeChargeShots)
{
    const Enemy* boss = PlaceFighting(S7B4_RIGHT);
    ASSERT_NE(boss, nullptr);
    const Part* cannon = nullptr;
    for (const Part& p : gParts)
        if (p.typeId == 29 && p.owner == boss && p.frame == 14) cannon = &p;
    ASSERT_NE(cannon, nullptr);
    struct Volley { std::vector<int16_t> angles; double base; };
    const Volley expected[] = {{{0}, 2.8}, {{928, 96}, 2.7}, {{0, 832, 192}, 2.6}};
    std::vector<std::vector<Bullet>> volleys;
    std::vector<int> frames;
    int fireTime = -1;   // the frame the cannon's clock came to its firing phase
    const int32_t period = BalancedInterval(1, 160, 0), phase = BalancedInterval(1, 20, 0);
    for (int i = 0; i < 600 + period && volleys.size() < 4; ++i) {
        gShieldGrace = 2;   // a ship hit would hold the cannon's clock
        std::vector<Bullet> volley;
        for (const Bullet& b : StepMaking())
            if (b.typeId == CHARGE) volley.push_back(b);
        if (fireTime < 0 && (cannon->fireClock - 1) % period == phase) fireTime = i;
        if (volley.empty()) continue;
        volleys.push_back(volley);
        frames.push_back(i);
    }
    ASSERT_GE(fireTime, 0);
    ASSERT_FALSE(frames.empty());
    // The burst counts from 1 and already steps on in the frame it starts; the first volley
    // comes when it reaches the interval.
    EXPECT_EQ(frames[0] - fireTime, BalancedInterval(2, 12, 0) - 2);
    ASSERT_GE(volleys.size(), 3u);
    for (size_t v = 0; v < 3; ++v) {
        SCOPED_TRACE(testing::Message() << "volley " << v + 1);
        std::vector<int16_t> angles;
        for (const Bullet& b : volleys[v]) {
            angles.push_back(b.angle);   // relative to the cannon while it charges
            EXPECT_EQ(b.baseSpeed, expected[v].base);
            EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, expected[v].base));
        }
        EXPECT_EQ(angles, expected[v].angles);
        if (v > 0) {
            EXPECT_EQ(frames[v] - frames[v - 1], BalancedInterval(2, 12, 0));
        }
    }
    ASSERT_EQ(volleys.size(), 4u) << "the next burst";
    EXPECT_EQ(volleys[3].size(), 1u) << "three volleys a burst: the next begins again with one";
    EXPECT_EQ(frames[3] - frames[0], period) << "three volleys a burst, a burst a period";
}

// Killed, its arms come apart once: each spiked tip bursts in seven puffs over its circles,
// each plate in three, the roots and segments just vanish; and every piece is gone after.
// The falling wreck throws its own full-size bursts around itself.
TEST_F(Stage7FourthBossShotsTest, KilledItsTipsAndPlatesBurstOnceOverTheirCirclesAndTheArmsGo)
{
    Enemy* boss = PlaceFighting(S7B4_RIGHT);
    ASSERT_NE(boss, nullptr);
    for (int i = 0; i < 30; ++i) Step();
    boss->collisionMode = 2;
    boss->hitPoints = 1;
    DamageEnemy(boss, 1);
    ASSERT_EQ(boss->state, ENEMY_DYING);
    InitAllEffects();
    struct Piece {
        int slot, frame;
        int puffs;
        std::vector<std::pair<int32_t, int>> made;   // kind and circle, in the order made
    };
    std::vector<Piece> pieces;
    for (int slot = 0; slot < PART_POOL_SIZE; ++slot) {
        const Part& p = gParts[slot];
        if (p.typeId == 29 && p.owner == boss && p.frame != 14 && p.frame >= 0) pieces.push_back({slot, p.frame, 0, {}});
    }
    ASSERT_EQ(pieces.size(), 16u) << "eight pieces an arm";
    int wreckBursts = 0;
    std::vector<int> mediumAt, smallAt;   // the frames of the wreck's medium and small bursts
    for (int frame = 0; frame < 24; ++frame) {
        std::vector<Part> before(gParts, gParts + PART_POOL_SIZE);
        std::vector<uint32_t> held(EFFECT_POOL_SIZE);
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
        // A known seed for the wreck's draws: its y offset, its x offset, its draw angle.
        srand_game(700u + static_cast<uint32_t>(frame));
        Step();
        srand_game(700u + static_cast<uint32_t>(frame));
        const double dy = rand_game() % 97 - 48, dx = rand_game() % 97 - 48;
        const int draw = rand_game() % 1024;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
            // The falling wreck's own bursts, standing, at full size, within 48 px of it.
            const bool aroundIt = std::fabs(fx.mapX - boss->mapX) <= 48.0 && std::fabs(fx.mapY - boss->mapY) <= 48.0;
            // (The death's own large burst leaves smaller ones for a few frames first.)
            if ((fx.kind == 17 || fx.kind == 27) && fx.speed == 0.0 && aroundIt && frame >= 8) {
                (fx.kind == 17 ? mediumAt : smallAt).push_back(frame);
                EXPECT_EQ(fx.mapX, boss->mapX + dx) << "frame " << frame;
                EXPECT_EQ(fx.mapY, boss->mapY + dy) << "frame " << frame;
                EXPECT_EQ(fx.drawAngle, draw) << "frame " << frame;
                EXPECT_EQ(fx.moveAngle, 0);
                EXPECT_EQ(i < EFFECT_LAYER1_FIRST, true) << "behind the scene's front";
            }
            if (frame >= 4) continue;
            if (fx.kind == 17 || fx.kind == 27) {
                EXPECT_EQ(fx.scale, 1.0);
                EXPECT_LE(std::fabs(fx.mapX - boss->mapX), 48.0 + 8.0);
                ++wreckBursts;
            }
            for (Piece& piece : pieces) {
                const Part& p = before[piece.slot];
                for (int c = 0; c < 7; ++c) {
                    if (fx.mapX == RotateOffsetX(p.mapX, p.hitOffsetX[c], p.hitOffsetY[c], p.drawAngle) &&
                        fx.mapY == RotateOffsetY(p.mapY, p.hitOffsetX[c], p.hitOffsetY[c], p.drawAngle)) {
                        ++piece.puffs;
                        piece.made.emplace_back(fx.kind, c);
                        break;
                    }
                }
            }
        }
    }
    EXPECT_GE(wreckBursts, 1);
    // One medium burst every fourth frame of the fall, one small one halfway between.
    ASSERT_GE(mediumAt.size(), 3u) << testing::PrintToString(mediumAt);
    ASSERT_GE(smallAt.size(), 3u) << testing::PrintToString(smallAt);
    for (size_t k = 1; k < mediumAt.size(); ++k) EXPECT_EQ(mediumAt[k] - mediumAt[k - 1], 4) << k;
    for (size_t k = 0; k < smallAt.size(); ++k) EXPECT_EQ((smallAt[k] - mediumAt[0] + 8) % 4, 2) << k;
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(testing::Message() << "piece of cell " << piece.frame);
        const int want = piece.frame == 6 || piece.frame == 7 ? 7 : piece.frame >= 8 ? 3 : 0;
        EXPECT_EQ(piece.puffs, want);
        // A tip: tiny, small, then medium bursts out along its circles; a plate: medium at
        // either end, then a large one in its middle.
        using Made = std::vector<std::pair<int32_t, int>>;
        const Made tip = {{3, 0}, {3, 1}, {3, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 6}};
        const Made plate = {{1, 0}, {1, 2}, {0, 1}};
        if (want == 7) {
            EXPECT_EQ(piece.made, tip);
        } else if (want == 3) {
            EXPECT_EQ(piece.made, plate);
        }
        const Part& p = gParts[piece.slot];
        EXPECT_TRUE(p.typeId != 29 || p.owner != boss || p.state == PART_REMOVE) << "gone";
    }
}

// A charge shot charges at the cannon and, launched, already flies in that frame.
TEST_F(Stage7FourthBossShotsTest, AChargeShotFliesInTheFrameItLaunches)
{
    Enemy* boss = PlaceFighting(S7B4_RIGHT);
    ASSERT_NE(boss, nullptr);
    Bullet* shot = StepUntilAChargeShotCharges();
    ASSERT_NE(shot, nullptr);
    for (int i = 0; i < 100 && shot->mode == 0; ++i) Step();
    ASSERT_EQ(shot->mode, 1) << "charged and launched";
    const Part* cannon = PieceB(boss, FOURTH_BOSS_CANNON_INDEX);
    ASSERT_NE(cannon, nullptr);
    EXPECT_GT(shot->speed, 0.0);
    EXPECT_NEAR(std::hypot(shot->viewX - cannon->viewX, shot->viewY - cannon->viewY), shot->speed, 1e-9)
        << "one frame's flight away from the cannon it charged at";
}

// A shot that completes its charge in the frame its cannon goes with the boss is launched
// but does not fly: it stays at the cannon, charged, and shrinks away there.
TEST_F(Stage7FourthBossShotsTest, AShotChargedAsItsCannonGoesStaysAtTheCannon)
{
    Enemy* boss = PlaceFighting(S7B4_RIGHT);
    ASSERT_NE(boss, nullptr);
    Bullet* shot = StepUntilAChargeShotCharges();
    ASSERT_NE(shot, nullptr);
    // Up to the last frame of its charge.
    for (int i = 0; i < 100 && shot->mode == 0 && shot->scalePercent < 96.0; ++i) Step();
    ASSERT_EQ(shot->mode, 0);
    ASSERT_DOUBLE_EQ(shot->scalePercent, 96.0);
    const Part* cannon = PieceB(boss, FOURTH_BOSS_CANNON_INDEX);
    ASSERT_NE(cannon, nullptr);
    boss->collisionMode = 2;
    boss->hitPoints = 1;
    DamageEnemy(boss, 1);
    ASSERT_EQ(boss->state, ENEMY_DYING);
    Step();
    ASSERT_GE(cannon->state, PART_DYING) << "the cannon went with the boss";
    EXPECT_EQ(shot->mode, 1) << "launched";
    EXPECT_EQ(shot->state, BULLET_DYING);
    EXPECT_EQ(shot->hitRadius[0], 33) << "its last active steps ran";
    const double x = cannon->viewX, y = cannon->viewY;
    EXPECT_DOUBLE_EQ(shot->viewX, x);
    EXPECT_DOUBLE_EQ(shot->viewY, y);
    for (int i = 0; i < 3 && shot->typeId == CHARGE; ++i) {
        Step();
        EXPECT_DOUBLE_EQ(shot->viewX, x);
        EXPECT_DOUBLE_EQ(shot->viewY, y);
    }
}

// The wreck it pushes in bursts in the frame the boss arrives, and is gone the frame after.
TEST_F(Stage7FourthBossShotsTest, TheWreckBurstsInTheFrameTheBossArrives)
{
    constexpr int WRECK_INDEX = 32;
    Enemy* boss = PlaceFighting(S7B4_FLYING_IN);
    ASSERT_NE(boss, nullptr);
    boss->viewX = 96.0;
    boss->mapX = ViewToMapX(96.0);
    boss->speed = 0.0;
    const Part* wreck = PieceB(boss, WRECK_INDEX);
    ASSERT_NE(wreck, nullptr);
    ASSERT_EQ(wreck->frame, 8);
    const auto effectsInUse = [] {
        int n = 0;
        for (const Effect& fx : gEffects) n += fx.state != EFFECT_FREE ? 1 : 0;
        return n;
    };
    const int before = effectsInUse();
    Step();
    ASSERT_EQ(boss->phase, S7B4_ARRIVING) << "arrived in this frame";
    EXPECT_GT(effectsInUse(), before) << "the wreck burst with it";
    EXPECT_NE(wreck->state, PART_REMOVE);
    Step();
    EXPECT_EQ(wreck->state, PART_REMOVE);
}

TEST_F(Stage7FourthBossShotsTest, AnAimedShotStopsAndRestartsThreeTimesThenFliesStraight)
{
    UseStage(7);
    gDifficulty = DIFF_INSANE;
    gCeaseFire = 1;   // the shot must not end on the ship
    gPlayerMapX = ViewToMapX(-300.0);
    gPlayerMapY = ViewToMapY(0.0);
    Bullet* b = SpawnBullet(AIMED, 1, 0, 0, 0, ViewToMapX(300.0), ViewToMapY(0.0), 3.2, 512, 16.0);
    ASSERT_NE(b, nullptr);
    const double speed = b->speed;
    const int32_t braking = BalancedInterval(2, 12, 0);
    int stops = 0, restarts = 0;
    bool moving = true;
    int fullSpeed = 0, slowing = 0, still = 0;   // frames of each kind since the last start
    Step();   // its set-up frame
    int32_t anim = b->animFrame;
    for (int i = 0; i < 400; ++i) {
        const int32_t age = b->age;   // its age as its behaviour sees it this frame
        Step();
        if (b->typeId != AIMED || b->state != BULLET_ACTIVE) break;
        SCOPED_TRACE(testing::Message() << "frame " << i << " age " << age);
        const bool nowMoving = b->speed != 0.0;
        if (moving && !nowMoving) {
            ++stops;
            EXPECT_EQ(fullSpeed, restarts == 0 ? 12 : 13) << "it flies 12 frames at full speed before braking";
            EXPECT_EQ(slowing + 1, braking) << "it brakes to a stop within the balanced interval";
        }
        if (!moving && nowMoving) {
            ++restarts;
            EXPECT_EQ(still, 25) << "it stands 25 frames";
            EXPECT_DOUBLE_EQ(b->speed, speed) << "it sets off again at its first speed";
            fullSpeed = slowing = still = 0;
        }
        moving = nowMoving;
        if (!moving) ++still;
        else if (b->speed == speed) ++fullSpeed;
        else ++slowing;
        // Standing it shows frames 4-5 unturned, moving 6-7; within its pair it flips on
        // every third frame of its age.
        const int32_t first = moving ? 6 : 4;
        const bool inPair = anim == first || anim == first + 1;
        const int32_t flipped = anim == first ? first + 1 : first;
        EXPECT_EQ(b->animFrame, !inPair ? first : age % 3 == 0 ? flipped : anim);
        if (!moving) {
            EXPECT_EQ(b->drawAngle, 0) << "standing it is drawn unturned";
        }
        anim = b->animFrame;
    }
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(restarts, 3);
}

// Shuttling, the boss brakes once past its turning line and holds still for 400 frames at
// each end; the frame after the 400th still one it sets off the other way.
TEST_F(Stage7FourthBossShotsTest, ItHoldsStill400FramesAtEachEndOfItsShuttle)
{
    Enemy* boss = FlyInToTheShuttle();
    ASSERT_NE(boss, nullptr);
    int frame = 0;
    for (const int16_t phase : {S7B4_RIGHT, S7B4_LEFT, S7B4_RIGHT}) {
        SCOPED_TRACE(phase);
        int still = 0;
        for (; frame < 4000 && boss->phase == phase; ++frame) {
            Step();
            if (boss->phase == phase && boss->velX == 0.0) ++still;
        }
        ASSERT_NE(boss->phase, phase);
        EXPECT_EQ(still, 400);
        EXPECT_DOUBLE_EQ(boss->velX, phase == S7B4_RIGHT ? -6.4 : 6.4) << "it sets off at once";
    }
}

// Shuttling at 6.4, the boss brakes by 0.2 a frame from the first frame it is past its
// turning line (view x 288 going right, 192 going left) and stands 99.2 pixels beyond where
// that frame left it (6.2 + 6.0 + ... + 0.2), where it stays until it sets off again.
TEST_F(Stage7FourthBossShotsTest, ItBrakesByAFifthPastEachTurningLineAndStandsThere)
{
    Enemy* boss = FlyInToTheShuttle();
    ASSERT_NE(boss, nullptr);
    struct Case { int16_t phase; double line; int dir; };
    for (const Case& c : {Case{S7B4_RIGHT, 288.0, +1}, Case{S7B4_LEFT, 192.0, -1}}) {
        SCOPED_TRACE(c.phase);
        std::vector<double> velX, viewX;
        for (int f = 0; f < 2000; ++f) {
            Step();
            if (boss->phase != c.phase) break;
            velX.push_back(boss->velX);
            viewX.push_back(boss->viewX);
        }
        size_t brake = 0;
        while (brake < velX.size() && c.dir * (viewX[brake] - c.line) <= 0.0) {
            EXPECT_EQ(velX[brake], c.dir * 6.4) << "frame " << brake;
            ++brake;
        }
        ASSERT_LT(brake, velX.size());
        size_t stop = brake;
        for (; stop < velX.size() && velX[stop] != 0.0; ++stop)
            EXPECT_NEAR(velX[stop], c.dir * (6.4 - 0.2 * static_cast<double>(stop - brake + 1)), 1e-9) << stop;
        ASSERT_LT(stop + 1, velX.size());
        EXPECT_NEAR(static_cast<double>(stop - brake), 31.0, 1.0);
        EXPECT_NEAR(viewX[stop] - viewX[brake], c.dir * 99.2, 1e-6);
        for (size_t i = stop; i < velX.size(); ++i) {
            EXPECT_EQ(velX[i], 0.0) << "frame " << i;
            EXPECT_EQ(viewX[i], viewX[stop]) << "frame " << i;
        }
    }
}

// Fighting, the boss turns its back to the ship at a rate that eases by 0.1 a frame toward
// 4.0 while the ship lies more than 64 off straight ahead, and by 0.5 toward 1.0 while it
// lies within 64; each frame its facing turns by the whole part of that rate.
TEST_F(Stage7FourthBossShotsTest, ItTurnsItsBackToTheShipAtARateEasingTowardFourOrOne)
{
    Enemy* boss = FlyInToTheShuttle();
    ASSERT_NE(boss, nullptr);
    // The arrival left the rate at 0, and the frame it set off already eased it once.
    ASSERT_NEAR(boss->scratch1, 0.1, 1e-9);
    const auto shipAt = [](double x, double y) {
        gPlayerX = x;
        gPlayerY = y;
        gPlayerMapX = ViewToMapX(x);
        gPlayerMapY = ViewToMapY(y);
    };
    // Far behind it (left): the rate climbs by 0.1 to 4.0; its back already faces the ship.
    shipAt(-300.0, 0.0);
    for (int k = 2; k <= 45; ++k) {
        Step();
        ASSERT_EQ(boss->phase, S7B4_RIGHT);
        EXPECT_NEAR(boss->scratch1, std::min(0.1 * k, 4.0), 1e-9) << "frame " << k;
    }
    // Far ahead (right, a little above): the rate falls by 0.5 to 1.0 and the back swings
    // round toward the far side.
    // Level with the ship until now, it starts to sink to half the ship's height on the
    // other side of the centre line, its vertical speed easing by 0.05 a frame toward 4.8.
    shipAt(boss->viewX + 600.0, boss->viewY - 60.0);
    ASSERT_EQ(boss->velY, 0.0);
    const double rates[] = {3.5, 3.0, 2.5, 2.0, 1.5, 1.0, 1.0, 1.0};
    int k = 0;
    for (const double rate : rates) {
        const int16_t before = boss->angle;
        Step();
        EXPECT_NEAR(boss->scratch1, rate, 1e-9);
        EXPECT_EQ(boss->angle, (before + static_cast<int>(rate)) % 1024) << "rate " << rate;
        EXPECT_NEAR(boss->velY, 0.05 * ++k, 1e-9) << "frame " << k;
    }
    // Its gauge fills by its share of 150 a frame, and by 1 while it has a single hit
    // point left.
    for (const auto& [left, fill] : {std::pair{boss->maxHitPoints, 150}, std::pair{1, 1}}) {
        gBossGauge = 0;
        gBossGaugeVisible = 0;
        boss->hitPoints = left;
        Step();
        EXPECT_EQ(gBossGauge, fill) << left << " hit points";
        EXPECT_EQ(gBossGaugeVisible, 1) << left << " hit points";
    }
}

// Each piece of its arms, by its cell, with its hit circles and drawing radius: the roots
// none, the segments one, the tips seven along their spikes (mirrored from the upper to the
// lower arm), the plates three in a row; none of them can be damaged, and they touch the
// ship and stop shots only from the boss's arrival on. The drill car's wreck it carries in
// is drawn over a wide radius.
TEST_F(Stage7FourthBossShotsTest, ItsArmPiecesHaveTheirCirclesAndTakeHitsFromItsArrival)
{
    UseStage(7);
    gDifficulty = DIFF_INSANE;
    gCeaseFire = 1;
    Enemy* boss = SpawnEnemy(137, 0, 0, nullptr, 0, 0, 0, 0.0, 0.0);
    ASSERT_NE(boss, nullptr);
    Step();
    Step();
    ASSERT_LT(boss->phase, -1) << "still flying in";
    struct Circle { uint16_t r; int16_t x, y; };
    const std::vector<Circle> upperTip = {{5, -102, 12}, {6, -85, 11}, {8, -64, 9}, {10, -42, 7},
                                          {12, -19, 5},  {14, 5, 1},   {20, 41, -4}};
    std::vector<Circle> lowerTip;
    for (const Circle& c : upperTip) lowerTip.push_back({c.r, c.x, static_cast<int16_t>(-c.y)});
    const std::vector<Circle> segment = {{21, 0, 0}};
    const std::vector<Circle> upperPlate = {{27, -34, -10}, {27, 0, -10}, {27, 34, -10}};
    const std::vector<Circle> lowerPlate = {{27, -34, 10}, {27, 0, 10}, {27, 34, 10}};
    struct Piece {
        int index;
        int cell;
        double radius;
        const std::vector<Circle>* circles;   // null: none
    };
    const Piece pieces[] = {
        {0, 0, 128.0, nullptr},     {10, 1, 128.0, nullptr},  {3, 2, 192.0, &segment},   {6, 2, 192.0, &segment},
        {9, 4, 192.0, &segment},    {13, 3, 192.0, &segment}, {16, 3, 192.0, &segment},  {19, 5, 192.0, &segment},
        {23, 6, 112.0, &upperTip},  {27, 7, 112.0, &lowerTip}, {20, 10, 80.0, &upperPlate}, {21, 9, 80.0, &upperPlate},
        {22, 8, 80.0, &upperPlate}, {24, 13, 80.0, &lowerPlate}, {25, 12, 80.0, &lowerPlate}, {26, 11, 80.0, &lowerPlate},
    };
    for (const Piece& piece : pieces) {
        SCOPED_TRACE(testing::Message() << "B" << piece.index << ", cell " << piece.cell);
        const Part* p = PieceB(boss, piece.index);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->frame, piece.cell);
        EXPECT_EQ(p->radius, piece.radius);
        EXPECT_EQ(p->hitPoints, -1);
        EXPECT_EQ(p->collisionMode, 0) << "not before the arrival";
        const size_t n = piece.circles ? piece.circles->size() : 0;
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(p->hitRadius[i], (*piece.circles)[i].r);
            EXPECT_EQ(p->hitOffsetX[i], (*piece.circles)[i].x);
            EXPECT_EQ(p->hitOffsetY[i], (*piece.circles)[i].y);
        }
        EXPECT_LT(static_cast<int16_t>(p->hitRadius[n]), 1) << "no circle after the last";
    }
    const Part* wreck = PieceB(boss, 32);
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->frame, 8);
    EXPECT_EQ(wreck->radius, 192.0);
    const Part* head = PieceB(boss, 33);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->radius, 96.0);
    // The wreck's four jets hang on it, not on its drill head, as they do on the drill car,
    // keeping the angles they were made at. Earlier in the list, they are placed on where the
    // wreck stood before it moved in the frame.
    const double wreckX = wreck->viewX, wreckY = wreck->viewY;
    Step();
    ASSERT_NE(wreck->viewX, wreckX) << "it has moved on";
    struct Jet { int index; double dx, dy, angle; };
    for (const Jet& jet : {Jet{28, -189, -23, 512}, Jet{29, -96, 68, 256}, Jet{30, 0, 68, 256}, Jet{31, 96, 68, 256}}) {
        SCOPED_TRACE(testing::Message() << "jet B" << jet.index);
        const Part* p = PieceB(boss, jet.index);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->viewX, wreckX + jet.dx, 1e-9);
        EXPECT_NEAR(p->viewY, wreckY + jet.dy, 1e-9);
        EXPECT_EQ(p->drawAngle, jet.angle);
    }
    // The guns are drawn while within 32 of the view.
    for (const int gun : {1, 2, 4, 5, 7, 8, 11, 12, 14, 15, 17, 18}) {
        ASSERT_NE(PieceB(boss, gun), nullptr);
        EXPECT_EQ(PieceB(boss, gun)->radius, 32.0) << "gun B" << gun;
    }
    for (int f = 0; f < 2000 && boss->phase < 0; ++f) Step();
    ASSERT_GE(boss->phase, 0);
    Step();
    for (const Piece& piece : pieces) {
        EXPECT_EQ(PieceB(boss, piece.index)->collisionMode, 2) << "B" << piece.index << " after the arrival";
    }
}

// Timed out while shuttling at 6.4 it levels out and stops within 60 frames (its speed
// falling by a sixtieth of what it was), then leaves to the right at a speed climbing by 0.1
// to 6.4 and held there.
TEST_F(Stage7FourthBossShotsTest, TimedOutItStopsWithinSixtyFramesThenLeavesRightAtSixPointFour)
{
    Enemy* boss = PlaceFighting(S7B4_LEFT);
    ASSERT_NE(boss, nullptr);
    gCeaseFire = 1;
    boss->velX = -6.4;
    boss->velY = 0.0;
    boss->angle = 0;
    boss->timeLimit = 0;
    Step();   // timed out, it takes its braking rates in the same frame
    ASSERT_EQ(boss->phase, S7B4_LEVELLING);
    EXPECT_EQ(boss->velX, -6.4);
    double prev = boss->velX;
    int stopping = 0;
    while (boss->phase != S7B4_LEAVING && stopping < 100) {
        Step();
        ++stopping;
        EXPECT_NEAR(boss->velX, std::min(prev + 6.4 / 60.0, 0.0), 1e-9) << "frame " << stopping;
        prev = boss->velX;
    }
    ASSERT_EQ(boss->phase, S7B4_LEAVING);
    EXPECT_NEAR(stopping, 60, 1);
    prev = 0.0;
    int atTop = 0;
    for (int f = 1; f <= 400 && boss->state == ENEMY_ACTIVE; ++f) {
        Step();
        if (boss->state != ENEMY_ACTIVE) break;
        EXPECT_NEAR(boss->velX, std::min(prev + 0.1, 6.4), 1e-9) << "frame " << f;
        prev = boss->velX;
        atTop += prev == 6.4;
    }
    EXPECT_GT(atTop, 0);
}


// The two arms mirror each other across the boss's own axis: every root, segment, plate and
// tip of the upper arm is turned as far one way from the boss's angle as its twin of the
// lower arm is the other way, through the flight in, the arrival and the shuttle, whatever
// the boss's angle and wherever the ship is; so is every gun, which takes its angle from its
// segment before the segment turns in the frame. (Their places are mirrored only as far as
// the sine tables' exact 2:1 entries allow.)
TEST_F(Stage7FourthBossShotsTest, ItsTwoArmsAreTurnedAsMirrorImagesOfEachOther)
{
    UseStage(7);
    gDifficulty = DIFF_INSANE;
    gCeaseFire = 1;   // no shots: only the arms are looked at
    gPlayerMapX = ViewToMapX(-300.0);
    gPlayerMapY = ViewToMapY(-90.0);   // off the centre line, so that the boss turns and climbs
    Enemy* boss = SpawnEnemy(137, 0, 0, nullptr, 0, 0, 0, 0.0, 0.0);
    ASSERT_NE(boss, nullptr);
    std::vector<std::pair<int, int>> twins;   // list B indexes: upper arm, lower arm
    for (int i = 0; i < 10; ++i) twins.emplace_back(i, i + 10);
    for (int i = 20; i < 24; ++i) twins.emplace_back(i, i + 4);
    int checked = 0;
    bool arrived = false, shuttled = false;
    for (int f = 0; f < 1600 && boss->phase < S7B4_TIMED_OUT; ++f) {
        const int16_t angleBefore = boss->angle;
        Step();
        if (f == 0) continue;   // the set-up frame
        arrived = arrived || boss->phase == S7B4_ARRIVING;
        shuttled = shuttled || boss->phase == S7B4_LEFT;
        for (const auto& [u, l] : twins) {
            const Part* upper = PieceB(boss, u);
            const Part* lower = PieceB(boss, l);
            ASSERT_NE(upper, nullptr);
            ASSERT_NE(lower, nullptr);
            const double axis = upper->typeId == 30 ? angleBefore : boss->angle;
            ASSERT_EQ(std::remainder(upper->drawAngle + lower->drawAngle - 2.0 * axis, 1024.0), 0.0)
                << "B" << u << " at " << upper->drawAngle << " and B" << l << " at " << lower->drawAngle << ", the boss at "
                << axis << ", frame " << f << ", phase " << boss->phase;
            ++checked;
        }
    }
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(shuttled);
    EXPECT_GT(checked, 1000);
}


// Its arms stay folded while it flies in. From its arrival the roots slide 64 out from the
// boss's line, 4 a frame, and the segments 32 back along their arm, 2 a frame (the first one
// to -48, the others to -160); each piece bends by 2 a frame only once it has slid all the
// way: while arriving the roots stay straight and the segments curl away from the other arm
// by 64; moving right the roots fan out to 128 and 896 and the first two segments bend 64
// back, the third straight.
TEST_F(Stage7FourthBossShotsTest, ItsArmsSlideOutOnArrivalThenBendTwoAFrame)
{
    Enemy* boss = SpawnHoldingFire();
    ASSERT_NE(boss, nullptr);
    struct Piece {
        int index;
        bool root;
        double from, to;        // the slide: the root's offset y, a segment's offset x
        int16_t arriving, right;  // the bend's target while arriving (-1) and moving right (0)
    };
    const Piece pieces[] = {{0, true, 0.0, -64.0, 0, 128},     {10, true, 0.0, 64.0, 0, 896},
                            {3, false, -16.0, -48.0, 64, 960},  {6, false, -128.0, -160.0, 64, 960},
                            {9, false, -128.0, -160.0, 64, 0},  {13, false, -16.0, -48.0, 960, 64},
                            {16, false, -128.0, -160.0, 960, 64}, {19, false, -128.0, -160.0, 960, 0}};
    // By piece: the frames from the arrival at which it slid home and reached each bend.
    std::map<int, int> slid, bentArriving, bentRight;
    int arrival = -1, rightFrom = -1;
    for (int f = 0; f < 1200 && (rightFrom < 0 || f < rightFrom + 80); ++f) {
        std::map<int, int16_t> angleBefore;
        for (const Piece& pc : pieces)
            if (const Part* p = PieceB(boss, pc.index)) angleBefore[pc.index] = p->jointAngle;
        Step();
        if (arrival < 0 && boss->phase == S7B4_ARRIVING) arrival = f;
        if (rightFrom < 0 && boss->phase == S7B4_RIGHT) rightFrom = f;
        ASSERT_LE(boss->phase, S7B4_RIGHT);
        for (const Piece& pc : pieces) {
            SCOPED_TRACE(testing::Message() << "B" << pc.index << ", frame " << f);
            const Part* p = PieceB(boss, pc.index);
            ASSERT_NE(p, nullptr);
            const double slide = pc.root ? p->offsetY : p->offsetX;
            if (arrival < 0) {
                EXPECT_EQ(slide, pc.from) << "folded while it flies in";
                EXPECT_EQ(p->jointAngle, 0);
                continue;
            }
            const int k = f - arrival + 1;   // frames of sliding
            const double rate = pc.root ? 4.0 : 2.0;
            const double expected = pc.to < pc.from ? std::max(pc.to, pc.from - rate * k)
                                                    : std::min(pc.to, pc.from + rate * k);
            EXPECT_EQ(slide, expected);
            if (slide == pc.to && !slid.count(pc.index)) slid[pc.index] = k;
            const int step = std::abs(AngleDiffInt(angleBefore[pc.index], p->jointAngle));
            if (slide != pc.to) {
                EXPECT_EQ(p->jointAngle, 0) << "no bend before it has slid home";
            } else {
                const int16_t target = rightFrom < 0 ? pc.arriving : pc.right;
                EXPECT_EQ(step, angleBefore[pc.index] == target ? 0 : 2);
                if (p->jointAngle == target) {
                    std::map<int, int>& bent = rightFrom < 0 ? bentArriving : bentRight;
                    if (!bent.count(pc.index)) bent[pc.index] = rightFrom < 0 ? k : f - rightFrom + 1;
                }
            }
        }
    }
    ASSERT_GE(arrival, 0);
    ASSERT_GE(rightFrom, 0);
    for (const Piece& pc : pieces) {
        SCOPED_TRACE(testing::Message() << "B" << pc.index);
        EXPECT_EQ(slid[pc.index], 16);
        // 32 frames of bending after the frame it slid home in (which bends too).
        EXPECT_EQ(bentArriving[pc.index], pc.arriving == 0 ? 16 : 16 + 31);
        const int turn = std::abs(AngleDiffInt(pc.arriving, pc.right));
        EXPECT_EQ(bentRight[pc.index], turn / 2) << "moving right, from " << pc.arriving << " to " << pc.right;
    }
}

}  // namespace
