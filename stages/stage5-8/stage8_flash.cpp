// The white flash that ends the explosion storm: it decides between the good and the bad
// ending by whether the ship was saved, starts the ending's tune, brings in the planet
// and, in the good ending, the ship and the rescued ship once more.
#include "core/achievements.h"
#include "core/music.h"
#include "core/play_state.h"
#include "playfield/approach.h"
#include "playfield/map_scroll.h"
#include "playfield/player_ship.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage8.h"
#include "stages/stage5-8/stage8_ending.h"

namespace {

constexpr int32_t PLANET_CODE = 94;
constexpr int32_t SECOND_RESCUE_CODE = 185;
constexpr int32_t ENDING_TUNE_COUNTER = 120;
constexpr int32_t SHIP_RETURN_COUNTER = 240;
constexpr int32_t SECOND_RESCUE_COUNTER = 320;
constexpr int MUSIC_BAD_END = 0;
constexpr int MUSIC_GOOD_END = 1;

}  // namespace

void EnemyS8_EndingFlash(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = e->cullMargin = -1.0;
        e->state = ENEMY_ACTIVE;
        e->collisionMode = 0;
        e->scalePercent = 3000.0;
        e->blendMode = DRAWBLEND_ALPHA;
        e->alpha = 0;
        return;
    }
    e->viewX = e->viewY = 0.0;
    MapFromView(e);
    const bool saved = gShipSaved == 1;
    if (e->phase == 0) {
        e->alpha = static_cast<uint16_t>(e->alpha + 4 > 255 ? 255 : e->alpha + 4);
        if (e->alpha == 255) {
            e->phase = 1;
            e->childCount = 0;
            // The storm is gone and the background shows its second picture.
            gBgMode = 1;
            UpdateParallaxOffsets();
        }
        return;
    }
    ++e->childCount;
    const int32_t counter = e->childCount;
    if (counter == ENDING_TUNE_COUNTER) {
        PlayMusic(saved ? MUSIC_GOOD_END : MUSIC_BAD_END);
        AllocateEnemyAt(PLANET_CODE, 0, 0.0, 0.0);
        UnlockAchievement(saved ? GOODEND : BADEND);
    }
    if (counter > ENDING_TUNE_COUNTER) e->alpha = static_cast<uint16_t>(ApproachInt16(static_cast<int16_t>(e->alpha), 0, 2));
    if (!saved) return;
    if (counter == SHIP_RETURN_COUNTER) PlaceShipForEnding();
    if (counter > SHIP_RETURN_COUNTER) gPlayerVelX += 0.05;
    if (counter == SECOND_RESCUE_COUNTER) AllocateEnemyAt(SECOND_RESCUE_CODE, 0, 0.0, 0.0);
}
