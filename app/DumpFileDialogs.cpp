#include "DumpFileDialogs.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QStringList>

namespace {


// Gives lupdate and tr() the context of this file's texts.
class TDumpFileTexts {
    Q_DECLARE_TR_FUNCTIONS(TDumpFileTexts)
};

// The words before a format's patterns in its filter: the binary filter's in Russian, as it
// has always read; the load files' their own names in any language.
QString FilterWords(const TFormatInfo& format)
{
    switch (format.Format) {
    case TDumpFormat::Raw:
        return QString::fromUtf8("Бинарный файл");
    case TDumpFormat::HexDumpText:
        return TDumpFileTexts::tr("Hex dump text");
    case TDumpFormat::IntelHex:
    case TDumpFormat::SRecord:
        break;
    }
    return QString::fromLatin1(format.Name);
}

struct TFilter {
    // The name it is remembered by: the same in every language, whatever filters come or go.
    QString Name;
    QString Text;
    TDumpFormat Format;  // whose suffix a name typed without one gets
};

// The filters in the order the dialogs list them.
QList<TFilter> Filters(bool open)
{
    QList<TFilter> filters;
    if (open) {
        // Every file the program opens; Qt's own dialog matches the patterns whatever the case.
        QStringList patterns;
        for (const TFormatInfo& format : DumpFormats())
            for (const std::string& extension : format.Extensions)
                patterns << QStringLiteral("*.") + QString::fromStdString(extension);
        filters.append({QStringLiteral("dumps"),
                        TDumpFileTexts::tr("Dumps and load files (%1)").arg(patterns.join(QLatin1Char(' '))),
                        TDumpFormat::Raw});
    }
    for (const TFormatInfo& format : DumpFormats()) {
        const QString text = FilterWords(format) + QStringLiteral(" (") + QString::fromLatin1(format.Patterns) + ')';
        filters.append({QString::fromLatin1(format.Key), text, format.Format});
    }
    if (open)
        filters.append({QStringLiteral("all"), TDumpFileTexts::tr("All files (*)"), TDumpFormat::Raw});
    return filters;
}

// The filter of the text, or none.
const TFilter* FilterOf(const QList<TFilter>& filters, const QString& text)
{
    for (const TFilter& filter : filters)
        if (filter.Text == text)
            return &filter;
    return nullptr;
}

}  // namespace

TDumpFileDialog::TDumpFileDialog(QWidget* parent, AcceptMode mode, const QString& chosen) : QFileDialog(parent)
{
    const bool open = mode == AcceptOpen;
    setOption(DontUseNativeDialog);
    setAcceptMode(mode);
    setFileMode(open ? ExistingFile : AnyFile);
    QStringList texts;
    QString selected;
    for (const TFilter& filter : Filters(open)) {
        texts << filter.Text;
        if (filter.Name == chosen)
            selected = filter.Text;
    }
    setNameFilters(texts);
    selectNameFilter(selected.isEmpty() ? texts.constFirst() : selected);
}

void TDumpFileDialog::accept()
{
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = name ? name->text() : QString();
    // The name field says what is taken. Qt would take a file still selected in the list
    // first, though the name field was set to another since (the side's own file selected
    // at the start, a name then set without typing).
    if (!typed.isEmpty())
        if (auto* list = findChild<QListView*>(QStringLiteral("listView")))
            list->selectionModel()->clear();
    const QString completed = Completed(typed);
    if (completed != typed)
        name->setText(completed);
    QFileDialog::accept();
}

QString TDumpFileDialog::Completed(const QString& typed) const
{
    // An open takes the name as typed, as Qt's dialog offers its Open button for it. Names
    // in quotes are several, which these dialogs never take.
    if (acceptMode() == AcceptOpen || typed.isEmpty() || typed.contains(QLatin1Char('"')))
        return typed;
    const QString path = typed.startsWith(QLatin1String("~/")) ? QDir::home().absoluteFilePath(typed.mid(2))
                                                               : directory().absoluteFilePath(typed);
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink() || info.fileName().contains(QLatin1Char('.')))
        return typed;
    const QList<TFilter> filters = Filters(false);
    const TFilter* filter = FilterOf(filters, selectedNameFilter());
    return typed + QLatin1Char('.') + QString::fromLatin1(FormatInfo(filter ? filter->Format : TDumpFormat::Raw).Suffix);
}

QString FilterName(const QString& selectedFilter, bool open)
{
    const QList<TFilter> filters = Filters(open);
    const TFilter* filter = FilterOf(filters, selectedFilter);
    return filter ? filter->Name : QString();
}

QString FilterName(TDumpFormat format)
{
    return QString::fromLatin1(FormatInfo(format).Key);
}

TDumpFormat SaveFormat(const QString& selectedFilter, const QString& path)
{
    const QList<TFilter> filters = Filters(false);
    const TFilter* filter = FilterOf(filters, selectedFilter);
    return FormatToSave(ToPath(path), filter ? filter->Format : TDumpFormat::Raw);
}

QString OpenFailureText(const QString& path, const TLoadResult& result, int side)
{
    const QString fault = FaultText(result.Fault);
    if (result.Fault.Line > 0)
        return TDumpFileTexts::tr("Cannot open %1: line %2: %3.\nSide %4 is unchanged.")
            .arg(QuotedPath(path), QString::number(result.Fault.Line), fault, QString::number(side + 1));
    return TDumpFileTexts::tr("Cannot open %1: %2.\nSide %3 is unchanged.").arg(QuotedPath(path), fault, QString::number(side + 1));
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
                     .arg(QuotedPath(path), LineNumbers(passed));
    else if (count > 1)
        notes << TDumpFileTexts::tr("%1: %n lines before its hex dump, not part of it, were passed over: lines %2.",
                                    nullptr, count)
                     .arg(QuotedPath(path), LineNumbers(passed));
    if (result.Notes.TextAsRaw)
        notes << TDumpFileTexts::tr("%1 holds no hex dump nor load file: it was opened as raw bytes, "
                                    "the bytes of its text.")
                     .arg(QuotedPath(path));
    if (result.Filled > 0)
        notes << (result.Filled == 1
                      ? TDumpFileTexts::tr("%1 does not give 1 byte below its highest address: it was filled with FF.").arg(QuotedPath(path))
                      : TDumpFileTexts::tr("%1 does not give %n bytes below its highest address: they were filled with FF.",
                           nullptr, result.Filled)
                            .arg(QuotedPath(path)));
    if (result.StartAddress != 0)
        notes << TDumpFileTexts::tr("The data of %1 start at address %2: the first cell shows that address's byte, "
                                    "and a save as a load file keeps the addresses.")
                     .arg(QuotedPath(path), HexArg(result.StartAddress, 4));
    return notes.join(QLatin1Char('\n'));
}

QString SaveFailureText(const QString& path, const TSaveResult& result)
{
    return TDumpFileTexts::tr("Cannot save %1: %2.\nNothing was written; a file already there is unchanged.")
        .arg(QuotedPath(path), FaultText(result.Fault));
}
