#include "SideWatcher.h"

#include <limits>

#include <QFileInfo>

#include "Guarded.h"
#include "Paths.h"

namespace {

// What a look at the file found.
enum class TLook { Read, Unreadable };

// The fingerprint of the file's contents, as a load would read them. A file too long for
// a load has contents all the same: they count as one fingerprint of their own, which no
// file a load read can have.
TLook Look(const QString& path, TFingerprint& now)
{
    const TFileContents contents = ReadDumpFileContents(ToPath(path));
    if (contents.Ok) {
        now = FingerprintOf(contents.Bytes);
        return TLook::Read;
    }
    if (contents.Fault.Code == TFault::LoadFileTooLong) {
        now = {0, std::numeric_limits<uint64_t>::max()};
        return TLook::Read;
    }
    return TLook::Unreadable;
}

}  // namespace

TSideWatcher::TSideWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, Guarded(this, &TSideWatcher::Check));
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
    if (path_.isEmpty())
        return;
    Rewatch();
    // The side's contents were read before the watch was set: a write in between would
    // otherwise go unnoticed until the next one.
    settle_.start();
}

void TSideWatcher::Accept()
{
    if (path_.isEmpty())
        return;
    Rewatch();
    // A file gone meanwhile is still to be reported as gone.
    TFingerprint now;
    if (Look(path_, now) == TLook::Read) {
        seen_ = now;
        gone_ = false;
    }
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

void TSideWatcher::Check()
{
    if (path_.isEmpty())
        return;
    Rewatch();
    TFingerprint now;
    if (Look(path_, now) != TLook::Read) {
        // A file there that cannot be read now (being replaced, its rights changed) is not gone.
        if (QFileInfo::exists(path_) || gone_)
            return;
        gone_ = true;
        emit Vanished(path_);
        return;
    }
    gone_ = false;
    if (now == seen_)
        return;
    seen_ = now;
    emit Changed(path_);
}
