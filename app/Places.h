#pragma once
// The places of the window that features fill with parts of their own: a bar above the
// grids (the grids give it their top rows), a column right of each side's grid, and a panel
// along the window's right edge. A part is hidden until its feature shows it; the window
// places what is shown, and widens itself by a column's and the panel's sizeHint() widths
// while they are shown. Features include this, never the window.

#include <functional>

class QWidget;
class TStringGrid;

class TPlaces {
public:
    // The part takes the place, as a child of the window; its feature owns it, and shows
    // and hides it.
    virtual void FillBar(QWidget* bar) = 0;
    virtual void FillPanel(QWidget* panel) = 0;
    // A side's column is made by make from the grid it stands beside, whose rows it shows
    // (the grid shows its model already), and takes the column's place.
    using TColumnMaker = std::function<QWidget*(TStringGrid* grid, QWidget* window)>;
    virtual QWidget* FillColumn(int side, const TColumnMaker& make) = 0;
    // A part was shown or hidden: the window places its parts anew.
    virtual void PartsChanged() = 0;

protected:
    ~TPlaces() = default;
};
