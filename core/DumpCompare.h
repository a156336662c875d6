#pragma once
// The one rule for "differs", from the two sides' documents. The marks in the cells, the
// scroll bar's ticks, the count in its tooltip, the jumps between differences and
// `tarvane_dump --diff` all ask it, so they agree in every state.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CellLayout.h"
#include "Document.h"

// What a side's table shows at cell address of the view: the cell's value and how many
// bytes it stands for (2 for a word, 1 for a byte, and 1 for the odd last byte that ends
// a dump of odd length under 16-bit). Nothing past its data, on a blanked side, or on a
// side never opened.
struct TShownCell {
    uint32_t Value = 0;
    int Width = 0;  // bytes
    bool operator==(const TShownCell& other) const { return Value == other.Value && Width == other.Width; }
    bool operator!=(const TShownCell& other) const { return !(*this == other); }
};
std::optional<TShownCell> ShownCell(const TDumpSlot& slot, TOrganization organization, int address);

// A cell differs when both sides have been opened, at least one of them shows a value
// there, and the two do not show the same: an odd last byte shown alone differs from any
// word. A blanked side shows nothing, so the other side's values are marked against its
// blanks; cells past both sides' data never differ.
bool CellDiffers(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int address);

// The cells the rule can find differing lie below this address.
int ComparedCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);

// The differing cell addresses, ascending.
std::vector<int> DifferingCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);

// How many cells differ: the size of DifferingCells, without listing them. Like
// NextDifference, it compares the bytes both sides show many at a time and looks at cells
// one by one only inside a stretch found unequal, so a count over a large dump costs
// about one pass of memcmp.
int DifferingCellCount(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);

// The differing cell after from (before it, going back), round the ends; -1 when
// nothing differs. Equal stretches are passed over by memcmp, 4 KiB at a time, so a jump
// costs in proportion to the bytes it passes, not a call of CellDiffers for each cell.
int NextDifference(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int from,
                   bool forward);

// The grids' rows: 16 bytes each in either organization (16 bytes, or 8 words), so that a
// row holds whole cells and the same bytes in both views. Row r holds bytes 16r to 16r + 15.
constexpr int RowBytes = 16;

// How many of the rows firstRow .. endRow - 1 hold a cell that differs by CellDiffers. The
// answer is the same under either organization: a word differs exactly where one of its
// bytes does, or where only one side shows anything, and the odd last byte that one side
// shows alone shares its row with the next byte, which only the other side shows. So the
// stretch both sides show is compared as plain bytes, many rows at a time, and a row is
// looked at on its own only inside a stretch found unequal: a scroll bar can sum a large
// dump's differences at every paint.
int DifferingRowCount(const TDumpSlot& left, const TDumpSlot& right, int firstRow, int endRow);

// The chip of size bytes in each series that has one, in the order of the Series box
// ("24xx: 24C02, 93xx: 93C56"), or "no chip of this size": size alone cannot tell the
// series apart.
std::string ChipKindsOfSize(int size);

// The summary line `tarvane_dump --diff` ends with: how many cells differ, and each side's
// size with the chip of that size in each series that has one.
std::string DiffSummary(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization, int differing);
