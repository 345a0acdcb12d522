// The stage 7 boss chain: the bosses that follow each other on each difficulty and the
// one that ends the stage; a type-24 placement that brings in the boss of the chain's
// phase once the view has reached the phase's threshold (or is the first boss itself at
// phase 0).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "playfield/spawn_codes.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage5-8/stage7_chain.h"
#include "tests/objects_fixture.h"

namespace {

TEST(Stage7Chain, EachDifficultyMeetsItsBossesInOrder)
{
    struct Case {
        uint16_t difficulty;
        std::vector<int32_t> bosses;   // by type, the last one ends the stage
    };
    const std::vector<Case> cases = {
        {DIFF_EASY, {24, 26}},
        {DIFF_NORMAL, {24, 28, 26}},
        {DIFF_HARD, {24, 28, 29, 26}},
        {DIFF_INSANE, {24, 28, 29, 26, 25}},
        {DIFF_ULTRA, {24, 28, 29, 30, 26, 25}},
    };
    const std::map<int32_t, int16_t> phaseOf = {{28, 1}, {29, 2}, {30, 3}, {26, 4}, {25, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        std::vector<int32_t> bosses = {S7_FIRST_BOSS};
        for (ChainStep step = NextInChain(S7_FIRST_BOSS, c.difficulty); step.spawnCode >= 0 && bosses.size() < 10;
             step = NextInChain(bosses.back(), c.difficulty)) {
            const int32_t type = EnemyTypeOfCode(step.spawnCode);
            EXPECT_EQ(EnemyBandOfCode(step.spawnCode), 3);
            EXPECT_EQ(step.phase, phaseOf.at(type)) << "the phase names the boss brought in";
            bosses.push_back(type);
        }
        EXPECT_EQ(bosses, c.bosses);
    }
}

class Stage7SpawnerTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 7;
        gStage7BossPhase = 0;
        gBossScrollDir = -1;
    }
    void TearDown() override
    {
        gStage7BossPhase = 0;
        gScrollX = 0.0;
        ObjectsTest::TearDown();
    }
    static void Frame() { UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY); }
};

TEST_F(Stage7SpawnerTest, APlacementBringsInThePhasesBossOnceTheViewHasReachedItsThreshold)
{
    struct Case {
        int16_t phase;
        double threshold;
        int32_t type;
        bool atPlacement;
    };
    for (const Case c : {Case{1, 928, 28, false}, Case{2, 928, 29, false}, Case{3, 928, 30, false},
                         Case{4, 960, 26, false}, Case{5, 960, 25, true}}) {
        SCOPED_TRACE(c.phase);
        InitAllEnemies();
        InitAllParts();
        gStage7BossPhase = c.phase;
        gScrollX = -(c.threshold - 1);
        Enemy* spawner = SpawnEnemy(112 + 24, 0, 0, nullptr, 0, 0, 0, 1500.0, 200.0);
        ASSERT_NE(spawner, nullptr);
        for (int f = 0; f < 5; ++f) Frame();
        EXPECT_EQ(spawner->state, ENEMY_NEW) << "waits short of the threshold";
        gScrollX = -c.threshold;
        Frame();
        Frame();
        EXPECT_LT(spawner->typeId, 0) << "removed";
        int found = 0;
        for (const Enemy& e : gEnemies) {
            if (e.typeId != c.type) continue;
            ++found;
            if (c.atPlacement) {
                // Brought in at the placement, the fourth boss moves itself far left of the
                // view on its first frame, whatever its spawn position.
                EXPECT_LT(e.viewX, -800.0);
                EXPECT_EQ(e.viewY, 192.0);
            } else {
                // The ULTRA form glides toward its column from its first active frame.
                EXPECT_NEAR(e.mapX, ViewToMapX(512.0), c.type == 30 ? 16.0 : 0.0);
                EXPECT_EQ(e.mapY, ViewToMapY(0.0));
            }
        }
        EXPECT_EQ(found, 1);
        EXPECT_EQ(gStage7BossPhase, c.phase) << "only the bosses write the phase";
    }
}

TEST_F(Stage7SpawnerTest, AtPhaseZeroThePlacementIsTheFirstBossWithItsPieces)
{
    Enemy* boss = SpawnEnemy(112 + 24, 0, 0, nullptr, 0, 0, 0, 600.0, 200.0);
    ASSERT_NE(boss, nullptr);
    Frame();
    EXPECT_EQ(boss->state, ENEMY_ACTIVE);
    EXPECT_EQ(gBossScrollDir, boss->slotIndex) << "the drill car finds the boss through it";
    int pieces = 0;
    for (const Part& p : gParts) pieces += p.typeId >= 0 && p.owner == boss ? 1 : 0;
    EXPECT_EQ(pieces, 27);
}

TEST_F(Stage7SpawnerTest, AFullPartPoolLeavesPiecesOutNeverHangingOneOnAMissingOne)
{
    // Room for only the first five pieces: the upper arm's five segments.
    for (int i = 5; i < PART_POOL_SIZE; ++i) {
        gParts[i].typeId = 19;
        gParts[i].owner = nullptr;
    }
    Enemy* boss = SpawnEnemy(112 + 24, 0, 0, nullptr, 0, 0, 0, 600.0, 200.0);
    ASSERT_NE(boss, nullptr);
    Frame();
    EXPECT_EQ(boss->state, ENEMY_ACTIVE);
    int pieces = 0;
    for (const Part& p : gParts) {
        if (p.typeId < 0 || p.owner != boss) continue;
        ++pieces;
        if (p.parentPart != nullptr) {
            EXPECT_GE(p.parentPart->typeId, 0);
        }
    }
    EXPECT_EQ(pieces, 5);
    for (int i = 5; i < PART_POOL_SIZE; ++i) gParts[i].typeId = -1;
}

// The boss that ends the stage hands over nothing: the chain keeps its phase and no boss
// comes after it.
TEST_F(Stage7SpawnerTest, TheLastBossOfTheChainLeavesItsPhaseAndBringsNoOneIn)
{
    struct Case {
        uint16_t difficulty;
        int32_t last;
        int16_t phase;
    };
    for (const Case c : {Case{DIFF_EASY, S7_THIRD_BOSS, 4}, Case{DIFF_NORMAL, S7_THIRD_BOSS, 4},
                         Case{DIFF_HARD, S7_THIRD_BOSS, 4}, Case{DIFF_INSANE, S7_FOURTH_BOSS, 5},
                         Case{DIFF_ULTRA, S7_FOURTH_BOSS, 5}}) {
        SCOPED_TRACE(c.difficulty);
        InitAllEnemies();
        gDifficulty = c.difficulty;
        gStage7BossPhase = c.phase;
        Enemy ending{};
        ending.typeId = c.last;
        ending.mapX = 500.0;
        ending.mapY = 200.0;
        HandOverChain(&ending);
        EXPECT_EQ(gStage7BossPhase, c.phase);
        for (const Enemy& e : gEnemies) EXPECT_LT(e.typeId, 0) << "no boss after the last";
    }
}

}  // namespace
