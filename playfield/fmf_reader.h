// FMF map files: a 20-byte little-endian header and the layers of chip values that
// follow it. The stage loader and a few stage objects (mazes, gravity blocks) read their
// maps through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr uint32_t FMF_MAGIC = 0x5F464D46;   // "FMF_" read as a little-endian u32
constexpr int FMF_HEADER_SIZE = 20;

struct FmfMap {
    uint32_t magic = 0;
    uint32_t dataSize = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t chipWidth = 0;
    uint8_t chipHeight = 0;
    uint8_t layerCount = 0;
    uint8_t bitsPerValue = 0;
    std::unique_ptr<uint8_t[]> data;   // dataSize bytes, null when nothing is loaded
};

// Takes the header from its 20 bytes and answers whether a map with this header can be
// read safely: "FMF_", 8 or 16 bits, no size of zero, and a data size that holds every
// layer. The header fields are set either way.
bool ParseFmfHeader(FmfMap* map, const uint8_t* header);

// Loads a map from a whole file's bytes: header, then data-size bytes of layers (bytes
// after them are ignored). 1 on success; 0 leaves nothing loaded. Any earlier data is
// freed first, also when this load fails.
int ParseFmfMap(FmfMap* map, const uint8_t* bytes, size_t size);

// The same from a data file, read through the kit's data-file reader.
int LoadFmfFile(FmfMap* map, const char* fileName);

void FreeFmfData(FmfMap* map);

// First value of a layer; null when nothing is loaded or the layer does not exist.
const uint8_t* GetFmfLayer(const FmfMap* map, uint8_t layer);

// The value at (x, y) of a layer (a byte, or a 16-bit value); -1 outside the map, for a
// missing layer, or when nothing is loaded.
int32_t GetFmfValue(const FmfMap* map, uint8_t layer, uint32_t x, uint32_t y);
