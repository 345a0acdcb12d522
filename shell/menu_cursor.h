// The up-and-down cursor every menu shares.
#pragma once

#include <cstdint>

uint16_t MenuCursorMove(uint16_t cursor, uint16_t count, uint16_t first);
