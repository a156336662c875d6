#include "Differences.h"

#include <algorithm>

#include "GridLayout.h"

TShownGrid ShownGrid(const TDumpSlot& slot, TOrganization organization)
{
    const TGridLayout layout = LayoutOf(organization);
    const int cells = (layout.ColCount - 1) * (layout.RowCount - 1);
    TShownGrid shown;
    shown.Loaded = slot.Loaded;
    shown.Texts.reserve(static_cast<size_t>(cells));
    for (int address = 0; address < cells; ++address)
        shown.Texts.push_back(CellText(slot, organization, address));
    return shown;
}

bool CellDiffers(const std::string& left, const std::string& right, bool leftLoaded, bool rightLoaded)
{
    return CellMarked(left, right, rightLoaded) && CellMarked(right, left, leftLoaded);
}

std::vector<int> DifferingAddresses(const TShownGrid& left, const TShownGrid& right)
{
    std::vector<int> addresses;
    const size_t cells = std::min(left.Texts.size(), right.Texts.size());
    for (size_t address = 0; address < cells; ++address)
        if (CellDiffers(left.Texts[address], right.Texts[address], left.Loaded, right.Loaded))
            addresses.push_back(static_cast<int>(address));
    return addresses;
}

std::vector<int> DifferingRows(const std::vector<int>& addresses, TOrganization organization)
{
    std::vector<int> rows;
    for (int address : addresses) {
        const int row = CellOfAddress(organization, address).Row;
        if (rows.empty() || rows.back() != row)
            rows.push_back(row);
    }
    return rows;
}

int NextDifference(const std::vector<int>& addresses, int from, bool forward)
{
    if (addresses.empty())
        return -1;
    if (forward) {
        auto next = std::upper_bound(addresses.begin(), addresses.end(), from);
        return next == addresses.end() ? addresses.front() : *next;
    }
    auto next = std::lower_bound(addresses.begin(), addresses.end(), from);
    return next == addresses.begin() ? addresses.back() : *(next - 1);
}

int UnshownDifference(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    if (organization != org16 || !left.Loaded || !right.Loaded)
        return -1;
    for (const TDumpSlot* side : {&left, &right}) {
        const int last = side->Count - 1;
        if (side->Count % 2 != 0 && CellText(left, org8, last) != CellText(right, org8, last))
            return last;
    }
    return -1;
}

namespace {
std::string Counted(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
}  // namespace

std::string DifferenceSummary(const TShownGrid& left, const TShownGrid& right, TOrganization organization,
                              int unshownByte)
{
    if (!left.Loaded && !right.Loaded)
        return "Open a dump on each side to compare them.";
    if (!left.Loaded || !right.Loaded)
        return std::string("Open a dump on the ") + (left.Loaded ? "right" : "left") + " side to compare.";
    const std::vector<int> addresses = DifferingAddresses(left, right);
    if (unshownByte < 0 && addresses.empty())
        return "The loaded data are identical.";
    const std::string lastByte = "the last byte (" + Hex(static_cast<uint32_t>(unshownByte), 3) + ")";
    const std::string why = ": it belongs to no word, and the 8-bit view shows it.";
    if (addresses.empty())
        return "No word differs, but " + lastByte + " does" + why;
    const bool bytes = organization == org8;
    return Counted(addresses.size(), bytes ? "byte" : "word", bytes ? "bytes" : "words") +
           (addresses.size() == 1 ? " differs in " : " differ in ") +
           Counted(DifferingRows(addresses, organization).size(), "row", "rows") +
           (unshownByte < 0 ? "." : ", and " + lastByte + " too" + why);
}
