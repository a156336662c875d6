/*
 * Asks the user for a path and a format, has the report writers fill a byte vector in memory, and
 * hands that vector to SaveFile in one call, so no half-made report reaches the disk.
 * SaveDifferences drives it: the dialog's path and filter go through DifferenceReportFormat, and
 * SaveDifferenceReport then picks the writer. The filter texts, their order and the format choice
 * depend on each other and must change together.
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

const char* const TextFilter = QT_TRANSLATE_NOOP("TDifferenceListTexts", "Text (*.txt)");
const char* const CsvFilter = QT_TRANSLATE_NOOP("TDifferenceListTexts", "CSV (*.csv)");
const char* const HtmlFilter = QT_TRANSLATE_NOOP("TDifferenceListTexts", "HTML (*.html *.htm)");

// Where the report dialog last saved, kept across runs: reports tend to gather in one folder.
const char* const FolderKey = "Differences/Folder";

QString SuffixOf(TDifferenceReportFormat format)
{
    switch (format) {
    case TDifferenceReportFormat::Csv:
        return QStringLiteral("csv");
    case TDifferenceReportFormat::Html:
        return QStringLiteral("html");
    case TDifferenceReportFormat::Text:
        break;
    }
    return QStringLiteral("txt");
}

// The writers' output gathered in memory, the form the atomic save takes: the writers
// hand it over a large buffer at a time.
class TByteSink : public std::streambuf {
public:
    explicit TByteSink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

protected:
    // The sink sets up no buffer of its own, so a character put singly lands here while blocks go
    // to xsputn. Returning eof would mean failure to the stream, hence not_eof.
    int_type overflow(int_type ch) override
    {
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
            bytes_.push_back(static_cast<uint8_t>(traits_type::to_char_type(ch)));
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        // The full count is returned because a smaller one makes the stream set its badbit and
        // drop all later output.
        bytes_.insert(bytes_.end(), text, text + count);
        return count;
    }

private:
    // Held by reference: the vector must outlive the sink.
    std::vector<uint8_t>& bytes_;
};

}  // namespace

QStringList DifferenceReportFilters()
{
    return {TDifferenceListTexts::tr(TextFilter), TDifferenceListTexts::tr(CsvFilter),
            TDifferenceListTexts::tr(HtmlFilter)};
}

// The suffix is tested before the filter: "Diff.HTM" gives Html even with the CSV filter chosen,
// while "diff.v2" has the unknown suffix "v2" and leaves the choice to the filter.
TDifferenceReportFormat DifferenceReportFormat(const QString& selectedFilter, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("txt"))
        return TDifferenceReportFormat::Text;
    if (suffix == QLatin1String("csv"))
        return TDifferenceReportFormat::Csv;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return TDifferenceReportFormat::Html;
    // Positions 1 and 2 are CSV and HTML in DifferenceReportFilters, so reordering that list
    // changes what is written here. An unknown filter falls through to text.
    const QStringList filters = DifferenceReportFilters();
    if (selectedFilter == filters.value(1))
        return TDifferenceReportFormat::Csv;
    if (selectedFilter == filters.value(2))
        return TDifferenceReportFormat::Html;
    return TDifferenceReportFormat::Text;
}

TSaveResult SaveDifferenceReport(const QString& path, TDifferenceReportFormat format, const TReportSide& left,
                                 const TReportSide& right, TOrganization organization)
{
    // Both sides' Dump pointers must be set, since the text and CSV cases dereference them. The
    // inner block ends the stream and its sink before the bytes are saved.
    std::vector<uint8_t> bytes;
    {
        TByteSink sink(bytes);
        std::ostream out(&sink);
        switch (format) {
        case TDifferenceReportFormat::Text:
            WriteTextReport(out, *left.Dump, *right.Dump, organization);
            break;
        case TDifferenceReportFormat::Csv:
            WriteCsvReport(out, *left.Dump, *right.Dump, organization);
            break;
        case TDifferenceReportFormat::Html:
            WriteHtmlReport(out, left, right, organization);
            break;
        }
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
    // Set by hand because the connection below is made after the first filter is selected.
    dialog.setDefaultSuffix(SuffixOf(TDifferenceReportFormat::Text));
    // The empty path has no suffix, so the filter alone decides which one is added to a name typed
    // without any.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, Guarded([&dialog](const QString& filter) {
        dialog.setDefaultSuffix(SuffixOf(DifferenceReportFormat(filter, QString())));
    }));
    QString folder = QSettings().value(QString::fromLatin1(FolderKey)).toString();
    // The remembered folder may have been deleted or renamed since the last run.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = SideFolder(0);
    dialog.setDirectory(folder);
    dialog.selectFile(QStringLiteral("differences.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;

    const QString path = dialog.selectedFiles().constFirst();
    const TSaveResult result =
        SaveDifferenceReport(path, DifferenceReportFormat(dialog.selectedNameFilter(), path), left, right, organization);
    if (!result.Ok) {
        QMessageBox::critical(parent, parent->window()->windowTitle(), SaveFailureText(path, result));
        return false;
    }
    // Reached after a successful save, so a cancelled or failed one leaves the remembered folder
    // alone.
    QSettings settings;
    settings.setValue(QString::fromLatin1(FolderKey), QFileInfo(path).absolutePath());
    return true;
}
