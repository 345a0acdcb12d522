// The point enemies aim at: the decoy while it is out, else the ship.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

double GetAimPointX();       // view position
double GetAimPointY();
double GetAimPointMapX();    // map position
double GetAimPointMapY();

int16_t AimAngleFromPoint(double mapX, double mapY);
int16_t AimAngleFromObject(const Enemy* enemy);
int16_t AimAngleFromObject(const Part* part);
