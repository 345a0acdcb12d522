// The title menu: the animated title picture and the menu of nine screens through which
// a run is started, a game loaded, a replay chosen or the settings changed.
#pragma once

#include <cstdint>

enum TitleScreen : int {
    TITLE_MAIN = 0,
    TITLE_DIFFICULTY = 1,
    TITLE_PRACTICE = 2,
    TITLE_CONFIG = 3,
    TITLE_KEY_CONFIG = 4,
    TITLE_SOUND = 5,
    TITLE_DISPLAY = 6,
    TITLE_PAD_CONFIG = 7,
    TITLE_DATA_RESET = 8,
    TITLE_SCREEN_COUNT = 9,
};

extern uint16_t gDifficultyCursor;    // TITLE_DIFFICULTY opens on the row last chosen
extern int16_t gPracticeStageIndex;   // the practice stage is index + 1
extern uint16_t gDisplayCursor;       // TITLE_DISPLAY row kept across a display restart (0 none)

constexpr int TITLE_DEMO_IDLE_FRAMES = 2400;

// True to start a run (gStage, gPlayMode, gPractice, gDifficulty set; for a replay or the
// demo the replay log filled); false to quit or, with gSoftRestart 1, to restart softly.
bool RunTitleMenu();

// The first of the bindable keys that is down, 0 when none is.
int PollConfigKey();

// Tests: the screen the running menu shows, -1 when none runs.
int TitleScreenShownForTesting();
