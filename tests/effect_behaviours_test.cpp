/*
 * Tests the effect pool's per-kind behaviour by spawning effects with SpawnEffect and stepping
 * them with UpdateEffectLayer on a quiet play field. The tests check each kind's lifetime and
 * first-update setup, then its fades, deceleration, scroll motion, falling and bouncing debris,
 * slash frames, boss-flash rays and ray rotation. Most cases call InitAllEffects first, so the
 * spawn lands in slot 0, and set gStage, because some kinds behave only on certain stages. Shared
 * globals set by the tests include the scroll, water, gravity and the game's random seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "core/game_random.h"
#include "playfield/effect_behaviours.h"
#include "playfield/effect_pool.h"
#include "tests/effect_fixture.h"
#include "tests/map_fixture.h"
#include "tests/sound_requests.h"

using EffectBehaviours = QuietPlayField;

namespace {

// Updates of the back layer until the slot is freed; 0 when it outlives `limit`.
int UpdatesUntilFree(int16_t slot, int limit = 400)
{
    // n counts updates from 1, so the result is the update on which the slot became free; for
    // example, 48 for kind 0.
    for (int n = 1; n <= limit; ++n) {
        UpdateEffectLayer(0);
        if (gEffects[slot].state == EFFECT_FREE) return n;
    }
    // A slot still in use after `limit` updates reads as 0, which fails any life comparison.
    return 0;
}

} // namespace

TEST_F(EffectBehaviours, EveryKindEndsAfterItsOwnLifeAndFreesItsSlot)
{
    // The life is the update count at which the slot frees. Kinds 4, 9 and 25 appear at two speeds
    // with the same life, while kind 30 lives 72 updates on stage 4 but 143 on stage 6.
    struct Case { int16_t kind; uint16_t stage; double speed; int life; };
    const Case cases[] = {
        {0, 1, 0.0, 48},  {1, 1, 0.0, 48},  {2, 1, 0.0, 48},  {3, 1, 0.0, 48},
        {101, 1, 6.0, 48}, {127, 1, 6.0, 40},
        {4, 1, 0.0, 105}, {4, 1, 1.0, 105},
        {5, 1, 0.0, 93},  {6, 1, 0.0, 93},  {7, 1, 0.0, 93},
        {8, 1, 0.0, 60},
        {9, 1, 0.0, 12},  {9, 1, 1.0, 12},
        {10, 1, 0.0, 72}, {11, 1, 0.0, 72}, {12, 1, 0.0, 72},
        {13, 1, 0.0, 93}, {14, 1, 0.0, 93}, {15, 1, 0.0, 93},
        {16, 1, 0.0, 40}, {17, 1, 0.0, 40}, {27, 1, 0.0, 40},
        {18, 1, 0.0, 18},
        {19, 1, 0.0, 30},
        {21, 1, 0.0, 12},
        {22, 1, 0.0, 143}, {23, 1, 0.0, 143}, {24, 1, 0.0, 143},
        {25, 1, 0.0, 12}, {25, 1, 1.0, 12},
        {26, 1, 0.0, 24},
        {28, 1, 0.0, 18}, {29, 1, 0.0, 18},
        {30, 4, 0.0, 72}, {30, 6, 0.0, 143},
        {32, 2, 0.0, 143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " stage " << c.stage << " speed " << c.speed);
        // Clearing the pool before each case is what makes the slot-0 assertion below hold.
        InitAllEffects();
        gStage = c.stage;
        int16_t slot = SpawnEffect(c.kind, 0, 0, 0, 400.0, 200.0, c.speed, 1.0);
        ASSERT_EQ(slot, 0);
        EXPECT_EQ(UpdatesUntilFree(slot), c.life);
    }
}

// What each kind's first update sets up: its radius, how it blends, its opacity, the
// blade sound of the slashes, and the cell the slashes start on.
TEST_F(EffectBehaviours, EachKindsFirstUpdateSetsItsRadiusBlendOpacityAndSound)
{
    // A frame of NONE skips the starting-cell check for kinds whose first cell is not pinned down.
    constexpr int NONE = -1;
    struct Case { int16_t kind; uint16_t stage; double speed; int radius; int blend; int alpha; int frame; bool blade; };
    // Speed changes the slashes: at speed 1, kinds 9 and 25 are 8 units larger and start on cell 6
    // instead of 0.
    const Case cases[] = {
        {0, 1, 0.0, 100, DRAWBLEND_NONE, 255, NONE, false},
        {1, 1, 0.0, 48, DRAWBLEND_NONE, 255, NONE, false},
        {2, 1, 0.0, 24, DRAWBLEND_NONE, 255, NONE, false},
        {3, 1, 0.0, 19, DRAWBLEND_NONE, 255, NONE, false},
        {4, 1, 0.0, 640, DRAWBLEND_ADD, 255, 0, false},
        {5, 1, 0.0, 19, DRAWBLEND_ALPHA, 255, NONE, false},
        {6, 1, 0.0, 12, DRAWBLEND_ALPHA, 255, NONE, false},
        {7, 1, 0.0, 12, DRAWBLEND_ALPHA, 255, NONE, false},
        {8, 1, 0.0, 64, DRAWBLEND_NONE, 255, NONE, false},
        {9, 1, 0.0, 104, DRAWBLEND_ADD, 255, 0, true},
        {9, 1, 1.0, 112, DRAWBLEND_ADD, 255, 6, true},
        {10, 1, 0.0, 128, DRAWBLEND_ALPHA, 192, NONE, false},
        {11, 1, 0.0, 64, DRAWBLEND_ALPHA, 192, NONE, false},
        {12, 1, 0.0, 32, DRAWBLEND_ALPHA, 192, NONE, false},
        {13, 1, 0.0, 16, DRAWBLEND_ALPHA, 255, 0, false},
        {14, 1, 0.0, 16, DRAWBLEND_ALPHA, 255, 1, false},
        {15, 1, 0.0, 16, DRAWBLEND_ALPHA, 255, 2, false},
        {16, 1, 0.0, 96, DRAWBLEND_NONE, 255, NONE, false},
        {17, 1, 0.0, 32, DRAWBLEND_NONE, 255, NONE, false},
        {19, 1, 0.0, 32, DRAWBLEND_NONE, 255, NONE, false},
        {21, 1, 0.0, 80, DRAWBLEND_ADD, 255, NONE, true},
        {22, 1, 0.0, 60, DRAWBLEND_ALPHA, 255, NONE, false},
        {23, 1, 0.0, 60, DRAWBLEND_ALPHA, 255, NONE, false},
        {24, 1, 0.0, 60, DRAWBLEND_ALPHA, 255, NONE, false},
        {25, 1, 0.0, 88, DRAWBLEND_ADD, 255, 0, true},
        {25, 1, 1.0, 96, DRAWBLEND_ADD, 255, 6, true},
        {26, 1, 0.0, 16, DRAWBLEND_NONE, 255, NONE, false},
        {27, 1, 0.0, 16, DRAWBLEND_NONE, 255, NONE, false},
        {28, 1, 0.0, 24, DRAWBLEND_ADD, 128, NONE, false},
        {29, 1, 0.0, 24, DRAWBLEND_ADD, 128, NONE, false},
        {30, 6, 0.0, 60, DRAWBLEND_ALPHA, 255, NONE, false},
        {32, 2, 0.0, 60, DRAWBLEND_ALPHA, 255, NONE, false},
    };
    SoundRequests sounds;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " speed " << c.speed);
        InitAllEffects();
        // Sound requests are cleared per case, so each case sees only the first update of its own
        // effect.
        SoundRequests::Clear();
        gStage = c.stage;
        const int16_t slot = SpawnEffect(c.kind, 0, 0, 0, 400.0, 200.0, c.speed, 1.0);
        ASSERT_EQ(slot, 0);
        UpdateEffectLayer(0);
        const Effect& e = gEffects[slot];
        ASSERT_EQ(e.state, EFFECT_ACTIVE);
        EXPECT_EQ(e.radius, c.radius);
        EXPECT_EQ(e.blendMode, c.blend);
        EXPECT_EQ(e.alpha, c.alpha);
        if (c.frame != NONE) { EXPECT_EQ(e.animFrame, c.frame); }
        // Only the slash kinds 9, 21 and 25 request a sound, and the request is exactly sound 13;
        // every other kind must request nothing on its first update.
        EXPECT_EQ(SoundRequests::Requested(), c.blade ? std::vector<int>{13} : std::vector<int>{});
    }
}

TEST_F(EffectBehaviours, StageKindsWithoutABehaviourOnTheStageNeverBecomeActive)
{
    struct Case { int16_t kind; uint16_t stage; };
    // Kind 30 has behaviour on stages 4 and 6, and kind 32 on stage 2. On the stages listed here,
    // these kinds (and kind 31) must never leave EFFECT_NEW.
    const Case cases[] = {{30, 1}, {30, 3}, {30, 7}, {31, 1}, {31, 6}, {32, 1}, {32, 4}, {32, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " stage " << c.stage);
        InitAllEffects();
        gStage = c.stage;
        int16_t slot = SpawnEffect(c.kind, 0, 0, 0, 400.0, 200.0, 0.0, 1.0);
        // 300 frames is more than twice the longest life in the life table, so a kind that did
        // activate would show it.
        RunFrames(300);
        EXPECT_EQ(gEffects[slot].state, EFFECT_NEW);
    }
}

TEST_F(EffectBehaviours, TheExplosionAnimationFadesOnItsLastTwoCells)
{
    int16_t slot = SpawnEffect(0, 0, 0, 0, 400.0, 200.0, 0.0, 1.0);
    const Effect& e = gEffects[slot];
    // The explosion holds cell 9 through age 39, then drops 16 of opacity per update once it
    // reaches cell 10.
    for (int age = 1; age <= 39; ++age) UpdateEffectLayer(0);
    EXPECT_EQ(e.animFrame, 9);
    EXPECT_EQ(e.alpha, 255);
    UpdateEffectLayer(0);                    // age 40
    EXPECT_EQ(e.animFrame, 10);
    EXPECT_EQ(e.alpha, 239);
    for (int age = 41; age <= 43; ++age) UpdateEffectLayer(0);
    // Three more drops of 16 each take the opacity from 239 to 191.
    EXPECT_EQ(e.alpha, 191);
    UpdateEffectLayer(0);                    // age 44
    EXPECT_EQ(e.animFrame, 11);
    EXPECT_EQ(e.alpha, 175);
    for (int age = 45; age <= 47; ++age) UpdateEffectLayer(0);
    // Cell 11 continues the fade from 175 down to 127 at age 47, and the effect is still active
    // one update before it frees.
    EXPECT_EQ(e.alpha, 127);
    EXPECT_EQ(e.state, EFFECT_ACTIVE);
    UpdateEffectLayer(0);                    // age 48
    EXPECT_EQ(e.state, EFFECT_FREE);

    // A fade never passes its target: an effect already at 150 rises to 160, then falls.
    InitAllEffects();
    // Kind 10 starts at opacity 192 and, by age 61 on cell 10, has faded to 160.
    slot = SpawnEffect(10, 0, 0, 0, 400.0, 200.0, 0.0, 1.0);   // 6 frames a cell, alpha 192
    for (int age = 1; age <= 61; ++age) UpdateEffectLayer(0);
    EXPECT_EQ(gEffects[slot].animFrame, 10);
    EXPECT_EQ(gEffects[slot].alpha, 160);
    // The opacity is forced below the level the fade holds at this point, so the next update must
    // raise it back rather than keep falling.
    gEffects[slot].alpha = 150;
    UpdateEffectLayer(0);
    EXPECT_EQ(gEffects[slot].alpha, 160);
}

TEST_F(EffectBehaviours, AVariantSlowsToRestRestsAndThenDriftsBack)
{
    // The deceleration is the starting speed over 32: 10 / 32 = 0.3125.
    int16_t slot = SpawnEffect(101, 0, 0, 0, 400.0, 200.0, 10.0, 1.0);
    Effect& e = gEffects[slot];
    EXPECT_EQ(e.deceleration, 0.3125);
    e.state = EFFECT_ACTIVE;
    // Driven by hand with a long animation, so the effect lives through all three phases.
    auto update = [&](int n) {
        e.age = n;
        // The age is set by hand before each call, so the phases below are driven by the ages 1 to
        // 58, not by the pool's update.
        AdvanceEffectAnimation(4, slot, 1000);
    };
    for (int n = 1; n <= 31; ++n) update(n);
    // After 31 steps the speed is 10 - 31 * 0.3125 = 0.3125, still moving, with no rest frames
    // yet.
    EXPECT_EQ(e.speed, 0.3125);
    EXPECT_EQ(e.stopFrames, 0);
    update(32);
    // The 32nd step reaches zero, starts the rest count and halves the deceleration to 0.15625.
    EXPECT_EQ(e.speed, 0.0);
    EXPECT_EQ(e.stopFrames, 1);
    EXPECT_EQ(e.deceleration, 0.15625);
    for (int n = 33; n <= 55; ++n) update(n);
    EXPECT_EQ(e.speed, 0.0);
    EXPECT_EQ(e.stopFrames, 24);
    update(56);
    EXPECT_EQ(e.stopFrames, 25);
    // After 25 rest frames the effect turns back, gaining 0.15625 of negative speed per update.
    EXPECT_EQ(e.speed, -0.15625);
    update(57);
    EXPECT_EQ(e.speed, -0.3125);
    double x = e.viewX;
    update(58);                              // moves by the velocity that update 57 set
    EXPECT_EQ(e.viewX - x, -0.15625);

    // A spark at 0.7 keeps a sliver of speed after 32 steps of 0.7 / 32: its 33rd update
    // takes it below 0, where it is held at 0, and it stays put on the map while it rests.
    InitAllEffects();
    slot = SpawnEffect(101, 0, 0, 0, 400.0, 200.0, 0.7, 1.0);
    Effect& spark = gEffects[slot];
    // The spark starts at 0.7, which after 32 steps is still above zero, as the comment above
    // describes.
    for (int n = 1; n <= 32; ++n) UpdateEffectLayer(0);
    EXPECT_GT(spark.speed, 0.0);
    EXPECT_EQ(spark.stopFrames, 0);
    UpdateEffectLayer(0);
    EXPECT_EQ(spark.speed, 0.0);
    EXPECT_EQ(spark.stopFrames, 1);
    UpdateEffectLayer(0);                    // moves by the sliver
    const double restX = spark.mapX;
    // Rest frames rise from 1 on update 33 to 15 on update 47, while the map x stays where update
    // 34 left it.
    for (int n = 35; n <= 47; ++n) UpdateEffectLayer(0);
    ASSERT_EQ(spark.state, EFFECT_ACTIVE);
    EXPECT_EQ(spark.stopFrames, 15);
    EXPECT_EQ(spark.mapX, restX);
}

TEST_F(EffectBehaviours, MotionKeepsItsPlaceOnTheMapOnTheScreenOrMovesOnTheMap)
{
    // The view scrolls 2 pixels a frame toward +x; each effect has no velocity.
    struct Case { int16_t kind; double mapStep; double viewStep; };
    const Case cases[] = {
        {0, 0.0, -2.0},     // world-fixed: stays on the map
        {19, 0.0, 0.0},     // map-moved: only its velocity moves it
        {9, 2.0, 0.0},      // screen-fixed: stays on the screen
    };
    // Scroll direction 0 with a speed of 2 is paired with gScrollX falling by 2 each frame; the
    // expected steps below depend on this pairing.
    gScrollDir = 0;
    gScrollSpeed = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        InitAllEffects();
        gScrollX = 0.0;
        int16_t slot = SpawnEffect(c.kind, 0, 0, 0, 400.0, 200.0, 0.0, 1.0);
        const Effect& e = gEffects[slot];
        for (int frame = 0; frame < 3; ++frame) {
            // The scroll is moved before each update, as a frame would move it, so the update sees
            // the new view position.
            gScrollX -= 2.0;
            double mapX = e.mapX, viewX = e.viewX;
            UpdateEffectLayer(0);
            EXPECT_EQ(e.mapX - mapX, c.mapStep);
            EXPECT_EQ(e.viewX - viewX, c.viewStep);
        }
    }
}

TEST_F(EffectBehaviours, FallingDebrisMovesAThirdAsFastInWaterWhileGravityActsInFull)
{
    struct Case { int16_t side; double viewY; bool inWater; };
    const Case cases[] = {
        {0, 100.0, false}, {1, 100.0, true}, {1, -100.0, false}, {-1, -100.0, true}, {-1, 100.0, false},
    };
    // With the water level at 0, the water side decides which of the view-y offsets below counts
    // as underwater; side 0 puts none of them in water.
    gWaterLevel = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " view y " << c.viewY);
        InitAllEffects();
        gWaterSide = c.side;
        // The fall starts at view y 192 plus the case's offset, at speed 3.
        int16_t slot = SpawnEffect(105, 0, 0, 0, 384.0, 192.0 + c.viewY, 3.0, 1.0);
        const Effect& e = gEffects[slot];
        double divisor = c.inWater ? 3.0 : 1.0;
        for (int n = 0; n < 3; ++n) {
            double x = e.viewX, y = e.viewY, vy = e.velY;
            UpdateEffectLayer(0);
            // Underwater, both horizontal and vertical movement are divided by 3, while the
            // velocity still gains half of GRAVITY_DEFAULT per update.
            EXPECT_DOUBLE_EQ(e.viewX - x, 3.0 / divisor);
            EXPECT_DOUBLE_EQ(e.viewY - y, vy / divisor);
            EXPECT_DOUBLE_EQ(e.velY - vy, GRAVITY_DEFAULT * 0.5);
        }
    }
}

// A falling piece steps its cell every fourth frame through its six and starts over;
// a flesh chunk keeps the one cell its kind names.
TEST_F(EffectBehaviours, FallingDebrisCyclesItsSixCellsEveryFourthFrame)
{
    for (const int16_t kind : {105, 106, 107, 114}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        InitAllEffects();
        const int16_t slot = SpawnEffect(kind, 0, 768, 0, 400.0, 300.0, 1.0, 1.0);
        const Effect& e = gEffects[slot];
        std::vector<int> cells, want;
        for (int n = 1; n <= 30; ++n) {
            UpdateEffectLayer(0);
            cells.push_back(e.animFrame);
            // The expected cell is n / 4 % 6: updates 1 to 3 show cell 0, updates 4 to 7 show cell
            // 1, and update 24 wraps back to cell 0. Kind 114 always shows cell 1.
            want.push_back(kind == 114 ? 1 : n / 4 % 6);
        }
        EXPECT_EQ(cells, want);
    }
}

TEST_F(EffectBehaviours, FallingDebrisEndsAtTheFloor)
{
    // Rows 0 and 1 are open and row 2 is solid, so the floor starts at map y 64.
    UseCollisionGrid({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    int16_t slot = SpawnEffect(113, 0, 256, 0, 48.0, 40.0, 4.0, 1.0);
    const Effect& e = gEffects[slot];
    int freedAt = 0;
    double lastY = e.mapY;
    // The loop stops on the first update that frees the slot, leaving lastY as the height just
    // before it.
    for (int n = 1; n <= 20 && !freedAt; ++n) {
        lastY = e.mapY;
        UpdateEffectLayer(0);
        if (e.state == EFFECT_FREE) freedAt = n;
    }
    ASSERT_GT(freedAt, 0);
    EXPECT_LT(lastY, 64.0);
    EXPECT_GE(e.mapY, 64.0);   // freed by the step that entered the floor
}

TEST_F(EffectBehaviours, BouncingDebrisHittingAFloorHeadOnLeavesUpwardAtHalfSpeed)
{
    UseCollisionGrid({{0, 0, 0}, {0, 0, 0}, {1, 1, 1}});
    // Gravity is zeroed so that only the bounce changes the velocity.
    gGravity = 0.0;
    int16_t slot = SpawnEffect(22, 100, 256, 0, 48.0, 60.0, 4.0, 1.0);
    const Effect& e = gEffects[slot];
    UpdateEffectLayer(0);
    // On the bounce update the effect stays where it was, at (48, 60), and its speed halves from 4
    // to 2.
    EXPECT_EQ(e.state, EFFECT_ACTIVE);
    EXPECT_EQ(e.mapX, 48.0);
    EXPECT_EQ(e.mapY, 60.0);
    EXPECT_EQ(e.viewY, 60.0 - 192.0);
    EXPECT_NEAR(std::hypot(e.velX, e.velY), 2.0, 1e-12);
    EXPECT_NEAR(e.velX, 0.0, 0.02);
    // The new velocity points almost straight up, with the horizontal part within 0.02 of zero.
    EXPECT_LT(e.velY, -1.99);
    EXPECT_EQ(e.drawAngle, 98);
    UpdateEffectLayer(0);
    // The next update moves it up by its new speed of about 2.
    EXPECT_NEAR(e.mapY, 58.0, 0.01);
}

TEST_F(EffectBehaviours, SlashesShowTheirHalfOfTheImageRow)
{
    struct Case { int16_t kind; double speed; uint16_t first; uint16_t radius; };
    // Each case gives the slash's first cell and its fixed radius: kinds 9 and 25 show cells 6 to
    // 11 at speed 1 and cells 0 to 5 at speed 0, while kind 21 shows 0 to 5 even at speed 1.
    const Case cases[] = {
        {9, 1.0, 6, 112}, {9, 0.0, 0, 104}, {25, 1.0, 6, 96}, {25, 0.0, 0, 88}, {21, 1.0, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " speed " << c.speed);
        InitAllEffects();
        // These slashes are spawned with 1 as the fourth SpawnEffect argument and are stepped with
        // UpdateEffectLayer(1).
        int16_t slot = SpawnEffect(c.kind, 0, 0, 1, 400.0, 200.0, c.speed, 1.0);
        const Effect& e = gEffects[slot];
        std::set<int> shown;
        // The loop runs until the slash leaves the active state and records every cell shown on
        // the way; the blend and radius must hold on every update.
        while (true) {
            UpdateEffectLayer(1);
            if (e.state != EFFECT_ACTIVE) break;
            shown.insert(e.animFrame);
            EXPECT_EQ(e.blendMode, DRAWBLEND_ADD);
            EXPECT_EQ(e.radius, c.radius);
        }
        std::set<int> expected;
        for (int f = c.first; f < c.first + 6; ++f) expected.insert(f);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(EffectBehaviours, ABossDeathFlashSendsEightRaysInItsColour)
{
    struct Case { double speed; uint16_t green; };
    // Speed 0 gives a white flash with green and blue at 255, and speed 1 gives a red flash with
    // green and blue at 0.
    const Case cases[] = {{0.0, 255}, {1.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        InitAllEffects();
        int16_t flash = SpawnEffect(4, 0, 0, 0, 400.0, 200.0, c.speed, 1.0);
        int rays = 0;
        for (int n = 1; n <= 120; ++n) {
            UpdateEffectLayer(0);
            for (int i = 0; i < 400; ++i) {
                // A ray is counted only on its first update (age 1), so each ray is seen once; the
                // flash's own slot is skipped.
                if (i == flash || gEffects[i].state == EFFECT_FREE || gEffects[i].age != 1) continue;
                ++rays;
                EXPECT_EQ(gEffects[i].kind, 18);
                // Rays are spawned only on updates that are multiples of 4.
                EXPECT_EQ(n % 4, 0) << n;
                EXPECT_EQ(gEffects[i].colorR, 255);
                EXPECT_EQ(gEffects[i].colorG, c.green);
                EXPECT_EQ(gEffects[i].colorB, c.green);
            }
            if (n == 1) {
                EXPECT_EQ(gEffects[flash].colorG, c.green);
                EXPECT_EQ(gEffects[flash].blendMode, DRAWBLEND_ADD);
            }
        }
        EXPECT_EQ(rays, 8);
        // After 120 updates the flash (which lives 105 updates) and all eight of its rays must
        // have freed their slots.
        EXPECT_EQ(CountInUse(0, EFFECT_POOL_SIZE), 0);
    }
}

TEST_F(EffectBehaviours, ARayTurnsAroundItsSpawnPoint)
{
    int16_t slot = SpawnEffect(18, 0, 0, 0, 1000.0, 500.0, 0.0, 1.0);
    const Effect& e = gEffects[slot];
    UpdateEffectLayer(0);
    ASSERT_TRUE(e.scale == 1.0 || e.scale == 2.0);
    // The ray's radius is 480 times its scale, and it is placed 440 times its scale to the right
    // of the spawn point.
    EXPECT_EQ(e.radius, static_cast<uint16_t>(e.scale * 480));
    EXPECT_DOUBLE_EQ(e.mapX, 1000.0 + e.scale * 440);
    EXPECT_DOUBLE_EQ(e.mapY, 500.0);
    // The turn per update is read as a signed 16-bit value from the move angle.
    int step = static_cast<int16_t>(e.moveAngle);
    EXPECT_TRUE(step == 2 || step == -2 || step == 4 || step == -4) << step;
    // The draw angle is in 1024ths of a turn and wraps with & 1023, so a step of -2 from 0 gives
    // 1022.
    EXPECT_EQ(e.drawAngle, step & 1023);
    for (int n = 0; n < 5; ++n) {
        uint16_t angle = e.drawAngle;
        UpdateEffectLayer(0);
        // Each turn keeps the ray on a circle of 440 times its scale around (1000, 500).
        EXPECT_NEAR(std::hypot(e.mapX - 1000.0, e.mapY - 500.0), e.scale * 440, 1e-9);
        EXPECT_EQ(e.drawAngle, (angle + step) & 1023);
    }
}

// Rays turn either way, by 2 or by 4, at either of their two sizes.
TEST_F(EffectBehaviours, RaysTurnBothWaysAtBothRatesAndComeInBothSizes)
{
    std::set<int> steps;
    std::set<double> scales;
    for (int n = 0; n < 64; ++n) {
        SCOPED_TRACE(testing::Message() << "seed " << n);
        // The ray's first three draws decide it: size, direction, and whether it halves.
        srand_game(static_cast<uint32_t>(n));
        const int rSize = rand_game(), rWay = rand_game(), rHalve = rand_game();
        // An odd second draw turns the ray by +4 and an even one by -4; an even third draw halves
        // that. For example, draws 5, 7 and 10 give scale 2 and a step of +2.
        int wantStep = (rWay % 2 != 0) ? 4 : -4;
        if (rHalve % 2 == 0) wantStep /= 2;
        srand_game(static_cast<uint32_t>(n));
        InitAllEffects();
        const int16_t slot = SpawnEffect(18, 0, 0, 0, 1000.0, 500.0, 0.0, 1.0);
        ASSERT_GE(slot, 0);
        UpdateEffectLayer(0);
        const uint16_t before = gEffects[slot].drawAngle;
        UpdateEffectLayer(0);
        // The difference is folded into the range -512 to 511, so a wrap past 0 still reads
        // correctly. For example, from 1022 to 2 gives (2 - 1022 + 512) & 1023 = 516, and 516 -
        // 512 = 4.
        const int step = ((gEffects[slot].drawAngle - before + 512) & 1023) - 512;
        EXPECT_EQ(step, wantStep);
        EXPECT_EQ(gEffects[slot].scale, 1.0 + rSize % 2);
        steps.insert(step);
        scales.insert(gEffects[slot].scale);
    }
    // Across 64 seeds, all four turn rates and both sizes must appear at least once.
    EXPECT_EQ(steps, (std::set<int>{-4, -2, 2, 4}));
    EXPECT_EQ(scales, (std::set<double>{1.0, 2.0}));
}

TEST_F(EffectBehaviours, TheStage4EggBurstIsTranslucentAndLivesTwelveCells)
{
    gStage = 4;
    int16_t slot = SpawnEffect(30, 0, 0, 0, 400.0, 200.0, 0.0, 1.0);
    UpdateEffectLayer(0);
    EXPECT_EQ(gEffects[slot].state, EFFECT_ACTIVE);
    EXPECT_EQ(gEffects[slot].radius, 64);
    EXPECT_EQ(gEffects[slot].blendMode, DRAWBLEND_ALPHA);
    EXPECT_EQ(gEffects[slot].alpha, 192);
    // The first update above already counted one update, so 71 more make the 72-update life that
    // the life table gives kind 30 on stage 4.
    EXPECT_EQ(UpdatesUntilFree(slot), 71);
}
