/*
 * Holds the shake globals. A start resets the frame count but keeps the amplitude and offsets,
 * which the per-frame update then builds on.
 */
#include "playfield/screen_shake.h"

int32_t gShakeOn = 0;
int32_t gShakeFrame = 0;
int32_t gShakeDuration = 0;
int32_t gShakeAmplitude = 0;
int32_t gShakeX = 0;
int32_t gShakeY = 0;

void StartScreenShake(int16_t frames)
{
    gShakeOn = 1;
    gShakeFrame = 0;
    gShakeDuration = frames;
}

void StopScreenShake()
{
    gShakeOn = 0;
    gShakeFrame = 0;
    gShakeDuration = 0;
    gShakeAmplitude = 0;
    gShakeX = 0;
    gShakeY = 0;
}
