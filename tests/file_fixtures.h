// Small helpers for tests that make and inspect the game's files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>
#include <algorithm>

// Makes any missing parent folders, then writes the bytes as the whole new content of the file.
inline void PutFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::path p(path);
    std::error_code ec;
    // A path with no folder part, such as "a.dat", skips this; errors go into ec and are dropped.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    // trunc drops any old content, and binary keeps "\r\n" as written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Names of the entries of a folder, sorted.
inline std::string FolderListing(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    // Any error opening or advancing ends the loop, so a missing folder gives an empty listing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    std::string joined;
    // Entries "b" and "a" give "a b".
    for (const auto& n : names) joined += (joined.empty() ? "" : " ") + n;
    return joined;
}
