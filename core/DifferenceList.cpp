#include "DifferenceList.h"

#include <algorithm>

#include "DifferenceScan.h"

std::vector<TDifferenceRange> DifferingRanges(const TDumpSlot& left, const TDumpSlot& right,
                                              TOrganization organization)
{
    std::vector<TDifferenceRange> ranges;
    const TDifferenceScan scan(left, right, organization);
    // Room for as many ranges as there can be, no more than the differing cells and no
    // more than one in two cells, reserved at once: millions of ranges grown by doubling
    // would be copied and their memory touched afresh at every step. Untouched room costs
    // no memory; what is left over is given back below.
    const int differing = scan.Tally(0, scan.Count());
    ranges.reserve(static_cast<size_t>(std::min(differing, scan.Count() / 2 + 1)));
    auto add = [&ranges](int first, int last) {
        if (!ranges.empty() && ranges.back().Last + 1 == first)
            ranges.back().Last = last;
        else
            ranges.push_back(TDifferenceRange{first, last});
    };
    // The cells only one side shows are one range, found without a look at each.
    const int oneSided = scan.OneSidedCells();
    scan.Each(0, oneSided, [&add](int cell) {
        add(cell, cell);
        return true;
    });
    if (oneSided < scan.Count())
        add(oneSided, scan.Count() - 1);
    if (ranges.capacity() > 2 * ranges.size() + 1024)
        ranges.shrink_to_fit();
    return ranges;
}

size_t RangeIndexAt(const std::vector<TDifferenceRange>& ranges, int cell)
{
    const auto at = std::lower_bound(ranges.begin(), ranges.end(), cell,
                                     [](const TDifferenceRange& range, int c) { return range.Last < c; });
    return static_cast<size_t>(at - ranges.begin());
}

std::string RangeHex(const TDumpSlot& side, TOrganization organization, TDifferenceRange range, int maxCells)
{
    static const char Digits[] = "0123456789ABCDEF";
    const int shown = std::max(0, std::min(range.Count(), maxCells));
    std::string text;
    text.reserve(static_cast<size_t>(shown) * 5 + 4);
    for (int cell = range.First; cell < range.First + shown; ++cell) {
        if (cell > range.First)
            text += ' ';
        const std::optional<TShownCell> value = ShownCell(side, organization, cell);
        if (!value) {
            text.append(organization == org8 ? 2 : 4, '-');
            continue;
        }
        for (int digit = 2 * value->Width - 1; digit >= 0; --digit)
            text += Digits[(value->Value >> (4 * digit)) & 0xF];
    }
    if (shown < range.Count())
        text += shown > 0 ? " \xE2\x80\xA6" : "\xE2\x80\xA6";
    return text;
}
