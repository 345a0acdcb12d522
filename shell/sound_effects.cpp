#include "shell/sound_effects.h"

// Stand-in until the sound-effect slots are built: a request is dropped.
void RequestSoundEffect(int /*selector*/, int16_t /*id*/) {}
