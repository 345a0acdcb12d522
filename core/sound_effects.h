// Sound effects: 61 fixed slots, played only through requests that the end of the frame
// honours once each, with a cooldown that drops repeated requests.
#pragma once

#include <cstdint>
#include <functional>

constexpr int SE_SLOT_COUNT = 61;
constexpr int SE_COMMON_SLOT_COUNT = 49;     // slots 0-48 live for the whole program
constexpr int SE_FIRST_STAGE_SLOT = 49;      // slots 49-60 belong to the stage
constexpr uint16_t SE_COOLDOWN_FRAMES = 8;
constexpr uint16_t SE_WALL_COOLDOWN_FRAMES = 32;

extern int32_t gSeHandles[SE_SLOT_COUNT];    // 0 empty, -1 a file that failed to load
extern uint8_t gSeRequest[SE_SLOT_COUNT];
extern uint16_t gSeCooldown[SE_SLOT_COUNT];

// selector 0 plays id as given; for ids 17-32, 1 plays the loaded standard set's copy
// and 2 the other set's.
void RequestSoundEffect(int selector, int16_t id);
void PlayRequestedSoundEffects();
void StopAllSoundEffects();
void LoadCommonSoundEffects();
void LoadStageSoundEffects(int stage);
void FreeStageSoundEffects();
void SetSoundEffectVolume(int first);

// Every effect and music start goes through here; tests may watch the starts.
int StartGameSound(int sound, int playType);
void SetSoundStartWatcherForTesting(std::function<void(int sound, int playType)> watcher);
