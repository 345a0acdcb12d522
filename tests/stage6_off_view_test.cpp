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
    // Type, sub-type -> the margin beyond the view's edge (the pipe's is half again its
    // half length, 16 a section; a wall spawner's is its reach, 160 with two blocks).
    struct Case { const char* name; int32_t type; int16_t subType; double margin; };
    const Case cases[] = {
        {"launcher", 29, 0, 96.0},       {"pipe of five", 32, 5, 120.0},    {"pipe of three", 32, 3, 72.0},
        {"chaser hatch", 33, 0, 16.0},   {"gunship", 34, 0, 32.0},          {"wall of two blocks", 25, 0, 160.0},
        {"wall of one block", 25, 3, 96.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        gScrollX = 0.0;
        Enemy* e = SpawnEnemyOfType(64, c.type, c.subType, nullptr, 0, 0, 0, 0, 384.0, 192.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        // Where it stands against the view's left edge, in pixels.
        double edge = gScrollX + e->mapX, before = edge;
        int frames = 0;
        while (e->state == ENEMY_ACTIVE && frames < 400) {
            gScrollX -= 2.0;
            before = edge;
            UpdateEnemy(e, e->slotIndex);
            edge = gScrollX + e->mapX;
            ++frames;
        }
        EXPECT_TRUE(e->state == ENEMY_REMOVE || e->state == ENEMY_DESTROYED) << "state " << e->state;
        EXPECT_GE(before, -c.margin) << "still there the frame before";
        EXPECT_LT(edge, -c.margin);
    }
    gScrollX = 0.0;
}

}  // namespace
