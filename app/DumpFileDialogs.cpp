#include "DumpFileDialogs.h"

#include "Guarded.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>

namespace {

// Every file the program opens; Qt's own dialog matches the patterns whatever the case.
const char* const DumpsFilter = QT_TRANSLATE_NOOP("TDumpFileTexts", "Dumps and load files (%1)");
const char* const DumpsPatterns = "*.bin *.hex *.ihx *.s19 *.srec *.mot *.txt";
const char* const BinFilter = "Бинарный файл (*.BIN)";
const char* const IntelHexFilter = "Intel HEX (*.hex *.HEX *.ihx)";
const char* const SRecordFilter = "Motorola S-record (*.s19 *.srec *.mot)";
const char* const HexDumpTextFilter = QT_TRANSLATE_NOOP("TDumpFileTexts", "Hex dump text (*.txt)");
const char* const AllFilesFilter = QT_TRANSLATE_NOOP("TDumpFileTexts", "All files (*)");

QString Quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

// Gives lupdate and tr() the context of this file's texts.
class TDumpFileTexts {
    Q_DECLARE_TR_FUNCTIONS(TDumpFileTexts)
};

}  // namespace

namespace {

// The filters in the order the dialogs list them, each with the name it is remembered by:
// a name that holds in every language and whatever filters come or go.
QList<QPair<QString, QString>> Filters(bool open)
{
    QList<QPair<QString, QString>> filters;
    if (open)
        filters << qMakePair(QStringLiteral("dumps"), TDumpFileTexts::tr(DumpsFilter).arg(QLatin1String(DumpsPatterns)));
    filters << qMakePair(QStringLiteral("bin"), QString::fromUtf8(BinFilter))
            << qMakePair(QStringLiteral("intel-hex"), QString::fromLatin1(IntelHexFilter))
            << qMakePair(QStringLiteral("s-record"), QString::fromLatin1(SRecordFilter))
            << qMakePair(QStringLiteral("hex-dump-text"), TDumpFileTexts::tr(HexDumpTextFilter));
    if (open)
        filters << qMakePair(QStringLiteral("all"), TDumpFileTexts::tr(AllFilesFilter));
    return filters;
}

}  // namespace

void PrepareFormatFilters(QFileDialog& dialog, bool open, const QString& chosen)
{
    QStringList filters;
    QString selected;
    for (const auto& filter : Filters(open)) {
        filters << filter.second;
        if (filter.first == chosen)
            selected = filter.second;
    }
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selected.isEmpty() ? filters.constFirst() : selected);
    if (open)
        return;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, Guarded([&dialog](const QString& filter) {
        const TDumpFormat format = SaveFormat(filter, QString());
        dialog.setDefaultSuffix(format == TDumpFormat::IntelHex      ? QStringLiteral("hex")
                                : format == TDumpFormat::SRecord     ? QStringLiteral("s19")
                                : format == TDumpFormat::HexDumpText ? QStringLiteral("txt")
                                                                     : QStringLiteral("BIN"));
    }));
}

QString FilterName(const QString& selectedFilter, bool open)
{
    for (const auto& filter : Filters(open))
        if (filter.second == selectedFilter)
            return filter.first;
    return QString();
}

TDumpFormat SaveFormat(const QString& selectedFilter, const QString& path)
{
    if (IsRawName(path.toStdString()))
        return TDumpFormat::Raw;
    if (selectedFilter == QLatin1String(IntelHexFilter))
        return TDumpFormat::IntelHex;
    if (selectedFilter == QLatin1String(SRecordFilter))
        return TDumpFormat::SRecord;
    if (selectedFilter == TDumpFileTexts::tr(HexDumpTextFilter))
        return TDumpFormat::HexDumpText;
    // A name ending in .txt opens as hex-dump text, so it is saved as such.
    if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0)
        return TDumpFormat::HexDumpText;
    return FormatOfExtension(path.toStdString());
}

namespace {

// The fault's argument i; 0 for one it does not carry.
uint64_t Arg(const TFaultInfo& fault, size_t i)
{
    return i < fault.Args.size() ? fault.Args[i] : 0;
}

// A value in upper-case hex, padded with zeros to at least digits digits.
QString HexArg(uint64_t value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString DecimalArg(uint64_t value)
{
    return QString::number(value);
}

bool IntelHexArg(const TFaultInfo& fault, size_t i)
{
    return Arg(fault, i) == static_cast<uint64_t>(TDumpFormat::IntelHex);
}

}  // namespace

QString FaultText(const TFaultInfo& fault)
{
    switch (fault.Code) {
    case TFault::None:
        break;
    case TFault::System:
        return QString::fromStdString(fault.Detail);
    case TFault::NotRegularFile:
        return TDumpFileTexts::tr("Not a regular file");
    case TFault::LoadFileTooLong:
        return TDumpFileTexts::tr("A load file of more than %1 MiB holds no dump of a chip of at most %2 bytes")
            .arg(DecimalArg(Arg(fault, 0) / (1024 * 1024)), DecimalArg(Arg(fault, 1)));
    case TFault::TooLong:
        if (Arg(fault, 3) == 0)
            return TDumpFileTexts::tr("it holds %1 bytes, more than the largest dump, %2 bytes")
                .arg(DecimalArg(Arg(fault, 0)), DecimalArg(Arg(fault, 1)));
        return TDumpFileTexts::tr("its data span %1 bytes from address %2 on, more than the largest dump, %3 bytes")
            .arg(DecimalArg(Arg(fault, 0)), HexArg(Arg(fault, 3), 4), DecimalArg(Arg(fault, 1)));
    case TFault::AddressTooHigh:
        return TDumpFileTexts::tr("data at address %1, past the 32-bit addresses a load file holds")
            .arg(HexArg(Arg(fault, 0), 8));
    case TFault::NotARecord:
        return IntelHexArg(fault, 0) ? TDumpFileTexts::tr("not an Intel HEX record")
                                     : TDumpFileTexts::tr("not an S-record");
    case TFault::OddDigits:
        return TDumpFileTexts::tr("malformed record: an odd number of hex digits");
    case TFault::LengthMismatch:
        return TDumpFileTexts::tr("malformed record: its length does not match its byte count");
    case TFault::AddressRecordSize:
        return TDumpFileTexts::tr("malformed record: an address record holds 2 bytes");
    case TFault::UnknownRecordType:
        // Each format names its record types as its records spell them: 07, or S4.
        return TDumpFileTexts::tr("unknown record type %1")
            .arg(IntelHexArg(fault, 1) ? HexArg(Arg(fault, 0), 2) : QString(QLatin1Char('S')) + DecimalArg(Arg(fault, 0)));
    case TFault::TooShortForAddress:
        return TDumpFileTexts::tr("malformed record: too short for its address");
    case TFault::BadChecksum:
        return TDumpFileTexts::tr("bad checksum %1, the record's bytes give %2")
            .arg(HexArg(Arg(fault, 0), 2), HexArg(Arg(fault, 1), 2));
    case TFault::Conflict:
        return TDumpFileTexts::tr("address %1 already holds %2 from line %3, this record gives it %4")
            .arg(HexArg(Arg(fault, 0), 3), HexArg(Arg(fault, 1), 2), DecimalArg(Arg(fault, 2)),
                 HexArg(Arg(fault, 3), 2));
    case TFault::AfterEnd:
        return TDumpFileTexts::tr("a record after the end record of line %1").arg(DecimalArg(Arg(fault, 0)));
    case TFault::NoEnd:
        if (IntelHexArg(fault, 0))
            return TDumpFileTexts::tr("no end record (:00000001FF): the file may be incomplete");
        return TDumpFileTexts::tr("no end record (S7, S8 or S9) nor a closing count record (S5 or S6): "
                                  "the file may be incomplete");
    case TFault::CountMismatch:
        return TDumpFileTexts::tr("the record count says %1 data records, the file has %2 before it")
            .arg(DecimalArg(Arg(fault, 0)), DecimalArg(Arg(fault, 1)));
    case TFault::NotALoadFile:
        return IntelHexArg(fault, 0)
                   ? TDumpFileTexts::tr("its name calls for an Intel HEX file, but it holds no Intel HEX records")
                   : TDumpFileTexts::tr("its name calls for an S-record file, but it holds no S-records");
    case TFault::NotHexDump:
        return TDumpFileTexts::tr("not a line of a hex dump");
    case TFault::AddressSkip:
        return TDumpFileTexts::tr("the address %1 skips the bytes from %2 on")
            .arg(HexArg(Arg(fault, 1), 8), HexArg(Arg(fault, 0), 8));
    case TFault::AddressRepeat:
        return TDumpFileTexts::tr("the address %1 goes back: the bytes due are those of %2")
            .arg(HexArg(Arg(fault, 1), 8), HexArg(Arg(fault, 0), 8));
    case TFault::UnevenRepeat:
        return TDumpFileTexts::tr("the '*' repeats lines of %1 bytes from %2, but the next address %3 "
                                  "is not a whole number of them on")
            .arg(DecimalArg(Arg(fault, 1)), HexArg(Arg(fault, 0), 8), HexArg(Arg(fault, 2), 8));
    case TFault::RepeatWithoutEnd:
        return TDumpFileTexts::tr("a '*' line with no address after it to say how far it repeats");
    case TFault::UnreadableByte:
        return TDumpFileTexts::tr("XX stands for a byte the tool could not read: the dump is incomplete");
    case TFault::GroupOrder:
        return TDumpFileTexts::tr("the bytes' text shows each group's bytes in the other order than on line %1, "
                                  "so the order of the bytes cannot be told")
            .arg(DecimalArg(Arg(fault, 0)));
    case TFault::CutShort:
        return TDumpFileTexts::tr("the row stops short of a whole one: the listing may have been cut, and bytes lost");
    case TFault::ArrayLength:
        return TDumpFileTexts::tr("the array's length says %1 bytes, its values give %2")
            .arg(DecimalArg(Arg(fault, 0)), DecimalArg(Arg(fault, 1)));
    case TFault::WordsApart:
        return TDumpFileTexts::tr("the word of register %1 does not overlap the next as the words of a memory do "
                                  "(i2cdump's word mode)")
            .arg(HexArg(Arg(fault, 0), 2));
    }
    // A failure that names no fault still gets a sentence that reads whole.
    return fault.Detail.empty() ? TDumpFileTexts::tr("unknown error") : QString::fromStdString(fault.Detail);
}

QString OpenFailureText(const QString& path, const TLoadResult& result, int side)
{
    const QString fault = FaultText(result.Fault);
    if (result.Fault.Line > 0)
        return TDumpFileTexts::tr("Cannot open %1: line %2: %3.\nSide %4 is unchanged.")
            .arg(Quoted(path), QString::number(result.Fault.Line), fault, QString::number(side + 1));
    return TDumpFileTexts::tr("Cannot open %1: %2.\nSide %3 is unchanged.").arg(Quoted(path), fault, QString::number(side + 1));
}

namespace {

// Line numbers, runs of them shortened: "1-3, 5".
QString LineNumbers(const std::vector<int>& lines)
{
    QStringList runs;
    for (size_t k = 0; k < lines.size();) {
        size_t last = k;
        while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1)
            ++last;
        runs << (last == k ? QString::number(lines[k]) : QStringLiteral("%1-%2").arg(lines[k]).arg(lines[last]));
        k = last + 1;
    }
    return runs.join(QStringLiteral(", "));
}

}  // namespace

QString OpenNoticeText(const QString& path, const TLoadResult& result)
{
    QStringList notes;
    const std::vector<int>& passed = result.Notes.PassedLines;
    const int count = static_cast<int>(passed.size());
    if (count == 1)
        notes << TDumpFileTexts::tr("%1: line %2, before its hex dump and not part of it, was passed over.")
                     .arg(Quoted(path), LineNumbers(passed));
    else if (count > 1)
        notes << TDumpFileTexts::tr("%1: %n lines before its hex dump, not part of it, were passed over: lines %2.",
                                    nullptr, count)
                     .arg(Quoted(path), LineNumbers(passed));
    if (result.Notes.TextAsRaw)
        notes << TDumpFileTexts::tr("%1 holds no hex dump nor load file: it was opened as raw bytes, "
                                    "the bytes of its text.")
                     .arg(Quoted(path));
    if (result.Filled > 0)
        notes << (result.Filled == 1
                      ? TDumpFileTexts::tr("%1 does not give 1 byte below its highest address: it was filled with FF.").arg(Quoted(path))
                      : TDumpFileTexts::tr("%1 does not give %n bytes below its highest address: they were filled with FF.",
                           nullptr, result.Filled)
                            .arg(Quoted(path)));
    if (result.StartAddress != 0)
        notes << TDumpFileTexts::tr("The data of %1 start at address %2: the first cell shows that address's byte, "
                                    "and a save as a load file keeps the addresses.")
                     .arg(Quoted(path), HexArg(result.StartAddress, 4));
    return notes.join(QLatin1Char('\n'));
}

QString SaveFailureText(const QString& path, const TSaveResult& result)
{
    return TDumpFileTexts::tr("Cannot save %1: %2.\nNothing was written; a file already there is unchanged.")
        .arg(Quoted(path), FaultText(result.Fault));
}
