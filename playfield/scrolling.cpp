// Stand-in until scrolling lands: the view stands still and nothing spawns from the map.
#include "playfield/scrolling.h"

int32_t gViewLeft = 0, gViewTop = 0, gViewRight = 768, gViewBottom = 384;
uint16_t gScrollDir = 0;
double gScrollSpeed = 0.0;
uint8_t gViewMoved = 0;
int16_t gLoopIndex = -1;
uint8_t gLoopDone[2] = {};
double gBgScrollX[2] = {}, gBgScrollY[2] = {};
double gBgParallaxDivisor[2] = {1.0, 1.0};
double gSavedScrollSpeed = 0.0;
int16_t gBossSlot = -1;
int16_t gBossScrollDir = -1;

void UpdateScroll() {}
void ReadScrollChips(int32_t, int32_t, int32_t, int32_t, int16_t* jumpX, int16_t* jumpY)
{
    if (jumpX) *jumpX = 0;
    if (jumpY) *jumpY = 0;
}
void SpawnMapEnemies(int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t) {}
void WrapBackgroundLayer(int16_t) {}
