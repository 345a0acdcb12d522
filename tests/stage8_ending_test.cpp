// The ending played on the stand-in data set's stage 8 map, headless and whole: which
// ending a run reaches and what it shows, the staff roll read from staff.txt in its
// forms (a missing or empty file included) and the frame at which the roll has passed and
// the stage ends, and the GAME END that follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/music.h"
#include "playfield/aim_point.h"
#include "playfield/angles.h"
#include "playfield/effect_pool.h"
#include "playfield/part_lists.h"
#include "stages/stage5-8/stage8_ending.h"
#include "store/steam_api.h"
#include "tests/kit_session.h"
#include "tests/dataset_stage_fixture.h"
#include "tests/store_stats.h"

namespace {

using namespace dataset_stage;

constexpr int32_t CONTROLLER = 24, RESCUED_SHIP = 25, RETURNING_BOSS = 26, RESCUE_SHOT = 27, FLASH = 29;
constexpr int32_t PLANET = 30;
constexpr int32_t FATAL_SHOT = 16;
constexpr int PASS_LIMIT = 6000;

class Stage8EndingTest : public DataSetStageTest {
protected:
    void SetUp() override
    {
        DataSetStageTest::SetUp();
        gMusicVolume = 100;
        gMusicSlot = -1;
        for (int32_t& type : gMusicPlayType) type = -1;   // no tune is started for real
    }
    void TearDown() override
    {
        gMusicSlot = -1;
        DataSetStageTest::TearDown();
    }
};

// What a whole ending showed, pass by pass.
struct EndingTrace {
    int rescuedShips = 0;        // allocations of the rescued ship
    int rescueShots = 0;
    int fatalShots = 0;
    int bossEntries = 0;
    int16_t maxBossSlot = -1;
    int32_t bossEntryAge = -1;   // the controller's age in the frame it brought the boss in
    double bossEntryX = 0.0, bossEntryY = 0.0;   // the boss's view position then
    int32_t rescueEntryAge = -1;   // likewise for the rescued ship's first entry
    bool bossExploded = false;
    int32_t clearAge = -1;       // the controller's age in the frame the stage cleared
    int32_t clearTimer = -1;     // the clear timer after that frame's end
    int32_t flashFullAge = -1;   // the controller's age when the background changed
    int16_t musicSlot = -1;
    bool shipMovedOut = false;   // the ship put at view x 512 by the fatal shot
    bool gameEnd = false;
    int passes = 0;
};

EndingTrace PlayEnding()
{
    EndingTrace t;
    std::vector<int32_t> enemyType(ENEMY_POOL_SIZE, -1), bulletType(BULLET_POOL_SIZE, -1);
    const Enemy* controller = nullptr;
    bool bossSeen = false;
    double shipX = gPlayerX;
    while (t.passes < PASS_LIMIT) {
        const uint8_t clearedBefore = gStageCleared;
        const int16_t phaseBefore = gBgMode;
        const bool goesOn = Pass();
        ++t.passes;
        if (controller == nullptr) controller = FindEnemy(CONTROLLER);
        for (int i = 0; i < ENEMY_POOL_SIZE; ++i) {
            const int32_t type = gEnemies[i].typeId;
            if (type != enemyType[i] && type >= 0) {
                if (controller != nullptr && type == RETURNING_BOSS && t.bossEntryAge < 0) {
                    t.bossEntryAge = controller->age - 1;
                    t.bossEntryX = gEnemies[i].viewX;
                    t.bossEntryY = gEnemies[i].viewY;
                }
                if (controller != nullptr && type == RESCUED_SHIP && t.rescueEntryAge < 0)
                    t.rescueEntryAge = controller->age - 1;
                t.rescuedShips += type == RESCUED_SHIP;
                t.rescueShots += type == RESCUE_SHOT;
                t.bossEntries += type == RETURNING_BOSS;
            }
            enemyType[i] = type;
        }
        for (int i = 0; i < BULLET_POOL_SIZE; ++i) {
            if (gBullets[i].typeId != bulletType[i] && gBullets[i].typeId == FATAL_SHOT) ++t.fatalShots;
            bulletType[i] = gBullets[i].typeId;
        }
        const bool bossHere = FindEnemy(RETURNING_BOSS) != nullptr;
        if (bossSeen && !bossHere) t.bossExploded = true;
        bossSeen = bossSeen || bossHere;
        if (gBossSlot > t.maxBossSlot) t.maxBossSlot = gBossSlot;
        // The fatal shot puts the ship far right of where it was, at view x 512.
        if (gPlayerX >= 512.0 && gPlayerX < 513.0 && gPlayerX - shipX > 64.0) t.shipMovedOut = true;
        shipX = gPlayerX;
        if (controller && !clearedBefore && gStageCleared) {
            t.clearAge = controller->age - 1;
            t.clearTimer = gStageClearTimer;
        }
        if (controller && phaseBefore == 0 && gBgMode == 1) t.flashFullAge = controller->age - 1;
        if (gMusicSlot >= 0) t.musicSlot = gMusicSlot;
        if (!goesOn) break;
    }
    t.gameEnd = gEndReason == END_GAME_END;
    return t;
}

// Not saved: the boss fires its one fatal shot and the ship is put out of the view; no
// rescued ship, the bad end's tune and BADEND. Saved: the rescued ship at t = 300 and
// again after the flash, eight shots that kill the boss, the good end's tune and GOODEND;
// a replay plays the same ending and unlocks the same achievement, the one unlock made in
// playback. A background phase left over from the stage before does not keep the actors out.
TEST_F(Stage8EndingTest, TheShipSavedOnStage6DecidesTheEnding)
{
    struct Case {
        uint8_t saved;
        uint16_t mode;
        int16_t phaseLeft;
    };
    for (const Case c : {Case{0, PLAYMODE_NORMAL, 0}, Case{1, PLAYMODE_NORMAL, 0}, Case{1, PLAYMODE_REPLAY, 0},
                         Case{0, PLAYMODE_REPLAY, 0}, Case{0, PLAYMODE_NORMAL, 1}}) {
        SCOPED_TRACE(testing::Message() << "saved " << int(c.saved) << " mode " << c.mode << " phase left "
                                        << c.phaseLeft);
        RenewStore();   // nothing unlocked yet
        gMusicSlot = -1;
        ASSERT_TRUE(StartEnding(c.mode, c.saved, c.phaseLeft));
        if (c.mode == PLAYMODE_REPLAY) {
            gReplayLog.resize(gReplayLog.size() + PASS_LIMIT + 8, 0);
        }
        const EndingTrace t = PlayEnding();
        EXPECT_EQ(t.bossEntries, 1);
        EXPECT_EQ(t.bossEntryAge, 240);
        EXPECT_NEAR(t.bossEntryX, -480.0, 1e-9) << "it comes in from the left, where it was made";
        EXPECT_NEAR(t.bossEntryY, 88.0, 1e-9);
        EXPECT_EQ(t.rescueEntryAge, c.saved ? 300 : -1);
        EXPECT_TRUE(t.bossExploded);
        EXPECT_GT(t.flashFullAge, 0) << "the storm reached map x 2624 and the flash came";
        EXPECT_EQ(t.musicSlot, c.saved ? 1 : 0);
        EXPECT_EQ(Unlocked(GOODEND), c.saved == 1);
        EXPECT_EQ(Unlocked(BADEND), c.saved == 0);
        if (c.saved) {
            EXPECT_EQ(t.rescuedShips, 2);
            EXPECT_EQ(t.rescueShots, 8);
            EXPECT_EQ(t.maxBossSlot, 8) << "eight hits";
            EXPECT_EQ(t.fatalShots, 0);
            EXPECT_FALSE(t.shipMovedOut);
        } else {
            EXPECT_EQ(t.rescuedShips, 0);
            EXPECT_EQ(t.fatalShots, 1);
            EXPECT_TRUE(t.shipMovedOut);
            EXPECT_EQ(t.maxBossSlot, -1);
        }
        EXPECT_TRUE(t.gameEnd) << "GAME END after the roll";
    }
}

// The one fatal shot: raw speed 9.6 (the same on every difficulty), aimed 8 past the ship
// from the gun's point, and leaving 37 px out along that line.
TEST_F(Stage8EndingTest, TheFatalShotLeavesTheGunEightPastTheShipAt9_6)
{
    ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, 0));
    const Bullet* shot = nullptr;
    for (int pass = 0; pass < PASS_LIMIT && !shot; ++pass) {
        ASSERT_TRUE(Pass());
        for (const Bullet& b : gBullets)
            if (b.typeId == FATAL_SHOT) shot = &b;
    }
    ASSERT_NE(shot, nullptr);
    const Enemy* boss = FindEnemy(RETURNING_BOSS);
    ASSERT_NE(boss, nullptr);
    const Part* gun = OwnedPart(boss, false, 3);
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->frame, 3);
    // Made in the gun's step of this pass, after the ship's own step: the gun's point and
    // the ship are where they were when it fired; the shot has not moved yet.
    const double y0 = gun->mapY + gun->drawOffsetY;
    const int a = WrapAngleInt(AimAngleFromPoint(gun->mapX, y0) + 8);
    EXPECT_EQ(shot->angle, a);
    EXPECT_EQ(gun->drawAngle, a) << "facing right, the gun is drawn along its aim";
    EXPECT_EQ(shot->speed, 9.6);
    EXPECT_EQ(shot->velX, gCosTable[a] * 9.6);
    EXPECT_EQ(shot->velY, gSinTable[a] * 9.6);
    EXPECT_NEAR(shot->mapX, gun->mapX + 37.0 * gCosTable[a], 1e-9);
    EXPECT_NEAR(shot->mapY, y0 + 37.0 * gSinTable[a], 1e-9);
    int fatalShots = 0;
    for (const Bullet& b : gBullets) fatalShots += b.typeId == FATAL_SHOT ? 1 : 0;
    EXPECT_EQ(fatalShots, 1);
}

// The returning boss's pieces as they settle: the arm's three segments and the gun are
// never hit, the gun held above the body, the core glows additively at 192; and every fifth frame of its age it leaves
// a puff of smoke where it is that drifts off at 3.2.
TEST_F(Stage8EndingTest, TheReturningBossShowsItsPiecesAndTrailsSmokeAt3_2)
{
    ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, 0));
    const Enemy* boss = nullptr;
    for (int pass = 0; pass < PASS_LIMIT && boss == nullptr; ++pass) {
        ASSERT_TRUE(Pass());
        boss = FindEnemy(RETURNING_BOSS);
    }
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(Pass());
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(testing::Message() << "arm segment " << index);
        const Part* segment = OwnedPart(boss, false, index);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->state, PART_ACTIVE);
        EXPECT_EQ(segment->radius, 32.0);
        EXPECT_EQ(segment->collisionMode, 0);
    }
    const Part* gun = OwnedPart(boss, false, 3);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->state, PART_ACTIVE);
    EXPECT_EQ(gun->radius, 48.0);
    // Not yet fired, so no recoil: the gun only sits lifted 2.0, which counts twice upward.
    ASSERT_TRUE(Pass());
    EXPECT_NEAR(gun->mapX, boss->mapX, 1e-9);
    EXPECT_NEAR(gun->mapY, boss->mapY + boss->drawOffsetY - 4.0, 1e-9);
    // Each segment of the arm hangs 10 along the one before it.
    for (int index = 1; index < 3; ++index) {
        const Part* segment = OwnedPart(boss, false, index);
        const Part* before = OwnedPart(boss, false, index - 1);
        EXPECT_NEAR(std::hypot(segment->mapX - before->mapX, segment->mapY - before->mapY), 10.0, 1e-9)
            << "segment " << index;
    }
    const Part* core = OwnedPart(boss, false, 4);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->state, PART_ACTIVE);
    EXPECT_EQ(core->radius, 128.0);
    EXPECT_EQ(core->collisionMode, 0);
    EXPECT_EQ(core->blendMode, DRAWBLEND_ADD);
    EXPECT_EQ(core->alpha, 192);

    int puffs = 0;
    std::vector<uint32_t> before(EFFECT_POOL_SIZE);
    for (int pass = 0; pass < 200 && FindEnemy(RETURNING_BOSS) == boss && boss->state == ENEMY_ACTIVE; ++pass) {
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) before[i] = gEffects[i].state;
        ASSERT_TRUE(Pass());
        if (boss->state != ENEMY_ACTIVE) break;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (before[i] != EFFECT_FREE || fx.state == EFFECT_FREE || fx.kind != 3) continue;
            if (std::hypot(fx.mapX - boss->mapX, fx.mapY - boss->mapY) > 8.0) continue;
            SCOPED_TRACE(testing::Message() << "boss age " << boss->age);
            EXPECT_EQ((boss->age - 1) % 5, 0) << "its age rises after its step";
            EXPECT_EQ(fx.speed, 3.2);
            EXPECT_NEAR(std::hypot(fx.velX, fx.velY), 3.2, 1e-9);
            ++puffs;
        }
    }
    EXPECT_GE(puffs, 20);
}

// The fatal shot blows the ship up where it was, with the small explosion's shower of four
// falling pieces, before it is put out of the view. The explosion has the look of the
// ending's own standard set (the first): its flash and its pieces are that set's, not the
// other's.
TEST_F(Stage8EndingTest, TheFatalShotBlowsTheShipUpWithAShowerOfFourPieces)
{
    ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, 0));
    ASSERT_EQ(gStandardSet, STDSET_1);
    std::vector<uint32_t> held(EFFECT_POOL_SIZE);
    for (int pass = 0; pass < PASS_LIMIT; ++pass) {
        const double shipX = gPlayerMapX, shipY = gPlayerMapY, viewX = gPlayerX;
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) held[i] = gEffects[i].state;
        ASSERT_TRUE(Pass());
        if (!(gPlayerX >= 512.0 && gPlayerX - viewX > 64.0)) continue;
        int pieces = 0;
        std::vector<const Effect*> plain;   // the effects made this pass that are not variants
        for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
            const Effect& fx = gEffects[i];
            if (held[i] != EFFECT_FREE || fx.state == EFFECT_FREE) continue;
            if (fx.variant == 0) plain.push_back(&fx);
            if (fx.variant != 1) continue;
            if (fx.kind != 6 && fx.kind != 7 && fx.kind != 14 && fx.kind != 15) continue;   // falling pieces
            SCOPED_TRACE(testing::Message() << "piece in slot " << i);
            EXPECT_TRUE(fx.kind == 6 || fx.kind == 7) << "the first set's pieces, not " << fx.kind;
            // Within 20 of the ship, plus the one step a piece has flown this frame.
            EXPECT_LE(std::fabs(fx.mapX - shipX), 20.0 + 4.5);
            EXPECT_LE(std::fabs(fx.mapY - shipY), 20.0 + 4.5);
            EXPECT_TRUE(fx.moveAngle >= 640 && fx.moveAngle <= 896) << "thrown upward, " << fx.moveAngle;
            ++pieces;
        }
        EXPECT_EQ(pieces, 4);
        // The ship's death burst (kind 8) and the explosion's flash stand on the same point.
        const auto burst = std::find_if(plain.begin(), plain.end(), [](const Effect* fx) { return fx->kind == 8; });
        ASSERT_NE(burst, plain.end());
        std::vector<int> there;
        for (const Effect* fx : plain)
            if (fx->mapX == (*burst)->mapX && fx->mapY == (*burst)->mapY) there.push_back(fx->kind);
        std::sort(there.begin(), there.end());
        EXPECT_EQ(there, (std::vector<int>{2, 8})) << "the first set's flash beside the burst";
        return;
    }
    FAIL() << "the ship was never hit";
}

// The roll starts at the controller's age 1400 and a roll of N lines has passed 404 +
// 30 (N - 1) frames later; the controller ends the stage in the frame after. A missing or
// empty file still ends the stage, in the time of a one-line roll; so does a file whose
// first line is empty.
TEST_F(Stage8EndingTest, TheStageEndsWhenTheRollHasPassed)
{
    struct Case {
        const char* name;
        std::string bytes;   // "-" = no file
        int lines;
    };
    const std::vector<Case> cases = {
        {"data set file", "", -1},
        {"one line", "STAFF\r\n", 1},
        {"three lines, LF ends", "A\nB\nC\n", 3},
        {"missing", "-", 0},
        {"empty", "", 0},
        {"first line empty", "\r\nA\r\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lines >= 0) {
            if (c.bytes == "-") data_.RemoveStaffFile();
            else data_.WriteStaffFile(c.bytes);
        }
        ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, 0));
        const EndingTrace t = PlayEnding();
        const int lines = c.lines >= 0 ? c.lines : 11;
        const int roll = lines == 0 ? EMPTY_ROLL_END_FRAMES : 404 + 30 * (lines - 1) + 1;
        EXPECT_EQ(t.clearAge, STAFF_ROLL_RELEASE_AGE + roll);
        // Set to 240 and counted once by the frame's end: the field is drawn this last
        // frame and stands still from the next.
        EXPECT_EQ(t.clearTimer, 241);
        EXPECT_TRUE(t.gameEnd);
        EXPECT_EQ(gStaffLineCount, 0);
    }
}

// What the flash and the ship showed after each pass, by the flash's count of frames since
// it turned full white (0 in the frame it did).
struct FlashFrame {
    uint16_t alpha = 0;
    double shipVelX = 0.0;
    int16_t musicSlot = -1;
    int planets = 0;
    int rescuedShips = 0;
};

std::vector<FlashFrame> PlayFlashOut(int frames)
{
    std::vector<FlashFrame> seen;
    const Enemy* flash = nullptr;
    for (int pass = 0; pass < PASS_LIMIT && static_cast<int>(seen.size()) < frames; ++pass) {
        if (!Pass()) break;
        if (flash == nullptr) flash = FindEnemy(FLASH);
        if (flash != nullptr && (flash->phase == 1 || !seen.empty())) {
            seen.push_back({flash->alpha, gPlayerVelX, gMusicSlot, CountEnemies(PLANET), CountEnemies(RESCUED_SHIP)});
        }
    }
    return seen;
}

// After the white, the flash holds until the ending's tune starts, 120 frames on, with the
// planet coming in once in that same frame, and then fades by 2 a frame to nothing; in the good ending the ship comes back at 1.6 and speeds up by 0.05 a
// frame from the frame after. In the bad ending nothing touches the ship's speed.
TEST_F(Stage8EndingTest, TheFlashFadesAndTheSavedShipReturnsByTheFlashsCount)
{
    struct AlphaCase {
        int counter;
        uint16_t alpha;
    };
    const AlphaCase alphas[] = {{0, 255},   {1, 255},   {119, 255}, {120, 255}, {121, 253}, {122, 251},
                                {184, 127}, {246, 3},   {247, 1},   {248, 0},   {249, 0},   {400, 0}};
    struct SpeedCase {
        int counter;
        double velX;
    };
    const SpeedCase speeds[] = {{240, 1.6}, {241, 1.65}, {242, 1.7}, {260, 2.6}, {320, 5.6}};
    for (const uint8_t saved : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(testing::Message() << "saved " << int(saved));
        ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, saved));
        const std::vector<FlashFrame> seen = PlayFlashOut(401);
        ASSERT_EQ(seen.size(), 401u) << "the flash turned white and stayed";
        for (const AlphaCase& c : alphas) {
            EXPECT_EQ(seen[c.counter].alpha, c.alpha) << "counter " << c.counter;
        }
        const int16_t tune = saved ? 1 : 0;
        EXPECT_NE(seen[119].musicSlot, tune) << "the ending's tune waits for counter 120";
        EXPECT_EQ(seen[120].musicSlot, tune);
        EXPECT_EQ(seen[400].musicSlot, tune);
        EXPECT_EQ(seen[119].planets, 0);
        EXPECT_EQ(seen[120].planets, 1);
        EXPECT_EQ(seen[400].planets, 1) << "one planet, brought in once";
        // The first rescued ship stays allocated after it has flown out; the second comes
        // at the flash's count 320, only in the good ending.
        EXPECT_EQ(seen[319].rescuedShips, saved ? 1 : 0);
        EXPECT_EQ(seen[320].rescuedShips, saved ? 2 : 0);
        if (saved) {
            EXPECT_NE(seen[239].shipVelX, 1.6) << "the ship was elsewhere before it returned";
            for (const SpeedCase& c : speeds) {
                EXPECT_NEAR(seen[c.counter].shipVelX, c.velX, 1e-9) << "counter " << c.counter;
            }
        } else {
            for (int counter = 200; counter <= 400; ++counter) {
                ASSERT_EQ(seen[counter].shipVelX, seen[199].shipVelX) << "counter " << counter;
            }
        }
    }
}

// The black picture of the controller and the white of the flash are stretched to 3000 %
// over the whole field and laid on it by their alpha. The black starts invisible and, from
// the roll's release at age 1400, darkens by 1 at every age that is a multiple of 6.
TEST_F(Stage8EndingTest, TheBlackAndTheWhiteCoverTheFieldAndTheBlackDarkensEverySixthFrame)
{
    ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, 0));
    ASSERT_TRUE(Pass());
    const Enemy* controller = FindEnemy(CONTROLLER);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->scalePercent, 3000.0);
    EXPECT_EQ(controller->blendMode, DRAWBLEND_ALPHA);
    const Enemy* flash = nullptr;
    std::vector<int32_t> risesAt;   // the controller's age in the step that raised its alpha
    uint16_t alpha = controller->alpha;
    EXPECT_EQ(alpha, 0);
    for (int pass = 0; pass < PASS_LIMIT && controller->age < 1500; ++pass) {
        ASSERT_TRUE(Pass());
        // The white keeps to the view's centre from its second frame (it is still unseen, at
        // alpha 0, where it was made).
        if (flash != nullptr) {
            EXPECT_EQ(flash->viewX, 0.0) << "flash, " << controller->age;
            EXPECT_EQ(flash->viewY, 0.0) << "flash, " << controller->age;
        }
        const Enemy* f = FindEnemy(FLASH);
        if (flash == nullptr && f != nullptr && f->state == ENEMY_ACTIVE) {
            flash = f;
            EXPECT_EQ(flash->scalePercent, 3000.0);
            EXPECT_EQ(flash->blendMode, DRAWBLEND_ALPHA);
            EXPECT_EQ(flash->alpha, 0);
        }
        // The black stands on the view's centre whatever the scroll has done.
        EXPECT_EQ(controller->viewX, 0.0) << controller->age;
        EXPECT_EQ(controller->viewY, 0.0) << controller->age;
        if (controller->alpha != alpha) {
            EXPECT_EQ(controller->alpha, alpha + 1);
            risesAt.push_back(controller->age - 1);
            alpha = controller->alpha;
        }
    }
    EXPECT_NE(flash, nullptr);
    std::vector<int32_t> expected;
    for (int32_t age = 1404; age < 1500; age += 6) expected.push_back(age);
    EXPECT_EQ(risesAt, expected);
}

// The ship drifts in from the left at 1.6 and, from the view's centre on, speeds up by 0.01
// every frame. It flies without its shield: a full one brought in is emptied every frame.
TEST_F(Stage8EndingTest, TheShipDriftsInAndSpeedsUpPastTheCentre)
{
    ASSERT_TRUE(StartEnding(PLAYMODE_NORMAL, 0));
    ASSERT_TRUE(Pass());   // the controller places the ship
    // Beyond the view's left edge, 24 below its centre line.
    EXPECT_NEAR(gPlayerX, -448.0, 1e-9);
    EXPECT_NEAR(gPlayerY, 24.0, 1e-9);
    std::vector<double> xs{gPlayerX}, vs{gPlayerVelX};
    for (int pass = 0; pass < 600 && (xs.back() < 0.0 || vs.size() < 40 || xs[xs.size() - 30] < 0.0); ++pass) {
        gShieldPoints = SHIELD_FULL;
        ASSERT_TRUE(Pass());
        EXPECT_EQ(gShieldPoints, 0) << "pass " << pass;
        xs.push_back(gPlayerX);
        vs.push_back(gPlayerVelX);
    }
    EXPECT_DOUBLE_EQ(vs.front(), 1.6);
    int sped = 0;
    for (size_t i = 1; i < vs.size(); ++i) {
        const double dv = vs[i] - vs[i - 1];
        if (xs[i - 1] < -4.0) {
            EXPECT_NEAR(dv, 0.0, 1e-12) << "left of the centre, pass " << i;
        }
        if (xs[i - 1] > 4.0) {
            EXPECT_NEAR(dv, 0.01, 1e-12) << "past the centre, pass " << i;
            ++sped;
        }
    }
    EXPECT_GE(sped, 25);
}

}  // namespace
