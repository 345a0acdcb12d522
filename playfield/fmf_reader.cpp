#include "playfield/fmf_reader.h"

#include <cstring>

namespace {

uint32_t ReadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool ParseFmfHeader(FmfMap* map, const uint8_t* header)
{
    map->magic = ReadU32(header);
    map->dataSize = ReadU32(header + 4);
    map->width = ReadU32(header + 8);
    map->height = ReadU32(header + 12);
    map->chipWidth = header[16];
    map->chipHeight = header[17];
    map->layerCount = header[18];
    map->bitsPerValue = header[19];

    if (map->magic != FMF_MAGIC) return false;
    // The value lookups read one or two bytes a value; any other width would make them
    // disagree with the layer offsets and read past the data.
    if (map->bitsPerValue != 8 && map->bitsPerValue != 16) return false;
    if (map->width == 0 || map->height == 0 || map->layerCount == 0) return false;
    // Every value of every layer must lie inside the data block. Width x height fits in
    // 64 bits; once it is known to be at most the 32-bit data size, so does the rest.
    const uint64_t cells = static_cast<uint64_t>(map->width) * map->height;
    if (cells > map->dataSize) return false;
    return cells * map->layerCount * (map->bitsPerValue / 8u) <= map->dataSize;
}

int ParseFmfMap(FmfMap* map, const uint8_t* bytes, size_t size)
{
    *map = FmfMap{};   // frees the earlier map, also when this load fails
    if (bytes == nullptr || size < static_cast<size_t>(FMF_HEADER_SIZE) ||
        !ParseFmfHeader(map, bytes) || map->dataSize > size - FMF_HEADER_SIZE) {
        *map = FmfMap{};
        return 0;
    }
    map->data = std::make_unique_for_overwrite<uint8_t[]>(map->dataSize);
    std::memcpy(map->data.get(), bytes + FMF_HEADER_SIZE, map->dataSize);
    return 1;
}

void FreeFmfData(FmfMap* map)
{
    map->data.reset();
}

const uint8_t* GetFmfLayer(const FmfMap* map, uint8_t layer)
{
    if (!map->data || layer >= map->layerCount) return nullptr;
    const size_t offset = static_cast<size_t>(map->bitsPerValue / 8u) * map->height * map->width * layer;
    return map->data.get() + offset;
}

int32_t GetFmfValue(const FmfMap* map, uint8_t layer, uint32_t x, uint32_t y)
{
    if (!map->data || layer >= map->layerCount || x >= map->width || y >= map->height) return -1;
    const uint8_t* values = GetFmfLayer(map, layer);
    const size_t index = static_cast<size_t>(y) * map->width + x;
    if (map->bitsPerValue == 8) return values[index];
    const uint8_t* p = values + index * 2;
    return static_cast<int32_t>(p[0] | (p[1] << 8));
}
