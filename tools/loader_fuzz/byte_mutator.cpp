#include "tools/loader_fuzz/byte_mutator.h"

#include <algorithm>
#include <cstring>

namespace {

// Texts the loaders read as numbers and lines: limits of the integer types, signs,
// blanks and line ends, so that mutations reach past the first character of a field.
const char* const INTERESTING_TEXTS[] = {
    "0",           "-1",          "1",          "7",           "8",           "99",         "100",
    "101",         "255",         "256",        "32767",       "32768",       "65535",      "65536",
    "-32768",      "2147483647",  "2147483648", "-2147483648", "-2147483649", "4294967295", "99999999",
    "100000000",   "9223372036854775807",       "99999999999999999999",       "+",          "-",
    " ",           "\t",          "\r\n",       "\n",          "\r",          "\0",         "1e9",
    "0x10",        "..",          "/",          "FMF_",
};

// Little-endian words at their limits, for the binary headers.
const uint32_t INTERESTING_WORDS[] = {0u, 1u, 2u, 7u, 8u, 15u, 16u, 17u, 255u, 256u, 0x7FFFu, 0x8000u,
                                      0xFFFFu, 0x10000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};

}  // namespace

std::string ByteMutator::Mutate(const std::string& seed, const std::vector<std::string>& others)
{
    std::string bytes = seed;
    const uint32_t count = 1 + Below(4);
    for (uint32_t i = 0; i < count; ++i) MutateOnce(&bytes, others);
    // A bound on size keeps every input quick to write and read.
    if (bytes.size() > (1u << 20)) bytes.resize(1u << 20);
    return bytes;
}

void ByteMutator::MutateOnce(std::string* bytes, const std::vector<std::string>& others)
{
    std::string& b = *bytes;
    const uint32_t at = Below(static_cast<uint32_t>(b.size()) + 1);
    switch (Below(12)) {
    case 0:   // flip a bit
        if (!b.empty()) b[at % b.size()] = static_cast<char>(b[at % b.size()] ^ (1u << Below(8)));
        break;
    case 1:   // a random byte
        if (!b.empty()) b[at % b.size()] = static_cast<char>(Below(256));
        break;
    case 2: {   // insert random bytes
        const uint32_t n = 1 + Below(8);
        std::string run(n, '\0');
        for (char& c : run) c = static_cast<char>(Below(256));
        b.insert(at, run);
        break;
    }
    case 3: {   // remove a run
        if (b.empty()) break;
        const uint32_t from = at % b.size();
        b.erase(from, 1 + Below(16));
        break;
    }
    case 4: {   // a number or separator written over or into the text
        const char* text = INTERESTING_TEXTS[Below(sizeof INTERESTING_TEXTS / sizeof *INTERESTING_TEXTS)];
        const std::string piece(text, std::max<size_t>(std::strlen(text), 1));
        if (Below(2) == 0 || b.empty()) {
            b.insert(at, piece);
        } else {
            const uint32_t from = at % b.size();
            b.replace(from, std::min<size_t>(piece.size(), b.size() - from), piece);
        }
        break;
    }
    case 5: {   // a digit run replaced by a number at a limit
        const size_t start = b.find_first_of("0123456789", at % (b.size() + 1));
        if (start == std::string::npos) break;
        const size_t end = b.find_first_not_of("0123456789", start);
        const char* text = INTERESTING_TEXTS[Below(24)];
        b.replace(start, (end == std::string::npos ? b.size() : end) - start, text);
        break;
    }
    case 6: {   // a little-endian word at a limit, aligned as a header field would be
        if (b.size() < 4) break;
        const uint32_t word = INTERESTING_WORDS[Below(sizeof INTERESTING_WORDS / sizeof *INTERESTING_WORDS)];
        const size_t from = (at % (b.size() - 3)) & ~size_t{Below(2) == 0 ? 3u : 0u};
        for (int k = 0; k < 4 && from + k < b.size(); ++k) b[from + k] = static_cast<char>(word >> (8 * k));
        break;
    }
    case 7: {   // a piece of another seed spliced in
        if (others.empty()) break;
        const std::string& other = others[Below(static_cast<uint32_t>(others.size()))];
        if (other.empty()) break;
        const uint32_t from = Below(static_cast<uint32_t>(other.size()));
        b.insert(at, other.substr(from, 1 + Below(64)));
        break;
    }
    case 8:   // cut the end
        b.resize(at);
        break;
    case 9: {   // one digit made another: values just past a limit
        const size_t digit = b.find_first_of("0123456789", at % (b.size() + 1));
        if (digit != std::string::npos) b[digit] = static_cast<char>('0' + Below(10));
        break;
    }
    case 10: {   // a whole number replaced by a small one of either sign
        const size_t start = b.find_first_of("0123456789", at % (b.size() + 1));
        if (start == std::string::npos) break;
        const size_t end = b.find_first_not_of("0123456789", start);
        const int value = static_cast<int>(Below(300)) - 20;
        b.replace(start, (end == std::string::npos ? b.size() : end) - start, std::to_string(value));
        break;
    }
    default: {   // a run of the file repeated
        if (b.empty()) break;
        const uint32_t from = at % b.size();
        const std::string run = b.substr(from, 1 + Below(32));
        b.insert(Below(static_cast<uint32_t>(b.size()) + 1), run);
        break;
    }
    }
}
