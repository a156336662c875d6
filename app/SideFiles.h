#pragma once
// The files behind the two sides: OPEN and SAVE with their dialogs and messages, the
// reload the file watch offers, and the question before unsaved changes are lost. Reading
// and writing is the dump model's; this is what the user sees of it.

#include <filesystem>

#include <QObject>
#include <QString>

#include "Document.h"

class QMenu;
class TFileWatch;
class TSideView;

class TSideFiles : public QObject {
    Q_OBJECT
public:
    TSideFiles(TDumpSlot& left, TDumpSlot& right, TSideView& view, QObject* parent = nullptr);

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

private:
    // Keeps the backup due before a save of the side replaces path; false, with a message,
    // when it cannot be made. backup is set to its name, or left empty when none is due.
    bool BackupBeforeSave(int side, const QString& path, QString& backup);
    // When path is the file the side stands for and holds a longer dump than the side
    // now does, asks before a save makes it shorter; true when the save may go on.
    bool ShorteningAllowed(int side, const QString& path);

    TDumpSlot* dumps_[2];
    // The file the side was last opened from while no save has replaced it yet; empty
    // once one has (or before any opening).
    std::filesystem::path backupDue_[2];
    TSideView& view_;
    TFileWatch* watch_;
};
