#pragma once
// The files behind the two sides: OPEN and SAVE with their dialogs and messages, the
// reload the file watch offers, and the question before unsaved changes are lost. Reading
// and writing is the dump model's; this is what the user sees of it.

#include <QObject>
#include <QString>

#include "DumpModel.h"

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
    // SAVE: the side's save dialog, then the file it names, in the format it chose.
    void Save(int side);
    // Asks whether the unsaved changes of sides first..last may be lost; true when there
    // are none or the user says so.
    bool DiscardAllowed(int first, int last);

private:
    TDumpSlot* dumps_[2];
    TSideView& view_;
    TFileWatch* watch_;
};
