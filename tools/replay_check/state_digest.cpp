#include "tools/replay_check/state_digest.h"

#include <cstring>

#include "tools/replay_check/game_state_hash.h"

namespace replay_check {

namespace {

// The 128-bit product folded to 64 bits (as wyhash mixes): one step spreads every bit of
// its input over the whole result, so values that differ together (a position and the
// map position made from it) are not likely to cancel out.
uint64_t Mix(uint64_t x)
{
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(x ^ 0xa0761d6478bd642full) * 0xe7037ed1a0b428dbull;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// A frame holds some 4,000 values. One chain of multiplies through all of them (or FNV's
// one per byte, as the stage-end hash takes them) costs nearly as much as the frame's
// play; four lanes taking the values in turn keep the multiplier busy.
struct Lanes {
    uint64_t a, b, c, d;

    template <typename T>
    void Add(const T& value)
    {
        static_assert(sizeof(T) <= sizeof(uint64_t), "one word per value");
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof(T));
        const uint64_t next = Mix(a ^ word);
        a = b;
        b = c;
        c = d;
        d = next;
    }
};

}  // namespace

// Flattened, so that the lanes stay in registers through the whole state.
__attribute__((flatten)) void StateDigest::AddFrame()
{
    Lanes lanes{digest_, digest_ ^ 0x589965cc75374cc3ull, digest_ ^ 0x1d8e4e27c47d124full,
                digest_ ^ 0xeb44accab455d165ull};
    AddGameState(lanes);
    digest_ = Mix(Mix(Mix(Mix(lanes.a) ^ lanes.b) ^ lanes.c) ^ lanes.d);
}

void StateDigest::Add(uint64_t word) { digest_ = Mix(digest_ ^ word); }

}  // namespace replay_check
