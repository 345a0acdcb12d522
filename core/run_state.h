// The run state that the shell owns and every part of the game reads: which stage is
// played, how, and whether the program goes on.
#pragma once

#include <cstdint>

enum Difficulty : int { DIFF_EASY = 0, DIFF_NORMAL = 1, DIFF_HARD = 2, DIFF_INSANE = 3, DIFF_ULTRA = 4 };
constexpr int DIFFICULTY_COUNT = 5;

enum PlayMode : int { PLAYMODE_NORMAL = 0, PLAYMODE_REPLAY = 1, PLAYMODE_DEMO = 2, PLAYMODE_RESUMED = 3 };

enum EndReason : int { END_NONE = 0, END_GAME_OVER = 1, END_GAME_END = 2, END_RESTART = 3 };

enum StandardSet : uint16_t { STDSET_1 = 0, STDSET_2 = 1, STDSET_NONE = 0xFFFF };

extern uint8_t gRunning;
extern uint16_t gStage;               // compared signed: 1..8 in a stage, 0 back to the title
extern int32_t gStageEnd;
extern int32_t gEndReason;
extern uint16_t gPlayMode;
extern uint16_t gDifficulty;
extern uint8_t gRetry;
extern uint16_t gLastClearedStage;
extern uint8_t gPaused;
extern uint16_t gPauseCursor;
extern uint8_t gShotHeldAfterPause;
extern uint16_t gSoftRestart;         // 0 none, 1 requested, 2 restart in progress
extern uint16_t gFastForwardPhase;    // 0..7 while a replay is fast-forwarded
extern uint16_t gFrameMillis;
extern int32_t gStageFrame;
extern int16_t gFadeLevel;
extern int32_t gStageClearTimer;
extern uint8_t gLanguageJapanese;
extern uint8_t gPractice;
extern uint8_t gContinued;
extern uint16_t gStandardSet;

// Difficulty texts: padded labels for the status strip and save lists, plain names for
// replay file names and the title menu. Six entries each, the sixth empty.
extern char gDifficultyLabels[6][8];
extern char gDifficultyNames[6][8];

// The frame counter's wrap, shared by every object and screen counter.
constexpr int32_t FRAME_COUNTER_WRAP = 0x0FFFFFFF;

// Settings, read from and written to the option files under "Option".
extern int16_t gSeVolume;             // percent, 0..100
extern int16_t gMusicVolume;          // percent, 0..100
extern uint16_t gScreenSize;          // 0 640x480, 1 1024x768, 2 1280x800, 3 1280x720
extern uint8_t gWindowed;
extern int32_t gKeyLeft, gKeyUp, gKeyRight, gKeyDown;          // DirectInput scan codes
extern int32_t gKeyShot, gKeyWarp, gKeyScreenShot, gKeyReset, gKeyPause;
extern int32_t gPadDown, gPadLeft, gPadRight, gPadUp;          // fixed button indices 0..3
extern int32_t gPadShot, gPadWarp, gPadScreenShot, gPadPause;  // button indices 4..11

// Records kept across runs of the program, by difficulty.
extern int32_t gHiScores[DIFFICULTY_COUNT];
extern int32_t gBestRanks[DIFFICULTY_COUNT];      // stage k+1's best rank + 1 in decimal digit k
extern int16_t gReachedStage[DIFFICULTY_COUNT];   // highest stage started, 1..7 (0 none yet)
extern int32_t gScreenShotNumber;                 // next screenshot; negative turns them off

extern uint8_t gTitleReturnToConfig;              // the next title menu opens at its configuration screen

// "data/result.png", loaded when the result screen begins (clear timer 240) and released
// when the stage ends; 0 when not loaded.
extern int32_t gResultImage;
