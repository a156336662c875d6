#include "MarkedScrollBar.h"

#include <QHelpEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <QtMath>

#include <vector>

namespace {
constexpr int TickInset = 2;  // the groove's edge stays visible beside a tick
constexpr int ThumbTickInset = 5;  // beneath the thumb, the thumb's own sides stay visible
constexpr double MinTickStrength = 0.3;  // the strength of a band with a lone mark among many values
// Qt's raster engine hands a fill of 96 pixel rows or more to its thread pool, in pieces,
// and waits for them. The bar's gradients and lines are such fills, and on a loaded
// machine waking the pool's threads costs more than painting the bar. So the bar is
// painted a band of fewer rows at a time, each into an image of that height: a clip
// would not do, as the style sets clips of its own.
constexpr int PaintRows = 64;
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
    return BandsIn(Groove());
}

int TMarkedScrollBar::BandsIn(const QRect& groove) const
{
    // In 64 bits: a range from INT_MIN to INT_MAX holds more values than an int counts.
    const qint64 values = qint64(maximum()) - minimum() + 1;
    return int(qBound(qint64(0), values, qint64(qMax(groove.height(), 0))));
}

QPair<int, int> TMarkedScrollBar::BandValues(int band) const
{
    return BandValuesOf(Bands(), band);
}

QPair<int, int> TMarkedScrollBar::BandValuesOf(int bands, int band) const
{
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

QStyle::SubControl TMarkedScrollBar::HitTest(const QPoint& at) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, at, this);
}

void TMarkedScrollBar::PaintBar(QPainter& painter, const QRect& area, QStyle::SubControls parts) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = parts;
    // As QScrollBar::paintEvent has it: the part pressed while the button is held, sunken
    // while the pointer stays on it (its repeated action stops when the pointer leaves),
    // else the part under the pointer.
    QStyle::SubControl repeating = QStyle::SC_None;
    switch (repeatAction()) {
    case SliderSingleStepAdd:
        repeating = QStyle::SC_ScrollBarAddLine;
        break;
    case SliderSingleStepSub:
        repeating = QStyle::SC_ScrollBarSubLine;
        break;
    case SliderPageStepAdd:
        repeating = QStyle::SC_ScrollBarAddPage;
        break;
    case SliderPageStepSub:
        repeating = QStyle::SC_ScrollBarSubPage;
        break;
    default:
        break;
    }
    if (isSliderDown() || repeating != QStyle::SC_None) {
        opt.activeSubControls = isSliderDown() ? QStyle::SC_ScrollBarSlider : repeating;
        opt.state |= QStyle::State_Sunken;
    } else {
        opt.activeSubControls = pressed_ != QStyle::SC_None ? pressed_ : hovered_;
    }
    const qreal ratio = painter.device()->devicePixelRatio();
    QImage band(qCeil(width() * ratio), qCeil(PaintRows * ratio), QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    for (int top = area.top(); top <= area.bottom(); top += PaintRows) {
        band.fill(Qt::transparent);
        QPainter bandPainter(&band);
        bandPainter.translate(0, -top);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &bandPainter, this);
        bandPainter.end();
        painter.drawImage(QPoint(0, top), band);
    }
}

QColor TMarkedScrollBar::TickColour(double share)
{
    // A lone differing row among the many a band stands for shows faint, a band that
    // differs throughout full red: a stretch of 64 KiB is told from bytes scattered over it.
    // Opaque, so that a tick reads the same on the groove, on the thumb and on its outline.
    const double strength = MinTickStrength + (1 - MinTickStrength) * qBound(0.0, share, 1.0);
    const int pale = qRound(220 * (1 - strength));
    return QColor(255, pale, pale);
}

QColor TMarkedScrollBar::ThumbOutline()
{
    // Against the ticks' red (contrast 5.3:1) and the groove's grey alike.
    return QColor(0, 0, 0);
}

QRect TMarkedScrollBar::Thumb() const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
}

void TMarkedScrollBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect() & rect();
    const QRect groove = Groove();
    const int bands = BandsIn(groove);
    // Each band's share of marked values, asked once a paint.
    std::vector<double> shares;
    bool any = false;
    if (marks_ && bands > 0) {
        shares.resize(size_t(bands));
        for (int band = 0; band < bands; ++band) {
            const QPair<int, int> values = BandValuesOf(bands, band);
            const int marked = marks_(values.first, values.second);
            shares[size_t(band)] = marked > 0 ? double(marked) / (qint64(values.second) - values.first + 1) : 0;
            any = any || marked > 0;
        }
    }
    if (!any) {
        PaintBar(painter, area, QStyle::SC_All);
        return;
    }
    // The ticks go under the thumb, which is drawn over them with an outline of its own:
    // ticked all along, the bar would hide where the view stands. Beneath the thumb the
    // ticks show again, narrower, so that no difference goes unseen.
    const QRect thumb = Thumb();
    PaintBar(painter, area, QStyle::SubControls(QStyle::SC_All) & ~QStyle::SubControls(QStyle::SC_ScrollBarSlider));
    for (int band = 0; band < bands; ++band)
        if (shares[size_t(band)] > 0)
            painter.fillRect(BandRect(groove, bands, band), TickColour(shares[size_t(band)]));
    if (thumb.isEmpty())
        return;
    // The style's shading beside the thumb would lie over the ticks next to it.
    painter.setClipRect(thumb);
    PaintBar(painter, area & thumb, QStyle::SC_ScrollBarSlider);
    painter.setClipping(false);
    const QRect inner = thumb.adjusted(ThumbTickInset, 0, -ThumbTickInset, 0);
    painter.setPen(ThumbOutline());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(thumb.adjusted(0, 0, -1, -1));
    // Over the outline too, where it crosses them.
    for (int band = 0; band < bands; ++band)
        if (shares[size_t(band)] > 0)
            painter.fillRect(BandRect(groove, bands, band) & inner, TickColour(shares[size_t(band)]));
}

void TMarkedScrollBar::mousePressEvent(QMouseEvent* event)
{
    QScrollBar::mousePressEvent(event);
    // The part the press went to, if the bar took it; the slider tells it is down itself,
    // only once the press has been painted.
    if (isSliderDown())
        update();
    else if (repeatAction() != SliderNoAction)
        pressed_ = HitTest(event->position().toPoint());
}

void TMarkedScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!(event->buttons() & ~event->button()))
        pressed_ = QStyle::SC_None;
    QScrollBar::mouseReleaseEvent(event);
}

void TMarkedScrollBar::hideEvent(QHideEvent* event)
{
    pressed_ = QStyle::SC_None;
    QScrollBar::hideEvent(event);
}

bool TMarkedScrollBar::event(QEvent* event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove ||
        event->type() == QEvent::HoverLeave)
        hovered_ = HitTest(static_cast<QHoverEvent*>(event)->position().toPoint());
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
