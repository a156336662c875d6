// The grid's cell and address maths, with no widget: which dump byte or word a cell
// shows, how many rows the dumps need, the header and corner texts and their digits, the
// cell texts, where an editor may open and which rows hold given cells.

#include <QtTest>

#include <memory>
#include <string>
#include <vector>

#include "CellLayout.h"
#include "Document.h"
#include "GridLayout.h"

// Checks the grid's pure functions with table-driven Qt tests: a method ending in _data fills a
// table of named rows, and Qt Test runs the method of the same name once for each row, which
// fetches its values by column name. The tests without a table sweep ranges of rows and columns
// and check the functions against each other. Dumps are built fresh by SlotOf, so no test depends
// on what another left behind. Results arrive as std::string and pass through S before they are
// compared. TOrganization has to be a registered metatype to be stored in a table column.
Q_DECLARE_METATYPE(TOrganization)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// How a side stands: opened and showing its data, opened and blanked (CLEAR), or never opened.
enum class TState { Shown, Blanked, NeverOpened };

// Builds the side a test needs. Empty data with Shown gives an opened dump of no bytes, which the
// tests keep apart from a side never opened: the first needs 1 row, while two unopened sides get
// 128.
std::unique_ptr<TDumpSlot> SlotOf(const std::string& data, TState state = TState::Shown)
{
    // The data is ignored here, so a table row for an unopened side can give any size.
    if (state == TState::NeverOpened)
        return std::make_unique<TDumpSlot>();
    // Copying by iterators keeps zero bytes, which a copy through a C string would end at.
    auto slot = std::make_unique<TDumpSlot>(std::vector<uint8_t>(data.begin(), data.end()));
    // Blanking comes after the bytes are loaded, so the slot still has a size: the tables expect a
    // blanked dump of 4096 bytes to go on needing its 256 rows.
    if (state == TState::Blanked)
        slot->Blank();
    return slot;
}

// Gives both sides of a QCOMPARE the same type, and lets a failure print readable text.
QString S(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// Qt Test finds the tests as private slots through the meta-object, so a new test must be declared
// in this section, and its table must carry the same name with _data added.
class TestGridLayout : public QObject {
    Q_OBJECT

private slots:
    void layouts();
    void dataRows_data();
    void dataRows();
    void addressDigits_data();
    void addressDigits();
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
};

void TestGridLayout::layouts()
{
    // ColCount includes the header column: 1 + 16 byte columns here, 1 + 8 word columns under
    // org16.
    const TGridLayout l8 = LayoutOf(org8);
    QCOMPARE(l8.ColCount, 17);
    QCOMPARE(l8.ColWidth, 20);
    QCOMPARE(l8.HeaderWidth, 32);
    QCOMPARE(l8.RowHeight, 16);
    // The data columns are equally wide in total in both views, 16 * 20 = 8 * 40 = 320, so the
    // grid keeps its width when the view changes.
    const TGridLayout l16 = LayoutOf(org16);
    QCOMPARE(l16.ColCount, 9);
    QCOMPARE(l16.ColWidth, 40);
    QCOMPARE(l16.HeaderWidth, 32);
    QCOMPARE(l16.RowHeight, 16);
    // A row holds 16 bytes in either view: 16 bytes, or 8 words.
    QCOMPARE(l8.ColCount - 1, RowBytes);
    QCOMPARE(2 * (l16.ColCount - 1), RowBytes);
    // With no dump, the rows of a 2048-byte one.
    QCOMPARE(UnopenedRows * RowBytes, 2048);
}

void TestGridLayout::dataRows_data()
{
    QTest::addColumn<int>("leftSize");
    QTest::addColumn<int>("leftState");
    QTest::addColumn<int>("rightSize");
    QTest::addColumn<int>("rightState");
    QTest::addColumn<int>("rows");
    // The states travel through the table as int, because TState is not registered as a metatype;
    // dataRows casts them back.
    const int shown = int(TState::Shown);
    const int blanked = int(TState::Blanked);
    const int never = int(TState::NeverOpened);
    // The row count without any dump is UnopenedRows, not 0 or 1.
    QTest::newRow("neither opened") << 0 << never << 0 << never << 128;
    QTest::newRow("two 256-byte dumps") << 256 << shown << 256 << shown << 16;
    QTest::newRow("the longer on the left") << 4096 << shown << 256 << shown << 256;
    QTest::newRow("the longer on the right") << 16 << shown << 8192 << shown << 512;
    // A partly filled row counts as a whole one: 17 bytes fill one row and leave 1 byte for a
    // second.
    QTest::newRow("one byte past a row") << 17 << shown << 0 << never << 2;
    QTest::newRow("an odd size") << 2047 << shown << 1 << shown << 128;
    // An unopened side adds nothing once the other is opened, so the result is 1 and not the 128
    // rows of an empty grid.
    QTest::newRow("one side only, 16 bytes") << 0 << never << 16 << shown << 1;
    QTest::newRow("one side only, 2048 bytes") << 2048 << shown << 0 << never << 128;
    QTest::newRow("one side only, 4096 bytes") << 4096 << shown << 0 << never << 256;
    QTest::newRow("an empty file still has a row") << 0 << shown << 0 << never << 1;
    QTest::newRow("two empty files") << 0 << shown << 0 << shown << 1;
    QTest::newRow("a blanked side keeps its rows") << 4096 << blanked << 256 << shown << 256;
    QTest::newRow("both blanked") << 64 << blanked << 48 << blanked << 4;
    // 1000 = 62 * 16 + 8, so 62 full rows and one half filled.
    QTest::newRow("blanked beside a side never opened") << 1000 << blanked << 0 << never << 63;
    QTest::newRow("16 MiB") << 16 * 1024 * 1024 << shown << 256 << shown << 1024 * 1024;
}

// As many rows as the longer dump needs, the same seen from either side.
void TestGridLayout::dataRows()
{
    QFETCH(int, leftSize);
    QFETCH(int, leftState);
    QFETCH(int, rightSize);
    QFETCH(int, rightState);
    QFETCH(int, rows);
    // Only the length matters to the row count; the fill byte is arbitrary.
    const auto left = SlotOf(std::string(size_t(leftSize), '\x5A'), TState(leftState));
    const auto right = SlotOf(std::string(size_t(rightSize), '\x5A'), TState(rightState));
    QCOMPARE(DataRows(*left, *right), rows);
    QCOMPARE(DataRows(*right, *left), rows);
    // Every byte of the longer dump has a row, in either view, and no row is wholly past it.
    const int longer = qMax(left->Loaded() ? leftSize : 0, right->Loaded() ? rightSize : 0);
    // With neither side opened there is no last byte to locate. A blanked side must count as
    // loaded: with 4096 bytes blanked beside 256 shown, the 256 expected rows match only if longer
    // is 4096.
    if (left->Loaded() || right->Loaded()) {
        for (TOrganization organization : {org8, org16}) {
            // The last byte's address in the view's own units. Rounding down gives an odd last
            // byte its own word: for 17 bytes, 16 / 2 = word 8, the first cell of row 2.
            const int lastCell = organization == org8 ? longer - 1 : (longer - 1) / 2;
            // An empty dump has no last cell; lastCell would be -1 under org8.
            if (longer > 0)
                QVERIFY(CellOfAddress(organization, lastCell).Row <= rows);
            // With more than one row, the last byte must lie in the last row. The test for rows ==
            // 1 comes first, so CellOfAddress is not called with the -1 of an empty dump.
            QVERIFY(rows == 1 || CellOfAddress(organization, lastCell).Row == rows);
        }
    }
}

void TestGridLayout::addressDigits_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("lastRowHeader");  // under 8-bit
    // The last address is 00F, which needs one digit; the minimum of three applies.
    QTest::newRow("one row") << 1 << 3 << " 000";
    QTest::newRow("no dump, 128 rows") << 128 << 3 << " 7F0";
    // 256 rows end at address 4095 = FFF. One more row ends at 100F, which is why the next case
    // needs a fourth digit.
    QTest::newRow("4096 bytes, the last of three digits") << 256 << 3 << " FF0";
    QTest::newRow("4112 bytes") << 257 << 4 << " 1000";
    QTest::newRow("64 KiB") << 4096 << 4 << " FFF0";
    QTest::newRow("64 KiB and a row") << 4097 << 5 << " 10000";
    QTest::newRow("16 MiB") << 1024 * 1024 << 6 << " FFFFF0";
    QTest::newRow("32 MiB") << 2 * 1024 * 1024 << 7 << " 1FFFFF0";
}

// The digits of the grid's last byte address, at least three; the headers and the corner
// write every address with that many.
void TestGridLayout::addressDigits()
{
    // The digit count follows the last byte's address and not the last row header, though both
    // have the same length, since they differ only in the final digit.
    QFETCH(int, rows);
    QFETCH(int, digits);
    QFETCH(QString, lastRowHeader);
    QCOMPARE(AddressDigits(rows), digits);
    // RowHeader counts data rows from 0, so the last of them is rows - 1; CellAddress counts from
    // 1.
    QCOMPARE(S(RowHeader(org8, rows - 1, digits)), lastRowHeader);
    QCOMPARE(S(RowHeader(org8, 0, digits)), " " + QString(digits, QLatin1Char('0')));
    // Under 16-bit the same count, so the header column keeps its width across a change of view.
    QCOMPARE(S(RowHeader(org16, rows - 1, digits)).size(), digits + 1);
    // Exactly the digits the grid's last address needs, or three where it needs fewer.
    const QString last = S(AddressLabel(rows * RowBytes - 1, digits));
    // The extra character is the blank in front of the digits.
    QCOMPARE(last.size(), digits + 1);
    // Index 0 is the blank, so index 1 is the first digit. If it were 0, a shorter count would
    // have done, which is allowed only at the minimum of three.
    QVERIFY(digits == 3 || last.at(1) != QLatin1Char('0'));
}

// Columns and rows count from 1, since 0 is the header; addresses count from 0, in bytes under
// org8 and in words under org16.
void TestGridLayout::cellAddress_data()
{
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("address");
    QTest::newRow("org8 first cell") << org8 << 1 << 1 << 0;
    QTest::newRow("org8 end of row 1") << org8 << 16 << 1 << 15;
    QTest::newRow("org8 start of row 2") << org8 << 1 << 2 << 16;
    // (5 - 1) * 16 + (7 - 1) = 70 = 0x46.
    QTest::newRow("org8 column 7 row 5") << org8 << 7 << 5 << 0x46;
    QTest::newRow("org8 last cell") << org8 << 16 << 128 << 2047;
    QTest::newRow("org16 first cell") << org16 << 1 << 1 << 0;
    QTest::newRow("org16 end of row 1") << org16 << 8 << 1 << 7;
    QTest::newRow("org16 start of row 2") << org16 << 1 << 2 << 8;
    // (5 - 1) * 8 + (4 - 1) = 35 = 0x23, the word that holds byte 0x46.
    QTest::newRow("org16 column 4 row 5") << org16 << 4 << 5 << 0x23;
    QTest::newRow("org16 column 8 row 64") << org16 << 8 << 64 << 511;
    QTest::newRow("org16 last cell") << org16 << 8 << 128 << 1023;
    QTest::newRow("org8 last cell of 16 MiB") << org8 << 16 << 1024 * 1024 << 0xFFFFFF;
    QTest::newRow("org16 last cell of 16 MiB") << org16 << 8 << 1024 * 1024 << 0x7FFFFF;
}

void TestGridLayout::cellAddress()
{
    QFETCH(TOrganization, organization);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, address);
    QCOMPARE(CellAddress(organization, column, row), address);
    // The way back is checked from the same table row, so each case pins both directions.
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
        // Reset for each view but not for each row, so the address must carry on from the last
        // column of one row to the first of the next. It ends at 2048 bytes or 1024 words.
        int expected = 0;
        for (int row = 1; row <= UnopenedRows; ++row) {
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
    // Two byte columns share a word column: 1 and 2 give 1, 7 and 8 give 4, 15 and 16 give 8.
    for (int column = 1; column <= 16; ++column)
        QTest::addRow("byte column %d", column) << column << (column + 1) / 2;
    // Columns outside 1 to 16 come back unchanged, so the header column stays the header and is
    // not taken for a word.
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
            // For column 7, row 5 the byte is 70 and the word column is 4, whose address is 35 =
            // 70 / 2. The row needs no conversion because it holds 16 bytes in both views.
            const int byte = CellAddress(org8, column, row);
            QCOMPARE(CellAddress(org16, WordColumn(column), row), byte / 2);
        }
    }
    // The case a user meets: column 7, row 5 is byte 046, in word 023.
    QCOMPARE(S(AddressLabel(CellAddress(org8, 7, 5), 3)), QString(" 046"));
    QCOMPARE(S(AddressLabel(CellAddress(org16, WordColumn(7), 5), 3)), QString(" 023"));
}

// The index counts from 0, without the header. ColumnHeader takes no digit count, so digits has no
// effect on the column cases.
void TestGridLayout::headers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("org8 column 0") << "column" << org8 << 0 << 3 << "  0";
    QTest::newRow("org8 column 10") << "column" << org8 << 10 << 3 << "  A";
    QTest::newRow("org8 column 15") << "column" << org8 << 15 << 3 << "  F";
    // A row holds 8 words, so a word address in this column ends in 0 or in 8, depending on the
    // row. Column 3 likewise shows 3/B: word 003 in the first row, 00B in the second.
    QTest::newRow("org16 column 0") << "column" << org16 << 0 << 3 << "    0/8";
    QTest::newRow("org16 column 3") << "column" << org16 << 3 << 3 << "    3/B";
    QTest::newRow("org16 column 7") << "column" << org16 << 7 << 3 << "    7/F";
    QTest::newRow("org8 row 0") << "row" << org8 << 0 << 3 << " 000";
    QTest::newRow("org8 row 1") << "row" << org8 << 1 << 3 << " 010";
    QTest::newRow("org8 row 127") << "row" << org8 << 127 << 3 << " 7F0";
    QTest::newRow("org16 row 0") << "row" << org16 << 0 << 3 << " 000";
    QTest::newRow("org16 row 1") << "row" << org16 << 1 << 3 << " 008";
    // 63 * 8 = 504 = 0x1F8; word rows advance by 8, byte rows by 16.
    QTest::newRow("org16 row 63") << "row" << org16 << 63 << 3 << " 1F8";
    QTest::newRow("org16 row 64") << "row" << org16 << 64 << 3 << " 200";
    QTest::newRow("org16 row 127") << "row" << org16 << 127 << 3 << " 3F8";
    QTest::newRow("org8 row 0 of 6 digits") << "row" << org8 << 0 << 6 << " 000000";
    QTest::newRow("org8 last row of 16 MiB") << "row" << org8 << 1024 * 1024 - 1 << 6 << " FFFFF0";
    QTest::newRow("org16 last row of 16 MiB") << "row" << org16 << 1024 * 1024 - 1 << 6 << " 7FFFF8";
    QTest::newRow("org16 row 0x200 of 4 digits") << "row" << org16 << 0x200 << 4 << " 1000";
}

void TestGridLayout::headers()
{
    QFETCH(QString, kind);
    QFETCH(TOrganization, organization);
    QFETCH(int, index);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(S(kind == "column" ? ColumnHeader(organization, index) : RowHeader(organization, index, digits)), text);
}

// Each row header is the address of the row's first cell, in that view's units.
void TestGridLayout::rowHeadersNameTheirFirstCell()
{
    for (TOrganization organization : {org8, org16}) {
        const TGridLayout layout = LayoutOf(organization);
        // RowHeader takes a row from 0 and CellAddress one from 1, hence the row + 1. With 3
        // digits the far rows have addresses too long for the count, such as FFFFF0, and the two
        // texts must agree there too.
        for (int digits : {3, 6})
            for (int row : {0, 1, 2, 127, 128, 4095, 4096, 1024 * 1024 - 1})
                QCOMPARE(S(RowHeader(organization, row, digits)),
                         S(AddressLabel(CellAddress(organization, 1, row + 1), digits)));
        // Header texts have a fixed length in each view: 3 characters over bytes, 7 over words.
        for (int column = 0; column < layout.ColCount - 1; ++column)
            QCOMPARE(S(ColumnHeader(organization, column)).size(), organization == org8 ? 3 : 7);
    }
}

// The label does not know the view: it writes whatever number it is given, byte or word, as a
// blank and upper-case hex padded with zeros.
void TestGridLayout::addressLabel_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << 3 << " 000";
    QTest::newRow("0x1F") << 0x1F << 3 << " 01F";
    QTest::newRow("0x46") << 0x46 << 3 << " 046";
    QTest::newRow("511") << 511 << 3 << " 1FF";
    QTest::newRow("1023") << 1023 << 3 << " 3FF";
    QTest::newRow("2047") << 2047 << 3 << " 7FF";
    QTest::newRow("0x46 of 6 digits") << 0x46 << 6 << " 000046";
    QTest::newRow("the last byte of 16 MiB") << 0xFFFFFF << 6 << " FFFFFF";
    QTest::newRow("the last word of 16 MiB") << 0x7FFFFF << 6 << " 7FFFFF";
    QTest::newRow("0x2000 of 4 digits") << 0x2000 << 4 << " 2000";
}

void TestGridLayout::addressLabel()
{
    QFETCH(int, address);
    QFETCH(int, digits);
    QFETCH(QString, label);
    QCOMPARE(S(AddressLabel(address, digits)), label);
}

void TestGridLayout::cellText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("state");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const QByteArray five("\x00\x0A\xFF\x12\x34", 5);
    const int shown = int(TState::Shown);
    QTest::newRow("org8 zero") << five << shown << org8 << 0 << "00";
    QTest::newRow("org8 0A, padded, upper case") << five << shown << org8 << 1 << "0A";
    QTest::newRow("org8 FF") << five << shown << org8 << 2 << "FF";
    QTest::newRow("org8 last byte") << five << shown << org8 << 4 << "34";
    // A side that shows its data gives a single blank outside it, unlike the empty text of a
    // blanked or unopened side.
    QTest::newRow("org8 past the data") << five << shown << org8 << 5 << " ";
    QTest::newRow("org8 negative") << five << shown << org8 << -1 << " ";
    QTest::newRow("org8 far past the data") << five << shown << org8 << 5000 << " ";
    // The byte at the lower address is the high half: bytes 00 and 0A read 000A.
    QTest::newRow("org16 word 0") << five << shown << org16 << 0 << " 000A";
    QTest::newRow("org16 word 1") << five << shown << org16 << 1 << " FF12";
    // The odd last byte has a word's cell of its own: two digits after the word's blank,
    // where a word's high byte stands.
    QTest::newRow("org16 odd last byte") << five << shown << org16 << 2 << " 34";
    QTest::newRow("org16 past the odd last byte") << five << shown << org16 << 3 << " ";
    QTest::newRow("org16 a one-byte dump") << QByteArray("\x0B", 1) << shown << org16 << 0 << " 0B";
    // Word 2 would start at byte 4, just past the four bytes left.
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
    // toStdString keeps the full length, zero bytes included.
    std::unique_ptr<TDumpSlot> slot = SlotOf(data.toStdString(), TState(state));
    QCOMPARE(S(CellText(*slot, organization, address)), text);
}

// The masks use Qt's input mask notation: H requires a hex digit and > turns what is typed into
// upper case. An empty mask means that no editor may open.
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
    // 256 bytes have the addresses 0 to 255, so 256 is the first without data, although the grid
    // may have cells there.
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
    // 129 bytes make 64 whole words, 0 to 63; byte 128 is left alone in word 64, which takes two
    // digits.
    QTest::newRow("org16 last whole word of an odd dump") << 129 << shown << org16 << 63 << ">HHHH";
    QTest::newRow("org16 one-byte dump") << 1 << shown << org16 << 0 << ">HH";
    // Byte 2046 stands alone in word 1023, the same cell that takes four digits when the dump has
    // 2048 bytes.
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
    // The mask depends on the size, the state and the address, so any fill byte will do.
    std::unique_ptr<TDumpSlot> slot = SlotOf(std::string(static_cast<size_t>(count), '\x11'), TState(state));
    QCOMPARE(S(EditMask(*slot, organization, address)), mask);
}

// Supplies a main without a GUI application, which suffices because no test creates a widget. The
// moc output is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestGridLayout)
#include "test_grid_layout.moc"
