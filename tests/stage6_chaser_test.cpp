// Stage 6 chaser: direction chips steer it inside a wall, a solid enemy's box hides it as a
// wall does, a full-block chip removes it, leaving the wall starts the hunt, standing still
// on a still screen bursts it, and its top speed after a re-aim follows the difficulty.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <utility>
#include <vector>

#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/spawn_interface.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "tests/map_fixture.h"
#include "tests/obstacle_enemy.h"
#include "tests/objects_fixture.h"
#include "tests/cell_runs.h"
#include "tests/circle_probe.h"
#include "tests/sound_requests.h"

namespace {

class Stage6ChaserTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        // A wall along row 5 from column 1 to 6; row 6 below column 4 is open.
        std::vector<std::vector<int>> rows(10, std::vector<int>(20, 0));
        for (int c = 1; c <= 6; ++c) rows[5][c] = 1;
        UseCollisionGrid(rows);
    }

    void TearDown() override
    {
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static Enemy* ChaserAt(double x, double y, int angle)
    {
        Enemy* e = SpawnEnemyOfType(64, 31, 0, nullptr, angle, 0, 0, 0, x, y);
        EnemyS6_Chaser(e);
        e->angleF = angle;
        return e;
    }
};

TEST_F(Stage6ChaserTest, DirectionChipTurnsItAtTheTileCentreAndOpenSpaceStartsTheHunt)
{
    {
        // Heading left, a step that lands exactly on a chip's tile centre turns it there.
        const auto kept = gSlopeGrid[5][2];
        gSlopeGrid[5][2] = 48 + 4;
        Enemy* left = ChaserAt(6 * 32 + 16, 5 * 32 + 16, 512);
        int steps = 0;
        while (left->angleF == 512.0 && steps++ < 60) EnemyS6_Chaser(left);
        EXPECT_EQ(left->angleF, 256.0);
        EXPECT_EQ(left->mapX, 2 * 32 + 16.0);
        EXPECT_EQ(steps, 32) << "128 pixels at 4";
        gSlopeGrid[5][2] = kept;
        InitAllEnemies();
        InitAllParts();
    }
    gSlopeGrid[5][4] = 48 + 4;   // a chip pointing down (256)
    Enemy* e = ChaserAt(2 * 32 + 16, 5 * 32 + 16, 0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    int frames = 0;
    while (e->angleF == 0.0 && frames++ < 40) EnemyS6_Chaser(e);
    EXPECT_EQ(e->angleF, 256.0);
    EXPECT_EQ(e->mapX, 4 * 32 + 16.0) << "put on the tile centre";
    EXPECT_EQ(e->mapY, 5 * 32 + 16.0);
    EXPECT_EQ(e->phase, 0);
    frames = 0;
    while (e->phase == 0 && frames++ < 40) {
        EnemyS6_Chaser(e);
        if (e->phase == 0) {
            EXPECT_TRUE(e->mapY < 6 * 32 + 16 + 8) << "not hunting before it is 8 px past the centre";
        }
    }
    EXPECT_EQ(e->phase, 10);
    EXPECT_GE(e->mapY, 6 * 32 + 16 + 8.0);
    EXPECT_EQ(e->collisionMode, 2);
    // Out of the wall it can be shot, on one circle of 19, for 720.
    EXPECT_EQ(e->hitPoints, 720);
    ExpectMetExactlyWithinCircles(e->mapX, e->mapY, 0.0, false, {{0.0, 0.0, 19}}, [&](double px, double py) {
        return HitTestEnemyCircles(e, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
    });
    // Hunting, it grows from half size by 5 a frame and fades in by 16, drawn plain once
    // whole, while its core fades out by 16 and goes (set up only in the first frame here).
    Part* core = PieceB(e, 0);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->state, PART_NEW);
    const int coreAlpha = core->alpha + 16;
    gPlayerMapX = e->mapX;
    gPlayerMapY = e->mapY + 2000.0;
    for (int f = 1; f <= 17; ++f) {
        gScrollX -= 1.0;
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->scalePercent, std::min(50.0 + 5.0 * f, 100.0)) << "frame " << f;
        EXPECT_EQ(e->alpha, std::min(16 * f, 255)) << "frame " << f;
        EXPECT_EQ(e->blendMode, f < 16 ? DRAWBLEND_ALPHA : DRAWBLEND_NONE) << "frame " << f;
        if (f > 1 && coreAlpha - 16 * f > 0) {
            EXPECT_EQ(core->alpha, coreAlpha - 16 * f) << "frame " << f;
            EXPECT_EQ(core->blendMode, DRAWBLEND_ALPHA);
            EXPECT_EQ(PieceB(e, 0), core) << "frame " << f;
        }
    }
    EXPECT_EQ(core->state, PART_REMOVE) << "the core goes once its alpha would reach 16 or less";
    EXPECT_EQ(core->alpha, 0);
    // Hunting it is let go 48 outside the view, and shot down it is worth 5200.
    EXPECT_EQ(e->cullMargin, 48.0);
    DamageEnemy(e, 719);
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
    EXPECT_EQ(gScore, 0);
    DamageEnemy(e, 1);
    EXPECT_EQ(e->state, ENEMY_DYING);
    EXPECT_EQ(gScore, 5200);
}

// Open tiles inside a solid enemy's box are wall too: the chaser runs through the whole box
// hidden and unhittable, along its top edge or its bottom edge, and starts its hunt only on
// the first tile line it passes once out of the box's far end.
TEST_F(Stage6ChaserTest, TheBoxOfASolidEnemyHidesItLikeAWallCornerToCorner)
{
    // The box: x 320 to 480, y 48 to 112, over open tiles (rows 1 to 3).
    AddObstacleEnemy(300, 400.0, 64.0, 80, 16, 48);
    for (double y : {52.0, 108.0}) {
        SCOPED_TRACE(y);
        Enemy* e = ChaserAt(326.0, y, 0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        double huntFrom = -1.0;
        for (int f = 0; f < 60 && huntFrom < 0.0; ++f) {
            EnemyS6_Chaser(e);
            if (e->mapX < 480.0) {
                EXPECT_EQ(e->collisionMode, 0) << "x " << e->mapX;
            }
            if (e->phase != 0) huntFrom = e->mapX;
        }
        EXPECT_EQ(huntFrom, 506.0) << "past the centre of column 15 and 8 on";
        EXPECT_EQ(e->collisionMode, 2);
        e->state = ENEMY_REMOVE;
        UpdateEnemy(e, e->slotIndex);
    }
}

// Hidden in the wall the chaser and its glowing core both step through their cells 0 to 3,
// one step every fourth frame, and round again.
TEST_F(Stage6ChaserTest, ItAndItsCoreStepThroughTheirFourCellsEveryFourthFrame)
{
    Enemy* e = ChaserAt(1 * 32 + 16, 5 * 32 + 16, 0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    Part* core = PieceB(e, 0);
    ASSERT_NE(core, nullptr);
    ASSERT_EQ(core->typeId, 31);
    std::vector<int16_t> cells[2];   // the chaser's, the core's: one entry a frame
    for (int f = 0; f < 36; ++f) {
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->phase, 0) << "still in the wall, frame " << f;
        cells[0].push_back(e->frame);
        cells[1].push_back(core->frame);
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "chaser" : "core");
        const auto [order, lengths] = SplitIntoRuns(cells[k]);
        ASSERT_GE(order.size(), 8u);
        for (size_t i = 1; i < order.size(); ++i) {
            EXPECT_EQ(order[i], (order[i - 1] + 1) % 4) << "run " << i;
            if (i + 1 < order.size()) {
                EXPECT_EQ(lengths[i], 4) << "run " << i;
            }
        }
    }
}

TEST_F(Stage6ChaserTest, FullBlockChipRemovesItSilently)
{
    gSlopeGrid[5][4] = 64;
    Enemy* e = ChaserAt(2 * 32 + 16, 5 * 32 + 16, 0);
    int frames = 0;
    while (e->state == ENEMY_ACTIVE && frames++ < 40) EnemyS6_Chaser(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_GE(e->mapX, 4 * 32.0);
}

// The hatch stays where the map put it, unseen and unmet, and lets out a chaser there on
// every frame its age is 32 past a multiple of 96, heading as the hatch was placed.
TEST_F(Stage6ChaserTest, TheHatchLetsOutAChaserWhereItStandsEvery96Frames)
{
    Enemy* hatch = SpawnEnemyOfType(64, 33, 0, nullptr, 256, 0, 0, 0, 10 * 32 + 16, 2 * 32 + 16);
    ASSERT_NE(hatch, nullptr);
    std::vector<int> ages;
    std::vector<bool> seen(ENEMY_POOL_SIZE, false);
    for (int f = 0; f < 240; ++f) {
        const int age = hatch->age;
        gScrollX -= 1.0;
        UpdateEnemy(hatch, hatch->slotIndex);
        ASSERT_EQ(hatch->state, ENEMY_ACTIVE);
        EXPECT_EQ(hatch->mapX, 10 * 32 + 16.0);
        EXPECT_EQ(hatch->frame, -1);
        EXPECT_EQ(hatch->collisionMode, 0);
        for (const Enemy& c : gEnemies) {
            if (c.typeId != 31 || seen[c.slotIndex]) continue;
            seen[c.slotIndex] = true;
            ages.push_back(age);
            EXPECT_EQ(c.mapX, hatch->mapX) << "age " << age;
            EXPECT_EQ(c.mapY, hatch->mapY) << "age " << age;
            EXPECT_EQ(c.angle, 256) << "age " << age;
        }
    }
    EXPECT_EQ(ages, (std::vector<int>{32, 128, 224}));
    gScrollX = 0.0;
}

TEST_F(Stage6ChaserTest, StandingStillOnAStillScreenBurstsOnTheFifthFrame)
{
    Enemy* e = ChaserAt(10 * 32 + 16, 2 * 32 + 16, 0);
    e->phase = 11;   // waiting after a wall contact
    e->speed = 0.0;
    e->childCount = 512;
    int frames = 0;
    while (e->state == ENEMY_ACTIVE && frames < 40) {
        EnemyS6_Chaser(e);
        ++frames;
    }
    EXPECT_EQ(e->state, ENEMY_DYING);
    EXPECT_EQ(frames, 5);
}

// After a re-aim the chaser runs at up to 2.0 + 0.7 x difficulty pixels a frame (2.0 on
// EASY to 4.8 on ULTRA). The view keeps moving so that its waits do not burst it.
TEST_F(Stage6ChaserTest, ARunAfterAReAimTopsOutAtTheDifficultysSpeed)
{
    const struct {
        uint16_t difficulty;
        double top;
    } cases[] = {{DIFF_EASY, 2.0}, {DIFF_NORMAL, 2.7}, {DIFF_HARD, 3.4}, {DIFF_INSANE, 4.1}, {DIFF_ULTRA, 4.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        InitAllEnemies();
        InitAllParts();
        gScrollX = 0.0;
        gDifficulty = c.difficulty;
        gPlayerMapX = 600.0;   // far along the open rows above the wall
        gPlayerMapY = 80.0;
        Enemy* e = SpawnEnemy(64 + 31, 0, 0, nullptr, 0, 0, 0, 48.0, 80.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        bool reAimed = false;
        double fastest = 0.0;
        for (int f = 0; f < 200 && e->state == ENEMY_ACTIVE; ++f) {
            gScrollX += 1.0;
            const int16_t before = e->phase;
            UpdateEnemy(e, e->slotIndex);
            if (before == 12 && e->phase == 10) reAimed = true;
            if (reAimed && e->phase == 10) fastest = std::max(fastest, e->speed);
            if (reAimed && e->phase != 10) break;
        }
        ASSERT_TRUE(reAimed);
        EXPECT_NEAR(fastest, c.top, 1e-9);
    }
    gScrollX = 0.0;
    gDifficulty = DIFF_NORMAL;
}

// After a re-aim the chaser runs the distance to the ship plus 16: its speed climbs by 0.4
// toward the difficulty's top speed while the distance run is no more than that, then falls
// by 0.4 to a stand, and the frame it stands it re-aims again.
TEST_F(Stage6ChaserTest, AfterAReAimItRunsItsDistanceToTheShipPlusSixteenThenStands)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    for (uint16_t difficulty : {uint16_t{DIFF_EASY}, uint16_t{DIFF_ULTRA}}) {
        SCOPED_TRACE(difficulty);
        InitAllEnemies();
        InitAllParts();
        gScrollX = 0.0;
        gDifficulty = difficulty;
        const double top = 2.0 + 0.7 * difficulty;
        gPlayerMapX = 600.0;
        gPlayerMapY = 80.0;
        Enemy* e = SpawnEnemy(64 + 31, 0, 0, nullptr, 0, 0, 0, 48.0, 80.0);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        double length = -1.0, run = 0.0, speed = 0.0;
        int running = 0, slowing = 0;
        bool stood = false;
        for (int f = 0; f < 400 && e->state == ENEMY_ACTIVE && !stood; ++f) {
            gScrollX += 1.0;
            const int16_t before = e->phase;
            const double x = e->viewX, y = e->viewY;
            UpdateEnemy(e, e->slotIndex);
            if (before == 12 && e->phase == 10 && length < 0.0) {
                length = std::hypot(gPlayerMapX - e->mapX, gPlayerMapY - e->mapY) + 16.0;
                speed = e->speed;
                EXPECT_EQ(speed, 0.8);
                continue;
            }
            if (length < 0.0 || before != 10) continue;
            EXPECT_NEAR(std::hypot(e->viewX - x, e->viewY - y), speed, 1e-9) << "frame " << f;
            run += speed;
            speed = toward(speed, 0.4, run <= length ? top : 0.0);
            (run <= length ? running : slowing) += 1;
            EXPECT_NEAR(e->speed, speed, 1e-9) << "frame " << f;
            EXPECT_LE(e->speed, top);
            EXPECT_EQ(e->phase == 12, speed == 0.0) << "frame " << f;
            stood = e->phase == 12;
        }
        ASSERT_TRUE(stood);
        EXPECT_GT(running, 10);
        EXPECT_GT(slowing, 1);
        EXPECT_GT(run, length);
    }
    gScrollX = 0.0;
    gDifficulty = DIFF_NORMAL;
}

// A chaser already out of its wall and hunting, run through the enemy update while the
// view scrolls (so a wait is never a still screen); the frames on which its phase changes.
class Stage6ChaserHuntTest : public Stage6ChaserTest {
protected:
    static Enemy* Hunter(double x, double y, int heading, double speed)
    {
        Enemy* e = ChaserAt(x, y, heading);
        e->phase = 10;
        e->speed = speed;
        e->scratch1 = 48.0;   // run length
        return e;
    }

    static std::vector<std::pair<int, int16_t>> PhaseChanges(Enemy* e, int frames)
    {
        std::vector<std::pair<int, int16_t>> changes;
        int16_t phase = e->phase;
        for (int f = 1; f <= frames && e->state == ENEMY_ACTIVE; ++f) {
            gScrollX -= 1.0;
            UpdateEnemy(e, e->slotIndex);
            if (e->phase != phase) changes.emplace_back(f, phase = e->phase);
        }
        return changes;
    }
};

TEST_F(Stage6ChaserHuntTest, RunMovesOnTheHeadingItHadBeforeThisFrameTurn)
{
    Enemy* e = Hunter(10 * 32 + 16, 2 * 32 + 16, 0, 2.0);
    gPlayerMapX = e->mapX;
    gPlayerMapY = e->mapY - 1000.0;   // straight up: it turns from 0 toward 768
    const double x0 = e->mapX, y0 = e->mapY;
    UpdateEnemy(e, e->slotIndex);
    EXPECT_EQ(e->angleF, 1016.0);
    EXPECT_EQ(e->mapX, x0 + 2.0);
    EXPECT_EQ(e->mapY, y0) << "the turn shows in the next move";
    const double x1 = e->mapX, y1 = e->mapY;
    UpdateEnemy(e, e->slotIndex);
    EXPECT_LT(e->mapY, y1);
    EXPECT_GT(e->mapX, x1);
}

TEST_F(Stage6ChaserHuntTest, RunSlowsToAStopReAimsAndRunsAgain)
{
    Enemy* e = Hunter(10 * 32 + 16, 2 * 32 + 16, 0, 0.8);
    gPlayerMapX = e->mapX + 1000.0;   // straight ahead
    gPlayerMapY = e->mapY;
    // 48 px at up to 2.7 a frame on NORMAL, slowing by 0.4 to a stop; 7 frames of aim.
    const std::vector<std::pair<int, int16_t>> expected = {{26, 12}, {33, 10}};
    EXPECT_EQ(PhaseChanges(e, 33), expected);
    EXPECT_EQ(e->speed, 0.8);
    EXPECT_NEAR(e->scratch1, 1000.0 - (e->mapX - (10 * 32 + 16)) + 16.0, 1e-9) << "runs to the ship and 16 on";
    // On EASY at its top speed of 2 its 24th step ends exactly on the run's 48: it still
    // holds its speed there and slows only from the 25th (2.0 less 0.4 five times leaves a
    // rounding crumb, so it stands on the 30th), then aims for 7 frames.
    gDifficulty = DIFF_EASY;
    InitAllEnemies();
    InitAllParts();
    e = Hunter(10 * 32 + 16, 2 * 32 + 16, 0, 2.0);
    gPlayerMapX = e->mapX + 1000.0;
    gPlayerMapY = e->mapY;
    EXPECT_EQ(PhaseChanges(e, 37), (std::vector<std::pair<int, int16_t>>{{30, 12}, {37, 10}}));
    gDifficulty = DIFF_NORMAL;
}

TEST_F(Stage6ChaserHuntTest, WallContactBouncesItBackForSixteenFrames)
{
    // Heading down onto the wall of row 5 (its top at y 160), the ship beyond it.
    Enemy* e = Hunter(4 * 32 + 16, 3 * 32 + 16, 256, 0.8);
    gPlayerMapX = e->mapX;
    gPlayerMapY = e->mapY + 1000.0;
    const std::vector<std::pair<int, int16_t>> changes = PhaseChanges(e, 30);
    const std::vector<std::pair<int, int16_t>> expected = {{14, 11}, {30, 10}};
    EXPECT_EQ(changes, expected);
    EXPECT_GT(e->angleF, 512.0) << "reflected off the wall, heading up";
    EXPECT_EQ(e->speed, 0.8);
    EXPECT_EQ(e->state, ENEMY_ACTIVE);
    // Off again it runs 48 from 0.8, as any run does, and stops to re-aim after 26 frames.
    const std::vector<std::pair<int, int16_t>> run = {{26, 12}};
    EXPECT_EQ(PhaseChanges(e, 26), run);
}

// The heading a wall contact sends it to: reflected off the surface (the wall's top turns a
// heading of 256 to 769), or, on the second
// contact in a row that comes right at the start of a run, half a turn further round.
TEST_F(Stage6ChaserHuntTest, ASecondBounceRightAfterTheStartOfARunTurnsItBackTheWayItCame)
{
    // Bounces counted and run frames before the contact -> heading to turn to, bounces after.
    struct Case { int32_t bounces, runFrames, heading, bouncesAfter; };
    const Case cases[] = {{0, 0, 769, 1}, {1, 0, 257, 0}, {1, 5, 769, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bounces " << c.bounces << " run frames " << c.runFrames);
        InitAllEnemies();
        InitAllParts();
        // Heading down onto the top of the wall (y 160), within a step of it.
        Enemy* e = Hunter(4 * 32 + 16, 143.6, 256, 0.8);
        e->auxA[0] = c.runFrames;
        e->auxA[1] = c.bounces;
        gPlayerMapX = e->mapX;
        gPlayerMapY = e->mapY + 1000.0;
        const std::vector<std::pair<int, int16_t>> expected = {{1, 11}};
        EXPECT_EQ(PhaseChanges(e, 1), expected);
        EXPECT_EQ(e->childCount, c.heading);
        EXPECT_EQ(e->auxA[1], c.bouncesAfter);
        EXPECT_EQ(e->mapY, 143.6) << "back where it was before the contact";
        // Facing its new heading it waits sixteen frames, however many bounces it counts.
        const std::vector<std::pair<int, int16_t>> wait = {{16, 10}};
        EXPECT_EQ(PhaseChanges(e, 16), wait);
        if (c.heading == 257) {
            // Turned back onto the wall, it meets it again on its first run frame and waits
            // once more: 34 frames in one place on the map, short of the 49 that burst it.
            const std::vector<std::pair<int, int16_t>> again = {{1, 11}, {17, 10}};
            EXPECT_EQ(PhaseChanges(e, 17), again);
            EXPECT_EQ(e->mapY, 143.6);
            EXPECT_EQ(e->state, ENEMY_ACTIVE);
        }
    }
}

// Past its 5120th frame it no longer turns to the ship: it speeds up on its heading, leaves
// the view like anything else and dies at the first wall it meets.
TEST_F(Stage6ChaserHuntTest, GivenUpItRunsStraightOnAndDiesAtTheFirstWall)
{
    Enemy* e = Hunter(4 * 32 + 16, 3 * 32 + 16, 256, 0.8);
    e->age = 5121;
    gPlayerMapX = e->mapX;
    gPlayerMapY = e->mapY - 1000.0;   // straight up: a hunter would turn round
    std::vector<double> speeds;
    for (int f = 0; f < 40 && e->state == ENEMY_ACTIVE; ++f) {
        gScrollX -= 1.0;
        UpdateEnemy(e, e->slotIndex);
        EXPECT_EQ(e->angleF, 256.0);
        EXPECT_EQ(e->cullMargin, 32.0);
        EXPECT_EQ(e->phase, 10);
        speeds.push_back(e->speed);
    }
    EXPECT_EQ(e->state, ENEMY_DYING) << "killed by the wall, not bounced";
    ASSERT_GE(speeds.size(), 5u);
    EXPECT_NEAR(speeds[0], 1.2, 1e-9);
    EXPECT_NEAR(speeds.back(), 2.7, 1e-9) << "at the top speed";
    EXPECT_GT(e->mapY + 16.0, 160.0 - 2.7) << "at the wall";
}

// A chaser that bursts while its core still glows explodes once: the core goes with it and
// does not send it back to dying.
TEST_F(Stage6ChaserHuntTest, ABurstWithItsCoreStillGlowingExplodesOnce)
{
    Enemy* e = Hunter(10 * 32 + 16, 2 * 32 + 16, 0, 0.0);
    e->phase = 11;   // waiting after a wall contact, on a still screen
    e->childCount = 512;
    Part* core = &gParts[e->partsB[0]];
    ASSERT_EQ(core->typeId, 31);
    auto effects = [] {
        int n = 0;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) n += gEffects[i].state != EFFECT_FREE ? 1 : 0;
        return n;
    };
    std::vector<int> counts;
    std::vector<std::vector<int>> heard;
    SoundRequests sounds;
    for (int f = 0; f < 12; ++f) {
        SoundRequests::Clear();
        UpdateEnemy(e, e->slotIndex);
        counts.push_back(effects());
        if (!SoundRequests::Requested().empty()) heard.push_back(SoundRequests::Requested());
    }
    EXPECT_LT(e->typeId, 0) << "freed";
    // The enemy death sound of the second set, in its one frame.
    EXPECT_EQ(heard, (std::vector<std::vector<int>>{{36}}));
    EXPECT_LT(core->typeId, 0);
    ASSERT_GT(counts.back(), 0);
    // The explosion's effects come in one frame and never again.
    const auto first = std::find_if(counts.begin(), counts.end(), [](int n) { return n > 0; });
    EXPECT_TRUE(std::all_of(first, counts.end(), [&](int n) { return n == *first; }));
}

}  // namespace
