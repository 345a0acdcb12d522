// The title menu's configuration screens: keys, joypad, sound, display and the data reset.
#include <cstdint>

#include "kit/kit.h"
#include "core/bitmap_text.h"
#include "core/input.h"
#include "core/music.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/data_reset.h"
#include "shell/menu_cursor.h"
#include "shell/option_files.h"
#include "shell/screenshots.h"
#include "shell/title_menu_screens.h"

namespace {

// Every key a binding may take, in the order they are looked for.
constexpr int kBindableKeys[] = {
    14,  15,  28,  42,  54,  29,  157, 57,  201, 209, 207, 199, 210, 211, 12, 125, 144,
    52,  53,  70,  39,  146, 26,  27,  145, 43,  51,  183, 197, 82,  79,  80, 81,  75,
    76,  77,  71,  72,  73,  55,  78,  74,  83,  181, 156, 30,  48,  46,  32, 18,  33,
    34,  35,  23,  36,  37,  38,  50,  49,  24,  25,  16,  19,  31,  20,  22, 47,  17,
    45,  21,  44,  11,  2,   3,   4,   5,   6,   7,   8,   9,   10,
};

// The row order is the cursor index, and CONFIG_ROW_COUNT is the row count passed to
// MenuCursorMove and the size of the drawn name table.
enum ConfigRow : uint16_t {
    CONFIG_KEYS, CONFIG_PAD, CONFIG_SOUND, CONFIG_DISPLAY, CONFIG_DATA_RESET, CONFIG_EMPTY, CONFIG_RETURN,
    CONFIG_ROW_COUNT
};

constexpr int HEADING_Y = 136;

// The index equals the key screen's row, 0..8. Rows 9 and 10 (DEFAULT and RETURN) have no binding,
// so only rows below KEY_DEFAULT_ROW index this table.
int32_t* const kKeyBindings[9] = {&gKeyLeft, &gKeyRight,      &gKeyUp,    &gKeyDown, &gKeyShot,
                                  &gKeyWarp, &gKeyScreenShot, &gKeyReset, &gKeyPause};
// kKeyArrowNotes covers only the four direction rows, 0-3.
const char* const kKeyRowNames[11] = {"LEFT",  "RIGHT", "UP",    "DOWN",    "SHOT",  "WARP",
                                      "SCREEN SHOT", "RESET", "PAUSE", "DEFAULT", "RETURN"};
const char* const kKeyArrowNotes[4] = {"            AND LEFT", "            AND RIGHT", "            AND UP",
                                       "            AND DOWN"};
constexpr uint16_t KEY_DEFAULT_ROW = 9;
constexpr uint16_t KEY_RETURN_ROW = 10;

// The index equals the pad screen's row, 0..3. Rows 4 and 5 are DEFAULT and RETURN.
int32_t* const kPadBindings[4] = {&gPadShot, &gPadWarp, &gPadScreenShot, &gPadPause};
const char* const kPadRowNames[6] = {"SHOT", "WARP", "SCREEN SHOT", "PAUSE", "DEFAULT", "RETURN"};
constexpr uint16_t PAD_DEFAULT_ROW = 4;
constexpr uint16_t PAD_RETURN_ROW = 5;

// This table is indexed by gScreenSize. Drawing clamps any value above 3 to the last entry.
const char* const kResolutionTexts[4] = {"640*480(4:3)", "1024*768(4:3)", "1280*800(16:10)", "1280*720(16:9)"};

void BackToConfig(TitleMenu& m)
{
    RequestMenuSound(SE_OK);
    // Callers that want a screen other than the configuration list overwrite m.screen after this
    // call.
    GoToTitleScreen(m, TITLE_CONFIG, 0);
}

// The row's binding takes the new value; the first other binding that held it takes the
// old one, so no two actions ever share a key or button.
void SwapBinding(int32_t* const* bindings, int count, int row, int32_t value)
{
    // Example: SHOT holds key A and WARP holds key B. Binding B to SHOT leaves SHOT on B and WARP
    // on A. Giving a row the value it already holds changes nothing, since the loop skips the row
    // itself.
    const int32_t old = *bindings[row];
    *bindings[row] = value;
    for (int i = 0; i < count; ++i) {
        if (i != row && *bindings[i] == value) {
            *bindings[i] = old;
            break;
        }
    }
}

// The bound value is hidden on the selected row every other 8 frames.
bool BlinkedOut(const TitleMenu& m, int row)
{
    return row == m.cursor && (gStageFrame / 8) % 2 == 1;
}

void DrawArrows(const TitleMenu& m, int leftX, int rightX, int y)
{
    DrawImageAt(leftX, y - 8, m.images.arrowLeft[0], 1);
    DrawImageAt(rightX, y - 8, m.images.arrowRight[0], 1);
}

}  // namespace

int PollConfigKey()
{
    // The first key down in table order wins when several are held; 0 means none is down.
    for (int key : kBindableKeys)
        if (IsKeyDown(key) != 0) return key;
    return 0;
}

void TitleConfigInput(TitleMenu& m)
{
    m.cursor = MenuCursorMove(m.cursor, CONFIG_ROW_COUNT, 0);
    if (!MenuConfirmPressed()) return;
    switch (m.cursor) {
    case CONFIG_KEYS:
        BackToConfig(m);
        m.screen = TITLE_KEY_CONFIG;
        break;
    case CONFIG_PAD:
        BackToConfig(m);
        m.screen = TITLE_PAD_CONFIG;
        break;
    case CONFIG_SOUND:
        BackToConfig(m);
        m.screen = TITLE_SOUND;
        break;
    case CONFIG_DISPLAY:
        BackToConfig(m);
        m.screen = TITLE_DISPLAY;
        // The display settings are remembered on entry, so that CheckDisplayChange can later tell
        // whether they changed.
        m.windowedRemembered = gWindowed;
        m.screenSizeRemembered = gScreenSize;
        break;
    case CONFIG_DATA_RESET:
        // The cursor stays at 4, which the question's two-row cursor turns into "YES".
        m.screen = TITLE_DATA_RESET;
        break;
    case CONFIG_EMPTY:
        RequestMenuSound(SE_OK);
        // The empty row only plays the OK sound and moves the cursor back to the first row.
        m.cursor = 0;
        break;
    case CONFIG_RETURN:
        BackToConfig(m);
        m.screen = TITLE_MAIN;
        break;
    default:
        break;
    }
}

void DrawTitleConfig(const TitleMenu& m)
{
    static const char* const rows[CONFIG_ROW_COUNT] = {"KEY CONFIG", "PAD CONFIG", "SOUND", "DISPLAY",
                                                       "DATA RESET", "",           "RETURN"};
    DrawBigText(m.x, HEADING_Y, "CONFIG", 1);
    for (int row = 0; row < CONFIG_ROW_COUNT; ++row) DrawBigText(m.x, 190 + 18 * row, rows[row], row == m.cursor);
}

void TitleKeyConfigInput(TitleMenu& m)
{
    gScreenShotsOff = 1;
    m.cursor = MenuCursorMove(m.cursor, KEY_RETURN_ROW + 1, 0);
    if (MenuConfirmPressed()) {
        if (m.cursor == KEY_RETURN_ROW) {
            BackToConfig(m);
            return;
        }
        if (m.cursor == KEY_DEFAULT_ROW) {
            SetDefaultKeyBindings();
            RequestMenuSound(SE_OK);
        }
    }
    const int key = m.configKey;
    // A binding changes only on rows 0-8, and only when GetKeyFrames answers 1 for the key, so a
    // key held down is not applied again on each frame.
    if (m.cursor < KEY_DEFAULT_ROW && key != 0 && GetKeyFrames(key) == 1) SwapBinding(kKeyBindings, 9, m.cursor, key);
}

void DrawTitleKeyConfig(const TitleMenu& m)
{
    DrawBigText(m.x, HEADING_Y, "KEY CONFIG", 1);
    for (int row = 0; row <= KEY_RETURN_ROW; ++row) {
        // The rows are 12 pixels apart here, at y 190 through 310, instead of the configuration
        // list's 18.
        const int y = 190 + 12 * row;
        const int selected = row == m.cursor ? 1 : 0;
        DrawBigText(m.x, y, kKeyRowNames[row], selected);
        if (row >= KEY_DEFAULT_ROW) continue;
        // The arrow notes begin with blanks, so their words fall to the right of the key name
        // drawn at the same x.
        if (row < 4) DrawBigText(m.x + 264, y, kKeyArrowNotes[row], selected);
        if (!BlinkedOut(m, row)) DrawKeyName(*kKeyBindings[row], m.x + 264, y, selected);
    }
}

void TitlePadConfigInput(TitleMenu& m)
{
    gScreenShotsOff = 1;
    m.cursor = MenuCursorMove(m.cursor, PAD_RETURN_ROW + 1, 0);
    bool buttonPressed = false;
    // The swap needs some button among indices 4-11 whose GetButtonFrames is 1. The value bound is
    // m.padPressed, which must be positive, not the index found here.
    for (int index = 4; index <= 11; ++index) buttonPressed = buttonPressed || GetButtonFrames(index) == 1;
    if (m.padPressed > 0 && m.cursor < PAD_DEFAULT_ROW && buttonPressed)
        SwapBinding(kPadBindings, 4, m.cursor, m.padPressed);
    if (!MenuConfirmPressed()) return;
    if (m.cursor == PAD_RETURN_ROW) {
        BackToConfig(m);
    } else if (m.cursor == PAD_DEFAULT_ROW) {
        SetDefaultPadBindings();
        RequestMenuSound(SE_OK);
    }
}

void DrawTitlePadConfig(const TitleMenu& m)
{
    DrawBigText(m.x, HEADING_Y, "PAD CONFIG", 1);
    for (int row = 0; row <= PAD_RETURN_ROW; ++row) {
        const int y = 190 + 12 * row;
        const int selected = row == m.cursor ? 1 : 0;
        DrawBigText(m.x, y, kPadRowNames[row], selected);
        if (row < PAD_DEFAULT_ROW && !BlinkedOut(m, row))
            DrawBigNumber(m.x + 264, y, 0, selected, *kPadBindings[row] - 3);
    }
}

void TitleSoundInput(TitleMenu& m)
{
    m.cursor = MenuCursorMove(m.cursor, 3, 0);
    if (m.cursor <= 1) {
        // Row 0 edits the effect volume and row 1 the music volume, through the reference, within
        // 0..100.
        int16_t& volume = m.cursor == 0 ? gSeVolume : gMusicVolume;
        bool changed = false;
        if (MenuButtonRepeating(gPadLeft)) {
            // A direction held at a limit still counts as a change and applies the volume again.
            if (volume > 0) volume -= 1;
            changed = true;
        } else if (MenuButtonRepeating(gPadRight)) {
            if (volume < 100) volume += 1;
            changed = true;
        }
        if (changed && m.cursor == 0) SetSoundEffectVolume(0);
        if (changed && m.cursor == 1) ApplyMusicVolume();
    }
    if (m.cursor == 2 && MenuConfirmPressed()) BackToConfig(m);
}

void DrawTitleSound(const TitleMenu& m)
{
    DrawBigText(m.x, HEADING_Y, "SOUND", 1);
    const char* const names[2] = {"SE VOLUME", "MUSIC VOLUME"};
    const int16_t values[2] = {gSeVolume, gMusicVolume};
    for (int row = 0; row < 2; ++row) {
        const int y = 190 + 18 * row;
        DrawBigText(m.x, y, names[row], row == m.cursor);
        DrawBigNumber(m.x + 150, y, 10, row == m.cursor, values[row]);
        // The arrows sit at fixed x positions 283 and 355, whatever m.x is.
        DrawArrows(m, 283, 355, y);
    }
    DrawBigText(m.x, 226, "RETURN", m.cursor == 2);
}

void TitleDisplayInput(TitleMenu& m)
{
    // A row left in gDisplayCursor by CheckDisplayChange takes the cursor once, and then the
    // global is cleared.
    if (gDisplayCursor != 0) m.cursor = gDisplayCursor;
    gDisplayCursor = 0;
    m.cursor = MenuCursorMove(m.cursor, 3, 0);
    const bool left = MenuButtonPressed(gPadLeft);
    const bool right = MenuButtonPressed(gPadRight);
    if (m.cursor == 0 && (left || right)) {
        gWindowed = gWindowed != 0 ? 0 : 1;
    } else if (m.cursor == 1 && left) {
        // The resolution cycles through 0..3 both ways: left from 0 gives 3, and right from 3 or
        // above gives 0.
        gScreenSize = gScreenSize == 0 ? 3 : static_cast<uint16_t>(gScreenSize - 1);
    } else if (m.cursor == 1 && right) {
        gScreenSize = gScreenSize >= 3 ? 0 : static_cast<uint16_t>(gScreenSize + 1);
    }
    if (m.cursor == 2 && MenuConfirmPressed()) BackToConfig(m);
}

void DrawTitleDisplay(const TitleMenu& m)
{
    DrawBigText(m.x, HEADING_Y, "DISPLAY", 1);
    DrawBigText(m.x, 190, "WINDOW MODE", m.cursor == 0);
    DrawBigText(m.x + 291, 190, gWindowed != 0 ? "ON" : "OFF", m.cursor == 0);
    DrawBigText(m.x, 208, "RESOLUTION", m.cursor == 1);
    // Clamping keeps an out-of-range gScreenSize inside the four-entry text table.
    DrawBigText(m.x + 291, 208, kResolutionTexts[gScreenSize <= 3 ? gScreenSize : 3], m.cursor == 1);
    DrawArrows(m, 293, 542, 190);
    DrawArrows(m, 293, 542, 208);
    DrawBigText(m.x, 226, "RETURN", m.cursor == 2);
}

void CheckDisplayChange(const TitleMenu& m)
{
    // The values are compared with those remembered when the screen was entered. Any difference
    // asks for a soft restart and leaves the cursor row in gDisplayCursor for TitleDisplayInput.
    if (gWindowed != m.windowedRemembered || gScreenSize != m.screenSizeRemembered) {
        gSoftRestart = 1;
        gDisplayCursor = m.cursor;
    }
}

void TitleDataResetInput(TitleMenu& m)
{
    m.cursor = MenuCursorMove(m.cursor, 2, 0);
    if (!MenuConfirmPressed()) return;
    // ResetAllData asks for the soft restart that reopens the configuration screen.
    if (m.cursor == 0) ResetAllData();
    // Either answer returns to the configuration screen with the OK sound.
    BackToConfig(m);
}

void DrawTitleDataReset(const TitleMenu& m)
{
    DrawImageAt(224, 168, m.images.dialog, 1);
    DrawBigText(274, 187, "initialization", 1);
    DrawBigText(304, 223, "YES", m.cursor == 0);
    DrawBigText(304, 247, "NO", m.cursor == 1);
    // The marker follows the cursor: y 223 for YES, 247 for NO.
    DrawBigText(284, 223 + 24 * m.cursor, ">", 1);
}
