// The stage 5 turret carrier as the other stage 5 objects see it.
#pragma once

#include "playfield/object_records.h"

// The carrier in gBossSlot, or null: the slot may have been freed or taken by something
// else since it was published.
Enemy* S5CarrierOnField();
