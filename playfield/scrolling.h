// The view's way through the stage map: direction and speed, the view rectangle, the two
// scroll loops, the background parallax, and spawning from the map at the leading edge.
#pragma once

#include <cstdint>

#include "playfield/scroll_state.h"

extern int32_t gViewLeft, gViewTop, gViewRight, gViewBottom;
extern uint16_t gScrollDir;
extern double gScrollSpeed;
extern uint8_t gViewMoved;
extern int16_t gLoopIndex;
extern uint8_t gLoopDone[2];
extern double gBgScrollX[2], gBgScrollY[2];
extern double gBgParallaxDivisor[2];
extern double gSavedScrollSpeed;
extern int16_t gBossSlot;
extern int16_t gBossScrollDir;

void UpdateScroll();
void ReadScrollChips(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow,
                     int16_t* jumpX, int16_t* jumpY);
void SpawnMapEnemies(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow,
                     int32_t skipColumn, uint8_t flaggedOnly);
void WrapBackgroundLayer(int16_t layer);
