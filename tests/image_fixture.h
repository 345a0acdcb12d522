// Small PNG files made by a test: solid sheets, sheets of coloured cells, and the game
// picture's pixels read back; and the game's image tables emptied for a new kit.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "core/image_tables.h"
#include "core/run_state.h"
#include "kit/kit.h"

using Rgba = std::array<uint8_t, 4>;

// Writes a width x height PNG whose pixel (x, y) has the colour colourAt(x, y).
inline bool WritePng(const std::string& path, int width, int height,
                     const std::function<Rgba(int, int)>& colourAt)
{
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            std::copy(c.begin(), c.end(), row + x * 4);
        }
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

inline bool WriteSolidPng(const std::string& path, int width, int height, Rgba colour)
{
    return WritePng(path, width, height, [colour](int, int) { return colour; });
}

// A sheet of cellsAcross x cellsDown cells, each filled with colourOf(cell index).
inline bool WriteCellSheet(const std::string& path, int cellsAcross, int cellsDown, int cellWidth, int cellHeight,
                           const std::function<Rgba(int)>& colourOf)
{
    return WritePng(path, cellsAcross * cellWidth, cellsDown * cellHeight, [&](int x, int y) {
        return colourOf((y / cellHeight) * cellsAcross + x / cellWidth);
    });
}

inline Rgba ReadPixel(int target, int x, int y)
{
    Rgba rgba{};
    KitReadPixel(target, x, y, rgba.data());
    return rgba;
}

// A kit session of a test's own holds no image: the tables, the map chips and the
// loaded-set marks go back to nothing, whatever an earlier test's session left in them.
inline void ForgetLoadedImages()
{
    for (int t = 0; t < IMAGE_TABLE_COUNT; ++t) {
        const ImageTableShape shape = ImageTableOf(t);
        std::fill(shape.cells, shape.cells + shape.rows * shape.cellsPerRow, 0);
    }
    for (auto& set : gMapChipImages) std::fill(std::begin(set), std::end(set), 0);
    gStandardSet = STDSET_NONE;
    gStageImagesLoaded = 0;
    gStageImagesStage = 0xFFFF;
    gMapImagesLoaded = 0;
    gMapImagesStage = 0xFFFF;
}
