#pragma once
// The checksums each side's dump carries, as the window shows them: the second line of
// the side's status, the note in the scroll bar's tooltip on how many differing cells hold
// checksum bytes, and the context menu's fix, one undo step. The words are
// ChecksumTexts.h's; the rules themselves are in core/checksums.

#include <QCoreApplication>
#include <QFontMetrics>
#include <QString>

#include "Checksums.h"

class QMenu;
class TComparison;
class TViewState;

class TChecksumStatus {
    Q_DECLARE_TR_FUNCTIONS(TChecksumStatus)

public:
    TChecksumStatus(TComparison& sides, const TViewState& state);

    // The verdict on the side's checksums as a line of its own below its status; empty
    // when no rule knows the dump.
    QString Line(int side) const;
    // The same, elided on the right to width in metrics' font: the whole line goes in the
    // status's tooltip.
    QString Line(int side, const QFontMetrics& metrics, int width) const;
    // For the scroll bar's tooltip, below the count: how many differing cells hold
    // checksum bytes, when both sides carry checksums of one kind; empty otherwise.
    QString Note() const;
    // The menu's "Fix checksums of side N", enabled when a fix would change something and
    // the sides do not look byte-swapped against each other: a dump read swapped can pass for
    // one a rule knows, and its "fix" would corrupt it.
    void AddFix(QMenu& menu, int side);
    void Fix(int side);

private:
    bool LookSwapped() const;

    TComparison& sides_;
    const TViewState& state_;
};
