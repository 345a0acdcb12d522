// Tiny sound files made on the spot: a mono 16-bit PCM WAV of silence.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

inline void WriteSilentWav(const std::filesystem::path& path, int millis)
{
    std::filesystem::create_directories(path.parent_path());
    const uint32_t rate = 22050;
    const uint32_t samples = rate * static_cast<uint32_t>(millis) / 1000;
    const uint32_t dataBytes = samples * 2;
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    out.resize(out.size() + dataBytes, 0);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}
