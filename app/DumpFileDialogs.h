#pragma once
// The file formats as the open and save dialogs offer them, and the messages that follow
// an open or a save, worded from the faults the dump model reports.

#include <QFileDialog>
#include <QString>

#include "DumpFormats.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "FaultText.h"
#include "Faults.h"

// The dump files' open (or save) dialog. Qt's own, since a desktop's native one may match
// the filters by case and hide dump.bin behind "*.BIN"; a save asks before replacing a file.
// The open dialog lists every file the program opens first, then "Бинарный файл (*.BIN)",
// the load files, hex-dump text and all files; the save dialog the binary filter, the load
// files and hex-dump text, as the format table lists them. chosen, a name FilterName gave,
// selects that filter; otherwise the first is.
//
// A name typed that names a file stands for that file, with or without an extension: a
// dump written by dd or a programmer's software often has none. In a save, a name without
// one that names no file gets the suffix of the chosen filter's format; an open takes the
// name as typed.
class TDumpFileDialog : public QFileDialog {
public:
    TDumpFileDialog(QWidget* parent, AcceptMode mode, const QString& chosen = QString());

    void accept() override;

private:
    // The name the dialog is to take for typed, the text of its name field.
    QString Completed(const QString& typed) const;
};

// The name a selected filter of the open (or save) dialog is remembered by; empty for none.
QString FilterName(const QString& selectedFilter, bool open);

// The name of the filter that lists files in format.
QString FilterName(TDumpFormat format);

// The format a save writes: a load-file filter chosen decides, or else the extension typed.
// A name ending in .bin is always raw binary, since such a file always opens as raw binary.
TDumpFormat SaveFormat(const QString& selectedFilter, const QString& path);

// What went wrong when path could not be opened on the side (0 or 1), in a sentence.
QString OpenFailureText(const QString& path, const TLoadResult& result, int side);

// What the user should know about a dump that did load: bytes filled in, data left out.
// Empty when there is nothing to say.
QString OpenNoticeText(const QString& path, const TLoadResult& result);

// What went wrong when the dump could not be saved to path, in a sentence that says the
// file already there is unchanged.
QString SaveFailureText(const QString& path, const TSaveResult& result);
