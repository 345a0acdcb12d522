// The file-side services that start-up and shut-down call, provided here only until the
// option, record, balance and store-service files land in this tree. Each stands for the
// function of the same name that those files provide.
#pragma once

#include <cstdint>

extern uint16_t gScreenSize;     // 0 640x480, 1 1024x768, 2 1280x800, else 1280x720
extern uint8_t gWindowed;

extern int32_t gKeyLeft, gKeyUp, gKeyRight, gKeyDown;
extern int32_t gKeyShot, gKeyWarp, gKeyScreenShot, gKeyReset, gKeyPause;
extern int32_t gPadDown, gPadLeft, gPadRight, gPadUp;
extern int32_t gPadShot, gPadWarp, gPadScreenShot, gPadPause;

extern int32_t gScreenShotNumber;
extern int32_t gHiScores[5];
extern int32_t gBestRanks[5];

void ReadOptionFiles();
void WriteOptionFiles();
void ReadHiScores();
void ReadBestRanks();
void ReadReachedStages();
void ReadScreenShotNumber();
void WriteScreenShotNumber();
void WriteReachedStages();
void LoadBalanceTable();
