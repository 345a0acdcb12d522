// Stage 6 regenerating walls: the blocks each spawner variant hangs, a brick's crumble,
// wait and growth by difficulty, solid only while it stands, and a break in the wait that
// starts the wait again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/spawn_interface.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"
#include "tests/cell_runs.h"

namespace {

class Stage6WallsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        gBossSlot = -1;
    }

    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        ObjectsTest::TearDown();
    }

    static Enemy* Wall(int variant)
    {
        Enemy* spawner = SpawnEnemy(33, 0, 0, nullptr, 0, 0, static_cast<int16_t>(variant), 200.0, 150.0);
        EnemyS6_RegenWallSpawner(spawner);
        for (Enemy& e : gEnemies)
            if (e.typeId == 26 && e.parent == spawner) EnemyS6_RegenWallBlock(&e);
        return spawner;
    }

    static std::vector<Part*> Bricks()
    {
        std::vector<Part*> bricks;
        for (Part& p : gParts)
            if (p.typeId == 26) bricks.push_back(&p);
        return bricks;
    }

    static void Step(Part* brick)
    {
        PartS6_RegenWallPiece(brick);
        ++brick->age;
    }
};

TEST_F(Stage6WallsTest, SpawnerVariantsHangTheirBlocksAndBricks)
{
    // Variant -> bricks laid (variant 0 two full blocks; 1 and 2 the same full block).
    struct Case { int variant; size_t bricks; };
    const Case cases[] = {{0, 8}, {1, 4}, {2, 4}, {3, 3}, {6, 3}, {7, 0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        Enemy* spawner = Wall(c.variant);
        EXPECT_EQ(spawner->state, ENEMY_ACTIVE);
        EXPECT_EQ(spawner->radius, c.variant >= 1 && c.variant <= 6 ? 96.0 : 160.0);
        // The spawner itself is never drawn, never met and never shot down.
        EXPECT_EQ(spawner->frame, -1) << c.variant;
        EXPECT_EQ(spawner->angle, 0) << c.variant;
        EXPECT_EQ(spawner->collisionMode, 0) << c.variant;
        EXPECT_EQ(spawner->hitPoints, -1) << c.variant;
        EXPECT_EQ(spawner->maxHitPoints, -1) << c.variant;
        EXPECT_EQ(Bricks().size(), c.bricks) << c.variant;
        // Placed at (200, 150), it stands 32 right and 32 down of that, and hangs its blocks
        // 16 right and down of where it stands (variant 0 a second one 64 further right).
        EXPECT_EQ(spawner->mapX, 232.0) << c.variant;
        EXPECT_EQ(spawner->mapY, 182.0) << c.variant;
        std::vector<double> blocksX;
        for (Enemy& e : gEnemies) {
            if (e.typeId != 26 || e.parent != spawner || e.state != ENEMY_ACTIVE) continue;
            blocksX.push_back(e.mapX);
            EXPECT_EQ(e.mapY, 198.0) << c.variant;
        }
        std::sort(blocksX.begin(), blocksX.end());
        const std::vector<double> wanted = c.variant == 0   ? std::vector<double>{248.0, 312.0}
                                           : c.variant <= 6 ? std::vector<double>{248.0}
                                                            : std::vector<double>{};
        EXPECT_EQ(blocksX, wanted) << c.variant;
    }
}

// A block the part pool cannot take all its bricks for goes away whole rather than stand
// with a gap: the full block of variant 1 needs four.
TEST_F(Stage6WallsTest, ABlockWithoutRoomForAllItsBricksIsRemoved)
{
    // Part slots left free -> the block stays.
    struct Case { int room; bool stays; };
    const Case cases[] = {{3, false}, {4, true}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        for (int i = c.room; i < PART_POOL_SIZE; ++i) gParts[i].typeId = QUIET_PART_TYPE;
        Enemy* spawner = Wall(1);
        Enemy* block = nullptr;
        for (Enemy& e : gEnemies)
            if (e.typeId == 26 && e.parent == spawner) block = &e;
        ASSERT_NE(block, nullptr) << c.room;
        EXPECT_EQ(block->state, c.stays ? ENEMY_ACTIVE : ENEMY_REMOVE) << c.room;
    }
    InitAllParts();
}

// Each block lays its bricks where its layout puts them (two rows of two, the lower one
// shifted 16 right, less the brick its layout leaves out), each nudged on its first frame by
// its list index so no wall looks machined.
TEST_F(Stage6WallsTest, EachBlockLayoutPutsItsBricksInPlaceWithTheirNudge)
{
    struct Brick { double x, y; };
    struct Case { int variant; std::vector<Brick> bricks; };
    const Case cases[] = {
        {1, {{-24, -16}, {8, -16}, {-8, 16}, {24, 16}}},
        {3, {{-24, -16}, {8, -16}, {-8, 16}}},
        {4, {{-24, -16}, {8, -16}, {24, 16}}},
        {5, {{-24, -16}, {-8, 16}, {24, 16}}},
        {6, {{8, -16}, {-8, 16}, {24, 16}}},
    };
    const Brick nudge[4] = {{3, 0}, {5, -3}, {-2, 5}, {3, -1}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        Wall(c.variant);
        Enemy* block = nullptr;
        for (Enemy& e : gEnemies)
            if (e.typeId == 26 && e.state == ENEMY_ACTIVE) block = &e;
        ASSERT_NE(block, nullptr) << c.variant;
        ASSERT_EQ(Bricks().size(), c.bricks.size()) << c.variant;
        for (size_t i = 0; i < c.bricks.size(); ++i) {
            Part* brick = PieceB(block, static_cast<int>(i));
            ASSERT_NE(brick, nullptr) << c.variant << " brick " << i;
            Step(brick);
            EXPECT_EQ(brick->offsetX, c.bricks[i].x + nudge[i].x) << "variant " << c.variant << " brick " << i;
            EXPECT_EQ(brick->offsetY, c.bricks[i].y + nudge[i].y) << "variant " << c.variant << " brick " << i;
        }
    }
}

// A standing brick shimmers through its cells 0 to 3, one step every sixth frame, each brick
// of a block starting from its own list index so that no two neighbours show the same cell.
TEST_F(Stage6WallsTest, StandingBricksStepThroughTheirCellsEverySixthFrameEachFromItsOwn)
{
    Wall(1);
    Enemy* block = nullptr;
    for (Enemy& e : gEnemies)
        if (e.typeId == 26 && e.state == ENEMY_ACTIVE) block = &e;
    ASSERT_NE(block, nullptr);
    std::vector<std::vector<int16_t>> cells(4);   // by list index: one entry a frame
    for (int f = 0; f < 40; ++f) {
        UpdateEnemy(block, block->slotIndex);
        for (int i = 0; i < 4; ++i) {
            const Part* brick = PieceB(block, i);
            ASSERT_NE(brick, nullptr) << i;
            ASSERT_EQ(brick->state, PART_ACTIVE) << i;
            cells[i].push_back(brick->frame);
        }
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "brick " << i);
        EXPECT_EQ(cells[i][0], i) << "its first cell";
        const auto [order, lengths] = SplitIntoRuns(cells[i]);
        ASSERT_GE(order.size(), 6u);
        for (size_t k = 1; k < order.size(); ++k) {
            EXPECT_EQ(order[k], (order[k - 1] + 1) % 4) << "run " << k;
            if (k + 1 < order.size()) {
                EXPECT_EQ(lengths[k], 6) << "run " << k;
            }
        }
    }
}

TEST_F(Stage6WallsTest, BrokenBrickWaitsByDifficultyAndGrowsBack)
{
    // Difficulty -> frames from the break until it stands (and is solid) again: 6 to
    // crumble, the wait and one more frame, 20 to grow.
    for (uint16_t d : {DIFF_EASY, DIFF_NORMAL, DIFF_HARD, DIFF_INSANE, DIFF_ULTRA}) {
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        gDifficulty = d;
        Wall(1);
        Part* brick = Bricks()[0];
        Step(brick);
        Step(brick);
        ASSERT_EQ(brick->collisionMode, 2);
        DamagePart(brick, 1);
        ASSERT_EQ(brick->state, PART_DYING);
        EXPECT_EQ(gScore, 0) << "a brick is worth nothing";
        int frames = 0, solidFrames = 0;
        SoundRequests sounds;
        do {
            SoundRequests::Clear();
            Step(brick);
            ++frames;
            solidFrames += brick->collisionMode == 2 ? 1 : 0;
            EXPECT_EQ(SoundRequests::Requested(), frames == 1 ? std::vector<int>{53} : std::vector<int>{})
                << "the crumbling sound on breaking only, frame " << frames;
        } while (!(brick->state == PART_ACTIVE && brick->frame < 4) && frames < 1000);
        EXPECT_EQ(frames, 6 + (8 - d) * 32 + 1 + 20) << d;
        EXPECT_EQ(solidFrames, 0) << "not solid until it stands";
        Step(brick);
        EXPECT_EQ(brick->collisionMode, 2) << "solid again from the next frame";
        DamagePart(brick, 1);
        EXPECT_EQ(brick->state, PART_DYING) << "grown back with its one hit point again";
    }
}

TEST_F(Stage6WallsTest, BreakDuringTheWaitStartsItAgain)
{
    Wall(1);
    Part* brick = Bricks()[0];
    Step(brick);
    DamagePart(brick, 1);
    while (brick->state != PART_FINISHED) Step(brick);
    for (int i = 0; i < 100; ++i) Step(brick);
    brick->state = PART_DYING;
    {
        SoundRequests sounds;
        Step(brick);
        EXPECT_TRUE(SoundRequests::Requested().empty()) << "already crumbled: no sound";
    }
    EXPECT_EQ(brick->state, PART_FINISHED);
    int frames = 0;
    while (brick->state == PART_FINISHED && frames < 1000) {
        Step(brick);
        ++frames;
    }
    EXPECT_EQ(frames, (8 - DIFF_NORMAL) * 32 + 1);
}

TEST_F(Stage6WallsTest, StaleBossSlotBreaksNothing)
{
    Wall(1);
    Part* brick = Bricks()[0];
    gBossSlot = 5;   // a slot that holds no mid-boss
    for (int i = 0; i < 10; ++i) Step(brick);
    EXPECT_EQ(brick->state, PART_ACTIVE);
    gBossSlot = -1;
}

// The mid-boss breaks the bricks its head or body touches (within twice a brick's radius),
// dying or not; a brick out of its reach stands.
TEST_F(Stage6WallsTest, TheMidBossBreaksTheBricksItTouchesEvenDying)
{
    // Toucher (head or its first body segment), its distance from the brick, the boss's
    // state -> broken.
    struct Case { bool head; double distance; uint16_t state; bool broken; };
    const Case cases[] = {
        {true, 0.0, ENEMY_ACTIVE, true},  {true, 61.0, ENEMY_ACTIVE, true},  {true, 63.0, ENEMY_ACTIVE, false},
        {false, 56.0, ENEMY_ACTIVE, true}, {false, 58.0, ENEMY_ACTIVE, false}, {true, 10.0, ENEMY_DYING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "head " << c.head << " distance " << c.distance << " state " << c.state);
        InitAllEnemies();
        InitAllParts();
        Wall(1);
        Part* brick = Bricks()[0];
        Step(brick);
        Step(brick);   // set up, then hung on its block
        ASSERT_EQ(brick->state, PART_ACTIVE);
        Enemy* boss = SpawnEnemyOfType(112, 30, 0, nullptr, 0, 0, 0, 0, 400.0, 400.0);
        EnemyS6_MidBoss(boss);
        ASSERT_EQ(gBossSlot, boss->slotIndex);
        boss->mapX = boss->mapY = -3000.0;
        for (Part& p : gParts)
            if (p.typeId == 29) p.mapX = p.mapY = -3000.0;
        double* x = &boss->mapX;
        double* y = &boss->mapY;
        if (!c.head) {
            Part* segment = &gParts[boss->partsA[0]];
            PartS6_MidBossPart(segment);   // set up
            x = &segment->mapX;
            y = &segment->mapY;
        }
        *x = brick->mapX + c.distance;
        *y = brick->mapY;
        boss->state = c.state;
        Step(brick);
        EXPECT_EQ(brick->state, c.broken ? PART_DYING : PART_ACTIVE);
        EXPECT_EQ(boss->state, c.state) << "put back as it was";
    }
    gBossSlot = -1;
}

}  // namespace
