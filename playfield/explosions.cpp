/*
 * Turns each explosion size into one table row and plays it out. Explode reads a Recipe and
 * spawns, in turn, two waves of sparks, a flash, an optional debris shower, debris bullets and a
 * sound at one map point. The colour argument is reduced to a flag by ColourFlag against the
 * loaded standard set. That flag picks the spark kinds through SelectEffectKindVariant, and picks
 * the flash, shower base, bullet margin and sound selector directly. All randomness comes from
 * rand_game through Rand, drawn in the same order as the spawns. The public spawners only pass
 * their row on, while SpawnDeathBurst stands apart with one effect and one sound.
 */
#include "playfield/explosions.h"

#include "playfield/effect_pool.h"
#include "playfield/map_scroll.h"
#include "playfield/spawn_interface.h"
#include "core/game_random.h"
#include "core/run_state.h"
#include "core/sound_effects.h"
#include "core/trig_tables.h"

namespace {

constexpr int16_t SE_SHIP_DEATH = 7;
// Bullet kind passed to SpawnBullet for every debris bullet.
constexpr int32_t DEBRIS_BULLET_KIND = 15;

// One spawner's numbers. A spark's distance is (r mod distMod) or, with a negative distMod,
// (10 - r mod -distMod).
struct Recipe {
    // First wave: sparks1 sparks of sparkKind1 at full distance and speed; the second wave uses
    // the same distance and speed fields, halved.
    int sparks1;
    int16_t sparkKind1;
    int distMod;
    int speedBase, speedMod;
    int sparks2;
    int16_t sparkKind2;
    // flashKind serves the first set's look and the mixed look; flashKindSet2 is used only when
    // the flag is 1.
    int16_t flashKind, flashKindSet2;
    // When set, the flash keeps angle 0 and draws no random number for it.
    bool flashUnturned;
    int shower;                 // pieces, 0 for none
    bool showerAlways;
    int16_t showerBase;         // first set's base; the second set's is 8 higher
    int showerKinds;
    int showerXMod;             // x offset r mod showerXMod - showerXMod / 2
    int showerSpeedBase, showerSpeedMod;
    double showerSpeedDiv;
    bool mirrored;              // thrown downward while gravity is inverted
    // Only the first bullets entries of bulletAngles are read; the trailing zeros in the rows
    // below are never used.
    int bullets;
    int16_t bulletAngles[5];
    double bulletSpeed;
    int16_t sound;
};

// A value in 0..n-1 from the game's random stream; n has to be positive for the modulo.
int Rand(int n) { return rand_game() % n; }

// The colour flag: 1 for the other set's look than the first, 2 for the mixed look.
int16_t ColourFlag(int16_t colour)
{
    // With STDSET_1 loaded, colour 1 gives 0 and colour 2 gives 1; with STDSET_2 loaded, colour 1
    // gives 1 and colour 2 gives 0. Any other colour, such as 0 or 3, gives 2.
    if (colour == 1) return gStandardSet == STDSET_2 ? 1 : 0;
    if (colour == 2) return gStandardSet == STDSET_1 ? 1 : 0;
    return 2;
}

int SparkDistance(int distMod)
{
    // kTiny's -3 gives 10 minus 0..2, so 8 to 10 pixels; a distMod of 12 gives 0 to 11.
    if (distMod < 0) return 10 - Rand(-distMod);
    return Rand(distMod);
}

void ThrowSparks(int count, int16_t kind, int distMod, int speedBase, int speedMod, bool halved,
                 double x, double y)
{
    for (int i = 0; i < count; ++i) {
        // Each spark draws four numbers in this order: distance, direction, speed, draw angle.
        int d = SparkDistance(distMod);
        // Integer halving for the second wave, so a distance of 11 becomes 5.
        if (halved) d /= 2;
        int a = Rand(1024);
        int numerator = speedBase;
        numerator += Rand(speedMod);
        uint16_t drawAngle = static_cast<uint16_t>(Rand(1024));
        // The spark is placed d pixels along direction a through the angle tables. For kHuge the
        // speed is 80 plus 0..39, over 10 giving 8.0 to 11.9, or over 20 in the halved wave giving
        // 4.0 to 5.95.
        SpawnEffect(kind, drawAngle, static_cast<uint16_t>(a), 0, x + gCosTable[a] * d,
                    y + gSinTable[a] * d, numerator / (halved ? 20.0 : 10.0), 1.0);
    }
}

void Explode(const Recipe& r, uint8_t extraDebris, int16_t colour, double x, double y)
{
    int16_t flag = ColourFlag(colour);
    // Only flag 1 counts as the second set here. Under the mixed look (flag 2) the sparks still
    // turn second-set through SelectEffectKindVariant, while the flash and shower stay first-set.
    bool secondSet = flag == 1;

    ThrowSparks(r.sparks1, SelectEffectKindVariant(r.sparkKind1, flag), r.distMod, r.speedBase,
                r.speedMod, false, x, y);
    ThrowSparks(r.sparks2, SelectEffectKindVariant(r.sparkKind2, flag), r.distMod, r.speedBase,
                r.speedMod, true, x, y);

    uint16_t flashAngle = r.flashUnturned ? 0 : static_cast<uint16_t>(Rand(1024));
    SpawnEffect(secondSet ? r.flashKindSet2 : r.flashKind, flashAngle, 0, 0, x, y, 0.0, 1.0);

    // extraDebris must be exactly 1, unless the recipe sheds its shower regardless.
    if (r.shower > 0 && (extraDebris == 1 || r.showerAlways)) {
        int16_t base = static_cast<int16_t>(r.showerBase + (secondSet ? 8 : 0));
        for (int i = 0; i < r.shower; ++i) {
            // For kHuge the first set's kinds are 5..7 and the second set's are 13..15, before
            // EFFECT_VARIANT_OFFSET is added.
            int kind = base + Rand(r.showerKinds);
            uint16_t drawAngle = static_cast<uint16_t>(Rand(1024));
            // Directions span 640 to 896 of the 1024-step circle. The mask below keeps a mirrored
            // result within 0..1023.
            int16_t direction = static_cast<int16_t>(640 + Rand(257));
            if (r.mirrored) direction = MirrorAngleForGravity(direction);
            // For kHuge the x offset is 0..120 minus 60, so -60..60, and y is -20..20. The speed
            // is 64 plus 0..31, over 12, giving about 5.33 to 7.92.
            int dx = Rand(r.showerXMod) - r.showerXMod / 2;
            int dy = Rand(41) - 20;
            int speedNumerator = r.showerSpeedBase;
            speedNumerator += Rand(r.showerSpeedMod);
            SpawnEffect(static_cast<int16_t>(kind + EFFECT_VARIANT_OFFSET), drawAngle,
                        static_cast<uint16_t>(direction & 1023), 0, x + dx, y + dy,
                        speedNumerator / r.showerSpeedDiv, 1.0);
        }
    }

    // The flag is folded into SpawnBullet's last argument: 1000, 1001 or 1002 for the three looks.
    double margin = 1000.0 + flag;
    for (int i = 0; i < r.bullets; ++i) {
        int16_t base = r.bulletAngles[i];
        int spread = Rand(33);
        // Base angles below 700 move to smaller angles by 0..32, the others to larger ones: 624
        // becomes 592..624, and 880 becomes 880..912.
        int angle = base < 700 ? base - spread : base + spread;
        if (r.mirrored) angle = MirrorAngleForGravity(static_cast<int16_t>(angle));
        angle &= 1023;
        SpawnBullet(DEBRIS_BULLET_KIND, 1, 1, 0, 0, x, y, r.bulletSpeed, angle, margin);
    }

    // The mixed look uses sound selector 0; otherwise the colour itself is the selector.
    RequestSoundEffect(flag == 2 ? 0 : colour, r.sound);
}

//                sparks 1          d    speed    sparks 2  flash           shower                                             bullets
constexpr Recipe kHuge   {6, 101, 16, 80, 40, 4, 101, 0, 16, true,  10, false, 5, 3, 121, 64, 32, 12.0, true,  5, {624, 688, 752, 816, 880}, 9.8, 18};
constexpr Recipe kLarge  {6, 102, 12, 60, 30, 3, 101, 0, 16, false,  8, false, 5, 3,  81, 48, 24, 12.0, false, 4, {624, 688, 816, 880, 0}, 9.2, 19};
// Differs from kLarge only in its flash kinds and in being mirrored.
constexpr Recipe kLargeB {6, 102, 12, 60, 30, 3, 101, 1, 17, false,  8, false, 5, 3,  81, 48, 24, 12.0, true,  4, {624, 688, 816, 880, 0}, 9.2, 19};
constexpr Recipe kMedium {6, 103, 14, 48, 24, 3, 102, 1, 17, false,  7, false, 6, 2,  41, 36, 18, 24.0, true,  3, {624, 752, 880, 0, 0}, 8.6, 20};
// The only row whose shower falls whatever extraDebris is.
constexpr Recipe kSmall  {3, 103,  8, 36, 18, 2, 102, 1, 17, false,  5, true,  6, 2,  41, 36, 18, 12.0, true,  2, {624, 880, 0, 0, 0}, 8.0, 20};
constexpr Recipe kSmallB {3, 103,  8, 36, 18, 2, 102, 2, 27, false,  4, false, 6, 2,  41, 36, 18, 12.0, true,  2, {624, 880, 0, 0, 0}, 8.0, 20};
constexpr Recipe kSmallC {2, 103,  8, 36, 18, 1, 102, 2, 27, false,  3, false, 6, 2,  41, 36, 18, 12.0, true,  2, {624, 880, 0, 0, 0}, 8.0, 20};
// kTiny and kFlyer throw no shower and no bullets, and their negative distMod keeps sparks 8 to 10
// pixels out.
constexpr Recipe kTiny   {2, 103, -3, 32, 16, 2, 103, 3, 27, false,  0, false, 0, 1,   1,  0,  1,  1.0, true,  0, {0, 0, 0, 0, 0}, 0.0, 20};
constexpr Recipe kFlyer  {1, 103, -3, 32, 16, 1, 103, 3, 27, false,  0, false, 0, 1,   1,  0,  1,  1.0, true,  0, {0, 0, 0, 0, 0}, 0.0, 20};

} // namespace

int16_t SelectEffectKindVariant(int16_t kind, int16_t flag)
{
    // Kinds 0 to 3 change only for flag 1, while spark kinds 101 to 103 change for any nonzero
    // flag. For example, 101 with flag 2 gives 117, but 0 with flag 2 stays 0. Unlisted kinds pass
    // through unchanged.
    switch (kind) {
    case 0: return flag == 1 ? 16 : 0;
    case 1: return flag == 1 ? 17 : 1;
    case 2:
    case 3: return flag == 1 ? 27 : kind;
    case 101: return flag != 0 ? 117 : 101;
    case 102:
    case 103: return flag != 0 ? 127 : kind;
    default: return kind;
    }
}

void SpawnDeathBurst(double x, double y)
{
    // A single effect 8 at a random draw angle, with no sparks or bullets, and sound selector 0.
    uint16_t drawAngle = static_cast<uint16_t>(Rand(1024));
    SpawnEffect(8, drawAngle, 0, 0, x, y, 0.0, 1.0);
    RequestSoundEffect(0, SE_SHIP_DEATH);
}

// This and the spawners below only feed their row to Explode; SpawnSmallExplosion,
// SpawnTinyExplosion and SpawnFlyerExplosion fix some of the arguments themselves.
void SpawnHugeExplosion(uint8_t extraDebris, int16_t colour, double x, double y)
{
    Explode(kHuge, extraDebris, colour, x, y);
}

void SpawnLargeExplosion(uint8_t extraDebris, int16_t colour, double x, double y)
{
    Explode(kLarge, extraDebris, colour, x, y);
}

void SpawnLargeExplosionB(uint8_t extraDebris, int16_t colour, double x, double y)
{
    Explode(kLargeB, extraDebris, colour, x, y);
}

void SpawnMediumExplosion(uint8_t extraDebris, int16_t colour, double x, double y)
{
    Explode(kMedium, extraDebris, colour, x, y);
}

void SpawnSmallExplosion(double x, double y)
{
    Explode(kSmall, 1, 1, x, y);
}

void SpawnSmallExplosionB(uint8_t extraDebris, int16_t colour, double x, double y)
{
    Explode(kSmallB, extraDebris, colour, x, y);
}

void SpawnSmallExplosionC(uint8_t extraDebris, int16_t colour, double x, double y)
{
    Explode(kSmallC, extraDebris, colour, x, y);
}

void SpawnTinyExplosion(int16_t colour, double x, double y)
{
    Explode(kTiny, 0, colour, x, y);
}

void SpawnFlyerExplosion(double x, double y)
{
    Explode(kFlyer, 0, 1, x, y);
}
