// Which behaviour runs for an object of a type: the stage-independent types by the loaded
// standard set (the first set's behaviours under STDSET_1, the second set's under any other
// value), the stage types by the stage being played (1..8). A null answer means the type
// has no behaviour there and only the common update steps act on the record.
#pragma once

#include <cstdint>

#include "playfield/object_records.h"

using EnemyBehaviour = void (*)(Enemy*);
using PartBehaviour = void (*)(Part*);
using BulletBehaviour = void (*)(Bullet*);

constexpr int32_t STD_ENEMY_TYPE_COUNT = 24;     // types 0-23
constexpr int32_t STD_PART_TYPE_COUNT = 24;      // types 0-23
constexpr int32_t STD_BULLET_TYPE_COUNT = 16;    // types 0-15
constexpr int32_t LAST_ENEMY_TYPE = 34;
constexpr int32_t LAST_PART_TYPE = 34;
constexpr int32_t LAST_BULLET_TYPE = 25;

// Any type, set or stage number is accepted; one outside the tables has no behaviour.
EnemyBehaviour EnemyBehaviourFor(int32_t typeId, int standardSet, int stage);
PartBehaviour PartBehaviourFor(int32_t typeId, int standardSet, int stage);
BulletBehaviour BulletBehaviourFor(int32_t typeId, int standardSet, int stage);
