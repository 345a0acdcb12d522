// Stand-in until the flyers land: flyers stand still.
#include "playfield/flyers.h"

void UpdateFlyers() {}
