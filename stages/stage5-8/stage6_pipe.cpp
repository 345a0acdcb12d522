// Stage 6 pipe: a length of 3 to 8 sections that is solid terrain until shot to pieces,
// when it breaks with its sound into bouncing debris.
#include "core/game_random.h"
#include "core/sound_effects.h"
#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/obstacle_registration.h"
#include "playfield/rotated_offsets.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"

namespace {

constexpr int SE_PIPE = 54;
constexpr int32_t PIPE_HIT_POINTS = 964;

int Sections(int subType) { return subType >= 3 && subType <= 7 ? subType : 8; }

void SetUp(Enemy* e)
{
    const int n = Sections(e->frame);
    e->state = ENEMY_ACTIVE;
    e->velX = e->velY = 0.0;
    e->radius = 16.0 * n;
    e->sizeA = static_cast<int16_t>(16 * n + 2);
    e->sizeB = e->sizeC = 16;
    if (e->angle == 0) e->viewX += 16.0 * (n - 1);
    else e->viewY += 16.0 * (n - 1);
    MapFromView(e);
    e->cullMargin = 1.5 * e->radius;
    RegisterObstacle(e);
    if (e->state == ENEMY_REMOVE) return;
    e->scratch5 = e->mapX;
    e->scratch6 = e->mapY;
    e->hitPoints = e->maxHitPoints = PIPE_HIT_POINTS;
    e->blendMode = DRAWBLEND_ALPHA;
    e->alpha = 128;
    e->soundSet = 2;
}

void Burst(Enemy* e)
{
    RequestSoundEffect(0, SE_PIPE);
    // The debris runs over the pipe's own sections: counted by the sub-type, a short pipe
    // would give none and a long sub-type would scatter it past the pipe's end.
    const int n = Sections(e->frame);
    for (int i = 0; i < n; ++i) {
        const double dx = -(n - 1) * 16.0 + 32.0 * i;
        const double px = RotateOffsetX(e->mapX, dx, 0.0, e->angle);
        const double py = RotateOffsetY(e->mapY, dx, 0.0, e->angle);
        for (int k = 0; k < 3; ++k) {
            const uint16_t draw = static_cast<uint16_t>(rand_game() % 1024);
            const uint16_t move = static_cast<uint16_t>(WrapAngleInt(1088 - rand_game() % 192));
            const int ox = rand_game() % 25 - 12;
            const int oy = rand_game() % 25 - 12;
            const double speed = (rand_game() % 5 + 5) / 5.0;
            const int16_t slot = SpawnEffect(30, draw, move, 0, px + ox, py + oy, speed, 1.0);
            if (slot >= 0) gEffects[slot].animFrame = static_cast<uint16_t>(rand_game() % 4);
        }
    }
    e->state = ENEMY_FINISHED;
}

}  // namespace

void EnemyS6_SteamPipe(Enemy* e)
{
    switch (e->state) {
    case ENEMY_NEW:
        SetUp(e);
        break;
    case ENEMY_ACTIVE:
        e->scratch5 = e->mapX;
        e->scratch6 = e->mapY;
        e->viewX = ConvertX(COORD_MAP_TO_VIEW, e->mapX);
        e->viewY = ConvertY(COORD_MAP_TO_VIEW, e->mapY);
        break;
    case ENEMY_DYING:
        Burst(e);
        break;
    case ENEMY_FINISHED:
        e->state = ENEMY_REMOVE;
        break;
    default:
        break;
    }
}
