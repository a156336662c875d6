// Dumps of the larger chips through the real window: 8 KiB, 64 KiB and 16 MiB open whole by
// OPEN and from the command line, are compared, edited by typing and saved byte for byte; a
// load file whose data sit at 0x10000 is saved back to its own addresses; and no save makes
// a file shorter without asking.

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QToolTip>
#include <QtTest/QtTest>

#include "CommandLine.h"
#include "CellLayout.h"
#include "WindowDriver.h"

namespace {

// Answers every message box while it runs, keeping each one's text: the question whether
// to make a file shorter gets `shorten`, a file dialog's "already exists" Yes, and any other
// question (a file watch's offer to load a changed file again) No.
class MessageAnswerer : public QObject {
public:
    explicit MessageAnswerer(QMessageBox::StandardButton shorten = QMessageBox::No) : shorten_(shorten)
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || answered_.contains(box))
                return;
            answered_ << box;
            Texts << box->text();
            QMessageBox::StandardButton button = QMessageBox::No;
            if (box->text().contains("shorter"))
                button = shorten_;
            else if (box->text().contains("already exists"))
                button = QMessageBox::Yes;
            QAbstractButton* pressed = box->button(button);
            if (!pressed)
                pressed = box->buttons().value(0);
            QMetaObject::invokeMethod(pressed, "click", Qt::QueuedConnection);
        });
        timer_.start(5);
    }

    QStringList Texts;

private:
    QMessageBox::StandardButton shorten_;
    QTimer timer_;
    QList<QPointer<QMessageBox>> answered_;
};

}  // namespace

class LargeDumpsTest : public WindowTestCase {
    Q_OBJECT

private:
    QString Path(const QString& name) const { return window_->Path(name); }
    TStringGrid* Grid(int side) const { return window_->Grid(side); }
    QLabel* Info(int side) const { return side == 1 ? form_->Info1 : form_->Info2; }

    int SrecCat(const QString& arguments) { return RunSrecCat(Path(QString()), arguments); }

    QString ToolTip()
    {
        QToolTip::hideText();
        const QPoint at(8, 100);
        QHelpEvent help(QEvent::ToolTip, at, form_->scrBar1->mapToGlobal(at));
        QApplication::sendEvent(form_->scrBar1, &help);
        return QToolTip::text();
    }

    // Whether the cell's text is painted in the red of a difference mark.
    bool CellRed(int side, int col, int row) { return PaintedRed(form_, Grid(side), col, row); }

    // Opens the two files on their sides the way the row asks: OPEN, or the command line.
    void OpenBoth(const QString& how, const QString& left, const QString& right)
    {
        if (how == "OPEN") {
            QVERIFY(window_->Open(1, left));
            QVERIFY(window_->Open(2, right));
            return;
        }
        const TCommandLine commandLine = ReadCommandLine({"tarvane_dump", left, right});
        QVERIFY(commandLine.OpensWindow());
        OpenCommandLineFiles(*form_, commandLine.Files);
        QTRY_VERIFY(SlotOf(1).Loaded() && SlotOf(2).Loaded());
        QVERIFY(window_->Reactivate());
    }

private slots:
    void largeDumpsOpenCompareEditAndSave_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("kind");
        QTest::newRow("8192 bytes by OPEN") << "OPEN" << 8192 << "24c64";
        QTest::newRow("8192 bytes from the command line") << "command line" << 8192 << "24c64";
        QTest::newRow("64 KiB by OPEN") << "OPEN" << 65536 << "24c512";
        QTest::newRow("64 KiB from the command line") << "command line" << 65536 << "24c512";
        // The one slow row: 16 MiB written, read twice, compared and saved.
        QTest::newRow("16 MiB from the command line") << "command line" << MaxDumpBytes << "unknown";
    }

    void largeDumpsOpenCompareEditAndSave()
    {
        QFETCH(QString, how);
        QFETCH(int, size);
        QFETCH(QString, kind);
        form_->Series->setCurrentIndex(1);  // 24cXX
        const QByteArray left = SampleDump(size, 3);
        // Bytes that differ at the start, in the middle and at the very end.
        QByteArray right = left;
        const QList<int> changed = {0x10, size / 2 + 5, size - 1};
        for (int at : changed)
            right[at] = char(~right[at]);
        OpenBoth(how, window_->Dump("left.bin", left), window_->Dump("right.bin", right));

        // Whole: every byte held, the status names the size, and the grids have its rows.
        QCOMPARE(HeldBytes(SlotOf(1)), left);
        QCOMPARE(HeldBytes(SlotOf(2)), right);
        // (The status may shorten the folder of a long path.)
        QVERIFY2(Info(1)->text().endsWith(QString("/left.bin\" open: %1 byte read").arg(size)), qPrintable(Info(1)->text()));
        QCOMPARE(form_->Kind1->text(), kind);
        QCOMPARE(Grid(1)->RowCount(), size / 16 + 1);
        QCOMPARE(Grid(2)->RowCount(), size / 16 + 1);

        // Compared: the count, and the marks on the differing cell of row 2 alone.
        QCOMPARE(ToolTip(), QString("3 bytes differ in 3 rows."));
        QVERIFY(CellRed(1, 1, 2) && CellRed(2, 1, 2));
        QVERIFY(!CellRed(1, 2, 2) && !CellRed(2, 2, 2));

        // Edited by typing: Ctrl+End, then the left side's last byte made equal to the right's.
        const int lastRow = size / 16;
        Grid(1)->setFocus();
        QTest::keyClick(Grid(1), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(16, lastRow));
        QCOMPARE(Grid(2)->Cell(16, lastRow), QString::number(uint8_t(right[size - 1]), 16).toUpper().rightJustified(2, '0'));
        TypeKeys(QString::number(uint8_t(right[size - 1]), 16).toUpper().rightJustified(2, '0'));
        QTRY_COMPARE(uint8_t(SlotOf(1).Bytes()[size - 1]), uint8_t(right[size - 1]));
        QTRY_COMPARE(ToolTip(), QString("2 bytes differ in 2 rows."));

        // Saved byte for byte, under a new name.
        QByteArray edited = left;
        edited[size - 1] = right[size - 1];
        QVERIFY(window_->Save(1, Path("saved.bin")));
        QCOMPARE(ReadFile(Path("saved.bin")), edited);
        QVERIFY2(Info(1)->text().endsWith(QString("/saved.bin\" saved: %1 byte written").arg(size)), qPrintable(Info(1)->text()));
    }

    // A load file whose data sit at 0x10000, as some programmer software writes them: it
    // opens from that address with a notice that names it, and a SAVE over it keeps its data
    // at their addresses, as srec_cat reads them back.
    void loadFileAtAnOffsetRoundTrips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("Intel HEX") << "off.hex" << "-intel";
        QTest::newRow("S-record, S2") << "off.s19" << "-motorola -address-length=3";
    }

    void loadFileAtAnOffsetRoundTrips()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        const QByteArray data = SampleDump(8192, 11);
        window_->Dump("dump.bin", data);
        QCOMPARE(SrecCat("dump.bin -binary -offset 0x10000 -o " + name + " " + format), 0);
        QString notice;
        QVERIFY(window_->Open(1, Path(name), &notice));
        QVERIFY2(notice.contains("start at address 10000"), qPrintable(notice));
        QCOMPARE(HeldBytes(SlotOf(1)), data);
        QCOMPARE(Grid(1)->Cell(1, 1), QString::number(uint8_t(data[0]), 16).toUpper().rightJustified(2, '0'));

        QString question;
        QVERIFY(window_->Save(1, Path(name), &question));
        QVERIFY2(question.contains("already exists"), qPrintable(question));
        // srec_cat's own reading of the saved file, moved down by 0x10000: raw binary from
        // address 0 on, so data anywhere else than at 0x10000 on would not give the dump.
        QCOMPARE(SrecCat(name + " " + format.section(' ', 0, 0) + " -offset -0x10000 -o back.bin -binary"), 0);
        QCOMPARE(ReadFile(Path("back.bin")), data);
    }

    // The file grew on disk after the side was opened (the programmer read a larger chip
    // into it): a SAVE over it names both sizes and asks; No leaves the file as it is, Yes
    // writes the side.
    void shorteningTheSidesOwnFileIsAsked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(QMessageBox::No);
        QTest::newRow("Yes") << int(QMessageBox::Yes);
    }

    void shorteningTheSidesOwnFileIsAsked()
    {
        QFETCH(int, answer);
        const QString path = window_->Dump("chip.bin", SampleDump(256));
        QVERIFY(window_->Open(1, path));
        const QByteArray grown = SampleDump(4096, 1);
        MessageAnswerer answerer{QMessageBox::StandardButton(answer)};
        WriteFile(path, grown);
        QTest::qWait(300);  // an offer to load it again, if the watch makes one, is declined
        QCOMPARE(HeldBytes(SlotOf(1)), SampleDump(256));
        ModalScript script;
        script.ChooseFile(path);
        QTest::mouseClick(form_->Save1, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        const QStringList asked = answerer.Texts.filter("shorter");
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains("holds 4096 bytes, side 1 only 256"), qPrintable(asked.first()));
        QCOMPARE(ReadFile(path), answer == QMessageBox::Yes ? SampleDump(256) : grown);
    }

    // A save over another file, however long, is an ordinary Save As: only the dialog's own
    // "replace it?" is asked.
    void savingOverAnotherLongerFileDoesNotAsk()
    {
        QVERIFY(window_->Open(1, window_->Dump("chip.bin", SampleDump(256))));
        const QString other = window_->Dump("other.bin", SampleDump(4096, 1));
        MessageAnswerer answerer(QMessageBox::No);
        ModalScript script;
        script.ChooseFile(other);
        QTest::mouseClick(form_->Save1, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QCOMPARE(answerer.Texts.size(), 1);
        QVERIFY2(answerer.Texts.first().contains("already exists"), qPrintable(answerer.Texts.first()));
        QCOMPARE(ReadFile(other), SampleDump(256));
    }
};

QTEST_MAIN(LargeDumpsTest)
#include "test_large_dumps.moc"
