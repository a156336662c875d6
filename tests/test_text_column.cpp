// The text column beside each grid, through the real window and its keys: Ctrl+T and the
// grids' menu show and hide it, the window making room for it; it shows each row's bytes
// as characters, marks those that differ in the grids' red as painted, follows edits and
// scrolling, and the choice holds for the next window.

#include <QScrollBar>
#include <QSettings>
#include <QWheelEvent>
#include <QtTest/QtTest>

#include "TextColumn.h"
#include "WindowDriver.h"

namespace {

// A screen wider than the window with both columns, so that the window can grow by them.
const QSize ScreenSize(1600, 1000);

// Ink of the column's text, the mark's red included; neither its background nor the
// pale selection.
bool IsInk(const QColor& c)
{
    return qGray(c.rgb()) < 150 || IsRed(c);
}

}  // namespace

class TextColumnTest : public WindowTestCase {
    Q_OBJECT

private:
    TTextColumn* Column(int side) const
    {
        return qobject_cast<TTextColumn*>(side == 1 ? TextColumnOf(form_, 0) : TextColumnOf(form_, 1));
    }

    // A key pressed with the keyboard on the side's grid.
    void Key(int side, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Grid(side)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    void ToggleKey(int side = 1) { Key(side, Qt::Key_T, Qt::ControlModifier); }

    // What the window shows now, as painted into its backing store: a column that was not
    // repainted after a change still shows its old text here.
    QImage Painted()
    {
        QCoreApplication::processEvents();
        QTest::qWait(20);
        return form_->screen()->grabWindow(form_->winId()).toImage();
    }

    QRect OnWindow(int side, int row, int index) const
    {
        return Column(side)->CharRect(row, index).translated(Column(side)->mapTo(form_, QPoint()));
    }

    template <class Test>
    static bool AnyPixel(const QImage& image, const QRect& rect, Test test)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (test(image.pixelColor(x, y)))
                    return true;
        return false;
    }

    // The characters of rows 1 and 2 of the side whose painted text is red.
    QList<int> RedCharacters(const QImage& image, int side) const
    {
        QList<int> red;
        for (int row = 1; row <= 2; ++row)
            for (int index = 0; index < 16; ++index)
                if (AnyPixel(image, OnWindow(side, row, index), IsRed))
                    red << (row - 1) * 16 + index;
        return red;
    }

    // Whether the column's row stands level with the grid's, as painted.
    bool Level(int side, int row) const
    {
        const QRect character = OnWindow(side, row, 0);
        const QRect cell = CellRect(Grid(side), 1, row).translated(Grid(side)->mapTo(form_, QPoint()));
        return !character.isEmpty() && character.top() == cell.top();
    }

    // Opens the side's menu on a cell and picks the text column's entry, keeping what it
    // showed: whether it was there and checked, and the key it named.
    bool PickMenuEntry(int side, bool* checked, QString* key)
    {
        bool found = false;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* menu = qobject_cast<QMenu*>(modal);
            if (!menu)
                return false;
            for (QAction* action : menu->actions())
                if (action->text() == QLatin1String("Show text column") && action->isEnabled() &&
                    action->isCheckable()) {
                    found = true;
                    *checked = action->isChecked();
                    *key = action->isShortcutVisibleInContextMenu()
                               ? action->shortcut().toString(QKeySequence::PortableText)
                               : QString();
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return true;
                }
            menu->close();
            return true;
        });
        TStringGrid* grid = Grid(side);
        const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        return script.Done() && window_->Reactivate() && found;
    }

private slots:
    void initTestCase()
    {
        // main() pointed the settings at a folder of the test's own.
        QVERIFY2(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/"),
                 qPrintable(QSettings().fileName()));
    }

    void init()
    {
        QSettings().clear();
        OpenWindow();
    }

    // Off at first, as the window has always opened; Ctrl+T shows both columns beside their
    // grids, the window growing by them, and hides them again, from the grid or its editor.
    void toggleKey()
    {
        QVERIFY(Column(1) && Column(2));
        QVERIFY(Column(1)->isHidden() && Column(2)->isHidden());
        QCOMPARE(form_->width(), TForm1::DesignWidth);
        const QSize before = form_->size();
        const QRect grids[] = {Grid(1)->geometry(), Grid(2)->geometry()};

        ToggleKey();
        QVERIFY(Column(1)->isVisible() && Column(2)->isVisible());
        const int width = Column(1)->sizeHint().width();
        QCOMPARE(Column(2)->sizeHint().width(), width);
        QCOMPARE(form_->size(), QSize(before.width() + 2 * width, before.height()));
        QCOMPARE(Grid(1)->size(), grids[0].size());
        QCOMPARE(Grid(2)->size(), grids[1].size());
        for (int side = 1; side <= 2; ++side) {
            const QRect grid = Grid(side)->geometry();
            QCOMPARE(Column(side)->geometry(), QRect(grid.right() + 1, grid.top(), width, grid.height()));
            // All 16 characters inside the column's frame.
            QVERIFY(Column(side)->CharRect(1, 0).left() >= Column(side)->contentsRect().left());
            QVERIFY(Column(side)->CharRect(1, 15).right() <= Column(side)->contentsRect().right());
        }
        QVERIFY(Column(1)->geometry().right() < form_->scrBar1->geometry().left());
        QVERIFY(Column(2)->geometry().right() < form_->width());
        // The keyboard stays with the grids.
        QCOMPARE(Column(1)->focusPolicy(), Qt::NoFocus);

        ToggleKey(2);
        QVERIFY(Column(1)->isHidden() && Column(2)->isHidden());
        QCOMPARE(form_->size(), before);
        QCOMPARE(Grid(1)->geometry(), grids[0]);
        QCOMPARE(Grid(2)->geometry(), grids[1]);

        // With a cell's editor open and half an entry in it.
        OpenBoth(SampleDump(64), SampleDump(64, 1));
        ClickCell(Grid(1), 3, 2);
        TypeKeys("4");
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(Column(1)->isVisible() && Column(2)->isVisible());
        QCOMPARE(form_->size(), QSize(before.width() + 2 * width, before.height()));
    }

    // Beside grids widened for five-digit addresses the columns stand right of them, every
    // cell still in sight, and the window gives back only their room when they go.
    void besideWiderGrids()
    {
        OpenBoth(SampleDump(1 << 20), SampleDump(1 << 20, 1));
        const QSize before = form_->size();
        QVERIFY(before.width() > TForm1::DesignWidth);
        ToggleKey();
        const int width = Column(1)->sizeHint().width();
        QCOMPARE(form_->size(), QSize(before.width() + 2 * width, before.height()));
        for (int side = 1; side <= 2; ++side) {
            TStringGrid* grid = Grid(side);
            const int last = grid->model()->columnCount() - 1;
            QVERIFY(!grid->horizontalScrollBar()->isVisible());
            QVERIFY(grid->columnViewportPosition(last) + grid->columnWidth(last) <= grid->viewport()->width());
            const QRect at = grid->geometry();
            QCOMPARE(Column(side)->geometry(), QRect(at.right() + 1, at.top(), width, at.height()));
        }
        QVERIFY(Column(1)->geometry().right() < form_->scrBar1->geometry().left());
        QVERIFY(Column(2)->geometry().right() < form_->width());
        ToggleKey();
        QCOMPARE(form_->size(), before);
    }

    // The grids' menu has the same toggle, checked while the columns show, naming its key.
    void menuEntry()
    {
        bool checked = true;
        QString key;
        QVERIFY(PickMenuEntry(1, &checked, &key));
        QVERIFY(!checked);
        QCOMPARE(key, QString("Ctrl+T"));
        QVERIFY(Column(1)->isVisible() && Column(2)->isVisible());
        const int shown = form_->width();
        QCOMPARE(shown, TForm1::DesignWidth + 2 * Column(1)->sizeHint().width());

        QVERIFY(PickMenuEntry(2, &checked, &key));
        QVERIFY(checked);
        QVERIFY(Column(1)->isHidden() && Column(2)->isHidden());
        QCOMPARE(form_->width(), TForm1::DesignWidth);

        // The key and the menu are one toggle.
        ToggleKey();
        QVERIFY(PickMenuEntry(1, &checked, &key));
        QVERIFY(checked);
        QVERIFY(Column(1)->isHidden());
    }

    void texts_data()
    {
        QTest::addColumn<int>("organization");  // the Organization item
        QTest::addColumn<int>("cleared");       // the side whose CLEAR is pressed, or 0
        QTest::addColumn<QStringList>("left");  // rows 1 to 3
        QTest::addColumn<QStringList>("right");

        const QStringList left = {"VIN WDB2030461A1", ".. ~...Z", ""};
        const QStringList right = {"part no. 1K0 907", "115 AA..SW 0123 ", "-HW 12-"};
        QTest::newRow("8-bit") << 0 << 0 << left << right;
        QTest::newRow("16-bit: the same characters") << 1 << 0 << left << right;
        QTest::newRow("left side cleared") << 0 << 1 << QStringList{"", "", ""} << right;
        QTest::newRow("right side cleared, 16-bit") << 1 << 2 << left << QStringList{"", "", ""};
    }

    // Each row's bytes: printable ones as themselves, others as dots, nothing past the side's
    // data or on a cleared side; as told and as painted.
    void texts()
    {
        QFETCH(int, organization);
        QFETCH(int, cleared);
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        OpenBoth(QByteArray("VIN WDB2030461A1") + QByteArray("\x00\x1F\x20\x7E\x7F\x80\xFFZ", 8),
                 QByteArray("part no. 1K0 907115 AA\r\nSW 0123 -HW 12-"));
        ToggleKey();
        window_->SetOrganization(organization);
        if (cleared)
            QTest::mouseClick(cleared == 1 ? form_->Clear1 : form_->Clear2, Qt::LeftButton);
        const QImage image = Painted();
        for (int side = 1; side <= 2; ++side) {
            const QStringList& expected = side == 1 ? left : right;
            for (int row = 1; row <= 3; ++row) {
                const QString where = QString("side %1, row %2").arg(side).arg(row);
                QVERIFY2(Column(side)->Text(row) == expected[row - 1],
                         qPrintable(where + ": \"" + Column(side)->Text(row) + "\""));
                for (int index = 0; index < 16; ++index) {
                    // A blank paints nothing, any other character something. A pixel off
                    // either side, where a neighbour as wide as 'W' may reach.
                    const bool shows = index < expected[row - 1].size() && expected[row - 1][index] != ' ';
                    const QRect inner = OnWindow(side, row, index).adjusted(1, 0, -1, 0);
                    QVERIFY2(AnyPixel(image, inner, IsInk) == shows,
                             qPrintable(where + QString(", character %1").arg(index)));
                }
            }
        }
    }

    void marks_data()
    {
        QTest::addColumn<int>("organization");
        QTest::addColumn<QList<int>>("marked");  // byte offsets in rows 1 and 2
        QTest::newRow("8-bit: the byte") << 0 << QList<int>{5, 18};
        QTest::newRow("16-bit: both bytes of the word") << 1 << QList<int>{4, 5, 18, 19};
    }

    // A differing byte's character is painted in the grids' red on both sides, an equal
    // one is not; an edit typed into a cell repaints its character, and undo puts it back.
    void marks()
    {
        QFETCH(int, organization);
        QFETCH(QList<int>, marked);
        const QByteArray left("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef");
        QByteArray right = left;
        right[5] = 'q';
        right[18] = 'k';
        OpenBoth(left, right);
        ToggleKey();
        window_->SetOrganization(organization);
        QImage image = Painted();
        QCOMPARE(RedCharacters(image, 1), marked);
        QCOMPARE(RedCharacters(image, 2), marked);
        // The cells themselves are marked alike.
        QVERIFY(PaintedRed(form_, Grid(1), organization == 0 ? 6 : 3, 1));

        // 'H' (offset 7) typed over as 'z' on the left side.
        const int col = organization == 0 ? 8 : 4;
        ClickCell(Grid(1), col, 1);
        TypeKeys(organization == 0 ? "7A" : "477A");
        QCOMPARE(SlotOf(1).Byte(7), uint8_t('z'));
        QCOMPARE(Column(1)->Text(1).at(7), QChar('z'));
        QList<int> edited = marked;
        edited << (organization == 0 ? QList<int>{7} : QList<int>{6, 7});
        std::sort(edited.begin(), edited.end());
        image = Painted();
        QCOMPARE(RedCharacters(image, 1), edited);
        QCOMPARE(RedCharacters(image, 2), edited);

        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SlotOf(1).Byte(7), uint8_t('H'));
        QCOMPARE(Column(1)->Text(1).at(7), QChar('H'));
        image = Painted();
        QCOMPARE(RedCharacters(image, 1), marked);
        QCOMPARE(RedCharacters(image, 2), marked);
    }

    // The columns scroll with their grids: F6, PageDown and the wheel over a column.
    void scrolling()
    {
        QByteArray left(4096, 'a');
        QByteArray right = left;
        right[0xE03] = 'b';  // row 0xE1, character 3
        OpenBoth(left, right);
        ToggleKey();
        QVERIFY(Level(1, 1) && Level(2, 1));

        Key(1, Qt::Key_F6);
        const int row = 0xE1;
        QCOMPARE(Grid(1)->Row(), row);
        QVERIFY(Grid(1)->TopRow() > 1);
        QVERIFY(Column(1)->CharRect(1, 0).isEmpty());
        QImage image = Painted();
        for (int side = 1; side <= 2; ++side) {
            QVERIFY(Level(side, row));
            QVERIFY(AnyPixel(image, OnWindow(side, row, 3), IsRed));
            QVERIFY(!AnyPixel(image, OnWindow(side, row, 2), IsRed));
            QVERIFY(!AnyPixel(image, OnWindow(side, row - 1, 3), IsRed));
        }

        const int top = Grid(1)->TopRow();
        Key(1, Qt::Key_PageDown);
        QVERIFY(Grid(1)->TopRow() > top);
        QCOMPARE(Grid(2)->TopRow(), Grid(1)->TopRow());
        image = Painted();
        for (int side = 1; side <= 2; ++side) {
            QVERIFY(Level(side, Grid(side)->TopRow()));
            // Red where the marked row is now, if it is still in view, and nowhere else.
            const bool inView = !Column(side)->CharRect(row, 3).isEmpty();
            const QRect column = Column(side)->rect().translated(Column(side)->mapTo(form_, QPoint()));
            QCOMPARE(AnyPixel(image, column, IsRed), inView);
            if (inView)
                QVERIFY(AnyPixel(image, OnWindow(side, row, 3), IsRed));
        }

        // The wheel, turned up over the right column, scrolls the grids back.
        const int scrolled = Grid(2)->TopRow();
        const QPointF at = Column(2)->rect().center();
        QWheelEvent wheel(at, Column(2)->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(Column(2), &wheel);
        QVERIFY(Grid(2)->TopRow() < scrolled);
        QCOMPARE(Grid(1)->TopRow(), Grid(2)->TopRow());
        Painted();
        QVERIFY(Level(1, Grid(1)->TopRow()));
        QVERIFY(Level(2, Grid(2)->TopRow()));
    }

    void clickCharacter_data()
    {
        QTest::addColumn<int>("organization");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("bytes");  // at offsets 0x14 and 0x15
        QTest::newRow("8-bit: its byte") << 0 << 6 << "41" << QByteArray("\x14" "A", 2);
        QTest::newRow("16-bit: its word") << 1 << 3 << "4142" << QByteArray("AB");
    }

    // A click on a character makes its cell current and hands the keyboard to the grid.
    void clickCharacter()
    {
        QFETCH(int, organization);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QByteArray, bytes);
        QByteArray data(48, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i);
        OpenBoth(data, data);
        ToggleKey();
        window_->SetOrganization(organization);
        QTest::mouseClick(Column(2), Qt::LeftButton, Qt::NoModifier, Column(2)->CharRect(2, 5).center());
        QCOMPARE(Grid(2)->Col(), col);
        QCOMPARE(Grid(2)->Row(), 2);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Grid(2)));
        TypeKeys(typed);
        QCOMPARE(HeldBytes(SlotOf(2)).mid(0x14, 2), bytes);
        QCOMPARE(HeldBytes(SlotOf(1)), data);
    }

    // The choice holds for the next window, which opens with the columns already beside
    // its grids and as wide as the last one closed.
    void remembered()
    {
        const int gridWidth = Grid(1)->width();
        ToggleKey();
        const int shown = form_->width();
        const int width = Column(1)->sizeHint().width();
        QVERIFY(form_->close());
        OpenWindow();
        QVERIFY(Column(1)->isVisible() && Column(2)->isVisible());
        QCOMPARE(form_->width(), shown);
        QCOMPARE(Column(1)->geometry().left(), Grid(1)->geometry().right() + 1);
        QCOMPARE(Column(2)->geometry().left(), Grid(2)->geometry().right() + 1);
        QCOMPARE(Grid(1)->width(), gridWidth);

        // Turned off from the menu this time.
        bool checked = false;
        QString key;
        QVERIFY(PickMenuEntry(2, &checked, &key));
        QVERIFY(checked);
        QCOMPARE(form_->width(), shown - 2 * width);
        QVERIFY(form_->close());
        OpenWindow();
        QVERIFY(Column(1)->isHidden() && Column(2)->isHidden());
        QCOMPARE(form_->width(), TForm1::DesignWidth);
    }
};

int main(int argc, char** argv)
{
    return RunOnScreen<TextColumnTest>(argc, argv, ScreenSize);
}

#include "test_text_column.moc"
