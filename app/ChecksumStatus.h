#pragma once
// The window's words about the checksums a dump carries: the status line under each grid
// and the note in the scroll bar's tooltip. The rules themselves are in core/checksums.

#include <QCoreApplication>
#include <QString>

#include "Checksums.h"

class TChecksumTexts {
    Q_DECLARE_TR_FUNCTIONS(TChecksumTexts)

public:
    // What the dump is and whether each checksum holds, e.g. "SPD DDR3: CRC right".
    static QString Verdict(const TChecksumVerdict& verdict);
    // How many of the differing cells hold checksum bytes; empty when none do.
    static QString AmongDifferences(TChecksumRuleId rule, TOrganization organization, int count);
};
