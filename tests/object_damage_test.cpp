/*
 * Each test builds enemies or parts through the objects fixture, applies damage through
 * DamageEnemy, DamagePart or SetPartScoreFromHitPoints, and then checks the hit points, state,
 * flash timer, score and requested sounds that result. Sound requests are cleared before each
 * table case, so every case sees only the requests its own hit made. gScore and the destroy
 * statistic are reset inside the loops, so each case compares against a known start.
 */
#include <gtest/gtest.h>

#include "playfield/object_damage.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class DamageTest : public ObjectsTest {};

// Hit points of -1 mark an invulnerable enemy, and zero or negative damage changes nothing. A hit
// that leaves hit points sets the flash to 128 and requests sound 17. A kill clamps hit points to
// 0, sets ENEMY_DYING and adds scoreValue. An enemy that is already dying gains no score, yet its
// remaining hit points still drop to 0.
TEST_F(DamageTest, DamageEnemyTable)
{
    struct Case {
        const char* what;
        int32_t hitPoints;
        uint16_t state;
        int32_t damage;
        int32_t hitPointsAfter;
        uint16_t stateAfter;
        int32_t scoreGained;
        uint16_t flashAfter;
        bool hitSound;   // only a hit that leaves hit points sounds
    } cases[] = {
        {"invulnerable", -1, ENEMY_ACTIVE, 50, -1, ENEMY_ACTIVE, 0, 0, false},
        {"no damage", 100, ENEMY_ACTIVE, 0, 100, ENEMY_ACTIVE, 0, 0, false},
        {"negative damage", 100, ENEMY_ACTIVE, -5, 100, ENEMY_ACTIVE, 0, 0, false},
        {"hurt", 100, ENEMY_ACTIVE, 40, 60, ENEMY_ACTIVE, 0, 128, true},
        {"one hit point left", 100, ENEMY_ACTIVE, 99, 1, ENEMY_ACTIVE, 0, 128, true},
        {"exact kill", 100, ENEMY_ACTIVE, 100, 0, ENEMY_DYING, 500, 0, false},
        {"overkill", 100, ENEMY_ACTIVE, 250, 0, ENEMY_DYING, 500, 0, false},
        {"new enemy", 10, ENEMY_NEW, 10, 0, ENEMY_DYING, 500, 0, false},
        {"already dying", 0, ENEMY_DYING, 50, 0, ENEMY_DYING, 0, 0, false},
        {"dying, hit points left", 30, ENEMY_DYING, 50, 0, ENEMY_DYING, 0, 0, false},
    };
    SoundRequests sounds;
    for (const Case& c : cases) {
        SoundRequests::Clear();
        Enemy* e = MakeEnemy(200, 300, 200);
        e->hitPoints = c.hitPoints;
        e->state = c.state;
        e->scoreValue = 500;
        gScore = 0;
        DamageEnemy(e, c.damage);
        EXPECT_EQ(e->hitPoints, c.hitPointsAfter) << c.what;
        EXPECT_EQ(e->state, c.stateAfter) << c.what;
        EXPECT_EQ(gScore, c.scoreGained) << c.what;
        EXPECT_EQ(e->flashTimer, c.flashAfter) << c.what;
        // A kill requests no hit sound, so "exact kill" and "overkill" expect an empty list while
        // "hurt" expects {17}.
        EXPECT_EQ(SoundRequests::Requested(), c.hitSound ? std::vector<int>{17} : std::vector<int>{}) << c.what;
    }
}

// The flash is set to at least 128, so a hit on an enemy flashing at 200 leaves it at 200.
TEST_F(DamageTest, AHitNeverShortensALongerFlash)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    e->flashTimer = 200;
    DamageEnemy(e, 1);
    EXPECT_EQ(e->flashTimer, 200);
}

TEST_F(DamageTest, PlaybackScoresAKillButCountsNoStatistics)
{
    struct Case {
        uint16_t mode;
        int32_t destroyedAfter;
    } cases[] = {{PLAYMODE_REPLAY, 10}, {PLAYMODE_DEMO, 10}, {PLAYMODE_NORMAL, 11}, {PLAYMODE_RESUMED, 11}};
    for (const Case& c : cases) {
        // The statistic is reset to 10 on every pass, so 11 shows that this kill counted once and
        // 10 shows that it was skipped.
        SteamUserStats()->StatsSetInt("STAT_DESTROY_3000", 10);
        gPlayMode = c.mode;
        gScore = 0;
        Enemy* e = MakeEnemy(200, 300, 200);
        e->scoreValue = 700;
        DamageEnemy(e, 1000);
        EXPECT_EQ(gScore, 700) << c.mode;
        EXPECT_EQ(Stat("STAT_DESTROY_3000"), c.destroyedAfter) << c.mode;
    }
}

TEST_F(DamageTest, TheFifthKillOfAnOmegaCrashUnlocksItsAchievement)
{
    // Kills are counted in gOmegaKills only while this flag is set.
    gOmegaActive = 1;
    for (int kill = 1; kill <= 5; ++kill) {
        // A hit on an enemy that is already dying is no kill.
        Enemy* dying = MakeEnemy(201, 300, 200);
        dying->state = ENEMY_DYING;
        DamageEnemy(dying, 1000);
        EXPECT_FALSE(Unlocked(DESTROY_OMEGA_5)) << kill;

        DamageEnemy(MakeEnemy(200, 300, 200), 1000);
        EXPECT_EQ(gOmegaKills, kill);
        EXPECT_EQ(Unlocked(DESTROY_OMEGA_5), kill == 5);
    }
}

// Parts follow the enemy rules with a score of 300. A fatal blow also clamps hit points to 0, sets
// PART_DYING and shows no flash.
TEST_F(DamageTest, DamagePartTable)
{
    struct Case {
        int32_t hitPoints;
        int32_t damage;
        int32_t hitPointsAfter;
        uint16_t stateAfter;
        int32_t scoreGained;
        uint16_t flashAfter;
    } cases[] = {
        {50, 0, 50, PART_ACTIVE, 0, 0},
        {50, 20, 30, PART_ACTIVE, 0, 128},
        {50, 49, 1, PART_ACTIVE, 0, 128},
        {50, 50, 0, PART_DYING, 300, 0},
        {50, 900, 0, PART_DYING, 300, 0},
    };
    SoundRequests sounds;
    for (const Case& c : cases) {
        SoundRequests::Clear();
        Enemy* owner = MakeEnemy(200, 300, 200);
        Part* p = MakePart(10, owner, 0, true, 300, 200);
        p->hitPoints = c.hitPoints;
        p->scoreValue = 300;
        gScore = 0;
        DamagePart(p, c.damage);
        EXPECT_EQ(p->hitPoints, c.hitPointsAfter) << c.damage;
        EXPECT_EQ(p->state, c.stateAfter) << c.damage;
        EXPECT_EQ(gScore, c.scoreGained) << c.damage;
        EXPECT_EQ(p->flashTimer, c.flashAfter) << c.damage;
        // Unlike an enemy, a part sounds the hit also when it dies.
        EXPECT_EQ(SoundRequests::Requested(), c.damage > 0 ? std::vector<int>{17} : std::vector<int>{}) << c.damage;
    }
}

// The mapping is not linear: 0 and 1 both give 200, 50 gives 1400, 99 gives 1800, 100 gives 2000,
// and negative hit points give the 200 floor. INT32_MAX gives 9268000 without wrapping negative.
TEST_F(DamageTest, PartScoreFromHitPoints)
{
    struct Case {
        int32_t hitPoints;
        int32_t score;
    } cases[] = {{0, 200}, {1, 200}, {50, 1400}, {99, 1800}, {100, 2000}, {-40, 200}, {INT32_MAX, 9268000}};
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 300, 200);
    for (const Case& c : cases) {
        SetPartScoreFromHitPoints(p, c.hitPoints, 1);
        EXPECT_EQ(p->scoreValue, c.score) << c.hitPoints;
    }
    // A zero third argument leaves the score from the INT32_MAX case untouched.
    SetPartScoreFromHitPoints(p, 0, 0);
    EXPECT_EQ(p->scoreValue, 9268000);
}

}  // namespace
