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

std::vector<int> DifferingCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    std::vector<int> cells;
    const int count = ComparedCells(left, right, organization);
    for (int address = 0; address < count; ++address)
        if (CellDiffers(left, right, organization, address))
            cells.push_back(address);
    return cells;
}

int NextDifference(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int from, bool forward)
{
    const int count = ComparedCells(left, right, organization);
    if (count == 0)
        return -1;
    auto differs = [&](int address) { return CellDiffers(left, right, organization, address); };
    // Every cell once, from beside from on and round the end.
    if (forward) {
        for (int address = std::max(from + 1, 0); address < count; ++address)
            if (differs(address))
                return address;
        for (int address = 0; address <= std::min(from, count - 1); ++address)
            if (differs(address))
                return address;
    } else {
        for (int address = std::min(from - 1, count - 1); address >= 0; --address)
            if (differs(address))
                return address;
        for (int address = count - 1; address >= std::max(from, 0); --address)
            if (differs(address))
                return address;
    }
    return -1;
}

int DifferingRowCount(const TDumpSlot& left, const TDumpSlot& right, int firstRow, int endRow)
{
    if (!left.Loaded() || !right.Loaded())
        return 0;
    // In 64 bits: no row number, however far out, may wrap round into the data.
    const int64_t leftShown = left.Shows() ? left.Count() : 0;
    const int64_t rightShown = right.Shows() ? right.Count() : 0;
    const int64_t both = std::min(leftShown, rightShown);  // bytes both sides show
    const int64_t either = std::max(leftShown, rightShown);
    const int64_t rows = (either + RowBytes - 1) / RowBytes;
    // From the row of the first byte only one side shows, every row holds such a byte.
    const int64_t oneSided = both < either ? both / RowBytes : rows;
    const int64_t first = std::max<int64_t>(firstRow, 0);
    const int64_t end = std::min<int64_t>(endRow, rows);
    if (first >= end)
        return 0;
    int64_t count = end - std::min(end, std::max(first, oneSided));
    const uint8_t* a = left.Bytes().data();
    const uint8_t* b = right.Bytes().data();
    // 4 KiB a comparison: far more than a row, far less than a dump.
    constexpr int64_t StretchRows = 256;
    const auto alike = [&](int64_t fromRow, int64_t toRow) {
        const int64_t from = fromRow * RowBytes;
        const int64_t to = std::min(toRow * RowBytes, both);
        return std::memcmp(a + from, b + from, static_cast<size_t>(to - from)) == 0;
    };
    const int64_t sharedEnd = std::min(end, oneSided);
    for (int64_t row = first; row < sharedEnd;) {
        const int64_t stretchEnd = std::min(sharedEnd, row + StretchRows);
        if (alike(row, stretchEnd)) {
            row = stretchEnd;
            continue;
        }
        for (; row < stretchEnd; ++row)
            if (!alike(row, row + 1))
                ++count;
    }
    return static_cast<int>(count);
}

namespace {

std::string Side(const char* name, int size)
{
    return std::string(name) + " " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " (93cXX: " +
           ChipKindName(ser93, size) + ", 24cXX: " + ChipKindName(ser24, size) + ")";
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
