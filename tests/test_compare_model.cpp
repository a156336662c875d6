// Where two dumps differ, with no widget: the sums behind the scroll bar's ticks and
// tooltip, and the jumps between differences. The undo history is a core test
// (tests/core/test_core_edit_history.cpp).

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "DifferenceSummary.h"
#include "Differences.h"
#include "DumpModel.h"
#include "GridLayout.h"

// Checks the functions that find and describe the differences between two dumps, comparing plain
// data with no window. Helpers build a pair of slots from a repeatable byte pattern, with chosen
// bytes of one side inverted, and ShownGrid turns each slot into what a grid would show under
// 8-bit or 16-bit organization. The comparison works on those grids, while the search for a byte
// that no cell shows works on the slots themselves; the summary text takes the results of both.
// Row counting and jumping between differences are tested on address lists alone. Addresses count
// cells of the view, so bytes 0x22 and 0x23 are both word 0x11.
Q_DECLARE_METATYPE(TOrganization)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

using Bytes = std::vector<uint8_t>;

// byte i is (i * 7 + seed) & 0xFF, as the window tests' sample dumps.
Bytes Sample(int size, int seed = 0)
{
    // The size must not be negative: the cast to size_t would turn it into a huge length.
    Bytes data(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + seed) & 0xFF);
    return data;
}

// Builds a slot holding data under the given loaded flag. An unloaded slot still gets its bytes,
// so a test can tell whether the flag or the content decided the result.
std::unique_ptr<TDumpSlot> SlotOf(const Bytes& data, bool loaded = true)
{
    std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    // Stale entries beyond the data, as a longer earlier dump leaves them.
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        // The loop runs up to and including MaxDumpBytes, so both arrays need one entry more than
        // that. Code that reads past Count meets 0x5A or 0x5A5A here instead of harmless zeros.
        slot->Bytes[j] = 0x5A;
        slot->Words[j] = 0x5A5A;
    }
    // Count goes in before SplitDump, which is handed only a pointer and so gets no length from
    // its arguments.
    slot->Count = static_cast<int32_t>(data.size());
    SplitDump(*slot, data.data());
    slot->Loaded = loaded;
    return slot;
}

// Returns a copy with the bytes at offsets inverted. An inverted byte can never equal the
// original, so each offset listed once is a sure difference; listed twice, it would be restored.
// Offsets must lie inside data, as nothing checks them.
Bytes Flipped(Bytes data, const std::vector<int>& offsets)
{
    for (int offset : offsets)
        data[static_cast<size_t>(offset)] = static_cast<uint8_t>(~data[static_cast<size_t>(offset)]);
    return data;
}

}  // namespace

// Qt Test finds these private slots through the meta-object and runs each test once per row of the
// function with the same name plus _data. The names and types in QFETCH must match the columns
// added there.
class CompareModelTest : public QObject {
    Q_OBJECT

private slots:
    void differingAddresses_data()
    {
        QTest::addColumn<int>("leftSize");
        QTest::addColumn<int>("rightSize");
        // A vector can be a column only because its metatype is declared at the top; the same
        // holds for TOrganization.
        QTest::addColumn<std::vector<int>>("flipped");  // bytes of the right side inverted
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::newRow("identical") << 2048 << 2048 << std::vector<int>{} << org8 << std::vector<int>{};
        QTest::newRow("first, odd, last byte") << 2048 << 2048 << std::vector<int>{0, 0x23, 0x7FF} << org8
                                               << std::vector<int>{0, 0x23, 0x7FF};
        // Bytes 0x22 and 0x23 share word 0x11, which is listed once; byte 0x7FF is the second half
        // of word 0x3FF.
        QTest::newRow("both bytes of a word count once as a word")
            << 2048 << 2048 << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org16 << std::vector<int>{0, 0x11, 0x3FF};
        QTest::newRow("bytes of a word each count as bytes")
            << 2048 << 2048 << std::vector<int>{0x22, 0x23} << org8 << std::vector<int>{0x22, 0x23};
        // Byte 3 differs by its value, while 20 to 23 differ because only the 24-byte side has
        // them.
        QTest::newRow("cells only the longer side holds")
            << 20 << 24 << std::vector<int>{3} << org8 << std::vector<int>{3, 20, 21, 22, 23};
        // 21 bytes and 20 bytes both make ten whole words, so byte 20 has no cell that could
        // differ.
        QTest::newRow("odd last byte is no word") << 21 << 20 << std::vector<int>{} << org16 << std::vector<int>{};
        // 16 bytes fill words 0 to 7 and 20 bytes fill words 0 to 9, which leaves 8 and 9 on one
        // side only.
        QTest::newRow("words past the shorter side") << 16 << 20 << std::vector<int>{} << org16
                                                     << std::vector<int>{8, 9};
    }

    void differingAddresses()
    {
        QFETCH(int, leftSize);
        QFETCH(int, rightSize);
        QFETCH(std::vector<int>, flipped);
        QFETCH(TOrganization, organization);
        QFETCH(std::vector<int>, addresses);
        auto left = SlotOf(Sample(leftSize));
        auto right = SlotOf(Flipped(Sample(rightSize), flipped));
        QCOMPARE(DifferingAddresses(ShownGrid(*left, organization), ShownGrid(*right, organization)), addresses);
        // The comparison does not depend on which side is which.
        QCOMPARE(DifferingAddresses(ShownGrid(*right, organization), ShownGrid(*left, organization)), addresses);
    }

    void nothingDiffersUntilBothSidesAreLoaded_data()
    {
        QTest::addColumn<bool>("leftLoaded");
        QTest::addColumn<bool>("rightLoaded");
        QTest::newRow("neither") << false << false;
        QTest::newRow("left only") << true << false;
        QTest::newRow("right only") << false << true;
    }

    void nothingDiffersUntilBothSidesAreLoaded()
    {
        QFETCH(bool, leftLoaded);
        QFETCH(bool, rightLoaded);
        auto left = SlotOf(Sample(256), leftLoaded);
        // Seed 1 makes every byte one more than on the left, modulo 256, so all cells would differ
        // if both sides were loaded. An empty result can only come from the flags.
        auto right = SlotOf(Sample(256, 1), rightLoaded);
        for (TOrganization organization : {org8, org16})
            QVERIFY(DifferingAddresses(ShownGrid(*left, organization), ShownGrid(*right, organization)).empty());
    }

    // The texts the grids show decide, as they decide the marks: a cleared grid differs
    // everywhere from a filled one, and an entry typed without the fill's blank differs
    // from the same value filled in.
    void theGridsTextsDecide_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<bool>("leftLoaded");
        QTest::addColumn<bool>("rightLoaded");
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::newRow("same values") << QStringList{"00", "01", " "} << QStringList{"00", "01", " "} << true << true
                                     << std::vector<int>{};
        QTest::newRow("left cleared") << QStringList{"", "", ""} << QStringList{"00", "01", " "} << true << true
                                      << std::vector<int>{0, 1, 2};
        // Two cleared grids show equal texts and so have no differences, even though both sides
        // count as loaded.
        QTest::newRow("both cleared") << QStringList{"", "", ""} << QStringList{"", "", ""} << true << true
                                      << std::vector<int>{};
        // The texts are compared as they stand, without trimming: "1234" and " 1234" differ, while
        // " 0000" matches itself.
        QTest::newRow("word typed without its blank") << QStringList{"1234", " 0000"} << QStringList{" 1234", " 0000"}
                                                      << true << true << std::vector<int>{0};
        // The texts differ in both cells, yet nothing is listed, because one side is not loaded.
        QTest::newRow("right never opened") << QStringList{"00", "01"} << QStringList{"", ""} << true << false
                                            << std::vector<int>{};
        QTest::newRow("left never opened") << QStringList{" ", " "} << QStringList{"00", "01"} << false << true
                                           << std::vector<int>{};
    }

    void theGridsTextsDecide()
    {
        QFETCH(QStringList, left);
        QFETCH(QStringList, right);
        QFETCH(bool, leftLoaded);
        QFETCH(bool, rightLoaded);
        QFETCH(std::vector<int>, addresses);
        // The grids are filled by hand, without ShownGrid, so that texts no freshly filled slot
        // would give can be tried.
        TShownGrid shownLeft, shownRight;
        for (const QString& text : left)
            shownLeft.Texts.push_back(text.toStdString());
        for (const QString& text : right)
            shownRight.Texts.push_back(text.toStdString());
        shownLeft.Loaded = leftLoaded;
        shownRight.Loaded = rightLoaded;
        QCOMPARE(DifferingAddresses(shownLeft, shownRight), addresses);
        // Exactly the cells that both grids mark.
        for (int address = 0; address < left.size(); ++address) {
            const std::string l = left[address].toStdString(), r = right[address].toStdString();
            // Each call takes the cell's own text first, then the other side's text and the other
            // side's loaded flag. Swapping the flags would check the wrong side in the rows where
            // only one is loaded.
            const bool both = CellMarked(l, r, rightLoaded) && CellMarked(r, l, leftLoaded);
            QCOMPARE(CellDiffers(l, r, leftLoaded, rightLoaded), both);
        }
    }

    // Under 16-bit the odd last byte shows in no cell; a difference there is still found.
    void unshownDifference_data()
    {
        QTest::addColumn<int>("leftSize");
        QTest::addColumn<int>("rightSize");
        QTest::addColumn<std::vector<int>>("flipped");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("address");
        // 129 bytes make 64 words, covering bytes 0 to 127. The result is byte address 128, not a
        // word address, even under org16.
        QTest::newRow("odd byte differs") << 129 << 129 << std::vector<int>{128} << org16 << 128;
        // Byte 5 differs, but word 2 shows it, so there is no unshown difference and the result is
        // -1.
        QTest::newRow("odd byte alike") << 129 << 129 << std::vector<int>{5} << org16 << -1;
        QTest::newRow("only the left has it") << 129 << 128 << std::vector<int>{} << org16 << 128;
        // A last byte that only one side holds counts as a difference: 20 bytes are ten full
        // words, and byte 20 is the extra one.
        QTest::newRow("only the right has it") << 20 << 21 << std::vector<int>{} << org16 << 20;
        QTest::newRow("even sizes") << 128 << 128 << std::vector<int>{127} << org16 << -1;
        QTest::newRow("bytes show it in a cell") << 129 << 129 << std::vector<int>{128} << org8 << -1;
    }

    void unshownDifference()
    {
        QFETCH(int, leftSize);
        QFETCH(int, rightSize);
        QFETCH(std::vector<int>, flipped);
        QFETCH(TOrganization, organization);
        QFETCH(int, address);
        auto left = SlotOf(Sample(leftSize));
        auto right = SlotOf(Flipped(Sample(rightSize), flipped));
        QCOMPARE(UnshownDifference(*left, *right, organization), address);
        QCOMPARE(UnshownDifference(*right, *left, organization), address);
        // This changes the slot, so it has to follow the comparisons that need both sides loaded.
        right->Loaded = false;
        QCOMPARE(UnshownDifference(*left, *right, organization), -1);
    }

    void differingRows_data()
    {
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::newRow("none") << std::vector<int>{} << org8 << std::vector<int>{};
        // Rows count from 1 and hold 16 bytes, and each is listed once: 0, 1 and 0x0F give row 1,
        // 0x10 row 2, 0x23 row 3, and 0x7FF, which is 2047, row 128.
        QTest::newRow("bytes") << std::vector<int>{0, 1, 0x0F, 0x10, 0x23, 0x7FF} << org8
                               << std::vector<int>{1, 2, 3, 128};
        // A row holds eight words: 0 and 7 are in row 1, 8 in row 2, 0x11 in row 3 and 0x3FF in
        // row 128.
        QTest::newRow("words") << std::vector<int>{0, 7, 8, 0x11, 0x3FF} << org16 << std::vector<int>{1, 2, 3, 128};
    }

    void differingRows()
    {
        QFETCH(std::vector<int>, addresses);
        QFETCH(TOrganization, organization);
        QFETCH(std::vector<int>, rows);
        QCOMPARE(DifferingRows(addresses, organization), rows);
    }

    void nextDifference_data()
    {
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("next");
        // The addresses are in ascending order, as DifferingAddresses is expected to list them.
        const std::vector<int> three{0, 0x23, 0x7FF};
        // The starting address itself is passed over, otherwise repeated jumps would stay on the
        // same difference.
        QTest::newRow("forward from a difference") << three << 0 << true << 0x23;
        QTest::newRow("forward from between") << three << 0x10 << true << 0x23;
        QTest::newRow("forward wraps") << three << 0x7FF << true << 0;
        QTest::newRow("back from a difference") << three << 0x23 << false << 0;
        // The start need not be a difference: going back from 0x100 finds 0x23, the nearest one
        // below it.
        QTest::newRow("back from between") << three << 0x100 << false << 0x23;
        QTest::newRow("back wraps") << three << 0 << false << 0x7FF;
        // With one difference the search wraps round to where it began, so it gives 5 again and
        // not -1, which means that there are none.
        QTest::newRow("single, forward, onto itself") << std::vector<int>{5} << 5 << true << 5;
        QTest::newRow("single, back, onto itself") << std::vector<int>{5} << 5 << false << 5;
        QTest::newRow("none forward") << std::vector<int>{} << 3 << true << -1;
        QTest::newRow("none back") << std::vector<int>{} << 3 << false << -1;
    }

    void nextDifference()
    {
        QFETCH(std::vector<int>, addresses);
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(int, next);
        QCOMPARE(NextDifference(addresses, from, forward), next);
    }

    void summary_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("leftLoaded");
        QTest::addColumn<bool>("rightLoaded");
        QTest::addColumn<std::vector<int>>("flipped");
        QTest::addColumn<TOrganization>("organization");
        // The rows below stream string literals, which Qt Test stores as QString, so the column
        // has to be of that type.
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing open") << 2048 << false << false << std::vector<int>{} << org8
                                      << "Open a dump on each side to compare them.";
        // Both sides hold the same bytes in this row, so the message must come from the loaded
        // flags and not from a comparison.
        QTest::newRow("left open") << 2048 << true << false << std::vector<int>{} << org8
                                   << "Open a dump on the right side to compare.";
        QTest::newRow("right open") << 2048 << false << true << std::vector<int>{} << org16
                                    << "Open a dump on the left side to compare.";
        QTest::newRow("identical") << 2048 << true << true << std::vector<int>{} << org8
                                   << "The loaded data are identical.";
        QTest::newRow("one byte") << 2048 << true << true << std::vector<int>{0x7FF} << org8 << "1 byte differs in 1 row.";
        // Bytes 0x22 and 0x23 both lie in row 3, so four bytes make only three rows.
        QTest::newRow("bytes") << 2048 << true << true << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org8
                               << "4 bytes differ in 3 rows.";
        QTest::newRow("words") << 2048 << true << true << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org16
                               << "3 words differ in 3 rows.";
        QTest::newRow("one word") << 2048 << true << true << std::vector<int>{0x22, 0x23} << org16
                                  << "1 word differs in 1 row.";
        // The address in the text is the byte address in three hex digits: 128 is written 080.
        QTest::newRow("only the odd last byte") << 129 << true << true << std::vector<int>{128} << org16
            << "No word differs, but the last byte (080) does: it belongs to no word, and the 8-bit view shows it.";
        // 2047 bytes make 1023 words, ending at byte 0x7FD, so 0x7FE is left over. Byte 0 makes
        // word 0 the one differing word, and the leftover byte is reported apart from that count.
        QTest::newRow("words and the odd last byte") << 2047 << true << true << std::vector<int>{0, 0x7FE} << org16
            << "1 word differs in 1 row, and the last byte (7FE) too: it belongs to no word, and the 8-bit view shows it.";
        QTest::newRow("the odd last byte under 8-bit") << 129 << true << true << std::vector<int>{128} << org8
                                                       << "1 byte differs in 1 row.";
        QTest::newRow("odd and alike") << 129 << true << true << std::vector<int>{} << org16
                                       << "The loaded data are identical.";
    }

    void summary()
    {
        QFETCH(int, size);
        QFETCH(bool, leftLoaded);
        QFETCH(bool, rightLoaded);
        QFETCH(std::vector<int>, flipped);
        QFETCH(TOrganization, organization);
        QFETCH(QString, text);
        auto left = SlotOf(Sample(size), leftLoaded);
        auto right = SlotOf(Flipped(Sample(size), flipped), rightLoaded);
        // The last argument is the byte address of a difference no cell shows, or -1 when there is
        // none. The grids cannot supply it, so it is taken from the slots.
        QCOMPARE(DifferenceSummary(ShownGrid(*left, organization), ShownGrid(*right, organization), organization,
                                   UnshownDifference(*left, *right, organization)),
                 text);
    }
};

// This main creates a QCoreApplication, so the test needs no display. The moc output is included
// below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(CompareModelTest)
#include "test_compare_model.moc"
