#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "playfield/enemy_facing.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/fire_timing.h"
#include "playfield/obstacle_registration.h"
#include "playfield/part_update.h"
#include "tests/objects_fixture.h"

namespace {

constexpr int32_t MUSIC_CUE_TYPE = 22;

class EnemyUpdateTest : public ObjectsTest {
protected:
    static int MusicCues()
    {
        int cues = 0;
        for (int slot = 169; slot < 269; ++slot)
            if (gEnemies[slot].typeId == MUSIC_CUE_TYPE && gEnemies[slot].frame == 5) ++cues;
        return cues;
    }

    static Enemy* QuotaEnemy(int slot)
    {
        Enemy* e = MakeEnemy(slot, 300, 200);
        e->countsForQuota = 1;
        return e;
    }

    // The end of a quota enemy as its behaviour would make it: destroyed, and counted by the
    // update of the same frame.
    static void Destroy(Enemy* e)
    {
        e->state = ENEMY_DESTROYED;
        UpdateEnemy(e, e->slotIndex);
    }
};

TEST_F(EnemyUpdateTest, TheEndThatReachesTheArmedQuotaClearsTheStageLaterEndsOnlyCount)
{
    gKillQuota = 2;
    gQuotaArmed = 1;
    gPlayerVelX = 3.6;
    gPlayerVelY = -3.6;
    Enemy* first = QuotaEnemy(200);
    Enemy* second = QuotaEnemy(201);
    Enemy* third = QuotaEnemy(202);

    Destroy(first);
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gStageCleared, 0);
    EXPECT_EQ(MusicCues(), 0);

    Destroy(second);
    EXPECT_EQ(gKillCount, 2);
    EXPECT_EQ(gDestroyCount, 2);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gCeaseFire, 1);
    EXPECT_EQ(gExitDirection, 0);
    EXPECT_EQ(gPlayerVelX, 0.0);
    EXPECT_EQ(gPlayerVelY, 0.0);
    EXPECT_EQ(gQuotaArmed, 0);
    EXPECT_EQ(gBossInTime, 3);
    EXPECT_EQ(gUpgradePointsGained, 3);
    EXPECT_EQ(MusicCues(), 1);

    // The third end is counted, judges the points again and stops the music again, but
    // does not clear a second time.
    gExitDirection = 0xFFFF;
    gPlayerVelX = 1.0;
    gQuotaArmed = 1;
    Destroy(third);
    EXPECT_EQ(gKillCount, 3);
    EXPECT_EQ(gDestroyCount, 3);
    EXPECT_EQ(gExitDirection, 0xFFFF);
    EXPECT_EQ(gPlayerVelX, 1.0);
    EXPECT_EQ(MusicCues(), 2);

    // An end is counted once.
    UpdateEnemy(third, third->slotIndex);
    EXPECT_EQ(gKillCount, 3);
}

TEST_F(EnemyUpdateTest, AnUnarmedQuotaDoesNotClear)
{
    gKillQuota = 1;
    gQuotaArmed = 0;
    Destroy(QuotaEnemy(200));
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gStageCleared, 0);
    EXPECT_EQ(gCeaseFire, 0);
    EXPECT_EQ(MusicCues(), 1);
}

TEST_F(EnemyUpdateTest, AQuotaEnemyThatEscapesClearsWithoutUpgradePoints)
{
    gStage = 3;
    gKillQuota = 1;
    gQuotaArmed = 1;
    Enemy* e = QuotaEnemy(200);
    e->mapX = -100;               // left the view
    e->cullMargin = 16;
    UpdateEnemy(e, 200);
    EXPECT_EQ(gKillCount, 1);
    EXPECT_EQ(gDestroyCount, 0);
    EXPECT_EQ(gStageCleared, 1);
    EXPECT_EQ(gExitDirection, 768);   // upward on stage 3
    EXPECT_EQ(gBossInTime, 0);
    EXPECT_EQ(gUpgradePointsGained, 0);
}

TEST_F(EnemyUpdateTest, TheStageClearKillsBands2To4ButNotObstaclesOrSurvivors)
{
    struct Case {
        int slot;
        uint8_t isObstacle;
        uint8_t survives;
        bool dies;
    } cases[] = {
        {100, 0, 0, false}, {168, 0, 0, false}, {169, 0, 0, true},  {300, 0, 0, true},
        {468, 0, 0, true},  {469, 0, 0, false}, {300, 1, 0, false}, {300, 0, 1, false},
    };
    gStageCleared = 1;
    for (const Case& c : cases) {
        Enemy* e = MakeEnemy(c.slot, 300, 200);
        e->isObstacle = c.isObstacle;
        e->survivesStageClear = c.survives;
        UpdateEnemy(e, static_cast<uint16_t>(c.slot));
        EXPECT_EQ(e->state, c.dies ? ENEMY_DYING : ENEMY_ACTIVE) << c.slot;
    }
}

TEST_F(EnemyUpdateTest, OffViewRemovalByMargin)
{
    struct Case {
        double x;
        double margin;
        uint16_t state;
    } cases[] = {{-20, 16, ENEMY_REMOVE}, {-20, 32, ENEMY_ACTIVE}, {-5000, -1, ENEMY_ACTIVE}};
    for (const Case& c : cases) {
        Enemy* e = MakeEnemy(200, c.x, 200);
        e->cullMargin = c.margin;
        UpdateEnemy(e, 200);
        EXPECT_EQ(e->state, c.state) << c.x << " margin " << c.margin;
    }
}

TEST_F(EnemyUpdateTest, ChildrenFollowTheirParentsEnd)
{
    struct Case {
        uint16_t parent;
        uint16_t child;
        uint16_t after;
    } cases[] = {
        {ENEMY_DESTROYED, ENEMY_ACTIVE, ENEMY_DESTROYED}, {ENEMY_DESTROYED, ENEMY_DYING, ENEMY_DESTROYED},
        {ENEMY_DYING, ENEMY_ACTIVE, ENEMY_DYING},         {ENEMY_FINISHED, ENEMY_NEW, ENEMY_DYING},
        {ENEMY_FINISHED, ENEMY_DYING, ENEMY_DYING},        {ENEMY_ACTIVE, ENEMY_ACTIVE, ENEMY_ACTIVE},
    };
    for (const Case& c : cases) {
        Enemy* parent = MakeEnemy(200, 300, 200);
        parent->state = c.parent;
        Enemy* child = MakeEnemy(201, 300, 200);
        child->parent = parent;
        child->state = c.child;
        UpdateEnemy(child, 201);
        EXPECT_EQ(child->state, c.after) << "parent " << c.parent << " child " << c.child;
    }
}

TEST_F(EnemyUpdateTest, ARemovedEnemyFreesItsPartsListEntriesAndObstacleEntry)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    RegisterObstacle(e);
    ASSERT_EQ(e->obstacleIndex, 0);
    MakePart(10, e, 0, true, 300, 200);
    MakePart(11, e, 1, true, 300, 200);
    MakePart(12, e, 0, false, 300, 200);
    // A part this enemy lists but another owns: it is freed here and cleared in that list.
    Enemy* other = MakeEnemy(201, 300, 200);
    MakePart(13, other, 5, false, 300, 200);
    e->partsA[2] = 13;
    e->partCountA = 3;
    // A part of another enemy that this one does not list stays.
    MakePart(14, other, 6, false, 300, 200);

    e->state = ENEMY_REMOVE;
    UpdateEnemy(e, 200);

    EXPECT_EQ(e->typeId, -1);
    for (int slot : {10, 11, 12, 13}) EXPECT_EQ(gParts[slot].typeId, -1) << slot;
    EXPECT_EQ(gParts[14].typeId, QUIET_PART_TYPE);
    EXPECT_EQ(other->partsB[5], NO_SLOT);
    EXPECT_EQ(other->partsB[6], 14);
    EXPECT_EQ(gObstacleTable[0], OBSTACLE_ENTRY_FREE);
}

TEST_F(EnemyUpdateTest, AFullObstacleTableRefusesTheEnemyCleanly)
{
    for (int i = 0; i < OBSTACLE_TABLE_SIZE; ++i) gObstacleTable[i] = static_cast<uint16_t>(i);
    gObstacleCount = OBSTACLE_TABLE_SIZE;
    Enemy* e = MakeEnemy(200, 300, 200);
    RegisterObstacle(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(e->obstacleIndex, -1);
    EXPECT_EQ(e->hitPoints, 100);
    UpdateEnemy(e, 200);   // its release leaves every entry alone
    for (int i = 0; i < OBSTACLE_TABLE_SIZE; ++i) EXPECT_EQ(gObstacleTable[i], i);
    EXPECT_EQ(gObstacleCount, OBSTACLE_TABLE_SIZE);
}

TEST_F(EnemyUpdateTest, RegisteringTakesTheFirstFreeEntryAndRaisesTheCount)
{
    gObstacleTable[0] = 5;
    gObstacleCount = 1;
    Enemy* e = MakeEnemy(200, 300, 200);
    RegisterObstacle(e);
    EXPECT_EQ(e->obstacleIndex, 1);
    EXPECT_EQ(gObstacleTable[1], 200);
    EXPECT_EQ(gObstacleCount, 2);
    EXPECT_EQ(e->isObstacle, 1);
    EXPECT_EQ(e->hitPoints, -1);
    EXPECT_EQ(e->maxHitPoints, -1);
    // Freeing never lowers the count.
    e->state = ENEMY_REMOVE;
    UpdateEnemy(e, 200);
    EXPECT_EQ(gObstacleTable[1], OBSTACLE_ENTRY_FREE);
    EXPECT_EQ(gObstacleCount, 2);
}

TEST_F(EnemyUpdateTest, AnEnemyMovedToBand4TakesItsPartsAndObstacleEntryAlong)
{
    Enemy* e = MakeEnemy(10, 300, 200);   // band 0
    RegisterObstacle(e);
    Part* p = MakePart(20, e, 0, true, 300, 200);
    MoveEnemyToBand4(e);

    Enemy* moved = &gEnemies[369];
    ASSERT_EQ(moved->typeId, QUIET_ENEMY_TYPE);
    EXPECT_EQ(moved->slotIndex, 369);
    EXPECT_EQ(moved->mapX, 300);
    EXPECT_EQ(moved->hitPoints, -1);
    EXPECT_EQ(moved->partsA[0], 20);
    EXPECT_EQ(p->owner, moved);
    EXPECT_EQ(p->ownerSlot, 369);
    EXPECT_EQ(gObstacleTable[0], 369);
    EXPECT_EQ(moved->obstacleIndex, 0);
    EXPECT_EQ(e->state, ENEMY_REMOVE);

    // The old slot's release frees nothing the copy uses.
    UpdateEnemy(e, 10);
    EXPECT_EQ(e->typeId, -1);
    EXPECT_EQ(p->typeId, QUIET_PART_TYPE);
    EXPECT_EQ(gObstacleTable[0], 369);

    // Another obstacle takes a free entry; the copy's release frees only its own.
    Enemy* next = MakeEnemy(11, 300, 200);
    RegisterObstacle(next);
    EXPECT_EQ(next->obstacleIndex, 1);
    moved->state = ENEMY_REMOVE;
    UpdateEnemy(moved, 369);
    EXPECT_EQ(gObstacleTable[0], OBSTACLE_ENTRY_FREE);
    EXPECT_EQ(gObstacleTable[1], 11);
    EXPECT_EQ(p->typeId, -1);
}

TEST_F(EnemyUpdateTest, AStaleObstacleIndexNeverFreesAnotherObstaclesEntry)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    RegisterObstacle(e);
    // A plain copy into another slot carries the entry number but not the entry.
    Enemy* copy = MakeEnemy(201, 300, 200);
    CopyEnemy(copy, e);
    e->state = ENEMY_REMOVE;
    UpdateEnemy(e, 200);
    Enemy* taker = MakeEnemy(202, 300, 200);
    RegisterObstacle(taker);
    ASSERT_EQ(taker->obstacleIndex, copy->obstacleIndex);

    copy->state = ENEMY_REMOVE;
    UpdateEnemy(copy, 201);
    EXPECT_EQ(gObstacleTable[taker->obstacleIndex], 202);
}

// An obstacle takes the first free of the 131 entries and becomes invulnerable; the count
// of entries to search reaches past the highest one ever taken and never drops; with
// every entry taken the obstacle is removed instead.
TEST_F(EnemyUpdateTest, AnObstacleTakesTheFirstFreeEntryOrIsRemovedWhenNoneIsLeft)
{
    for (int i = 0; i < 130; ++i) gObstacleTable[i] = 400;
    gObstacleCount = 3;
    Enemy* last = MakeEnemy(200, 300, 200);
    last->maxHitPoints = 100;
    RegisterObstacle(last);
    EXPECT_EQ(last->obstacleIndex, 130);
    EXPECT_EQ(gObstacleTable[130], 200);
    EXPECT_EQ(gObstacleCount, 131);
    EXPECT_EQ(last->hitPoints, -1);
    EXPECT_EQ(last->maxHitPoints, -1);
    EXPECT_EQ(last->state, ENEMY_ACTIVE);

    Enemy* late = MakeEnemy(201, 300, 200);
    RegisterObstacle(late);
    EXPECT_EQ(late->state, ENEMY_REMOVE);
    EXPECT_EQ(late->isObstacle, 1);
    EXPECT_EQ(late->hitPoints, 100) << "no entry, no invulnerability";

    gObstacleTable[5] = OBSTACLE_ENTRY_FREE;
    Enemy* refill = MakeEnemy(202, 300, 200);
    RegisterObstacle(refill);
    EXPECT_EQ(refill->obstacleIndex, 5);
    EXPECT_EQ(gObstacleCount, 131);
    late->state = ENEMY_ACTIVE;
    for (int i = 0; i < OBSTACLE_TABLE_SIZE; ++i) gObstacleTable[i] = OBSTACLE_ENTRY_FREE;
    gObstacleCount = 0;
}

TEST_F(EnemyUpdateTest, WithBand4FullTheEnemyDiesInstead)
{
    for (int slot = 369; slot < 469; ++slot) MakeEnemy(slot, 300, 200);
    Enemy* e = MakeEnemy(10, 300, 200);
    MoveEnemyToBand4(e);
    EXPECT_EQ(e->state, ENEMY_DYING);
    EXPECT_EQ(e->typeId, QUIET_ENEMY_TYPE);
}

class ShotsOnEnemiesTest : public EnemyUpdateTest {};

// A shot that ends on its first hit: it ends on an invulnerable enemy without hurting it,
// passes one whose hit points are -2 or less, and hurts one that has hit points.
TEST_F(ShotsOnEnemiesTest, HitPointsDecideWhetherAShotStopsOrPasses)
{
    struct Case {
        int32_t hitPoints;
        uint32_t shotAfter;
        int32_t hitPointsAfter;
    } cases[] = {{-1, SHOT_ENDING, -1}, {-2, SHOT_FLYING, -2}, {-300, SHOT_FLYING, -300}, {100, SHOT_ENDING, 52},
                   {0, SHOT_ENDING, 0}};   // shot down to 0 by an earlier shot of the frame
    for (const Case& c : cases) {
        InitAllEffects();
        Enemy* e = MakeEnemy(200, 300, 200);
        e->hitPoints = c.hitPoints;
        MakeShot(4, 310, 195);
        gPlayerShots.hitAngle[4] = 77;
        UpdateEnemy(e, 200);
        EXPECT_EQ(gPlayerShots.state[4], c.shotAfter) << c.hitPoints;
        EXPECT_EQ(e->hitPoints, c.hitPointsAfter) << c.hitPoints;
        // A shot that stops shows a spark where it stopped, turned as it flew, behind the
        // objects; a dull one on an invulnerable enemy.
        const int32_t spark = c.shotAfter == SHOT_FLYING ? -1 : c.hitPoints == -1 ? 28 : 29;
        EXPECT_EQ(gEffects[0].state == EFFECT_FREE ? -1 : gEffects[0].kind, spark) << c.hitPoints;
        if (spark >= 0) {
            EXPECT_EQ(gEffects[0].mapX, 310.0) << c.hitPoints;
            EXPECT_EQ(gEffects[0].mapY, 195.0) << c.hitPoints;
            EXPECT_EQ(gEffects[0].drawAngle, 77) << c.hitPoints;
        }
    }
}

TEST_F(ShotsOnEnemiesTest, WhichShotsReachImmuneObstaclesAndScaledEnemies)
{
    struct Case {
        const char* what;
        uint8_t immune;
        uint8_t obstacle;
        double scale;
        int slot;
        bool hurt;
    } cases[] = {
        {"plain, basic shot", 0, 0, 100.0, 4, true},
        {"immune, basic shot", 1, 0, 100.0, 4, false},
        {"immune, shockwave", 1, 0, 100.0, 90, true},
        {"immune, shield burst", 1, 0, 100.0, 60, true},
        {"obstacle, shockwave", 0, 1, 100.0, 90, false},
        {"immune obstacle, shockwave", 1, 1, 100.0, 90, true},
        {"immune obstacle, basic shot", 1, 1, 100.0, 4, false},
        {"shrunk", 0, 0, 99.0, 4, false},
    };
    for (const Case& c : cases) {
        InitAllPlayerShots();
        Enemy* e = MakeEnemy(200, 300, 200);
        e->basicShotImmune = c.immune;
        e->isObstacle = c.obstacle;
        e->scalePercent = c.scale;
        MakeShot(c.slot, 300, 200);
        UpdateEnemy(e, 200);
        EXPECT_EQ(e->hitPoints < 100, c.hurt) << c.what;
    }
}

TEST_F(ShotsOnEnemiesTest, AShotThatPassesThroughHurtsOncePerCircleThatHits)
{
    Enemy* e = MakeEnemy(200, 300, 200, 30);
    e->hitPoints = 1000;
    MakeShot(90, 300, 200, 4, 10);
    gPlayerShots.endsOnHit[90] = 0;
    gPlayerShots.hitRadius[90][1] = 4;
    gPlayerShots.hitOffsetX[90][1] = 10;
    gPlayerShots.hitRadius[90][2] = 4;
    gPlayerShots.hitOffsetX[90][2] = 100;   // misses
    UpdateEnemy(e, 200);
    EXPECT_EQ(e->hitPoints, 980);
    EXPECT_EQ(gPlayerShots.state[90], SHOT_FLYING);

    // The circles turn with the shot: a quarter turn puts the far one 100 below it.
    Enemy* below = MakeEnemy(201, 300, 300, 30);
    below->hitPoints = 1000;
    gPlayerShots.hitAngle[90] = 256;
    UpdateEnemy(below, 201);
    EXPECT_EQ(below->hitPoints, 990);
}

TEST_F(ShotsOnEnemiesTest, ASlashStopsAtTheContactPointAndDamages)
{
    Enemy* e = MakeEnemy(200, 300, 200, 11);
    const int s = 61;
    MakeSlash(s, 1, 300, 300, 300, 100);
    UpdateEnemy(e, 200);
    EXPECT_EQ(e->hitPoints, 70);
    EXPECT_EQ(gPlayerShots.endY[s], 200.0);
    // Its hit effect goes to the front layer, at the contact point.
    const Effect& hit = gEffects[EFFECT_LAYER1_FIRST];
    EXPECT_EQ(hit.state, EFFECT_NEW);
    EXPECT_EQ(hit.kind, 21);
    EXPECT_EQ(hit.mapY, 200.0);
    // Past its damaging frame it still stops there but deals nothing.
    gPlayerShots.damaging[s] = 0;
    gPlayerShots.endY[s] = 100;
    UpdateEnemy(e, 200);
    EXPECT_EQ(e->hitPoints, 70);
    EXPECT_EQ(gPlayerShots.endY[s], 200.0);
}

// A slash reaches as far as its own circle: a cut passing the enemy's 11-pixel circle at
// 20 pixels (11 + the slash's 9) grazes it, at 21 it misses.
TEST_F(ShotsOnEnemiesTest, ASlashGrazesWithinItsOwnRadius)
{
    for (const auto& [x, hurt] : {std::pair<double, bool>{320.0, true}, {321.0, false}, {280.0, true}}) {
        InitAllPlayerShots();
        Enemy* e = MakeEnemy(200, 300, 200, 11);
        MakeSlash(61, 1, x, 300, x, 100);
        UpdateEnemy(e, 200);
        EXPECT_EQ(e->hitPoints, hurt ? 70 : 100) << "slash at x " << x;
    }
    // The same reach on a part with hit points of its own (10-pixel circle), which a slash
    // still cuts at 0 hit points but not below.
    const struct {
        double x;
        int32_t hitPoints, after;
        uint16_t state;
    } parts[] = {{319.0, 50, 20, PART_ACTIVE}, {320.0, 50, 50, PART_ACTIVE}, {300.0, 0, 0, PART_DYING},
                 {300.0, -1, -1, PART_ACTIVE}};
    for (const auto& c : parts) {
        InitAllPlayerShots();
        Enemy* owner = MakeEnemy(200, 300, 200);
        owner->hitRadius[0] = NO_SLOT;
        Part* p = MakePart(10, owner, 0, true, 300, 200);
        p->ownDamage = 1;
        p->hitPoints = c.hitPoints;
        MakeSlash(61, 1, c.x, 300, c.x, 100);
        UpdatePart(p);
        EXPECT_EQ(p->hitPoints, c.after) << "slash at x " << c.x << " on hit points " << c.hitPoints;
        EXPECT_EQ(p->state, c.state) << "slash at x " << c.x << " on hit points " << c.hitPoints;
    }
}

TEST_F(EnemyUpdateTest, CountersAndTimers)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    e->age = FRAME_COUNTER_WRAP - 1;
    e->fireClock = 41;
    e->fireCooldown = 2;
    e->waitTimer = 1;
    e->frameScratch = 5.0;
    e->wallHitA = 1;
    UpdateEnemy(e, 200);
    EXPECT_EQ(e->age, 0);
    EXPECT_EQ(e->fireClock, 42);
    EXPECT_EQ(e->fireCooldown, 1);
    EXPECT_EQ(e->waitTimer, 0);
    EXPECT_EQ(e->frameScratch, 0.0);
    EXPECT_EQ(e->wallHitPrevA, 1);
    EXPECT_EQ(e->wallHitA, 0);
    UpdateEnemy(e, 200);
    EXPECT_EQ(e->waitTimer, 0);
    gDeathTimer = 3;
    UpdateEnemy(e, 200);
    EXPECT_EQ(e->fireClock, 0);
}

TEST_F(EnemyUpdateTest, ADyingEnemySnapsOutOfItsTurn)
{
    struct Case {
        uint16_t turnFrame;
        uint16_t frameAfter;
        uint16_t targetAfter;
    } cases[] = {{1, 0, 0}, {2, 3, 5}, {4, 3, 5}};
    for (const Case& c : cases) {
        Enemy* e = MakeEnemy(200, 300, 200);
        e->state = ENEMY_DYING;
        e->turnFrame = c.turnFrame;
        e->turnTarget = 2;
        UpdateEnemy(e, 200);
        EXPECT_EQ(e->turnFrame, c.frameAfter);
        EXPECT_EQ(e->turnTarget, c.targetAfter);
    }
}

TEST_F(EnemyUpdateTest, FireTime)
{
    struct Case {
        int16_t period;
        int16_t phase;
        int32_t clock;
        uint16_t turnFrame;
        int16_t cooldown;
        bool fires;
    } cases[] = {
        {0, 0, 0, 0, 0, false},     // no period never fires
        {30, 0, 0, 0, 0, true},
        {30, 0, 1, 0, 0, false},
        {30, 0, 0, 1, 0, false},    // in the middle of a turn
        {30, 0, 0, 3, 0, true},
        {30, 0, 0, 0, 1, false},    // cooling down
        // NORMAL stretches parameter 0 by 7.7: the period is 231 frames, the phase 77.
        {30, 10, 76, 0, 0, false},
        {30, 10, 77, 0, 0, true},
        {30, 10, 78, 0, 0, false},
        {30, 10, 231 + 77, 0, 0, true},
        {30, 10, 230 + 77, 0, 0, false},
    };
    for (const Case& c : cases) {
        Enemy* e = MakeEnemy(200, 300, 200);
        e->fireClock = c.clock;
        e->turnFrame = c.turnFrame;
        e->fireCooldown = c.cooldown;
        EXPECT_EQ(IsFireTime(e, c.period, c.phase, 0), c.fires) << c.period << "/" << c.clock;
        EXPECT_EQ(e->fireCooldown, c.fires ? (c.period * 77 / 10) - 1 : c.cooldown) << c.period << "/" << c.clock;
    }
    // A phase equal to the period or beyond it fires on the period's last frame.
    for (const int16_t phase : {20, 5000}) {
        Enemy* e = MakeEnemy(200, 300, 200);
        int fired = -1;
        for (int32_t clock = 0; clock < 400 && fired < 0; ++clock) {
            e->fireClock = clock;
            if (IsFireTime(e, 20, phase, 0)) fired = clock;
        }
        ASSERT_GT(fired, 0) << "phase " << phase;
        EXPECT_EQ(e->fireCooldown, fired) << "phase " << phase;
    }
}

TEST_F(EnemyUpdateTest, FacingTheAimPointIsChosenOnce)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    gPlayerMapX = 100;
    FaceAimPoint(e);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->turnFrame, 0);
    gPlayerMapX = 500;
    e->turnFrame = 2;
    FaceAimPoint(e);
    EXPECT_EQ(e->facing, -1);
    EXPECT_EQ(e->turnFrame, 0);
    e->facing = 0;
    FaceAimPoint(e);
    EXPECT_EQ(e->facing, 1);
    EXPECT_EQ(e->turnFrame, 3);
    EXPECT_EQ(e->turnTarget, 5);

    // An aim point straight above or below faces +x; the decoy, while out, is the aim point.
    struct Case { double shipX; int16_t decoyOut; double decoyX; int16_t facing; };
    const Case cases[] = {{300, 0, 100, 1}, {299.5, 0, 500, -1}, {500, 1, 299.5, -1}, {100, 1, 300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship " << c.shipX << " decoy " << c.decoyOut << " at " << c.decoyX);
        e->facing = 0;
        gPlayerMapX = c.shipX;
        gDecoyOut = c.decoyOut;
        gDecoyMapX = c.decoyX;
        FaceAimPoint(e);
        EXPECT_EQ(e->facing, c.facing);
        EXPECT_EQ(e->turnFrame, c.facing == 1 ? 3 : 0);
        EXPECT_EQ(e->turnTarget, c.facing == 1 ? 5 : 0);
    }
    gDecoyOut = 0;
}

// Nonsense in the record fields that index pools and tables must stay inside them; the
// sanitizer build turns any stray read or write into a failure.
TEST_F(EnemyUpdateTest, BadFieldsNeverReachOutsideAPoolOrTable)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    e->typeId = 1000;
    e->partCountA = 500;
    e->partCountB = -7;
    for (uint16_t& entry : e->partsA) entry = 0x7FFF;
    e->partsA[3] = PART_POOL_SIZE;
    e->isObstacle = 1;
    e->obstacleIndex = 900;
    MakeShot(4, 300, 200);
    UpdateEnemyRange(-100, 30000, 300, 200);
    e->state = ENEMY_REMOVE;
    UpdateEnemyRange(INT16_MIN, INT16_MAX, 300, 200);
    EXPECT_EQ(e->typeId, -1);

    Enemy* owner = MakeEnemy(201, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 300, 200);
    p->listIndex = 60;
    p->typeId = -1;
    UpdatePart(p);
    EXPECT_EQ(p->state, PART_REMOVE);
    p = MakePart(11, owner, 1, true, 300, 200);
    p->typeId = 5000;
    p->parentPart = nullptr;
    UpdatePart(p);

    e = MakeEnemy(202, 300, 200);
    e->isObstacle = 1;
    e->obstacleIndex = -5;
    e->state = ENEMY_REMOVE;
    UpdateEnemy(e, 202);
    for (uint16_t entry : gObstacleTable) EXPECT_EQ(entry, OBSTACLE_ENTRY_FREE);
}

}  // namespace
