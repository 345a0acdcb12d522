// The shots of stages 3, 4 and 7 spend the frame they are made setting up, and fly from the
// next: a shot that moved on its first frame would stand a frame ahead of the recorded one
// for its whole flight. The stage 4 boss's charged shot is the one that acts at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "playfield/bullet_update.h"
#include "playfield/spawn_interface.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "tests/objects_fixture.h"
#include "tests/stage34_fixture.h"
#include "tests/stage_run_fixture.h"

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

// In flight the stage 4 small, straight and grenade shots stand upright and turn their
// cells one a third frame, 0 up to 7 and then round 4 to 7.
TEST_F(BulletFirstFrameTest, Stage4ShotsStandUprightAndLoopCellsFourToSeven)
{
    for (const int type : {16, 18, 20}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        gStage = 4;
        gStandardSet = STDSET_2;
        InitAllBullets();
        Bullet* b = SpawnBullet(type, 1, 1, 0, 0, 400.0, 200.0, 1.0, 100, -1.0);
        ASSERT_NE(b, nullptr);
        std::vector<int> cells;
        for (int f = 0; f < 45; ++f) {
            UpdateBulletRange(0, 384);
            ASSERT_EQ(b->state, BULLET_ACTIVE) << "frame " << f;
            if (f > 0) {
                EXPECT_EQ(b->drawAngle, 0) << "frame " << f;
            }
            cells.push_back(b->animFrame);
        }
        int run = 0;
        bool looped = false;
        for (size_t i = 1; i < cells.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "frame " << i);
            if (cells[i] == cells[i - 1]) {
                ++run;
                continue;
            }
            looped = looped || cells[i - 1] == 7;
            EXPECT_EQ(cells[i], cells[i - 1] == 7 ? 4 : cells[i - 1] + 1);
            if (i > static_cast<size_t>(run + 1)) {
                EXPECT_EQ(run, 2);
            }
            run = 0;
        }
        EXPECT_TRUE(looped);
        EXPECT_GE(*std::min_element(cells.begin() + 30, cells.end()), 4);
    }
}

// A stage 3 homing shot that has hit something bursts through its dying cells, one a third
// frame, and is gone.
TEST_F(BulletFirstFrameTest, Stage3HomingShotBurstsThroughItsDyingCellsAndIsGone)
{
    gStage = 3;
    gStandardSet = STDSET_1;
    InitAllBullets();
    Bullet* b = SpawnBullet(16, 1, 1, 0, 0, 400.0, 200.0, 1.0, 0, -1.0);
    ASSERT_NE(b, nullptr);
    UpdateBulletRange(0, 384);
    UpdateBulletRange(0, 384);
    b->state = BULLET_DYING;   // as a hit leaves it
    std::vector<int> cells;
    for (int f = 0; f < 30 && b->state == BULLET_DYING; ++f) {
        UpdateBulletRange(0, 384);
        cells.push_back(b->animFrame);
    }
    EXPECT_NE(b->state, BULLET_DYING) << "it ends";
    ASSERT_GE(cells.size(), 9u);
    EXPECT_LE(cells.size(), 15u);
    EXPECT_GE(cells.front(), 8);
}

// The boss's charged shot is made at the map's corner, where every stage map has a solid
// block; it must charge on its core from the frame it is made, or the wall test takes it
// before it ever grows. Played on a stage whose top row is solid, tile (0, 0) with it.
class ChargedShotFirstFrameTest : public stage_run_fixture::StageRunTest {};

TEST_F(ChargedShotFirstFrameTest, Stage4ChargedShotGrowsOnItsCoreForAHundredFramesAndIsReleased)
{
    using namespace stage34_fixture;
    StartRun(4, PLAYMODE_NORMAL, DIFF_NORMAL, true);
    gLives = 99;
    ASSERT_NE(gCollisionGrid[0][0] % 16, 0) << "the corner tile is solid";
    auto shield = [] {
        gShieldGrace = 2;
        gShieldPoints = 0;
    };
    Bullet* shot = nullptr;
    for (int frame = 0; frame < 6000 && !shot; ++frame) {
        shield();
        Frame();
        for (Bullet& b : gBullets)
            if (b.typeId == 19) shot = &b;
    }
    ASSERT_NE(shot, nullptr) << "the boss starts a charge";
    const Enemy* body = FindEnemy(24);
    ASSERT_NE(body, nullptr);
    const Part* core = OwnedPart(body, false, 1);
    ASSERT_NE(core, nullptr);
    // Counted from the frame it is made to the frame it is released, growing in each.
    int onCore = 0;
    double grown = 0.0, releaseX = 0.0, releaseY = 0.0;
    std::vector<int> cells;
    while (shot->state == BULLET_ACTIVE && onCore < 200) {
        ++onCore;
        EXPECT_EQ(shot->scalePercent, grown + 2.0) << "it grows from the frame it is made";
        grown = shot->scalePercent;
        // It hurts over 40% of its drawn size as it grows.
        EXPECT_EQ(shot->hitRadius[0], static_cast<int>(grown) * 40 / 100) << "frame " << onCore;
        EXPECT_EQ(shot->hitOffsetX[0], 0) << "centred on the shot";
        EXPECT_EQ(shot->hitOffsetY[0], 0) << "centred on the shot";
        cells.push_back(shot->animFrame);
        const double x = RotateOffsetX(core->viewX, 128.0, 0.0, core->angle);
        const double y = RotateOffsetY(core->viewY, 128.0, 0.0, core->angle);
        if (shot->mode != 0) {
            releaseX = x;
            releaseY = y;
            break;
        }
        EXPECT_NEAR(shot->viewX, x, 1e-9) << "frame " << onCore;
        EXPECT_NEAR(shot->viewY, y, 1e-9) << "frame " << onCore;
        EXPECT_GT(body->childrenEnded, 0u) << "the charge goes on";
        shield();
        Frame();
    }
    EXPECT_EQ(onCore, 100) << "frames the charge grew on the core";
    // Its picture turns through cells 0-3, three frames each.
    ASSERT_GT(cells.size(), 20u);
    int run = 0;
    for (size_t i = 1; i < cells.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        ASSERT_GE(cells[i], 0);
        ASSERT_LE(cells[i], 3);
        if (cells[i] == cells[i - 1]) {
            ++run;
            continue;
        }
        EXPECT_EQ(cells[i], (cells[i - 1] + 1) % 4);
        if (i > static_cast<size_t>(run + 1)) {
            EXPECT_EQ(run, 2) << "cell " << cells[i - 1];
        }
        run = 0;
    }
    ASSERT_EQ(shot->state, BULLET_ACTIVE);
    ASSERT_EQ(shot->mode, 1) << "released";
    EXPECT_EQ(body->childrenEnded, 0u);
    // Released from the core, it flies off from that same frame.
    const double vx = shot->velX, vy = shot->velY;
    EXPECT_NEAR(shot->viewX, releaseX + vx, 1e-9);
    EXPECT_NEAR(shot->viewY, releaseY + vy, 1e-9);
    shield();
    Frame();
    EXPECT_EQ(shot->state, BULLET_ACTIVE);
    EXPECT_NEAR(shot->viewX, releaseX + 2 * vx, 1e-9) << "it flies";
    EXPECT_NEAR(shot->viewY, releaseY + 2 * vy, 1e-9);
    EXPECT_GT(std::hypot(vx, vy), 0.0);
}

}  // namespace
