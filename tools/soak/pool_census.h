// What the soaks check of the pools: how many records each holds, and that no record
// names a freed one (a part of a freed owner or hanging on a freed part, an enemy listing
// another's part or following a freed parent). A soak that parks records of one part type
// in the pool (to fill it) names that type to leave them out. Shared by the stage tests
// and the whole-program soak.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

#include "playfield/object_pools.h"
#include "playfield/obstacle_table.h"
#include "playfield/part_lists.h"

struct Census {
    int enemies = 0, parts = 0, bullets = 0, flyers = 0, obstacles = 0;
    bool operator==(const Census&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Census& c)
{
    return out << c.enemies << " enemies, " << c.parts << " parts, " << c.bullets << " bullets, " << c.flyers
               << " flyers, " << c.obstacles << " obstacles";
}

inline std::string ToString(const Census& c)
{
    std::ostringstream out;
    out << c;
    return out.str();
}

inline Census Count()
{
    Census c;
    for (const Enemy& e : gEnemies) c.enemies += e.typeId >= 0 ? 1 : 0;
    for (const Part& p : gParts) c.parts += p.typeId >= 0 ? 1 : 0;
    for (const Bullet& b : gBullets) c.bullets += b.typeId >= 0 ? 1 : 0;
    for (const Flyer& f : gFlyers) c.flyers += f.kind >= 0 ? 1 : 0;
    for (uint16_t entry : gObstacleTable) c.obstacles += entry != OBSTACLE_ENTRY_FREE ? 1 : 0;
    return c;
}

// Every live part belongs to a live owner that lists it; every listed entry of a live
// enemy names a part of that enemy; every parent and parent part is live. Empty when the
// pools are whole, else what is wrong.
inline std::string PoolLinkFault(int32_t parkedPartType = -1)
{
    for (const Part& p : gParts) {
        if (p.typeId < 0 || p.typeId == parkedPartType) continue;
        if (!p.owner || p.owner->typeId < 0) return "part " + std::to_string(&p - gParts) + " of a freed owner";
        if (p.parentPart && p.parentPart->typeId < 0)
            return "part " + std::to_string(&p - gParts) + " hangs on a freed part";
    }
    for (Enemy& e : gEnemies) {
        if (e.typeId < 0) continue;
        bool bad = false;
        VisitListedParts(&e, [&e, &bad](Part* p, uint16_t) {
            if (p->typeId >= 0 && p->owner != &e) bad = true;
            return bad;
        });
        if (bad) return "enemy " + std::to_string(&e - gEnemies) + " lists another's part";
        if (e.parent && e.parent->typeId < 0 && e.state != ENEMY_REMOVE)
            return "enemy " + std::to_string(&e - gEnemies) + " follows a freed parent";
    }
    return {};
}
