// Stage 6's objects that stand on the map, left behind by a view scrolling right: each goes
// in the frame it lies more than its own margin beyond the view's left edge, and not before.
#include <gtest/gtest.h>

#include "playfield/enemy_update.h"
#include "playfield/spawn_interface.h"
#include "tests/objects_fixture.h"

namespace {

class Stage6OffViewTest : public Stage6ObjectsTest {};

TEST_F(Stage6OffViewTest, EachStandingObjectGoesOnceItsOwnMarginBehindTheView)
{
    // Type, sub-type, leaving across the top rather than the left -> the margin beyond the
    // view's edge (the pipe's is half again its half length, 16 a section; a wall spawner's
    // is its reach, 160 with two blocks, 32 less above and below).
    struct Case { const char* name; int32_t type; int16_t subType; bool up; double margin; };
    const Case cases[] = {
        {"launcher", 29, 0, false, 96.0},        {"pipe of five", 32, 5, false, 120.0},
        {"pipe of three", 32, 3, false, 72.0},   {"chaser hatch", 33, 0, false, 16.0},
        {"gunship", 34, 0, false, 32.0},         {"wall of two blocks", 25, 0, false, 160.0},
        {"wall of one block", 25, 3, false, 96.0}, {"wall of two blocks, up", 25, 0, true, 128.0},
        {"wall of one block, up", 25, 3, true, 64.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        gScrollX = gScrollY = 0.0;
        Enemy* e = SpawnEnemyOfType(64, c.type, c.subType, nullptr, 0, 0, 0, 0, 384.0, 192.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        // Where it stands against the view's left edge, in pixels.
        double& scroll = c.up ? gScrollY : gScrollX;
        const auto place = [&] { return scroll + (c.up ? e->mapY : e->mapX); };
        double edge = place(), before = edge;
        int frames = 0;
        while (e->state == ENEMY_ACTIVE && frames < 400) {
            scroll -= c.up ? 1.0 : 2.0;
            before = edge;
            UpdateEnemy(e, e->slotIndex);
            edge = place();
            ++frames;
        }
        EXPECT_TRUE(e->state == ENEMY_REMOVE || e->state == ENEMY_DESTROYED) << "state " << e->state;
        EXPECT_GE(before, -c.margin) << "still there the frame before";
        EXPECT_LT(edge, -c.margin);
    }
    gScrollX = gScrollY = 0.0;
}

}  // namespace
