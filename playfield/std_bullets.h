// The bullets that do not depend on the stage: plain, accelerating, homing and lobbed
// shots, lasers, pellets and the debris that explosions throw.
// Each runs once a frame for the one record its type dispatcher hands it.
#pragma once

#include "playfield/object_records.h"

void BulletStd_Accelerating(Bullet* bullet);          // set 1 type 0; set 2 type 0, 11
void BulletStd_Straight(Bullet* bullet);              // set 1 type 1; set 2 type 1, 2
void BulletStd_MediumShot(Bullet* bullet);            // set 1 type 2; stage 7 type 22
void BulletStd_LongShot(Bullet* bullet);              // set 1 type 3, 13; set 2 type 3
void BulletStd_Homing(Bullet* bullet);                // set 1 type 4
void BulletStd_BeamMuzzle(Bullet* bullet);            // set 2 type 4
void BulletStd_SmallShot(Bullet* bullet);             // type 5 in both sets
void BulletStd_Grenade(Bullet* bullet);               // set 1 type 6
void BulletStd_GrenadeSet2(Bullet* bullet);           // set 2 type 6
void BulletStd_AimedShot(Bullet* bullet);             // set 2 type 7
void BulletStd_LaserSegment(Bullet* bullet);          // type 8 in both sets; stage 7 type 18
void BulletStd_LaserHead(Bullet* bullet);             // set 1 type 9
void BulletStd_LaserHeadSet2(Bullet* bullet);         // set 2 type 9
// A stage's own beam on a gun part, grown and cut as the set-2 head is, but drawn with its
// own beam image, fed with segments of its own type, and grown only while its tip stays
// within width + activeMargin of the view.
void StepGunBeamHead(Bullet* bullet, int16_t beamImage, int32_t segmentType, double activeMargin);
void BulletStd_Pellet(Bullet* bullet);                // type 10 in both sets; stage 7 type 25
void BulletStd_LargeShot(Bullet* bullet);             // set 1 type 11
void BulletStd_BigOrb(Bullet* bullet);                // set 1 type 12
void BulletStd_LongShotSet2(Bullet* bullet);          // set 2 type 12, 13; stage 7 type 23
void BulletStd_DebrisA(Bullet* bullet);               // type 14 in both sets
void BulletStd_DebrisB(Bullet* bullet);               // type 15 in both sets
