// The frame of the enemy bullets: each bullet's behaviour by type, its drawing, and the
// rules common to every bullet: the shield and the ship, walls and obstacles, and removal
// off view.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

// Slots [first, end) in order; a range is kept inside the pool.
void UpdateBulletRange(int16_t first, int16_t end);

// The shared end of a dying bullet: it stays where it is on the screen and shows
// animation frames 8 to 11, one every third frame of its age, then goes.
void StepBulletDying(Bullet* bullet);
