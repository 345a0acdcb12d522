// The shot of the stage-independent enemies and their guns.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// A bullet of the kind at a map position, its speed twice the difficulty's speed for the
// base speed, tried in slots 128-383 before 0-127. Nothing while the stage is cleared, for
// a point more than 16 pixels outside the view, or when the pool is full (null).
Bullet* SpawnStdEnemyBullet(int32_t kind, double x, double y, double angle, double baseSpeed);
