#include <algorithm>
#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "playfield/fmf_reader.h"

namespace {

// Reads exactly `size` bytes; false on a short read. Grows the buffer only as bytes
// actually arrive, so a header that claims gigabytes costs no more than the file holds.
bool ReadExactly(int file, uint32_t size, std::vector<uint8_t>* out)
{
    constexpr uint32_t CHUNK = 1u << 20;
    out->clear();
    while (out->size() < size) {
        const uint32_t want = std::min<uint32_t>(CHUNK, size - static_cast<uint32_t>(out->size()));
        const size_t at = out->size();
        out->resize(at + want);
        const int got = ReadDataFile(out->data() + at, static_cast<int>(want), file);
        if (got <= 0) return false;
        out->resize(at + static_cast<size_t>(got));
    }
    return true;
}

}  // namespace

int LoadFmfFile(FmfMap* map, const char* fileName)
{
    *map = FmfMap{};   // frees the earlier map, also when this load fails
    const int file = OpenDataFile(fileName);
    if (file == 0) return 0;

    uint8_t header[FMF_HEADER_SIZE];
    std::vector<uint8_t> data;
    const bool ok = ReadDataFile(header, FMF_HEADER_SIZE, file) == FMF_HEADER_SIZE &&
                    ParseFmfHeader(map, header) && ReadExactly(file, map->dataSize, &data);
    CloseDataFile(file);
    if (!ok) {
        *map = FmfMap{};
        return 0;
    }
    map->data = std::make_unique_for_overwrite<uint8_t[]>(map->dataSize);
    std::memcpy(map->data.get(), data.data(), map->dataSize);
    return 1;
}
