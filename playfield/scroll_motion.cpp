/*
 * Defines the scroll motion globals, starting with no direction, speed or jump.
 */
#include "playfield/scroll_motion.h"

uint16_t gScrollDir = 0;
double gScrollSpeed = 0.0;
uint8_t gViewMoved = 0;
