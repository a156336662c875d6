// What a name typed into the OPEN and SAVE dialogs stands for: a name that names a file is
// that file, with or without an extension; in SAVE a new name without one gets the chosen
// filter's suffix. And where the SAVE dialog starts: at the side's own file.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QtTest/QtTest>

#include "SideFile.h"
#include "WindowDriver.h"

class FileDialogsTest : public WindowTestCase {
    Q_OBJECT

private:
    QString Path(const QString& name) const { return window_->Path(name); }

    // The file dialog, with the filter whose text starts with filter chosen first (when
    // given), accepts name as typed into its name field; *offered, if given, tells whether
    // its Open or Save button could be pressed for it.
    static ModalScript::Step Type(const QString& filter, const QString& name, bool* offered = nullptr)
    {
        return [filter, name, offered](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            if (!filter.isEmpty()) {
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                int index = 0;
                while (index < dialog->nameFilters().size() && !dialog->nameFilters()[index].startsWith(filter))
                    ++index;
                if (index == dialog->nameFilters().size())
                    return false;
                types->setCurrentIndex(index);
                emit types->activated(index);
            }
            dialog->selectFile(name);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            if (offered) {
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                const auto role = dialog->acceptMode() == QFileDialog::AcceptOpen ? QDialogButtonBox::Open
                                                                                  : QDialogButtonBox::Save;
                *offered = buttons->button(role)->isEnabled();
            }
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        };
    }

    // The notice of a backup holds nothing up: it is read and closed here.
    static QString CloseBackupNotice()
    {
        QString said;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                said = box->text();
                box->close();
            }
        return said;
    }

    // Runs command in the folder, its output going to the file name there.
    bool ToolOutput(const QString& command, const QString& name)
    {
        QProcess process;
        process.setWorkingDirectory(Path(QString()));
        process.setStandardOutputFile(Path(name));
        process.startCommand(command);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

private slots:
    void openTakesTheFileTyped_data()
    {
        QTest::addColumn<QStringList>("files");   // in the folder, each with bytes of its own
        QTest::addColumn<QString>("filter");      // chosen before typing; the first one when empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");      // empty: the dialog says the file is not there
        QTest::newRow("a name beside the same name with .BIN")
            << QStringList{"chip", "chip.BIN"} << "" << "chip" << "chip";
        QTest::newRow("a file without an extension")
            << QStringList{"eeprom_noext"} << "" << "eeprom_noext" << "eeprom_noext";
        QTest::newRow("a file without an extension, all files")
            << QStringList{"eeprom_noext"} << "All files" << "eeprom_noext" << "eeprom_noext";
        // Qt's own dialog would add its default suffix, and offer a file it does not name.
        QTest::newRow("a name of no file, with .BIN beside") << QStringList{"solo.BIN"} << "" << "solo" << "";
    }

    void openTakesTheFileTyped()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        for (int i = 0; i < files.size(); ++i) {
            const QByteArray bytes = SampleDump(32 + 16 * i, i + 1);
            window_->Dump(files[i], bytes);
            // A .hex is a real Intel HEX file of them.
            if (files[i].endsWith(".hex")) {
                window_->Dump("raw", bytes);
                QVERIFY(ToolOutput(SREC_CAT " raw -binary -o - -intel", files[i]));
                QVERIFY(QFile::remove(Path("raw")));
            }
        }
        QString message;
        bool offered = false;
        ModalScript script;
        script.Then(Type(filter, Path(typed), &offered));
        if (opened.isEmpty())
            script.AnswerMessage(&message).CancelFileDialog();
        QTest::mouseClick(form_->Open1, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QCOMPARE(offered, !opened.isEmpty());
        if (opened.isEmpty()) {
            QVERIFY2(message.contains("File not found"), qPrintable(message));
            QVERIFY(!SlotOf(1).Loaded());
            return;
        }
        const int index = int(files.indexOf(opened));
        QCOMPARE(HeldBytes(SlotOf(1)), SampleDump(32 + 16 * index, index + 1));
        QCOMPARE(form_->Info1->text(), QString("\"%1\" open: %2 byte read").arg(Path(opened)).arg(32 + 16 * index));
    }

    void saveWritesTheFileTyped_data()
    {
        QTest::addColumn<QString>("opened");    // the side's own file
        QTest::addColumn<QString>("existing");  // another file in the folder, or empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("backup");       // of the side's own file, replaced
        QTest::newRow("the side's own file, without an extension") << "chip2" << "" << "chip2" << "chip2" << true;
        QTest::newRow("another file without an extension") << "chip2" << "other" << "other" << "other" << false;
        QTest::newRow("a new name without an extension") << "chip2" << "" << "fresh" << "fresh.BIN" << false;
    }

    void saveWritesTheFileTyped()
    {
        QFETCH(QString, opened);
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(bool, backup);
        const QByteArray original = SampleDump(64, 3);
        // Opened as a file named on the command line is, past the open dialog.
        form_->OpenFile(0, window_->Dump(opened, original));
        QCOMPARE(HeldBytes(SlotOf(1)), original);
        if (!existing.isEmpty())
            window_->Dump(existing, SampleDump(48, 4));
        ClickCell(Grid(1), 1, 1);
        TypeKeys("A5");
        ClickCell(Grid(1), 2, 1);
        QByteArray edited = original;
        edited[0] = char(0xA5);
        QCOMPARE(HeldBytes(SlotOf(1)), edited);

        const bool replacing = QFileInfo::exists(Path(typed));
        QString question;
        ModalScript script;
        script.Then(Type(QString(), Path(typed)));
        if (replacing)
            script.AnswerMessage(&question, QMessageBox::Yes);
        QTest::mouseClick(form_->Save1, Qt::LeftButton);
        QVERIFY(script.Done());
        const QString notice = CloseBackupNotice();
        QVERIFY(window_->Reactivate());
        if (replacing)
            QCOMPARE(question, QString("%1 already exists.\nDo you want to replace it?").arg(typed));

        QCOMPARE(ReadFile(Path(saved)), edited);
        // No other file was written beside it, and the side's own file is replaced only
        // when it is the one typed.
        QStringList expected{opened, saved};
        if (!existing.isEmpty())
            expected << existing;
        if (backup)
            expected << opened + ".bak";
        expected.removeDuplicates();
        expected.sort();
        QCOMPARE(QDir(Path(QString())).entryList(QDir::Files, QDir::Name), expected);
        if (saved != opened)
            QCOMPARE(ReadFile(Path(opened)), original);
        if (backup) {
            QCOMPARE(ReadFile(Path(opened + ".bak")), original);
            QCOMPARE(notice, QString("The file replaced was kept as \"%1\".").arg(Path(opened + ".bak")));
        } else {
            QCOMPARE(notice, QString());
        }
        // The status names the file saved (a long folder may be shortened in the line).
        QVERIFY2(form_->Info1->text().endsWith("/" + saved + "\" saved: 64 byte written"), qPrintable(form_->Info1->text()));
        QCOMPARE(form_->Info1->toolTip().section('\n', 0, 0), Path(saved));
    }

    void saveStartsAtTheSideFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tool");  // writes the file from the bytes of "raw"; none for raw binary
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("filter");
        QTest::newRow("raw binary, lower case")
            << "chip.bin" << "" << int(TDumpFormat::Raw) << QString::fromUtf8("Бинарный файл (*.BIN)");
        QTest::newRow("Intel HEX") << "chip.HEX" << SREC_CAT " raw -binary -o - -intel" << int(TDumpFormat::IntelHex)
                                   << "Intel HEX (*.hex *.HEX *.ihx)";
        QTest::newRow("S-record") << "chip.srec" << SREC_CAT " raw -binary -o - -motorola" << int(TDumpFormat::SRecord)
                                  << "Motorola S-record (*.s19 *.srec *.mot)";
        QTest::newRow("hex-dump text") << "chip.txt" << "hexdump -C raw" << int(TDumpFormat::HexDumpText)
                                       << "Hex dump text (*.txt)";
    }

    // The dialog shows the file it would replace, and accepted as it starts replaces that
    // file in the format it was read in.
    void saveStartsAtTheSideFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, tool);
        QFETCH(int, format);
        QFETCH(QString, filter);
        const QByteArray bytes = SampleDump(80, 5);
        window_->Dump("raw", bytes);
        if (tool.isEmpty())
            window_->Dump(name, bytes);
        else
            QVERIFY(ToolOutput(tool, name));
        // Other files of the folder, which one filter or another shows.
        window_->Dump("other.BIN", SampleDump(16, 1));
        window_->Dump("other.hex", ":00000001FF\n");
        window_->Dump("other.mot", "S9030000FC\n");
        window_->Dump("other.txt", "00000000  01 02\n");
        const QByteArray file = ReadFile(Path(name));
        QVERIFY(window_->Open(1, Path(name)));
        QCOMPARE(int(form_->SideFile(0).Format()), format);
        ClickCell(Grid(1), 3, 2);
        TypeKeys("5C");
        ClickCell(Grid(1), 4, 2);
        QByteArray edited = bytes;
        edited[18] = char(0x5C);

        QString folder, field, selected, question;
        QStringList listed;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            // The folder is read in the background: wait until its files show, two in each
            // filter.
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            const QModelIndex root = view->rootIndex();
            if (view->model()->rowCount(root) < 2)
                return false;
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                listed << view->model()->index(row, 0, root).data().toString();
            folder = dialog->directory().absolutePath();
            field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            selected = dialog->selectedNameFilter();
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
        script.AnswerMessage(&question, QMessageBox::Yes);
        QTest::mouseClick(form_->Save1, Qt::LeftButton);
        QVERIFY(script.Done());
        CloseBackupNotice();
        QVERIFY(window_->Reactivate());
        QCOMPARE(folder, QDir(Path(QString())).absolutePath());
        QCOMPARE(field, name);
        QCOMPARE(selected, filter);
        QVERIFY2(listed.contains(name), qPrintable(listed.join(", ")));
        QCOMPARE(question, QString("%1 already exists.\nDo you want to replace it?").arg(name));

        // Read back on the other side: the same bytes, the same format.
        QVERIFY(window_->Open(2, Path(name)));
        QCOMPARE(HeldBytes(SlotOf(2)), edited);
        QCOMPARE(int(form_->SideFile(1).Format()), format);
        QCOMPARE(ReadFile(Path(name + ".bak")), file);
    }
};

int main(int argc, char** argv)
{
    // Never the user's own settings: a folder that lives as long as the test.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TApplication app(argc, argv);
    PrepareApplication();
    FileDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_file_dialogs.moc"
