/*
 * Turns a spawn code into its enemy band, by scanning the bands' first codes, and into a type, by
 * a fixed offset per band.
 */
#include "playfield/spawn_codes.h"

int EnemyBandOfCode(int32_t code)
{
    if (code < 0 || code >= SPAWN_CODE_COUNT) return -1;
    int band = 0;
    while (band + 1 < ENEMY_BAND_COUNT && code >= ENEMY_BAND_FIRST_CODE[band + 1]) ++band;
    return band;
}

int32_t EnemyTypeOfCode(int32_t code)
{
    switch (EnemyBandOfCode(code)) {
    // Band 0 types start at 24, so code 5 gives type 29.
    case 0: return code + 24;
    case 1: return code - 8;
    case 2: return code - 64;
    case 3: return code - 112;
    case 4: return code - 160;
    case 5: return code - 208;
    default: return -1;
    }
}

void DecodeSpawnCode(int32_t code, uint16_t* base, uint16_t* type)
{
    uint16_t b;
    int32_t t;
    // There is no range check here. Code 40 gives base 32 and type 32, the same type
    // EnemyTypeOfCode gives.
    if (code >= 160) { b = 160; t = code - 160; }
    else if (code >= 112) { b = 112; t = code - 112; }
    else if (code >= 64) { b = 64; t = code - 64; }
    else if (code >= 32) { b = 32; t = code - 8; }
    else { b = 0; t = code + 24; }
    if (base) *base = b;
    if (type) *type = static_cast<uint16_t>(t);
}
