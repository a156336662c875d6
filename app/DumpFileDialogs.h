#pragma once
// The file formats as the open and save dialogs offer them, and the messages that follow
// an open or a save, worded from the faults the dump model reports.

#include <QString>

#include "DumpFormats.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "Faults.h"

class QFileDialog;

// The open dialog lists every file the program opens first, then "Бинарный файл (*.BIN)",
// the load files, hex-dump text and all files; the save dialog starts with the binary filter,
// as dumps have always been kept, then the load files and hex-dump text. chosen, a name
// FilterName gave, selects that filter; otherwise the first is. In the save dialog, the
// chosen filter sets the suffix a name typed without one gets.
void PrepareFormatFilters(QFileDialog& dialog, bool open, const QString& chosen = QString());

// The name a selected filter of the open (or save) dialog is remembered by; empty for none.
QString FilterName(const QString& selectedFilter, bool open);

// The format a save writes: a load-file filter chosen decides, or else the extension typed.
// A name ending in .bin is always raw binary, since such a file always opens as raw binary.
TDumpFormat SaveFormat(const QString& selectedFilter, const QString& path);

// What went wrong, as a phrase in the user's language that a message goes on from: a
// load file's fault (without its line), a limit, or the system's own reason as it gives it.
QString FaultText(const TFaultInfo& fault);

// What went wrong when path could not be opened on the side (0 or 1), in a sentence.
QString OpenFailureText(const QString& path, const TLoadResult& result, int side);

// What the user should know about a dump that did load: bytes filled in, data left out.
// Empty when there is nothing to say.
QString OpenNoticeText(const QString& path, const TLoadResult& result);

// What went wrong when the dump could not be saved to path, in a sentence that says the
// file already there is unchanged.
QString SaveFailureText(const QString& path, const TSaveResult& result);
