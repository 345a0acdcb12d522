/*
 * Runs the title menu one frame at a time. RunTitleMenu loads its images and sets up a TitleMenu,
 * then loops: it draws the animated title picture, darkens it, and hands input and drawing to the
 * current screen's pair in kScreens before the fade and the frame's end. Screens change only
 * through GoToTitleScreen. They end the loop by setting start, quit or windowClosed in the shared
 * TitleMenu. A screen takes input only after it has been shown two frames and the dim has reached
 * its full value.
 */
#include "shell/title_menu.h"

#include <algorithm>
#include <cstdio>

#include "kit/kit.h"
#include "core/achievements.h"
#include "core/bitmap_text.h"
#include "core/input.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/game_random.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/frame_end.h"
#include "shell/menu_cursor.h"
#include "shell/replay_files.h"
#include "shell/replay_screen.h"
#include "shell/save_load_screens.h"
#include "shell/screenshots.h"
#include "shell/steam_leaderboards.h"
#include "shell/title_menu_screens.h"

uint16_t gDifficultyCursor = DIFF_NORMAL;
int16_t gPracticeStageIndex = 0;
uint16_t gDisplayCursor = 0;

namespace {

// The intro timer starts at 620 when the menu opens during a fade. The 20 frames above 600 zoom
// the logo down, and from 600 down the flashing logo shows over the title background.
constexpr int16_t INTRO_FRAMES_AFTER_LOGO = 620;
constexpr int16_t INTRO_LOGO_END = 600;
constexpr int16_t FLASH_FULL = 255;
constexpr int16_t SE_BOSS_EXPLOSION = 21;
constexpr int ROW_Y0 = 240;
constexpr int ROW_STEP = 28;

int gShownScreen = -1;

// The jitter of the flashing logo is picture only: it draws from a generator of its own
// so that the game's one generator is never moved by drawing.
uint32_t gJitterState = 1;

// A linear congruential step (multiply by 214013, add 2531011) that returns bits 16..30, so
// results run 0..32767. It is reseeded to 1 on every menu run, so the jitter repeats.
int JitterRand()
{
    gJitterState = gJitterState * 214013u + 2531011u;
    return static_cast<int>((gJitterState >> 16) & 0x7FFF);
}

// Steps value toward target by step without passing it: Toward(250, 0, 2) is 248 and Toward(1, 0,
// 2) is 0.
int16_t Toward(int16_t value, int16_t target, int16_t step)
{
    if (value < target) return static_cast<int16_t>(std::min<int>(value + step, target));
    return static_cast<int16_t>(std::max<int>(value - step, target));
}

void LoadTitleImages(TitleImages& img)
{
    img.menuBar = LoadImageFile("data/menu_bg.png");
    img.menuBarSelected = LoadImageFile("data/menu_bg_.png");
    img.configBackdrop = LoadImageFile("data/demo/demoback1.png");
    img.logo = LoadImageFile("data/titlelogo.png");
    img.logoFlash = LoadImageFile("data/titlelogo_b.png");
    LoadImageCells("data/noise.png", 4, 2, 2, 160, 80, img.noise);
    img.titleBackground = LoadImageFile("data/titleback.png");
    img.ast = LoadImageFile("data/ast.png");
    img.dialog = LoadImageFile("data/dialog_sav.png");
    LoadImageCells("data/select.png", 2, 2, 1, 32, 32, img.arrowLeft);
    LoadImageCells("data/selectR.png", 2, 2, 1, 32, 32, img.arrowRight);
}

void ReleaseTitleImages(const TitleImages& img)
{
    for (int h : {img.menuBar, img.menuBarSelected, img.configBackdrop, img.logo, img.logoFlash, img.titleBackground,
                  img.ast, img.dialog})
        ReleaseImage(h);
    for (int h : img.noise) ReleaseImage(h);
    for (int h : img.arrowLeft) ReleaseImage(h);
    for (int h : img.arrowRight) ReleaseImage(h);
}

// The lowest pad button of 1..8 that is down, as its button index 4..11.
int PressedPadIndex()
{
    const int bits = ReadPadBits(KIT_PAD_1);
    for (int index = 4; index <= 11; ++index)
        if ((bits & (1 << index)) != 0) return index;
    return 0;
}

// Below frame 600 the flash falls 2 a frame from 255, and the explosion sound marks its first
// step. Once the flash is below 244 (six steps later), the dim rises 8 a frame to 192, and only
// then does the ast picture fade in, also 8 a frame.
void DrawTitlePicture(TitleMenu& m)
{
    const TitleImages& img = m.images;
    if (m.introTimer <= INTRO_LOGO_END) DrawImageAt(0, 0, img.titleBackground, 0);
    if (m.introTimer < INTRO_LOGO_END) {
        if (m.flash == FLASH_FULL) RequestSoundEffect(1, SE_BOSS_EXPLOSION);
        m.flash = Toward(m.flash, 0, 2);
    }
    if (m.flash < 244) m.dim = Toward(m.dim, TITLE_DIM_FULL, 8);
    if (m.dim == TITLE_DIM_FULL) m.backdropAlpha = Toward(m.backdropAlpha, 255, 8);

    if (m.backdropAlpha < 255) SetBlendMode(KIT_BLEND_ALPHA, m.backdropAlpha);
    DrawImageAt(0, 0, img.ast, 1);
    SetBlendMode(KIT_BLEND_NONE, 0);

    if (m.introTimer >= INTRO_LOGO_END) {
        // The logo shrinks from a large size to its own while it fades in.
        const double scale = 0.2 * (gFadeLevel / 8 + m.introTimer - INTRO_LOGO_END) + 1.0;
        const int alpha = static_cast<int>(255 / scale);
        if (alpha < 255) SetBlendMode(KIT_BLEND_ALPHA, alpha);
        DrawImageRotated(320, 144, scale, 0.0, img.logo, 1);
        SetBlendMode(KIT_BLEND_NONE, 0);
    }
    // At exactly 600 the zoomed logo has reached its own size and the flash starts over
    // it in the same frame.
    if (m.introTimer > INTRO_LOGO_END) return;
    if (m.flash > 0) {
        SetBlendMode(KIT_BLEND_ALPHA, m.flash);
        // The noise cell changes every two frames, cycling through the four cells, and 5 by 6
        // tiles of 160 by 80 cover 800 by 480.
        const int cell = img.noise[(gStageFrame / 2) % 4];
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 5; ++column) DrawImageAt(column * 160, row * 80, cell, 1);
        SetBlendMode(KIT_BLEND_NONE, 0);
        DrawImageRotated(384, 96, 1.0, 0.0, img.logo, 1);
        // With the flash at 255, b is 15, giving offsets of -15..15 and alpha 127 for three copies
        // of the bright logo. From a flash of 135 down, b is 0 and only the plain logo remains.
        const int b = (m.flash - 128) / 8;
        if (b > 0) {
            SetBlendMode(KIT_BLEND_ALPHA, std::max(m.flash - 128, 0));
            for (int i = 0; i < 3; ++i) {
                const int ry = JitterRand() % (2 * b + 1) - b;
                const int rx = JitterRand() % (2 * b + 1) - b;
                DrawImageRotated(384 + rx, 96 + ry, 1.0, 0.0, img.logoFlash, 1);
            }
            SetBlendMode(KIT_BLEND_NONE, 0);
        }
    } else {
        DrawImageRotated(384, 96, 1.0, 0.0, img.logo, 1);
    }
}

using ScreenInput = void (*)(TitleMenu&);
using ScreenDrawing = void (*)(const TitleMenu&);

struct ScreenRow {
    ScreenInput input;
    ScreenDrawing draw;
};

// Indexed by TitleScreen, so the rows must stay in the enum's order.
const ScreenRow kScreens[TITLE_SCREEN_COUNT] = {
    {TitleMainInput, DrawTitleMain},           {TitleDifficultyInput, DrawTitleDifficulty},
    {TitlePracticeInput, DrawTitlePractice},   {TitleConfigInput, DrawTitleConfig},
    {TitleKeyConfigInput, DrawTitleKeyConfig}, {TitleSoundInput, DrawTitleSound},
    {TitleDisplayInput, DrawTitleDisplay},     {TitlePadConfigInput, DrawTitlePadConfig},
    {TitleDataResetInput, DrawTitleDataReset},
};

const char* const kMainRows[6] = {"NEW GAME", "LOAD", "REPLAY", "CONFIG", "PRACTICE", "QUIT"};
// The same names LeaderboardNameOf gives, indexed only for difficulties below DIFF_ULTRA.
const char* const kDifficultyBoards[4] = {"All Stages - Easy", "All Stages - Normal", "All Stages - Hard",
                                          "All Stages - Insane"};

void RequestBoard(const char* name)
{
    if (gLeaderboards != nullptr) gLeaderboards->RequestLeaderboard(name);
}

enum MainRow : uint16_t { MAIN_NEW_GAME, MAIN_LOAD, MAIN_REPLAY, MAIN_CONFIG, MAIN_PRACTICE, MAIN_QUIT, MAIN_ROW_COUNT };
constexpr uint16_t DIFFICULTY_RETURN_ROW = 5;
constexpr int16_t STAGES_WITH_PRACTICE = 7;

// PRACTICE sets the flag on its way to the difficulty screen, and RETURN from there keeps
// it: a run started on this screen by anything but PRACTICE must not end, unsaved, as a
// practice run after its first stage.
void ClearPracticeLeftByAnEarlierVisit() { gPractice = 0; }

// The idle count restarts first, so a demo that fails to load is tried again only after another
// full idle wait. On failure, the normal play mode and the difficulty read before the load are put
// back.
void StartAttractDemo(TitleMenu& m)
{
    m.idleFrames = 0;
    const uint16_t difficulty = gDifficulty;
    gPlayMode = PLAYMODE_DEMO;
    ClearPracticeLeftByAnEarlierVisit();
    // Without a usable demo file the title simply stays; the log is only used when it loaded.
    if (!LoadDemoReplay()) {
        gPlayMode = PLAYMODE_NORMAL;
        gDifficulty = difficulty;
        return;
    }
    gStage = 1;
    m.start = true;
}

}  // namespace

// Changing m.screen makes RunTitleMenu skip drawing this frame and reset framesOnScreen. The new
// screen therefore draws and takes input from its third frame.
void GoToTitleScreen(TitleMenu& m, int screen, uint16_t cursor)
{
    m.screen = screen;
    m.cursor = cursor;
}

void DrawTitleRow(const TitleMenu& m, int y, const char* text, bool selected)
{
    DrawImageAt(m.x - 54, y - 3, selected ? m.images.menuBarSelected : m.images.menuBar, 1);
    DrawBigText(m.x, y, text, selected ? 1 : 0);
}

void TitleMainInput(TitleMenu& m)
{
    // Each frame here asks for the empty name, which zeroes any handle found for an earlier
    // difficulty choice.
    RequestBoard("");
    const uint16_t before = m.cursor;
    m.cursor = MenuCursorMove(m.cursor, MAIN_ROW_COUNT, 0);
    if (MenuConfirmPressed()) {
        m.idleFrames = 0;
        switch (m.cursor) {
        case MAIN_NEW_GAME:
        case MAIN_PRACTICE:
            // PRACTICE leads to the same difficulty screen as NEW GAME, marked only by gPractice 1
            // and the resumed play mode. That screen opens on the row last chosen.
            gPlayMode = m.cursor == MAIN_NEW_GAME ? PLAYMODE_NORMAL : PLAYMODE_RESUMED;
            gPractice = m.cursor == MAIN_NEW_GAME ? 0 : 1;
            RequestMenuSound(SE_OK);
            GoToTitleScreen(m, TITLE_DIFFICULTY, gDifficultyCursor);
            break;
        case MAIN_LOAD: {
            gPlayMode = PLAYMODE_RESUMED;
            ClearPracticeLeftByAnEarlierVisit();
            bool cancelled = true;
            const bool keepRunning = RunLoadScreen(&cancelled);
            m.subScreenReturned = true;
            // Only a load from the pause menu decides how the stage restarts.
            gSaveSlotLoadedInRun = 0;
            // Closing the window inside LOAD ends the menu at once, before this frame is finished.
            if (!keepRunning) {
                m.windowClosed = true;
                return;
            }
            if (!cancelled) {
                m.start = true;
                UnlockAchievement(LOADSAVE);
                // A save at stage 1 starts as a normal run, not a resumed one.
                if (gStage == 1) gPlayMode = PLAYMODE_NORMAL;
            }
            break;
        }
        case MAIN_REPLAY: {
            RequestBoard("");
            gPlayMode = PLAYMODE_REPLAY;
            ClearPracticeLeftByAnEarlierVisit();
            bool cancelled = true;
            const bool keepRunning = RunReplayScreen(&cancelled);
            m.subScreenReturned = true;
            if (!keepRunning) {
                m.windowClosed = true;
                return;
            }
            if (!cancelled) {
                gStage = 1;
                m.start = true;
                UnlockAchievement(WATCHREPLAY);
            }
            break;
        }
        case MAIN_CONFIG:
            RequestMenuSound(SE_OK);
            GoToTitleScreen(m, TITLE_CONFIG, 0);
            break;
        case MAIN_QUIT:
            m.quit = true;
            break;
        default:
            break;
        }
    }
    // The count runs in every frame of this screen, a frame with a confirm too: zeroed
    // above, it counts that frame, so after a LOAD or REPLAY that came back cancelled the
    // wait for the demo has begun.
    m.idleFrames += 1;
    // Moving the cursor restarts the wait; 2400 frames without a move or a confirm start the demo.
    if (m.cursor != before) m.idleFrames = 0;
    if (m.idleFrames >= TITLE_DEMO_IDLE_FRAMES) StartAttractDemo(m);
}

void DrawTitleMain(const TitleMenu& m)
{
    // Rows are 28 pixels apart from y 240, so QUIT, the sixth row, sits at 380.
    for (int row = 0; row < MAIN_ROW_COUNT; ++row)
        DrawTitleRow(m, ROW_Y0 + ROW_STEP * row, kMainRows[row], row == m.cursor);
}

void TitleDifficultyInput(TitleMenu& m)
{
    const uint16_t before = m.cursor;
    m.cursor = MenuCursorMove(m.cursor, DIFFICULTY_RETURN_ROW + 1, 0);
    // The hidden row is skipped in the direction of travel: from INSANE the cursor goes on to
    // RETURN, and from RETURN back to INSANE.
    if (!m.ultra && m.cursor == DIFF_ULTRA) {
        // ULTRA stays hidden until INSANE's last stage has been cleared.
        if (before == DIFF_INSANE) m.cursor = DIFFICULTY_RETURN_ROW;
        else if (before == DIFFICULTY_RETURN_ROW) m.cursor = DIFF_INSANE;
    }
    if (!MenuConfirmPressed()) return;
    if (m.cursor == DIFFICULTY_RETURN_ROW) {
        RequestMenuSound(SE_OK);
        GoToTitleScreen(m, TITLE_MAIN, 0);
        return;
    }
    gDifficulty = m.cursor;
    gDifficultyCursor = m.cursor;
    // Only difficulties below ULTRA ask for a board; ULTRA sends no request.
    if (m.cursor < DIFF_ULTRA) RequestBoard(kDifficultyBoards[m.cursor]);
    // gPractice, set on the main screen, decides whether this choice starts stage 1 at once or
    // opens the stage choice.
    if (gPractice == 0) {
        gStage = 1;
        m.start = true;
    } else {
        GoToTitleScreen(m, TITLE_PRACTICE, 0);
    }
    RequestMenuSound(SE_OK);
}

void DrawTitleDifficulty(const TitleMenu& m)
{
    for (int row = 0; row < DIFFICULTY_COUNT; ++row) {
        const int y = ROW_Y0 + ROW_STEP * row;
        if (row == DIFF_ULTRA && !m.ultra) {
            DrawTitleRow(m, y, "??????", row == m.cursor);
            continue;
        }
        DrawTitleRow(m, y, gDifficultyNames[row], row == m.cursor);
        DrawBigNumber(m.x + 126, y, 10, row == m.cursor ? 1 : 0, gHiScores[row]);
        DrawMedalDigits(m.x + 306, y - 3, gBestRanks[row]);
    }
    DrawTitleRow(m, 380, "RETURN", m.cursor == DIFFICULTY_RETURN_ROW);
    DrawSmallText(m.x + 216, 218, "HI-SCORE");
}

namespace {

int PracticeStageCount()
{
    // Example: a reached stage of 9 offers 7 stages and 0 offers 1. A difficulty beyond the table
    // counts as stage 1 reached.
    const int reached = gDifficulty < DIFFICULTY_COUNT ? gReachedStage[gDifficulty] : 1;
    // A records file can say anything; practice offers only stages that exist.
    return std::clamp(reached, 1, static_cast<int>(STAGES_WITH_PRACTICE));
}

}  // namespace

void TitlePracticeInput(TitleMenu& m)
{
    const int n = PracticeStageCount();
    // The index is held inside 0..n-1 on every frame, because n follows the current difficulty's
    // record.
    if (gPracticeStageIndex < 0) gPracticeStageIndex = 0;
    if (gPracticeStageIndex > n - 1) gPracticeStageIndex = static_cast<int16_t>(n - 1);
    m.cursor = MenuCursorMove(m.cursor, 2, 0);
    if (m.cursor == 0) {
        // Adding n keeps the operand non-negative. With 3 stages, LEFT from index 0 gives (0 + 2)
        // % 3 = 2, and RIGHT from 2 gives (2 + 4) % 3 = 0.
        if (MenuButtonRepeating(gPadLeft))
            gPracticeStageIndex = static_cast<int16_t>((gPracticeStageIndex + n - 1) % n);
        else if (MenuButtonRepeating(gPadRight))
            gPracticeStageIndex = static_cast<int16_t>((gPracticeStageIndex + n + 1) % n);
    }
    if (!MenuConfirmPressed()) return;
    RequestMenuSound(SE_OK);
    if (m.cursor == 1) {
        GoToTitleScreen(m, TITLE_DIFFICULTY, gDifficultyCursor);
        return;
    }
    gStage = static_cast<uint16_t>(gPracticeStageIndex + 1);
    // Three upgrade points for each stage skipped: stage 4 starts with 9.
    gUpgradePoints = static_cast<uint16_t>(3 * (gStage - 1));
    m.start = true;
    UnlockAchievement(PLAYPRACTICE);
}

void DrawTitlePractice(const TitleMenu& m)
{
    char text[32];
    std::snprintf(text, sizeof text, "STAGE     %d", gPracticeStageIndex + 1);
    DrawTitleRow(m, ROW_Y0, text, m.cursor == 0);
    DrawImageAt(212, 233, m.images.arrowLeft[0], 1);
    DrawImageAt(284, 233, m.images.arrowRight[0], 1);
    DrawTitleRow(m, ROW_Y0 + ROW_STEP, "RETURN", m.cursor == 1);
}

int TitleScreenShownForTesting()
{
    return gShownScreen;
}

bool RunTitleMenu()
{
    TitleMenu m;
    // Returning to the settings outranks a soft restart, which reopens the display screen; both
    // flags are cleared either way.
    if (gTitleReturnToConfig == 1) {
        m.screen = TITLE_CONFIG;
    } else if (gSoftRestart != 0) {
        m.screen = TITLE_DISPLAY;
    }
    gTitleReturnToConfig = 0;
    gSoftRestart = 0;
    gStageEnd = 0;
    gStageFrame = 0;

    LoadTitleImages(m.images);
    // Opening during a fade plays the full intro. Otherwise the dim starts full and the intro is
    // skipped, with only the ast picture fading in.
    if (gFadeLevel > 0) {
        m.introTimer = INTRO_FRAMES_AFTER_LOGO;
        m.flash = FLASH_FULL;
        m.dim = 0;
    } else {
        m.dim = TITLE_DIM_FULL;
    }
    m.windowedRemembered = gWindowed;
    m.screenSizeRemembered = gScreenSize;
    srand_game(1);
    gJitterState = 1;
    gPlayMode = PLAYMODE_NORMAL;
    gPractice = 0;
    LoadMusicSet(0);
    PlayMusic(0);
    // ULTRA is shown when the millions digit of INSANE's best rank is nonzero, so 1234567 gives 1.
    m.ultra = (gBestRanks[DIFF_INSANE] / 1000000) % 10 > 0;

    bool result = false;
    for (;;) {
        gShownScreen = m.screen;
        if (gFadeLevel == 0 && m.introTimer > 0) m.introTimer -= 1;
        m.screenAtFrameStart = m.screen;
        m.subScreenReturned = false;
        gScreenShotsOff = 0;
        m.padPressed = PressedPadIndex();
        m.configKey = PollConfigKey();
        UpdateInput(0, m.screen == TITLE_KEY_CONFIG ? 0 : 1);

        DrawTitlePicture(m);
        m.x = 96;
        // Every screen from CONFIG on covers the title picture with its own backdrop and moves the
        // menu to x 32.
        if (m.screen >= TITLE_CONFIG) {
            DrawImageAt(0, 0, m.images.configBackdrop, 0);
            m.x = 32;
        }
        if (m.screen != TITLE_MAIN) {
            SetBlendMode(KIT_BLEND_ALPHA, m.dim / 2);
            DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
            SetBlendMode(KIT_BLEND_NONE, 0);
        }
        if (m.framesOnScreen >= 2 && m.dim == TITLE_DIM_FULL) {
            kScreens[m.screen].input(m);
            if (m.windowClosed) break;
            if (m.screen == m.screenAtFrameStart) kScreens[m.screen].draw(m);
        }
        // Checked against the frame-start screen, so the frame that leaves the display screen
        // still gets the check.
        if (m.screenAtFrameStart == TITLE_DISPLAY) CheckDisplayChange(m);

        SetBlendMode(KIT_BLEND_ALPHA, gFadeLevel);
        DrawRectangle(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, PackColor(0, 0, 0), 1);
        SetBlendMode(KIT_BLEND_NONE, 0);
        // The fade falls 8 a frame, so 255 clears in 32 frames.
        gFadeLevel = static_cast<int16_t>(std::max(gFadeLevel - 8, 0));
        PlayRequestedSoundEffects();
        const bool keepRunning = FinishFrame();
        // Escape quits from the title's own screens only on a fresh press: the press that
        // closed LOAD or REPLAY (or skipped the logo) is still down here and must not.
        const bool escapeQuits = GetKeyFrames(SCAN_ESCAPE) == 1 && !m.subScreenReturned;
        // A fresh Escape ends the menu even in a frame where a start was chosen, and the result
        // then stays false.
        if (!keepRunning || m.quit || escapeQuits || gSoftRestart == 1) break;
        gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
        m.framesOnScreen = m.screen != m.screenAtFrameStart ? 0 : std::min(m.framesOnScreen + 1, 8);
        if (m.start) {
            result = true;
            break;
        }
    }
    if (!result) {
        gStage = 0;
        gStageEnd = 1;
    }
    ReleaseTitleImages(m.images);
    gFadeLevel = 0;
    gShownScreen = -1;
    return result;
}
