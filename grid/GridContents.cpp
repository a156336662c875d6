/*
 * Writes headers, corner address and data cells into the string grids, and reads the data texts
 * back. Row 0 and column 0 hold the headers, so data starts at 1 both ways, and CellOfAddress ties
 * a view address to its cell for FillGrid and GridTexts alike. Setting a layout writes no data
 * cell, so a change of organization needs FillGrid after it with the same organization.
 */
#include "GridContents.h"

#include "StringGrid.h"

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

void ApplyLayout(TStringGrid& grid, TOrganization organization)
{
    // Done before SetColCount, so that WordColumn gets the column as it stood under the old
    // layout.
    if (organization == org16)
        grid.SetCol(WordColumn(grid.Col()));
    const TGridLayout layout = LayoutOf(organization);
    grid.BeginUpdate();
    grid.SetColCount(layout.ColCount);
    grid.SetRowCount(layout.RowCount);
    grid.SetDefaultColWidth(layout.ColWidth);
    grid.SetDefaultRowHeight(layout.RowHeight);
    for (int k = 0; k < grid.ColCount() - 1; ++k)
        grid.SetCell(k + 1, 0, Text(ColumnHeader(organization, k)));
    for (int r = 0; r < grid.RowCount() - 1; ++r)
        grid.SetCell(0, r + 1, Text(RowHeader(organization, r)));
    grid.SetHeaderColWidth(layout.HeaderWidth);
    // Read once the new counts are set, so the address belongs to the cell that is current in the
    // new layout.
    CurrentAddress = CellAddress(organization, grid.Col(), grid.Row());
    grid.SetCell(0, 0, Text(AddressLabel(CurrentAddress)));
    grid.EndUpdate();
}

}  // namespace

void SetLayout(TOrganization organization, TStringGrid& grid1, TStringGrid& grid2)
{
    ApplyLayout(grid1, organization);
    ApplyLayout(grid2, organization);
}

void SetLayout8(TStringGrid& grid1, TStringGrid& grid2)
{
    SetLayout(org8, grid1, grid2);
}

void SetLayout16(TStringGrid& grid1, TStringGrid& grid2)
{
    SetLayout(org16, grid1, grid2);
}

void FillGrid(TStringGrid& grid, const TDumpSlot& slot, TOrganization organization)
{
    const TGridLayout layout = LayoutOf(organization);
    // The layout's counts include the header row and column: 17 by 129 would give 16 * 128 = 2048
    // data cells.
    const int cells = (layout.ColCount - 1) * (layout.RowCount - 1);
    grid.BeginUpdate();
    for (int address = 0; address < cells; ++address) {
        const TCell cell = CellOfAddress(organization, address);
        grid.SetCell(cell.Col, cell.Row, Text(CellText(slot, organization, address)));
    }
    grid.EndUpdate();
}

void ClearGrid(TStringGrid& grid)
{
    grid.BeginUpdate();
    // The bounds come from the grid itself, so this works under either organization and leaves the
    // headers alone.
    for (int c = 1; c < grid.ColCount(); ++c)
        for (int r = 1; r < grid.RowCount(); ++r)
            grid.SetCell(c, r, QString());
    grid.EndUpdate();
}

void ShowAddress(TStringGrid& grid, int address)
{
    grid.SetCell(0, 0, Text(AddressLabel(address)));
}

std::vector<std::string> GridTexts(const TStringGrid& grid, TOrganization organization)
{
    const TGridLayout layout = LayoutOf(organization);
    const int cells = (layout.ColCount - 1) * (layout.RowCount - 1);
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(cells));
    for (int address = 0; address < cells; ++address) {
        const TCell cell = CellOfAddress(organization, address);
        // Pushed in address order, so a text's index is its view address.
        texts.push_back(grid.Cell(cell.Col, cell.Row).toStdString());
    }
    return texts;
}
