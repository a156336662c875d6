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
#include "WindowDriver.h"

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

    // The cells of the view that hold data.
    int HeldCells(TOrganization organization) const
    {
        return organization == org8 ? bytes.size() : bytes.size() / 2;
    }

    // The value of cell address of the view.
    uint ValueAt(TOrganization organization, int address) const
    {
        if (organization == org8)
            return uint8_t(bytes[address]);
        return uint8_t(bytes[2 * address]) * 256u + uint8_t(bytes[2 * address + 1]);
    }

    static void Put(QByteArray& bytes, TOrganization organization, int address, uint value)
    {
        if (organization == org8) {
            bytes[address] = char(value);
        } else {
            bytes[2 * address] = char(value >> 8);
            bytes[2 * address + 1] = char(value & 0xFF);
        }
    }

    // What the side's table should show at cell address: as ExpectedCell makes it of the
    // bytes, and nothing on a side blanked or never opened.
    QString Text(TOrganization organization, int address) const
    {
        return Shows() ? ExpectedCell(bytes, organization, address) : QString();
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
    // Under 16-bit, the last byte of a dump of odd length that the other side does not
    // show alike; no cell shows it, so the count names it apart.
    QList<int> unshownBytes;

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
    if (organization == org16 && sides[0].Shows() && sides[1].Shows()) {
        for (int side : {0, 1}) {
            const QByteArray& own = sides[side].bytes;
            const QByteArray& other = sides[1 - side].bytes;
            const int last = own.size() - 1;
            if (own.size() % 2 != 0 && (last >= other.size() || other[last] != own[last]) && !x.unshownBytes.contains(last))
                x.unshownBytes << last;
        }
    }
    return x;
}
