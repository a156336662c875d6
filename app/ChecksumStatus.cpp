/*
 * Turns the checksum verdict on a dump's bytes into the texts the window shows, and offers the
 * repair of wrong checksums. TChecksumTexts only words results handed to it, so it needs no
 * window; TChecksumStatus fetches the verdict for a side and passes it on in the view's
 * organization. No verdict is kept: each call checks the bytes as they are then, so the calls need
 * no order. The two slots and the view are held by pointer and reference and must outlive the
 * object.
 */
#include "ChecksumStatus.h"

#include <algorithm>

#include <QMenu>

#include "ByteSwap.h"
#include "DumpCompare.h"
#include "Guarded.h"
#include "SideView.h"

namespace {

// Chooses wording only: the texts say CRC for these two rules and checksum for the others.
bool IsCrc(TChecksumRuleId rule)
{
    return rule == TChecksumRuleId::SpdDdr3 || rule == TChecksumRuleId::SpdDdr4;
}

}  // namespace

QString TChecksumTexts::Verdict(const TChecksumVerdict& verdict, TOrganization organization)
{
    QString name;
    switch (verdict.Rule) {
    case TChecksumRuleId::Edid: {
        const int held = static_cast<int>(verdict.Fields.size());
        // Each field counts as one block here, so a dump with 1 field that announces 2 blocks
        // reads "EDID, 1 of 2 blocks".
        if (held < verdict.BlocksAnnounced)
            name = tr("EDID, %1 of %2 blocks").arg(held).arg(verdict.BlocksAnnounced);
        else
            name = held == 1 ? tr("EDID, 1 block") : tr("EDID, %n blocks", nullptr, held);
        break;
    }
    case TChecksumRuleId::SpdSum:
        name = verdict.MemoryType == 0x04 ? tr("SPD SDRAM") : verdict.MemoryType == 0x07 ? tr("SPD DDR") : tr("SPD DDR2");
        break;
    case TChecksumRuleId::SpdDdr3:
        name = tr("SPD DDR3");
        break;
    case TChecksumRuleId::SpdDdr4:
        name = tr("SPD DDR4");
        break;
    case TChecksumRuleId::UsbBridge:
        name = tr("USB bridge setup");
        break;
    }

    const bool crc = IsCrc(verdict.Rule);
    const int fields = static_cast<int>(verdict.Fields.size());
    const int wrong = verdict.WrongCount();
    if (wrong == 0) {
        if (fields == 1)
            return crc ? tr("%1: CRC right").arg(name) : tr("%1: checksum right").arg(name);
        return crc ? tr("%1: CRCs right").arg(name) : tr("%1: checksums right").arg(name);
    }
    // With several wrong only their number is given; the held and due values appear when exactly
    // one is wrong.
    if (wrong > 1)
        return crc ? tr("%1: %n CRCs wrong", nullptr, wrong).arg(name) : tr("%1: %n checksums wrong", nullptr, wrong).arg(name);
    for (const TChecksumField& field : verdict.Fields) {
        if (field.Right())
            continue;
        const QString held = QString::fromStdString(FieldValueText(field, field.Held, organization));
        const QString due = QString::fromStdString(FieldValueText(field, field.Expected, organization));
        // A sole field needs no block number to tell it apart.
        if (fields == 1)
            return crc ? tr("%1: CRC wrong (holds %2, should be %3)").arg(name, held, due)
                       : tr("%1: checksum wrong (holds %2, should be %3)").arg(name, held, due);
        const QString block = QString::number(field.Block);
        return crc ? tr("%1: CRC of block %2 wrong (holds %3, should be %4)").arg(name, block, held, due)
                   : tr("%1: block %2 checksum wrong (holds %3, should be %4)").arg(name, block, held, due);
    }
    return name;
}

// In words a cell can hold a checksum byte beside an ordinary one, so there the text says that
// cells hold such bytes, not that they are such bytes.
QString TChecksumTexts::AmongDifferences(TChecksumRuleId rule, TOrganization organization, int count)
{
    if (count <= 0)
        return QString();
    const bool crc = IsCrc(rule);
    if (organization == org8) {
        if (count == 1)
            return crc ? tr("1 of them is a CRC byte.") : tr("1 of them is a checksum byte.");
        return crc ? tr("%n of them are CRC bytes.", nullptr, count) : tr("%n of them are checksum bytes.", nullptr, count);
    }
    if (count == 1)
        return crc ? tr("1 of them holds CRC bytes.") : tr("1 of them holds checksum bytes.");
    return crc ? tr("%n of them hold CRC bytes.", nullptr, count) : tr("%n of them hold checksum bytes.", nullptr, count);
}

// ---------------------------------------------------------------- the window's view

TChecksumStatus::TChecksumStatus(TDumpSlot& left, TDumpSlot& right, const TSideView& view)
    : dumps_{&left, &right}, view_(view)
{
}

QString TChecksumStatus::Line(int side) const
{
    const std::optional<TChecksumVerdict> verdict = CheckChecksums(dumps_[side]->Bytes());
    return verdict ? QLatin1Char('\n') + TChecksumTexts::Verdict(*verdict, view_.Organization()) : QString();
}

// The leading line break is taken off before eliding, so that only the text is measured against
// width, and put back after.
QString TChecksumStatus::Line(int side, const QFontMetrics& metrics, int width) const
{
    const QString line = Line(side);
    return line.isEmpty() ? line : QLatin1Char('\n') + metrics.elidedText(line.mid(1), Qt::ElideRight, width);
}

bool TChecksumStatus::LookSwapped() const
{
    return LooksByteSwapped(*dumps_[0], *dumps_[1]);
}

QString TChecksumStatus::Note() const
{
    const TDumpSlot& left = *dumps_[0];
    const TDumpSlot& right = *dumps_[1];
    if (!left.Loaded() || !right.Loaded())
        return QString();
    const std::optional<TChecksumVerdict> l = CheckChecksums(left.Bytes());
    const std::optional<TChecksumVerdict> r = CheckChecksums(right.Bytes());
    // One wording must fit both sides, so a note needs a verdict on each and the same rule for
    // both.
    if (!l || !r || l->Rule != r->Rule)
        return QString();
    const TOrganization organization = view_.Organization();
    // Among the cells the one rule finds differing, as the count above it does; only the
    // cells holding a checksum byte are asked, not the whole dump.
    std::vector<int> cells;
    // Both verdicts are walked, since the sides' fields need not lie at the same places.
    for (const TChecksumVerdict* verdict : {&*l, &*r})
        for (const TChecksumField& field : verdict->Fields)
            for (int byte = field.First; byte < field.First + field.Width; ++byte) {
                // Two bytes of a field can share a word: First 126 and Width 2 give 126 / 2 = 63
                // and 127 / 2 = 63, so the search below keeps cell 63 from being entered twice.
                const int cell = organization == org8 ? byte : byte / 2;
                if (std::find(cells.begin(), cells.end(), cell) == cells.end() &&
                    CellDiffers(left, right, organization, cell))
                    cells.push_back(cell);
            }
    const int count = ChecksumCellCount(cells, organization, *l, *r);
    const QString note = TChecksumTexts::AmongDifferences(l->Rule, organization, count);
    return note.isEmpty() ? note : QLatin1Char('\n') + note;
}

void TChecksumStatus::AddFix(QMenu& menu, int side)
{
    const TDumpSlot& dump = *dumps_[side];
    QAction* fix = menu.addAction(tr("Fix checksums of side %1").arg(side + 1));
    // An empty step has equal Before and After, so an unloaded or swapped-looking dump leaves the
    // entry greyed out, as does one with nothing to change.
    const TEditStep step = dump.Loaded() && !LookSwapped() ? ChecksumFixStep(dump) : TEditStep();
    fix->setEnabled(step.Before != step.After);
    // The step worked out above only decides whether the entry is enabled; Fix works it out anew
    // from the bytes present when the entry is chosen.
    QObject::connect(fix, &QAction::triggered, fix, Guarded([this, side] { Fix(side); }));
}

void TChecksumStatus::Fix(int side)
{
    TDumpSlot& dump = *dumps_[side];
    // The conditions of AddFix are tested again, as Fix is public and can be called without the
    // menu.
    if (dump.Loaded() && !LookSwapped())
        dump.Apply(ChecksumFixStep(dump));
}
