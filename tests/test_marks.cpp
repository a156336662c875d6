// The red difference marks and the header colours, read off the pixels the window has
// actually painted, and the About box.

#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QtTest/QtTest>

#include "WindowDriver.h"

namespace {

enum class Ink { None, Red, Maroon };

// The colour of a cell's text: its most strongly red pixel tells red from maroon from none.
Ink InkIn(const QImage& image, const QRect& rect)
{
    int best = 0;
    int bestRed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int redness = c.red() - qMax(c.green(), c.blue());
            if (redness > best) {
                best = redness;
                bestRed = c.red();
            }
        }
    if (best < 60)
        return Ink::None;
    return bestRed >= 200 ? Ink::Red : Ink::Maroon;
}

const char* Name(Ink ink)
{
    return ink == Ink::Red ? "red" : ink == Ink::Maroon ? "maroon" : "none";
}

}  // namespace

class MarksTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWindow> window_;

    // What the window shows now, as painted into its backing store: a cell that was not
    // repainted after a change still shows its old marks here.
    QImage Painted()
    {
        QCoreApplication::processEvents();
        QTest::qWait(20);
        return window_->Form()->screen()->grabWindow(window_->Form()->winId()).toImage();
    }

    QRect CellOnWindow(int side, int col, int row) const
    {
        TStringGrid* grid = window_->Grid(side);
        QRect rect;
        if (col > 0 && row > 0)
            rect = grid->visualRect(grid->model()->index(row - 1, col - 1)).translated(grid->viewport()->pos());
        else if (row == 0 && col > 0)
            rect = QRect(grid->horizontalHeader()->sectionViewportPosition(col - 1) + grid->horizontalHeader()->x(), 0,
                         grid->horizontalHeader()->sectionSize(col - 1), grid->horizontalHeader()->height())
                       .translated(0, grid->horizontalHeader()->y());
        else if (col == 0 && row > 0)
            rect = QRect(grid->verticalHeader()->x(),
                         grid->verticalHeader()->y() + grid->verticalHeader()->sectionViewportPosition(row - 1),
                         grid->verticalHeader()->width(), grid->verticalHeader()->sectionSize(row - 1));
        else
            rect = QRect(grid->verticalHeader()->x(), grid->horizontalHeader()->y(), grid->verticalHeader()->width(),
                         grid->horizontalHeader()->height());
        // Keep clear of the grid lines.
        return rect.adjusted(0, 0, -1, -1).translated(grid->mapTo(window_->Form(), QPoint(0, 0)));
    }

    // Every data cell of the first rows of both grids is red exactly where expected.
    void CheckMarks(int rows, const QSet<int>& marked)
    {
        const QImage image = Painted();
        const TOrganization organization = window_->Form()->Organization();
        for (int side : {1, 2})
            for (int row = 1; row <= rows; ++row)
                for (int col = 1; col < window_->Grid(side)->ColCount(); ++col) {
                    const Ink want = marked.contains(ExpectedAddress(organization, col, row)) ? Ink::Red : Ink::None;
                    const Ink got = InkIn(image, CellOnWindow(side, col, row));
                    QVERIFY2(got == want, qPrintable(QString("side %1 cell (%2,%3): %4, expected %5")
                                                         .arg(side).arg(col).arg(row).arg(Name(got), Name(want))));
                }
    }

private slots:
    void init() { window_ = std::make_unique<TestWindow>(); }
    void cleanup() { window_.reset(); }

    void headersMaroonCornersRed()
    {
        const QImage image = Painted();
        for (int side : {1, 2}) {
            QCOMPARE(Name(InkIn(image, CellOnWindow(side, 0, 0))), "red");
            for (int col : {1, 9, 16})
                QCOMPARE(Name(InkIn(image, CellOnWindow(side, col, 0))), "maroon");
            for (int row : {1, 10})
                QCOMPARE(Name(InkIn(image, CellOnWindow(side, 0, row))), "maroon");
        }
    }

    void marksExactlyTheDifferingCells_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QSet<int>>("marked");
        // Bytes 0x00, 0x23 and 0xFF differ, and 0x40, the high byte of word 0x20.
        QTest::newRow("bytes") << 0 << QSet<int>{0x00, 0x23, 0x40, 0xFF};
        QTest::newRow("words") << 1 << QSet<int>{0x00, 0x11, 0x20, 0x7F};
    }

    void marksExactlyTheDifferingCells()
    {
        QFETCH(int, org);
        QFETCH(QSet<int>, marked);
        const QByteArray good = SampleDump(256);
        QByteArray bad = good;
        for (int offset : {0x00, 0x23, 0x40, 0xFF})
            bad[offset] = char(~bad[offset]);
        QVERIFY(window_->Open(1, window_->Dump("good.bin", good)));
        QVERIFY(window_->Open(2, window_->Dump("bad.bin", bad)));
        if (org == 1)
            window_->SetOrganization(1);
        CheckMarks(16, marked);
    }

    void nothingIsMarkedBeforeTheOtherSideIsOpened()
    {
        QVERIFY(window_->Open(1, window_->Dump("one.bin", SampleDump(256))));
        CheckMarks(16, {});
    }

    void marksFollowEditsAndClearAtOnce()
    {
        const QString path = window_->Dump("same.bin", SampleDump(256));
        QVERIFY(window_->Open(1, path));
        QVERIFY(window_->Open(2, path));
        CheckMarks(16, {});

        // Typing AA into byte 0x15 marks it on both sides once the editor closes; the
        // other side's cell turns red at once.
        ClickCell(window_->Grid(1), 6, 2);
        TypeKeys("AA");
        QCOMPARE(Name(InkIn(Painted(), CellOnWindow(2, 6, 2))), "red");
        ClickCell(window_->Grid(1), 1, 16);
        CheckMarks(16, {0x15});
        ClickCell(window_->Grid(1), 6, 2);
        TypeKeys("93");  // back to the old value, 0x15 * 7
        ClickCell(window_->Grid(1), 1, 16);
        CheckMarks(16, {});

        // Word view: an equal value typed in reads the same as a fill, so nothing is marked.
        window_->SetOrganization(1);
        ClickCell(window_->Grid(2), 2, 1);
        TypeKeys("0E15");
        ClickCell(window_->Grid(2), 1, 16);
        QCOMPARE(window_->Grid(2)->Cell(2, 1), QString(" 0E15"));
        CheckMarks(16, {});

        QTest::mouseClick(window_->Form()->Clear1, Qt::LeftButton);
        const QImage image = Painted();
        // The cleared side's cells are empty; the other side's text turns red.
        for (int col = 1; col <= 8; ++col) {
            QCOMPARE(Name(InkIn(image, CellOnWindow(2, col, 3))), "red");
            QCOMPARE(Name(InkIn(image, CellOnWindow(1, col, 3))), "none");
        }
    }

    void aboutBoxOpensAndCloses()
    {
        QString title, version;
        bool picture = false;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* box = qobject_cast<TAboutBox*>(modal);
            if (!box)
                return false;
            title = box->windowTitle();
            version = box->Version->text();
            picture = box->Image1->pixmap().width() > 0;
            QTest::mouseClick(box->OKButton, Qt::LeftButton);
            return true;
        });
        QTest::mouseClick(window_->Form()->About, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(title, QString("About a tarvane_dump"));
        QCOMPARE(version, QString("Version 1.02"));
        QVERIFY(picture);
        QVERIFY(!AboutBox->isVisible());
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    MarksTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_marks.moc"
