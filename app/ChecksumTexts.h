#pragma once
// The checksums a dump carries, in words: the verdict the side's status and a difference
// report give, and the note on how many differing cells hold checksum bytes. The rules
// themselves are in core/checksums.

#include <QCoreApplication>
#include <QString>

#include "Checksums.h"

// The language a text is given in: the user's, or English, in which every difference
// report is written (core/DifferenceReport.h), whichever way it is made.
enum class TWording { User, English };

class TChecksumTexts {
    Q_DECLARE_TR_FUNCTIONS(TChecksumTexts)

public:
    // What the dump is and whether each checksum holds, e.g. "SPD DDR3: CRC right".
    // Stored and expected values are written as the organization's view shows them.
    static QString Verdict(const TChecksumVerdict& verdict, TOrganization organization = org8,
                           TWording wording = TWording::User);
    // How many of the differing cells hold checksum bytes; empty when none do.
    static QString AmongDifferences(TChecksumRuleId rule, TOrganization organization, int count);
};
