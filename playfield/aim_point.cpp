/*
 * Chooses the aim point (the decoy while gDecoyOut is set, otherwise the ship) and turns a
 * shooter's map position into the 1024-step angle toward that point. A null enemy or part gives
 * angle 0.
 */
#include "playfield/aim_point.h"

#include "playfield/angles.h"
#include "playfield/ship_position.h"

double GetAimPointX() { return gDecoyOut ? gDecoyX : gPlayerX; }
double GetAimPointY() { return gDecoyOut ? gDecoyY : gPlayerY; }
double GetAimPointMapX() { return gDecoyOut ? gDecoyMapX : gPlayerMapX; }
double GetAimPointMapY() { return gDecoyOut ? gDecoyMapY : gPlayerMapY; }

int16_t AimAngleFromPoint(double mapX, double mapY)
{
    // The shooter's position is point 1 and the aim point is point 2, so the angle runs from the
    // shooter to the target; swapping them would point the opposite way.
    return AngleBetween(mapX, mapY, GetAimPointMapX(), GetAimPointMapY());
}

int16_t AimAngleFromObject(const Enemy* enemy)
{
    return enemy ? AimAngleFromPoint(enemy->mapX, enemy->mapY) : 0;
}

int16_t AimAngleFromObject(const Part* part)
{
    return part ? AimAngleFromPoint(part->mapX, part->mapY) : 0;
}
