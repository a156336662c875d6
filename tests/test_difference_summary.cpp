// The scroll bar's tooltip: how much the two sides differ, in the words the user reads.
// Built from two documents without a window; the differing cells are those the test flips.

#include <vector>

#include <QtTest/QtTest>

#include "CellLayout.h"
#include "Comparison.h"
#include "DifferenceSummary.h"

Q_DECLARE_METATYPE(TOrganization)

namespace {

std::vector<uint8_t> Sample(int size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// A side as the window holds it: never opened, opened, or opened and then blanked by CLEAR.
enum TState { NotOpened, Opened, Blanked };

void Fill(TDumpSlot& side, const std::vector<uint8_t>& bytes, TState state)
{
    if (state == NotOpened)
        return;
    side.Replace(bytes);
    if (state == Blanked)
        side.Blank();
}

}  // namespace

class DifferenceSummaryTest : public QObject {
    Q_OBJECT
private slots:
    void summary_data()
    {
        QTest::addColumn<int>("leftSize");
        QTest::addColumn<int>("rightSize");
        QTest::addColumn<int>("leftState");
        QTest::addColumn<int>("rightState");
        QTest::addColumn<std::vector<int>>("flipped");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<QString>("text");
        const std::vector<int> none;
        QTest::newRow("nothing open") << 2048 << 2048 << int(NotOpened) << int(NotOpened) << none << org8
                                      << "Open a dump on each side to compare them.";
        QTest::newRow("left open") << 2048 << 2048 << int(Opened) << int(NotOpened) << none << org8
                                   << "Open a dump on the right side to compare.";
        QTest::newRow("right open") << 2048 << 2048 << int(NotOpened) << int(Opened) << none << org16
                                    << "Open a dump on the left side to compare.";
        QTest::newRow("identical") << 2048 << 2048 << int(Opened) << int(Opened) << none << org8
                                   << "The loaded data are identical.";
        QTest::newRow("one byte") << 2048 << 2048 << int(Opened) << int(Opened) << std::vector<int>{0x7FF} << org8
                                  << "1 byte differs in 1 row.";
        QTest::newRow("bytes") << 2048 << 2048 << int(Opened) << int(Opened) << std::vector<int>{0, 0x22, 0x23, 0x7FF}
                               << org8 << "4 bytes differ in 3 rows.";
        QTest::newRow("words") << 2048 << 2048 << int(Opened) << int(Opened) << std::vector<int>{0, 0x22, 0x23, 0x7FF}
                               << org16 << "3 words differ in 3 rows.";
        QTest::newRow("one word") << 2048 << 2048 << int(Opened) << int(Opened) << std::vector<int>{0x22, 0x23} << org16
                                  << "1 word differs in 1 row.";
        // Under 16-bit the odd last byte has a cell of its own, counted like any other.
        QTest::newRow("only the odd last byte") << 129 << 129 << int(Opened) << int(Opened) << std::vector<int>{128}
                                                << org16 << "1 word differs in 1 row.";
        QTest::newRow("words and the odd last byte") << 2047 << 2047 << int(Opened) << int(Opened)
                                                     << std::vector<int>{0, 0x7FE} << org16 << "2 words differ in 2 rows.";
        QTest::newRow("the odd last byte of the longer side") << 129 << 128 << int(Opened) << int(Opened) << none
                                                              << org16 << "1 word differs in 1 row.";
        QTest::newRow("the odd last byte beside a blanked side") << 129 << 129 << int(Opened) << int(Blanked) << none
                                                                 << org16 << "65 words differ in 9 rows.";
        QTest::newRow("the odd last byte under 8-bit") << 129 << 129 << int(Opened) << int(Opened)
                                                       << std::vector<int>{128} << org8 << "1 byte differs in 1 row.";
        QTest::newRow("odd and alike") << 129 << 129 << int(Opened) << int(Opened) << none << org16
                                       << "The loaded data are identical.";
        // Only the cells a side holds count: a shorter side differs by what it lacks, and
        // nothing past both sides' data is counted.
        QTest::newRow("shorter right") << 256 << 128 << int(Opened) << int(Opened) << none << org8
                                       << "128 bytes differ in 8 rows.";
        // A blanked side shows nothing: the other side's values count against its blanks,
        // and cells past both sides' data never do.
        QTest::newRow("left blanked") << 256 << 256 << int(Blanked) << int(Opened) << none << org8
                                      << "256 bytes differ in 16 rows.";
        QTest::newRow("right blanked, words") << 256 << 256 << int(Opened) << int(Blanked) << none << org16
                                              << "128 words differ in 16 rows.";
        QTest::newRow("both blanked") << 256 << 256 << int(Blanked) << int(Blanked) << none << org8
                                      << "The loaded data are identical.";
    }

    void summary()
    {
        QFETCH(int, leftSize);
        QFETCH(int, rightSize);
        QFETCH(int, leftState);
        QFETCH(int, rightState);
        QFETCH(std::vector<int>, flipped);
        QFETCH(TOrganization, organization);
        QFETCH(QString, text);
        std::vector<uint8_t> rightBytes = Sample(rightSize);
        for (int at : flipped)
            rightBytes[static_cast<size_t>(at)] ^= 0xFF;
        TComparison sides;
        Fill(sides.Side(0), Sample(leftSize), TState(leftState));
        Fill(sides.Side(1), rightBytes, TState(rightState));
        QCOMPARE(DifferenceSummary(sides, organization), text);
    }
};

QTEST_GUILESS_MAIN(DifferenceSummaryTest)
#include "test_difference_summary.moc"
