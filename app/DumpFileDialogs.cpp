#include "DumpFileDialogs.h"

#include "Guarded.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

const char* const BinFilter = "Бинарный файл (*.BIN)";
const char* const IntelHexFilter = "Intel HEX (*.hex *.HEX *.ihx)";
const char* const SRecordFilter = "Motorola S-record (*.s19 *.srec *.mot)";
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

void PrepareFormatFilters(QFileDialog& dialog, bool open)
{
    QStringList filters = {QString::fromUtf8(BinFilter), QString::fromLatin1(IntelHexFilter),
                           QString::fromLatin1(SRecordFilter)};
    if (open)
        filters << TDumpFileTexts::tr(AllFilesFilter);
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
    if (result.Line > 0)
        return TDumpFileTexts::tr("Cannot open %1: line %2: %3.\nSide %4 is unchanged.")
            .arg(Quoted(path), QString::number(result.Line), fault, QString::number(side + 1));
    return TDumpFileTexts::tr("Cannot open %1: %2.\nSide %3 is unchanged.").arg(Quoted(path), fault, QString::number(side + 1));
}

QString OpenNoticeText(const QString& path, const TLoadResult& result)
{
    QStringList notes;
    if (result.Filled > 0)
        notes << (result.Filled == 1
                      ? TDumpFileTexts::tr("%1 does not give 1 byte below its highest address: it was filled with FF.").arg(Quoted(path))
                      : TDumpFileTexts::tr("%1 does not give %n bytes below its highest address: they were filled with FF.",
                           nullptr, result.Filled)
                            .arg(Quoted(path)));
    if (result.Truncated)
        notes << TDumpFileTexts::tr("%1 is longer than %2 bytes: only its first %2 bytes were loaded.\n"
                    "Saving this side writes those %2 bytes only.")
                     .arg(Quoted(path), QString::number(MaxDumpBytes));
    return notes.join(QLatin1Char('\n'));
}
