/*
 * Compares two dumps by the texts their grids would show. ShownGrid turns a slot into texts by
 * address, and DifferingAddresses lists in ascending order the addresses where two such sets
 * differ. DifferingRows and NextDifference take that list and rely on its order. UnshownDifference
 * goes back to the slots, for a byte that no 16-bit cell holds.
 */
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
        // Looking at the last row alone drops repeats only because the addresses ascend.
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
        // Skips from itself: in {3, 7, 9}, 7 leads to 9, and 9 wraps to 3.
        auto next = std::upper_bound(addresses.begin(), addresses.end(), from);
        return next == addresses.end() ? addresses.front() : *next;
    }
    // The entry before this one is strictly below from: in {3, 7, 9}, 7 leads back to 3, and 3
    // wraps to 9.
    auto next = std::lower_bound(addresses.begin(), addresses.end(), from);
    return next == addresses.begin() ? addresses.back() : *(next - 1);
}

int UnshownDifference(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    if (organization != org16 || !left.Loaded || !right.Loaded)
        return -1;
    for (const TDumpSlot* side : {&left, &right}) {
        const int last = side->Count - 1;
        // A Count of 5 leaves byte 4 over after two words. A Count of 0 is even, so last = -1 is
        // never used as an address.
        if (side->Count % 2 != 0 && CellText(left, org8, last) != CellText(right, org8, last))
            return last;
    }
    return -1;
}
