// The find bar through the real window and its keys: Ctrl+G and an address, Ctrl+F and hex
// bytes or text, Return, F3 and Shift+F3 round the end, Escape back to the grid, and the
// typing that then patches the cell found. What each step should find is worked out here
// from the bytes the test put in the dumps.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest/QtTest>

#include "FindBar.h"
#include "WindowDriver.h"

namespace {

// Bytes whose neighbours differ by anything but 7 never stand in a sample dump, whose
// neighbours all do (SampleDump): they are found only where a test writes them.
QByteArray Planted(QByteArray data, const QList<QPair<int, QByteArray>>& runs)
{
    for (const auto& run : runs)
        data.replace(run.first, run.second.size(), run.second);
    return data;
}

const QByteArray DeadBeef = QByteArray::fromHex("DEADBEEF");

}  // namespace

class FindBarTest : public WindowTestCase {
    Q_OBJECT

private:
    TFindBar* Bar() const { return static_cast<TFindBar*>(FindBarOf(form_)); }
    int Width() const { return form_->Organization() == org8 ? 1 : 2; }
    QPoint CellOf(int cell) const { return ExpectedCellAt(form_->Organization(), cell); }

    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    // A click on the cell at address of the view on the side, its row scrolled to first.
    void ClickAt(int side, int cell)
    {
        const QPoint at = CellOf(cell);
        form_->scrBar1->setValue(at.y());
        ClickCell(Grid(side), at.x(), at.y());
        QCOMPARE(QApplication::focusWidget(), Grid(side));
        QCOMPARE(form_->CurrentAddress(), cell);
    }

    // Both grids stand at the cell, shown whole, and it is the window's current address.
    void CheckAt(int cell)
    {
        const QPoint at = CellOf(cell);
        QCOMPARE(form_->CurrentAddress(), cell);
        for (int side : {1, 2}) {
            TStringGrid* grid = Grid(side);
            QCOMPARE(QPoint(grid->Col(), grid->Row()), at);
            const QRect rect = grid->visualRect(grid->model()->index(at.y() - 1, at.x() - 1));
            QVERIFY2(grid->viewport()->rect().contains(rect), qPrintable(QString("side %1 does not show row %2").arg(side).arg(at.y())));
        }
    }

    // Where the grids stand, to show that nothing moved.
    QList<QPoint> Places() const
    {
        return {QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(Grid(2)->Col(), Grid(2)->Row()),
                QPoint(form_->CurrentAddress(), Grid(1)->TopRow())};
    }

    // data with hex digits typed into the cell at address of the view: a byte, or a word
    // high byte first, or the odd last byte of a dump alone.
    QByteArray Typed(QByteArray data, int cell, const QString& digits) const
    {
        const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
        data.replace(cell * Width(), bytes.size(), bytes);
        return data;
    }

    // Ctrl+F, the pattern typed (or pasted, where it is no ASCII), the mode and the side set.
    void EnterPattern(const QString& pattern, bool text, int sides)
    {
        Press(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), Bar()->FindEdit);
        if (Bar()->TextBox->isChecked() != text) {
            QTest::mouseClick(Bar()->TextBox, Qt::LeftButton);
            QCOMPARE(Bar()->TextBox->isChecked(), text);
            Press(Qt::Key_F, Qt::ControlModifier);
        }
        Bar()->SideBox->setCurrentIndex(sides);
        QCOMPARE(Bar()->FindEdit->selectedText(), Bar()->FindEdit->text());
        bool ascii = true;
        for (QChar c : pattern)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            Type(pattern);
        } else {
            QApplication::clipboard()->setText(pattern);
            Press(Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(Bar()->FindEdit->text(), pattern);
    }

    // The match the bar reports last: its side (1 or 2) and byte address.
    QPair<int, int> Reported() const
    {
        static const QRegularExpression found("^Found at (?:byte )?([0-9A-F]+)(?:, word [0-9A-F]+,)? on side ([12])\\.");
        const QRegularExpressionMatch match = found.match(Bar()->Message());
        if (!match.hasMatch())
            return {-1, -1};
        return {match.captured(2).toInt(), match.captured(1).toInt(nullptr, 16)};
    }

private slots:
    // Hidden until asked for; shown, it takes its room above both grids, and gives it back.
    void barPlace()
    {
        QVERIFY(Bar());
        QVERIFY(Bar()->isHidden());
        const int top = Grid(1)->y();
        const int height = Grid(1)->height();
        Press(Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Bar()->isVisible());
        const QRect bar = Bar()->geometry();
        QVERIFY2(bar.height() >= 20 && bar.height() <= 30, qPrintable(QString::number(bar.height())));
        QCOMPARE(bar.top(), top);
        for (QWidget* below : std::initializer_list<QWidget*>{Grid(1), Grid(2), form_->scrBar1}) {
            QVERIFY(below->y() > bar.bottom());
            QVERIFY(!below->geometry().intersects(bar));
        }
        QCOMPARE(Grid(1)->height(), height - bar.height());
        QCOMPARE(bar.right(), Grid(2)->geometry().right());
        Press(Qt::Key_Escape);
        QVERIFY(Bar()->isHidden());
        QCOMPARE(Grid(1)->y(), top);
        QCOMPARE(Grid(1)->height(), height);
    }

    // Ctrl+G, an address, Return: the cell holding that byte is current in both grids, in
    // view, and typing patches it there, on the grid that had the keys.
    void goToPatches_data()
    {
        QTest::addColumn<int>("organization");
        QTest::addColumn<int>("leftSize");
        QTest::addColumn<int>("rightSize");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("digits");
        QTest::newRow("bare digits") << 0 << 2048 << 2048 << 1 << "1A2" << 0x1A2 << "5A";
        QTest::newRow("lower case") << 0 << 2048 << 2048 << 2 << "7bc" << 0x7BC << "e1";
        QTest::newRow("0x") << 0 << 2048 << 2048 << 1 << "0x7F0" << 0x7F0 << "C3";
        QTest::newRow("0X, lower case") << 0 << 2048 << 2048 << 2 << "0X3c5" << 0x3C5 << "00";
        QTest::newRow("h") << 0 << 2048 << 2048 << 1 << "3C5h" << 0x3C5 << "99";
        QTest::newRow("H, lower case") << 0 << 2048 << 2048 << 2 << "abH" << 0xAB << "7F";
        QTest::newRow("blanks around") << 0 << 2048 << 2048 << 1 << "  40  " << 0x40 << "01";
        QTest::newRow("the first byte") << 0 << 2048 << 2048 << 2 << "0" << 0 << "FF";
        QTest::newRow("the last byte") << 0 << 2048 << 2048 << 1 << "7FF" << 0x7FF << "A0";
        QTest::newRow("past the right side's data, within the left's") << 0 << 2048 << 1024 << 1 << "600" << 0x600 << "AB";
        QTest::newRow("16-bit, an even byte: its word") << 1 << 2048 << 2048 << 1 << "1A2" << 0xD1 << "5A3C";
        QTest::newRow("16-bit, an odd byte: its word") << 1 << 2048 << 2048 << 2 << "0x1a3" << 0xD1 << "BEEF";
        QTest::newRow("16-bit, the odd last byte") << 1 << 2047 << 2047 << 1 << "7FEh" << 0x3FF << "77";
        QTest::newRow("16-bit, the word before it") << 1 << 2047 << 2047 << 2 << "7fd" << 0x3FE << "1234";
    }

    void goToPatches()
    {
        QFETCH(int, organization);
        QFETCH(int, leftSize);
        QFETCH(int, rightSize);
        QFETCH(int, side);
        QFETCH(QString, address);
        QFETCH(int, cell);
        QFETCH(QString, digits);
        const QByteArray data[] = {SampleDump(leftSize, 0), SampleDump(rightSize, 5)};
        OpenBoth(data[0], data[1]);
        window_->SetOrganization(organization);
        ClickAt(side, 0x10);
        Press(Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), Bar()->GoToEdit);
        Type(address);
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), QString());
        CheckAt(cell);
        QCOMPARE(QApplication::focusWidget(), Grid(side));

        TypeKeys(digits);
        const QByteArray patched = Typed(data[side - 1], cell, digits);
        QCOMPARE(HeldBytes(SlotOf(side)), patched);
        QCOMPARE(HeldBytes(SlotOf(3 - side)), data[2 - side]);
        const QPoint at = CellOf(cell);
        QCOMPARE(Grid(side)->Cell(at.x(), at.y()), ExpectedCell(patched, form_->Organization(), cell));
    }

    // An address past both sides' data, or no address at all, is said in the bar and
    // moves nothing: the keys stay in the field to put it right.
    void goToRefused_data()
    {
        QTest::addColumn<int>("leftSize");
        QTest::addColumn<int>("rightSize");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        const QString forms = "\"%1\" is not a hex address: write it as 1A2B, 0x1A2B or 1A2Bh.";
        QTest::newRow("just past the longer side") << 2048 << 1024 << "800" << "Address 800 is past the data: the last address is 7FF.";
        QTest::newRow("far past") << 1024 << 2048 << "0xffffffff"
                                  << "Address FFFFFFFF is past the data: the last address is 7FF.";
        QTest::newRow("nothing open") << 0 << 0 << "10" << "No dump is open: there is no address 10 to go to.";
        QTest::newRow("a letter past F") << 2048 << 2048 << "12G" << forms.arg("12G");
        QTest::newRow("both 0x and h") << 2048 << 2048 << "0x12h" << forms.arg("0x12h");
        QTest::newRow("two numbers") << 2048 << 2048 << "1A 2B" << forms.arg("1A 2B");
        QTest::newRow("nine digits") << 2048 << 2048 << "123456789" << forms.arg("123456789");
        QTest::newRow("0x alone") << 2048 << 2048 << "0x" << forms.arg("0x");
        QTest::newRow("empty") << 2048 << 2048 << "" << "Type an address in hex: 1A2B, 0x1A2B or 1A2Bh.";
    }

    void goToRefused()
    {
        QFETCH(int, leftSize);
        QFETCH(int, rightSize);
        QFETCH(QString, address);
        QFETCH(QString, message);
        if (leftSize > 0)
            OpenBoth(SampleDump(leftSize, 0), SampleDump(rightSize, 5));
        ClickAt(2, 0x10);
        const QList<QPoint> before = Places();
        Press(Qt::Key_G, Qt::ControlModifier);
        Type(address);
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), message);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), Bar()->GoToEdit);
        QCOMPARE(Places(), before);
        // The message goes as soon as the address is being put right.
        Type("0");
        QCOMPARE(Bar()->Message(), QString());
    }

    // A load file's data starting at 1000 are gone to by the addresses its rows show, the
    // corner and the cell's tooltip say them too; an address before them is refused as one
    // past them is. The other side, a raw dump, keeps its own addresses from 0.
    void goToLoadFileAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("cell");       // the byte gone to, -1 for a refusal
        QTest::addColumn<QString>("message");
        QTest::newRow("the first byte") << "1000" << 0 << "";
        QTest::newRow("a byte in") << "1005" << 5 << "";
        QTest::newRow("the last byte") << "0x103F" << 0x3F << "";
        QTest::newRow("before the data") << "FFF" << -1 << "Address FFF is before the data: the first address is 1000.";
        QTest::newRow("an offset, not an address") << "5" << -1 << "Address 5 is before the data: the first address is 1000.";
        QTest::newRow("past the data") << "1040" << -1 << "Address 1040 is past the data: the last address is 103F.";
    }

    void goToLoadFileAddresses()
    {
        QFETCH(QString, address);
        QFETCH(int, cell);
        QFETCH(QString, message);
        // Four records of 16 bytes from 1000 on, and the end record.
        const QByteArray data = SampleDump(64, 3);
        QByteArray hex;
        for (int at = 0; at < 64; at += 16) {
            QByteArray record;
            record += char(16);
            record += char((0x1000 + at) >> 8);
            record += char((0x1000 + at) & 0xFF);
            record += char(0);
            record += data.mid(at, 16);
            uint sum = 0;
            for (char c : record)
                sum += uchar(c);
            record += char(-int(sum) & 0xFF);
            hex += ":" + record.toHex().toUpper() + "\n";
        }
        hex += ":00000001FF\n";
        QString notice;
        QVERIFY(window_->Open(1, window_->Dump("at1000.hex", hex), &notice));
        QVERIFY(window_->Open(2, window_->Dump("raw.bin", SampleDump(64, 5))));
        QCOMPARE(HeldBytes(SlotOf(1)), data);
        QCOMPARE(Grid(1)->Cell(0, 1), QString(" 1000"));
        QCOMPARE(Grid(1)->Cell(0, 4), QString(" 1030"));
        QCOMPARE(Grid(2)->Cell(0, 4), QString(" 0030"));
        ClickAt(1, 0x10);
        QCOMPARE(Grid(1)->CornerText(), QString(" 1010"));
        const QList<QPoint> before = Places();
        Press(Qt::Key_G, Qt::ControlModifier);
        Type(address);
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), message);
        if (cell < 0) {
            QCOMPARE(Places(), before);
            return;
        }
        CheckAt(cell);
        QCOMPARE(Grid(1)->CornerText(), " " + QString::number(0x1000 + cell, 16).toUpper());
        QCOMPARE(Grid(2)->CornerText(), " " + QString::number(cell, 16).toUpper().rightJustified(4, '0'));
        const QPoint at = CellOf(cell);
        const QString tip = Grid(1)->model()->index(at.y() - 1, at.x() - 1).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith("Address: " + QString::number(0x1000 + cell, 16).toUpper() + "\n"), qPrintable(tip));
    }

    // Ctrl+G again finds the last address selected, so that typing replaces it.
    void goToSelectsItsText()
    {
        OpenBoth(SampleDump(2048, 0), SampleDump(2048, 5));
        Press(Qt::Key_G, Qt::ControlModifier);
        Type("123");
        Press(Qt::Key_Return);
        CheckAt(0x123);
        Press(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), Bar()->GoToEdit);
        QCOMPARE(Bar()->GoToEdit->selectedText(), QString("123"));
        Type("456");
        QCOMPARE(Bar()->GoToEdit->text(), QString("456"));
        Press(Qt::Key_Return);
        CheckAt(0x456);
    }

    // Ctrl+F, a pattern, Return: the match's first byte is current in both grids and the
    // match selected, the keys still in the field; Escape hands them to the grid of the
    // match, and typing patches its first byte.
    void findPatches_data()
    {
        QTest::addColumn<int>("organization");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("text");
        QTest::addColumn<int>("sides");
        QTest::addColumn<int>("startSide");
        QTest::addColumn<int>("startCell");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<QString>("digits");
        // DE AD BE EF on the left at 300, on the right at 100; CA FE on the left at 2A1;
        // WVWZZZ1JZ on the right at 500.
        QTest::newRow("both sides: the nearer, on side 2") << 0 << "DE AD BE EF" << false << int(TFindBar::SearchBoth) << 1 << 0 << 2 << 0x100 << false << "5A";
        QTest::newRow("both sides: on past it, side 1's") << 0 << "de ad be ef" << false << int(TFindBar::SearchBoth) << 2 << 0x200 << 1 << 0x300 << false << "A5";
        QTest::newRow("round the end") << 0 << "DEADBEEF" << false << int(TFindBar::SearchBoth) << 1 << 0x700 << 2 << 0x100 << true << "01";
        QTest::newRow("side 1 only") << 0 << "0xDE, 0xad, 0xBE, 0xef" << false << int(TFindBar::SearchSide1) << 2 << 0 << 1 << 0x300 << false << "FF";
        QTest::newRow("side 2 only, round the end") << 0 << "DEh ADh BEh EFh" << false << int(TFindBar::SearchSide2) << 1 << 0x400 << 2 << 0x100 << true << "10";
        QTest::newRow("from the match's own cell, round to itself") << 0 << "CA FE" << false << int(TFindBar::SearchBoth) << 1 << 0x2A1 << 1 << 0x2A1 << true << "3D";
        QTest::newRow("text") << 0 << "WVWZZZ1JZ" << true << int(TFindBar::SearchBoth) << 1 << 0 << 2 << 0x500 << false << "41";
        QTest::newRow("16-bit: a match at an odd byte, its word") << 1 << "CA FE" << false << int(TFindBar::SearchBoth) << 2 << 0 << 1 << 0x2A1 << false << "1234";
        QTest::newRow("16-bit: one in the current word's cell comes after the cell, round the end") << 1 << "CA FE" << false << int(TFindBar::SearchBoth) << 1 << 0x150 << 1 << 0x2A1 << true << "5678";
        QTest::newRow("16-bit: on side 2") << 1 << "DE,AD,BE,EF" << false << int(TFindBar::SearchBoth) << 1 << 0 << 2 << 0x100 << false << "ABCD";
        QTest::newRow("16-bit: text") << 1 << "ZZZ1" << true << int(TFindBar::SearchBoth) << 2 << 0x100 << 2 << 0x503 << false << "C0DE";
    }

    void findPatches()
    {
        QFETCH(int, organization);
        QFETCH(QString, pattern);
        QFETCH(bool, text);
        QFETCH(int, sides);
        QFETCH(int, startSide);
        QFETCH(int, startCell);
        QFETCH(int, side);
        QFETCH(int, byte);
        QFETCH(bool, wrapped);
        QFETCH(QString, digits);
        const QByteArray data[] = {Planted(SampleDump(2048, 0), {{0x300, DeadBeef}, {0x2A1, QByteArray::fromHex("CAFE")}}),
                                   Planted(SampleDump(2048, 3), {{0x100, DeadBeef}, {0x500, "WVWZZZ1JZ"}})};
        OpenBoth(data[0], data[1]);
        window_->SetOrganization(organization);
        ClickAt(startSide, startCell);
        EnterPattern(pattern, text, sides);
        Press(Qt::Key_Return);
        QCOMPARE(Reported(), qMakePair(side, byte));
        QCOMPARE(Bar()->Message().contains("The search went on from the start."), wrapped);
        const int cell = byte / Width();
        CheckAt(cell);
        QCOMPARE(QApplication::focusWidget(), Bar()->FindEdit);
        // The match selected, from its first byte's cell to its last's.
        const int length = text ? pattern.size() : QByteArray::fromHex(pattern.toLatin1().replace("0x", "").replace("h", "")).size();
        QVector<QPoint> selected;
        for (int at = cell; at <= (byte + length - 1) / Width(); ++at)
            selected << CellOf(at);
        for (int s : {1, 2})
            QCOMPARE(InReadingOrder(Grid(s)->SelectedCells()), selected);

        Press(Qt::Key_Escape);
        QVERIFY(Bar()->isHidden());
        QCOMPARE(QApplication::focusWidget(), Grid(side));
        TypeKeys(digits);
        QCOMPARE(HeldBytes(SlotOf(side)), Typed(data[side - 1], cell, digits));
        QCOMPARE(HeldBytes(SlotOf(3 - side)), data[2 - side]);
    }

    // Return, F3 and Shift+F3 step through every match of both sides in order, the left
    // one first at a byte both hold it at, round the end either way; the keys stay in the
    // bar. With the bar closed, F3 goes on from the grid and hands the keys to the match's.
    void stepsRoundTheEnd()
    {
        OpenBoth(Planted(SampleDump(2048, 0), {{0x300, DeadBeef}, {0x700, DeadBeef}}),
                 Planted(SampleDump(2048, 3), {{0x100, DeadBeef}, {0x700, DeadBeef}}));
        ClickAt(1, 0);
        EnterPattern("DE AD BE EF", false, TFindBar::SearchBoth);
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int side;
            int byte;
            const char* wrapped;  // what the bar says of going round the end, if anything
        } steps[] = {
            {Qt::Key_Return, Qt::NoModifier, 2, 0x100, nullptr},
            {Qt::Key_F3, Qt::NoModifier, 1, 0x300, nullptr},
            {Qt::Key_Return, Qt::NoModifier, 1, 0x700, nullptr},
            {Qt::Key_F3, Qt::NoModifier, 2, 0x700, nullptr},
            {Qt::Key_F3, Qt::NoModifier, 2, 0x100, "The search went on from the start."},
            {Qt::Key_F3, Qt::ShiftModifier, 2, 0x700, "The search went on from the end."},
            {Qt::Key_F3, Qt::ShiftModifier, 1, 0x700, nullptr},
            {Qt::Key_F3, Qt::ShiftModifier, 1, 0x300, nullptr},
            {Qt::Key_F3, Qt::ShiftModifier, 2, 0x100, nullptr},
        };
        for (const auto& step : steps) {
            Press(step.key, step.modifiers);
            const QString where = QString("after %1 to side %2 at %3: the bar says \"%4\"")
                                      .arg(step.key == Qt::Key_Return ? "Return" : step.modifiers ? "Shift+F3" : "F3")
                                      .arg(step.side).arg(step.byte, 0, 16).arg(Bar()->Message());
            QVERIFY2(Reported() == qMakePair(step.side, step.byte), qPrintable(where));
            QVERIFY2(Bar()->Message().contains("went on") == (step.wrapped != nullptr) &&
                         (!step.wrapped || Bar()->Message().contains(step.wrapped)),
                     qPrintable(where));
            CheckAt(step.byte);
            QCOMPARE(QApplication::focusWidget(), Bar()->FindEdit);
        }

        // Closed, the bar keeps its search: from the grid, F3 goes on and the keys follow.
        Press(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), Grid(2));
        Press(Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY(Bar()->isHidden());
        CheckAt(0x700);
        QCOMPARE(QApplication::focusWidget(), Grid(2));
        // From a cell clicked, not from the match found last.
        ClickAt(1, 0x400);
        Press(Qt::Key_F3);
        QVERIFY(Bar()->isHidden());
        CheckAt(0x700);
        QCOMPARE(Reported(), qMakePair(1, 0x700));
        QCOMPARE(QApplication::focusWidget(), Grid(1));
        TypeKeys("77");
        QCOMPARE(uint8_t(HeldBytes(SlotOf(1))[0x700]), uint8_t(0x77));
        QCOMPARE(uint8_t(HeldBytes(SlotOf(2))[0x700]), uint8_t(0xDE));
    }

    // Under 16-bit two matches can start in one word's cell; F3 reaches both.
    void twoMatchesInOneWord()
    {
        OpenBoth(Planted(SampleDump(2048, 0), {{0x40, QByteArray::fromHex("AAAAAA")}}), SampleDump(2048, 3));
        window_->SetOrganization(1);
        ClickAt(1, 0);
        EnterPattern("AA AA", false, TFindBar::SearchBoth);
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), QString("Found at byte 40, word 20, on side 1."));
        CheckAt(0x20);
        Press(Qt::Key_F3);
        QCOMPARE(Bar()->Message(), QString("Found at byte 41, word 20, on side 1."));
        CheckAt(0x20);
        Press(Qt::Key_F3);
        QCOMPARE(Bar()->Message(), QString("Found at byte 40, word 20, on side 1. The search went on from the start."));
    }

    // No match: "Not found." in the bar, nothing moved, the keys in the field; a blanked
    // side has no matches. Escape then hands the keys to the grid they came from.
    void notFound()
    {
        const QByteArray left = Planted(SampleDump(2048, 0), {{0x300, DeadBeef}});
        const QByteArray right = Planted(SampleDump(2048, 3), {{0x100, DeadBeef}, {0x500, "WVWZZZ"}});
        OpenBoth(left, right);
        ClickAt(2, 0x10);
        const QList<QPoint> before = Places();
        EnterPattern("12 34 56", false, TFindBar::SearchBoth);
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), QString("Not found."));
        QCOMPARE(Places(), before);
        QCOMPARE(QApplication::focusWidget(), Bar()->FindEdit);
        // Upper and lower case are told apart in text.
        EnterPattern("wvwzzz", true, TFindBar::SearchBoth);
        QCOMPARE(Bar()->Message(), QString());
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), QString("Not found."));
        QCOMPARE(Places(), before);

        QTest::mouseClick(form_->Clear2, Qt::LeftButton);
        EnterPattern("DEADBEEF", false, TFindBar::SearchSide2);
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), QString("Not found."));
        QCOMPARE(Places(), before);
        Bar()->SideBox->setCurrentIndex(TFindBar::SearchBoth);
        Press(Qt::Key_Return);
        QCOMPARE(Reported(), qMakePair(1, 0x300));
        // F3 with the bar closed says it in the bar, shown again, and leaves the keys be.
        Press(Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), Grid(1));
        Bar()->SideBox->setCurrentIndex(TFindBar::SearchSide2);
        Press(Qt::Key_F3);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(Bar()->Message(), QString("Not found."));
        QCOMPARE(QApplication::focusWidget(), Grid(1));
        CheckAt(0x300);
        QCOMPARE(HeldBytes(SlotOf(1)), left);
        QCOMPARE(HeldBytes(SlotOf(2)), right);
    }

    // What cannot be searched for is said in the bar; nothing moves.
    void patternRefused_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("message");
        const QString empty = "Type the bytes to find in hex, as 1F 2E or 1F2E.";
        QTest::newRow("a letter past F") << "12 3G" << false
                                         << "\"G\" at column 5 is no hex digit: write bytes as 1F 2E, 1F2E, 0x1F or 1Fh, or tick Text to find text.";
        QTest::newRow("one digit") << "1" << false << "Byte 1, \"1\", is too short: a byte takes 2 hex digits.";
        QTest::newRow("too wide") << "12 0x123" << false << "Byte 2, \"0x123\", is too wide: a byte takes 2 hex digits.";
        QTest::newRow("an odd run") << "12 345" << false << "\"345\" has an odd number of hex digits: a byte takes 2.";
        QTest::newRow("0x alone") << "0x" << false << "Byte 1, \"0x\", has no hex digits.";
        QTest::newRow("nothing") << "" << false << empty;
        QTest::newRow("separators only") << " , " << false << empty;
        QTest::newRow("text, nothing") << "" << true << "Type the text to find.";
        QTest::newRow("text, not ASCII") << QString::fromUtf8("Zündung") << true
                                         << QString::fromUtf8("Text is found as ASCII, and \"ü\" is no ASCII character.");
    }

    void patternRefused()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, text);
        QFETCH(QString, message);
        OpenBoth(SampleDump(2048, 0), SampleDump(2048, 3));
        ClickAt(1, 0x10);
        const QList<QPoint> before = Places();
        EnterPattern(pattern, text, TFindBar::SearchBoth);
        Press(Qt::Key_Return);
        QCOMPARE(Bar()->Message(), message);
        QCOMPARE(Places(), before);
        QCOMPARE(QApplication::focusWidget(), Bar()->FindEdit);
    }

    // F3 before anything was searched for asks for it, as Ctrl+F does; with a pattern that
    // cannot be searched for and the bar closed, the bar shows again to say so, and the
    // keys stay on the grid.
    void f3WithoutAPattern()
    {
        OpenBoth(SampleDump(2048, 0), SampleDump(2048, 3));
        ClickAt(1, 0x10);
        const QList<QPoint> before = Places();
        Press(Qt::Key_F3);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), Bar()->FindEdit);
        QCOMPARE(Bar()->Message(), QString("Type the bytes to find in hex, as 1F 2E or 1F2E."));
        Type("12 3");
        Press(Qt::Key_Escape);
        QVERIFY(Bar()->isHidden());
        QCOMPARE(QApplication::focusWidget(), Grid(1));
        Press(Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(Bar()->Message(), QString("Byte 2, \"3\", is too short: a byte takes 2 hex digits."));
        QCOMPARE(QApplication::focusWidget(), Grid(1));
        QCOMPARE(Places(), before);
    }

    // The keys go back to the grid the user last worked in, by a click or a key, not to a
    // grid Tab only passed through on its way to a button: from SAVE1 after a click on the
    // left, Tab goes through the right grid, and Return used to give the keys to it.
    void keysBackToTheGridWorkedIn_data()
    {
        QTest::addColumn<bool>("rightOpen");
        QTest::addColumn<int>("clickSide");  // 0: none, the keyboard alone
        QTest::addColumn<QString>("keys");   // before Ctrl+G, T Tab, B Backtab, R Right
        QTest::addColumn<QString>("barKeys");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("cell");
        QTest::newRow("a click on side 1, Tab onto SAVE1, an address") << true << 1 << "TTTTTTT" << "5" << 1 << 5;
        QTest::newRow("a click on side 1, Tab onto SAVE1, Escape") << true << 1 << "TTTTTTT" << "" << 1 << 0x10;
        QTest::newRow("a click on side 2, Backtab onto EXIT, an address") << true << 2 << "BBB" << "7" << 2 << 7;
        QTest::newRow("keyboard alone: Tab into side 1, a key there, Tab on past the empty side")
            << false << 0 << "RTTTTTTT" << "5" << 1 << 5;
    }

    void keysBackToTheGridWorkedIn()
    {
        QFETCH(bool, rightOpen);
        QFETCH(int, clickSide);
        QFETCH(QString, keys);
        QFETCH(QString, barKeys);
        QFETCH(int, side);
        QFETCH(int, cell);
        const QByteArray data[] = {SampleDump(2048, 0), rightOpen ? SampleDump(2048, 5) : QByteArray()};
        QVERIFY(window_->Open(1, window_->Dump("left.bin", data[0])));
        if (rightOpen)
            QVERIFY(window_->Open(2, window_->Dump("right.bin", data[1])));
        if (clickSide) {
            ClickAt(clickSide, 0x10);
        } else {
            // From EXIT, the first control of the Tab order, into the left grid.
            form_->Close->setFocus(Qt::TabFocusReason);
            Press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), Grid(1));
        }
        for (QChar key : keys) {
            if (key == 'T')
                Press(Qt::Key_Tab);
            else if (key == 'B')
                Press(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                Press(Qt::Key_Right);
        }
        QCOMPARE(QApplication::focusWidget(), keys.endsWith("TTTTTTT") ? form_->Save1 : form_->Close);
        const int before = form_->CurrentAddress();
        Press(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), Bar()->GoToEdit);
        if (barKeys.isEmpty()) {
            Press(Qt::Key_Escape);
            QCOMPARE(form_->CurrentAddress(), before);
        } else {
            Type(barKeys);
            Press(Qt::Key_Return);
            CheckAt(cell);
        }
        QCOMPARE(QApplication::focusWidget(), Grid(side));
        QCOMPARE(QPoint(Grid(side)->Col(), Grid(side)->Row()), CellOf(cell));
        TypeKeys("20");
        QCOMPARE(HeldBytes(SlotOf(side)), Typed(data[side - 1], cell, "20"));
        QCOMPARE(HeldBytes(SlotOf(3 - side)), data[2 - side]);
    }

    // The grid that has the keys shows its current cell framed; the other grid's stands
    // at the same cell, pale only, and so does a grid's when the keys are elsewhere.
    void gridWithTheKeysFramesItsCell()
    {
        OpenBoth(SampleDump(2048, 0), SampleDump(2048, 5));
        const auto framed = [this](int side) {
            const QImage shot = form_->grab().toImage();
            const QRect rect = CellRect(Grid(side), Grid(side)->Col(), Grid(side)->Row()).translated(Grid(side)->pos());
            // Dark down both edges: no text reaches them, and the pale panel is light.
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x : {rect.left(), rect.right()})
                    if (qGray(shot.pixel(x, y)) >= 100)
                        return false;
            return true;
        };
        ClickAt(1, 0x10);
        QVERIFY(framed(1));
        QVERIFY(!framed(2));
        for (int i = 0; i < 7; ++i)
            Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form_->Save1);
        QVERIFY(!framed(1));
        QVERIFY(!framed(2));
        Press(Qt::Key_G, Qt::ControlModifier);
        Type("25");
        Press(Qt::Key_Return);
        CheckAt(0x25);
        QVERIFY(framed(1));
        QVERIFY(!framed(2));
        ClickAt(2, 0x30);
        QVERIFY(!framed(1));
        QVERIFY(framed(2));
    }

    // Both entries stand in a grid's context menu with their keys, and open the bar there.
    void contextMenuEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("goTo");
        QTest::newRow("go to") << "Go to address...\tCtrl+G" << true;
        QTest::newRow("find") << "Find...\tCtrl+F" << false;
    }

    void contextMenuEntries()
    {
        QFETCH(QString, entry);
        QFETCH(bool, goTo);
        OpenBoth(SampleDump(256, 0), SampleDump(256, 3));
        bool enabled = false;
        bool found = false;
        QVERIFY(window_->ContextMenu(2, 3, 4, entry, &enabled, nullptr, &found));
        QVERIFY(found);
        QVERIFY(enabled);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(QApplication::focusWidget(), goTo ? Bar()->GoToEdit : Bar()->FindEdit);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    FindBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_find_bar.moc"
