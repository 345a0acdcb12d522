// Figures read back from a picture the game drew with fixture fonts and medals. Every
// glyph cell is one colour (2 x cell, the font's mark, 40) and every medal one colour
// (30 x (digit + 1), 0, 90), so each place of a drawn text, number or medal row reads back
// as the character, the font or the medal drawn there. The glyph's centre column adds 1
// to its red and its centre row 1 to its blue, and likewise a medal's first column and
// first row: a place reads back only where the glyph is centred (the medal's top-left
// corner lies) on the very pixel, so a figure one pixel off its place shows too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/image_tables.h"
#include "kit/kit.h"
#include "tests/image_fixture.h"

constexpr uint8_t kFontLargeMark = 100, kFontLarge2Mark = 160, kFontSmallMark = 220;
constexpr uint8_t kGlyphBlue = 40, kMedalBlue = 90;
// A place where nothing is drawn. No text byte reads back as '_' (it draws cell 91, '[').
constexpr char kNoGlyph = '_';
// A place where a glyph or medal is drawn, but not centred (cornered) on it.
constexpr char kOffPlace = '~';

// A sheet of 16 x 6 glyph cells of `size` pixels, cell c coloured (2c, mark, 40), its
// centre column (size / 2, where the kit puts a centred image's middle) red + 1, its
// centre row blue + 1.
inline bool WriteGlyphSheet(const std::string& path, int size, uint8_t mark)
{
    return WritePng(path, 16 * size, 6 * size, [size, mark](int x, int y) {
        const int cell = (y / size) * 16 + x / size;
        const bool centreColumn = x % size == size / 2, centreRow = y % size == size / 2;
        return Rgba{uint8_t(2 * cell + centreColumn), mark, uint8_t(kGlyphBlue + centreRow), 255};
    });
}

// Writes the three fonts the screens use into `dir` and loads them into gFontLarge,
// gFontLarge2 and gFontSmall.
inline void LoadGlyphFontsFrom(const std::filesystem::path& dir)
{
    WriteGlyphSheet((dir / "font.png").string(), 20, kFontLargeMark);
    WriteGlyphSheet((dir / "font2.png").string(), 20, kFontLarge2Mark);
    WriteGlyphSheet((dir / "font_small.png").string(), 16, kFontSmallMark);
    LoadImageCells((dir / "font.png").c_str(), 96, 16, 6, 20, 20, gFontLarge);
    LoadImageCells((dir / "font2.png").c_str(), 96, 16, 6, 20, 20, gFontLarge2);
    LoadImageCells((dir / "font_small.png").c_str(), 96, 16, 6, 16, 16, gFontSmall);
}

// The seven 24x24 medals into gMedalImages: medal d is (30 x (d + 1), 0, 90), its first
// column red + 1 and its first row blue + 1.
inline void LoadMedalsFrom(const std::filesystem::path& dir)
{
    const std::string sheet = (dir / "medal.png").string();
    WritePng(sheet, 24 * MEDAL_IMAGES, 24, [](int x, int y) {
        return Rgba{uint8_t(30 * (x / 24 + 1) + (x % 24 == 0)), 0, uint8_t(kMedalBlue + (y == 0)), 255};
    });
    LoadImageCells(sheet.c_str(), MEDAL_IMAGES, MEDAL_IMAGES, 1, 24, 24, gMedalImages);
}

// The glyph cell a pixel belongs to, -1 for none; mark names its font, centred tells
// whether the pixel is the glyph's centre.
inline int GlyphOfPixel(const Rgba& p, uint8_t* mark = nullptr, bool* centred = nullptr)
{
    if (mark) *mark = p[1];
    if (centred) *centred = p[0] % 2 == 1 && p[2] == kGlyphBlue + 1;
    return p[2] == kGlyphBlue || p[2] == kGlyphBlue + 1 ? p[0] / 2 : -1;
}

// A copy of a 768x432 picture (an off-screen image of the kit), taken when it is drawn, so
// that it can be read after the frame end has cleared it.
class Picture {
public:
    Picture() = default;
    explicit Picture(int image)
    {
        width_ = 768;
        height_ = 432;
        pixels_.resize(static_cast<size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) pixels_[static_cast<size_t>(y) * width_ + x] = ReadPixel(image, x, y);
    }

    bool Taken() const { return !pixels_.empty(); }
    Rgba At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba{};
        return pixels_[static_cast<size_t>(y) * width_ + x];
    }

    // The glyph cell drawn at (x, y), -1 for none; mark names its font, centred tells
    // whether (x, y) is the glyph's centre pixel.
    int Glyph(int x, int y, uint8_t* mark = nullptr, bool* centred = nullptr) const
    {
        return GlyphOfPixel(At(x, y), mark, centred);
    }

    // `places` places of text drawn from (x, y): the character of each, kNoGlyph where
    // nothing is drawn, kOffPlace where a glyph is drawn that is not centred there.
    std::string BigText(int x, int y, int places) const { return Row(x + 8, y + 10, 16, places); }
    std::string SmallText(int x, int y, int places) const { return Row(x + 5, y + 8, 11, places); }
    // The n + 1 places of a number drawn with last digit position n, left to right.
    std::string BigNumber(int x, int y, int n) const { return Row(x + 8, y + 10, 16, n + 1); }
    std::string SmallNumber(int x, int y, int n) const { return Row(x + 5, y + 8, 11, n + 1); }

    // The font of the drawn places of a big text: 1 all highlighted (gFontLarge), 0 all
    // plain (gFontLarge2), -1 nothing drawn or the two mixed.
    int BigFont(int x, int y, int places) const
    {
        int highlighted = 0, plain = 0;
        for (int i = 0; i < places; ++i) {
            uint8_t mark = 0;
            if (Glyph(x + 8 + 16 * i, y + 10, &mark) < 0) continue;
            highlighted += mark == kFontLargeMark;
            plain += mark == kFontLarge2Mark;
        }
        if (highlighted > 0 && plain == 0) return 1;
        if (plain > 0 && highlighted == 0) return 0;
        return -1;
    }

    // The seven medals of a medal row drawn with its top-left corner at (x, y), place k
    // (the decimal digit of weight 10^k) k-th from the left: the digit of each medal,
    // kNoGlyph where none is drawn, kOffPlace where a medal is not cornered there.
    std::string Medals(int x, int y) const
    {
        std::string shown;
        for (int k = 0; k < 7; ++k) shown += MedalAt(x + 22 * k, y);
        return shown;
    }
    // The digit of the medal whose top-left corner is at (x, y), kNoGlyph for none,
    // kOffPlace for a medal not cornered there.
    char MedalAt(int x, int y) const
    {
        const Rgba p = At(x, y);
        if ((p[2] != kMedalBlue && p[2] != kMedalBlue + 1) || p[1] != 0 || p[0] < 30) return kNoGlyph;
        if (p[0] % 30 != 1 || p[2] != kMedalBlue + 1) return kOffPlace;
        return static_cast<char>('0' + p[0] / 30 - 1);
    }

private:
    std::string Row(int firstCentreX, int centreY, int advance, int places) const
    {
        std::string shown;
        for (int i = 0; i < places; ++i) {
            bool centred = false;
            const int cell = Glyph(firstCentreX + advance * i, centreY, nullptr, &centred);
            shown += cell < 0 ? kNoGlyph : !centred ? kOffPlace : static_cast<char>(cell);
        }
        return shown;
    }

    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

// `text` laid over `base` from its first place where `base` leaves places empty: a text
// drawn before a number that shares its places, as it reads back.
inline std::string Under(const std::string& base, const std::string& text)
{
    std::string shown = base;
    for (size_t i = 0; i < text.size() && i < shown.size(); ++i)
        if (shown[i] == kNoGlyph) shown[i] = text[i];
    return shown;
}

// `text` as a row of `places` places reads back: upper case, the rest kNoGlyph.
inline std::string Shown(const std::string& text, int places)
{
    std::string shown;
    for (char c : text) shown += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (static_cast<int>(shown.size()) < places) shown.append(static_cast<size_t>(places) - shown.size(), kNoGlyph);
    return shown;
}

// A number right-aligned in n + 1 places as it reads back.
inline std::string ShownNumber(const std::string& digits, int n)
{
    const int places = n + 1;
    if (static_cast<int>(digits.size()) >= places) return digits.substr(digits.size() - static_cast<size_t>(places));
    return std::string(static_cast<size_t>(places) - digits.size(), kNoGlyph) + digits;
}
