/*
 * Definitions for the ship and decoy positions, all starting at zero.
 */
#include "playfield/ship_position.h"

double gPlayerX = 0.0, gPlayerY = 0.0;
double gPlayerMapX = 0.0, gPlayerMapY = 0.0;
uint16_t gDecoyOut = 0;
double gDecoyX = 0.0, gDecoyY = 0.0;
double gDecoyMapX = 0.0, gDecoyMapY = 0.0;
