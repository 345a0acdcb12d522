// What the stage 5 guns and launchers make when they first fire, through the enemy update:
// the bullet kind, how many, at what speed, from which muzzle and at what angle, and the
// frames to the next volley; the turret pod gun's period by difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/bullet_update.h"
#include "playfield/enemy_update.h"
#include "playfield/flyers.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage5.h"
#include "stages/stage5-8/stage5_boss_layout.h"
#include "tests/objects_fixture.h"
#include "tests/stage5_fixture.h"

namespace {

// A bullet as it was made in the frame just run, with the piece that fired it.
struct Fired {
    Bullet bullet;
    const Part* piece;
    double pieceAngle;   // its drawing angle then
};

class Stage5VolleysTest : public OnStage5<BossObjectsTest> {
protected:
    void TearDown() override
    {
        InitAllFlyers();
        OnStage5<BossObjectsTest>::TearDown();
    }

    // The bullets of a type made in the last frame (still new), each matched with the piece
    // of `owner` whose muzzle, `muzzle` px out along the bullet's angle, it left from, or
    // the piece it is tied to.
    static std::vector<Fired> NewShots(const Enemy* owner, int32_t type, double muzzle)
    {
        std::vector<Fired> fired;
        for (const Bullet& b : gBullets) {
            if (b.typeId != type || b.state != BULLET_NEW) continue;
            // A bullet tied to a piece is made aside and put on its piece by its own first
            // update: the tie names the piece.
            const Part* tie = b.parentPart && b.parentPart->owner == owner ? b.parentPart : nullptr;
            const Part* from = tie;
            for (const Part& p : gParts) {
                if (tie || p.typeId < 0 || p.owner != owner) continue;
                const double x = p.mapX + muzzle * gCosTable[b.angle], y = p.mapY + muzzle * gSinTable[b.angle];
                if (std::fabs(b.mapX - x) < 1e-6 && std::fabs(b.mapY - y) < 1e-6) from = &p;
            }
            fired.push_back({b, from, from ? from->drawAngle : 0.0});
        }
        return fired;
    }

    // Runs frames until a type is fired; the bullets of that first frame, and the frames
    // from it to the next frame that fires the type (-1: none within the limit).
    static std::vector<Fired> FirstVolley(Enemy* owner, int32_t type, double muzzle, int limit, int* period)
    {
        std::vector<Fired> first;
        int firstFrame = -1;
        *period = -1;
        for (int f = 0; f < limit && owner->state == ENEMY_ACTIVE; ++f) {
            Frame(owner);
            const std::vector<Fired> now = NewShots(owner, type, muzzle);
            if (!now.empty() && firstFrame < 0) {
                first = now;
                firstFrame = f;
            } else if (!now.empty()) {
                *period = f - firstFrame;
                break;
            }
            UpdateBulletRange(0, 128);
            UpdateBulletRange(128, 384);
        }
        return first;
    }
};

TEST_F(Stage5VolleysTest, BossGunsFirstVolleys)
{
    // Bullet type, the firing piece (type, cell), its muzzle distance, the shots in one
    // volley, raw speed (0: twice the balanced speed of the base), base speed, the angle
    // step between the shots of a volley (0: one shot), the period factor (0: not looked
    // at here: the dashes carry the core, the tips and the turrets out of the view, where
    // their shots are skipped); whether the shot is fixed to the piece, 64 px out.
    struct Case { int32_t type; int32_t pieceType; int16_t cell; double muzzle; size_t count; bool raw; double rawSpeed; double base; int spread; int32_t period; bool tied; };
    const Case cases[] = {
        {16, 24, 7, 0.0, 16, false, 0.0, 2.8, 64, 0, false},   // the open core's ring
        {17, 24, 9, 16.0, 1, false, 0.0, 2.8, 0, 64, false},    // a side gun, from frame 801
        {18, 25, 2, 36.0, 1, false, 0.0, 2.8, 0, 0, false},     // a chain tip
        {4, 24, 8, 0.0, 1, true, 0.0, 0.0, 0, 0, true},        // a beam turret's charge glow
        {9, 24, 8, 0.0, 1, true, 15.0, 15.0, 0, 0, true},      // its laser head, 20 frames on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bullet type " << c.type);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* boss = Spawn(64 + 24, 0.0);
        Frame(boss);
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        for (int f = 0; f < 1000 && boss->phase != 0; ++f) Frame(boss);
        ASSERT_EQ(boss->phase, 0);
        if (c.type == 16)
            for (int k = 0; k < 2 * S5BossChainPods(); ++k) PieceA(boss, S5BossPod(k))->state = PART_DYING;
        int period = -1;
        const std::vector<Fired> volley = FirstVolley(boss, c.type, c.muzzle, 1500, &period);
        ASSERT_FALSE(volley.empty());
        // The tips and the guns come in pairs on one clock: count the shots of one piece.
        const Part* piece = volley[0].piece;
        ASSERT_NE(piece, nullptr) << "left from a muzzle of the boss";
        EXPECT_EQ(piece->typeId, c.pieceType);
        EXPECT_EQ(piece->frame, c.cell);
        std::vector<int> angles;
        for (const Fired& s : volley) {
            if (s.piece != piece) continue;
            angles.push_back(s.bullet.angle);
            EXPECT_EQ(s.bullet.speed, c.raw ? c.rawSpeed : 2.0 * BalancedBulletSpeed(0, c.base));
            EXPECT_EQ(s.bullet.baseSpeed, c.base);
            EXPECT_EQ(s.bullet.velX, gCosTable[s.bullet.angle] * s.bullet.speed);
            EXPECT_EQ(s.bullet.velY, gSinTable[s.bullet.angle] * s.bullet.speed);
            if (c.tied) {
                EXPECT_EQ(s.bullet.parentPart, piece);
                EXPECT_EQ(s.bullet.mode, 48);
                EXPECT_EQ(s.bullet.offsetX, 64.0);
                EXPECT_EQ(s.bullet.offsetY, 0.0);
                EXPECT_EQ(s.bullet.mapX, 40.0) << "made aside";
                EXPECT_EQ(s.bullet.mapY, 0.0) << "made aside";
            }
        }
        ASSERT_EQ(angles.size(), c.count);
        // Along the piece, the others of a volley spread from there.
        const int along = WrapAngleInt(static_cast<int32_t>(volley[0].pieceAngle));
        std::vector<int> turns, expected;
        for (size_t k = 0; k < angles.size(); ++k) {
            turns.push_back((angles[k] - along + 1024) % 1024);
            expected.push_back(c.spread * static_cast<int>(k));
        }
        std::sort(turns.begin(), turns.end());
        EXPECT_EQ(turns, expected);
        if (c.period > 0) {
            EXPECT_EQ(period, BalancedInterval(2, c.period, 0));
        }
    }
}

// The side guns fire faster as the fight goes on: nothing before the boss's frame 801,
// then once a period of 64, from frame 1601 once a period of 32; each shot from 16 px out
// along its gun, at the scaled 2.8. (Dashes carry a gun out of the view, where its shots
// are skipped: the period is the shortest gap of a gun within each stretch.) The chain
// tips, from 36 px out along themselves, keep a period of 4.
TEST_F(Stage5VolleysTest, BossSideGunsFireFasterFromTheBosssFrame1601)
{
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    std::map<const Part*, std::vector<int32_t>> ages;   // the boss's age at each shot, by gun
    std::map<const Part*, std::vector<int32_t>> tips;   // the same for the chain tips
    for (int f = 0; f < 4000 && boss->state == ENEMY_ACTIVE && boss->age <= 3200; ++f) {
        Frame(boss);
        for (const Fired& s : NewShots(boss, 18, 36.0)) {
            ASSERT_NE(s.piece, nullptr) << "from a chain tip's muzzle";
            EXPECT_EQ(s.piece->frame, 2);
            EXPECT_EQ(s.bullet.angle, WrapAngleInt(static_cast<int32_t>(s.pieceAngle)));
            tips[s.piece].push_back(boss->age);
        }
        for (const Fired& s : NewShots(boss, 17, 16.0)) {
            ASSERT_NE(s.piece, nullptr) << "from a side gun's muzzle";
            EXPECT_EQ(s.piece->typeId, 24);
            EXPECT_EQ(s.piece->frame, 9);
            EXPECT_EQ(s.bullet.angle, WrapAngleInt(static_cast<int32_t>(s.pieceAngle)));
            EXPECT_DOUBLE_EQ(s.bullet.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
            EXPECT_EQ(s.bullet.baseSpeed, 2.8);
            ages[s.piece].push_back(boss->age);
        }
        InitAllBullets();
    }
    ASSERT_FALSE(ages.empty());
    struct Stretch { int32_t from, to, factor; };
    for (const Stretch& w : {Stretch{801, 1600, 64}, Stretch{1601, 3200, 32}}) {
        SCOPED_TRACE(testing::Message() << "boss frames " << w.from << " to " << w.to);
        int shortest = 1 << 30, shots = 0;
        for (const auto& [gun, at] : ages)
            for (size_t k = 0; k < at.size(); ++k) {
                if (at[k] < w.from || at[k] > w.to) continue;
                ++shots;
                if (k > 0 && at[k - 1] >= w.from) shortest = std::min(shortest, at[k] - at[k - 1]);
            }
        ASSERT_GT(shots, 1);
        EXPECT_EQ(shortest, BalancedInterval(2, w.factor, 0));
    }
    for (const auto& [gun, at] : ages) EXPECT_GT(at.front(), 800) << "not before the boss's frame 801";
    // The tips stream theirs once a period of 4 all fight long.
    int shortest = 1 << 30;
    for (const auto& [tip, at] : tips)
        for (size_t k = 1; k < at.size(); ++k) shortest = std::min(shortest, at[k] - at[k - 1]);
    EXPECT_EQ(tips.size(), 2u);
    EXPECT_EQ(shortest, BalancedInterval(2, 4, 0));
}

// Each of the side guns' timings takes over on the boss's frame after 800, 1600 and 3200,
// and the beam turrets' on the frame after 400: a piece whose fire clock stands on a
// timing's own phase fires on that frame, not before.
TEST_F(Stage5VolleysTest, SideGunTimingsTakeOverOnTheBosssFrames801And1601And3201)
{
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    // The boss's age in the frame, the pieces (side guns, cell 9, or beam turrets, cell 8)
    // -> the period and phase of the timing their clocks are put on, whether they fire.
    // The chain tips (type 25, cell 2) fire on their own phase of 2 in 4 all fight long,
    // and not a frame off it (on frames where one of them is in the view).
    struct Case { int32_t age; int16_t cell; int32_t period, phase; bool fires; int32_t offBeat = 0; };
    const Case cases[] = {
        {390, 2, 4, 2, true}, {391, 2, 4, 2, false, 1},
        {400, 8, 280, 70, false}, {401, 8, 280, 70, true},
        {800, 9, 64, 32, false}, {801, 9, 64, 32, true},
        {1599, 9, 64, 32, true}, {1600, 9, 32, 16, false}, {1601, 9, 32, 16, true}, {1602, 9, 64, 32, false},
        {3200, 9, 16, 8, false}, {3201, 9, 16, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss frame " << c.age << ", cell " << c.cell << ", period " << c.period);
        while (boss->age < c.age && boss->state == ENEMY_ACTIVE) {
            Frame(boss);
            InitAllBullets();
        }
        ASSERT_EQ(boss->state, ENEMY_ACTIVE);
        ASSERT_EQ(boss->age, c.age);
        ASSERT_LT(boss->phase, 100);
        ASSERT_EQ(boss->turnFrame % 3, 0);
        int guns = 0;
        for (Part& p : gParts) {
            if (p.typeId != (c.cell == 2 ? 25 : 24) || p.owner != boss || p.frame != c.cell) continue;
            ++guns;
            p.fireClock = BalancedInterval(2, c.phase, 0) + c.offBeat;
            p.fireCooldown = 0;
        }
        ASSERT_GT(guns, 0);
        Frame(boss);
        // A turret's first sign is its charge glow (type 4), standing on it.
        const std::vector<Fired> shots = c.cell == 9 ? NewShots(boss, 17, 16.0)
                                         : c.cell == 2 ? NewShots(boss, 18, 36.0)
                                                       : NewShots(boss, 4, 0.0);
        EXPECT_EQ(!shots.empty(), c.fires);
        InitAllBullets();
    }
}

// Once every pod is gone the open core rings once a period of 32, and each beam turret
// charges once a period of 280 (from the boss's frame 401): the shortest gap between two
// of a piece's volleys, the dashes carrying it out of the view now and then.
TEST_F(Stage5VolleysTest, BossCoreRingAndBeamTurretPeriods)
{
    Enemy* boss = Spawn(64 + 24, 0.0);
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    for (int f = 0; f < 1000 && boss->phase != 0; ++f) Frame(boss);
    ASSERT_EQ(boss->phase, 0);
    for (int k = 0; k < 2 * S5BossChainPods(); ++k) PieceA(boss, S5BossPod(k))->state = PART_DYING;
    std::map<const Part*, std::vector<int32_t>> rings, glows;
    for (int f = 0; f < 3000 && boss->state == ENEMY_ACTIVE && boss->phase < 100; ++f) {
        Frame(boss);
        for (const Fired& s : NewShots(boss, 16, 0.0))
            if (s.piece) rings[s.piece].push_back(boss->age);
        for (const Fired& s : NewShots(boss, 4, 0.0)) {
            ASSERT_NE(s.piece, nullptr);
            EXPECT_GT(boss->age, 400);
            glows[s.piece].push_back(boss->age);
        }
        InitAllBullets();
    }
    const auto shortest = [](const std::map<const Part*, std::vector<int32_t>>& by) {
        int gap = 1 << 30;
        for (const auto& [piece, at] : by)
            for (size_t k = 1; k < at.size(); ++k)
                if (at[k] != at[k - 1]) gap = std::min(gap, at[k] - at[k - 1]);
        return gap;
    };
    ASSERT_EQ(rings.size(), 1u) << "the core alone";
    EXPECT_EQ(shortest(rings), BalancedInterval(2, 32, 0));
    ASSERT_EQ(glows.size(), 2u) << "both turrets";
    EXPECT_EQ(shortest(glows), BalancedInterval(2, 280, 0));
}

// A landed pod's gun waits until it has stood fully open for nine frames: a beat of its
// timing in the frame it gets there fires, a beat one frame sooner is let go.
TEST_F(Stage5VolleysTest, TurretPodGunFiresOnlyOnceNineFramesFullyOpen)
{
    gGravity = GRAVITY_DEFAULT;
    gDeathTimer = 0;
    const int32_t period = BalancedInterval(2, 20, 0);
    const int32_t beat = std::min(BalancedInterval(2, 10, 0), period - 1);
    for (const int openFrames : {8, 9}) {
        SCOPED_TRACE(testing::Message() << "beat on its frame " << openFrames << " fully open");
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gPlayerMapX = ViewToMapX(-600.0);
        gPlayerMapY = ViewToMapY(-300.0);
        Enemy* pod = SpawnEnemyOfType(64, 29, 0, nullptr, 256, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(120.0));
        pod->angleF = 256.0;
        Frame(pod);
        Part* gun = nullptr;
        for (int f = 0; f < 100 && gun == nullptr; ++f) {
            Frame(pod);
            gun = PieceB(pod, 0);
        }
        ASSERT_NE(gun, nullptr) << "landed";
        // Counted from its first frame at cell 3; the beat put on the frame looked at.
        int fullyOpen = 0;
        bool fired = false;
        for (int f = 0; f < 40 && fullyOpen < openFrames; ++f) {
            const bool open = gun->frame == 3;
            if (open && fullyOpen + 1 == openFrames) {
                gun->fireClock = beat;
                gun->fireCooldown = 0;
            } else {
                gun->fireClock = beat + 1;   // no beat on any other frame
            }
            Frame(pod);
            fullyOpen += gun->frame == 3;
            fired = !NewShots(pod, 10, 21.0).empty();
            if (fullyOpen < openFrames) {
                EXPECT_FALSE(fired) << "frame " << f;
            }
            InitAllBullets();
        }
        ASSERT_EQ(fullyOpen, openFrames);
        EXPECT_EQ(fired, openFrames >= 9);
    }
}

// The opened core holds its ring back through its first 48 frames at cell 7: a beat of
// its timing on its 48th frame is let go, one on its 49th rings.
TEST_F(Stage5VolleysTest, CoreRingsOnlyAfter48FramesOpen)
{
    const int32_t beat = BalancedInterval(2, 16, 0);
    for (const int openFrames : {48, 49}) {
        SCOPED_TRACE(testing::Message() << "beat on its frame " << openFrames << " open");
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* boss = Spawn(64 + 24, 0.0);
        Frame(boss);
        for (int f = 0; f < 1000 && boss->phase != 0; ++f) Frame(boss);
        ASSERT_EQ(boss->phase, 0);
        for (int k = 0; k < 2 * S5BossChainPods(); ++k) PieceA(boss, S5BossPod(k))->state = PART_DYING;
        Part* core = PieceB(boss, 0);
        ASSERT_NE(core, nullptr);
        for (int f = 0; f < 40 && core->frame != 7; ++f) Frame(boss);
        ASSERT_EQ(core->frame, 7);
        InitAllBullets();
        int open = 1;
        bool rang = false;
        while (open < openFrames) {
            core->fireClock = open + 1 == openFrames ? beat : beat + 1;
            core->fireCooldown = 0;
            Frame(boss);
            ASSERT_LT(boss->phase, 100);
            ++open;
            rang = !NewShots(boss, 16, 0.0).empty();
            if (open < openFrames) {
                ASSERT_FALSE(rang) << "open frame " << open;
            }
            InitAllBullets();
        }
        EXPECT_EQ(rang, openFrames > 48);
    }
}

TEST_F(Stage5VolleysTest, MidBossGunsFireTwelveHomingShotsAlongTheirMounts)
{
    Enemy* boss = Spawn(64 + 28, -128.0);   // it enters 128 px further right
    Frame(boss);
    ASSERT_EQ(boss->state, ENEMY_ACTIVE);
    boss->phase = 0;
    int period = -1;
    const std::vector<Fired> volley = FirstVolley(boss, 19, 0.0, 200, &period);
    std::vector<int> angles;
    for (const Fired& s : volley) {
        ASSERT_NE(s.piece, nullptr) << "from a gun's own position";
        EXPECT_GE(s.piece->frame, 8);
        angles.push_back(s.bullet.angle);
        EXPECT_EQ(s.bullet.speed, 2.0 * BalancedBulletSpeed(0, 1.6));
        EXPECT_EQ(s.bullet.baseSpeed, 1.6);
    }
    std::sort(angles.begin(), angles.end());
    EXPECT_EQ(angles, (std::vector<int>{64, 128, 192, 320, 384, 448, 576, 640, 704, 832, 896, 960}));
    EXPECT_EQ(period, BalancedInterval(2, 24, 0));
    // A gun that has just fired kicks back 32 px and settles by 1 a frame, half of it its
    // own easing, half the update's.
    ASSERT_FALSE(volley.empty());
    const Part* gun = volley[0].piece;
    EXPECT_GE(gun->recoil, 31.5);
    EXPECT_LE(gun->recoil, 32.0);
    for (int f = 0; f < 10; ++f) {
        const double before = gun->recoil;
        Frame(boss);
        EXPECT_DOUBLE_EQ(gun->recoil, before - 1.0) << "frame " << f;
    }
}

TEST_F(Stage5VolleysTest, TurretPodGunFiresPelletsTwiceAsOftenAboveEasy)
{
    struct Case { uint16_t difficulty; int32_t factor; };
    const Case cases[] = {{DIFF_EASY, 40}, {DIFF_NORMAL, 20}, {DIFF_HARD, 20}, {DIFF_INSANE, 20}, {DIFF_ULTRA, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = c.difficulty;
        gGravity = GRAVITY_DEFAULT;
        gDeathTimer = 0;
        // Up and to the left, out of the view: the pellets are gone before they reach it.
        gPlayerMapX = ViewToMapX(-600.0);
        gPlayerMapY = ViewToMapY(-300.0);
        Enemy* pod = SpawnEnemyOfType(64, 29, 0, nullptr, 256, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(120.0));
        pod->angleF = 256.0;   // thrown down, close to the floor
        Frame(pod);
        int period = -1;
        const std::vector<Fired> volley = FirstVolley(pod, 10, 21.0, 800, &period);
        ASSERT_EQ(volley.size(), 1u);
        const Fired& s = volley[0];
        ASSERT_NE(s.piece, nullptr) << "from the muzzle 21 px out";
        EXPECT_EQ(s.piece->typeId, 28);
        EXPECT_EQ(s.bullet.angle, WrapAngleInt(static_cast<int32_t>(s.piece->angle)));
        EXPECT_EQ(s.bullet.speed, 2.0 * BalancedBulletSpeed(0, 2.8));
        EXPECT_EQ(s.bullet.baseSpeed, 2.8);
        EXPECT_EQ(pod->phase, 1) << "landed";
        EXPECT_EQ(period, BalancedInterval(2, c.factor, 0));
    }
    gDifficulty = DIFF_NORMAL;
}

TEST_F(Stage5VolleysTest, CarrierGunShotAndLauncherFlyers)
{
    gBossSlot = -1;
    gScrollSpeed = 1.0;   // it enters the view the scroll brings in
    Enemy* c = SpawnEnemyOfType(64, 33, 0, nullptr, 0, 0, 0, 0, ViewToMapX(0.0), ViewToMapY(0.0));
    for (int i = 0; i < 10 && c->state == ENEMY_NEW; ++i) EnemyS5_TurretCarrier(c);
    ASSERT_EQ(c->state, ENEMY_ACTIVE);
    c->phase = 1;
    c->speed = 0.0;
    // Below and to one side, in that gun's arc, out of the view: its shots never reach it.
    // The right gun (list 4) covers 0..160, the left (list 3) 352..512.
    struct Side { double shipX; int gun; };
    for (const Side side : {Side{600.0, 4}, Side{-600.0, 3}}) {
        SCOPED_TRACE(testing::Message() << "gun " << side.gun);
        InitAllBullets();
        gPlayerMapX = ViewToMapX(side.shipX);
        gPlayerMapY = ViewToMapY(300.0);
        int period = -1;
        const std::vector<Fired> volley = FirstVolley(c, 13, 31.0, 400, &period);
        ASSERT_EQ(volley.size(), 1u);
        const Fired& s = volley[0];
        ASSERT_NE(s.piece, nullptr) << "from the muzzle 31 px out";
        EXPECT_EQ(s.piece, PieceA(c, side.gun));
        EXPECT_EQ(s.bullet.angle, WrapAngleInt(static_cast<int32_t>(s.piece->angle)));
        EXPECT_EQ(s.bullet.speed, 2.0 * BalancedBulletSpeed(0, 2.0));
        EXPECT_EQ(s.bullet.baseSpeed, 2.0);
        ASSERT_EQ(period, BalancedInterval(2, 40, 0));
        // Stopped on its next volley: the clock it fired on (one behind, it steps after
        // the gun) sits at the gun's own phase of the period.
        EXPECT_EQ((s.piece->fireClock - 1) % period, BalancedInterval(2, side.gun == 3 ? 10 : 30, 0));
    }

    // The launchers (list 1 at 352, list 2 at 160) each put out one shooting Flyer 30 px
    // out along their mount, every 80 balanced frames.
    for (int index : {1, 2}) {
        const Part* launcher = PieceA(c, index);
        ASSERT_NE(launcher, nullptr);
        std::vector<int> launched;
        for (int f = 0; f < 2 * BalancedInterval(2, 80, 0) + 2; ++f) {
            InitAllFlyers();
            Frame(c);
            for (const Flyer& fl : gFlyers) {
                if (fl.kind < 0) continue;
                const double x = launcher->mapX + 30.0 * gCosTable[static_cast<int>(launcher->angle)];
                const double y = launcher->mapY + 30.0 * gSinTable[static_cast<int>(launcher->angle)];
                if (std::fabs(fl.mapX - x) > 1e-6 || std::fabs(fl.mapY - y) > 1e-6) continue;
                EXPECT_EQ(fl.kind, 1);
                EXPECT_EQ(fl.angle, index == 1 ? 352.0 : 160.0);
                EXPECT_EQ((launcher->fireClock - 1) % BalancedInterval(2, 80, 0),
                          BalancedInterval(2, index == 1 ? 10 : 50, 0))
                    << "launcher " << index << " fired off its phase";
                launched.push_back(f);
            }
        }
        ASSERT_GE(launched.size(), 2u) << "launcher " << index;
        EXPECT_EQ(launched[1] - launched[0], BalancedInterval(2, 80, 0)) << "launcher " << index;
    }
}

}  // namespace
