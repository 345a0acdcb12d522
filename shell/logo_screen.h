#pragma once

// The logo faded in, held and faded out before the title. False when the window was closed
// (or a soft restart is pending).
bool RunLogoScreen();
