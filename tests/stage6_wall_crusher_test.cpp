// Stage 6 wall crusher: the bricks within reach break whatever their state, a crusher that
// cannot move breaks up on its fourth still frame, and its turret or centre takes it along.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/part_update.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_walls.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"

namespace {

class Stage6CrusherTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        gScrollX = -1000.0;
        gScrollY = -1000.0;
        gScrollSpeed = 1.0;   // the view scrolls toward +x: a crusher in view has entered
        gScrollDir = 0;
        UseCollisionGrid(std::vector<std::vector<int>>(60, std::vector<int>(80, 0)));
    }

    void TearDown() override
    {
        gScrollSpeed = 0.0;
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static Enemy* Crusher(int form, double viewX, double viewY)
    {
        Enemy* e = SpawnEnemyOfType(64, 27, static_cast<int16_t>(form), nullptr, 0, 0, 0, 0, ViewToMapX(viewX),
                                    ViewToMapY(viewY));
        e->state = ENEMY_NEW;
        // Straight into its set-up, as if it had come into view.
        for (int i = 0; i < 3 && e->state == ENEMY_NEW; ++i) EnemyS6_WallCrusher(e);
        return e;
    }
};

TEST_F(Stage6CrusherTest, BreaksEveryBrickWithinReachWhateverItsState)
{
    Enemy* spawner = SpawnEnemy(33, 0, 0, nullptr, 0, 0, 1, ViewToMapX(0.0), ViewToMapY(0.0));
    EnemyS6_RegenWallSpawner(spawner);
    for (Enemy& e : gEnemies)
        if (e.typeId == 26 && e.parent == spawner) EnemyS6_RegenWallBlock(&e);
    std::vector<Part*> bricks;
    for (Part& p : gParts)
        if (p.typeId == 26) {
            PartS6_RegenWallPiece(&p);
            PartS6_RegenWallPiece(&p);
            bricks.push_back(&p);
        }
    ASSERT_EQ(bricks.size(), 4u);
    bricks[1]->state = PART_FINISHED;   // already broken: its wait starts again
    Enemy* probe = MakeEnemy(200, 0.0, 0.0);
    probe->viewX = bricks[0]->viewX;
    probe->viewY = bricks[0]->viewY;
    probe->mapX = ViewToMapX(probe->viewX);
    probe->mapY = ViewToMapY(probe->viewY);
    probe->velX = probe->velY = 0.0;
    MoveAndBreakRegenWalls(probe, 16);
    for (const Part* b : bricks) {
        const double dx = b->viewX - probe->viewX, dy = b->viewY - probe->viewY;
        const bool inReach = dx * dx + dy * dy < (32.0 + 16.0) * (32.0 + 16.0);
        EXPECT_EQ(b->state == PART_DYING, inReach) << b->listIndex;
    }
    EXPECT_EQ(bricks[0]->state, PART_DYING);
}

TEST_F(Stage6CrusherTest, PinnedCrusherBreaksUpOnItsFourthStillFrame)
{
    // Walls all round: every move is refused.
    std::vector<std::vector<int>> rows(60, std::vector<int>(80, 1));
    UseCollisionGrid(rows);
    Enemy* e = Crusher(0, 0.0, 0.0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    int frames = 0;
    while (e->state == ENEMY_ACTIVE && frames < 20) {
        EnemyS6_WallCrusher(e);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(e->state, ENEMY_DYING);
    EnemyS6_WallCrusher(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gScore, 0);
}

// The small form, whatever sub-type other than the large one placed it, shows its small
// cell and carries a half ring of thirteen guns on a radius of 25 facing -x, each pointing
// outward; they fire together, each shot from its gun along its gun, turned with the spin.
TEST_F(Stage6CrusherTest, SmallFormsGunsFireTogetherFromTheirPlacesOnTheHalfRing)
{
    for (int form : {0, 2}) {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Crusher(form, 0.0, 0.0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE) << form;
        EXPECT_EQ(e->frame, 0) << form;
        // Index -> its place on the body, and the angle it points at (body angle 0).
        struct Gun { int index; double dx, dy; int32_t angle; };
        std::vector<Gun> guns = {{1, -25.0, 0.0, 512}};
        for (int k = 1; k <= 6; ++k)
            for (int side : {-1, 1}) {
                const int32_t a = 512 + side * 52 * k;
                guns.push_back({2 * k + (side > 0 ? 1 : 0), std::trunc(25.0 * std::cos(a * M_PI / 512.0)),
                                std::trunc(25.0 * std::sin(a * M_PI / 512.0)), a});
            }
        std::vector<const Bullet*> shots;
        for (int f = 0; f < 80 && shots.empty(); ++f) {
            UpdateEnemy(e, e->slotIndex);
            for (int i = 0; i < e->partCountA; ++i)
                if (Part* p = PieceA(e, i)) UpdatePart(p);
            for (const Bullet& b : gBullets)
                if (b.state == BULLET_NEW) shots.push_back(&b);
        }
        ASSERT_EQ(shots.size(), guns.size()) << form;
        for (const Gun& g : guns) {
            const int32_t angle = WrapAngleInt(e->angle + g.angle);
            const Bullet* shot = nullptr;
            for (const Bullet* b : shots)
                if (b->angle == angle) shot = b;
            ASSERT_NE(shot, nullptr) << "form " << form << ", gun " << g.index;
            EXPECT_NEAR(shot->mapX, RotateOffsetX(e->mapX, g.dx, g.dy, e->angle), 1e-6) << "form " << form << ", gun " << g.index;
            EXPECT_NEAR(shot->mapY, RotateOffsetY(e->mapY, g.dx, g.dy, e->angle), 1e-6) << "form " << form << ", gun " << g.index;
        }
    }
}

TEST_F(Stage6CrusherTest, LosingItsTurretOrCentreEndsIt)
{
    for (int form : {1, 0}) {
        InitAllEnemies();
        InitAllParts();
        Enemy* e = Crusher(form, 0.0, 0.0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->partCountA, form == 1 ? 1 : 14);
        Part* core = PieceA(e, 0);
        PartS6_BeamTurret(core);
        ASSERT_EQ(core->hitPoints, form == 1 ? 240 : 60);
        DamagePart(core, core->hitPoints);
        PartS6_BeamTurret(core);
        EXPECT_EQ(e->state, ENEMY_DYING) << form;
        PartS6_BeamTurret(core);
        EXPECT_EQ(core->state, PART_REMOVE);
    }
}

}  // namespace
