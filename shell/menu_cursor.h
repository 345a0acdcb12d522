// The up-and-down cursor every menu shares, and the presses the menus read.
#pragma once

#include <cstdint>

// Menu sound effects.
constexpr int16_t SE_CURSOR = 0;
constexpr int16_t SE_OK = 1;
constexpr int16_t SE_CANCEL = 2;

// UP (pressed, or held past 16 frames) moves up, else DOWN moves down, with the cursor
// sound; the cursor wraps between first and count - 1.
uint16_t MenuCursorMove(uint16_t cursor, uint16_t count, uint16_t first);

// A button counter of 1: pressed in this frame. An index outside the buttons is never pressed.
bool MenuButtonPressed(int32_t index);
// Pressed in this frame, or held long enough to repeat (more than 16 frames).
bool MenuButtonRepeating(int32_t index);
// The SHOT button or the Enter key pressed in this frame.
bool MenuConfirmPressed();
void RequestMenuSound(int16_t id);
