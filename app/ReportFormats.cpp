/*
 * Keeps one table of report formats and answers from it what the command line and the save dialog
 * ask: a format's row, the format a name stands for, the list of names, the filter text. The
 * writer is not in the table: WriteReport picks it in a switch, so a new format needs both a row
 * and a case. ReportSide gathers what a writer gets for one side, and its result points at the
 * dump, which must therefore outlive it.
 */
#include "ReportFormats.h"

#include "ChecksumTexts.h"
#include "Checksums.h"

const std::vector<TReportFormatInfo>& ReportFormats()
{
    // QT_TRANSLATE_NOOP only marks the labels; ReportFilter translates them when called, so this
    // table, built once, fixes no language.
    static const std::vector<TReportFormatInfo> formats = {
        {TReportFormat::Text, "text", QT_TRANSLATE_NOOP("TReportFormatTexts", "Text"), {"txt"}},
        {TReportFormat::Csv, "csv", QT_TRANSLATE_NOOP("TReportFormatTexts", "CSV"), {"csv"}},
        {TReportFormat::Html, "html", QT_TRANSLATE_NOOP("TReportFormatTexts", "HTML"), {"html", "htm"}},
    };
    return formats;
}

const TReportFormatInfo& ReportFormatInfo(TReportFormat format)
{
    for (const TReportFormatInfo& info : ReportFormats())
        if (info.Format == format)
            return info;
    return ReportFormats().front();
}

std::optional<TReportFormat> ReportFormatNamed(const QString& name)
{
    // The match is exact, case included: "csv" is found, "CSV" is not.
    for (const TReportFormatInfo& info : ReportFormats())
        if (name == QLatin1String(info.Name))
            return info.Format;
    return std::nullopt;
}

QString ReportFormatNames()
{
    QStringList names;
    for (const TReportFormatInfo& info : ReportFormats())
        names << QString::fromLatin1(info.Name);
    // Taken off first so that it can follow "or"; the table must have at least one row.
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString ReportFilter(const TReportFormatInfo& info)
{
    QStringList patterns;
    for (const char* suffix : info.Suffixes)
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    return TReportFormatTexts::tr(info.Label) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

int WriteReport(std::ostream& out, TReportFormat format, const TReportSide& left, const TReportSide& right,
                TOrganization organization)
{
    switch (format) {
    case TReportFormat::Csv:
        return WriteCsvReport(out, *left.Dump, *right.Dump, organization);
    case TReportFormat::Html:
        return WriteHtmlReport(out, left, right, organization);
    case TReportFormat::Text:
        // Text leaves the switch for the return below, which thus also ends the function for a
        // value outside the enum.
        break;
    }
    return WriteTextReport(out, *left.Dump, *right.Dump, organization);
}

TReportSide ReportSide(const TDumpSlot& dump, int side, const QString& name, const std::string& chipKinds,
                       TOrganization organization)
{
    TReportSide report;
    QString named = name.isEmpty() ? QStringLiteral("side %1").arg(side + 1) : name;
    if (dump.Modified())
        named += QStringLiteral(" (with unsaved changes)");
    report.Name = named.toUtf8().toStdString();
    report.ChipKinds = chipKinds;
    // With no verdict to give, the side's checksum text stays as it was constructed.
    if (const std::optional<TChecksumVerdict> verdict = CheckChecksums(dump.Bytes()))
        report.Checksum = TChecksumTexts::Verdict(*verdict, organization, TWording::English).toUtf8().toStdString();
    report.Dump = &dump;
    return report;
}
