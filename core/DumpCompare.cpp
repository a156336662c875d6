#include "DumpCompare.h"

#include <algorithm>
#include <cstring>

#include "ChipKind.h"
#include "DifferenceScan.h"

std::optional<TShownCell> ShownCell(const TDumpSlot& slot, TOrganization organization, int address)
{
    const int width = slot.Shows() ? slot.CellWidth(organization, address) : 0;
    // Width 0 also covers negative addresses and those past the data, so CellValue is reached only
    // with an address it accepts.
    if (width == 0)
        return std::nullopt;
    return TShownCell{slot.CellValue(organization, address), width};
}

bool CellDiffers(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int address)
{
    // ShownCell gives nothing for an unopened side and a blanked one alike; only this check keeps
    // an unopened side from differing everywhere.
    if (!left.Loaded() || !right.Loaded())
        return false;
    const std::optional<TShownCell> a = ShownCell(left, organization, address);
    const std::optional<TShownCell> b = ShownCell(right, organization, address);
    // Width counts too: a lone last byte 12 differs from the word 0012.
    return (a || b) && a != b;
}

int ComparedCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    if (!left.Loaded() || !right.Loaded())
        return 0;
    const int l = left.Shows() ? left.CellCount(organization) : 0;
    const int r = right.Shows() ? right.CellCount(organization) : 0;
    // The longer side sets the bound, as cells it shows alone differ: 3 and 8 bytes under 16-bit
    // give 2 and 4 cells, hence 4.
    return std::max(l, r);
}

std::vector<int> DifferingCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    std::vector<int> cells;
    const TDifferenceScan scan(left, right, organization);
    scan.Each(0, scan.Count(), [&cells](int cell) {
        cells.push_back(cell);
        return true;
    });
    return cells;
}

int DifferingCellCount(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    const TDifferenceScan scan(left, right, organization);
    return scan.Tally(0, scan.Count());
}

int NextDifference(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int from, bool forward)
{
    const TDifferenceScan scan(left, right, organization);
    const int count = scan.Count();
    if (count == 0)
        return -1;
    // Every cell once, from beside from on and round the end.
    if (forward) {
        const int after = scan.First(from + 1, count);
        // The wrapped range ends with from itself, so a sole difference at from is found again.
        return after >= 0 ? after : scan.First(0, std::min(from, count - 1) + 1);
    }
    const int before = scan.Last(0, std::min(from, count));
    return before >= 0 ? before : scan.Last(std::max(from, 0), count);
}

int DifferingRowCount(const TDumpSlot& left, const TDumpSlot& right, int firstRow, int endRow)
{
    // A row differs when any of its bytes does: the byte view's cells.
    return TDifferenceScan(left, right, org8).RowTally(firstRow, endRow, RowBytes);
}

std::string ChipKindsOfSize(int size)
{
    std::string chips;
    const std::vector<std::string>& series = SeriesLabels();
    for (size_t item = 0; item < series.size(); ++item) {
        const std::string chip = ChipKindName(SeriesFromIndex(static_cast<int>(item)), size);
        // This text must match ChipKindName's wording for no chip, or such series would be listed.
        if (chip != "unknown")
            chips += (chips.empty() ? "" : ", ") + series[item] + ": " + chip;
    }
    return chips.empty() ? "no chip of this size" : chips;
}

namespace {

std::string Side(const char* name, int size)
{
    return std::string(name) + " " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " (" +
           ChipKindsOfSize(size) + ")";
}

}  // namespace

std::string DiffSummary(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int differing)
{
    const bool words = organization == org16;
    const char* unit = words ? (differing == 1 ? " word" : " words") : (differing == 1 ? " byte" : " bytes");
    // Sizes come from Count(), so a blanked side still reports its bytes.
    return std::to_string(differing) + unit + (differing == 1 ? " differs" : " differ") + "; " +
           Side("left", left.Count()) + ", " + Side("right", right.Count());
}
