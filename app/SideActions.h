#pragma once
// What a technician does with a side's values besides typing them: copy and paste of hex
// text (Ctrl+C, Ctrl+V and the context menu), taking the other side's values, undo and
// redo from the menu, swapping the byte pairs of a side, the hint that the two sides look
// byte-swapped, and the tooltips on data cells and row headers.

#include <QObject>
#include <QString>

#include "CellLayout.h"
#include "Document.h"
#include "DumpTableModel.h"

class QMenu;
class TComparison;
class TSideView;
class TViewState;

// The texts the tooltips show; side is 0 or 1, other the other side's document. A side
// that shows no data (blanked, or never opened) gives none.
// start is the address own's first byte had in its file (a load file's lowest).
QString CellToolTip(int side, const TDumpSlot& own, const TDumpSlot& other, TOrganization organization, int address,
                    uint64_t start = 0);
QString RowToolTip(const TDumpSlot& left, const TDumpSlot& right, int dataRow);
// The sentence that points at the swap when the sides look byte-swapped; empty otherwise.
QString SwapHint(const TDumpSlot& left, const TDumpSlot& right);

class TSideActions : public QObject {
    Q_OBJECT
public:
    // The grids tell of Ctrl+C and Ctrl+V (TStringGrid::ClipboardKey): the window calls
    // Copy and Paste for them.
    TSideActions(TComparison& sides, const TViewState& state, TSideView& view, QObject* parent = nullptr);

    void Copy(int side);
    void Paste(int side);
    void SwapPairs(int side);
    // The other side's values into the side's selected cells, as one step.
    void TakeFromOther(int side);

    // The take entry, which heads a table's context menu.
    void AddTake(QMenu& menu, int side);
    // The side's other entries: undo and redo, copy and paste, the swap.
    void AddToMenu(QMenu& menu, int side);
    // The byte-swap hint as a line of the scroll bar's summary while it holds; empty otherwise.
    QString SwapHintLine() const;

    // The tooltips for the side's table model.
    TDumpTableModel::TCellToolTip CellToolTips(int side) const;
    TDumpTableModel::TRowToolTip RowToolTips() const;

private:
    void Refuse(int side, const QString& why);
    // What taking the other side's values into the side's selected cells would do.
    TEditStep TakeFromOtherStep(int side) const;

    TComparison& sides_;
    const TViewState& state_;
    TSideView& view_;
};
