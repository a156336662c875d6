// Where two dumps differ, with no widget: the sums behind the scroll bar's ticks and
// tooltip, and the jumps between differences. The undo history is a core test
// (tests/core/test_core_edit_history.cpp).

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "Differences.h"
#include "DumpModel.h"

Q_DECLARE_METATYPE(TOrganization)
Q_DECLARE_METATYPE(std::vector<int>)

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
        QCOMPARE(DifferingAddresses(*left, *right, organization), addresses);
        // The comparison does not depend on which side is which.
        QCOMPARE(DifferingAddresses(*right, *left, organization), addresses);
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
        QVERIFY(DifferingAddresses(*left, *right, org8).empty());
        QVERIFY(DifferingAddresses(*left, *right, org16).empty());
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
        QTest::addColumn<bool>("leftLoaded");
        QTest::addColumn<bool>("rightLoaded");
        QTest::addColumn<std::vector<int>>("flipped");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing open") << false << false << std::vector<int>{} << org8
                                      << "Open a dump on each side to compare them.";
        QTest::newRow("left open") << true << false << std::vector<int>{} << org8
                                   << "Open a dump on the right side to compare.";
        QTest::newRow("right open") << false << true << std::vector<int>{} << org16
                                    << "Open a dump on the left side to compare.";
        QTest::newRow("identical") << true << true << std::vector<int>{} << org8 << "The loaded data are identical.";
        QTest::newRow("one byte") << true << true << std::vector<int>{0x7FF} << org8 << "1 byte differs in 1 row.";
        QTest::newRow("bytes") << true << true << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org8
                               << "4 bytes differ in 3 rows.";
        QTest::newRow("words") << true << true << std::vector<int>{0, 0x22, 0x23, 0x7FF} << org16
                               << "3 words differ in 3 rows.";
        QTest::newRow("one word") << true << true << std::vector<int>{0x22, 0x23} << org16 << "1 word differs in 1 row.";
    }

    void summary()
    {
        QFETCH(bool, leftLoaded);
        QFETCH(bool, rightLoaded);
        QFETCH(std::vector<int>, flipped);
        QFETCH(TOrganization, organization);
        QFETCH(QString, text);
        auto left = SlotOf(Sample(2048), leftLoaded);
        auto right = SlotOf(Flipped(Sample(2048), flipped), rightLoaded);
        QCOMPARE(QString::fromStdString(DifferenceSummary(*left, *right, organization)), text);
    }
};

QTEST_GUILESS_MAIN(CompareModelTest)
#include "test_compare_model.moc"
