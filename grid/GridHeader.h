#pragma once
// The grid's fixed row and column, and its corner. A header section shows its model's
// header text at the section's top left, in the model's header colour, clipped by no
// margin; the corner shows a text of the grid's own (the current address) in red.

#include <QHeaderView>
#include <QPointer>

#include "GlyphCache.h"

class QAbstractButton;

class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    // Fixed sections of any size down to 1 pixel, no highlighting, no clicks.
    TGridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    mutable TGlyphCache glyphs_;
};

// Paints the corner button of a table view (which has no API of its own): a header section
// with a text.
class TGridCorner : public QObject {
    Q_OBJECT
public:
    // corner is the view's corner button; the corner paints nothing of its own without one.
    explicit TGridCorner(QAbstractButton* corner, QObject* parent = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString& text);
    void Repaint();
    static QColor Colour();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Held as a widget, not a button: while the button is destroyed it still sends its
    // filter events, when it is a button no more.
    QPointer<QWidget> corner_;
    QString text_;
    TGlyphCache glyphs_;
};
