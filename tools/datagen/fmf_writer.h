// A grid of map chips in layers, written as an FMF file (20-byte little-endian header,
// then the layers row by row). Chip numbers are the map editor's: a 16-bit file stores
// chip n as ((n / 16) << 8) | (n % 16) and an empty cell as 0xFFFF; an 8-bit file stores
// the value itself.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace datagen {

constexpr int NO_CHIP = -1;

struct ChipMap {
    int width = 0;
    int height = 0;
    int layers = 0;
    std::vector<int> cells;   // layer-major, then row, then column; NO_CHIP = empty

    ChipMap(int w, int h, int l) : width(w), height(h), layers(l), cells(static_cast<size_t>(w * h * l), NO_CHIP) {}

    bool Inside(int column, int row) const { return column >= 0 && column < width && row >= 0 && row < height; }
    int& At(int layer, int column, int row)
    {
        if (layer < 0 || layer >= layers || !Inside(column, row))
            throw std::runtime_error("map cell outside: layer " + std::to_string(layer) + " column " +
                                     std::to_string(column) + " row " + std::to_string(row));
        return cells[static_cast<size_t>((layer * height + row) * width + column)];
    }
    int Get(int layer, int column, int row) const
    {
        if (layer < 0 || layer >= layers || !Inside(column, row)) return NO_CHIP;
        return cells[static_cast<size_t>((layer * height + row) * width + column)];
    }
};

// The whole file's bytes; bits 8 or 16, chipSize the chip width and height in pixels.
std::vector<uint8_t> EncodeFmf(const ChipMap& map, int chipSize, int bits);

}  // namespace datagen
