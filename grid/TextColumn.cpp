#include "TextColumn.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QWheelEvent>
#include <QtMath>

#include "DumpCompare.h"
#include "DumpTableModel.h"
#include "HexText.h"
#include "StringGrid.h"

namespace {

// Room between the frame and the first and last characters.
constexpr int Margin = 3;

}  // namespace

QString RowCharacters(const TDumpSlot& slot, int dataRow)
{
    if (dataRow < 0)
        return {};
    return QString::fromLatin1(BytesAsText(slot, dataRow * RowBytes, RowBytes));
}

uint16_t RowMarks(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization, int dataRow)
{
    uint16_t marks = 0;
    if (dataRow < 0)
        return marks;
    const int perCell = CellBytes(organization);
    for (int index = 0; index < RowBytes; index += perCell) {
        const int byte = dataRow * RowBytes + index;
        if (CellDiffers(own, other, organization, byte / perCell))
            marks |= uint16_t(((1u << perCell) - 1) << index);
    }
    return marks;
}

TTextColumn::TTextColumn(TStringGrid* grid, QWidget* parent) : QFrame(parent), grid_(grid)
{
    // The grid's frame and colours, so that the column reads as part of it.
    setFrameStyle(grid->frameStyle());
    setPalette(grid->palette());
    // paintEvent fills the inside itself.
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // Every character the same width, so that a byte's place in the row is its place on
    // screen: the face fontconfig and Windows both have under this name.
    QFont face(QStringLiteral("Courier New"));
    face.setStyleHint(QFont::TypeWriter);
    face.setFixedPitch(true);
    face.setPixelSize(12);
    setFont(face);

    // Qt merges pending update() calls, so several of these signals arriving for one change still
    // lead to a single paint.
    const auto repaint = [this] { update(); };
    TDumpTableModel* model = grid->Model();
    Q_ASSERT(model);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
    connect(model, &QAbstractItemModel::rowsInserted, this, repaint);
    connect(model, &QAbstractItemModel::rowsRemoved, this, repaint);
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
    connect(model, &QAbstractItemModel::layoutChanged, this, repaint);
    connect(grid, &TStringGrid::TopRowChanged, this, repaint);
    connect(grid, &TStringGrid::SelectCell, this, repaint);
    // This connection and those to the model are bound to the objects the grid has now; a view
    // given another model also gets another selection model.
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, repaint);
    connect(grid->verticalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    // The viewport moves and changes its height with the grid's header row and its sideways
    // scroll bar.
    viewport_ = grid->viewport();
    grid->viewport()->installEventFilter(this);
}

QString TTextColumn::HeaderText()
{
    return QStringLiteral("0123456789ABCDEF");
}

QString TTextColumn::Text(int row) const
{
    if (!grid_ || row < 1 || row >= grid_->RowCount())
        return {};
    return RowCharacters(grid_->Model()->Document(), row - 1);
}

bool TTextColumn::Marked(int row, int index) const
{
    // The text's length bounds the index, so a place past the data's end is never marked. It
    // checks the row too, since a row outside the grid has empty text.
    if (!grid_ || index < 0 || index >= Text(row).size())
        return false;
    const TDumpTableModel* model = grid_->Model();
    return RowMarks(model->Document(), model->OtherDocument(), model->Organization(), row - 1) >> index & 1;
}

qreal TTextColumn::Advance() const
{
    // Kept as a fraction: at an advance of 7.5 pixels, character 15 starts 112.5 pixels in, where
    // a rounded 7 would put it at 105.
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
}

qreal TTextColumn::CharLeft(int index) const
{
    return contentsRect().left() + Margin + index * Advance();
}

QSize TTextColumn::sizeHint() const
{
    // Rounded up so that the last character is not cut by a fraction of a pixel.
    const int width = 2 * frameWidth() + 2 * Margin + qCeil(RowBytes * Advance());
    return QSize(width, 2 * frameWidth() + 4 * fontMetrics().height());
}

QSize TTextColumn::minimumSizeHint() const
{
    // A layout may shrink the height down to the frame, but not the width, which all 16 characters
    // need.
    return QSize(sizeHint().width(), 2 * frameWidth());
}

int TTextColumn::ViewTop() const
{
    if (!grid_)
        return 0;
    // Screen coordinates are the common ground, as neither widget need be the other's ancestor.
    return grid_->viewport()->mapToGlobal(QPoint(0, 0)).y() - mapToGlobal(QPoint(0, 0)).y();
}

int TTextColumn::ViewBottom() const
{
    const int bottom = grid_ ? ViewTop() + grid_->viewport()->height() : 0;
    // QRect::bottom() is the last pixel inside, so 1 is added to get an end that is one past it.
    return qMin(bottom, contentsRect().bottom() + 1);
}

QRect TTextColumn::RowRect(int row) const
{
    if (!grid_ || row < 1 || row >= grid_->RowCount())
        return {};
    const int top = ViewTop() + grid_->rowViewportPosition(row - 1);
    // The grid's line under the row is no part of it.
    const int height = qMax(1, grid_->rowHeight(row - 1) - 1);
    const QRect rect(contentsRect().left(), top, contentsRect().width(), height);
    const QRect visible(contentsRect().left(), ViewTop(), contentsRect().width(), ViewBottom() - ViewTop());
    // A row partly in view keeps its full rectangle, whose top may lie above the viewport; the
    // caller has to clip it.
    return rect.intersects(visible) ? rect : QRect();
}

QRect TTextColumn::CharRect(int row, int index) const
{
    const QRect rect = RowRect(row);
    if (rect.isEmpty() || index < 0 || index >= RowBytes)
        return {};
    const int left = qFloor(CharLeft(index));
    // The right edge is the next character's left edge, rounded the same way, so neighbours meet
    // without gap or overlap. With CharLeft(0) at 4 and an advance of 7.5, the first two span 4 to
    // 11 and 11 to 19.
    const int right = qFloor(CharLeft(index + 1));
    return QRect(left, rect.top(), right - left, rect.height());
}

int TTextColumn::RowAt(int y) const
{
    if (!grid_ || y < ViewTop() || y >= ViewBottom())
        return 0;
    // rowAt takes viewport coordinates and gives -1 below the last row, which becomes 0 here.
    const int dataRow = grid_->rowAt(y - ViewTop());
    return dataRow < 0 ? 0 : dataRow + 1;
}

void TTextColumn::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, palette().color(QPalette::Base));
    if (!grid_)
        return;
    const TDumpTableModel* model = grid_->Model();
    const QFontMetricsF metrics(font());
    painter.setFont(font());
    const auto drawLine = [&](const QRect& rect, const QString& text, const auto& colourOf) {
        // Each character at its own place: a fixed-pitch face may still fall back to
        // another for some glyph, and the byte's place must not move with it.
        const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
        for (int index = 0; index < text.size(); ++index) {
            painter.setPen(colourOf(index));
            painter.drawText(QPointF(CharLeft(index), baseline), QString(text.at(index)));
        }
    };

    // The header line, over the grid's header row.
    const QHeaderView* header = grid_->horizontalHeader();
    if (header->isVisible()) {
        const int top = header->mapToGlobal(QPoint(0, 0)).y() - mapToGlobal(QPoint(0, 0)).y();
        const QRect band(inside.left(), top, inside.width(), header->height());
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = band;
        opt.orientation = Qt::Horizontal;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, this);
        const QColor ink = TDumpTableModel::HeaderColour();
        drawLine(band, HeaderText(), [&](int) { return ink; });
    }

    // Only the rows in view: at 16 MiB the rows are a million.
    painter.setClipRect(QRect(inside.left(), ViewTop(), inside.width(), ViewBottom() - ViewTop()));
    const int first = RowAt(qMax(ViewTop(), event->rect().top()));
    if (first == 0)
        return;
    const QItemSelectionModel* selection = grid_->selectionModel();
    const int perCell = CellBytes(model->Organization());
    const QColor text = palette().color(QPalette::Text);
    const QColor selectedText = palette().color(QPalette::HighlightedText);
    const QColor selectedBack = palette().color(QPalette::Highlight);
    const QColor mark = TDumpTableModel::MarkColour();
    for (int row = first; row < grid_->RowCount(); ++row) {
        const QRect rect = RowRect(row);
        if (rect.isEmpty() || rect.top() > event->rect().bottom())
            break;
        const QString characters = Text(row);
        const uint16_t marks = RowMarks(model->Document(), model->OtherDocument(), model->Organization(), row - 1);
        // The grid's selection, so that the eye finds the current byte's character.
        uint16_t selected = 0;
        for (int index = 0; index < RowBytes; ++index)
            if (selection && selection->isSelected(model->index(row - 1, index / perCell)))
                selected |= uint16_t(1u << index);
        for (int index = 0; index < RowBytes; ++index)
            if (selected >> index & 1)
                painter.fillRect(CharRect(row, index), selectedBack);
        drawLine(rect, characters, [&](int index) {
            if (marks >> index & 1)
                return mark;
            return selected >> index & 1 ? selectedText : text;
        });
    }
}

void TTextColumn::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const int row = RowAt(at.y());
    const int index = qFloor((at.x() - CharLeft(0)) / Advance());
    if (event->button() != Qt::LeftButton || !grid_ || row == 0 || at.x() < CharLeft(0) || index >= RowBytes) {
        QFrame::mousePressEvent(event);
        return;
    }
    const int perCell = CellBytes(grid_->Model()->Organization());
    grid_->setFocus(Qt::MouseFocusReason);
    grid_->MoveTo(index / perCell + 1, row);
    event->accept();
}

void TTextColumn::wheelEvent(QWheelEvent* event)
{
    if (grid_)
        QApplication::sendEvent(grid_->viewport(), event);
    else
        QFrame::wheelEvent(event);
}

bool TTextColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    // The base class returns false, so the viewport still handles the event itself.
    return QFrame::eventFilter(watched, event);
}

void TTextColumn::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}
