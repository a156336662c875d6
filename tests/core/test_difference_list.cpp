// The differing cells as ranges of adjacent cells, a range found by a cell, and a range's
// values as one side shows them.

#include <doctest/doctest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "DifferenceList.h"

using Bytes = std::vector<uint8_t>;
using Ranges = std::vector<TDifferenceRange>;
using coretest::Sample;
using coretest::Side;
using coretest::SideOf;

namespace doctest {
template <>
struct StringMaker<TDifferenceRange> {
    static String convert(const TDifferenceRange& range)
    {
        return ("{" + std::to_string(range.First) + ", " + std::to_string(range.Last) + "}").c_str();
    }
};
}  // namespace doctest

namespace {

// The runs of cells CellDiffers finds, one cell at a time: what the ranges must be.
Ranges RangesByCells(const TDumpSlot& left, const TDumpSlot& right, TOrganization organization)
{
    Ranges ranges;
    const int end = std::max(left.CellCount(organization), right.CellCount(organization)) + 2;
    for (int cell = 0; cell < end; ++cell)
        if (CellDiffers(left, right, organization, cell)) {
            if (!ranges.empty() && ranges.back().Last == cell - 1)
                ranges.back().Last = cell;
            else
                ranges.push_back({cell, cell});
        }
    return ranges;
}

}  // namespace

TEST_CASE("differing ranges, in each state of the two sides")
{
    struct Row {
        const char* name;
        Side left;
        Bytes leftData;
        Side right;
        Bytes rightData;
        TOrganization organization;
        Ranges ranges;
    };
    const std::vector<Row> rows = {
        {"equal", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 3}, org8, {}},
        {"adjacent cells merge, apart ones do not", Side::Shown, {0, 1, 2, 3, 4, 5, 6}, Side::Shown,
         {0, 9, 9, 3, 9, 5, 9}, org8, {{1, 2}, {4, 4}, {6, 6}}},
        {"the first and the last cell", Side::Shown, {1, 2, 3, 4}, Side::Shown, {9, 2, 3, 9}, org8, {{0, 0}, {3, 3}}},
        {"blanked side: one range of all the other's cells", Side::Blanked, {1, 2, 3}, Side::Shown, {1, 2, 3, 4, 5},
         org8, {{0, 4}}},
        {"blanked side, words, odd size", Side::Shown, {1, 2, 3, 4, 5}, Side::Blanked, {1, 2}, org16, {{0, 2}}},
        {"both blanked", Side::Blanked, {1, 2}, Side::Blanked, {3, 4}, org8, {}},
        {"a side never opened", Side::NeverOpened, {}, Side::Shown, {1, 2}, org8, {}},
        {"different lengths: the longer side's tail", Side::Shown, {1, 2}, Side::Shown, {1, 2, 3, 4, 5}, org8, {{2, 4}}},
        {"a run that goes on into the longer side's tail", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 9, 4}, org8,
         {{2, 3}}},
        {"a difference, then the tail apart", Side::Shown, {1, 2, 3, 4}, Side::Shown, {1, 9, 3, 4, 5, 6}, org8,
         {{1, 1}, {4, 5}}},
        {"an empty dump against another", Side::Shown, {}, Side::Shown, {1, 2, 3}, org16, {{0, 1}}},
        {"16-bit: a word differs by either byte", Side::Shown, {1, 2, 3, 4, 5, 6, 7, 8}, Side::Shown,
         {1, 9, 9, 4, 5, 6, 7, 9}, org16, {{0, 1}, {3, 3}}},
        {"16-bit: odd last bytes that differ", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 4}, org16, {{1, 1}}},
        {"16-bit: odd last bytes alike", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 3}, org16, {}},
        {"16-bit: an odd last byte against a word it begins", Side::Shown, {1, 2, 3}, Side::Shown, {1, 2, 3, 0},
         org16, {{1, 1}}},
        {"16-bit: an odd last byte against nothing", Side::Shown, {1, 2, 3, 4, 5}, Side::Shown, {1, 2, 3, 4}, org16,
         {{2, 2}}},
        {"16-bit: a differing word runs on into the odd byte", Side::Shown, {1, 2, 3, 4, 5}, Side::Shown,
         {1, 2, 3, 9, 6}, org16, {{1, 2}}},
        // The scan compares 4 KiB at a time: a run across a stretch's edge is one range.
        {"a run across the scan's 4 KiB stretches", Side::Shown, Sample(9000), Side::Shown,
         Sample(9000, 0, {4094, 4095, 4096, 4097, 8191, 8192}), org8, {{4094, 4097}, {8191, 8192}}},
        {"words across the scan's stretches", Side::Shown, Sample(9000), Side::Shown, Sample(9000, 0, {4095, 4096}),
         org16, {{2047, 2048}}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const auto left = SideOf(row.left, row.leftData);
            const auto right = SideOf(row.right, row.rightData);
            const TOrganization org = row.organization;
            CHECK(DifferingRanges(*left, *right, org) == row.ranges);
            CHECK(DifferingRanges(*right, *left, org) == row.ranges);
            // And the very runs the rule gives cell by cell.
            CHECK(RangesByCells(*left, *right, org) == row.ranges);
        }
    }
}

// A megabyte of random bytes against a copy with clusters of differences of random
// lengths, some of them runs of equal bytes that a word still differs across: the ranges
// are the rule's runs, cell by cell, under either organization, with the sides of equal
// length, of different lengths, and one ending on an odd byte.
TEST_CASE("differing ranges of a random megabyte agree with the rule cell by cell")
{
    std::mt19937 random(20240611);
    Bytes leftData(1 << 20);
    for (uint8_t& byte : leftData)
        byte = static_cast<uint8_t>(random());
    Bytes rightData = leftData;
    for (int cluster = 0; cluster < 3000; ++cluster) {
        const size_t at = random() % rightData.size();
        const size_t length = 1 + random() % (cluster % 10 == 0 ? 300 : 6);
        for (size_t i = at; i < std::min(rightData.size(), at + length); ++i)
            if (random() % 4 != 0)  // some bytes of a cluster stay equal
                rightData[i] = static_cast<uint8_t>(rightData[i] + 1 + random() % 255);
    }
    struct Row {
        const char* name;
        size_t leftSize;
        size_t rightSize;
    };
    const Row rows[] = {
        {"equal lengths", leftData.size(), rightData.size()},
        {"the right side longer, by an odd count", leftData.size() - 4097, rightData.size()},
        {"the left side longer, the right one of odd length", leftData.size(), rightData.size() - 333},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TDumpSlot left(Bytes(leftData.begin(), leftData.begin() + static_cast<std::ptrdiff_t>(row.leftSize)));
            const TDumpSlot right(
                Bytes(rightData.begin(), rightData.begin() + static_cast<std::ptrdiff_t>(row.rightSize)));
            for (TOrganization org : {org8, org16}) {
                CAPTURE(org);
                const Ranges expected = RangesByCells(left, right, org);
                REQUIRE(expected.size() > 2000);
                CHECK(DifferingRanges(left, right, org) == expected);
            }
        }
    }
}

TEST_CASE("the range that holds a cell")
{
    const Ranges ranges = {{2, 4}, {7, 7}, {10, 20}};
    const struct {
        int cell;
        size_t index;
    } rows[] = {
        {-1, 0}, {0, 0}, {2, 0}, {4, 0}, {5, 1}, {7, 1}, {8, 2}, {10, 2}, {20, 2}, {21, 3}, {1000, 3},
    };
    for (const auto& row : rows) {
        CAPTURE(row.cell);
        CHECK(RangeIndexAt(ranges, row.cell) == row.index);
    }
    CHECK(RangeIndexAt({}, 5) == 0);
}

TEST_CASE("a range's values as one side shows them")
{
    const TDumpSlot bytes(Bytes{0x0A, 0xB1, 0xC2, 0xD3, 0xE4});
    TDumpSlot blanked(Bytes{0x0A, 0xB1});
    blanked.Blank();
    const std::string more = " \xE2\x80\xA6";
    struct Row {
        const char* name;
        const TDumpSlot* side;
        TOrganization organization;
        TDifferenceRange range;
        int maxCells;
        std::string text;
    };
    const Row rows[] = {
        {"bytes", &bytes, org8, {1, 3}, 16, "B1 C2 D3"},
        {"one byte, with a leading zero", &bytes, org8, {0, 0}, 16, "0A"},
        {"bytes cut to the first ones", &bytes, org8, {0, 4}, 3, "0A B1 C2" + more},
        {"exactly as many as allowed", &bytes, org8, {0, 4}, 5, "0A B1 C2 D3 E4"},
        {"past the side's data: dashes", &bytes, org8, {3, 6}, 16, "D3 E4 -- --"},
        {"words, and the odd last byte in two digits", &bytes, org16, {0, 2}, 16, "0AB1 C2D3 E4"},
        {"words past the data", &bytes, org16, {2, 3}, 16, "E4 ----"},
        {"words cut", &bytes, org16, {0, 2}, 1, "0AB1" + more},
        {"a blanked side shows nothing", &blanked, org8, {0, 2}, 16, "-- -- --"},
        {"a blanked side, words", &blanked, org16, {0, 0}, 16, "----"},
        {"nothing allowed", &bytes, org8, {0, 1}, 0, more.substr(1)},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        CHECK(RangeHex(*row.side, row.organization, row.range, row.maxCells) == row.text);
    }
}
