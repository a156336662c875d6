#pragma once
// The scroll bar's tooltip, in the user's language: how much differs under the
// organization, or why nothing is compared. The comparison (core/Comparison.h)
// counts by the one rule for "differs".

#include <QString>

#include "CellLayout.h"

class TComparison;

QString DifferenceSummary(const TComparison& sides, TOrganization organization);
