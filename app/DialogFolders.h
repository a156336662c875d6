#pragma once
// Each side's open and save dialogs start in the folder that side last opened or saved a
// file in, in this run or an earlier one; its open dialog also starts with the filter it last had.
// The window's size is kept with them.

class QFileDialog;
class QSize;
class QString;

// Where the side's dialogs are to start: its last folder while that still exists, otherwise
// the working folder (never the folder Qt's dialog last showed, which may be the other side's).
QString SideFolder(int side);

// The side has just opened or saved path.
void RememberSideFolder(int side, const QString& path);

// Points the dialog at the side's folder, with file picked in it when file lies there.
void StartInSideFolder(QFileDialog& dialog, int side, const QString& file);

// The name (see FilterName) of the filter the side's open dialog last had, in this run or
// an earlier one; empty when none was kept.
QString SideOpenFilter(int side);
void RememberSideOpenFilter(int side, const QString& name);

// The size the window last closed at, as kept; an invalid size when none was. The window
// brings it within its own bounds.
QSize RememberedWindowSize();
void RememberWindowSize(const QSize& size);
