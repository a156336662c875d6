// The keyboard on the hex grids through the real window: keys arriving faster than the
// window handles them, the arrow keys in the cell editor, typing on from cell to cell,
// Tab out of a grid, and how readable the selected cells are, measured on the painted
// pixels.

#include <algorithm>
#include <cmath>
#include <memory>

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>
#include <QtTest/QtTest>

#include "KeyDriver.h"
#include "WindowDriver.h"

using keydriver::PostAll;
using keydriver::Type;

namespace {

QString HexText(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// WCAG 2's relative luminance and contrast ratio.
double Luminance(const QColor& c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

}  // namespace

class GridKeysTest : public WindowTestCase {
    Q_OBJECT

private:
    TStringGrid* Grid(int side) const { return window_->Grid(side); }

    // Every data cell of the first rows shows what the bytes hold, in the organization's form.
    void CheckCells(int side, const QByteArray& bytes, TOrganization organization, int rows)
    {
        QCOMPARE(form_->Organization(), organization);
        const QString wrong = window_->CellsDifferFrom(side, bytes, rows);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Handles whatever is queued, until the window has nothing left to do.
    static void Settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QTest::qWait(20);
        QCoreApplication::processEvents();
    }

    // The focus, named as the window's tab order names its controls.
    QString FocusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return QStringLiteral("nothing");
        const QList<QPair<QWidget*, QString>> names = {
            {form_->Grid1, "Grid1"}, {form_->Grid2, "Grid2"}, {form_->Org, "Org"},       {form_->Series, "Series"},
            {form_->Open1, "Open1"}, {form_->Save1, "Save1"}, {form_->Clear1, "Clear1"}, {form_->Open2, "Open2"},
            {form_->Save2, "Save2"}, {form_->Clear2, "Clear2"}, {form_->About, "About"},  {form_->Close, "Close"},
        };
        for (const auto& [widget, name] : names)
            if (widget == focus || widget->isAncestorOf(focus))
                return name;
        return focus->metaObject()->className();
    }

    // Whether the keyboard is in side 1's cell editor.
    bool InEditor() const
    {
        QWidget* focus = QApplication::focusWidget();
        return qobject_cast<QLineEdit*>(focus) && focus->parentWidget() == Grid(1)->viewport();
    }

    // The window's current address is the one of side 1's current cell (col, row), and
    // shows there: the grid's corner, the scroll bar's row, the other grid's rows.
    void CheckCurrent(TOrganization organization, const QPoint& cell)
    {
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), cell);
        const int address = ExpectedAddress(organization, cell.x(), cell.y());
        QCOMPARE(form_->CurrentAddress(), address);
        QCOMPARE(Grid(1)->CornerText(), " " + HexText(uint(address), 3));
        QCOMPARE(form_->scrBar1->value(), cell.y());
        QCOMPARE(Grid(2)->TopRow(), Grid(1)->TopRow());
        QVERIFY(Grid(1)->visualRect(Grid(1)->currentIndex()).intersects(Grid(1)->viewport()->rect()));
    }

    // Bytes of a dump after the changes, given as address=value.
    static QByteArray Changed(QByteArray bytes, const QString& changes)
    {
        for (const QString& change : changes.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes[change.section('=', 0, 0).toInt()] = char(change.section('=', 1).toUInt(nullptr, 16));
        return bytes;
    }

private slots:
    // Entries typed with a key between them land in the cells the keys lead to, and only a
    // complete entry is stored.
    void arrowKeysLeaveTheEditor_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");  // address=value for every value that changed
        QTest::addColumn<QPoint>("end");      // the current cell afterwards

        QTest::newRow("right after each entry") << 0 << QPoint(1, 1) << "11 Right 22 Right 33"
                                                << "0=11 1=22 2=33" << QPoint(3, 1);
        QTest::newRow("return then right") << 0 << QPoint(1, 1) << "11 Return Right 22 Return Right 33 Return"
                                           << "0=11 1=22 2=33" << QPoint(3, 1);
        QTest::newRow("right drops an incomplete entry") << 0 << QPoint(5, 1) << "1 Right 22" << "5=22" << QPoint(6, 1);
        QTest::newRow("left inside the entry stays") << 0 << QPoint(2, 1) << "AB Left C" << "1=AC" << QPoint(2, 1);
        QTest::newRow("left at the start leaves") << 0 << QPoint(4, 1) << "AB Left Left Left 55"
                                                  << "3=AB 2=55" << QPoint(3, 1);
        QTest::newRow("down stores and moves") << 0 << QPoint(1, 1) << "11 Down 22 Down 33"
                                               << "0=11 16=22 32=33" << QPoint(1, 3);
        QTest::newRow("down drops an incomplete entry") << 0 << QPoint(1, 1) << "1 Down 22" << "16=22" << QPoint(1, 2);
        QTest::newRow("up with the caret inside") << 0 << QPoint(3, 3) << "33 Left Up 44" << "34=33 18=44"
                                                  << QPoint(3, 2);
        QTest::newRow("right at the last column") << 0 << QPoint(16, 1) << "11 Right 22" << "15=22" << QPoint(16, 1);
        QTest::newRow("left at the first column") << 0 << QPoint(1, 2) << "Left 11 Left Left Left 22" << "16=22"
                                                  << QPoint(1, 2);
        // A key the editor has no use for goes on to the grid and changes nothing.
        QTest::newRow("a key the editor passes on") << 0 << QPoint(1, 1) << "1 F2 2" << "0=12" << QPoint(1, 1);
        QTest::newRow("escape drops the entry") << 0 << QPoint(1, 1) << "1 Escape Right 22" << "1=22" << QPoint(2, 1);
        QTest::newRow("words") << 1 << QPoint(1, 1) << "1234 Right 5678 Down 9abc" << "0=12 1=34 2=56 3=78 18=9A 19=BC"
                               << QPoint(2, 2);
        QTest::newRow("words, incomplete") << 1 << QPoint(2, 1) << "123 Right 4567 Left Left Left Left Left 89"
                                           << "4=45 5=67" << QPoint(2, 1);
    }

    void arrowKeysLeaveTheEditor()
    {
        QFETCH(int, org);
        QFETCH(QPoint, start);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QPoint, end);
        QByteArray bytes = SampleDump(256);
        QVERIFY(window_->Open(1, window_->Dump("d.bin", bytes)));
        if (org == 1)
            window_->SetOrganization(1);
        ClickCell(Grid(1), start.x(), start.y());
        Type(keys);
        Settle();
        for (const QString& change : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes[change.section('=', 0, 0).toInt()] = char(change.section('=', 1).toUInt(nullptr, 16));
        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        CheckCells(1, bytes, org == 0 ? org8 : org16, 4);
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), end);
    }

    // Keys queued faster than the window takes them are all handled, in order: an entry,
    // Return and an arrow, again and again, reach the cells the arrows lead to.
    void fastKeysAreNeitherLostNorReordered_data()
    {
        QTest::addColumn<QString>("between");  // the keys after each entry
        QTest::addColumn<QString>("target");   // where the keys are queued: the window, or the
                                               // widget with the focus, the grid or its editor
        QTest::newRow("return right, at the window") << "Return Right" << "window";
        QTest::newRow("return right, at the grid") << "Return Right" << "grid";
        QTest::newRow("return right, at the editor") << "Return Right" << "editor";
        QTest::newRow("right, at the window") << "Right" << "window";
        QTest::newRow("right, at the grid") << "Right" << "grid";
        QTest::newRow("right, at the editor") << "Right" << "editor";
        QTest::newRow("return down, at the window") << "Return Down" << "window";
        QTest::newRow("down, at the editor") << "Down" << "editor";
    }

    void fastKeysAreNeitherLostNorReordered()
    {
        QFETCH(QString, between);
        QFETCH(QString, target);
        QByteArray bytes = SampleDump(256);
        QVERIFY(window_->Open(1, window_->Dump("d.bin", bytes)));
        ClickCell(Grid(1), 1, 1);
        const bool down = between.endsWith("Down");
        // Sixteen entries along the first row (or down the first column), then back the
        // other way with Left or Up, so that every key of the row matters.
        QString keys;
        const int count = 16;
        for (int i = 0; i < count; ++i) {
            const uint value = (i * 37 + 0x5A) & 0xFF;
            keys += QString(i % 2 ? HexText(value, 2).toLower() : HexText(value, 2)) + " ";
            if (i + 1 < count)
                keys += between + " ";
            bytes[down ? i * 16 : i] = char(value);
        }
        const QString back = down ? "Up" : "Left";
        for (int i = 0; i < 3; ++i)
            keys += QString("Return ") + back + " ";
        keys += "ee Return";
        bytes[down ? 12 * 16 : 12] = char(0xEE);

        if (target == "window") {
            PostAll(form_->windowHandle(), keys);
        } else if (target == "grid") {
            QCOMPARE(QApplication::focusWidget(), Grid(1));
            PostAll(Grid(1), keys);
        } else {
            // The first digit opens the editor; the rest are queued at it.
            Type(keys.left(1));
            QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            PostAll(QApplication::focusWidget(), keys.mid(1));
        }
        Settle();

        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        CheckCells(1, bytes, org8, 16);
        QVERIFY(window_->Save(1, window_->Path("saved.bin")));
        QCOMPARE(ReadFile(window_->Path("saved.bin")), bytes);
    }

    // The key that closes the editor is pressed and released on the editor, as a driver
    // sends it, so its release finds the editor closed. Whatever comes next, clicks and
    // keys alike, is handled at once and in the order given: entries typed after a click
    // land in the cell clicked, and nothing turns up later in another cell.
    void keysAfterTheEditorClosedKeepUpWithClicks_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("first");  // byte 0 afterwards
        const int none = int(Qt::NoModifier);
        const int control = int(Qt::ControlModifier);
        // "12" is stored as soon as it is typed; the closing key decides what byte 0 ends with.
        QTest::newRow("return") << int(Qt::Key_Return) << none << 0x12;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 0x12;
        QTest::newRow("tab") << int(Qt::Key_Tab) << none << 0x12;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << 0x12;
        QTest::newRow("undo") << int(Qt::Key_Z) << control << 0x00;
        QTest::newRow("paste") << int(Qt::Key_V) << control << 0x5A;
    }

    void keysAfterTheEditorClosedKeepUpWithClicks()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, first);
        QByteArray bytes = SampleDump(256);
        QVERIFY(window_->Open(1, window_->Dump("d.bin", bytes)));
        QApplication::clipboard()->setText(QStringLiteral("5a"));
        ClickCell(Grid(1), 1, 1);
        TypeKeys(QStringLiteral("12"));
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));

        // No turn of the event loop from here to the first checks: the window keeps up.
        ClickCell(Grid(1), 3, 2);
        TypeKeys(QStringLiteral("ab"));
        ClickCell(Grid(1), 5, 4);
        TypeKeys(QStringLiteral("cd"));
        bytes[0] = char(first);
        bytes[0x12] = char(0xAB);
        bytes[0x34] = char(0xCD);
        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        QCOMPARE(Grid(1)->Cell(3, 2), QStringLiteral("AB"));
        QCOMPARE(Grid(1)->Cell(5, 4), QStringLiteral("CD"));
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(5, 4));

        Settle();
        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        CheckCells(1, bytes, org8, 16);
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(5, 4));
    }

    // Ctrl+V in the editor closes it from outside the grid, and the view hands the closing
    // editor the keys queued behind it: they are handled after the paste, not before it.
    void keysQueuedBehindAPasteInTheEditorComeAfterIt()
    {
        QByteArray bytes = SampleDump(256);
        QVERIFY(window_->Open(1, window_->Dump("d.bin", bytes)));
        QApplication::clipboard()->setText(QStringLiteral("5a 6b"));
        ClickCell(Grid(1), 1, 1);
        Type(QStringLiteral("1"));
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier));
        QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier));
        PostAll(editor, QStringLiteral("ab Return"));
        Settle();
        bytes[0] = char(0xAB);
        bytes[1] = char(0x6B);
        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        CheckCells(1, bytes, org8, 16);
    }

    // A hex digit typed after a complete entry begins the next cell's entry: the one to the
    // right, after the last column the first of the next row, and the window's current
    // address goes with it. After the side's last cell the digits go nowhere. Return, the
    // arrows and Tab do what they did.
    void typingRunsOn_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");  // address=value for every byte that changed
        QTest::addColumn<QPoint>("end");      // the current cell afterwards
        QTest::addColumn<QString>("focus");   // "editor", or the control named as in the tab order

        QTest::newRow("bytes along a row") << 0 << 256 << QPoint(1, 1) << "11223344" << "0=11 1=22 2=33 3=44"
                                           << QPoint(4, 1) << "editor";
        QTest::newRow("bytes on into the next row") << 0 << 256 << QPoint(15, 1) << "aaBBccDD"
                                                    << "14=AA 15=BB 16=CC 17=DD" << QPoint(2, 2) << "editor";
        QTest::newRow("words along a row") << 1 << 256 << QPoint(1, 1) << "1122334455667788"
                                           << "0=11 1=22 2=33 3=44 4=55 5=66 6=77 7=88" << QPoint(4, 1) << "editor";
        QTest::newRow("words on into the next row") << 1 << 256 << QPoint(8, 1) << "1234abcd"
                                                    << "14=12 15=34 16=AB 17=CD" << QPoint(1, 2) << "editor";
        QTest::newRow("return, right, then the next entry") << 0 << 256 << QPoint(1, 1) << "11 Return Right 22"
                                                            << "0=11 1=22" << QPoint(2, 1) << "editor";
        QTest::newRow("return, then the same cell again") << 0 << 256 << QPoint(1, 1) << "11 Return 2233"
                                                          << "0=22 1=33" << QPoint(2, 1) << "editor";
        QTest::newRow("right between entries") << 0 << 256 << QPoint(1, 1) << "11 Right 22 Right 3344"
                                               << "0=11 1=22 2=33 3=44" << QPoint(4, 1) << "editor";
        QTest::newRow("up after typing on") << 1 << 256 << QPoint(8, 2) << "1234abcd Up 5678"
                                            << "30=12 31=34 32=AB 33=CD 16=56 17=78" << QPoint(1, 2) << "editor";
        QTest::newRow("tab after typing on") << 0 << 256 << QPoint(2, 1) << "1122 Tab" << "1=11 2=22" << QPoint(3, 1)
                                             << "Org";
        QTest::newRow("an unfinished entry in the next cell") << 0 << 256 << QPoint(1, 1) << "112 Tab" << "0=11"
                                                              << QPoint(2, 1) << "Org";
        QTest::newRow("the last byte of the data") << 0 << 20 << QPoint(4, 2) << "112233" << "19=11" << QPoint(4, 2)
                                                   << "editor";
        QTest::newRow("on to the last byte of the data") << 0 << 20 << QPoint(2, 2) << "112233 Return 44"
                                                         << "17=11 18=22 19=44" << QPoint(4, 2) << "editor";
        QTest::newRow("the last word of the data") << 1 << 20 << QPoint(2, 2) << "12345678" << "18=12 19=34"
                                                   << QPoint(2, 2) << "editor";
        QTest::newRow("the last cell of the grid") << 0 << 2048 << QPoint(15, 128) << "11223344"
                                                   << "2046=11 2047=22" << QPoint(16, 128) << "editor";
    }

    void typingRunsOn()
    {
        QFETCH(int, org);
        QFETCH(int, size);
        QFETCH(QPoint, start);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QPoint, end);
        QFETCH(QString, focus);
        const TOrganization organization = org == 0 ? org8 : org16;
        const QByteArray before = SampleDump(size);
        QVERIFY(window_->Open(1, window_->Dump("d.bin", before)));
        QVERIFY(window_->Open(2, window_->Dump("e.bin", SampleDump(2048, 5))));
        if (org == 1)
            window_->SetOrganization(1);
        Grid(1)->MoveTo(start.x(), start.y());  // in view, to be clicked
        ClickCell(Grid(1), start.x(), start.y());
        Type(keys);
        Settle();
        const QByteArray bytes = Changed(before, stored);
        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        CheckCells(1, bytes, organization, qMin(size / 16 + 1, 128));
        CheckCurrent(organization, end);
        if (focus == "editor")
            QVERIFY(InEditor());
        else
            QCOMPARE(FocusName(), focus);
        QCOMPARE(HeldBytes(SlotOf(2)), SampleDump(2048, 5));
    }

    // Typed on from the last row in view into the next, the grid scrolls, and the other
    // grid with it, as the arrows make them.
    void typingOnScrollsBothGrids()
    {
        QByteArray bytes = SampleDump(2048);
        QVERIFY(window_->Open(1, window_->Dump("a.bin", bytes)));
        QVERIFY(window_->Open(2, window_->Dump("b.bin", SampleDump(2048, 3))));
        QWidget* viewport = Grid(1)->viewport();
        // The last row wholly in view.
        int row = Grid(1)->rowAt(viewport->height() - 1) + 1;
        if (Grid(1)->rowViewportPosition(row - 1) + Grid(1)->rowHeight(row - 1) > viewport->height())
            --row;
        QVERIFY(row > 2);
        ClickCell(Grid(1), 16, row);
        QCOMPARE(Grid(1)->TopRow(), 1);
        Type("a1b2");
        Settle();
        bytes[16 * row - 1] = char(0xA1);
        bytes[16 * row] = char(0xB2);
        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        CheckCurrent(org8, QPoint(1, row + 1));
        QVERIFY(Grid(1)->TopRow() > 1);
        QCOMPARE(window_->CellsDifferFrom(1, bytes), QString());
    }

    // Each cell typed on is one step of the side's history: Ctrl+Z takes back one cell at a
    // time, the last one first, and Ctrl+Y brings them back in order.
    void typingOnUndoesCellByCell_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("steps");  // each step's bytes, address=value, in the order typed
        QTest::newRow("bytes") << 0 << QPoint(15, 1) << "aabbccdd" << QStringList({"14=AA", "15=BB", "16=CC", "17=DD"});
        QTest::newRow("words") << 1 << QPoint(7, 1) << "1234567890ab"
                               << QStringList({"12=12 13=34", "14=56 15=78", "16=90 17=AB"});
        QTest::newRow("an unfinished last entry") << 0 << QPoint(1, 1) << "11223"
                                                  << QStringList({"0=11", "1=22"});
    }

    void typingOnUndoesCellByCell()
    {
        QFETCH(int, org);
        QFETCH(QPoint, start);
        QFETCH(QString, keys);
        QFETCH(QStringList, steps);
        const TOrganization organization = org == 0 ? org8 : org16;
        const QByteArray original = SampleDump(256);
        QVERIFY(window_->Open(1, window_->Dump("d.bin", original)));
        if (org == 1)
            window_->SetOrganization(1);
        ClickCell(Grid(1), start.x(), start.y());
        Type(keys);
        Settle();
        QList<QByteArray> states = {original};
        for (const QString& step : steps)
            states << Changed(states.constLast(), step);
        QCOMPARE(HeldBytes(SlotOf(1)), states.constLast());
        for (int k = int(steps.size()) - 1; k >= 0; --k) {
            QVERIFY2(SlotOf(1).CanUndo(), qPrintable(QString("step %1").arg(k)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(HeldBytes(SlotOf(1)), states[k]);
            CheckCells(1, states[k], organization, 4);
        }
        QVERIFY(!SlotOf(1).CanUndo());
        QVERIFY(!SlotOf(1).Modified());
        for (int k = 1; k <= int(steps.size()); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(HeldBytes(SlotOf(1)), states[k]);
        }
        QVERIFY(!SlotOf(1).CanRedo());
    }

    // Entries typed on with no key between them, queued faster than the window takes them,
    // all land in order, over row ends, and are saved.
    void fastTypingRunsOn_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QString>("target");  // where the keys are queued: the window, or the
                                              // widget with the focus, the grid or its editor
        for (int org : {0, 1})
            for (const char* target : {"window", "grid", "editor"})
                QTest::newRow(qPrintable(QString("%1, at the %2").arg(org == 0 ? "bytes" : "words", target)))
                    << org << QString(target);
    }

    void fastTypingRunsOn()
    {
        QFETCH(int, org);
        QFETCH(QString, target);
        const TOrganization organization = org == 0 ? org8 : org16;
        QByteArray bytes = SampleDump(256);
        QVERIFY(window_->Open(1, window_->Dump("d.bin", bytes)));
        if (org == 1)
            window_->SetOrganization(1);
        const int columns = org == 0 ? 16 : 8;
        const int first = org == 0 ? 9 : 4;  // from the middle of the first row
        const int count = 30;
        ClickCell(Grid(1), first % columns + 1, first / columns + 1);
        QString keys;
        for (int i = 0; i < count; ++i) {
            const int address = first + i;
            if (org == 0) {
                const uint value = (i * 37 + 0x5A) & 0xFF;
                keys += i % 2 ? HexText(value, 2).toLower() : HexText(value, 2);
                bytes[address] = char(value);
            } else {
                const uint value = (i * 0x3B1F + 0x5A17) & 0xFFFF;
                keys += i % 2 ? HexText(value, 4).toLower() : HexText(value, 4);
                bytes[2 * address] = char(value >> 8);
                bytes[2 * address + 1] = char(value);
            }
        }
        keys += " Return";
        if (target == "window") {
            PostAll(form_->windowHandle(), keys);
        } else if (target == "grid") {
            QCOMPARE(QApplication::focusWidget(), Grid(1));
            PostAll(Grid(1), keys);
        } else {
            Type(keys.left(1));
            QVERIFY(InEditor());
            PostAll(QApplication::focusWidget(), keys.mid(1));
        }
        Settle();
        QCOMPARE(HeldBytes(SlotOf(1)), bytes);
        CheckCells(1, bytes, organization, 6);
        const int last = first + count - 1;
        CheckCurrent(organization, QPoint(last % columns + 1, last / columns + 1));
        QVERIFY(!InEditor());
        QVERIFY(window_->Save(1, window_->Path("saved.bin")));
        QCOMPARE(ReadFile(window_->Path("saved.bin")), bytes);
    }

    // Tab and Shift+Tab go round the window's controls in its tab order, in and out of the
    // grids, with the cell editor open or not.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("order");
        const QStringList order = {"Grid1", "Org",   "Grid2",  "Open2",  "About", "Series", "Open1",
                                   "Save1", "Save2", "Clear1", "Clear2", "Close", "Grid1"};
        QStringList reverse = order;
        std::reverse(reverse.begin(), reverse.end());
        QTest::newRow("tab") << "Tab" << order;
        QTest::newRow("shift tab") << "Backtab" << reverse;
    }

    void tabLeavesTheGrid()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, order);
        Grid(1)->setFocus();
        QCOMPARE(FocusName(), QString("Grid1"));
        QStringList visited = {FocusName()};
        // The two radio buttons of Org may take one Tab each: they count as one stop.
        for (int presses = 0; presses < 3 * order.size() && visited.size() < order.size(); ++presses) {
            QTest::keyClick(form_->windowHandle(), key == "Tab" ? Qt::Key_Tab : Qt::Key_Backtab,
                            key == "Tab" ? Qt::NoModifier : Qt::ShiftModifier);
            if (FocusName() != visited.constLast())
                visited << FocusName();
        }
        QCOMPARE(visited, order);
    }

    void tabLeavesTheEditor_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("cell");  // the text of cell (2, 1) afterwards
        QTest::newRow("tab after a complete entry") << 1 << "12 Tab" << "Org" << "12";
        QTest::newRow("tab after an incomplete entry") << 1 << "3 Tab" << "Org" << "07";
        QTest::newRow("shift tab after a complete entry") << 2 << "ab Backtab" << "Org" << "AB";
        QTest::newRow("shift tab out of the left grid") << 1 << "c Backtab" << "Close" << "07";
    }

    void tabLeavesTheEditor()
    {
        QFETCH(int, side);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QString, cell);
        QVERIFY(window_->Open(side, window_->Dump("d.bin", SampleDump(64))));
        ClickCell(Grid(side), 2, 1);
        Type(keys);
        Settle();
        QCOMPARE(FocusName(), focus);
        QCOMPARE(Grid(side)->Cell(2, 1), cell);
        QCOMPARE(int(SlotOf(side).Byte(1)), int(cell.toUInt(nullptr, 16)));
        // Nothing else was written, and no editor stays open behind the focus.
        QCOMPARE(Grid(side)->Col(), 2);
        QVERIFY(!Grid(side)->findChild<QLineEdit*>());
    }

    // The current cell and a selected range stay readable: red text keeps a contrast of at
    // least 3:1 and black text at least 4.5:1 against the painted background, measured
    // on the window's pixels.
    void selectedCellsStayReadable()
    {
        const QByteArray left = SampleDump(256);
        QByteArray right = left;
        right[0x12] = char(0x5A);  // cell (3, 2) differs
        right[0x30] = char(0x5A);  // cell (1, 4) differs
        QVERIFY(window_->Open(1, window_->Dump("left.bin", left)));
        QVERIFY(window_->Open(2, window_->Dump("right.bin", right)));
        // On the left the current cell is a marked one, as a jump to a difference leaves it.
        // On the right cells (2, 2) to (4, 2) are selected, the marked one among them.
        ClickCell(Grid(1), 3, 2);
        ClickCell(Grid(2), 4, 2);
        QTest::mouseClick(Grid(2)->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          Grid(2)->visualRect(Grid(2)->model()->index(1, 1)).center());
        QCOMPARE(Grid(2)->SelectedCells().size(), 3);

        QCoreApplication::processEvents();
        QTest::qWait(20);
        const QImage image = form_->screen()->grabWindow(form_->winId()).toImage();
        struct TCase {
            int Side, Col, Row;
            bool Marked, Selected;
        };
        const TCase cases[] = {
            {1, 3, 2, true, true},   {2, 2, 2, false, true}, {2, 3, 2, true, true},
            {2, 4, 2, false, true},  {1, 1, 4, true, false}, {2, 5, 3, false, false},
        };
        const QColor base = form_->Grid1->palette().color(QPalette::Base);
        for (const TCase& c : cases) {
            TStringGrid* grid = Grid(c.Side);
            const QRect rect = CellRect(grid, c.Col, c.Row).adjusted(0, 0, -1, -1).translated(grid->mapTo(form_, QPoint()));
            // The background is the colour most of the cell shows; the text is the pixel that
            // stands out from it most.
            QHash<QRgb, int> counts;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    ++counts[image.pixel(x, y)];
            QRgb background = counts.cbegin().key();
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > counts.value(background))
                    background = it.key();
            QColor text;
            double best = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (Contrast(QColor(it.key()), QColor(background)) > best) {
                    best = Contrast(QColor(it.key()), QColor(background));
                    text = QColor(it.key());
                }
            const QString where = QString("side %1 cell (%2,%3): text %4 on %5, contrast %6")
                                      .arg(c.Side).arg(c.Col).arg(c.Row)
                                      .arg(text.name(), QColor(background).name()).arg(best, 0, 'f', 2);
            // The text has the colour it should have: red where marked, black elsewhere.
            const bool red = text.red() >= 200 && text.green() < 80 && text.blue() < 80;
            const bool black = qMax(text.red(), qMax(text.green(), text.blue())) < 80;
            QVERIFY2(c.Marked ? red : black, qPrintable(where));
            // A selected cell looks selected, and its text reads well on it.
            QVERIFY2((QColor(background) == base) != c.Selected, qPrintable(where));
            if (c.Selected)
                QVERIFY2(best >= (c.Marked ? 3.0 : 4.5), qPrintable(where));
        }
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    GridKeysTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_grid_keys.moc"
