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
