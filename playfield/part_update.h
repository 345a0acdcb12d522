// The frame of one part: its behaviour by type, then the steps common to every part
// (counters, recoil, the owner's hit flash, the player's shots, and following its owner's
// and its parent part's end). Its owner's update calls it for every listed part.
#pragma once

#include "playfield/object_records.h"

void UpdatePart(Part* part);
