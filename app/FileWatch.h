#pragma once
// Notices when another program rewrites or removes the file a side stands for, and asks
// whether to load it again: the programmer software often reads the chip again into the
// same file while its dump is open here. It follows each side's document: whenever the
// side comes to stand for a file, by a load or a save, that file is watched against the
// fingerprint of what the side read or wrote, and what the watch finds on disk is told to
// the side's file, which owns what it means.

#include <functional>

#include <QObject>
#include <QString>
#include <QTimer>

#include "Document.h"
#include "Fingerprint.h"
#include "SideFile.h"

class TComparison;
class TSideView;
class TSideWatcher;

class TFileWatch : public QObject {
    Q_OBJECT
public:
    // reload loads path on the side again; the user has already said that the side's
    // unsaved changes may go.
    using TReload = std::function<void(int side, const QString& path)>;
    TFileWatch(TComparison& sides, TSideFile& leftFile, TSideFile& rightFile, TSideView& view, TReload reload,
               QObject* parent = nullptr);
    ~TFileWatch() override;

    // Looks at the side's file now, as the watch would soon: a save over it asks first
    // what it holds. Reads it only when its size or times have moved since the last look.
    void LookNow(int side);

private:
    enum class TNotice { None, Changed, Vanished };

    // The document may stand for another file, or for other contents of it.
    void Follow(int side, const TDumpChange& change);
    void Notice(int side, TNotice notice);
    // Tells the user of one noticed change when no other window waits for an answer.
    void TellNext();
    void AskReload(int side);
    void TellVanished(int side);

    TComparison& sides_;
    TSideFile* files_[2];
    TSideView& view_;
    TReload reload_;
    int listeners_[2] = {0, 0};
    TSideWatcher* watchers_[2];
    TNotice pending_[2] = {TNotice::None, TNotice::None};
    bool telling_ = false;  // a question or message of ours is open
    QTimer retry_;          // another window is open: look again later
};
