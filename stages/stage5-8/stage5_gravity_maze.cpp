// Stage 5 gravity maze: reads its maze file, spawns the enemies and fixed blocks it lays
// out, carries them up and down with gravity and drives the scroll while it is in view.
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/approach.h"
#include "playfield/fmf_reader.h"
#include "playfield/map_scroll.h"
#include "playfield/scroll_state.h"
#include "playfield/obstacle_registration.h"
#include "playfield/spawn_codes.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5_gravity.h"

namespace {

// A maze larger than this is refused: the game's mazes are far smaller, and the cap keeps
// the offsets and the child count bounded whatever a file's header claims.
constexpr uint32_t MAZE_MAX_CELLS_PER_SIDE = 128;
constexpr double RISE = 768.0;
constexpr int SE_QUAKE = 50;

// The chip a layer value names, -1 for none (GetFmfValue answers -1 off the map too).
int32_t ChipAt(const FmfMap* map, uint8_t layer, uint32_t c, uint32_t r)
{
    const int32_t v = GetFmfValue(map, layer, c, r);
    if (v < 0 || (v & 0xFF) >= 16) return -1;
    return (v >> 8) * 16 + (v & 0xFF);
}

void SpawnCell(Enemy* maze, const FmfMap* map, uint32_t c, uint32_t r)
{
    const int32_t chip = ChipAt(map, 1, c, r);
    // With 16-bit values a chip reaches 4095; only 1..256 name a spawn code.
    if (chip < 1 || chip > 256) return;
    const int32_t code = chip - 1;
    uint16_t base = 208, type = 0;
    if (code >= 208) type = static_cast<uint16_t>(code - 208);
    else DecodeSpawnCode(code, &base, &type);
    if (type > 46) return;
    const int32_t dir = ChipAt(map, 2, c, r);
    const int32_t angle = dir >= 224 && dir <= 239 ? (dir - 224) * 64 : 0;
    const int32_t sub = ChipAt(map, 3, c, r);
    const int16_t subType = sub >= 32 && sub <= 47 ? static_cast<int16_t>(sub - 32) : type == 25 ? 3 : 0;
    const double w = map->width * 32.0, h = map->height * 32.0;
    SpawnEnemyOfType(base, type, subType, maze, angle, 0, 0, 0, c * 32.0 - static_cast<int32_t>(w) / 2,
                     r * 32.0 - static_cast<int32_t>(h) / 2);
}

void SetUpMaze(Enemy* e)
{
    FmfMap map{};
    if (!LoadFmfFile(&map, S5MazeFileName(gDifficulty))) {
        e->state = ENEMY_REMOVE;
        return;
    }
    const uint32_t w = map.width, h = map.height;
    if (w == 0 || h == 0 || w > MAZE_MAX_CELLS_PER_SIDE || h > MAZE_MAX_CELLS_PER_SIDE) {
        FreeFmfData(&map);
        e->state = ENEMY_REMOVE;
        return;
    }
    e->velX = e->velY = 0.0;
    e->frame = -1;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = e->maxHitPoints = -1;
    const int32_t halfW = static_cast<int32_t>(w * 32) / 2, halfH = static_cast<int32_t>(h * 32) / 2;
    e->viewX += halfW - 16;
    e->viewY += halfH - 16;
    MapFromView(e);
    e->radius = std::sqrt(static_cast<double>(halfW) * halfW + static_cast<double>(halfH) * halfH);
    e->cullMargin = -1.0;
    RegisterObstacle(e);
    // With the obstacle table full the maze is removed before it has children, so none is
    // left following a freed slot.
    if (e->state == ENEMY_REMOVE) {
        FreeFmfData(&map);
        return;
    }
    e->collisionMode = 0;
    e->scratch1 = e->mapY;          // lower limit
    e->scratch2 = e->mapY - RISE;   // upper limit
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t c = 0; c < w; ++c) SpawnCell(e, &map, c, r);
    e->angle = 0;
    FreeFmfData(&map);
}

void Arrive(Enemy* e, double limit, double before)
{
    e->mapY = limit;
    if (before != limit) {
        ShakeScreenFor(16);
        RequestSoundEffect(1, SE_QUAKE);
    }
    e->velY = 0.0;
}

void StepMaze(Enemy* e)
{
    const double rightEdge = 768.0 - gScrollX;
    gScrollSpeed = Approach(gScrollSpeed, 0.01, rightEdge >= 2848.0 && rightEdge <= 3360.0 ? 0.5 : 1.0);
    const double before = e->mapY;
    e->mapY += e->velY;
    e->velY += gGravity * 0.125;
    if (e->velY > 0.0 && e->mapY >= e->scratch1) Arrive(e, e->scratch1, before);
    else if (e->velY < 0.0 && e->mapY <= e->scratch2) Arrive(e, e->scratch2, before);
    e->viewX = ConvertX(COORD_MAP_TO_VIEW, e->mapX);
    e->viewY = ConvertY(COORD_MAP_TO_VIEW, e->mapY);
    if (IsOutsideView(e->mapX, e->mapY + e->drawOffsetY, e->radius, -1.0)) e->state = ENEMY_DESTROYED;
}

}  // namespace

const char* S5MazeFileName(uint16_t difficulty)
{
    switch (difficulty) {
    case DIFF_EASY: return "data/map/stage05/meiro/meiro01_01_e.fmf";
    case DIFF_NORMAL: return "data/map/stage05/meiro/meiro01_01_n.fmf";
    case DIFF_HARD: return "data/map/stage05/meiro/meiro01_01_h.fmf";
    default: return "data/map/stage05/meiro/meiro01_01_i.fmf";
    }
}

void StepGravityMaze(Enemy* e)
{
    if (e->state == ENEMY_NEW) SetUpMaze(e);
    else if (e->state == ENEMY_DESTROYED) e->state = ENEMY_REMOVE;
    else if (e->state == ENEMY_ACTIVE) StepMaze(e);
}
