#include "FileWatch.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "Guarded.h"
#include "Main.h"
#include "SideWatcher.h"

namespace {

QString Quoted(const QString& path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
}

}  // namespace

TFileWatch::TFileWatch(TForm1* form) : QObject(form), form_(form)
{
    retry_.setSingleShot(true);
    retry_.setInterval(250);
    connect(&retry_, &QTimer::timeout, this, Guarded(this, &TFileWatch::TellNext));
    for (int side = 0; side < 2; ++side) {
        watchers_[side] = new TSideWatcher(this);
        connect(watchers_[side], &TSideWatcher::Changed, this, Guarded([this, side] { Notice(side, TNotice::Changed); }));
        connect(watchers_[side], &TSideWatcher::Vanished, this, Guarded([this, side] { Notice(side, TNotice::Vanished); }));
    }
}

void TFileWatch::Opened(int side, const QString& path)
{
    pending_[side] = TNotice::None;
    watchers_[side]->Watch(path);
}

void TFileWatch::Saved(int side, const QString& path)
{
    Opened(side, path);
    // A save over the file the other side stands for is the user's own choice, made in the
    // save dialog: the other side keeps its data, and is not asked about it.
    TSideWatcher* other = watchers_[1 - side];
    if (other->Path() == QFileInfo(path).absoluteFilePath()) {
        pending_[1 - side] = TNotice::None;
        other->Accept();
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
        if (notice == TNotice::Changed)
            AskReload(side);
        else
            TellVanished(side);
        telling_ = false;
        // The other side may have news too, which waited for this answer.
        QTimer::singleShot(0, this, Guarded(this, &TFileWatch::TellNext));
        return;
    }
}

void TFileWatch::AskReload(int side)
{
    const QString path = watchers_[side]->Path();
    const bool modified = form_->sides_[side].History.Modified();
    QString text = tr("%1 changed on disk. Reload side %2?").arg(Quoted(path), QString::number(side + 1));
    if (modified)
        text += QLatin1Char('\n') + tr("The changes on side %1 that were not saved would be lost.").arg(side + 1);
    QMessageBox box(QMessageBox::Question, form_->windowTitle(), text, QMessageBox::Yes | QMessageBox::No, form_);
    box.button(QMessageBox::Yes)->setText(tr("Reload"));
    box.button(QMessageBox::No)->setText(tr("Keep"));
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
    // The user has just said the side's changes may go: OPEN's own question is not asked again.
    form_->OpenFile(side, path, false);
}

void TFileWatch::TellVanished(int side)
{
    QMessageBox::information(form_, form_->windowTitle(),
                             tr("%1 is no longer on disk. Side %2 keeps its data.")
                                 .arg(Quoted(watchers_[side]->Path()), QString::number(side + 1)));
}
