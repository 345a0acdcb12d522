// The stage 7 third boss's shield starts hidden and fully see-through, whatever record it reuses.
#include <gtest/gtest.h>

#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"
#include "tests/objects_fixture.h"

namespace {

class Stage7ThirdBossShieldTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 7;
    }
};

TEST_F(Stage7ThirdBossShieldTest, TheShieldStartsOnItsHiddenCellAndInvisible)
{
    Enemy* owner = SpawnEnemy(33, 0, 0, nullptr, 0, 0, 1, ViewToMapX(160.0), ViewToMapY(120.0));
    ASSERT_NE(owner, nullptr);
    Part* p = AttachPieceB(owner, 0, 26, 0.0, 0.0, 0, nullptr, 4);
    ASSERT_NE(p, nullptr);
    p->alpha = 255;   // whatever the record last showed
    PartS7_ThirdBossPart(p);
    ASSERT_EQ(p->state, PART_ACTIVE);
    EXPECT_EQ(p->frame, 8) << "the hidden cell, past the four it flickers through";
    EXPECT_EQ(p->alpha, 0);
    EXPECT_EQ(p->blendMode, DRAWBLEND_ALPHA);
    EXPECT_EQ(p->collisionMode, 0);
    // Its circles, for when it comes up: a big one on the boss and a smaller one ahead of it.
    EXPECT_EQ(p->radius, 128.0);
    EXPECT_EQ(p->ownDamage, 1);
    EXPECT_EQ(p->hitPoints, -1);
    EXPECT_EQ(p->hitRadius[0], 50);
    EXPECT_EQ(p->hitOffsetX[0], 0);
    EXPECT_EQ(p->hitOffsetY[0], 0);
    EXPECT_EQ(p->hitRadius[1], 32);
    EXPECT_EQ(p->hitOffsetX[1], -46);
    EXPECT_EQ(p->hitOffsetY[1], 0);
    EXPECT_LT(static_cast<int16_t>(p->hitRadius[2]), 1) << "no circle after the second";
}

}  // namespace
