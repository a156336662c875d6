// The first SAVE over the file a side was opened from keeps that file beside it as a
// backup: made once per opening, never over an older one, not at all when turned off in
// the grid's menu, and when it cannot be made nothing is replaced.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QtTest/QtTest>

#include "WindowDriver.h"

class BackupsTest : public WindowTestCase {
    Q_OBJECT

private:
    QString Path(const QString& name) const { return window_->Path(name); }

    // SAVE on the side to path, over the file there: the dialog's question is answered Yes
    // and the message after the save, if any, kept in *message.
    void SaveOver(int side, const QString& path, QString* message, bool refused = false)
    {
        QString question;
        ModalScript script;
        script.ChooseFile(path).AnswerMessage(&question, QMessageBox::Yes);
        if (refused)
            script.AnswerMessage(message);
        QTest::mouseClick(side == 1 ? form_->Save1 : form_->Save2, Qt::LeftButton);
        QVERIFY(script.Done());
        // The notice of a backup holds nothing up: it is read and closed here. A refusal
        // is a message box of its own.
        QString said;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                said = box->text();
                box->close();
            }
        if (message && !refused)
            *message = said;
        QVERIFY(window_->Reactivate());
        QVERIFY2(question.contains("already exists"), qPrintable(question));
    }

    void Edit(int side, const QString& keys)
    {
        ClickCell(window_->Grid(side), 2, 1);
        TypeKeys(keys);
    }

    QStringList Backups() const
    {
        return QDir(Path(QString())).entryList({"*.bak"}, QDir::Files, QDir::Name);
    }

    static mode_t ModeOf(const QString& path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // A process id that no process has now: a child that has ended and been reaped.
    static pid_t EndedProcess()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        int status = 0;
        ::waitpid(child, &status, 0);
        return child;
    }

private slots:
    void initTestCase() { QSettings().clear(); }

    void backupMadeOncePerOpening()
    {
        const QByteArray first = SampleDump(128, 1);
        const QString dump = window_->Dump("chip.bin", first);
        QVERIFY(window_->Open(1, dump));
        Edit(1, "a1");
        const QByteArray saved1 = HeldBytes(SlotOf(1));
        QString message;
        SaveOver(1, dump, &message);
        QCOMPARE(ReadFile(dump), saved1);
        QCOMPARE(Backups(), QStringList({"chip.bin.bak"}));
        QCOMPARE(ReadFile(Path("chip.bin.bak")), first);
        QVERIFY2(message.contains(Path("chip.bin.bak")), qPrintable(message));

        // A second save of the same opening keeps no second backup.
        Edit(1, "b2");
        SaveOver(1, dump, nullptr);
        QCOMPARE(Backups(), QStringList({"chip.bin.bak"}));
        QCOMPARE(ReadFile(Path("chip.bin.bak")), first);

        // Opened again, the file is backed up again, beside the older backup.
        const QByteArray saved2 = ReadFile(dump);
        QVERIFY(window_->Open(1, dump));
        Edit(1, "c3");
        message.clear();
        SaveOver(1, dump, &message);
        QCOMPARE(Backups(), QStringList({"chip.bin.1.bak", "chip.bin.bak"}));
        QCOMPARE(ReadFile(Path("chip.bin.bak")), first);
        QCOMPARE(ReadFile(Path("chip.bin.1.bak")), saved2);
        QVERIFY2(message.contains(Path("chip.bin.1.bak")), qPrintable(message));
    }

    // A save to another file replaces nothing the side was opened from: no backup.
    void noBackupForAnotherFile()
    {
        const QString dump = window_->Dump("chip.bin", SampleDump(64, 2));
        const QString other = window_->Dump("other.bin", SampleDump(64, 3));
        QVERIFY(window_->Open(2, dump));
        Edit(2, "11");
        SaveOver(2, other, nullptr);
        QCOMPARE(Backups(), QStringList());
    }

    void turnedOffInTheMenu()
    {
        const QString dump = window_->Dump("chip.bin", SampleDump(64, 4));
        QVERIFY(window_->Open(1, dump));
        bool enabled = false;
        QVERIFY(window_->ContextMenu(1, 1, 1, "Keep a backup of the file replaced", &enabled));
        QVERIFY(enabled);
        QVERIFY(!QSettings().value("Backups/Keep", true).toBool());
        Edit(1, "22");
        SaveOver(1, dump, nullptr);
        QCOMPARE(Backups(), QStringList());
        // Turned on again, for a later run too.
        QVERIFY(window_->ContextMenu(1, 1, 1, "Keep a backup of the file replaced", &enabled));
        QVERIFY(QSettings().value("Backups/Keep", false).toBool());
    }

    // The folder takes no new file, so the backup cannot be made: the file is not replaced.
    void refusedWithoutLossInAReadOnlyFolder()
    {
        if (::geteuid() == 0)
            QSKIP("root writes through permissions: runs as an ordinary user");
        const QByteArray first = SampleDump(64, 5);
        const QString folder = Path("locked");
        QVERIFY(QDir().mkpath(folder));
        const QString dump = folder + "/chip.bin";
        WriteFile(dump, first);
        // The file itself may be written; its folder may not take a new one.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        QVERIFY(window_->Open(1, dump));
        Edit(1, "33");
        QString message;
        SaveOver(1, dump, &message, true);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        QVERIFY2(message.contains("Cannot keep a backup of") && message.contains("Nothing was saved"),
                 qPrintable(message));
        QCOMPARE(ReadFile(dump), first);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"chip.bin"}));
        QVERIFY(SlotOf(1).Modified());
    }

    // A save refused for a file the user may not write leaves no backup of it behind.
    void refusedSaveLeavesNoBackup()
    {
        if (::geteuid() == 0)
            QSKIP("root writes through permissions: runs as an ordinary user");
        const QByteArray first = SampleDump(64, 6);
        const QString dump = window_->Dump("chip.bin", first);
        QVERIFY(QFile::setPermissions(dump, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(window_->Open(1, dump));
        Edit(1, "44");
        QString message;
        SaveOver(1, dump, &message, true);
        QVERIFY2(message.contains("Cannot save"), qPrintable(message));
        QCOMPARE(ReadFile(dump), first);
        QCOMPARE(Backups(), QStringList());
    }

    // The programmer software writes a new read of the chip into the file after a save
    // over it, and the user keeps the side as it is: the next save over the file says
    // first that it replaces that read, and keeps it as a backup beside the first one.
    void newReadKeptIsBackedUpBeforeASave()
    {
        const QByteArray first = SampleDump(128, 1);
        const QString dump = window_->Dump("chip.bin", first);
        QVERIFY(window_->Open(1, dump));
        Edit(1, "a1");
        SaveOver(1, dump, nullptr);
        QCOMPARE(Backups(), QStringList({"chip.bin.bak"}));

        const QByteArray newRead = SampleDump(128, 60);
        QString reload;
        {
            ModalScript keep;
            keep.AnswerMessage(&reload, QMessageBox::No);
            WriteFile(dump, newRead);
            QTRY_VERIFY_WITH_TIMEOUT(keep.Done(), 5000);
        }
        QVERIFY2(reload.contains("changed on disk"), qPrintable(reload));
        QVERIFY(window_->Reactivate());
        QCOMPARE(ReadFile(dump), newRead);

        Edit(1, "b2");
        const QByteArray edited = HeldBytes(SlotOf(1));
        QStringList asked;
        const auto save = [&](QMessageBox::StandardButton answer) {
            asked.clear();
            QString replace;
            QString told;
            ModalScript script;
            script.ChooseFile(dump).AnswerMessage(&replace, QMessageBox::Yes).AnswerMessage(&told, answer);
            QTest::mouseClick(form_->Save1, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(script.Done(), 12000);
            asked << replace << told;
        };
        // No: nothing is written, no backup is kept.
        save(QMessageBox::No);
        QVERIFY2(asked.value(1).contains("changed on disk since side 1 read or saved it"), qPrintable(asked.join('|')));
        QCOMPARE(ReadFile(dump), newRead);
        QCOMPARE(Backups(), QStringList({"chip.bin.bak"}));
        QVERIFY(window_->Reactivate());

        save(QMessageBox::Yes);
        QVERIFY2(asked.value(1).contains("changed on disk since side 1 read or saved it"), qPrintable(asked.join('|')));
        const QString notice = BackupNotice();
        QVERIFY2(notice.contains(Path("chip.bin.1.bak")), qPrintable(notice));
        QCOMPARE(ReadFile(dump), edited);
        QCOMPARE(Backups(), QStringList({"chip.bin.1.bak", "chip.bin.bak"}));
        QCOMPARE(ReadFile(Path("chip.bin.1.bak")), newRead);
        QCOMPARE(ReadFile(Path("chip.bin.bak")), first);
        QVERIFY(window_->Reactivate());
    }

    // A dump only its owner may read keeps that in its backup.
    void backupKeepsTheModeOfTheFileReplaced_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("600") << 0600;
        QTest::newRow("640") << 0640;
        QTest::newRow("664") << 0664;
    }

    void backupKeepsTheModeOfTheFileReplaced()
    {
        QFETCH(int, mode);
        const QByteArray first = SampleDump(64, 7);
        const QString dump = window_->Dump("chip.bin", first);
        QVERIFY(::chmod(QFile::encodeName(dump).constData(), mode_t(mode)) == 0);
        QVERIFY(window_->Open(1, dump));
        Edit(1, "55");
        SaveOver(1, dump, nullptr);
        QCOMPARE(Backups(), QStringList({"chip.bin.bak"}));
        QCOMPARE(ReadFile(Path("chip.bin.bak")), first);
        QCOMPARE(int(ModeOf(Path("chip.bin.bak"))), mode);
        QCOMPARE(int(ModeOf(dump)), mode);
    }

    // A save killed while it wrote leaves its temporary file behind; the next save into
    // that folder removes it. Files of the same look that are not a save's left over stay:
    // another program's, and one of a save still running.
    void leftoverOfASaveKilledIsRemoved()
    {
        const QString dump = window_->Dump("chip.bin", SampleDump(64, 8));
        const QString ended = QString::number(EndedProcess());
        const QString running = QString::number(::getpid());
        const QStringList leftovers = {".chip.bin.tarvane_dump-" + ended + "-123456.tmp",
                                       ".chip.bin.bak.tarvane_dump-" + ended + "-42.tmp",
                                       ".other.hex.tarvane_dump-" + ended + "-7.tmp"};
        const QStringList others = {".chip.bin.tmp123456", ".chip.bin.tarvane_dump-" + running + "-5.tmp",
                                    "chip.bin.tarvane_dump-" + ended + "-9.tmp",
                                    ".chip.bin.tarvane_dump-x" + ended + "-9.tmp"};
        for (const QString& name : leftovers + others)
            WriteFile(Path(name), QByteArray(4096, 'x'));
        QVERIFY(window_->Open(1, dump));
        Edit(1, "66");
        QVERIFY(window_->Save(1, Path("saved.bin")));
        for (const QString& name : leftovers)
            QVERIFY2(!QFileInfo::exists(Path(name)), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(QFileInfo::exists(Path(name)), qPrintable(name));
        QCOMPARE(ReadFile(Path("saved.bin")), HeldBytes(SlotOf(1)));
    }

private:
    // The text of the backup notice shown, which is then closed; empty while none shows.
    static QString BackupNotice()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && !box->isModal()) {
                const QString text = box->text();
                box->close();
                return text;
            }
        return QString();
    }
};

int main(int argc, char** argv)
{
    // Never the user's own settings: a folder that lives as long as the test.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TApplication app(argc, argv);
    PrepareApplication();
    BackupsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_backups.moc"
