// The one rule for "differs", from the two sides' documents, in every state a side can
// be in, and the comparison that --diff prints by it.

#include <doctest/doctest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "Comparison.h"
#include "DumpCompare.h"

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;
using Cells = std::vector<int>;
using coretest::DiffLines;
using coretest::ReferenceDiff;
using coretest::Sample;
using coretest::Side;
using coretest::SideOf;

// Each row is checked in both orders of the sides, cell by cell, and through the jumps. One table
// therefore holds the list, the count, the single-cell answer and the wrap-around to the same
// expectation, and a change to one of these functions that leaves the others behind shows up here.
TEST_CASE("which cells differ, in each state of the two sides")
{
    struct Row {
        const char* name;
        Side left;
        Bytes leftData;
        Side right;
        Bytes rightData;
        TOrganization organization;
        // The cells of the longer shown side, where an odd last byte makes a 16-bit cell of its
        // own: 5 bytes against 4 under org16 give 3. It is 0 when either side was never opened or
        // when both are blanked, since there is then nothing to set against anything.
        int compared;      // ComparedCells
        // Cell addresses, not byte offsets, in ascending order. The jump checks below take the
        // front as the first difference and the back as the last, so a row listed out of order
        // would fail there.
        Cells differing;   // DifferingCells
    };
    // The two differ at bytes 1 and 3. As bytes that is cells 1 and 3; as words it is 0x0102
    // against 0x0109 and 0x0304 against 0x0308, so cells 0 and 1. No byte is shared with a
    // neighbouring cell, so the same data give different lists per organization.
    const Bytes a{1, 2, 3, 4};
    const Bytes b{1, 9, 3, 8};
    // An opened but empty side is not the same state as one never opened: the first makes each
    // value of the other side differ, the second leaves nothing compared. Rows for both are needed
    // to keep the two apart.
    const std::vector<Row> rows = {
        {"both shown, bytes", Side::Shown, a, Side::Shown, b, org8, 4, {1, 3}},
        {"both shown, words", Side::Shown, a, Side::Shown, b, org16, 2, {0, 1}},
        {"both shown, equal", Side::Shown, a, Side::Shown, a, org8, 4, {}},
        {"left blanked: every right value against a blank", Side::Blanked, a, Side::Shown, a, org8, 4, {0, 1, 2, 3}},
        {"right blanked, words", Side::Shown, a, Side::Blanked, b, org16, 2, {0, 1}},
        {"both blanked", Side::Blanked, a, Side::Blanked, b, org8, 0, {}},
        {"left never opened", Side::NeverOpened, {}, Side::Shown, b, org8, 0, {}},
        {"right never opened", Side::Shown, a, Side::NeverOpened, {}, org16, 0, {}},
        {"neither opened", Side::NeverOpened, {}, Side::NeverOpened, {}, org8, 0, {}},
        {"one never opened, the other blanked", Side::Blanked, a, Side::NeverOpened, {}, org8, 0, {}},
        {"opened with nothing in it: every value of the other differs", Side::Shown, {}, Side::Shown, a, org8, 4,
         {0, 1, 2, 3}},
        {"sizes differ: cells only one side holds differ", Side::Shown, {1, 2}, Side::Shown, {1, 2, 3, 4, 5, 6}, org8,
         6, {2, 3, 4, 5}},
        {"sizes differ, words", Side::Shown, {1, 2, 3, 4, 5, 6}, Side::Shown, {1, 2}, org16, 3, {1, 2}},
        // Under 16-bit the last cell of a dump of odd length shows its one byte, and is
        // compared like any other cell.
        {"16-bit, odd last bytes that differ", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 9}, org16, 2, {1}},
        {"16-bit, odd last bytes alike", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 3}, org16, 2, {}},
        {"16-bit, only the odd byte differs among words", Side::Shown, {1, 2, 3, 4, 5}, Side::Shown, {1, 2, 3, 4, 6},
         org16, 3, {2}},
        {"16-bit, the odd byte of the longer side", Side::Shown, {1, 2, 3, 4, 5}, Side::Shown, {1, 2, 3, 4}, org16, 3,
         {2}},
        // A byte alone against a word is never alike, even where the word's value equals
        // the byte's (0x0005) or its high byte is that byte (0x0500).
        {"16-bit, an odd byte against a word of its value", Side::Shown, {1, 2, 5}, Side::Shown, {1, 2, 0, 5}, org16, 2,
         {1}},
        {"16-bit, an odd byte against a word it begins", Side::Shown, {1, 2, 5}, Side::Shown, {1, 2, 5, 0}, org16, 2,
         {1}},
        {"8-bit, odd last bytes that differ", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 9}, org8, 3, {2}},
        {"16-bit, odd last byte of a blanked side", Side::Blanked, {1, 2, 3}, Side::Shown, {1, 2, 9}, org16, 2, {0, 1}},
        {"16-bit, a single byte against a blanked side", Side::Shown, {7}, Side::Blanked, {7}, org16, 1, {0}},
    };
    for (const Row& row : rows) {
        // doctest runs the test case again for each subcase and tells them apart by name and place
        // in the source. All rows share one place, so each needs a name of its own; a repeated
        // name would leave the later row unrun.
        SUBCASE(row.name)
        {
            // The helper turns a state and its bytes into a slot. The result is dereferenced at
            // each use, so it has to outlive the checks of this subcase.
            const auto left = SideOf(row.left, row.leftData);
            const auto right = SideOf(row.right, row.rightData);
            const TOrganization org = row.organization;
            CHECK(ComparedCells(*left, *right, org) == row.compared);
            CHECK(DifferingCells(*left, *right, org) == row.differing);
            // The rule is the same seen from either side.
            CHECK(DifferingCells(*right, *left, org) == row.differing);
            CHECK(ComparedCells(*right, *left, org) == row.compared);
            // Cell by cell, and never past what is compared.
            for (int address = -2; address < row.compared + 4; ++address) {
                CAPTURE(address);
                // The addresses begin at -2 and run four past the compared count, so the expected
                // answer there is false: no list holds a negative cell or one beyond the count.
                // This holds the single-cell answer to its limits as well as to the list.
                const bool listed = std::find(row.differing.begin(), row.differing.end(), address) != row.differing.end();
                CHECK(CellDiffers(*left, *right, org, address) == listed);
            }
            // F6 from the start reaches the first differing cell, odd byte included, and
            // Shift+F6 from there goes round to the last.
            const int first = row.differing.empty() ? -1 : row.differing.front();
            // With no differing cell both ends are -1, which is also what a jump returns when it
            // finds nothing, so the two checks below need no separate branch for equal or
            // uncompared sides.
            const int last = row.differing.empty() ? -1 : row.differing.back();
            CHECK(NextDifference(*left, *right, org, -1, true) == first);
            // For the list {1, 3} the step back from 1 finds cell 0 alike, goes round the start
            // and lands on 3. With a single differing cell it returns to that cell, so first and
            // last are then the same.
            CHECK(NextDifference(*left, *right, org, first, false) == last);
        }
    }
}

TEST_CASE("the value a side shows")
{
    using Shown = std::optional<TShownCell>;
    // Three bytes give three 8-bit cells but two 16-bit ones. The first byte of a pair is the high
    // one, so the words read 0x1234 and then 0x56 alone.
    TDumpSlot slot(Bytes{0x12, 0x34, 0x56});
    struct Row {
        TOrganization organization;
        int address;
        // The second member of the cell is its width in bytes. It is part of the comparison, which
        // is how a lone 0x56 stays distinct from a word 0x0056.
        Shown cell;
    };
    const Row rows[] = {
        {org8, 0, TShownCell{0x12, 1}},
        {org8, 2, TShownCell{0x56, 1}},
        {org8, 3, std::nullopt},
        {org8, -1, std::nullopt},
        {org16, 0, TShownCell{0x1234, 2}},
        {org16, 1, TShownCell{0x56, 1}},  // the odd last byte, alone
        {org16, 2, std::nullopt},
        {org16, -1, std::nullopt},
    };
    for (const Row& row : rows) {
        CAPTURE(row.organization);
        CAPTURE(row.address);
        CHECK(ShownCell(slot, row.organization, row.address) == row.cell);
    }
    // Blanking hides the values without dropping them: the same cells answer nothing now and
    // return with their old values after Show, with no data loaded in between.
    slot.Blank();
    CHECK(!ShownCell(slot, org8, 0));
    CHECK(!ShownCell(slot, org16, 1));
    slot.Show();
    CHECK(ShownCell(slot, org8, 0) == Shown(TShownCell{0x12, 1}));
    // A slot built without data also shows nothing, even at address 0, in either organization.
    CHECK(!ShownCell(TDumpSlot(), org8, 0));
    CHECK(!ShownCell(TDumpSlot(), org16, 0));
}

// CLEAR on one of two 256-byte dumps: the other side's 256 values are marked against the
// blanks, and nothing past them is counted, marked or stepped to.
TEST_CASE("CLEAR on two 256-byte dumps")
{
    Bytes leftData(256), rightData(256);
    for (int i = 0; i < 256; ++i) {
        leftData[size_t(i)] = uint8_t(i);
        // Only multiples of 16 are raised by one, from 0 becoming 1 to 240 becoming 241, so no
        // value wraps past 255 and exactly 16 cells differ.
        rightData[size_t(i)] = uint8_t(i % 16 == 0 ? i + 1 : i);  // 16 cells differ
    }
    TDumpSlot left(leftData);
    TDumpSlot right(rightData);
    // Establishes the starting point before anything is blanked. The last check of this test
    // expects the same 16 again, which shows that blanking and showing leave the bytes as they
    // were.
    REQUIRE(DifferingCells(left, right, org8).size() == 16);

    left.Blank();
    for (TOrganization org : {org8, org16}) {
        // 256 bytes make 128 words, so under org16 the addresses 128 to 255 already lie past the
        // data, though they would be inside it under org8.
        const int cells = org == org8 ? 256 : 128;
        CAPTURE(cells);
        Cells all;
        // With one side blank, all the cells of the other count as differing, including the 240
        // whose hidden bytes are equal.
        for (int i = 0; i < cells; ++i)
            all.push_back(i);
        CHECK(ComparedCells(left, right, org) == cells);
        CHECK(DifferingCells(left, right, org) == all);
        std::vector<int> past;
        for (int address = cells; address < 4096; ++address)
            past.push_back(address);
        // Addresses around the largest dump in both organizations, and the largest int. Turning
        // INT_MAX into a byte offset by doubling it would overflow an int, so an address has to be
        // held against the limits before such arithmetic.
        for (int address : {MaxDumpBytes / 2 - 1, MaxDumpBytes - 1, MaxDumpBytes, INT_MAX})
            past.push_back(address);
        // Reports only on failure, so thousands of addresses do not add thousands of passed
        // checks, and FAIL_CHECK lets the loop go on to name any further address that is wrong.
        for (int address : past)
            if (CellDiffers(left, right, org, address))
                FAIL_CHECK("cell ", address, " past the data differs");
        // F6 goes round within the data.
        CHECK(NextDifference(left, right, org, cells - 1, true) == 0);
        // Since all cells differ here, a jump moves to the direct neighbour, and the only thing
        // left to get wrong is the turn at the ends: back from 0 is the last cell, 255 or 127.
        CHECK(NextDifference(left, right, org, 0, false) == cells - 1);
        CHECK(NextDifference(left, right, org, 5, true) == 6);
        // 0x7FF is 2047, beyond the data in both organizations. Going forward from there wraps to
        // 0; going back enters at the last cell and not at 2046.
        CHECK(NextDifference(left, right, org, 0x7FF, true) == 0);
        CHECK(NextDifference(left, right, org, 0x7FF, false) == cells - 1);
        CHECK(NextDifference(left, right, org, -1, true) == 0);
        // The left side's data are still there, and no longer compared.
        CHECK(left.Bytes() == leftData);
    }

    right.Blank();
    // Two blanks have nothing to compare, so a jump returns -1 from a position inside the former
    // data as well as from cell 0.
    CHECK(ComparedCells(left, right, org8) == 0);
    CHECK(DifferingCells(left, right, org8).empty());
    CHECK(NextDifference(left, right, org8, 0, true) == -1);
    CHECK(NextDifference(left, right, org16, 10, false) == -1);
    CHECK(!CellDiffers(left, right, org8, 0));

    // Shown again, the two compare as they did.
    left.Show();
    right.Show();
    CHECK(DifferingCells(left, right, org8).size() == 16);
}

TEST_CASE("the next difference, forward and back, round the ends")
{
    // Equal zeros except at cells 3 and 10, which leaves equal stretches before, between and after
    // the two for the jumps to pass over.
    Bytes leftData(32, 0), rightData(32, 0);
    rightData[3] = 1;
    rightData[10] = 1;
    const TDumpSlot left(leftData);
    const TDumpSlot right(rightData);
    struct Row {
        // The starting cell itself is looked at last: from 3 forward the answer is 10, and from 10
        // forward the search wraps to 3. A start outside the data is allowed on either side, such
        // as -1 for no position yet or 100 beyond the 32 cells.
        int from;
        bool forward;
        int next;
    };
    // Both directions accept the same out-of-range starts. Forward from 100 wraps to the first
    // difference, 3, while back from 100 meets the last one, 10; back from -1 wraps to 10 too.
    const Row rows[] = {
        {-1, true, 3},  {0, true, 3},   {3, true, 10},  {9, true, 10},  {10, true, 3}, {31, true, 3},
        {100, true, 3}, {4, false, 3},  {3, false, 10}, {11, false, 10}, {0, false, 10}, {100, false, 10},
        {-1, false, 10},
    };
    for (const Row& row : rows) {
        CAPTURE(row.from);
        CAPTURE(row.forward);
        CHECK(NextDifference(left, right, org8, row.from, row.forward) == row.next);
    }
    // One difference alone: round to itself.
    Bytes one(32, 0);
    one[7] = 5;
    const TDumpSlot single(one);
    // The start is included once the search has gone all the way round. If it were left out, the
    // only difference would be unreachable from its own position and the jump would return -1.
    CHECK(NextDifference(left, single, org8, 7, true) == 7);
    CHECK(NextDifference(left, single, org8, 7, false) == 7);
    // A slot against itself has no difference, so the full round ends with -1 and does not return
    // the start.
    CHECK(NextDifference(left, left, org8, 0, true) == -1);
}

TEST_CASE("differing cells, one line each, and the summary")
{
    // The expected output is given as whole text, so spacing, digits, placeholders and singular or
    // plural are all part of what is checked.
    struct Row {
        const char* name;
        Bytes left, right;
        // Chooses the organization and with it the unit named in the summary: words for org16,
        // bytes for org8.
        bool words;
        Lines lines;
        std::string summary;
    };
    // b is copied from a while both are still equal; only the changes after this line separate
    // them.
    Bytes a(128, 0x11), b = a;
    // Byte 5 is the low byte of word 2, which gives 1111 against 1122. Byte 127 is the low byte of
    // word 63, printed as 03F.
    b[5] = 0x22;
    b[127] = 0x00;
    Bytes big(2048, 0xFF), big2 = big;
    big2[0x7FE] = 0x12;
    Bytes c32(4096, 0xFF), c32b = c32;
    c32b[3000] = 0x12;
    // Two bytes past 1 MiB, so the highest byte address is 0x100001, six digits, while the highest
    // word address is 0x80000, five. Byte 0xFFFFF falls in word 0x7FFFF, and both of its addresses
    // are padded to the width of the highest cell.
    Bytes mib(1024 * 1024 + 2, 0x00), mib2 = mib;
    mib2[0xFFFFF] = 0x34;
    mib2[0x100001] = 0x56;
    // A missing cell is drawn as wide as the value facing it: two dashes against a byte, four
    // against a word. Under org16 a lone odd byte prints two digits, so 03 against 0003 is still a
    // difference. Addresses have at least three digits, as 000 in a one-byte dump shows.
    const std::vector<Row> rows = {
        {"same bytes", a, a, false, {}, "0 bytes differ; left 128 bytes (93cXX: 93c46, 24cXX: 24c01), right 128 bytes (93cXX: 93c46, 24cXX: 24c01)"},
        {"two bytes", a, b, false, {"005 11 22", "07F 11 00"},
         "2 bytes differ; left 128 bytes (93cXX: 93c46, 24cXX: 24c01), right 128 bytes (93cXX: 93c46, 24cXX: 24c01)"},
        {"the same in words", a, b, true, {"002 1111 1122", "03F 1111 1100"},
         "2 words differ; left 128 bytes (93cXX: 93c46, 24cXX: 24c01), right 128 bytes (93cXX: 93c46, 24cXX: 24c01)"},
        {"one byte at the top of 2048", big, big2, false, {"7FE FF 12"},
         "1 byte differs; left 2048 bytes (93cXX: 93c86, 24cXX: 24c16, 95xxx SPI: 95160), right 2048 bytes (93cXX: 93c86, 24cXX: 24c16, 95xxx SPI: 95160)"},
        {"4096 bytes differing at byte 3000", c32, c32b, false, {"BB8 FF 12"},
         "1 byte differs; left 4096 bytes (24cXX: 24c32, 95xxx SPI: 95320), right 4096 bytes (24cXX: 24c32, 95xxx SPI: 95320)"},
        {"4097 bytes, a cell only one side holds at 0x1000", Bytes(4096, 0), Bytes(4097, 0), false, {"1000 -- 00"},
         "1 byte differs; left 4096 bytes (24cXX: 24c32, 95xxx SPI: 95320), right 4097 bytes (no chip of this size)"},
        {"addresses as wide as the highest cell's", mib, mib2, false, {"0FFFFF 00 34", "100001 00 56"},
         "2 bytes differ; left 1048578 bytes (no chip of this size), right 1048578 bytes (no chip of this size)"},
        {"wide addresses in words", mib, mib2, true, {"7FFFF 0000 0034", "80000 0000 0056"},
         "2 words differ; left 1048578 bytes (no chip of this size), right 1048578 bytes (no chip of this size)"},
        {"cells only one side holds", {1, 2}, {1, 2, 3, 4}, false, {"002 -- 03", "003 -- 04"},
         "2 bytes differ; left 2 bytes (no chip of this size), right 4 bytes (no chip of this size)"},
        {"words where the left side is longer", {1, 2, 3, 4}, {1, 2}, true, {"001 0304 ----"},
         "1 word differs; left 4 bytes (no chip of this size), right 2 bytes (no chip of this size)"},
        {"an odd last byte in words", {1, 2, 3}, {1, 2, 9}, true, {"001 03 09"},
         "1 word differs; left 3 bytes (no chip of this size), right 3 bytes (no chip of this size)"},
        {"an odd last byte against a word", {1, 2, 3}, {1, 2, 0, 3}, true, {"001 03 0003"},
         "1 word differs; left 3 bytes (no chip of this size), right 4 bytes (no chip of this size)"},
        {"an odd last byte only the left holds", {1, 2, 3}, {1, 2}, true, {"001 03 --"},
         "1 word differs; left 3 bytes (no chip of this size), right 2 bytes (no chip of this size)"},
        {"an odd last byte only the right holds", {}, {0xAB}, true, {"000 -- AB"},
         "1 word differs; left 0 bytes (no chip of this size), right 1 byte (no chip of this size)"},
        {"an odd last byte alike", {1, 2, 3}, {1, 2, 3}, true, {},
         "0 words differ; left 3 bytes (no chip of this size), right 3 bytes (no chip of this size)"},
        {"an odd last byte is a byte", {1, 2, 3}, {1, 2, 9}, false, {"002 03 09"},
         "1 byte differs; left 3 bytes (no chip of this size), right 3 bytes (no chip of this size)"},
        {"an empty dump", {}, {7}, false, {"000 -- 07"},
         "1 byte differs; left 0 bytes (no chip of this size), right 1 byte (no chip of this size)"},
        {"16 bytes and one", Bytes(16, 0), Bytes(1, 0), false, Lines{},
         ""},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TDumpSlot left(row.left);
            const TDumpSlot right(row.right);
            const DiffLines diff = ReferenceDiff(left, right, row.words ? org16 : org8);
            // An empty expected summary marks the one row whose lines are not spelled out. That
            // row is checked by its number of lines, its first line and its full summary.
            if (row.summary.empty()) {
                // 15 cells only the left holds.
                CHECK(diff.Lines.size() == 15);
                CHECK(diff.Lines.front() == "001 00 --");
                CHECK(diff.Summary ==
                      "15 bytes differ; left 16 bytes (24cXX: 24c00), right 1 byte (no chip of this size)");
                CHECK(diff.Differing == 15);
                // Leaves this turn of the loop, because the checks below would compare the real
                // output with the row's empty placeholders.
                continue;
            }
            CHECK(diff.Lines == row.lines);
            CHECK(diff.Summary == row.summary);
            // The count is also checked against the number of lines, so the two cannot drift
            // apart: one line stands for one differing cell.
            CHECK(diff.Differing == static_cast<int>(row.lines.size()));
        }
    }
}

namespace {

// The rows (of RowBytes bytes) holding a cell that CellDiffers finds differing, row by row,
// under the organization.
std::vector<bool> RowsByCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization org, int rows)
{
    std::vector<bool> differs(static_cast<size_t>(rows), false);
    // A row spans the same bytes in either organization, so it has half as many cells in words.
    // Byte 0x13 is cell 19 and 19 / 16 gives row 1; as word 9, 9 / 8 gives row 1 as well.
    const int cellsPerRow = org == org8 ? RowBytes : RowBytes / 2;
    // Goes through the cells one at a time with no shortcut, which makes the result an independent
    // measure for the faster row count.
    for (int address = 0; address < rows * cellsPerRow; ++address)
        if (CellDiffers(left, right, org, address))
            differs[static_cast<size_t>(address / cellsPerRow)] = true;
    return differs;
}

}  // namespace

// The differing rows a scroll bar sums agree with the cells the rule marks, in every state
// of the two sides, under both organizations, over any range of rows.
TEST_CASE("differing rows agree with differing cells")
{
    struct Row {
        const char* name;
        Side left;
        Bytes leftData;
        Side right;
        Bytes rightData;
        int differingRows;  // in all
    };
    // Past 4 KiB, so that stretches of many rows are compared at once and then row by row.
    const Bytes big = Sample(10000);
    // A row that only one side reaches counts as differing, even in part. For 20 bytes against
    // 100, row 1 is shared up to byte 19 and then held by one side, so rows 1 to 6 differ, 6 in
    // all. For 4100 against 9000 it is rows 256 to 562, 307 of them, plus row 250 with the changed
    // byte 4000: 308.
    const std::vector<Row> rows = {
        {"equal", Side::Shown, Sample(256), Side::Shown, Sample(256), 0},
        {"a byte in the first and the last row", Side::Shown, Sample(256), Side::Shown, Sample(256, 0, {0, 255}), 2},
        {"two bytes in one row", Side::Shown, Sample(256), Side::Shown, Sample(256, 0, {0x20, 0x2F}), 1},
        {"a word's low byte", Side::Shown, Sample(64), Side::Shown, Sample(64, 0, {0x13}), 1},
        {"odd sizes, equal", Side::Shown, Sample(37), Side::Shown, Sample(37), 0},
        {"odd sizes, the odd last byte differs", Side::Shown, Sample(37), Side::Shown, Sample(37, 0, {36}), 1},
        {"the shorter side ends on an odd byte inside a row", Side::Shown, Sample(37), Side::Shown, Sample(40), 1},
        {"the shorter side ends on an odd byte at a row's end", Side::Shown, Sample(47), Side::Shown, Sample(48), 1},
        {"the shorter side ends with a row", Side::Shown, Sample(32), Side::Shown, Sample(80), 3},
        {"the shorter side ends inside a row, the longer far on", Side::Shown, Sample(20), Side::Shown, Sample(100), 6},
        {"one side shorter and differing", Side::Shown, Sample(64, 0, {3}), Side::Shown, Sample(90), 3},
        {"an empty dump against one row and a byte", Side::Shown, {}, Side::Shown, Sample(17), 2},
        {"both empty", Side::Shown, {}, Side::Shown, {}, 0},
        {"left blanked: every row of the right", Side::Blanked, Sample(256), Side::Shown, Sample(100), 7},
        {"right blanked, odd size", Side::Shown, Sample(33), Side::Blanked, Sample(33), 3},
        {"both blanked", Side::Blanked, Sample(64), Side::Blanked, Sample(64, 0, {1}), 0},
        {"left never opened", Side::NeverOpened, {}, Side::Shown, Sample(64), 0},
        {"right never opened", Side::Shown, Sample(64), Side::NeverOpened, {}, 0},
        {"over many stretches, scattered", Side::Shown, big, Side::Shown,
         Sample(10000, 0, {0, 15, 16, 4095, 4096, 4111, 8191, 9999}), 6},
        {"over many stretches, the longer side past them", Side::Shown, Sample(4100), Side::Shown,
         Sample(9000, 0, {4000}), 308},
        {"every byte differs", Side::Shown, Sample(5000), Side::Shown, Sample(5000, 1), 313},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const auto left = SideOf(row.left, row.leftData);
            const auto right = SideOf(row.right, row.rightData);
            // Rounds the longer side up to whole rows and adds two beyond it, so the loops also
            // cover rows with no data: 37 bytes give 3 + 2 = 5. Two empty sides still give 2 rows
            // to ask about.
            const int rowCount = static_cast<int>((std::max(row.leftData.size(), row.rightData.size()) + 15) / 16) + 2;
            for (TOrganization org : {org8, org16}) {
                CAPTURE(org);
                const std::vector<bool> expected = RowsByCells(*left, *right, org, rowCount);
                // The table's number is first held against the cell rule, so a wrong expectation
                // is told apart from a wrong row count.
                CHECK(std::count(expected.begin(), expected.end(), true) == row.differingRows);
                // The row count takes no organization, yet it must suit both. It can, because a
                // row holds an even number of bytes: an odd last byte and the word it faces lie in
                // the same row, so both views mark the same rows.
                CHECK(DifferingRowCount(*left, *right, 0, rowCount) == row.differingRows);
                CHECK(DifferingRowCount(*right, *left, 0, rowCount) == row.differingRows);
                // Bounds far outside the data are cut to it. At 16 bytes a row, 1 << 30 rows would
                // be 2^34 bytes, which an int cannot hold, so the cut has to come before any
                // conversion to offsets.
                CHECK(DifferingRowCount(*left, *right, -5, 1 << 30) == row.differingRows);
                // Row by row, and past either end.
                for (int r = -2; r < rowCount; ++r) {
                    CAPTURE(r);
                    const bool differs = r >= 0 && expected[static_cast<size_t>(r)];
                    // Ranges of a single row show which row is counted, where a total could be
                    // right with the wrong rows in it. Rows -2 and -1 must give 0.
                    CHECK(DifferingRowCount(*left, *right, r, r + 1) == (differs ? 1 : 0));
                }
                // Ranges of every length from a few starts: the count of the rows in them.
                for (int first : {0, 1, 3, rowCount / 2}) {
                    // Holds the differing rows from first up to but not including end. It is
                    // raised only after the check, so the empty range at end == first expects 0
                    // and the end row enters with the next turn.
                    int want = 0;
                    for (int end = first; end <= rowCount; ++end) {
                        CAPTURE(first);
                        CAPTURE(end);
                        CHECK(DifferingRowCount(*left, *right, first, end) == want);
                        if (end < rowCount && expected[static_cast<size_t>(end)])
                            ++want;
                    }
                }
                // A range whose end comes before its start holds no rows: the answer is 0 and not
                // a negative number.
                CHECK(DifferingRowCount(*left, *right, 5, 2) == 0);
            }
        }
    }
}

// A 16 MiB pair with differences scattered over thousands of rows, and one of them
// blanked: counted whole and in the bands a scroll bar asks for, as the rows the test
// changed say.
TEST_CASE("differing rows of two 16 MiB dumps")
{
    const int size = 16 * 1024 * 1024;
    const int rows = size / RowBytes;
    Bytes data(static_cast<size_t>(size));
    // The shifted term adds one for each further 4096 bytes. Without it the pattern would repeat
    // every 256 bytes and all blocks would be alike, so a comparison against the wrong block could
    // pass unseen.
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + (i >> 12));
    Bytes other = data;
    std::vector<bool> changed(static_cast<size_t>(rows), false);
    // Every 373rd row in the first half, a run of rows in the middle, the very last byte.
    for (int row = 0; row < rows / 2; row += 373) {
        // The changed column moves with the row, from 0 in row 0 to 5 in row 373, so differences
        // fall at varied places within a row. An XOR with a nonzero value is sure to change the
        // byte.
        other[static_cast<size_t>(row) * RowBytes + static_cast<size_t>(row % 16)] ^= 0x5A;
        changed[static_cast<size_t>(row)] = true;
    }
    // These rows lie beyond rows / 2, which is 524288, so they do not meet the scattered ones and
    // no byte is flipped a second time back to its old value.
    for (int row = 600000; row < 600100; ++row) {
        other[static_cast<size_t>(row) * RowBytes] ^= 1;
        changed[static_cast<size_t>(row)] = true;
    }
    other.back() ^= 0x80;
    changed.back() = true;
    const TDumpSlot left(data);
    TDumpSlot right(other);
    // The expected total comes from the test's own record of changes: 1406 scattered rows, 100 in
    // the run and the last one make 1507.
    const int total = static_cast<int>(std::count(changed.begin(), changed.end(), true));
    REQUIRE(total > 1000);
    CHECK(DifferingRowCount(left, right, 0, rows) == total);
    // 300 bands, as a groove of 300 pixels would sum them.
    const int bands = 300;
    for (int band = 0; band < bands; ++band) {
        // Multiplying before dividing makes the end of one band the start of the next, so the
        // bands cover each row once although 1048576 is no multiple of 300. Band 0 is rows 0 to
        // 3494, and bands hold 3495 or 3496 rows.
        const int first = static_cast<int>(int64_t{band} * rows / bands);
        const int end = static_cast<int>(int64_t{band + 1} * rows / bands);
        const int want = static_cast<int>(std::count(changed.begin() + first, changed.begin() + end, true));
        CAPTURE(band);
        CHECK(DifferingRowCount(left, right, first, end) == want);
    }
    // Shorter on one side: every row past it differs.
    const TDumpSlot shorter(Bytes(data.begin(), data.begin() + size / 2 + 1));
    // The shorter dump ends one byte into row 524288. That row is shared for a single equal byte
    // and held by one side for the rest, so it counts, and the result is 1048576 - 524288.
    CHECK(DifferingRowCount(left, shorter, 0, rows) == rows - size / 2 / RowBytes);
    right.Blank();
    // Blanking one side makes all rows differ, the many with equal hidden bytes included.
    CHECK(DifferingRowCount(left, right, 0, rows) == rows);
    // The range reaches ten rows past the end, and only the ten inside the data are counted.
    CHECK(DifferingRowCount(left, right, rows - 10, rows + 10) == 10);
}

namespace {

// The next difference as the rule gives it cell by cell: every cell once, from beside
// from on and round the end.
int NextByCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization org, int from, bool forward)
{
    const int count = ComparedCells(left, right, org);
    // The cells are laid out in the order a jump should visit them, each one once, so the search
    // itself is a plain walk to the first that differs.
    std::vector<int> order;
    if (forward) {
        // With 5 cells and from 3, forward visits 4 and then 0, 1, 2, 3, the start last. The
        // limits let from lie outside the data: from -7 the first loop takes all the cells and the
        // second none, and from beyond the end it is the other way round.
        for (int cell = std::max(from + 1, 0); cell < count; ++cell)
            order.push_back(cell);
        for (int cell = 0; cell <= std::min(from, count - 1); ++cell)
            order.push_back(cell);
    } else {
        // The mirror of the forward order: from 3 of 5 cells it visits 2, 1, 0 and then 4, 3. With
        // no compared cells both loops stay empty and the result is -1.
        for (int cell = std::min(from - 1, count - 1); cell >= 0; --cell)
            order.push_back(cell);
        for (int cell = count - 1; cell >= std::max(from, 0); --cell)
            order.push_back(cell);
    }
    for (int cell : order)
        if (CellDiffers(left, right, org, cell))
            return cell;
    return -1;
}

}  // namespace

// The jumps, the list and the count pass over equal stretches a page at a time, and must
// find what the rule cell by cell does: in every state of the sides, at stretch edges and round the
// ends, in both organizations.
TEST_CASE("the next difference and the count agree with the rule cell by cell")
{
    using Row = coretest::SidesCase;
    // The changes sit where skipping by 4096 bytes could go wrong: on the last byte of a stretch,
    // on the first of the next, and in a rest shorter than a stretch. Byte 8193 is the low half of
    // word 4096, and in a dump of 8193 bytes the last one stands alone in that word.
    const std::vector<Row> rows = {
        {"equal", Side::Shown, Sample(9000), Side::Shown, Sample(9000)},
        {"one byte at a stretch's end", Side::Shown, Sample(9000), Side::Shown, Sample(9000, 0, {4095})},
        {"bytes at stretch edges and the ends", Side::Shown, Sample(10000), Side::Shown,
         Sample(10000, 0, {0, 4095, 4096, 8191, 8192, 9999})},
        {"a word's low byte past a stretch", Side::Shown, Sample(8200), Side::Shown, Sample(8200, 0, {8193})},
        {"odd sizes, the odd last byte differs", Side::Shown, Sample(8193), Side::Shown, Sample(8193, 0, {8192})},
        {"odd sizes, equal", Side::Shown, Sample(8193), Side::Shown, Sample(8193)},
        {"the shorter side ends on an odd byte", Side::Shown, Sample(5001), Side::Shown, Sample(5010, 0, {17})},
        {"the shorter side ends on an even byte", Side::Shown, Sample(5000), Side::Shown, Sample(9000)},
        {"an empty dump against a long one", Side::Shown, {}, Side::Shown, Sample(4099)},
        {"left blanked", Side::Blanked, Sample(5000), Side::Shown, Sample(4097)},
        {"right blanked, odd size", Side::Shown, Sample(4097), Side::Blanked, Sample(4097)},
        {"both blanked", Side::Blanked, Sample(64), Side::Blanked, Sample(64, 0, {1})},
        {"left never opened", Side::NeverOpened, {}, Side::Shown, Sample(64)},
        {"every byte differs", Side::Shown, Sample(4500), Side::Shown, Sample(4500, 1)},
        {"both empty", Side::Shown, {}, Side::Shown, {}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const auto left = SideOf(row.left, row.leftData);
            const auto right = SideOf(row.right, row.rightData);
            for (TOrganization org : {org8, org16}) {
                CAPTURE(org);
                const int count = ComparedCells(*left, *right, org);
                Cells cells;
                // Builds the expected list from the single-cell rule and looks three cells past
                // the count, so an answer beyond the end would enter the list and fail the checks
                // below.
                for (int cell = 0; cell < count + 3; ++cell)
                    if (CellDiffers(*left, *right, org, cell))
                        cells.push_back(cell);
                CHECK(DifferingCells(*left, *right, org) == cells);
                CHECK(DifferingCells(*right, *left, org) == cells);
                // The count is a separate function from the list and may pass over equal stretches
                // in its own way, so it is checked by itself and with the sides exchanged.
                CHECK(DifferingCellCount(*left, *right, org) == static_cast<int>(cells.size()));
                CHECK(DifferingCellCount(*right, *left, org) == static_cast<int>(cells.size()));
                // From every differing cell and its neighbours, the cells at stretch edges,
                // and from outside the data at either end.
                std::vector<int> froms = {-7, -1, 0, 1, count / 2, count - 2, count - 1, count, count + 9};
                for (int cell : cells)
                    for (int d : {-1, 0, 1})
                        froms.push_back(cell + d);
                // Bytes 4095 and 4096 are cells 2047 and 2048 in words, so these four starts meet
                // the stretch edge in both organizations. In shorter dumps they are simply starts
                // beyond the end.
                for (int edge : {2047, 2048, 4095, 4096})
                    froms.push_back(edge);
                for (int from : froms)
                    for (bool forward : {true, false}) {
                        CAPTURE(from);
                        CAPTURE(forward);
                        const int want = NextByCells(*left, *right, org, from, forward);
                        CHECK(NextDifference(*left, *right, org, from, forward) == want);
                        // Exchanging the sides must not change where a jump lands, even when one
                        // is blanked or shorter.
                        CHECK(NextDifference(*right, *left, org, from, forward) == want);
                    }
            }
        }
    }
}

// Far apart in a 16 MiB pair: one jump crosses 8 MiB of equal bytes, each way and round
// the ends, and the count sees both differences.
TEST_CASE("the next difference across 8 MiB of equal bytes")
{
    const int size = 16 * 1024 * 1024;
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 13 + (i >> 10));
    Bytes other = data;
    other[100] ^= 1;
    // This is offset 8388709, an odd one, so in words the difference is in the low byte of cell
    // 4194354. The other change, at byte 100, is in word 50.
    other[100 + 8 * 1024 * 1024 + 1] ^= 1;
    const TDumpSlot left(data);
    const TDumpSlot right(other);
    CHECK(NextDifference(left, right, org8, 100, true) == 100 + 8 * 1024 * 1024 + 1);
    CHECK(NextDifference(left, right, org8, 100 + 8 * 1024 * 1024 + 1, true) == 100);
    // Stepping back finds nothing below 100 and wraps to the far end, so the same pair of
    // differences is reached by a different way.
    CHECK(NextDifference(left, right, org8, 100, false) == 100 + 8 * 1024 * 1024 + 1);
    // With two differing words, both directions from one must give the other: forward straight
    // across the equal bytes, back by way of the end.
    CHECK(NextDifference(left, right, org16, 50, true) == (100 + 8 * 1024 * 1024 + 1) / 2);
    CHECK(NextDifference(left, right, org16, 50, false) == (100 + 8 * 1024 * 1024 + 1) / 2);
    CHECK(DifferingCellCount(left, right, org8) == 2);
    CHECK(DifferingCellCount(left, right, org16) == 2);
}

TEST_CASE("the comparison answers for the pair it holds, and follows their changes")
{
    // The pair starts with neither side opened. Data go in through Side(0) and Side(1), and the
    // same questions asked of the free functions are then put to the pair without naming the
    // slots.
    TComparison comparison;
    // Nothing is compared before both sides are opened.
    CHECK_FALSE(comparison.Differs(org8, 0));
    CHECK(comparison.NextDifference(org8, 0, true) == -1);
    Bytes left(40, 0x11);
    Bytes right = left;
    right[3] = 0x22;
    right[4] = 0x22;
    right[33] = 0x22;
    comparison.Side(0).Replace(left);
    // One opened side is not enough for a difference: its 40 values are not set against anything
    // until the other side is opened too.
    CHECK(comparison.Runs(org8).empty());
    comparison.Side(1).Replace(right);

    CHECK(comparison.Differs(org8, 3));
    CHECK_FALSE(comparison.Differs(org8, 5));
    CHECK(comparison.Differs(org16, 2));  // the word of bytes 4 and 5
    CHECK(comparison.DifferingCount(org8) == 3);
    CHECK(comparison.DifferingCount(org16) == 3);  // words 1, 2 and 16
    // Runs join neighbouring differing cells and include both ends. Bytes 3 and 4 form one run and
    // 33 another; in words, cells 1 and 2 touch and join although the changed bytes are in
    // different words.
    CHECK(comparison.Runs(org8) == std::vector<TDifferenceRange>{{3, 4}, {33, 33}});
    CHECK(comparison.Runs(org16) == std::vector<TDifferenceRange>{{1, 2}, {16, 16}});
    CHECK(comparison.NextDifference(org8, 4, true) == 33);
    CHECK(comparison.NextDifference(org8, 33, true) == 3);  // round the end
    CHECK(comparison.NextDifference(org16, 1, false) == 16);
    // 40 bytes make three rows, and the changes are in rows 0 and 2. The end of the range is
    // exclusive, so asking for 1 to 2 looks at row 1 alone and gives 0.
    CHECK(comparison.DifferingRows(0, 3) == 2);
    CHECK(comparison.DifferingRows(1, 2) == 0);

    // An edit of either side is seen at once: the comparison holds no answers of its own.
    comparison.Side(1).StoreCellText(org8, 33, "11");
    // The stored text 11 is read as hexadecimal and equals the left side's 0x11, so cell 33 no
    // longer differs and its run and its row both disappear.
    CHECK(comparison.Runs(org8) == std::vector<TDifferenceRange>{{3, 4}});
    CHECK(comparison.DifferingRows(0, 3) == 1);
    comparison.Side(0).Blank();
    // The left side is now blank, so all 40 right values differ, not just the two still unequal.
    CHECK(comparison.DifferingCount(org8) == 40);
    // Compares addresses, not contents: Left and Right must be the very slots that Side hands out,
    // or an edit made through one name would be missed through the other.
    CHECK(&comparison.Left() == &comparison.Side(0));
    CHECK(&comparison.Right() == &comparison.Side(1));
}
