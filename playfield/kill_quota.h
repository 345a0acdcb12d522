// The stage's kill quota: the bosses counted from the map. The end that first reaches the
// quota while it is armed clears the stage.
#pragma once

#include "playfield/object_records.h"

// Counts the end of a quota enemy (removed: escaped; destroyed: a kill) once.
void CountQuotaEnd(Enemy* enemy);
