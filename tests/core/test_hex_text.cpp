// Clipboard hex text and byte-pair swaps, on the dump model alone.

#include <string>
#include <utility>
#include <vector>

#include <doctest/doctest.h>

#include "ByteSwap.h"
#include "HexText.h"

namespace {

// The byte at i is i * 7 + seed, cut to eight bits, so Sample(9) is 0, 7, 14, 21, 28, 35, 42, 49,
// 56 and Sample(256) holds 256 different values. Neighbouring bytes always differ by 7, so no word
// has two equal bytes. The swap tests rely on that: a word of equal bytes would not change under a
// swap.
std::vector<uint8_t> Sample(int size, int seed = 0)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + seed);
    return bytes;
}

}  // namespace

TEST_CASE("a paste reads each separator and value form")
{
    struct Case {
        const char* name;
        const char* text;
        // The width of one value: 2 for the byte view, 4 for the word view. An unbroken run is cut
        // at this width, so "DEADbeef" gives four values at 2 and would give two at 4.
        int digits;
        std::vector<uint32_t> values;
    };
    const Case cases[] = {
        {"blanks", "12 ab Cd", 2, {0x12, 0xAB, 0xCD}},
        {"tabs and line breaks", "12\t34\r\n56\n78", 2, {0x12, 0x34, 0x56, 0x78}},
        {"commas with blanks", "12, 34,56 ,\t78,", 2, {0x12, 0x34, 0x56, 0x78}},
        {"0x prefixes", "0x12,0XfF 0x00", 2, {0x12, 0xFF, 0x00}},
        {"h suffixes", "12h 0FH ffh", 2, {0x12, 0x0F, 0xFF}},
        {"a run cut into bytes", "DEADbeef", 2, {0xDE, 0xAD, 0xBE, 0xEF}},
        {"a run cut into words", "DEADbeef0102", 4, {0xDEAD, 0xBEEF, 0x0102}},
        {"words with prefixes", "0x1234 5678h", 4, {0x1234, 0x5678}},
        {"leading and trailing separators", "\n  AB  \n", 2, {0xAB}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const THexParse parse = ParseHexText(c.text, c.digits);
        CHECK(parse.Error == THexError::None);
        CHECK(parse.Values == c.values);
    }
}

TEST_CASE("a paste refuses anything else, and says where")
{
    struct Case {
        const char* name;
        const char* text;
        int digits;
        THexError error;
        // Line, column and value count from 1; value and digitsFound are 0 where the error
        // concerns no value. For a bad character the column is that of the character, for an error
        // about a value it is where the value starts, prefix included: in "12 0x123" the second
        // value starts at column 4 and has 3 digits.
        int line, column, value, digitsFound;
    };
    const Case cases[] = {
        {"a letter past F", "12 3G", 2, THexError::BadCharacter, 1, 5, 0, 0},
        {"a semicolon", "12;34", 2, THexError::BadCharacter, 1, 3, 0, 0},
        {"on the second line", "12 34\n56 -7", 2, THexError::BadCharacter, 2, 4, 0, 0},
        {"after a two-byte character", "\xC3\xA9", 2, THexError::BadCharacter, 1, 1, 0, 0},
        {"both 0x and h", "0x12h", 2, THexError::BadCharacter, 1, 5, 0, 0},
        {"0x alone", "12 0x", 2, THexError::NoDigits, 1, 4, 2, 0},
        {"h alone", "h", 2, THexError::NoDigits, 1, 1, 1, 0},
        {"a prefixed byte too wide", "12 0x123", 2, THexError::TooWide, 1, 4, 2, 3},
        {"a suffixed byte too wide", "1234h", 2, THexError::TooWide, 1, 1, 1, 4},
        {"a prefixed word too wide", "0x12345", 4, THexError::TooWide, 1, 1, 1, 5},
        {"a single digit", "12 5", 2, THexError::TooShort, 1, 4, 2, 1},
        {"bytes pasted as words", "1234 56 78", 4, THexError::TooShort, 1, 6, 2, 2},
        {"a run of odd length", "\n123", 2, THexError::UnevenRun, 2, 1, 1, 3},
        {"a run of six for words", "123456", 4, THexError::UnevenRun, 1, 1, 1, 6},
        {"nothing but separators", " ,\n\t", 2, THexError::NoValues, 1, 1, 0, 0},
        {"empty", "", 2, THexError::NoValues, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const THexParse parse = ParseHexText(c.text, c.digits);
        CHECK(parse.Error == c.error);
        // A paste is all or nothing: the 12 read before the error in "12 3G" must not reach the
        // caller either.
        CHECK(parse.Values.empty());
        CHECK(parse.Line == c.line);
        CHECK(parse.Column == c.column);
        CHECK(parse.Value == c.value);
        CHECK(parse.Digits == c.digitsFound);
    }
    // A character of several bytes is shown whole, and counts as one column.
    const THexParse after = ParseHexText("\xC3\xA9" "G", 2);
    // The G is a bad character too, but the first one in the text is the one reported, and its
    // length of 2 leaves the G out.
    CHECK(after.Column == 1);
    CHECK(after.Length == 2);
    const THexParse third = ParseHexText("12 \xC3\xA9", 2);
    // Offset counts bytes from 0, Column counts characters from 1. The three characters before the
    // é take one byte each, so the offset is 3 and the column 4.
    CHECK(third.Offset == 3);
    CHECK(third.Length == 2);
    CHECK(third.Column == 4);
}

// Under 16-bit the cell of a dump's odd last byte holds a byte alone: the value a paste
// puts there (byteValue) may be written as that byte, in two digits, and no other value.
TEST_CASE("a paste into the word view reads the value for the odd last byte's cell as a byte")
{
    struct Case {
        const char* name;
        const char* text;
        // Counted from 0, unlike the Value of an error, which counts from 1.
        int byteValue;
        std::vector<uint32_t> values;
        int byteGiven;  // the value given as a byte, or -1
    };
    // The digits decide, not the number: at the byte's place "80" is read as a byte, while "0080"
    // stays a word and leaves ByteValue at -1. A run may end in the byte when its length fits
    // exactly: "1234abcd80" has 10 digits, two words of 4 and then 2 for value 2.
    const Case read[] = {
        {"the byte alone", "80", 0, {0x80}, 0},
        {"a word, then the byte", "1234 80", 1, {0x1234, 0x80}, 1},
        {"a run of words ending in the byte", "1234abcd80", 2, {0x1234, 0xABCD, 0x80}, 2},
        {"the byte after a run of words", "1234ABCD\n80", 2, {0x1234, 0xABCD, 0x80}, 2},
        {"the byte with 0x", "1234, 0x80", 1, {0x1234, 0x80}, 1},
        {"the byte with h", "7fh", 0, {0x7F}, 0},
        {"a word where the byte may go", "1234 5678", 1, {0x1234, 0x5678}, -1},
        {"a run of words where the byte may go", "12345678", 1, {0x1234, 0x5678}, -1},
        {"a word written small where the byte may go", "0080", 0, {0x0080}, -1},
    };
    for (const Case& c : read) {
        INFO(c.name);
        const THexParse parse = ParseHexText(c.text, 4, c.byteValue);
        CHECK(parse.Error == THexError::None);
        CHECK(parse.Values == c.values);
        // Values alone can't tell the byte 0x80 from the word 0x0080, so ByteValue carries the
        // difference.
        CHECK(parse.ByteValue == c.byteGiven);
        // As plain text, a paste reads the same.
        const THexParse pasted = ParsePasteText(c.text, 4, c.byteValue);
        CHECK(pasted.Values == c.values);
        CHECK(pasted.ByteValue == c.byteGiven);
    }

    struct Refused {
        const char* name;
        const char* text;
        int digits;
        int byteValue;
        THexError error;
        int value, digitsFound;
    };
    // The two digits must fall exactly on byteValue. "1234801234" has digits after the byte, and
    // "123480" would put the byte at value 1 when its place is 2; both runs are uneven. With 0x
    // the six digits of "0x123480" are one value and are not cut. In the byte view byteValue makes
    // no difference, so "B2C" fails as it would without it.
    const Refused refused[] = {
        {"a byte before the byte's place", "80 1234", 4, 1, THexError::TooShort, 1, 2},
        {"a byte after the byte's place", "1234 5678 80", 4, 1, THexError::TooShort, 3, 2},
        {"a byte with no place for one", "1234 80", 4, -1, THexError::TooShort, 2, 2},
        {"a run that passes the byte's place", "1234801234", 4, 1, THexError::UnevenRun, 1, 10},
        {"a run that stops short of it", "123480", 4, 2, THexError::UnevenRun, 1, 6},
        {"words and a byte under one 0x", "0x123480", 4, 1, THexError::TooWide, 1, 6},
        {"one digit", "8", 4, 0, THexError::TooShort, 1, 1},
        {"three digits", "0x801", 4, 0, THexError::TooShort, 1, 3},
        {"the byte view has no such place", "A1 B2C", 2, 1, THexError::UnevenRun, 2, 3},
    };
    for (const Refused& c : refused) {
        INFO(c.name);
        const THexParse parse = ParseHexText(c.text, c.digits, c.byteValue);
        CHECK(parse.Error == c.error);
        CHECK(parse.Values.empty());
        CHECK(parse.Value == c.value);
        CHECK(parse.Digits == c.digitsFound);
        CHECK(parse.ByteValue == -1);
    }

    SUBCASE("a listing of an odd count ends in the byte, where the byte may go")
    {
        // A dump listing: offset, bytes, the characters between bars, and a last line with the end
        // offset. The values come from the byte column alone, and the word view joins the bytes in
        // pairs, high byte first: 12 34 56 becomes 0x1234 and the lone 0x56, which is value 1.
        const std::string listing = "00000000  12 34 56                                          |.4V|\n00000003\n";
        const THexParse words = ParsePasteText(listing, 4, 1);
        CHECK(words.Error == THexError::None);
        CHECK(words.Values == std::vector<uint32_t>{0x1234, 0x56});
        CHECK(words.ByteValue == 1);
        // With no place for a byte, or with one before or after value 1, the third byte has no
        // cell to go to, and the whole listing is refused. Value is 3 here, for a listing of three
        // bytes.
        for (int elsewhere : {-1, 0, 2}) {
            INFO(elsewhere);
            const THexParse parse = ParsePasteText(listing, 4, elsewhere);
            CHECK(parse.Error == THexError::OddBytes);
            CHECK(parse.Value == 3);
            CHECK(parse.Values.empty());
        }
        // An even count is all words, wherever the byte could go.
        const THexParse even = ParsePasteText("00000000  12 34 56 78  |.4Vx|\n00000004\n", 4, 1);
        CHECK(even.Values == std::vector<uint32_t>{0x1234, 0x5678});
        CHECK(even.ByteValue == -1);
        // Bytes stay bytes.
        const THexParse bytes = ParsePasteText(listing, 2, 1);
        CHECK(bytes.Values == std::vector<uint32_t>{0x12, 0x34, 0x56});
        CHECK(bytes.ByteValue == -1);
    }
}

TEST_CASE("a paste fits before the end of the data or is refused whole")
{
    // doctest runs the test case afresh for each subcase, so each starts with these 9 bytes
    // unblanked, whatever another subcase did to its slot.
    TDumpSlot slot(Sample(9));
    SUBCASE("bytes up to the last")
    {
        // The paste ends exactly at the end of the data, 6 + 3 = 9. Before holds the bytes the
        // step replaces, 6 * 7 = 42 onwards, which undoing it needs.
        const TPastePlan plan = PasteStep(slot, org8, 6, {0xA1, 0xA2, 0xA3});
        CHECK(plan.Error == TPasteError::None);
        CHECK(plan.Step.First == 6);
        CHECK(plan.Step.Before == std::vector<uint8_t>{42, 49, 56});
        CHECK(plan.Step.After == std::vector<uint8_t>{0xA1, 0xA2, 0xA3});
    }
    SUBCASE("one byte too many")
    {
        const TPastePlan plan = PasteStep(slot, org8, 7, {0xA1, 0xA2, 0xA3});
        CHECK(plan.Error == TPasteError::TooMany);
        CHECK(plan.Room == 2);
    }
    SUBCASE("words: high byte first; the odd last byte's cell takes a byte and nothing wider")
    {
        // The 9 bytes are 4 words and the odd last byte, 38, in cell 4.
        struct Case {
            const char* name;
            int address;
            std::vector<uint32_t> values;
            // Counted from the start of the paste, so it fits the byte's cell when address +
            // byteValue is 4.
            int byteValue;
            TPasteError error;
            // Room counts the whole-word cells from the address on: 2 from cell 2 and 1 from cell
            // 3. The byte's cell is left out of that count, except when the paste starts on it,
            // where room is 1. It is filled in for a paste that fits as well.
            int room;
            // A byte offset, not a cell: the word in cell 2 starts at byte 4, and the odd byte of
            // cell 4 is byte 8.
            int first;
            std::vector<uint8_t> before, after;
        };
        const Case cases[] = {
            {"words", 2, {0xBEEF, 0x1234}, -1, TPasteError::None, 2, 4, {28, 35, 42, 49}, {0xBE, 0xEF, 0x12, 0x34}},
            {"the byte into its cell", 4, {0xA1}, 0, TPasteError::None, 1, 8, {56}, {0xA1}},
            {"words, then the byte", 2, {0xBEEF, 0x1234, 0xA1}, 2, TPasteError::None, 2, 4, {28, 35, 42, 49, 56},
             {0xBE, 0xEF, 0x12, 0x34, 0xA1}},
            {"a word into the byte's cell", 4, {0xBEEF}, -1, TPasteError::TooMany, 1, 0, {}, {}},
            {"the last word, then a word into the byte's cell", 3, {0xBEEF, 0x1234}, -1, TPasteError::TooMany, 1, 0, {}, {}},
            {"a value past the byte's cell", 3, {0xBEEF, 0xA1, 0x12}, 1, TPasteError::TooMany, 1, 0, {}, {}},
            {"two values from the byte's cell", 4, {0xA1, 0xB2}, 0, TPasteError::TooMany, 1, 0, {}, {}},
            {"a byte into a word's cell", 2, {0xA1, 0xBEEF}, 0, TPasteError::TooMany, 2, 0, {}, {}},
            {"past the byte's cell", 5, {0xA1}, 0, TPasteError::NoData, 0, 0, {}, {}},
        };
        for (const Case& c : cases) {
            INFO(c.name);
            const TPastePlan plan = PasteStep(slot, org16, c.address, c.values, c.byteValue);
            CHECK(plan.Error == c.error);
            CHECK(plan.Room == c.room);
            // A refused paste is checked for its error and room alone; first, before and after in
            // those rows are not compared.
            if (c.error != TPasteError::None)
                continue;
            CHECK(plan.Step.First == c.first);
            CHECK(plan.Step.Before == c.before);
            CHECK(plan.Step.After == c.after);
        }
    }
    SUBCASE("which value of a paste lands on the odd last byte's cell")
    {
        // The result is 4 - address, the index that the parser and PasteStep take as byteValue. It
        // is -1 when the address is outside the cells, in the byte view, and for an even or empty
        // dump, which has no odd last byte.
        CHECK(PasteByteValue(slot, org16, 0) == 4);
        CHECK(PasteByteValue(slot, org16, 3) == 1);
        CHECK(PasteByteValue(slot, org16, 4) == 0);
        CHECK(PasteByteValue(slot, org16, 5) == -1);
        CHECK(PasteByteValue(slot, org16, -1) == -1);
        CHECK(PasteByteValue(slot, org8, 0) == -1);
        CHECK(PasteByteValue(TDumpSlot(Sample(8)), org16, 0) == -1);
        CHECK(PasteByteValue(TDumpSlot(), org16, 0) == -1);
    }
    SUBCASE("beyond the data, or a side never opened")
    {
        // Address 9 is the first one past the data. Starting there is NoData, not TooMany with a
        // room of 0.
        CHECK(PasteStep(slot, org8, 9, {0x01}).Error == TPasteError::NoData);
        CHECK(PasteStep(slot, org8, -1, {0x01}).Error == TPasteError::NoData);
        CHECK(PasteStep(TDumpSlot(), org8, 0, {0x01}).Error == TPasteError::NoData);
    }
    SUBCASE("a blanked side takes it into its data, and shows them again")
    {
        slot.Blank();
        const TPastePlan plan = PasteStep(slot, org8, 1, {0xA1});
        // REQUIRE ends the case here on a failure, as the lines below use and apply the step.
        REQUIRE(plan.Error == TPasteError::None);
        // Blanking hides the data without clearing them: the step still finds the 7 at byte 1.
        CHECK(plan.Step.Before == std::vector<uint8_t>{7});
        const TByteSpan span = slot.Apply(plan.Step);
        CHECK(span.First == 1);
        CHECK(span.Count == 1);
        CHECK(slot.Byte(1) == 0xA1);
        CHECK(slot.Shows());
    }
}

TEST_CASE("a copy writes one line per row, each cell as it shows, without cells beyond the data")
{
    // Each inner list below is one row of cell addresses.
    TDumpSlot slot(std::vector<uint8_t>{0x00, 0x1F, 0xA0, 0xFF, 0x7E});
    CHECK(CopyText(slot, org8, {{1}}) == "1F");
    CHECK(CopyText(slot, org8, {{0, 1}, {3, 4}}) == "00 1F\nFF 7E");
    // Cells 5 and 6 are dropped from their row, and a row with no cell left adds no line break
    // either.
    CHECK(CopyText(slot, org8, {{3, 4, 5, 6}, {20, 21}}) == "FF 7E");
    CHECK(CopyText(slot, org8, {{-1, 0}}) == "00");
    // The odd last byte's cell of the word view as it shows it, in two digits.
    CHECK(CopyText(slot, org16, {{0, 1, 2}}) == "001F A0FF 7E");
    CHECK(CopyText(slot, org16, {{2}}) == "7E");
    // Five bytes make cells 0 to 2 under 16-bit, so cell 3 and the whole second row fall away.
    CHECK(CopyText(slot, org16, {{1, 2, 3}, {4}}) == "A0FF 7E");

    // A blanked side shows nothing, so a copy of it copies nothing; shown again, it copies
    // its data as before.
    slot.Blank();
    CHECK(CopyText(slot, org8, {{0, 1}, {3, 4}}).empty());
    CHECK(CopyText(slot, org16, {{0, 1}}).empty());
    slot.Show();
    CHECK(CopyText(slot, org8, {{0, 1}}) == "00 1F");
    CHECK(CopyText(TDumpSlot(), org8, {{0}}).empty());
}

TEST_CASE("characters, binary and row text")
{
    // The printable range is 0x20 to 0x7E with both ends included; a byte outside it shows as a
    // dot.
    CHECK(PrintableChar(0x41) == 'A');
    CHECK(PrintableChar(0x20) == ' ');
    CHECK(PrintableChar(0x7E) == '~');
    CHECK(PrintableChar(0x7F) == '.');
    CHECK(PrintableChar(0x1F) == '.');
    CHECK(PrintableChar(0xC3) == '.');
    CHECK(Binary(0xA5, 8) == "1010 0101");
    CHECK(Binary(0x0102, 16) == "0000 0001 0000 0010");
    TDumpSlot slot(std::vector<uint8_t>{'V', 'I', 'N', 0x00, '1', 0xFF});
    CHECK(BytesAsText(slot, 0, 16) == "VIN.1.");
    CHECK(BytesAsText(slot, 2, 2) == "N.");
    // The range is cut at the start of the data, not moved: four bytes from -2 cover -2 to 1, of
    // which 0 and 1 exist.
    CHECK(BytesAsText(slot, -2, 4) == "VI");
    CHECK(BytesAsText(slot, 16, 16).empty());
    slot.Blank();
    CHECK(BytesAsText(slot, 0, 16).empty());
}

TEST_CASE("a swap exchanges every whole word's bytes; an odd last byte stays")
{
    using Bytes = std::vector<uint8_t>;
    struct Case {
        const char* name;
        Bytes data;
        // The range the step covers, which runs from the first word that changes to the last one.
        // In the ten-byte row the words 7 7 and 9 9 at the ends fall outside, leaving first 2 and
        // count 6; the 8 8 between changed words stays inside.
        int first, count;
        Bytes after;  // the whole dump once swapped
    };
    const Case cases[] = {
        {"even", {1, 2, 3, 4}, 0, 4, {2, 1, 4, 3}},
        {"odd: the last byte stays out", {1, 2, 3, 4, 5}, 0, 4, {2, 1, 4, 3, 5}},
        {"words alike in both bytes at the ends stay out", {7, 7, 1, 2, 8, 8, 3, 4, 9, 9}, 2, 6,
         {7, 7, 2, 1, 8, 8, 4, 3, 9, 9}},
        {"a single byte changes nothing", {9}, 0, 0, {9}},
        {"words of equal bytes change nothing", {5, 5, 6, 6}, 0, 0, {5, 5, 6, 6}},
        {"nothing at all", {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        TDumpSlot slot(c.data);
        const TEditStep step = SwapStep(slot);
        CHECK(step.Kind == TEditStep::SwapPairs);
        CHECK(step.Size() == c.count);
        // A step of size 0 covers no bytes, so its start is not compared.
        if (c.count > 0)
            CHECK(step.First == c.first);
        const TByteSpan span = slot.Apply(step);
        CHECK(span.Count == c.count);
        CHECK(slot.Bytes() == c.after);
        // A swap that changes nothing leaves no entry in the history, so an undo has no empty step
        // to go through.
        CHECK(slot.CanUndo() == (c.count > 0));
        // For the rows with count 0 this undoes with an empty history, which must leave the bytes
        // as they are.
        slot.Undo();
        CHECK(slot.Bytes() == c.data);
    }
    SUBCASE("twice is the data again, as two steps")
    {
        TDumpSlot slot(Sample(33));
        CHECK(!slot.Apply(SwapStep(slot)).Empty());
        // The first two bytes are 0 and 7, so the word 0x0007 reads 0x0700 once swapped.
        CHECK(slot.CellValue(org16, 0) == 0x0700);
        CHECK(slot.Byte(32) == Sample(33)[32]);
        CHECK(!slot.Apply(SwapStep(slot)).Empty());
        CHECK(slot.Bytes() == Sample(33));
        // The second swap restores the data but does not cancel the first in the history: one undo
        // brings back the swapped state.
        CHECK(!slot.Undo().Empty());
        CHECK(slot.CellValue(org16, 0) == 0x0700);
    }
    SUBCASE("a swap of the largest dump keeps no copy of it in the history")
    {
        Bytes data(static_cast<size_t>(MaxDumpBytes));
        // The i >> 9 term shifts the pattern by one every 512 bytes, so it does not simply repeat.
        // Both bytes of a word share the same term and still differ by 7, so every word changes
        // and the step spans the whole dump.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
        TDumpSlot slot(data);
        Bytes swapped = data;
        for (size_t i = 0; i + 1 < swapped.size(); i += 2)
            std::swap(swapped[i], swapped[i + 1]);
        const TByteSpan span = slot.Apply(SwapStep(slot));
        CHECK(span.First == 0);
        CHECK(span.Count == MaxDumpBytes);
        CHECK(slot.Bytes() == swapped);
        // A swap is its own inverse, so undo and redo can run it again over the same range without
        // stored bytes.
        CHECK(slot.HistoryBytes() == 0);
        // A typed byte after it keeps its two bytes, and undo and redo go through both.
        REQUIRE(!slot.Apply(TEditStep{5, {}, {0xEE}}).Empty());
        CHECK(slot.HistoryBytes() == 2);
        CHECK(!slot.Undo().Empty());
        CHECK(!slot.Undo().Empty());
        CHECK(slot.Bytes() == data);
        // Redo goes in the order of the edits: the swap comes back first, and the typed byte is
        // still undone when the bytes are compared.
        CHECK(slot.Redo().Count == MaxDumpBytes);
        CHECK(slot.Bytes() == swapped);
    }
    SUBCASE("a blanked side is swapped in its data")
    {
        TDumpSlot slot(Sample(16));
        slot.Blank();
        const TByteSpan span = slot.Apply(SwapStep(slot));
        CHECK(span.First == 0);
        CHECK(span.Count == 16);
        CHECK(slot.CellValue(org16, 0) == 0x0700);
        CHECK(slot.Shows());
    }
}

TEST_CASE("the sides look byte-swapped only when a swap would make them nearly equal")
{
    // Takes its argument by value, so the caller's dump stays as it was. Testing i + 1 against the
    // size leaves an odd last byte in place and copes with an empty dump.
    auto swapped = [](std::vector<uint8_t> bytes) {
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
        return bytes;
    };
    const std::vector<uint8_t> data = Sample(256);
    struct Case {
        const char* name;
        std::vector<uint8_t> left, right;
        bool looks;
    };
    std::vector<uint8_t> eightWrong = swapped(data);  // 16 of 128 words wrong: one in eight
    // Bytes 0, 16, up to 240 lie in 16 different words, and the XOR with 0xFF changes a byte
    // whatever its value.
    for (int i = 0; i < 16; ++i)
        eightWrong[static_cast<size_t>(16 * i)] ^= 0xFF;
    std::vector<uint8_t> nineWrong = eightWrong;
    // Byte 250 is in word 125, which the loop above did not touch, so 17 of 128 words are now
    // wrong, just over one in eight.
    nineWrong[250] ^= 0xFF;
    std::vector<uint8_t> mostlyBlank(256, 0xFF);  // a blank chip with a serial number: words differ in few places
    for (int i = 0; i < 8; ++i)
        mostlyBlank[static_cast<size_t>(i)] = static_cast<uint8_t>('0' + i);
    // A swap making the sides equal is not enough; they must also differ in enough places now. On
    // the mostly blank chip 4 of 128 words differ, the rest being FF FF either way. Eight
    // differing words, in 16 bytes, are enough, and seven, in 14 bytes, are not. An odd last byte
    // does not stand in the way.
    const Case cases[] = {
        {"swapped", data, swapped(data), true},
        {"swapped, one in eight words off", data, eightWrong, true},
        {"swapped, one more off", data, nineWrong, false},
        {"equal", data, data, false},
        {"unrelated", data, Sample(256, 91), false},
        {"a blank chip and its swap", mostlyBlank, swapped(mostlyBlank), false},
        {"sizes differ", data, swapped(Sample(254)), false},
        {"16 bytes swapped", Sample(16), swapped(Sample(16)), true},
        {"14 bytes swapped", Sample(14), swapped(Sample(14)), false},
        {"odd size swapped", Sample(17), swapped(Sample(17)), true},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const TDumpSlot left(c.left);
        const TDumpSlot right(c.right);
        CHECK(LooksByteSwapped(left, right) == c.looks);
        // The answer must not depend on which side is left: swapping either one gives the other.
        CHECK(LooksByteSwapped(right, left) == c.looks);
    }
    // Only sides that show their data look swapped: the hint is about what is seen.
    CHECK_FALSE(LooksByteSwapped(TDumpSlot(), TDumpSlot(swapped(data))));
    TDumpSlot left(data);
    const TDumpSlot right(swapped(data));
    left.Blank();
    // One blanked side is enough to withhold the hint, on whichever side it is; showing it again
    // brings the hint back, as its data did not change.
    CHECK_FALSE(LooksByteSwapped(left, right));
    CHECK_FALSE(LooksByteSwapped(right, left));
    left.Show();
    CHECK(LooksByteSwapped(left, right));
}
