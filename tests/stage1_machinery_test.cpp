// Stage 1's smaller machinery: the hidden crawler hatch's cadence, the wall hatch that
// brings new turrets only after all three are destroyed, and the falling ceiling's load and
// landing, each by difficulty.
#include <gtest/gtest.h>
#include <functional>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>
#include <set>

#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/hit_detection.h"
#include "playfield/map_grids.h"
#include "playfield/obstacle_collision.h"
#include "playfield/part_lists.h"
#include "playfield/player_shot_hits.h"
#include "tests/map_fixture.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/circle_probe.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"
#include "tests/spawn_match.h"

namespace {

constexpr int32_t CODE_S1_CRAWLER_HATCH = 64 + 29;
constexpr int32_t CODE_S1_WALL_HATCH = 64 + 31;
constexpr int32_t CODE_S1_CEILING = 208 + 26;
constexpr int32_t CODE_S1_CRAWLER = 64 + 25;
constexpr int32_t CODE_TURRET = 64 + 6;
constexpr int32_t TYPE_CRAWLER = 25;
constexpr int32_t TYPE_TURRET = 6;
constexpr int32_t TYPE_LAUNCHER = 7;

class Stage1MachineryTest : public ObjectsTest {
protected:
    static Enemy* Spawn(int32_t code, int16_t subType, double viewX, double viewY, int32_t angle = 0)
    {
        Enemy* e = SpawnEnemy(code, 0, angle, nullptr, 0, 0, subType, ConvertX(COORD_VIEW_TO_MAP, viewX),
                              ConvertY(COORD_VIEW_TO_MAP, viewY));
        EXPECT_NE(e, nullptr);
        return e;
    }

    static int Count(int32_t type, const Enemy* parent = nullptr)
    {
        int n = 0;
        for (const Enemy& e : gEnemies)
            if (e.typeId == type && (!parent || e.parent == parent)) ++n;
        return n;
    }

    static void Frame(Enemy* e) { UpdateEnemy(e, e->slotIndex); }

    // Leaves the first slot of a child's band free below the spawner, as play does once the
    // band's first occupant has gone: a child that skips it lands elsewhere in the update
    // and drawing order. Returns that slot.
    static uint16_t FreeFirstSlotOfBand(int32_t childCode, const std::function<void()>& spawn)
    {
        Enemy* holder = AllocEnemy(0, childCode);
        EXPECT_NE(holder, nullptr);
        spawn();
        const uint16_t slot = holder->slotIndex;
        InitEnemy(holder);
        return slot;
    }

    // The offsets from their parent that the children of a type keep, with their angles.
    static std::set<std::tuple<double, double, int>> ChildOffsets(int32_t type, const Enemy* parent)
    {
        std::set<std::tuple<double, double, int>> offsets;
        for (const Enemy& e : gEnemies)
            if (e.typeId == type && e.parent == parent) offsets.insert({e.velX, e.velY, e.angle});
        return offsets;
    }
};

TEST_F(Stage1MachineryTest, ACrawlerSnapsToTheChipsTileCentreAndTurnsItsPictureEightStepsAFrame)
{
    constexpr int32_t CODE_CRAWLER = 64 + 25;
    UseCollisionGrid(std::vector<std::vector<int>>(12, std::vector<int>(24, 0)));
    gSlopeGrid[5][10] = 48 + 8;   // direction 512: back the way it came
    gScrollDir = 0;               // a view moving toward +x lets it in at once
    gScrollSpeed = 1.0;
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 0, nullptr, 0, 0, 0, 200.0, 176.0);
    ASSERT_NE(crawler, nullptr);
    Frame(crawler);
    ASSERT_EQ(crawler->state, ENEMY_ACTIVE);
    EXPECT_EQ(crawler->angle, 512);
    EXPECT_EQ(crawler->basicShotImmune, 1);
    int frames = 0;
    while (crawler->angleF == 0.0 && frames < 200) {
        Frame(crawler);
        ++frames;
    }
    EXPECT_DOUBLE_EQ(crawler->mapX, 10 * 32 + 16);
    EXPECT_DOUBLE_EQ(crawler->angleF, 512.0);
    int turning = 0;
    while (crawler->angle != 0 && turning < 200) {
        const double x = crawler->mapX;
        Frame(crawler);
        EXPECT_DOUBLE_EQ(crawler->mapX, x);   // it stands while it turns
        ++turning;
    }
    EXPECT_EQ(turning, 64);
    Frame(crawler);
    EXPECT_LT(crawler->mapX, 10 * 32 + 16);
    ResetStageMapGrids();
}

TEST_F(Stage1MachineryTest, OnlyAShotOfAnotherWeaponBreaksTheHullAndPays200)
{
    constexpr int32_t CODE_CRAWLER = 64 + 25;
    gScrollDir = 0;
    gScrollSpeed = 1.0;
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 0, nullptr, 0, 0, 0, 400.0, 200.0);
    Frame(crawler);
    Frame(crawler);
    Part* hull = PartOfEntry(crawler->partsA[0]);
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(hull->state, PART_ACTIVE);
    MakeShot(0, hull->mapX, hull->mapY, 8, 1000);   // the basic weapon's slots
    TestPlayerShotsOnPart(hull);
    EXPECT_EQ(hull->state, PART_ACTIVE);
    MakeShot(60, hull->mapX, hull->mapY, 8, 1000);
    TestPlayerShotsOnPart(hull);
    EXPECT_EQ(hull->state, PART_DYING);
    EXPECT_EQ(gScore, 200);
    Frame(crawler);
    ASSERT_EQ(crawler->state, ENEMY_DYING);
    spawn_match::ExpectSameSpawns([&] { Frame(crawler); },
                                  [&] { SpawnMediumExplosion(1, 1, crawler->mapX, crawler->mapY); }, "the crawler's end");
    EXPECT_EQ(crawler->state, ENEMY_REMOVE);
}

// Released heading down, the crawler's picture stands turned a quarter, and its body and
// hull circles turn with it.
TEST_F(Stage1MachineryTest, ACrawlerAndItsHullAreMetExactlyWithinTheirCircles)
{
    constexpr int32_t CODE_CRAWLER = 64 + 25;
    gScrollDir = 0;
    gScrollSpeed = 1.0;
    Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, 256, nullptr, 0, 0, 0, 400.0, 200.0);
    ASSERT_NE(crawler, nullptr);
    Frame(crawler);
    Frame(crawler);
    ASSERT_EQ(crawler->state, ENEMY_ACTIVE);
    ASSERT_EQ(crawler->angle, 768);
    Part* hull = PartOfEntry(crawler->partsA[0]);
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(hull->state, PART_ACTIVE);
    EXPECT_EQ(hull->drawAngle, 768);
    EXPECT_DOUBLE_EQ(hull->mapX, crawler->mapX);
    EXPECT_DOUBLE_EQ(hull->mapY, crawler->mapY - 32.0);   // 32 ahead, turned with the picture
    // Pictures are drawn while their centres are within these of the screen.
    EXPECT_EQ(crawler->radius, 48.0);
    EXPECT_EQ(hull->radius, 32.0);
    {
        SCOPED_TRACE("body");
        ExpectMetExactlyWithinCircles(crawler->mapX, crawler->mapY, crawler->angle, false,
                                      {{-4, -21, 28}, {-4, 21, 28}, {23, -31, 10}, {23, 31, 10}, {-16, 0, 32}},
                                      [&](double px, double py) {
                                          return HitTestEnemyCircles(crawler, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                     nullptr, nullptr);
                                      });
    }
    {
        SCOPED_TRACE("hull");
        ExpectMetExactlyWithinCircles(hull->mapX, hull->mapY, hull->drawAngle, false,
                                      {{-2, -12, 13}, {-2, 12, 13}, {1, 0, 14}}, [&](double px, double py) {
                                          return HitTestPartCircles(hull, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                    nullptr, nullptr) != NO_HIT;
                                      });
    }
}

// The backdrop piece is an obstacle nothing meets: shots, bullets and the ship pass
// through it, whichever band the map places it in.
TEST_F(Stage1MachineryTest, NothingCollidesWithTheBackdropPiece)
{
    constexpr int32_t CODE_BACKDROP = 64 + 27;
    gScrollDir = 0;
    gScrollSpeed = 1.0;
    // Placed turned, it still stands (and is drawn) upright.
    Enemy* backdrop = SpawnEnemy(CODE_BACKDROP, 0, 256, nullptr, 0, 0, 0, 400.0, 200.0);
    ASSERT_NE(backdrop, nullptr);
    ASSERT_EQ(backdrop->angle, 256);
    Frame(backdrop);
    ASSERT_EQ(backdrop->state, ENEMY_ACTIVE);
    ASSERT_EQ(backdrop->isObstacle, 1);
    EXPECT_EQ(backdrop->angle, 0);
    const double x = backdrop->mapX, y = backdrop->mapY;
    EXPECT_EQ(CollideSegmentWithObstacles(4, x - 40.0, y, x + 40.0, y), -1);
    EXPECT_EQ(CollideSegmentWithObstacles(4, x, y - 40.0, x, y + 40.0), -1);
    for (const int16_t slot : {int16_t{0}, int16_t{60}}) {
        EXPECT_EQ(CollideLineShotWithObstacles(0, 4, 48, slot, x - 40.0, y, x + 40.0, y), -1) << "slot " << slot;
    }
    EXPECT_EQ(backdrop->state, ENEMY_ACTIVE);
}

// A crawler coming along any of the four directions meets a chip of another direction in
// the middle of a tile, goes on to the tile's centre, snaps onto it there and takes the
// chip's direction; it never jumps ahead to the centre.
TEST_F(Stage1MachineryTest, ACrawlerTakesAChipAtTheTileCentreFromEveryDirection)
{
    constexpr int32_t CODE_CRAWLER = 64 + 25;
    constexpr double CENTRE = 6 * 32 + 16;   // column 6 and row 6 share the centre 208
    struct Case {
        int16_t travel;
        double startX, startY;
        uint16_t chip;
        double turnTo;
    };
    const Case cases[] = {
        {256, CENTRE, 100.0, 48 + 0, 0.0},      // down, meeting a chip toward +x
        {512, 330.0, CENTRE, 48 + 12, 768.0},   // toward -x, meeting a chip upward
        {768, CENTRE, 330.0, 48 + 8, 512.0},    // up, meeting a chip toward -x
        {0, 100.0, CENTRE, 48 + 12, 768.0},     // toward +x, meeting a chip upward
        // Steps that end exactly on the centre: the chip is taken there, not a step later.
        {0, CENTRE - 3.2, CENTRE, 48 + 4, 256.0},
        {256, CENTRE, CENTRE - 3.2, 48 + 8, 512.0},
        {512, CENTRE + 3.2, CENTRE, 48 + 4, 256.0},
        {768, CENTRE, CENTRE + 3.2, 48 + 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travel);
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        UseCollisionGrid(std::vector<std::vector<int>>(12, std::vector<int>(24, 0)));
        gSlopeGrid[6][6] = c.chip;
        gScrollDir = 0;
        gScrollSpeed = 1.0;
        Enemy* crawler = SpawnEnemy(CODE_CRAWLER, 0, c.travel, nullptr, 0, 0, 0, c.startX, c.startY);
        ASSERT_NE(crawler, nullptr);
        const bool alongX = c.travel == 0 || c.travel == 512;
        double before = alongX ? c.startX : c.startY;
        int frames = 0;
        for (; frames < 200; ++frames) {
            before = alongX ? crawler->mapX : crawler->mapY;
            Frame(crawler);
            ASSERT_EQ(crawler->state, ENEMY_ACTIVE);
            if (crawler->angleF != c.travel) break;
            // Until it snaps, each frame is a whole step of 1.6 along its way, and only along it.
            const double after = alongX ? crawler->mapX : crawler->mapY;
            EXPECT_NEAR(std::fabs(after - before), 1.6, 1e-9) << "frame " << frames;
            EXPECT_DOUBLE_EQ(alongX ? crawler->mapY : crawler->mapX, alongX ? c.startY : c.startX);
        }
        ASSERT_LT(frames, 200) << "it never turned";
        EXPECT_DOUBLE_EQ(crawler->angleF, c.turnTo);
        EXPECT_DOUBLE_EQ(crawler->mapX, alongX ? CENTRE : c.startX);
        EXPECT_DOUBLE_EQ(crawler->mapY, alongX ? c.startY : CENTRE);
        // It reached the centre by its own step of 1.6 in this frame.
        const double toCentre = c.travel == 0 || c.travel == 256 ? CENTRE - before : before - CENTRE;
        EXPECT_GT(toCentre, 0.0);
        EXPECT_LE(toCentre, 1.6 + 1e-9);
    }
    ResetStageMapGrids();
}

struct HatchCase { uint16_t difficulty; int16_t subType; int period; int16_t angle; double dx, dy; };

class Stage1CrawlerHatch : public Stage1MachineryTest, public testing::WithParamInterface<HatchCase> {};

TEST_P(Stage1CrawlerHatch, ReleasesOneCrawlerEveryPeriodAndNoneWhileTheShipIsDead)
{
    gDifficulty = GetParam().difficulty;
    Enemy* hatch = nullptr;
    const uint16_t firstSlot = FreeFirstSlotOfBand(
        CODE_S1_CRAWLER, [&] { hatch = Spawn(CODE_S1_CRAWLER_HATCH, GetParam().subType, 0.0, 0.0, GetParam().angle); });
    std::vector<int> releases;
    for (int f = 1; f <= 3 * GetParam().period + 2; ++f) {
        const int before = Count(TYPE_CRAWLER);
        Frame(hatch);
        if (Count(TYPE_CRAWLER) > before) releases.push_back(f);
    }
    EXPECT_EQ(gEnemies[firstSlot].typeId, TYPE_CRAWLER) << "the first crawler takes its band's first free slot";
    ASSERT_EQ(releases.size(), 3u);
    EXPECT_EQ(releases[0], GetParam().period + 1);   // the frame on which the clock reads the period
    EXPECT_EQ(releases[1] - releases[0], GetParam().period);
    EXPECT_EQ(hatch->frame, -1);
    // A crawler comes out 32 pixels against the hatch's angle, turned to it.
    const Enemy* crawler = nullptr;
    for (const Enemy& e : gEnemies)
        if (e.typeId == TYPE_CRAWLER) crawler = &e;
    ASSERT_NE(crawler, nullptr);
    EXPECT_DOUBLE_EQ(crawler->mapX, hatch->mapX + GetParam().dx);
    EXPECT_DOUBLE_EQ(crawler->mapY, hatch->mapY + GetParam().dy);
    EXPECT_EQ(crawler->angle, GetParam().angle);

    gDeathTimer = 1;
    const int before = Count(TYPE_CRAWLER);
    for (int f = 0; f < 3 * GetParam().period; ++f) Frame(hatch);
    EXPECT_EQ(Count(TYPE_CRAWLER), before);
    gDeathTimer = 0;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage1CrawlerHatch,
                         testing::Values(HatchCase{DIFF_EASY, 0, 192, 512, 32.0, 0.0},
                                         HatchCase{DIFF_NORMAL, 0, 160, 768, 0.0, 32.0},
                                         HatchCase{DIFF_HARD, 0, 128, 256, 0.0, -32.0},
                                         HatchCase{DIFF_ULTRA, 0, 128, 0, -32.0, 0.0},
                                         HatchCase{DIFF_EASY, 1, 256, 512, 32.0, 0.0}));

struct WallHatchCase { uint16_t difficulty; int wait; };

class Stage1WallHatch : public Stage1MachineryTest, public testing::WithParamInterface<WallHatchCase> {};

TEST_P(Stage1WallHatch, OpensTheDifficultysWaitAfterTheThirdTurretDeathAndBringsThreeNewTurrets)
{
    gDifficulty = GetParam().difficulty;
    Enemy* hatch = nullptr;
    const uint16_t firstSlot =
        FreeFirstSlotOfBand(CODE_TURRET, [&] { hatch = Spawn(CODE_S1_WALL_HATCH, 0, 0.0, -160.0); });
    Frame(hatch);
    ASSERT_EQ(hatch->state, ENEMY_ACTIVE);
    EXPECT_EQ(hatch->radius, 64.0);   // its picture is drawn while its centre is within 64 of the screen
    EXPECT_EQ(Count(TYPE_TURRET, hatch), 3);
    using Offsets = std::set<std::tuple<double, double, int>>;
    EXPECT_EQ(ChildOffsets(TYPE_TURRET, hatch), (Offsets{{-64.0, 16.0, 256}, {-16.0, 16.0, 256}, {32.0, 16.0, 256}}));
    EXPECT_EQ(gEnemies[firstSlot].typeId, TYPE_TURRET);
    EXPECT_EQ(gEnemies[firstSlot].velX, -64.0) << "the first turret takes its band's first free slot";
    const double closedY = hatch->mapY;
    // It stands 48 right of where the map put it, a solid box 64 each way along and 16 each
    // way across: a probe leaving from half a pixel inside each edge meets it, one from half
    // a pixel outside does not.
    const double cx = ConvertX(COORD_VIEW_TO_MAP, 0.0) + 48.0;
    EXPECT_DOUBLE_EQ(hatch->mapX, cx);
    struct Edge { double dx, dy; };
    for (const Edge edge : {Edge{64.0, 0.0}, Edge{-64.0, 0.0}, Edge{0.0, 16.0}, Edge{0.0, -16.0}}) {
        SCOPED_TRACE(testing::Message() << "edge " << edge.dx << ", " << edge.dy);
        const double ux = edge.dx / std::max(1.0, std::fabs(edge.dx)), uy = edge.dy / std::max(1.0, std::fabs(edge.dy));
        const double x = cx + edge.dx, y = closedY + edge.dy;
        EXPECT_NE(CollideSegmentWithObstacles(0, x - 0.5 * ux, y - 0.5 * uy, x + 8.0 * ux, y + 8.0 * uy), -1);
        EXPECT_EQ(CollideSegmentWithObstacles(0, x + 0.5 * ux, y + 0.5 * uy, x + 8.0 * ux, y + 8.0 * uy), -1);
    }

    hatch->childCount = 3;   // as the three turrets report their deaths
    int opening = -1;
    int frame = 0;
    for (; frame < GetParam().wait + 200 && Count(TYPE_TURRET, hatch) == 3; ++frame) {
        Frame(hatch);
        if (opening < 0 && hatch->mapY != closedY) opening = frame + 1;
    }
    EXPECT_EQ(opening, GetParam().wait);
    EXPECT_EQ(Count(TYPE_TURRET, hatch), 6);
    EXPECT_EQ(frame - opening + 1, 48);          // 96 pixels at 2 a frame
    EXPECT_DOUBLE_EQ(hatch->mapY, closedY - 96.0);
    EXPECT_EQ(hatch->childCount, 0);
    // It slides back with them.
    for (int f = 0; f < 48; ++f) Frame(hatch);
    EXPECT_DOUBLE_EQ(hatch->mapY, closedY);
    // The new three down, it waits the whole wait again, counted afresh.
    hatch->childCount = 3;
    int reopening = -1;
    for (int f = 0; f < GetParam().wait + 2 && reopening < 0; ++f) {
        Frame(hatch);
        if (hatch->mapY != closedY) reopening = f + 1;
    }
    EXPECT_EQ(reopening, GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage1WallHatch,
                         testing::Values(WallHatchCase{DIFF_EASY, 1296}, WallHatchCase{DIFF_NORMAL, 1017},
                                         WallHatchCase{DIFF_HARD, 492}, WallHatchCase{DIFF_INSANE, 306},
                                         WallHatchCase{DIFF_ULTRA, 234}));

TEST_F(Stage1MachineryTest, AWallHatchWithTwoOfThreeTurretsDownNeverOpens)
{
    gDifficulty = DIFF_ULTRA;
    Enemy* hatch = Spawn(CODE_S1_WALL_HATCH, 1, 0.0, 160.0);
    Frame(hatch);
    using Offsets = std::set<std::tuple<double, double, int>>;
    EXPECT_EQ(ChildOffsets(TYPE_TURRET, hatch), (Offsets{{-64.0, -48.0, 768}, {-16.0, -48.0, 768}, {32.0, -48.0, 768}}))
        << "a floor hatch's turrets stand above it, pointing up";
    const double closedY = hatch->mapY;
    hatch->childCount = 2;
    for (int f = 0; f < 2000; ++f) Frame(hatch);
    EXPECT_DOUBLE_EQ(hatch->mapY, closedY);
    EXPECT_EQ(Count(TYPE_TURRET, hatch), 3);
}

struct CeilingCase { uint16_t difficulty; int turrets; };

class Stage1Ceiling : public Stage1MachineryTest, public testing::WithParamInterface<CeilingCase> {};

TEST_P(Stage1Ceiling, CarriesTheDifficultysTurretsWaitsForTheLeftEdgeAndLandsAt288)
{
    gDifficulty = GetParam().difficulty;
    Enemy* leader = nullptr;
    uint16_t firstBlockSlot = 0;
    const uint16_t firstTurretSlot = FreeFirstSlotOfBand(CODE_TURRET, [&] {
        firstBlockSlot = FreeFirstSlotOfBand(CODE_S1_CEILING, [&] { leader = Spawn(CODE_S1_CEILING, 0, 0.0, -180.0); });
    });
    Frame(leader);
    // Blocks and turrets each search their band from its first slot.
    EXPECT_EQ(gEnemies[firstBlockSlot].parent, leader);
    EXPECT_EQ(gEnemies[firstBlockSlot].velX, 0.0);
    EXPECT_EQ(gEnemies[firstTurretSlot].typeId, TYPE_TURRET);
    EXPECT_EQ(gEnemies[firstTurretSlot].velX, GetParam().turrets == 5 ? 128.0 : 384.0);
    ASSERT_EQ(leader->state, ENEMY_ACTIVE);
    EXPECT_EQ(leader->frame, -1);
    EXPECT_EQ(Count(26, leader), 12);
    EXPECT_EQ(Count(TYPE_TURRET, leader), GetParam().turrets);
    EXPECT_EQ(Count(TYPE_LAUNCHER, leader), 2);
    std::set<std::tuple<double, double, int>> turrets = {{384.0, -64.0, 768}, {512.0, -64.0, 768}, {640.0, -64.0, 768}};
    if (GetParam().turrets == 5) turrets.insert({{128.0, -64.0, 768}, {256.0, -64.0, 768}});
    EXPECT_EQ(ChildOffsets(TYPE_TURRET, leader), turrets);
    EXPECT_EQ(ChildOffsets(TYPE_LAUNCHER, leader),
              (std::set<std::tuple<double, double, int>>{{416.0, -64.0, 768}, {544.0, -64.0, 768}}));
    // Twelve blocks in a row 64 apart: the left end piece, ten middle pieces, the right end.
    std::map<double, int> blockKinds;
    std::vector<Enemy*> blocks;
    for (Enemy& e : gEnemies) {
        if (e.typeId != 26 || e.parent != leader) continue;
        blockKinds[e.velX] = e.frame;
        blocks.push_back(&e);
        EXPECT_DOUBLE_EQ(e.velY, 0.0);
    }
    std::map<double, int> expectedKinds;
    for (int i = 0; i < 12; ++i) expectedKinds[64.0 * i] = i == 0 ? 1 : (i == 11 ? 3 : 2);
    EXPECT_EQ(blockKinds, expectedKinds);
    for (Enemy* block : blocks) Frame(block);
    // Each block is a solid 64-pixel square on the slab; the leader itself is met nowhere.
    for (const Enemy* block : blocks) {
        SCOPED_TRACE(testing::Message() << "block at " << block->velX);
        ASSERT_EQ(block->state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(block->mapX, leader->mapX + block->velX);
        EXPECT_DOUBLE_EQ(block->mapY, leader->mapY);
        const double x = block->mapX, y = block->mapY;
        EXPECT_NE(CollideSegmentWithObstacles(0, x, y + 31.0, x, y + 40.0), -1);
        EXPECT_EQ(CollideSegmentWithObstacles(0, x, y + 33.0, x, y + 40.0), -1);
    }
    const double leftEnd = leader->mapX - 32.0;
    EXPECT_NE(CollideSegmentWithObstacles(0, leftEnd + 1.0, leader->mapY, leftEnd - 8.0, leader->mapY), -1);
    EXPECT_EQ(CollideSegmentWithObstacles(0, leftEnd - 1.0, leader->mapY, leftEnd - 8.0, leader->mapY), -1);

    const double startY = leader->mapY;
    for (int f = 0; f < 100; ++f) Frame(leader);
    EXPECT_DOUBLE_EQ(leader->mapY, startY);   // its left end is not at the view's edge yet

    // One pixel short of the edge it still waits; at the edge it starts to fall, the first
    // frame without moving, then by 0.02 more each frame.
    leader->viewX = -383.0;
    leader->mapX = ConvertX(COORD_VIEW_TO_MAP, -383.0);
    Frame(leader);
    EXPECT_DOUBLE_EQ(leader->velY, 0.0);
    leader->viewX = -384.0;
    leader->mapX = ConvertX(COORD_VIEW_TO_MAP, -384.0);
    Frame(leader);
    EXPECT_DOUBLE_EQ(leader->mapY, startY);
    EXPECT_NEAR(leader->velY, 0.02, 1e-12);
    int frames = 0;
    SoundRequests sounds;
    while (leader->phase == 0 && frames < 2000) {
        const double y = leader->mapY, v = leader->velY;
        Frame(leader);
        ++frames;
        if (leader->phase != 0) break;
        ASSERT_TRUE(SoundRequests::Requested().empty()) << "frame " << frames;
        ASSERT_NEAR(leader->mapY - y, v, 1e-9) << "frame " << frames;
        ASSERT_NEAR(leader->velY - v, 0.02, 1e-9) << "frame " << frames;
    }
    EXPECT_EQ(leader->phase, 1);
    EXPECT_DOUBLE_EQ(leader->mapY, 288.0);
    EXPECT_EQ(gShakeOn, 1);
    EXPECT_EQ(gShakeDuration, 16);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{49}) << "the landing";
}

// The wall hatch and the ceiling go (with all they carry) once they are more than twice
// their radius outside the view, the backdrop piece and the hidden crawler hatch by their
// own margins of 88 and 48: each still stands exactly at its margin.
TEST_F(Stage1MachineryTest, EachPieceStandsAtItsMarginOutOfViewAndGoesJustBeyond)
{
    constexpr int32_t CODE_BACKDROP = 64 + 27;
    struct Case { const char* name; int32_t code; int16_t subType; double margin; };
    const Case cases[] = {
        {"wall hatch", CODE_S1_WALL_HATCH, 0, 128.0},
        {"ceiling", CODE_S1_CEILING, 0, 768.0},
        {"backdrop", CODE_BACKDROP, 0, 88.0},
        {"crawler hatch", CODE_S1_CRAWLER_HATCH, 0, 48.0},
    };
    for (const Case& c : cases) {
        for (const bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (right ? " right" : " left"));
            InitAllEnemies();
            FreeAllObstacles();
            Enemy* e = Spawn(c.code, c.subType, 0.0, 0.0);
            Frame(e);
            ASSERT_EQ(e->state, ENEMY_ACTIVE);
            // Screen x of its centre: 0 .. 768 is the view.
            const auto placeAt = [&](double beyond) {
                e->mapX = (right ? PLAYFIELD_WIDTH + beyond : -beyond) - gScrollX;
            };
            placeAt(c.margin);
            Frame(e);
            EXPECT_EQ(e->state, ENEMY_ACTIVE) << "at the margin";
            placeAt(c.margin + 0.5);
            Frame(e);
            EXPECT_TRUE(e->state == ENEMY_DESTROYED || e->state == ENEMY_REMOVE) << "beyond it: " << e->state;
        }
    }
}

// Once the slab has scrolled far out of view it goes, and takes its blocks, turrets and
// launchers with it: nothing of it stays in the pools or the obstacle table.
TEST_F(Stage1MachineryTest, AFallingCeilingFarOutOfViewGoesWithEverythingOnIt)
{
    Enemy* leader = Spawn(CODE_S1_CEILING, 0, 0.0, -180.0);
    Frame(leader);
    ASSERT_EQ(leader->state, ENEMY_ACTIVE);
    ASSERT_GT(gObstacleCount, 0);
    leader->mapX = ConvertX(COORD_VIEW_TO_MAP, -384.0 - 800.0);
    for (int f = 0; f < 4; ++f) {
        for (int slot = 0; slot < ENEMY_POOL_SIZE; ++slot)
            if (gEnemies[slot].typeId >= 0) UpdateEnemy(&gEnemies[slot], static_cast<uint16_t>(slot));
    }
    for (const Enemy& e : gEnemies) EXPECT_LT(e.typeId, 0) << "slot " << (&e - gEnemies) << " type " << e.typeId;
    for (uint16_t entry : gObstacleTable) EXPECT_EQ(entry, OBSTACLE_ENTRY_FREE);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage1Ceiling,
                         testing::Values(CeilingCase{DIFF_EASY, 3}, CeilingCase{DIFF_NORMAL, 3},
                                         CeilingCase{DIFF_HARD, 5}, CeilingCase{DIFF_ULTRA, 5}));

} // namespace
