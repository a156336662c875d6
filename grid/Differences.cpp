#include "Differences.h"

#include <algorithm>

#include "GridLayout.h"

std::vector<int> DifferingAddresses(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    std::vector<int> addresses;
    if (!left.Loaded || !right.Loaded)
        return addresses;
    const TGridLayout layout = LayoutOf(organization);
    const int cells = (layout.ColCount - 1) * (layout.RowCount - 1);
    // The cell texts are what the user compares by eye, so they decide, exactly as the marks do.
    for (int address = 0; address < cells; ++address)
        if (CellText(left, organization, address) != CellText(right, organization, address))
            addresses.push_back(address);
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

namespace {
std::string Counted(size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
}  // namespace

std::string DifferenceSummary(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    if (!left.Loaded && !right.Loaded)
        return "Open a dump on each side to compare them.";
    if (!left.Loaded || !right.Loaded)
        return std::string("Open a dump on the ") + (left.Loaded ? "right" : "left") + " side to compare.";
    const std::vector<int> addresses = DifferingAddresses(left, right, organization);
    if (addresses.empty())
        return "The loaded data are identical.";
    const bool bytes = organization == org8;
    return Counted(addresses.size(), bytes ? "byte" : "word", bytes ? "bytes" : "words") +
           (addresses.size() == 1 ? " differs in " : " differ in ") +
           Counted(DifferingRows(addresses, organization).size(), "row", "rows") + ".";
}
