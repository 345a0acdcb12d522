// The store's own records file. One record per line, fields separated by tabs:
//   korvane-store<TAB>1
//   stat<TAB>name<TAB>value
//   achievement<TAB>name
//   board<TAB>name<TAB>best
//   end
// The closing "end" line tells a whole file from a cut one; anything that does not
// read exactly so is taken as damaged and ignored as a whole.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "store/store_state.h"

namespace {

// The first line must match this exactly, or the whole file is refused.
constexpr const char* kHeader = "korvane-store\t1";
// Reading stops past this many bytes, and the file then counts as damaged.
constexpr std::size_t kMaxFileBytes = 1 << 20;   // far above what the game can write

// Empty fields are kept: "a\t\tb" gives "a", "", "b", and a line with no tab gives one field.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool ParseInt32(const std::string& text, int32_t* out)
{
    // Eleven characters fit "-2147483648". Longer text is refused before parsing.
    if (text.empty() || text.size() > 11) return false;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be consumed, so "12x" fails.
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    // "2147483648" fits in eleven characters and in long long, but it fails here.
    if (value < INT32_MIN || value > INT32_MAX) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

// *out is set only when every line parses. Any bad line returns false and leaves it untouched.
bool ParseRecords(const std::string& content, StoreRecords* out)
{
    std::istringstream in(content);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    StoreRecords records;
    bool ended = false;
    while (std::getline(in, line)) {
        // Even an empty line after "end" marks the file damaged.
        if (ended) return false;                       // nothing may follow "end"
        if (line == "end") { ended = true; continue; }
        std::vector<std::string> f = SplitTabs(line);
        if (f.size() < 2 || f[1].empty()) return false;
        int32_t value = 0;
        if (f[0] == "stat" && f.size() == 3 && ParseInt32(f[2], &value)) {
            // A repeated name keeps the later value.
            records.stats[f[1]] = value;
        } else if (f[0] == "achievement" && f.size() == 2) {
            records.achievements.insert(f[1]);
        } else if (f[0] == "board" && f.size() == 3 && ParseInt32(f[2], &value)) {
            records.boardBests[f[1]] = value;
        } else {
            return false;
        }
    }
    // A file cut before its "end" line is refused whole.
    if (!ended) return false;
    *out = std::move(records);
    return true;
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked. The loop resumes from where it stopped and
        // retries after EINTR.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

StoreRecords StoreReadRecords(const std::string& path, bool* damaged)
{
    if (damaged != nullptr) *damaged = false;
    std::ifstream file(path, std::ios::binary);
    // A missing or unopenable file gives empty records and is not marked damaged.
    if (!file) return {};
    std::string content;
    char buffer[4096];
    bool tooLarge = false;
    // The gcount test also keeps the final partial block, for which read reports failure.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (content.size() > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
    }
    StoreRecords records;
    if (tooLarge || !ParseRecords(content, &records)) {
        // An empty file is not reported as damaged, so SteamAPI_Init does not move it aside.
        if (damaged != nullptr) *damaged = !content.empty();
        return {};
    }
    return records;
}

bool StoreWriteRecords(const std::string& path, const StoreRecords& records)
{
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [name, value] : records.stats)
        out += "stat\t" + name + "\t" + std::to_string(value) + "\n";
    for (const auto& name : records.achievements)
        out += "achievement\t" + name + "\n";
    for (const auto& [name, value] : records.boardBests)
        out += "board\t" + name + "\t" + std::to_string(value) + "\n";
    out += "end\n";

    std::error_code ec;
    std::filesystem::path target(path);
    // A folder creation error is ignored here. The open below then fails and returns false.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    // Writing to a ".tmp" beside the target leaves the old file whole if the write stops partway.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The data is synced before the rename. The close result is checked too, since close can
    // report a write error.
    bool ok = WriteAll(fd, out) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // If the rename fails, the temporary file is removed and the old file stays in place.
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}
