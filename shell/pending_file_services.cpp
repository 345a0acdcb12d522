// Stand-ins for the option, record and balance services, kept only until those
// files land in this tree: defaults in memory, nothing read or written.
#include "shell/pending_file_services.h"

uint16_t gScreenSize = 1;
uint8_t gWindowed = 0;
int32_t gKeyLeft = 30, gKeyUp = 17, gKeyRight = 32, gKeyDown = 31;
int32_t gKeyShot = 44, gKeyWarp = 45, gKeyScreenShot = 25, gKeyReset = 19, gKeyPause = 29;
int32_t gPadDown = 0, gPadLeft = 1, gPadRight = 2, gPadUp = 3;
int32_t gPadShot = 4, gPadWarp = 6, gPadScreenShot = 10, gPadPause = 11;
int32_t gScreenShotNumber = 0;
int32_t gHiScores[5] = {};
int32_t gBestRanks[5] = {};

void ReadOptionFiles() {}
void WriteOptionFiles() {}
void ReadHiScores() {}
void ReadBestRanks() {}
void ReadReachedStages() {}
void ReadScreenShotNumber() {}
void WriteScreenShotNumber() {}
void WriteReachedStages() {}
void LoadBalanceTable() {}
void BuildTrigTables() {}

