#include "GlyphCache.h"

#include <QPainter>
#include <QTextLayout>

const TGlyphCache::TLaidOut& TGlyphCache::LaidOut(const QString& text, const QFont& font, QPaintDevice* device)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    auto it = texts_.find(text);
    if (it != texts_.end() && it->Font == font && it->Dpi == dpi)
        return *it;
    if (it == texts_.end() && texts_.size() >= Bound)
        texts_.clear();
    TLaidOut laidOut{font, dpi, {}, {}};
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    layout.endLayout();
    if (line.isValid()) {
        laidOut.Runs = layout.glyphRuns();
        laidOut.Size = QSizeF(line.naturalTextWidth(), line.height());
    }
    return *texts_.insert(text, laidOut);
}

void TGlyphCache::Draw(QPainter* painter, const QRect& box, const QString& text, const QColor& colour)
{
    if (text.isEmpty())
        return;
    painter->setPen(colour);
    const TLaidOut& laidOut = LaidOut(text, painter->font(), painter->device());
    // A text wider or taller than its box stays inside it, as drawText would keep it. Only
    // the clip is undone: saving the painter's whole state costs more than the glyphs.
    const bool clipped = laidOut.Size.width() > box.width() || laidOut.Size.height() > box.height();
    if (clipped) {
        painter->save();
        painter->setClipRect(box, Qt::IntersectClip);
    }
    for (const QGlyphRun& run : laidOut.Runs)
        painter->drawGlyphRun(box.topLeft(), run);
    if (clipped)
        painter->restore();
}
