#pragma once
// The differing cells as ranges: runs of adjacent cells that differ by the one rule
// (CellDiffers), for a list a user walks through and for the reports written from it.

#include <string>
#include <vector>

#include "DumpCompare.h"

// Cell addresses of the view, both included: bytes under 8-bit, words under 16-bit.
struct TDifferenceRange {
    int First = 0;
    int Last = 0;
    int Count() const { return Last - First + 1; }
    bool operator==(const TDifferenceRange& other) const { return First == other.First && Last == other.Last; }
    bool operator!=(const TDifferenceRange& other) const { return !(*this == other); }
};

// The runs of adjacent differing cells, ascending; none when nothing differs or a side was
// never opened. Found by the same scan as NextDifference and DifferingCellCount, so a
// list of a 16 MiB dump costs about one pass of memcmp and a step per differing cell.
std::vector<TDifferenceRange> DifferingRanges(const TDumpSlot& left, const TDumpSlot& right,
                                              TOrganization organization);

// The index of the range that holds cell, or of the first range after it when none does
// (ranges.size() past the last); ranges as DifferingRanges gives them.
size_t RangeIndexAt(const std::vector<TDifferenceRange>& ranges, int cell);

// The first maxCells cells of range as the side shows them, in the view's cell widths and
// upper-case hex, space-separated ("A0 B1 C2", or "A0B1 C2D3" under 16-bit, an odd last
// byte in two digits), followed by " …" (UTF-8) when the range holds more. A cell the side
// does not show (past its data, or the whole side when blanked) is dashes as wide as the
// cell: "--" for a byte, "----" for a word.
std::string RangeHex(const TDumpSlot& side, TOrganization organization, TDifferenceRange range, int maxCells);
