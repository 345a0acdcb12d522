// Mutations of a seed file for the loader fuzzer: bit flips, random and likely bytes,
// inserted and removed runs, numbers at their limits written as text, pieces of another
// seed spliced in, and cut ends. Driven by its own generator so a run repeats from its seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class ByteMutator {
public:
    explicit ByteMutator(uint32_t seed) : rng_(seed) {}

    // One to a few mutations stacked on a copy of `seed`; `others` may lend pieces.
    std::string Mutate(const std::string& seed, const std::vector<std::string>& others);

    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng_() % n); }

private:
    void MutateOnce(std::string* bytes, const std::vector<std::string>& others);

    std::mt19937 rng_;
};
