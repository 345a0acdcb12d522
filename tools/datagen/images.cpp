// Draws every image of the table as a placeholder a player can read: the ship an arrow,
// enemies and parts solid shapes with their type number, bullets bright dots, effects
// rings that grow with the frame, hearts, medals, screens as plain panels (the logos with
// the game's name), strips with holes where the game draws its gauges under them, the five
// bitmap fonts from a real font, and the map chips.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/datagen/canvas.h"
#include "tools/datagen/datagen.h"

namespace datagen {

namespace {

constexpr double PI = 3.14159265358979323846;

// Distinct, saturated colours; none of them is magenta.
const Rgb PALETTE[12] = {
    {230, 60, 60},  {240, 150, 40}, {220, 210, 50}, {110, 200, 60}, {40, 180, 120}, {40, 190, 210},
    {60, 120, 230}, {130, 90, 220}, {200, 90, 170}, {160, 110, 70}, {150, 150, 160}, {90, 160, 160},
};

Rgb Darker(Rgb c) { return Rgb{static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2), static_cast<uint8_t>(c.b / 2)}; }
Rgb Brighter(Rgb c)
{
    return Rgb{static_cast<uint8_t>((c.r + 255) / 2), static_cast<uint8_t>((c.g + 255) / 2), static_cast<uint8_t>((c.b + 255) / 2)};
}
int Min(int a, int b) { return a < b ? a : b; }

// The file's own name, for screens and strips.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void Arrow(Canvas& c, int w, int h, int direction, Rgb color)
{
    // A right-pointing arrow, turned by direction * 90 degrees about the cell centre.
    const double pts[7][2] = {{0.10, 0.35}, {0.55, 0.35}, {0.55, 0.12}, {0.92, 0.50}, {0.55, 0.88}, {0.55, 0.65}, {0.10, 0.65}};
    std::vector<double> xy;
    for (const auto& p : pts) {
        double x = p[0] - 0.5, y = p[1] - 0.5;
        for (int i = 0; i < direction; i++) {
            const double t = x;
            x = -y;
            y = t;
        }
        xy.push_back((x + 0.5) * w);
        xy.push_back((y + 0.5) * h);
    }
    c.Polygon(xy, color);
}

void LabelNumber(Canvas& c, int w, int h, int label, Rgb fill)
{
    if (label < 0) return;
    const int size = std::max(7, Min(w, h) * 2 / 5);
    const bool dark = fill.r + fill.g + fill.b < 330;
    c.Text(std::to_string(label), w / 2.0, h / 2.0, size, dark ? WHITE : BLACK);
}

void DrawShip(Canvas& c, int w, int h, int index)
{
    const Rgb body = index == 18 ? Rgb{120, 220, 255} : Rgb{40, 200, 255};
    Arrow(c, w, h, 0, body);
    if (index >= 0) c.Disc(w * 0.40, h * 0.50, Min(w, h) * 0.08, WHITE);
}

void DrawEnemy(Canvas& c, int w, int h, int label, int frame)
{
    const Rgb fill = PALETTE[(label < 0 ? 0 : label) % 12];
    const double r = Min(w, h) / 2.0 - 1;
    if (w > h * 3 / 2 || h > w * 3 / 2)
        c.Ellipse(w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, fill);
    else
        c.Disc(w / 2.0, h / 2.0, r, fill);
    c.Ring(w / 2.0, h / 2.0, r, std::max(1.0, r / 10), Darker(fill));
    // A small mark that walks round with the frame, so animations show.
    const double a = frame * PI / 3;
    c.Disc(w / 2.0 + std::cos(a) * r * 0.7, h / 2.0 + std::sin(a) * r * 0.7, std::max(1.0, r / 8), Brighter(fill));
    LabelNumber(c, w, h, label, fill);
}

void DrawPart(Canvas& c, int w, int h, int label, int frame)
{
    const Rgb fill = PALETTE[((label < 0 ? 0 : label) + 5) % 12];
    const int inset = std::max(1, Min(w, h) / 16);
    c.FillRect(inset, inset, w - 2 * inset, h - 2 * inset, fill);
    c.FrameRect(inset, inset, w - 2 * inset, h - 2 * inset, std::max(1, inset), Darker(fill));
    c.FillRect(inset + (frame % 4) * std::max(1, (w - 2 * inset) / 4), inset, std::max(1, (w - 2 * inset) / 4),
               std::max(1, inset), Brighter(fill));
    LabelNumber(c, w, h, label, fill);
}

void DrawBullet(Canvas& c, int w, int h, int label, int frame)
{
    const Rgb bright[6] = {{255, 240, 60}, {255, 140, 40}, {255, 70, 70}, {90, 255, 90}, {80, 220, 255}, {255, 255, 255}};
    const Rgb color = bright[((label < 0 ? 0 : label) + frame / 4) % 6];
    const double rx = w / 2.0 - 1, ry = h / 2.0 - 1;
    if (w > h * 3 / 2 || h > w * 3 / 2)
        c.Ellipse(w / 2.0, h / 2.0, rx, ry, color);
    else
        c.Disc(w / 2.0, h / 2.0, Min(w, h) / 2.0 - 1, color);
    c.Ellipse(w / 2.0, h / 2.0, std::max(1.0, rx / 2), std::max(1.0, ry / 2), WHITE);
}

void DrawLaser(Canvas& c, int w, int h)
{
    c.FillRect(0, h / 4, w, h / 2, Rgb{80, 220, 255});
    c.FillRect(0, h * 3 / 8, w, std::max(1, h / 4), WHITE);
}

void DrawEffect(Canvas& c, int w, int h, int frame, int count)
{
    const double full = Min(w, h) / 2.0 - 1;
    const double r = full * (frame + 1) / std::max(1, count);
    const Rgb colors[4] = {{255, 230, 90}, {255, 160, 50}, {240, 90, 40}, {180, 60, 40}};
    const Rgb color = colors[std::min(3, frame * 4 / std::max(1, count))];
    c.Ring(w / 2.0, h / 2.0, std::max(1.0, r), std::max(1.5, full / 6), color);
}

void DrawHeart(Canvas& c, int w, int h, int kind, int frame)
{
    const Rgb color = kind == 1 ? Rgb{90, 160, 255} : Rgb{255, 70, 110};
    const double s = Min(w, h) * (0.85 + 0.05 * (frame % 2));
    const double cx = w / 2.0, top = h / 2.0 - s * 0.30;
    c.Disc(cx - s * 0.22, top + s * 0.05, s * 0.24, color);
    c.Disc(cx + s * 0.22, top + s * 0.05, s * 0.24, color);
    c.Polygon({cx - s * 0.45, top + s * 0.12, cx + s * 0.45, top + s * 0.12, cx, top + s * 0.72}, color);
}

void DrawMedal(Canvas& c, int w, int h, int index)
{
    const Rgb colors[7] = {{255, 215, 60}, {200, 200, 210}, {205, 130, 60}, {120, 200, 120},
                           {110, 160, 240}, {170, 120, 220}, {140, 140, 140}};
    c.Disc(w / 2.0, h / 2.0, Min(w, h) / 2.0 - 1, colors[index % 7]);
    c.Text(std::to_string(index), w / 2.0, h / 2.0, h * 2 / 3, BLACK);
}

void DrawWeapon(Canvas& c, int w, int h, int level, int frame)
{
    const Rgb color = level >= 3 ? Rgb{255, 255, 150} : level == 2 ? Rgb{150, 255, 200} : Rgb{120, 220, 255};
    if (w >= 4 * h) {
        // A slash: a bright bar that narrows with the frame.
        const int t = std::max(2, h / 2 - frame * h / 10);
        c.FillRect(0, (h - t) / 2, w, t, color);
        return;
    }
    c.Ellipse(w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, color);
    c.Ellipse(w / 2.0, h / 2.0, w / 5.0, h / 5.0, WHITE);
    (void)frame;
}

void DrawFlyer(Canvas& c, int w, int h, int label, int frame)
{
    const Rgb fill{70, 210, 110};
    const double wobble = (frame % 2) * 0.05;
    c.Polygon({w * 0.05, h * 0.5, w * 0.5, h * (0.1 + wobble), w * 0.95, h * 0.5, w * 0.5, h * (0.9 - wobble)}, fill);
    LabelNumber(c, w, h, label, fill);
}

// The box every glyph of a font is kept in: a little inside the pitch from one character
// to the next and the least distance between two of its rows of text, so that neighbours
// never touch (the large fonts: 16 across, the key list's rows 12 apart; the small font:
// 11 across, the load list's "AUTO" 14 above "SAVE"). The second small font, which no
// screen draws, keeps the small font's box.
struct FontSetting {
    int boxWidth, boxHeight;
    Rgb color;
};

FontSetting FontSettingOf(const ImageFile& s)
{
    switch (s.label) {
    case 0: return {13, 10, Rgb{255, 255, 255}};    // large, highlighted
    case 1: return {13, 10, Rgb{255, 220, 80}};     // large
    case 2: return {9, 9, Rgb{230, 230, 230}};      // small
    case 3: return {9, 9, Rgb{120, 230, 255}};      // small, second look
    default: return {7, 7, Rgb{255, 255, 255}};     // mini, in 8 x 8 cells
    }
}

// The ink box of a rendered glyph; empty (right < left) when nothing is set.
struct InkBox {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

InkBox InkOf(const GlyphBits& g)
{
    InkBox box;
    for (int y = 0; y < g.height; y++)
        for (int x = 0; x < g.width; x++)
            if (g.At(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Letters and digits that stand on the baseline with nothing below it.
bool StandsOnBaseline(int code)
{
    return ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) && code != 'J' && code != 'Q';
}

// The size the letters and digits are drawn at, the top of their ink and the row their
// baseline lies under, both in a rendered glyph's own rows.
struct MainSize {
    int size = 4, capsTop = 0, baseline = 0;
};

// The largest size at which the letters and digits stand no taller than the box less one
// row (kept for the tails of Q and the comma).
MainSize MainGlyphSize(const FontSetting& f)
{
    for (int size = 4 * f.boxHeight; size > 4; size--) {
        int top = 1 << 20, bottom = -1, baseline = 0;
        for (int code = '0'; code <= 'Z'; code++) {
            GlyphBits g;
            if (!StandsOnBaseline(code) || !RenderGlyph(static_cast<uint16_t>(code), size, g)) continue;
            const InkBox ink = InkOf(g);
            if (ink.right < ink.left) continue;
            top = std::min(top, ink.top);
            bottom = std::max(bottom, ink.bottom);
            baseline = g.baseline;
        }
        if (bottom >= top && bottom - top + 1 <= f.boxHeight - 1) return {size, top, baseline};
    }
    return {};
}

// Every glyph inside the font's box, centred across and standing on one baseline; a glyph
// too wide or too tall for the box at the font's size (W, M, brackets) is drawn smaller.
// The sheets hold codes up to 95 only: the game draws lower case from the upper-case cells.
void DrawFontSheet(Canvas& c, const ImageFile& s)
{
    const FontSetting f = FontSettingOf(s);
    const int boxLeft = (s.cellWidth - f.boxWidth) / 2, boxTop = (s.cellHeight - f.boxHeight) / 2;
    const int boxBottom = boxTop + f.boxHeight - 1;
    const MainSize main = MainGlyphSize(f);
    const int baselineRow = boxTop - main.capsTop + main.baseline;     // in the cell
    for (int code = 33; code < s.count; code++) {
        c.SetCell((code % s.across) * s.cellWidth, (code / s.across) * s.cellHeight, s.cellWidth, s.cellHeight);
        for (int size = main.size; size > 3; size--) {
            GlyphBits g;
            if (!RenderGlyph(static_cast<uint16_t>(code), size, g)) break;
            const InkBox ink = InkOf(g);
            if (ink.right < ink.left) break;
            if (ink.Width() > f.boxWidth || ink.Height() > f.boxHeight) continue;
            const int x0 = boxLeft + (f.boxWidth - ink.Width()) / 2 - ink.left;
            int y0 = baselineRow - g.baseline;
            y0 = std::max(y0, boxTop - ink.top);
            y0 = std::min(y0, boxBottom - ink.bottom);
            for (int y = ink.top; y <= ink.bottom; y++)
                for (int x = ink.left; x <= ink.right; x++)
                    if (g.At(x, y)) c.Point(x0 + x, y0 + y, f.color);
            break;
        }
    }
}

// A gradient from top to bottom; with a lift, a grid that much lighter every 32 pixels.
void VerticalGradient(Canvas& c, int w, int h, Rgb top, Rgb bottom, int gridLift = 0)
{
    auto lifted = [gridLift](int v) { return static_cast<uint8_t>(std::min(255, v + gridLift)); };
    for (int y = 0; y < h; y++) {
        const double t = static_cast<double>(y) / std::max(1, h - 1);
        const int r = static_cast<int>(top.r + (bottom.r - top.r) * t), g = static_cast<int>(top.g + (bottom.g - top.g) * t),
                  b = static_cast<int>(top.b + (bottom.b - top.b) * t);
        const Rgb row{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
        const Rgb grid{lifted(r), lifted(g), lifted(b)};
        c.FillRect(0, y, w, 1, gridLift > 0 && y % 32 == 16 ? grid : row);
        if (gridLift > 0)
            for (int x = 16; x < w; x += 32) c.Point(x, y, grid);
    }
}

// A small cross-shaped star.
void Star(Canvas& c, int x, int y, int arm, Rgb color)
{
    c.FillRect(x - arm, y, 2 * arm + 1, 1, color);
    c.FillRect(x, y - arm, 1, 2 * arm + 1, color);
}

// The screens' pictures. Text is drawn over every one of them but the logos, so none
// carries words of its own: backdrops are gradients with a faint grid, dialogs framed
// panels; the logo pictures carry the game's name.
void DrawScreen(Canvas& c, const ImageFile& s)
{
    const int w = s.cellWidth, h = s.cellHeight;
    const std::string name = BaseName(s.path);
    if (s.path == "demo/logo.png" || name.rfind("titlelogo", 0) == 0) {
        const bool flash = name == "titlelogo_b";
        VerticalGradient(c, w, h, flash ? Rgb{120, 140, 230} : Rgb{20, 30, 70}, flash ? Rgb{200, 120, 200} : Rgb{60, 20, 60});
        c.FrameRect(0, 0, w, h, 2, Rgb{140, 150, 200});
        c.Text("TALVORIN", w / 2.0, h / 2.0, std::min(h / 3, w / 10), Rgb{240, 240, 255});
        return;
    }
    if (s.path == "ast.png") {
        // A layer faded in over the title's background: transparent but for its stars.
        for (int i = 0; i < 90; i++) {
            const int x = (i * 197 + 31) % w, y = (i * 113 + 17) % h;
            Star(c, x, y, i % 5 == 0 ? 2 : 1, i % 3 == 0 ? Rgb{255, 240, 200} : Rgb{180, 200, 255});
        }
        return;
    }
    if (s.path == "dialog_sav.png" || s.path == "demo/window03.png") {
        c.FillRect(0, 0, w, h, Rgb{24, 28, 56});
        c.FrameRect(0, 0, w, h, 2, Rgb{150, 160, 220});
        c.FrameRect(4, 4, w - 8, h - 8, 1, Rgb{70, 80, 140});
        return;
    }
    Rgb top{20, 30, 70}, bottom{60, 20, 60};
    if (s.path == "skill/bg.png") top = {16, 40, 60}, bottom = {10, 20, 40};
    else if (s.path == "result.png") top = {40, 30, 70}, bottom = {14, 14, 30};
    else if (s.path == "titleback.png") top = {8, 10, 30}, bottom = {40, 20, 70};
    else if (s.path == "demo/demoback1.png") top = {16, 24, 56}, bottom = {30, 16, 48};
    VerticalGradient(c, w, h, top, bottom, 14);
    c.FrameRect(0, 0, w, h, 2, Rgb{90, 100, 160});
}

// The holes a strip leaves for the bars the game draws before it: a rectangle in the
// strip's own pixels (left, top, right and bottom edges excluded, as the bars are drawn).
struct Hole {
    int left, top, right, bottom;
};

// A bar-coloured slot round each hole, the hole itself transparent.
void CutHoles(Canvas& c, const std::vector<Hole>& holes, Rgb rim)
{
    for (const Hole& hole : holes) {
        c.FrameRect(hole.left - 2, hole.top - 2, hole.right - hole.left + 4, hole.bottom - hole.top + 4, 2, rim);
        c.FillRect(hole.left, hole.top, hole.right - hole.left, hole.bottom - hole.top, MAGENTA);
    }
}

// The status strip and the boss gauge are drawn over their bars, so each leaves its bars'
// boxes transparent: the strip at (0, 384) over the shield bar (245, 416)-(379, 422) and the
// warp bar (391, 416)-(593, 422); the gauge's frame at (516, 358) and its picture at
// (524, 359) over the boss bar (605, 363)-(755, 375).
const std::vector<Hole>& HolesOf(const std::string& path)
{
    static const std::vector<Hole> none, strip{{245, 32, 379, 38}, {391, 32, 593, 38}}, gaugeFrame{{89, 5, 239, 17}},
        gauge{{81, 4, 231, 16}};
    if (path == "waku.png") return strip;
    if (path == "bossgeji_frame.png") return gaugeFrame;
    if (path == "bossgeji.png") return gauge;
    return none;
}

void DrawStrip(Canvas& c, const ImageFile& s)
{
    const int w = s.cellWidth, h = s.cellHeight;
    const Rgb fill = s.path.find("menu_bg_") != std::string::npos ? Rgb{90, 80, 160} : Rgb{40, 50, 90};
    c.FillRect(0, 0, w, h, fill);
    c.FrameRect(0, 0, w, h, 1, Rgb{150, 160, 220});
    if (s.path == "waku.png") {
        // Wells behind the lives and the hearts, and a stroke between the hearts collected
        // (their last digit ends near x 693) and the hearts in the stage (from x 720), on the
        // digits' rows.
        c.FillRect(4, 6, 230, 28, Darker(fill));
        c.FillRect(606, 6, 156, 36, Darker(fill));
        for (int i = 0; i < 12; i++) c.FillRect(710 - i / 2, 18 + i, 2, 1, Rgb{200, 210, 240});
    }
    if (s.path == "bossgeji.png") {
        // The gauge's emblem left of its bar: a skull-white diamond.
        c.Polygon({40, 2, 50, 8, 40, 14, 30, 8}, Rgb{230, 230, 240});
    }
    CutHoles(c, HolesOf(s.path), Rgb{20, 20, 40});
}

// Terrain chip shapes (as the collision shapes of the same number): the solid part lies
// between the upper and the lower line (y offsets at the left and right edges).
const double TILE_LINES[32][4] = {
    {0, 0, 0, 0},   {0, 0, 32, 32},  {32, 0, 32, 32},  {0, 32, 32, 32},  {32, 16, 32, 32}, {16, 0, 32, 32},
    {0, 16, 32, 32}, {16, 32, 32, 32}, {32, 24, 32, 32}, {24, 16, 32, 32}, {16, 8, 32, 32},  {8, 0, 32, 32},
    {0, 8, 32, 32},  {8, 16, 32, 32},  {16, 24, 32, 32}, {24, 32, 32, 32}, {0, 0, 0, 0},     {0, 0, 0, 0},
    {0, 0, 0, 32},   {0, 0, 32, 0},    {0, 0, 0, 16},    {0, 0, 16, 32},   {0, 0, 32, 16},   {0, 0, 16, 0},
    {0, 0, 0, 8},    {0, 0, 8, 16},    {0, 0, 16, 24},   {0, 0, 24, 32},   {0, 0, 32, 24},   {0, 0, 24, 16},
    {0, 0, 16, 8},   {0, 0, 8, 0},
};

Rgb StageTint(int stage)
{
    const Rgb tints[8] = {{120, 100, 80}, {90, 110, 130}, {110, 90, 120}, {80, 120, 90},
                          {70, 100, 140}, {130, 110, 90}, {120, 80, 80}, {90, 90, 110}};
    return tints[(stage - 1) % 8];
}

void DrawTerrainChip(Canvas& c, int n, int stage)
{
    const Rgb rock = StageTint(stage);
    const Rgb edge = Brighter(rock);
    if (n >= 1 && n <= 31 && n != 16 && n != 17) {
        const double* l = TILE_LINES[n];
        c.Polygon({0, l[0], 32, l[1], 32, l[3], 0, l[2]}, rock);
        return;
    }
    c.FillRect(0, 0, 32, 32, rock);
    c.FrameRect(0, 0, 32, 32, 1, Darker(rock));
    c.FillRect(2 + (n * 5) % 24, 2 + (n * 11) % 24, 5, 4, edge);
}

void DrawRearChip(Canvas& c, int n, int stage)
{
    const Rgb base = Darker(StageTint(stage));
    const uint8_t shade = static_cast<uint8_t>(10 + (n % 16) * 2);
    c.FillRect(0, 0, 32, 32, Rgb{static_cast<uint8_t>(base.r / 2 + shade), static_cast<uint8_t>(base.g / 2 + shade / 2),
                                 static_cast<uint8_t>(base.b / 2 + shade)});
    c.FrameRect(0, 0, 32, 32, 1, Darker(base));
}

void DrawFarChip(Canvas& c, int n, int stage)
{
    const Rgb sky[8] = {{10, 14, 40}, {20, 10, 30}, {8, 24, 30}, {14, 30, 16}, {6, 20, 44}, {30, 18, 10}, {28, 8, 14}, {4, 4, 12}};
    const Rgb base = sky[(stage - 1) % 8];
    c.FillRect(0, 0, 64, 64, base);
    // A few stars, placed by the chip number.
    for (int i = 0; i < 3; i++) {
        const int x = (n * 37 + i * 23) % 62, y = (n * 53 + i * 41) % 62;
        c.FillRect(x, y, 2, 2, Rgb{200, 200, 230});
    }
}

void DrawNearChip(Canvas& c, int n, int stage)
{
    // Mostly transparent: every fifth chip carries a dim shape.
    if (n % 5 != 0) return;
    const Rgb color = Darker(Darker(StageTint(stage)));
    c.FillRect(8, 24, 48, 16, color);
    c.FillRect(24, 8, 16, 48, color);
}

void DrawCell(Canvas& c, const ImageFile& s, int index)
{
    const int w = s.cellWidth, h = s.cellHeight;
    switch (s.kind) {
    case ImageKind::Ship: DrawShip(c, w, h, s.label >= 0 ? s.label : index); break;
    case ImageKind::Aim:
        c.Ring(w / 2.0, h / 2.0, Min(w, h) / 2.0 - 1, 2, Rgb{90, 255, 120});
        c.FillRect(w / 2 - 1, 2, 2, h - 4, Rgb{90, 255, 120});
        c.FillRect(2, h / 2 - 1, w - 4, 2, Rgb{90, 255, 120});
        break;
    case ImageKind::Enemy: DrawEnemy(c, w, h, s.label, index); break;
    case ImageKind::Part: DrawPart(c, w, h, s.label, index); break;
    case ImageKind::Bullet: DrawBullet(c, w, h, s.label, index); break;
    case ImageKind::Laser: DrawLaser(c, w, h); break;
    case ImageKind::Effect: DrawEffect(c, w, h, index, std::max(1, s.count)); break;
    case ImageKind::Flyer: DrawFlyer(c, w, h, s.label, index); break;
    case ImageKind::Heart: DrawHeart(c, w, h, s.label, index); break;
    case ImageKind::Medal: DrawMedal(c, w, h, index); break;
    case ImageKind::Weapon: DrawWeapon(c, w, h, s.label, index); break;
    case ImageKind::Icon: DrawShip(c, w, h, -1); break;
    case ImageKind::RearTiles: DrawRearChip(c, index, s.label); break;
    case ImageKind::Terrain: DrawTerrainChip(c, index, s.label); break;
    case ImageKind::FarBackground: DrawFarChip(c, index, s.label); break;
    case ImageKind::NearBackground: DrawNearChip(c, index, s.label); break;
    default: break;
    }
}

bool DrawImage(const ImageFile& s, const std::string& path)
{
    Canvas c(s.Width(), s.Height());
    switch (s.kind) {
    case ImageKind::Font: DrawFontSheet(c, s); break;
    case ImageKind::Screen: DrawScreen(c, s); break;
    case ImageKind::Strip: DrawStrip(c, s); break;
    case ImageKind::Arrows:
        // Two cells of 32 x 32 with no layout given: the arrow at (0,0), (32,0) and (0,32),
        // in the middle 20 x 20 of the cell, clear of the values the screens set beside it.
        for (int i = 0; i < 3; i++) {
            c.SetCell((i % 2) * 32 + 6, (i / 2) * 32 + 6, 20, 20);
            Arrow(c, 20, 20, s.label, Rgb{255, 220, 90});
        }
        break;
    default:
        if (s.count == 0) {
            DrawCell(c, s, 0);
        } else {
            for (int i = 0; i < s.count; i++) {
                c.SetCell((i % s.across) * s.cellWidth, (i / s.across) * s.cellHeight, s.cellWidth, s.cellHeight);
                DrawCell(c, s, i);
            }
        }
        break;
    }
    return c.WritePng(path);
}

}  // namespace

int WriteImages(const std::string& root)
{
    if (!StartFonts()) return -1;
    int files = 0;
    for (const ImageFile& s : ImageTable()) {
        if (!DrawImage(s, root + "/" + s.path)) {
            std::fprintf(stderr, "datagen: could not write %s\n", s.path.c_str());
            EndFonts();
            return -1;
        }
        files++;
    }
    EndFonts();
    return files;
}

}  // namespace datagen
