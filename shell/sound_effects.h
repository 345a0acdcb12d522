// Sound-effect requests. Game code never plays a sound itself: it requests a slot, and the
// flagged slots are played once a frame after drawing.
#pragma once

#include <cstdint>

// selector 0 plays id as given; 1 and 2 pick, for the common enemy sounds 17-32, the copy
// of the loaded standard set or of the other one.
void RequestSoundEffect(int selector, int16_t id);
