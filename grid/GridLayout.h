#pragma once
// Cell and address maths of the two hex grids, free of any widget.
// Cells are (column, row) from 0; row 0 and column 0 are the headers, (0,0) the corner.

#include <string>
#include <vector>

#include "DumpCompare.h"
#include "CellLayout.h"
#include "Document.h"

struct TGridLayout {
    int ColCount;     // header column included
    int ColWidth;     // data columns, in pixels
    int HeaderWidth;  // column 0, in pixels, at its narrowest (AddressDigits 3)
    int RowHeight;    // in pixels
};

// Either layout shows RowBytes (16) bytes a row, 16 bytes or 8 words, so data row r covers
// the same bytes in both. How many rows there are is the dumps' affair (DataRows).
TGridLayout LayoutOf(TOrganization organization);

// The rows of the grids while neither side has been opened: as many as a 2048-byte dump,
// the largest of the classic chips, needs.
constexpr int UnopenedRows = 128;

// The data rows of both grids, alike on either side: as many as the longer of the two
// dumps needs, at least one once a side has been opened (an empty file included), and
// UnopenedRows while none has. A blanked side keeps its rows: CLEAR hides its values, but
// its dump is still there, saved by SAVE and shown again by any edit or a change of
// organization, so the grid does not shrink and grow back, losing its place, around it.
int DataRows(const TDumpSlot& left, const TDumpSlot& right);

// How many hex digits the corner and the row headers give an address in a grid of
// dataRows rows: those of the grid's last byte address, and at least 3. One count for both
// organizations, so that the header column keeps its width across a change of view.
int AddressDigits(int dataRows);
// The same for dumps whose first byte has address start (a load file's lowest): the digits
// of the last byte's address from there.
int AddressDigits(int dataRows, uint64_t start);

// What the view's first cell address stands for in the side's own addresses: the address of
// a load file's first byte, counted in bytes under 8-bit and in words under 16-bit; 0 for a
// raw dump. The cells, the compare and every index stay counted from the dump's first byte.
uint64_t ViewStart(uint64_t start, TOrganization organization);

// The address, in the organization's view, of data cell (column, row).
int CellAddress(TOrganization organization, int column, int row);

struct TCell {
    int Col;
    int Row;
};
TCell CellOfAddress(TOrganization organization, int address);

// The corner text: a blank and digits hex digits (AddressDigits).
std::string AddressLabel(uint64_t address, int digits);

// The 16-bit data column holding the byte of an 8-bit data column; anything else unchanged.
int WordColumn(int column);

std::string ColumnHeader(TOrganization organization, int dataColumn);  // dataColumn from 0
// dataRow from 0; the address of the row's first cell, as the corner writes it.
// start (ViewStart) is added.
std::string RowHeader(TOrganization organization, int dataRow, int digits, uint64_t start = 0);

// What a grid shows for a cell of the view: the value (a word after a blank), a single
// blank beyond the data, nothing on a side blanked or never opened. Under 16-bit, the
// last cell of a dump of odd length shows its one byte as two digits after the blank,
// where a word's high byte stands, so that it reads as a byte and not as a word.
std::string CellText(const TDumpSlot& slot, TOrganization organization, int address);

// The in-place editor's input mask for a cell of the view: two digits for a byte (the
// odd last byte's cell under 16-bit too), four for a word; empty where no editor may open
// (beyond the side's data or on a side that shows none, where an edit could not be seen).
std::string EditMask(const TDumpSlot& slot, TOrganization organization, int address);
// Whether EditMask gives the cell a mask: the view asks every cell it paints.
bool CellEditable(const TDumpSlot& slot, TOrganization organization, int address);
