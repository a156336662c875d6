// Saves and opens that fail for reasons outside the program: each shows a clear message,
// leaves the side and any file already at the path exactly as they were, and the window
// goes on working. Some faults need root (mounting a full disk), others an ordinary user
// (root reads and writes through permissions): CTest runs this twice, once as each.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QtTest/QtTest>

#include "WindowDriver.h"

class FaultsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWindow> window_;
    QString mounted_;

    // Saves side 1 to path, answering the replace question; returns the message shown.
    QString SaveExpectingFailure(const QString& path)
    {
        QString question, message;
        ModalScript script;
        script.ChooseFile(path);
        if (QFileInfo::exists(path))
            script.AnswerMessage(&question, QMessageBox::Yes);
        script.AnswerMessage(&message);
        QTest::mouseClick(window_->Form()->Save1, Qt::LeftButton);
        window_->Reactivate();
        return script.Done() ? message : QStringLiteral("(the expected dialogs did not all open)");
    }

    // After a failure the user goes on: a save elsewhere works and writes the side.
    void CheckGoesOn(const QByteArray& data)
    {
        const QString elsewhere = window_->Path("elsewhere.bin");
        QVERIFY(window_->Save(1, elsewhere));
        QCOMPARE(ReadFile(elsewhere), data);
    }

private slots:
    void init() { window_ = std::make_unique<TestWindow>(); }

    void cleanup()
    {
        if (!mounted_.isEmpty())
            ::umount(mounted_.toLocal8Bit().constData());
        mounted_.clear();
        window_.reset();
    }

    void fullDiskKeepsTheOldFile()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        const QString folder = window_->Path("small");
        QVERIFY(QDir().mkpath(folder));
        if (::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=12k") != 0)
            QSKIP("this machine does not let the test mount a file system");
        mounted_ = folder;

        const QByteArray dump = SampleDump(2048);
        QVERIFY(window_->Open(1, window_->Dump("dump.bin", dump)));
        const QByteArray old = SampleDump(1500, 5);
        const QString target = folder + "/old.bin";
        WriteFile(target, old);
        // Fill the rest of the disk, so that the new dump cannot be written beside the old.
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(512, 'x')) == 512 && filler.flush()) {
        }
        filler.close();

        const QString message = SaveExpectingFailure(target);
        QVERIFY2(message.contains("Cannot save") && message.contains("No space left on device"), qPrintable(message));
        QCOMPARE(ReadFile(target), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"filler", "old.bin"}));
        CheckGoesOn(dump);
    }

    void readOnlyFolderKeepsTheOldFile()
    {
        if (::geteuid() == 0)
            QSKIP("root writes through permissions: runs as an ordinary user");
        const QByteArray dump = SampleDump(128);
        QVERIFY(window_->Open(1, window_->Dump("dump.bin", dump)));
        const QString folder = window_->Path("locked");
        QVERIFY(QDir().mkpath(folder));
        const QByteArray old = SampleDump(300, 7);
        const QString target = folder + "/old.bin";
        WriteFile(target, old);
        QVERIFY(::chmod(folder.toLocal8Bit().constData(), 0555) == 0);

        const QString message = SaveExpectingFailure(target);
        ::chmod(folder.toLocal8Bit().constData(), 0755);
        QVERIFY2(message.contains("Cannot save") && message.contains("Permission denied"), qPrintable(message));
        QCOMPARE(ReadFile(target), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"old.bin"}));
        CheckGoesOn(dump);
    }

    // Technicians keep their original reads write-protected: a save onto one, even after
    // the replace question was answered yes, is refused and leaves it as it was.
    void writeProtectedFileIsNotReplaced_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("org");
        QTest::newRow("read-only for all, 8-bit") << 0444 << 0;
        QTest::newRow("read-only for all, 16-bit") << 0444 << 1;
        QTest::newRow("owner may only read") << 0400 << 0;
    }

    void writeProtectedFileIsNotReplaced()
    {
        if (::geteuid() == 0)
            QSKIP("root writes through permissions: runs as an ordinary user");
        QFETCH(int, mode);
        QFETCH(int, org);
        const QByteArray original = SampleDump(256);
        const QString path = window_->Dump("original.bin", original);
        QVERIFY(::chmod(path.toLocal8Bit().constData(), mode_t(mode)) == 0);
        struct stat before {};
        QVERIFY(::stat(path.toLocal8Bit().constData(), &before) == 0);
        QVERIFY(window_->Open(1, path));
        if (org == 1)
            window_->SetOrganization(1);
        ClickCell(window_->Grid(1), 1, 1);
        TypeKeys(org == 1 ? "BEEF" : "EE");
        QVERIFY(window_->Form()->Info1->text().endsWith(" *"));

        const QString message = SaveExpectingFailure(path);
        QVERIFY2(message.contains("Cannot save") && message.contains(path) && message.contains("Permission denied"),
                 qPrintable(message));
        struct stat after {};
        QVERIFY(::stat(path.toLocal8Bit().constData(), &after) == 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(int(after.st_mode & 07777), mode);
        QVERIFY(::chmod(path.toLocal8Bit().constData(), 0600) == 0);
        QCOMPARE(ReadFile(path), original);
        // The edit is still the side's, and still unsaved.
        QVERIFY2(window_->Form()->Info1->text().endsWith(" *"), qPrintable(window_->Form()->Info1->text()));
        QCOMPARE(QDir(window_->Path(QString())).entryList(QDir::Files | QDir::Hidden), QStringList({"original.bin"}));
        QByteArray edited = original;
        edited[0] = char(org == 1 ? 0xBE : 0xEE);
        if (org == 1)
            edited[1] = char(0xEF);
        CheckGoesOn(edited);
    }

    void unreadableFileIsRefused()
    {
        if (::geteuid() == 0)
            QSKIP("root reads through permissions: runs as an ordinary user");
        const QByteArray dump = SampleDump(256);
        const QString good = window_->Dump("good.bin", dump);
        QVERIFY(window_->Open(1, good));
        const QString locked = window_->Dump("locked.bin", SampleDump(128, 1));
        QVERIFY(::chmod(locked.toLocal8Bit().constData(), 0) == 0);

        QString message;
        QVERIFY(window_->Open(1, locked, &message));
        QVERIFY2(message.contains(locked) && message.contains("Permission denied"), qPrintable(message));
        QCOMPARE(window_->Form()->Info1->text(), "\"" + good + "\" open: 256 byte read");
        QCOMPARE(window_->Form()->Kind1->text(), QString("93c56"));
        const QString cells = window_->CellsDifferFrom(1, dump);
        QVERIFY2(cells.isEmpty(), qPrintable(cells));
        CheckGoesOn(dump);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    FaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_faults.moc"
