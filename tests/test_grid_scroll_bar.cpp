// The scroll bar that shows where the sides differ: the groove cut into bands, one a value
// or, for more values than pixel rows, one a pixel row; a red tick on each band whose
// values its source counts a mark among, asked at every paint, once a band; and a tooltip
// asked of its own source.

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "MarkedScrollBar.h"

namespace {

bool IsRed(const QColor& c)
{
    return c.red() >= 200 && c.green() < 80 && c.blue() < 80;
}

// Where the style puts a part of bar, as it paints it now.
QRect PartRect(const QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

// A tick of any strength: red over the groove's grey, faint or full.
bool IsTick(const QColor& c)
{
    return c.red() >= 200 && c.red() - c.green() >= 60 && c.red() - c.blue() >= 60;
}

// WCAG 2's contrast ratio.
double Contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

}  // namespace

class GridScrollBarTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> window_;
    TMarkedScrollBar* bar_ = nullptr;

    // What the window shows, as its backing store holds it after a paint.
    QImage Shown()
    {
        bar_->update();
        QCoreApplication::processEvents();
        QTest::qWait(20);
        return window_->screen()->grabWindow(window_->winId()).toImage();
    }

    // The values whose tick the window shows, read off its pixels at each band's centre.
    std::vector<int> Painted()
    {
        const QImage image = Shown();
        std::vector<int> values;
        for (int value = bar_->minimum(); value <= bar_->maximum(); ++value)
            if (IsTick(image.pixelColor(bar_->mapTo(window_.get(), bar_->TickRect(value).center()))))
                values.push_back(value);
        return values;
    }

    // A source that counts the marks among values, and keeps each question it is asked.
    TMarkedScrollBar::TMarkSource CountOf(const std::vector<int>& marks, std::vector<QPair<int, int>>& asked)
    {
        return [&marks, &asked](int first, int last) {
            asked.push_back({first, last});
            return int(std::count_if(marks.begin(), marks.end(), [&](int v) { return v >= first && v <= last; }));
        };
    }

    // The questions of one paint cover the range once, band by band, in order.
    static bool Tiles(const std::vector<QPair<int, int>>& asked, int minimum, int maximum)
    {
        int next = minimum;
        for (const QPair<int, int>& range : asked) {
            if (range.first != next || range.second < range.first)
                return false;
            next = range.second + 1;
        }
        return next == maximum + 1;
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
        QCOMPARE(bar_->Bands(), 128);
        for (int band : {0, 5, 127})
            QCOMPARE(bar_->BandValues(band), qMakePair(band + 1, band + 1));
        QVERIFY(bar_->BandValues(128).first > bar_->BandValues(128).second);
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

    // Ticks exactly for the source's values, asked afresh at every paint, a value at a
    // time where each has a band of its own, and never about a value outside the range.
    void ticksFollowTheirSource()
    {
        QVERIFY(!AnyRed());
        std::vector<int> marks{1, 2, 64, 128};
        std::vector<QPair<int, int>> asked;
        bar_->SetMarkSource(CountOf(marks, asked));
        QCOMPARE(Painted(), marks);
        QVERIFY(!asked.empty());
        asked.clear();
        bar_->grab();  // one paint
        QCOMPARE(int(asked.size()), 128);
        QVERIFY(Tiles(asked, 1, 128));
        marks = {5};
        QCOMPARE(Painted(), marks);
        marks.clear();
        QCOMPARE(Painted(), marks);
        QVERIFY(!AnyRed());
        marks = {0, 7, 500};
        QCOMPARE(Painted(), std::vector<int>{7});
        bar_->SetMarkSource({});
        QVERIFY(!AnyRed());
    }

    // A range of a million values, the rows of 16 MiB: a band a pixel row, each asked once
    // a paint, and ticked where any of its values is marked, a lone mark among thousands of
    // values faint, a band marked throughout full red: a run of them is told from marks
    // scattered apart.
    void aMillionValues()
    {
        const int values = 1024 * 1024;
        bar_->setRange(1, values);
        const int bands = bar_->Bands();
        QVERIFY(bands > 200 && bands < 308);  // the groove's pixel rows
        std::vector<int> marks;
        for (int v = 1; v <= values / 2; v += 9973)
            marks.push_back(v);  // lone marks, a few pixel rows apart
        for (int v = 700000; v < 720000; ++v)
            marks.push_back(v);  // a long run
        marks.push_back(values);
        std::vector<QPair<int, int>> asked;
        bar_->SetMarkSource(CountOf(marks, asked));
        const QImage image = Shown();
        asked.clear();
        bar_->grab();
        QCOMPARE(int(asked.size()), bands);
        QVERIFY(Tiles(asked, 1, values));
        // Each band, read at its pixel row, red exactly where one of its values is marked;
        // TickRect finds a value's band.
        int ticked = 0;
        int fullBands = 0;
        int loneBands = 0;
        for (int band = 0; band < bands; ++band) {
            const QPair<int, int> range = bar_->BandValues(band);
            const bool marked = std::any_of(marks.begin(), marks.end(),
                                            [&](int v) { return v >= range.first && v <= range.second; });
            const QRect tick = bar_->TickRect(range.first);
            QCOMPARE(bar_->TickRect(range.second), tick);
            QCOMPARE(tick.height(), 1);
            const QColor shown = image.pixelColor(bar_->mapTo(window_.get(), tick.center()));
            const bool full = range.first >= 700000 && range.second < 720000;
            const bool lone = marked && std::count_if(marks.begin(), marks.end(), [&](int v) {
                                            return v >= range.first && v <= range.second;
                                        }) == 1;
            QVERIFY2(IsTick(shown) == marked && (!full || IsRed(shown)) && (!lone || shown.green() >= 100),
                     qPrintable(QString("band %1, values %2 to %3, shown %4").arg(band).arg(range.first).arg(range.second)
                                    .arg(shown.name())));
            ticked += marked;
            fullBands += full;
            loneBands += lone;
        }
        QVERIFY(ticked > 50);
        QVERIFY(fullBands > 2 && loneBands > 40);
        // The last value's band is the groove's last pixel row; the first value's, its first.
        QCOMPARE(bar_->TickRect(values).top(), bar_->TickRect(bar_->BandValues(bands - 1).first).top());
        QVERIFY(bar_->TickRect(1).top() < bar_->TickRect(2 * values / bands + 1).top());
        QVERIFY(bar_->TickRect(values + 1).isNull());
    }

    // Ticked all along, as a pair of dumps differing throughout, the bar still shows its
    // thumb: drawn over the ticks, outlined in a colour that stands out from their red, and
    // the ticks beneath it still show between its sides. Each test value is a thumb's place.
    void thumbOverTheTicks_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::newRow("a value a band, at the top") << 128 << 1;
        QTest::newRow("a value a band, in the middle") << 128 << 64;
        QTest::newRow("a million values, near the end") << 1024 * 1024 << 1000000;
    }

    void thumbOverTheTicks()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        bar_->setRange(1, maximum);
        bar_->setPageStep(qMax(1, maximum / 30));
        bar_->setValue(value);
        bar_->SetMarkSource([](int first, int last) { return last - first + 1; });
        const QImage image = Shown();
        const QRect thumb = PartRect(bar_, QStyle::SC_ScrollBarSlider);
        QVERIFY(thumb.height() >= 8);
        const auto at = [&](int x, int y) { return image.pixelColor(bar_->mapTo(window_.get(), QPoint(x, y))); };
        const int middle = thumb.center().y();
        // Beside the thumb, up or down the groove, the ticks are full red.
        const int away = thumb.top() > 40 ? thumb.top() - 10 : thumb.bottom() + 10;
        QVERIFY2(IsRed(at(thumb.left() + 3, away)), qPrintable(at(thumb.left() + 3, away).name()));
        // The thumb's sides show the thumb, not a tick; its outline stands out from the red.
        for (int x : {thumb.left() + 2, thumb.right() - 2})
            QVERIFY2(!IsTick(at(x, middle)), qPrintable(QString("x %1: %2").arg(x).arg(at(x, middle).name())));
        for (const QPoint& edge : {QPoint(thumb.left(), middle), QPoint(thumb.right(), middle),
                                   QPoint(thumb.left() + 2, thumb.top()), QPoint(thumb.left() + 2, thumb.bottom())})
            QVERIFY2(Contrast(at(edge.x(), edge.y()), QColor(255, 0, 0)) >= 3.0,
                     qPrintable(QString("(%1,%2): %3").arg(edge.x()).arg(edge.y()).arg(at(edge.x(), edge.y()).name())));
        // Between its sides the ticks beneath it show.
        QVERIFY2(IsRed(at(thumb.center().x(), middle)), qPrintable(at(thumb.center().x(), middle).name()));
    }

    // Without marks the bar looks exactly as a plain scroll bar of the same size and
    // range, though it paints itself in bands: at rest, with the pointer over each of its
    // parts, with an arrow, the page area or the slider held down, and with the pointer
    // moved off the part held.
    void looksAsAPlainScrollBar()
    {
        auto* plain = new QScrollBar(Qt::Vertical, window_.get());
        plain->setGeometry(40, 4, 16, 308);
        for (QScrollBar* bar : {static_cast<QScrollBar*>(bar_), plain}) {
            bar->setRange(1, 1000);
            bar->setPageStep(40);
            bar->setValue(300);
        }
        plain->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Both bars painted alike, on the same value.
        auto same = [&] {
            return bar_->value() == plain->value() && bar_->grab().toImage() == plain->grab().toImage();
        };
        auto both = [&](const std::function<void(QScrollBar*)>& act) {
            act(bar_);
            act(plain);
        };
        auto partRect = [&](QStyle::SubControl part) { return PartRect(plain, part); };
        QVERIFY2(same(), "at rest");

        const QStyle::SubControl parts[] = {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine,
                                            QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarAddPage};
        const char* names[] = {"up arrow", "down arrow", "slider", "page area"};
        for (int k = 0; k < 4; ++k) {
            const QPoint at = partRect(parts[k]).center();
            both([&](QScrollBar* bar) {
                bar->setAttribute(Qt::WA_UnderMouse, true);
                QHoverEvent hover(QEvent::HoverMove, at, bar->mapToGlobal(at), QPoint(0, 0));
                QApplication::sendEvent(bar, &hover);
            });
            QVERIFY2(same(), qPrintable(QString("the pointer over the %1").arg(names[k])));
        }

        for (int k = 0; k < 4; ++k) {
            const QPoint at = partRect(parts[k]).center();
            both([&](QScrollBar* bar) { QTest::mousePress(bar, Qt::LeftButton, {}, at); });
            QVERIFY2(same(), qPrintable(QString("the %1 held down").arg(names[k])));
            // Off the part held, onto the other arrow: an arrow or the page area stops
            // repeating and stands up again, the slider follows the pointer.
            const QPoint off = partRect(k == 0 ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine).center();
            both([&](QScrollBar* bar) {
                QMouseEvent move(QEvent::MouseMove, off, bar->mapToGlobal(off), Qt::NoButton, Qt::LeftButton, {});
                QApplication::sendEvent(bar, &move);
            });
            QVERIFY2(same(), qPrintable(QString("the %1 held, the pointer off it").arg(names[k])));
            both([&](QScrollBar* bar) { QTest::mouseRelease(bar, Qt::LeftButton, {}, off); });
            QVERIFY2(same(), qPrintable(QString("the %1 let go").arg(names[k])));
        }
        both([&](QScrollBar* bar) {
            bar->setAttribute(Qt::WA_UnderMouse, false);
            QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPoint(0, 0));
            QApplication::sendEvent(bar, &leave);
        });
        QVERIFY2(same(), "the pointer gone");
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
