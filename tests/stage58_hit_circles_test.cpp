// The hit circles the stage 5 to 8 enemies give themselves in their set-up frame: every
// circle's radius and place, and nothing after the last (a left-over circle would take
// shots and hurt the ship where the enemy has no body). Also the shots it takes to bring
// one down and what it pays.
#include <gtest/gtest.h>

#include <vector>

#include "core/play_state.h"
#include "playfield/enemy_update.h"
#include "playfield/map_scroll.h"
#include "playfield/object_damage.h"
#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"

namespace {

struct Circle { uint16_t radius; int16_t x, y; };

constexpr int32_t kHitPointsUnchecked = -1000;

struct Row {
    const char* name;
    uint16_t stage;
    int32_t type;
    int16_t subType;
    std::vector<Circle> circles;
    // Checked where the row gives it: -1 is a record no shot can wear down.
    int32_t hitPoints = kHitPointsUnchecked;
};

class Stage58HitCirclesTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStandardSet = STDSET_2;
        gDifficulty = DIFF_NORMAL;
        Reset();
    }

    void TearDown() override
    {
        Reset();
        ObjectsTest::TearDown();
    }

    static void Reset()
    {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        InitAllEffects();
        gBossSlot = -1;
        gBossScrollDir = -1;
        gStage7BossPhase = 0;
        gScrollSpeed = 1.0;
        gScrollX = gScrollY = 0.0;
    }
};

TEST_F(Stage58HitCirclesTest, EachEnemyHasItsOwnCirclesAfterItsSetUp)
{
    const Row rows[] = {
        {"stage 5 boss", 5, 24, 0, {{64, 0, 0}, {40, 0, -54}, {40, 0, 54}, {33, -86, 0}, {33, 86, 0}}},
        {"stage 5 mid-boss", 5, 28, 0, {{28, -42, -44}, {28, -42, 44}, {64, 32, 0}, {32, 0, -40}, {32, 0, 40}}},
        {"stage 5 turret pod", 5, 29, 0, {{24, 0, 0}}},
        {"stage 5 swimmer", 5, 30, 0, {{23, 0, 0}}},
        {"stage 5 pod", 5, 31, -1, {{24, 0, 7}}},
        {"stage 5 crawler", 5, 32, 0, {{11, 30, 0}, {17, 13, 0}, {10, -14, 0}}},
        {"stage 5 carrier", 5, 33, 0,
         {{42, 0, -9}, {23, -78, -25}, {23, 78, -25}, {32, -124, -5}, {32, 124, -5}, {44, -71, 5}, {44, 71, 5},
          {12, -59, -51}, {12, 59, -51}}},
        {"stage 5 arm trap", 5, 34, 256, {{31, 0, 0}}},
        {"stage 6 boss", 6, 24, 0, {{110, -121, 23}, {110, 121, 23}, {127, 0, -54}}},
        {"stage 6 wall crusher, large", 6, 27, 1, {{25, -15, 0}, {16, 3, -12}, {16, 3, 12}}},
        {"stage 6 wall crusher, small", 6, 27, 0, {{17, -10, 0}, {11, 2, -8}, {11, 2, 8}}},
        {"stage 6 corridor crawler", 6, 28, 0, {{13, 5, 0}}},
        {"stage 6 mid-boss", 6, 30, 0, {{30, 0, 0}}},
        {"stage 6 chaser", 6, 31, 0, {{19, 0, 0}}},
        {"stage 6 gunship", 6, 34, 0, {{16, 0, 0}}},
        {"stage 7 first boss", 7, 24, 0, {{16, 0, 0}, {10, 31, -13}}, -1},
        {"stage 7 fourth boss", 7, 25, 0, {{48, -9, 0}}},
        {"stage 7 third boss", 7, 26, 0, {{16, 0, 0}, {10, 31, -13}}},
        {"stage 7 third boss's trail", 7, 26, 4, {{24, 0, 0}}},
        {"stage 7 drill car", 7, 27, 0, {{64, 0, 0}, {64, -64, 0}, {64, 64, 0}}, -1},
        {"stage 7 second boss, NORMAL", 7, 28, 0, {{80, 0, 0}}},
        {"stage 7 second boss, HARD", 7, 29, 0, {{80, 0, 0}}},
        {"stage 7 second boss, ULTRA", 7, 30, 0, {{80, 0, 0}}},
        {"stage 7 ring drone", 7, 31, 0, {{16, 5, 0}}},
        {"stage 7 large ring drone", 7, 32, 0, {{16, 5, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        gStage = row.stage;
        Enemy* parent = nullptr;
        if (row.stage == 5 && row.type == 34) parent = MakeEnemy(400, 384.0, 192.0);   // the trap hangs on a host
        // The stage 5 crawler sets up only once it is well in from the view's left edge.
        const double mapX = row.stage == 5 && row.type == 32 ? 384.0 - 400.0 : 384.0;
        Enemy* e = SpawnEnemyOfType(64, row.type, row.subType, parent, 0, 0, 0, 0, mapX, 192.0);
        ASSERT_NE(e, nullptr);
        for (int f = 0; f < 3 && e->state == ENEMY_NEW; ++f) UpdateEnemy(e, e->slotIndex);
        ASSERT_NE(e->state, ENEMY_NEW) << "set up";
        ASSERT_NE(e->state, ENEMY_REMOVE) << "set up";
        for (size_t i = 0; i < row.circles.size(); ++i) {
            EXPECT_EQ(e->hitRadius[i], row.circles[i].radius) << "circle " << i;
            EXPECT_EQ(e->hitOffsetX[i], row.circles[i].x) << "circle " << i;
            EXPECT_EQ(e->hitOffsetY[i], row.circles[i].y) << "circle " << i;
        }
        EXPECT_LT(static_cast<int16_t>(e->hitRadius[row.circles.size()]), 1) << "no circle after the last";
        if (row.hitPoints != kHitPointsUnchecked) {
            EXPECT_EQ(e->hitPoints, row.hitPoints);
        }
    }
}

// One hit point short it lives on and pays nothing; the last one kills it for its score.
TEST_F(Stage58HitCirclesTest, StageFiveEnemiesFallAtTheirHitPointsAndPayTheirScore)
{
    struct Kill { const char* name; int32_t type; int16_t subType; int32_t hitPoints; int32_t score; };
    const Kill rows[] = {
        {"turret pod", 29, 0, 640, 5000},
        {"swimmer", 30, 0, 420, 4000},
        {"pod", 31, -1, 200, 2800},
        {"crawler", 32, 0, 150, 2400},
    };
    for (const Kill& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        gStage = 5;
        const double mapX = row.type == 32 ? 384.0 - 400.0 : 384.0;
        Enemy* e = SpawnEnemyOfType(64, row.type, row.subType, nullptr, 0, 0, 0, 0, mapX, 192.0);
        ASSERT_NE(e, nullptr);
        for (int f = 0; f < 3 && e->state == ENEMY_NEW; ++f) UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        gScore = 0;
        DamageEnemy(e, row.hitPoints - 1);
        EXPECT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(gScore, 0);
        DamageEnemy(e, 1);
        EXPECT_EQ(e->state, ENEMY_DYING);
        EXPECT_EQ(gScore, row.score);
    }
}

}  // namespace
