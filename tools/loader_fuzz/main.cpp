// The loader fuzzer: seed files made in a temporary folder, then for a fixed time each
// loader is fed mutations of its seeds (and of the inputs it accepted) through the game's
// own code. A finding is a sanitizer report or a loaded state the game cannot use; the
// input is then kept as loader_fuzz_finding.bin in the folder the tool started in.
//
//   loader_fuzz [--seconds N] [--seed S] [--only NAME]
//
// The same seed makes the same inputs in the same order, so a finding is reproduced by
// running the one loader again with that seed (and at least as long).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/loader_fuzz/byte_mutator.h"
#include "tools/loader_fuzz/loader_targets.h"

namespace {

constexpr size_t KEPT_INPUTS_PER_FILE = 64;

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The old file is removed first: truncating a file that holds data makes some file
// systems flush it to disk on close, which would slow the loop a hundredfold.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

uint32_t NameHash(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

struct Options {
    double seconds = 10.0;
    uint32_t seed = 1;
    std::string only;
};

bool ParseOptions(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        if (arg == "--seconds") {
            options->seconds = std::atof(argv[++i]);
        } else if (arg == "--seed") {
            options->seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--only") {
            options->only = argv[++i];
        } else {
            return false;
        }
    }
    return options->seconds > 0.0;
}

struct Finding {
    std::string problem;
    std::string file;
    std::string bytes;
};

// Feeds one loader until its share of the time is spent; the count of inputs it took.
long FuzzTarget(const LoaderTarget& target, uint32_t seed, double seconds, Finding* finding)
{
    ByteMutator mutator(seed ^ NameHash(target.name));
    std::vector<std::string> seeds;
    for (const std::string& file : target.files) seeds.push_back(ReadBytes(file));
    std::vector<std::vector<std::string>> kept(target.files.size());

    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(seconds);
    long inputs = 0;
    while (std::chrono::steady_clock::now() - start < budget) {
        for (int batch = 0; batch < 16; ++batch) {
            const size_t f = mutator.Below(static_cast<uint32_t>(target.files.size()));
            const std::vector<std::string>& pool = kept[f];
            const std::string& base =
                !pool.empty() && mutator.Below(2) == 0 ? pool[mutator.Below(static_cast<uint32_t>(pool.size()))] : seeds[f];
            const std::string bytes = mutator.Mutate(base, seeds);
            std::string problem;
            if (target.loadBytes != nullptr) {
                problem = target.loadBytes(target.files[f], bytes);
            } else {
                WriteBytes(target.files[f], bytes);
                problem = target.load();
            }
            ++inputs;
            if (!problem.empty()) {
                *finding = {problem, target.files[f], bytes};
                return inputs;
            }
            // Inputs that still differ from the seed after a load are kept as new bases,
            // a few at a time, so that mutations can go deeper than one step.
            if (bytes != seeds[f] && mutator.Below(8) == 0) {
                if (pool.size() < KEPT_INPUTS_PER_FILE) {
                    kept[f].push_back(bytes);
                } else {
                    kept[f][mutator.Below(KEPT_INPUTS_PER_FILE)] = bytes;
                }
            }
            // Put the seed back now and then, so multi-file loaders also see clean files.
            if (target.loadBytes == nullptr && mutator.Below(4) == 0) WriteBytes(target.files[f], seeds[f]);
        }
    }
    for (size_t f = 0; f < target.files.size(); ++f)
        if (target.loadBytes == nullptr) WriteBytes(target.files[f], seeds[f]);
    return inputs;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: loader_fuzz [--seconds N] [--seed S] [--only NAME]\n");
        return 2;
    }
    const std::filesystem::path startFolder = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "loader_fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("loader_fuzz: mkdtemp");
        return 2;
    }
    const std::filesystem::path work = pattern;
    std::filesystem::current_path(work);

    std::vector<LoaderTarget> targets = MakeSeedsAndTargets();
    int status = targets.empty() ? 2 : 0;
    if (!options.only.empty()) {
        std::erase_if(targets, [&](const LoaderTarget& t) { return t.name != options.only; });
        if (targets.empty()) {
            std::fprintf(stderr, "loader_fuzz: no loader named %s\n", options.only.c_str());
            status = 2;
        }
    }

    long total = 0;
    double spent = 0.0;
    for (const LoaderTarget& target : targets) {
        if (status != 0) break;
        Finding finding;
        const auto start = std::chrono::steady_clock::now();
        const long inputs = FuzzTarget(target, options.seed, options.seconds / static_cast<double>(targets.size()), &finding);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += inputs;
        spent += seconds;
        std::printf("%-10s %9ld inputs in %5.1f s: %9.0f inputs/s (%zu seed files)\n", target.name.c_str(), inputs,
                    seconds, inputs / seconds, target.files.size());
        if (!finding.problem.empty()) {
            const std::string kept = (startFolder / "loader_fuzz_finding.bin").string();
            WriteBytes(kept, finding.bytes);
            std::printf("FINDING in %s (%s): %s; input kept as %s (seed %u)\n", target.name.c_str(),
                        finding.file.c_str(), finding.problem.c_str(), kept.c_str(), options.seed);
            status = 1;
        }
    }
    if (status == 0)
        std::printf("all loaders: %ld inputs in %.1f s: %.0f inputs/s, no finding (seed %u)\n", total, spent,
                    total / spent, options.seed);
    std::fflush(stdout);

    std::filesystem::current_path(startFolder);
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return status;
}
