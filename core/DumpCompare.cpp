#include "DumpCompare.h"

#include <algorithm>
#include <cstring>

#include "ChipKind.h"

std::optional<TShownCell> ShownCell(const TDumpSlot& slot, TOrganization organization, int address)
{
    const int width = slot.Shows() ? slot.CellWidth(organization, address) : 0;
    if (width == 0)
        return std::nullopt;
    return TShownCell{slot.CellValue(organization, address), width};
}

std::optional<uint32_t> ShownValue(const TDumpSlot& slot, TOrganization organization, int address)
{
    const std::optional<TShownCell> shown = ShownCell(slot, organization, address);
    if (!shown || shown->Width != BytesOfCell(organization, address).Count)
        return std::nullopt;
    return shown->Value;
}

bool CellDiffers(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int address)
{
    if (!left.Loaded() || !right.Loaded())
        return false;
    const std::optional<TShownCell> a = ShownCell(left, organization, address);
    const std::optional<TShownCell> b = ShownCell(right, organization, address);
    return (a || b) && a != b;
}

int ComparedCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    if (!left.Loaded() || !right.Loaded())
        return 0;
    const int l = left.Shows() ? left.CellCount(organization) : 0;
    const int r = right.Shows() ? right.CellCount(organization) : 0;
    return std::max(l, r);
}


namespace {

// Cells are compared by their bytes, many at a time, below the first cell some side shows
// differently from a plain run of bytes: the end of the shorter side's data, rounded down
// to whole cells of the view. There a cell differs exactly where its bytes do. From that
// cell on (an odd last byte shown alone, or only one side's data) every cell is put to
// CellDiffers itself, and so is every cell of a stretch found unequal.
class TDifferenceScan {
public:
    TDifferenceScan(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
        : left_(left), right_(right), organization_(organization), count_(ComparedCells(left, right, organization))
    {
        if (count_ == 0)
            return;
        const int both = std::min(left.Shows() ? left.Count() : 0, right.Shows() ? right.Count() : 0);
        cellBytes_ = organization == org8 ? 1 : 2;
        plainCells_ = both / cellBytes_;
        oneSidedCells_ = (both + cellBytes_ - 1) / cellBytes_;
    }

    int Count() const { return count_; }

    // The first differing cell of first .. end - 1; -1 for none.
    int First(int first, int end) const
    {
        int found = -1;
        Each(first, end, [&found](int cell) {
            found = cell;
            return false;
        });
        return found;
    }

    // The last differing cell of first .. end - 1; -1 for none.
    int Last(int first, int end) const
    {
        first = std::max(first, 0);
        end = std::min(end, count_);
        const int plainEnd = std::min(end, plainCells_);
        for (int cell = end - 1; cell >= std::max(first, plainEnd); --cell)
            if (Differs(cell))
                return cell;
        for (int cell = plainEnd; cell > first;) {
            const int stretchFirst = std::max(first, cell - StretchCells());
            if (!Alike(stretchFirst, cell))
                for (; cell > stretchFirst; --cell)
                    if (PlainDiffers(cell - 1))
                        return cell - 1;
            cell = stretchFirst;
        }
        return -1;
    }

    // Calls found(cell) for each differing cell of first .. end - 1, ascending, until it
    // returns false.
    template <typename TFound>
    void Each(int first, int end, TFound found) const
    {
        first = std::max(first, 0);
        end = std::min(end, count_);
        const int plainEnd = std::min(end, plainCells_);
        for (int cell = first; cell < plainEnd;) {
            const int stretchEnd = std::min(plainEnd, cell + StretchCells());
            if (!Alike(cell, stretchEnd))
                for (; cell < stretchEnd; ++cell)
                    if (PlainDiffers(cell) && !found(cell))
                        return;
            cell = stretchEnd;
        }
        // Past the shorter side's data only the other side shows anything: every cell differs.
        const int oneSided = std::max(first, std::min(end, oneSidedCells_));
        for (int cell = std::max(first, plainEnd); cell < end; ++cell)
            if ((cell >= oneSided || Differs(cell)) && !found(cell))
                return;
    }

    // How many cells of first .. end - 1 differ.
    int Tally(int first, int end) const
    {
        first = std::max(first, 0);
        end = std::min(end, count_);
        const int oneSided = std::max(first, std::min(end, oneSidedCells_));
        int tally = 0;
        Each(first, oneSided, [&tally](int) {
            ++tally;
            return true;
        });
        return tally + std::max(0, end - oneSided);
    }

private:
    // 4 KiB a comparison: far more than a cell, far less than a dump.
    int StretchCells() const { return 4096 / cellBytes_; }
    bool Alike(int first, int end) const
    {
        const size_t from = static_cast<size_t>(first) * static_cast<size_t>(cellBytes_);
        const size_t bytes = static_cast<size_t>(end - first) * static_cast<size_t>(cellBytes_);
        return std::memcmp(left_.Bytes().data() + from, right_.Bytes().data() + from, bytes) == 0;
    }
    bool Differs(int cell) const { return CellDiffers(left_, right_, organization_, cell); }
    // CellDiffers for a cell whose bytes both sides show whole, as plain bytes.
    bool PlainDiffers(int cell) const
    {
        const size_t at = static_cast<size_t>(cell) * static_cast<size_t>(cellBytes_);
        const uint8_t* a = left_.Bytes().data() + at;
        const uint8_t* b = right_.Bytes().data() + at;
        return a[0] != b[0] || (cellBytes_ == 2 && a[1] != b[1]);
    }

    const TDumpSlot& left_;
    const TDumpSlot& right_;
    TOrganization organization_;
    int count_ = 0;
    int cellBytes_ = 1;
    int plainCells_ = 0;
    int oneSidedCells_ = 0;
};

}  // namespace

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
        return after >= 0 ? after : scan.First(0, std::min(from, count - 1) + 1);
    }
    const int before = scan.Last(0, std::min(from, count));
    return before >= 0 ? before : scan.Last(std::max(from, 0), count);
}

int DifferingRowCount(const TDumpSlot& left, const TDumpSlot& right, int firstRow, int endRow)
{
    // A row differs when any of its bytes does: the byte view's scan, from each row that
    // holds a difference on to the next row.
    const TDifferenceScan scan(left, right, org8);
    const int64_t rows = (static_cast<int64_t>(scan.Count()) + RowBytes - 1) / RowBytes;
    const int64_t end = std::min<int64_t>(endRow, rows);
    int count = 0;
    for (int64_t row = std::max(firstRow, 0); row < end; ++count) {
        const int cell = scan.First(static_cast<int>(row * RowBytes), static_cast<int>(end * RowBytes));
        if (cell < 0)
            break;
        row = cell / RowBytes + 1;
    }
    return count;
}

namespace {

std::string Side(const char* name, int size)
{
    // Size alone cannot tell the series apart: each one that has a chip of exactly this
    // size names it, in the order of the Series box.
    std::string chips;
    const std::vector<std::string>& series = SeriesLabels();
    for (size_t item = 0; item < series.size(); ++item) {
        const std::string chip = ChipKindName(SeriesFromIndex(static_cast<int>(item)), size);
        if (chip != "unknown")
            chips += (chips.empty() ? "" : ", ") + series[item] + ": " + chip;
    }
    if (chips.empty())
        chips = "no chip of this size";
    return std::string(name) + " " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " (" + chips + ")";
}

}  // namespace

TDumpDiff CompareDumps(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    TDumpDiff diff;
    // Addresses as wide as the highest cell's needs, and at least 3 digits wide.
    const uint32_t lastCell =
        static_cast<uint32_t>(std::max({left.CellCount(organization), right.CellCount(organization), 1}) - 1);
    const int addressDigits = static_cast<int>(std::max<size_t>(3, Hex(lastCell, 1).size()));
    // A differing cell is shown by at least one side; the other's dashes take its width.
    auto shown = [&](const std::optional<TShownCell>& own, const std::optional<TShownCell>& other) {
        return own ? Hex(own->Value, 2 * own->Width) : std::string(static_cast<size_t>(2 * other->Width), '-');
    };
    for (int address : DifferingCells(left, right, organization)) {
        const std::optional<TShownCell> a = ShownCell(left, organization, address);
        const std::optional<TShownCell> b = ShownCell(right, organization, address);
        diff.Lines.push_back(Hex(static_cast<uint32_t>(address), addressDigits) + " " + shown(a, b) + " " + shown(b, a));
        ++diff.Differing;
    }
    const bool words = organization == org16;
    const char* unit = words ? (diff.Differing == 1 ? " word" : " words") : (diff.Differing == 1 ? " byte" : " bytes");
    diff.Summary = std::to_string(diff.Differing) + unit + (diff.Differing == 1 ? " differs" : " differ") + "; " +
                   Side("left", left.Count()) + ", " + Side("right", right.Count());
    return diff;
}
