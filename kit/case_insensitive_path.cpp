// Data folders copied from Windows have names in mixed case ("bak30.PNG") while the game
// asks for them in its own spelling; Linux tells the two apart, Windows did not.
#include "kit/kit_internal.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace kit {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The entry of `folder` named `name` in any case; of several, the first by name, so the
// choice does not depend on the order the file system lists them in.
bool FindIgnoringCase(const fs::path& folder, const std::string& name, fs::path* found)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    if (error) {
        return false;
    }
    std::vector<std::string> matches;
    for (const fs::directory_entry& entry : entries) {
        std::string entryName = entry.path().filename().string();
        if (SameIgnoringCase(entryName, name)) {
            matches.push_back(std::move(entryName));
        }
    }
    if (matches.empty()) {
        return false;
    }
    *found = folder / *std::min_element(matches.begin(), matches.end());
    return true;
}

}  // namespace

std::string ResolveDataPath(const char* path)
{
    if (path == nullptr) {
        return {};
    }
    std::string wanted(path);
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    std::error_code error;
    if (wanted.empty() || fs::exists(wanted, error)) {
        return wanted;
    }
    fs::path resolved;
    for (const fs::path& part : fs::path(wanted)) {
        const std::string name = part.string();
        if (name.empty()) {
            continue;   // a doubled or trailing separator
        }
        fs::path next = resolved / part;
        if (part == "/" || part == "." || part == ".." || fs::exists(next, error)) {
            resolved = std::move(next);
            continue;
        }
        if (!FindIgnoringCase(resolved, name, &resolved)) {
            return wanted;
        }
    }
    return resolved.string();
}

}  // namespace kit
