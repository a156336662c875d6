// Times the list of differences of two 16 MiB dumps, the largest there are: the differing
// ranges the window's list shows, under either organization, from none to millions, and
// the text report that `--diff` prints, written to a stream that keeps nothing. Every run
// is checked for what it found, so a figure can never come from a run that stopped early.
//
//   tarvane_bench_list [RUNS]      (run by scripts/bench; each case RUNS times, default 11)

#include <cstdio>
#include <ostream>
#include <random>
#include <streambuf>
#include <vector>

#include "BenchFigures.h"
#include "DifferenceList.h"
#include "DifferenceReport.h"
#include "CellLayout.h"
#include "Document.h"

using namespace bench;

namespace {

using Bytes = std::vector<uint8_t>;

// Counts what is written and keeps none of it.
class TCountingBuffer : public std::streambuf {
public:
    size_t Written = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize count) override
    {
        Written += static_cast<size_t>(count);
        return count;
    }
    int_type overflow(int_type c) override
    {
        ++Written;
        return c;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    Program = "tarvane_bench_list";
    const int runs = Runs(argc, argv, 11);
    constexpr int Size = MaxDumpBytes;
    std::mt19937 random(20261215u);
    Bytes base(Size);
    for (size_t i = 0; i < base.size(); ++i)
        base[i] = static_cast<uint8_t>(i * 7 + (i >> 12));

    struct TCase {
        const char* name;
        Bytes right;
        bool blankLeft;
        size_t ranges8;  // the ranges there must be under 8-bit; 16-bit ones are counted as found
    };
    std::vector<TCase> cases;
    cases.push_back({"equal", base, false, 0});
    Bytes every256 = base;
    for (size_t i = 255; i < every256.size(); i += 256)
        every256[i] ^= 0x5A;
    cases.push_back({"1 byte in 256 differs", every256, false, Size / 256});
    Bytes scattered = base;
    size_t changed = 0;
    // 100,000 bytes at random places, none beside another.
    while (changed < 100000) {
        const size_t at = 1 + random() % (Size - 2);
        if (scattered[at] == base[at] && scattered[at - 1] == base[at - 1] && scattered[at + 1] == base[at + 1]) {
            scattered[at] ^= 0xFF;
            ++changed;
        }
    }
    cases.push_back({"100,000 scattered bytes differ", scattered, false, 100000});
    Bytes alternate = base;
    for (size_t i = 0; i < alternate.size(); i += 2)
        alternate[i] ^= 0x01;
    cases.push_back({"every other byte differs", alternate, false, Size / 2});
    cases.push_back({"one side cleared", base, true, 1});

    std::printf("List of differences of two 16 MiB dumps, %d runs each, median ms:\n", runs);
    for (const TCase& c : cases) {
        TDumpSlot left(base);
        const TDumpSlot right(c.right);
        if (c.blankLeft)
            left.Blank();
        size_t found8 = 0, found16 = 0;
        const double ms8 = MedianMs(runs, [&] { found8 = DifferingRanges(left, right, org8).size(); });
        const double ms16 = MedianMs(runs, [&] { found16 = DifferingRanges(left, right, org16).size(); });
        if (found8 != c.ranges8 || (c.ranges8 == 0) != (found16 == 0))
            Fail("a list of differences found other ranges than were made");
        std::printf("  %-32s %9zu ranges: 8-bit %7.1f; 16-bit %7.1f (%zu ranges)\n", c.name, found8, ms8, ms16, found16);
    }
    // The text report of the pair --diff is measured with, its lines thrown away.
    const TDumpSlot left(base), right(every256);
    TCountingBuffer sink;
    std::ostream out(&sink);
    int lines = 0;
    const double report = MedianMs(runs, [&] { lines = WriteTextReport(out, left, right, org8); });
    if (lines != Size / 256 || sink.Written == 0)
        Fail("the text report wrote other lines than there are differences");
    std::printf("  text report of 1 byte in 256 (%d lines, to nowhere): %.1f\n", lines, report);
    return 0;
}
