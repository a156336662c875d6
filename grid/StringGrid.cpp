#include "StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGlyphRun>
#include <QHash>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <QTimer>

#include <utility>

namespace {
constexpr int TextInset = 2;  // where a grid draws ordinary text inside its cell

// Laying out a text is most of what painting a cell costs, and a grid shows the same few
// hundred texts paint after paint: each is laid out once, as QPainter::drawText lays out
// a single line at the top left, and its glyphs are kept. The cache is dropped whole past
// a bound, so paging through many different words cannot grow it for ever.
struct TLaidOut {
    QFont Font;
    int Dpi = 0;
    QList<QGlyphRun> Runs;
    QSizeF Size;
};

const TLaidOut& LaidOut(const QString& text, const QFont& font, QPaintDevice* device)
{
    static QHash<QString, TLaidOut> cache;
    const int dpi = device ? device->logicalDpiY() : 0;
    auto it = cache.find(text);
    if (it != cache.end() && it->Font == font && it->Dpi == dpi)
        return *it;
    if (it == cache.end() && cache.size() >= 4096)
        cache.clear();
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
    return *cache.insert(text, laidOut);
}

// Text in the owner's colour at the rectangle's corner, or in the ordinary colour inset.
void DrawCellText(QPainter* painter, const QRect& rect, const QString& text, const QColor& colour,
                  const QColor& ordinary)
{
    if (text.isEmpty())
        return;
    painter->save();
    const QRect box = colour.isValid() ? rect : rect.adjusted(TextInset, TextInset, 0, 0);
    painter->setPen(colour.isValid() ? colour : ordinary);
    const TLaidOut& laidOut = LaidOut(text, painter->font(), painter->device());
    // A text wider or taller than its cell stays inside it, as drawText would keep it.
    if (laidOut.Size.width() > box.width() || laidOut.Size.height() > box.height())
        painter->setClipRect(box, Qt::IntersectClip);
    for (const QGlyphRun& run : laidOut.Runs)
        painter->drawGlyphRun(box.topLeft(), run);
    painter->restore();
}

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo. Returns 0 for neither, 1 undo, 2 redo.
int HistoryKeyOf(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Z && modifiers == Qt::ControlModifier)
        return 1;
    if ((event->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
        (event->key() == Qt::Key_Y && modifiers == Qt::ControlModifier))
        return 2;
    return 0;
}

// The one local file a drag carries; empty for anything else.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    return data->urls().constFirst().toLocalFile();
}
}  // namespace

// ---------------------------------------------------------------- model

TGridModel::TGridModel(TStringGrid* grid)
    : QAbstractTableModel(grid), grid_(grid), cells_(MaxCols * MaxRows)
{
}

int TGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_ - 1;
}

int TGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_ - 1;
}

QVariant TGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Cell(index.column() + 1, index.row() + 1);
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The owner decides what the cell then shows.
    emit grid_->SetEditText(index.column() + 1, index.row() + 1, value.toString());
    return true;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? Cell(section + 1, 0) : Cell(0, section + 1);
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

void TGridModel::SetCell(int col, int row, const QString& text, bool notify)
{
    if (col < 0 || col >= MaxCols || row < 0 || row >= MaxRows)
        return;
    QString& cell = cells_[row * MaxCols + col];
    if (cell == text)
        return;
    cell = text;
    if (!notify)
        return;
    if (col == 0 && row == 0)
        grid_->CornerChanged();
    else if (row == 0)
        emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    else if (col == 0)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    else if (col < cols_ && row < rows_)
        emit dataChanged(index(row - 1, col - 1), index(row - 1, col - 1), {Qt::DisplayRole});
}

void TGridModel::SetCounts(int cols, int rows)
{
    cols = qBound(1, cols, int(MaxCols));
    rows = qBound(1, rows, int(MaxRows));
    // A reset costs the view its whole layout and scroll position: only for a real change.
    if (cols == cols_ && rows == rows_)
        return;
    beginResetModel();
    cols_ = cols;
    rows_ = rows;
    endResetModel();
}

void TGridModel::NotifyAll()
{
    if (rows_ > 1 && cols_ > 1)
        emit dataChanged(index(0, 0), index(rows_ - 2, cols_ - 2), {Qt::DisplayRole});
    emit headerDataChanged(Qt::Horizontal, 0, cols_ - 2);
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 2);
    grid_->CornerChanged();
}

// ---------------------------------------------------------------- delegate

THexDelegate::THexDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* THexDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    QString mask;
    emit grid_->GetEditMask(index.column() + 1, index.row() + 1, mask);
    if (mask.isEmpty())
        return nullptr;
    auto* editor = new QLineEdit(parent);
    grid_->editor_ = editor;
    // Stays on after the editor closes, to hand the grid any key still on its way to it.
    editor->installEventFilter(grid_);
    editor->setFrame(false);
    editor->setFont(option.font);
    editor->setInputMask(mask);
    // Every complete entry is handed on at once, not only when the editor closes.
    auto* self = const_cast<THexDelegate*>(this);
    connect(editor, &QLineEdit::textEdited, self, [self, editor] {
        if (editor->hasAcceptableInput())
            emit self->commitData(editor);
    });
    return editor;
}

void THexDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    QString text = index.data(Qt::EditRole).toString().trimmed();
    // Rewriting the same text would move the cursor to the end in the middle of typing.
    if (line->text() != text)
        line->setText(text);
}

void THexDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    if (line->hasAcceptableInput())
        model->setData(index, line->text(), Qt::EditRole);
}

bool THexDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The line edit would take Ctrl+Z for its own text; here it means the side's history.
    if (event->type() == QEvent::ShortcutOverride && HistoryKeyOf(static_cast<QKeyEvent*>(event)) != 0) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (grid_->HandleHistoryKey(key))
            return true;
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && grid_->HandleEditorKey(editor, key))
            return true;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void THexDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QColor ordinary = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->setFont(opt.font);
    DrawCellText(painter, opt.rect, opt.text, grid_->TextColour(index.column() + 1, index.row() + 1), ordinary);
}

// ---------------------------------------------------------------- headers

TGridHeader::TGridHeader(Qt::Orientation orientation, TStringGrid* grid)
    : QHeaderView(orientation, grid), grid_(grid)
{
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

    const bool horizontal = orientation() == Qt::Horizontal;
    const int col = horizontal ? logicalIndex + 1 : 0;
    const int row = horizontal ? 0 : logicalIndex + 1;
    painter->setFont(font());
    DrawCellText(painter, rect, grid_->Cell(col, row), grid_->TextColour(col, row),
                 palette().color(QPalette::ButtonText));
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

// ---------------------------------------------------------------- grid

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(new TGridModel(this))
{
    columnHeader_ = new TGridHeader(Qt::Horizontal, this);
    rowHeader_ = new TGridHeader(Qt::Vertical, this);
    setHorizontalHeader(columnHeader_);
    setVerticalHeader(rowHeader_);
    setModel(model_);
    setItemDelegate(new THexDelegate(this));
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab goes on to the window's next control, as in any form.
    setTabKeyNavigation(false);
    // A pale selection, on which the marks' red and ordinary black text both stay readable
    // (contrast 3.3:1 and 17:1); the usual strong blue left red text at about 1.1:1.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Highlight, QColor(0xD8, 0xEC, 0xFF));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    setPalette(palette);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setCornerButtonEnabled(false);  // the corner shows the address; it selects nothing

    // The corner cell is a private button of the view; its text is painted here.
    corner_ = findChild<QAbstractButton*>();
    if (corner_)
        corner_->installEventFilter(this);

    selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::ClearAndSelect);

    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { emit TopRowChanged(value + 1); });
}

void TStringGrid::SetColCount(int count)
{
    restoring_ = true;
    model_->SetCounts(count, model_->RowCount());
    RestoreCurrent();
}

void TStringGrid::SetRowCount(int count)
{
    restoring_ = true;
    model_->SetCounts(model_->ColCount(), count);
    RestoreCurrent();
}

void TStringGrid::RestoreCurrent()
{
    restoring_ = false;
    MoveTo(qMin(col_, ColCount() - 1), qMin(row_, RowCount() - 1));
}

void TStringGrid::SetDefaultColWidth(int width)
{
    // As in a VCL-style grid, the default width reaches the fixed column too.
    columnHeader_->setDefaultSectionSize(width + 1);
    SetHeaderColWidth(width);
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    rowHeader_->setDefaultSectionSize(height + 1);
    columnHeader_->setFixedHeight(height + 1);
}

void TStringGrid::SetHeaderColWidth(int width)
{
    rowHeader_->setFixedWidth(width + 1);
}

void TStringGrid::SetCell(int col, int row, const QString& text)
{
    model_->SetCell(col, row, text, updating_ == 0);
}

void TStringGrid::BeginUpdate()
{
    ++updating_;
}

void TStringGrid::EndUpdate()
{
    if (--updating_ == 0)
        model_->NotifyAll();
}

void TStringGrid::SetCol(int col)
{
    MoveTo(col, row_);
}

void TStringGrid::SetRow(int row)
{
    MoveTo(col_, row);
}

void TStringGrid::MoveTo(int col, int row)
{
    if (ColCount() < 2 || RowCount() < 2)
        return;
    col = qBound(1, col, ColCount() - 1);
    row = qBound(1, row, RowCount() - 1);
    QModelIndex index = model_->index(row - 1, col - 1);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

QVector<QPoint> TStringGrid::SelectedCells() const
{
    QVector<QPoint> cells;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        cells.append(QPoint(index.column() + 1, index.row() + 1));
    if (cells.isEmpty())
        cells.append(QPoint(col_, row_));
    return cells;
}

int TStringGrid::TopRow() const
{
    return verticalScrollBar()->value() + 1;
}

void TStringGrid::ScrollToRow(int row)
{
    verticalScrollBar()->setValue(row - 1);
}

void TStringGrid::Repaint()
{
    viewport()->update();
    columnHeader_->viewport()->update();
    rowHeader_->viewport()->update();
    CornerChanged();
}

QColor TStringGrid::TextColour(int col, int row)
{
    QColor colour;
    emit DrawCell(col, row, colour);
    return colour;
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (restoring_ || !current.isValid())
        return;
    const int col = current.column() + 1;
    const int row = current.row() + 1;
    if (col == col_ && row == row_)
        return;
    col_ = col;
    row_ = row;
    emit SelectCell(col, row);
}

void TStringGrid::CornerChanged()
{
    if (corner_)
        corner_->update();
}

bool TStringGrid::HandleHistoryKey(const QKeyEvent* event)
{
    const int key = HistoryKeyOf(event);
    if (key == 0)
        return false;
    // An entry half typed is dropped, and the editor shows no stale text over the
    // value the step brings back.
    ++closing_;
    if (state() == QAbstractItemView::EditingState)
        setFocus();
    emit HistoryKey(key == 2);
    --closing_;
    ReleaseHeldKeys();
    return true;
}

namespace {
// Where the typed text ends: the mask shows blanks for the places not typed yet.
int TypedEnd(const QLineEdit* editor)
{
    const QString shown = editor->displayText();
    int end = int(shown.size());
    while (end > 0 && shown.at(end - 1) == QLatin1Char(' '))
        --end;
    return end;
}
}  // namespace

bool TStringGrid::HandleEditorKey(QLineEdit* editor, QKeyEvent* event)
{
    if (editor != editor_)
        return false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Closed at once rather than later from the event queue: the keys typed after
        // Return are then the grid's, not a closing editor's. An entry that does not fill
        // the mask keeps the editor open.
        if (editor->hasAcceptableInput()) {
            ++closing_;
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            --closing_;
            ReleaseHeldKeys();
        }
        return true;
    }
    bool leaves = false;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        leaves = true;
        break;
    case Qt::Key_Left:
        leaves = editor->cursorPosition() == 0 && !editor->hasSelectedText();
        break;
    case Qt::Key_Right:
        leaves = editor->cursorPosition() >= TypedEnd(editor);
        break;
    default:
        break;
    }
    if (!leaves)
        return false;
    // A complete entry is kept; an incomplete one goes with the editor.
    ++closing_;
    if (editor->hasAcceptableInput())
        commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Straight to the grid's own handling: any key held while the editor closed came later.
    QTableView::event(event);
    --closing_;
    ReleaseHeldKeys();
    return true;
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Before the view hands the editor the keys still queued for it, which are then the grid's.
    if (editor == editor_)
        editor_ = nullptr;
    ++closing_;
    QTableView::closeEditor(editor, hint);
    --closing_;
}

void TStringGrid::HoldKey(const QKeyEvent* event)
{
    heldKeys_.push_back(std::unique_ptr<QKeyEvent>(event->clone()));
    if (closing_ == 0) {
        ReleaseHeldKeys();
        return;
    }
    // Whatever closed the editor may not be one of the grid's own keys (a paste does it
    // from outside): then the next click or key on the grid, or at the latest the next
    // turn of the event loop, hands the keys on.
    if (releaseQueued_)
        return;
    releaseQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        releaseQueued_ = false;
        ReleaseHeldKeys();
    }, Qt::QueuedConnection);
}

void TStringGrid::ReleaseHeldKeys()
{
    // Keys handed on may close an editor again; those it holds join the end of the line.
    if (releasing_ || closing_ > 0)
        return;
    releasing_ = true;
    while (!heldKeys_.empty()) {
        const std::unique_ptr<QKeyEvent> key = std::move(heldKeys_.front());
        heldKeys_.pop_front();
        // Where the keyboard is now: a Tab among the keys may have taken it elsewhere, and a
        // digit among them may have opened the editor again.
        QWidget* target = QApplication::focusWidget();
        QCoreApplication::sendEvent(target ? target : static_cast<QWidget*>(this), key.get());
    }
    releasing_ = false;
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    // A key reaches the viewport only from the editor, which left it for the grid.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        fromEditor_ = true;
    // A click comes after the keys typed before it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        ReleaseHeldKeys();
    return QTableView::viewportEvent(event);
}

bool TStringGrid::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const bool fromEditor = std::exchange(fromEditor_, false);
        if (!fromEditor) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Behind the keys still held, in the order typed.
            if (!releasing_ && !heldKeys_.empty()) {
                if (closing_ > 0) {
                    HoldKey(key);
                    return true;
                }
                ReleaseHeldKeys();
            }
            // Sent to the grid before its editor opened: it belongs in the editor.
            if (editor_) {
                QCoreApplication::sendEvent(editor_, event);
                return true;
            }
        }
    }
    return QTableView::event(event);
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    if (HandleHistoryKey(event))
        return;
    QTableView::keyPressEvent(event);
}

void TStringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    emit ContextMenu(index.column() + 1, index.row() + 1, event->globalPos());
    event->accept();
}

void TStringGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TStringGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (DroppedFile(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TStringGrid::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opening may ask questions; the program that dragged the file is not kept waiting
    // for the answers.
    QTimer::singleShot(0, this, [this, path] { emit FileDropped(path); });
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched != editor_ &&
        qobject_cast<QLineEdit*>(watched) && watched->parent() == viewport()) {
        // A key still on its way to an editor that has closed. Taken here, so that it does
        // not also go on from the editor to the grid.
        event->accept();
        HoldKey(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter painter(corner_);
        QStyleOptionHeader opt;
        opt.initFrom(corner_);
        opt.state |= QStyle::State_Enabled;
        opt.rect = corner_->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, &painter, corner_);
        painter.setFont(font());
        DrawCellText(&painter, corner_->rect(), Cell(0, 0), TextColour(0, 0), palette().color(QPalette::ButtonText));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
