// The dump model: reading and writing dump files, storing edited cells, chip names.
// A technician's dump is often the only copy of a chip, so every failure path checks
// that the file already on disk and the slot in memory are left exactly as they were.
// Built for POSIX and for Windows; cases that need the one system's own files (FIFOs,
// links, modes, size limits; files held open by another handle) are marked so.

#include <doctest/doctest.h>

#include <cerrno>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "ChipKind.h"
#include "CoreTestSupport.h"
#include "DumpModel.h"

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

const char* OrgName(TOrganization organization)
{
    return organization == org8 ? "org8" : "org16";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Loading

TEST_CASE("loadSizes")
{
    struct Row {
        const char* name;
        int size;
        int count;
        bool truncated;
    };
    const Row rows[] = {
        {"empty file", 0, 0, false},
        {"1 byte", 1, 1, false},
        {"129 bytes, odd", 129, 129, false},
        {"256 bytes", 256, 256, false},
        {"2048 bytes, the most", 2048, 2048, false},
        {"2049 bytes, one too many", 2049, 2048, true},
        {"3000 bytes", 3000, 2048, true},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            const Bytes file = Pattern(row.size);
            WriteFile(dir.Path("dump.bin"), file);
            std::unique_ptr<TDumpSlot> slot = SentinelSlot();
            const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));

            TLoadResult result = LoadDump(*slot, dir.Path("dump.bin"));
            REQUIRE_MESSAGE(result.Ok, result.Error);
            CHECK(result.Error.empty());
            CHECK(result.Truncated == row.truncated);
            REQUIRE(slot->Count == row.count);
            CHECK(slot->Loaded == before->Loaded);  // the Open command sets it, not the load

            for (int j = 0; j < row.count; ++j)
                REQUIRE(slot->Bytes[j] == int32_t(file[j]));
            for (int i = 0; i < row.count / 2; ++i)
                REQUIRE(slot->Words[i] == int32_t(file[2 * i] * 256 + file[2 * i + 1]));
            CheckViewsAgree(*slot);
            // Nothing beyond the data is touched, the room for one more entry included.
            for (int j = row.count; j <= MaxDumpBytes; ++j)
                REQUIRE(slot->Bytes[j] == before->Bytes[j]);
            for (int i = row.count / 2; i <= MaxDumpBytes; ++i)
                REQUIRE(slot->Words[i] == before->Words[i]);

            const Bytes kept(file.begin(), file.begin() + row.count);
            CHECK(DumpBytes(*slot, org8) == kept);
            CHECK(DumpBytes(*slot, org16) == kept);
        }
    }
}

TEST_CASE("loadFailuresLeaveSlot")
{
    enum Kind { missing, emptyPath, folder, underFile, fifo, device };
    struct Row {
        const char* name;
        Kind kind;
        std::string reason;  // empty: any text will do
    };
    const Row rows[] = {
        {"missing file", missing, REASON(ENOENT, ERROR_FILE_NOT_FOUND)},
        {"empty path", emptyPath, REASON(ENOENT, ERROR_FILE_NOT_FOUND)},
        {"folder", folder, REASON(EISDIR, ERROR_ACCESS_DENIED)},
        {"parent is a plain file", underFile, POSIX_REASON(ENOTDIR)},
#ifndef _WIN32
        {"FIFO without a writer", fifo, ""},
#endif
        // Windows: the NUL device.
        {"character device", device, ""},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            std::string path;
            switch (row.kind) {
            case missing:
                path = dir.Path("missing.bin");
                break;
            case emptyPath:
                break;
            case folder:
                path = dir.Path("folder.bin");
                REQUIRE(fs::create_directory(fs::u8path(path)));
                break;
            case underFile:
                WriteFile(dir.Path("plain"), Pattern(16));
                path = dir.Path("plain") + "/dump.bin";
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

            std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(300, 1));
            const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));

            TLoadResult result;
            {
                HangGuard guard;
                result = LoadDump(*slot, path);
            }

            CHECK(!result.Ok);
            CHECK(!result.Error.empty());
            if (!row.reason.empty())
                CHECK(result.Error == row.reason);
            CHECK(SameSlot(*slot, *before));
        }
    }
}

TEST_CASE("shorterLoadKeepsStaleEntriesHidden")
{
    TempFolder dir;
    const Bytes big = Pattern(256, 1);
    const Bytes small = Pattern(128, 2);
    WriteFile(dir.Path("big.bin"), big);
    WriteFile(dir.Path("small.bin"), small);
    std::unique_ptr<TDumpSlot> slot = SentinelSlot();

    REQUIRE(LoadDump(*slot, dir.Path("big.bin")).Ok);
    REQUIRE(LoadDump(*slot, dir.Path("small.bin")).Ok);
    REQUIRE(slot->Count == 128);
    // The old dump's tail is still in the arrays...
    for (int j = 128; j < 256; ++j)
        REQUIRE(slot->Bytes[j] == int32_t(big[j]));
    for (int i = 64; i < 128; ++i)
        REQUIRE(slot->Words[i] == int32_t(big[2 * i] * 256 + big[2 * i + 1]));
    // ...but neither a save nor an edit reaches it.
    const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));
    CHECK(!StoreCellText(*slot, org8, 128, "A5"));
    CHECK(!StoreCellText(*slot, org16, 64, "1234"));
    CHECK(SameSlot(*slot, *before));
    for (TOrganization organization : {org8, org16}) {
        CAPTURE(OrgName(organization));
        REQUIRE(SaveDump(*slot, dir.Path("out.bin"), organization).Ok);
        CHECK(ReadFile(dir.Path("out.bin")) == small);
    }
}

// ---------------------------------------------------------------------------------------
// Saving

// Whatever the organization, a load followed by a save gives back the file, odd last
// byte included.
TEST_CASE("saveWritesEveryByte")
{
    for (int size : {0, 1, 2, 129, 255, 256, 2047, 2048}) {
        for (TOrganization organization : {org8, org16}) {
            const std::string name = std::string(OrgName(organization)) + ", " + std::to_string(size) + " bytes";
            SUBCASE(name.c_str())
            {
                TempFolder dir;
                const Bytes file = Pattern(size, 3);
                WriteFile(dir.Path("in.bin"), file);
                WriteFile(dir.Path("out.bin"), Pattern(2048, 4));  // an older, longer file is replaced whole
                std::unique_ptr<TDumpSlot> slot = SentinelSlot();
                REQUIRE(LoadDump(*slot, dir.Path("in.bin")).Ok);
                const std::set<std::string> entries = Entries(dir.path());

                TSaveResult result = SaveDump(*slot, dir.Path("out.bin"), organization);
                REQUIRE_MESSAGE(result.Ok, result.Error);
                CHECK(result.Error.empty());
                CHECK(ReadFile(dir.Path("out.bin")) == file);
                CHECK(DumpBytes(*slot, organization) == file);
                CHECK(Entries(dir.path()) == entries);  // no temporary file left

                // A new file, too.
                REQUIRE(SaveDump(*slot, dir.Path("new.bin"), organization).Ok);
                CHECK(ReadFile(dir.Path("new.bin")) == file);
            }
        }
    }
}

// The window hands over paths as UTF-8; on Windows they must reach the system as wide
// characters, not through the narrow code page, which has no room for most of them.
TEST_CASE("namesBeyondAscii")
{
    TempFolder dir;
    const std::string folder = dir.Path(u8"Дампы Žluť");
    REQUIRE(fs::create_directory(fs::u8path(folder)));
    const std::string name = folder + u8"/чип 93c56 – ü.bin";
    const Bytes data = Pattern(256, 15);
    std::unique_ptr<TDumpSlot> slot = LoadedSlot(data);

    TSaveResult saved = SaveDump(*slot, name, org8);
    REQUIRE_MESSAGE(saved.Ok, saved.Error);
    CHECK(Entries(folder) == std::set<std::string>{u8"чип 93c56 – ü.bin"});
    CHECK(ReadFile(name) == data);

    std::unique_ptr<TDumpSlot> again = SentinelSlot();
    TLoadResult loaded = LoadDump(*again, name);
    REQUIRE_MESSAGE(loaded.Ok, loaded.Error);
    CHECK(DumpBytes(*again, org8) == data);
}

// An edit made under one organization shows and saves under the other.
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
        TOrganization saveOrganization;
        int firstByte;  // first byte of the file the edit changes
        Bytes changed;
    };
    const Row rows[] = {
        {"byte 0 edited, saved as words", 256, org8, 0, "A5", org16, 0, a5},
        {"low byte of word 5 edited, saved as words", 256, org8, 11, "a5", org16, 11, a5},
        {"odd last byte edited, saved as words", 129, org8, 128, "A5", org16, 128, a5},
        {"byte 0 edited, saved as bytes", 256, org8, 0, "A5", org8, 0, a5},
        {"word 3 edited, saved as bytes", 256, org16, 3, "1234", org8, 6, w1234},
        {"last word of an odd dump edited, saved as bytes", 129, org16, 63, "1234", org8, 126, w1234},
        {"last word of 2048 bytes edited, saved as bytes", 2048, org16, 1023, "1234", org8, 2046, w1234},
        {"word 3 edited, saved as words", 256, org16, 3, "1234", org16, 6, w1234},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            const Bytes file = Pattern(row.size, 5);
            WriteFile(dir.Path("in.bin"), file);
            std::unique_ptr<TDumpSlot> slot = SentinelSlot();
            REQUIRE(LoadDump(*slot, dir.Path("in.bin")).Ok);

            REQUIRE(StoreCellText(*slot, row.editOrganization, row.address, row.text));
            CheckViewsAgree(*slot);

            Bytes expected = file;
            for (size_t k = 0; k < row.changed.size(); ++k)
                expected[static_cast<size_t>(row.firstByte) + k] = row.changed[k];
            CHECK(DumpBytes(*slot, org8) == expected);
            CHECK(DumpBytes(*slot, org16) == expected);

            REQUIRE(SaveDump(*slot, dir.Path("out.bin"), row.saveOrganization).Ok);
            CHECK(ReadFile(dir.Path("out.bin")) == expected);

            // And it comes back the same.
            std::unique_ptr<TDumpSlot> again = SentinelSlot();
            REQUIRE(LoadDump(*again, dir.Path("out.bin")).Ok);
            CHECK(DumpBytes(*again, org8) == expected);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Storing an edited cell

// A text is either stored exactly, with the other view following, or changes nothing.
TEST_CASE("storeCellText")
{
    struct Row {
        const char* name;
        int size;
        TOrganization organization;
        int address;
        std::string text;
        bool stored;
        int value;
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
        {"org16 odd last byte has no word", 129, org16, 64, "1234", false, 0},
        {"org16 one-byte dump", 1, org16, 0, "12", false, 0},
        {"org16 address 1024", 2048, org16, 1024, "1234", false, 0},
        {"org16 address -1", 256, org16, -1, "1234", false, 0},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(row.size, 6));
            const std::unique_ptr<TDumpSlot> before(new TDumpSlot(*slot));

            REQUIRE(StoreCellText(*slot, row.organization, row.address, row.text) == row.stored);
            CheckViewsAgree(*slot);
            if (!row.stored) {
                CHECK(SameSlot(*slot, *before));
                continue;
            }

            // Exactly the edited bytes change, in both views; nothing else does.
            const int firstByte = row.organization == org8 ? row.address : 2 * row.address;
            const int byteCount = row.organization == org8 ? 1 : 2;
            std::unique_ptr<TDumpSlot> expected(new TDumpSlot(*before));
            if (row.organization == org8) {
                expected->Bytes[row.address] = row.value;
            } else {
                expected->Bytes[firstByte] = row.value >> 8;
                expected->Bytes[firstByte + 1] = row.value & 0xFF;
            }
            for (int j = firstByte; j < firstByte + byteCount; ++j) {
                int i = j / 2;
                if (i < row.size / 2)
                    expected->Words[i] = expected->Bytes[2 * i] * 256 + expected->Bytes[2 * i + 1];
            }
            CHECK(SameSlot(*slot, *expected));
            CHECK((row.organization == org8 ? slot->Bytes[row.address] : slot->Words[row.address]) ==
                  int32_t(row.value));
        }
    }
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
    CHECK(SeriesFromIndex(2) == ser24);
    CHECK(SeriesFromIndex(-1) == ser24);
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
    };
    const Size sizes[] = {
        {16, "unknown", "24c00"},  {64, "unknown", "unknown"}, {128, "93c46", "24c01"},
        {256, "93c56", "24c02"},   {512, "93c66", "24c04"},    {1024, "93c76", "24c08"},
        {2048, "93c86", "24c16"},  {0, "unknown", "unknown"},  {1, "unknown", "unknown"},
        {32, "unknown", "unknown"}, {127, "unknown", "unknown"}, {129, "unknown", "unknown"},
        {2047, "unknown", "unknown"}, {4096, "unknown", "unknown"}, {-1, "unknown", "unknown"},
    };
    for (const Size& size : sizes) {
        rows.push_back({"93cXX, " + std::to_string(size.count), 0, size.count, size.name93});
        rows.push_back({"24cXX, " + std::to_string(size.count), 1, size.count, size.name24});
    }
    // Any series index but 0 means the 24cXX series.
    rows.push_back({"index 2, 128", 2, 128, "24c01"});
    rows.push_back({"index 2, 16", 2, 16, "24c00"});
    rows.push_back({"index 7, 2048", 7, 2048, "24c16"});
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
        std::string reason;  // empty: any text will do
    };
    std::vector<Row> rows = {
        {"target is a folder", folder, REASON(EISDIR, ERROR_ACCESS_DENIED)},
        {"parent is a plain file", underFile, POSIX_REASON(ENOTDIR)},
        {"parent is missing", noParent, REASON(ENOENT, ERROR_PATH_NOT_FOUND)},
        {"empty path", emptyPath, REASON(ENOENT, ERROR_FILE_NOT_FOUND)},
#ifndef _WIN32
        {"target is a FIFO", fifo, ""},
        {"symlink to a folder", linkToFolder, Reason(EISDIR)},
        {"loop of symlinks", linkLoop, Reason(ELOOP)},
#else
        // Another program holds the file open and lets others read and write it, but not
        // delete or rename it.
        {"file held open without share-delete", heldOpen, ""},
#endif
    };
    // Root writes into any file, so only an ordinary user sees this one on POSIX.
    if (!WritesAnyFile())
        rows.push_back({"read-only file", readOnly, REASON(EACCES, ERROR_ACCESS_DENIED)});

    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TempFolder dir;
            const std::string old = dir.Path("old.bin");
            const Bytes oldData = Pattern(512, 7);
            WriteFile(old, oldData);
            std::string target;
            std::string inside;  // a file that must survive in a folder that is the target
#ifdef _WIN32
            HANDLE holder = INVALID_HANDLE_VALUE;
#endif
            switch (row.kind) {
            case folder:
            case linkToFolder:
                REQUIRE(fs::create_directory(fs::u8path(dir.Path("folder.bin"))));
                inside = dir.Path("folder.bin") + "/kept.bin";
                WriteFile(inside, oldData);
                target = dir.Path("folder.bin");
                if (row.kind == linkToFolder) {
                    fs::create_symlink("folder.bin", fs::u8path(dir.Path("link.bin")));
                    target = dir.Path("link.bin");
                }
                break;
            case underFile:
                target = old + "/dump.bin";
                break;
            case noParent:
                target = dir.Path("missing") + "/dump.bin";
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
                fs::create_symlink("b.bin", fs::u8path(dir.Path("a.bin")));
                fs::create_symlink("a.bin", fs::u8path(dir.Path("b.bin")));
                target = dir.Path("a.bin");
                break;
            case readOnly:
                target = old;
                fs::permissions(fs::u8path(old),
                                fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                                fs::perm_options::remove);
                break;
            case heldOpen:
                target = old;
#ifdef _WIN32
                holder = ::CreateFileW(fs::u8path(old).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                REQUIRE(holder != INVALID_HANDLE_VALUE);
#endif
                break;
            }

            std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(256, 8));
            const std::set<std::string> entries = Entries(dir.path());

            TSaveResult result;
            {
                HangGuard guard;  // a FIFO must not block the save either
                result = SaveDump(*slot, target, org8);
            }
#ifdef _WIN32
            if (holder != INVALID_HANDLE_VALUE)
                ::CloseHandle(holder);
#endif

            CHECK(!result.Ok);
            CHECK(!result.Error.empty());
            if (!row.reason.empty())
                CHECK(result.Error == row.reason);
            CHECK(ReadFile(old) == oldData);
            CHECK(Entries(dir.path()) == entries);
            if (!inside.empty()) {
                CHECK(fs::is_directory(fs::u8path(dir.Path("folder.bin"))));
                CHECK(Entries(dir.Path("folder.bin")) == std::set<std::string>{"kept.bin"});
                CHECK(ReadFile(inside) == oldData);
            }
            if (row.kind == fifo)
                CHECK(fs::is_fifo(target));
            if (row.kind == linkToFolder || row.kind == linkLoop)
                CHECK(fs::is_symlink(target));
            if (row.kind == readOnly)
                CHECK((fs::status(fs::u8path(old)).permissions() & fs::perms::owner_write) == fs::perms::none);
        }
    }
}

#ifndef _WIN32
// The file-size limit makes the write fail part way, which root cannot override; it is
// set in a child so the test process itself keeps writing freely.
TEST_CASE("saveFailsMidWriteUnderSizeLimit")
{
    for (int limit : {0, 1, 1000, 2047}) {
        for (TOrganization organization : {org8, org16}) {
            const std::string name = "limit " + std::to_string(limit) + ", " + OrgName(organization);
            SUBCASE(name.c_str())
            {
                TempFolder dir;
                const std::string old = dir.Path("old.bin");
                const Bytes oldData = Pattern(2048, 9);
                WriteFile(old, oldData);
                std::unique_ptr<TDumpSlot> slot = LoadedSlot(Pattern(2048, 10));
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
                    TSaveResult result = SaveDump(*slot, old, organization);
                    std::string report = (result.Ok ? "ok:" : "failed:") + result.Error;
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

                CHECK(report == "failed:" + Reason(EFBIG));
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
            const std::string path = dir.Path("dump.bin");
            const Bytes oldData = Pattern(128, 11);
            WriteFile(path, oldData);
            REQUIRE(::chmod(path.c_str(), static_cast<mode_t>(row.mode)) == 0);

            const Bytes data = Pattern(256, 12);
            std::unique_ptr<TDumpSlot> slot = LoadedSlot(data);
            TSaveResult result = SaveDump(*slot, path, org8);

            struct stat info {};
            REQUIRE(::stat(path.c_str(), &info) == 0);
            CHECK(int(info.st_mode & 07777) == row.mode);
            if (row.mode == 0444 && !WritesAnyFile()) {
                // Refused as a write into the file would be.
                CHECK(!result.Ok);
                CHECK(result.Error == Reason(EACCES));
                CHECK(ReadFile(path) == oldData);
            } else {
                REQUIRE_MESSAGE(result.Ok, result.Error);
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
            const std::string link = dir.Path("links") + "/link.bin";
            fs::create_symlink(row.linkTarget, link);
            std::string real = dir.Path("links") + "/real.bin";
            if (row.linkTarget == "../other/real.bin")
                real = dir.Path("other") + "/real.bin";
            if (row.linkTarget == "chain.bin")
                fs::create_symlink("real.bin", dir.Path("links") + "/chain.bin");
            if (row.targetExists) {
                WriteFile(real, Pattern(64, 13));
                REQUIRE(::chmod(real.c_str(), 0640) == 0);
            }

            const Bytes data = Pattern(129, 14);
            std::unique_ptr<TDumpSlot> slot = LoadedSlot(data);
            TSaveResult result = SaveDump(*slot, link, org16);
            REQUIRE_MESSAGE(result.Ok, result.Error);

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
                CHECK(fs::is_symlink(dir.Path("links") + "/chain.bin"));
        }
    }
}
#endif
