// Stage 6 wall crusher: the bricks within reach break whatever their state, a crusher that
// cannot move breaks up on its fourth still frame, and its turret or centre takes it along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "playfield/angles.h"
#include "playfield/bullet_update.h"
#include "playfield/hit_detection.h"
#include "playfield/enemy_update.h"
#include "playfield/object_damage.h"
#include "playfield/part_update.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "stages/stage1-4/stage34_pieces.h"
#include "stages/stage5-8/stage6.h"
#include "stages/stage5-8/stage6_walls.h"
#include "tests/circle_probe.h"
#include "tests/map_fixture.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class Stage6CrusherTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gStage = 6;
        gStandardSet = STDSET_2;
        gScrollX = -1000.0;
        gScrollY = -1000.0;
        gScrollSpeed = 1.0;   // the view scrolls toward +x: a crusher in view has entered
        gScrollDir = 0;
        UseCollisionGrid(std::vector<std::vector<int>>(60, std::vector<int>(80, 0)));
    }

    void TearDown() override
    {
        gScrollSpeed = 0.0;
        ResetStageMapGrids();
        ObjectsTest::TearDown();
    }

    static Enemy* Crusher(int form, double viewX, double viewY, int32_t heading = 0)
    {
        Enemy* e = SpawnEnemyOfType(64, 27, static_cast<int16_t>(form), nullptr, heading, 0, 0, 0, ViewToMapX(viewX),
                                    ViewToMapY(viewY));
        e->state = ENEMY_NEW;
        // Straight into its set-up, as if it had come into view.
        for (int i = 0; i < 3 && e->state == ENEMY_NEW; ++i) EnemyS6_WallCrusher(e);
        return e;
    }

    // One frame of the crusher with its parts; the bullets they made move on the next.
    static void Frame(Enemy* e)
    {
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        UpdateEnemy(e, e->slotIndex);
    }

    // The glow and the beam hang 32 ahead of the turret's centre along its angle, mode 16,
    // moving out at their own speed.
    static void ExpectTiedToTheTurret(const Bullet* b, const Part* turret, double speed)
    {
        EXPECT_EQ(b->parentPart, turret);
        EXPECT_EQ(b->offsetX, 32.0);
        EXPECT_EQ(b->offsetY, 0.0);
        EXPECT_EQ(b->mode, 16);
        EXPECT_EQ(b->speed, speed);
        EXPECT_EQ(b->baseSpeed, speed);
        EXPECT_EQ(b->angle, WrapAngleInt(static_cast<int32_t>(turret->angle)));
    }

    static const Bullet* NewBullet(int32_t type)
    {
        for (const Bullet& b : gBullets)
            if (b.state == BULLET_NEW && b.typeId == type) return &b;
        return nullptr;
    }

    // A regenerating wall's spawner at the view's origin, its block and the block's bricks
    // set up and standing.
    static std::vector<Part*> WallOfFourBricks()
    {
        Enemy* spawner = SpawnEnemy(33, 0, 0, nullptr, 0, 0, 1, ViewToMapX(0.0), ViewToMapY(0.0));
        EnemyS6_RegenWallSpawner(spawner);
        for (Enemy& e : gEnemies)
            if (e.typeId == 26 && e.parent == spawner) EnemyS6_RegenWallBlock(&e);
        std::vector<Part*> bricks;
        for (Part& p : gParts)
            if (p.typeId == 26) {
                PartS6_RegenWallPiece(&p);
                PartS6_RegenWallPiece(&p);
                bricks.push_back(&p);
            }
        return bricks;
    }
};

TEST_F(Stage6CrusherTest, BreaksEveryBrickWithinReachWhateverItsState)
{
    const std::vector<Part*> bricks = WallOfFourBricks();
    ASSERT_EQ(bricks.size(), 4u);
    // An obstacle gone since leaves its entry in the table empty.
    ASSERT_LT(gObstacleCount, OBSTACLE_TABLE_SIZE);
    gObstacleTable[gObstacleCount++] = OBSTACLE_ENTRY_FREE;
    bricks[1]->state = PART_FINISHED;   // already broken: its wait starts again
    Enemy* probe = MakeEnemy(200, 0.0, 0.0);
    probe->viewX = bricks[0]->viewX;
    probe->viewY = bricks[0]->viewY;
    probe->mapX = ViewToMapX(probe->viewX);
    probe->mapY = ViewToMapY(probe->viewY);
    probe->velX = probe->velY = 0.0;
    MoveAndBreakRegenWalls(probe, 16);
    for (const Part* b : bricks) {
        const double dx = b->viewX - probe->viewX, dy = b->viewY - probe->viewY;
        const bool inReach = dx * dx + dy * dy < (32.0 + 16.0) * (32.0 + 16.0);
        EXPECT_EQ(b->state == PART_DYING, inReach) << b->listIndex;
    }
    EXPECT_EQ(bricks[0]->state, PART_DYING);
}

// Driven through its own update, a crusher breaks the bricks within 32 of its edge: its
// reach is 24 for the large form, 16 for the small one. Held still here, half a pixel
// inside or outside that reach of the block's first brick.
TEST_F(Stage6CrusherTest, ItsOwnReachBreaksBricksBySize)
{
    struct Case { int form; double reach; double off; };
    const Case cases[] = {{1, 24.0, -0.5}, {1, 24.0, 0.5}, {0, 16.0, -0.5}, {0, 16.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << ", " << c.off << " from the reach");
        InitAllEnemies();
        InitAllParts();
        FreeAllObstacles();
        const std::vector<Part*> bricks = WallOfFourBricks();
        ASSERT_EQ(bricks.size(), 4u);
        double left = bricks[0]->viewX;
        for (const Part* b : bricks) left = std::min(left, b->viewX);
        const Part* first = bricks[0];
        for (const Part* b : bricks)
            if (b->viewX == left) first = b;
        Enemy* e = Crusher(c.form, first->viewX - (32.0 + c.reach) - c.off, first->viewY, 512);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        e->speed = -0.1;   // brought to a stand by this frame's speed-up
        Frame(e);
        for (const Part* b : bricks) {
            const double dx = b->viewX - e->viewX, dy = b->viewY - e->viewY;
            EXPECT_EQ(b->state == PART_DYING, dx * dx + dy * dy < (32.0 + c.reach) * (32.0 + c.reach)) << b->listIndex;
        }
        EXPECT_EQ(first->state == PART_DYING, c.off < 0.0);
    }
}

// In the open the crusher speeds up by 0.1 a frame from its starting speed to its top speed
// (0.9 to 2.4 large, 1.4 to 3.2 small) and spins: the large form from 15 down to 2 x the
// difficulty + 7, by 1 on every third frame, the small one at 12; clockwise while it heads
// right-down or left-up, the other way otherwise.
TEST_F(Stage6CrusherTest, InTheOpenItSpeedsUpToItsTopAndItsSpinSettlesOnItsRate)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    struct Case { int form; int32_t heading; uint16_t difficulty; double start, top; int spin0, spin; };
    // Headings on each side of each quarter's edge, and across the difficulties.
    const Case cases[] = {{1, 255, DIFF_EASY, 0.9, 2.4, 15, 7},     {1, 256, DIFF_INSANE, 0.9, 2.4, -15, -13},
                          {1, 511, DIFF_HARD, 0.9, 2.4, -15, -11},  {1, 512, DIFF_NORMAL, 0.9, 2.4, 15, 9},
                          {1, 900, DIFF_ULTRA, 0.9, 2.4, -15, -15}, {0, 767, DIFF_NORMAL, 1.4, 3.2, 12, 12},
                          {0, 768, DIFF_EASY, 1.4, 3.2, -12, -12},  {0, 0, DIFF_HARD, 1.4, 3.2, 12, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << ", heading " << c.heading);
        InitAllEnemies();
        InitAllParts();
        gDifficulty = c.difficulty;
        Enemy* e = Crusher(c.form, 0.0, 0.0, c.heading);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->speed, c.start);
        double speed = c.start;
        int spin = c.spin0, sinceChange = 0, changes = 0, atTop = 0;
        for (int f = 0; f < 60; ++f) {   // still well inside the view
            const double x = e->viewX, y = e->viewY;
            const int16_t angle = e->angle;
            UpdateEnemy(e, e->slotIndex);
            ASSERT_EQ(e->state, ENEMY_ACTIVE);
            speed = toward(speed, 0.1, c.top);
            EXPECT_NEAR(e->speed, speed, 1e-9) << "frame " << f;
            EXPECT_NEAR(std::hypot(e->viewX - x, e->viewY - y), speed, 1e-9) << "frame " << f;
            atTop += e->speed == c.top;
            const int d = ((e->angle - angle) % 1024 + 1024 + 512) % 1024 - 512;
            if (d != spin) {
                EXPECT_EQ(d, spin + (c.spin > spin ? 1 : -1)) << "by 1 toward its rate, frame " << f;
                if (changes > 0) {
                    EXPECT_EQ(sinceChange, 3) << "every third frame, frame " << f;
                }
                ++changes;
                sinceChange = 0;
                spin = d;
            }
            ++sinceChange;
        }
        EXPECT_EQ(spin, c.spin) << "it settles on its rate";
        EXPECT_EQ(changes, std::abs(c.spin - c.spin0));
        EXPECT_GT(atTop, 20);
    }
    gDifficulty = DIFF_NORMAL;
}

// A bounce stops the crusher and its spin in the frame it meets the wall, heading back the
// other way; from the next frame it speeds up by 0.1 again and its spin picks up by 1 every
// third frame toward the rate for its new heading.
TEST_F(Stage6CrusherTest, ABounceStopsItAndItsSpinAndBothPickUpAgain)
{
    const auto toward = [](double from, double step, double goal) {
        return std::abs(goal - from) <= step ? goal : from + (goal > from ? step : -step);
    };
    // A wall across the way, about 100 pixels right of where it starts.
    std::vector<std::vector<int>> rows(60, std::vector<int>(80, 0));
    const int column = static_cast<int>(ViewToMapX(100.0)) / 32;
    for (auto& row : rows) row[column] = 1;
    UseCollisionGrid(rows);
    Enemy* e = Crusher(1, 0.0, 0.0, 0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    int bounced = -1;
    double speed = e->speed;
    int spin = 15, sinceChange = 0, changes = 0;
    for (int f = 0; f < 150; ++f) {
        const double heading = e->angleF;
        const int16_t angle = e->angle;
        UpdateEnemy(e, e->slotIndex);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        const int d = ((e->angle - angle) % 1024 + 1024 + 512) % 1024 - 512;
        if (bounced < 0 && e->angleF != heading) {
            bounced = f;
            EXPECT_EQ(e->angleF, 512.0) << "straight back";
            EXPECT_EQ(e->speed, 0.0);
            EXPECT_EQ(d, 0) << "its spin stopped";
            speed = 0.0;
            spin = 0;
            sinceChange = 0;
            continue;
        }
        speed = toward(speed, 0.1, 2.4);
        EXPECT_NEAR(e->speed, speed, 1e-9) << "frame " << f;
        if (bounced < 0) continue;
        ++sinceChange;
        if (d != spin) {
            EXPECT_EQ(d, spin + 1) << "frame " << f;
            EXPECT_LE(sinceChange, 3) << "frame " << f;
            if (changes > 0) {
                EXPECT_EQ(sinceChange, 3) << "frame " << f;
            }
            ++changes;
            sinceChange = 0;
            spin = d;
        }
    }
    ASSERT_GE(bounced, 0);
    EXPECT_EQ(spin, 9) << "NORMAL: 2 x 1 + 7, turning the way its new heading gives";
    EXPECT_EQ(changes, 9);
    EXPECT_EQ(speed, 2.4);
}

// Driving out of the view it goes once it is more than its margin outside: 72 px for the
// large form, 48 for the small one.
TEST_F(Stage6CrusherTest, LeavingTheViewItGoesOnceItsMarginOutside)
{
    struct Case { int form; double margin; };
    const Case cases[] = {{1, 72.0}, {0, 48.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Crusher(c.form, 300.0, 0.0, 0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        double last = e->viewX;
        for (int f = 0; f < 200 && e->state == ENEMY_ACTIVE; ++f) {
            last = e->viewX;
            UpdateEnemy(e, e->slotIndex);
        }
        ASSERT_EQ(e->state, ENEMY_REMOVE);
        EXPECT_LE(last, 384.0 + c.margin) << "still there the frame before";
        EXPECT_GT(e->viewX, 384.0 + c.margin);
    }
}

TEST_F(Stage6CrusherTest, PinnedCrusherBreaksUpOnItsFourthStillFrame)
{
    // Walls all round: every move is refused.
    std::vector<std::vector<int>> rows(60, std::vector<int>(80, 1));
    UseCollisionGrid(rows);
    Enemy* e = Crusher(0, 0.0, 0.0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    int frames = 0;
    while (e->state == ENEMY_ACTIVE && frames < 20) {
        EnemyS6_WallCrusher(e);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(e->state, ENEMY_DYING);
    EnemyS6_WallCrusher(e);
    EXPECT_EQ(e->state, ENEMY_REMOVE);
    EXPECT_EQ(gScore, 0);
}

// The small form, whatever sub-type other than the large one placed it, shows its small
// cell and carries a half ring of thirteen guns on a radius of 25 facing -x, each pointing
// outward; they fire together, each shot from its gun along its gun, turned with the spin.
TEST_F(Stage6CrusherTest, SmallFormsGunsFireTogetherFromTheirPlacesOnTheHalfRing)
{
    for (int form : {0, 2}) {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Crusher(form, 0.0, 0.0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE) << form;
        EXPECT_EQ(e->frame, 0) << form;
        // Index -> its place on the body, and the angle it points at (body angle 0).
        struct Gun { int index; double dx, dy; int32_t angle; };
        std::vector<Gun> guns = {{1, -25.0, 0.0, 512}};
        for (int k = 1; k <= 6; ++k)
            for (int side : {-1, 1}) {
                const int32_t a = 512 + side * 52 * k;
                guns.push_back({2 * k + (side > 0 ? 1 : 0), std::trunc(25.0 * std::cos(a * M_PI / 512.0)),
                                std::trunc(25.0 * std::sin(a * M_PI / 512.0)), a});
            }
        std::vector<const Bullet*> shots;
        for (int f = 0; f < 80 && shots.empty(); ++f) {
            UpdateEnemy(e, e->slotIndex);
            for (int i = 0; i < e->partCountA; ++i)
                if (Part* p = PieceA(e, i)) UpdatePart(p);
            for (const Bullet& b : gBullets)
                if (b.state == BULLET_NEW) shots.push_back(&b);
        }
        ASSERT_EQ(shots.size(), guns.size()) << form;
        for (const Gun& g : guns) {
            const int32_t angle = WrapAngleInt(e->angle + g.angle);
            const Bullet* shot = nullptr;
            for (const Bullet* b : shots)
                if (b->angle == angle) shot = b;
            ASSERT_NE(shot, nullptr) << "form " << form << ", gun " << g.index;
            EXPECT_NEAR(shot->mapX, RotateOffsetX(e->mapX, g.dx, g.dy, e->angle), 1e-6) << "form " << form << ", gun " << g.index;
            EXPECT_NEAR(shot->mapY, RotateOffsetY(e->mapY, g.dx, g.dy, e->angle), 1e-6) << "form " << form << ", gun " << g.index;
        }
    }
}

TEST_F(Stage6CrusherTest, EachGunTakesHitsOnASmallCircleRightOnItsCentre)
{
    Enemy* e = Crusher(0, 0.0, 0.0);
    ASSERT_EQ(e->state, ENEMY_ACTIVE);
    int guns = 0;
    for (int i = 0; i < e->partCountA; ++i) {
        Part* p = PieceA(e, i);
        if (p == nullptr || p->frame != 1 || p->state != PART_NEW) continue;
        // A reused record may carry another part's circle: the gun must set its own.
        p->hitOffsetX[0] = p->hitOffsetY[0] = 5;
        PartS6_BeamTurret(p);
        EXPECT_EQ(p->hitRadius[0], 6) << i;
        EXPECT_EQ(p->hitOffsetX[0], 0) << i;
        EXPECT_EQ(p->hitOffsetY[0], 0) << i;
        ++guns;
    }
    EXPECT_EQ(guns, 13);
}

TEST_F(Stage6CrusherTest, LosingItsTurretOrCentreEndsIt)
{
    for (int form : {1, 0}) {
        InitAllEnemies();
        InitAllParts();
        Enemy* e = Crusher(form, 0.0, 0.0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        EXPECT_EQ(e->partCountA, form == 1 ? 1 : 14);
        Part* core = PieceA(e, 0);
        PartS6_BeamTurret(core);
        ASSERT_EQ(core->hitPoints, form == 1 ? 240 : 60);
        DamagePart(core, core->hitPoints);
        PartS6_BeamTurret(core);
        EXPECT_EQ(e->state, ENEMY_DYING) << form;
        PartS6_BeamTurret(core);
        EXPECT_EQ(core->state, PART_REMOVE);
    }
}

// The large form's turret and the small form's centre: a part of the crusher's own kind,
// met by shots on its three circles turned with the body, holding 240 and 60 hit points,
// drawn while within 48 of the view; the ship that rams it hurts it, not the body.
TEST_F(Stage6CrusherTest, ItsTurretAndCentreAreMetOnTheirCirclesAndTakeTheRam)
{
    struct Case { int form; int cell; int hitPoints; std::vector<ProbeCircle> circles; };
    const Case cases[] = {
        {1, 2, 240, {{17, 0, 17}, {12, -17, 12}, {12, 17, 12}}},
        {0, 0, 60, {{11, 0, 11}, {8, -11, 8}, {8, 11, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Crusher(c.form, 0.0, 0.0, 0);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        for (int f = 0; f < 3; ++f) Frame(e);
        Part* core = PieceA(e, 0);
        ASSERT_NE(core, nullptr);
        EXPECT_EQ(core->typeId, 27);
        EXPECT_EQ(core->frame, c.cell);
        EXPECT_EQ(core->state, PART_ACTIVE);
        EXPECT_EQ(core->radius, 48.0);
        EXPECT_EQ(core->hitPoints, c.hitPoints);
        EXPECT_NE(e->angle, 0) << "turned by its spin";
        ExpectMetExactlyWithinCircles(core->mapX, core->mapY, core->drawAngle, false, c.circles, [&](double px, double py) {
            return HitTestPartCircles(core, CIRCLE_PROBE_RADIUS, px, py, nullptr, nullptr, nullptr) != NO_HIT;
        });
        // The ship inside the far edge of the part's first circle, clear of the body's own.
        const double reach = c.circles[0].dx + c.circles[0].radius - 1;
        const double x = RotateOffsetX(core->mapX, reach, 0.0, core->drawAngle);
        const double y = RotateOffsetY(core->mapY, reach, 0.0, core->drawAngle);
        TestPlayerContact(e, x - gPlayerHitOffsetX, y - gPlayerHitOffsetY);
        EXPECT_GT(gDeathTimer, 0) << "the ram costs the ship";
        if (c.hitPoints > 128) {
            EXPECT_EQ(core->hitPoints, c.hitPoints - 128);
        } else {
            EXPECT_EQ(core->state, PART_DYING);
        }
        gDeathTimer = 0;
    }
}

// The turret charges once, on its own age by the difficulty (12 times the fire parameter of
// the middle column over a thousand, unblended: 86, 67, 49, 30 and 23 frames from EASY to
// ULTRA) with the charge sound and its muzzle glow, and its beam comes on 20 frames later.
TEST_F(Stage6CrusherTest, TheTurretChargesAtItsDifficultysAgeAndBeamsTwentyFramesLater)
{
    struct Case { uint16_t difficulty; int charge; };
    const Case cases[] = {{DIFF_EASY, 86}, {DIFF_NORMAL, 67}, {DIFF_HARD, 49}, {DIFF_INSANE, 30}, {DIFF_ULTRA, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
        gDifficulty = c.difficulty;
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Crusher(1, -300.0, -150.0, 128);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        int charge = -1, beam = -1, charges = 0;
        const Bullet* glow = nullptr;
        SoundRequests sounds;
        for (int f = 0; f < 150 && e->state == ENEMY_ACTIVE; ++f) {
            SoundRequests::Clear();
            Frame(e);
            // The age it acted on, raised after each update.
            const int age = PieceA(e, 0)->age - 1;
            if (const Bullet* made = NewBullet(4)) {
                ++charges;
                charge = age;
                glow = made;
                EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{27 + 16}) << "the second set's charge sound";
                ExpectTiedToTheTurret(made, PieceA(e, 0), 40.0);
            }
            if (const Bullet* made = NewBullet(9)) {
                beam = age;
                ExpectTiedToTheTurret(made, PieceA(e, 0), 15.0);
                EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{30 + 16}) << "the second set's beam sound";
            }
            // Full until the beam comes on, the glow then fades by 16 a frame.
            if (glow && beam >= 0 && age <= beam + 3) {
                EXPECT_EQ(glow->alpha, 255 - 16 * (age - beam)) << "age " << age;
            }
        }
        EXPECT_EQ(charges, 1);
        EXPECT_EQ(charge, c.charge);
        EXPECT_EQ(beam, c.charge + 20);
    }
    gDifficulty = DIFF_NORMAL;
}

// The glow and the beam are made aside, at map (40, 0); their own first update puts each,
// with its tail, 32 ahead of the turret along the angle it was fired at.
TEST_F(Stage6CrusherTest, TheGlowAndTheBeamTakeTheirPlaceOnTheTurretOnTheirFirstUpdate)
{
    for (const int32_t type : {4, 9}) {
        SCOPED_TRACE(testing::Message() << "bullet type " << type);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Crusher(1, 0.0, -150.0, 128);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        const Bullet* made = nullptr;
        for (int f = 0; f < 150 && !made; ++f) {
            Frame(e);
            made = NewBullet(type);
        }
        ASSERT_NE(made, nullptr);
        const Bullet& b = *made;
        EXPECT_EQ(b.mapX, 40.0);
        EXPECT_EQ(b.mapY, 0.0);
        EXPECT_EQ(b.tailMapX, 40.0);
        EXPECT_EQ(b.tailMapY, 0.0);
        const Part* turret = PieceA(e, 0);
        const double x = RotateOffsetX(turret->mapX, 32.0, 0.0, b.angle);
        const double y = RotateOffsetY(turret->mapY, 32.0, 0.0, b.angle);
        ASSERT_GT(std::hypot(x - 40.0, y), 100.0) << "the turret stands well apart from where they are made";
        UpdateBulletRange(0, BULLET_POOL_SIZE);
        EXPECT_EQ(b.state, BULLET_ACTIVE);
        EXPECT_DOUBLE_EQ(b.mapX, x);
        EXPECT_DOUBLE_EQ(b.mapY, y);
        EXPECT_DOUBLE_EQ(b.tailMapX, x);
        EXPECT_DOUBLE_EQ(b.tailMapY, y);
    }
}

// Once on, the beam holds as long as the turret stays within 384 of the view's middle
// across; once the turret has been further out it fades and goes. Driving straight down on
// the line x = 384 or -384 is still within; half a pixel further is not.
TEST_F(Stage6CrusherTest, TheBeamHoldsWhileTheTurretStaysWithinTheViewsEdge)
{
    struct Case { double x; bool holds; };
    const Case cases[] = {{384.0, true}, {-384.0, true}, {384.5, false}, {-384.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        Enemy* e = Crusher(1, 0.0, -200.0, 256);
        ASSERT_EQ(e->state, ENEMY_ACTIVE);
        const Bullet* beam = nullptr;
        for (int f = 0; f < 100 && !beam; ++f) {
            Frame(e);
            beam = NewBullet(9);
        }
        ASSERT_NE(beam, nullptr);
        const int slot = static_cast<int>(beam - gBullets);
        // Once the turret's recoil has settled it stands on the body's centre; then the body
        // is put on the line.
        for (int f = 0; f < 40; ++f) Frame(e);
        ASSERT_EQ(PieceA(e, 0)->recoil, 0.0);
        e->mapX = ViewToMapX(c.x);
        e->viewX = c.x;
        for (int f = 0; f < 60; ++f) {
            Frame(e);
            ASSERT_EQ(e->state, ENEMY_ACTIVE);
            ASSERT_EQ(PieceA(e, 0)->viewX, c.x);
        }
        EXPECT_EQ(gBullets[slot].state != BULLET_REMOVE && gBullets[slot].typeId == 9, c.holds);
    }
}

}  // namespace
