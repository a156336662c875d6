#pragma once
// The table model of one side's grid, over that side's document. No cell text is kept:
// texts, colours and tooltips are worked out in data() from the document's bytes, the
// other side's document (for the difference marks) and the organization, which it asks of
// its source each time. An edit goes
// through setData into one document call; the document then tells the model which bytes
// changed, and the model tells its view. Model index (r, c) is grid cell (c+1, r+1): row 0
// and column 0 of the grid are the view's headers. The rows are as many as the longer of
// the two dumps needs (DataRows), so both sides' models always have the same; a load on
// either side that changes them inserts or removes rows at the end.

#include <functional>

#include <QAbstractTableModel>
#include <QColor>

#include "DumpCompare.h"
#include "CellLayout.h"
#include "Document.h"
#include "OrganizationSource.h"

class TDumpTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // own is this side's document, other the other side's; organization tells which
    // organization the view shows. All three outlive the model.
    TDumpTableModel(TDumpSlot& own, const TDumpSlot& other, const TOrganizationSource& organization,
                    QObject* parent = nullptr);
    ~TDumpTableModel() override;

    TOrganization Organization() const { return organization_.Organization(); }
    // This side's document, and the other side's that the marks compare it with.
    const TDumpSlot& Document() const { return own_; }
    const TDumpSlot& OtherDocument() const { return other_; }
    // The source's organization has changed: every cell is new, and a blanked side shows
    // again, as a fill of its grid would.
    void OrganizationChanged();

    // The tooltips of data cells (by address of the view) and of row headers (by data
    // row from 0); an empty function shows none.
    using TCellToolTip = std::function<QString(int address)>;
    using TRowToolTip = std::function<QString(int dataRow)>;
    void SetToolTips(TCellToolTip cell, TRowToolTip row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole and EditRole: the cell's text (CellText); ForegroundRole: the mark's red
    // where the cell differs, nothing otherwise; ToolTipRole: the cell's tooltip.
    QVariant data(const QModelIndex& index, int role) const override;
    // EditRole: a complete entry of hex digits (either case, blanks around it ignored) for
    // a cell that shows data, as many as the cell shows, goes to the document's
    // StoreCellText; anything else is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Texts of the column and row headers, in HeaderColour (ForegroundRole); ToolTipRole
    // of a row header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Editable where the side shows data.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // How many hex digits the corner and the row headers give an address (AddressDigits):
    // as many on both sides, enough for the side whose addresses run highest, so that both
    // grids' header columns keep one width.
    int AddressDigits() const;
    // The side's own address of view address 0 (ViewStart): the row headers and the corner
    // show the side's addresses, a load file's from its lowest on.
    uint64_t StartOfView() const;
    // Where the two sides' first bytes stood in their files (a load file's lowest
    // address), as their file owners know it; 0 without a source. Asked whenever a
    // document is loaded.
    using TStartAddress = std::function<uint64_t()>;
    void SetStartAddresses(TStartAddress own, TStartAddress other);

    // The view address of an index, and back.
    int AddressOf(const QModelIndex& index) const;
    QModelIndex IndexOf(int address) const;
    // The in-place editor's input mask: ">HH" for a byte (and for the odd last byte's cell
    // under 16-bit), ">HHHH" for a word; empty where no editor opens.
    QString EditMask(const QModelIndex& index) const;

    // The red of a difference mark, and the maroon of the header texts.
    static QColor MarkColour();
    static QColor HeaderColour();

private:
    // Either document changed: this side's bytes show in the cells, the other side's in
    // the marks of the cells at the same addresses, so both repaint the same cells.
    void Changed(const TDumpChange& change);
    // Inserts or removes rows at the end to as many as the documents need now, and tells
    // the view of the row headers' new texts where the addresses' width changed with them.
    void UpdateRows();
    // Tells the view that the cells holding the bytes changed (all of them for an empty span).
    void BytesChanged(TByteSpan span);
    int Columns() const;
    uint64_t OwnStart() const;
    uint64_t OtherStart() const;
    int Rows() const;

    TDumpSlot& own_;
    const TDumpSlot& other_;
    int ownListener_ = 0;
    int otherListener_ = 0;
    const TOrganizationSource& organization_;
    int rows_ = 0;
    TStartAddress ownStart_;
    TStartAddress otherStart_;
    uint64_t starts_[2] = {};  // both sides' start addresses, as the row headers last showed them
    TCellToolTip cellToolTip_;
    TRowToolTip rowToolTip_;
};
