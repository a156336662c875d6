// The grid's cell and address maths, with no widget: which dump byte or word a cell
// shows, the header and corner texts, the cell texts, where an editor may open and
// which cells are marked.

#include <QtTest>

#include <memory>
#include <string>

#include "DumpModel.h"
#include "GridLayout.h"

Q_DECLARE_METATYPE(TOrganization)

namespace {

std::unique_ptr<TDumpSlot> SlotOf(const std::string& data)
{
    std::unique_ptr<TDumpSlot> slot(new TDumpSlot{});
    // Stale entries beyond the data, as a longer earlier dump leaves them.
    for (int j = 0; j <= MaxDumpBytes; ++j) {
        slot->Bytes[j] = 0x5A;
        slot->Words[j] = 0x5A5A;
    }
    slot->Count = static_cast<int32_t>(data.size());
    SplitDump(*slot, reinterpret_cast<const unsigned char*>(data.data()));
    return slot;
}

QString S(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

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
    void cellMarked_data();
    void cellMarked();
};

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
    QCOMPARE((l16.ColCount - 1) * (l16.RowCount - 1), MaxDumpWords);
}

void TestGridLayout::cellAddress_data()
{
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("address");
    QTest::newRow("org8 first cell") << org8 << 1 << 1 << 0;
    QTest::newRow("org8 end of row 1") << org8 << 16 << 1 << 15;
    QTest::newRow("org8 start of row 2") << org8 << 1 << 2 << 16;
    QTest::newRow("org8 column 7 row 5") << org8 << 7 << 5 << 0x46;
    QTest::newRow("org8 last cell") << org8 << 16 << 128 << 2047;
    QTest::newRow("org16 first cell") << org16 << 1 << 1 << 0;
    QTest::newRow("org16 end of row 1") << org16 << 8 << 1 << 7;
    QTest::newRow("org16 start of row 2") << org16 << 1 << 2 << 8;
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
    for (int column = 1; column <= 16; ++column)
        QTest::addRow("byte column %d", column) << column << (column + 1) / 2;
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
            QCOMPARE(CellAddress(org16, WordColumn(column), row), byte / 2);
        }
    }
    // The case a user meets: column 7, row 5 is byte 046, in word 023.
    QCOMPARE(S(AddressLabel(CellAddress(org8, 7, 5))), QString(" 046"));
    QCOMPARE(S(AddressLabel(CellAddress(org16, WordColumn(7), 5))), QString(" 023"));
}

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
    QTest::newRow("org16 column 3") << "column" << org16 << 3 << "    3/B";
    QTest::newRow("org16 column 7") << "column" << org16 << 7 << "    7/F";
    QTest::newRow("org8 row 0") << "row" << org8 << 0 << " 000";
    QTest::newRow("org8 row 1") << "row" << org8 << 1 << " 010";
    QTest::newRow("org8 row 127") << "row" << org8 << 127 << " 7F0";
    QTest::newRow("org16 row 0") << "row" << org16 << 0 << " 000";
    QTest::newRow("org16 row 1") << "row" << org16 << 1 << " 008";
    QTest::newRow("org16 row 63") << "row" << org16 << 63 << " 1F8";
    QTest::newRow("org16 row 64") << "row" << org16 << 64 << " 200";
    QTest::newRow("org16 row 127") << "row" << org16 << 127 << " 3F8";
}

void TestGridLayout::headers()
{
    QFETCH(QString, kind);
    QFETCH(TOrganization, organization);
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(S(kind == "column" ? ColumnHeader(organization, index) : RowHeader(organization, index)), text);
}

// Each row header is the address of the row's first cell, in that view's units.
void TestGridLayout::rowHeadersNameTheirFirstCell()
{
    for (TOrganization organization : {org8, org16}) {
        const TGridLayout layout = LayoutOf(organization);
        for (int row = 0; row < layout.RowCount - 1; ++row)
            QCOMPARE(S(RowHeader(organization, row)), S(AddressLabel(CellAddress(organization, 1, row + 1))));
        for (int column = 0; column < layout.ColCount - 1; ++column)
            QCOMPARE(S(ColumnHeader(organization, column)).size(), organization == org8 ? 3 : 7);
    }
}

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

void TestGridLayout::cellText_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    const QByteArray five("\x00\x0A\xFF\x12\x34", 5);
    QTest::newRow("org8 zero") << five << org8 << 0 << "00";
    QTest::newRow("org8 0A, padded, upper case") << five << org8 << 1 << "0A";
    QTest::newRow("org8 FF") << five << org8 << 2 << "FF";
    QTest::newRow("org8 last byte") << five << org8 << 4 << "34";
    QTest::newRow("org8 past the data") << five << org8 << 5 << " ";
    QTest::newRow("org8 negative") << five << org8 << -1 << " ";
    QTest::newRow("org8 past the arrays") << five << org8 << 5000 << " ";
    QTest::newRow("org16 word 0") << five << org16 << 0 << " 000A";
    QTest::newRow("org16 word 1") << five << org16 << 1 << " FF12";
    QTest::newRow("org16 odd byte has no word") << five << org16 << 2 << " ";
    QTest::newRow("org16 negative") << five << org16 << -1 << " ";
    QTest::newRow("empty dump") << QByteArray() << org8 << 0 << " ";
    QTest::newRow("empty dump, words") << QByteArray() << org16 << 0 << " ";
}

// Stale entries past the data (0x5A here) never show.
void TestGridLayout::cellText()
{
    QFETCH(QByteArray, data);
    QFETCH(TOrganization, organization);
    QFETCH(int, address);
    QFETCH(QString, text);
    std::unique_ptr<TDumpSlot> slot = SlotOf(data.toStdString());
    QCOMPARE(S(CellText(*slot, organization, address)), text);
}

void TestGridLayout::editMask_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<TOrganization>("organization");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("mask");
    QTest::newRow("org8 first cell") << 256 << org8 << 1 << 1 << ">HH";
    QTest::newRow("org8 last byte") << 256 << org8 << 16 << 16 << ">HH";
    QTest::newRow("org8 first byte past the data") << 256 << org8 << 1 << 17 << "";
    QTest::newRow("org8 last cell, full dump") << 2048 << org8 << 16 << 128 << ">HH";
    QTest::newRow("org8 odd last byte") << 129 << org8 << 1 << 9 << ">HH";
    QTest::newRow("org8 header column") << 256 << org8 << 0 << 1 << "";
    QTest::newRow("org8 header row") << 256 << org8 << 1 << 0 << "";
    QTest::newRow("org8 corner") << 256 << org8 << 0 << 0 << "";
    QTest::newRow("org8 beyond the columns") << 256 << org8 << 17 << 1 << "";
    QTest::newRow("org8 empty dump") << 0 << org8 << 1 << 1 << "";
    QTest::newRow("org16 first cell") << 256 << org16 << 1 << 1 << ">HHHH";
    QTest::newRow("org16 last word") << 256 << org16 << 8 << 16 << ">HHHH";
    QTest::newRow("org16 first word past the data") << 256 << org16 << 1 << 17 << "";
    QTest::newRow("org16 last cell, full dump") << 2048 << org16 << 8 << 128 << ">HHHH";
    QTest::newRow("org16 odd last byte has no word") << 129 << org16 << 1 << 9 << "";
    QTest::newRow("org16 last whole word of an odd dump") << 129 << org16 << 8 << 8 << ">HHHH";
    QTest::newRow("org16 beyond the columns") << 256 << org16 << 9 << 1 << "";
    QTest::newRow("org16 header column") << 256 << org16 << 0 << 1 << "";
    QTest::newRow("org16 one-byte dump") << 1 << org16 << 1 << 1 << "";
}

// An editor opens only on a cell that holds data, so an edit can always be shown and saved.
void TestGridLayout::editMask()
{
    QFETCH(int, count);
    QFETCH(TOrganization, organization);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, mask);
    std::unique_ptr<TDumpSlot> slot = SlotOf(std::string(static_cast<size_t>(count), '\x11'));
    QCOMPARE(S(EditMask(*slot, organization, column, row)), mask);
}

void TestGridLayout::cellMarked_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("otherLoaded");
    QTest::addColumn<bool>("marked");
    QTest::newRow("differ, other opened") << "00" << "01" << true << true;
    QTest::newRow("same, other opened") << "A5" << "A5" << true << false;
    QTest::newRow("differ, other never opened") << "00" << "01" << false << false;
    QTest::newRow("other side shorter") << "00" << " " << true << true;
    QTest::newRow("both past the data") << " " << " " << true << false;
    QTest::newRow("words differ") << " 1234" << " 1235" << true << true;
}

void TestGridLayout::cellMarked()
{
    QFETCH(QString, own);
    QFETCH(QString, other);
    QFETCH(bool, otherLoaded);
    QFETCH(bool, marked);
    QCOMPARE(CellMarked(own.toStdString(), other.toStdString(), otherLoaded), marked);
}

QTEST_GUILESS_MAIN(TestGridLayout)
#include "test_grid_layout.moc"
