#pragma once
// The main window: two hex grids side by side with a shared scroll bar, a status text and
// a chip kind label under each, the organization and series selectors, and the commands.

#include <QApplication>
#include <QWidget>

#include "DumpModel.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QFrame;
class TStringGrid;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    TStringGrid* Grid1;
    TStringGrid* Grid2;
    QScrollBar* scrBar1;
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

private:
    struct TSide {
        TDumpSlot* Slot;
        TStringGrid* Grid;
        QLabel* Info;
        QLabel* Kind;
        QString FileName;  // the last file chosen in this side's open dialog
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
    void Open1Click() { OpenClick(0); }
    void Open2Click() { OpenClick(1); }
    void Save1Click() { SaveClick(0); }
    void Save2Click() { SaveClick(1); }
    void Clear1Click() { ClearClick(0); }
    void Clear2Click() { ClearClick(1); }
    void OrgClick();
    void SeriesChange();
    void scrBar1Change(int position);
    void AboutClick();

    void GridSelectCell(int side, int col, int row);
    void GridGetEditMask(int side, int col, int row, QString& mask);
    void GridSetEditText(int side, int col, int row, const QString& value);
    void GridDrawCell(int side, int col, int row, QColor& colour);
    void OpenClick(int side);
    void SaveClick(int side);
    void ClearClick(int side);

    void ShowLoaded(int side);
    void FillGrid(int side);
    void RepaintGrids();
    TSide& Other(int side) { return sides_[1 - side]; }

    TSide sides_[2];
};

// Shows an exception that escapes an event handler, and lets the program go on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void ShowException(const QString& message);
    bool showing_ = false;
};

extern TForm1* Form1;

// Sets up fonts, style and title shared by the program and its tests.
void PrepareApplication();

int RunApplication(int argc, char** argv);
