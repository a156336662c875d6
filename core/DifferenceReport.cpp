/*
 * Writes the differing cells of two dumps as text lines, CSV rows or an HTML page. The text and
 * CSV writers share one walk over TDifferenceScan, which hands each a cell and two small functions
 * that write the left and right value; the HTML writer works from DifferingRanges instead, groups
 * the ranges into blocks of rows and looks at every cell of the rows shown. All output goes
 * through a TBufferedOut that empties itself when destroyed, so nothing else may write to the
 * stream while a report is running. The Put functions below write raw characters with no
 * terminating zero and return the end, from which the next piece goes on.
 */
#include "DifferenceReport.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "DifferenceList.h"
#include "DifferenceScan.h"
#include "DumpCompare.h"
#include "FieldsReport.h"
#include "HexDigits.h"

namespace {

// Two upper-case hex digits of every byte value, so that a value is two copies, not a
// formatting call.
struct THexPairs {
    // Value v has its digits at 2v and 2v + 1: 0xA5 is 165, so 'A' stands at 330 and '5' at 331.
    // The array is full, with no terminating zero.
    char Digits[512] = {};
    constexpr THexPairs()
    {
        constexpr char hex[] = "0123456789ABCDEF";
        for (int value = 0; value < 256; ++value) {
            Digits[2 * value] = hex[value >> 4];
            Digits[2 * value + 1] = hex[value & 0xF];
        }
    }
};
constexpr THexPairs HexPairs;

char* PutByte(char* at, uint8_t value)
{
    std::memcpy(at, HexPairs.Digits + 2 * value, 2);
    return at + 2;
}

// value in digits upper-case hex digits (digits even or odd, at most 8).
char* PutHex(char* at, uint32_t value, int digits)
{
    // Filled from the right, lowest four bits last, so short values get leading zeros: 0x1F in 3
    // digits is "01F". Bits beyond the asked digits are dropped without notice.
    for (int digit = digits - 1; digit >= 0; --digit, value >>= 4)
        at[digit] = "0123456789ABCDEF"[value & 0xF];
    return at + digits;
}

// A cell's value as the side shows it, in its width; or dashes as wide as the other
// side's value. One of the two is shown: the cell differs.
char* PutShown(char* at, const std::optional<TShownCell>& own, const std::optional<TShownCell>& other)
{
    if (own)
        return PutHex(at, own->Value, 2 * own->Width);
    // Reads other unchecked: a caller must pass two values of which at least one is present, which
    // holds for a differing cell only.
    const int width = 2 * other->Width;
    std::memset(at, '-', static_cast<size_t>(width));
    return at + width;
}

// The report's text gathered a large buffer at a time: one write of the stream per
// 256 KiB, however many lines.
class TBufferedOut {
public:
    explicit TBufferedOut(std::ostream& out) : out_(out), buffer_(Size) {}
    // The last part of a report reaches the stream here, after the writer's return value has been
    // computed.
    ~TBufferedOut() { Flush(); }
    TBufferedOut(const TBufferedOut&) = delete;
    TBufferedOut& operator=(const TBufferedOut&) = delete;

    // Room for up to bytes characters (at most Slack), to be written and then committed
    // with Commit.
    char* Room(size_t bytes)
    {
        // Flushing first keeps the promised room in one piece. The pointer holds only until the
        // next Room, Put or Flush, as each of them may move the write position.
        if (used_ + bytes > buffer_.size())
            Flush();
        return buffer_.data() + used_;
    }
    // Sets the fill level from the pointer itself, so end must come from the latest Room.
    // Characters written but not committed are overwritten by the next text.
    void Commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }
    void Put(const char* text, size_t bytes)
    {
        if (used_ + bytes > buffer_.size())
            Flush();
        // A text larger than the whole buffer goes straight to the stream. The check above has
        // then already flushed what was gathered, so the order of the text is kept.
        if (bytes > buffer_.size()) {
            out_.write(text, static_cast<std::streamsize>(bytes));
            return;
        }
        std::memcpy(buffer_.data() + used_, text, bytes);
        used_ += bytes;
    }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
    TBufferedOut& operator<<(const std::string& text)
    {
        Put(text);
        return *this;
    }
    TBufferedOut& operator<<(const char* text)
    {
        Put(text, std::strlen(text));
        return *this;
    }
    void Flush()
    {
        if (used_ > 0)
            out_.write(buffer_.data(), static_cast<std::streamsize>(used_));
        used_ = 0;
    }

private:
    static constexpr size_t Size = 256 * 1024;
    std::ostream& out_;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

// Addresses as wide as the highest cell's needs, and at least 3 digits.
int AddressDigits(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    // The 1 in the maximum makes the last cell 0 when both sides are empty; without it, -1 would
    // turn into the largest unsigned value and give 8 digits.
    const uint32_t lastCell =
        static_cast<uint32_t>(std::max({left.CellCount(organization), right.CellCount(organization), 1}) - 1);
    int digits = 1;
    // Testing digits < 8 first keeps the shift below 32 bits, where it is defined. 2048 cells end
    // at 0x7FF and need 3 digits, 4097 cells end at 0x1000 and need 4.
    while (digits < 8 && (lastCell >> (4 * digits)) != 0)
        ++digits;
    return std::max(3, digits);
}

// Calls line(at, cell, leftValue, rightValue) for each differing cell, ascending, with room
// for a line of up to 64 characters at at; line returns the line's end. leftValue and
// rightValue write a side's value (or dashes) and return its end. Returns the count.
template <typename TLine>
int EachDifferingLine(TBufferedOut& out, const TDumpSlot& left, const TDumpSlot& right, TOrganization organization,
                      TLine line)
{
    const TDifferenceScan scan(left, right, organization);
    const int plain = scan.PlainCells();
    const int cellBytes = scan.CellBytes();
    // These pointers are read only for cells below plain, so they are never followed when a side
    // shows nothing.
    const uint8_t* a = left.Bytes().data();
    const uint8_t* b = right.Bytes().data();
    int count = 0;
    scan.Each(0, scan.Count(), [&](int cell) {
        // The longest line is a CSV row: 2 + 8 for the address, 12 at most for the offset, 6 for
        // each value, 3 commas and the line end make 39 characters. A longer line format needs a
        // larger number here.
        char* at = out.Room(64);
        if (cell < plain) {
            // Both sides show the cell's bytes whole: its value is its bytes, high byte first.
            const size_t first = static_cast<size_t>(cell) * static_cast<size_t>(cellBytes);
            // Makes the writer of one side's value. Under 16-bit, cell 3 is bytes 6 and 7, written
            // in that order.
            auto value = [&](const uint8_t* bytes) {
                return [bytes, first, cellBytes](char* to) {
                    to = PutByte(to, bytes[first]);
                    return cellBytes == 2 ? PutByte(to, bytes[first + 1]) : to;
                };
            };
            at = line(at, cell, value(a), value(b));
        } else {
            // From here on a side may show nothing, or only the first byte of a word, so ShownCell
            // decides. Each writer also gets the other side's value, for the width of its dashes.
            const std::optional<TShownCell> l = ShownCell(left, organization, cell);
            const std::optional<TShownCell> r = ShownCell(right, organization, cell);
            // The writers differ in type between the two branches, which is why the callers' line
            // functions take them as auto.
            at = line(
                at, cell, [&](char* to) { return PutShown(to, l, r); }, [&](char* to) { return PutShown(to, r, l); });
        }
        out.Commit(at);
        ++count;
        // Returning false would end the scan at this cell.
        return true;
    });
    return count;
}

}  // namespace

int WriteTextReport(std::ostream& out, const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    TBufferedOut buffer(out);
    const int digits = AddressDigits(left, right, organization);
    // The lines have to be written before the summary, as the walk that writes them also yields
    // the count the summary needs.
    const int count =
        EachDifferingLine(buffer, left, right, organization, [digits](char* at, int cell, auto l, auto r) {
            at = PutHex(at, static_cast<uint32_t>(cell), digits);
            *at++ = ' ';
            at = l(at);
            *at++ = ' ';
            at = r(at);
            *at++ = '\n';
            return at;
        });
    buffer << DiffSummary(left, right, organization, count) << "\n";
    return count;
}

int WriteCsvReport(std::ostream& out, const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    TBufferedOut buffer(out);
    // Written before the scan, so a report without differences still holds its header line.
    buffer << "address,offset,left,right\r\n";
    const int digits = AddressDigits(left, right, organization);
    const int cellBytes = CellBytes(organization);
    // A side with no value there leaves its field empty, not dashes.
    auto field = [](char* at, auto value) {
        // The value is written two characters in, leaving space for "0x". A hex digit is never
        // '-', so a dash there means the side has no value; returning start lets the comma or line
        // end that follows overwrite the dashes.
        char* const start = at;
        at = value(at + 2);
        if (start[2] == '-')
            return start;
        std::memcpy(start, "0x", 2);
        return at;
    };
    return EachDifferingLine(buffer, left, right, organization, [&](char* at, int cell, auto l, auto r) {
        std::memcpy(at, "0x", 2);
        at = PutHex(at + 2, static_cast<uint32_t>(cell), digits);
        *at++ = ',';
        // The byte offset, not the cell address: word 0x10 stands at offset 32. The product is
        // taken in 64 bits, and even twice the largest int has only 10 digits, so 12 characters
        // suffice.
        at = std::to_chars(at, at + 12, static_cast<int64_t>(cell) * cellBytes).ptr;
        *at++ = ',';
        at = field(at, l);
        *at++ = ',';
        at = field(at, r);
        *at++ = '\r';
        *at++ = '\n';
        return at;
    });
}

// Goes through the text once, so the & of an entity just added is not escaped again. Bytes of
// multi-byte UTF-8 characters match no case and pass unchanged.
std::string HtmlEscaped(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

namespace {

// The class names here are the ones WriteHtmlReport writes into its tags, so a name has to change
// in both places. In print, the thead rule repeats the column heads on each page of a long table.
const char* const PageStyle = R"css(
body { font-family: sans-serif; color: #000; background: #fff; margin: 1.5em; }
h1 { font-size: 1.4em; margin: 0 0 .6em; }
h2 { font-size: 1em; margin: 1.2em 0 .3em; }
table { border-collapse: collapse; }
table.sides th, table.sides td, table.fields th, table.fields td { border: 1px solid #999; padding: .2em .7em; text-align: left; vertical-align: top; }
table.sides td { word-break: break-all; }
table.rows { font-family: monospace, monospace; }
table.rows th, table.rows td { border: 1px solid #ccc; padding: .1em .35em; text-align: center; }
table.rows thead th { background: #eee; }
table.rows th.address { text-align: right; }
table.rows td.side { font-family: sans-serif; font-size: .85em; color: #555; }
table.rows tr.right td, table.rows tr.right th { border-bottom: 2px solid #999; }
td.d { background: #ffd6d6; color: #f00; font-weight: bold; }
p.summary { font-weight: bold; }
p.left-out { border: 2px solid #000; padding: .5em; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
@media print {
  body { margin: 0; }
  section { break-inside: avoid; }
  thead { display: table-header-group; }
}
)css";

// Zero takes the plural: "0 ranges", "1 range", "2 ranges".
std::string Count(int count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A run of adjacent rows that differing ranges touch: ranges [firstRange, endRange).
struct TBlock {
    size_t FirstRange = 0;
    size_t EndRange = 0;
    // Rows count from the start of the dump, and LastRow is included, unlike EndRange.
    int FirstRow = 0;
    int LastRow = 0;
};

}  // namespace

int WriteHtmlReport(std::ostream& out, const TReportSide& leftSide, const TReportSide& rightSide,
                    TOrganization organization, int maxRows)
{
    // Stands in for a side without a dump, so that the code below can use references throughout.
    // It has to live as long as they do.
    const TDumpSlot none;
    const TDumpSlot& left = leftSide.Dump ? *leftSide.Dump : none;
    const TDumpSlot& right = rightSide.Dump ? *rightSide.Dump : none;
    const std::vector<TDifferenceRange> ranges = DifferingRanges(left, right, organization);
    // Counted over the whole dump, so the summary and the return value do not depend on maxRows.
    const int differing = DifferingCellCount(left, right, organization);
    const bool words = organization == org16;
    const int rowCells = words ? RowBytes / 2 : RowBytes;
    const int digits = AddressDigits(left, right, organization);
    const char* const unitOne = words ? "word" : "byte";
    const char* const unitMany = words ? "words" : "bytes";

    TBufferedOut page(out);
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Differences: "
         << HtmlEscaped(leftSide.Name) << " \xE2\x80\x94 " << HtmlEscaped(rightSide.Name) << "</title>\n<style>"
         << PageStyle << "</style>\n</head>\n<body>\n<h1>Differences</h1>\n";

    // Both sides, side by side.
    page << "<table class=\"sides\">\n<tr><th></th><th>Left</th><th>Right</th></tr>\n";
    auto sideRow = [&page](const char* label, const std::string& l, const std::string& r) {
        page << "<tr><th>" << label << "</th><td>" << l << "</td><td>" << r << "</td></tr>\n";
    };
    auto size = [](const TReportSide& side) {
        if (!side.Dump || !side.Dump->Loaded())
            return std::string("not opened");
        const int bytes = side.Dump->Count();
        return Count(bytes, "byte", "bytes") + " (0x" + Hex(static_cast<uint32_t>(bytes), 1) + ")" +
               (side.Dump->Blanked() ? ", cleared" : "");
    };
    auto checksum = [](const TReportSide& side) {
        return side.Checksum.empty() ? std::string("no checksum rule knows this dump") : HtmlEscaped(side.Checksum);
    };
    sideRow("File", HtmlEscaped(leftSide.Name), HtmlEscaped(rightSide.Name));
    sideRow("Size", size(leftSide), size(rightSide));
    sideRow("Chip", HtmlEscaped(leftSide.ChipKinds), HtmlEscaped(rightSide.ChipKinds));
    sideRow("Checksums", checksum(leftSide), checksum(rightSide));
    page << "</table>\n";

    // What the differing bytes mean, where either side is a dump whose fields are known.
    auto fields = [](const TReportSide& side) {
        // A side without a loaded dump yields no fields and is never handed to DecodeFields.
        return side.Dump && side.Dump->Loaded() ? DecodeFields(side.Dump->Bytes()) : std::nullopt;
    };
    page << FieldDifferencesHtml(fields(leftSide), fields(rightSide));

    page << "<p class=\"summary\">"
         << (differing == 0 ? std::string("No ") + unitMany + " differ."
                            : Count(differing, unitOne, unitMany) + (differing == 1 ? " differs" : " differ") +
                                  " in " + Count(static_cast<int>(ranges.size()), "range", "ranges") + ".")
         << (words ? " Values are 16-bit words, high byte first; addresses count words." : "") << "</p>\n";

    // The rows the ranges touch, adjacent rows together.
    std::vector<TBlock> blocks;
    // Relies on the ranges being ascending. A range joins the last block when it starts in that
    // block's rows or the one right after: with 16 cells a row, 0x0E to 0x11 touches rows 0 and 1,
    // and 0x25 in row 2 joins them, but 0x45 in row 4 opens a new block.
    for (size_t index = 0; index < ranges.size(); ++index) {
        const int firstRow = ranges[index].First / rowCells;
        const int lastRow = ranges[index].Last / rowCells;
        if (!blocks.empty() && firstRow <= blocks.back().LastRow + 1) {
            blocks.back().EndRange = index + 1;
            blocks.back().LastRow = std::max(blocks.back().LastRow, lastRow);
        } else {
            blocks.push_back(TBlock{index, index + 1, firstRow, lastRow});
        }
    }

    // Both ends are included: First 0x1F0 and Last 0x1F3 give "1F0–1F3 (4 bytes)". A single cell
    // names its address once.
    auto rangeText = [&](const TDifferenceRange& range) {
        std::string text = Hex(static_cast<uint32_t>(range.First), digits);
        if (range.Last != range.First)
            text += "\xE2\x80\x93" + Hex(static_cast<uint32_t>(range.Last), digits);
        return text + " (" + Count(range.Count(), unitOne, unitMany) + ")";
    };
    // Built once and repeated for every block. The empty second head stands over the column that
    // says left or right.
    std::string header = "<thead><tr><th>Address</th><th></th>";
    for (int column = 0; column < rowCells; ++column)
        header += "<th>" + Hex(static_cast<uint32_t>(column), 1) + "</th>";
    header += "</tr></thead>\n";

    // The blocks the row limit lets in, the last one perhaps cut short with the range it cuts.
    int rowsLeft = std::max(maxRows, 0);
    size_t shownBlocks = 0;
    int shownEnd = 0;  // the cells below this are all shown
    for (TBlock& block : blocks) {
        if (rowsLeft == 0)
            break;
        // Cuts the block in place. At least one row is left here, so LastRow never falls below
        // FirstRow. With 5 rows allowed and blocks of rows 0 to 2 and 10 to 15, the second ends at
        // row 11 and, at 16 cells a row, shownEnd is 192.
        block.LastRow = std::min(block.LastRow, block.FirstRow + rowsLeft - 1);
        rowsLeft -= block.LastRow - block.FirstRow + 1;
        shownEnd = (block.LastRow + 1) * rowCells;
        const size_t after = RangeIndexAt(ranges, shownEnd);
        // after is the first range reaching shownEnd or beyond. If it starts before shownEnd, some
        // of its cells are shown, so it stays in the block's heading: with shownEnd 192, a range
        // 184 to 199 is kept, one from 195 on is not.
        block.EndRange = std::min(block.EndRange, after + (after < ranges.size() && ranges[after].First < shownEnd));
        ++shownBlocks;
    }

    // What the row limit leaves out, said before the rows, where a reader sees it.
    if (!ranges.empty() && ranges.back().Last >= shownEnd) {
        const size_t firstLeft = RangeIndexAt(ranges, shownEnd);
        int cellsLeft = 0;
        // A range cut by the limit counts only with its hidden cells: 184 to 199 with shownEnd 192
        // adds 200 - 192 = 8. It still counts as one of the ranges left out, though its start is
        // on the page.
        for (size_t index = firstLeft; index < ranges.size(); ++index)
            cellsLeft += ranges[index].Last + 1 - std::max(ranges[index].First, shownEnd);
        const size_t rangesLeft = ranges.size() - firstLeft;
        page << "<p class=\"left-out\">This page shows the first " << Count(maxRows, "row", "rows")
             << " of differences. " << Count(cellsLeft, std::string("more differing ") + unitOne, std::string("more differing ") + unitMany)
             << ", in " << Count(static_cast<int>(rangesLeft), "range", "ranges") << " from address "
             << Hex(static_cast<uint32_t>(std::max(ranges[firstLeft].First, shownEnd)), digits)
             << " on, are left out. The text and CSV reports list every difference.</p>\n";
    }

    // Stops at shownBlocks, as the blocks after it were never fitted to the row limit.
    for (size_t index = 0; index < shownBlocks; ++index) {
        const TBlock& block = blocks[index];
        page << "<section>\n<h2>";
        // The heading spells out at most 8 ranges: a block with 11 lists 8, then "and 3 more
        // ranges".
        const size_t listed = std::min<size_t>(block.EndRange - block.FirstRange, 8);
        for (size_t range = block.FirstRange; range < block.FirstRange + listed; ++range)
            page << (range > block.FirstRange ? ", " : "") << rangeText(ranges[range]);
        if (block.EndRange - block.FirstRange > listed)
            page << " and "
                 << Count(static_cast<int>(block.EndRange - block.FirstRange - listed), "more range", "more ranges");
        page << "</h2>\n<table class=\"rows\">\n" << header << "<tbody>\n";
        for (int row = block.FirstRow; row <= block.LastRow; ++row) {
            const int first = row * rowCells;
            // Each dump row becomes two table rows. The address cell of the left one spans both,
            // so the right one must not write its own, or its values would shift by a column.
            for (int side = 0; side < 2; ++side) {
                const TDumpSlot& dump = side == 0 ? left : right;
                if (side == 0)
                    page << "<tr class=\"left\"><th class=\"address\" rowspan=\"2\">"
                         << Hex(static_cast<uint32_t>(first), digits) << "</th><td class=\"side\">left</td>";
                else
                    page << "<tr class=\"right\"><td class=\"side\">right</td>";
                for (int cell = first; cell < first + rowCells; ++cell) {
                    const std::optional<TShownCell> shown = ShownCell(dump, organization, cell);
                    const std::optional<TShownCell> other = ShownCell(side == 0 ? right : left, organization, cell);
                    // Asked for each cell, since a row also holds equal cells around and between
                    // its ranges.
                    const bool differs = CellDiffers(left, right, organization, cell);
                    // As in the text report: dashes as wide as the other side's value.
                    char text[16];
                    // PutShown is used only for a differing cell, where one side surely has a
                    // value. A cell neither side shows, as past the end of the data in the last
                    // row, leaves end at text and so an empty table cell.
                    char* end = differs ? PutShown(text, shown, other)
                                        : shown ? PutHex(text, shown->Value, 2 * shown->Width) : text;
                    page << (differs ? "<td class=\"d\">" : "<td>");
                    // Put by length, as text has no terminating zero.
                    page.Put(text, static_cast<size_t>(end - text));
                    page << "</td>";
                }
                page << "</tr>\n";
            }
        }
        page << "</tbody>\n</table>\n</section>\n";
    }
    page << "</body>\n</html>\n";
    // Includes the cells that the row limit kept off the page.
    return differing;
}
