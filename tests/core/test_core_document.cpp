// A side's document in memory: every change is one call that returns the bytes it
// changed, tells the views once with those bytes, and records one undo step over them
// alone; a read starts the history afresh; CLEAR blanks the side but keeps its data.

#include <doctest/doctest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "CellLayout.h"
#include "Document.h"
#include "DumpFile.h"
#include "DumpFormat.h"
#include "Fingerprint.h"
#include "SideFile.h"

using namespace coretest;

namespace {

// Undoes every step there is; how many there were.
int UndoAll(TDumpSlot& slot)
{
    int steps = 0;
    while (!slot.Undo().Empty())
        ++steps;
    return steps;
}

}  // namespace

TEST_CASE("a new document and one made of bytes")
{
    const TDumpSlot none;
    CHECK(!none.Loaded());
    CHECK(!none.Shows());
    CHECK(!none.Blanked());
    CHECK(none.Count() == 0);
    CHECK(!none.CanUndo());

    const TDumpSlot bytes(Pattern(129, 1));
    CHECK(bytes.Loaded());
    CHECK(bytes.Shows());
    CHECK(bytes.Bytes() == Pattern(129, 1));
    CHECK(bytes.ViewCount(org8) == 129);
    CHECK(bytes.ViewCount(org16) == 64);
    CHECK(bytes.CellCount(org16) == 65);
    CHECK(!bytes.Modified());
    CheckWordsFollowBytes(bytes);
}

TEST_CASE("read clips to the data")
{
    const Bytes data = Pattern(2048, 2);
    const TDumpSlot slot(data);
    CHECK(slot.Read(-5, 10) == Bytes(data.begin(), data.begin() + 5));
    CHECK(slot.Read(2040, 100) == Bytes(data.begin() + 2040, data.end()));
    CHECK(slot.Read(10, 3) == Bytes(data.begin() + 10, data.begin() + 13));
    CHECK(slot.Read(0, -1).empty());
    CHECK(slot.Read(2048, 1).empty());
    CHECK(slot.Read(INT_MAX, INT_MAX).empty());
    CHECK(slot.Read(INT_MIN, INT_MAX).empty());
    CHECK(slot.Read(1, INT_MAX) == Bytes(data.begin() + 1, data.end()));
}

// Typing in either organization, a step applied, undo and redo: each returns its bytes,
// tells them once, and is one step of the history.
TEST_CASE("each change returns its bytes, tells them once and is one undo step")
{
    const Bytes original = Pattern(2048, 3);
    struct Row {
        const char* name;
        std::function<void(TDumpSlot&)> before;  // what was done first, not watched
        std::function<TByteSpan(TDumpSlot&)> change;
        int first, count;
        int stepsAfter;  // undo steps there are afterwards
        bool redo;       // whether a redo is left afterwards
    };
    const auto typeByte = [](TDumpSlot& s) { return s.StoreCellText(org8, 5, "EE"); };
    const auto typeWord = [](TDumpSlot& s) { return s.StoreCellText(org16, 700, "BEEF"); };
    const std::vector<Row> rows = {
        {"typing a byte", nullptr, typeByte, 5, 1, 1, false},
        {"typing a word", nullptr, typeWord, 1400, 2, 1, false},
        {"typing the last byte", nullptr, [](TDumpSlot& s) { return s.StoreCellText(org8, 2047, "00"); }, 2047, 1, 1,
         false},
        {"a step applied", nullptr, [](TDumpSlot& s) { return s.Apply({100, {}, {1, 2, 3}}); }, 100, 3, 1, false},
        {"a second change", [&](TDumpSlot& s) { typeByte(s); }, typeWord, 1400, 2, 2, false},
        {"undo", [&](TDumpSlot& s) { typeByte(s); typeWord(s); }, [](TDumpSlot& s) { return s.Undo(); }, 1400, 2, 1,
         true},
        {"undo of the first", [&](TDumpSlot& s) { typeByte(s); typeWord(s); s.Undo(); },
         [](TDumpSlot& s) { return s.Undo(); }, 5, 1, 0, true},
        {"redo", [&](TDumpSlot& s) { typeByte(s); typeWord(s); s.Undo(); s.Undo(); },
         [](TDumpSlot& s) { return s.Redo(); }, 5, 1, 1, true},
        {"redo of the last", [&](TDumpSlot& s) { typeByte(s); typeWord(s); s.Undo(); },
         [](TDumpSlot& s) { return s.Redo(); }, 1400, 2, 2, false},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TDumpSlot slot(original);
            if (row.before)
                row.before(slot);
            const Bytes was = slot.Bytes();
            ChangeLog log(slot);

            const TByteSpan span = row.change(slot);
            CHECK_SPAN(span, row.first, row.count);
            CHECK(log.OnlyTold(TDumpChange::Bytes, {row.first, row.count}));
            // Only the bytes of the span changed.
            const Bytes now = slot.Bytes();
            REQUIRE(now.size() == was.size());
            for (size_t j = 0; j < now.size(); ++j) {
                const bool inside = int(j) >= row.first && int(j) < row.first + row.count;
                if (!inside && now[j] != was[j])
                    FAIL_CHECK("byte ", j, " changed outside the span");
            }
            CHECK(now != was);
            CHECK(slot.CanRedo() == row.redo);
            CHECK(UndoAll(slot) == row.stepsAfter);
            CHECK(slot.Bytes() == original);
        }
    }
}

// A step holds its own range and nothing more: a one-byte edit of a 2048-byte dump is
// undone and redone as that one byte.
TEST_CASE("steps hold only their range")
{
    TDumpSlot slot(Pattern(2048, 4));
    CHECK_SPAN(slot.StoreCellText(org8, 1000, "00"), 1000, 1);
    CHECK_SPAN(slot.Undo(), 1000, 1);
    CHECK_SPAN(slot.Redo(), 1000, 1);

    TEditHistory history;
    Bytes bytes = Pattern(2048, 4);
    REQUIRE(history.Apply(bytes, {1000, {bytes[1000]}, {0x00}}));
    const TEditStep* step = history.Undo(bytes);
    REQUIRE(step != nullptr);
    CHECK(step->First == 1000);
    CHECK(step->Before.size() == 1);
    CHECK(step->After.size() == 1);
}

TEST_CASE("apply takes a step within the data only")
{
    const Bytes data = Pattern(2048, 5);
    struct Row {
        const char* name;
        TEditStep step;
    };
    const std::vector<Row> rows = {
        {"past the end by one byte", {2046, {}, {1, 2, 3}}},
        {"starting at the end", {2048, {}, {1}}},
        {"far past the end", {INT_MAX, {}, {1}}},
        {"before the start", {-1, {}, {1, 2}}},
        {"no bytes", {10, {}, {}}},
        {"what the range already holds", {10, {}, {data[10], data[11]}}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            TDumpSlot slot(data);
            const DocumentState before(slot);
            ChangeLog log(slot);
            CHECK(slot.Apply(row.step).Empty());
            CHECK(DocumentState(slot) == before);
            CHECK(log.Changes().empty());
        }
    }
    SUBCASE("a document never opened")
    {
        TDumpSlot slot;
        CHECK(slot.Apply({0, {}, {1}}).Empty());
        CHECK(slot.StoreCellText(org8, 0, "01").Empty());
        CHECK(!slot.CanUndo());
    }
    SUBCASE("up to the last byte")
    {
        TDumpSlot slot(data);
        CHECK_SPAN(slot.Apply({2045, {}, {1, 2, 3}}), 2045, 3);
    }
}

// A step worked out before another change still undoes to what the range held when it
// was applied, not to what the step had read.
TEST_CASE("an undo gives back what the range held, whatever the step said")
{
    const Bytes data = Pattern(64, 6);
    TDumpSlot slot(data);
    TEditStep stale{8, {0x11, 0x22}, {0xAA, 0xBB}};
    REQUIRE(!slot.Apply(stale).Empty());
    CHECK(slot.Read(8, 2) == Bytes{0xAA, 0xBB});
    REQUIRE(!slot.Undo().Empty());
    CHECK(slot.Bytes() == data);
}

// A read replaces the data and the file, and the history starts afresh.
TEST_CASE("replace starts afresh and tells a reset")
{
    TDumpSlot slot(Pattern(256, 7));
    REQUIRE(!slot.StoreCellText(org8, 1, "00").Empty());
    REQUIRE(!slot.StoreCellText(org8, 2, "00").Empty());
    REQUIRE(!slot.Undo().Empty());
    slot.Blank();
    ChangeLog log(slot);

    slot.Replace(Pattern(100, 8));
    CHECK(log.OnlyTold(TDumpChange::Reset, {0, 100}));
    CHECK(slot.Bytes() == Pattern(100, 8));
    CHECK(!slot.CanUndo());
    CHECK(!slot.CanRedo());
    CHECK(!slot.Modified());
    CHECK(slot.Shows());
    CHECK(slot.Undo().Empty());
    CHECK(slot.Bytes() == Pattern(100, 8));
}

// CLEAR blanks the side's table; its data stay, and any change of them shows them again.
TEST_CASE("blank and show")
{
    const Bytes data = Pattern(256, 9);
    TDumpSlot slot(data);
    REQUIRE(!slot.StoreCellText(org8, 0, "00").Empty());
    const Bytes edited = slot.Bytes();
    ChangeLog log(slot);

    slot.Blank();
    CHECK(log.OnlyTold(TDumpChange::Shown));
    CHECK(slot.Blanked());
    CHECK(!slot.Shows());
    CHECK(slot.Loaded());
    CHECK(slot.Bytes() == edited);
    CHECK(slot.CanUndo());
    CHECK(slot.Modified());
    log.Clear();
    slot.Blank();
    CHECK(log.Changes().empty());  // blank already

    slot.Show();
    CHECK(log.OnlyTold(TDumpChange::Shown));
    CHECK(slot.Shows());
    log.Clear();
    slot.Show();
    CHECK(log.Changes().empty());

    struct Row {
        const char* name;
        std::function<TByteSpan(TDumpSlot&)> change;
    };
    const std::vector<Row> rows = {
        {"typing", [](TDumpSlot& s) { return s.StoreCellText(org16, 3, "1234"); }},
        {"a step", [](TDumpSlot& s) { return s.Apply({20, {}, {0, 0, 0}}); }},
        {"undo", [](TDumpSlot& s) { return s.Undo(); }},
        {"redo",
         [](TDumpSlot& s) {
             s.Show();
             s.Undo();
             s.Blank();
             return s.Redo();
         }},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            slot.Blank();
            log.Clear();
            const TByteSpan span = row.change(slot);
            REQUIRE(!span.Empty());
            CHECK(slot.Shows());
            // Shown first, as all of the side's cells come back, then the bytes changed.
            REQUIRE(log.Changes().size() >= 2);
            const TDumpChange& shown = log.Changes()[log.Changes().size() - 2];
            const TDumpChange& bytes = log.Changes().back();
            CHECK(shown.Kind == TDumpChange::Shown);
            CHECK(bytes.Kind == TDumpChange::Bytes);
            CHECK_SPAN(bytes.Span, span.First, span.Count);
        }
    }
    SUBCASE("a change refused leaves it blank")
    {
        slot.Blank();
        CHECK(slot.StoreCellText(org8, 0, "G").Empty());
        CHECK(slot.Apply({300, {}, {1}}).Empty());
        CHECK(slot.Blanked());
    }
}

TEST_CASE("modified follows saves, undo and redo")
{
    TempFolder dir;
    TDumpSlot slot(Pattern(64, 10));
    TSideFile slotFile;
    CHECK(!slot.Modified());
    REQUIRE(!slot.StoreCellText(org8, 0, "00").Empty());
    CHECK(slot.Modified());

    ChangeLog log(slot);
    REQUIRE(slotFile.Save(slot, dir.Path("a.bin"), TDumpFormat::Raw, false).Result.Ok);
    CHECK(log.OnlyTold(TDumpChange::Status));
    CHECK(!slot.Modified());
    REQUIRE(!slot.Undo().Empty());
    CHECK(slot.Modified());  // the file holds the edit
    REQUIRE(!slot.Redo().Empty());
    CHECK(!slot.Modified());

    CHECK(slotFile.Path() == dir.Path("a.bin"));
    CHECK(slotFile.Fingerprint() == FingerprintOf(ReadFile(dir.Path("a.bin"))));

    // Saved without a file of its own, as a tool would.
    REQUIRE(!slot.StoreCellText(org8, 1, "00").Empty());
    log.Clear();
    slot.MarkSaved();
    CHECK(log.OnlyTold(TDumpChange::Status));
    CHECK(!slot.Modified());

    // Undone below the save and changed otherwise: the saved state is out of reach.
    REQUIRE(!slot.Undo().Empty());
    REQUIRE(!slot.StoreCellText(org8, 2, "00").Empty());
    REQUIRE(!slot.Undo().Empty());
    CHECK(slot.Modified());
}

TEST_CASE("listeners may come and go while they are told")
{
    TDumpSlot slot(Pattern(16, 11));
    std::vector<std::string> told;
    int first = 0, second = 0, third = 0, late = 0;
    first = slot.Listen([&](const TDumpChange&) {
        told.push_back("first");
        slot.Unlisten(first);  // itself
    });
    second = slot.Listen([&](const TDumpChange&) {
        told.push_back("second");
        slot.Unlisten(third);  // one not yet told
        if (late == 0)
            late = slot.Listen([&](const TDumpChange&) { told.push_back("late"); });
    });
    third = slot.Listen([&](const TDumpChange&) { told.push_back("third"); });

    REQUIRE(!slot.StoreCellText(org8, 0, "00").Empty());
    CHECK(told == std::vector<std::string>{"first", "second"});
    told.clear();
    REQUIRE(!slot.Undo().Empty());
    CHECK(told == std::vector<std::string>{"second", "late"});

    slot.Unlisten(second);
    slot.Unlisten(late);
    slot.Unlisten(12345);  // never given: nothing happens
    told.clear();
    slot.Blank();
    CHECK(told.empty());
}

// The cells' bytes, whichever the organization.
TEST_CASE("bytes of a cell")
{
    CHECK_SPAN(BytesOfCell(org8, 0), 0, 1);
    CHECK_SPAN(BytesOfCell(org8, 2047), 2047, 1);
    CHECK_SPAN(BytesOfCell(org16, 0), 0, 2);
    CHECK_SPAN(BytesOfCell(org16, 1023), 2046, 2);
    CHECK(BytesOfCell(org16, 5).End() == 12);
    CHECK(TByteSpan{}.Empty());
}

// Under 16-bit a dump of odd length ends in a cell that holds its last byte alone; under
// 8-bit every byte is a cell.
TEST_CASE("the cells of the view, an odd last byte's included")
{
    struct Row {
        const char* name;
        int size;
        TOrganization organization;
        int address;
        int cells;  // CellCount
        int width;  // CellWidth: bytes the cell holds
        int value;  // CellValue, where the cell holds any
    };
    const Row rows[] = {
        {"a byte", 5, org8, 4, 5, 1, 0xFE},
        {"past the bytes", 5, org8, 5, 5, 0, -1},
        {"a word", 5, org16, 1, 3, 2, 0xB4D9},
        {"the odd last byte", 5, org16, 2, 3, 1, 0xFE},
        {"past the odd last byte", 5, org16, 3, 3, 0, -1},
        {"before the first cell", 5, org16, -1, 3, 0, -1},
        {"an even dump ends in a word", 4, org16, 1, 2, 2, 0xB4D9},
        {"past an even dump", 4, org16, 2, 2, 0, -1},
        {"a dump of one byte", 1, org16, 0, 1, 1, 0x6A},
        {"an empty dump", 0, org16, 0, 0, 0, -1},
    };
    const Bytes five = Pattern(5, 1);
    REQUIRE(five == Bytes{0x6A, 0x8F, 0xB4, 0xD9, 0xFE});
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const TDumpSlot slot(Bytes(five.begin(), five.begin() + row.size));
            CHECK(slot.CellCount(row.organization) == row.cells);
            CHECK(slot.CellWidth(row.organization, row.address) == row.width);
            if (row.value >= 0)
                CHECK(slot.CellValue(row.organization, row.address) == uint32_t(row.value));
            // Whole cells are those of the old count: the odd byte fills no word.
            CHECK(slot.ViewCount(row.organization) == (row.organization == org8 ? row.size : row.size / 2));
        }
    }
}

// A take copies the bytes of each cell that both sides hold: the odd last byte's cell
// gives or takes that one byte, and a word's byte that one side lacks stays as it is.
TEST_CASE("a take of the cell of an odd last byte")
{
    struct Row {
        const char* name;
        int ownSize;
        int otherSize;
        std::vector<int> addresses;  // 16-bit cells
        std::vector<int> taken;      // bytes that come from the other side; none: nothing to take
    };
    const Row rows[] = {
        {"both end in the odd byte", 5, 5, {2}, {4}},
        {"into an odd byte from a word", 5, 6, {2}, {4}},
        {"into a word from an odd byte: its low byte stays", 6, 5, {2}, {4}},
        {"a word and the odd byte", 5, 5, {1, 2}, {2, 3, 4}},
        {"the other side lacks the cell", 5, 4, {2}, {}},
        {"the own side lacks the cell", 4, 5, {2}, {}},
    };
    for (const Row& row : rows) {
        SUBCASE(row.name)
        {
            const Bytes ownData = Pattern(row.ownSize, 1);
            const Bytes otherData = Pattern(row.otherSize, 2);
            TDumpSlot own(ownData);
            const TDumpSlot other(otherData);
            Bytes expected = ownData;
            for (int j : row.taken)
                expected[size_t(j)] = otherData[size_t(j)];
            const TByteSpan span = own.Apply(TakeStep(own, other, org16, row.addresses));
            CHECK(own.Bytes() == expected);
            if (row.taken.empty()) {
                CHECK(span.Empty());
                CHECK(!own.CanUndo());
                continue;
            }
            CHECK_SPAN(span, row.taken.front(), row.taken.back() - row.taken.front() + 1);
            CHECK(UndoAll(own) == 1);
            CHECK(own.Bytes() == ownData);
        }
    }
}
