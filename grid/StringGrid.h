#pragma once
// One side's hex grid: a table view over that side's TDumpTableModel, with one fixed
// header row and column, a current cell, the masked in-place editor, and the corner that
// shows the current address. Grid cell (c, r) with c, r >= 1 is model index (r-1, c-1);
// row 0 and column 0 are the view's real headers, so they stay put when the grid scrolls.
// The grid stores no cell text: it shows what its model computes.

#include <QPointer>
#include <QTableView>
#include <QVector>

#include "CellLayout.h"
#include "GridKeyQueue.h"

class QLineEdit;
class TDumpTableModel;
class TGridCorner;
class TGridHeader;
class THexDelegate;

class TStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // The grid shows model, which outlives it.
    void SetModel(TDumpTableModel* model);
    TDumpTableModel* Model() const { return model_; }

    // The organization its model asks for has changed: the grid takes its layout (column
    // count and widths, headers) and resets its model; under 16-bit the current cell first
    // moves to the word that holds the current byte.
    void OrganizationChanged();

    // Counted as a VCL-style grid counts them: the header row and column included. The
    // rows follow the model's, as many as the longer dump needs.
    int ColCount() const;
    int RowCount() const;

    // What the grid shows in cell (col, row), as its model computes it: a data cell's
    // text, a header's, or the corner's (row 0 and column 0); empty outside the grid.
    QString Cell(int col, int row) const;
    // The colour the cell's text is painted in: the mark's red where a data cell differs,
    // maroon on the headers, red in the corner; an invalid colour for ordinary text, which
    // is painted in the palette's.
    QColor TextColour(int col, int row) const;

    int Col() const { return col_; }
    int Row() const { return row_; }
    void SetCol(int col);
    void SetRow(int row);
    // Both at once, with a single SelectCell, scrolled into view.
    void MoveTo(int col, int row);
    // Makes (firstCol, firstRow) current, scrolled into view, and selects the cells from it
    // to (lastCol, lastRow) in reading order, row by row: a run of cells that may span rows.
    void SelectRun(int firstCol, int firstRow, int lastCol, int lastRow);
    // The data cells selected, as (col, row), in address order; the current cell when
    // nothing is selected. The user selects as in any hex editor, by a drag, Shift+click or
    // Shift with the keys that move: the run of cells from the one the selection started at
    // to the current cell, in address order, whatever rows it spans. A rectangle of a few
    // columns would cut a serial number or a VIN that runs on into the next row.
    QVector<QPoint> SelectedCells() const;
    // The first row in view.
    int TopRow() const;
    // The current cell scrolled to the top of the view, where the view can scroll that far.
    void ScrollToRow(int row);

    // Paints every cell, header and the corner anew. The grid follows its model's changes
    // by itself; this is for measuring a full repaint.
    void Repaint();

    // The corner shows address of the view, as the address label gives it in the side's own
    // addresses (a load file's from its lowest on), with as many digits as the model's rows
    // need; it keeps showing that address when they need another count.
    void ShowAddress(int address);
    QString CornerText() const;
    // The header column's width in pixels, its grid line not included: the layout's, or
    // more where the font's widest address of the grid needs it. The data columns keep
    // their widths; the grid scrolls sideways when it is too narrow for them all.
    int HeaderWidth() const;

    // Typing on a cell that takes no entry must not jump to a cell whose text starts alike.
    void keyboardSearch(const QString&) override {}

signals:
    // The current cell moved to (col, row): by mouse, keyboard or program; a click on the
    // current cell selects it again and tells it too.
    void SelectCell(int col, int row);
    // The rows in view changed: row is now the first one shown.
    void TopRowChanged(int row);
    // The model's rows were inserted or removed: RowCount has changed; or their addresses
    // changed (another width, or a load file's start). Any move of the current cell that
    // it took came first, told as any other.
    void RowCountChanged();
    // Undo (redo true: redo) was asked for with the keyboard, on the grid or in its editor;
    // the editor has been closed first.
    void HistoryKey(bool redo);
    // Copy (paste true: paste) was asked for with the keyboard, on the grid or in its
    // editor; for a paste the editor has been closed first, an entry half typed dropped.
    void ClipboardKey(bool paste);
    // A single local file was dropped on the grid.
    void FileDropped(const QString& path);
    // A context menu was asked for on data cell (col, row), to be shown at globalPos.
    void ContextMenu(int col, int row, const QPoint& globalPos);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Column widths, row heights and header sizes as a VCL-style grid counts them: its
    // 1-pixel grid line comes on top of each.
    void ApplySizes(TOrganization organization);
    int HeaderWidthOf(TOrganization organization) const;
    // The model's, and the bytes' layout while there is no model.
    TOrganization Organization() const;
    // A key pressed or released in one of the delegate's editors, open or closed, before
    // the editor's own handling; true when the grid took it.
    bool EditorKey(QLineEdit* editor, QKeyEvent* event);
    // Handles the undo and redo keys wherever they were pressed; false for any other key.
    bool HandleHistoryKey(const QKeyEvent* event);
    // The same for copy and paste.
    bool HandleClipboardKey(const QKeyEvent* event);
    // The keys that close the editor, and a digit that runs on into the next cell, seen
    // before the editor's own handling; false for a key the editor is to take.
    bool HandleEditorKey(QLineEdit* editor, QKeyEvent* event);
    // Selects the cells from address first to last of the view (either way round), in
    // address order, and nothing else.
    void SelectAddresses(int first, int last);
    // Back on the current cell after the model was reset, bounded by the new counts.
    void RestoreCurrent();
    // The model's rows changed in number: the header column and the corner may want other
    // widths and digits, and the view's scroll range is brought up to date at once.
    void RowsChanged();

    TDumpTableModel* model_ = nullptr;
    TGridHeader* columnHeader_;
    TGridHeader* rowHeader_;
    THexDelegate* delegate_;
    TGridCorner* corner_;
    TGridKeyQueue* keys_;
    int col_ = 1;
    int row_ = 1;
    int cornerAddress_ = -1;  // none shown yet
    int anchor_ = -1;         // the address the selection runs from
    QModelIndex pointed_;     // the cell under the mouse, while a press or a move is handled
    bool restoring_ = false;
    QPointer<QLineEdit> editor_;  // the open in-place editor
    bool fromEditor_ = false;     // the key being handled was passed on by the editor
};
