// The stage 5 boss's list layout, shared by the body and its pieces: two chains of links
// with pods and plates hung on them, two beam turrets, then list B (core, quarters, guns).
#pragma once

#include "playfield/object_records.h"

// Links per chain (the head included) and pods per chain for the difficulty being played.
int S5BossChainLinks();
int S5BossChainPods();
// List A indexes by role.
inline int S5BossRightPod(int k) { return 2 * S5BossChainLinks() + k; }
inline int S5BossLeftPod(int k) { return 2 * S5BossChainLinks() + 2 * S5BossChainPods() + k; }
// Pod k of 2 x pods: the right chain's first, then the left chain's.
inline int S5BossPod(int k) { return k < S5BossChainPods() ? S5BossRightPod(k) : S5BossLeftPod(k - S5BossChainPods()); }
inline int S5BossUpperTurret() { return 2 * S5BossChainLinks() + 4 * S5BossChainPods(); }
// A full pod tally: every right pod counts 1, every left pod 10.
inline uint32_t S5BossFullTally() { return 11u * static_cast<uint32_t>(S5BossChainPods()); }
// The spin target the open core hands to its curving shots.
double S5BossSpinTarget(const Enemy* boss);
