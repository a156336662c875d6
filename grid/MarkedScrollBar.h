#pragma once
// A vertical scroll bar whose groove carries a red tick for every marked value, as an
// overview of where the marks are; each value from minimum to maximum has its own band.
// The marks and the tooltip are asked of the owner whenever they are shown, so they are
// never out of date.

#include <QScrollBar>
#include <QVector>

class TMarkedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit TMarkedScrollBar(QWidget* parent = nullptr);

    // Where the tick of value is painted, in the scroll bar's coordinates.
    QRect TickRect(int value) const;
    // The text the tooltip shows.
    QString Summary();

signals:
    void GetMarks(QVector<int>& values);
    void GetSummary(QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
