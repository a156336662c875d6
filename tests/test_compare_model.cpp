// Where two dumps differ and the per-side undo history, with no widget: the sums behind
// the scroll bar's ticks and tooltip, the jumps between differences, and the byte steps
// that undo and redo replay.

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "Differences.h"
#include "DumpModel.h"
#include "EditHistory.h"
#include "GridLayout.h"

Q_DECLARE_METATYPE(TOrganization)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<uint8_t>)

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

std::unique_ptr<TDumpSlot> SlotOf(const Bytes& data, bool loaded = true)
{
    std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    // Stale entries beyond the data, as a longer earlier dump leaves them.
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        slot->Bytes[j] = 0x5A;
        slot->Words[j] = 0x5A5A;
    }
    slot->Count = static_cast<int32_t>(data.size());
    SplitDump(*slot, data.data());
    slot->Loaded = loaded;
    return slot;
}

Bytes Flipped(Bytes data, const std::vector<int>& offsets)
{
    for (int offset : offsets)
        data[static_cast<size_t>(offset)] = static_cast<uint8_t>(~data[static_cast<size_t>(offset)]);
    return data;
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

class CompareModelTest : public QObject {
    Q_OBJECT

private slots:
    void differingAddresses_data()
    {
        QTest::addColumn<int>("leftSize");
        QTest::addColumn<int>("rightSize");
        QTest::addColumn<std::vector<int>>("flipped");  // bytes of the right side inverted
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::newRow("identical") << 2048 << 2048 << std::vector<int>{} << org8 << std::vector<int>{};
        QTest::newRow("first, odd, last byte") << 2048 << 2048 << std::vector<int>{0, 0x23, 0x7FF} << org8
                                               << std::vector<int>{0, 0x23, 0x7FF};
        QTest::newRow("both bytes of a word count once as a word")
            << 2048 << 2048 << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org16 << std::vector<int>{0, 0x11, 0x3FF};
        QTest::newRow("bytes of a word each count as bytes")
            << 2048 << 2048 << std::vector<int>{0x22, 0x23} << org8 << std::vector<int>{0x22, 0x23};
        QTest::newRow("cells only the longer side holds")
            << 20 << 24 << std::vector<int>{3} << org8 << std::vector<int>{3, 20, 21, 22, 23};
        QTest::newRow("odd last byte is no word") << 21 << 20 << std::vector<int>{} << org16 << std::vector<int>{};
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
        QTest::newRow("both cleared") << QStringList{"", "", ""} << QStringList{"", "", ""} << true << true
                                      << std::vector<int>{};
        QTest::newRow("word typed without its blank") << QStringList{"1234", " 0000"} << QStringList{" 1234", " 0000"}
                                                      << true << true << std::vector<int>{0};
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
        QTest::newRow("odd byte differs") << 129 << 129 << std::vector<int>{128} << org16 << 128;
        QTest::newRow("odd byte alike") << 129 << 129 << std::vector<int>{5} << org16 << -1;
        QTest::newRow("only the left has it") << 129 << 128 << std::vector<int>{} << org16 << 128;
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
        right->Loaded = false;
        QCOMPARE(UnshownDifference(*left, *right, organization), -1);
    }

    void differingRows_data()
    {
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::newRow("none") << std::vector<int>{} << org8 << std::vector<int>{};
        QTest::newRow("bytes") << std::vector<int>{0, 1, 0x0F, 0x10, 0x23, 0x7FF} << org8
                               << std::vector<int>{1, 2, 3, 128};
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
        const std::vector<int> three{0, 0x23, 0x7FF};
        QTest::newRow("forward from a difference") << three << 0 << true << 0x23;
        QTest::newRow("forward from between") << three << 0x10 << true << 0x23;
        QTest::newRow("forward wraps") << three << 0x7FF << true << 0;
        QTest::newRow("back from a difference") << three << 0x23 << false << 0;
        QTest::newRow("back from between") << three << 0x100 << false << 0x23;
        QTest::newRow("back wraps") << three << 0 << false << 0x7FF;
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
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing open") << 2048 << false << false << std::vector<int>{} << org8
                                      << "Open a dump on each side to compare them.";
        QTest::newRow("left open") << 2048 << true << false << std::vector<int>{} << org8
                                   << "Open a dump on the right side to compare.";
        QTest::newRow("right open") << 2048 << false << true << std::vector<int>{} << org16
                                    << "Open a dump on the left side to compare.";
        QTest::newRow("identical") << 2048 << true << true << std::vector<int>{} << org8
                                   << "The loaded data are identical.";
        QTest::newRow("one byte") << 2048 << true << true << std::vector<int>{0x7FF} << org8 << "1 byte differs in 1 row.";
        QTest::newRow("bytes") << 2048 << true << true << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org8
                               << "4 bytes differ in 3 rows.";
        QTest::newRow("words") << 2048 << true << true << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org16
                               << "3 words differ in 3 rows.";
        QTest::newRow("one word") << 2048 << true << true << std::vector<int>{0x22, 0x23} << org16
                                  << "1 word differs in 1 row.";
        QTest::newRow("only the odd last byte") << 129 << true << true << std::vector<int>{128} << org16
            << "No word differs, but the last byte (080) does: it belongs to no word, and the 8-bit view shows it.";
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
        QCOMPARE(QString::fromStdString(DifferenceSummary(ShownGrid(*left, organization), ShownGrid(*right, organization),
                                                          organization, UnshownDifference(*left, *right, organization))),
                 text);
    }

    void writeBytesKeepsTheWordViewAndTheEnd()
    {
        auto slot = SlotOf(Sample(21));
        WriteBytes(*slot, 18, Bytes{0xA1, 0xA2, 0xA3, 0xA4});
        Bytes expected = Sample(21);
        expected[18] = 0xA1;
        expected[19] = 0xA2;
        expected[20] = 0xA3;  // the odd last byte belongs to no word, but is data
        QCOMPARE(AllBytes(*slot), expected);
        QCOMPARE(slot->Bytes[21], 0x5A);  // past the data: untouched
        QCOMPARE(slot->Words[9], 0xA1A2);
        QCOMPARE(slot->Words[10], 0x5A5A);
        QVERIFY(WordsInStep(*slot));
    }

    void takeStep_data()
    {
        QTest::addColumn<int>("ownSize");
        QTest::addColumn<int>("otherSize");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::addColumn<int>("first");
        QTest::addColumn<std::vector<int>>("taken");  // bytes that come from the other side
        QTest::newRow("one byte") << 64 << 64 << org8 << std::vector<int>{5} << 5 << std::vector<int>{5};
        QTest::newRow("scattered bytes keep what lies between")
            << 64 << 64 << org8 << std::vector<int>{0x21, 3, 0x11} << 3 << std::vector<int>{3, 0x11, 0x21};
        QTest::newRow("words take both their bytes")
            << 64 << 64 << org16 << std::vector<int>{1, 4} << 2 << std::vector<int>{2, 3, 8, 9};
        QTest::newRow("cells past the other side are skipped")
            << 64 << 16 << org8 << std::vector<int>{15, 16, 40} << 15 << std::vector<int>{15};
        QTest::newRow("cells past the own side are skipped")
            << 16 << 64 << org16 << std::vector<int>{7, 8} << 14 << std::vector<int>{14, 15};
    }

    void takeStep()
    {
        QFETCH(int, ownSize);
        QFETCH(int, otherSize);
        QFETCH(TOrganization, organization);
        QFETCH(std::vector<int>, addresses);
        QFETCH(int, first);
        QFETCH(std::vector<int>, taken);
        const Bytes ownData = Sample(ownSize);
        const Bytes otherData = Sample(otherSize, 100);
        auto own = SlotOf(ownData);
        auto other = SlotOf(otherData);
        const TEditStep step = TakeStep(*own, *other, organization, addresses);
        QCOMPARE(step.First, first);
        const int count = taken.back() - first + 1;
        QCOMPARE(step.Before, Bytes(ownData.begin() + first, ownData.begin() + first + count));
        Bytes after = step.Before;
        for (int j : taken)
            after[static_cast<size_t>(j - first)] = otherData[static_cast<size_t>(j)];
        QCOMPARE(step.After, after);
        // Working it out changes neither side.
        QCOMPARE(AllBytes(*own), ownData);
        QCOMPARE(AllBytes(*other), otherData);
    }

    void takeStepWithNothingToTake_data()
    {
        QTest::addColumn<std::vector<int>>("addresses");
        QTest::addColumn<bool>("sameValues");
        QTest::newRow("no cells") << std::vector<int>{} << false;
        QTest::newRow("only cells past the data") << std::vector<int>{64, 100} << false;
        QTest::newRow("equal values") << std::vector<int>{1, 2} << true;
    }

    void takeStepWithNothingToTake()
    {
        QFETCH(std::vector<int>, addresses);
        QFETCH(bool, sameValues);
        auto own = SlotOf(Sample(64));
        auto other = SlotOf(Sample(64, sameValues ? 0 : 1));
        const TEditStep step = TakeStep(*own, *other, org8, addresses);
        QCOMPARE(step.Before, step.After);
        TEditHistory history;
        QVERIFY(!history.Apply(*own, step));
        QVERIFY(!history.CanUndo());
        QVERIFY(!history.Modified());
    }

    void undoAndRedoReplayExactBytes()
    {
        const Bytes original = Sample(64);
        auto slot = SlotOf(original);
        auto other = SlotOf(Sample(64, 9));
        TEditHistory history;
        // A take of two words, then a typed byte inside the taken range.
        QVERIFY(history.Apply(*slot, TakeStep(*slot, *other, org16, {2, 3})));
        const Bytes afterTake = AllBytes(*slot);
        const Bytes before = ReadBytes(*slot, 5, 1);
        QVERIFY(StoreCellText(*slot, org8, 5, "EE"));
        history.Record({5, before, ReadBytes(*slot, 5, 1)});
        const Bytes afterTyping = AllBytes(*slot);
        QCOMPARE(afterTyping[5], uint8_t(0xEE));

        QVERIFY(history.Undo(*slot));
        QCOMPARE(AllBytes(*slot), afterTake);
        QVERIFY(history.Undo(*slot));
        QCOMPARE(AllBytes(*slot), original);
        QVERIFY(WordsInStep(*slot));
        QVERIFY(!history.CanUndo());
        QVERIFY(!history.Undo(*slot));
        QCOMPARE(AllBytes(*slot), original);

        QVERIFY(history.Redo(*slot));
        QCOMPARE(AllBytes(*slot), afterTake);
        QVERIFY(history.Redo(*slot));
        QCOMPARE(AllBytes(*slot), afterTyping);
        QVERIFY(WordsInStep(*slot));
        QVERIFY(!history.CanRedo());
        QVERIFY(!history.Redo(*slot));
    }

    void aNewStepDropsWhatWasUndone()
    {
        auto slot = SlotOf(Sample(16));
        TEditHistory history;
        QVERIFY(history.Apply(*slot, TEditStep{0, Bytes{0x00}, Bytes{0x11}}));
        QVERIFY(history.Apply(*slot, TEditStep{1, Bytes{0x07}, Bytes{0x22}}));
        QVERIFY(history.Undo(*slot));
        QVERIFY(history.Apply(*slot, TEditStep{2, Bytes{0x0E}, Bytes{0x33}}));
        QVERIFY(!history.CanRedo());
        QCOMPARE(slot->Bytes[1], 0x07);
        QVERIFY(history.Undo(*slot));
        QVERIFY(history.Undo(*slot));
        QCOMPARE(AllBytes(*slot), Sample(16));
    }

    void modifiedFollowsTheSavedState()
    {
        auto slot = SlotOf(Sample(16));
        TEditHistory history;
        QVERIFY(!history.Modified());
        history.Apply(*slot, TEditStep{0, Bytes{0x00}, Bytes{0x11}});
        QVERIFY(history.Modified());
        history.Undo(*slot);
        QVERIFY(!history.Modified());  // back to what was opened
        history.Redo(*slot);
        history.MarkSaved();
        QVERIFY(!history.Modified());
        history.Undo(*slot);
        QVERIFY(history.Modified());  // the file now holds the step's bytes
        history.Redo(*slot);
        QVERIFY(!history.Modified());
        // Undo below the save, then a new step: the saved state is out of reach.
        history.Undo(*slot);
        history.Apply(*slot, TEditStep{1, Bytes{0x07}, Bytes{0x22}});
        history.Undo(*slot);
        QVERIFY(history.Modified());
        history.Clear();
        QVERIFY(!history.Modified());
        QVERIFY(!history.CanUndo() && !history.CanRedo());
    }
};

QTEST_GUILESS_MAIN(CompareModelTest)
#include "test_compare_model.moc"
