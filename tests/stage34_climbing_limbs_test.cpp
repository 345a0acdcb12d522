// The climbing limbs of stages 3 and 4 played through the stage frame: the boss halves walk
// along the side walls, stop at each footfall and turn inside the view until their cores
// are shot open; the stage 4 mid-boss's arms keep their feet on the chain as it sweeps.
#include <gtest/gtest.h>

#include <cmath>

#include "core/achievements.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "tests/stage34_fixture.h"
#include "tests/stage_run_fixture.h"
#include "tests/store_stats.h"

namespace {

using namespace stage34_fixture;

constexpr int32_t TYPE_WHEEL = 24, TYPE_HALF = 29, TYPE_MIDBOSS = 29;

class ClimbingLimbsTest : public stage_run_fixture::StageRunTest {
protected:
    // One stage frame with the ship kept out of harm's way.
    static void SafeFrame()
    {
        gShieldGrace = 2;
        gShieldPoints = 0;
        Frame();
    }

    static void KillOpenPods(Enemy* wheel)
    {
        VisitListedParts(wheel, [](Part* p, uint16_t) {
            if (p->frame >= 5 && p->frame <= 8 && p->state == PART_ACTIVE && p->hitPoints > 0)
                DamagePart(p, p->hitPoints);
            return false;
        });
    }
};

struct HalfWatch {
    Enemy* half = nullptr;
    int footfallPauses = 0;
    int turns = 0;
    int pausedFrames = 0;
    double highest = 0.0, lowest = 0.0;
    int16_t heading = 0;
};

TEST_F(ClimbingLimbsTest, BossHalvesWalkPauseAtEachFootfallAndTurnInsideTheViewUntilShotOpen)
{
    StartRun(3, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    for (int i = 0; i < 4000 && !FindEnemy(TYPE_HALF); ++i) {
        SafeFrame();
        Enemy* wheel = FindEnemy(TYPE_WHEEL);
        if (wheel && wheel->state == ENEMY_ACTIVE) KillOpenPods(wheel);
    }
    ASSERT_EQ(CountEnemies(TYPE_HALF), 2);
    EXPECT_EQ(gScore, 50000) << "the split";
    HalfWatch watch[2];
    int n = 0;
    for (Enemy& e : gEnemies)
        if (e.typeId == TYPE_HALF) watch[n++].half = &e;
    // Out to the walls and into the walk.
    SafeFrame();
    ASSERT_EQ(watch[0].half->phase, -2);
    for (int i = 0; i < 200 && (watch[0].half->phase != 0 || watch[1].half->phase != 0); ++i) SafeFrame();
    ASSERT_EQ(watch[0].half->phase, 0);
    ASSERT_EQ(watch[1].half->phase, 0);
    for (HalfWatch& w : watch) w.heading = static_cast<int16_t>(w.half->childCount);

    for (int frame = 0; frame < 1000; ++frame) {
        uint32_t before[2];
        for (int i = 0; i < 2; ++i) before[i] = watch[i].half->childrenEnded;
        SafeFrame();
        for (int i = 0; i < 2; ++i) {
            HalfWatch& w = watch[i];
            const Enemy* h = w.half;
            ASSERT_EQ(h->state, ENEMY_ACTIVE) << "half " << i << " frame " << frame;
            // A footfall reported by a middle leg segment: a pause of 8 frames from 0.
            if (before[i] == 0 && h->childrenEnded == 8) ++w.footfallPauses;
            if (before[i] > 0) {
                ++w.pausedFrames;
                EXPECT_EQ(h->speed, 0.0) << "standing in its pause, half " << i << " frame " << frame;
            }
            if (h->childCount != w.heading) {
                ++w.turns;
                w.heading = static_cast<int16_t>(h->childCount);
                EXPECT_GT(std::fabs(h->viewY), 160.0) << "turns only beyond 160";
            }
            w.highest = std::min(w.highest, h->viewY);
            w.lowest = std::max(w.lowest, h->viewY);
        }
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const HalfWatch& w = watch[i];
        EXPECT_GE(w.footfallPauses, 12) << "a pause at every footfall";
        EXPECT_GE(w.turns, 3) << "up and down along its wall";
        EXPECT_GT(w.pausedFrames, 8 * 12);
        EXPECT_GT(w.highest, -192.0) << "never leaves the view at the top";
        EXPECT_LT(w.lowest, 192.0) << "nor at the bottom";
        EXPECT_LT(w.highest, -160.0);
        EXPECT_GT(w.lowest, 160.0);
    }

    // Shot open: each core's hit points as one blow once it is open.
    for (int i = 0; i < 200 && gStageCleared == 0; ++i) {
        SafeFrame();
        for (HalfWatch& w : watch) {
            if (w.half->typeId != TYPE_HALF || w.half->state != ENEMY_ACTIVE) continue;
            Part* core = OwnedPart(w.half, true, 9);
            if (core && core->state == PART_ACTIVE && core->hitPoints > 0) DamagePart(core, core->hitPoints);
        }
    }
    for (int i = 0; i < 10; ++i) SafeFrame();
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 2);
    EXPECT_EQ(gBossInTime, 3);
    EXPECT_EQ(gScore, 50000 + 2 * 50000) << "the split, then both halves";
    EXPECT_TRUE(Unlocked(KILLBOSS_3_1));
    EXPECT_TRUE(Unlocked(KILLBOSS_3_2));
}

TEST_F(ClimbingLimbsTest, MidBossFeetStayOnTheChainThroughItsWholeLife)
{
    StartRun(4, PLAYMODE_NORMAL, DIFF_NORMAL, false);
    gLives = 99;
    for (int i = 0; i < 6000 && !FindEnemy(TYPE_MIDBOSS); ++i) SafeFrame();
    Enemy* m = FindEnemy(TYPE_MIDBOSS);
    ASSERT_NE(m, nullptr);
    // Two segments of 136 pixels from root to tip: a foot is never farther than their
    // length from its root along the sweep.
    constexpr double REACH = 2 * 136.0 + 16.0;
    double farthest = 0.0;
    int plantedFrames = 0, liftedFrames = 0;
    for (int frame = 0; frame < 3800 && m->typeId == TYPE_MIDBOSS && m->state == ENEMY_ACTIVE; ++frame) {
        SafeFrame();
        for (int k = 0; k < m->partCountA; ++k) {
            const Part* tip = OwnedPart(m, true, k);
            if (!tip || tip->frame < 4 || tip->frame > 5 || tip->state != PART_ACTIVE) continue;
            const Part* root = tip->parentPart ? tip->parentPart->parentPart : nullptr;
            ASSERT_NE(root, nullptr);
            const double d = std::fabs(tip->mapY - root->mapY);
            farthest = std::max(farthest, d);
            EXPECT_LE(d, REACH) << "arm " << k / 3 << " frame " << frame << " phase " << m->phase;
            if (tip->mapY == tip->prevMapY && m->velY != 0.0) ++plantedFrames;
            else if (m->velY != 0.0) ++liftedFrames;
        }
        if (farthest > REACH) break;
    }
    EXPECT_GT(plantedFrames, 1000) << "feet stand while the body climbs past them";
    EXPECT_GT(liftedFrames, 1000) << "and step after it";
}

}  // namespace
