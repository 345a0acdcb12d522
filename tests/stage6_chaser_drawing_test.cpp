// The stage 6 chaser's glowing core read back from the picture while the chaser creeps through
// a wall just beyond the view's left edge: the core's picture is left out once its centre lies
// more than 16 px outside the view, even while part of it would still reach in.
#include <gtest/gtest.h>

#include "core/image_tables.h"
#include "core/trig_tables.h"
#include "playfield/enemy_update.h"
#include "playfield/object_pools.h"
#include "playfield/spawn_interface.h"
#include "tests/draw_fixture.h"

namespace {

constexpr int32_t DRAWN_CHASER_TYPE = 31;
constexpr int32_t DRAWN_CHASER_CORE_TYPE = 31;
constexpr Rgba kCoreRed{200, 0, 0, 255};

class Stage6ChaserDrawing : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        BuildTrigTables();
        gStage = 6;
        gStandardSet = STDSET_2;
        gViewMoved = 0;
        gPlayerMapX = gPlayerMapY = -5000.0;
        for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_LIMIT[band];
    }
};

// A core picture 96 wide and 8 high, drawn at the half scale of a chaser still in its wall:
// centred 24 px left of the view it would reach 24 px in, centred 12 px left 36 px in.
TEST_F(Stage6ChaserDrawing, ItsCoreIsLeftOutOnceItsCentreIsMoreThan16PixelsOutside)
{
    struct Case { double mapX; bool drawn; };
    const Case cases[] = {{-12.0, true}, {-24.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapX);
        SetUp();
        gPartImages[DRAWN_CHASER_CORE_TYPE][0] = MakeSolid(96, 8, kCoreRed);
        // Heading down, 10 past a tile's centre: the line 8 past it is behind, so it creeps on
        // hidden in its wall.
        Enemy* e = SpawnEnemyOfType(64, DRAWN_CHASER_TYPE, 0, nullptr, 256, 0, 0, 0, c.mapX, 218.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);   // set up, the core hung on it
        ClearTarget();
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ASSERT_EQ(e->phase, 0);
        ASSERT_EQ(e->scalePercent, 50.0);
        if (c.drawn) {
            ExpectColour(Pixel(8, 222), 200, 0, 0, "the core's right end");
        } else {
            ExpectColour(Pixel(8, 222), 0, 0, 0, "where its right end would be");
        }
        ExpectColour(Pixel(40, 222), 0, 0, 0, "past its right end");
    }
}

}  // namespace
