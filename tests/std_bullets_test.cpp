// The stage-independent bullets: the accelerating shot's first and hundredth
// frame, the grenade's start and gravity on EASY and INSANE, the aimed shot's rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/balance_table.h"
#include "core/play_state.h"
#include "playfield/bullet_update.h"
#include "playfield/effect_pool.h"
#include "playfield/map_scroll.h"
#include "playfield/player_shots.h"
#include "core/run_state.h"
#include "playfield/spawn_interface.h"
#include "playfield/std_bullets.h"
#include "playfield/std_enemy_bullet.h"
#include "playfield/view_coordinates.h"
#include "playfield/hit_detection.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class StdBulletsTest : public ObjectsTest {
protected:
    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        gGravity = GRAVITY_DEFAULT;
        ObjectsTest::TearDown();
    }
    static Bullet* Raw(int kind, double speed, double angle)
    {
        Bullet* b = SpawnBullet(kind, 1, 1, 1, 0, 300, 200, speed, angle, -1.0);
        EXPECT_NE(b, nullptr);
        return b;
    }

    // A laser gun part at full glow, at x 100 on an owner there, under the built-in balance.
    static Part* LaserGun()
    {
        gBalance = kBuiltInBalance;
        Enemy* owner = MakeEnemy(200, 100, 192);
        Part* gun = MakePart(10, owner, 0, true, 100, 192);
        gun->typeId = 5;
        gun->workPhase = 100;
        return gun;
    }
    // The same gun turned to `angle` and moved to (x, y) on the map.
    static Part* LaserGunAt(int angle, double x, double y)
    {
        Part* gun = LaserGun();
        gun->angle = angle;
        gun->mapX = x;
        gun->mapY = y;
        return gun;
    }
};

}  // namespace

TEST_F(StdBulletsTest, AcceleratingShotReachesFullSpeedOnItsHundredthFrame)
{
    Bullet* b = Raw(0, 5.0, 0);
    BulletStd_Accelerating(b);   // set-up, then the first active step in the same call
    EXPECT_EQ(b->state, BULLET_ACTIVE);
    EXPECT_NEAR(b->mapX - 300.0, 0.05, 1e-12);
    for (int frame = 2; frame <= 100; ++frame) BulletStd_Accelerating(b);
    EXPECT_NEAR(b->speed, 5.0, 1e-9);
    EXPECT_NEAR(b->velX, 5.0, 1e-9);
    const double x = b->mapX;
    BulletStd_Accelerating(b);
    EXPECT_NEAR(b->mapX - x, 5.0, 1e-9);
}

// Spawned as their guns spawn them (speed scaled by the difficulty), the accelerating and
// the aimed shots still take every speed of their own from the speed the gun asked for:
// the accelerating shot gathers a hundredth of it a frame up to the whole; the aimed shot
// starts at half, brakes by a twentieth once 96 pixels are flown, and returns at twice it.
TEST_F(StdBulletsTest, AcceleratingAndAimedShotsTakeTheirSpeedsFromTheRequestedSpeed)
{
    gBalance = kBuiltInBalance;
    gPlayerMapX = 100;
    gPlayerMapY = 2000;   // far below: the returning aimed shot heads away from the others
    struct Case {
        const char* name;
        uint16_t set;
        int32_t kind;
        double requested;
        bool aimed;
    };
    const Case shots[] = {
        {"first set's accelerating shot", STDSET_1, 0, 2.1, false},
        {"second set's accelerating shot", STDSET_2, 11, 2.4, false},
        {"aimed shot", STDSET_2, 7, 3.2, true},
    };
    for (const uint16_t difficulty : {DIFF_EASY, DIFF_NORMAL, DIFF_ULTRA}) {
        for (const Case& c : shots) {
            SCOPED_TRACE(testing::Message() << c.name << " on difficulty " << difficulty);
            InitAllBullets();
            gDifficulty = difficulty;
            gStandardSet = c.set;
            gStage = c.set == STDSET_2 ? 4 : 1;
            const double r = c.requested;
            Bullet* b = SpawnBullet(c.kind, 1, 0, 0, 0, 100, 200, r, 0, 16.0);
            ASSERT_NE(b, nullptr);
            ASSERT_NE(b->speed, r) << "the gun's speed is scaled";
            if (!c.aimed) {
                for (int frame = 1; frame <= 120; ++frame) {
                    const double x = b->mapX;
                    UpdateBulletRange(0, BULLET_POOL_SIZE);
                    ASSERT_EQ(b->state, BULLET_ACTIVE) << frame;
                    const double want = frame >= 100 ? r : frame * r / 100.0;
                    EXPECT_NEAR(b->speed, want, 1e-9) << "frame " << frame;
                    EXPECT_NEAR(b->mapX - x, want, 1e-9) << "frame " << frame;
                }
                EXPECT_EQ(b->speed, r) << "held at the target";
                continue;
            }
            // The aimed shot: its speed frame by frame until it sets off again.
            std::vector<double> speeds, flown;
            for (int frame = 1; frame <= 200 && b->state != BULLET_REMOVE && b->mode != 2; ++frame) {
                UpdateBulletRange(0, BULLET_POOL_SIZE);
                speeds.push_back(b->speed);
                flown.push_back(b->workF[2]);   // the distance it counts
            }
            ASSERT_EQ(b->mode, 2) << "it set off again";
            EXPECT_EQ(speeds.front(), r / 2.0) << "half the requested speed from its first frame";
            size_t brake = 0;
            while (brake < speeds.size() && speeds[brake] == r / 2.0) ++brake;
            ASSERT_LT(brake, speeds.size());
            EXPECT_GE(flown[brake], 96.0) << "braking starts once 96 are flown";
            EXPECT_LT(flown[brake - 1], 96.0) << "and not before";
            // A twentieth a frame from half: ten frames, the last taking what rounding left.
            size_t stop = brake;
            for (; stop < speeds.size() && speeds[stop] > 0.0; ++stop)
                EXPECT_NEAR(speeds[stop - 1] - speeds[stop], r / 20.0, 1e-9) << "braking frame " << stop - brake;
            ASSERT_LT(stop, speeds.size());
            EXPECT_LE(speeds[stop - 1], r / 20.0 + 1e-9);
            EXPECT_GE(stop - brake + 1, 10u);
            EXPECT_LE(stop - brake + 1, 11u);
            EXPECT_EQ(speeds.back(), 2.0 * r) << "it returns at twice the requested speed";
        }
    }
    gStandardSet = STDSET_1;
}

// Whatever margin its explosion gave it, an explosion's debris piece culls 64 pixels past
// the view from its second frame on: one thrown up out of the top of the view goes in the
// frame it passes 64 above it, long before the top of its arc.
TEST_F(StdBulletsTest, DebrisCullsAt64PastTheViewWhateverItsMarginWas)
{
    gScrollSpeed = 0.0;
    for (const double margin : {500.0, 1000.0, 1001.0}) {
        SCOPED_TRACE(testing::Message() << "margin " << margin);
        InitAllBullets();
        Bullet* b = SpawnBullet(15, 1, 1, 0, 0, 300, 20, 8.0, 768, margin);
        ASSERT_NE(b, nullptr);
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        EXPECT_EQ(b->cullMargin, 64.0);
        int frame = 1;
        for (; frame < 40 && b->state == BULLET_ACTIVE; ++frame) {
            const bool wasOut = IsYOutsideView(b->mapY, 64.0);
            UpdateBulletRange(0, BULLET_POOL_SIZE);
            EXPECT_FALSE(wasOut) << "frame " << frame << ": still there past 64";
            if (b->state == BULLET_ACTIVE) {
                EXPECT_EQ(b->cullMargin, 64.0);
            }
        }
        EXPECT_EQ(b->state, BULLET_REMOVE);
        EXPECT_TRUE(IsYOutsideView(b->mapY, 64.0)) << "removed only once past 64";
        EXPECT_LT(b->workF[1], std::fabs(b->workF[2])) << "short of the top of its arc";
        EXPECT_LT(frame, 12);
    }
}

// Both grenades launch with sound 26 at (d + 3) / 5 of their speed and fall by
// (d + 3) x gravity over their own divisor: the first set's is hit over radius 4 and turns
// its picture along its flight, the second set's over radius 9 and never turns.
TEST_F(StdBulletsTest, GrenadeTableForEasyAndInsane)
{
    struct Case {
        const char* name;
        void (*behaviour)(Bullet*);
        uint16_t standardSet;
        uint16_t difficulty;
        double velX, velY, gain;
        int radius;
        bool turns;
    };
    const Case cases[] = {
        {"set 1, easy", BulletStd_Grenade, STDSET_1, DIFF_EASY, 2.4, -3.6, 3 * 0.24 / 6.0, 4, true},
        {"set 1, insane", BulletStd_Grenade, STDSET_1, DIFF_INSANE, 4.8, -7.2, 6 * 0.24 / 6.0, 4, true},
        {"set 2, easy", BulletStd_GrenadeSet2, STDSET_2, DIFF_EASY, 2.4, -3.6, 3 * 0.24 / 17.2, 9, false},
        {"set 2, insane", BulletStd_GrenadeSet2, STDSET_2, DIFF_INSANE, 4.8, -7.2, 6 * 0.24 / 17.2, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDifficulty = c.difficulty;
        gStandardSet = c.standardSet;
        gGravity = 0.24;
        InitAllBullets();
        SoundRequests sounds;
        Bullet* b = Raw(6, 1.0, 0);
        b->velX = 4;
        b->velY = -6;
        c.behaviour(b);
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{c.standardSet == STDSET_2 ? 26 + 16 : 26}));
        EXPECT_NEAR(b->velX, c.velX, 1e-12);
        EXPECT_NEAR(b->velY, c.velY, 1e-12);
        EXPECT_TRUE(HitTestBulletCircles(b, 1, 300.0 + c.radius, 200.0));
        EXPECT_FALSE(HitTestBulletCircles(b, 1, 300.0 + c.radius + 2.0, 200.0));
        EXPECT_DOUBLE_EQ(b->size, 24.0);
        // Its flights: up and right, then straight up, then down and left, each a frame.
        const struct {
            double velX, velY;
        } flights[] = {{c.velX, c.velY}, {0.0, c.velY}, {-c.velX, -c.velY}};
        double x = b->mapX, y = b->mapY;
        for (const auto& f : flights) {
            b->velX = f.velX;
            b->velY = f.velY;
            c.behaviour(b);
            const double vy = f.velY + c.gain;
            EXPECT_NEAR(b->velY, vy, 1e-12);
            EXPECT_NEAR(b->mapX, x + f.velX, 1e-12);
            EXPECT_NEAR(b->mapY, y + vy, 1e-12);
            x = b->mapX;
            y = b->mapY;
            const double along = std::fmod(std::atan2(vy, f.velX) * 512.0 / M_PI + 1024.0, 1024.0);
            if (c.turns) {
                EXPECT_NEAR(b->drawAngle, along, 1.0) << "flying (" << f.velX << ", " << vy << ")";
            } else {
                EXPECT_EQ(b->drawAngle, 0);
            }
        }
        // Under inverted gravity it gains upward speed instead.
        gGravity = -0.24;
        b->velY = c.velY;
        c.behaviour(b);
        EXPECT_NEAR(b->velY, c.velY - c.gain, 1e-12);
    }
    gStandardSet = STDSET_1;
}

TEST_F(StdBulletsTest, HomingTurnRateDecaysAfterAge32)
{
    gBalance = kBuiltInBalance;
    Bullet* b = Raw(4, 2.0, 0);
    gPlayerMapX = 300;
    gPlayerMapY = 600;
    for (int age = 0; age <= 40; ++age) {
        b->age = age;
        BulletStd_Homing(b);
    }
    // The rate falls by 0.03 after each active step at ages 33 to 40.
    EXPECT_NEAR(b->workF[1], 9.6 - 8 * 0.03, 1e-9);
    for (int age = 41; age < 400; ++age) {
        b->age = age;
        BulletStd_Homing(b);
    }
    EXPECT_DOUBLE_EQ(b->workF[1], 0.0);
}

// The turn a frame is the rate over the second fire-period figure of the difficulty's row,
// INSANE's while fire is held back; the shot starts heading right with the ship straight
// below it, so each frame the heading moves down by exactly that much.
TEST_F(StdBulletsTest, HomingTurnsByItsRateOverTheDifficultysSecondFirePeriod)
{
    const struct {
        uint16_t difficulty;
        uint16_t ceaseFire;
        double period;
    } cases[] = {
        {DIFF_EASY, 0, 7200.0},
        {DIFF_NORMAL, 0, 5650.0},
        {DIFF_ULTRA, 0, 1950.0},
        {DIFF_NORMAL, 1, 2550.0},
        {DIFF_EASY, 1, 2550.0},
        // An edited balance file's period of 0: the shot flies on without turning.
        {DIFF_NORMAL, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", cease fire " << c.ceaseFire);
        InitAllBullets();
        gBalance = kBuiltInBalance;
        if (c.period == 0.0) gBalance.values[c.difficulty][1] = 0;
        gDifficulty = c.difficulty;
        gCeaseFire = c.ceaseFire;
        Bullet* b = Raw(4, 0.0, 0);
        gPlayerMapX = 300;
        gPlayerMapY = 600;
        const double step = c.period == 0.0 ? 0.0 : 9.6 * 1000.0 / c.period;
        BulletStd_Homing(b);
        EXPECT_NEAR(b->workF[0], step, 1e-9);
        b->age = 1;
        BulletStd_Homing(b);
        EXPECT_NEAR(b->workF[0], 2 * step, 1e-9);
        EXPECT_EQ(b->angle, static_cast<int16_t>(step));
    }
    gCeaseFire = 0;
}

TEST_F(StdBulletsTest, LaserIsCutBackByTheShieldInStepsOf16)
{
    Part* gun = LaserGun();
    gun->angle = 0;   // firing along +x
    Bullet* head = Raw(9, 15.0, 0);
    AttachBulletToPart(head, gun, 24, 0.0, 0.0);
    // The shield at x 300, radius 40; the ship behind it at x 320.
    gPlayerShots.state[SHIELD_SHOT_SLOT] = SHOT_FLYING;
    gPlayerShots.damaging[SHIELD_SHOT_SLOT] = 1;
    gPlayerShots.mapX[SHIELD_SHOT_SLOT] = 300;
    gPlayerShots.mapY[SHIELD_SHOT_SLOT] = 192;
    gPlayerShots.hitRadius[SHIELD_SHOT_SLOT][0] = 40;
    gPlayerMapX = 320;
    gPlayerMapY = 192;
    const uint16_t lives = gLives;
    for (int frame = 0; frame < 20; ++frame) BulletStd_LaserHead(head);
    EXPECT_EQ(head->state, BULLET_ACTIVE);
    // 32 a frame up to 256; cut back by 16s until clear of the circle (x 260).
    EXPECT_NEAR(head->length, 144.0, 1e-9);
    EXPECT_NEAR(head->targetMapX, 244.0, 1e-9);
    EXPECT_EQ(gDeathTimer, 0);
    EXPECT_EQ(gLives, lives);
    gPlayerShots.state[SHIELD_SHOT_SLOT] = SHOT_FREE;
}

// A firing beam meets the ship within a fifth of its width (whole pixels) plus the ship's
// own radius of its line, and ends where it meets it; its muzzle steps through its four
// cells on every even frame.
TEST_F(StdBulletsTest, AFiringBeamMeetsTheShipWithinAFifthOfItsWidthAndCyclesItsMuzzle)
{
    const struct {
        int16_t width;
        double shipOff;   // the ship's centre from the beam's line
        bool met;
    } cases[] = {
        {30, 6 + 8 - 0.5, true}, {30, 6 + 8 + 0.5, false},
        {48, 9 + 8 - 0.5, true}, {48, 9 + 8 + 0.5, false},
    };
    gShieldGrace = 60000;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", ship " << c.shipOff << " off the line");
        InitAllBullets();
        gPlayerHitRadius = 8;
        gPlayerHitOffsetX = gPlayerHitOffsetY = 0;
        gPlayerMapX = 200.0;
        gPlayerMapY = 192.0 + c.shipOff;
        Part* gun = LaserGunAt(0, 100.0, 192.0);   // firing along +x
        Bullet* head = Raw(9, 15.0, 0);
        AttachBulletToPart(head, gun, c.width, 0.0, 0.0);
        std::vector<int> cells;
        for (int frame = 0; frame < 20; ++frame) {
            head->age = frame;
            BulletStd_LaserHead(head);
            if (frame < 10) cells.push_back(head->framesAlive);
        }
        ASSERT_EQ(head->state, BULLET_ACTIVE);
        if (c.met) {
            EXPECT_LE(head->targetMapX, 200.0) << "the beam ends on the ship";
            EXPECT_NEAR(head->length, head->targetMapX - 100.0, 1e-9);
        } else {
            EXPECT_GT(head->targetMapX, 250.0) << "the beam passes the ship";
            EXPECT_DOUBLE_EQ(head->length, 20 * 32.0);
        }
        EXPECT_EQ(cells, (std::vector<int>{1, 1, 2, 2, 3, 3, 0, 0, 1, 1}));
    }
    gShieldGrace = 0;
}

// A beam grows by its step each frame until its tip would pass the view by more than its
// width plus 256, on every side: 32 a frame for the first set's head, 8 below HARD and 10
// from HARD on for the second set's. Each muzzle is placed so that the last step lands
// exactly on that line (width 24: 768 + 280 across, 384 + 280 down, -280 up and left).
TEST_F(StdBulletsTest, TheBeamGrowsUntilItsTipPassesTheViewByItsWidthPlus256)
{
    const struct {
        const char* name;
        void (*behaviour)(Bullet*);
        uint16_t difficulty;
        int16_t angle;
        double x, y;
        double length;
    } cases[] = {
        {"set 1, right", BulletStd_LaserHead, DIFF_NORMAL, 0, 120.0, 192.0, 928.0},
        {"set 1, down", BulletStd_LaserHead, DIFF_NORMAL, 256, 400.0, 216.0, 448.0},
        {"set 1, left", BulletStd_LaserHead, DIFF_NORMAL, 512, 104.0, 192.0, 384.0},
        {"set 1, up", BulletStd_LaserHead, DIFF_NORMAL, 768, 400.0, 168.0, 448.0},
        {"set 2, normal, down", BulletStd_LaserHeadSet2, DIFF_NORMAL, 256, 400.0, 216.0, 448.0},
        {"set 2, hard, down", BulletStd_LaserHeadSet2, DIFF_HARD, 256, 400.0, 224.0, 440.0},
        {"set 2, hard, left", BulletStd_LaserHeadSet2, DIFF_HARD, 512, 100.0, 192.0, 380.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllBullets();
        gDifficulty = c.difficulty;
        gPlayerMapX = gPlayerMapY = -5000.0;
        Part* gun = LaserGunAt(c.angle, c.x, c.y);
        Bullet* head = Raw(9, 15.0, 0);
        AttachBulletToPart(head, gun, 24, 0.0, 0.0);
        std::vector<double> lengths;
        for (int frame = 0; frame < 150; ++frame) {
            c.behaviour(head);
            lengths.push_back(head->length);
        }
        ASSERT_EQ(head->state, BULLET_ACTIVE);
        EXPECT_DOUBLE_EQ(head->length, c.length);
        const double step = lengths[0];
        EXPECT_DOUBLE_EQ(step, c.behaviour == BulletStd_LaserHead ? 32.0 : c.difficulty >= DIFF_HARD ? 10.0 : 8.0);
        const auto full = static_cast<size_t>(c.length / step);
        ASSERT_LT(full, lengths.size());
        EXPECT_DOUBLE_EQ(lengths[full - 1], c.length) << "full on frame " << full;
        EXPECT_DOUBLE_EQ(lengths[full - 2], c.length - step);
    }
    gDifficulty = DIFF_NORMAL;
}

// Once its gun's glow fails (8 times its phase, either way, comes to 16 or less), a beam
// still grows by its step in each of its two dying frames, but only while its tip stays
// within its width plus 64 of the view (24 + 64: x 856, y 472, or -88). Each muzzle puts the second dying step's tip exactly on that line,
// or half a pixel past it, where the beam keeps the length of the first dying step.
TEST_F(StdBulletsTest, AFadingBeamGrowsOnlyUntilItsTipPassesTheViewByItsWidthPlus64)
{
    const struct {
        const char* name;
        void (*behaviour)(Bullet*);
        int16_t angle;
        double x, y;
        int activeFrames;
        double length;
    } cases[] = {
        {"set 1, right, on the line", BulletStd_LaserHead, 0, 120.0, 192.0, 21, 736.0},
        {"set 1, right, past it", BulletStd_LaserHead, 0, 120.5, 192.0, 21, 704.0},
        {"set 1, left, on the line", BulletStd_LaserHead, 512, 648.0, 192.0, 21, 736.0},
        {"set 1, left, past it", BulletStd_LaserHead, 512, 647.5, 192.0, 21, 704.0},
        {"set 1, down, on the line", BulletStd_LaserHead, 256, 400.0, 312.0, 3, 160.0},
        {"set 1, down, past it", BulletStd_LaserHead, 256, 400.0, 312.5, 3, 128.0},
        {"set 2, right, on the line", BulletStd_LaserHeadSet2, 0, 760.0, 192.0, 10, 96.0},
        {"set 2, right, past it", BulletStd_LaserHeadSet2, 0, 760.5, 192.0, 10, 88.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllBullets();
        gPlayerMapX = gPlayerMapY = -5000.0;
        Part* gun = LaserGunAt(c.angle, c.x, c.y);
        Bullet* head = Raw(9, 15.0, 0);
        AttachBulletToPart(head, gun, 24, 0.0, 0.0);
        for (int frame = 1; frame < c.activeFrames; ++frame) c.behaviour(head);
        gun->workPhase = -3;   // a glow of 24 still holds the beam
        c.behaviour(head);
        ASSERT_EQ(head->state, BULLET_ACTIVE);
        EXPECT_EQ(head->alpha, 24);
        gun->workPhase = 2;    // one of 16 lets it go
        c.behaviour(head);
        ASSERT_EQ(head->state, BULLET_DYING);
        c.behaviour(head);
        EXPECT_EQ(head->state, BULLET_DYING) << "faded out, yet held for its dying count";
        c.behaviour(head);
        EXPECT_EQ(head->state, BULLET_REMOVE) << "the count reached 3";
        EXPECT_DOUBLE_EQ(head->length, c.length);
    }

    // A gun that breaks at full glow leaves its beam to fade from 255 by 16 a frame; it goes
    // in the frame its alpha comes to 16 or less.
    InitAllBullets();
    Part* gun = LaserGun();
    Bullet* head = Raw(9, 15.0, 0);
    AttachBulletToPart(head, gun, 24, 0.0, 0.0);
    BulletStd_LaserHead(head);
    ASSERT_EQ(head->alpha, 255);
    gun->state = PART_DYING;
    BulletStd_LaserHead(head);
    ASSERT_EQ(head->state, BULLET_DYING);
    std::vector<int> alphas;
    while (head->state == BULLET_DYING && alphas.size() < 20) {
        BulletStd_LaserHead(head);
        alphas.push_back(head->alpha);
    }
    std::vector<int> want;
    for (int a = 255 - 16; a > 0; a -= 16) want.push_back(a);
    EXPECT_EQ(alphas, want);
    EXPECT_EQ(head->state, BULLET_REMOVE);
}

// A segment of a firing beam 48 wide: harmless, drawn additively at 99/48 of the width
// (size 48 x 99 / 100), it rides the beam 32 further each frame, steps its cell every fourth
// frame through its four, and goes once it would reach within 32 of the beam's end. The
// beam along +x from x 100 stops at 960: its tip at 1060 lies within 768 + 48 + 256.
TEST_F(StdBulletsTest, ASegmentRidesTheBeam32AFrameUntilWithin32OfItsEnd)
{
    Part* gun = LaserGun();
    gun->angle = 0;
    gPlayerMapX = gPlayerMapY = -5000.0;
    Bullet* head = Raw(9, 15.0, 0);
    AttachBulletToPart(head, gun, 48, 0.0, 0.0);
    // While the beam still grows, its segments never get ahead of its end; one spawned
    // after it has stopped rides its whole length. Each starts on a random one of its
    // four cells.
    std::set<int32_t> firstCells;
    for (int frame = 0; frame < 40; ++frame) {
        std::vector<int> fresh;
        for (int i = 0; i < BULLET_POOL_SIZE; ++i)
            if (gBullets[i].typeId == 8 && gBullets[i].state == BULLET_NEW) fresh.push_back(i);
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        for (const int i : fresh)
            if (gBullets[i].state == BULLET_ACTIVE) firstCells.insert(gBullets[i].animFrame);
    }
    EXPECT_EQ(firstCells, (std::set<int32_t>{0, 1, 2, 3}));
    ASSERT_DOUBLE_EQ(head->length, 960.0);
    Bullet* seg = nullptr;
    for (Bullet& b : gBullets)
        if (b.typeId == 8 && b.state == BULLET_NEW) seg = &b;
    ASSERT_NE(seg, nullptr);
    ASSERT_EQ(seg->state, BULLET_NEW);
    UpdateBulletRange(0, BULLET_POOL_SIZE);   // its set-up
    ASSERT_EQ(seg->state, BULLET_ACTIVE);
    EXPECT_DOUBLE_EQ(seg->scalePercent, 99.0);
    EXPECT_DOUBLE_EQ(seg->size, 47.52);
    EXPECT_EQ(seg->hurtsPlayer, 0);
    EXPECT_FALSE(HitTestBulletCircles(seg, 1, seg->mapX, seg->mapY)) << "hit radius 0";
    EXPECT_EQ(seg->blendMode, DRAWBLEND_ADD);
    EXPECT_EQ(seg->alpha, 255);
    EXPECT_GE(seg->animFrame, 0);
    EXPECT_LE(seg->animFrame, 3);
    EXPECT_DOUBLE_EQ(seg->mapX, 132.0);
    std::vector<double> ds;
    std::vector<int> cellSteps;
    std::set<int32_t> cells{seg->animFrame};
    for (int frame = 1; frame < 60 && seg->typeId == 8 && seg->state == BULLET_ACTIVE; ++frame) {
        const int32_t cell = seg->animFrame;
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        if (seg->state != BULLET_ACTIVE) break;
        ds.push_back(seg->length);
        EXPECT_DOUBLE_EQ(seg->mapX, 100.0 + seg->length) << "frame " << frame;
        EXPECT_DOUBLE_EQ(seg->mapY, 192.0);
        if (seg->animFrame != cell) cellSteps.push_back(frame);
        cells.insert(seg->animFrame);
    }
    ASSERT_EQ(head->state, BULLET_ACTIVE);
    EXPECT_DOUBLE_EQ(head->length, 960.0);
    ASSERT_EQ(ds.size(), 28u) << "32 to 896, the last below 960 - 32";
    for (size_t i = 0; i < ds.size(); ++i) EXPECT_DOUBLE_EQ(ds[i], 32.0 * static_cast<double>(i + 1)) << i;
    EXPECT_EQ(cellSteps, (std::vector<int>{4, 8, 12, 16, 20, 24, 28}));
    EXPECT_EQ(cells, (std::set<int32_t>{0, 1, 2, 3}));
}

TEST_F(StdBulletsTest, DebrisEndsAtTheTopOfItsArcWithSmokeEvery4Frames)
{
    gScrollSpeed = 0.0;
    Bullet* b = Raw(14, 8.0, 768);   // straight up at 8
    std::vector<int> smokeAges;
    int frames = 0;
    for (int age = 0; age < 400 && b->state != BULLET_REMOVE; ++age, ++frames) {
        b->age = age;
        const int before = [] {
            int n = 0;
            for (const Effect& e : gEffects) n += e.state != EFFECT_FREE;
            return n;
        }();
        BulletStd_DebrisA(b);
        int after = 0;
        for (const Effect& e : gEffects) after += e.state != EFFECT_FREE;
        if (after > before) smokeAges.push_back(age);
    }
    EXPECT_EQ(b->state, BULLET_REMOVE);
    EXPECT_EQ(b->size, 0.0);
    EXPECT_EQ(b->hurtsPlayer, 0);
    ASSERT_FALSE(smokeAges.empty());
    for (size_t i = 0; i < smokeAges.size(); ++i) EXPECT_EQ(smokeAges[i], static_cast<int>(4 * i));
    // The top of the arc: the rising speed 1.5 x 8 = 12 used up by gravity 8 / divisor
    // (15..20) a frame, so 23 to 31 frames.
    EXPECT_GE(frames, 23);
    EXPECT_LE(frames, 31);
}

TEST_F(StdBulletsTest, DebrisReachingTheTopOfItsArcOnASmokeFrameStillLeavesItsSmoke)
{
    gScrollSpeed = 0.0;
    Bullet* b = Raw(14, 8.0, 768);   // straight up at 8: smoke every 4 frames
    UpdateBulletRange(0, BULLET_POOL_SIZE);   // set-up and its first step, age 0
    ASSERT_EQ(b->state, BULLET_ACTIVE);
    // Gravity of 1 a frame against a rise of 7.5 more: the top comes at age 8, a smoke frame.
    b->workF[0] = 1.0;
    b->workF[1] = 0.0;
    b->workF[2] = -7.5;
    auto live = [] {
        int n = 0;
        for (const Effect& e : gEffects) n += e.state != EFFECT_FREE;
        return n;
    };
    int smokeOnLastFrame = -1;
    for (int frame = 1; frame < 20 && b->state == BULLET_ACTIVE; ++frame) {
        const int age = b->age, before = live();
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        if (b->state != BULLET_ACTIVE) {
            EXPECT_EQ(age, 8);
            smokeOnLastFrame = live() - before;
        }
    }
    EXPECT_EQ(smokeOnLastFrame, 1);
}

// Debris flies relative to the map: each view step is its velocity less the scroll's own
// motion on both axes (here a diagonal scroll at 2, under no gravity). The second kind's
// step, not its velocity, is a third while it is on the water's far side: below a surface
// on side 1, above it on side -1.
TEST_F(StdBulletsTest, DebrisStepsByItsVelocityLessTheScrollsMotionAThirdOfItUnderWater)
{
    const struct {
        int kind;
        int8_t waterSide;
        double levelFromPiece;   // the water level less the piece's view y
        bool slowed;
    } cases[] = {
        {14, 0, 0.0, false},   {15, 0, 0.0, false},   {15, 1, -1.0, true},  {15, 1, 1.0, false},
        {15, -1, 1.0, true},   {15, -1, -1.0, false}, {15, 1, 0.0, false},  {15, -1, 0.0, false},
        {14, 1, -1.0, false},  {14, -1, 1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " side " << int(c.waterSide) << " level "
                                        << c.levelFromPiece);
        InitAllBullets();
        gScrollDir = 0;
        gScrollSpeed = 0.0;
        gWaterSide = 0;
        Bullet* b = Raw(c.kind, 8.0, 768);
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        ASSERT_EQ(b->state, BULLET_ACTIVE);
        b->workF[0] = 0.0;
        b->velX = 1.0;
        b->velY = -3.0;
        gScrollDir = 128;
        gScrollSpeed = 2.0;
        gWaterSide = c.waterSide;
        gWaterLevel = b->viewY + c.levelFromPiece;
        const double x = b->viewX, y = b->viewY;
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        const double c2 = 2.0 * std::cos(M_PI / 4.0);
        const double k = c.slowed ? 1.0 / 3.0 : 1.0;
        EXPECT_NEAR(b->viewX - x, (1.0 - c2) * k, 1e-6);
        EXPECT_NEAR(b->viewY - y, (-3.0 - c2) * k, 1e-6);
        EXPECT_EQ(b->velX, 1.0);
        EXPECT_EQ(b->velY, -3.0);
    }
    gScrollDir = 0;
    gScrollSpeed = 0.0;
}

TEST_F(StdBulletsTest, SightLineGoesWhenTheGunFiresAndAFullPoolLeavesTheLaserWorking)
{
    Part* gun = LaserGun();
    // A sight line (mode word 0): harmless, no segments, removed once the beam is on.
    Bullet* sight = Raw(9, 15.0, 0);
    AttachBulletToPart(sight, gun, 0, 0.0, 0.0);
    BulletStd_LaserHead(sight);
    EXPECT_EQ(sight->beamWidth, 8);
    EXPECT_EQ(sight->animFrame, -1);
    int segments = 0;
    for (const Bullet& b : gBullets) segments += b.typeId == 8;
    EXPECT_EQ(segments, 0);
    gun->workInts[3] = 1;
    BulletStd_LaserHead(sight);
    EXPECT_EQ(sight->state, BULLET_REMOVE);

    // A firing laser with every other slot taken: no segment, but the beam still grows
    // and reaches the ship.
    InitAllBullets();
    gun->workInts[3] = 0;
    Bullet* head = Raw(9, 15.0, 0);
    AttachBulletToPart(head, gun, 24, 0.0, 0.0);
    for (Bullet& b : gBullets) {
        if (b.typeId < 0) b.typeId = 3;
    }
    gPlayerMapX = 200;
    gPlayerMapY = 192;
    gShieldGrace = 0;
    for (int frame = 0; frame < 6 && gDeathTimer == 0; ++frame) BulletStd_LaserHead(head);
    EXPECT_EQ(head->state, BULLET_ACTIVE);
    EXPECT_NE(gDeathTimer, 0);          // the beam reached the ship
    EXPECT_LT(head->length, 100.0);     // and ended at it (x 200, 100 from the muzzle)
    segments = 0;
    for (const Bullet& b : gBullets) segments += b.typeId == 8;
    EXPECT_EQ(segments, 0);
    gDeathTimer = 0;
}

namespace {

struct FadeCase { int32_t modeWord; int dyingFrames; };

class LaserFade : public StdBulletsTest, public testing::WithParamInterface<FadeCase> {};

}  // namespace

// The dying count starts from the firing flag: a firing beam is gone on its second dying
// frame, a sight line on its third.
TEST_P(LaserFade, AHeadWhoseGunStopsIsRemovedAfterItsDyingFrames)
{
    Part* gun = LaserGun();
    Bullet* head = Raw(9, 15.0, 0);
    AttachBulletToPart(head, gun, GetParam().modeWord, 0.0, 0.0);
    for (int f = 0; f < 3; ++f) UpdateBulletRange(0, BULLET_POOL_SIZE);
    ASSERT_EQ(head->state, BULLET_ACTIVE);
    gun->workPhase = 1;   // the glow too faint to hold the beam
    UpdateBulletRange(0, BULLET_POOL_SIZE);
    ASSERT_EQ(head->state, BULLET_DYING);
    // The view jumps on a loop in the first dying frame: the fading beam stays where it
    // was on the screen, its muzzle carried to the new map place with it.
    const double tailViewX = head->tailViewX, tailViewY = head->tailViewY;
    gScrollX += 64.0;
    gScrollY += 128.0;
    gViewMoved = 1;
    UpdateBulletRange(0, BULLET_POOL_SIZE);
    gViewMoved = 0;
    int dying = 1;
    ASSERT_EQ(head->state, BULLET_DYING);
    EXPECT_DOUBLE_EQ(head->tailViewX, tailViewX);
    EXPECT_DOUBLE_EQ(head->tailViewY, tailViewY);
    EXPECT_DOUBLE_EQ(head->mapX, ViewToMapX(tailViewX));
    EXPECT_DOUBLE_EQ(head->mapY, ViewToMapY(tailViewY));
    while (head->state == BULLET_DYING && dying < 10) {
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        ++dying;
    }
    EXPECT_EQ(head->state, BULLET_REMOVE);
    EXPECT_EQ(dying, GetParam().dyingFrames);
}

INSTANTIATE_TEST_SUITE_P(Beams, LaserFade, testing::Values(FadeCase{24, 2}, FadeCase{0, 3}));

// A head's set-up writes its wall mode and work values by its kind: the first set's head
// leaves the wall test, the second set's and stage 7's keep the mode they were made with;
// only the second set's head keeps half its width plus 38.4. Its mode word is its firing
// flag, with nothing kept beside it. Made with wall mode 2, as any spawner may leave it.
TEST_F(StdBulletsTest, ALaserHeadWritesOnlyItsOwnFieldsOverItsFirstFrames)
{
    const struct {
        const char* name;
        uint16_t stage;
        uint16_t set;
        int type;
        int32_t modeWord;
        uint16_t wallMode;
        int32_t mode;
        double reach;
    } cases[] = {
        {"first set, beam", 1, STDSET_1, 9, 24, 0, 1, 0.0},
        {"first set, sight line", 1, STDSET_1, 9, 0, 0, 0, 0.0},
        {"second set, beam", 4, STDSET_2, 9, 36, 2, 1, 36 / 2.0 + 38.4},
        {"stage 7 head", 7, STDSET_1, 19, 16, 2, 1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitAllBullets();
        gStage = c.stage;
        gStandardSet = c.set;
        Part* gun = LaserGunAt(768, 100.0, 300.0);   // firing upward, away from the ship
        Bullet* head = SpawnBullet(c.type, 0, 1, 0, 0, 100.0, 300.0, 15.0, 768, -1.0);
        ASSERT_NE(head, nullptr);
        AttachBulletToPart(head, gun, c.modeWord, 0.0, 0.0);
        head->wallMode = 2;
        for (int frame = 1; frame <= 3; ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            UpdateBulletRange(0, BULLET_POOL_SIZE);
            ASSERT_EQ(head->state, BULLET_ACTIVE);
            EXPECT_EQ(head->wallMode, c.wallMode);
            EXPECT_EQ(head->mode, c.mode);
            EXPECT_DOUBLE_EQ(head->workF[2], c.reach);
            EXPECT_EQ(head->workF2[0], 0.0);
            EXPECT_EQ(head->workF2[1], 0.0);
        }
    }
    gStage = 1;
    gStandardSet = STDSET_1;
}

// The set-2 aimed shot brakes to a stop, waits 65 frames, then turns on the ship and flies
// back at twice its speed. The frame it stops is still one of braking: its cell steps at
// most once a frame over its whole life, however its stop falls on the three-frame beat.
// The three spawn speeds stop it on ages 57, 73 and 53, one on each beat.
TEST_F(StdBulletsTest, AimedShotWaits65FramesAndItsCellStepsAtMostOnceAFrame)
{
    gStage = 4;
    gStandardSet = STDSET_2;
    gPlayerMapX = 300;
    gPlayerMapY = 2000;   // far below: the shot leaves the view without meeting the ship
    const auto oneStep = [](int32_t from, int32_t to) {
        return to == from || to == from + 1 || (from == 5 && to == 3) || (from == 8 && to == 7);
    };
    bool beats[3] = {false, false, false};
    for (const double speed : {4.0, 3.0, 4.4}) {
        SCOPED_TRACE(speed);
        InitAllBullets();
        SoundRequests sounds;
        Bullet* b = Raw(7, speed, 0);
        UpdateBulletRange(0, BULLET_POOL_SIZE);   // set-up and its first step
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{24 + 16}));
        EXPECT_DOUBLE_EQ(b->size, 8.0);
        EXPECT_TRUE(HitTestBulletCircles(b, 1, b->mapX, b->mapY + 3.0));
        EXPECT_FALSE(HitTestBulletCircles(b, 1, b->mapX, b->mapY + 4.0)) << "radius 3 and the probe's 1 only touch";
        int stoppedAt = -1, setOffAt = -1, frame = 1;
        double restX = 0.0, restY = 0.0;
        // The frames its cell stepped on and the cells it showed, before and after it set off.
        std::vector<int> stepsBefore, stepsAfter;
        std::set<int32_t> cellsBefore, cellsAfter;
        for (; frame < 600 && b->state == BULLET_ACTIVE; ++frame) {
            const double x = b->mapX, y = b->mapY;
            const int32_t cell = b->animFrame, age = b->age;
            UpdateBulletRange(0, BULLET_POOL_SIZE);
            if (b->state != BULLET_ACTIVE) break;
            EXPECT_TRUE(oneStep(cell, b->animFrame)) << "frame " << frame << ": cell " << cell << " to " << b->animFrame;
            if (b->animFrame != cell) (setOffAt < 0 ? stepsBefore : stepsAfter).push_back(frame);
            if (setOffAt < 0) cellsBefore.insert(b->animFrame);
            else if (b->animFrame == 7 || !cellsAfter.empty()) cellsAfter.insert(b->animFrame);
            if (stoppedAt < 0 && b->speed == 0.0) {
                stoppedAt = frame;
                beats[age % 3] = true;
                restX = x;
                restY = y;
            } else if (stoppedAt >= 0 && setOffAt < 0 && (b->mapX != x || b->mapY != y)) {
                setOffAt = frame;
                EXPECT_NEAR(std::hypot(b->mapX - restX, b->mapY - restY), 2.0 * speed, 1e-9) << "at twice its speed";
                EXPECT_GT(b->mapY, restY) << "toward the ship below";
            }
        }
        ASSERT_GE(stoppedAt, 0) << "it comes to rest";
        ASSERT_GE(setOffAt, 0) << "it sets off again";
        EXPECT_EQ(setOffAt - stoppedAt, 65) << "frames at rest, the stopping frame included";
        EXPECT_GT(frame, setOffAt + 20) << "it flew on until it left the view";
        // Cells 3 to 5 every third frame while it flies out and rests, then a step every
        // third frame from the one it set off on, on up to 7 and from there 7 and 8 only.
        ASSERT_GE(stepsBefore.size(), 20u);
        EXPECT_LE(stepsBefore.front(), 3) << "stepping from its first frames on";
        EXPECT_LT(stepsBefore.front(), stoppedAt - 30) << "stepping while it flies out";
        for (size_t i = 1; i < stepsBefore.size(); ++i) EXPECT_EQ(stepsBefore[i] - stepsBefore[i - 1], 3) << i;
        EXPECT_GE(stepsBefore.back(), setOffAt - 3);
        EXPECT_EQ(cellsBefore, (std::set<int32_t>{3, 4, 5}));
        ASSERT_GE(stepsAfter.size(), 5u);
        EXPECT_EQ(stepsAfter[0], setOffAt + 3);
        for (size_t i = 1; i < stepsAfter.size(); ++i) EXPECT_EQ(stepsAfter[i] - stepsAfter[i - 1], 3) << i;
        EXPECT_EQ(cellsAfter, (std::set<int32_t>{7, 8}));
    }
    EXPECT_TRUE(beats[0] && beats[1] && beats[2]);
}

// A dying aimed shot bursts where it is on the screen, scroll or not: from cell 9 it steps
// every third frame of its age and is gone once it passes cell 11.
TEST_F(StdBulletsTest, ADyingAimedShotBurstsInPlaceOnTheScreenThroughCells9To11)
{
    gStage = 4;
    gStandardSet = STDSET_2;
    gPlayerMapX = 300;
    gPlayerMapY = 2000;
    InitAllBullets();
    Bullet* b = Raw(7, 4.0, 0);
    UpdateBulletRange(0, BULLET_POOL_SIZE);
    UpdateBulletRange(0, BULLET_POOL_SIZE);
    ASSERT_EQ(b->state, BULLET_ACTIVE);
    b->state = BULLET_DYING;
    const double viewX = b->viewX, viewY = b->viewY;
    int32_t cell = b->animFrame;
    int frames = 0;
    while (b->state == BULLET_DYING && frames < 20) {
        gScrollX -= 3.0;
        gScrollY += 2.0;
        const int32_t age = b->age;
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        ++frames;
        cell = std::max(cell, 9) + (age % 3 == 0 ? 1 : 0);
        if (cell > 11) {
            EXPECT_EQ(b->state, BULLET_REMOVE) << "frame " << frames;
            break;
        }
        ASSERT_EQ(b->state, BULLET_DYING) << "frame " << frames;
        EXPECT_EQ(b->animFrame, cell) << "frame " << frames;
        EXPECT_DOUBLE_EQ(b->mapX, viewX + 384.0 - gScrollX) << "frame " << frames;
        EXPECT_DOUBLE_EQ(b->mapY, viewY + 192.0 - gScrollY) << "frame " << frames;
    }
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 9);
    gScrollX = gScrollY = 0.0;
}

// The set-2 muzzle glow holds full while its gun charges and starts fading in the very
// frame the gun fires; fifteen frames take it from 255 down to 15, and the sixteenth finds
// it too faint and ends it.
TEST_F(StdBulletsTest, BeamMuzzleStartsFadingInTheFrameItsGunFires)
{
    gStandardSet = STDSET_2;
    Part* gun = LaserGun();
    Bullet* glow = Raw(4, 0.0, 0);
    AttachBulletToPart(glow, gun, 24, 0.0, 0.0);
    // Its cell steps once every fourth frame of its age, through 0..3 and round again.
    int cellSteps = 0, wraps = 0;
    const auto step = [&] {
        const int32_t cell = glow->animFrame;
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        if (glow->state != BULLET_ACTIVE) return;
        const int32_t next = glow->age % 4 == 1 ? (cell + 1) % 4 : cell;
        EXPECT_EQ(glow->animFrame, next) << "age " << glow->age;
        cellSteps += glow->animFrame != cell;
        wraps += cell == 3 && glow->animFrame == 0;
    };
    // The charge grows it by a fifth of its full 99/24 of the width a frame.
    for (int f = 1; f <= 6; ++f) {
        step();
        EXPECT_NEAR(glow->scalePercent, std::min(f, 5) * 24.0 * 99.0 / 24.0 / 5.0, 1e-9) << "charge frame " << f;
    }
    ASSERT_EQ(glow->state, BULLET_ACTIVE);
    ASSERT_EQ(glow->alpha, 255);
    ASSERT_DOUBLE_EQ(glow->scalePercent, 24.0 * 99.0 / 24.0) << "full size after its charge";
    gun->workInts[3] = 1;
    std::vector<int> alphas;
    while (glow->state == BULLET_ACTIVE && alphas.size() < 40) {
        step();
        alphas.push_back(glow->alpha);
    }
    EXPECT_GE(cellSteps, 4);
    EXPECT_GE(wraps, 1);
    ASSERT_GE(alphas.size(), 2u);
    EXPECT_EQ(alphas[0], 239);
    EXPECT_EQ(alphas[1], 223);
    EXPECT_EQ(alphas.size(), 16u);
    EXPECT_EQ(alphas.back(), 15);
    EXPECT_EQ(glow->state, BULLET_DYING);
}

// A standard enemy's shot starts only at a muzzle at most 16 px outside the view, on
// every side.
TEST_F(StdBulletsTest, StandardEnemyShotsStartWithin16PixelsOfTheViewOnEverySide)
{
    const struct {
        const char* side;
        double x, y;        // a point 16 px out; the step goes 2 px further out
        double stepX, stepY;
    } sides[] = {
        {"left", -16.0, 192.0, -2.0, 0.0},
        {"right", 784.0, 192.0, 2.0, 0.0},
        {"top", 384.0, -16.0, 0.0, -2.0},
        {"bottom", 384.0, 400.0, 0.0, 2.0},
    };
    for (const auto& s : sides) {
        SCOPED_TRACE(s.side);
        InitAllBullets();
        const Bullet* near = SpawnStdEnemyBullet(1, s.x - s.stepX, s.y - s.stepY, 512, 2.0);
        ASSERT_NE(near, nullptr);
        EXPECT_EQ(near->mapX, s.x - s.stepX);
        EXPECT_EQ(near->mapY, s.y - s.stepY);
        EXPECT_EQ(SpawnStdEnemyBullet(1, s.x + s.stepX, s.y + s.stepY, 512, 2.0), nullptr);
    }
}

// The straight shots: each rings its own sound as it sets off, is hit over its own radius,
// is drawn at its own size and blend (some upright whatever their heading), turns its
// picture at its own pace, and, through the bullets' own update, is left in play up to its
// own margin past the view's edge and removed just beyond it.
TEST_F(StdBulletsTest, EachStraightShotSoundsTakesHitsAndAnimatesByItsForm)
{
    const struct {
        const char* name;
        void (*behaviour)(Bullet*);
        int type;
        uint16_t set;
        int sound;
        int radius;
        int animEvery;
        double size;
        uint16_t blend;
        bool upright;
        double margin;
    } shots[] = {
        {"straight", BulletStd_Straight, 1, STDSET_1, 24, 3, 3, 8, DRAWBLEND_NONE, false, 64},
        {"medium", BulletStd_MediumShot, 2, STDSET_1, 23, 4, 3, 16, DRAWBLEND_NONE, false, 64},
        {"small", BulletStd_SmallShot, 5, STDSET_1, 24, 3, 3, 8, DRAWBLEND_NONE, true, 64},
        {"pellet", BulletStd_Pellet, 10, STDSET_1, 24, 4, 3, 12, DRAWBLEND_NONE, false, 64},
        {"large", BulletStd_LargeShot, 11, STDSET_1, 22, 5, 3, 32, DRAWBLEND_ADD, true, 80},
        {"big orb", BulletStd_BigOrb, 12, STDSET_1, 23, 11, 3, 48, DRAWBLEND_ADD, false, 64},
        {"long", BulletStd_LongShot, 3, STDSET_1, 24, 5, 3, 32, DRAWBLEND_NONE, false, 64},
        {"long, second set", BulletStd_LongShotSet2, 12, STDSET_2, 24, 6, 5, 32, DRAWBLEND_NONE, false, 64},
    };
    for (const auto& s : shots) {
        SCOPED_TRACE(s.name);
        InitAllBullets();
        SoundRequests sounds;
        Bullet* b = Raw(1, 0.0, 100);
        s.behaviour(b);
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{s.sound}));
        EXPECT_TRUE(HitTestBulletCircles(b, 1, 300.0 + s.radius, 200.0));
        EXPECT_FALSE(HitTestBulletCircles(b, 1, 300.0 + s.radius + 2.0, 200.0));
        EXPECT_EQ(b->size, s.size);
        EXPECT_EQ(b->blendMode, s.blend);
        EXPECT_EQ(b->alpha, 255);
        EXPECT_EQ(b->drawAngle, s.upright ? 0 : 100);
        // From its spawn cell 4 the picture runs 5, 6, 7 and back to 4.
        std::vector<int> turns, cells;
        for (int age = 1; age <= 24; ++age) {
            const int32_t before = b->animFrame;
            b->age = age;
            s.behaviour(b);
            if (b->animFrame != before) {
                turns.push_back(age);
                cells.push_back(b->animFrame);
            }
        }
        std::vector<int> want;
        for (int age = s.animEvery; age <= 24; age += s.animEvery) want.push_back(age);
        EXPECT_EQ(turns, want);
        const std::vector<int> cycle = {5, 6, 7, 4, 5, 6, 7, 4};
        EXPECT_EQ(cells, std::vector<int>(cycle.begin(), cycle.begin() + static_cast<long>(want.size())));

        gStandardSet = s.set;
        for (const double beyond : {-0.5, 0.5}) {
            InitAllBullets();
            Bullet* still = SpawnBullet(s.type, 1, 1, 1, 0, 300, 200, 0.0, 0, -1.0);
            ASSERT_NE(still, nullptr);
            for (int frame = 0; frame < 6; ++frame) {
                still->viewX = 768.0 + s.margin + beyond - 384.0;
                UpdateBulletRange(0, BULLET_POOL_SIZE);
            }
            EXPECT_EQ(still->typeId < 0, beyond > 0) << beyond << " past its margin";
        }
        gStandardSet = STDSET_1;
    }
}

// Debris leaves its smoke at the pace and in the kind of its speed class, the second
// set's kinds for debris an explosion flagged as the second set's.
TEST_F(StdBulletsTest, DebrisSmokeKindAndPaceFollowItsSpeedClass)
{
    gScrollSpeed = 0.0;
    const struct {
        int kind;
        double speed;
        double margin;
        int smokeKind;
        int every;
    } cases[] = {
        {14, 8.0, -1.0, 12, 4},   {14, 9.2, -1.0, 11, 5},  {14, 9.8, -1.0, 10, 6},
        {15, 8.0, -1.0, 3, 4},    {15, 9.2, -1.0, 2, 5},   {15, 9.8, -1.0, 1, 6},
        {15, 8.0, 1001.0, 27, 4}, {15, 9.2, 1001.0, 27, 5}, {15, 9.8, 1001.0, 17, 6},
        // The second kind takes its speed's size: a negative speed falls in the class of
        // its magnitude; the first kind keeps the sign and so the slowest class.
        {15, -9.2, -1.0, 2, 5},   {14, -9.2, -1.0, 12, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " speed " << c.speed << " margin " << c.margin);
        InitAllBullets();
        InitAllEffects();
        Bullet* b = SpawnBullet(c.kind, 1, 1, 1, 0, 300, 200, c.speed, 768, c.margin);
        ASSERT_NE(b, nullptr);
        std::vector<int> smokeAges;
        std::vector<int> kinds;
        for (int age = 0; age < 20; ++age) {
            b->age = age;
            std::vector<bool> was(EFFECT_POOL_SIZE);
            for (int i = 0; i < EFFECT_POOL_SIZE; ++i) was[i] = gEffects[i].state != EFFECT_FREE;
            (c.kind == 14 ? BulletStd_DebrisA : BulletStd_DebrisB)(b);
            ASSERT_EQ(b->state, BULLET_ACTIVE);
            for (int i = 0; i < EFFECT_POOL_SIZE; ++i)
                if (!was[i] && gEffects[i].state != EFFECT_FREE) {
                    smokeAges.push_back(age);
                    kinds.push_back(gEffects[i].kind);
                }
        }
        std::vector<int> wantAges;
        for (int age = 0; age < 20; age += c.every) wantAges.push_back(age);
        EXPECT_EQ(smokeAges, wantAges);
        EXPECT_EQ(kinds, std::vector<int>(wantAges.size(), c.smokeKind));
    }
}
