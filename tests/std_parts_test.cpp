// The stage-independent part behaviours: which guns fire by difficulty and
// skill, the jumping walker's laser timeline with both heads, the cannon's burst and the
// strider's volleys and charge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/balance_table.h"
#include "core/play_state.h"
#include "core/run_state.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/balance_access.h"
#include "playfield/part_placement.h"
#include "playfield/part_update.h"
#include "playfield/rotated_offsets.h"
#include "playfield/spawn_interface.h"
#include "playfield/trig_lookup.h"
#include "tests/objects_fixture.h"
#include "tests/sound_requests.h"

namespace {

class StdPartsTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gBalance = kBuiltInBalance;
        gDifficulty = DIFF_NORMAL;
        gTotalSkillLevel = 12;
        gPlayerMapX = 200;   // in the view, to the owner's left (-x)
        gPlayerMapY = 192;
    }
    void TearDown() override
    {
        gDifficulty = DIFF_NORMAL;
        gStandardSet = STDSET_1;
        ObjectsTest::TearDown();
    }

    // A carrier at the view's centre, facing -x, with one part of the type in list A. The
    // swarm and spray guns fire along the carrier's angle once its phase lets them.
    static Part* GunOn(int16_t type, int16_t frame, int16_t ownerAngle = 0, int16_t ownerPhase = 0)
    {
        Enemy* e = MakeEnemy(200, 384, 192);
        e->angle = ownerAngle;
        e->phase = ownerPhase;
        e->turnFrame = 0;
        AttachPart(0, type, e, 0.0, 0.0, 512, nullptr, frame);
        Part* p = &gParts[e->partsA[0]];
        p->brightness = 255;
        return p;
    }

    // Empty pools for the next case of a table, on its set and difficulty.
    static void StartCase(uint16_t set, uint16_t difficulty)
    {
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gStandardSet = set;
        gDifficulty = difficulty;
    }

    static int CountBullets(int32_t type = -1)
    {
        int n = 0;
        for (const Bullet& b : gBullets) n += b.typeId >= 0 && (type < 0 || b.typeId == type);
        return n;
    }
};

}  // namespace

TEST_F(StdPartsTest, GunFiresByDifficultyAndSkill)
{
    struct Case {
        const char* name;
        uint16_t set;
        int16_t type, frame;
        uint16_t difficulty;
        int32_t skill;
        bool fires;
        int16_t ownerPhase = 0;
    };
    const Case cases[] = {
        {"pod gun, NORMAL, skill 9", STDSET_1, 0, 0, DIFF_NORMAL, 9, true},
        {"pod gun, NORMAL, skill 8", STDSET_1, 0, 0, DIFF_NORMAL, 8, false},
        {"pod gun, EASY", STDSET_1, 0, 0, DIFF_EASY, 12, false},
        {"bouncer gun, NORMAL", STDSET_1, 1, 0, DIFF_NORMAL, 0, true},
        {"bouncer gun, EASY", STDSET_1, 1, 0, DIFF_EASY, 12, false},
        {"walker gun, NORMAL", STDSET_1, 3, 0, DIFF_NORMAL, 0, true},
        {"walker gun, EASY", STDSET_1, 3, 0, DIFF_EASY, 12, false},
        {"cannon, NORMAL", STDSET_1, 11, 8, DIFF_NORMAL, 0, true},
        {"cannon, EASY", STDSET_1, 11, 8, DIFF_EASY, 0, true},
        {"mortar, NORMAL", STDSET_1, 13, 8, DIFF_NORMAL, 0, true},
        {"mortar, EASY", STDSET_1, 13, 8, DIFF_EASY, 0, true},
        {"leg-walker gun, NORMAL", STDSET_2, 14, 6, DIFF_NORMAL, 0, true},
        {"leg-walker gun, EASY", STDSET_2, 14, 6, DIFF_EASY, 12, false},
        {"aimed pod gun, HARD", STDSET_2, 17, 0, DIFF_HARD, 0, true},
        {"aimed pod gun, EASY", STDSET_2, 17, 0, DIFF_EASY, 12, false},
        {"swarm gun, carrier's phase 0", STDSET_2, 12, 0, DIFF_NORMAL, 12, false, 0},
        {"spray gun, carrier's phase 1", STDSET_2, 16, 0, DIFF_NORMAL, 12, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase(c.set, c.difficulty);
        gTotalSkillLevel = c.skill;
        Part* p = GunOn(c.type, c.frame, 0, c.ownerPhase);
        for (int frame = 0; frame < 400; ++frame) UpdatePart(p);
        EXPECT_EQ(CountBullets() > 0, c.fires);
    }
}

// What each gun fires: its first shot's kind, speed (twice the balanced base speed) and
// angle (at the ship straight ahead to the left, unless it fires along its carrier or in a
// fan), how many shots its first sequence lets out, and the frames from the first
// sequence's first shot to the next one's, which the difficulty's fire-period column
// stretches. Guns whose shot waits for a hatch opening on every third count keep that
// spacing only to within the hatch's step.
TEST_F(StdPartsTest, EachGunsFirstShotAndItsPeriodByDifficulty)
{
    struct Case {
        const char* name;
        uint16_t set;
        int16_t type, frame;
        uint16_t difficulty;
        int32_t kind;
        double baseSpeed;
        int shots;
        int period;
        std::vector<double> firstAngles = {512.0};
        int16_t ownerAngle = 0, ownerPhase = 0;
        int periodSlack = 0;
    };
    const Case cases[] = {
        {"pod gun, NORMAL", STDSET_1, 0, 0, DIFF_NORMAL, 5, 2.8, 1, 7700 * 32 / 1000},
        {"pod gun, HARD", STDSET_1, 0, 0, DIFF_HARD, 5, 2.8, 1, 5500 * 32 / 1000},
        {"bouncer gun, NORMAL", STDSET_1, 1, 0, DIFF_NORMAL, 1, 2.5, 1, 7700 * 48 / 1000},
        {"bouncer gun, INSANE", STDSET_1, 1, 0, DIFF_INSANE, 1, 2.5, 1, 3300 * 48 / 1000},
        {"walker gun, NORMAL", STDSET_1, 3, 0, DIFF_NORMAL, 10, 2.5, 1, 7700 * 64 / 1000},
        {"walker gun, ULTRA", STDSET_1, 3, 0, DIFF_ULTRA, 10, 2.5, 1, 2450 * 64 / 1000},
        // The cannon holds its clock at 0 through its 47-frame burst: the next burst waits
        // for the phase after the cooldown of a whole period.
        {"cannon, EASY", STDSET_1, 11, 8, DIFF_EASY, 13, 3.0, 8, 9900 * 64 / 1000 + 9900 * 32 / 1000 + 47},
        {"cannon, HARD", STDSET_1, 11, 8, DIFF_HARD, 13, 3.0, 8, 5500 * 64 / 1000 + 5500 * 32 / 1000 + 47},
        {"leg-walker gun, NORMAL", STDSET_2, 14, 6, DIFF_NORMAL, 10, 2.5, 1, 7700 * 28 / 1000},
        {"leg-walker gun, HARD", STDSET_2, 14, 6, DIFF_HARD, 10, 2.5, 1, 5500 * 28 / 1000},
        // Its shot waits for the frame to open on ages divisible by 3, so its spacing is
        // the period rounded to that step: no exact period to pin.
        {"aimed pod gun, NORMAL", STDSET_2, 17, 0, DIFF_NORMAL, 0, 4.9, 1, -1},
        // The swarm gun fires along its carrier while the carrier's phase is above 0, on
        // EASY at twice the period; both periods here are whole hatch steps.
        {"swarm gun, EASY", STDSET_2, 12, 0, DIFF_EASY, 12, 2.8, 1, 9900 * 40 / 1000, {600.0}, 600, 1},
        {"swarm gun, INSANE", STDSET_2, 12, 0, DIFF_INSANE, 12, 2.8, 1, 3300 * 20 / 1000, {600.0}, 600, 1},
        // The spray gun fans out four pairs, the first at 576 and 448, on the second
        // fire-period column, once the carrier's phase is 2.
        {"spray gun, NORMAL", STDSET_2, 16, 0, DIFF_NORMAL, 7, 2.8, 8, 5650 * 64 / 1000, {576.0, 448.0}, 0, 2, 2},
        {"spray gun, HARD", STDSET_2, 16, 0, DIFF_HARD, 7, 2.8, 8, 4100 * 64 / 1000, {576.0, 448.0}, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase(c.set, c.difficulty);
        gPlayerMapX = -3000;
        Part* p = GunOn(c.type, c.frame, c.ownerAngle, c.ownerPhase);
        std::vector<int> shotFrames;   // one entry per shot
        // The second set's swarm and spray guns open their hatch a cell every third count up
        // to cell 3, where they fire, and shut it the same way.
        const bool hatch = c.type == 12 || c.type == 16;
        int16_t cell = static_cast<int16_t>(p->frame);
        for (int frame = 0; frame < 2000 && static_cast<int>(shotFrames.size()) <= c.shots; ++frame) {
            const int before = CountBullets();
            UpdatePart(p);
            if (hatch && p->frame != cell) {
                EXPECT_EQ(std::abs(p->frame - cell), 1) << "frame " << frame;
                EXPECT_EQ(p->workInts[0] % 3, 0) << "frame " << frame;
                EXPECT_LE(p->frame, 3) << "frame " << frame;
                cell = static_cast<int16_t>(p->frame);
            }
            if (hatch && shotFrames.empty() && CountBullets() > before) {
                EXPECT_EQ(p->frame, 3) << "open when it fires";
            }
            if (shotFrames.empty() && CountBullets() > before) {
                std::vector<double> angles;
                for (const Bullet& b : gBullets) {
                    if (b.typeId < 0) continue;
                    EXPECT_EQ(b.typeId, c.kind);
                    EXPECT_EQ(b.baseSpeed, c.baseSpeed);
                    EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, c.baseSpeed));
                    angles.push_back(b.angle);
                }
                ASSERT_EQ(angles.size(), c.firstAngles.size());
                for (size_t i = 0; i < angles.size(); ++i) EXPECT_EQ(angles[i], c.firstAngles[i]) << "shot " << i;
            }
            for (int n = before; n < CountBullets(); ++n) shotFrames.push_back(frame);
        }
        ASSERT_GT(static_cast<int>(shotFrames.size()), c.shots);
        // The shot after the first sequence's last opens the next sequence.
        if (c.period > 0) {
            EXPECT_NEAR(shotFrames[static_cast<size_t>(c.shots)] - shotFrames[0], c.period, c.periodSlack);
            EXPECT_LT(shotFrames[static_cast<size_t>(c.shots) - 1] - shotFrames[0], c.period / 2);
        }
    }
}

// The guns that ride a pod or a walker, facing either way: every shot of the first
// sequence leaves its muzzle (out along the gun, and to the side away from the owner's
// facing) along the gun, at the ship straight ahead within the facing's arc, or for the
// mortar at its raise angle; kind and speed (the mortar's 8.0 is not scaled); each shot
// pulls the gun back by its recoil.
TEST_F(StdPartsTest, RidingGunsFireFromTheirMuzzleFacingEitherWay)
{
    struct Case {
        const char* name;
        uint16_t set;
        int16_t type, frame;
        int16_t turnFrame;   // 0: the owner faces -x; 3: +x
        int32_t kind;
        double base;
        bool scaled;
        double along, side;
        int angle;
        size_t shots;
        int apart;           // frames between the shots of a sequence
        double recoil;       // how far each shot pulls the gun back
    };
    const Case cases[] = {
        {"pod gun, ship to the left", STDSET_1, 0, 0, 0, 5, 2.8, true, 13.0, 0.0, 512, 1, 0, 6.0},
        {"pod gun, ship to the right", STDSET_1, 0, 0, 3, 5, 2.8, true, 13.0, 0.0, 0, 1, 0, 6.0},
        {"bouncer gun, facing -x", STDSET_1, 1, 0, 0, 1, 2.5, true, 21.0, -4.0, 512, 1, 0, 6.0},
        {"bouncer gun, facing +x", STDSET_1, 1, 0, 3, 1, 2.5, true, 21.0, 4.0, 0, 1, 0, 6.0},
        {"walker gun, facing -x", STDSET_1, 3, 0, 0, 10, 2.5, true, 48.0, -11.0, 512, 1, 0, 6.0},
        {"walker gun, facing +x", STDSET_1, 3, 0, 3, 10, 2.5, true, 48.0, 11.0, 0, 1, 0, 6.0},
        {"cannon, facing -x", STDSET_1, 11, 8, 0, 13, 3.0, true, 86.0, -6.0, 512, 8, 4, 6.0},
        {"cannon, facing +x", STDSET_1, 11, 8, 3, 13, 3.0, true, 86.0, 6.0, 0, 8, 4, 6.0},
        {"mortar, facing -x", STDSET_1, 13, 8, 0, 6, 8.0, false, 55.0, -16.0, 672, 8, 8, 6.0},
        {"mortar, facing +x", STDSET_1, 13, 8, 3, 6, 8.0, false, 55.0, 16.0, 864, 8, 8, 6.0},
        {"leg-walker A gun, facing -x", STDSET_2, 14, 6, 0, 10, 2.5, true, 21.0, 0.0, 512, 1, 0, 2.0},
        {"leg-walker A gun, facing +x", STDSET_2, 14, 6, 3, 10, 2.5, true, 21.0, 0.0, 0, 1, 0, 2.0},
        {"leg-walker B gun, facing -x", STDSET_2, 15, 6, 0, 10, 2.5, true, 21.0, 0.0, 512, 1, 0, 2.0},
        {"leg-walker B gun, facing +x", STDSET_2, 15, 6, 3, 10, 2.5, true, 21.0, 0.0, 0, 1, 0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase(c.set, DIFF_NORMAL);
        gPlayerMapX = c.turnFrame > 1 ? 3384 : -3000;   // straight ahead, far away
        gPlayerMapY = 192;
        Part* p = GunOn(c.type, c.frame);
        p->owner->turnFrame = c.turnFrame;
        size_t shots = 0;
        int last = -1;
        for (int frame = 0; frame < 2000 && shots < c.shots; ++frame) {
            UpdatePart(p);
            for (Bullet& b : gBullets) {
                if (b.typeId < 0 || b.state != BULLET_NEW) continue;
                SCOPED_TRACE(testing::Message() << "shot " << shots);
                if (shots > 0) {
                    EXPECT_EQ(frame - last, c.apart) << "one sequence";
                }
                last = frame;
                ++shots;
                EXPECT_EQ(b.typeId, c.kind);
                EXPECT_EQ(b.angle, c.angle);
                EXPECT_EQ(b.baseSpeed, c.base);
                EXPECT_DOUBLE_EQ(b.speed, c.scaled ? 2.0 * BalancedBulletSpeed(0, c.base) : c.base);
                EXPECT_NEAR(b.mapX, RotateOffsetX(p->mapX, c.along, c.side, c.angle), 1e-9);
                EXPECT_NEAR(b.mapY, RotateOffsetY(p->mapY + p->drawOffsetY, c.along, c.side, c.angle), 1e-9);
                EXPECT_DOUBLE_EQ(p->recoil, c.recoil - 0.5) << "eased back 0.5 in the frame it fired";
                b.state = BULLET_ACTIVE;   // seen
            }
        }
        EXPECT_EQ(shots, c.shots);
    }
}

// A gun riding a walker is placed on it, then lowered by its owner's draw offset, raised
// by twice its lift's bob and pulled back by its recoil, the three terms summed in that
// order (a replay is bit-exact only when they are).
TEST_F(StdPartsTest, ARidingGunTakesItsOwnersOffsetItsLiftAndItsRecoilInThatOrder)
{
    const struct {
        int16_t angleOffset;
        int16_t drawOffsetY;
        double angle, recoil;
    } cases[] = {{0, 4, 741.0, 5.5}, {53, -5, 593.0, 5.5}, {106, -8, 704.0, 1.5}, {106, -2, 38.0, 4.0}};
    const double lift = 2.0;   // the bouncer gun's
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "leg phase " << c.angleOffset << " gun angle " << c.angle);
        StartCase(STDSET_1, DIFF_EASY);   // no shot on EASY: the recoil is the one set here
        Part* p = GunOn(1, 0);
        p->owner->angleOffset = c.angleOffset;
        p->owner->drawOffsetY = c.drawOffsetY;
        p->state = PART_ACTIVE;
        p->angle = c.angle;
        p->recoil = c.recoil;
        Part placed = *p;
        PlacePartOnOwner(&placed);
        const int a = (c.angleOffset + 256 + 512) & 1023;   // the owner faces -x
        const double y = placed.mapY + (c.drawOffsetY - 2.0 * std::fabs(lift * SinAt(a)) - c.recoil * SinAtF(c.angle));
        const double x = placed.mapX + (lift * CosAt(a) - c.recoil * CosAtF(c.angle));
        UpdatePart(p);
        EXPECT_EQ(p->mapY, y);
        EXPECT_EQ(p->mapX, x);
    }
}

// A leg walker's gun follows the ship only inside its facing's arc: with the ship beyond
// either end, its first shot leaves at that end of the arc.
TEST_F(StdPartsTest, LegWalkerGunsStopAtTheEndsOfTheirFacingsArcs)
{
    struct Case {
        int16_t type;
        int16_t turnFrame;   // 0: the owner faces -x; 3: +x
        int shipAngle, shot;
    };
    const Case cases[] = {
        {14, 0, 300, 448}, {14, 0, 900, 768}, {14, 3, 600, 768}, {14, 3, 200, 64},
        {15, 0, 128, 256}, {15, 0, 700, 576}, {15, 3, 384, 256}, {15, 3, 800, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " turn frame " << c.turnFrame << " ship at "
                                        << c.shipAngle);
        StartCase(STDSET_2, DIFF_NORMAL);
        Part* p = GunOn(c.type, 6);
        p->owner->turnFrame = c.turnFrame;
        UpdatePart(p);
        const double turn = c.shipAngle * 2.0 * M_PI / 1024.0;
        gPlayerMapX = p->mapX + 3000.0 * std::cos(turn);
        gPlayerMapY = p->mapY + p->drawOffsetY + 3000.0 * std::sin(turn);
        int shot = -1;
        for (int frame = 0; frame < 2000 && shot < 0; ++frame) {
            UpdatePart(p);
            for (const Bullet& b : gBullets) {
                if (b.typeId >= 0 && b.state == BULLET_NEW) shot = b.angle;
            }
        }
        EXPECT_EQ(shot, c.shot);
    }
}

// The aimed pod gun opens a sequence once a period of 24 (first fire-period column) and
// fires at its count 3, once its frame has opened on ages divisible by 3: a single gap is
// the period moved to that step, but any three in a row add up to three periods. Each
// shot is kind 0 at the balanced 4.9, from the gun's own position, at the ship.
TEST_F(StdPartsTest, AimedPodGunFiresOneAimedShotAPeriod)
{
    for (const uint16_t difficulty : {DIFF_NORMAL, DIFF_HARD, DIFF_INSANE, DIFF_ULTRA}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << difficulty);
        StartCase(STDSET_2, difficulty);
        gPlayerMapX = 384 - 300;   // up and to the left
        gPlayerMapY = 192 - 170;
        Part* p = GunOn(17, 0);
        std::vector<int> shotFrames;
        std::vector<int16_t> cells;
        std::vector<int32_t> ages;   // as the behaviour saw them
        for (int frame = 0; frame < 2000 && shotFrames.size() < 4; ++frame) {
            const int before = CountBullets();
            ages.push_back(p->age);
            UpdatePart(p);
            cells.push_back(static_cast<int16_t>(p->frame));
            if (CountBullets() == before) continue;
            ASSERT_EQ(CountBullets(), before + 1);
            shotFrames.push_back(frame);
            const Bullet* shot = nullptr;
            for (const Bullet& b : gBullets)
                if (b.typeId >= 0 && b.state == BULLET_NEW) shot = &b;
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->typeId, 0);
            EXPECT_EQ(shot->baseSpeed, 4.9);
            EXPECT_DOUBLE_EQ(shot->speed, 2.0 * BalancedBulletSpeed(0, 4.9));
            EXPECT_EQ(shot->mapX, p->mapX);
            EXPECT_EQ(shot->mapY, p->mapY);
            EXPECT_EQ(shot->angle, AimAngleFromPoint(p->mapX, p->mapY));
            EXPECT_NE(shot->angle, 512) << "the aim is not straight ahead";
            InitAllBullets();
        }
        ASSERT_EQ(shotFrames.size(), 4u);
        const int period = BalancedInterval(0, 24, 0);
        for (size_t k = 1; k < 4; ++k) {
            EXPECT_GE(shotFrames[k] - shotFrames[k - 1], period - 2);
            EXPECT_LE(shotFrames[k] - shotFrames[k - 1], period + 2);
        }
        EXPECT_EQ(shotFrames[3] - shotFrames[0], 3 * period);
        // Its hatch: open a step on each age divisible by 3 up to 3, where it fires; held
        // open to the sequence's count 5, then shut a step every third frame.
        const int s = shotFrames[1];
        int opened = s;
        while (opened > 0 && cells[static_cast<size_t>(opened) - 1] > 0) --opened;
        for (int f = opened; f <= s; ++f) {
            const int16_t was = f > 0 ? cells[static_cast<size_t>(f) - 1] : 0;
            const int16_t want = ages[static_cast<size_t>(f)] % 3 == 0 ? was + 1 : was;
            EXPECT_EQ(cells[static_cast<size_t>(f)], want) << "frame " << f;
        }
        EXPECT_EQ(cells[static_cast<size_t>(s)], 3);
        const int16_t shutting[] = {3, 3, 3, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0};
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ(cells[static_cast<size_t>(s + k)], shutting[k]) << "frame " << k << " after the shot";
    }
}

// Once its hatch is open the spray gun lets out its four pairs k frames apart, each pair
// mirrored about straight left and the fan widening toward straight right, with k from the
// second fire-period column (3 x 5650 / 1000 on NORMAL, 3 x 1950 / 1000 on ULTRA).
// The mortar, facing either way: idle it turns back to rest (512 facing -x, 0 facing +x) by
// 4.8 a frame; a sequence raises it by 6.4 a frame to 672 (864), holds it there for eight
// grenades eight frames apart, the first eight frames after it got there, and ends with the
// eighth, after which it turns back to rest and stays.
TEST_F(StdPartsTest, MortarRaisesBySixPointFourThrowsEightGrenadesAndSettlesBackByFourPointEight)
{
    const auto turn = [](double from, double to, double step) {
        const double d = std::fmod(to - from + 1536.0, 1024.0) - 512.0;
        if (std::abs(d) <= step) return to;
        return std::fmod(from + (d > 0 ? step : -step) + 1024.0, 1024.0);
    };
    struct Case { int16_t turnFrame; double rest, raise; };
    const Case cases[] = {{0, 512.0, 672.0}, {3, 0.0, 864.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnFrame);
        StartCase(STDSET_1, DIFF_NORMAL);
        Part* p = GunOn(13, 8);
        p->owner->turnFrame = c.turnFrame;
        UpdatePart(p);   // it takes its owner's facing (and mirrors) on the first frame
        ASSERT_EQ(p->workPhase, 0);
        std::vector<int> grenades;
        int raised = -1, sequences = 0, raising = 0, settling = 0, atRest = 0;
        for (int frame = 0; frame < 1500 && atRest < 5; ++frame) {
            const double angle = p->angle;
            const int16_t before = p->workPhase;
            const int thrown = CountBullets(6);
            UpdatePart(p);
            const int16_t after = p->workPhase;
            if (CountBullets(6) > thrown) {
                grenades.push_back(frame);
                EXPECT_EQ(p->angle, c.raise);
            }
            if (before == 2) {
                EXPECT_EQ(p->angle, c.raise) << "held while it throws, frame " << frame;
                if (after == 0) {
                    ++sequences;
                    ASSERT_EQ(grenades.size(), static_cast<size_t>(8 * sequences));
                    EXPECT_EQ(grenades[grenades.size() - 8], raised + 8) << "the first eight frames after it got there";
                    for (size_t i = grenades.size() - 7; i < grenades.size(); ++i) EXPECT_EQ(grenades[i] - grenades[i - 1], 8);
                    EXPECT_EQ(grenades.back(), frame) << "the sequence ends with the eighth";
                }
            } else if (before == 1 || after >= 1) {
                EXPECT_NEAR(p->angle, turn(angle, c.raise, 6.4), 1e-9) << "raising, frame " << frame;
                EXPECT_EQ(after == 2, p->angle == c.raise) << "frame " << frame;
                if (after == 2) raised = frame;
                raising += p->angle != c.raise;
            } else {
                EXPECT_NEAR(p->angle, turn(angle, c.rest, 4.8), 1e-9) << "idle, frame " << frame;
                settling += p->angle != angle;
                if (sequences > 0) atRest += p->angle == c.rest;
            }
        }
        EXPECT_GE(sequences, 1);
        EXPECT_GT(raising, 10);
        EXPECT_GT(settling, 10);
        EXPECT_EQ(p->angle, c.rest) << "back at rest";
    }
}

TEST_F(StdPartsTest, SprayGunFansFourPairsKFramesApart)
{
    const struct {
        uint16_t difficulty;
        int k;
    } cases[] = {{DIFF_NORMAL, 16}, {DIFF_ULTRA, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        StartCase(STDSET_2, c.difficulty);
        Part* p = GunOn(16, 0, 0, 2);
        std::vector<int> pairFrames;
        std::vector<std::vector<double>> pairs;
        for (int frame = 0; frame < 1000 && pairs.size() < 4; ++frame) {
            std::vector<bool> wasLive;
            for (const Bullet& b : gBullets) wasLive.push_back(b.typeId >= 0);
            UpdatePart(p);
            std::vector<double> fired;
            for (size_t i = 0; i < wasLive.size(); ++i)
                if (!wasLive[i] && gBullets[i].typeId >= 0) fired.push_back(gBullets[i].angle);
            if (fired.empty()) continue;
            pairFrames.push_back(frame);
            pairs.push_back(fired);
        }
        ASSERT_EQ(pairs.size(), 4u);
        EXPECT_EQ(pairs, (std::vector<std::vector<double>>{{576, 448}, {704, 320}, {832, 192}, {960, 64}}));
        for (size_t i = 1; i < pairFrames.size(); ++i) EXPECT_EQ(pairFrames[i] - pairFrames[i - 1], c.k);
    }
}

// The pod gun takes the aim at once in its first frame, then follows the ship by at most 8
// a frame.
TEST_F(StdPartsTest, PodGunSnapsToItsAimThenTurnsByEightAFrame)
{
    gPlayerMapX = 84.0;
    gPlayerMapY = 192.0;
    Part* p = GunOn(0, 0);
    UpdatePart(p);
    EXPECT_NEAR(std::fabs(AngleDiff(p->angle, 512.0)), 0.0, 2.0) << "aimed at the ship on its left";
    gPlayerMapX = 684.0;
    gPlayerMapY = 392.0;   // now below and to its right, about 108 round
    for (int frame = 0; frame < 10; ++frame) {
        const double before = p->angle;
        UpdatePart(p);
        EXPECT_DOUBLE_EQ(AngleDiff(before, p->angle), 8.0) << "frame " << frame;
    }
}

TEST_F(StdPartsTest, CannonBurstIsEightShotsFourFramesApartFromCountSixteen)
{
    Part* p = GunOn(11, 8);
    std::vector<int> shotFrames;
    std::vector<int16_t> cells;   // on every fourth count the barrel steps a cell, 8..11
    int opened = -1;
    const auto step = [&] {
        UpdatePart(p);
        if (p->workPhase > 0 && p->workPhase % 4 == 0) cells.push_back(p->frame);
    };
    for (int frame = 0; frame < 400 && shotFrames.size() < 8; ++frame) {
        const int before = CountBullets();
        step();
        if (opened < 0 && p->workPhase > 0) opened = frame;
        if (CountBullets() > before) shotFrames.push_back(frame - opened);
    }
    ASSERT_GE(opened, 0);
    // The sequence value is 1 in the frame it opens and counts up from there.
    EXPECT_EQ(shotFrames, (std::vector<int>{15, 19, 23, 27, 31, 35, 39, 43}));
    for (int frame = 0; frame < 8; ++frame) step();
    EXPECT_EQ(cells, (std::vector<int16_t>{9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11}));
    EXPECT_EQ(p->workPhase, 0);
    EXPECT_EQ(CountBullets(13), 8);
}

TEST_F(StdPartsTest, LaserTimelineWithBothHeads)
{
    for (uint16_t difficulty : {uint16_t{DIFF_NORMAL}, uint16_t{DIFF_HARD}}) {
        SCOPED_TRACE(difficulty);
        InitAllEnemies();
        InitAllParts();
        InitAllBullets();
        gDifficulty = difficulty;
        const int length = difficulty == DIFF_HARD ? 140 : 190;
        Part* p = GunOn(5, 0);
        int opened = -1, firstHead = -1, secondHead = -1, beamOn = -1, closed = -1;
        SoundRequests sounds;
        std::vector<std::pair<int, int>> heard;   // (frame, sound)
        for (int frame = 0; frame < 1200 && closed < 0; ++frame) {
            SoundRequests::Clear();
            UpdatePart(p);
            for (int id : SoundRequests::Requested()) heard.emplace_back(frame, id);
            if (opened < 0 && p->workPhase > 0) {
                opened = frame;
                EXPECT_EQ(p->workPhase, length - 1);   // set to the length, counted once this frame
            }
            for (const Bullet& b : gBullets) {
                if (b.typeId != 9) continue;
                if (b.mode == 0 && firstHead < 0) firstHead = frame;
                if (b.mode == 24 && secondHead < 0) secondHead = frame;
            }
            if (beamOn < 0 && p->workInts[3] == 1) beamOn = frame;
            if (opened >= 0 && closed < 0 && p->workPhase == 0) closed = frame;
            if (closed < 0 && p->workPhase == 1) {
                EXPECT_EQ(p->workInts[2], 40) << "the glow held while charging";
                EXPECT_EQ(p->workInts[3], 1) << "the beam on up to the charge's last frame";
            }
        }
        ASSERT_GE(opened, 0);
        EXPECT_EQ(firstHead, opened);
        EXPECT_EQ(secondHead, opened + length - 90);
        EXPECT_EQ(beamOn, secondHead);
        EXPECT_EQ(closed, opened + length - 1);
        EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{opened, 27}, {secondHead, 30}}))
            << "the charge as it starts, the beam with its head";
        // The frame the charge runs out is already idle: the beam is off and the glow fades.
        EXPECT_EQ(p->workInts[3], 0);
        EXPECT_EQ(p->workInts[2], 39);
    }
}

// What the beam guns put out, facing either way: the strider's volley shot, kind 12 from
// 40 px out along the gun at the scaled 4.4; and for both guns the two laser heads of a
// charge, kind 9 along the gun at the raw 15, riding it 82 (jumper's laser) or 40 (the
// strider's gun) px out, the glow's head in mode 0 and the beam's in mode 24.
TEST_F(StdPartsTest, BeamGunShotsAndLaserHeadsFacingEitherWay)
{
    struct Case {
        const char* name;
        int16_t type;
        int16_t turnFrame;
        int angle;
        double headOffset;
        bool volleys;
    };
    const Case cases[] = {
        {"jumper's laser, facing -x", 5, 0, 512, 82.0, false},
        {"jumper's laser, facing +x", 5, 3, 0, 82.0, false},
        {"strider's gun, facing -x", 18, 0, 512, 40.0, true},
        {"strider's gun, facing +x", 18, 3, 0, 40.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCase(STDSET_1, DIFF_NORMAL);
        Part* p = GunOn(c.type, 0);
        p->owner->turnFrame = c.turnFrame;
        std::vector<int32_t> headModes;
        int volleyShots = 0;
        for (int frame = 0; frame < 3000 && headModes.size() < 2; ++frame) {
            UpdatePart(p);
            for (Bullet& b : gBullets) {
                if (b.typeId < 0 || b.state != BULLET_NEW) continue;
                b.state = BULLET_ACTIVE;   // seen
                EXPECT_EQ(b.angle, c.angle);
                if (b.typeId == 9) {
                    EXPECT_EQ(b.speed, 15.0);
                    EXPECT_EQ(b.baseSpeed, 15.0);
                    EXPECT_EQ(b.parentPart, p);
                    EXPECT_EQ(b.offsetX, c.headOffset);
                    EXPECT_EQ(b.offsetY, 0.0);
                    headModes.push_back(b.mode);
                    continue;
                }
                ++volleyShots;
                EXPECT_EQ(b.typeId, 12);
                EXPECT_EQ(b.baseSpeed, 4.4);
                EXPECT_DOUBLE_EQ(b.speed, 2.0 * BalancedBulletSpeed(0, 4.4));
                EXPECT_NEAR(b.mapX, RotateOffsetX(p->mapX, 40, 0, c.angle), 1e-9);
                EXPECT_NEAR(b.mapY, RotateOffsetY(p->mapY + p->drawOffsetY, 40, 0, c.angle), 1e-9);
            }
        }
        EXPECT_EQ(headModes, (std::vector<int32_t>{0, 24}));
        EXPECT_EQ(volleyShots, c.volleys ? 3 : 0) << "one shot a volley, three volleys before the charge";
    }
}

TEST_F(StdPartsTest, StriderFiresThreeVolleysThenOneCharge)
{
    Part* p = GunOn(18, 0);
    std::vector<int> starts;
    int16_t last = 0;
    for (int frame = 0; frame < 3000 && starts.size() < 8; ++frame) {
        UpdatePart(p);
        if (last == 0 && p->workPhase != 0) starts.push_back(p->workPhase >= 1000 ? 1 : 2);
        last = p->workPhase;
    }
    EXPECT_EQ(starts, (std::vector<int>{1, 1, 1, 2, 1, 1, 1, 2}));
}
