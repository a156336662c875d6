#pragma once
// The two sides being compared: the pair of documents, and the one rule for "differs"
// (DumpCompare.h, DifferenceList.h) asked of them. Whatever marks, counts, lists or jumps
// between differences asks this object, so a change of how the sides are lined up against
// each other is made here once and reaches them all.

#include <vector>

#include "CellLayout.h"
#include "DifferenceList.h"
#include "Document.h"
#include "DumpCompare.h"

class TComparison {
public:
    TComparison() = default;
    TComparison(const TComparison&) = delete;
    TComparison& operator=(const TComparison&) = delete;

    // The side's document; side 0 is the left one, 1 the right one.
    TDumpSlot& Side(int side) { return sides_[side]; }
    const TDumpSlot& Side(int side) const { return sides_[side]; }
    const TDumpSlot& Left() const { return sides_[0]; }
    const TDumpSlot& Right() const { return sides_[1]; }

    // Whether the two sides show different values at cell address of the view (CellDiffers).
    bool Differs(TOrganization organization, int address) const
    {
        return CellDiffers(sides_[0], sides_[1], organization, address);
    }
    // The differing cell after from (before it, going back), round the ends; -1 when
    // nothing differs.
    int NextDifference(TOrganization organization, int from, bool forward) const
    {
        return ::NextDifference(sides_[0], sides_[1], organization, from, forward);
    }
    // The runs of adjacent differing cells, ascending.
    std::vector<TDifferenceRange> Runs(TOrganization organization) const
    {
        return DifferingRanges(sides_[0], sides_[1], organization);
    }
    // How many cells differ.
    int DifferingCount(TOrganization organization) const
    {
        return DifferingCellCount(sides_[0], sides_[1], organization);
    }
    // How many of the 16-byte rows firstRow .. endRow - 1 hold a differing cell; the same
    // under either organization.
    int DifferingRows(int firstRow, int endRow) const
    {
        return DifferingRowCount(sides_[0], sides_[1], firstRow, endRow);
    }
private:
    TDumpSlot sides_[2];
};
