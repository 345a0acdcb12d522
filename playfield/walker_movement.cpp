/*
 * Corrects a walker's position after it has moved. MoveWalkerOnGround checks it against the
 * collision grid's full blocks and shape tiles, and MoveWalkerOnObstacles checks it against the
 * boxes of the active obstacle enemies. The two probes search one column straight down or up for
 * the nearest floor or ceiling line. A shape tile gives a floor line and a ceiling line, each set
 * by its heights at the tile's left and right edges and interpolated across 32 pixels. Obstacle
 * boxes are tested at their previous position (scratch5, scratch6) as well as their current one,
 * so a box that moved this frame still meets a walker it passed.
 */
#include "playfield/walker_movement.h"

#include <algorithm>
#include <cmath>

#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/tile_collision.h"
#include "core/run_state.h"

namespace {

// The two lines of the shape tile at a cell; false outside the map and for tiles that are
// no shape (empty, 16, 17, values above 31).
struct ShapeTile {
    int row, column;
    double upperLeft, upperRight, lowerLeft, lowerRight;

    double Upper(double x) const { return LineAt(upperLeft, upperRight, x); }
    double Lower(double x) const { return LineAt(lowerLeft, lowerRight, x); }
    double LineAt(double left, double right, double x) const
    {
        // Linear interpolation across the tile. Example: row 3, column 2, left 0, right 16, x 80
        // gives 96 + 0 + (80 - 64) * 16 / 32 = 104.
        return row * 32 + left + (x - column * 32) * (right - left) * 0.03125;
    }
};

bool ShapeTileAt(int row, int column, ShapeTile* tile)
{
    if (!IsMapCellInside(row, column)) return false;
    tile->row = row;
    tile->column = column;
    // The answer is GetTileWallSegment's, so the four line heights mean something only when it
    // returns true.
    return GetTileWallSegment(gCollisionGrid[row][column], &tile->upperLeft, &tile->upperRight,
                              &tile->lowerLeft, &tile->lowerRight);
}

struct ObstacleBox {
    // The prev edges come from the box's previous x in scratch5. The other edges come from its
    // current mapX.
    double prevLeft, prevRight, left, right;
    double topP, botP, topC, botC;   // walker-position bands: standing on top, hanging below
};

bool IsWalkableObstacle(const Enemy& e)
{
    // All three sizes must be nonzero, so a box collapsed on any side is ignored.
    return e.isObstacle != 0 && e.state == ENEMY_ACTIVE && e.collisionMode != 0 && e.sizeA != 0 &&
           e.sizeB != 0 && e.sizeC != 0;
}

}  // namespace

bool ClassifyPointInWall(double direction, double x, double y)
{
    const int column = MapTileOf(x);
    const int row = MapTileOf(y);
    // A zero direction (no horizontal motion) never meets a wall, and neither does a cell outside
    // the map.
    if (direction == 0.0 || !IsMapCellInside(row, column)) return false;
    const uint16_t value = gCollisionGrid[row][column];
    if (value == 1) return true;
    // The slope values that block depend on the direction of motion: 2, 5 and 11 when moving left,
    // 3, 6 and 12 when moving right.
    if (direction < 0.0) return value == 2 || value == 5 || value == 11;
    return value == 3 || value == 6 || value == 12;
}

void SlopeFrictionFactor(double* speed, uint16_t* surfaceAngle, double left, double right)
{
    *surfaceAngle = SlopeAngleFromHeightStep(left, right);
    const double d = right - left;
    // Only exact height steps of 8, 16 and 32 slow the walker, by 4%, 10% and 30%. Any other step,
    // flat included, leaves the speed as it is.
    if (d == -32.0 || d == 32.0)
        *speed *= 0.7;
    else if (d == -16.0 || d == 16.0)
        *speed *= 0.9;
    else if (d == -8.0 || d == 8.0)
        *speed *= 0.96;
}

int16_t MoveWalkerOnGround(double* x, double* y, uint8_t airborne, double* speed, uint16_t* surfaceAngle,
                           int16_t* wallSide, uint8_t ceiling, double up, double down, double oldX,
                           double oldY)
{
    *wallSide = 0;
    // dir is -1 for motion to the right and +1 for motion to the left. It is copied to wallSide
    // only when x changed and the move was blocked.
    const int16_t dir = oldX <= *x ? -1 : 1;

    // Walls: on the ground only full blocks stop a walker, so it walks over slopes. The
    // three probes sit at the top, the middle and the feet, one end pulled in by 16.
    if (*x != oldX) {
        // On a surface, the end touching that surface (the feet on a floor, the top on a ceiling)
        // is pulled in, which keeps that probe 16 pixels off the surface line. In the air, the
        // other end is pulled in.
        const bool trimTop = ceiling ? !airborne : airborne;
        const double probe[3] = {*y - up + (trimTop ? 16 : 0), *y, *y + down - (trimTop ? 0 : 16)};
        bool blocked = false;
        for (double py : probe)
            blocked = blocked || (airborne ? ClassifyPointInWall(*x - oldX, *x, py) : IsFullBlockAt(*x, py));
        if (blocked) {
            *x = oldX;
            *wallSide = dir;
        }
    }

    // Rows to search, nearest the surface first; four rows from the far side while the
    // walker moves away from its surface in the air.
    const bool rising = oldY > *y;
    int firstRow;
    int rowStep;
    int rowCount = 3;
    // Example: a floor walker rising in the air, with y - up + 16 in row 5, searches rows 7, 6, 5
    // and 4.
    if (!ceiling && airborne && rising) {
        firstRow = MapTileOf(*y - up + 16) + 2;
        rowStep = -1;
        rowCount = 4;
    } else if (!ceiling) {
        firstRow = MapTileOf(*y + down - 16);
        rowStep = 1;
    } else if (airborne && *y > oldY) {
        // A ceiling walker falling away from its ceiling searches four rows downward, starting two
        // rows above its feet row.
        firstRow = MapTileOf(*y + down - 16) - 2;
        rowStep = 1;
        rowCount = 4;
    } else {
        firstRow = MapTileOf(*y - up + 16);
        rowStep = -1;
    }

    const int column = MapTileOf(*x);
    uint16_t angle = 0;
    int16_t result = 0;
    // On a surface, the first shape tile found always decides. In the air, rows are tried until a
    // line has been crossed.
    for (int i = 0, row = firstRow; i < rowCount; i++, row += rowStep) {
        ShapeTile tile;
        if (!ShapeTileAt(row, column, &tile)) continue;
        // f and fo are the y values of a walker standing on the floor line at the new and old x. c
        // and co are the same for hanging under the ceiling line.
        const double f = tile.Upper(*x) - down;
        const double fo = tile.Upper(oldX) - down;
        const double c = tile.Lower(*x) + up;
        const double co = tile.Lower(oldX) + up;

        if (!airborne) {
            const double surface = ceiling ? c : f;
            // Within 16 pixels of its line the walker snaps onto it, which carries it up and down
            // slopes. Farther off on the free side it is in the air (0). Farther into the tile it
            // goes back to oldY but still counts as standing.
            if (std::fabs(surface - *y) < 16) {
                *y = surface;
                if (ceiling)
                    SlopeFrictionFactor(speed, &angle, tile.lowerLeft, tile.lowerRight);
                else
                    SlopeFrictionFactor(speed, &angle, tile.upperLeft, tile.upperRight);
                result = 1;
            } else if (ceiling ? surface <= *y : *y <= surface) {
                result = 0;
            } else {
                *y = oldY;
                result = 1;
            }
            break;
        }
        if (rising) {
            // The ceiling line counts only if the old position was at most 5 pixels above it at
            // oldX, so lines the walker was already past are ignored.
            if (*y <= c && co - 5 <= oldY) {
                *y = c;
                // The angle comes only from the surface the walker belongs to. A head bump (-1)
                // leaves it 0.
                if (ceiling) angle = SlopeAngleFromHeightStep(tile.lowerLeft, tile.lowerRight);
                result = ceiling ? 1 : -1;
                break;
            }
        } else if (f <= *y && oldY <= fo + 5) {
            *y = f;
            if (!ceiling) angle = SlopeAngleFromHeightStep(tile.upperLeft, tile.upperRight);
            result = ceiling ? -1 : 1;
            break;
        }
    }
    *surfaceAngle = angle % 1024;
    return result;
}

int16_t MoveWalkerOnObstacles(double* x, double* y, uint8_t airborne, int16_t* push, uint8_t* crush,
                              int16_t* standing, uint8_t* carried, double up, double down, double oldX,
                              double oldY)
{
    *push = 0;
    *crush = 0;
    *carried = 0;
    int16_t result = 0;
    double t = oldY;
    const double y0 = *y;

    // A walker that stood on an obstacle rides its vertical motion.
    if (!airborne && *standing >= 0 && *standing < ENEMY_POOL_SIZE) {
        const Enemy& e = gEnemies[*standing];
        t = e.scratch6 - e.sizeB - down;
        *y = e.mapY - e.sizeB - down;
    }
    if (gObstacleCount < 1) {
        *standing = -1;
        return 0;
    }

    bool onGround = !airborne;
    bool landed = false;
    for (int i = 0; i < gObstacleCount; i++) {
        const Enemy* e = ObstacleEnemyAt(i);
        if (e == nullptr || !IsWalkableObstacle(*e)) continue;
        const ObstacleBox box = {e->scratch5 - e->sizeA, e->scratch5 + e->sizeA,
                                 e->mapX - e->sizeA,     e->mapX + e->sizeA,
                                 e->scratch6 - e->sizeB - down, e->scratch6 + e->sizeC + up,
                                 e->mapY - e->sizeB - down,     e->mapY + e->sizeC + up};
        // Overlap with either the previous or the current box counts, in x and in the y bands
        // alike.
        const bool overlapsX = (box.prevLeft <= oldX && oldX <= box.prevRight) || (box.left <= *x && *x <= box.right);
        if (!overlapsX) continue;
        if (!((box.topP < t && t < box.botP) || (box.topC <= *y && *y <= box.botC))) continue;

        // fromBelow: the walker was at or below the old bottom and is now at or above the new
        // bottom. landing: it was at or above the old top and is now at or below the new top. Any
        // other contact is a side contact, handled only when the walker stands on nothing or is on
        // the ground.
        const bool fromBelow = oldY >= box.botP && *y <= box.botC;
        const bool landing = !fromBelow && t <= box.topP && *y >= box.topC;
        const bool side = !fromBelow && !landing && (*standing < 0 || onGround);
        *standing = -1;

        // Entering from the left of the old box puts the walker on the new left edge, taking the
        // box's leftward speed along. The right side is the mirror. Pushes from both sides in one
        // call set crush.
        if (side && ((box.topP + 1 < t && t <= box.botP) || (box.topC + 1 < *y && *y <= box.botC))) {
            if (oldX <= box.prevLeft && *x >= box.left) {
                *x = box.left + std::min(e->velX, 0.0);
                if (*push == 1) *crush = 1;
                *push = -1;
            } else if (oldX > box.prevRight && *x <= box.right) {
                *x = box.right + std::max(e->velX, 0.0);
                if (*push == -1) *crush = 1;
                *push = 1;
            } else if (box.left <= *x && *x <= box.right) {
                // Already inside the box: within 5 pixels of an edge it is moved out to that edge.
                // Deeper in, it is crushed, but only after stage frame 2.
                if (*x - box.left <= 5)
                    *x = box.left;
                else if (box.right - *x <= 5)
                    *x = box.right;
                else if (gStageFrame > 2)
                    *crush = 1;
            }
        }

        bool land = false;
        if ((*y <= t && !onGround) || fromBelow) {
            // In the air, a landing counts only when the box rises at least as far as the walker
            // moved this frame (velY <= y0 - oldY). From below, the walker goes under the box's
            // bottom, lowered further by a box moving down, and a landing earlier in the loop
            // makes this a crush.
            if (landing && e->velY < 0 && e->velY <= y0 - oldY) {
                land = true;
            } else if (fromBelow && *y <= box.botC + std::max(0.0, e->velY)) {
                *y = box.botC + std::max(0.0, e->velY);
                if (result == 1) *crush = 1;
                result = -1;
            }
        } else if (landing && box.topC <= *y) {
            land = true;
        }
        if (!land) continue;

        // An unpushed walker moves with the box in x. A pushed one keeps the x the push gave it.
        if (*push == 0) {
            *x += e->velX;
            // Carried off the edge of a moving box: this box no longer holds the walker.
            if (e->velX != 0 && !(box.left <= *x && *x <= box.right)) continue;
            *carried = 1;
        }
        *y = box.topC + e->velY;
        if (result == -1) *crush = 1;
        result = 1;
        onGround = true;
        landed = true;
        *standing = static_cast<int16_t>(e->slotIndex);
    }
    // A call with no landing leaves the walker standing on nothing.
    if (!landed) *standing = -1;
    return result;
}

double ProbeWalkerSurfaceB(uint16_t* surfaceAngle, double x, double y, double offset)
{
    *surfaceAngle = 0;
    const int column = MapTileOf(x);
    // The probe climbs 32 pixels at a time while its cell is non-empty, so a start inside solid
    // tiles finds the first empty cell above. Leaving the map on the way returns y unchanged.
    double probeY = y + offset;
    int row;
    for (;;) {
        row = MapTileOf(probeY);
        if (!IsMapCellInside(row, column)) return y;
        if (gCollisionGrid[row][column] == 0) break;
        probeY -= 32;
    }
    // From that empty cell it scans down to the first shape tile and returns that tile's floor
    // line less the offset.
    for (; row < gMapRows; row++) {
        ShapeTile tile;
        if (!ShapeTileAt(row, column, &tile)) continue;
        *surfaceAngle = SlopeAngleFromHeightStep(tile.upperLeft, tile.upperRight);
        return tile.Upper(x) - offset;
    }
    return gMapRows * 32;
}

double ProbeWalkerSurfaceA(double x, double y, double offset)
{
    const int column = MapTileOf(x);
    // This mirrors ProbeWalkerSurfaceB: it descends out of non-empty cells, then scans upward for
    // the first shape tile's ceiling line.
    double probeY = y - offset;
    int row;
    for (;;) {
        row = MapTileOf(probeY);
        if (!IsMapCellInside(row, column)) return y;
        if (gCollisionGrid[row][column] == 0) break;
        probeY += 32;
    }
    for (; row >= 1; row--) {
        ShapeTile tile;
        if (ShapeTileAt(row, column, &tile)) return tile.Lower(x) + offset;
    }
    return 0.0;
}
