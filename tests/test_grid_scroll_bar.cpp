// The scroll bar that shows where the sides differ: a red tick in each marked value's own
// band of the groove, asked of its source at every paint; and a tooltip asked of its own.

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

#include <vector>

#include "MarkedScrollBar.h"

namespace {

bool IsRed(const QColor& c)
{
    return c.red() >= 200 && c.green() < 80 && c.blue() < 80;
}

}  // namespace

class GridScrollBarTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window_;
    TMarkedScrollBar* bar_ = nullptr;

    // The values whose tick the window shows, read off its pixels at each band's centre.
    std::vector<int> Painted()
    {
        bar_->update();
        QCoreApplication::processEvents();
        QTest::qWait(20);
        const QImage image = window_->screen()->grabWindow(window_->winId()).toImage();
        std::vector<int> values;
        for (int value = bar_->minimum(); value <= bar_->maximum(); ++value)
            if (IsRed(image.pixelColor(bar_->mapTo(window_.get(), bar_->TickRect(value).center()))))
                values.push_back(value);
        return values;
    }

    // Anything red on the bar at all.
    bool AnyRed()
    {
        const QImage image = bar_->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (IsRed(image.pixelColor(x, y)))
                    return true;
        return false;
    }

private slots:
    void initTestCase() { QApplication::setStyle("Fusion"); }

    void init()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(60, 340);
        bar_ = new TMarkedScrollBar(window_.get());
        bar_->setGeometry(20, 4, 16, 308);
        bar_->setRange(1, 128);
        bar_->setPageStep(1);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void cleanup() { window_.reset(); }

    // Every value has a band of its own, top to bottom inside the groove, and nothing
    // outside the range has one.
    void bands()
    {
        QCOMPARE(bar_->orientation(), Qt::Vertical);
        QRect previous;
        for (int value = 1; value <= 128; ++value) {
            const QRect tick = bar_->TickRect(value);
            QVERIFY(!tick.isEmpty());
            QVERIFY(bar_->rect().contains(tick));
            if (!previous.isNull())
                QVERIFY2(tick.top() > previous.top() && !tick.intersects(previous),
                         qPrintable(QString("value %1").arg(value)));
            previous = tick;
        }
        QVERIFY(bar_->TickRect(0).isNull());
        QVERIFY(bar_->TickRect(129).isNull());
    }

    // Ticks exactly for the source's values, asked afresh at every paint.
    void ticksFollowTheirSource()
    {
        QVERIFY(!AnyRed());
        std::vector<int> marks{1, 2, 64, 128};
        int asked = 0;
        bar_->SetMarkSource([&] {
            ++asked;
            return marks;
        });
        QCOMPARE(Painted(), marks);
        QVERIFY(asked > 0);
        marks = {5};
        QCOMPARE(Painted(), marks);
        marks.clear();
        QCOMPARE(Painted(), marks);
        QVERIFY(!AnyRed());
        // Values outside the range are left out.
        marks = {0, 7, 500};
        QCOMPARE(Painted(), std::vector<int>{7});
        bar_->SetMarkSource({});
        QVERIFY(!AnyRed());
    }

    // The tooltip shows the summary source's text, asked when it is shown; none for an
    // empty text or without a source.
    void toolTip()
    {
        // The tooltip the bar shows when the mouse rests on it; empty for none.
        auto show = [this] {
            // One being hidden goes only after a delay: gone first.
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("(a tooltip would not go)");
            const QPoint at(8, 100);
            QHelpEvent help(QEvent::ToolTip, at, bar_->mapToGlobal(at));
            QApplication::sendEvent(bar_, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(bar_->Summary(), QString());
        QCOMPARE(show(), QString());
        QString summary = "3 bytes differ in 2 rows.";
        bar_->SetSummarySource([&] { return summary; });
        QCOMPARE(bar_->Summary(), summary);
        QCOMPARE(show(), summary);
        summary = "The loaded data are identical.";
        QCOMPARE(show(), summary);
        summary.clear();
        QCOMPARE(show(), QString());
    }
};

QTEST_MAIN(GridScrollBarTest)
#include "test_grid_scroll_bar.moc"
