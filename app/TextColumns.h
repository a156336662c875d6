#pragma once
// The text column beside each grid: each row's bytes as characters, for the serial
// numbers and part numbers a dump holds. Off unless the user turns it on, with Ctrl+T or
// the grids' menu; the choice holds for later runs too.

#include <QObject>

class QAction;
class QMenu;
class QWidget;
class TSideView;

class TTextColumns : public QObject {
    Q_OBJECT
public:
    // Fills the window's column beside each grid, shown as the setting says, and puts the
    // toggle's key on the window. The grids must show their models already.
    explicit TTextColumns(TSideView& view);
    // The columns go with it, before the window's models and grids.
    ~TTextColumns() override;

    bool Shown() const;
    // Shows or hides both columns, widening or narrowing the window by them, and remembers
    // the choice.
    void SetShown(bool shown);
    // Adds the checkable entry "Show text column", with its key, to a grid's menu.
    void AddToMenu(QMenu& menu);

    // The choice kept for the next start: off unless turned on.
    static bool Remembered();
    static void Remember(bool shown);

private:
    TSideView& view_;
    QWidget* columns_[2];
    QAction* toggle_;
};
