// The per-side undo history and the byte steps it replays: a take from the other side,
// a typed byte, undo, redo, and whether the data differ from what was opened or saved.

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

#include "DumpModel.h"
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

std::unique_ptr<TDumpSlot> SlotOf(const Bytes& data)
{
    std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    // Stale entries beyond the data, as a longer earlier dump leaves them.
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        slot->Bytes[j] = 0x5A;
        slot->Words[j] = 0x5A5A;
    }
    slot->Count = static_cast<int32_t>(data.size());
    SplitDump(*slot, data.data());
    slot->Loaded = true;
    return slot;
}

Bytes AllBytes(const TDumpSlot& slot)
{
    return DumpBytes(slot, org8);
}

// The word view agrees with the byte view, as a fresh load of the same bytes builds it.
bool WordsInStep(const TDumpSlot& slot)
{
    for (int i = 0; i < slot.Count / 2; ++i)
        if (slot.Words[i] != slot.Bytes[2 * i] * 256 + slot.Bytes[2 * i + 1])
            return false;
    return true;
}

}  // namespace

TEST_CASE("writeBytesKeepsTheWordViewAndTheEnd")
{
    auto slot = SlotOf(Sample(21));
    WriteBytes(*slot, 18, Bytes{0xA1, 0xA2, 0xA3, 0xA4});
    Bytes expected = Sample(21);
    expected[18] = 0xA1;
    expected[19] = 0xA2;
    expected[20] = 0xA3;  // the odd last byte belongs to no word, but is data
    CHECK(AllBytes(*slot) == expected);
    CHECK(slot->Bytes[21] == 0x5A);  // past the data: untouched
    CHECK(slot->Words[9] == 0xA1A2);
    CHECK(slot->Words[10] == 0x5A5A);
    CHECK(WordsInStep(*slot));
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
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const Bytes ownData = Sample(row.ownSize);
            const Bytes otherData = Sample(row.otherSize, 100);
            auto own = SlotOf(ownData);
            auto other = SlotOf(otherData);
            const TEditStep step = TakeStep(*own, *other, row.organization, row.addresses);
            CHECK(step.First == row.first);
            const int count = row.taken.back() - row.first + 1;
            CHECK(step.Before == Bytes(ownData.begin() + row.first, ownData.begin() + row.first + count));
            Bytes after = step.Before;
            REQUIRE(after.size() == static_cast<size_t>(count));
            for (int j : row.taken)
                after[static_cast<size_t>(j - row.first)] = otherData[static_cast<size_t>(j)];
            CHECK(step.After == after);
            // Working it out changes neither side.
            CHECK(AllBytes(*own) == ownData);
            CHECK(AllBytes(*other) == otherData);
        }
    }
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
            auto own = SlotOf(Sample(64));
            auto other = SlotOf(Sample(64, row.sameValues ? 0 : 1));
            const TEditStep step = TakeStep(*own, *other, org8, row.addresses);
            CHECK(step.Before == step.After);
            TEditHistory history;
            CHECK(!history.Apply(*own, step));
            CHECK(!history.CanUndo());
            CHECK(!history.Modified());
        }
    }
}

TEST_CASE("undoAndRedoReplayExactBytes")
{
    const Bytes original = Sample(64);
    auto slot = SlotOf(original);
    auto other = SlotOf(Sample(64, 9));
    TEditHistory history;
    // A take of two words, then a typed byte inside the taken range.
    REQUIRE(history.Apply(*slot, TakeStep(*slot, *other, org16, {2, 3})));
    const Bytes afterTake = AllBytes(*slot);
    const Bytes before = ReadBytes(*slot, 5, 1);
    REQUIRE(StoreCellText(*slot, org8, 5, "EE"));
    history.Record({5, before, ReadBytes(*slot, 5, 1)});
    const Bytes afterTyping = AllBytes(*slot);
    CHECK(afterTyping[5] == uint8_t(0xEE));

    CHECK(history.Undo(*slot));
    CHECK(AllBytes(*slot) == afterTake);
    CHECK(history.Undo(*slot));
    CHECK(AllBytes(*slot) == original);
    CHECK(WordsInStep(*slot));
    CHECK(!history.CanUndo());
    CHECK(!history.Undo(*slot));
    CHECK(AllBytes(*slot) == original);

    CHECK(history.Redo(*slot));
    CHECK(AllBytes(*slot) == afterTake);
    CHECK(history.Redo(*slot));
    CHECK(AllBytes(*slot) == afterTyping);
    CHECK(WordsInStep(*slot));
    CHECK(!history.CanRedo());
    CHECK(!history.Redo(*slot));
}

TEST_CASE("aNewStepDropsWhatWasUndone")
{
    auto slot = SlotOf(Sample(16));
    TEditHistory history;
    REQUIRE(history.Apply(*slot, TEditStep{0, Bytes{0x00}, Bytes{0x11}}));
    REQUIRE(history.Apply(*slot, TEditStep{1, Bytes{0x07}, Bytes{0x22}}));
    REQUIRE(history.Undo(*slot));
    REQUIRE(history.Apply(*slot, TEditStep{2, Bytes{0x0E}, Bytes{0x33}}));
    CHECK(!history.CanRedo());
    CHECK(slot->Bytes[1] == 0x07);
    CHECK(history.Undo(*slot));
    CHECK(history.Undo(*slot));
    CHECK(AllBytes(*slot) == Sample(16));
}

TEST_CASE("modifiedFollowsTheSavedState")
{
    auto slot = SlotOf(Sample(16));
    TEditHistory history;
    CHECK(!history.Modified());
    history.Apply(*slot, TEditStep{0, Bytes{0x00}, Bytes{0x11}});
    CHECK(history.Modified());
    history.Undo(*slot);
    CHECK(!history.Modified());  // back to what was opened
    history.Redo(*slot);
    history.MarkSaved();
    CHECK(!history.Modified());
    history.Undo(*slot);
    CHECK(history.Modified());  // the file now holds the step's bytes
    history.Redo(*slot);
    CHECK(!history.Modified());
    // Undo below the save, then a new step: the saved state is out of reach.
    history.Undo(*slot);
    history.Apply(*slot, TEditStep{1, Bytes{0x07}, Bytes{0x22}});
    history.Undo(*slot);
    CHECK(history.Modified());
    history.Clear();
    CHECK(!history.Modified());
    CHECK(!history.CanUndo());
    CHECK(!history.CanRedo());
}
