#pragma once
// A string grid on Qt: a table of cell texts with one fixed header row and column,
// a current cell, a masked in-place editor, and per-cell colouring by the owner.
// Grid cell (c, r) with c, r >= 1 is model index (r-1, c-1); row 0 and column 0 are the
// view's real headers, so they stay put when the grid scrolls.

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

#include <deque>
#include <memory>

class QAbstractButton;
class QLineEdit;
class TStringGrid;

class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int MaxCols = 17;
    static constexpr int MaxRows = 129;

    explicit TGridModel(TStringGrid* grid);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QString& Cell(int col, int row) const { return cells_[row * MaxCols + col]; }
    void SetCell(int col, int row, const QString& text, bool notify);
    void SetCounts(int cols, int rows);
    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }
    void NotifyAll();

private:
    TStringGrid* grid_;
    QVector<QString> cells_;
    int cols_ = MaxCols;
    int rows_ = MaxRows - 1;
};

class THexDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit THexDelegate(TStringGrid* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TStringGrid* grid_;
};

class TGridHeader : public QHeaderView {
    Q_OBJECT
public:
    TGridHeader(Qt::Orientation orientation, TStringGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TStringGrid* grid_;
};

class TStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return model_->ColCount(); }
    int RowCount() const { return model_->RowCount(); }
    // Shrinking below the current cell moves it to the last column or row.
    void SetColCount(int count);
    void SetRowCount(int count);
    // Widths and heights as a VCL-style grid counts them: the 1-pixel grid line comes on top.
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);
    void SetHeaderColWidth(int width);

    QString Cell(int col, int row) const { return model_->Cell(col, row); }
    // Rows beyond RowCount may be written; they are kept but not shown.
    void SetCell(int col, int row, const QString& text);
    // Cell writes between these two are shown in one go.
    void BeginUpdate();
    void EndUpdate();

    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int col);
    void SetRow(int row);
    // Both at once, with a single SelectCell, scrolled into view.
    void MoveTo(int col, int row);
    // The data cells selected, as (col, row); the current cell when nothing is selected.
    QVector<QPoint> SelectedCells() const;
    // The first row in view.
    int TopRow() const;
    // The current cell scrolled to the top of the view, where the view can scroll that far.
    void ScrollToRow(int row);

    void Repaint();

    // Typing on a cell that takes no entry must not jump to a cell whose text starts alike.
    void keyboardSearch(const QString&) override {}

    // Where the grid paints a cell's text and in which colour: the default (2, 2) inset in
    // the palette's colour, unless the owner names a colour, which is drawn at the
    // top-left corner.
    QColor TextColour(int col, int row);

signals:
    // The current cell moved to (col, row): by mouse, keyboard or program.
    void SelectCell(int col, int row);
    // The in-place editor is about to open on (col, row); an empty mask keeps it shut.
    void GetEditMask(int col, int row, QString& mask);
    // The editor holds a complete entry for (col, row).
    void SetEditText(int col, int row, const QString& value);
    // Painting (col, row): set colour to paint its text in that colour at the cell's corner.
    void DrawCell(int col, int row, QColor& colour);
    // The rows in view changed: row is now the first one shown.
    void TopRowChanged(int row);
    // Undo (redo true: redo) was asked for with the keyboard, on the grid or in its editor;
    // the editor has been closed first.
    void HistoryKey(bool redo);
    // A single local file was dropped on the grid.
    void FileDropped(const QString& path);
    // A context menu was asked for on data cell (col, row), to be shown at globalPos.
    void ContextMenu(int col, int row, const QPoint& globalPos);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TGridModel;
    friend class THexDelegate;
    // Handles the undo and redo keys wherever they were pressed; false for any other key.
    bool HandleHistoryKey(const QKeyEvent* event);
    // The keys that close the editor, seen before the editor's own handling; false for a key
    // the editor is to take.
    bool HandleEditorKey(QLineEdit* editor, QKeyEvent* event);
    // Keys that reach an editor after it closed go to wherever the keyboard is now, in the
    // order typed. Those that come while it is still closing (the view hands a closing
    // editor the keys queued for it) wait until the key that closed it has been handled.
    void HoldKey(const QKeyEvent* event);
    void ReleaseHeldKeys();
    void RestoreCurrent();
    void CornerChanged();

    TGridModel* model_;
    TGridHeader* columnHeader_;
    TGridHeader* rowHeader_;
    QAbstractButton* corner_ = nullptr;
    int col_ = 1;
    int row_ = 1;
    int updating_ = 0;
    bool restoring_ = false;
    QPointer<QLineEdit> editor_;  // the open in-place editor
    bool fromEditor_ = false;     // the key being handled was passed on by the editor
    std::deque<std::unique_ptr<QKeyEvent>> heldKeys_;
    bool releasing_ = false;
    int closing_ = 0;  // an editor is closing, or the key that closes it is being handled
    bool releaseQueued_ = false;
};
