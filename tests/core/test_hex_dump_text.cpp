// Hex-dump text, opened as a file and pasted, against the real output of hexdump -C, xxd
// and od: the bytes read must be the bytes the tools were given. Forms of other tools are
// written out by hand; broken listings are refused with the line and the fault.

#include <doctest/doctest.h>

#include <algorithm>
#include <sstream>

#include "DumpFormats.h"
#include "CellLayout.h"
#include "Document.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "Faults.h"
#include "HexText.h"
#include "SrecCat.h"

using srec::Bytes;

namespace {

Bytes Of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// What a tool ("hexdump -C", "xxd -g1", "od -t x1z") prints for the file: the programs the
// build found.
std::string Printed(const srec::Folder& folder, const std::string& tool, const std::string& file)
{
    const std::string out = folder / "printed.txt";
    const size_t blank = tool.find(' ');
    const std::string name = tool.substr(0, blank);
    const std::string options = blank == std::string::npos ? std::string() : tool.substr(blank);
    REQUIRE((name == "hexdump" || name == "xxd" || name == "od"));
    const std::string program = name == "hexdump" ? HEXDUMP : name == "xxd" ? XXD : OD;
    const std::string command = program + options + " '" + file + "' > '" + out + "'";
    REQUIRE(std::system(command.c_str()) == 0);
    return srec::Text(out);
}

void Fill(Bytes& data, size_t at, const std::string& text)
{
    std::copy(text.begin(), text.end(), data.begin() + static_cast<long>(at));
}

// A DDR3 module's SPD: its header, zeros, the part number, and the unused rest erased.
Bytes Spd()
{
    Bytes data(256, 0x00);
    const Bytes head = {0x92, 0x10, 0x0B, 0x03, 0x04, 0x19, 0x00, 0x09, 0x03, 0x52, 0x01, 0x08, 0x0C, 0x00, 0x7E, 0x00,
                        0x69, 0x78, 0x69, 0x30, 0x69, 0x11, 0x20, 0x89, 0x00, 0x05, 0x3C, 0x3C, 0x00, 0xF0, 0x83, 0x01,
                        0x80, 0x00, 0xCE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x11, 0x05, 0x00};
    Fill(data, 0, std::string(head.begin(), head.end()));
    data[117] = 0x80;
    data[118] = 0xCE;
    data[126] = 0x6A;
    data[127] = 0xFB;
    Fill(data, 128, "M471B5273CH0-CH9  ");
    std::fill(data.begin() + 176, data.end(), 0xFF);
    return data;
}

// A 24c16 of an alarm panel: settings, zone names, long erased and zeroed runs.
Bytes Panel()
{
    Bytes data(2048, 0xFF);
    for (size_t i = 0; i < 64; ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 11);
    Fill(data, 0x100, "ZONE 01 FRONT DOOR  ZONE 02 GARAGE      ZONE 03 HALL PIR    ");
    std::fill(data.begin() + 0x200, data.begin() + 0x400, 0x00);
    Fill(data, 0x7F0, "1234\x00\x00\x00\x00" "abcd\xA5\x5A\x00\x01");
    return data;
}

// An odd count, a short last line, and text that reads as hex digits: "ab cd" and more.
Bytes Odd()
{
    Bytes data(93, 0x00);
    for (size_t i = 0; i < 40; ++i)
        data[i] = static_cast<uint8_t>(0xF0 - i);
    Fill(data, 40, "deadbeef cafe 01 02 ab cd ef 0a");
    Fill(data, 88, "ab cd");
    return data;
}

std::vector<uint32_t> BytesAsValues(const Bytes& data)
{
    return std::vector<uint32_t>(data.begin(), data.end());
}

std::vector<uint32_t> WordsOf(const Bytes& data)
{
    std::vector<uint32_t> words;
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        words.push_back(static_cast<uint32_t>(data[i]) << 8 | data[i + 1]);
    return words;
}

// hexdump -C's lines with every run of blanks made one, as a forum's page shows them.
std::string SingleSpaced(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

// hexdump -C's lines without the bytes' text, as a listing is often cut from a terminal.
std::string WithoutText(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.find("  |");
        out += line.substr(0, bar) + "\n";
    }
    return out;
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

struct Form {
    const char* name;
    const char* tool;
    std::string (*change)(const std::string&);
};

const Form Forms[] = {
    {"hexdump -C", "hexdump -C", nullptr},
    {"hexdump -C, single-spaced", "hexdump -C", SingleSpaced},
    {"hexdump -C, cut before the text", "hexdump -C", WithoutText},
    {"hexdump -C, CR LF", "hexdump -C", WithCrLf},
    {"xxd", "xxd", nullptr},
    {"xxd -g1", "xxd -g1", nullptr},
    {"xxd -c32", "xxd -c32", nullptr},
    {"xxd -a", "xxd -a", nullptr},
    {"xxd -a -g1 -c32", "xxd -a -g1 -c32", nullptr},
    {"xxd -u -g4", "xxd -u -g4", nullptr},
    {"od -A x -t x1z", "od -A x -t x1z", nullptr},
};

struct Fixture {
    const char* name;
    Bytes data;
};

std::vector<Fixture> Fixtures()
{
    return {{"DDR3 SPD", Spd()}, {"24c16 of an alarm panel", Panel()}, {"93 bytes", Odd()}};
}

}  // namespace

TEST_CASE("listings printed by hexdump and xxd open and paste as the bytes they were printed from")
{
    srec::Folder folder;
    for (const Fixture& f : Fixtures()) {
        const std::string raw = folder / "fixture.bin";
        srec::Write(raw, f.data);
        for (const Form& form : Forms) {
            SUBCASE((std::string(f.name) + ", " + form.name).c_str())
            {
                std::string text = Printed(folder, form.tool, raw);
                if (form.change)
                    text = form.change(text);
                // The forms that squeeze repeated lines have done so in the panel's long runs.
                const bool squeezes = std::string(form.tool).find("xxd") != 0 ||
                                      std::string(form.tool).find("-a") != std::string::npos;
                if (f.data.size() == 2048)
                    CHECK((text.find("\n*") != std::string::npos) == squeezes);

                const std::string path = folder / "listing.txt";
                srec::Write(path, Of(text));
                const TDumpRead read = ReadDumpFile(path);
                INFO("line " << read.Result.Fault.Line << ", fault " << static_cast<int>(read.Result.Fault.Code));
                REQUIRE(read.Result.Ok);
                CHECK(read.Format == TDumpFormat::HexDumpText);
                CHECK(read.Bytes == f.data);
                CHECK(read.Result.Filled == 0);
                CHECK(read.Result.StartAddress == 0);

                const THexParse bytes = ParsePasteText(text, 2);
                CHECK(bytes.Error == THexError::None);
                CHECK(bytes.Listing);
                CHECK(bytes.Values == BytesAsValues(f.data));
                const THexParse words = ParsePasteText(text, 4);
                if (f.data.size() % 2 == 0) {
                    CHECK(words.Error == THexError::None);
                    CHECK(words.Values == WordsOf(f.data));
                } else {
                    CHECK(words.Error == THexError::OddBytes);
                    CHECK(words.Value == static_cast<int>(f.data.size()));
                    CHECK(words.Values.empty());
                }
            }
        }
    }
}

TEST_CASE("a hexdump -C listing cut before its text pastes its 32 bytes, not its offsets too")
{
    srec::Folder folder;
    const Bytes spd = Spd();
    const Bytes first(spd.begin(), spd.begin() + 32);
    srec::Write(folder / "two-lines.bin", first);
    const std::string text = WithoutText(Printed(folder, "hexdump -C", folder / "two-lines.bin"));
    REQUIRE(text.find('|') == std::string::npos);
    // Read as plain values, the offsets are data: 44 bytes.
    CHECK(ParseHexText(text, 2).Values.size() == 44);
    const THexParse parse = ParsePasteText(text, 2);
    REQUIRE(parse.Error == THexError::None);
    CHECK(parse.Values == BytesAsValues(first));

    // Written from the cell pasted into on, whatever the listing's first address.
    TDumpSlot slot(Bytes(128, 0x00));
    const TPastePlan plan = PasteStep(slot, org8, 0x40, parse.Values);
    REQUIRE(plan.Error == TPasteError::None);
    CHECK_FALSE(slot.Apply(plan.Step).Empty());
    CHECK(slot.Read(0x40, 32) == first);
    CHECK(slot.Read(0, 0x40) == Bytes(0x40, 0x00));

    // As words, two bytes make one, its high byte first: the bytes land as they were.
    const THexParse words = ParsePasteText(text, 4);
    REQUIRE(words.Error == THexError::None);
    REQUIRE(words.Values.size() == 16);
    CHECK(words.Values[0] == 0x9210);
    const TPastePlan wordPlan = PasteStep(slot, org16, 8, words.Values);
    REQUIRE(wordPlan.Error == TPasteError::None);
    CHECK_FALSE(slot.Apply(wordPlan.Step).Empty());
    CHECK(slot.Read(16, 32) == first);
}

TEST_CASE("a listing that starts past 0 opens at its addresses and pastes its bytes alone")
{
    srec::Folder folder;
    const Bytes spd = Spd();
    srec::Write(folder / "spd.bin", spd);
    for (const char* tool : {"xxd -s 0x20", "hexdump -C -s 0x30", "xxd -g1 -s 0x7E"}) {
        SUBCASE(tool)
        {
            const std::string text = Printed(folder, tool, folder / "spd.bin");
            const std::string number = std::string(tool).substr(std::string(tool).find("0x"));
            const size_t start = std::stoul(number, nullptr, 16);
            srec::Write(folder / "listing.txt", Of(text));
            TDumpSlot slot;
            const TLoadResult read = LoadDump(slot, folder / "listing.txt");
            REQUIRE(read.Ok);
            // The dump starts where the listing does: nothing below it is made up.
            const Bytes expected(spd.begin() + static_cast<long>(start), spd.end());
            CHECK(slot.Bytes() == expected);
            CHECK(read.StartAddress == start);
            CHECK(slot.StartAddress() == start);
            CHECK(read.Filled == 0);
            const THexParse parse = ParsePasteText(text, 2);
            REQUIRE(parse.Error == THexError::None);
            CHECK(parse.Values == BytesAsValues(expected));

            // Saved again, it lists the same addresses, as hexdump -C does from there on.
            REQUIRE(SaveDump(slot, folder / "saved.txt", TDumpFormat::HexDumpText).Ok);
            CHECK(srec::Text(folder / "saved.txt") ==
                  Printed(folder, "hexdump -C -s " + std::to_string(start), folder / "spd.bin"));
        }
    }
}

TEST_CASE("a listing longer than a dump is refused, and does not paste")
{
    const uint64_t HexDumpArg = static_cast<uint64_t>(TDumpFormat::HexDumpText);
    const std::string ff = "  ff ff ff ff ff ff ff ff  ff ff ff ff ff ff ff ff  |................|\n";
    // A '*' stands for as many lines as reach the next address: nothing is spelled out.
    struct Row {
        const char* name;
        std::string text;
        std::vector<uint64_t> args;
    };
    const std::vector<Row> rows = {
        {"one byte more than a dump", "00000000" + ff + "*\n01000000  ff  |.|\n01000001\n",
         {uint64_t(MaxDumpBytes) + 1, MaxDumpBytes, HexDumpArg, 0}},
        {"from 128 MiB on", "08000000" + ff + "*\n09000010\n", {uint64_t(MaxDumpBytes) + 16, MaxDumpBytes, HexDumpArg, 0x08000000}},
        {"to the end of 64 bits", "00000000" + ff + "*\nffffffff00000000\n",
         {0xffffffff00000000u, MaxDumpBytes, HexDumpArg, 0}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TReadResult read = ReadDumpContents("wide.txt", Of(row.text));
            CHECK(!read.Ok);
            CHECK(read.Fault.Code == TFault::TooLong);
            CHECK(read.Fault.Line == 0);
            CHECK(read.Fault.Args == row.args);
            CHECK(read.Bytes.empty());
            const THexParse parse = ParsePasteText(row.text, 2);
            CHECK(parse.Error == THexError::TooLong);
            CHECK(parse.Listing);
            CHECK(parse.Values.empty());
            // The line whose bytes pass the most a dump holds.
            const size_t passing = row.text.find("01000000") != std::string::npos ? row.text.find("01000000") : 0;
            CHECK(parse.Offset == passing);
        }
    }
    SUBCASE("exactly as long as a dump, from 64 KiB on")
    {
        const std::string text = "00010000" + ff + "*\n01010000\n";
        const TReadResult read = ReadDumpContents("widest.txt", Of(text));
        REQUIRE(read.Ok);
        CHECK(read.StartAddress == 0x10000);
        CHECK(read.Bytes == Bytes(MaxDumpBytes, 0xFF));
        CHECK(ParsePasteText(text, 2).Values.size() == size_t(MaxDumpBytes));
    }
    SUBCASE("a line of unequal bytes repeated to a whole dump, each copy in its order")
    {
        const std::string text = "00000000  00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  |................|\n*\n01000000\n";
        Bytes due(MaxDumpBytes);
        for (size_t i = 0; i < due.size(); ++i)
            due[i] = static_cast<uint8_t>(i % 16);
        const TReadResult read = ReadDumpContents("counting.txt", Of(text));
        REQUIRE(read.Ok);
        CHECK(read.Bytes == due);
        const THexParse parse = ParsePasteText(text, 2);
        REQUIRE(parse.Values.size() == due.size());
        CHECK(std::equal(due.begin(), due.end(), parse.Values.begin()));
    }
    SUBCASE("bytes past 4 GiB")
    {
        const std::string text = "ffffff00" + ff + "*\n100000010\n";
        const TReadResult read = ReadDumpContents("high.txt", Of(text));
        CHECK(!read.Ok);
        CHECK(read.Fault.Code == TFault::AddressTooHigh);
        CHECK(read.Fault.Line == 1);
        CHECK(read.Fault.Args == std::vector<uint64_t>{0x10000000Fu});
    }
}

TEST_CASE("a listing of no bytes opens as an empty dump at 0")
{
    for (const std::string& text : {std::string("     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n00000010\n"),
                                   std::string("     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n")}) {
        const TReadResult read = ReadDumpContents("empty.txt", Of(text));
        REQUIRE(read.Ok);
        CHECK(read.Format == TDumpFormat::HexDumpText);
        CHECK(read.Bytes.empty());
        CHECK(read.StartAddress == 0);
    }
}

TEST_CASE("the forms of other tools, written out, open and paste")
{
    struct Row {
        const char* name;
        std::string text;
        Bytes bytes;
    };
    const Bytes spd48 = {0x92, 0x10, 0x0B, 0x03, 0x04, 0x19, 0x00, 0x09, 0x03, 0x52, 0x01, 0x08, 0x0C, 0x00, 0x7E, 0x00,
                         0x69, 0x78, 0x69, 0x30, 0x69, 0x11, 0x20, 0x89, 0x00, 0x05, 0x3C, 0x3C, 0x00, 0xF0, 0x83, 0x01,
                         0x80, 0x00, 0xCE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes eeprom = {0x01, 0x03, 0x00, 0x00};
    eeprom.resize(16, 0xFF);
    const std::string modem = "Modem v2.1";
    eeprom.insert(eeprom.end(), modem.begin(), modem.end());
    eeprom.resize(32, 0x00);
    Bytes ddr4(32, 0x00);
    const Bytes ddr4Head = {0x23, 0x11, 0x0C, 0x03, 0x45, 0x21, 0x00, 0x08, 0x00, 0x60, 0x00, 0x03, 0x01, 0x0B, 0x80, 0x00};
    std::copy(ddr4Head.begin(), ddr4Head.end(), ddr4.begin());
    Bytes toner(24, 0x00);
    toner[4] = 0xFF;
    toner[5] = 0xFF;
    toner[16] = 0x5A;
    const std::vector<Row> rows = {
        {"avrdude's dump",
         "0000  01 03 00 00 ff ff ff ff  ff ff ff ff ff ff ff ff  |................|\n"
         "0010  4d 6f 64 65 6d 20 76 32  2e 31 00 00 00 00 00 00  |Modem v2.1......|\n",
         eeprom},
        {"i2cdump, with its header",
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
         "00: 92 10 0b 03 04 19 00 09 03 52 01 08 0c 00 7e 00    ??????.??R???.~.\n"
         "10: 69 78 69 30 69 11 20 89 00 05 3c 3c 00 f0 83 01    ixi0i? ?.?<<.???\n"
         "20: 80 00 ce 00 00 00 00 00 00 00 00 ff ff ff ff ff    ?.?.............\n",
         spd48},
        {"0x addresses",
         "0x00000000  23 11 0c 03 45 21 00 08 00 60 00 03 01 0b 80 00  #...E!...`......\n"
         "0x00000010  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  ................\n",
         ddr4},
        {"five-digit addresses with a colon",
         "00000: 00 00 00 00 FF FF 00 00\n"
         "00008: 00 00 00 00 00 00 00 00\n"
         "00010: 5A 00 00 00 00 00 00 00\n",
         toner},
        {"indented, as quoted in a message",
         "    00000000  01 03 00 00 ff ff ff ff\n"
         "    00000008  ff ff ff ff ff ff ff ff\n",
         Bytes(eeprom.begin(), eeprom.begin() + 16)},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TReadResult read = ReadDumpContents("listing.txt", Of(row.text));
            INFO("line " << read.Fault.Line << ", fault " << static_cast<int>(read.Fault.Code));
            REQUIRE(read.Ok);
            CHECK(read.Format == TDumpFormat::HexDumpText);
            CHECK(read.Bytes == row.bytes);
            const THexParse parse = ParsePasteText(row.text, 2);
            CHECK(parse.Error == THexError::None);
            CHECK(parse.Listing);
            CHECK(parse.Values == BytesAsValues(row.bytes));
        }
    }
}

TEST_CASE("listings whose addresses skip or repeat, or that break off, are refused with the line")
{
    const std::string l0 = "00000000  01 02 03 04 05 06 07 08  09 0a 0b 0c 0d 0e 0f 10  |................|\n";
    const std::string l1 = "00000010  11 12 13 14 15 16 17 18  19 1a 1b 1c 1d 1e 1f 20  |............... |\n";
    const std::string l2 = "00000020  ff ff ff ff ff ff ff ff  ff ff ff ff ff ff ff ff  |................|\n";
    const std::string l3 = "00000030  41 42 43 44                                       |ABCD|\n";
    struct Row {
        const char* name;
        std::string text;
        int line;
        TFault code;
        std::vector<uint64_t> args;
        const char* at;  // what the fault points at
    };
    const std::vector<Row> rows = {
        {"a line left out", l0 + l2 + l3, 2, TFault::AddressSkip, {0x10, 0x20}, "00000020"},
        {"a line given twice", l0 + l1 + l1 + l2, 3, TFault::AddressRepeat, {0x20, 0x10}, "00000010"},
        {"a line of 8 bytes where 16 stand", l0 + "00000010  11 12 13 14 15 16 17 18\n" + l2, 3, TFault::AddressSkip,
         {0x18, 0x20}, "00000020"},
        {"the end address short of the bytes", l0 + l1 + "0000001c\n", 3, TFault::AddressRepeat, {0x20, 0x1C},
         "0000001c"},
        {"the end address past the bytes", l0 + l1 + "00000024\n", 3, TFault::AddressSkip, {0x20, 0x24}, "00000024"},
        {"the end address after a short line", l0 + l1 + l2 + l3 + "00000038\n", 5, TFault::AddressSkip, {0x34, 0x38},
         "00000038"},
        {"xxd, a line left out",
         "00000000: 0102 0304 0506 0708 090a 0b0c 0d0e 0f10  ................\n"
         "00000020: ffff ffff ffff ffff ffff ffff ffff ffff  ................\n",
         2, TFault::AddressSkip, {0x10, 0x20}, "00000020:"},
        {"i2cdump, a row twice",
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
         "00: 92 10 0b 03 04 19 00 09 03 52 01 08 0c 00 7e 00    ??????.??R???.~.\n"
         "00: 92 10 0b 03 04 19 00 09 03 52 01 08 0c 00 7e 00    ??????.??R???.~.\n",
         3, TFault::AddressRepeat, {0x10, 0x00}, "00:"},
        {"'*' and no address after it", l0 + l1 + l2 + "*\n", 4, TFault::RepeatWithoutEnd, {}, "*"},
        {"'*' then an address between copies", l0 + l1 + l2 + "*\n00000058\n", 5, TFault::UnevenRepeat,
         {0x30, 16, 0x58}, "00000058"},
        {"'*' then an address before its line's end", l0 + l1 + l2 + "*\n00000020  ff\n", 5, TFault::AddressRepeat,
         {0x30, 0x20}, "00000020"},
        {"'*' twice", l0 + "*\n*\n00000040\n", 3, TFault::NotHexDump, {}, "*"},
        {"a line after the end address", l0 + "00000010\n" + l1, 3, TFault::AfterEnd, {2}, "00000010  11"},
        {"a comment among the lines", l0 + "-- cut here --\n" + l1, 2, TFault::NotHexDump, {}, "-- cut here --"},
        {"a byte of three digits", l0 + "00000010  11 123 13\n", 2, TFault::NotHexDump, {}, "00000010  11 123 13"},
        {"a read failure in i2cdump",
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
         "00: XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX    XXXXXXXXXXXXXXXX\n",
         2, TFault::NotHexDump, {}, "00: XX"},
        {"a header after the first line", l0 + "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n", 2,
         TFault::NotHexDump, {}, "0  1  2"},
        {"bytes past 64 bits of address", l0 + "00000010  11\n*\nfffffffffffffffe  01 02 03\n", 4, TFault::NotHexDump,
         {}, "fffffffffffffffe  01"},
        {"an address of 17 digits", l0 + "00000010  11\n*\n10000000000000000\n", 4, TFault::NotHexDump, {}, "1000"},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TReadResult read = ReadDumpContents("listing.txt", Of(row.text));
            CHECK_FALSE(read.Ok);
            CHECK(read.Bytes.empty());
            const THexParse parse = ParsePasteText(row.text, 2);
            CHECK(parse.Values.empty());
            CHECK(read.Fault.Code == row.code);
            CHECK(read.Fault.Line == row.line);
            CHECK(read.Fault.Args == row.args);
            CHECK(parse.Error == THexError::Listing);
            CHECK(parse.Listing);
            CHECK(parse.Fault.Code == row.code);
            CHECK(parse.Fault.Line == row.line);
            CHECK(parse.Fault.Args == row.args);
            CHECK(parse.Line == row.line);
            const std::string at = row.at;
            CHECK(row.text.compare(parse.Offset, at.size(), at) == 0);
            CHECK(parse.Length >= std::min<size_t>(at.size(), 2));
        }
    }
}

TEST_CASE("a paste of plain values reads as before")
{
    struct Row {
        const char* name;
        const char* text;
        int digits;
        std::vector<uint32_t> values;
    };
    const Row rows[] = {
        {"bytes with blanks", "A0 B1 C2", 2, {0xA0, 0xB1, 0xC2}},
        {"0x bytes with commas", "0xA0, 0xB1", 2, {0xA0, 0xB1}},
        {"a run of digits", "A0B1C2", 2, {0xA0, 0xB1, 0xC2}},
        {"a run of digits, as words", "A0B1C2D3", 4, {0xA0B1, 0xC2D3}},
        {"words on lines", "DEAD BEEF\nCAFE F00D", 4, {0xDEAD, 0xBEEF, 0xCAFE, 0xF00D}},
        {"a run, then bytes, on one line", "1234 56 78", 2, {0x12, 0x34, 0x56, 0x78}},
        {"a run of 8, then bytes", "00000000 15 15", 2, {0x00, 0x00, 0x00, 0x00, 0x15, 0x15}},
        {"runs alone on their lines", "A0B1\nC2D3\n", 2, {0xA0, 0xB1, 0xC2, 0xD3}},
        {"h suffixes", "12h 0FH", 2, {0x12, 0x0F}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const THexParse parse = ParsePasteText(row.text, row.digits);
            CHECK(parse.Error == THexError::None);
            CHECK_FALSE(parse.Listing);
            CHECK(parse.Values == row.values);
        }
    }
    SUBCASE("what is no hex value is refused where it stands, as before")
    {
        for (const char* text : {"12 34\n56 -7", "0000 01 02\nzz", "12 0x", "00: 1G", "* 12"}) {
            INFO(text);
            const THexParse plain = ParseHexText(text, 2);
            const THexParse pasted = ParsePasteText(text, 2);
            REQUIRE(plain.Error != THexError::None);
            CHECK(pasted.Error == plain.Error);
            CHECK(pasted.Line == plain.Line);
            CHECK(pasted.Column == plain.Column);
            CHECK(pasted.Offset == plain.Offset);
            CHECK_FALSE(pasted.Listing);
        }
    }
}

TEST_CASE("a pasted listing's own faults")
{
    SUBCASE("an odd number of bytes pasted as words")
    {
        const THexParse parse = ParsePasteText("00000000  01 02 03  |...|\n", 4);
        CHECK(parse.Error == THexError::OddBytes);
        CHECK(parse.Value == 3);
        CHECK(ParsePasteText("00000000  01 02 03  |...|\n", 2).Values == std::vector<uint32_t>{1, 2, 3});
    }
    SUBCASE("a header and no bytes")
    {
        const THexParse parse = ParsePasteText("     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n", 2);
        CHECK(parse.Error == THexError::NoValues);
        CHECK(parse.Listing);
    }
}

TEST_CASE("hex-dump text is written as hexdump -C writes it")
{
    srec::Folder folder;
    std::vector<Fixture> fixtures = Fixtures();
    for (size_t size : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 33u})
        fixtures.push_back({"", srec::Sample(size, static_cast<int>(size))});
    fixtures.push_back({"", Bytes(48, 0x00)});
    for (const Fixture& f : fixtures) {
        const std::string name = std::string(f.name) + " (" + std::to_string(f.data.size()) + " bytes)";
        SUBCASE(name.c_str())
        {
            srec::Write(folder / "fixture.bin", f.data);
            const Bytes written = formats::WriteHexDumpText(f.data);
            CHECK(std::string(written.begin(), written.end()) == Printed(folder, "hexdump -C", folder / "fixture.bin"));
            TDumpSlot slot(f.data);
            REQUIRE(SaveDump(slot, folder / "saved.txt", TDumpFormat::HexDumpText).Ok);
            CHECK(srec::Read(folder / "saved.txt") == written);
            const TDumpRead back = ReadDumpFile(folder / "saved.txt");
            REQUIRE(back.Result.Ok);
            CHECK(back.Format == TDumpFormat::HexDumpText);
            CHECK(back.Bytes == f.data);
            CHECK(back.Fingerprint == slot.Fingerprint());
        }
    }
}
