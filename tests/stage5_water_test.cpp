// Stage 5 water: the water body, drain and waterfall by sub-type and starting line, the
// body's place on the line, the cells of the strips and the foot, the waterfall's push by
// gravity, a falling piece that meets no water, the swimmer that swims only in water above
// the line and bounces off walls and, leaving, off the line, and the pictures: the body's
// under the surface strips, and how faint the body, a waterfall and its pieces are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "playfield/balance_access.h"
#include "playfield/enemy_update.h"
#include "playfield/map_grids.h"
#include "playfield/part_lists.h"
#include "playfield/play_frame.h"

#include "playfield/spawn_interface.h"
#include "playfield/ship_position.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_gravity.h"
#include "tests/draw_fixture.h"
#include "tests/explosion_shape.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/stage_run_fixture.h"

namespace {

class Stage5WaterTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gWaterLevel = -224.0;
        gWaterSide = 0;
        gPlayerPushY = 0.0;
        gBossSlot = -1;
        UseCollisionGrid(std::vector<std::vector<int>>(40, std::vector<int>(80, 0)));
        gScrollX = -400.0;   // the view's left edge at map x 400
        gScrollY = -400.0;
    }

    void TearDown() override
    {
        gWaterLevel = -224.0;
        gWaterSide = 0;
        gPlayerPushY = 0.0;
        gGravity = GRAVITY_DEFAULT;
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static Enemy* Spawn(int type, int subType, double viewX, double viewY, int angle = 0)
    {
        return SpawnEnemyOfType(64, type, static_cast<int16_t>(subType), nullptr, angle, 0, 0, 0,
                                viewX + 384.0 - gScrollX, viewY + 192.0 - gScrollY);
    }
};

TEST_F(Stage5WaterTest, WaterBodyAndDrainBySubTypeAndStartingLine)
{
    // Sub-type, difficulty, line and side before -> line and side after the first frame, removed.
    struct Case { int sub; uint16_t difficulty; double level; int16_t side; double levelAfter; int16_t sideAfter; bool removed; };
    const Case cases[] = {
        {0, DIFF_NORMAL, 100.0, 1, -224.0, -1, false},   // floods from above the view
        {4, DIFF_NORMAL, -224.0, 0, -16.0, -1, false},   // floods at once
        {4, DIFF_HARD, -224.0, 0, 16.0, -1, false},
        {4, DIFF_NORMAL, -16.0, -1, -16.0, -1, true},    // already at the target
        {4, DIFF_NORMAL, 224.0, 1, 224.0, 1, true},      // after a drain
        {3, DIFF_NORMAL, -16.0, -1, 224.0, 1, true},     // the drain
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gDifficulty = c.difficulty;
        gWaterLevel = c.level;
        gWaterSide = c.side;
        Enemy* e = Spawn(27, c.sub, 0.0, 0.0);
        ASSERT_NE(e, nullptr);
        EnemyS5_Water(e);
        EXPECT_EQ(gWaterLevel, c.levelAfter) << c.sub << " " << c.level;
        EXPECT_EQ(gWaterSide, c.sideAfter) << c.sub << " " << c.level;
        EXPECT_EQ(e->state == ENEMY_REMOVE, c.removed) << c.sub << " " << c.level;
    }
    gDifficulty = DIFF_NORMAL;
}

TEST_F(Stage5WaterTest, WaterBodyFloodsAtAFifthOfAPixelAFrame)
{
    Enemy* e = Spawn(27, 0, 0.0, 0.0);
    EnemyS5_Water(e);
    for (int i = 0; i < 10; ++i) EnemyS5_Water(e);
    EXPECT_NEAR(gWaterLevel, -224.0 + 2.0, 1e-9);
    for (int i = 0; i < 2000; ++i) EnemyS5_Water(e);
    EXPECT_EQ(gWaterLevel, -16.0);
}

// Once the view is past map x 8640 the water drains by 0.6 a frame until its line is
// above the view, and the body goes in the frame the line gets there.
TEST_F(Stage5WaterTest, PastTheFloodsEndTheWaterDrainsAboveTheViewAndTheBodyGoes)
{
    Enemy* e = Spawn(27, 4, 0.0, 0.0);   // flooded at once
    EnemyS5_Water(e);
    ASSERT_EQ(gWaterLevel, -16.0);
    gScrollX = -8640.0;
    EnemyS5_Water(e);
    EXPECT_EQ(gWaterLevel, -16.0) << "not yet past the end";
    gScrollX = -8641.0;
    int frames = 0;
    while (e->state == ENEMY_ACTIVE && frames++ < 1000) {
        const double before = gWaterLevel;
        EnemyS5_Water(e);
        EXPECT_NEAR(gWaterLevel, std::max(before - 0.6, -224.0), 1e-9) << "frame " << frames;
    }
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gWaterLevel, -224.0);
    EXPECT_EQ(frames, 347) << "208 px at 0.6 a frame";
}

// The water body stands on the line at the middle of the view, wherever the view is, so
// its picture is centred there.
TEST_F(Stage5WaterTest, WaterBodyStandsOnTheLineAtTheViewsMiddle)
{
    Enemy* e = Spawn(27, 4, 100.0, 50.0);   // flooded at once: the line holds still
    EnemyS5_Water(e);
    ASSERT_EQ(gWaterLevel, -16.0);
    for (const double scroll : {-400.0, -1000.0, -1000.5, -2047.25}) {
        gScrollX = scroll;
        EnemyS5_Water(e);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->viewX, 0.0) << scroll;
        EXPECT_EQ(e->viewY, gWaterLevel) << scroll;
        EXPECT_EQ(e->mapX, ViewToMapX(0.0)) << scroll;
        EXPECT_EQ(e->mapY, ViewToMapY(gWaterLevel)) << scroll;
    }
}

// The surface strips and a waterfall's foot turn their four cells round, ten frames each.
TEST_F(Stage5WaterTest, SurfaceStripsAndWaterfallFootTurnFourCellsTenFramesEach)
{
    Enemy* body = Spawn(27, 4, 0.0, 0.0);
    Enemy* fall = Spawn(27, 1, -64.0, 0.0);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(fall, nullptr);
    UpdateEnemy(body, body->slotIndex);
    UpdateEnemy(fall, fall->slotIndex);
    ASSERT_EQ(body->partCountB, 8);
    ASSERT_EQ(fall->partCountB, 1);
    std::vector<const Part*> pieces;
    for (int k = 0; k < 8; ++k) pieces.push_back(OwnedPart(body, false, k));
    pieces.push_back(OwnedPart(fall, false, 0));
    std::vector<std::vector<int16_t>> cells(pieces.size());
    for (int f = 0; f < 90; ++f) {
        UpdateEnemy(body, body->slotIndex);
        UpdateEnemy(fall, fall->slotIndex);
        for (size_t i = 0; i < pieces.size(); ++i) cells[i].push_back(pieces[i]->frame);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(testing::Message() << (i < 8 ? "strip " : "foot ") << i);
        // The runs of one cell after the first change, and the cells in turn.
        std::vector<int16_t> order{cells[i][0]};
        std::vector<int> runs{1};
        for (size_t f = 1; f < cells[i].size(); ++f) {
            if (cells[i][f] == order.back()) {
                ++runs.back();
                continue;
            }
            order.push_back(cells[i][f]);
            runs.push_back(1);
        }
        ASSERT_GE(order.size(), 9u);
        for (size_t k = 1; k < order.size(); ++k) EXPECT_EQ(order[k], (order[k - 1] + 1) % 4) << "change " << k;
        for (size_t k = 1; k + 1 < runs.size(); ++k) EXPECT_EQ(runs[k], 10) << "run " << k;
    }
    // The strips ride the map 128 apart from 384 px left of the view, wrapped back by whole
    // strips only once the view has gone more than 128 px along it.
    struct Scroll { double scrollX, shift; };
    for (const Scroll sc : {Scroll{-100.0, 100.0}, Scroll{-128.0, 128.0}, Scroll{-129.0, 1.0}, Scroll{-300.0, 44.0}}) {
        SCOPED_TRACE(testing::Message() << "scroll " << sc.scrollX);
        gScrollX = sc.scrollX;
        UpdateEnemy(body, body->slotIndex);
        for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(pieces[k]->viewX, (k - 3) * 128.0 - sc.shift) << "strip " << k;
    }
}

// The waterfall stands 192 px from the line on the gravity's side of it, but never past
// the view's middle; it pushes the ship with the gravity (up at zero) within 56 px to
// either side of it and 200 px above and below it, edges left out.
TEST_F(Stage5WaterTest, WaterfallPushesByGravityAndZeroPushesUp)
{
    struct Case { double gravity; double level; double fallY; double push; };
    const Case cases[] = {
        {GRAVITY_DEFAULT, 0.0, -192.0, 3.2}, {-GRAVITY_DEFAULT, 0.0, 192.0, -3.2}, {0.0, 0.0, -192.0, -3.2},
        {GRAVITY_DEFAULT, 100.0, -92.0, 3.2}, {-GRAVITY_DEFAULT, -100.0, 92.0, -3.2},
        {GRAVITY_DEFAULT, 300.0, 0.0, 3.2},   {-GRAVITY_DEFAULT, -300.0, 0.0, -3.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gravity " << c.gravity << ", line " << c.level);
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        gWaterLevel = c.level;
        Enemy* fall = Spawn(27, 1, -164.0, 0.0);
        ASSERT_NE(fall, nullptr);
        EnemyS5_Water(fall);
        // Ship offset from the waterfall -> whether it is pushed.
        struct Probe { double dx, dy; bool pushed; };
        const Probe probes[] = {{20.0, 50.0, true},     {55.5, 0.0, true},     {-55.5, 0.0, true},
                                {56.0, 0.0, false},     {-56.0, 0.0, false},   {0.0, 199.5, true},
                                {0.0, -199.5, true},    {0.0, 200.0, false},   {0.0, -200.0, false}};
        for (const Probe& at : probes) {
            gPlayerPushY = 0.0;
            gPlayerX = fall->viewX + at.dx;
            gPlayerY = c.fallY + at.dy;
            EnemyS5_Water(fall);
            EXPECT_EQ(fall->viewY, c.fallY);
            EXPECT_EQ(gPlayerPushY, at.pushed ? c.push : 0.0) << at.dx << ", " << at.dy;
        }
    }
}

// A waterfall stands 64 px right of its placement with its foot, and already has eight
// pieces falling 51 px apart from just outside the view toward the gravity's side; then it
// lets a new piece go every 8th frame and swimmers at its fire times, each from just
// outside the view, straight under or over it, placed on the screen as on the map.
TEST_F(Stage5WaterTest, WaterfallStartsWithEightPiecesAndReleasesFromItsOwnColumn)
{
    struct Case { double gravity; double firstY; int16_t angle; };
    const Case cases[] = {{GRAVITY_DEFAULT, -224.0, 256}, {0.0, -224.0, 256}, {-GRAVITY_DEFAULT, 224.0, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gravity " << c.gravity);
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        gWaterLevel = 0.0;
        Enemy* fall = Spawn(27, 1, -100.0, 40.0);
        ASSERT_NE(fall, nullptr);
        UpdateEnemy(fall, fall->slotIndex);
        ASSERT_EQ(fall->state, ENEMY_ACTIVE);
        EXPECT_EQ(fall->viewX, -36.0);
        EXPECT_EQ(fall->mapX, ViewToMapX(-36.0));
        const Part* foot = PieceB(fall, 0);
        ASSERT_NE(foot, nullptr);
        EXPECT_EQ(foot->typeId, 30);
        // Each record made since the last look, by its view y, checked where it stands.
        std::vector<bool> seen(ENEMY_POOL_SIZE, false);
        seen[fall->slotIndex] = true;
        const auto fresh = [&](int32_t type) {
            std::vector<double> ys;
            for (const Enemy& e : gEnemies) {
                if (e.typeId != type || seen[e.slotIndex]) continue;
                seen[e.slotIndex] = true;
                ys.push_back(e.viewY);
                EXPECT_EQ(e.viewX, fall->viewX) << "type " << type;
                EXPECT_EQ(e.mapX, fall->mapX);
                EXPECT_EQ(e.mapY, ViewToMapY(e.viewY));
                EXPECT_EQ(e.angle, c.angle);
                EXPECT_EQ(e.angleF, c.angle);
                EXPECT_EQ(e.radius, 32.0);
                EXPECT_EQ(e.frame, type == 27 ? 2 : 0);
            }
            std::sort(ys.begin(), ys.end());
            return ys;
        };
        std::vector<double> first;
        for (int k = 7; k >= 0; --k) first.push_back(c.firstY - 51.0 * k);
        EXPECT_EQ(fresh(27), first);
        // Swimmers come on the beats of 20 frames from the tenth with gravity down or off,
        // of 50 from the 25th with it up (both stretched by the difficulty's balance).
        const bool up = c.gravity < 0.0;
        const int32_t period = BalancedInterval(2, up ? 50 : 20, 0);
        const int32_t beat = std::min(BalancedInterval(2, up ? 25 : 10, 0), period - 1);
        std::vector<int> swimmerFrames, expectedFrames;
        int pieces = 0;
        for (int f = 1; f <= 104; ++f) {
            UpdateEnemy(fall, fall->slotIndex);
            const std::vector<double> made = fresh(27);
            EXPECT_EQ(made, f % 8 == 0 ? std::vector<double>{c.firstY} : std::vector<double>{}) << "frame " << f;
            pieces += static_cast<int>(made.size());
            for (double y : fresh(30)) {
                EXPECT_EQ(y, c.firstY);
                swimmerFrames.push_back(f);
            }
            if (f % period == beat) expectedFrames.push_back(f);
        }
        EXPECT_EQ(pieces, 13);
        ASSERT_FALSE(expectedFrames.empty());
        EXPECT_EQ(swimmerFrames, expectedFrames);
    }
}

// With no water on the field a falling piece never meets a line: it falls on until it
// is 96 px beyond the view's far edge, and is removed in the frame it passes that.
TEST_F(Stage5WaterTest, FallingPieceWithoutWaterEnds96PastTheView)
{
    struct Case { int angle; double startY, edge; };
    for (const Case c : {Case{256, -224.0, 192.0 + 96.0}, Case{768, 224.0, -192.0 - 96.0}}) {
        InitAllEnemies();
        InitAllParts();
        gWaterSide = 0;
        Enemy* piece = Spawn(27, 2, 0.0, c.startY, c.angle);
        ASSERT_NE(piece, nullptr);
        double lastY = c.startY;
        int frames = 0;
        while (frames++ < 200) {
            UpdateEnemy(piece, piece->slotIndex);
            if (piece->state == ENEMY_REMOVE) break;
            ASSERT_EQ(piece->state, ENEMY_ACTIVE);
            lastY = piece->viewY;
        }
        ASSERT_EQ(piece->state, ENEMY_REMOVE) << c.angle;
        // The last position it was kept at lies within the margin, the next beyond it.
        if (c.angle == 256) {
            EXPECT_LE(lastY, c.edge);
            EXPECT_GT(lastY + 6.4, c.edge);
        } else {
            EXPECT_GE(lastY, c.edge);
            EXPECT_LT(lastY - 6.4, c.edge);
        }
    }
}

// A falling piece ends in the frame it reaches the line, exactly on it included, and not
// a frame before: water above the line ends rising pieces, water below it falling ones.
TEST_F(Stage5WaterTest, FallingPieceEndsOnTheFrameItReachesTheLine)
{
    // Side, heading, where the line stands past the piece's next position -> removed then.
    struct Case { int16_t side; int angle; double beyond; bool removed; };
    const Case cases[] = {
        {-1, 768, 0.0, true}, {-1, 768, -0.01, false}, {-1, 768, 0.01, true},
        {1, 256, 0.0, true},  {1, 256, 0.01, false},   {1, 256, -0.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << ", line " << c.beyond << " past");
        InitAllEnemies();
        gWaterSide = c.side;
        gWaterLevel = c.side < 0 ? -300.0 : 300.0;
        Enemy* piece = Spawn(27, 2, 0.0, c.side < 0 ? 100.0 : -100.0, c.angle);
        ASSERT_NE(piece, nullptr);
        UpdateEnemy(piece, piece->slotIndex);
        UpdateEnemy(piece, piece->slotIndex);
        ASSERT_EQ(piece->state, ENEMY_ACTIVE);
        EXPECT_EQ(piece->velY, c.side < 0 ? -6.4 : 6.4);
        gWaterLevel = MapToViewY(piece->mapY + piece->velY) + c.beyond;
        UpdateEnemy(piece, piece->slotIndex);
        EXPECT_EQ(piece->state == ENEMY_REMOVE, c.removed);
    }
}

TEST_F(Stage5WaterTest, SwimmerSwimsOnlyInWaterAboveTheLine)
{
    // Water side -> whether it ever reaches the swimming phase.
    struct Case { int16_t side; bool swims; };
    const Case cases[] = {{-1, true}, {0, false}, {1, false}};
    for (const Case& c : cases) {
        InitAllEnemies();
        gWaterSide = c.side;
        gWaterLevel = 150.0;
        gGravity = GRAVITY_DEFAULT;
        Enemy* s = Spawn(30, 0, 0.0, -150.0, 768);
        ASSERT_NE(s, nullptr);
        s->angleF = 768.0;
        EnemyS5_Swimmer(s);
        bool swam = false;
        for (int i = 0; i < 60 && s->state == ENEMY_ACTIVE; ++i) {
            EnemyS5_Swimmer(s);
            swam = swam || s->phase == 1;
        }
        EXPECT_EQ(swam, c.swims) << c.side;
    }
}

// Travelling to the water it moves over the map, so the scrolling view carries it; swimming
// and leaving it moves on the screen.
TEST_F(Stage5WaterTest, TravellingSwimmerMovesOverTheMapSwimmingAndLeavingOnTheScreen)
{
    struct Case { int16_t phase; bool overTheMap; };
    const Case cases[] = {{0, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        InitAllEnemies();
        gWaterLevel = 150.0;
        Enemy* s = Spawn(30, 0, 0.0, 0.0, 0);
        ASSERT_NE(s, nullptr);
        s->angleF = 0.0;
        EnemyS5_Swimmer(s);
        s->phase = c.phase;
        s->speed = 2.0;
        const double viewX = s->viewX, mapX = s->mapX;
        gScrollX -= 5.0;   // the view moves 5 px right over the map
        EnemyS5_Swimmer(s);
        EXPECT_DOUBLE_EQ(s->mapX, mapX + 2.0 + (c.overTheMap ? 0.0 : 5.0)) << c.phase;
        EXPECT_DOUBLE_EQ(s->viewX, viewX + 2.0 - (c.overTheMap ? 5.0 : 0.0)) << c.phase;
        gScrollX = -400.0;
    }
}

TEST_F(Stage5WaterTest, SwimmerThatComesToRestSwimsInTheSameFrame)
{
    gWaterSide = -1;
    gWaterLevel = 150.0;
    Enemy* s = Spawn(30, 0, 0.0, -150.0, 768);
    ASSERT_NE(s, nullptr);
    s->angleF = 768.0;
    // In the water from its first frame, it brakes by 0.8 a frame from its 3.2 to rest.
    UpdateEnemy(s, s->slotIndex);
    ASSERT_EQ(s->speed, 3.2);
    int braking = 0;
    for (int i = 0; i < 60 && s->phase == 0 && s->state != ENEMY_REMOVE; ++i) {
        const double speed = s->speed;
        UpdateEnemy(s, s->slotIndex);
        if (s->phase != 0) break;
        EXPECT_NEAR(s->speed, speed - 0.8, 1e-9) << "frame " << i;
        ++braking;
    }
    // Four steps of 0.8 in doubles leave a trace above 0: the fifth frame stops it.
    EXPECT_EQ(braking, 4);
    ASSERT_EQ(s->phase, 1);
    EXPECT_EQ(s->childCount, 1) << "the stop already counts as the first frame of the swim";
    EXPECT_GT(s->speed, 0.0) << "and eases the speed toward its swimming speed";
}

// A swim lasts 560 frames from the one it stopped in; then it leaves, its speed climbing by
// 0.1 a frame to 4.8 and holding there (cut to three quarters each time it meets the line).
TEST_F(Stage5WaterTest, SwimmerSwimsFor560FramesThenLeavesAtUpToFourPointEight)
{
    gWaterSide = -1;
    gWaterLevel = 150.0;
    gPlayerX = 100.0;
    gPlayerY = 100.0;
    gPlayerMapX = ViewToMapX(gPlayerX);
    gPlayerMapY = ViewToMapY(gPlayerY);
    Enemy* s = Spawn(30, 0, 0.0, -150.0, 768);
    ASSERT_NE(s, nullptr);
    s->angleF = 768.0;
    for (int i = 0; i < 60 && s->phase == 0 && s->state != ENEMY_REMOVE; ++i) UpdateEnemy(s, s->slotIndex);
    ASSERT_EQ(s->phase, 1);
    int swim = 1;
    while (s->phase == 1 && s->state == ENEMY_ACTIVE && swim < 700) {
        UpdateEnemy(s, s->slotIndex);
        ++swim;
    }
    ASSERT_EQ(s->state, ENEMY_ACTIVE);
    EXPECT_EQ(s->phase, 2);
    EXPECT_EQ(swim, 560) << "counting the frame it stopped in";
    int atTop = 0;
    for (int f = 0; f < 300 && s->state == ENEMY_ACTIVE; ++f) {
        const double speed = s->speed;
        UpdateEnemy(s, s->slotIndex);
        if (s->state != ENEMY_ACTIVE) break;
        const double from = s->viewY == gWaterLevel - 32.0 ? speed * 0.75 : speed;   // put back on the line
        const double want = std::abs(4.8 - from) <= 0.1 ? 4.8 : from + (4.8 > from ? 0.1 : -0.1);
        EXPECT_NEAR(s->speed, want, 1e-9) << "frame " << f;
        EXPECT_LE(s->speed, 4.8);
        atTop += s->speed == 4.8;
    }
    EXPECT_GT(atTop, 5);
}

TEST_F(Stage5WaterTest, SwimmerKilledByAWallStillStepsItsSpeedAndCellThatFrame)
{
    // A wall across its path 176 px ahead; the starting age moves its death through the
    // six-frame animation step, so one of these dies on a frame that turns its cell.
    std::vector<std::vector<int>> rows(40, std::vector<int>(80, 0));
    for (int row = 10; row < 28; ++row) rows[row][30] = 1;
    UseCollisionGrid(rows);
    bool cellTurnedAsItDied = false;
    for (uint32_t startAge = 0; startAge < 6; ++startAge) {
        InitAllEnemies();
        Enemy* s = Spawn(30, 0, 0.0, 0.0);
        ASSERT_NE(s, nullptr);
        s->angleF = 0.0;
        UpdateEnemy(s, s->slotIndex);
        ASSERT_EQ(s->state, ENEMY_ACTIVE);
        s->age = startAge;
        for (int f = 0; f < 120 && s->state == ENEMY_ACTIVE; ++f) {
            const double speed = s->speed;
            const int16_t cell = s->frame;
            const uint32_t age = s->age;
            UpdateEnemy(s, s->slotIndex);
            if (s->state != ENEMY_DYING) continue;
            EXPECT_EQ(s->phase, 0);
            EXPECT_DOUBLE_EQ(s->speed, speed + std::fabs(GRAVITY_DEFAULT * 0.5)) << "start age " << startAge;
            EXPECT_EQ(s->frame, age % 6 == 0 ? (cell + 1) % 4 : cell) << "start age " << startAge;
            cellTurnedAsItDied = cellTurnedAsItDied || age % 6 == 0;
        }
        EXPECT_EQ(s->state, ENEMY_DYING) << "start age " << startAge;
        // It bursts where it died: a small explosion of the third look (flash 27 on the
        // second set) throwing three debris pieces.
        InitAllEffects();
        const double x = s->mapX, y = s->mapY;
        UpdateEnemy(s, s->slotIndex);
        EXPECT_EQ(s->state, ENEMY_REMOVE);
        EXPECT_EQ(FlashesAt(27, x, y), 1);
        EXPECT_EQ(ShowerPieces(), 3);
    }
    EXPECT_TRUE(cellTurnedAsItDied);
}

// Held where it is while it swims, it gives up on its ninth frame without moving.
TEST_F(Stage5WaterTest, SwimmerHeldStillForNineFramesDies)
{
    gWaterSide = -1;
    gWaterLevel = 100.0;
    Enemy* s = Spawn(30, 0, 0.0, 0.0);
    UpdateEnemy(s, s->slotIndex);
    ASSERT_EQ(s->state, ENEMY_ACTIVE);
    s->phase = 1;
    int frames = 0;
    while (s->state == ENEMY_ACTIVE && frames < 20) {
        s->speed = 0.0;
        UpdateEnemy(s, s->slotIndex);
        ++frames;
        ASSERT_EQ(s->viewX, 0.0);
    }
    EXPECT_EQ(s->state, ENEMY_DYING);
    EXPECT_EQ(frames, 9);
}

TEST_F(Stage5WaterTest, SwimmerBouncesOffAWallWhileSwimmingAndOffTheLineWhileLeaving)
{
    // A wall 16 px right of it (map column 25, the view's left edge at map x 400). Phase,
    // wall, view y, heading, speed -> view y, heading and speed after one frame. Swimming,
    // the wall met within 12 px ahead turns it back at 3/4 of its speed (then eased by 0.8
    // toward 4.0); leaving, it is held 32 px above the line, mirrored off it at 3/4 of its
    // speed (then eased by 0.1 toward 4.8).
    // The wall's map column and the floor's map row, -1 for none (row 16 lies 16 px below
    // view y -96).
    struct Case { int16_t phase; int column, row; double viewY; double heading; double viewYAfter; double headingAfter; double speedAfter; };
    const Case cases[] = {
        {1, 25, -1, -100.0, 0.0, -100.0, 512.0, 3.8},
        {1, -1, 16, -96.0, 256.0, -92.0, 768.0, 3.8},   // a level floor turns it too
        {2, -1, -1, 66.0, 300.0, 68.0, 724.0, 3.1},
        {2, -1, -1, 64.0, 256.0, 68.0, 256.0, 4.1},   // ending just on the hold, it goes on
        {2, -1, -1, 0.0, 768.0, -4.0, 768.0, 4.1},   // going up, clear of the line
        // Travelling, it brakes by 0.8 only once more than 16 px inside the water; at 16 it
        // still gains half the gravity's strength.
        {0, -1, -1, 83.5, 0.0, 83.5, 0.0, 3.2},
        {0, -1, -1, 84.0, 0.0, 84.0, 0.0, 4.0 + GRAVITY_DEFAULT * 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " heading " << c.heading);
        std::vector<std::vector<int>> rows(40, std::vector<int>(80, 0));
        if (c.column >= 0)
            for (int row = 0; row < 40; ++row) rows[row][c.column] = 1;
        if (c.row >= 0) std::fill(rows[c.row].begin(), rows[c.row].end(), 1);
        UseCollisionGrid(rows);
        InitAllEnemies();
        gWaterSide = -1;
        gWaterLevel = 100.0;
        gPlayerMapX = ViewToMapX(-300.0);   // up and to the left, away from every rule
        gPlayerMapY = ViewToMapY(-180.0);
        gPlayerX = -300.0;
        gPlayerY = -180.0;
        Enemy* s = Spawn(30, 0, 0.0, c.viewY);
        ASSERT_NE(s, nullptr);
        EnemyS5_Swimmer(s);
        ASSERT_EQ(s->state, ENEMY_ACTIVE);
        s->phase = c.phase;
        s->angleF = c.heading;
        s->speed = 4.0;
        UpdateEnemy(s, s->slotIndex);
        ASSERT_EQ(s->state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(s->viewY, c.viewYAfter);
        EXPECT_EQ(s->angleF, c.headingAfter);
        EXPECT_DOUBLE_EQ(s->speed, c.speedAfter);
    }
}

// Near the line a swimmer never dives at the ship: within 40 px of it it turns back up and
// away, and from 80 px down to 40 above it, with the ship lower than itself, it swims level
// toward the ship's side.
TEST_F(Stage5WaterTest, SwimmerHeadingDownNearTheLineTurnsBackUp)
{
    // Swimmer's view y (the line at 100), aim point -> the heading it turns toward.
    struct Case { double swimY, aimX, aimY; double heading; };
    const Case cases[] = {
        // The ship level with it: the aim lies below the up-and-away arc.
        {70.0, -200.0, 70.0, 576.0}, {70.0, 200.0, 70.0, 960.0},
        // Held 60 px above the line, the ship below it: level, the ship's way.
        {40.0, -200.0, 160.0, 512.0}, {40.0, 200.0, 160.0, 0.0},
        // The ship above it: no level swim, it turns to the ship.
        {40.0, -200.0, 40.0, 512.0}, {40.0, 200.0, -160.0, 896.0},
    };
    int fullSteps = 0;
    for (const Case& c : cases) {
        InitAllEnemies();
        gWaterSide = -1;
        gWaterLevel = 100.0;
        Enemy* s = Spawn(30, 0, 0.0, c.swimY);
        EnemyS5_Swimmer(s);
        s->phase = 1;
        s->angleF = 300.0;
        s->speed = 0.0;
        gPlayerMapX = ViewToMapX(c.aimX);
        gPlayerMapY = ViewToMapY(c.aimY);
        gPlayerX = c.aimX;
        gPlayerY = c.aimY;
        // Held in place (and never counted as blocked) while it turns; it gathers speed by
        // 0.8 a frame toward 4 less what it has still to turn.
        double speed = 0.0;
        for (int i = 0; i < 120; ++i) {
            s->viewX = 0.0;
            s->viewY = c.swimY;
            s->mapX = ViewToMapX(0.0);
            s->mapY = ViewToMapY(c.swimY);
            s->childrenLeft = 0;
            EnemyS5_Swimmer(s);
            ASSERT_EQ(s->state, ENEMY_ACTIVE);
            ASSERT_LT(s->viewY, 100.0) << "it never crosses the line";
            EXPECT_LE(s->speed - speed, 0.8 + 1e-9) << "frame " << i;
            fullSteps += std::fabs(s->speed - speed - 0.8) < 1e-9;
            speed = s->speed;
        }
        EXPECT_EQ(s->angleF, c.heading) << c.swimY << " " << c.aimX << "," << c.aimY;
        EXPECT_EQ(s->speed, 4.0) << "facing its way it swims at full speed";
    }
    EXPECT_GT(fullSteps, 0) << "some turn starts close enough to its heading to speed up by the full 0.8";
}

// Both bands end exactly where they start: 80 px above the line (the line at 100) a
// swimmer still turns toward the ship below it, and 40 px above it the ship level with it
// is still no reason to turn up. At rest for one frame, its turn of 6 tells which way it
// wants to go.
TEST_F(Stage5WaterTest, SwimmerBandsBeginStrictlyPast80And40AboveTheLine)
{
    struct Case { double swimY, aimX, aimY, heading, headingAfter; };
    const Case cases[] = {
        {20.0, 200.0, 2000.0, 128.0, 134.0},   // toward the ship, steeply down
        {20.5, 200.0, 2000.0, 128.0, 122.0},   // level, toward the ship's side
        {60.0, -200.0, 60.0, 540.0, 534.0},    // toward the ship, level
        {60.5, -200.0, 60.5, 540.0, 546.0},    // up and away
        // Heading straight left or right is not heading down: the ship up and away is
        // sought as it is, not turned into the far end of the up-and-away arc, which would
        // leave it a slower swim.
        {70.0, 200.0, -300.0, 512.0, 518.0},
        {70.0, -200.0, -300.0, 0.0, 1018.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.swimY);
        InitAllEnemies();
        gWaterSide = -1;
        gWaterLevel = 100.0;
        Enemy* s = Spawn(30, 0, 0.0, c.swimY);
        UpdateEnemy(s, s->slotIndex);
        ASSERT_EQ(s->state, ENEMY_ACTIVE);
        s->phase = 1;
        s->angleF = c.heading;
        s->speed = 0.0;
        gPlayerMapX = ViewToMapX(c.aimX);
        gPlayerMapY = ViewToMapY(c.aimY);
        gPlayerX = c.aimX;
        gPlayerY = c.aimY;
        UpdateEnemy(s, s->slotIndex);
        ASSERT_EQ(s->viewY, c.swimY);
        EXPECT_EQ(s->angleF, c.headingAfter);
        // Every aim here lies within 410 of the new heading, so from rest it gathers the
        // full 0.8 toward 4 less what it still has to turn; the far end of the arc would not.
        EXPECT_NEAR(s->speed, 0.8, 1e-9);
    }
}

// A stage of its own: the field flooded at once, a waterfall further on, the ship under it.
class Stage5WaterfallRunTest : public stage_run_fixture::StageRunTest {
protected:
    static constexpr int COLUMNS = 80, ROWS = 14;

    static FmfFixture WaterfallMap()
    {
        FmfFixture map(COLUMNS, ROWS, STAGE_MAP_LAYERS, 16, EMPTY_VALUE);
        for (int c = 0; c < COLUMNS; ++c) {
            map.At(MAP_LAYER_COLLISION, c, 0) = ChipValue(1);
            map.At(MAP_LAYER_COLLISION, c, ROWS - 1) = ChipValue(1);
        }
        map.At(MAP_LAYER_MARKERS, 2, 1) = ChipValue(80);    // checkpoint 0
        map.At(MAP_LAYER_MARKERS, 1, 1) = ChipValue(0);     // toward +x
        map.At(MAP_LAYER_MARKERS, 1, 2) = ChipValue(18);    // at 1 pixel a frame
        map.At(MAP_LAYER_PLACEMENT, 28, 2) = ChipValue(64 + 27 + 1);   // water body, floods at once
        map.At(MAP_LAYER_MARKERS, 28, 2) = ChipValue(32 + 4);
        map.At(MAP_LAYER_PLACEMENT, 40, 4) = ChipValue(64 + 27 + 1);   // waterfall
        map.At(MAP_LAYER_MARKERS, 40, 4) = ChipValue(32 + 1);
        return map;
    }

    static int Count(int32_t type, int16_t frame)
    {
        int n = 0;
        for (const Enemy& e : gEnemies) n += e.typeId == type && e.frame == frame ? 1 : 0;
        return n;
    }

    static int PartsInUse()
    {
        int n = 0;
        for (const Part& p : gParts) n += p.typeId >= 0 ? 1 : 0;
        return n;
    }

    // Released this frame: a swimmer that has run only its first frame (its slot lies after
    // the waterfall's, so that frame is the one it was released in).
    static int NewSwimmers()
    {
        int n = 0;
        for (const Enemy& e : gEnemies) n += e.typeId == 30 && e.age == 1 ? 1 : 0;
        return n;
    }

    static const Enemy* Waterfall()
    {
        for (const Enemy& e : gEnemies)
            if (e.typeId == 27 && e.frame == 1 && e.state == ENEMY_ACTIVE) return &e;
        return nullptr;
    }

    static void Frame()
    {
        gShieldGrace = 2;
        gShieldPoints = 0;
        gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
        RunPlayFrame();
    }
};

TEST_F(Stage5WaterfallRunTest, WaterfallPoursPushesAndReleasesWhileTheFloodStaysLevel)
{
    stage_run_fixture::StartRunOnMap(5, WaterfallMap(), PLAYMODE_NORMAL, DIFF_NORMAL, STDSET_2);
    gLives = 99;
    // Gravity up pours it toward the water above the line.
    gGravity = -GRAVITY_DEFAULT;
    int frame = 0;
    while (!Waterfall() && frame++ < 2000) Frame();
    ASSERT_NE(Waterfall(), nullptr);
    ASSERT_EQ(gWaterLevel, -16.0);
    ASSERT_EQ(gWaterSide, -1);
    const int mapParts = PartsInUse() - 1;   // the surface strips, and the waterfall's foot
    EXPECT_EQ(mapParts, 8);

    int piecesMade = 0, swimmers = 0, pushedFrames = 0, framesWithFall = 0;
    for (frame = 0; frame < 3000 && Waterfall(); ++frame) {
        ++framesWithFall;
        gPlayerX = Waterfall()->viewX - 1.0;   // where it stands once the view has moved on
        gPlayerY = 100.0;
        Frame();
        ASSERT_EQ(gWaterLevel, -16.0) << "frame " << frame;
        ASSERT_EQ(gWaterSide, -1) << "frame " << frame;
        pushedFrames += gPlayerY == 100.0 - 3.2 ? 1 : 0;
        swimmers += NewSwimmers();
        for (const Enemy& e : gEnemies) {
            if (e.typeId != 27 || e.frame != 2 || e.state != ENEMY_ACTIVE) continue;
            piecesMade += e.age == 1 ? 1 : 0;
            EXPECT_EQ(e.angle, 768);
            EXPECT_EQ(e.velY, -6.4);
            EXPECT_GT(e.viewY, gWaterLevel) << "a piece ends at the line";
        }
        ASSERT_LE(PartsInUse(), mapParts + 1) << "frame " << frame;
    }
    EXPECT_GT(framesWithFall, 400) << "the waterfall stays until it scrolls out of the view";
    EXPECT_EQ(Waterfall(), nullptr);
    EXPECT_NEAR(piecesMade, framesWithFall / 8, 1) << "a piece every 8th frame";
    EXPECT_NEAR(swimmers, framesWithFall / BalancedInterval(2, 50, 0), 1) << "one a fire period";
    EXPECT_EQ(pushedFrames, framesWithFall);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(Count(27, 2), 0) << "every piece ended at the line";
    EXPECT_EQ(PartsInUse(), mapParts);
}

// The water body's picture is drawn at 240 %, so a cell a little over 20 px across fills
// 48 px about the line, and the surface strips, at 41.7 % of that, come out at their own
// 128 px and tile the line without gaps.
class Stage5WaterPictureTest : public DrawFixture {
protected:
    void SetUp() override
    {
        DrawFixture::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gDifficulty = DIFF_NORMAL;
        gWaterLevel = -224.0;
        gWaterSide = 0;
    }
    void TearDown() override
    {
        gWaterLevel = -224.0;
        gWaterSide = 0;
        DrawFixture::TearDown();
    }
};

TEST_F(Stage5WaterPictureTest, WaterBodyIsDrawnLargeUnderStripsThatTileTheLine)
{
    constexpr Rgba kWater{0, 0, 200, 255}, kSurface{0, 200, 0, 255};
    gEnemyImages[27][0] = MakeSolid(20, 20, kWater);
    for (int cell = 0; cell < 4; ++cell) gPartImages[29][cell] = MakeSolid(128, 8, kSurface);
    Enemy* body = SpawnEnemyOfType(64, 27, 4, nullptr, 0, 0, 0, 0, 384.0, 192.0);   // floods at once
    ASSERT_NE(body, nullptr);
    UpdateEnemy(body, body->slotIndex);
    UpdateEnemy(body, body->slotIndex);
    ASSERT_EQ(body->state, ENEMY_ACTIVE);
    ASSERT_EQ(gWaterLevel, -16.0);
    ClearTarget();
    DrawEnemy(body);
    const int line = 192 - 16;
    // The body, faint (alpha 48), 24 px either side of its centre on the line, not 30.
    for (const int d : {-20, 20}) {
        const Rgba inside = Pixel(384 + d, line + 20);
        EXPECT_EQ(inside[1], 0) << d;
        EXPECT_GT(inside[2], 20) << d;
        EXPECT_LT(inside[2], 60) << d;
    }
    ExpectColour(Pixel(384, line + 30), 0, 0, 0, "below the body");
    // The strips, one every 128 px from the view's left edge, meet each other.
    for (const int x : {2, 60, 70, 190, 250, 440, 700, 765}) ExpectColour(Pixel(x, line), 0, 200, 0, "surface");
    ExpectColour(Pixel(60, line + 8), 0, 0, 0, "below the strips");
}


// The water's pictures are see-through by their own alphas: the body 48, a waterfall 64
// and its falling pieces 16, each in the cell of its sub-type.
TEST_F(Stage5WaterPictureTest, WaterfallAndItsPiecesAreDrawnFaint)
{
    struct Row { const char* name; int16_t subType; int alpha; };
    const Row rows[] = {{"body", 4, 48}, {"waterfall", 1, 64}, {"falling piece", 2, 16}};
    constexpr Rgba kWater{0, 0, 200, 255};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        InitAllEnemies();
        InitAllParts();
        gWaterLevel = -224.0;
        gWaterSide = 0;
        ClearImageTables();
        const int16_t cell = r.subType == 4 ? 0 : r.subType;
        gEnemyImages[27][cell] = MakeSolid(20, 20, kWater);
        // The waterfall stands 64 px right of its placement.
        const double x = r.subType == 1 ? 384.0 - 64.0 : 384.0;
        Enemy* e = SpawnEnemyOfType(64, 27, r.subType, nullptr, 0, 0, 0, 0, x, 192.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        ClearTarget();
        DrawEnemy(e);
        const int px = static_cast<int>(e->mapX), py = static_cast<int>(e->mapY);
        const Rgba centre = Pixel(px, py);
        EXPECT_EQ(centre[0], 0);
        EXPECT_EQ(centre[1], 0);
        EXPECT_NEAR(centre[2], 200 * r.alpha / 255, 1);
    }
}

}  // namespace
