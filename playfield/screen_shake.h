// Screen shake: pixel offsets added to everything drawn in map coordinates. The shake
// moves only the picture, never an object's position.
#pragma once

#include <cstdint>

extern int32_t gShakeOn;          // 1 = shaking
extern int32_t gShakeFrame;       // frames of the current shake
extern int32_t gShakeDuration;    // its length in frames
extern int32_t gShakeAmplitude;   // 0..9
extern int32_t gShakeX;
extern int32_t gShakeY;

void StartScreenShake(int16_t frames);
// No shake, no offset: how a stage starts.
void StopScreenShake();
