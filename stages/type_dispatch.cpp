/*
 * Resolves a numeric type id to the function that runs one enemy, part or bullet of that type each
 * frame. Ids below the kind's standard count index a shared table whose first column serves
 * STDSET_1 and whose second serves every other set. Ids from that count upward index a per-stage
 * table, with one row per stage 1 to 8 and one column per id. A null entry and any id or stage
 * outside the tables both come back as null. The static checks at the end tie every table's size
 * to the type-count constants, so tables and constants cannot drift apart without a build error.
 */
#include "playfield/type_dispatch.h"

#include <iterator>

#include "playfield/std_bullets.h"
#include "playfield/std_enemies.h"
#include "playfield/std_parts.h"
#include "core/run_state.h"
#include "stages/stage1-4/stage1.h"
#include "stages/stage1-4/stage2.h"
#include "stages/stage1-4/stage3.h"
#include "stages/stage1-4/stage4.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage7.h"
#include "stages/stage5-8/stage8.h"

namespace {

// Row count of each stage table; a stage number s reads row s - 1, so only stages 1 to 8 resolve
// stage ids and any other stage number makes them all null.
constexpr int STAGE_COUNT = 8;

// Standard enemy behaviours, one row per id from 0; the row count is the first stage id for
// enemies, and the check below holds it equal to STD_ENEMY_TYPE_COUNT. A null entry gives the id
// no behaviour in that set: id 4 runs only in the second set, ids 13 and 14 only in the first, and
// ids 18 and 19 in neither. Ids 20 and 21 share one function in both sets.
constexpr EnemyBehaviour kEnemyStdBehaviours[][2] = {
    //        STDSET_1, STDSET_2
    /*  0 */ {EnemyStd_Jet, EnemyStd_JetSet2},
    /*  1 */ {EnemyStd_Walker, EnemyStd_Walker},
    /*  2 */ {EnemyStd_JumpingWalker, EnemyStd_JumpingWalker},
    /*  3 */ {EnemyStd_CannonWalker, EnemyStd_CannonWalker},
    /*  4 */ {nullptr, EnemyStd_HeavyWalker},
    /*  5 */ {EnemyStd_Bouncer, EnemyStd_Bouncer},
    /*  6 */ {EnemyStd_Turret, EnemyStd_Turret},
    /*  7 */ {EnemyStd_Launcher, EnemyStd_Launcher},
    /*  8 */ {EnemyStd_MortarWalker, EnemyStd_GunPod},
    /*  9 */ {EnemyStd_Drone, EnemyStd_Drone},
    /* 10 */ {EnemyStd_ShootingFlyer, EnemyStd_ShootingFlyerSet2},
    /* 11 */ {EnemyStd_SurfaceGunner, EnemyStd_SurfaceGunner},
    /* 12 */ {EnemyStd_SwarmFlyer, EnemyStd_SwarmFlyerSet2},
    /* 13 */ {EnemyStd_BeamStrider, nullptr},
    /* 14 */ {EnemyStd_SurfaceGunnerB, nullptr},
    /* 15 */ {EnemyStd_GunWalker, EnemyStd_SprayPod},
    /* 16 */ {nullptr, EnemyStd_LegWalkerA},
    /* 17 */ {nullptr, EnemyStd_LegWalkerB},
    /* 18 */ {nullptr, nullptr},
    /* 19 */ {nullptr, nullptr},
    /* 20 */ {EnemyStd_FadingShipImage, EnemyStd_FadingShipImage},
    /* 21 */ {EnemyStd_FadingShipImage, EnemyStd_FadingShipImage},
    /* 22 */ {EnemyStd_MusicCue, EnemyStd_MusicCue},
    /* 23 */ {EnemyStd_BreakableBlock, EnemyStd_BreakableBlock},
};

// Stage enemy behaviours: row s - 1 holds stage s, and column c holds id 24 + c, so one id means a
// different enemy in each stage. For example, id 26 looked up in stage 8 is column 2 of the last
// row, EnemyS8_ReturningBoss, while in stage 1 it is EnemyS1_FallingCeiling. Rows are padded with
// nulls to eleven columns; a padded id returns null exactly like an id past the end.
constexpr EnemyBehaviour kEnemyStageBehaviours[STAGE_COUNT][11] = {
    {   // stage 1
        EnemyS1_Boss,                        // 24
        EnemyS1_ContainerCrawler,            // 25
        EnemyS1_FallingCeiling,              // 26
        EnemyS1_BackdropObstacle,            // 27
        EnemyS1_Walker,                      // 28
        EnemyS1_CrawlerHatch,                // 29
        EnemyS1_MidBoss,                     // 30
        EnemyS1_WallHatch,                   // 31
        EnemyS1_DrillCar,                    // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 2
        EnemyS2_Boss,                        // 24
        EnemyS2_HangingCeiling,              // 25
        EnemyS2_MidBoss1,                    // 26
        EnemyS2_Hammer,                      // 27
        EnemyS2_ArmCrawler,                  // 28
        EnemyS2_CrawlerHatch,                // 29
        EnemyS2_MidBoss2,                    // 30
        EnemyS2_WallBlade,                   // 31
        EnemyS2_Guillotine,                  // 32
        EnemyS2_NotEasyMarker,               // 33
        nullptr,                             // 34
    },
    {   // stage 3
        EnemyS3_Boss,                        // 24
        EnemyS3_Maze,                        // 25
        EnemyS3_MazeBlock,                   // 26
        EnemyS3_MidBoss,                     // 27
        EnemyS3_MazeWall,                    // 28
        EnemyS3_BossHalf,                    // 29
        EnemyS3_RingTurretA,                 // 30
        EnemyS3_RingTurretB,                 // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 4
        EnemyS4_Boss,                        // 24
        EnemyS4_Egg,                         // 25
        EnemyS4_Hatchling,                   // 26
        EnemyS4_Gunner,                      // 27
        EnemyS4_Pod,                         // 28
        EnemyS4_MidBoss,                     // 29
        EnemyS4_SmallGunner,                 // 30
        nullptr,                             // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 5
        EnemyS5_Boss,                        // 24
        EnemyS5_GravityBlock,                // 25
        EnemyS5_GravitySwitch,               // 26
        EnemyS5_Water,                       // 27
        EnemyS5_MidBoss,                     // 28
        EnemyS5_TurretPod,                   // 29
        EnemyS5_Swimmer,                     // 30
        EnemyS5_FlyerLauncher,               // 31
        EnemyS5_Crawler,                     // 32
        EnemyS5_TurretCarrier,               // 33
        EnemyS5_ArmTrap,                     // 34
    },
    {   // stage 6
        EnemyS6_Boss,                        // 24
        EnemyS6_RegenWallSpawner,            // 25
        EnemyS6_RegenWallBlock,              // 26
        EnemyS6_WallCrusher,                 // 27
        EnemyS6_CorridorCrawler,             // 28
        EnemyS6_Launcher,                    // 29
        EnemyS6_MidBoss,                     // 30
        EnemyS6_Chaser,                      // 31
        EnemyS6_SteamPipe,                   // 32
        EnemyS6_ChaserHatch,                 // 33
        EnemyS6_Gunship,                     // 34
    },
    {   // stage 7
        EnemyS7_FirstBoss,                   // 24
        EnemyS7_FourthBoss,                  // 25
        EnemyS7_ThirdBoss,                   // 26
        EnemyS7_DrillCar,                    // 27
        EnemyS7_SecondBossNormal,            // 28
        EnemyS7_SecondBossHard,              // 29
        EnemyS7_SecondBossUltra,             // 30
        EnemyS7_RingDrone,                   // 31
        EnemyS7_RingDroneLarge,              // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 8
        EnemyS8_StaffRoll,                   // 24
        EnemyS8_RescuedShip,                 // 25
        EnemyS8_ReturningBoss,               // 26
        EnemyS8_RescueShot,                  // 27
        EnemyS8_ExplosionStorm,              // 28
        EnemyS8_EndingFlash,                 // 29
        EnemyS8_Planet,                      // 30
        EnemyS8_Bombardment,                 // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
};

// Standard part behaviours by id from 0, with columns as for enemies. Ids 8 to 10 and 19 to 23 are
// null in both sets, so a part of such a type resolves to no behaviour whatever the set. Ids 6, 7
// and 14 to 16 exist only in the second set, and id 13 only in the first.
constexpr PartBehaviour kPartStdBehaviours[][2] = {
    //        STDSET_1, STDSET_2
    /*  0 */ {PartStd_PodGun, PartStd_PodGun},
    /*  1 */ {PartStd_BouncerGun, PartStd_BouncerGun},
    /*  2 */ {PartStd_WalkerLeg, PartStd_WalkerLeg},
    /*  3 */ {PartStd_WalkerGun, PartStd_WalkerGun},
    /*  4 */ {PartStd_JumperLeg, PartStd_JumperLeg},
    /*  5 */ {PartStd_JumperLaser, PartStd_JumperLaser},
    /*  6 */ {nullptr, PartStd_HeavyWalkerLeg},
    /*  7 */ {nullptr, PartStd_HeavyWalkerJoint},
    /*  8 */ {nullptr, nullptr},
    /*  9 */ {nullptr, nullptr},
    /* 10 */ {nullptr, nullptr},
    /* 11 */ {PartStd_CannonWalkerPart, PartStd_CannonWalkerPart},
    /* 12 */ {PartStd_GunWalkerLeg, PartStd_SwarmFlyerGun},
    /* 13 */ {PartStd_MortarWalkerPart, nullptr},
    /* 14 */ {nullptr, PartStd_LegWalkerALeg},
    /* 15 */ {nullptr, PartStd_LegWalkerBLeg},
    /* 16 */ {nullptr, PartStd_SprayGun},
    /* 17 */ {PartStd_StriderLeg, PartStd_PodAimedGun},
    /* 18 */ {PartStd_StriderBeamGun, PartStd_StriderBeamGun},
    /* 19 */ {nullptr, nullptr},
    /* 20 */ {nullptr, nullptr},
    /* 21 */ {nullptr, nullptr},
    /* 22 */ {nullptr, nullptr},
    /* 23 */ {nullptr, nullptr},
};

// Stage part behaviours, ids 24 to 34 as for enemies. In stage 8 the ids match the values the
// ending's code passes when attaching pieces: 25 is PartS8_Fire for the storm's FIRE_PART, 26 is
// PartS8_ReturningBossPart for BOSS_PART, and 27 is PartS8_PlanetDamage for PLANET_DAMAGE_PART.
constexpr PartBehaviour kPartStageBehaviours[STAGE_COUNT][11] = {
    {   // stage 1
        PartS1_BossTurret,                   // 24
        PartS1_ContainerHull,                // 25
        PartS1_MidBossTurret,                // 26
        PartS1_BossCore,                     // 27
        PartS1_WalkerLeg,                    // 28
        PartS1_WalkerGun,                    // 29
        PartS1_DrillCarPart,                 // 30
        nullptr,                             // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 2
        PartS2_MidBoss1Turret,               // 24
        PartS2_HammerHead,                   // 25
        PartS2_AimingArm,                    // 26
        PartS2_BossSegment,                  // 27
        PartS2_MidBoss2Part,                 // 28
        PartS2_HangingCeilingPart,           // 29
        PartS2_GuillotineBlade,              // 30
        nullptr,                             // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 3
        PartS3_MidBossBeamTurret,            // 24
        PartS3_BossGun,                      // 25
        PartS3_SplitBossLeg,                 // 26
        PartS3_RingPieceA,                   // 27
        PartS3_RingPieceB,                   // 28
        nullptr,                             // 29
        nullptr,                             // 30
        nullptr,                             // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 4
        PartS4_PodPetal,                     // 24
        PartS4_PodCore,                      // 25
        PartS4_MidBossArm,                   // 26
        PartS4_MidBossArmStrip,              // 27
        PartS4_MidBossBody,                  // 28
        PartS4_MidBossWeakPoint,             // 29
        PartS4_BossSection,                  // 30
        PartS4_BossArmGun,                   // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
    {   // stage 5
        PartS5_BossBody,                     // 24
        PartS5_BossSegment,                  // 25
        PartS5_GravitySwitchSegment,         // 26
        PartS5_MidBossSegment,               // 27
        PartS5_PodTurret,                    // 28
        PartS5_WaterSurface,                 // 29
        PartS5_WaterfallFoot,                // 30
        PartS5_CarrierHull,                  // 31
        PartS5_CarrierTurret,                // 32
        PartS5_CarrierCore,                  // 33
        PartS5_TrapArm,                      // 34
    },
    {   // stage 6
        PartS6_BossCannon,                   // 24
        PartS6_BossRail,                     // 25
        PartS6_RegenWallPiece,               // 26
        PartS6_BeamTurret,                   // 27
        PartS6_CrawlerSegment,               // 28
        PartS6_MidBossPart,                  // 29
        nullptr,                             // 30
        PartS6_ChaserCore,                   // 31
        PartS6_BossPlate,                    // 32
        PartS6_BossJet,                      // 33
        PartS6_ShipPiece,                    // 34
    },
    {   // stage 7
        PartS7_FirstBossBody,                // 24
        PartS7_FirstBossArm,                 // 25
        PartS7_ThirdBossPart,                // 26
        PartS7_Drill,                        // 27
        PartS7_FirstBossTurret,              // 28
        PartS7_FourthBossPart,               // 29
        PartS7_FourthBossGun,                // 30
        PartS7_SecondBossPiece,              // 31
        PartS7_SecondBossNormalPart,         // 32
        PartS7_SecondBossHardPart,           // 33
        PartS7_BossShield,                   // 34
    },
    {   // stage 8
        PartS8_ShipJet,                      // 24
        PartS8_Fire,                         // 25
        PartS8_ReturningBossPart,            // 26
        PartS8_PlanetDamage,                 // 27
        nullptr,                             // 28
        nullptr,                             // 29
        nullptr,                             // 30
        nullptr,                             // 31
        nullptr,                             // 32
        nullptr,                             // 33
        nullptr,                             // 34
    },
};

// Standard bullet behaviours, ids 0 to 15. Several entries reuse another id's function: id 2's
// second column and id 1 both run BulletStd_Straight, id 11's second column runs
// BulletStd_Accelerating as id 0 does, and id 13's first column runs BulletStd_LongShot as id 3
// does. Only id 7 lacks a behaviour, and only in the first set.
constexpr BulletBehaviour kBulletStdBehaviours[][2] = {
    //        STDSET_1, STDSET_2
    /*  0 */ {BulletStd_Accelerating, BulletStd_Accelerating},
    /*  1 */ {BulletStd_Straight, BulletStd_Straight},
    /*  2 */ {BulletStd_MediumShot, BulletStd_Straight},
    /*  3 */ {BulletStd_LongShot, BulletStd_LongShot},
    /*  4 */ {BulletStd_Homing, BulletStd_BeamMuzzle},
    /*  5 */ {BulletStd_SmallShot, BulletStd_SmallShot},
    /*  6 */ {BulletStd_Grenade, BulletStd_GrenadeSet2},
    /*  7 */ {nullptr, BulletStd_AimedShot},
    /*  8 */ {BulletStd_LaserSegment, BulletStd_LaserSegment},
    /*  9 */ {BulletStd_LaserHead, BulletStd_LaserHeadSet2},
    /* 10 */ {BulletStd_Pellet, BulletStd_Pellet},
    /* 11 */ {BulletStd_LargeShot, BulletStd_Accelerating},
    /* 12 */ {BulletStd_BigOrb, BulletStd_LongShotSet2},
    /* 13 */ {BulletStd_LongShot, BulletStd_LongShotSet2},
    /* 14 */ {BulletStd_DebrisA, BulletStd_DebrisA},
    /* 15 */ {BulletStd_DebrisB, BulletStd_DebrisB},
};

// Stage bullet behaviours: with sixteen standard bullet ids, column c holds id 16 + c, and ten
// columns reach id 25. Stage 1 resolves none of them. Stage 7 fills ids 18, 22, 23 and 25 with
// standard functions, and stage 6 gives ids 20 and 22 the same function. In stage 8, id 16 is
// BulletS8_FatalShot, the FATAL_SHOT value that the returning boss's gun spawns.
constexpr BulletBehaviour kBulletStageBehaviours[STAGE_COUNT][10] = {
    {   // stage 1
        nullptr,                             // 16
        nullptr,                             // 17
        nullptr,                             // 18
        nullptr,                             // 19
        nullptr,                             // 20
        nullptr,                             // 21
        nullptr,                             // 22
        nullptr,                             // 23
        nullptr,                             // 24
        nullptr,                             // 25
    },
    {   // stage 2
        BulletS2_BossBall,                   // 16
        nullptr,                             // 17
        nullptr,                             // 18
        nullptr,                             // 19
        nullptr,                             // 20
        nullptr,                             // 21
        nullptr,                             // 22
        nullptr,                             // 23
        nullptr,                             // 24
        nullptr,                             // 25
    },
    {   // stage 3
        BulletS3_Homing,                     // 16
        BulletS3_Splitter,                   // 17
        BulletS3_RingShotA,                  // 18
        BulletS3_RingShotB,                  // 19
        nullptr,                             // 20
        nullptr,                             // 21
        nullptr,                             // 22
        nullptr,                             // 23
        nullptr,                             // 24
        nullptr,                             // 25
    },
    {   // stage 4
        BulletS4_Small,                      // 16
        BulletS4_Homing,                     // 17
        BulletS4_Grenade,                    // 18
        BulletS4_BossChargeShot,             // 19
        BulletS4_Straight,                   // 20
        nullptr,                             // 21
        nullptr,                             // 22
        nullptr,                             // 23
        nullptr,                             // 24
        nullptr,                             // 25
    },
    {   // stage 5
        BulletS5_Curving,                    // 16
        BulletS5_StopAndAim,                 // 17
        BulletS5_Braking,                    // 18
        BulletS5_Homing,                     // 19
        nullptr,                             // 20
        nullptr,                             // 21
        nullptr,                             // 22
        nullptr,                             // 23
        nullptr,                             // 24
        nullptr,                             // 25
    },
    {   // stage 6
        BulletS6_Small,                      // 16
        BulletS6_NapalmBlast,                // 17
        BulletS6_Napalm,                     // 18
        BulletS6_Straight,                   // 19
        BulletS6_Long,                       // 20
        BulletS6_BossChargeShot,             // 21
        BulletS6_Long,                       // 22
        nullptr,                             // 23
        nullptr,                             // 24
        nullptr,                             // 25
    },
    {   // stage 7
        BulletS7_Blast,                      // 16
        BulletS7_ShieldBlast,                // 17
        BulletStd_LaserSegment,              // 18
        BulletS7_LaserHead,                  // 19
        BulletS7_BossChargeShot,             // 20
        BulletS7_Aimed,                      // 21
        BulletStd_MediumShot,                // 22
        BulletStd_LongShotSet2,              // 23
        BulletS7_Big,                        // 24
        BulletStd_Pellet,                    // 25
    },
    {   // stage 8
        BulletS8_FatalShot,                  // 16
        nullptr,                             // 17
        nullptr,                             // 18
        nullptr,                             // 19
        nullptr,                             // 20
        nullptr,                             // 21
        nullptr,                             // 22
        nullptr,                             // 23
        nullptr,                             // 24
        nullptr,                             // 25
    },
};

// One lookup serves all three kinds. The template arguments are deduced from the array types:
// StdTypes is the standard row count and so the first stage id, and StageTypes is the stage
// table's width. Traced for enemies, where StdTypes is 24 and StageTypes is 11: id 5 with STDSET_1
// gives stdTable[5][0]; id 26 in stage 8 gives column 2, which is stageTable[7][2]; id 35 gives
// column 11, which is out of range, so the result is null.
template <typename Behaviour, int StdTypes, int StageTypes>
Behaviour Lookup(const Behaviour (&stdTable)[StdTypes][2],
                 const Behaviour (&stageTable)[STAGE_COUNT][StageTypes], int32_t typeId,
                 int standardSet, int stage)
{
    // Negative ids are refused before they can index the standard table from below.
    if (typeId < 0) return nullptr;
    // Every set but the first runs the second set's behaviours.
    if (typeId < StdTypes) return stdTable[typeId][standardSet == STDSET_1 ? 0 : 1];
    // Stage ids count from zero again after the last standard id.
    const int32_t column = typeId - StdTypes;
    // Bounds both indexes of the stage table before reading it: ids past the last column and stage
    // numbers outside 1 to 8 give null. The standard set plays no part here, so a stage id
    // resolves the same in every set.
    if (column >= StageTypes || stage < 1 || stage > STAGE_COUNT) return nullptr;
    // Stages count from 1, rows from 0.
    return stageTable[stage - 1][column];
}

// One row per standard id: adding or removing a row without changing the matching count constant,
// or the reverse, stops the build, since ids index these tables directly.
static_assert(std::size(kEnemyStdBehaviours) == STD_ENEMY_TYPE_COUNT);
static_assert(std::size(kPartStdBehaviours) == STD_PART_TYPE_COUNT);
static_assert(std::size(kBulletStdBehaviours) == STD_BULLET_TYPE_COUNT);
// The stage table must end exactly at the last enemy id: 24 + 11 - 1 = 34. Only row 0 is measured,
// which covers every row because the array type fixes all rows at one width.
static_assert(STD_ENEMY_TYPE_COUNT + std::size(kEnemyStageBehaviours[0]) - 1 == LAST_ENEMY_TYPE);
// For parts the same sum gives 24 + 11 - 1 = 34.
static_assert(STD_PART_TYPE_COUNT + std::size(kPartStageBehaviours[0]) - 1 == LAST_PART_TYPE);
// For bullets, 16 standard ids and 10 columns give 16 + 10 - 1 = 25.
static_assert(STD_BULLET_TYPE_COUNT + std::size(kBulletStageBehaviours[0]) - 1 == LAST_BULLET_TYPE);

} // namespace

// Returns the enemy behaviour for a type id in the given standard set and stage, or null. For
// example, id 4 gives null in STDSET_1 and EnemyStd_HeavyWalker in any other set, whatever the
// stage.
EnemyBehaviour EnemyBehaviourFor(int32_t typeId, int standardSet, int stage)
{
    // The stage argument is read only for ids 24 and above.
    return Lookup(kEnemyStdBehaviours, kEnemyStageBehaviours, typeId, standardSet, stage);
}

// Returns the part behaviour, resolved the same way. The same stage id names different parts in
// different stages: id 26 is PartS8_ReturningBossPart in stage 8 and PartS7_ThirdBossPart in stage
// 7.
PartBehaviour PartBehaviourFor(int32_t typeId, int standardSet, int stage)
{
    return Lookup(kPartStdBehaviours, kPartStageBehaviours, typeId, standardSet, stage);
}

// Returns the bullet behaviour, resolved the same way with stage ids starting at 16. In stage 1
// every id from 16 to 25 returns null, and in stage 7 id 18 returns the standard
// BulletStd_LaserSegment.
BulletBehaviour BulletBehaviourFor(int32_t typeId, int standardSet, int stage)
{
    return Lookup(kBulletStdBehaviours, kBulletStageBehaviours, typeId, standardSet, stage);
}
