// The enemies that do not depend on the stage: fliers, walkers, turrets, launchers and the
// fixed and special objects, some in a second form for standard set 2.
// Each runs once a frame for the one record its type dispatcher hands it.
#pragma once

#include "playfield/object_records.h"

void EnemyStd_Jet(Enemy* enemy);                      // set 1 type 0
void EnemyStd_JetSet2(Enemy* enemy);                  // set 2 type 0
void EnemyStd_Walker(Enemy* enemy);                   // type 1 in both sets
void EnemyStd_JumpingWalker(Enemy* enemy);            // type 2 in both sets
void EnemyStd_CannonWalker(Enemy* enemy);             // type 3 in both sets
void EnemyStd_HeavyWalker(Enemy* enemy);              // set 2 type 4
void EnemyStd_Bouncer(Enemy* enemy);                  // type 5 in both sets
void EnemyStd_Turret(Enemy* enemy);                   // type 6 in both sets
void EnemyStd_Launcher(Enemy* enemy);                 // type 7 in both sets
void EnemyStd_MortarWalker(Enemy* enemy);             // set 1 type 8
void EnemyStd_GunPod(Enemy* enemy);                   // set 2 type 8
void EnemyStd_Drone(Enemy* enemy);                    // type 9 in both sets
void EnemyStd_ShootingFlyer(Enemy* enemy);            // set 1 type 10
void EnemyStd_ShootingFlyerSet2(Enemy* enemy);        // set 2 type 10
void EnemyStd_SurfaceGunner(Enemy* enemy);            // type 11 in both sets
void EnemyStd_SwarmFlyer(Enemy* enemy);               // set 1 type 12
void EnemyStd_SwarmFlyerSet2(Enemy* enemy);           // set 2 type 12
void EnemyStd_BeamStrider(Enemy* enemy);              // set 1 type 13
void EnemyStd_SurfaceGunnerB(Enemy* enemy);           // set 1 type 14
void EnemyStd_GunWalker(Enemy* enemy);                // set 1 type 15
void EnemyStd_SprayPod(Enemy* enemy);                 // set 2 type 15
void EnemyStd_LegWalkerA(Enemy* enemy);               // set 2 type 16
void EnemyStd_LegWalkerB(Enemy* enemy);               // set 2 type 17
void EnemyStd_FadingShipImage(Enemy* enemy);          // type 20, 21 in both sets
void EnemyStd_MusicCue(Enemy* enemy);                 // type 22 in both sets
void EnemyStd_BreakableBlock(Enemy* enemy);           // type 23 in both sets
