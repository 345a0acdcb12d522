// Music: a set of up to five tracks loaded per stage or screen; one slot plays at a time,
// after its intro track when it has one.
#pragma once

#include <cstdint>

constexpr int MUSIC_SLOT_COUNT = 5;
constexpr int MUSIC_SET_COUNT = 10;
constexpr uint16_t MUSIC_SET_NONE = 0xFFFF;

extern int32_t gMusicHandles[MUSIC_SLOT_COUNT];
extern int32_t gMusicPlayType[MUSIC_SLOT_COUNT];   // -1 unused, 1 once, 3 loop
extern int16_t gMusicIntroOf[MUSIC_SLOT_COUNT];    // slot played first, -1 none
extern uint16_t gMusicSet;
extern int16_t gMusicSlot;                         // -1 none
extern uint8_t gIntroPlaying;
extern uint16_t gMusicFade;                        // thousandths
extern uint16_t gMusicSlotFade[MUSIC_SLOT_COUNT];  // 0..255
extern int16_t gMusicFadingSlot;

void LoadMusicSet(int set);
void PlayMusic(int slot);
void StopMusic();
void ApplyMusicVolume();
void ResetMusicVolumes();
void StepMusicFade(int slot);
// Once the intro of the playing slot has ended, starts the slot's own track. Called each
// play frame by the scroll update.
void ChainMusicIntro();
// Every effect and music slot halted, released and emptied (shut-down, soft restart).
void ReleaseAllAudio();
