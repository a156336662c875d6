// The program started from a terminal or a script, with no display at all: --diff on pairs
// of dumps of every format (its lines, its summary and cmp's exit status), on files named
// by any bytes a name may hold, --help, --version, and command lines that make no sense.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <vector>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "ChecksumReference.h"

namespace {

// The byte at i is i * 7 + seed, cut to 8 bits. As 7 is odd, any 256 bytes in a row are all
// different, so a cell read from the wrong place within them shows. With seed 1, byte 3 is 22, or
// 16 in hex, and byte 0x81 is 904, which leaves 88. Two dumps with the same seed agree as far as
// the shorter one goes.
QByteArray SampleDump(int size, int seed = 0)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + seed) & 0xFF);
    return data;
}

// Pads with zeros up to digits but does not cut a longer value: 0x16 in three digits gives 016,
// while 0x12345 in three digits would stay 12345.
QString Hex(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// The lines --diff should print, worked out here from the two dumps. Under --words a cell
// is a word, or the odd last byte of a dump alone; where only one side holds a cell, the
// other shows dashes as wide as its value.
QStringList ExpectedLines(const QByteArray& left, const QByteArray& right, bool words)
{
    const int width = words ? 2 : 1;
    // Rounds up, so an odd last byte gets a cell of its own: 3 bytes in words make (3 + 1) / 2 = 2
    // cells, and in bytes 3.
    auto cells = [&](const QByteArray& bytes) { return (int(bytes.size()) + width - 1) / width; };
    // Gives the cell's bytes as hex in file order, two digits each. The odd last byte gives two
    // digits instead of four, and a cell past the end gives an empty string, which the loop below
    // takes as "this side does not hold it".
    auto cell = [&](const QByteArray& bytes, int at) {
        QString digits;
        // The loop stops at the end of the dump, so the second half of an incomplete word is not
        // read. The cast to uint8_t inside it matters where char is signed: BA would otherwise
        // widen to a negative number and print as FFFFFFBA.
        for (int j = at * width; j < qMin((at + 1) * width, int(bytes.size())); ++j)
            digits += Hex(uint8_t(bytes[j]), 2);
        return digits;
    };
    // Addresses as wide as the last cell's, and at least 3 digits.
    const int count = qMax(cells(left), cells(right));
    // 256 bytes end at FF, which is widened to 3 digits; 1 MiB ends at FFFFF and takes 5. The
    // inner qMax keeps two empty dumps from asking for the digits of -1.
    const int digits = qMax(3, int(QString::number(qMax(count - 1, 0), 16).size()));
    QStringList lines;
    for (int at = 0; at < count; ++at) {
        const QString a = cell(left, at), b = cell(right, at);
        // The texts are compared, not numbers, so 03 differs from 0003 and a lone last byte never
        // equals a word. Both texts can't be empty here, because count comes from the longer dump;
        // the dashes thus have a width to take from the other side.
        if (a != b)
            lines << Hex(uint(at), digits) + " " + (a.isEmpty() ? QString(b.size(), QLatin1Char('-')) : a) + " " +
                         (b.isEmpty() ? QString(a.size(), QLatin1Char('-')) : b);
    }
    return lines;
}

}  // namespace

// These tests start the built program as a child process and judge it by its exit status, standard
// output and error output. The child works in dir_, so plain file names serve as arguments.
// initTestCase writes most of the shared dumps; some tests write their own, and WriteFieldFixtures
// makes those for the --fields and HTML field tests. Expected results are worked out here, written
// by hand or taken from cmp, not from the program's own code.
class CommandLineTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QList<QByteArray> named_;  // files named by bytes, by their paths

    QString Path(const QString& name) const { return dir_.filePath(name); }

    void Write(const QString& name, const QByteArray& data)
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(data), data.size());
    }

    // Runs the program as a script would, with no display of any kind.
    int Run(const QStringList& arguments, QByteArray* out, QByteArray* err)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these removed, the program has no display to connect to and no platform chosen for
        // it. A QT_QPA_PLATFORM=offscreen inherited from the test run would otherwise hide that a
        // command tries to open a window.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        // Relative names in the arguments are looked up in the folder of fixtures, and the
        // messages can then be compared without a path that changes from run to run.
        process.setWorkingDirectory(dir_.path());
        process.start(QStringLiteral(TARVANE_DUMP), arguments);
        // A program that does not start, or still runs after 30 seconds, gives -1, and out and err
        // keep their old contents. No test expects -1, so the status comparison fails.
        if (!process.waitForFinished(30000))
            return -1;
        *out = process.readAllStandardOutput();
        *err = process.readAllStandardError();
        // After a crash the exit code means nothing, so that too is reported as -1.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The same with arguments as bytes: a file name need not be text in any encoding, and
    // QProcess, which takes text, could not pass such a name as it is.
    int RunBytes(const QList<QByteArray>& arguments, QByteArray* out, QByteArray* err)
    {
        // These byte arrays have to live until the child has called execve, because argv holds
        // bare pointers into them and into the caller's arguments. The const_cast below is there
        // for execve's signature, which takes pointers to non-const char.
        const QByteArray program = TARVANE_DUMP, folder = QFile::encodeName(dir_.path());
        const QByteArray outPath = folder + "/run.out", errPath = folder + "/run.err";
        std::vector<char*> argv{const_cast<char*>(program.constData())};
        for (const QByteArray& argument : arguments)
            argv.push_back(const_cast<char*>(argument.constData()));
        // execve finds the end of the list by this null pointer; envp needs the same.
        argv.push_back(nullptr);
        // envp only points at its entries, so the list keeps them alive; a pointer into the
        // temporary that toLocal8Bit returns would dangle as soon as the statement ended.
        QList<QByteArray> environment;
        // Drops the same three variables as Run. The = in each prefix keeps other variables whose
        // names merely begin alike.
        for (const QString& entry : QProcessEnvironment::systemEnvironment().toStringList())
            if (!entry.startsWith("QT_QPA_PLATFORM=") && !entry.startsWith("DISPLAY=") &&
                !entry.startsWith("WAYLAND_DISPLAY="))
                environment << entry.toLocal8Bit();
        std::vector<char*> envp;
        for (const QByteArray& entry : environment)
            envp.push_back(const_cast<char*>(entry.constData()));
        envp.push_back(nullptr);
        // The output goes to files, not pipes, so the child can't block on a full pipe while this
        // process waits for it. Both files are emptied on every call. O_CLOEXEC closes these
        // descriptors when the program starts, whereas the copies dup2 makes on 1 and 2 stay open,
        // as dup2 does not pass the flag on.
        const int outFile = ::open(outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int errFile = ::open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (outFile < 0 || errFile < 0)
            return -1;
        // Everything that allocates memory is done before this point. The child is left with plain
        // system calls, and if the folder change, a dup2 or the execve fails, it ends with 127,
        // which no test expects.
        const pid_t child = ::fork();
        if (child == 0) {
            // Only what is safe between fork and exec.
            if (::chdir(folder.constData()) == 0 && ::dup2(outFile, 1) == 1 && ::dup2(errFile, 2) == 2)
                ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(outFile);
        ::close(errFile);
        int status = 0;
        // A failed fork, a failed wait and a child ended by a signal all become -1. The test for
        // child < 0 comes first, as waitpid would take -1 to mean any child.
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        // Opened after the child has ended, so the files hold its complete output.
        QFile outRead(QFile::decodeName(outPath)), errRead(QFile::decodeName(errPath));
        if (!outRead.open(QIODevice::ReadOnly) || !errRead.open(QIODevice::ReadOnly))
            return -1;
        *out = outRead.readAll();
        *err = errRead.readAll();
        return WEXITSTATUS(status);
    }

    // Writes a file whose name is bytes, as they are. QTemporaryDir, which lists its files
    // as text, could not remove it: cleanupTestCase does.
    bool WriteNamed(const QByteArray& name, const QByteArray& data)
    {
        // The path is put together as bytes. Going through QString could change bytes that are not
        // valid in the file name encoding.
        const QByteArray path = QFile::encodeName(dir_.path()) + '/' + name;
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0)
            return false;
        // Noted as soon as the file exists, even if writing it fails below, so that
        // cleanupTestCase removes it in either case.
        named_ << path;
        const bool written = ::write(file, data.constData(), size_t(data.size())) == data.size();
        // close comes first in the condition so that the descriptor is released even after a
        // failed write; a failed close also counts as a failure.
        return ::close(file) == 0 && written;
    }

    // Makes the load files with srec_cat, a separate tool, so the program's reader is tested on
    // files it had no part in writing. The command is split at spaces, so a file name with a space
    // would need quotes. A tool that does not start, hangs or crashes gives -1, and the callers
    // ask for 0.
    int SrecCat(const QString& arguments)
    {
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.startCommand(QStringLiteral(SREC_CAT " ") + arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Differs from the sample in byte 3 (16 becomes 00) and byte 0x81 (88 becomes AA). The two
        // lie in different words, so the count is 2 in bytes and in words alike.
        QByteArray changed = SampleDump(256, 1);
        changed[3] = char(0x00);
        changed[0x81] = char(0xAA);
        Write("a256.bin", SampleDump(256, 1));
        Write("b256.bin", changed);
        Write("c128.bin", SampleDump(128, 1));
        // These small files cover an odd last byte. odd3 and odd3b differ in it, even2 lacks it,
        // and even4 has the word 0003 in its place. The lengths are given because even4 holds a
        // zero byte, where a plain C string would end.
        Write("odd3.bin", QByteArray("\x01\x02\x03", 3));
        Write("odd3b.bin", QByteArray("\x01\x02\x09", 3));
        Write("even2.bin", QByteArray("\x01\x02", 2));
        Write("even4.bin", QByteArray("\x01\x02\x00\x03", 4));
        // A 24c32 or 95320 dump and the same with byte 3000 changed; a 25x80 flash of
        // zeros and the same with a byte set half-way; a file one byte longer than any dump.
        QByteArray at3000 = SampleDump(4096, 1);
        // The complement differs from the old value whatever that was, so exactly one byte
        // changes.
        at3000[3000] = char(~at3000[3000]);
        Write("d4096.bin", SampleDump(4096, 1));
        Write("e4096.bin", at3000);
        Write("e512.bin", SampleDump(512, 1));
        QByteArray flash(1024 * 1024, '\0');
        Write("f1m.bin", flash);
        flash[0x80000] = char(0x5A);
        Write("g1m.bin", flash);
        Write("huge.bin", QByteArray());
        // Stretches the empty file to 16777217 bytes, one past the limit, without writing them;
        // the added part reads as zeros.
        QVERIFY(QFile::resize(Path("huge.bin"), 16 * 1024 * 1024 + 1));
        Write("broken.hex", ":0400000001020304F2\n:0400040001020304F3\n:00000001FF\n");
        // srec_cat reads the raw files, so these calls have to come after the writes above.
        QCOMPARE(SrecCat("a256.bin -binary -o a256.hex -intel"), 0);
        QCOMPARE(SrecCat("b256.bin -binary -o b256.s19 -motorola"), 0);
        // Bytes 0x10..0x1F left out: read as FF.
        QCOMPARE(SrecCat("a256.bin -binary -crop 0 0x10 0x20 0x100 -o holes.hex -intel"), 0);
        // The same bytes at 0x10000, as some programmers write them.
        QCOMPARE(SrecCat("a256.bin -binary -offset 0x10000 -o a256at10000.hex -intel"), 0);
    }

    void cleanupTestCase()
    {
        // Qt Test calls this after the last test, while dir_ still exists; the files have to be
        // gone before its destructor tries to remove the folder.
        for (const QByteArray& path : named_)
            ::unlink(path.constData());
    }

    void diff_data()
    {
        // status follows cmp: 0 for equal, 1 for different, 2 for trouble. With status 2 the
        // summary stays empty, because nothing may appear on standard output. error holds a part
        // of the expected message, and an empty one means that the error output must be empty.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("error");
        const QString same256 = "(93cXX: 93c56, 24cXX: 24c02)";
        QTest::newRow("the same file") << QStringList{"--diff", "a256.bin", "a256.bin"} << 0
                                       << "0 bytes differ; left 256 bytes " + same256 + ", right 256 bytes " + same256
                                       << "";
        QTest::newRow("raw and Intel HEX of the same bytes")
            << QStringList{"--diff", "a256.bin", "a256.hex"} << 0
            << "0 bytes differ; left 256 bytes " + same256 + ", right 256 bytes " + same256 << "";
        QTest::newRow("two bytes differ, Intel HEX and S-record")
            << QStringList{"--diff", "a256.hex", "b256.s19"} << 1
            << "2 bytes differ; left 256 bytes " + same256 + ", right 256 bytes " + same256 << "";
        QTest::newRow("two words differ, --words last")
            << QStringList{"--diff", "a256.bin", "b256.s19", "--words"} << 1
            << "2 words differ; left 256 bytes " + same256 + ", right 256 bytes " + same256 << "";
        QTest::newRow("--words first") << QStringList{"--words", "--diff", "a256.bin", "a256.hex"} << 0
                                       << "0 words differ; left 256 bytes " + same256 + ", right 256 bytes " + same256
                                       << "";
        // The first 128 bytes agree, since both samples use the same seed. The 128 bytes that the
        // right side alone holds each count as a difference.
        QTest::newRow("sizes that differ")
            << QStringList{"--diff", "c128.bin", "a256.bin"} << 1
            << "128 bytes differ; left 128 bytes (93cXX: 93c46, 24cXX: 24c01), right 256 bytes " + same256 << "";
        QTest::newRow("an odd last byte in words")
            << QStringList{"--diff", "--words", "odd3.bin", "odd3b.bin"} << 1
            << "1 word differs; left 3 bytes (no chip of this size), right 3 bytes (no chip of this size)"
            << "";
        QTest::newRow("an odd last byte alike in words")
            << QStringList{"--diff", "--words", "odd3.bin", "odd3.bin"} << 0
            << "0 words differ; left 3 bytes (no chip of this size), right 3 bytes (no chip of this size)"
            << "";
        QTest::newRow("an odd last byte only one side holds")
            << QStringList{"--diff", "--words", "even2.bin", "odd3.bin"} << 1
            << "1 word differs; left 2 bytes (no chip of this size), right 3 bytes (no chip of this size)"
            << "";
        // Word 0 is 0102 on both sides. Word 1 is the lone byte 03 on the left and 0003 on the
        // right, and these count as different even though they are equal as numbers.
        QTest::newRow("an odd last byte against a word")
            << QStringList{"--diff", "--words", "odd3.bin", "even4.bin"} << 1
            << "1 word differs; left 3 bytes (no chip of this size), right 4 bytes (no chip of this size)"
            << "";
        QTest::newRow("an odd last byte is a byte")
            << QStringList{"--diff", "odd3.bin", "odd3b.bin"} << 1
            << "1 byte differs; left 3 bytes (no chip of this size), right 3 bytes (no chip of this size)"
            << "";
        // The skipped bytes of a256 run from 71 to DA hex, none of them FF, so all 16 differ. The
        // note goes to the error output and leaves the status at 1, as for any other difference.
        QTest::newRow("holes compared as FF, with a note")
            << QStringList{"--diff", "holes.hex", "a256.bin"} << 1
            << "16 bytes differ; left 256 bytes " + same256 + ", right 256 bytes " + same256
            << "\"holes.hex\" does not give 16 bytes below its highest address, compared as FF";
        // Whole files of any size, as cmp compares them; each side named in every series
        // that has a chip of its size.
        const QString kind4096 = "(24cXX: 24c32, 95xxx SPI: 95320)";
        QTest::newRow("4096 bytes that differ at byte 3000")
            << QStringList{"--diff", "d4096.bin", "e4096.bin"} << 1
            << "1 byte differs; left 4096 bytes " + kind4096 + ", right 4096 bytes " + kind4096 << "";
        // The shorter file equals the start of the longer one, so what differs is the rest: 4096 -
        // 512 = 3584 bytes, or 1792 words.
        QTest::newRow("4096 bytes and 512 in words")
            << QStringList{"--diff", "--words", "e512.bin", "d4096.bin"} << 1
            << "1792 words differ; left 512 bytes (93cXX: 93c66, 24cXX: 24c04, 95xxx SPI: 95040/25040), right 4096 "
               "bytes " + kind4096
            << "";
        QTest::newRow("1 MiB of flash, a byte half-way")
            << QStringList{"--diff", "f1m.bin", "g1m.bin"} << 1
            << "1 byte differs; left 1048576 bytes (25xxx flash: 25x80), right 1048576 bytes (25xxx flash: 25x80)" << "";
        // A note does not turn equal dumps into trouble: the status stays 0 while the error output
        // says where the file starts.
        QTest::newRow("a load file at 0x10000, compared from its first byte, with a note")
            << QStringList{"--diff", "a256at10000.hex", "a256.bin"} << 0
            << "0 bytes differ; left 256 bytes " + same256 + ", right 256 bytes " + same256
            << "\"a256at10000.hex\" starts at address 10000, compared from its first byte";
        QTest::newRow("a file longer than any dump")
            << QStringList{"--diff", "a256.bin", "huge.bin"} << 2 << ""
            << "cannot open \"huge.bin\": it holds 16777217 bytes, more than the largest dump, 16777216 bytes";
        QTest::newRow("a missing file") << QStringList{"--diff", "a256.bin", "missing.bin"} << 2 << ""
                                        << "cannot open \"missing.bin\": No such file or directory";
        QTest::newRow("a broken load file") << QStringList{"--diff", "broken.hex", "a256.bin"} << 2 << ""
                                            << "cannot open \"broken.hex\": line 2: bad checksum F3";
        QTest::newRow("a folder") << QStringList{"--diff", ".", "a256.bin"} << 2 << ""
                                  << "cannot open \".\": Is a directory";
        QTest::newRow("one file") << QStringList{"--diff", "a256.bin"} << 2 << ""
                                  << "--diff needs two files, LEFT and RIGHT; see --help";
        QTest::newRow("three files") << QStringList{"--diff", "a256.bin", "a256.bin", "c128.bin"} << 2 << ""
                                     << "--diff needs two files";
        QTest::newRow("an unknown option") << QStringList{"--diff", "--bytes", "a256.bin", "c128.bin"} << 2 << ""
                                           << "Unknown option 'bytes'; see --help";
        QTest::newRow("an unknown --format") << QStringList{"--diff", "--format", "xml", "a256.bin", "c128.bin"} << 2
                                             << "" << "--format takes text, csv or html, not \"xml\"; see --help";
        // Format names are matched by case, so HTML is refused where html is taken, and the
        // message quotes the value as it was typed.
        QTest::newRow("an unknown --format=") << QStringList{"--diff", "--format=HTML", "a256.bin", "c128.bin"} << 2
                                              << "" << "--format takes text, csv or html, not \"HTML\"; see --help";
        QTest::newRow("--format with no value") << QStringList{"--diff", "a256.bin", "c128.bin", "--format"} << 2 << ""
                                                << "Missing value after '--format'; see --help";
    }

    void diff()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, summary);
        QFETCH(QString, error);
        QByteArray out, err;
        QCOMPARE(Run(arguments, &out, &err), status);
        if (error.isEmpty())
            QCOMPARE(err, QByteArray());
        else
            QVERIFY2(err.startsWith("tarvane_dump: ") && err.contains(error.toUtf8()), err.constData());
        if (status == 2) {
            QCOMPARE(out, QByteArray());
            return;
        }
        // The lines, worked out from the files' bytes as the test knows them.
        const QStringList files = arguments.filter(QRegularExpression("^[^-]"));
        // Gives the bytes the program should see in a file. For a256, b256 and holes they are
        // computed from the name's start, because some of those files are Intel HEX or S-record
        // text; this also covers a256at10000.hex. The changes to b256 must match those made in
        // initTestCase. Other names are raw dumps, read as they are.
        auto bytesOf = [this](const QString& name) {
            if (name.startsWith("a256") || name.startsWith("holes")) {
                QByteArray a = SampleDump(256, 1);
                if (name.startsWith("holes"))
                    a.replace(0x10, 0x10, QByteArray(0x10, char(0xFF)));
                return a;
            }
            if (name.startsWith("b256")) {
                QByteArray b = SampleDump(256, 1);
                b[3] = char(0x00);
                b[0x81] = char(0xAA);
                return b;
            }
            QFile file(Path(name));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        QStringList lines = ExpectedLines(bytesOf(files[0]), bytesOf(files[1]), arguments.contains("--words"));
        lines << summary;
        // Splitting this way drops empty pieces, among them the one after the last newline, so the
        // newline itself is checked on the next line.
        QCOMPARE(QString::fromLocal8Bit(out).split('\n', Qt::SkipEmptyParts), lines);
        QVERIFY(out.endsWith('\n'));
    }

    void twoBytesDifferLineByLine()
    {
        // The table above works the lines out; here they are as a user reads them.
        QByteArray out, err;
        QCOMPARE(Run({"--diff", "a256.hex", "b256.s19"}, &out, &err), 1);
        const QList<QByteArray> lines = out.split('\n');
        // value() gives an empty array when a line is missing, so short output fails the
        // comparison instead of reading past the list. Byte 3 of the sample is 3 * 7 + 1 = 22,
        // which is 16 in hex.
        QCOMPARE(lines.value(0), QByteArray("003 16 00"));
        QCOMPARE(lines.value(1), QByteArray("081 88 AA"));
        QByteArray words;
        QCOMPARE(Run({"--diff", "--words", "a256.hex", "b256.s19"}, &words, &err), 1);
        // Byte 3 is the second half of word 1, next to 0F, and byte 0x81 the second half of word
        // 0x40, next to 81. The unchanged half is printed too.
        QCOMPARE(words.split('\n').mid(0, 2), QList<QByteArray>({"001 0F16 0F00", "040 8188 81AA"}));
    }

    // Under --words the odd last byte is printed as the byte it is, two digits, and never
    // as a word or as dashes while the side holds it.
    void oddLastByteInWords_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("line");
        // In every row the line is for word 1, which starts at byte 2. Word 0 is 0102 in all these
        // files and so prints nothing, which makes the wanted line the first one.
        QTest::newRow("both end in an odd byte") << QStringList{"odd3.bin", "odd3b.bin"} << QByteArray("001 03 09");
        QTest::newRow("only the right holds it") << QStringList{"even2.bin", "odd3.bin"} << QByteArray("001 -- 03");
        QTest::newRow("only the left holds it") << QStringList{"odd3b.bin", "even2.bin"} << QByteArray("001 09 --");
        // Each side is as wide as what it holds, so a byte and a word can stand on the same line.
        QTest::newRow("against a word") << QStringList{"odd3.bin", "even4.bin"} << QByteArray("001 03 0003");
    }

    void oddLastByteInWords()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, line);
        QByteArray out, err;
        QCOMPARE(Run(QStringList{"--diff", "--words"} + files, &out, &err), 1);
        QCOMPARE(out.split('\n').value(0), line);
        QCOMPARE(err, QByteArray());
    }

    // The names reach the files byte for byte, on either side, and a message names them as
    // they were given.
    void diffNamesFilesByTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Cyrillic and accented letters") << QByteArray("дамп-äß.bin");
        // A \x escape takes in every hex digit that follows it, so the character after one must
        // not be a hex digit; here it is a backslash, a dash or a dot.
        QTest::newRow("bytes that are no UTF-8") << QByteArray("dump-\xFF\xFE-\xC0\x80.bin");
        QTest::newRow("a newline and a Latin-1 letter") << QByteArray("two\nlines-\xE9.bin");
    }

    void diffNamesFilesByTheirBytes()
    {
        QFETCH(QByteArray, name);
        QByteArray changed = SampleDump(256, 1);
        // The sample has CF at 0x42 (66 * 7 + 1 = 463, less 256), so 99 is a real change and the
        // only one.
        changed[0x42] = char(0x99);
        QVERIFY(WriteNamed(name, changed));
        const QString same256 = "(93cXX: 93c56, 24cXX: 24c02)";
        const QByteArray summary = ("1 byte differs; left 256 bytes " + same256 + ", right 256 bytes " + same256).toUtf8();
        QByteArray out, err;
        // The odd name is on the left here and on the right in the --words run below, so both
        // arguments are covered.
        QCOMPARE(RunBytes({"--diff", name, "a256.bin"}, &out, &err), 1);
        QCOMPARE(err, QByteArray());
        QCOMPARE(out, QByteArray("042 99 " + Hex(uint8_t(SampleDump(256, 1)[0x42]), 2).toLatin1() + "\n" + summary + "\n"));
        QCOMPARE(RunBytes({"--diff", "--words", "a256.bin", name}, &out, &err), 1);
        QCOMPARE(err, QByteArray());
        // Byte 0x42 lies in word 0x21. Its values are left to other tests; what matters here is
        // that the file was found and compared.
        QVERIFY2(out.startsWith("021 "), out.constData());
        // Not there: the message quotes the very bytes given.
        QCOMPARE(RunBytes({"--diff", "a256.bin", "gone-" + name}, &out, &err), 2);
        // Compared as bytes, because a name that is not valid UTF-8 would not survive a trip
        // through QString.
        QCOMPARE(err, QByteArray("tarvane_dump: cannot open \"gone-" + name + "\": No such file or directory\n"));
        QCOMPARE(out, QByteArray());
        // A load file's fault under such a name: the line, the fault, and the name as given.
        const QByteArray hexName = name + ".hex";
        QVERIFY(WriteNamed(hexName, ":0400000001020304F2\n:0400040001020304F3\n:00000001FF\n"));
        QCOMPARE(RunBytes({"--diff", hexName, "a256.bin"}, &out, &err), 2);
        // The whole message is compared, with both the checksum that the record carries and the
        // one that its bytes give.
        QCOMPARE(err, QByteArray("tarvane_dump: cannot open \"" + hexName +
                                 "\": line 2: bad checksum F3, the record's bytes give EE\n"));
    }

    // Each way a load file can be refused, in the words a script reads: the line at fault
    // and the values the fault names, as the file gives them.
    void loadFileFaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("fault");
        // A file made this long with zeros after its contents, sparse; 0 leaves it as written.
        QTest::addColumn<qint64>("size");
        // The records here have correct checksums, so the fault named is the one under test: 06 +
        // FA is 100 hex, which ends in 00. A new row needs the same care, or it may be refused for
        // its checksum instead.
        QTest::newRow("Intel HEX, unknown record type") << "t06.hex" << QByteArray(":00000006FA\n:00000001FF\n")
                                                       << "line 1: unknown record type 06" << qint64(0);
        QTest::newRow("S-record, unknown record type") << "s4.s19" << QByteArray("S4030000FC\n")
                                                      << "line 1: unknown record type S4" << qint64(0);
        QTest::newRow("Intel HEX, address record of 3 bytes")
            << "addr.hex" << QByteArray(":03000002000000FB\n:00000001FF\n")
            << "line 1: malformed record: an address record holds 2 bytes" << qint64(0);
        // The count of 3 covers address, data and checksum, so two bytes are left for the address,
        // where an S3 record needs four.
        QTest::newRow("S3 record too short for its address")
            << "short.s19" << QByteArray("S3030000FC\n") << "line 1: malformed record: too short for its address" << qint64(0);
        QTest::newRow("S5 count that disagrees")
            << "count.s19" << QByteArray("S1050000AABB95\nS5030002FA\n")
            << "line 2: the record count says 2 data records, the file has 1 before it" << qint64(0);
        QTest::newRow("Intel HEX without its end record")
            << "noend.hex" << QByteArray(":0400000001020304F2\n")
            << "no end record (:00000001FF): the file may be incomplete" << qint64(0);
        // The first record sets the upper half of the address to 0001, so both data records fall
        // on 10000 hex. They give it 11 and then 22, and the message names both lines.
        QTest::newRow("two values for an address far above the dump")
            << "high.hex" << QByteArray(":020000040001F9\n:0100000011EE\n:0100000022DD\n:00000001FF\n")
            << "line 3: address 10000 already holds 11 from line 2, this record gives it 22" << qint64(0);
        // The upper half FFFF and the offset FFFF put the first byte at FFFFFFFF, the last 32-bit
        // address. The second would need 100000000, which is the address the message gives.
        QTest::newRow("Intel HEX data past 32-bit addresses")
            << "past.hex" << QByteArray(":02000004FFFFFC\n:02FFFF001122CD\n:00000001FF\n")
            << "line 2: data at address 100000000, past the 32-bit addresses a load file holds" << qint64(0);
        // One byte over 128 MiB. The record in it is sound; the length alone gets the file
        // refused, so the message names no line.
        QTest::newRow("a load file too long for any chip")
            << "big.hex" << QByteArray(":0400000001020304F2\n")
            << "A load file of more than 128 MiB holds no dump of a chip of at most 16777216 bytes"
            << qint64(128) * 1024 * 1024 + 1;
    }

    void loadFileFaults()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, fault);
        QFETCH(qint64, size);
        Write(name, contents);
        // Makes the file long after its contents are written; Write would empty it again, so the
        // order matters.
        if (size > 0)
            QVERIFY(QFile::resize(Path(name), size));
        QByteArray out, err;
        QCOMPARE(Run({"--diff", "a256.bin", name}, &out, &err), 2);
        // The message is compared whole, so a change in wording, punctuation or the quoted name
        // shows here.
        QCOMPARE(QString::fromUtf8(err), "tarvane_dump: cannot open \"" + name + "\": " + fault + "\n");
        QCOMPARE(out, QByteArray());
    }

    // A small pair, its comparison in each format as worked out by hand: 16 bytes against
    // 17, a byte and a run of two that differ, and a byte only the right side holds.
    void diffFormats_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray text =
            "004 04 44\n"
            "00A 0A BA\n"
            "00B 0B BB\n"
            "010 -- 10\n"
            "4 bytes differ; left 16 bytes (24cXX: 24c00), right 17 bytes (no chip of this size)\n";
        QTest::newRow("text by default") << QStringList{} << text;
        QTest::newRow("--format text") << QStringList{"--format", "text"} << text;
        QTest::newRow("--format=text") << QStringList{"--format=text"} << text;
        // Bytes 00A and 00B both lie in word 5, so four differing bytes make three differing
        // words. The last word is a single byte, 10, and the left side shows two dashes for it.
        QTest::newRow("words as text") << QStringList{"--words"}
                                       << QByteArray("002 0405 4405\n"
                                                     "005 0A0B BABB\n"
                                                     "008 -- 10\n"
                                                     "3 words differ; left 16 bytes (24cXX: 24c00), right 17 bytes "
                                                     "(no chip of this size)\n");
        // Unlike the text, the CSV has a header, ends its lines with CR LF, leaves a missing side
        // empty and has no summary line.
        QTest::newRow("csv") << QStringList{"--format", "csv"}
                             << QByteArray("address,offset,left,right\r\n"
                                           "0x004,4,0x04,0x44\r\n"
                                           "0x00A,10,0x0A,0xBA\r\n"
                                           "0x00B,11,0x0B,0xBB\r\n"
                                           "0x010,16,,0x10\r\n");
        QTest::newRow("words as csv") << QStringList{"--format=csv", "--words"}
                                      << QByteArray("address,offset,left,right\r\n"
                                                    "0x002,4,0x0405,0x4405\r\n"
                                                    "0x005,10,0x0A0B,0xBABB\r\n"
                                                    "0x008,16,,0x10\r\n");
        // The page's body; its head is checked on its own below.
        QTest::newRow("html") << QStringList{"--format", "html"} << QByteArray(R"(<body>
<h1>Differences</h1>
<table class="sides">
<tr><th></th><th>Left</th><th>Right</th></tr>
<tr><th>File</th><td>small-left.bin</td><td>small&amp;right.bin</td></tr>
<tr><th>Size</th><td>16 bytes (0x10)</td><td>17 bytes (0x11)</td></tr>
<tr><th>Chip</th><td>24cXX: 24c00</td><td>no chip of this size</td></tr>
<tr><th>Checksums</th><td>no checksum rule knows this dump</td><td>no checksum rule knows this dump</td></tr>
</table>
<p class="summary">4 bytes differ in 3 ranges.</p>
<section>
<h2>004 (1 byte), 00A–00B (2 bytes), 010 (1 byte)</h2>
<table class="rows">
<thead><tr><th>Address</th><th></th><th>0</th><th>1</th><th>2</th><th>3</th><th>4</th><th>5</th><th>6</th><th>7</th><th>8</th><th>9</th><th>A</th><th>B</th><th>C</th><th>D</th><th>E</th><th>F</th></tr></thead>
<tbody>
<tr class="left"><th class="address" rowspan="2">000</th><td class="side">left</td><td>00</td><td>01</td><td>02</td><td>03</td><td class="d">04</td><td>05</td><td>06</td><td>07</td><td>08</td><td>09</td><td class="d">0A</td><td class="d">0B</td><td>0C</td><td>0D</td><td>0E</td><td>0F</td></tr>
<tr class="right"><td class="side">right</td><td>00</td><td>01</td><td>02</td><td>03</td><td class="d">44</td><td>05</td><td>06</td><td>07</td><td>08</td><td>09</td><td class="d">BA</td><td class="d">BB</td><td>0C</td><td>0D</td><td>0E</td><td>0F</td></tr>
<tr class="left"><th class="address" rowspan="2">010</th><td class="side">left</td><td class="d">--</td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>
<tr class="right"><td class="side">right</td><td class="d">10</td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td><td></td></tr>
</tbody>
</table>
</section>
</body>
</html>
)");
    }

    void diffFormats()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, expected);
        Write("small-left.bin", QByteArray::fromHex("000102030405060708090A0B0C0D0E0F"));
        // The & in this name shows whether the page escapes file names: the title and the table
        // must have &amp; in its place.
        Write("small&right.bin", QByteArray::fromHex("00010203440506070809BABB0C0D0E0F10"));
        QByteArray out, err;
        QCOMPARE(Run(QStringList{"--diff"} + options + QStringList{"small-left.bin", "small&right.bin"}, &out, &err), 1);
        QCOMPARE(err, QByteArray());
        if (!options.join(' ').contains("html")) {
            QCOMPARE(out, expected);
            return;
        }
        const qsizetype body = out.indexOf("<body>");
        // indexOf gives -1 when there is no body, so this also guards the cuts made at that
        // position below.
        QVERIFY(body > 0);
        QCOMPARE(out.mid(body), expected);
        const QByteArray head = out.left(body);
        QVERIFY(head.startsWith("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
        QVERIFY(head.contains("<title>Differences: small-left.bin — small&amp;right.bin</title>"));
        QVERIFY(head.contains("<style>") && head.contains("td.d {") && head.contains("@media print"));
        // The page has to stand on its own: a script, a stylesheet link, a web address or an
        // import anywhere in it fails the test.
        for (const char* outside : {"<script", "<link", "http", "url(", "@import"})
            QVERIFY2(!out.contains(outside), outside);
        // The same pair, equal: status 0, a page that says so and marks nothing.
        QCOMPARE(Run({"--diff", "--format", "html", "small-left.bin", "small-left.bin"}, &out, &err), 0);
        QVERIFY(out.contains("<p class=\"summary\">No bytes differ.</p>"));
        QVERIFY(!out.contains("<table class=\"rows\">") && !out.contains("class=\"d\""));
    }

    // The page names each side's chips and the verdict on its checksums, as the window's
    // status gives it: a 128-byte EDID whose checksum holds, and the same with a byte changed.
    void htmlChecksumVerdicts()
    {
        ref::Bytes edid = ref::Edid(128, 0);
        QVERIFY(ref::IsEdid(edid));
        Write("edid.bin", QByteArray(reinterpret_cast<const char*>(edid.data()), int(edid.size())));
        // Byte 127 is the EDID's checksum. It is not touched when byte 0x20 changes, so the
        // changed file still holds this value while its other bytes now ask for another.
        const uint8_t held = edid[127];
        edid[0x20] ^= 0x01;
        Write("edid-changed.bin", QByteArray(reinterpret_cast<const char*>(edid.data()), int(edid.size())));
        // Worked out over the changed bytes by the reference code, so the "should be" value does
        // not come from the program under test.
        const QString due = Hex(ref::EdidByte(edid, 0), 2);
        QByteArray out, err;
        QCOMPARE(Run({"--diff", "--format", "html", "edid.bin", "edid-changed.bin"}, &out, &err), 1);
        QCOMPARE(err, QByteArray());
        const QString page = QString::fromUtf8(out);
        QVERIFY2(page.contains("<tr><th>Checksums</th><td>EDID, 1 block: checksum right</td><td>EDID, 1 block: "
                               "checksum wrong (holds " + Hex(held, 2) + ", should be " + due + ")</td></tr>"),
                 out.constData());
        QVERIFY(page.contains("<tr><th>Chip</th><td>93cXX: 93c46, 24cXX: 24c01</td><td>93cXX: 93c46, 24cXX: 24c01</td></tr>"));
        QVERIFY(page.contains("<p class=\"summary\">1 byte differs in 1 range.</p>"));
    }

    // DDR4 SPDs that differ in their part number only, an EDID and its byte-swapped copy.
    void WriteFieldFixtures()
    {
        auto write = [this](const QString& name, const ref::Bytes& d) {
            Write(name, QByteArray(reinterpret_cast<const char*>(d.data()), int(d.size())));
        };
        ref::Bytes spd = ref::Ddr4(512);
        spd[17] = 0x00;  // the time bases of 125 ps and 1 ps
        // Padded with blanks to 20 characters, the whole field from byte 329 (0x149) to 348
        // (0x15C). That is the range the field tests expect, even though a single character
        // differs.
        const std::string part = "KHX2400C15/8G       ";
        std::copy(part.begin(), part.end(), spd.begin() + 329);
        // Has to follow the change to byte 17, or the stored CRC would not match. The part number
        // lies beyond these bytes, so changing it below needs no new CRC.
        ref::Put16(spd, 126, ref::Crc16(spd, 0, 125));
        write("spd-good.bin", spd);
        spd[329 + 9] = '4';  // KHX2400C14/8G
        write("spd-other.bin", spd);
        ref::Bytes edid = ref::Edid(128, 0);
        edid[18] = 1;
        edid[19] = 3;
        // Bytes 18 and 19 hold the version and revision, which make this EDID 1.3. The checksum is
        // renewed after they are set.
        edid[127] = ref::EdidByte(edid, 0);
        write("edid-fields.bin", edid);
        // Exchanges the two bytes of each pair in place. The bound i + 1 keeps the swap inside the
        // array whatever its size.
        for (size_t i = 0; i + 1 < edid.size(); i += 2)
            std::swap(edid[i], edid[i + 1]);
        write("edid-swapped.bin", edid);
    }

    void fields_data()
    {
        // Qt Test calls a data function before the rows of its test, so the files exist when
        // fields runs them.
        WriteFieldFixtures();
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one SPD") << QStringList{"spd-good.bin"} << 0
                                 << QStringList{"\"spd-good.bin\": DDR4 SPD", "Part Number", "KHX2400C15/8G"};
        // The first file's name need not be asked for again here. The expected table pins the
        // columns and their padding, with the byte range of the whole field.
        QTest::newRow("two SPDs, the part number differs")
            << QStringList{"spd-good.bin", "spd-other.bin"} << 1
            << QStringList{"\"spd-other.bin\": DDR4 SPD", "Differing fields:\n  Field        Left           Right          Bytes\n"
                           "  Part Number  KHX2400C15/8G  KHX2400C14/8G  0x0149-0x015C\n"};
        QTest::newRow("the same SPD twice") << QStringList{"spd-good.bin", "spd-good.bin"} << 0
                                            << QStringList{"No fields differ."};
        // A side without known fields still leaves the other side's fields as differences, so the
        // status is 1.
        QTest::newRow("EDID against a dump of no known kind")
            << QStringList{"edid-fields.bin", "a256.bin"} << 1
            << QStringList{"\"edid-fields.bin\": EDID 1.3", "\"a256.bin\": no fields known", "Differing fields:",
                           "  Manufacturer  "};
        QTest::newRow("byte-swapped EDID") << QStringList{"edid-swapped.bin"} << 0
                                           << QStringList{"\"edid-swapped.bin\": looks byte-swapped (EDID 1.3 with its byte "
                                                          "pairs exchanged): not decoded\n"};
    }

    // --fields prints each side's fields with their bytes and, for two files, those that
    // differ side by side; its status is 1 when they differ.
    void fields()
    {
        QFETCH(QStringList, files);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QByteArray out, err;
        QCOMPARE(Run(QStringList{"--fields"} + files, &out, &err), status);
        QCOMPARE(err, QByteArray());
        for (const QString& line : lines)
            QVERIFY2(out.contains(line.toUtf8()), out.constData());
        // The table's heading must appear exactly when the status is 1, so the rows with one file
        // or two equal files also prove that it is absent.
        QCOMPARE(out.contains("Differing fields:"), status == 1);
    }

    void fieldsOfAFileThatCannotBeRead()
    {
        QByteArray out, err;
        // The first file can be read, but one unreadable side is enough for status 2.
        QCOMPARE(Run({"--fields", "spd-good.bin", "broken.hex"}, &out, &err), 2);
        QVERIFY2(err.contains("cannot open \"broken.hex\""), err.constData());
    }

    // The HTML report names what the differing bytes mean; a pair of dumps of no known
    // kind gets no such table.
    void htmlFieldTable()
    {
        QByteArray out, err;
        QCOMPARE(Run({"--diff", "--format", "html", "spd-good.bin", "spd-other.bin"}, &out, &err), 1);
        const QString page = QString::fromUtf8(out);
        QVERIFY2(page.contains("<h2>Differing fields</h2>\n<table class=\"fields\">\n<tr><th>Field</th><th>Left: DDR4 "
                               "SPD</th><th>Right: DDR4 SPD</th><th>Bytes</th></tr>\n<tr><th>Part Number</th><td>"
                               "KHX2400C15/8G</td><td>KHX2400C14/8G</td><td>0x0149-0x015C</td></tr>\n</table>"),
                 out.constData());
        // These two dumps differ in bytes, yet neither is of a known kind, so the page has no
        // table of fields.
        QCOMPARE(Run({"--diff", "--format", "html", "a256.bin", "b256.bin"}, &out, &err), 1);
        QVERIFY(!out.contains("Differing fields"));
    }

    // A megabyte of random bytes against a copy with scattered differences, as text and
    // as CSV, against cmp -l: its lines give each differing byte's offset from 1 in
    // decimal and both values in octal. Under --words the words holding those bytes.
    void diffAgainstCmp()
    {
        const QString cmp = QStandardPaths::findExecutable("cmp");
        // A missing cmp fails the test instead of skipping it, because nothing else here could
        // give the expected lines.
        QVERIFY2(!cmp.isEmpty(), "cmp (diffutils) is needed");
        // The seed is fixed and the standard defines this generator's sequence, so a failure comes
        // back with the same data.
        std::mt19937 random(99);
        QByteArray left(1 << 20, '\0');
        for (char& byte : left)
            byte = char(random());
        QByteArray right = left;
        for (int i = 0; i < 5000; ++i) {
            const int at = int(random() % uint(right.size()));
            // The value XORed in lies between 1 and 255, so this step does change the byte. A
            // later round may hit the same place and even undo it, which is why the differences
            // are taken from cmp and not counted in this loop.
            right[at] = char(right[at] ^ char(1 + random() % 255));
            if (i % 7 == 0 && at + 1 < right.size())  // some runs of two
                right[at + 1] = char(~right[at + 1]);
        }
        Write("random-a.bin", left);
        Write("random-b.bin", right);
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.start(cmp, {"-l", "random-a.bin", "random-b.bin"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        QStringList text, csv{"address,offset,left,right"};
        QList<int> words;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            // cmp pads its columns with blanks, which simplified() reduces to one each. The empty
            // piece after the last newline has no three fields and is skipped.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() != 3)
                continue;
            bool ok = false;
            // cmp counts from 1 and the program from 0. The two values that follow are octal, so
            // they are read in base 8.
            const int offset = fields[0].toInt(&ok) - 1;
            QVERIFY(ok);
            const uint a = fields[1].toUInt(&ok, 8), b = fields[2].toUInt(&ok, 8);
            text << Hex(uint(offset), 5) + " " + Hex(a, 2) + " " + Hex(b, 2);
            csv << "0x" + Hex(uint(offset), 5) + "," + QString::number(offset) + ",0x" + Hex(a, 2) + ",0x" + Hex(b, 2);
            // Two differing bytes in one word give one entry. The offsets come in rising order, so
            // comparing with the last entry is enough.
            if (words.isEmpty() || words.last() != offset / 2)
                words << offset / 2;
        }
        // 5000 hits and 715 neighbours, less a few that coincide, leave well over 5000 lines;
        // fewer would mean that cmp's output was not read properly.
        QVERIFY(text.size() > 5000);
        const QString summary = QString::number(text.size()) +
                                " bytes differ; left 1048576 bytes (25xxx flash: 25x80), right 1048576 bytes (25xxx "
                                "flash: 25x80)";
        QByteArray out, err;
        QCOMPARE(Run({"--diff", "random-a.bin", "random-b.bin"}, &out, &err), 1);
        QCOMPARE(out, ((text << summary).join('\n') + '\n').toUtf8());
        QCOMPARE(Run({"--diff", "--format", "csv", "random-a.bin", "random-b.bin"}, &out, &err), 1);
        // The CSV ends with its last data row, so the expected text has no summary.
        QCOMPARE(out, (csv.join("\r\n") + "\r\n").toUtf8());
        QStringList wordLines;
        auto word = [](const QByteArray& bytes, int at) { return Hex(uint8_t(bytes[2 * at]), 2) + Hex(uint8_t(bytes[2 * at + 1]), 2); };
        for (int at : words)
            wordLines << Hex(uint(at), 5) + " " + word(left, at) + " " + word(right, at);
        QCOMPARE(Run({"--diff", "--words", "random-a.bin", "random-b.bin"}, &out, &err), 1);
        QCOMPARE(QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts).mid(0, wordLines.size()), wordLines);
        // One newline for each word's line and one for the summary: together with the comparison
        // above, this rules out extra lines.
        QCOMPARE(QString::fromUtf8(out).count('\n'), wordLines.size() + 1);
    }

    // Output that cannot be written is trouble, in every format: a script must not take a
    // cut report for a whole one.
    void diffToAFullDisk_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("text") << "text";
        QTest::newRow("csv") << "csv";
        QTest::newRow("html") << "html";
    }

    void diffToAFullDisk()
    {
        QFETCH(QString, format);
        // /dev/full is a Linux device on which every write fails for lack of space. Systems
        // without it skip the test.
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        QProcess process;
        process.setWorkingDirectory(dir_.path());
        process.setStandardOutputFile("/dev/full");
        process.start(QStringLiteral(TARVANE_DUMP), {"--diff", "--format", format, "a256.bin", "b256.s19"});
        QVERIFY(process.waitForFinished(30000));
        // The files differ, which alone would give 1. The failed write must turn that into 2, and
        // the message still reaches the error output, which is not redirected.
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(process.readAllStandardError(), QByteArray("tarvane_dump: cannot write the comparison\n"));
    }

    void helpAndVersion()
    {
        QByteArray out, err;
        QCOMPARE(Run({"--help"}, &out, &err), 0);
        QVERIFY2(out.contains("Usage:") && out.contains("[LEFT [RIGHT]]") && out.contains("--diff") &&
                     out.contains("--words") && out.contains("--format") && out.contains("--version"),
                 out.constData());
        // What it opens, every format of it.
        for (const char* format : {"raw binary", "Intel HEX", "Motorola S-record", "hex-dump text", "16 MiB"})
            QVERIFY2(out.contains(format), format);
        QCOMPARE(err, QByteArray());
        QCOMPARE(Run({"-h"}, &out, &err), 0);
        QVERIFY(out.contains("--diff"));
        QCOMPARE(Run({"--version"}, &out, &err), 0);
        QCOMPARE(out, QByteArray("Tarvane_dump " TARVANE_VERSION_TEXT "\n"));
    }

    // Refused before any window is tried, so with no display they still end in status 2.
    void senselessCommandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("three files") << QStringList{"a256.bin", "a256.bin", "c128.bin"}
                                     << "at most two files, LEFT and RIGHT";
        QTest::newRow("--words alone") << QStringList{"--words", "a256.bin"} << "--words goes with --diff";
        QTest::newRow("--format alone") << QStringList{"--format", "csv", "a256.bin"} << "--format goes with --diff";
        QTest::newRow("--fields without files") << QStringList{"--fields"} << "--fields needs one or two files";
        QTest::newRow("--fields with three files") << QStringList{"--fields", "a256.bin", "a256.bin", "c128.bin"}
                                                   << "--fields needs one or two files";
        // The file count is right here; it is the mix of options that is refused.
        QTest::newRow("--fields --words") << QStringList{"--fields", "--words", "a256.bin"}
                                          << "--words and --format go with --diff, not --fields";
        QTest::newRow("misspelt --diff") << QStringList{"--dif", "a256.bin", "c128.bin"} << "Unknown option 'dif'";
        QTest::newRow("unknown option, no files") << QStringList{"--left"} << "Unknown option 'left'";
        // The message names the option without its dash, in the same way as for the long ones.
        QTest::newRow("unknown short option") << QStringList{"-x", "a256.bin"} << "Unknown option 'x'";
    }

    void senselessCommandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QByteArray out, err;
        // Run takes the display variables away, so an attempt to open a window for one of these
        // lines would not give the status and message asked for here.
        QCOMPARE(Run(arguments, &out, &err), 2);
        QVERIFY2(err.contains(error.toUtf8()), err.constData());
        QVERIFY2(err.contains("see --help"), err.constData());
        QCOMPARE(out, QByteArray());
    }
};

// The test needs no display itself, as all it does is start other programs and read files. The
// include below brings in the meta-object code for the class defined in this source file.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
