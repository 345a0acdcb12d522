// Tiny sound files made on the spot: mono 16-bit PCM WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/file_fixtures.h"

constexpr uint32_t kWavFixtureRate = 22050;

// Samples from -1 to 1 at kWavFixtureRate.
inline void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples)
{
    // Two bytes per sample, since each is one 16-bit mono value: 1000 samples give 2000 data
    // bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i)); };
    auto u16 = [&](uint16_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8); };
    out += "RIFF";
    // The RIFF size counts what follows it: "WAVE", the 24-byte fmt chunk and the 8-byte data
    // header (36 bytes), plus the samples.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);          // PCM
    u16(1);          // mono
    u32(kWavFixtureRate);
    u32(kWavFixtureRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    // Scaling by 32767 maps 1 to 32767 and -1 to -32767; the unsigned cast keeps the
    // two's-complement bits for the little-endian writer.
    for (float s : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(s * 32767.0f)));
    PutFile(path.string(), out);
}

inline void WriteSilentWav(const std::filesystem::path& path, int millis)
{
    // Multiplying before dividing keeps whole milliseconds exact: 500 ms gives 22050 * 500 / 1000
    // = 11025 zero samples.
    WriteWav(path, std::vector<float>(kWavFixtureRate * static_cast<uint32_t>(millis) / 1000));
}
