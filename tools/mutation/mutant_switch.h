// Included (by tools/mutate) at the top of every file of its own build, and used by the game
// files it rewrites: each planted fault is compiled in beside the original code and chosen
// when the process starts, so one build serves every fault.
//   KORVANE_MUTANT=N        take fault N's branch wherever it was planted
//   KORVANE_MUTANT_TRACE=D  write the faults' sites this process reached to D/PID.trace
//                           (one line a test when the test program's listener is linked in;
//                           at exit, a line of the sites reached only once in the process)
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
    std::vector<uint8_t> hits;  // how often each site ran in the process, up to 2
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

// A site that runs once in a whole process is most often a function's static table, built
// by whichever test calls the function first and read by every test after it.
inline void WriteOnceSites()
{
    Trace& t = GetTrace();
    const std::string path = t.dir + "/" + std::to_string(getpid()) + ".trace";
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "once");
        for (uint32_t id = 0; id < t.hits.size(); ++id)
            if (t.hits[id] == 1) std::fprintf(f, " %u", id);
        std::fprintf(f, "\n");
        std::fclose(f);
    }
}

[[gnu::noinline]] inline void Mark(uint32_t id)
{
    Trace& t = GetTrace();
    if (id < t.hits.size() && t.hits[id] < 2) ++t.hits[id];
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
        t.hits.assign(1u << 21, 0);
        gTracing = true;
        std::atexit([] {
            WriteTrace("exit");
            WriteOnceSites();
        });
    }
}

}  // namespace korvane_mutant
