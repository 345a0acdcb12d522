/*
 * Runs the skill screen before a stage. During replay or demo playback, the levels are taken from
 * the log and no screen is shown. Otherwise RunSkillScreen stores, or on a retry restores, the
 * stage-start points and levels, then adds the newly gained points. If any points remain, it loops
 * frames: TakeSkillInput buys levels, the glows fade and DrawSkillScreen draws. The loop ends once
 * the input time is over and no bar still glows. Both paths finish by appending the levels to the
 * replay log.
 */
#include "shell/skill_screen.h"

#include <algorithm>
#include <cstdio>

#include "core/bitmap_text.h"
#include "core/input.h"
#include "core/music.h"
#include "core/replay_log.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "kit/kit.h"
#include "shell/frame_end.h"

// A purchase sets a glow to 255 and each frame takes 8 off it. That is 32 frames to reach 0, since
// 255 - 8 × 31 = 7 and the next step clamps at 0.
int16_t gSkillFlash[SKILL_COUNT] = {};

namespace {

constexpr const char* SKILL_NAMES[SKILL_COUNT] = {"SHOT POWER", "Warp Recovery", "Slash Power", "Shockwave",
                                                  "Decoy Stay", "Shield Recovery", "Omega Crash"};
constexpr int16_t FLASH_FULL = 255;
constexpr int16_t FLASH_STEP = 8;
constexpr int16_t SOUND_OK = 1;
constexpr int TITLE_MUSIC_SET = 0;

}  // namespace

void ReadSkillTexts(SkillTexts& texts)
{
    // Everything is cleared first, so a missing or short file leaves empty strings rather than old
    // text.
    for (auto& skill : texts)
        for (auto& line : skill) line[0] = '\0';
    const int file = OpenDataFile(gLanguageJapanese == 1 ? "data/txt/skill.txt" : "data/txt/skill_en.txt");
    if (file == 0) return;
    char separator[SKILL_TEXT_LINE_SIZE];
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        // Before each skill after the first, one separator line is consumed. Any failed read stops
        // the reading for all later skills.
        if (skill > 0 && ReadDataLine(separator, SKILL_TEXT_LINE_SIZE, file) < 0) break;
        bool ended = false;
        for (int line = 0; line < SKILL_TEXT_LINES && !ended; ++line) {
            if (ReadDataLine(texts[skill][line], SKILL_TEXT_LINE_SIZE, file) < 0) {
                texts[skill][line][0] = '\0';
                ended = true;
            }
        }
        if (ended) break;
    }
    CloseDataFile(file);
}

namespace {

void AppendLevelsToReplayLog()
{
    // Each skill level is pushed as one log entry, and the position moves past all SKILL_COUNT of
    // them. Playback reads the same count back.
    for (uint16_t level : gSkillLevels) gReplayLog.push_back(level);
    gReplayPos += SKILL_COUNT;
}

// Purchases and cursor moves of one frame of the input time.
void TakeSkillInput(int* row)
{
    if (GetButtonFrames(gPadShot) == 1) {
        const int skill = *row;
        // A purchase needs the skill unlocked, below its maximum, and at least one point left.
        if (gSkillUnlocked[skill] == 1 && gSkillLevels[skill] < gSkillMaxLevels[skill] && gUpgradePoints > 0) {
            gSkillLevels[skill] = static_cast<uint16_t>(gSkillLevels[skill] + 1);
            gUpgradePoints = static_cast<uint16_t>(gUpgradePoints - 1);
            RequestSoundEffect(0, SOUND_OK);
            gSkillFlash[skill] = FLASH_FULL;
            // Spending the last point moves the frame to the input limit. Input then stops, and
            // the screen closes once the glow has faded.
            if (gUpgradePoints == 0) gStageFrame = SKILL_INPUT_FRAMES;
        }
    }
    // Up on the first row wraps to the last, and down on the last wraps to the first.
    if (GetButtonFrames(gPadUp) == 1) *row = *row == 0 ? SKILL_COUNT - 1 : *row - 1;
    if (GetButtonFrames(gPadDown) == 1) *row = *row == SKILL_COUNT - 1 ? 0 : *row + 1;
}

void DrawSkillScreen(int background, int row, const SkillTexts& texts)
{
    DrawImageAt(0, 0, background, 0);
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        DrawBigText(96, 72 + 32 * skill, SKILL_NAMES[skill], skill == row ? 1 : 0);
    }
    DrawSkillLevelBars(row);
    char points[32];
    std::snprintf(points, sizeof points, "UPGRADE POINT %2d", gUpgradePoints);
    DrawBigText(96, 24, points, 1);
    const uint32_t white = PackColor(255, 255, 255);
    for (int line = 0; line < 3; ++line) DrawTextAt(96, 328 + 20 * line, texts[row][line], white);
    // The fourth text line is shown only while the selected skill is locked.
    if (gSkillUnlocked[row] == 0) DrawTextAt(96, 388, texts[row][3], white);
}

void DrawLevelBox(int x, int y, uint32_t color, bool filled)
{
    // The outline is always drawn, and the box is filled for each level already bought.
    DrawRectangle(x, y, x + 28, y + 10, color, 0);
    if (filled) DrawRectangle(x, y, x + 28, y + 10, color, 1);
}

}  // namespace

void ApplySkillOffers()
{
    // These are recomputed from the levels every frame, after input and before drawing. With WARP
    // at 2, buying its third level shows SHOCK unlocked in that same frame.
    gSkillUnlocked[SKILL_SHOCK] = gSkillLevels[SKILL_WARP] >= 3 ? 1 : 0;
    gSkillUnlocked[SKILL_OMEGA] = gSkillLevels[SKILL_SHIELD] >= 1 ? 1 : 0;
}

void DrawSkillLevelBars(int selectedRow)
{
    for (int skill = 0; skill < SKILL_COUNT; ++skill) {
        const int y = 78 + 32 * skill;
        if (gSkillUnlocked[skill] == 0) {
            DrawBigText(416, 72 + 32 * skill, "DISABLED", skill == selectedRow ? 1 : 0);
            continue;
        }
        // The selected row's boxes use (255,128,128), the others pure red.
        const int c = skill == selectedRow ? 128 : 0;
        for (int k = 1; k <= gSkillMaxLevels[skill]; ++k) {
            DrawLevelBox(384 + 32 * k, y, PackColor(255, c, c), k <= gSkillLevels[skill]);
        }
        // The glow redraws the same boxes additively, with a strength equal to the current flash
        // value.
        if (gSkillFlash[skill] > 0) {
            SetBlendMode(KIT_BLEND_ADD, gSkillFlash[skill]);
            for (int k = 1; k <= gSkillMaxLevels[skill]; ++k) {
                DrawLevelBox(384 + 32 * k, y, PackColor(128, 255, 255), k <= gSkillLevels[skill]);
            }
            SetBlendMode(KIT_BLEND_NONE, 0);
        }
    }
}

bool RunSkillScreen()
{
    if (gMusicSet != TITLE_MUSIC_SET) StopMusic();

    if (gPlayMode == PLAYMODE_REPLAY || gPlayMode == PLAYMODE_DEMO) {
        // Levels out of range are refused: the log counts as run out and the playback ends
        // with the stage's first frame.
        uint16_t levels[SKILL_COUNT];
        if (TakeReplaySkillLevels(levels)) std::copy(levels, levels + SKILL_COUNT, gSkillLevels);
        return true;
    }

    gStageFrame = 0;
    // On a retry, the points and levels from the stage start come back, so purchases from the
    // failed attempt are undone. They are then stored again unchanged.
    if (gRetry == 1) {
        gUpgradePointsGained = gStageStartPointsGained;
        gUpgradePoints = gStageStartUpgradePoints;
        std::copy(gStageStartSkillLevels, gStageStartSkillLevels + SKILL_COUNT, gSkillLevels);
    }
    gStageStartPointsGained = gUpgradePointsGained;
    gStageStartUpgradePoints = gUpgradePoints;
    std::copy(gSkillLevels, gSkillLevels + SKILL_COUNT, gStageStartSkillLevels);
    // The gained points are added to those still unspent. For example, 2 left plus 3 gained gives
    // 5 to spend.
    gUpgradePoints = static_cast<uint16_t>(gUpgradePoints + gUpgradePointsGained);
    ApplySkillOffers();

    // With no points, the screen is skipped but the levels are still logged, so playback reads the
    // same entries. Values of 32768 and above read as negative here and skip too.
    if (static_cast<int16_t>(gUpgradePoints) <= 0) {
        AppendLevelsToReplayLog();
        return true;
    }

    const int background = LoadImageFile("data/skill/bg.png", 0);
    SkillTexts texts;
    ReadSkillTexts(texts);
    for (int16_t& flash : gSkillFlash) flash = 0;
    int row = 0;
    bool keepRunning = true;
    for (;;) {
        UpdateInput(0, 1);
        if (gStageFrame < SKILL_INPUT_FRAMES) TakeSkillInput(&row);
        for (int16_t& flash : gSkillFlash) flash = static_cast<int16_t>(std::max(flash - FLASH_STEP, 0));
        const bool glowing = std::any_of(gSkillFlash, gSkillFlash + SKILL_COUNT, [](int16_t f) { return f != 0; });
        // The loop ends only when input time is over and every glow has faded, so the last
        // purchase's glow is seen in full.
        if (gStageFrame >= SKILL_INPUT_FRAMES && !glowing) break;
        ApplySkillOffers();
        DrawSkillScreen(background, row, texts);
        PlayRequestedSoundEffects();
        // A closed window still goes on to log the levels and release the image below.
        if (!FinishFrame()) {
            keepRunning = false;
            break;
        }
        gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
    }

    AppendLevelsToReplayLog();
    ReleaseImage(background);
    StopMusic();
    return keepRunning;
}
