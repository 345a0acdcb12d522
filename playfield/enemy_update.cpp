// Stand-in until the enemy update lands: enemies stand still.
#include "playfield/enemy_update.h"

void UpdateEnemy(Enemy*, uint16_t) {}
void UpdateEnemyRange(int16_t, int16_t, double, double) {}

uint8_t gQuotaArmed = 0;
uint8_t gBossPresent = 0;
