#include "SideFiles.h"

#include <memory>

#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "DialogFolders.h"
#include "DumpFileDialogs.h"
#include "FileWatch.h"
#include "Paths.h"
#include "SideActions.h"
#include "SideView.h"

namespace {

const char* const BinSuffix = "BIN";

// Qt's own dialog matches the filter whatever the case of the extension; a desktop's native
// one may not, and would hide dump.bin behind "*.BIN". A save asks before replacing a file.
void PrepareDumpDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(BinSuffix));
    PrepareFormatFilters(dialog, mode == QFileDialog::AcceptOpen);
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
    PrepareDumpDialog(dialog, QFileDialog::AcceptOpen);
    StartInSideFolder(dialog, side, FromPath(dump.Path()));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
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
    RememberSideFolder(side, path);
    const QString notice = OpenNoticeText(path, result);
    if (!notice.isEmpty())
        QMessageBox::warning(window, window->windowTitle(), notice);
    // Said once, as the pair is made; the scroll bar's tooltip keeps saying it.
    const QString hint = SwapHint(*dumps_[0], *dumps_[1]);
    if (!hint.isEmpty())
        QMessageBox::information(window, window->windowTitle(), hint);
}

void TSideFiles::Save(int side)
{
    TDumpSlot& dump = *dumps_[side];
    QWidget* window = view_.MessageParent();
    if (!dump.Loaded() || dump.Count() == 0) {
        QMessageBox::information(window, window->windowTitle(),
                                 tr("Side %1 holds no data: there is nothing to save.").arg(side + 1));
        return;
    }
    QFileDialog dialog(window);
    PrepareDumpDialog(dialog, QFileDialog::AcceptSave);
    StartInSideFolder(dialog, side, QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    const QString path = dialog.selectedFiles().constFirst();
    // As after "Save As" anywhere, the side then stands for the file it was saved to, and
    // the file watch knows the contents it holds as the side's own.
    const TSaveResult result = SaveDump(dump, ToPath(path), SaveFormat(dialog.selectedNameFilter(), path));
    if (!result.Ok) {
        QMessageBox::critical(window, window->windowTitle(), SaveFailureText(path, result));
        return;
    }
    RememberSideFolder(side, path);
}

bool TSideFiles::DiscardAllowed(int first, int last)
{
    QList<int> changed;
    for (int side = first; side <= last; ++side)
        if (dumps_[side]->Loaded() && dumps_[side]->Modified())
            changed << side + 1;
    if (changed.isEmpty())
        return true;
    QWidget* window = view_.MessageParent();
    const QString text = changed.size() == 1
                             ? tr("Side %1 has changes that were not saved.\nDiscard them?").arg(changed.constFirst())
                             : tr("Sides 1 and 2 have changes that were not saved.\nDiscard them?");
    QMessageBox box(QMessageBox::Warning, window->windowTitle(), text, QMessageBox::Discard | QMessageBox::Cancel, window);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Discard;
}
