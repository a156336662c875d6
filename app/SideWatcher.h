#pragma once
// Tells when the file a side stands for is changed or removed by another program, as when
// the programmer software reads the chip again into the same file. The file's contents
// are told apart by their fingerprint, of the bytes a load reads; the file is read for it
// only when its size or times have moved since the contents last seen.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include "Fingerprint.h"

class TSideWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSideWatcher(QObject* parent = nullptr);

    // The side now stands for path, and seen is the fingerprint of the contents it last
    // read from the file or wrote to it. The file is looked at once soon, so that a write
    // that landed since that read is told too. An empty path stops.
    void Watch(const QString& path, const TFingerprint& seen);
    // The contents last told are what the side has seen, without a word: the user has
    // chosen to keep the side as it is. Nothing is read: the look that told them took
    // their fingerprint, and a write since then is a change of its own.
    void Accept();
    // The file holds now, which the program itself has just written: not news.
    void Accept(const TFingerprint& now);
    // Looks at the file now, as the watch does once a writer has been quiet: told as
    // Changed or Vanished when it differs from what was seen. Reads the file only when its
    // size or times have moved since the contents last seen.
    void Look();
    const QString& Path() const { return path_; }

    // The file's size and times, by which a look tells that it need not read it again.
    struct TStamp {
        bool Exists = false;
        qint64 Size = 0;
        qint64 Modified = 0;  // ms since the epoch
        qint64 MetaChanged = 0;  // of its metadata, ms since the epoch
        bool operator==(const TStamp& other) const
        {
            return Exists == other.Exists && Size == other.Size && Modified == other.Modified && MetaChanged == other.MetaChanged;
        }
    };

signals:
    // The file now holds other contents than the side last saw, of fingerprint now; said
    // once for each change.
    void Changed(const TFingerprint& now);
    // path is gone; said once until it comes back.
    void Vanished(const QString& path);

private:
    void Rewatch();

    QFileSystemWatcher watcher_;
    // A writer truncates, then writes, perhaps in pieces: one look once it has been quiet
    // for a moment, not one for each piece.
    QTimer settle_;
    QString path_;
    TFingerprint seen_;
    // The stamp of the contents seen, when it can stand for them; none (Exists false)
    // while the next look must read the file.
    TStamp stamp_;
    bool gone_ = false;
};
