// The plain records of the four object pools of the play field: enemies, the parts they
// own, enemy bullets and flyers. Field order and widths are the game's own; fields called
// work belong to the type behaviours, which use them as they please.
#pragma once

#include <cstdint>

constexpr int ENEMY_POOL_SIZE = 600;
constexpr int PART_POOL_SIZE = 2048;
constexpr int BULLET_POOL_SIZE = 384;
constexpr int FLYER_POOL_SIZE = 64;

constexpr int ENEMY_HIT_CIRCLES = 16;
constexpr int PART_HIT_CIRCLES = 12;
constexpr int BULLET_HIT_CIRCLES = 8;
constexpr int FLYER_HIT_CIRCLES = 4;
constexpr int ENEMY_PART_LIST_SIZE = 48;

constexpr uint16_t NO_SLOT = 0xFFFF;      // empty part-list entry, no circle, no index

enum EnemyState : uint16_t {
    ENEMY_REMOVE = 0,     // the next update frees the slot
    ENEMY_NEW = 1,        // just allocated; the behaviour runs its set-up
    ENEMY_ACTIVE = 2,     // the only state in which shots hit
    ENEMY_DYING = 3,
    ENEMY_FINISHED = 4,   // ended without a destroy being credited
    ENEMY_DESTROYED = 5,  // counts as a destroyed kill
};

enum PartState : uint16_t {
    PART_REMOVE = 0, PART_NEW = 1, PART_ACTIVE = 2, PART_DYING = 3,
    PART_FINISHED = 4,    // a behaviour's own last step before removal
    PART_DESTROYED = 5,
};

enum BulletState : uint16_t {
    BULLET_REMOVE = 0, BULLET_NEW = 1, BULLET_ACTIVE = 2, BULLET_DYING = 3,
};

enum FlyerState : uint16_t {
    FLYER_REMOVE = 0, FLYER_NEW = 1, FLYER_ACTIVE = 2, FLYER_DYING = 3, FLYER_FINISHED = 4,
};

// Blend numbering of every drawn record.
enum DrawBlend : uint16_t { DRAWBLEND_NONE = 0, DRAWBLEND_ADD = 1, DRAWBLEND_ALPHA = 2 };

struct Enemy {
    Enemy* parent;                  // children report their end to it and follow its end
    double prevMapX, prevMapY;      // map position before this frame's behaviour
    double viewX, viewY;
    double mapX, mapY;
    double velX, velY;              // with a parent: the spawn offset from it
    int16_t drawOffsetY;
    int16_t lastDrawOffsetY;
    uint8_t airborne;
    uint8_t wasAirborne;
    uint16_t waitTimer;
    int16_t standingObstacle;       // slot of the obstacle a walker stands on, -1 none
    uint16_t hitRadius[ENEMY_HIT_CIRCLES];   // list ends at the first radius below 1
    int16_t hitOffsetX[ENEMY_HIT_CIRCLES];
    int16_t hitOffsetY[ENEMY_HIT_CIRCLES];
    int16_t sizeA, sizeB, sizeC, sizeD;      // solid box, or the walkers' probe extents
    uint8_t isObstacle;
    uint8_t basicShotImmune;
    uint8_t survivesStageClear;
    uint16_t state;                 // EnemyState
    int32_t age;
    int32_t fireClock;
    int16_t fireCooldown;
    int32_t hitPoints;              // negative = invulnerable
    int32_t maxHitPoints;
    int32_t spawnParam1, spawnParam2;
    int32_t scoreValue;
    int32_t typeId;                 // -1 = free slot
    double angleF;
    int16_t angle;                  // 0..1023; turns hit circles and parts
    int16_t angleOffset;
    int16_t groundAngle;
    int16_t frame;                  // sub-type at spawn; below 0 = body not drawn
    uint16_t turnFrame;             // 0..2 as drawn, 3..5 mirrored
    uint16_t turnTarget;
    int16_t turnState;              // -1 = no turn goal yet
    uint8_t partsBehind;
    int32_t brightness;
    double speed;
    int16_t phase;                  // behaviours use negative phases too
    int16_t facing;                 // +1 facing +x, -1 facing -x
    int16_t walkWork;
    int16_t lastWallSide, wallSide; // -1, 0, +1
    uint8_t restoreFacing;
    uint8_t wallHitPrevA, wallHitPrevB;
    uint8_t wallHitA, wallHitB;
    int32_t childCount;             // work
    uint32_t childrenEnded;
    uint32_t childrenDestroyed;
    int32_t childrenLeft;           // work
    double scratch1, scratch2, scratch3, scratch4;
    uint16_t collisionMode;         // 0 none, 1 touches the ship, 2 also shot
    double radius;
    double cullMargin;              // negative = never removed off view
    uint16_t flashTimer;
    uint16_t blendMode;             // DrawBlend
    uint16_t alpha;
    double scalePercent;            // shots hit only at exactly 100.0
    double scratch5, scratch6;
    uint8_t countsForQuota;
    int32_t timeLimit;
    double frameScratch;
    uint16_t soundSet;
    int16_t partCountA, partCountB;
    uint16_t partsA[ENEMY_PART_LIST_SIZE];  // gParts slots, NO_SLOT = empty
    uint16_t partsB[ENEMY_PART_LIST_SIZE];
    int32_t auxA[16], auxB[16];     // work
    uint16_t slotIndex;             // own slot; written only by AllocEnemy
    int16_t obstacleIndex;          // entry in the obstacle table, -1 none
    uint32_t spawnSerial;           // set by SpawnEnemy, different for every spawn of a run
    uint32_t parentSerial;          // the parent's spawnSerial when this enemy was spawned on it
};

struct Part {
    Enemy* owner;
    Part* parentPart;               // null = hangs on the owner
    double prevMapX, prevMapY;
    double viewX, viewY;
    double mapX, mapY;
    double offsetX, offsetY;        // from the owner or parent part, before rotation
    int16_t drawOffsetY;
    int16_t limbWork;
    double recoil;
    uint16_t hitRadius[PART_HIT_CIRCLES];
    int16_t hitOffsetX[PART_HIT_CIRCLES];
    int16_t hitOffsetY[PART_HIT_CIRCLES];
    uint16_t workWords[3];          // solid box of an obstacle's part when all non-zero
    uint16_t state;                 // PartState
    uint8_t placed;
    uint16_t listIndex;
    uint16_t ownerSlot;
    int32_t age;
    int32_t fireClock;              // a negative value counts up to 0 first
    int16_t fireCooldown;
    int32_t hitPoints;
    int32_t maxHitPoints;
    int32_t scoreValue;
    int32_t typeId;                 // -1 = free slot
    double angle;
    double drawAngle;
    int16_t jointAngle;
    uint8_t lifted;
    uint8_t wasLifted;
    int16_t workWord;
    uint16_t blendMode;
    uint16_t alpha;
    double scalePercent;
    int32_t frame;
    uint8_t inListA;
    int16_t turnFrame;
    uint8_t showWhileTurning;
    uint8_t frontWhenTurned, behindWhenTurned;
    int32_t brightness;
    int32_t brightnessOverride;     // -1 = none
    double scratchF;
    int16_t workPhase;
    int32_t workInts[4];
    double workF[4];
    uint16_t collisionMode;
    uint16_t ownDamage;             // 0 = its circles count as the owner's body
    double radius;
    uint16_t soundSet;
    int32_t auxA[16], auxB[16];
    uint16_t flashTimer;
};

struct Bullet {
    uint16_t slotIndex;
    Part* parentPart;
    Bullet* leader;                 // laser segments follow it
    double viewX, viewY;
    double mapX, mapY;
    double velX, velY;
    uint16_t hitRadius[BULLET_HIT_CIRCLES];
    int16_t hitOffsetX[BULLET_HIT_CIRCLES];
    int16_t hitOffsetY[BULLET_HIT_CIRCLES];
    uint16_t state;                 // BulletState
    int32_t age;
    int32_t typeId;                 // -1 = free slot
    int16_t angle, drawAngle;
    int32_t animFrame;
    double speed;                   // after difficulty scaling
    double baseSpeed;               // as requested
    int32_t mode;
    uint32_t bounces;
    int32_t workInt;
    double workF[4];
    uint16_t blendMode;
    uint16_t alpha;
    double scalePercent;
    uint16_t wallMode;              // 0 passes walls, 1 dies, 2 bounces
    uint8_t hurtsPlayer;
    double cullMargin;
    double size;
    uint8_t attached;               // lives only as long as parentPart
    double length;
    double workF2[2];
    double offsetX, offsetY;
    double targetMapX, targetMapY;  // beam end, -9999.0 = none
    int16_t beamImage, beamWidth;
    double tailViewX, tailViewY;
    double tailMapX, tailMapY;
    int16_t spawnAngle;
    int16_t framesAlive;
};

constexpr double BULLET_NO_TARGET = -9999.0;

struct Flyer {
    double viewX, viewY;
    double mapX, mapY;
    double velX, velY;
    uint16_t hitRadius[FLYER_HIT_CIRCLES];
    int16_t hitOffsetX[FLYER_HIT_CIRCLES];
    int16_t hitOffsetY[FLYER_HIT_CIRCLES];
    uint16_t state;                 // FlyerState
    int32_t age;
    int32_t hitPoints;
    int32_t kind;                   // -1 = free slot
    double angle;
    int16_t drawAngle;
    int32_t frame;
    int32_t brightness;
    double speed;
    uint16_t workWord;
    int32_t phase, frameInterval, phaseTimer;
    double turnRate, turnDecay, targetSpeed;
    uint16_t collisionMode;
    double cullMargin;
    double radius;
    uint16_t flashTimer;
};
