// The once-a-frame step of the screen shake: new offsets from an amplitude that swells by 2
// a frame up to 8 while a shake runs, and dies away by 1 a frame after it.
#pragma once

void UpdateScreenShake();
