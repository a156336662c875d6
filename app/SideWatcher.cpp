#include "SideWatcher.h"

#include "Guarded.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A dump's own file is small; a larger one is compared by its first part and its size,
// which is enough to tell that it was written again.
constexpr qint64 CompareLimit = 1 << 20;

// The first part of the file, then its size: two files read alike only when both agree.
bool ReadContents(const QString& path, QByteArray& contents)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    contents = file.read(CompareLimit);
    contents.append('\0').append(QByteArray::number(file.size()));
    return true;
}

}  // namespace

TSideWatcher::TSideWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, Guarded(this, &TSideWatcher::Check));
    // The watch on the file sees it written in place; the one on its folder sees it removed,
    // or replaced by a rename as an atomic save does.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
}

void TSideWatcher::Watch(const QString& path)
{
    settle_.stop();
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    known_.clear();
    gone_ = false;
    if (path_.isEmpty())
        return;
    Rewatch();
    gone_ = !ReadContents(path_, known_);
}

void TSideWatcher::Accept()
{
    if (path_.isEmpty())
        return;
    Rewatch();
    // A file gone meanwhile is still to be reported as gone.
    QByteArray now;
    if (ReadContents(path_, now)) {
        known_ = now;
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
    QByteArray now;
    if (!ReadContents(path_, now)) {
        // A file there that cannot be read now (being replaced, its rights changed) is not gone.
        if (QFileInfo::exists(path_) || gone_)
            return;
        gone_ = true;
        emit Vanished(path_);
        return;
    }
    gone_ = false;
    if (now == known_)
        return;
    known_ = now;
    emit Changed(path_);
}
