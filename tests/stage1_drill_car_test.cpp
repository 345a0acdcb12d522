// Stage 1's drill car ride and its bedrock wall: the ship carried and released, the head
// block and its row, and which blocks the car breaks.
#include <gtest/gtest.h>

#include <vector>

#include "playfield/enemy_update.h"
#include "playfield/map_scroll.h"
#include "playfield/part_lists.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/objects_fixture.h"

namespace {

constexpr int32_t CODE_DRILL_CAR = 208 + 32;

class Stage1DrillCar : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gBossSlot = -1;
        gScrollSpeed = 1.0;
        gCheckpointIndex = 0;
        gDrillRide = 0;
    }
    void TearDown() override
    {
        gBossSlot = -1;
        gCheckpointIndex = 0;
        gDrillRide = 0;
        ObjectsTest::TearDown();
    }
    static std::vector<Enemy*> Blocks()
    {
        std::vector<Enemy*> blocks;
        for (Enemy& e : gEnemies)
            if (e.typeId == 32 && e.frame >= 2) blocks.push_back(&e);
        return blocks;
    }
};

TEST_F(Stage1DrillCar, TheShipRidesInTheCarAndIsPushedOutWhenTheBodyHasSlidBack)
{
    Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 0, 400.0, 300.0);
    UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->state, ENEMY_ACTIVE);
    EXPECT_EQ(gBossSlot, car->slotIndex);
    EXPECT_EQ(gScrollSpeed, 0.0);
    EXPECT_EQ(gCeaseFire, 1);
    EXPECT_EQ(gDrillRide, 1);
    Part* body = PartOfEntry(car->partsA[0]);
    Part* drill = PartOfEntry(car->partsA[1]);
    int released = -1;
    for (int f = 0; f < 1000 && released < 0; ++f) {
        UpdateEnemy(car, car->slotIndex);
        if (car->phase < 3) {
            ASSERT_DOUBLE_EQ(gPlayerX, car->viewX + 24.0);
            ASSERT_DOUBLE_EQ(gPlayerY, car->viewY);
        }
        if (body->workPhase == 1) released = f;
    }
    ASSERT_GT(released, 0);
    EXPECT_DOUBLE_EQ(body->offsetX, -48.0);
    EXPECT_DOUBLE_EQ(gPlayerVelX, 0.9);
    EXPECT_DOUBLE_EQ(gPlayerVelY, -1.8);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(drill->workInts[1], 0);   // run down once the car stood
    EXPECT_EQ(gCeaseFire, 1);
    gPlayerY = -32.0;                   // the ship has risen
    UpdateEnemy(car, car->slotIndex);
    EXPECT_EQ(gCeaseFire, 0);
    EXPECT_EQ(gDrillRide, 0);
    for (int f = 0; f < 61; ++f) UpdateEnemy(car, car->slotIndex);
    EXPECT_EQ(car->phase, 4);
    UpdateEnemy(car, car->slotIndex);
    EXPECT_GT(gScrollSpeed, 0.0);
}

TEST_F(Stage1DrillCar, AHeadBlockBringsItsRowAndBlocksBreakOnlyBeforeTheRidingCar)
{
    Enemy* head = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 4, 600.0, 200.0);
    UpdateEnemy(head, head->slotIndex);
    ASSERT_EQ(head->state, ENEMY_ACTIVE);
    std::vector<Enemy*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 5u);
    std::vector<double> offsets;
    for (Enemy* b : blocks) {
        if (b == head) continue;
        EXPECT_EQ(b->frame, 2);
        offsets.push_back(b->mapX - head->mapX);
    }
    EXPECT_EQ(offsets, (std::vector<double>{-96.0, -160.0, -224.0, -288.0}));

    for (int f = 0; f < 10; ++f) UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_ACTIVE);   // no car holds the boss slot

    Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 0, 400.0, 300.0);
    UpdateEnemy(car, car->slotIndex);
    car->mapX = head->mapX - 400.0;        // too far
    UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_ACTIVE);
    car->mapX = head->mapX - 300.0;
    UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_DYING);
    UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_REMOVE);
}

TEST_F(Stage1DrillCar, TheParkedCarOnlySetsTheCheckpointOnAFirstPass)
{
    Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 1, 400.0, 300.0);
    UpdateEnemy(car, car->slotIndex);
    EXPECT_EQ(car->state, ENEMY_REMOVE);
    EXPECT_EQ(gCheckpointIndex, 1);
    EXPECT_EQ(gCeaseFire, 0);

    Enemy* parked = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 1, 400.0, 300.0);
    const double viewX = parked->viewX;
    UpdateEnemy(parked, parked->slotIndex);
    EXPECT_EQ(parked->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(parked->viewX, viewX - 137.0);
    EXPECT_DOUBLE_EQ(parked->mapY, 300.0 - 64.0);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gCeaseFire, 0);
}

} // namespace
