#pragma once
// The characters of one side's rows, beside its grid: each row's 16 bytes as text, where a
// technician reads the serial numbers, part numbers and VINs a module stores. The column is
// a widget of its own rather than more columns of the grid, so that the grid's cells,
// addresses and keys stay those of the hex cells alone. It paints the rows the grid shows,
// at the grid's own row positions, and follows the grid's scrolling and its model's changes;
// it looks only at the rows in view, whatever the dump's size.

#include <cstdint>

#include <QFrame>
#include <QPointer>
#include <QString>

#include "CellLayout.h"
#include "Document.h"

class TStringGrid;

// The characters of data row dataRow (from 0) of a side: one for each of the row's bytes
// that the side shows, printable ASCII (0x20 to 0x7E) as itself and any other byte as a
// dot; none past its data, and none at all on a side blanked or never opened.
QString RowCharacters(const TDumpSlot& slot, int dataRow);

// Bit i is set where byte i of data row dataRow lies in a cell that differs by the one
// rule (CellDiffers): under 16-bit, both bytes of a word that differs.
uint16_t RowMarks(const TDumpSlot& own, const TDumpSlot& other, TOrganization organization, int dataRow);

class TTextColumn : public QFrame {
    Q_OBJECT
public:
    // Shows the rows of grid, whose model it must have already. It is placed by its parent,
    // at the grid's top and height, so that its rows line up with the grid's.
    explicit TTextColumn(TStringGrid* grid, QWidget* parent = nullptr);

    // What the column shows for grid row row (from 1), as RowCharacters gives it.
    QString Text(int row) const;
    // Whether character index (0 to 15) of grid row row is painted in the mark's red.
    bool Marked(int row, int index) const;
    // Where character index of grid row row stands, in the column's coordinates; empty
    // where that row is not in view.
    QRect CharRect(int row, int index) const;
    // The line above the rows, over the grid's header row.
    static QString HeaderText();

    // 16 characters and a small margin on either side, within the frame.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A click on a character makes its byte's cell current in the grid, which takes the
    // keyboard, so that typing patches that byte.
    void mousePressEvent(QMouseEvent* event) override;
    // The wheel scrolls the grid, and the column with it.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The grid's viewport top, where its first row in view starts, in the column's
    // coordinates: both stand side by side, but the column does not count on the same top.
    int ViewTop() const;
    int ViewBottom() const;  // one past the viewport's last pixel row
    qreal Advance() const;
    qreal CharLeft(int index) const;
    // The grid row (from 1) at y, or 0 where none is.
    int RowAt(int y) const;
    QRect RowRect(int row) const;

    QPointer<TStringGrid> grid_;
    // The grid's viewport, which it watches. Only compared, never followed: its events also
    // come while the grid is being torn down, when grid_ no longer points to a whole grid.
    const QObject* viewport_ = nullptr;
};
