#include "MarkedScrollBar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>

namespace {
const QColor TickColour(255, 0, 0);
constexpr int TickInset = 2;  // the groove's edge stays visible beside a tick
}  // namespace

TMarkedScrollBar::TMarkedScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

QRect TMarkedScrollBar::Groove() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
}

int TMarkedScrollBar::Bands() const
{
    // In 64 bits: a range from INT_MIN to INT_MAX holds more values than an int counts.
    const qint64 values = qint64(maximum()) - minimum() + 1;
    return int(qBound(qint64(0), values, qint64(qMax(Groove().height(), 0))));
}

QPair<int, int> TMarkedScrollBar::BandValues(int band) const
{
    const int bands = Bands();
    if (band < 0 || band >= bands)
        return {0, -1};
    const qint64 values = qint64(maximum()) - minimum() + 1;
    return {int(minimum() + band * values / bands), int(minimum() + (band + 1) * values / bands - 1)};
}

QRect TMarkedScrollBar::BandRect(const QRect& groove, int bands, int band) const
{
    const int top = groove.top() + int(qint64(band) * groove.height() / bands);
    const int bottom = groove.top() + int(qint64(band + 1) * groove.height() / bands);
    return QRect(groove.left() + TickInset, top, groove.width() - 2 * TickInset, qMax(1, bottom - top));
}

QRect TMarkedScrollBar::TickRect(int value) const
{
    const int bands = Bands();
    if (bands <= 0 || value < minimum() || value > maximum())
        return {};
    const qint64 values = qint64(maximum()) - minimum() + 1;
    // The last band whose first value (BandValues) is value or before it.
    const int band = int(((qint64(value) - minimum() + 1) * bands - 1) / values);
    return BandRect(Groove(), bands, band);
}

QString TMarkedScrollBar::Summary() const
{
    return summary_ ? summary_() : QString();
}

void TMarkedScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    const int bands = Bands();
    if (!marks_ || bands <= 0)
        return;
    const QRect groove = Groove();
    QPainter painter(this);
    for (int band = 0; band < bands; ++band) {
        const QPair<int, int> values = BandValues(band);
        if (marks_(values.first, values.second) > 0)
            painter.fillRect(BandRect(groove, bands, band), TickColour);
    }
}

bool TMarkedScrollBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString text = Summary();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text, this);
        return true;
    }
    return QScrollBar::event(event);
}
