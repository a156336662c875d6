// The per-side undo history and the byte steps it replays: a take from the other side,
// a typed byte, undo, redo, and whether the data differ from what was opened or saved.

#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "CellLayout.h"
#include "Document.h"
#include "EditHistory.h"

namespace {

using Bytes = std::vector<uint8_t>;

// byte i is (i * 7 + seed) & 0xFF, as the window tests' sample dumps.
Bytes Sample(int size, int seed = 0)
{
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + seed) & 0xFF);
    return data;
}

// The words, as a fresh read of the same bytes gives them: high byte first.
bool WordsFollowBytes(const TDumpSlot& slot)
{
    for (int i = 0; i < slot.Count() / 2; ++i)
        if (slot.CellValue(org16, i) != uint32_t(slot.Byte(2 * i) * 256 + slot.Byte(2 * i + 1)))
            return false;
    return true;
}

}  // namespace

// A step up to an odd last byte writes it, as data, though it belongs to no word; one
// that runs past the data is refused whole.
TEST_CASE("a step up to the end of an odd dump, and one past it")
{
    TDumpSlot slot(Sample(21));
    const TByteSpan span = slot.Apply({18, {}, Bytes{0xA1, 0xA2, 0xA3}});
    CHECK(span.First == 18);
    CHECK(span.Count == 3);
    Bytes expected = Sample(21);
    expected[18] = 0xA1;
    expected[19] = 0xA2;
    expected[20] = 0xA3;  // the odd last byte belongs to no word, but is data
    CHECK(slot.Bytes() == expected);
    CHECK(slot.CellValue(org16, 9) == 0xA1A2);
    CHECK(slot.ViewCount(org16) == 10);
    CHECK(WordsFollowBytes(slot));

    CHECK(slot.Apply({18, {}, Bytes{0xB1, 0xB2, 0xB3, 0xB4}}).Empty());
    CHECK(slot.Bytes() == expected);
    CHECK(slot.Count() == 21);

    // The history alone refuses it too, and leaves the bytes as they are.
    TEditHistory history;
    Bytes bytes = Sample(21);
    CHECK(!history.Apply(bytes, {18, Bytes(4, 0), Bytes{0xB1, 0xB2, 0xB3, 0xB4}}));
    CHECK(!history.Apply(bytes, {-1, Bytes{0x00}, Bytes{0x01}}));
    CHECK(!history.Apply(bytes, {0, Bytes{0x00, 0x07}, Bytes{0x01}}));  // sizes differ
    CHECK(bytes == Sample(21));
    CHECK(!history.CanUndo());
}

TEST_CASE("takeStep")
{
    struct Row {
        const char* name;
        int ownSize;
        int otherSize;
        TOrganization organization;
        std::vector<int> addresses;
        int first;
        std::vector<int> taken;  // bytes that come from the other side
    };
    const Row rows[] = {
        {"one byte", 64, 64, org8, {5}, 5, {5}},
        {"scattered bytes keep what lies between", 64, 64, org8, {0x21, 3, 0x11}, 3, {3, 0x11, 0x21}},
        {"words take both their bytes", 64, 64, org16, {1, 4}, 2, {2, 3, 8, 9}},
        {"cells past the other side are skipped", 64, 16, org8, {15, 16, 40}, 15, {15}},
        {"cells past the own side are skipped", 16, 64, org16, {7, 8}, 14, {14, 15}},
        {"negative addresses are skipped", 64, 64, org8, {-1, 6}, 6, {6}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const Bytes ownData = Sample(row.ownSize);
            const Bytes otherData = Sample(row.otherSize, 100);
            TDumpSlot own(ownData);
            const TDumpSlot other(otherData);
            const TEditStep step = TakeStep(own, other, row.organization, row.addresses);
            CHECK(step.First == row.first);
            const int count = row.taken.back() - row.first + 1;
            CHECK(step.Before == Bytes(ownData.begin() + row.first, ownData.begin() + row.first + count));
            Bytes after = step.Before;
            REQUIRE(after.size() == static_cast<size_t>(count));
            for (int j : row.taken)
                after[static_cast<size_t>(j - row.first)] = otherData[static_cast<size_t>(j)];
            CHECK(step.After == after);
            // Working it out changes neither side.
            CHECK(own.Bytes() == ownData);
            CHECK(other.Bytes() == otherData);

            // Taken, it is one change over its range.
            const TByteSpan span = own.Apply(step);
            CHECK(span.First == row.first);
            CHECK(span.Count == count);
            for (int j : row.taken)
                CHECK(own.Byte(j) == otherData[static_cast<size_t>(j)]);
        }
    }
}

// The values a take copies are the other side's data, whether or not that side shows
// them: CLEAR hides a side's values but keeps them.
TEST_CASE("a take from a blanked side takes its data")
{
    TDumpSlot own(Sample(16));
    TDumpSlot other(Sample(16, 50));
    other.Blank();
    const TEditStep step = TakeStep(own, other, org8, {2});
    CHECK(step.After == Bytes{Sample(16, 50)[2]});
}

TEST_CASE("takeStepWithNothingToTake")
{
    struct Row {
        const char* name;
        std::vector<int> addresses;
        bool sameValues;
    };
    const Row rows[] = {
        {"no cells", {}, false},
        {"only cells past the data", {64, 100}, false},
        {"equal values", {1, 2}, true},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TDumpSlot own(Sample(64));
            const TDumpSlot other(Sample(64, row.sameValues ? 0 : 1));
            const TEditStep step = TakeStep(own, other, org8, row.addresses);
            CHECK(step.Before == step.After);
            CHECK(own.Apply(step).Empty());
            CHECK(!own.CanUndo());
            CHECK(!own.Modified());

            TEditHistory history;
            Bytes bytes = Sample(64);
            CHECK(!history.Apply(bytes, step));
            CHECK(!history.CanUndo());
        }
    }
}

TEST_CASE("undoAndRedoReplayExactBytes")
{
    const Bytes original = Sample(64);
    TDumpSlot slot(original);
    const TDumpSlot other(Sample(64, 9));
    // A take of two words, then a typed byte inside the taken range.
    REQUIRE(!slot.Apply(TakeStep(slot, other, org16, {2, 3})).Empty());
    const Bytes afterTake = slot.Bytes();
    REQUIRE(!slot.StoreCellText(org8, 5, "EE").Empty());
    const Bytes afterTyping = slot.Bytes();
    CHECK(afterTyping[5] == uint8_t(0xEE));

    CHECK(!slot.Undo().Empty());
    CHECK(slot.Bytes() == afterTake);
    CHECK(!slot.Undo().Empty());
    CHECK(slot.Bytes() == original);
    CHECK(WordsFollowBytes(slot));
    CHECK(!slot.CanUndo());
    CHECK(slot.Undo().Empty());
    CHECK(slot.Bytes() == original);

    CHECK(!slot.Redo().Empty());
    CHECK(slot.Bytes() == afterTake);
    CHECK(!slot.Redo().Empty());
    CHECK(slot.Bytes() == afterTyping);
    CHECK(WordsFollowBytes(slot));
    CHECK(!slot.CanRedo());
    CHECK(slot.Redo().Empty());
}

// The history on its own, over plain bytes: the step undone or redone comes back.
TEST_CASE("the history replays its steps over the bytes")
{
    Bytes bytes = Sample(16);
    TEditHistory history;
    REQUIRE(history.Apply(bytes, TEditStep{3, Bytes{0x15}, Bytes{0xAA}}));
    CHECK(bytes[3] == 0xAA);
    const TEditStep* undone = history.Undo(bytes);
    REQUIRE(undone != nullptr);
    CHECK(undone->First == 3);
    CHECK(bytes == Sample(16));
    CHECK(history.Undo(bytes) == nullptr);
    const TEditStep* redone = history.Redo(bytes);
    REQUIRE(redone != nullptr);
    CHECK(redone->After == Bytes{0xAA});
    CHECK(bytes[3] == 0xAA);
    CHECK(history.Redo(bytes) == nullptr);
}

TEST_CASE("aNewStepDropsWhatWasUndone")
{
    Bytes bytes = Sample(16);
    TEditHistory history;
    REQUIRE(history.Apply(bytes, TEditStep{0, Bytes{0x00}, Bytes{0x11}}));
    REQUIRE(history.Apply(bytes, TEditStep{1, Bytes{0x07}, Bytes{0x22}}));
    REQUIRE(history.Undo(bytes));
    REQUIRE(history.Apply(bytes, TEditStep{2, Bytes{0x0E}, Bytes{0x33}}));
    CHECK(!history.CanRedo());
    CHECK(bytes[1] == 0x07);
    CHECK(history.Undo(bytes));
    CHECK(history.Undo(bytes));
    CHECK(bytes == Sample(16));
}

TEST_CASE("modifiedFollowsTheSavedState")
{
    Bytes bytes = Sample(16);
    TEditHistory history;
    CHECK(!history.Modified());
    history.Apply(bytes, TEditStep{0, Bytes{0x00}, Bytes{0x11}});
    CHECK(history.Modified());
    history.Undo(bytes);
    CHECK(!history.Modified());  // back to what was opened
    history.Redo(bytes);
    history.MarkSaved();
    CHECK(!history.Modified());
    history.Undo(bytes);
    CHECK(history.Modified());  // the file now holds the step's bytes
    history.Redo(bytes);
    CHECK(!history.Modified());
    // Undo below the save, then a new step: the saved state is out of reach.
    history.Undo(bytes);
    history.Apply(bytes, TEditStep{1, Bytes{0x07}, Bytes{0x22}});
    history.Undo(bytes);
    CHECK(history.Modified());
    history.Clear();
    CHECK(!history.Modified());
    CHECK(!history.CanUndo());
    CHECK(!history.CanRedo());
}
