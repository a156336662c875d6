// The grid's cell and address maths, with no widget: which dump byte or word a cell
// shows, the header and corner texts, the cell texts, where an editor may open and
// which rows hold given cells.

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "DumpModel.h"
#include "GridLayout.h"

// QFETCH and addColumn carry values in a QVariant, so these two types must be known to the
// meta-type system before the data functions use them. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TOrganization)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// How a side stands: opened and showing its data, opened and blanked (CLEAR), or never opened.
enum class TState { Shown, Blanked, NeverOpened };

// Builds the slot a data row describes, so the tests name a state instead of repeating the calls
// that lead to it. The caller owns the slot and must keep it alive while CellText or EditMask
// reads it.
std::unique_ptr<TDumpSlot> SlotOf(const std::string& data, TState state = TState::Shown)
{
    // The default constructor gives the never-opened state, so data is ignored here. An opened
    // slot with zero bytes is a different case and goes through the branch below.
    if (state == TState::NeverOpened)
        return std::make_unique<TDumpSlot>();
    // Each char is converted to uint8_t, so a byte such as FF arrives as 255 even where char is
    // signed. Zero bytes are copied too, since the length comes from the string and not from a
    // terminator.
    auto slot = std::make_unique<TDumpSlot>(std::vector<uint8_t>(data.begin(), data.end()));
    // Blanking comes after loading, so a blanked slot has been given real data first. Its empty
    // texts are then due to the state and not to an empty dump.
    if (state == TState::Blanked)
        slot->Blank();
    return slot;
}

// QCOMPARE needs the same type on both sides, and the expected texts are QString columns. This
// brings the std::string results of the layout functions to that type.
QString S(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// QtTest finds the tests through the private slots. A slot named with the suffix _data runs first
// and fills a table, then its partner runs once for each row of it. Names and suffixes must
// therefore stay in step, and the column names given to addColumn must match the variables in
// QFETCH.
class TestGridLayout : public QObject {
    Q_OBJECT

private slots:
    void layouts();
    void cellAddress_data();
    void cellAddress();
    void everyCellHasItsOwnAddress();
    void wordColumn_data();
    void wordColumn();
    void wordColumnHoldsTheSameByte();
    void headers_data();
    void headers();
    void rowHeadersNameTheirFirstCell();
    void addressLabel_data();
    void addressLabel();
    void cellText_data();
    void cellText();
    void editMask_data();
    void editMask();
    void rowsOfCells_data();
    void rowsOfCells();
};

// The counts include one header column and one header row: 17 is 16 byte columns plus the header,
// 9 is 8 word columns plus the header, and 129 is 128 data rows plus the header.
void TestGridLayout::layouts()
{
    const TGridLayout l8 = LayoutOf(org8);
    QCOMPARE(l8.ColCount, 17);
    QCOMPARE(l8.RowCount, 129);
    QCOMPARE(l8.ColWidth, 20);
    QCOMPARE(l8.HeaderWidth, 32);
    QCOMPARE(l8.RowHeight, 16);
    const TGridLayout l16 = LayoutOf(org16);
    QCOMPARE(l16.ColCount, 9);
    QCOMPARE(l16.RowCount, 129);  // 128 rows of 8 words: every word of a 2048-byte dump
    QCOMPARE(l16.ColWidth, 40);
    QCOMPARE(l16.HeaderWidth, 32);
    QCOMPARE(l16.RowHeight, 16);
    // Every data cell of a full dump has a place, and no more.
    QCOMPARE((l8.ColCount - 1) * (l8.RowCount - 1), MaxDumpBytes);
    // Words take two bytes, so 8 columns by 128 rows give 1024 cells for 2048 bytes.
    QCOMPARE((l16.ColCount - 1) * (l16.RowCount - 1), MaxDumpBytes / 2);
}

// Grid columns and rows count from 1 because 0 is the header, while addresses count from 0. An
// address is (row - 1) * cells per row + (column - 1), in bytes for org8 and in words for org16.
void TestGridLayout::cellAddress_data()
{
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("address");
    QTest::newRow("org8 first cell") << org8 << 1 << 1 << 0;
    QTest::newRow("org8 end of row 1") << org8 << 16 << 1 << 15;
    QTest::newRow("org8 start of row 2") << org8 << 1 << 2 << 16;
    // Four full rows of 16 are 64, and six cells more give 70, which is 0x46.
    QTest::newRow("org8 column 7 row 5") << org8 << 7 << 5 << 0x46;
    QTest::newRow("org8 last cell") << org8 << 16 << 128 << 2047;
    QTest::newRow("org16 first cell") << org16 << 1 << 1 << 0;
    QTest::newRow("org16 end of row 1") << org16 << 8 << 1 << 7;
    QTest::newRow("org16 start of row 2") << org16 << 1 << 2 << 8;
    // Four full rows of 8 words are 32, and three more give 35, or 0x23. This is the word that
    // holds byte 0x46 of the org8 row above.
    QTest::newRow("org16 column 4 row 5") << org16 << 4 << 5 << 0x23;
    QTest::newRow("org16 column 8 row 64") << org16 << 8 << 64 << 511;
    QTest::newRow("org16 last cell") << org16 << 8 << 128 << 1023;
}

void TestGridLayout::cellAddress()
{
    QFETCH(TOrganization, organization);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, address);
    QCOMPARE(CellAddress(organization, column, row), address);
    // The same table row is checked backwards, so one entry pins both mappings.
    const TCell cell = CellOfAddress(organization, address);
    QCOMPARE(cell.Col, column);
    QCOMPARE(cell.Row, row);
}

// The two mappings are inverse over the whole grid, and the addresses run through the
// view without a gap.
void TestGridLayout::everyCellHasItsOwnAddress()
{
    for (TOrganization organization : {org8, org16}) {
        const TGridLayout layout = LayoutOf(organization);
        int expected = 0;
        for (int row = 1; row < layout.RowCount; ++row) {
            // The expected address steps with the column but is not reset at a new row, so the
            // first cell of a row must follow directly on the last cell of the row before.
            for (int column = 1; column < layout.ColCount; ++column, ++expected) {
                const int address = CellAddress(organization, column, row);
                QCOMPARE(address, expected);
                const TCell cell = CellOfAddress(organization, address);
                QCOMPARE(cell.Col, column);
                QCOMPARE(cell.Row, row);
            }
        }
    }
}

void TestGridLayout::wordColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("wordColumn");
    // Integer division pairs the columns: 1 and 2 give 1, 7 and 8 give 4, 15 and 16 give 8.
    for (int column = 1; column <= 16; ++column)
        QTest::addRow("byte column %d", column) << column << (column + 1) / 2;
    // Columns outside 1 to 16 come back unchanged, so the header stays the header and an invalid
    // column is not turned into a valid one.
    QTest::newRow("header column") << 0 << 0;
    QTest::newRow("beyond the grid") << 17 << 17;
    QTest::newRow("negative") << -1 << -1;
}

void TestGridLayout::wordColumn()
{
    QFETCH(int, column);
    QFETCH(int, wordColumn);
    QCOMPARE(WordColumn(column), wordColumn);
}

// A change of organization keeps the row and moves to the word holding the byte.
void TestGridLayout::wordColumnHoldsTheSameByte()
{
    for (int row = 1; row <= 128; ++row) {
        for (int column = 1; column <= 16; ++column) {
            const int byte = CellAddress(org8, column, row);
            // The row needs no conversion, because 16 bytes and 8 words cover the same 16 bytes of
            // the dump. Column 8 of row 5 is byte 71, its word column is 4, and the word address
            // is 35, which is 71 / 2 rounded down.
            QCOMPARE(CellAddress(org16, WordColumn(column), row), byte / 2);
        }
    }
    // The case a user meets: column 7, row 5 is byte 046, in word 023.
    QCOMPARE(S(AddressLabel(CellAddress(org8, 7, 5))), QString(" 046"));
    QCOMPARE(S(AddressLabel(CellAddress(org16, WordColumn(7), 5))), QString(" 023"));
}

// The index counts data columns or rows from 0, unlike the grid coordinates of CellAddress, so
// index 0 belongs to grid column or row 1.
void TestGridLayout::headers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("org8 column 0") << "column" << org8 << 0 << "  0";
    QTest::newRow("org8 column 10") << "column" << org8 << 10 << "  A";
    QTest::newRow("org8 column 15") << "column" << org8 << 15 << "  F";
    QTest::newRow("org16 column 0") << "column" << org16 << 0 << "    0/8";
    // Word rows start at an address ending in 0 or 8, so a word column stands for two last digits.
    // At index 3 these are 3 in row 000 and B in row 008.
    QTest::newRow("org16 column 3") << "column" << org16 << 3 << "    3/B";
    QTest::newRow("org16 column 7") << "column" << org16 << 7 << "    7/F";
    QTest::newRow("org8 row 0") << "row" << org8 << 0 << " 000";
    QTest::newRow("org8 row 1") << "row" << org8 << 1 << " 010";
    QTest::newRow("org8 row 127") << "row" << org8 << 127 << " 7F0";
    QTest::newRow("org16 row 0") << "row" << org16 << 0 << " 000";
    QTest::newRow("org16 row 1") << "row" << org16 << 1 << " 008";
    QTest::newRow("org16 row 63") << "row" << org16 << 63 << " 1F8";
    // Row addresses count words in this view: 64 * 8 is 512, or 0x200.
    QTest::newRow("org16 row 64") << "row" << org16 << 64 << " 200";
    QTest::newRow("org16 row 127") << "row" << org16 << 127 << " 3F8";
}

void TestGridLayout::headers()
{
    QFETCH(QString, kind);
    QFETCH(TOrganization, organization);
    QFETCH(int, index);
    QFETCH(QString, text);
    // The kind column picks the function, which lets one table serve both headers.
    QCOMPARE(S(kind == "column" ? ColumnHeader(organization, index) : RowHeader(organization, index)), text);
}

// Each row header is the address of the row's first cell, in that view's units.
void TestGridLayout::rowHeadersNameTheirFirstCell()
{
    for (TOrganization organization : {org8, org16}) {
        const TGridLayout layout = LayoutOf(organization);
        // The header index is one less than the grid row, hence row + 1 in the address and
        // RowCount - 1 as the limit.
        for (int row = 0; row < layout.RowCount - 1; ++row)
            QCOMPARE(S(RowHeader(organization, row)), S(AddressLabel(CellAddress(organization, 1, row + 1))));
        // A header's length must be the same along the whole view: 3 characters for bytes, 7 for
        // words.
        for (int column = 0; column < layout.ColCount - 1; ++column)
            QCOMPARE(S(ColumnHeader(organization, column)).size(), organization == org8 ? 3 : 7);
    }
}

// A label is a blank and three upper-case hex digits padded with zeros. The largest byte address,
// 2047, is 7FF and still fits.
void TestGridLayout::addressLabel_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << " 000";
    QTest::newRow("0x1F") << 0x1F << " 01F";
    QTest::newRow("0x46") << 0x46 << " 046";
    QTest::newRow("511") << 511 << " 1FF";
    QTest::newRow("1023") << 1023 << " 3FF";
    QTest::newRow("2047") << 2047 << " 7FF";
}

void TestGridLayout::addressLabel()
{
    QFETCH(int, address);
    QFETCH(QString, label);
    QCOMPARE(S(AddressLabel(address)), label);
}

// Two kinds of nothing are told apart: a shown side gives a single blank for an address outside
// its data, while a blanked or never-opened side gives an empty string.
void TestGridLayout::cellText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("state");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // literal at once.
    const QByteArray five("\x00\x0A\xFF\x12\x34", 5);
    // The state travels as an int because TState is not declared as a meta-type; the test casts it
    // back.
    const int shown = int(TState::Shown);
    QTest::newRow("org8 zero") << five << shown << org8 << 0 << "00";
    QTest::newRow("org8 0A, padded, upper case") << five << shown << org8 << 1 << "0A";
    QTest::newRow("org8 FF") << five << shown << org8 << 2 << "FF";
    QTest::newRow("org8 last byte") << five << shown << org8 << 4 << "34";
    QTest::newRow("org8 past the data") << five << shown << org8 << 5 << " ";
    QTest::newRow("org8 negative") << five << shown << org8 << -1 << " ";
    QTest::newRow("org8 far past the data") << five << shown << org8 << 5000 << " ";
    // The byte at the lower address comes first, as the high half of the word: 00 and 0A read
    // 000A.
    QTest::newRow("org16 word 0") << five << shown << org16 << 0 << " 000A";
    QTest::newRow("org16 word 1") << five << shown << org16 << 1 << " FF12";
    // The odd last byte has a word's cell of its own: two digits after the word's blank,
    // where a word's high byte stands.
    QTest::newRow("org16 odd last byte") << five << shown << org16 << 2 << " 34";
    QTest::newRow("org16 past the odd last byte") << five << shown << org16 << 3 << " ";
    QTest::newRow("org16 a one-byte dump") << QByteArray("\x0B", 1) << shown << org16 << 0 << " 0B";
    // Four bytes are exactly words 0 and 1, so word 2 is already past the data. With the fifth
    // byte the same address shows 34.
    QTest::newRow("org16 an even dump has no odd cell") << five.left(4) << shown << org16 << 2 << " ";
    QTest::newRow("org16 negative") << five << shown << org16 << -1 << " ";
    QTest::newRow("empty dump") << QByteArray() << shown << org8 << 0 << " ";
    QTest::newRow("empty dump, words") << QByteArray() << shown << org16 << 0 << " ";
    // A side blanked or never opened shows nothing at all, not even past its data.
    QTest::newRow("blanked, a byte") << five << int(TState::Blanked) << org8 << 0 << "";
    QTest::newRow("blanked, a word") << five << int(TState::Blanked) << org16 << 1 << "";
    QTest::newRow("blanked, the odd last byte") << five << int(TState::Blanked) << org16 << 2 << "";
    QTest::newRow("blanked, past the data") << five << int(TState::Blanked) << org8 << 5 << "";
    QTest::newRow("never opened") << QByteArray() << int(TState::NeverOpened) << org8 << 0 << "";
    QTest::newRow("never opened, words") << QByteArray() << int(TState::NeverOpened) << org16 << 0 << "";
}

void TestGridLayout::cellText()
{
    QFETCH(QByteArray, data);
    QFETCH(int, state);
    QFETCH(TOrganization, organization);
    QFETCH(int, address);
    QFETCH(QString, text);
    // toStdString keeps embedded zero bytes, so the slot gets the full length of the data.
    std::unique_ptr<TDumpSlot> slot = SlotOf(data.toStdString(), TState(state));
    QCOMPARE(S(CellText(*slot, organization, address)), text);
}

// The mask uses Qt's input mask notation: H requires a hex digit and > turns letters to upper
// case. An empty mask means that no editor may open on the cell.
void TestGridLayout::editMask_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("state");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("mask");
    const int shown = int(TState::Shown);
    QTest::newRow("org8 first cell") << 256 << shown << org8 << 0 << ">HH";
    QTest::newRow("org8 last byte") << 256 << shown << org8 << 255 << ">HH";
    QTest::newRow("org8 first byte past the data") << 256 << shown << org8 << 256 << "";
    QTest::newRow("org8 last cell, full dump") << 2048 << shown << org8 << 2047 << ">HH";
    QTest::newRow("org8 odd last byte") << 129 << shown << org8 << 128 << ">HH";
    QTest::newRow("org8 negative") << 256 << shown << org8 << -1 << "";
    QTest::newRow("org8 beyond the grid") << 2048 << shown << org8 << 2048 << "";
    QTest::newRow("org8 empty dump") << 0 << shown << org8 << 0 << "";
    QTest::newRow("org16 first cell") << 256 << shown << org16 << 0 << ">HHHH";
    QTest::newRow("org16 last word") << 256 << shown << org16 << 127 << ">HHHH";
    QTest::newRow("org16 first word past the data") << 256 << shown << org16 << 128 << "";
    QTest::newRow("org16 last cell, full dump") << 2048 << shown << org16 << 1023 << ">HHHH";
    // The odd last byte's cell takes the two digits of a byte.
    QTest::newRow("org16 odd last byte") << 129 << shown << org16 << 64 << ">HH";
    QTest::newRow("org16 past the odd last byte") << 129 << shown << org16 << 65 << "";
    // 129 bytes are 64 whole words, at 0 to 63, and one byte left over at word address 64. The
    // kind of mask changes between these two neighbours.
    QTest::newRow("org16 last whole word of an odd dump") << 129 << shown << org16 << 63 << ">HHHH";
    QTest::newRow("org16 one-byte dump") << 1 << shown << org16 << 0 << ">HH";
    // 2047 bytes leave byte 2046 alone in word 1023, so even the last cell of the grid can be a
    // half word.
    QTest::newRow("org16 odd last byte of 2047") << 2047 << shown << org16 << 1023 << ">HH";
    // An edit on a side that shows no data could not be seen.
    QTest::newRow("org8 blanked") << 256 << int(TState::Blanked) << org8 << 0 << "";
    QTest::newRow("org16 blanked") << 256 << int(TState::Blanked) << org16 << 0 << "";
    QTest::newRow("org16 blanked, odd last byte") << 129 << int(TState::Blanked) << org16 << 64 << "";
    QTest::newRow("org8 never opened") << 0 << int(TState::NeverOpened) << org8 << 0 << "";
}

// An editor opens only on a cell that shows data, so an edit can always be seen and saved.
void TestGridLayout::editMask()
{
    QFETCH(int, count);
    QFETCH(int, state);
    QFETCH(TOrganization, organization);
    QFETCH(int, address);
    QFETCH(QString, mask);
    // Only the number of bytes matters to the expected masks, so the dump is filled with one
    // arbitrary value. The parentheses select the constructor that takes a count and a character.
    std::unique_ptr<TDumpSlot> slot = SlotOf(std::string(static_cast<size_t>(count), '\x11'), TState(state));
    QCOMPARE(S(EditMask(*slot, organization, address)), mask);
}

void TestGridLayout::rowsOfCells_data()
{
    QTest::addColumn<std::vector<int>>("addresses");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<std::vector<int>>("rows");
    QTest::newRow("none") << std::vector<int>{} << org8 << std::vector<int>{};
    // With 16 bytes to a row, 0, 1 and 0F fall in row 1, 10 in row 2, 23 in row 3 and 7FF in row
    // 128. Cells sharing a row yield it once.
    QTest::newRow("bytes") << std::vector<int>{0, 1, 0x0F, 0x10, 0x23, 0x7FF} << org8
                           << std::vector<int>{1, 2, 3, 128};
    // With 8 words to a row, 7 still belongs to row 1 and 8 starts row 2; 0x11 is 17, in row 3.
    QTest::newRow("words") << std::vector<int>{0, 7, 8, 0x11, 0x3FF} << org16 << std::vector<int>{1, 2, 3, 128};
    // The rows come back ascending and without repeats, whatever the order of the addresses.
    QTest::newRow("out of order, repeated") << std::vector<int>{0x23, 0, 0x22, 0x10, 0x23} << org8
                                            << std::vector<int>{1, 2, 3};
}

void TestGridLayout::rowsOfCells()
{
    QFETCH(std::vector<int>, addresses);
    QFETCH(TOrganization, organization);
    QFETCH(std::vector<int>, rows);
    // The vectors are compared element by element, so the order of the rows is part of what is
    // checked.
    QCOMPARE(RowsOfCells(addresses, organization), rows);
}

// Runs the tests on a QCoreApplication, with no display needed; a test that creates a widget would
// need another main macro. The moc include has to follow the class, because a Q_OBJECT class
// defined in a source file gets its meta-object code from there.
QTEST_GUILESS_MAIN(TestGridLayout)
#include "test_grid_layout.moc"
