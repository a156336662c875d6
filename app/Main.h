#pragma once
// The main window: two hex grids side by side with a shared scroll bar, a status text and
// a chip kind label under each, the organization and series selectors, and the commands.
// It owns the comparison of the two sides' documents and the view state, and shows each
// side through a table model in that side's grid; what the commands do beyond that is up
// to the features it hands the comparison, the view state and itself as their side view.

#include <memory>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "CellLayout.h"
#include "Comparison.h"
#include "MarkedScrollBar.h"
#include "SideView.h"
#include "ViewState.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QFrame;
class TChecksumStatus;
class TDifferencePanel;
class TDumpTableModel;
class TFindBar;
class TSideActions;
class TSideFile;
class TSideFiles;
class TTextColumns;
class TStringGrid;

class TForm1 : public QWidget, public TSideView {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TStringGrid* Grid1;
    TStringGrid* Grid2;
    TMarkedScrollBar* scrBar1;
    QLabel* Info1;
    QLabel* Info2;
    QLabel* Kind1;
    QLabel* Kind2;
    QGroupBox* Org;
    QButtonGroup* OrgItems;
    QLabel* StaticText1;
    QComboBox* Series;
    QPushButton* Open1;
    QPushButton* Save1;
    QPushButton* Clear1;
    QPushButton* About;
    QPushButton* Open2;
    QPushButton* Save2;
    QPushButton* Clear2;
    QPushButton* Close;
    QFrame* Splitter5;

    // The item the Organization buttons show checked, and a click on one.
    int OrgItemIndex() const;
    void SetOrgItemIndex(int index);
    TOrganization Organization() const { return state_.Organization(); }
    const TViewState& ViewState() const { return state_; }
    // The side's document; side 0 is the left one.
    TDumpSlot& Dump(int side) { return comparison_.Side(side); }
    const TDumpSlot& Dump(int side) const { return comparison_.Side(side); }
    // The file the side stands for, and all that is known of it.
    const TSideFile& SideFile(int side) const;
    // The address of the cell last selected in either grid, where F6 goes on from.
    int CurrentAddress() const { return state_.CurrentAddress(); }
    // Opens path on the side as OPEN does once its dialog has named the file; askFirst
    // false when the user has already said the side's unsaved changes may go.
    void OpenFile(int side, const QString& path, bool askFirst = true);

    // The size the window opens at, and the smallest it can be made: the layout was drawn for it.
    static constexpr int DesignWidth = 793;
    static constexpr int DesignHeight = 402;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    // Opens at the size the window last closed at, within the screen and no smaller than
    // the design's.
    void RestoreSize();
    // Places every control for the window's size. At the design size each sits where it was
    // drawn; the grids and the scroll bar take the extra room, the controls beneath them
    // keep their distance to the bottom and their side: the left side's to the left, the
    // right side's to the right, the middle ones in the middle.
    void PlaceControls();
    // The chip kind label at its place, widened and set in a narrow face when the name
    // does not fit the design's width.
    // Where the layout puts things for the window's size and the optional parts shown.
    struct TPlaces {
        int text = 0, panel = 0, address = 0, bar = 0, taller = 0;
        int left = 0, right = 0;  // each grid's room beyond the design's
        int middle = 0;           // the middle controls' shift
        int beyond = 0;           // the right side's controls' shift
    };
    TPlaces Places() const;
    void PlaceKind(int side, const TPlaces& places);
    // The room the optional parts take while shown, and the grids' wider addresses: beside
    // the design's width, and above the grids.
    int ExtraWidth() const;
    // What each grid's address column takes beyond the design's, for a dump whose addresses
    // need more digits than three: the grid widens by it and keeps its data columns whole.
    int AddressRoom() const;
    // Relayout() after the rows' count or the view changed the addresses' width.
    void RelayoutForAddresses();
    int BarHeight() const;
    void CloseClick();

    void Grid1SelectCell(int col, int row) { GridSelectCell(0, col, row); }
    void Grid2SelectCell(int col, int row) { GridSelectCell(1, col, row); }
    void Grid1TopRowChanged(int row) { GridTopRowChanged(0, row); }
    void Grid2TopRowChanged(int row) { GridTopRowChanged(1, row); }
    void Grid1HistoryKey(bool redo) { GridHistoryKey(0, redo); }
    void Grid2HistoryKey(bool redo) { GridHistoryKey(1, redo); }
    void Grid1ClipboardKey(bool paste) { GridClipboardKey(0, paste); }
    void Grid2ClipboardKey(bool paste) { GridClipboardKey(1, paste); }
    void Grid1FileDropped(const QString& path) { OpenFile(0, path); }
    void Grid2FileDropped(const QString& path) { OpenFile(1, path); }
    void Grid1ContextMenu(int col, int row, const QPoint& at) { GridContextMenu(0, col, row, at); }
    void Grid2ContextMenu(int col, int row, const QPoint& at) { GridContextMenu(1, col, row, at); }
    void NextDifferenceKey() { GoToDifference(true); }
    void PreviousDifferenceKey() { GoToDifference(false); }
    void Open1Click() { OpenClick(0); }
    void Open2Click() { OpenClick(1); }
    void Save1Click() { SaveClick(0); }
    void Save2Click() { SaveClick(1); }
    void Clear1Click() { ClearClick(0); }
    void Clear2Click() { ClearClick(1); }
    void OrgClick();
    void SeriesChange();
    void scrBar1Change(int position);
    // How many of the grid rows first .. last (from 1) hold a difference.
    int scrBar1Marks(int first, int last) const;
    QString scrBar1Summary() const;
    void AboutClick();

    void GridSelectCell(int side, int col, int row);
    void OpenClick(int side);
    void SaveClick(int side);
    void ClearClick(int side);
    void GridTopRowChanged(int side, int row);
    void GridHistoryKey(int side, bool redo);
    void GridClipboardKey(int side, bool paste);
    void GridContextMenu(int side, int col, int row, const QPoint& at);
    void GoToDifference(bool forward);

    // What the features ask of the window.
    int CurrentCell(int side) const override;
    std::vector<std::vector<int>> SelectedCells(int side) const override;
    QWidget* MessageParent() override { return this; }
    void ShowCells(int first, int last, int focusSide) override;
    void FocusSide(int side) override;
    void ShowCurrentCell(int side) override;
    int SideOf(const QWidget* widget) const override;
    void ShowOpened(int side) override;
    std::filesystem::path FileOf(int side) const override;
    uint64_t StartAddressOf(int side) const override;
    // The places the features fill.
    void FillBar(QWidget* bar) override;
    void FillPanel(QWidget* panel) override;
    QWidget* FillColumn(int side, const TColumnMaker& make) override;
    void PartsChanged() override { Relayout(); }
    // Places the parts anew after one was shown or hidden, widening or narrowing the window.
    void Relayout();

    TStringGrid* Grid(int side) const { return side == 0 ? Grid1 : Grid2; }
    // The view state's organization changed: the grids and the Organization buttons follow.
    void OrganizationChanged();
    // Each grid's corner shows its current cell, the labels and the layout follow the
    // organization.
    void ApplyOrganization();
    // Both grids move to the cell at address, which becomes the current address.
    void ShowCell(int address);
    // The side's document changed: its status text and the scroll bar's ticks follow.
    void DumpChanged(int side);
    void ShowStatus(int side);
    void ShowKind(int side);

    // The documents and the view state come first: the models and features that watch
    // them go before them.
    TComparison comparison_;
    TViewState state_;
    std::unique_ptr<TDumpTableModel> models_[2];
    std::unique_ptr<TSideActions> actions_;       // copy, paste, swap, take, tooltips
    std::unique_ptr<TChecksumStatus> checksums_;  // the checksums each side's dump carries
    std::unique_ptr<TSideFiles> files_;           // open, save, reload, the unsaved question
    std::unique_ptr<TFindBar> find_;              // go to an address, find bytes or text
    std::unique_ptr<TDifferencePanel> differences_;  // the list of differences, Ctrl+D, and its report
    std::unique_ptr<TTextColumns> textColumns_;   // the characters beside each grid, Ctrl+T
    // What the features put in the places: the bar above the grids, the column beside
    // each grid, the panel at the right edge; their features own them.
    QPointer<QWidget> bar_;
    QPointer<QWidget> columns_[2];
    QPointer<QWidget> panel_;
    int extraWidth_ = 0;     // the room the window was last widened by for the optional parts
    bool aligning_ = false;  // one grid is being scrolled to the other's rows
    bool exiting_ = false;   // EXIT already had its answer
};

// The program's application object. An exception thrown by one of our handlers is caught
// where Qt calls the handler (Guarded.h), so the application needs nothing of its own.
using TApplication = QApplication;

// Sets up fonts, style and title shared by the program and its tests.
void PrepareApplication();

// Opens the files on sides 1 and 2 once the event loop runs, through the same path as OPEN.
void OpenCommandLineFiles(TForm1& form, const QStringList& files);

// Runs the window, with the files the command line named (left first) opened on their
// sides, until it is closed: 0, or 1 when an exception ended the program. The application
// takes its own options (-platform, -style) off argc and argv.
int RunApplication(int argc, char** argv, const QStringList& files);
