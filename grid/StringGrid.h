#pragma once
// One side's hex grid: a table view over that side's TDumpTableModel, with one fixed
// header row and column, a current cell, the masked in-place editor, and the corner that
// shows the current address. Grid cell (c, r) with c, r >= 1 is model index (r-1, c-1);
// row 0 and column 0 are the view's real headers, so they stay put when the grid scrolls.
// The grid stores no cell text: it shows what its model computes.

#include <QPointer>
#include <QTableView>
#include <QVector>

#include "DumpModel.h"
#include "GridKeyQueue.h"

class QAbstractButton;
class QLineEdit;
class TDumpTableModel;
class TGridHeader;

class TStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    // The grid shows model, which outlives it.
    void SetModel(TDumpTableModel* model);
    TDumpTableModel* Model() const { return model_; }

    // Gives the grid the organization's layout (column count and widths, headers) and
    // tells its model; under 16-bit the current cell first moves to the word that holds the
    // current byte.
    void SetOrganization(TOrganization organization);

    // Counted as a VCL-style grid counts them: the header row and column included.
    int ColCount() const;
    int RowCount() const;

    // What the grid shows in cell (col, row) of the data, as its model computes it.
    QString Cell(int col, int row) const;
    // The colour the cell's text is painted in: the mark's red where the cell differs.
    QColor TextColour(int col, int row) const;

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

    // The corner shows address, as the address label gives it.
    void ShowAddress(int address);
    QString CornerText() const { return corner_text_; }

    // Typing on a cell that takes no entry must not jump to a cell whose text starts alike.
    void keyboardSearch(const QString&) override {}

signals:
    // The current cell moved to (col, row): by mouse, keyboard or program.
    void SelectCell(int col, int row);
    // The rows in view changed: row is now the first one shown.
    void TopRowChanged(int row);
    // Undo (redo true: redo) was asked for with the keyboard, on the grid or in its editor;
    // the editor has been closed first.
    void HistoryKey(bool redo);
    // A single local file was dropped on the grid.
    void FileDropped(const QString& path);
    // A context menu was asked for on data cell (col, row), to be shown at globalPos.
    void ContextMenu(int col, int row, const QPoint& globalPos);
};
