// Each side's open and save dialogs start in the folder that side last opened or saved a
// file in, also in a window of a later run; nothing else carries over to a new window.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QtTest/QtTest>

#include "WindowDriver.h"

namespace {

// Where the dialog a button opens starts, and the name already in its name field; the
// dialog is then cancelled.
struct DialogStart {
    QString folder;
    QString name;
};

DialogStart StartOf(TestWindow& window, QPushButton* button)
{
    DialogStart start{"(no file dialog opened)", QString()};
    ModalScript script;
    script.Then([&start](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        start.folder = dialog->directory().absolutePath();
        start.name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    window.Reactivate();
    return start;
}

// The open dialog a button opens: its selected filter when it shows, whether its Open
// button takes name typed into it (with typeIn, a filter chosen first by pressing Down
// that many times), and then it is cancelled.
struct OpenStart {
    QString filter = "(no file dialog opened)";
    bool openEnabled = false;
};

OpenStart OpenDialogStart(TestWindow& window, QPushButton* button, const QString& name, int downs = 0)
{
    OpenStart start;
    ModalScript script;
    script.Then([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        start.filter = dialog->selectedNameFilter();
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, name);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        start.openEnabled = buttons->button(QDialogButtonBox::Open)->isEnabled();
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    window.Reactivate();
    return start;
}

}  // namespace

class DialogFoldersTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir files_;

    QString Folder(const QString& name)
    {
        const QString path = files_.filePath(name);
        QDir().mkpath(path);
        return QDir(path).absolutePath();
    }

private slots:
    void initTestCase()
    {
        // main() pointed the settings at a folder of the test's own.
        QVERIFY2(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/"),
                 qPrintable(QSettings().fileName()));
        QVERIFY(files_.isValid());
        // The working folder is where a side with no folder of its own starts.
        QVERIFY(QDir::setCurrent(Folder("work")));
    }

    void init() { QSettings().clear(); }

    void saveOnSide1IsRememberedForSide1Only()
    {
        const QString opened = Folder("opened");
        const QString saved = Folder("saved");
        const QString work = Folder("work");
        WriteFile(opened + "/one.bin", SampleDump(256, 1));
        {
            TestWindow window;
            QVERIFY(window.Open(1, opened + "/one.bin"));
            QVERIFY(window.Save(1, saved + "/out.bin"));
            window.SetOrganization(1);
            // The last folder used, not the folder of the file opened, with no name from
            // another folder left in the name field.
            const DialogStart open1 = StartOf(window, window.Form()->Open1);
            QCOMPARE(open1.folder, saved);
            QVERIFY2(open1.name != "one.bin" && !open1.name.contains("opened"), qPrintable(open1.name));
            QCOMPARE(StartOf(window, window.Form()->Save1).folder, saved);
            QCOMPARE(StartOf(window, window.Form()->Open2).folder, work);
        }
        // A new window, as in a later run: only the settings are the same.
        TestWindow window;
        QCOMPARE(window.Form()->OrgItemIndex(), 0);
        QCOMPARE(StartOf(window, window.Form()->Open1).folder, saved);
        // Not where side 1 was, though Qt's own dialog last showed that folder.
        QCOMPARE(StartOf(window, window.Form()->Open2).folder, work);
        QVERIFY(window.Open(1, saved + "/out.bin"));
        QCOMPARE(StartOf(window, window.Form()->Save1).folder, saved);
        const QString other = Folder("other");
        WriteFile(other + "/two.bin", SampleDump(128, 2));
        QVERIFY(window.Open(2, other + "/two.bin"));
        QCOMPARE(StartOf(window, window.Form()->Save2).folder, other);
        QCOMPARE(StartOf(window, window.Form()->Open1).folder, saved);
    }

    void openIsRememberedToo()
    {
        const QString first = Folder("first");
        WriteFile(first + "/a.bin", SampleDump(64, 3));
        {
            TestWindow window;
            QVERIFY(window.Open(2, first + "/a.bin"));
        }
        TestWindow window;
        const DialogStart open2 = StartOf(window, window.Form()->Open2);
        QCOMPARE(open2.folder, first);
        QCOMPARE(StartOf(window, window.Form()->Open1).folder, Folder("work"));
    }

    // The first filter shows every file the program opens, so a load file's name typed in
    // is taken; the filter a side's open dialog last had is its next one, also in a later
    // run, and the other side keeps its own.
    void openFilterIsRememberedPerSide()
    {
        const QString dumps = "Dumps and load files (*.bin *.hex *.ihx *.s19 *.srec *.mot *.txt)";
        const QString intelHex = "Intel HEX (*.hex *.HEX *.ihx)";
        const QString here = Folder("loadfiles");
        WriteFile(here + "/a.bin", SampleDump(16, 5));
        WriteFile(here + "/b.hex", ":0100000041BE\n:00000001FF\n");
        WriteFile(here + "/c.s19", "S10400004177\nS9030000FC\n");
        {
            TestWindow window;
            QVERIFY(window.Open(1, here + "/a.bin"));
            for (const QString name : {"b.hex", "c.s19", "a.bin"}) {
                const OpenStart start = OpenDialogStart(window, window.Form()->Open1, name);
                QCOMPARE(start.filter, dumps);
                QVERIFY2(start.openEnabled, qPrintable(name));
            }
            // Down twice: from the first filter past the binary one to Intel HEX.
            QCOMPARE(OpenDialogStart(window, window.Form()->Open1, "b.hex", 2).filter, dumps);
            QCOMPARE(OpenDialogStart(window, window.Form()->Open1, "b.hex").filter, intelHex);
            QCOMPARE(OpenDialogStart(window, window.Form()->Open2, "b.hex").filter, dumps);
        }
        TestWindow window;
        const OpenStart start = OpenDialogStart(window, window.Form()->Open1, "b.hex");
        QCOMPARE(start.filter, intelHex);
        QVERIFY(start.openEnabled);
        QCOMPARE(OpenDialogStart(window, window.Form()->Open2, "c.s19").filter, dumps);
    }

    // A folder removed since is no place to start: the working folder is.
    void goneFolderIsNotUsed()
    {
        const QString gone = Folder("gone");
        WriteFile(gone + "/b.bin", SampleDump(64, 4));
        {
            TestWindow window;
            QVERIFY(window.Open(1, gone + "/b.bin"));
        }
        QVERIFY(QDir(gone).removeRecursively());
        TestWindow window;
        QCOMPARE(StartOf(window, window.Form()->Open1).folder, Folder("work"));
    }
};

int main(int argc, char** argv)
{
    // Never the user's own settings: a folder that lives as long as the test.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TApplication app(argc, argv);
    PrepareApplication();
    DialogFoldersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dialog_folders.moc"
