#pragma once
// "Save differences...": the report of what differs between the two sides, as plain text
// (the lines of `tarvane_dump --diff`), CSV or an HTML page, in the formats of
// ReportFormats.h, written through the program's atomic save, so that the file appears
// whole or not at all.

#include <QCoreApplication>
#include <QString>

#include "CellLayout.h"
#include "DumpFile.h"
#include "ReportFormats.h"

class QFileDialog;
class QWidget;

// Gives lupdate and tr() the one context of the list of differences and its report.
class TDifferenceListTexts {
    Q_DECLARE_TR_FUNCTIONS(TDifferenceListTexts)
};

// The save dialog's filters, in the order of ReportFormats().
QStringList DifferenceReportFilters();

// The format a report saved to path is written in: a suffix the user typed that names one
// of the formats (.txt, .csv, .html, .htm) decides; otherwise the filter chosen does.
TReportFormat DifferenceReportFormat(const QString& selectedFilter, const QString& path);

// Writes the report of left against right to path in format; the file at path is
// replaced whole, or stays exactly as it was when the save fails.
TSaveResult SaveDifferenceReport(const QString& path, TReportFormat format, const TReportSide& left,
                                 const TReportSide& right, TOrganization organization);

// The save dialog over parent, then the report in the format chosen; a failure is told in
// a message over parent. True once the report is saved.
bool SaveDifferences(QWidget* parent, const TReportSide& left, const TReportSide& right, TOrganization organization);
