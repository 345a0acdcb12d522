// Records kept from one run of the program to the next, one number a file under
// "Option": high scores, best stage ranks and reached stages by difficulty, and the
// number of the next screenshot.
#pragma once

#include <cstdint>

void ReadHiScores();
void ReadBestRanks();
void ReadReachedStages();
void ReadScreenShotNumber();

void WriteHiScore();          // gScore becomes the high score of gDifficulty
void WriteBestRank();         // writes gBestRanks of gDifficulty
void WriteReachedStages();    // writes all five, then limits them to 1..7 in memory
void WriteScreenShotNumber();

// The best-rank record of gDifficulty merged with this run's gStageRanks, digit by
// digit (the larger rank wins). The caller stores it when it is larger.
int32_t MergeBestRank();

// True when every decimal digit of a best-rank record is a rank the game can show.
bool IsUsableBestRank(int64_t value);
