// The stage 6 boss's rails alone through the enemy and bullet updates: each rail end's
// bursts of long shots after its sight's warning, the first fire time that only counts,
// the right end's sweep in place of its first burst, and the rails held straight while the
// jet arms swing; each rail's sweep, its bend by difficulty and its length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "playfield/balance_access.h"
#include "playfield/angles.h"
#include "playfield/bullet_update.h"
#include "playfield/rotated_offsets.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6_boss_layout.h"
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
        for (const Bullet& b : gBullets) {
            if (b.typeId != 22 || b.state != BULLET_NEW) continue;
            shots.push_back(age);
            // From 160 out along a rail end's angle, on that angle, at twice the balanced 5.6.
            EXPECT_EQ(b.baseSpeed, 5.6);
            EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, 5.6));
            int from = 0;
            for (const int index : {S6B_LEFT_RAIL_END, S6B_RIGHT_RAIL_END}) {
                const Part* end = PieceA(boss, index);
                if (b.mapX == RotateOffsetX(end->mapX, 160.0, 0.0, end->drawAngle) &&
                    b.mapY == RotateOffsetY(end->mapY, 160.0, 0.0, end->drawAngle) &&
                    b.angle == WrapAngleInt(static_cast<int32_t>(end->drawAngle)))
                    ++from;
            }
            EXPECT_EQ(from, 1) << "shot at age " << age;
        }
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

class Stage6RailSweep : public Stage6RailFireTest, public testing::WithParamInterface<uint16_t> {};

// A sweep bends each of the four segments of its rail toward its goal by 0.2 + 0.7 x the
// difficulty a frame (left rail -128, -128, -16, 32 from the root out, the right rail the
// mirror), stopping on the goal, for 81 frames from the frame after the end segment's fire
// time started it; the rail then waves again.
TEST_P(Stage6RailSweep, EachSegmentBendsTowardItsGoalAtTheDifficultysRateFor81Frames)
{
    gDifficulty = GetParam();
    const double rate = 0.2 + 0.7 * GetParam();
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    Part* leftEnd = PieceA(boss, 15);
    ASSERT_NE(leftEnd, nullptr);
    leftEnd->auxA[5] = 4;   // the left end's first counted fire time sweeps too, as the right end's does
    struct Rail { int root; double goals[4]; };
    const Rail rails[2] = {{12, {-128.0, -128.0, -16.0, 32.0}}, {16, {128.0, 128.0, 16.0, -32.0}}};
    struct Track { bool started = false; int frames = 0; double prev[4] = {}; int atGoal[4] = {}; };
    Track track[2];
    for (int f = 0; f < 1600 && !(track[0].frames > 81 && track[1].frames > 81); ++f) {
        Frame(boss);
        for (int r = 0; r < 2; ++r) {
            SCOPED_TRACE(r == 0 ? "left rail" : "right rail");
            Part* seg[4];
            for (int k = 0; k < 4; ++k) seg[k] = PieceA(boss, rails[r].root + k);
            Track& t = track[r];
            if (!t.started) {
                if (seg[3]->auxA[0] != 1) continue;
                t.started = true;
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(seg[k]->auxA[0], 1) << "the whole rail sweeps, segment " << k;
                    t.prev[k] = seg[k]->workF[3];
                }
                continue;
            }
            if (++t.frames > 81) continue;
            for (int k = 0; k < 4; ++k) {
                const double goal = rails[r].goals[k];
                const double want = std::abs(goal - t.prev[k]) <= rate ? goal
                                    : goal > t.prev[k]                ? t.prev[k] + rate
                                                                      : t.prev[k] - rate;
                EXPECT_NEAR(seg[k]->workF[3], want, 1e-9) << "segment " << k << ", frame " << t.frames;
                EXPECT_EQ(seg[k]->auxA[0], t.frames <= 80 ? 1 : 0) << "segment " << k << ", frame " << t.frames;
                t.atGoal[k] += seg[k]->workF[3] == goal;
                t.prev[k] = seg[k]->workF[3];
            }
        }
    }
    for (int r = 0; r < 2; ++r) {
        ASSERT_TRUE(track[r].started) << r;
        ASSERT_GT(track[r].frames, 81) << r;
        // On ULTRA (3.0) and INSANE (2.3) every segment gets there and stays; on EASY (16.2
        // in all) the root and middle are still far from 128 when the sweep ends.
        for (int k = 0; k < 4; ++k) {
            if (GetParam() >= DIFF_INSANE) {
                EXPECT_GT(track[r].atGoal[k], 20) << r << " segment " << k;
            }
            if (GetParam() == DIFF_EASY && k < 2) {
                EXPECT_EQ(track[r].atGoal[k], 0) << r << " segment " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage6RailSweep,
                         testing::Values(DIFF_EASY, DIFF_NORMAL, DIFF_HARD, DIFF_INSANE, DIFF_ULTRA));

}  // namespace
