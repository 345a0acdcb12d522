// An RGB picture to draw the placeholders on, a few filled shapes, text from a real font
// (SDL2_ttf, the font found by fontconfig; glyphs drawn without smoothing so that no
// colour is blended with the transparent magenta), and a PNG writer (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb MAGENTA{255, 0, 255};   // transparent in every image, used nowhere else
constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb WHITE{255, 255, 255};

class Canvas {
public:
    Canvas(int width, int height, Rgb fill = MAGENTA);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }

    // The drawing calls clip to the rectangle set here (x, y, width, height; the whole
    // picture by default) and take coordinates relative to its corner.
    void SetCell(int x, int y, int width, int height);
    void Point(int x, int y, Rgb c);
    void FillRect(int x, int y, int w, int h, Rgb c);
    void FrameRect(int x, int y, int w, int h, int thickness, Rgb c);
    void Disc(double cx, double cy, double r, Rgb c);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c);
    void Ring(double cx, double cy, double r, double thickness, Rgb c);
    // A filled convex or concave polygon (even-odd rule).
    void Polygon(const std::vector<double>& xy, Rgb c);
    // Text centred on (cx, cy) at a pixel height; answers false when no font was found.
    bool Text(const std::string& text, double cx, double cy, int pixelHeight, Rgb c);

    bool WritePng(const std::string& path) const;

private:
    int width_, height_;
    int cellX_ = 0, cellY_ = 0, cellW_, cellH_;
    std::vector<uint8_t> pixels_;
};

// Fonts: opened once through fontconfig; closed by EndFonts.
bool StartFonts();
void EndFonts();

// One character rendered without smoothing, for the bitmap font sheets to measure and place.
struct GlyphBits {
    int width = 0, height = 0;
    int baseline = 0;            // the row the baseline lies under, from the top
    std::vector<uint8_t> on;     // width x height, 1 where the glyph is set
    bool At(int x, int y) const { return on[static_cast<size_t>(y) * width + x] != 0; }
};
// False when no font was found or it has nothing for ch.
bool RenderGlyph(uint16_t ch, int pixelHeight, GlyphBits& out);

}  // namespace datagen
