// The shot of the standard enemies' guns (SpawnStdEnemyBullet's, as the part
// behaviours use it): nothing while the stage is cleared or when the point lies more than
// 16 pixels outside the view; otherwise a bullet of the kind in slot group 128..383 first,
// then 0..127, at speed 2 x BalancedBulletSpeed(0, v), with cull margin 64.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

Bullet* SpawnStdPartShot(int32_t kind, double x, double y, int32_t angle, double baseSpeed);
