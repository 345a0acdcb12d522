#include "playfield/map_scroll.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/map_grids.h"
#include "core/play_state.h"
#include "playfield/scroll_state.h"
#include "playfield/spawn_interface.h"
#include "playfield/tile_collision.h"
#include "playfield/truncation.h"
#include "kit/kit.h"
#include "core/music.h"
#include "core/run_state.h"
#include "core/trig_tables.h"

uint16_t gScrollDir = 0;
double gScrollSpeed = 0.0;
int32_t gViewLeft = 0;
int32_t gViewTop = 0;
int32_t gViewRight = 0;
int32_t gViewBottom = 0;
uint8_t gViewMoved = 0;

int16_t gLoopIndex = -1;
uint8_t gLoopDone[2] = {0, 0};

double gBgScrollX[BG_LAYER_COUNT] = {0.0, 0.0};
double gBgScrollY[BG_LAYER_COUNT] = {0.0, 0.0};
double gBgParallaxDivisor[BG_LAYER_COUNT] = {8.0, 2.0};
int16_t gBgColumns[BG_LAYER_COUNT] = {12, 12};
uint8_t gBgLoopX[BG_LAYER_COUNT] = {1, 1};
uint8_t gBgLoopY[BG_LAYER_COUNT] = {1, 1};
uint8_t gBgVisible[BG_LAYER_COUNT] = {1, 1};
int16_t gBgShiftX[BG_LAYER_COUNT] = {0, 0};
int16_t gBgShiftY[BG_LAYER_COUNT] = {0, 0};
int32_t gBgColumnBase[BG_LAYER_COUNT] = {0, 0};
int16_t gBgMode = 0;
uint8_t gFrontTilesBeforeBand5 = 0;

int16_t gBossSlot = -1;
int16_t gBossScrollDir = -1;
double gSavedScrollSpeed = 0.0;

namespace {

// Tile indices far beyond any map are held here, so that the edge arithmetic below (a
// few tiles either way) cannot overflow; every such index reads nothing.
constexpr int32_t TILE_INDEX_LIMIT = 1 << 24;

int32_t ClampTileIndex(int32_t t) { return std::clamp(t, -TILE_INDEX_LIMIT, TILE_INDEX_LIMIT); }

// The scroll direction as a table index: a boss may have stored an angle outside one turn.
int DirIndex() { return gScrollDir & 1023; }

// Adds or removes whole periods until -period <= v <= 0.
double WrapIntoPeriod(double v, double period)
{
    if (!std::isfinite(v)) return 0.0;
    // Far away, drop whole periods at once; near, step one period at a time as the game
    // always has, so ordinary values keep their exact rounding.
    if (std::fabs(v) > period * 1024.0) v = std::fmod(v, period);
    while (v < -period) v += period;
    while (v > 0) v -= period;
    return v;
}

void SetBgShiftY(int16_t layer0, int16_t layer1)
{
    gBgShiftY[0] = layer0;
    gBgShiftY[1] = layer1;
}

void SetBgShiftX(int16_t layer0, int16_t layer1)
{
    gBgShiftX[0] = layer0;
    gBgShiftX[1] = layer1;
}

void SetBgDivisors(double layer0, double layer1)
{
    gBgParallaxDivisor[0] = layer0;
    gBgParallaxDivisor[1] = layer1;
}

bool IsLoopCell(int loop, bool end, int32_t column, int32_t row)
{
    return end ? (column == gLoopEndCol[loop] && row == gLoopEndRow[loop])
               : (column == gLoopStartCol[loop] && row == gLoopStartRow[loop]);
}

void ApplyBackgroundEvents()
{
    for (int i = 0; i < BG_LAYER_COUNT; i++) {
        gBgShiftX[i] = 0;
        gBgShiftY[i] = 0;
        gBgVisible[i] = 1;
        gBgLoopX[i] = 1;
        gBgLoopY[i] = 1;
    }
    const int32_t left = gViewLeft, right = gViewRight, top = gViewTop, bottom = gViewBottom;
    const int32_t e0Column = gEventPointCol[0] * 32, e0Row = gEventPointRow[0] * 32;
    const int32_t e1Column = gEventPointCol[1] * 32, e1Row = gEventPointRow[1] * 32;

    switch (gStage) {
    case 1:
        gBgMode = left >= e0Column ? 1 : 0;
        SetBgShiftY(10, 16);
        gFrontTilesBeforeBand5 = 1;
        break;
    case 2:
        if (top >= e0Row) {
            gBgMode = 1;
            SetBgShiftY(130, 464);
        } else {
            gBgMode = 0;
        }
        if (gScrollDir % 512 == 0 && gBossSlot >= 0) {
            // A boss that has not set a direction (-1, the second mid-boss) leaves the
            // direction alone, but the speed still follows the boss.
            if (gBossScrollDir >= 0 && gBossScrollDir < 1024) gScrollDir = static_cast<uint16_t>(gBossScrollDir);
            gScrollSpeed = gKillCount == gKillQuota ? Approach(gScrollSpeed, 0.05, 1.0) : gSavedScrollSpeed;
        }
        break;
    case 3:
        if (right >= e0Column && top <= e0Row) {
            gBgMode = 1;
            SetBgShiftX(416, 112);
        } else {
            gBgMode = 0;
            SetBgShiftY(76, -640);
        }
        break;
    case 4:
        SetBgDivisors(8.0, 2.0);
        if (bottom <= e1Row) {
            gBgMode = 2;
            SetBgShiftY(0, 17);
        } else if (bottom <= e0Row) {
            gBgMode = 1;
            gBgParallaxDivisor[1] = 1.25;
            gBgVisible[0] = 0;
        } else {
            gBgMode = 0;
            SetBgShiftX(340, -176);
        }
        if (gCheckpointIndex >= 2) gLoopIndex = 1;
        break;
    case 5: {
        SetBgDivisors(8.0, 2.0);
        const int16_t previousColumns = gStageFrame == 1 ? 12 : gBgColumns[1];
        gBgColumns[1] = 12;
        gBgMode = 0;
        gFrontTilesBeforeBand5 = 1;
        if (left < e0Column) {
            SetBgShiftY(0, 17);
        } else {
            gBgMode = 1;
            if (left >= e1Column) {
                gBgColumns[1] = 24;
                gBgLoopX[1] = 0;
                if (previousColumns != 24) {
                    for (int16_t i = 0; i < BG_LAYER_COUNT; i++) {
                        gBgScrollX[i] = gScrollX / gBgParallaxDivisor[i];
                        gBgScrollY[i] = gScrollY / gBgParallaxDivisor[i];
                        WrapBackgroundLayer(i);
                    }
                    gBgScrollX[1] = 0.0;
                }
            }
            SetBgDivisors(3.0, 1.25);
            gBgVisible[0] = gBgLoopX[1] == 0 ? 1 : 0;
            gBgShiftX[1] = gBgLoopX[1] == 1 ? -256 : 0;
            SetBgShiftY(10, 25);
        }
        if (gBgColumnBase[1] > 12) {
            gBgColumnBase[1] = 12;
            gBgScrollX[1] = 0.0;
        }
        break;
    }
    case 6:
        gBgMode = 0;
        gBgVisible[1] = 0;
        if (left >= e1Column) {
            gBgMode = 2;
            gBgVisible[1] = 1;
        } else if (left >= e0Column) {
            gBgMode = 1;
            gBgVisible[1] = 1;
        } else {
            SetBgShiftY(21, 0);
        }
        break;
    case 7:
        if (gScrollDir == 0) {
            gBgMode = 1;
            SetBgShiftY(10, 21);
        } else {
            gBgMode = 0;
            gBgShiftX[1] = 32;
            SetBgShiftY(0, -628);
        }
        break;
    case 8:
        gBgParallaxDivisor[0] = 8.0;
        SetBgShiftY(4, 16);
        gBgParallaxDivisor[1] = gBgMode == 1 ? 4.0 : 2.0;
        break;
    default:
        break;
    }
}

// What the game last started, not what the mixer still plays: whether a track is audible
// hangs on the sound device and the wall clock, and a replay must not.
bool IsAnyMusicPlaying() { return gMusicSlot >= 0; }

}  // namespace

void UpdateViewEdges()
{
    // Clamped so the right and bottom edges stay representable for any scroll value.
    gViewLeft = std::clamp(TruncToInt32(-gScrollX), -(1 << 30), 1 << 30);
    gViewTop = std::clamp(TruncToInt32(-gScrollY), -(1 << 30), 1 << 30);
    gViewRight = gViewLeft + 768;
    gViewBottom = gViewTop + 384;
}

void WrapBackgroundLayer(int16_t layer)
{
    if (layer < 0 || layer >= BG_LAYER_COUNT) return;
    // A layer of no width cannot repeat.
    const double width = gBgColumns[layer] * 64.0;
    if (gBgLoopX[layer] == 1 && width > 0) gBgScrollX[layer] = WrapIntoPeriod(gBgScrollX[layer], width);
    const double height = gBgRows * 64.0;
    if (gBgLoopY[layer] == 1 && height > 0) gBgScrollY[layer] = WrapIntoPeriod(gBgScrollY[layer], height);
}

void UpdateParallaxOffsets()
{
    for (int16_t i = 0; i < BG_LAYER_COUNT; i++) {
        gBgScrollX[i] = gScrollX / gBgParallaxDivisor[i];
        gBgScrollY[i] = gScrollY / gBgParallaxDivisor[i];
        WrapBackgroundLayer(i);
        gBgColumnBase[i] = gBgColumns[i] * gBgMode;
    }
}

int16_t MirrorAngleForGravity(int16_t angle)
{
    if (gGravity > 0) return WrapAngleInt(angle);
    return WrapAngleInt(static_cast<int16_t>(1024 - angle));
}

void ReadScrollChips(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow, int16_t* jumpX,
                     int16_t* jumpY)
{
    const uint16_t oldDir = gScrollDir;
    int32_t snapColumn = 0, snapRow = 0;
    for (int32_t column = firstColumn; column <= lastColumn; column++) {
        for (int32_t row = firstRow; row <= lastRow; row++) {
            // The edges run one tile beyond the view; off the map there is nothing to read.
            if (!IsMapCellInside(row, column)) continue;
            const uint16_t chip = gSlopeGrid[row][column];
            if (chip >= 16 && chip <= 31) gScrollSpeed = (chip - 16) * 0.5;
            if (chip <= 15) {
                gScrollDir = SnapSlopeAngle(static_cast<uint16_t>(chip * 64));
                const double left = gViewLeft / 32.0, top = gViewTop / 32.0;
                snapColumn = static_cast<int32_t>(left) + (left - static_cast<int32_t>(left) > 0.5 ? 1 : 0);
                snapRow = static_cast<int32_t>(top) + (top - static_cast<int32_t>(top) > 0.5 ? 1 : 0);
            }
            // Loop markers sit in cells of their own (a cell holds one marker), so every
            // cell read is tested against the loops, not only the scroll chips.
            if (gLoopIndex == -1 && IsLoopCell(0, false, column, row)) gLoopIndex = 0;
            if (gLoopIndex >= 0 && gLoopIndex < SCROLL_LOOP_COUNT && gLoopDone[gLoopIndex] == 0 &&
                IsLoopCell(gLoopIndex, true, column, row)) {
                const int loop = gLoopIndex;
                *jumpX = static_cast<int16_t>(gLoopEndCol[loop] - gLoopStartCol[loop]);
                *jumpY = static_cast<int16_t>(gLoopEndRow[loop] - gLoopStartRow[loop]);
                gScrollX += *jumpX * 32;
                gScrollY += *jumpY * 32;
                gViewMoved = 1;
                // The edges follow at once, so the next frame measures its motion from
                // where the view now is.
                UpdateViewEdges();
            }
            if (gLoopIndex == 0 && gLoopDone[0] != 0 &&
                (column == gLoopStartCol[1] || column == gLoopEndCol[1] || row == gLoopStartRow[1] ||
                 row == gLoopEndRow[1]))
                gLoopIndex = 1;
        }
    }
    // A turn puts the view on the tile grid, so that the new edges read whole tiles; a
    // reversal keeps it where it is.
    if (gScrollDir != oldDir && std::abs(AngleDiffInt(static_cast<int16_t>(oldDir), static_cast<int16_t>(gScrollDir))) != 512) {
        gScrollX = -(snapColumn * 32.0);
        gScrollY = -(snapRow * 32.0);
        UpdateViewEdges();
    }
}

void SpawnMapEnemies(int32_t firstColumn, int32_t lastColumn, int32_t firstRow, int32_t lastRow,
                     int32_t skipColumn, uint8_t flaggedOnly)
{
    for (int32_t column = firstColumn; column <= lastColumn; column++) {
        if (column == skipColumn) continue;
        for (int32_t row = firstRow; row <= lastRow; row++) {
            if (!IsMapCellInside(row, column)) continue;
            if (flaggedOnly == 1 && gPlacementFlagGrid[row][column] == 0) continue;
            const int32_t code = gPlacementGrid[row][column];
            if (code < 0) continue;
            const uint16_t param = gPlacementParamGrid[row][column];
            const int16_t subType = param <= 15 ? static_cast<int16_t>(param) : 0;
            const uint16_t slope = gSlopeGrid[row][column];
            const int32_t angle = (slope >= 48 && slope <= 63)
                                      ? SnapSlopeAngle(static_cast<uint16_t>((slope - 48) * 64))
                                      : (gScrollDir + 512) % 1024;
            SpawnEnemy(code, 0, angle, nullptr, column, row, subType, column * 32 + 16, row * 32 + 16);
        }
    }
}

void UpdateScroll()
{
    const int32_t oldLeft = gViewLeft / 32, oldTop = gViewTop / 32;
    const int32_t oldRight = gViewRight / 32, oldBottom = gViewBottom / 32;

    const double dx = gCosTable[DirIndex()] * gScrollSpeed;
    const double dy = gSinTable[DirIndex()] * gScrollSpeed;
    gScrollX -= dx;
    gScrollY -= dy;
    UpdateViewEdges();

    gBossGaugeVisible = 0;
    gBossGauge = 0;

    for (int16_t i = 0; i < BG_LAYER_COUNT; i++) {
        gBgScrollX[i] -= dx / gBgParallaxDivisor[i];
        gBgScrollY[i] -= dy / gBgParallaxDivisor[i];
        WrapBackgroundLayer(i);
    }

    // The view's first and last tiles; the last ones come from the first column before it
    // is raised to 0, and the edges one tile beyond them are read and spawned.
    const int32_t rawColumn = ClampTileIndex(TruncToInt32(-gScrollX * 0.03125));
    int32_t c = std::max(rawColumn, 0);
    int32_t r = ClampTileIndex(TruncToInt32(-gScrollY * 0.03125));
    int32_t lastColumn = rawColumn + 23;
    int32_t lastRow = r + 11;
    gViewMoved = 0;

    // Only checkpoints the map has can be reached.
    while (gCheckpointIndex < 8 && gCheckpointIndex >= 0) {
        const int next = gCheckpointIndex + 1;
        if (gCheckpointX[next] < 0) break;
        const int32_t column = TruncToInt32(gCheckpointX[next]) / 32;
        const int32_t row = TruncToInt32(gCheckpointY[next]) / 32;
        if (std::abs(c - column) > 1 || std::abs(r - row) > 1) break;
        gCheckpointIndex++;
    }

    int16_t jumpX = 0, jumpY = 0;
    auto moveBackByJump = [&]() {
        c -= jumpX;
        lastColumn -= jumpX;
        r -= jumpY;
        lastRow -= jumpY;
        jumpX = 0;
        jumpY = 0;
    };

    int32_t skipColumn = NO_SKIP_COLUMN;
    const double cosine = gCosTable[DirIndex()];
    if (cosine > 0) {
        if (gViewLeft / 32 > oldLeft) {
            ReadScrollChips(c, c, r - 1, lastRow + 1, &jumpX, &jumpY);
            moveBackByJump();
            SpawnMapEnemies(lastColumn + 1, lastColumn + 1, r - 1, lastRow + 1, NO_SKIP_COLUMN, 0);
            skipColumn = lastColumn + 1;
        }
    } else if (cosine < 0) {
        if (lastColumn + 1 < oldRight && gViewRight / 32 <= lastColumn + 1) {
            ReadScrollChips(lastColumn + 1, lastColumn + 1, r - 1, lastRow + 1, &jumpX, &jumpY);
            moveBackByJump();
            SpawnMapEnemies(c, c, r - 1, lastRow + 1, NO_SKIP_COLUMN, 0);
            skipColumn = c;
        }
    }

    const double sine = gSinTable[DirIndex()];
    if (sine > 0) {
        if (r > oldTop && gViewTop / 32 >= r) {
            ReadScrollChips(c - 1, lastColumn + 1, r, r, &jumpX, &jumpY);
            moveBackByJump();
            SpawnMapEnemies(c - 1, lastColumn + 1, lastRow + 1, lastRow + 1, skipColumn, 0);
        }
    } else if (sine < 0) {
        if (lastRow + 1 < oldBottom && gViewBottom / 32 <= lastRow + 1) {
            ReadScrollChips(c - 1, lastColumn + 1, lastRow + 1, lastRow + 1, &jumpX, &jumpY);
            moveBackByJump();
            SpawnMapEnemies(c - 1, lastColumn + 1, r, r, skipColumn, 0);
        }
    }

    const int16_t previousMode = gBgMode;
    ApplyBackgroundEvents();
    // A death stops the music; the stage tune comes back with the ship.
    if (gStageFrame == 2 && !IsAnyMusicPlaying() && gStage >= 1 && gStage <= 7) PlayMusic(0);
    if (gBgMode != previousMode) UpdateParallaxOffsets();
    ChainMusicIntro();
}
