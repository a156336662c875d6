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

QRect TMarkedScrollBar::TickRect(int value) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, this);
    const int values = maximum() - minimum() + 1;
    if (values <= 0 || value < minimum() || value > maximum())
        return {};
    const int k = value - minimum();
    const int top = groove.top() + k * groove.height() / values;
    const int bottom = groove.top() + (k + 1) * groove.height() / values;
    return QRect(groove.left() + TickInset, top, groove.width() - 2 * TickInset, qMax(1, bottom - top));
}

QString TMarkedScrollBar::Summary() const
{
    return summary_ ? summary_() : QString();
}

void TMarkedScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!marks_)
        return;
    const std::vector<int> values = marks_();
    if (values.empty())
        return;
    QPainter painter(this);
    for (int value : values)
        painter.fillRect(TickRect(value), TickColour);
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
