/*
 * Runs the program from start-up to shut-down. WinMain reads the options, starts the store client
 * and the kit, then repeats a cycle of StartUpAfterKit, RunOuterLoop and
 * ShutDownAssetsAndWriteFiles, going round again only while gSoftRestart is 1. RunOuterLoop shows
 * the logo and the title menu, then hands each run to RunStageLoop, which plays one stage per pass
 * until gStage drops below 1 or gRunning leaves 1. HandleStageEnd turns the end reason a stage's
 * frame loop left behind into an end screen or a restart decision. The loops share their state
 * through globals such as gRunning, gStage, gRetry, gPlayMode and gEndReason, which each step
 * reads and resets in a fixed order.
 */
#include "shell/win_main.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "kit/kit.h"
#include "core/play_state.h"
#include "playfield/stage_start.h"
#include "core/balance_table.h"
#include "shell/frame_end.h"
#include "core/game_random.h"
#include "shell/image_assets.h"
#include "core/input.h"
#include "shell/logo_screen.h"
#include "core/music.h"
#include "shell/option_files.h"
#include "shell/pause_menu_texts.h"
#include "shell/record_files.h"
#include "core/replay_log.h"
#include "core/replay_playback.h"
#include "core/run_state.h"
#include "shell/save_load_screens.h"
#include "shell/save_slot_file.h"
#include "core/sound_effects.h"
#include "shell/stage_frame_step.h"
#include "shell/game_over_screen.h"
#include "shell/skill_screen.h"
#include "shell/stage_loading.h"
#include "shell/steam_leaderboards.h"
#include "shell/title_menu.h"
#include "core/image_tables.h"
#include "core/trig_tables.h"
#include "store/steam_api.h"

namespace {

constexpr const char* WINDOW_CAPTION = "TALVORIN";
constexpr int WINDOW_ICON_RESOURCE = 101;

struct ScreenMode {
    int width, height;
};

// Maps the saved screen-size option to a resolution: 0 gives 640x480, 1 gives 1024x768, 2 gives
// 1280x800, and any other value, negatives included, gives 1280x720.
ScreenMode ScreenModeOf(int screenSize)
{
    switch (screenSize) {
    case 0:
        return {640, 480};
    case 1:
        return {1024, 768};
    case 2:
        return {1280, 800};
    default:
        return {1280, 720};
    }
}

// Fills six label rows and six name rows: the five difficulties get their text and the sixth row
// an empty string. The labels are padded to six characters, and snprintf bounds each copy by its
// row's size.
void SetDifficultyTexts()
{
    static const char* const labels[5] = {"  EASY", "NORMAL", "  HARD", "INSANE", " ULTRA"};
    static const char* const names[5] = {"EASY", "NORMAL", "HARD", "INSANE", "ULTRA"};
    for (int i = 0; i < 6; ++i) {
        std::snprintf(gDifficultyLabels[i], sizeof gDifficultyLabels[i], "%s", i < 5 ? labels[i] : "");
        std::snprintf(gDifficultyNames[i], sizeof gDifficultyNames[i], "%s", i < 5 ? names[i] : "");
    }
}

// Can only switch the language away from Japanese. A case-insensitive "english" answer from the
// store clears gLanguageJapanese; any other answer, a missing interface or a null language leaves
// the flag as it was. Copying into the 64-byte buffer turns null into an empty string and cuts
// long answers short.
void TakeLanguageFromStore()
{
    ISteamApps* apps = SteamApps();
    const char* language = apps != nullptr ? apps->AppsGetLanguage() : nullptr;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", language != nullptr ? language : "");
    if (strcasecmp(buffer, "english") == 0) {
        gLanguageJapanese = 0;
    }
}

// A fresh replay log for a run that records: the difficulty first, seed 1.
void RestartReplayLog()
{
    gReplayLog.clear();
    gReplayLog.push_back(static_cast<int32_t>(gDifficulty));
    // Entry 0 holds the difficulty, so the next entry written goes at position 1.
    gReplayPos = 1;
    // Together with the cleared log, this puts the game's random sequence back at its start for
    // every recorded attempt.
    srand_game(1);
}

// The gStageAssetsLoaded flag makes a second call do nothing until a stage loads its assets again.
void ReleaseStageAssets()
{
    if (gStageAssetsLoaded) {
        ReleaseStageImages();
        FreeStageSoundEffects();
        gStageAssetsLoaded = 0;
    }
}

// The slot RunStageLoop writes on its own before a stage that follows a cleared one.
constexpr int16_t AUTOSAVE_SLOT = 0;

TitleMenuFunction gTitleMenuForTesting = nullptr;

// The title menu, or the scripted one a test put in its place.
bool CallTitleMenu()
{
    return gTitleMenuForTesting != nullptr ? gTitleMenuForTesting() : RunTitleMenu();
}

}  // namespace

// Stores the pointer as given; null makes CallTitleMenu fall back to RunTitleMenu.
void SetTitleMenuForTesting(TitleMenuFunction titleMenu) { gTitleMenuForTesting = titleMenu; }

void HandleStageEnd(uint16_t stageAtStart)
{
    // A false answer from the screen clears gRunning and returns at once, so the restart step
    // below never runs.
    if (gEndReason == END_GAME_OVER && gRunning == 1) {
        gRunning = RunGameOverScreen(false) ? 1 : 0;
        if (gRunning != 1) return;
    }
    if (gEndReason == END_GAME_END && gRunning == 1) {
        gRunning = RunGameOverScreen(true) ? 1 : 0;
        if (gRunning != 1) return;
    }
    if (gEndReason == END_RESTART) {
        // A retry only when the stage number is still the one it had before the frame loop. For
        // example, a restart on stage 3 that is still stage 3 gives gRetry 1; if the loop had
        // moved gStage on to 4, gRetry becomes 0.
        if (gRunning == 1 && static_cast<int16_t>(gStage) >= 1) {
            gRetry = gStage == stageAtStart ? 1 : 0;
        }
        // A load replaces the run, so the stage never restarts from the current snapshot.
        if (gSaveSlotLoadedInRun != 0) gRetry = 0;
        gSaveSlotLoadedInRun = 0;
        // With no stage marked as cleared, RunStageLoop does not autosave before the new attempt.
        if (gRetry == 0) gLastClearedStage = 0;
        gEndReason = END_NONE;
        // Only stage 1 reached without a continue counts as normal play; any other restart is
        // marked resumed, which also keeps RunStageLoop from autosaving.
        gPlayMode = (gStage == 1 && gContinued == 0) ? PLAYMODE_NORMAL : PLAYMODE_RESUMED;
        RestartReplayLog();
    }
}

namespace {

// Plays stages one after another. Each pass saves or restores the ship snapshot, shows the skill
// screen, loads the stage, runs its frames, then lets HandleStageEnd decide whether the same stage
// runs again (gRetry), the next one follows or the run ends.
void RunStageLoop()
{
    while (static_cast<int16_t>(gStage) >= 1) {
        gStageEnd = 0;
        // Autosaves only in normal play, after a cleared stage, outside a retry or practice, and
        // only for stages 1 to 7.
        if (gPlayMode == PLAYMODE_NORMAL && gLastClearedStage > 0 && gRetry == 0 && gPractice == 0 &&
            gStage <= 7) {
            WriteSaveSlot(AUTOSAVE_SLOT);
        }
        // A retry puts back the ship saved at that stage's start; the snapshot is then taken again
        // for this attempt, so every retry starts from the same ship.
        if (gRetry) gShipSaved = gShipSavedAtStageStart;
        gShipSavedAtStageStart = gShipSaved;
        // Stages up to 7 show the skill screen first; later stages skip it and stop only if
        // gRunning is already 0.
        if (gStage <= 7) {
            gRunning = RunSkillScreen() ? 1 : 0;
            if (gRunning != 1) break;
        } else if (gRunning == 0) {
            break;
        }
        gStageFrame = 0;
        gStageClearTimer = 0;
        gEndReason = END_NONE;
        // A stage that fails to load ends the whole run and not just this stage.
        if (!LoadStage()) {
            gRunning = 0;
            break;
        }
        StartStageAtCheckpoint();
        // Kept from before the frame loop so HandleStageEnd can tell whether the loop moved on to
        // another stage.
        const uint16_t stageAtStart = gStage;

        // Passes run until one reports the stage over; FinishFrame is handed in as each pass's
        // frame end.
        while (RunStageFramePass(FinishFrame)) {
        }

        if (gResultImage != 0) {
            ReleaseImage(gResultImage);
            gResultImage = 0;
        }
        // Pause, fast-forward, frame time and the clip rectangle go back to their defaults before
        // the end screens draw.
        gFastForwardPhase = 0;
        gPaused = 0;
        gShotHeldAfterPause = 0;
        gFrameMillis = 17;
        SetClipRect(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
        HandleStageEnd(stageAtStart);
        // On a retry the music and stage assets stay loaded for the next attempt at the same
        // stage.
        if (!gRetry) {
            StopMusic();
            ReleaseStageAssets();
        }
    }
}

// Each pass is one run: everything left from the last run is released, the game state is reset,
// the logo and title menu are shown, and RunStageLoop plays the chosen stages. A false answer from
// either screen ends the loop.
void RunOuterLoop()
{
    while (gRunning == 1) {
        gFastForwardPhase = 0;
        gFadeLevel = 0;
        gPaused = 0;
        gShotHeldAfterPause = 0;
        gPauseCursor = 0;
        gFrameMillis = 17;
        SetClipRect(0, 0, GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT);
        gEndReason = END_NONE;

        StopMusic();
        ReleaseMapImages();
        ReleaseStageAssets();
        InitNewGame();
        StopMusic();

        // A soft restart goes straight back to the title menu without showing the logo again.
        if (gSoftRestart == 0) {
            gRunning = RunLogoScreen() ? 1 : 0;
            if (gRunning != 1) {
                return;
            }
        }
        ReleaseStandardSetImages();

        gRunning = CallTitleMenu() ? 1 : 0;
        if (gRunning != 1) {
            return;
        }

        // Every run starts from seed 1 with no stage cleared.
        srand_game(1);
        gLastClearedStage = 0;
        gStageFrame = 0;
        gBossInTime = 3;
        gUpgradePointsGained = 3;
        // A replay or the demo keeps the log it plays back; any other mode starts a fresh one.
        if (gPlayMode != PLAYMODE_REPLAY && gPlayMode != PLAYMODE_DEMO) {
            RestartReplayLog();
        }

        RunStageLoop();

        gStageEnd = 0;
        StopAllSoundEffects();
        gFrameMillis = 17;
    }
}

// The set-up that every cycle of WinMain needs, in order: globals, then the screen mode from the
// saved size option, the colour key and the standard font. Next come the saved records and the
// balance table, the common sounds with every slot's cooldown and request cleared, the images and
// the pause texts. Last are two off-screen images the size of the game screen, and drawing is
// aimed at the back buffer.
void StartUpAfterKit()
{
    SetWindowResizable(1, 1);
    InitGlobals();
    const ScreenMode mode = ScreenModeOf(gScreenSize);
    SetScreenMode(mode.width, mode.height, 32, 60);
    SetColorKey(255, 0, 255);
    SetStdFontSize(16);
    SetStdFontThickness(3);
    SetStdFontKind(2);

    ReadHiScores();
    ReadBestRanks();
    ReadReachedStages();
    ReadScreenShotNumber();
    LoadBalanceTable();

    LoadCommonSoundEffects();
    for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) {
        gSeCooldown[slot] = 0;
        gSeRequest[slot] = 0;
    }
    LoadCommonImages();
    LoadPauseMenuTexts();

    gGameScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    gShotScreen = CreateOffscreenImage(GAME_SCREEN_WIDTH, GAME_SCREEN_HEIGHT, 0);
    SelectDrawTarget(KIT_BACK_BUFFER);
}

// Undoes StartUpAfterKit and writes the option, screenshot-number and reached-stage files. The
// off-screen handles are set back to 0 after they are released.
void ShutDownAssetsAndWriteFiles()
{
    ReleaseImage(gGameScreen);
    ReleaseImage(gShotScreen);
    gGameScreen = 0;
    gShotScreen = 0;
    ReleaseMapImages();

    WriteOptionFiles();
    WriteScreenShotNumber();
    WriteReachedStages();

    ReleaseCommonImages();
    ReleaseAllAudio();
}

}  // namespace

// Resets every shared value that a run or a soft restart may have changed. The high scores and
// best ranks cleared here are read back from their files by StartUpAfterKit right after this call.
void InitGlobals()
{
    BuildTrigTables();
    gStandardSet = STDSET_NONE;
    gDifficulty = DIFF_NORMAL;
    SetDifficultyTexts();
    for (int i = 0; i < DIFFICULTY_COUNT; ++i) {
        gHiScores[i] = 0;
        gBestRanks[i] = 0;
    }
    gScore = 0;
    gExtendProgress = 0;
    gShipSaved = 0;
    gPractice = 0;
    gStageEnd = 0;
    gStageFrame = 0;
    gDeathTimer = 0;
    gStageCleared = 0;
    // A soft restart (DATA RESET may lock ULTRA again) must not leave the difficulty
    // cursor on a row the title no longer offers.
    gDifficultyCursor = DIFF_NORMAL;
    gPracticeStageIndex = 0;
    for (int32_t& handle : gSeHandles) {
        handle = 0;
    }
    // -1 marks that no music slot is playing.
    gMusicSlot = -1;
    gMusicSet = MUSIC_SET_NONE;
    gIntroPlaying = 0;
    for (int32_t& handle : gMusicHandles) {
        handle = 0;
    }
    gStage = 0;
    for (uint32_t& frames : gKeyFrames) {
        frames = 0;
    }
    gFrameMillis = 17;
    gFadeLevel = 0;
    gStageClearTimer = 0;
    gFpsFrameCount = 0;
    gFpsTime = 0;
    gFps = 0;
    gLastFrameMillis = 0;
    gPaused = 0;
    gShotHeldAfterPause = 0;
    gGameScreen = 0;
    gShotScreen = 0;
    gFramePending = 0;
    gStageAssetsLoaded = 0;
    gRetry = 0;
    gMapImagesLoaded = 0;
    gMapImagesStage = 0xFFFF;
    gStageImagesLoaded = 0;
    gStageImagesStage = 0xFFFF;
    gPauseCursor = 0;
    gFastForwardPhase = 0;
}

// The option files are read before the kit starts so the window mode is known in advance. Failing
// to start the store client returns 0 and failing to start the kit returns -1, neither of them
// shutting anything down. gSoftRestart is 0 on the first start, 1 when a soft restart was asked
// for, and 2 while one is under way.
int WinMain()
{
    gSoftRestart = 0;
    gTitleReturnToConfig = 0;
    gLanguageJapanese = 1;

    ReadOptionFiles();
    ChangeWindowMode(gWindowed);
    SetLogOutput(0);

    if (!SteamAPI_Init()) {
        return 0;
    }
    if (ISteamUserStats* stats = SteamUserStats()) {
        stats->StatsRequestCurrent();
    }
    // With nothrow, a failed allocation leaves gLeaderboards null instead of throwing.
    gLeaderboards = new (std::nothrow) CSteamLeaderboards();
    TakeLanguageFromStore();

    SetWindowCaption(WINDOW_CAPTION);
    SetWindowIconResource(WINDOW_ICON_RESOURCE);
    // The caption and the icon are set both before and after the kit starts.
    if (InitKit() == -1) {
        return -1;
    }
    SetWindowCaption(WINDOW_CAPTION);
    SetWindowIconResource(WINDOW_ICON_RESOURCE);

    for (;;) {
        // Only a soft restart reads the option files again, so changed settings take effect.
        if (gSoftRestart == 2) {
            ReadOptionFiles();
            ChangeWindowMode(gWindowed);
            SetLogOutput(0);
        }
        StartUpAfterKit();
        if (gRunning == 1) {
            RunOuterLoop();
        }
        ShutDownAssetsAndWriteFiles();
        // Any value other than 1 ends the program after this cycle.
        if (gSoftRestart != 1) {
            break;
        }
        // The kit and the store stay up; the title reopens the screen that asked for this.
        gSoftRestart = 2;
        SetWindowIconResource(WINDOW_ICON_RESOURCE);
        // Sets gRunning back to 1 so that RunOuterLoop runs again on the next cycle.
        gRunning = 1;
    }

    SteamAPI_Shutdown();
    EndKit();
    return 0;
}
