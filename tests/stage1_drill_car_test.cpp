// Stage 1's drill car ride and its bedrock wall: the ship carried and released, the head
// block and its row, and which blocks the car breaks.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <cmath>
#include <set>
#include <string>
#include <map>
#include <utility>

#include <vector>

#include "playfield/enemy_update.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "playfield/obstacle_collision.h"
#include "playfield/part_lists.h"
#include "playfield/screen_shake.h"
#include "playfield/ship_position.h"
#include "playfield/spawn_interface.h"
#include "playfield/view_coordinates.h"
#include "tests/objects_fixture.h"
#include "kit/kit.h"
#include "core/sound_effects.h"
#include "tests/wav_fixture.h"
#include "tests/temp_folder.h"
#include "tests/kit_session.h"
#include "tests/random_draws.h"
#include "tests/sound_requests.h"

namespace {

constexpr int32_t CODE_DRILL_CAR = 208 + 32;

class Stage1DrillCar : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        gBossSlot = -1;
        gScrollSpeed = 1.0;
        gCheckpointIndex = 0;
        gDrillRide = 0;
    }
    void TearDown() override
    {
        gBossSlot = -1;
        gCheckpointIndex = 0;
        gDrillRide = 0;
        ObjectsTest::TearDown();
    }
    static std::vector<Enemy*> Blocks()
    {
        std::vector<Enemy*> blocks;
        for (Enemy& e : gEnemies)
            if (e.typeId == 32 && e.frame >= 2) blocks.push_back(&e);
        return blocks;
    }
};

TEST_F(Stage1DrillCar, TheShipRidesInTheCarAndIsPushedOutWhenTheBodyHasSlidBack)
{
    Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 0, 400.0, 300.0);
    UpdateEnemy(car, car->slotIndex);
    ASSERT_EQ(car->state, ENEMY_ACTIVE);
    EXPECT_EQ(gBossSlot, car->slotIndex);
    EXPECT_EQ(gScrollSpeed, 0.0);
    EXPECT_EQ(gCeaseFire, 1);
    EXPECT_EQ(gDrillRide, 1);
    // The car's tilt by the phase it was in: toward 8 by 0.5 while it brakes below 4.8,
    // toward 1020 by 1.0 once stopped, then back to 0 by 0.5.
    std::map<int, std::set<double>> tiltSteps;
    Part* body = PartOfEntry(car->partsA[0]);
    Part* drill = PartOfEntry(car->partsA[1]);
    ASSERT_NE(drill, nullptr);
    // The drill's spin counter starts at 0 and its rate at 32 (its first turn came with the
    // set-up): counter += rate, less 255 past 255, cell 1 + counter / 64; the rate falls
    // by 1 a frame while the car stands.
    int spin = 32, spinRate = 32, drillFrames = 0;
    int treads = 0, treadRate = 57;
    const Part* caterpillar = PartOfEntry(car->partsA[2]);
    ASSERT_NE(caterpillar, nullptr);
    EXPECT_EQ(drill->frame, 1 + spin / 64);
    // Where each phase hands over: the tilt it leaves and the frame of the handover.
    std::map<int, double> tiltAtStart;
    std::map<int, int> startFrame;
    std::map<int, double> viewXAtStart;
    // Every frame it drives in (phase 0) it starts the screen shaking for 16 frames anew,
    // and never after.
    int shakes = 0;
    // The nose starts to dip on the first braking frame whose speed is below 4.8.
    double dipSpeed = -1.0, speedBeforeDip = -1.0;
    const auto step = [&] {
        const int phase = car->phase;
        const double tilt = car->scratch1;
        const double speed = car->speed;
        StopScreenShake();
        gShakeDuration = 0;
        UpdateEnemy(car, car->slotIndex);
        EXPECT_EQ(gShakeOn == 1 && gShakeDuration == 16, phase == 0) << "phase " << phase << ", frame " << drillFrames;
        shakes += phase == 0;
        tiltSteps[phase].insert(std::fabs(std::remainder(car->scratch1 - tilt, 1024.0)));
        if (phase == 1 && car->scratch1 != tilt && dipSpeed < 0.0) {
            dipSpeed = car->speed;
            speedBeforeDip = speed;
        }
        if (car->phase != phase) {
            tiltAtStart[car->phase] = car->scratch1;
            startFrame[car->phase] = drillFrames;
            viewXAtStart[car->phase] = car->viewX;
        }
        spin += spinRate;
        if (spin > 255) spin -= 255;
        if (car->velX == 0.0 && spinRate > 0) --spinRate;
        ASSERT_EQ(drill->frame, 1 + spin / 64) << "drill frame " << drillFrames;
        // The caterpillar turns by the rate of the frame before, eight times the car's speed.
        treads += treadRate;
        if (treads > 255) treads -= 255;
        treadRate = car->velX == 0.0 ? 0 : static_cast<int>(car->velX * 8.0);
        ASSERT_EQ(caterpillar->frame, 5 + treads / 64) << "caterpillar frame " << drillFrames;
        ++drillFrames;
    };
    // The caterpillar's counter starts at 0 and turns by trunc(7.2 x 8) = 57 a frame at the
    // car's entry speed, less 255 past 255: cells 5 + counter / 64.
    // Untilted, the body sits up and ahead of the car, the drill far ahead at its nose and
    // the caterpillar on the car's centre.
    ASSERT_EQ(car->angle, 0);
    EXPECT_DOUBLE_EQ(body->mapX - car->mapX, 48.0);
    EXPECT_DOUBLE_EQ(body->mapY - car->mapY, -40.0);
    EXPECT_DOUBLE_EQ(drill->mapX - car->mapX, 288.0);
    EXPECT_DOUBLE_EQ(drill->mapY - car->mapY, 16.0);
    EXPECT_DOUBLE_EQ(caterpillar->mapX, car->mapX);
    EXPECT_DOUBLE_EQ(caterpillar->mapY, car->mapY);
    std::vector<int> cells{caterpillar->frame};
    for (int f = 0; f < 5; ++f) {
        ASSERT_DOUBLE_EQ(car->velX, 7.2);
        step();
        cells.push_back(caterpillar->frame);
    }
    EXPECT_EQ(cells, (std::vector<int>{5, 5, 6, 7, 8, 5}));
    int released = -1;
    for (int f = 0; f < 1000 && released < 0; ++f) {
        step();
        if (car->phase < 3) {
            ASSERT_DOUBLE_EQ(gPlayerX, car->viewX + 24.0);
            ASSERT_DOUBLE_EQ(gPlayerY, car->viewY);
        }
        if (body->workPhase == 1) released = f;
    }
    ASSERT_GT(released, 0);
    // The nose dipped to 8 while braking; stopped, it rocks back a step a frame to 1020
    // (12 frames); the body then slides 96 pixels at 1.6 a frame before the push.
    EXPECT_GT(shakes, 100);
    // From view x -1152 at 7.2 a frame it brakes from its first step at -160 or beyond
    // (the 138th, at -158.4), by 0.2 a frame, and stands 36 frames later.
    EXPECT_NEAR(viewXAtStart[1], -158.4, 1e-6);
    EXPECT_EQ(startFrame[2] - startFrame[1], 36);
    EXPECT_EQ(tiltAtStart[2], 8.0);
    EXPECT_LT(dipSpeed, 4.8);
    EXPECT_GE(speedBeforeDip, 4.8);
    EXPECT_EQ(tiltAtStart[3], 1020.0);
    EXPECT_EQ(startFrame[3] - startFrame[2], 12);
    EXPECT_EQ(drillFrames - startFrame[3], 60);   // the push in its 60th frame
    EXPECT_DOUBLE_EQ(body->offsetX, -48.0);
    EXPECT_DOUBLE_EQ(gPlayerVelX, 0.9);
    EXPECT_DOUBLE_EQ(gPlayerVelY, -1.8);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(drill->workInts[1], 0);   // run down once the car stood
    EXPECT_EQ(gCeaseFire, 1);
    gPlayerY = -32.0;                   // the ship has risen
    step();
    EXPECT_EQ(gCeaseFire, 0);
    EXPECT_EQ(gDrillRide, 0);
    // Phase 4 comes 61 frames after the release.
    for (int f = 0; f < 59; ++f) step();
    EXPECT_EQ(car->phase, 3);
    step();
    EXPECT_EQ(car->phase, 4);
    EXPECT_EQ(tiltSteps[1], (std::set<double>{0.0, 0.5}));
    EXPECT_EQ(tiltSteps[2], (std::set<double>{1.0}));
    EXPECT_EQ(tiltSteps[3], (std::set<double>{0.0, 0.5}));
    EXPECT_EQ(car->scratch1, 0.0);
    // Then the scroll picks up by 0.05 a frame to 1.0 and holds it.
    EXPECT_LT(gScrollSpeed, 1.0);
    for (int f = 1; f <= 30; ++f) {
        const double before = gScrollSpeed;
        step();
        EXPECT_NEAR(gScrollSpeed, std::min(1.0, before + 0.05), 1e-9) << "frame " << f;
    }
    EXPECT_EQ(gScrollSpeed, 1.0);
    // A caterpillar counter that comes to 256 is wrapped as well: back to 1, the first cell.
    Part* treadsPart = PartOfEntry(car->partsA[2]);
    treadsPart->workInts[0] = 200;
    treadsPart->workInts[1] = 56;
    UpdateEnemy(car, car->slotIndex);
    EXPECT_EQ(treadsPart->frame, 5);
    // Stopped, it is kept until it has scrolled more than 416 out of the view.
    car->mapX = -416.0 - gScrollX;
    UpdateEnemy(car, car->slotIndex);
    EXPECT_EQ(car->state, ENEMY_ACTIVE) << "at the margin";
    car->mapX = -416.5 - gScrollX;
    UpdateEnemy(car, car->slotIndex);
    EXPECT_NE(car->state, ENEMY_ACTIVE) << "beyond it";
}

TEST_F(Stage1DrillCar, AHeadBlockBringsItsRowAndBlocksBreakOnlyBeforeTheRidingCar)
{
    // The head stands one slot into its band; the slot before it is free again when its
    // row comes, and the row's search starts at the band's first slot.
    Enemy* holder = AllocEnemy(0, CODE_DRILL_CAR);
    ASSERT_NE(holder, nullptr);
    const uint16_t firstSlot = holder->slotIndex;
    Enemy* head = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 4, 600.0, 200.0);
    ASSERT_NE(head, nullptr);
    ASSERT_EQ(head->slotIndex, firstSlot + 1);
    InitEnemy(holder);
    UpdateEnemy(head, head->slotIndex);
    ASSERT_EQ(head->state, ENEMY_ACTIVE);
    // It stands 16 right of where the map put it, a solid square 32 each way from its centre:
    // a probe leaving from half a pixel inside each edge meets it, one from half a pixel
    // outside does not.
    EXPECT_DOUBLE_EQ(head->mapX, 616.0);
    EXPECT_DOUBLE_EQ(head->mapY, 200.0);
    for (const auto& [ux, uy] : {std::pair{1.0, 0.0}, std::pair{-1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{0.0, -1.0}}) {
        SCOPED_TRACE(testing::Message() << "edge " << ux << ", " << uy);
        const double x = head->mapX + 32.0 * ux, y = head->mapY + 32.0 * uy;
        EXPECT_NE(CollideSegmentWithObstacles(0, x - 0.5 * ux, y - 0.5 * uy, x + 8.0 * ux, y + 8.0 * uy), -1);
        EXPECT_EQ(CollideSegmentWithObstacles(0, x + 0.5 * ux, y + 0.5 * uy, x + 8.0 * ux, y + 8.0 * uy), -1);
    }
    std::vector<Enemy*> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0]->slotIndex, firstSlot);
    EXPECT_EQ(blocks[0]->mapX - head->mapX, -96.0) << "the nearest block of the row takes the first slot";
    std::vector<double> offsets;
    for (Enemy* b : blocks) {
        if (b == head) continue;
        EXPECT_EQ(b->frame, 2);
        offsets.push_back(b->mapX - head->mapX);
    }
    EXPECT_EQ(offsets, (std::vector<double>{-96.0, -160.0, -224.0, -288.0}));

    for (int f = 0; f < 10; ++f) UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_ACTIVE);   // no car holds the boss slot

    Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 0, 400.0, 300.0);
    UpdateEnemy(car, car->slotIndex);
    car->mapX = head->mapX - 320.0;        // 320 ahead is too far
    UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_ACTIVE);
    car->mapX = head->mapX - 319.5;
    UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_DYING);
    UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_REMOVE);
}

// What a block leaves when the car breaks it: the same front pieces for every block, then
// two rounds of four slow pieces for a small block, or two rounds of seven fast ones for a
// head block; five numbers drawn for every flung piece, one for each of the two still ones.
TEST_F(Stage1DrillCar, ABrokenBlockFlingsTheDebrisOfItsKind)
{
    struct Case {
        int16_t subType;
        int pieces23, pieces24, pieces11;   // over both rounds and the front pieces
        double slowest, fastest;   // speeds of the kind 23 and 24 pieces lie within
        int draws;
    };
    const Case cases[] = {
        {2, 4, 4, 1, 5 / 5.0, 9 / 5.0, 4 * 5 + 2 + 8 * 5},
        {4, 4, 4, 1 + 6, 5.0, 9 / 0.4, 4 * 5 + 2 + 14 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subType);
        InitAllEnemies();
        InitAllParts();
        InitAllEffects();
        FreeAllObstacles();
        gBossSlot = -1;
        Enemy* block = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, c.subType, 600.0, 200.0);
        UpdateEnemy(block, block->slotIndex);
        ASSERT_EQ(block->state, ENEMY_ACTIVE);
        Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 0, 400.0, 300.0);
        UpdateEnemy(car, car->slotIndex);
        car->mapX = block->mapX - 300.0;
        UpdateEnemy(block, block->slotIndex);
        ASSERT_EQ(block->state, ENEMY_DYING);
        InitAllEffects();
        SoundRequests sounds;
        const int draws = DrawsMadeBy([&] { UpdateEnemy(block, block->slotIndex); });
        EXPECT_EQ(block->state, ENEMY_REMOVE);
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(SoundRequests::Requested(), std::vector<int>{14}) << "the wall collapses";
        int count[33] = {};
        for (const Effect& e : gEffects) {
            if (e.state == EFFECT_FREE) continue;
            ASSERT_LT(e.kind, 33);
            ++count[e.kind];
            if (e.kind != 10) {
                // Flung from within 32 px either side of the block's centre.
                EXPECT_GE(e.mapX, block->mapX - 32.0) << "kind " << e.kind;
                EXPECT_LE(e.mapX, block->mapX + 32.0) << "kind " << e.kind;
            }
            if (e.kind == 23 || e.kind == 24) {
                EXPECT_GE(e.speed, c.slowest - 1e-9) << "kind " << e.kind;
                EXPECT_LE(e.speed, c.fastest + 1e-9) << "kind " << e.kind;
            }
        }
        EXPECT_EQ(count[12], 3);
        EXPECT_EQ(count[10], 2);
        EXPECT_EQ(count[11], c.pieces11);
        EXPECT_EQ(count[23], c.pieces23);
        EXPECT_EQ(count[24], c.pieces24);
    }
}

// Every flung piece of a broken block, in the order the block throws them: its kind, its
// place, its heading and its speed all follow from the five numbers drawn for it, and each
// kind of piece has its own speed rule.
TEST_F(Stage1DrillCar, EachPieceOfABrokenBlockFliesAtItsOwnSpeed)
{
    struct Piece {
        int16_t kind;
        int spanY, centreY;
        std::function<double(int)> speed;
    };
    const auto fifth = [](int s) { return s / 5.0; };
    const std::vector<Piece> front = {{12, 33, 16, fifth}, {12, 33, 16, fifth}, {12, 33, 16, fifth}, {11, 33, 16, fifth}};
    std::vector<Piece> small, head;
    for (int round = 0; round < 2; ++round) {
        for (int16_t kind : {23, 24, 23, 24}) small.push_back({kind, 80, 40, fifth});
        head.push_back({23, 80, 40, [](int s) { return static_cast<double>(s); }});
        head.push_back({24, 80, 40, [](int s) { return s / 0.8; }});
        head.push_back({23, 80, 40, [](int s) { return s / 0.4; }});
        head.push_back({24, 80, 40, [](int s) { return s / 0.6; }});
        head.push_back({11, 64, 32, [](int s) { return s / 0.6; }});
        head.push_back({11, 64, 32, [](int s) { return s * 2.0; }});
        head.push_back({11, 64, 32, [](int s) { return s / 0.4; }});
    }
    for (const int16_t subType : {2, 4}) {
        SCOPED_TRACE(subType);
        InitAllEnemies();
        InitAllParts();
        InitAllEffects();
        FreeAllObstacles();
        gBossSlot = -1;
        Enemy* block = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, subType, 600.0, 200.0);
        UpdateEnemy(block, block->slotIndex);
        Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 0, 400.0, 300.0);
        UpdateEnemy(car, car->slotIndex);
        car->mapX = block->mapX - 300.0;
        UpdateEnemy(block, block->slotIndex);
        ASSERT_EQ(block->state, ENEMY_DYING);
        InitAllEffects();
        srand_game(977);
        UpdateEnemy(block, block->slotIndex);
        ASSERT_EQ(block->state, ENEMY_REMOVE);

        // The same numbers again, handed out piece by piece.
        srand_game(977);
        auto expectPiece = [&](const Effect& e, const Piece& p, const std::string& what) {
            const int move = ((1088 - rand_game() % 192) % 1024 + 1024) % 1024;
            const int s = rand_game() % 5 + 5;
            const int dy = rand_game() % p.spanY - p.centreY;
            const int dx = rand_game() % 65 - 32;
            const int draw = rand_game() % 1024;
            EXPECT_EQ(e.kind, p.kind) << what;
            EXPECT_EQ(e.moveAngle, move) << what;
            EXPECT_EQ(e.drawAngle, draw) << what;
            EXPECT_DOUBLE_EQ(e.mapX, block->mapX + dx) << what;
            EXPECT_DOUBLE_EQ(e.mapY, block->mapY + dy) << what;
            EXPECT_DOUBLE_EQ(e.speed, p.speed(s)) << what;
        };
        for (size_t i = 0; i < front.size(); ++i)
            expectPiece(gEffects[EFFECT_LAYER1_FIRST + i], front[i], "front piece " + std::to_string(i));
        for (int i = 0; i < 2; ++i) {
            const Effect& still = gEffects[i];
            EXPECT_EQ(still.kind, 10);
            EXPECT_EQ(still.drawAngle, rand_game() % 1024);
            EXPECT_DOUBLE_EQ(still.mapX, block->mapX + (i == 0 ? -32.0 : 32.0));
            EXPECT_DOUBLE_EQ(still.speed, 0.0);
        }
        const std::vector<Piece>& rest = subType == 4 ? head : small;
        for (size_t i = 0; i < rest.size(); ++i)
            expectPiece(gEffects[2 + i], rest[i], "piece " + std::to_string(i));
        EXPECT_EQ(gEffects[2 + rest.size()].state, EFFECT_FREE) << "no piece beyond these";
    }
}

// The drill is heard as a loop while blocks stand; the head block breaking stops it.
TEST_F(Stage1DrillCar, TheDrillLoopsWhileBlocksStandAndStopsWhenTheHeadBlockBreaks)
{
    KitSession kit;
    TempFolder folder;
    const std::string wav = (folder.path() / "drill.wav").string();
    WriteSilentWav(wav, 3000);
    const int sound = LoadSoundFile(wav.c_str());
    ASSERT_GT(sound, 0);
    const int32_t keptHandle = gSeHandles[50];
    const int16_t keptVolume = gSeVolume;
    gSeHandles[50] = sound;
    gSeVolume = 100;
    Enemy* head = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 4, 600.0, 200.0);
    UpdateEnemy(head, head->slotIndex);
    ASSERT_EQ(head->state, ENEMY_ACTIVE);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 0, 400.0, 300.0);
    UpdateEnemy(car, car->slotIndex);
    car->mapX = head->mapX - 300.0;
    UpdateEnemy(head, head->slotIndex);
    ASSERT_EQ(head->state, ENEMY_DYING);
    EXPECT_EQ(IsSoundPlaying(sound), 1);
    UpdateEnemy(head, head->slotIndex);
    EXPECT_EQ(head->state, ENEMY_REMOVE);
    EXPECT_EQ(IsSoundPlaying(sound), 0);
    gSeHandles[50] = keptHandle;
    gSeVolume = keptVolume;
}

TEST_F(Stage1DrillCar, TheParkedCarOnlySetsTheCheckpointOnAFirstPass)
{
    Enemy* car = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 1, 400.0, 300.0);
    UpdateEnemy(car, car->slotIndex);
    EXPECT_EQ(car->state, ENEMY_REMOVE);
    EXPECT_EQ(gCheckpointIndex, 1);
    EXPECT_EQ(gCeaseFire, 0);

    Enemy* parked = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, 1, 400.0, 300.0);
    const double viewX = parked->viewX;
    UpdateEnemy(parked, parked->slotIndex);
    EXPECT_EQ(parked->state, ENEMY_ACTIVE);
    EXPECT_DOUBLE_EQ(parked->viewX, viewX - 137.0);
    EXPECT_DOUBLE_EQ(parked->mapY, 300.0 - 64.0);
    EXPECT_EQ(gBossSlot, -1);
    EXPECT_EQ(gCeaseFire, 0);
}

// The parked car goes once it is more than 416 outside the view, a bedrock block (quietly)
// once it is more than 48 outside; each still stands exactly at its margin.
TEST_F(Stage1DrillCar, TheParkedCarAndABlockStandAtTheirMarginsOutOfViewAndGoJustBeyond)
{
    gCheckpointIndex = 1;
    struct Case { const char* name; int16_t subType; double margin; };
    for (const Case& c : {Case{"parked car", 1, 416.0}, Case{"block", 2, 48.0}}) {
        for (const bool right : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (right ? " right" : " left"));
            InitAllEnemies();
            InitAllParts();
            FreeAllObstacles();
            Enemy* e = SpawnEnemy(CODE_DRILL_CAR, 0, 0, nullptr, 0, 0, c.subType, 400.0, 200.0);
            ASSERT_NE(e, nullptr);
            UpdateEnemy(e, e->slotIndex);
            ASSERT_EQ(e->state, ENEMY_ACTIVE);
            const auto placeAt = [&](double beyond) {
                e->mapX = (right ? PLAYFIELD_WIDTH + beyond : -beyond) - gScrollX;
                e->mapY = PLAYFIELD_HEIGHT / 2.0 - gScrollY;
            };
            placeAt(c.margin);
            UpdateEnemy(e, e->slotIndex);
            EXPECT_EQ(e->state, ENEMY_ACTIVE) << "at the margin";
            placeAt(c.margin + 0.5);
            UpdateEnemy(e, e->slotIndex);
            EXPECT_NE(e->state, ENEMY_ACTIVE) << "beyond it";
            EXPECT_NE(e->state, ENEMY_DYING) << "not broken";
        }
    }
}

} // namespace
