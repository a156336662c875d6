// Times the find bar's search through a 16 MiB dump, the largest there is: each pattern
// stands only at the dump's very end, so the search reads every byte to reach it, forward
// from byte 0 and backward from the byte before it. Every search is checked for what it
// finds, so a figure can never come from a search that stopped early.
//
//   tarvane_bench_search [RUNS]      (run by scripts/bench; each search RUNS times, default 11)

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "CellLayout.h"
#include "Document.h"
#include "Search.h"

using namespace bench;

namespace {

using Bytes = std::vector<uint8_t>;

struct TCase {
    const char* name;
    Bytes data;
    Bytes pattern;
};

// data with pattern written over its end.
Bytes Ending(Bytes data, const Bytes& pattern)
{
    std::copy(pattern.begin(), pattern.end(), data.end() - static_cast<long>(pattern.size()));
    return data;
}

}  // namespace

int main(int argc, char** argv)
{
    Program = "tarvane_bench_search";
    const int runs = Runs(argc, argv, 11);
    constexpr int Size = MaxDumpBytes;
    std::mt19937 random(20261215u);
    // Random bytes with no 00 among them, so that a 00 and the runs holding one stand
    // only where they are put; the odds of 17 random bytes spelling the VIN are nil.
    Bytes noise(Size);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(1 + random() % 255);
    const Bytes erased(Size, 0xFF);
    const std::string vin = "WVWZZZ1JZXW000001";
    const Bytes text(vin.begin(), vin.end());

    std::vector<TCase> cases;
    cases.push_back({"random bytes, 4 bytes", Ending(noise, {0x12, 0x00, 0x34, 0x56}), {0x12, 0x00, 0x34, 0x56}});
    cases.push_back({"random bytes, 1 byte", Ending(noise, {0x00}), {0x00}});
    cases.push_back({"random bytes, a 17-character VIN as text", Ending(noise, text), text});
    // Erased flash: every byte FF, the hardest case for a search that skips on the last
    // byte, since all but the pattern's last byte match everywhere.
    cases.push_back({"erased flash, FF FF FF FF FF FF FF 00", Ending(erased, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}),
                     {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}});
    // The run the other way round: every place matches at the far end.
    Bytes zeroThenRun(16, 0xFF);
    zeroThenRun[0] = 0x00;
    cases.push_back({"erased flash, 00 and 15 FF", Ending(erased, zeroThenRun), zeroThenRun});
    // Bytes alternating FF 00, against a pattern of those two values: half of all places
    // pass the first look.
    Bytes alternating(Size);
    for (int i = 0; i < Size; ++i)
        alternating[static_cast<size_t>(i)] = i % 2 == 0 ? 0xFF : 0x00;
    cases.push_back({"FF 00 alternating, FF 00 00 FF", Ending(alternating, {0xFF, 0x00, 0x00, 0xFF}), {0xFF, 0x00, 0x00, 0xFF}});

    double slowest = 0;
    std::printf("search through %d MiB, %d runs each, median ms:\n", Size >> 20, runs);
    for (TCase& c : cases) {
        const TDumpSlot slot(std::move(c.data));
        const int due = slot.Count() - static_cast<int>(c.pattern.size());
        for (const bool forward : {true, false}) {
            const double median = MedianMs(runs, [&] {
                const int found = FindBytes(slot, c.pattern, forward ? 0 : due, forward);
                if (found != due)
                    Fail(std::string(c.name) + ", " + (forward ? "forward" : "backward") + ": found " +
                         std::to_string(found) + ", the pattern stands at " + std::to_string(due));
            });
            slowest = std::max(slowest, median);
            std::printf("  %s, %s: %.1f\n", c.name, forward ? "forward" : "backward", median);
        }
    }
    std::printf("search through 16 MiB: %.0f ms (target < 100): %s\n", slowest, slowest < 100 ? "met" : "MISSED");
    return 0;
}
