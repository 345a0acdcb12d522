// Truncation of doubles toward zero into 32-bit and 16-bit integers, as the processor the
// game was made for does it: a value with no 32-bit result (out of range, infinite, NaN)
// gives INT32_MIN instead of undefined behaviour, and a 16-bit result keeps the low 16 bits.
#pragma once

#include <cstdint>

inline int32_t TruncToInt32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

inline int16_t TruncToInt16(double v)
{
    return static_cast<int16_t>(TruncToInt32(v));
}
