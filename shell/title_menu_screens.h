// What the title menu's screens share: the state of one call of the menu, and each
// screen's input and drawing.
#pragma once

#include <cstdint>

#include "shell/title_menu.h"

struct TitleImages {
    int menuBar = -1, menuBarSelected = -1;
    int configBackdrop = -1;
    int logo = -1, logoFlash = -1;
    int noise[4] = {-1, -1, -1, -1};
    int titleBackground = -1, ast = -1;
    int dialog = -1;
    int arrowLeft[2] = {-1, -1}, arrowRight[2] = {-1, -1};
};

struct TitleMenu {
    int screen = TITLE_MAIN;
    int screenAtFrameStart = TITLE_MAIN;
    uint16_t cursor = 0;
    int framesOnScreen = 0;
    int idleFrames = 0;
    bool start = false;
    bool quit = false;               // QUIT chosen: the menu ends with this frame
    bool windowClosed = false;       // closed inside LOAD or REPLAY: the menu ends at once
    bool subScreenReturned = false;  // LOAD or REPLAY ran in this frame
    bool ultra = false;
    int16_t introTimer = 0, flash = 0, dim = 0, backdropAlpha = 0;
    uint8_t windowedRemembered = 0;
    uint16_t screenSizeRemembered = 0;
    int padPressed = 0;              // 4..11, the lowest pad button down; 0 none
    int configKey = 0;               // PollConfigKey of this frame
    int x = 96;                      // the menu's left edge
    TitleImages images;
};

constexpr int TITLE_DIM_FULL = 192;

void GoToTitleScreen(TitleMenu& m, int screen, uint16_t cursor);

void TitleMainInput(TitleMenu& m);
void TitleDifficultyInput(TitleMenu& m);
void TitlePracticeInput(TitleMenu& m);
void TitleConfigInput(TitleMenu& m);
void TitleKeyConfigInput(TitleMenu& m);
void TitlePadConfigInput(TitleMenu& m);
void TitleSoundInput(TitleMenu& m);
void TitleDisplayInput(TitleMenu& m);
void TitleDataResetInput(TitleMenu& m);

void DrawTitleMain(const TitleMenu& m);
void DrawTitleDifficulty(const TitleMenu& m);
void DrawTitlePractice(const TitleMenu& m);
void DrawTitleConfig(const TitleMenu& m);
void DrawTitleKeyConfig(const TitleMenu& m);
void DrawTitlePadConfig(const TitleMenu& m);
void DrawTitleSound(const TitleMenu& m);
void DrawTitleDisplay(const TitleMenu& m);
void DrawTitleDataReset(const TitleMenu& m);

// A row of the first three screens: its bar (the selected one brighter) and its text.
void DrawTitleRow(const TitleMenu& m, int y, const char* text, bool selected);

// The end of every frame of TITLE_DISPLAY: a changed display asks for a soft restart.
void CheckDisplayChange(const TitleMenu& m);
