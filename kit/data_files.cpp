// Read-only data files: opened relative to the working folder (any case), read as bytes
// or as Shift-JIS text lines.
#include "kit/kit.h"
#include "kit/kit_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace kit {
namespace {

struct DataFile {
    std::vector<unsigned char> bytes;
    size_t position = 0;
};

// Data files are small (texts, maps, replays): each is read whole at open.
std::unordered_map<int, DataFile> gFiles;
int gNextFile = 1;

DataFile* FindFile(int handle)
{
    auto found = gFiles.find(handle);
    return found == gFiles.end() ? nullptr : &found->second;
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

}  // namespace
}  // namespace kit

int OpenDataFile(const char* path)
{
    if (path == nullptr) {
        return 0;
    }
    std::FILE* file = std::fopen(kit::ResolveDataPath(path).c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    kit::DataFile data;
    unsigned char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        data.bytes.insert(data.bytes.end(), chunk, chunk + got);
    }
    // A folder opens on Linux but reads nothing: that is no data file.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        return 0;
    }
    const int handle = kit::gNextFile++;
    kit::gFiles.emplace(handle, std::move(data));
    return handle;
}

int ReadDataFile(void* buffer, int size, int file)
{
    kit::DataFile* data = kit::FindFile(file);
    if (data == nullptr || buffer == nullptr || size < 0) {
        return -1;
    }
    const size_t count = std::min(static_cast<size_t>(size), data->bytes.size() - data->position);
    if (count == 0) {
        return 0;   // an empty file has no storage to copy from
    }
    std::memcpy(buffer, data->bytes.data() + data->position, count);
    data->position += count;
    return static_cast<int>(count);
}

int ReadDataLine(char* buffer, int size, int file)
{
    kit::DataFile* data = kit::FindFile(file);
    if (data == nullptr || buffer == nullptr || size < 2) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return -1;
    }
    const std::vector<unsigned char>& bytes = data->bytes;
    size_t& at = data->position;
    buffer[0] = '\0';
    if (at >= bytes.size()) {
        return -1;
    }
    const size_t room = static_cast<size_t>(size) - 1;
    size_t length = 0;
    // Ends the line at LF or CR LF (consumed, not stored); a lone CR is text.
    auto atLineEnd = [&]() {
        if (at < bytes.size() && bytes[at] == '\n') {
            ++at;
            return true;
        }
        if (at + 1 < bytes.size() && bytes[at] == '\r' && bytes[at + 1] == '\n') {
            at += 2;
            return true;
        }
        return false;
    };
    while (at < bytes.size() && !atLineEnd()) {
        const unsigned char c = bytes[at];
        const bool pair = kit::IsLeadByte(c) && at + 1 < bytes.size() && kit::IsTrailByte(bytes[at + 1]);
        const size_t need = pair ? 2 : 1;
        if (length + need > room) {
            // A full buffer ends this piece; the rest comes as the next line. A pair that
            // does not fit whole goes to the next piece too, unless it could never fit.
            // (A line that fills the buffer exactly has its line end taken by the loop.)
            if (length > 0) {
                break;
            }
            buffer[length++] = static_cast<char>(c);
            ++at;
            break;
        }
        buffer[length++] = static_cast<char>(c);
        if (pair) {
            buffer[length++] = static_cast<char>(bytes[at + 1]);
        }
        at += need;
    }
    buffer[length] = '\0';
    return static_cast<int>(length);
}

int CloseDataFile(int file) { return kit::gFiles.erase(file) == 1 ? 0 : -1; }
