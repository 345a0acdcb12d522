// Stand-in until the scene drawing lands: nothing is drawn.
#include "playfield/scene_drawing.h"

void DrawBackgroundLayer(int16_t) {}
void DrawMapTileLayer(uint8_t, uint16_t) {}
void DrawPlayerShip() {}
void DrawDecoyAndCursor() {}
void DrawEnemy(Enemy*) {}
void DrawFlyer(Flyer*) {}
void DrawBanners(int16_t) {}
void DrawHearts(int16_t) {}
void DrawPlayerShot(int16_t) {}
void DrawBullet(Bullet*) {}
void DrawShakeBars() {}
void DrawHud() {}
void DrawFrozenFrame() {}

int16_t gBackTileSplitChip = 128;
int16_t gTerrainSplitChip = 256;
