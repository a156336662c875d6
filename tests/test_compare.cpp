// Comparing two dumps through the real window: the scroll bar's ticks and tooltip, jumps
// between differences, both grids kept on the same rows, opening by drop, taking values
// from the other side, undo and redo per side, and the question before changes are lost.

#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QUrl>
#include <QtTest/QtTest>

#include <sys/stat.h>

#include "WindowDriver.h"

namespace {

QByteArray Flipped(QByteArray data, const QList<int>& offsets)
{
    for (int offset : offsets)
        data[offset] = char(~data[offset]);
    return data;
}

}  // namespace

class CompareTest : public WindowTestCase {
    Q_OBJECT

private:
    TStringGrid* Grid(int side) const { return window_->Grid(side); }
    QString Dump(const QString& name, const QByteArray& data) const { return window_->Dump(name, data); }
    QLabel* Info(int side) const { return side == 1 ? form_->Info1 : form_->Info2; }

    void OpenBoth(const QByteArray& left, const QByteArray& right)
    {
        QVERIFY(window_->Open(1, Dump("left.bin", left)));
        QVERIFY(window_->Open(2, Dump("right.bin", right)));
    }

    // Whether the cell's text is painted in the red of a difference mark.
    bool CellRed(int side, int col, int row) { return PaintedRed(form_, Grid(side), col, row); }

    // What the tooltip says when the mouse rests on the scroll bar.
    QString ToolTip()
    {
        QToolTip::hideText();
        const QPoint at(8, 100);
        QHelpEvent help(QEvent::ToolTip, at, form_->scrBar1->mapToGlobal(at));
        QApplication::sendEvent(form_->scrBar1, &help);
        return QToolTip::text();
    }

    // Both grids show the same rows, row is in view, and the scroll bar stands at the row of
    // the cell made current last (row itself unless barRow is given).
    void CheckAligned(int row, int barRow = -1)
    {
        QCOMPARE(Grid(2)->TopRow(), Grid(1)->TopRow());
        QCOMPARE(form_->scrBar1->value(), barRow < 0 ? row : barRow);
        for (int side : {1, 2}) {
            const QRect rect = Grid(side)->visualRect(Grid(side)->model()->index(row - 1, 0));
            QVERIFY2(Grid(side)->viewport()->rect().contains(rect),
                     qPrintable(QString("row %1 not in view on side %2").arg(row).arg(side)));
        }
    }

    void Key(int side, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Grid(side)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Drags a file onto a side's grid and drops it; false when the grid refuses the drag.
    bool Drop(int side, const QList<QUrl>& urls, const QString& text = QString())
    {
        QMimeData data;
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        QWidget* viewport = Grid(side)->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }

private slots:
    // ---------------------------------------------------------------- overview

    void ticksAndCounts_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QList<int>>("flipped");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("summary");
        QTest::newRow("bytes: first, odd offset, last") << 0 << QList<int>{0, 0x23, 0x7FF} << QList<int>{1, 3, 128}
                                                        << "3 bytes differ in 3 rows.";
        QTest::newRow("bytes: two of one word") << 0 << QList<int>{0x22, 0x23, 0x455} << QList<int>{3, 70}
                                                << "3 bytes differ in 2 rows.";
        QTest::newRow("words: two bytes of one word") << 1 << QList<int>{0x22, 0x23, 0x455} << QList<int>{3, 70}
                                                      << "2 words differ in 2 rows.";
        QTest::newRow("words: first, odd offset, last") << 1 << QList<int>{0, 0x23, 0x7FF} << QList<int>{1, 3, 128}
                                                        << "3 words differ in 3 rows.";
        QTest::newRow("identical") << 0 << QList<int>{} << QList<int>{} << "The loaded data are identical.";
    }

    void ticksAndCounts()
    {
        QFETCH(int, org);
        QFETCH(QList<int>, flipped);
        QFETCH(QList<int>, rows);
        QFETCH(QString, summary);
        const QByteArray good = SampleDump(2048);
        OpenBoth(good, Flipped(good, flipped));
        if (org == 1)
            window_->SetOrganization(1);
        QCOMPARE(PaintedTicks(), rows);
        QCOMPARE(ToolTip(), summary);
    }

    void ticksFollowEveryChange()
    {
        const QByteArray data = SampleDump(256);
        OpenBoth(data, data);
        QCOMPARE(PaintedTicks(), QList<int>{});
        ClickCell(Grid(2), 4, 3);  // byte 0x23
        TypeKeys("AA");
        QCOMPARE(PaintedTicks(), QList<int>{3});
        QCOMPARE(ToolTip(), QString("1 byte differs in 1 row."));
        Key(2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(PaintedTicks(), QList<int>{});
        QCOMPARE(ToolTip(), QString("The loaded data are identical."));
        // A shorter dump opened on one side: the cells only the other side holds differ.
        QVERIFY(window_->Open(1, Dump("short.bin", data.left(240))));
        QCOMPARE(PaintedTicks(), QList<int>{16});
        QCOMPARE(ToolTip(), QString("16 bytes differ in 1 row."));
    }

    void toolTipBeforeBothSidesAreOpen()
    {
        QCOMPARE(ToolTip(), QString("Open a dump on each side to compare them."));
        QVERIFY(window_->Open(2, Dump("one.bin", SampleDump(128))));
        QCOMPARE(ToolTip(), QString("Open a dump on the left side to compare."));
        QCOMPARE(PaintedTicks(), QList<int>{});
    }

    // Under 16-bit a dump of odd length ends in a cell that shows its last byte alone, a
    // blank and two digits. It is compared like any other cell: marked on both sides where
    // the other side shows something else there (another byte, a word or nothing), ticked,
    // counted, and reached by F6 and Shift+F6.
    void oddLastByteInWords_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QString>("leftText");   // cell (1,9): address 0x40, bytes 0x80-0x81
        QTest::addColumn<QString>("rightText");
        QTest::addColumn<bool>("differs");
        const QByteArray odd = SampleDump(129);  // byte 0x80 is 80
        QTest::newRow("only the odd bytes differ") << odd << Flipped(odd, {128}) << " 80" << " 7F" << true;
        QTest::newRow("the odd byte only the left holds") << odd << odd.left(128) << " 80" << " " << true;
        QTest::newRow("the odd byte against a word") << odd << SampleDump(130) << " 80" << " 8087" << true;
        QTest::newRow("the odd bytes alike") << odd << odd << " 80" << " 80" << false;
    }

    void oddLastByteInWords()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QString, leftText);
        QFETCH(QString, rightText);
        QFETCH(bool, differs);
        OpenBoth(left, right);
        window_->SetOrganization(1);
        QCOMPARE(Grid(1)->Cell(1, 9), leftText);
        QCOMPARE(Grid(2)->Cell(1, 9), rightText);
        QCOMPARE(window_->CellsDifferFrom(1, left), QString());
        QCOMPARE(window_->CellsDifferFrom(2, right), QString());
        // Both grids mark the cell; a blank shows no red, only the mark's colour tells.
        for (int side : {1, 2}) {
            const QModelIndex cell = Grid(side)->model()->index(8, 0);
            QCOMPARE(cell.data(Qt::ForegroundRole).isValid(), differs);
            QCOMPARE(CellRed(side, 1, 9), differs && !cell.data().toString().trimmed().isEmpty());
        }
        QVERIFY(!CellRed(1, 8, 8));
        QCOMPARE(PaintedTicks(), differs ? QList<int>{9} : QList<int>{});
        QCOMPARE(ToolTip(), differs ? QString("1 word differs in 1 row.") : QString("The loaded data are identical."));
        // F6 from the first cell, and Shift+F6 from one before it round the start.
        ClickCell(Grid(1), 2, 1);
        Key(1, Qt::Key_F6);
        QCOMPARE(form_->CurrentAddress(), differs ? 0x40 : 1);
        ClickCell(Grid(2), 2, 1);
        Key(2, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(form_->CurrentAddress(), differs ? 0x40 : 1);
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), differs ? QPoint(1, 9) : QPoint(2, 1));
    }

    // The odd last byte's cell is edited with two digits, which write that byte alone as one
    // step; the save writes it, and the marks follow.
    void oddLastByteIsEditedInWords_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("stored");  // the byte 0x80 holds afterwards; -1: unchanged
        QTest::newRow("two digits") << "A5" << 0xA5;
        QTest::newRow("lower case") << "c3" << 0xC3;
        QTest::newRow("the other side's value") << "7f" << 0x7F;
        QTest::newRow("one digit and Return") << "7\r" << -1;
    }

    void oddLastByteIsEditedInWords()
    {
        QFETCH(QString, keys);
        QFETCH(int, stored);
        const QByteArray odd = SampleDump(129);
        const QByteArray other = Flipped(odd, {128});
        OpenBoth(odd, other);
        window_->SetOrganization(1);
        ClickCell(Grid(1), 1, 9);
        for (QChar key : keys) {
            if (key == QLatin1Char('\r'))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                TypeKeys(key);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QByteArray expected = odd;
        if (stored >= 0)
            expected[128] = char(stored);
        QCOMPARE(HeldBytes(SlotOf(1)), expected);
        QCOMPARE(Grid(1)->Cell(1, 9), ExpectedCell(expected, org16, 0x40));
        QCOMPARE(Grid(1)->Cell(8, 8), ExpectedCell(odd, org16, 0x3F));
        const bool alike = expected[128] == other[128];
        QCOMPARE(CellRed(1, 1, 9), !alike);
        QCOMPARE(PaintedTicks(), alike ? QList<int>{} : QList<int>{9});
        QCOMPARE(ToolTip(), alike ? QString("The loaded data are identical.") : QString("1 word differs in 1 row."));
        if (stored < 0) {
            QVERIFY(!SlotOf(1).CanUndo());
            return;
        }
        QVERIFY(window_->Save(1, window_->Path("edited.bin")));
        QCOMPARE(ReadFile(window_->Path("edited.bin")), expected);
        // One step, which Ctrl+Z takes back.
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(HeldBytes(SlotOf(1)), odd);
        QVERIFY(!SlotOf(1).CanUndo());
        QCOMPARE(Grid(1)->Cell(1, 9), QString(" 80"));
    }

    // The marks compare what the grids show, a cleared grid included, and the ticks, the
    // tooltip and F6 follow the same rule: after CLEAR1 on two identical dumps every cell
    // differs, and a cancelled open, which fills the grid again, makes them alike again.
    void clearedSideDiffersEverywhere()
    {
        const QByteArray data = SampleDump(2048);
        OpenBoth(data, data);
        QCOMPARE(ToolTip(), QString("The loaded data are identical."));
        ClickCell(Grid(2), 4, 3);
        QTest::mouseClick(form_->Clear1, Qt::LeftButton);
        QVERIFY(CellRed(2, 1, 1) && CellRed(2, 16, 5));
        QList<int> all;
        for (int row = 1; row <= 128; ++row)
            all << row;
        QCOMPARE(PaintedTicks(), all);
        QCOMPARE(ToolTip(), QString("2048 bytes differ in 128 rows."));
        Key(2, Qt::Key_F6);
        QCOMPARE(form_->CurrentAddress(), 0x24);
        Key(1, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(form_->CurrentAddress(), 0x23);

        ModalScript script;
        script.CancelFileDialog();
        QTest::mouseClick(form_->Open1, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QVERIFY(!CellRed(2, 1, 1));
        QCOMPARE(PaintedTicks(), QList<int>{});
        QCOMPARE(ToolTip(), QString("The loaded data are identical."));
    }

    // ---------------------------------------------------------------- navigation

    void nextAndPreviousDifference_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QList<int>>("visits");  // addresses after F6 x3, then Shift+F6 x3
        QTest::newRow("bytes") << 0 << QList<int>{0x23, 0x7FF, 0, 0x7FF, 0x23, 0};
        QTest::newRow("words") << 1 << QList<int>{0x11, 0x3FF, 0, 0x3FF, 0x11, 0};
    }

    void nextAndPreviousDifference()
    {
        QFETCH(int, org);
        QFETCH(QList<int>, visits);
        const QByteArray good = SampleDump(2048);
        OpenBoth(good, Flipped(good, {0, 0x23, 0x7FF}));
        if (org == 1)
            window_->SetOrganization(1);
        ClickCell(Grid(1), 1, 1);
        const int columns = org == 0 ? 16 : 8;
        for (int step = 0; step < visits.size(); ++step) {
            // The key works from either grid.
            Key(step % 2 == 0 ? 1 : 2, Qt::Key_F6, step < 3 ? Qt::NoModifier : Qt::ShiftModifier);
            const int address = visits[step];
            const QPoint cell(address % columns + 1, address / columns + 1);
            QCOMPARE(form_->CurrentAddress(), address);
            for (int side : {1, 2}) {
                QCOMPARE(Grid(side)->Col(), cell.x());
                QCOMPARE(Grid(side)->Row(), cell.y());
                QCOMPARE(Grid(side)->Cell(0, 0), QString(" %1").arg(address, 3, 16, QChar('0')).toUpper());
            }
            CheckAligned(cell.y());
        }
    }

    // Moving the bar moves the current cells, so the bar stands at the current row after
    // any move and its arrows step from there: down never moves up.
    void scrollBarStepsFromTheCurrentRow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("row");   // the current row the action lands on
        QTest::addColumn<int>("down");  // after a click on the bar's down arrow
        QTest::newRow("shift+f6 wraps to the last byte") << "previous" << 128 << 128;
        QTest::newRow("f6 wraps from the end to row 3") << "next" << 3 << 4;
        QTest::newRow("arrow keys") << "keys" << 8 << 9;
        QTest::newRow("click on a cell") << "click" << 6 << 7;
    }

    void scrollBarStepsFromTheCurrentRow()
    {
        QFETCH(QString, action);
        QFETCH(int, row);
        QFETCH(int, down);
        const QByteArray good = SampleDump(2048);
        OpenBoth(good, Flipped(good, {0x23, 0x7FF}));
        ClickCell(Grid(1), 1, 1);
        if (action == "previous") {
            Key(1, Qt::Key_F6, Qt::ShiftModifier);
        } else if (action == "next") {
            Key(2, Qt::Key_End, Qt::ControlModifier);
            Key(2, Qt::Key_F6);
        } else if (action == "keys") {
            for (int k = 0; k < 7; ++k)
                Key(1, Qt::Key_Down);
        } else {
            ClickCell(Grid(2), 5, 6);
        }
        QCOMPARE(form_->scrBar1->value(), row);
        QStyleOptionSlider option;
        option.initFrom(form_->scrBar1);
        option.orientation = Qt::Vertical;
        option.minimum = form_->scrBar1->minimum();
        option.maximum = form_->scrBar1->maximum();
        option.sliderPosition = option.sliderValue = form_->scrBar1->value();
        option.singleStep = form_->scrBar1->singleStep();
        option.pageStep = form_->scrBar1->pageStep();
        const QRect arrow = form_->scrBar1->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                                    QStyle::SC_ScrollBarAddLine, form_->scrBar1);
        QVERIFY(!arrow.isEmpty());
        QTest::mouseClick(form_->scrBar1, Qt::LeftButton, Qt::NoModifier, arrow.center());
        QCOMPARE(form_->scrBar1->value(), down);
        // The bar moved both grids' current cells to its row, or, at its end, nothing moved.
        for (int side : {1, 2})
            QCOMPARE(Grid(side)->Row(), down);
    }

    void nothingMovesWhereNothingDiffers()
    {
        const QByteArray data = SampleDump(512);
        OpenBoth(data, data);
        ClickCell(Grid(1), 5, 7);
        ClickCell(Grid(2), 2, 3);
        Key(1, Qt::Key_F6);
        Key(2, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(5, 7));
        QCOMPARE(QPoint(Grid(2)->Col(), Grid(2)->Row()), QPoint(2, 3));
        QCOMPARE(form_->CurrentAddress(), 0x21);  // cell (2, 3)
        // A click on the left grid's current cell makes it the current address again, so
        // F6 goes on from the cell clicked last.
        ClickCell(Grid(1), 5, 7);
        QCOMPARE(form_->CurrentAddress(), 0x64);
    }

    // ---------------------------------------------------------------- alignment

    void gridsStayAligned_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("action");
        QTest::newRow("wheel on the left") << 1 << "wheel";
        QTest::newRow("wheel on the right") << 2 << "wheel";
        QTest::newRow("page down on the left") << 1 << "pagedown";
        QTest::newRow("ctrl+end on the right") << 2 << "end";
        QTest::newRow("selection on the left") << 1 << "select";
    }

    void gridsStayAligned()
    {
        QFETCH(int, side);
        QFETCH(QString, action);
        OpenBoth(SampleDump(2048), SampleDump(2048, 1));
        ClickCell(Grid(3 - side), 3, 2);
        ClickCell(Grid(side), 1, 1);
        const QPoint otherCurrent(Grid(3 - side)->Col(), Grid(3 - side)->Row());
        if (action == "wheel") {
            QWidget* viewport = Grid(side)->viewport();
            const QPointF at = viewport->rect().center();
            for (int notch = 0; notch < 3; ++notch) {
                QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            }
        } else if (action == "pagedown") {
            Key(side, Qt::Key_PageDown);
            Key(side, Qt::Key_PageDown);
        } else if (action == "end") {
            Key(side, Qt::Key_End, Qt::ControlModifier);
        } else {
            Grid(side)->SetRow(90);
        }
        QVERIFY(Grid(side)->TopRow() > 1);
        // Three notches of three lines each; the keys and the selection bring the current row into view.
        if (action == "wheel")
            QCOMPARE(Grid(side)->TopRow(), 10);
        else if (action == "pagedown")
            QVERIFY(Grid(side)->Row() > 30);  // two pages of some 18 rows
        else
            QCOMPARE(Grid(side)->Row(), action == "end" ? 128 : 90);
        // The wheel only scrolls: the bar stays on the row of the cell made current last,
        // this grid's first row (a click on a grid's current cell makes it current again).
        CheckAligned(action == "wheel" ? 10 : Grid(side)->Row(), action == "wheel" ? 1 : Grid(side)->Row());
        // The other grid only scrolled: its current cell stayed where it was.
        QCOMPARE(QPoint(Grid(3 - side)->Col(), Grid(3 - side)->Row()), otherCurrent);
        // And back up, by the keyboard on the other side.
        Key(3 - side, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(Grid(side)->TopRow(), 1);
        CheckAligned(1);
    }

    // ---------------------------------------------------------------- drop

    void dropOpensTheFile_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tip");
        QTest::newRow("left") << 1 << 256 << "93c56" << "The loaded data are identical.";
        // Longer than the 93cXX series has a chip for: opened whole, its kind unknown.
        QTest::newRow("right, 4096 bytes") << 2 << 4096 << "unknown" << "3840 bytes differ in 240 rows.";
    }

    void dropOpensTheFile()
    {
        QFETCH(int, side);
        QFETCH(int, size);
        QFETCH(QString, kind);
        QFETCH(QString, tip);
        const QByteArray data = SampleDump(size, 5);
        const QString path = Dump("dropped.bin", data);
        QVERIFY(window_->Open(3 - side, Dump("other.bin", SampleDump(256, 5))));
        QVERIFY(Drop(side, {QUrl::fromLocalFile(path)}));
        QTRY_VERIFY(SlotOf(side).Loaded());
        QVERIFY(window_->Reactivate());
        QCOMPARE(Info(side)->text(), QString("\"%1\" open: %2 byte read").arg(path).arg(size));
        QCOMPARE((side == 1 ? form_->Kind1 : form_->Kind2)->text(), kind);
        QCOMPARE(HeldBytes(SlotOf(side)), data);
        QCOMPARE(Grid(side)->Cell(2, 1), QString("0C"));
        QCOMPARE(Grid(side)->RowCount(), size / 16 + 1);
        // The first 256 bytes match the other side; all past them differ.
        QCOMPARE(ToolTip(), tip);
    }

    void dropOfSomethingElseIsRefused()
    {
        const QString good = Dump("good.bin", SampleDump(128));
        QVERIFY(window_->Open(1, good));
        QVERIFY(!Drop(1, {}, "just text"));
        QVERIFY(!Drop(1, {QUrl::fromLocalFile(good), QUrl::fromLocalFile(good)}));
        QVERIFY(!Drop(1, {QUrl("https://example.org/dump.bin")}));
        QTest::qWait(20);
        QCOMPARE(Info(1)->text(), "\"" + good + "\" open: 128 byte read");
    }

    void failedDropLeavesTheSideAlone()
    {
        const QString good = Dump("good.bin", SampleDump(128));
        QVERIFY(window_->Open(1, good));
        const QString fifo = window_->Path("pipe.bin");
        QVERIFY(::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
        QString message;
        ModalScript script;
        script.AnswerMessage(&message);
        QVERIFY(Drop(1, {QUrl::fromLocalFile(fifo)}));
        QTRY_VERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QVERIFY2(message.contains(fifo) && message.contains("Not a regular file") && message.contains("Side 1 is unchanged"),
                 qPrintable(message));
        QCOMPARE(Info(1)->text(), "\"" + good + "\" open: 128 byte read");
        QCOMPARE(HeldBytes(SlotOf(1)), SampleDump(128));
    }

    // ---------------------------------------------------------------- take, undo, redo

    void takeUndoRedo_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QList<int>>("taken");  // the bytes that come from side 2
        // Cells (2,1) to (5,2) selected: the run of bytes 1-0x14, or of words 1-12 (bytes 2-0x19),
        // on into the next row.
        QList<int> bytes;
        for (int j = 1; j <= 0x14; ++j)
            bytes << j;
        QList<int> words;
        for (int j = 2; j <= 0x19; ++j)
            words << j;
        QTest::newRow("bytes") << 0 << bytes;
        QTest::newRow("words") << 1 << words;
    }

    void takeUndoRedo()
    {
        QFETCH(int, org);
        QFETCH(QList<int>, taken);
        const QByteArray left = SampleDump(256);
        const QByteArray right = SampleDump(256, 0x40);
        OpenBoth(left, right);
        if (org == 1)
            window_->SetOrganization(1);
        ClickCell(Grid(1), 2, 1);
        QTest::mouseClick(Grid(1)->viewport(), Qt::LeftButton, Qt::ShiftModifier, Grid(1)->visualRect(Grid(1)->model()->index(1, 4)).center());
        bool enabled = false;
        QVERIFY(window_->ContextMenu(1, 3, 2, "Take values from side 2", &enabled));
        QVERIFY(enabled);
        QByteArray took = left;
        for (int j : taken)
            took[j] = right[j];
        QCOMPARE(HeldBytes(SlotOf(1)), took);
        QCOMPARE(HeldBytes(SlotOf(2)), right);
        const QString tookCells = window_->CellsDifferFrom(1, took, 16);
        QVERIFY2(tookCells.isEmpty(), qPrintable(tookCells));
        QVERIFY(Info(1)->text().endsWith(" *"));
        QVERIFY(!Info(2)->text().endsWith(" *"));
        // The marks follow: the taken cells now read the same on both sides.
        ClickCell(Grid(1), 10, 8);
        QVERIFY(!CellRed(1, 3, 1) && !CellRed(2, 3, 1));
        QVERIFY(!CellRed(1, 8, 1) && !CellRed(2, 8, 1));
        QVERIFY(CellRed(1, 7, 2) && CellRed(2, 7, 2));

        // One step: a single undo gives back every byte.
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(HeldBytes(SlotOf(1)), left);
        QCOMPARE(Grid(1)->Cell(2, 1), org == 0 ? QString("07") : QString(" 0E15"));
        const QString leftCells = window_->CellsDifferFrom(1, left, 16);
        QVERIFY2(leftCells.isEmpty(), qPrintable(leftCells));
        QVERIFY(!Info(1)->text().endsWith(" *"));
        QVERIFY(CellRed(1, 3, 1) && CellRed(2, 3, 1));
        Key(1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(HeldBytes(SlotOf(1)), took);
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        Key(1, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(window_->Save(1, window_->Path("took.bin")));
        QCOMPARE(ReadFile(window_->Path("took.bin")), took);
        QVERIFY(!Info(1)->text().endsWith(" *"));
    }

    // A VIN of 17 bytes that runs on into the next row, selected from its first byte to its
    // last by Shift+click, is taken whole: not the one column a rectangle would hold.
    void takeRunsOnIntoTheNextRow_data()
    {
        QTest::addColumn<bool>("keys");  // Shift+Down rather than Shift+click
        QTest::newRow("shift+click") << false;
        QTest::newRow("shift+down") << true;
    }

    void takeRunsOnIntoTheNextRow()
    {
        QFETCH(bool, keys);
        const QByteArray left = SampleDump(2048);
        QByteArray right = left;
        right.replace(0x309, 17, "WDB2030461A512345");
        OpenBoth(left, right);
        Grid(1)->MoveTo(10, 50);  // in view, to be clicked
        ClickCell(Grid(1), 10, 49);  // byte 0x309
        if (keys)
            QTest::keyClick(Grid(1), Qt::Key_Down, Qt::ShiftModifier);
        else
            QTest::mouseClick(Grid(1)->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              Grid(1)->visualRect(Grid(1)->model()->index(49, 9)).center());  // byte 0x319
        bool enabled = false;
        QVERIFY(window_->ContextMenu(1, 16, 49, "Take values from side 2", &enabled));
        QVERIFY(enabled);
        QCOMPARE(HeldBytes(SlotOf(1)), right);
        QCOMPARE(SlotOf(1).Bytes().size(), size_t(2048));
    }

    void takeNeedsDataOnBothSides()
    {
        const QByteArray left = SampleDump(64);
        QVERIFY(window_->Open(1, Dump("left.bin", left)));
        bool enabled = true;
        QVERIFY(window_->ContextMenu(1, 1, 1, "Take values from side 2", &enabled));
        QVERIFY(!enabled);
        // The other side is shorter: of the run (2,1) to (16,2) only bytes 1..0x0F are taken.
        const QByteArray right = SampleDump(16, 0x33);
        QVERIFY(window_->Open(2, Dump("right.bin", right)));
        ClickCell(Grid(1), 2, 1);
        QTest::mouseClick(Grid(1)->viewport(), Qt::LeftButton, Qt::ShiftModifier, Grid(1)->visualRect(Grid(1)->model()->index(1, 15)).center());
        QVERIFY(window_->ContextMenu(1, 16, 2, "Take values from side 2", &enabled));
        QVERIFY(enabled);
        QByteArray took = left;
        for (int j = 1; j <= 0x0F; ++j)
            took[j] = right[j];
        QCOMPARE(HeldBytes(SlotOf(1)), took);
        // Only cells beyond the other side's data: nothing to take.
        ClickCell(Grid(1), 5, 3);
        QVERIFY(window_->ContextMenu(1, 5, 3, "Take values from side 2", &enabled));
        QVERIFY(!enabled);
    }

    void undoIsPerSideAndWorksInTheEditor()
    {
        const QByteArray data = SampleDump(128);
        OpenBoth(data, data);
        ClickCell(Grid(1), 6, 1);  // byte 5
        TypeKeys("AA");
        ClickCell(Grid(1), 7, 1);  // byte 6
        TypeKeys("BB");
        ClickCell(Grid(2), 1, 2);  // byte 0x10 of the right side
        TypeKeys("CC");
        // Ctrl+Z in the right grid's open editor undoes the right side only.
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(HeldBytes(SlotOf(2)), data);
        QCOMPARE(Grid(2)->Cell(1, 2), QString("70"));
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QCOMPARE(int(SlotOf(1).Byte(5)), 0xAA);
        QCOMPARE(int(SlotOf(1).Byte(6)), 0xBB);
        // The left side's steps come back one by one, last first.
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(SlotOf(1).Byte(6)), 0x2A);
        QCOMPARE(int(SlotOf(1).Byte(5)), 0xAA);
        QCOMPARE(ToolTip(), QString("1 byte differs in 1 row."));
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        Key(1, Qt::Key_Z, Qt::ControlModifier);  // nothing more to undo
        QCOMPARE(HeldBytes(SlotOf(1)), data);
        QCOMPARE(ToolTip(), QString("The loaded data are identical."));
        Key(1, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(int(SlotOf(1).Byte(5)), 0xAA);
        QCOMPARE(Grid(1)->Cell(6, 1), QString("AA"));
        // A fresh open of the side forgets its history.
        QString question;
        ModalScript script;
        script.ChooseFile(window_->Path("left.bin")).AnswerMessage(&question, QMessageBox::Discard);
        QTest::mouseClick(form_->Open1, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QVERIFY(question.contains("Side 1"));
        Key(1, Qt::Key_Y, Qt::ControlModifier);
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(HeldBytes(SlotOf(1)), data);
    }

    // ---------------------------------------------------------------- unsaved changes

    void changedMarkFollowsEditsSavesAndUndo()
    {
        const QString path = Dump("m.bin", SampleDump(64));
        QVERIFY(window_->Open(1, path));
        const QString status = "\"" + path + "\" open: 64 byte read";
        QCOMPARE(Info(1)->text(), status);
        ClickCell(Grid(1), 1, 1);
        TypeKeys("00");  // the value it already holds: no change
        QCOMPARE(Info(1)->text(), status);
        ClickCell(Grid(1), 2, 1);
        ClickCell(Grid(1), 1, 1);
        TypeKeys("12");
        QCOMPARE(Info(1)->text(), status + " *");
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Info(1)->text(), status);
        Key(1, Qt::Key_Y, Qt::ControlModifier);
        // Saved, the side stands for the file saved to, and its status says it was saved.
        const QString saved = window_->Path("saved.bin");
        QVERIFY(window_->Save(1, saved));
        // (The longer line of a save may shorten the folders of the path, never its name.)
        const QString savedStatus = "/saved.bin\" saved: 64 byte written";
        QVERIFY2(Info(1)->text().endsWith(savedStatus), qPrintable(Info(1)->text()));
        QCOMPARE(Info(1)->toolTip().section('\n', 0, 0), saved);
        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(Info(1)->text().endsWith(savedStatus + " *"), qPrintable(Info(1)->text()));
    }

    void openOverChangesAsks_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::newRow("unchanged: no question") << false << int(QMessageBox::NoButton);
        QTest::newRow("changed, cancelled") << true << int(QMessageBox::Cancel);
        QTest::newRow("changed, discarded") << true << int(QMessageBox::Discard);
    }

    void openOverChangesAsks()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        const QString first = Dump("first.bin", SampleDump(64));
        const QString second = Dump("second.bin", SampleDump(128, 1));
        QVERIFY(window_->Open(2, first));
        if (changed) {
            ClickCell(Grid(2), 1, 1);
            TypeKeys("FF");
            QTest::mouseClick(form_->Clear2, Qt::LeftButton);  // a cancel brings the grid back
        }
        QString question;
        ModalScript script;
        script.ChooseFile(second);
        if (changed)
            script.AnswerMessage(&question, QMessageBox::StandardButton(answer));
        QTest::mouseClick(form_->Open2, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        if (changed)
            QCOMPARE(question, QString("Side 2 has changes that were not saved.\nDiscard them?"));
        const bool opened = answer != QMessageBox::Cancel;
        QCOMPARE(SlotOf(2).Count(), opened ? 128 : 64);
        QCOMPARE(Grid(2)->Cell(1, 1), opened ? QString("01") : QString("FF"));
        QCOMPARE(Info(2)->text(), opened ? "\"" + second + "\" open: 128 byte read" : "\"" + first + "\" open: 64 byte read *");
    }

    void closingAsksOnlyWithChanges()
    {
        QVERIFY(window_->Open(1, Dump("c.bin", SampleDump(64))));
        QVERIFY(form_->close());  // nothing changed: no question
        form_->show();
        QVERIFY(window_->Reactivate());
        ClickCell(Grid(1), 2, 2);
        TypeKeys("33");
        QString question;
        ModalScript cancel;
        cancel.AnswerMessage(&question, QMessageBox::Cancel);
        QVERIFY(!form_->close());
        QVERIFY(cancel.Done());
        QVERIFY(form_->isVisible());
        QCOMPARE(question, QString("Side 1 has changes that were not saved.\nDiscard them?"));
        QVERIFY(window_->Reactivate());
        ModalScript discard;
        discard.AnswerMessage(nullptr, QMessageBox::Discard);
        QVERIFY(form_->close());
        QVERIFY(discard.Done());
    }

    void exitAsksOnlyWithChanges_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("question");
        QTest::newRow("no changes") << false << false << QString();
        QTest::newRow("right side changed") << false << true << "Side 2 has changes that were not saved.\nDiscard them?";
        QTest::newRow("both changed") << true << true << "Sides 1 and 2 have changes that were not saved.\nDiscard them?";
    }

    void exitAsksOnlyWithChanges()
    {
        QFETCH(bool, left);
        QFETCH(bool, right);
        QFETCH(QString, question);
        OpenBoth(SampleDump(64), SampleDump(64));
        for (int side : {1, 2})
            if (side == 1 ? left : right) {
                ClickCell(Grid(side), 3, 1);
                TypeKeys("77");
            }
        // Any question is first cancelled, which keeps the program running, then answered
        // with Discard on a second EXIT.
        QString cancelled, discarded;
        ModalScript script;
        script.AnswerMessage(&cancelled, QMessageBox::Cancel).AnswerMessage(&discarded, QMessageBox::Discard);
        bool stayed = false;
        QTimer::singleShot(0, form_, [&] {
            QTest::mouseClick(form_->Close, Qt::LeftButton);
            stayed = form_->isVisible() && !cancelled.isEmpty();
            if (stayed)
                QTest::mouseClick(form_->Close, Qt::LeftButton);
        });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(cancelled, question);
        QCOMPARE(discarded, question);
        QCOMPARE(stayed, !question.isEmpty());
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    CompareTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_compare.moc"
