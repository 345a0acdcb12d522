// The first boss of stage 7 played headless on the data set's stage 7 map from its last
// checkpoint: the scroll brings it in and stops, the opening timeline runs (late opening
// at 1960, the drill car at 2000, the arms unfolding), the upper arm's unfolding starts the
// main phase in which the core can be hit; killed through the damage routines it pays
// 50000 and KILLBOSS_7_1, left to its time limit it pays nothing; either way it hands
// over to the next boss of the chain at its own position and its record ends once a wing
// half has flown out of the view. The drill car breaks the armour plate after 128 frames
// of drilling, and the claws knock it up and smash it. With the Part pool full it still
// times out and hands over.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "playfield/object_damage.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7_chain.h"
#include "stages/stage5-8/stage7_first_boss.h"
#include "store/steam_api.h"
#include "tests/dataset_stage_fixture.h"
#include "tests/kit_session.h"
#include "tests/store_stats.h"

namespace {

using namespace dataset_stage;

constexpr int PASS_LIMIT = 9000;
constexpr int32_t DRILL_CAR = 27;

class Stage7FirstBossTest : public DataSetStageTest {
protected:
    static void KeepShipSafe()
    {
        gShieldGrace = 2;
        gShieldPoints = 0;
        gLives = 9;
    }

};

TEST_F(Stage7FirstBossTest, KilledOrTimedOutItHandsOverToTheNextBoss)
{
    struct Case {
        const char* name;
        uint16_t difficulty;
        bool kill;
        bool partsFull;
        int32_t nextType;
        int16_t nextPhase;
    };
    for (const Case c : {Case{"NORMAL killed", DIFF_NORMAL, true, false, S7_SECOND_BOSS_NORMAL, 1},
                         Case{"EASY timed out", DIFF_EASY, false, false, S7_THIRD_BOSS, 4},
                         Case{"ULTRA, Part pool full", DIFF_ULTRA, false, true, S7_SECOND_BOSS_NORMAL, 1}}) {
        SCOPED_TRACE(c.name);
        RenewStore();
        ASSERT_TRUE(StartDataSetStage(7, PLAYMODE_NORMAL, c.difficulty, 1));
        if (c.partsFull) {
            for (Part& p : gParts) {
                if (p.typeId >= 0) continue;
                p.typeId = 19;
                p.owner = nullptr;
            }
        }
        Enemy* boss = nullptr;
        int32_t lateOpeningAge = -1, drillCarAge = -1, mainAge = -1, plateAge = -1;
        bool carSeen = false, carSmashed = false;
        int32_t smashAge = -1;
        int32_t score = 0;
        bool coreHitBeforeMain = false, scrollHeld = true, handedOver = false, coreGoneEarly = false;
        const Part* corePiece = nullptr;
        double bossMapX = 0, bossMapY = 0;
        int passes = 0;
        int plateFlashes = 0, plateDebris = 0;
        std::vector<uint32_t> held(EFFECT_POOL_SIZE);
        for (; passes < PASS_LIMIT; ++passes) {
            KeepShipSafe();
            const bool plateWhole = boss != nullptr && plateAge < 0;
            if (plateWhole)
                for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
            ASSERT_TRUE(Pass());
            if (boss == nullptr) {
                for (Enemy& e : gEnemies)
                    if (e.typeId == S7_FIRST_BOSS && e.state == ENEMY_ACTIVE) boss = &e;
                if (boss == nullptr) continue;
                score = gScore;
            }
            if (boss->typeId != S7_FIRST_BOSS) break;   // the record has ended
            const int32_t age = boss->age - 1;
            if (lateOpeningAge < 0 && boss->phase == S7B1_LATE_OPENING) lateOpeningAge = age;
            if (drillCarAge < 0 && FindEnemy(DRILL_CAR) != nullptr) drillCarAge = age;
            if (mainAge < 0 && boss->phase == S7B1_MAIN) mainAge = age;
            if (plateAge < 0 && boss->phase == S7B1_PLATE_BROKEN) {
                plateAge = age;
                // Two huge explosions of the first selector, 33 px left and 55 px right of
                // the plate, neither throwing its shower of wreckage.
                const Part* plate = PieceB(boss, S7B1_PLATE);
                ASSERT_NE(plate, nullptr);
                for (int i = 0; plateWhole && i < EFFECT_POOL_SIZE; ++i) {
                    const Effect& fx = gEffects[i];
                    if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
                    if (fx.variant == 0 && fx.mapY == plate->mapY &&
                        (fx.mapX == plate->mapX - 33 || fx.mapX == plate->mapX + 55))
                        ++plateFlashes;
                    const int showerKind = fx.kind % 8;
                    if (fx.variant != 0 && fx.kind < 16 && showerKind >= 5 && showerKind <= 7 &&
                        std::fabs(fx.mapY - plate->mapY) < 64 && std::fabs(fx.mapX - plate->mapX - 11) < 160)
                        ++plateDebris;
                }
            }
            if (const Enemy* car = FindEnemy(DRILL_CAR)) {
                carSeen = true;
                if (!carSmashed && car->frame == 1) smashAge = age;
                carSmashed = carSmashed || car->frame == 1;
            }
            const Part* core = PieceB(boss, S7B1_CORE);
            if (core && boss->phase < S7B1_MAIN && core->collisionMode != 0) coreHitBeforeMain = true;
            if (boss->state == ENEMY_FINISHED && gScrollSpeed != 0.0) scrollHeld = false;
            // The core stays on show through the boss's last frames, until the hand-over.
            if (core != nullptr && boss->state < ENEMY_FINISHED) corePiece = core;
            if (corePiece != nullptr && boss->state == ENEMY_FINISHED &&
                (corePiece->state == PART_DESTROYED || corePiece->state == PART_REMOVE))
                coreGoneEarly = true;
            if (boss->state == ENEMY_DESTROYED && !handedOver) {
                handedOver = true;
                bossMapX = boss->mapX;
                bossMapY = boss->mapY;
            }
            if (c.kill && boss->phase == S7B1_MAIN && core && core->state == PART_ACTIVE && core->hitPoints > 0)
                DamagePart(const_cast<Part*>(core), core->hitPoints);
        }
        ASSERT_NE(boss, nullptr) << "the boss came in";
        EXPECT_LT(passes, PASS_LIMIT) << "the boss's record ended";
        EXPECT_EQ(gBossScrollDir, -1);
        EXPECT_TRUE(handedOver);
        EXPECT_TRUE(scrollHeld) << "the scroll stays stopped through the death sequence";
        EXPECT_FALSE(coreHitBeforeMain);
        EXPECT_FALSE(coreGoneEarly) << "the core lasts until the boss hands over";
        EXPECT_EQ(lateOpeningAge, 1960);
        EXPECT_TRUE(carSeen);
        EXPECT_EQ(FindEnemy(DRILL_CAR), nullptr) << "the car has gone";
        if (!c.partsFull) {
            EXPECT_EQ(drillCarAge, 2000);
            // About 107 frames to race in and brake, then 128 frames of drilling.
            EXPECT_GT(plateAge, 2000 + 128 + 100);
            EXPECT_LT(plateAge, 2000 + 128 + 120);
            EXPECT_EQ(plateFlashes, 2);
            EXPECT_EQ(plateDebris, 0) << "the plate's explosions throw no wreckage";
            EXPECT_TRUE(carSmashed) << "the claws knocked it up and smashed it";
            EXPECT_LT(smashAge, mainAge) << "the upper claw strikes it while its arm still unfolds";
            EXPECT_GT(mainAge, 2320) << "after the upper arm has unfolded";
        } else {
            EXPECT_EQ(plateAge, -1) << "a car without its drill breaks nothing";
            EXPECT_EQ(mainAge, 2320) << "no arm to unfold: the main phase starts when it would have";
        }
        EXPECT_EQ(gScore - score, c.kill ? 50000 : 0);
        EXPECT_EQ(Unlocked(KILLBOSS_7_1), c.kill);
        EXPECT_EQ(gStage7BossPhase, c.nextPhase);
        int next = 0;
        for (const Enemy& e : gEnemies) {
            if (e.typeId != c.nextType) continue;
            ++next;
            EXPECT_EQ(e.spawnParam1, 0);
        }
        EXPECT_EQ(next, 1) << "the next boss, at the first boss's position (" << bossMapX << ", " << bossMapY << ")";
        EXPECT_EQ(gStageCleared, 0) << "the first boss never counts for the quota";
    }
}

}  // namespace
