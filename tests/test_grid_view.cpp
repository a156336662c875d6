// A side's hex grid, the view, over the models of two documents: its VCL-style looks,
// what it shows and in which colour, its rows and header column as the dumps need them,
// the current cell and its moves, the change of organization, scrolling within the data,
// the keyboard (typing into cells, arrows and Tab out of the
// editor, undo keys, keys faster than the grid takes them), drops, the context menu,
// and marks that follow the other side's changes with no call on the grid.

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "DumpTableModel.h"
#include "GridLayout.h"
#include "GridTestSupport.h"
#include "KeyDriver.h"
#include "StringGrid.h"

using namespace gridtest;
using namespace keydriver;

Q_DECLARE_METATYPE(TOrganization)

namespace {

// Two sides' documents and models, and a window with their grids between two other controls.
struct TFixture {
    TDumpSlot Docs[2];
    TShownOrganization Shown;
    std::unique_ptr<TDumpTableModel> Models[2];
    std::unique_ptr<QWidget> Window;
    TStringGrid* Grids[2] = {};
    QLineEdit* Before = nullptr;
    QLineEdit* After = nullptr;

    TFixture()
    {
        Models[0] = std::make_unique<TDumpTableModel>(Docs[0], Docs[1], Shown);
        Models[1] = std::make_unique<TDumpTableModel>(Docs[1], Docs[0], Shown);
        Window = std::make_unique<QWidget>();
        Window->setWindowTitle("grids");
        auto* layout = new QHBoxLayout(Window.get());
        Before = new QLineEdit(Window.get());
        layout->addWidget(Before);
        for (int side : {0, 1}) {
            Grids[side] = new TStringGrid(Window.get());
            QFont font("Liberation Serif");
            font.setPixelSize(11);
            Grids[side]->setFont(font);
            Grids[side]->setFixedSize(371, 310);
            Grids[side]->SetModel(Models[side].get());
            layout->addWidget(Grids[side]);
        }
        After = new QLineEdit(Window.get());
        layout->addWidget(After);
        QWidget::setTabOrder(Before, Grids[0]);
        QWidget::setTabOrder(Grids[0], Grids[1]);
        QWidget::setTabOrder(Grids[1], After);
    }

    // The window goes before the models it shows.
    ~TFixture() { Window.reset(); }

    bool Show()
    {
        Window->show();
        return QTest::qWaitForWindowActive(Window.get());
    }

    void SetOrganization(TOrganization organization) { Shown.Show(organization, Grids[0], Grids[1]); }

    TBytes Bytes(int side) const { return Docs[side].Bytes(); }
};

QRect CellRect(TStringGrid* grid, int col, int row)
{
    return grid->visualRect(grid->model()->index(row - 1, col - 1));
}

void ClickCell(TStringGrid* grid, int col, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, CellRect(grid, col, row).center());
}

QString HexText(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

bool IsRed(const QColor& c)
{
    return c.red() >= 200 && c.green() < 80 && c.blue() < 80;
}

}  // namespace

class GridViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TFixture> f_;

    TStringGrid* Grid(int side = 0) const { return f_->Grids[side]; }

    // Queues keys, all at once, at the window, at the grid, or at the editor the first of
    // them opens (the target "editor"); false when the grid lacks the focus or no editor opens.
    bool PostAt(const QString& target, const QString& keys)
    {
        if (target == "window") {
            PostAll(f_->Window->windowHandle(), keys);
        } else if (target == "grid") {
            if (QApplication::focusWidget() != Grid())
                return false;
            PostAll(Grid(), keys);
        } else {
            Type(keys.left(1));
            if (!OpenEditor())
                return false;
            PostAll(QApplication::focusWidget(), keys.mid(1));
        }
        return true;
    }

    // Every data cell of the first rows shows what bytes hold, in the organization's form.
    void CheckCells(int side, const TBytes& bytes, TOrganization organization, int rows)
    {
        TStringGrid* grid = Grid(side);
        TRecord record{bytes, true, false};
        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col < grid->ColCount(); ++col) {
                const QString want = ExpectedText(record, organization, CellAddress(organization, col, row));
                QVERIFY2(grid->Cell(col, row) == want, qPrintable(QString("cell (%1,%2) shows \"%3\", expected \"%4\"")
                                                                     .arg(col).arg(row).arg(grid->Cell(col, row), want)));
            }
    }

    // Whether the window shows the cell's text in red, as its backing store holds it: a
    // cell not repainted after a change still shows its old colour there.
    bool ShownRed(int side, int col, int row)
    {
        Settle();
        QTest::qWait(20);
        const QImage image = f_->Window->screen()->grabWindow(f_->Window->winId()).toImage();
        const QRect rect = CellRect(Grid(side), col, row).adjusted(0, 0, -1, -1)
                               .translated(Grid(side)->viewport()->mapTo(f_->Window.get(), QPoint(0, 0)));
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (IsRed(image.pixelColor(x, y)))
                    return true;
        return false;
    }

    QLineEdit* OpenEditor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

private slots:
    void initTestCase()
    {
        QApplication::setStyle("Fusion");
        qRegisterMetaType<TOrganization>();
    }

    void init() { f_ = std::make_unique<TFixture>(); }
    void cleanup() { f_.reset(); }

    // Sizes as a VCL-style grid counts them (its grid line on top), a pale selection, Tab
    // for the window, whole texts.
    void looksAsAVclGrid_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("width");
        QTest::newRow("bytes") << org8 << 17 << 21;
        QTest::newRow("words") << org16 << 9 << 41;
    }

    void looksAsAVclGrid()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, cols);
        QFETCH(int, width);
        f_->SetOrganization(organization);
        TStringGrid* grid = Grid();
        QCOMPARE(grid->ColCount(), cols);
        QCOMPARE(grid->RowCount(), 129);
        for (int k = 0; k < cols - 1; ++k)
            QCOMPARE(grid->columnWidth(k), width);
        QCOMPARE(grid->rowHeight(0), 17);
        QCOMPARE(grid->rowHeight(127), 17);
        QCOMPARE(grid->horizontalHeader()->height(), 17);
        QCOMPARE(grid->verticalHeader()->width(), 33);
        QVERIFY(!grid->tabKeyNavigation());
        QCOMPARE(grid->palette().color(QPalette::Highlight), QColor(0xD8, 0xEC, 0xFF));
        QCOMPARE(grid->palette().color(QPalette::HighlightedText), QColor(Qt::black));
        QCOMPARE(grid->textElideMode(), Qt::ElideNone);
        QVERIFY(!grid->wordWrap());
        QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Sideways only where the header column outgrows the grid; today's grid fits exactly.
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QVERIFY(f_->Show());
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QCOMPARE(grid->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(!grid->isCornerButtonEnabled());
        QVERIFY(!grid->horizontalHeader()->highlightSections());
        QCOMPARE(grid->Model(), f_->Models[0].get());
        QCOMPARE(grid->model(), f_->Models[0].get());
    }

    // The grid shows what its model computes: data cells, headers and the corner, each in
    // its colour.
    void cellsAndColours()
    {
        Open(f_->Docs[0], Sample(40));
        Open(f_->Docs[1], Flipped(Sample(32), {0x12}));
        TStringGrid* grid = Grid();
        QCOMPARE(grid->Cell(1, 1), QString("00"));
        QCOMPARE(grid->Cell(3, 2), QString("7E"));
        QCOMPARE(grid->Cell(8, 3), QString("11"));   // byte 0x27, the last of 40
        QCOMPARE(grid->Cell(9, 3), QString(" "));
        QCOMPARE(grid->Cell(10, 3), QString(" "));
        QCOMPARE(grid->Cell(1, 0), QString("  0"));
        QCOMPARE(grid->Cell(16, 0), QString("  F"));
        QCOMPARE(grid->Cell(0, 1), QString(" 000"));
        QCOMPARE(grid->Cell(0, 3), QString(" 020"));      // the 40 bytes' last row
        QCOMPARE(grid->RowCount(), 4);
        QCOMPARE(grid->Cell(17, 1), QString());
        QCOMPARE(grid->Cell(1, 4), QString());
        QCOMPARE(grid->Cell(-1, 1), QString());
        grid->ShowAddress(0x46);
        QCOMPARE(grid->Cell(0, 0), QString(" 046"));
        QCOMPARE(grid->CornerText(), QString(" 046"));

        QCOMPARE(grid->TextColour(3, 2), MarkRed);        // byte 0x12 differs
        QCOMPARE(grid->TextColour(1, 3), MarkRed);        // byte 0x20, past the other side's 32
        QVERIFY(!grid->TextColour(2, 2).isValid());       // alike
        QVERIFY(!grid->TextColour(10, 3).isValid());      // past both
        QCOMPARE(grid->TextColour(1, 0), HeaderMaroon);
        QCOMPARE(grid->TextColour(0, 3), HeaderMaroon);
        QCOMPARE(grid->TextColour(0, 0), MarkRed);
        QCOMPARE(Grid(1)->TextColour(3, 2), MarkRed);     // both grids mark alike

        f_->Docs[0].Blank();
        QCOMPARE(grid->Cell(1, 1), QString());
        QCOMPARE(grid->Cell(10, 3), QString());
        // Marked against the blank on both grids; the blank cell has nothing to paint red.
        QCOMPARE(grid->TextColour(1, 1), MarkRed);
        QCOMPARE(Grid(1)->TextColour(1, 1), MarkRed);
        QVERIFY(!grid->TextColour(1, 3).isValid());       // past the other side's data
        f_->SetOrganization(org16);
        QCOMPARE(grid->Cell(2, 1), QString(" 0E15"));     // shown again
        QCOMPARE(grid->Cell(1, 0), QString("    0/8"));
        QCOMPARE(grid->Cell(0, 2), QString(" 008"));
    }

    // A change of organization keeps the current row and moves to the word holding the
    // current byte, telling the window of it as of any move; back to 8-bit the column
    // number stays, and nothing is told.
    void changeOfOrganization()
    {
        Open(f_->Docs[0], Sample(2048));
        TStringGrid* grid = Grid();
        grid->MoveTo(7, 5);
        QSignalSpy moves(grid, &TStringGrid::SelectCell);
        f_->SetOrganization(org16);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves.at(0).at(0).toInt(), 4);
        QCOMPARE(moves.at(0).at(1).toInt(), 5);
        QCOMPARE(grid->Col(), 4);
        QCOMPARE(grid->Row(), 5);
        QCOMPARE(grid->currentIndex(), grid->model()->index(4, 3));
        QCOMPARE(f_->Models[0]->Organization(), org16);
        QCOMPARE(grid->ColCount(), 9);
        f_->SetOrganization(org8);
        QCOMPARE(moves.count(), 1);
        QCOMPARE(grid->Col(), 4);
        QCOMPARE(grid->Row(), 5);
        QCOMPARE(grid->currentIndex(), grid->model()->index(4, 3));
        QCOMPARE(grid->ColCount(), 17);
        // From the last byte column, to the last word column.
        grid->MoveTo(16, 128);
        f_->SetOrganization(org16);
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(8, 128));
    }

    // A grid given no model yet has the bytes' sizes, and takes its model's organization
    // when it gets one.
    void aModelLater()
    {
        TStringGrid grid;
        QCOMPARE(grid.ColCount(), 1);
        QCOMPARE(grid.Cell(1, 1), QString());
        QCOMPARE(grid.horizontalHeader()->defaultSectionSize(), 21);
        grid.OrganizationChanged();  // nothing to lay out anew
        QCOMPARE(grid.horizontalHeader()->defaultSectionSize(), 21);
        grid.MoveTo(3, 3);  // nothing to move in
        TDumpSlot own, other;
        TShownOrganization shown;
        shown.Show(org16);
        TDumpTableModel model(own, other, shown);
        QSignalSpy moves(&grid, &TStringGrid::SelectCell);
        grid.SetModel(&model);
        QCOMPARE(grid.ColCount(), 9);
        QCOMPARE(grid.columnWidth(0), 41);
        QCOMPARE(QPoint(grid.Col(), grid.Row()), QPoint(1, 1));
        QCOMPARE(grid.currentIndex(), model.index(0, 0));
        QCOMPARE(moves.count(), 0);
    }

    // Moves by program: bounded to the data cells, told once each, scrolled into view.
    void moves_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("lands");
        QTest::newRow("inside") << QPoint(5, 9) << QPoint(5, 9);
        QTest::newRow("header column") << QPoint(0, 9) << QPoint(1, 9);
        QTest::newRow("past the columns") << QPoint(40, 9) << QPoint(16, 9);
        QTest::newRow("header row") << QPoint(5, 0) << QPoint(5, 1);
        QTest::newRow("past the rows") << QPoint(5, 400) << QPoint(5, 128);
        QTest::newRow("far down") << QPoint(2, 100) << QPoint(2, 100);
    }

    void moves()
    {
        QFETCH(QPoint, to);
        QFETCH(QPoint, lands);
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        QSignalSpy moves(grid, &TStringGrid::SelectCell);
        grid->MoveTo(to.x(), to.y());
        QCOMPARE(QPoint(grid->Col(), grid->Row()), lands);
        QCOMPARE(moves.count(), lands == QPoint(1, 1) ? 0 : 1);
        if (moves.count() == 1)
            QCOMPARE(QPoint(moves.at(0).at(0).toInt(), moves.at(0).at(1).toInt()), lands);
        QVERIFY(grid->viewport()->rect().contains(CellRect(grid, lands.x(), lands.y())));
        // The same cell again is no move.
        grid->MoveTo(lands.x(), lands.y());
        QCOMPARE(moves.count(), lands == QPoint(1, 1) ? 0 : 1);
        grid->SetRow(3);
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(lands.x(), 3));
        grid->SetCol(2);
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(2, 3));
        QCOMPARE(grid->SelectedCells(), QVector<QPoint>{QPoint(2, 3)});
    }

    // Scrolled by program, the first row in view is told; a row the view cannot bring to
    // the top stops where the view can go.
    void scrolling()
    {
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        QCOMPARE(grid->TopRow(), 1);
        QSignalSpy tops(grid, &TStringGrid::TopRowChanged);
        grid->ScrollToRow(50);
        QCOMPARE(grid->TopRow(), 50);
        QCOMPARE(tops.count(), 1);
        QCOMPARE(tops.at(0).at(0).toInt(), 50);
        QCOMPARE(grid->rowAt(0), 49);
        grid->ScrollToRow(128);
        const int visible = grid->viewport()->height() / 17;
        QCOMPARE(grid->TopRow(), 128 - visible + 1);
        // A move out of view scrolls, and tells it.
        tops.clear();
        grid->MoveTo(1, 1);
        QCOMPARE(grid->TopRow(), 1);
        QCOMPARE(tops.count(), 1);
        QCOMPARE(tops.at(0).at(0).toInt(), 1);
    }

    // The grids have as many rows as the longer dump needs. A load that takes rows away
    // brings the current cell up to the last one, told as a move; one that adds rows moves
    // nothing. Either is told once, on both grids.
    void rowsFollowTheDumps()
    {
        QVERIFY(f_->Show());
        for (TStringGrid* grid : f_->Grids)
            QCOMPARE(grid->RowCount(), 129);
        Grid(0)->MoveTo(5, 100);
        Grid(1)->MoveTo(2, 3);
        QSignalSpy counts[2] = {QSignalSpy(Grid(0), &TStringGrid::RowCountChanged),
                                QSignalSpy(Grid(1), &TStringGrid::RowCountChanged)};
        QSignalSpy moves[2] = {QSignalSpy(Grid(0), &TStringGrid::SelectCell),
                               QSignalSpy(Grid(1), &TStringGrid::SelectCell)};
        Open(f_->Docs[0], Sample(256));
        for (int side : {0, 1}) {
            QCOMPARE(Grid(side)->RowCount(), 17);
            QCOMPARE(counts[side].count(), 1);
            // All 16 rows are in view: nothing scrolls.
            QCOMPARE(Grid(side)->TopRow(), 1);
            QCOMPARE(Grid(side)->verticalScrollBar()->maximum(), 0);
        }
        QCOMPARE(QPoint(Grid(0)->Col(), Grid(0)->Row()), QPoint(5, 16));
        QCOMPARE(Grid(0)->currentIndex(), f_->Models[0]->index(15, 4));
        QCOMPARE(moves[0].count(), 1);
        QCOMPARE(QPoint(moves[0].at(0).at(0).toInt(), moves[0].at(0).at(1).toInt()), QPoint(5, 16));
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(2, 3));
        QCOMPARE(moves[1].count(), 0);
        // The other side's longer dump grows both grids; nothing moves.
        Open(f_->Docs[1], Sample(4096));
        for (int side : {0, 1}) {
            QCOMPARE(Grid(side)->RowCount(), 257);
            QCOMPARE(counts[side].count(), 2);
            QCOMPARE(moves[side].count(), side == 0 ? 1 : 0);
        }
        QCOMPARE(QPoint(Grid(0)->Col(), Grid(0)->Row()), QPoint(5, 16));
        QCOMPARE(Grid(1)->Cell(16, 256), QString("F9"));  // byte 0xFFF: 0xFFF * 7 & 0xFF
        QCOMPARE(Grid(0)->Cell(16, 256), QString(" "));
        // CLEAR keeps them, the other organization too.
        f_->Docs[1].Blank();
        f_->SetOrganization(org16);
        for (int side : {0, 1})
            QCOMPARE(Grid(side)->RowCount(), 257);
        // A shorter reload on the right: down to the left side's rows; the right grid's
        // current cell was within them and stays.
        Open(f_->Docs[1], Sample(32));
        for (int side : {0, 1})
            QCOMPARE(Grid(side)->RowCount(), 17);
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(1, 3));  // its word, under 16-bit
    }

    // The wheel, the keys and the view's own scrolling stop at the data's last row, shown
    // whole at the bottom, under either organization and at any size; the keys' current
    // cell lands on that row.
    void scrollingStaysWithinTheData_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("lastCol");  // the keys' current cell on the last row
        for (TOrganization organization : {org8, org16}) {
            const char* view = organization == org8 ? "bytes" : "words";
            const int lastCol = organization == org8 ? 16 : 8;
            for (int size : {256, 4096, 16 * 1024 * 1024}) {
                QTest::addRow("%s, %d bytes, ctrl+end", view, size) << organization << size << "end" << lastCol;
                QTest::addRow("%s, %d bytes, scrolled far", view, size) << organization << size << "far" << 0;
            }
            for (int size : {256, 4096}) {
                QTest::addRow("%s, %d bytes, page down", view, size) << organization << size << "pagedown" << 3;
                QTest::addRow("%s, %d bytes, wheel", view, size) << organization << size << "wheel" << 0;
            }
        }
    }

    void scrollingStaysWithinTheData()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, size);
        QFETCH(QString, action);
        QFETCH(int, lastCol);
        TBytes bytes = Sample(size);
        Open(f_->Docs[0], bytes);
        Open(f_->Docs[1], Sample(size / 2, 1));
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        const int rows = size / 16;
        QCOMPARE(grid->RowCount(), rows + 1);
        ClickCell(grid, 3, 1);
        if (action == "end") {
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        } else if (action == "far") {
            grid->ScrollToRow(rows + 1000);
        } else if (action == "pagedown") {
            for (int k = 0; k < rows; ++k)
                QTest::keyClick(grid, Qt::Key_PageDown);
        } else {
            QWidget* viewport = grid->viewport();
            const QPointF at = viewport->rect().center();
            for (int notch = 0; notch < rows; ++notch) {
                QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            }
        }
        Settle();
        // The last row whole at the bottom of the view, or all rows at the top where they fit.
        const int visible = grid->viewport()->height() / 17;
        QCOMPARE(grid->TopRow(), qMax(1, rows - visible + 1));
        // (Sideways, the keys may have scrolled the grid to their column.)
        const QRect last = CellRect(grid, 1, rows);
        QVERIFY(last.top() >= 0 && last.bottom() < grid->viewport()->height());
        QCOMPARE(grid->rowAt(last.bottom() + 2), -1);
        if (lastCol > 0) {
            QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(lastCol, rows));
            // Its text, as the view shows it: the dump's last byte, or its last word.
            const int address = CellAddress(organization, lastCol, rows);
            QCOMPARE(grid->Cell(lastCol, rows), ExpectedText({bytes, true, false}, organization, address));
        } else {
            QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(3, 1));  // it only scrolled
        }
        // The other grid follows no scrolling of its own here, and is at its top still.
        QCOMPARE(Grid(1)->TopRow(), 1);
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(grid->TopRow(), 1);
        QCOMPARE(QPoint(grid->Col(), grid->Row()), QPoint(1, 1));
    }

    // The header column is as wide as the widest address of the grid needs, in the grid's
    // font, and no narrower than the classic 32 pixels; the data columns keep their widths,
    // and the grid scrolls sideways only where it is too narrow for them all. The corner
    // writes its address with the rows' digits, and again when they change.
    void headerColumnFitsTheAddresses_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("size");  // 0: no dump
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("corner");  // showing address 0x46
        for (TOrganization organization : {org8, org16}) {
            const char* view = organization == org8 ? "bytes" : "words";
            QTest::addRow("%s, no dump", view) << organization << 0 << 3 << " 046";
            QTest::addRow("%s, 4 KiB", view) << organization << 4096 << 3 << " 046";
            QTest::addRow("%s, 4 KiB and a byte", view) << organization << 4097 << 4 << " 0046";
            QTest::addRow("%s, 64 KiB and a byte", view) << organization << 65537 << 5 << " 00046";
            QTest::addRow("%s, 16 MiB", view) << organization << 16 * 1024 * 1024 << 6 << " 000046";
        }
    }

    void headerColumnFitsTheAddresses()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, size);
        QFETCH(int, digits);
        QFETCH(QString, corner);
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        grid->ShowAddress(0x46);
        if (size > 0)
            Open(f_->Docs[0], TBytes(size_t(size), 0xEE));
        Settle();
        QCOMPARE(f_->Models[0]->AddressDigits(), digits);
        QCOMPARE(grid->CornerText(), corner);
        const int width = grid->HeaderWidth();
        QCOMPARE(grid->verticalHeader()->width(), width + 1);
        // Every address of so many digits fits, whatever its digits.
        const QFontMetrics metrics(grid->verticalHeader()->font());
        int widest = 0;
        for (QChar digit : QStringLiteral("0123456789ABCDEF")) {
            const QString text = " " + QString(digits, digit);
            widest = qMax(widest, metrics.horizontalAdvance(text));
            QVERIFY2(metrics.horizontalAdvance(text) <= width, qPrintable(text));
            QVERIFY2(metrics.boundingRect(text).right() < width, qPrintable(text));
        }
        const QString lastHeader = grid->Cell(0, grid->RowCount() - 1);
        QCOMPARE(lastHeader.size(), digits + 1);
        QVERIFY(metrics.horizontalAdvance(lastHeader) <= width);
        // No wider than it needs: the classic width, or the widest text and a pixel or two.
        if (digits == 3)
            QCOMPARE(width, 32);
        else
            QVERIFY2(width <= qMax(32, widest + 3), qPrintable(QString::number(width)));
        // The data columns as ever; sideways scrolling exactly where they do not all fit.
        const int cols = grid->ColCount() - 1;
        const int colWidth = organization == org8 ? 21 : 41;
        for (int k = 0; k < cols; ++k)
            QCOMPARE(grid->columnWidth(k), colWidth);
        const int room = grid->width() - 2 * grid->frameWidth();
        const bool sideways = width + 1 + cols * colWidth > room;
        QCOMPARE(grid->horizontalScrollBar()->isVisible(), sideways);
        if (sideways) {
            // Scrolled to its end, the last column shows whole.
            grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            QVERIFY(grid->viewport()->rect().contains(CellRect(grid, cols, 1)));
        }
        // Back to a small dump: the classic header column, the corner with three digits.
        Open(f_->Docs[0], Sample(64));
        Settle();
        QCOMPARE(grid->HeaderWidth(), 32);
        QCOMPARE(grid->verticalHeader()->width(), 33);
        QCOMPARE(grid->CornerText(), QString(" 046"));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
    }

    // A font of other widths: the header column follows it.
    void headerColumnFollowsTheFont()
    {
        Open(f_->Docs[0], TBytes(16 * 1024 * 1024, 0));
        TStringGrid* grid = Grid();
        const int narrow = grid->HeaderWidth();
        QFont font = grid->font();
        font.setPixelSize(20);
        grid->setFont(font);
        const int wide = grid->HeaderWidth();
        // Every part of the grid takes the font, the row header too.
        QCOMPARE(grid->verticalHeader()->font().pixelSize(), 20);
        QCOMPARE(grid->horizontalHeader()->font().pixelSize(), 20);
        QCOMPARE(grid->findChild<QAbstractButton*>()->font().pixelSize(), 20);
        QVERIFY(wide > narrow);
        QCOMPARE(grid->verticalHeader()->width(), wide + 1);
        QVERIFY(QFontMetrics(grid->verticalHeader()->font()).horizontalAdvance(" 888888") <= wide);
    }

    // A selection is the run of cells from the one it started at to the current cell, in
    // address order, across rows, as a hex editor selects: by Shift+click, a drag, Shift
    // with the keys that move, in either view; the current cell alone when none is made.
    // The grid paints the run selected and nothing else.
    void selectedCells_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QPoint>("from");   // clicked first
        QTest::addColumn<QString>("how");   // "shift" click, "drag", "ctrl" click, or keys held with Shift
        QTest::addColumn<QPoint>("to");     // where the Shift+click or the drag goes
        QTest::addColumn<int>("first");     // the run's first and last cell address
        QTest::addColumn<int>("last");
        // 17 bytes from 0x19 on, a VIN's length, run on into the next row.
        QTest::newRow("shift+click on into the next row") << org8 << QPoint(10, 2) << "shift" << QPoint(10, 3) << 0x19 << 0x29;
        QTest::newRow("shift+click back to an earlier row") << org8 << QPoint(3, 4) << "shift" << QPoint(14, 2) << 0x1D << 0x32;
        QTest::newRow("shift+click across four rows") << org8 << QPoint(16, 1) << "shift" << QPoint(1, 5) << 0x0F << 0x40;
        QTest::newRow("shift+click in the row") << org8 << QPoint(9, 3) << "shift" << QPoint(4, 3) << 0x23 << 0x28;
        QTest::newRow("drag on into the next row") << org8 << QPoint(12, 2) << "drag" << QPoint(2, 4) << 0x1B << 0x31;
        QTest::newRow("drag back up") << org8 << QPoint(2, 4) << "drag" << QPoint(12, 2) << 0x1B << 0x31;
        QTest::newRow("shift+down") << org8 << QPoint(10, 2) << "Down" << QPoint() << 0x19 << 0x29;
        QTest::newRow("shift+down, shift+left") << org8 << QPoint(10, 2) << "Down Left Left" << QPoint() << 0x19 << 0x27;
        QTest::newRow("shift+up, shift+right") << org8 << QPoint(3, 3) << "Up Right" << QPoint() << 0x13 << 0x22;
        QTest::newRow("shift+end") << org8 << QPoint(3, 3) << "End" << QPoint() << 0x22 << 0x2F;
        QTest::newRow("words, shift+click") << org16 << QPoint(5, 2) << "shift" << QPoint(3, 3) << 12 << 18;
        QTest::newRow("words, drag back") << org16 << QPoint(2, 4) << "drag" << QPoint(7, 1) << 6 << 25;
        QTest::newRow("words, shift+down") << org16 << QPoint(8, 1) << "Down Down" << QPoint() << 7 << 23;
        // Ctrl+click starts a run of its own, and Shift+click extends it.
        QTest::newRow("ctrl+click") << org8 << QPoint(5, 2) << "ctrl" << QPoint(7, 3) << 0x26 << 0x26;
    }

    void selectedCells()
    {
        QFETCH(TOrganization, organization);
        QFETCH(QPoint, from);
        QFETCH(QString, how);
        QFETCH(QPoint, to);
        QFETCH(int, first);
        QFETCH(int, last);
        Open(f_->Docs[0], Sample(256));
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        QSignalSpy moves(grid, &TStringGrid::SelectCell);
        ClickCell(grid, from.x(), from.y());
        QCOMPARE(grid->SelectedCells(), QVector<QPoint>{from});
        if (how == "shift" || how == "ctrl") {
            ClickCell(grid, to.x(), to.y(), how == "shift" ? Qt::ShiftModifier : Qt::ControlModifier);
        } else if (how == "drag") {
            QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellRect(grid, from.x(), from.y()).center());
            // Through a cell between, as a hand moves.
            const QPoint centre = CellRect(grid, (from.x() + to.x()) / 2, (from.y() + to.y()) / 2).center();
            for (const QPoint& at : {centre, CellRect(grid, to.x(), to.y()).center()}) {
                QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                                 Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &move);
            }
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, CellRect(grid, to.x(), to.y()).center());
        } else {
            for (const TKey& key : ParseKeys(how))
                QTest::keyClick(grid, key.Key, Qt::ShiftModifier);
        }
        QVector<QPoint> due;
        for (int address = first; address <= last; ++address) {
            const TCell cell = CellOfAddress(organization, address);
            due.append(QPoint(cell.Col, cell.Row));
        }
        QCOMPARE(grid->SelectedCells(), due);
        QVERIFY(moves.count() >= 1);

        // Painted so: the selection's colour on the run's cells and on no other, read off
        // the window beside each cell's text, inside the current cell's frame.
        Settle();
        QTest::qWait(20);
        const QImage image = f_->Window->screen()->grabWindow(f_->Window->winId()).toImage();
        const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        for (int row = 1; row <= 6; ++row)
            for (int col = 1; col < grid->ColCount(); ++col) {
                const QRect rect = CellRect(grid, col, row);
                const QPoint at = grid->viewport()->mapTo(f_->Window.get(), QPoint(rect.right() - 2, rect.bottom() - 1));
                const int address = CellAddress(organization, col, row);
                const bool selected = address >= first && address <= last;
                QVERIFY2((image.pixelColor(at) == highlight) == selected,
                         qPrintable(QString("cell %1 is painted %2").arg(address, 0, 16).arg(image.pixelColor(at).name())));
            }
        grid->clearSelection();
        QCOMPARE(grid->SelectedCells(), QVector<QPoint>{QPoint(grid->Col(), grid->Row())});
    }

    // Ctrl+End goes to the side's last value, End to the last one on the row where the data
    // end: the grid's last cell may lie past them, in the 16-bit view of an odd length or a
    // length of no whole row, or where the other side is longer. Shift selects the run there.
    void endKeys_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("size");       // this side's
        QTest::addColumn<int>("other");      // the other side's, 0 for none
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPoint>("to");
        const int ctrl = int(Qt::ControlModifier);
        const int none = int(Qt::NoModifier);
        QTest::newRow("words of 257 bytes") << org16 << 257 << 0 << QPoint(3, 2) << ctrl << QPoint(1, 17);
        QTest::newRow("bytes of 257") << org8 << 257 << 0 << QPoint(3, 2) << ctrl << QPoint(1, 17);
        QTest::newRow("words of 256 bytes") << org16 << 256 << 0 << QPoint(3, 2) << ctrl << QPoint(8, 16);
        QTest::newRow("words of 100 bytes") << org16 << 100 << 0 << QPoint(1, 1) << ctrl << QPoint(2, 7);
        QTest::newRow("a longer other side") << org8 << 100 << 2048 << QPoint(1, 1) << ctrl << QPoint(4, 7);
        QTest::newRow("end on the last row") << org8 << 100 << 2048 << QPoint(1, 7) << none << QPoint(4, 7);
        QTest::newRow("end on a full row") << org8 << 100 << 2048 << QPoint(1, 6) << none << QPoint(16, 6);
        QTest::newRow("end past this side's data") << org8 << 100 << 2048 << QPoint(1, 9) << none << QPoint(16, 9);
        QTest::newRow("shift+ctrl+end") << org16 << 257 << 0 << QPoint(8, 16) << (ctrl | int(Qt::ShiftModifier)) << QPoint(1, 17);
    }

    void endKeys()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, size);
        QFETCH(int, other);
        QFETCH(QPoint, from);
        QFETCH(int, modifiers);
        QFETCH(QPoint, to);
        Open(f_->Docs[0], Sample(size));
        if (other > 0)
            Open(f_->Docs[1], Sample(other, 3));
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        grid->MoveTo(from.x(), from.y());
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QPoint(grid->Col(), grid->Row()), to);
        QVector<QPoint> selected{to};
        if (modifiers & Qt::ShiftModifier)
            selected.prepend(from);
        QCOMPARE(grid->SelectedCells(), selected);
    }

    // Entries typed with a key between them land in the cells the keys lead to, and only a
    // complete entry is stored.
    void arrowKeysLeaveTheEditor_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");  // address=value for every byte that changed
        QTest::addColumn<QPoint>("end");      // the current cell afterwards
        QTest::newRow("right after each entry") << 256 << org8 << QPoint(1, 1)
            << "11 Right 22 Right 33" << "0=11 1=22 2=33" << QPoint(3, 1);
        QTest::newRow("return then right") << 256 << org8 << QPoint(1, 1)
            << "11 Return Right 22 Return Right 33 Return" << "0=11 1=22 2=33" << QPoint(3, 1);
        QTest::newRow("right drops an incomplete entry") << 256 << org8 << QPoint(5, 1)
            << "1 Right 22" << "5=22" << QPoint(6, 1);
        QTest::newRow("left inside the entry stays") << 256 << org8 << QPoint(2, 1)
            << "AB Left C" << "1=AC" << QPoint(2, 1);
        QTest::newRow("left at the start leaves") << 256 << org8 << QPoint(4, 1)
            << "AB Left Left Left 55" << "3=AB 2=55" << QPoint(3, 1);
        QTest::newRow("down stores and moves") << 256 << org8 << QPoint(1, 1)
            << "11 Down 22 Down 33" << "0=11 16=22 32=33" << QPoint(1, 3);
        QTest::newRow("down drops an incomplete entry") << 256 << org8 << QPoint(1, 1)
            << "1 Down 22" << "16=22" << QPoint(1, 2);
        QTest::newRow("up with the caret inside") << 256 << org8 << QPoint(3, 3)
            << "33 Left Up 44" << "34=33 18=44" << QPoint(3, 2);
        QTest::newRow("right at the last column") << 256 << org8 << QPoint(16, 1)
            << "11 Right 22" << "15=22" << QPoint(16, 1);
        QTest::newRow("left at the first column") << 256 << org8 << QPoint(1, 2)
            << "Left 11 Left Left Left 22" << "16=22" << QPoint(1, 2);
        QTest::newRow("return keeps an incomplete entry open") << 256 << org8 << QPoint(1, 1)
            << "1 Return 2 Return Right" << "0=12" << QPoint(2, 1);
        QTest::newRow("a key the editor passes on") << 256 << org8 << QPoint(1, 1)
            << "1 F2 2" << "0=12" << QPoint(1, 1);
        QTest::newRow("escape drops the entry") << 256 << org8 << QPoint(1, 1)
            << "1 Escape Right 22" << "1=22" << QPoint(2, 1);
        QTest::newRow("words") << 256 << org16 << QPoint(1, 1)
            << "1234 Right 5678 Down 9abc" << "0=12 1=34 2=56 3=78 18=9A 19=BC" << QPoint(2, 2);
        QTest::newRow("words, incomplete") << 256 << org16 << QPoint(2, 1)
            << "123 Right 4567 Left Left Left Left Left 89" << "4=45 5=67" << QPoint(2, 1);
        QTest::newRow("down at the last row stays there") << 256 << org8 << QPoint(1, 16)
            << "11 Down 22 Right 33" << "240=22 241=33" << QPoint(2, 16);
        QTest::newRow("no entry past the data") << 250 << org8 << QPoint(10, 16)
            << "11 Right 22 Right 33" << "249=11" << QPoint(12, 16);
    }

    void arrowKeysLeaveTheEditor()
    {
        QFETCH(TOrganization, organization);
        QFETCH(QPoint, start);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QPoint, end);
        QFETCH(int, size);
        TBytes bytes = Sample(size);
        Open(f_->Docs[0], bytes);
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        ClickCell(Grid(), start.x(), start.y());
        Type(keys);
        Settle();
        for (const QString& change : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes[change.section('=', 0, 0).toUInt()] = uint8_t(change.section('=', 1).toUInt(nullptr, 16));
        QCOMPARE(f_->Bytes(0), bytes);
        CheckCells(0, bytes, organization, 16);
        QCOMPARE(QPoint(Grid()->Col(), Grid()->Row()), end);
    }

    // A hex digit typed after a complete entry begins the next cell's: the one to the right,
    // after the last column the first of the next row. Each move is told as a move by an
    // arrow is. After the side's last cell the digits go nowhere. The keys that closed the
    // editor before still do.
    void typingRunsOn_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("size");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");  // address=value for every byte that changed
        QTest::addColumn<QPoint>("end");      // the current cell afterwards
        QTest::addColumn<int>("moves");       // moves told on the way
        QTest::newRow("bytes along a row") << org8 << 256 << QPoint(1, 1) << "11223344" << "0=11 1=22 2=33 3=44"
                                           << QPoint(4, 1) << 3;
        QTest::newRow("bytes on into the next row") << org8 << 256 << QPoint(15, 1) << "aaBBccDD"
                                                    << "14=AA 15=BB 16=CC 17=DD" << QPoint(2, 2) << 3;
        QTest::newRow("words along a row") << org16 << 256 << QPoint(1, 1) << "1122334455667788"
                                           << "0=11 1=22 2=33 3=44 4=55 5=66 6=77 7=88" << QPoint(4, 1) << 3;
        QTest::newRow("words on into the next row") << org16 << 256 << QPoint(8, 1) << "1234abcd"
                                                    << "14=12 15=34 16=AB 17=CD" << QPoint(1, 2) << 1;
        QTest::newRow("an unfinished entry in the next cell") << org8 << 256 << QPoint(1, 1) << "112" << "0=11"
                                                              << QPoint(2, 1) << 1;
        QTest::newRow("return, right, then the next entry") << org8 << 256 << QPoint(1, 1) << "11 Return Right 22"
                                                            << "0=11 1=22" << QPoint(2, 1) << 1;
        QTest::newRow("after return the same cell again") << org8 << 256 << QPoint(1, 1) << "11 Return 22" << "0=22"
                                                          << QPoint(1, 1) << 0;
        QTest::newRow("right, then typing on") << org8 << 256 << QPoint(1, 1) << "11 Right 2233"
                                               << "0=11 1=22 2=33" << QPoint(3, 1) << 2;
        QTest::newRow("down after typing on") << org8 << 256 << QPoint(1, 1) << "1122 Down 33" << "0=11 1=22 17=33"
                                              << QPoint(2, 2) << 2;
        // The caret, not the count of digits, tells where a digit goes.
        QTest::newRow("typed over from the start") << org8 << 256 << QPoint(2, 1) << "AB Home CDEF"
                                                   << "1=CD 2=EF" << QPoint(3, 1) << 1;
        QTest::newRow("left keeps the digit in the entry") << org8 << 256 << QPoint(2, 1) << "AB Left C" << "1=AC"
                                                           << QPoint(2, 1) << 0;
        QTest::newRow("backspace keeps the digit in the entry") << org8 << 256 << QPoint(1, 1)
                                                                << "11 Backspace 23" << "0=12" << QPoint(2, 1) << 1;
        QTest::newRow("an editor opened with its text selected") << org8 << 256 << QPoint(1, 1) << "F2 1234"
                                                                 << "0=12 1=34" << QPoint(2, 1) << 1;
        QTest::newRow("a letter that is no digit") << org8 << 256 << QPoint(1, 1) << "11g22" << "0=11 1=22"
                                                   << QPoint(2, 1) << 1;
        QTest::newRow("a letter past f first") << org8 << 256 << QPoint(1, 1) << "g1122" << "0=11 1=22"
                                               << QPoint(2, 1) << 1;
        QTest::newRow("the last byte of the data") << org8 << 20 << QPoint(4, 2) << "112233" << "19=11"
                                                   << QPoint(4, 2) << 0;
        QTest::newRow("on to the last byte of the data") << org8 << 20 << QPoint(3, 2) << "11223344"
                                                         << "18=11 19=22" << QPoint(4, 2) << 1;
        QTest::newRow("the last word of the data") << org16 << 20 << QPoint(2, 2) << "12345678" << "18=12 19=34"
                                                   << QPoint(2, 2) << 0;
        QTest::newRow("on to an odd last byte") << org16 << 21 << QPoint(2, 2) << "1234abcd" << "18=12 19=34 20=AB"
                                                << QPoint(3, 2) << 1;
        QTest::newRow("the last cell of the grid") << org8 << 2048 << QPoint(16, 128) << "1122" << "2047=11"
                                                   << QPoint(16, 128) << 0;
    }

    void typingRunsOn()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, size);
        QFETCH(QPoint, start);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(QPoint, end);
        QFETCH(int, moves);
        TBytes bytes = Sample(size);
        Open(f_->Docs[0], bytes);
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        Grid()->MoveTo(start.x(), start.y());  // in view, to be clicked
        ClickCell(Grid(), start.x(), start.y());
        QSignalSpy told(Grid(), &TStringGrid::SelectCell);
        Type(keys);
        Settle();
        for (const QString& change : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes[change.section('=', 0, 0).toUInt()] = uint8_t(change.section('=', 1).toUInt(nullptr, 16));
        QCOMPARE(f_->Bytes(0), bytes);
        CheckCells(0, bytes, organization, (size + 15) / 16);
        QCOMPARE(QPoint(Grid()->Col(), Grid()->Row()), end);
        QCOMPARE(told.count(), moves);
        if (moves > 0)
            QCOMPARE(QPoint(told.constLast().at(0).toInt(), told.constLast().at(1).toInt()), end);
        QVERIFY(Grid()->visualRect(Grid()->currentIndex()).intersects(Grid()->viewport()->rect()));
    }

    // Each cell typed on is one step of the side's history, undone and redone with the keys
    // one cell at a time; a cell typed to the value it holds is none.
    void typingOnUndoesCellByCell_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("steps");  // each step's bytes, address=value, in the order typed
        QTest::newRow("bytes") << org8 << QPoint(15, 1) << "aabbccdd"
                               << QStringList({"14=AA", "15=BB", "16=CC", "17=DD"});
        QTest::newRow("words") << org16 << QPoint(7, 1) << "1234567890ab"
                               << QStringList({"12=12 13=34", "14=56 15=78", "16=90 17=AB"});
        QTest::newRow("an unfinished entry records nothing") << org8 << QPoint(1, 1) << "11223"
                                                             << QStringList({"0=11", "1=22"});
        QTest::newRow("values the cells hold already") << org8 << QPoint(1, 1) << "00071122"
                                                       << QStringList({"2=11", "3=22"});
    }

    void typingOnUndoesCellByCell()
    {
        QFETCH(TOrganization, organization);
        QFETCH(QPoint, start);
        QFETCH(QString, keys);
        QFETCH(QStringList, steps);
        const TBytes original = Sample(256);
        Open(f_->Docs[0], original);
        f_->SetOrganization(organization);
        connect(Grid(), &TStringGrid::HistoryKey, this, [this](bool redo) {
            if (redo)
                f_->Docs[0].Redo();
            else
                f_->Docs[0].Undo();
        });
        QVERIFY(f_->Show());
        ClickCell(Grid(), start.x(), start.y());
        Type(keys);
        Settle();
        // states[k]: the bytes after k steps.
        QList<TBytes> states = {original};
        for (const QString& step : steps) {
            TBytes next = states.constLast();
            for (const QString& change : step.split(QLatin1Char(' ')))
                next[change.section('=', 0, 0).toUInt()] = uint8_t(change.section('=', 1).toUInt(nullptr, 16));
            states << next;
        }
        QCOMPARE(f_->Bytes(0), states.constLast());
        for (int k = int(steps.size()) - 1; k >= 0; --k) {
            QVERIFY2(f_->Docs[0].CanUndo(), qPrintable(QString("step %1").arg(k)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(f_->Bytes(0), states[k]);
            CheckCells(0, states[k], organization, 3);
        }
        QVERIFY(!f_->Docs[0].CanUndo());
        for (int k = 1; k <= int(steps.size()); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(f_->Bytes(0), states[k]);
        }
        QVERIFY(!f_->Docs[0].CanRedo());
    }

    // Entries typed on without a key between them, queued faster than the grid takes them,
    // all land, in order, across the rows.
    void fastTypingRunsOn_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QString>("target");  // where the keys are queued: the window, or the
                                              // widget with the focus, the grid or its editor
        for (const TOrganization organization : {org8, org16})
            for (const char* target : {"window", "grid", "editor"})
                QTest::newRow(qPrintable(QString("%1, at the %2").arg(organization == org8 ? "bytes" : "words", target)))
                    << organization << QString(target);
    }

    void fastTypingRunsOn()
    {
        QFETCH(TOrganization, organization);
        QFETCH(QString, target);
        TBytes bytes = Sample(256);
        Open(f_->Docs[0], bytes);
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        // Thirty cells from the middle of the first row, on over row ends.
        const int first = organization == org8 ? 9 : 4;
        const int count = 30;
        const TCell start = CellOfAddress(organization, first);
        ClickCell(Grid(), start.Col, start.Row);
        QString keys;
        for (int i = 0; i < count; ++i) {
            const int address = first + i;
            if (organization == org8) {
                const uint value = (i * 37 + 0x5A) & 0xFF;
                keys += i % 2 ? HexText(value, 2).toLower() : HexText(value, 2);
                bytes[size_t(address)] = uint8_t(value);
            } else {
                const uint value = (i * 0x3B1F + 0x5A17) & 0xFFFF;
                keys += i % 2 ? HexText(value, 4).toLower() : HexText(value, 4);
                bytes[size_t(2 * address)] = uint8_t(value >> 8);
                bytes[size_t(2 * address + 1)] = uint8_t(value);
            }
        }
        keys += " Return";
        QVERIFY(PostAt(target, keys));
        Settle();
        QCOMPARE(f_->Bytes(0), bytes);
        CheckCells(0, bytes, organization, 6);
        const TCell last = CellOfAddress(organization, first + count - 1);
        QCOMPARE(QPoint(Grid()->Col(), Grid()->Row()), QPoint(last.Col, last.Row));
        QVERIFY(!OpenEditor());
    }

    // Keys queued faster than the grid takes them are all handled, in order: an entry,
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
        TBytes bytes = Sample(256);
        Open(f_->Docs[0], bytes);
        QVERIFY(f_->Show());
        ClickCell(Grid(), 1, 1);
        const bool down = between.endsWith("Down");
        // Sixteen entries along the first row (or down the first column), then back the
        // other way, so that every key of the row matters.
        QString keys;
        const int count = 16;
        for (int i = 0; i < count; ++i) {
            const uint value = (i * 37 + 0x5A) & 0xFF;
            keys += QString(i % 2 ? HexText(value, 2).toLower() : HexText(value, 2)) + " ";
            if (i + 1 < count)
                keys += between + " ";
            bytes[size_t(down ? i * 16 : i)] = uint8_t(value);
        }
        const QString back = down ? "Up" : "Left";
        for (int i = 0; i < 3; ++i)
            keys += QString("Return ") + back + " ";
        keys += "ee Return";
        bytes[size_t(down ? 12 * 16 : 12)] = 0xEE;

        QVERIFY(PostAt(target, keys));
        Settle();
        QCOMPARE(f_->Bytes(0), bytes);
        CheckCells(0, bytes, org8, 16);
    }

    // The key that closes the editor is pressed and released on the editor, as a driver
    // sends it, so its release finds the editor closed. Whatever comes next, clicks and
    // keys alike, is handled at once and in the order given.
    void keysAfterTheEditorClosedKeepUpWithClicks_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("first");  // byte 0 afterwards
        const int none = int(Qt::NoModifier);
        // "12" is stored as soon as it is typed; the closing key decides what byte 0 ends with.
        QTest::newRow("return") << int(Qt::Key_Return) << none << 0x12;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 0x12;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << 0x12;
        QTest::newRow("undo") << int(Qt::Key_Z) << int(Qt::ControlModifier) << 0x00;
    }

    void keysAfterTheEditorClosedKeepUpWithClicks()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, first);
        TBytes bytes = Sample(256);
        Open(f_->Docs[0], bytes);
        connect(Grid(), &TStringGrid::HistoryKey, this, [this](bool redo) {
            if (redo)
                f_->Docs[0].Redo();
            else
                f_->Docs[0].Undo();
        });
        QVERIFY(f_->Show());
        ClickCell(Grid(), 1, 1);
        Type("12");
        QVERIFY(OpenEditor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!OpenEditor());

        // No turn of the event loop from here to the first checks: the grid keeps up.
        auto typeAt = [](QString text) {
            for (QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        ClickCell(Grid(), 3, 2);
        typeAt("ab");
        ClickCell(Grid(), 5, 4);
        typeAt("cd");
        bytes[0] = uint8_t(first);
        bytes[0x12] = 0xAB;
        bytes[0x34] = 0xCD;
        QCOMPARE(f_->Bytes(0), bytes);
        QCOMPARE(Grid()->Cell(3, 2), QStringLiteral("AB"));
        QCOMPARE(Grid()->Cell(5, 4), QStringLiteral("CD"));
        QCOMPARE(QPoint(Grid()->Col(), Grid()->Row()), QPoint(5, 4));
        Settle();
        QCOMPARE(f_->Bytes(0), bytes);
        CheckCells(0, bytes, org8, 16);
    }

    // Tab and Shift+Tab go on to the window's next and previous controls, from the grid and
    // from its editor alike; an entry the editor holds complete is kept.
    void tabLeavesTheGrid_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("cell");  // the text of cell (2, 1) afterwards
        QTest::newRow("tab") << "Tab" << "right grid" << "07";
        QTest::newRow("shift tab") << "Backtab" << "before" << "07";
        QTest::newRow("tab after a complete entry") << "12 Tab" << "right grid" << "12";
        QTest::newRow("tab after an incomplete entry") << "3 Tab" << "right grid" << "07";
        QTest::newRow("shift tab after a complete entry") << "ab Backtab" << "before" << "AB";
    }

    void tabLeavesTheGrid()
    {
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(QString, cell);
        Open(f_->Docs[0], Sample(64));
        QVERIFY(f_->Show());
        ClickCell(Grid(), 2, 1);
        Type(keys);
        Settle();
        QWidget* want = focus == "before" ? static_cast<QWidget*>(f_->Before) : Grid(1);
        QCOMPARE(QApplication::focusWidget(), want);
        QCOMPARE(Grid()->Cell(2, 1), cell);
        QCOMPARE(f_->Docs[0].Byte(1), uint8_t(cell.toUInt(nullptr, 16)));
        QCOMPARE(Grid()->Col(), 2);
        QVERIFY(!Grid()->findChild<QLineEdit*>());
    }

    // The undo and redo keys are told wherever they are pressed, on the grid or in its
    // editor, whose entry is dropped first.
    void historyKeys_data()
    {
        QTest::addColumn<QString>("before");  // typed first
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("redo");
        QTest::newRow("undo on the grid") << "" << int(Qt::Key_Z) << int(Qt::ControlModifier) << false;
        QTest::newRow("redo on the grid") << "" << int(Qt::Key_Y) << int(Qt::ControlModifier) << true;
        QTest::newRow("redo with shift") << "" << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                         << true;
        QTest::newRow("undo in the editor") << "4" << int(Qt::Key_Z) << int(Qt::ControlModifier) << false;
        QTest::newRow("redo in the editor") << "4" << int(Qt::Key_Y) << int(Qt::ControlModifier) << true;
    }

    void historyKeys()
    {
        QFETCH(QString, before);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, redo);
        Open(f_->Docs[0], Sample(64));
        QVERIFY(f_->Show());
        ClickCell(Grid(), 2, 1);
        QSignalSpy history(Grid(), &TStringGrid::HistoryKey);
        Type(before);
        QCOMPARE(OpenEditor() != nullptr, !before.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.at(0).at(0).toBool(), redo);
        QVERIFY(!OpenEditor());
        QCOMPARE(QApplication::focusWidget(), Grid());
        QCOMPARE(f_->Bytes(0), Sample(64));
    }

    // Where a cell takes no entry (past the data, a blanked side, a side never opened),
    // typing opens no editor, changes nothing and moves nowhere.
    void noEntryWhereNoDataShows_data()
    {
        QTest::addColumn<int>("state");  // 0 shown, 1 blanked, 2 never opened
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("past the data") << 0 << QPoint(14, 4);
        QTest::newRow("blanked") << 1 << QPoint(1, 1);
        QTest::newRow("never opened") << 2 << QPoint(1, 1);
    }

    void noEntryWhereNoDataShows()
    {
        QFETCH(int, state);
        QFETCH(QPoint, cell);
        if (state != 2)
            Open(f_->Docs[0], Sample(60));
        if (state == 1)
            f_->Docs[0].Blank();
        QVERIFY(f_->Show());
        ClickCell(Grid(), cell.x(), cell.y());
        Type("1");
        QVERIFY(!OpenEditor());
        Type("2f");
        Settle();
        QCOMPARE(QApplication::focusWidget(), Grid());
        QVERIFY(!f_->Docs[0].CanUndo());
        QCOMPARE(QPoint(Grid()->Col(), Grid()->Row()), cell);
    }

    // One local file dropped on the grid is told, after the drop has ended; anything
    // else is refused.
    void drops_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<bool>("taken");
        QTest::newRow("one local file") << QList<QUrl>{QUrl::fromLocalFile("/data/dump one.bin")} << true;
        QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile("/a.bin"), QUrl::fromLocalFile("/b.bin")}
                                   << false;
        QTest::newRow("a web address") << QList<QUrl>{QUrl("https://example.com/dump.bin")} << false;
        QTest::newRow("no files") << QList<QUrl>{} << false;
    }

    void drops()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(bool, taken);
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        QMimeData data;
        if (urls.isEmpty())
            data.setText("/a.bin");
        else
            data.setUrls(urls);
        const QPointF at = CellRect(grid, 3, 3).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), taken);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        QCOMPARE(move.isAccepted(), taken);
        QSignalSpy dropped(grid, &TStringGrid::FileDropped);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &drop);
        QCOMPARE(drop.isAccepted(), taken);
        // Not while the dragging program still waits for the drop to end.
        QCOMPARE(dropped.count(), 0);
        Settle();
        QCOMPARE(dropped.count(), taken ? 1 : 0);
        if (taken)
            QCOMPARE(dropped.at(0).at(0).toString(), urls.first().toLocalFile());
    }

    // A context menu asked for on a cell names the cell and where to show the menu.
    void contextMenu()
    {
        QVERIFY(f_->Show());
        TStringGrid* grid = Grid();
        QSignalSpy asked(grid, &TStringGrid::ContextMenu);
        const QPoint at = CellRect(grid, 3, 2).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.at(0).at(0).toInt(), 3);
        QCOMPARE(asked.at(0).at(1).toInt(), 2);
        QCOMPARE(asked.at(0).at(2).toPoint(), grid->viewport()->mapToGlobal(at));
        QVERIFY(event.isAccepted());
    }

    // Both grids repaint their marks as soon as either document changes, with no call on
    // the grids: an edit, its undo, CLEAR and showing again.
    void marksFollowTheDocuments()
    {
        Open(f_->Docs[0], Sample(64));
        Open(f_->Docs[1], Sample(64));
        QVERIFY(f_->Show());
        QVERIFY(!ShownRed(0, 3, 2));
        QVERIFY(!ShownRed(1, 3, 2));
        f_->Docs[1].Apply({0x12, {0x7E}, {0x5A}});
        QVERIFY(ShownRed(0, 3, 2));
        QVERIFY(ShownRed(1, 3, 2));
        QVERIFY(!ShownRed(0, 4, 2));
        f_->Docs[1].Undo();
        QVERIFY(!ShownRed(0, 3, 2));
        QVERIFY(!ShownRed(1, 3, 2));
        f_->Docs[0].Blank();
        QVERIFY(ShownRed(1, 5, 4));
        QVERIFY(!ShownRed(0, 5, 4));
        QCOMPARE(Grid(0)->Cell(5, 4), QString());
        f_->Docs[0].Show();
        QVERIFY(!ShownRed(1, 5, 4));
        // Typed into the left grid, a mark shows on the right one too, and on the left one
        // once the editor has closed over it.
        ClickCell(Grid(0), 1, 1);
        Type("ff Return");
        QVERIFY(ShownRed(1, 1, 1));
        QVERIFY(ShownRed(0, 1, 1));
    }

    // Asked to, the grid paints its cells, both headers and the corner anew.
    void repaintPaintsEverything()
    {
        QVERIFY(f_->Show());
        Settle();
        struct TPaints : QObject {
            QHash<QObject*, int> Count;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++Count[watched];
                return false;
            }
        } paints;
        TStringGrid* grid = Grid();
        QObject* parts[] = {grid->viewport(), grid->horizontalHeader()->viewport(), grid->verticalHeader()->viewport(),
                            grid->findChild<QAbstractButton*>()};
        for (QObject* part : parts)
            part->installEventFilter(&paints);
        grid->Repaint();
        Settle();
        for (QObject* part : parts)
            QVERIFY2(paints.Count.value(part) >= 1, part->metaObject()->className());
    }

    // A load file's data starting above 0 show their own addresses: each side's row headers
    // and corner from its own start, in bytes or, under 16-bit, words; both header columns
    // as wide as the side whose addresses run highest needs. The cells compare byte for
    // byte from each dump's first byte, whatever its address. A raw dump stays at 0.
    void loadFileAddresses_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<uint>("start1");
        QTest::addColumn<uint>("start2");
        QTest::addColumn<QStringList>("headers1");  // rows 1, 2 and 4 of each side
        QTest::addColumn<QStringList>("headers2");
        QTest::addColumn<QString>("corner1");        // with cell (3,2) current, view address 0x12 or 0x0A
        QTest::newRow("both from 1000") << org8 << 0x1000u << 0x1000u << QStringList{" 1000", " 1010", " 1030"}
                                        << QStringList{" 1000", " 1010", " 1030"} << " 1012";
        QTest::newRow("one raw, one from 1000") << org8 << 0u << 0x1000u << QStringList{" 0000", " 0010", " 0030"}
                                                << QStringList{" 1000", " 1010", " 1030"} << " 0012";
        QTest::newRow("from 8000 and 1000") << org8 << 0x8000u << 0x1000u << QStringList{" 8000", " 8010", " 8030"}
                                            << QStringList{" 1000", " 1010", " 1030"} << " 8012";
        QTest::newRow("words from 1000") << org16 << 0x1000u << 0u << QStringList{" 0800", " 0808", " 0818"}
                                         << QStringList{" 0000", " 0008", " 0018"} << " 080A";
        QTest::newRow("32-bit addresses") << org8 << 0x08000000u << 0u << QStringList{" 8000000", " 8000010", " 8000030"}
                                          << QStringList{" 0000000", " 0000010", " 0000030"} << " 8000012";
    }

    void loadFileAddresses()
    {
        QFETCH(TOrganization, organization);
        QFETCH(uint, start1);
        QFETCH(uint, start2);
        QFETCH(QStringList, headers1);
        QFETCH(QStringList, headers2);
        QFETCH(QString, corner1);
        const TBytes left = Sample(64);
        const TBytes right = Flipped(Sample(64), {0x12});
        // As the sides' file owners know them, before the documents tell of their loads.
        uint64_t starts[2] = {start1, start2};
        for (int side : {0, 1})
            f_->Models[side]->SetStartAddresses([&starts, side] { return starts[side]; },
                                                [&starts, side] { return starts[1 - side]; });
        Open(f_->Docs[0], left);
        Open(f_->Docs[1], right);
        f_->SetOrganization(organization);
        QVERIFY(f_->Show());
        const QStringList* headers[] = {&headers1, &headers2};
        for (int side : {0, 1}) {
            int k = 0;
            for (int row : {1, 2, 4})
                QCOMPARE(Grid(side)->Cell(0, row), headers[side]->at(k++));
            QCOMPARE(Grid(side)->Cell(0, 4).size(), Grid(1 - side)->Cell(0, 4).size());
        }
        QCOMPARE(Grid(0)->HeaderWidth(), Grid(1)->HeaderWidth());
        Grid(0)->MoveTo(3, 2);
        Grid(0)->ShowAddress(CellAddress(organization, 3, 2));
        QCOMPARE(Grid(0)->CornerText(), corner1);
        // Byte 0x12 of each differs, whatever the addresses: its cell is marked on both sides.
        const TCell marked = CellOfAddress(organization, organization == org8 ? 0x12 : 0x09);
        for (int side : {0, 1}) {
            QCOMPARE(Grid(side)->TextColour(marked.Col, marked.Row), MarkRed);
            QVERIFY(!Grid(side)->TextColour(1, 1).isValid());
        }
        // Opened again as a raw dump, the side shows its addresses from 0.
        starts[0] = 0;
        Open(f_->Docs[0], left);
        QCOMPARE(Grid(0)->Cell(0, 2).trimmed().toUInt(nullptr, 16), organization == org8 ? 0x10u : 0x08u);
        QCOMPARE(Grid(0)->Cell(0, 2).size(), Grid(1)->Cell(0, 2).size());
        for (int side : {0, 1})
            f_->Models[side]->SetStartAddresses({}, {});  // they ask this function's starts
    }

    // The corner shows the address it is given, repainted at once.
    void cornerShowsTheAddress()
    {
        QVERIFY(f_->Show());
        auto* corner = Grid()->findChild<QAbstractButton*>();
        QVERIFY(corner);
        const QRect rect(corner->mapTo(f_->Window.get(), QPoint(0, 0)), corner->size());
        auto shown = [&] {
            Settle();
            QTest::qWait(20);
            return f_->Window->screen()->grabWindow(f_->Window->winId()).toImage().copy(rect);
        };
        const QImage blank = shown();
        Grid()->ShowAddress(0x7FF);
        QCOMPARE(Grid()->CornerText(), QString(" 7FF"));
        const QImage painted = shown();
        QVERIFY(painted != blank);
        bool red = false;
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                red = red || IsRed(painted.pixelColor(x, y));
        QVERIFY(red);
    }
};

QTEST_MAIN(GridViewTest)
#include "test_grid_view.moc"
