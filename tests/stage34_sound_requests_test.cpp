// Which sound slot the stage 3 and 4 objects request on their events, traced through the
// dispatchers with every slot loaded: the stage sounds by their slot, the standard walking
// sound through the standard set's copy on stage 4.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/run_state.h"
#include "core/sound_effects.h"
#include "playfield/object_damage.h"
#include "tests/stage34_objects_fixture.h"

namespace {

struct SoundCase {
    const char* name;
    uint16_t stage;
    int32_t code;
    int32_t angle;
    // Run after each frame: true in the frame of the event.
    std::function<bool(Enemy*)> event;
    int slot;
};

// The middle leg segments of a walker: a footfall is a swing that ran back to 0.
struct Swings {
    int32_t k[48] = {};
    bool Footfall(const Enemy* e)
    {
        bool fell = false;
        for (int i = 0; i < e->partCountA; ++i) {
            const Part* p = OwnedPart(e, true, i);
            if (!p || (p->frame != 2 && p->frame != 3) || p->typeId < 0) continue;
            if (k[i] != 0 && p->workInts[0] == 0 && p->state == PART_ACTIVE) fell = true;
            k[i] = p->workInts[0];
        }
        return fell;
    }
};

class Stage34SoundRequestsTest : public Stage34ObjectsTest, public testing::WithParamInterface<int> {};

// The first frame a bullet of the type is out: it asks for its sound on its first update,
// in the frame it is made.
bool AnyBullet(int32_t type, int16_t mode = -1)
{
    for (const Bullet& b : gBullets)
        if (b.typeId == type && (mode < 0 || b.mode == mode)) return true;
    return false;
}

// The standard sounds (17-32) asked for with selector 1 play from the second set's copy
// on stage 4, 16 slots on.
constexpr int SECOND_SET = 16;

std::vector<SoundCase> Cases()
{
    auto swings = std::make_shared<Swings>();
    auto swings4 = std::make_shared<Swings>();
    return {
        {"WheelSplit", 3, 64 + 24, 512,
         [](Enemy* e) {
             if (e->state == ENEMY_ACTIVE && e->timeLimit > 1) e->timeLimit = 1;
             return e->state == ENEMY_REMOVE;
         },
         49},
        {"HalfFootfallWalkingSound", 3, 64 + 29, 0, [swings](Enemy* e) { return swings->Footfall(e); }, 32},
        {"HalfDestroyed", 3, 64 + 29, 0,
         [](Enemy* e) {
             Part* core = OwnedPart(e, true, 9);
             if (e->state == ENEMY_ACTIVE && core && core->hitPoints > 0) DamagePart(core, core->hitPoints);
             return e->state == ENEMY_REMOVE;
         },
         21},
        // The stage 3 mid-boss's sounds are standard ones, played from the first set there.
        // Both ring twins' shots ask for the standard shot sound as they are made.
        {"RingShotAFlies", 3, 64 + 30, 0, [](Enemy*) { return AnyBullet(18); }, 24},
        {"RingShotBFlies", 3, 64 + 31, 0, [](Enemy*) { return AnyBullet(19); }, 24},
        {"MidBossDestroyed", 3, 64 + 27, 512,
         [](Enemy* e) {
             Part* core = OwnedPart(e, false, 0);
             if (e->state == ENEMY_ACTIVE && core && core->hitPoints > 0) DamagePart(core, core->hitPoints);
             return e->state == ENEMY_REMOVE;
         },
         21},
        // A burst is 190 frames on normal: the charge in its first, the beam 90 later.
        {"MidBossCannonCharges", 3, 64 + 27, 512,
         [](Enemy* e) {
             const Part* cannon = OwnedPart(e, true, 0);
             return cannon && cannon->workPhase == 190 - 1;
         },
         27},
        {"MidBossCannonBeams", 3, 64 + 27, 512,
         [](Enemy* e) {
             const Part* cannon = OwnedPart(e, true, 0);
             return cannon && cannon->workPhase == 100 - 1;
         },
         30},
        {"MidBossArmFootfallSecondSetCopy", 4, 64 + 29, 512, [swings4](Enemy* e) { return swings4->Footfall(e); },
         31 + 16},
        {"EggBreaks", 4, 64 + 25, 768,
         [](Enemy* e) {
             if (e->state == ENEMY_ACTIVE && e->phase == 0) e->phase = 1;
             return e->state == ENEMY_REMOVE;
         },
         49},
        {"BossDash", 4, 64 + 24, 512, [](Enemy* e) { return e->phase == 11 || e->phase == 12; }, 51},
        {"BossChargeBegins", 4, 64 + 24, 512, [](Enemy*) { return AnyBullet(19); }, 52},
        {"BossChargeReleased", 4, 64 + 24, 512, [](Enemy*) { return AnyBullet(19, 1); }, 53},
        {"MineShotsFly", 4, 64 + 27, 512,
         [](Enemy* e) {
             gPlayerMapX = e->mapX - 100.0;   // in front of it
             gPlayerMapY = e->mapY;
             return AnyBullet(16);
         },
         24 + SECOND_SET},
        {"MidBossGrenadesFly", 4, 64 + 29, 512, [](Enemy*) { return AnyBullet(18); }, 26 + SECOND_SET},
        {"AfterimageAppears", 4, 64 + 26, 0,
         [](Enemy*) {
             for (const Enemy& x : gEnemies)
                 if (x.typeId == 26 && x.frame >= 4 && x.frame <= 9 && x.age == 1) return true;
             return false;
         },
         50},
    };
}

TEST_P(Stage34SoundRequestsTest, TheEventRequestsItsSlotInItsFrame)
{
    const SoundCase c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    UseStage(c.stage);
    const int16_t volume = gSeVolume;
    gSeVolume = 100;
    for (int32_t& h : gSeHandles) h = 1;
    Enemy* e = Place(c.code, 0, 0.0, 0.0, c.angle);
    bool seen = false;
    for (int frame = 0; frame < 6000 && !seen; ++frame) {
        std::memset(gSeRequest, 0, sizeof gSeRequest);
        std::memset(gSeCooldown, 0, sizeof gSeCooldown);
        Step();
        if (c.event(e)) {
            seen = true;
            EXPECT_EQ(gSeRequest[c.slot], 1) << "frame " << frame;
        }
    }
    EXPECT_TRUE(seen);
    for (int32_t& h : gSeHandles) h = 0;
    std::memset(gSeRequest, 0, sizeof gSeRequest);
    std::memset(gSeCooldown, 0, sizeof gSeCooldown);
    gSeVolume = volume;
}

INSTANTIATE_TEST_SUITE_P(Events, Stage34SoundRequestsTest, testing::Range(0, static_cast<int>(Cases().size())),
                         [](const testing::TestParamInfo<int>& info) { return std::string(Cases()[info.param].name); });

}  // namespace
