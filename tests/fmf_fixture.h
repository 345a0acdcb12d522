// Tiny FMF maps built in code for the map tests.
#pragma once

#include <cstdint>
#include <vector>

#include "playfield/fmf_reader.h"

// A map under construction: every value of every layer starts at `fill`.
struct FmfFixture {
    uint32_t width;
    uint32_t height;
    uint8_t layers;
    uint8_t bits;
    std::vector<uint32_t> values;   // layer-major, then row, then column

    FmfFixture(uint32_t w, uint32_t h, uint8_t layerCount, uint8_t bitsPerValue, uint32_t fill)
        : width(w), height(h), layers(layerCount), bits(bitsPerValue),
          values(static_cast<size_t>(w) * h * layerCount, fill)
    {
    }

    uint32_t& At(int layer, int column, int row)
    {
        return values[(static_cast<size_t>(layer) * height + row) * width + column];
    }

    // The file's bytes; dataSize overrides the header's data size field when not -1.
    std::vector<uint8_t> Bytes(int64_t dataSize = -1) const
    {
        std::vector<uint8_t> out;
        auto put32 = [&out](uint32_t v) {
            for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        const uint32_t size = static_cast<uint32_t>(values.size() * (bits / 8));
        out.insert(out.end(), {'F', 'M', 'F', '_'});
        put32(dataSize < 0 ? size : static_cast<uint32_t>(dataSize));
        put32(width);
        put32(height);
        out.insert(out.end(), {32, 32, layers, bits});
        for (uint32_t v : values) {
            out.push_back(static_cast<uint8_t>(v));
            if (bits == 16) out.push_back(static_cast<uint8_t>(v >> 8));
        }
        return out;
    }

    bool LoadInto(FmfMap* map) const
    {
        const std::vector<uint8_t> bytes = Bytes();
        return ParseFmfMap(map, bytes.data(), bytes.size()) == 1;
    }
};

// The 16-bit layer value that names chip n (sheet row n / 16, column n % 16).
constexpr uint32_t ChipValue(int n) { return static_cast<uint32_t>(((n / 16) << 8) | (n % 16)); }
constexpr uint32_t EMPTY_VALUE = 0xFFFF;   // low byte 255: names no chip
