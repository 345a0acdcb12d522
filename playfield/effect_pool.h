// The play field's purely visual objects: flashes, sparks, debris, slash afterimages, hit
// sparks and boss-death rays. They are never hit and never hurt anything. One fixed pool,
// split into a layer drawn behind the enemy bullets and a small one drawn in front of
// almost everything.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

constexpr int EFFECT_POOL_SIZE = 440;
constexpr int EFFECT_LAYER1_FIRST = 400;   // layer 0: slots 0..399, layer 1: 400..439
constexpr int EFFECT_KIND_COUNT = 33;      // kinds 0..32
constexpr int EFFECT_VARIANT_OFFSET = 100; // a kind of 100 or more asks for the variant form
constexpr int EFFECT_IMAGE_CELLS = 12;     // animation cells in one kind's image row
constexpr int32_t EFFECT_AGE_WRAP = 268435455;

enum EffectState : uint32_t {
    EFFECT_FREE = 0,
    EFFECT_NEW = 1,      // spawned; its behaviour has not set it up yet
    EFFECT_ACTIVE = 2,   // the only state that is drawn
};

struct Effect {
    uint32_t state;          // EffectState
    int32_t age;             // updates so far, raised before the behaviour runs
    int32_t kind;            // behaviour and image row, 0..32
    uint16_t animFrame;      // cell within the kind's image row
    uint16_t stopFrames;     // variant effects: 0 while moving, then the frames at rest
    uint16_t drawAngle;      // 0..1023
    uint16_t moveAngle;      // 0..1023; a few kinds keep a parameter here
    double viewX, viewY;
    double mapX, mapY;       // drawing uses the map position
    double speed;            // a few kinds read it as a flag
    double velX, velY;
    double growth;           // added to the scale each update by the boss-death flash
    uint16_t blendMode;      // DrawBlend
    uint16_t alpha;          // 0..255
    uint16_t colorR, colorG, colorB;
    double scale;
    double deceleration;     // variant effects: speed lost per update
    uint8_t variant;         // 1 when spawned with a kind of 100 or more
    uint16_t radius;         // half-size for the drawing's off-screen test
};

extern Effect gEffects[EFFECT_POOL_SIZE];

// The record of a slot, or null for an index outside the pool.
Effect* EffectAt(int slot);

// Every slot free, every record zero: the state at a stage start or restart.
void InitAllEffects();

// Resets one record to a fresh, not yet set up effect.
void InitEffect(int16_t slot);

// The one way to create an effect. x, y is a map position. Layer 1 selects the front
// layer, any other value the back one. A kind of 100 or more spawns the variant form
// (moving, slowing down) of the kind 100 lower. Answers the slot, or -1 when the layer is
// full or the kind names no effect.
int16_t SpawnEffect(int16_t kind, uint16_t drawAngle, uint16_t moveAngle, uint16_t layer,
                    double x, double y, double speed, double scale);

// The once-a-frame step of the screen shake (its state is in screen_shake.h): new offsets
// from an amplitude that swells by 2 a frame up to 8 while a shake runs, and dies away by 1
// a frame after it.
void UpdateScreenShake();

// Updates and draws one layer (1 = the front layer, any other value the back one) in slot
// order; an effect spawned into a later slot of the same layer runs in the same pass.
void UpdateEffectLayer(uint16_t layer);
