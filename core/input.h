// Keyboard and first joypad turned into hold counters once a frame, and the replay's tap:
// the six play buttons recorded into the replay log in a normal run and taken from it
// while a replay or the demo plays.
#pragma once

#include <cstdint>

constexpr int KEY_COUNT = 256;
constexpr int BUTTON_COUNT = 16;
constexpr uint32_t HOLD_FRAMES_MAX = 9999;

// Frames held: 0 up, 1 in the frame it went down, at most 9999.
extern uint32_t gKeyFrames[KEY_COUNT];         // by DirectInput scan code
extern uint32_t gButtonFrames[BUTTON_COUNT];   // 0-3 down, left, right, up; 4+n pad button n+1

// Scan codes the game reads by number.
constexpr int SCAN_ESCAPE = 1;
constexpr int SCAN_RETURN = 28;
constexpr int SCAN_UP = 200;
constexpr int SCAN_LEFT = 203;
constexpr int SCAN_RIGHT = 205;
constexpr int SCAN_DOWN = 208;

// replayActive 1 only in a stage's frame loop; useKeyBindings 0 only on the key binding
// screen, where the bound direction keys must not move the cursor.
void UpdateInput(uint8_t replayActive, uint8_t useKeyBindings);
// which 1: SHOT, anything else: WARP. Read from the devices now, past any replay.
bool IsShotOrWarpDown(uint8_t which);
int32_t GetButtonFrames(int index);       // -1 for an index outside 0..15
uint32_t GetKeyFrames(int scanCode);      // 0 for a code outside 0..255

// Appends this frame's play buttons to the replay log (the recording half of UpdateInput).
void RecordReplayInput();
