#pragma once
// Tells when the file a side stands for is changed or removed by another program, as when
// the programmer software reads the chip again into the same file. The file's contents
// are told apart by their fingerprint, of the bytes a load reads.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "DumpModel.h"

class TSideWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSideWatcher(QObject* parent = nullptr);

    // The side now stands for path, and seen is the fingerprint of the contents it last
    // read from the file or wrote to it. The file is looked at once soon, so that a write
    // that landed since that read is told too. An empty path stops.
    void Watch(const QString& path, const TFingerprint& seen);
    // The file's contents as they are now are what the side has seen, without a word: the
    // user has chosen to keep the side as it is, or the program itself has just written them.
    void Accept();
    const QString& Path() const { return path_; }

signals:
    // path now holds other contents than the side last saw; said once for each change.
    void Changed(const QString& path);
    // path is gone; said once until it comes back.
    void Vanished(const QString& path);

private:
    void Check();
    void Rewatch();

    QFileSystemWatcher watcher_;
    // A writer truncates, then writes, perhaps in pieces: one look once it has been quiet
    // for a moment, not one for each piece.
    QTimer settle_;
    QString path_;
    TFingerprint seen_;
    bool gone_ = false;
};
