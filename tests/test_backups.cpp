// The first SAVE over the file a side was opened from keeps that file beside it as a
// backup: made once per opening, never over an older one, not at all when turned off in
// the grid's menu, and when it cannot be made nothing is replaced.

#include <sys/stat.h>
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
