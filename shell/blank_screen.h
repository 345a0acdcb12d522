#pragma once

// Stands where the title menu goes until it exists: an empty picture presented every frame
// until the window closes. Answers the keep-running flag (always false when it returns).
bool RunBlankScreen();
