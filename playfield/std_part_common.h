// Shared between the standard part files: the guns that types 11, 13, 14 and 15 carry
// beside their legs, chosen by the spawn frame, which the part keeps from its first frame.
#pragma once

#include "playfield/object_records.h"

void StdCannonGun(Part* part);                      // type 11, spawn frame 8 or more
void StdMortarGun(Part* part);                      // type 13, spawn frame 8
void StdLegWalkerGun(Part* part, bool walkerB);     // types 14 and 15, spawn frame 6

// The spawn frame as the part had it on PART_NEW (Part.frame changes afterwards).
int32_t SpawnFrameOf(Part* part);
