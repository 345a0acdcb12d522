// What each ordinary object of stages 1 to 7 sets itself up with, read back after its first
// update through the game's own pool update: how far off the view it is still drawn (its
// radius), how far off the view it is removed (its cull margin), its hit points, whether it
// touches the ship or is shot (its collision mode) and what it is worth; for some, the
// same of the first parts it hangs on itself.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "playfield/enemy_update.h"
#include "tests/objects_fixture.h"

namespace {

// Marks an integer figure that a row leaves unchecked. CheckRows skips any comparison whose
// expected value equals it. A real -1 hit-point figure is still compared, because -1 is not ANY.
constexpr int32_t ANY = INT32_MIN;   // a figure the object does not set
// Same as ANY, but for a part's radius only. An object's own radius and cull margin are always
// compared.
constexpr double ANY_D = -12345.0;

// Ordinary objects are placed in band 2: code 64 + type.
constexpr int32_t Band2(int32_t type) { return 64 + type; }

// Names one part to check by its list (B when listB is set, A otherwise) and its index into the
// owner's slot array. The integer figures default to ANY, so a short entry such as {true, 14,
// 64.0} checks the radius alone.
struct PartFigures {
    bool listB;
    int index;
    double radius;
    int32_t hitPoints = ANY, maxHitPoints = ANY, collisionMode = ANY, scoreValue = ANY;
};

// One spawn: code, subType and angle go to SpawnEnemy, followed by the expected figures. parts
// defaults to none. viewX shifts the spawn across from 384, so -500 places it at -116.
struct Row {
    const char* what;
    int32_t code;
    int16_t subType;
    int32_t angle;
    double radius, cullMargin;
    int32_t hitPoints, maxHitPoints, collisionMode, scoreValue;
    std::vector<PartFigures> parts = {};
    double viewX = 0.0;   // where across the view it is placed
};

class StageSetUpFigures : public ObjectsTest {
protected:
    // One update over the whole enemy pool, with the ship's map position, through the same range
    // update that play uses.
    static void Frame() { UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY); }

    // Every row is spawned alone at the centre of a quiet view, as a map placement is.
    static void CheckRows(int stage, const std::vector<Row>& rows)
    {
        // Every pool is emptied and the stage values are set again for each row. This keeps an
        // earlier row's objects, parts, bullets or obstacle entries from holding slots or touching
        // this row's set-up. gBossSlot -1 stands for no boss.
        for (const Row& r : rows) {
            SCOPED_TRACE(r.what);
            InitAllEnemies();
            InitAllParts();
            InitAllBullets();
            FreeAllObstacles();
            gStage = stage;
            gScrollDir = 0;
            gScrollSpeed = 1.0;
            gBossSlot = -1;
            // Spawned at 384 + viewX across and 192 down, with no owner.
            Enemy* e = SpawnEnemy(r.code, 0, r.angle, nullptr, 0, 0, r.subType, 384.0 + r.viewX, 192.0);
            ASSERT_NE(e, nullptr);
            // A row without parts is read after one frame, so the owner's figures are those of its
            // first update. A row with parts gets a second frame before anything is read.
            for (int f = 0; f < (r.parts.empty() ? 1 : 2); ++f) Frame();
            // The object must still be live before its fields mean anything. ASSERT ends this row
            // only.
            ASSERT_GE(e->typeId, 0);
            EXPECT_NE(e->state, ENEMY_NEW) << "set up in its first frame";
            EXPECT_EQ(e->radius, r.radius);
            EXPECT_EQ(e->cullMargin, r.cullMargin);
            if (r.hitPoints != ANY) { EXPECT_EQ(e->hitPoints, r.hitPoints); }
            if (r.maxHitPoints != ANY) { EXPECT_EQ(e->maxHitPoints, r.maxHitPoints); }
            if (r.collisionMode != ANY) { EXPECT_EQ(e->collisionMode, r.collisionMode); }
            if (r.scoreValue != ANY) { EXPECT_EQ(e->scoreValue, r.scoreValue); }
            for (const PartFigures& p : r.parts) {
                SCOPED_TRACE(testing::Message() << (p.listB ? "list B " : "list A ") << p.index);
                // The slot comes from partsB or partsA. NO_SLOT means the list holds nothing at
                // that index, and the ASSERT stops the row before gParts is indexed with it.
                const uint16_t slot = (p.listB ? e->partsB : e->partsA)[p.index];
                ASSERT_NE(slot, NO_SLOT);
                const Part& part = gParts[slot];
                if (p.radius != ANY_D) { EXPECT_EQ(part.radius, p.radius); }
                if (p.hitPoints != ANY) { EXPECT_EQ(part.hitPoints, p.hitPoints); }
                if (p.maxHitPoints != ANY) { EXPECT_EQ(part.maxHitPoints, p.maxHitPoints); }
                if (p.collisionMode != ANY) { EXPECT_EQ(part.collisionMode, p.collisionMode); }
                if (p.scoreValue != ANY) { EXPECT_EQ(part.scoreValue, p.scoreValue); }
            }
        }
        // Empties the pools once more after the last row, so a later test does not find this
        // stage's objects in its pools.
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        FreeAllObstacles();
    }
};

TEST_F(StageSetUpFigures, Stage1)
{
    // The mid-boss uses code 112 + 30 rather than a band-2 code. A hull hit-point figure of 1 sits
    // under an owner with -1.
    const std::vector<Row> rows = {
        {"container crawler and its hull", Band2(25), 0, 0, 48.0, 144.0, -1, -1, ANY, ANY,
         {{false, 0, 32.0, 1, 1, 2, 200}}},
        {"falling ceiling's leader and its first block", Band2(26), 0, 0, 384.0, -1.0, -1, -1, 0, ANY},
        {"backdrop obstacle", Band2(27), 0, 0, 80.0, 88.0, ANY, ANY, 0, ANY},
        {"legged walker, a leg root, two tips, the gun mount and a barrel", Band2(28), 0, 0, 48.0, 96.0, 1600, 1600, ANY, 8000,
         {{true, 0, 64.0, ANY, ANY, 0}, {true, 2, 64.0, ANY, ANY, 2}, {true, 11, 64.0, ANY, ANY, 2}, {true, 14, 64.0}, {true, 12, 48.0}}},
        {"crawler hatch", Band2(29), 0, 0, 0.0, 48.0, ANY, ANY, 0, ANY},
        {"ceiling wall hatch", Band2(31), 0, 0, 64.0, -1.0, -1, -1, 2, ANY},
        {"floor wall hatch", Band2(31), 1, 0, 64.0, -1.0, -1, -1, 2, ANY},
        {"riding drill car and its body, drill and caterpillar", Band2(32), 0, 0, 192.0, -1.0, -1, -1, 0, ANY,
         {{false, 0, 48.0}, {false, 1, 96.0}, {false, 2, 192.0}}},
        {"bedrock block", Band2(32), 2, 0, 32.0, 48.0, -1, -1, ANY, ANY},
        {"mid-boss and its closed core", 112 + 30, 0, 0, 128.0, -1.0, -1, -1, ANY, ANY,
         {{true, 0, 32.0, -1, 2200, 2}}},
    };
    CheckRows(1, rows);
    // The ceiling's blocks are its children: they set themselves up in the next frame.
    InitAllEnemies();
    // The pools are already empty after CheckRows' last reset, so only the enemies are cleared
    // again. gStage is set because the spawn code is read per stage.
    gStage = 1;
    Enemy* leader = SpawnEnemy(Band2(26), 0, 0, nullptr, 0, 0, 0, 384.0, 192.0);
    ASSERT_NE(leader, nullptr);
    // First frame: the leader sets up and brings in its blocks. Second frame: the blocks set
    // themselves up.
    Frame();
    Frame();
    int blocks = 0;
    for (const Enemy& e : gEnemies) {
        // Only live type-26 records other than the leader are counted, so each of them is a block.
        if (e.typeId != 26 || &e == leader) continue;
        ++blocks;
        EXPECT_EQ(e.radius, 32.0);
        EXPECT_EQ(e.cullMargin, -1.0);
        EXPECT_EQ(e.collisionMode, 2);
        EXPECT_EQ(e.hitPoints, -1);
    }
    // Twelve blocks from one leader.
    EXPECT_EQ(blocks, 12);
    InitAllEnemies();
    InitAllParts();
    FreeAllObstacles();
}

TEST_F(StageSetUpFigures, Stage2)
{
    // The hanging ceiling's cull margin grows with its width: 3 blocks give 3 * 32 + 16 = 112.
    // Width 0 gives 32 + 16 = 48, the same as width 1.
    const std::vector<Row> rows = {
        {"hanging ceiling three blocks wide, its chain and its first block", Band2(25), 3, 0, 48.0, 3 * 32 + 16, -1, -1, ANY, ANY,
         {{false, 0, 48.0, 1, 1, 0}, {false, 11, 48.0, 1, 1, 0}, {true, 0, 48.0}}},
        {"hanging ceiling of width 0, counted as 1", Band2(25), 0, 0, 48.0, 32 + 16, -1, -1, ANY, ANY},
        {"hammer, its arm and head", Band2(27), 0, 0, 448.0, -1.0, -1, -1, 0, ANY,
         {{true, 0, 96.0, -1, -1, 2}, {true, 1, 320.0, -1, -1, 2}}},
        {"arm crawler, its glow and an arm", Band2(28), 0, 0, 16.0, 36.0, 44, 44, ANY, 1200,
         {{false, 0, 16.0}, {true, 0, 32.0}}},
        {"crawler hatch", Band2(29), 0, 0, 0.0, 48.0, ANY, ANY, 0, ANY},
        {"short wall blade", Band2(31), 0, 0, 48.0, (48.0 + 16) * 2, -1, -1, ANY, ANY},
        {"long wall blade", Band2(31), 1, 0, 96.0, (96.0 + 16) * 2, -1, -1, ANY, ANY},
        {"boss, its head, a mouth gun, a tooth, a jaw, a joint cover and its tail", 112 + 24, 0, 0, 160.0, -1.0, -1, -1,
         ANY, ANY,
         {{false, 0, 32.0, -1, 3200, 2}, {false, 1, 32.0, -1, -1, 2}, {false, 3, 32.0, -1, -1, 2},
          {false, 11, 320.0, -1, -1, 2}, {false, 21, 224.0, -1, -1, 2}, {true, 0, 224.0, -1, -1, 2},
          {true, 7, 224.0, -1, -1, 2}}},
        {"guillotine and its blade", Band2(32), 0, 0, 128.0, 144.0, -1, -1, ANY, ANY,
         {{true, 0, 64.0, -1, -1, 2}}},
    };
    // Stage 2's figures. The boss row again uses a 112 + type code.
    CheckRows(2, rows);
}

TEST_F(StageSetUpFigures, Stage3)
{
    // Maze blocks and walls take their radius from the subType: 0 gives 48, 4 and 7 give 96.
    const std::vector<Row> rows = {
        {"maze block of 2 x 2 cells", Band2(26), 0, 0, 48.0, -1.0, -1, -1, ANY, ANY},
        {"maze block of 4 x 2 cells", Band2(26), 4, 0, 96.0, -1.0, -1, -1, ANY, ANY},
        {"maze block of 4 x 4 cells", Band2(26), 7, 0, 96.0, -1.0, -1, -1, ANY, ANY},
        {"maze underside picture", Band2(26), 8, 0, 256.0, -1.0, -1, -1, 0, ANY},
        {"maze wall of one cell", Band2(28), 0, 0, 24.0, -1.0, -1, -1, ANY, ANY},
        {"maze wall two cells down", Band2(28), 3, 0, 48.0, -1.0, -1, -1, ANY, ANY},
        {"maze wall four cells across", Band2(28), 4, 0, 96.0, -1.0, -1, -1, ANY, ANY},
        {"maze wall with no collision", Band2(28), 8, 0, 48.0, -1.0, -1, -1, 0, ANY},
        {"ring turret A: segment, key, gun and gate", Band2(30), 0, 0, 240.0, -1.0, -1, ANY, 2, ANY,
         {{false, 0, 32.0, -1, -1, 2}, {true, 0, 32.0, 800, 800, 2, 5600}, {true, 1, 32.0, ANY, ANY, 0},
          {true, 2, 32.0, 700, 700, 2}}},
        {"ring turret B: segment, key, gun and gate", Band2(31), 0, 0, 128.0, -1.0, -1, ANY, 2, ANY,
         {{false, 15, 16.0, -1, -1, 2}, {true, 0, 16.0, 400, 400, 2, 4000}, {true, 29, 16.0, ANY, ANY, 0},
          {true, 30, 16.0, 350, 350, 2}}},
    };
    // Both ring turrets check one segment and then three parts of list B. Each has its own indices
    // and its own hit points.
    CheckRows(3, rows);
}

TEST_F(StageSetUpFigures, Stage4)
{
    // Large and small variants differ by subType. The large egg has 360 hit points and is worth
    // 3600; the small egg has 90 and is worth 1800.
    const std::vector<Row> rows = {
        {"small egg", Band2(25), 1, 0, 48.0, 96.0, 90, 90, 2, 1800},
        {"large egg", Band2(25), 0, 0, 96.0, 192.0, 360, 360, 2, 3600},
        {"large hatchling", Band2(26), 0, 0, 48.0, 256.0, 560, 560, 2, 4600},
        {"small hatchling", Band2(26), 10, 0, 24.0, 256.0, 160, 160, 2, 2400},
        {"hatchling afterimage", Band2(26), 4, 0, 32.0, 48.0, -1, -1, ANY, 0},
        {"large mine", Band2(27), 1, 0, 48.0, 96.0, 360, 360, 0, 3600},
        {"small mine", Band2(27), 5, 0, 24.0, 48.0, 90, 90, 0, 1800},
        {"mine respawner", Band2(27), 8, 0, 0.0, 0.0, 0, 0, 0, ANY},
        {"pod: its first petal and its core", Band2(28), 0, 0, 0.0, -1.0, -1, ANY, 2, ANY,
         {{true, 0, 48.0, -1, -1, 2}, {true, 6, 48.0, 1200, 1200}}},
        {"small gunner", Band2(30), 0, 0, 24.0, 36.0, 160, 160, ANY, 2400},
    };
    CheckRows(4, rows);
}

TEST_F(StageSetUpFigures, Stage5)
{
    // The flyer launcher's pod is spawned with subType -1. The crawler is placed at -116 across.
    const std::vector<Row> rows = {
        {"short falling block", Band2(25), 0, 0, 64.0, 80.0, -1, -1, ANY, ANY},
        {"long falling block", Band2(25), 6, 0, 128.0, 144.0, -1, -1, ANY, ANY},
        {"fixed bar", Band2(25), 1, 0, 128.0, -1.0, -1, -1, ANY, ANY},
        {"fixed block", Band2(25), 3, 0, 32.0, -1.0, -1, -1, ANY, ANY},
        {"fixed picture", Band2(25), 8, 0, 160.0, -1.0, -1, -1, ANY, ANY},
        {"water body", Band2(27), 0, 0, 32.0, -1.0, ANY, ANY, 0, ANY},
        {"waterfall", Band2(27), 1, 0, 48.0, 96.0, ANY, ANY, 0, ANY},
        {"falling water", Band2(27), 2, 0, 48.0, 96.0, ANY, ANY, 0, ANY},
        {"turret pod", Band2(29), 0, 0, 32.0, 48.0, 640, 640, ANY, 5000},
        {"swimmer", Band2(30), 0, 0, 32.0, 48.0, 420, 420, ANY, 4000},
        {"flyer launcher's pod", Band2(31), -1, 0, 48.0, 72.0, 200, 200, 0, 2800},
        // It comes in only once it is a view's width in: past the left edge.
        {"crawler", Band2(32), 0, 0, 40.0, 60.0, 150, 150, ANY, 2400, {}, -500.0},
        {"turret carrier: its hull, a launcher and its core", Band2(33), 0, 0, 160.0, 240.0, -1, -1, ANY, 0,
         {{false, 0, 160.0, -1, -1, 2}, {false, 3, ANY_D, ANY, ANY, 0}, {false, 5, 48.0, -1, 4700, 2, 0}}},
        {"arm trap, closed, and its arms", Band2(34), 0, 0, 16.0, -1.0, -1, 240, 0, 3000,
         {{true, 0, 96.0, -1, -1, 0}, {true, 1, 96.0, -1, -1, 0}}},
    };
    // Stage 5's figures. The turret carrier's launcher part has its radius left unchecked.
    CheckRows(5, rows);
}

TEST_F(StageSetUpFigures, Stage6)
{
    // Both wall crushers are placed at -116 across, as the crawler of stage 5 is.
    const std::vector<Row> rows = {
        {"regenerating wall's spawner of variant 0", Band2(25), 0, 0, 160.0, -1.0, -1, -1, 0, ANY},
        {"regenerating wall's spawner of another variant", Band2(25), 1, 0, 96.0, -1.0, -1, -1, 0, ANY},
        {"regenerating wall block and its first brick", Band2(26), 1, 0, 0.0, -1.0, -1, -1, 0, ANY,
         {{true, 0, 16.0, 1, 1, 2, 0}}},
        {"large wall crusher", Band2(27), 1, 0, 48.0, 72.0, -1, -1, ANY, ANY, {}, -500.0},
        {"small wall crusher", Band2(27), 0, 0, 32.0, 48.0, -1, -1, ANY, ANY, {}, -500.0},
        {"corridor crawler's head and its first and last segments", Band2(28), 0, 0, 48.0, -1.0, 800, ANY, 2, 5600,
         {{false, 0, 32.0, ANY, ANY, 2}, {false, 12, 32.0, ANY, ANY, 2}}},
        {"crawler launcher", Band2(29), 0, 0, 32.0, 96.0, -1, -1, 0, ANY},
        {"chaser", Band2(31), 0, 0, 32.0, 48.0, 720, 720, ANY, 5200},
        {"pipe of five sections", Band2(32), 5, 0, 80.0, 120.0, 964, 964, ANY, 0},
        {"pipe of any other length: eight sections", Band2(32), 2, 0, 128.0, 192.0, 964, 964, ANY, 0},
        {"gunship and its gun", Band2(34), 0, 0, 16.0, 32.0, 48, 48, 0, 1200, {{false, 0, 32.0}}},
    };
    // Stage 6's figures. The pipe of five sections has radius 80; any other length builds eight
    // sections with radius 128.
    CheckRows(6, rows);
}

TEST_F(StageSetUpFigures, Stage7)
{
    // Both ring drones are spawned with angle 5, and the drill car with code 35 in band 1.
    const std::vector<Row> rows = {
        {"ring drone", Band2(31), 0, 5, 24.0, 36.0, 320, 320, ANY, 3400},
        {"large ring drone", Band2(32), 0, 5, 24.0, 36.0, 320, 320, ANY, 3400},
        // Brought in by the first boss in band 1, as that boss does.
        {"drill car", 35, 0, 0, 192.0, -1.0, -1, -1, 0, ANY},
    };
    CheckRows(7, rows);
}

}  // namespace
