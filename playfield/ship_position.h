// Where the ship and its decoy are: view positions (from the view centre) and map
// positions. Enemies aim at the decoy while it is out, else at the ship.
#pragma once

#include <cstdint>

extern double gPlayerX, gPlayerY;
extern double gPlayerMapX, gPlayerMapY;
extern uint16_t gDecoyOut;        // decoy frames left, 0 = no decoy
extern double gDecoyX, gDecoyY;
extern double gDecoyMapX, gDecoyMapY;
