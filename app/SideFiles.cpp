#include "SideFiles.h"

#include <memory>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include "Comparison.h"
#include "DialogFolders.h"
#include "DumpFileDialogs.h"
#include "FileWatch.h"
#include "Guarded.h"
#include "Paths.h"
#include "SideActions.h"
#include "SideView.h"

TSideFiles::TSideFiles(TComparison& sides, TSideView& view, QObject* parent)
    : QObject(parent), sides_(sides), view_(view)
{
    watch_ = new TFileWatch(sides, files_[0], files_[1], view,
                            [this](int side, const QString& path) { OpenFile(side, path, false); }, this);
}

void TSideFiles::Open(int side)
{
    TDumpSlot& dump = sides_.Side(side);
    // Deleted only once the grids have repainted: tearing a file dialog down takes longer
    // than reading and showing the dump, and need not hold up the grids. The repaint is a
    // posted event of low priority, which a plain deleteLater would overtake; a zero timer
    // runs after it.
    const std::unique_ptr<QFileDialog, void (*)(QFileDialog*)> later(
        new TDumpFileDialog(view_.MessageParent(), QFileDialog::AcceptOpen, SideOpenFilter(side)),
        [](QFileDialog* d) { QTimer::singleShot(0, d, &QObject::deleteLater); });
    QFileDialog& dialog = *later;
    StartInSideFolder(dialog, side, FromPath(files_[side].Path()));

    const int answer = dialog.exec();
    // The filter chosen counts even when the dialog is cancelled: the user looked for files so.
    RememberSideOpenFilter(side, FilterName(dialog.selectedNameFilter(), true));
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        // A cancelled open shows the side's dump again; a side never opened stays as it is.
        if (dump.Loaded()) {
            dump.Show();
            view_.ShowOpened(side);
        }
        return;
    }
    OpenFile(side, dialog.selectedFiles().constFirst());
}

void TSideFiles::OpenFile(int side, const QString& path, bool askFirst)
{
    TDumpSlot& dump = sides_.Side(side);
    QWidget* window = view_.MessageParent();
    if (askFirst && !DiscardAllowed(side, side)) {
        // As a cancelled open: the side's own dump is shown again, edits and all.
        dump.Show();
        view_.ShowOpened(side);
        return;
    }
    const TLoadResult result = files_[side].Open(dump, ToPath(path));
    if (!result.Ok) {
        QMessageBox::warning(window, window->windowTitle(), OpenFailureText(path, result, side));
        return;
    }
    view_.ShowOpened(side);
    RememberSideFolder(side, path);
    const QString notice = OpenNoticeText(path, result);
    if (!notice.isEmpty())
        QMessageBox::warning(window, window->windowTitle(), notice);
    // Said once, as the pair is made; the scroll bar's tooltip keeps saying it.
    const QString hint = SwapHint(sides_.Left(), sides_.Right());
    if (!hint.isEmpty())
        QMessageBox::information(window, window->windowTitle(), hint);
}

bool TSideFiles::Save(int side)
{
    TDumpSlot& dump = sides_.Side(side);
    QWidget* window = view_.MessageParent();
    if (!dump.Loaded() || dump.Count() == 0) {
        QMessageBox::information(window, window->windowTitle(),
                                 tr("Side %1 holds no data: there is nothing to save.").arg(side + 1));
        return false;
    }
    // At the side's own file, listed by the filter of the format it is in: accepted as it
    // starts, the save replaces that file in that format.
    TDumpFileDialog dialog(window, QFileDialog::AcceptSave, FilterName(files_[side].Format()));
    StartInSideFolder(dialog, side, FromPath(files_[side].Path()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;

    const QString path = dialog.selectedFiles().constFirst();
    TSideFile& file = files_[side];
    TDumpFormat format = SaveFormat(dialog.selectedNameFilter(), path);
    if (file.IsFile(ToPath(path))) {
        if (!FormatAllowed(side, path, dialog.selectedNameFilter(), format))
            return false;
        // What is on disk now, as the watch finds it: a write since its last look counts too.
        watch_->LookNow(side);
        if (!OverwriteAllowed(side, path))
            return false;
    }
    // As after "Save As" anywhere, the side then stands for the file it was saved to, and
    // the file watch knows the contents it holds as the side's own.
    const TSideSave save = file.Save(dump, ToPath(path), format, KeepsBackups());
    if (save.BackupFailed) {
        QMessageBox::critical(window, window->windowTitle(),
                              tr("Cannot keep a backup of \"%1\" as \"%2\": %3.\nNothing was saved; the file is unchanged.")
                                  .arg(ShownPath(path), ShownPath(FromPath(save.Backup)), FaultText(save.Result.Fault)));
        return false;
    }
    if (!save.Result.Ok) {
        QMessageBox::critical(window, window->windowTitle(), SaveFailureText(path, save.Result));
        return false;
    }
    const QString backup = FromPath(save.Backup);
    RememberSideFolder(side, path);
    if (!backup.isEmpty()) {
        // Said without holding anything up: the save is done, and a close, an open or a
        // reload that the save was asked for goes on.
        auto* box = new QMessageBox(QMessageBox::Information, window->windowTitle(),
                                    tr("The file replaced was kept as \"%1\".").arg(ShownPath(backup)), QMessageBox::Ok, window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("backupNotice"));
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
    return true;
}

namespace {

QString FormatName(TDumpFormat format)
{
    switch (format) {
    case TDumpFormat::IntelHex:
        return TSideFiles::tr("Intel HEX");
    case TDumpFormat::SRecord:
        return TSideFiles::tr("Motorola S-record");
    case TDumpFormat::HexDumpText:
        return TSideFiles::tr("hex-dump text");
    case TDumpFormat::Raw:
        break;
    }
    return TSideFiles::tr("raw binary");
}

}  // namespace

bool TSideFiles::FormatAllowed(int side, const QString& path, const QString& filter, TDumpFormat& format)
{
    const TDumpFormat has = files_[side].Format();
    // The binary filter leaves the format to the name, which may be one that no format
    // has (an AVR's .eep); the file keeps the format it is in.
    if (SaveFormat(filter, QString()) == TDumpFormat::Raw && !IsRawName(ToPath(path)))
        format = has;
    if (format == has)
        return true;
    QWidget* window = view_.MessageParent();
    const auto answer = QMessageBox::question(
        window, window->windowTitle(),
        tr("\"%1\" is %2, as side %3 read it. Saving it as %4 changes its format.\nSave it as %4?")
            .arg(ShownPath(path), FormatName(has), QString::number(side + 1), FormatName(format)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool TSideFiles::OverwriteAllowed(int side, const QString& path)
{
    const TDumpSlot& dump = sides_.Side(side);
    if (files_[side].DiskState() != TDiskState::Changed)
        return true;
    // Only a file that changed can hold a longer dump than the side: what it holds is read
    // to tell. A file too long to open still names its size.
    const TDumpRead read = ReadDumpFile(ToPath(path), false);
    uint64_t held = 0;
    if (read.Result.Ok)
        held = read.Bytes.size();
    else if (const auto* tooLong = read.Result.Fault.As<faults::TooLong>())
        held = tooLong->Bytes;
    QString text = tr("\"%1\" changed on disk since side %2 read or saved it.").arg(ShownPath(path), QString::number(side + 1));
    text += QLatin1Char('\n');
    if (held > static_cast<uint64_t>(dump.Count()))
        text += tr("It holds %1 bytes, side %2 only %3: saving over it makes the file shorter. Save anyway?")
                    .arg(QString::number(held), QString::number(side + 1), QString::number(dump.Count()));
    else
        text += tr("Saving over it replaces what it holds now. Save anyway?");
    QWidget* window = view_.MessageParent();
    return QMessageBox::question(window, window->windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool TSideFiles::KeepsBackups()
{
    return QSettings().value(QStringLiteral("Backups/Keep"), true).toBool();
}

void TSideFiles::SetKeepsBackups(bool keep)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Backups/Keep"), keep);
    settings.sync();
}

void TSideFiles::AddBackupSetting(QMenu& menu)
{
    menu.addSeparator();
    QAction* action = menu.addAction(tr("Keep a backup of the file replaced"));
    action->setCheckable(true);
    action->setChecked(KeepsBackups());
    connect(action, &QAction::toggled, this, Guarded([](bool keep) { SetKeepsBackups(keep); }));
}

bool TSideFiles::DiscardAllowed(int first, int last)
{
    QList<int> changed;  // numbered from 1, as the user reads them
    for (int side = first; side <= last; ++side)
        if (sides_.Side(side).Loaded() && sides_.Side(side).Modified())
            changed << side + 1;
    if (changed.isEmpty())
        return true;
    QWidget* window = view_.MessageParent();
    const QString text = changed.size() == 1
                             ? tr("Side %1 has changes that were not saved.\nDiscard them?").arg(changed.constFirst())
                             : tr("Sides 1 and 2 have changes that were not saved.\nDiscard them?");
    QMessageBox box(QMessageBox::Warning, window->windowTitle(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer != QMessageBox::Save)
        return answer == QMessageBox::Discard;
    // Each changed side through its own SAVE, in turn; one not saved stops the rest.
    for (int side : changed)
        if (!Save(side - 1))
            return false;
    return true;
}
