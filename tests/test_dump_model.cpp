// The dump model: reading and writing dump files, storing edited cells, chip names.
// A technician's dump is often the only copy of a chip, so every failure path checks
// that the file already on disk and the slot in memory are left exactly as they were.

#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChipKind.h"
#include "DumpModel.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Runs a dump through load, edit and save and compares each outcome with bytes worked out apart
// from the slot. Fixture files come from Pattern and WriteFile in a temporary folder made anew for
// each row; slots start from SentinelSlot, or from LoadedSlot where a test needs no file to load.
// Failure tests copy the slot or list the folder beforehand and compare afterwards, so the
// snapshot has to follow the fixture setup and precede the call. A slot holds the data twice, as
// bytes and as words, and the checks cover both. Registering the enum lets it be a column type in
// the data tables.
Q_DECLARE_METATYPE(TOrganization)

namespace {

// Distinct bytes per position (not a plain counter, so a shifted or swapped byte shows);
// salt tells two dumps of the same size apart.
Bytes Pattern(int size, int salt = 0)
{
    // As 37 is odd, i * 37 runs through all 256 byte values before it repeats, and the i >> 8 term
    // moves each further block of 256 on by 11. With salt 0, position 0 gives 5, position 1 gives
    // 42 and position 256 gives 16, so data displaced by a whole block is noticed as well.
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<unsigned char>((i * 37 + (i >> 8) * 11 + salt * 101 + 5) & 0xFF);
    return data;
}

// The check inside can only leave this helper: a failed write is recorded as a test failure, but
// the calling test carries on.
void WriteFile(const std::string& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // Closing flushes the buffer, so an error that shows up only then is still seen by the check
    // on the next line.
    out.close();
    QVERIFY2(out.good(), path.c_str());
}

// Byte arrays compare with a readable message on failure.
QByteArray Ba(const Bytes& data)
{
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

// Reads raw bytes through the stream buffer, so blanks and line ends are not skipped. A file that
// cannot be opened reads as empty.
QByteArray ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Ba(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// Every entry set to a value no load or store in these tests produces, so an entry
// written where it should not be shows up.
std::unique_ptr<TDumpSlot> SentinelSlot()
{
    // Both fillers lie outside the range of real data: 0x1EE is more than a byte holds and 0x1EEEE
    // more than 16 bits hold. The loop runs up to and including MaxDumpBytes because the arrays
    // have one entry more than the largest dump.
    std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        slot->Bytes[j] = 0x1EE;
        slot->Words[j] = 0x1EEEE;
    }
    // No load test uses a size of 7, so a load that forgets to set Count is caught.
    slot->Count = 7;
    slot->Loaded = true;
    return slot;
}

// Compares the whole arrays, entries past Count included, so a stray write beyond the data counts
// as a difference too.
bool SameSlot(const TDumpSlot& a, const TDumpSlot& b)
{
    return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0 && std::memcmp(a.Words, b.Words, sizeof a.Words) == 0 &&
           a.Count == b.Count && a.Loaded == b.Loaded;
}

// Both views describe the same dump: word i is bytes 2i (high) and 2i+1.
void CheckViewsAgree(const TDumpSlot& slot)
{
    // Bytes 0x12 and 0x34 must give the word 0x12 * 256 + 0x34 = 0x1234. Count / 2 rounds down, so
    // the last byte of an odd dump belongs to no word and is not checked here.
    QVERIFY(slot.Count >= 0 && slot.Count <= MaxDumpBytes);
    for (int i = 0; i < slot.Count / 2; ++i) {
        if (slot.Words[i] != slot.Bytes[2 * i] * 256 + slot.Bytes[2 * i + 1])
            QFAIL(qPrintable(QStringLiteral("word %1 is %2, bytes are %3 %4")
                                 .arg(i)
                                 .arg(slot.Words[i], 0, 16)
                                 .arg(slot.Bytes[2 * i], 0, 16)
                                 .arg(slot.Bytes[2 * i + 1], 0, 16)));
    }
}

// Lists one level of a folder by name. Being a set, it compares equal whatever order the directory
// is read in, and a forgotten temporary file appears as an extra name.
std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Expected messages are built from the system's own error text at run time, so the tests do not
// depend on one wording or language.
QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Gives a filled slot without touching the disk, so save and edit tests do not rest on LoadDump.
// SplitDump is handed no length, so Count has to be set before the call. Loaded stays true from
// the sentinel slot.
std::unique_ptr<TDumpSlot> LoadedSlot(const Bytes& data)
{
    std::unique_ptr<TDumpSlot> slot = SentinelSlot();
    slot->Count = static_cast<int32_t>(data.size());
    SplitDump(*slot, data.data());
    return slot;
}

}  // namespace

// Each slot ending in _data fills the table for the test of the same name, which then runs once
// per row and fetches its columns by name. A column name and its type must therefore match in both
// places.
class TestDumpModel : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every row, not just once per test function, so file names can be
    // reused freely between rows.
    void init();

    void loadSizes_data();
    void loadSizes();
    void loadFailuresLeaveSlot_data();
    void loadFailuresLeaveSlot();
    void shorterLoadKeepsStaleEntriesHidden();

    void saveWritesEveryByte_data();
    void saveWritesEveryByte();
    void editSavedUnderEitherOrganization_data();
    void editSavedUnderEitherOrganization();

    void storeCellText_data();
    void storeCellText();

    void organizationAndSeriesFromIndex();
    void chipKindName_data();
    void chipKindName();

    void saveFailuresKeepOldFile_data();
    void saveFailuresKeepOldFile();
    void saveFailsMidWriteUnderSizeLimit_data();
    void saveFailsMidWriteUnderSizeLimit();
    void saveKeepsPermissions_data();
    void saveKeepsPermissions();
    void saveThroughSymlink_data();
    void saveThroughSymlink();

private:
    // Replacing or destroying the object deletes the folder with everything in it, so the tests do
    // no cleaning up of their own.
    std::unique_ptr<QTemporaryDir> dir_;
    std::string Path(const std::string& name) const { return (fs::path(dir_->path().toStdString()) / name).string(); }
};

void TestDumpModel::init()
{
    dir_.reset(new QTemporaryDir);
    QVERIFY(dir_->isValid());
}

// ---------------------------------------------------------------------------------------
// Loading

void TestDumpModel::loadSizes_data()
{
    // The expected count is the size capped at 2048, and truncated is true only when something was
    // cut off: 2048 bytes still fit whole, 2049 lose one.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("truncated");
    QTest::newRow("empty file") << 0 << 0 << false;
    QTest::newRow("1 byte") << 1 << 1 << false;
    QTest::newRow("129 bytes, odd") << 129 << 129 << false;
    QTest::newRow("256 bytes") << 256 << 256 << false;
    QTest::newRow("2048 bytes, the most") << 2048 << 2048 << false;
    QTest::newRow("2049 bytes, one too many") << 2049 << 2048 << true;
    QTest::newRow("3000 bytes") << 3000 << 2048 << true;
}

void TestDumpModel::loadSizes()
{
    QFETCH(int, size);
    QFETCH(int, count);
    QFETCH(bool, truncated);

    const Bytes file = Pattern(size);
    WriteFile(Path("dump.bin"), file);
    std::unique_ptr<TDumpSlot> slot = SentinelSlot();
    // The copy has to be taken before the load, as it is the reference for everything the load
    // must leave alone.
    const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));

    TLoadResult result = LoadDump(*slot, Path("dump.bin"));
    QVERIFY2(result.Ok, result.Error.c_str());
    QVERIFY(result.Error.empty());
    QCOMPARE(result.Truncated, truncated);
    QCOMPARE(slot->Count, count);
    QCOMPARE(slot->Loaded, before->Loaded);  // the Open command sets it, not the load

    for (int j = 0; j < count; ++j)
        QCOMPARE(slot->Bytes[j], int32_t(file[j]));
    // For 129 bytes this checks words 0 to 63; byte 128 has no partner and makes no word.
    for (int i = 0; i < count / 2; ++i)
        QCOMPARE(slot->Words[i], int32_t(file[2 * i] * 256 + file[2 * i + 1]));
    CheckViewsAgree(*slot);
    // Nothing beyond the data is touched, the room for one more entry included.
    for (int j = count; j <= MaxDumpBytes; ++j)
        QCOMPARE(slot->Bytes[j], before->Bytes[j]);
    // Starts right after the last whole word, so for 129 bytes entry 64 must still hold the
    // sentinel: the odd byte may not be stored as half a word.
    for (int i = count / 2; i <= MaxDumpBytes; ++i)
        QCOMPARE(slot->Words[i], before->Words[i]);

    // For a 3000-byte file these are the first 2048 bytes. Both organizations must return the same
    // bytes, so the 16-bit form may not lose the odd last one.
    const Bytes kept(file.begin(), file.begin() + count);
    QCOMPARE(Ba(DumpBytes(*slot, org8)), Ba(kept));
    QCOMPARE(Ba(DumpBytes(*slot, org16)), Ba(kept));
}

void TestDumpModel::loadFailuresLeaveSlot_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // empty: any text will do
    QTest::newRow("missing file") << "missing" << Reason(ENOENT);
    QTest::newRow("empty path") << "empty path" << Reason(ENOENT);
    QTest::newRow("folder") << "folder" << Reason(EISDIR);
    QTest::newRow("parent is a plain file") << "under file" << Reason(ENOTDIR);
    QTest::newRow("FIFO without a writer") << "fifo" << QString();
    QTest::newRow("character device") << "device" << QString();
}

void TestDumpModel::loadFailuresLeaveSlot()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    // The "empty path" row has no branch of its own below; it works by leaving this string empty.
    std::string path;
    if (kind == "missing") {
        path = Path("missing.bin");
    } else if (kind == "folder") {
        path = Path("folder.bin");
        QVERIFY(fs::create_directory(path));
    } else if (kind == "under file") {
        WriteFile(Path("plain"), Pattern(16));
        // Treats a plain file as if it were a folder, which the system reports as ENOTDIR instead
        // of a missing file.
        path = Path("plain") + "/dump.bin";
    } else if (kind == "fifo") {
        path = Path("pipe.bin");
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "device") {
        path = "/dev/null";
    }

    // The slot already holds a dump, so a load that clears or partly overwrites it before failing
    // is caught by the final comparison.
    std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(300, 1));
    const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));

    // A FIFO with no writer would block an ordinary read for ever; the alarm turns a
    // hang into a failed test instead of a stuck run.
    ::alarm(20);
    // The alarm is cancelled straight after this call; left running, it would go off 20 seconds
    // later in the middle of some other test.
    TLoadResult result = LoadDump(*slot, path);
    ::alarm(0);

    QVERIFY(!result.Ok);
    QVERIFY(!result.Error.empty());
    if (!reason.isEmpty())
        QCOMPARE(QString::fromStdString(result.Error), reason);
    QVERIFY(SameSlot(*slot, *before));
}

void TestDumpModel::shorterLoadKeepsStaleEntriesHidden()
{
    // Different salts make the two dumps differ in content as well as length, so bytes left over
    // from the first cannot pass for bytes of the second.
    const Bytes big = Pattern(256, 1);
    const Bytes small = Pattern(128, 2);
    WriteFile(Path("big.bin"), big);
    WriteFile(Path("small.bin"), small);
    std::unique_ptr<TDumpSlot> slot = SentinelSlot();

    QVERIFY(LoadDump(*slot, Path("big.bin")).Ok);
    QVERIFY(LoadDump(*slot, Path("small.bin")).Ok);
    QCOMPARE(slot->Count, 128);
    // The old dump's tail is still in the arrays...
    for (int j = 128; j < 256; ++j)
        QCOMPARE(slot->Bytes[j], int32_t(big[j]));
    for (int i = 64; i < 128; ++i)
        QCOMPARE(slot->Words[i], int32_t(big[2 * i] * 256 + big[2 * i + 1]));
    // ...but neither a save nor an edit reaches it.
    const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));
    // Address 128 equals the new Count, so it must be refused although the array still has an old
    // value there. The matching 16-bit limit is word 128 / 2 = 64.
    QVERIFY(!StoreCellText(*slot, org8, 128, "A5"));
    QVERIFY(!StoreCellText(*slot, org16, 64, "1234"));
    QVERIFY(SameSlot(*slot, *before));
    for (TOrganization organization : {org8, org16}) {
        QVERIFY(SaveDump(*slot, Path("out.bin"), organization).Ok);
        QCOMPARE(ReadFile(Path("out.bin")), Ba(small));
    }
}

// ---------------------------------------------------------------------------------------
// Saving

void TestDumpModel::saveWritesEveryByte_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<TOrganization>("organization");
    // Covers no data at all, a single byte that makes no word, exactly one word, and odd and even
    // sizes near 256 and at the 2048 limit.
    for (int size : {0, 1, 2, 129, 255, 256, 2047, 2048}) {
        QTest::addRow("org8, %d bytes", size) << size << org8;
        QTest::addRow("org16, %d bytes", size) << size << org16;
    }
}

// Whatever the organization, a load followed by a save gives back the file, odd last
// byte included.
void TestDumpModel::saveWritesEveryByte()
{
    QFETCH(int, size);
    QFETCH(TOrganization, organization);

    const Bytes file = Pattern(size, 3);
    WriteFile(Path("in.bin"), file);
    WriteFile(Path("out.bin"), Pattern(2048, 4));  // an older, longer file is replaced whole
    std::unique_ptr<TDumpSlot> slot = SentinelSlot();
    QVERIFY(LoadDump(*slot, Path("in.bin")).Ok);
    // Listed once both files exist, so an overwriting save must leave exactly these names. The
    // save to new.bin comes after that comparison because it adds a name.
    const std::set<std::string> entries = Entries(dir_->path().toStdString());

    TSaveResult result = SaveDump(*slot, Path("out.bin"), organization);
    QVERIFY2(result.Ok, result.Error.c_str());
    QVERIFY(result.Error.empty());
    QCOMPARE(ReadFile(Path("out.bin")), Ba(file));
    QCOMPARE(Ba(DumpBytes(*slot, organization)), Ba(file));
    QCOMPARE(Entries(dir_->path().toStdString()), entries);  // no temporary file left

    // A new file, too.
    QVERIFY(SaveDump(*slot, Path("new.bin"), organization).Ok);
    QCOMPARE(ReadFile(Path("new.bin")), Ba(file));
}

void TestDumpModel::editSavedUnderEitherOrganization_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<TOrganization>("editOrganization");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TOrganization>("saveOrganization");
    // Equals the address for a byte edit and twice the address for a word edit: word 3 starts at
    // byte 6, and word 63 of a 129-byte dump covers bytes 126 and 127, leaving byte 128 alone.
    QTest::addColumn<int>("firstByte");  // first byte of the file the edit changes
    QTest::addColumn<QByteArray>("changed");

    const QByteArray a5("\xA5", 1);
    const QByteArray w1234("\x12\x34", 2);
    QTest::newRow("byte 0 edited, saved as words") << 256 << org8 << 0 << "A5" << org16 << 0 << a5;
    // Byte 11 is 2 * 5 + 1, the low half of word 5, so the word must change while its high half
    // stays.
    QTest::newRow("low byte of word 5 edited, saved as words") << 256 << org8 << 11 << "a5" << org16 << 11 << a5;
    // No word covers byte 128, yet the edit has to reach a file saved as words.
    QTest::newRow("odd last byte edited, saved as words") << 129 << org8 << 128 << "A5" << org16 << 128 << a5;
    QTest::newRow("byte 0 edited, saved as bytes") << 256 << org8 << 0 << "A5" << org8 << 0 << a5;
    QTest::newRow("word 3 edited, saved as bytes") << 256 << org16 << 3 << "1234" << org8 << 6 << w1234;
    QTest::newRow("last word of an odd dump edited, saved as bytes")
        << 129 << org16 << 63 << "1234" << org8 << 126 << w1234;
    QTest::newRow("last word of 2048 bytes edited, saved as bytes")
        << 2048 << org16 << 1023 << "1234" << org8 << 2046 << w1234;
    QTest::newRow("word 3 edited, saved as words") << 256 << org16 << 3 << "1234" << org16 << 6 << w1234;
}

// An edit made under one organization shows and saves under the other.
void TestDumpModel::editSavedUnderEitherOrganization()
{
    QFETCH(int, size);
    QFETCH(TOrganization, editOrganization);
    QFETCH(int, address);
    QFETCH(QString, text);
    QFETCH(TOrganization, saveOrganization);
    QFETCH(int, firstByte);
    QFETCH(QByteArray, changed);

    const Bytes file = Pattern(size, 5);
    WriteFile(Path("in.bin"), file);
    std::unique_ptr<TDumpSlot> slot = SentinelSlot();
    QVERIFY(LoadDump(*slot, Path("in.bin")).Ok);

    QVERIFY(StoreCellText(*slot, editOrganization, address, text.toStdString()));
    CheckViewsAgree(*slot);

    // The expected file is patched from the original bytes, not read back from the slot, so an
    // error in the slot cannot hide itself.
    Bytes expected = file;
    for (int k = 0; k < changed.size(); ++k)
        expected[static_cast<size_t>(firstByte + k)] = static_cast<unsigned char>(changed[k]);
    QCOMPARE(Ba(DumpBytes(*slot, org8)), Ba(expected));
    QCOMPARE(Ba(DumpBytes(*slot, org16)), Ba(expected));

    QVERIFY(SaveDump(*slot, Path("out.bin"), saveOrganization).Ok);
    QCOMPARE(ReadFile(Path("out.bin")), Ba(expected));

    // And it comes back the same.
    std::unique_ptr<TDumpSlot> again = SentinelSlot();
    QVERIFY(LoadDump(*again, Path("out.bin")).Ok);
    QCOMPARE(Ba(DumpBytes(*again, org8)), Ba(expected));
}

// ---------------------------------------------------------------------------------------
// Storing an edited cell

void TestDumpModel::storeCellText_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("address");
    // A byte array keeps its own length, which the row with a NUL inside needs. The value column
    // is not looked at when stored is false.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("value");

    // Texts that convert and fit.
    QTest::newRow("org8 A5") << 256 << org8 << 17 << QByteArray("A5") << true << 0xA5;
    QTest::newRow("org8 a5, lower case") << 256 << org8 << 17 << QByteArray("a5") << true << 0xA5;
    QTest::newRow("org8 00") << 256 << org8 << 0 << QByteArray("00") << true << 0x00;
    QTest::newRow("org8 FF") << 256 << org8 << 255 << QByteArray("FF") << true << 0xFF;
    QTest::newRow("org8 one digit") << 256 << org8 << 3 << QByteArray("7") << true << 0x07;
    // The value decides, not the number of digits: sixteen digits are accepted because they amount
    // to 0xC3.
    QTest::newRow("org8 leading zeros") << 256 << org8 << 3 << QByteArray("00000000000000c3") << true << 0xC3;
    QTest::newRow("org8 odd last byte") << 129 << org8 << 128 << QByteArray("A5") << true << 0xA5;
    QTest::newRow("org8 last byte of 2048") << 2048 << org8 << 2047 << QByteArray("3c") << true << 0x3C;
    QTest::newRow("org16 1234") << 256 << org16 << 5 << QByteArray("1234") << true << 0x1234;
    QTest::newRow("org16 ffff") << 256 << org16 << 0 << QByteArray("ffff") << true << 0xFFFF;
    QTest::newRow("org16 two digits") << 256 << org16 << 127 << QByteArray("A5") << true << 0x00A5;
    QTest::newRow("org16 last word of an odd dump") << 129 << org16 << 63 << QByteArray("BEEF") << true << 0xBEEF;
    QTest::newRow("org16 last word of 2048") << 2048 << org16 << 1023 << QByteArray("0001") << true << 0x0001;

    // Texts that do not convert.
    QTest::newRow("org8 G1") << 256 << org8 << 17 << QByteArray("G1") << false << 0;
    QTest::newRow("org8 empty") << 256 << org8 << 17 << QByteArray("") << false << 0;
    QTest::newRow("org8 A and a blank") << 256 << org8 << 17 << QByteArray("A ") << false << 0;
    QTest::newRow("org8 blank and A") << 256 << org8 << 17 << QByteArray(" A") << false << 0;
    QTest::newRow("org8 0x prefix") << 256 << org8 << 17 << QByteArray("0x12") << false << 0;
    QTest::newRow("org8 minus sign") << 256 << org8 << 17 << QByteArray("-1") << false << 0;
    QTest::newRow("org8 plus sign") << 256 << org8 << 17 << QByteArray("+1") << false << 0;
    QTest::newRow("org8 NUL inside") << 256 << org8 << 17 << QByteArray("A\0", 2) << false << 0;
    QTest::newRow("org8 non-ASCII") << 256 << org8 << 17 << QByteArray("\xC3\xA9") << false << 0;
    QTest::newRow("org16 12G4") << 256 << org16 << 5 << QByteArray("12G4") << false << 0;
    QTest::newRow("org16 empty") << 256 << org16 << 5 << QByteArray("") << false << 0;

    // Values too big for the view.
    QTest::newRow("org8 1234, too big for a byte") << 256 << org8 << 17 << QByteArray("1234") << false << 0;
    QTest::newRow("org8 100") << 256 << org8 << 17 << QByteArray("100") << false << 0;
    QTest::newRow("org16 10000") << 256 << org16 << 5 << QByteArray("10000") << false << 0;
    // This needs 36 bits. Cut down to 16 or 32 bits it would become all ones, so the range has to
    // be checked before any narrowing.
    QTest::newRow("org16 nine digits") << 256 << org16 << 5 << QByteArray("FFFFFFFFF") << false << 0;
    // This is 2 to the power of 64, which would wrap round to 0 in a 64-bit number and then look
    // like a valid word. Overflow has to be refused during the conversion itself.
    QTest::newRow("org16 past 64 bits") << 256 << org16 << 5 << QByteArray("10000000000000000") << false << 0;

    // Addresses that hold no data.
    QTest::newRow("org8 address Count") << 256 << org8 << 256 << QByteArray("A5") << false << 0;
    QTest::newRow("org8 address -1") << 256 << org8 << -1 << QByteArray("A5") << false << 0;
    QTest::newRow("org8 address 2048") << 2048 << org8 << 2048 << QByteArray("A5") << false << 0;
    QTest::newRow("org8 far address") << 2048 << org8 << 100000 << QByteArray("A5") << false << 0;
    QTest::newRow("org8 empty dump") << 0 << org8 << 0 << QByteArray("A5") << false << 0;
    QTest::newRow("org16 address Count/2") << 256 << org16 << 128 << QByteArray("1234") << false << 0;
    // 129 / 2 gives 64 words, numbered 0 to 63. Address 64 is refused although byte 128 exists,
    // and that byte can be edited only under org8.
    QTest::newRow("org16 odd last byte has no word") << 129 << org16 << 64 << QByteArray("1234") << false << 0;
    QTest::newRow("org16 one-byte dump") << 1 << org16 << 0 << QByteArray("12") << false << 0;
    QTest::newRow("org16 address 1024") << 2048 << org16 << 1024 << QByteArray("1234") << false << 0;
    QTest::newRow("org16 address -1") << 256 << org16 << -1 << QByteArray("1234") << false << 0;
}

// A text is either stored exactly, with the other view following, or changes nothing.
void TestDumpModel::storeCellText()
{
    QFETCH(int, size);
    QFETCH(TOrganization, organization);
    QFETCH(int, address);
    QFETCH(QByteArray, text);
    QFETCH(bool, stored);
    QFETCH(int, value);

    std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(size, 6));
    const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));

    // The length is passed explicitly so that an embedded NUL reaches the function. Built from the
    // pointer alone, the string would end at the NUL and become a plain "A", which is a valid
    // byte.
    QCOMPARE(StoreCellText(*slot, organization, address, std::string(text.constData(), size_t(text.size()))), stored);
    CheckViewsAgree(*slot);
    if (!stored) {
        QVERIFY(SameSlot(*slot, *before));
        return;
    }

    // Exactly the edited bytes change, in both views; nothing else does.
    const int firstByte = organization == org8 ? address : 2 * address;
    const int byteCount = organization == org8 ? 1 : 2;
    std::unique_ptr<TDumpSlot> expected(new TDumpSlot(*before));
    if (organization == org8) {
        expected->Bytes[address] = value;
    } else {
        expected->Bytes[firstByte] = value >> 8;
        expected->Bytes[firstByte + 1] = value & 0xFF;
    }
    for (int j = firstByte; j < firstByte + byteCount; ++j) {
        int i = j / 2;
        // Skips the odd last byte: for byte 128 of 129, i is 64 and there are only 64 words, so
        // the word array must stay as it was. After a word edit both bytes lead to the same i, and
        // working it out twice does no harm.
        if (i < size / 2)
            expected->Words[i] = expected->Bytes[2 * i] * 256 + expected->Bytes[2 * i + 1];
    }
    QVERIFY(SameSlot(*slot, *expected));
    QCOMPARE(organization == org8 ? slot->Bytes[address] : slot->Words[address], int32_t(value));
}

// ---------------------------------------------------------------------------------------
// Chip names

void TestDumpModel::organizationAndSeriesFromIndex()
{
    // Only index 0 selects the first choice. Any other index tried here, -1 included, gives the
    // second, so the functions have no error result to handle.
    QCOMPARE(OrganizationFromIndex(0), org8);
    QCOMPARE(OrganizationFromIndex(1), org16);
    QCOMPARE(OrganizationFromIndex(2), org16);
    QCOMPARE(OrganizationFromIndex(-1), org16);
    QCOMPARE(SeriesFromIndex(0), ser93);
    QCOMPARE(SeriesFromIndex(1), ser24);
    QCOMPARE(SeriesFromIndex(2), ser24);
    QCOMPARE(SeriesFromIndex(-1), ser24);
}

void TestDumpModel::chipKindName_data()
{
    QTest::addColumn<int>("seriesIndex");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("name");

    // One entry feeds two test rows, one per series, so the names for a count stand side by side
    // and a new count is added in one place.
    struct Row {
        int count;
        const char* name93;
        const char* name24;
    };
    // Only exact counts have a name: 127 and 129 are unknown on either side of 128. Being a power
    // of two is not enough, as 64 shows, and 16 is known in the 24cXX series alone.
    const Row rows[] = {
        {16, "unknown", "24c00"},  {64, "unknown", "unknown"}, {128, "93c46", "24c01"},
        {256, "93c56", "24c02"},   {512, "93c66", "24c04"},    {1024, "93c76", "24c08"},
        {2048, "93c86", "24c16"},  {0, "unknown", "unknown"},  {1, "unknown", "unknown"},
        {32, "unknown", "unknown"}, {127, "unknown", "unknown"}, {129, "unknown", "unknown"},
        {2047, "unknown", "unknown"}, {4096, "unknown", "unknown"}, {-1, "unknown", "unknown"},
    };
    for (const Row& row : rows) {
        QTest::addRow("93cXX, %d", row.count) << 0 << row.count << row.name93;
        QTest::addRow("24cXX, %d", row.count) << 1 << row.count << row.name24;
    }
    // Any series index but 0 means the 24cXX series.
    QTest::newRow("index 2, 128") << 2 << 128 << "24c01";
    QTest::newRow("index 2, 16") << 2 << 16 << "24c00";
    QTest::newRow("index 7, 2048") << 7 << 2048 << "24c16";
    QTest::newRow("index -1, 1024") << -1 << 1024 << "24c08";
}

void TestDumpModel::chipKindName()
{
    QFETCH(int, seriesIndex);
    QFETCH(int, count);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(ChipKindName(SeriesFromIndex(seriesIndex), count)), name);
}

// ---------------------------------------------------------------------------------------
// Saves that fail

void TestDumpModel::saveFailuresKeepOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");  // empty: any text will do
    QTest::newRow("target is a folder") << "folder" << Reason(EISDIR);
    QTest::newRow("parent is a plain file") << "under file" << Reason(ENOTDIR);
    QTest::newRow("parent is missing") << "no parent" << Reason(ENOENT);
    QTest::newRow("empty path") << "empty path" << Reason(ENOENT);
    QTest::newRow("target is a FIFO") << "fifo" << QString();
    QTest::newRow("symlink to a folder") << "link to folder" << Reason(EISDIR);
    QTest::newRow("loop of symlinks") << "link loop" << Reason(ELOOP);
}

// Each failure says why, leaves what was on disk byte for byte, and leaves no
// temporary file behind.
void TestDumpModel::saveFailuresKeepOldFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    const std::string old = Path("old.bin");
    const Bytes oldData = Pattern(512, 7);
    WriteFile(old, oldData);
    // The "empty path" row matches no branch below and saves to this string while it is still
    // empty.
    std::string target;
    std::string inside;  // a file that must survive in a folder that is the target
    if (kind == "folder" || kind == "link to folder") {
        QVERIFY(fs::create_directory(Path("folder.bin")));
        inside = Path("folder.bin") + "/kept.bin";
        WriteFile(inside, oldData);
        target = Path("folder.bin");
        if (kind == "link to folder") {
            // The relative target is resolved from the folder that holds the link, so it finds
            // folder.bin beside it.
            fs::create_symlink("folder.bin", Path("link.bin"));
            target = Path("link.bin");
        }
    } else if (kind == "under file") {
        target = old + "/dump.bin";
    } else if (kind == "no parent") {
        target = Path("missing") + "/dump.bin";
    } else if (kind == "fifo") {
        target = Path("pipe.bin");
        QCOMPARE(::mkfifo(target.c_str(), 0600), 0);
    } else if (kind == "link loop") {
        // The two links name each other, so following them never reaches a file and the system
        // gives up with ELOOP.
        fs::create_symlink("b.bin", Path("a.bin"));
        fs::create_symlink("a.bin", Path("b.bin"));
        target = Path("a.bin");
    }

    std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(256, 8));
    // Taken after the folders, links and pipes above exist, so any difference later comes from the
    // save.
    const std::set<std::string> entries = Entries(dir_->path().toStdString());

    ::alarm(20);  // a FIFO must not block the save either
    TSaveResult result = SaveDump(*slot, target, org8);
    ::alarm(0);

    QVERIFY(!result.Ok);
    QVERIFY(!result.Error.empty());
    if (!reason.isEmpty())
        QCOMPARE(QString::fromStdString(result.Error), reason);
    QCOMPARE(ReadFile(old), Ba(oldData));
    QCOMPARE(Entries(dir_->path().toStdString()), entries);
    if (!inside.empty()) {
        QVERIFY(fs::is_directory(Path("folder.bin")));
        QCOMPARE(Entries(Path("folder.bin")), std::set<std::string>{"kept.bin"});
        QCOMPARE(ReadFile(inside), Ba(oldData));
    }
    // The pipe must still be a pipe: a save that moved a finished file over it would leave a
    // regular file under the same name.
    if (kind == "fifo")
        QVERIFY(fs::is_fifo(target));
    // Looks at the link itself without following it, so a link replaced by a file or folder fails
    // here.
    if (kind == "link to folder" || kind == "link loop")
        QVERIFY(fs::is_symlink(target));
}

void TestDumpModel::saveFailsMidWriteUnderSizeLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<TOrganization>("organization");
    // All limits lie below the 2048 bytes to be saved: 0 lets nothing through, and 2047 stops the
    // write at the very last byte.
    for (int limit : {0, 1, 1000, 2047}) {
        QTest::addRow("limit %d, org8", limit) << limit << org8;
        QTest::addRow("limit %d, org16", limit) << limit << org16;
    }
}

// The file-size limit makes the write fail part way, which root cannot override; it is
// set in a child so the test process itself keeps writing freely.
void TestDumpModel::saveFailsMidWriteUnderSizeLimit()
{
    QFETCH(int, limit);
    QFETCH(TOrganization, organization);

    const std::string old = Path("old.bin");
    const Bytes oldData = Pattern(2048, 9);
    WriteFile(old, oldData);
    std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(2048, 10));
    const std::set<std::string> entries = Entries(dir_->path().toStdString());

    int pipeFds[2];
    // The child shares no memory with the parent after the fork, so its result comes back as text
    // through this pipe.
    QCOMPARE(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child must not run on into the checks below, which belong to the parent. It leaves by
    // _exit, which skips destructors and exit handlers, so the temporary folder is not deleted
    // under the parent.
    if (child == 0) {
        ::close(pipeFds[0]);
        // By default this signal kills the process when a write passes the limit. With it ignored,
        // the write fails with EFBIG instead and the save has to deal with the error.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl {};
        rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(limit);
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
            ::_exit(3);
        TSaveResult result = SaveDump(*slot, old, organization);
        std::string report = (result.Ok ? "ok:" : "failed:") + result.Error;
        // The file-size limit does not apply to pipes, so the report gets through even when the
        // limit is 0.
        if (::write(pipeFds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size()))
            ::_exit(4);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[256];
    ssize_t n;
    // Reading ends only when no process holds the write end open, which is why the parent closes
    // its own copy first. Without that the loop would wait for ever.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Exit code 3 means the limit could not be set and 4 that the report was not sent whole; in
    // both cases the text in the pipe proves nothing about the save.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the child died or could not set the limit");

    QCOMPARE(QString::fromStdString(report), "failed:" + Reason(EFBIG));
    QCOMPARE(ReadFile(old), Ba(oldData));
    QCOMPARE(Entries(dir_->path().toStdString()), entries);
}

// ---------------------------------------------------------------------------------------
// What a save keeps of the file it replaces

void TestDumpModel::saveKeepsPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0755") << 0755;
    // An ordinary user cannot open such a file for writing, yet the save is expected to succeed
    // and to leave it read-only.
    QTest::newRow("0444, read-only") << 0444;
}

void TestDumpModel::saveKeepsPermissions()
{
    QFETCH(int, mode);
    const std::string path = Path("dump.bin");
    WriteFile(path, Pattern(128, 11));
    // Set with chmod because the mode of a newly created file is reduced by the process's umask.
    QCOMPARE(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);

    const Bytes data = Pattern(256, 12);
    std::unique_ptr<TDumpSlot> slot = LoadedSlot(data);
    TSaveResult result = SaveDump(*slot, path, org8);
    QVERIFY2(result.Ok, result.Error.c_str());

    struct stat info {};
    QCOMPARE(::stat(path.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with setuid, setgid and
    // sticky, so a save that added one of those would show.
    QCOMPARE(int(info.st_mode & 07777), mode);
    QCOMPARE(ReadFile(path), Ba(data));
}

void TestDumpModel::saveThroughSymlink_data()
{
    QTest::addColumn<QString>("linkTarget");  // relative to the folder of the link
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link beside its file") << "real.bin" << true;
    QTest::newRow("link into another folder") << "../other/real.bin" << true;
    QTest::newRow("link to a link") << "chain.bin" << true;
    QTest::newRow("dangling link") << "real.bin" << false;
}

// The link stays a link; the file it names gets the data.
void TestDumpModel::saveThroughSymlink()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, targetExists);

    QVERIFY(fs::create_directory(Path("links")));
    QVERIFY(fs::create_directory(Path("other")));
    const std::string link = Path("links") + "/link.bin";
    // A symlink may be made before its target exists, so the order here does not matter, and the
    // dangling row simply never creates the target.
    fs::create_symlink(linkTarget.toStdString(), link);
    // Serves three of the four rows. In the chain row link.bin leads to chain.bin, which leads to
    // this file, so the save has to follow both links.
    std::string real = Path("links") + "/real.bin";
    if (linkTarget == "../other/real.bin")
        real = Path("other") + "/real.bin";
    if (linkTarget == "chain.bin")
        fs::create_symlink("real.bin", Path("links") + "/chain.bin");
    if (targetExists) {
        WriteFile(real, Pattern(64, 13));
        QCOMPARE(::chmod(real.c_str(), 0640), 0);
    }

    // An odd size saved as words also checks that the last byte survives on the way through the
    // link.
    const Bytes data = Pattern(129, 14);
    std::unique_ptr<TDumpSlot> slot = LoadedSlot(data);
    TSaveResult result = SaveDump(*slot, link, org16);
    QVERIFY2(result.Ok, result.Error.c_str());

    QVERIFY(fs::is_symlink(link));
    // Compares the stored link text, so the link must keep its relative form and not be rewritten
    // as a full path.
    QCOMPARE(QString::fromStdString(fs::read_symlink(link).string()), linkTarget);
    // symlink_status does not follow links, so the data must have landed in a regular file at this
    // very place. In the dangling row the save itself has to create it.
    QVERIFY(fs::is_regular_file(fs::symlink_status(real)));
    QCOMPARE(ReadFile(real), Ba(data));
    if (targetExists) {
        struct stat info {};
        QCOMPARE(::stat(real.c_str(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0640);
    }
    if (linkTarget == "chain.bin")
        QVERIFY(fs::is_symlink(Path("links") + "/chain.bin"));
}

// The tests need no display, so this main sets up only a core application. The moc file included
// after it is needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDumpModel)
#include "test_dump_model.moc"
