#pragma once
// Cell and address maths of the two hex grids, free of any widget.
// Cells are (column, row) from 0; row 0 and column 0 are the headers, (0,0) the corner.

#include <string>
#include <vector>

#include "DumpModel.h"

struct TGridLayout {
    int ColCount;     // header column included
    int RowCount;     // header row included
    int ColWidth;     // data columns, in pixels
    int HeaderWidth;  // column 0, in pixels
    int RowHeight;    // in pixels
};

// Both layouts have 128 data rows, so data row r covers the same 16 bytes in either.
TGridLayout LayoutOf(TOrganization organization);

// The address, in the organization's view, of data cell (column, row).
int CellAddress(TOrganization organization, int column, int row);

struct TCell {
    int Col;
    int Row;
};
TCell CellOfAddress(TOrganization organization, int address);

// The corner text: a blank and three hex digits.
std::string AddressLabel(int address);

// The 16-bit data column holding the byte of an 8-bit data column; anything else unchanged.
int WordColumn(int column);

std::string ColumnHeader(TOrganization organization, int dataColumn);  // dataColumn from 0
std::string RowHeader(TOrganization organization, int dataRow);        // dataRow from 0

// What a grid shows for a cell of the view: the value (a word after a blank), a single
// blank beyond the data, nothing on a side blanked or never opened. Under 16-bit, the
// last cell of a dump of odd length shows its one byte as two digits after the blank,
// where a word's high byte stands, so that it reads as a byte and not as a word.
std::string CellText(const TDumpSlot& slot, TOrganization organization, int address);

// The in-place editor's input mask for a cell of the view: two digits for a byte (the
// odd last byte's cell under 16-bit too), four for a word; empty where no editor may open
// (beyond the side's data or on a side that shows none, where an edit could not be seen).
std::string EditMask(const TDumpSlot& slot, TOrganization organization, int address);

// The grid rows (from 1) holding the given cell addresses, ascending, each once.
std::vector<int> RowsOfCells(const std::vector<int>& addresses, TOrganization organization);
