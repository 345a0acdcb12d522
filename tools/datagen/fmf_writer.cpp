/*
 * Builds a whole FMF file in memory: the tag, a little-endian 32-bit data size, width and height,
 * one byte each for chip width, chip height, layer count and bits, then every cell in the
 * ChipMap's layer, row, column order.
 */
#include "tools/datagen/fmf_writer.h"

namespace datagen {

namespace {

void PutU32(std::vector<uint8_t>* out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeFmf(const ChipMap& map, int chipSize, int bits)
{
    // Any bits other than 16 gives one byte per value, but the header still records bits as given.
    const uint32_t bytesPerValue = bits == 16 ? 2 : 1;
    const uint32_t dataSize = static_cast<uint32_t>(map.width * map.height * map.layers) * bytesPerValue;
    std::vector<uint8_t> out;
    out.reserve(20 + dataSize);
    for (char ch : {'F', 'M', 'F', '_'}) out.push_back(static_cast<uint8_t>(ch));
    PutU32(&out, dataSize);
    PutU32(&out, static_cast<uint32_t>(map.width));
    PutU32(&out, static_cast<uint32_t>(map.height));
    out.push_back(static_cast<uint8_t>(chipSize));
    out.push_back(static_cast<uint8_t>(chipSize));
    out.push_back(static_cast<uint8_t>(map.layers));
    out.push_back(static_cast<uint8_t>(bits));
    for (int chip : map.cells) {
        if (bits == 16) {
            // Chip 37 becomes (2 << 8) | 5 = 0x0205, written low byte first as 05 02; any negative
            // chip becomes 0xFFFF.
            const uint16_t v = chip < 0 ? 0xFFFF : static_cast<uint16_t>(((chip / 16) << 8) | (chip % 16));
            out.push_back(static_cast<uint8_t>(v & 0xFF));
            out.push_back(static_cast<uint8_t>(v >> 8));
        } else {
            // GenerateDataSet catches this exception and reports it.
            if (chip < 0 || chip > 255) throw std::runtime_error("8-bit map value out of range");
            out.push_back(static_cast<uint8_t>(chip));
        }
    }
    return out;
}

}  // namespace datagen
