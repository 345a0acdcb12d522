// Globals kept as they were when the keeper was made and put back when it is destroyed.
// Held by a fixture (as a base or its first member) it keeps once per test, before SetUp,
// and puts back after TearDown and every member: a test body that runs SetUp or TearDown
// again to start a case afresh can neither keep the fixture's own values nor put them back
// too early. Changed() names what differs from the kept values, for the leftover check.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class KeptGlobals {
public:
    KeptGlobals() = default;
    ~KeptGlobals() { Restore(); }
    KeptGlobals(const KeptGlobals&) = delete;
    KeptGlobals& operator=(const KeptGlobals&) = delete;

    template <class T>
    void Keep(std::string name, T& global)
    {
        if constexpr (std::is_trivially_copyable_v<T>) {
            // Byte for byte, so that a put-back record compares equal to the kept one
            // padding and all.
            std::shared_ptr<unsigned char[]> bytes = SpareBuffer(sizeof(T));
            std::memcpy(bytes.get(), &global, sizeof(T));
            entries_.push_back({std::move(name), [&global, bytes] { std::memcpy(&global, bytes.get(), sizeof(T)); },
                                [&global, bytes] { return std::memcmp(&global, bytes.get(), sizeof(T)) != 0; }});
        } else {
            Keep(name, global, [](const T& a, const T& b) { return a == b; });
        }
    }

    // A value that is copied, not moved byte for byte, and compared by `same`.
    template <class T, class Same>
    void Keep(std::string name, T& global, Same same)
    {
        auto saved = std::make_shared<T>(global);
        entries_.push_back(
            {std::move(name), [&global, saved] { global = *saved; }, [&global, saved, same] { return !same(global, *saved); }});
    }

    // Any value to put back through a setter (state a file keeps to itself).
    template <class T>
    void KeepThrough(std::string name, T (*get)(), void (*set)(T))
    {
        const T saved = get();
        entries_.push_back({std::move(name), [set, saved] { set(saved); }, [get, saved] { return get() != saved; }});
    }

    // Each of a list of globals, named by `names` as written in the code ("gA, gB"): see
    // KEEP_GLOBALS.
    template <class... T>
    void KeepAll(const char* names, T&... globals)
    {
        std::string list = names;
        size_t start = 0;
        auto next = [&] {
            const size_t comma = list.find(',', start);
            std::string name = list.substr(start, comma - start);
            start = comma == std::string::npos ? list.size() : comma + 1;
            name.erase(0, name.find_first_not_of(" \n"));
            return name;
        };
        (Keep(next(), globals), ...);
    }

    std::vector<std::string> Changed() const
    {
        std::vector<std::string> names;
        for (const Entry& e : entries_)
            if (e.changed()) names.emplace_back(e.name);
        return names;
    }

    // Leaves the globals as they are now.
    void Forget() { entries_.clear(); }

private:
    // Globals are kept around every test and the pools run to megabytes: memory fresh from
    // the system would be paged in each time, so a kept copy's buffer is handed out again
    // once it is let go.
    static std::shared_ptr<unsigned char[]> SpareBuffer(size_t size)
    {
        static std::map<size_t, std::vector<std::unique_ptr<unsigned char[]>>> spares;
        std::vector<std::unique_ptr<unsigned char[]>>& spare = spares[size];
        std::unique_ptr<unsigned char[]> buffer =
            spare.empty() ? std::make_unique_for_overwrite<unsigned char[]>(size) : std::move(spare.back());
        if (!spare.empty()) spare.pop_back();
        return {buffer.release(), [&spare](unsigned char* b) { spare.emplace_back(b); }};
    }

    void Restore()
    {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->restore();
        entries_.clear();
    }

    struct Entry {
        std::string name;
        std::function<void()> restore;
        std::function<bool()> changed;
    };
    std::vector<Entry> entries_;
};

// Keeps each global named, under its own name: KEEP_GLOBALS(keeper, gStage, gScore).
#define KEEP_GLOBALS(keeper, ...) (keeper).KeepAll(#__VA_ARGS__, __VA_ARGS__)
