// The window opens at its design size and layout and can be made larger, never smaller:
// the grids take the room and show more rows, the controls beneath them keep their place
// at the bottom and their side. The size it closes at is where the next window opens, kept
// within the screen. Runs on a screen of a known size, with settings of its own.

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QButtonGroup>
#include <QSettings>
#include <QtTest/QtTest>

#include "DialogFolders.h"
#include "WindowDriver.h"

namespace {

const QSize DesignSize(793, 402);
const QSize ScreenSize(1280, 1024);

// How a control follows the window's width: it keeps its distance to the left edge or to
// the right one, stays in the middle, or spans from an edge to the middle.
enum class Across { Left, Right, Middle, LeftToMiddle, MiddleToRight };
// And its height: the grids and the scroll bar grow with it, the rest keep their distance
// to the bottom edge.
enum class Down { Grows, Bottom };

struct Control {
    const char* name;
    QRect design;  // where it was drawn, in the 793 x 402 window
    Across across;
    Down down;
};

const Control Controls[] = {
    {"Grid1", {5, 3, 371, 310}, Across::LeftToMiddle, Down::Grows},
    {"scrBar1", {387, 4, 16, 308}, Across::Middle, Down::Grows},
    {"Grid2", {415, 3, 371, 310}, Across::MiddleToRight, Down::Grows},
    {"Info1", {3, 319, 352, 29}, Across::LeftToMiddle, Down::Bottom},
    {"Info2", {434, 318, 352, 29}, Across::MiddleToRight, Down::Bottom},
    {"Kind1", {264, 352, 78, 19}, Across::Left, Down::Bottom},
    {"Kind2", {448, 352, 78, 19}, Across::Right, Down::Bottom},
    {"Org", {356, 313, 78, 33}, Across::Middle, Down::Bottom},
    {"StaticText1", {355, 351, 78, 19}, Across::Middle, Down::Bottom},
    {"Series", {355, 374, 78, 22}, Across::Middle, Down::Bottom},
    {"Splitter5", {395, 319, 62, 1}, Across::Middle, Down::Bottom},
    {"Open1", {64, 352, 78, 19}, Across::Left, Down::Bottom},
    {"Save1", {64, 376, 78, 19}, Across::Left, Down::Bottom},
    {"Clear1", {164, 352, 78, 19}, Across::Left, Down::Bottom},
    {"About", {163, 376, 78, 19}, Across::Left, Down::Bottom},
    {"Open2", {547, 352, 78, 19}, Across::Right, Down::Bottom},
    {"Save2", {547, 376, 78, 19}, Across::Right, Down::Bottom},
    {"Clear2", {648, 352, 78, 19}, Across::Right, Down::Bottom},
    {"Close", {648, 376, 78, 19}, Across::Right, Down::Bottom},
};

QWidget* WidgetOf(TForm1* form, const Control& control)
{
    const QMap<QString, QWidget*> widgets{
        {"Grid1", form->Grid1},   {"scrBar1", form->scrBar1}, {"Grid2", form->Grid2},
        {"Info1", form->Info1},   {"Info2", form->Info2},     {"Kind1", form->Kind1},
        {"Kind2", form->Kind2},   {"Org", form->Org},         {"StaticText1", form->StaticText1},
        {"Series", form->Series}, {"Splitter5", form->Splitter5}, {"Open1", form->Open1},
        {"Save1", form->Save1},   {"Clear1", form->Clear1},   {"About", form->About},
        {"Open2", form->Open2},   {"Save2", form->Save2},     {"Clear2", form->Clear2},
        {"Close", form->Close},
    };
    return widgets.value(QString::fromLatin1(control.name));
}

// Where the control should be in a window of size, told as a sentence when it is not there;
// empty when it is. Half of an odd extra width may go either way.
QString Misplaced(const Control& control, const QRect& at, const QSize& size)
{
    const int wider = size.width() - DesignSize.width();
    const int taller = size.height() - DesignSize.height();
    const QRect& d = control.design;
    const auto halfOf = [](int moved, int extra) { return qAbs(2 * moved - extra) <= 1; };
    const auto rightGap = [](const QRect& r, int width) { return width - (r.x() + r.width()); };
    const auto bottomGap = [](const QRect& r, int height) { return height - (r.y() + r.height()); };
    bool across = false;
    switch (control.across) {
    case Across::Left:
        across = at.x() == d.x() && at.width() == d.width();
        break;
    case Across::Right:
        across = rightGap(at, size.width()) == rightGap(d, DesignSize.width()) && at.width() == d.width();
        break;
    case Across::Middle:
        across = halfOf(at.x() - d.x(), wider) && at.width() == d.width();
        break;
    case Across::LeftToMiddle:
        across = at.x() == d.x() && halfOf(at.width() - d.width(), wider);
        break;
    case Across::MiddleToRight:
        across = rightGap(at, size.width()) == rightGap(d, DesignSize.width()) && halfOf(at.x() - d.x(), wider);
        break;
    }
    const bool down = control.down == Down::Grows
                          ? at.y() == d.y() && at.height() == d.height() + taller
                          : bottomGap(at, size.height()) == bottomGap(d, DesignSize.height()) && at.height() == d.height();
    if (across && down)
        return QString();
    return QString("%1 at (%2,%3 %4x%5) in a %6x%7 window, drawn at (%8,%9 %10x%11)")
        .arg(control.name)
        .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())
        .arg(size.width()).arg(size.height())
        .arg(d.x()).arg(d.y()).arg(d.width()).arg(d.height());
}

// The last row of the grid shown whole while row 1 is at the top, found by moving the
// current cell down until the grid has to scroll; the grid is left back at row 1.
int LastWholeRow(TStringGrid* grid)
{
    grid->MoveTo(1, 1);
    int last = 1;
    while (last + 1 < grid->RowCount()) {
        grid->MoveTo(1, last + 1);
        if (grid->TopRow() != 1)
            break;
        ++last;
    }
    grid->MoveTo(1, 1);
    return last;
}

bool Resize(TForm1* form, const QSize& size)
{
    form->resize(size);
    return QTest::qWaitFor([&] { return form->size() == size.expandedTo(DesignSize); });
}

}  // namespace

class WindowSizeTest : public WindowTestCase {
    Q_OBJECT

private:
    static void Keep(const QVariant& size) { QSettings().setValue(QStringLiteral("Window/Size"), size); }

private slots:
    void initTestCase()
    {
        // main() pointed the settings at a folder of the test's own, and gave the screen its size.
        QVERIFY2(QSettings().fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/"),
                 qPrintable(QSettings().fileName()));
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(QPoint(0, 0), ScreenSize));
    }

    void init()
    {
        QSettings().clear();
        OpenWindow();
    }

    void opensAtTheDesignSizeAndLayout()
    {
        QCOMPARE(form_->size(), DesignSize);
        QCOMPARE(form_->minimumSize(), DesignSize);
        QCOMPARE(form_->pos(), QPoint(205, 120));
        for (const Control& control : Controls)
            QVERIFY2(WidgetOf(form_, control)->geometry() == control.design, control.name);
    }

    void growsWithTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("a pixel each way") << QSize(794, 403);
        QTest::newRow("wider, even") << QSize(1093, 402);
        QTest::newRow("wider, odd") << QSize(1000, 402);
        QTest::newRow("taller") << QSize(793, 700);
        QTest::newRow("both") << QSize(1111, 777);
        QTest::newRow("the whole screen") << ScreenSize;
    }

    void growsWithTheWindow()
    {
        QFETCH(QSize, size);
        const int designRows = LastWholeRow(form_->Grid1);
        const int designViewport = form_->Grid1->viewport()->height();
        const int rowPitch = form_->Grid1->rowHeight(0);
        QList<int> designColumns;
        for (int col = 0; col < form_->Grid1->model()->columnCount(); ++col)
            designColumns << form_->Grid1->columnWidth(col);

        QVERIFY(Resize(form_, size));
        for (const Control& control : Controls) {
            const QRect at = WidgetOf(form_, control)->geometry();
            const QString wrong = Misplaced(control, at, size);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            QVERIFY2(form_->rect().contains(at), control.name);
        }
        // The grids share the extra width, and the scroll bar keeps its gaps to both.
        const QRect grid1 = form_->Grid1->geometry();
        const QRect grid2 = form_->Grid2->geometry();
        const QRect bar = form_->scrBar1->geometry();
        QCOMPARE(grid1.width() + grid2.width(), 2 * 371 + size.width() - DesignSize.width());
        QCOMPARE(bar.left() - grid1.right(), 387 - 375);
        QCOMPARE(grid2.left() - bar.right(), 415 - 402);

        // No two controls overlap, but for the splitter, which lies beneath the organization
        // box and Info2 and is covered by them along all of its length.
        const QList<QWidget*> children = form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int i = 0; i < children.size(); ++i)
            for (int j = i + 1; j < children.size(); ++j) {
                QWidget* a = children[i];
                QWidget* b = children[j];
                if (a->isWindow() || b->isWindow() || !a->isVisible() || !b->isVisible() || a == form_->Splitter5 ||
                    b == form_->Splitter5)
                    continue;
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(QString("%1 and %2").arg(a->metaObject()->className(), b->metaObject()->className())));
            }
        const QRect splitter = form_->Splitter5->geometry();
        for (int x = splitter.left(); x <= splitter.right(); ++x) {
            const QPoint p(x, splitter.top());
            QVERIFY2(form_->Org->geometry().contains(p) || form_->Info2->geometry().contains(p), qPrintable(QString::number(x)));
        }

        // More rows show whole, as many as the added height holds, in both grids alike;
        // the columns keep their widths.
        const int taller = size.height() - DesignSize.height();
        QCOMPARE(form_->Grid1->viewport()->height(), designViewport + taller);
        const int rows = LastWholeRow(form_->Grid1);
        QCOMPARE(rows, (designViewport + taller) / rowPitch);
        QCOMPARE(designRows, designViewport / rowPitch);
        QCOMPARE(LastWholeRow(form_->Grid2), rows);
        for (int col = 0; col < designColumns.size(); ++col) {
            QCOMPARE(form_->Grid1->columnWidth(col), designColumns[col]);
            QCOMPARE(form_->Grid2->columnWidth(col), designColumns[col]);
        }
        // One row further, both grids scroll together.
        form_->Grid1->MoveTo(1, rows + 1);
        QCOMPARE(form_->Grid1->TopRow(), 2);
        QCOMPARE(form_->Grid2->TopRow(), 2);
        form_->Grid1->MoveTo(1, 1);

        // Made small again, every control is back where it was drawn.
        QVERIFY(Resize(form_, DesignSize));
        for (const Control& control : Controls)
            QVERIFY2(WidgetOf(form_, control)->geometry() == control.design, control.name);
    }

    // Back at the design size after growing, it looks exactly as it opened.
    void backAtTheDesignSizeItLooksAsItOpened()
    {
        QVERIFY(window_->Open(1, window_->Dump("a.bin", SampleDump(2048))));
        QVERIFY(window_->Open(2, window_->Dump("b.bin", SampleDump(256, 1))));
        QTest::qWait(20);
        const QImage opened = form_->grab().toImage();
        QVERIFY(Resize(form_, QSize(1200, 900)));
        QTest::qWait(20);
        QVERIFY(form_->grab().toImage() != opened);
        QVERIFY(Resize(form_, DesignSize));
        QTest::qWait(20);
        QVERIFY(form_->grab().toImage() == opened);
    }

    void smallerThanTheDesignIsRefused_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("given");
        QTest::newRow("both smaller") << QSize(600, 300) << DesignSize;
        QTest::newRow("a pixel narrower") << QSize(792, 402) << DesignSize;
        QTest::newRow("a pixel lower") << QSize(793, 401) << DesignSize;
        QTest::newRow("narrow and tall") << QSize(100, 900) << QSize(793, 900);
        QTest::newRow("empty") << QSize(0, 0) << DesignSize;
    }

    void smallerThanTheDesignIsRefused()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, given);
        QVERIFY(Resize(form_, QSize(900, 500)));
        form_->resize(asked);
        QTRY_COMPARE(form_->size(), given);
        for (const Control& control : Controls) {
            const QString wrong = Misplaced(control, WidgetOf(form_, control)->geometry(), given);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

    // Addresses of more than three digits widen the address column: the window widens by
    // what both grids' columns take, and every data column stays in sight, in both views.
    // Dumps of the design's size give the room back.
    void wideAddressesWidenTheWindow_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("widens");
        QTest::newRow("2 KiB, three digits") << 2048 << false;
        QTest::newRow("4 KiB, three digits") << 4096 << false;
        QTest::newRow("64 KiB, four digits") << 65536 << true;
        QTest::newRow("1 MiB, five digits") << 1024 * 1024 << true;
        QTest::newRow("16 MiB, six digits") << 16 * 1024 * 1024 << true;
    }

    void wideAddressesWidenTheWindow()
    {
        QFETCH(int, size);
        QFETCH(bool, widens);
        QVERIFY(window_->Open(1, window_->Dump("a.bin", SampleDump(size))));
        QVERIFY(window_->Open(2, window_->Dump("b.bin", SampleDump(size, 1))));
        const auto allInSight = [this](const char* view) {
            for (TStringGrid* grid : {form_->Grid1, form_->Grid2}) {
                const int last = grid->model()->columnCount() - 1;
                QVERIFY2(!grid->horizontalScrollBar()->isVisible(), view);
                QVERIFY2(grid->columnViewportPosition(last) + grid->columnWidth(last) <= grid->viewport()->width(), view);
            }
            for (const Control& control : Controls) {
                const QString wrong = Misplaced(control, WidgetOf(form_, control)->geometry(), form_->size());
                QVERIFY2(wrong.isEmpty(), qPrintable(QString("%1: %2").arg(view, wrong)));
            }
        };
        allInSight("bytes");
        if (QTest::currentTestFailed())
            return;
        const QSize wide = form_->size();
        QCOMPARE(wide.width() > DesignSize.width(), widens);
        QCOMPARE(wide.height(), DesignSize.height());
        QCOMPARE(form_->minimumWidth(), wide.width());
        QTest::mouseClick(form_->OrgItems->button(1), Qt::LeftButton);
        QCOMPARE(form_->Organization(), org16);
        QCOMPARE(form_->size(), wide);
        allInSight("words");
        if (QTest::currentTestFailed())
            return;
        // A window made larger by hand keeps the user's extra room above what the addresses take.
        QVERIFY(Resize(form_, wide + QSize(100, 50)));
        allInSight("larger");
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Resize(form_, wide));

        // Small dumps on both sides: back at the design size, everything where it was drawn.
        QVERIFY(window_->Open(1, window_->Dump("c.bin", SampleDump(256))));
        QVERIFY(window_->Open(2, window_->Dump("d.bin", SampleDump(256, 1))));
        QCOMPARE(form_->size(), DesignSize);
        QCOMPARE(form_->minimumSize(), DesignSize);
        for (const Control& control : Controls)
            QVERIFY2(WidgetOf(form_, control)->geometry() == control.design, control.name);

        // The size kept for the next window is the user's, without what the addresses took.
        QVERIFY(window_->Open(1, window_->Dump("a.bin", SampleDump(size))));
        QCOMPARE(form_->size(), wide);
        QVERIFY(form_->close());
        QCOMPARE(RememberedWindowSize(), DesignSize);
    }

    // The status lines reach to the middle: a long path shortened at the design size shows
    // whole in a wider window, and is shortened again when the window narrows.
    void statusLinesUseTheWidth()
    {
        const QString folder = window_->Path("customer-dashboard/second-attempt");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/odometer-eeprom.bin";
        WriteFile(path, SampleDump(256));
        QVERIFY(window_->Open(1, path));
        const QString whole = "\"" + path + "\" open: 256 byte read";
        QVERIFY2(form_->Info1->text().contains(QChar(0x2026)), qPrintable(form_->Info1->text()));
        QVERIFY(Resize(form_, QSize(1600, 402)));
        QVERIFY2(form_->Info1->fontMetrics().horizontalAdvance(whole) <= form_->Info1->contentsRect().width(),
                 "the path is too long for the test");
        QCOMPARE(form_->Info1->text(), whole);
        QVERIFY(Resize(form_, DesignSize));
        QVERIFY2(form_->Info1->text().contains(QChar(0x2026)), qPrintable(form_->Info1->text()));
        QVERIFY(form_->Info1->fontMetrics().horizontalAdvance(form_->Info1->text()) <=
                form_->Info1->contentsRect().width());
    }

    // The size the window is closed at, by the window's close button or by EXIT, is where
    // the next window opens, with its controls placed for it.
    void closedSizeOpensTheNextWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("byExit");
        QTest::newRow("larger, closed") << QSize(1000, 700) << false;
        QTest::newRow("larger, EXIT") << QSize(1001, 555) << true;
        QTest::newRow("the whole screen, closed") << ScreenSize << false;
        QTest::newRow("the design size, closed") << DesignSize << false;
    }

    void closedSizeOpensTheNextWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, byExit);
        QVERIFY(Resize(form_, size));
        if (byExit) {
            QTimer::singleShot(0, form_, [this] { QTest::mouseClick(form_->Close, Qt::LeftButton); });
            QCOMPARE(QApplication::exec(), 0);
        } else {
            QVERIFY(form_->close());
        }
        QCOMPARE(RememberedWindowSize(), size);
        OpenWindow();
        QCOMPARE(form_->size(), size);
        for (const Control& control : Controls) {
            const QString wrong = Misplaced(control, WidgetOf(form_, control)->geometry(), size);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }

    // A maximized window keeps the size the user gave it for the next one.
    void maximizedKeepsItsOwnSize()
    {
        QVERIFY(Resize(form_, QSize(900, 600)));
        form_->showMaximized();
        // The screen, less the frame the platform draws around it.
        QTRY_VERIFY(form_->isMaximized() && form_->width() > ScreenSize.width() - 20 &&
                    form_->height() > ScreenSize.height() - 20);
        QVERIFY(form_->close());
        QCOMPARE(RememberedWindowSize(), QSize(900, 600));
    }

    // The settings file is written when the size changed, and not otherwise.
    void sizeIsWrittenOnlyWhenItChanged()
    {
        QVERIFY(Resize(form_, QSize(900, 500)));
        QVERIFY(form_->close());
        const QString file = QSettings().fileName();
        QVERIFY(QFile::exists(file));
        const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
        const auto age = [&file] {
            QFile settings(file);
            return settings.open(QIODevice::ReadOnly) ? settings.fileTime(QFileDevice::FileModificationTime)
                                                      : QDateTime();
        };
        {
            QFile settings(file);
            QVERIFY(settings.open(QIODevice::ReadWrite));
            QVERIFY(settings.setFileTime(old, QFileDevice::FileModificationTime));
        }
        OpenWindow();
        QCOMPARE(form_->size(), QSize(900, 500));
        QVERIFY(form_->close());
        QCOMPARE(age(), old);
        OpenWindow();
        QVERIFY(Resize(form_, QSize(901, 500)));
        QVERIFY(form_->close());
        QVERIFY(age() != old);
        QCOMPARE(RememberedWindowSize(), QSize(901, 500));
    }

    // What the settings hold is brought within the screen and the design size, and the
    // window within the screen.
    void keptSizeIsBroughtWithinBounds_data()
    {
        QTest::addColumn<QVariant>("kept");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("nothing kept") << QVariant() << DesignSize << QPoint(205, 120);
        QTest::newRow("fits") << QVariant(QSize(1000, 800)) << QSize(1000, 800) << QPoint(205, 120);
        QTest::newRow("fits, moved back") << QVariant(QSize(1200, 950)) << QSize(1200, 950) << QPoint(80, 74);
        QTest::newRow("larger than the screen") << QVariant(QSize(3000, 2000)) << ScreenSize << QPoint(0, 0);
        QTest::newRow("wider than the screen") << QVariant(QSize(5000, 500)) << QSize(1280, 500) << QPoint(0, 120);
        QTest::newRow("smaller than the design") << QVariant(QSize(400, 200)) << DesignSize << QPoint(205, 120);
        QTest::newRow("narrow, taller than the screen") << QVariant(QSize(10, 9999)) << QSize(793, 1024)
                                                         << QPoint(205, 0);
        QTest::newRow("negative") << QVariant(QSize(-5, -5)) << DesignSize << QPoint(205, 120);
        QTest::newRow("not a size") << QVariant(QString("large")) << DesignSize << QPoint(205, 120);
    }

    void keptSizeIsBroughtWithinBounds()
    {
        QFETCH(QVariant, kept);
        QFETCH(QSize, size);
        QFETCH(QPoint, at);
        if (kept.isValid())
            Keep(kept);
        OpenWindow();
        QCOMPARE(form_->size(), size);
        QCOMPARE(form_->pos(), at);
        for (const Control& control : Controls) {
            const QString wrong = Misplaced(control, WidgetOf(form_, control)->geometry(), size);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
};

int main(int argc, char** argv)
{
    // A screen of a known size, larger than the window's design.
    return RunOnScreen<WindowSizeTest>(argc, argv, ScreenSize);
}

#include "test_window_size.moc"
