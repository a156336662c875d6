// Copy and paste of hex text, swapping a side's byte pairs with the hint that the sides look
// byte-swapped, and the tooltips on cells and row headers, all through the real window.

#include <QClipboard>
#include <QProcess>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest/QtTest>

#include "WindowDriver.h"

namespace {

// Drives the window with clicks, keys and menu choices, and judges the outcome by the clipboard,
// message boxes, tooltips and the bytes a save puts on disk. Small helpers each perform one
// gesture, and the tests chain them: open a dump, choose the byte or word view, pick a cell, act,
// then save and compare. Data functions supply the rows, and before each row the window is opened
// and the clipboard reset. The sentence below is shared because the message box and the bar's
// tooltip must both carry it word for word.
const QString SwapSentence =
    QStringLiteral("The sides look byte-swapped against each other: right-click a table, Swap byte pairs.");

// Works on its own copy of the bytes and leaves an odd last byte where it is: 00 01 02 03 04
// becomes 01 00 03 02 04. Applying it twice gives the input back, which the swap hint test relies
// on when it swaps an already swapped side.
QByteArray PairsSwapped(QByteArray data)
{
    // The bound i + 1 < size keeps the second index of a pair inside the data, so empty and
    // one-byte input pass through unchanged.
    for (int i = 0; i + 1 < data.size(); i += 2)
        std::swap(data[i], data[i + 1]);
    return data;
}

// A 93c56's contents as a car's unit keeps them: a VIN, a serial number, odometer records
// in 16-bit words, a few constants, and little blank space.
QByteArray CarDump()
{
    // Built in three parts: 29 bytes of text, then 43 records of 4 bytes that bring the size to
    // 201, then 55 bytes of filler up to 256. The content is fixed, so each run compares the same
    // bytes.
    QByteArray data;
    data += "WDB2030461A512345";
    data += "SN:0X7734-19";
    // The size is tested before each record, so the last one may pass 200: 29 + 42 * 4 = 197 still
    // admits a record, and the loop ends at 201.
    for (int i = 0; data.size() < 200; ++i) {
        // Stays within 16 bits over the whole loop: the last record, i = 42, holds 48213 + 4074 =
        // 52287.
        const int km = 48213 + 97 * i;
        // High byte first: 48213 is 0xBC55, so the first record reads BC 55 30 A5.
        data += char(km >> 8);
        data += char(km & 0xFF);
        data += char(0x30 + i % 10);
        data += char(0xA5 ^ i);
    }
    // The filler cycles through 5A, 5B and 5C according to the size before the append, so two
    // neighbouring bytes always differ. A run of one value would look the same after its pairs
    // were swapped and would say nothing about byte order.
    while (data.size() < 256)
        data += char(0x5A + data.size() % 3);
    return data;
}

}  // namespace

// Qt Test calls a slot's _data function once to fill a table, then runs the slot for each row with
// init() before it. Cells are given as QPoint(column, row), both counted from 1 as the grid
// numbers its data cells. In the byte view a row holds 16 bytes, so cell (3, 2) is byte 18; in the
// word view it holds 8 words, so the same cell is word 10, which starts at byte 20.
class SideActionsTest : public WindowTestCase {
    Q_OBJECT

private:
    // Runs on through the whole program, since one test object serves all the slots. Each save
    // therefore gets a file name of its own, and a comparison cannot read bytes left by an earlier
    // save.
    int saves_ = 0;

    TStringGrid* Grid(int side) const { return window_->Grid(side); }

    // Selects as a user does: a plain click sets the anchor and a Shift+click extends from it. The
    // order of the two ends matters, as a selection drawn upwards is one of the cases tested.
    void Select(int side, QPoint from, QPoint to)
    {
        // This click must come first, since it makes the cell current and drops an earlier
        // selection. With equal ends it is the whole gesture.
        ClickCell(Grid(side), from.x(), from.y());
        if (to != from)
            QTest::mouseClick(Grid(side)->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              Grid(side)->visualRect(Grid(side)->model()->index(to.y() - 1, to.x() - 1)).center());
    }

    // Sends the key to the widget that holds the focus after the grid was given it, so the window
    // has to be active: without a focus widget there is nothing to send to. Focusing the grid also
    // takes the focus from an open cell editor, so the editor test sends its keys directly
    // instead.
    void Key(int side, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        Grid(side)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Ctrl+V on the side's grid; a message box it opens is answered and its text kept.
    QString PasteKey(int side)
    {
        // Stays empty when no box appears, so callers compare with QString() to state that a paste
        // went through without a complaint.
        QString message;
        ModalScript script;
        // The answer has to be prepared before the key is sent: a modal box runs its own event
        // loop inside the key click, and nothing after that line runs until the box is closed.
        script.AnswerMessage(&message);
        Key(side, Qt::Key_V, Qt::ControlModifier);
        // A closed box can leave the window without the focus, and the next key needs a focus
        // widget.
        window_->Reactivate();
        return message;
    }

    // Presses OPEN with path; the text of a message box that follows, or empty when none does.
    QString OpenNoting(int side, const QString& path)
    {
        // Separate from the driver's Open, which reports success, because the swap hint test needs
        // the text of the box that may follow the load.
        QString message;
        ModalScript script;
        // Two steps in the order the dialogs appear: the file chooser first, then a message box.
        // When no box follows, the second step is simply never used and the text stays empty.
        script.ChooseFile(path).AnswerMessage(&message);
        QTest::mouseClick(side == 1 ? form_->Open1 : form_->Open2, Qt::LeftButton);
        window_->Reactivate();
        return message;
    }

    // What a save of the side writes to disk.
    QByteArray Saved(int side)
    {
        // The counter is raised first, so the files are saved-1.bin, saved-2.bin and so on. Tests
        // save between undo and redo steps, which means that they also expect a save to leave the
        // edit history alone.
        const QString path = window_->Path(QString("saved-%1.bin").arg(++saves_));
        // A marker instead of empty bytes, so that a failed save shows up by name in the
        // comparison's output.
        if (!window_->Save(side, path))
            return QByteArray("no save");
        // Read back from disk, so the comparison covers what the user would get in the file and
        // not just what the grid shows.
        return ReadFile(path);
    }

    // Returns the text shown for a point in the widget's own coordinates, or an empty string when
    // the widget shows no tooltip there.
    QString ShowToolTip(QWidget* widget, const QPoint& at)
    {
        // The previous tooltip has to be gone before the next request. Qt hides it after a short
        // delay, and while it is still visible its text would pass for the answer to the new
        // request.
        QToolTip::hideText();
        // Gives up after two seconds with a sentence that matches no expected tooltip, so the
        // caller's comparison fails and prints the reason.
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
            return QStringLiteral("a tooltip that did not hide");
        // The event carries the same point twice, in widget and in screen coordinates, as a real
        // hover does. Sending it directly skips the hover delay and leaves the mouse pointer out
        // of it.
        QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &help);
        // The event is handled before sendEvent returns, so visibility can be read at once.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // An item view receives tooltip events on its viewport, and visualRect is in viewport
    // coordinates too, so the centre of the cell needs no conversion. The model counts from 0,
    // hence the two subtractions.
    QString CellTip(int side, int col, int row)
    {
        return ShowToolTip(Grid(side)->viewport(),
                           Grid(side)->visualRect(Grid(side)->model()->index(row - 1, col - 1)).center());
    }

    // The row's label is a section of the vertical header, so the event goes to the header's
    // viewport and not to the grid's.
    QString RowTip(int side, int row)
    {
        QHeaderView* header = Grid(side)->verticalHeader();
        // Half the header's width and the middle of the section keep the point clear of the
        // borders, where the neighbouring row could answer.
        return ShowToolTip(header->viewport(),
                           QPoint(header->width() / 2, header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2));
    }

    // The point is fixed because the tests look just for the swap sentence in this tooltip. What
    // comes before that sentence may depend on the position and is not compared.
    QString BarTip()
    {
        const QPoint at(8, 100);
        return ShowToolTip(form_->scrBar1, at);
    }

private slots:
    // Runs before each row of a data table, so no dump, edit history or view choice carries over
    // from the row before.
    void init()
    {
        OpenWindow();
        // A known text, so a copy that finds no data can be shown to leave the clipboard as it
        // was, and a copy that did nothing cannot pass on the leftovers of an earlier row.
        QApplication::clipboard()->setText("untouched");
    }

    // ---------------------------------------------------------------- copy

    void copy_data()
    {
        // The columns are fetched by name in copy(), so a name changed here has to change there
        // too.
        QTest::addColumn<int>("size");  // of the dump
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("org");
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("clipboard");
        // The dump: byte i is 7i, 20 bytes: 00 07 0E 15 ... 69 | 70 77 7E 85.
        QTest::newRow("bytes: one cell") << 20 << 1 << 0 << QPoint(3, 1) << QPoint(3, 1) << false << "0E";
        // A selection runs from cell to cell in address order, on into the next row.
        QTest::newRow("bytes: a run on into the next row") << 20 << 1 << 0 << QPoint(2, 1) << QPoint(2, 2) << false
                                                           << "07 0E 15 1C 23 2A 31 38 3F 46 4D 54 5B 62 69\n70 77";
        // The same two ends as the row above, clicked in reverse: the text must still come in
        // ascending address order.
        QTest::newRow("bytes: a run drawn upwards") << 20 << 2 << 0 << QPoint(2, 2) << QPoint(2, 1) << false
                                                    << "07 0E 15 1C 23 2A 31 38 3F 46 4D 54 5B 62 69\n70 77";
        // Cells (3, 2) to (6, 2) are bytes 18 to 21, but the data ends at byte 19, so the copy
        // holds two values and no blanks for the other two cells.
        QTest::newRow("bytes: across the end of the data") << 20 << 1 << 0 << QPoint(3, 2) << QPoint(6, 2) << false << "7E 85";
        QTest::newRow("bytes: by the menu, side 2") << 20 << 2 << 0 << QPoint(15, 1) << QPoint(2, 2) << true
                                                    << "62 69\n70 77";
        // Bytes 21 to 23 do not exist in a dump of 20, so the clipboard must keep the text that
        // init() put there.
        QTest::newRow("bytes: nothing but cells beyond the data") << 20 << 1 << 0 << QPoint(6, 2) << QPoint(8, 2) << false
                                                                  << "untouched";
        // Word 1 is bytes 2 and 3, 0E and 15, with the lower address as the high half.
        QTest::newRow("words: one cell") << 20 << 1 << 1 << QPoint(2, 1) << QPoint(2, 1) << false << "0E15";
        // The line break falls after 8 words, where the grid's row ends: bytes 0 to 15 on the
        // first line, 16 to 19 on the second.
        QTest::newRow("words: a run on into the next row") << 20 << 2 << 1 << QPoint(1, 1) << QPoint(2, 2) << false
                                                           << "0007 0E15 1C23 2A31 383F 464D 545B 6269\n7077 7E85";
        QTest::newRow("words: across the end, by the menu") << 20 << 1 << 1 << QPoint(2, 2) << QPoint(4, 2) << true << "7E85";
        // 21 bytes: the word view's cell 00A (column 3 of row 2) holds the odd last byte, 8C.
        QTest::newRow("words: the odd last byte's cell") << 21 << 1 << 1 << QPoint(3, 2) << QPoint(3, 2) << false << "8C";
        // Words 1 to 9 are copied as four digits, the lone byte 20 as two, and the cell for word
        // 00B, which has no data, adds nothing.
        QTest::newRow("words: a run over the odd last byte") << 21 << 2 << 1 << QPoint(2, 1) << QPoint(4, 2) << false
                                                            << "0E15 1C23 2A31 383F 464D 545B 6269\n7077 7E85 8C";
        QTest::newRow("words: from the odd last byte on, by the menu") << 21 << 1 << 1 << QPoint(3, 2) << QPoint(6, 2) << true
                                                                      << "8C";
    }

    // Runs each selection through either the context menu or Ctrl+C, as both must give the same
    // text.
    void copy()
    {
        QFETCH(int, size);
        QFETCH(int, side);
        QFETCH(int, org);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, menu);
        QFETCH(QString, clipboard);
        QVERIFY(window_->Open(side, window_->Dump("dump.bin", SampleDump(size))));
        // Has to come before the selection: the views have different numbers of columns, so the
        // same cell coordinates mean other bytes after a switch.
        window_->SetOrganization(org);
        Select(side, from, to);
        if (menu) {
            bool enabled = false;
            // The menu is opened on the cell where the selection ended, which is inside the
            // selection. The call's result tells whether the entry was found, and the flag whether
            // it could be chosen.
            QVERIFY(window_->ContextMenu(side, to.x(), to.y(), "Copy", &enabled));
            QVERIFY(enabled);
        } else {
            Key(side, Qt::Key_C, Qt::ControlModifier);
        }
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    // ---------------------------------------------------------------- paste

    void paste_data()
    {
        // One table serves both views. The column "first" is always a byte offset, so word rows
        // convert: cell (2, 1) in the word view is word 1, which begins at byte 2.
        QTest::addColumn<int>("size");  // of the dump
        QTest::addColumn<int>("org");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<int>("first");     // the first byte written
        QTest::addColumn<QByteArray>("bytes");  // and the bytes written from there
        // Digits of either case and a double blank are accepted, and the paste starts at the
        // current cell, byte 1.
        QTest::newRow("blanks, either case") << 20 << 0 << "a1 B2  c3" << QPoint(2, 1) << false << 1 << QByteArray("\xA1\xB2\xC3");
        // Starts at byte 14, so the four values run over the end of the first grid row into bytes
        // 16 and 17. The line breaks in the text do not move the target, and the last one adds no
        // value.
        QTest::newRow("tabs and line breaks") << 20 << 0 << "A1\tB2\r\nC3\nD4\n" << QPoint(15, 1) << false << 14
                                              << QByteArray("\xA1\xB2\xC3\xD4");
        // A comma after the last value does not count as an empty value.
        QTest::newRow("commas and 0x") << 20 << 0 << "0xA1, 0XB2,0xc3," << QPoint(1, 2) << true << 16 << QByteArray("\xA1\xB2\xC3");
        // Exactly fills the room that is left: bytes 18 and 19 of 20. One value more is refused,
        // as the table of refused pastes shows.
        QTest::newRow("h, up to the last byte") << 20 << 0 << "A1h B2H" << QPoint(3, 2) << false << 18 << QByteArray("\xA1\xB2");
        // Digits without separators are cut by the width of the view's values, here eight digits
        // into four bytes.
        QTest::newRow("a run of digits") << 20 << 0 << "A1B2C3D4" << QPoint(1, 1) << false << 0 << QByteArray("\xA1\xB2\xC3\xD4");
        QTest::newRow("words") << 20 << 1 << "A1B2, 0xC3D4" << QPoint(2, 1) << false << 2 << QByteArray("\xA1\xB2\xC3\xD4");
        QTest::newRow("words, a run to the last word") << 20 << 1 << "a1b2c3d4" << QPoint(1, 2) << true << 16
                                                       << QByteArray("\xA1\xB2\xC3\xD4");
        // 21 bytes: the word view's cell 00A (column 3 of row 2) holds the odd last byte
        // alone, and takes a byte of two digits.
        QTest::newRow("words, the odd last byte") << 21 << 1 << "5a" << QPoint(3, 2) << false << 20 << QByteArray("\x5A");
        // Word 9 takes bytes 18 and 19, and the two-digit value then lands on byte 20, the one
        // place in the word view where a byte fits.
        QTest::newRow("words, then the odd last byte") << 21 << 1 << "A1B2 0xC3" << QPoint(2, 2) << true << 18
                                                       << QByteArray("\xA1\xB2\xC3");
        // Ten digits cut into two words and a remaining byte, which is allowed because the run
        // ends exactly on the odd last byte.
        QTest::newRow("words, a run ending in the odd last byte") << 21 << 1 << "a1b2c3d4e5" << QPoint(1, 2) << false << 16
                                                                  << QByteArray("\xA1\xB2\xC3\xD4\xE5");
        // Three bytes from byte 18 on end at byte 20. An odd count is accepted for that reason
        // alone; the same listing elsewhere is refused.
        QTest::newRow("words, a listing of an odd count ending in the odd last byte")
            << 21 << 1 << "00000000  a1 b2 c3                                          |...|\n00000003\n" << QPoint(2, 2)
            << false << 18 << QByteArray("\xA1\xB2\xC3");
    }

    // Checks the whole saved file and not just the pasted cells, so a byte changed outside the
    // target would show as well.
    void paste()
    {
        QFETCH(int, size);
        QFETCH(int, org);
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        QFETCH(bool, menu);
        QFETCH(int, first);
        QFETCH(QByteArray, bytes);
        const QByteArray original = SampleDump(size);
        QVERIFY(window_->Open(1, window_->Dump("dump.bin", original)));
        window_->SetOrganization(org);
        QApplication::clipboard()->setText(text);
        ClickCell(Grid(1), at.x(), at.y());
        if (menu) {
            bool enabled = false;
            QVERIFY(window_->ContextMenu(1, at.x(), at.y(), "Paste", &enabled));
            QVERIFY(enabled);
        } else {
            // An empty text means that no message box opened.
            QCOMPARE(PasteKey(1), QString());
        }
        QByteArray pasted = original;
        // Replaces as many bytes as it inserts, so the size stays the same: a paste overwrites and
        // never inserts.
        pasted.replace(first, bytes.size(), bytes);
        QCOMPARE(Saved(1), pasted);
        // One step: a single Ctrl+Z gives every byte back, and Ctrl+Shift+Z brings them again.
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Saved(1), original);
        // Ctrl+Shift+Z is used for redo here and Ctrl+Y in the test of refused pastes, so both key
        // combinations are covered.
        Key(1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Saved(1), pasted);
    }

    // Hex-dump listings as the tools print them: their bytes are written from the current
    // cell on, whatever the listing's own addresses, which are never data.
    void pasteListing_data()
    {
        // A row names a tool to run, or leaves the tool empty and brings its own listing. In both
        // cases "bytes" is what the listing stands for and what must land in the dump.
        QTest::addColumn<int>("org");
        QTest::addColumn<QString>("tool");    // the tool that prints the listing, with its options
        QTest::addColumn<bool>("cut");        // each line cut before its text column
        QTest::addColumn<QString>("listing"); // when no tool prints it
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("first");
        const QByteArray distinct = SampleDump(32, 3);
        // Two alike lines: the second is printed as '*'.
        const QByteArray repeated = QByteArray(32, '\x15') + SampleDump(16, 5);
        // Holds 48 bytes, of which the first two lines are alike, and starts at byte 1, so the
        // listing's addresses never match the addresses written to.
        QTest::newRow("hexdump -C, with a * line") << 0 << "hexdump -C" << false << QString() << repeated << QPoint(2, 1) << 1;
        QTest::newRow("hexdump -C, cut before its text") << 0 << "hexdump -C" << true << QString() << distinct << QPoint(1, 2)
                                                         << 16;
        QTest::newRow("hexdump -C, as words") << 1 << "hexdump -C" << false << QString() << distinct << QPoint(1, 1) << 0;
        QTest::newRow("xxd") << 0 << "xxd" << false << QString() << distinct << QPoint(3, 1) << 2;
        // Cell (2, 2) of the word view is word 9, hence byte 18. The 32 bytes end at byte 49,
        // inside the dump of 64.
        QTest::newRow("xxd, as words") << 1 << "xxd" << false << QString() << distinct << QPoint(2, 2) << 18;
        QTest::newRow("xxd -g1") << 0 << "xxd -g1" << false << QString() << distinct << QPoint(1, 1) << 0;
        QTest::newRow("xxd -g1, cut before its text") << 0 << "xxd -g1" << true << QString() << distinct << QPoint(1, 1) << 0;
        // Groups in the order each tool writes them: xxd -e little-endian, hexdump's and od's
        // words in host order.
        QTest::newRow("xxd -e") << 0 << "xxd -e" << false << QString() << distinct << QPoint(3, 1) << 2;
        QTest::newRow("xxd -e, as words") << 1 << "xxd -e" << false << QString() << distinct << QPoint(2, 2) << 18;
        // On a little-endian host the bytes 01 02 are printed as 0201, so the paste has to turn
        // each group round to arrive at the original bytes.
        QTest::newRow("hexdump") << 0 << "hexdump" << false << QString() << distinct << QPoint(1, 1) << 0;
        QTest::newRow("od -x, as words") << 1 << "od -x" << false << QString() << distinct << QPoint(1, 1) << 0;
        // A fixed text, with no process started. The header line holds digits that could pass for
        // values, and the text column holds some as well, but just the 32 bytes between the
        // address and the text may be written, here to bytes 16 to 47.
        QTest::newRow("i2cdump, with its header line")
            << 0 << QString() << false
            << "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
               "00: 92 10 0b 03 04 21 02 09 03 52 01 08 0c 00 7e 00    ???????????.~.\n"
               "10: 69 78 69 30 69 11 20 89 00 05 3c 3c 00 f0 83 05    ixi0i? ?.?<<.???\n"
            << QByteArray::fromHex("9210" "0b03" "0421" "0209" "0352" "0108" "0c00" "7e00"
                                   "6978" "6930" "6911" "2089" "0005" "3c3c" "00f0" "8305")
            << QPoint(1, 2) << 16;
    }

    // Feeds the row's bytes to the tool, pastes what it prints, and expects the same bytes back in
    // the dump. The tools thus supply the format, and the test needs no hand-written listing for
    // them.
    void pasteListing()
    {
        QFETCH(int, org);
        QFETCH(QString, tool);
        QFETCH(bool, cut);
        QFETCH(QString, listing);
        QFETCH(QByteArray, bytes);
        QFETCH(QPoint, at);
        QFETCH(int, first);
        QString text = listing;
        if (!tool.isEmpty()) {
            QProcess process;
            // The first word is the program and the rest its options, so "xxd -g1" starts xxd with
            // the one argument -g1.
            QStringList arguments = tool.split(' ');
            const QString program = arguments.takeFirst();
            process.start(program, arguments);
            // A tool missing on this machine skips the row and does not count as a failure.
            if (!process.waitForStarted())
                QSKIP(qPrintable(program + " is not installed"));
            process.write(bytes);
            // The tool reads its standard input to the end, so without closing the channel it
            // would wait for more and never finish.
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitCode(), 0);
            text = QString::fromLatin1(process.readAllStandardOutput());
        }
        // Makes sure that the row really tests the repeat mark: the printed listing must contain a
        // line with a lone '*' when the first two lines of bytes are equal.
        if (tool.startsWith("hexdump") && bytes.left(16) == bytes.mid(16, 16))
            QVERIFY2(text.contains("\n*\n"), qPrintable(text));
        if (cut) {
            // The text column goes, and so does the blank before it: the lines end on their last
            // byte, as a selection made by hand leaves them.
            QStringList lines = text.split('\n');
            for (QString& line : lines) {
                // The search starts at position 10 to get past the address and the blanks after
                // it. hexdump -C also has a double blank in the middle of its bytes, so there the
                // bar is part of the pattern; in the xxd listings the first double blank stands
                // before the text.
                const int column = line.indexOf(tool.startsWith("hexdump") ? QStringLiteral("  |") : QStringLiteral("  "), 10);
                // A line without a text column, such as the closing address of hexdump -C, gives
                // -1 and stays whole.
                if (column > 0)
                    line.truncate(column);
            }
            // Guards the test itself: if the cut had removed nothing, the row would repeat the
            // uncut case and still pass.
            QVERIFY(lines.join('\n').size() < text.size() && !lines.join('\n').contains('|'));
            text = lines.join('\n');
        }
        // 64 bytes leave room for the largest listing, 48 bytes, from the cell its row starts at.
        const QByteArray original = SampleDump(64);
        QVERIFY(window_->Open(1, window_->Dump("dump.bin", original)));
        window_->SetOrganization(org);
        QApplication::clipboard()->setText(text);
        ClickCell(Grid(1), at.x(), at.y());
        QCOMPARE(PasteKey(1), QString());
        QByteArray pasted = original;
        pasted.replace(first, bytes.size(), bytes);
        QCOMPARE(Saved(1), pasted);
        // One step, as any paste.
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Saved(1), original);
    }

    // With the cell editor open, the keys mean the table: a paste is never cut down to
    // what the editor's two digits would take.
    void keysInTheCellEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("before");  // bytes 1 and 2 before the paste
        // One digit is no complete value, so byte 1 still holds 07 and the paste drops the digit.
        QTest::newRow("half an entry") << "5" << QByteArray("\x07\x0E");
        // Two digits are a finished edit, so byte 1 becomes 55 as a step of its own before the
        // paste.
        QTest::newRow("a whole entry") << "55" << QByteArray("\x55\x0E");
    }

    // Types into byte 1, then copies and pastes with the editor still open. The copy must give the
    // table's value, the paste must write three bytes, and one undo must take back the paste but
    // leave the typed value.
    void keysInTheCellEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, before);
        const QByteArray original = SampleDump(20);
        QVERIFY(window_->Open(1, window_->Dump("dump.bin", original)));
        ClickCell(Grid(1), 2, 1);
        TypeKeys(typed);
        // Confirms that the editor is open and has the focus; otherwise the keys below would test
        // the plain grid again.
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        // Takes the first two digits of the expected bytes: "55 0E" gives 55. After half an entry
        // the copy is 07, the byte's value, and not the single 5 in the editor.
        QCOMPARE(QApplication::clipboard()->text(), QString(before.toHex(' ').toUpper().left(2)));
        QApplication::clipboard()->setText("A1 B2 C3");
        // A preset text that the script overwrites if a box opens, so that even a box with an
        // empty text would be noticed.
        QString message = "none";
        {
            // The block ends the script's life before the message is read, so it cannot answer a
            // box that a later step opens.
            ModalScript script;
            script.AnswerMessage(&message);
            // Sent to the editor itself. Going through Key() would first move the focus to the
            // grid and so miss the case.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(message, QString("none"));
        // The paste closes the editor, so its old text cannot be written over the new value later.
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QByteArray pasted = original;
        pasted.replace(1, 3, QByteArray("\xA1\xB2\xC3"));
        QCOMPARE(Saved(1), pasted);
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        // What one undo must leave: the state after typing, which equals the original for half an
        // entry and holds 55 in byte 1 for a whole one.
        QByteArray typedOnly = original;
        typedOnly.replace(1, 2, before);
        QCOMPARE(Saved(1), typedOnly);
    }

    // Only a cell's own editor gives Ctrl+C and Ctrl+V to the table: another line edit on
    // a grid keeps them for its own text, and the side is not pasted into.
    void otherLineEditsOnAGridKeepTheirKeys()
    {
        const QByteArray original = SampleDump(20);
        QVERIFY(window_->Open(1, window_->Dump("dump.bin", original)));
        ClickCell(Grid(1), 2, 1);
        // Placed on the viewport, where the cell editors live too, so its position alone does not
        // tell it from one of them.
        auto* field = new QLineEdit(Grid(1)->viewport());
        field->show();
        field->setFocus();
        // Focus may arrive only after some events have been handled, so the check is repeated
        // until it holds or times out.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QApplication::clipboard()->setText("A1 B2 C3");
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), QString("A1 B2 C3"));
        field->selectAll();
        // Another text than the field's, so that the next check proves the copy happened.
        QApplication::clipboard()->setText("unchanged");
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("A1 B2 C3"));
        // The viewport is the parent and would delete the field later; deleting it here takes it
        // off the grid before the save and also removes it from its parent, so it is not freed
        // twice.
        delete field;
        QCOMPARE(Saved(1), original);
    }

    // A run copied from one side goes into the other in address order from the current
    // cell, whatever the rows it was copied in.
    void copyFromOneSidePasteIntoTheOther()
    {
        const QByteArray left = SampleDump(64);
        const QByteArray right = SampleDump(64, 0x40);
        QVERIFY(window_->Open(1, window_->Dump("left.bin", left)));
        QVERIFY(window_->Open(2, window_->Dump("right.bin", right)));
        // Four bytes over a row end, so the copied text has a line break after 0F.
        Select(2, QPoint(15, 1), QPoint(2, 2));  // bytes 0E 0F, 10 11
        Key(2, Qt::Key_C, Qt::ControlModifier);
        // Row 4 starts at byte 0x30 and the third column adds 2.
        ClickCell(Grid(1), 3, 4);  // byte 0x32
        QCOMPARE(PasteKey(1), QString());
        QByteArray pasted = left;
        const int from[] = {0x0E, 0x0F, 0x10, 0x11};
        // The break in the copied text leaves no gap: the bytes land on 0x32 to 0x35 without a
        // jump to the next row.
        for (int k = 0; k < 4; ++k)
            pasted[0x32 + k] = right[from[k]];
        QCOMPARE(Saved(1), pasted);
        // Copying must not change the side it reads from.
        QCOMPARE(Saved(2), right);
    }

    // Expected messages are written out in full, because they tell the user where the text goes
    // wrong. Lines, columns and values count from 1, while addresses are hexadecimal and in the
    // units of the current view.
    void pasteRefused_data()
    {
        QTest::addColumn<int>("size");  // of the dump
        QTest::addColumn<int>("org");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("message");
        // The text is read line by line: in "56 7G" the G is the fifth character, and the valid
        // values before it are not pasted either.
        QTest::newRow("a letter past F")
            << 20 << 0 << "12 34\n56 7G" << QPoint(1, 1)
            << "Cannot paste. The clipboard text holds \"G\" at line 2, column 5, which is not part of a hex value.\n"
               "Values are hex digits separated by blanks, tabs, commas or line breaks, written as 1F, 0x1F or 1Fh.\n"
               "Side 1 is unchanged.";
        QTest::newRow("a semicolon") << 20 << 0 << "12;34" << QPoint(1, 1)
                                     << "Cannot paste. The clipboard text holds \";\" at line 1, column 3, which is not part "
                                        "of a hex value.\nValues are hex digits separated by blanks, tabs, commas or line "
                                        "breaks, written as 1F, 0x1F or 1Fh.\nSide 1 is unchanged.";
        // The prefix does not count as digits, so 0x123 has three, while the column given is that
        // of its leading 0.
        QTest::newRow("a value too wide") << 20 << 0 << "12 0x123 45" << QPoint(1, 1)
                                          << "Cannot paste. Value 2 of the clipboard text, \"0x123\" at line 1, column 4, is "
                                             "too wide: it has 3 hex digits, and a byte takes 2 hex digits.\nSide 1 is unchanged.";
        QTest::newRow("bytes pasted into the word view")
            << 20 << 1 << "12 34" << QPoint(1, 1)
            << "Cannot paste. Value 1 of the clipboard text, \"12\" at line 1, column 1, is too short: it has 2 hex "
               "digits, and a word takes 4 hex digits.\nSide 1 is unchanged.";
        QTest::newRow("a run that does not cut evenly")
            << 20 << 0 << "ABCDE" << QPoint(1, 1)
            << "Cannot paste. The run of 5 hex digits \"ABCDE\" at line 1, column 1 does not divide into values of 2 "
               "digits.\nSide 1 is unchanged.";
        // Cell (3, 2) is byte 18, or 012. Bytes 18 and 19 are left, so two of the three values
        // would fit, but a paste is written whole or not at all.
        QTest::newRow("past the end of the data")
            << 20 << 0 << "A1 B2 C3" << QPoint(3, 2)
            << "Cannot paste. The clipboard holds 3 values, but from 012 to the end of its data side 1 has room for 2 "
               "bytes only.\nSide 1 is unchanged.";
        // The address is a word address here: 009 is the word at bytes 18 and 19, the last of the
        // ten.
        QTest::newRow("past the end, words")
            << 20 << 1 << "A1B2 C3D4" << QPoint(2, 2)
            << "Cannot paste. The clipboard holds 2 values, but from 009 to the end of its data side 1 has room for 1 "
               "word only.\nSide 1 is unchanged.";
        QTest::newRow("starting beyond the data")
            << 20 << 0 << "A1" << QPoint(5, 2)
            << "Cannot paste. Side 1 holds no data at 014, where the paste would start.\nSide 1 is unchanged.";
        // The first line covers 00 to 0F, so the second should begin at 10. No '*' line stands
        // between them to account for the missing 16 bytes.
        QTest::newRow("a listing that skips an address")
            << 20 << 0 << "00000000  01 02 03 04 05 06 07 08  09 0a 0b 0c 0d 0e 0f 10  |................|\n"
                    "00000020  01 02 03 04 05 06 07 08  09 0a 0b 0c 0d 0e 0f 10  |................|\n"
                    "00000030\n"
            << QPoint(1, 1)
            << "Cannot paste. The clipboard holds a hex dump that cannot be pasted: on line 2, the address 00000020 "
               "skips the bytes from 00000010 on.\nSide 1 is unchanged.";
        // 16 bytes from 00 make 10 the next address due, so 08 would give bytes 08 to 0F a second
        // time.
        QTest::newRow("a listing that repeats an address")
            << 20 << 0 << "00: 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10\n08: 01 02 03 04 05 06 07 08\n" << QPoint(1, 1)
            << "Cannot paste. The clipboard holds a hex dump that cannot be pasted: on line 2, the address 00000008 "
               "goes back: the bytes due are those of 00000010.\nSide 1 is unchanged.";
        QTest::newRow("i2cdump's XX")
            << 20 << 0 << "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
                          "00: 92 10 XX 03 04 21 02 09 03 52 01 08 0c 00 7e 00    ??X????????.~.\n"
            << QPoint(1, 1)
            << "Cannot paste. The clipboard holds a hex dump that cannot be pasted: on line 2, XX stands for a byte "
               "the tool could not read: the dump is incomplete.\nSide 1 is unchanged.";
        // A short last row is normal, but here the first row has a text column and the last has
        // none, so nothing confirms that the last row is complete.
        QTest::newRow("a listing whose last row loses its text")
            << 20 << 0 << "00000000: 4865 6c6c 6f2c 2077 6f72 6c64 2120 3031  Hello, world! 01\n"
                          "00000010: 3233 3435\n"
            << QPoint(1, 1)
            << "Cannot paste. The clipboard holds a hex dump that cannot be pasted: on line 2, the row stops short of "
               "a whole one: the listing may have been cut, and bytes lost.\nSide 1 is unchanged.";
        QTest::newRow("a listing of an odd count, as words")
            << 20 << 1 << "00000000  12 34 56                                          |.4V|\n00000003\n" << QPoint(1, 1)
            << "Cannot paste. The clipboard holds a hex dump of 3 bytes, an odd number, and the 16-bit view pastes "
               "whole words.\nSide 1 is unchanged.";
        // The '*' line repeats the first row up to the closing address 1000, which makes 4096
        // bytes out of 16 printed ones. The count in the message is that of the expanded listing.
        QTest::newRow("a listing longer than the side")
            << 20 << 0 << "00000000  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  |................|\n*\n00001000\n"
            << QPoint(1, 1)
            << "Cannot paste. The clipboard holds 4096 values, but from 000 to the end of its data side 1 has room for "
               "20 bytes only.\nSide 1 is unchanged.";
        // Its repeat mark stands for 16 MiB and 16 bytes: refused before any is made.
        QTest::newRow("a listing longer than any dump")
            << 20 << 0 << "00000000  00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  |................|\n*\n01000010\n"
            << QPoint(1, 1)
            << "Cannot paste. The clipboard holds a hex dump longer than any dump (16777216 bytes): from line 1 on, it "
               "passes that many.\nSide 1 is unchanged.";
        QTest::newRow("no values") << 20 << 0 << " , \n" << QPoint(1, 1)
                                   << "Cannot paste. The clipboard holds no hex values.\nSide 1 is unchanged.";
        // 21 bytes: the word view's cell 00A holds the odd last byte, and takes nothing wider.
        QTest::newRow("a word into the odd last byte's cell")
            << 21 << 1 << "A1B2" << QPoint(3, 2)
            << "Cannot paste. The clipboard holds a word, but 00A is the odd last byte of side 1, where a word does "
               "not fit: paste one byte, of 2 hex digits, there.\nSide 1 is unchanged.";
        QTest::newRow("a listing of one word into the odd last byte's cell")
            << 21 << 1 << "00000000  12 34                                             |.4|\n00000002\n" << QPoint(3, 2)
            << "Cannot paste. The clipboard holds a word, but 00A is the odd last byte of side 1, where a word does "
               "not fit: paste one byte, of 2 hex digits, there.\nSide 1 is unchanged.";
        // The first word fits in bytes 18 and 19, but the next cell holds one byte, so the room is
        // counted as a single word.
        QTest::newRow("the last word, then a word into the odd last byte's cell")
            << 21 << 1 << "A1B2 C3D4" << QPoint(2, 2)
            << "Cannot paste. The clipboard holds 2 values, but from 009 to the end of its data side 1 has room for 1 "
               "word only.\nSide 1 is unchanged.";
        // The two-digit value fills byte 20, the last one, and the word after it has nowhere to
        // go. The room is therefore given in bytes.
        QTest::newRow("the odd last byte, then a word")
            << 21 << 1 << "A1 B2C3" << QPoint(3, 2)
            << "Cannot paste. The clipboard holds 2 values, but from 00A to the end of its data side 1 has room for 1 "
               "byte only.\nSide 1 is unchanged.";
        // The paste starts at word 8, so C3 would fall on word 9, a full cell. A two-digit value
        // is accepted just on the odd last byte, word 00A.
        QTest::newRow("a byte short of the odd last byte's cell")
            << 21 << 1 << "A1B2 C3" << QPoint(1, 2)
            << "Cannot paste. Value 2 of the clipboard text, \"C3\" at line 1, column 6, is too short: it has 2 hex "
               "digits, and a word takes 4 hex digits.\nSide 1 is unchanged.";
        // Three bytes from byte 16 end at byte 18, in the middle of word 9, so the allowance for
        // the odd last byte does not apply.
        QTest::newRow("a listing of an odd count ending short of the odd last byte")
            << 21 << 1 << "00000000  12 34 56                                          |.4V|\n00000003\n" << QPoint(1, 2)
            << "Cannot paste. The clipboard holds a hex dump of 3 bytes, an odd number, and the 16-bit view pastes "
               "whole words.\nSide 1 is unchanged.";
        QTest::newRow("starting past the odd last byte")
            << 21 << 1 << "A1B2" << QPoint(4, 2)
            << "Cannot paste. Side 1 holds no data at 00B, where the paste would start.\nSide 1 is unchanged.";
    }

    // Makes one edit first, so that the undo history has something to lose. A refused paste must
    // change neither the bytes nor that history.
    void pasteRefused()
    {
        QFETCH(int, size);
        QFETCH(int, org);
        QFETCH(QString, text);
        QFETCH(QPoint, at);
        QFETCH(QString, message);
        const QByteArray original = SampleDump(size);
        QVERIFY(window_->Open(1, window_->Dump("dump.bin", original)));
        window_->SetOrganization(org);
        // One edit in the history before the refused paste: byte 1, or word 1.
        ClickCell(Grid(1), 2, 1);
        // The view decides how many digits complete the cell: two fill byte 1, four fill word 1.
        TypeKeys(org == 0 ? "EE" : "EEEE");
        QByteArray edited = original;
        // Word 1 starts at byte 2, so in the word view bytes 2 and 3 both become EE.
        edited[org == 0 ? 1 : 2] = char(0xEE);
        if (org == 1)
            edited[3] = char(0xEE);
        QApplication::clipboard()->setText(text);
        ClickCell(Grid(1), at.x(), at.y());
        QCOMPARE(PasteKey(1), message);
        QCOMPARE(Saved(1), edited);
        // The history is as it was: the last step is still the edit, and it can be redone.
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Saved(1), original);
        // Redo still works after the refusal, so the refused paste did not add a step and did not
        // cut off the steps ahead.
        Key(1, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Saved(1), edited);
    }

    // No file is opened, so the side has no data and no size, and a paste must not create any. The
    // key explains itself in a message, while the menu entry is greyed out.
    void pasteNeedsAnOpenSide()
    {
        QApplication::clipboard()->setText("12");
        ClickCell(Grid(2), 1, 1);
        QCOMPARE(PasteKey(2), QString("Cannot paste. Side 2 holds no data to paste into.\nSide 2 is unchanged."));
        QVERIFY(!SlotOf(2).Loaded());
        // Preset to the opposite of the expected value, so the check below passes only if the menu
        // really reported the entry as disabled.
        bool enabled = true;
        QVERIFY(window_->ContextMenu(2, 1, 1, "Paste", &enabled));
        QVERIFY(!enabled);
    }

    // ---------------------------------------------------------------- swap

    void swap_data()
    {
        // The two sizes differ in the last byte: with 20 bytes it takes part in a swap, with 21 it
        // has no partner.
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("lastCell");  // the last byte's cell after the swap
        QTest::newRow("even, side 1") << 1 << 20 << "7E";  // byte 19 (85) and byte 18 (7E) exchange
        QTest::newRow("odd, side 2") << 2 << 21 << "8C";   // byte 20 stays
    }

    void swap()
    {
        QFETCH(int, side);
        QFETCH(int, size);
        QFETCH(QString, lastCell);
        const QByteArray original = SampleDump(size);
        QVERIFY(window_->Open(side, window_->Dump("dump.bin", original)));
        bool enabled = false;
        QVERIFY(window_->ContextMenu(side, 1, 1, QString("Swap byte pairs of side %1").arg(side), &enabled));
        QVERIFY(enabled);
        QCOMPARE(Grid(side)->Cell(1, 1), QString("07"));
        QCOMPARE(Grid(side)->Cell(2, 1), QString("00"));
        // Gives the column of the last byte in row 2: 19 % 16 + 1 = 4 for 20 bytes and 20 % 16 + 1
        // = 5 for 21.
        QCOMPARE(Grid(side)->Cell((size - 1) % 16 + 1, 2), lastCell);
        QByteArray swapped = original;
        // Worked out from the original, byte by byte, and not with the swapping function used for
        // the hint test.
        for (int i = 0; i + 1 < size; i += 2) {
            swapped[i] = original[i + 1];
            swapped[i + 1] = original[i];
        }
        // Compares the shown cells of both rows, while the save below compares the stored bytes.
        // The returned text names what differs and is empty when nothing does.
        const QString swappedCells = window_->CellsDifferFrom(side, swapped, 2);
        QVERIFY2(swappedCells.isEmpty(), qPrintable(swappedCells));
        QCOMPARE(Saved(side), swapped);
        // One step for the whole side.
        Key(side, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Saved(side), original);
        QCOMPARE(Grid(side)->Cell(1, 1), QString("00"));
        const QString originalCells = window_->CellsDifferFrom(side, original, 2);
        QVERIFY2(originalCells.isEmpty(), qPrintable(originalCells));
    }

    // A swap needs at least one pair. The menu entry must still be found in both cases, on a side
    // without data and on one of a single byte, but it cannot be chosen.
    void swapNeedsTwoBytes()
    {
        bool enabled = true;
        QVERIFY(window_->ContextMenu(1, 1, 1, "Swap byte pairs of side 1", &enabled));
        QVERIFY(!enabled);
        QVERIFY(window_->Open(1, window_->Dump("one.bin", QByteArray("\x42", 1))));
        QVERIFY(window_->ContextMenu(1, 1, 1, "Swap byte pairs of side 1", &enabled));
        QVERIFY(!enabled);
    }

    // The hint must survive a few differences yet stay away from pairs that give no reason for it:
    // unrelated data, equal data, and a blank chip.
    void swapHint_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<bool>("hint");
        const QByteArray car = CarDump();
        // The changed offsets are 3, 27 and so on up to 219, each in another word, so 118 of the
        // 128 words still match when swapped.
        QByteArray patched = PairsSwapped(car);
        for (int i = 0; i < 10; ++i)  // ten of 128 words patched as well
            patched[i * 24 + 3] = char(~patched[i * 24 + 3]);
        QTest::newRow("a car's unit read both ways") << car << PairsSwapped(car) << true;
        QTest::newRow("read both ways, then patched") << car << patched << true;
        QTest::newRow("two unrelated dumps") << car << SampleDump(256) << false;
        QTest::newRow("two equal dumps") << car << car << false;
        // Swapping FF with FF changes nothing, so the sides are equal as they stand and tell
        // nothing about byte order.
        QTest::newRow("a blank chip read both ways") << QByteArray(256, char(0xFF)) << QByteArray(256, char(0xFF)) << false;
    }

    // Follows the hint through its life: shown when the second side opens, kept in the bar, gone
    // after a swap, back after an undo, and shown again in a box when the file is reopened.
    void swapHint()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(bool, hint);
        // The first OPEN makes no pair yet.
        QCOMPARE(OpenNoting(1, window_->Dump("left.bin", left)), QString());
        // The pair exists from this load on, so the box appears right after the file dialog or not
        // at all.
        QCOMPARE(OpenNoting(2, window_->Dump("right.bin", right)), hint ? SwapSentence : QString());
        // Compares a truth value with the expected one, so the same line demands the sentence in
        // some rows and its absence in the others.
        QCOMPARE(BarTip().endsWith("\n" + SwapSentence), hint);
        QCOMPARE(Saved(2), right);  // never swapped by itself
        // What follows depends on a hint being present.
        if (!hint)
            return;
        // Said once: other actions do not bring the message back, while the bar keeps saying it.
        {
            // Waits for a box that must not come. Had one opened, the script would have taken its
            // text and been done.
            ModalScript script;
            QString again;
            script.AnswerMessage(&again);
            window_->SetOrganization(1);
            ClickCell(Grid(1), 3, 3);
            window_->SetOrganization(0);
            // Gives a box that is opened later from the event loop time to appear before its
            // absence is checked.
            QTest::qWait(50);
            QVERIFY(again.isEmpty());
            QVERIFY(!script.Done());
        }
        QVERIFY(BarTip().endsWith("\n" + SwapSentence));
        // Swapped back, the hint is gone; undone, it is back.
        bool enabled = false;
        QVERIFY(window_->ContextMenu(2, 1, 1, "Swap byte pairs of side 2", &enabled));
        QVERIFY(enabled);
        // Read from memory, with no save in between, so that just the swap lies between the hint
        // and its disappearance.
        QCOMPARE(HeldBytes(SlotOf(2)), PairsSwapped(right));
        QVERIFY(!BarTip().contains(SwapSentence));
        // The hint follows the current bytes and not the act of loading, so the undo brings it
        // back to the bar.
        Key(2, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(BarTip().endsWith("\n" + SwapSentence));
        // Reopening the right side's file makes the pair again, and says so again.
        QCOMPARE(OpenNoting(2, window_->Path("right.bin")), SwapSentence);
    }

    // ---------------------------------------------------------------- tooltips

    void cellToolTip_data()
    {
        // The sizes matter because the sides end at different places: the tooltip gains a line for
        // the other side just where that side holds data at the cell's address.
        QTest::addColumn<int>("leftSize");   // bytes of the dump each side opens
        QTest::addColumn<int>("rightSize");
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("both");  // the other side is open
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("tip");
        QTest::newRow("bytes, side 1") << 20 << 18 << 0 << 1 << true << QPoint(2, 1)
                                       << "Address: 001\nHex: 49\nDecimal: 73\nBinary: 0100 1001\nCharacter: I\nSide 2: 69";
        QTest::newRow("bytes, side 2") << 20 << 18 << 0 << 2 << true << QPoint(2, 1)
                                       << "Address: 001\nHex: 69\nDecimal: 105\nBinary: 0110 1001\nCharacter: i\nSide 1: 49";
        // Codes outside printable ASCII are shown as a dot, here 7F; the next row checks 80.
        QTest::newRow("bytes, a control byte") << 20 << 18 << 0 << 1 << true << QPoint(12, 1)
                                               << "Address: 00B\nHex: 7F\nDecimal: 127\nBinary: 0111 1111\nCharacter: .\nSide 2: 7F";
        QTest::newRow("bytes, a high byte") << 20 << 18 << 0 << 2 << true << QPoint(13, 1)
                                            << "Address: 00C\nHex: 80\nDecimal: 128\nBinary: 1000 0000\nCharacter: .\nSide 1: 80";
        // Byte 18 exists on the left, which has 20 bytes, but not on the right with 18, so the
        // line for side 2 is left out.
        QTest::newRow("bytes, beyond the other side's data") << 20 << 18 << 0 << 1 << true << QPoint(3, 2)
                                                             << "Address: 012\nHex: 01\nDecimal: 1\nBinary: 0000 0001\nCharacter: .";
        QTest::newRow("bytes, the other side not open") << 20 << 18 << 0 << 1 << false << QPoint(2, 1)
                                                        << "Address: 001\nHex: 49\nDecimal: 73\nBinary: 0100 1001\nCharacter: I";
        QTest::newRow("bytes, beyond the data") << 20 << 18 << 0 << 1 << true << QPoint(5, 2) << "";
        // Word 0 holds 56 49 with the first byte as the high half: 0x56 * 256 + 0x49 = 22089. The
        // word address is followed by the byte addresses it covers.
        QTest::newRow("words, side 1") << 20 << 18 << 1 << 1 << true << QPoint(1, 1)
                                       << "Address: 000 (bytes 000-001)\nHex: 5649\nDecimal: 22089\n"
                                          "Binary: 0101 0110 0100 1001\nCharacters: VI\nSide 2: 5669";
        QTest::newRow("words, side 2") << 20 << 18 << 1 << 2 << true << QPoint(1, 1)
                                       << "Address: 000 (bytes 000-001)\nHex: 5669\nDecimal: 22121\n"
                                          "Binary: 0101 0110 0110 1001\nCharacters: Vi\nSide 1: 5649";
        QTest::newRow("words, beyond the other side's data") << 20 << 18 << 1 << 1 << true << QPoint(2, 2)
                                                             << "Address: 009 (bytes 012-013)\nHex: 017A\nDecimal: 378\n"
                                                                "Binary: 0000 0001 0111 1010\nCharacters: .z";
        QTest::newRow("words, the other side not open") << 20 << 18 << 1 << 1 << false << QPoint(4, 1)
                                                        << "Address: 003 (bytes 006-007)\nHex: 423C\nDecimal: 16956\n"
                                                           "Binary: 0100 0010 0011 1100\nCharacters: B<";
        // The odd last byte alone in its cell of the word view, told as the byte it is.
        QTest::newRow("words, the odd last byte") << 20 << 19 << 1 << 2 << true << QPoint(2, 2)
                                                 << "Address: 009 (byte 012)\nHex: 01\nDecimal: 1\nBinary: 0000 0001\n"
                                                    "Character: .\nSide 1: 017A";
        // The other side's value keeps its own width: two digits for its lone byte 18, next to
        // four for the full word on this side.
        QTest::newRow("words, against the other side's odd last byte") << 20 << 19 << 1 << 1 << true << QPoint(2, 2)
                                                                      << "Address: 009 (bytes 012-013)\nHex: 017A\n"
                                                                         "Decimal: 378\nBinary: 0000 0001 0111 1010\n"
                                                                         "Characters: .z\nSide 2: 01";
        QTest::newRow("words, the odd last byte a letter") << 17 << 18 << 1 << 1 << true << QPoint(1, 2)
                                                          << "Address: 008 (byte 010)\nHex: 78\nDecimal: 120\n"
                                                             "Binary: 0111 1000\nCharacter: x\nSide 2: 7879";
        QTest::newRow("words, the odd last byte, the other side not open") << 19 << 18 << 1 << 1 << false << QPoint(2, 2)
                                                                          << "Address: 009 (byte 012)\nHex: 01\n"
                                                                             "Decimal: 1\nBinary: 0000 0001\nCharacter: .";
        // With 19 bytes the last cell in use is word 9, so word 10 has no tooltip.
        QTest::newRow("words, past the odd last byte") << 19 << 18 << 1 << 1 << true << QPoint(3, 2) << "";
    }

    void cellToolTip()
    {
        QFETCH(int, leftSize);
        QFETCH(int, rightSize);
        QFETCH(int, org);
        QFETCH(int, side);
        QFETCH(bool, both);
        QFETCH(QPoint, cell);
        QFETCH(QString, tip);
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end. The literal is split after \xFF since the A that follows is a hex digit and would
        // be read as part of the escape.
        const QByteArray whole("VIN:WDB<1>\x00\x7F\x80\xFF" "AZxy\x01z", 20);
        const QByteArray left = whole.left(leftSize);
        // Both sides start from the same bytes, so apart from their length they differ just in
        // byte 1, set below.
        QByteArray right = whole.left(rightSize);
        right[1] = 'i';
        QVERIFY(window_->Open(1, window_->Dump("left.bin", left)));
        if (both)
            QVERIFY(window_->Open(2, window_->Dump("right.bin", right)));
        // Set after the files are open and before the cell is hovered, since the same coordinates
        // name another address in the other view.
        window_->SetOrganization(org);
        QCOMPARE(CellTip(side, cell.x(), cell.y()), tip);
    }

    // A row tooltip spans 16 bytes in either view, so its addresses are byte addresses even when
    // the grid shows words. Both sides are listed in the order 1, 2, whichever grid is hovered.
    void rowToolTip_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("grid");  // the grid whose row header is hovered
        QTest::addColumn<bool>("both");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tip");
        QTest::newRow("bytes, first row") << 0 << 1 << true << 1
                                          << "Bytes 000-00F as text:\nSide 1: VIN:WDB<1>....AZ\nSide 2: ViN:WDB<1>....AZ";
        QTest::newRow("words, on the right grid") << 1 << 2 << true << 1
                                                  << "Bytes 000-00F as text:\nSide 1: VIN:WDB<1>....AZ\nSide 2: ViN:WDB<1>....AZ";
        // Row 2 starts at byte 16: the left side has four bytes there, 78 79 01 7A, shown as xy.z,
        // and the right side just the first two.
        QTest::newRow("the last row, held in part") << 0 << 2 << true << 2 << "Bytes 010-01F as text:\nSide 1: xy.z\nSide 2: xy";
        QTest::newRow("the other side not open") << 1 << 1 << false << 2 << "Bytes 010-01F as text:\nSide 1: xy.z\nSide 2: no data";
        // Row 3 starts at byte 32, past the end of both sides, so no tooltip may appear.
        QTest::newRow("a row neither side holds") << 0 << 1 << true << 3 << "";
    }

    void rowToolTip()
    {
        QFETCH(int, org);
        QFETCH(int, grid);
        QFETCH(bool, both);
        QFETCH(int, row);
        QFETCH(QString, tip);
        const QByteArray left("VIN:WDB<1>\x00\x7F\x80\xFF" "AZxy\x01z", 20);
        QByteArray right = left.left(18);
        right[1] = 'i';
        QVERIFY(window_->Open(1, window_->Dump("left.bin", left)));
        if (both)
            QVERIFY(window_->Open(2, window_->Dump("right.bin", right)));
        window_->SetOrganization(org);
        const QString shown = RowTip(grid, row);
        // Handled apart, because the checks for the rich text frame below would fail on an empty
        // string.
        if (tip.isEmpty()) {
            QCOMPARE(shown, QString());
            return;
        }
        // Preformatted rich text, so both sides' lines are set in a fixed-pitch font, and the
        // data's own '<' reads as itself.
        QVERIFY(Qt::mightBeRichText(shown));
        QVERIFY(shown.startsWith("<pre>") && shown.endsWith("</pre>"));
        // Lets Qt read the markup as the tooltip window does and turn it back into plain text, so
        // the expected strings can hold a bare '<' and need no escapes.
        QTextDocument document;
        document.setHtml(shown);
        QCOMPARE(document.toPlainText(), tip);
    }
};

// The application object has to exist before any widget is made, and it outlives the test object,
// which is destroyed first. qExec returns the number of failed tests, so the exit code is 0 when
// none fail.
int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    SideActionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_side_actions.moc"
