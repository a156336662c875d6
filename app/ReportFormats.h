#pragma once
// The formats a difference report is written in, listed once: the name --format takes,
// the save dialog's filter and suffixes, and the writer of core/DifferenceReport.h each
// stands for. A report is in English however it is made, from the command line for a
// script or from the window's "Save differences...": the page a Russian window saves is
// the page `--diff --format html` prints, words, verdicts and all.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "DifferenceReport.h"
#include "CellLayout.h"
#include "Document.h"

// Gives lupdate and tr() the context of the formats' names in the save dialog.
class TReportFormatTexts {
    Q_DECLARE_TR_FUNCTIONS(TReportFormatTexts)
};

enum class TReportFormat { Text, Csv, Html };

struct TReportFormatInfo {
    TReportFormat Format;
    const char* Name;                   // as --format takes it
    const char* Label;                  // the save dialog's name for it, translated by TReportFormatTexts
    std::vector<const char*> Suffixes;  // the first is given to a name typed without one
};

// Every format, text first: the default of --format and the first filter of the dialog.
const std::vector<TReportFormatInfo>& ReportFormats();
const TReportFormatInfo& ReportFormatInfo(TReportFormat format);

// The format --format names; none for a name that is no format's.
std::optional<TReportFormat> ReportFormatNamed(const QString& name);

// The names --format takes, as a sentence lists them: "text, csv or html".
QString ReportFormatNames();

// The save dialog's filter for the format, e.g. "Text (*.txt)", in the user's language.
QString ReportFilter(const TReportFormatInfo& info);

// Writes the report of left against right in format; returns how many cells differ.
int WriteReport(std::ostream& out, TReportFormat format, const TReportSide& left, const TReportSide& right,
                TOrganization organization);

// One side (0 or 1) of a report: the file's name as given (a side with no file is
// "side N"), marked when the dump holds changes the file does not, the chips named by
// chipKinds, and the verdict on its checksums, all in the report's English.
TReportSide ReportSide(const TDumpSlot& dump, int side, const QString& name, const std::string& chipKinds,
                       TOrganization organization);
