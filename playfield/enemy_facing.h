// Turning an enemy to face the point enemies aim at.
#pragma once

#include "playfield/object_records.h"

// Chooses the facing once, toward the aim point (the decoy while it is out, else the
// ship), and shows the turn frame of that facing every call.
void FaceAimPoint(Enemy* enemy);
