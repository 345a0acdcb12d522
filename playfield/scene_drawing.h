// Drawing of the play field. Every routine here only draws (apart from the hit-flash
// timers and part brightness), never draws random numbers, and draws nothing while a
// replay is fast-forwarded, so skipping them leaves the game exactly where it was.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

void DrawBackgroundLayer(int16_t layer);             // 0 far, 1 near
// grid 1 terrain, else rear tiles; pass 0 the chips at or above the grid's split chip,
// pass 1 the others.
void DrawMapTileLayer(uint8_t grid, uint16_t pass);
void DrawPlayerShip();
void DrawDecoyAndCursor();
void DrawEnemy(Enemy* enemy);
// One part of an enemy, at the brightness DrawEnemy gave it for its pass.
void DrawPart(Part* part, Enemy* owner);
void DrawFlyer(Flyer* flyer);
void DrawEffect(int16_t slot);
void DrawBanners(int16_t entry);
void DrawHearts(int16_t slot);
void DrawPlayerShot(int16_t slot);
void DrawBullet(Bullet* bullet);
void DrawShakeBars();
// The scene as it stands, without updating anything: pause menu and warp aiming. It ends
// with what the program draws over the play field, handed in from above.
void DrawFrozenFrame();
void SetFrozenFrameOverlay(void (*drawOverlays)());

// Where the rear-tile and terrain layers split between the back and the front (256: all
// chips in one pass); whether the front passes come before band 5 is in map_scroll.h.
extern int16_t gBackTileSplitChip;
extern int16_t gTerrainSplitChip;
