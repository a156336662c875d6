#include "FileWatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "Comparison.h"
#include "Guarded.h"
#include "Paths.h"
#include "SideView.h"
#include "SideWatcher.h"

namespace {

}  // namespace

TFileWatch::TFileWatch(TComparison& sides, TSideFile& leftFile, TSideFile& rightFile, TSideView& view, TReload reload,
                       QObject* parent)
    : QObject(parent), sides_(sides), files_{&leftFile, &rightFile}, view_(view), reload_(std::move(reload))
{
    retry_.setSingleShot(true);
    retry_.setInterval(250);
    connect(&retry_, &QTimer::timeout, this, Guarded(this, &TFileWatch::TellNext));
    for (int side = 0; side < 2; ++side) {
        watchers_[side] = new TSideWatcher(this);
        connect(watchers_[side], &TSideWatcher::Changed, this, Guarded([this, side](const TFingerprint& now) {
                    files_[side]->Looked(now);
                    Notice(side, TNotice::Changed);
                }));
        connect(watchers_[side], &TSideWatcher::Vanished, this, Guarded([this, side] {
                    files_[side]->Looked(std::nullopt);
                    Notice(side, TNotice::Vanished);
                }));
        listeners_[side] =
            sides_.Side(side).Listen([this, side](const TDumpChange& change) { Guard([&] { Follow(side, change); }); });
    }
}

TFileWatch::~TFileWatch()
{
    for (int side = 0; side < 2; ++side)
        sides_.Side(side).Unlisten(listeners_[side]);
}

void TFileWatch::LookNow(int side)
{
    watchers_[side]->Look();
}

void TFileWatch::Follow(int side, const TDumpChange& change)
{
    // A load (Reset) or a save (Status) makes the document stand for a file; edits and
    // blanking do not touch it.
    if (change.Kind != TDumpChange::Reset && change.Kind != TDumpChange::Status)
        return;
    const TSideFile& file = *files_[side];
    const QString path = file.Path().empty() ? QString() : QFileInfo(FromPath(file.Path())).absoluteFilePath();
    // Whatever the watch saw there before (a write the user kept the side over, the other
    // side's save), the file now holds what the side read or wrote, also when that is what
    // it held before those.
    pending_[side] = TNotice::None;
    watchers_[side]->Watch(path, file.Fingerprint());
    // A save over the file the other side stands for is the user's own choice, made in the
    // save dialog: the other side keeps its data, and is not asked to reload. Its file
    // learns what the file holds now, so that a save of the other side over it says so
    // before it replaces this one.
    TSideWatcher* other = watchers_[1 - side];
    if (change.Kind == TDumpChange::Status && !path.isEmpty() && other->Path() == path) {
        pending_[1 - side] = TNotice::None;
        other->Accept(file.Fingerprint());
        files_[1 - side]->Looked(file.Fingerprint());
    }
}

void TFileWatch::Notice(int side, TNotice notice)
{
    // The latest news of a file counts: a file gone is not offered for reloading, and one
    // written again after it went is.
    pending_[side] = notice;
    QTimer::singleShot(0, this, Guarded(this, &TFileWatch::TellNext));
}

void TFileWatch::TellNext()
{
    if (telling_)
        return;
    // Not over a dialog the user is answering (an open, a save, a question): once it closes.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        retry_.start();
        return;
    }
    for (int side = 0; side < 2; ++side) {
        const TNotice notice = pending_[side];
        if (notice == TNotice::None)
            continue;
        pending_[side] = TNotice::None;
        telling_ = true;
        // Whatever the answer does, the next news is told in turn.
        struct TDone {
            bool& telling;
            ~TDone() { telling = false; }
        } done{telling_};
        if (notice == TNotice::Changed)
            AskReload(side);
        else
            TellVanished(side);
        // The other side may have news too, which waited for this answer.
        QTimer::singleShot(0, this, Guarded(this, &TFileWatch::TellNext));
        return;
    }
}

void TFileWatch::AskReload(int side)
{
    const QString path = watchers_[side]->Path();
    const bool modified = sides_.Side(side).Modified();
    QWidget* window = view_.MessageParent();
    QString text = tr("%1 changed on disk. Reload side %2?").arg(QuotedPath(path), QString::number(side + 1));
    if (modified)
        text += QLatin1Char('\n') + tr("The changes on side %1 that were not saved would be lost.").arg(side + 1);
    QMessageBox box(QMessageBox::Question, window->windowTitle(), text, QMessageBox::Yes | QMessageBox::No, window);
    // Answered from the keyboard too: Alt+R or Alt+K.
    box.button(QMessageBox::Yes)->setText(tr("&Reload"));
    box.button(QMessageBox::No)->setText(tr("&Keep"));
    // Enter never throws away unsaved work.
    box.setDefaultButton(modified ? QMessageBox::No : QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
        // The answer covers the file as it is now, changed again while the box was open or not.
        if (pending_[side] == TNotice::Changed)
            pending_[side] = TNotice::None;
        watchers_[side]->Accept();
        return;
    }
    reload_(side, path);
}

void TFileWatch::TellVanished(int side)
{
    QWidget* window = view_.MessageParent();
    QMessageBox::information(window, window->windowTitle(),
                             tr("%1 is no longer on disk. Side %2 keeps its data.")
                                 .arg(QuotedPath(watchers_[side]->Path()), QString::number(side + 1)));
}
