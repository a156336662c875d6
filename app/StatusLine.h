#pragma once
// A side's status line: the file in quotes, " open: ", the byte count, " byte read" and the
// unsaved marker; once the side was saved to the file, " saved: ", the count and " byte
// written"; after CLEAR, that the table is cleared (its data stay, and SAVE writes them).
// The count and the marker always show: a path too long for the line is shortened in its
// middle, where its folders are, keeping its start and its file name.

#include <QString>

class QFontMetrics;

QString StatusLine(const QString& path, int count, bool modified, bool saved, bool cleared, const QFontMetrics& metrics,
                   int width);
