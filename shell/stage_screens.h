// The screens and the loader that stand around a stage in the stage loop. Until they
// land, the stand-ins keep the loop's shape: no stage can be loaded, so a stage that is
// reached ends the program through the normal shut-down.
#pragma once

bool RunSkillScreen();              // keep-running flag
bool LoadStage();                   // false when a stage map cannot be read
bool RunGameOverScreen(bool gameEnd);   // keep-running flag
