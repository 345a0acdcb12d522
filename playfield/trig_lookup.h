// Table sine and cosine at an integer angle taken modulo 1024, so that an angle outside
// 0..1023 reads a wrapped entry instead of memory beyond the tables.
#pragma once

#include <cstdint>

#include "core/trig_tables.h"
#include "playfield/truncation.h"

inline double CosAt(int32_t angle) { return gCosTable[angle & 1023]; }
inline double SinAt(int32_t angle) { return gSinTable[angle & 1023]; }
// The same at trunc(angle) of a fractional angle.
inline double CosAtF(double angle) { return gCosTable[TruncToInt32(angle) & 1023]; }
inline double SinAtF(double angle) { return gSinTable[TruncToInt32(angle) & 1023]; }
