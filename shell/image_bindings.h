// Which image file goes into which cells of the image tables, one row per file or cut,
// for the common images, the two standard sets and the eight stages. Rows are loaded in
// the order listed.
#pragma once

#include <cstdint>
#include <span>

enum ImageLoad : uint8_t {
    LOAD_COMMON = 0,
    LOAD_BOTH_SETS = 1,     // with either standard set
    LOAD_SET_1 = 2,
    LOAD_SET_2 = 3,
    LOAD_STAGE_1 = 4,       // LOAD_STAGE_1 + stage - 1 for stages 1..8
    LOAD_STAGE_2, LOAD_STAGE_3, LOAD_STAGE_4, LOAD_STAGE_5, LOAD_STAGE_6, LOAD_STAGE_7, LOAD_STAGE_8,
};

enum ImageBindingKind : uint8_t {
    BIND_WHOLE = 0,         // the whole file into firstCell
    BIND_CELLS = 1,         // the file cut into equal cells, row by row, firstCell..lastCell
    BIND_CUT = 2,           // a rectangle of the sheet already held in cell 15 of sheetRow
    BIND_FILE_CUT = 3,      // a rectangle of the file, which is not kept
};

struct ImageBinding {
    uint8_t load;           // ImageLoad
    uint8_t table;          // ImageTable
    uint8_t row;
    uint8_t firstCell;
    uint8_t lastCell;
    uint8_t kind;           // ImageBindingKind
    const char* path;       // null for BIND_CUT
    int16_t cellWidth = 0;  // cell or rectangle size
    int16_t cellHeight = 0;
    int16_t across = 0;     // cells per sheet row (BIND_CELLS)
    int16_t cutX = 0;       // rectangle corner (the cut kinds)
    int16_t cutY = 0;
    uint8_t sheetRow = 0;   // BIND_CUT: the row whose cell 15 holds the sheet
};

constexpr int SHEET_CELL = 15;

std::span<const ImageBinding> AllImageBindings();
// How many cells a row writes.
inline int BindingCellCount(const ImageBinding& b) { return b.lastCell - b.firstCell + 1; }
// Loads one row into its cells; a cell that already holds an image lets it go first.
void LoadImageBinding(const ImageBinding& binding);
