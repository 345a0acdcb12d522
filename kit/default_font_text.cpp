// Text in the kit's default font: a system font with Japanese glyphs found through
// fontconfig, drawn from one cached coverage picture per string.
#include "kit/kit.h"
#include "kit/compositing.h"
#include "kit/kit_internal.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>
#include <unordered_map>

namespace kit {
namespace {

struct FontFace {
    std::string file;
    int index = 0;
    bool searched = false;
};

// The string in white, premultiplied: its alpha is how much of each pixel the glyphs
// cover, and any colour is composed through it.
struct TextTexture {
    PixmanImage coverage;
    int width = 0;
    int height = 0;
};

struct FontSettings {
    int size = 16;
    int thickness = 6;
    int kind = 0;
};

FontFace gFace;
FontSettings gFontSettings;
TTF_Font* gFont = nullptr;
std::unordered_map<std::string, TextTexture> gTextCache;
constexpr size_t kMaxCachedTexts = 256;
constexpr int kAntiAliasedBit = 0x02;
constexpr int kBoldFromThickness = 7;

// The game's help texts are Japanese: ask for a sans-serif face that covers Japanese, and
// settle for whatever fontconfig offers first when none does.
void FindFace()
{
    if (gFace.searched) {
        return;
    }
    gFace.searched = true;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (pattern == nullptr) {
        return;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        gFace.file = reinterpret_cast<const char*>(file);
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
            gFace.index = index;
        }
    }
    FcPatternDestroy(match);
}

void CloseFont()
{
    gTextCache.clear();
    if (gFont != nullptr) {
        TTF_CloseFont(gFont);
        gFont = nullptr;
    }
}

TTF_Font* Font()
{
    if (gFont != nullptr) {
        return gFont;
    }
    FindFace();
    if (gFace.file.empty() || TTF_WasInit() == 0) {
        return nullptr;
    }
    gFont = TTF_OpenFontIndex(gFace.file.c_str(), gFontSettings.size, gFace.index);
    if (gFont != nullptr) {
        TTF_SetFontStyle(gFont, gFontSettings.thickness >= kBoldFromThickness ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontHinting(gFont, TTF_HINTING_NORMAL);
    }
    return gFont;
}

// The string's texture, drawn white so any colour can be applied at copy time.
const TextTexture* TextFor(const char* shiftJisText)
{
    auto cached = gTextCache.find(shiftJisText);
    if (cached != gTextCache.end()) {
        return &cached->second;
    }
    TTF_Font* font = Font();
    if (font == nullptr) {
        return nullptr;
    }
    const std::string utf8 = ShiftJisToUtf8(shiftJisText);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = (gFontSettings.kind & kAntiAliasedBit) != 0 ? TTF_RenderUTF8_Blended(font, utf8.c_str(), white)
                                                                       : TTF_RenderUTF8_Solid(font, utf8.c_str(), white);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb == nullptr) {
        return nullptr;
    }
    TextTexture made{PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, argb->w, argb->h, nullptr, 0)), argb->w,
                     argb->h};
    const bool converted =
        made.coverage && SDL_PremultiplyAlpha(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                                              SDL_PIXELFORMAT_ARGB8888, pixman_image_get_data(made.coverage.get()),
                                              pixman_image_get_stride(made.coverage.get())) == 0;
    SDL_FreeSurface(argb);
    if (!converted) {
        return nullptr;
    }
    // Texts come from a handful of files; a cap only guards against a caller that
    // formats a new string every frame.
    if (gTextCache.size() >= kMaxCachedTexts) {
        gTextCache.clear();
    }
    return &gTextCache.emplace(shiftJisText, std::move(made)).first->second;
}

void ChangeFont() { CloseFont(); }

}  // namespace

void ReleaseTextCache() { CloseFont(); }

}  // namespace kit

int DrawTextAt(int x, int y, const char* shiftJisText, uint32_t color)
{
    kit::Kit& k = kit::TheKit();
    if (!k.running || shiftJisText == nullptr) {
        return -1;
    }
    if (!KitDrawingEnabled() || shiftJisText[0] == '\0') {
        return 0;
    }
    const kit::TextTexture* text = kit::TextFor(shiftJisText);
    if (text == nullptr) {
        return -1;
    }
    kit::Picture* target = kit::CurrentTarget();
    const uint8_t opacity = kit::BlendOpacity();
    if (target == nullptr || opacity == 0) {
        return 0;
    }
    // The colour, tinted and at the blend's opacity, composed through the glyphs' coverage.
    const kit::DrawState& draw = k.draw;
    auto channel = [&](int shift, int c) {
        const int tinted = static_cast<int>((color >> shift) & 0xFF) * draw.tint[c] / 255;
        return static_cast<uint16_t>((tinted * opacity + 127) / 255 * 257);
    };
    const pixman_color_t premultiplied{channel(16, 0), channel(8, 1), channel(0, 2), static_cast<uint16_t>(opacity * 257)};
    kit::PixmanImage solid(pixman_image_create_solid_fill(&premultiplied));
    const kit::Box box = kit::Intersect(kit::Box{x, y, x + text->width, y + text->height}, kit::DrawableBox(*target));
    kit::Compose(*target, draw.blendMode == KIT_BLEND_ADD ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, solid.get(),
                 text->coverage.get(), box, 0, 0, box.x1 - x, box.y1 - y);
    return 0;
}

int SetStdFontSize(int size)
{
    if (size <= 0) {
        return -1;
    }
    if (size != kit::gFontSettings.size) {
        kit::gFontSettings.size = size;
        kit::ChangeFont();
    }
    return 0;
}

int SetStdFontThickness(int thickness)
{
    if (thickness != kit::gFontSettings.thickness) {
        kit::gFontSettings.thickness = thickness;
        kit::ChangeFont();
    }
    return 0;
}

int SetStdFontKind(int kind)
{
    if (kind != kit::gFontSettings.kind) {
        kit::gFontSettings.kind = kind;
        kit::ChangeFont();
    }
    return 0;
}
