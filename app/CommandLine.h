#pragma once
// The command line, read once: tarvane_dump [LEFT [RIGHT]] opens the files on their sides
// once the window shows; --help and --version print and end; --diff LEFT RIGHT [--words]
// [--format text|csv|html] compares two dumps for a script, writes the comparison to
// stdout and ends with cmp's status (0 same, 1 different, 2 trouble); --fields LEFT
// [RIGHT] prints what they hold field by field, and for two the fields that differ. QtCore alone: what
// runs without a window needs no display, and links nothing of one.

#include <filesystem>
#include <ostream>
#include <vector>

#include <QString>
#include <QStringList>

#include "ReportFormats.h"

// What a command line asks for.
struct TCommandLine {
    enum class TRun { Window, Help, Version, Diff, Fields, Misused };
    TRun Run = TRun::Window;
    QString Started;  // the program's name as it was started, for the usage line
    // The files named, left first: as texts for the window, and in the form the system
    // named them (bytes on POSIX, UTF-16 on Windows) for --diff, which no text encoding
    // need hold.
    QStringList Files;
    std::vector<std::filesystem::path> Paths;
    bool Words = false;                          // --diff --words
    TReportFormat Format = TReportFormat::Text;  // --diff --format
    // What makes no sense, when Run is Misused, in the English a script reads.
    QString Misuse;

    bool OpensWindow() const { return Run == TRun::Window; }
};

// Reads the command line as the system gave it; on Windows its wide form, which can name
// every file. Qt's own options for the window (-platform, -style fusion...) are passed
// over with their values, for the application to take.
TCommandLine ReadCommandLine(int argc, char** argv);
// The same from the arguments as texts, the program's name first.
TCommandLine ReadCommandLine(const QStringList& arguments);

// Runs a command line that opens no window and returns the exit status: the help, the
// version, the comparison of --diff on out with what it rests on on err, or what is wrong
// on err with status 2. Needs no application object and makes none but for --help.
int RunWithoutWindow(const TCommandLine& commandLine, std::ostream& out, std::ostream& err);
// The same on stdout and stderr: the one place that writes to the console.
int RunWithoutWindow(const TCommandLine& commandLine);
