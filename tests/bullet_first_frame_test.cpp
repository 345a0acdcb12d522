// The shots of stages 3, 4 and 7 spend the frame they are made setting up, and fly from the
// next: a shot that moved on its first frame would stand a frame ahead of the recorded one
// for its whole flight.
#include <gtest/gtest.h>

#include "playfield/bullet_update.h"
#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"

namespace {

class BulletFirstFrameTest : public ObjectsTest {};

TEST_F(BulletFirstFrameTest, ShotsStandStillOnTheFrameTheyAreMadeAndFlyFromTheNext)
{
    struct Case {
        uint16_t stage;
        int type;
        const char* what;
    };
    const Case cases[] = {
        {3, 16, "stage 3 homing shot"}, {3, 17, "stage 3 splitter"},   {3, 18, "stage 3 ring shot A"},
        {3, 19, "stage 3 ring shot B"}, {4, 16, "stage 4 small shot"}, {4, 17, "stage 4 homing shot"},
        {4, 18, "stage 4 grenade"},     {4, 20, "stage 4 straight shot"}, {7, 21, "stage 7 aimed shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gStage = c.stage;
        gStandardSet = c.stage == 4 ? STDSET_2 : STDSET_1;
        InitAllBullets();
        Bullet* b = SpawnBullet(c.type, 1, 1, 0, 0, 400.0, 200.0, 3.0, 0, -1.0);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, 384);
        EXPECT_EQ(b->state, BULLET_ACTIVE);
        EXPECT_EQ(b->mapX, 400.0);
        EXPECT_EQ(b->mapY, 200.0);
        UpdateBulletRange(0, 384);
        EXPECT_TRUE(b->mapX != 400.0 || b->mapY != 200.0) << "it flies from its second frame";
    }
}

// The boss's charged shot grows on its core from its second frame: on the first it is only
// set up, so a shot whose core is already gone still stands that frame.
TEST_F(BulletFirstFrameTest, Stage4ChargedShotIsOnlySetUpOnItsFirstFrame)
{
    gStage = 4;
    gStandardSet = STDSET_2;
    InitAllBullets();
    Bullet* b = SpawnBullet(19, 1, 1, 0, 0, 400.0, 200.0, 3.0, 0, -1.0);
    ASSERT_NE(b, nullptr);
    UpdateBulletRange(0, 384);
    EXPECT_EQ(b->state, BULLET_ACTIVE);
    EXPECT_EQ(b->scalePercent, 0.0);
    UpdateBulletRange(0, 384);
    EXPECT_NE(b->state, BULLET_ACTIVE) << "with no core to charge on it goes";
}

}  // namespace
