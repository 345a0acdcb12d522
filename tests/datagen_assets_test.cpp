// The stand-in data set generated into a temporary folder and loaded through the game's
// own loaders on the dummy drivers: every image with the cells its loader cuts (a missing
// or too small sheet fails by name), every sound-effect and music slot of every set, the
// balance, skill, pause-menu and staff texts; and two generations give the same bytes.
// What a player sees of it: the gauges drawn under the status strip and the boss gauge's
// pictures stay in sight, the fonts' glyphs fit the pitch and rows they are set at, and the
// skill texts name the rules that open a skill.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/balance_table.h"
#include "core/image_tables.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/staff_roll.h"
#include "kit/kit.h"
#include "playfield/player_ship.h"
#include "playfield/ship_position.h"
#include "shell/image_assets.h"
#include "shell/image_bindings.h"
#include "shell/pause_menu_texts.h"
#include "shell/skill_screen.h"
#include "shell/status_overlays.h"
#include "tests/image_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"
#include "tools/datagen/datagen.h"

namespace {

class DatagenAssets : public GameStateTest {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new TempFolder();
        files_ = datagen::GenerateDataSet(folder_->path().string());
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_GT(files_, 0) << "the generator failed";
        // Each test opens a kit of its own, so nothing is loaded yet, whatever an earlier
        // test left these saying; a music volume of 0 would load no music at all.
        ForgetLoadedImages();
        gMusicSet = MUSIC_SET_NONE;
        gMusicVolume = 100;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_->path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // The lines of a data file through the kit's line reader.
    static std::vector<std::string> ReadLines(const std::string& path, int bufferSize)
    {
        std::vector<std::string> lines;
        const int file = OpenDataFile(path.c_str());
        EXPECT_NE(file, 0) << path << " is missing";
        if (file == 0) return lines;
        std::vector<char> buffer(static_cast<size_t>(bufferSize));
        int length;
        while ((length = ReadDataLine(buffer.data(), bufferSize, file)) >= 0) lines.emplace_back(buffer.data());
        CloseDataFile(file);
        return lines;
    }

    static TempFolder* folder_;
    static int files_;
    std::filesystem::path previous_;
};

TempFolder* DatagenAssets::folder_ = nullptr;
int DatagenAssets::files_ = 0;

TEST_F(DatagenAssets, EveryImageLoadsWithTheCellsItsLoaderCuts)
{
    KitSession kit;
    SetColorKey(255, 0, 255);
    for (const datagen::ImageFile& s : datagen::ImageTable()) {
        const std::string path = "data/" + s.path;
        if (s.count == 0) {
            const int image = LoadImageFile(path.c_str());
            EXPECT_NE(image, -1) << path;
            int w = 0, h = 0;
            if (image > 0) {
                GetImageSize(image, &w, &h);
                EXPECT_GE(w, s.cellWidth) << path;
                EXPECT_GE(h, s.cellHeight) << path;
                ReleaseImage(image);
            }
            continue;
        }
        std::vector<int> cells(static_cast<size_t>(s.count), 0);
        const int down = (s.count + s.across - 1) / s.across;
        EXPECT_EQ(LoadImageCells(path.c_str(), s.count, s.across, down, s.cellWidth, s.cellHeight, cells.data()), 0)
            << path << " is missing or too small for " << s.count << " cells of " << s.cellWidth << "x" << s.cellHeight;
        for (int cell : cells) {
            EXPECT_NE(cell, -1) << path;
            if (cell > 0) ReleaseImage(cell);
        }
    }
}

// The game's own loads: the common images, then for each stage its standard set, its
// own rows and its map chips. Every cell a binding names holds an image (a missing or
// too small file leaves 0 or -1 and fails by its path), and no cell anywhere is -1.
TEST_F(DatagenAssets, TheGamesImageLoadsFillEveryBoundCell)
{
    KitSession kit;
    auto checkBindings = [](int load, const char* when) {
        for (const ImageBinding& b : AllImageBindings()) {
            if (b.load != load) continue;
            for (int cell = b.firstCell; cell <= b.lastCell; cell++) {
                const int32_t* handle = ImageCellAt(b.table, b.row, cell);
                ASSERT_NE(handle, nullptr);
                EXPECT_GT(*handle, 0) << when << ": " << (b.path ? b.path : "a cut") << " table " << int{b.table}
                                      << " row " << int{b.row} << " cell " << cell;
            }
        }
    };
    auto noFailedCell = [](const char* when) {
        for (int table = 0; table < IMAGE_TABLE_COUNT; table++) {
            const ImageTableShape shape = ImageTableOf(table);
            for (int i = 0; i < shape.rows * shape.cellsPerRow; i++)
                EXPECT_NE(shape.cells[i], -1) << when << ": table " << table << " index " << i;
        }
    };
    LoadCommonImages();
    checkBindings(LOAD_COMMON, "common");
    noFailedCell("common");
    for (int stage = 1; stage <= 8; stage++) {
        const std::string when = "stage " + std::to_string(stage);
        LoadStandardSetImages(stage);
        LoadStageImages(stage);
        LoadMapImages(stage);
        checkBindings(LOAD_BOTH_SETS, when.c_str());
        checkBindings(stage >= 4 && stage <= 6 ? LOAD_SET_2 : LOAD_SET_1, when.c_str());
        checkBindings(LOAD_STAGE_1 + stage - 1, when.c_str());
        for (int set = 0; set < 4; set++)
            for (int chip = 0; chip < MAP_CHIP_IMAGES; chip++)
                EXPECT_GT(gMapChipImages[set][chip], 0) << when << " map chip set " << set << " chip " << chip;
        noFailedCell(when.c_str());
        ReleaseMapImages();
        ReleaseStageImages();
    }
    ReleaseCommonImages();
}

// Sizes the game's drawing relies on, checked against the files themselves (so a table
// typo fails too).
TEST_F(DatagenAssets, SheetsOfFixedSizeHaveThoseSizes)
{
    KitSession kit;
    const struct {
        const char* path;
        int width, height;
    } sizes[] = {
        {"data/font.png", 320, 120},       {"data/font_small.png", 256, 96},
        {"data/font_mini.png", 128, 48},   {"data/medal.png", 168, 24},
        {"data/jiki/jiki.png", 320, 320},  {"data/waku.png", 768, 48},
        {"data/noise.png", 320, 160},      {"data/effect/bak0.png", 600, 800},
        {"data/map/stage01/chikei.png", 512, 512}, {"data/map/stage08/mapb2.png", 1024, 1024},
        {"data/enemy/standard1/teki12.png", 384, 512}, {"data/enemy/stage02/bak30.PNG", 96, 64},
        {"data/enemy/standard1/part02_2_00.png", 288, 320}, {"data/enemy/stage04/chuboss_part0_1.png", 384, 576},
    };
    for (const auto& s : sizes) {
        const int image = LoadImageFile(s.path);
        ASSERT_GT(image, 0) << s.path;
        int w = 0, h = 0;
        GetImageSize(image, &w, &h);
        EXPECT_EQ(w, s.width) << s.path;
        EXPECT_EQ(h, s.height) << s.path;
        ReleaseImage(image);
    }
}

TEST_F(DatagenAssets, EverySoundEffectSlotOfEveryStageLoads)
{
    KitSession kit;
    LoadCommonSoundEffects();
    for (int slot = 0; slot < SE_COMMON_SLOT_COUNT; slot++) EXPECT_GT(gSeHandles[slot], 0) << "sound effect slot " << slot;
    const int stageSlots[9] = {0, 2, 8, 1, 5, 3, 6, 8, 0};
    for (int stage = 1; stage <= 8; stage++) {
        LoadStageSoundEffects(stage);
        for (int i = 0; i < stageSlots[stage]; i++)
            EXPECT_GT(gSeHandles[SE_FIRST_STAGE_SLOT + i], 0) << "stage " << stage << " slot " << SE_FIRST_STAGE_SLOT + i;
        FreeStageSoundEffects();
    }
    for (const std::string& file : datagen::SoundEffectFiles()) {
        const int sound = LoadSoundFile(("data/" + file).c_str());
        EXPECT_GT(sound, 0) << file;
        if (sound > 0) ReleaseSound(sound);
    }
    ReleaseAllAudio();
}

TEST_F(DatagenAssets, EveryMusicSlotOfEverySetLoads)
{
    KitSession kit;
    for (int set = 0; set <= 9; set++) {
        LoadMusicSet(set);
        for (int slot = 0; slot < MUSIC_SLOT_COUNT; slot++) {
            if (gMusicPlayType[slot] == -1) continue;
            EXPECT_GT(gMusicHandles[slot], 0) << "music set " << set << " slot " << slot;
        }
    }
    for (const std::string& file : datagen::MusicFiles()) {
        const int sound = LoadSoundFile(("data/" + file).c_str());
        EXPECT_GT(sound, 0) << file;
        if (sound > 0) ReleaseSound(sound);
    }
    ReleaseAllAudio();
}

TEST_F(DatagenAssets, BalanceTextHoldsTheBuiltInValuesByLine)
{
    const std::vector<std::string> lines = ReadLines("data/balance.txt", 80);
    ASSERT_EQ(lines.size(), 41u);
    const int first[BALANCE_COLUMN_COUNT] = {2, 9, 16, 23, 30, 37};
    for (int p = 0; p < BALANCE_COLUMN_COUNT; p++)
        for (int d = 0; d < DIFFICULTY_COUNT; d++)
            EXPECT_EQ(std::atoi(lines[static_cast<size_t>(first[p] - 1 + d)].c_str()), kBuiltInBalance[d][p])
                << "parameter " << p << " difficulty " << d;
    LoadBalanceTable();
    EXPECT_EQ(0, std::memcmp(&gBalance, &kBuiltInBalance, sizeof gBalance));
}

TEST_F(DatagenAssets, SkillPauseAndStaffTextsHaveTheirLinesInBothLanguages)
{
    for (const char* file : {"data/txt/skill.txt", "data/txt/skill_en.txt"}) {
        const std::vector<std::string> lines = ReadLines(file, 128);
        ASSERT_EQ(lines.size(), 34u) << file;
        for (const std::string& line : lines) EXPECT_FALSE(line.empty()) << file;
    }
    for (uint8_t japanese : {uint8_t{1}, uint8_t{0}}) {
        gLanguageJapanese = japanese;
        std::memset(gPauseTexts, 0, sizeof gPauseTexts);
        LoadPauseMenuTexts();
        for (int item = 0; item < PAUSE_ITEM_COUNT; item++)
            EXPECT_NE(gPauseTexts[item * PAUSE_LINES_PER_ITEM][0], 0) << "pause item " << item << " japanese " << int{japanese};
    }
    const std::vector<std::string> staff = ReadLines("data/end/staff.txt", 64);
    ASSERT_GE(staff.size(), 1u);
    EXPECT_LE(staff.size(), 64u);
    for (const std::string& line : staff) EXPECT_FALSE(line.empty());
}

// The bars are drawn first and the pictures over them, so each picture must leave its bars'
// boxes transparent: full shield, warp and boss gauges drawn by the game, then every pixel
// of each bar's box read back in the bar's own colour.
TEST_F(DatagenAssets, TheStatusStripAndTheBossGaugeLeaveTheirBarsInSight)
{
    KitSession kit;
    SetColorKey(255, 0, 255);
    LoadCommonImages();
    ASSERT_GT(gStatusFrameImage, 0);
    ASSERT_GT(gBossGaugeImages[0], 0);
    ASSERT_GT(gBossGaugeImages[1], 0);
    const int screen = CreateOffscreenImage(768, 432, 0);
    ASSERT_GT(screen, 0);
    SelectDrawTarget(screen);
    ClearTarget();
    SetBlendMode(KIT_BLEND_NONE, 0);
    gStage = 1;
    gStageClearTimer = 0;
    gFastForwardPhase = 0;
    gWarpAiming = 0;
    gFadeLevel = 0;
    gPaused = 0;
    gStaffLineCount = 0;
    gPlayerX = -100.0;   // not below right, so the boss gauge is drawn opaque
    gPlayerY = 0.0;
    gBossGaugeVisible = 1;
    gBossGauge = 150;
    gShieldPoints = 3200;
    gWarpGauge = 6400;
    gHeartGetTimer = 0;
    gLivesShown = 3;
    DrawStatusAndOverlays();
    const struct {
        const char* bar;
        int left, top, right, bottom;
        uint8_t r, g, b;
    } bars[] = {
        {"shield", 245, 416, 379, 422, 199, 82, 255},
        {"warp", 391, 416, 593, 422, 91, 163, 165},
        {"boss", 605, 363, 755, 375, 105, 255, 155},
    };
    for (const auto& bar : bars) {
        int hidden = 0;
        for (int y = bar.top; y < bar.bottom; y++)
            for (int x = bar.left; x < bar.right; x++) {
                const Rgba p = ReadPixel(screen, x, y);
                if (p[0] != bar.r || p[1] != bar.g || p[2] != bar.b) hidden++;
            }
        EXPECT_EQ(hidden, 0) << "pixels of the " << bar.bar << " bar covered by a picture";
    }
    SelectDrawTarget(KIT_BACK_BUFFER);
    ReleaseImage(screen);
    ReleaseCommonImages();
}

// A font sheet's glyphs, each cell's set pixels (anything but the transparent magenta)
// measured in the cell's own coordinates. Every cell is drawn centred on its character's
// place, so the glyphs of a font never touch along a line when their columns, taken
// together, span less than the pitch, and two lines never touch when their rows span less
// than the distance between the lines.
TEST_F(DatagenAssets, EachFontsGlyphsFitThePitchAndRowsItIsSetAt)
{
    const struct {
        const char* path;
        int cell;
        int pitch;        // from one character to the next
        int rowPitch;     // the closest two rows of the font on any screen
        int capHeight;    // letters and digits at least this tall, to stay readable
    } fonts[] = {
        {"data/font.png", 20, 16, 12, 9},          // the key and pad lists, 12 apart
        {"data/font2.png", 20, 16, 12, 9},
        {"data/font_small.png", 16, 11, 14, 7},    // "AUTO" over "SAVE" on the load list
    };
    for (const auto& font : fonts) {
        SDL_Surface* loaded = IMG_Load(font.path);
        ASSERT_NE(loaded, nullptr) << font.path;
        SDL_Surface* sheet = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(sheet, nullptr);
        auto set = [&](int x, int y) {
            const uint8_t* p = static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch + x * 4;
            return !(p[0] == 255 && p[1] == 0 && p[2] == 255);
        };
        int left = font.cell, right = -1, top = font.cell, bottom = -1;
        for (int code = 33; code < 96; code++) {
            const int cx = (code % 16) * font.cell, cy = (code / 16) * font.cell;
            int glyphTop = font.cell, glyphBottom = -1;
            for (int y = 0; y < font.cell; y++)
                for (int x = 0; x < font.cell; x++) {
                    if (!set(cx + x, cy + y)) continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    glyphTop = std::min(glyphTop, y);
                    glyphBottom = std::max(glyphBottom, y);
                }
            top = std::min(top, glyphTop);
            bottom = std::max(bottom, glyphBottom);
            const bool letterOrDigit = (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
            if (letterOrDigit) {
                EXPECT_GE(glyphBottom - glyphTop + 1, font.capHeight) << font.path << " '" << static_cast<char>(code) << "'";
            }
        }
        SDL_FreeSurface(sheet);
        EXPECT_LE(right - left + 1, font.pitch - 1) << font.path << ": neighbours touch along a line";
        EXPECT_LE(bottom - top + 1, font.rowPitch - 1) << font.path << ": rows touch";
    }
}

// The skill screen shows a skill's fourth line only while the skill is not offered, to say
// what opens it; the first line names the skill as the screen does.
TEST_F(DatagenAssets, SkillTextsNameTheirSkillAndTheRuleThatOpensIt)
{
    auto utf8 = [](const char* shiftJis) {
        iconv_t cd = iconv_open("UTF-8", "SHIFT_JIS");
        std::string in(shiftJis), out(in.size() * 3 + 4, '\0');
        char* from = in.data();
        char* to = out.data();
        size_t fromLeft = in.size(), toLeft = out.size();
        iconv(cd, &from, &fromLeft, &to, &toLeft);
        iconv_close(cd);
        out.resize(out.size() - toLeft);
        return out;
    };
    const char* const names[SKILL_COUNT] = {"SHOT POWER",  "Warp Recovery",   "Slash Power", "Shockwave",
                                            "Decoy Stay", "Shield Recovery", "Omega Crash"};
    const struct {
        uint8_t japanese;
        const char* shockRule[2];
        const char* omegaRule[2];
    } languages[] = {
        {0, {"Warp Recovery", "level 3"}, {"Shield Recovery", "level 1"}},
        {1, {"Warp Recovery", "レベル3"}, {"Shield Recovery", "レベル1"}},
    };
    for (const auto& language : languages) {
        gLanguageJapanese = language.japanese;
        static SkillTexts texts;
        ReadSkillTexts(texts);
        for (int skill = 0; skill < SKILL_COUNT; skill++)
            EXPECT_EQ(utf8(texts[skill][0]).rfind(names[skill], 0), 0u) << "skill " << skill << ": " << utf8(texts[skill][0]);
        const std::string shock = utf8(texts[SKILL_SHOCK][3]), omega = utf8(texts[SKILL_OMEGA][3]);
        for (const char* words : language.shockRule) EXPECT_NE(shock.find(words), std::string::npos) << shock;
        for (const char* words : language.omegaRule) EXPECT_NE(omega.find(words), std::string::npos) << omega;
    }
}

TEST_F(DatagenAssets, TwoGenerationsGiveIdenticalFiles)
{
    TempFolder other;
    ASSERT_EQ(datagen::GenerateDataSet(other.path().string()), files_);
    auto bytesOf = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    int compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_->path() / "data")) {
        if (!entry.is_regular_file()) continue;
        const auto relative = std::filesystem::relative(entry.path(), folder_->path());
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(other.path() / relative)) << relative.string();
        compared++;
    }
    EXPECT_EQ(compared, files_);
}

}  // namespace
