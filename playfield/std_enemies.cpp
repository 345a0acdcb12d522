// The enemies that do not depend on the stage: fliers, walkers, turrets, launchers and the
// fixed and special objects, some in a second form for standard set 2.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "playfield/std_enemies.h"

void EnemyStd_Jet(Enemy*) {}
void EnemyStd_JetSet2(Enemy*) {}
void EnemyStd_Walker(Enemy*) {}
void EnemyStd_JumpingWalker(Enemy*) {}
void EnemyStd_CannonWalker(Enemy*) {}
void EnemyStd_HeavyWalker(Enemy*) {}
void EnemyStd_Bouncer(Enemy*) {}
void EnemyStd_Turret(Enemy*) {}
void EnemyStd_Launcher(Enemy*) {}
void EnemyStd_MortarWalker(Enemy*) {}
void EnemyStd_GunPod(Enemy*) {}
void EnemyStd_Drone(Enemy*) {}
void EnemyStd_ShootingFlyer(Enemy*) {}
void EnemyStd_ShootingFlyerSet2(Enemy*) {}
void EnemyStd_SurfaceGunner(Enemy*) {}
void EnemyStd_SwarmFlyer(Enemy*) {}
void EnemyStd_SwarmFlyerSet2(Enemy*) {}
void EnemyStd_BeamStrider(Enemy*) {}
void EnemyStd_SurfaceGunnerB(Enemy*) {}
void EnemyStd_GunWalker(Enemy*) {}
void EnemyStd_SprayPod(Enemy*) {}
void EnemyStd_LegWalkerA(Enemy*) {}
void EnemyStd_LegWalkerB(Enemy*) {}
void EnemyStd_FadingShipImage(Enemy*) {}
void EnemyStd_MusicCue(Enemy*) {}
void EnemyStd_BreakableBlock(Enemy*) {}
