// Stage 5 mid-boss and turret pods: the rams and the gravity switches they place, the
// launchers' throw, the kill through the core with its score and achievement, and a pod's
// landing, falling off and burst.
#include <gtest/gtest.h>

#include "playfield/angles.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_gravity.h"
#include "tests/objects_fixture.h"

namespace {

class Stage5MidBossTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 5;
        gStandardSet = STDSET_2;
        gScrollX = -400.0;
        gScrollY = -400.0;
        gScrollSpeed = 1.0;
    }

    void TearDown() override
    {
        gGravity = GRAVITY_DEFAULT;
        gScrollSpeed = 0.0;
        ObjectsTest::TearDown();
    }

    static Enemy* SpawnAtView(int type, double viewX, double viewY, int angle = 0)
    {
        return SpawnEnemyOfType(64, type, 0, nullptr, angle, 0, 0, 0, ViewToMapX(viewX), ViewToMapY(viewY));
    }

    // The body and then each of its pieces, as the dispatcher runs them.
    static void Step(Enemy* boss)
    {
        EnemyS5_MidBoss(boss);
        for (int i = 0; i < boss->partCountA; ++i)
            if (Part* p = PieceA(boss, i)) {
                PartS5_MidBossSegment(p);
                ++p->age;
            }
        ++boss->age;
    }

    static std::vector<Enemy*> Enemies(int type)
    {
        std::vector<Enemy*> found;
        for (Enemy& e : gEnemies)
            if (e.typeId == type) found.push_back(&e);
        return found;
    }
};

TEST_F(Stage5MidBossTest, RamsPlaceTheSwitchOfTheirWall)
{
    // Gravity at arrival -> the first ram's wall and the switch's view y.
    struct Case { double gravity; int16_t ramPhase; double switchY; };
    const Case cases[] = {{GRAVITY_DEFAULT, 10, -32.0}, {-GRAVITY_DEFAULT, 20, 32.0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        EXPECT_EQ(gScrollSpeed, 0.0);
        boss->phase = 0;
        boss->childCount = 240;
        Step(boss);
        EXPECT_EQ(boss->phase, c.ramPhase);
        for (int i = 0; i < 100 && boss->phase == c.ramPhase; ++i) Step(boss);
        EXPECT_EQ(boss->phase, c.ramPhase + 1);
        const std::vector<Enemy*> switches = Enemies(26);
        ASSERT_EQ(switches.size(), 1u) << c.gravity;
        EXPECT_EQ(switches[0]->viewY, c.switchY);
        EXPECT_EQ(boss->viewY, c.switchY * 5.0);
    }
}

TEST_F(Stage5MidBossTest, TimeUpRamPlacesTheFloorSwitchOnlyWhileGravityIsUp)
{
    struct Case { double gravity; size_t switches; };
    const Case cases[] = {{GRAVITY_DEFAULT, 0}, {-GRAVITY_DEFAULT, 1}, {0.0, 0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = 100;
        boss->timeLimit = 0;
        for (int i = 0; i < 200 && boss->phase != 102; ++i) Step(boss);
        EXPECT_EQ(boss->phase, 102);
        EXPECT_EQ(gScrollSpeed, 1.0);
        EXPECT_EQ(Enemies(26).size(), c.switches) << c.gravity;
    }
}

TEST_F(Stage5MidBossTest, LauncherAgainstTheNewGravityThrowsSevenPods)
{
    // Gravity at the 70th wait frame -> pods thrown (the upper launcher throws while
    // gravity is down, the lower one while it is up).
    struct Case { double gravity; size_t pods; double podViewY; };
    const Case cases[] = {{GRAVITY_DEFAULT, 7, -55.0 - 32.0}, {-GRAVITY_DEFAULT, 7, 55.0 + 32.0}, {0.0, 0, 0.0}};
    for (const Case& c : cases) {
        InitAllEnemies();
        InitAllParts();
        gGravity = c.gravity;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = 11;
        boss->childCount = 69;
        for (int i = 0; i < 40; ++i) Step(boss);
        const std::vector<Enemy*> pods = Enemies(29);
        ASSERT_EQ(pods.size(), c.pods) << c.gravity;
        if (!pods.empty()) {
            EXPECT_NEAR(pods[0]->viewY - boss->viewY, c.podViewY, 1e-9) << "32 px out from its launcher";
        }
    }
}

TEST_F(Stage5MidBossTest, LauncherThrowsAtTheWaitsEightySecondFrameAndClosesAsTheThrowEnds)
{
    // The hold at full opening counts from the frame the cell reaches 7: the pods go out on
    // the wait's frame 82, the throw ends on frame 87, and a launcher on a closing beat
    // closes in that frame.
    gGravity = GRAVITY_DEFAULT;
    Enemy* boss = SpawnAtView(28, 200.0, 0.0);
    UpdateEnemy(boss, boss->slotIndex);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    boss->phase = 11;
    boss->childCount = 69;
    Part* launcher = PieceA(boss, 1);   // the upper one, which throws while gravity is down
    ASSERT_NE(launcher, nullptr);
    launcher->age = 1;   // its closing beats fall on the wait's frames 72, 75 ... 87, 90
    int thrownAt = -1, closedAt = -1;
    bool open = false;
    for (int i = 0; i < 40 && closedAt < 0; ++i) {
        UpdateEnemy(boss, boss->slotIndex);
        if (thrownAt < 0 && !Enemies(29).empty()) thrownAt = boss->childCount;
        if (launcher->frame == 7) open = true;
        else if (open) closedAt = boss->childCount;
    }
    EXPECT_EQ(thrownAt, 82);
    EXPECT_EQ(closedAt, 87);
}

TEST_F(Stage5MidBossTest, CoreKillPaysAndUnlocksOnceOutsideReplays)
{
    for (uint16_t mode : {PLAYMODE_REPLAY, PLAYMODE_NORMAL}) {
        InitAllEnemies();
        InitAllParts();
        gScore = 0;
        gPlayMode = mode;
        Enemy* boss = SpawnAtView(28, 200.0, 0.0);
        Step(boss);
        boss->phase = 0;
        Part* core = PieceA(boss, 0);
        for (int i = 0; i < 12; ++i) Step(boss);
        ASSERT_EQ(core->frame, 3);
        ASSERT_EQ(core->hitPoints, 4800);
        DamagePart(core, 4800);
        for (int i = 0; i < 200 && boss->state != ENEMY_REMOVE; ++i) Step(boss);
        EXPECT_EQ(boss->state, ENEMY_REMOVE);
        EXPECT_EQ(gScore, 50000);
        EXPECT_EQ(gScrollSpeed, 1.0);
        EXPECT_EQ(Unlocked(KILLBOSS_5_1), mode == PLAYMODE_NORMAL);
    }
    gPlayMode = PLAYMODE_NORMAL;
}

TEST_F(Stage5MidBossTest, PodLandsFallsOffOnAFlipAndBursts)
{
    gGravity = GRAVITY_DEFAULT;
    Enemy* pod = SpawnAtView(29, 0.0, 0.0, 192);
    pod->angleF = 192.0;   // thrown down: lands on the floor
    EnemyS5_TurretPod(pod);
    ASSERT_EQ(pod->state, ENEMY_ACTIVE);
    for (int i = 0; i < 200 && pod->phase == 0; ++i) EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->phase, 1);
    EXPECT_EQ(pod->viewY, 155.0);
    EXPECT_EQ(pod->partCountB, 1) << "its gun";
    gGravity = -GRAVITY_DEFAULT;
    EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->phase, 2);
    for (int i = 0; i < 200 && pod->state == ENEMY_ACTIVE; ++i) EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->state, ENEMY_DYING);
    EXPECT_LE(pod->viewY, -137.0);
}

TEST_F(Stage5MidBossTest, PodGunAimsAtTheShipInTheFrameItOpensThenTurnsByEight)
{
    gGravity = GRAVITY_DEFAULT;
    gPlayerMapX = ViewToMapX(-300.0);   // far to the left of where the gun points (up)
    gPlayerMapY = ViewToMapY(60.0);
    Enemy* pod = SpawnAtView(29, 0.0, 120.0, 256);
    pod->angleF = 256.0;   // thrown down, close to the floor
    Part* gun = nullptr;
    for (int i = 0; i < 20 && !gun; ++i) {
        UpdateEnemy(pod, pod->slotIndex);
        gun = PieceB(pod, 0);
    }
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->state, PART_ACTIVE);
    const double aim = AngleBetween(gun->mapX, gun->mapY, gPlayerMapX, gPlayerMapY);
    EXPECT_EQ(gun->angle, aim) << "aimed in its first frame, not swivelled in from 768";
    EXPECT_EQ(gun->drawAngle, aim);
    gPlayerMapY = ViewToMapY(-150.0);   // the ship climbs: the gun follows by 8 a frame
    UpdateEnemy(pod, pod->slotIndex);
    EXPECT_EQ(gun->angle, TurnAngleToward(AngleBetween(gun->mapX, gun->mapY, gPlayerMapX, gPlayerMapY), aim, 8.0));
}

TEST_F(Stage5MidBossTest, PodThrownWithoutGravityNeverFallsOff)
{
    gGravity = 0.0;
    Enemy* pod = SpawnAtView(29, 0.0, 0.0, 768);
    pod->angleF = 768.0;
    EnemyS5_TurretPod(pod);
    for (int i = 0; i < 200 && pod->phase == 0; ++i) EnemyS5_TurretPod(pod);
    EXPECT_EQ(pod->phase, 1);
    for (double g : {GRAVITY_DEFAULT, -GRAVITY_DEFAULT, 0.0}) {
        gGravity = g;
        for (int i = 0; i < 10; ++i) EnemyS5_TurretPod(pod);
        EXPECT_EQ(pod->phase, 1) << g;
    }
}

}  // namespace
