#include "shell/stage_frame_step.h"

#include <cmath>

#include "kit/kit.h"
#include "playfield/effect_pool.h"
#include "playfield/play_frame.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/scroll_state.h"
#include "playfield/view_coordinates.h"
#include "core/input.h"
#include "shell/menu_cursor.h"
#include "core/replay_log.h"
#include "core/replay_playback.h"
#include "core/run_state.h"
#include "shell/save_load_screens.h"
#include "core/sound_effects.h"
#include "shell/status_overlays.h"

namespace {

constexpr int16_t FADE_STEP = 8;
constexpr double SLASH_MIN_DISTANCE = 96.0;
constexpr uint8_t WHICH_SHOT = 1;
constexpr uint8_t WHICH_WARP = 2;
constexpr int SCAN_CODE_ESCAPE = 1;
constexpr int SCAN_CODE_RETURN = 28;
constexpr int LAST_STAGE = 8;
constexpr int LAST_DEMO_STAGE = 3;
constexpr int LAST_PAUSABLE_STAGE = 7;

enum PauseItem : uint16_t { PAUSE_RESUME = 0, PAUSE_RESTART, PAUSE_SAVE, PAUSE_LOAD, PAUSE_RETURN, PAUSE_ITEM_COUNT };

int16_t StageNumber() { return static_cast<int16_t>(gStage); }

bool RecordsThisRun() { return gPlayMode == PLAYMODE_NORMAL && StageNumber() >= 1; }

void StepFade()
{
    gFadeLevel = static_cast<int16_t>(gFadeLevel > FADE_STEP ? gFadeLevel - FADE_STEP : 0);
}

void StepFastForward()
{
    if (gPlayMode == PLAYMODE_REPLAY && IsShotOrWarpDown(WHICH_SHOT)) {
        gFastForwardPhase = static_cast<uint16_t>((gFastForwardPhase + 1) % 8);
    } else {
        gFastForwardPhase = 0;
    }
}

// A replay is played back by passes that run a play or aiming frame, one log byte each.
// The pass that opens the pause menu read the input while play was running and so
// recorded a byte for a frame that never comes; the pass whose toggle closes the menu
// plays a frame for which no byte was recorded. Both are put right here, so the log
// holds exactly one byte per frame played.
void TogglePause(bool pausedAtInput)
{
    const int16_t stage = StageNumber();
    const bool pressed = GetButtonFrames(gPadPause) == 1 || GetKeyFrames(SCAN_CODE_ESCAPE) == 1;
    if (stage < 1 || stage > LAST_PAUSABLE_STAGE || IsReplayPlayback() || !pressed) return;

    gPaused = gPaused == 0 ? 1 : 0;
    if (gStageClearTimer >= RESULT_SCREEN_TIMER) {
        gPaused = 0;
        gShotHeldAfterPause = 0;
    } else if (gPaused != 0) {
        StopAllSoundEffects();
        gPauseCursor = 0;
    }

    if (!RecordsThisRun()) return;
    if (!pausedAtInput && gPaused != 0 && !gReplayLog.empty()) {
        gReplayLog.pop_back();
        gReplayPos -= 1;
    } else if (pausedAtInput && gPaused == 0) {
        RecordReplayInput();
    }
}

// Exits shared by every kind of frame, taken as soon as the frame has ended: WARP during
// playback, the RESET key, and the window closed.
bool TakeCommonExits(bool frameEnded)
{
    bool exit = false;
    if (IsReplayPlayback() && IsShotOrWarpDown(WHICH_WARP)) exit = true;
    if (GetKeyFrames(gKeyReset) != 0) exit = true;
    if (!frameEnded) {
        exit = true;
        gRunning = 0;
    }
    if (exit) {
        gStageEnd = 1;
        gStage = 0;
    }
    return exit;
}

// A replay or the demo whose log has run out ends once the frame that played its last
// byte is over, as that frame was recorded: so a warp aimed in it still moves and is
// still released. A stage end in that frame that ends the run goes first: a replay saved
// on the GAME END screen plays to that screen. One that leads into another stage does
// not, as that stage would be played with nothing held.
bool EndPlaybackWhenLogRanOut()
{
    if (!IsReplayPlayback() || !IsReplayLogExhausted() || gEndReason == END_GAME_END) return false;
    gStageEnd = 1;
    gStage = 0;
    return true;
}

void AdvanceStageClearTimer()
{
    if (gStageCleared == 1 && gDeathTimer == 0) {
        gStageClearTimer += 1;
        if (gStageClearTimer == RESULT_SCREEN_TIMER) {
            StopAllSoundEffects();
            if (gResultImage > 0) ReleaseImage(gResultImage);
            gResultImage = LoadImageFile("data/result.png", 0);
        }
    } else {
        gStageClearTimer = 0;
    }
}

void AdvanceStage()
{
    gStageEnd = 1;
    if (gPractice != 0) {
        gEndReason = END_GAME_END;
        return;
    }
    gLastClearedStage = gStage;
    gStage = static_cast<uint16_t>(gStage + 1);
    const int lastStage = gPlayMode == PLAYMODE_DEMO ? LAST_DEMO_STAGE : LAST_STAGE;
    if (StageNumber() > lastStage) {
        gStage = 0;
        gEndReason = END_GAME_END;
    }
}

void RunPlayFrameStep(FrameEndFunction frameEnd)
{
    StepFade();
    gWarpAimFrames = 0;
    gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
    gWarpDrain = WARP_START_COST;
    StepFastForward();
    SetClipRect(0, 0, 768, 384);
    if (gStageClearTimer <= RESULT_SCREEN_TIMER) {
        UpdateScreenShake();
        RunPlayFrame();
    }
    DrawShakeBars();
    DrawStatusAndOverlays();
    PlayRequestedSoundEffects();
    const bool frameEnded = frameEnd();

    AdvanceStageClearTimer();

    bool exit = gPlayMode == PLAYMODE_DEMO && IsShotOrWarpDown(WHICH_SHOT);
    if (exit) {
        gStageEnd = 1;
        gStage = 0;
    }
    exit = TakeCommonExits(frameEnded) || exit;
    if (!exit && gStageClearTimer > STAGE_END_TIMER) AdvanceStage();
    if (!exit) EndPlaybackWhenLogRanOut();
    gWarping = 0;
}

int32_t FirstFreeShotSlot(int32_t first, int32_t last)
{
    for (int32_t slot = first; slot <= last; ++slot) {
        if (gPlayerShots.state[slot] == SHOT_FREE) return slot;
    }
    return -1;
}

void ReleaseWarp()
{
    gWarpAiming = 0;
    RequestSoundEffect(0, 3);
    gWarpOriginX = gPlayerX;
    gWarpOriginY = gPlayerY;
    if (gDecoyOut == 0) {
        gDecoyX = gPlayerX;
        gDecoyY = gPlayerY;
    }
    gPlayerX = gWarpTargetX;
    gPlayerY = gWarpTargetY;
    gPlayerMapX = ViewToMapX(gWarpTargetX);
    gPlayerMapY = ViewToMapY(gWarpTargetY);
    gDecoyOut = static_cast<uint16_t>(gSkillPowers[SKILL_DECOY]);
    gWarping = 1;

    const int16_t slash = gSkillPowers[SKILL_SLASH];
    const double dx = gPlayerMapX - gPlayerPrevMapX;
    const double dy = gPlayerMapY - gPlayerPrevMapY;
    if (slash > 0 && std::sqrt(dx * dx + dy * dy) >= SLASH_MIN_DISTANCE) {
        const int32_t slot = FirstFreeShotSlot(SLASH_SLOT_FIRST, SLASH_SLOT_LAST);
        if (slot >= 0) {
            const bool strong = slash > 3;
            SpawnPlayerShotInSlot(slot, strong ? SHOT_KIND_STRONG_SLASH : SHOT_KIND_SLASH, strong ? slash - 3 : slash,
                                  gPlayerMapX, gPlayerMapY, gPlayerPrevMapX, gPlayerPrevMapY);
        }
    }
    const int16_t shock = gSkillPowers[SKILL_SHOCK];
    if (shock > 0) {
        const int32_t slot = FirstFreeShotSlot(SHOCKWAVE_SLOT_FIRST, SHOCKWAVE_SLOT_LAST);
        if (slot >= 0) {
            const bool strong = shock > 3;
            SpawnPlayerShotInSlot(slot, strong ? SHOT_KIND_STRONG_SHOCKWAVE : SHOT_KIND_SHOCKWAVE,
                                  strong ? shock - 3 : shock, gPlayerMapX, gPlayerMapY, 1.0, 1.0);
        }
    }
}

void RunAimingFrameStep(FrameEndFunction frameEnd)
{
    StepFade();
    gWarpAimFrames = static_cast<uint16_t>(gWarpAimFrames + 1);
    StepFastForward();
    DrawFrozenFrame();
    PlayRequestedSoundEffects();
    const bool frameEnded = frameEnd();
    if (TakeCommonExits(frameEnded)) return;

    MoveWarpTarget();
    // The first aiming frame after a play frame also pays the start of the warp.
    const int32_t cost = gWarpDrain + WARP_AIM_COST;
    gWarpGauge = static_cast<uint16_t>(gWarpGauge > cost ? gWarpGauge - cost : 0);
    gWarpDrain = 0;
    if (gWarpGauge == 0 || GetButtonFrames(gPadWarp) == 0 || gDeathTimer > 0) ReleaseWarp();
    EndPlaybackWhenLogRanOut();
}

void EndStageFromPause(int32_t endReason)
{
    gPaused = 0;
    gShotHeldAfterPause = 0;
    gStageEnd = 1;
    gEndReason = endReason;
}

// True when the frame loop ends at once.
bool ConfirmPauseItem()
{
    switch (gPauseCursor) {
    case PAUSE_RESUME:
        gPaused = 0;
        gShotHeldAfterPause = 1;
        return false;
    case PAUSE_RESTART:
        EndStageFromPause(END_RESTART);
        return true;
    case PAUSE_SAVE:
        gRunning = RunSaveScreen() ? 1 : 0;
        return gRunning == 0;
    case PAUSE_LOAD: {
        bool cancelled = true;
        gRunning = RunLoadScreen(&cancelled) ? 1 : 0;
        if (gRunning == 0) return true;
        if (!cancelled) {
            EndStageFromPause(END_RESTART);
            return true;
        }
        return false;
    }
    case PAUSE_RETURN:
        EndStageFromPause(END_NONE);
        gStage = 0;
        return true;
    default:
        return false;
    }
}

void RunPauseMenuFrameStep(FrameEndFunction frameEnd)
{
    const uint16_t before = gPauseCursor;
    gPauseCursor = MenuCursorMove(gPauseCursor, PAUSE_ITEM_COUNT, 0);
    if (gPractice != 0 && gPauseCursor == PAUSE_SAVE) {
        // Practice runs cannot be saved: the cursor steps over SAVE.
        if (before == PAUSE_RESTART) gPauseCursor = PAUSE_LOAD;
        else if (before == PAUSE_LOAD) gPauseCursor = PAUSE_RESTART;
    }
    const bool confirm = GetButtonFrames(gPadShot) == 1 || GetKeyFrames(SCAN_CODE_RETURN) == 1;
    if (confirm && ConfirmPauseItem()) return;

    gFastForwardPhase = 0;
    DrawFrozenFrame();
    PlayRequestedSoundEffects();
    if (!TakeCommonExits(frameEnd())) EndPlaybackWhenLogRanOut();
}

}  // namespace

bool RunStageFramePass(FrameEndFunction frameEnd)
{
    const bool pausedAtInput = gPaused != 0;
    UpdateInput(1, 1);
    TogglePause(pausedAtInput);

    if (gPaused != 0) {
        RunPauseMenuFrameStep(frameEnd);
    } else if (gWarpAiming != 0) {
        RunAimingFrameStep(frameEnd);
    } else {
        RunPlayFrameStep(frameEnd);
    }

    if (gRunning == 0) {
        gStage = 0;
        return false;
    }
    return gStageEnd == 0;
}

bool FrameEndWithoutWindow() { return true; }
