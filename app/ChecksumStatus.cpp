/*
 * Turns the checksum verdicts of the two dumps into status and tooltip text and offers the repair.
 * Nothing is cached here: each call checks the bytes the sides hold at that moment and, for text,
 * asks the view state for the current organization. The menu entry and the repair test the same
 * conditions. Both constructor arguments are kept by reference, so they must outlive the object.
 */
#include "ChecksumStatus.h"

#include <algorithm>

#include <QMenu>

#include "ByteSwap.h"
#include "ChecksumTexts.h"
#include "Comparison.h"
#include "Guarded.h"
#include "ViewState.h"

TChecksumStatus::TChecksumStatus(TComparison& sides, const TViewState& state) : sides_(sides), state_(state)
{
}

QString TChecksumStatus::Line(int side) const
{
    const std::optional<TChecksumVerdict> verdict = CheckChecksums(sides_.Side(side).Bytes());
    return verdict ? QLatin1Char('\n') + TChecksumTexts::Verdict(*verdict, state_.Organization()) : QString();
}

QString TChecksumStatus::Line(int side, const QFontMetrics& metrics, int width) const
{
    const QString line = Line(side);
    // The leading newline is taken off before measuring and put back after, so only the visible
    // text is fitted to the width.
    return line.isEmpty() ? line : QLatin1Char('\n') + metrics.elidedText(line.mid(1), Qt::ElideRight, width);
}

bool TChecksumStatus::LookSwapped() const
{
    return LooksByteSwapped(sides_.Side(0), sides_.Side(1));
}

QString TChecksumStatus::Note() const
{
    const TDumpSlot& left = sides_.Side(0);
    const TDumpSlot& right = sides_.Side(1);
    if (!left.Loaded() || !right.Loaded())
        return QString();
    const std::optional<TChecksumVerdict> l = CheckChecksums(left.Bytes());
    const std::optional<TChecksumVerdict> r = CheckChecksums(right.Bytes());
    // One sentence has to serve both sides, so a DDR3 dump beside a DDR4 one gives no note, though
    // both carry CRCs.
    if (!l || !r || l->Rule != r->Rule)
        return QString();
    const TOrganization organization = state_.Organization();
    // Among the cells the one rule finds differing, as the count above it does; only the
    // cells holding a checksum byte are asked, not the whole dump.
    std::vector<int> cells;
    for (const TChecksumVerdict* verdict : {&*l, &*r})
        for (const TChecksumField& field : verdict->Fields)
            for (int byte = field.First; byte < field.First + field.Width; ++byte) {
                // Checksum positions are byte offsets: in the word view bytes 126 and 127 both
                // give cell 63, which the search below keeps from being listed twice.
                const int cell = organization == org8 ? byte : byte / 2;
                if (std::find(cells.begin(), cells.end(), cell) == cells.end() &&
                    sides_.Differs(organization, cell))
                    cells.push_back(cell);
            }
    const int count = ChecksumCellCount(cells, organization, *l, *r);
    const QString note = TChecksumTexts::AmongDifferences(l->Rule, organization, count);
    return note.isEmpty() ? note : QLatin1Char('\n') + note;
}

void TChecksumStatus::AddFix(QMenu& menu, int side)
{
    const TDumpSlot& dump = sides_.Side(side);
    QAction* fix = menu.addAction(tr("Fix checksums of side %1").arg(side + 1));
    // An empty step has equal Before and After, which leaves the entry disabled.
    const TEditStep step = dump.Loaded() && !LookSwapped() ? ChecksumFixStep(dump) : TEditStep();
    fix->setEnabled(step.Before != step.After);
    QObject::connect(fix, &QAction::triggered, fix, Guarded([this, side] { Fix(side); }));
}

void TChecksumStatus::Fix(int side)
{
    TDumpSlot& dump = sides_.Side(side);
    // Asked again here, since the dumps may have changed after the menu was built.
    if (dump.Loaded() && !LookSwapped())
        dump.Apply(ChecksumFixStep(dump));
}
