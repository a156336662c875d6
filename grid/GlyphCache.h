#pragma once
// Laying out a text is most of what painting a grid cell costs, and a grid shows the same
// few hundred texts paint after paint: each text is laid out once, as QPainter::drawText
// lays out a single line at the top left, and its glyphs are kept. A cache belongs to the
// widget part that paints with it, so it goes with its widget, long before the
// application and its fonts do. It is dropped whole past a bound, so paging through many
// different words cannot grow it for ever.

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;
class QRect;

class TGlyphCache {
public:
    // Draws text in colour with its top left at box's, clipped to box where it would not
    // fit, in the painter's font. The painter's pen is left in colour.
    void Draw(QPainter* painter, const QRect& box, const QString& text, const QColor& colour);

    // How many texts are kept now.
    int Size() const { return int(texts_.size()); }
    static constexpr int Bound = 4096;

private:
    struct TLaidOut {
        QFont Font;
        int Dpi = 0;
        QList<QGlyphRun> Runs;
        QSizeF Size;
    };
    const TLaidOut& LaidOut(const QString& text, const QFont& font, QPaintDevice* device);

    QHash<QString, TLaidOut> texts_;
};
