#pragma once
// Cell and address maths of the two hex grids, free of any widget.
// Cells are (column, row) from 0; row 0 and column 0 are the headers, (0,0) the corner.

#include <string>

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

// What a grid shows for a cell of the view: the value, or a single blank beyond the data.
std::string CellText(const TDumpSlot& slot, TOrganization organization, int address);

// The in-place editor's input mask for a data cell; empty where no editor may open
// (beyond the side's data, where an edit could never be shown or saved).
std::string EditMask(const TDumpSlot& slot, TOrganization organization, int column, int row);

// A data cell is marked when its text differs from the other grid's and the other side
// has been opened.
bool CellMarked(const std::string& own, const std::string& other, bool otherLoaded);
