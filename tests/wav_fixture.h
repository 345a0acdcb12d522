// Tiny sound files made on the spot: a mono 16-bit PCM WAV of silence.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

inline void WriteSilentWav(const std::filesystem::path& path, int millis)
{
    std::filesystem::create_directories(path.parent_path());
    const uint32_t rate = 22050;
    const uint32_t dataBytes = rate * static_cast<uint32_t>(millis) / 1000 * 2;
    std::string out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8); };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(dataBytes, '\0');
    std::ofstream(path, std::ios::binary) << out;
}
