#pragma once
// The main window: two hex grids side by side with a shared scroll bar, a status text and
// a chip kind label under each, the organization and series selectors, and the commands.

#include <QApplication>
#include <QWidget>

#include "Differences.h"
#include "DumpModel.h"
#include "EditHistory.h"
#include "MarkedScrollBar.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QFrame;
class TFileWatch;
class TSideActions;
class TStringGrid;

class TForm1 : public QWidget {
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

    int OrgItemIndex() const;
    void SetOrgItemIndex(int index);
    TOrganization Organization() const;
    // Opens path on the side as OPEN does once its dialog has named the file; askFirst
    // false when the user has already said the side's unsaved changes may go.
    void OpenFile(int side, const QString& path, bool askFirst = true);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class TSideActions;
    friend class TFileWatch;
    struct TSide {
        TDumpSlot* Slot;
        TStringGrid* Grid;
        QLabel* Info;
        QLabel* Kind;
        QString FileName;  // the file the side was last opened from or saved to
        TEditHistory History;
    };

    void FormCreate();
    void CloseClick();

    void Grid1SelectCell(int col, int row) { GridSelectCell(0, col, row); }
    void Grid2SelectCell(int col, int row) { GridSelectCell(1, col, row); }
    void Grid1GetEditMask(int col, int row, QString& mask) { GridGetEditMask(0, col, row, mask); }
    void Grid2GetEditMask(int col, int row, QString& mask) { GridGetEditMask(1, col, row, mask); }
    void Grid1SetEditText(int col, int row, const QString& value) { GridSetEditText(0, col, row, value); }
    void Grid2SetEditText(int col, int row, const QString& value) { GridSetEditText(1, col, row, value); }
    void Grid1DrawCell(int col, int row, QColor& colour) { GridDrawCell(0, col, row, colour); }
    void Grid2DrawCell(int col, int row, QColor& colour) { GridDrawCell(1, col, row, colour); }
    void Grid1TopRowChanged(int row) { GridTopRowChanged(0, row); }
    void Grid2TopRowChanged(int row) { GridTopRowChanged(1, row); }
    void Grid1HistoryKey(bool redo) { GridHistoryKey(0, redo); }
    void Grid2HistoryKey(bool redo) { GridHistoryKey(1, redo); }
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
    void scrBar1GetMarks(QVector<int>& rows);
    void scrBar1GetSummary(QString& text);
    void AboutClick();

    void GridSelectCell(int side, int col, int row);
    void GridGetEditMask(int side, int col, int row, QString& mask);
    void GridSetEditText(int side, int col, int row, const QString& value);
    void GridDrawCell(int side, int col, int row, QColor& colour);
    void OpenClick(int side);
    void SaveClick(int side);
    void ClearClick(int side);
    void GridTopRowChanged(int side, int row);
    void GridHistoryKey(int side, bool redo);
    void GridContextMenu(int side, int col, int row, const QPoint& at);
    void TakeFromOther(int side);
    // What taking the other side's values into the side's selected cells would do.
    TEditStep TakeFromOtherStep(int side);
    void GoToDifference(bool forward);
    // What the side's grid shows, for the comparison of the two sides.
    TShownGrid Shown(int side);
    // Asks whether the unsaved changes of sides first..last may be lost; true when there
    // are none or the user says so.
    bool DiscardAllowed(int first, int last);

    // The checksums a side's dump carries (app/ChecksumStatus.cpp): the status's second
    // line, the tooltip's note on differing checksum bytes, and the fix as one undo step.
    QString ChecksumLine(int side);
    QString ChecksumNote();
    void AddChecksumFix(QMenu& menu, int side);
    void FixChecksums(int side);

    void ShowLoaded(int side);
    void ShowStatus(int side);
    // The side's data were changed in place: its grid, the marks, the ticks and its status.
    void ShowChanged(int side);
    void FillGrid(int side);
    void RepaintGrids();
    TSide& Other(int side) { return sides_[1 - side]; }

    TSide sides_[2];
    TSideActions* actions_ = nullptr;  // copy, paste, swap, tooltips
    TFileWatch* watch_ = nullptr;      // notices the sides' files changed by other programs
    bool aligning_ = false;   // one grid is being scrolled to the other's rows
    bool exiting_ = false;    // EXIT already had its answer
};

// The program's application object. An exception thrown by one of our handlers is caught
// where Qt calls the handler (Guarded.h), so the application needs nothing of its own.
using TApplication = QApplication;

extern TForm1* Form1;

// Sets up fonts, style and title shared by the program and its tests.
void PrepareApplication();

int RunApplication(int argc, char** argv);
