// How many play frames a second the game logic runs, without drawing and without
// pacing, on a small stage whose pools are kept busy: hundreds of enemies with their
// parts, hundreds of bullets, the ship firing, and both effect layers full.
//
// Usage: play_frame_bench [frames] [fixture]   (default 20000 frames)
// With "fixture" it runs instead on the standard-enemy fixture stage of
// tests/standard_stage_fixture.h, once under each standard set, with the common objects
// (every standard part type, bullet type and flyer kind) seeded into play every 50 frames
// and the run started afresh every 2,000 frames (neither timed).
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "playfield/effect_pool.h"
#include "playfield/fmf_reader.h"
#include "playfield/map_grids.h"
#include "playfield/object_pools.h"
#include "playfield/play_frame.h"
#include "core/play_state.h"
#include "playfield/player_ship.h"
#include "playfield/player_shots.h"
#include "playfield/scene_drawing.h"
#include "playfield/scroll_state.h"
#include "playfield/map_scroll.h"
#include "playfield/spawn_codes.h"
#include "playfield/spawn_interface.h"
#include "playfield/stage_start.h"
#include "core/balance_table.h"
#include "core/game_random.h"
#include "core/input.h"
#include "shell/option_files.h"
#include "core/run_state.h"
#include "core/trig_tables.h"
#include "tests/standard_stage_fixture.h"

namespace {

constexpr int MAP_COLUMNS = 96;
constexpr int MAP_ROWS = 14;
constexpr int REFILL_EVERY = 50;       // frames between topping the pools up (not timed)

// A stage map with a floor, a ceiling and checkpoint 0; the pools are filled by hand.
bool LoadBenchStage()
{
    const uint32_t width = MAP_COLUMNS, height = MAP_ROWS, layers = STAGE_MAP_LAYERS;
    // Builds FMF bytes in memory: the tag, then the data size, width and height as little-endian
    // 32-bit values from put32, then four header bytes with the layer count third.
    std::vector<uint8_t> bytes = {'F', 'M', 'F', '_'};
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The data size counts two bytes per cell, matching the two bytes pushed for each value below:
    // 96 × 14 × layers × 2.
    put32(width * height * layers * 2);
    put32(width);
    put32(height);
    bytes.insert(bytes.end(), {32, 32, static_cast<uint8_t>(layers), 16});
    for (uint32_t layer = 0; layer < layers; ++layer) {
        for (uint32_t row = 0; row < height; ++row) {
            for (uint32_t column = 0; column < width; ++column) {
                // Cells default to 0xFFFF. Only the top and bottom rows of the collision layer and
                // three marker cells differ.
                uint32_t value = 0xFFFF;
                if (layer == MAP_LAYER_COLLISION && (row == 0 || row == height - 1)) value = 1;
                // Marker values put n / 16 in the high byte and n % 16 in the low byte: 80 gives 5
                // << 8 | 0 = 1280, and 18 below gives 1 << 8 | 2 = 258.
                if (layer == MAP_LAYER_MARKERS && row == 1 && column == 2) value = (80 / 16) << 8 | (80 % 16);
                if (layer == MAP_LAYER_MARKERS && row == 1 && column == 1) value = 0;
                if (layer == MAP_LAYER_MARKERS && row == 2 && column == 1) value = (18 / 16) << 8 | (18 % 16);
                bytes.push_back(static_cast<uint8_t>(value));
                bytes.push_back(static_cast<uint8_t>(value >> 8));
            }
        }
    }
    FmfMap map{};
    // Conversion runs only after a parse result of 1. The map is freed whether or not either step
    // succeeded.
    const bool ok = ParseFmfMap(&map, bytes.data(), bytes.size()) == 1 && ConvertStageMap(&map);
    FreeFmfData(&map);
    return ok;
}

// Turn a position given relative to the view into map coordinates by adding 384 or 192 and
// subtracting the current scroll, so spawns land around the view wherever it has scrolled to.
double MapX(double viewX) { return viewX + 384.0 - gScrollX; }
double MapY(double viewY) { return viewY + 192.0 - gScrollY; }

// Tops every pool up: enemies of the stage-independent types in each band with a few
// parts each, bullets in both slot groups, and effects in both layers.
void FillPools()
{
    // Spawns up to 60 enemies at each of the four band bases, with types cycling 0 to 19. x steps
    // by 37 modulo 640 from -300 and y by 53 modulo 300 from -150, so i = 1 sits at view (-263,
    // -97). A null spawn means that band is full and ends it.
    static constexpr int32_t kBandBases[] = {64, 112, 160, 208};
    for (int32_t base : kBandBases) {
        for (int i = 0; i < 60; ++i) {
            const int32_t type = i % 20;
            const double x = MapX(-300.0 + (i * 37) % 640);
            const double y = MapY(-150.0 + (i * 53) % 300);
            Enemy* e = SpawnEnemyOfType(base, type, 0, nullptr, rand_game() % 1024, 0, 0, 0, x, y);
            if (!e) break;
            for (int16_t p = 0; p < 3; ++p) AttachPart(p, static_cast<int16_t>(p), e, 8.0 * p, 0.0, 0, nullptr, 0);
        }
    }
    // Spawns 384 bullets of types 0 to 14, with the slot group alternating by i & 1; the first
    // refused spawn ends the loop.
    for (int i = 0; i < 384; ++i) {
        const double x = MapX(-350.0 + (i * 29) % 700);
        const double y = MapY(-170.0 + (i * 41) % 340);
        if (!SpawnBullet(i % 15, static_cast<uint16_t>(i & 1), 1, 1, 0, x, y, 1.5, rand_game() % 1024, -1.0)) break;
    }
    // A failed spawn on layer 0 is passed over so that later indices still reach layer 1. Only a
    // failure on layer 1 stops the fill.
    for (int i = 0; i < EFFECT_POOL_SIZE; ++i) {
        const uint16_t layer = i < EFFECT_LAYER1_FIRST ? 0 : 1;
        const double x = MapX(-350.0 + (i * 31) % 700);
        const double y = MapY(-170.0 + (i * 43) % 340);
        const uint16_t angle = static_cast<uint16_t>(rand_game() % 1024);
        if (SpawnEffect(static_cast<int16_t>(i % 8), angle, angle, layer, x, y, 2.0, 1.0) < 0 &&
            layer == 1) {
            break;
        }
    }
}

void StartBenchRun()
{
    BuildTrigTables();
    gBalance = kBuiltInBalance;
    SetDefaultKeyBindings();
    SetDefaultPadBindings();
    gPlayMode = PLAYMODE_NORMAL;
    gStage = 1;
    gStandardSet = STDSET_1;
    gDifficulty = DIFF_NORMAL;
    InitNewGame();
    // Seeding after InitNewGame means every run draws the same random sequence from its first
    // spawn onward.
    srand_game(1);
    for (uint16_t& level : gSkillLevels) level = 3;
    gSkillLevels[SKILL_SHOT] = 8;
    // Each band's end is set back to its start, so every band begins with nothing in it before
    // FillPools tops it up.
    for (int band = 0; band < ENEMY_BAND_COUNT; ++band) gEnemyBandEnd[band] = ENEMY_BAND_START[band];
    ResetPlayerForStage();
    LoadBenchStage();
    gKillQuota = 1000;    // the stage must not be cleared under the benchmark
    StartStageAtCheckpoint();
    // A large life count keeps the run going however often the ship is hit.
    gLives = 60000;
    gFastForwardPhase = 1;    // nothing is drawn
}

// Each counter adds one for every slot in use: a type id of zero or more for enemies, parts and
// bullets, and any state but EFFECT_FREE for effects.
int CountEnemies()
{
    int n = 0;
    for (const Enemy& e : gEnemies) n += e.typeId >= 0;
    return n;
}
int CountParts()
{
    int n = 0;
    for (const Part& p : gParts) n += p.typeId >= 0;
    return n;
}
int CountEffects()
{
    int n = 0;
    for (const Effect& e : gEffects) n += e.state != EFFECT_FREE;
    return n;
}
int CountBullets()
{
    int n = 0;
    for (const Bullet& b : gBullets) n += b.typeId >= 0;
    return n;
}

// This is a multiple of REFILL_EVERY, so done lands exactly on 2000, 4000 and so on when the
// restart check runs.
constexpr int FIXTURE_RESTART_EVERY = 2000;

// Starts the fixture's own run, then applies the built-in balance, the large life count and the
// no-drawing phase used by the plain bench.
void StartFixtureBenchRun(uint16_t set)
{
    standard_stage_fixture::StartRun(PLAYMODE_NORMAL, set);
    gBalance = kBuiltInBalance;
    gLives = 60000;
    gFastForwardPhase = 1;    // nothing is drawn
}

int RunOnFixture(long frames)
{
    // Each standard set runs the full frame count and gets its own report.
    for (uint16_t set : {uint16_t{STDSET_1}, uint16_t{STDSET_2}}) {
        StartFixtureBenchRun(set);
        using Clock = std::chrono::steady_clock;
        Clock::duration spent{};
        long enemies = 0, parts = 0, bullets = 0, effects = 0, flyers = 0, samples = 0;
        for (long done = 0; done < frames;) {
            // Restarting, seeding and counting all happen before the clock starts, so only the
            // batch of play frames is timed. The done > 0 test skips a second start at frame 0.
            if (done % FIXTURE_RESTART_EVERY == 0 && done > 0) StartFixtureBenchRun(set);
            standard_stage_fixture::SeedCommonObjects();
            enemies += CountEnemies();
            parts += CountParts();
            bullets += CountBullets();
            effects += CountEffects();
            for (const Flyer& f : gFlyers) flyers += f.kind >= 0;
            ++samples;
            const auto start = Clock::now();
            // Each batch runs up to 50 frames, and done < frames trims the last one; for example,
            // 120 frames run as 50, 50 and 20.
            for (int i = 0; i < REFILL_EVERY && done < frames; ++i, ++done) {
                // The shot button's frame count rises by one each frame. Up and down alternate
                // every 40 frames: down for frames 0 to 39, up for 40 to 79.
                gButtonFrames[gPadShot] = static_cast<uint32_t>(done + 1);
                gButtonFrames[gPadUp] = (done / 40) % 2 ? 1 : 0;
                gButtonFrames[gPadDown] = (done / 40) % 2 ? 0 : 1;
                gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
                UpdateScreenShake();
                RunPlayFrame();
            }
            spent += Clock::now() - start;
        }
        const double seconds = std::chrono::duration<double>(spent).count();
        std::printf("standard fixture, set %d: %ld frames in %.3f s = %.0f frames/s (%.3f ms a frame)\n",
                    set == STDSET_1 ? 1 : 2, frames, seconds, frames / seconds, 1000.0 * seconds / frames);
        // The averages use integer division by the number of seedings.
        std::printf("  busy pools at each seeding, on average: %ld enemies, %ld parts, %ld bullets, %ld effects, "
                    "%ld flyers\n",
                    enemies / samples, parts / samples, bullets / samples, effects / samples, flyers / samples);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // With no argument the count is 20000. An unparsable one gives 0 from strtol and prints the
    // usage.
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: %s [frames] [fixture]\n", argv[0]);
        return 2;
    }
    // Any second argument other than fixture is ignored, and the plain bench runs.
    if (argc > 2 && std::strcmp(argv[2], "fixture") == 0) return RunOnFixture(frames);
    StartBenchRun();

    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    long enemies = 0, parts = 0, bullets = 0, effects = 0, samples = 0;
    // The same loop as the fixture run but without restarts: FillPools and the counts sit outside
    // the timed span.
    for (long done = 0; done < frames;) {
        FillPools();
        enemies += CountEnemies();
        parts += CountParts();
        bullets += CountBullets();
        effects += CountEffects();
        ++samples;
        const auto start = Clock::now();
        for (int i = 0; i < REFILL_EVERY && done < frames; ++i, ++done) {
            gButtonFrames[gPadShot] = static_cast<uint32_t>(done + 1);
            gButtonFrames[gPadUp] = (done / 40) % 2 ? 1 : 0;
            gButtonFrames[gPadDown] = (done / 40) % 2 ? 0 : 1;
            gStageFrame = (gStageFrame + 1) % FRAME_COUNTER_WRAP;
            UpdateScreenShake();
            RunPlayFrame();
        }
        spent += Clock::now() - start;
    }
    const double seconds = std::chrono::duration<double>(spent).count();
    std::printf("play frames without drawing: %ld frames in %.3f s = %.0f frames/s (%.2f ms a frame; one frame "
                "lasts 17 ms)\n",
                frames, seconds, frames / seconds, 1000.0 * seconds / frames);
    std::printf("busy pools at each top-up, on average: %ld enemies, %ld parts, %ld bullets, %ld effects\n",
                enemies / samples, parts / samples, bullets / samples, effects / samples);
    return 0;
}
