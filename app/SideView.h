#pragma once
// What the window's features (copy and paste, checksums, files, find, the list of
// differences) need of the window that shows the two sides, and nothing more: each feature
// gets the comparison (the sides' documents), the view state and this. A feature moves or
// focuses a grid only through here. Sides are 0 (left) and 1 (right); addresses are cells
// of the organization's view.

#include <filesystem>
#include <vector>

#include "Places.h"

class QWidget;

class TSideView : public TPlaces {
public:
    // The address of the side's current cell.
    virtual int CurrentCell(int side) const = 0;
    // The addresses of the side's selected cells, one entry per grid row, rows and cells
    // in order; the current cell when nothing else is selected.
    virtual std::vector<std::vector<int>> SelectedCells(int side) const = 0;
    // Both grids move to the cells first .. last (one cell when they are equal), the first
    // current in both, the run selected, and first becomes the current address; the
    // keyboard focus goes to focusSide's grid (none moved for -1), so typing patches there.
    virtual void ShowCells(int first, int last, int focusSide) = 0;
    // The keyboard focus goes to the side's grid.
    virtual void FocusSide(int side) = 0;
    // The side's grid scrolls its current cell into view.
    virtual void ShowCurrentCell(int side) = 0;
    // The side whose grid widget is or lies in; -1 for none.
    virtual int SideOf(const QWidget* widget) const = 0;
    // The window that the features' dialogs and messages stand over, and whose keys they
    // answer wherever its keyboard focus is.
    virtual QWidget* MessageParent() = 0;
    // OPEN has shown the side, with a file just read or, when its dialog was cancelled,
    // with the data it had: the side's labels follow.
    virtual void ShowOpened(int side) = 0;
    // The file the side stands for: the one last opened or saved to; empty for none.
    virtual std::filesystem::path FileOf(int side) const = 0;
    // The address the side's first byte had in its file: a load file's lowest, 0 for a raw
    // dump; the side's grid shows its addresses from there.
    virtual uint64_t StartAddressOf(int side) const = 0;

protected:
    ~TSideView() = default;
};
