#pragma once
// The command line: tarvane_dump [LEFT [RIGHT]] opens the files on their sides once the
// window shows; --help and --version print and end; --diff LEFT RIGHT [--words]
// [--format text|csv|html] compares two dumps for a script, writes the comparison to
// stdout and ends with cmp's status (0 same, 1 different, 2 trouble).

#include <QStringList>

class TForm1;

// Runs what needs no window: --help, --version, --diff, and a command line that makes no
// sense. Returns the exit status, or -1 when the window is to run. Makes no QApplication,
// so it works with no display at all.
int RunWithoutWindow(int argc, char** argv);

// The files to open, left first, from the arguments the application leaves (Qt's own
// options taken off). False, with the reason on stderr, for a command line that makes no sense.
bool CommandLineFiles(const QStringList& arguments, QStringList& files);

// Opens the files on sides 1 and 2 once the event loop runs, through the same path as OPEN.
void OpenCommandLineFiles(TForm1& form, const QStringList& files);
