#pragma once
// A side's status line: the file in quotes, " open: ", the byte count, " byte read" and the
// unsaved marker. The count and the marker always show: a path too long for the line is
// shortened in its middle, where its folders are, keeping its start and its file name.

#include <QString>

class QFontMetrics;

QString StatusLine(const QString& path, int count, bool modified, const QFontMetrics& metrics, int width);
