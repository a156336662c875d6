#include "DumpTableModel.h"

#include <algorithm>

#include "GridLayout.h"
#include "HexDigits.h"

TDumpTableModel::TDumpTableModel(TDumpSlot& own, const TDumpSlot& other, const TOrganizationSource& organization,
                                 QObject* parent)
    : QAbstractTableModel(parent), own_(own), other_(other), organization_(organization), rows_(DataRows(own, other))
{
    ownListener_ = own_.Listen([this](const TDumpChange& change) { Changed(change); });
    // The other side is only read (listening changes none of its data), but its changes
    // move the marks on this side too.
    otherListener_ = other_.Listen([this](const TDumpChange& change) { Changed(change); });
}

TDumpTableModel::~TDumpTableModel()
{
    own_.Unlisten(ownListener_);
    other_.Unlisten(otherListener_);
}

int TDumpTableModel::Columns() const
{
    return LayoutOf(Organization()).ColCount - 1;
}

int TDumpTableModel::Rows() const
{
    return rows_;
}

int TDumpTableModel::AddressDigits() const
{
    // In bytes: a byte's address has at least the digits of its word's.
    return ::AddressDigits(rows_, std::max(OwnStart(), OtherStart()));
}

uint64_t TDumpTableModel::StartOfView() const
{
    return ViewStart(OwnStart(), Organization());
}

void TDumpTableModel::OrganizationChanged()
{
    beginResetModel();
    endResetModel();
    own_.Show();
}

void TDumpTableModel::SetStartAddresses(TStartAddress own, TStartAddress other)
{
    ownStart_ = std::move(own);
    otherStart_ = std::move(other);
    starts_[0] = OwnStart();
    starts_[1] = OtherStart();
}

uint64_t TDumpTableModel::OwnStart() const
{
    return ownStart_ ? ownStart_() : 0;
}

uint64_t TDumpTableModel::OtherStart() const
{
    return otherStart_ ? otherStart_() : 0;
}

void TDumpTableModel::SetToolTips(TCellToolTip cell, TRowToolTip row)
{
    cellToolTip_ = std::move(cell);
    rowToolTip_ = std::move(row);
}

int TDumpTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Rows();
}

int TDumpTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Columns();
}

QVariant TDumpTableModel::data(const QModelIndex& index, int role) const
{
    if (AddressOf(index) < 0)
        return {};
    const int address = AddressOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(CellText(own_, Organization(), address));
    case Qt::ForegroundRole:
        // The rule does not depend on which side is which, so the two grids mark the
        // same cells.
        if (CellDiffers(own_, other_, Organization(), address))
            return MarkColour();
        return {};
    case Qt::ToolTipRole:
        if (cellToolTip_) {
            const QString tip = cellToolTip_(address);
            if (!tip.isEmpty())
                return tip;
        }
        return {};
    default:
        return {};
    }
}

namespace {
// The digits of a complete entry for a cell of width bytes, without the blank a word's
// cell is shown after; empty for anything else.
QString CompleteEntry(const QString& text, int width)
{
    const QString digits = text.trimmed();
    if (width == 0 || digits.size() != 2 * width)
        return {};
    for (QChar c : digits)
        if (c.unicode() > 0x7F || HexDigit(char(c.unicode())) < 0)
            return {};
    return digits;
}
}  // namespace

bool TDumpTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || AddressOf(index) < 0)
        return false;
    if (EditMask(index).isEmpty())
        return false;
    const QString digits = CompleteEntry(value.toString(), own_.CellWidth(Organization(), AddressOf(index)));
    if (digits.isEmpty())
        return false;
    // The document tells this model, and the other side's, which bytes changed; an entry
    // of the value the cell holds already changes nothing and records nothing.
    own_.StoreCellText(Organization(), AddressOf(index), digits.toStdString());
    return true;
}

QVariant TDumpTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    if (section < 0 || section >= (horizontal ? Columns() : Rows()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(horizontal ? ColumnHeader(Organization(), section)
                                                 : RowHeader(Organization(), section, AddressDigits(), StartOfView()));
    case Qt::ForegroundRole:
        return HeaderColour();
    case Qt::ToolTipRole:
        if (!horizontal && rowToolTip_) {
            const QString tip = rowToolTip_(section);
            if (!tip.isEmpty())
                return tip;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags TDumpTableModel::flags(const QModelIndex& index) const
{
    const int address = AddressOf(index);
    if (address < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (CellEditable(own_, Organization(), address))
        flags |= Qt::ItemIsEditable;
    return flags;
}

int TDumpTableModel::AddressOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    return index.row() * Columns() + index.column();
}

QModelIndex TDumpTableModel::IndexOf(int address) const
{
    if (address < 0 || address >= Rows() * Columns())
        return {};
    return index(address / Columns(), address % Columns());
}

QString TDumpTableModel::EditMask(const QModelIndex& index) const
{
    const int address = AddressOf(index);
    if (address < 0)
        return {};
    return QString::fromStdString(::EditMask(own_, Organization(), address));
}

QColor TDumpTableModel::MarkColour()
{
    return QColor(255, 0, 0);
}

QColor TDumpTableModel::HeaderColour()
{
    return QColor(128, 0, 0);
}

void TDumpTableModel::Changed(const TDumpChange& change)
{
    switch (change.Kind) {
    case TDumpChange::Bytes:
        if (!change.Span.Empty())
            BytesChanged(change.Span);
        break;
    case TDumpChange::Reset:
    case TDumpChange::Shown:
    {
        // A load may bring another size; blanking and showing bring none (DataRows), but
        // the rule is asked all the same rather than assumed here. A side's file owner
        // knows its new start before the document tells of the new bytes.
        const bool moved = OwnStart() != starts_[0] || OtherStart() != starts_[1];
        starts_[0] = OwnStart();
        starts_[1] = OtherStart();
        UpdateRows();
        // A load file starting elsewhere gives every row header another address: told for
        // them all, which only such a load costs.
        if (moved && rows_ > 0)
            emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
        BytesChanged({});
        break;
    }
    case TDumpChange::Status:
        break;
    }
}

void TDumpTableModel::UpdateRows()
{
    const int rows = DataRows(own_, other_);
    if (rows == rows_)
        return;
    const int digits = AddressDigits();
    const int kept = std::min(rows, rows_);
    // The documents have changed already: the rows that stay show the new data at once,
    // and the view learns of those in the repaint that follows.
    if (rows > rows_) {
        beginInsertRows(QModelIndex(), rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    // Rows inserted are new to the view; only the headers of the rows kept change their
    // text. Told for every row, a million of them at 16 MiB, the header would go through
    // each.
    if (AddressDigits() != digits && kept > 0)
        emit headerDataChanged(Qt::Vertical, 0, kept - 1);
}

void TDumpTableModel::BytesChanged(TByteSpan span)
{
    const int rows = Rows();
    const int columns = Columns();
    int firstRow = 0;
    int lastRow = rows - 1;
    if (!span.Empty()) {
        // The cells holding the span's first and last bytes, whole words under 16-bit.
        const int perCell = CellBytes(Organization());
        firstRow = std::max(span.First, 0) / perCell / columns;
        lastRow = std::min((span.End() - 1) / perCell / columns, rows - 1);
        if (firstRow > lastRow)
            return;
    }
    emit dataChanged(index(firstRow, 0), index(lastRow, columns - 1));
}
