// Stage 5 gravity: the switch's flip through exactly 0.0, the falling blocks' landing and
// thump, their hold at the view's edges and their start from rest when made as a child, a
// gravity of 0.0 that moves nothing, the fixed forms that are solid or only a picture, the
// flyer emitter's start and release spacing, and the gravity maze built from the file of
// its difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "playfield/enemy_update.h"
#include "playfield/obstacle_collision.h"
#include "playfield/spawn_codes.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_gravity.h"
#include "tests/file_fixtures.h"
#include "tests/fmf_fixture.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage5GravityTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gSeVolume = 100;
        // A floor at row 10 and a ceiling at row 0 over 40 columns.
        std::vector<std::vector<int>> rows(12, std::vector<int>(40, 0));
        for (int c = 0; c < 40; ++c) rows[0][c] = rows[10][c] = 1;
        UseCollisionGrid(rows);
    }

    void TearDown() override
    {
        gGravity = GRAVITY_DEFAULT;
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static Enemy* Spawn(int type, int subType, double x, double y)
    {
        return SpawnEnemyOfType(64, type, static_cast<int16_t>(subType), nullptr, 0, 0, 0, 0, x, y);
    }
};

TEST_F(Stage5GravityTest, SwitchFlipsGravityThroughExactlyZero)
{
    // Start gravity, where the switch stands -> the distinct gravity values seen, in order.
    struct Case { double start; double viewY; std::vector<double> trace; };
    const double g = S5_GRAVITY;
    const Case cases[] = {
        {-g, 100.0, {-g, 0.0, g}},
        {g, -100.0, {g, 0.0, -g}},
        {g, 100.0, {g}},   // already down: it fades in and out and leaves gravity alone
        {-g, 0.0, {-g, 0.0, g}},   // on the middle line it counts as the lower half
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.start;
        SoundRequests sounds;
        Enemy* sw = Spawn(26, 0, 384.0, 192.0 + c.viewY);
        ASSERT_NE(sw, nullptr);
        EnemyS5_GravitySwitch(sw);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{49}) << "the gravity sound as it appears";
        // It shows 32 px off the view's middle, on the side of the half it stands in.
        EXPECT_EQ(sw->viewX, 0.0);
        EXPECT_EQ(sw->viewY, c.viewY >= 0.0 ? 32.0 : -32.0);
        std::vector<double> seen{gGravity};
        int frames = 0;
        while (sw->state != ENEMY_REMOVE && frames++ < 200) {
            EnemyS5_GravitySwitch(sw);
            if (gGravity != seen.back()) seen.push_back(gGravity);
        }
        EXPECT_EQ(seen, c.trace) << c.start << " " << c.viewY;
        EXPECT_EQ(sw->state, ENEMY_REMOVE);
        EXPECT_EQ(sw->phase, 1);
        EXPECT_EQ(sw->partCountB, 10) << "the arrow";
    }
}

TEST_F(Stage5GravityTest, SwitchStartsFadingOutOnTheFrameGravitySettles)
{
    gGravity = -S5_GRAVITY;
    Enemy* sw = Spawn(26, 0, 384.0, 192.0 + 100.0);
    ASSERT_NE(sw, nullptr);
    int frames = 0;
    while (gGravity != S5_GRAVITY && frames++ < 100) UpdateEnemy(sw, sw->slotIndex);
    ASSERT_EQ(gGravity, S5_GRAVITY);
    EXPECT_EQ(sw->phase, 1);
    EXPECT_EQ(sw->alpha, 247) << "the fade-out's first step belongs to the settling frame";
    // 32 frames of fading in after the set-up frame, the flip's second frame, 31 more of
    // fading out.
    EXPECT_EQ(frames, 34);
    while (sw->state == ENEMY_ACTIVE && frames++ < 200) UpdateEnemy(sw, sw->slotIndex);
    EXPECT_EQ(frames, 65);
}

// The switch's arrow is ten chevrons 8 px apart that each run 1 px a frame away from it,
// jumping back at 80, shown at the switch's alpha times a factor that eases to 0.5 by 0.05
// until 64 out and fades to 0 by 0.1 over the last 16 steps.
TEST_F(Stage5GravityTest, ArrowChevronsRunOutwardWrapAtEightyAndFadeOverTheirLastSixteen)
{
    gGravity = -S5_GRAVITY;
    Enemy* sw = Spawn(26, 0, 384.0, 192.0 + 100.0);
    ASSERT_NE(sw, nullptr);
    UpdateEnemy(sw, sw->slotIndex);
    ASSERT_EQ(sw->state, ENEMY_ACTIVE);
    ASSERT_EQ(sw->partCountB, 10);
    double offset[10], factor[10];
    for (int k = 0; k < 10; ++k) {
        const Part* p = PieceB(sw, k);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->state, PART_ACTIVE);
        EXPECT_EQ(p->radius, 32.0);
        EXPECT_EQ(p->blendMode, DRAWBLEND_ALPHA);
        EXPECT_EQ(p->frame, 0);
        EXPECT_EQ(p->offsetY, -8.0 * k);
        offset[k] = -8.0 * k;
        factor[k] = 0.5;
    }
    bool wrapped = false, faded = false;
    for (int f = 1; f <= 60 && sw->state == ENEMY_ACTIVE; ++f) {
        UpdateEnemy(sw, sw->slotIndex);
        for (int k = 0; k < 10; ++k) {
            const Part* p = PieceB(sw, k);
            EXPECT_EQ(p->alpha, static_cast<int>(sw->alpha * factor[k])) << "chevron " << k << ", frame " << f;
            offset[k] -= 1.0;
            if (offset[k] <= -80.0) {
                offset[k] = 0.0;
                wrapped = true;
            }
            factor[k] = offset[k] >= -64.0 ? std::min(factor[k] + 0.05, 0.5) : std::max(factor[k] - 0.1, 0.0);
            faded = faded || factor[k] == 0.0;
            EXPECT_EQ(p->offsetY, offset[k]) << "chevron " << k << ", frame " << f;
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(faded);
}

TEST_F(Stage5GravityTest, FallingBlockSnapsToItsWallAndThumpsOnlyWhenFast)
{
    // Gravity, drop height above the landing point -> landed map y, thump.
    // The small block's bottom is 31: it lands at the floor (row 10) at y = 320 - 31 = 289,
    // against the ceiling (row 0) at y = 32 + 31 = 63.
    struct Case { double gravity; double dropFrom; double landedY; bool thumps; };
    const double g = S5_GRAVITY;
    const Case cases[] = {
        {g, 289.0, 289.0, false},    // settled where it was placed, nothing to fall
        {-g, 63.0, 63.0, false},
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        gGravity = c.gravity;
        gShakeOn = 0;
        // The spawn shift moves the block by (+48, +16) from its placement.
        Enemy* b = Spawn(25, 0, 200.0 - 48.0, c.dropFrom - 16.0 - 20.0);
        ASSERT_NE(b, nullptr);
        EnemyS5_GravityBlock(b);
        EXPECT_EQ(b->mapY, c.landedY) << c.gravity;
        for (int i = 0; i < 5; ++i) EnemyS5_GravityBlock(b);
        EXPECT_EQ(gShakeOn != 0, c.thumps);
    }
    // Beyond the grid's last column nothing stops it: the settling gives up after 24
    // steps of 16, 384 px from where it was placed, either way.
    for (const double gravity : {g, -g}) {
        InitAllEnemies();
        gGravity = gravity;
        Enemy* loose = Spawn(25, 0, 1400.0 - 48.0, 100.0 - 16.0);
        ASSERT_NE(loose, nullptr);
        EnemyS5_GravityBlock(loose);
        EXPECT_EQ(loose->mapY, gravity > 0.0 ? 100.0 + 384.0 : 100.0 - 384.0) << gravity;
    }
    // Gravity turns over under a block resting on the floor: it falls 226 px up to the
    // ceiling and lands fast enough to thump; a short fall lands silently.
    InitAllEnemies();
    gGravity = g;
    Enemy* b = Spawn(25, 0, 200.0 - 48.0, 250.0);
    EnemyS5_GravityBlock(b);
    ASSERT_EQ(b->mapY, 289.0);
    gGravity = -g;
    gShakeOn = 0;
    SoundRequests sounds;
    int frames = 0;
    while (b->mapY != 63.0 && frames++ < 200) EnemyS5_GravityBlock(b);
    EXPECT_EQ(b->mapY, 63.0);
    EXPECT_EQ(gShakeOn, 1) << "a fall of 226 px lands at more than 2 px a frame";
    EXPECT_EQ(gShakeDuration, 4);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{51}) << "the thump";
    SoundRequests::Clear();
    EXPECT_EQ(b->velY, 0.0);
    gGravity = g;
    gShakeOn = 0;
    b->mapY = 280.0;   // 9 px above the floor
    frames = 0;
    while (b->mapY != 289.0 && frames++ < 200) EnemyS5_GravityBlock(b);
    EXPECT_EQ(b->mapY, 289.0);
    EXPECT_EQ(gShakeOn, 0) << "a short fall lands silently";
    EXPECT_TRUE(SoundRequests::Requested().empty());
    // Landing at exactly 2 px a frame already thumps, either way; just under it does not.
    // A gravity of 4 adds exactly 1 a frame, so the landing speed is known to the bit.
    struct Edge { double gravity; double startY; double velY; double landedY; bool thumps; };
    const Edge edges[] = {
        {4.0, 288.0, 1.0, 289.0, true},
        {4.0, 288.125, 0.875, 289.0, false},
        {-4.0, 63.5, -1.0, 63.0, true},
        {-4.0, 63.5, -0.875, 63.0, false},
    };
    for (const Edge& c : edges) {
        gGravity = c.gravity;
        gShakeOn = 0;
        SoundRequests::Clear();
        b->mapY = c.startY;
        b->velY = c.velY;
        EnemyS5_GravityBlock(b);
        EXPECT_EQ(b->mapY, c.landedY) << c.gravity << " " << c.velY;
        EXPECT_EQ(gShakeOn != 0, c.thumps) << c.gravity << " " << c.velY;
        EXPECT_EQ(SoundRequests::Requested().size(), c.thumps ? 1u : 0u) << c.velY;
        EXPECT_EQ(b->velY, 0.0);
    }
    SoundRequests::Clear();
}

TEST_F(Stage5GravityTest, FallingBlockPlacedAtAViewEdgeIsHeldThereWhateverItSettledOn)
{
    // Gravity, view y after the spawn shift -> view y after the set-up. The edge test reads
    // the height it was placed at, before the settling: one placed low is held 31 px above
    // the bottom edge even when gravity takes it up, one placed high 31 px below the top.
    // The floor (row 10) is at view y 128, the ceiling (row 0) ends at view y -160.
    struct Case { double gravity; double placedY; double viewY; };
    const double g = S5_GRAVITY;
    const Case cases[] = {
        {g, 16.0, 128.0 - 31.0},   // off the edges: it settles on the floor
        {g, 176.0, 161.0},
        {-g, 176.0, 161.0},
        {-g, -184.0, -161.0},
        {g, -184.0, -161.0},
        {g, 161.0, 161.0},         // at the limit itself
        {-g, 160.0, -160.0 + 31.0},   // just short of it: it rises to the ceiling
    };
    for (const Case& c : cases) {
        InitAllEnemies();
        gGravity = c.gravity;
        Enemy* b = Spawn(25, 0, 200.0 - 48.0, 192.0 + c.placedY - 16.0);
        ASSERT_NE(b, nullptr);
        UpdateEnemy(b, b->slotIndex);
        ASSERT_EQ(b->state, ENEMY_ACTIVE);
        EXPECT_EQ(b->viewY, c.viewY) << c.gravity << " " << c.placedY;
        EXPECT_EQ(b->mapY, c.viewY + 192.0) << c.gravity << " " << c.placedY;
    }
}

// A block held at a view edge stays there, still, while gravity presses it there or is
// exactly zero (as it is for a frame of every switch); gravity turning away from it lets it
// go from that edge, never from the other one.
TEST_F(Stage5GravityTest, FallingBlockAtAViewEdgeStaysWhileGravityPressesOrIsZeroAndLeavesItOtherwise)
{
    // Gravity at the set-up, where it was placed, the edge it is held at; then the gravity
    // it meets and its view y over the next three frames.
    struct Case { double setUpGravity, placedY, edge, gravity; double y[3]; };
    const double g = S5_GRAVITY, q = S5_GRAVITY * 0.25;
    const Case cases[] = {
        {g, 176.0, 161.0, g, {161.0, 161.0, 161.0}},
        {g, 176.0, 161.0, 0.0, {161.0, 161.0, 161.0}},
        {g, 176.0, 161.0, -g, {161.0, 161.0 - q, 161.0 - 3 * q}},
        {-g, -184.0, -161.0, -g, {-161.0, -161.0, -161.0}},
        {-g, -184.0, -161.0, 0.0, {-161.0, -161.0, -161.0}},
        {-g, -184.0, -161.0, g, {-161.0, -161.0 + q, -161.0 + 3 * q}},
    };
    // Open water from edge to edge: nothing to land on but the view's edges.
    UseCollisionGrid(std::vector<std::vector<int>>(12, std::vector<int>(40, 0)));
    for (const Case& c : cases) {
        InitAllEnemies();
        gGravity = c.setUpGravity;
        Enemy* b = Spawn(25, 0, 200.0 - 48.0, 192.0 + c.placedY - 16.0);
        ASSERT_NE(b, nullptr);
        UpdateEnemy(b, b->slotIndex);
        for (int i = 0; i < 4; ++i) UpdateEnemy(b, b->slotIndex);
        ASSERT_EQ(b->viewY, c.edge) << c.setUpGravity;
        ASSERT_EQ(b->velY, 0.0);
        gGravity = c.gravity;
        for (int f = 0; f < 3; ++f) {
            UpdateEnemy(b, b->slotIndex);
            EXPECT_NEAR(b->viewY, c.y[f], 1e-9) << "edge " << c.edge << ", gravity " << c.gravity << ", frame " << f;
        }
    }
}

TEST_F(Stage5GravityTest, FixedFormsSitOnTheirParentAndOnlyTheBlocksAreSolid)
{
    // Sub-type, angle -> the shift from the maze cell's corner to its centre, its radius,
    // whether a probe through its centre meets it. The bar lies along x, or stands upright
    // when turned a quarter either way.
    struct Case { int sub; int angle; double shiftX, shiftY; double radius; bool solid; };
    const Case cases[] = {
        {7, 0, 32.0, 32.0, 32.0, true},     {3, 0, 32.0, 32.0, 32.0, true},   {8, 0, 128.0, 128.0, 160.0, false},
        {1, 0, 128.0, 32.0, 128.0, true},   {5, 512, 128.0, 32.0, 128.0, true},
        {1, 256, 32.0, 128.0, 128.0, true}, {5, 768, 32.0, 128.0, 128.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-type " << c.sub << ", angle " << c.angle);
        InitAllEnemies();
        FreeAllObstacles();
        Enemy* parent = MakeEnemy(300, 600.0, 180.0);
        Enemy* b = SpawnEnemyOfType(64, 25, static_cast<int16_t>(c.sub), parent, c.angle, 0, 0, 0, 16.0, -8.0);
        ASSERT_NE(b, nullptr);
        UpdateEnemy(b, b->slotIndex);
        ASSERT_EQ(b->state, ENEMY_ACTIVE) << c.sub;
        EXPECT_EQ(b->radius, c.radius) << c.sub;
        EXPECT_EQ(b->mapX, 600.0 + 16.0 + c.shiftX) << c.sub;
        EXPECT_EQ(b->mapY, 180.0 - 8.0 + c.shiftY) << c.sub;
        const double x = b->mapX, y = b->mapY;
        EXPECT_EQ(CollideSegmentWithObstacles(4, x, y, x - 100.0, y) >= 0, c.solid) << c.sub;
        parent->mapX += 10.0;   // it rides along with its parent
        UpdateEnemy(b, b->slotIndex);
        EXPECT_EQ(b->mapX, x + 10.0) << c.sub;
    }
}

// The two falling forms, the small block (sub-types 0, 4) and the long one (6, 9-15): how far
// the spawn shifts them, how far out from the centre they are solid, and how far past the
// view's side they may go before they are dropped.
TEST_F(Stage5GravityTest, FallingBlocksOfBothSizesAreSolidToTheirEdgesAndKeptToTheirMargins)
{
    struct Case { int sub; double shiftX; double halfWidth; double margin; };
    const Case cases[] = {{0, 48.0, 63.0, 80.0},   {4, 48.0, 63.0, 80.0},   {6, 112.0, 127.0, 144.0},
                          {9, 112.0, 127.0, 144.0}, {15, 112.0, 127.0, 144.0}};
    gGravity = 0.0;   // nothing falls: the block stays where its set-up put it
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-type " << c.sub);
        for (const double past : {-0.5, 0.5}) {
            InitAllEnemies();
            FreeAllObstacles();
            gScrollX = 0.0;
            Enemy* b = Spawn(25, c.sub, 200.0, 150.0);
            ASSERT_NE(b, nullptr);
            UpdateEnemy(b, b->slotIndex);
            ASSERT_EQ(b->state, ENEMY_ACTIVE);
            EXPECT_EQ(b->mapX, 200.0 + c.shiftX);
            EXPECT_EQ(b->mapY, 150.0 + 16.0);
            const double x = b->mapX, y = b->mapY;
            // A short drop onto its top, half a pixel inside and outside each end.
            for (const double side : {-1.0, 1.0}) {
                const double in = x + side * (c.halfWidth - 0.5), out = x + side * (c.halfWidth + 0.5);
                EXPECT_GE(CollideSegmentWithObstacles(0, in, y - 20.0, in, y), 0) << side;
                EXPECT_LT(CollideSegmentWithObstacles(0, out, y - 20.0, out, y), 0) << side;
            }
            // The view moves right until the block lies `past` beyond its margin off the left.
            gScrollX = -(x + 384.0 + c.margin + past - 384.0);
            UpdateEnemy(b, b->slotIndex);
            EXPECT_EQ(b->state == ENEMY_REMOVE, past > 0.0) << "view x " << b->viewX;
        }
    }
    gScrollX = 0.0;
}

TEST_F(Stage5GravityTest, ZeroGravityMovesNoBlockAndEndsNoLoop)
{
    gGravity = 0.0;
    Enemy* b = Spawn(25, 6, 200.0, 150.0);
    ASSERT_NE(b, nullptr);
    EnemyS5_GravityBlock(b);
    const double y = b->mapY;
    EXPECT_EQ(y, 150.0 + 16.0) << "no settling at 0.0";
    for (int i = 0; i < 100; ++i) EnemyS5_GravityBlock(b);
    EXPECT_EQ(b->mapY, y);
    EXPECT_EQ(b->velY, 0.0);
}

// A falling block laid out as another enemy's child (as the maze lays out what its file
// holds) carries its cell offset in its velocity when it is made; it still starts from
// rest, and stays where it settled.
TEST_F(Stage5GravityTest, FallingBlockMadeAsAChildStartsFromRest)
{
    // Sub-type, gravity -> the map y it keeps (placed at y 150, +16 of spawn shift).
    struct Case { int sub; double gravity; double y; };
    const Case cases[] = {{0, 0.0, 166.0}, {6, 0.0, 166.0}, {0, S5_GRAVITY, 289.0}, {6, -S5_GRAVITY, 63.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sub-type " << c.sub << ", gravity " << c.gravity);
        InitAllEnemies();
        FreeAllObstacles();
        gGravity = c.gravity;
        Enemy* parent = MakeEnemy(300, 600.0, 180.0);
        Enemy* b = SpawnEnemyOfType(64, 25, static_cast<int16_t>(c.sub), parent, 0, 0, 0, 0, 200.0, 150.0);
        ASSERT_NE(b, nullptr);
        UpdateEnemy(b, b->slotIndex);
        ASSERT_EQ(b->state, ENEMY_ACTIVE);
        EXPECT_EQ(b->velY, 0.0);
        for (int i = 0; i < 20; ++i) {
            UpdateEnemy(b, b->slotIndex);
            EXPECT_EQ(b->mapY, c.y) << "frame " << i;
            EXPECT_EQ(b->mapX, 200.0 + (c.sub == 0 ? 48.0 : 112.0)) << "frame " << i;
        }
    }
}

TEST_F(Stage5GravityTest, EmitterWaitsForGravityTowardItsHalf)
{
    // Gravity, emitter half -> whether it starts counting.
    struct Case { double gravity; double viewY; bool starts; };
    const double g = S5_GRAVITY;
    const Case cases[] = {{g, 100.0, true}, {-g, 100.0, false}, {-g, -100.0, true}, {0.0, 100.0, false}};
    for (const Case& c : cases) {
        InitAllEnemies();
        gGravity = c.gravity;
        Enemy* em = Spawn(26, 1, 384.0, 192.0 + c.viewY);
        ASSERT_NE(em, nullptr);
        em->state = ENEMY_ACTIVE;   // as if it had entered the view
        em->cullMargin = -1.0;
        em->childCount = em->childrenLeft = 6;
        for (int i = 0; i < 3; ++i) EnemyS5_GravitySwitch(em);
        EXPECT_EQ(em->phase > 0, c.starts) << c.gravity << " " << c.viewY;
    }
}

TEST_F(Stage5GravityTest, EmitterReleasesSixFlyersAndEndsWhenTheyHaveEndedOrCouldNotBeHad)
{
    // Band 2 full or not -> flyers released; the emitter ends either way.
    for (bool bandFull : {false, true}) {
        InitAllEnemies();
        gGravity = GRAVITY_DEFAULT;
        Enemy* em = Spawn(26, 1, 384.0, 300.0);
        ASSERT_NE(em, nullptr);
        if (bandFull)
            for (int slot = ENEMY_BAND_START[2]; slot < ENEMY_BAND_LIMIT[2]; ++slot)
                if (&gEnemies[slot] != em) MakeEnemy(slot, 0.0, 0.0);
        em->state = ENEMY_ACTIVE;
        em->cullMargin = -1.0;
        em->childCount = em->childrenLeft = 6;
        int released = 0;
        for (int i = 0; i < 300 && em->state == ENEMY_ACTIVE; ++i) {
            EnemyS5_GravitySwitch(em);
            ++em->age;
            for (const Enemy& e : gEnemies) released += e.typeId == 12 && e.parent == em && e.age == 0 ? 1 : 0;
            for (Enemy& e : gEnemies)
                if (e.typeId == 12 && e.parent == em) ++e.age;
        }
        EXPECT_EQ(released, bandFull ? 0 : 6);
        if (!bandFull) {
            EXPECT_EQ(em->state, ENEMY_ACTIVE) << "waits for its flyers";
            em->childrenEnded = 6;
            EnemyS5_GravitySwitch(em);
        }
        EXPECT_EQ(em->state, ENEMY_DESTROYED) << bandFull;
    }
}

TEST_F(Stage5GravityTest, EmitterReleasesItsSixFlyers20FramesApartOncePastPhase64)
{
    // Gravity points away from the emitter (placed in the lower half) until it turns toward
    // it before frame `turned`: the phase is 1 in that frame and first above 64 sixty-four
    // frames later; the releases fall on the emitter's ages that are multiples of 20.
    const struct {
        int turned;
        int turnedAway;   // -1 never: once started, the phase runs on whatever gravity does
        int firstRelease;
    } cases[] = {
        {1, -1, 80},    // phase 65 in frame 65: the next multiple of 20
        {16, -1, 80},   // phase 65 in frame 80 itself
        {17, -1, 100},  // phase 64 in frame 80 is not enough
        {1, 30, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "turned " << c.turned << ", away " << c.turnedAway);
        InitAllEnemies();
        gScrollDir = 0;   // a view moving right: the emitter is in it at once
        gScrollSpeed = 1.0;
        gGravity = -S5_GRAVITY;
        Enemy* em = Spawn(26, 1, 384.0, 192.0 + 100.0);
        ASSERT_EQ(em, &gEnemies[ENEMY_BAND_START[2]]) << "its flyers come after it in the band";
        std::vector<int> releases;
        bool destroyedThenGone = false;
        for (int frame = 0; frame < c.firstRelease + 6 * 20 + 60; ++frame) {
            if (frame == c.turned) gGravity = S5_GRAVITY;
            if (frame == c.turnedAway) gGravity = -S5_GRAVITY;
            const int16_t before = em->state;
            UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
            if (before == ENEMY_DESTROYED) destroyedThenGone = em->state != ENEMY_DESTROYED;
            for (const Enemy& e : gEnemies)
                if (e.typeId == 12 && e.parent == em && e.age == 1) releases.push_back(frame);
        }
        std::vector<int> expected;
        for (int i = 0; i < 6; ++i) expected.push_back(c.firstRelease + 20 * i);
        EXPECT_EQ(releases, expected);
        // Once all six have ended the emitter is done, and goes the frame after.
        if (em->state == ENEMY_ACTIVE) em->childrenEnded = 6;
        for (int frame = 0; frame < 3; ++frame) {
            const int16_t before = em->state;
            UpdateEnemyRange(0, ENEMY_POOL_SIZE, gPlayerMapX, gPlayerMapY);
            if (before == ENEMY_DESTROYED) destroyedThenGone = em->state != ENEMY_DESTROYED;
        }
        EXPECT_TRUE(destroyedThenGone);
    }
}

// Writes the four maze files under a temporary data folder, the working folder while it
// lives.
class MazeFolder {
public:
    explicit MazeFolder(const FmfFixture& maze) : MazeFolder([&maze](const std::string&) { return maze; }) {}

    // A maze of its own for each file suffix ("e", "n", "h", "i").
    explicit MazeFolder(const std::function<FmfFixture(const std::string&)>& mazeFor)
        : previous_(std::filesystem::current_path())
    {
        const std::filesystem::path dir = temp_.path() / "data" / "map" / "stage05" / "meiro";
        std::filesystem::create_directories(dir);
        for (const char* d : {"e", "n", "h", "i"}) {
            const std::vector<uint8_t> bytes = mazeFor(d).Bytes();
            PutFile((dir / (std::string("meiro01_01_") + d + ".fmf")).string(), std::string(bytes.begin(), bytes.end()));
        }
        std::filesystem::current_path(temp_.path());
    }
    ~MazeFolder() { std::filesystem::current_path(previous_); }
    MazeFolder(const MazeFolder&) = delete;
    MazeFolder& operator=(const MazeFolder&) = delete;

private:
    TempFolder temp_;
    std::filesystem::path previous_;
};

TEST_F(Stage5GravityTest, MazeSpawnsWhatItsFileLaysOut)
{
    for (uint8_t bits : {8, 16}) {
        InitAllEnemies();
        const uint32_t empty = bits == 8 ? 0xFF : EMPTY_VALUE;
        auto chip = [bits](int n) { return bits == 8 ? static_cast<uint32_t>(n % 16 + (n / 16 << 8)) & 0xFF : ChipValue(n); };
        FmfFixture maze(4, 4, 4, bits, empty);
        maze.At(1, 1, 1) = ChipValue(64 + 25 + 1);             // a fixed block, no sub-type: 64 x 64
        maze.At(1, 2, 1) = ChipValue(64 + 26 + 1);             // a gravity switch, angle and sub-type given
        maze.At(2, 2, 1) = ChipValue(224 + 4);
        maze.At(3, 2, 1) = ChipValue(32 + 1);
        maze.At(1, 3, 3) = ChipValue(160 + 47 + 1);            // type 47: nothing
        // The ends of the angle (224..239) and sub-type (32..47) chips, and just past them.
        maze.At(1, 0, 0) = ChipValue(64 + 26 + 1);
        maze.At(2, 0, 0) = ChipValue(239);
        maze.At(3, 0, 0) = ChipValue(47);
        maze.At(1, 3, 0) = ChipValue(64 + 26 + 1);
        maze.At(2, 3, 0) = ChipValue(240);
        maze.At(3, 3, 0) = ChipValue(48);
        maze.At(1, 0, 3) = ChipValue(64 + 26 + 1);
        maze.At(2, 0, 3) = ChipValue(223);
        maze.At(3, 0, 3) = ChipValue(31);
        if (bits == 8) {
            // 8-bit values hold chips 0..15 only: just the first chip's code is readable.
            for (int l = 1; l < 4; ++l)
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) maze.At(l, c, r) = empty;
            maze.At(1, 1, 1) = chip(7);                        // code 6: band 0, type 30
        }
        MazeFolder folder(maze);
        gDifficulty = DIFF_INSANE;
        Enemy* m = Spawn(25, 2, 400.0, 400.0);
        ASSERT_NE(m, nullptr);
        EnemyS5_GravityBlock(m);
        ASSERT_EQ(m->state, ENEMY_ACTIVE) << int(bits);
        EXPECT_EQ(m->frame, -1) << "only its cells are drawn, not the maze's own sub-type cell";
        struct Child { int type, sub, angle; double dx, dy; };
        std::vector<Child> got;
        for (const Enemy& e : gEnemies) {
            if (e.typeId < 0 || e.parent != m) continue;
            got.push_back({e.typeId, e.frame, e.angle, e.velX, e.velY});
            EXPECT_EQ(e.spawnParam1, 0);
            EXPECT_EQ(e.spawnParam2, 0);
        }
        if (bits == 16) {
            // Row by row, each cell's corner offset from the maze's centre.
            const std::vector<Child> expected = {
                {26, 15, 960, -64.0, -64.0}, {26, 0, 0, 32.0, -64.0}, {25, 3, 0, -32.0, -32.0},
                {26, 1, 256, 0.0, -32.0},    {26, 0, 0, -64.0, 32.0},
            };
            ASSERT_EQ(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].type, expected[i].type) << i;
                EXPECT_EQ(got[i].sub, expected[i].sub) << i;
                EXPECT_EQ(got[i].angle, expected[i].angle) << i;
                EXPECT_EQ(got[i].dx, expected[i].dx) << i;
                EXPECT_EQ(got[i].dy, expected[i].dy) << i;
            }
        } else {
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0].type, 30);
        }
        gDifficulty = DIFF_NORMAL;
    }
}

// The maze reaches out half its diagonal: it goes once that far past the view's edge.
TEST_F(Stage5GravityTest, MazeGoesOnceHalfItsDiagonalPastTheView)
{
    FmfFixture maze(6, 2, 4, 16, EMPTY_VALUE);
    MazeFolder folder(maze);
    const double reach = std::hypot(96.0, 32.0);
    for (const double beyond : {-2.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << beyond << " px beyond its reach");
        InitAllEnemies();
        gGravity = 0.0;
        Enemy* m = Spawn(25, 2, 400.0, 400.0);
        ASSERT_NE(m, nullptr);
        EnemyS5_GravityBlock(m);
        ASSERT_EQ(m->state, ENEMY_ACTIVE);
        EXPECT_DOUBLE_EQ(m->radius, reach);
        // Its centre is half its size less half a cell from where it was placed.
        EXPECT_DOUBLE_EQ(m->mapX, 400.0 + 96.0 - 16.0);
        EXPECT_DOUBLE_EQ(m->mapY, 400.0 + 32.0 - 16.0);
        const double scrollX = gScrollX, scrollY = gScrollY;
        // The view moves until the maze's centre lies `reach + beyond` left of its left
        // edge, 100 px below its top.
        gScrollX = -m->mapX - reach - beyond;
        gScrollY = -m->mapY + 100.0;
        EnemyS5_GravityBlock(m);
        EXPECT_EQ(m->state == ENEMY_DESTROYED, beyond > 0.0);
        gScrollX = scrollX;
        gScrollY = scrollY;
    }
}

TEST_F(Stage5GravityTest, MazeReadsTheFileOfItsDifficulty)
{
    // Each file places one fixed block turned by its own quarter: e 64, n 128, h 192, i 256.
    MazeFolder folder([](const std::string& suffix) {
        FmfFixture maze(2, 2, 4, 16, EMPTY_VALUE);
        maze.At(1, 0, 0) = ChipValue(64 + 25 + 1);
        maze.At(2, 0, 0) = ChipValue(224 + 1 + static_cast<int>(std::string("enhi").find(suffix)));
        return maze;
    });
    struct Case { uint16_t difficulty; int angle; };
    const Case cases[] = {{DIFF_EASY, 64}, {DIFF_NORMAL, 128}, {DIFF_HARD, 192}, {DIFF_INSANE, 256}, {DIFF_ULTRA, 256}};
    for (const Case& c : cases) {
        InitAllEnemies();
        gDifficulty = c.difficulty;
        Enemy* m = Spawn(25, 2, 400.0, 400.0);
        ASSERT_NE(m, nullptr);
        EnemyS5_GravityBlock(m);
        ASSERT_EQ(m->state, ENEMY_ACTIVE) << c.difficulty;
        std::vector<int> angles;
        for (const Enemy& e : gEnemies)
            if (e.typeId == 25 && e.parent == m) angles.push_back(e.angle);
        EXPECT_EQ(angles, std::vector<int>{c.angle}) << c.difficulty;
    }
    gDifficulty = DIFF_NORMAL;
}

TEST_F(Stage5GravityTest, MazeWithoutItsFileIsRemovedAndSpawnsNothing)
{
    Enemy* m = Spawn(25, 2, 400.0, 400.0);
    ASSERT_NE(m, nullptr);
    EnemyS5_GravityBlock(m);
    EXPECT_EQ(m->state, ENEMY_REMOVE);
    int others = 0;
    for (const Enemy& e : gEnemies) others += e.typeId >= 0 && &e != m ? 1 : 0;
    EXPECT_EQ(others, 0);
}

// A maze laid out while gravity already points up starts its rise from rest: its first
// frame leaves it in place, then it gathers 0.03 px per frame.
TEST_F(Stage5GravityTest, MazeLaidOutUnderUpwardGravityRisesFromRest)
{
    FmfFixture maze(2, 2, 4, 16, EMPTY_VALUE);
    MazeFolder folder(maze);
    gScrollY = 192.0 - 1000.0;
    gGravity = -S5_GRAVITY;
    Enemy* m = Spawn(25, 2, 400.0, 1000.0);
    EnemyS5_GravityBlock(m);
    ASSERT_EQ(m->state, ENEMY_ACTIVE);
    const double lower = m->mapY;
    const double step = S5_GRAVITY * 0.125;
    for (const int steps : {0, 1, 3, 6, 10}) {
        EnemyS5_GravityBlock(m);
        EXPECT_NEAR(lower - m->mapY, steps * step, 1e-9);
    }
}

// While the view's right edge is from map x 2848 to 3360 the maze eases the scroll to half
// speed, elsewhere back to full, by 0.01 a frame.
TEST_F(Stage5GravityTest, MazeEasesTheScrollToHalfSpeedOnlyBetweenRightEdges2848And3360)
{
    FmfFixture maze(2, 2, 4, 16, EMPTY_VALUE);
    MazeFolder folder(maze);
    gScrollY = 192.0 - 1000.0;
    // The view's right edge in map x -> the scroll speed after a frame from 0.75.
    struct Case { double rightEdge; double speed; };
    const Case cases[] = {{2847.0, 0.76}, {2848.0, 0.74}, {3360.0, 0.74}, {3361.0, 0.76}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "right edge " << c.rightEdge);
        InitAllEnemies();
        gScrollX = 0.0;
        Enemy* m = Spawn(25, 2, 400.0, 1000.0);
        EnemyS5_GravityBlock(m);
        ASSERT_EQ(m->state, ENEMY_ACTIVE);
        gScrollX = 768.0 - c.rightEdge;
        gScrollSpeed = 0.75;
        EnemyS5_GravityBlock(m);
        EXPECT_NEAR(gScrollSpeed, c.speed, 1e-9);
    }
    gScrollX = 0.0;
}

TEST_F(Stage5GravityTest, MazeRidesGravityAndShakesOnlyOnArrival)
{
    FmfFixture maze(2, 2, 4, 16, EMPTY_VALUE);
    MazeFolder folder(maze);
    gScrollX = 0.0;
    gScrollY = 192.0 - 1000.0;
    Enemy* m = Spawn(25, 2, 400.0, 1000.0);
    EnemyS5_GravityBlock(m);
    ASSERT_EQ(m->state, ENEMY_ACTIVE);
    const double lower = m->mapY;
    gShakeOn = 0;
    SoundRequests sounds;
    for (int i = 0; i < 50; ++i) EnemyS5_GravityBlock(m);
    EXPECT_EQ(m->mapY, lower);
    EXPECT_EQ(gShakeOn, 0) << "resting at its lower limit it does not arrive again";
    EXPECT_TRUE(SoundRequests::Requested().empty());
    gGravity = -S5_GRAVITY;
    int frames = 0;
    // The view follows the maze, which would otherwise leave it and end.
    while (m->mapY != lower - 768.0 && frames++ < 400) {
        gScrollY = 192.0 - m->mapY;
        EnemyS5_GravityBlock(m);
    }
    EXPECT_EQ(m->mapY, lower - 768.0);
    EXPECT_NEAR(frames, 226, 2);
    EXPECT_EQ(gShakeOn, 1);
    // Its place on the screen follows the view wherever it scrolls.
    const double viewX = m->viewX;
    gScrollX -= 40.0;
    EnemyS5_GravityBlock(m);
    ASSERT_EQ(m->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(m->viewX, viewX - 40.0);
    EXPECT_DOUBLE_EQ(m->viewY, MapToViewY(m->mapY));
    EXPECT_EQ(gShakeDuration, 16);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{50}) << "the quake";
}

}  // namespace
