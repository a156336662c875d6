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
#include "SideFile.h"

using srec::Bytes;

namespace {

// Takes the text byte for byte by its length, with no terminator added, so a listing that holds a
// NUL among its characters reaches the reader whole.
Bytes Of(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// What a tool ("hexdump -C", "xxd -g1", "od -t x1z") prints for the file: the programs the
// build found.
std::string Printed(const srec::Folder& folder, const std::string& tool, const std::string& file)
{
    // The same printed.txt is written over by each call in a folder. That is why the text is
    // returned and not the path: a caller can hold one tool's listing while it prints another's.
    const std::string out = folder / "printed.txt";
    // Splits at the first blank, and the options keep that blank: "xxd -e -g2" gives the name
    // "xxd" and the options " -e -g2", which can be joined straight to the program's path. A tool
    // without a blank, such as "xxd", gets empty options.
    const size_t blank = tool.find(' ');
    const std::string name = tool.substr(0, blank);
    const std::string options = blank == std::string::npos ? std::string() : tool.substr(blank);
    // Needed before the choice below, whose last branch would otherwise run od for any name it
    // does not know. The second pair of parentheses is for doctest, which cannot take an || apart
    // inside its macro.
    REQUIRE((name == "hexdump" || name == "xxd" || name == "od"));
    const std::string program = name == "hexdump" ? HEXDUMP : name == "xxd" ? XXD : OD;
    const std::string command = program + options + " '" + file + "' > '" + out + "'";
    // A tool that fails ends the case here. Without this, the checks would go on to compare
    // against an empty or half-written printed.txt.
    REQUIRE(std::system(command.c_str()) == 0);
    return srec::Text(out);
}

// Overwrites bytes in place and does not grow the data: the caller must see to it that at plus the
// text's length stays within data.size(). Odd() goes right to this limit, with 5 characters at 88
// of 93.
void Fill(Bytes& data, size_t at, const std::string& text)
{
    std::copy(text.begin(), text.end(), data.begin() + static_cast<long>(at));
}

// A DDR3 module's SPD: its header, zeros, the part number, and the unused rest erased.
Bytes Spd()
{
    // Starts as 256 zeros, so only what differs from zero is set below. The rows at 0x40, 0x50 and
    // 0x60 stay all zero, which gives the tools that squeeze a run to squeeze in this fixture too.
    Bytes data(256, 0x00);
    const Bytes head = {0x92, 0x10, 0x0B, 0x03, 0x04, 0x19, 0x00, 0x09, 0x03, 0x52, 0x01, 0x08, 0x0C, 0x00, 0x7E, 0x00,
                        0x69, 0x78, 0x69, 0x30, 0x69, 0x11, 0x20, 0x89, 0x00, 0x05, 0x3C, 0x3C, 0x00, 0xF0, 0x83, 0x01,
                        0x80, 0x00, 0xCE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x11, 0x05, 0x00};
    // The 64 header bytes go through a string only because Fill takes one. It is built from a pair
    // of iterators, so the zeros among them are kept.
    Fill(data, 0, std::string(head.begin(), head.end()));
    data[117] = 0x80;
    data[118] = 0xCE;
    data[126] = 0x6A;
    data[127] = 0xFB;
    // These 18 characters end at 145. The bytes from 146 to 175 keep their zeros, and the erased
    // part begins at 176, on a row boundary (0xB0), so that it makes five equal rows of 0xFF.
    Fill(data, 128, "M471B5273CH0-CH9  ");
    std::fill(data.begin() + 176, data.end(), 0xFF);
    return data;
}

// A 24c16 of an alarm panel: settings, zone names, long erased and zeroed runs.
Bytes Panel()
{
    Bytes data(2048, 0xFF);
    // The step 37 is odd, so these 64 values are all different modulo 256 and no two of the first
    // four rows are equal.
    for (size_t i = 0; i < 64; ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 11);
    Fill(data, 0x100, "ZONE 01 FRONT DOOR  ZONE 02 GARAGE      ZONE 03 HALL PIR    ");
    // 512 zeros are 32 rows of 16 bytes, or 16 rows of 32. The run has to be of zeros because xxd
    // -a squeezes nothing but zero lines; the 0xFF runs around it serve hexdump and od.
    std::fill(data.begin() + 0x200, data.begin() + 0x400, 0x00);
    Fill(data, 0x7F0, "1234\x00\x00\x00\x00" "abcd\xA5\x5A\x00\x01");
    return data;
}

// An odd count, a short last line, and text that reads as hex digits: "ab cd" and more.
Bytes Odd()
{
    // 93 bytes are five full rows of 16 and a last one of 13. The length being odd is also what
    // the word view's refusal is tested with.
    Bytes data(93, 0x00);
    for (size_t i = 0; i < 40; ++i)
        data[i] = static_cast<uint8_t>(0xF0 - i);
    // Printable text that looks like bytes tests where the reader ends the byte columns. xxd puts
    // its text column after blanks with no bar around it, so "ab cd" there could be taken for two
    // more bytes.
    Fill(data, 40, "deadbeef cafe 01 02 ab cd ef 0a");
    Fill(data, 88, "ab cd");
    return data;
}

// Widens each byte to the type of THexParse::Values, so that a paste in the byte view can be
// compared with the file's bytes directly.
std::vector<uint32_t> BytesAsValues(const Bytes& data)
{
    return std::vector<uint32_t>(data.begin(), data.end());
}

// The high byte comes first: 0x92, 0x10 makes 0x9210. A last byte without a partner is left out,
// and writing the bound as i + 1 < size, not i < size - 1, keeps it right for empty data, where
// size - 1 would wrap round.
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
    // Keeps a blank only if the last character kept is not one, so runs in the text column shrink
    // as well. A row whose text has two blanks together then shows fewer characters than it has
    // bytes, and the reader must cope with that.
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
        // The bytes hold no bar, so the first match is the start of the text column. The end
        // address has no text: find gives npos there, and substr(0, npos) keeps that line whole.
        const size_t bar = line.find("  |");
        out += line.substr(0, bar) + "\n";
    }
    return out;
}

// Changes the line ends alone. A reader that took the CR as part of the line would see a stray
// character behind each row's text and behind the end address.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// One way a listing can look: the command that prints it, then a change made to the printed text.
// The rows of Forms that leave out the last field get addressed = true.
struct Form {
    const char* name;
    // Passed to Printed as it stands, so it has to begin with hexdump, xxd or od. The first test
    // also searches it for -a and -v to know whether '*' is expected.
    const char* tool;
    // Null means that the printed text is used unchanged.
    std::string (*change)(const std::string&);
    // Without addresses, a paste is read as plain values: only the bytes' view takes it.
    bool addressed = true;
};

// The names must differ from one another. They become part of the subcase names, and doctest tells
// the subcases of a loop apart by name: a second row with the same name would not be run.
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
    // Groups of more than a byte, in the order each tool writes them.
    {"xxd -e", "xxd -e", nullptr},
    {"xxd -e -g2 -c8", "xxd -e -g2 -c8", nullptr},
    {"xxd -e -g8", "xxd -e -g8", nullptr},
    {"hexdump", "hexdump", nullptr},
    {"hexdump -x", "hexdump -x", nullptr},
    {"od -x", "od -x", nullptr},
    {"od -A x -t x2", "od -A x -t x2", nullptr},
    {"od -t x1, octal addresses", "od -t x1", nullptr},
    {"od -t x1 -w8", "od -t x1 -w8", nullptr},
    // Without addresses.
    {"od -An -v -tx1", "od -An -v -tx1", nullptr, false},
    {"xxd -p", "xxd -p", nullptr, false},
    {"xxd -i", "xxd -i", nullptr},
};

struct Fixture {
    const char* name;
    Bytes data;
};

// Built anew on each call. doctest runs a test case again from its top for each subcase, so no run
// sees data that another has changed. The sizes matter to the callers: 2048 picks out the panel,
// and 93 is the only odd one.
std::vector<Fixture> Fixtures()
{
    return {{"DDR3 SPD", Spd()}, {"24c16 of an alarm panel", Panel()}, {"93 bytes", Odd()}};
}

}  // namespace

// Each fixture is tried with each form, one subcase a pair. A listing goes two ways: from a file
// through ReadDumpFile, which must give the bytes and the start address, and as a paste through
// ParsePasteText, which must give the values of byte cells and then of word cells.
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
                // Done before the text is used for anything, so the search for '*', the file and
                // the paste all see the changed form.
                if (form.change)
                    text = form.change(text);
                // The forms that squeeze repeated lines have done so in the panel's long runs.
                const std::string tool = form.tool;
                // hexdump and od squeeze unless told -v, while xxd does so only with -a. So "xxd
                // -a" and "od -x" are expected to show '*', but "xxd -c32" and "od -An -v -tx1"
                // are not. This guards the test itself: if a tool did not squeeze, the expansion
                // of '*' would go untested and still pass.
                const bool squeezes = (tool.find("xxd") != 0 || tool.find("-a") != std::string::npos) &&
                                      tool.find("-v") == std::string::npos;
                // The size stands for the panel, the one fixture with long enough runs. In the SPD
                // at 32 bytes a line only 0x40 to 0x5F is all zero, a single line, so xxd -a would
                // have nothing to squeeze there.
                if (f.data.size() == 2048)
                    CHECK((text.find("\n*") != std::string::npos) == squeezes);

                const std::string path = folder / "listing.txt";
                srec::Write(path, Of(text));
                const TDumpRead read = ReadDumpFile(path);
                // Shown only if a check below fails. The fault's line and code then tell which row
                // of the listing was refused and why.
                INFO("line " << read.Result.Fault.Line << ", fault " << static_cast<int>(read.Result.Fault.Code()));
                REQUIRE(read.Result.Ok);
                CHECK(read.Format == TDumpFormat::HexDumpText);
                CHECK(read.Bytes == f.data);
                // Filled being 0 together with equal bytes shows that the runs behind '*' count as
                // read data and not as a gap that was filled in.
                CHECK(read.Result.Filled == 0);
                CHECK(read.Result.StartAddress == 0);

                // The second argument is the number of hex digits in a cell: 2 for the byte view,
                // 4 for the word view further down.
                const THexParse bytes = ParsePasteText(text, 2);
                CHECK(bytes.Error == THexError::None);
                // The forms from "od -An" and "xxd -p" are bare digits, so they count as plain
                // values. "xxd -i" keeps addressed = true and must be known as a listing by its
                // array form.
                CHECK(bytes.Listing == form.addressed);
                CHECK(bytes.Values == BytesAsValues(f.data));
                if (!form.addressed)
                    continue;
                const THexParse words = ParsePasteText(text, 4);
                // The word view joins two bytes to one value, which works for 256 and 2048 bytes.
                // For 93 the whole paste is refused, and Value carries the 93 for the message; the
                // 46 words that could be made are not handed over.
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

// Guards against reading offsets as data. With the text column cut off there is no bar to mark a
// listing, only the addresses that follow on from each other.
TEST_CASE("a hexdump -C listing cut before its text pastes its 32 bytes, not its offsets too")
{
    srec::Folder folder;
    const Bytes spd = Spd();
    // Two full rows, so hexdump -C prints three addresses: 00000000, 00000010 and the end address
    // 00000020.
    const Bytes first(spd.begin(), spd.begin() + 32);
    srec::Write(folder / "two-lines.bin", first);
    const std::string text = WithoutText(Printed(folder, "hexdump -C", folder / "two-lines.bin"));
    REQUIRE(text.find('|') == std::string::npos);
    // Read as plain values, the offsets are data: 44 bytes.
    CHECK(ParseHexText(text, 2).Values.size() == 44);
    // The same text with its form recognised: the three offsets, four bytes each, are the 12 that
    // make 44 out of 32, and they must be gone here.
    const THexParse parse = ParsePasteText(text, 2);
    REQUIRE(parse.Error == THexError::None);
    CHECK(parse.Values == BytesAsValues(first));

    // Written from the cell pasted into on, whatever the listing's first address.
    TDumpSlot slot(Bytes(128, 0x00));
    // Cell 0x40 is byte 0x40 in the byte layout. The listing starts at 0, so bytes found at 0x40
    // afterwards prove that the listing's own addresses play no part in a paste.
    const TPastePlan plan = PasteStep(slot, org8, 0x40, parse.Values);
    REQUIRE(plan.Error == TPasteError::None);
    CHECK_FALSE(slot.Apply(plan.Step).Empty());
    CHECK(slot.Read(0x40, 32) == first);
    // What lies below the cell pasted into must be untouched. This would fail if the bytes had
    // been written at the listing's addresses.
    CHECK(slot.Read(0, 0x40) == Bytes(0x40, 0x00));

    // As words, two bytes make one, its high byte first: the bytes land as they were.
    const THexParse words = ParsePasteText(text, 4);
    REQUIRE(words.Error == THexError::None);
    REQUIRE(words.Values.size() == 16);
    CHECK(words.Values[0] == 0x9210);
    // In the word layout a cell is two bytes, so cell 8 is byte 16, and the 16 words cover bytes
    // 16 to 47. This stays clear of the earlier paste at 0x40.
    const TPastePlan wordPlan = PasteStep(slot, org16, 8, words.Values);
    REQUIRE(wordPlan.Error == TPasteError::None);
    CHECK_FALSE(slot.Apply(wordPlan.Step).Empty());
    CHECK(slot.Read(16, 32) == first);
}

// Covers three tools and three starts, of which 0x7E does not fall on a row boundary: its first
// row begins at 0000007e, and the reader must take that address as it is and not round it down.
TEST_CASE("a listing that starts past 0 opens at its addresses and pastes its bytes alone")
{
    srec::Folder folder;
    const Bytes spd = Spd();
    srec::Write(folder / "spd.bin", spd);
    for (const char* tool : {"xxd -s 0x20", "hexdump -C -s 0x30", "xxd -g1 -s 0x7E"}) {
        SUBCASE(tool)
        {
            const std::string text = Printed(folder, tool, folder / "spd.bin");
            // Takes the start from the command itself, so the two cannot drift apart. Each entry
            // of the list must therefore contain "0x"; stoul in base 16 accepts that prefix.
            const std::string number = std::string(tool).substr(std::string(tool).find("0x"));
            const size_t start = std::stoul(number, nullptr, 16);
            srec::Write(folder / "listing.txt", Of(text));
            TDumpSlot slot;
            TSideFile slotFile;
            const TLoadResult read = slotFile.Open(slot, folder / "listing.txt");
            REQUIRE(read.Ok);
            // The dump starts where the listing does: nothing below it is made up.
            const Bytes expected(spd.begin() + static_cast<long>(start), spd.end());
            // For 0x7E these are 256 - 126 = 130 bytes. Had the reader put zeros below the start,
            // there would be 256.
            CHECK(slot.Bytes() == expected);
            CHECK(read.StartAddress == start);
            // The side file must keep the start after loading as well as report it, because Save
            // below has only the slot and this to work out the addresses from.
            CHECK(slotFile.StartAddress() == start);
            CHECK(read.Filled == 0);
            const THexParse parse = ParsePasteText(text, 2);
            REQUIRE(parse.Error == THexError::None);
            CHECK(parse.Values == BytesAsValues(expected));

            // Saved again, it lists the same addresses, as hexdump -C does from there on.
            REQUIRE(slotFile.Save(slot, folder / "saved.txt", TDumpFormat::HexDumpText, false).Result.Ok);
            // Whichever tool printed the listing, it is saved in the form of hexdump -C. The
            // offset is passed in decimal here, 126 for 0x7E, which hexdump takes as readily as
            // 0x7e.
            CHECK(srec::Text(folder / "saved.txt") ==
                  Printed(folder, "hexdump -C -s " + std::to_string(start), folder / "spd.bin"));
        }
    }
}

// The limit applies to the number of bytes a listing stands for, not to the length of its text. A
// few short lines with a '*' can ask for any amount, so the count has to be checked before the
// copies are made.
TEST_CASE("a listing longer than a dump is refused, and does not paste")
{
    const std::string ff = "  ff ff ff ff ff ff ff ff  ff ff ff ff ff ff ff ff  |................|\n";
    // A '*' stands for as many lines as reach the next address: nothing is spelled out.
    struct Row {
        const char* name;
        std::string text;
        // Holds, in order, the length the listing asks for, the most allowed, the format and the
        // start address. The second row runs from 0x08000000 to 0x09000010, which is 0x01000010
        // bytes: the limit of 0x01000000 and 16 more.
        faults::TooLong what;
    };
    const std::vector<Row> rows = {
        {"one byte more than a dump", "00000000" + ff + "*\n01000000  ff  |.|\n01000001\n",
         {uint64_t(MaxDumpBytes) + 1, MaxDumpBytes, TDumpFormat::HexDumpText, 0}},
        {"from 128 MiB on", "08000000" + ff + "*\n09000010\n", {uint64_t(MaxDumpBytes) + 16, MaxDumpBytes, TDumpFormat::HexDumpText, 0x08000000}},
        {"to the end of 64 bits", "00000000" + ff + "*\nffffffff00000000\n",
         {0xffffffff00000000u, MaxDumpBytes, TDumpFormat::HexDumpText, 0}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            // Reads the contents handed to it, with the name given beside them; no file has to
            // exist for these tests.
            const TReadResult read = ReadDumpContents("wide.txt", Of(row.text));
            CHECK(!read.Ok);
            CHECK(read.Fault.Code() == TFault::TooLong);
            // The length is a fault of the listing as a whole, so no line is named when a file is
            // opened. A paste gives an offset in the text as well, checked below.
            CHECK(read.Fault.Line == 0);
            CHECK(read.Fault.What == TFaultWhat(row.what));
            CHECK(read.Bytes.empty());
            const THexParse parse = ParsePasteText(row.text, 2);
            CHECK(parse.Error == THexError::TooLong);
            CHECK(parse.Listing);
            CHECK(parse.Values.empty());
            // The line whose bytes pass the most a dump holds.
            const size_t passing = row.text.find("01000000") != std::string::npos ? row.text.find("01000000") : 0;
            // In the first row the copies end at 0x01000000, just full, so the single byte on the
            // line with that address is one too many. In the other two the copies of the first
            // line already go past the limit, which puts the fault at offset 0.
            CHECK(parse.Offset == passing);
        }
    }
    // 0x01010000 - 0x00010000 is 0x01000000, the limit itself. The end address alone is higher
    // than the limit, so a check of the address in place of the length would wrongly refuse this.
    SUBCASE("exactly as long as a dump, from 64 KiB on")
    {
        const std::string text = "00010000" + ff + "*\n01010000\n";
        const TReadResult read = ReadDumpContents("widest.txt", Of(text));
        REQUIRE(read.Ok);
        CHECK(read.StartAddress == 0x10000);
        CHECK(read.Bytes == Bytes(MaxDumpBytes, 0xFF));
        CHECK(ParsePasteText(text, 2).Values.size() == size_t(MaxDumpBytes));
    }
    // Here '*' stands for 1,048,575 copies of the row above it. Since its 16 bytes all differ, a
    // copy that starts at the wrong place or repeats a single byte shows up, which the 0xFF rows
    // above cannot reveal.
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
        // Must stop the subcase if it fails: std::equal below takes as many elements from Values
        // as due holds, and would read past the end of a shorter one.
        REQUIRE(parse.Values.size() == due.size());
        CHECK(std::equal(due.begin(), due.end(), parse.Values.begin()));
    }
    // Only 0x100000010 - 0xffffff00 = 272 bytes, far below the length limit, so it is the address
    // alone that is refused. The fault gives the address of the last byte, one below the end
    // address, and the line of the row whose copies pass 4 GiB.
    SUBCASE("bytes past 4 GiB")
    {
        const std::string text = "ffffff00" + ff + "*\n100000010\n";
        const TReadResult read = ReadDumpContents("high.txt", Of(text));
        CHECK(!read.Ok);
        CHECK(read.Fault.Code() == TFault::AddressTooHigh);
        CHECK(read.Fault.Line == 1);
        CHECK(read.Fault.What == TFaultWhat(faults::AddressTooHigh{0x10000000Fu}));
    }
}

// A header is enough to know the text as a listing. The end address 00000010 with no rows above it
// is neither a gap of 16 bytes nor the start of the dump.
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
    // Not a part of Spd(): its last five bytes are 0xFF, to match the rows of the i2cdump listing
    // below.
    const Bytes spd48 = {0x92, 0x10, 0x0B, 0x03, 0x04, 0x19, 0x00, 0x09, 0x03, 0x52, 0x01, 0x08, 0x0C, 0x00, 0x7E, 0x00,
                         0x69, 0x78, 0x69, 0x30, 0x69, 0x11, 0x20, 0x89, 0x00, 0x05, 0x3C, 0x3C, 0x00, 0xF0, 0x83, 0x01,
                         0x80, 0x00, 0xCE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Bytes eeprom = {0x01, 0x03, 0x00, 0x00};
    // resize fills only what it adds, so the four bytes already there stay and 12 bytes of 0xFF
    // follow. The second resize pads the ten letters at 16 to a full row with zeros in the same
    // way.
    eeprom.resize(16, 0xFF);
    const std::string modem = "Modem v2.1";
    eeprom.insert(eeprom.end(), modem.begin(), modem.end());
    eeprom.resize(32, 0x00);
    Bytes ddr4(32, 0x00);
    const Bytes ddr4Head = {0x23, 0x11, 0x0C, 0x03, 0x45, 0x21, 0x00, 0x08, 0x00, 0x60, 0x00, 0x03, 0x01, 0x0B, 0x80, 0x00};
    std::copy(ddr4Head.begin(), ddr4Head.end(), ddr4.begin());
    // Three rows of 8 bytes, at 00000, 00008 and 00010. The last address must be read as hex for
    // the 0x5A to land at 16; read as decimal it would be 10 and would overlap the row before.
    Bytes toner(24, 0x00);
    toner[4] = 0xFF;
    toner[5] = 0xFF;
    toner[16] = 0x5A;
    // The rows differ in the length of the address (2, 4, 5 or 8 digits), in what comes before and
    // after it (0x, a colon, an indent) and in the text column: between bars, bare, or not there.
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
            INFO("line " << read.Fault.Line << ", fault " << static_cast<int>(read.Fault.Code()));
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

// Each text has one break. Opening it as a file and pasting it must name the same line and the
// same fault, and neither may hand over the bytes that came before the break.
TEST_CASE("listings whose addresses skip or repeat, or that break off, are refused with the line")
{
    const std::string l0 = "00000000  01 02 03 04 05 06 07 08  09 0a 0b 0c 0d 0e 0f 10  |................|\n";
    const std::string l1 = "00000010  11 12 13 14 15 16 17 18  19 1a 1b 1c 1d 1e 1f 20  |............... |\n";
    const std::string l2 = "00000020  ff ff ff ff ff ff ff ff  ff ff ff ff ff ff ff ff  |................|\n";
    // The only short row: its four bytes end at 0x34, so the addresses that may follow it are held
    // against 0x34 and not against the end of a full row.
    const std::string l3 = "00000030  41 42 43 44                                       |ABCD|\n";
    struct Row {
        const char* name;
        std::string text;
        int line;
        // For a skip or a repeat, the address due comes first and the one found second. With a
        // line left out after 00000000, 0x10 is due and 0x20 stands there, so the fault is
        // AddressSkip{0x10, 0x20}; when the address found is lower, it is AddressRepeat.
        TFaultWhat what;
        const char* at;  // what the fault points at
    };
    // For '*' the span must be a whole number of rows: from 0x30 to 0x58 are 40 bytes, not a
    // multiple of 16, hence UnevenRepeat. An address fits in 16 digits, and the bytes of a row
    // must fit too: three bytes from fffffffffffffffe would wrap round to 0. The row with a
    // control character gives its length, 16, since the NUL in it would otherwise end the string.
    const std::vector<Row> rows = {
        {"a line left out", l0 + l2 + l3, 2, faults::AddressSkip{0x10, 0x20}, "00000020"},
        {"a line given twice", l0 + l1 + l1 + l2, 3, faults::AddressRepeat{0x20, 0x10}, "00000010"},
        {"a line of 8 bytes where 16 stand", l0 + "00000010  11 12 13 14 15 16 17 18\n" + l2, 3, faults::AddressSkip{0x18, 0x20}, "00000020"},
        {"the end address short of the bytes", l0 + l1 + "0000001c\n", 3, faults::AddressRepeat{0x20, 0x1C},
         "0000001c"},
        {"the end address past the bytes", l0 + l1 + "00000024\n", 3, faults::AddressSkip{0x20, 0x24}, "00000024"},
        {"the end address after a short line", l0 + l1 + l2 + l3 + "00000038\n", 5, faults::AddressSkip{0x34, 0x38},
         "00000038"},
        {"xxd, a line left out",
         "00000000: 0102 0304 0506 0708 090a 0b0c 0d0e 0f10  ................\n"
         "00000020: ffff ffff ffff ffff ffff ffff ffff ffff  ................\n",
         2, faults::AddressSkip{0x10, 0x20}, "00000020:"},
        {"i2cdump, a row twice",
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
         "00: 92 10 0b 03 04 19 00 09 03 52 01 08 0c 00 7e 00    ??????.??R???.~.\n"
         "00: 92 10 0b 03 04 19 00 09 03 52 01 08 0c 00 7e 00    ??????.??R???.~.\n",
         3, faults::AddressRepeat{0x10, 0x00}, "00:"},
        {"'*' and no address after it", l0 + l1 + l2 + "*\n", 4, faults::RepeatWithoutEnd{}, "*"},
        {"'*' then an address between copies", l0 + l1 + l2 + "*\n00000058\n", 5, faults::UnevenRepeat{0x30, 16, 0x58}, "00000058"},
        {"'*' then an address before its line's end", l0 + l1 + l2 + "*\n00000020  ff\n", 5, faults::AddressRepeat{0x30, 0x20}, "00000020"},
        {"'*' twice", l0 + "*\n*\n00000040\n", 3, faults::NotHexDump{}, "*"},
        {"a line after the end address", l0 + "00000010\n" + l1, 3, faults::AfterEnd{2}, "00000010  11"},
        {"a comment among the lines", l0 + "-- cut here --\n" + l1, 2, faults::NotHexDump{}, "-- cut here --"},
        {"a byte of three digits", l0 + "00000010  11 123 13\n", 2, faults::NotHexDump{}, "00000010  11 123 13"},
        {"a read failure in i2cdump",
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
         "00: XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX XX    XXXXXXXXXXXXXXXX\n",
         2, faults::UnreadableByte{}, "00: XX"},
        {"a control character under a header",
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n" + std::string("00: 92 10 0b\t\0?\n", 16), 2,
         faults::NotHexDump{}, "00: 92 10 0b"},
        {"a header after the first line", l0 + "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n", 2,
         faults::NotHexDump{}, "0  1  2"},
        {"bytes past 64 bits of address", l0 + "00000010  11\n*\nfffffffffffffffe  01 02 03\n", 4, faults::NotHexDump{}, "fffffffffffffffe  01"},
        {"an address of 17 digits", l0 + "00000010  11\n*\n10000000000000000\n", 4, faults::NotHexDump{}, "1000"},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TReadResult read = ReadDumpContents("listing.txt", Of(row.text));
            CHECK_FALSE(read.Ok);
            CHECK(read.Bytes.empty());
            const THexParse parse = ParsePasteText(row.text, 2);
            CHECK(parse.Values.empty());
            CHECK(read.Fault.Line == row.line);
            CHECK(read.Fault.What == row.what);
            CHECK(parse.Error == THexError::Listing);
            CHECK(parse.Listing);
            CHECK(parse.Fault.Line == row.line);
            CHECK(parse.Fault.What == row.what);
            CHECK(parse.Line == row.line);
            const std::string at = row.at;
            // The offset must lead to the row itself and not to blanks before it: for the header
            // after the first line, it points past the five leading blanks to "0  1  2".
            CHECK(row.text.compare(parse.Offset, at.size(), at) == 0);
            // Only a lower bound, so that the mark covers something visible: two characters, or
            // one for the fault that points at a lone '*'.
            CHECK(parse.Length >= std::min<size_t>(at.size(), 2));
        }
    }
}

// The counterpart of the listing tests: recognising listings must not change how ordinary values
// are pasted.
TEST_CASE("a paste of plain values reads as before")
{
    struct Row {
        const char* name;
        const char* text;
        int digits;
        std::vector<uint32_t> values;
    };
    // The close calls are runs with bytes behind them. "00000000 15 15" looks like an address and
    // two bytes, but a single such line proves nothing, so it stays plain: four zero bytes and two
    // of 0x15.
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
            // The texts share one subcase, so this is what tells which of them failed.
            INFO(text);
            const THexParse plain = ParseHexText(text, 2);
            const THexParse pasted = ParsePasteText(text, 2);
            // Makes sure that there is a fault to compare. If the plain reader took the text,
            // equal results below would say nothing about where a fault is placed.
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
        // The same text is fine in the byte view: three bytes are a fault only where cells are
        // words.
        CHECK(ParsePasteText("00000000  01 02 03  |...|\n", 2).Values == std::vector<uint32_t>{1, 2, 3});
    }
    SUBCASE("a header and no bytes")
    {
        const THexParse parse = ParsePasteText("     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f\n", 2);
        // A paste of nothing is refused, though the same text opened as a file gives an empty
        // dump. Listing stays true, as the header was recognised.
        CHECK(parse.Error == THexError::NoValues);
        CHECK(parse.Listing);
    }
}

// Compares with what the real hexdump -C prints, character for character, then saves through
// TSideFile and reads the file back. Writer, saver and reader are thus held to the same text.
TEST_CASE("hex-dump text is written as hexdump -C writes it")
{
    srec::Folder folder;
    std::vector<Fixture> fixtures = Fixtures();
    // Sizes on both sides of the places where the layout changes: the wider gap after 8 bytes and
    // the new row after 16. Short last rows need their padding right for the text column to line
    // up.
    for (size_t size : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 33u})
        fixtures.push_back({"", srec::Sample(size, static_cast<int>(size))});
    // Three equal rows, which must come out as one row, a '*' and the end address 00000030.
    fixtures.push_back({"", Bytes(48, 0x00)});
    for (const Fixture& f : fixtures) {
        // The added fixtures have no name, so only the size keeps their subcases apart. Another
        // one of a size already used would get the same name and would not be run.
        const std::string name = std::string(f.name) + " (" + std::to_string(f.data.size()) + " bytes)";
        SUBCASE(name.c_str())
        {
            srec::Write(folder / "fixture.bin", f.data);
            const Bytes written = formats::WriteHexDumpText(f.data);
            CHECK(std::string(written.begin(), written.end()) == Printed(folder, "hexdump -C", folder / "fixture.bin"));
            TDumpSlot slot(f.data);
            TSideFile slotFile;
            REQUIRE(slotFile.Save(slot, folder / "saved.txt", TDumpFormat::HexDumpText, false).Result.Ok);
            CHECK(srec::Read(folder / "saved.txt") == written);
            const TDumpRead back = ReadDumpFile(folder / "saved.txt");
            REQUIRE(back.Result.Ok);
            CHECK(back.Format == TDumpFormat::HexDumpText);
            CHECK(back.Bytes == f.data);
            // The fingerprint that the side file holds after saving must be the one that a fresh
            // read of the same file arrives at.
            CHECK(back.Fingerprint == slotFile.Fingerprint());
        }
    }
}

namespace {

// 300 bytes of a body control unit's EEPROM: its VIN and part number among binary settings.
Bytes Module()
{
    // 300 bytes make 18 rows of 16 and one of 12, or 25 full rows at 12 a row. The step 73 is odd,
    // so neighbouring rows differ, and the two printable texts give the reader letters to check
    // the order of a group against.
    Bytes data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 73 + 5);
    Fill(data, 0x20, "WVWZZZ1JZXW000001");
    Fill(data, 0x90, "1J0959433CT");
    return data;
}

// The name matters, not only the contents: the same text is read under .txt, .log and .dat to show
// what depends on the extension. A file of the same name in the folder is replaced.
TDumpRead ReadListingFile(const srec::Folder& folder, const std::string& name, const std::string& text)
{
    const std::string path = folder / name;
    srec::Write(path, Of(text));
    return ReadDumpFile(path);
}

}  // namespace

// "xxd -g4" is there as the opposite case: groups of the same width in the other order. The bytes
// 57 56 57 5a are printed as 5a575657 by xxd -e and as 5756575a by xxd -g4, and only the text WVWZ
// beside them tells which is meant.
TEST_CASE("xxd -e's little-endian groups open and paste in the order of the bytes, as its text shows")
{
    srec::Folder folder;
    const Bytes module = Module();
    srec::Write(folder / "module.bin", module);
    for (const char* tool : {"xxd -e", "xxd -e -g2", "xxd -g4", "xxd -e -c 12"}) {
        SUBCASE(tool)
        {
            const std::string text = Printed(folder, tool, folder / "module.bin");
            const TDumpRead read = ReadListingFile(folder, "module.txt", text);
            REQUIRE(read.Result.Ok);
            CHECK(read.Bytes == module);
            CHECK(ParsePasteText(text, 2).Values == BytesAsValues(module));
        }
    }
    SUBCASE("with no text to tell, a short last group standing right-aligned tells it")
    {
        // No byte is printable: the text shows only dots, either way round.
        Bytes binary(7);
        // Seven bytes, 0x81 to 0x87, leave a last group of three. xxd -e prints it as 878685 with
        // blanks in front, where the missing byte would be, while xxd -g4 prints 858687 at the
        // left of its place.
        for (size_t i = 0; i < binary.size(); ++i)
            binary[i] = static_cast<uint8_t>(0x81 + i);
        srec::Write(folder / "binary.bin", binary);
        const std::string text = Printed(folder, "xxd -e", folder / "binary.bin");
        const TDumpRead read = ReadListingFile(folder, "binary.txt", text);
        REQUIRE(read.Result.Ok);
        CHECK(read.Bytes == binary);
        // The same bytes in the other order, so that a reader which simply took every unclear
        // listing as little-endian would fail.
        const std::string big = Printed(folder, "xxd -g4", folder / "binary.bin");
        CHECK(ReadListingFile(folder, "big.txt", big).Bytes == binary);
    }
    SUBCASE("a text that shows one order on one line and the other on another is refused")
    {
        const std::string text = "00000000: 6c6c6548 77202c6f  Hello, w\n"
                                 "00000008: 6f726c64 21203031  orld! 01\n";
        const TDumpRead read = ReadListingFile(folder, "mixed.txt", text);
        CHECK_FALSE(read.Result.Ok);
        CHECK(read.Result.Fault.Code() == TFault::GroupOrder);
        CHECK(read.Result.Fault.Line == 2);
        CHECK(read.Result.Fault.What == TFaultWhat(faults::GroupOrder{1}));
        const THexParse parse = ParsePasteText(text, 2);
        CHECK(parse.Error == THexError::Listing);
        CHECK(parse.Fault.Code() == TFault::GroupOrder);
        CHECK(parse.Line == 2);
    }
}

// With addresses, the one after '*' tells how many rows were squeezed. Without them the number is
// lost, so the listing must be refused rather than opened too short.
TEST_CASE("od without -v squeezes repeated lines, which a listing without addresses cannot count")
{
    srec::Folder folder;
    srec::Write(folder / "panel.bin", Panel());
    const std::string text = Printed(folder, "od -An -tx1", folder / "panel.bin");
    const size_t star = text.find("*\n");
    REQUIRE(star != std::string::npos);
    const TDumpRead read = ReadListingFile(folder, "panel.txt", text);
    CHECK_FALSE(read.Result.Ok);
    CHECK(read.Result.Fault.Code() == TFault::RepeatWithoutEnd);
    CHECK(read.Result.Fault.Line == static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(star), '\n')) + 1);
}

// The length line is the only thing in a C array that can show a value lost or added, so a
// mismatch must not pass.
TEST_CASE("a C array whose length line disagrees with its values is refused")
{
    srec::Folder folder;
    srec::Write(folder / "spd.bin", Spd());
    std::string text = Printed(folder, "xxd -i", folder / "spd.bin");
    const size_t count = text.find("= 256;");
    REQUIRE(count != std::string::npos);
    // Alters only the declared length, leaving the 256 values as they are. The fault gives the
    // declared number first and the counted one second.
    text.replace(count, 6, "= 255;");
    const TDumpRead read = ReadListingFile(folder, "spd.txt", text);
    CHECK_FALSE(read.Result.Ok);
    CHECK(read.Result.Fault.Code() == TFault::ArrayLength);
    CHECK(read.Result.Fault.What == TFaultWhat(faults::ArrayLength{255, 256}));
}

TEST_CASE("headers and the lines a tool prints before its listing")
{
    srec::Folder folder;
    const Bytes spd = Spd();
    srec::Write(folder / "spd.bin", spd);
    const Bytes head(spd.begin(), spd.begin() + 48);
    struct Row {
        const char* name;
        std::string text;
        Bytes bytes;
        std::vector<int> passed;
    };
    const std::string prompt = "root@bench:~# xxd spd.bin\n";
    // In i2cdump's word mode each word holds its own register in the low byte and the next
    // register in the high one: 1092 is 92 at 0 and 10 at 1, and the following 0b10 repeats the
    // 10. Sixteen words therefore give 16 bytes, not 32, and the 69 in the last word belongs to
    // register 16, beyond the listing.
    const std::vector<Row> rows = {
        {"HxD's copy, under its column header",
         "Offset(h) 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n\n"
         "00000000  92 10 0B 03 04 19 00 09 03 52 01 08 0C 00 7E 00  ’.....\t.R....~.\n"
         "00000010  69 78 69 30 69 11 20 89 00 05 3C 3C 00 F0 83 01  ixi0i. ‰..<<.ðƒ.\n"
         "00000020  80 00 CE 00 00 00 00 00 00 00 00 00 00 00 00 00  €.Î.............\n",
         head, {}},
        {"Windows PowerShell 5's Format-Hex",
         "\n           Path: C:\\dumps\\spd.bin\n\n"
         "           00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n\n"
         "00000000   92 10 0B 03 04 19 00 09 03 52 01 08 0C 00 7E 00  ?.....\t.R....~.\n"
         "00000010   69 78 69 30 69 11 20 89 00 05 3C 3C 00 F0 83 01  ixi0i. ?..<<.??.\n"
         "00000020   80 00 CE 00 00 00 00 00 00 00 00 00 00 00 00 00  ?.?.............\n",
         head, {2}},
        {"PowerShell 7's Format-Hex",
         "\n   Label: C:\\dumps\\spd.bin\n\n"
         "          Offset Bytes                                           Ascii\n"
         "                 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
         "          ------ ----------------------------------------------- -----\n"
         "0000000000000000 92 10 0B 03 04 19 00 09 03 52 01 08 0C 00 7E 00 ��������\t�R����~�\n"
         "0000000000000010 69 78 69 30 69 11 20 89 00 05 3C 3C 00 F0 83 01 ixi0i� ���<<����\n"
         "0000000000000020 80 00 CE 00 00 00 00 00 00 00 00 00 00 00 00 00 ����������������\n",
         head, {2, 4, 6}},
        {"i2cdump with its warning and prompt",
         "WARNING! This program can confuse your I2C bus, cause data loss and worse!\n"
         "I will probe file /dev/i2c-1, address 0x50, mode byte\n"
         "Continue? [Y/n] y\n"
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
         "00: 92 10 0b 03 04 19 00 09 03 52 01 08 0c 00 7e 00    ??????.??R???.~.\n"
         "10: 69 78 69 30 69 11 20 89 00 05 3c 3c 00 f0 83 01    ixi0i? ?.?<<.???\n"
         "20: 80 00 ce 00 00 00 00 00 00 00 00 00 00 00 00 00    ?.?.............\n"
         "30: 00 00 00 00 00 00 00 00 00 00 00 00 0f 11 05 00    ............???.\n",
         Bytes(spd.begin(), spd.begin() + 64), {1, 2, 3}},
        {"i2cdump's word mode, read from a memory",
         "No size specified (using byte-data access)\n"
         "     0,8  1,9  2,a  3,b  4,c  5,d  6,e  7,f\n"
         "00: 1092 0b10 030b 0403 1904 0019 0900 0309\n"
         "08: 5203 0152 0801 0c08 000c 7e00 007e 6900\n",
         Bytes(spd.begin(), spd.begin() + 16), {1}},
        {"xxd after a prompt and a programmer's progress",
         prompt.substr(0, prompt.size() - 1) + "\nReading 24C02... [##########] 100%\n" +
             Printed(folder, "xxd", folder / "spd.bin"),
         spd, {1, 2}},
        {"hexdump -C after a title and a header of dashes",
         "SPD of DIMM slot 2\nAddress   Data\n--------  ----\n" + Printed(folder, "hexdump -C", folder / "spd.bin"), spd,
         {1, 2, 3}},
        {"bytes grouped by four",
         "00000000  92 10 0b 03  04 19 00 09  03 52 01 08  0c 00 7e 00\n"
         "00000010  69 78 69 30  69 11 20 89  00 05 3c 3c  00 f0 83 01\n"
         "00000020  80 00 ce 00  00 00 00 00  00 00 00 00  00 00 00 00\n"
         "00000030\n",
         head, {}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TDumpRead read = ReadListingFile(folder, "listing.txt", row.text);
            INFO("line " << read.Result.Fault.Line << ", fault " << static_cast<int>(read.Result.Fault.Code()));
            REQUIRE(read.Result.Ok);
            CHECK(read.Format == TDumpFormat::HexDumpText);
            CHECK(read.Bytes == row.bytes);
            CHECK(read.Result.Notes.PassedLines == row.passed);
            CHECK_FALSE(read.Result.Notes.TextAsRaw);
            // Named otherwise, the file is still read so.
            CHECK(ReadListingFile(folder, "listing.log", row.text).Bytes == row.bytes);
            // The paste is checked only for texts whose lines all belong to the listing; for the
            // others this test makes no statement about pasting.
            if (row.passed.empty()) {
                const THexParse parse = ParsePasteText(row.text, 2);
                CHECK(parse.Listing);
                CHECK(parse.Values == BytesAsValues(row.bytes));
            }
        }
    }
}

// Opening such a file must succeed and give its characters as the bytes. One row under a title is
// too little to be taken for a listing, and plain values like "A0 B1 C2" are read as hex only when
// pasted.
TEST_CASE("a text that is no listing opens as raw bytes, and a .txt file says so")
{
    srec::Folder folder;
    struct Row {
        const char* name;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"notes", "Chip: 24C02, read twice, both reads agree.\nSee the photo for the label.\n"},
        {"a title over a single row", "Dump of the radio\nNote: read with the clip\n00000000  01 02 03 04\n"},
        {"plain values", "A0 B1 C2\n"},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TDumpRead read = ReadListingFile(folder, "notes.txt", row.text);
            REQUIRE(read.Result.Ok);
            CHECK(read.Format == TDumpFormat::Raw);
            CHECK(read.Bytes == Of(row.text));
            // The note is tied to the name: the same contents opened as notes.dat below are raw as
            // well, but without it.
            CHECK(read.Result.Notes.TextAsRaw);
            CHECK(read.Result.Notes.PassedLines.empty());
            const TDumpRead named = ReadListingFile(folder, "notes.dat", row.text);
            REQUIRE(named.Result.Ok);
            CHECK_FALSE(named.Result.Notes.TextAsRaw);
        }
    }
}

TEST_CASE("a listing whose last row stops short, or that holds a byte its tool could not read, is refused")
{
    srec::Folder folder;
    const Bytes spd = Spd();
    srec::Write(folder / "spd.bin", spd);
    const std::string hexdump = Printed(folder, "hexdump -C", folder / "spd.bin");
    const std::string xxd = Printed(folder, "xxd", folder / "spd.bin");
    // The text from its start to the column given of the line given, from 1.
    const auto cut = [](const std::string& text, int line, size_t column) {
        size_t at = 0;
        // Moves at to the start of the line asked for. The text must have that many lines: if find
        // gave npos, adding 1 would wrap to 0 and the count would start over from the top.
        for (int k = 1; k < line; ++k)
            at = text.find('\n', at) + 1;
        // The column is the number of characters kept of that line. In xxd's row the address with
        // its colon and blank takes 10 and each group with its blank 5, so 24 ends just behind the
        // third group and 22 in the middle of it; 0 keeps nothing of the line.
        return text.substr(0, at + column);
    };
    struct Row {
        const char* name;
        std::string text;
        int line;
        TFault code;
    };
    const std::vector<Row> rows = {
        {"hexdump -C cut after a byte of its row", cut(hexdump, 3, 32), 3, TFault::CutShort},
        {"hexdump -C cut inside a byte", cut(hexdump, 3, 31), 3, TFault::CutShort},
        {"xxd cut after a group of its row", cut(xxd, 5, 24), 5, TFault::CutShort},
        {"xxd cut inside a group", cut(xxd, 5, 22), 5, TFault::CutShort},
        {"hexdump, its end's address lost", cut(Printed(folder, "hexdump", folder / "spd.bin"), 4, 23), 4,
         TFault::CutShort},
        {"a C array cut short", cut(Printed(folder, "xxd -i", folder / "spd.bin"), 6, 0), 5, TFault::CutShort},
        {"xxd -p, a short row before the last",
         "92100b0304190009035201080c007e0069786930691120890005\n6a\n3c3c00f0830180\n", 2, TFault::CutShort},
        {"i2cdump's XX",
         "     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef\n"
         "00: 92 10 0b 03 04 19 00 09 03 52 01 08 0c 00 7e 00    ??????.??R???.~.\n"
         "10: 69 78 69 30 XX 11 20 89 00 05 3c 3c 00 f0 83 01    ixi0X? ?.?<<.???\n",
         3, TFault::UnreadableByte},
        {"i2cdump's word mode, XXXX",
         "     0,8  1,9  2,a  3,b  4,c  5,d  6,e  7,f\n"
         "00: 1092 0b10 030b 0403 XXXX 0019 0900 0309\n",
         2, TFault::UnreadableByte},
        {"i2cdump's word mode of registers that are not a memory's",
         "     0,8  1,9  2,a  3,b  4,c  5,d  6,e  7,f\n"
         "00: 380c b800 0001 0028 0005 0020 0020 0180\n",
         2, TFault::WordsApart},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TDumpRead read = ReadListingFile(folder, "cut.txt", row.text);
            CHECK_FALSE(read.Result.Ok);
            CHECK(read.Result.Fault.Code() == row.code);
            CHECK(read.Result.Fault.Line == row.line);
            // The rows before the fault are not handed over, so a caller cannot take the part for
            // the whole.
            CHECK(read.Bytes.empty());
        }
    }
    SUBCASE("the register whose word does not overlap the next")
    {
        const TDumpRead read = ReadListingFile(folder, "words.txt",
                                               "     0,8  1,9  2,a  3,b  4,c  5,d  6,e  7,f\n"
                                               "00: 1092 0b10 030b 0403 1904 0019 0900 0309\n"
                                               "08: 5203 0152 0801 0c08 000c 7e00 007e 6900\n"
                                               "10: 7869 6978 3069 6930 1169 2011 8920 0089\n"
                                               "18: 0501 3c05 3c3c 003c f000 83f0 0183 0001\n");
        REQUIRE(read.Result.Fault.Code() == TFault::WordsApart);
        // The word of register 17 ends in 00, the next starts with 01.
        CHECK(read.Result.Fault.Line == 5);
        CHECK(read.Result.Fault.What == TFaultWhat(faults::WordsApart{0x17}));
    }
}
