// Stand-in until the bullet update lands: bullets stand still.
#include "playfield/bullet_update.h"

void UpdateBulletRange(int16_t, int16_t) {}
