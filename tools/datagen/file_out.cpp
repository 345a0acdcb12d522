/*
 * Writes a byte buffer to a file, creating its parent folders first; answers false when the file
 * cannot be opened, or when the write comes up short or the close fails.
 */
#include <cstdio>
#include <filesystem>

#include "tools/datagen/datagen.h"

namespace datagen {

bool WriteFileBytes(const std::string& path, const void* bytes, size_t size)
{
    std::error_code ec;
    // A failure here is not reported separately; it shows up when fopen fails.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes, 1, size, f) == size;
    // fclose runs even after a short write.
    return std::fclose(f) == 0 && ok;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileBytes(path, bytes.data(), bytes.size());
}

}  // namespace datagen
