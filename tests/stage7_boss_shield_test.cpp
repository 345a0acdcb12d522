// The stage 7 force field flickers through its four cells, one step every third frame.
#include <gtest/gtest.h>

#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"
#include "tests/objects_fixture.h"

namespace {

class Stage7BossShieldTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 7;
    }
};

TEST_F(Stage7BossShieldTest, TheForceFieldStepsThroughItsFourCellsEveryThirdFrame)
{
    Enemy* owner = SpawnEnemy(33, 0, 0, nullptr, 0, 0, 1, ViewToMapX(160.0), ViewToMapY(120.0));
    ASSERT_NE(owner, nullptr);
    Part* p = AttachPieceA(owner, 0, 34, 0.0, 0.0, 0, nullptr, 0);
    ASSERT_NE(p, nullptr);
    PartS7_BossShield(p);
    ASSERT_EQ(p->state, PART_ACTIVE);
    int steps = 0;
    for (int f = 0; f < 36; ++f) {
        const int before = p->frame;
        p->age = f + 1;
        PartS7_BossShield(p);
        ASSERT_GE(p->frame, 0);
        ASSERT_LT(p->frame, 4);
        if (p->frame != before) {
            EXPECT_EQ(p->frame, (before + 1) % 4) << f;
            EXPECT_EQ(p->age % 3, 0) << f;
            ++steps;
        }
    }
    EXPECT_EQ(steps, 12);
}

}  // namespace
