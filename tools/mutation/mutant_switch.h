// Included (by tools/mutate) at the top of every file of its own build, and used by the game
// files it rewrites: each planted fault is compiled in beside the original code and chosen
// when the process starts, so one build serves every fault.
//   KORVANE_MUTANT=N        take fault N's branch wherever it was planted
//   KORVANE_MUTANT_TRACE=D  write the faults' sites this process reached to D/PID.trace
//                           (one line a test when the test program's listener is linked in)
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace korvane_mutant {

// Constant-initialised, and set before any other static initialiser runs, so that a game
// table built at start-up already sees the fault; the check itself is two loads.
inline long gActive = -1;
inline bool gTracing = false;

struct Trace {
    std::string dir;
    std::vector<uint8_t> seen;
    std::vector<uint32_t> order;
};

inline Trace& GetTrace()
{
    static Trace* t = new Trace;
    return *t;
}

inline void WriteTrace(const char* label)
{
    if (!gTracing) return;
    Trace& t = GetTrace();
    const std::string path = t.dir + "/" + std::to_string(getpid()) + ".trace";
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "%s", label);
        for (uint32_t id : t.order) std::fprintf(f, " %u", id);
        std::fprintf(f, "\n");
        std::fclose(f);
    }
    for (uint32_t id : t.order) t.seen[id] = 0;
    t.order.clear();
}

[[gnu::noinline]] inline void Mark(uint32_t id)
{
    Trace& t = GetTrace();
    if (id < t.seen.size() && !t.seen[id]) {
        t.seen[id] = 1;
        t.order.push_back(id);
    }
}

inline bool On(uint32_t id)
{
    if (__builtin_expect(gTracing, false)) Mark(id);
    return gActive == static_cast<long>(id);
}

[[gnu::constructor(101)]] inline void ReadSwitches()
{
    static bool done = false;
    if (done) return;
    done = true;
    if (const char* v = std::getenv("KORVANE_MUTANT")) gActive = std::strtol(v, nullptr, 10);
    if (const char* d = std::getenv("KORVANE_MUTANT_TRACE")) {
        Trace& t = GetTrace();
        t.dir = d;
        t.seen.assign(1u << 21, 0);
        gTracing = true;
        std::atexit([] { WriteTrace("exit"); });
    }
}

}  // namespace korvane_mutant
