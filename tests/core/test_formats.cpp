// The load-file readers and writers against srec_cat: files it makes read to the bytes it
// was given, files ours write read back in it to the same bytes, and broken files are
// refused with the line, the fault's code and its arguments.

#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <utility>
#include <sstream>

#include "DumpFormats.h"
#include "CellLayout.h"
#include "Document.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "Faults.h"
#include "Fingerprint.h"
#include "HexDigits.h"
#include "LoadFileRecords.h"
#include "SrecCat.h"
#include "SideFile.h"

using srec::Bytes;

namespace {

// Reverses the order of the data records, leaving every other line where it was.
std::string DataRecordsReversed(const std::string& text)
{
    // getline drops the line feed but keeps a carriage return, so CR LF lines come out as they
    // went in. Joining adds a line feed to each line, also to a last one that had none.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    auto isData = [](const std::string& l) {
        // In an Intel HEX line the colon, two count digits and four address digits come first,
        // which puts the record type at characters 7 and 8; the size test keeps compare within the
        // line. S1 to S3 carry data, while S0, the counts and the end records stay in place. So do
        // 02 and 04 records, and a file with several of them would have data moved under another
        // base: reverse files of one segment only.
        return (l.size() > 9 && l[0] == ':' && l.compare(7, 2, "00") == 0) ||
               (l.size() > 2 && l[0] == 'S' && l[1] >= '1' && l[1] <= '3');
    };
    std::vector<size_t> at;
    for (size_t i = 0; i < lines.size(); ++i)
        if (isData(lines[i]))
            at.push_back(i);
    // Swaps from both ends inward: of five data records 0 and 4 change places, then 1 and 3, and 2
    // stays. With none found j is 0, because size() - 1 would wrap to a huge index.
    for (size_t i = 0, j = at.size() ? at.size() - 1 : 0; i < j; ++i, --j)
        std::swap(lines[at[i]], lines[at[j]]);
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

// The file that the format's writer makes of the dump at the address, written out.
std::string WriteTo(const Bytes& data, uint64_t start, TDumpFormat format, const std::string& path = "")
{
    // Being static, the folder is made at the first call and outlives the function, so the
    // returned path stays usable. Calls without a path share one file name: read the result before
    // the next call overwrites it.
    static srec::Folder folder;
    const std::string file = path.empty() ? folder / "written" : path;
    // The table's Write is called directly, which keeps saving through TSideFile out of what this
    // helper tests.
    srec::Write(file, FormatInfo(format).Write(data, start));
    return file;
}

// A file of size bytes: text, then blanks; written a piece at a time, as it may be long.
void WritePadded(const std::string& path, const std::string& text, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    const std::string blanks(1 << 20, ' ');
    // The size must be at least the length of the text, since the subtraction is unsigned and
    // would otherwise wrap to an enormous count. Blanks go out in pieces of at most 1 MiB: for 2.5
    // MiB of them, two full pieces and a half one.
    for (size_t left = size - text.size(); left > 0;) {
        const size_t n = std::min(left, blanks.size());
        out.write(blanks.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    // Closing comes before the check because buffered bytes may fail to reach the disk only then.
    // A file cut short by a full disk would have the wrong length, which is the very thing its
    // callers test.
    out.close();
    REQUIRE(out.good());
}

// The lowest and the highest address of the data in a load file, as srec_info tells them;
// the file must hold one run of data.
std::pair<uint64_t, uint64_t> SrecRange(const srec::Folder& folder, const std::string& path, const std::string& format)
{
    const std::string out = folder / "info.txt";
    std::string info = SREC_CAT;
    // srec_info is looked for beside srec_cat. Replacing the last occurrence leaves a directory of
    // the same name alone; the command must contain "srec_cat", as replace throws when rfind finds
    // nothing.
    info.replace(info.rfind("srec_cat"), 8, "srec_info");
    // Standard output is redirected first and the error output then joined to it, so both land in
    // the file. The single quotes let a path hold blanks, but not a single quote.
    REQUIRE(std::system((info + " '" + path + "' " + format + " > '" + out + "' 2>&1").c_str()) == 0);
    std::istringstream in(srec::Text(out));
    std::vector<std::pair<uint64_t, uint64_t>> runs;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word, first, dash, last;
        fields >> word;
        // A line such as "Data: 0000 - 000F" splits at blanks into the word, the first address,
        // the dash and the last address. Lines that start with another word are passed over.
        if (word != "Data:")
            continue;
        fields >> first >> dash >> last;
        // The digits are hexadecimal without a prefix, hence the base of 16. Both ends are
        // inclusive: 16 bytes at 0 give 0 and 0xF, so callers compare with start + size - 1.
        runs.emplace_back(std::stoull(first, nullptr, 16), std::stoull(last, nullptr, 16));
    }
    // This has to stop the test when no line matched, because front() on an empty vector is
    // undefined.
    REQUIRE(runs.size() == 1);
    return runs.front();
}

// A piece of the fixture that a made file holds: fixture[from, from + count) at address.
struct Piece {
    // Address and fixture offset are separate since a case may place the same bytes elsewhere:
    // {0x10000, 0, 16} puts the fixture's first 16 bytes at 64 KiB, while {0x40, 0x40, 0x40}
    // leaves bytes 0x40 to 0x7F where they were.
    uint64_t address;
    size_t from;
    size_t count;
};

// A row is filled in member order, and leaves out the last member unless its records are to be
// shuffled. The pieces have to describe by hand what the inputs string makes srec_cat do, as
// nothing derives one from the other.
struct MadeCase {
    const char* name;
    size_t size;            // of the raw fixture
    const char* extension;  // of the load file
    std::string inputs;     // srec_cat's inputs, RAW standing for the raw fixture
    std::string output;     // srec_cat's output format and options
    std::vector<Piece> pieces;
    bool reversed = false;
};

}  // namespace

// Each case runs a fixture through srec_cat, reads the made file with ReadDumpFile and compares
// the result with a dump laid out here from the pieces. The expected bytes never pass through the
// code under test, so a reader and a writer that share a mistake cannot agree here.
TEST_CASE("load files made by srec_cat read to the bytes they were made from")
{
    const std::string whole = "RAW -binary";
    // The numbers after -crop are pairs of start and end, the end excluded: "0 0x10 0x40 0x80
    // 0x100 0x101" keeps 16 bytes, 64 bytes and one byte, which are the three pieces of that row.
    // In the last row 1048592 bytes at 16 a record make 65537 records, more than the two count
    // bytes of an S5 record can tell.
    const std::vector<MadeCase> cases = {
        {"Intel HEX, 1 byte", 1, "hex", whole, "-intel", {{0, 0, 1}}},
        {"Intel HEX, 16 bytes", 16, "hex", whole, "-intel", {{0, 0, 16}}},
        {"Intel HEX, 128 bytes", 128, "ihx", whole, "-intel", {{0, 0, 128}}},
        {"Intel HEX, 129 bytes", 129, "hex", whole, "-intel", {{0, 0, 129}}},
        {"Intel HEX, 2048 bytes", 2048, "hex", whole, "-intel", {{0, 0, 2048}}},
        {"Intel HEX, 2100 bytes", 2100, "hex", whole, "-intel", {{0, 0, 2100}}},
        {"Intel HEX, CR LF lines", 300, "HEX", whole, "-intel -crlf", {{0, 0, 300}}},
        {"Intel HEX, 8-byte records", 100, "hex", whole, "-intel -output-block-size=8", {{0, 0, 100}}},
        {"S-record, 1 byte", 1, "s19", whole, "-motorola", {{0, 0, 1}}},
        {"S-record, 16 bytes", 16, "s19", whole, "-motorola", {{0, 0, 16}}},
        {"S-record, 128 bytes", 128, "srec", whole, "-motorola", {{0, 0, 128}}},
        {"S-record, 129 bytes", 129, "mot", whole, "-motorola", {{0, 0, 129}}},
        {"S-record, 2048 bytes", 2048, "s19", whole, "-motorola", {{0, 0, 2048}}},
        {"S-record, 2100 bytes", 2100, "s19", whole, "-motorola", {{0, 0, 2100}}},
        {"S2 records, S8 end", 256, "s28", whole, "-motorola -address-length=3 -execution-start-address=0", {{0, 0, 256}}},
        {"S3 records, S7 end", 300, "s37", whole, "-motorola -address-length=4 -execution-start-address=0", {{0, 0, 300}}},
        {"S1 records, S9 end", 64, "s19", whole, "-motorola -execution-start-address=0", {{0, 0, 64}}},
        {"Intel HEX with holes", 272, "hex", "RAW -binary -crop 0 0x10 0x40 0x80 0x100 0x101", "-intel",
         {{0, 0, 0x10}, {0x40, 0x40, 0x40}, {0x100, 0x100, 1}}},
        {"S-record with a hole at the start", 64, "s19", "RAW -binary -crop 0x20 0x30 0x38 0x40", "-motorola",
         {{0x20, 0x20, 0x10}, {0x38, 0x38, 8}}},
        {"S2 records with holes", 2048, "s28", "RAW -binary -crop 3 9 0x7F0 0x7FA", "-motorola -address-length=3",
         {{3, 3, 6}, {0x7F0, 0x7F0, 10}}},
        {"Intel HEX, records out of order", 512, "hex", whole, "-intel -output-block-size=16", {{0, 0, 512}}, true},
        {"S-record, records out of order", 200, "s19", whole, "-motorola", {{0, 0, 200}}, true},
        {"Intel HEX, 02 records, data at 0 and at 64 KiB", 512, "hex", "RAW -binary RAW -binary -crop 0 16 -offset 0x10000",
         "-intel -address-length=3", {{0, 0, 512}, {0x10000, 0, 16}}},
        {"Intel HEX, 04 records, data at 0 and at 128 KiB", 512, "hex", "RAW -binary RAW -binary -crop 0 16 -offset 0x20000",
         "-intel", {{0, 0, 512}, {0x20000, 0, 16}}},
        {"S3 records, data at 4 KiB only", 16, "s37", "RAW -binary -offset 0x1000", "-motorola -address-length=4",
         {{0x1000, 0, 16}}},
        // Programmer software that writes a load file at an offset: the dump starts there.
        {"Intel HEX, 04 records, data at 64 KiB only", 2048, "hex", "RAW -binary -offset 0x10000", "-intel",
         {{0x10000, 0, 2048}}},
        {"Intel HEX, 02 records, data at 64 KiB only", 300, "hex", "RAW -binary -offset 0x10000", "-intel -address-length=3",
         {{0x10000, 0, 300}}},
        {"Intel HEX, data across a 64 KiB boundary", 1000, "hex", "RAW -binary -offset 0x1FF00", "-intel",
         {{0x1FF00, 0, 1000}}},
        {"Intel HEX, data at 128 MiB", 300, "hex", "RAW -binary -offset 0x08000000", "-intel", {{0x08000000, 0, 300}}},
        {"S2 records, data at 64 KiB only", 300, "s28", "RAW -binary -offset 0x10000", "-motorola -address-length=3",
         {{0x10000, 0, 300}}},
        {"S3 records, data at 128 MiB", 300, "s37", "RAW -binary -offset 0x08000000", "-motorola -address-length=4",
         {{0x08000000, 0, 300}}},
        {"S3 records, data at 128 MiB with a hole", 300, "s37",
         "RAW -binary -crop 0 100 -offset 0x08000000 RAW -binary -crop 200 300 -offset 0x08000000",
         "-motorola -address-length=4", {{0x08000000, 0, 100}, {0x08000000 + 200, 200, 100}}},
        {"S3 records, data at the top of 4 GiB", 256, "s37", "RAW -binary -offset 0xFFFFFF00", "-motorola -address-length=4",
         {{0xFFFFFF00u, 0, 256}}},
        {"Intel HEX, 8192 bytes", 8192, "hex", whole, "-intel", {{0, 0, 8192}}},
        {"S-record, 65537 bytes", 65537, "s28", whole, "-motorola -address-length=3", {{0, 0, 65537}}},
        {"S2 records counted by an S6 record", 1048592, "s28", whole, "-motorola -address-length=3 -output-block-size=16",
         {{0, 0, 1048592}}},
    };
    srec::Folder folder;
    for (const MadeCase& c : cases) {
        SUBCASE(c.name)
        {
            const Bytes raw = srec::Sample(c.size, static_cast<int>(c.size));
            const std::string rawPath = folder / "raw.bin";
            srec::Write(rawPath, raw);
            std::string inputs = c.inputs;
            // Some inputs name the fixture twice, hence a loop. The search starts from the front
            // again after each replacement, so it ends only if the path put in holds no RAW
            // itself; the lower-case "raw.bin" does not match.
            for (size_t at; (at = inputs.find("RAW")) != std::string::npos;)
                inputs.replace(at, 3, "'" + rawPath + "'");
            const std::string made = folder / (std::string("made.") + c.extension);
            REQUIRE(srec::Run(inputs + " -o '" + made + "' " + c.output, folder / "err") == 0);
            // The shuffle happens on the file srec_cat finished, before it is read or its
            // fingerprint is taken, so both see the same bytes.
            if (c.reversed)
                srec::Write(made, Of(DataRecordsReversed(srec::Text(made))));

            // What the dump should be, from the pieces the file holds: from the lowest
            // address to the highest, gaps erased.
            uint64_t low = UINT64_MAX;
            uint64_t end = 0;
            for (const Piece& p : c.pieces) {
                low = std::min(low, p.address);
                // The end is one past the last byte. For data at the top of 4 GiB it is
                // 0x100000000, which does not fit 32 bits, so these sums must stay 64-bit.
                end = std::max(end, p.address + p.count);
            }
            const size_t count = static_cast<size_t>(end - low);
            Bytes expected(count, 0xFF);
            // Which bytes were given is tracked apart from their values, because the fixture may
            // itself hold 0xFF and counting such bytes would overstate the gaps.
            std::vector<bool> given(count, false);
            for (const Piece& p : c.pieces)
                for (size_t i = 0; i < p.count; ++i) {
                    // Subtracting low places the lowest address at index 0. With pieces of 16
                    // bytes at 0x20 and 8 at 0x38, low is 0x20, end 0x40 and the dump 32 bytes:
                    // 0x38 goes to index 24, and indexes 16 to 23 stay erased.
                    expected[p.address - low + i] = raw[p.from + i];
                    given[p.address - low + i] = true;
                }

            // Through the file reader the window uses, which reads a load file whole.
            const TDumpRead read = ReadDumpFile(made);
            // The message is shown only with a check that fails later in this scope, so it must
            // stand before the REQUIRE it explains.
            INFO("line " << read.Result.Fault.Line << ", fault " << static_cast<int>(read.Result.Fault.Code()));
            REQUIRE(read.Result.Ok);
            CHECK(read.Bytes == expected);
            // In the S-record case with pieces at 0x20 and 0x38 this is 8: the gap between pieces
            // counts, the 0x20 addresses below the first one do not.
            CHECK(read.Result.Filled == std::count(given.begin(), given.end(), false));
            CHECK(read.Result.StartAddress == low);
            // rfind with position 0 can match only at the front, which makes it a "starts with"
            // test. The options name the format here because the file's extension must not be what
            // decides it.
            CHECK(read.Format == (c.output.rfind("-intel", 0) == 0 ? TDumpFormat::IntelHex : TDumpFormat::SRecord));
            // The fingerprint is that of the load file's text as it lies on disk, not of the dump
            // decoded from it.
            CHECK(read.Fingerprint == FingerprintOf(srec::Read(made)));
        }
    }
}

TEST_CASE("files saved in each format read back in srec_cat to the same bytes")
{
    srec::Folder folder;
    struct Saved {
        TDumpFormat format;
        const char* name;
        const char* srecFormat;
    };
    for (const Saved& s : {Saved{TDumpFormat::IntelHex, "out.hex", "-intel"}, Saved{TDumpFormat::SRecord, "out.s19", "-motorola"}}) {
        // The sizes end a file in different ways: 1 and 129 leave one byte in the last record,
        // 2047 leaves 15, and 16, 2048 and 65536 fill it. 65536 bytes end at address 0xFFFF, the
        // last that 16-bit record addresses reach.
        for (size_t size : {1u, 16u, 129u, 2047u, 2048u, 65536u}) {
            SUBCASE((std::string(s.name) + ", " + std::to_string(size) + " bytes").c_str())
            {
                const Bytes data = srec::Sample(size, 3);
                TDumpSlot slot(data);
                TSideFile slotFile;
                const std::string path = folder / s.name;
                REQUIRE(slotFile.Save(slot, path, s.format, false).Result.Ok);
                CHECK(slotFile.Format() == s.format);
                CHECK(slotFile.Path() == path);

                // srec_cat checks every checksum and, for S-records, the count record.
                std::string said;
                const std::string back = folder / "back.bin";
                REQUIRE(srec::Run("'" + path + "' " + s.srecFormat + " -o '" + back + "' -binary", folder / "err", &said) == 0);
                // An exit status of 0 is not enough: the tool may accept a file and still
                // complain, so whatever it printed must be empty too.
                CHECK(said == "");
                CHECK(srec::Read(back) == data);

                // The shape the tools expect: 16 data bytes a record, then the end.
                std::istringstream lines(srec::Text(path));
                std::vector<std::string> all;
                for (std::string line; std::getline(lines, line);)
                    all.push_back(line);
                // Rounds up, so a partial record counts: 129 bytes give 144 / 16 = 9, and 16 bytes
                // give 31 / 16 = 1.
                const size_t records = (size + 15) / 16;
                if (s.format == TDumpFormat::IntelHex) {
                    // One line more than the data records leaves no room for an 04 record, so a
                    // dump within the first 64 KiB must be written without one.
                    REQUIRE(all.size() == records + 1);
                    // The nine characters are the colon, the data count, address 0000 and type 00.
                    // One byte starts with ":01000000" and 16 or more with ":10000000".
                    CHECK(all.front().substr(0, 9) == ":" + Hex(static_cast<uint32_t>(std::min<size_t>(size, 16)), 2) + "000000");
                    CHECK(all.back() == ":00000001FF");
                } else {
                    // The three extra lines are the S0 header, the S5 count and the S9 end.
                    REQUIRE(all.size() == records + 3);
                    CHECK(all.front() == "S0030000FC");
                    // An S-record's count covers address, data and checksum: 2 + 16 + 1 is 0x13,
                    // and for a single data byte 2 + 1 + 1 is 4. The choice of two works because 1
                    // is the one size below 16 in the list.
                    CHECK(all[1].substr(0, 8) == (size >= 16 ? "S1130000" : "S1040000"));
                    // The 03 covers two count bytes and the checksum. For 129 bytes the line
                    // starts with "S5030009", for 65536 with "S5031000".
                    CHECK(all[all.size() - 2].substr(0, 8) == "S503" + Hex(static_cast<uint32_t>(records), 4));
                    CHECK(all.back() == "S9030000FC");
                }
            }
        }
    }
}

// Written out here record by record, as the writers have always written a dump at 0: any
// change to such a file would show as a change to every file saved before.
TEST_CASE("a dump at address 0 of at most 64 KiB is written as it always was")
{
    // The sizes sit on both sides of a full record and of 64 KiB. An empty dump skips the loop
    // below and leaves only the frame: the Intel HEX end record, or S0, a count of 0 and S9.
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 256u, 2048u, 65535u, 65536u}) {
        SUBCASE((std::to_string(size) + " bytes").c_str())
        {
            const Bytes data = srec::Sample(size, 4);
            std::string intel;
            std::string srecord = S('0', "0000");
            for (size_t at = 0; at < size; at += 16) {
                // The last record takes what is left and is not padded: 17 bytes make a record of
                // 16 at 0000 and one of 1 at 0010.
                const size_t n = std::min<size_t>(16, size - at);
                std::string bytes;
                for (size_t i = 0; i < n; ++i)
                    bytes += Hex2(data[at + i]);
                const std::string address = Hex(static_cast<uint32_t>(at), 4);
                intel += I(Hex2(static_cast<unsigned>(n)) + address + "00" + bytes);
                srecord += S('1', address + bytes);
            }
            intel += ":00000001FF\n";
            srecord += S('5', Hex(static_cast<uint32_t>((size + 15) / 16), 4)) + S('9', "0000");
            // Both calls write the same file, so its text has to be read back before the second
            // call.
            CHECK(srec::Text(WriteTo(data, 0, TDumpFormat::IntelHex)) == intel);
            CHECK(srec::Text(WriteTo(data, 0, TDumpFormat::SRecord)) == srecord);
        }
    }
}

// A dump read at an address is saved at it again: srec_cat finds the bytes where they were,
// and the records are the ones the addresses need.
TEST_CASE("a dump at any address saved as a load file keeps its addresses")
{
    srec::Folder folder;
    struct Row {
        const char* name;
        uint64_t start;
        size_t size;
        // Two types of two characters each, taken apart below by position. The data type follows
        // from the last address: up to 0xFFFFFF fits the three address bytes of S2, and anything
        // above needs S3.
        const char* sRecords;  // the data and end records' types
        // The upper 16 bits of the addresses, as the 04 records spell them. Segment 0 is not
        // listed as it needs no record: 65537 bytes at 0 expect only "0001", for the one byte at
        // 0x10000.
        std::vector<std::string> segments;  // the 04 records, in order
    };
    // Three bytes at 0xFFFFFF lie at 0xFFFFFF, 0x1000000 and 0x1000001, so they need segments 00FF
    // and 0100, and S3 because the last two pass 24 bits. 300 bytes at 0x1FFF8 end at 0x20123, in
    // segment 0002.
    const std::vector<Row> rows = {
        {"65537 bytes at 0", 0, 65537, "S2S8", {"0001"}},
        {"4096 bytes at 64 KiB", 0x10000, 4096, "S2S8", {"0001"}},
        {"40 bytes at 0xFFF4, odd and across 64 KiB", 0xFFF4, 40, "S2S8", {"0001"}},
        {"300 bytes at 0x1FFF8, across 128 KiB", 0x1FFF8, 300, "S2S8", {"0001", "0002"}},
        {"3 bytes at 16 MiB less 1", 0xFFFFFF, 3, "S3S7", {"00FF", "0100"}},
        {"300 bytes at 128 MiB", 0x08000000, 300, "S3S7", {"0800"}},
        {"256 bytes ending at 4 GiB", 0xFFFFFF00u, 256, "S3S7", {"FFFF"}},
        {"200 KiB at 0x10000, three 64 KiB segments and more", 0x10000, 200 * 1024, "S2S8", {"0001", "0002", "0003", "0004"}},
        {"1 MiB and 16 bytes at 0, counted by an S6 record", 0, 1048592, "S2S8",
         {"0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008", "0009", "000A", "000B", "000C", "000D", "000E",
          "000F", "0010"}},
    };
    struct Saved {
        TDumpFormat format;
        const char* name;
        const char* srecFormat;
    };
    for (const Row& row : rows) {
        for (const Saved& s : {Saved{TDumpFormat::IntelHex, "out.hex", "-intel"}, Saved{TDumpFormat::SRecord, "out.s19", "-motorola"}}) {
            SUBCASE((std::string(row.name) + ", " + s.name).c_str())
            {
                const Bytes data = srec::Sample(row.size, 6);
                const std::string path = folder / s.name;
                REQUIRE(SaveFile(WriteDumpFile(s.format, data, row.start, {}), path).Ok);

                // srec_cat finds the bytes at their addresses, and no others (which, moved to
                // 0 as raw binary, could make a file of gigabytes), ...
                REQUIRE(SrecRange(folder, path, s.srecFormat) == std::make_pair(row.start, row.start + row.size - 1));
                // ... and they are the dump's.
                std::string said;
                const std::string back = folder / "back.bin";
                // Moving the data down by the start address makes the raw file begin with the
                // first byte instead of a long fill: a start of 0x10000 gives " -offset -65536".
                const std::string offset = row.start == 0 ? "" : " -offset -" + std::to_string(row.start);
                REQUIRE(srec::Run("'" + path + "' " + s.srecFormat + offset + " -o '" + back + "' -binary", folder / "err",
                                  &said) == 0);
                CHECK(said == "");
                CHECK(srec::Read(back) == data);

                // The records the addresses call for.
                std::istringstream in(srec::Text(path));
                std::vector<std::string> segments;
                std::set<std::string> types;
                for (std::string line; std::getline(in, line);) {
                    // The prefix is a count of 2, address 0000 and type 04; the next four digits
                    // are the segment. ":020000040800F2" gives "0800".
                    if (line.compare(0, 9, ":02000004") == 0)
                        segments.push_back(line.substr(9, 4));
                    if (line[0] == 'S')
                        types.insert(line.substr(0, 2));
                }
                if (s.format == TDumpFormat::IntelHex) {
                    CHECK(segments == row.segments);
                } else {
                    const std::string dataType = std::string(row.sRecords).substr(0, 2);
                    const std::string last = std::string(row.sRecords).substr(2, 2);
                    CHECK(types.count(dataType) == 1);
                    CHECK(types.count(last) == 1);
                    // The count of the data records, in 3 bytes when 2 do not hold it.
                    const uint64_t records = (row.start + row.size + 15) / 16 - row.start / 16;
                    // The count is of 16-byte rows touched, not of the size divided by 16: three
                    // bytes at 0xFFFFFF touch two rows, 0x100001 - 0xFFFFF = 2. The 1048592 bytes
                    // at 0 make 65537, the one row here above 0xFFFF.
                    CHECK(types.count(records > 0xFFFF ? "S6" : "S5") == 1);
                    // With header, count and end taken off one type remains, so a file that mixed
                    // S1 with S2 or S3 records would fail here.
                    CHECK(types.size() == 4);  // with S0
                }

                // And ours reads them back to the same dump at the same address.
                const TDumpRead read = ReadDumpFile(path);
                REQUIRE(read.Result.Ok);
                CHECK(read.Bytes == data);
                CHECK(read.Result.StartAddress == row.start);
                // Nothing may be filled, as the writer had no gaps to leave; a skipped record
                // inside the dump would show as erased bytes.
                CHECK(read.Result.Filled == 0);

                // Raw binary is the bytes alone, from the lowest address on.
                REQUIRE(SaveFile(WriteDumpFile(TDumpFormat::Raw, data, row.start, {}), folder / "out.bin").Ok);
                CHECK(srec::Read(folder / "out.bin") == data);
            }
        }
    }
}

// Programmer software that writes its load files at 0x10000: opened and saved over itself,
// to change its format or not, the file keeps its data where they were, byte for byte.
TEST_CASE("a load file at 64 KiB opened and saved over itself keeps its data at their addresses")
{
    srec::Folder folder;
    const Bytes raw = srec::Sample(2048, 12);
    srec::Write(folder / "dump.bin", raw);
    struct Row {
        const char* name;
        const char* made;     // srec_cat's output format
        const char* file;
        TDumpFormat saveAs;
        const char* readBack;  // srec_cat's input format for what was saved
    };
    const Row rows[] = {
        {"Intel HEX saved as it was", "-intel", "off.hex", TDumpFormat::IntelHex, "-intel"},
        {"Intel HEX with 02 records saved as Intel HEX", "-intel -address-length=3", "off.hex", TDumpFormat::IntelHex, "-intel"},
        {"S2 records saved as they were", "-motorola -address-length=3", "off.s28", TDumpFormat::SRecord, "-motorola"},
        {"S3 records saved as Intel HEX", "-motorola -address-length=4", "off.s37", TDumpFormat::IntelHex, "-intel"},
        {"Intel HEX saved as S-records", "-intel", "off.mot", TDumpFormat::SRecord, "-motorola"},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const std::string path = folder / row.file;
            // The tool makes the starting file, so its records at 64 KiB do not depend on the
            // writers tested further down.
            REQUIRE(srec::Run("'" + (folder / "dump.bin") + "' -binary -offset 0x10000 -o '" + path + "' " + row.made,
                              folder / "err") == 0);
            TDumpSlot slot;
            TSideFile slotFile;
            const TLoadResult loaded = slotFile.Open(slot, path);
            REQUIRE(loaded.Ok);
            CHECK(loaded.StartAddress == 0x10000);
            CHECK(loaded.Filled == 0);
            CHECK(slot.Bytes() == raw);
            // Save below is given no address. The one kept here from Open is what the data are
            // written at, and losing it would move them to 0.
            CHECK(slotFile.StartAddress() == 0x10000);

            // The format asked for may disagree with the name: "off.s37" then holds Intel HEX.
            // Opening it again still works because the first line, not the extension, picks the
            // reader.
            REQUIRE(slotFile.Save(slot, path, row.saveAs, false).Result.Ok);
            REQUIRE(SrecRange(folder, path, row.readBack) == std::make_pair(uint64_t(0x10000), uint64_t(0x10000 + 2047)));
            const std::string back = folder / "back.bin";
            std::string said;
            REQUIRE(srec::Run("'" + path + "' " + row.readBack + " -offset -0x10000 -o '" + back + "' -binary",
                              folder / "err", &said) == 0);
            CHECK(said == "");
            CHECK(srec::Read(back) == raw);

            // Opened again, it is the same dump at the same address, unchanged since the save.
            TDumpSlot again;
            TSideFile againFile;
            REQUIRE(againFile.Open(again, path).Ok);
            CHECK(again.Bytes() == raw);
            CHECK(againFile.StartAddress() == 0x10000);
            // Save must take over the fingerprint of the file it has just written. If it kept the
            // one from Open, the file would look changed by someone else.
            CHECK(againFile.Fingerprint() == slotFile.Fingerprint());
        }
    }
}

TEST_CASE("every format gives back what it wrote")
{
    for (const TFormatInfo& format : DumpFormats()) {
        for (size_t size : {0u, 1u, 17u, 256u, 2048u, 70000u}) {
            // The third start puts the last byte at 0xFFFFFFFF: 256 bytes begin at 0xFFFFFF00. For
            // an empty dump the sum is 0x100000000, so the writers also meet an address past 32
            // bits with nothing to place there.
            for (uint64_t start : {uint64_t(0), uint64_t(0x10003), uint64_t(0xFFFFFFFFu) - size + 1}) {
                SUBCASE((std::string(format.Name) + ", " + std::to_string(size) + " bytes at " + std::to_string(start)).c_str())
                {
                    const Bytes data = srec::Sample(size, 11);
                    // The table's functions are called straight on memory, so a failure here lies
                    // in a format's own reader or writer and not in file handling.
                    const Bytes file = format.Write(data, start);
                    const TReadResult back = format.Read(file);
                    REQUIRE(back.Ok);
                    CHECK(back.Bytes == data);
                    CHECK(back.Filled == 0);
                    // Raw binary has no addresses; an empty dump has none either.
                    const bool addressed = format.Format != TDumpFormat::Raw && size > 0;
                    // An empty dump leaves no record that could carry an address, and the reader
                    // then reports 0 whatever start the writer was given.
                    CHECK(back.StartAddress == (addressed ? start : 0));
                    CHECK(back.Format == format.Format);
                    // And the file's first line names its format, whatever the file is called.
                    if (size > 0)
                        CHECK(FormatOfFile("saved.dat", file.data(), file.size()) == format.Format);
                }
            }
        }
    }
}

TEST_CASE("load files that are read, with what they hold")
{
    struct Row {
        const char* name;
        std::string text;
        Bytes bytes;
        int filled;
        uint64_t start;
    };
    const std::string end = ":00000001FF\n";
    // Data at 0 and at 0x10000 span 0x10001 bytes. Two are given, so the row that uses this
    // expects 0x10001 - 2 filled.
    Bytes at0and64k(0x10001, 0xFF);
    at0and64k[0] = 0x77;
    at0and64k[0x10000] = 0x66;
    // An 02 record's value is multiplied by 16 and the record's address added: 1000 and FFF0 give
    // 0x1FFF0. An 04 record's value is the upper half: 0800 and 0010 give 0x08000010. A count
    // record tells the data records so far, so S5 holds 1 after the S1 record and S6 holds 2 after
    // the S2. Data repeated at an address are accepted while the values agree.
    const std::vector<Row> rows = {
        {"the same value twice", I("020000001122") + I("0100010022") + end, {0x11, 0x22}, 0, 0},
        {"an 02 record sets a segment base", I("020000020010") + I("0100000055") + end, {0x55}, 0, 0x100},
        {"an 02 record and an offset", I("020000021000") + I("02FFF000AABB") + end, {0xAA, 0xBB}, 0, 0x1FFF0},
        {"an 04 record sets a linear base, and back to 0",
         I("020000040001") + I("0100000066") + I("020000040000") + I("0100000077") + end, at0and64k, 0x10001 - 2, 0},
        {"an 04 record, data in the last 64 KiB of 4 GiB", I("02000004FFFF") + I("02FFFE00AABB") + end, {0xAA, 0xBB}, 0,
         0xFFFFFFFEu},
        {"a hole between two records", I("020000040800") + I("0100100011") + I("0100130022") + end,
         {0x11, 0xFF, 0xFF, 0x22}, 2, 0x08000010},
        {"03 and 05 records are passed over", I("0400000300001234") + I("0400000500001234") + I("0100000042") + end,
         {0x42}, 0, 0},
        {"empty lines and trailing blanks", I("0100000042") + "\n \t\r\n" + ":00000001FF  \r\n\n", {0x42}, 0, 0},
        {"an end record alone", end, {}, 0, 0},
        {"an 04 record and no data", I("020000040800") + end, {}, 0, 0},
        {"lower-case hex digits", ":01000000ab54\n:00000001ff\n", Bytes{0xAB}, 0, 0},
        {"no line end after the last line", I("0100000042") + ":00000001FF", {0x42}, 0, 0},
        {"S0 header, S5 and S6 counts, S9 end", S('0', "00004142") + S('1', "0000A1A2") + S('5', "0001") +
                                                     S('2', "000002A3") + S('6', "000002") + S('9', "0000"),
         {0xA1, 0xA2, 0xA3}, 0, 0},
        {"S-record ending with its count, as srec_cat writes it", S('1', "0003BB") + S('5', "0001"), {0xBB}, 0, 3},
        {"S-records overlapping with the same values", S('1', "0000AABB") + S('1', "0001BBCC") + S('9', "0000"),
         {0xAA, 0xBB, 0xCC}, 0, 0},
        {"S3 records out of order", S('3', "08000004CC") + S('3', "08000002AABB") + S('7', "00000000"),
         {0xAA, 0xBB, 0xCC}, 0, 0x08000002},
        {"S3 record ending at 4 GiB", S('3', "FFFFFFFFEE") + S('7', "00000000"), {0xEE}, 0, 0xFFFFFFFFu},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            // The name has an extension that stands for no format, so the text has to name its own
            // before it is read.
            const TReadResult read = ReadDumpContents("x.dat", Of(row.text));
            INFO("line " << read.Fault.Line << ", fault " << static_cast<int>(read.Fault.Code()));
            REQUIRE(read.Ok);
            CHECK(read.Fault.Code() == TFault::None);
            CHECK(read.Bytes == row.bytes);
            CHECK(read.Filled == row.filled);
            CHECK(read.StartAddress == row.start);
        }
    }
}

// From the lowest address to the highest, a load file's data make a dump of at most
// MaxDumpBytes, wherever they lie; one byte more is refused, never cut.
TEST_CASE("the widest span of data read")
{
    const std::string end = ":00000001FF\n";
    const uint64_t last = 0x08000000 + MaxDumpBytes - 1;  // the last byte's address, from 128 MiB on
    // Builds an 04 record for the upper half of the address, then a data record for the lower
    // half. The data come as hex digits, two to a byte, hence the division: 0x08000010 with "11"
    // gives the fields 020000040800 and 0100100011.
    const auto at = [](uint64_t address, const std::string& data) {
        return I("02000004" + Hex(static_cast<uint32_t>(address >> 16), 4)) +
               I(Hex2(static_cast<unsigned>(data.size() / 2)) + Hex(static_cast<uint32_t>(address & 0xFFFF), 4) + "00" + data);
    };
    const TReadResult widest = ReadDumpContents("x.hex", Of(at(0x08000000, "11") + at(last, "22") + end));
    REQUIRE(widest.Ok);
    CHECK(widest.StartAddress == 0x08000000);
    REQUIRE(widest.Bytes.size() == size_t(MaxDumpBytes));
    CHECK(widest.Bytes.front() == 0x11);
    CHECK(widest.Bytes.back() == 0x22);
    // Two bytes at the ends of the widest span are given and everything between them is filled.
    CHECK(widest.Filled == MaxDumpBytes - 2);

    const TReadResult wider = ReadDumpContents("x.hex", Of(at(0x08000000, "11") + at(last + 1, "22") + end));
    CHECK(!wider.Ok);
    CHECK(wider.Fault.Code() == TFault::TooLong);
    CHECK(wider.Fault.Line == 0);
    // The arguments are the span found, the limit, the format and the lowest address, which lets a
    // message tell where the data start.
    CHECK(wider.Fault.What == TFaultWhat(faults::TooLong{uint64_t(MaxDumpBytes) + 1, uint64_t(MaxDumpBytes), TDumpFormat::IntelHex, 0x08000000}));
    CHECK(wider.Bytes.empty());

    // Of addresses far apart, only the span counts: nothing of it is laid out to refuse it.
    const TReadResult apart = ReadDumpContents("x.s37", Of(S('3', "0000000011") + S('3', "FFFFFFF022") + S('7', "00000000")));
    CHECK(apart.Fault.Code() == TFault::TooLong);
    // The span runs from 0 to 0xFFFFFFF0 with both ends counted, so it is 0xFFFFFFF1.
    CHECK(apart.Fault.What == TFaultWhat(faults::TooLong{0xFFFFFFF1u, uint64_t(MaxDumpBytes), TDumpFormat::SRecord, 0}));
}

TEST_CASE("a load file that fails leaves the document exactly as it was")
{
    // doctest runs the body anew for each subcase, so each failure meets a freshly opened and
    // edited document, and the checks at the end run after each of them.
    srec::Folder folder;
    const Bytes held = srec::Sample(256, 9);
    srec::Write(folder / "held.bin", held);
    TDumpSlot slot;
    TSideFile slotFile;
    REQUIRE(slotFile.Open(slot, folder / "held.bin").Ok);
    // The edit gives the document something to lose: an undo step, the modified mark and a byte
    // that differs from the file. It has to come before the copies below, which record the state
    // to be kept.
    REQUIRE(!slot.StoreCellText(org8, 0, "EE").Empty());
    const Bytes bytes = slot.Bytes();
    const std::filesystem::path path = slotFile.Path();
    const TFingerprint print = slotFile.Fingerprint();
    int told = 0;
    // Listening starts after the edit, so told counts only what the failed Open reports. The
    // lambda refers to told, and the listener is taken off again while that variable still exists.
    const int listener = slot.Listen([&](const TDumpChange&) { ++told; });

    SUBCASE("data spanning more than a dump")
    {
        srec::Write(folder / "raw.bin", srec::Sample(64, 1));
        const std::string made = folder / "wide.hex";
        // The fixture goes in twice, at 0 and at MaxDumpBytes, so the data end 64 bytes beyond the
        // widest dump.
        REQUIRE(srec::Run("'" + (folder / "raw.bin") + "' -binary '" + (folder / "raw.bin") + "' -binary -offset " +
                              std::to_string(MaxDumpBytes) + " -o '" + made + "' -intel",
                          folder / "err") == 0);
        const TLoadResult result = slotFile.Open(slot, made);
        CHECK(!result.Ok);
        CHECK(result.Fault.Code() == TFault::TooLong);
        CHECK(result.Fault.What == TFaultWhat(faults::TooLong{uint64_t(MaxDumpBytes) + 64, MaxDumpBytes, TDumpFormat::IntelHex, 0}));
    }
    SUBCASE("a fault on the last line, after many good records")
    {
        // srec_cat's records, then one it would refuse: nothing of the good ones may land.
        srec::Write(folder / "raw.bin", srec::Sample(2048, 1));
        const std::string made = folder / "made.hex";
        REQUIRE(srec::Run("'" + (folder / "raw.bin") + "' -binary -o '" + made + "' -intel", folder / "err") == 0);
        std::string text = srec::Text(made);
        // The bad record goes in just before the end record, found by its length from the end of
        // the text; this relies on the file ending with exactly that line. 01 and 42 add up to
        // 0x43, so the right checksum is 0xBD and the BE given is off by one.
        text.insert(text.size() - std::string(":00000001FF\n").size(), ":0100000042BE\n");
        srec::Write(made, Of(text));
        const TLoadResult result = slotFile.Open(slot, made);
        CHECK(!result.Ok);
        CHECK(result.Fault.Line > 60);
        CHECK(result.Fault.Code() == TFault::BadChecksum);
        // The checksum found in the line comes first, the one worked out from its bytes second.
        CHECK(result.Fault.What == TFaultWhat(faults::BadChecksum{0xBE, 0xBD}));
    }
    SUBCASE("a load file longer than any of a dump")
    {
        // The text begins as sound Intel HEX, so the file is taken for a load file and the length
        // alone is at fault.
        WritePadded(folder / "huge.hex", ":00000001FF\n", MaxLoadFileBytes + 12);
        const TLoadResult result = slotFile.Open(slot, folder / "huge.hex");
        CHECK(!result.Ok);
        CHECK(result.Fault.Code() == TFault::LoadFileTooLong);
        CHECK(result.Fault.Line == 0);
        CHECK(result.Fault.What == TFaultWhat(faults::LoadFileTooLong{MaxLoadFileBytes, MaxDumpBytes}));
        const TFileContents contents = ReadDumpFileContents(folder / "huge.hex");
        CHECK(!contents.Ok);
        CHECK(contents.Fault.Code() == TFault::LoadFileTooLong);
        CHECK(contents.Bytes.empty());
    }
    // Comparing with the bytes after the edit, not with the file's, shows that a failed Open
    // neither loads new data nor drops the unsaved change.
    CHECK(slot.Bytes() == bytes);
    CHECK(slotFile.Path() == path);
    CHECK(slotFile.Fingerprint() == print);
    CHECK(slotFile.Format() == TDumpFormat::Raw);
    CHECK(slot.CanUndo());
    CHECK(slot.Modified());
    // Listeners must hear nothing, or a window would redraw for a load that did not happen.
    CHECK(told == 0);
    slot.Unlisten(listener);
}

// One byte short of the limit a load file is read whole, and one byte more is too long.
TEST_CASE("the longest load file read")
{
    srec::Folder folder;
    // Blanks after the end, which cost nothing to read past.
    const std::string text = ":0100000042BD\n:00000001FF\n";
    // A file of exactly MaxLoadFileBytes is still read, so the limit is inclusive; the refusal
    // begins one byte above it.
    WritePadded(folder / "longest.hex", text, MaxLoadFileBytes);
    const TDumpRead read = ReadDumpFile(folder / "longest.hex");
    REQUIRE(read.Result.Ok);
    CHECK(read.Bytes == Bytes{0x42});
    // The size is that of the file with its blanks, though the dump it holds is a single byte.
    CHECK(read.Fingerprint.Size == MaxLoadFileBytes);
    WritePadded(folder / "longer.hex", text, MaxLoadFileBytes + 1);
    CHECK(ReadDumpFile(folder / "longer.hex").Result.Fault.Code() == TFault::LoadFileTooLong);
}

TEST_CASE("a raw file that is not called .bin loads whole")
{
    srec::Folder folder;
    const Bytes data = srec::Sample(3000, 2);
    // The extension names no format, so the sample's first bytes decide. They must not look like a
    // record or a hex-dump line, or the file would be decoded.
    srec::Write(folder / "dump.eep", data);
    const TDumpRead read = ReadDumpFile(folder / "dump.eep");
    REQUIRE(read.Result.Ok);
    CHECK(read.Result.Filled == 0);
    CHECK(read.Result.StartAddress == 0);
    CHECK(read.Format == TDumpFormat::Raw);
    CHECK(read.Bytes == data);
}

TEST_CASE("load files with a byte order mark, blank lines first or DOS's ^Z last read as srec_cat made them")
{
    srec::Folder folder;
    const Bytes raw = srec::Sample(300, 5);
    srec::Write(folder / "raw.bin", raw);
    struct Made {
        const char* name;
        const char* options;
        TDumpFormat format;
    };
    const Made made[] = {
        {"Intel HEX", "-intel", TDumpFormat::IntelHex},
        {"Intel HEX, CR LF", "-intel -crlf", TDumpFormat::IntelHex},
        {"S-record ending with a count", "-motorola", TDumpFormat::SRecord},
        {"S-record ending with S9", "-motorola -execution-start-address=0", TDumpFormat::SRecord},
    };
    struct Change {
        const char* name;
        std::string before;
        std::string after;
        bool cutLastLineEnd;
    };
    // The changes touch only what lies around the records, so the dump has to come out the same.
    // The two rows with a single ^Z differ in whether it stands on a line of its own or directly
    // behind the last checksum.
    const Change changes[] = {
        {"a byte order mark", "\xEF\xBB\xBF", "", false},
        {"blank lines first", "\n\r\n  \t\n", "", false},
        {"a byte order mark and blank lines", "\xEF\xBB\xBF\r\n\r\n", "", false},
        {"^Z after the last line end", "", "\x1A", false},
        {"^Z right after the last line", "", "\x1A", true},
        {"^Z padding to the end of a CP/M record", "", std::string(40, '\x1A'), false},
        {"all of them", "\xEF\xBB\xBF\n\n", "\x1A", false},
    };
    for (const Made& m : made) {
        for (const Change& c : changes) {
            SUBCASE((std::string(m.name) + ", " + c.name).c_str())
            {
                // The extension tells nothing, so the format must be found past the mark and the
                // blank lines.
                const std::string path = folder / "made.dat";
                REQUIRE(srec::Run("'" + (folder / "raw.bin") + "' -binary -o '" + path + "' " + m.options, folder / "err") == 0);
                std::string text = srec::Text(path);
                // Takes off both characters of a CR LF, so the ^Z added next follows the last
                // digit directly.
                if (c.cutLastLineEnd)
                    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                        text.pop_back();
                text = c.before + text + c.after;
                srec::Write(path, Of(text));
                const TDumpRead read = ReadDumpFile(path);
                INFO("line " << read.Result.Fault.Line << ", fault " << static_cast<int>(read.Result.Fault.Code()));
                REQUIRE(read.Result.Ok);
                CHECK(read.Format == m.format);
                CHECK(read.Bytes == raw);
                CHECK(read.Result.Filled == 0);
                // The fingerprint covers the mark, the blanks and the ^Z as well, although the
                // reader passes over them.
                CHECK(read.Fingerprint == FingerprintOf(Of(text)));
            }
        }
    }
}

// srec_cat ends an S-record file with S7, S8 or S9 only when it has a start address to give;
// otherwise with the S5 or S6 count of its data records, which it leaves out too when told
// to. A file cut anywhere before its last record has neither last, and is refused.
TEST_CASE("S-record files made by srec_cat, whole and cut before their end")
{
    srec::Folder folder;
    const Bytes raw = srec::Sample(200, 8);
    srec::Write(folder / "raw.bin", raw);
    struct Row {
        const char* name;
        const char* options;
        int cut;  // lines taken off the end
        bool read;
        const char* last;  // how srec_cat ends the whole file
    };
    // Cutting one line off the S9 file leaves its S5 count last, which is still an end, so it
    // reads whole. Cutting two leaves a data record last, and the file is refused. The row without
    // count or start address ends in a data record with nothing cut, and is refused as well.
    const Row rows[] = {
        {"S1 records with a count", "-motorola", 0, true, "S5"},
        {"S1 records with a count, cut before it", "-motorola", 1, false, "S5"},
        {"S1 records with a count, cut in the data", "-motorola", 4, false, "S5"},
        {"S9 end", "-motorola -execution-start-address=0", 0, true, "S9"},
        {"S9 end, cut before it", "-motorola -execution-start-address=0", 1, true, "S9"},
        {"S9 end, cut before it and its count", "-motorola -execution-start-address=0", 2, false, "S9"},
        {"S2 records, S8 end, cut", "-motorola -address-length=3 -execution-start-address=0", 2, false, "S8"},
        {"S3 records, S7 end", "-motorola -address-length=4 -execution-start-address=0", 0, true, "S7"},
        {"S3 records, S7 end, cut", "-motorola -address-length=4 -execution-start-address=0", 3, false, "S7"},
        {"no count and no start address: no end at all", "-motorola -disable=data-count", 0, false, "S1"},
        {"no count, S9 end", "-motorola -disable=data-count -execution-start-address=0", 0, true, "S9"},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const std::string path = folder / "made.s19";
            REQUIRE(srec::Run("'" + (folder / "raw.bin") + "' -binary -o '" + path + "' " + row.options, folder / "err") == 0);
            std::vector<std::string> lines;
            std::istringstream in(srec::Text(path));
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
            // At least two lines must remain after the cut, so that a refused file still holds
            // records and is not merely empty.
            REQUIRE(lines.size() > size_t(row.cut) + 1);
            // Checked on the whole file before anything is cut: it confirms that the tool ended
            // the file in the way the row's cut assumes.
            CHECK(lines.back().substr(0, 2) == row.last);
            std::string text;
            // Adding the cut to i, rather than taking it from the size, keeps the unsigned
            // arithmetic from wrapping.
            for (size_t i = 0; i + size_t(row.cut) < lines.size(); ++i)
                text += lines[i] + "\n";
            srec::Write(path, Of(text));
            const TDumpRead read = ReadDumpFile(path);
            CHECK(read.Result.Ok == row.read);
            if (row.read) {
                CHECK(read.Bytes == raw);
            } else {
                CHECK(read.Result.Fault.Code() == TFault::NoEnd);
                // A missing end lies on no line of the file, so the line is 0.
                CHECK(read.Result.Fault.Line == 0);
                CHECK(read.Result.Fault.What == TFaultWhat(faults::NoEnd{TDumpFormat::SRecord}));
            }
        }
    }
}
