// The command line's library alone, as main uses it, with nothing of a window linked
// (tests/CMakeLists.txt checks this program's libraries): what a command line asks for,
// read once, and --diff, --help and --version run on streams of the test's own.

#include <sstream>
#include <streambuf>

#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest/QtTest>

#include "ChecksumReference.h"
#include "ChecksumTexts.h"
#include "CommandLine.h"
#include "DumpFormats.h"
#include "Version.h"

// QTest keeps a table cell as a meta-type value, so an enum used in addColumn and QFETCH must be
// declared to Qt first. The macro specialises a template of Qt's, which is why it stands at global
// scope and ahead of the class.
Q_DECLARE_METATYPE(TCommandLine::TRun)
Q_DECLARE_METATYPE(TReportFormat)

namespace {

using TRun = TCommandLine::TRun;

// A stream whose every write fails, as stdout on a full disk.
class TFullSink : public std::streambuf {
protected:
    // The base class sets up no buffer, so the first character written already lands here.
    // Returning eof makes the ostream set its bad state, which the code under test can then
    // notice.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

}  // namespace

// The tests run inside this process: Run and the tests hand arguments to ReadCommandLine and its
// result to RunWithoutWindow. They share one temporary folder, which initTestCase fills before the
// others run. left.bin and right.bin must keep their contents, since later tests rely on their
// exact bytes and sizes.
class CliTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A failed check in here marks the current test as failed and by default returns from this
    // helper alone, so the caller's next line still runs.
    void Write(const QString& name, const QByteArray& data)
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(data), data.size());
    }

    // Reads the command line as main does and runs it; what it wrote goes to out and err.
    int Run(const QStringList& arguments, std::string* out, std::string* err)
    {
        // The program's name goes in front because ReadCommandLine takes the whole list, as argv
        // has it, and the first entry is no argument.
        const TCommandLine commandLine = ReadCommandLine(QStringList{QStringLiteral("tarvane_dump")} + arguments);
        // -1 is none of the statuses the tests expect (0, 1 or 2), so a command line that would
        // open a window fails the caller's comparison. out and err are left as they were in that
        // case.
        if (commandLine.OpensWindow())
            return -1;
        std::ostringstream o, e;
        // The two streams are fresh on every call and replace the caller's strings afterwards. A
        // test may therefore reuse one pair of strings for several runs and see just the last
        // one's output.
        const int status = RunWithoutWindow(commandLine, o, e);
        *out = o.str();
        *err = e.str();
        return status;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Each byte's value is its own offset, so a wrong address in a report shows at once:
        // offset 4 holds 04, offset 10 holds 0A.
        Write("left.bin", QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
        // Against left.bin this changes byte 4 to 44 and bytes 10 and 11 to BA BB, and adds a
        // seventeenth byte, 10. That is four differing bytes but three differing words (2, 5 and
        // 8), and one cell that the left side lacks.
        Write("right.bin", QByteArray::fromHex("00010203440506070809BABB0C0D0E0F10"));
    }

    // Each command line, read once: what it runs, the files it names (what the window opens),
    // and the options of --diff; a misuse names what is wrong and gives no files.
    void read_data()
    {
        // The values in a row are streamed in the order in which the columns are added here, and
        // QTest checks their types, so a new column needs a value at the same place in every row.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TRun>("run");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("words");
        QTest::addColumn<TReportFormat>("format");
        QTest::addColumn<QString>("misuse");
        const QStringList none;
        const QStringList two{"a.bin", "b.hex"};
        const TReportFormat text = TReportFormat::Text;
        QTest::newRow("no arguments") << none << TRun::Window << none << false << text << "";
        QTest::newRow("two files") << two << TRun::Window << two << false << text << "";
        QTest::newRow("one file") << QStringList{"a.bin"} << TRun::Window << QStringList{"a.bin"} << false << text << "";
        // A lone dash counts as a file name, and after -- even a name that starts with a dash is
        // one.
        QTest::newRow("- and a name after --") << QStringList{"-", "--", "-x.bin"} << TRun::Window
                                               << QStringList{"-", "-x.bin"} << false << text << "";
        // offscreen and fusion are values of Qt's options and must not be counted as files, while
        // --reverse takes no value, so b.hex after it is still the second file.
        QTest::newRow("Qt's options with their values")
            << QStringList{"-platform", "offscreen", "a.bin", "-style", "fusion", "--reverse", "b.hex"} << TRun::Window
            << two << false << text << "";
        QTest::newRow("Qt's option with =") << QStringList{"-style=fusion", "a.bin"} << TRun::Window
                                            << QStringList{"a.bin"} << false << text << "";
        QTest::newRow("--diff") << QStringList{"--diff", "a.bin", "b.hex"} << TRun::Diff << two << false << text << "";
        QTest::newRow("--diff --words --format=csv") << QStringList{"--words", "--diff", "--format=csv", "a.bin", "b.hex"}
                                                     << TRun::Diff << two << true << TReportFormat::Csv << "";
        QTest::newRow("--format html last") << QStringList{"--diff", "a.bin", "b.hex", "--format", "html"} << TRun::Diff
                                            << two << false << TReportFormat::Html << "";
        QTest::newRow("--help") << QStringList{"--help"} << TRun::Help << none << false << text << "";
        QTest::newRow("-h beside files") << QStringList{"a.bin", "-h"} << TRun::Help << QStringList{"a.bin"} << false
                                         << text << "";
        // Help wins over the unknown option: the run is Help and the misuse text stays empty.
        QTest::newRow("--help beside a mistake") << QStringList{"--help", "--colour"} << TRun::Help << none << false
                                                 << text << "";
        QTest::newRow("--version") << QStringList{"--version"} << TRun::Version << none << false << text << "";
        QTest::newRow("-v") << QStringList{"-v"} << TRun::Version << none << false << text << "";
        QTest::newRow("three files") << QStringList{"a", "b", "c"} << TRun::Misused << none << false << text
                                     << "at most two files, LEFT and RIGHT";
        QTest::newRow("--words without --diff") << QStringList{"--words", "a", "b"} << TRun::Misused << none << false
                                                << text << "--words goes with --diff";
        QTest::newRow("--format without --diff") << QStringList{"--format", "csv", "a"} << TRun::Misused << none
                                                 << false << text << "--format goes with --diff";
        QTest::newRow("an unknown option") << QStringList{"--colour", "a"} << TRun::Misused << none << false << text
                                           << "Unknown option 'colour'.";
        // Taking out Qt's option and its value must not hide the mistake after them, nor let a and
        // b pass as two files for a window.
        QTest::newRow("a misspelt --diff beside Qt's option")
            << QStringList{"-platform", "offscreen", "--dif", "a", "b"} << TRun::Misused << none << false << text
            << "Unknown option 'dif'.";
        QTest::newRow("--diff with one file") << QStringList{"--diff", "a"} << TRun::Misused << none << false << text
                                              << "--diff needs two files, LEFT and RIGHT";
        QTest::newRow("--diff with three files") << QStringList{"--diff", "a", "b", "c"} << TRun::Misused << none
                                                 << false << text << "--diff needs two files, LEFT and RIGHT";
        QTest::newRow("--diff, unknown format") << QStringList{"--diff", "--format", "xml", "a", "b"} << TRun::Misused
                                                << none << false << text
                                                << "--format takes text, csv or html, not \"xml\"";
        QTest::newRow("--diff, no value for --format") << QStringList{"--diff", "a", "b", "--format"} << TRun::Misused
                                                       << none << false << text << "Missing value after '--format'.";
    }

    void read()
    {
        QFETCH(QStringList, arguments);
        QFETCH(TRun, run);
        QFETCH(QStringList, files);
        QFETCH(bool, words);
        QFETCH(TReportFormat, format);
        QFETCH(QString, misuse);
        const TCommandLine commandLine = ReadCommandLine(QStringList{"tarvane_dump"} + arguments);
        QCOMPARE(commandLine.Run, run);
        // Compared ahead of the early return below, so the help and version rows also prove that
        // no misuse is reported.
        QCOMPARE(commandLine.Misuse, misuse);
        // For these two runs the files, words and format columns go unchecked. The row with -h
        // beside a.bin fills in a file, but nothing compares it.
        if (run == TRun::Help || run == TRun::Version)
            return;
        QCOMPARE(commandLine.Files, files);
        // The count is checked first because the loop indexes Paths by the expected number of
        // files; a shorter vector would be read past its end.
        QCOMPARE(commandLine.Paths.size(), size_t(files.size()));
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(QString::fromStdString(commandLine.Paths[size_t(i)].string()), files[i]);
        QCOMPARE(commandLine.Words, words);
        QCOMPARE(commandLine.Format, format);
    }

    // --diff on a small pair, 16 bytes against 17, in each format: status 1, nothing on err.
    void diff_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text") << QStringList{}
                              << QByteArray("004 04 44\n00A 0A BA\n00B 0B BB\n010 -- 10\n"
                                            "4 bytes differ; left 16 bytes (24cXX: 24c00), right 17 bytes (no chip of "
                                            "this size)\n");
        // The address counts words and the offset counts bytes, so word 5 starts at byte 10. A
        // word is written with its lower-addressed byte first, 0A then 0B. The last cell is a
        // single byte, its missing left value is left empty, and no summary line follows.
        QTest::newRow("csv, words") << QStringList{"--format", "csv", "--words"}
                                    << QByteArray("address,offset,left,right\r\n0x002,4,0x0405,0x4405\r\n"
                                                  "0x005,10,0x0A0B,0xBABB\r\n0x008,16,,0x10\r\n");
    }

    void diff()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        std::string out, err;
        QCOMPARE(Run(QStringList{"--diff"} + options + QStringList{Path("left.bin"), Path("right.bin")}, &out, &err), 1);
        QCOMPARE(QByteArray::fromStdString(out), expected);
        QCOMPARE(QByteArray::fromStdString(err), QByteArray());
        // The same file on both sides must give status 0, where the differing pair above gave 1.
        QCOMPARE(Run({"--diff", Path("left.bin"), Path("left.bin")}, &out, &err), 0);
    }

    // The page is English even where a translation is in place, as the window's
    // "Save differences..." has it: the same checksum verdict comes out Russian in the
    // user's wording and English in the page.
    void htmlIsEnglishUnderATranslation()
    {
        ref::Bytes edid = ref::Edid(128, 0);
        // Flipping one bit after the image is built leaves the stored checksum stale, so the
        // verdict is the one that says "wrong".
        edid[0x20] ^= 0x01;
        Write("edid.bin", QByteArray(reinterpret_cast<const char*>(edid.data()), int(edid.size())));
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral("tarvane_dump_ru"), QStringLiteral(TARVANE_TRANSLATIONS)));
        // If the translation were not loaded and installed, an English page would prove nothing,
        // so both steps are checked.
        QVERIFY(QCoreApplication::installTranslator(&russian));
        const std::optional<TChecksumVerdict> verdict = CheckChecksums(edid);
        QVERIFY(verdict);
        // Worded while the Russian translator is in place; the check on its opening words further
        // down shows that the translation really took effect.
        const QString user = TChecksumTexts::Verdict(*verdict);
        std::string out, err;
        const int status = Run({"--diff", "--format", "html", Path("left.bin"), Path("edid.bin")}, &out, &err);
        // Taken out before the checks, which leave the function as soon as one fails. Later tests
        // compare English messages.
        QCoreApplication::removeTranslator(&russian);
        QCOMPARE(status, 1);
        QVERIFY2(user.startsWith(QString::fromUtf8("EDID, 1 блок")), qPrintable(user));
        const QString page = QString::fromStdString(out);
        QVERIFY2(page.contains("<td>no checksum rule knows this dump</td><td>EDID, 1 block: checksum wrong (holds "),
                 out.c_str());
        // The phrase above covers one table row; this covers the whole page, so a single
        // translated word anywhere in it fails.
        for (const QChar c : page)
            QVERIFY2(c.script() != QChar::Script_Cyrillic, out.c_str());
    }

    void troubleOnErr_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // The names are relative because the message must quote them exactly as given, without the
        // temporary folder's path.
        QTest::newRow("a missing file") << QStringList{"--diff", "left.bin", "missing.bin"}
                                        << "tarvane_dump: cannot open \"missing.bin\": No such file or directory\n";
        // There are two mistakes here, the unknown option and the single file; the message names
        // the option.
        QTest::newRow("a misuse") << QStringList{"--diff", "--dif", "a"} << "tarvane_dump: Unknown option 'dif'; see --help\n";
        QTest::newRow("three files") << QStringList{"a", "b", "c"}
                                     << "tarvane_dump: at most two files, LEFT and RIGHT; see --help\n";
    }

    void troubleOnErr()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
        std::string out, err;
        const int status = Run(arguments, &out, &err);
        // The working folder belongs to the whole process, so it is put back before the
        // comparisons, which may leave the function early.
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(status, 2);
        QCOMPARE(QString::fromStdString(err), error);
        QCOMPARE(out, std::string());
    }

    // Output that cannot be written is trouble: a script must not take a cut report for a whole one.
    void outputThatCannotBeWritten()
    {
        TFullSink full;
        std::ostream out(&full);
        std::ostringstream err;
        const TCommandLine commandLine = ReadCommandLine({"tarvane_dump", "--diff", Path("left.bin"), Path("right.bin")});
        // The two files differ, which would be status 1, but the failed output takes precedence
        // and gives 2. The error stream still works and carries the message.
        QCOMPARE(RunWithoutWindow(commandLine, out, err), 2);
        QCOMPARE(err.str(), std::string("tarvane_dump: cannot write the comparison\n"));
    }

    // --help names every option and every format a dump is read in, and none of Qt's
    // options for the window; --version the version the build was given.
    void helpAndVersion()
    {
        std::string out, err;
        QCOMPARE(Run({"--help"}, &out, &err), 0);
        const QString help = QString::fromStdString(out);
        for (const char* option : {"Usage: ", "[options] [LEFT [RIGHT]]", "--diff", "--words", "--format <FORMAT>",
                                   "--version", "--help", "16 MiB"})
            QVERIFY2(help.contains(QLatin1String(option)), option);
        // The names come from the program's own list, so a format added there must show up in the
        // help without a change here.
        for (const TFormatInfo& format : DumpFormats())
            QVERIFY2(help.contains(QLatin1String(format.Name)), format.Name);
        QVERIFY2(!help.contains("platform") && !help.contains("style"), out.c_str());
        QCOMPARE(Run({"--version"}, &out, &err), 0);
        // The macro has to be a string literal, since it is joined to its neighbours when
        // compiled.
        QCOMPARE(out, std::string("Tarvane_dump " TARVANE_VERSION "\n"));
    }
};

// This main makes a QCoreApplication, enough for installing a translator, and asks for no display.
// The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"
