// What the guns of stage 2's boss and mid-bosses fire, on every difficulty: the first shot
// or volley of each (bullet kind, base speed and its scaling, angle, count, muzzle) and the
// frames between volleys, run through the enemy update on a quiet play field.
#include <gtest/gtest.h>
#include <set>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "core/game_random.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/scroll_state.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "playfield/balance_access.h"
#include "tests/objects_fixture.h"

namespace {

constexpr int32_t CODE_S2_BOSS_WITH_GUNS = 112 + 24;
constexpr int32_t CODE_S2_MIDBOSS1_WITH_PODS = 112 + 26;
constexpr int32_t CODE_S2_MIDBOSS2_WITH_GUNS = 112 + 30;
constexpr int32_t S2_BALL = 16;
constexpr int32_t S2_PELLET = 10;
constexpr int32_t S2_LONG_SHOT = 3;

struct Stage2GunsCase {
    uint16_t difficulty;
    int speedFactor;                   // the balance table's bullet-speed factor, parameter 0
    int mouthEvery, teethEvery;        // boss: mouth-gun bursts, teeth volleys
    int podGunEvery, midBoss2Every;    // pod guns, the second mid-boss's guns
};

struct Stage2Shot {
    int frame;
    Bullet bullet;
};

class Stage2Guns : public BossObjectsTest, public testing::WithParamInterface<Stage2GunsCase> {
protected:
    void SetUp() override
    {
        BossObjectsTest::SetUp();
        gStage = 2;
        srand_game(1);
        gDifficulty = GetParam().difficulty;
        gBossSlot = -1;
        gExtraHammersFlag = 0;
        gPlayerMapX = 200.0;
        gPlayerMapY = 192.0;
    }

    void TearDown() override
    {
        gScrollDir = 0;
        gBossWallMode = gBossWallPattern = gBossScrollDir = gBossSlot = -1;
        BossObjectsTest::TearDown();
    }

    double Scaled(double base) const { return 2.0 * GetParam().speedFactor * base / 850.0 * 1.25; }

    // Every bullet in the pool, noted with the frame, then the pool emptied: each bullet
    // found was fired in the frame just run.
    static void Collect(int frame, std::vector<Stage2Shot>* shots)
    {
        for (const Bullet& b : gBullets)
            if (b.typeId >= 0) shots->push_back({frame, b});
        InitAllBullets();
    }

    // The frames on which a shot passing the filter was fired.
    template <class Filter>
    static std::vector<int> FramesOf(const std::vector<Stage2Shot>& shots, Filter keep)
    {
        std::vector<int> frames;
        for (const Stage2Shot& s : shots)
            if (keep(s.bullet) && (frames.empty() || frames.back() != s.frame)) frames.push_back(s.frame);
        return frames;
    }

    static int Gcd(const std::vector<int>& starts)
    {
        int period = 0;
        for (size_t i = 1; i < starts.size(); ++i) period = std::gcd(period, starts[i] - starts[i - 1]);
        return period;
    }

    // Every shot of the kind at the base speed, scaled for the difficulty, in the second
    // group first.
    void ExpectAllAre(const std::vector<Stage2Shot>& shots, int32_t kind, double base) const
    {
        for (const Stage2Shot& s : shots) {
            EXPECT_EQ(s.bullet.typeId, kind);
            EXPECT_EQ(s.bullet.baseSpeed, base);
            EXPECT_NEAR(s.bullet.speed, Scaled(base), 1e-9);
            EXPECT_GE(s.bullet.slotIndex, 128);
        }
    }

    static bool Near(const Bullet& b, const Part* p) { return std::hypot(b.mapX - p->mapX, b.mapY - p->mapY) < 1e-9; }
};

// The mouth guns fire bursts of four balls 13 frames apart, from where they stand before
// their recoil and along their angle; the teeth fire one ball each on one frame, every
// tooth that is in view.
TEST_P(Stage2Guns, TheBossMouthGunsAndTeethFireBallsAtTheDifficultysPeriods)
{
    gScrollDir = 0;
    gScrollSpeed = 1.0;
    gBossWallMode = gBossWallPattern = -1;
    Enemy* boss = Spawn(CODE_S2_BOSS_WITH_GUNS, 300.0);
    std::vector<Stage2Shot> shots;
    int volleys = 0;
    for (int f = 1; f <= 3000; ++f) {
        boss->timeLimit = 3000;
        Frame(boss);
        int teethFired = 0;
        for (const Bullet& b : gBullets) {
            if (b.typeId < 0) continue;
            // Each ball leaves from the part that fired it, along that part's angle.
            const Part* from = nullptr;
            for (int i = 1; i <= 19 && !from; ++i) {
                const Part* p = PartOfEntry(boss->partsA[i]);
                if (i != 11 && p && Near(b, p)) from = p;
            }
            ASSERT_NE(from, nullptr) << "frame " << f;
            EXPECT_EQ(b.angle, static_cast<int>(from->drawAngle));
            if (b.baseSpeed == 3.0) ++teethFired;
        }
        // A volley: every tooth then in view (within 16 pixels) fires, and only those.
        if (teethFired > 0) {
            int inView = 0;
            for (int i = 3; i <= 19; ++i) {
                const Part* p = PartOfEntry(boss->partsA[i]);
                if (i != 11 && p && !IsOutsideView(p->mapX, p->mapY, 16.0, -1.0)) ++inView;
            }
            EXPECT_EQ(teethFired, inView) << "frame " << f;
            ++volleys;
        }
        Collect(f, &shots);
    }
    const auto mouth = [](const Bullet& b) { return b.baseSpeed == 4.0; };
    const auto tooth = [](const Bullet& b) { return b.baseSpeed == 3.0; };
    std::vector<int> mouthFrames = FramesOf(shots, mouth);
    std::vector<int> teethFrames = FramesOf(shots, tooth);
    ASSERT_GE(mouthFrames.size(), 8u);
    ASSERT_GE(teethFrames.size(), 2u);
    for (const Stage2Shot& s : shots) {
        EXPECT_EQ(s.bullet.typeId, S2_BALL);
        EXPECT_TRUE(mouth(s.bullet) || tooth(s.bullet)) << s.bullet.baseSpeed;
        EXPECT_NEAR(s.bullet.speed, Scaled(s.bullet.baseSpeed), 1e-9);
        EXPECT_GE(s.bullet.slotIndex, 128);
        EXPECT_EQ(s.bullet.cullMargin, 64.0);
    }
    // A burst: both guns, four times 13 frames apart.
    int first = 0;
    for (const Stage2Shot& s : shots) first += mouth(s.bullet) && s.frame == mouthFrames[0] ? 1 : 0;
    EXPECT_EQ(first, 2);
    EXPECT_EQ(mouthFrames[1] - mouthFrames[0], 13);
    EXPECT_EQ(mouthFrames[2] - mouthFrames[1], 13);
    EXPECT_EQ(mouthFrames[3] - mouthFrames[2], 13);
    std::vector<int> bursts;
    for (size_t i = 0; i < mouthFrames.size(); ++i)
        if (i == 0 || mouthFrames[i] - mouthFrames[i - 1] > 13) bursts.push_back(mouthFrames[i]);
    EXPECT_EQ(Gcd(bursts), GetParam().mouthEvery);
    EXPECT_EQ(volleys, static_cast<int>(teethFrames.size()));
    EXPECT_EQ(Gcd(teethFrames), GetParam().teethEvery);
}

// A pod on station fires one pellet from 22 pixels along its gun, at the gun's angle
// before it turns (at most 8 steps off the angle it ends the frame with).
TEST_P(Stage2Guns, TheFirstMidBossPodGunsFirePelletsAtTheDifficultysPeriod)
{
    gScrollSpeed = 0.0;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1_WITH_PODS, -250.0);
    std::vector<Stage2Shot> shots;
    std::vector<const Enemy*> shooters;
    int atArcEnd[2] = {0, 0};
    for (int f = 1; f <= 1500; ++f) {
        Frame(mid);
        for (Enemy& e : gEnemies) {
            if (e.typeId != 26 || e.frame != 4 || e.state == ENEMY_REMOVE) continue;
            const Part* before = PartOfEntry(e.partsA[0]);
            const int32_t clock = before ? before->fireClock : -1;
            UpdateEnemy(&e, e.slotIndex);
            const Part* gun = PartOfEntry(e.partsA[0]);
            if (gun) {
                // The gun aims only within 192 of its pod's own direction, either way.
                const double off = std::remainder(gun->angle - e.angle, 1024.0);
                EXPECT_LE(std::abs(off), 192.0) << "frame " << f;
                atArcEnd[off > 0 ? 1 : 0] += std::abs(off) == 192.0;
            }
            for (const Bullet& b : gBullets) {
                if (b.typeId < 0) continue;
                ASSERT_NE(gun, nullptr);
                // 22 px out along the shot, from where the gun stood when it fired.
                EXPECT_NEAR(b.mapX, gun->mapX + 22.0 * gCosTable[b.angle], 1e-9);
                EXPECT_NEAR(b.mapY, gun->mapY + 22.0 * gSinTable[b.angle], 1e-9);
                EXPECT_LE(std::abs(WrapAngleInt(b.angle - static_cast<int>(gun->angle) + 512) - 512), 8);
                // At its own time within the period, counted from when its pod took station.
                EXPECT_EQ(clock % GetParam().podGunEvery, BalancedInterval(2, 20, 0)) << "frame " << f;
                shooters.push_back(&e);
            }
            Collect(f, &shots);
        }
    }
    EXPECT_GT(atArcEnd[0], 0) << "a gun held at the arc's end turning down";
    EXPECT_GT(atArcEnd[1], 0) << "a gun held at the arc's end turning up";
    ASSERT_GE(shots.size(), 3u);
    ExpectAllAre(shots, S2_PELLET, 1.2);
    // One pod's own rhythm.
    std::vector<int> firstPods;
    for (size_t i = 0; i < shots.size(); ++i)
        if (shooters[i] == shooters[0]) firstPods.push_back(shots[i].frame);
    ASSERT_GE(firstPods.size(), 2u);
    EXPECT_EQ(Gcd(firstPods), GetParam().podGunEvery);
}

// While it hovers both guns fire one long shot each on the same frame, from 44 pixels along
// the gun.
TEST_P(Stage2Guns, TheSecondMidBossGunsFireLongShotsAtTheDifficultysPeriod)
{
    gScrollSpeed = 0.0;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2_WITH_GUNS, 300.0);
    std::vector<Stage2Shot> shots;
    for (int f = 1; f <= 600; ++f) {
        int32_t clocks[2] = {-1, -1};
        for (int g = 0; g < 2; ++g)
            if (const Part* gun = PartOfEntry(mid->partsA[8 + g])) clocks[g] = gun->fireClock;
        Frame(mid);
        int fired = 0;
        for (const Bullet& b : gBullets) {
            if (b.typeId < 0) continue;
            ++fired;
            const Part* upper = PartOfEntry(mid->partsA[8]);
            const Part* lower = PartOfEntry(mid->partsA[9]);
            const Part* gun = b.mapY < mid->mapY ? upper : lower;
            EXPECT_EQ(clocks[gun == upper ? 0 : 1] % GetParam().midBoss2Every, BalancedInterval(2, 5, 0))
                << "at its own time within the period, frame " << f;
            EXPECT_NEAR(b.mapX, gun->mapX + 44.0 * gCosTable[b.angle], 1e-9);
            EXPECT_NEAR(b.mapY, gun->mapY + 44.0 * gSinTable[b.angle], 1e-9);
            EXPECT_LE(std::abs(WrapAngleInt(b.angle - static_cast<int>(gun->angle) + 512) - 512), 8);
        }
        if (fired > 0) {
            EXPECT_EQ(fired, 2) << "frame " << f;
        }
        Collect(f, &shots);
    }
    ASSERT_GE(shots.size(), 4u);
    ExpectAllAre(shots, S2_LONG_SHOT, 2.8);
    EXPECT_EQ(Gcd(FramesOf(shots, [](const Bullet&) { return true; })), GetParam().midBoss2Every);
}

// While it hovers the upper gun follows a ship up and to its left by up to 8 a frame
// within its arc.
// Each gun turns by at most 8 a frame toward the ship as seen from its muzzle, 44 along
// it, but only within its arc from the body's angle: 512 to 576 for the upper gun, 448 to
// 512 for the lower; away from the hover it turns to look straight ahead (512). The ship
// walks round the mid-boss so that every edge of both arcs is met.
TEST_P(Stage2Guns, TheSecondMidBossGunsTurnByEightTowardTheShipWithinTheirArcs)
{
    gScrollSpeed = 0.0;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2_WITH_GUNS, 300.0);
    const double around[4][2] = {{-400.0, -150.0}, {0.0, -300.0}, {0.0, 300.0}, {-400.0, 150.0}};
    int atEdge[2][2] = {};   // gun, low or high edge of its arc
    int full = 0, ahead = 0;
    for (int f = 1; f <= 600; ++f) {
        gPlayerMapX = mid->mapX + around[(f / 40) % 4][0];
        gPlayerMapY = mid->mapY + around[(f / 40) % 4][1];
        const Part* guns[2] = {PartOfEntry(mid->partsA[8]), PartOfEntry(mid->partsA[9])};
        const double was[2] = {guns[0] ? guns[0]->angle : 0.0, guns[1] ? guns[1]->angle : 0.0};
        Frame(mid);
        for (int g = 0; g < 2; ++g) {
            const Part* gun = PartOfEntry(mid->partsA[8 + g]);
            if (!guns[g] || gun != guns[g] || gun->state != PART_ACTIVE) continue;
            SCOPED_TRACE(testing::Message() << (g == 0 ? "upper" : "lower") << " gun, frame " << f);
            const double aim = AimAngleFromPoint(RotateOffsetX(gun->mapX, 44, 0, was[g]),
                                                 RotateOffsetY(gun->mapY, 44, 0, was[g]));
            const int16_t from = g == 0 ? 512 : 448;
            double kept = ClampAngleToArc(mid->angle, from, static_cast<int16_t>(from + 64), aim);
            if (mid->phase != 0) {
                kept = 512.0;
                ++ahead;
            } else if (kept != aim) {
                ++atEdge[g][kept == WrapAngle(mid->angle + from) ? 0 : 1];
            }
            EXPECT_NEAR(gun->angle, TurnAngleToward(kept, was[g], 8.0), 1e-9);
            EXPECT_EQ(gun->drawAngle, gun->angle);
            full += std::fabs(std::remainder(gun->angle - was[g], 1024.0)) == 8.0 ? 1 : 0;
        }
    }
    for (int g = 0; g < 2; ++g)
        for (int edge = 0; edge < 2; ++edge) EXPECT_GT(atEdge[g][edge], 0) << "gun " << g << ", edge " << edge;
    EXPECT_GT(full, 0) << "it turns at 8";
    EXPECT_GT(ahead, 0) << "it charged";
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage2Guns,
                         testing::Values(Stage2GunsCase{DIFF_EASY, 540, 220, 147, 184, 46},
                                         Stage2GunsCase{DIFF_NORMAL, 655, 177, 118, 148, 37},
                                         Stage2GunsCase{DIFF_HARD, 770, 134, 89, 112, 28},
                                         Stage2GunsCase{DIFF_INSANE, 885, 91, 60, 76, 19},
                                         Stage2GunsCase{DIFF_ULTRA, 1000, 72, 48, 60, 15}));

}  // namespace
