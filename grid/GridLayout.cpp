#include "GridLayout.h"

namespace {
int DataColumns(TOrganization organization)
{
    return organization == org8 ? 16 : 8;
}
}  // namespace

TGridLayout LayoutOf(TOrganization organization)
{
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
    return {address % columns + 1, address / columns + 1};
}

std::string AddressLabel(int address)
{
    return " " + Hex(static_cast<uint32_t>(address), 3);
}

int WordColumn(int column)
{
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
    return " " + Hex(static_cast<uint32_t>(dataRow * DataColumns(organization)), 3);
}

std::string CellText(const TDumpSlot& slot, TOrganization organization, int address)
{
    if (address < 0 || address >= ViewCount(slot, organization))
        return " ";
    if (organization == org8)
        return Hex(static_cast<uint32_t>(slot.Bytes[address] & 0xFF), 2);
    return " " + Hex(static_cast<uint32_t>(slot.Words[address] & 0xFFFF), 4);
}

std::string EditMask(const TDumpSlot& slot, TOrganization organization, int column, int row)
{
    if (column < 1 || row < 1 || column >= LayoutOf(organization).ColCount)
        return "";
    int address = CellAddress(organization, column, row);
    if (address >= ViewCount(slot, organization))
        return "";
    // '>' turns letters to upper case; 'H' takes one required hex digit.
    return organization == org8 ? ">HH" : ">HHHH";
}

bool CellMarked(const std::string& own, const std::string& other, bool otherLoaded)
{
    return otherLoaded && own != other;
}
