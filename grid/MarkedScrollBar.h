#pragma once
// A vertical scroll bar whose groove carries a red tick for every marked value, as an
// overview of where the marks are; each value from minimum to maximum has its own band.
// The marks and the tooltip are asked of their sources whenever they are shown, so they
// are never out of date.

#include <functional>
#include <vector>

#include <QScrollBar>

class TMarkedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TMarkedScrollBar(QWidget* parent = nullptr);

    // The values to mark (for the grids: the rows holding a difference); none without a source.
    using TMarkSource = std::function<std::vector<int>()>;
    void SetMarkSource(TMarkSource source) { marks_ = std::move(source); }
    // The tooltip's text; no tooltip without a source, or for an empty text.
    using TSummarySource = std::function<QString()>;
    void SetSummarySource(TSummarySource source) { summary_ = std::move(source); }

    // Where the tick of value is painted, in the scroll bar's coordinates; empty for a
    // value outside the range.
    QRect TickRect(int value) const;
    // The text the tooltip shows.
    QString Summary() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    TMarkSource marks_;
    TSummarySource summary_;
};
