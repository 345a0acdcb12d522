// What the guns of stage 1's boss and mid-boss fire, on every difficulty: the first volley
// of each gun (bullet kind, base speed and its scaling, angles or fan, count, muzzle) and
// the frames between volleys, run through the enemy update on a quiet play field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "core/game_random.h"
#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/balance_access.h"
#include "tests/objects_fixture.h"

namespace {

constexpr int32_t CODE_S1_BOSS_WITH_GUNS = 112 + 24;
constexpr int32_t CODE_S1_MIDBOSS_WITH_GUNS = 112 + 30;

struct Stage1GunsCase {
    uint16_t difficulty;
    int speedFactor;             // the balance table's bullet-speed factor, parameter 0
    int sideEvery, innerEvery;   // boss: side and front guns, inner guns
    int smallEvery, hatchEvery;  // mid-boss: small guns, flyer hatches
};

// What one frame fired.
struct Stage1Volley {
    int frame;
    std::vector<Bullet> bullets;
};

class Stage1Guns : public BossObjectsTest, public testing::WithParamInterface<Stage1GunsCase> {
protected:
    void SetUp() override
    {
        BossObjectsTest::SetUp();
        srand_game(1);
        gDifficulty = GetParam().difficulty;
        gScrollSpeed = 1.0;
        gPlayerMapX = 200.0;
        gPlayerMapY = 150.0;
    }

    // The speed a base speed flies at on this row's difficulty.
    double Scaled(double base) const { return 2.0 * GetParam().speedFactor * base / 850.0 * 1.25; }

    // One frame; what it fired, by kind, is added to the volleys. The pool is emptied after
    // each frame, so every bullet found was fired in it.
    static void FrameAndCollect(Enemy* e, int frame, std::vector<Stage1Volley> (&byKind)[12])
    {
        Frame(e);
        std::vector<Bullet> fired[12];
        for (const Bullet& b : gBullets)
            if (b.typeId >= 0 && b.typeId < 12) fired[b.typeId].push_back(b);
        for (int kind = 0; kind < 12; ++kind)
            if (!fired[kind].empty()) byKind[kind].push_back({frame, fired[kind]});
        InitAllBullets();
    }

    // The greatest common divisor of the frames between volleys: the period, even where the
    // owner's movement skipped a fire time.
    static int PeriodOf(const std::vector<Stage1Volley>& volleys)
    {
        int period = 0;
        for (size_t i = 1; i < volleys.size(); ++i) period = std::gcd(period, volleys[i].frame - volleys[i - 1].frame);
        return period;
    }

    static double DistanceTo(const Bullet& b, const Part* p) { return std::hypot(b.mapX - p->mapX, b.mapY - p->mapY); }

    static std::vector<int> Angles(const std::vector<Bullet>& bullets)
    {
        std::vector<int> angles;
        for (const Bullet& b : bullets) angles.push_back(b.angle);
        std::sort(angles.begin(), angles.end());
        return angles;
    }
};

// Side guns in the stand at the right end, one aimed long shot each; the front gun at the
// left end, three short shots in a 32-step fan, the middle one faster; the inner guns
// straight back in five-way and four-way fans by turns.
TEST_P(Stage1Guns, TheBossGunsFireTheirVolleysAtTheDifficultysPeriods)
{
    Enemy* boss = Spawn(CODE_S1_BOSS_WITH_GUNS, 300.0);
    Frame(boss);
    const Part* upperSide = PartOfEntry(boss->partsA[5]);
    const Part* lowerSide = PartOfEntry(boss->partsA[6]);
    const Part* front = PartOfEntry(boss->partsA[7]);
    const Part* inner = PartOfEntry(boss->partsA[8]);
    ASSERT_TRUE(upperSide && lowerSide && front && inner);
    std::vector<Stage1Volley> byKind[12];
    bool leftEnd = false;
    const Part* const aimed[3] = {upperSide, lowerSide, front};
    int fullTurns[3] = {};
    int sideHomeSteps = 0;
    // Each gun fires at its own balanced time within its period.
    const int32_t aimedAt = BalancedInterval(2, 8, 0);
    const int32_t innerPeriod = BalancedInterval(2, 40, 0), innerAt = BalancedInterval(2, 20, 0);
    for (int f = 1; f <= 3000; ++f) {
        double before[3];
        for (int g = 0; g < 3; ++g) before[g] = aimed[g]->angle;
        const int32_t sideClock = upperSide->fireClock, frontClock = front->fireClock, innerClock = inner->fireClock;
        FrameAndCollect(boss, f, byKind);
        if (!byKind[3].empty() && byKind[3].back().frame == f) {
            EXPECT_EQ(sideClock % GetParam().sideEvery, aimedAt) << "side guns, frame " << f;
        }
        if (!byKind[1].empty() && byKind[1].back().frame == f) {
            EXPECT_EQ(frontClock % GetParam().sideEvery, aimedAt) << "front gun, frame " << f;
        }
        if (!byKind[11].empty() && byKind[11].back().frame == f) {
            EXPECT_EQ(innerClock % innerPeriod, innerAt) << "inner guns, frame " << f;
        }
        // Every gun turns by at most 8 a frame; a side gun outside its stand at the right end
        // turns back toward 512 by that much.
        const bool sideWindow = boss->velX == 0.0 && boss->childrenEnded == 0 && boss->phase == 0;
        for (int g = 0; g < 3; ++g) {
            const double step = std::fabs(AngleDiff(aimed[g]->angle, before[g]));
            EXPECT_LE(step, 8.0) << "gun " << g << ", frame " << f;
            fullTurns[g] += step == 8.0 ? 1 : 0;
            if (g < 2 && !sideWindow) {
                const double home = 512.0 - before[g];
                EXPECT_DOUBLE_EQ(aimed[g]->angle, std::fabs(home) <= 8.0 ? 512.0 : before[g] + (home < 0 ? -8.0 : 8.0))
                    << "gun " << g << ", frame " << f;
                sideHomeSteps += before[g] != 512.0 ? 1 : 0;
            }
        }
        // A gun that fired is kicked back: 4 for the side and front guns, 16 for the inner ones,
        // seen after the frame's own easing back by 0.5.
        if (!byKind[3].empty() && byKind[3].back().frame == f) {
            EXPECT_EQ(upperSide->recoil, 3.5);
            EXPECT_EQ(lowerSide->recoil, 3.5);
        }
        if (!byKind[1].empty() && byKind[1].back().frame == f) {
            EXPECT_EQ(front->recoil, 3.5);
        }
        if (!byKind[11].empty() && byKind[11].back().frame == f) {
            EXPECT_EQ(inner->recoil, 15.5);
            EXPECT_EQ(PartOfEntry(boss->partsA[9])->recoil, 15.5);
        }
        if (boss->phase == 1) leftEnd = true;
        if (leftEnd && boss->phase == 0) break;   // back from the left end
        if (boss->phase == 1 && !byKind[1].empty() && byKind[1].back().frame == f) {
            // A front volley: its fan is laid about the gun's own angle.
            const int a = static_cast<int>(front->angle);
            for (const Bullet& b : byKind[1].back().bullets) {
                if (b.baseSpeed == 2.4) {
                    EXPECT_EQ(b.angle, a);
                    EXPECT_NEAR(DistanceTo(b, front), 40.0, 1e-9);
                } else {
                    // Each slow shot turns 32 away to the side of the gun it leaves from.
                    EXPECT_EQ(b.baseSpeed, 1.6);
                    const int turn = WrapAngleInt(b.angle - a + 512) - 512;
                    EXPECT_EQ(std::abs(turn), 32) << b.angle << " about " << a;
                    const double side = turn < 0 ? -20.0 : 20.0;
                    EXPECT_NEAR(b.mapX, RotateOffsetX(front->mapX, 35, side, front->angle), 1e-9);
                    EXPECT_NEAR(b.mapY, RotateOffsetY(front->mapY, 35, side, front->angle), 1e-9);
                }
            }
        }
        if (!byKind[11].empty() && byKind[11].back().frame == f) {
            for (const Bullet& b : byKind[11].back().bullets)
                EXPECT_NEAR(std::min(DistanceTo(b, inner), DistanceTo(b, PartOfEntry(boss->partsA[9]))), 16.0, 1e-9);
        }
        if (!byKind[3].empty() && byKind[3].back().frame == f) {
            for (const Bullet& b : byKind[3].back().bullets) {
                const Part* gun = DistanceTo(b, upperSide) < DistanceTo(b, lowerSide) ? upperSide : lowerSide;
                EXPECT_EQ(b.angle, static_cast<int>(gun->angle));
                EXPECT_NEAR(DistanceTo(b, gun), 40.0, 1e-9);
                if (gun == upperSide) {
                    EXPECT_TRUE(b.angle >= 256 && b.angle <= 512) << b.angle;
                } else {
                    EXPECT_TRUE(b.angle >= 512 && b.angle <= 768) << b.angle;
                }
            }
        }
    }
    ASSERT_TRUE(leftEnd);
    for (int g = 0; g < 3; ++g) EXPECT_GT(fullTurns[g], 0) << "gun " << g;
    EXPECT_GT(sideHomeSteps, 0);

    ASSERT_GE(byKind[3].size(), 2u);
    const std::vector<Bullet>& side = byKind[3][0].bullets;
    ASSERT_EQ(side.size(), 2u);
    for (const Bullet& b : side) {
        EXPECT_EQ(b.baseSpeed, 2.8);
        EXPECT_NEAR(b.speed, Scaled(2.8), 1e-9);
        EXPECT_GE(b.slotIndex, 128) << "the second group first";
    }
    EXPECT_EQ(PeriodOf(byKind[3]), GetParam().sideEvery);

    ASSERT_GE(byKind[1].size(), 2u);
    const std::vector<Bullet>& fan = byKind[1][0].bullets;
    ASSERT_EQ(fan.size(), 3u);
    int fast = 0;
    std::vector<int> turns;   // of the fan, from its fast shot
    for (const Bullet& b : fan) turns.push_back(WrapAngleInt(b.angle - fan[0].angle + 512) - 512);
    std::sort(turns.begin(), turns.end());
    EXPECT_EQ(turns, (std::vector<int>{-32, 0, 32})) << "one to each side";
    for (const Bullet& b : fan) {
        fast += b.baseSpeed == 2.4 ? 1 : 0;
        EXPECT_NEAR(b.speed, Scaled(b.baseSpeed), 1e-9);
        EXPECT_GE(b.slotIndex, 128);
    }
    EXPECT_EQ(fast, 1);
    EXPECT_EQ(PeriodOf(byKind[1]), GetParam().sideEvery);

    ASSERT_GE(byKind[11].size(), 2u);
    const std::vector<int> five = {412, 412, 462, 462, 512, 512, 562, 562, 612, 612};
    const std::vector<int> four = {437, 437, 487, 487, 537, 537, 587, 587};
    EXPECT_EQ(Angles(byKind[11][0].bullets), five);
    EXPECT_EQ(Angles(byKind[11][1].bullets), four);
    for (const Bullet& b : byKind[11][0].bullets) {
        EXPECT_EQ(b.baseSpeed, 1.4);
        EXPECT_NEAR(b.speed, Scaled(1.4), 1e-9);
        EXPECT_GE(b.slotIndex, 128);
    }
    EXPECT_EQ(byKind[11][1].frame - byKind[11][0].frame, GetParam().innerEvery);
}

// While it hovers its four small guns fire one long shot each straight ahead together and
// its two hatches launch a homing flyer each; each halt starts with one charge shot per
// beam cannon, at the raw speed 15 and into the first group.
TEST_P(Stage1Guns, TheMidBossGunsHatchesAndCannonsAtTheDifficultysPeriods)
{
    Enemy* mid = Spawn(CODE_S1_MIDBOSS_WITH_GUNS, 300.0);
    Frame(mid);
    const Part* small = PartOfEntry(mid->partsA[2]);
    const Part* upperHatch = PartOfEntry(mid->partsB[1]);
    const Part* lowerHatch = PartOfEntry(mid->partsB[2]);
    ASSERT_TRUE(small && upperHatch && lowerHatch);
    std::vector<Stage1Volley> byKind[12];
    std::vector<int> launches;
    // The small guns fire, and the hatches start to open, each at its own balanced time
    // within its period.
    const int32_t smallAt = BalancedInterval(2, 10, 0);
    const int32_t hatchPeriod45 = BalancedInterval(2, 45, 0), hatchAt = BalancedInterval(2, 15, 0);
    int hatchOpenings = 0;
    for (int f = 1; f <= 3000 && mid->phase < 100; ++f) {
        // Where every piece stood before the frame: a small gun fires from there, 26 px out.
        std::vector<std::pair<double, double>> stood;
        for (const int i : {2, 3, 4, 5, 6, 7, 8, 9}) {
            const Part* p = PartOfEntry(mid->partsA[i]);
            if (p) stood.emplace_back(p->mapX, p->mapY);
        }
        const int32_t smallClock = small->fireClock, hatchClock = upperHatch->fireClock;
        const bool hatchIdle = upperHatch->workPhase == 0;
        FrameAndCollect(mid, f, byKind);
        if (hatchIdle && upperHatch->workPhase != 0) {
            ++hatchOpenings;
            EXPECT_EQ(hatchClock % hatchPeriod45, hatchAt) << "the hatch opens, frame " << f;
        }
        if (!byKind[3].empty() && byKind[3].back().frame == f) {
            EXPECT_EQ(smallClock % GetParam().smallEvery, smallAt) << "small guns, frame " << f;
            // A gun whose muzzle is off view fires nothing.
            EXPECT_LE(byKind[3].back().bullets.size(), 4u) << "frame " << f;
            for (const Bullet& b : byKind[3].back().bullets) {
                bool fromAGun = false;
                for (const auto& [x, y] : stood)
                    fromAGun = fromAGun || (std::fabs(b.mapX - (x + 26.0 * gCosTable[b.angle])) < 1e-9 &&
                                            std::fabs(b.mapY - (y + 26.0 * gSinTable[b.angle])) < 1e-9);
                EXPECT_TRUE(fromAGun) << "26 px out along the shot from where a gun stood, frame " << f;
                EXPECT_EQ(b.angle, WrapAngleInt(mid->angle + 512));
                EXPECT_EQ(b.angle, static_cast<int>(small->angle));
                EXPECT_EQ(small->recoil, 5.5) << "kicked back 6 by its shot, eased by 0.5 since";
                EXPECT_EQ(b.baseSpeed, 2.4);
                EXPECT_NEAR(b.speed, Scaled(2.4), 1e-9);
                EXPECT_GE(b.slotIndex, 128);
            }
        }
        if (!byKind[9].empty() && byKind[9].back().frame == f) {
            ASSERT_EQ(byKind[9].back().bullets.size(), 2u) << "frame " << f;
            for (const Bullet& b : byKind[9].back().bullets) {
                EXPECT_EQ(b.speed, 15.0);
                EXPECT_LT(b.slotIndex, 128);
                // Along its cannon, tied to it 142 px out.
                ASSERT_NE(b.parentPart, nullptr);
                EXPECT_EQ(b.parentPart->owner, mid);
                EXPECT_EQ(b.angle, WrapAngleInt(static_cast<int32_t>(b.parentPart->angle)));
                EXPECT_EQ(b.offsetX, 142.0);
                EXPECT_EQ(b.offsetY, 0.0);
            }
        }
        std::vector<const Flyer*> flyers;
        for (const Flyer& fl : gFlyers)
            if (fl.kind >= 0) flyers.push_back(&fl);
        if (!flyers.empty()) {
            launches.push_back(f);
            ASSERT_EQ(flyers.size(), 2u) << "frame " << f;
            for (const Flyer* fl : flyers) {
                EXPECT_EQ(fl->kind, 0);
                const Part* hatch = fl->mapY < mid->mapY ? upperHatch : lowerHatch;
                EXPECT_DOUBLE_EQ(fl->mapX, hatch->mapX);
                EXPECT_DOUBLE_EQ(fl->mapY, hatch->mapY);
                EXPECT_EQ(static_cast<int>(fl->angle), static_cast<int>(hatch->angle));
            }
            InitAllFlyers();
        }
    }
    EXPECT_GE(byKind[9].size(), 2u);
    ASSERT_GE(byKind[3].size(), 3u);
    EXPECT_EQ(byKind[3][0].bullets.size(), 4u);
    EXPECT_EQ(PeriodOf(byKind[3]), GetParam().smallEvery);
    ASSERT_GE(launches.size(), 3u);
    int hatchPeriod = 0;
    for (size_t i = 1; i < launches.size(); ++i) hatchPeriod = std::gcd(hatchPeriod, launches[i] - launches[i - 1]);
    EXPECT_EQ(hatchPeriod, GetParam().hatchEvery);
    EXPECT_GE(hatchOpenings, 3);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage1Guns,
                         testing::Values(Stage1GunsCase{DIFF_EASY, 540, 55, 184, 138, 207},
                                         Stage1GunsCase{DIFF_NORMAL, 655, 44, 148, 111, 166},
                                         Stage1GunsCase{DIFF_HARD, 770, 33, 112, 84, 126},
                                         Stage1GunsCase{DIFF_INSANE, 885, 22, 76, 57, 85},
                                         Stage1GunsCase{DIFF_ULTRA, 1000, 18, 60, 45, 67}));

}  // namespace
