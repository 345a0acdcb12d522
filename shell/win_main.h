// The program: start-up, the run loops, the soft restart and shut-down.
#pragma once

// 0 after a normal shut-down (and when the store client cannot start), -1 when the kit
// cannot start.
int WinMain();
// The one-time global set-up, run at start-up and at every soft restart.
void InitGlobals();

#include <cstdint>

// The end-reason step after a stage's frame loop: the GAME OVER or GAME END screen, or a
// restart of the stage (pause RESTART or LOAD, CONTINUE) with a fresh replay log.
void HandleStageEnd(uint16_t stageAtStart);

// Puts a scripted title menu in place of the real one (null puts the real one back), so
// tests can start runs through the whole program. It answers the keep-running flag and
// sets up the run as the title menu does (play mode, difficulty, gStage).
using TitleMenuFunction = bool (*)();
void SetTitleMenuForTesting(TitleMenuFunction titleMenu);
