#pragma once
// Notices when another program rewrites or removes the file a side stands for, and asks
// whether to load it again: the programmer software often reads the chip again into the
// same file while its dump is open here.

#include <QObject>
#include <QString>
#include <QTimer>

class TForm1;
class TSideWatcher;

class TFileWatch : public QObject {
    Q_OBJECT
public:
    explicit TFileWatch(TForm1* form);

    // The side has just loaded path: it stands for that file as it now is.
    void Opened(int side, const QString& path);
    // The program has just written the side to path.
    void Saved(int side, const QString& path);

private:
    enum class TNotice { None, Changed, Vanished };

    void Notice(int side, TNotice notice);
    // Tells the user of one noticed change when no other window waits for an answer.
    void TellNext();
    void AskReload(int side);
    void TellVanished(int side);

    TForm1* form_;
    TSideWatcher* watchers_[2];
    TNotice pending_[2] = {TNotice::None, TNotice::None};
    bool telling_ = false;  // a question or message of ours is open
    QTimer retry_;          // another window is open: look again later
};
