// The bullets that do not depend on the stage: plain, accelerating, homing and lobbed
// shots, lasers, pellets and the debris that explosions throw.
// A behaviour whose object is not built yet leaves its record to the common update steps.
#include "playfield/std_bullets.h"

void BulletStd_Accelerating(Bullet*) {}
void BulletStd_Straight(Bullet*) {}
void BulletStd_MediumShot(Bullet*) {}
void BulletStd_LongShot(Bullet*) {}
void BulletStd_Homing(Bullet*) {}
void BulletStd_BeamMuzzle(Bullet*) {}
void BulletStd_SmallShot(Bullet*) {}
void BulletStd_Grenade(Bullet*) {}
void BulletStd_GrenadeSet2(Bullet*) {}
void BulletStd_AimedShot(Bullet*) {}
void BulletStd_LaserSegment(Bullet*) {}
void BulletStd_LaserHead(Bullet*) {}
void BulletStd_LaserHeadSet2(Bullet*) {}
void BulletStd_Pellet(Bullet*) {}
void BulletStd_LargeShot(Bullet*) {}
void BulletStd_BigOrb(Bullet*) {}
void BulletStd_LongShotSet2(Bullet*) {}
void BulletStd_DebrisA(Bullet*) {}
void BulletStd_DebrisB(Bullet*) {}
