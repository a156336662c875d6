#include "SideActions.h"

#include <map>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QToolTip>

#include "ByteSwap.h"
#include "GridLayout.h"
#include "Guarded.h"
#include "HexText.h"
#include "Main.h"
#include "StringGrid.h"

namespace {

constexpr int BytesPerRow = 16;  // both layouts: grid row r covers the same 16 bytes

QString HexOf(uint32_t value, int digits)
{
    return QString::fromStdString(Hex(value, digits));
}

bool Holds(const TDumpSlot& slot, TOrganization organization, int address)
{
    return slot.Loaded && address >= 0 && address < ViewCount(slot, organization);
}

uint32_t ValueAt(const TDumpSlot& slot, TOrganization organization, int address)
{
    return static_cast<uint32_t>(organization == org8 ? slot.Bytes[address] & 0xFF : slot.Words[address] & 0xFFFF);
}

// Gives lupdate and tr() the context of this file's texts.
class TSideActionsTexts {
    Q_DECLARE_TR_FUNCTIONS(TSideActionsTexts)
};

QString Digits(int count)
{
    return count == 1 ? TSideActionsTexts::tr("1 hex digit", "what a value has") : TSideActionsTexts::tr("%n hex digits", "what a value has", count);
}

// Where a fault lies, as a user counts: line and column from 1.
QString Place(const THexParse& parse)
{
    return TSideActionsTexts::tr("line %1, column %2", "where in the clipboard text").arg(parse.Line).arg(parse.Column);
}

// The text at the fault, quoted; control characters by their code.
QString Quote(const std::string& text, const THexParse& parse)
{
    const std::string piece = text.substr(parse.Offset, parse.Length);
    if (piece.size() == 1 && (static_cast<unsigned char>(piece[0]) < 0x20 || piece[0] == 0x7F))
        return TSideActionsTexts::tr("the control character 0x%1", "what stands in the clipboard text").arg(HexOf(static_cast<unsigned char>(piece[0]), 2));
    QString shown = QString::fromStdString(piece);
    if (shown.size() > 24)
        shown = shown.left(20) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString ParseFault(const std::string& text, const THexParse& parse, TOrganization organization)
{
    const int width = organization == org8 ? 2 : 4;
    const QString cell = organization == org8 ? TSideActionsTexts::tr("a byte takes 2 hex digits") : TSideActionsTexts::tr("a word takes 4 hex digits");
    switch (parse.Error) {
    case THexError::None:
        break;
    case THexError::NoValues:
        return TSideActionsTexts::tr("The clipboard holds no hex values.");
    case THexError::BadCharacter:
        return TSideActionsTexts::tr("The clipboard text holds %1 at %2, which is not part of a hex value.\n"
                  "Values are hex digits separated by blanks, tabs, commas or line breaks, "
                  "written as 1F, 0x1F or 1Fh.")
            .arg(Quote(text, parse), Place(parse));
    case THexError::NoDigits:
        return TSideActionsTexts::tr("Value %1 of the clipboard text, %2 at %3, has no hex digits.")
            .arg(parse.Value)
            .arg(Quote(text, parse), Place(parse));
    case THexError::TooWide:
        return TSideActionsTexts::tr("Value %1 of the clipboard text, %2 at %3, is too wide: it has %4, and %5.")
            .arg(parse.Value)
            .arg(Quote(text, parse), Place(parse), Digits(parse.Digits), cell);
    case THexError::TooShort:
        return TSideActionsTexts::tr("Value %1 of the clipboard text, %2 at %3, is too short: it has %4, and %5.")
            .arg(parse.Value)
            .arg(Quote(text, parse), Place(parse), Digits(parse.Digits), cell);
    case THexError::UnevenRun:
        return TSideActionsTexts::tr("The run of %1 %2 at %3 does not divide into values of %4 digits.")
            .arg(Digits(parse.Digits), Quote(text, parse), Place(parse), QString::number(width));
    }
    return {};
}

}  // namespace

QString CellToolTip(int side, const TDumpSlot& own, const TDumpSlot& other, TOrganization organization, int address)
{
    if (!Holds(own, organization, address))
        return {};
    const bool bytes = organization == org8;
    const int digits = bytes ? 2 : 4;
    const uint32_t value = ValueAt(own, organization, address);
    QString text = TSideActionsTexts::tr("Address: %1").arg(HexOf(static_cast<uint32_t>(address), 3));
    if (!bytes)
        text += QLatin1Char(' ') + TSideActionsTexts::tr("(bytes %1-%2)")
                    .arg(HexOf(static_cast<uint32_t>(2 * address), 3), HexOf(static_cast<uint32_t>(2 * address + 1), 3));
    text += TSideActionsTexts::tr("\nHex: %1\nDecimal: %2\nBinary: %3\n").arg(HexOf(value, digits)).arg(value).arg(
        QString::fromStdString(Binary(value, 4 * digits)));
    if (bytes)
        text += TSideActionsTexts::tr("Character: %1").arg(QLatin1Char(PrintableChar(static_cast<uint8_t>(value))));
    else
        text += TSideActionsTexts::tr("Characters: %1")
                    .arg(QString(QLatin1Char(PrintableChar(static_cast<uint8_t>(value >> 8)))) +
                         QLatin1Char(PrintableChar(static_cast<uint8_t>(value & 0xFF))));
    if (Holds(other, organization, address))
        text += TSideActionsTexts::tr("\nSide %1: %2").arg(2 - side).arg(HexOf(ValueAt(other, organization, address), digits));
    return text;
}

QString RowToolTip(const TDumpSlot& left, const TDumpSlot& right, int dataRow)
{
    const int first = dataRow * BytesPerRow;
    // The title line keeps Qt from reading the data's own '<' or '&' as markup: a tooltip is
    // taken for rich text only when its first line looks like it.
    QString text = TSideActionsTexts::tr("Bytes %1-%2 as text:")
                       .arg(HexOf(static_cast<uint32_t>(first), 3), HexOf(static_cast<uint32_t>(first + BytesPerRow - 1), 3));
    bool any = false;
    const TDumpSlot* dumps[] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
        const std::string row = dumps[side]->Loaded ? BytesAsText(*dumps[side], first, BytesPerRow) : std::string();
        any = any || !row.empty();
        text += TSideActionsTexts::tr("\nSide %1: %2")
                    .arg(side + 1)
                    .arg(row.empty() ? TSideActionsTexts::tr("no data") : QString::fromLatin1(row.data(), int(row.size())));
    }
    return any ? text : QString();
}

QString SwapHint(const TDumpSlot& left, const TDumpSlot& right)
{
    if (!LooksByteSwapped(left, right))
        return {};
    return TSideActionsTexts::tr("The sides look byte-swapped against each other: right-click a table, Swap byte pairs.");
}

TSideActions::TSideActions(TForm1* form) : QObject(form), form_(form)
{
    for (int side = 0; side < 2; ++side) {
        TStringGrid* grid = form_->sides_[side].Grid;
        // On the grid with the focus only; an open cell editor keeps these keys for its own text.
        auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_C), grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        auto* paste = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_V), grid, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(copy, &QShortcut::activated, this, Guarded([this, side] { Copy(side); }));
        connect(paste, &QShortcut::activated, this, Guarded([this, side] { Paste(side); }));
        grid->viewport()->installEventFilter(this);
        grid->verticalHeader()->viewport()->installEventFilter(this);
    }
}

namespace {

// The selected data cells' addresses, grouped by grid row, rows and columns in order.
std::vector<std::vector<int>> SelectedLines(const TStringGrid& grid, TOrganization organization)
{
    std::map<int, std::map<int, int>> rows;
    for (const QPoint& cell : grid.SelectedCells())
        rows[cell.y()][cell.x()] = CellAddress(organization, cell.x(), cell.y());
    std::vector<std::vector<int>> lines;
    for (const auto& row : rows) {
        lines.emplace_back();
        for (const auto& cell : row.second)
            lines.back().push_back(cell.second);
    }
    return lines;
}

}  // namespace

void TSideActions::Copy(int side)
{
    const TForm1::TSide& s = form_->sides_[side];
    if (!s.Slot->Loaded)
        return;
    const TOrganization organization = form_->Organization();
    const std::string text = CopyText(*s.Slot, organization, SelectedLines(*s.Grid, organization));
    // Cells that hold nothing leave the clipboard as it was.
    if (!text.empty())
        QApplication::clipboard()->setText(QString::fromStdString(text));
}

void TSideActions::Paste(int side)
{
    TForm1::TSide& s = form_->sides_[side];
    const TOrganization organization = form_->Organization();
    if (!s.Slot->Loaded) {
        Refuse(side, tr("Side %1 holds no data to paste into.").arg(side + 1));
        return;
    }
    const int address = CellAddress(organization, s.Grid->Col(), s.Grid->Row());
    const std::string text = QApplication::clipboard()->text().toStdString();
    const THexParse parse = ParseHexText(text, organization == org8 ? 2 : 4);
    if (parse.Error != THexError::None) {
        Refuse(side, ParseFault(text, parse, organization));
        return;
    }
    const TPastePlan plan = PasteStep(*s.Slot, organization, address, parse.Values);
    if (plan.Error == TPasteError::NoData) {
        Refuse(side, tr("Side %1 holds no data at %2, where the paste would start.")
                         .arg(side + 1)
                         .arg(HexOf(static_cast<uint32_t>(address), 3)));
        return;
    }
    if (plan.Error == TPasteError::TooMany) {
        // The clipboard's count is never below 2 here: a single value always fits.
        const int values = static_cast<int>(parse.Values.size());
        const QString start = HexOf(static_cast<uint32_t>(address), 3);
        QString why;
        if (organization == org8)
            why = plan.Room == 1 ? tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for 1 byte only.", nullptr, values)
                                 : tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for %3 bytes only.", nullptr, values);
        else
            why = plan.Room == 1 ? tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for 1 word only.", nullptr, values)
                                 : tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for %3 words only.", nullptr, values);
        Refuse(side, why.arg(start).arg(side + 1).arg(plan.Room));
        return;
    }
    if (s.History.Apply(*s.Slot, plan.Step))
        form_->ShowChanged(side);
}

void TSideActions::SwapPairs(int side)
{
    TForm1::TSide& s = form_->sides_[side];
    if (!s.Slot->Loaded)
        return;
    if (s.History.Apply(*s.Slot, SwapStep(*s.Slot)))
        form_->ShowChanged(side);
}

bool TSideActions::EditorKey(QObject* watched, QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier || (event->key() != Qt::Key_C && event->key() != Qt::Key_V))
        return false;
    for (int side = 0; side < 2; ++side) {
        TStringGrid* grid = form_->sides_[side].Grid;
        if (!qobject_cast<QLineEdit*>(watched) || watched->parent() != grid->viewport())
            continue;
        // The cell editor would take the keys for its own few digits: a paste there would
        // store what fits in one cell and drop the rest. They mean the table here too.
        event->accept();
        if (event->type() == QEvent::ShortcutOverride)
            return true;
        if (event->key() == Qt::Key_C) {
            Copy(side);
        } else {
            // The editor closes first, as for undo: an entry half typed is dropped.
            grid->setFocus();
            Paste(side);
        }
        return true;
    }
    return false;
}

void TSideActions::Refuse(int side, const QString& why)
{
    QMessageBox::warning(form_, form_->windowTitle(),
                         tr("Cannot paste. %1\nSide %2 is unchanged.").arg(why, QString::number(side + 1)));
}

void TSideActions::AddToMenu(QMenu& menu, int side)
{
    const TForm1::TSide& s = form_->sides_[side];
    const TOrganization organization = form_->Organization();
    menu.addSeparator();
    QAction* copy = menu.addAction(tr("Copy") + QStringLiteral("\tCtrl+C"));
    copy->setEnabled(s.Slot->Loaded && !CopyText(*s.Slot, organization, SelectedLines(*s.Grid, organization)).empty());
    connect(copy, &QAction::triggered, this, Guarded([this, side] { Copy(side); }));
    QAction* paste = menu.addAction(tr("Paste") + QStringLiteral("\tCtrl+V"));
    paste->setEnabled(s.Slot->Loaded);
    connect(paste, &QAction::triggered, this, Guarded([this, side] { Paste(side); }));
    menu.addSeparator();
    QAction* swap = menu.addAction(tr("Swap byte pairs of side %1").arg(side + 1));
    swap->setEnabled(s.Slot->Loaded && s.Slot->Count >= 2);
    connect(swap, &QAction::triggered, this, Guarded([this, side] { SwapPairs(side); }));
}

void TSideActions::Opened()
{
    const QString hint = SwapHint(*form_->sides_[0].Slot, *form_->sides_[1].Slot);
    if (!hint.isEmpty())
        QMessageBox::information(form_, form_->windowTitle(), hint);
}

void TSideActions::AppendSwapHint(QString& summary) const
{
    const QString hint = SwapHint(*form_->sides_[0].Slot, *form_->sides_[1].Slot);
    if (!hint.isEmpty())
        summary += QLatin1Char('\n') + hint;
}

bool TSideActions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A cell editor opening on a grid: its keys are watched too.
        for (const TForm1::TSide& s : form_->sides_)
            if (watched == s.Grid->viewport())
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        return QObject::eventFilter(watched, event);
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        return EditorKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ToolTip:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    for (int side = 0; side < 2; ++side) {
        TStringGrid* grid = form_->sides_[side].Grid;
        QString tip;
        QRect area;
        if (watched == grid->viewport()) {
            const QModelIndex index = grid->indexAt(help->pos());
            if (index.isValid()) {
                const TOrganization organization = form_->Organization();
                tip = CellToolTip(side, *form_->sides_[side].Slot, *form_->sides_[1 - side].Slot, organization,
                                  CellAddress(organization, index.column() + 1, index.row() + 1));
                area = grid->visualRect(index);
            }
        } else if (watched == grid->verticalHeader()->viewport()) {
            QHeaderView* header = grid->verticalHeader();
            const int section = header->logicalIndexAt(help->pos());
            if (section >= 0) {
                tip = RowToolTip(*form_->sides_[0].Slot, *form_->sides_[1].Slot, section);
                area = QRect(0, header->sectionViewportPosition(section), header->viewport()->width(),
                             header->sectionSize(section));
            }
        } else {
            continue;
        }
        // Shown only while the mouse stays on that cell or row.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, static_cast<QWidget*>(watched), area);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
