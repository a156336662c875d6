// What both platform sides of the file access share: the names of temporary files.

#include "FileAccess.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

// SplitMix64's finaliser: nearby inputs give unrelated outputs.
uint64_t Mix(uint64_t x)
{
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, unsigned attempt)
{
    // The clock and a counter rather than std::random_device, which may throw: a name
    // that is taken already only costs another attempt, as the file is made exclusively.
    static std::atomic<uint64_t> calls{0};
    const uint64_t now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const uint64_t number = Mix(now ^ Mix(wall ^ Mix(calls.fetch_add(1) * 1000003u + attempt))) % 1000000;

    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::filesystem::path name(".");
    name += target.filename();
    name += ".tmp" + std::to_string(number);
    return folder / name;
}
