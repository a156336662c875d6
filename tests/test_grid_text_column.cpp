// The text column's rows: which characters a row shows and which of them are marked, and
// where the column paints them beside its grid as the grid scrolls.

#include <QHBoxLayout>
#include <QScreen>
#include <QtTest>

#include <cstring>
#include <memory>

#include "DumpTableModel.h"
#include "GridTestSupport.h"
#include "StringGrid.h"
#include "TextColumn.h"

using namespace gridtest;

namespace {

// The terminating zero is left out, and a zero byte inside the text would end it early, so bytes
// such as 0x00 have to come from a brace list instead.
TBytes FromText(const char* text)
{
    return TBytes(text, text + std::strlen(text));
}

// The side's state as a row of the tables gives it.
enum class State { Shows, Blanked, Unopened };

// Expects a slot fresh from its constructor: Unopened is reached by leaving it untouched. Blanked
// opens the bytes first, so that slot still has data behind it, which marks() tells apart from a
// slot never opened.
void Prepare(TDumpSlot& slot, const TBytes& bytes, State state)
{
    if (state == State::Unopened)
        return;
    Open(slot, bytes);
    if (state == State::Blanked)
        slot.Blank();
}

}  // namespace

// QFETCH and addColumn carry these types through Qt's metatype system. The macro must stand at
// global scope, outside the unnamed namespace, and ahead of the first use.
Q_DECLARE_METATYPE(TBytes)
Q_DECLARE_METATYPE(State)
Q_DECLARE_METATYPE(TOrganization)

class GridTextColumnTest : public QObject {
    Q_OBJECT

private slots:
    void characters_data()
    {
        QTest::addColumn<TBytes>("bytes");
        QTest::addColumn<State>("state");
        // Counted from 0 here and in marks_data(), whereas TTextColumn and the grid count data
        // rows from 1.
        QTest::addColumn<int>("row");
        // Each newRow must stream its values in the order and types of these columns; a plain
        // string literal arrives as a QString.
        QTest::addColumn<QString>("expected");

        // 22 characters: row 0 takes 16, row 1 the remaining 6 with the closing space kept, and
        // row 2 would start at byte 32, past the end.
        const TBytes vin = FromText("VIN WDB2030461A123456 ");
        QTest::newRow("printable, first row") << vin << State::Shows << 0 << "VIN WDB2030461A1";
        QTest::newRow("printable, part row") << vin << State::Shows << 1 << "23456 ";
        QTest::newRow("past the data") << vin << State::Shows << 2 << "";
        // 0x20 to 0x7E show as themselves and everything else as a dot, so the last dot is a real
        // 0x2E while the one before it stands for 0x0A.
        QTest::newRow("the printable range's ends and beyond")
            << TBytes{0x00, 0x1F, 0x20, 0x21, 0x7E, 0x7F, 0x80, 0xFF, 0x41, 0x0A, 0x2E}
            << State::Shows << 0 << ".. !~...A..";
        QTest::newRow("a row of 16 exactly") << FromText("0123456789abcdef") << State::Shows << 0
                                             << "0123456789abcdef";
        QTest::newRow("blanked") << vin << State::Blanked << 0 << "";
        QTest::newRow("never opened") << TBytes{} << State::Unopened << 0 << "";
        QTest::newRow("empty file") << TBytes{} << State::Shows << 0 << "";
    }

    void characters()
    {
        QFETCH(TBytes, bytes);
        QFETCH(State, state);
        QFETCH(int, row);
        QFETCH(QString, expected);
        TDumpSlot slot;
        Prepare(slot, bytes, state);
        QCOMPARE(RowCharacters(slot, row), expected);
    }

    void marks_data()
    {
        QTest::addColumn<TBytes>("left");
        QTest::addColumn<State>("leftState");
        QTest::addColumn<TBytes>("right");
        QTest::addColumn<TOrganization>("organization");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expected");  // bit i: character i

        // Two full rows and 8 bytes in row 2. The shorter samples below must equal the beginning
        // of this one, or their shared bytes would be marked too.
        const TBytes base = Sample(40);
        QTest::newRow("equal") << base << State::Shows << base << org8 << 0 << 0x0000;
        // Byte 5 sets bit 5, 1 << 5 = 0x0020.
        QTest::newRow("one byte, 8-bit") << base << State::Shows << Flipped(base, {5}) << org8 << 0 << 0x0020;
        // Byte 5 shares a word with byte 4, so bits 4 and 5 are set: 0x0030.
        QTest::newRow("one byte, its word's two characters under 16-bit")
            << base << State::Shows << Flipped(base, {5}) << org16 << 0 << 0x0030;
        QTest::newRow("a byte in the second row") << base << State::Shows << Flipped(base, {16 + 15}) << org8 << 1
                                                  << 0x8000;
        QTest::newRow("a row with no difference") << base << State::Shows << Flipped(base, {16 + 15}) << org8 << 0
                                                  << 0x0000;
        // Row 1 covers bytes 16 to 31. The left side ends after byte 19, so characters 4 to 15
        // exist on the right only: 0xFFF0. 20 being even, no word is split and 16-bit gives the
        // same mask.
        QTest::newRow("the other side longer, 8-bit")
            << Sample(20) << State::Shows << base << org8 << 1 << 0xFFF0;
        QTest::newRow("the other side longer, 16-bit")
            << Sample(20) << State::Shows << base << org16 << 1 << 0xFFF0;
        QTest::newRow("past both sides' data") << Sample(20) << State::Shows << Sample(20) << org8 << 1 << 0x0000;
        // The odd last byte shown alone differs from the other side's word there.
        QTest::newRow("odd last byte against a word, 16-bit")
            << Sample(17) << State::Shows << Sample(18) << org16 << 1 << 0x0003;
        // Byte 16 is alike on both sides and only byte 17 is extra, hence bit 1 alone.
        QTest::newRow("odd last byte against a byte, 8-bit")
            << Sample(17) << State::Shows << Sample(18) << org8 << 1 << 0x0002;
        // Row 2 holds bytes 32 to 39, so 8 characters are marked. A blanked side differs from
        // data, while one never opened marks nothing.
        QTest::newRow("blanked against data") << base << State::Blanked << base << org8 << 2 << 0x00FF;
        QTest::newRow("never opened against data") << TBytes{} << State::Unopened << base << org8 << 0 << 0x0000;
    }

    void marks()
    {
        QFETCH(TBytes, left);
        QFETCH(State, leftState);
        QFETCH(TBytes, right);
        QFETCH(TOrganization, organization);
        QFETCH(int, row);
        QFETCH(int, expected);
        TDumpSlot own;
        TDumpSlot other;
        Prepare(own, left, leftState);
        // The right side is opened in every row; the swapped call at the end is what puts a
        // blanked or unopened slot second.
        Prepare(other, right, State::Shows);
        QCOMPARE(int(RowMarks(own, other, organization, row)), expected);
        // The rule does not depend on which side asks.
        QCOMPARE(int(RowMarks(other, own, organization, row)), expected);
    }

    // The column beside a 16 MiB grid: its rows stand level with the grid's, in view and
    // after the grid scrolls to the end, and it shows what those rows hold.
    void followsTheGrid()
    {
        TDumpSlot left;
        TDumpSlot right;
        TBytes big(16u << 20, uint8_t('.'));
        // 16,777,216 bytes make 1,048,576 rows; counted from 1, this is also the last row's
        // number.
        const int lastRow = int(big.size() / 16);
        const char tail[] = "THE LAST ROW END";
        // Only the 16 characters are copied, without the array's terminating zero.
        std::copy(tail, tail + 16, big.end() - 16);
        Open(left, big);
        // Size - 3 is character 13 of the last row (16 - 3). The change comes after the left side
        // is opened, so the two sides differ in this one byte.
        big[big.size() - 3] = 'x';
        Open(right, big);
        TShownOrganization shown;
        TDumpTableModel model(left, right, shown);
        // Declared after the slots and the model, so it is destroyed before them, taking along the
        // grid and column it owns as their parent.
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        layout->setSpacing(0);
        auto* grid = new TStringGrid(&host);
        grid->SetModel(&model);
        auto* column = new TTextColumn(grid, &host);
        layout->addWidget(grid);
        layout->addWidget(column);
        host.resize(500, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        // The two rectangles are in different widgets' coordinates, the grid's viewport and the
        // column, so both tops are mapped to the host before comparing. A row out of view has an
        // empty rectangle and never counts as level.
        const auto level = [&](int row) {
            const QRect cell = grid->visualRect(model.index(row - 1, 0));
            const QRect character = column->CharRect(row, 0);
            return !character.isEmpty() &&
                   grid->viewport()->mapTo(&host, cell.topLeft()).y() == column->mapTo(&host, character.topLeft()).y();
        };
        QVERIFY(level(1));
        QVERIFY(level(3));
        QVERIFY(column->CharRect(lastRow, 0).isEmpty());

        grid->MoveTo(1, lastRow);
        QCoreApplication::processEvents();
        QVERIFY(grid->TopRow() > 1);
        QVERIFY(column->CharRect(1, 0).isEmpty());
        QVERIFY(level(lastRow));
        QCOMPARE(column->Text(lastRow), QString::fromLatin1(tail));
        QVERIFY(column->Marked(lastRow, 13));
        // Bytes 12 and 13 form one word, so 12 stays unmarked only under 8-bit, which a new
        // TShownOrganization starts with.
        QVERIFY(!column->Marked(lastRow, 12));

        // What the window shows of that row's marked character, painted at its place.
        QCoreApplication::processEvents();
        QTest::qWait(20);
        const QImage image = host.screen()->grabWindow(host.winId()).toImage();
        // Looks for one reddish pixel within the character's box, moved from the column's
        // coordinates to the host's, which index the image directly. The thresholds allow for
        // smoothed glyph edges that blend with the background.
        const auto red = [&](int index) {
            const QRect rect = column->CharRect(lastRow, index).translated(column->mapTo(&host, QPoint()));
            // QRect's bottom() and right() are the last pixels inside, hence <= in both loops.
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() >= 200 && c.green() < 80 && c.blue() < 80)
                        return true;
                }
            return false;
        };
        QVERIFY(red(13));
        QVERIFY(!red(12));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Fusion is drawn by Qt itself, so the desktop's native style does not change the sizes and
    // colours being checked.
    QApplication::setStyle(QStringLiteral("Fusion"));
    GridTextColumnTest test;
    // The result is nonzero when a test fails, which makes it the process's exit code for a test
    // runner.
    return QTest::qExec(&test, argc, argv);
}

#include "test_grid_text_column.moc"
