// The format a file is opened in, by its name and then its first line, the format a save
// writes, and the table of formats the dialogs' filters are built from.

#include <doctest/doctest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <vector>

#include "DumpFormats.h"
#include "CellLayout.h"
#include "Document.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "Faults.h"
#include "Fingerprint.h"
#include "LoadFileRecords.h"
#include "SrecCat.h"
#include "SideFile.h"

// A .bin path settles the format before the contents are looked at; for the other rows the first
// line that is not blank decides and the extension has no say, so "dump.dat" can open as Intel HEX
// and "dump.hex" as raw.
TEST_CASE("a file's format: its name, then its first line")
{
    struct Row {
        const char* name;
        std::string path;
        std::string start;
        TDumpFormat format;
    };
    // The first line need not be a sound record. "S1130000" announces 0x13 bytes and holds two,
    // yet it names the S-record format; a broken record is then left for the reader to report
    // instead of the file passing as raw.
    const std::vector<Row> rows = {
        {"a .bin file is raw whatever it holds", "dump.bin", ":00000001FF\n", TDumpFormat::Raw},
        {".BIN in any case", "dir.hex/DUMP.Bin", "S00300FC\n", TDumpFormat::Raw},
        {"an Intel HEX first line", "dump.dat", ":100000000102\nanything", TDumpFormat::IntelHex},
        {"an Intel HEX first line, CR LF", "dump", ":00000001FF\r\n", TDumpFormat::IntelHex},
        {"lower-case hex digits", "dump.hex", ":0000ab01ff\n", TDumpFormat::IntelHex},
        {"an S-record first line", "dump.txt", "S1130000\n", TDumpFormat::SRecord},
        {"an S-record with no line end", "dump.s19", "S9030000FC", TDumpFormat::SRecord},
        {"a .hex file of binary data is raw", "dump.hex", std::string("\x3a\x01\x02\xff", 4), TDumpFormat::Raw},
        {"a colon alone is raw", "dump.hex", ":\n:00000001FF\n", TDumpFormat::Raw},
        {"S and a digit alone is raw", "dump.s19", "S1\n", TDumpFormat::Raw},
        {"a lower-case s is raw", "dump.s19", "s1130000\n", TDumpFormat::Raw},
        {"blank lines first are passed over", "dump.hex", "\n \t\r\n\n:00000001FF\n", TDumpFormat::IntelHex},
        {"a byte order mark first", "dump.dat", "\xEF\xBB\xBFS1130000\n", TDumpFormat::SRecord},
        {"a byte order mark, then blank lines", "dump", "\xEF\xBB\xBF\r\n\r\n:00000001FF\r\n", TDumpFormat::IntelHex},
        {"a byte order mark not at the start is raw", "dump.dat", "\n\xEF\xBB\xBF:00000001FF\n", TDumpFormat::Raw},
        {"a first line ended by ^Z", "dump", ":00000001FF\x1A", TDumpFormat::IntelHex},
        {"a line of hexdump -C", "dump.txt", "00000000  92 10 0b 02 03 19 00 09  03 52 01 08 0c 00 7e 00  |.........R....~.|\n",
         TDumpFormat::HexDumpText},
        {"a line of xxd", "dump", "00000000: 9210 0b02 0319 0009 0352 0108 0c00 7e00  .........R....~.\n",
         TDumpFormat::HexDumpText},
        {"an i2cdump header", "spd.txt", "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n",
         TDumpFormat::HexDumpText},
        {"hex-dump text in a .hex file", "dump.hex", "0000  01 03 00 ff  |....|\n", TDumpFormat::HexDumpText},
        {"hex-dump text in a .bin file is raw", "dump.bin", "00000000  92 10 0b 02\n", TDumpFormat::Raw},
        {"plain hex values are raw", "values.txt", "A0 B1 C2\n", TDumpFormat::Raw},
        {"an address alone is raw", "dump.txt", "00000100\n", TDumpFormat::Raw},
        {"a text first line is raw", "dump.hex", "; from the programmer\n:00000001FF\n", TDumpFormat::Raw},
        {"an empty file is raw", "dump.hex", "", TDumpFormat::Raw},
    };
    for (const Row& row : rows) {
        // doctest tells subcases apart by name, file and line, so row names in this loop must
        // differ, or a later row with a repeated name would be skipped.
        SUBCASE(row.name)
        {
            const Bytes start = Of(row.start);
            CHECK(FormatOfFile(row.path, start.data(), start.size()) == row.format);
        }
    }
}

TEST_CASE("a saved file's format by its extension")
{
    // Upper and lower case give the same answer, and a missing or unknown extension falls back to
    // raw rather than failing.
    CHECK(FormatOfExtension("a.hex") == TDumpFormat::IntelHex);
    CHECK(FormatOfExtension("a.HEX") == TDumpFormat::IntelHex);
    CHECK(FormatOfExtension("a.ihx") == TDumpFormat::IntelHex);
    CHECK(FormatOfExtension("a.s19") == TDumpFormat::SRecord);
    CHECK(FormatOfExtension("a.SREC") == TDumpFormat::SRecord);
    CHECK(FormatOfExtension("a.mot") == TDumpFormat::SRecord);
    CHECK(FormatOfExtension("a.bin") == TDumpFormat::Raw);
    CHECK(FormatOfExtension("a.TXT") == TDumpFormat::HexDumpText);
    CHECK(FormatOfExtension("a") == TDumpFormat::Raw);
    CHECK(FormatOfExtension("a.eep") == TDumpFormat::Raw);
    // The dot here belongs to the directory, so the extension must be taken from the last part of
    // the path.
    CHECK(FormatOfExtension("dir.hex/a") == TDumpFormat::Raw);
}

TEST_CASE("a save's format: .bin always raw, else the choice, and under raw the extension")
{
    struct Row {
        const char* path;
        TDumpFormat chosen;
        TDumpFormat saved;
    };
    // The order of the rules shows in the rows: "a.bin" overrides a choice of Intel HEX, "a.s19"
    // yields to that choice, and "a.hex" with raw chosen is still written as Intel HEX. Raw
    // therefore means "no choice made" unless the name has no known extension.
    const Row rows[] = {
        {"a.bin", TDumpFormat::IntelHex, TDumpFormat::Raw},
        {"a.BIN", TDumpFormat::HexDumpText, TDumpFormat::Raw},
        {"a.hex", TDumpFormat::Raw, TDumpFormat::IntelHex},
        {"a.mot", TDumpFormat::Raw, TDumpFormat::SRecord},
        {"a.txt", TDumpFormat::Raw, TDumpFormat::HexDumpText},
        {"a", TDumpFormat::Raw, TDumpFormat::Raw},
        {"a.eep", TDumpFormat::IntelHex, TDumpFormat::IntelHex},
        {"a.s19", TDumpFormat::IntelHex, TDumpFormat::IntelHex},
        {"a", TDumpFormat::SRecord, TDumpFormat::SRecord},
    };
    for (const Row& row : rows) {
        INFO(row.path);
        CHECK(FormatToSave(row.path, row.chosen) == row.saved);
    }
}

// The dialogs' filters are built from the table: each pattern must name one of the
// format's extensions, each extension show in a pattern, and a name saved with the format's
// suffix must open in that format.
TEST_CASE("the format table agrees with itself")
{
    // Both sets outlive the loop, so a key or an extension that two formats share makes insert
    // return false in its second part.
    std::set<std::string> keys, extensions;
    for (const TFormatInfo& format : DumpFormats()) {
        INFO(format.Name);
        CHECK(keys.insert(format.Key).second);
        std::set<std::string> patterns;
        std::istringstream list(format.Patterns);
        for (std::string pattern; list >> pattern;) {
            // This must stop the test before substr(2), which throws when a pattern is shorter
            // than two characters.
            REQUIRE(pattern.rfind("*.", 0) == 0);
            std::string extension = pattern.substr(2);
            // The cast to unsigned char matters because tolower is undefined for negative values,
            // which a plain char may hold.
            for (char& c : extension)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            patterns.insert(extension);
        }
        // Patterns were lowered and collected in a set, so the same extension in two cases counts
        // once. The table's own extensions are compared unlowered and must be in lower case.
        CHECK(patterns == std::set<std::string>(format.Extensions.begin(), format.Extensions.end()));
        for (const std::string& extension : format.Extensions)
            CHECK(extensions.insert(extension).second);
        const std::string saved = std::string("dump.") + format.Suffix;
        // The comparison is by address: FormatNamed must return the entry of the table itself, not
        // a copy. Raw is passed as the choice below so that the name alone decides.
        CHECK(FormatNamed(saved) == &format);
        CHECK(FormatToSave(saved, TDumpFormat::Raw) == format.Format);
    }
    // A name without an extension gives null here, where FormatOfExtension answers raw, so callers
    // of FormatNamed have to test the pointer.
    CHECK(FormatNamed("dump") == nullptr);
    CHECK(IsRawName("DUMP.Bin"));
    CHECK(!IsRawName("dump.txt"));
}
