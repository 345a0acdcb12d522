// Stage 2's wall traps on a small collision map: the hanging ceiling's drop and landing by
// difficulty, its chain breaking for good, the guillotine's cadence and the hammer's swing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/sound_effects.h"
#include "playfield/enemy_update.h"
#include "playfield/hit_detection.h"
#include "playfield/map_grids.h"
#include "playfield/object_damage.h"
#include "playfield/obstacle_collision.h"
#include "playfield/part_lists.h"
#include "playfield/rotated_offsets.h"
#include "playfield/screen_shake.h"
#include "playfield/spawn_interface.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/spawn_match.h"

namespace {

constexpr int32_t CODE_CEILING = 64 + 25;
constexpr int32_t CODE_HAMMER = 208 + 27;
constexpr int32_t CODE_GUILLOTINE = 64 + 32;

class Stage2WallTraps : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 2;
        gScrollSpeed = 1.0;
        gExtraHammersFlag = 1;
        // 24 columns, 16 rows: a floor at row 12 (map y 384).
        std::vector<std::vector<int>> rows(16, std::vector<int>(24, 0));
        for (int c = 0; c < 24; ++c) rows[12][c] = 1;
        UseCollisionGrid(rows);
        // Slots that failed to load still take requests.
        gSeVolume = 100;
        for (int slot = 49; slot <= 56; ++slot) gSeHandles[slot] = -1;
        for (uint8_t& r : gSeRequest) r = 0;
        for (uint16_t& c : gSeCooldown) c = 0;
        StopScreenShake();
        gShakeOn = 0;
    }

    static void Frame(Enemy* e) { UpdateEnemy(e, e->slotIndex); }
};

// Each trap goes once it is further outside the view than its margin and still stands
// exactly at it: the hanging ceiling w x 32 + 16 (48 and 80 for one and two blocks), the
// wall blade twice its radius and 16 (128 short, 224 long), the guillotine 144, the hammer
// 1.5 times its radius (672) once its pivot is in the view's upper half. The ship is far
// away, so nothing is set off.
TEST_F(Stage2WallTraps, EachTrapStandsAtItsMarginOutOfViewAndGoesJustBeyond)
{
    constexpr int32_t CODE_BLADE = 64 + 31;
    struct Case { const char* name; int32_t code; int16_t subType; int16_t angle; double margin; };
    const Case cases[] = {
        {"one-block ceiling", CODE_CEILING, 1, 0, 48.0}, {"two-block ceiling", CODE_CEILING, 2, 0, 80.0},
        {"short blade", CODE_BLADE, 0, 768, 128.0},      {"long blade", CODE_BLADE, 1, 768, 224.0},
        {"guillotine", CODE_GUILLOTINE, 0, 256, 144.0},  {"hammer", CODE_HAMMER, 0, 256, 672.0},
    };
    gPlayerMapX = -20000.0;
    gPlayerMapY = -20000.0;
    for (const Case& c : cases) {
        for (const bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (right ? " right" : " left"));
            InitAllEnemies();
            InitAllParts();
            FreeAllObstacles();
            Enemy* e = SpawnEnemy(c.code, 0, c.angle, nullptr, 0, 0, c.subType, ConvertX(COORD_VIEW_TO_MAP, 0.0),
                                  ConvertY(COORD_VIEW_TO_MAP, -50.0));
            ASSERT_NE(e, nullptr);
            Frame(e);
            ASSERT_EQ(e->state, ENEMY_ACTIVE);
            // Screen x of its centre: 0 .. 768 is the view.
            const auto placeAt = [&](double beyond) {
                e->mapX = (right ? PLAYFIELD_WIDTH + beyond : -beyond) - gScrollX;
                e->mapY = PLAYFIELD_HEIGHT / 4.0 - gScrollY;
            };
            placeAt(c.margin);
            Frame(e);
            EXPECT_EQ(e->state, ENEMY_ACTIVE) << "at the margin";
            placeAt(c.margin + 0.5);
            Frame(e);
            EXPECT_NE(e->state, ENEMY_ACTIVE) << "beyond it";
        }
    }
    // A hammer whose pivot is not above the view's middle (view y 0 exactly) is never
    // culled, however far out.
    InitAllEnemies();
    InitAllParts();
    FreeAllObstacles();
    Enemy* hammer = SpawnEnemy(CODE_HAMMER, 0, 256, nullptr, 0, 0, 0, ConvertX(COORD_VIEW_TO_MAP, 0.0),
                               ConvertY(COORD_VIEW_TO_MAP, -16.0));
    ASSERT_NE(hammer, nullptr);
    Frame(hammer);
    ASSERT_EQ(hammer->viewY, 0.0);
    hammer->mapX = PLAYFIELD_WIDTH + 1000.0 - gScrollX;
    Frame(hammer);
    EXPECT_EQ(hammer->state, ENEMY_ACTIVE) << "a pivot at view y 0";
}

struct DropCase { uint16_t difficulty; double speed; };

class Stage2CeilingDrop : public Stage2WallTraps, public testing::WithParamInterface<DropCase> {};

TEST_P(Stage2CeilingDrop, DropsAtTheDifficultysSpeedWhenTheShipIsUnderAndRestsOnTheTileTop)
{
    gDifficulty = GetParam().difficulty;
    Enemy* ceiling = SpawnEnemy(CODE_CEILING, 0, 0, nullptr, 0, 0, 2, 300.0, 100.0);
    gPlayerMapX = 1000.0;
    gPlayerMapY = 300.0;
    Frame(ceiling);
    ASSERT_EQ(ceiling->state, ENEMY_ACTIVE);
    EXPECT_EQ(ceiling->partCountA, 12);
    EXPECT_EQ(ceiling->partCountB, 2);
    EXPECT_EQ(ceiling->frame, -1);
    const double home = ceiling->mapY;
    for (int f = 0; f < 50; ++f) Frame(ceiling);
    EXPECT_EQ(ceiling->phase, 0);
    EXPECT_EQ(PartOfEntry(ceiling->partsA[3])->collisionMode, 0);   // a waiting chain is out of reach

    gPlayerMapX = ceiling->mapX + ceiling->sizeA;   // the edge counts
    Frame(ceiling);
    EXPECT_EQ(ceiling->phase, 1);
    EXPECT_EQ(gSeRequest[51], 1);
    EXPECT_DOUBLE_EQ(ceiling->mapY, home) << "it stays home in the frame it is set off";
    Frame(ceiling);
    EXPECT_NEAR(ceiling->mapY - home, GetParam().speed, 1e-9) << "and drops from the next";
    EXPECT_EQ(PartOfEntry(ceiling->partsA[3])->collisionMode, 2);
    while (ceiling->phase == 1) Frame(ceiling);
    EXPECT_EQ(ceiling->phase, 2);
    const double landed = ceiling->mapY;
    EXPECT_DOUBLE_EQ(landed + ceiling->sizeC, 384.0);
    EXPECT_EQ(gSeRequest[56], 1);
    EXPECT_EQ(gShakeDuration, 4);
    gPlayerMapX = 1000.0;
    // As the guillotine's rest: the landing frame is not counted, so it rises from the
    // 65th frame after it.
    for (int after = 1; after <= 65; ++after) {
        Frame(ceiling);
        EXPECT_DOUBLE_EQ(ceiling->mapY, after < 65 ? landed : landed - 1.6) << after << " frames after landing";
    }
    int back = 0;
    while (ceiling->phase != 0 && back < 1000) {
        Frame(ceiling);
        ++back;
    }
    EXPECT_DOUBLE_EQ(ceiling->mapY, home);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage2CeilingDrop,
                         testing::Values(DropCase{DIFF_EASY, 2.4}, DropCase{DIFF_NORMAL, 3.2}, DropCase{DIFF_HARD, 4.0},
                                         DropCase{DIFF_ULTRA, 4.0}));

// A link shot in one frame bursts in the next and drops the ceiling; every other link goes
// dying on the first update that sees the dropped ceiling and bursts on the one after. The
// links run in chain order, so those after the shot one burst a frame later than it, and
// those before it, already past when it burst, a frame later still.
TEST_F(Stage2WallTraps, OneBrokenLinkBurstsTheWholeChainWithinThreeFramesAndTheCeilingFallsForGood)
{
    Enemy* ceiling = SpawnEnemy(CODE_CEILING, 0, 0, nullptr, 0, 0, 1, 300.0, 100.0);
    gPlayerMapX = 1000.0;
    Frame(ceiling);
    EXPECT_EQ(ceiling->frame, 2);   // one block, drawn by the body
    EXPECT_EQ(ceiling->partCountB, 0);
    ceiling->phase = 1;             // moving: the chain can be shot
    ceiling->speed = 0.0;
    Frame(ceiling);
    Part* link = PartOfEntry(ceiling->partsA[5]);
    ASSERT_EQ(link->hitPoints, 1);
    DamagePart(link, 10);
    const auto blasts = [] {
        int n = 0;
        for (const Effect& e : gEffects) n += (e.state != EFFECT_FREE && e.kind == 30) ? 1 : 0;
        return n;
    };
    // The link bursts where it hangs, in a small blast turned by a number drawn for it.
    spawn_match::ExpectSameSpawns([&] { Frame(ceiling); },
                                  [&] {
                                      const int draw = rand_game() % 1024;
                                      SpawnEffect(30, static_cast<uint16_t>(draw), 0, 0, link->mapX, link->mapY, 0.0, 1.0);
                                  },
                                  "the shot link's burst");
    EXPECT_EQ(ceiling->phase, 99);
    EXPECT_EQ(blasts(), 1);
    Frame(ceiling);
    EXPECT_EQ(blasts(), 1 + 6);   // links 6 to 11
    Frame(ceiling);
    EXPECT_EQ(blasts(), 12);      // links 0 to 4
    for (int i = 0; i < 12; ++i) {
        const Part* p = PartOfEntry(ceiling->partsA[i]);
        EXPECT_TRUE(!p || p->state == PART_REMOVE);
    }
}

// Broken loose, a ceiling falls from a standstill gaining 0.1 a frame and lies on the tile
// top it meets; landing at 2 or faster it shakes the screen and sounds, slower it is silent
// (from map y 340 it lands at 1.9, from 338 at 2).
TEST_F(Stage2WallTraps, ABrokenChainFallGainsATenthAFrameAndOnlyALandingAtTwoOrMoreIsLoud)
{
    struct Row { double fromY; bool loud; };
    for (const Row& row : {Row{340.0, false}, Row{338.0, true}}) {
        SCOPED_TRACE(testing::Message() << "from map y " << row.fromY);
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        for (uint8_t& r : gSeRequest) r = 0;
        StopScreenShake();
        gShakeOn = 0;
        Enemy* ceiling = SpawnEnemy(CODE_CEILING, 0, 0, nullptr, 0, 0, 1, 300.0, row.fromY);
        gPlayerMapX = 1000.0;
        Frame(ceiling);
        ceiling->phase = 99;
        ceiling->speed = -3.0;   // a fall starts from a standstill whatever it was doing
        double speed = 0.0;
        for (int f = 0; f < 100 && ceiling->phase == 99; ++f) {
            const double y = ceiling->mapY;
            Frame(ceiling);
            speed += 0.1;
            if (ceiling->phase == 99) {
                EXPECT_NEAR(ceiling->mapY - y, speed, 1e-9) << "frame " << f;
            }
        }
        EXPECT_EQ(ceiling->phase, 100);
        EXPECT_DOUBLE_EQ(ceiling->mapY + ceiling->sizeC, 384.0);
        EXPECT_EQ(speed >= 2.0, row.loud) << "landing at " << speed;
        EXPECT_EQ(gSeRequest[56], row.loud ? 1 : 0);
        EXPECT_EQ(gShakeOn, row.loud ? 1 : 0);
        if (row.loud) {
            EXPECT_EQ(gShakeDuration, 4);
        }
    }
}

// A hanging ceiling stands square: its chain hangs straight up from the body a link every
// 32 pixels, its blocks sit level either side, and its box answers a level underside (0)
// and an upright side (768) to a shot flying into it.
TEST_F(Stage2WallTraps, AHangingCeilingStandsSquareItsChainStraightUpAndItsBoxLevel)
{
    Enemy* ceiling = SpawnEnemy(CODE_CEILING, 0, 0, nullptr, 0, 0, 2, 300.0, 100.0);
    gPlayerMapX = 1000.0;
    Frame(ceiling);
    Frame(ceiling);
    ASSERT_EQ(ceiling->state, ENEMY_ACTIVE);
    ASSERT_EQ(ceiling->phase, 0);
    const double x = ceiling->mapX;
    const double y = ceiling->mapY;
    for (int k = 0; k < 12; ++k) {
        const Part* link = PartOfEntry(ceiling->partsA[k]);
        ASSERT_NE(link, nullptr) << "link " << k;
        EXPECT_NEAR(link->mapX, x, 1e-9) << "link " << k;
        EXPECT_NEAR(link->mapY, y - 32.0 * (k + 1), 1e-9) << "link " << k;
    }
    for (int i = 0; i < 2; ++i) {
        const Part* block = PartOfEntry(ceiling->partsB[i]);
        ASSERT_NE(block, nullptr) << "block " << i;
        EXPECT_NEAR(block->mapX, x - 32.0 + 64.0 * i, 1e-9) << "block " << i;
        EXPECT_NEAR(block->mapY, y, 1e-9) << "block " << i;
    }
    EXPECT_EQ(CollideSegmentWithObstacles(4, x, y + 20, x, y + 40), 0);         // up into its underside
    EXPECT_EQ(CollideSegmentWithObstacles(4, x - 61, y, x - 74, y), 768);      // into its left side
}

// The guillotine's blade hangs 128 from the body on the side it strikes toward, 8 off its
// axis.
TEST_F(Stage2WallTraps, AGuillotinesBladeHangsOnTheSideItStrikesToward)
{
    struct Case {
        int32_t angle;
        double x, dx, dy;
    };
    for (const Case& c : {Case{256, 300, 8, 128}, Case{768, 500, -8, -128}}) {
        SCOPED_TRACE(c.angle);
        Enemy* g = SpawnEnemy(CODE_GUILLOTINE, 0, c.angle, nullptr, 0, 0, 0, c.x, 200.0);
        ASSERT_NE(g, nullptr);
        Frame(g);
        Frame(g);
        ASSERT_EQ(g->state, ENEMY_ACTIVE);
        const Part* blade = PartOfEntry(g->partsB[0]);
        ASSERT_NE(blade, nullptr);
        EXPECT_NEAR(blade->mapX - g->mapX, c.dx, 1e-9);
        EXPECT_NEAR(blade->mapY - g->mapY, c.dy, 1e-9);
    }
}

struct BladeCase { uint16_t difficulty; int strikeFrame; double strike; };

class Stage2WallBlade : public Stage2WallTraps, public testing::WithParamInterface<BladeCase> {};

// Counted from the frame the ship enters its path, a blade creeps 0.7 a frame for 48 frames
// with its sound on the 48th; EASY then stands until the 80th, the others strike at once.
TEST_P(Stage2WallBlade, CreepsFortyEightFramesThenStrikesAtTheDifficultysSpeed)
{
    constexpr int32_t CODE_BLADE = 64 + 31;
    gDifficulty = GetParam().difficulty;
    gPlayerMapX = 300.0;
    gPlayerMapY = 250.0;   // on the blade's path, striking up out of the floor
    Enemy* blade = SpawnEnemy(CODE_BLADE, 0, 768, nullptr, 0, 0, 0, 300.0, 250.0);
    ASSERT_NE(blade, nullptr);
    std::vector<double> moves;
    int sound = -1;
    double y = 250.0 + 96.0;   // a short blade waits 96 pixels back from its home
    for (int f = 1; f <= GetParam().strikeFrame; ++f) {
        Frame(blade);
        EXPECT_NEAR(blade->mapX, 300.0, 1e-9) << "straight below its home, frame " << f;
        moves.push_back(y - blade->mapY);
        y = blade->mapY;
        if (sound < 0 && gSeRequest[49] == 1) sound = f;
    }
    EXPECT_EQ(sound, 48);
    for (int f = 1; f <= 48; ++f) EXPECT_NEAR(moves[f - 1], 0.7, 1e-9) << "frame " << f;
    for (int f = 49; f < GetParam().strikeFrame; ++f) EXPECT_EQ(moves[f - 1], 0.0) << "frame " << f;
    EXPECT_NEAR(moves.back(), GetParam().strike, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage2WallBlade,
                         testing::Values(BladeCase{DIFF_EASY, 80, 3.2}, BladeCase{DIFF_NORMAL, 49, 4.8},
                                         BladeCase{DIFF_HARD, 49, 6.4}, BladeCase{DIFF_ULTRA, 49, 6.4}));

// A long blade's home is 16 pixels further down and right than its placement, and 320/7
// pixels further along a slanted angle; it waits 192 pixels back from there and, once the
// ship stands at that home, strikes out and stops on it.
// Sub-type 0 is the short blade, any other the long one: each is met exactly within its
// five circles along it, turned with it.
TEST_F(Stage2WallTraps, EachBladeIsMetExactlyWithinTheCirclesOfItsLength)
{
    constexpr int32_t CODE_BLADE = 64 + 31;
    struct Case { int16_t subType; int16_t angle; std::vector<ProbeCircle> circles; };
    const Case cases[] = {
        {0, 768, {{-35, 0, 12}, {-19, 0, 13}, {2, 0, 14}, {23, 0, 14}, {41, 0, 5}}},
        {1, 0, {{-70, 0, 25}, {-38, 0, 26}, {3, 0, 27}, {47, 0, 29}, {83, 0, 11}}},
        {1, 640, {{-70, 0, 25}, {-38, 0, 26}, {3, 0, 27}, {47, 0, 29}, {83, 0, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-type " << c.subType << ", angle " << c.angle);
        InitAllEnemies();
        FreeAllObstacles();
        Enemy* blade = SpawnEnemy(CODE_BLADE, 0, c.angle, nullptr, 0, 0, c.subType, 300.0, 200.0);
        ASSERT_NE(blade, nullptr);
        Frame(blade);
        ASSERT_EQ(blade->state, ENEMY_ACTIVE);
        EXPECT_EQ(blade->radius, c.subType == 0 ? 48.0 : 96.0);
        ExpectMetExactlyWithinCircles(blade->mapX, blade->mapY + blade->drawOffsetY, blade->angle,
                                      blade->turnFrame >= 2, c.circles, [&](double px, double py) {
                                          return HitTestEnemyCircles(blade, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                     nullptr, nullptr);
                                      });
    }
}

// The solid boxes of the machinery, each reaching `length` both ways along its angle,
// `above` across it to one side and `below` to the other, around the piece's centre.
struct ProbeBox {
    const char* name;
    double x, y;
    double angle;
    double length, above, below;
};

// Points half a pixel inside and outside each side of each box, from near one corner to near
// the other, each expected to be met as a wall exactly when it lies within some box.
void ExpectMetExactlyWithinBoxes(const std::vector<ProbeBox>& boxes)
{
    const auto local = [](const ProbeBox& b, double px, double py, double* u, double* v) {
        const double a = b.angle * M_PI / 512.0;
        *u = (px - b.x) * std::cos(a) + (py - b.y) * std::sin(a);
        *v = -(px - b.x) * std::sin(a) + (py - b.y) * std::cos(a);
    };
    for (const ProbeBox& b : boxes) {
        SCOPED_TRACE(b.name);
        for (int side = 0; side < 4; ++side) {
            for (const double at : {0.05, 0.25, 0.5, 0.75, 0.95}) {
                for (const double out : {-0.5, 0.5}) {
                    double u, v;
                    if (side < 2) {
                        u = -b.length + 2.0 * b.length * at;
                        v = side == 0 ? -b.above - out : b.below + out;
                    } else {
                        v = -b.above + (b.above + b.below) * at;
                        u = side == 2 ? -b.length - out : b.length + out;
                    }
                    const double px = RotateOffsetX(b.x, u, v, b.angle);
                    const double py = RotateOffsetY(b.y, u, v, b.angle);
                    bool inside = false;
                    for (const ProbeBox& o : boxes) {
                        double ou, ov;
                        local(o, px, py, &ou, &ov);
                        inside = inside || (std::abs(ou) < o.length && ov > -o.above && ov < o.below);
                    }
                    EXPECT_EQ(CollideSegmentWithObstacles(0, px, py, px, py) >= 0, inside)
                        << "side " << side << " at " << at << (out < 0 ? ", just inside" : ", just outside");
                }
            }
        }
    }
}

// Each piece of machinery stands as its boxes: the hanging ceiling's body (32 per block
// along, 16 up, 26 down), the guillotine's body (48 / 128 / 128) and its slanted blade
// (56 / 32 / 32), the hammer's arm (80 / 32 / 32, 80 out) and head (96 / 256 / 256, 256
// out), turned with the hammer as it swings.
TEST_F(Stage2WallTraps, EachPieceOfMachineryIsMetExactlyWithinItsBoxes)
{
    const auto fresh = [] {
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
    };
    gPlayerMapX = gPlayerMapY = -5000.0;
    for (const int16_t width : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "ceiling " << width << " wide");
        fresh();
        Enemy* ceiling = SpawnEnemy(CODE_CEILING, 0, 0, nullptr, 0, 0, width, 300.0, 150.0);
        ASSERT_NE(ceiling, nullptr);
        Frame(ceiling);
        Frame(ceiling);
        ASSERT_EQ(ceiling->state, ENEMY_ACTIVE);
        ExpectMetExactlyWithinBoxes({{"body", ceiling->mapX, ceiling->mapY, 0.0, 32.0 * width, 16.0, 26.0}});
    }
    for (const int16_t placed : {256, 768}) {
        SCOPED_TRACE(testing::Message() << "guillotine placed at " << placed);
        fresh();
        Enemy* g = SpawnEnemy(CODE_GUILLOTINE, 0, placed, nullptr, 0, 0, 0, 300.0, 200.0);
        ASSERT_NE(g, nullptr);
        for (const int frames : {2, 90}) {
            for (int f = 0; f < frames; ++f) Frame(g);
            ASSERT_EQ(g->state, ENEMY_ACTIVE);
            const Part* blade = PartOfEntry(g->partsB[0]);
            ASSERT_NE(blade, nullptr);
            const double slant = placed == 256 ? 48.0 : 560.0;
            EXPECT_EQ(blade->drawAngle, slant);
            ExpectMetExactlyWithinBoxes({{"body", g->mapX, g->mapY, placed == 256 ? 0.0 : 512.0, 48.0, 128.0, 128.0},
                                         {"blade", blade->mapX, blade->mapY, slant, 56.0, 32.0, 32.0}});
        }
    }
    {
        SCOPED_TRACE("hammer");
        fresh();
        Enemy* hammer = SpawnEnemy(CODE_HAMMER, 0, 256, nullptr, 0, 0, 0, 300.0, 100.0);
        ASSERT_NE(hammer, nullptr);
        for (const int frames : {1, 40, 60}) {
            for (int f = 0; f < frames; ++f) Frame(hammer);
            ASSERT_EQ(hammer->state, ENEMY_ACTIVE);
            SCOPED_TRACE(testing::Message() << "at angle " << hammer->angle);
            const double a = hammer->angle;
            int pieces = 0;
            for (const Part& piece : gParts) {
                if (piece.typeId < 0 || piece.owner != hammer) continue;
                ++pieces;
                EXPECT_EQ(piece.drawAngle, a) << "piece " << piece.frame;
            }
            ASSERT_EQ(pieces, 2);
            ExpectMetExactlyWithinBoxes(
                {{"arm", RotateOffsetX(hammer->mapX, 80, 0, a), RotateOffsetY(hammer->mapY, 80, 0, a), a, 80.0, 32.0, 32.0},
                 {"head", RotateOffsetX(hammer->mapX, 256, 0, a), RotateOffsetY(hammer->mapY, 256, 0, a), a, 96.0, 256.0,
                  256.0}});
        }
        EXPECT_NE(hammer->angle % 256, 0) << "probed aslant";
    }
}

TEST_F(Stage2WallTraps, ALongBladeWaits192BackFromItsHomeAndStrikesOutToIt)
{
    constexpr int32_t CODE_BLADE = 64 + 31;
    constexpr double PI = 3.14159265358979323846;
    const auto along = [&](int angle, double length, double* x, double* y) {
        *x += std::cos(angle * PI / 512.0) * length;
        *y += std::sin(angle * PI / 512.0) * length;
    };
    for (const int angle : {0, 768, 640}) {
        SCOPED_TRACE(angle);
        InitAllEnemies();
        FreeAllObstacles();
        gPlayerMapX = gPlayerMapY = -5000.0;
        double homeX = 300.0 + 16.0;
        double homeY = 200.0 + 16.0;
        if (angle % 256 != 0) along(angle, 320.0 / 7.0, &homeX, &homeY);
        double startX = homeX;
        double startY = homeY;
        along(angle + 512, 192.0, &startX, &startY);
        Enemy* blade = SpawnEnemy(CODE_BLADE, 0, static_cast<int16_t>(angle), nullptr, 0, 0, 1, 300.0, 200.0);
        ASSERT_NE(blade, nullptr);
        Frame(blade);
        ASSERT_EQ(blade->state, ENEMY_ACTIVE);
        EXPECT_EQ(blade->radius, 96.0);
        EXPECT_EQ(blade->cullMargin, 224.0);
        EXPECT_NEAR(blade->scratch1, homeX, 1e-9);
        EXPECT_NEAR(blade->scratch2, homeY, 1e-9);
        EXPECT_NEAR(blade->mapX, startX, 1e-9);
        EXPECT_NEAR(blade->mapY, startY, 1e-9);
        gPlayerMapX = homeX;
        gPlayerMapY = homeY;
        int frames = 0;
        while ((blade->mapX != blade->scratch1 || blade->mapY != blade->scratch2) && frames < 200) {
            Frame(blade);
            ++frames;
        }
        EXPECT_EQ(blade->phase, 2);
        EXPECT_LT(frames, 200);
        EXPECT_NEAR(blade->mapX, homeX, 1e-9);
        EXPECT_NEAR(blade->mapY, homeY, 1e-9);
    }
}

// The first hammer set up while the flag is down adds two more on EASY and NORMAL, at their
// fixed places and with its own angle, and raises the flag; above NORMAL, or with the flag
// up, it adds none.
TEST_F(Stage2WallTraps, TheFirstHammerBelowHardAddsTheTwoExtraHammers)
{
    struct Case {
        uint16_t difficulty;
        int16_t flag;
        bool adds;
    };
    const Case cases[] = {
        {DIFF_EASY, -1, true}, {DIFF_NORMAL, -1, true}, {DIFF_HARD, -1, false},
        {DIFF_ULTRA, -1, false}, {DIFF_NORMAL, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", flag " << c.flag);
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        gDifficulty = c.difficulty;
        gExtraHammersFlag = c.flag;
        Enemy* hammer = SpawnEnemy(CODE_HAMMER, 0, 300, nullptr, 0, 0, 0, 300.0, 100.0);
        Frame(hammer);
        std::vector<const Enemy*> extra;
        for (const Enemy& e : gEnemies)
            if (e.typeId == 27 && &e != hammer) extra.push_back(&e);
        EXPECT_EQ(gExtraHammersFlag, c.adds ? 1 : c.flag);
        ASSERT_EQ(extra.size(), c.adds ? 2u : 0u);
        if (!c.adds) continue;
        EXPECT_EQ(extra[0]->frame, 1);
        EXPECT_DOUBLE_EQ(extra[0]->mapX, 4432.0);
        EXPECT_DOUBLE_EQ(extra[0]->mapY, 1904.0);
        EXPECT_EQ(extra[1]->frame, 0);
        EXPECT_DOUBLE_EQ(extra[1]->mapX, 4272.0);
        EXPECT_DOUBLE_EQ(extra[1]->mapY, 2416.0);
        for (const Enemy* e : extra) {
            EXPECT_EQ(e->angle, 300);
            EXPECT_EQ(e->parent, nullptr);
        }
    }
    gExtraHammersFlag = 1;
}

class Stage2Guillotine : public Stage2WallTraps, public testing::WithParamInterface<uint16_t> {};

TEST_P(Stage2Guillotine, FirstStrikesAtFrame73OnEveryDifficulty)
{
    gDifficulty = GetParam();
    Enemy* g = SpawnEnemy(CODE_GUILLOTINE, 0, 256, nullptr, 0, 0, 0, 300.0, 200.0);
    int strike = -1;
    for (int f = 1; f <= 200 && strike < 0; ++f) {
        Frame(g);
        if (g->phase == 1) strike = f;
    }
    EXPECT_EQ(strike, 73);
    EXPECT_EQ(gSeRequest[50], 1);
    Frame(g);
    EXPECT_DOUBLE_EQ(g->mapY - g->scratch1, GetParam() >= DIFF_HARD ? 6.4 : 4.0);
    EXPECT_DOUBLE_EQ(g->scratch2 - g->scratch1, 256.0);
}

// After 41 frames down it climbs back the 256 pixels at 1.2 a frame, whatever the
// difficulty, and strikes again on its 73rd frame at rest: 214 frames of climbing, the
// last one arriving and counting as the first at rest.
TEST_P(Stage2Guillotine, ItHoldsFortyOneFramesDownThenClimbsBackAtOnePointTwoAndStrikesAgain)
{
    gDifficulty = GetParam();
    Enemy* g = SpawnEnemy(CODE_GUILLOTINE, 0, 256, nullptr, 0, 0, 0, 300.0, 200.0);
    while (g->phase == 0) Frame(g);
    int down = 0;
    while (g->phase == 1 && down < 200) {
        Frame(g);
        if (g->mapY == g->scratch2) ++down;
    }
    ASSERT_EQ(g->phase, 0);
    EXPECT_EQ(down, 41);
    EXPECT_DOUBLE_EQ(g->speed, 1.2);
    std::vector<double> climb;
    int frames = 0;
    while (g->phase == 0 && frames < 400) {
        const double y = g->mapY;
        Frame(g);
        ++frames;
        if (y != g->scratch1) climb.push_back(y - g->mapY);
    }
    ASSERT_EQ(climb.size(), 214u);
    for (size_t i = 0; i + 1 < climb.size(); ++i) EXPECT_NEAR(climb[i], 1.2, 1e-9) << "frame " << i + 1;
    EXPECT_NEAR(climb.back(), 256.0 - 213 * 1.2, 1e-9);
    EXPECT_EQ(frames, 214 + 72);
    EXPECT_EQ(g->phase, 1);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage2Guillotine,
                         testing::Values(uint16_t{DIFF_EASY}, uint16_t{DIFF_NORMAL}, uint16_t{DIFF_HARD},
                                         uint16_t{DIFF_ULTRA}));

struct HammerCase { uint16_t difficulty; double step; };

class Stage2Hammer : public Stage2WallTraps, public testing::WithParamInterface<HammerCase> {};

TEST_P(Stage2Hammer, SwingsHalfTurnsAtTheDifficultysStepRestingAndSoundingAtBothEnds)
{
    gDifficulty = GetParam().difficulty;
    Enemy* hammer = SpawnEnemy(CODE_HAMMER, 0, 256, nullptr, 0, 0, 0, 300.0, 100.0);
    Frame(hammer);
    ASSERT_EQ(hammer->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(hammer->angleF, 255.0 - GetParam().step);   // nudged to the +x side, then a step
    std::vector<int> ends;
    for (int f = 2; f < 2000 && ends.size() < 3; ++f) {
        gSeRequest[55] = 0;
        gSeCooldown[55] = 0;
        Frame(hammer);
        if (gSeRequest[55] == 1) ends.push_back(f);
    }
    ASSERT_EQ(ends.size(), 3u);
    // Half a turn, the first frame nudged one step further.
    const int swing = static_cast<int>(std::ceil(511.0 / GetParam().step));
    EXPECT_EQ(ends[1] - ends[0], 128 + swing);
    EXPECT_EQ(ends[2] - ends[1], 128 + swing);
}

// The hammer and its two pieces can never be shot down; only the pieces are drawn.
TEST_F(Stage2WallTraps, TheHammerAndItsPiecesCannotBeShotDownAndOnlyThePiecesAreDrawn)
{
    Enemy* hammer = SpawnEnemy(CODE_HAMMER, 0, 256, nullptr, 0, 0, 0, 300.0, 100.0);
    Frame(hammer);
    ASSERT_EQ(hammer->state, ENEMY_ACTIVE);
    EXPECT_EQ(hammer->hitPoints, -1);
    const Part* arm = nullptr;
    int pieces = 0;
    for (const Part& piece : gParts) {
        if (piece.typeId < 0 || piece.owner != hammer) continue;
        ++pieces;
        EXPECT_EQ(piece.hitPoints, -1) << "piece " << piece.frame;
        // Drawn while its centre is within its reach of the screen: 96 for the arm, 320 for
        // the head swinging at the arm's end.
        EXPECT_EQ(piece.radius, piece.frame == 0 ? 96.0 : 320.0) << "piece " << piece.frame;
        if (piece.frame == 0) arm = &piece;
    }
    EXPECT_EQ(pieces, 2);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(hammer->frame, -1);   // the pivot itself is never drawn
}

// Once the scroll stands a hammer hanging straight down is done with: destroyed in that
// frame and gone the next.
TEST_F(Stage2WallTraps, AHammerHangingDownWhileTheScrollStandsIsGoneTheFrameAfter)
{
    Enemy* hammer = SpawnEnemy(CODE_HAMMER, 0, 256, nullptr, 0, 0, 0, 300.0, 100.0);
    Frame(hammer);
    ASSERT_EQ(hammer->state, ENEMY_ACTIVE);
    gScrollSpeed = 0.0;
    int destroyed = -1;
    for (int f = 1; f < 2000 && destroyed < 0; ++f) {
        Frame(hammer);
        if (hammer->state == ENEMY_DESTROYED) destroyed = f;
    }
    ASSERT_GT(destroyed, 0);
    EXPECT_EQ(hammer->angle % 512, 256);
    Frame(hammer);
    EXPECT_EQ(hammer->state, ENEMY_REMOVE);
    gScrollSpeed = 1.0;
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage2Hammer,
                         testing::Values(HammerCase{DIFF_EASY, 3.0}, HammerCase{DIFF_NORMAL, 2.0},
                                         HammerCase{DIFF_HARD, 4.0}));

} // namespace
