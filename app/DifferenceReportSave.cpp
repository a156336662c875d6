/*
 * Lets the user choose a file and format for the report of differences, renders the report in
 * memory and hands the finished bytes to SaveFile in one call. SaveDifferences runs the dialog,
 * settles the format from the chosen path and filter, and passes both on to SaveDifferenceReport,
 * which itself needs no dialog. The filter texts also serve as keys: a selected filter finds its
 * format by comparing equal to what ReportFilter returns.
 */
#include "DifferenceReportSave.h"

#include <streambuf>
#include <vector>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "DialogFolders.h"
#include "DumpFileDialogs.h"
#include "Guarded.h"
#include "Paths.h"

namespace {

// Where the report dialog last saved, kept across runs: reports tend to gather in one folder.
const char* const FolderKey = "Differences/Folder";

// The first of a format's suffixes, without a dot; the list must not be empty.
QString SuffixOf(TReportFormat format)
{
    return QString::fromLatin1(ReportFormatInfo(format).Suffixes.front());
}

// The writers' output gathered in memory, the form the atomic save takes: the writers
// hand it over a large buffer at a time.
class TByteSink : public std::streambuf {
public:
    explicit TByteSink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

protected:
    // With no put area set, single characters arrive here. End-of-file carries no character, so
    // nothing is appended, and not_eof keeps the result from reading as a failed write.
    int_type overflow(int_type ch) override
    {
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
            bytes_.push_back(static_cast<uint8_t>(traits_type::to_char_type(ch)));
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        bytes_.insert(bytes_.end(), text, text + count);
        return count;
    }

private:
    std::vector<uint8_t>& bytes_;
};

}  // namespace

QStringList DifferenceReportFilters()
{
    QStringList filters;
    for (const TReportFormatInfo& info : ReportFormats())
        filters << ReportFilter(info);
    return filters;
}

// The suffix is lowered before the comparison, so "Runs.CSV" is CSV even under the HTML filter,
// while "runs.log" falls through to the filter. A filter that matches none gives the first format.
TReportFormat DifferenceReportFormat(const QString& selectedFilter, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const TReportFormatInfo& info : ReportFormats())
        for (const char* own : info.Suffixes)
            if (suffix == QLatin1String(own))
                return info.Format;
    for (const TReportFormatInfo& info : ReportFormats())
        if (selectedFilter == ReportFilter(info))
            return info.Format;
    return ReportFormats().front().Format;
}

TSaveResult SaveDifferenceReport(const QString& path, TReportFormat format, const TReportSide& left,
                                 const TReportSide& right, TOrganization organization)
{
    std::vector<uint8_t> bytes;
    {
        TByteSink sink(bytes);
        std::ostream out(&sink);
        WriteReport(out, format, left, right, organization);
        out.flush();
    }
    return SaveFile(bytes, ToPath(path));
}

bool SaveDifferences(QWidget* parent, const TReportSide& left, const TReportSide& right, TOrganization organization)
{
    QFileDialog dialog(parent, TDifferenceListTexts::tr("Save differences"));
    // Qt's own dialog, as the dump dialogs have it: it matches the filters whatever the case.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = DifferenceReportFilters();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.constFirst());
    dialog.setDefaultSuffix(SuffixOf(ReportFormats().front().Format));
    // Keeps the default suffix in step with the filter; the empty path leaves the filter alone to
    // decide. Otherwise "runs" typed under the CSV filter would get the first format's suffix,
    // which then outranks the filter.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, Guarded([&dialog](const QString& filter) {
        dialog.setDefaultSuffix(SuffixOf(DifferenceReportFormat(filter, QString())));
    }));
    QString folder = QSettings().value(QString::fromLatin1(FolderKey)).toString();
    // The remembered folder may be gone since the last run.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = SideFolder(0);
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("differences.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;

    const QString path = dialog.selectedFiles().constFirst();
    const TSaveResult result =
        SaveDifferenceReport(path, DifferenceReportFormat(dialog.selectedNameFilter(), path), left, right, organization);
    // The message needs a non-null parent for its title.
    if (!result.Ok) {
        QMessageBox::critical(parent, parent->window()->windowTitle(), SaveFailureText(path, result));
        return false;
    }
    // Reached only after a successful save, so a cancelled or failed one leaves the remembered
    // folder as it was.
    QSettings settings;
    settings.setValue(QString::fromLatin1(FolderKey), QFileInfo(path).absolutePath());
    return true;
}
