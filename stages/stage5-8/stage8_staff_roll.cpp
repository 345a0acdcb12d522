// The ending's controller: it takes the ship out of the player's hands, reads the staff
// roll, brings in the actors of the ending, darkens the field while the roll passes and
// ends the stage once it has passed.
#include <algorithm>
#include <string>

#include "core/game_random.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "core/staff_roll.h"
#include "kit/kit.h"
#include "playfield/map_scroll.h"
#include "playfield/player_ship.h"
#include "playfield/ship_position.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage8.h"
#include "stages/stage5-8/stage8_ending.h"

namespace {

constexpr int32_t STORM_CODE = 236;
constexpr int32_t RETURNING_BOSS_CODE = 138;
constexpr int32_t RESCUED_SHIP_CODE = 137;
constexpr int32_t BOSS_ENTRY_AGE = 240;
constexpr int32_t RESCUE_ENTRY_AGE = 300;

std::string ReadWholeDataFile(const char* path)
{
    std::string bytes;
    const int file = OpenDataFile(path);
    if (file == 0) return bytes;
    char chunk[4096];
    int got = 0;
    while ((got = ReadDataFile(chunk, sizeof chunk, file)) > 0) bytes.append(chunk, static_cast<size_t>(got));
    CloseDataFile(file);
    return bytes;
}

}  // namespace

int ReadStaffRollFile(const char* path)
{
    ClearStaffRoll();
    const std::string bytes = ReadWholeDataFile(path);
    size_t at = 0;
    while (at < bytes.size() && gStaffLineCount < STAFF_LINE_MAX) {
        size_t end = bytes.find('\n', at);
        const size_t next = end == std::string::npos ? bytes.size() : end + 1;
        if (end == std::string::npos) end = bytes.size();
        if (end > at && bytes[end - 1] == '\r') --end;
        if (end == at) break;
        // A line too long for the roll keeps its head; its tail is no line of its own.
        const std::string line = bytes.substr(at, std::min<size_t>(end - at, STAFF_LINE_SIZE - 1));
        if (!AddStaffLine(line.c_str())) break;
        at = next;
    }
    return gStaffLineCount;
}

void PlaceShipForEnding()
{
    gPlayerVelX = 1.6;
    gPlayerX = -448.0;
    gPlayerY = 24.0;
    gPlayerMapX = ViewToMapX(gPlayerX);
    gPlayerMapY = ViewToMapY(gPlayerY);
}

void EnemyS8_StaffRoll(Enemy* e)
{
    if (e->state == ENEMY_NEW) {
        e->radius = e->cullMargin = -1.0;
        e->collisionMode = 0;
        e->phase = 0;
        e->childCount = 0;
        e->state = ENEMY_ACTIVE;
        gCeaseFire = 1;
        e->auxA[0] = ReadStaffRollFile(STAFF_ROLL_FILE);
        gStaffRollOffset = -10;
        e->scalePercent = 3000.0;
        e->blendMode = DRAWBLEND_ALPHA;
        e->alpha = 0;
        gFrontTilesBeforeBand5 = 1;
        // The stage before may have left its own background state: the ending starts on
        // the first picture, and the actors' entries wait for that phase.
        gBgMode = 0;
        UpdateParallaxOffsets();
        AllocateEnemyAt(STORM_CODE, 1, 0.0, 0.0);
        // The whole ending runs the same way every time.
        srand_game(1);
        PlaceShipForEnding();
        return;
    }
    if (e->state != ENEMY_ACTIVE) return;
    e->viewX = e->viewY = 0.0;
    MapFromView(e);
    if (gBgMode == 0) {
        if (gPlayerX >= 0.0) gPlayerVelX += 0.01;
        if (e->age == BOSS_ENTRY_AGE) AllocateEnemyAt(RETURNING_BOSS_CODE, 0, ViewToMapX(-480.0), ViewToMapY(88.0));
        if (e->age == RESCUE_ENTRY_AGE && gShipSaved == 1)
            AllocateEnemyAt(RESCUED_SHIP_CODE, 0, ViewToMapX(-512.0), ViewToMapY(88.0));
    }
    if (e->phase == 0) {
        gStaffRollOffset = -10;
        if (e->age == STAFF_ROLL_RELEASE_AGE) e->phase = 1;
    }
    // A staff file with no lines gives a roll with nothing in it, which passes in the time
    // of a one-line roll: the stage ends all the same.
    const bool emptyRoll = e->auxA[0] == 0 && e->phase == 1;
    if (e->childCount > 0 || emptyRoll) {
        const bool passed = emptyRoll ? e->age == STAFF_ROLL_RELEASE_AGE + EMPTY_ROLL_END_FRAMES
                                      : gStaffLineCount == 0;
        if (passed) {
            gStageClearTimer = 240;
            gStageCleared = 1;
        }
        if (e->phase == 1 && e->age % 6 == 0) e->alpha = static_cast<uint16_t>(std::min(255, e->alpha + 1));
    }
    e->childCount = gStaffLineCount;
    gShieldPoints = 0;
}
