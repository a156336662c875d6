#include "SideWatcher.h"

#include <limits>

#include <QDateTime>
#include <QFileInfo>

#include "DumpFile.h"
#include "Faults.h"
#include "Guarded.h"
#include "Paths.h"

namespace {

// What a look at the file found.
enum class TLook { Read, Unreadable };

// The fingerprint of the file's contents, as a load would read them. A file too long for
// a load has contents all the same: they count as one fingerprint of their own, which no
// file a load read can have.
TLook LookAt(const QString& path, TFingerprint& now)
{
    const TFileContents contents = ReadDumpFileContents(ToPath(path));
    if (contents.Ok) {
        now = FingerprintOf(contents.Bytes);
        return TLook::Read;
    }
    if (contents.Fault.Code() == TFault::LoadFileTooLong) {
        now = {0, std::numeric_limits<uint64_t>::max()};
        return TLook::Read;
    }
    return TLook::Unreadable;
}

// A write less than this long before a look may share its modification time with the
// write before it, or have raced the read the look stands for.
constexpr qint64 StampSettledMs = 2000;

TSideWatcher::TStamp StampOf(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified().toMSecsSinceEpoch(), info.metadataChangeTime().toMSecsSinceEpoch()};
}

// A stamp that can stand for the contents read at its time: its times lie far enough in
// the past that any later write, even of the same size, leaves another.
bool Settled(const TSideWatcher::TStamp& stamp)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    return stamp.Exists && now - stamp.Modified >= StampSettledMs && now - stamp.MetaChanged >= StampSettledMs;
}

}  // namespace

TSideWatcher::TSideWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, Guarded(this, &TSideWatcher::Look));
    // The watch on the file sees it written in place; the one on its folder sees it removed,
    // or replaced by a rename as an atomic save does.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, Guarded([this] { settle_.start(); }));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, Guarded([this] { settle_.start(); }));
}

void TSideWatcher::Watch(const QString& path, const TFingerprint& seen)
{
    settle_.stop();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    seen_ = seen;
    gone_ = false;
    stamp_ = {};
    if (path_.isEmpty())
        return;
    // A file last written well before now was not written during the read that gave seen:
    // its stamp stands for seen, and the look below need not read it again.
    const TStamp stamp = StampOf(path_);
    if (Settled(stamp))
        stamp_ = stamp;
    Rewatch();
    // The side's contents were read before the watch was set: a write in between would
    // otherwise go unnoticed until the next one.
    settle_.start();
}

void TSideWatcher::Accept()
{
    if (path_.isEmpty())
        return;
    // The stamp the last look left stands for the contents it told: a write after that
    // look leaves another, and is told at the next.
    Rewatch();
}

void TSideWatcher::Accept(const TFingerprint& now)
{
    if (path_.isEmpty())
        return;
    Rewatch();
    seen_ = now;
    gone_ = false;
    // Just written, so no stamp of it is settled yet: the next look reads the file.
    stamp_ = {};
}

void TSideWatcher::Rewatch()
{
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_.directories().contains(folder) && QFileInfo::exists(folder))
        watcher_.addPath(folder);
    // A file replaced by a rename is a new file: a watch left on the old one, which another
    // program may still hold open, would not see the new one written in place. The watch is
    // set afresh before each look, so a change after the look is always seen.
    if (watcher_.files().contains(path_))
        watcher_.removePath(path_);
    if (QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

void TSideWatcher::Look()
{
    if (path_.isEmpty())
        return;
    Rewatch();
    // The file is read, and its fingerprint taken, only when its size or times have moved
    // since the contents last seen: a change elsewhere in its folder, or a touch of the
    // folder, costs no read of a large dump. The stamp is taken before the read, so that a
    // write during it leaves a stamp that differs at the next look.
    const TStamp stamp = StampOf(path_);
    if (stamp_.Exists && stamp == stamp_ && !gone_)
        return;
    TFingerprint now;
    if (LookAt(path_, now) != TLook::Read) {
        stamp_ = {};
        // A file there that cannot be read now (being replaced, its rights changed) is not gone.
        if (QFileInfo::exists(path_) || gone_)
            return;
        gone_ = true;
        emit Vanished(path_);
        return;
    }
    gone_ = false;
    stamp_ = Settled(stamp) ? stamp : TStamp();
    if (now == seen_)
        return;
    seen_ = now;
    emit Changed(now);
}
