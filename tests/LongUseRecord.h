#pragma once
// The long-use run's own record of both sides, kept from what the run did and never read
// from the program: the bytes each side should hold, its undo and redo, and from them what
// each table should show, which cells should be marked and which rows ticked.

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

#include "DumpModel.h"

constexpr int DataRows = 128;  // rows of data cells in either layout

inline int DataCols(TOrganization organization)
{
    return organization == org8 ? 16 : 8;
}

inline QPoint CellOf(TOrganization organization, int address)
{
    return QPoint(address % DataCols(organization) + 1, address / DataCols(organization) + 1);
}

// What a side should hold.
struct Expected {
    QByteArray bytes;
    bool loaded = false;
    bool cleared = false;  // CLEAR blanked the grid and nothing has shown it again since
    QString kind;          // the kind label's text
    QString info;          // the status text
    QString file;          // the file the side stands for: last opened or saved to
    // The bytes before each change that Ctrl+Z can take back, the latest last, and after
    // each change taken back that Ctrl+Shift+Z can bring again.
    QList<QByteArray> undo;
    QList<QByteArray> redo;

    bool Shows() const { return loaded && !cleared; }

    // The cells of the view the data fill whole: every byte, or every pair of bytes. Copy
    // and paste work on these.
    int HeldCells(TOrganization organization) const
    {
        return organization == org8 ? bytes.size() : bytes.size() / 2;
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

// The view of both sides the record calls for: each cell's text on each side, and which
// cells are marked, by address.
struct Expectation {
    TOrganization organization = org8;
    QVector<QString> text[2];
    QVector<bool> marked;
    QList<int> differing;  // the marked addresses, ascending
    QList<int> rows;       // the rows holding them, ascending, each once

    static bool HasValue(const QString& text) { return !text.trimmed().isEmpty(); }
};

// Both tables as the record calls for them. A cell is marked where both sides have been
// opened, at least one of them shows a value there and the two show different texts.
inline Expectation Expect(const Expected (&sides)[2], TOrganization organization)
{
    Expectation x;
    x.organization = organization;
    const int cells = DataRows * DataCols(organization);
    for (int side : {0, 1}) {
        x.text[side].reserve(cells);
        for (int address = 0; address < cells; ++address)
            x.text[side] << sides[side].Text(organization, address);
    }
    const bool compared = sides[0].loaded && sides[1].loaded;
    x.marked.fill(false, cells);
    for (int address = 0; address < cells; ++address) {
        const QString& left = x.text[0][address];
        const QString& right = x.text[1][address];
        if (compared && (Expectation::HasValue(left) || Expectation::HasValue(right)) && left != right) {
            x.marked[address] = true;
            x.differing << address;
            const int row = CellOf(organization, address).y();
            if (x.rows.isEmpty() || x.rows.last() != row)
                x.rows << row;
        }
    }
    return x;
}
