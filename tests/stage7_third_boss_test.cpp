// The third boss of stage 7 on the data set's map, brought in by the map's placement
// after a restart at the last checkpoint with the chain at its phase (4), and the whole
// EASY chain from the first boss: it arrives unhittable while its hit points fill, is
// killed through the damage routines, falls out of the view and, on EASY to HARD, clears
// the stage with its score; on INSANE and ULTRA it hands over to the fourth boss instead.
#include <gtest/gtest.h>

#include "playfield/object_damage.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_first_boss.h"
#include "store/steam_api.h"
#include "tests/dataset_stage_fixture.h"
#include "tests/kit_session.h"

namespace {

using namespace dataset_stage;

constexpr int PASS_LIMIT = 9000;

class Stage7ThirdBossTest : public DataSetStageTest {
protected:
    struct Outcome {
        bool arrivedUnhittable = true;
        int arrivalFrames = 0;
        int32_t scoreGained = 0;
        bool cleared = false;
        int passes = 0;
    };

    // Plays until the stage clears or the third boss has gone; kills the first boss's core
    // in its main phase and the third boss once it can be hit.
    static Outcome Play(bool killThird = true)
    {
        Outcome o;
        Enemy* third = nullptr;
        int32_t scoreAtThird = 0;
        for (; o.passes < PASS_LIMIT; ++o.passes) {
            gShieldGrace = 2;
            gShieldPoints = 0;
            gLives = 9;
            if (!Pass()) break;
            if (gStageCleared) {
                o.cleared = true;
                break;
            }
            for (Enemy& e : gEnemies) {
                if (e.typeId == S7_FIRST_BOSS && e.state == ENEMY_ACTIVE && e.phase == S7B1_MAIN) {
                    Part* core = PieceB(&e, S7B1_CORE);
                    if (core && core->state == PART_ACTIVE && core->hitPoints > 0) DamagePart(core, core->hitPoints);
                }
                if (e.typeId == S7_THIRD_BOSS && e.frame <= 3 && e.auxB[0] == 0 && third == nullptr) {
                    third = &e;
                    scoreAtThird = gScore;
                }
            }
            if (third == nullptr) continue;
            if (third->typeId != S7_THIRD_BOSS) break;
            if (third->state == ENEMY_ACTIVE && third->collisionMode == 0) {
                ++o.arrivalFrames;
                if (third->hitPoints >= third->maxHitPoints) o.arrivedUnhittable = false;
            }
            if (killThird && third->state == ENEMY_ACTIVE && third->collisionMode == 2 && third->hitPoints > 0)
                DamageEnemy(third, third->hitPoints);
            // Spared, it is kept whole: the ship's own shots must not bring it down before
            // its time runs out, however the run's chances fall.
            if (!killThird && third->state == ENEMY_ACTIVE && third->collisionMode == 2)
                third->hitPoints = third->maxHitPoints;
            o.scoreGained = gScore - scoreAtThird;
        }
        return o;
    }

};

TEST_F(Stage7ThirdBossTest, AfterARestartThePlacementBringsItInAndItsFallEndsTheStageOrTheChainGoesOn)
{
    struct Case {
        uint16_t difficulty;
        bool clears;
    };
    for (const Case c : {Case{DIFF_EASY, true}, Case{DIFF_NORMAL, true}, Case{DIFF_HARD, true},
                         Case{DIFF_INSANE, false}, Case{DIFF_ULTRA, false}}) {
        SCOPED_TRACE(c.difficulty);
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, c.difficulty, 1));
        gStage7BossPhase = 4;   // the ship died while the third boss was fought
        const Outcome o = Play();
        EXPECT_EQ(o.arrivalFrames, 54) << "9600 hit points at 180 a frame, unhittable meanwhile";
        EXPECT_TRUE(o.arrivedUnhittable);
        EXPECT_EQ(o.cleared, c.clears);
        EXPECT_EQ(o.scoreGained, 19400 + 50000) << "its score value and the kill";
        if (!c.clears) {
            EXPECT_EQ(gStage7BossPhase, 5);
            EXPECT_NE(FindEnemy(S7_FOURTH_BOSS), nullptr) << "the fourth boss comes next";
        }
    }
}

// After its 3600 frames it charges only at the ship and explodes near it: no score value,
// but the 50000 and, on NORMAL, the clear.
TEST_F(Stage7ThirdBossTest, TimedOutItHomesInAsABombAndStillEndsTheStage)
{
    ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, DIFF_NORMAL, 1));
    gStage7BossPhase = 4;
    const Outcome o = Play(false);
    EXPECT_TRUE(o.cleared);
    EXPECT_EQ(o.scoreGained, 50000);
    EXPECT_GT(o.passes, 3600);
}

TEST_F(Stage7ThirdBossTest, TheEasyChainRunsFromTheFirstBossToTheClear)
{
    ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, DIFF_EASY, 1));
    const Outcome o = Play();
    EXPECT_TRUE(o.cleared);
    EXPECT_EQ(gStage7BossPhase, 4);
    EXPECT_EQ(gKillCount, 1) << "the third boss alone counts";
}

}  // namespace
