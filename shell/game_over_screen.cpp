/*
 * Runs the end-of-run screen one frame per loop pass. A normal run first stores its records and
 * uploads its score, then the music starts and the run's achievements unlock. The demo returns at
 * once. The counter t climbs to 16 and stops there while the menu waits for a choice. A choice
 * moves t to 992, and eight more frames play out to 1000. SAVE REPLAY keeps the screen open. Any
 * other choice decides gStage or a continue. Reset, Escape or a closed window leaves at once for
 * the title.
 */
#include "shell/game_over_screen.h"

#include "core/achievements.h"
#include "core/bitmap_text.h"
#include "core/input.h"
#include "core/music.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "shell/frame_end.h"
#include "shell/menu_cursor.h"
#include "shell/record_files.h"
#include "shell/replay_files.h"
#include "shell/steam_leaderboards.h"

namespace {

constexpr int MENU_SHOWN_FROM = 16;       // the menu waits here for a choice
constexpr int CLOSING_FROM = 992;         // a choice was made: 8 more frames
constexpr int CLOSED_AT = 1000;
constexpr int GAME_OVER_MUSIC_SET = 9;
constexpr int16_t SOUND_CANCEL = 2;
constexpr int32_t HISCORE_ACHIEVEMENT_SCORE = 3000000;

enum MenuItem : uint16_t { ITEM_SAVE_REPLAY = 0, ITEM_CONTINUE_OR_EXIT = 1, ITEM_QUIT = 2 };

// Packs the last digit of each stage rank into one decimal number, with stage 0 in the lowest
// digit: ranks {3, 1, 2} with three stages give 2, then 21, then 213.
int32_t PackedStageRanks()
{
    int32_t packed = 0;
    for (int k = STAGE_RANK_COUNT - 1; k >= 0; --k) packed = packed * 10 + gStageRanks[k] % 10;
    return packed;
}

// The hi-score is written only when beaten, and the best rank only when MergeBestRank gives more
// than the stored one. A difficulty past the tables skips both, but the leaderboard still receives
// the skill powers.
void StoreRecordsAndUpload()
{
    if (gDifficulty < DIFFICULTY_COUNT && gScore > gHiScores[gDifficulty]) WriteHiScore();
    const int32_t merged = MergeBestRank();
    if (gDifficulty < DIFFICULTY_COUNT && merged > gBestRanks[gDifficulty]) {
        gBestRanks[gDifficulty] = merged;
        WriteBestRank();
    }
    if (gLeaderboards != nullptr) {
        int32_t details[SKILL_COUNT];
        for (int i = 0; i < SKILL_COUNT; ++i) details[i] = gSkillPowers[i];
        gLeaderboards->SubmitScore(details);
    }
}

// Replays and the demo unlock nothing. GAME OVER unlocks GAMEOVER in any other mode. The clear
// achievements need a normal run: a score above 3000000, and no continue used for the 1CC one.
void UnlockRunAchievements(bool isGameEnd)
{
    if (gPlayMode == PLAYMODE_REPLAY || gPlayMode == PLAYMODE_DEMO) return;
    if (!isGameEnd) {
        UnlockAchievement(GAMEOVER);
    } else if (gPlayMode == PLAYMODE_NORMAL) {
        if (gScore > HISCORE_ACHIEVEMENT_SCORE) UnlockAchievement(GAMECLEAR_HISCORE);
        if (static_cast<int16_t>(gContinues) <= 0) UnlockAchievement(GAMECLEAR_1CC);
    }
}

void DrawGameOverScreen(bool isGameEnd, int t, uint16_t cursor, bool replayCanBeSaved)
{
    DrawBigText(45, 136, isGameEnd ? "GAME END" : "GAME OVER", 1);
    // The menu rows show only while t lies in [16, 992), so they vanish during the closing frames.
    if (t >= MENU_SHOWN_FROM && t < CLOSING_FROM) {
        DrawBigText(45, 190, "SAVE REPLAY", replayCanBeSaved && cursor == ITEM_SAVE_REPLAY ? 1 : 0);
        if (isGameEnd) {
            DrawBigText(45, 226, "EXIT", cursor == ITEM_CONTINUE_OR_EXIT ? 1 : 0);
        } else {
            DrawBigText(45, 226, "CONTINUE", cursor == ITEM_CONTINUE_OR_EXIT ? 1 : 0);
            DrawBigText(45, 262, "QUIT", cursor == ITEM_QUIT ? 1 : 0);
        }
    }
    // An out-of-range difficulty shows row 0's records rather than reading past the tables.
    const int difficulty = gDifficulty < DIFFICULTY_COUNT ? gDifficulty : 0;
    DrawSmallText(5, 5, "SCORE+");
    DrawSmallNumber(5, 5, 14, gScore);
    DrawMedalDigits(45, 20, PackedStageRanks());
    DrawSmallText(240, 5, "HI-SCORE+");
    DrawSmallNumber(240, 5, 17, gHiScores[difficulty]);
    DrawMedalDigits(280, 20, gBestRanks[difficulty]);
}

}  // namespace

uint16_t GameOverLowestItem(bool isGameEnd, bool replayCanBeSaved)
{
    if (gPlayMode == PLAYMODE_REPLAY) return isGameEnd ? ITEM_CONTINUE_OR_EXIT : ITEM_QUIT;
    return replayCanBeSaved ? ITEM_SAVE_REPLAY : ITEM_CONTINUE_OR_EXIT;
}

bool RunGameOverScreen(bool isGameEnd)
{
    StopAllSoundEffects();
    if (gPlayMode == PLAYMODE_DEMO) {
        gStage = 0;
        return true;
    }
    if (gPlayMode == PLAYMODE_NORMAL) StoreRecordsAndUpload();
    LoadMusicSet(GAME_OVER_MUSIC_SET);
    PlayMusic(0);
    UnlockRunAchievements(isGameEnd);

    // GAME END offers SAVE REPLAY and EXIT; GAME OVER adds QUIT after CONTINUE.
    const uint16_t itemCount = isGameEnd ? 2 : 3;
    bool replayCanBeSaved = gPlayMode == PLAYMODE_NORMAL;
    // Fixed as the screen opens: after SAVE REPLAY its row stays in reach, unlit and inert.
    const uint16_t lowestItem = GameOverLowestItem(isGameEnd, replayCanBeSaved);
    uint16_t cursor = lowestItem;
    bool chosen = false;
    bool frameEnded = true;
    int t = 0;
    for (;;) {
        UpdateInput(0, 1);
        cursor = MenuCursorMove(cursor, itemCount, lowestItem);
        DrawGameOverScreen(isGameEnd, t, cursor, replayCanBeSaved);
        // t advances only outside the menu window. The menu therefore holds at 16, and after a
        // choice t counts from 992 to 1000.
        if (t < MENU_SHOWN_FROM || t >= CLOSING_FROM) ++t;
        PlayRequestedSoundEffects();
        frameEnded = FinishFrame();

        // A counter of exactly 1 is a fresh press, so holding the button confirms only once.
        const bool confirm = GetButtonFrames(gPadShot) == 1 || GetKeyFrames(SCAN_RETURN) == 1;
        if (confirm && t >= MENU_SHOWN_FROM && t < CLOSING_FROM) {
            if (cursor == ITEM_SAVE_REPLAY) {
                // A saved replay unlights its row and moves the cursor down to CONTINUE or EXIT.
                // Once saved, pressing on that row does nothing.
                if (replayCanBeSaved && SaveReplayFile()) {
                    replayCanBeSaved = false;
                    cursor = ITEM_CONTINUE_OR_EXIT;
                } else if (replayCanBeSaved) {
                    RequestSoundEffect(0, SOUND_CANCEL);   // kept selectable, to be tried again
                }
            } else {
                chosen = true;
                // Moving t to 992 hides the menu and starts the eight closing frames.
                t = CLOSING_FROM;
                if (isGameEnd) {
                    gStage = 0;
                } else if (cursor == ITEM_CONTINUE_OR_EXIT) {
                    // CONTINUE alone leaves gStage as it was, so the run restarts the stage with
                    // one more continue counted.
                    gContinues = static_cast<uint16_t>(gContinues + 1);
                    gContinued = 1;
                    gEndReason = END_RESTART;
                    CountContinue();
                } else {
                    gStage = 0;
                }
            }
        }
        // Any non-zero counter here, held or fresh, ends the screen, even during the closing
        // frames.
        if (GetKeyFrames(gKeyReset) != 0 || GetKeyFrames(SCAN_ESCAPE) != 0 || !frameEnded) {
            gStage = 0;
            break;
        }
        if (t >= CLOSED_AT) break;
    }
    if (!chosen) gStage = 0;
    return frameEnded;
}
