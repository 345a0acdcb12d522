// The stage 7 force field flickers through its four cells, one step every third frame.
#include <gtest/gtest.h>

#include "playfield/hit_detection.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage7.h"
#include "tests/circle_probe.h"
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
    EXPECT_EQ(p->frame, 0) << "it starts from its first cell";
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

// Faded up past half, the force field stops shots on one circle of 100 on its centre; the
// still shield of the later bosses never meets anything.
TEST_F(Stage7BossShieldTest, TheForceFieldMeetsOnACircleOf100OnceMostlyVisibleTheStillShieldNever)
{
    Enemy* owner = SpawnEnemy(33, 0, 0, nullptr, 0, 0, 1, ViewToMapX(160.0), ViewToMapY(120.0));
    ASSERT_NE(owner, nullptr);
    Part* field = AttachPieceA(owner, 0, 34, 0.0, 0.0, 0, nullptr, 0);
    Part* still = AttachPieceA(owner, 1, 34, 0.0, 0.0, 0, nullptr, 4);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(still, nullptr);
    PartS7_BossShield(field);
    PartS7_BossShield(still);
    EXPECT_EQ(field->radius, 128.0);
    EXPECT_EQ(still->radius, 96.0);
    field->workPhase = 1;   // the plate lies broken
    int f = 0;
    for (; f < 40 && field->alpha <= 128; ++f) {
        EXPECT_EQ(field->collisionMode, 0) << "frame " << f << ", alpha " << field->alpha;
        PartS7_BossShield(field);
        PartS7_BossShield(still);
    }
    EXPECT_EQ(f, 17) << "up by 8 a frame: past 128 in the seventeenth";
    EXPECT_EQ(field->collisionMode, 2);
    EXPECT_EQ(still->collisionMode, 0);
    ExpectMetExactlyWithinCircles(field->mapX, field->mapY, field->drawAngle, false, {{0, 0, 100}},
                                  [&](double px, double py) {
                                      return HitTestPartCircles(field, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr,
                                                                nullptr) != NO_HIT;
                                  });
}

}  // namespace
