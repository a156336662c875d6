#pragma once
// The scroll bar's tooltip, in the user's language: how much differs under the
// organization, or why nothing is compared. The rule for "differs" is in grid/Differences.h.

#include <QString>

#include "Differences.h"

// unshownByte is UnshownDifference's answer.
QString DifferenceSummary(const TShownGrid& left, const TShownGrid& right, TOrganization organization,
                          int unshownByte);
