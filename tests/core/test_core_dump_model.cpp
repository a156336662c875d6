// The dump model's files: reading a document from a dump file and writing it back,
// storing edited cells, the fingerprint of what was read or written, chip names.
// A technician's dump is often the only copy of a chip, so every failure path checks
// that the file already on disk and the document in memory are left exactly as they
// were. Built for POSIX and for Windows; cases that need the one system's own files
// (FIFOs, links, modes, size limits; files held open by another handle) are marked so.

#include <doctest/doctest.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "Backup.h"
#include "ChipKind.h"
#include "CoreTestSupport.h"
#include "CellLayout.h"
#include "Document.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "Faults.h"
#include "FileAccess.h"
#include "Fingerprint.h"
#include "SideFile.h"

using namespace coretest;

namespace {

#ifndef _WIN32
// A FIFO with no writer would block an ordinary read or write for ever; the alarm turns
// a hang into a failed run instead of a stuck one.
struct HangGuard {
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
};
#else
struct HangGuard {
    HangGuard() {}
    ~HangGuard() {}
};
#endif

const char* FormatName(TDumpFormat format)
{
    return format == TDumpFormat::Raw ? "raw" : format == TDumpFormat::IntelHex ? "Intel HEX" : "S-record";
}

// A document read from a file of its own and then edited, so that it has a file, a
// history and unsaved changes that a failed call must all leave alone.
void OpenAndEdit(TDumpSlot& slot, TSideFile& file, const TempFolder& dir, const Bytes& data)
{
    WriteFile(dir.Path("held.bin"), data);
    const TLoadResult loaded = file.Open(slot, dir.Path("held.bin"));
    REQUIRE(loaded.Ok);
    REQUIRE(!slot.StoreCellText(org8, 0, data[0] == 0x5A ? "A5" : "5A").Empty());
    REQUIRE(slot.Modified());
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Loading

TEST_CASE("loadSizes")
{
    struct Row {
        const char* name;
        int size;
    };
    const Row rows[] = {
        {"empty file", 0},
        {"1 byte", 1},
        {"129 bytes, odd", 129},
        {"256 bytes", 256},
        {"2048 bytes", 2048},
        {"2049 bytes, once one too many", 2049},
        {"8192 bytes, a 24c64", 8192},
        {"65537 bytes, odd", 65537},
        {"16 MiB, the most", MaxDumpBytes},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            const Bytes file = Pattern(row.size);
            WriteFile(dir.Path("dump.bin"), file);
            TDumpSlot slot;
            TSideFile slotFile;
            ChangeLog log(slot);

            const TLoadResult result = slotFile.Open(slot, dir.Path("dump.bin"));
            REQUIRE_MESSAGE(result.Ok, result.Fault.Reason());
            CHECK(result.Fault.Code() == TFault::None);
            CHECK(result.Filled == 0);
            CHECK(result.StartAddress == 0);

            // Every byte, none cut.
            REQUIRE(slot.Count() == row.size);
            CHECK(slot.Bytes() == file);
            CHECK(slotFile.StartAddress() == 0);
            int wrongWord = -1;
            for (int i = 0; i < row.size / 2 && wrongWord < 0; ++i)
                if (slot.CellValue(org16, i) != uint32_t(file[2 * i] * 256 + file[2 * i + 1]))
                    wrongWord = i;
            CHECK(wrongWord == -1);
            CHECK(slot.ViewCount(org8) == row.size);
            CHECK(slot.ViewCount(org16) == row.size / 2);
            // Under 16-bit an odd last byte has a cell of its own.
            CHECK(slot.CellCount(org8) == row.size);
            CHECK(slot.CellCount(org16) == (row.size + 1) / 2);
            if (row.size % 2 != 0) {
                CHECK(slot.CellWidth(org16, row.size / 2) == 1);
                CHECK(slot.CellValue(org16, row.size / 2) == file[static_cast<size_t>(row.size - 1)]);
            }

            // The document stands for the file now, as it was read, with nothing to undo.
            CHECK(slot.Loaded());
            CHECK(slot.Shows());
            CHECK(slotFile.Path() == dir.Path("dump.bin"));
            CHECK(slotFile.Format() == TDumpFormat::Raw);
            CHECK(!slot.Modified());
            CHECK(!slot.CanUndo());
            CHECK(!slot.CanRedo());
            CHECK(log.OnlyTold(TDumpChange::Reset, {0, row.size}));
        }
    }
}

// Keeping the start of a longer file would lose the rest to the next save: it is refused
// whole, with its size and the limit, and the document stays as it was.
TEST_CASE("aRawFileLongerThanADumpIsRefused")
{
    for (const uint64_t size : {uint64_t(MaxDumpBytes) + 1, uint64_t(MaxDumpBytes) + 4096 * 3 + 5}) {
        SUBCASE((std::to_string(size) + " bytes").c_str())
        {
            TempFolder dir;
            const fs::path path = dir.Path("flash.bin");
            {
                // Written without the code under test; its bytes do not matter, only its size.
                std::ofstream out(path, std::ios::binary);
                out.seekp(static_cast<std::streamoff>(size - 1));
                out.put('\x5A');
            }
            REQUIRE(fs::file_size(path) == size);
            TDumpSlot slot;
            TSideFile slotFile;
            OpenAndEdit(slot, slotFile, dir, Pattern(300, 1));
            const DocumentState before(slot);
            const FileState beforeFile(slotFile);
            ChangeLog log(slot);

            const TLoadResult result = slotFile.Open(slot, path);
            CHECK(!result.Ok);
            CHECK(result.Fault.Code() == TFault::TooLong);
            CHECK(result.Fault.Line == 0);
            CHECK(result.Fault.What == TFaultWhat(faults::TooLong{size, uint64_t(MaxDumpBytes), TDumpFormat::Raw, 0}));
            CHECK(result.Fault.Reason().empty());
            CHECK(DocumentState(slot) == before);
            CHECK(FileState(slotFile) == beforeFile);
            CHECK(log.Changes().empty());

            const TDumpRead read = ReadDumpFile(path);
            CHECK(!read.Result.Ok);
            CHECK(read.Result.Fault.What == result.Fault.What);
            CHECK(read.Bytes.empty());
        }
    }
}

TEST_CASE("loadFailuresLeaveSlot")
{
    enum Kind { missing, emptyPath, folder, underFile, fifo, device };
    struct Row {
        const char* name;
        Kind kind;
        TFault code;
        std::string reason;  // empty: any text will do
    };
    const Row rows[] = {
        {"missing file", missing, TFault::System, REASON(ENOENT, ERROR_FILE_NOT_FOUND)},
        {"empty path", emptyPath, TFault::System, REASON(ENOENT, ERROR_FILE_NOT_FOUND)},
        {"folder", folder, TFault::System, REASON(EISDIR, ERROR_ACCESS_DENIED)},
        {"parent is a plain file", underFile, TFault::System, POSIX_REASON(ENOTDIR)},
#ifndef _WIN32
        {"FIFO without a writer", fifo, TFault::NotRegularFile, ""},
#endif
        // Windows: the NUL device.
        {"character device", device, TFault::NotRegularFile, ""},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            fs::path path;
            switch (row.kind) {
            case missing:
                path = dir.Path("missing.bin");
                break;
            case emptyPath:
                break;
            case folder:
                path = dir.Path("folder.bin");
                REQUIRE(fs::create_directory(path));
                break;
            case underFile:
                WriteFile(dir.Path("plain"), Pattern(16));
                path = dir.Path("plain") / "dump.bin";
                break;
            case fifo:
#ifndef _WIN32
                path = dir.Path("pipe.bin");
                REQUIRE(::mkfifo(path.c_str(), 0600) == 0);
#endif
                break;
            case device:
#ifdef _WIN32
                path = "NUL";
#else
                path = "/dev/null";
#endif
                break;
            }

            TDumpSlot slot;
            TSideFile slotFile;
            OpenAndEdit(slot, slotFile, dir, Pattern(300, 1));
            const DocumentState before(slot);
            const FileState beforeFile(slotFile);
            ChangeLog log(slot);

            TLoadResult result;
            {
                HangGuard guard;
                result = slotFile.Open(slot, path);
            }

            CHECK(!result.Ok);
            CHECK(result.Fault.Code() == row.code);
            if (row.code == TFault::System)
                CHECK(!result.Fault.Reason().empty());
            else
                CHECK(result.Fault.Reason().empty());
            if (!row.reason.empty())
                CHECK(result.Fault.Reason() == row.reason);
            CHECK(result.Fault.Line == 0);
            CHECK(DocumentState(slot) == before);
            CHECK(FileState(slotFile) == beforeFile);
            CHECK(log.Changes().empty());
        }
    }
}

// A shorter dump read into a document that held a longer one, edited: nothing of the
// longer one or of its history is left to show, edit, undo or save.
TEST_CASE("shorterLoadLeavesNothingOfTheLongerOne")
{
    TempFolder dir;
    const Bytes big = Pattern(256, 1);
    const Bytes small = Pattern(128, 2);
    WriteFile(dir.Path("big.bin"), big);
    WriteFile(dir.Path("small.bin"), small);
    TDumpSlot slot;
    TSideFile slotFile;

    REQUIRE(slotFile.Open(slot, dir.Path("big.bin")).Ok);
    REQUIRE(!slot.StoreCellText(org8, 200, "00").Empty());
    REQUIRE(slotFile.Open(slot, dir.Path("small.bin")).Ok);
    REQUIRE(slot.Count() == 128);
    CHECK(slot.Bytes() == small);
    CHECK(!slot.CanUndo());
    CHECK(!slot.Modified());
    CHECK(slot.Read(0, 256) == small);

    const DocumentState before(slot);
    CHECK(slot.StoreCellText(org8, 128, "A5").Empty());
    CHECK(slot.StoreCellText(org16, 64, "1234").Empty());
    CHECK(slot.Undo().Empty());
    CHECK(DocumentState(slot) == before);
    REQUIRE(slotFile.Save(slot, dir.Path("out.bin"), TDumpFormat::Raw, false).Result.Ok);
    CHECK(ReadFile(dir.Path("out.bin")) == small);
}

// ---------------------------------------------------------------------------------------
// Saving

// A load followed by a save gives back the file, odd last byte included, and the
// document then stands for the file it was saved to, with nothing left unsaved.
TEST_CASE("saveWritesEveryByte")
{
    for (int size : {0, 1, 2, 129, 255, 256, 2047, 2048, 2049, 8192, 65537}) {
        const std::string name = std::to_string(size) + " bytes";
        SUBCASE(name.c_str())
        {
            TempFolder dir;
            const Bytes file = Pattern(size, 3);
            WriteFile(dir.Path("in.bin"), file);
            WriteFile(dir.Path("out.bin"), Pattern(size + 2048, 4));  // an older, longer file is replaced whole
            TDumpSlot slot;
            TSideFile slotFile;
            REQUIRE(slotFile.Open(slot, dir.Path("in.bin")).Ok);
            const std::set<std::string> entries = Entries(dir.path());
            ChangeLog log(slot);

            const TSaveResult result = slotFile.Save(slot, dir.Path("out.bin"), TDumpFormat::Raw, false).Result;
            REQUIRE_MESSAGE(result.Ok, result.Fault.Reason());
            CHECK(result.Fault.Code() == TFault::None);
            CHECK(ReadFile(dir.Path("out.bin")) == file);
            CHECK(slot.Bytes() == file);
            CHECK(Entries(dir.path()) == entries);  // no temporary file left
            CHECK(slotFile.Path() == dir.Path("out.bin"));
            CHECK(slotFile.Format() == TDumpFormat::Raw);
            CHECK(log.OnlyTold(TDumpChange::Status));

            // A new file, too.
            REQUIRE(slotFile.Save(slot, dir.Path("new.bin"), TDumpFormat::Raw, false).Result.Ok);
            CHECK(ReadFile(dir.Path("new.bin")) == file);
            CHECK(slotFile.Path() == dir.Path("new.bin"));
        }
    }
}

// On Windows names must reach the system as wide characters, not through the narrow code
// page, which has no room for most of them.
TEST_CASE("namesBeyondAscii")
{
    TempFolder dir;
    const fs::path folder = dir.Path(u8"Дампы Žluť");
    REQUIRE(fs::create_directory(folder));
    const fs::path name = folder / fs::u8path(u8"чип 93c56 – ü.bin");
    const Bytes data = Pattern(256, 15);
    TDumpSlot slot(data);
    TSideFile slotFile;

    const TSaveResult saved = slotFile.Save(slot, name, TDumpFormat::Raw, false).Result;
    REQUIRE_MESSAGE(saved.Ok, saved.Fault.Reason());
    CHECK(Entries(folder) == std::set<std::string>{u8"чип 93c56 – ü.bin"});
    CHECK(ReadFile(name) == data);

    TDumpSlot again;
    TSideFile againFile;
    const TLoadResult loaded = againFile.Open(again, name);
    REQUIRE_MESSAGE(loaded.Ok, loaded.Fault.Reason());
    CHECK(again.Bytes() == data);
    CHECK(againFile.Path() == name);
}

// An edit made under one organization is the same bytes under the other, and saves and
// reads back so.
TEST_CASE("editSavedUnderEitherOrganization")
{
    const Bytes a5{0xA5};
    const Bytes w1234{0x12, 0x34};
    struct Row {
        const char* name;
        int size;
        TOrganization editOrganization;
        int address;
        const char* text;
        int firstByte;  // first byte of the file the edit changes
        Bytes changed;
    };
    const Row rows[] = {
        {"byte 0", 256, org8, 0, "A5", 0, a5},
        {"low byte of word 5", 256, org8, 11, "a5", 11, a5},
        {"odd last byte", 129, org8, 128, "A5", 128, a5},
        {"word 3", 256, org16, 3, "1234", 6, w1234},
        {"last word of an odd dump", 129, org16, 63, "1234", 126, w1234},
        {"odd last byte in its word cell", 129, org16, 64, "A5", 128, a5},
        {"last word of 2048 bytes", 2048, org16, 1023, "1234", 2046, w1234},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            const Bytes file = Pattern(row.size, 5);
            WriteFile(dir.Path("in.bin"), file);
            TDumpSlot slot;
            TSideFile slotFile;
            REQUIRE(slotFile.Open(slot, dir.Path("in.bin")).Ok);

            REQUIRE(!slot.StoreCellText(row.editOrganization, row.address, row.text).Empty());

            Bytes expected = file;
            for (size_t k = 0; k < row.changed.size(); ++k)
                expected[static_cast<size_t>(row.firstByte) + k] = row.changed[k];
            CHECK(slot.Bytes() == expected);
            CheckWordsFollowBytes(slot);
            const int word = row.firstByte / 2;
            if (word < row.size / 2)
                CHECK(slot.CellValue(org16, word) == uint32_t(expected[2 * word] * 256 + expected[2 * word + 1]));
            CHECK(slot.CellValue(org8, row.firstByte) == row.changed[0]);

            REQUIRE(slotFile.Save(slot, dir.Path("out.bin"), TDumpFormat::Raw, false).Result.Ok);
            CHECK(ReadFile(dir.Path("out.bin")) == expected);

            // And it comes back the same.
            TDumpSlot again;
            TSideFile againFile;
            REQUIRE(againFile.Open(again, dir.Path("out.bin")).Ok);
            CHECK(again.Bytes() == expected);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Storing an edited cell

// A text is either stored exactly, as one undo step over the cell's bytes, or changes
// nothing at all.
TEST_CASE("storeCellText")
{
    struct Row {
        const char* name;
        int size;
        TOrganization organization;
        int address;
        std::string text;
        bool stored;
        uint32_t value;
    };
    const Row rows[] = {
        // Texts that convert and fit.
        {"org8 A5", 256, org8, 17, "A5", true, 0xA5},
        {"org8 a5, lower case", 256, org8, 17, "a5", true, 0xA5},
        {"org8 00", 256, org8, 0, "00", true, 0x00},
        {"org8 FF", 256, org8, 255, "FF", true, 0xFF},
        {"org8 one digit", 256, org8, 3, "7", true, 0x07},
        {"org8 leading zeros", 256, org8, 3, "00000000000000c3", true, 0xC3},
        {"org8 odd last byte", 129, org8, 128, "A5", true, 0xA5},
        {"org8 last byte of 2048", 2048, org8, 2047, "3c", true, 0x3C},
        {"org16 1234", 256, org16, 5, "1234", true, 0x1234},
        {"org16 ffff", 256, org16, 0, "ffff", true, 0xFFFF},
        {"org16 two digits", 256, org16, 127, "A5", true, 0x00A5},
        {"org16 last word of an odd dump", 129, org16, 63, "BEEF", true, 0xBEEF},
        {"org16 last word of 2048", 2048, org16, 1023, "0001", true, 0x0001},
        // The cell of an odd last byte under 16-bit holds that byte alone.
        {"org16 odd last byte", 129, org16, 64, "A5", true, 0xA5},
        {"org16 odd last byte, one digit", 129, org16, 64, "7", true, 0x07},
        {"org16 one-byte dump", 1, org16, 0, "12", true, 0x12},

        // The value the cell already holds: nothing changes, so nothing is recorded.
        {"org8 the value held", 256, org8, 17, "D8", false, 0},
        {"org16 the value held", 256, org16, 5, "d5fa", false, 0},

        // Texts that do not convert.
        {"org8 G1", 256, org8, 17, "G1", false, 0},
        {"org8 empty", 256, org8, 17, "", false, 0},
        {"org8 A and a blank", 256, org8, 17, "A ", false, 0},
        {"org8 blank and A", 256, org8, 17, " A", false, 0},
        {"org8 0x prefix", 256, org8, 17, "0x12", false, 0},
        {"org8 minus sign", 256, org8, 17, "-1", false, 0},
        {"org8 plus sign", 256, org8, 17, "+1", false, 0},
        {"org8 NUL inside", 256, org8, 17, std::string("A\0", 2), false, 0},
        {"org8 non-ASCII", 256, org8, 17, "\xC3\xA9", false, 0},
        {"org16 12G4", 256, org16, 5, "12G4", false, 0},
        {"org16 empty", 256, org16, 5, "", false, 0},

        // Values too big for the view.
        {"org8 1234, too big for a byte", 256, org8, 17, "1234", false, 0},
        {"org8 100", 256, org8, 17, "100", false, 0},
        {"org16 10000", 256, org16, 5, "10000", false, 0},
        {"org16 nine digits", 256, org16, 5, "FFFFFFFFF", false, 0},
        {"org16 past 64 bits", 256, org16, 5, "10000000000000000", false, 0},

        // Addresses that hold no data.
        {"org8 address Count", 256, org8, 256, "A5", false, 0},
        {"org8 address -1", 256, org8, -1, "A5", false, 0},
        {"org8 address 2048", 2048, org8, 2048, "A5", false, 0},
        {"org8 far address", 2048, org8, 100000, "A5", false, 0},
        {"org8 empty dump", 0, org8, 0, "A5", false, 0},
        {"org16 address Count/2", 256, org16, 128, "1234", false, 0},
        {"org16 odd last byte takes no word", 129, org16, 64, "1234", false, 0},
        {"org16 odd last byte takes no 100", 129, org16, 64, "100", false, 0},
        {"org16 one-byte dump, leading zeros", 1, org16, 0, "0012", true, 0x12},
        {"org16 past the odd last byte", 129, org16, 65, "12", false, 0},
        {"org16 address 1024", 2048, org16, 1024, "1234", false, 0},
        {"org16 address -1", 256, org16, -1, "1234", false, 0},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const Bytes data = Pattern(row.size, 6);
            TDumpSlot slot(data);
            const DocumentState before(slot);
            ChangeLog log(slot);

            const TByteSpan span = slot.StoreCellText(row.organization, row.address, row.text);
            REQUIRE(span.Empty() == !row.stored);
            if (!row.stored) {
                CHECK(DocumentState(slot) == before);
                CHECK(log.Changes().empty());
                continue;
            }

            // Exactly the edited bytes change; nothing else does. A word cell that is
            // the odd last byte changes that byte only.
            const int firstByte = row.organization == org8 ? row.address : 2 * row.address;
            const int byteCount = row.organization == org8 || firstByte == row.size - 1 ? 1 : 2;
            Bytes expected = data;
            if (byteCount == 1) {
                expected[static_cast<size_t>(firstByte)] = static_cast<uint8_t>(row.value);
            } else {
                expected[static_cast<size_t>(firstByte)] = static_cast<uint8_t>(row.value >> 8);
                expected[static_cast<size_t>(firstByte) + 1] = static_cast<uint8_t>(row.value & 0xFF);
            }
            REQUIRE_MESSAGE(expected != data, "the fixture already holds the value");
            CHECK_SPAN(span, firstByte, byteCount);
            CHECK(slot.Bytes() == expected);
            CHECK(slot.CellValue(row.organization, row.address) == row.value);
            CheckWordsFollowBytes(slot);
            CHECK(log.OnlyTold(TDumpChange::Bytes, span));
            CHECK(slot.Modified());

            // One undo step, which gives back exactly what was there.
            CHECK_SPAN(slot.Undo(), firstByte, byteCount);
            CHECK(slot.Bytes() == data);
            CHECK(!slot.CanUndo());
            CHECK(!slot.Modified());
        }
    }
}

// ---------------------------------------------------------------------------------------
// The fingerprint of what was read or written

// XXH64 with seed 0, against the values published for it and, for lengths that take each
// of its paths (the 32-byte stripes, then 8, 4 and single bytes), those of the reference
// tool (xxhsum -H1) for the same pattern; the count of bytes goes with it.
TEST_CASE("fingerprintOfKnownBytes")
{
    struct Row {
        const char* name;
        Bytes bytes;
        uint64_t hash;
    };
    const auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
    const Row rows[] = {
        {"nothing", {}, 0xEF46DB3751D8E999u},
        {"a", text("a"), 0xD24EC4F1A98C6E5Bu},
        {"abc", text("abc"), 0x44BC2CF5AD770999u},
        {"4 bytes", Pattern(4), 0xF08F7404D98D474Fu},
        {"7 bytes", Pattern(7), 0xCC7979A61E0EBF66u},
        {"8 bytes", Pattern(8), 0xBBB4E7D05BFC7FECu},
        {"12 bytes", Pattern(12), 0xB73FB10F8CC5252Bu},
        {"31 bytes", Pattern(31), 0xB24117FA17051B88u},
        {"32 bytes", Pattern(32), 0xDF0FF338397ECD87u},
        {"33 bytes", Pattern(33), 0x840AFA21D2912246u},
        {"63 bytes", Pattern(63), 0xD3F1803131A0B567u},
        {"64 bytes", Pattern(64), 0x0728338C79916571u},
        {"100 bytes", Pattern(100), 0xE62ED59BFF7937FDu},
        {"1027 bytes", Pattern(1027), 0x177B6796A8A470ABu},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TFingerprint print = FingerprintOf(row.bytes);
            CHECK(print.Hash == row.hash);
            CHECK(print.Size == row.bytes.size());
            CHECK(FingerprintOf(row.bytes.data(), row.bytes.size()) == print);

            // And a load takes it from the bytes it read.
            TempFolder dir;
            WriteFile(dir.Path("dump.bin"), row.bytes);
            TDumpSlot slot;
            TSideFile slotFile;
            REQUIRE(slotFile.Open(slot, dir.Path("dump.bin")).Ok);
            CHECK(slotFile.Fingerprint().Hash == row.hash);
            CHECK(slotFile.Fingerprint().Size == row.bytes.size());
            CHECK(ReadDumpFile(dir.Path("dump.bin")).Fingerprint == slotFile.Fingerprint());
        }
    }
}

// Every change of one byte to any other value, and every swap of two unequal bytes, gives
// another fingerprint: in each lane, in the bytes after the last whole stripe, and across.
TEST_CASE("fingerprintTellsEveryByteChangedOrSwapped")
{
    const Bytes data = Pattern(100, 3);
    const TFingerprint original = FingerprintOf(data);
    Bytes changed = data;
    int unseen = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        for (int value = 0; value < 256; ++value) {
            if (value == data[i])
                continue;
            changed[i] = static_cast<uint8_t>(value);
            unseen += FingerprintOf(changed) == original;
        }
        changed[i] = data[i];
    }
    CHECK(unseen == 0);
    int swapsUnseen = 0;
    int swaps = 0;
    for (size_t i = 0; i < data.size(); ++i)
        for (size_t j = i + 1; j < data.size(); ++j) {
            if (data[i] == data[j])
                continue;
            std::swap(changed[i], changed[j]);
            swapsUnseen += FingerprintOf(changed) == original;
            std::swap(changed[i], changed[j]);
            ++swaps;
        }
    REQUIRE(swaps > 4000);
    CHECK(swapsUnseen == 0);
}

// What the file watch relies on: the document's fingerprint is that of the file as the
// load read it or the save wrote it, so a read of the file as it stands tells whether
// anyone has written it since.
TEST_CASE("fingerprintTellsARewrittenFile")
{
    TempFolder dir;
    const fs::path path = dir.Path("dump.bin");
    const Bytes data = Pattern(256, 16);
    WriteFile(path, data);
    TDumpSlot slot;
    TSideFile slotFile;
    REQUIRE(slotFile.Open(slot, path).Ok);
    CHECK(slotFile.Fingerprint() == FingerprintOf(data));
    auto now = [&] {
        const TFileContents contents = ReadDumpFileContents(path);
        REQUIRE(contents.Ok);
        return FingerprintOf(contents.Bytes);
    };
    CHECK(now() == slotFile.Fingerprint());

    SUBCASE("one byte changed, same size")
    {
        Bytes changed = data;
        changed[200] ^= 0x01;
        WriteFile(path, changed);
        CHECK(now() != slotFile.Fingerprint());
        CHECK(now().Size == slotFile.Fingerprint().Size);
    }
    SUBCASE("a byte more")
    {
        Bytes longer = data;
        longer.push_back(0x00);
        WriteFile(path, longer);
        CHECK(now() != slotFile.Fingerprint());
    }
    SUBCASE("rewritten with the same bytes")
    {
        WriteFile(path, data);
        CHECK(now() == slotFile.Fingerprint());
    }
    SUBCASE("the document's own save, in each format")
    {
        REQUIRE(!slot.StoreCellText(org8, 3, "00").Empty());
        for (const auto& save : {std::pair{TDumpFormat::Raw, "saved.bin"},
                                 std::pair{TDumpFormat::IntelHex, "saved.hex"},
                                 std::pair{TDumpFormat::SRecord, "saved.s19"}}) {
            // A structured binding cannot be captured by CAPTURE's lambda in C++17.
            const TDumpFormat format = save.first;
            const char* const name = save.second;
            CAPTURE(FormatName(format));
            REQUIRE(slotFile.Save(slot, dir.Path(name), format, false).Result.Ok);
            CHECK(slotFile.Fingerprint() == FingerprintOf(ReadFile(dir.Path(name))));
            const TFileContents contents = ReadDumpFileContents(dir.Path(name));
            REQUIRE(contents.Ok);
            CHECK(FingerprintOf(contents.Bytes) == slotFile.Fingerprint());
        }
    }
}

// Of a raw file longer than a dump, which a load refuses, the file watch still takes the
// fingerprint of what a load reads: one byte more than a dump holds.
TEST_CASE("fingerprintOfALongRawFile")
{
    TempFolder dir;
    const Bytes data = Pattern(MaxDumpBytes + 3000, 17);
    WriteFile(dir.Path("long.bin"), data);
    TDumpSlot slot;
    TSideFile slotFile;
    const TLoadResult loaded = slotFile.Open(slot, dir.Path("long.bin"));
    CHECK(!loaded.Ok);
    CHECK(loaded.Fault.Code() == TFault::TooLong);
    const TFileContents contents = ReadDumpFileContents(dir.Path("long.bin"));
    REQUIRE(contents.Ok);
    CHECK(contents.FileSize == data.size());
    CHECK(contents.Bytes == Bytes(data.begin(), data.begin() + MaxDumpBytes + 1));
}

// ---------------------------------------------------------------------------------------
// Chip names

TEST_CASE("organizationAndSeriesFromIndex")
{
    CHECK(OrganizationFromIndex(0) == org8);
    CHECK(OrganizationFromIndex(1) == org16);
    CHECK(OrganizationFromIndex(2) == org16);
    CHECK(OrganizationFromIndex(-1) == org16);
    CHECK(SeriesFromIndex(0) == ser93);
    CHECK(SeriesFromIndex(1) == ser24);
    CHECK(SeriesFromIndex(2) == ser95);
    CHECK(SeriesFromIndex(3) == ser25);
    // No item: the 24cXX series, as before there were more items than two.
    CHECK(SeriesFromIndex(4) == ser24);
    CHECK(SeriesFromIndex(-1) == ser24);
    // The box's items in order, the first two as they always were; item i is series i.
    CHECK(SeriesLabels() == std::vector<std::string>{"93cXX", "24cXX", "95xxx SPI", "25xxx flash"});
    for (int item = 0; item < int(SeriesLabels().size()); ++item)
        CHECK(int(SeriesFromIndex(item)) == item);
}

TEST_CASE("chipKindName")
{
    struct Row {
        std::string name;
        int seriesIndex;
        int count;
        std::string kind;
    };
    std::vector<Row> rows;
    struct Size {
        int count;
        const char* name93;
        const char* name24;
        const char* name95;
        const char* name25;
    };
    const char* const no = "unknown";
    const Size sizes[] = {
        {16, no, "24c00", no, no},
        {64, no, no, no, no},
        {128, "93c46", "24c01", no, no},
        {256, "93c56", "24c02", no, no},
        {512, "93c66", "24c04", "95040/25040", no},
        {1024, "93c76", "24c08", "95080", no},
        {2048, "93c86", "24c16", "95160", no},
        {4096, no, "24c32", "95320", no},
        {8192, no, "24c64", "95640", no},
        {16384, no, "24c128", "95128", no},
        {32768, no, "24c256", "95256", no},
        {65536, no, "24c512", "95512", no},
        {131072, no, "24c1024 (24m01)", "95m01", no},
        {262144, no, "24cm02 (24m02)", "95m02", no},
        {524288, no, no, no, "25x40"},
        {1048576, no, no, no, "25x80"},
        {2097152, no, no, no, "25x16"},
        {4194304, no, no, no, "25x32"},
        {8388608, no, no, no, "25x64"},
        {16777216, no, no, no, "25x128"},
        // Exact sizes only: no rounding, no ranges.
        {0, no, no, no, no},
        {1, no, no, no, no},
        {32, no, no, no, no},
        {127, no, no, no, no},
        {129, no, no, no, no},
        {2047, no, no, no, no},
        {4095, no, no, no, no},
        {65535, no, no, no, no},
        {262145, no, no, no, no},
        {16777215, no, no, no, no},
        {33554432, no, no, no, no},
        {-1, no, no, no, no},
    };
    for (const Size& size : sizes) {
        rows.push_back({"93cXX, " + std::to_string(size.count), 0, size.count, size.name93});
        rows.push_back({"24cXX, " + std::to_string(size.count), 1, size.count, size.name24});
        rows.push_back({"95xxx, " + std::to_string(size.count), 2, size.count, size.name95});
        rows.push_back({"25xxx, " + std::to_string(size.count), 3, size.count, size.name25});
    }
    // An index that is no item means the 24cXX series.
    rows.push_back({"index 4, 128", 4, 128, "24c01"});
    rows.push_back({"index 4, 16", 4, 16, "24c00"});
    rows.push_back({"index 7, 8192", 7, 8192, "24c64"});
    rows.push_back({"index -1, 1024", -1, 1024, "24c08"});

    for (const Row& row : rows) {
        SUBCASE(row.name.c_str())
        {
            CHECK(ChipKindName(SeriesFromIndex(row.seriesIndex), row.count) == row.kind);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Saves that fail

// Each failure says why, leaves what was on disk byte for byte, and leaves no
// temporary file behind.
TEST_CASE("saveFailuresKeepOldFile")
{
    enum Kind { folder, underFile, noParent, emptyPath, fifo, linkToFolder, linkLoop, readOnly, heldOpen };
    struct Row {
        const char* name;
        Kind kind;
        TFault code;
        std::string reason;  // empty: any text will do
    };
    std::vector<Row> rows = {
        {"target is a folder", folder, TFault::System, REASON(EISDIR, ERROR_ACCESS_DENIED)},
        {"parent is a plain file", underFile, TFault::System, POSIX_REASON(ENOTDIR)},
        {"parent is missing", noParent, TFault::System, REASON(ENOENT, ERROR_PATH_NOT_FOUND)},
        {"empty path", emptyPath, TFault::System, REASON(ENOENT, ERROR_FILE_NOT_FOUND)},
#ifndef _WIN32
        {"target is a FIFO", fifo, TFault::NotRegularFile, ""},
        {"symlink to a folder", linkToFolder, TFault::System, Reason(EISDIR)},
        {"loop of symlinks", linkLoop, TFault::System, Reason(ELOOP)},
#else
        // Another program holds the file open and lets others read and write it, but not
        // delete or rename it.
        {"file held open without share-delete", heldOpen, TFault::System, ""},
#endif
    };
    // Root writes into any file, so only an ordinary user sees this one on POSIX.
    if (!WritesAnyFile())
        rows.push_back({"read-only file", readOnly, TFault::System, REASON(EACCES, ERROR_ACCESS_DENIED)});

    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            const fs::path old = dir.Path("old.bin");
            const Bytes oldData = Pattern(512, 7);
            WriteFile(old, oldData);
            fs::path target;
            fs::path inside;  // a file that must survive in a folder that is the target
#ifdef _WIN32
            HANDLE holder = INVALID_HANDLE_VALUE;
#endif
            switch (row.kind) {
            case folder:
            case linkToFolder:
                REQUIRE(fs::create_directory(dir.Path("folder.bin")));
                inside = dir.Path("folder.bin") / "kept.bin";
                WriteFile(inside, oldData);
                target = dir.Path("folder.bin");
                if (row.kind == linkToFolder) {
                    fs::create_symlink("folder.bin", dir.Path("link.bin"));
                    target = dir.Path("link.bin");
                }
                break;
            case underFile:
                target = old / "dump.bin";
                break;
            case noParent:
                target = dir.Path("missing") / "dump.bin";
                break;
            case emptyPath:
                break;
            case fifo:
#ifndef _WIN32
                target = dir.Path("pipe.bin");
                REQUIRE(::mkfifo(target.c_str(), 0600) == 0);
#endif
                break;
            case linkLoop:
                fs::create_symlink("b.bin", dir.Path("a.bin"));
                fs::create_symlink("a.bin", dir.Path("b.bin"));
                target = dir.Path("a.bin");
                break;
            case readOnly:
                target = old;
                fs::permissions(old,
                                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
                break;
            case heldOpen:
                target = old;
#ifdef _WIN32
                holder = ::CreateFileW(old.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                REQUIRE(holder != INVALID_HANDLE_VALUE);
#endif
                break;
            }

            TDumpSlot slot;
            TSideFile slotFile;
            OpenAndEdit(slot, slotFile, dir, Pattern(256, 8));
            const DocumentState before(slot);
            const FileState beforeFile(slotFile);
            const std::set<std::string> entries = Entries(dir.path());
            ChangeLog log(slot);

            TSaveResult result;
            {
                HangGuard guard;  // a FIFO must not block the save either
                result = slotFile.Save(slot, target, TDumpFormat::Raw, false).Result;
            }
#ifdef _WIN32
            if (holder != INVALID_HANDLE_VALUE)
                ::CloseHandle(holder);
#endif

            CHECK(!result.Ok);
            CHECK(result.Fault.Code() == row.code);
            CHECK(result.Fault.Reason().empty() == (row.code != TFault::System));
            if (!row.reason.empty())
                CHECK(result.Fault.Reason() == row.reason);
            CHECK(ReadFile(old) == oldData);
            CHECK(Entries(dir.path()) == entries);
            // The document still stands for its own file, with its changes unsaved.
            CHECK(DocumentState(slot) == before);
            CHECK(FileState(slotFile) == beforeFile);
            CHECK(log.Changes().empty());
            if (!inside.empty()) {
                CHECK(fs::is_directory(dir.Path("folder.bin")));
                CHECK(Entries(dir.Path("folder.bin")) == std::set<std::string>{"kept.bin"});
                CHECK(ReadFile(inside) == oldData);
            }
            if (row.kind == fifo)
                CHECK(fs::is_fifo(target));
            if (row.kind == linkToFolder || row.kind == linkLoop)
                CHECK(fs::is_symlink(target));
            if (row.kind == readOnly)
                CHECK((fs::status(old).permissions() & fs::perms::owner_write) == fs::perms::none);
        }
    }
}

#ifndef _WIN32
// The file-size limit makes the write fail part way, which root cannot override; it is
// set in a child so the test process itself keeps writing freely.
TEST_CASE("saveFailsMidWriteUnderSizeLimit")
{
    for (int limit : {0, 1, 1000, 2047}) {
        for (TDumpFormat format : {TDumpFormat::Raw, TDumpFormat::IntelHex, TDumpFormat::SRecord}) {
            const std::string name = "limit " + std::to_string(limit) + ", " + FormatName(format);
            SUBCASE(name.c_str())
            {
                TempFolder dir;
                const fs::path old = dir.Path("old.bin");
                const Bytes oldData = Pattern(2048, 9);
                WriteFile(old, oldData);
                TDumpSlot slot(Pattern(2048, 10));
                TSideFile slotFile;
                const std::set<std::string> entries = Entries(dir.path());

                int pipeFds[2];
                REQUIRE(::pipe(pipeFds) == 0);
                pid_t child = ::fork();
                REQUIRE(child >= 0);
                if (child == 0) {
                    ::close(pipeFds[0]);
                    std::signal(SIGXFSZ, SIG_IGN);
                    struct rlimit rl {};
                    rl.rlim_cur = rl.rlim_max = static_cast<rlim_t>(limit);
                    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0)
                        ::_exit(3);
                    const TSaveResult result = slotFile.Save(slot, old, format, false).Result;
                    const std::string report = (result.Ok ? "ok:" : "failed:") +
                                               std::to_string(static_cast<int>(result.Fault.Code())) + ":" +
                                               result.Fault.Reason();
                    if (::write(pipeFds[1], report.data(), report.size()) != static_cast<ssize_t>(report.size()))
                        ::_exit(4);
                    ::_exit(0);
                }
                ::close(pipeFds[1]);
                std::string report;
                char buffer[256];
                ssize_t n;
                while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
                    report.append(buffer, static_cast<size_t>(n));
                ::close(pipeFds[0]);
                int status = 0;
                REQUIRE(::waitpid(child, &status, 0) == child);
                REQUIRE_MESSAGE((WIFEXITED(status) && WEXITSTATUS(status) == 0),
                                "the child died or could not set the limit");

                CHECK(report == "failed:" + std::to_string(static_cast<int>(TFault::System)) + ":" + Reason(EFBIG));
                CHECK(ReadFile(old) == oldData);
                CHECK(Entries(dir.path()) == entries);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// What a save keeps of the file it replaces

TEST_CASE("saveKeepsPermissions")
{
    struct Row {
        const char* name;
        int mode;
    };
    const Row rows[] = {{"0600", 0600}, {"0640", 0640}, {"0755", 0755}, {"0444, read-only", 0444}};
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            const fs::path path = dir.Path("dump.bin");
            const Bytes oldData = Pattern(128, 11);
            WriteFile(path, oldData);
            REQUIRE(::chmod(path.c_str(), static_cast<mode_t>(row.mode)) == 0);

            const Bytes data = Pattern(256, 12);
            TDumpSlot slot(data);
            TSideFile slotFile;
            const TSaveResult result = slotFile.Save(slot, path, TDumpFormat::Raw, false).Result;

            struct stat info {};
            REQUIRE(::stat(path.c_str(), &info) == 0);
            CHECK(int(info.st_mode & 07777) == row.mode);
            if (row.mode == 0444 && !WritesAnyFile()) {
                // Refused as a write into the file would be.
                CHECK(!result.Ok);
                CHECK(result.Fault.Code() == TFault::System);
                CHECK(result.Fault.Reason() == Reason(EACCES));
                CHECK(ReadFile(path) == oldData);
            } else {
                REQUIRE_MESSAGE(result.Ok, result.Fault.Reason());
                CHECK(ReadFile(path) == data);
            }
        }
    }
}

// The link stays a link; the file it names gets the data.
TEST_CASE("saveThroughSymlink")
{
    struct Row {
        const char* name;
        std::string linkTarget;  // relative to the folder of the link
        bool targetExists;
    };
    const Row rows[] = {
        {"link beside its file", "real.bin", true},
        {"link into another folder", "../other/real.bin", true},
        {"link to a link", "chain.bin", true},
        {"dangling link", "real.bin", false},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            REQUIRE(fs::create_directory(dir.Path("links")));
            REQUIRE(fs::create_directory(dir.Path("other")));
            const fs::path link = dir.Path("links") / "link.bin";
            fs::create_symlink(row.linkTarget, link);
            fs::path real = dir.Path("links") / "real.bin";
            if (row.linkTarget == "../other/real.bin")
                real = dir.Path("other") / "real.bin";
            if (row.linkTarget == "chain.bin")
                fs::create_symlink("real.bin", dir.Path("links") / "chain.bin");
            if (row.targetExists) {
                WriteFile(real, Pattern(64, 13));
                REQUIRE(::chmod(real.c_str(), 0640) == 0);
            }

            const Bytes data = Pattern(129, 14);
            TDumpSlot slot(data);
            TSideFile slotFile;
            const TSaveResult result = slotFile.Save(slot, link, TDumpFormat::Raw, false).Result;
            REQUIRE_MESSAGE(result.Ok, result.Fault.Reason());
            // The document stands for the name it was saved under, the link.
            CHECK(slotFile.Path() == link);

            CHECK(fs::is_symlink(link));
            CHECK(fs::read_symlink(link).string() == row.linkTarget);
            CHECK(fs::is_regular_file(fs::symlink_status(real)));
            CHECK(ReadFile(real) == data);
            if (row.targetExists) {
                struct stat info {};
                REQUIRE(::stat(real.c_str(), &info) == 0);
                CHECK(int(info.st_mode & 07777) == 0640);
            }
            if (row.linkTarget == "chain.bin")
                CHECK(fs::is_symlink(dir.Path("links") / "chain.bin"));
        }
    }
}
#endif

// ---------------------------------------------------------------------------------------
// What saves leave behind

// A save killed while it wrote leaves its temporary file; the next cleaning of the folder
// removes it, and only such files: another program's of the same look, a save's of a
// process that still runs, and anything else stay.
TEST_CASE("leftoverTemporariesAreRemoved")
{
    TempFolder dir;
    const fs::path target = dir.Path("chip.bin");
    WriteFile(target, Pattern(64, 1));
    // Beyond any process id a system hands out, so that no process runs under it.
    const std::string ended = "2147483632";
    const std::string running = std::to_string(CurrentProcessId());
    const std::string made = TemporaryPathFor(target, 0).filename().u8string();
    CHECK(made.rfind(".chip.bin.tarvane_dump-" + running + "-", 0) == 0);
    const std::vector<std::string> leftovers = {".chip.bin.tarvane_dump-" + ended + "-123456.tmp",
                                                ".chip.bin.bak.tarvane_dump-" + ended + "-7.tmp"};
    const std::vector<std::string> others = {"chip.bin", ".chip.bin.tmp123456", made,
                                             "chip.bin.tarvane_dump-" + ended + "-1.tmp",
                                             ".chip.bin.tarvane_dump-" + ended + "-1.tmp.old",
                                             ".chip.bin.tarvane_dump-" + ended + "-x.tmp",
                                             ".chip.bin.tarvane_dump--1.tmp"};
    for (const std::string& name : leftovers)
        WriteFile(dir.Path(name), Pattern(32, 2));
    for (const std::string& name : others)
        if (name != "chip.bin")
            WriteFile(dir.Path(name), Pattern(32, 3));
    CHECK(!ProcessMayRun(2147483632ul));
    CHECK(ProcessMayRun(CurrentProcessId()));

    CHECK(RemoveLeftoverTemporaries(dir.Path("")) == int(leftovers.size()));
    const std::set<std::string> left = Entries(dir.Path(""));
    CHECK(left == std::set<std::string>(others.begin(), others.end()));
    CHECK(RemoveLeftoverTemporaries(dir.Path("")) == 0);
}

// The backup of a file is as private as the file: its mode on POSIX, the attributes a
// user sets on Windows.
TEST_CASE("backupKeepsWhatTheFileHad")
{
    TempFolder dir;
    const fs::path file = dir.Path("chip.bin");
    const Bytes data = Pattern(200, 4);
    WriteFile(file, data);
#ifndef _WIN32
    REQUIRE(::chmod(file.c_str(), 0600) == 0);
#else
    REQUIRE(::SetFileAttributesW(file.native().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
#endif
    fs::path backup;
    const TSaveResult kept = KeepBackup(file, backup);
    REQUIRE_MESSAGE(kept.Ok, kept.Fault.Reason());
    CHECK(backup == dir.Path("chip.bin.bak"));
    CHECK(ReadFile(backup) == data);
#ifndef _WIN32
    struct stat info {};
    REQUIRE(::stat(backup.c_str(), &info) == 0);
    CHECK(int(info.st_mode & 07777) == 0600);
#else
    const DWORD attributes = ::GetFileAttributesW(backup.native().c_str());
    CHECK((attributes & FILE_ATTRIBUTE_HIDDEN) != 0);
#endif
}
