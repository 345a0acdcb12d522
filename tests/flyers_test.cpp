// The flyers: a homing flyer's life from spawn to death at a wall, contact
// with the ship, the water shooter's float and burst, the silent removal off view, and
// how the homing turn dies away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/balance_table.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/flyers.h"
#include "playfield/map_grids.h"
#include "playfield/player_shots.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class FlyersTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gBalance = kBuiltInBalance;
        UseCollisionGrid(std::vector<std::vector<int>>(14, std::vector<int>(30, 0)));
    }
    void TearDown() override
    {
        ResetStageMapGrids();
        gStandardSet = STDSET_1;
        gWaterSide = 0;
        gWaterLevel = 0;
        ObjectsTest::TearDown();
    }
    // A second-set homing flyer at (400, 200), heading -x, through its set-up frame, with
    // the ship far to its left.
    static Flyer* FlyingSet2Flyer()
    {
        gStandardSet = STDSET_2;
        gWaterLevel = 1000;
        gPlayerMapX = 100.0;
        gPlayerMapY = 200.0;
        SpawnFlyer(0, 400, 200, 512);
        Flyer* f = &gFlyers[0];
        UpdateFlyers();
        return f;
    }
    static int Effects()
    {
        int n = 0;
        for (const Effect& e : gEffects) n += e.state != EFFECT_FREE;
        return n;
    }
};

}  // namespace

TEST_F(FlyersTest, HomingFlyerLivesUntilItMeetsAWall)
{
    // A wall column at x 640..671; the ship beyond it.
    for (int r = 0; r < 14; ++r) gCollisionGrid[r][20] = 1;
    gPlayerMapX = 740;
    gPlayerMapY = 200;
    SpawnFlyer(0, 400, 200, 0);
    Flyer* f = &gFlyers[0];
    ASSERT_EQ(f->state, FLYER_NEW);
    UpdateFlyers();
    EXPECT_EQ(f->state, FLYER_ACTIVE);
    EXPECT_EQ(f->hitPoints, 10);
    EXPECT_DOUBLE_EQ(f->cullMargin, 128.0);
    int frames = 0;
    while (f->state == FLYER_ACTIVE && frames < 400) {
        UpdateFlyers();
        ++frames;
    }
    EXPECT_EQ(f->state, FLYER_DYING);
    EXPECT_LT(f->mapX, 672.0);
    const int before = Effects();
    UpdateFlyers();   // the explosion, then the slot is freed on the next pass
    EXPECT_GT(Effects(), before);
    EXPECT_EQ(f->state, FLYER_REMOVE);
    UpdateFlyers();
    EXPECT_EQ(f->kind, -1);
}

TEST_F(FlyersTest, ContactWithTheShip)
{
    struct Case {
        const char* name;
        uint16_t set;
        int32_t kind;
        int32_t deathTimer;
        uint8_t ceaseFire;
        bool hurt, flyerDies;
    };
    const Case cases[] = {
        {"set-1 homer: ship hit, flyer dies", STDSET_1, 0, 0, 0, true, true},
        {"shooter: ship hit, flyer survives", STDSET_2, 1, 0, 0, true, false},
        {"ship already dead: nothing", STDSET_1, 0, 50, 0, false, false},
        {"cease-fire: nothing", STDSET_1, 0, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllFlyers();
        gStandardSet = c.set;
        gDeathTimer = 0;
        gShieldGrace = 0;
        gShieldPoints = 0;
        gCeaseFire = 0;
        gWaterLevel = 1000;   // the shooter floats, far below
        SpawnFlyer(c.kind, 300, 200, 768);
        Flyer* f = &gFlyers[0];
        UpdateFlyers();   // set-up
        ASSERT_EQ(f->state, FLYER_ACTIVE);
        gPlayerMapX = f->mapX;
        gPlayerMapY = f->mapY;
        gDeathTimer = c.deathTimer;
        gCeaseFire = c.ceaseFire;
        const int32_t hp = f->hitPoints;
        UpdateFlyers();
        EXPECT_EQ(gDeathTimer != c.deathTimer, c.hurt);
        if (c.flyerDies) {
            EXPECT_NE(f->state, FLYER_ACTIVE);
        } else if (c.hurt) {
            EXPECT_EQ(f->hitPoints, hp - 128);
            EXPECT_EQ(f->flashTimer, 128 - 16) << "raised to 128, then lowered by the frame's drawing";
        } else {
            EXPECT_EQ(f->hitPoints, hp);
        }
    }
    gDeathTimer = 0;
    gCeaseFire = 0;
}

TEST_F(FlyersTest, ShooterFloatsThenBurstsIntoThirtyTwoBullets)
{
    gStandardSet = STDSET_2;
    gWaterSide = 1;
    gWaterLevel = 0.0;   // the water surface at view y 0 (map y 192)
    gPlayerMapX = -5000;
    SpawnFlyer(1, 384, 300, 768);   // thrown straight up from under the water
    Flyer* f = &gFlyers[0];
    std::vector<double> depths;
    int frames = 0;
    while (f->state == FLYER_ACTIVE || f->state == FLYER_NEW) {
        UpdateFlyers();
        if (f->phase == 3) depths.push_back(f->turnRate);
        if (++frames > 1000) break;
    }
    EXPECT_EQ(f->state, FLYER_DYING);
    ASSERT_FALSE(depths.empty());
    EXPECT_DOUBLE_EQ(depths.back(), 8.0);
    EXPECT_EQ(f->phaseTimer, 96);
    // A ring of 32, 32 apart from the way it faced, in that order, each 8 px out along its
    // own angle, at the scaled 2.4.
    std::vector<const Bullet*> ring;
    for (const Bullet& b : gBullets)
        if (b.typeId == 11) ring.push_back(&b);
    ASSERT_EQ(ring.size(), 32u);
    for (size_t k = 0; k < ring.size(); ++k) {
        const Bullet& b = *ring[k];
        EXPECT_EQ(b.angle, WrapAngleInt(f->drawAngle + 32 * static_cast<int>(k))) << "shot " << k;
        EXPECT_NEAR(b.mapX, f->mapX + 8.0 * gCosTable[b.angle], 1e-9);
        EXPECT_NEAR(b.mapY, f->mapY + 8.0 * gSinTable[b.angle], 1e-9);
        EXPECT_EQ(b.baseSpeed, 2.4);
        EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 2.4));
    }
}

// Bursting beyond the view's right edge, the shooter sends only the bullets of its ring
// that lie no more than 16 px off view, and still dies.
TEST_F(FlyersTest, ShooterBurstingOffViewSendsOnlyTheBulletsWithinSixteenPixels)
{
    gStandardSet = STDSET_2;
    gWaterSide = 1;
    gWaterLevel = 0.0;
    gPlayerMapX = -5000;
    for (const double beyond : {0.0, 12.0, 20.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << beyond << " px beyond the right edge");
        InitAllFlyers();
        InitAllBullets();
        SpawnFlyer(1, PLAYFIELD_WIDTH + beyond, 300, 768);   // thrown straight up
        Flyer* f = &gFlyers[0];
        for (int frames = 0; (f->state == FLYER_ACTIVE || f->state == FLYER_NEW) && frames < 1000; ++frames)
            UpdateFlyers();
        ASSERT_EQ(f->state, FLYER_DYING);
        ASSERT_EQ(f->mapX, PLAYFIELD_WIDTH + beyond);
        int want = 0;
        for (int a = 0; a < 1024; a += 32)
            want += beyond + 8.0 * gCosTable[WrapAngleInt(f->drawAngle + a)] <= 16.0;
        int ring = 0;
        for (const Bullet& b : gBullets) ring += b.typeId == 11 && b.state == BULLET_NEW;
        EXPECT_EQ(ring, want);
        if (beyond == 0.0) { EXPECT_EQ(ring, 32); }
        if (beyond == 30.0) { EXPECT_EQ(ring, 0); }
    }
}

// Each flyer's set-up: size, cull margin, hit points, hit circles and launch sound; then a
// hit that leaves it alive and one that kills it, each with its sounds in the flyer's set.
TEST_F(FlyersTest, EachFlyerSetsUpItsCirclesAndHitPointsAndSoundsItsHits)
{
    struct Circle { int radius, x, y; };
    const struct {
        const char* name;
        uint16_t set;
        int32_t kind;
        double radius, cull;
        int32_t hitPoints;
        std::vector<Circle> circles;
        int launch, hurt, hit;
    } cases[] = {
        {"first-set homer", STDSET_1, 0, 16.0, 128.0, 10, {{8, 0, 0}, {8, 8, 0}}, 25, 20, 17},
        {"second-set homer", STDSET_2, 0, 24.0, 128.0, 96, {{14, 0, 0}}, 41, 36, 33},
        {"shooter", STDSET_2, 1, 24.0, 240.0, 160, {{18, 0, 0}}, 42, 36, 33},
    };
    SoundRequests sounds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllFlyers();
        SoundRequests::Clear();
        gStandardSet = c.set;
        gPlayerMapX = -5000;
        SpawnFlyer(c.kind, 384, 200, 0);
        Flyer* f = &gFlyers[0];
        UpdateFlyers();
        ASSERT_EQ(f->state, FLYER_ACTIVE);
        EXPECT_EQ(f->radius, c.radius);
        EXPECT_EQ(f->cullMargin, c.cull);
        EXPECT_EQ(f->hitPoints, c.hitPoints);
        for (size_t i = 0; i < c.circles.size(); ++i) {
            EXPECT_EQ(f->hitRadius[i], c.circles[i].radius) << "circle " << i;
            EXPECT_EQ(f->hitOffsetX[i], c.circles[i].x) << "circle " << i;
            EXPECT_EQ(f->hitOffsetY[i], c.circles[i].y) << "circle " << i;
        }
        // A radius below 1 ends the list.
        EXPECT_LT(static_cast<int16_t>(f->hitRadius[c.circles.size()]), 1);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{c.launch});

        SoundRequests::Clear();
        DamageFlyer(c.hitPoints - 1, f);
        EXPECT_EQ(f->state, FLYER_ACTIVE);
        EXPECT_EQ(f->hitPoints, 1);
        EXPECT_EQ(f->flashTimer, 128);
        EXPECT_EQ(SoundRequests::Requested(), (std::vector<int>{c.hit, c.hurt}));
        SoundRequests::Clear();
        DamageFlyer(1, f);
        EXPECT_EQ(f->state, FLYER_DYING);
        EXPECT_EQ(f->hitPoints, 0);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{c.hurt});
        // Its end sounds as the hit did.
        SoundRequests::Clear();
        UpdateFlyers();
        EXPECT_EQ(f->state, FLYER_REMOVE);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{c.hurt});
    }
    // Killed more than its radius off view it leaves no explosion but still sounds its end.
    InitAllFlyers();
    InitAllEffects();
    gStandardSet = STDSET_1;
    SpawnFlyer(0, PLAYFIELD_WIDTH + 10, 200, 0);
    Flyer* f = &gFlyers[0];
    UpdateFlyers();
    ASSERT_EQ(f->state, FLYER_ACTIVE);
    f->mapX = PLAYFIELD_WIDTH + 17.0;   // radius 16
    f->state = FLYER_DYING;
    SoundRequests::Clear();
    UpdateFlyers();
    EXPECT_EQ(f->state, FLYER_REMOVE);
    EXPECT_EQ(Effects(), 0);
    EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{20});
}

TEST_F(FlyersTest, FarOffViewIsRemovedSilentlyAndKindOneOnSetOneIsNeverActive)
{
    SpawnFlyer(0, -500, 200, 0);   // 500 left of the view
    UpdateFlyers();
    EXPECT_EQ(gFlyers[0].state, FLYER_REMOVE);
    EXPECT_EQ(Effects(), 0);
    InitAllFlyers();
    SpawnFlyer(1, 300, 200, 0);
    for (int i = 0; i < 5; ++i) UpdateFlyers();
    EXPECT_EQ(gFlyers[0].state, FLYER_NEW);
}

// A new flyer is kept up to its own margin outside the view (128 pixels for the homing
// flyers, 240 for the shooter) and removed half a pixel further out, on either side.
TEST_F(FlyersTest, ANewFlyerIsKeptUpToItsOwnMarginOutsideTheView)
{
    const struct {
        uint16_t set;
        int16_t kind;
        double margin;
    } flyers[] = {{STDSET_1, 0, 128.0}, {STDSET_2, 0, 128.0}, {STDSET_2, 1, 240.0}};
    for (const auto& c : flyers) {
        for (const double side : {-1.0, 1.0}) {
            for (const double beyond : {0.0, 0.5}) {
                InitAllFlyers();
                gStandardSet = c.set;
                SpawnFlyer(c.kind, ViewToMapX(side * (384.0 + c.margin + beyond)), ViewToMapY(0.0), 0);
                UpdateFlyers();
                EXPECT_EQ(gFlyers[0].state, beyond == 0.0 ? FLYER_ACTIVE : FLYER_REMOVE)
                    << "set " << c.set << " kind " << c.kind << " side " << side << " beyond " << beyond;
            }
        }
    }
}

// A homing flyer turns by its full rate for 80 frames; from age 81 the rate falls by a
// 160th of its start each frame, so from age 240 on it flies straight. The start rate is
// 8000 over the difficulty's second balance column on the first set, 16000 over the
// third on the second. The flyer is held at the view's centre with the ship always well
// round to its left, so that it turns by all its rate allows.
TEST_F(FlyersTest, HomingFlyerTurnsAtItsFullRateForEightyFramesThenItsTurnDiesAwayOver160)
{
    const struct {
        uint16_t set;
        uint16_t difficulty;
        double rate;
    } cases[] = {
        {STDSET_1, DIFF_NORMAL, 8000.0 / kBuiltInBalance.values[DIFF_NORMAL][1]},
        {STDSET_1, DIFF_EASY, 8000.0 / kBuiltInBalance.values[DIFF_EASY][1]},
        {STDSET_2, DIFF_HARD, 16000.0 / kBuiltInBalance.values[DIFF_HARD][2]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " difficulty " << c.difficulty);
        InitAllFlyers();
        gStandardSet = c.set;
        gDifficulty = c.difficulty;
        SpawnFlyer(0, 384, 192, 0);
        Flyer* f = &gFlyers[0];
        UpdateFlyers();
        ASSERT_EQ(f->state, FLYER_ACTIVE);
        for (int frame = 0; frame < 260; ++frame) {
            f->viewX = f->viewY = 0.0;
            f->mapX = 384.0;
            f->mapY = 192.0;
            const double heading = f->angle;
            const int ahead = (static_cast<int>(heading) + 480) % 1024;
            gPlayerMapX = 384.0 + 300.0 * std::cos(ahead * 2.0 * std::numbers::pi / 1024.0);
            gPlayerMapY = 192.0 + 300.0 * std::sin(ahead * 2.0 * std::numbers::pi / 1024.0);
            const int32_t age = f->age;
            UpdateFlyers();
            ASSERT_EQ(f->state, FLYER_ACTIVE) << "age " << age;
            const double turned = std::fmod(f->angle - heading + 1536.0, 1024.0) - 512.0;
            const double want = age <= 80 ? c.rate : std::max(0.0, c.rate - (age - 80) * c.rate / 160.0);
            EXPECT_NEAR(turned, want, 1e-9) << "age " << age;
        }
    }
    gDifficulty = DIFF_NORMAL;
}

// A warp slash across a flyer cuts it once, in its first flying frame, with the slash's
// power, and leaves its spark on the front layer where the cut met the flyer: the spark's
// kind and size by the slash. The slash flies on, and cuts only along its segment, even
// where its end lies on the flyer; one that passes beside the flyer does nothing to it.
TEST_F(FlyersTest, ASlashCutsAFlyerOnceAndLeavesItsSparkInFront)
{
    const struct {
        const char* name;
        uint32_t kind;
        uint16_t level;
        double passBelow;
        double reach;   // past the flyer's centre
        int32_t damage;
        int32_t sparkKind;
        double sparkSpeed;
    } cases[] = {
        {"level-1 slash", SHOT_KIND_SLASH, 1, 0.0, 60.0, 320, 21, 0.0},
        {"level-3 slash", SHOT_KIND_SLASH, 3, 0.0, 60.0, 600, 25, 6.0},
        {"strong level-2 slash", SHOT_KIND_STRONG_SLASH, 2, 0.0, 60.0, 960, 9, 6.0},
        {"slash ending on the flyer", SHOT_KIND_SLASH, 2, 0.0, 0.0, 450, 25, 0.0},
        {"slash passing beside", SHOT_KIND_SLASH, 3, 40.0, 60.0, 0, -1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllFlyers();
        InitAllPlayerShots();
        InitAllEffects();
        Flyer* f = FlyingSet2Flyer();
        ASSERT_EQ(f->state, FLYER_ACTIVE);
        f->hitPoints = 2000;
        const double y = f->mapY + c.passBelow;
        SpawnPlayerShotInSlot(SLASH_SLOT_FIRST, static_cast<int32_t>(c.kind), c.level, f->mapX + c.reach, y,
                              f->mapX - 60.0, y);
        UpdatePlayerShots();   // the slash's set-up
        for (int frame = 0; frame < 3; ++frame) {
            UpdateFlyers();
            if (frame == 0) {
                int sparks = 0;
                for (int slot = 0; slot < EFFECT_POOL_SIZE; ++slot) {
                    const Effect& e = gEffects[slot];
                    if (e.state == EFFECT_FREE) continue;
                    ++sparks;
                    EXPECT_GE(slot, 400) << "on the front layer";
                    EXPECT_EQ(e.kind, c.sparkKind);
                    EXPECT_EQ(e.speed, c.sparkSpeed);
                    EXPECT_NEAR(e.mapY, y, 1e-9);
                    EXPECT_NEAR(e.mapX, f->mapX, 14.0 + gPlayerShots.hitRadius[SLASH_SLOT_FIRST][0]);
                }
                EXPECT_EQ(sparks, c.sparkKind < 0 ? 0 : 1);
            }
            UpdatePlayerShots();
        }
        EXPECT_EQ(f->hitPoints, 2000 - c.damage);
        EXPECT_EQ(gPlayerShots.state[SLASH_SLOT_FIRST], SHOT_FLYING) << "a slash passes through";
    }
}

// Slashes cut through: a second slash in the frame the first one kills the flyer still
// cuts it, with its own spark; the flyer ends that frame dying, at 0 hit points.
TEST_F(FlyersTest, ASecondSlashStillCutsAFlyerTheFirstKilledInTheSameFrame)
{
    Flyer* f = FlyingSet2Flyer();
    ASSERT_EQ(f->state, FLYER_ACTIVE);
    f->hitPoints = 100;   // the first slash's 320 kills it
    const double y0 = f->mapY;
    for (int i = 0; i < 2; ++i) {
        const double y = y0 + 4.0 * i;
        SpawnPlayerShotInSlot(SLASH_SLOT_FIRST + i, SHOT_KIND_SLASH, 1, f->mapX + 60.0, y, f->mapX - 60.0, y);
    }
    UpdatePlayerShots();   // the slashes' set-up
    ASSERT_EQ(gPlayerShots.state[SLASH_SLOT_FIRST], SHOT_FLYING);
    ASSERT_EQ(gPlayerShots.state[SLASH_SLOT_FIRST + 1], SHOT_FLYING);
    UpdateFlyers();
    EXPECT_EQ(f->state, FLYER_DYING);
    EXPECT_EQ(f->hitPoints, 0);
    std::vector<double> sparksAt;
    for (const Effect& e : gEffects)
        if (e.state != EFFECT_FREE && e.kind == 21) sparksAt.push_back(e.mapY);
    std::sort(sparksAt.begin(), sparksAt.end());
    ASSERT_EQ(sparksAt.size(), 2u) << "a spark for each slash";
    EXPECT_NEAR(sparksAt[0], y0, 1e-9);
    EXPECT_NEAR(sparksAt[1], y0 + 4.0, 1e-9);
}

// The homing flyer's picture steps every third frame of its age: on the first set 0..7
// once, then 4..7 over and over; on the second set 0..3 over and over.
TEST_F(FlyersTest, AHomingFlyerStepsItsPictureEveryThirdFrame)
{
    const struct {
        uint16_t set;
        std::vector<int32_t> frames;   // after each of the first 33 flying frames
    } cases[] = {
        {STDSET_1, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7}},
        {STDSET_2, {1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set);
        InitAllFlyers();
        gStandardSet = c.set;
        gPlayerMapX = 700.0;
        gPlayerMapY = 192.0;
        SpawnFlyer(0, 384, 192, 0);
        Flyer* f = &gFlyers[0];
        UpdateFlyers();
        ASSERT_EQ(f->state, FLYER_ACTIVE);
        // Held until its age is a multiple of 3, when the next frame steps the picture.
        for (int n = 0; n < 3 && f->age % 3 != 0; ++n) {
            f->viewX = f->viewY = 0.0;
            f->mapX = 384.0;
            f->mapY = 192.0;
            UpdateFlyers();
        }
        ASSERT_EQ(f->frame, 0);
        std::vector<int32_t> frames;
        for (int frame = 0; frame < 33; ++frame) {
            f->viewX = f->viewY = 0.0;
            f->mapX = 384.0;
            f->mapY = 192.0;
            UpdateFlyers();
            frames.push_back(f->frame);
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// The water shooter's picture: 0 to 4 on every second frame, then 4..7 round and round,
// one step every 8 frames while it flies and floats up, every 3 once it waits to burst.
TEST_F(FlyersTest, TheShooterStepsItsPictureFasterOnceItWaitsToBurst)
{
    gStandardSet = STDSET_2;
    gWaterSide = 1;
    gWaterLevel = 0.0;
    gPlayerMapX = -5000;
    SpawnFlyer(1, 384, 300, 768);
    Flyer* f = &gFlyers[0];
    UpdateFlyers();
    ASSERT_EQ(f->state, FLYER_ACTIVE);
    ASSERT_EQ(f->frame, 0);
    std::vector<int32_t> opening;
    std::vector<int> gapsFlying, gapsWaiting;
    int lastChange = 0, frame = 0;
    int32_t last = f->frame;
    while (f->state == FLYER_ACTIVE && frame < 1000) {
        UpdateFlyers();
        ++frame;
        if (frame <= 10) opening.push_back(f->frame);
        if (f->state != FLYER_ACTIVE || f->frame == last) continue;
        if (last >= 4) {
            EXPECT_EQ(f->frame, last == 7 ? 4 : last + 1) << "frame " << frame;
            (f->phase == 3 ? gapsWaiting : gapsFlying).push_back(frame - lastChange);
        }
        lastChange = frame;
        last = f->frame;
    }
    EXPECT_EQ(opening, (std::vector<int32_t>{0, 1, 1, 2, 2, 3, 3, 4, 4, 4}));
    ASSERT_GE(gapsFlying.size(), 3u);
    ASSERT_GE(gapsWaiting.size(), 20u);
    // The change into the waiting phase may cut one gap short.
    for (size_t i = 1; i < gapsFlying.size(); ++i) EXPECT_EQ(gapsFlying[i], 8) << "flying step " << i;
    for (size_t i = 1; i < gapsWaiting.size(); ++i) EXPECT_EQ(gapsWaiting[i], 3) << "waiting step " << i;
}

// A homing flyer slows from its launch speed to its cruising speed. On the first set it
// leaves at 4.0 scaled and settles on half that, a twentieth of the half each frame, so in
// 20 frames. On the second set it leaves at 2.4 under the water (1.6 above), unscaled, and
// heads for the scaled figure of the side of the surface it is on, 0.2 a frame; crossing the
// surface moves that aim. Held still with the ship dead ahead, so the heading stays 0.
TEST_F(FlyersTest, AHomingFlyersSpeedSettlesOnItsCruisingSpeedAndFollowsTheWater)
{
    const auto toward = [](double v, double step, double target) {
        return v < target ? std::min(v + step, target) : std::max(v - step, target);
    };
    const struct {
        uint16_t set;
        double startY;    // map y; the surface is at map y 192
        double crossAt;   // map y it is moved to after 12 frames
        double launch;
        double cruiseUnder, cruiseAbove;
        bool scaledStep;  // the first set's step is a twentieth of the cruising speed
    } cases[] = {
        {STDSET_1, 292.0, 292.0, BalancedBulletSpeed(1, 4.0), BalancedBulletSpeed(1, 4.0) * 0.5,
         BalancedBulletSpeed(1, 4.0) * 0.5, true},
        {STDSET_2, 292.0, 100.0, 2.4, BalancedBulletSpeed(2, 2.4), BalancedBulletSpeed(2, 1.6), false},
        {STDSET_2, 100.0, 292.0, 1.6, BalancedBulletSpeed(2, 2.4), BalancedBulletSpeed(2, 1.6), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " from y " << c.startY);
        InitAllFlyers();
        gStandardSet = c.set;
        gWaterSide = 1;
        gWaterLevel = 0.0;
        SpawnFlyer(0, 384, static_cast<int32_t>(c.startY), 0);
        Flyer* f = &gFlyers[0];
        UpdateFlyers();
        ASSERT_EQ(f->state, FLYER_ACTIVE);
        EXPECT_NEAR(f->speed, c.launch, 1e-9);
        double want = c.launch;
        for (int frame = 1; frame <= 40; ++frame) {
            const double y = frame <= 12 ? c.startY : c.crossAt;
            f->mapX = 384.0;
            f->mapY = y;
            f->viewX = 0.0;
            f->viewY = y - 192.0;
            gPlayerMapX = 684.0;
            gPlayerMapY = y;
            UpdateFlyers();
            ASSERT_EQ(f->state, FLYER_ACTIVE) << "frame " << frame;
            const double cruise = y > 192.0 ? c.cruiseUnder : c.cruiseAbove;
            want = toward(want, c.scaledStep ? cruise / 20.0 : 0.2, cruise);
            EXPECT_NEAR(f->speed, want, 1e-9) << "frame " << frame;
            if (c.scaledStep && frame == 19) {
                EXPECT_GT(f->speed, cruise + 1e-3) << "still slowing";
            }
            if (c.scaledStep && frame == 20) {
                EXPECT_NEAR(f->speed, cruise, 1e-9) << "settled";
            }
        }
        EXPECT_NEAR(f->speed, f->mapY > 192.0 ? c.cruiseUnder : c.cruiseAbove, 1e-9);
    }
}

// A first-set homing flyer leaves a puff 9 pixels behind it every 8 frames of its age
// while it is in view; the second set's leaves none.
TEST_F(FlyersTest, AFirstSetHomingFlyerLeavesAPuffBehindItEveryEighthFrame)
{
    for (const uint16_t set : {STDSET_1, STDSET_2}) {
        SCOPED_TRACE(testing::Message() << "set " << set);
        InitAllFlyers();
        InitAllEffects();
        gStandardSet = set;
        gWaterLevel = 1000.0;
        SpawnFlyer(0, 384, 192, 0);
        Flyer* f = &gFlyers[0];
        UpdateFlyers();
        ASSERT_EQ(f->state, FLYER_ACTIVE);
        std::vector<int32_t> puffAges;
        for (int frame = 0; frame < 40; ++frame) {
            f->mapX = 384.0;
            f->mapY = 192.0;
            f->viewX = f->viewY = 0.0;
            gPlayerMapX = 684.0;
            gPlayerMapY = 192.0;
            const int32_t age = f->age;
            int before = 0;
            for (const Effect& e : gEffects) before += e.state != EFFECT_FREE;
            UpdateFlyers();
            int after = 0;
            for (const Effect& e : gEffects) {
                if (e.state == EFFECT_FREE) continue;
                ++after;
                if (after > before) {
                    EXPECT_EQ(e.kind, 26);
                    EXPECT_NEAR(e.mapX, f->mapX - 9.0, 1e-9);
                    EXPECT_NEAR(e.mapY, f->mapY, 1e-9);
                }
            }
            if (after > before) puffAges.push_back(age);
        }
        if (set == STDSET_1) {
            ASSERT_GE(puffAges.size(), 4u);
            for (size_t k = 1; k < puffAges.size(); ++k) EXPECT_EQ(puffAges[k] - puffAges[k - 1], 8);
            for (const int32_t age : puffAges) EXPECT_EQ(age % 8, 0) << "age " << age;
        } else {
            EXPECT_TRUE(puffAges.empty());
        }
    }
}

// The water shooter's flight, frame by frame: thrown, it takes half the gravity until it
// is out of the water; in the air its sideways speed dies by 0.05 a frame and it falls
// faster by 0.4 a frame; falling back to 8 pixels above the surface it lands there, its
// speed braking by 0.8 a frame while it dips by that speed; once still it sinks to 8
// pixels deep by 0.8 a frame.
TEST_F(FlyersTest, TheShooterRisesFallsLandsAndSinksAtItsOwnRates)
{
    const auto toward = [](double v, double step, double target) {
        return v < target ? std::min(v + step, target) : std::max(v - step, target);
    };
    gStandardSet = STDSET_2;
    gWaterSide = 1;
    gWaterLevel = 0.0;   // view y 0 is map y 192
    gPlayerMapX = -5000;
    SpawnFlyer(1, 384, 260, 736);   // up and a little to the left
    Flyer* f = &gFlyers[0];
    UpdateFlyers();
    ASSERT_EQ(f->state, FLYER_ACTIVE);
    ASSERT_LT(f->velX, -0.5);
    struct Snap { int32_t phase; double velX, velY, viewY, depth; };
    const auto snap = [f] { return Snap{f->phase, f->velX, f->velY, f->viewY, f->turnRate}; };
    Snap prev = snap();
    int framesIn[4] = {0, 0, 0, 0};
    for (int frame = 1; frame <= 300 && f->state == FLYER_ACTIVE; ++frame) {
        UpdateFlyers();
        if (f->state != FLYER_ACTIVE) break;
        const Snap cur = snap();
        SCOPED_TRACE(testing::Message() << "frame " << frame << " phase " << prev.phase);
        framesIn[prev.phase] += 1;
        switch (prev.phase) {
        case 0:
            EXPECT_DOUBLE_EQ(cur.velY, prev.velY + gGravity * 0.5);
            EXPECT_DOUBLE_EQ(cur.velX, prev.velX);
            EXPECT_EQ(cur.phase, prev.viewY <= 0.0 ? 1 : 0);
            break;
        case 1: {
            EXPECT_DOUBLE_EQ(cur.velX, toward(prev.velX, 0.05, 0.0));
            EXPECT_DOUBLE_EQ(cur.velY, prev.velY + 0.4);
            const bool lands = cur.velY > 0.0 && prev.viewY >= -8.0;
            EXPECT_EQ(cur.phase, lands ? 2 : 1);
            if (lands) {
                EXPECT_NEAR(cur.viewY, -8.0 + cur.velY, 1e-9);
            }
            break;
        }
        case 2:
            EXPECT_DOUBLE_EQ(cur.velX, toward(prev.velX, 0.05, 0.0));
            EXPECT_DOUBLE_EQ(cur.velY, toward(prev.velY, 0.8, 0.0));
            EXPECT_DOUBLE_EQ(cur.depth, prev.depth + cur.velY);
            EXPECT_NEAR(cur.viewY, -8.0 + prev.depth + cur.velY, 1e-9);
            EXPECT_EQ(cur.phase, cur.velY == 0.0 ? 3 : 2);
            break;
        default:
            EXPECT_DOUBLE_EQ(cur.velX, toward(prev.velX, 0.05, 0.0));
            EXPECT_DOUBLE_EQ(cur.depth, toward(prev.depth, 0.8, 8.0));
            EXPECT_EQ(cur.phase, 3);
            break;
        }
        prev = cur;
    }
    EXPECT_EQ(f->state, FLYER_DYING);
    for (int phase = 0; phase < 4; ++phase) EXPECT_GE(framesIn[phase], 2) << "phase " << phase;
}
