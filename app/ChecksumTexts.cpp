/*
 * Words a checksum verdict in two stages: first a name for the kind of dump, then a sentence
 * around that name, chosen by how many fields are wrong and whether the rule uses CRCs. The
 * literals are only marked for translation where they stand and are looked up in one helper, so
 * the same verdict can come out in the user's language or in English. The note on differing cells
 * is translated directly. No state is kept between calls.
 */
#include "ChecksumTexts.h"

namespace {

// Decides between the words CRC and checksum in both public texts; a rule not listed here is
// worded as a checksum.
bool IsCrc(TChecksumRuleId rule)
{
    return rule == TChecksumRuleId::SpdDdr3 || rule == TChecksumRuleId::SpdDdr4;
}

// A text marked for translation, in the wording asked for; n fills in %n, as tr() does.
QString Worded(const char* text, TWording wording, int n = -1)
{
    if (wording == TWording::User)
        return TChecksumTexts::tr(text, nullptr, n);
    QString english = QString::fromUtf8(text);
    // English gets the bare number with no plural choice, so callers need a separate text for a
    // count of 1.
    return n < 0 ? english : english.replace(QLatin1String("%n"), QString::number(n));
}

}  // namespace

QString TChecksumTexts::Verdict(const TChecksumVerdict& verdict, TOrganization organization, TWording wording)
{
    auto say = [wording](const char* text, int n = -1) { return Worded(text, wording, n); };
    QString name;
    switch (verdict.Rule) {
    case TChecksumRuleId::Edid: {
        const int held = static_cast<int>(verdict.Fields.size());
        // An EDID that announces 2 blocks but has 1 checksum field reads "EDID, 1 of 2 blocks".
        if (held < verdict.BlocksAnnounced)
            name = say(QT_TR_NOOP("EDID, %1 of %2 blocks")).arg(held).arg(verdict.BlocksAnnounced);
        else
            name = held == 1 ? say(QT_TR_NOOP("EDID, 1 block")) : say(QT_TR_N_NOOP("EDID, %n blocks"), held);
        break;
    }
    case TChecksumRuleId::SpdSum:
        // Any memory type other than 0x04 and 0x07 is named DDR2.
        name = verdict.MemoryType == 0x04   ? say(QT_TR_NOOP("SPD SDRAM"))
               : verdict.MemoryType == 0x07 ? say(QT_TR_NOOP("SPD DDR"))
                                            : say(QT_TR_NOOP("SPD DDR2"));
        break;
    case TChecksumRuleId::SpdDdr3:
        name = say(QT_TR_NOOP("SPD DDR3"));
        break;
    case TChecksumRuleId::SpdDdr4:
        name = say(QT_TR_NOOP("SPD DDR4"));
        break;
    case TChecksumRuleId::UsbBridge:
        name = say(QT_TR_NOOP("USB bridge setup"));
        break;
    }

    const bool crc = IsCrc(verdict.Rule);
    const int fields = static_cast<int>(verdict.Fields.size());
    const int wrong = verdict.WrongCount();
    if (wrong == 0) {
        if (fields == 1)
            return (crc ? say(QT_TR_NOOP("%1: CRC right")) : say(QT_TR_NOOP("%1: checksum right"))).arg(name);
        return (crc ? say(QT_TR_NOOP("%1: CRCs right")) : say(QT_TR_NOOP("%1: checksums right"))).arg(name);
    }
    // The count has already replaced %n when arg() puts the name in for %1.
    if (wrong > 1)
        return (crc ? say(QT_TR_N_NOOP("%1: %n CRCs wrong"), wrong) : say(QT_TR_N_NOOP("%1: %n checksums wrong"), wrong))
            .arg(name);
    // Just one field is wrong by now, so the first one found settles the sentence.
    for (const TChecksumField& field : verdict.Fields) {
        if (field.Right())
            continue;
        const QString held = QString::fromStdString(FieldValueText(field, field.Held, organization));
        const QString due = QString::fromStdString(FieldValueText(field, field.Expected, organization));
        // With a single field there is no other block to confuse it with, so the block number is
        // left out.
        if (fields == 1)
            return (crc ? say(QT_TR_NOOP("%1: CRC wrong (holds %2, should be %3)"))
                        : say(QT_TR_NOOP("%1: checksum wrong (holds %2, should be %3)")))
                .arg(name, held, due);
        const QString block = QString::number(field.Block);
        return (crc ? say(QT_TR_NOOP("%1: CRC of block %2 wrong (holds %3, should be %4)"))
                    : say(QT_TR_NOOP("%1: block %2 checksum wrong (holds %3, should be %4)")))
            .arg(name, block, held, due);
    }
    return name;
}

QString TChecksumTexts::AmongDifferences(TChecksumRuleId rule, TOrganization organization, int count)
{
    // The empty text tells the caller to add no line at all.
    if (count <= 0)
        return QString();
    const bool crc = IsCrc(rule);
    if (organization == org8) {
        // Without a translation loaded, tr() merely puts the number in for %n, so the singular
        // needs its own sentence.
        if (count == 1)
            return crc ? tr("1 of them is a CRC byte.") : tr("1 of them is a checksum byte.");
        return crc ? tr("%n of them are CRC bytes.", nullptr, count) : tr("%n of them are checksum bytes.", nullptr, count);
    }
    // A word cell can pair a checksum byte with an ordinary one, hence "holds" rather than "is".
    if (count == 1)
        return crc ? tr("1 of them holds CRC bytes.") : tr("1 of them holds checksum bytes.");
    return crc ? tr("%n of them hold CRC bytes.", nullptr, count) : tr("%n of them hold checksum bytes.", nullptr, count);
}
