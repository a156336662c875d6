#pragma once
// A vertical scroll bar whose groove carries red ticks, as an overview of where the marks
// are and how dense they lie; the thumb is drawn over them. The groove is cut into bands, one a value where there is room for that, else one a
// pixel row, each standing for the values that fall on it; a band is ticked where its
// source counts a mark among those values. So a range of a million values costs one
// question per pixel row, not per value. The marks and the tooltip are asked of their
// sources whenever they are shown, so they are never out of date.

#include <functional>

#include <QPair>
#include <QScrollBar>
#include <QStyle>

class TMarkedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TMarkedScrollBar(QWidget* parent = nullptr);

    // How many values from first to last (both included, within the range) are marked (for
    // the grids: the rows holding a difference); no marks without a source.
    using TMarkSource = std::function<int(int first, int last)>;
    void SetMarkSource(TMarkSource source) { marks_ = std::move(source); }
    // The tooltip's text; no tooltip without a source, or for an empty text.
    using TSummarySource = std::function<QString()>;
    void SetSummarySource(TSummarySource source) { summary_ = std::move(source); }

    // How many bands the groove is cut into now: one a value, or one a pixel row where the
    // values outnumber the groove's pixel rows.
    int Bands() const;
    // The values band stands for: first and last, both included. None (first > last) for a
    // band outside 0 .. Bands() - 1.
    QPair<int, int> BandValues(int band) const;
    // Where the tick of value's band is painted, in the scroll bar's coordinates; empty for
    // a value outside the range.
    QRect TickRect(int value) const;
    // The text the tooltip shows.
    QString Summary() const;
    // A tick's colour: red, the stronger the larger the share of its band's values that
    // are marked, from faint for a lone mark among many to full red for a band marked
    // throughout. Painted over the groove, so that its strength tells how much differs.
    static QColor TickColour(double share);
    // The line drawn round the thumb while the bar carries ticks: the thumb is drawn over
    // them and stays in sight on a bar ticked all along.
    static QColor ThumbOutline();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QRect Groove() const;
    int BandsIn(const QRect& groove) const;
    QPair<int, int> BandValuesOf(int bands, int band) const;
    QRect BandRect(const QRect& groove, int bands, int band) const;
    QStyle::SubControl HitTest(const QPoint& at) const;
    // The bar as QScrollBar paints it, pressed and hovered parts and all.
    void PaintBar(QPainter& painter, const QRect& area, QStyle::SubControls parts) const;
    QRect Thumb() const;

    TMarkSource marks_;
    TSummarySource summary_;
    // What QScrollBar keeps to itself for its paint: the part under the pointer, and the
    // part a press went to, while the button is held.
    QStyle::SubControl hovered_ = QStyle::SC_None;
    QStyle::SubControl pressed_ = QStyle::SC_None;
};
