// Broken load files, and files named as load files that are none, are refused with the
// line, the fault and its fields, never read as some other bytes.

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

// Feeds broken Intel HEX and S-record texts to the readers and checks that each is refused with an
// exact fault. Two table-driven tests pass text straight to ReadDumpContents and compare the line
// and the fault with its fields, so a change in which fault wins shows up here. The last test goes
// through real files, because there the extension matters: ReadDumpFile and TSideFile::Open must
// refuse a file whose name promises records its contents do not give. Its two closing cases show
// the limits of that rule, raw bytes under a neutral name and records of the other format.
TEST_CASE("broken load files are refused with the line, the fault and its arguments")
{
    // A line of 0 stands for a fault of the file as a whole, such as a missing end record or too
    // long a span, which no single record can be blamed for.
    struct Row {
        const char* name;
        std::string text;
        int line;
        TFaultWhat what;
    };
    // A record of no data bytes, address 0000 and type 01; 0x01 + 0xFF is 0x100, so its low byte
    // is zero and the checksum holds.
    const std::string end = ":00000001FF\n";
    const std::string data = I("0400000001020304");
    // 03 00 10 00 01 02 03 add up to 0x19: the record's due checksum is 0xE7.
    std::string badSum = I("03001000010203");
    // Overwrites the two characters before the last one, so only the checksum digits change and
    // the record keeps its length. A changed length would bring a different fault.
    badSum.replace(badSum.size() - 3, 2, "00");
    // 05 00 10 AA BB add up to 0x17A: the due checksum is its complement's low byte, 0x85.
    std::string badS = S('1', "0010AABB");
    badS.replace(badS.size() - 3, 2, "00");
    // Addresses are worked out before they are compared. An 02 record of 0010 is shifted by 4
    // bits, giving 0x100; an 04 record of 0001 by 16, so offset 0010 lands at 0x10010. A span
    // counts both ends: bytes at 0 and 0x01000000 make 0x1000001, one more than 0x1000000.
    // AddressTooHigh carries the address of the record's last byte: three bytes from 0xFFFFFFFF
    // end at 0x100000001. A count record does not end a file, so S5 without a closing record still
    // gives NoEnd.
    const std::vector<Row> rows = {
        {"Intel HEX, bad checksum", data + badSum + end, 2, faults::BadChecksum{0x00, 0xE7}},
        {"S-record, bad checksum", S('0', "0000") + S('1', "0000AA") + badS, 3, faults::BadChecksum{0x00, 0x85}},
        {"Intel HEX, length and byte count disagree", data + ":0500000001020304F2\n" + end, 2, faults::LengthMismatch{}},
        {"Intel HEX, an odd number of digits", data + ":0100000001FE0\n" + end, 2, faults::OddDigits{}},
        {"Intel HEX, a colon alone", data + ":\n" + end, 2, faults::LengthMismatch{}},
        {"S-record, count and length disagree", S('1', "0000AA") + "S1070000010203F3\n", 2, faults::LengthMismatch{}},
        {"S-record, an odd number of digits", S('1', "0000AA") + "S10400010\n", 2, faults::OddDigits{}},
        {"S-record, too short for its address", S('1', "0000AA") + S('1', "00"), 2, faults::TooShortForAddress{}},
        {"Intel HEX, a text line", data + "dump of the good chip\n" + end, 2, faults::NotARecord{TDumpFormat::IntelHex}},
        {"Intel HEX, an S-record line", data + S('1', "0000AA") + end, 2, faults::NotARecord{TDumpFormat::IntelHex}},
        {"Intel HEX, a stray letter", data + ":01000000G1FE\n" + end, 2, faults::NotARecord{TDumpFormat::IntelHex}},
        {"S-record, an Intel HEX line", S('1', "0000AA") + data, 2, faults::NotARecord{TDumpFormat::SRecord}},
        {"S-record, a lower-case s", S('1', "0000AA") + "s1040001BB3F\n", 2, faults::NotARecord{TDumpFormat::SRecord}},
        {"S-record, a comment", S('0', "0000") + "; read on 12 May\n" + S('1', "0000AA"), 2, faults::NotARecord{TDumpFormat::SRecord}},
        {"Intel HEX, two values for one address", I("0100000011") + I("0100000022") + end, 2, faults::Conflict{0x000, 0x11, 1, 0x22}},
        {"Intel HEX, two values for one address, through an 02 base",
         I("0101000011") + I("020000020010") + I("0100000022") + end, 3, faults::Conflict{0x100, 0x11, 1, 0x22}},
        {"Intel HEX, two values for one address at 64 KiB",
         I("020000040001") + I("0100100011") + I("0100000099") + I("0100100022") + end, 4, faults::Conflict{0x10010, 0x11, 2, 0x22}},
        {"Intel HEX, two values for one address past 4 GiB",
         I("02000004FFFF") + I("02FFFF00AABB") + I("02FFFF00AACC") + end, 3, faults::Conflict{0x100000000u, 0xBB, 2, 0xCC}},
        {"S-record, two values for one address", S('1', "0000AABB") + S('1', "0001CC"), 2, faults::Conflict{0x001, 0xBB, 1, 0xCC}},
        {"Intel HEX, a record after the end", data + end + data, 3, faults::AfterEnd{2}},
        {"S-record, a record after the end", S('1', "0000AA") + S('9', "0000") + S('1', "0001BB"), 3,
         faults::AfterEnd{2}},
        {"Intel HEX, no end record", data + data, 0, faults::NoEnd{TDumpFormat::IntelHex}},
        {"S-record, no end record", S('0', "0000") + S('1', "0000AA") + S('1', "0001BB"), 0, faults::NoEnd{TDumpFormat::SRecord}},
        {"S-record, data after the count and no end", S('1', "0000AA") + S('5', "0001") + S('1', "0001BB"), 0,
         faults::NoEnd{TDumpFormat::SRecord}},
        {"S-record, a header alone", S('0', "0000"), 0, faults::NoEnd{TDumpFormat::SRecord}},
        {"Intel HEX, record type 06", data + I("00000006") + end, 2, faults::UnknownRecordType{0x06, TDumpFormat::IntelHex}},
        {"S-record, type S4", S('1', "0000AA") + S('4', "0000"), 2, faults::UnknownRecordType{4, TDumpFormat::SRecord}},
        {"S-record, a wrong count", S('1', "0000AA") + S('1', "0001BB") + S('5', "0003"), 3, faults::CountMismatch{3, 2}},
        {"S-record, a wrong S6 count", S('1', "0000AA") + S('6', "000000"), 2, faults::CountMismatch{0, 1}},
        {"Intel HEX, an address record of 3 bytes", I("03000004000102") + data + end, 1, faults::AddressRecordSize{}},
        {"Intel HEX, data spanning more than a dump", I("0100000011") + I("020000040100") + I("0100000022") + end, 0,
         faults::TooLong{0x1000001, MaxDumpBytes, TDumpFormat::IntelHex, 0}},
        {"S-record, data spanning more than a dump", S('3', "0900000022") + S('3', "0800000011") + S('7', "00000000"), 0,
         faults::TooLong{0x1000001, MaxDumpBytes, TDumpFormat::SRecord, 0x08000000}},
        {"Intel HEX, a record past 4 GiB", I("02000004FFFF") + I("02FFFF00AABB") + end, 2, faults::AddressTooHigh{0x100000000u}},
        {"S-record, a record past 4 GiB", S('3', "FFFFFFF0AA") + S('3', "FFFFFFFFAABBCC") + S('7', "00000000"), 2,
         faults::AddressTooHigh{0x100000001u}},
        // The fault on the earliest line is told, as if every byte had been looked at as it came.
        {"a conflict before a broken record", I("0100000011") + I("0100000022") + ":01\n" + end, 2, faults::Conflict{0x000, 0x11, 1, 0x22}},
        {"a broken record before a conflict", I("0100000011") + ":01\n" + I("0100000022") + end, 2,
         faults::LengthMismatch{}},
        {"a conflict and no end", I("0100000011") + I("0100000022"), 2, faults::Conflict{0x000, 0x11, 1, 0x22}},
        {"a conflict, then the latest record that gave the address is named", I("0100000011") + I("0100000011") +
                                                                                   I("0200000011FF") + I("0100010022") + end,
         4, faults::Conflict{0x001, 0xFF, 3, 0x22}},
        {"a span too long, and a broken record", I("0100000011") + I("020000040100") + I("0100000022") + ":01\n" + end, 4,
         faults::LengthMismatch{}},
    };
    for (const Row& row : rows) {
        // doctest runs the whole test case again for each subcase and tells those of one loop
        // apart by name, so every row needs a name of its own.
        SUBCASE(row.name)
        {
            // The name x.dat promises no format, so the format in the expected fault has to come
            // from the text itself.
            const TReadResult read = ReadDumpContents("x.dat", Of(row.text));
            CHECK(!read.Ok);
            CHECK(read.Fault.Line == row.line);
            CHECK(read.Fault.What == row.what);
            // The reason is for text from the system, and no system call failed here.
            CHECK(read.Fault.Reason().empty());
            // Many rows have good records ahead of the fault; their bytes must not be handed out
            // as a partial dump.
            CHECK(read.Bytes.empty());
        }
    }
}

TEST_CASE("marks that do not stand where editors and old tools leave them are still faults")
{
    const std::string end = ":00000001FF\n";
    const std::string data = I("0100000042");
    struct Row {
        const char* name;
        std::string text;
        int line;
        TFaultWhat what;
    };
    const std::vector<Row> rows = {
        {"^Z and a line end after it", data + end + "\x1A\n", 3, faults::AfterEnd{2}},
        {"^Z between records", data + "\x1A\n" + end, 2, faults::NotARecord{TDumpFormat::IntelHex}},
        {"a record after ^Z", data + end + "\x1A" + data, 3, faults::AfterEnd{2}},
        {"a byte order mark on the second line", data + "\xEF\xBB\xBF" + end, 2, faults::NotARecord{TDumpFormat::IntelHex}},
        {"S-record, ^Z between records", S('1', "0000AA") + "\x1A" + S('9', "0000"), 2, faults::NotARecord{TDumpFormat::SRecord}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            // The name is a load file's here, yet the fault is still that of one line: the text
            // opens with a good record, so it is not refused as NotALoadFile.
            const TReadResult read = ReadDumpContents("x.hex", Of(row.text));
            CHECK(!read.Ok);
            CHECK(read.Fault.Line == row.line);
            CHECK(read.Fault.What == row.what);
        }
    }
}

TEST_CASE("a file named as a load file that is none is refused, never shown as the bytes of its text")
{
    srec::Folder folder;
    // The same bytes are refused under .HEX, .srec and .mot and accepted under .eep, so only the
    // name can make the difference.
    const Bytes binary = srec::Sample(256, 1);
    struct Row {
        const char* name;
        std::string file;
        Bytes contents;
        TDumpFormat format;
    };
    // The expected format follows from the extension, in either case of letters. A good end record
    // further down does not rescue a file that opens with something else, and a colon alone, a
    // LengthMismatch after good data, here makes the whole file no load file.
    const std::vector<Row> rows = {
        {"a text in a .hex file", "dump.hex", Of("dump of the good chip\n:00000001FF\n"), TDumpFormat::IntelHex},
        {"a text in a .ihx file", "dump.ihx", Of("; from the programmer\n"), TDumpFormat::IntelHex},
        {"binary data in a .HEX file", "DUMP.HEX", binary, TDumpFormat::IntelHex},
        {"plain hex values in a .hex file", "dump.hex", Of("A0 B1 C2\n"), TDumpFormat::IntelHex},
        {"an empty .hex file", "dump.hex", {}, TDumpFormat::IntelHex},
        {"blank lines in a .hex file", "dump.hex", Of("\n\r\n  \n"), TDumpFormat::IntelHex},
        {"a byte order mark alone in a .hex file", "dump.hex", Of("\xEF\xBB\xBF"), TDumpFormat::IntelHex},
        {"a text in a .s19 file", "dump.s19", Of("s1130000 is not a record\n"), TDumpFormat::SRecord},
        {"binary data in a .srec file", "dump.srec", binary, TDumpFormat::SRecord},
        {"binary data in a .mot file", "dump.mot", binary, TDumpFormat::SRecord},
        {"a colon alone in a .hex file", "dump.hex", Of(":\n:00000001FF\n"), TDumpFormat::IntelHex},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const std::string path = folder / row.file;
            srec::Write(path, row.contents);
            const TDumpRead read = ReadDumpFile(path);
            CHECK(!read.Result.Ok);
            CHECK(read.Result.Fault.Code() == TFault::NotALoadFile);
            CHECK(read.Result.Fault.Line == 0);
            CHECK(read.Result.Fault.What == TFaultWhat(faults::NotALoadFile{row.format}));
            CHECK(read.Bytes.empty());
            // The slot starts with known bytes so that the failed open can be shown to leave the
            // user's data in place.
            TDumpSlot slot(Bytes{1, 2, 3});
            TSideFile slotFile;
            CHECK(!slotFile.Open(slot, path).Ok);
            CHECK(slot.Bytes() == Bytes{1, 2, 3});
        }
    }
    SUBCASE("the same contents under another name load as raw bytes")
    {
        const std::string path = folder / "dump.eep";
        srec::Write(path, binary);
        const TDumpRead read = ReadDumpFile(path);
        // REQUIRE ends this pass on failure, since the format and bytes of a refused read would
        // tell nothing.
        REQUIRE(read.Result.Ok);
        CHECK(read.Format == TDumpFormat::Raw);
        CHECK(read.Bytes == binary);
    }
    SUBCASE("a load file of the other kind under a load file's name is read")
    {
        const std::string path = folder / "dump.hex";
        // The contents outrank the extension when they are records: S1 puts AA and BB at address 0
        // and S9 ends the file, so .hex only matters when no format is recognised.
        srec::Write(path, Of(S('1', "0000AABB") + S('9', "0000")));
        const TDumpRead read = ReadDumpFile(path);
        REQUIRE(read.Result.Ok);
        CHECK(read.Format == TDumpFormat::SRecord);
        CHECK(read.Bytes == Bytes{0xAA, 0xBB});
    }
}
