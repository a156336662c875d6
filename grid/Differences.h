#pragma once
// Where the two sides differ, worked out afresh whenever it is asked: the marks in the
// cells, the scroll bar's ticks, its tooltip and the jumps between differences all follow
// the one rule below. Free of any widget.

#include <string>
#include <vector>

#include "DumpModel.h"

// What one grid shows: the text of each data cell, by address of the organization's view,
// and whether its side has been opened.
struct TShownGrid {
    std::vector<std::string> Texts;
    bool Loaded = false;
};

// What a grid freshly filled from the slot shows.
TShownGrid ShownGrid(const TDumpSlot& slot, TOrganization organization);

// The one rule for "differs": a data cell differs where each grid marks it, that is where
// the two texts differ and both sides have been opened. A grid alone marks a cell only
// when its own side has not been opened, and then it shows nothing there to mark.
bool CellDiffers(const std::string& left, const std::string& right, bool leftLoaded, bool rightLoaded);

// The differing addresses, ascending.
std::vector<int> DifferingAddresses(const TShownGrid& left, const TShownGrid& right);

// The grid rows (from 1) holding those addresses, ascending, each once.
std::vector<int> DifferingRows(const std::vector<int>& addresses, TOrganization organization);

// The differing address after from (before it, going back), wrapping round at the ends;
// -1 when nothing differs.
int NextDifference(const std::vector<int>& addresses, int from, bool forward);

// Under 16-bit, the last byte of a dump of odd length belongs to no word, so no cell shows
// it. The address of such a byte of either side whose 8-bit cell reads differently on the
// two sides; -1 when there is none, under 8-bit, or unless both sides are loaded.
int UnshownDifference(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);
