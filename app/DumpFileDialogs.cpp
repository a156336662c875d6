#include "DumpFileDialogs.h"

#include "Guarded.h"

#include <QFileDialog>
#include <QStringList>

namespace {

const char* const BinFilter = "Бинарный файл (*.BIN)";
const char* const IntelHexFilter = "Intel HEX (*.hex *.HEX *.ihx)";
const char* const SRecordFilter = "Motorola S-record (*.s19 *.srec *.mot)";
const char* const AllFilesFilter = "All files (*)";

QString Quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

}  // namespace

void PrepareFormatFilters(QFileDialog& dialog, bool open)
{
    QStringList filters = {QString::fromUtf8(BinFilter), QString::fromLatin1(IntelHexFilter),
                           QString::fromLatin1(SRecordFilter)};
    if (open)
        filters << QString::fromLatin1(AllFilesFilter);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.constFirst());
    if (open)
        return;
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, Guarded([&dialog](const QString& filter) {
        const TDumpFormat format = SaveFormat(filter, QString());
        dialog.setDefaultSuffix(format == TDumpFormat::IntelHex  ? QStringLiteral("hex")
                                : format == TDumpFormat::SRecord ? QStringLiteral("s19")
                                                                 : QStringLiteral("BIN"));
    }));
}

TDumpFormat SaveFormat(const QString& selectedFilter, const QString& path)
{
    if (IsRawName(path.toStdString()))
        return TDumpFormat::Raw;
    if (selectedFilter == QLatin1String(IntelHexFilter))
        return TDumpFormat::IntelHex;
    if (selectedFilter == QLatin1String(SRecordFilter))
        return TDumpFormat::SRecord;
    return FormatOfExtension(path.toStdString());
}

QString OpenFailureText(const QString& path, const TLoadResult& result, int side)
{
    const QString fault = QString::fromStdString(result.Error);
    const QString why = result.Line > 0 ? QStringLiteral("line %1: %2").arg(result.Line).arg(fault) : fault;
    return QStringLiteral("Cannot open %1: %2.\nSide %3 is unchanged.").arg(Quoted(path), why).arg(side + 1);
}

QString OpenNoticeText(const QString& path, const TLoadResult& result)
{
    QStringList notes;
    if (result.Filled > 0)
        notes << (result.Filled == 1
                      ? QStringLiteral("%1 does not give 1 byte below its highest address: it was filled with FF.")
                            .arg(Quoted(path))
                      : QStringLiteral("%1 does not give %2 bytes below its highest address: they were filled with FF.")
                            .arg(Quoted(path))
                            .arg(result.Filled));
    if (result.Truncated)
        notes << QStringLiteral("%1 is longer than %2 bytes: only its first %2 bytes were loaded.\n"
                                "Saving this side writes those %2 bytes only.")
                     .arg(Quoted(path))
                     .arg(MaxDumpBytes);
    return notes.join(QLatin1Char('\n'));
}
