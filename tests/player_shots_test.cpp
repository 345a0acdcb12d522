#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "playfield/player_shots.h"
#include "tests/kept_game_state.h"
#include "tests/obstacle_enemy.h"
#include "tests/play_fixture.h"
#include "tests/sound_requests.h"

namespace {

using namespace play_fixture;

class PlayerShotsTest : public GameStateTest {
protected:
    void SetUp() override
    {
        StartFixtureRun(PLAYMODE_NORMAL);
        gStageFrame = 50;
        for (uint32_t& f : gButtonFrames) f = 0;
    }
    static void FireControlFrames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            UpdateFireControl();
            gButtonFrames[gPadShot] = 0;
        }
    }
};

// One tap fires a whole volley of four steps 4 frames apart; the side shots fan out at
// 30 angle units per step, their kinds set by SHOT power.
TEST_F(PlayerShotsTest, ATapFiresAFourStepVolleyShapedBySkillPower)
{
    struct Case {
        int16_t power;
        int32_t mainKind, pairA, pairB;
    };
    const Case cases[] = {{1, 1, -1, -1}, {3, 2, -1, 3}, {5, 2, -1, 5}, {6, 2, 3, 5}, {8, 2, 5, 5}};
    for (const Case& c : cases) {
        SetUp();
        gSkillPowers[SKILL_SHOT] = c.power;
        gButtonFrames[gPadShot] = 1;
        int firedAt[4] = {-1, -1, -1, -1};
        for (int f = 0; f < 30; ++f) {
            FireControlFrames(1);
            for (int g = 0; g < 4; ++g)
                if (firedAt[g] < 0 && gPlayerShots.state[g * SHOT_GROUP_SIZE + 4] == SHOT_NEW) firedAt[g] = f;
        }
        for (int g = 0; g < 4; ++g) EXPECT_EQ(firedAt[g], 4 * g) << "power " << c.power << " group " << g;
        EXPECT_EQ(gPlayerRecoil, 3.0);
        for (int g = 0; g < 4; ++g) {
            const int step = g + 2;
            const int base = g * SHOT_GROUP_SIZE;
            EXPECT_EQ(gPlayerShots.state[base + 4], SHOT_NEW) << "power " << c.power << " group " << g;
            EXPECT_EQ(static_cast<int32_t>(gPlayerShots.kind[base + 4]), c.mainKind);
            const int32_t sides[4] = {c.pairA, c.pairA, c.pairB, c.pairB};
            const int angles[4] = {30 * step, 1024 - 30 * step, 30 * step, 1024 - 30 * step};
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(gPlayerShots.state[base + k] != SHOT_FREE, sides[k] >= 0) << "power " << c.power;
                if (sides[k] < 0) continue;
                EXPECT_EQ(static_cast<int32_t>(gPlayerShots.kind[base + k]), sides[k]) << "power " << c.power;
                EXPECT_EQ(gPlayerShots.angle[base + k], angles[k]) << "power " << c.power;
                // from the muzzle, 12 pixels ahead of the ship
                EXPECT_EQ(gPlayerShots.mapX[base + k], gPlayerMapX + 12.0) << "power " << c.power;
                EXPECT_EQ(gPlayerShots.mapY[base + k], gPlayerMapY) << "power " << c.power;
            }
        }
        EXPECT_EQ(gPlayerShots.state[4 * SHOT_GROUP_SIZE + 4], SHOT_FREE) << "a tap fires one volley";
    }
}

// Each basic shot kind sounds once and flies at its own speed with its own power, on three
// circles of radius 4 along it: the main shots' further back than the side shots'.
TEST_F(PlayerShotsTest, EachBasicShotKindHasItsSpeedPowerAndCircles)
{
    const struct {
        int32_t kind;
        double speed;
        uint32_t power;
        double offsets[3];
    } kinds[] = {
        {0, 13.0, 48, {-9, -3, 3}}, {1, 14.5, 54, {-9, -3, 3}}, {2, 16.0, 60, {-9, -3, 3}},
        {3, 11.0, 24, {-4, -2, 2}}, {4, 12.5, 27, {-4, -2, 2}}, {5, 14.0, 30, {-4, -2, 2}},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        SetUp();
        SoundRequests sounds;
        SpawnPlayerShot(c.kind, 4, 256, gPlayerMapX, gPlayerMapY, 0.0);
        UpdatePlayerShots();   // set-up
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{8}));
        ASSERT_EQ(gPlayerShots.state[4], SHOT_FLYING);
        const double y = gPlayerShots.viewY[4];
        UpdatePlayerShots();
        EXPECT_DOUBLE_EQ(gPlayerShots.viewY[4] - y, c.speed) << "straight down at its speed";
        EXPECT_EQ(gPlayerShots.power[4], c.power);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(gPlayerShots.hitRadius[4][k], 4) << "circle " << k;
            EXPECT_EQ(gPlayerShots.hitOffsetX[4][k], c.offsets[k]) << "circle " << k;
            EXPECT_EQ(gPlayerShots.hitOffsetY[4][k], 0) << "circle " << k;
        }
        EXPECT_EQ(gPlayerShots.hitRadius[4][3], 0) << "three circles only";
        // it grows to full size at once, drawn so from its fourth frame
        EXPECT_EQ(gPlayerShots.scale[4], 0.0);
        UpdatePlayerShots();
        EXPECT_EQ(gPlayerShots.scale[4], 100.0);
    }
}

// With SHOT held, a new volley follows only while fewer than three main shots fly.
TEST_F(PlayerShotsTest, HeldShotRepeatsVolleysUpToThreeMainShotsInFlight)
{
    gSkillPowers[SKILL_SHOT] = 1;
    for (int frame = 0; frame < 40; ++frame) {
        gButtonFrames[gPadShot] = static_cast<uint32_t>(frame + 1);
        UpdateFireControl();
        for (int g = 0; g < SHOT_GROUP_COUNT; ++g) {
            if (gPlayerShots.state[g * 5 + 4] == SHOT_NEW) gPlayerShots.state[g * 5 + 4] = SHOT_FLYING;
        }
    }
    int mains = 0;
    for (int g = 0; g < SHOT_GROUP_COUNT; ++g) mains += gPlayerShots.state[g * 5 + 4] == SHOT_FLYING;
    EXPECT_EQ(mains, 4) << "the volley under way when two flew finishes; no further volley starts";
    gPlayerShots.state[4] = SHOT_FREE;
    gPlayerShots.state[9] = SHOT_FREE;
    for (int frame = 0; frame < 5; ++frame) {
        gButtonFrames[gPadShot] = 100;
        UpdateFireControl();
    }
    EXPECT_EQ(gPlayerShots.state[4], SHOT_NEW) << "two fewer in flight: the next volley starts";
}

// After a volley, exactly three main shots in flight hold the next one; two let it start.
TEST_F(PlayerShotsTest, ThreeMainShotsInFlightHoldTheNextVolley)
{
    for (const int flying : {3, 2}) {
        SetUp();
        gSkillPowers[SKILL_SHOT] = 1;
        gVolleyDone = 1;
        gVolleyTimer = 0;
        for (int g = 0; g < flying; ++g) gPlayerShots.state[g * SHOT_GROUP_SIZE + 4] = SHOT_FLYING;
        gButtonFrames[gPadShot] = 5;
        UpdateFireControl();
        const int fresh = flying * SHOT_GROUP_SIZE + 4;
        EXPECT_EQ(gPlayerShots.state[fresh], flying == 3 ? SHOT_FREE : SHOT_NEW) << flying << " in flight";
    }
}

// A tap is remembered for 8 frames: a main shot that lands within them lets the held-up
// volley start, one that lands later does not. In a stage's first 4 frames nothing fires.
TEST_F(PlayerShotsTest, ATapWaitsEightFramesForRoomAndNothingFiresInTheFirstFourFrames)
{
    for (const auto& [freedAt, fires] : {std::pair<int, bool>{7, true}, {8, false}}) {
        SetUp();
        gSkillPowers[SKILL_SHOT] = 1;
        gVolleyDone = 1;
        for (int g = 0; g < 3; ++g) gPlayerShots.state[g * SHOT_GROUP_SIZE + 4] = SHOT_FLYING;
        gButtonFrames[gPadShot] = 1;
        for (int f = 0; f <= freedAt; ++f) {
            if (f == freedAt) gPlayerShots.state[4] = SHOT_FREE;
            FireControlFrames(1);
        }
        EXPECT_EQ(gPlayerShots.state[4], fires ? SHOT_NEW : SHOT_FREE) << "room made at frame " << freedAt;
    }
    for (const auto& [stageFrame, fires] : {std::pair<int32_t, bool>{3, false}, {4, true}}) {
        SetUp();
        gStageFrame = stageFrame;
        gButtonFrames[gPadShot] = 1;
        FireControlFrames(1);
        EXPECT_EQ(gPlayerShots.state[4], fires ? SHOT_NEW : SHOT_FREE) << "stage frame " << stageFrame;
    }
}

TEST_F(PlayerShotsTest, NoFireWhileDeadOrFlyingOut)
{
    for (int which = 0; which < 2; ++which) {
        SetUp();
        if (which == 0) gDeathTimer = 3;
        else gCeaseFire = 1;
        gButtonFrames[gPadShot] = 1;
        FireControlFrames(10);
        EXPECT_EQ(gPlayerShots.state[4], SHOT_FREE);
        EXPECT_EQ(gShotHoldTimer, 0);
    }
}

// Counts the frames in which a warp weapon deals damage, until it frees itself.
int DamagingFrames(int32_t slot, int maxFrames = 200)
{
    int damaging = 0;
    for (int i = 0; i < maxFrames && gPlayerShots.state[slot] != SHOT_FREE; ++i) {
        UpdatePlayerShots();
        if (gPlayerShots.state[slot] == SHOT_FLYING && gPlayerShots.damaging[slot] == 1 && gPlayerShots.power[slot] > 0) {
            ++damaging;
        }
    }
    EXPECT_EQ(gPlayerShots.state[slot], SHOT_FREE) << "slot " << slot << " never ended";
    return damaging;
}

TEST_F(PlayerShotsTest, SlashAndShockwaveEachDamageInOneFrame)
{
    for (int level = 1; level <= 3; ++level) {
        SetUp();
        SpawnPlayerShotInSlot(SLASH_SLOT_FIRST, SHOT_KIND_SLASH, level, gPlayerMapX + 150, gPlayerMapY, gPlayerMapX,
                              gPlayerMapY);
        SpawnPlayerShotInSlot(SHOCKWAVE_SLOT_FIRST, SHOT_KIND_SHOCKWAVE, level, gPlayerMapX, gPlayerMapY, 1.0, 1.0);
        UpdatePlayerShots();
        EXPECT_EQ(gPlayerShots.damaging[SLASH_SLOT_FIRST], 1) << "the slash cuts in its first flying frame";
        EXPECT_EQ(gPlayerShots.hitAngle[SLASH_SLOT_FIRST], 0) << "pointing from where the warp began";
        EXPECT_EQ(gPlayerShots.width[SLASH_SLOT_FIRST], 9 * level + 7);
        EXPECT_EQ(DamagingFrames(SLASH_SLOT_FIRST), 0) << "and never again";
        SpawnPlayerShotInSlot(SHOCKWAVE_SLOT_FIRST + 1, SHOT_KIND_SHOCKWAVE, level, gPlayerMapX, gPlayerMapY, 1.0, 1.0);
        EXPECT_EQ(DamagingFrames(SHOCKWAVE_SLOT_FIRST + 1), 1) << "shockwave level " << level;
    }
}

// Each level of the warp's slash and shockwave sounds its attack and hits with its own
// power on a circle of its own size; a slash's circle is half its width, the shockwave is
// drawn at its level's scale.
TEST_F(PlayerShotsTest, EachSlashAndShockwaveLevelHasItsPowerAndReach)
{
    const struct {
        int32_t slot, kind, level;
        uint32_t power;
        uint16_t radius;
        double scale;   // the shockwave's; 0 for a slash
        uint16_t width; // the slash's
        int sound;
    } cases[] = {
        {SLASH_SLOT_FIRST, SHOT_KIND_SLASH, 1, 320, 8, 0, 16, 9},
        {SLASH_SLOT_FIRST, SHOT_KIND_SLASH, 2, 450, 12, 0, 25, 9},
        {SLASH_SLOT_FIRST, SHOT_KIND_SLASH, 3, 600, 17, 0, 34, 9},
        {SLASH_SLOT_FIRST, SHOT_KIND_STRONG_SLASH, 1, 770, 21, 0, 43, 9},
        {SLASH_SLOT_FIRST, SHOT_KIND_STRONG_SLASH, 2, 960, 26, 0, 52, 9},
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_SHOCKWAVE, 1, 120, 70, 100, 0, 10},
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_SHOCKWAVE, 2, 150, 81, 120, 0, 10},
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_SHOCKWAVE, 3, 180, 91, 140, 0, 10},
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_STRONG_SHOCKWAVE, 1, 210, 102, 160, 0, 10},
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_STRONG_SHOCKWAVE, 2, 240, 112, 180, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.level);
        SetUp();
        SoundRequests sounds;
        SpawnPlayerShotInSlot(c.slot, c.kind, c.level, gPlayerMapX + 150, gPlayerMapY, gPlayerMapX, gPlayerMapY);
        UpdatePlayerShots();
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{c.sound}));
        EXPECT_EQ(gPlayerShots.power[c.slot], c.power);
        EXPECT_EQ(gPlayerShots.hitRadius[c.slot][0], c.radius);
        EXPECT_EQ(gPlayerShots.hitRadius[c.slot][1], 0);
        if (c.scale > 0) {
            EXPECT_EQ(gPlayerShots.scale[c.slot], c.scale);
        } else {
            EXPECT_EQ(gPlayerShots.width[c.slot], c.width);
        }
    }
}

// The wave hurts at its widest ring: animation frame 4 x level - 2, its second frame step
// (a step every third frame, from frame 4 x level - 4), and is gone at 4 x level, its fourth
// step. A slash steps every fourth frame to the same end. Frames are counted from the
// shot's first update, the one that sets it flying.
TEST_F(PlayerShotsTest, ShockwaveDamagesAtItsWidestRingFrame)
{
    struct Case {
        int32_t slot, kind, level, stepEvery;
    };
    const Case cases[] = {
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_SHOCKWAVE, 1, 3},        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_SHOCKWAVE, 2, 3},
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_SHOCKWAVE, 3, 3},        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_STRONG_SHOCKWAVE, 1, 3},
        {SHOCKWAVE_SLOT_FIRST, SHOT_KIND_STRONG_SHOCKWAVE, 2, 3}, {SLASH_SLOT_FIRST, SHOT_KIND_SLASH, 1, 4},
        {SLASH_SLOT_FIRST, SHOT_KIND_SLASH, 3, 4},                {SLASH_SLOT_FIRST, SHOT_KIND_STRONG_SLASH, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " level " << c.level);
        SetUp();
        SpawnPlayerShotInSlot(c.slot, c.kind, c.level, gPlayerMapX + 150, gPlayerMapY, gPlayerMapX, gPlayerMapY);
        const bool wave = c.stepEvery == 3;
        int damagingFrame = -1, damagingUpdate = -1, freedUpdate = -1;
        for (int update = 1; update <= 100; ++update) {
            UpdatePlayerShots();
            if (gPlayerShots.state[c.slot] == SHOT_FREE) {
                freedUpdate = update;
                break;
            }
            if (wave && gPlayerShots.state[c.slot] == SHOT_FLYING && gPlayerShots.damaging[c.slot] == 1) {
                damagingFrame = static_cast<int>(gPlayerShots.frame[c.slot]);
                damagingUpdate = update;
            }
        }
        if (wave) {
            EXPECT_EQ(damagingFrame, 4 * c.level - 2);
            EXPECT_EQ(damagingUpdate, 1 + 2 * c.stepEvery);
        }
        EXPECT_EQ(freedUpdate, 1 + 4 * c.stepEvery);
    }
}

// The Omega Crash swings between frames 3 and 5 and deals damage on odd ages only,
// less as it grows; when it ends the Omega state is cleared.
TEST_F(PlayerShotsTest, OmegaCrashDamagesEveryOtherFrame)
{
    gOmegaKills = 4;
    SpawnPlayerShotInSlot(SHIELD_SHOT_SLOT, SHOT_KIND_OMEGA_FIRST + 2, 0, gPlayerMapX, gPlayerMapY, 1.0, 1.0);
    UpdatePlayerShots();
    uint32_t lastPower = 1000;
    int frames = 0;
    while (gPlayerShots.state[SHIELD_SHOT_SLOT] != SHOT_FREE && frames < 1000) {
        const uint32_t age = gPlayerShots.age[SHIELD_SHOT_SLOT];
        UpdatePlayerShots();
        ++frames;
        if (gPlayerShots.state[SHIELD_SHOT_SLOT] == SHOT_FREE) break;
        EXPECT_EQ(gOmegaActive, 1);
        const uint32_t power = gPlayerShots.power[SHIELD_SHOT_SLOT];
        if (age % 2 == 0) EXPECT_EQ(power, 0u) << "age " << age;
        else EXPECT_LE(power, 48u);
        if (age % 2 == 1) lastPower = power;
    }
    EXPECT_EQ(frames, 3 * (5 + 8 * 4 + 3)) << "up to 5, eight swings 5-3-5, then on to 8, a step every 3 frames";
    EXPECT_EQ(gOmegaActive, 0);
    EXPECT_EQ(gOmegaKills, 0);
    EXPECT_LT(lastPower, 48u);
}

// Each OMEGA level's crash sounds once and starts at a quarter of its base radius, growing
// by a quarter a frame, its full peak power on the first odd age and seven eighths of it
// once its frame has stepped.
TEST_F(PlayerShotsTest, EachOmegaLevelsCrashHasItsPeakPowerAndBaseRadius)
{
    const struct {
        int level;
        uint32_t peak;
        int radius;
    } levels[] = {{1, 32, 64}, {2, 40, 96}, {3, 48, 128}, {4, 56, 160}, {5, 64, 192}};
    for (const auto& c : levels) {
        SCOPED_TRACE(testing::Message() << "OMEGA level " << c.level);
        SoundRequests sounds;
        SpawnPlayerShotInSlot(SHIELD_SHOT_SLOT, SHOT_KIND_OMEGA_FIRST + c.level - 1, 0, gPlayerMapX, gPlayerMapY, 1.0,
                              1.0);
        srand_game(4242);   // a draw with bits above and below 1023 set
        const int draw = rand_game();
        srand_game(4242);
        UpdatePlayerShots();   // set-up
        EXPECT_EQ(sounds.Requested(), (std::vector<int>{11}));
        EXPECT_EQ(gPlayerShots.hitAngle[SHIELD_SHOT_SLOT], draw & 1023) << "drawn at a random turn";
        EXPECT_EQ(gPlayerShots.alpha[SHIELD_SHOT_SLOT], 192);
        EXPECT_EQ(gPlayerShots.blendMode[SHIELD_SHOT_SLOT], 1);
        EXPECT_EQ(gPlayerShots.drawSize[SHIELD_SHOT_SLOT], 96.0);
        const uint32_t powers[] = {c.peak, 0, 7 * c.peak / 8, 0, 7 * c.peak / 8};
        for (int f = 1; f <= 5; ++f) {
            UpdatePlayerShots();
            ASSERT_EQ(gPlayerShots.state[SHIELD_SHOT_SLOT], SHOT_FLYING) << "flying frame " << f;
            EXPECT_EQ(gPlayerShots.power[SHIELD_SHOT_SLOT], powers[f - 1]) << "flying frame " << f;
            EXPECT_EQ(gPlayerShots.hitRadius[SHIELD_SHOT_SLOT][0], c.radius * f / 4) << "flying frame " << f;
            // one circle, centred on the blast
            EXPECT_EQ(gPlayerShots.hitOffsetX[SHIELD_SHOT_SLOT][0], 0.0) << "flying frame " << f;
            EXPECT_EQ(gPlayerShots.hitOffsetY[SHIELD_SHOT_SLOT][0], 0) << "flying frame " << f;
            EXPECT_EQ(gPlayerShots.hitRadius[SHIELD_SHOT_SLOT][1], 0) << "flying frame " << f;
        }
        InitPlayerShot(SHIELD_SHOT_SLOT);
    }
    gOmegaActive = 0;
    gOmegaKills = 0;
}

// Without an OMEGA level a broken shield lets out the shield burst: for its eleven frames
// it grows from half size by a tenth of its full 48-pixel radius a frame and hurts on odd
// ages only, a quarter less at each of its frame steps (every third age), riding on the
// ship as it moves; then its slot is free again.
TEST_F(PlayerShotsTest, ShieldBurstGrowsWhileItsDamageFallsAndRidesOnTheShip)
{
    gSkillPowers[SKILL_OMEGA] = 0;
    gShieldPoints = 3200;
    HitPlayer(HIT_BY_ENEMY);
    ASSERT_EQ(gPlayerShots.kind[SHIELD_SHOT_SLOT], SHOT_KIND_SHIELD_BURST);
    UpdatePlayerShots();   // set-up
    ASSERT_EQ(gPlayerShots.state[SHIELD_SHOT_SLOT], SHOT_FLYING);
    const struct {
        uint32_t power;
        uint16_t radius;
    } frames[] = {{32, 24}, {0, 28}, {24, 33}, {0, 38}, {24, 43}, {0, 48},
                  {16, 48}, {0, 48}, {8, 48},  {0, 48}, {8, 48}};
    for (size_t f = 0; f < std::size(frames); ++f) {
        SCOPED_TRACE(testing::Message() << "flying frame " << f + 1);
        gPlayerX += 3.0;
        gPlayerY -= 2.0;
        gPlayerMapX += 3.0;
        gPlayerMapY -= 2.0;
        UpdatePlayerShots();
        ASSERT_EQ(gPlayerShots.state[SHIELD_SHOT_SLOT], SHOT_FLYING);
        EXPECT_EQ(gPlayerShots.power[SHIELD_SHOT_SLOT], frames[f].power);
        EXPECT_EQ(gPlayerShots.hitRadius[SHIELD_SHOT_SLOT][0], frames[f].radius);
        EXPECT_EQ(gPlayerShots.viewX[SHIELD_SHOT_SLOT], gPlayerX);
        EXPECT_EQ(gPlayerShots.viewY[SHIELD_SHOT_SLOT], gPlayerY);
        EXPECT_EQ(gOmegaActive, 1);
    }
    UpdatePlayerShots();
    EXPECT_EQ(gPlayerShots.state[SHIELD_SHOT_SLOT], SHOT_FREE);
    EXPECT_EQ(gOmegaActive, 0);
}

// A main shot that leaves the view while young shows its hit frames; an older one, and
// every side shot, simply vanishes.
TEST_F(PlayerShotsTest, ShotsLeavingTheViewEndOrVanish)
{
    PlaceShotOnShip(SHOT_KIND_MAIN_2, 4, 12, 0);
    gPlayerShots.viewX[4] = 384.0 + 64.0 - 1.0;
    UpdatePlayerShots();    // set-up frame
    UpdatePlayerShots();    // flies out
    EXPECT_EQ(gPlayerShots.state[4], SHOT_ENDING);
    UpdatePlayerShots();
    EXPECT_GE(gPlayerShots.frame[4], 8u);

    // Young means leaving in its first 8 updates, the set-up one counted.
    for (const auto& [leavesInUpdate, ends] : {std::pair<int, bool>{8, true}, {9, false}}) {
        SetUp();
        PlaceShotOnShip(SHOT_KIND_MAIN_2, 4, 12, 0);
        gPlayerShots.viewX[4] = 447.0 - 16.0 * (leavesInUpdate - 2);
        for (int update = 1; update < leavesInUpdate; ++update) UpdatePlayerShots();
        ASSERT_EQ(gPlayerShots.state[4], SHOT_FLYING) << "still in view, update " << leavesInUpdate - 1;
        UpdatePlayerShots();
        EXPECT_EQ(gPlayerShots.state[4], ends ? SHOT_ENDING : SHOT_FREE) << "leaving in update " << leavesInUpdate;
    }

    SetUp();
    SpawnPlayerShot(SHOT_KIND_SIDE_3, 0, 0, gPlayerMapX + 447.0 + 224.0, gPlayerMapY, 0.0);
    UpdatePlayerShots();
    UpdatePlayerShots();
    EXPECT_EQ(gPlayerShots.state[0], SHOT_FREE);
}

// A solid enemy of the obstacle table: a box 64 long and 32 across around (x, y).
Enemy* AddSolidEnemy(double x, double y, int32_t hitPoints)
{
    constexpr int SLOT = ENEMY_POOL_SIZE - 1;
    EXPECT_LT(gEnemies[SLOT].typeId, 0) << "the fixture's stage left the slot in use";
    Enemy* e = AddObstacleEnemy(SLOT, x, y, 32, 16, 16);
    e->hitPoints = hitPoints;
    return e;
}

// A main shot flying toward +x from x 560 (16 pixels a frame from its second frame): the
// fixture's pillars fill columns 20 and 21 (x 640 on) from row 8 down; row 6 is open. It
// stops in the frame its move first touches the wall or the solid enemy, and a solid enemy
// takes its power once.
TEST_F(PlayerShotsTest, ABasicShotStopsAtAWallOrASolidEnemyAndOtherwiseFliesOn)
{
    const struct {
        const char* name;
        double y;
        bool solidEnemy;      // at x 680: its box from x 648
        bool stops;
        double stopX;
        int32_t enemyHpAfter;
        double enemyBelow;    // the enemy's centre below the shot's path
    } cases[] = {
        {"into a pillar", 336, false, true, 640, 0, 0},
        {"over the pillars", 208, false, false, 0, 0, 0},
        {"into a solid enemy", 208, true, true, 656, 1000 - 60, 0},
        // the shot's 4-pixel circle against the box's top at 16 below its centre
        {"grazing a solid enemy", 208, true, true, 656, 1000 - 60, 16 + 3.5},
        {"passing just above a solid enemy", 208, true, false, 0, 1000, 16 + 4.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Enemy* solid = c.solidEnemy ? AddSolidEnemy(680, c.y + c.enemyBelow, 1000) : nullptr;
        SpawnPlayerShot(SHOT_KIND_MAIN_2, 4, 0, 560, c.y, 0.0);
        double lastFlyingX = 0;
        for (int frame = 0; frame < 10 && gPlayerShots.state[4] != SHOT_ENDING; ++frame) {
            UpdatePlayerShots();
            if (gPlayerShots.state[4] == SHOT_FLYING) lastFlyingX = gPlayerShots.mapX[4];
        }
        EXPECT_EQ(gPlayerShots.state[4], c.stops ? SHOT_ENDING : SHOT_FLYING);
        if (c.stops) {
            EXPECT_EQ(gPlayerShots.mapX[4], c.stopX);
            EXPECT_EQ(lastFlyingX, c.stopX - 16.0) << "flying up to the move that touched";
            if (solid == nullptr) {
                // where it stopped it shows hit frames 8 to 11, stepping every third frame
                std::vector<uint32_t> shown;
                for (int frame = 0; frame < 20 && gPlayerShots.state[4] != SHOT_FREE; ++frame) {
                    UpdatePlayerShots();
                    if (gPlayerShots.state[4] != SHOT_FREE) shown.push_back(gPlayerShots.frame[4]);
                }
                EXPECT_EQ(shown, (std::vector<uint32_t>{8, 8, 9, 9, 9, 10, 10, 10, 11, 11, 11}));
                EXPECT_EQ(gPlayerShots.mapX[4], 0.0) << "freed";
            }
        } else {
            EXPECT_EQ(gPlayerShots.mapX[4], 560.0 + 16.0 * 9) << "through the columns of the pillars";
        }
        if (solid != nullptr) {
            for (int frame = 0; frame < 5; ++frame) UpdatePlayerShots();
            EXPECT_EQ(solid->hitPoints, c.enemyHpAfter);
        }
        InitEnemy(&gEnemies[ENEMY_POOL_SIZE - 1]);
    }
}

// A slash passes through everything: across a pillar it flies on; across a solid enemy
// (the warp ending close past it) it cuts it with its whole segment, in its first flying
// frame only.
TEST_F(PlayerShotsTest, ASlashCutsASolidEnemyInItsFirstFrameAndPassesWalls)
{
    for (const bool solidEnemy : {false, true}) {
        SCOPED_TRACE(solidEnemy ? "across a solid enemy" : "across a pillar");
        SetUp();
        const double y = solidEnemy ? 208 : 336;
        Enemy* solid = solidEnemy ? AddSolidEnemy(680, y, 1000) : nullptr;
        // Its position lies just beyond a corner of the box: only the segment meets it.
        SpawnPlayerShotInSlot(SLASH_SLOT_FIRST, SHOT_KIND_SLASH, 2, 710, y + 22, 500, y);
        UpdatePlayerShots();
        EXPECT_EQ(gPlayerShots.state[SLASH_SLOT_FIRST], SHOT_FLYING);
        if (solid != nullptr) {
            EXPECT_EQ(solid->hitPoints, 1000 - 450);
        }
        for (int frame = 0; frame < 3; ++frame) UpdatePlayerShots();
        EXPECT_EQ(gPlayerShots.state[SLASH_SLOT_FIRST], SHOT_FLYING);
        if (solid != nullptr) {
            EXPECT_EQ(solid->hitPoints, 1000 - 450) << "one cut";
        }
        InitEnemy(&gEnemies[ENEMY_POOL_SIZE - 1]);
    }
}

}  // namespace
