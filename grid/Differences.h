#pragma once
// Where the two sides differ, worked out afresh from the slots whenever it is asked:
// the scroll bar's ticks, its tooltip and the jumps between differences all read it.
// Free of any widget.

#include <string>
#include <vector>

#include "DumpModel.h"

// The addresses of the organization's view, in ascending order, whose cells read
// differently on the two sides: values that differ, and cells that only one side holds.
// Empty unless both sides are loaded.
std::vector<int> DifferingAddresses(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);

// The grid rows (from 1) holding those addresses, ascending, each once.
std::vector<int> DifferingRows(const std::vector<int>& addresses, TOrganization organization);

// The differing address after from (before it, going back), wrapping round at the ends;
// -1 when nothing differs.
int NextDifference(const std::vector<int>& addresses, int from, bool forward);

// The scroll bar's tooltip: how much differs under the organization, or why nothing is compared.
std::string DifferenceSummary(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);
