// Go to and find on the dump model alone: addresses as technicians write them, and byte
// runs searched for round the end of one side or of both.

#include <climits>
#include <random>
#include <string>
#include <vector>

#include <doctest/doctest.h>

#include "Search.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The search as the words say it, one start after another round the end: the first start
// after fromByte (before it, backward) where every byte of the pattern matches.
int NaiveFind(const Bytes& data, const Bytes& pattern, int fromByte, bool forward)
{
    const int n = static_cast<int>(data.size());
    const int m = static_cast<int>(pattern.size());
    // This also keeps the remainder below from dividing by zero: past this line m is at least 1,
    // and so n is too.
    if (m == 0 || m > n)
        return -1;
    // The count includes n itself, so the last start tried is fromByte again. That is how a sole
    // match is found from its own place.
    for (int step = 1; step <= n; ++step) {
        // The sum is made in 64 bits, as an int near its limit would overflow.
        const long long raw = static_cast<long long>(fromByte) + (forward ? step : -step);
        // In C++ the remainder of a negative number is not positive, so n is added and the
        // remainder taken again. With n = 10, one step back from byte 0 gives -1, then 9.
        const int start = static_cast<int>(((raw % n) + n) % n);
        // A match may not run over the end and go on at byte 0. Such starts are skipped and do not
        // end the search, since later steps come round to starts that fit.
        if (start + m > n)
            continue;
        bool match = true;
        for (int j = 0; j < m && match; ++j)
            match = data[static_cast<size_t>(start + j)] == pattern[static_cast<size_t>(j)];
        if (match)
            return start;
    }
    return -1;
}

}  // namespace

TEST_CASE("an address is read in each form a technician writes it, and nothing else")
{
    struct Case {
        const char* text;
        std::optional<uint32_t> address;
    };
    // Digits are read as hex with or without a mark, so 00000010 is 16. Eight digits fill 32 bits,
    // and the nine of 123456789 are refused. Blanks may surround an address but not split it, and
    // 0x and h may not be used together.
    const Case cases[] = {
        {"1A2B", 0x1A2B},       {"0x1A2B", 0x1A2B},   {"0X1a2b", 0x1A2B},     {"1A2Bh", 0x1A2B},
        {"1a2bH", 0x1A2B},      {"1a2b", 0x1A2B},     {"  7ff\t", 0x7FF},     {"0", 0},
        {"0h", 0},              {"0x0", 0},           {"FFFFFFFF", 0xFFFFFFFF}, {"00000010", 0x10},
        {"", std::nullopt},     {"   ", std::nullopt}, {"0x", std::nullopt},   {"h", std::nullopt},
        {"0x1Ah", std::nullopt}, {"1G", std::nullopt}, {"1A 2B", std::nullopt}, {"-1", std::nullopt},
        {"123456789", std::nullopt}, {"$1A2B", std::nullopt}, {"0x0x1", std::nullopt}, {"1Ahh", std::nullopt},
    };
    for (const Case& c : cases) {
        INFO("\"" << c.text << "\"");
        // The comparison tells a refusal from address 0: an empty optional is not equal to one
        // that holds 0.
        CHECK(ParseAddress(c.text) == c.address);
    }
}

TEST_CASE("FindBytes goes on from a byte, round the end, either way")
{
    //                     0     1     2     3     4     5     6     7     8     9
    const TDumpSlot slot(Bytes{0x11, 0xAA, 0xBB, 0x22, 0xAA, 0xBB, 0xAA, 0xBB, 0x33, 0xAA});
    const TDumpSlot runs(Bytes{0x00, 0xEE, 0xEE, 0xEE, 0x00});
    struct Case {
        const char* name;
        // The rows refer to the two slots above and do not copy them, so those must outlive the
        // table.
        const TDumpSlot& slot;
        Bytes pattern;
        int from;
        bool forward;
        int found;
    };
    // AA BB starts at 1, 4 and 6. The start byte itself comes last: from 6 forward the search
    // passes 9 and 0 and finds 1, and from 1 backward it passes 0 and finds 6. The next start is
    // one byte on, not a pattern's length on, so EE EE at 1 is followed by the one at 2. The
    // INT_MAX and INT_MIN rows need a search that does not overflow when it steps from there.
    const Case cases[] = {
        {"from before the data", slot, {0xAA, 0xBB}, -1, true, 1},
        {"the next after a match", slot, {0xAA, 0xBB}, 1, true, 4},
        {"from between matches", slot, {0xAA, 0xBB}, 2, true, 4},
        {"round the end", slot, {0xAA, 0xBB}, 6, true, 1},
        {"from the last byte", slot, {0xAA, 0xBB}, 9, true, 1},
        {"backward to the one before", slot, {0xAA, 0xBB}, 4, false, 1},
        {"backward round the start", slot, {0xAA, 0xBB}, 1, false, 6},
        {"backward from byte 0", slot, {0xAA, 0xBB}, 0, false, 6},
        {"backward from past the data", slot, {0xAA, 0xBB}, 10, false, 6},
        {"one byte, at the very end", slot, {0xAA}, 6, true, 9},
        {"one byte, backward from the end", slot, {0xAA}, 9, false, 6},
        {"one byte, round the start", slot, {0x11}, 0, true, 0},
        {"the pattern ends the dump", slot, {0x33, 0xAA}, 0, true, 8},
        {"the only match, from itself", slot, {0x33, 0xAA}, 8, true, 8},
        {"the only match, backward from itself", slot, {0x33, 0xAA}, 8, false, 8},
        {"the whole dump", slot, {0x11, 0xAA, 0xBB, 0x22, 0xAA, 0xBB, 0xAA, 0xBB, 0x33, 0xAA}, 3, true, 0},
        {"overlapping matches", runs, {0xEE, 0xEE}, 1, true, 2},
        {"overlapping, round the end", runs, {0xEE, 0xEE}, 2, true, 1},
        {"overlapping, backward", runs, {0xEE, 0xEE}, 2, false, 1},
        {"a run one longer than there is", runs, {0xEE, 0xEE, 0xEE, 0xEE}, 0, true, -1},
        {"not there", slot, {0xBB, 0xBB}, 0, true, -1},
        {"longer than the dump", runs, {0x00, 0xEE, 0xEE, 0xEE, 0x00, 0x00}, -1, true, -1},
        {"an empty pattern", slot, {}, 0, true, -1},
        {"from far past the data", slot, {0xAA, 0xBB}, INT_MAX, true, 1},
        {"backward from far before the data", slot, {0xAA, 0xBB}, INT_MIN, false, 6},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        CHECK(FindBytes(c.slot, c.pattern, c.from, c.forward) == c.found);
    }
}

TEST_CASE("a side that shows no data has no matches")
{
    TDumpSlot never;
    CHECK(FindBytes(never, Bytes{0xAA}, -1, true) == -1);
    TDumpSlot blanked(Bytes{0xAA, 0xAA});
    // This shows that the match exists, so the -1 after blanking comes from the blanking and not
    // from the data.
    REQUIRE(FindBytes(blanked, Bytes{0xAA}, -1, true) == 0);
    blanked.Blank();
    CHECK(FindBytes(blanked, Bytes{0xAA}, -1, true) == -1);
    CHECK(FindBytes(blanked, Bytes{0xAA}, 5, false) == -1);
    blanked.Show();
    // Backward from byte 0 goes round to the last byte, which shows that both bytes are searchable
    // again.
    CHECK(FindBytes(blanked, Bytes{0xAA}, 0, false) == 1);
    // A slot opened with no bytes is a different state from one that was not opened, and gives the
    // same answer.
    const TDumpSlot empty(Bytes{});
    CHECK(FindBytes(empty, Bytes{0xAA}, -1, true) == -1);
}

TEST_CASE("a search of both sides takes the nearest match, the left one first at a byte")
{
    //                     0     1     2     3     4     5     6     7
    const TDumpSlot left(Bytes{0x00, 0xAB, 0x00, 0x00, 0xAB, 0x00, 0x00, 0x00});
    // AB is at 1 and 4 on the left and at 2, 4 and 10 on the right. The shared byte 4 tests ties,
    // and byte 10 lies past the end of the shorter left side.
    const TDumpSlot right(Bytes{0x00, 0x00, 0xAB, 0x00, 0xAB, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAB});
    const TDumpSlot none;
    const Bytes ab{0xAB};
    struct Case {
        const char* name;
        bool searchLeft, searchRight;
        // A place is a byte and a side, ordered by byte first and then left (0) before right (1).
        // A search goes strictly past its place in that order.
        TSearchPlace from;
        bool forward;
        int byte, side;
        bool wrapped;
    };
    // From {4, 0} forward the next place is {4, 1}, a match on the right at the same byte; from
    // {4, 1} it is {10, 1}. Backward from {10, 0} the match at {10, 1} lies behind the start, so
    // {4, 1} is found. PlaceOfCell takes a cell's first and last byte: for bytes 0 and 1 going
    // forward, the left match at 1 is inside the cell and is passed over for the right one at 2.
    const Case cases[] = {
        {"the nearer on the left", true, true, {0, 1}, true, 1, 0, false},
        {"the nearer on the right", true, true, {1, 0}, true, 2, 1, false},
        {"a tie goes to the left", true, true, {2, 1}, true, 4, 0, false},
        {"after the left one at a byte, the right one there", true, true, {4, 0}, true, 4, 1, false},
        {"after the right one, on past that byte", true, true, {4, 1}, true, 10, 1, false},
        {"round the end to the left one", true, true, {10, 1}, true, 1, 0, true},
        {"the right side alone", false, true, {0, 1}, true, 2, 1, false},
        {"the right side alone, round the end", false, true, {10, 1}, true, 2, 1, true},
        {"the left side alone", true, false, {4, 0}, true, 1, 0, true},
        {"backward, the nearer on the right", true, true, {10, 0}, false, 4, 1, false},
        {"backward, before the right one at a byte, the left one there", true, true, {4, 1}, false, 4, 0, false},
        {"backward from the left one, on before that byte", true, true, {4, 0}, false, 2, 1, false},
        {"backward round the start", true, true, {1, 0}, false, 10, 1, true},
        {"a cell's place forward: past the cell", true, true, PlaceOfCell(0, 1, true), true, 2, 1, false},
        {"a cell's place backward: before the cell", true, true, PlaceOfCell(4, 5, false), false, 2, 1, false},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        const TSearchMatch match = FindMatch(left, right, c.searchLeft, c.searchRight, ab, c.from, c.forward);
        CHECK(match.Byte == c.byte);
        CHECK(match.Side == c.side);
        CHECK(match.Wrapped == c.wrapped);
    }
    SUBCASE("a side with nothing to search is left out")
    {
        const TSearchMatch match = FindMatch(none, right, true, true, ab, {0, 1}, true);
        CHECK(match.Byte == 2);
        CHECK(match.Side == 1);
        CHECK(!FindMatch(none, none, true, true, ab, {0, 1}, true).Found());
        // With neither side chosen there is no match, although both sides hold the pattern.
        CHECK(!FindMatch(left, right, false, false, ab, {0, 1}, true).Found());
        CHECK(!FindMatch(left, right, true, true, Bytes{0xCD}, {0, 1}, true).Found());
    }
    SUBCASE("the only match is found from itself, round the end")
    {
        // The three zeros before AB fit just once on the right, at 7 to 9. Wrapped is true
        // although the byte is the same, because the search had to go all the way round to reach
        // it.
        const TSearchMatch match = FindMatch(left, right, false, true, Bytes{0x00, 0x00, 0x00, 0xAB}, {7, 1}, true);
        CHECK(match.Byte == 7);
        CHECK(match.Side == 1);
        CHECK(match.Wrapped);
    }
}

TEST_CASE("FindBytes agrees with a plain search through 1 MiB")
{
    // A fixed seed gives the same data and queries on every run, so a failure can be repeated.
    std::mt19937 random(20261215u);
    constexpr int Size = 1 << 20;
    // Few byte values, so that matches are many and close; all of them, so that a pattern
    // is mostly where it was taken from and the search runs far for it; and an erased
    // flash's long runs of FF with a byte of something else here and there.
    for (const int values : {4, 256, 0}) {
        Bytes data(Size);
        // The value 0 in the list selects the erased flash: about one byte in 64 is drawn at
        // random and the others are FF.
        for (uint8_t& byte : data)
            byte = values > 0 ? static_cast<uint8_t>(random() % static_cast<unsigned>(values))
                              : random() % 64 == 0 ? static_cast<uint8_t>(random()) : uint8_t{0xFF};
        const TDumpSlot slot(data);
        for (int query = 0; query < 60; ++query) {
            const int length = 1 + static_cast<int>(random() % 12);
            Bytes pattern;
            // One query in five draws its pattern at random, 12 of the 60. As direction goes by
            // odd and even, these run both ways too.
            if (query % 5 == 0) {
                // Now and then one that may be nowhere.
                for (int j = 0; j < length; ++j)
                    pattern.push_back(static_cast<uint8_t>(random()));
            } else {
                // A pattern copied from the data is sure to occur, so a -1 for it is a failure in
                // itself.
                const int at = static_cast<int>(random() % static_cast<unsigned>(Size - length));
                pattern.assign(data.begin() + at, data.begin() + at + length);
            }
            // The start runs from -1, just before the data, to Size, just past it, so both outer
            // edges are among the possible starts.
            const int from = static_cast<int>(random() % static_cast<unsigned>(Size + 2)) - 1;
            const bool forward = query % 2 == 0;
            INFO("values " << values << ", query " << query << ", length " << length << ", from " << from
                           << (forward ? " forward" : " backward"));
            CHECK(FindBytes(slot, pattern, from, forward) == NaiveFind(data, pattern, from, forward));
        }
    }
}
