// Ground-following movement of walking enemies and limb feet: after a walker has moved by
// its velocity, these routines correct the new position against the tiles and against the
// solid obstacle boxes, so that it stands on floors (or hangs under ceilings), walks up
// and down slopes, stops at walls and bumps its head, and rides, is pushed or crushed by
// moving obstacles.
//
// A walker's extents: `up` from its map position to its top, `down` to its feet. It stands
// on a floor line when y = line - down and hangs under a ceiling line when y = line + up.
// Results: 1 standing on a surface, -1 stopped by the opposite surface (a head bump),
// 0 in the air.
#pragma once

#include <cstdint>

int16_t MoveWalkerOnGround(double* x, double* y, uint8_t airborne, double* speed, uint16_t* surfaceAngle,
                           int16_t* wallSide, uint8_t ceiling, double up, double down, double oldX,
                           double oldY);

// `standing` is the walker's Enemy.standingObstacle (-1 none); push is -1/+1 when it was
// pushed out to the left/right of a box, crush 1 when it was squeezed, carried 1 when an
// obstacle it landed on carried it along.
int16_t MoveWalkerOnObstacles(double* x, double* y, uint8_t airborne, int16_t* push, uint8_t* crush,
                              int16_t* standing, uint8_t* carried, double up, double down, double oldX,
                              double oldY);

// Whether a point is in a wall for a walker in the air moving by `direction` in x: full
// blocks always, and the slope pieces whose edge facing the walker is full height.
bool ClassifyPointInWall(double direction, double x, double y);

// The surface angle of a tile line, and the speed slowed by its steepness.
void SlopeFrictionFactor(double* speed, uint16_t* surfaceAngle, double left, double right);

// The floor below (x, y + offset), less the offset; the map's bottom edge when there is
// none, y itself when the probe starts outside the map.
double ProbeWalkerSurfaceB(uint16_t* surfaceAngle, double x, double y, double offset);
// The ceiling above (x, y - offset), plus the offset; 0.0 when there is none (row 0 is
// not examined), y itself when the probe starts outside the map.
double ProbeWalkerSurfaceA(double x, double y, double offset);
