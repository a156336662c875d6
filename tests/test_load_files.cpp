// Intel HEX and S-record files through the real window: files that srec_cat makes open to
// the bytes they were made from, by OPEN, by a drop and from the command line; broken
// ones are refused with the line and the fault and change nothing; saves in each format
// read back in srec_cat to the bytes of the side.

#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QUrl>
#include <QtTest/QtTest>

#include "CommandLine.h"
#include "SideFile.h"
#include "WindowDriver.h"

namespace {

// A piece of the raw fixture a load file holds: its bytes [from, from + count) at address.
struct Piece {
    qint64 address;
    // An index into raw, apart from address, because a row may place the same bytes elsewhere:
    // {0x10000, 0, 16} is the first 16 bytes of raw found at address 0x10000.
    int from;
    int count;
};

}  // namespace
// QTest::addColumn and QFETCH need the list known as a metatype. The macro specialises a Qt
// template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Piece>)

class LoadFilesTest : public WindowTestCase {
    Q_OBJECT

private:
    // With an empty name this stands for the folder itself, which SrecCat, ToolOutput and
    // commandLineOpensBothSides use as the working folder.
    QString Path(const QString& name) const { return window_->Path(name); }

    // srec_cat with these arguments, in the test's folder; its status.
    int SrecCat(const QString& arguments) { return RunSrecCat(Path(QString()), arguments); }

    // Sides count from 1 here and in SlotOf, Grid, Open and Save; form_->SideFile counts from 0.
    QLabel* Info(int side) const { return side == 1 ? form_->Info1 : form_->Info2; }

    // A drop of the file on the side's grid, as the file manager gives it.
    void Drop(int side, const QString& path)
    {
        // The events keep only a pointer to the data. sendEvent returns after delivery, so data on
        // the stack lives long enough.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget* viewport = window_->Grid(side)->viewport();
        const QPoint at = viewport->rect().center();
        // The enter event has to come first: Qt routes a drop to the widget that accepted the
        // drag, so a drop sent alone would reach no target.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }

    // Opens path on the side the way the row asks: OPEN, a drop, or the command line.
    void OpenBy(const QString& how, int side, const QString& path, QString* message)
    {
        // Open runs the dialog and any notice itself; the other two ways need their own script and
        // waits below. A QVERIFY that fails in here leaves only this helper, and the calling test
        // runs on with the failure recorded.
        if (how == "OPEN") {
            QVERIFY(window_->Open(side, path, message));
            return;
        }
        ModalScript script;
        // A null message means the caller expects no notice, so no step is queued for one.
        if (message)
            script.AnswerMessage(message);
        if (how == "drop") {
            Drop(side, path);
        } else {
            // The position in the argument list picks the side, so a file meant for side 2 needs
            // one before it. left.bin fills that place, and the test has to write it before
            // calling.
            const TCommandLine commandLine = ReadCommandLine(side == 1 ? QStringList{"tarvane_dump", path}
                                                                       : QStringList{"tarvane_dump", Path("left.bin"), path});
            QVERIFY(commandLine.OpensWindow());
            OpenCommandLineFiles(*form_, commandLine.Files);
        }
        // The file may be loaded and its notice shown only after the drop or the command-line call
        // has returned, so both are waited for with the event loop running before the window is
        // made active again.
        QTRY_VERIFY(SlotOf(side).Loaded());
        QTRY_VERIFY(script.Done());
        QVERIFY(window_->Reactivate());
    }

    // The save dialog, answered as a user does: a filter picked from its list (item filter,
    // 0 for none), then a name typed.
    bool SaveAs(int side, int filter, const QString& name)
    {
        // The step is queued before the click, because the click does not return until the dialog
        // it opens is closed.
        ModalScript script;
        script.Then([filter, name](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            // Each Down moves one filter on from the binary one selected at first, so 1 is Intel
            // HEX, 2 is S-record and 3 is hex-dump text, in the order dialogsOfferTheFormats
            // checks.
            types->setFocus();
            for (int i = 0; i < filter; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            // The name goes in after the filter is chosen: in a save dialog, QFileDialog swaps the
            // extension of the name shown when the filter changes, which would spoil a row such as
            // .bin typed under the S-record filter.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            // accept is protected in QFileDialog, hence the call by name. Queued, it runs after
            // this step has returned rather than closing the dialog from inside it.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
        QTest::mouseClick(side == 1 ? form_->Save1 : form_->Save2, Qt::LeftButton);
        return script.Done() && window_->Reactivate();
    }

    // The name filters a side's OPEN or SAVE dialog offers, its dialog then cancelled.
    QStringList DialogFilters(QPushButton* button)
    {
        QStringList filters;
        ModalScript script;
        script.Then([&filters](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            filters = dialog->nameFilters();
            // The selected filter is put in front, so it appears twice in the result: once as the
            // choice and once at its place in the list. If no file dialog came up, the result is
            // an empty list, which no caller's expectation matches.
            filters.prepend(dialog->selectedNameFilter());
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        window_->Reactivate();
        return filters;
    }

private slots:
    void madeFilesOpenToTheirBytes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QList<Piece>>("pieces");
        QTest::addColumn<bool>("reversed");
        // In srec_cat's arguments a format or filter applies to the input named before it, so rows
        // append -crop and -offset after this text to shape that one input.
        const QString raw = "raw.bin -binary";
        // 128 and 129 stand on both sides of a full last record: with 16 or 32 bytes to a record,
        // 129 leaves one byte over. 1 is a file with a single data byte.
        for (int size : {1, 16, 128, 129, 2048, 2100}) {
            QTest::addRow("Intel HEX, %d bytes", size) << "OPEN" << size << "made.hex" << raw << "-intel"
                                                       << QList<Piece>{{0, 0, size}} << false;
            QTest::addRow("S-record, %d bytes", size) << "OPEN" << size << "made.s19" << raw << "-motorola"
                                                      << QList<Piece>{{0, 0, size}} << false;
        }
        // The ends of the crop ranges are exclusive, so the pieces hold 16, 64 and 1 bytes. The
        // side spans 0x101 = 257 bytes, of which 257 - 81 = 176 are filled with FF. The size of
        // 272 makes raw reach past offset 0x100.
        QTest::newRow("Intel HEX with holes")
            << "OPEN" << 272 << "made.ihx" << "raw.bin -binary -crop 0 0x10 0x40 0x80 0x100 0x101" << "-intel"
            << QList<Piece>{{0, 0, 0x10}, {0x40, 0x40, 0x40}, {0x100, 0x100, 1}} << false;
        // There is one piece and no gap inside it, so nothing is filled; the side starts at 0x20
        // and holds 0xE0 = 224 bytes. The .dump name gives no hint, so the format has to be found
        // from the content.
        QTest::newRow("S2 records with a hole at the start, not named as a load file")
            << "OPEN" << 256 << "made.dump" << "raw.bin -binary -crop 0x20 0x100" << "-motorola -address-length=3"
            << QList<Piece>{{0x20, 0x20, 0xE0}} << false;
        // Blocks of 16 bytes make 32 data records to reverse. Rows with reversed set stay below
        // 0x10000, because an Intel HEX data record takes its upper address from the last 02 or 04
        // record before it.
        QTest::newRow("Intel HEX, records out of order")
            << "OPEN" << 512 << "made.hex" << raw << "-intel -output-block-size=16" << QList<Piece>{{0, 0, 512}} << true;
        QTest::newRow("S-record, records out of order")
            << "OPEN" << 300 << "made.srec" << raw << "-motorola" << QList<Piece>{{0, 0, 300}} << true;
        // Two inputs are joined: all of raw at 0, and its first 16 bytes again at 0x10000. The
        // side spans 0x10010 = 65552 bytes, and 65552 - 1040 = 64512 of them are filled.
        QTest::newRow("Intel HEX, 02 records and data at 0x10000")
            << "OPEN" << 1024 << "made.hex" << "raw.bin -binary raw.bin -binary -crop 0 16 -offset 0x10000"
            << "-intel -address-length=3" << QList<Piece>{{0, 0, 1024}, {0x10000, 0, 16}} << false;
        // The span here is 0x30010 = 196624 bytes for 144 bytes of data, the largest side in this
        // table.
        QTest::newRow("Intel HEX, 04 records and data at 0x30000")
            << "OPEN" << 128 << "made.hex" << "raw.bin -binary raw.bin -binary -crop 0 16 -offset 0x30000" << "-intel"
            << QList<Piece>{{0, 0, 128}, {0x30000, 0, 16}} << false;
        QTest::newRow("S3 records, S7 end, by a drop")
            << "drop" << 256 << "made.s37" << raw << "-motorola -address-length=4 -execution-start-address=0"
            << QList<Piece>{{0, 0, 256}} << false;
        QTest::newRow("Intel HEX with holes, by a drop")
            << "drop" << 128 << "made.hex" << "raw.bin -binary -crop 0 8 0x70 0x80" << "-intel"
            << QList<Piece>{{0, 0, 8}, {0x70, 0x70, 16}} << false;
        QTest::newRow("S-record from the command line, left")
            << "command line" << 2048 << "made.mot" << raw << "-motorola" << QList<Piece>{{0, 0, 2048}} << false;
        // The only hole is before the data: 50 bytes at address 50, so none are filled and the
        // notice gives the start as 0032.
        QTest::newRow("Intel HEX with holes from the command line, right")
            << "command line" << 100 << "made.hex" << "raw.bin -binary -crop 50 100" << "-intel"
            << QList<Piece>{{50, 50, 50}} << false;
    }

    void madeFilesOpenToTheirBytes()
    {
        QFETCH(QString, how);
        QFETCH(int, size);
        QFETCH(QString, name);
        QFETCH(QString, inputs);
        QFETCH(QString, output);
        QFETCH(QList<Piece>, pieces);
        QFETCH(bool, reversed);
        const QByteArray raw = SampleDump(size, size);
        // srec_cat reads raw.bin from the folder, so it is written before the call below. left.bin
        // serves only the row that opens the right side from the command line.
        window_->Dump("raw.bin", raw);
        window_->Dump("left.bin", SampleDump(64));
        // The tool's status is checked before anything is opened, so a srec_cat that failed or is
        // not installed is not taken for a failure to read its file.
        QCOMPARE(SrecCat(inputs + " -o " + name + " " + output), 0);
        const QString path = Path(name);
        if (reversed) {
            // The data records in the opposite order; every other line stays where it was.
            QList<QByteArray> lines = ReadFile(path).split('\n');
            // Characters 7 and 8 of an Intel HEX line are the record type, 00 for data; in an
            // S-record the digit after the S is 1, 2 or 3 for data. Empty lines need their own
            // test: mid gives an empty array, which contains finds in any text, so the blank piece
            // after the last newline would count as data and be swapped in among the records.
            QList<int> data;
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].startsWith(":") ? lines[i].mid(7, 2) == "00" : QByteArray("123").contains(lines[i].mid(1, 1)))
                    if (!lines[i].isEmpty())
                        data << i;
            for (int i = 0, j = data.size() - 1; i < j; ++i, --j)
                lines.swapItemsAt(data[i], data[j]);
            WriteFile(path, lines.join('\n'));
        }

        // What the side should hold: the pieces from the lowest address on, FF between them.
        qint64 low = pieces.constFirst().address;
        // Zero is a sound start for the maximum because no address is negative. For the row with
        // holes, low ends as 0 and end as 0x101.
        qint64 end = 0;
        for (const Piece& p : pieces) {
            low = qMin(low, p.address);
            end = qMax(end, p.address + p.count);
        }
        const int count = int(end - low);
        QByteArray expected(count, char(0xFF));
        // What the pieces gave is kept apart from expected, since a byte of raw may itself be FF
        // and counting FF bytes would then give too many filled ones.
        QVector<bool> given(count, false);
        for (const Piece& p : pieces)
            for (int i = 0; i < p.count; ++i) {
                expected[int(p.address - low) + i] = raw[p.from + i];
                given[int(p.address - low) + i] = true;
            }
        // The addresses between low and end that no piece gave. Bytes before low are not part of
        // the side and do not count.
        const int filled = int(given.count(false));

        // The name made.mot is what puts a command-line row on the left. Any other name there
        // opens on the right, which matters when a row is added.
        const int side = how == "command line" && name != "made.mot" ? 2 : 1;
        QString message;
        // A notice is expected when bytes were filled or the data starts above 0. With neither,
        // null is passed, and OpenBy then queues no answer.
        OpenBy(how, side, path, filled > 0 || low != 0 ? &message : nullptr);
        QCOMPARE(HeldBytes(SlotOf(side)), expected);
        QCOMPARE(Info(side)->text(), QString("\"%1\" open: %2 byte read").arg(path).arg(count));
        if (filled > 0)
            QVERIFY2(message.contains(QString("does not give %1 byte").arg(filled)) && message.contains("filled with FF"),
                     qPrintable(message));
        else
            QVERIFY2(!message.contains("filled with FF"), qPrintable(message));
        // The notice names a start address other than 0, in hex.
        QCOMPARE(message.contains("start at address"), low != 0);
        // The address is upper-case hex padded to at least four digits: 0x20 reads 0020, and 50
        // reads 0032. Longer addresses are not cut.
        if (low != 0)
            QVERIFY2(message.contains("start at address " + QString::number(low, 16).toUpper().rightJustified(4, QLatin1Char('0')) + ":"),
                     qPrintable(message));
        QCOMPARE(form_->SideFile(side - 1).StartAddress(), quint64(low));
        // The grid shows the bytes, and blanks past them.
        const QString cells = window_->CellsDifferFrom(side, expected);
        QVERIFY2(cells.isEmpty(), qPrintable(cells));
    }

    void brokenFilesChangeNothing_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("fault");
        // Four bytes, 01 to 04, at address 0. The record's bytes add up to 0E, and F2 is its two's
        // complement, so this line is valid in every row that uses it.
        const QByteArray good = ":0400000001020304F2\n";
        const QByteArray end = ":00000001FF\n";
        // The second record adds up to 12, so its checksum should be EE; F3 is written.
        QTest::newRow("Intel HEX, bad checksum")
            << 1 << good + ":0400040001020304F3\n" + end << "line 2: bad checksum F3, the record's bytes give EE";
        // For S-records the checksum is the ones' complement of the sum. The third line adds up to
        // 1B0, whose low byte B0 gives 4F, not the 00 written. The row for the early end record
        // uses the same data with 4F.
        QTest::newRow("S-record, bad checksum")
            << 2 << QByteArray("S00600004844521B\nS1050000AABB95\nS1050002CCDD00\n") << "line 3: bad checksum 00";
        // The length says 5 bytes but only 4 and the checksum follow. With 05 in the sum the
        // checksum is wrong as well, so the row also fixes which of the two is reported.
        QTest::newRow("Intel HEX, malformed record")
            << 1 << good + ":0500000001020304F2\n" + end << "line 2: malformed record: its length does not match";
        QTest::newRow("S-record, odd number of digits")
            << 2 << QByteArray("S1050000AABB95\nS1050002CCDD5\n") << "line 2: malformed record: an odd number";
        QTest::newRow("Intel HEX, a line that is no record")
            << 2 << good + good + "dumped with the good programmer\n" + end << "line 3: not an Intel HEX record";
        QTest::newRow("S-record, a line that is no record")
            << 1 << QByteArray("S1050000AABB95\n# comment\n") << "line 2: not an S-record";
        QTest::newRow("Intel HEX, two values for one address")
            << 1 << good + ":0100020055A8\n" + end << "line 2: address 002 already holds 03 from line 1";
        QTest::newRow("S-record, two values for one address")
            << 2 << QByteArray("S1050000AABB95\nS1040001CC2E\n") << "line 2: address 001 already holds BB";
        QTest::newRow("Intel HEX, end record before the end")
            << 1 << good + end + good << "line 3: a record after the end record of line 2";
        QTest::newRow("S-record, end record before the end")
            << 2 << QByteArray("S1050000AABB95\nS9030000FC\n\nS1050002CCDD4F\n")
            << "line 4: a record after the end record of line 2";
        QTest::newRow("Intel HEX, no end record") << 1 << good + good << "no end record";
    }

    void brokenFilesChangeNothing()
    {
        QFETCH(int, side);
        QFETCH(QByteArray, text);
        QFETCH(QString, fault);
        // 128 and 256 bytes give the two sides different kinds, 93c46 and 93c56, so the last
        // checks would notice a refused file that changed either one.
        const QByteArray bytes[2] = {SampleDump(128, 1), SampleDump(256, 2)};
        const QString left = window_->Dump("left.bin", bytes[0]);
        const QString right = window_->Dump("right.bin", bytes[1]);
        QVERIFY(window_->Open(1, left));
        QVERIFY(window_->Open(2, right));
        const QString infos[2] = {form_->Info1->text(), form_->Info2->text()};

        // The name follows the side, not the text. In the two rows with a line that is no record
        // they disagree: Intel HEX text is named broken.s19 and S-record text broken.hex, and the
        // fault is still expected in terms of the content.
        const QString broken = window_->Dump(side == 1 ? "broken.hex" : "broken.s19", text);
        QString message;
        // Open gives true for a refused file too, so the refusal is proved by the message and by
        // the state checked below, not by this result.
        QVERIFY(window_->Open(side, broken, &message));
        QVERIFY2(message.contains(QString("Cannot open \"%1\": %2").arg(broken, fault)), qPrintable(message));
        QVERIFY2(message.contains(QString("Side %1 is unchanged.").arg(side)), qPrintable(message));
        // Both sides are compared, since a refused file must leave the other side alone as well. s
        // counts from 0 for the arrays and s + 1 is the side.
        for (int s : {0, 1}) {
            QCOMPARE(HeldBytes(SlotOf(s + 1)), bytes[s]);
            QCOMPARE((s == 0 ? form_->Info1 : form_->Info2)->text(), infos[s]);
            const QString cells = window_->CellsDifferFrom(s + 1, bytes[s]);
            QVERIFY2(cells.isEmpty(), qPrintable(cells));
        }
        QCOMPARE(form_->Kind1->text(), QString("93c46"));
        QCOMPARE(form_->Kind2->text(), QString("93c56"));
    }

    // A tool's output for the fixture raw.bin, written to name in the test's folder.
    bool ToolOutput(const QString& command, const QString& name)
    {
        QProcess process;
        // The tool runs in the folder and gets the bare name raw.bin, which has to be there
        // already. The name also shows in the output of xxd -i, which builds its array name from
        // it.
        process.setWorkingDirectory(Path(QString()));
        process.setStandardOutputFile(Path(name));
        process.startCommand(command + " raw.bin");
        // waitForFinished is false if the tool did not start or took longer than 30 seconds. A
        // crash and a non-zero exit status count as failures too.
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    // Bytes with runs of equal lines, which hexdump -C and xxd -a fold into a '*'.
    static QByteArray FoldedFixture()
    {
        // 165 bytes. The zeros run from 40 to 112 and so fill the four 16-byte lines from 0x30 to
        // 0x60; the FF bytes fill the two from 0x70. The last line has 5 bytes, an odd number,
        // which tests the dumps that print two-byte words.
        return SampleDump(40, 11) + QByteArray(72, '\0') + QByteArray(32, char(0xFF)) + SampleDump(21, 12);
    }

    void textFilesOpenToTheirBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");  // the file, or empty for the tool's output
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray hex = ":0400000001020304F2\n:00000001FF\n";
        const QByteArray srec = "S1050000AABB95\nS9030000FC\n";
        const QByteArray fourBytes("\x01\x02\x03\x04", 4);
        const QByteArray twoBytes("\xAA\xBB", 2);
        const QByteArray bom = "\xEF\xBB\xBF";
        // The mark and the blank lines in the rows below stand before the first record, so the
        // format must be recognised from what follows them. The ^Z rows put a byte after the end
        // record, where it must not count as one more record.
        QTest::newRow("Intel HEX after a UTF-8 BOM") << "a.hex" << bom + hex << QString() << fourBytes;
        QTest::newRow("S-record after a UTF-8 BOM") << "a.s19" << bom + srec << QString() << twoBytes;
        QTest::newRow("Intel HEX after blank lines") << "b.hex" << "\n\r\n  \n" + hex << QString() << fourBytes;
        QTest::newRow("S-record after blank lines, named .txt") << "b.txt" << "\n\n" + srec << QString() << twoBytes;
        QTest::newRow("Intel HEX ending in ^Z") << "c.ihx" << hex + "\x1A" << QString() << fourBytes;
        QTest::newRow("S-record ending in ^Z, CRLF") << "c.mot" << QByteArray("S1050000AABB95\r\nS9030000FC\r\n\x1A")
                                                     << QString() << twoBytes;
        const QByteArray folded = FoldedFixture();
        QTest::newRow("hexdump -C") << "d.txt" << QByteArray() << "hexdump -C" << folded;
        QTest::newRow("hexdump -C, no .txt name") << "d.dump" << QByteArray() << "hexdump -C" << folded;
        QTest::newRow("xxd") << "e.txt" << QByteArray() << "xxd" << folded;
        QTest::newRow("xxd -a -g1") << "f.txt" << QByteArray() << "xxd -a -g1" << folded;
        QTest::newRow("xxd -c32") << "g.txt" << QByteArray() << "xxd -c32" << folded;
        // xxd -e prints four-byte words with the last byte first: 01 02 03 04 appears as 04030201.
        // The bytes of each word have to be turned round again, in the short last line too.
        QTest::newRow("xxd -e") << "h.txt" << QByteArray() << "xxd -e" << folded;
        // Plain hexdump and od -x print two-byte words in the machine's order, and pad the last
        // one when the length is odd. Only the closing address, a5 in hex for hexdump or 245 in
        // octal for od, tells that 165 bytes were dumped and not 166.
        QTest::newRow("hexdump") << "i.txt" << QByteArray() << "hexdump" << folded;
        QTest::newRow("od -x") << "j.txt" << QByteArray() << "od -x" << folded;
        // With -An there are no addresses, so a '*' could not tell how many lines it stands for;
        // -v makes od print every line.
        QTest::newRow("od -An -v -tx1") << "k.txt" << QByteArray() << "od -An -v -tx1" << folded;
        QTest::newRow("xxd -i") << "l.txt" << QByteArray() << "xxd -i" << folded;
    }

    // What a read passed over, or that it read a .txt as raw bytes, the open notice says.
    void textFilesNoticed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("before");  // the lines before the listing
        QTest::addColumn<QString>("tool");       // the listing's tool; none for a text alone
        QTest::addColumn<QString>("notice");
        // The line passed over names the tool and the file, yet must not be read as part of the
        // listing. One line gets the singular wording.
        QTest::newRow("a prompt before xxd") << "m.txt" << QByteArray("user@bench:~$ xxd raw.bin\n") << "xxd"
                                             << "line 1, before its hex dump and not part of it, was passed over.";
        QTest::newRow("a title and progress before hexdump -C")
            << "n.log" << QByteArray("\nEEPROM 24C02 of the dashboard\nReading... 100%\n\nDone.\n") << "hexdump -C"
            << "3 lines before its hex dump, not part of it, were passed over: lines 2-3, 5.";
        QTest::newRow("notes in a .txt") << "o.txt" << QByteArray("Both reads agree.\nChecksum 0x3A.\n") << QString()
                                         << "holds no hex dump nor load file: it was opened as raw bytes";
    }

    void textFilesNoticed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, before);
        QFETCH(QString, tool);
        QFETCH(QString, notice);
        window_->Dump("raw.bin", FoldedFixture());
        // A text with no listing is opened as raw bytes, so the side should then hold the text
        // itself. With a tool, the fixture replaces this below.
        QByteArray expected = before;
        if (!tool.isEmpty()) {
            QVERIFY(ToolOutput(tool, name));
            // The tool's output is read back in full before Dump writes the same name again with
            // the extra lines in front.
            window_->Dump(name, before + ReadFile(Path(name)));
            expected = FoldedFixture();
        } else {
            window_->Dump(name, before);
        }
        QString message;
        QVERIFY(window_->Open(1, Path(name), &message));
        QCOMPARE(HeldBytes(SlotOf(1)), expected);
        QVERIFY2(message.startsWith("\"" + Path(name) + "\""), qPrintable(message));
        QVERIFY2(message.contains(notice), qPrintable(message));
    }

    void textFilesOpenToTheirBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(QString, tool);
        QFETCH(QByteArray, bytes);
        window_->Dump("raw.bin", FoldedFixture());
        // An empty tool column means the row brings its own text; otherwise the file is what the
        // tool prints for the fixture.
        if (tool.isEmpty())
            window_->Dump(name, text);
        else
            QVERIFY(ToolOutput(tool, name));
        // No message is asked for here, unlike in textFilesNoticed, whose files give the open
        // notice something to say.
        QVERIFY(window_->Open(2, Path(name)));
        QCOMPARE(HeldBytes(SlotOf(2)), bytes);
        QCOMPARE(form_->Info2->text(), QString("\"%1\" open: %2 byte read").arg(Path(name)).arg(bytes.size()));
    }

    // Files refused whole, by name or by content; the side keeps its dump.
    void textFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("make");  // how the file is made from the fixture raw.bin
        QTest::addColumn<QString>("fault");
        // .hex and .s19 bind the file to a format, so other content is refused. A .txt name does
        // not: the notes in textFilesNoticed open as raw bytes.
        QTest::newRow(".hex holding plain text") << "notes.hex" << "text"
            << "its name calls for an Intel HEX file, but it holds no Intel HEX records";
        QTest::newRow(".s19 holding raw bytes") << "image.s19" << "raw"
            << "its name calls for an S-record file, but it holds no S-records";
        QTest::newRow("srec_cat .s19 without its last record") << "cut.s19" << "srec_cat cut"
            << "no end record (S7, S8 or S9) nor a closing count record (S5 or S6)";
        QTest::newRow("xxd with a line left out") << "skip.txt" << "xxd cut"
            << "line 3: the address 00000030 skips the bytes from 00000020 on";
        QTest::newRow("hexdump -C with a line left out") << "skip2.txt" << "hexdump cut"
            << "line 2: the address 00000020 skips the bytes from 00000010 on";
    }

    void textFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, make);
        QFETCH(QString, fault);
        // 80 bytes make five lines of 16 in either dump, so a line can be taken from the middle
        // and the next one then shows a jump in the addresses.
        const QByteArray raw = SampleDump(80, 13);
        window_->Dump("raw.bin", raw);
        if (make == "text") {
            window_->Dump(name, "Dump of the alarm panel, read on Monday\n");
        } else if (make == "raw") {
            window_->Dump(name, raw);
        } else if (make == "srec_cat cut") {
            QCOMPARE(SrecCat("raw.bin -binary -o " + name + " -motorola"), 0);
            QList<QByteArray> lines = ReadFile(Path(name)).split('\n');
            // The empty pieces after the last newline must go first. An empty array is found in
            // "123", so the next loop would stop at once on one and leave the end records in
            // place.
            while (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            // The end (or count) records gone, as when a transfer stops short.
            while (!lines.isEmpty() && !QByteArray("123").contains(lines.last().mid(1, 1)))
                lines.removeLast();
            // Data records have to be left over, so that the refusal is about the end that is gone
            // and not about an empty file.
            QVERIFY(lines.size() > 2);
            window_->Dump(name, lines.join('\n') + '\n');
        } else {
            QVERIFY(ToolOutput(make.startsWith("xxd") ? "xxd" : "hexdump -C", name));
            QList<QByteArray> lines = ReadFile(Path(name)).split('\n');
            lines.removeAt(make.startsWith("xxd") ? 2 : 1);
            window_->Dump(name, lines.join('\n'));
        }
        const QByteArray kept = SampleDump(256, 2);
        QVERIFY(window_->Open(1, window_->Dump("kept.bin", kept)));
        // Taken after kept.bin is open, so the last check shows that the refused file did not
        // replace this text.
        const QString info = form_->Info1->text();
        QString message;
        QVERIFY(window_->Open(1, Path(name), &message));
        QVERIFY2(message.contains(QString("Cannot open \"%1\": %2").arg(Path(name), fault)), qPrintable(message));
        QVERIFY2(message.contains("Side 1 is unchanged."), qPrintable(message));
        QCOMPARE(HeldBytes(SlotOf(1)), kept);
        QCOMPARE(form_->Info1->text(), info);
    }

    // Saved as hex-dump text, by its filter or by a .txt name under the binary one, the
    // file is what hexdump -C prints for the side's bytes.
    void savesHexDumpTextAsHexdumpPrintsIt_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("hex dump text filter, no extension typed") << 3 << "t" << "t.txt";
        QTest::newRow("binary filter, .txt typed") << 0 << "u.txt" << "u.txt";
    }

    void savesHexDumpTextAsHexdumpPrintsIt()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        window_->Dump("raw.bin", FoldedFixture());
        QVERIFY(window_->Open(1, Path("raw.bin")));
        // The name is typed without a folder, so the dialog has to stand in the test's folder
        // already, where raw.bin was opened and where the saved file is looked for.
        QVERIFY(SaveAs(1, filter, typed));
        QVERIFY(ToolOutput("hexdump -C", "expected.txt"));
        // Compared byte for byte, so the folded lines, the spacing and the closing address must
        // all match the tool's.
        QCOMPARE(ReadFile(Path(saved)), ReadFile(Path("expected.txt")));
    }

    void dialogsOfferTheFormats()
    {
        QVERIFY(window_->Open(1, window_->Dump("d.bin", SampleDump(16))));
        const QString bin = QString::fromUtf8("Бинарный файл (*.BIN)");
        const QString hex = "Intel HEX (*.hex *.HEX *.ihx)";
        const QString srec = "Motorola S-record (*.s19 *.srec *.mot)";
        const QString dumps = "Dumps and load files (*.bin *.hex *.ihx *.s19 *.srec *.mot *.txt)";
        const QString text = "Hex dump text (*.txt)";
        // The filter selected first, then the list.
        QCOMPARE(DialogFilters(form_->Open2), QStringList({dumps, dumps, bin, hex, srec, text, "All files (*)"}));
        // The place in this list is the filter number that SaveAs and SaveOverOwn take: 0 binary,
        // 1 Intel HEX, 2 S-record, 3 hex-dump text. A change of order here changes what their rows
        // test.
        QCOMPARE(DialogFilters(form_->Save1), QStringList({bin, bin, hex, srec, text}));
    }

    void savesReadBackInSrecCat_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("format");
        QTest::newRow("Intel HEX filter, no extension typed") << 0 << 1 << "a" << "a.hex" << "-intel";
        QTest::newRow("S-record filter, no extension typed") << 0 << 2 << "b" << "b.s19" << "-motorola";
        QTest::newRow("S-record filter, .srec typed, word view") << 1 << 2 << "c.srec" << "c.srec" << "-motorola";
        QTest::newRow("Intel HEX filter, .ihx typed, word view") << 1 << 1 << "d.ihx" << "d.ihx" << "-intel";
        // Under the binary filter a known extension decides the format, in either case of letters,
        // as the next row shows.
        QTest::newRow("binary filter, .hex typed") << 0 << 0 << "e.hex" << "e.hex" << "-intel";
        QTest::newRow("binary filter, .HEX typed") << 0 << 0 << "E2.HEX" << "E2.HEX" << "-intel";
        QTest::newRow("binary filter, .s19 typed") << 0 << 0 << "f.s19" << "f.s19" << "-motorola";
        QTest::newRow("binary filter, .mot typed") << 1 << 0 << "g.mot" << "g.mot" << "-motorola";
        // With no extension typed, the filter supplies it, here .BIN in capitals as its own
        // pattern has it.
        QTest::newRow("binary filter, no extension typed") << 0 << 0 << "h" << "h.BIN" << "-binary";
        // A known extension also wins over a filter for another format. In the row below, .eep is
        // not a known one, so the filter decides and the name stays as typed.
        QTest::newRow("S-record filter, .bin typed stays raw") << 0 << 2 << "i.bin" << "i.bin" << "-binary";
        QTest::newRow("Intel HEX filter, another extension") << 0 << 1 << "j.eep" << "j.eep" << "-intel";
    }

    void savesReadBackInSrecCat()
    {
        QFETCH(int, org);
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, format);
        // 129 bytes: a last record of one byte, and an odd byte outside the word view.
        const QByteArray data = SampleDump(129, 9);
        QVERIFY(window_->Open(1, window_->Dump("in.bin", data)));
        // The word view is set after the load and before the save: it may change what the grid
        // shows, but not the bytes or their order in the file.
        window_->SetOrganization(org);
        QVERIFY(SaveAs(1, filter, Path(typed)));
        const QString path = Path(saved);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(SrecCat(saved + " " + format + " -o back.bin -binary"), 0);
        QCOMPARE(ReadFile(Path("back.bin")), data);
        // A raw file has to equal the data itself. For the others the start is enough, since
        // srec_cat has read them back already: :10000000 is a 16-byte data record at address 0,
        // and S0 is a header record.
        if (format == "-binary")
            QCOMPARE(ReadFile(path), data);
        else
            QVERIFY(ReadFile(path).startsWith(format == "-intel" ? ":10000000" : "S0"));
        // The ending " *" marks changes not yet saved; a save has to clear it.
        QVERIFY(!form_->Info1->text().endsWith(" *"));

        // Opened again, the side holds the same bytes, the same size.
        QVERIFY(window_->Open(2, path));
        QCOMPARE(HeldBytes(SlotOf(2)), data);
        QCOMPARE(form_->Info2->text(), QString("\"%1\" open: 129 byte read").arg(path));
    }

    // SAVE over the side's own file, with the format filter at item filter (0: the binary
    // filter, which leaves the format to the name), the dialog's "replace it?" answered Yes
    // and any question after it answered answer; what that question said.
    QString SaveOverOwn(int side, int filter, const QString& path,
                        QMessageBox::StandardButton answer = QMessageBox::Yes)
    {
        QString asked;
        ModalScript script;
        script.Then([filter, path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            types->setFocus();
            for (int i = 0; i < filter; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            dialog->selectFile(path);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
        // Every box after the dialog: its "replace it?" gets Yes, any other answer.
        QTimer boxes;
        // Each box is answered once, though the timer may find it again before the queued click
        // arrives. QPointer turns null when a box is deleted, so a new box at the same memory
        // address is not taken for one already answered.
        QList<QPointer<QMessageBox>> answered;
        QObject::connect(&boxes, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || answered.contains(box))
                return;
            answered << box;
            // Qt's own overwrite question is known by its English text. Anything else said is
            // collected in asked, so an empty result means that no further question came up.
            const bool replacing = box->text().contains("already exists");
            if (!replacing)
                asked += box->text();
            QAbstractButton* button = box->button(replacing ? QMessageBox::Yes : answer);
            // A box without the wanted button gets its first one, so that it cannot hold up the
            // test. The click is queued so that the timer's handler returns first.
            QMetaObject::invokeMethod(button ? button : box->buttons().value(0), "click", Qt::QueuedConnection);
        });
        // Started before the click, which returns only when the dialog and its boxes are closed.
        boxes.start(5);
        QTest::mouseClick(side == 1 ? form_->Save1 : form_->Save2, Qt::LeftButton);
        boxes.stop();
        // The backup notice holds nothing up, and is closed here.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && !box->isModal())
                box->close();
        window_->Reactivate();
        // This text differs from the empty result for "no question", so a caller comparing with
        // QString() fails when the dialog was not answered.
        if (!script.Done())
            return "(the save dialog was not answered)";
        return asked;
    }

    // An AVR's EEPROM file is Intel HEX named .eep, an extension the save dialog does not
    // know: saved over its own name it stays Intel HEX. A filter that asks for another
    // format over the same file makes a conversion, which is said and asked first.
    void saveOverItsOwnFileKeepsItsFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("starts");
        QTest::newRow("Intel HEX named .eep") << "chip.eep" << "-intel" << "Intel HEX" << ":10000000";
        QTest::newRow("S-record named .dat") << "chip.dat" << "-motorola" << "Motorola S-record" << "S0";
        // A .txt name under the binary filter otherwise gives hex-dump text, as
        // savesHexDumpTextAsHexdumpPrintsIt checks. For the side's own file, the format it was
        // read in wins over the name.
        QTest::newRow("Intel HEX named .txt") << "chip.txt" << "-intel" << "Intel HEX" << ":10000000";
    }

    void saveOverItsOwnFileKeepsItsFormat()
    {
        QFETCH(QString, name);
        QFETCH(QString, made);
        QFETCH(QString, format);
        QFETCH(QString, starts);
        const QByteArray data = SampleDump(64, 3);
        WriteFile(Path("in.bin"), data);
        QCOMPARE(SrecCat("in.bin -binary -o " + name + " " + made), 0);
        const QString path = Path(name);
        QVERIFY(window_->Open(1, path));
        ClickCell(window_->Grid(1), 3, 1);
        TypeKeys("5A");
        const QByteArray edited = HeldBytes(SlotOf(1));
        // Column 3 of the first row is offset 2. This makes sure the edit reached the side before
        // the save is judged.
        QCOMPARE(edited[2], char(0x5A));

        // The binary filter asks for no format of its own, so the file's format is kept and no
        // question may follow.
        QCOMPARE(SaveOverOwn(1, 0, path), QString());
        QVERIFY2(ReadFile(path).startsWith(starts.toLatin1()), ReadFile(path).left(20).constData());
        QCOMPARE(SrecCat(name + " " + made + " -o back.bin -binary"), 0);
        QCOMPARE(ReadFile(Path("back.bin")), edited);

        // The hex-dump text filter asks for another format over the same file: said, and No
        // leaves the file as it is.
        const QByteArray before = ReadFile(path);
        ClickCell(window_->Grid(1), 4, 1);
        TypeKeys("A5");
        QString asked = SaveOverOwn(1, 3, path, QMessageBox::No);
        QVERIFY2(asked.contains(format) && asked.contains("hex-dump text"), qPrintable(asked));
        QCOMPARE(ReadFile(path), before);
        // After No the edit is still unsaved, so the mark has to stay; the Yes below then writes
        // that same edit.
        QVERIFY(form_->Info1->text().endsWith(" *"));
        asked = SaveOverOwn(1, 3, path, QMessageBox::Yes);
        QVERIFY2(asked.contains(format) && asked.contains("hex-dump text"), qPrintable(asked));
        QVERIFY2(ReadFile(path).startsWith("00000000  "), ReadFile(path).left(20).constData());
        QVERIFY(!form_->Info1->text().endsWith(" *"));
        // The side stands for the file in its new format: the next save over it keeps that.
        ClickCell(window_->Grid(1), 5, 1);
        TypeKeys("C3");
        QCOMPARE(SaveOverOwn(1, 0, path), QString());
        QVERIFY2(ReadFile(path).startsWith("00000000  "), ReadFile(path).left(20).constData());
        QVERIFY(window_->Open(2, path));
        QCOMPARE(HeldBytes(SlotOf(2)), HeldBytes(SlotOf(1)));
    }

    // A load file with data at a few addresses only, saved back, gives those addresses and
    // no others: the gap between them is no data, not FF. srec_cat fills what the file
    // leaves out with 5A, which the file's own bytes never are here. A byte typed inside
    // the gap is data now and is written, and only it.
    void sparseLoadFileKeepsItsGaps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("Intel HEX") << "sparse.hex" << "-intel";
        QTest::newRow("S-record") << "sparse.s19" << "-motorola";
    }

    void sparseLoadFileKeepsItsGaps()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QByteArray low = SampleDump(16, 1);
        QByteArray high = SampleDump(16, 2);
        // 5A is taken out of both pieces so that a 5A in back.bin can only come from srec_cat's
        // fill, which marks the addresses the file leaves out.
        low.replace(char(0x5A), char(0x11));
        high.replace(char(0x5A), char(0x11));
        WriteFile(Path("low.bin"), low);
        WriteFile(Path("high.bin"), high);
        QCOMPARE(SrecCat("low.bin -binary high.bin -binary -offset 0x1000 -o " + name + " " + format), 0);
        const QString path = Path(name);
        QString notice;
        QVERIFY(window_->Open(1, path, &notice));
        // The span is 0x1000 + 16 = 0x1010 bytes. The 0xFF0 between the two pieces are held as FF,
        // though the file gives nothing for them.
        QCOMPARE(SlotOf(1).Count(), 0x1010);

        // The side's own file, in its own format, after an edit in the first range.
        ClickCell(window_->Grid(1), 1, 1);
        TypeKeys("77");
        low[0] = char(0x77);
        QCOMPARE(SaveOverOwn(1, 0, path), QString());
        // -fill sets only the addresses in the range that have no data. Had the gap been saved as
        // FF, back.bin would show FF there instead of 5A.
        QCOMPARE(SrecCat(name + " " + format + " -fill 0x5A 0 0x1010 -o back.bin -binary"), 0);
        QByteArray expected(0x1010, char(0x5A));
        expected.replace(0, 16, low);
        expected.replace(0x1000, 16, high);
        QCOMPARE(ReadFile(Path("back.bin")), expected);
        // Two runs of records and nothing between: 2 of 16 bytes.
        QCOMPARE(SrecCat(name + " " + format + " -o count.hex -intel -obs 16"), 0);
        // :10 starts a record of 16 bytes. With the gap written out there would be 0x1010 / 16 =
        // 257 of them instead of 2.
        QCOMPARE(ReadFile(Path("count.hex")).count(":10"), 2);

        // A byte typed in the gap, at 0x800 (gone to by Ctrl+G), is written, and the gap
        // around it stays one.
        window_->Grid(1)->setFocus();
        QTest::keyClick(window_->Grid(1), Qt::Key_G, Qt::ControlModifier);
        // Typed into whatever has the focus after Ctrl+G, the field for the address. Return then
        // gives the keys back to the grid, so TypeKeys edits the byte at 0x800.
        QTest::keyClicks(QApplication::focusWidget(), "800");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        TypeKeys("12");
        QCOMPARE(quint8(HeldBytes(SlotOf(1))[0x800]), quint8(0x12));
        // Only this one byte of the expectation changes. Its neighbours stay 5A, so a save that
        // wrote the whole row around the edit would fail the comparison.
        expected[0x800] = char(0x12);
        QCOMPARE(SaveOverOwn(1, 0, path), QString());
        QCOMPARE(SrecCat(name + " " + format + " -fill 0x5A 0 0x1010 -o back.bin -binary"), 0);
        QCOMPARE(ReadFile(Path("back.bin")), expected);

        // Opened again, the side holds what it held, the gaps FF as at any load.
        QVERIFY(window_->Open(2, path, &notice));
        QCOMPARE(HeldBytes(SlotOf(2)), HeldBytes(SlotOf(1)));
        // Saved to a raw file, every byte is written, the gaps' FF too.
        QVERIFY(window_->Save(1, Path("whole.bin")));
        // A raw file has no way to leave an address out, so here the gaps have to be written as
        // the FF the side shows.
        QCOMPARE(ReadFile(Path("whole.bin")), HeldBytes(SlotOf(1)));
    }

    void commandLineOpensBothSides()
    {
        const QByteArray left = SampleDump(256, 4);
        const QByteArray right = SampleDump(128, 6);
        window_->Dump("left.bin", left);
        window_->Dump("right.bin", right);
        QCOMPARE(SrecCat("right.bin -binary -o right.hex -intel"), 0);
        // Names relative to the folder the program starts in, as a terminal gives them.
        const TCommandLine commandLine = ReadCommandLine({"tarvane_dump", "left.bin", "right.hex"});
        QVERIFY(commandLine.OpensWindow());
        const QStringList files = commandLine.Files;
        // The names are kept as typed, still relative, so they are resolved only when the files
        // are opened.
        QCOMPARE(files, QStringList({"left.bin", "right.hex"}));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Path(QString())));
        OpenCommandLineFiles(*form_, files);
        // The current folder belongs to the whole process and must be put back even when the wait
        // fails. QTRY_VERIFY would leave the test at that point; qWaitFor returns its result,
        // which is checked after the folder is restored.
        const bool opened = QTest::qWaitFor([this] { return SlotOf(1).Loaded() && SlotOf(2).Loaded(); });
        QVERIFY(QDir::setCurrent(before));
        QVERIFY(opened);
        QCOMPARE(HeldBytes(SlotOf(1)), left);
        QCOMPARE(HeldBytes(SlotOf(2)), right);
        // The side shows the absolute path although a relative one was given, so it still names
        // the file once the current folder has changed.
        QCOMPARE(form_->Info1->text(), QString("\"%1\" open: 256 byte read").arg(QFileInfo(Path("left.bin")).absoluteFilePath()));
        QCOMPARE(form_->Info2->text(), QString("\"%1\" open: 128 byte read").arg(QFileInfo(Path("right.hex")).absoluteFilePath()));
        // The kind follows the number of bytes held, not the size of the file: right.hex is longer
        // than 128 bytes as text but holds 128.
        QCOMPARE(form_->Kind1->text(), QString("93c56"));
        QCOMPARE(form_->Kind2->text(), QString("93c46"));
    }

    void commandLineWithAMissingFile()
    {
        const QByteArray right = SampleDump(128, 6);
        const QString rightPath = window_->Dump("right.bin", right);
        const QString missing = Path("missing.hex");
        // The text of a side with nothing loaded, kept to show that the failed open leaves it as
        // it was.
        const QString prompt = form_->Info1->text();
        const TCommandLine commandLine = ReadCommandLine({"tarvane_dump", missing, rightPath});
        QVERIFY(commandLine.OpensWindow());
        QString message;
        ModalScript script;
        script.AnswerMessage(&message);
        OpenCommandLineFiles(*form_, commandLine.Files);
        QTRY_VERIFY(script.Done());
        // The second file has to load although the first could not be opened.
        QTRY_VERIFY(SlotOf(2).Loaded());
        QCOMPARE(message, QString("Cannot open \"%1\": No such file or directory.\nSide 1 is unchanged.").arg(missing));
        QVERIFY(!SlotOf(1).Loaded());
        QCOMPARE(form_->Info1->text(), prompt);
        QCOMPARE(window_->Grid(1)->Cell(1, 1), QString());
        QCOMPARE(HeldBytes(SlotOf(2)), right);
    }
};

int main(int argc, char** argv)
{
    // The application object has to exist before the test object and any widget, and it is
    // destroyed after them, as it is declared first.
    TApplication app(argc, argv);
    PrepareApplication();
    LoadFilesTest test;
    // qExec returns the number of failed tests, so the program's status is 0 only when all have
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_load_files.moc"
