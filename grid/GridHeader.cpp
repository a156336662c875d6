#include "GridHeader.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionHeader>

TGridHeader::TGridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    // The default minimums (18 px rows, 26 px columns) would override the grid's sizes.
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(false);
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->restore();

    if (!model())
        return;
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant colour = model()->headerData(logicalIndex, orientation(), Qt::ForegroundRole);
    painter->setFont(font());
    // At the section's very corner: the style's header margins would clip " 0640" in 32 pixels.
    glyphs_.Draw(painter, rect, text,
                 colour.canConvert<QColor>() && colour.value<QColor>().isValid() ? colour.value<QColor>()
                                                                                  : palette().color(QPalette::ButtonText));
}

QSize TGridHeader::sizeHint() const
{
    // The grid gives each header a fixed thickness. Qt's own hint measures the text of every
    // section (128 rows down the side) whenever the view lays itself out, as it does at each
    // change of organization, only for the fixed size to override it. Once the grid has
    // bounded the thickness, the bound is the hint.
    const bool vertical = orientation() == Qt::Vertical;
    const int least = vertical ? minimumWidth() : minimumHeight();
    const int most = vertical ? maximumWidth() : maximumHeight();
    if (least == 0 && most == QWIDGETSIZE_MAX)
        return QHeaderView::sizeHint();
    const int thickness = least > 0 ? least : most;
    return vertical ? QSize(thickness, length()) : QSize(length(), thickness);
}

TGridCorner::TGridCorner(QAbstractButton* corner, QObject* parent) : QObject(parent), corner_(corner)
{
    if (corner_)
        corner_->installEventFilter(this);
}

void TGridCorner::SetText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    Repaint();
}

void TGridCorner::Repaint()
{
    if (corner_)
        corner_->update();
}

QColor TGridCorner::Colour()
{
    return QColor(255, 0, 0);
}

bool TGridCorner::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || watched != corner_)
        return QObject::eventFilter(watched, event);
    QPainter painter(corner_);
    QStyleOptionHeader opt;
    opt.initFrom(corner_);
    opt.state |= QStyle::State_Enabled;
    opt.rect = corner_->rect();
    opt.position = QStyleOptionHeader::OnlyOneSection;
    corner_->style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, corner_);
    painter.setFont(corner_->font());
    glyphs_.Draw(&painter, corner_->rect(), text_, Colour());
    return true;
}
