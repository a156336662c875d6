/*
 * Carries out the commands given on one side's grid and composes the texts of the tooltips. An
 * edit is made in two stages: a step is computed from the dumps, the organization and the view's
 * current or selected cells, and the side's slot then applies it. Paste checks everything before
 * that second stage, so a refusal leaves the dump alone. Menu entries are enabled from the same
 * state the commands use, while the tooltip functions read it anew at each call. Sides are 0 and 1
 * in the code but 1 and 2 in the texts: side + 1 names the side itself, 2 - side the other one.
 */
#include "SideActions.h"

#include <optional>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>

#include "ByteSwap.h"
#include "Comparison.h"
#include "FaultText.h"
#include "Guarded.h"
#include "HexDigits.h"
#include "HexText.h"
#include "SideView.h"
#include "ViewState.h"

namespace {

constexpr int BytesPerRow = 16;  // both layouts: grid row r covers the same 16 bytes

QString HexOf(uint32_t value, int digits)
{
    return QString::fromStdString(Hex(value, digits));
}

// Gives lupdate and tr() the context of this file's texts.
class TSideActionsTexts {
    Q_DECLARE_TR_FUNCTIONS(TSideActionsTexts)
};

QString Digits(int count)
{
    // The singular has a text of its own because %n without a loaded translation only inserts the
    // number and would give "1 hex digits".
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
    // The offset counts into the very string that was parsed, so text must be that one: substr
    // throws when the offset lies past the end.
    const std::string piece = text.substr(parse.Offset, parse.Length);
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // for a control character.
    if (piece.size() == 1 && (static_cast<unsigned char>(piece[0]) < 0x20 || piece[0] == 0x7F))
        return TSideActionsTexts::tr("the control character 0x%1", "what stands in the clipboard text").arg(HexOf(static_cast<unsigned char>(piece[0]), 2));
    QString shown = QString::fromStdString(piece);
    // A piece of 24 characters is shown whole; one of 25 becomes its first 20 and three dots.
    if (shown.size() > 24)
        shown = shown.left(20) + QStringLiteral("...");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// A hex-dump listing in the clipboard that cannot be pasted: its line, and what is wrong
// there, in the words an open of the same listing uses.
QString ListingFault(const TFaultInfo& fault)
{
    return TSideActionsTexts::tr("The clipboard holds a hex dump that cannot be pasted: on line %1, %2.")
        .arg(fault.Line)
        .arg(FaultText(fault));
}

// Turns a failed parse into the sentence Paste refuses with; a parse without an error gives an
// empty text. Which fields of parse mean something depends on the error, so each case reads only
// its own.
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
        // Both texts go in through one arg call, which replaces its markers in a single pass. With
        // chained calls, a "%2" inside the quoted clipboard text would be taken for a marker.
        return TSideActionsTexts::tr("The clipboard text holds %1 at %2, which is not part of a hex value.\n"
                  "Values are hex digits separated by blanks, tabs, commas or line breaks, "
                  "written as 1F, 0x1F or 1Fh.")
            .arg(Quote(text, parse), Place(parse));
    case THexError::NoDigits:
        return TSideActionsTexts::tr("Value %1 of the clipboard text, %2 at %3, has no hex digits.")
            .arg(parse.Value)
            .arg(Quote(text, parse), Place(parse));
    case THexError::TooWide:
        // The number goes in first, by itself; the four texts then fill %2 to %5 in one pass, so
        // nothing in the quoted piece is replaced.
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
    case THexError::Listing:
        return ListingFault(parse.Fault);
    // Here Value is a count of bytes, not the position of a value as in the cases above.
    case THexError::OddBytes:
        return TSideActionsTexts::tr("The clipboard holds a hex dump of %1 bytes, an odd number, "
                                     "and the 16-bit view pastes whole words.")
            .arg(parse.Value);
    case THexError::TooLong:
        return TSideActionsTexts::tr("The clipboard holds a hex dump longer than any dump (%1 bytes): "
                                     "from line %2 on, it passes that many.")
            .arg(MaxDumpBytes)
            .arg(parse.Line);
    }
    return {};
}

}  // namespace

// The tooltip of one cell, empty when the side shows nothing there. The address counts cells of
// the organization, bytes or words, while start counts bytes in both. With start 0x100 and address
// 5, the byte view names 0x105; the 16-bit view names word 0x85, made of bytes 0x10A and 0x10B.
QString CellToolTip(int side, const TDumpSlot& own, const TDumpSlot& other, TOrganization organization, int address,
                    uint64_t start)
{
    const std::optional<TShownCell> shown = ShownCell(own, organization, address);
    if (!shown)
        return {};
    // A byte of the byte view, or under 16-bit a word, or the odd last byte alone in its
    // cell: each is told in the digits its cell shows.
    const bool byte = shown->Width == 1;
    // Two hex digits for each byte, and below four binary digits for each hex digit: a byte shows
    // 2 and 8, a word 4 and 16.
    const int digits = 2 * shown->Width;
    const uint32_t value = shown->Value;
    // The side's own addresses, a load file's from its lowest on.
    const uint64_t cell = organization == org8 ? start + uint64_t(address) : start / 2 + uint64_t(address);
    const uint64_t firstByte = start + 2 * uint64_t(address);
    QString text = TSideActionsTexts::tr("Address: %1").arg(HexOf(static_cast<uint32_t>(cell), 3));
    if (organization == org16)
        text += QLatin1Char(' ') +
                (byte ? TSideActionsTexts::tr("(byte %1)").arg(HexOf(static_cast<uint32_t>(firstByte), 3))
                      : TSideActionsTexts::tr("(bytes %1-%2)")
                            .arg(HexOf(static_cast<uint32_t>(firstByte), 3), HexOf(static_cast<uint32_t>(firstByte + 1), 3)));
    text += TSideActionsTexts::tr("\nHex: %1\nDecimal: %2\nBinary: %3\n").arg(HexOf(value, digits)).arg(value).arg(
        QString::fromStdString(Binary(value, 4 * digits)));
    // A word's high byte comes first: 0x4142 gives the character for 0x41, then the one for 0x42.
    if (byte)
        text += TSideActionsTexts::tr("Character: %1").arg(QLatin1Char(PrintableChar(static_cast<uint8_t>(value))));
    else
        text += TSideActionsTexts::tr("Characters: %1")
                    .arg(QString(QLatin1Char(PrintableChar(static_cast<uint8_t>(value >> 8)))) +
                         QLatin1Char(PrintableChar(static_cast<uint8_t>(value & 0xFF))));
    // The other side's value is shown at its own width, since a word here may face an odd last
    // byte there. The line is left out when that side shows nothing at this address.
    if (const std::optional<TShownCell> otherCell = ShownCell(other, organization, address))
        text += TSideActionsTexts::tr("\nSide %1: %2").arg(2 - side).arg(HexOf(otherCell->Value, 2 * otherCell->Width));
    return text;
}

// The tooltip of a whole row, with both sides' bytes as text one under the other. Rows count from
// 0 and stand for the same bytes in both organizations, so none is asked for: row 2 covers bytes
// 0x20 to 0x2F.
QString RowToolTip(const TDumpSlot& left, const TDumpSlot& right, int dataRow)
{
    const int first = dataRow * BytesPerRow;
    // Preformatted, so the two sides' texts sit in a fixed-pitch font and line up byte for
    // byte; the data's own '<' or '&' is escaped.
    QString text = TSideActionsTexts::tr("Bytes %1-%2 as text:")
                       .arg(HexOf(static_cast<uint32_t>(first), 3), HexOf(static_cast<uint32_t>(first + BytesPerRow - 1), 3));
    // One side without data is told as such, but when both have none there is no tooltip at all.
    bool any = false;
    const TDumpSlot* dumps[] = {&left, &right};
    for (int side = 0; side < 2; ++side) {
        // A side that shows no data gives nothing.
        const std::string row = BytesAsText(*dumps[side], first, BytesPerRow);
        any = any || !row.empty();
        // The row's text goes in last, so a percent sign and digit in the data cannot be taken for
        // a marker.
        text += TSideActionsTexts::tr("\nSide %1: %2")
                    .arg(side + 1)
                    .arg(row.empty() ? TSideActionsTexts::tr("no data") : QString::fromLatin1(row.data(), int(row.size())));
    }
    // The tags are added after the escaping, which would otherwise turn them into visible text.
    return any ? QStringLiteral("<pre>") + text.toHtmlEscaped() + QStringLiteral("</pre>") : QString();
}

QString SwapHint(const TDumpSlot& left, const TDumpSlot& right)
{
    if (!LooksByteSwapped(left, right))
        return {};
    return TSideActionsTexts::tr("The sides look byte-swapped against each other: right-click a table, Swap byte pairs.");
}

TSideActions::TSideActions(TComparison& sides, const TViewState& state, TSideView& view, QObject* parent)
    : QObject(parent), sides_(sides), state_(state), view_(view)
{
}

void TSideActions::Copy(int side)
{
    const TOrganization organization = state_.Organization();
    // A side that shows nothing copies nothing, and cells that hold nothing leave the
    // clipboard as it was.
    const std::string text = CopyText(sides_.Side(side), organization, view_.SelectedCells(side));
    if (!text.empty())
        QApplication::clipboard()->setText(QString::fromStdString(text));
}

// Parses the clipboard, plans the step from the current cell and applies it, or refuses with the
// reason. Every refusal returns before Apply, which is what makes the message's promise of an
// unchanged side true.
void TSideActions::Paste(int side)
{
    TDumpSlot& dump = sides_.Side(side);
    const TOrganization organization = state_.Organization();
    if (!dump.Loaded()) {
        Refuse(side, tr("Side %1 holds no data to paste into.").arg(side + 1));
        return;
    }
    // Read before parsing, because what the parser accepts depends on the cell the paste starts
    // at.
    const int address = view_.CurrentCell(side);
    const std::string text = QApplication::clipboard()->text().toStdString();
    // The value that lands on the cell of an odd last byte may be given as that byte.
    const THexParse parse =
        ParsePasteText(text, organization == org8 ? 2 : 4, PasteByteValue(dump, organization, address));
    if (parse.Error != THexError::None) {
        Refuse(side, ParseFault(text, parse, organization));
        return;
    }
    const TPastePlan plan = PasteStep(dump, organization, address, parse.Values, parse.ByteValue);
    // A loaded side can still have no data at the current cell, so this is checked apart from
    // Loaded above.
    if (plan.Error == TPasteError::NoData) {
        Refuse(side, tr("Side %1 holds no data at %2, where the paste would start.")
                         .arg(side + 1)
                         .arg(HexOf(static_cast<uint32_t>(address), 3)));
        return;
    }
    // Too many values refuse the whole paste; it is not cut to the part that fits.
    if (plan.Error == TPasteError::TooMany) {
        // The clipboard's count is below 2 only for a word pasted into the cell of an odd
        // last byte: any other single value fits.
        const int values = static_cast<int>(parse.Values.size());
        const QString start = HexOf(static_cast<uint32_t>(address), 3);
        QString why;
        if (values == 1) {
            // Room for "1 byte" would not say why one value is one too many.
            Refuse(side, tr("The clipboard holds a word, but %1 is the odd last byte of side %2, where a word does not "
                            "fit: paste one byte, of 2 hex digits, there.")
                             .arg(start)
                             .arg(side + 1));
            return;
        }
        // The room is told in bytes in the byte view, and also in the 16-bit view when the paste
        // starts on an odd last byte, whose cell is one byte wide. Each variant is a complete
        // sentence, so a translation can order its words and choose the plural for %n.
        if (organization == org8 || dump.CellWidth(organization, address) == 1)
            why = plan.Room == 1 ? tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for 1 byte only.", nullptr, values)
                                 : tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for %3 bytes only.", nullptr, values);
        else
            why = plan.Room == 1 ? tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for 1 word only.", nullptr, values)
                                 : tr("The clipboard holds %n values, but from %1 to the end of its data side %2 has "
                                      "room for %3 words only.", nullptr, values);
        // Each arg call fills the lowest marker left, so the order must stay: start for %1, the
        // side for %2, and then the room for %3 in the texts that have it.
        why = why.arg(start).arg(side + 1);
        // A room of 1 is written out in its text.
        Refuse(side, plan.Room == 1 ? why : why.arg(plan.Room));
        return;
    }
    dump.Apply(plan.Step);
}

// Works on the whole dump: neither the selection nor the organization plays a part.
void TSideActions::SwapPairs(int side)
{
    TDumpSlot& dump = sides_.Side(side);
    if (dump.Loaded())
        dump.Apply(SwapStep(dump));
}

// Computes the step without applying it, so that AddTake can see whether there is anything to take
// and TakeFromOther can carry it out. When this side is not loaded or the other shows nothing, the
// step is empty.
TEditStep TSideActions::TakeFromOtherStep(int side) const
{
    const TDumpSlot& own = sides_.Side(side);
    const TDumpSlot& other = sides_.Side(1 - side);
    // Only values the other side shows can be taken.
    if (!own.Loaded() || !other.Shows())
        return {};
    // The selection comes as lines of addresses, which matter to a copy but not here, so they are
    // joined: {3, 4} and {19, 20} become 3, 4, 19, 20.
    std::vector<int> addresses;
    for (const std::vector<int>& line : view_.SelectedCells(side))
        addresses.insert(addresses.end(), line.begin(), line.end());
    return TakeStep(own, other, state_.Organization(), addresses);
}

// The step is computed again here, not kept from the menu, so it fits the selection and the dumps
// as they are when the command runs.
void TSideActions::TakeFromOther(int side)
{
    sides_.Side(side).Apply(TakeFromOtherStep(side));
}

// Shows the reason in a modal box and returns once the user closes it. The text says the side is
// unchanged, so this may only be called before an edit is applied.
void TSideActions::Refuse(int side, const QString& why)
{
    QWidget* window = view_.MessageParent();
    // One arg call for both: the reason can quote clipboard text, and a "%2" in it must stay as it
    // is.
    QMessageBox::warning(window, window->windowTitle(),
                         tr("Cannot paste. %1\nSide %2 is unchanged.").arg(why, QString::number(side + 1)));
}

// Adds the entry that copies the other side's values into this side's selected cells.
void TSideActions::AddTake(QMenu& menu, int side)
{
    const TEditStep step = TakeFromOtherStep(side);
    QAction* take = menu.addAction(tr("Take values from side %1").arg(2 - side));
    // Greyed when the step would change nothing, as when the selection already holds the other
    // side's values.
    take->setEnabled(step.Before != step.After);
    connect(take, &QAction::triggered, this, Guarded([this, side] { TakeFromOther(side); }));
}

// Adds the undo, clipboard and swap entries for one side. What is enabled is decided here, once,
// so a menu has to be filled anew each time it opens.
void TSideActions::AddToMenu(QMenu& menu, int side)
{
    TDumpSlot& dump = sides_.Side(side);
    menu.addSeparator();
    // Qt shows what follows the tab in the menu's shortcut column; it binds no key. It stays
    // outside tr, so translations need not repeat it.
    QAction* undo = menu.addAction(tr("Undo") + QStringLiteral("\tCtrl+Z"));
    undo->setEnabled(dump.CanUndo());
    // The capture refers to the slot itself, not to the local name, so it holds after this
    // function returns for as long as the slot lives.
    connect(undo, &QAction::triggered, this, Guarded([&dump] { dump.Undo(); }));
    QAction* redo = menu.addAction(tr("Redo") + QStringLiteral("\tCtrl+Shift+Z"));
    redo->setEnabled(dump.CanRedo());
    connect(redo, &QAction::triggered, this, Guarded([&dump] { dump.Redo(); }));

    menu.addSeparator();
    QAction* copy = menu.addAction(tr("Copy") + QStringLiteral("\tCtrl+C"));
    // Makes the same text Copy would put on the clipboard, so the entry is grey exactly when
    // copying would do nothing.
    copy->setEnabled(!CopyText(dump, state_.Organization(), view_.SelectedCells(side)).empty());
    connect(copy, &QAction::triggered, this, Guarded([this, side] { Copy(side); }));
    QAction* paste = menu.addAction(tr("Paste") + QStringLiteral("\tCtrl+V"));
    // The clipboard is not looked at here; an unsuitable text is explained by Paste when the entry
    // is chosen.
    paste->setEnabled(dump.Loaded());
    connect(paste, &QAction::triggered, this, Guarded([this, side] { Paste(side); }));
    menu.addSeparator();
    QAction* swap = menu.addAction(tr("Swap byte pairs of side %1").arg(side + 1));
    // A pair takes two bytes, so a dump of a single byte leaves the entry grey.
    swap->setEnabled(dump.Loaded() && dump.Count() >= 2);
    connect(swap, &QAction::triggered, this, Guarded([this, side] { SwapPairs(side); }));
}

// The hint with a line break before it, or an empty text without one, so it can be appended to
// another text unconditionally.
QString TSideActions::SwapHintLine() const
{
    const QString hint = SwapHint(sides_.Side(0), sides_.Side(1));
    return hint.isEmpty() ? hint : QLatin1Char('\n') + hint;
}

// Gives the model a function that looks up the dumps, the organization and the start address at
// each call, so tooltips follow later changes without being set again. It holds this object's
// pointer and must not be called after the object is gone.
TDumpTableModel::TCellToolTip TSideActions::CellToolTips(int side) const
{
    // Asked for by the table's model when Qt wants a tooltip.
    return [this, side](int address) {
        // Qt's own code is the caller further up, and an exception must not pass through it; the
        // fallback is an empty text, which means no tooltip.
        return GuardOr(
            [&] { return CellToolTip(side, sides_.Side(side), sides_.Side(1 - side), state_.Organization(), address,
                                       view_.StartAddressOf(side)); },
            QString());
    };
}

// Takes no side, unlike CellToolTips: a row's text always covers both, left first, so one function
// suits either table.
TDumpTableModel::TRowToolTip TSideActions::RowToolTips() const
{
    return [this](int dataRow) { return GuardOr([&] { return RowToolTip(sides_.Side(0), sides_.Side(1), dataRow); }, QString()); };
}
