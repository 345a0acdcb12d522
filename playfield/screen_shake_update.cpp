#include "playfield/effect_pool.h"

#include "playfield/screen_shake.h"
#include "playfield/truncation.h"
#include "core/game_random.h"

namespace {

// An offset in -A/2 .. A/2 - 1 for an even amplitude A.
int32_t ShakeOffset(int r, int32_t amplitude)
{
    return TruncToInt32(r * 2.0 * amplitude / 10000.0 - amplitude) / 2;
}

} // namespace

void UpdateScreenShake()
{
    if (gShakeOn != 1) {
        // The offsets stay as they were; only the amplitude dies away.
        if (gShakeAmplitude > 0) --gShakeAmplitude;
        return;
    }
    if (gShakeAmplitude < 8) gShakeAmplitude += 2;
    int r1 = rand_game() % 10000;
    int r2 = rand_game() % 10000;
    gShakeX = ShakeOffset(r1, gShakeAmplitude);
    gShakeY = ShakeOffset(r2, gShakeAmplitude);
    ++gShakeFrame;
    if (gShakeFrame > gShakeDuration) {
        gShakeOn = 0;
        gShakeX = 0;
        gShakeY = 0;
    }
}
