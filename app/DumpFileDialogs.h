#pragma once
// The file formats as the open and save dialogs offer them, and the messages that follow
// an open.

#include <QString>

#include "DumpFormats.h"
#include "DumpModel.h"

class QFileDialog;

// "Бинарный файл (*.BIN)" first, as dumps have always been kept, then the load files;
// the open dialog also lists all files. In the save dialog, the chosen filter sets the
// suffix a name typed without one gets.
void PrepareFormatFilters(QFileDialog& dialog, bool open);

// The format a save writes: a load-file filter chosen decides, or else the extension typed.
// A name ending in .bin is always raw binary, since such a file always opens as raw binary.
TDumpFormat SaveFormat(const QString& selectedFilter, const QString& path);

// What went wrong when path could not be opened on the side, in a sentence.
QString OpenFailureText(const QString& path, const TLoadResult& result, int side);

// What the user should know about a dump that did load: bytes filled in, data left out.
// Empty when there is nothing to say.
QString OpenNoticeText(const QString& path, const TLoadResult& result);
