// Stage 2's mid-bosses and boss, run frame by frame through the enemy update on a quiet
// play field: difficulty tables, scripted kills with score, boss slot, scroll and
// achievement, and the set-up that fails for want of parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/game_random.h"
#include "core/trig_tables.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_update.h"
#include "playfield/map_scroll.h"
#include "playfield/object_damage.h"
#include "playfield/obstacle_collision.h"
#include "playfield/effect_pool.h"
#include "playfield/explosions.h"
#include "core/sound_effects.h"
#include "playfield/scroll_state.h"
#include "playfield/part_lists.h"
#include "playfield/player_shot_hits.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "playfield/hit_detection.h"
#include "tests/circle_probe.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"
#include "playfield/part_update.h"
#include "tests/spawn_match.h"
#include "tests/pool_census.h"
#include "tests/random_draws.h"

namespace {

constexpr int32_t CODE_S2_MIDBOSS2 = 112 + 30;
constexpr int32_t CODE_S2_MIDBOSS1 = 112 + 26;

class Stage2BossesTest : public BossObjectsTest {
protected:
    void SetUp() override
    {
        BossObjectsTest::SetUp();
        gStage = 2;
        srand_game(1);
        gDifficulty = DIFF_NORMAL;
        gScrollSpeed = 0.0;
        gBossSlot = -1;
        gExtraHammersFlag = 0;
        gPlayerMapX = 200.0;
        gPlayerMapY = 192.0;
    }

    static int CountBullets()
    {
        int n = 0;
        for (const Bullet& b : gBullets) n += b.typeId >= 0 ? 1 : 0;
        return n;
    }
};

struct ChargeCase { uint16_t difficulty; double charge; double back; };

class Stage2MidBoss2Charge : public Stage2BossesTest, public testing::WithParamInterface<ChargeCase> {};

TEST_P(Stage2MidBoss2Charge, ChargesAndReturnsAtTheDifficultysSpeedsAndItsGunsFireOnlyWhileHovering)
{
    gDifficulty = GetParam().difficulty;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
    Frame(mid);
    ASSERT_EQ(mid->state, ENEMY_ACTIVE);
    EXPECT_EQ(gBossSlot, mid->slotIndex);
    EXPECT_EQ(gExtraHammersFlag, -1);
    int firedOutsideHover = 0;
    int firedInHover = 0;
    double chargeSpeed = -1.0;
    double topReturn = 0.0;
    for (int f = 0; f < 2000 && mid->phase != 5; ++f) {
        const int16_t phase = mid->phase;
        const int before = CountBullets();
        Frame(mid);
        const int fired = CountBullets() - before;
        (phase == 0 ? firedInHover : firedOutsideHover) += fired;
        if (mid->phase == 2 && chargeSpeed < 0) chargeSpeed = mid->speed;
        if (mid->phase == 4) topReturn = std::max(topReturn, mid->speed);
    }
    EXPECT_DOUBLE_EQ(chargeSpeed, GetParam().charge);
    EXPECT_DOUBLE_EQ(topReturn, GetParam().back);
    EXPECT_GT(firedInHover, 0);
    EXPECT_EQ(firedOutsideHover, 0);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Stage2MidBoss2Charge,
                         testing::Values(ChargeCase{DIFF_EASY, 6.4, 4.8}, ChargeCase{DIFF_NORMAL, 8.0, 6.0},
                                         ChargeCase{DIFF_HARD, 9.6, 7.2}, ChargeCase{DIFF_INSANE, 11.2, 8.4},
                                         ChargeCase{DIFF_ULTRA, 12.8, 9.6}));

// Back from a charge it brakes by 0.8 to a stand, faces +x again and hovers for a length
// drawn that frame (240, 160, 280 or 320), after which it brakes for the next charge.
TEST_F(Stage2BossesTest, BackFromAChargeTheSecondMidBossHoversForADrawnLength)
{
    constexpr int HOVER_LENGTHS[4] = {240, 160, 280, 320};
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
    ASSERT_GT(RunUntil(mid, [&] { return mid->phase == 5; }, 2000), 0);
    int length = -1;
    int braking = 0;
    while (mid->phase == 5 && braking < 100) {
        const double speed = mid->speed;
        const uint32_t seed = GameRandomSeed();
        const int r = rand_game();
        srand_game(seed);
        Frame(mid);
        ++braking;
        if (mid->phase == 5) {
            EXPECT_DOUBLE_EQ(mid->speed, speed - 0.8);
        } else {
            length = HOVER_LENGTHS[r % 4];
        }
    }
    ASSERT_EQ(mid->phase, 0);
    EXPECT_EQ(mid->speed, 0.0);
    EXPECT_DOUBLE_EQ(mid->angleF, 0.0);
    EXPECT_EQ(mid->childCount, 0);
    EXPECT_EQ(static_cast<int>(mid->childrenEnded), length);
    const int hover = RunUntil(mid, [&] { return mid->phase != 0; }, 400);
    EXPECT_EQ(hover, length);
    EXPECT_EQ(mid->phase, 1);
}

// Set up 192 right of and 16 below its place, it waits while the scroll runs; once the scroll
// stands it drops to view y 0 and comes in at 8 a frame, and the frame it passes view x 192 it
// starts braking by 0.8; standing, it faces +x and hovers.
TEST_F(Stage2BossesTest, TheSecondMidBossComesInAtEightPastViewX192AndBrakesToAStand)
{
    // Placed so that its steps of 8 come to view x 192 itself, or to half a pixel short of it.
    for (const double placed : {296.0, 295.5}) {
        SCOPED_TRACE(placed);
        InitAllEnemies();
        InitAllParts();
        gBossSlot = -1;
        gScrollSpeed = 1.0;
        Enemy* mid = Spawn(CODE_S2_MIDBOSS2, placed);
        for (int f = 0; f < 5; ++f) Frame(mid);
        EXPECT_EQ(mid->phase, -2);
        EXPECT_NEAR(mid->viewX, placed + 192.0, 1e-9);
        EXPECT_NEAR(mid->viewY, 16.0, 1e-9);
        EXPECT_EQ(mid->speed, 0.0);
        gScrollSpeed = 0.0;
        double x = mid->viewX;
        double speed = 0.0;
        int braking = 0;
        for (int f = 0; f < 200 && mid->phase != 0; ++f) {
            const int16_t phase = mid->phase;
            Frame(mid);
            SCOPED_TRACE(testing::Message() << "frame " << f);
            EXPECT_NEAR(mid->viewX, x - speed, 1e-9);
            if (phase == -2) {
                EXPECT_EQ(mid->viewY, 0.0);
                EXPECT_EQ(mid->speed, 8.0);
                EXPECT_EQ(mid->phase == -1, mid->viewX < 192.0);
                EXPECT_EQ(x - speed < 192.0, mid->phase == -1);
            } else {
                ++braking;
                EXPECT_NEAR(mid->speed, std::max(speed - 0.8, 0.0), 1e-9);
                EXPECT_EQ(mid->phase == 0, mid->speed == 0.0);
            }
            x = mid->viewX;
            speed = mid->speed;
    }
    ASSERT_EQ(mid->phase, 0);
    EXPECT_GE(braking, 10);   // ten steps of 0.8 leave a rounding crumb of the 8
    EXPECT_DOUBLE_EQ(mid->angleF, 0.0);
    }
}

// Hovering, it hops toward a point 512 right of the ship, kept left of view x 352 and within
// view y -64..64: each hop starts at 3.2 (its rate of wait drawn then); once within 32 of the
// point it brakes by 0.2 to a stand, then waits, its hop state falling by the drawn rate from
// 9 to 0, and the next hop starts the frame after. Followed frame by frame through several
// hops, the ship moved between them to each side of the limits.
TEST_F(Stage2BossesTest, TheSecondMidBossHopsToWithin32OfItsPointBrakesAndWaitsAtItsDrawnRate)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    struct ShipAt { double viewX, viewY; };
    const ShipAt ships[] = {{-300.0, 150.0}, {-100.0, -150.0}, {-250.0, 20.0}, {0.0, -40.0}, {-340.0, 100.0}};
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
    ASSERT_GT(RunUntil(mid, [&] { return mid->phase == 0; }, 2000), 0);
    int hops = 0, brakes = 0, waits = 0, clampedX = 0, freeX = 0;
    double rate = 0.0;
    for (int f = 0; f < 240 && mid->phase == 0; ++f) {
        const double h = mid->scratch3;
        const double speed = mid->speed;
        const double x = mid->viewX, y = mid->viewY;
        const int a = static_cast<int>(mid->angleF) & 1023;
        if (h <= 0.0) {
            gPlayerMapX = ViewToMapX(ships[hops % 5].viewX);
            gPlayerMapY = ViewToMapY(ships[hops % 5].viewY);
        }
        const uint32_t seed = GameRandomSeed();
        const int r = rand_game();
        srand_game(seed);
        Frame(mid);
        if (mid->phase != 0) break;
        SCOPED_TRACE(testing::Message() << "frame " << f << ", hop state " << h);
        EXPECT_NEAR(mid->viewX, x + gCosTable[a] * speed, 1e-9);
        EXPECT_NEAR(mid->viewY, y + gSinTable[a] * speed, 1e-9);
        if (h <= 0.0) {
            ++hops;
            const double far = MapToViewX(gPlayerMapX + 512.0);
            const double tx = std::min(far, 352.0);
            const double ty = std::clamp(MapToViewY(gPlayerMapY), -64.0, 64.0);
            (far > 352.0 ? clampedX : freeX) += 1;
            EXPECT_NEAR(mid->scratch1, tx, 1e-9);
            EXPECT_NEAR(mid->scratch2, ty, 1e-9);
            EXPECT_EQ(mid->scratch3, 11.0);
            EXPECT_EQ(mid->speed, 3.2);
            EXPECT_EQ(mid->angleF, AngleBetween(x + gCosTable[a] * speed, y + gSinTable[a] * speed, tx, ty));
            rate = (r / 91 + 10) / 100.0;
            EXPECT_DOUBLE_EQ(mid->scratch4, rate);
            continue;
        }
        double want = h;
        double wantSpeed = speed;
        if (want <= 9.0) want = toward(want, rate, 0.0);
        if (want >= 11.0) {
            const double dx = mid->scratch1 - mid->viewX, dy = mid->scratch2 - mid->viewY;
            if (dx * dx + dy * dy <= 1024.0) want = 10.0;
        }
        if (want == 10.0) {
            wantSpeed = toward(speed, 0.2, 0.0);
            if (wantSpeed <= 0.0) want = 9.0;
        }
        brakes += h == 11.0 && want == 10.0;
        waits += h == 10.0 && want == 9.0;
        EXPECT_NEAR(mid->scratch3, want, 1e-9);
        EXPECT_NEAR(mid->speed, wantSpeed, 1e-9);
    }
    EXPECT_GE(hops, 3);
    EXPECT_GE(brakes, 2);
    EXPECT_GE(waits, 2);
    EXPECT_GT(clampedX, 0);
    EXPECT_GT(freeX, 0);
}

// A charge from its start: braking by 0.8, the charge comes on the 80th frame of the brake
// with sound 52; it leans the body by 8 a frame to 32 or to 992 (drawn) and holds it; past
// view x -192 it brakes by 0.8 and stands 16 frames, counting the one it stopped in; the
// return eases the lean back by 2 a frame to 0 while the speed climbs by 0.8 to its top.
TEST_F(Stage2BossesTest, TheSecondMidBossesChargeBrakesEightyFramesLeansAndPausesSixteen)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    const auto tiltToward = [](int from, int goal, int step) {
        const int d = ((goal - from) % 1024 + 1024 + 512) % 1024 - 512;
        return std::abs(d) <= step ? goal : (from + (d > 0 ? step : -step) + 1024) % 1024;
    };
    bool leaned[2] = {false, false};
    for (uint32_t seed = 1; seed <= 64 && !(leaned[0] && leaned[1]); seed += 7) {
        SCOPED_TRACE(seed);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gBossSlot = -1;
        srand_game(seed);
        Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
        Frame(mid);
        {
            // Each claw piece's wobble starts from one number drawn as it is set up, in list
            // order, from -16 to 16, and has taken its first step of 1 in that frame.
            const uint32_t kept = GameRandomSeed();
            srand_game(seed);
            for (int k = 0; k < 8; ++k) {
                const int w = rand_game() % 33 - 16;
                EXPECT_EQ(PartOfEntry(mid->partsA[k])->workF[0], w + 1.0) << "claw " << k;
            }
            srand_game(kept);
        }
        ASSERT_GT(RunUntil(mid, [&] { return mid->phase == 1; }, 2000), 0);
        int braking = 0, standing = 0, lean = -1;
        double speed = mid->speed;
        int16_t tilt = mid->angle;
        SoundRequests sounds;
        // Each claw segment (list A 0..7) turns its base angle toward its posture's target
        // at the posture's step and eases its wobble's amplitude toward the posture's by 0.1;
        // it is drawn at the base turned by amplitude x wobble, the wobble walking a step a
        // frame between -16 and 16.
        struct Claw { const Part* part; double base, amplitude, wobble, wobbleStep; };
        std::vector<Claw> claws;
        for (int k = 0; k < 8; ++k) {
            const Part* c = PartOfEntry(mid->partsA[k]);
            ASSERT_NE(c, nullptr);
            claws.push_back({c, c->workF[3], c->workF[2], c->workF[0], c->workF[1]});
        }
        struct Posture { double step, amplitude; int targets[8]; };
        const Posture brake = {8, 0, {960, 640, 576, 512, 64, 384, 448, 512}};
        const Posture tilted = {16, 0, {960, 704, 576, 512, 320, 512, 576, 576}};
        const Posture level = {8, 0, {704, 512, 448, 448, 64, 320, 448, 512}};
        const Posture relaxed = {2, 1.0, {832, 576, 512, 384, 192, 448, 512, 640}};
        const auto turnToward = [](double from, double step, double goal) {
            const double d = std::remainder(goal - from, 1024.0);
            return std::abs(d) <= step ? goal : WrapAngle(from + (d > 0 ? step : -step));
        };
        for (int f = 0; f < 600 && mid->phase != 5; ++f) {
            const int16_t phase = mid->phase;
            speed = mid->speed;
            tilt = mid->angle;
            SoundRequests::Clear();
            Frame(mid);
            const Posture& posture = mid->phase == 1 ? brake
                                     : (mid->phase == 2 || mid->phase == 3) ? (mid->childrenLeft == 1 ? tilted : level)
                                                                            : relaxed;
            for (int k = 0; k < 8; ++k) {
                Claw& c = claws[k];
                c.base = turnToward(c.base, posture.step, posture.targets[k]);
                c.amplitude = toward(c.amplitude, 0.1, posture.amplitude);
                const double drawn = WrapAngle(c.amplitude * c.wobble + c.base);
                EXPECT_NEAR(std::remainder(c.part->drawAngle - drawn, 1024.0), 0.0, 1e-6)
                    << "claw " << k << " in phase " << mid->phase << ", frame " << f;
                c.wobble += c.wobbleStep;
                if (c.wobble >= 16.0) c.wobbleStep = -std::abs(c.wobbleStep);
                if (c.wobble <= -16.0) c.wobbleStep = std::abs(c.wobbleStep);
            }
            switch (phase) {
            case 1:
                ++braking;
                EXPECT_NEAR(mid->speed, mid->phase == 2 ? 6.4 + 1.6 * gDifficulty : toward(speed, 0.8, 0.0), 1e-9);
                EXPECT_EQ(mid->phase == 2, braking == 80) << "frame " << f;
                EXPECT_EQ(gSeRequest[52] != 0, braking == 80) << "the charge's sound, frame " << f;
                break;
            case 2: {
                if (lean < 0) lean = mid->angle == tiltToward(tilt, 32, 8) ? 32 : 992;
                EXPECT_EQ(mid->angle, tiltToward(tilt, lean, 8)) << "frame " << f;
                break;
            }
            case 3:
                EXPECT_NEAR(mid->speed, toward(speed, 0.8, 0.0), 1e-9) << "frame " << f;
                standing += mid->speed == 0.0;
                EXPECT_EQ(mid->phase == 4, standing == 16) << "frame " << f;
                break;
            case 4:
                EXPECT_EQ(mid->angle, tiltToward(tilt, 0, 2)) << "frame " << f;
                EXPECT_NEAR(mid->speed, toward(speed, 0.8, 4.8 + 1.2 * gDifficulty), 1e-9) << "frame " << f;
                break;
            default:
                break;
            }
        }
        ASSERT_EQ(mid->phase, 5);
        ASSERT_GE(lean, 0);
        EXPECT_EQ(braking, 80);
        EXPECT_EQ(standing, 16);
        EXPECT_EQ(tilt, 0) << "upright again on the way back";
        leaned[lean == 32] = true;
    }
    EXPECT_TRUE(leaned[0] && leaned[1]) << "both ways";
}

// When its time runs out it brakes by 1.6, turns to -x and leaves at up to 8 a frame; gone
// from view it frees the boss slot and restarts the scroll, with no score and no unlock.
TEST_F(Stage2BossesTest, TheSecondMidBossLeavesWhenItsTimeRunsOut)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
    ASSERT_GT(RunUntil(mid, [&] { return mid->phase == 0 && mid->speed > 2.0; }, 2000), 0);
    const Part* core = PartOfEntry(mid->partsB[0]);
    mid->timeLimit = 1;
    Frame(mid);
    EXPECT_EQ(mid->phase, 100);
    // From a speed that takes several frames to shed: 1.6 a frame, down to a stop.
    mid->speed = 5.0;
    std::vector<double> speeds;
    while (mid->phase == 100 && speeds.size() < 10) {
        Frame(mid);
        speeds.push_back(mid->speed);
    }
    const std::vector<double> braking = {3.4, 1.8, 0.2, 0.0};
    ASSERT_EQ(speeds.size(), braking.size());
    for (size_t i = 0; i < braking.size(); ++i) EXPECT_NEAR(speeds[i], braking[i], 1e-9) << "frame " << i;
    EXPECT_EQ(mid->phase, 101);
    EXPECT_EQ(mid->speed, 0.0);
    EXPECT_DOUBLE_EQ(mid->angleF, 512.0);
    EXPECT_EQ(gBossSlot, mid->slotIndex);
    double fastest = 0.0;
    double x = mid->viewX;
    const int gone = RunUntil(mid, [&] {
        if (mid->state != ENEMY_REMOVE) {
            EXPECT_LE(mid->viewX, x);
            x = mid->viewX;
            fastest = std::max(fastest, mid->speed);
            EXPECT_EQ(gScrollSpeed, 0.0);
        }
        return mid->state == ENEMY_REMOVE;
    }, 600);
    ASSERT_GT(gone, 0);
    EXPECT_EQ(fastest, 8.0);
    EXPECT_EQ(core->hitPoints, -1);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_2_2));
}

// The charge ends only once the mid-boss is left of view x -192, the return only once it is
// right of 192: landing on the line itself it goes on for a frame.
TEST_F(Stage2BossesTest, TheSecondMidBossEndsItsChargeAndItsReturnOnlyPastTheirLines)
{
    struct Row { const char* what; int16_t phase; double heading, speed, line; int16_t next; };
    const Row rows[] = {
        {"charge", 2, 512.0, 8.0, -192.0, 3},
        {"return", 4, 0.0, 4.0, 192.0, 5},
    };
    for (const Row& r : rows) {
        const double ahead = r.heading == 0.0 ? 1.0 : -1.0;
        for (const double past : {0.0, 0.5}) {
            SCOPED_TRACE(testing::Message() << r.what << ", landing " << past << " past the line");
            InitAllEnemies();
            InitAllParts();
            gBossSlot = -1;
            Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
            Frame(mid);
            ASSERT_EQ(mid->state, ENEMY_ACTIVE);
            mid->phase = r.phase;
            mid->angleF = r.heading;
            mid->speed = r.speed;
            mid->viewX = r.line + ahead * (past - r.speed);
            mid->mapX = ConvertX(COORD_VIEW_TO_MAP, mid->viewX);
            Frame(mid);
            ASSERT_EQ(mid->viewX, r.line + ahead * past);
            EXPECT_EQ(mid->phase, past > 0.0 ? r.next : r.phase);
            if (past == 0.0) {
                Frame(mid);
                EXPECT_EQ(mid->phase, r.next) << "the frame after";
            }
        }
    }
}

class Stage2MidBoss2Kill : public Stage2BossesTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(Stage2MidBoss2Kill, TheCoreOpensAfterTheEntryAndItsDeathPaysFreesTheBossSlotAndResumesTheScroll)
{
    gPlayMode = GetParam();
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
    Part* core = nullptr;
    ASSERT_GT(RunUntil(mid, [&] {
        core = PartOfEntry(mid->partsB[0]);
        if (mid->phase < 0) {
            EXPECT_EQ(core->hitPoints, -1);
        }
        return core->hitPoints == 1280;
    }, 600), 0);
    Frame(mid);
    EXPECT_EQ(gBossGaugeVisible, 1);
    EXPECT_EQ(gBossGauge, 150);
    for (const int gun : {8, 9}) {
        const Part* p = PartOfEntry(mid->partsA[gun]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->hitPoints, -1) << "gun " << gun << " can never be shot down";
    }
    DamagePart(core, 2000);
    SoundRequests sounds;
    // Dying it blows up in a huge blast (its flash unturned, kind 0), then, as it goes, in a
    // small one (flash kind 2), both on its centre.
    std::vector<Effect> flashes;
    InitAllEffects();
    ASSERT_GT(RunUntil(mid, [&] {
        for (const Effect& e : gEffects)
            if (e.state != EFFECT_FREE && e.variant == 0) flashes.push_back(e);
        if (mid->state == ENEMY_REMOVE) return true;
        InitAllEffects();
        return false;
    }, 5), 0);
    for (const int32_t kind : {0, 2}) {
        int n = 0;
        for (const Effect& e : flashes) n += e.kind == kind && e.mapX == mid->mapX && e.mapY == mid->mapY;
        EXPECT_EQ(n, 1) << "flash of kind " << kind;
    }
    // The last, small blast throws its shower of four pieces.
    int shower = 0;
    for (const Effect& e : gEffects)
        shower += e.state != EFFECT_FREE && e.variant == 1 && ((e.kind >= 5 && e.kind <= 7) || (e.kind >= 13 && e.kind <= 15));
    EXPECT_EQ(shower, 4);
    EXPECT_EQ(gScore, 50000);
    ExpectDeathFlashAt(mid->mapX, mid->mapY);
    const std::vector<int> requested = SoundRequests::Requested();
    EXPECT_NE(std::find(requested.begin(), requested.end(), 21), requested.end()) << "the boss death sound";
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(Unlocked(KILLBOSS_2_2), GetParam() == PLAYMODE_NORMAL);
    EXPECT_EQ(gKillCount, 0);
}

INSTANTIATE_TEST_SUITE_P(PlayModes, Stage2MidBoss2Kill,
                         testing::Values(uint16_t{PLAYMODE_NORMAL}, uint16_t{PLAYMODE_REPLAY}, uint16_t{PLAYMODE_DEMO}));

// When the second mid-boss ends, each pincer bursts where it stands, in six standing blasts
// 60, 80 ... 160 pixels out along its own drawing angle (slanted here: the relaxed claws hold the
// pincers near 384 and 640).
TEST_F(Stage2BossesTest, EachPincerOfTheSecondMidBossBurstsInSixBlastsAlongIt)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
    Part* core = nullptr;
    ASSERT_GT(RunUntil(mid, [&] {
        core = PartOfEntry(mid->partsB[0]);
        return core && core->hitPoints == 1280;
    }, 600), 0);
    const Part* pincers[2] = {PartOfEntry(mid->partsA[3]), PartOfEntry(mid->partsA[7])};
    ASSERT_NE(pincers[0], nullptr);
    ASSERT_NE(pincers[1], nullptr);
    DamagePart(core, 2000);
    // The core goes first, in a small blast with its debris shower in the loaded set's look:
    // four pieces of the first set's kinds within 20 pixels of it.
    ASSERT_EQ(gStandardSet, STDSET_1);
    InitAllEffects();
    const double coreX = core->mapX, coreY = core->mapY;
    Frame(mid);
    ASSERT_EQ(core->state, 5);
    int shower = 0;
    for (const Effect& e : gEffects) {
        if (e.state == EFFECT_FREE || e.variant != 1 || e.kind < 5 || (e.kind > 7 && e.kind < 13) || e.kind > 15)
            continue;
        ++shower;
        EXPECT_TRUE(e.kind == 6 || e.kind == 7) << e.kind;
        EXPECT_LE(std::abs(e.mapX - coreX), 20.0);
        EXPECT_LE(std::abs(e.mapY - coreY), 20.0);
    }
    EXPECT_EQ(shower, 4);
    const auto bothDying = [&] { return pincers[0]->state == PART_DYING && pincers[1]->state == PART_DYING; };
    ASSERT_TRUE(bothDying() || RunUntil(mid, bothDying, 5) > 0);
    std::vector<std::pair<double, double>> blasts;
    for (const Part* p : pincers) {
        const int a = static_cast<int>(p->drawAngle) & 1023;
        ASSERT_GT(std::abs(gSinTable[a]), 0.5) << "a pincer slanted, not level";
        for (int k = 1; k <= 6; ++k) {
            const double along = 40.0 + 20.0 * k;
            blasts.push_back({p->mapX + along * gCosTable[a], p->mapY + along * gSinTable[a]});
        }
    }
    // Blast for blast: the body's huge blast, then each claw piece ending this frame, in
    // list order, in a small blast where it stands, each pincer then its six, each turned by
    // a number drawn for it.
    struct Ending { double x, y, angle; bool pincer; };
    std::vector<Ending> endings;
    for (int i = 0; i < 8; ++i) {
        const Part* p = PartOfEntry(mid->partsA[i]);
        if (p && p->state == PART_DYING) endings.push_back({p->mapX, p->mapY, p->drawAngle, i == 3 || i == 7});
    }
    EXPECT_EQ(endings.size(), 8u);
    const double midX = mid->mapX, midY = mid->mapY;
    spawn_match::ExpectSameSpawns([&] { Frame(mid); },
                                  [&] {
                                      SpawnHugeExplosion(1, 1, midX, midY);   // the body first
                                      for (const Ending& e : endings) {
                                          SpawnSmallExplosionB(0, 1, e.x, e.y);
                                          if (!e.pincer) continue;
                                          for (int k = 1; k <= 6; ++k) {
                                              const double along = 40.0 + 20.0 * k;
                                              const int draw = rand_game() % 1024;
                                              SpawnEffect(2, static_cast<uint16_t>(draw), 0, 0, RotateOffsetX(e.x, along, 0, e.angle),
                                                          RotateOffsetY(e.y, along, 0, e.angle), 0.0, 1.0);
                                          }
                                      }
                                  },
                                  "the claws' ends");
    for (const auto& [x, y] : blasts) {
        bool found = false;
        for (const Effect& e : gEffects)
            found = found || (e.state != EFFECT_FREE && e.kind == 2 && std::abs(e.mapX - x) < 1e-9 &&
                              std::abs(e.mapY - y) < 1e-9 && e.speed == 0.0 && e.moveAngle == 0 && e.scale == 1.0);
        EXPECT_TRUE(found) << "a blast at " << x << ", " << y;
    }
}

class Stage2MidBoss1 : public Stage2BossesTest {
protected:
    static std::vector<Enemy*> Pods()
    {
        std::vector<Enemy*> pods;
        for (Enemy& e : gEnemies)
            if (e.typeId == 26 && e.frame == 4 && e.state != ENEMY_REMOVE) pods.push_back(&e);
        return pods;
    }
    static void FramePods()
    {
        for (Enemy* pod : Pods()) UpdateEnemy(pod, pod->slotIndex);
    }
};

TEST_F(Stage2MidBoss1, OnlyOtherWeaponsHurtItAndOnlyWhileOpenBeforeItsTimeRunsOut)
{
    gPlayMode = PLAYMODE_NORMAL;
    gFrontTilesBeforeBand5 = 0;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    Frame(mid);
    ASSERT_EQ(mid->state, ENEMY_ACTIVE);
    EXPECT_EQ(gFrontTilesBeforeBand5, 1);
    EXPECT_EQ(mid->partCountB, 16);
    // The ring's sixteen blocks stand 224 px out, a sixteenth of a turn apart.
    for (int i = 0; i < 16; ++i) {
        const Part* block = PartOfEntry(mid->partsB[i]);
        ASSERT_NE(block, nullptr) << i;
        EXPECT_NEAR(block->offsetX, RotateOffsetX(0.0, 224, 0, 64 * i), 1e-9) << "block " << i;
        EXPECT_NEAR(block->offsetY, RotateOffsetY(0.0, 224, 0, 64 * i), 1e-9) << "block " << i;
    }
    MakeShot(60, mid->mapX, mid->mapY, 8, 100);
    TestPlayerShotsOnEnemy(mid);
    EXPECT_EQ(mid->hitPoints, -1);   // closed
    ASSERT_GT(RunUntil(mid, [&] { return mid->hitPoints == 10000; }, 40), 0);
    MakeShot(0, mid->mapX, mid->mapY, 8, 100);
    TestPlayerShotsOnEnemy(mid);
    EXPECT_EQ(mid->hitPoints, 10000);   // the basic weapon never
    MakeShot(60, mid->mapX, mid->mapY, 8, 100);
    TestPlayerShotsOnEnemy(mid);
    EXPECT_LT(mid->hitPoints, 10000);
    // Its last few points still show on the gauge.
    DamageEnemy(mid, mid->hitPoints - 50);
    ASSERT_EQ(mid->hitPoints, 50);
    Frame(mid);
    EXPECT_EQ(gBossGauge, 1);
    EXPECT_EQ(gBossGaugeVisible, 1);

    const auto arms = [&] {
        int n = 0;
        for (const Part& p : gParts) n += p.owner == mid && p.frame <= 1 && (p.state == PART_ACTIVE || p.state == PART_DYING);
        return n;
    };
    EXPECT_EQ(arms(), 2);
    DamageEnemy(mid, 20000);
    InitAllEffects();
    Frame(mid);
    EXPECT_EQ(mid->state, ENEMY_FINISHED);
    EXPECT_EQ(mid->frame, -1) << "no longer drawn";
    EXPECT_EQ(gScore, 50000);
    const auto flashAt = [](int32_t kind, double x, double y) {
        for (const Effect& e : gEffects)
            if (e.state != EFFECT_FREE && e.variant == 0 && e.kind == kind && e.mapX == x && e.mapY == y) return true;
        return false;
    };
    EXPECT_TRUE(flashAt(1, mid->mapX, mid->mapY)) << "a large blast on its centre";
    // Each arm bursts along itself: small blasts 20, 60 and 100 px out and a bigger one at
    // 140 (flashes of kind 2); the fast arm's first three are tiny ones (kind 3).
    std::vector<std::tuple<int32_t, double, double>> blasts;
    for (const Part& p : gParts) {
        if (p.owner != mid || p.frame > 1 || p.state != PART_DYING) continue;
        for (const double along : {20.0, 60.0, 100.0, 140.0})
            blasts.push_back({p.frame == 1 && along < 140.0 ? 3 : 2, RotateOffsetX(p.mapX, along, 0, p.drawAngle),
                              RotateOffsetY(p.mapY, along, 0, p.drawAngle)});
    }
    EXPECT_EQ(blasts.size(), 8u);
    // Blast for blast: the slow arm's first three are small blasts of the third kind and its
    // last of the second; the fast arm's first three tiny ones and its last of the third.
    std::vector<const Part*> bursting;
    for (const uint16_t* list : {mid->partsA, mid->partsB})
        for (int i = 0; i < ENEMY_PART_LIST_SIZE; ++i)
            if (const Part* p = PartOfEntry(list[i]); p && p->frame <= 1 && p->state == PART_DYING) bursting.push_back(p);
    ASSERT_EQ(bursting.size(), 2u);
    std::vector<std::tuple<bool, double, double, double>> arms0;
    for (const Part* p : bursting) arms0.push_back({p->frame == 1, p->mapX, p->mapY, p->drawAngle});
    spawn_match::ExpectSameSpawns([&] { Frame(mid); },
                                  [&] {
                                      for (const auto& [fast, px, py, a] : arms0) {
                                          for (const double along : {20.0, 60.0, 100.0, 140.0}) {
                                              const double x = RotateOffsetX(px, along, 0, a);
                                              const double y = RotateOffsetY(py, along, 0, a);
                                              if (along == 140.0) {
                                                  if (fast) SpawnSmallExplosionC(1, 1, x, y);
                                                  else SpawnSmallExplosionB(1, 1, x, y);
                                              } else if (fast) {
                                                  SpawnTinyExplosion(1, x, y);
                                              } else {
                                                  SpawnSmallExplosionC(1, 1, x, y);
                                              }
                                          }
                                      }
                                  },
                                  "the arms' bursts");
    EXPECT_EQ(arms(), 0) << "the arms burst once and are gone";
    for (const auto& [kind, x, y] : blasts) EXPECT_TRUE(flashAt(kind, x, y)) << "a blast " << kind << " at " << x << ", " << y;
    EXPECT_TRUE(Unlocked(KILLBOSS_2_1));
    EXPECT_DOUBLE_EQ(gScrollSpeed, 1.0);
    EXPECT_EQ(gFrontTilesBeforeBand5, 1);
    // It waits, undrawn, until the scroll has carried it more than its radius and 32 (224)
    // out of the view.
    ASSERT_EQ(gShakeX, 0);
    mid->mapX = -224.0 - gScrollX;
    Frame(mid);
    EXPECT_EQ(mid->state, ENEMY_FINISHED);
    EXPECT_EQ(gFrontTilesBeforeBand5, 1);
    mid->mapX = -224.5 - gScrollX;
    Frame(mid);
    Frame(mid);
    EXPECT_EQ(mid->state, ENEMY_REMOVE);
    EXPECT_EQ(gFrontTilesBeforeBand5, 0);
}

// It opens only once it stands left of view x 40: a cell on every fourth frame of its age,
// and fully open (cell 3) it takes its 10000 hit points; the gauge, read as the frame
// began, shows full (150) from the frame after.
TEST_F(Stage2MidBoss1, ItOpensLeftOfViewX40ACellEveryFourthFrame)
{
    for (const double standsAt : {40.0, 39.5}) {
        SCOPED_TRACE(testing::Message() << "standing at view x " << standsAt);
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        Enemy* mid = Spawn(CODE_S2_MIDBOSS1, standsAt - 208.0);
        std::vector<int> cells;
        for (int f = 0; f < 14; ++f) {
            const int32_t age = mid->age;
            const int16_t cell = mid->frame;
            const bool openBefore = cell == 3;
            Frame(mid);
            ASSERT_EQ(mid->state, ENEMY_ACTIVE);
            if (f == 0) {
                ASSERT_EQ(mid->viewX, standsAt);
            }
            if (standsAt >= 40.0) {
                EXPECT_EQ(mid->frame, 0);
            } else {
                EXPECT_EQ(mid->frame, std::min(cell + (age % 4 == 0 ? 1 : 0), 3)) << "age " << age;
            }
            EXPECT_EQ(mid->hitPoints, mid->frame == 3 ? 10000 : -1);
            EXPECT_EQ(gBossGauge, openBefore ? 150 : 0) << "age " << age;
            EXPECT_EQ(gBossGaugeVisible, openBefore ? 1 : 0) << "age " << age;
        }
        EXPECT_EQ(mid->frame, standsAt >= 40.0 ? 0 : 3);
    }
}

TEST_F(Stage2MidBoss1, ItsArmsSpeedUpToTheWorkedRateAsTheTimeRunsOut)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    ASSERT_GT(RunUntil(mid, [&] { return mid->hitPoints == 10000; }, 40), 0);
    EXPECT_NEAR(mid->scratch4, 0.2, 0.01);
    mid->timeLimit = 2;
    Frame(mid);   // the last frame with time left
    EXPECT_EQ(mid->childCount, 21);
    EXPECT_NEAR(mid->scratch4, 128.0 / 21 * 0.1, 1e-9);
}

TEST_F(Stage2MidBoss1, TheFrameItsTimeRunsOutAlreadyClosesItAndStopsTheArms)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    ASSERT_GT(RunUntil(mid, [&] { return mid->hitPoints == 10000; }, 40), 0);
    while (mid->age % 3 != 0) Frame(mid);   // the next frame is a closing one
    mid->timeLimit = 1;
    mid->hitPoints = 7000;
    Frame(mid);
    EXPECT_EQ(mid->timeLimit, 0);
    EXPECT_EQ(mid->hitPoints, -1);
    EXPECT_EQ(mid->frame, 2);
    EXPECT_EQ(mid->scratch4, 0.0);
    // The gauge still shows the hit points the frame began with; it is gone from the next.
    EXPECT_EQ(gBossGaugeVisible, 1);
    EXPECT_EQ(gBossGauge, 7000 * 150 / 10000);
    MakeShot(60, mid->mapX, mid->mapY, 8, 100);
    TestPlayerShotsOnEnemy(mid);
    EXPECT_EQ(mid->hitPoints, -1);
    gPlayerShots.state[60] = SHOT_FREE;
    // It goes on closing, a cell every third frame; the scroll resumes at 1.0 the frame it is
    // shut, and it stays shut, its closed body still drawn, as it waits to leave.
    std::vector<int> cells;
    for (int f = 0; f < 40; ++f) {
        const double speed = gScrollSpeed;
        const int cell = mid->frame;
        const bool closing = mid->age % 3 == 0;
        Frame(mid);
        ASSERT_EQ(mid->state, ENEMY_ACTIVE) << f;
        if (f == 0) {
            EXPECT_EQ(gBossGaugeVisible, 0);
            EXPECT_EQ(gBossGauge, 0);
        }
        EXPECT_EQ(mid->frame, closing ? std::max(cell - 1, 0) : cell) << f;
        if (mid->frame == 0 && cell == 1) {
            EXPECT_EQ(gScrollSpeed, 1.0);
        } else {
            EXPECT_EQ(gScrollSpeed, speed) << f;
        }
        cells.push_back(mid->frame);
    }
    // Shut six frames after the frame the time ran out (2, 2, 1, 1, 1, then 0).
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 40 - 5);
    // The scroll carries it up out of the view a pixel a frame; it ends on the first frame
    // its centre is more than its radius and 32 (224) above the view's top edge.
    ASSERT_EQ(gShakeY, 0);
    double above = 0.0;
    for (int f = 0; f < 600 && mid->state == ENEMY_ACTIVE; ++f) {
        above = -(gScrollY + mid->mapY);
        gScrollY -= 1.0;
        Frame(mid);
    }
    EXPECT_EQ(mid->state, ENEMY_DESTROYED);
    EXPECT_EQ(above, 224.0) << "its last standing frame";
}

// Its body is one circle of radius 48 at its centre: a shot of radius 4 from the other
// weapons hurts it closer than 52 and not at 52.5, to its sides, below and aslant (above it
// are its arms, which point up as it opens).
TEST_F(Stage2MidBoss1, ItsBodyIsACircleOf48RightOnItsCentre)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    ASSERT_GT(RunUntil(mid, [&] { return mid->hitPoints == 10000; }, 40), 0);
    struct Probe { double dx, dy; bool hurts; };
    const Probe probes[] = {
        {0.0, 51.5, true},  {0.0, 52.5, false}, {51.5, 0.0, true},
        {-51.5, 0.0, true}, {52.5, 0.0, false}, {-52.5, 0.0, false},
        {36.0, 36.5, true}, {37.0, 37.0, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "shot at (" << p.dx << ", " << p.dy << ")");
        mid->hitPoints = 10000;
        MakeShot(60, mid->mapX + p.dx, mid->mapY + p.dy, 4, 100);
        TestPlayerShotsOnEnemy(mid);
        EXPECT_EQ(mid->hitPoints < 10000, p.hurts);
        gPlayerShots.state[60] = SHOT_FREE;
    }
}

// A pod on station is one circle of radius 16 on its centre: the same shot hurts it closer
// than 20 and not at 20.5.
TEST_F(Stage2MidBoss1, APodOnStationIsACircleOf16RightOnItsCentre)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    Enemy* pod = nullptr;
    for (int f = 0; f < 600 && !pod; ++f) {
        Frame(mid);
        FramePods();
        for (Enemy* p : Pods())
            if (p->state == ENEMY_ACTIVE && p->collisionMode == 2 && p->scratch1 == 192.0) pod = p;
    }
    ASSERT_NE(pod, nullptr);
    // Its gun, the pod's one part, sits 8 ahead along the pod's angle, dimmed like the arms.
    const Part* gun = PartOfEntry(pod->partsA[0]);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->frame, 5);
    EXPECT_NEAR(gun->mapX, RotateOffsetX(pod->mapX, 8.0, 0.0, pod->angle), 1e-9);
    EXPECT_NEAR(gun->mapY, RotateOffsetY(pod->mapY, 8.0, 0.0, pod->angle), 1e-9);
    EXPECT_EQ(gun->brightness, 192);
    for (const double angle : {0.0, 256.0, 512.0, 768.0, 896.0}) {
        for (const double reach : {19.5, 20.5}) {
            SCOPED_TRACE(testing::Message() << "shot " << reach << " out at " << angle);
            pod->hitPoints = 32;
            MakeShot(60, RotateOffsetX(pod->mapX, reach, 0.0, angle), RotateOffsetY(pod->mapY, reach, 0.0, angle), 4, 1);
            TestPlayerShotsOnEnemy(pod);
            EXPECT_EQ(pod->hitPoints < 32, reach < 20.0);
            gPlayerShots.state[60] = SHOT_FREE;
        }
    }
}

// Both arms start straight up (768) and the fast one turns twelve times as far as the long
// one each frame, so the fast arm's turn from 768 is always twelve times the long arm's.
TEST_F(Stage2MidBoss1, BothArmsStartUpAndTheFastOneTurnsTwelveTimesAsFar)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    Frame(mid);
    const Part* longArm = PartOfEntry(mid->partsA[0]);
    const Part* fastArm = PartOfEntry(mid->partsA[1]);
    ASSERT_NE(longArm, nullptr);
    ASSERT_NE(fastArm, nullptr);
    EXPECT_EQ(longArm->drawAngle, 768.0);
    EXPECT_EQ(fastArm->drawAngle, 768.0);
    // Both turn on the body's centre, the long arm drawn with the first cell, the fast arm
    // with the second, both a little dimmed.
    for (const Part* arm : {longArm, fastArm}) {
        SCOPED_TRACE(arm == longArm ? "long arm" : "fast arm");
        EXPECT_EQ(arm->frame, arm == longArm ? 0 : 1);
        EXPECT_DOUBLE_EQ(arm->mapX, mid->mapX);
        EXPECT_DOUBLE_EQ(arm->mapY, mid->mapY);
        EXPECT_EQ(arm->brightness, 192);
    }
    double turned = 0.0;   // the long arm's whole turn
    for (int f = 0; f < 400; ++f) {
        const double before = longArm->drawAngle;
        Frame(mid);
        double step = longArm->drawAngle - before;
        if (step < -512.0) step += 1024.0;
        turned += step;
        const double want = std::fmod(768.0 + 12.0 * turned, 1024.0);
        EXPECT_NEAR(std::fmod(longArm->drawAngle - 768.0 + 1024.0, 1024.0), std::fmod(turned, 1024.0), 1e-6) << f;
        double gap = fastArm->drawAngle - want;
        gap -= 1024.0 * std::round(gap / 1024.0);
        EXPECT_NEAR(gap, 0.0, 1e-6) << f;
    }
    EXPECT_GT(turned, 40.0);
}

// A ring block is a solid box 64 deep and 128 across, standing on the ring. Probed as a
// point, the first block (out along +x, square to the axes) is met half a pixel inside each
// of its three outer sides and not half a pixel beyond them, near its outer corners, where
// its neighbours do not reach.
TEST_F(Stage2MidBoss1, ARingBlockIsASolidBox64DeepAnd128Across)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    Frame(mid);
    Frame(mid);
    ASSERT_EQ(mid->state, ENEMY_ACTIVE);
    const Part* block = PartOfEntry(mid->partsB[0]);
    ASSERT_NE(block, nullptr);
    ASSERT_NEAR(block->mapX - mid->mapX, 224.0, 1e-9);
    ASSERT_NEAR(block->mapY - mid->mapY, 0.0, 1e-9);
    struct Probe {
        const char* name;
        double dx, dy;
        int16_t surface;
    };
    const Probe probes[] = {
        {"inside its upper side", 31.5, -63.5, 0},  {"above it", 31.5, -64.5, -1},
        {"inside its lower side", 31.5, 63.5, 0},   {"below it", 31.5, 64.5, -1},
        {"inside its outer side", 31.5, 0.0, 768},  {"beyond it", 32.5, 0.0, -1},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.name);
        const double x = block->mapX + p.dx;
        const double y = block->mapY + p.dy;
        EXPECT_EQ(CollideSegmentWithObstacles(0, x, y, x, y), p.surface);
    }
}

// Every piece of both mid-bosses, each as its own update leaves it: what part frame holds
// which hit circles (offset along the piece's drawing angle, radius), and its hit points and
// collision as the fight has them. Probed at moments through the fight (the first mid-boss's
// arms turning, a pod on station; the second one hovering, braking and leaning into a
// charge), so that each circle is seen inside the view at some angle.
struct MidBossPiece {
    const char* name;
    int32_t code;      // of the mid-boss
    int16_t frame;     // part frame; -1 the body, -2 a pod
    std::vector<ProbeCircle> circles;
    int32_t hitPoints;       // UNSET where the fight gives none
    int32_t collisionMode;
    int32_t ownDamage;
};
constexpr int32_t UNSET = -99;

TEST_F(Stage2MidBoss1, EveryPieceOfBothMidBossesIsMetExactlyWithinItsCircles)
{
    const std::vector<ProbeCircle> claw = {{16, 0, 16}, {48, 0, 16}};
    const std::vector<ProbeCircle> pincer = {{16, 0, 16}, {48, 0, 16}, {69, 0, 12}, {90, 0, 13},
                                             {115, 0, 13}, {139, 0, 13}, {158, 0, 10}};
    const std::vector<MidBossPiece> pieces = {
        {"first: body", CODE_S2_MIDBOSS1, -1, {{0, 0, 48}}, 10000, UNSET, UNSET},
        {"first: long arm", CODE_S2_MIDBOSS1, 0, {{25, 0, 20}, {64, 0, 24}, {108, 0, 28}, {160, 0, 32}}, -1, 2, UNSET},
        {"first: fast arm", CODE_S2_MIDBOSS1, 1,
         {{40, 0, 14}, {65, 0, 14}, {94, 0, 15}, {122, 0, 15}, {146, 0, 15}, {171, 0, 14}}, -1, 2, UNSET},
        {"first: ring block", CODE_S2_MIDBOSS1, 2, {}, -1, 2, UNSET},
        {"first: pod on station", CODE_S2_MIDBOSS1, -2, {{0, 0, 16}}, 32, 2, UNSET},
        {"first: pod gun", CODE_S2_MIDBOSS1, 5, {}, UNSET, UNSET, UNSET},
        {"second: body", CODE_S2_MIDBOSS2, -1, {{-1, -27, 30}, {-1, 27, 30}, {30, 0, 20}}, -1, UNSET, UNSET},
        {"second: core", CODE_S2_MIDBOSS2, 3, {{0, 0, 32}}, 1280, 2, 1},
        {"second: gun", CODE_S2_MIDBOSS2, 4, {}, -1, 2, 1},
        {"second: upper claw", CODE_S2_MIDBOSS2, 5, claw, -1, 2, 1},
        {"second: lower claw", CODE_S2_MIDBOSS2, 6, claw, -1, 2, 1},
        {"second: upper pincer", CODE_S2_MIDBOSS2, 7, pincer, -1, 2, 1},
        {"second: lower pincer", CODE_S2_MIDBOSS2, 8, pincer, -1, 2, 1},
    };
    std::map<std::pair<std::string, size_t>, int> seenInView;
    const auto inView = [](double x, double y, double angle, bool mirrored, const ProbeCircle& c) {
        const double dx = mirrored ? -c.dx : c.dx;
        return !IsOutsideView(RotateOffsetX(x, dx, c.dy, angle), RotateOffsetY(y, dx, c.dy, angle), c.radius, -1.0);
    };
    const auto probe = [&](const MidBossPiece& piece, auto& object, auto hit) {
        SCOPED_TRACE(piece.name);
        const bool mirrored = object.turnFrame >= 2;
        double angle;
        if constexpr (std::is_same_v<std::decay_t<decltype(object)>, Enemy>) angle = object.angle;
        else angle = object.drawAngle;
        if (piece.hitPoints != UNSET) { EXPECT_EQ(object.hitPoints, piece.hitPoints); }
        if (piece.collisionMode != UNSET) { EXPECT_EQ(object.collisionMode, piece.collisionMode); }
        ExpectMetExactlyWithinCircles(object.mapX, object.mapY + object.drawOffsetY, angle, mirrored, piece.circles, hit);
        if (piece.circles.empty()) { EXPECT_FALSE(hit(object.mapX, object.mapY)) << "a piece without circles"; }
        for (size_t i = 0; i < piece.circles.size(); ++i)
            seenInView[{piece.name, i}] +=
                inView(object.mapX, object.mapY + object.drawOffsetY, angle, mirrored, piece.circles[i]);
    };
    const auto probeAll = [&](Enemy* mid, int32_t code) {
        for (const MidBossPiece& piece : pieces) {
            if (piece.code != code) continue;
            if (piece.frame == -1) {
                probe(piece, *mid, [&](double px, double py) {
                    return HitTestEnemyCircles(mid, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
                });
                continue;
            }
            if (piece.frame == -2) {
                for (Enemy* pod : Pods()) {
                    if (pod->state != ENEMY_ACTIVE || pod->phase != 0 || pod->scratch1 != 192.0) continue;
                    probe(piece, *pod, [&](double px, double py) {
                        return HitTestEnemyCircles(pod, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
                    });
                }
                continue;
            }
            for (Part& p : gParts) {
                const bool ours = p.owner == mid || (p.owner && p.owner->parent == mid && p.owner->frame == 4);
                if (p.typeId < 0 || !ours || p.state != PART_ACTIVE || p.placed != 1 || p.frame != piece.frame) continue;
                if (piece.ownDamage != UNSET) { EXPECT_EQ(p.ownDamage, piece.ownDamage) << piece.name; }
                probe(piece, p, [&](double px, double py) {
                    return HitTestPartCircles(&p, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
                });
            }
        }
    };

    {
        SCOPED_TRACE("first mid-boss");
        Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
        ASSERT_GT(RunUntil(mid, [&] { return mid->hitPoints == 10000; }, 40), 0);
        for (int moment = 0; moment < 8; ++moment) {
            for (int f = 0; f < 60 && moment > 0; ++f) {
                Frame(mid);
                FramePods();
            }
            ASSERT_EQ(mid->state, ENEMY_ACTIVE);
            probeAll(mid, CODE_S2_MIDBOSS1);
        }
    }
    {
        SCOPED_TRACE("second mid-boss");
        InitAllEnemies();
        InitAllParts();
        gBossSlot = -1;
        Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
        ASSERT_GT(RunUntil(mid, [&] {
            const Part* core = PartOfEntry(mid->partsB[0]);
            return core && core->hitPoints == 1280;
        }, 600), 0);
        // Hovering, hopping on, braking for the charge, and leaning into it.
        probeAll(mid, CODE_S2_MIDBOSS2);
        for (int f = 0; f < 60; ++f) Frame(mid);
        ASSERT_EQ(mid->phase, 0);
        probeAll(mid, CODE_S2_MIDBOSS2);
        ASSERT_GT(RunUntil(mid, [&] { return mid->phase == 1; }, 400), 0);
        for (int f = 0; f < 40; ++f) Frame(mid);
        probeAll(mid, CODE_S2_MIDBOSS2);
        ASSERT_GT(RunUntil(mid, [&] { return mid->phase == 2; }, 100), 0);
        for (const int frames : {1, 2}) {
            for (int f = 0; f < frames; ++f) Frame(mid);
            ASSERT_EQ(mid->phase, 2);
            ASSERT_NE(mid->angle, 0) << "probed leaning";
            probeAll(mid, CODE_S2_MIDBOSS2);
        }
    }
    for (const MidBossPiece& piece : pieces)
        for (size_t i = 0; i < piece.circles.size(); ++i)
            EXPECT_GT((seenInView[{piece.name, i}]), 0) << piece.name << ": circle " << i << " never probed in view";
}

struct ShortPoolCase { int freeParts; uint16_t state; int ringBlocks; };

class Stage2MidBoss1ShortOfParts : public Stage2BossesTest, public testing::WithParamInterface<ShortPoolCase> {};

TEST_P(Stage2MidBoss1ShortOfParts, OnlyAMissingArmRemovesItAndARingShortOfBlocksStillStands)
{
    for (int i = GetParam().freeParts; i < PART_POOL_SIZE; ++i) gParts[i].typeId = 99;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    Frame(mid);
    EXPECT_EQ(mid->state, GetParam().state);
    if (mid->state == ENEMY_ACTIVE) {
        EXPECT_EQ(mid->partCountA, 2);
        EXPECT_EQ(mid->partCountB, GetParam().ringBlocks);
        EXPECT_EQ(mid->timeLimit, 3600 - 1);
        EXPECT_EQ(mid->basicShotImmune, 1);
    }
    for (int i = GetParam().freeParts; i < PART_POOL_SIZE; ++i) gParts[i].typeId = -1;
}

INSTANTIATE_TEST_SUITE_P(FreeParts, Stage2MidBoss1ShortOfParts,
                         testing::Values(ShortPoolCase{1, ENEMY_REMOVE, 0}, ShortPoolCase{2, ENEMY_ACTIVE, 0},
                                         ShortPoolCase{7, ENEMY_ACTIVE, 5}, ShortPoolCase{18, ENEMY_ACTIVE, 16}));

// Open, on the stopped scroll, it launches a pod every (pace x 3) / 2 frames, 96 at the
// starting pace of 64 (held here by keeping its time full), 240 pixels out along the fast
// arm's angle plus 384, heading that way.
TEST_F(Stage2MidBoss1, PodsAreLaunchedEvery96FramesAtTheFullPaceAlongTheFastArm)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    std::vector<int32_t> launchAges;
    for (int f = 0; f < 500; ++f) {
        mid->timeLimit = 3600;
        const size_t before = Pods().size();
        Frame(mid);
        std::vector<Enemy*> pods = Pods();
        if (pods.size() == before) continue;
        ASSERT_EQ(pods.size(), before + 1) << "frame " << f;
        launchAges.push_back(mid->age);
        Enemy* pod = pods.back();
        EXPECT_EQ(pod->parent, mid);
        const int a = static_cast<int>(std::fmod(mid->scratch2 + 384.0, 1024.0));
        EXPECT_EQ(pod->angle, a);
        UpdateEnemy(pod, pod->slotIndex);   // its set-up takes its place on the mid-boss
        EXPECT_DOUBLE_EQ(pod->angleF, (a + 512) % 1024);
        EXPECT_NEAR(std::hypot(pod->mapX - mid->mapX, pod->mapY - mid->mapY), 240.0, 1e-6);
    }
    EXPECT_EQ(mid->childCount, 64);
    ASSERT_GE(launchAges.size(), 4u);
    for (size_t i = 1; i < launchAges.size(); ++i) EXPECT_EQ(launchAges[i] - launchAges[i - 1], 96);
}

// Launched 240 out, a pod closes in by 8 a frame to its station 192 out, where it stays and
// can be hit from 200 in; once an arm comes near it withdraws by 8 a frame back to 240, out
// of reach, for good. Its offset from the mid-boss is each frame the distance of the frame
// before.
TEST_F(Stage2MidBoss1, APodClosesInByEightTo192AndAWithdrawnOneGoesBackOutTo240)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    std::map<const Enemy*, double> radius;   // each pod's distance, as the frame leaves it
    int atStation = 0, withdrawn = 0, out = 0, hittable = 0;
    for (int f = 0; f < 1200; ++f) {
        mid->timeLimit = 3000;
        Frame(mid);
        FramePods();
        for (Enemy* pod : Pods()) {
            ASSERT_EQ(pod->state, ENEMY_ACTIVE);
            auto it = radius.find(pod);
            if (it == radius.end()) {
                radius[pod] = -1.0;   // launched this frame
                continue;
            }
            double& r = it->second;
            if (r < 0.0) {
                // Its first step from 240 already came with its set-up.
                r = std::hypot(pod->velX, pod->velY);
                EXPECT_TRUE(std::abs(r - 240.0) < 1e-9 || std::abs(r - 232.0) < 1e-9) << r;
            }
            EXPECT_NEAR(std::hypot(pod->velX, pod->velY), r, 1e-9) << "frame " << f;
            r = toward(r, 8.0, pod->phase == 0 ? 192.0 : 240.0);
            EXPECT_EQ(pod->collisionMode, r <= 200.0 ? 2 : 0) << "frame " << f;
            hittable += pod->collisionMode == 2;
            atStation += pod->phase == 0 && r == 192.0;
            withdrawn += pod->phase == 1 && r < 240.0;
            out += pod->phase == 1 && r == 240.0;
        }
    }
    EXPECT_GE(radius.size(), 3u);
    EXPECT_GT(atStation, 10);
    EXPECT_GT(hittable, 10);
    EXPECT_GT(withdrawn, 0) << "a pod on its way back out";
    EXPECT_GT(out, 20) << "withdrawn pods stay at 240";
}

TEST_F(Stage2MidBoss1, PodsTakeStationAWithdrawnPodStaysOutSilentAndAllDieAtTimeOut)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS1, -250.0);
    for (int f = 0; f < 400; ++f) {
        Frame(mid);
        FramePods();
    }
    std::vector<Enemy*> pods = Pods();
    ASSERT_GE(pods.size(), 2u);
    Enemy* out = pods[0];
    out->phase = 1;
    const Part* gun = PartOfEntry(out->partsA[0]);
    ASSERT_NE(gun, nullptr);
    for (int f = 0; f < 300; ++f) {
        Frame(mid);
        UpdateEnemy(out, out->slotIndex);
        EXPECT_EQ(out->phase, 1);
        if (f > 10) {
            EXPECT_EQ(gun->recoil, 0.0);   // it never fires again
        }
    }
    EXPECT_DOUBLE_EQ(out->scratch1, 240.0);
    EXPECT_EQ(out->collisionMode, 0);
    mid->timeLimit = 1;
    for (int f = 0; f < 4; ++f) {
        Frame(mid);
        FramePods();
    }
    EXPECT_TRUE(Pods().empty());
}

constexpr int32_t CODE_S2_BOSS = 112 + 24;

class Stage2Boss : public Stage2BossesTest {
protected:
    void SetUp() override
    {
        Stage2BossesTest::SetUp();
        gScrollDir = 0;
        gScrollSpeed = 1.0;
        gBossWallMode = gBossWallPattern = -1;
        gSavedScrollSpeed = 0.0;
        gBossScrollDir = -1;
    }
    void TearDown() override
    {
        gScrollDir = 0;
        gBossWallMode = gBossWallPattern = gBossScrollDir = gBossSlot = -1;
        Stage2BossesTest::TearDown();
    }
    static std::vector<Enemy*> Blocks()
    {
        std::vector<Enemy*> blocks;
        for (Enemy& e : gEnemies)
            if (e.typeId == 24 && (e.frame == 5 || e.frame == 6)) blocks.push_back(&e);
        return blocks;
    }
};

TEST_F(Stage2Boss, WaitingItReversesTheScrollThenLaysTheTenWallPatternsInTurn)
{
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    int frames = 0;
    while (boss->state == ENEMY_NEW && frames < 400) {
        Frame(boss);
        ++frames;
    }
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    EXPECT_EQ(gBossSlot, boss->slotIndex);
    EXPECT_EQ(gBossWallMode, 0);
    ASSERT_GT(RunUntil(boss, [] { return gScrollDir == 512; }, 100), 0);   // braked to 0, then reversed
    EXPECT_EQ(gBossScrollDir, 512);
    EXPECT_EQ(boss->partCountA, 28);
    EXPECT_EQ(boss->partCountB, 8);
    EXPECT_EQ(gBossPresent, 1);

    // Each pattern's blocks as (view y, sub-type), top to bottom.
    using Row = std::vector<std::pair<int, int>>;
    const Row walls[10] = {
        {{-144, 5}, {-80, 6}},
        {{-16, 5}, {48, 6}, {112, 5}},
        {{-144, 5}, {-80, 6}, {-16, 5}},
        {{48, 5}, {112, 6}},
        {{-144, 5}, {-80, 6}, {-16, 5}},
        {{-16, 5}, {48, 6}, {112, 5}},
        {{-144, 5}},
        {{112, 6}},
        {{-144, 5}, {-80, 6}, {-16, 5}, {48, 6}, {112, 5}},
        {},
    };
    std::vector<Row> laid;
    std::vector<int> patterns;
    for (int f = 0; f < 1300 * 2 && laid.size() < 11; ++f) {
        gBossWallMode = 1;
        gScrollSpeed = std::min(gScrollSpeed, 1.0);
        boss->timeLimit = 3000;
        const size_t before = Blocks().size();
        const int16_t pattern = gBossWallPattern;
        const bool wallTime = boss->age % 128 == 0;
        Frame(boss);
        if (!wallTime) continue;
        const std::vector<Enemy*> now = Blocks();
        ASSERT_EQ(before, 0u);
        patterns.push_back(pattern);
        Row row;
        for (Enemy* b : now) {
            EXPECT_DOUBLE_EQ(b->viewX, -432.0);
            EXPECT_EQ(b->viewY, static_cast<int>(b->viewY));
            row.push_back({static_cast<int>(b->viewY), b->frame});
            InitEnemy(b);   // keep the band free for the next pattern
        }
        std::sort(row.begin(), row.end());
        laid.push_back(row);
    }
    ASSERT_EQ(laid.size(), 11u);
    for (size_t i = 0; i < laid.size(); ++i) {
        EXPECT_EQ(patterns[i], static_cast<int>(i % 10));
        EXPECT_EQ(laid[i], walls[i % 10]) << "pattern " << i % 10;
    }
}

TEST_F(Stage2Boss, ATouchedWallBlockBreaksOnceWithItsSoundUnderTheCooldown)
{
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    while (boss->state == ENEMY_NEW) Frame(boss);
    gSeVolume = 100;
    gSeHandles[16] = -1;
    gSeCooldown[16] = 0;
    gSeRequest[16] = 0;
    Enemy* block = SpawnEnemy(CODE_S2_BOSS + 96, 0, 0, nullptr, 0, 0, 5, boss->mapX, boss->mapY);
    ASSERT_NE(block, nullptr);
    UpdateEnemy(block, block->slotIndex);   // set up, and already touched
    EXPECT_EQ(block->state, ENEMY_DYING);
    InitAllEffects();
    srand_game(77);
    UpdateEnemy(block, block->slotIndex);
    EXPECT_EQ(block->state, ENEMY_DESTROYED);
    EXPECT_EQ(gSeRequest[16], 1);
    EXPECT_EQ(gSeCooldown[16], 32);
    // The pieces, each from its own draws in turn: three slow bursts flung up and back
    // (speed, y, x, heading, turn), two more standing 32 either side, then four pieces of
    // debris showing cells 0 to 3 (heading, speed, y, x, turn).
    struct Piece { int32_t kind; uint16_t cell, drawAngle, moveAngle; double x, y, speed; };
    std::vector<Piece> want;
    srand_game(77);
    const double x = block->mapX;
    const double y = block->mapY;
    for (int i = 0; i < 3; ++i) {
        Piece p{31, 0, 0, 0, 0, 0, 0};
        p.speed = (rand_game() % 5 + 5) / 5.0;
        p.y = y - 16 + rand_game() % 33;
        p.x = x - 32 + rand_game() % 65;
        p.moveAngle = static_cast<uint16_t>((1088 - rand_game() % 192) % 1024);
        p.drawAngle = static_cast<uint16_t>(rand_game() % 1024);
        want.push_back(p);
    }
    for (const double side : {-32.0, 32.0}) want.push_back({31, 0, static_cast<uint16_t>(rand_game() % 1024), 0, x + side, y, 0.0});
    for (uint16_t cell = 0; cell < 4; ++cell) {
        Piece p{32, cell, 0, 0, 0, 0, 0};
        p.moveAngle = static_cast<uint16_t>((1088 - rand_game() % 192) % 1024);
        p.speed = (rand_game() % 5 + 5) / 5.0;
        p.y = y - 16 + rand_game() % 33;
        p.x = x - 32 + rand_game() % 65;
        p.drawAngle = static_cast<uint16_t>(rand_game() % 1024);
        want.push_back(p);
    }
    std::vector<const Effect*> made;
    for (const Effect& e : gEffects)
        if (e.state != EFFECT_FREE) made.push_back(&e);
    ASSERT_EQ(made.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "piece " << i);
        EXPECT_EQ(made[i]->kind, want[i].kind);
        EXPECT_EQ(made[i]->animFrame, want[i].cell);
        EXPECT_EQ(made[i]->drawAngle, want[i].drawAngle);
        EXPECT_EQ(made[i]->moveAngle, want[i].moveAngle);
        EXPECT_DOUBLE_EQ(made[i]->mapX, want[i].x);
        EXPECT_DOUBLE_EQ(made[i]->mapY, want[i].y);
        EXPECT_DOUBLE_EQ(made[i]->speed, want[i].speed);
        EXPECT_DOUBLE_EQ(made[i]->scale, 1.0);
    }
    gSeHandles[16] = 0;
    gSeCooldown[16] = 0;
}

// A map's wall block stands 16 below and 16 ahead of its placement (behind it once the
// scroll has turned), lies flat for sub-types 1 to 6 and upright for 7 to 12, and carries a
// decoration on its face unless it is one of the plain sub-types 5, 6, 11 and 12; the
// decoration goes with the block.
TEST_F(Stage2Boss, AMapWallBlockStandsByItsSubTypeAndCarriesItsDecorationUntilItBreaks)
{
    constexpr int32_t CODE_BLOCK = CODE_S2_BOSS + 96;
    struct Row { int16_t subType; int angle; bool decorated; };
    const Row rows[] = {{1, 0, true},    {2, 0, true},    {3, 0, true},    {4, 0, true},
                        {5, 0, false},   {6, 0, false},   {7, 256, true},  {8, 256, true},
                        {9, 256, true},  {10, 256, true}, {11, 256, false}, {12, 256, false}};
    for (const int scrollDir : {0, 512}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "sub-type " << row.subType << ", scroll " << scrollDir);
            gScrollDir = scrollDir;
            Enemy* block = SpawnEnemy(CODE_BLOCK, 0, 0, nullptr, 0, 0, row.subType, ConvertX(COORD_VIEW_TO_MAP, 0.0),
                                      ConvertY(COORD_VIEW_TO_MAP, 0.0));
            ASSERT_NE(block, nullptr);
            UpdateEnemy(block, block->slotIndex);
            ASSERT_EQ(block->state, ENEMY_ACTIVE);
            EXPECT_DOUBLE_EQ(block->viewX, scrollDir == 512 ? -16.0 : 16.0);
            EXPECT_DOUBLE_EQ(block->viewY, 16.0);
            EXPECT_EQ(block->angle, row.angle);
            std::vector<Enemy*> decorations;
            for (Enemy& e : gEnemies)
                if (e.typeId == 24 && e.parent == block && e.state != ENEMY_REMOVE) decorations.push_back(&e);
            ASSERT_EQ(decorations.size(), row.decorated ? 1u : 0u);
            if (row.decorated) {
                Enemy* decoration = decorations[0];
                EXPECT_EQ(decoration->frame, 13);
                EXPECT_EQ(decoration->angle, row.angle);
                UpdateEnemy(decoration, decoration->slotIndex);
                EXPECT_EQ(decoration->state, ENEMY_ACTIVE);
                EXPECT_DOUBLE_EQ(decoration->mapX, block->mapX);
                EXPECT_DOUBLE_EQ(decoration->mapY, block->mapY);
                block->state = ENEMY_DYING;   // as if the boss had touched it
                UpdateEnemy(decoration, decoration->slotIndex);
                EXPECT_EQ(decoration->state, ENEMY_DYING);
                UpdateEnemy(decoration, decoration->slotIndex);
                EXPECT_EQ(decoration->state, ENEMY_REMOVE);
                InitEnemy(decoration);
            }
            InitEnemy(block);
        }
    }
}

TEST_F(Stage2Boss, TheSecondMidBossHoldingTheSlotBreaksAWallBlockFromItsSetUpFrame)
{
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 0.0);
    Frame(mid);
    ASSERT_EQ(gBossSlot, mid->slotIndex);
    Enemy* block = SpawnEnemy(CODE_S2_BOSS + 96, 0, 0, nullptr, 0, 0, 5, mid->mapX, mid->mapY);
    ASSERT_NE(block, nullptr);
    UpdateEnemy(block, block->slotIndex);
    EXPECT_EQ(block->state, ENEMY_DYING);
    UpdateEnemy(block, block->slotIndex);
    EXPECT_EQ(block->state, ENEMY_DESTROYED);

    // Once the mid-boss's slot is freed, a block there stands.
    InitEnemy(mid);
    Enemy* later = SpawnEnemy(CODE_S2_BOSS + 96, 0, 0, nullptr, 0, 0, 5, 500.0, 192.0);
    ASSERT_NE(later, nullptr);
    UpdateEnemy(later, later->slotIndex);
    UpdateEnemy(later, later->slotIndex);
    EXPECT_EQ(later->state, ENEMY_ACTIVE);
}

TEST_F(Stage2Boss, AWallBlockReachedOffViewGoesWithoutDebrisSoundOrRandomDraws)
{
    gSeVolume = 100;
    gSeHandles[16] = -1;
    gSeCooldown[16] = 0;
    gSeRequest[16] = 0;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);   // its set-up puts it beyond the view's right edge
    Frame(mid);
    Enemy* block = SpawnEnemy(CODE_S2_BOSS + 96, 0, 0, nullptr, 0, 0, 6, mid->mapX, mid->mapY);
    ASSERT_NE(block, nullptr);
    const int draws = DrawsMadeBy([&] {
        for (int f = 0; f < 3; ++f) UpdateEnemy(block, block->slotIndex);
    });
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(block->typeId, -1);   // gone
    for (const Effect& e : gEffects) EXPECT_EQ(e.state, EFFECT_FREE);
    EXPECT_EQ(gSeRequest[16], 0);
    gSeHandles[16] = 0;
}

// A wall block stands until it is more than 96 outside the view, either side.
TEST_F(Stage2Boss, AWallBlockStandsAt96OutOfViewAndGoesJustBeyond)
{
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right" : "left");
        InitAllEnemies();
        FreeAllObstacles();
        Enemy* block = SpawnEnemy(CODE_S2_BOSS + 96, 0, 0, nullptr, 0, 0, 6, 400.0, 200.0);
        ASSERT_NE(block, nullptr);
        Frame(block);
        ASSERT_EQ(block->state, ENEMY_ACTIVE);
        const auto placeAt = [&](double beyond) {
            block->mapX = (right ? PLAYFIELD_WIDTH + beyond : -beyond) - gScrollX;
            block->mapY = PLAYFIELD_HEIGHT / 2.0 - gScrollY;
        };
        placeAt(96.0);
        Frame(block);
        EXPECT_EQ(block->state, ENEMY_ACTIVE) << "at 96";
        placeAt(96.5);
        Frame(block);
        EXPECT_EQ(block->state, ENEMY_DESTROYED) << "beyond it";
    }
}

TEST_F(Stage2BossesTest, ABallSpendsItsFirstFrameSettingUpAndFliesFromTheNext)
{
    gSeVolume = 100;
    gSeHandles[54] = -1;
    gSeRequest[54] = 0;
    gSeCooldown[54] = 0;
    Bullet* ball = SpawnBullet(16, 1, 0, 0, 0, 400.0, 200.0, 3.0, 512, -1.0);
    ASSERT_NE(ball, nullptr);
    const double x = ball->viewX;
    const double y = ball->viewY;
    const int32_t cell = ball->animFrame;
    UpdateBulletRange(0, BULLET_POOL_SIZE);
    EXPECT_EQ(ball->state, BULLET_ACTIVE);
    EXPECT_EQ(gSeRequest[54], 1);
    EXPECT_EQ(ball->viewX, x);
    EXPECT_EQ(ball->viewY, y);
    EXPECT_EQ(ball->animFrame, cell);
    UpdateBulletRange(0, BULLET_POOL_SIZE);
    EXPECT_DOUBLE_EQ(ball->viewX, x + ball->velX);
    EXPECT_LT(ball->velX, 0.0);
    // In flight it shows its spawn cell 4 until its age reaches 3, then wraps to 0 and turns
    // through cells 0-3, three frames each.
    std::vector<int32_t> cells{cell, ball->animFrame};
    for (int f = 0; f < 14; ++f) {
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        ASSERT_EQ(ball->state, BULLET_ACTIVE);
        cells.push_back(ball->animFrame);
    }
    EXPECT_EQ(cell, 4);
    EXPECT_EQ(cells, (std::vector<int32_t>{4, 4, 4, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0})) << "by frame 1 to 16";
}

// A mouth gun stands recoiled (offset -86) from the first shot of its burst to the fourth,
// 13 frames apart. Each shot, the fourth too, leaves it recoiled for the next frame's
// placing; its return to -118 at 3 a frame starts the frame after the fourth shot.
// A ball that meets the ship bursts: from cell 4 it steps a cell on each frame whose age is
// a multiple of 3 and is gone once past cell 7, whatever its age when it struck.
TEST_F(Stage2BossesTest, ABallThatHitsTheShipBurstsThroughCellsFourToSevenOnItsAgesThirds)
{
    for (int extra = 0; extra < 3; ++extra) {
        SCOPED_TRACE(testing::Message() << "flown " << extra << " more frames");
        InitAllBullets();
        gDeathTimer = 0;
        gShieldGrace = 0;
        gPlayerMapX = gPlayerMapY = -5000.0;
        Bullet* ball = SpawnBullet(16, 1, 0, 0, 0, 400.0, 200.0, 3.0, 512, -1.0);
        ASSERT_NE(ball, nullptr);
        for (int f = 0; f < 2 + extra; ++f) UpdateBulletRange(0, BULLET_POOL_SIZE);
        ASSERT_EQ(ball->state, BULLET_ACTIVE);
        // The ship waits where the ball flies next.
        gPlayerMapX = ball->mapX + ball->velX;
        gPlayerMapY = ball->mapY + ball->velY;
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        ASSERT_EQ(ball->state, BULLET_DYING);
        EXPECT_NE(gDeathTimer, 0);
        std::vector<int32_t> cells;
        int shown = 4;
        for (int f = 0; f < 20 && ball->state == BULLET_DYING; ++f) {
            const int32_t age = ball->age;
            UpdateBulletRange(0, BULLET_POOL_SIZE);
            if (age % 3 == 0) ++shown;
            if (shown > 7) {
                EXPECT_EQ(ball->state, BULLET_REMOVE) << "age " << age;
                break;
            }
            EXPECT_EQ(ball->animFrame, shown) << "age " << age;
            cells.push_back(ball->animFrame);
        }
        EXPECT_EQ(ball->state, BULLET_REMOVE);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.back(), 7);
    }
    gDeathTimer = 0;
}

TEST_F(Stage2Boss, AMouthGunShowsTheRecoilOfItsLastShotAndReturnsFromTheFrameAfter)
{
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    const Part* gun = nullptr;
    ASSERT_GT(RunUntil(boss, [&] {
        gun = PartOfEntry(boss->partsA[1]);
        return gun && gun->offsetX == -86.0;
    }, 4000), 0);
    std::vector<double> offsets{gun->offsetX};
    for (int f = 1; f <= 51; ++f) {
        Frame(boss);
        offsets.push_back(gun->offsetX);
    }
    for (int f = 0; f <= 39; ++f) EXPECT_EQ(offsets[f], -86.0) << "frame " << f;
    for (int f = 40; f <= 50; ++f) EXPECT_EQ(offsets[f], std::max(-86.0 - 3.0 * (f - 39), -118.0)) << "frame " << f;
    EXPECT_EQ(offsets[50], -118.0);
    EXPECT_EQ(offsets[51], -118.0);
}

// Right after its set-up, on its first pass (body level, jaws closed), each part of the head
// stands at its place from the body: the head, the mouth guns 39 above and below, the jaws
// 54 above and below; each jaw's eight teeth hang 32 apart along it.
TEST_F(Stage2Boss, ItsHeadGunsAndJawsStandAtTheirPlacesAndTheTeethAlongTheJaws)
{
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->state == ENEMY_ACTIVE; }, 400), 0);
    Frame(boss);
    ASSERT_EQ(boss->phase, -1);
    ASSERT_EQ(boss->angle, 0);
    struct Place {
        const char* name;
        int index;
        double dx, dy;
    };
    const Place places[] = {
        {"head", 0, -116, 0},       {"upper gun", 1, -118, -39}, {"lower gun", 2, -118, 39},
        {"upper jaw", 11, -64, -54}, {"lower jaw", 20, -64, 54},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const Part* part = PartOfEntry(boss->partsA[p.index]);
        ASSERT_NE(part, nullptr);
        EXPECT_NEAR(part->viewX - boss->viewX, p.dx, 1e-9);
        EXPECT_NEAR(part->viewY - boss->viewY, p.dy, 1e-9);
    }
    // Closed, the upper jaw points down (256) and the lower one up (768): their teeth stand
    // 28 behind the jaw's line, from 267 out along it. The teeth run before their jaw in the
    // part list, so they hang from where it stood as the frame began.
    const Part* upperJaw = PartOfEntry(boss->partsA[11]);
    const Part* lowerJaw = PartOfEntry(boss->partsA[20]);
    ASSERT_NE(upperJaw, nullptr);
    ASSERT_NE(lowerJaw, nullptr);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const Part* upper = PartOfEntry(boss->partsA[3 + k]);
        const Part* lower = PartOfEntry(boss->partsA[12 + k]);
        ASSERT_NE(upper, nullptr);
        ASSERT_NE(lower, nullptr);
        EXPECT_NEAR(upper->mapX - upperJaw->prevMapX, -28, 1e-9);
        EXPECT_NEAR(upper->mapY - upperJaw->prevMapY, -267 + 32 * k, 1e-9);
        EXPECT_NEAR(lower->mapX - lowerJaw->prevMapX, -28, 1e-9);
        EXPECT_NEAR(lower->mapY - lowerJaw->prevMapY, 267 - 32 * k, 1e-9);
    }
}

// As the serpent crosses the view, each joint cover sits halfway between the point 96 ahead
// of its tail segment and the next segment, as they stood when the frame began, and a shot
// at that point meets the cover there.
TEST_F(Stage2Boss, EachJointCoverSitsHalfwayAlongItsJointWhereAShotMeetsIt)
{
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->state == ENEMY_ACTIVE; }, 400), 0);
    for (int f = 0; f < 70; ++f) Frame(boss);   // late on its first pass, the tail swinging
    ASSERT_EQ(boss->phase, -1);
    double wantX[7], wantY[7];
    for (int k = 0; k < 7; ++k) {
        const Part* front = PartOfEntry(boss->partsB[k]);
        const Part* back = PartOfEntry(boss->partsB[k + 1]);
        ASSERT_NE(front, nullptr);
        ASSERT_NE(back, nullptr);
        wantX[k] = (RotateOffsetX(front->viewX, 96, 0, front->drawAngle) + back->viewX) / 2.0;
        wantY[k] = (RotateOffsetY(front->viewY, 96, 0, front->drawAngle) + back->viewY) / 2.0;
    }
    Frame(boss);
    int inView = 0;
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(testing::Message() << "cover " << k);
        Part* cover = PartOfEntry(boss->partsA[21 + k]);
        ASSERT_NE(cover, nullptr);
        ASSERT_EQ(cover->placed, 1);
        EXPECT_NEAR(cover->viewX, wantX[k], 1e-9);
        EXPECT_NEAR(cover->viewY, wantY[k], 1e-9);
        EXPECT_NEAR(cover->mapX, ConvertX(COORD_VIEW_TO_MAP, wantX[k]), 1e-9);
        EXPECT_NEAR(cover->mapY, ConvertY(COORD_VIEW_TO_MAP, wantY[k]), 1e-9);
        if (wantX[k] > 352.0) continue;   // the rest of the tail is still beyond the view
        ++inView;
        MakeShot(0, ConvertX(COORD_VIEW_TO_MAP, wantX[k]), ConvertY(COORD_VIEW_TO_MAP, wantY[k]));
        TestPlayerShotsOnPart(cover);
        EXPECT_NE(gPlayerShots.state[0], SHOT_FLYING) << "the shot ends on the cover";
        gPlayerShots.state[0] = SHOT_FREE;
    }
    EXPECT_GE(inView, 3);
    // A cover that dies in view bursts in one huge blast 82 along it.
    Part* cover = PartOfEntry(boss->partsA[21]);
    ASSERT_LE(cover->viewX, 352.0);
    ASSERT_NE(static_cast<int>(cover->drawAngle) % 512, 0) << "turned, so that the blast's place shows the turn";
    cover->state = PART_DYING;
    spawn_match::ExpectSameSpawns([&] { UpdatePart(cover); },
                                  [&] {
                                      SpawnHugeExplosion(0, 1, RotateOffsetX(cover->mapX, 82, 0, cover->drawAngle),
                                                         RotateOffsetY(cover->mapY, 82, 0, cover->drawAngle));
                                  },
                                  "a joint cover's end");
    EXPECT_EQ(cover->state, PART_REMOVE);
}

// Every piece of the serpent is met within its circles, turned with it: the body's 96 on
// its centre, the head's 32 at 40 ahead, a joint cover's 32 on its centre, a tail
// segment's 80 at 104, a mouth gun's or tooth's 8 at 6 and 6 at 18, and a jaw's eight of
// 32 along it from -256 to -32.
TEST_F(Stage2Boss, EveryPieceIsMetExactlyWithinItsCircles)
{
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] {
        const Part* head = PartOfEntry(boss->partsA[0]);
        return boss->state == ENEMY_ACTIVE && head && head->hitPoints == 3200;
    }, 2000), 0);
    {
        SCOPED_TRACE("body");
        ExpectMetExactlyWithinCircles(boss->mapX, boss->mapY + boss->drawOffsetY, boss->angle, boss->turnFrame >= 2,
                                      {{0, 0, 96}}, [&](double px, double py) {
                                          return HitTestEnemyCircles(boss, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                     nullptr, nullptr);
                                      });
    }
    const std::vector<ProbeCircle> jaw = {{-256, 0, 32}, {-244, 0, 32}, {-192, 0, 32}, {-160, 0, 32},
                                          {-128, 0, 32}, {-96, 0, 32},  {-64, 0, 32},  {-32, 0, 32}};
    std::set<int> framesSeen;
    std::set<int> armoured;
    // Probed at moments through its round, so that each piece is seen inside the view.
    for (int moment = 0; moment < 12; ++moment) {
        for (int f = 0; f < 29 && moment > 0; ++f) Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        for (Part& p : gParts) {
            if (p.typeId < 0 || p.owner != boss || p.state != PART_ACTIVE || p.placed != 1 || p.turnFrame % 3 != 0)
                continue;
            std::vector<ProbeCircle> circles;
            if (p.frame <= 3) circles = {{40, 0, 32}};
            else if (p.frame == 4) circles = {{0, 0, 32}};
            else if (p.frame <= 6) circles = {{104, 0, 80}};
            else if (p.frame == 7) circles = {{6, 0, 8}, {18, 0, 6}};
            else circles = jaw;
            framesSeen.insert(p.frame);
            SCOPED_TRACE(testing::Message() << "part frame " << p.frame << ", list index " << p.listIndex);
            ExpectMetExactlyWithinCircles(p.mapX, p.mapY + p.drawOffsetY, p.drawAngle, p.turnFrame >= 2, circles,
                                          [&](double px, double py) {
                                              return HitTestPartCircles(&p, CIRCLE_PROBE_RADIUS, px, py, nullptr,
                                                                        nullptr, nullptr) != NO_HIT;
                                          });
            // Armour all of it but the head: a shot at a circle's centre in view ends there, harmlessly.
            if (p.frame <= 3 || p.turnFrame >= 2) continue;
            double cx = 0.0, cy = 0.0;
            bool inView = false;
            for (const ProbeCircle& c : circles) {
                cx = RotateOffsetX(p.mapX, c.dx, c.dy, p.drawAngle);
                cy = RotateOffsetY(p.mapY + p.drawOffsetY, c.dx, c.dy, p.drawAngle);
                inView = !IsOutsideView(cx, cy, c.radius, -1.0);
                if (inView) break;
            }
            if (!inView) continue;
            MakeShot(0, cx, cy);
            TestPlayerShotsOnPart(&p);
            EXPECT_NE(gPlayerShots.state[0], SHOT_FLYING) << "the shot ends on it";
            EXPECT_EQ(p.hitPoints, -1);
            gPlayerShots.state[0] = SHOT_FREE;
            armoured.insert(p.frame);
        }
    }
    EXPECT_EQ(framesSeen, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
    // The tail's end (6), set up as any tail segment, stays beyond the view at these moments.
    EXPECT_EQ(armoured, (std::set<int>{4, 5, 7, 8, 9}));
}

class Stage2BossKill : public Stage2Boss, public testing::WithParamInterface<uint16_t> {};

TEST_P(Stage2BossKill, TheHeadKilledClearsTheStageTwoFramesLaterAndTheWreckPaysOnLanding)
{
    gPlayMode = GetParam();
    gKillQuota = 1;
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    Part* head = nullptr;
    ASSERT_GT(RunUntil(boss, [&] {
        head = PartOfEntry(boss->partsA[0]);
        if (head && boss->phase < 0) {
            EXPECT_EQ(head->hitPoints, -1);
        }
        return boss->state == ENEMY_ACTIVE && head && head->hitPoints == 3200;
    }, 2000), 0);
    // The gauge shows the head's hit points left, 150 long when whole, never shorter than 1.
    Frame(boss);
    EXPECT_EQ(gBossGaugeVisible, 1);
    EXPECT_EQ(gBossGauge, 150);
    for (const auto& [left, gauge] : {std::pair{1000, 46}, std::pair{20, 1}}) {
        DamagePart(head, head->hitPoints - left);
        Frame(boss);
        ASSERT_EQ(head->hitPoints, left);
        EXPECT_EQ(gBossGaugeVisible, 1);
        EXPECT_EQ(gBossGauge, gauge) << left << " hit points left";
    }
    DamagePart(head, 4000);
    Frame(boss);
    EXPECT_EQ(gStageCleared, 0);
    EXPECT_EQ(gBossGaugeVisible, 0) << "no gauge once the head is down";
    Frame(boss);
    EXPECT_EQ(boss->state, ENEMY_DESTROYED);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gDestroyCount, 1);
    EXPECT_EQ(gScore, 0);
    // The wreck drifts left as it falls, its speed easing by 0.05 toward -3.2.
    const int blastDraws = DrawsMadeBy([] { SpawnTinyExplosion(1, 0.0, 0.0); });
    InitAllEffects();
    int landed = -1;
    int jawBursts = 0;
    int tailFrames = 0;
    int smokes = 0;
    for (int f = 1; f <= 2000 && landed < 0; ++f) {
        const double x = boss->viewX, vx = boss->velX;
        const double y = boss->viewY, vy = boss->velY;
        // The tail segments fall the same way, each by its own last motion.
        struct Fall { const Part* part; double y, vy; };
        std::vector<Fall> tail;
        for (int k = 0; k < 8; ++k) {
            const Part* seg = PartOfEntry(boss->partsB[k]);
            if (seg && seg->state == PART_DESTROYED) tail.push_back({seg, seg->viewY, seg->scratchF});
        }
        InitAllEffects();   // the falling wreck's smoke would fill the pool: keep one frame's
        const int32_t wreckAge = boss->age;
        const uint32_t seed = 9000u + static_cast<uint32_t>(f);
        srand_game(seed);
        Frame(boss);
        // On every fourth frame from its second (age 2, 6, ...) two tiny blasts go off
        // within 100 either side of it, one 86 to 150 above it and one as far below; on the
        // frames between, a puff of smoke within 48 of a point 48 behind it. Each place
        // comes from the numbers drawn for it, y first (a tiny blast draws its own between).
        if (boss->state == ENEMY_DESTROYED) {
            srand_game(seed);
            std::vector<std::pair<double, double>> blasts;
            std::pair<double, double> puff{0.0, 0.0};
            if (wreckAge % 4 == 2) {
                for (const double band : {-150.0, 86.0}) {
                    const int ry = rand_game() % 65, rx = rand_game() % 201;
                    blasts.push_back({boss->mapX - 100 + rx, boss->mapY + band + ry});
                    for (int i = 0; i < blastDraws; ++i) rand_game();
                }
            } else if (wreckAge % 4 == 0) {
                const int r1 = rand_game() % 97, r2 = rand_game() % 97;
                puff = {boss->mapX - 48 + r2, boss->mapY - 48 + r1};
                bool found = false;
                for (const Effect& e : gEffects)
                    found = found || (e.state != EFFECT_FREE && e.kind == 0 && e.mapX == puff.first && e.mapY == puff.second);
                EXPECT_TRUE(found) << "the puff at " << puff.first << ", " << puff.second << ", age " << wreckAge;
            }
            int above = 0, below = 0, tiny = 0;
            for (const Effect& e : gEffects) {
                if (e.state == EFFECT_FREE || e.variant != 0 || e.kind != 3) continue;
                if (static_cast<size_t>(tiny) < blasts.size()) {
                    EXPECT_EQ(e.mapX, blasts[tiny].first) << "blast " << tiny << ", age " << wreckAge;
                    EXPECT_EQ(e.mapY, blasts[tiny].second) << "blast " << tiny << ", age " << wreckAge;
                }
                ++tiny;
                EXPECT_LE(std::abs(e.mapX - boss->mapX), 100.0) << f;
                const double dy = e.mapY - boss->mapY;
                above += dy >= -150.0 && dy <= -86.0;
                below += dy >= 86.0 && dy <= 150.0;
            }
            EXPECT_EQ(tiny, wreckAge % 4 == 2 ? 2 : 0) << "age " << wreckAge;
            EXPECT_EQ(above, wreckAge % 4 == 2 ? 1 : 0) << "age " << wreckAge;
            EXPECT_EQ(below, wreckAge % 4 == 2 ? 1 : 0) << "age " << wreckAge;
        }
        std::vector<bool> taken(EFFECT_POOL_SIZE, false);
        for (const Fall& t : tail) {
            if (t.part->state != PART_DESTROYED) continue;
            EXPECT_NEAR(t.part->scratchF, t.y >= 372.0 ? 0.0 : t.vy + gGravity * 0.5, 1e-9) << f;
            EXPECT_NEAR(t.part->viewY, t.y + t.part->scratchF, 1e-9) << f;
            ++tailFrames;
            // Every fifth frame in sight it smokes somewhere in the 48-pixel square above
            // and left of it, 24 pixels off (its age counts on after its step).
            const Part* p = t.part;
            const int age = p->age - 1;
            if (age % 5 != 0 || age > 64 || p->viewX >= 484.0 || p->viewY < -304.0 || p->viewY > 304.0) continue;
            bool smoked = false;
            for (int i = 0; i < EFFECT_POOL_SIZE && !smoked; ++i) {
                const Effect& e = gEffects[i];
                if (taken[i] || e.state == EFFECT_FREE || e.kind != 0) continue;
                if (e.mapX < p->mapX - 72.0 || e.mapX > p->mapX - 24.0) continue;
                if (e.mapY < p->mapY - 72.0 || e.mapY > p->mapY - 24.0) continue;
                taken[i] = smoked = true;
                ++smokes;
            }
            EXPECT_TRUE(smoked) << "frame " << f << ", segment age " << age;
        }
        if (boss->state == ENEMY_REMOVE) {
            landed = f;
            break;
        }
        // The jaws burst along themselves in one frame: a large blast 64 back from each
        // jaw's hinge and medium ones at 128, 192 and 256, each flash 64 from the next.
        std::vector<std::pair<double, double>> blasts;
        for (const Effect& e : gEffects)
            if (e.state != EFFECT_FREE && e.variant == 0 && e.kind == 1) blasts.push_back({e.mapX, e.mapY});
        if (!blasts.empty()) {
            ++jawBursts;
            EXPECT_EQ(blasts.size(), 8u) << "frame " << f;
            int links = 0;
            for (const auto& a : blasts)
                for (const auto& b : blasts) links += std::abs(std::hypot(a.first - b.first, a.second - b.second) - 64.0) < 1e-6;
            EXPECT_EQ(links, 2 * 2 * 3) << "frame " << f;
        }
        EXPECT_NEAR(boss->velX, vx > -3.2 ? std::max(vx - 0.05, -3.2) : std::min(vx + 0.05, -3.2), 1e-9) << f;
        EXPECT_NEAR(boss->viewX, x + boss->velX, 1e-9) << f;
        // It falls under half the stage's gravity until it lies on the floor line, view y 372.
        EXPECT_NEAR(boss->velY, y >= 372.0 ? 0.0 : vy + gGravity * 0.5, 1e-9) << f;
        EXPECT_NEAR(boss->viewY, y + boss->velY, 1e-9) << f;
    }
    ASSERT_GT(landed, 64);
    EXPECT_EQ(jawBursts, 1);
    EXPECT_GT(tailFrames, 8 * 32);
    EXPECT_GT(smokes, 8 * 6);
    EXPECT_GE(boss->viewY, 372.0);
    EXPECT_EQ(gScore, 100000);
    ExpectDeathFlashAt(boss->mapX - 48, boss->mapY);
    // Beside the flash, the landing's blasts: a huge one on the same spot (its flash
    // unturned, kind 0) and a large one 28 back and 45 above and below (flash kind 1).
    const auto flashAt = [](int32_t kind, double x, double y) {
        for (const Effect& e : gEffects)
            if (e.state != EFFECT_FREE && e.variant == 0 && e.kind == kind && e.mapX == x && e.mapY == y) return true;
        return false;
    };
    EXPECT_TRUE(flashAt(0, boss->mapX - 48, boss->mapY));
    EXPECT_TRUE(flashAt(1, boss->mapX - 28, boss->mapY - 45));
    EXPECT_TRUE(flashAt(1, boss->mapX - 28, boss->mapY + 45));
    EXPECT_EQ(Unlocked(KILLBOSS_2_3), GetParam() == PLAYMODE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(PlayModes, Stage2BossKill,
                         testing::Values(uint16_t{PLAYMODE_NORMAL}, uint16_t{PLAYMODE_REPLAY}));

// Each step of the serpent's round at its own speed, frame by frame: the first pass at 8;
// the brakes by 1.6 to a stand; the bite charge climbing by 0.1 to 4.4 until it is past view
// x 96, then coasting down by 0.1, the chase starting the frame it stands; the chase easing
// by 0.1 toward 4.0 when heading at its point 588 right of the ship (0.4 heading away), for
// as many frames as the length drawn at its start; the charge left climbing by 0.8 to 8.0.
TEST_F(Stage2Boss, EachStepOfTheRoundRunsAtItsOwnSpeedAndTheChaseForItsDrawnLength)
{
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->state == ENEMY_ACTIVE; }, 400), 0);
    const auto chaseGoal = [&] {
        const double tx = std::min(gPlayerMapX + 588.0, ViewToMapX(352.0));
        const int16_t a = AngleBetween(boss->mapX, boss->mapY, tx, gPlayerMapY);
        const int16_t off = AngleDiffInt(a, static_cast<int16_t>(static_cast<int32_t>(boss->angleF)));
        return (512 - std::abs(off)) * 0.001953125 * 3.6 + 0.4;
    };
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    std::vector<int16_t> order;
    double top[12] = {};
    int chaseFrames = 0;
    int32_t chaseLength = -1;
    int chases = 0;
    // The jaws shut by 4 a frame toward their closed angles (256 upper, 768 lower) and open
    // by 8 toward 0, the short way round; fully open they stand ready.
    const Part* jaws[2] = {PartOfEntry(boss->partsA[11]), PartOfEntry(boss->partsA[20])};
    const int closedAngle[2] = {256, 768};
    const auto turned = [](int from, int step, int goal) {
        const int d = ((goal - from) % 1024 + 1024 + 512) % 1024 - 512;
        if (std::abs(d) <= step) return goal;
        return (from + (d > 0 ? step : -step) + 1024) % 1024;
    };
    int jawSteps[2] = {};   // frames seen shutting, opening
    // Each tail segment swings: the swing moves by its speed, which eases by 0.05 toward
    // 3.2 in the swing's direction, the direction turning at 48 either way; the divisor
    // eases by 0.1 to 1.0 in the chase, its brake and the bite (else to 8.0); the segment
    // turns by 4 toward its base (its parent's angle, the body's for the first) plus the
    // swing over the divisor (a quarter of that for the first), kept within 128 of it.
    struct Tail { const Part* part; double swing, speed, divisor; int direction; };
    std::vector<Tail> tail;
    for (int k = 0; k < 8; ++k) {
        const Part* seg = PartOfEntry(boss->partsB[k]);
        ASSERT_NE(seg, nullptr);
        tail.push_back({seg, seg->workF[0], seg->workF[1], seg->workF[2], seg->workInts[0]});
    }
    // As set up (swing 0, speed 1.6, divisor 8, direction +1) and stepped once.
    EXPECT_DOUBLE_EQ(tail[0].swing, 1.6);
    EXPECT_DOUBLE_EQ(tail[0].speed, 1.65);
    EXPECT_DOUBLE_EQ(tail[0].divisor, 8.0);
    int turns = 0;
    int modeTurns = 0;
    int wallTimes = 0;
    double topScroll = 0.0;
    // With both jaws shut in the chase the mouth guns may fire, each a burst at its own
    // balanced time, and the body calls a teeth volley at its own; all sixteen teeth fire
    // (jerking 4 from the jaw) on the next frame.
    const int32_t volleyPeriod = BalancedInterval(2, 32, 0), volleyAt = BalancedInterval(2, 16, 0);
    const int32_t burstPeriod = BalancedInterval(2, 48, 0), burstAt = BalancedInterval(2, 24, 0);
    Part* guns[2] = {PartOfEntry(boss->partsA[1]), PartOfEntry(boss->partsA[2])};
    int volleys = 0, bursts = 0, bites = 0;
    SoundRequests sounds;
    for (int f = 0; f < 4000 && chases < 2; ++f) {
        boss->timeLimit = 3000;
        const int32_t clockBefore = boss->fireClock;
        const int32_t gunClockBefore[2] = {guns[0]->fireClock, guns[1]->fireClock};
        const int32_t burstBefore[2] = {guns[0]->workInts[0], guns[1]->workInts[0]};
        SoundRequests::Clear();
        const int16_t phase = boss->phase;
        const double speed = boss->speed;
        const int jawBefore[2] = {jaws[0]->jointAngle, jaws[1]->jointAngle};
        double tailBefore[8];
        for (int k = 0; k < 8; ++k) tailBefore[k] = tail[k].part->drawAngle;
        const int16_t jawPhaseBefore = jaws[0]->workPhase;
        const double scrollBefore = gScrollSpeed;
        const int32_t scrollDirBefore = gScrollDir;
        const int16_t modeBefore = gBossWallMode;
        const int16_t patternBefore = gBossWallPattern;
        const int32_t ageBefore = boss->age;
        Frame(boss);
        // The scroll eases by 0.05 toward 8 while the boss wants it fast and 1 while it lays
        // walls (by the mode as the frame began); the mode turns over every 800 frames of its
        // age, and a wall is laid at every 128th frame once the scroll is down to 1.
        if (scrollDirBefore == 0) {
            EXPECT_NEAR(gScrollSpeed, toward(scrollBefore, 0.05, 0.0), 1e-9) << "frame " << f;
            EXPECT_EQ(gScrollDir, gScrollSpeed == 0.0 ? 512 : 0) << "frame " << f;
        } else {
            EXPECT_NEAR(gScrollSpeed, toward(scrollBefore, 0.05, modeBefore != 0 ? 1.0 : 8.0), 1e-9) << "frame " << f;
        }
        EXPECT_EQ(gSavedScrollSpeed, gScrollSpeed);
        EXPECT_EQ(gBossScrollDir, gScrollDir);
        const bool turnOver = ageBefore > 0 && ageBefore % 800 == 0;
        EXPECT_EQ(gBossWallMode, turnOver ? 1 - modeBefore : modeBefore) << "age " << ageBefore;
        modeTurns += turnOver ? 1 : 0;
        const bool wallTime = gBossWallMode == 1 && gScrollSpeed <= 1.0 && ageBefore % 128 == 0;
        EXPECT_EQ(gBossWallPattern != patternBefore, wallTime) << "age " << ageBefore << ", scroll " << gScrollSpeed;
        wallTimes += wallTime ? 1 : 0;
        topScroll = std::max(topScroll, gScrollSpeed);
        for (int j = 0; j < 2; ++j) {
            const int16_t jp = jaws[j]->workPhase;
            int want = jawBefore[j];
            if (jp == 0) want = turned(jawBefore[j], 4, closedAngle[j]);
            else if (jp == 1 || jawPhaseBefore == 1) want = turned(jawBefore[j], 8, 0);
            EXPECT_EQ(jaws[j]->jointAngle, want) << "jaw " << j << " in its phase " << jp << ", frame " << f;
            EXPECT_EQ(jp == 2 && jawPhaseBefore == 1, jawBefore[j] != 0 && jaws[j]->jointAngle == 0)
                << "ready the frame it is open, jaw " << j << ", frame " << f;
            if (want != jawBefore[j]) ++jawSteps[jp == 0 ? 0 : 1];
        }
        const bool tight = boss->phase == 0 || boss->phase == 1 || boss->phase == 10 || boss->phase == 11;
        for (int k = 0; k < 8; ++k) {
            Tail& t = tail[k];
            t.swing += t.speed;
            t.divisor = Approach(t.divisor, 0.1, tight ? 1.0 : 8.0);
            if (t.swing >= 48.0) t.direction = -1;
            if (t.swing <= -48.0) t.direction = 1;
            t.speed = Approach(t.speed, 0.05, 3.2 * t.direction);
            const double base = k == 0 ? boss->angle : tail[k - 1].part->drawAngle;
            const double target = base + t.swing / t.divisor / (k == 0 ? 4.0 : 1.0);
            const double drawn = ClampAngleToArc(static_cast<int16_t>(WrapAngleInt(static_cast<int32_t>(base))), -128, 128,
                                                 TurnAngleToward(WrapAngle(target), tailBefore[k], 4.0));
            EXPECT_NEAR(t.part->drawAngle, drawn, 1e-9) << "tail segment " << k << ", frame " << f;
            turns += t.part->drawAngle != tailBefore[k];
        }
        const bool shut = phase == 0 && jawBefore[0] == 256 && jawBefore[1] == 768;
        EXPECT_EQ(boss->childrenDestroyed, shut ? 1 : 0) << "frame " << f;
        const bool volley = shut && clockBefore % volleyPeriod == volleyAt;
        EXPECT_EQ(boss->childrenEnded == 2, volley) << "fire clock " << clockBefore << ", frame " << f;
        volleys += volley ? 1 : 0;
        if (boss->childrenEnded == 1) {
            for (int k = 3; k <= 19; ++k) {
                if (k == 11) continue;
                const Part* tooth = PartOfEntry(boss->partsA[k]);
                ASSERT_NE(tooth, nullptr);
                EXPECT_EQ(tooth->offsetY, k < 11 ? -4.0 : 4.0) << "tooth " << k << ", frame " << f;
            }
        }
        for (int g = 0; g < 2; ++g) {
            const bool burst = shut && gunClockBefore[g] % burstPeriod == burstAt;
            EXPECT_EQ(burstBefore[g] == 0 && guns[g]->workInts[0] == 39, burst) << "gun " << g << ", frame " << f;
            bursts += burst ? 1 : 0;
        }
        EXPECT_EQ(gSeRequest[53] != 0, phase == 10 && boss->phase == 11) << "the bite is heard as it starts, frame " << f;
        bites += gSeRequest[53] != 0 ? 1 : 0;
        if (order.empty() || order.back() != boss->phase) order.push_back(boss->phase);
        double want = speed;
        switch (phase) {
        case 0: want = toward(speed, 0.1, chaseGoal()); break;
        case 1: case 10: want = toward(speed, 1.6, 0.0); break;
        case 2: want = toward(speed, 0.8, 8.0); break;
        case 11: want = toward(speed, 0.1, boss->mapX <= ViewToMapX(96.0) ? 4.4 : 0.0); break;
        default: break;
        }
        EXPECT_NEAR(boss->speed, want, 1e-9) << "phase " << phase << ", frame " << f;
        if (phase >= 0 && phase < 12) top[phase] = std::max(top[phase], boss->speed);
        if (phase == 11) {
            EXPECT_EQ(boss->phase == 0, boss->speed == 0.0) << "the chase starts the frame it stands";
        }
        if (phase != 0 && boss->phase == 0) {
            ++chases;
            chaseFrames = 0;
            chaseLength = boss->childrenLeft;
            EXPECT_TRUE(chaseLength == 960 || chaseLength == 480 || chaseLength == 1120 || chaseLength == 1280)
                << chaseLength;
            EXPECT_TRUE(boss->angleF == 256.0 || boss->angleF == 768.0) << boss->angleF;
        } else if (phase == 0) {
            ++chaseFrames;
            if (boss->phase == 1) {
                EXPECT_EQ(chaseFrames, chaseLength) << "a chase lasts its drawn length";
            }
        }
    }
    ASSERT_EQ(chases, 2);
    EXPECT_GT(volleys, 10);
    EXPECT_GT(bursts, 10);
    EXPECT_EQ(bites, 2);
    EXPECT_GE(jawSteps[0], 2 * 64) << "both jaws shut from open twice";
    EXPECT_GE(jawSteps[1], 2 * 32) << "and opened";
    EXPECT_GT(turns, 8 * 1000) << "the tail swung";
    EXPECT_GE(modeTurns, 1);
    EXPECT_GE(wallTimes, 2);
    EXPECT_EQ(topScroll, 8.0);
    EXPECT_EQ(order, (std::vector<int16_t>{-1, 10, 11, 0, 1, 2, 10, 11, 0}));
    EXPECT_EQ(top[11], 4.4);
    EXPECT_EQ(top[2], 8.0);
    EXPECT_LE(top[0], 4.0);
    EXPECT_GT(top[0], 2.4) << "it picks up speed as it heads round to its point";
}

// The first pass and the charge end only once the boss is left of view x -192 and -160, and
// the jaws open only once it is left of view x 0: landing on a line itself it goes on as it
// was. The bite charge keeps speeding up while it is at view x 96 or left of it.
TEST_F(Stage2Boss, ItsPassesEndAndItsJawsOpenOnlyPastTheirLines)
{
    struct Row { const char* what; int16_t phase; double line; int16_t next; };
    const Row rows[] = {
        {"first pass", -1, -192.0, 10},
        {"charge", 2, -160.0, 10},
        {"jaws on the first pass", -1, 0.0, -1},
        {"jaws in the charge", 2, 0.0, 2},
    };
    const auto ready = [&](int16_t phase, double heading, double speed, double viewX) {
        InitAllEnemies();
        InitAllParts();
        gBossSlot = -1;
        Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
        EXPECT_GT(RunUntil(boss, [&] { return boss->state == ENEMY_ACTIVE; }, 400), 0);
        boss->phase = phase;
        boss->angleF = heading;
        boss->speed = speed;
        boss->timeLimit = 3000;
        boss->viewX = viewX;
        boss->mapX = ConvertX(COORD_VIEW_TO_MAP, viewX);
        return boss;
    };
    for (const Row& r : rows) {
        for (const double past : {0.0, 0.5}) {
            SCOPED_TRACE(testing::Message() << r.what << ", landing " << past << " past the line");
            Enemy* boss = ready(r.phase, 512.0, 8.0, r.line + 8.0 - past);
            const Part* jaw = PartOfEntry(boss->partsA[11]);
            ASSERT_NE(jaw, nullptr);
            ASSERT_EQ(jaw->workPhase, 0);
            Frame(boss);
            ASSERT_EQ(boss->viewX, r.line - past);
            EXPECT_EQ(boss->phase, past > 0.0 ? r.next : r.phase);
            EXPECT_EQ(jaw->workPhase, r.line - past < 0.0 ? 1 : 0) << "the jaws open left of view x 0";
        }
    }
    for (const double past : {0.0, 0.5}) {
        SCOPED_TRACE(testing::Message() << "bite charge landing " << past << " past view x 96");
        Enemy* boss = ready(11, 0.0, 2.0, 94.0 + past);
        Frame(boss);
        ASSERT_EQ(boss->viewX, 96.0 + past);
        EXPECT_NEAR(boss->speed, past > 0.0 ? 1.9 : 2.1, 1e-12);
    }
}

// The frame a bite charge coasts to a stand, the chase's heading comes from one draw (down
// for an even one, up for an odd) and its length from the next: 960, 480, 1120 or 1280 by
// the draw modulo 4.
TEST_F(Stage2Boss, TheChaseAfterABiteTakesItsHeadingThenItsLengthFromTwoDraws)
{
    const int32_t lengths[4] = {960, 480, 1120, 1280};
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->phase == 11 && boss->mapX > ViewToMapX(96.0); }, 800), 0);
    bool seen[2][4] = {};
    int cases = 0;
    for (uint32_t seed = 1; seed < 200 && cases < 8; ++seed) {
        boss->phase = 11;
        boss->speed = 0.05;
        boss->timeLimit = 3000;
        srand_game(seed);
        const int heading = rand_game() % 2;
        const int length = rand_game() % 4;
        srand_game(seed);
        Frame(boss);
        ASSERT_EQ(boss->phase, 0) << seed;
        EXPECT_EQ(boss->angleF, heading == 0 ? 256.0 : 768.0) << seed;
        EXPECT_EQ(boss->childrenLeft, lengths[length]) << seed;
        if (!seen[heading][length]) ++cases;
        seen[heading][length] = true;
    }
    EXPECT_EQ(cases, 8) << "every heading with every length";
}

TEST_F(Stage2Boss, TimeOverClosesTheHeadAndTheEscapeStillArmsTheQuota)
{
    gKillQuota = 1;
    Enemy* boss = Spawn(CODE_S2_BOSS, 300.0);
    // Shut through the first pass, the head opens from cell 0 one cell on every third frame
    // of its age once that pass is over, and only fully open takes its 3200 hit points.
    const Part* head = nullptr;
    int16_t lastCell = 0;
    // The age the head's step read: the common part update ages it afterwards.
    const auto onThird = [&] { return (head->age - 1) % 3 == 0; };
    ASSERT_GT(RunUntil(boss, [&] {
        if (boss->state != ENEMY_ACTIVE) return false;
        head = PartOfEntry(boss->partsA[0]);
        if (boss->phase < 0) {
            EXPECT_EQ(head->frame, 0);
        } else {
            EXPECT_EQ(head->frame, lastCell + (onThird() ? 1 : 0)) << "age " << head->age;
        }
        EXPECT_EQ(head->hitPoints, head->frame == 3 ? 3200 : -1) << "cell " << head->frame;
        lastCell = head->frame;
        return head->hitPoints == 3200;
    }, 2000), 0);
    boss->timeLimit = 1;
    // From the frame the time runs out the head is shut to shots and closes one cell on
    // every third frame of its age, from 3 down to 0.
    ASSERT_EQ(head->frame, 3);
    for (int f = 0; f < 12 && head->frame > 0; ++f) {
        const int16_t before = head->frame;
        Frame(boss);
        EXPECT_EQ(head->hitPoints, -1);
        EXPECT_EQ(head->frame, before - (onThird() ? 1 : 0)) << "age " << head->age;
    }
    EXPECT_EQ(head->frame, 0);
    ASSERT_GT(RunUntil(boss, [&] { return boss->state == ENEMY_REMOVE; }, 3000), 0);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_EQ(gScore, 0);
    EXPECT_FALSE(Unlocked(KILLBOSS_2_3));
}

TEST_F(Stage2BossesTest, AMidBossShortOfPartsClaimsNoBossSlot)
{
    for (int i = 4; i < PART_POOL_SIZE; ++i) gParts[i].typeId = 99;
    Enemy* mid = Spawn(CODE_S2_MIDBOSS2, 300.0);
    Frame(mid);
    EXPECT_EQ(mid->state, ENEMY_REMOVE);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gExtraHammersFlag, 0);
    Frame(mid);
    for (int i = 4; i < PART_POOL_SIZE; ++i) gParts[i].typeId = -1;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gParts[i].typeId, -1);
}

} // namespace// An object that holds parts in both of its lists gives every one of them back when it
// goes: none is left behind in the pool, whichever list it was in.
TEST_F(Stage2Boss, AnObjectWithPartsInBothListsFreesThemAllWhenItGoes)
{
    struct Row {
        const char* name;
        int32_t code;
        double viewX;
        int16_t subType;
    };
    const Row rows[] = {
        {"first mid-boss", CODE_S2_MIDBOSS1, -250.0, 0},
        {"second mid-boss", CODE_S2_MIDBOSS2, 300.0, 0},
        {"boss", CODE_S2_BOSS, 300.0, 0},
        {"hanging ceiling, two blocks wide", 64 + 25, -84.0, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InitAllEnemies();
        InitAllParts();
        gBossSlot = -1;
        FreeAllObstacles();
        Enemy* e = Spawn(row.code, row.viewX, row.subType);
        ASSERT_NE(e, nullptr);
        for (int f = 0; f < 8 && (e->partCountA == 0 || e->partCountB == 0); ++f) Frame(e);
        ASSERT_GT(e->partCountA, 0);
        ASSERT_GT(e->partCountB, 0);
        ASSERT_GT(Count().parts, 0);
        e->state = ENEMY_REMOVE;
        Frame(e);
        EXPECT_LT(e->typeId, 0) << "the object itself is freed";
        EXPECT_EQ(Count().parts, 0) << "parts left in the pool";
    }
    gBossSlot = -1;
    gScrollSpeed = 0.0;
}


