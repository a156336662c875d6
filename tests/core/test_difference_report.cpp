// The difference reports: the text that --diff prints, CSV and the HTML page, each
// against what was worked out by hand for a small pair, the text against the lines of the
// comparison for every state of the sides, and the page's marks, names and row limit.

#include <doctest/doctest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DifferenceReport.h"
#include "DumpCompare.h"

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;
using coretest::DiffLines;
using coretest::ReferenceDiff;
using coretest::Side;
using coretest::SideOf;

namespace doctest {
template <>
struct StringMaker<Texts> {
    static String convert(const Texts& texts)
    {
        std::string joined = "{";
        for (const std::string& text : texts)
            joined += (joined.size() > 1 ? ", \"" : "\"") + text + "\"";
        return (joined + "}").c_str();
    }
};
}  // namespace doctest

namespace {

// 19 bytes against 21: three bytes differ, and two more only the right side holds.
const Bytes SmallLeft = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,
                         0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x10, 0x20, 0x30};
const Bytes SmallRight = {0x00, 0x11, 0x2F, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,
                          0xBB, 0xCC, 0xDD, 0xE0, 0xF0, 0x10, 0x20, 0x31, 0x40, 0x50};

template <typename TWrite>
std::string Written(TWrite write)
{
    std::ostringstream out;
    write(out);
    return out.str();
}

// The texts between each opening of tag and the next '<', in order.
Texts Between(const std::string& page, const std::string& tag)
{
    Texts texts;
    for (size_t at = page.find(tag); at != std::string::npos; at = page.find(tag, at + 1)) {
        const size_t from = at + tag.size();
        texts.push_back(page.substr(from, page.find('<', from) - from));
    }
    return texts;
}

// The left and the right cell of the sides' table's row headed label.
Texts SideRow(const std::string& page, const std::string& label)
{
    const std::string head = "<tr><th>" + label + "</th><td>";
    const size_t from = page.find(head);
    if (from == std::string::npos)
        return {};
    const size_t left = from + head.size();
    const size_t middle = page.find("</td><td>", left);
    const size_t right = middle + 9;
    return {page.substr(left, middle - left), page.substr(right, page.find("</td></tr>", right) - right)};
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST_CASE("text and CSV of a small pair, as worked out by hand")
{
    const TDumpSlot left(SmallLeft), right(SmallRight);
    struct Row {
        const char* name;
        TOrganization organization;
        int differing;
        std::string text;
        std::string csv;
    };
    const Row rows[] = {
        {"bytes", org8, 6,
         "002 22 2F\n"
         "00E EE E0\n"
         "00F FF F0\n"
         "012 30 31\n"
         "013 -- 40\n"
         "014 -- 50\n"
         "6 bytes differ; left 19 bytes (no chip of this size), right 21 bytes (no chip of this size)\n",
         "address,offset,left,right\r\n"
         "0x002,2,0x22,0x2F\r\n"
         "0x00E,14,0xEE,0xE0\r\n"
         "0x00F,15,0xFF,0xF0\r\n"
         "0x012,18,0x30,0x31\r\n"
         "0x013,19,,0x40\r\n"
         "0x014,20,,0x50\r\n"},
        // Word 9 is the left side's odd last byte alone against a whole word on the right.
        {"words", org16, 4,
         "001 2233 2F33\n"
         "007 EEFF E0F0\n"
         "009 30 3140\n"
         "00A -- 50\n"
         "4 words differ; left 19 bytes (no chip of this size), right 21 bytes (no chip of this size)\n",
         "address,offset,left,right\r\n"
         "0x001,2,0x2233,0x2F33\r\n"
         "0x007,14,0xEEFF,0xE0F0\r\n"
         "0x009,18,0x30,0x3140\r\n"
         "0x00A,20,,0x50\r\n"},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            int count = -1;
            CHECK(Written([&](std::ostream& out) { count = WriteTextReport(out, left, right, row.organization); }) ==
                  row.text);
            CHECK(count == row.differing);
            CHECK(Written([&](std::ostream& out) { count = WriteCsvReport(out, left, right, row.organization); }) ==
                  row.csv);
            CHECK(count == row.differing);
        }
    }
    // Equal dumps: the summary alone, the header alone.
    const TDumpSlot same(Bytes(16, 0xAB));
    CHECK(Written([&](std::ostream& out) { CHECK(WriteTextReport(out, same, same, org8) == 0); }) ==
          "0 bytes differ; left 16 bytes (24cXX: 24c00), right 16 bytes (24cXX: 24c00)\n");
    CHECK(Written([&](std::ostream& out) { CHECK(WriteCsvReport(out, same, same, org16) == 0); }) ==
          "address,offset,left,right\r\n");
}

// The text report is written its own fast way; it must give exactly the comparison's
// lines and summary in every state of the two sides, and over a large random pair whose
// lines span many of its buffers.
TEST_CASE("the text report is the comparison's lines and summary")
{
    std::mt19937 random(7);
    Bytes big(1 << 20);
    for (uint8_t& byte : big)
        byte = static_cast<uint8_t>(random());
    Bytes bigChanged = big;
    for (int i = 0; i < 40000; ++i)
        bigChanged[random() % bigChanged.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    bigChanged.resize(bigChanged.size() - 7);
    using Row = coretest::SidesCase;
    const std::vector<Row> rows = {
        {"the small pair", Side::Shown, SmallLeft, Side::Shown, SmallRight},
        {"equal", Side::Shown, SmallLeft, Side::Shown, SmallLeft},
        {"left blanked", Side::Blanked, SmallLeft, Side::Shown, SmallRight},
        {"right blanked, odd size", Side::Shown, SmallLeft, Side::Blanked, SmallRight},
        {"a side never opened", Side::NeverOpened, {}, Side::Shown, SmallRight},
        {"an empty dump", Side::Shown, {}, Side::Shown, SmallLeft},
        {"one byte against three", Side::Shown, {0x01}, Side::Shown, {0x01, 0x02, 0x03}},
        {"a megabyte with 40,000 changed bytes, the right one shorter", Side::Shown, big, Side::Shown, bigChanged},
        {"a megabyte against nothing", Side::Shown, {}, Side::Shown, big},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const auto left = SideOf(row.left, row.leftData);
            const auto right = SideOf(row.right, row.rightData);
            for (TOrganization org : {org8, org16}) {
                CAPTURE(org);
                const DiffLines diff = ReferenceDiff(*left, *right, org);
                std::string expected;
                for (const std::string& line : diff.Lines)
                    expected += line + "\n";
                expected += diff.Summary + "\n";
                int count = -1;
                const std::string text =
                    Written([&](std::ostream& out) { count = WriteTextReport(out, *left, *right, org); });
                CHECK(text == expected);
                CHECK(count == diff.Differing);
                // CSV rows are the same cells.
                const std::string csv =
                    Written([&](std::ostream& out) { count = WriteCsvReport(out, *left, *right, org); });
                CHECK(count == diff.Differing);
                CHECK(Occurrences(csv, "\r\n") == diff.Lines.size() + 1);
            }
        }
    }
}

TEST_CASE("HTML of a small pair: both sides, the rows touched, the differing cells marked")
{
    const TDumpSlot left(SmallLeft), right(SmallRight);
    const TReportSide leftSide{"good <1>.bin", "24cXX: 24c00", "", &left};
    const TReportSide rightSide{"R&D \"bad\" 'b'.hex", "no chip of this size", "EDID, 1 block: checksum right", &right};
    struct Row {
        const char* name;
        TOrganization organization;
        int differing;
        std::string summary;
        Texts addresses;  // the rows shown
        Texts marked;     // the differing cells' texts, row by row, left then right
        Texts headings;
        size_t columns;
    };
    const Row rows[] = {
        {"bytes", org8, 6, "6 bytes differ in 3 ranges.", {"000", "010"},
         {"22", "EE", "FF", "2F", "E0", "F0", "30", "--", "--", "31", "40", "50"},
         {"002 (1 byte), 00E\xE2\x80\x93" "00F (2 bytes), 012\xE2\x80\x93" "014 (3 bytes)"}, 16},
        {"words", org16, 4, "4 words differ in 3 ranges. Values are 16-bit words, high byte first; addresses count words.",
         {"000", "008"}, {"2233", "EEFF", "2F33", "E0F0", "30", "--", "3140", "50"},
         {"001 (1 word), 007 (1 word), 009\xE2\x80\x93" "00A (2 words)"}, 8},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            int count = -1;
            const std::string page =
                Written([&](std::ostream& out) { count = WriteHtmlReport(out, leftSide, rightSide, row.organization); });
            CHECK(count == row.differing);
            CHECK(page.rfind("<!DOCTYPE html>\n", 0) == 0);
            CHECK(page.find("<meta charset=\"utf-8\">") != std::string::npos);
            // Self-contained: nothing to fetch, nothing to run.
            for (const char* outside : {"<script", "http:", "https:", "<link", "@import", "url("})
                CHECK(page.find(outside) == std::string::npos);
            // The names escaped, in the title and the table.
            CHECK(Between(page, "<title>") ==
                  Texts{"Differences: good &lt;1&gt;.bin \xE2\x80\x94 R&amp;D &quot;bad&quot; &#39;b&#39;.hex"});
            CHECK(page.find("<1>") == std::string::npos);
            CHECK(page.find("\"bad\"") == std::string::npos);
            CHECK(SideRow(page, "File") ==
                  Texts{"good &lt;1&gt;.bin", "R&amp;D &quot;bad&quot; &#39;b&#39;.hex"});
            CHECK(SideRow(page, "Size") == Texts{"19 bytes (0x13)", "21 bytes (0x15)"});
            CHECK(SideRow(page, "Chip") == Texts{"24cXX: 24c00", "no chip of this size"});
            CHECK(SideRow(page, "Checksums") ==
                  Texts{"no checksum rule knows this dump", "EDID, 1 block: checksum right"});
            CHECK(Between(page, "<p class=\"summary\">") == Texts{row.summary});
            CHECK(Between(page, "<th class=\"address\" rowspan=\"2\">") == row.addresses);
            CHECK(Between(page, "<td class=\"d\">") == row.marked);
            CHECK(Between(page, "<h2>") == row.headings);
            // Each row of values has a cell per column, each side once.
            CHECK(Occurrences(page, "<td class=\"side\">left</td>") == row.addresses.size());
            CHECK(Occurrences(page, "<td class=\"side\">right</td>") == row.addresses.size());
            CHECK(Occurrences(page, "<td") - Occurrences(page, "<td class=\"side\"") - 8 /* the sides' table */ ==
                  2 * row.addresses.size() * row.columns);
            CHECK(page.find("left out") == std::string::npos);
        }
    }
}

TEST_CASE("HTML of many differences shows the first rows and says what it leaves out")
{
    Bytes leftData(65536);
    for (size_t i = 0; i < leftData.size(); ++i)
        leftData[i] = static_cast<uint8_t>(i * 13);
    Bytes rightData = leftData;
    for (size_t i = 255; i < rightData.size(); i += 256)
        rightData[i] ^= 0xFF;  // 256 ranges of a byte, each in a row of its own
    const TDumpSlot left(leftData), right(rightData);
    TDumpSlot blanked(leftData);
    blanked.Blank();
    const TDumpSlot shortRight(Bytes(leftData.begin(), leftData.begin() + 1000));
    // 64 bytes, every other one changed: 32 ranges of a byte in 4 adjacent rows, one block.
    const TDumpSlot dense(Bytes(leftData.begin(), leftData.begin() + 64));
    Bytes alternate(leftData.begin(), leftData.begin() + 64);
    for (size_t i = 0; i < alternate.size(); i += 2)
        alternate[i] ^= 0x01;
    const TDumpSlot denseChanged(alternate);
    struct Row {
        const char* name;
        const TDumpSlot* left;
        const TDumpSlot* right;
        TOrganization organization;
        int maxRows;
        size_t rows;
        std::string leftOut;  // empty: nothing is left out
        std::string heading;  // the first block's
    };
    const Row rows[] = {
        {"256 scattered bytes, 10 rows", &left, &right, org8, 10, 10,
         "This page shows the first 10 rows of differences. 246 more differing bytes, in 246 ranges from address "
         "0AFF on, are left out. The text and CSV reports list every difference.",
         "00FF (1 byte)"},
        {"256 scattered words, 1 row", &left, &right, org16, 1, 1,
         "This page shows the first 1 row of differences. 255 more differing words, in 255 ranges from address "
         "00FF on, are left out. The text and CSV reports list every difference.",
         "007F (1 word)"},
        {"all of them fit", &left, &right, org8, 256, 256, "", "00FF (1 byte)"},
        {"a blanked side: one long range cut", &blanked, &shortRight, org8, 10, 10,
         "This page shows the first 10 rows of differences. 840 more differing bytes, in 1 range from address "
         "00A0 on, are left out. The text and CSV reports list every difference.",
         "0000\xE2\x80\x93" "03E7 (1000 bytes)"},
        // The block's heading lists only the ranges in the rows shown.
        {"a block of many ranges cut", &dense, &denseChanged, org8, 2, 2,
         "This page shows the first 2 rows of differences. 16 more differing bytes, in 16 ranges from address "
         "020 on, are left out. The text and CSV reports list every difference.",
         "000 (1 byte), 002 (1 byte), 004 (1 byte), 006 (1 byte), 008 (1 byte), 00A (1 byte), 00C (1 byte), "
         "00E (1 byte) and 8 more ranges"},
        {"the same block whole", &dense, &denseChanged, org8, 4, 4, "",
         "000 (1 byte), 002 (1 byte), 004 (1 byte), 006 (1 byte), 008 (1 byte), 00A (1 byte), 00C (1 byte), "
         "00E (1 byte) and 24 more ranges"},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const std::string page = Written([&](std::ostream& out) {
                WriteHtmlReport(out, {"a", "", "", row.left}, {"b", "", "", row.right}, row.organization, row.maxRows);
            });
            CHECK(Occurrences(page, "<th class=\"address\"") == row.rows);
            CHECK(Between(page, "<h2>").at(0) == row.heading);
            // The note stands before the rows.
            if (!row.leftOut.empty())
                CHECK(page.find("<p class=\"left-out\">") < page.find("<section>"));
            CHECK(Between(page, "<p class=\"left-out\">") ==
                  (row.leftOut.empty() ? Texts{} : Texts{row.leftOut}));
            CHECK(page.size() < 2000 + 2000 * row.rows);
            CHECK(page.rfind("</body>\n</html>\n") == page.size() - 16);
        }
    }
}

TEST_CASE("text for HTML is escaped")
{
    const struct {
        const char* text;
        const char* escaped;
    } rows[] = {
        {"plain.bin", "plain.bin"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"&amp;", "&amp;amp;"},
        {"\"q\" 'a'", "&quot;q&quot; &#39;a&#39;"},
        {"\xD0\xB4\xD0\xB0\xD0\xBC\xD0\xBF.bin", "\xD0\xB4\xD0\xB0\xD0\xBC\xD0\xBF.bin"},  // UTF-8 passes as it is
        {"", ""},
    };
    for (const auto& row : rows) {
        CAPTURE(row.text);
        CHECK(HtmlEscaped(row.text) == row.escaped);
    }
}
