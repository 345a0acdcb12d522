// The two parallax background layers and the two tile layers of the stage map.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/image_tables.h"
#include "core/run_state.h"
#include "kit/kit.h"
#include "playfield/draw_helpers.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/scene_drawing.h"
#include "playfield/screen_shake.h"
#include "playfield/scroll_state.h"
#include "playfield/view_coordinates.h"

namespace {

// Background chips are 64 pixels square, and the grid walk divides the scroll and playfield sizes
// by this to find the chip rows and columns in view.
constexpr int BG_CHIP = 64;
constexpr int TILE = MAP_TILE_SIZE;
// A cell value at or above this is left out of pass 0, whatever the split threshold is.
constexpr int32_t SPECIAL_TERRAIN_CELL = 511;

// trunc() of a scroll value as an int; positions beyond any map count as far off it.
int TruncInt(double v)
{
    // Written as a negated comparison so that NaN also lands here, and NaN goes to +100000000
    // because v < 0 is false for it; for example -3.0e9 gives -100000000, where a plain cast would
    // be out of int range.
    if (!(std::fabs(v) < 1.0e8)) return v < 0 ? -100000000 : 100000000;
    return static_cast<int>(v);
}

// Only layer 0 is ever drawn as quads: in stage 1 or 6 with background mode 0, and in stage 5 or 7
// with mode 1.
bool DrawnInPerspective(int layer)
{
    if (layer != 0) return false;
    if ((gStage == 1 || gStage == 6) && gBgMode == 0) return true;
    return (gStage == 5 || gStage == 7) && gBgMode == 1;
}

// Gives 0..n-1 for negative v as well, unlike a plain %; for example PositiveMod(-1, 12) = (-1 +
// 12) % 12 = 11. It needs n > 0.
int PositiveMod(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

void DrawBackgroundLayer(int16_t layer)
{
    // Walking the grid changes nothing: with drawing off (replays checked headless) it is
    // a fifth of a frame's time for no picture.
    if (layer < 0 || layer > 1 || gFastForwardPhase != 0 || gBgVisible[layer] != 1 || !KitDrawingEnabled()) return;
    const int rows = gBgRows;
    const int columns = gBgColumns[layer];
    // An empty grid has no rows or columns to wrap by.
    if (rows <= 0 || columns <= 0) return;
    const bool perspective = DrawnInPerspective(layer);
    const double X = gBgScrollX[layer], Y = gBgScrollY[layer];
    const int shiftX = gBgShiftX[layer], shiftY = gBgShiftY[layer];
    int firstRow = TruncInt(-Y / BG_CHIP), lastRow = TruncInt((PLAYFIELD_HEIGHT - Y) / BG_CHIP);
    int firstCol = TruncInt(-X / BG_CHIP), lastCol = TruncInt((PLAYFIELD_WIDTH - X) / BG_CHIP);
    if (lastRow - firstRow > 64 || lastCol - firstCol > 64) return;
    // The shift moves every chip, so the range grows by |shift| / 64 + 1 chips on the side the
    // shift uncovers; for example shiftY = 130 gives widenY = 3, and firstRow moves up three rows
    // to fill the 130 pixels the layer is pushed down.
    const int x0 = TruncInt(X + gShakeX + shiftX), y0 = TruncInt(Y + gShakeY + shiftY);
    const int widenX = std::abs(shiftX) / BG_CHIP + 1, widenY = std::abs(shiftY) / BG_CHIP + 1;
    if (shiftX > 0) firstCol -= widenX;
    if (shiftX < 0) lastCol += widenX;
    if (shiftY > 0) firstRow -= widenY;
    if (shiftY < 0) lastRow += widenY;
    const int32_t* chips = gMapChipImages[MAPCHIP_BACKGROUND_FAR + layer];

    for (int r = firstRow; r <= lastRow; ++r) {
        int gridRow = r;
        // With a shift, an index one grid-height outside is moved back by one period so the
        // widened rows read the wrapped grid; a looping layer then folds it again, and (gridRow +
        // rows) % rows is correct from -rows upward.
        if (shiftY != 0) {
            if (gridRow < 0) gridRow += rows;
            else if (gridRow >= rows) gridRow -= rows;
        }
        if (gBgLoopY[layer] == 1) gridRow = (gridRow + rows) % rows;
        if (gridRow < 0 || gridRow >= rows || gridRow >= BG_GRID_ROWS) return;
        for (int c = firstCol; c <= lastCol; ++c) {
            int gridCol = c;
            if (shiftX != 0) {
                if (gridCol < 0) gridCol += columns;
                else if (gridCol >= columns) gridCol -= columns;
            }
            if (gBgLoopX[layer] == 1) gridCol %= columns;
            if (gridCol < 0 || gridCol >= columns) break;
            // UpdateParallaxOffsets sets the column base to columns x mode, so each mode reads its
            // own block of columns; for example 12 columns in mode 1 read grid columns 12..23.
            gridCol += gBgColumnBase[layer];
            // The mode's column base can carry a read past the grid's width.
            if (gridCol < 0 || gridCol >= BG_GRID_COLUMNS) continue;
            const int x = c * BG_CHIP + x0, y = r * BG_CHIP + y0;
            // IsOffScreen is given the chip's centre and half its size, not its top-left corner.
            if (IsOffScreen(x + BG_CHIP / 2, y + BG_CHIP / 2, BG_CHIP / 2, -1)) continue;
            const int32_t chip = gBgGrid[layer][gridRow][gridCol];
            // Background maps hold raw values; only 256 chips exist.
            if (chip < 0 || chip >= MAP_CHIP_IMAGES || chips[chip] <= 0) continue;
            if (!perspective) {
                DrawImageAt(x, y, chips[chip], 1);
                continue;
            }
            // The corners run top-left, top-right, bottom-right, bottom-left. Only the x values
            // pass through the perspective, and the y values stay as the flat chip's.
            const double corners[8] = {
                double(ComputeBackgroundPerspective(x, y)), double(y),
                double(ComputeBackgroundPerspective(x + BG_CHIP, y)), double(y),
                double(ComputeBackgroundPerspective(x + BG_CHIP, y + BG_CHIP)), double(y + BG_CHIP),
                double(ComputeBackgroundPerspective(x, y + BG_CHIP)), double(y + BG_CHIP)};
            DrawQuad(corners, chips[chip]);
        }
    }
}

// Pass 0 draws the cells from the split value up to 510 and pass 1 draws those below it, so the
// two passes never draw the same cell. Grid 1 is the terrain and any other value is the rear
// tiles. A split of 256 leaves pass 0 nothing to draw, so it returns at once.
void DrawMapTileLayer(uint8_t grid, uint16_t pass)
{
    if (gFastForwardPhase != 0 || !KitDrawingEnabled()) return;
    const bool terrain = grid == 1;
    const int16_t threshold = terrain ? gTerrainSplitChip : gBackTileSplitChip;
    if (pass == 0 && threshold == 256) return;
    const int rows = std::min<int>(gMapRows, MAP_GRID_ROWS);
    const int columns = std::min<int>(gMapColumns, MAP_GRID_COLUMNS);
    if (rows <= 0 || columns <= 0) return;
    const auto& cells = terrain ? gTerrainGrid : gRearTileGrid;
    const int32_t* chips = gMapChipImages[terrain ? MAPCHIP_TERRAIN : MAPCHIP_REAR_TILES];
    // The view's first tile column and row, found by truncating division of the scroll position by
    // the tile size.
    const int c0 = -(TruncInt(gScrollX) / TILE);
    const int r0 = -(TruncInt(gScrollY) / TILE);
    SetBlendMode(KIT_BLEND_NONE, 0);
    // 25 columns and 15 rows from the first tile cover the view plus a partly shown tile at each
    // far edge. Rows above 0 are skipped, and rows past the map wrap with %.
    for (int c = c0; c <= c0 + 24; ++c) {
        // A view left of the map's first column reads the wrapped column, as to the right.
        const int col = PositiveMod(c, columns);
        for (int r = r0; r <= r0 + 14; ++r) {
            if (r < 0) continue;
            const int row = r % rows;
            const int32_t v = cells[row][col];
            const bool drawn = pass == 0 ? (v >= threshold && v < SPECIAL_TERRAIN_CELL) : v < threshold;
            if (!drawn || v < 0 || v >= MAP_CHIP_IMAGES) continue;
            const int cx = TruncInt(col * TILE + TILE / 2 + gScrollX + gShakeX);
            const int cy = TruncInt(row * TILE + TILE / 2 + gScrollY + gShakeY);
            if (IsOffScreen(cx, cy, TILE / 2, -1) || chips[v] <= 0) continue;
            DrawImageAt(cx - TILE / 2, cy - TILE / 2, chips[v], 1);
        }
    }
}
