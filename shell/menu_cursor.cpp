// Stand-in until the menus land: the cursor stays where it is.
#include "shell/menu_cursor.h"

uint16_t MenuCursorMove(uint16_t cursor, uint16_t, uint16_t) { return cursor; }
