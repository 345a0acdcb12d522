/*
 * Draws filled shapes, text and single glyphs into an RGB byte buffer and encodes it as PNG. Every
 * drawing call ends in Point, which clips first to the current cell set by SetCell and then to the
 * whole picture, so shapes may run past either edge. Text and RenderGlyph share a font cache keyed
 * by pixel height and the font path that StartFonts finds through fontconfig, so StartFonts must
 * run before them and EndFonts closes every cached font. Glyphs come from unsmoothed SDL2_ttf
 * renders whose non-zero palette indices mark set pixels.
 */
#include "tools/datagen/canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

std::string gFontPath;
// One font per pixel height, opened on first use; a null entry records a height that could not be
// opened.
std::map<int, TTF_Font*> gFonts;
bool gTtfStarted = false;

// Opens each height once: a failed open, or a call made while the path is still empty, caches
// nullptr, and that height stays null until EndFonts clears the cache.
TTF_Font* FontOfHeight(int pixelHeight)
{
    auto it = gFonts.find(pixelHeight);
    if (it != gFonts.end()) return it->second;
    TTF_Font* font = gFontPath.empty() ? nullptr : TTF_OpenFont(gFontPath.c_str(), pixelHeight);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_MONO);
    gFonts[pixelHeight] = font;
    return font;
}

// A bold sans-serif face with Latin glyphs, as fontconfig matches it.
std::string FindFontFile()
{
    if (!FcInit()) return "";
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Bold"));
    // The substitutions fill in default properties so FcFontMatch can still answer with the
    // closest installed face when the named family is missing.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        // The file string belongs to the match, so it is copied into path before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

// Blits the set pixels of an 8-bit solid render (index 0 is the background).
void BlitSolid(Canvas& canvas, SDL_Surface* s, int x0, int y0, Rgb c)
{
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        // Rows are addressed through pitch, which may be wider than the surface's width.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; x++)
            if (row[x] != 0) canvas.Point(x0 + x, y0 + y, c);
    }
    SDL_UnlockSurface(s);
}

}  // namespace

bool StartFonts()
{
    // TTF_Init runs once per StartFonts and EndFonts pairing; later calls only check the path.
    if (!gTtfStarted) {
        if (TTF_Init() != 0) {
            std::fprintf(stderr, "datagen: SDL2_ttf did not start: %s\n", TTF_GetError());
            return false;
        }
        gTtfStarted = true;
    }
    // The path is looked up once and kept, even across EndFonts.
    if (gFontPath.empty()) gFontPath = FindFontFile();
    if (gFontPath.empty()) std::fprintf(stderr, "datagen: fontconfig found no font\n");
    return !gFontPath.empty();
}

void EndFonts()
{
    for (auto& [height, font] : gFonts)
        if (font) TTF_CloseFont(font);
    gFonts.clear();
    // TTF_Quit runs only when TTF_Init has succeeded.
    if (gTtfStarted) TTF_Quit();
    gTtfStarted = false;
}

// pixels_ holds width * height * 3 bytes, row by row in RGB order; the cell starts as the whole
// picture.
Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), cellW_(width), cellH_(height),
      pixels_(static_cast<size_t>(width) * height * 3)
{
    for (size_t i = 0; i < pixels_.size(); i += 3) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
    }
}

void Canvas::SetCell(int x, int y, int width, int height)
{
    cellX_ = x;
    cellY_ = y;
    cellW_ = width;
    cellH_ = height;
}

void Canvas::Point(int x, int y, Rgb c)
{
    // Clipping happens twice because a cell may reach past the picture: with a cell at x 600 and
    // 64 wide on a 640-wide picture, x 50 passes the cell test but px 650 fails the picture test.
    if (x < 0 || y < 0 || x >= cellW_ || y >= cellH_) return;
    const int px = cellX_ + x, py = cellY_ + y;
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(py) * width_ + px) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb c)
{
    // The loop bounds are clamped to the cell, so a rectangle starting left of or above the cell
    // draws only its visible part.
    for (int yy = std::max(0, y); yy < std::min(cellH_, y + h); yy++)
        for (int xx = std::max(0, x); xx < std::min(cellW_, x + w); xx++) Point(xx, yy, c);
}

// Four bars of thickness t lie inside the w by h box, and the corners are painted twice; when t is
// at least half of w or h, the bars meet and fill the box.
void Canvas::FrameRect(int x, int y, int w, int h, int t, Rgb c)
{
    FillRect(x, y, w, t, c);
    FillRect(x, y + h - t, w, t, c);
    FillRect(x, y, t, h, c);
    FillRect(x + w - t, y, t, h, c);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgb c)
{
    // A zero or negative radius draws nothing.
    if (rx <= 0 || ry <= 0) return;
    for (int y = std::max(0, static_cast<int>(cy - ry)); y <= std::min(cellH_ - 1, static_cast<int>(cy + ry)); y++)
        for (int x = std::max(0, static_cast<int>(cx - rx)); x <= std::min(cellW_ - 1, static_cast<int>(cx + rx)); x++) {
            // The test uses pixel centres: with cx = cy = 4 and rx = ry = 4, pixel (0, 4) has dx =
            // -0.875 and dy = 0.125, a sum of 0.78, so it is drawn.
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Point(x, y, c);
        }
}

void Canvas::Disc(double cx, double cy, double r, Rgb c) { Ellipse(cx, cy, r, r, c); }

void Canvas::Ring(double cx, double cy, double r, double thickness, Rgb c)
{
    // Clamped at zero, so a thickness of r or more fills a whole disc.
    const double inner = std::max(0.0, r - thickness);
    for (int y = std::max(0, static_cast<int>(cy - r)); y <= std::min(cellH_ - 1, static_cast<int>(cy + r)); y++)
        for (int x = std::max(0, static_cast<int>(cx - r)); x <= std::min(cellW_ - 1, static_cast<int>(cx + r)); x++) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= r && d >= inner) Point(x, y, c);
        }
}

void Canvas::Polygon(const std::vector<double>& xy, Rgb c)
{
    // A trailing odd value is ignored, and fewer than three points draw nothing.
    const size_t n = xy.size() / 2;
    if (n < 3) return;
    double minY = xy[1], maxY = xy[1];
    for (size_t i = 0; i < n; i++) {
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(cellH_ - 1, static_cast<int>(maxY)); y++) {
        const double py = y + 0.5;
        std::vector<double> crossings;
        for (size_t i = 0; i < n; i++) {
            const double x1 = xy[2 * i], y1 = xy[2 * i + 1];
            const double x2 = xy[2 * ((i + 1) % n)], y2 = xy[2 * ((i + 1) % n) + 1];
            // The half-open test counts a vertex shared by two edges only once and skips
            // horizontal edges, so y2 - y1 is never zero here.
            if ((y1 <= py && y2 > py) || (y2 <= py && y1 > py)) crossings.push_back(x1 + (py - y1) / (y2 - y1) * (x2 - x1));
        }
        std::sort(crossings.begin(), crossings.end());
        // Each pair of crossings fills the pixels whose centres fall between them: crossings 2.3
        // and 5.6 give ceil(1.8) = 2 to floor(5.1) = 5.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5)));
                 x <= std::min(cellW_ - 1, static_cast<int>(std::floor(crossings[i + 1] - 0.5))); x++)
                Point(x, y, c);
    }
}

bool Canvas::Text(const std::string& text, double cx, double cy, int pixelHeight, Rgb c)
{
    // Heights below 6 are raised to 6.
    TTF_Font* font = FontOfHeight(std::max(6, pixelHeight));
    if (!font || text.empty()) return false;
    // The colour passed here does not matter: BlitSolid paints each set pixel in c.
    SDL_Surface* s = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // The surface's top-left corner is the centre minus half its size: a 21-pixel-wide render at
    // cx 16 starts at lround(5.5) = 6.
    BlitSolid(*this, s, static_cast<int>(std::lround(cx - s->w / 2.0)), static_cast<int>(std::lround(cy - s->h / 2.0)), c);
    SDL_FreeSurface(s);
    return true;
}

bool RenderGlyph(uint16_t ch, int pixelHeight, GlyphBits& out)
{
    TTF_Font* font = FontOfHeight(pixelHeight);
    if (!font || !TTF_GlyphIsProvided(font, ch)) return false;
    SDL_Surface* s = TTF_RenderGlyph_Solid(font, ch, SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    // The ascent is the same for every glyph at one height, so it gives a shared baseline for
    // aligning glyphs.
    out.baseline = TTF_FontAscent(font);
    out.on.assign(static_cast<size_t>(s->w) * s->h, 0);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; x++) out.on[static_cast<size_t>(y) * s->w + x] = row[x] != 0;
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool Canvas::WritePng(const std::string& path) const
{
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) return false;
    // libpng jumps back here on any error after this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    // Encoding goes into bytes in memory, so no file is created unless encoding succeeds.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < height_; y++)
        png_write_row(png, const_cast<png_bytep>(&pixels_[static_cast<size_t>(y) * width_ * 3]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return WriteFileBytes(path, bytes);
}

}  // namespace datagen
