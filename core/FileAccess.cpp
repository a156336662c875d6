// What both platform sides of the file access share: the names of temporary files, and
// the removal of those a save stopped short left behind.

#include "FileAccess.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

// Between the target's name and the process id in a temporary file's name.
const char TemporaryMark[] = ".tarvane_dump-";
const char TemporaryEnd[] = ".tmp";

bool AllDigits(const std::string& text, size_t from, size_t to)
{
    if (from >= to || to - from > 19)
        return false;
    for (size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The process id in a name TemporaryPathFor made; false for any other name.
bool TemporaryOf(const std::string& name, unsigned long& process)
{
    const size_t endLength = sizeof TemporaryEnd - 1;
    if (name.size() < 2 + endLength || name[0] != '.' ||
        name.compare(name.size() - endLength, endLength, TemporaryEnd) != 0)
        return false;
    const size_t mark = name.rfind(TemporaryMark);
    if (mark == std::string::npos || mark < 2)
        return false;
    const size_t from = mark + sizeof TemporaryMark - 1;
    const size_t dash = name.find('-', from);
    const size_t end = name.size() - endLength;
    if (dash == std::string::npos || !AllDigits(name, from, dash) || !AllDigits(name, dash + 1, end))
        return false;
    process = std::stoul(name.substr(from, dash - from));
    return true;
}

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
    name += TemporaryMark + std::to_string(CurrentProcessId()) + "-" + std::to_string(number) + TemporaryEnd;
    return folder / name;
}

int RemoveLeftoverTemporaries(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        unsigned long process = 0;
        const std::filesystem::path& path = entries->path();
        // Only a regular file of such a name, never a link or a folder of it.
        std::error_code statusError;
        if (!TemporaryOf(path.filename().u8string(), process) ||
            !std::filesystem::is_regular_file(entries->symlink_status(statusError)) || ProcessMayRun(process))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(path, removeError))
            ++removed;
    }
    return removed;
}
