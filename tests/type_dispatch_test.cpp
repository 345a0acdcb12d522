// Every cell of the three dispatch tables, and the cells around them: each type under each
// standard set and on each stage (and on numbers that are neither) reaches exactly the
// behaviour its object list names, or none. The expected cells are written from the object
// lists of each stage and of the stage-independent objects, not from the tables.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "playfield/enemy_update.h"
#include "playfield/object_pools.h"
#include "core/play_state.h"
#include "playfield/std_bullets.h"
#include "playfield/std_enemies.h"
#include "playfield/std_parts.h"
#include "playfield/type_dispatch.h"
#include "core/run_state.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage2.h"
#include "stages/stage1-4/stage3.h"
#include "stages/stage1-4/stage4.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage8.h"
#include "tests/objects_fixture.h"

namespace {

// Says which table a cell belongs to: IN_SET cells are chosen by standard set, ON_STAGE cells by
// stage number.
enum Where { IN_SET, ON_STAGE };

// One expected dispatch cell: the type, where it applies, and the behaviour routine the lookup
// must return for it.
template <typename Behaviour>
struct Cell {
    Where where;
    int which;          // standard set 1 or 2, or the stage
    int32_t type;
    Behaviour routine;
};

// Enemy cells. Types below 24 are keyed by set and types 24 and above by stage. A type missing
// from a set, such as type 4 in set 1 or types 18 and 19 in both, must give no behaviour.
const std::vector<Cell<EnemyBehaviour>> kEnemyCells = {
    {IN_SET, 1, 0, EnemyStd_Jet},
    {IN_SET, 2, 0, EnemyStd_JetSet2},
    {IN_SET, 1, 1, EnemyStd_Walker},
    {IN_SET, 2, 1, EnemyStd_Walker},
    {IN_SET, 1, 2, EnemyStd_JumpingWalker},
    {IN_SET, 2, 2, EnemyStd_JumpingWalker},
    {IN_SET, 1, 3, EnemyStd_CannonWalker},
    {IN_SET, 2, 3, EnemyStd_CannonWalker},
    {IN_SET, 2, 4, EnemyStd_HeavyWalker},
    {IN_SET, 1, 5, EnemyStd_Bouncer},
    {IN_SET, 2, 5, EnemyStd_Bouncer},
    {IN_SET, 1, 6, EnemyStd_Turret},
    {IN_SET, 2, 6, EnemyStd_Turret},
    {IN_SET, 1, 7, EnemyStd_Launcher},
    {IN_SET, 2, 7, EnemyStd_Launcher},
    {IN_SET, 1, 8, EnemyStd_MortarWalker},
    {IN_SET, 2, 8, EnemyStd_GunPod},
    {IN_SET, 1, 9, EnemyStd_Drone},
    {IN_SET, 2, 9, EnemyStd_Drone},
    {IN_SET, 1, 10, EnemyStd_ShootingFlyer},
    {IN_SET, 2, 10, EnemyStd_ShootingFlyerSet2},
    {IN_SET, 1, 11, EnemyStd_SurfaceGunner},
    {IN_SET, 2, 11, EnemyStd_SurfaceGunner},
    {IN_SET, 1, 12, EnemyStd_SwarmFlyer},
    {IN_SET, 2, 12, EnemyStd_SwarmFlyerSet2},
    {IN_SET, 1, 13, EnemyStd_BeamStrider},
    {IN_SET, 1, 14, EnemyStd_SurfaceGunnerB},
    {IN_SET, 1, 15, EnemyStd_GunWalker},
    {IN_SET, 2, 15, EnemyStd_SprayPod},
    {IN_SET, 2, 16, EnemyStd_LegWalkerA},
    {IN_SET, 2, 17, EnemyStd_LegWalkerB},
    {IN_SET, 1, 20, EnemyStd_FadingShipImage},
    {IN_SET, 2, 20, EnemyStd_FadingShipImage},
    {IN_SET, 1, 21, EnemyStd_FadingShipImage},
    {IN_SET, 2, 21, EnemyStd_FadingShipImage},
    {IN_SET, 1, 22, EnemyStd_MusicCue},
    {IN_SET, 2, 22, EnemyStd_MusicCue},
    {IN_SET, 1, 23, EnemyStd_BreakableBlock},
    {IN_SET, 2, 23, EnemyStd_BreakableBlock},
    {ON_STAGE, 1, 24, EnemyS1_Boss},
    {ON_STAGE, 1, 30, EnemyS1_MidBoss},
    {ON_STAGE, 1, 32, EnemyS1_DrillCar},
    {ON_STAGE, 1, 28, EnemyS1_Walker},
    {ON_STAGE, 1, 25, EnemyS1_ContainerCrawler},
    {ON_STAGE, 1, 26, EnemyS1_FallingCeiling},
    {ON_STAGE, 1, 27, EnemyS1_BackdropObstacle},
    {ON_STAGE, 1, 29, EnemyS1_CrawlerHatch},
    {ON_STAGE, 1, 31, EnemyS1_WallHatch},
    {ON_STAGE, 2, 24, EnemyS2_Boss},
    {ON_STAGE, 2, 25, EnemyS2_HangingCeiling},
    {ON_STAGE, 2, 26, EnemyS2_MidBoss1},
    {ON_STAGE, 2, 27, EnemyS2_Hammer},
    {ON_STAGE, 2, 28, EnemyS2_ArmCrawler},
    {ON_STAGE, 2, 29, EnemyS2_CrawlerHatch},
    {ON_STAGE, 2, 30, EnemyS2_MidBoss2},
    {ON_STAGE, 2, 31, EnemyS2_WallBlade},
    {ON_STAGE, 2, 32, EnemyS2_Guillotine},
    {ON_STAGE, 2, 33, EnemyS2_NotEasyMarker},
    {ON_STAGE, 3, 24, EnemyS3_Boss},
    {ON_STAGE, 3, 25, EnemyS3_Maze},
    {ON_STAGE, 3, 26, EnemyS3_MazeBlock},
    {ON_STAGE, 3, 27, EnemyS3_MidBoss},
    {ON_STAGE, 3, 28, EnemyS3_MazeWall},
    {ON_STAGE, 3, 29, EnemyS3_BossHalf},
    {ON_STAGE, 3, 30, EnemyS3_RingTurretA},
    {ON_STAGE, 3, 31, EnemyS3_RingTurretB},
    {ON_STAGE, 4, 24, EnemyS4_Boss},
    {ON_STAGE, 4, 25, EnemyS4_Egg},
    {ON_STAGE, 4, 26, EnemyS4_Hatchling},
    {ON_STAGE, 4, 27, EnemyS4_Gunner},
    {ON_STAGE, 4, 28, EnemyS4_Pod},
    {ON_STAGE, 4, 29, EnemyS4_MidBoss},
    {ON_STAGE, 4, 30, EnemyS4_SmallGunner},
    {ON_STAGE, 5, 24, EnemyS5_Boss},
    {ON_STAGE, 5, 25, EnemyS5_GravityBlock},
    {ON_STAGE, 5, 26, EnemyS5_GravitySwitch},
    {ON_STAGE, 5, 27, EnemyS5_Water},
    {ON_STAGE, 5, 28, EnemyS5_MidBoss},
    {ON_STAGE, 5, 29, EnemyS5_TurretPod},
    {ON_STAGE, 5, 30, EnemyS5_Swimmer},
    {ON_STAGE, 5, 31, EnemyS5_FlyerLauncher},
    {ON_STAGE, 5, 32, EnemyS5_Crawler},
    {ON_STAGE, 5, 33, EnemyS5_TurretCarrier},
    {ON_STAGE, 5, 34, EnemyS5_ArmTrap},
    {ON_STAGE, 6, 24, EnemyS6_Boss},
    {ON_STAGE, 6, 25, EnemyS6_RegenWallSpawner},
    {ON_STAGE, 6, 26, EnemyS6_RegenWallBlock},
    {ON_STAGE, 6, 27, EnemyS6_WallCrusher},
    {ON_STAGE, 6, 28, EnemyS6_CorridorCrawler},
    {ON_STAGE, 6, 29, EnemyS6_Launcher},
    {ON_STAGE, 6, 30, EnemyS6_MidBoss},
    {ON_STAGE, 6, 31, EnemyS6_Chaser},
    {ON_STAGE, 6, 32, EnemyS6_SteamPipe},
    {ON_STAGE, 6, 33, EnemyS6_ChaserHatch},
    {ON_STAGE, 6, 34, EnemyS6_Gunship},
    {ON_STAGE, 7, 24, EnemyS7_FirstBoss},
    {ON_STAGE, 7, 25, EnemyS7_FourthBoss},
    {ON_STAGE, 7, 26, EnemyS7_ThirdBoss},
    {ON_STAGE, 7, 27, EnemyS7_DrillCar},
    {ON_STAGE, 7, 28, EnemyS7_SecondBossNormal},
    {ON_STAGE, 7, 29, EnemyS7_SecondBossHard},
    {ON_STAGE, 7, 30, EnemyS7_SecondBossUltra},
    {ON_STAGE, 7, 31, EnemyS7_RingDrone},
    {ON_STAGE, 7, 32, EnemyS7_RingDroneLarge},
    {ON_STAGE, 8, 24, EnemyS8_StaffRoll},
    {ON_STAGE, 8, 25, EnemyS8_RescuedShip},
    {ON_STAGE, 8, 26, EnemyS8_ReturningBoss},
    {ON_STAGE, 8, 27, EnemyS8_RescueShot},
    {ON_STAGE, 8, 28, EnemyS8_ExplosionStorm},
    {ON_STAGE, 8, 29, EnemyS8_EndingFlash},
    {ON_STAGE, 8, 30, EnemyS8_Planet},
    {ON_STAGE, 8, 31, EnemyS8_Bombardment},
};
// Part cells, with the same split at 24. Types 8 to 10 have no standard entry in either set, and
// stage 6 lists no type 30.
const std::vector<Cell<PartBehaviour>> kPartCells = {
    {IN_SET, 1, 0, PartStd_PodGun},
    {IN_SET, 2, 0, PartStd_PodGun},
    {IN_SET, 1, 1, PartStd_BouncerGun},
    {IN_SET, 2, 1, PartStd_BouncerGun},
    {IN_SET, 1, 2, PartStd_WalkerLeg},
    {IN_SET, 2, 2, PartStd_WalkerLeg},
    {IN_SET, 1, 3, PartStd_WalkerGun},
    {IN_SET, 2, 3, PartStd_WalkerGun},
    {IN_SET, 1, 4, PartStd_JumperLeg},
    {IN_SET, 2, 4, PartStd_JumperLeg},
    {IN_SET, 1, 5, PartStd_JumperLaser},
    {IN_SET, 2, 5, PartStd_JumperLaser},
    {IN_SET, 2, 6, PartStd_HeavyWalkerLeg},
    {IN_SET, 2, 7, PartStd_HeavyWalkerJoint},
    {IN_SET, 1, 11, PartStd_CannonWalkerPart},
    {IN_SET, 2, 11, PartStd_CannonWalkerPart},
    {IN_SET, 1, 12, PartStd_GunWalkerLeg},
    {IN_SET, 2, 12, PartStd_SwarmFlyerGun},
    {IN_SET, 1, 13, PartStd_MortarWalkerPart},
    {IN_SET, 2, 14, PartStd_LegWalkerALeg},
    {IN_SET, 2, 15, PartStd_LegWalkerBLeg},
    {IN_SET, 2, 16, PartStd_SprayGun},
    {IN_SET, 1, 17, PartStd_StriderLeg},
    {IN_SET, 2, 17, PartStd_PodAimedGun},
    {IN_SET, 1, 18, PartStd_StriderBeamGun},
    {IN_SET, 2, 18, PartStd_StriderBeamGun},
    {ON_STAGE, 1, 24, PartS1_BossTurret},
    {ON_STAGE, 1, 27, PartS1_BossCore},
    {ON_STAGE, 1, 26, PartS1_MidBossTurret},
    {ON_STAGE, 1, 30, PartS1_DrillCarPart},
    {ON_STAGE, 1, 28, PartS1_WalkerLeg},
    {ON_STAGE, 1, 29, PartS1_WalkerGun},
    {ON_STAGE, 1, 25, PartS1_ContainerHull},
    {ON_STAGE, 2, 24, PartS2_MidBoss1Turret},
    {ON_STAGE, 2, 25, PartS2_HammerHead},
    {ON_STAGE, 2, 26, PartS2_AimingArm},
    {ON_STAGE, 2, 27, PartS2_BossSegment},
    {ON_STAGE, 2, 28, PartS2_MidBoss2Part},
    {ON_STAGE, 2, 29, PartS2_HangingCeilingPart},
    {ON_STAGE, 2, 30, PartS2_GuillotineBlade},
    {ON_STAGE, 3, 24, PartS3_MidBossBeamTurret},
    {ON_STAGE, 3, 25, PartS3_BossGun},
    {ON_STAGE, 3, 26, PartS3_SplitBossLeg},
    {ON_STAGE, 3, 27, PartS3_RingPieceA},
    {ON_STAGE, 3, 28, PartS3_RingPieceB},
    {ON_STAGE, 4, 24, PartS4_PodPetal},
    {ON_STAGE, 4, 25, PartS4_PodCore},
    {ON_STAGE, 4, 26, PartS4_MidBossArm},
    {ON_STAGE, 4, 27, PartS4_MidBossArmStrip},
    {ON_STAGE, 4, 28, PartS4_MidBossBody},
    {ON_STAGE, 4, 29, PartS4_MidBossWeakPoint},
    {ON_STAGE, 4, 30, PartS4_BossSection},
    {ON_STAGE, 4, 31, PartS4_BossArmGun},
    {ON_STAGE, 5, 24, PartS5_BossBody},
    {ON_STAGE, 5, 25, PartS5_BossSegment},
    {ON_STAGE, 5, 26, PartS5_GravitySwitchSegment},
    {ON_STAGE, 5, 27, PartS5_MidBossSegment},
    {ON_STAGE, 5, 28, PartS5_PodTurret},
    {ON_STAGE, 5, 29, PartS5_WaterSurface},
    {ON_STAGE, 5, 30, PartS5_WaterfallFoot},
    {ON_STAGE, 5, 31, PartS5_CarrierHull},
    {ON_STAGE, 5, 32, PartS5_CarrierTurret},
    {ON_STAGE, 5, 33, PartS5_CarrierCore},
    {ON_STAGE, 5, 34, PartS5_TrapArm},
    {ON_STAGE, 6, 24, PartS6_BossCannon},
    {ON_STAGE, 6, 25, PartS6_BossRail},
    {ON_STAGE, 6, 26, PartS6_RegenWallPiece},
    {ON_STAGE, 6, 27, PartS6_BeamTurret},
    {ON_STAGE, 6, 28, PartS6_CrawlerSegment},
    {ON_STAGE, 6, 29, PartS6_MidBossPart},
    {ON_STAGE, 6, 31, PartS6_ChaserCore},
    {ON_STAGE, 6, 32, PartS6_BossPlate},
    {ON_STAGE, 6, 33, PartS6_BossJet},
    {ON_STAGE, 6, 34, PartS6_ShipPiece},
    {ON_STAGE, 7, 24, PartS7_FirstBossBody},
    {ON_STAGE, 7, 25, PartS7_FirstBossArm},
    {ON_STAGE, 7, 26, PartS7_ThirdBossPart},
    {ON_STAGE, 7, 27, PartS7_Drill},
    {ON_STAGE, 7, 28, PartS7_FirstBossTurret},
    {ON_STAGE, 7, 29, PartS7_FourthBossPart},
    {ON_STAGE, 7, 30, PartS7_FourthBossGun},
    {ON_STAGE, 7, 31, PartS7_SecondBossPiece},
    {ON_STAGE, 7, 32, PartS7_SecondBossNormalPart},
    {ON_STAGE, 7, 33, PartS7_SecondBossHardPart},
    {ON_STAGE, 7, 34, PartS7_BossShield},
    {ON_STAGE, 8, 24, PartS8_ShipJet},
    {ON_STAGE, 8, 25, PartS8_Fire},
    {ON_STAGE, 8, 26, PartS8_ReturningBossPart},
    {ON_STAGE, 8, 27, PartS8_PlanetDamage},
};
// Bullet cells, split at 16. Several stage entries reuse standard routines: stage 7 type 22 must
// reach BulletStd_MediumShot, and stage 6 types 20 and 22 both reach BulletS6_Long.
const std::vector<Cell<BulletBehaviour>> kBulletCells = {
    {IN_SET, 1, 0, BulletStd_Accelerating},
    {IN_SET, 2, 0, BulletStd_Accelerating},
    {IN_SET, 1, 1, BulletStd_Straight},
    {IN_SET, 2, 1, BulletStd_Straight},
    {IN_SET, 1, 2, BulletStd_MediumShot},
    {IN_SET, 2, 2, BulletStd_Straight},
    {ON_STAGE, 7, 22, BulletStd_MediumShot},
    {IN_SET, 1, 3, BulletStd_LongShot},
    {IN_SET, 2, 3, BulletStd_LongShot},
    {IN_SET, 1, 4, BulletStd_Homing},
    {IN_SET, 2, 4, BulletStd_BeamMuzzle},
    {IN_SET, 1, 5, BulletStd_SmallShot},
    {IN_SET, 2, 5, BulletStd_SmallShot},
    {IN_SET, 1, 6, BulletStd_Grenade},
    {IN_SET, 2, 6, BulletStd_GrenadeSet2},
    {IN_SET, 2, 7, BulletStd_AimedShot},
    {IN_SET, 1, 8, BulletStd_LaserSegment},
    {IN_SET, 2, 8, BulletStd_LaserSegment},
    {ON_STAGE, 7, 18, BulletStd_LaserSegment},
    {IN_SET, 1, 9, BulletStd_LaserHead},
    {IN_SET, 2, 9, BulletStd_LaserHeadSet2},
    {IN_SET, 1, 10, BulletStd_Pellet},
    {IN_SET, 2, 10, BulletStd_Pellet},
    {ON_STAGE, 7, 25, BulletStd_Pellet},
    {IN_SET, 1, 11, BulletStd_LargeShot},
    {IN_SET, 2, 11, BulletStd_Accelerating},
    {IN_SET, 1, 12, BulletStd_BigOrb},
    {IN_SET, 2, 12, BulletStd_LongShotSet2},
    {IN_SET, 1, 13, BulletStd_LongShot},
    {IN_SET, 2, 13, BulletStd_LongShotSet2},
    {ON_STAGE, 7, 23, BulletStd_LongShotSet2},
    {IN_SET, 1, 14, BulletStd_DebrisA},
    {IN_SET, 2, 14, BulletStd_DebrisA},
    {IN_SET, 1, 15, BulletStd_DebrisB},
    {IN_SET, 2, 15, BulletStd_DebrisB},
    {ON_STAGE, 2, 16, BulletS2_BossBall},
    {ON_STAGE, 3, 16, BulletS3_Homing},
    {ON_STAGE, 3, 17, BulletS3_Splitter},
    {ON_STAGE, 3, 18, BulletS3_RingShotA},
    {ON_STAGE, 3, 19, BulletS3_RingShotB},
    {ON_STAGE, 4, 16, BulletS4_Small},
    {ON_STAGE, 4, 17, BulletS4_Homing},
    {ON_STAGE, 4, 18, BulletS4_Grenade},
    {ON_STAGE, 4, 19, BulletS4_BossChargeShot},
    {ON_STAGE, 4, 20, BulletS4_Straight},
    {ON_STAGE, 5, 16, BulletS5_Curving},
    {ON_STAGE, 5, 17, BulletS5_StopAndAim},
    {ON_STAGE, 5, 18, BulletS5_Braking},
    {ON_STAGE, 5, 19, BulletS5_Homing},
    {ON_STAGE, 6, 16, BulletS6_Small},
    {ON_STAGE, 6, 17, BulletS6_NapalmBlast},
    {ON_STAGE, 6, 18, BulletS6_Napalm},
    {ON_STAGE, 6, 19, BulletS6_Straight},
    {ON_STAGE, 6, 20, BulletS6_Long},
    {ON_STAGE, 6, 22, BulletS6_Long},
    {ON_STAGE, 6, 21, BulletS6_BossChargeShot},
    {ON_STAGE, 7, 16, BulletS7_Blast},
    {ON_STAGE, 7, 17, BulletS7_ShieldBlast},
    {ON_STAGE, 7, 19, BulletS7_LaserHead},
    {ON_STAGE, 7, 20, BulletS7_BossChargeShot},
    {ON_STAGE, 7, 21, BulletS7_Aimed},
    {ON_STAGE, 7, 24, BulletS7_Big},
    {ON_STAGE, 8, 16, BulletS8_FatalShot},
};

// What a cell should answer: a stage-independent type by its set (the second set's
// behaviour under any value but STDSET_1), a stage type by its stage, else nothing.
template <typename Behaviour>
Behaviour Expected(const std::vector<Cell<Behaviour>>& cells, int32_t stdTypes, int32_t type, int set, int stage)
{
    // The first matching cell wins. A type is checked only against cells of its own kind, so an
    // IN_SET cell with a type at or above stdTypes, or an ON_STAGE cell below it, is never
    // matched.
    for (const Cell<Behaviour>& c : cells) {
        if (c.type != type) continue;
        // For standard types the stage plays no part. Enemy type 0 with set STDSET_NONE on stage 3
        // expects EnemyStd_JetSet2.
        if (type < stdTypes && c.where == IN_SET && c.which == (set == STDSET_1 ? 1 : 2)) return c.routine;
        // Stage types depend only on the stage. Enemy type 24 on stage 9, or on stage 0, has no
        // cell and expects nullptr.
        if (type >= stdTypes && c.where == ON_STAGE && c.which == stage) return c.routine;
    }
    // Types outside every list, such as -2 or INT32_MAX, land here under every set and stage.
    return nullptr;
}

// Compares the lookup against Expected over the product of types, sets and stages. For enemies and
// parts that is 44 types, 5 sets and 12 stages, so 2640 calls, and 2100 for bullets.
template <typename Behaviour, typename Lookup>
void CheckEveryCell(const char* pool, const std::vector<Cell<Behaviour>>& cells, int32_t stdTypes,
                    int32_t lastType, Lookup lookup)
{
    // The extremes and ±1000 sit far outside any table, and the sweep runs from -2 to three past
    // the highest listed type, so the edges of each table are crossed on both sides.
    std::vector<int32_t> types = {INT32_MIN, -1000, INT32_MAX, 1000};
    for (int32_t t = -2; t <= lastType + 3; ++t) types.push_back(t);
    // Besides the named sets, the raw values 2 and -1 are tried. By Expected, any value other than
    // STDSET_1 must act as the second set.
    const int sets[] = {STDSET_1, STDSET_2, STDSET_NONE, 2, -1};
    // The stages -1, 0, 9 and 65535 have no ON_STAGE cells, so only standard types may resolve
    // there.
    const int stages[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 65535};
    int reached = 0;
    for (int32_t type : types)
        for (int set : sets)
            for (int stage : stages) {
                const Behaviour want = Expected(cells, stdTypes, type, set, stage);
                EXPECT_EQ(lookup(type, set, stage), want)
                    << pool << " type " << type << ", set " << set << ", stage " << stage;
                // Counts the cells where a behaviour was expected.
                reached += want != nullptr;
            }
    // This stops the test from passing trivially when Expected finds nothing at all, for instance
    // with an empty cell list.
    EXPECT_GT(reached, 0);
}

TEST(TypeDispatch, EveryEnemyCellReachesTheBehaviourItsObjectListNames)
{
    // 24 is the first stage-specific enemy type and 34 the highest enemy type listed.
    CheckEveryCell("Enemy", kEnemyCells, 24, 34, EnemyBehaviourFor);
}

TEST(TypeDispatch, EveryPartCellReachesTheBehaviourItsObjectListNames)
{
    // Parts share the enemy split at 24 and the highest type 34.
    CheckEveryCell("Part", kPartCells, 24, 34, PartBehaviourFor);
}

TEST(TypeDispatch, EveryBulletCellReachesTheBehaviourItsObjectListNames)
{
    // Bullets switch to stage types at 16, and the highest listed bullet type is 25, on stage 7.
    CheckEveryCell("Bullet", kBulletCells, 16, 25, BulletBehaviourFor);
}

// Uses the object fixture so that MakeEnemy and UpdateEnemy run against prepared pools.
class GravitySwitchTest : public ObjectsTest {};

// The stage 5 gravity switch of sub-type 2 is no object: its update turns gravity upside
// down and removes it, where any other sub-type, or the same type on another stage, runs
// as an ordinary object.
TEST_F(GravitySwitchTest, SubType2OnStage5InvertsGravityAndGoes)
{
    // The first case alone inverts. The second keeps the stage and changes the sub-type, and the
    // third keeps the sub-type on stage 4, where type 26 is EnemyS4_Hatchling.
    struct Case {
        int stage;
        int16_t subType;
        bool inverts;
    } cases[] = {{5, 2, true}, {5, 1, false}, {4, 2, false}};
    for (const Case& c : cases) {
        // Gravity is reset on each pass, so an inversion left from the first case cannot decide
        // the later ones.
        gGravity = GRAVITY_DEFAULT;
        gStage = static_cast<uint16_t>(c.stage);
        Enemy* e = MakeEnemy(200, 300, 200);
        // Type 26 is EnemyS5_GravitySwitch on stage 5, per the enemy cells above.
        e->typeId = 26;
        // The sub-type is carried in the frame field.
        e->frame = c.subType;
        UpdateEnemy(e, 200);
        EXPECT_EQ(gGravity, c.inverts ? -GRAVITY_DEFAULT : GRAVITY_DEFAULT) << "stage " << c.stage;
        // After one update, an ordinary object must still be ENEMY_ACTIVE, while the switch is
        // marked for removal in the same update.
        EXPECT_EQ(e->state, c.inverts ? ENEMY_REMOVE : ENEMY_ACTIVE) << "stage " << c.stage;
    }
}

}  // namespace
