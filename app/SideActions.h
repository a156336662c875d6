#pragma once
// What a technician does with a side's values besides typing them: copy and paste of hex
// text (Ctrl+C, Ctrl+V and the context menu), swapping the byte pairs of a side, the hint
// that the two sides look byte-swapped, and the tooltips on data cells and row headers.

#include <QObject>
#include <QString>

#include "DumpModel.h"

class QKeyEvent;
class QMenu;
class TForm1;

// The texts the tooltips show; side is 0 or 1, other the other side's slot.
QString CellToolTip(int side, const TDumpSlot& own, const TDumpSlot& other, TOrganization organization, int address);
QString RowToolTip(const TDumpSlot& left, const TDumpSlot& right, int dataRow);
// The sentence that points at the swap when the sides look byte-swapped; empty otherwise.
QString SwapHint(const TDumpSlot& left, const TDumpSlot& right);

class TSideActions : public QObject {
    Q_OBJECT
public:
    explicit TSideActions(TForm1* form);

    void Copy(int side);
    void Paste(int side);
    void SwapPairs(int side);

    // The side's entries of a table's context menu.
    void AddToMenu(QMenu& menu, int side);
    // A file was just opened: says once if the pair it makes looks byte-swapped.
    void Opened();
    // Adds the byte-swap hint to the scroll bar's summary while it holds.
    void AppendSwapHint(QString& summary) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ctrl+C and Ctrl+V in a grid's cell editor; false for anything else.
    bool EditorKey(QObject* watched, QKeyEvent* event);
    void Refuse(int side, const QString& why);

    TForm1* form_;
};
