/*
 * Turns a reported fault into a phrase: FaultText hands the variant in the fault to a visitor,
 * whose overload for the type held picks a translatable template and fills its markers from that
 * fault's own fields. Counts and sizes go in as plain decimal, addresses and byte values as padded
 * hex, both made into text before they reach the template. Nothing is kept between calls, so the
 * wording depends just on the fault and on the translators installed at that moment.
 */
#include "FaultText.h"

#include <QCoreApplication>

namespace {

// Gives lupdate and tr() the context of this file's texts.
class TFaultTexts {
    // The macro adds a static tr() without QObject or moc. Its context is the class name, so
    // renaming the class would detach the translations stored under the old one.
    Q_DECLARE_TR_FUNCTIONS(TFaultTexts)
};

QString DecimalArg(uint64_t value)
{
    // Plain digits, with no grouping by locale. As texts, several values fit one arg() call, which
    // fills all the markers in a single pass.
    return QString::number(value);
}

// One text for each fault: a fault without one is a compile error here.
struct TWording {
    // A failure that names no fault still gets a sentence that reads whole.
    QString operator()(std::monostate) const { return TFaultTexts::tr("unknown error"); }
    QString operator()(const faults::System& f) const
    {
        // The reason is passed on untranslated, and its bytes are read as UTF-8.
        return QString::fromStdString(f.Reason);
    }
    QString operator()(const faults::NotRegularFile&) const { return TFaultTexts::tr("Not a regular file"); }
    QString operator()(const faults::LoadFileTooLong& f) const
    {
        // The division drops a fraction: a limit of 16777216 bytes reads as 16 MiB, and one of 1.5
        // MiB would read as 1.
        return TFaultTexts::tr("A load file of more than %1 MiB holds no dump of a chip of at most %2 bytes")
            .arg(DecimalArg(f.LongestLoadFile / (1024 * 1024)), DecimalArg(f.LargestDump));
    }
    QString operator()(const faults::TooLong& f) const
    {
        // Data that begin at address 0 need no start named; for others the span is counted from
        // the lowest address, so 100 bytes from 0x8000 read as "100 bytes from address 8000 on".
        if (f.LowestAddress == 0)
            return TFaultTexts::tr("it holds %1 bytes, more than the largest dump, %2 bytes")
                .arg(DecimalArg(f.Bytes), DecimalArg(f.LargestDump));
        return TFaultTexts::tr("its data span %1 bytes from address %2 on, more than the largest dump, %3 bytes")
            .arg(DecimalArg(f.Bytes), HexArg(f.LowestAddress, 4), DecimalArg(f.LargestDump));
    }
    QString operator()(const faults::AddressTooHigh& f) const
    {
        // An address past 32 bits has nine digits or more, such as 100000000; the width of 8 is a
        // minimum and cuts none of them.
        return TFaultTexts::tr("data at address %1, past the 32-bit addresses a load file holds").arg(HexArg(f.Highest, 8));
    }
    QString operator()(const faults::NotARecord& f) const
    {
        // Any format but IntelHex is worded as S-records here, so a further record format would
        // need a case of its own.
        return f.Format == TDumpFormat::IntelHex ? TFaultTexts::tr("not an Intel HEX record") : TFaultTexts::tr("not an S-record");
    }
    QString operator()(const faults::OddDigits&) const
    {
        return TFaultTexts::tr("malformed record: an odd number of hex digits");
    }
    QString operator()(const faults::LengthMismatch&) const
    {
        return TFaultTexts::tr("malformed record: its length does not match its byte count");
    }
    QString operator()(const faults::AddressRecordSize&) const
    {
        return TFaultTexts::tr("malformed record: an address record holds 2 bytes");
    }
    // An Intel HEX type is shown in hex, so type 10 reads as 0A; an S-record type is shown in
    // decimal after the S.
    QString operator()(const faults::UnknownRecordType& f) const
    {
        // Each format names its record types as its records spell them: 07, or S4.
        return TFaultTexts::tr("unknown record type %1")
            .arg(f.Format == TDumpFormat::IntelHex ? HexArg(f.Type, 2) : QString(QLatin1Char('S')) + DecimalArg(f.Type));
    }
    QString operator()(const faults::TooShortForAddress&) const
    {
        return TFaultTexts::tr("malformed record: too short for its address");
    }
    QString operator()(const faults::BadChecksum& f) const
    {
        return TFaultTexts::tr("bad checksum %1, the record's bytes give %2").arg(HexArg(f.Held, 2), HexArg(f.Due, 2));
    }
    QString operator()(const faults::Conflict& f) const
    {
        // The markers are numbered so that a translation may reorder them; the arguments must keep
        // this order: address, earlier value, its line, new value.
        return TFaultTexts::tr("address %1 already holds %2 from line %3, this record gives it %4")
            .arg(HexArg(f.Address, 3), HexArg(f.Earlier, 2), QString::number(f.EarlierLine), HexArg(f.Value, 2));
    }
    QString operator()(const faults::AfterEnd& f) const
    {
        return TFaultTexts::tr("a record after the end record of line %1").arg(QString::number(f.EndLine));
    }
    QString operator()(const faults::NoEnd& f) const
    {
        if (f.Format == TDumpFormat::IntelHex)
            return TFaultTexts::tr("no end record (:00000001FF): the file may be incomplete");
        // The two literals join into one source text, which is the key for its translation: a
        // change to either half loses the translated wording.
        return TFaultTexts::tr("no end record (S7, S8 or S9) nor a closing count record (S5 or S6): "
                               "the file may be incomplete");
    }
    QString operator()(const faults::CountMismatch& f) const
    {
        return TFaultTexts::tr("the record count says %1 data records, the file has %2 before it")
            .arg(DecimalArg(f.Counted), DecimalArg(f.DataRecords));
    }
    QString operator()(const faults::NotALoadFile& f) const
    {
        return f.Format == TDumpFormat::IntelHex
                   ? TFaultTexts::tr("its name calls for an Intel HEX file, but it holds no Intel HEX records")
                   : TFaultTexts::tr("its name calls for an S-record file, but it holds no S-records");
    }
    QString operator()(const faults::NotHexDump&) const { return TFaultTexts::tr("not a line of a hex dump"); }
    QString operator()(const faults::AddressSkip& f) const
    {
        // With byte 0x10 due and a line at 0x20, this says that 00000020 skips the bytes from
        // 00000010 on.
        return TFaultTexts::tr("the address %1 skips the bytes from %2 on").arg(HexArg(f.Address, 8), HexArg(f.Due, 8));
    }
    QString operator()(const faults::AddressRepeat& f) const
    {
        return TFaultTexts::tr("the address %1 goes back: the bytes due are those of %2")
            .arg(HexArg(f.Address, 8), HexArg(f.Due, 8));
    }
    QString operator()(const faults::UnevenRepeat& f) const
    {
        // With lines of 16 bytes repeated from 0x10 and a next address of 0x38, the gap is 40
        // bytes, two and a half lines, so no count of repeats fits.
        return TFaultTexts::tr("the '*' repeats lines of %1 bytes from %2, but the next address %3 "
                               "is not a whole number of them on")
            .arg(DecimalArg(f.LineBytes), HexArg(f.From, 8), HexArg(f.Address, 8));
    }
    QString operator()(const faults::RepeatWithoutEnd&) const
    {
        return TFaultTexts::tr("a '*' line with no address after it to say how far it repeats");
    }
    QString operator()(const faults::UnreadableByte&) const
    {
        return TFaultTexts::tr("XX stands for a byte the tool could not read: the dump is incomplete");
    }
    QString operator()(const faults::GroupOrder& f) const
    {
        return TFaultTexts::tr("the bytes' text shows each group's bytes in the other order than on line %1, "
                               "so the order of the bytes cannot be told")
            .arg(QString::number(f.OtherLine));
    }
    QString operator()(const faults::CutShort&) const
    {
        return TFaultTexts::tr("the row stops short of a whole one: the listing may have been cut, and bytes lost");
    }
    QString operator()(const faults::ArrayLength& f) const
    {
        return TFaultTexts::tr("the array's length says %1 bytes, its values give %2")
            .arg(DecimalArg(f.Given), DecimalArg(f.Values));
    }
    QString operator()(const faults::WordsApart& f) const
    {
        // A word read at register 10 covers the bytes at 10 and 11, the next one those at 11 and
        // 12, so both must agree on the byte at 11.
        return TFaultTexts::tr("the word of register %1 does not overlap the next as the words of a memory do "
                               "(i2cdump's word mode)")
            .arg(HexArg(f.Register, 2));
    }
};

}  // namespace

QString FaultText(const TFaultInfo& fault)
{
    // The overload is chosen by the type held at run time, and std::visit needs each of them to
    // return the same type, here QString.
    return std::visit(TWording(), fault.What);
}

QString HexArg(uint64_t value, int digits)
{
    // rightJustified leaves a longer text whole unless told to truncate: 5 at two digits gives 05,
    // while 0x1FFF at three stays 1FFF. No 0x is put in front.
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}
