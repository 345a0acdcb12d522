// The view's own motion through the stage map: a direction and a speed, changed by the
// scroll-control chips as they pass the view's trailing edge, by bosses and by two scroll
// loops; the enemies placed on the map appear as their row or column enters at the
// leading edge. Also the two parallax background layers and the per-stage background
// events. gScrollX, gScrollY live in scroll_state.h.
#pragma once

#include <cstdint>

constexpr int BG_LAYER_COUNT = 2;
constexpr int32_t NO_SKIP_COLUMN = INT32_MIN;

extern uint16_t gScrollDir;        // 0..1023; 0 moves the view toward +x
extern double gScrollSpeed;        // pixels a frame
// Map pixels of the view's edges: left, top = trunc(-gScrollX), trunc(-gScrollY).
extern int32_t gViewLeft;
extern int32_t gViewTop;
extern int32_t gViewRight;
extern int32_t gViewBottom;
extern uint8_t gViewMoved;         // 1 in the frame the view jumped back at a loop end

extern int16_t gLoopIndex;         // -1 none, else the scroll loop in force
extern uint8_t gLoopDone[2];       // set by stage objects to release a loop

extern double gBgScrollX[BG_LAYER_COUNT];
extern double gBgScrollY[BG_LAYER_COUNT];
extern double gBgParallaxDivisor[BG_LAYER_COUNT];
extern int16_t gBgColumns[BG_LAYER_COUNT];
extern uint8_t gBgLoopX[BG_LAYER_COUNT];
extern uint8_t gBgLoopY[BG_LAYER_COUNT];
extern uint8_t gBgVisible[BG_LAYER_COUNT];
extern int16_t gBgShiftX[BG_LAYER_COUNT];
extern int16_t gBgShiftY[BG_LAYER_COUNT];
extern int32_t gBgColumnBase[BG_LAYER_COUNT];
extern int16_t gBgMode;
extern uint8_t gFrontTilesBeforeBand5;

// A boss that holds the scroll (stage 2): its slot (-1 none), its direction and the
// speed it wants.
extern int16_t gBossSlot;
extern int16_t gBossScrollDir;
extern double gSavedScrollSpeed;

// Recomputes gViewLeft/Top/Right/Bottom from gScrollX, gScrollY.
void UpdateViewEdges();

// The per-frame step: move the view and the background layers, advance the checkpoint,
// read the control chips at the trailing edge, spawn the placements at the leading edge,
// apply the stage's background events; then the music: the stage tune again two frames
// into a stage or a respawn when nothing plays, and a track after its finished intro.
void UpdateScroll();

// Reads the scroll-control chips of a rectangle (both ranges inclusive), columns outer.
// A loop end writes the jump back, in tiles, to jumpX and jumpY (left alone otherwise).
void ReadScrollChips(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow, int16_t* jumpX,
                     int16_t* jumpY);

// Spawns the enemies placed in a rectangle (inclusive), each at its tile centre, every
// time it is passed; with flaggedOnly only the cells flagged for a restart.
void SpawnMapEnemies(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow,
                     int32_t skipColumn, uint8_t flaggedOnly);

void UpdateParallaxOffsets();
void WrapBackgroundLayer(int16_t layer);

// What is thrown upward is thrown downward while gravity is inverted.
int16_t MirrorAngleForGravity(int16_t angle);
