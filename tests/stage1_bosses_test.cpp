// Stage 1's boss and mid-boss, run frame by frame through the enemy update on a quiet
// play field: entry, the cores opening, scripted kills with their score, quota and
// achievement, the boss's hold at each end of its sweep, and the beam cannons' timing by
// difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "core/game_random.h"
#include "core/play_state.h"
#include "playfield/angles.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_update.h"
#include "playfield/hit_detection.h"
#include "playfield/object_damage.h"
#include "playfield/part_lists.h"
#include "playfield/player_ship.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "tests/circle_probe.h"
#include "tests/objects_fixture.h"
#include "playfield/explosions.h"
#include "tests/random_draws.h"
#include "tests/spawn_match.h"
#include "tests/sound_requests.h"

namespace {

constexpr int32_t CODE_S1_BOSS = 112 + 24;      // band 3, type 24
constexpr int32_t CODE_S1_MIDBOSS = 112 + 30;   // band 3, type 30
constexpr int32_t LASER = 9;

class Stage1BossesTest : public BossObjectsTest {
protected:
    void SetUp() override
    {
        BossObjectsTest::SetUp();
        srand_game(1);
        gDifficulty = DIFF_NORMAL;
        gScrollSpeed = 1.0;
        gBossPresent = 0;
        gBossGauge = 0;
        gPlayerMapX = 200.0;
        gPlayerMapY = 192.0;
    }

    static Part* A(const Enemy* e, int i) { return PartOfEntry(e->partsA[i]); }
    static Part* B(const Enemy* e, int i) { return PartOfEntry(e->partsB[i]); }

    // Whether an explosion's flash (an effect of that kind, not a variant) stands on the spot.
    static bool FlashAt(int32_t kind, double x, double y)
    {
        for (const Effect& e : gEffects)
            if (e.state != EFFECT_FREE && e.variant == 0 && e.kind == kind && e.mapX == x && e.mapY == y) return true;
        return false;
    }

    static int CountBullets(int32_t kind)
    {
        int n = 0;
        for (const Bullet& b : gBullets) n += b.typeId == kind ? 1 : 0;
        return n;
    }
};

TEST_F(Stage1BossesTest, BossCoresAreClosedDuringTheEntryAndOpenToFullStrengthWithinNineFrames)
{
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    EXPECT_EQ(boss->partCountA, 10);
    EXPECT_EQ(gBossPresent, 1);
    EXPECT_EQ(boss->countsForQuota, 1);
    EXPECT_EQ(boss->timeLimit, 3599);
    const int entry = RunUntil(boss, [&] {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(A(boss, i)->hitPoints, -1) << "core " << i << " phase " << boss->phase;
        return boss->phase == 0;
    }, 400);
    ASSERT_GT(entry, 0);
    EXPECT_EQ(gBossGaugeVisible, 0);   // all closed: -3
    const int open = RunUntil(boss, [&] { return A(boss, 0)->hitPoints > 0 && A(boss, 1)->hitPoints > 0 &&
                                                 A(boss, 2)->hitPoints > 0; }, 20);
    EXPECT_GE(open, 1);
    EXPECT_LE(open, 9);
    EXPECT_EQ(A(boss, 0)->hitPoints, 3000);
    EXPECT_EQ(A(boss, 1)->hitPoints, 300);
    EXPECT_EQ(A(boss, 2)->hitPoints, 300);
    Frame(boss);
    EXPECT_EQ(gBossGauge, 150);
    EXPECT_EQ(gBossGaugeVisible, 1);
    // An open core rammed by the ship takes the ram's 128 itself, large or small: the ship
    // just inside the core's circle (23, or 18 for a small core), clear of the body's own.
    for (const int i : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "core " << i);
        Part* core = A(boss, i);
        const int before = core->hitPoints;
        const double reach = (i == 0 ? 23.0 : 18.0) + gPlayerHitRadius - 1.0;
        double x = 0.0, y = 0.0;
        bool clear = false;
        for (int a = 0; a < 1024 && !clear; a += 16) {
            x = RotateOffsetX(core->mapX, reach, 0.0, a);
            y = RotateOffsetY(core->mapY, reach, 0.0, a);
            clear = !HitTestEnemyCircles(boss, gPlayerHitRadius, x, y, nullptr, nullptr, nullptr);
        }
        ASSERT_TRUE(clear);
        gDeathTimer = 0;
        TestPlayerContact(boss, x - gPlayerHitOffsetX, y - gPlayerHitOffsetY);
        EXPECT_GT(gDeathTimer, 0) << "the ram costs the ship";
        EXPECT_EQ(core->hitPoints, before - 128);
    }
    gDeathTimer = 0;
}

// Each tread turns with the boss's speed over the ground (its own x speed plus the
// scroll's): its counter gains the rate of the frame before, kept within 0..255 by 255, the
// rate being eight times that speed; the lower tread shows cells 0..3 by quarters of the
// counter, the upper one 7..4. Driving in left faster than the scroll turns them backward.
TEST_F(Stage1BossesTest, EachTreadTurnsByEightTimesTheBossesSpeedOverTheGround)
{
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    int counter = 0, rate = 0;
    std::set<int> cells[2];
    bool backward = false, forward = false;
    for (int f = 1; f <= 300; ++f) {
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        counter += rate;
        if (counter > 255) counter -= 255;
        if (counter < 0) counter = std::max(counter + 255, 0);
        const double ground = boss->velX + gScrollSpeed;
        rate = static_cast<int>(std::trunc(ground * 8.0));
        backward = backward || rate < 0;
        forward = forward || rate > 0;
        const Part* upper = A(boss, 3);
        const Part* lower = A(boss, 4);
        ASSERT_EQ(lower->frame, counter / 64) << "frame " << f;
        ASSERT_EQ(upper->frame, 7 - counter / 64) << "frame " << f;
        cells[0].insert(lower->frame);
        cells[1].insert(upper->frame);
    }
    EXPECT_TRUE(backward && forward);
    EXPECT_EQ(cells[0], (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(cells[1], (std::set<int>{4, 5, 6, 7}));
}

// Once the fight begins each armoured core opens a frame at a time, only on the frames
// where its age is a multiple of three, and gets its hit points as the last frame opens.
TEST_F(Stage1BossesTest, ArmouredCoresOpenOneFrameOnEveryThirdFrameOfTheirAge)
{
    struct Row {
        const char* name;
        int32_t code;
        bool listA;
        std::vector<int> cores;
    };
    const Row rows[] = {{"boss", CODE_S1_BOSS, true, {0, 1, 2}}, {"mid-boss", CODE_S1_MIDBOSS, false, {0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        Enemy* e = Spawn(row.code, 300.0);
        Frame(e);
        auto core = [&](int i) { return row.listA ? A(e, i) : B(e, i); };
        for (int i : row.cores) ASSERT_NE(core(i), nullptr);
        std::vector<int> steps(row.cores.size(), 0);
        for (int f = 0; f < 700 && *std::min_element(steps.begin(), steps.end()) < 3; ++f) {
            ASSERT_LT(e->phase, 100);
            std::vector<int32_t> ages, frames;
            for (int i : row.cores) {
                ages.push_back(core(i)->age);
                frames.push_back(core(i)->frame);
            }
            Frame(e);
            for (size_t k = 0; k < row.cores.size(); ++k) {
                const Part* p = core(row.cores[k]);
                if (p->frame == frames[k]) continue;
                EXPECT_EQ(p->frame, frames[k] + 1) << "core " << k << " frame " << f;
                EXPECT_EQ(ages[k] % 3, 0) << "core " << k << " stepped at age " << ages[k];
                ++steps[k];
                EXPECT_EQ(p->hitPoints > 0, steps[k] == 3) << "core " << k << " after step " << steps[k];
            }
        }
        for (size_t k = 0; k < row.cores.size(); ++k) EXPECT_EQ(steps[k], 3) << "core " << k;
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

class Stage1BossKill : public Stage1BossesTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(Stage1BossKill, AllCoresDownClearsTheStageAtOnceAndTheWreckPaysOnceSettled)
{
    gPlayMode = GetParam();
    gKillQuota = 1;
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return A(boss, 0)->hitPoints == 3000 && A(boss, 1)->hitPoints == 300 &&
                                          A(boss, 2)->hitPoints == 300; }, 500), 0);
    for (int i = 0; i < 3; ++i) DamagePart(A(boss, i), 5000);
    const int32_t scoreAfterCores = gScore;
    EXPECT_EQ(scoreAfterCores, 0);   // the cores carry no score of their own

    InitAllEffects();
    Frame(boss);   // the cores explode; the boss sees them down
    EXPECT_EQ(boss->state, ENEMY_DYING);
    // Each core bursts where it stands (a small blast, its flash of kind 2) and is no
    // longer drawn.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(FlashAt(2, A(boss, i)->mapX, A(boss, i)->mapY)) << "core " << i;
        EXPECT_EQ(A(boss, i)->frame, -1) << "core " << i;
    }
    EXPECT_EQ(gKillCount, 0);
    InitAllEffects();
    Frame(boss);   // dying: destroyed and counted at once
    EXPECT_EQ(boss->state, ENEMY_DESTROYED);
    EXPECT_TRUE(FlashAt(1, boss->mapX + 32.0, boss->mapY)) << "the large blast 32 ahead of its centre";
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gDestroyCount, 1);
    EXPECT_EQ(gStageCleared, 1);

    SoundRequests sounds;
    // The burning wreck's smoke would fill the effect pool in this frozen field: only the
    // last frame's effects are kept.
    const int settle = RunUntil(boss, [&] {
        if (boss->state == ENEMY_REMOVE) return true;
        InitAllEffects();
        return false;
    }, 400);
    ASSERT_GT(settle, 64);
    EXPECT_EQ(gScore, 100000);
    ExpectDeathFlashAt(boss->mapX + 32, boss->mapY);
    // The final blast: a huge one beside the flash and a medium one by each tread's ends.
    EXPECT_TRUE(FlashAt(0, boss->mapX + 32.0, boss->mapY));
    for (const double dx : {-50.0, 50.0})
        for (const double dy : {-118.0, 118.0})
            EXPECT_TRUE(FlashAt(1, boss->mapX + dx, boss->mapY + dy)) << "a medium blast at " << dx << ", " << dy;
    const std::vector<int> requested = SoundRequests::Requested();
    EXPECT_NE(std::find(requested.begin(), requested.end(), 21), requested.end()) << "the boss death sound";
    EXPECT_EQ(Unlocked(KILLBOSS_1_2), GetParam() == PLAYMODE_NORMAL);
    EXPECT_FALSE(Unlocked(KILLBOSS_1_1));
    Frame(boss);
    EXPECT_EQ(boss->typeId, -1);
    for (const Part& p : gParts) EXPECT_EQ(p.typeId, -1);
}

INSTANTIATE_TEST_SUITE_P(PlayModes, Stage1BossKill,
                         testing::Values(uint16_t{PLAYMODE_NORMAL}, uint16_t{PLAYMODE_REPLAY}, uint16_t{PLAYMODE_DEMO}));

TEST_F(Stage1BossesTest, TimeOutClosesTheCoresAndTheEscapedBossClearsTheStageWithoutScoreOrUnlock)
{
    gKillQuota = 1;
    gBossInTime = 3;
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return A(boss, 0)->hitPoints == 3000; }, 500), 0);
    boss->timeLimit = 1;
    // From the frame the time runs out each core is shut to shots and closes a cell on every
    // third frame of its age (the age its step read), down to its first cell: 3 to 0 for the
    // large core, 7 to 4 for the small ones.
    const int firstCell[3] = {0, 4, 4};
    int cells[3];
    for (int i = 0; i < 3; ++i) {
        cells[i] = A(boss, i)->frame;
        ASSERT_EQ(cells[i], firstCell[i] + 3) << "core " << i;
    }
    for (int f = 0; f < 12; ++f) {
        Frame(boss);
        if (f == 0) {
            EXPECT_EQ(boss->phase, 100);
        }
        for (int i = 0; i < 3; ++i) {
            const Part* core = A(boss, i);
            if ((core->age - 1) % 3 == 0) cells[i] = std::max(cells[i] - 1, firstCell[i]);
            EXPECT_EQ(core->frame, cells[i]) << "core " << i << ", frame " << f;
            EXPECT_EQ(core->hitPoints, -1) << "core " << i << ", frame " << f;
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[i], firstCell[i]) << "core " << i;
    const int gone = RunUntil(boss, [&] { return boss->state == ENEMY_REMOVE; }, 1000);
    ASSERT_GT(gone, 0);
    EXPECT_EQ(boss->phase, 101);
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_1_2));
}

// At each end of its sweep the boss stands until its phase timer has reached the phase's
// length and then holds 80 frames more: it turns on frame length + 80 of the phase. The
// lengths halve with the cores that set them destroyed (540 or 270 for the right end by
// the large core, 270 or 135 for the left end by the small ones).
TEST_F(Stage1BossesTest, BossTurnsEightyFramesAfterItsPhaseLengthAtEachEnd)
{
    struct Case {
        const char* name;
        std::vector<int> destroyed;   // core list entries shot down before the timing
        int rightEnd, leftEnd;        // frames of phase 0, of phase 1
    };
    const Case cases[] = {
        {"all cores", {}, 540 + 80, 270 + 80},
        {"large core down", {0}, 270 + 80, 270 + 80},
        {"small cores down", {1, 2}, 540 + 80, 135 + 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
        ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 600), 0);
        ASSERT_GT(RunUntil(boss, [&] { return A(boss, 1)->hitPoints > 0 && A(boss, 0)->hitPoints > 0; }, 20), 0);
        for (int core : c.destroyed) DamagePart(A(boss, core), A(boss, core)->hitPoints);
        ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 1; }, 700), 0);
        EXPECT_EQ(RunUntil(boss, [&] { return boss->phase != 1; }, 700), c.leftEnd);
        EXPECT_EQ(boss->phase, 0);
        EXPECT_EQ(RunUntil(boss, [&] { return boss->phase != 0; }, 700), c.rightEnd);
        EXPECT_EQ(boss->phase, 1);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

TEST_F(Stage1BossesTest, MidBossTimeOutLeavesAndResumesTheScroll)
{
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    ASSERT_GT(RunUntil(mid, [&] { return B(mid, 0)->hitPoints == 2200; }, 600), 0);
    mid->timeLimit = 1;
    const int gone = RunUntil(mid, [&] { return mid->state == ENEMY_REMOVE; }, 2000);
    ASSERT_GT(gone, 0);
    EXPECT_EQ(B(mid, 0)->hitPoints, -1);
    EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_1_1));
}

TEST_F(Stage1BossesTest, ABossShortOfPartsIsRemovedWithoutClaimingTheQuotaOrTheBossFlag)
{
    // Leave room for three parts only.
    for (int i = 3; i < PART_POOL_SIZE; ++i) gParts[i].typeId = 99;
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    Frame(boss);
    EXPECT_EQ(boss->state, ENEMY_REMOVE);
    Frame(boss);
    EXPECT_EQ(boss->typeId, -1);
    EXPECT_EQ(gBossPresent, 0);
    EXPECT_EQ(gKillCount, 0);
    for (int i = 3; i < PART_POOL_SIZE; ++i) gParts[i].typeId = -1;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gParts[i].typeId, -1);
}

TEST_F(Stage1BossesTest, InnerGunsAlternateFiveAndFourWayFansWhileTheBossStandsInPhaseZero)
{
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0 && boss->velX == 0.0 && boss->mapX > 384.0; }, 800), 0);
    std::vector<int> fans;
    int before = CountBullets(11);
    for (int f = 0; f < 400 && boss->phase == 0; ++f) {
        Frame(boss);
        const int now = CountBullets(11);
        if (now != before) fans.push_back(now - before);
        before = now;
    }
    ASSERT_GE(fans.size(), 2u);
    // Two inner guns fire in the same frame: 2 x 5, then 2 x 4.
    EXPECT_EQ(fans[0], 10);
    EXPECT_EQ(fans[1], 8);
}

TEST_F(Stage1BossesTest, MidBossStopsTheScrollAndItsCoreIsOnlyDamageableOnceOpen)
{
    gKillQuota = 1;
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    Frame(mid);
    ASSERT_EQ(mid->state, ENEMY_ACTIVE);
    EXPECT_EQ(gScrollSpeed, 0.0);
    EXPECT_EQ(mid->partCountA, 6);
    EXPECT_EQ(mid->partCountB, 3);
    EXPECT_EQ(gBossPresent, 0);
    ASSERT_GT(RunUntil(mid, [&] {
        if (mid->phase < 0) {
            EXPECT_EQ(B(mid, 0)->hitPoints, -1);
        }
        return B(mid, 0)->hitPoints == 2200;
    }, 600), 0);
    Frame(mid);
    EXPECT_EQ(gBossGauge, 150);
    // The gauge never empties while the core lives: its last point still shows one.
    DamagePart(B(mid, 0), 2199);
    ASSERT_EQ(B(mid, 0)->hitPoints, 1);
    Frame(mid);
    EXPECT_EQ(gBossGauge, 1);
    EXPECT_EQ(gBossGaugeVisible, 1);
    const int32_t killsBefore = gKillCount;
    SoundRequests sounds;
    DamagePart(B(mid, 0), 3000);
    // The core bursts in a small blast where it stands, and nothing else goes off yet.
    const Part* core = B(mid, 0);
    spawn_match::ExpectSameSpawns([&] { Frame(mid); }, [&] { SpawnSmallExplosionB(1, 1, core->mapX, core->mapY); },
                                  "the core's end");
    EXPECT_EQ(mid->state, ENEMY_DYING);
    // Where its guns end: each beam cannon in a medium blast 70 along its barrel and a small
    // one at 124, each small gun in a small blast where it stands (the flashes' kinds 1, 2).
    std::vector<std::tuple<int32_t, double, double>> blasts;
    for (int i = 0; i < mid->partCountA; ++i) {
        const Part* p = A(mid, i);
        ASSERT_NE(p, nullptr);
        if (p->frame == 8) {
            for (const auto& [kind, along] : {std::pair{1, 70}, std::pair{2, 124}})
                blasts.push_back({kind, RotateOffsetX(p->mapX, along, 0, p->drawAngle),
                                  RotateOffsetY(p->mapY, along, 0, p->drawAngle)});
        } else if (p->frame == 9) {
            blasts.push_back({2, p->mapX, p->mapY});
        }
    }
    ASSERT_EQ(blasts.size(), 2u * 2 + 4);
    std::vector<Effect> spawned;
    for (const uint16_t next : {uint16_t{ENEMY_DESTROYED}, uint16_t{ENEMY_REMOVE}}) {
        InitAllEffects();
        Frame(mid);
        EXPECT_EQ(mid->state, next);
        for (const Effect& e : gEffects)
            if (e.state != EFFECT_FREE && e.variant == 0) spawned.push_back(e);
    }
    for (const auto& [kind, x, y] : blasts) {
        bool found = false;
        for (const Effect& e : spawned) found = found || (e.kind == kind && e.mapX == x && e.mapY == y);
        EXPECT_TRUE(found) << "a blast of flash " << kind << " at " << x << ", " << y;
    }
    EXPECT_EQ(gScore, 50000);
    ExpectDeathFlashAt(mid->mapX, mid->mapY);
    const std::vector<int> requested = SoundRequests::Requested();
    EXPECT_NE(std::find(requested.begin(), requested.end(), 21), requested.end()) << "the boss death sound";
    EXPECT_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gKillCount, killsBefore);
    EXPECT_EQ(gStageCleared, 0);
    EXPECT_TRUE(Unlocked(KILLBOSS_1_1));
}

TEST_F(Stage1BossesTest, AMidBossShortOfPartsLeavesTheScrollRunning)
{
    for (int i = 5; i < PART_POOL_SIZE; ++i) gParts[i].typeId = 99;
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    Frame(mid);
    Frame(mid);
    EXPECT_EQ(mid->typeId, -1);
    EXPECT_EQ(gScrollSpeed, 1.0);
    for (int i = 5; i < PART_POOL_SIZE; ++i) gParts[i].typeId = -1;
}

// The beam cannons and the small guns ride the turning mid-boss at their own places.
TEST_F(Stage1BossesTest, MidBossCannonsAndGunsRideItAtTheirPlaces)
{
    const struct { int dx, dy; } places[6] = {{-17, -27}, {-17, 27}, {-39, -98}, {-39, 98}, {-63, -27}, {-63, 27}};
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    std::set<int> angles;
    double recoiled[6] = {};
    for (int f = 0; f < 400; ++f) {
        for (int i = 0; i < 6; ++i) recoiled[i] = A(mid, i) ? A(mid, i)->recoil : 0.0;
        Frame(mid);
        if (mid->state != ENEMY_ACTIVE) break;
        angles.insert(mid->angle);
        for (int i = 0; i < 6; ++i) {
            const Part* p = A(mid, i);
            ASSERT_NE(p, nullptr);
            if (p->recoil != 0.0 || recoiled[i] != 0.0) continue;   // kicked back by its shot
            ASSERT_NEAR(p->mapX, RotateOffsetX(mid->mapX, places[i].dx, places[i].dy, mid->angle), 1e-6)
                << "piece " << i << " frame " << f;
            ASSERT_NEAR(p->mapY, RotateOffsetY(mid->mapY, places[i].dx, places[i].dy, mid->angle), 1e-6)
                << "piece " << i << " frame " << f;
        }
    }
    EXPECT_GT(angles.size(), 1u) << "seen turning";
}

// From the frame a hatch stands fully open: the flyer leaves on the fifth frame counted and
// the hatch starts closing after the tenth.
TEST_F(Stage1BossesTest, AHatchCountsItsLaunchFromTheFrameItStandsOpen)
{
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    const Part* hatch = nullptr;
    int open = -1;
    int launched = -1;
    int ended = -1;
    for (int f = 1; f <= 2000 && ended < 0; ++f) {
        const int16_t phaseBefore = hatch ? hatch->workPhase : 0;
        int flyersBefore = 0;
        for (const Flyer& fl : gFlyers) flyersBefore += fl.kind >= 0;
        Frame(mid);
        hatch = B(mid, 1);
        ASSERT_NE(hatch, nullptr);
        int flyers = 0;
        for (const Flyer& fl : gFlyers) flyers += fl.kind >= 0;
        if (open < 0 && hatch->frame == 7) open = f;
        if (open > 0 && launched < 0 && flyers > flyersBefore) {
            launched = f;
            // The flyer leaves the way the hatch faces on the turned mid-boss.
            ASSERT_NE(static_cast<int>(mid->angle) % 1024, 0) << "a mid-boss facing along x would not show it";
            bool seen = false;
            for (const Flyer& fl : gFlyers) {
                if (fl.kind < 0 || fl.mapX != hatch->mapX || fl.mapY != hatch->mapY) continue;
                seen = true;
                EXPECT_EQ(fl.angle, WrapAngle(mid->angle + hatch->jointAngle));
            }
            EXPECT_TRUE(seen);
        }
        if (open > 0 && phaseBefore != 0 && hatch->workPhase == 0) ended = f;
    }
    ASSERT_GT(open, 0);
    EXPECT_EQ(launched - open, 4);
    EXPECT_EQ(ended - open, 9);
}

// With no launch running an open hatch closes a cell on every frame whose age is a multiple
// of 3, the frame its launch ends included. Long enough to see launches end on each beat of
// the three.
TEST_F(Stage1BossesTest, AHatchClosesOnTheBeatOfTheFrameItsLaunchEnds)
{
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    Frame(mid);
    const Part* hatch = B(mid, 1);
    ASSERT_NE(hatch, nullptr);
    int endsOnABeat = 0;
    for (int f = 0; f < 3000; ++f) {
        const int32_t age = hatch->age;
        const int16_t cell = hatch->frame;
        const bool running = hatch->workPhase != 0;
        Frame(mid);
        if (hatch->workPhase != 0 || cell <= 4 || cell > 7) continue;
        const bool beat = age % 3 == 0;
        if (running && beat) ++endsOnABeat;
        EXPECT_EQ(hatch->frame, beat ? cell - 1 : cell) << "frame " << f << (running ? ", the launch ended" : "");
    }
    EXPECT_GT(endsOnABeat, 0);
}

// The first hover target: 400 pixels right of the ship but no further than view x 224, and
// 32 to 95 pixels (by a number drawn that frame) off the ship's height, which is first kept
// within view y -64 to 64: upward from a ship at the centre or below it, downward from one
// above it.
TEST_F(Stage1BossesTest, MidBossHoversTowardAPointBesideTheShipOnTheCentresSide)
{
    struct Case {
        double shipViewX, shipViewY;
        double targetX;
        double keptY;
        int toward;   // +1 down, -1 up
    };
    const Case cases[] = {
        {-184.0, 40.0, 216.0, 40.0, -1},
        {-184.0, 0.0, 216.0, 0.0, -1},
        {-100.0, -40.0, 224.0, -40.0, +1},
        {-300.0, -150.0, 100.0, -64.0, +1},
    };
    // The frame's number is the one the run draws, and a few others put in its place.
    std::set<int> lengthsDrawn;
    for (const Case& c : cases) for (const uint32_t pick : {0u, 1000u, 31337u, 5u}) {
        SCOPED_TRACE(testing::Message() << c.shipViewY << ", seed " << pick);
        SetUp();
        gPlayerMapX = c.shipViewX + 384.0;
        gPlayerMapY = c.shipViewY + 192.0;
        Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
        ASSERT_GT(RunUntil(mid, [&] { return mid->phase == 0; }, 600), 0);
        ASSERT_EQ(mid->scratch3, 0.0);
        const uint32_t seed = pick == 0 ? GameRandomSeed() : pick;
        srand_game(seed);
        const int r = rand_game();
        const int r2 = rand_game();
        rand_game();   // drawn and thrown away as the first hover ends
        const int r3 = rand_game();
        srand_game(seed);
        Frame(mid);
        EXPECT_EQ(mid->scratch3, 11.0);
        EXPECT_DOUBLE_EQ(mid->scratch1, c.targetX);
        EXPECT_DOUBLE_EQ(mid->scratch2, c.keptY + c.toward * (r % 64 + 32));
        EXPECT_DOUBLE_EQ(mid->speed, 2.4);
        EXPECT_DOUBLE_EQ(mid->scratch4, (r2 / 91 + 10) / 300.0) << "the resting rate";
        // The first hover lasts the one frame; the next hover's length is drawn as it ends.
        EXPECT_EQ(mid->phase, 1);
        EXPECT_EQ(mid->childCount, 0);
        constexpr uint32_t kHoverLengths[4] = {240, 160, 280, 320};
        EXPECT_EQ(mid->childrenEnded, kHoverLengths[r3 % 4]);
        lengthsDrawn.insert(r3 % 4);
        TearDown();
        StoreSetFolder(store.path().string());
    }
    EXPECT_EQ(lengthsDrawn.size(), 4u) << "every hover length drawn at least once";
}

// A body is touched and stopped exactly where its circles lie: probed all round each
// circle just inside and just outside its edge, the body answers as the union of its
// circles does, in the place and facing the set-up gave it.
TEST_F(Stage1BossesTest, EachBodyMeetsAProbeExactlyWithinItsCircles)
{
    struct Circle { int dx, dy, radius; };
    struct Row {
        const char* name;
        int32_t code;
        std::vector<Circle> circles;
    };
    const Row rows[] = {
        {"boss", CODE_S1_BOSS,
         {{-57, -121, 40}, {-57, 121, 40}, {15, -121, 40}, {15, 121, 40}, {74, -128, 23}, {74, 128, 23},
          {17, -28, 54}, {17, 28, 54}, {101, 0, 24}}},
        {"mid-boss", CODE_S1_MIDBOSS,
         {{-33, -48, 10}, {-33, 48, 10}, {1, -74, 36}, {1, 74, 36}, {53, -51, 44}, {53, 51, 44}, {88, 0, 32}}},
    };
    constexpr int16_t PROBE = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InitAllEnemies();
        InitAllParts();
        Enemy* e = Spawn(row.code, -100.0);
        Frame(e);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        const bool mirrored = e->turnFrame >= 2;
        const double x = e->mapX, y = e->mapY + e->drawOffsetY, angle = e->angle;
        std::vector<std::pair<double, double>> centres;
        for (const Circle& c : row.circles) {
            const double dx = mirrored ? -c.dx : c.dx;
            centres.push_back({RotateOffsetX(x, dx, c.dy, angle), RotateOffsetY(y, dx, c.dy, angle)});
        }
        for (size_t i = 0; i < row.circles.size(); ++i) {
            for (int k = 0; k < 16; ++k) {
                for (const double out : {-0.5, 0.5}) {
                    const double reach = row.circles[i].radius + PROBE + out;
                    const double px = centres[i].first + reach * std::cos(k * M_PI / 8);
                    const double py = centres[i].second + reach * std::sin(k * M_PI / 8);
                    bool inside = false;
                    for (size_t j = 0; j < row.circles.size(); ++j) {
                        const double sum = row.circles[j].radius + PROBE;
                        const double ddx = px - centres[j].first, ddy = py - centres[j].second;
                        inside = inside || ddx * ddx + ddy * ddy < sum * sum;
                    }
                    EXPECT_EQ(HitTestEnemyCircles(e, PROBE, px, py, nullptr, nullptr, nullptr), inside)
                        << "circle " << i << ", direction " << k << (out < 0 ? ", just inside" : ", just outside");
                }
            }
        }
    }
}

// Once the scroll stands the mid-boss drives in at 8 a frame; the frame it is left of view
// x 192 it brakes by 0.8 a frame and hovers the frame it stands.
TEST_F(Stage1BossesTest, MidBossDrivesInAtEightAndBrakesByPointEightIntoItsHover)
{
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    int driving = 0, braking = 0;
    double lastX = 0.0;
    Frame(mid);
    ASSERT_EQ(mid->phase, -2);
    for (int f = 0; f < 600 && mid->phase < 0; ++f) {
        const int phase = mid->phase;
        const double x = mid->viewX;
        Frame(mid);
        if (mid->phase == -2 && gScrollSpeed == 0.0) {
            EXPECT_EQ(mid->speed, 8.0) << f;
            EXPECT_GE(mid->viewX, 192.0) << f;
            ++driving;
        }
        if (phase == -2 && mid->phase == -1) {
            EXPECT_LT(mid->viewX, 192.0);
            EXPECT_DOUBLE_EQ(x - mid->viewX, 8.0) << "the last step in";
        }
        if (phase == -1) {
            ++braking;
            EXPECT_NEAR(mid->speed, std::max(0.0, 8.0 - 0.8 * braking), 1e-9) << braking;
        }
        lastX = mid->viewX;
    }
    EXPECT_GT(driving, 3);
    EXPECT_EQ(braking, 11);   // ten steps of 0.8 leave a rounding trace above 0
    EXPECT_EQ(mid->phase, 0);
    EXPECT_LT(lastX, 192.0);
}

// The boss comes in 160 right of its spawn point on the view's centre line, drives left at
// 9.6 a frame, brakes by 0.4 from the frame it is left of view x 80 and sweeps right from
// the frame it stands; every frame the scroll eases toward 4 by 0.05.
TEST_F(Stage1BossesTest, BossDrivesInAtNinePointSixAndBrakesByPointFourPastViewX80)
{
    // Spawned so that its 40th step ends half a pixel to either side of view x 80.
    for (const double spawnX : {303.5, 304.5}) {
        SCOPED_TRACE(testing::Message() << "spawned at view x " << spawnX);
        SetUp();
        Enemy* boss = Spawn(CODE_S1_BOSS, spawnX);
        Frame(boss);
        EXPECT_DOUBLE_EQ(boss->viewX, spawnX + 160.0);
        EXPECT_EQ(boss->viewY, 0.0);
        EXPECT_EQ(boss->phase, -2);
        EXPECT_EQ(boss->speed, 9.6);
        EXPECT_NEAR(gScrollSpeed, 1.05, 1e-12);
        int braking = 0, driving = 0;
        for (int f = 0; f < 200 && boss->phase < 0; ++f) {
            SCOPED_TRACE(testing::Message() << "frame " << f);
            const int phase = boss->phase;
            const double x = boss->viewX, speed = boss->speed, scroll = gScrollSpeed;
            Frame(boss);
            EXPECT_NEAR(gScrollSpeed, std::min(4.0, scroll + 0.05), 1e-9);
            EXPECT_EQ(boss->viewY, 0.0);
            EXPECT_NEAR(x - boss->viewX, speed, 1e-9) << "the frame's step, at the speed it began with";
            if (phase == -2) {
                ++driving;
                EXPECT_EQ(boss->phase, boss->viewX < 80.0 ? -1 : -2) << boss->viewX;
                EXPECT_EQ(boss->speed, 9.6);
            } else {
                ++braking;
                EXPECT_NEAR(boss->speed, std::max(0.0, speed - 0.4), 1e-9);
                EXPECT_EQ(boss->phase, boss->speed == 0.0 ? 0 : -1);
            }
        }
        EXPECT_EQ(driving, spawnX < 304.0 ? 40 : 41);
        EXPECT_EQ(boss->phase, 0);
        EXPECT_EQ(boss->angleF, 0.0);
        EXPECT_GE(braking, 24);
        EXPECT_LE(braking, 25);   // 24 steps of 0.4, one more for what the doubles leave over
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// The core opens to one circle of 36 on its centre; each beam cannon is met along its
// barrel by circles of 28, 11 and 10 at 82, 120 and 133 ahead; probes a half pixel inside
// and outside every circle's edge, turned with the piece.
TEST_F(Stage1BossesTest, MidBossCoreAndCannonsMeetAProbeExactlyWithinTheirCircles)
{
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    ASSERT_GT(RunUntil(mid, [&] { return B(mid, 0)->hitPoints == 2200; }, 600), 0);
    std::vector<std::pair<Part*, std::vector<ProbeCircle>>> pieces = {{B(mid, 0), {{0, 0, 36}}}};
    for (int i = 0; i < mid->partCountA; ++i)
        if (A(mid, i)->frame == 8) pieces.push_back({A(mid, i), {{82, 0, 28}, {120, 0, 11}, {133, 0, 10}}});
    ASSERT_EQ(pieces.size(), 3u);
    for (auto& [part, circles] : pieces) {
        SCOPED_TRACE(part->frame);
        Part* const piece = part;
        ExpectMetExactlyWithinCircles(piece->mapX, piece->mapY, piece->drawAngle, false, circles,
                                      [&](double px, double py) {
                                          return HitTestPartCircles(piece, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                    nullptr, nullptr) != NO_HIT;
                                      });
    }
}

struct BeamCase { uint16_t difficulty; int chargeToBeam; double sweep, back; };

class Stage1MidBossBeam : public Stage1BossesTest, public testing::WithParamInterface<BeamCase> {};

// The beam follows the charge 65 frames later on EASY and NORMAL, 40 on HARD and above;
// it sweeps toward the front and the cannon swings back to rest at the difficulty's rates.
TEST_P(Stage1MidBossBeam, BeamFollowsTheChargeAfterTheDifficultysDelay)
{
    gDifficulty = GetParam().difficulty;
    Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
    Part* cannon = nullptr;
    int charge = -1;
    int beam = -1;
    SoundRequests sounds;
    std::vector<int> chargeSounds, beamSounds;
    for (int f = 1; f <= 1500 && beam < 0; ++f) {
        SoundRequests::Clear();
        Frame(mid);
        cannon = A(mid, 0);
        ASSERT_NE(cannon, nullptr);
        if (charge < 0 && CountBullets(LASER) > 0) {
            charge = f;
            chargeSounds = SoundRequests::Requested();
        }
        if (charge >= 0 && cannon->workInts[3] == 1) {
            beam = f;
            beamSounds = SoundRequests::Requested();
        }
    }
    ASSERT_GT(charge, 0);
    ASSERT_GT(beam, 0);
    EXPECT_EQ(beam - charge, GetParam().chargeToBeam);
    EXPECT_EQ(chargeSounds, std::vector<int>{27}) << "the charge is heard as it starts";
    EXPECT_EQ(beamSounds, std::vector<int>{30}) << "and the beam as it fires";
    double sweep = 0.0;
    double back = 0.0;
    int lit = 0;   // frames after the beam's own with the beam flag up
    for (int f = 0; f < 2000 && back == 0.0; ++f) {
        const double before = cannon->workF[0];
        const bool counting = cannon->workPhase > 0;
        Frame(mid);
        lit += cannon->workInts[3] == 1 ? 1 : 0;
        const double step = std::fabs(cannon->workF[0] - before);
        if (step == 0.0) continue;
        if (counting && sweep == 0.0) sweep = step;
        if (!counting) back = step;
    }
    EXPECT_NEAR(sweep, GetParam().sweep, 0.005);
    EXPECT_NEAR(back, GetParam().back, 0.005);
    // The count holds while the beam sweeps the 256 steps from rest to the front, then runs
    // out from there: the beam stays up until the count is over.
    EXPECT_EQ(lit, static_cast<int>(std::ceil(256.0 / sweep)) + 27);
    // The attack over, it hovers again for one of its hover lengths, counted from the frame
    // it hovers, up to the frame it halts for the next attack.
    // While it hovers it travels at 2.4 until it is within 32 pixels of its target (the
    // squared distance 1024 included), brakes by 0.2 to a stop, rests from 9 down to 0 by its
    // resting rate and then picks its next target; come out of an attack already stopped, it
    // rests at once.
    int hoverFrom = -1, hoverTo = -1;
    int previous = mid->phase;
    int picks = 0, arrivals = 0, stops = 0, rests = 0;
    for (int f = 1; f <= 1500 && hoverTo < 0; ++f) {
        const double state = mid->scratch3;
        const double speed = mid->speed;
        Frame(mid);
        if (previous == 0) {
            SCOPED_TRACE(testing::Message() << "hover frame " << f << ", state " << state);
            const double dx = mid->scratch1 - mid->viewX;
            const double dy = mid->scratch2 - mid->viewY;
            if (state <= 0.0) {
                EXPECT_EQ(mid->scratch3, 11.0);
                EXPECT_DOUBLE_EQ(mid->speed, 2.4);
                ++picks;
            } else if (state <= 9.0) {
                EXPECT_DOUBLE_EQ(mid->scratch3, std::max(0.0, state - mid->scratch4));
                ++rests;
            } else if (state == 11.0) {
                const double expected = speed <= 0.0 ? 9.0 : dx * dx + dy * dy <= 1024.0 ? 10.0 : 11.0;
                EXPECT_EQ(mid->scratch3, expected) << dx * dx + dy * dy;
                EXPECT_NEAR(mid->speed, expected == 10.0 ? speed - 0.2 : speed, 1e-9);
                arrivals += expected == 10.0 ? 1 : 0;
                stops += expected == 9.0 ? 1 : 0;
            } else {
                ASSERT_EQ(state, 10.0);
                EXPECT_NEAR(mid->speed, std::max(0.0, speed - 0.2), 1e-9);
                EXPECT_EQ(mid->scratch3, mid->speed <= 0.0 ? 9.0 : 10.0);
                stops += mid->scratch3 == 9.0 ? 1 : 0;
            }
        }
        if (previous != 0 && mid->phase == 0) hoverFrom = f;
        if (hoverFrom > 0 && previous == 0 && mid->phase == 1) hoverTo = f;
        previous = mid->phase;
    }
    ASSERT_GT(hoverFrom, 0);
    ASSERT_GT(hoverTo, 0);
    const std::set<int> lengths{160, 240, 280, 320};
    EXPECT_EQ(lengths.count(hoverTo - hoverFrom), 1u) << hoverTo - hoverFrom << " frames of hover";
    EXPECT_GT(picks, 0);
    EXPECT_GT(arrivals, 0);
    EXPECT_GT(stops, 0);
    EXPECT_GT(rests, 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage1MidBossBeam,
                         testing::Values(BeamCase{DIFF_EASY, 65, 1.74, 0.56}, BeamCase{DIFF_NORMAL, 65, 2.16, 0.71},
                                         BeamCase{DIFF_HARD, 40, 2.86, 0.98}, BeamCase{DIFF_INSANE, 40, 4.21, 1.57},
                                         BeamCase{DIFF_ULTRA, 40, 5.33, 2.05}));


// Each sweep climbs by 0.8 a frame to 9.6 and no further, and brakes by 0.4 from the frame
// its view x has passed the end (224 going right, -256 going left): 24 frames and 110.4
// pixels past that frame's position it stands, and stays there until it turns.
TEST_F(Stage1BossesTest, BossSweepsAtUpToNinePointSixAndBrakesByPointFourPastEachEnd)
{
    struct Case { int16_t phase; double end; int dir; };
    const Case cases[] = {{0, 224.0, +1}, {1, -256.0, -1}};
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0; }, 600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        ASSERT_EQ(boss->phase, c.phase) << "the sweep right hands straight over to the sweep left";
        struct { std::vector<double> speed, viewX; } t;
        for (int f = 0; f < 1000; ++f) {
            Frame(boss);
            if (boss->phase != c.phase) break;
            t.speed.push_back(boss->speed);
            t.viewX.push_back(boss->viewX);
        }
        ASSERT_GT(t.speed.size(), 200u);
        size_t brake = 0;
        while (brake < t.speed.size() && c.dir * (t.viewX[brake] - c.end) < 0.0) ++brake;
        ASSERT_LT(brake, t.speed.size());
        double prev = 0.0;
        for (size_t i = 0; i < brake; ++i) {
            EXPECT_LE(t.speed[i], 9.6) << "frame " << i;
            EXPECT_NEAR(t.speed[i], std::min(prev + 0.8, 9.6), 1e-9) << "frame " << i;
            prev = t.speed[i];
        }
        EXPECT_EQ(t.speed[brake - 1], 9.6) << "at full speed before the end";
        size_t stop = brake;
        for (; stop < t.speed.size() && t.speed[stop] > 0.0; ++stop)
            EXPECT_NEAR(t.speed[stop], t.speed[stop - 1] - 0.4, 1e-9) << "frame " << stop;
        ASSERT_LT(stop, t.speed.size());
        EXPECT_EQ(stop - brake, 23u) << "24 braking frames, the last at 0";
        EXPECT_EQ(t.speed[stop], 0.0);
        // It moves by the speed of the frame before: 9.2 + 8.8 + ... + 0.4 after the first
        // braking frame.
        ASSERT_LT(stop + 1, t.viewX.size());
        EXPECT_NEAR(t.viewX[stop + 1] - t.viewX[brake], c.dir * 110.4, 1e-6);
        for (size_t i = stop; i < t.speed.size(); ++i) {
            EXPECT_EQ(t.speed[i], 0.0) << "frame " << i;
            EXPECT_EQ(t.viewX[i], t.viewX[stop + 1 < t.viewX.size() ? stop + 1 : stop]) << "frame " << i;
        }
    }
}

// Timed out at full speed the boss brakes by 1.6 (six frames from 9.6), turns left and
// leaves at a speed that climbs by 0.8 to 8.0 and holds there until it is gone.
TEST_F(Stage1BossesTest, TimedOutAtFullSpeedTheBossBrakesByOnePointSixAndLeavesAtEight)
{
    Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0 && boss->speed == 9.6; }, 800), 0);
    boss->timeLimit = 1;
    // Braking from 9.6 by 1.6: the doubles leave a hair above 0 after six steps, so the turn
    // comes on the seventh.
    double prev = 9.6;
    int braked = 0;
    ASSERT_GT(RunUntil(boss, [&] {
        ++braked;
        EXPECT_NEAR(boss->speed, std::max(prev - 1.6, 0.0), 1e-9) << "frame " << braked;
        EXPECT_EQ(boss->phase == 101, boss->speed == 0.0) << "frame " << braked;
        prev = boss->speed;
        return boss->phase == 101;
    }, 30), 0);
    EXPECT_EQ(braked, 7);
    EXPECT_EQ(boss->angleF, 512.0);
    int atTop = 0;
    for (int f = 0; f < 400 && boss->state == ENEMY_ACTIVE; ++f) {
        const double x = boss->viewX;
        Frame(boss);
        if (boss->state != ENEMY_ACTIVE) break;
        EXPECT_NEAR(boss->speed, std::min(prev + 0.8, 8.0), 1e-9) << "frame " << f;
        EXPECT_NEAR(boss->viewX - x, -prev, 1e-9) << "frame " << f;
        atTop += boss->speed == 8.0;
        prev = boss->speed;
    }
    EXPECT_EQ(boss->state, ENEMY_REMOVE);
    EXPECT_GT(atTop, 20);
}

// The wreck's velocity eases by 0.1 to the scroll's (-4.0) and stops there; the final blast
// comes on the frame it gets there once the wreck is 65 frames old: 137 frames for a boss
// killed at 9.6 to the right (136 tenths, and one more for what the doubles leave over), the
// 65th for one killed standing.
TEST_F(Stage1BossesTest, TheWreckBrakesByATenthToTheScrollAndBlowsUpOnceItRidesIt)
{
    struct Case { const char* name; bool moving; int blastFrame; int restFrame; };
    const Case cases[] = {{"killed at full speed", true, 137, 137}, {"killed standing", false, 65, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Enemy* boss = Spawn(CODE_S1_BOSS, 300.0);
        ASSERT_GT(RunUntil(boss, [&] { return A(boss, 0)->hitPoints == 3000; }, 800), 0);
        if (c.moving) {
            ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 1; }, 800), 0);
            ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 0 && boss->speed == 9.6; }, 800), 0);
        } else {
            ASSERT_GT(RunUntil(boss, [&] { return boss->speed == 0.0 && boss->childCount > 100; }, 800), 0);
        }
        ASSERT_EQ(gScrollSpeed, 4.0);
        Frame(boss);   // velocity 9.6 (or 0) for this frame
        for (int i = 0; i < 3; ++i) DamagePart(A(boss, i), 5000);
        // Each core bursts in a small blast where it stands, in list order.
        spawn_match::ExpectSameSpawns([&] { Frame(boss); },
                                      [&] {
                                          for (int i = 0; i < 3; ++i) SpawnSmallExplosionB(1, 1, A(boss, i)->mapX, A(boss, i)->mapY);
                                      },
                                      "the cores' ends");
        ASSERT_EQ(boss->state, ENEMY_DYING);
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_DESTROYED);
        double prev = boss->velX;
        EXPECT_EQ(prev, c.moving ? 9.6 : 0.0);
        int rest = -1;
        int blast = -1;
        // While it burns it smokes in tiny blasts of the first set's look (flash kind 3) on
        // a beat of four frames: one about 32 ahead of its centre (x within 64, y within
        // 75), none, one by each tread (y within 32 of 118 off the centre, x within 100),
        // none.
        // Each puff's place comes from two numbers drawn for it, its y before its x; a tiny
        // blast draws its own numbers between the two tread puffs.
        const int blastDraws = DrawsMadeBy([] { SpawnTinyExplosion(1, 0.0, 0.0); });
        InitAllEffects();
        std::vector<int> smokes;
        for (int f = 1; f <= 300 && blast < 0; ++f) {
            const int32_t scoreBefore = gScore;
            InitAllEffects();
            const uint32_t seed = 7000u + static_cast<uint32_t>(f);
            srand_game(seed);
            Frame(boss);
            if (boss->state != ENEMY_REMOVE) {
                std::vector<const Effect*> puffs;
                for (const Effect& e : gEffects) {
                    if (e.state == EFFECT_FREE || e.variant != 0) continue;
                    EXPECT_NE(e.kind, 27) << "frame " << f;
                    if (e.kind == 3) puffs.push_back(&e);
                }
                smokes.push_back(static_cast<int>(puffs.size()));
                srand_game(seed);
                std::vector<std::pair<double, double>> drawn;
                if (puffs.size() == 1) {
                    const int ry = rand_game() % 151, rx = rand_game() % 129;
                    drawn.push_back({boss->mapX + 32 + rx - 64, boss->mapY + ry - 75});
                } else if (puffs.size() == 2) {
                    for (const double side : {-118.0, 118.0}) {
                        const int ry = rand_game() % 65, rx = rand_game() % 201;
                        drawn.push_back({boss->mapX + rx - 100, boss->mapY + side + ry - 32});
                        for (int i = 0; i < blastDraws; ++i) rand_game();
                    }
                }
                for (size_t i = 0; i < drawn.size(); ++i) {
                    EXPECT_DOUBLE_EQ(puffs[i]->mapX, drawn[i].first) << "puff " << i << ", frame " << f;
                    EXPECT_DOUBLE_EQ(puffs[i]->mapY, drawn[i].second) << "puff " << i << ", frame " << f;
                }
                for (const Effect* e : puffs) {
                    SCOPED_TRACE(testing::Message() << "frame " << f << ", puff at " << e->mapX << ", " << e->mapY);
                    const double dx = e->mapX - boss->mapX, dy = e->mapY - boss->mapY;
                    if (puffs.size() == 1) {
                        EXPECT_LE(std::fabs(dx - 32.0), 64.0);
                        EXPECT_LE(std::fabs(dy), 75.0);
                    } else {
                        EXPECT_LE(std::fabs(dx), 100.0);
                        EXPECT_LE(std::fabs(std::fabs(dy) - 118.0), 32.0);
                    }
                }
                if (puffs.size() == 2) {
                    EXPECT_LT((puffs[0]->mapY - boss->mapY) * (puffs[1]->mapY - boss->mapY), 0.0) << "one by each tread";
                }
            }
            EXPECT_GE(boss->velX, -4.0) << "frame " << f;
            EXPECT_NEAR(boss->velX, std::max(prev - 0.1, -4.0), 1e-9) << "frame " << f;
            if (rest < 0 && boss->velX == -4.0) rest = f;
            if (boss->state == ENEMY_REMOVE) {
                blast = f;
                EXPECT_EQ(gScore - scoreBefore, 100000);
            }
            prev = boss->velX;
        }
        EXPECT_EQ(rest, c.restFrame);
        EXPECT_EQ(blast, c.blastFrame);
        ASSERT_GE(smokes.size(), 8u);
        for (size_t i = 0; i + 4 < smokes.size(); ++i) EXPECT_EQ(smokes[i + 4], smokes[i]) << "frame " << i + 1;
        std::vector<int> beat(smokes.begin(), smokes.begin() + 4);
        const auto one = std::find(beat.begin(), beat.end(), 1) - beat.begin();
        const auto two = std::find(beat.begin(), beat.end(), 2) - beat.begin();
        EXPECT_EQ((two - one + 4) % 4, 2) << "the two beats two frames apart";
        std::sort(beat.begin(), beat.end());
        EXPECT_EQ(beat, (std::vector<int>{0, 0, 1, 2}));
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

// Timed out, the mid-boss turns its front back to 0 by 8 a frame, whichever way it faces,
// and only once it is there (and stopped) does it leave at a speed that climbs by 0.8 to 8.0.
TEST_F(Stage1BossesTest, TimedOutMidBossTurnsBackByEightEitherWayThenLeavesAtEight)
{
    struct Case { int16_t angle; int sign; };
    const Case cases[] = {{200, -1}, {824, +1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetUp();
        Enemy* mid = Spawn(CODE_S1_MIDBOSS, 300.0);
        ASSERT_GT(RunUntil(mid, [&] { return B(mid, 0)->hitPoints == 2200; }, 600), 0);
        mid->timeLimit = 1;
        mid->angle = c.angle;
        int16_t prevAngle = c.angle;
        int turned = 0;
        while (turned < 60 && mid->phase != 101) {
            Frame(mid);
            ++turned;
            if (mid->phase == 101) break;
            const int16_t want = prevAngle == 0 ? 0 : static_cast<int16_t>((prevAngle + c.sign * 8 + 1024) % 1024);
            const bool last = (c.sign < 0 && prevAngle <= 8) || (c.sign > 0 && prevAngle >= 1016);
            EXPECT_EQ(mid->angle, last ? 0 : want) << "frame " << turned;
            EXPECT_EQ(mid->phase, 100);
            prevAngle = mid->angle;
        }
        EXPECT_EQ(mid->phase, 101);
        EXPECT_EQ(mid->angle, 0);
        EXPECT_EQ(turned, 25);
        double prev = 0.0;
        double top = 0.0;
        for (int f = 0; f < 400 && mid->state == ENEMY_ACTIVE; ++f) {
            Frame(mid);
            if (mid->state != ENEMY_ACTIVE) break;
            EXPECT_NEAR(mid->speed, std::min(prev + 0.8, 8.0), 1e-9) << "frame " << f;
            prev = mid->speed;
            top = std::max(top, prev);
        }
        EXPECT_EQ(top, 8.0);
        EXPECT_EQ(mid->state, ENEMY_REMOVE);
        TearDown();
        StoreSetFolder(store.path().string());
    }
}

} // namespace
