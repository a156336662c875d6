#include "SideFiles.h"

#include <memory>

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <system_error>

#include "Backup.h"
#include "FileAccess.h"

#include "DialogFolders.h"
#include "DumpFileDialogs.h"
#include "FileWatch.h"
#include "Guarded.h"
#include "Paths.h"
#include "SideActions.h"
#include "SideView.h"

namespace {

const char* const BinSuffix = "BIN";

// Qt's own dialog matches the filter whatever the case of the extension; a desktop's native
// one may not, and would hide dump.bin behind "*.BIN". A save asks before replacing a file.
void PrepareDumpDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, int side)
{
    const bool open = mode == QFileDialog::AcceptOpen;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(BinSuffix));
    PrepareFormatFilters(dialog, open, open ? SideOpenFilter(side) : QString());
}

}  // namespace

TSideFiles::TSideFiles(TDumpSlot& left, TDumpSlot& right, TSideView& view, QObject* parent)
    : QObject(parent), dumps_{&left, &right}, view_(view)
{
    watch_ = new TFileWatch(left, right, view, [this](int side, const QString& path) { OpenFile(side, path, false); },
                            this);
}

void TSideFiles::Open(int side)
{
    TDumpSlot& dump = *dumps_[side];
    // Deleted only once the grids have repainted: tearing a file dialog down takes longer
    // than reading and showing the dump, and need not hold up the grids. The repaint is a
    // posted event of low priority, which a plain deleteLater would overtake; a zero timer
    // runs after it.
    const std::unique_ptr<QFileDialog, void (*)(QFileDialog*)> later(
        new QFileDialog(view_.MessageParent()), [](QFileDialog* d) { QTimer::singleShot(0, d, &QObject::deleteLater); });
    QFileDialog& dialog = *later;
    PrepareDumpDialog(dialog, QFileDialog::AcceptOpen, side);
    StartInSideFolder(dialog, side, FromPath(dump.Path()));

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
    TDumpSlot& dump = *dumps_[side];
    QWidget* window = view_.MessageParent();
    if (askFirst && !DiscardAllowed(side, side)) {
        // As a cancelled open: the side's own dump is shown again, edits and all.
        dump.Show();
        view_.ShowOpened(side);
        return;
    }
    const TLoadResult result = LoadDump(dump, ToPath(path));
    if (!result.Ok) {
        QMessageBox::warning(window, window->windowTitle(), OpenFailureText(path, result, side));
        return;
    }
    view_.ShowOpened(side);
    backupDue_[side] = dump.Path();
    RememberSideFolder(side, path);
    const QString notice = OpenNoticeText(path, result);
    if (!notice.isEmpty())
        QMessageBox::warning(window, window->windowTitle(), notice);
    // Said once, as the pair is made; the scroll bar's tooltip keeps saying it.
    const QString hint = SwapHint(*dumps_[0], *dumps_[1]);
    if (!hint.isEmpty())
        QMessageBox::information(window, window->windowTitle(), hint);
}

bool TSideFiles::Save(int side)
{
    TDumpSlot& dump = *dumps_[side];
    QWidget* window = view_.MessageParent();
    if (!dump.Loaded() || dump.Count() == 0) {
        QMessageBox::information(window, window->windowTitle(),
                                 tr("Side %1 holds no data: there is nothing to save.").arg(side + 1));
        return false;
    }
    QFileDialog dialog(window);
    PrepareDumpDialog(dialog, QFileDialog::AcceptSave, side);
    StartInSideFolder(dialog, side, QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;

    const QString path = dialog.selectedFiles().constFirst();
    if (!ShorteningAllowed(side, path))
        return false;
    // What saves stopped short left in the folder (a kill, a power cut) goes first.
    RemoveLeftoverTemporaries(ToPath(path).parent_path());
    QString backup;
    if (!BackupBeforeSave(side, path, backup))
        return false;
    // As after "Save As" anywhere, the side then stands for the file it was saved to, and
    // the file watch knows the contents it holds as the side's own.
    const TSaveResult result = SaveDump(dump, ToPath(path), SaveFormat(dialog.selectedNameFilter(), path));
    if (!result.Ok) {
        // The file is as it was, so the copy made of it has nothing to keep, and the next
        // save over it is again the first.
        if (!backup.isEmpty()) {
            std::error_code error;
            std::filesystem::remove(ToPath(backup), error);
            backupDue_[side] = ToPath(path);
        }
        QMessageBox::critical(window, window->windowTitle(), SaveFailureText(path, result));
        return false;
    }
    RememberSideFolder(side, path);
    if (!backup.isEmpty()) {
        // Said without holding anything up: the save is done, and a close, an open or a
        // reload that the save was asked for goes on.
        auto* box = new QMessageBox(QMessageBox::Information, window->windowTitle(),
                                    tr("The file replaced was kept as \"%1\".").arg(backup), QMessageBox::Ok, window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setObjectName(QStringLiteral("backupNotice"));
        box->setWindowModality(Qt::NonModal);
        box->show();
    }
    return true;
}

bool TSideFiles::ShorteningAllowed(int side, const QString& path)
{
    const TDumpSlot& dump = *dumps_[side];
    std::error_code error;
    if (dump.Path().empty() || !std::filesystem::equivalent(dump.Path(), ToPath(path), error))
        return true;
    // The dump the file holds now, which may have grown on disk since it was opened; a
    // file too long to open still names its size.
    const TDumpRead read = ReadDumpFile(ToPath(path), false);
    uint64_t held = 0;
    if (read.Result.Ok)
        held = read.Bytes.size();
    else if (read.Result.Fault.Code == TFault::TooLong && !read.Result.Fault.Args.empty())
        held = read.Result.Fault.Args[0];
    if (held <= static_cast<uint64_t>(dump.Count()))
        return true;
    QWidget* window = view_.MessageParent();
    const auto answer = QMessageBox::question(
        window, window->windowTitle(),
        tr("\"%1\" holds %2 bytes, side %3 only %4.\nSaving over it makes the file shorter. Save anyway?")
            .arg(path, QString::number(held), QString::number(side + 1), QString::number(dump.Count())),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool TSideFiles::BackupBeforeSave(int side, const QString& path, QString& backup)
{
    backup.clear();
    std::error_code error;
    if (backupDue_[side].empty() || !KeepsBackups() ||
        !std::filesystem::equivalent(backupDue_[side], ToPath(path), error))
        return true;
    std::filesystem::path kept;
    const TSaveResult result = KeepBackup(ToPath(path), kept);
    if (!result.Ok) {
        QWidget* window = view_.MessageParent();
        QMessageBox::critical(window, window->windowTitle(),
                              tr("Cannot keep a backup of \"%1\" as \"%2\": %3.\nNothing was saved; the file is unchanged.")
                                  .arg(path, FromPath(kept), FaultText(result.Fault)));
        return false;
    }
    backupDue_[side].clear();
    backup = FromPath(kept);
    return true;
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
        if (dumps_[side]->Loaded() && dumps_[side]->Modified())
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
