/*
 * Defines the view's scroll offsets, both starting at zero.
 */
#include "playfield/scroll_state.h"

double gScrollX = 0.0;
double gScrollY = 0.0;
