/*
 * Holds the image handle tables and the stage and map load markers, and maps each ImageTable
 * number to a pointer, a row count and a cell count per row, so that every table can be reached in
 * the same way. ImageCellAt checks the row and the cell separately, while ImageAtFlatIndex checks
 * only the flat index against the size of the whole table. Both read the shape from ImageTableOf,
 * so an unknown table yields null or 0.
 */
#include "core/image_tables.h"

// Zero-initialised as globals, so each cell reads as empty until something loads it.
int32_t gEnemyImages[OBJECT_IMAGE_ROWS][OBJECT_IMAGE_CELLS];
int32_t gPartImages[OBJECT_IMAGE_ROWS][OBJECT_IMAGE_CELLS];
int32_t gBulletImages[BULLET_IMAGE_ROWS][ANIM_IMAGE_CELLS];
int32_t gEffectImages[EFFECT_IMAGE_ROWS][ANIM_IMAGE_CELLS];
int32_t gFlyerImages[FLYER_IMAGE_ROWS][OBJECT_IMAGE_CELLS];
int32_t gWeaponImages[WEAPON_IMAGE_ROWS][ANIM_IMAGE_CELLS];
int32_t gLaserTailImages[LASER_TAIL_IMAGES];
int32_t gShipImages[SHIP_IMAGES];
int32_t gAimImages[3];
int32_t gShieldImages[4];
int32_t gTargetImages[2];
int32_t gFontLarge[FONT_CELLS];
int32_t gFontSmall[FONT_CELLS];
int32_t gFontLarge2[FONT_CELLS];
int32_t gFontSmall2[FONT_CELLS];
int32_t gFontMini[FONT_CELLS];
int32_t gMedalImages[MEDAL_IMAGES];
int32_t gItemImages[2][4];
int32_t gStatusFrameImage;
int32_t gLivesIcon;
int32_t gSaveSelectImage;
int32_t gPauseWindowImage;
int32_t gBossGaugeImages[2];
int32_t gMapChipImages[4][MAP_CHIP_IMAGES];

uint8_t gStageImagesLoaded = 0;
uint16_t gStageImagesStage = 0xFFFF;
uint8_t gMapImagesLoaded = 0;
uint16_t gMapImagesStage = 0xFFFF;

// Single handles are given as 1 by 1 tables over the variable's address, and flat arrays as a
// single row.
ImageTableShape ImageTableOf(int table)
{
    switch (table) {
    case IMAGES_ENEMY: return {&gEnemyImages[0][0], OBJECT_IMAGE_ROWS, OBJECT_IMAGE_CELLS};
    case IMAGES_PART: return {&gPartImages[0][0], OBJECT_IMAGE_ROWS, OBJECT_IMAGE_CELLS};
    case IMAGES_BULLET: return {&gBulletImages[0][0], BULLET_IMAGE_ROWS, ANIM_IMAGE_CELLS};
    case IMAGES_EFFECT: return {&gEffectImages[0][0], EFFECT_IMAGE_ROWS, ANIM_IMAGE_CELLS};
    case IMAGES_FLYER: return {&gFlyerImages[0][0], FLYER_IMAGE_ROWS, OBJECT_IMAGE_CELLS};
    case IMAGES_LASER_TAIL: return {gLaserTailImages, 1, LASER_TAIL_IMAGES};
    case IMAGES_WEAPON: return {&gWeaponImages[0][0], WEAPON_IMAGE_ROWS, ANIM_IMAGE_CELLS};
    case IMAGES_SHIP: return {gShipImages, 1, SHIP_IMAGES};
    case IMAGES_AIM: return {gAimImages, 1, 3};
    case IMAGES_SHIELD: return {gShieldImages, 1, 4};
    case IMAGES_TARGET: return {gTargetImages, 1, 2};
    case IMAGES_FONT_LARGE: return {gFontLarge, 1, FONT_CELLS};
    case IMAGES_FONT_SMALL: return {gFontSmall, 1, FONT_CELLS};
    case IMAGES_FONT_LARGE2: return {gFontLarge2, 1, FONT_CELLS};
    case IMAGES_FONT_SMALL2: return {gFontSmall2, 1, FONT_CELLS};
    case IMAGES_FONT_MINI: return {gFontMini, 1, FONT_CELLS};
    case IMAGES_MEDAL: return {gMedalImages, 1, MEDAL_IMAGES};
    case IMAGES_ITEM: return {&gItemImages[0][0], 2, 4};
    case IMAGES_STATUS_FRAME: return {&gStatusFrameImage, 1, 1};
    case IMAGES_LIVES_ICON: return {&gLivesIcon, 1, 1};
    case IMAGES_SAVE_SELECT: return {&gSaveSelectImage, 1, 1};
    case IMAGES_PAUSE_WINDOW: return {&gPauseWindowImage, 1, 1};
    case IMAGES_BOSS_GAUGE: return {gBossGaugeImages, 1, 2};
    case IMAGES_MAP_CHIPS: return {&gMapChipImages[0][0], 4, MAP_CHIP_IMAGES};
    default: return {nullptr, 0, 0};
    }
}

int32_t* ImageCellAt(int table, int row, int cell)
{
    const ImageTableShape shape = ImageTableOf(table);
    // IMAGES_BULLET row 3, cell 12 gives null, because a row holds 12 cells, even though flat
    // index 48 lies inside the table.
    if (shape.cells == nullptr || row < 0 || row >= shape.rows || cell < 0 || cell >= shape.cellsPerRow) {
        return nullptr;
    }
    // Row 3, cell 5 of a 12-cell table is cells[41].
    return shape.cells + row * shape.cellsPerRow + cell;
}

int32_t ImageAtFlatIndex(int table, int64_t index)
{
    const ImageTableShape shape = ImageTableOf(table);
    // 64-bit, so a row times cells per row worked out by the caller cannot wrap. In the bullet
    // table (26 by 12), index 311 is the last handle and 312 returns 0.
    if (shape.cells == nullptr || index < 0 || index >= static_cast<int64_t>(shape.rows) * shape.cellsPerRow) {
        return 0;
    }
    return shape.cells[index];
}
