// The parts of the stage-independent enemies: guns, beam guns and the segments of legs.
// Each runs once a frame for the one record its type dispatcher hands it.
#pragma once

#include "playfield/object_records.h"

void PartStd_PodGun(Part* part);                      // type 0 in both sets
void PartStd_BouncerGun(Part* part);                  // type 1 in both sets
void PartStd_WalkerLeg(Part* part);                   // type 2 in both sets
void PartStd_WalkerGun(Part* part);                   // type 3 in both sets
void PartStd_JumperLeg(Part* part);                   // type 4 in both sets
void PartStd_JumperLaser(Part* part);                 // type 5 in both sets
void PartStd_HeavyWalkerLeg(Part* part);              // set 2 type 6
void PartStd_HeavyWalkerJoint(Part* part);            // set 2 type 7
void PartStd_CannonWalkerPart(Part* part);            // type 11 in both sets
void PartStd_GunWalkerLeg(Part* part);                // set 1 type 12
void PartStd_SwarmFlyerGun(Part* part);               // set 2 type 12
void PartStd_MortarWalkerPart(Part* part);            // set 1 type 13
void PartStd_LegWalkerALeg(Part* part);               // set 2 type 14
void PartStd_LegWalkerBLeg(Part* part);               // set 2 type 15
void PartStd_SprayGun(Part* part);                    // set 2 type 16
void PartStd_StriderLeg(Part* part);                  // set 1 type 17
void PartStd_PodAimedGun(Part* part);                 // set 2 type 17
void PartStd_StriderBeamGun(Part* part);              // type 18 in both sets
