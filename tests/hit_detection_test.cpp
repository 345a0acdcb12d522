#include <gtest/gtest.h>

#include "playfield/hit_detection.h"
#include "tests/objects_fixture.h"

namespace {

class HitDetectionTest : public ObjectsTest {};

TEST_F(HitDetectionTest, CirclesThatOnlyTouchDoNotHit)
{
    Enemy* e = MakeEnemy(200, 300, 200, 12);
    struct Case {
        double probeX;
        bool hit;
    } cases[] = {{320.0, false}, {319.99, true}, {280.0, false}, {280.01, true}};
    for (const Case& c : cases)
        EXPECT_EQ(HitTestEnemyCircles(e, 8, c.probeX, 200, nullptr, nullptr, nullptr), c.hit) << c.probeX;
}

TEST_F(HitDetectionTest, TurnFramesFromTwoOnMirrorTheCircles)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    e->hitRadius[0] = 4;
    e->hitOffsetX[0] = 20;
    struct Case {
        uint16_t turnFrame;
        double circleX;
    } cases[] = {{0, 320}, {1, 320}, {2, 280}, {3, 280}, {5, 280}};
    for (const Case& c : cases) {
        e->turnFrame = c.turnFrame;
        double cx = 0;
        EXPECT_TRUE(HitTestEnemyCircles(e, 1, c.circleX, 200, &cx, nullptr, nullptr)) << c.turnFrame;
        EXPECT_DOUBLE_EQ(cx, c.circleX);
        EXPECT_FALSE(HitTestEnemyCircles(e, 1, 600 - c.circleX, 200, nullptr, nullptr, nullptr)) << c.turnFrame;
    }
}

TEST_F(HitDetectionTest, APartBetweenTwoTurnFramesHasNoCircles)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    Part* p = MakePart(10, owner, 0, true, 300, 200);
    for (int16_t frame = 0; frame <= 5; ++frame) {
        p->turnFrame = frame;
        const bool shown = frame == 0 || frame == 3;
        EXPECT_EQ(HitTestPartCircles(p, 4, 300, 200, nullptr, nullptr, nullptr), shown ? 50 : NO_HIT) << frame;
        double endX = 300, endY = 100;
        EXPECT_EQ(HitTestPartSegment(&endX, &endY, 4, p, 300, 300), shown ? 50 : NO_HIT) << frame;
    }
    // Nor while it is not placed.
    p->turnFrame = 0;
    p->placed = 0;
    EXPECT_EQ(HitTestPartCircles(p, 4, 300, 200, nullptr, nullptr, nullptr), NO_HIT);
}

TEST_F(HitDetectionTest, ACircleWhollyOffTheViewCanNeitherBeHitNorTouched)
{
    // The circle's centre lies 30 px left of the play field, 10 px beyond its radius.
    Enemy* e = MakeEnemy(200, -30, 200, 20);
    EXPECT_FALSE(HitTestEnemyCircles(e, 200, -30, 200, nullptr, nullptr, nullptr));
    e->collisionMode = 1;
    EXPECT_EQ(HitTestEnemyAndParts(e, HITTEST_CONTACT, 200, nullptr, 0, nullptr, nullptr, nullptr, -30, 200),
              NO_HIT);
    // Within its radius of the edge it counts again.
    e->mapX = -19;
    EXPECT_EQ(HitTestEnemyAndParts(e, HITTEST_CONTACT, 200, nullptr, 0, nullptr, nullptr, nullptr, -19, 200), 1);
    // Bullets are tested wherever they are.
    Bullet* b = &gBullets[0];
    b->typeId = QUIET_BULLET_TYPE;
    b->state = BULLET_ACTIVE;
    b->mapX = -500;
    b->mapY = 200;
    b->hitRadius[0] = 4;
    EXPECT_TRUE(HitTestBulletCircles(b, 4, -500, 200));
}

// Shots and slashes read the enemy's hit points from the tests: -1 blocks, -2 or less
// passes (the callers count -1 and above as a hit); a value beyond 16 bits reads wrapped
// from the 16-bit tests but whole from the body-and-parts test.
TEST_F(HitDetectionTest, HitPointsAnsweredByTheTests)
{
    struct Case {
        int32_t hitPoints;
        int32_t bodyAndParts;
        int16_t segment;
    } cases[] = {{-1, -1, -1}, {-2, -2, -2}, {40000, 40000, -25536}, {0, 0, 0}};
    for (const Case& c : cases) {
        Enemy* e = MakeEnemy(200, 300, 200);
        e->hitPoints = c.hitPoints;
        EXPECT_EQ(HitTestEnemyAndParts(e, HITTEST_SHOT, 4, nullptr, 1, nullptr, nullptr, nullptr, 300, 200),
                  c.bodyAndParts);
        EXPECT_EQ(HitTestEnemyAndParts(e, HITTEST_SHOT, 4, nullptr, 0, nullptr, nullptr, nullptr, 300, 200), 1);
        double endX = 300, endY = 100;
        EXPECT_EQ(HitTestEnemySegment(&endX, &endY, 4, e, 300, 300), c.segment) << c.hitPoints;
    }
}

TEST_F(HitDetectionTest, ContactCountsEveryTouchablePartShotsOnlyThoseThatStandForTheBody)
{
    Enemy* owner = MakeEnemy(200, 300, 200);
    owner->hitRadius[0] = NO_SLOT;               // a body without circles
    owner->isObstacle = 1;                       // contact tests an obstacle's parts all the same
    owner->state = ENEMY_NEW;                    // and those of an enemy not active
    MakePart(10, owner, 0, true, 300, 200);     // takes its own damage
    Part* body = MakePart(11, owner, 1, false, 400, 200);
    body->ownDamage = 0;
    Part* touchOnly = MakePart(12, owner, 2, false, 500, 200);
    touchOnly->collisionMode = 1;

    struct Case {
        double x;
        uint8_t mode;
        uint8_t wantHitPoints;
        uint16_t slot;
    } cases[] = {
        {300, HITTEST_CONTACT, 0, 10}, {400, HITTEST_CONTACT, 0, 11}, {500, HITTEST_CONTACT, 0, 12},
        {300, HITTEST_SHOT, 1, NO_SLOT}, {400, HITTEST_SHOT, 1, 11}, {500, HITTEST_SHOT, 1, NO_SLOT},
    };
    for (const Case& c : cases) {
        uint16_t slot = 0;
        const int32_t r = HitTestEnemyAndParts(owner, c.mode, 4, &slot, c.wantHitPoints, nullptr, nullptr, nullptr,
                                               c.x, 200);
        EXPECT_EQ(slot, c.slot) << c.x << " mode " << int(c.mode);
        EXPECT_EQ(r >= -1, c.slot != NO_SLOT) << c.x << " mode " << int(c.mode);
    }
    // A shot that meets a body part answers the enemy's hit points, not the part's.
    owner->hitPoints = 777;
    EXPECT_EQ(HitTestEnemyAndParts(owner, HITTEST_SHOT, 4, nullptr, 1, nullptr, nullptr, nullptr, 400, 200), 777);
}

// Circles hang below (or above) the map position by the record's drawing offset.
TEST_F(HitDetectionTest, CirclesSitAtTheDrawingOffset)
{
    Enemy* e = MakeEnemy(201, 300, 300);   // radius 12
    e->drawOffsetY = 20;
    EXPECT_TRUE(HitTestEnemyCircles(e, 4, 300, 320, nullptr, nullptr, nullptr));
    EXPECT_FALSE(HitTestEnemyCircles(e, 4, 300, 300, nullptr, nullptr, nullptr));
    Part* p = MakePart(20, e, 0, true, 500, 300);   // radius 10
    p->drawOffsetY = -20;
    EXPECT_EQ(HitTestPartCircles(p, 4, 500, 280, nullptr, nullptr, nullptr), 50);
    EXPECT_EQ(HitTestPartCircles(p, 4, 500, 300, nullptr, nullptr, nullptr), NO_HIT);
}

// After the view jumped, an enemy and its parts are tested where their view positions put
// them on the map, not where the map position was left.
TEST_F(HitDetectionTest, AfterAViewJumpTheEnemyAndItsPartsAreTestedFromTheirViewPositions)
{
    for (const uint8_t moved : {uint8_t{0}, uint8_t{1}}) {
        Enemy* e = MakeEnemy(200, 300, 200);
        e->viewX += 100.0;
        Part* p = MakePart(10, e, 0, true, 600, 200);
        p->viewY += 50.0;
        gViewMoved = moved;
        uint16_t slot = 0;
        EXPECT_EQ(HitTestEnemyAndParts(e, HITTEST_CONTACT, 4, &slot, 0, nullptr, nullptr, nullptr, 400, 200) > 0,
                  moved == 1)
            << "moved " << int(moved);
        EXPECT_EQ(e->mapX, moved ? 400.0 : 300.0);
        e->hitRadius[0] = NO_SLOT;
        EXPECT_EQ(HitTestEnemyAndParts(e, HITTEST_CONTACT, 4, &slot, 0, nullptr, nullptr, nullptr, 600, 250) > 0,
                  moved == 1)
            << "moved " << int(moved);
        EXPECT_EQ(slot, moved ? 10 : NO_SLOT);
        EXPECT_EQ(p->mapY, moved ? 250.0 : 200.0);
    }
}

TEST_F(HitDetectionTest, ASegmentHitMovesItsEndToTheNearestPointInclusively)
{
    Enemy* e = MakeEnemy(200, 300, 200, 11);
    struct Case {
        double x;        // the vertical segment's x
        bool hit;
    } cases[] = {{280, true}, {279.9, false}, {320, true}};
    for (const Case& c : cases) {
        double endX = c.x, endY = 100;
        const int16_t r = HitTestEnemySegment(&endX, &endY, 9, e, c.x, 300);
        EXPECT_EQ(r >= -1, c.hit) << c.x;
        EXPECT_DOUBLE_EQ(endY, c.hit ? 200.0 : 100.0) << c.x;
    }
    // The body parts of a dying enemy still stop a slash.
    Part* body = MakePart(10, e, 0, true, 500, 200);
    body->ownDamage = 0;
    e->state = ENEMY_DYING;
    double endX = 500, endY = 100;
    EXPECT_EQ(HitTestEnemySegment(&endX, &endY, 4, e, 500, 300), 100);
    EXPECT_DOUBLE_EQ(endY, 200.0);
}

TEST_F(HitDetectionTest, FlyerCirclesNeedAnActiveFlyerTheSegmentTestDoesNot)
{
    Flyer* f = &gFlyers[0];
    f->kind = 0;
    f->state = FLYER_NEW;
    f->mapX = 300;
    f->mapY = 200;
    f->hitRadius[0] = 10;
    f->hitPoints = 30;
    EXPECT_EQ(HitTestFlyerCircles(f, 4, 300, 200, nullptr, nullptr, nullptr), NO_HIT);
    double endX = 300, endY = 100;
    EXPECT_EQ(HitTestFlyerSegment(&endX, &endY, 4, f, 300, 300), 30);
    f->state = FLYER_ACTIVE;
    EXPECT_EQ(HitTestFlyerCircles(f, 4, 300, 200, nullptr, nullptr, nullptr), 30);

    gPlayerMapX = 300;
    gPlayerMapY = 200;
    EXPECT_TRUE(TestPlayerContactFlyer(f));
    f->hitPoints = -1;   // an invulnerable flyer never touches the ship
    EXPECT_FALSE(TestPlayerContactFlyer(f));
}

class PlayerContactTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gPlayerMapX = 300;
        gPlayerMapY = 200;
        gShieldPoints = 3200;   // the shield takes the hit, so the ship lives on
    }
};

TEST_F(PlayerContactTest, TheTouchedObjectTakes128)
{
    Enemy* e = MakeEnemy(200, 300, 200);
    e->hitPoints = 300;
    TestPlayerContact(e, gPlayerMapX, gPlayerMapY);
    EXPECT_EQ(e->hitPoints, 172);
    EXPECT_EQ(gShieldPoints, 0);

    // A part that stands for the body passes the damage to its owner; one with its own hit
    // points takes it itself, unless it is invulnerable.
    e->hitRadius[0] = NO_SLOT;
    Part* body = MakePart(10, e, 0, true, 300, 200);
    body->ownDamage = 0;
    gShieldPoints = 3200;
    gShieldGrace = 0;
    TestPlayerContact(e, gPlayerMapX, gPlayerMapY);
    EXPECT_EQ(e->hitPoints, 44);
    EXPECT_EQ(body->hitPoints, 50);

    body->ownDamage = 1;
    body->hitPoints = 200;
    gShieldPoints = 3200;
    gShieldGrace = 0;
    TestPlayerContact(e, gPlayerMapX, gPlayerMapY);
    EXPECT_EQ(e->hitPoints, 44);
    EXPECT_EQ(body->hitPoints, 72);

    body->hitPoints = -1;
    gShieldPoints = 3200;
    gShieldGrace = 0;
    TestPlayerContact(e, gPlayerMapX, gPlayerMapY);
    EXPECT_EQ(body->hitPoints, -1);
}

TEST_F(PlayerContactTest, NothingHappensDuringTheFlyOutOrWhileTheShipIsDead)
{
    for (int which = 0; which < 2; ++which) {
        Enemy* e = MakeEnemy(200, 300, 200);
        gCeaseFire = which == 0 ? 1 : 0;
        gDeathTimer = which == 1 ? 5 : 0;
        TestPlayerContact(e, gPlayerMapX, gPlayerMapY);
        EXPECT_EQ(e->hitPoints, 100) << which;
        EXPECT_EQ(gShieldPoints, 3200) << which;
    }
}

TEST_F(PlayerContactTest, ADeathWhileWarpingUnlocksItsAchievementOutsidePlayback)
{
    for (uint16_t mode : {PLAYMODE_REPLAY, PLAYMODE_NORMAL}) {
        gPlayMode = mode;
        gShieldPoints = 0;
        gDeathTimer = 0;
        gWarping = 1;
        Enemy* e = MakeEnemy(200, 300, 200);
        TestPlayerContact(e, gPlayerMapX, gPlayerMapY);
        EXPECT_GT(gDeathTimer, 0);
        EXPECT_EQ(Unlocked(WARPDEATH_ENEMY), mode == PLAYMODE_NORMAL);
    }
}

// Dying on stage 4's mid-boss (type 29) earns its own achievement; the store keeps what
// each case earned, so the cases that must earn nothing come first.
TEST_F(PlayerContactTest, DyingOnStageFoursMidBossUnlocksItsAchievementOutsidePlayback)
{
    const struct {
        const char* what;
        uint16_t mode, stage;
        int32_t typeId;
        uint16_t shield;
        bool unlocked;
    } cases[] = {
        {"watching a replay", PLAYMODE_REPLAY, 4, 29, 0, false},
        {"the shield takes the hit", PLAYMODE_NORMAL, 4, 29, 3200, false},
        {"type 29 of another stage", PLAYMODE_NORMAL, 3, 29, 0, false},
        {"another type of stage 4", PLAYMODE_NORMAL, 4, 28, 0, false},
        {"the mid-boss", PLAYMODE_NORMAL, 4, 29, 0, true},
    };
    for (const auto& c : cases) {
        gPlayMode = c.mode;
        gStage = c.stage;
        gShieldPoints = c.shield;
        gShieldGrace = 0;
        gDeathTimer = 0;
        gWarping = 0;
        Enemy* e = MakeEnemy(200, 300, 200);
        e->typeId = c.typeId;
        TestPlayerContact(e, gPlayerMapX, gPlayerMapY);
        EXPECT_EQ(gDeathTimer > 0, c.shield == 0) << c.what;
        EXPECT_EQ(Unlocked(SPECIALDEATH_3), c.unlocked) << c.what;
        EXPECT_FALSE(Unlocked(WARPDEATH_ENEMY)) << c.what;
    }
}

}  // namespace
