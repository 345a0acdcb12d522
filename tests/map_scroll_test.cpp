#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "playfield/map_scroll.h"
#include "playfield/object_pools.h"
#include "core/play_state.h"
#include "playfield/scroll_state.h"
#include "kit/kit.h"
#include "core/music.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"
#include "tests/fmf_fixture.h"
#include "tests/kept_game_state.h"
#include "tests/kit_session.h"
#include "tests/temp_folder.h"
#include "tests/wav_fixture.h"

namespace {

constexpr int PLACEMENT = MAP_LAYER_PLACEMENT;
constexpr int COLLISION = MAP_LAYER_COLLISION;
constexpr int MARKERS = MAP_LAYER_MARKERS;
constexpr int CODE = 70;   // band 2, enemy type 6

struct Spawn {
    int frame;
    double x, y;
    int angle, subType, column, row, type;
    int viewColumn, viewRow;   // the view's top-left tile in that frame
};

class ScrollTest : public GameStateTest {
protected:
    void SetUp() override
    {
        BuildTrigTables();
        InitAllEnemies();
        gStage = 0;   // no background events
        gStageFrame = 10;
        gKillCount = 0;
        gCheckpointIndex = 0;
        gGravity = GRAVITY_DEFAULT;
        seen_.assign(ENEMY_POOL_SIZE, false);
    }
    void TearDown() override { InitAllEnemies(); }

    static FmfFixture Map(int columns, int rows) { return FmfFixture(columns, rows, 5, 16, EMPTY_VALUE); }

    static void Load(const FmfFixture& fixture)
    {
        FmfMap map;
        ASSERT_TRUE(fixture.LoadInto(&map));
        ASSERT_TRUE(ConvertStageMap(&map));
    }

    static void StartAt(double left, double top, uint16_t dir, double speed)
    {
        gScrollX = -left;
        gScrollY = -top;
        UpdateViewEdges();
        gScrollDir = dir;
        gScrollSpeed = speed;
        gLoopIndex = -1;
        gLoopDone[0] = gLoopDone[1] = 0;
        gViewMoved = 0;
    }

    // Runs frames and returns the enemies that appeared, in slot order within a frame.
    std::vector<Spawn> Run(int frames)
    {
        std::vector<Spawn> spawns;
        for (int i = 0; i < frames; i++) {
            frame_++;
            UpdateScroll();
            for (int slot = 0; slot < ENEMY_POOL_SIZE; slot++) {
                const Enemy& e = gEnemies[slot];
                if (e.typeId < 0 || seen_[slot]) continue;
                seen_[slot] = true;
                spawns.push_back({frame_, e.mapX, e.mapY, e.angle, e.frame, e.spawnParam1, e.spawnParam2, e.typeId,
                                  gViewLeft / 32, gViewTop / 32});
            }
        }
        return spawns;
    }

    int frame_ = 0;
    std::vector<bool> seen_;
};

}  // namespace

TEST_F(ScrollTest, HorizontalScrollSpawnsEachPlacementOnceAtItsTileCentre)
{
    FmfFixture map = Map(64, 12);
    map.At(PLACEMENT, 30, 5) = ChipValue(CODE + 1);
    map.At(MARKERS, 30, 5) = ChipValue(35);            // sub-type 3
    map.At(PLACEMENT, 34, 7) = ChipValue(CODE + 1);
    map.At(COLLISION, 34, 7) = ChipValue(226);         // slope code 50: faces 128
    map.At(MARKERS, 10, 3) = ChipValue(20);            // speed 2.0 once it passes the trailing edge
    Load(map);
    StartAt(0, 0, 0, 4.0);

    const std::vector<Spawn> first = Run(79);
    EXPECT_EQ(gScrollSpeed, 4.0);
    const std::vector<Spawn> atChip = Run(1);   // frame 80: the view's left edge reaches column 10
    EXPECT_EQ(gScrollSpeed, 2.0);
    EXPECT_EQ(gViewLeft, 320);
    const std::vector<Spawn> later = Run(400);

    ASSERT_EQ(first.size(), 1u);
    const Spawn& a = first[0];
    EXPECT_EQ(a.frame, 48);   // left edge at 192: column 6, so column 30 enters
    EXPECT_EQ(a.viewColumn + 24, 30);
    EXPECT_EQ(a.x, 30 * 32 + 16);
    EXPECT_EQ(a.y, 5 * 32 + 16);
    EXPECT_EQ(a.angle, 512);   // against the scroll
    EXPECT_EQ(a.subType, 3);
    EXPECT_EQ(a.column, 30);
    EXPECT_EQ(a.row, 5);
    EXPECT_EQ(a.type, 6);

    ASSERT_EQ(atChip.size(), 1u);
    EXPECT_EQ(atChip[0].x, 34 * 32 + 16);
    EXPECT_EQ(atChip[0].y, 7 * 32 + 16);
    EXPECT_EQ(atChip[0].angle, 128);
    EXPECT_EQ(atChip[0].subType, 0);

    EXPECT_TRUE(later.empty());
}

TEST_F(ScrollTest, DiagonalScrollSpawnsTheLeadingColumnAndRowWithTheCornerOnce)
{
    FmfFixture map = Map(64, 40);
    map.At(PLACEMENT, 18, 13) = ChipValue(CODE + 1);   // the corner
    map.At(PLACEMENT, 25, 13) = ChipValue(CODE + 1);   // the leading row only
    map.At(PLACEMENT, 18, 5) = ChipValue(CODE + 1);    // the leading column only
    Load(map);
    StartAt(640, 0, 384, 4.0);   // toward -x and +y

    const std::vector<Spawn> spawns = Run(120);
    ASSERT_EQ(spawns.size(), 3u);
    for (const Spawn& s : spawns) {
        SCOPED_TRACE(testing::Message() << "placement " << s.column << "," << s.row);
        EXPECT_EQ(s.frame, 12);
        EXPECT_EQ(s.viewColumn, 18);
        EXPECT_EQ(s.viewRow + 12, 13);
        EXPECT_EQ(s.x, s.column * 32 + 16);
        EXPECT_EQ(s.y, s.row * 32 + 16);
        EXPECT_EQ(s.angle, 896);
    }
}

// Toward -x the view's left column is the leading one and its right column + 1 the
// trailing one; toward -y its top row leads and its bottom row + 1 trails. The view starts
// 2 pixels off the tile grid, so no crossing falls on a frame's edge.
TEST_F(ScrollTest, LeftwardAndUpwardScrollsSpawnAtTheLeadingEdgeAndReadChipsAtTheTrailingOne)
{
    const struct {
        const char* name;
        int columns, rows;
        double left, top;
        uint16_t dir;
        int placeColumn, placeRow;   // enters at the leading edge
        int chipColumn, chipRow;     // passes the trailing edge in the same frame
        int frame;
        int32_t viewLeft, viewTop;   // in that frame
        int angle;                   // against the scroll
    } cases[] = {
        {"leftward", 64, 12, 1002, 0, 512, 20, 5, 44, 3, 83, 670, 0, 0},
        {"upward", 30, 40, 0, 602, 768, 5, 10, 7, 22, 63, 0, 350, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FmfFixture map = Map(c.columns, c.rows);
        map.At(PLACEMENT, c.placeColumn, c.placeRow) = ChipValue(CODE + 1);
        map.At(MARKERS, c.chipColumn, c.chipRow) = ChipValue(20);   // speed 2.0
        Load(map);
        StartAt(c.left, c.top, c.dir, 4.0);

        EXPECT_TRUE(Run(c.frame - 1).empty());
        EXPECT_EQ(gScrollSpeed, 4.0);
        const std::vector<Spawn> spawns = Run(1);
        EXPECT_EQ(gViewLeft, c.viewLeft) << "the view moves against the map's +x and +y";
        EXPECT_EQ(gViewTop, c.viewTop);
        EXPECT_EQ(gScrollSpeed, 2.0);
        ASSERT_EQ(spawns.size(), 1u);
        EXPECT_EQ(spawns[0].column, c.placeColumn);
        EXPECT_EQ(spawns[0].row, c.placeRow);
        EXPECT_EQ(spawns[0].x, c.placeColumn * 32 + 16);
        EXPECT_EQ(spawns[0].y, c.placeRow * 32 + 16);
        EXPECT_EQ(spawns[0].angle, c.angle);
        EXPECT_TRUE(Run(100).empty()) << "each placement once";
    }
}

// Both edges reach one tile past the view and no further across the scroll: a horizontal
// scroll with the view's top tile r reads and spawns rows r - 1 .. r + 12, a vertical one
// with its left tile c columns c - 1 .. c + 24. Each run plants one speed chip at the
// trailing edge on one side of a bound, and placements on both sides of both bounds at the
// leading edge.
TEST_F(ScrollTest, EachEdgeReachesOneTileBeyondTheViewAcrossTheScrollAndNoFurther)
{
    const struct {
        const char* name;
        double left, top;
        uint16_t dir;
        bool horizontal;
        int chipLine, placeLine;   // the column (horizontal) or row (vertical) each edge passes
    } cases[] = {
        {"rightward", 2, 322, 0, true, 10, 34},
        {"leftward", 1002, 322, 512, true, 44, 20},
        {"downward", 322, 2, 256, false, 10, 22},
        {"upward", 322, 602, 768, false, 22, 10},
    };
    for (const auto& c : cases) {
        // The view's top tile is 10 across a horizontal scroll, its left tile 10 across a
        // vertical one.
        const int first = 9, last = c.horizontal ? 22 : 34;
        const int across[] = {first - 1, first, last, last + 1};
        for (int k = 0; k < 4; k++) {
            SCOPED_TRACE(testing::Message() << c.name << ", chip " << across[k] << " across");
            SetUp();
            FmfFixture map = Map(64, 40);
            auto cell = [&](int layer, int line, int acrossAt) -> uint32_t& {
                return c.horizontal ? map.At(layer, line, acrossAt) : map.At(layer, acrossAt, line);
            };
            cell(MARKERS, c.chipLine, across[k]) = ChipValue(20);   // speed 2.0
            for (int a : across) cell(PLACEMENT, c.placeLine, a) = ChipValue(CODE + 1);
            Load(map);
            StartAt(c.left, c.top, c.dir, 4.0);

            const std::vector<Spawn> spawns = Run(150);
            const bool read = across[k] == first || across[k] == last;
            EXPECT_EQ(gScrollSpeed, read ? 2.0 : 4.0);
            std::vector<int> spawned;
            for (const Spawn& s : spawns) {
                EXPECT_EQ(c.horizontal ? s.column : s.row, c.placeLine);
                spawned.push_back(c.horizontal ? s.row : s.column);
            }
            EXPECT_EQ(spawned, (std::vector<int>{first, last}));
        }
    }
}

// A loop whose start and end lie in one column: scrolling down, the trailing edge is the
// top row and the view jumps up; scrolling up, it is the bottom row + 1 and the view jumps
// down. The row entering at the leading edge in the jump's frame is the one the jump
// brings in, so the section's placements repeat and the row beyond is never spawned.
TEST_F(ScrollTest, ALoopOnAVerticalEdgeJumpsTheViewBackAndSpawnsTheRowItBringsIn)
{
    const struct {
        const char* name;
        double top;
        uint16_t dir;
        int loopStartRow, loopEndRow;
        int repeatedRow, beyondRow;
        int firstPass, jump;         // frames
        int32_t topBeforeJump, topAfterJump;
    } cases[] = {
        {"down", 2, 256, 5, 15, 17, 27, 40, 120, 482, 162},
        {"up", 1218, 768, 40, 30, 28, 18, 73, 153, 606, 926},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        frame_ = 0;
        FmfFixture map = Map(30, 60);
        map.At(MARKERS, 4, c.loopStartRow) = ChipValue(MARKER_LOOP0_START);
        map.At(MARKERS, 4, c.loopEndRow) = ChipValue(MARKER_LOOP0_END);
        map.At(PLACEMENT, 10, c.repeatedRow) = ChipValue(CODE + 1);
        map.At(PLACEMENT, 11, c.beyondRow) = ChipValue(CODE + 1);
        Load(map);
        StartAt(0, c.top, c.dir, 4.0);

        const std::vector<Spawn> firstPass = Run(c.jump - 1);
        EXPECT_EQ(gLoopIndex, 0);
        ASSERT_EQ(firstPass.size(), 1u);
        EXPECT_EQ(firstPass[0].frame, c.firstPass);
        EXPECT_EQ(firstPass[0].row, c.repeatedRow);
        EXPECT_EQ(gViewTop, c.topBeforeJump + (c.dir == 256 ? -4 : 4));

        const std::vector<Spawn> atJump = Run(1);
        EXPECT_EQ(gViewMoved, 1);
        EXPECT_EQ(gViewTop, c.topAfterJump);
        EXPECT_EQ(gViewLeft, 0);
        ASSERT_EQ(atJump.size(), 1u);
        EXPECT_EQ(atJump[0].row, c.repeatedRow);
        EXPECT_EQ(atJump[0].column, 10);

        const std::vector<Spawn> secondPass = Run(c.jump - c.firstPass);
        EXPECT_EQ(gViewMoved, 1) << "the next jump, a section later";
        ASSERT_EQ(secondPass.size(), 1u);
        EXPECT_EQ(secondPass[0].row, c.repeatedRow);

        gLoopDone[0] = 1;
        const std::vector<Spawn> released = Run(c.jump - c.firstPass);
        ASSERT_EQ(released.size(), 1u) << "released: the row beyond the section enters";
        EXPECT_EQ(released[0].row, c.beyondRow);
        EXPECT_EQ(gViewMoved, 0);
    }
}

TEST_F(ScrollTest, ALoopRepeatsItsSectionAndItsPlacementsUntilReleased)
{
    FmfFixture map = Map(80, 12);
    map.At(MARKERS, 10, 2) = ChipValue(MARKER_LOOP0_START);
    map.At(MARKERS, 20, 2) = ChipValue(MARKER_LOOP0_END);
    map.At(PLACEMENT, 40, 6) = ChipValue(CODE + 1);
    Load(map);
    StartAt(0, 0, 0, 4.0);

    const std::vector<Spawn> firstPass = Run(159);
    EXPECT_EQ(gLoopIndex, 0);
    EXPECT_EQ(gViewMoved, 0);
    ASSERT_EQ(firstPass.size(), 1u);
    EXPECT_EQ(firstPass[0].frame, 128);

    Run(1);   // frame 160: the loop's end column reaches the trailing edge
    EXPECT_EQ(gViewMoved, 1);
    EXPECT_EQ(gViewLeft, 640 - 320);
    EXPECT_DOUBLE_EQ(gScrollX, -320.0);

    const std::vector<Spawn> repeat = Run(79);
    ASSERT_EQ(repeat.size(), 1u);
    EXPECT_EQ(repeat[0].frame, 208);
    EXPECT_EQ(repeat[0].x, 40 * 32 + 16);
    Run(1);
    EXPECT_EQ(gViewMoved, 1);   // frame 240: the second jump
    EXPECT_EQ(gViewLeft, 320);

    gLoopDone[0] = 1;
    const std::vector<Spawn> released = Run(200);
    EXPECT_EQ(released.size(), 1u);   // the last pass over column 40
    EXPECT_GT(gViewLeft, 20 * 32);
    EXPECT_EQ(gViewMoved, 0);
}

TEST_F(ScrollTest, EdgesBeyondTheMapReadAndSpawnNothing)
{
    Load(Map(30, 20));
    // Chips and placements just beyond the right and bottom edges, inside the grids; the
    // row above the map lies outside the grids, where the sanitizers watch.
    gSlopeGrid[3][30] = 31;
    gPlacementGrid[3][30] = CODE;
    gSlopeGrid[20][5] = 31;
    gPlacementGrid[20][5] = CODE;
    const struct {
        const char* name;
        double left, top;
        uint16_t dir;
    } runs[] = {
        {"along the top row", 0, 0, 0},
        {"spawning column 30", 150, 0, 0},
        {"reading column 30", 230, 0, 512},
        {"spawning row 20", 0, 250, 256},
        {"reading row 20", 0, 300, 768},
        {"diagonally from the corner", 0, 0, 128},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        StartAt(run.left, run.top, run.dir, 3.0);
        EXPECT_TRUE(Run(60).empty());
        EXPECT_EQ(gScrollSpeed, 3.0);
    }
}

TEST_F(ScrollTest, CheckpointsAdvanceOnlyToCheckpointsTheMapHas)
{
    FmfFixture map = Map(40, 12);
    map.At(MARKERS, 2, 2) = ChipValue(80);
    map.At(MARKERS, 15, 3) = ChipValue(82);   // checkpoint 2; checkpoint 1 is absent
    Load(map);
    StartAt(0, 0, 0, 0.0);
    Run(1);
    EXPECT_EQ(gCheckpointIndex, 0);   // an absent checkpoint sits at no tile

    map.At(MARKERS, 10, 2) = ChipValue(81);
    Load(map);
    StartAt(9 * 32 - 2, 32, 0, 1.0);
    Run(1);
    EXPECT_EQ(gCheckpointIndex, 0);   // left tile 8: two from checkpoint 1
    Run(2);
    EXPECT_EQ(gCheckpointIndex, 1);   // left tile 9, top tile 1: within one of (10, 2)
    Run(100);
    EXPECT_EQ(gCheckpointIndex, 1);   // checkpoint 2 lies a row lower than the view's reach
}

using ScrollChips = GameStateTest;

TEST_F(ScrollChips, SpeedDirectionAndTurnSnapping)
{
    BuildTrigTables();
    ResetStageMapGrids();
    gMapColumns = 10;
    gMapRows = 10;
    gLoopIndex = -1;
    int16_t jumpX = 0, jumpY = 0;
    auto readChip = [&](uint16_t chip) {
        gSlopeGrid[4][4] = chip;
        ReadScrollChips(4, 4, 4, 4, &jumpX, &jumpY);
    };

    readChip(16);
    EXPECT_EQ(gScrollSpeed, 0.0);
    readChip(31);
    EXPECT_EQ(gScrollSpeed, 7.5);
    readChip(47);
    EXPECT_EQ(gScrollSpeed, 7.5);

    const struct {
        double left, top;
        uint16_t from, chip, dir;
        double snappedLeft, snappedTop;
    } turns[] = {
        {400, 70, 0, 1, 76, 384, 64},      // odd multiples of 64 become 2:1 slopes
        {401, 81, 0, 4, 256, 416, 96},     // past half a tile rounds up
        {400, 48, 0, 4, 256, 384, 32},     // exactly half rounds down
        {401, 70, 0, 8, 512, 401, 70},     // a reversal keeps the view where it is
        {401, 70, 256, 12, 768, 401, 70},
        {401, 70, 0, 0, 0, 401, 70},       // no change of direction
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(testing::Message() << "chip " << t.chip << " from " << t.from);
        gScrollX = -t.left;
        gScrollY = -t.top;
        UpdateViewEdges();
        gScrollDir = t.from;
        readChip(t.chip);
        EXPECT_EQ(gScrollDir, t.dir);
        EXPECT_EQ(gViewLeft, t.snappedLeft);
        EXPECT_EQ(gViewTop, t.snappedTop);
        EXPECT_EQ(gScrollX, -t.snappedLeft);
    }
    EXPECT_EQ(jumpX, 0);
    EXPECT_EQ(jumpY, 0);
}

TEST_F(ScrollChips, ALoopEndIsIgnoredOnceReleasedAndLoopOneFollowsLoopZero)
{
    ResetStageMapGrids();
    gMapColumns = 60;
    gMapRows = 10;
    gLoopStartCol[0] = 5, gLoopStartRow[0] = 2, gLoopEndCol[0] = 15, gLoopEndRow[0] = 2;
    gLoopStartCol[1] = 30, gLoopStartRow[1] = 6, gLoopEndCol[1] = 40, gLoopEndRow[1] = 7;
    gLoopIndex = -1;
    gLoopDone[0] = gLoopDone[1] = 0;
    gScrollDir = 0;
    int16_t jumpX = 0, jumpY = 0;

    ReadScrollChips(15, 15, 2, 2, &jumpX, &jumpY);   // an end before its start: nothing
    EXPECT_EQ(gLoopIndex, -1);
    EXPECT_EQ(jumpX, 0);
    ReadScrollChips(5, 5, 0, 9, &jumpX, &jumpY);
    EXPECT_EQ(gLoopIndex, 0);
    gScrollX = -480;
    gViewMoved = 0;
    ReadScrollChips(15, 15, 0, 9, &jumpX, &jumpY);   // the whole trailing column
    EXPECT_EQ(jumpX, 10);
    EXPECT_EQ(jumpY, 0);
    EXPECT_EQ(gScrollX, -160);
    EXPECT_EQ(gViewMoved, 1);

    gLoopDone[0] = 1;
    jumpX = 0;
    ReadScrollChips(15, 15, 2, 2, &jumpX, &jumpY);
    EXPECT_EQ(jumpX, 0);
    EXPECT_EQ(gLoopIndex, 0);
    ReadScrollChips(30, 30, 5, 5, &jumpX, &jumpY);   // loop 1's start column, another row
    EXPECT_EQ(gLoopIndex, 1);
    ReadScrollChips(40, 40, 7, 7, &jumpX, &jumpY);
    EXPECT_EQ(jumpX, 10);
    EXPECT_EQ(jumpY, 1);
    gLoopIndex = -1;
}

using ScrollBackground = GameStateTest;

TEST_F(ScrollBackground, LayersWrapInsideOnePeriodAndGravityMirrorsAngles)
{
    gBgColumns[0] = 12;   // 768 pixels
    gBgLoopX[0] = 1;
    gBgLoopY[0] = 0;
    const double cases[][2] = {{-800, -32}, {10, -758}, {-768, -768}, {0, 0}, {-1e12, std::fmod(-1e12, 768.0)}};
    for (const auto& c : cases) {
        gBgScrollX[0] = c[0];
        WrapBackgroundLayer(0);
        EXPECT_DOUBLE_EQ(gBgScrollX[0], c[1]) << c[0];
    }
    gBgScrollX[0] = INFINITY;
    WrapBackgroundLayer(0);
    EXPECT_EQ(gBgScrollX[0], 0.0);
    gBgColumns[0] = 0;   // no width: left alone rather than looping for ever
    gBgScrollX[0] = 50;
    WrapBackgroundLayer(0);
    EXPECT_EQ(gBgScrollX[0], 50);
    gBgColumns[0] = 12;
    gBgLoopY[0] = 1;

    gGravity = 0.24;
    EXPECT_EQ(MirrorAngleForGravity(256), 256);
    EXPECT_EQ(MirrorAngleForGravity(-10), 1014);
    gGravity = -0.24;
    EXPECT_EQ(MirrorAngleForGravity(256), 768);
    EXPECT_EQ(MirrorAngleForGravity(-10), 10);
    gGravity = GRAVITY_DEFAULT;
}

TEST_F(ScrollTest, StageTwoBossHoldsAHorizontalScroll)
{
    Load(Map(40, 12));
    gStage = 2;
    gKillQuota = 1;
    gBossSlot = 0;   // the pool's first slot holds a boss like any other
    gBossScrollDir = 512;
    gSavedScrollSpeed = 3.0;
    StartAt(300, 0, 0, 1.0);
    Run(1);
    EXPECT_EQ(gScrollDir, 512);
    EXPECT_EQ(gScrollSpeed, 3.0);

    gKillCount = 1;   // the boss is beaten: ease toward 1.0
    Run(1);
    EXPECT_DOUBLE_EQ(gScrollSpeed, 2.95);

    gKillCount = 0;
    gBossScrollDir = -1;   // a boss that set no direction leaves the direction alone, not the speed
    StartAt(300, 0, 0, 1.0);
    Run(1);
    EXPECT_EQ(gScrollDir, 0);
    EXPECT_EQ(gScrollSpeed, 3.0);

    gBossSlot = -1;
    gStage = 0;
}

namespace {

struct StartedSound {
    int sound;
    int playType;
    bool operator==(const StartedSound&) const = default;
};

// A standing view over an empty map with a stage's music loaded; what the scroll starts
// is seen through the sound starts.
class ScrollMusicTest : public GameStateTest {
protected:
    ScrollMusicTest() : folder_(true)
    {
        SetSoundStartWatcherForTesting([this](int sound, int playType) { started_.push_back({sound, playType}); });
    }
    ~ScrollMusicTest() override
    {
        SetSoundStartWatcherForTesting(nullptr);
        ReleaseAllAudio();
        gMusicSet = MUSIC_SET_NONE;
        gIntroPlaying = 0;
        gStage = 0;
        gStageFrame = 0;
    }
    void SetUp() override
    {
        BuildTrigTables();
        ResetStageMapGrids();
        gScrollX = gScrollY = 0.0;
        UpdateViewEdges();
        gScrollDir = 0;
        gScrollSpeed = 0.0;
        gCheckpointIndex = 8;
        gMusicVolume = 100;
        for (const char* name : {"stage01", "boss", "clear", "boss_intro"})
            WriteSilentWav(std::string("data/music/") + name + ".ogg", 3000);
        gMusicSet = MUSIC_SET_NONE;   // this test's kit holds no music yet, whatever was loaded before
        LoadMusicSet(1);
        ASSERT_EQ(gMusicSet, 1);
    }

    TempFolder folder_;
    KitSession kit_;
    std::vector<StartedSound> started_;
};

}  // namespace

// After a death has stopped the music, the stage tune starts again on the second frame of
// the respawn; never over a track the game chose, on another frame, or on the last stage.
// A chosen track the mixer no longer plays (no sound device, or its sound has ended) still
// counts as chosen: the run must not hang on the sound device.
TEST_F(ScrollMusicTest, TheStageTuneReturnsOnTheSecondFrameWhenNothingPlays)
{
    const struct {
        int stage, frame;
        int chosenTrack;    // -1: none since the death
        bool mixerSilent;
        bool starts;
    } cases[] = {
        {1, 2, -1, false, true},
        {7, 2, -1, false, true},
        {8, 2, -1, false, false},
        {1, 1, -1, false, false},
        {1, 3, -1, false, false},
        {1, 2, 3, false, false},
        {1, 2, 3, true, false},
        {1, 2, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " frame " << c.frame << " chosen track "
                                        << c.chosenTrack << " mixer silent " << c.mixerSilent);
        StopMusic();
        if (c.chosenTrack >= 0) {
            PlayMusic(c.chosenTrack);
            if (c.mixerSilent) {
                for (int32_t handle : gMusicHandles) HaltSound(handle);
            }
        }
        started_.clear();
        gStage = static_cast<uint16_t>(c.stage);
        gStageFrame = c.frame;
        UpdateScroll();
        if (c.starts) {
            EXPECT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[0], KIT_PLAY_LOOP}}));
            EXPECT_EQ(gMusicSlot, 0);
        } else {
            EXPECT_EQ(gMusicSlot, c.chosenTrack);
            for (const StartedSound& started : started_) EXPECT_NE(started, (StartedSound{gMusicHandles[0], KIT_PLAY_LOOP}));
        }
    }
}

// The boss loop follows its intro in the first scroll step after the intro has ended.
TEST_F(ScrollMusicTest, ATrackFollowsItsIntroOnceTheIntroEnds)
{
    gStage = 1;
    gStageFrame = 40;
    PlayMusic(1);
    ASSERT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[4], KIT_PLAY_BACK}}));
    started_.clear();
    ASSERT_EQ(IsSoundPlaying(gMusicHandles[4]), 1);
    UpdateScroll();
    EXPECT_TRUE(started_.empty()) << "the boss loop started over its intro";
    EXPECT_EQ(gIntroPlaying, 1);

    HaltSound(gMusicHandles[4]);   // the intro reaches its end
    UpdateScroll();
    EXPECT_EQ(started_, (std::vector<StartedSound>{{gMusicHandles[1], KIT_PLAY_LOOP}}));
    EXPECT_EQ(gIntroPlaying, 0);

    started_.clear();
    UpdateScroll();
    EXPECT_TRUE(started_.empty());
}
