#include "CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "DumpCompare.h"
#include "DumpModel.h"
#include "Guarded.h"
#include "Main.h"
#include "Translations.h"
#include "Version.h"

namespace {

const char* const Program = "tarvane_dump";

// Gives lupdate and tr() the context of this file's texts.
class TCommandLineTexts {
    Q_DECLARE_TR_FUNCTIONS(TCommandLineTexts)
};

struct TOptions {
    QCommandLineOption Help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            TCommandLineTexts::tr("Shows this help and ends.")};
    QCommandLineOption Version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               TCommandLineTexts::tr("Shows the version and ends.")};
    QCommandLineOption Diff{QStringLiteral("diff"),
                            TCommandLineTexts::tr("Compares LEFT and RIGHT without a window: one line per differing byte "
                               "(address, left, right, in hex), then a summary. Exit status 0 when "
                               "they are the same, 1 when they differ, 2 on trouble.")};
    QCommandLineOption Words{QStringLiteral("words"),
                             TCommandLineTexts::tr("With --diff: compares 16-bit words (high byte first) instead of bytes.")};
};

void Describe(QCommandLineParser& parser, TOptions& options)
{
    parser.setApplicationDescription(
        TCommandLineTexts::tr("Shows two dumps of serial EEPROM chips side by side and marks where they differ.\n"
           "Dumps are raw binary (*.bin), Intel HEX or Motorola S-record files."));
    parser.addOption(options.Help);
    parser.addOption(options.Version);
    parser.addOption(options.Diff);
    parser.addOption(options.Words);
    parser.addPositionalArgument(QStringLiteral("LEFT"), TCommandLineTexts::tr("The dump to open on side 1."),
                                 QStringLiteral("[LEFT"));
    parser.addPositionalArgument(QStringLiteral("RIGHT"), TCommandLineTexts::tr("The dump to open on side 2."),
                                 QStringLiteral("[RIGHT]]"));
}

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Print(FILE* to, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), to);
}

void Trouble(const QString& message)
{
    Print(stderr, std::string(Program) + ": " + message.toLocal8Bit().toStdString() + "\n");
}

// A command line that makes no sense: what is wrong, and where to read more.
void Misused(QString message)
{
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    Trouble(message + QStringLiteral("; see --help"));
}

std::string Quoted(const QString& path)
{
    return "\"" + path.toLocal8Bit().toStdString() + "\"";
}

// Reads one side of a --diff; false, with the reason on stderr, when it cannot.
bool ReadSide(const QString& path, std::vector<unsigned char>& bytes)
{
    const TLoadResult result = ReadDumpFile(path.toLocal8Bit().toStdString(), bytes);
    if (!result.Ok) {
        std::string why = result.Error;
        if (result.Line > 0)
            why = "line " + std::to_string(result.Line) + ": " + why;
        Print(stderr, std::string(Program) + ": cannot open " + Quoted(path) + ": " + why + "\n");
        return false;
    }
    // What the comparison rests on, where it is not simply the file's bytes.
    if (result.Filled > 0)
        Print(stderr, std::string(Program) + ": " + Quoted(path) + " does not give " + std::to_string(result.Filled) +
                          (result.Filled == 1 ? " byte" : " bytes") + " below its highest address, compared as FF\n");
    if (result.Truncated)
        Print(stderr, std::string(Program) + ": " + Quoted(path) + " is longer than " + std::to_string(MaxDumpBytes) +
                          " bytes: only its first " + std::to_string(MaxDumpBytes) + " are compared\n");
    return true;
}

int RunDiff(const QStringList& files, bool words)
{
    if (files.size() != 2) {
        Misused(QStringLiteral("--diff needs two files, LEFT and RIGHT"));
        return 2;
    }
    std::vector<unsigned char> left, right;
    if (!ReadSide(files[0], left) || !ReadSide(files[1], right))
        return 2;
    const TDumpDiff diff = CompareDumps(left, right, words);
    std::string out;
    for (const std::string& line : diff.Lines)
        out += line + "\n";
    out += diff.Summary + "\n";
    Print(stdout, out);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Trouble(QStringLiteral("cannot write the comparison"));
        return 2;
    }
    return diff.Differing == 0 ? 0 : 1;
}

}  // namespace

int RunWithoutWindow(int argc, char** argv)
{
    QCommandLineParser parser;
    TOptions options;
    Describe(parser, options);
    const QStringList arguments = Arguments(argc, argv);
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(options.Diff)) {
        if (!parsed) {
            Misused(parser.errorText());
            return 2;
        }
        return RunDiff(parser.positionalArguments(), parser.isSet(options.Words));
    }
    if (parser.isSet(options.Help)) {
        // The usage line names the program as it was started, which needs the application;
        // the texts are made again once the user's language is in place.
        QCoreApplication app(argc, argv);
        InstallTranslations();
        QCommandLineParser help;
        TOptions translated;
        Describe(help, translated);
        Print(stdout, (help.helpText() + QLatin1Char('\n') +
                       TCommandLineTexts::tr("Example: %1 --diff good.hex bad.bin > differences.txt").arg(QLatin1String(Program)) +
                       QLatin1Char('\n'))
                          .toLocal8Bit()
                          .toStdString());
        return 0;
    }
    if (parser.isSet(options.Version)) {
        Print(stdout, std::string("Tarvane_dump ") + TARVANE_VERSION + "\n");
        return 0;
    }
    // An option this parser does not know may be one of Qt's own (-platform, -style), which
    // only the application takes off the command line: the window path judges it then.
    if (parsed) {
        QStringList files;
        if (!CommandLineFiles(arguments, files))
            return 2;
    }
    return -1;
}

bool CommandLineFiles(const QStringList& arguments, QStringList& files)
{
    QCommandLineParser parser;
    TOptions options;
    Describe(parser, options);
    if (!parser.parse(arguments)) {
        Misused(parser.errorText());
        return false;
    }
    if (parser.isSet(options.Words)) {
        Misused(QStringLiteral("--words goes with --diff"));
        return false;
    }
    if (parser.positionalArguments().size() > 2) {
        Misused(QStringLiteral("at most two files, LEFT and RIGHT"));
        return false;
    }
    files = parser.positionalArguments();
    return true;
}

void OpenCommandLineFiles(TForm1& form, const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Once the window shows: a message about a file that cannot be opened then has a
    // window to stand over.
    QPointer<TForm1> window(&form);
    QTimer::singleShot(0, &form, Guarded([window, files] {
        for (int side = 0; side < files.size() && window; ++side)
            // The full path, as the open dialog gives it, for the status line.
            window->OpenFile(side, QFileInfo(files[side]).absoluteFilePath());
    }));
}
