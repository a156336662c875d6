#pragma once
// The list of differences: a panel along the window's right edge that lists the runs of
// differing cells (core/DifferenceList.h, from the one rule for "differs"), each with its
// first and last address, its length and both sides' cells, and makes the run a click or
// Enter picks current in both grids. It also saves the differences as a report.
//
// The list follows every change of either document and of the organization, but only
// while it is shown, and once per burst of changes: a keystroke on a 16 MiB dump waits for
// no list it does not show, and a paste of many cells rebuilds it once.

#include <vector>

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <QWidget>

#include "DifferenceList.h"
#include "DifferenceReport.h"
#include "CellLayout.h"
#include "Document.h"

class QLabel;
class QMenu;
class QPushButton;
class QShortcut;
class QTimer;
class QToolButton;
class TComparison;
class TSideView;
class TViewState;

// The ranges as rows: first and last address in hex, as many digits as the grids' corner
// gives an address, the length in cells, and both sides' first cells in hex (ShownCells
// of them). The ranges are cells of the view state's organization: whoever sets them sets
// them anew when it changes. Only the ranges are held; a row's texts are made when the view asks for them,
// so a list of a hundred thousand ranges costs its vector and no more.
class TDifferenceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { FirstColumn, LastColumn, LengthColumn, Side1Column, Side2Column, ColumnCount };
    // How many cells a side's column shows before "…": 3 bytes, or 2 words.
    static int ShownCells(TOrganization organization) { return organization == org8 ? 3 : 2; }

    TDifferenceListModel(const TComparison& sides, const TViewState& state, QObject* parent = nullptr);

    // The list anew: the ranges, addresses in digits hex digits.
    void SetRanges(std::vector<TDifferenceRange> ranges, int digits);
    const std::vector<TDifferenceRange>& Ranges() const { return ranges_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString Address(int address) const;

    const TComparison& sides_;
    const TViewState& state_;
    std::vector<TDifferenceRange> ranges_;
    int digits_ = 3;
};

// The list's view: Enter or Return on a row picks it, as a click does; Home and End go to
// the first and last row, as in any list.
class TDifferenceListView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

signals:
    void RowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
};

class TDifferencePanel : public QWidget {
    Q_OBJECT
public:
    // The panel fills the window's place at its right edge, hidden at first; the report
    // names the chips in the view state's series. Ctrl+D (show or hide) and Ctrl+Shift+D
    // (save) are the window's shortcuts, answered wherever its keyboard focus is.
    TDifferencePanel(const TComparison& sides, const TViewState& state, TSideView& view);
    ~TDifferencePanel() override;

    // Shows or hides the list; shown, it is up to date and has the keyboard.
    void SetShown(bool shown);
    void Toggle() { SetShown(isHidden()); }
    // "Show list of differences" (checked while shown) and "Save differences..." for a
    // grid's context menu.
    void AddToMenu(QMenu& menu);
    // "Save differences...": its dialog, then the report; only while both sides are open.
    void SaveReport();
    bool CanSave() const;

    QSize sizeHint() const override;

private:
    // A change of either side: the list is rebuilt once the events of the moment are
    // handled, or when it is next shown.
    void Changed();
    // The organization changed from listed, in which the ranges were listed.
    void OrganizationChanged(TOrganization listed);
    // Rebuilds the list now, the row that was current kept on its range when it remains;
    // the ranges it had were listed under listed.
    void Refresh(TOrganization listed);
    // The first cell of the range the list stands on, as a cell of the view state's
    // organization; the one kept while hidden, or -1, when it stands on none.
    int CurrentCell(TOrganization listed) const;
    // Both grids move to the range of row, the keyboard staying in the list.
    void ShowRange(int row);
    TReportSide ReportSide(int side) const;
    // Makes the panel's parts, once, when it is first shown: most sessions never show it,
    // and the window's start would pay for them.
    void Build();

    const TComparison& sides_;
    const TViewState& state_;
    int listening_[2];
    TSideView& view_;
    TDifferenceListModel* model_ = nullptr;
    TDifferenceListView* list_ = nullptr;
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QPushButton* save_ = nullptr;
    QShortcut* showKey_;
    QShortcut* saveKey_;
    QTimer* refresh_;
    int hintWidth_ = 0;
    bool stale_ = true;  // the list misses changes made while it was hidden
    int keep_ = -1;      // where the list stood when a change of organization emptied it
    // Where the keyboard was before it came into the list, to go back there when the list goes.
    QPointer<QWidget> returnFocus_;
};
