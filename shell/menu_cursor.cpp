#include "shell/menu_cursor.h"

#include "core/input.h"
#include "core/run_state.h"
#include "core/sound_effects.h"

namespace {

constexpr int32_t REPEAT_AFTER_FRAMES = 16;

}  // namespace

bool MenuButtonPressed(int32_t index)
{
    return GetButtonFrames(index) == 1;
}

bool MenuButtonRepeating(int32_t index)
{
    const int32_t frames = GetButtonFrames(index);
    return frames == 1 || frames > REPEAT_AFTER_FRAMES;
}

bool MenuConfirmPressed()
{
    return MenuButtonPressed(gPadShot) || GetKeyFrames(SCAN_RETURN) == 1;
}

void RequestMenuSound(int16_t id)
{
    RequestSoundEffect(1, id);
}

uint16_t MenuCursorMove(uint16_t cursor, uint16_t count, uint16_t first)
{
    int moved = cursor;
    if (MenuButtonRepeating(gPadUp)) {
        moved -= 1;
        RequestMenuSound(SE_CURSOR);
    } else if (MenuButtonRepeating(gPadDown)) {
        moved += 1;
        RequestMenuSound(SE_CURSOR);
    }
    // An empty list has no row to stand on (wrapping would leave the cursor at 65535), but
    // the press still clicks.
    if (count <= first) return first;
    if (moved < first) moved = count - 1;
    if (moved >= count) moved = first;
    return static_cast<uint16_t>(moved);
}
