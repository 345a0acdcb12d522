// The stage 7 ring drones on a quiet play field: a drone coasts to a stop, moves to band 4,
// opens its ring and gun, fires five pellets along its gun or one beam and leaves out of the
// view; the beam grows by 8 or 10 a frame, stops at the shield and at the ship (hurting it
// only while it is not fading); a drone shot down while firing pays 3400 and its beam fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_random.h"
#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/enemy_update.h"
#include "playfield/explosions.h"
#include "playfield/balance_access.h"
#include "playfield/object_damage.h"
#include "playfield/player_ship.h"
#include "playfield/rotated_offsets.h"
#include "playfield/truncation.h"
#include "playfield/hit_detection.h"
#include "playfield/trig_lookup.h"
#include "tests/cell_runs.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/sound_requests.h"
#include "tests/stage34_objects_fixture.h"

namespace {

constexpr int32_t DRONE_CODE = 95, LARGE_DRONE_CODE = 96;
constexpr int32_t PELLET = 25, LASER_HEAD = 19;
constexpr int BAND4_FIRST_SLOT = 369, BAND4_END_SLOT = 469;

class Stage7RingDronesTest : public Stage34ObjectsTest {
protected:
    void SetUp() override
    {
        Stage34ObjectsTest::SetUp();
        UseStage(7);
        // An open map around the view, so the beam meets no map edge.
        UseCollisionGrid(std::vector<std::vector<int>>(24, std::vector<int>(48, 0)));
        PutShip(-300.0, 40.0);
        gShieldGrace = 0;
        gShieldPoints = 0;
    }

    void TearDown() override
    {
        ResetStageMapGrids();
        Stage34ObjectsTest::TearDown();
    }

    static void PutShip(double viewX, double viewY)
    {
        gPlayerX = viewX;
        gPlayerY = viewY;
        gPlayerMapX = ViewToMapX(viewX);
        gPlayerMapY = ViewToMapY(viewY);
    }

    static Enemy* FindDrone()
    {
        for (Enemy& e : gEnemies)
            if ((e.typeId == 31 || e.typeId == 32) && e.state != ENEMY_REMOVE) return &e;
        return nullptr;
    }

    static Bullet* FindBullet(int32_t type)
    {
        for (Bullet& b : gBullets)
            if (b.typeId == type && b.state != BULLET_REMOVE) return &b;
        return nullptr;
    }

    static int CountNew(int32_t type)
    {
        int n = 0;
        for (const Bullet& b : gBullets)
            if (b.typeId == type && b.age == 1) ++n;
        return n;
    }

    // Steps until the large drone's beam is out; the head, or null.
    static Bullet* RunToBeam()
    {
        for (int i = 0; i < 400; ++i) {
            Step();
            if (Bullet* head = FindBullet(LASER_HEAD)) return head;
        }
        return nullptr;
    }
};

TEST_F(Stage7RingDronesTest, ADroneStopsOpensFiresAndLeaves)
{
    struct Case {
        int32_t code;
        int32_t shotType;
        int shots;
    };
    for (const Case c : {Case{DRONE_CODE, PELLET, 5}, Case{LARGE_DRONE_CODE, LASER_HEAD, 1}}) {
        SCOPED_TRACE(c.code);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDeathTimer = 0;
        gShieldGrace = 1000;   // the pellets may reach the ship; it must not die
        ASSERT_NE(Place(c.code, 0, 200.0, 0.0, 2), nullptr);
        int stopAge = -1, shots = 0, passes = 0;
        bool inBand4 = false, hidden = false, ringFull = false;
        double ringAngle = -1.0, ringScale = -1.0, firstScale = -1.0;
        int turns = 0, growth = 0;
        for (; passes < 900; ++passes) {
            Step();
            shots += CountNew(c.shotType);
            Enemy* e = FindDrone();
            if (e == nullptr) break;
            if (stopAge < 0 && e->phase >= 1) stopAge = e->age - 1;
            if (e->phase >= 1 && e->slotIndex >= BAND4_FIRST_SLOT && e->slotIndex < BAND4_END_SLOT) inBand4 = true;
            if (e->frame == -1) hidden = true;
            if (e->partCountB > 0 && e->partsB[0] != NO_SLOT && gParts[e->partsB[0]].scalePercent == 100.0)
                ringFull = true;
            // Its ring spins by 16 a frame backward and, once it has stopped, grows by 10 a
            // frame from nothing to full size.
            const Part* ring = e->partCountB > 0 && e->partsB[0] != NO_SLOT ? &gParts[e->partsB[0]] : nullptr;
            if (ring != nullptr && ring->state == PART_ACTIVE && e->phase < 3) {
                if (ringAngle >= 0.0) {
                    EXPECT_EQ(std::fmod(ringAngle - ring->drawAngle + 1024.0, 1024.0), 16.0) << "pass " << passes;
                    ++turns;
                }
                if (ringScale >= 0.0 && ringScale < 100.0 && ring->scalePercent != ringScale) {
                    EXPECT_EQ(ring->scalePercent, ringScale + 10.0) << "pass " << passes;
                    ++growth;
                }
                if (firstScale < 0.0) firstScale = ring->scalePercent;
                ringAngle = ring->drawAngle;
                ringScale = ring->scalePercent;
            }
            // It leaves toward where the ship was and may meet it then.
            if (e->phase < 3) {
                EXPECT_EQ(e->hitPoints, 320);
            }
        }
        EXPECT_LT(passes, 900) << "the drone left the view and was removed";
        // 2.9 a frame until age 26, then braking by 0.1 a frame: 29 frames more.
        EXPECT_GE(stopAge, 26 + 28);
        EXPECT_LE(stopAge, 26 + 30);
        EXPECT_TRUE(inBand4);
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(ringFull);
        EXPECT_GT(turns, 50);
        EXPECT_EQ(firstScale, 0.0) << "the ring shows from nothing";
        EXPECT_EQ(growth, 10);
        EXPECT_EQ(shots, c.shots);
    }
}

// Launched with strength 5 or 2 it coasts left at 1.45 times that until its age is 26, then
// brakes by 0.1 a frame to a stop; stopped, it meets shots on one circle of 16 five px ahead
// of its centre along its facing; leaving, it keeps one heading and speeds up by 0.05 a frame
// to 4.8, and it is dropped only once more than 36 px off the view.
TEST_F(Stage7RingDronesTest, ItCoastsBrakesFromAge26AndLeavesAcceleratingTo4Point8)
{
    for (const int32_t strength : {5, 2}) {
        SCOPED_TRACE(strength);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gShieldGrace = 1000;   // the pellets may reach the ship; it must not die
        PutShip(300.0, 40.0);  // far to the right: a long way out for it to reach its top speed
        ASSERT_NE(Place(DRONE_CODE, 0, 200.0, 0.0, strength), nullptr);
        Step();
        Enemy* e = FindDrone();
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->speed, strength * 1.45);
        int coasting = 0, braking = 0;
        while (e != nullptr && e->phase == 0 && coasting + braking < 200) {
            const double x = e->mapX, y = e->mapY, speed = e->speed;
            const int32_t age = e->age;
            Step();
            e = FindDrone();
            ASSERT_NE(e, nullptr);
            EXPECT_NEAR(e->mapX, x - speed, 1e-9) << "age " << age;
            EXPECT_EQ(e->mapY, y);
            if (age < 26) {
                ++coasting;
                EXPECT_EQ(e->speed, speed) << "age " << age;
            } else {
                ++braking;
                EXPECT_NEAR(e->speed, std::max(0.0, speed - 0.1), 1e-9) << "age " << age;
                EXPECT_EQ(e->phase == 1, speed <= 0.1 + 1e-9) << "age " << age << ", speed " << speed;
            }
        }
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->phase, 1);
        EXPECT_EQ(coasting, 25);
        EXPECT_NEAR(braking, strength * 14.5, 1.0);
        if (strength == 5) {
            Step();
            e = FindDrone();
            ASSERT_NE(e, nullptr);
            ASSERT_EQ(e->frame, -1) << "hidden behind its ring";
            ExpectMetExactlyWithinCircles(e->mapX, e->mapY, e->angle, false, {{5, 0, 16}}, [&](double px, double py) {
                return HitTestEnemyCircles(e, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr);
            });
        }
        for (int f = 0; f < 400 && e != nullptr && e->phase < 3; ++f) {
            Step();
            e = FindDrone();
        }
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->phase, 3);
        const double heading = e->angleF;
        PutShip(0.0, -150.0);   // out of its way: it keeps its heading all the same
        for (int f = 0; f < 120; ++f) {
            const double x = e->mapX, y = e->mapY, speed = e->speed;
            if (IsOutsideView(x + CosAtF(heading) * speed, y + SinAtF(heading) * speed, 30.0, -1.0)) break;
            Step();
            ASSERT_EQ(FindDrone(), e) << "frame " << f;
            EXPECT_EQ(e->angleF, heading) << "frame " << f;
            EXPECT_NEAR(e->mapX, x + CosAtF(heading) * speed, 1e-9) << "frame " << f;
            EXPECT_NEAR(e->mapY, y + SinAtF(heading) * speed, 1e-9) << "frame " << f;
            EXPECT_NEAR(e->speed, std::min(4.8, speed + 0.05), 1e-9) << "frame " << f;
        }
        EXPECT_NEAR(e->speed, 4.8, 1e-9);
        if (strength != 2) continue;
        // Where this frame's move leaves it just inside or just outside 36 px right of the view.
        const Enemy leaving = *e;
        for (const double beyond : {-0.5, 0.5}) {
            *e = leaving;
            e->angleF = 0.0;
            e->mapY = ViewToMapY(0.0);
            e->mapX = ViewToMapX(384.0 + 36.0 + beyond) - 4.8;
            Step();
            EXPECT_EQ(FindDrone() == e, beyond < 0.0) << "beyond " << beyond;
        }
    }
}

// The gun of either twin opens a cell every third frame (6 to 9, or 10 to 13) and closes the
// same way once done; while the drone fires it turns toward the ship by 8 a frame (the laser
// gun holding still while its beam is out), and once the drone goes it turns toward its path
// by 8 a frame.
TEST_F(Stage7RingDronesTest, ItsGunOpensACellEveryThirdFrameAndTurnsBy8)
{
    struct Case { int32_t code; int first, last; };
    for (const Case c : {Case{DRONE_CODE, 6, 9}, Case{LARGE_DRONE_CODE, 10, 13}}) {
        SCOPED_TRACE(c.code);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gShieldGrace = 1000;
        PutShip(-300.0, 40.0);
        ASSERT_NE(Place(c.code, 0, 200.0, 0.0, 2), nullptr);
        Enemy* e = nullptr;
        for (int f = 0; f < 200; ++f) {
            Step();
            e = FindDrone();
            ASSERT_NE(e, nullptr);
            if (e->partCountB > 1 && e->partsB[1] != NO_SLOT) break;
        }
        ASSERT_NE(e->partsB[1], NO_SLOT);
        Part* gun = &gParts[e->partsB[1]];
        std::vector<int> cells;
        int f = 0;
        for (; f < 40 && gun->frame != c.last; ++f) {
            Step();
            cells.push_back(gun->frame);
        }
        ASSERT_EQ(gun->frame, c.last);
        const auto [order, lengths] = SplitIntoRuns(cells);
        ASSERT_EQ(order.size(), static_cast<size_t>(c.last - c.first + 1));
        for (size_t k = 0; k < order.size(); ++k) {
            EXPECT_EQ(order[k], c.first + static_cast<int>(k));
            if (k > 0 && k + 1 < order.size()) {
                EXPECT_EQ(lengths[k], 3) << "cell " << order[k];
            }
        }
        // The ship moves far round: the gun follows by 8 a frame, or the laser gun, once its
        // beam is out, holds still.
        bool beam = false;
        for (int k = 0; k < 16 && !beam; ++k) {
            Step();
            beam = FindBullet(LASER_HEAD) != nullptr;
        }
        EXPECT_EQ(beam, c.code == LARGE_DRONE_CODE);
        PutShip(-100.0, 180.0);
        for (int k = 0; k < 6; ++k) {
            const double before = gun->drawAngle;
            Step();
            ASSERT_LT(e->phase, 2);
            const double turned = std::fabs(AngleDiff(gun->drawAngle, before));
            EXPECT_EQ(turned, beam ? 0.0 : 8.0) << "frame " << k;
        }
        // Done firing: it closes, and once the drone has taken its path the gun turns toward it.
        cells.clear();
        int guard = 0;
        while (e->phase < 2 && guard++ < 400) Step();
        ASSERT_GE(e->phase, 2);
        PutShip(300.0, -180.0);
        const double before = gun->drawAngle;
        Step();
        ASSERT_EQ(e->phase, 3);
        const double path = e->angleF;
        EXPECT_GT(std::fabs(AngleDiff(path, before)), 16.0);
        EXPECT_EQ(std::fabs(AngleDiff(gun->drawAngle, before)), 8.0);
        EXPECT_LT(std::fabs(AngleDiff(path, gun->drawAngle)), std::fabs(AngleDiff(path, before)));
        for (int k = 0; k < 30 && FindDrone() == e; ++k) {
            cells.push_back(gun->frame);
            Step();
        }
        const auto [closing, held] = SplitIntoRuns(cells);
        ASSERT_GE(closing.size(), 3u);
        EXPECT_EQ(closing.back(), c.first);
        for (size_t k = 1; k < closing.size(); ++k) {
            EXPECT_EQ(closing[k], closing[k - 1] - 1);
            if (k + 1 < closing.size()) {
                EXPECT_EQ(held[k], 3) << "cell " << closing[k];
            }
        }
    }
}

// Each of the small drone's five pellets leaves its gun 10 px out, along the gun, at 0.9.
TEST_F(Stage7RingDronesTest, EachPelletLeavesAlongTheOpenGun)
{
    gShieldGrace = 1000;   // the pellets may reach the ship; it must not die
    ASSERT_NE(Place(DRONE_CODE, 0, 200.0, 0.0, 2), nullptr);
    int pellets = 0;
    int opened = -1;            // the frame the gun came fully open
    std::vector<int> frames;    // the frames of the pellets
    for (int i = 0; i < 900 && FindDrone() != nullptr; ++i) {
        const Enemy* drone = FindDrone();
        const std::vector<Bullet> made = StepMaking();
        for (const Part& p : gParts)
            if (opened < 0 && p.typeId >= 0 && p.owner == drone && p.frame == 9) opened = i;
        for (const Bullet& b : made) {
            if (b.typeId != PELLET) continue;   // a spark, not a shot
            const Part* gun = nullptr;
            for (const Part& p : gParts) {
                if (p.typeId < 0 || p.owner != drone) continue;
                const int a = TruncToInt32(p.angle);
                if (b.mapX == RotateOffsetX(p.mapX, 10, 0, a) && b.mapY == RotateOffsetY(p.mapY, 10, 0, a)) gun = &p;
            }
            ASSERT_NE(gun, nullptr) << "from a muzzle of the drone";
            SCOPED_TRACE(testing::Message() << "pellet " << pellets << " of a gun at " << gun->angle);
            EXPECT_EQ(b.angle, WrapAngleInt(TruncToInt32(gun->angle)));
            EXPECT_EQ(b.baseSpeed, 0.9);
            EXPECT_EQ(b.speed, 2 * BalancedBulletSpeed(0, 0.9));
            ++pellets;
            frames.push_back(i);
        }
    }
    EXPECT_EQ(pellets, 5);
    ASSERT_GE(opened, 0);
    ASSERT_FALSE(frames.empty());
    // Once open the gun waits past 16 frames, then fires at its rhythm's phase (2 of every
    // 4, both scaled), a pellet a period.
    const int period = BalancedInterval(2, 4, 0), phase = BalancedInterval(2, 2, 0);
    int first = 17;
    while (first % period != phase) ++first;
    EXPECT_EQ(frames[0] - opened, first);
    for (size_t k = 1; k < frames.size(); ++k) EXPECT_EQ(frames[k] - frames[k - 1], period) << "pellet " << k;
}

TEST_F(Stage7RingDronesTest, TheBeamGrowsByTheDifficultysStep)
{
    struct Case {
        uint16_t difficulty;
        double step;
    };
    for (const Case c : {Case{DIFF_EASY, 8.0}, Case{DIFF_NORMAL, 8.0}, Case{DIFF_HARD, 10.0}, Case{DIFF_ULTRA, 10.0}}) {
        SCOPED_TRACE(c.difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        PutShip(-380.0, 0.0);
        ASSERT_NE(Place(LARGE_DRONE_CODE, 0, 300.0, 0.0, 2), nullptr);
        SoundRequests sounds;
        Bullet* head = RunToBeam();
        ASSERT_NE(head, nullptr);
        // 16 wide, meeting the ship on a width of 3, with the first set's beam sound.
        EXPECT_EQ(head->beamWidth, 16);
        EXPECT_EQ(head->hitRadius[0], 3);
        const std::vector<int> heard = SoundRequests::Requested();
        EXPECT_NE(std::find(heard.begin(), heard.end(), 30), heard.end());
        EXPECT_EQ(std::find(heard.begin(), heard.end(), 46), heard.end());
        for (int i = 1; i <= 4; ++i) {
            EXPECT_DOUBLE_EQ(head->length, c.step * i);
            Step();
        }
    }
}

TEST_F(Stage7RingDronesTest, TheBeamStopsAtTheShieldAndAtTheShipAndOnlyALiveBeamHurts)
{
    ASSERT_NE(Place(LARGE_DRONE_CODE, 0, 300.0, 0.0, 2), nullptr);
    Bullet* head = RunToBeam();
    ASSERT_NE(head, nullptr);
    for (int i = 0; i < 30; ++i) Step();
    // The ship straight along the beam, 100 pixels from its origin.
    const double ox = head->tailMapX, oy = head->tailMapY;
    const double ux = std::cos(head->drawAngle * 2 * M_PI / 1024), uy = std::sin(head->drawAngle * 2 * M_PI / 1024);
    // The running shield on the beam, 60 pixels out: the beam ends before it.
    gPlayerShots.state[SHIELD_SHOT_SLOT] = SHOT_FLYING;
    gPlayerShots.damaging[SHIELD_SHOT_SLOT] = 1;
    gPlayerShots.mapX[SHIELD_SHOT_SLOT] = ox + 60 * ux;
    gPlayerShots.mapY[SHIELD_SHOT_SLOT] = oy + 60 * uy;
    gPlayerShots.hitRadius[SHIELD_SHOT_SLOT][0] = 20;
    Step();
    EXPECT_LT(head->length, 41.0);
    EXPECT_GE(head->length, 36.0);
    gPlayerShots.state[SHIELD_SHOT_SLOT] = SHOT_FREE;

    // A fading beam is cut at the ship but does not hurt it.
    gPlayerMapX = ox + 100 * ux;
    gPlayerMapY = oy + 100 * uy;
    head->state = BULLET_DYING;
    head->mode = 0;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(gDeathTimer, 0);
    EXPECT_NEAR(head->length, 100.0, 1.0);

    // A live beam ends at the ship and hurts it.
    InitAllBullets();
    InitAllEnemies();
    InitAllParts();
    PutShip(-380.0, 0.0);
    ASSERT_NE(Place(LARGE_DRONE_CODE, 0, 300.0, 0.0, 2), nullptr);
    head = RunToBeam();
    ASSERT_NE(head, nullptr);
    gPlayerMapX = head->tailMapX + 100 * ux;
    gPlayerMapY = head->tailMapY + 100 * uy;
    for (int i = 0; i < 20 && gDeathTimer == 0; ++i) Step();
    EXPECT_EQ(gDeathTimer, 1);
    // The tip is the beam's point nearest the ship, within the two radii.
    EXPECT_LE(std::hypot(head->targetMapX - gPlayerMapX, head->targetMapY - gPlayerMapY), 11.0);
    EXPECT_LT(head->length, 110.0);
}

TEST_F(Stage7RingDronesTest, ADroneShotDownWhileFiringPaysAndItsBeamFades)
{
    ASSERT_NE(Place(LARGE_DRONE_CODE, 0, 300.0, 0.0, 2), nullptr);
    Bullet* head = RunToBeam();
    ASSERT_NE(head, nullptr);
    Enemy* drone = FindDrone();
    ASSERT_NE(drone, nullptr);
    SoundRequests sounds;
    DamageEnemy(drone, 320);
    EXPECT_EQ(gScore, 3400);
    Step();
    const std::vector<int> heard = SoundRequests::Requested();
    EXPECT_NE(std::find(heard.begin(), heard.end(), 20), heard.end()) << "its death sound, in the frame it goes";
    for (int i = 0; i < 23; ++i) Step();
    EXPECT_EQ(FindDrone(), nullptr);
    EXPECT_EQ(FindBullet(LASER_HEAD), nullptr);
}

// Dying, either twin bursts in a small explosion of the other set's look without debris on its
// spot, which sounds in the other set's slot, and asks for its death sound in the loaded set's
// slot: under either set both slots sound.
TEST_F(Stage7RingDronesTest, DyingItBurstsInTheOtherSetsLookAndSoundsItsDeath)
{
    SoundRequests sounds;
    const int16_t kept = gStandardSet;
    struct Case { int32_t code; int16_t set; };
    for (const Case c : {Case{DRONE_CODE, STDSET_1}, Case{LARGE_DRONE_CODE, STDSET_2}}) {
        SCOPED_TRACE(c.code);
        InitAllEnemies();
        InitAllParts();
        gStandardSet = c.set;
        Enemy* e = Place(c.code, 0, 100.0, 20.0, 3);
        ASSERT_NE(e, nullptr);
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        e->state = ENEMY_DYING;
        InitAllEffects();
        SoundRequests::Clear();
        srand_game(31);
        UpdateEnemy(e, e->slotIndex);
        EXPECT_EQ(SoundRequests::Requested(), (std::vector<int>{20, 36}));
        const std::vector<Effect> made(gEffects, gEffects + EFFECT_POOL_SIZE);
        const uint32_t after = GameRandomSeed();
        InitAllEffects();
        srand_game(31);
        SpawnSmallExplosionC(0, 2, e->mapX, e->mapY);
        EXPECT_EQ(GameRandomSeed(), after);
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            EXPECT_EQ(made[i].state, gEffects[i].state) << "slot " << i;
            EXPECT_EQ(made[i].kind, gEffects[i].kind) << "slot " << i;
            EXPECT_EQ(made[i].mapX, gEffects[i].mapX) << "slot " << i;
        }
        InitAllEffects();
    }
    gStandardSet = kept;
}

// A drone still flying when the stage is cleared is made to fall in its own update, after
// its step; its ring and gun fall with it, go with it the next frame, and their slots are
// freed with its own the frame after.
TEST_F(Stage7RingDronesTest, AtTheStageClearADroneAndItsPiecesFallTogether)
{
    ASSERT_NE(Place(LARGE_DRONE_CODE, 0, 300.0, 0.0, 2), nullptr);
    ASSERT_NE(RunToBeam(), nullptr);
    Enemy* drone = FindDrone();
    ASSERT_NE(drone, nullptr);
    std::vector<Part*> pieces;
    for (Part& p : gParts)
        if (p.typeId >= 0 && p.owner == drone) pieces.push_back(&p);
    ASSERT_EQ(pieces.size(), 2u) << "the ring and the gun";
    const int32_t score = gScore;
    gStageCleared = 1;
    Step();
    EXPECT_EQ(drone->state, ENEMY_DYING);
    for (const Part* p : pieces) EXPECT_EQ(p->state, PART_DYING) << "cell " << p->frame;
    Step();
    EXPECT_EQ(drone->state, ENEMY_REMOVE);
    for (const Part* p : pieces) EXPECT_EQ(p->state, PART_REMOVE) << "cell " << p->frame;
    Step();
    gStageCleared = 0;
    EXPECT_LT(drone->typeId, 0);
    for (const Part* p : pieces) EXPECT_LT(p->typeId, 0) << "freed with the drone";
    EXPECT_EQ(gScore, score) << "a drone the clear brings down pays nothing";
}

}  // namespace
