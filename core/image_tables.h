// The image handle tables. Objects never hold an image: they name a row (their type or
// kind) and a cell (their frame), and drawing looks the handle up here. A cell holds 0
// when empty and -1 after a failed load; drawing either draws nothing.
#pragma once

#include <cstdint>

constexpr int OBJECT_IMAGE_ROWS = 35;        // enemies and parts: 0-23 standard set, 24-34 stage
constexpr int OBJECT_IMAGE_CELLS = 16;
constexpr int BULLET_IMAGE_ROWS = 26;        // 0-15 standard set, 16-25 stage
constexpr int EFFECT_IMAGE_ROWS = 33;        // 0-29 common, 30-32 stage
constexpr int ANIM_IMAGE_CELLS = 12;         // bullets, effects and weapons
constexpr int FLYER_IMAGE_ROWS = 4;
constexpr int WEAPON_IMAGE_ROWS = 16;
constexpr int LASER_TAIL_IMAGES = 10;        // 0 standard set (and 9 in set 1), 1-9 stage
constexpr int SHIP_IMAGES = 19;              // frames 0-16, arm 17, decoy 18
constexpr int FONT_CELLS = 96;               // the cell index is the character code
constexpr int MEDAL_IMAGES = 7;
constexpr int MAP_CHIP_IMAGES = 256;

extern int32_t gEnemyImages[OBJECT_IMAGE_ROWS][OBJECT_IMAGE_CELLS];
extern int32_t gPartImages[OBJECT_IMAGE_ROWS][OBJECT_IMAGE_CELLS];
extern int32_t gBulletImages[BULLET_IMAGE_ROWS][ANIM_IMAGE_CELLS];
extern int32_t gEffectImages[EFFECT_IMAGE_ROWS][ANIM_IMAGE_CELLS];
extern int32_t gFlyerImages[FLYER_IMAGE_ROWS][OBJECT_IMAGE_CELLS];
extern int32_t gWeaponImages[WEAPON_IMAGE_ROWS][ANIM_IMAGE_CELLS];
extern int32_t gLaserTailImages[LASER_TAIL_IMAGES];
extern int32_t gShipImages[SHIP_IMAGES];
extern int32_t gAimImages[3];                // cursor, warp ring 0, warp ring 1
extern int32_t gShieldImages[4];
extern int32_t gTargetImages[2];
extern int32_t gFontLarge[FONT_CELLS];       // highlighted
extern int32_t gFontSmall[FONT_CELLS];
extern int32_t gFontLarge2[FONT_CELLS];
extern int32_t gFontSmall2[FONT_CELLS];
extern int32_t gFontMini[FONT_CELLS];
extern int32_t gMedalImages[MEDAL_IMAGES];   // by rank digit 0..6
extern int32_t gItemImages[2][4];
extern int32_t gStatusFrameImage;
extern int32_t gLivesIcon;
extern int32_t gSaveSelectImage;
extern int32_t gPauseWindowImage;
extern int32_t gBossGaugeImages[2];          // bar, frame

enum MapChipSet : int { MAPCHIP_REAR_TILES = 0, MAPCHIP_TERRAIN = 1, MAPCHIP_BACKGROUND_FAR = 2,
                        MAPCHIP_BACKGROUND_NEAR = 3 };
extern int32_t gMapChipImages[4][MAP_CHIP_IMAGES];

extern uint8_t gStageImagesLoaded;
extern uint16_t gStageImagesStage;           // the stage whose rows are loaded, 0xFFFF none
extern uint8_t gMapImagesLoaded;
extern uint16_t gMapImagesStage;             // 0xFFFF none

// Every table by one number, so loading and releasing can be written once as data.
enum ImageTable : uint8_t {
    IMAGES_ENEMY, IMAGES_PART, IMAGES_BULLET, IMAGES_EFFECT, IMAGES_FLYER, IMAGES_LASER_TAIL,
    IMAGES_WEAPON, IMAGES_SHIP, IMAGES_AIM, IMAGES_SHIELD, IMAGES_TARGET, IMAGES_FONT_LARGE,
    IMAGES_FONT_SMALL, IMAGES_FONT_LARGE2, IMAGES_FONT_SMALL2, IMAGES_FONT_MINI, IMAGES_MEDAL,
    IMAGES_ITEM, IMAGES_STATUS_FRAME, IMAGES_LIVES_ICON, IMAGES_SAVE_SELECT, IMAGES_PAUSE_WINDOW,
    IMAGES_BOSS_GAUGE, IMAGES_MAP_CHIPS, IMAGE_TABLE_COUNT
};

struct ImageTableShape {
    int32_t* cells;     // row by row
    int rows;
    int cellsPerRow;
};
ImageTableShape ImageTableOf(int table);     // {null, 0, 0} for an unknown table

// The cell of a table by row and cell; null outside the table.
int32_t* ImageCellAt(int table, int row, int cell);

// The handle at a flat index (row x cells per row + cell) of a table; 0 outside it. Drawing
// uses this, so a frame past its row's end reaches the next row as the tables lie in
// memory, but never past the table.
int32_t ImageAtFlatIndex(int table, int64_t index);
inline int32_t ImageAtFlatIndex(int table, int64_t row, int64_t cell, int cellsPerRow)
{
    return ImageAtFlatIndex(table, row * cellsPerRow + cell);
}
