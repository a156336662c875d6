#pragma once
// The files behind the two sides: OPEN and SAVE with their dialogs and messages, the
// reload the file watch offers, and the question before unsaved changes are lost. Reading
// and writing is the dump model's; this is what the user sees of it.

#include <filesystem>

#include <QObject>
#include <QString>

#include "Document.h"
#include "SideFile.h"

class QMenu;
class TComparison;
class TFileWatch;
class TSideView;

class TSideFiles : public QObject {
    Q_OBJECT
public:
    TSideFiles(TComparison& sides, TSideView& view, QObject* parent = nullptr);

    // OPEN: the side's open dialog, then the file it names. A cancelled dialog shows the
    // side's data again.
    void Open(int side);
    // Opens path on the side as OPEN does once its dialog has named the file; askFirst
    // false when the user has already said the side's unsaved changes may go.
    void OpenFile(int side, const QString& path, bool askFirst = true);
    // SAVE: the side's save dialog, then the file it names, in the format it chose; true
    // once the side is saved.
    bool Save(int side);
    // Asks whether the unsaved changes of sides first..last may be lost; true when there
    // are none, the user says so, or the user chooses Save and each changed side is saved
    // (a save cancelled or failed keeps the action from going on).
    bool DiscardAllowed(int first, int last);
    // Adds the setting "Keep a backup of the file replaced" to a grid's menu.
    void AddBackupSetting(QMenu& menu);
    // Whether the first SAVE over the file a side was opened from keeps that file as a
    // backup beside it (see KeepBackup); on unless turned off, also in later runs.
    static bool KeepsBackups();
    static void SetKeepsBackups(bool keep);
    // The file the side stands for.
    const TSideFile& File(int side) const { return files_[side]; }

private:
    // A save over the file the side stands for keeps the format the side has it in,
    // whatever its name says, when the dialog's filter leaves the format to the name; a
    // filter that asks for another format is asked about first. format is set to the
    // format to write; true when the save may go on.
    bool FormatAllowed(int side, const QString& path, const QString& filter, TDumpFormat& format);
    // When the file the side stands for holds other contents than the side last read or
    // wrote (another program's, the other side's save), asks before a save replaces them,
    // saying so when they are a longer dump; true when the save may go on.
    bool OverwriteAllowed(int side, const QString& path);

    TComparison& sides_;
    TSideFile files_[2];
    TSideView& view_;
    TFileWatch* watch_;
};
