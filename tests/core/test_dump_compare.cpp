// The comparison that --diff prints, from two dumps' bytes.

#include <doctest/doctest.h>

#include "DumpCompare.h"

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

TEST_CASE("differing cells, one line each, and the summary")
{
    struct Row {
        const char* name;
        Bytes left, right;
        bool words;
        Lines lines;
        std::string summary;
    };
    Bytes a(128, 0x11), b = a;
    b[5] = 0x22;
    b[127] = 0x00;
    Bytes big(2048, 0xFF), big2 = big;
    big2[0x7FE] = 0x12;
    const std::vector<Row> rows = {
        {"same bytes", a, a, false, {}, "0 bytes differ; left 128 bytes (93cXX: 93c46, 24cXX: 24c01), right 128 bytes (93cXX: 93c46, 24cXX: 24c01)"},
        {"two bytes", a, b, false, {"005 11 22", "07F 11 00"},
         "2 bytes differ; left 128 bytes (93cXX: 93c46, 24cXX: 24c01), right 128 bytes (93cXX: 93c46, 24cXX: 24c01)"},
        {"the same in words", a, b, true, {"002 1111 1122", "03F 1111 1100"},
         "2 words differ; left 128 bytes (93cXX: 93c46, 24cXX: 24c01), right 128 bytes (93cXX: 93c46, 24cXX: 24c01)"},
        {"one byte at the top of 2048", big, big2, false, {"7FE FF 12"},
         "1 byte differs; left 2048 bytes (93cXX: 93c86, 24cXX: 24c16), right 2048 bytes (93cXX: 93c86, 24cXX: 24c16)"},
        {"cells only one side holds", {1, 2}, {1, 2, 3, 4}, false, {"002 -- 03", "003 -- 04"},
         "2 bytes differ; left 2 bytes (93cXX: unknown, 24cXX: unknown), right 4 bytes (93cXX: unknown, 24cXX: unknown)"},
        {"words where the left side is longer", {1, 2, 3, 4}, {1, 2}, true, {"001 0304 ----"},
         "1 word differs; left 4 bytes (93cXX: unknown, 24cXX: unknown), right 2 bytes (93cXX: unknown, 24cXX: unknown)"},
        {"an odd last byte is no word", {1, 2, 3}, {1, 2, 9}, true, {},
         "0 words differ; left 3 bytes (93cXX: unknown, 24cXX: unknown), right 3 bytes (93cXX: unknown, 24cXX: unknown)"},
        {"an odd last byte is a byte", {1, 2, 3}, {1, 2, 9}, false, {"002 03 09"},
         "1 byte differs; left 3 bytes (93cXX: unknown, 24cXX: unknown), right 3 bytes (93cXX: unknown, 24cXX: unknown)"},
        {"16 bytes and one", Bytes(16, 0), Bytes(1, 0), false, Lines{},
         ""},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TDumpDiff diff = CompareDumps(row.left, row.right, row.words);
            if (row.summary.empty()) {
                // 15 cells only the left holds.
                CHECK(diff.Lines.size() == 15);
                CHECK(diff.Lines.front() == "001 00 --");
                CHECK(diff.Summary ==
                      "15 bytes differ; left 16 bytes (93cXX: unknown, 24cXX: 24c00), right 1 byte (93cXX: unknown, 24cXX: unknown)");
                continue;
            }
            CHECK(diff.Lines == row.lines);
            CHECK(diff.Summary == row.summary);
            CHECK(diff.Differing == static_cast<int>(row.lines.size()));
        }
    }
}
