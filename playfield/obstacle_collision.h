// Probes against the solid obstacle enemies of gObstacleTable: a turned box when the
// enemy's three extents are set, else its hit circles; then the solid parts of the enemy.
// Like the tile tests they answer a surface angle, or -1 when nothing was met.
#pragma once

#include <cstdint>

constexpr int16_t NO_SHOT_SLOT = -1;

// A move from (x0, y0) to (x, y) of a circle of `radius` against one obstacle entry.
// With skipReach 0 a box further away than its reach is passed over without turning its
// corners. What is met takes `damage` (the obstacle, or a part with hit points of its
// own), and a slash in `shotSlot` leaves its spark there. A hit on an obstacle of the
// stage's deadly machinery records it in gSpecialDeathKind (outside replays and the demo).
int16_t CollideProbeWithObstacles(int16_t obstacleIndex, uint8_t skipReach, int16_t radius, int16_t damage,
                                  int16_t shotSlot, double x, double y, double x0, double y0);

// The first obstacle met by a ray, an effect, a bullet, the ship or a mover; no damage.
int16_t CollideSegmentWithObstacles(int16_t radius, double x, double y, double x0, double y0);

// The player-shot form: only registered obstacles, and for shot slots 60 and above not the
// enemies immune to the basic weapon (other hit tests take those).
int16_t CollideLineShotWithObstacles(uint8_t skipReach, int16_t radius, int16_t damage, int16_t shotSlot,
                                     double x, double y, double x0, double y0);
