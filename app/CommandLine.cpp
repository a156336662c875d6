#include "CommandLine.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "DumpCompare.h"
#include "DumpFileDialogs.h"
#include "CellLayout.h"
#include "Document.h"
#include "DumpFile.h"
#include "Guarded.h"
#include "Main.h"
#include "Paths.h"
#include "ReportFormats.h"
#include "Translations.h"
#include "Version.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>
#endif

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
    QCommandLineOption Format{QStringLiteral("format"),
                              TCommandLineTexts::tr("With --diff: how the comparison is written: text (the default), csv "
                                 "(one row per differing cell, for a spreadsheet) or html (a page to print or "
                                 "attach, the differing cells marked)."),
                              QStringLiteral("FORMAT"), QStringLiteral("text")};
};

void Describe(QCommandLineParser& parser, TOptions& options)
{
    parser.setApplicationDescription(
        TCommandLineTexts::tr("Shows two dumps of serial EEPROM and flash chips (16 bytes to 16 MiB) side by side and "
           "marks where they differ.\nDumps are raw binary (*.bin), Intel HEX, Motorola S-record or hex-dump text "
           "(as hexdump -C or xxd write it)."));
    parser.addOption(options.Help);
    parser.addOption(options.Version);
    parser.addOption(options.Diff);
    parser.addOption(options.Words);
    parser.addOption(options.Format);
    parser.addPositionalArgument(QStringLiteral("LEFT"), TCommandLineTexts::tr("The dump to open on side 1."),
                                 QStringLiteral("[LEFT"));
    parser.addPositionalArgument(QStringLiteral("RIGHT"), TCommandLineTexts::tr("The dump to open on side 2."),
                                 QStringLiteral("[RIGHT]]"));
}

// The arguments as the system gave them: as text for the parser, and as names of files in
// the form each platform names files by (bytes on POSIX, UTF-16 on Windows), so that a
// file whose name no text encoding holds can still be named.
struct TArguments {
    QStringList Texts;
    std::vector<std::filesystem::path> Paths;  // one per text
};

TArguments ReadArguments(int argc, char** argv)
{
    TArguments arguments;
#ifdef _WIN32
    // argv is in the ANSI code page, which cannot name every file; the wide command line can.
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) {
            arguments.Texts << QString::fromWCharArray(wide[i]);
            arguments.Paths.emplace_back(std::wstring(wide[i]));
        }
        LocalFree(wide);
        return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i) {
        arguments.Texts << QString::fromLocal8Bit(argv[i]);
        arguments.Paths.emplace_back(std::string(argv[i]));
    }
    return arguments;
}

// The names among the arguments that the parser takes as positional ones, in their order:
// "-" and whatever follows "--" included, options, the value of --format given as the
// next argument and the program's name left out. No other option takes a value, so every
// other argument is one.
std::vector<std::filesystem::path> PositionalPaths(const TArguments& arguments)
{
    std::vector<std::filesystem::path> paths;
    bool optionsEnded = false;
    for (int i = 1; i < arguments.Texts.size(); ++i) {
        const QString& text = arguments.Texts[i];
        if (!optionsEnded && text == QLatin1String("--"))
            optionsEnded = true;
        else if (!optionsEnded && text == QLatin1String("--format"))
            ++i;
        else if (optionsEnded || text.size() < 2 || !text.startsWith(QLatin1Char('-')))
            paths.push_back(arguments.Paths[static_cast<size_t>(i)]);
    }
    return paths;
}

// Whether an argument before "--" is one of the options the application itself takes off
// the command line (-platform xcb, --style=fusion), which only it can judge; Qt takes them
// with one dash or two.
bool HasApplicationOption(const QStringList& arguments)
{
    static const QStringList Own = {
        QStringLiteral("platform"),  QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),    QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"), QStringLiteral("title"),           QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),      QStringLiteral("display"),            QStringLiteral("name"),
        QStringLiteral("style"),     QStringLiteral("stylesheet"),         QStringLiteral("session"),
        QStringLiteral("reverse"),   QStringLiteral("widgetcount"),        QStringLiteral("qmljsdebugger"),
        QStringLiteral("testability"), QStringLiteral("nograb"),           QStringLiteral("dograb"),
        QStringLiteral("fontengine"), QStringLiteral("dialogs"),           QStringLiteral("visual"),
        QStringLiteral("ncols"),     QStringLiteral("cmap"),               QStringLiteral("sync")};
    for (int i = 1; i < arguments.size(); ++i) {
        QString text = arguments[i];
        if (text == QLatin1String("--"))
            break;
        if (text.size() < 2 || !text.startsWith(QLatin1Char('-')))
            continue;
        text.remove(0, text.startsWith(QLatin1String("--")) ? 2 : 1);
        if (Own.contains(text.section(QLatin1Char('='), 0, 0)))
            return true;
    }
    return false;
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

// A file's name as a message on the terminal gives it: on POSIX the very bytes it was
// given as.
std::string Quoted(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::string name = QString::fromStdWString(path.wstring()).toLocal8Bit().toStdString();
#else
    const std::string& name = path.native();
#endif
    return "\"" + name + "\"";
}

// Reads one side of a --diff; false, with the reason on stderr, when it cannot. A script
// reads the reason in English: no translation is in place before a window would start.
bool ReadSide(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    TDumpRead read = ReadDumpFile(path, false);
    const TLoadResult& result = read.Result;
    if (!result.Ok) {
        std::string why = FaultText(result.Fault).toLocal8Bit().toStdString();
        if (result.Fault.Line > 0)
            why = "line " + std::to_string(result.Fault.Line) + ": " + why;
        Print(stderr, std::string(Program) + ": cannot open " + Quoted(path) + ": " + why + "\n");
        return false;
    }
    // What the comparison rests on, where it is not simply the file's bytes.
    if (result.Filled > 0)
        Print(stderr, std::string(Program) + ": " + Quoted(path) + " does not give " + std::to_string(result.Filled) +
                          (result.Filled == 1 ? " byte" : " bytes") + " below its highest address, compared as FF\n");
    if (result.StartAddress != 0)
        Print(stderr, std::string(Program) + ": " + Quoted(path) + " starts at address " +
                          QString::number(qulonglong(result.StartAddress), 16).toUpper().toStdString() +
                          ", compared from its first byte\n");
    bytes = std::move(read.Bytes);
    return true;
}

int RunDiff(const std::vector<std::filesystem::path>& files, bool words, TReportFormat format)
{
    if (files.size() != 2) {
        Misused(QStringLiteral("--diff needs two files, LEFT and RIGHT"));
        return 2;
    }
    std::vector<uint8_t> leftBytes, rightBytes;
    if (!ReadSide(files[0], leftBytes) || !ReadSide(files[1], rightBytes))
        return 2;
    const TDumpSlot left(std::move(leftBytes)), right(std::move(rightBytes));
    const TOrganization organization = words ? org16 : org8;
#ifdef _WIN32
    // CSV ends its lines with CR LF itself: a console's text mode would double the CR.
    if (format == TReportFormat::Csv)
        _setmode(_fileno(stdout), _O_BINARY);
#endif
    const int differing = WriteReport(std::cout, format, ReportSide(left, 0, FromPath(files[0]), ChipKindsOfSize(left.Count()), organization),
                                      ReportSide(right, 1, FromPath(files[1]), ChipKindsOfSize(right.Count()), organization),
                                      organization);
    if (!std::cout.flush() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Trouble(QStringLiteral("cannot write the comparison"));
        return 2;
    }
    return differing == 0 ? 0 : 1;
}

}  // namespace

int RunWithoutWindow(int argc, char** argv)
{
    QCommandLineParser parser;
    TOptions options;
    Describe(parser, options);
    const TArguments given = ReadArguments(argc, argv);
    const QStringList& arguments = given.Texts;
    const bool parsed = parser.parse(arguments);
    if (parser.isSet(options.Diff)) {
        if (!parsed) {
            Misused(parser.errorText());
            return 2;
        }
        // The files by the names the system gave, which the parser's texts need not hold
        // exactly; the parser still counts them.
        const std::vector<std::filesystem::path> files = PositionalPaths(given);
        if (files.size() != static_cast<size_t>(parser.positionalArguments().size())) {
            Trouble(QStringLiteral("cannot tell the files from the options"));
            return 2;
        }
        const std::optional<TReportFormat> format = ReportFormatNamed(parser.value(options.Format));
        if (!format) {
            Misused(QStringLiteral("--format takes %1, not \"%2\"").arg(ReportFormatNames(), parser.value(options.Format)));
            return 2;
        }
        return RunDiff(files, parser.isSet(options.Words), *format);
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
    // Any other mistake is told here, before a window would need a display.
    if (HasApplicationOption(arguments))
        return -1;
    if (!parsed) {
        Misused(parser.errorText());
        return 2;
    }
    QStringList files;
    if (!CommandLineFiles(arguments, files))
        return 2;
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
    if (parser.isSet(options.Format)) {
        Misused(QStringLiteral("--format goes with --diff"));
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
