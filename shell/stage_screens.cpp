// Stand-ins until the skill screen, the stage loader and the GAME OVER screen land.
#include "shell/stage_screens.h"

bool RunSkillScreen() { return true; }
bool LoadStage() { return false; }
bool RunGameOverScreen(bool) { return true; }
