// What the stage 6 wall objects share with those that break them.
#pragma once

#include "playfield/object_records.h"

// The brick's jitter, by its list index.
void OffsetRegenWallPiece(Part* part);
// Frames a broken brick waits before it grows back, by difficulty.
int32_t RegenWallWait();
