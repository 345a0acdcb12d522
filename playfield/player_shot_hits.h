// The player's flying shots against one enemy or one part: each target tests the shots
// itself, once a frame, in its own update.
#pragma once

#include "playfield/object_records.h"

// The body of an active enemy, together with the parts that count as its body.
void TestPlayerShotsOnEnemy(Enemy* enemy);
// An active, placed part that takes its own damage.
void TestPlayerShotsOnPart(Part* part);
