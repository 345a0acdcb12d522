// The skill screen before each of stages 1 to 7: upgrade points spent on the seven skills,
// the stage-start snapshot of points and levels that a retry and the save slots use, and
// the chosen levels written into the replay log (read back from it during playback).
#pragma once

#include <cstdint>

#include "core/play_state.h"

constexpr int32_t SKILL_INPUT_FRAMES = 9600;   // the screen takes input this long at most

extern int16_t gSkillFlash[SKILL_COUNT];         // glow of a level bar after a purchase

// False when the window was closed during the screen.
bool RunSkillScreen();
void DrawSkillLevelBars(int selectedRow);
// SHOCK is offered once WARP is at level 3, OMEGA once SHIELD is at level 1.
void ApplySkillOffers();

constexpr int SKILL_TEXT_LINES = 4;        // lines describing one skill
constexpr int SKILL_TEXT_LINE_SIZE = 128;
using SkillTexts = char[SKILL_COUNT][SKILL_TEXT_LINES][SKILL_TEXT_LINE_SIZE];

// Lines 1-4 describe the first skill, 6-9 the second and so on; the lines between are
// separators. A missing file leaves every text empty, a short one the texts it lacks.
void ReadSkillTexts(SkillTexts& texts);
