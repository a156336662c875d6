#pragma once
// Tells when the file a side stands for is changed or removed by another program, as when
// the programmer software reads the chip again into the same file.

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class TSideWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSideWatcher(QObject* parent = nullptr);

    // The side now stands for path, and the file's contents as they are now are what the
    // side has seen (after an open, a save, or a change the user answered). Empty stops.
    void Watch(const QString& path);
    // The file's contents as they are now are what the side has seen, without a word: the
    // program itself has just written them.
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
    QByteArray known_;
    bool gone_ = false;
};
