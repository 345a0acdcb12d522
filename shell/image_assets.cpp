/*
 * Loads and frees the image tables in four layers: the common images with the pause texts, one of
 * two standard sets, the current stage's rows, and four map chip sheets whose paths are built at
 * run time. Each load checks its layer's loaded flag and stage, so a repeated call for the same
 * stage does nothing. Otherwise the layer's previous images are let go first. A freed cell is set
 * to 0, the value the code treats as empty.
 */
#include "shell/image_assets.h"

#include <cstdio>

#include "core/image_tables.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "shell/image_bindings.h"
#include "shell/pause_menu_texts.h"

uint8_t gStageAssetsLoaded = 0;

namespace {

// A handle of zero or below is taken as empty. The cell is zeroed either way, so releasing it
// twice does nothing.
void ReleaseCell(int32_t& cell)
{
    if (cell > 0) ReleaseImage(cell);
    cell = 0;
}

void ReleaseRows(int table, int firstRow, int lastRow)
{
    const ImageTableShape shape = ImageTableOf(table);
    // Rows past the table's end are skipped, so a lastRow beyond it is harmless.
    for (int row = firstRow; row <= lastRow && row < shape.rows; ++row) {
        for (int cell = 0; cell < shape.cellsPerRow; ++cell) {
            ReleaseCell(shape.cells[row * shape.cellsPerRow + cell]);
        }
    }
}

void ReleaseTable(int table) { ReleaseRows(table, 0, ImageTableOf(table).rows - 1); }

void LoadBindingsOf(int load)
{
    for (const ImageBinding& binding : AllImageBindings()) {
        if (binding.load == load) LoadImageBinding(binding);
    }
}

// Valid only for stages 1 to 8: stage 3 gives LOAD_STAGE_1 + 2, which is LOAD_STAGE_3.
int StageLoadOf(int stage) { return LOAD_STAGE_1 + stage - 1; }

}  // namespace

void LoadCommonImages()
{
    LoadBindingsOf(LOAD_COMMON);
    LoadPauseMenuTexts();
}

void ReleaseCommonImages()
{
    for (int table : {IMAGES_SHIP, IMAGES_AIM, IMAGES_SHIELD, IMAGES_TARGET, IMAGES_SAVE_SELECT,
                      IMAGES_FONT_LARGE, IMAGES_FONT_SMALL, IMAGES_FONT_LARGE2, IMAGES_FONT_SMALL2,
                      IMAGES_FONT_MINI, IMAGES_MEDAL, IMAGES_WEAPON, IMAGES_EFFECT, IMAGES_ITEM,
                      IMAGES_STATUS_FRAME, IMAGES_LIVES_ICON, IMAGES_BOSS_GAUGE, IMAGES_PAUSE_WINDOW}) {
        ReleaseTable(table);
    }
    ReleaseStandardSetImages();
}

void LoadStandardSetImages(int stage)
{
    // Stage 5 wants STDSET_2; stage 0, 3 or 7 wants STDSET_1.
    const uint16_t wanted = (stage >= 4 && stage <= 6) ? STDSET_2 : STDSET_1;
    if (gStandardSet == wanted) return;
    if (gStandardSet != STDSET_NONE) ReleaseStandardSetImages();
    // The rows shared by both sets are loaded again with each new set.
    LoadBindingsOf(LOAD_BOTH_SETS);
    LoadBindingsOf(wanted == STDSET_2 ? LOAD_SET_2 : LOAD_SET_1);
    gStandardSet = wanted;
}

void ReleaseStandardSetImages()
{
    if (gStandardSet == STDSET_NONE) return;
    for (int table : {IMAGES_ENEMY, IMAGES_PART, IMAGES_BULLET, IMAGES_FLYER, IMAGES_LASER_TAIL}) {
        ReleaseTable(table);
    }
    gStandardSet = STDSET_NONE;
}

void LoadStageImages(int stage)
{
    // A stage outside 1 to 8 has no rows and leaves the loaded stage as it is.
    if (stage < 1 || stage > 8) return;
    if (gStageImagesLoaded && gStageImagesStage == stage) return;
    ReleaseStageImages();
    LoadBindingsOf(StageLoadOf(stage));
    gStageImagesLoaded = 1;
    gStageImagesStage = static_cast<uint16_t>(stage);
}

void ReleaseStageImages()
{
    if (!gStageImagesLoaded) return;
    // Only the stage's own cells: set 1 keeps its sight-line laser tail in a cell that
    // stages fill too, and it is not loaded again while set 1 stays.
    const int load = StageLoadOf(gStageImagesStage);
    for (const ImageBinding& binding : AllImageBindings()) {
        if (binding.load != load) continue;
        for (int cell = binding.firstCell; cell <= binding.lastCell; ++cell) {
            if (int32_t* at = ImageCellAt(binding.table, binding.row, cell)) ReleaseCell(*at);
        }
    }
    gStageImagesLoaded = 0;
    // 0xFFFF stands for no stage; it never equals a stage from 1 to 8.
    gStageImagesStage = 0xFFFF;
}

void LoadMapImages(int stage)
{
    if (gMapImagesLoaded && gMapImagesStage == stage) return;
    ReleaseMapImages();
    // Stage 8 is drawn with stage 7's tiles but its own background chips.
    const int tileStage = stage == 8 ? 7 : stage;
    char path[64];
    struct Sheet {
        int chipSet;
        int stage;
        const char* name;
        int size;
    };
    const Sheet sheets[] = {{MAPCHIP_REAR_TILES, tileStage, "haikei", 32},
                            {MAPCHIP_TERRAIN, tileStage, "chikei", 32},
                            {MAPCHIP_BACKGROUND_FAR, stage, "mapb", 64},
                            {MAPCHIP_BACKGROUND_NEAR, stage, "mapb2", 64}};
    for (const Sheet& sheet : sheets) {
        // Stage 3's far background gives "data/map/stage03/mapb.png"; stage 8's rear tiles come
        // from the stage07 folder.
        std::snprintf(path, sizeof path, "data/map/stage%02d/%s.png", sheet.stage, sheet.name);
        // Each sheet is cut 16 across into square cells 0 to 255 of its chip-set row: 32 pixels
        // for tiles, 64 for backgrounds.
        ImageBinding binding{LOAD_COMMON, IMAGES_MAP_CHIPS, static_cast<uint8_t>(sheet.chipSet), 0, 255,
                             BIND_CELLS, path, static_cast<int16_t>(sheet.size),
                             static_cast<int16_t>(sheet.size), 16};
        LoadImageBinding(binding);
    }
    gMapImagesLoaded = 1;
    gMapImagesStage = static_cast<uint16_t>(stage);
}

void ReleaseMapImages()
{
    if (!gMapImagesLoaded) return;
    // The whole chip table goes at once, all four sheets.
    ReleaseTable(IMAGES_MAP_CHIPS);
    gMapImagesLoaded = 0;
    gMapImagesStage = 0xFFFF;
}
