#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "playfield/player_ship.h"
#include "playfield/tile_collision.h"
#include "playfield/view_coordinates.h"
#include "tests/kept_game_state.h"
#include "tests/play_fixture.h"
#include "tests/sound_requests.h"
#include "tests/store_stats.h"
#include "tests/temp_folder.h"

namespace {

using namespace play_fixture;

class PlayerShipTest : public GameStateTest {
protected:
    // One frame moving right from just left of the fixture's pillar at map column 20.
    static void RunIntoThePillar()
    {
        gPlayerX = 190.0;
        gPlayerY = 100.0;
        gPlayerMapX = ViewToMapX(gPlayerX);
        gPlayerMapY = ViewToMapY(gPlayerY);
        gButtonFrames[gPadRight] = 1;
        UpdatePlayer();
    }

    void SetUp() override
    {
        StartFixtureRun(PLAYMODE_NORMAL);
        gStageFrame = 50;
        for (uint32_t& f : gButtonFrames) f = 0;
    }
};

// One frame of movement from the middle of the view (or next to its edge).
TEST_F(PlayerShipTest, MovesByTheDirectionButtons)
{
    struct Case {
        const char* name;
        std::vector<int32_t> buttons;
        double startX, startY;
        int16_t waterSide;
        double dx, dy, velX, velY;
    };
    const double d = 3.6 / 1.41;
    const std::vector<Case> cases = {
        {"left and right together go left", {1, 2}, 0, 0, 0, -3.6, 0, -3.6, 0},
        {"up and down together go up", {3, 0}, 0, 0, 0, 0, -3.6, 0, -3.6},
        {"diagonal", {2, 0}, 0, 0, 0, d, d, d, d},
        {"in water a third of the move, the velocity kept", {1}, 0, 50, 1, -1.2, 0, -3.6, 0},
        {"above water: dry", {1}, 0, -250 + 200, 1, -3.6, 0, -3.6, 0},
        {"water above the level", {3}, 0, -50, -1, 0, -1.2, 0, -3.6},
        {"below water that lies above: dry", {3}, 0, 50, -1, 0, -3.6, 0, -3.6},
        {"on the level: dry", {3}, 0, 0, -1, 0, -3.6, 0, -3.6},
        {"on the level of water below: dry", {3}, 0, 0, 1, 0, -3.6, 0, -3.6},
        {"clamped at the right edge", {2}, 375, 0, 0, 1.0, 0, 0, 0},
        {"clamped at the top", {3}, 0, -186, 0, 0, -2.0, 0, 0},
        {"clamped at the left edge", {1}, -375, 0, 0, -1.0, 0, 0, 0},
        {"clamped at the bottom", {0}, 0, 186, 0, 0, 2.0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gPlayerX = c.startX;
        gPlayerY = c.startY;
        gWaterSide = c.waterSide;
        gWaterLevel = 0.0;
        for (int32_t b : c.buttons) gButtonFrames[b] = 5;
        UpdatePlayer();
        EXPECT_NEAR(gPlayerX - c.startX, c.dx, 1e-9) << c.name;
        EXPECT_NEAR(gPlayerY - c.startY, c.dy, 1e-9) << c.name;
        EXPECT_NEAR(gPlayerVelX, c.velX, 1e-9) << c.name;
        EXPECT_NEAR(gPlayerVelY, c.velY, 1e-9) << c.name;
        EXPECT_EQ(gPlayerMapX, gPlayerX + 384.0 - gScrollX) << c.name;
    }
}

// A push (a current, a blast) is added to the frame's move whole, in water too, and used up.
TEST_F(PlayerShipTest, APushMovesTheShipOnceAndWhole)
{
    for (int16_t waterSide : {int16_t{0}, int16_t{1}}) {
        SetUp();
        gWaterSide = waterSide;
        gWaterLevel = -100.0;
        gPlayerY = 0.0;
        gPlayerPushY = 2.5;
        gButtonFrames[gPadDown] = 5;
        UpdatePlayer();
        EXPECT_DOUBLE_EQ(gPlayerY, (waterSide != 0 ? 1.2 : 3.6) + 2.5) << "water side " << waterSide;
        EXPECT_EQ(gPlayerVelY, 3.6);
        EXPECT_EQ(gPlayerPushY, 0.0);
        UpdatePlayer();
        EXPECT_DOUBLE_EQ(gPlayerY, 2 * (waterSide != 0 ? 1.2 : 3.6) + 2.5) << "water side " << waterSide;
    }
}

TEST_F(PlayerShipTest, StandsStillInTheFirstEightFramesAndWhileDead)
{
    gButtonFrames[gPadRight] = 5;
    gStageFrame = 7;
    UpdatePlayer();
    EXPECT_EQ(gPlayerX, -160.0);
    gStageFrame = 8;
    gDeathTimer = 3;
    UpdatePlayer();
    EXPECT_EQ(gPlayerX, -160.0);

    // Held by the stage (neither under control nor flying out): no move, no speed, and the
    // grace after a broken shield waits too; under control it runs down a frame at a time.
    for (uint8_t ceaseFire : {uint8_t{2}, uint8_t{0}}) {
        SetUp();
        gCeaseFire = ceaseFire;
        gPlayerVelX = 3.0;
        gShieldGrace = 2;
        gButtonFrames[gPadRight] = 5;
        UpdatePlayer();
        EXPECT_EQ(gPlayerX, ceaseFire == 0 ? -160.0 + 3.6 : -160.0) << "cease fire " << int{ceaseFire};
        EXPECT_EQ(gPlayerVelX, ceaseFire == 0 ? 3.6 : 0.0) << "cease fire " << int{ceaseFire};
        EXPECT_EQ(gShieldGrace, ceaseFire == 0 ? 1 : 2) << "cease fire " << int{ceaseFire};
    }
}

// Only a completely full shield takes a hit, and only an enemy's; the two frames after
// it are safe.
TEST_F(PlayerShipTest, FullShieldAbsorbsOneEnemyHit)
{
    gShieldPoints = 3200;
    const uint16_t lives = gLives;
    {
        SoundRequests sounds;
        HitPlayer(HIT_BY_ENEMY);
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{6})) << "the shield breaks";
    }
    EXPECT_EQ(gDeathTimer, 0);
    EXPECT_EQ(gLives, lives);
    EXPECT_EQ(gShieldPoints, 0);
    EXPECT_EQ(gShieldGrace, 2);
    EXPECT_EQ(gPlayerShots.state[SHIELD_SHOT_SLOT], SHOT_NEW);
    EXPECT_EQ(gPlayerShots.kind[SHIELD_SHOT_SLOT], SHOT_KIND_OMEGA_FIRST) << "OMEGA level 1 gives the Omega Crash";

    HitPlayer(HIT_BY_ENEMY);
    EXPECT_EQ(gDeathTimer, 0) << "grace frame";
    UpdatePlayer();
    UpdatePlayer();
    EXPECT_EQ(gShieldGrace, 0);
    HitPlayer(HIT_BY_ENEMY);
    EXPECT_EQ(gDeathTimer, 1);
    EXPECT_EQ(gLives, lives - 1);
    EXPECT_EQ(gDeaths, 1);
}

TEST_F(PlayerShipTest, ShieldBelowFullOrAWallDoesNotSaveTheShip)
{
    gSkillPowers[SKILL_OMEGA] = 0;
    for (auto [shield, cause] : {std::pair<uint16_t, uint16_t>{3199, HIT_BY_ENEMY}, {3200, HIT_BY_WALL}}) {
        SetUp();
        gSkillPowers[SKILL_OMEGA] = 0;
        gShieldPoints = shield;
        HitPlayer(cause);
        EXPECT_EQ(gDeathTimer, 1) << "shield " << shield << " cause " << cause;
        EXPECT_EQ(gShieldPoints, 0);
        EXPECT_EQ(gPlayerShots.state[SHIELD_SHOT_SLOT], SHOT_FREE);
    }
}

// The tilt counter after one frame: 0..19 tilted up, 20..64 from left through level (42)
// to right, 65..84 tilted down; the jumps carry it from one range into the next.
TEST_F(PlayerShipTest, TiltFollowsTheMoveOfTheFrame)
{
    struct Case {
        const char* move;
        std::vector<int32_t> buttons;
        int16_t before, after;
    };
    const std::vector<Case> cases = {
        {"left", {1}, 42, 41},   {"left", {1}, 20, 20},   {"left", {1}, 10, 11},   {"left", {1}, 18, 42},
        {"left", {1}, 66, 42},   {"left", {1}, 84, 83},   {"right", {2}, 42, 43},  {"right", {2}, 64, 64},
        {"right", {2}, 18, 42},  {"right", {2}, 70, 69},  {"up", {3}, 43, 19},     {"up", {3}, 30, 31},
        {"up", {3}, 5, 4},       {"up", {3}, 65, 44},     {"up", {3}, 70, 69},     {"down", {0}, 41, 65},
        {"down", {0}, 60, 59},   {"down", {0}, 19, 40},   {"down", {0}, 70, 71},   {"none", {}, 19, 41},
        {"none", {}, 65, 43},    {"none", {}, 42, 42},    {"none", {}, 10, 11},
        // where each range stops and hands over to the next
        {"down", {0}, 83, 84},   {"down", {0}, 84, 84},   {"up", {3}, 1, 0},       {"up", {3}, 0, 0},
        {"up", {3}, 19, 18},     {"up", {3}, 64, 63},     {"down", {0}, 18, 19},   {"down", {0}, 20, 21},
        {"down", {0}, 64, 63},   {"down", {0}, 65, 66},   {"left", {1}, 19, 42},   {"left", {1}, 65, 42},
        {"left", {1}, 64, 63},   {"right", {2}, 80, 79},  {"right", {2}, 81, 80},  {"right", {2}, 63, 64},
    };
    for (const Case& c : cases) {
        SetUp();
        gPlayerBankFrame = c.before;
        for (int32_t b : c.buttons) gButtonFrames[b] = 5;
        UpdatePlayer();
        EXPECT_EQ(gPlayerBankFrame, c.after) << c.move << " from " << c.before;
    }
}

// Running into the pillar of the fixture map: only a death turns the obstacle kind a
// probe left behind into its achievement and clears it; a wall met during the grace after
// the shield broke leaves it standing.
TEST_F(PlayerShipTest, OnlyAWallDeathTakesUpTheSpecialObstacleKind)
{
    for (uint16_t grace : {uint16_t{2}, uint16_t{0}}) {
        SetUp();
        gSpecialDeathKind = 1;
        gShieldGrace = grace;
        RunIntoThePillar();
        ASSERT_GE(CollideCircleWithMap(2, gPlayerMapX, gPlayerMapY, gPlayerMapX - 3.6, gPlayerMapY), 0)
            << "the move must end in the wall";
        const bool died = gDeathTimer != 0;
        EXPECT_EQ(died, grace == 0);
        EXPECT_EQ(gSpecialDeathKind, died ? 0 : 1) << "grace " << grace;
    }
}

// A wall death after running into a stage obstacle earns that obstacle's special death,
// and a death while warping the warp-death; playback earns nothing.
TEST_F(PlayerShipTest, AWallDeathEarnsTheSpecialDeathOfTheObstacleRunInto)
{
    const struct {
        int32_t kind;
        uint8_t warping;
        uint16_t playMode;
        std::vector<Achievement> earned;
    } cases[] = {
        {1, 0, PLAYMODE_NORMAL, {SPECIALDEATH_1}},
        {2, 0, PLAYMODE_NORMAL, {SPECIALDEATH_2}},
        {4, 0, PLAYMODE_NORMAL, {SPECIALDEATH_4}},
        {5, 1, PLAYMODE_NORMAL, {SPECIALDEATH_5, WARPDEATH_WALL}},
        {5, 0, PLAYMODE_REPLAY, {}},
    };
    const Achievement watched[] = {SPECIALDEATH_1, SPECIALDEATH_2, SPECIALDEATH_3,
                                   SPECIALDEATH_4, SPECIALDEATH_5, WARPDEATH_WALL};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " warping " << int{c.warping} << " mode " << c.playMode);
        SetUp();
        TempFolder store;
        StoreSetFolder(store.path().string());
        ASSERT_TRUE(SteamAPI_Init());
        gPlayMode = c.playMode;
        gWarping = c.warping;
        gSpecialDeathKind = c.kind;
        RunIntoThePillar();
        ASSERT_NE(gDeathTimer, 0);
        for (Achievement a : watched) {
            const bool want = std::find(c.earned.begin(), c.earned.end(), a) != c.earned.end();
            EXPECT_EQ(Unlocked(a), want) << gAchievementNames[a];
        }
        EXPECT_EQ(gSpecialDeathKind, c.playMode == PLAYMODE_NORMAL ? 0 : c.kind);
        SteamAPI_Shutdown();
        StoreSetFolder("");
        gWarping = 0;
    }
}

// The move is probed with a 2-pixel circle, straight and shifted 2 pixels either way: a
// ship flying down past the pillar (map x 640 to 704) dies 3.5 pixels from either side of
// it and passes at 4.5.
TEST_F(PlayerShipTest, TheWallProbeReachesFourPixelsToEitherSide)
{
    const struct {
        double mapX;
        bool dies;
    } cases[] = {{640.0 - 3.5, true}, {640.0 - 4.5, false}, {704.0 + 3.5, true}, {704.0 + 4.5, false}};
    for (const auto& c : cases) {
        SetUp();
        gShieldPoints = 0;
        gPlayerMapX = c.mapX;
        gPlayerX = MapToViewX(c.mapX);
        gPlayerY = 100.0;
        gPlayerMapY = ViewToMapY(gPlayerY);
        gButtonFrames[gPadDown] = 1;
        UpdatePlayer();
        EXPECT_EQ(gDeathTimer != 0, c.dies) << "ship at map x " << c.mapX;
    }
}

// A death during the clear sequence takes the clear back; the timer restarts only while
// the result screen has not begun.
TEST_F(PlayerShipTest, DeathDuringTheClearSequence)
{
    for (auto [timer, expected] : {std::pair<int32_t, int32_t>{100, 0}, {239, 0}, {240, 240}, {300, 300}}) {
        SetUp();
        gStageCleared = 1;
        gStageClearTimer = timer;
        HitPlayer(HIT_BY_WALL);
        EXPECT_EQ(gStageCleared, 0) << "timer " << timer;
        EXPECT_EQ(gStageClearTimer, expected) << "timer " << timer;
    }
}

// A death shakes the screen for 16 frames, bursts where the ship was with the ship's
// death sound, and blows up in the loaded set's own look (its explosion sound is the
// set's own, never the other set's); the last ship lost leaves the count at 0.
TEST_F(PlayerShipTest, ADeathShakesBurstsAndExplodesInTheLoadedSetsLook)
{
    for (uint16_t set : {STDSET_1, STDSET_2}) {
        SCOPED_TRACE(testing::Message() << "set " << set);
        SetUp();
        SoundRequests sounds;
        gStandardSet = set;
        gLives = 0;
        gShakeOn = 0;
        gShakeFrame = 5;
        gShakeDuration = 3;
        HitPlayer(HIT_BY_ENEMY);
        EXPECT_EQ(gLives, 0);
        EXPECT_EQ(gDeathTimer, 1);
        EXPECT_EQ(gShakeOn, 1);
        EXPECT_EQ(gShakeFrame, 0);
        EXPECT_EQ(gShakeDuration, 16);
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{7, 20}));
        int bursts = 0, effects = 0;
        for (const Effect& fx : gEffects) effects += fx.state != EFFECT_FREE;
        // the small explosion's 5 sparks and flash, its 4-piece debris shower, the burst
        EXPECT_EQ(effects, 5 + 1 + 4 + 1);
        for (const Effect& fx : gEffects) {
            if (fx.state == EFFECT_FREE || fx.kind != 8) continue;
            ++bursts;
            EXPECT_EQ(fx.mapX, gPlayerMapX);
            EXPECT_EQ(fx.mapY, gPlayerMapY);
        }
        EXPECT_EQ(bursts, 1);
    }
}

// Whatever the generator held before, a death leaves it in the same state, so what
// follows a death replays the same.
TEST_F(PlayerShipTest, DeathReseedsTheGenerator)
{
    std::vector<int> after;
    for (int before : {0, 7, 1000}) {
        SetUp();
        for (int i = 0; i < before; ++i) rand_game();
        HitPlayer(HIT_BY_ENEMY);
        after.push_back(rand_game());
    }
    EXPECT_EQ(after[0], after[1]);
    EXPECT_EQ(after[0], after[2]);
}

TEST_F(PlayerShipTest, WarpStartsOnlyOnAFreshPressWithGaugeAboveTheStartCost)
{
    struct Case {
        uint16_t gauge;
        int32_t stageFrame;
        uint32_t warpCounter;
        uint8_t ceaseFire;
        bool starts;
    };
    const Case cases[] = {
        {641, 50, 1, 0, true},  {640, 50, 1, 0, false}, {6400, 1, 1, 0, false}, {6400, 2, 1, 0, true},
        {6400, 50, 2, 0, false}, {6400, 50, 1, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gWarpGauge = c.gauge;
        gStageFrame = c.stageFrame;
        gButtonFrames[gPadWarp] = c.warpCounter;
        gCeaseFire = c.ceaseFire;
        UpdatePlayer();
        EXPECT_EQ(gWarpAiming == 1, c.starts) << "gauge " << c.gauge << " frame " << c.stageFrame << " counter "
                                              << c.warpCounter << " cease fire " << int(c.ceaseFire);
        EXPECT_EQ(gWarpTargetX, gPlayerX) << "every aim starts at the ship";
    }
}

// After a clear the ship leaves by itself along the exit direction, unclamped, with two
// afterimages every sixth frame.
// The fly-out speeds the ship up along the exit direction, unclamped, and every sixth
// frame leaves two afterimages where the ship stood before the frame's move: the body in
// the sprite frame of its tilt, the glow in frame 8. The tilt starts at 64 (frame 12) and
// leans toward 42 while the ship moves up or stands, a step a frame, so the second body,
// six frames on, shows 58 / 5 = 11.
TEST_F(PlayerShipTest, FliesOutAfterAClear)
{
    const struct {
        const char* name;
        uint16_t exitDirection;
        double accelX, accelY;
        int secondBodyFrame;   // -1: no afterimages at all
    } cases[] = {
        {"upward", 768, 0.0, -0.1, 11},
        {"rightward", 0, 0.1, 0.0, 12},
        {"another direction adds no speed", 256, 0.0, 0.0, 11},
        {"steered by the stage", 0xFFFF, 0.0, 0.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gCeaseFire = 1;
        gExitDirection = c.exitDirection;
        gPlayerVelX = gPlayerVelY = 0.0;
        gPlayerX = 10.0;
        gPlayerY = -150.0;
        gPlayerBankFrame = 64;
        gStageFrame = 12;
        const double mapX = gPlayerMapX = ViewToMapX(gPlayerX);
        const double mapY = gPlayerMapY = ViewToMapY(gPlayerY);
        UpdatePlayer();
        EXPECT_DOUBLE_EQ(gPlayerVelX, c.accelX);
        EXPECT_DOUBLE_EQ(gPlayerVelY, c.accelY);
        EXPECT_DOUBLE_EQ(gPlayerX, 10.0 + c.accelX);
        EXPECT_DOUBLE_EQ(gPlayerY, -150.0 + c.accelY);
        const Enemy& body = gEnemies[ENEMY_BAND_START[3]];
        const Enemy& glow = gEnemies[ENEMY_BAND_START[4]];
        if (c.secondBodyFrame < 0) {
            EXPECT_LT(body.typeId, 0);
            EXPECT_LT(glow.typeId, 0);
            continue;
        }
        const std::pair<const Enemy*, int> images[] = {{&body, 12}, {&glow, 8}};
        for (const auto& [image, frame] : images) {
            EXPECT_EQ(image->frame, frame);
            EXPECT_DOUBLE_EQ(image->mapX, mapX);
            EXPECT_DOUBLE_EQ(image->mapY, mapY);
            EXPECT_EQ(image->radius, 32.0);
            EXPECT_EQ(image->angle, 0);
        }
        EXPECT_EQ(body.typeId, 20);
        EXPECT_EQ(glow.typeId, 21);
        for (int frame = 13; frame <= 17; ++frame) {
            gStageFrame = frame;
            UpdatePlayer();
        }
        EXPECT_LT(gEnemies[ENEMY_BAND_START[3] + 1].typeId, 0) << "none between the sixth frames";
        gStageFrame = 18;
        UpdatePlayer();
        EXPECT_EQ(gEnemies[ENEMY_BAND_START[3] + 1].typeId, 20);
        EXPECT_EQ(gEnemies[ENEMY_BAND_START[3] + 1].frame, c.secondBodyFrame);
        EXPECT_DOUBLE_EQ(gPlayerVelX, 7 * c.accelX);
        EXPECT_DOUBLE_EQ(gPlayerVelY, 7 * c.accelY);
    }
    gExitDirection = 0;
    gCeaseFire = 1;
    gPlayerY = -150.0;
    for (int i = 0; i < 400; ++i) {
        ++gStageFrame;
        UpdatePlayer();
    }
    gExitDirection = 768;
    for (int i = 0; i < 400; ++i) {
        ++gStageFrame;
        UpdatePlayer();
    }
    EXPECT_LT(gPlayerY, -192.0) << "nothing holds the ship inside the view";
    EXPECT_GT(gPlayerX, 384.0);
}

TEST_F(PlayerShipTest, AimPointMovesFasterThanTheShipAndStaysInView)
{
    gWarpTargetX = 373.0;
    gWarpTargetY = 0.0;
    gButtonFrames[gPadRight] = 3;
    gButtonFrames[gPadDown] = 3;
    MoveWarpTarget();
    EXPECT_EQ(gWarpTargetX, 376.0);
    EXPECT_DOUBLE_EQ(gWarpTargetY, 5.0 / 1.41);
}

// Held long enough, the aim point stops at the edge of its direction: each side keeps its
// own margin (the stage start's 8, 4, 4, and margins all different, so that each edge
// shows which one bounds it).
TEST_F(PlayerShipTest, AimPointStopsAtTheMarginOfEachEdge)
{
    struct Case {
        int16_t marginX, marginTop, marginBottom;
        std::vector<int32_t> buttons;
        double x, y;
    };
    const std::vector<Case> cases = {
        {8, 4, 4, {gPadLeft}, -376, 0},      {8, 4, 4, {gPadRight}, 376, 0},
        {8, 4, 4, {gPadUp}, 0, -188},        {8, 4, 4, {gPadDown}, 0, 188},
        {20, 30, 50, {gPadLeft}, -364, 0},   {20, 30, 50, {gPadRight}, 364, 0},
        {20, 30, 50, {gPadUp}, 0, -162},     {20, 30, 50, {gPadDown}, 0, 142},
        {20, 30, 50, {gPadDown, gPadLeft}, -364, 142},
    };
    for (const Case& c : cases) {
        SetUp();
        gPlayerMarginX = c.marginX;
        gPlayerMarginTop = c.marginTop;
        gPlayerMarginBottom = c.marginBottom;
        gWarpTargetX = 0.0;
        gWarpTargetY = 0.0;
        for (int32_t b : c.buttons) gButtonFrames[b] = 5;
        for (int frame = 0; frame < 120; ++frame) MoveWarpTarget();
        EXPECT_EQ(gWarpTargetX, c.x) << "margins " << c.marginX << ", " << c.marginTop << ", " << c.marginBottom;
        EXPECT_EQ(gWarpTargetY, c.y) << "margins " << c.marginX << ", " << c.marginTop << ", " << c.marginBottom;
    }
}

}  // namespace
