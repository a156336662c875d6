/*
 * Converts between grid cells and dump addresses, and builds the text the grids show for headers
 * and cells. Both directions of the conversion and the row headers take the row length from one
 * helper, so they agree. Cell text and edit mask take their width from the same slot call.
 */
#include "GridLayout.h"

#include <algorithm>

namespace {
int DataColumns(TOrganization organization)
{
    return organization == org8 ? 16 : 8;
}
}  // namespace

TGridLayout LayoutOf(TOrganization organization)
{
    // ColCount must stay DataColumns plus the header column (16 + 1, 8 + 1), or cells and
    // addresses part.
    if (organization == org8)
        return {17, 129, 20, 32, 16};
    return {9, 129, 40, 32, 16};
}

int CellAddress(TOrganization organization, int column, int row)
{
    return (row - 1) * DataColumns(organization) + column - 1;
}

TCell CellOfAddress(TOrganization organization, int address)
{
    int columns = DataColumns(organization);
    // Inverse of CellAddress: under org8, address 18 gives column 3, row 2. A negative address
    // would give a column below 1.
    return {address % columns + 1, address / columns + 1};
}

std::string AddressLabel(int address)
{
    return " " + Hex(static_cast<uint32_t>(address), 3);
}

int WordColumn(int column)
{
    // Columns 9 and 10 both give 5. Not to be applied twice: 5 would become 3.
    if (column >= 1 && column <= 16)
        return (column + 1) / 2;
    return column;
}

std::string ColumnHeader(TOrganization organization, int dataColumn)
{
    if (organization == org8)
        return "  " + Hex(static_cast<uint32_t>(dataColumn), 1);
    return "    " + Hex(static_cast<uint32_t>(dataColumn), 1) + "/" + Hex(static_cast<uint32_t>(dataColumn + 8), 1);
}

std::string RowHeader(TOrganization organization, int dataRow)
{
    // Counts in the view's own units: data row 1 reads 010 under org8, 008 otherwise.
    return " " + Hex(static_cast<uint32_t>(dataRow * DataColumns(organization)), 3);
}

std::string CellText(const TDumpSlot& slot, TOrganization organization, int address)
{
    if (!slot.Shows())
        return "";
    const int width = slot.CellWidth(organization, address);
    if (width == 0)
        return " ";
    const std::string digits = Hex(slot.CellValue(organization, address), 2 * width);
    // A word keeps the blank before it, as the grid has always written it; so does the
    // byte of a word's cell.
    return organization == org8 ? digits : " " + digits;
}

std::string EditMask(const TDumpSlot& slot, TOrganization organization, int address)
{
    const int width = slot.Shows() ? slot.CellWidth(organization, address) : 0;
    if (width == 0)
        return "";
    // '>' turns letters to upper case; 'H' takes one required hex digit.
    return width == 1 ? ">HH" : ">HHHH";
}

std::vector<int> RowsOfCells(const std::vector<int>& addresses, TOrganization organization)
{
    std::vector<int> rows;
    rows.reserve(addresses.size());
    for (int address : addresses)
        rows.push_back(CellOfAddress(organization, address).Row);
    std::sort(rows.begin(), rows.end());
    // unique drops only neighbouring duplicates, hence the sort first: rows 2, 1, 2 become 1, 2.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
