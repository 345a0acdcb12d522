// Setting a record's hit circles from the tables its set-up lists them in.
#pragma once

#include <cstddef>
#include <cstdint>

// Circles 0..N-1 of an Enemy or a Part: radius and offset; the rest are left as they are.
template <typename Record, std::size_t N>
void SetHitCircles(Record* record, const uint16_t (&radius)[N], const int16_t (&x)[N], const int16_t (&y)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        record->hitRadius[i] = radius[i];
        record->hitOffsetX[i] = x[i];
        record->hitOffsetY[i] = y[i];
    }
}
