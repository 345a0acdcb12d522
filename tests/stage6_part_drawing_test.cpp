// Stage 6's small parts read back from the picture near the view's left edge: each part's
// picture is left out once its centre lies further outside the view than its radius, even
// while part of it would still reach in; the chaser's glowing core (16) as its chaser creeps
// through a wall, a wall's brick (16), and the gunship's gun (32).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/image_tables.h"
#include "core/trig_tables.h"
#include "playfield/enemy_update.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/spawn_interface.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "tests/draw_fixture.h"

namespace {

constexpr Rgba kPartRed{200, 0, 0, 255};

class Stage6PartDrawing : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        QuietField(6, STDSET_2);
    }
};

// Each part, made and placed by its owner's own update, with a solid picture wide enough to
// reach 16 px into the view from 4 px past its radius; the view then put so that the part's
// centre is 4 px inside its radius or 4 px past it.
TEST_F(Stage6PartDrawing, EachPartIsLeftOutOnceItsCentreIsFurtherOutsideThanItsRadius)
{
    struct Case {
        const char* name;
        int32_t partType;
        bool listA;
        int index;   // in its owner's list
        double radius;
        std::function<Enemy*()> make;   // the owner, its parts set up and placed
    };
    const auto frames = [](Enemy* e, int n) {
        for (int i = 0; i < n; ++i) UpdateEnemy(e, e->slotIndex);
        return e;
    };
    const Case cases[] = {
        {"chaser core", 31, false, 0, 16.0,
         // Heading down, 10 past a tile's centre: it creeps on hidden in its wall.
         [&] { return frames(SpawnEnemyOfType(64, 31, 0, nullptr, 256, 0, 0, 0, 300.0, 218.0), 2); }},
        // The right one of the upper row: its neighbour 32 to its left stays out of the view.
        {"brick", 26, false, 1, 16.0,
         [&] {
             Enemy* spawner = SpawnEnemy(33, 0, 0, nullptr, 0, 0, 1, 300.0, 200.0);
             frames(spawner, 1);
             for (Enemy& e : gEnemies)
                 if (e.typeId == 26 && e.parent == spawner) return frames(&e, 3);
             return static_cast<Enemy*>(nullptr);
         }},
        // Still drawn in and level, before it turns to aim.
        {"gunship's gun", 34, true, 0, 32.0,
         [&] { return frames(SpawnEnemyOfType(64, 34, 0, nullptr, 0, 0, 0, 0, 300.0, 200.0), 3); }},
        // The boss's main cannon, hanging under its body as it comes down.
        {"boss's cannon", 24, true, 9, 112.0,
         [&] { return frames(SpawnEnemy(88, 0, 0, nullptr, 0, 0, 0, 300.0, 200.0), 2); }},
    };
    for (const Case& c : cases) {
        for (double beyond : {-4.0, 4.0}) {
            SCOPED_TRACE(testing::Message() << c.name << ", centre " << beyond << " past its radius");
            SetUp();
            const int width = static_cast<int>(2 * (c.radius + 4.0 + 16.0));
            for (int cell = 0; cell < 4; ++cell) gPartImages[c.partType][cell] = MakeSolid(width, 8, kPartRed);
            Enemy* owner = c.make();
            ASSERT_NE(owner, nullptr);
            ASSERT_EQ(owner->state, ENEMY_ACTIVE);
            Part* part = c.listA ? PieceA(owner, c.index) : PieceB(owner, c.index);
            ASSERT_NE(part, nullptr);
            ASSERT_EQ(part->typeId, c.partType);
            ASSERT_EQ(part->state, PART_ACTIVE);
            ASSERT_EQ(part->drawAngle, 0.0);
            ASSERT_EQ(part->placed, 1);
            const double scale = part->scalePercent * owner->scalePercent / 10000.0;
            ASSERT_GE(scale, 1.0);
            // The view moved so that the part's centre stands at pixel x = -(radius + beyond).
            gScrollX = std::floor(-(c.radius + beyond) - part->mapX);
            gScrollY = std::floor(200.0 - part->mapY);
            ClearTarget();
            DrawEnemy(owner);
            const bool drawn = beyond < 0.0;
            EXPECT_EQ(Pixel(6, 200)[0] > 50, drawn) << "red " << int(Pixel(6, 200)[0]);
            EXPECT_EQ(Pixel(60, 200)[0], 0) << "past its right end";
        }
    }
    gScrollX = gScrollY = 0.0;
}

}  // namespace
