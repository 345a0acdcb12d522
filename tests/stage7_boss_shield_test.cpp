// The stage 7 force field flickers through its four cells, one step every third frame.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_random.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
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
    // The boss a shield hangs on, in the middle of the view, and a shield on it from a cell.
    static Enemy* SpawnOwner() { return SpawnEnemy(33, 0, 0, nullptr, 0, 0, 1, ViewToMapX(160.0), ViewToMapY(120.0)); }
    static Part* Shield(Enemy* owner, int index, int cell)
    {
        return AttachPieceA(owner, index, 34, 0.0, 0.0, 0, nullptr, cell);
    }
};

TEST_F(Stage7BossShieldTest, TheForceFieldStepsThroughItsFourCellsEveryThirdFrame)
{
    Enemy* owner = SpawnOwner();
    ASSERT_NE(owner, nullptr);
    Part* p = Shield(owner, 0, 0);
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
    Enemy* owner = SpawnOwner();
    ASSERT_NE(owner, nullptr);
    Part* field = Shield(owner, 0, 0);
    Part* still = Shield(owner, 1, 4);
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
    // On up to full, then, the plate's burst over, down by 8 a frame: it lets shots through
    // again once no more than half visible, in the sixteenth frame down from full.
    for (int k = 0; k < 20; ++k) PartS7_BossShield(field);
    EXPECT_EQ(field->alpha, 255);
    EXPECT_EQ(field->blendMode, DRAWBLEND_ADD);
    field->workPhase = 0;
    int down = 0;
    for (; down < 40 && field->collisionMode == 2; ++down) {
        PartS7_BossShield(field);
        EXPECT_EQ(field->alpha, 255 - 8 * (down + 1)) << "frame " << down;
    }
    EXPECT_EQ(down, 16) << "down by 8 a frame: 127 in the sixteenth";
}

// Every cell below 4 is a force field: one started on its last cell starts over from the first,
// as large and unseen as the others.
TEST_F(Stage7BossShieldTest, AForceFieldStartedOnItsLastCellStartsFromTheFirst)
{
    Enemy* owner = SpawnOwner();
    ASSERT_NE(owner, nullptr);
    Part* p = Shield(owner, 0, 3);
    ASSERT_NE(p, nullptr);
    PartS7_BossShield(p);
    EXPECT_EQ(p->frame, 0);
    EXPECT_EQ(p->radius, 128.0);
    EXPECT_EQ(p->alpha, 0);
}

// The still shield keeps its picture while its boss holds the burst at 0 or more; a negative
// burst takes it away with a huge explosion and its debris shower on its spot, once; dying, it
// is gone at once.
TEST_F(Stage7BossShieldTest, TheStillShieldBurstsOnceWithAHugeExplosionWhenItsBossTakesItDown)
{
    Enemy* owner = SpawnOwner();
    ASSERT_NE(owner, nullptr);
    Part* still = Shield(owner, 0, 4);
    ASSERT_NE(still, nullptr);
    PartS7_BossShield(still);
    for (int16_t burst : {0, 3}) {
        still->workPhase = burst;
        PartS7_BossShield(still);
        EXPECT_EQ(still->frame, 4) << "burst " << burst;
    }
    InitAllEffects();
    srand_game(77);
    still->workPhase = -1;
    PartS7_BossShield(still);
    EXPECT_EQ(still->frame, -1);
    std::vector<Effect> made(gEffects, gEffects + EFFECT_POOL_SIZE);
    PartS7_BossShield(still);
    EXPECT_EQ(still->frame, -1);
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) EXPECT_EQ(gEffects[i].state, made[i].state) << "nothing more, slot " << i;

    InitAllEffects();
    srand_game(77);
    SpawnHugeExplosion(1, 1, still->mapX, still->mapY);
    int used = 0;
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        EXPECT_EQ(made[i].state, gEffects[i].state) << "slot " << i;
        EXPECT_EQ(made[i].kind, gEffects[i].kind) << "slot " << i;
        EXPECT_EQ(made[i].mapX, gEffects[i].mapX) << "slot " << i;
        EXPECT_EQ(made[i].mapY, gEffects[i].mapY) << "slot " << i;
        used += gEffects[i].state != EFFECT_FREE;
    }
    EXPECT_GT(used, 0);
    InitAllEffects();

    still->state = PART_DYING;
    PartS7_BossShield(still);
    EXPECT_EQ(still->state, PART_REMOVE);
}

}  // namespace
