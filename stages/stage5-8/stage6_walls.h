// What the stage 6 wall objects share with those that break them.
#pragma once

#include "playfield/object_records.h"

// The brick's jitter, by its list index.
void OffsetRegenWallPiece(Part* part);
// Frames a broken brick waits before it grows back, by difficulty.
int32_t RegenWallWait();

// Moves an enemy by its velocity, breaks every brick within reach of its circle, and stops
// it at a map wall; answers the wall's surface angle, or -1.
int16_t MoveAndBreakRegenWalls(Enemy* enemy, int16_t radius);
