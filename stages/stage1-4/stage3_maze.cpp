// Stage 3 rotating mazes: the controller that reads its maze file and spawns
// every cell as its child, the blocks, doors and walls that turn with it, and the maze's
// pedestals (in stage3_halves.cpp, as frame 12 of PartS3_SplitBossLeg).
#include <cmath>

#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/angles.h"
#include "playfield/approach.h"
#include "playfield/enemy_movement.h"
#include "playfield/fmf_reader.h"
#include "playfield/map_scroll.h"
#include "playfield/obstacle_registration.h"
#include "playfield/spawn_codes.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage3.h"
#include "stages/stage1-4/stage3_parts.h"
#include "stages/stage1-4/stage34_pieces.h"

namespace {

// A maze larger than this is refused: no maze file of the game comes near it, and the
// cap keeps the cell offsets and the child count bounded whatever a header says.
constexpr uint32_t MAZE_MAX_CELLS_PER_SIDE = 128;

// The chip a layer value names, or -1 for a value that names none (or a missing layer or
// cell: GetFmfValue answers -1 there).
int32_t ChipOf(int32_t value)
{
    if (value < 0 || (value & 0xFF) >= 16) return -1;
    return (value >> 8) * 16 + (value & 0xFF);
}

void SetSolidBox(Enemy* e, int16_t halfWidth, int16_t top, int16_t bottom)
{
    e->sizeA = halfWidth;
    e->sizeB = top;
    e->sizeC = bottom;
}

}  // namespace

const char* MazeFileName(int subType)
{
    if (subType == 0) {
        if (gDifficulty == DIFF_EASY) return "data/map/stage03/meiro/meiro01_01_e.fmf";
        if (gDifficulty == DIFF_NORMAL) return "data/map/stage03/meiro/meiro01_01_n.fmf";
        return "data/map/stage03/meiro/meiro01_01_h.fmf";
    }
    if (gDifficulty <= DIFF_NORMAL) return "data/map/stage03/meiro/meiro02_01_e.fmf";
    return "data/map/stage03/meiro/meiro02_01_h.fmf";
}

MazeCell ReadMazeCell(const FmfMap* map, uint32_t column, uint32_t row, bool easyFirstMaze)
{
    MazeCell cell{-1, 0, 0};
    const int32_t chip = ChipOf(GetFmfValue(map, 1, column, row));
    // With 16-bit values a chip reaches 4095; only 1..256 name a spawn code.
    if (chip < 1 || chip > 256) return cell;
    const int32_t code = chip - 1;
    int32_t base = 0, type = 0;
    if (code >= 208) {
        base = 208;
        type = code - 208;
    } else {
        uint16_t b = 0, t = 0;
        DecodeSpawnCode(code, &b, &t);
        base = b;
        type = t;
    }
    if (easyFirstMaze && type == 27) {
        type = 6;
    } else if (type > 46) {
        return cell;
    }
    const int32_t spawnCode = base + type - (base == 0 || base == 32 ? 24 : 0);
    // The turret swap of a code in bands 0 and 1 lands outside its band: that cell stays
    // empty rather than spawn a code no table holds.
    if (spawnCode < 0 || spawnCode > 255) return cell;
    if (base != 208 && base != 160) {
        uint16_t b = 0, t = 0;
        DecodeSpawnCode(spawnCode, &b, &t);
        if (b != base) return cell;
    }
    cell.code = spawnCode;
    const int32_t dir = ChipOf(GetFmfValue(map, 2, column, row));
    if (dir >= 224 && dir <= 239) cell.angle = (dir - 224) * 64;
    const int32_t sub = ChipOf(GetFmfValue(map, 3, column, row));
    if (sub >= 32 && sub <= 47) cell.subType = sub - 32;
    return cell;
}

bool BuildMazeFromMap(Enemy* e, const FmfMap* map)
{
    const uint32_t w = map->width, h = map->height;
    if (w == 0 || h == 0 || w > MAZE_MAX_CELLS_PER_SIDE || h > MAZE_MAX_CELLS_PER_SIDE) {
        e->state = ENEMY_REMOVE;
        return false;
    }
    if (e->childCount == 1) {
        // A pedestal the pool refuses marks the controller for removal, but the set-up
        // makes it active again just below: the maze stands without that pedestal (a
        // picture only), and the second maze still turns and restarts the scroll.
        AttachPieceA(e, 0, 26, 191.0, 0.0, 0, nullptr, 12);
        AttachPieceA(e, 1, 26, -191.0, 0.0, 512, nullptr, 12);
    }
    e->velX = e->velY = 0.0;
    e->frame = 0;
    e->state = ENEMY_ACTIVE;
    e->hitPoints = e->maxHitPoints = -1;
    e->viewX += w * 32.0 / 2.0 - 16.0;
    e->viewY += 16.0;
    MapFromView(e);
    e->radius = std::sqrt((w * 16.0) * (w * 16.0) + (h * 16.0) * (h * 16.0));
    e->cullMargin = -1.0;
    RegisterObstacle(e);
    // With the obstacle table full the controller is removed; its children are
    // not spawned, so none is left following a freed slot.
    if (e->state == ENEMY_REMOVE) return false;
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    e->collisionMode = 0;
    e->scratch1 = 1.0;
    const bool easyFirst = gDifficulty == DIFF_EASY && e->childCount == 0;
    for (uint32_t r = 0; r < h; ++r) {
        for (uint32_t c = 0; c < w; ++c) {
            const MazeCell cell = ReadMazeCell(map, c, r, easyFirst);
            if (cell.code < 0) continue;
            SpawnEnemy(cell.code, 0, cell.angle, e, 0, 0, static_cast<int16_t>(cell.subType),
                       c * 32.0 - w * 32.0 / 2.0, r * 32.0 - h * 32.0 / 2.0);
        }
    }
    e->angle = 0;
    return true;
}

void EnemyS3_Maze(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->childCount = e->frame;
        FmfMap map{};
        if (!LoadFmfFile(&map, MazeFileName(e->frame))) {
            e->state = ENEMY_REMOVE;
            return;
        }
        BuildMazeFromMap(e, &map);
        FreeFmfData(&map);
        return;
    }
    if (e->state == ENEMY_DESTROYED) {
        e->state = ENEMY_REMOVE;
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    if (e->childCount == 0) {
        const double ax = std::fabs(e->viewX);
        const double target = ax <= 192.0 ? 0.25 : ax <= 384.0 ? 0.5 : 1.0;
        gScrollSpeed = Approach(gScrollSpeed, 0.01, target);
        if (gDifficulty == DIFF_EASY) {
            e->scratch1 = 0.5;
        } else if (gDifficulty == DIFF_NORMAL) {
            e->scratch1 = 0.75;
        } else if (e->viewX < 0.0) {
            e->scratch1 = Approach(e->scratch1, 0.05, -1.0);
        }
        e->angleF = WrapAngle(e->angleF + e->scratch1);
        e->angle = static_cast<int16_t>(e->angleF);
    } else if (e->childCount == 1) {
        if (e->childrenEnded == 0) {
            if (gScrollSpeed == 0.0) {
                e->childrenEnded = 1;
                ShakeScreenFor(4);
            }
        } else if (gBossSlot == 1 && e->angle % 512 == 0) {
            e->childrenEnded = 0;
            gScrollSpeed = 1.0;
            gBossSlot = -1;
            ShakeScreenFor(4);
        }
        e->angle = WrapAngleInt(e->angle + static_cast<int32_t>(e->childrenEnded));
    }
    e->viewX = ConvertX(COORD_MAP_TO_VIEW, e->mapX);
    e->viewY = ConvertY(COORD_MAP_TO_VIEW, e->mapY);
    if (IsOutsideView(e->mapX, e->mapY + e->drawOffsetY, e->radius, -1.0)) e->state = ENEMY_DESTROYED;
}

void EnemyS3_MazeBlock(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 48.0;
        e->state = ENEMY_ACTIVE;
        e->cullMargin = -1.0;
        e->hitPoints = e->maxHitPoints = -1;
        e->scratch5 = e->mapX;
        e->scratch6 = e->mapY;
        e->angleOffset = e->angle;
        const int sub = e->frame;
        e->childCount = sub;
        if (sub < 8) {
            RegisterObstacle(e);
            if (e->state == ENEMY_REMOVE) return;
            if (sub == 0 || sub == 2) SetSolidBox(e, 32, 32, 32);
            if (sub == 4 || sub == 5 || sub == 6) {
                SetSolidBox(e, 64, 32, 32);
                e->radius = 96.0;
            }
            if (sub == 7) {
                SetSolidBox(e, 64, 64, 64);
                e->radius = 96.0;
            }
        } else {
            e->radius = 256.0;
            e->collisionMode = 0;
            e->childCount = 0;
        }
        e->velX += 32.0;
        e->velY += 32.0;
        if (sub == 5) {
            e->scratch1 = e->velX - 160.0;
            e->scratch2 = e->velX;
        } else if (sub == 6) {
            e->scratch1 = e->velX + 160.0;
            e->scratch2 = e->velX;
        }
        FollowParentEnemy(e);
        return;
    }
    if (e->state == ENEMY_DESTROYED) {
        e->state = ENEMY_REMOVE;
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    if (e->childrenDestroyed > 0) --e->childrenDestroyed;
    if (e->childrenDestroyed == 0 && e->childCount > 4) {
        const double target = e->childrenEnded == 0 ? e->scratch1 : e->scratch2;
        e->velX = Approach(e->velX, 1.6, target);
        if (gScrollSpeed == 0.0 && e->velX == target) {
            e->childrenEnded = e->childrenEnded == 0 ? 1 : 0;
            e->childrenDestroyed = 120;
        }
    }
    FollowParentEnemy(e);
    ViewFromMap(e);
}

void EnemyS3_MazeWall(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = 48.0;
        e->cullMargin = -1.0;
        e->state = ENEMY_ACTIVE;
        e->angleOffset = e->angle;
        FollowParentEnemy(e);
        e->hitPoints = e->maxHitPoints = -1;
        e->scratch5 = e->mapX;
        e->scratch6 = e->mapY;
        const int sub = e->frame;
        if (sub < 8) {
            RegisterObstacle(e);
            if (e->state == ENEMY_REMOVE) return;
            switch (sub) {
            case 0: case 1: SetSolidBox(e, 16, 16, 16); e->radius = 24.0; break;
            case 2: SetSolidBox(e, 32, 16, 16); break;
            case 3: SetSolidBox(e, 16, 32, 32); break;
            case 4: SetSolidBox(e, 64, 16, 16); e->radius = 96.0; break;
            case 5: SetSolidBox(e, 16, 64, 64); e->radius = 96.0; break;
            default: break;
            }
        } else {
            e->collisionMode = 0;
        }
        e->velX += 16.0 + (sub == 2 || sub == 4 ? 16.0 : 0.0);
        e->velY += 16.0 + (sub == 3 || sub == 5 ? 16.0 : 0.0);
        return;
    }
    if (e->state == ENEMY_DESTROYED) {
        e->state = ENEMY_REMOVE;
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    FollowParentEnemy(e);
    ViewFromMap(e);
}
