#include "StringGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>

#include <utility>

#include "DumpTableModel.h"
#include "GridHeader.h"
#include "GridLayout.h"
#include "HexDelegate.h"

namespace {

// The one local file a drag carries; empty for anything else.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    return data->urls().constFirst().toLocalFile();
}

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

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent)
{
    columnHeader_ = new TGridHeader(Qt::Horizontal, this);
    rowHeader_ = new TGridHeader(Qt::Vertical, this);
    setHorizontalHeader(columnHeader_);
    setVerticalHeader(rowHeader_);
    delegate_ = new THexDelegate(this);
    setItemDelegate(delegate_);
    keys_ = new TGridKeyQueue(this);
    connect(delegate_, &THexDelegate::EditorOpened, this, [this](QLineEdit* editor) { editor_ = editor; });
    delegate_->SetEditorKeys([this](QLineEdit* editor, QKeyEvent* key) { return EditorKey(editor, key); });

    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    // Sideways only where the header column has grown past the room the grid has, by the
    // pixel, so that a few pixels too many hide no whole column. Up and down, the window's
    // own bar moves the grid.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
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

    // The corner cell is a private button of the view; its text is painted there.
    corner_ = new TGridCorner(findChild<QAbstractButton*>(), this);
    ApplySizes(org8);

    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { emit TopRowChanged(value + 1); });
}

void TStringGrid::SetModel(TDumpTableModel* model)
{
    if (model == model_)
        return;
    QItemSelectionModel* old = selectionModel();
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    restoring_ = true;
    model_ = model;
    setModel(model);
    if (model_) {
        // After the view's own handling of the same signals, made when it took the model.
        connect(model_, &QAbstractItemModel::rowsInserted, this, &TStringGrid::RowsChanged);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &TStringGrid::RowsChanged);
        // The addresses changed in width or start, with no row more or less.
        connect(model_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
            if (orientation == Qt::Vertical)
                RowsChanged();
        });
    }
    // A view makes a selection model for each model it is given and keeps the old one.
    if (old && old != selectionModel())
        old->deleteLater();
    if (model_)
        ApplySizes(model_->Organization());
    RestoreCurrent();
}

void TStringGrid::ApplySizes(TOrganization organization)
{
    const TGridLayout layout = LayoutOf(organization);
    columnHeader_->setDefaultSectionSize(layout.ColWidth + 1);
    // The row header goes through all its sections at every call, a million of them at
    // 16 MiB: only a new size is set, once the size has been set while it had none.
    if (rowHeader_->count() == 0 || rowHeader_->defaultSectionSize() != layout.RowHeight + 1)
        rowHeader_->setDefaultSectionSize(layout.RowHeight + 1);
    columnHeader_->setFixedHeight(layout.RowHeight + 1);
    rowHeader_->setFixedWidth(HeaderWidthOf(organization) + 1);
}

int TStringGrid::HeaderWidth() const
{
    return HeaderWidthOf(Organization());
}

int TStringGrid::HeaderWidthOf(TOrganization organization) const
{
    const int digits = model_ ? model_->AddressDigits() : AddressDigits(UnopenedRows);
    // The widest text an address of that many digits can have, as the header paints it.
    const QFontMetricsF metrics(rowHeader_->font());
    qreal widest = 0;
    for (QChar digit : QStringLiteral("0123456789ABCDEF"))
        widest = qMax(widest, metrics.horizontalAdvance(digit));
    const int text = qCeil(metrics.horizontalAdvance(QLatin1Char(' ')) + digits * widest);
    return qMax(LayoutOf(organization).HeaderWidth, text + 1);
}

void TStringGrid::RowsChanged()
{
    ApplySizes(model_->Organization());
    if (cornerAddress_ >= 0)
        ShowAddress(cornerAddress_);
    executeDelayedItemsLayout();
    emit RowCountChanged();
}

void TStringGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // Qt hands the new font to the grid's parts one by one, and a part that changes size
    // on the way may bring the sideways scroll bar's holder to the front of the list, so
    // that the part after it is passed over (the row header, as it happens). Each part
    // that has no font of its own is told to take the grid's again; for one that has it
    // already, nothing changes.
    for (QWidget* part : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!part->testAttribute(Qt::WA_SetFont))
            part->setFont(QFont());
    ApplySizes(Organization());
}

TOrganization TStringGrid::Organization() const
{
    return model_ ? model_->Organization() : org8;
}

void TStringGrid::OrganizationChanged()
{
    if (!model_)
        return;
    const TOrganization organization = model_->Organization();
    // The current byte's word, while the view still has the bytes' columns: the window
    // hears of it as any move of the current cell.
    if (organization == org16 && columnHeader_->count() > LayoutOf(org16).ColCount - 1)
        SetCol(WordColumn(col_));
    restoring_ = true;
    ApplySizes(organization);
    model_->OrganizationChanged();
    RestoreCurrent();
}

void TStringGrid::RestoreCurrent()
{
    restoring_ = false;
    MoveTo(qMin(col_, ColCount() - 1), qMin(row_, RowCount() - 1));
}

int TStringGrid::ColCount() const
{
    return model_ ? model_->columnCount() + 1 : 1;
}

int TStringGrid::RowCount() const
{
    return model_ ? model_->rowCount() + 1 : 1;
}

QString TStringGrid::Cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    if (col == 0 && row == 0)
        return CornerText();
    if (row == 0)
        return model_->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    if (col == 0)
        return model_->headerData(row - 1, Qt::Vertical, Qt::DisplayRole).toString();
    return model_->data(model_->index(row - 1, col - 1), Qt::DisplayRole).toString();
}

QColor TStringGrid::TextColour(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    if (col == 0 && row == 0)
        return TGridCorner::Colour();
    QVariant colour;
    if (row == 0)
        colour = model_->headerData(col - 1, Qt::Horizontal, Qt::ForegroundRole);
    else if (col == 0)
        colour = model_->headerData(row - 1, Qt::Vertical, Qt::ForegroundRole);
    else
        colour = model_->data(model_->index(row - 1, col - 1), Qt::ForegroundRole);
    return colour.value<QColor>();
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
    const QModelIndex index = model_->index(row - 1, col - 1);
    anchor_ = model_->AddressOf(index);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void TStringGrid::SelectRun(int firstCol, int firstRow, int lastCol, int lastRow)
{
    MoveTo(firstCol, firstRow);
    if (ColCount() < 2 || RowCount() < 2)
        return;
    const int cols = ColCount() - 1;
    const int rows = RowCount() - 1;
    firstRow = qBound(1, firstRow, rows);
    lastRow = qBound(firstRow, lastRow, rows);
    firstCol = qBound(1, firstCol, cols);
    lastCol = qBound(1, lastCol, cols);
    if (firstRow == lastRow && lastCol <= firstCol)
        return;
    SelectAddresses(model_->AddressOf(model_->index(firstRow - 1, firstCol - 1)),
                    model_->AddressOf(model_->index(lastRow - 1, lastCol - 1)));
}

void TStringGrid::SelectAddresses(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    const QModelIndex from = model_->IndexOf(first);
    const QModelIndex to = model_->IndexOf(last);
    if (!from.isValid() || !to.isValid())
        return;
    // At most three rectangles, whatever the run's length: the first row's tail, the
    // whole rows between, the last row's head.
    const int lastCol = model_->columnCount() - 1;
    QItemSelection run;
    if (from.row() == to.row()) {
        run.select(from, to);
    } else {
        run.select(from, model_->index(from.row(), lastCol));
        if (to.row() - from.row() > 1)
            run.select(model_->index(from.row() + 1, 0), model_->index(to.row() - 1, lastCol));
        run.select(model_->index(to.row(), 0), to);
    }
    selectionModel()->select(run, QItemSelectionModel::ClearAndSelect);
}

QVector<QPoint> TStringGrid::SelectedCells() const
{
    QVector<QPoint> cells;
    if (selectionModel()) {
        // Range by range, not through selectedIndexes(), which would sort nothing and cost
        // a list of indexes on top of the cells.
        QItemSelection selection = selectionModel()->selection();
        std::sort(selection.begin(), selection.end(), [](const QItemSelectionRange& a, const QItemSelectionRange& b) {
            return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
        });
        for (const QItemSelectionRange& range : selection)
            for (int row = range.top(); row <= range.bottom(); ++row)
                for (int col = range.left(); col <= range.right(); ++col)
                    cells.append(QPoint(col + 1, row + 1));
    }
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
    corner_->Repaint();
}

void TStringGrid::ShowAddress(int address)
{
    cornerAddress_ = address;
    const int digits = model_ ? model_->AddressDigits() : AddressDigits(UnopenedRows);
    const uint64_t start = model_ ? model_->StartOfView() : 0;
    corner_->SetText(QString::fromStdString(AddressLabel(start + uint64_t(std::max(address, 0)), digits)));
}

QString TStringGrid::CornerText() const
{
    return corner_->Text();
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

bool TStringGrid::HandleHistoryKey(const QKeyEvent* event)
{
    const THistoryKey key = HistoryKeyOf(event);
    if (key == THistoryKey::None)
        return false;
    {
        // An entry half typed is dropped, and the editor shows no stale text over the
        // value the step brings back.
        const TGridKeyQueue::TClosing closing(*keys_);
        if (state() == QAbstractItemView::EditingState)
            setFocus();
        emit HistoryKey(key == THistoryKey::Redo);
    }
    keys_->Release();
    return true;
}

bool TStringGrid::HandleClipboardKey(const QKeyEvent* event)
{
    const TClipboardKey key = ClipboardKeyOf(event);
    if (key == TClipboardKey::None)
        return false;
    if (key == TClipboardKey::Copy) {
        // The editor stays open: a copy changes nothing it shows.
        emit ClipboardKey(false);
        return true;
    }
    {
        // As for undo: an entry half typed is dropped, and the editor shows no stale text
        // over the values pasted.
        const TGridKeyQueue::TClosing closing(*keys_);
        if (state() == QAbstractItemView::EditingState)
            setFocus();
        emit ClipboardKey(true);
    }
    keys_->Release();
    return true;
}

bool TStringGrid::EditorKey(QLineEdit* editor, QKeyEvent* event)
{
    if (editor != editor_) {
        // A key still on its way to an editor that has closed. Taken here, so that it does
        // not also go on from the editor to the grid.
        event->accept();
        keys_->Hold(event);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    // The editor would take these for its own few digits: a paste there would store what
    // fits in one cell and drop the rest. They mean the table here too.
    return HandleHistoryKey(event) || HandleClipboardKey(event) || HandleEditorKey(editor, event);
}

bool TStringGrid::HandleEditorKey(QLineEdit* editor, QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Closed at once rather than later from the event queue: the keys typed after
        // Return are then the grid's, not a closing editor's. An entry that does not fill
        // the mask keeps the editor open.
        if (editor->hasAcceptableInput()) {
            {
                const TGridKeyQueue::TClosing closing(*keys_);
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            keys_->Release();
        }
        return true;
    }
    if (StartsNextEntry(editor, event)) {
        // The next address, along the row and then on to the next row. After the side's
        // last cell there is none: the digit goes nowhere and the entry stays as it is.
        const QModelIndex next = model_->IndexOf(model_->AddressOf(currentIndex()) + 1);
        if (model_->EditMask(next).isEmpty())
            return true;
        {
            const TGridKeyQueue::TClosing closing(*keys_);
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            // The move is told as any other, then the digit opens the next cell's editor
            // as a digit typed on the grid does.
            MoveTo(next.column() + 1, next.row() + 1);
            QTableView::event(event);
            event->accept();
        }
        keys_->Release();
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
    {
        // A complete entry is kept; an incomplete one goes with the editor.
        const TGridKeyQueue::TClosing closing(*keys_);
        if (editor->hasAcceptableInput())
            commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Straight to the grid's own handling: any key held while the editor closed came later.
        QTableView::event(event);
    }
    keys_->Release();
    return true;
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Before the view hands the editor the keys still queued for it, which are then the grid's.
    if (editor == editor_)
        editor_ = nullptr;
    delegate_->EditorClosing(editor);
    const TGridKeyQueue::TClosing closing(*keys_);
    QTableView::closeEditor(editor, hint);
}

bool TStringGrid::viewportEvent(QEvent* event)
{
    // A key reaches the viewport only from the editor, which left it for the grid.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        fromEditor_ = true;
    // A click comes after the keys typed before it.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        keys_->Release();
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QTableView::viewportEvent(event);
    // A click on the current cell selects it again, as a click on any other cell does: the
    // window's current address may have followed the other grid since.
    const QModelIndex clicked = indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    const bool again = clicked.isValid() && clicked.column() + 1 == col_ && clicked.row() + 1 == row_;
    const bool handled = QTableView::viewportEvent(event);
    if (again && currentIndex() == clicked)
        emit SelectCell(col_, row_);
    return handled;
}

bool TStringGrid::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const bool fromEditor = std::exchange(fromEditor_, false);
        if (!fromEditor) {
            // Behind the keys still held, in the order typed.
            if (keys_->HoldBehind(static_cast<QKeyEvent*>(event)))
                return true;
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
    if (HandleHistoryKey(event) || HandleClipboardKey(event))
        return;
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    const QModelIndex now = currentIndex();
    if (!model_ || !now.isValid() || now == before)
        return;
    // A key that moves selects the current cell, with Shift the run from where the
    // selection started; with Ctrl too, which Qt would let move without selecting, leaving
    // the selection where the current cell no longer is.
    const int address = model_->AddressOf(now);
    if (!(event->modifiers() & Qt::ShiftModifier) || anchor_ < 0)
        anchor_ = address;
    SelectAddresses(anchor_, address);
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if (!model_ || action != MoveEnd)
        return to;
    // Ctrl+End goes to the side's last value, not to the grid's last cell, which lies past
    // it where the other side is longer, or in the 16-bit view of an odd length or of a
    // length that is no whole row. End does so too on the row where the data end.
    const int cells = model_->Document().Loaded() ? model_->Document().CellCount(model_->Organization()) : 0;
    const int from = model_->AddressOf(currentIndex());
    if (cells > 0 && model_->AddressOf(to) >= cells && ((modifiers & Qt::ControlModifier) || from < cells))
        return model_->IndexOf(cells - 1);
    return to;
}

void TStringGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    // Qt selects the rectangle between the cell the selection started at and the one
    // pointed at; the run between them is taken instead.
    const QModelIndex to = pointed_.isValid() ? pointed_ : currentIndex();
    if (!model_ || !to.isValid() ||
        !(command & (QItemSelectionModel::Select | QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))) {
        QTableView::setSelection(rect, command);
        return;
    }
    const int address = model_->AddressOf(to);
    if (anchor_ < 0)
        anchor_ = address;
    SelectAddresses(anchor_, address);
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Where Qt starts a selection anew, the run starts: a press without Shift.
    if (model_ && index.isValid() && !(selectionCommand(index, event) & QItemSelectionModel::Current))
        anchor_ = model_->AddressOf(index);
    pointed_ = index;
    QTableView::mousePressEvent(event);
    pointed_ = QModelIndex();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    pointed_ = indexAt(event->position().toPoint());
    QTableView::mouseMoveEvent(event);
    pointed_ = QModelIndex();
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
