// The grid's headers and corner: each section shows its model's header text at the very
// top left of the section, whole and in the model's colour (maroon for a side's grid);
// the corner shows the grid's own text in red, and repaints when it changes.

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "DumpTableModel.h"
#include "GridHeader.h"
#include "GridTestSupport.h"

using namespace gridtest;

Q_DECLARE_METATYPE(TOrganization)

namespace {

// A table view with the grid's headers, sized as a side's grid.
struct TView {
    QTableView View;
    TGridHeader* Columns;
    TGridHeader* Rows;

    explicit TView(QAbstractItemModel* model)
    {
        Columns = new TGridHeader(Qt::Horizontal, &View);
        Rows = new TGridHeader(Qt::Vertical, &View);
        View.setHorizontalHeader(Columns);
        View.setVerticalHeader(Rows);
        View.setModel(model);
        Columns->setDefaultSectionSize(21);
        Rows->setDefaultSectionSize(17);
        Columns->setFixedHeight(17);
        Rows->setFixedWidth(33);
        View.resize(420, 400);
    }
};

// The points where two images differ.
QList<QPoint> Differences(const QImage& a, const QImage& b)
{
    QList<QPoint> points;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                points.append(QPoint(x, y));
    return points;
}

// Where drawText puts the ink of text drawn at the top left of an area of size.
QList<QPoint> DrawTextInk(const QSize& size, const QString& text, const QFont& font)
{
    QImage blank(size, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage image = blank;
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.end();
    return Differences(image, blank);
}

QRect SectionRect(const QHeaderView* header, int section)
{
    if (header->orientation() == Qt::Horizontal)
        return QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
    return QRect(0, header->sectionViewportPosition(section), header->width(), header->sectionSize(section));
}

QColor Strongest(const QImage& image, const QList<QPoint>& ink, const QImage& background)
{
    QColor best;
    int bestDistance = -1;
    for (const QPoint& p : ink) {
        const QColor c = image.pixelColor(p);
        const QColor b = background.pixelColor(p);
        const int distance = qAbs(c.red() - b.red()) + qAbs(c.green() - b.green()) + qAbs(c.blue() - b.blue());
        if (distance > bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

// The ink's reddest pixel tells red from maroon from none, as a user tells them apart.
QColor Reddest(const QImage& image, const QList<QPoint>& ink)
{
    QColor best(Qt::black);
    for (const QPoint& p : ink) {
        const QColor c = image.pixelColor(p);
        if (c.red() - qMax(c.green(), c.blue()) > best.red() - qMax(best.green(), best.blue()))
            best = c;
    }
    return best;
}

bool Maroon(const QColor& c)
{
    return c.red() - qMax(c.green(), c.blue()) >= 60 && c.red() < 200;
}

bool Red(const QColor& c)
{
    return c.red() - qMax(c.green(), c.blue()) >= 60 && c.red() >= 200;
}

}  // namespace

class GridHeaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QApplication::setStyle("Fusion");
        QFont font("Liberation Serif");
        font.setPixelSize(12);
        QApplication::setFont(font);
    }

    // Sections of any size down to a pixel, fixed, neither clickable nor highlighted.
    void sectionsAsTheGridWantsThem()
    {
        for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            TGridHeader header(orientation);
            QCOMPARE(header.minimumSectionSize(), 1);
            QCOMPARE(header.sectionResizeMode(0), QHeaderView::Fixed);
            QVERIFY(!header.highlightSections());
            QVERIFY(!header.sectionsClickable());
        }
        TDumpSlot left, right;
        TShownOrganization shown;
        TDumpTableModel model(left, right, shown);
        TView view(&model);
        QCOMPARE(view.Columns->sectionSize(0), 21);
        QCOMPARE(view.Rows->sectionSize(0), 17);
        // Once the grid fixes a header's thickness, that is its size hint; it no longer
        // measures 128 texts to find it.
        QCOMPARE(view.Rows->sizeHint().width(), 33);
        QCOMPARE(view.Columns->sizeHint().height(), 17);
        // Unbounded, a header measures its texts as any does.
        TGridHeader free(Qt::Vertical);
        QStandardItemModel other(3, 3);
        other.setVerticalHeaderLabels({"a", "a much longer label", "b"});
        free.setModel(&other);
        QCOMPARE(free.sizeHint(), free.QHeaderView::sizeHint());
        QVERIFY(free.sizeHint().width() > 33);
    }

    // Each section shows its text at the very top left, whole, in maroon: exactly the ink
    // drawText puts there.
    void sectionsShowTheirTexts_data()
    {
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("text");
        QTest::newRow("byte column 0") << org8 << int(Qt::Horizontal) << 0 << "  0";
        QTest::newRow("byte column F") << org8 << int(Qt::Horizontal) << 15 << "  F";
        QTest::newRow("word column 7/F") << org16 << int(Qt::Horizontal) << 7 << "    7/F";
        QTest::newRow("row 000") << org8 << int(Qt::Vertical) << 0 << " 000";
        QTest::newRow("row 0B0") << org8 << int(Qt::Vertical) << 11 << " 0B0";
        QTest::newRow("word row 058") << org16 << int(Qt::Vertical) << 11 << " 058";
        QTest::newRow("row 7F0, the widest") << org8 << int(Qt::Vertical) << 127 << " 7F0";
    }

    void sectionsShowTheirTexts()
    {
        QFETCH(TOrganization, organization);
        QFETCH(int, orientation);
        QFETCH(int, section);
        QFETCH(QString, text);
        TDumpSlot left, right;
        TShownOrganization shown;
        shown.Show(organization);
        TDumpTableModel model(left, right, shown);
        TView view(&model);
        if (organization == org16)
            view.Columns->setDefaultSectionSize(41);
        // The same header with no texts: its sections' bare background.
        QStandardItemModel bare(model.rowCount(), model.columnCount());
        for (int k = 0; k < model.columnCount(); ++k)
            bare.setHeaderData(k, Qt::Horizontal, QString());
        for (int k = 0; k < model.rowCount(); ++k)
            bare.setHeaderData(k, Qt::Vertical, QString());
        TView bareView(&bare);
        if (organization == org16)
            bareView.Columns->setDefaultSectionSize(41);
        view.View.show();
        bareView.View.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view.View));
        QVERIFY(QTest::qWaitForWindowExposed(&bareView.View));
        view.View.scrollTo(model.index(section, 0), QAbstractItemView::PositionAtTop);
        bareView.View.scrollTo(bare.index(section, 0), QAbstractItemView::PositionAtTop);

        TGridHeader* header = orientation == Qt::Horizontal ? view.Columns : view.Rows;
        TGridHeader* bareHeader = orientation == Qt::Horizontal ? bareView.Columns : bareView.Rows;
        QCOMPARE(model.headerData(section, Qt::Orientation(orientation), Qt::DisplayRole).toString(), text);
        const QRect rect = SectionRect(header, section);
        QCOMPARE(SectionRect(bareHeader, section), rect);
        const QImage painted = header->viewport()->grab().toImage().copy(rect);
        const QImage background = bareHeader->viewport()->grab().toImage().copy(rect);
        const QList<QPoint> ink = Differences(painted, background);
        QCOMPARE(ink, DrawTextInk(rect.size(), text, header->font()));
        const QColor colour = Reddest(painted, ink);
        QVERIFY2(Maroon(colour), qPrintable(colour.name()));
    }

    // A model that gives no colour has its header texts in the palette's button text colour.
    void textsWithoutAColour()
    {
        QStandardItemModel model(2, 2);
        model.setHorizontalHeaderLabels({"AB", "CD"});
        QStandardItemModel bare(2, 2);
        bare.setHorizontalHeaderLabels({"", ""});
        TView view(&model);
        TView bareView(&bare);
        view.View.show();
        bareView.View.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view.View));
        const QRect rect = SectionRect(view.Columns, 1);
        const QImage painted = view.Columns->viewport()->grab().toImage().copy(rect);
        const QImage background = bareView.Columns->viewport()->grab().toImage().copy(rect);
        const QList<QPoint> ink = Differences(painted, background);
        QCOMPARE(ink, DrawTextInk(rect.size(), "CD", view.Columns->font()));
        const QColor text = view.Columns->palette().color(QPalette::ButtonText);
        const QColor colour = Strongest(painted, ink, background);
        QVERIFY2(qAbs(colour.red() - text.red()) < 40 && qAbs(colour.green() - text.green()) < 40 &&
                     qAbs(colour.blue() - text.blue()) < 40,
                 qPrintable(colour.name()));
    }

    // The corner shows its text in red at its top left, and shows a new one at once.
    void corner()
    {
        TDumpSlot left, right;
        TShownOrganization organization;
        TDumpTableModel model(left, right, organization);
        TView view(&model);
        view.View.setCornerButtonEnabled(false);
        auto* button = view.View.findChild<QAbstractButton*>();
        QVERIFY(button);
        TGridCorner corner(button);
        QCOMPARE(corner.Text(), QString());
        view.View.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view.View));
        QVERIFY(QTest::qWaitForWindowActive(&view.View));
        const QRect rect(button->mapTo(&view.View, QPoint(0, 0)), button->size());
        // What the window shows, as its backing store holds it: a corner not repainted
        // after a change still shows its old text there.
        auto shown = [&] {
            QCoreApplication::processEvents();
            QTest::qWait(20);
            return view.View.screen()->grabWindow(view.View.winId()).toImage().copy(rect);
        };
        const QImage bare = shown();
        corner.SetText(" 046");
        QCOMPARE(corner.Text(), QString(" 046"));
        QImage painted = shown();
        QList<QPoint> ink = Differences(painted, bare);
        QCOMPARE(ink, DrawTextInk(rect.size(), " 046", button->font()));
        const QColor colour = Reddest(painted, ink);
        QVERIFY2(Red(colour), qPrintable(colour.name()));
        corner.SetText(" 7FF");
        painted = shown();
        QCOMPARE(Differences(painted, bare), DrawTextInk(rect.size(), " 7FF", button->font()));
        corner.SetText(QString());
        QVERIFY(Differences(shown(), bare).isEmpty());
    }

    // Without a corner button, the corner keeps its text and paints nothing.
    void cornerWithoutAButton()
    {
        TGridCorner corner(nullptr);
        corner.SetText(" 001");
        QCOMPARE(corner.Text(), QString(" 001"));
    }
};

QTEST_MAIN(GridHeaderTest)
#include "test_grid_header.moc"
