// The per-frame update of the enemy bullets.
#pragma once

#include <cstdint>

void UpdateBulletRange(int16_t first, int16_t end);   // slots first..end-1
