#pragma once
// The scroll bar's tooltip, in the user's language: how much differs under the
// organization, or why nothing is compared. The rule for "differs" is core/DumpCompare.h.

#include <QString>

#include "CellLayout.h"
#include "Document.h"

QString DifferenceSummary(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization);
