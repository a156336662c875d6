#pragma once
// The long-use run's own record of both sides, kept from what the run did and never read
// from the program: the bytes each side should hold, its undo and redo, and from them what
// each table should show, which cells should be marked and which rows ticked.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include "CellLayout.h"

constexpr int BytesPerRow = 16;       // bytes a row of either layout: 16 bytes or 8 words
constexpr int NeverOpenedRows = 128;  // the rows of both grids before either side was opened

inline int DataCols(TOrganization organization)
{
    return organization == org8 ? 16 : 8;
}

inline QPoint CellOf(TOrganization organization, int address)
{
    return QPoint(address % DataCols(organization) + 1, address / DataCols(organization) + 1);
}

// The Series box's items, item 0 first, and the chip each series names by a dump's exact
// size: the Microwire and I2C EEPROMs, the SPI EEPROMs, the SPI flash.
inline const QStringList& SeriesItems()
{
    static const QStringList items = {"93cXX", "24cXX", "95xxx SPI", "25xxx flash"};
    return items;
}

inline QString ChipName(int seriesItem, int size)
{
    struct Chip {
        int size;
        const char* names[4];  // by series item; none where the series has no chip of the size
    };
    static const Chip chips[] = {
        {16, {nullptr, "24c00", nullptr, nullptr}},
        {128, {"93c46", "24c01", nullptr, nullptr}},
        {256, {"93c56", "24c02", nullptr, nullptr}},
        {512, {"93c66", "24c04", "95040/25040", nullptr}},
        {1024, {"93c76", "24c08", "95080", nullptr}},
        {2048, {"93c86", "24c16", "95160", nullptr}},
        {4096, {nullptr, "24c32", "95320", nullptr}},
        {8192, {nullptr, "24c64", "95640", nullptr}},
        {16384, {nullptr, "24c128", "95128", nullptr}},
        {32768, {nullptr, "24c256", "95256", nullptr}},
        {65536, {nullptr, "24c512", "95512", nullptr}},
        {131072, {nullptr, "24c1024 (24m01)", "95m01", nullptr}},
        {262144, {nullptr, "24cm02 (24m02)", "95m02", nullptr}},
        {524288, {nullptr, nullptr, nullptr, "25x40"}},
        {1048576, {nullptr, nullptr, nullptr, "25x80"}},
        {2097152, {nullptr, nullptr, nullptr, "25x16"}},
        {4194304, {nullptr, nullptr, nullptr, "25x32"}},
        {8388608, {nullptr, nullptr, nullptr, "25x64"}},
        {16777216, {nullptr, nullptr, nullptr, "25x128"}},
    };
    for (const Chip& chip : chips)
        if (chip.size == size && chip.names[seriesItem])
            return QString::fromLatin1(chip.names[seriesItem]);
    return QStringLiteral("unknown");
}

// What a side should hold.
struct Expected {
    QByteArray bytes;
    bool loaded = false;
    bool cleared = false;  // CLEAR blanked the grid and nothing has shown it again since
    QString kind;          // the kind label's text
    QString info;          // the status text
    QString file;          // the file the side stands for: last opened or saved to
    quint64 start = 0;     // the address of its first byte: a load file's lowest, kept by a save
    // The bytes before each change that Ctrl+Z can take back, the latest last, and after
    // each change taken back that Ctrl+Shift+Z can bring again.
    QList<QByteArray> undo;
    QList<QByteArray> redo;

    bool Shows() const { return loaded && !cleared; }

    // The cells of the view that hold data: every byte, or every pair of bytes and the odd
    // last byte's cell. Copy and paste work on these.
    int Cells(TOrganization organization) const
    {
        return organization == org8 ? bytes.size() : (bytes.size() + 1) / 2;
    }

    // Under 16-bit, the cell of a dump's odd last byte; -1 for none.
    int OddCell(TOrganization organization) const
    {
        return organization == org16 && bytes.size() % 2 != 0 ? bytes.size() / 2 : -1;
    }

    // How many bytes cell address of the view shows: under 16-bit two a word, and one for
    // the last byte of a dump of odd length, which has a cell of its own; none past the data.
    int CellBytes(TOrganization organization, int address) const
    {
        const int width = organization == org8 ? 1 : 2;
        return qBound(0, int(bytes.size()) - width * address, width);
    }

    // The value of cell address of the view, of the bytes it shows.
    uint ValueAt(TOrganization organization, int address) const
    {
        const int first = organization == org8 ? address : 2 * address;
        uint value = 0;
        for (int j = first; j < first + CellBytes(organization, address); ++j)
            value = value * 256u + uint8_t(bytes[j]);
        return value;
    }

    // Writes value into the bytes cell address of the view shows, the low byte last.
    void Put(QByteArray& into, TOrganization organization, int address, uint value) const
    {
        const int first = organization == org8 ? address : 2 * address;
        for (int j = first + CellBytes(organization, address) - 1; j >= first; --j, value >>= 8)
            into[j] = char(value & 0xFF);
    }

    // How many bytes cell address of the view shows as a value: -1 where the side shows
    // nothing (blanked or never opened), 0 past its data. *value gets the value.
    int Shown(TOrganization organization, int address, uint* value) const
    {
        if (!Shows())
            return -1;
        const int count = CellBytes(organization, address);
        *value = count > 0 ? ValueAt(organization, address) : 0;
        return count;
    }

    // What the side's table should show at cell address: two hex digits a byte (a blank
    // before them under 16-bit, where the odd last byte stands alone), a blank and four
    // digits a word, a blank past the data, and nothing on a side blanked or never opened.
    QString Text(TOrganization organization, int address) const
    {
        if (!Shows())
            return QString();
        const int count = CellBytes(organization, address);
        if (count == 0)
            return QStringLiteral(" ");
        const QString digits = QString::number(ValueAt(organization, address), 16).toUpper().rightJustified(2 * count, '0');
        return organization == org8 ? digits : " " + digits;
    }
};

// The rows of both grids: as many as the longer of the sides ever opened needs, a blanked
// side's included, and at least one; before either side was opened, NeverOpenedRows.
inline int RowsOf(const Expected (&sides)[2])
{
    if (!sides[0].loaded && !sides[1].loaded)
        return NeverOpenedRows;
    int bytes = 0;
    for (const Expected& side : sides)
        if (side.loaded)
            bytes = qMax(bytes, int(side.bytes.size()));
    return qMax(1, (bytes + BytesPerRow - 1) / BytesPerRow);
}

// The marks of both tables as the record calls for them, by address of the view, over all
// the rows the grids have. A cell is marked where both sides have been opened, at least
// one of them shows a value there and the two show different texts: other digits, or a
// value against a blank or nothing.
struct Expectation {
    TOrganization organization = org8;
    int rows = 0;          // data rows of either grid
    QVector<bool> marked;
    QList<int> differing;  // the marked addresses, ascending
    QList<int> markedRows; // the rows holding them, from 1, ascending, each once

    int Cells() const { return rows * DataCols(organization); }
};

inline Expectation Expect(const Expected (&sides)[2], TOrganization organization)
{
    Expectation x;
    x.organization = organization;
    x.rows = RowsOf(sides);
    const int cells = x.Cells();
    x.marked.fill(false, cells);
    if (!sides[0].loaded || !sides[1].loaded)
        return x;
    for (int address = 0; address < cells; ++address) {
        uint left = 0;
        uint right = 0;
        const int leftCount = sides[0].Shown(organization, address, &left);
        const int rightCount = sides[1].Shown(organization, address, &right);
        if ((leftCount > 0 || rightCount > 0) && (leftCount != rightCount || left != right)) {
            x.marked[address] = true;
            x.differing << address;
            const int row = CellOf(organization, address).y();
            if (x.markedRows.isEmpty() || x.markedRows.last() != row)
                x.markedRows << row;
        }
    }
    return x;
}

// The two sides look byte-swapped against each other: both show their data, of one size
// of at least 16 bytes, more than half of their whole words differ, and with the bytes of
// each pair exchanged on one side at most one word in eight would. No checksum fix is
// offered then.
inline bool LookSwapped(const Expected (&sides)[2])
{
    const QByteArray& a = sides[0].bytes;
    const QByteArray& b = sides[1].bytes;
    if (!sides[0].Shows() || !sides[1].Shows() || a.size() != b.size() || a.size() < 16)
        return false;
    const int words = a.size() / 2;
    int differ = 0;
    int differSwapped = 0;
    for (int i = 0; i < words; ++i) {
        differ += a.mid(2 * i, 2) != b.mid(2 * i, 2) ? 1 : 0;
        differSwapped += a[2 * i] != b[2 * i + 1] || a[2 * i + 1] != b[2 * i] ? 1 : 0;
    }
    return 2 * differ > words && 8 * differSwapped <= words;
}

inline QString HexDigits(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QChar('0'));
}

// The tooltip of cell address on side: its address (under 16-bit with the bytes the cell
// stands for, two of a word or the one odd last byte), its value in hex, decimal and binary
// in the digits the cell shows and as characters, and the other side's value there as that
// side's cell shows it. Nothing where the side shows no value.
inline QString CellToolTip(const Expected (&sides)[2], int side, TOrganization organization, int address)
{
    const Expected& own = sides[side];
    const int width = own.Shows() ? own.CellBytes(organization, address) : 0;
    if (width == 0)
        return QString();
    const uint value = own.ValueAt(organization, address);
    // In the side's own addresses, a load file's from its lowest on.
    const uint first = uint(own.start + 2 * quint64(address));
    QString tip = "Address: " + HexDigits(uint(organization == org8 ? own.start + address : own.start / 2 + address), 3);
    if (organization == org16)
        tip += width == 1 ? QString(" (byte %1)").arg(HexDigits(first, 3))
                          : QString(" (bytes %1-%2)").arg(HexDigits(first, 3), HexDigits(first + 1, 3));
    QString binary;
    for (int bit = 8 * width - 1; bit >= 0; --bit) {
        binary += (value >> bit) & 1 ? '1' : '0';
        if (bit > 0 && bit % 4 == 0)
            binary += ' ';
    }
    QString characters;
    for (int k = width - 1; k >= 0; --k) {
        const uint byte = (value >> (8 * k)) & 0xFF;
        characters += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.');
    }
    tip += "\nHex: " + HexDigits(value, 2 * width) + "\nDecimal: " + QString::number(value) + "\nBinary: " + binary +
           (width == 1 ? "\nCharacter: " : "\nCharacters: ") + characters;
    const Expected& other = sides[1 - side];
    if (other.Shows() && other.CellBytes(organization, address) > 0)
        tip += QString("\nSide %1: %2").arg(2 - side).arg(other.Text(organization, address).trimmed());
    return tip;
}

// A match the find bar should land on: its first byte and its side (0 the left one), and
// whether the search went round the end (backward: the start) to reach it.
struct FoundAt {
    int byte = -1;
    int side = -1;
    bool wrapped = false;
    bool Found() const { return byte >= 0; }
};

// The record's own search, one place after another: the matches of pattern on the sides
// searched that show their data, ordered by first byte and at one byte the left side's
// first; the first of them after place (byte, side), or forward false the last before it,
// and round the end when there is none that way.
inline FoundAt NextMatch(const Expected (&sides)[2], const QByteArray& pattern, const bool searched[2], int byte,
                         int side, bool forward)
{
    QList<qint64> keys;
    const int longest = qMax(sides[0].bytes.size(), sides[1].bytes.size());
    for (int start = 0; start < longest; ++start)
        for (int s : {0, 1}) {
            const QByteArray& bytes = sides[s].bytes;
            if (!searched[s] || !sides[s].Shows() || pattern.isEmpty() || start + pattern.size() > bytes.size())
                continue;
            bool match = true;
            for (int j = 0; j < pattern.size() && match; ++j)
                match = bytes[start + j] == pattern[j];
            if (match)
                keys << 2 * qint64(start) + s;
        }
    if (keys.isEmpty())
        return FoundAt();
    const qint64 from = 2 * qint64(byte) + side;
    qint64 chosen = -1;
    for (qint64 key : keys)
        if (forward ? key > from && chosen < 0 : key < from)
            chosen = key;
    const bool wrapped = chosen < 0;
    if (wrapped)
        chosen = forward ? keys.first() : keys.last();
    return FoundAt{int(chosen / 2), int(chosen % 2), wrapped};
}

// bytes as the tools list them, from address start on, with the address column and the
// text column: `hexdump -C` (16 bytes a line in two groups of 8, a '*' for lines that
// repeat the one before, the end's address last) or `xxd` (16 bytes a line in groups of
// groupBytes bytes, 2 by default, 1 with -g1).
enum class TListingTool { HexdumpC, Xxd, XxdG1 };
inline QString ListingOf(const QByteArray& bytes, quint64 start, TListingTool tool)
{
    const auto address = [](quint64 at) { return QString::number(at, 16).rightJustified(8, QChar('0')); };
    QString text;
    QByteArray previous;
    bool starred = false;
    for (int first = 0; first < bytes.size(); first += 16) {
        const QByteArray line = bytes.mid(first, 16);
        if (tool == TListingTool::HexdumpC && line.size() == 16 && line == previous) {
            if (!starred)
                text += "*\n";
            starred = true;
            continue;
        }
        starred = false;
        previous = line;
        QString hex;
        QString characters;
        for (int i = 0; i < 16; ++i) {
            const bool held = i < line.size();
            const uint8_t byte = held ? uint8_t(line[i]) : 0;
            const QString digits = held ? HexDigits(byte, 2).toLower() : QStringLiteral("  ");
            if (held)
                characters += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.');
            switch (tool) {
            case TListingTool::HexdumpC:
                hex += digits + ' ' + (i == 7 ? " " : "");
                break;
            case TListingTool::Xxd:
                hex += digits + (i % 2 == 1 && i < 15 ? " " : "");
                break;
            case TListingTool::XxdG1:
                hex += digits + (i < 15 ? " " : "");
                break;
            }
        }
        const quint64 at = start + quint64(first);
        if (tool == TListingTool::HexdumpC)
            text += address(at) + "  " + hex + " |" + characters + "|\n";
        else
            text += address(at) + ": " + hex + "  " + characters + "\n";
    }
    if (tool == TListingTool::HexdumpC)
        text += address(start + quint64(bytes.size())) + "\n";
    return text;
}

// The runs of adjacent marked cells, as (first, last) addresses of the view, ascending: what
// the list of differences should list, a row a run.
inline QList<QPair<int, int>> Runs(const Expectation& x)
{
    QList<QPair<int, int>> runs;
    for (int address : x.differing) {
        if (!runs.isEmpty() && runs.last().second + 1 == address)
            runs.last().second = address;
        else
            runs << qMakePair(address, address);
    }
    return runs;
}

// The hex digits the grids' corner writes an address in, as the list of differences writes
// its first and last addresses: those of the last byte of rows rows, and at least 3.
inline int CornerDigits(int rows)
{
    return qMax(3, int(QString::number(qint64(rows) * BytesPerRow - 1, 16).size()));
}

// A side's column of the list for a run: its first cells, 3 bytes or 2 words, as the side
// shows them (the odd last byte in two digits), "--" or "----" where it shows none, and
// " …" after them where the run is longer.
inline QString ListCells(const Expected& side, TOrganization organization, int first, int last)
{
    const int most = organization == org8 ? 3 : 2;
    QStringList cells;
    for (int address = first; address <= last && cells.size() < most; ++address) {
        uint value = 0;
        const int count = side.Shown(organization, address, &value);
        cells << (count > 0 ? HexDigits(value, 2 * count) : QString(organization == org8 ? 2 : 4, QChar('-')));
    }
    return cells.join(' ') + (last - first + 1 > most ? QString::fromUtf8(" \u2026") : QString());
}

// The lines of a text report of the differences, the summary left out: a line for each
// marked cell, its address in as many hex digits as the longer side's last cell needs (at
// least 3, a blanked side's cells counted), then each side's value as it shows it, or
// dashes as wide as the other side's where it shows none.
inline QStringList ReportLines(const Expected (&sides)[2], const Expectation& x)
{
    const TOrganization organization = x.organization;
    const int lastCell = qMax(qMax(sides[0].Cells(organization), sides[1].Cells(organization)), 1) - 1;
    const int digits = qMax(3, int(QString::number(lastCell, 16).size()));
    const auto shown = [](int count, uint value, int otherCount) {
        return count > 0 ? HexDigits(value, 2 * count) : QString(2 * otherCount, QChar('-'));
    };
    QStringList lines;
    for (int address : x.differing) {
        uint left = 0;
        uint right = 0;
        const int leftCount = sides[0].Shown(organization, address, &left);
        const int rightCount = sides[1].Shown(organization, address, &right);
        lines << HexDigits(address, digits) + ' ' + shown(leftCount, left, rightCount) + ' ' +
                     shown(rightCount, right, leftCount);
    }
    return lines;
}

// The text column of data row dataRow (from 0) of a side: a character for each byte of the
// row it holds, printable ASCII as itself and any other a dot; nothing where the side shows
// nothing.
inline QString RowText(const Expected& side, int dataRow)
{
    QString text;
    if (!side.Shows())
        return text;
    for (int i = dataRow * BytesPerRow; i < qMin((dataRow + 1) * BytesPerRow, int(side.bytes.size())); ++i) {
        const uint8_t byte = uint8_t(side.bytes[i]);
        text += byte >= 0x20 && byte < 0x7F ? QChar(byte) : QChar('.');
    }
    return text;
}
