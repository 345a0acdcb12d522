// The gun emplacement's gun, a cell of the stage 6 ship-piece Part type.
#pragma once

#include "playfield/object_records.h"

void StepGunshipGun(Part* gun);
