/*
 * Turns dump sizes, addresses and cell values into the numbers and texts the grids show, keeping
 * no state between calls. Grid cells count from 1 past the headers, while addresses and data rows
 * count from 0 at the dump's first byte. A file's own start address enters only the header texts
 * and their digit count, never the cell maths.
 */
#include "GridLayout.h"

#include <algorithm>
#include <cstdint>

#include "HexDigits.h"

namespace {
int DataColumns(TOrganization organization)
{
    return organization == org8 ? 16 : 8;
}
}  // namespace

TGridLayout LayoutOf(TOrganization organization)
{
    if (organization == org8)
        return {17, 20, 32, 16};
    return {9, 40, 32, 16};
}

int DataRows(const TDumpSlot& left, const TDumpSlot& right)
{
    if (!left.Loaded() && !right.Loaded())
        return UnopenedRows;
    // A side not loaded counts as 0 bytes, so the other side alone sets the length.
    const int64_t bytes = std::max(left.Loaded() ? left.Count() : 0, right.Loaded() ? right.Count() : 0);
    // Rounds up to whole rows: 2049 bytes give 129 rows, and 0 bytes still give one.
    return static_cast<int>(std::max<int64_t>(1, (bytes + RowBytes - 1) / RowBytes));
}

int AddressDigits(int dataRows)
{
    return AddressDigits(dataRows, 0);
}

int AddressDigits(int dataRows, uint64_t start)
{
    int digits = 1;
    // Counts the hex digits of the last row's last byte: 128 rows from 0 end at 2047 (7FF), so
    // three.
    for (uint64_t last = start + uint64_t(std::max(dataRows, 1)) * RowBytes - 1; last >= 16; last /= 16)
        ++digits;
    return std::max(digits, 3);
}

uint64_t ViewStart(uint64_t start, TOrganization organization)
{
    return organization == org8 ? start : start / 2;
}

int CellAddress(TOrganization organization, int column, int row)
{
    // Takes data cells only, column and row from 1: under 8-bit, column 3 of row 2 is 16 + 2 = 18,
    // which CellOfAddress turns back.
    return (row - 1) * DataColumns(organization) + column - 1;
}

TCell CellOfAddress(TOrganization organization, int address)
{
    int columns = DataColumns(organization);
    return {address % columns + 1, address / columns + 1};
}

std::string AddressLabel(uint64_t address, int digits)
{
    // A load file's addresses go up to 32 bits, and its data with them.
    return " " + Hex(static_cast<uint32_t>(address), digits);
}

int WordColumn(int column)
{
    // Columns 1 and 2 give 1, 15 and 16 give 8; header column 0 passes through.
    if (column >= 1 && column <= 16)
        return (column + 1) / 2;
    return column;
}

std::string ColumnHeader(TOrganization organization, int dataColumn)
{
    if (organization == org8)
        return "  " + Hex(static_cast<uint32_t>(dataColumn), 1);
    // A row holds 8 words, so from a start of 0 row addresses end in 0 or 8, and the heading names
    // the cell's last digit for both.
    return "    " + Hex(static_cast<uint32_t>(dataColumn), 1) + "/" + Hex(static_cast<uint32_t>(dataColumn + 8), 1);
}

std::string RowHeader(TOrganization organization, int dataRow, int digits, uint64_t start)
{
    return AddressLabel(start + uint64_t(dataRow) * DataColumns(organization), digits);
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
    if (!CellEditable(slot, organization, address))
        return "";
    // '>' turns letters to upper case; 'H' takes one required hex digit.
    return slot.CellWidth(organization, address) == 1 ? ">HH" : ">HHHH";
}

bool CellEditable(const TDumpSlot& slot, TOrganization organization, int address)
{
    return slot.Shows() && slot.CellWidth(organization, address) > 0;
}

