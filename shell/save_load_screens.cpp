// Stand-in until the save and load screens land: nothing is saved or loaded.
#include "shell/save_load_screens.h"

bool RunSaveScreen() { return true; }
bool RunLoadScreen(bool* cancelled)
{
    if (cancelled) *cancelled = true;
    return true;
}
