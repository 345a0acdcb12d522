// The time limits of the stage 5 and 6 bosses and mid-bosses, through the enemy update:
// each gives up on the frame its time runs out, 3600 active frames after its set-up.
#include <gtest/gtest.h>

#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"

namespace {

class Stage56TimeLimitTest : public BossObjectsTest {
protected:
    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        gBossSlot = -1;
        BossObjectsTest::TearDown();
    }
};

TEST_F(Stage56TimeLimitTest, TimedOutOnTheFrameTheLimitReachesZero)
{
    // Stage, spawn code -> given up: the stage 5 pair and the stage 6 boss go to phase 100,
    // the stage 6 mid-boss raises its leave flag.
    struct Case { int stage; int32_t code; const char* name; };
    const Case cases[] = {{5, 64 + 24, "stage 5 boss"}, {5, 64 + 28, "stage 5 mid-boss"},
                          {6, 64 + 24, "stage 6 boss"}, {6, 112 + 30, "stage 6 mid-boss"}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gStage = c.stage;
        gStandardSet = STDSET_2;
        Enemy* e = SpawnEnemy(c.code, 0, 0, nullptr, 0, 0, 0, 384.0, 192.0);
        ASSERT_NE(e, nullptr) << c.name;
        Frame(e);
        ASSERT_EQ(e->state, ENEMY_ACTIVE) << c.name;
        const auto gaveUp = [&] { return c.code == 112 + 30 ? e->childrenEnded != 0 : e->phase == 100; };
        ASSERT_FALSE(gaveUp()) << c.name;
        e->timeLimit = 2;
        Frame(e);
        EXPECT_EQ(e->timeLimit, 1) << c.name;
        EXPECT_FALSE(gaveUp()) << c.name;
        Frame(e);
        EXPECT_EQ(e->timeLimit, 0) << c.name;
        EXPECT_TRUE(gaveUp()) << c.name << " gives up in the frame its time runs out";
    }
}

}  // namespace
