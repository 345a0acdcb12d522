// The stage 6 boss's rails alone through the enemy and bullet updates: each rail end's
// bursts of long shots after its sight's warning, the first fire time that only counts,
// the right end's sweep in place of its first burst, and the rails held straight while the
// jet arms swing.
#include <gtest/gtest.h>

#include <vector>

#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "tests/objects_fixture.h"

namespace {

class Stage6RailFireTest : public OnStage6<BossObjectsTest> {};

TEST_F(Stage6RailFireTest, BurstsOfTwelveLongShotsFourFramesApartEachAfterTwentyFourWarningFrames)
{
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    const Part* sights[2] = {PieceA(boss, 20), PieceA(boss, 21)};
    ASSERT_NE(sights[0], nullptr);
    ASSERT_NE(sights[1], nullptr);
    // The boss's age on each frame a long shot is made; each sight's runs of blinking frames.
    std::vector<int32_t> shots;
    std::vector<int> warnings[2];
    bool blinking[2] = {false, false};
    for (int f = 0; f < 1300 && boss->state == ENEMY_ACTIVE; ++f) {
        const int32_t age = boss->age;
        Frame(boss);
        for (const Bullet& b : gBullets)
            if (b.typeId == 22 && b.state == BULLET_NEW) shots.push_back(age);
        for (int k = 0; k < 2; ++k) {
            const bool now = sights[k]->frame != 10;
            if (now && !blinking[k]) warnings[k].push_back(0);
            if (now) ++warnings[k].back();
            blinking[k] = now;
        }
        UpdateBulletRange(0, 128);
        UpdateBulletRange(128, 384);
    }
    // Bursts: runs of shots no more than 4 frames apart.
    std::vector<std::vector<int32_t>> bursts;
    for (int32_t age : shots) {
        if (bursts.empty() || age - bursts.back().back() > 4) bursts.emplace_back();
        bursts.back().push_back(age);
    }
    ASSERT_GE(bursts.size(), 3u);
    for (const std::vector<int32_t>& burst : bursts) {
        EXPECT_EQ(burst.size(), 12u) << "burst from age " << burst.front();
        for (size_t i = 1; i < burst.size(); ++i) EXPECT_EQ(burst[i] - burst[i - 1], 4);
    }
    // Every burst is announced by its sight, for 24 frames each time.
    EXPECT_EQ(warnings[0].size() + warnings[1].size(), bursts.size());
    for (int k = 0; k < 2; ++k)
        for (int run : warnings[k]) EXPECT_EQ(run, 24) << "sight " << k;
    // The left end's first fire time (period P, phase 0) only counts, the right end's second
    // (phase P / 2) is a sweep: the first burst is the left end's. Its fire counter starts
    // at 1 on the fire time and rises from the next frame, so the shot at 28 comes 27
    // frames later.
    const int32_t period = BalancedInterval(2, 90, 0);
    EXPECT_EQ(bursts.front().front(), 2 * period + 27);
    // The right end's next fire time is its own phase later.
    EXPECT_EQ(bursts[1].front() - bursts[0].front(), BalancedInterval(2, 45, 0));
}

TEST_F(Stage6RailFireTest, RailBackInWaveKeepsTheFireTimeOfThatFrame)
{
    // A rail end that returns to waving on one of its fire times (from a sweep's last frame,
    // or from being held straight once the boss has left its late hover) takes that fire
    // time: its fire counter starts in the same frame.
    struct Case { int32_t phase, phaseCounter; };
    const Case cases[] = {{1, 80}, {10, 0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        Enemy* boss = Spawn(64 + 24, 0.0);
        Frame(boss);
        Part* end = PieceA(boss, 15);
        ASSERT_NE(end, nullptr);
        end->auxA[0] = c.phase;
        end->auxA[1] = c.phaseCounter;
        end->auxA[5] = 0;   // pattern counter: a burst, not a sweep
        end->auxA[6] = 1;   // the first fire time has been counted
        end->fireClock = 0;
        end->fireCooldown = 0;
        Frame(boss);
        EXPECT_EQ(end->auxA[0], 0) << c.phase;
        EXPECT_EQ(end->auxA[3], 1) << c.phase;
    }
}

TEST_F(Stage6RailFireTest, RailWavesUntilTheFrameTheJetArmsStartToSwing)
{
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    Part* rail = PieceA(boss, 12);   // the left rail's root
    Part* arm = PieceA(boss, 1);     // the left jet arm's root
    ASSERT_NE(rail, nullptr);
    ASSERT_NE(arm, nullptr);
    // Both waving with no amplitude: the arm lies still on its wave, the rail is bent 30
    // off straight and its wave eases it back by 3.2 a frame.
    rail->workF[1] = rail->workF[2] = 0.0;
    rail->workF[3] = 30.0;
    arm->workF[2] = 0.0;
    arm->workF[3] = 0.0;
    boss->phase = 10;   // the late hover, from the next frame on
    // Frame of the late hover -> the arm's swing value and the rail's then: the rail waves
    // on while the arm still waves, and is held straight (by 3.0) from the frame the arm
    // starts its wide swing (by 3.0 toward -92).
    struct Step { double arm, rail; };
    const Step steps[] = {{0.0, 30.0 - 3.2}, {-3.0, 30.0 - 3.2 - 3.0}, {-6.0, 30.0 - 3.2 - 6.0}};
    int f = 1;
    for (const Step& s : steps) {
        Frame(boss);
        EXPECT_DOUBLE_EQ(arm->workF[3], s.arm) << "frame " << f;
        EXPECT_DOUBLE_EQ(rail->workF[3], s.rail) << "frame " << f;
        ++f;
    }
}

}  // namespace
