#pragma once
// What the two hex grids show: layouts with their headers, a slot's data, cleared cells.

#include <string>
#include <vector>

#include "DumpModel.h"
#include "GridLayout.h"

class TStringGrid;

// Gives both grids the organization's layout, grid1 first. Afterwards CurrentAddress is
// the address of grid2's current cell and each corner shows its own grid's address.
// Under 16-bit the current cell first moves to the word that holds the current byte.
void SetLayout8(TStringGrid& grid1, TStringGrid& grid2);
void SetLayout16(TStringGrid& grid1, TStringGrid& grid2);
void SetLayout(TOrganization organization, TStringGrid& grid1, TStringGrid& grid2);

// Writes every data cell of the layout from the slot's view of the organization.
void FillGrid(TStringGrid& grid, const TDumpSlot& slot, TOrganization organization);

// Empties every data cell; the slot keeps its data.
void ClearGrid(TStringGrid& grid);

// The corner shows address.
void ShowAddress(TStringGrid& grid, int address);

// The text of every data cell as the grid shows it, by address of the organization's view.
std::vector<std::string> GridTexts(const TStringGrid& grid, TOrganization organization);
