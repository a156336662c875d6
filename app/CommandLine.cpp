#include "CommandLine.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "DumpCompare.h"
#include "DumpFile.h"
#include "FaultText.h"
#include "FieldsReport.h"
#include "Paths.h"
#include "Terminal.h"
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

// The options the application itself takes off the command line for the window, and
// whether each takes the next argument as its value, as Qt reads them. They are not this
// program's to judge, but their values are no files to open.
struct TApplicationOption {
    const char* Name;
    bool TakesValue;
};

const TApplicationOption ApplicationOptions[] = {
    {"platform", true},     {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},        {"qwindowtitle", true},  {"title", true},
    {"qwindowicon", true},  {"icon", true},               {"display", true},       {"name", true},
    {"style", true},        {"stylesheet", true},         {"session", true},       {"qmljsdebugger", true},
    {"reverse", false},     {"widgetcount", false},       {"testability", false},  {"nograb", false},
    {"dograb", false},      {"sync", false}};

struct TOptions {
    QCommandLineOption Help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            TCommandLineTexts::tr("Shows this help and ends.")};
    QCommandLineOption Version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               TCommandLineTexts::tr("Shows the version and ends.")};
    QCommandLineOption Diff{QStringLiteral("diff"),
                            TCommandLineTexts::tr("Compares LEFT and RIGHT without a window: one line per differing byte "
                               "(address, left, right, in hex), then a summary. Exit status 0 when "
                               "they are the same, 1 when they differ, 2 on trouble.")};
    QCommandLineOption Fields{QStringLiteral("fields"),
                              TCommandLineTexts::tr("Prints what LEFT (and RIGHT) hold field by field without a window: "
                                 "SPD, EDID, USB bridge setup or flash descriptor, each field's name, value and bytes; "
                                 "for two files, then the fields that differ side by side. Exit status 0, 1 when two "
                                 "files' fields differ, 2 on trouble.")};
    QCommandLineOption Words{QStringLiteral("words"),
                             TCommandLineTexts::tr("With --diff: compares 16-bit words (high byte first) instead of bytes.")};
    QCommandLineOption Format{QStringLiteral("format"),
                              TCommandLineTexts::tr("With --diff: how the comparison is written: text (the default), csv "
                                 "(one row per differing cell, for a spreadsheet) or html (a page to print or "
                                 "attach, the differing cells marked)."),
                              QStringLiteral("FORMAT"), QString::fromLatin1(ReportFormats().front().Name)};
};

void Describe(QCommandLineParser& parser, TOptions& options)
{
    parser.setApplicationDescription(
        TCommandLineTexts::tr("Shows two dumps of serial EEPROM and flash chips (16 bytes to 16 MiB) side by side and "
           "marks where they differ.\nDumps are raw binary (*.bin), Intel HEX, Motorola S-record or hex-dump text "
           "(as hexdump -C or xxd write it)."));
    // Qt's own options come with one dash (-platform, -style): each dash word is an option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(options.Help);
    parser.addOption(options.Version);
    parser.addOption(options.Diff);
    parser.addOption(options.Fields);
    parser.addOption(options.Words);
    parser.addOption(options.Format);
    for (const TApplicationOption& own : ApplicationOptions) {
        QCommandLineOption option(QString::fromLatin1(own.Name));
        if (own.TakesValue)
            option.setValueName(QStringLiteral("VALUE"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("LEFT"), TCommandLineTexts::tr("The dump to open on side 1."),
                                 QStringLiteral("[LEFT"));
    parser.addPositionalArgument(QStringLiteral("RIGHT"), TCommandLineTexts::tr("The dump to open on side 2."),
                                 QStringLiteral("[RIGHT]]"));
}

// The arguments as the system gave them: as text for the parser, and as names of files in
// the form each platform names files by, so that a file whose name no text encoding holds
// can still be named.
struct TArguments {
    QStringList Texts;
    std::vector<std::filesystem::path> Paths;  // one per text
};

TArguments SystemArguments(int argc, char** argv)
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

// A command line that makes no sense: what is wrong, and no files.
TCommandLine Misused(const TCommandLine& read, const QString& message)
{
    TCommandLine misused;
    misused.Run = TCommandLine::TRun::Misused;
    misused.Started = read.Started;
    misused.Misuse = message;
    return misused;
}

TCommandLine Read(const TArguments& given)
{
    QCommandLineParser parser;
    TOptions options;
    Describe(parser, options);
    const bool parsed = parser.parse(given.Texts);
    TCommandLine commandLine;
    commandLine.Started = given.Texts.value(0, QLatin1String(Program));
    commandLine.Files = parser.positionalArguments();
    // Each file by the name the system gave, which its text need not hold exactly: the
    // texts are the arguments' own, found in their order.
    int at = 1;
    for (const QString& file : commandLine.Files) {
        while (at < given.Texts.size() && given.Texts[at] != file)
            ++at;
        commandLine.Paths.push_back(at < given.Texts.size() ? given.Paths[static_cast<size_t>(at++)] : ToPath(file));
    }

    if (parser.isSet(options.Diff)) {
        if (!parsed)
            return Misused(commandLine, parser.errorText());
        const std::optional<TReportFormat> format = ReportFormatNamed(parser.value(options.Format));
        if (!format)
            return Misused(commandLine, QStringLiteral("--format takes %1, not \"%2\"").arg(ReportFormatNames(), parser.value(options.Format)));
        if (commandLine.Files.size() != 2)
            return Misused(commandLine, QStringLiteral("--diff needs two files, LEFT and RIGHT"));
        commandLine.Run = TCommandLine::TRun::Diff;
        commandLine.Words = parser.isSet(options.Words);
        commandLine.Format = *format;
        return commandLine;
    }
    if (parser.isSet(options.Fields)) {
        if (!parsed)
            return Misused(commandLine, parser.errorText());
        if (parser.isSet(options.Words) || parser.isSet(options.Format))
            return Misused(commandLine, QStringLiteral("--words and --format go with --diff, not --fields"));
        if (commandLine.Files.empty() || commandLine.Files.size() > 2)
            return Misused(commandLine, QStringLiteral("--fields needs one or two files, LEFT [RIGHT]"));
        commandLine.Run = TCommandLine::TRun::Fields;
        return commandLine;
    }
    if (parser.isSet(options.Help)) {
        commandLine.Run = TCommandLine::TRun::Help;
        return commandLine;
    }
    if (parser.isSet(options.Version)) {
        commandLine.Run = TCommandLine::TRun::Version;
        return commandLine;
    }
    if (!parsed)
        return Misused(commandLine, parser.errorText());
    if (parser.isSet(options.Words))
        return Misused(commandLine, QStringLiteral("--words goes with --diff"));
    if (parser.isSet(options.Format))
        return Misused(commandLine, QStringLiteral("--format goes with --diff"));
    if (commandLine.Files.size() > 2)
        return Misused(commandLine, QStringLiteral("at most two files, LEFT and RIGHT"));
    return commandLine;
}

// Text for the terminal: the locale's bytes on POSIX, UTF-8 on Windows (Terminal.h).
std::string Local(const QString& text)
{
#ifdef _WIN32
    return text.toUtf8().toStdString();
#else
    return text.toLocal8Bit().toStdString();
#endif
}

// A file's name as a message on the terminal gives it: on POSIX the very bytes it was
// given as.
std::string Quoted(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::string name = Local(QString::fromStdWString(path.wstring()));
#else
    const std::string& name = path.native();
#endif
    return "\"" + name + "\"";
}

// Reads one side of a --diff; false, with the reason on err, when it cannot. A script
// reads the reason in English: no translation is in place without a window.
bool ReadSide(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::ostream& err)
{
    TDumpRead read = ReadDumpFile(path, false);
    const TLoadResult& result = read.Result;
    if (!result.Ok) {
        std::string why = Local(FaultText(result.Fault));
        if (result.Fault.Line > 0)
            why = "line " + std::to_string(result.Fault.Line) + ": " + why;
        err << Program << ": cannot open " << Quoted(path) << ": " << why << "\n";
        return false;
    }
    // What the comparison rests on, where it is not simply the file's bytes.
    if (result.Filled > 0)
        err << Program << ": " << Quoted(path) << " does not give " << result.Filled
            << (result.Filled == 1 ? " byte" : " bytes") << " below its highest address, compared as FF\n";
    if (result.StartAddress != 0)
        err << Program << ": " << Quoted(path) << " starts at address "
            << Local(QString::number(qulonglong(result.StartAddress), 16).toUpper()) << ", compared from its first byte\n";
    bytes = std::move(read.Bytes);
    return true;
}

int RunDiff(const TCommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    std::vector<uint8_t> leftBytes, rightBytes;
    if (!ReadSide(commandLine.Paths[0], leftBytes, err) || !ReadSide(commandLine.Paths[1], rightBytes, err))
        return 2;
    const TDumpSlot left(std::move(leftBytes)), right(std::move(rightBytes));
    const TOrganization organization = commandLine.Words ? org16 : org8;
    // The page names each file as it was given.
    const int differing =
        WriteReport(out, commandLine.Format,
                    ReportSide(left, 0, FromPath(commandLine.Paths[0]), ChipKindsOfSize(left.Count()), organization),
                    ReportSide(right, 1, FromPath(commandLine.Paths[1]), ChipKindsOfSize(right.Count()), organization),
                    organization);
    if (!out.flush()) {
        err << Program << ": cannot write the comparison\n";
        return 2;
    }
    return differing == 0 ? 0 : 1;
}

// Each side's fields, then for two the differing ones side by side.
int RunFields(const TCommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    std::vector<std::optional<TDumpFields>> sides;
    for (const std::filesystem::path& path : commandLine.Paths) {
        std::vector<uint8_t> bytes;
        if (!ReadSide(path, bytes, err))
            return 2;
        sides.push_back(DecodeFields(bytes));
        WriteFieldsText(out, Quoted(path), sides.back());
        out << "\n";
    }
    const int differing = sides.size() == 2 ? WriteFieldDifferencesText(out, sides[0], sides[1]) : 0;
    if (!out.flush()) {
        err << Program << ": cannot write the fields\n";
        return 2;
    }
    return differing == 0 ? 0 : 1;
}

void WriteHelp(const QString& started, std::ostream& out)
{
    // The usage line names the program as it was started, which the parser takes from the
    // application; the texts are made once the user's language is in place.
    QByteArray name = started.toLocal8Bit();
    int argc = 1;
    char* argv[] = {name.data(), nullptr};
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance()) {
        application.emplace(argc, argv);
        InstallTranslations();
    }
    QCommandLineParser parser;
    TOptions options;
    Describe(parser, options);
    out << Local(parser.helpText() + QLatin1Char('\n') +
                 TCommandLineTexts::tr("Example: %1 --diff good.hex bad.bin > differences.txt").arg(QLatin1String(Program)) +
                 QLatin1Char('\n'));
}

}  // namespace

TCommandLine ReadCommandLine(int argc, char** argv)
{
    return Read(SystemArguments(argc, argv));
}

TCommandLine ReadCommandLine(const QStringList& arguments)
{
    TArguments given{arguments, {}};
    for (const QString& text : arguments)
        given.Paths.push_back(ToPath(text));
    return Read(given);
}

int RunWithoutWindow(const TCommandLine& commandLine, std::ostream& out, std::ostream& err)
{
    switch (commandLine.Run) {
    case TCommandLine::TRun::Window:
        break;
    case TCommandLine::TRun::Misused: {
        QString message = commandLine.Misuse;
        if (message.endsWith(QLatin1Char('.')))
            message.chop(1);
        err << Program << ": " << Local(message) << "; see --help\n";
        return 2;
    }
    case TCommandLine::TRun::Version:
        out << "Tarvane_dump " << TARVANE_VERSION << "\n";
        return 0;
    case TCommandLine::TRun::Help:
        WriteHelp(commandLine.Started, out);
        return 0;
    case TCommandLine::TRun::Diff:
        return RunDiff(commandLine, out, err);
    case TCommandLine::TRun::Fields:
        return RunFields(commandLine, out, err);
    }
    return 2;
}

int RunWithoutWindow(const TCommandLine& commandLine)
{
#ifdef _WIN32
    // CSV ends its lines with CR LF itself: a console's text mode would double the CR.
    if (commandLine.Run == TCommandLine::TRun::Diff && commandLine.Format == TReportFormat::Csv)
        _setmode(_fileno(stdout), _O_BINARY);
#endif
    TTerminalStream out(stdout, std::cout), err(stderr, std::cerr);
    return RunWithoutWindow(commandLine, out.Stream(), err.Stream());
}
