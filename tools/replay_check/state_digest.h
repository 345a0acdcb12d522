// The game state chained over every frame: the values the stage-end hash covers
// (AddGameState), hashed after each frame on top of the digest so far. A fault that
// bends play for a while and then settles (a walker a little slow, a hover a little
// short, a top speed a little low) can end a stage in the very state it ended in before;
// it cannot leave this digest as it was.
#pragma once

#include <cstdint>

namespace replay_check {

class StateDigest {
public:
    // The whole game state as it is now, after the digest so far.
    void AddFrame();
    // One more word after the digest so far (a stage's digest, for the run's).
    void Add(uint64_t word);

    uint64_t Value() const { return digest_; }

private:
    uint64_t digest_ = 0x8ebc6af09c88c6e3ull;
};

}  // namespace replay_check
