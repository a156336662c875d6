#pragma once
// The strip above the grids for finding one's way in a large dump: go to an address
// (Ctrl+G) and find hex bytes or ASCII text on either side or both (Ctrl+F, then Return,
// F3 and Shift+F3, round the end). Hidden until one of those keys or menu entries opens
// it; Escape in it closes it and hands the keyboard back to the grid, at the match.
// Addresses typed and found are byte addresses; under 16-bit the word holding the byte
// is the cell chosen.

#include <vector>

#include <QPointer>
#include <QWidget>

#include "Document.h"
#include "Search.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TComparison;
class TSideView;
class TViewState;

class TFindBar : public QWidget {
    Q_OBJECT
public:
    // The bar fills the window's place above the grids; view moves the grids. A search goes
    // on from the view state's current address.
    TFindBar(const TComparison& sides, const TViewState& state, TSideView& view);
    ~TFindBar() override;

    // Shows the bar with the go-to (find) field taking the keys, its text selected.
    void OpenGoTo();
    void OpenFind();
    // Hides the bar; the grid the user last worked in, or of the match found last, takes the keys.
    void Close();
    // The address in the go-to field made current in both grids, the keys on the grid.
    void GoTo();
    // The next (previous) match of the find field's bytes or text after the current cell,
    // round the end; said in the bar when there is none or the field holds no pattern.
    void Find(bool forward);
    // "Go to address..." and "Find...", with their keys.
    void AddToMenu(QMenu& menu);

    // What the bar says, whole: a fault of what was typed, "Not found.", or where a match
    // stands; empty when there is nothing to say.
    QString Message() const { return message_; }

    // The bar's fields, null until the bar first opens.
    QLineEdit* GoToEdit = nullptr;
    QLineEdit* FindEdit = nullptr;
    QCheckBox* TextBox = nullptr;  // the find field holds ASCII text, not hex bytes
    QComboBox* SideBox = nullptr;  // Side 1, Side 2, Both
    QLabel* MessageLabel = nullptr;
    QToolButton* CloseButton = nullptr;

    // The side selector's items.
    enum { SearchSide1, SearchSide2, SearchBoth };

    // As high as the fields and the message's lines at the bar's width.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the bar's fields, once: most sessions never open the bar, and the window's
    // start would pay for them.
    void Build();
    void Open(QLineEdit* field);
    // Shows the bar, if hidden, without taking the keys from where they go.
    void Reveal();
    void Say(const QString& text, bool fault);
    // Has the window place the bar anew when its message needs another height.
    void FitHeight();
    // The find field's pattern; empty, with the fault said, when it holds none.
    std::vector<uint8_t> Pattern();
    // Hears where the user works: a click or a key in a grid, or the keys handed to it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    static bool WorksIn(const QEvent* event);

    const TComparison& sides_;
    const TViewState& state_;
    TSideView& view_;
    QString message_;
    int lastSide_ = 0;  // the side whose grid the user last worked in, or of the match found last
    // The match found last: a search goes on from it while its first byte's cell is still
    // the current address, so that every match is reached, two in one word's cell or at
    // one byte on both sides included.
    TSearchMatch lastMatch_;
};
