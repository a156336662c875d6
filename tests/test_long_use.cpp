// Long use of the real window: a seeded random run of several thousand user actions, with
// the window's state checked after every one against the test's own record of each side:
// the bytes it should hold, what its table should show, which cells should be marked and
// how many differ, and what undo and redo should bring back.
// TARVANE_SEED and TARVANE_STEPS override the seed and the number of actions;
// TARVANE_LONG_USE_SIZES=large runs it on dumps around 64 KiB instead of the classic chips'
// sizes, where a check looks at every row after every fifth action and at a sample of rows
// (those the action changed, those in view and some others) after the rest.
// While the list of differences shows, its rows are checked after every action, and while
// the text columns show, rows of them.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>

#include <sys/stat.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QtTest/QtTest>

#include "ChecksumReference.h"
#include "ChipKind.h"
#include "DumpTableModel.h"
#include "FindBar.h"
#include "MarkedScrollBar.h"
#include "LongUseRecord.h"
#include "TextColumn.h"
#include "WindowDriver.h"

namespace {

const QColor MarkRed(255, 0, 0);
// Where the window keeps whether the text columns show.
const QString TextColumnKey = QStringLiteral("View/TextColumn");

}  // namespace

class LongUseTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestWindow> window_;
    std::mt19937 random_;
    quint32 seed_ = 0;
    int step_ = 0;
    QString action_;
    Expected side_[2];
    int series_ = 0;  // the Series box's item chosen
    // Dumps around 64 KiB rather than the classic chips' sizes (TARVANE_LONG_USE_SIZES=large):
    // too many cells to look at every one after every action, so a sample is looked at.
    bool large_ = false;
    QStringList fixtures_;
    // Load files made by srec_cat from some of the fixtures, with the bytes each should open
    // to and the address their data start at.
    QHash<QString, QByteArray> loadFiles_;
    QHash<QString, quint64> loadStarts_;
    QHash<QString, int> loadFilled_;  // how many bytes of the dump the load file leaves out
    QString tooLong_;  // a file longer than any dump, refused
    QString fifo_;
    int saves_ = 0;
    int opens_ = 0;
    int failedOpens_ = 0;
    int loadFileOpens_ = 0;
    int startAddressOpens_ = 0;  // of load files whose data start above 0
    int tooLongOpens_ = 0;
    int drops_ = 0;
    int stored_ = 0;
    int pasted_ = 0;
    int refusedPastes_ = 0;
    int listingPastes_ = 0;
    int refusedListingPastes_ = 0;
    int oddCellPastes_ = 0;  // pastes, plain or listed, that reached the odd last byte's cell
    int refusedOddCellPastes_ = 0;
    int oddCellCopies_ = 0;
    int swaps_ = 0;
    int editorPastes_ = 0;
    int fixes_ = 0;
    int reloads_ = 0;
    int refusedReloads_ = 0;
    int clears_ = 0;
    int undos_ = 0;
    int redos_ = 0;
    int idleHistoryKeys_ = 0;
    int takes_ = 0;
    int refusedTakes_ = 0;
    int shiftClickRuns_ = 0;  // cells selected by Shift+click, a drag, or Shift with the arrows
    int dragRuns_ = 0;
    int keyRuns_ = 0;
    int runsAcrossRows_ = 0;  // of those, runs that went on into another row
    int copies_ = 0;
    int emptyCopies_ = 0;
    int jumps_ = 0;
    int idleJumps_ = 0;
    int goTos_ = 0;
    int refusedGoTos_ = 0;
    int goTosAfterTab_ = 0;
    int found_ = 0;
    int notFound_ = 0;
    int wrappedFinds_ = 0;
    int gridFinds_ = 0;  // F3 or Shift+F3 pressed on a grid with the bar closed
    int foundEntries_ = 0;  // entries stored by the typing after a go-to or a search
    // The match the find bar landed on last, which a search goes on from while it is the
    // current cell; none after a go-to.
    FoundAt lastFound_;
    // The list of differences and the text columns, shown or hidden by the run's own keys.
    bool listShown_ = false;
    bool textShown_ = false;
    int listShows_ = 0;
    int listHides_ = 0;
    int listClicks_ = 0;     // rows picked by a click
    int listReturns_ = 0;    // rows picked by Home, Down and Return
    int emptyLists_ = 0;     // times the list had no row to pick
    int listChecks_ = 0;     // checks of every row of the list after an action
    int listEntries_ = 0;    // entries stored by the typing after a row was picked
    int keysByHiding_ = 0;   // of those picks, the keys given back by Ctrl+D hiding the list
    int reports_ = 0;        // text reports saved and read back
    int refusedReports_ = 0; // Ctrl+Shift+D with a side never opened: no dialog, no file
    qint64 reportLines_ = 0;
    int mostReportLines_ = 0;
    int textToggles_ = 0;
    int textChecks_ = 0;
    int fileDialogs_ = 0;  // the file dialogs answered, each counted once
    QPointer<QFileDialog> lastDialog_;
    int paintedChecks_ = 0;
    int mostDiffering_ = 0;
    int mostRows_ = 0;
    int bandedChecks_ = 0;   // checks of the ticks where a tick stands for several rows
    int sampledChecks_ = 0;  // checks of some of the rows only, and how many rows they looked at
    qint64 sampledRows_ = 0;
    int steps_ = 0;
    // The record as the last check found the window.
    struct {
        TOrganization organization = org8;
        Expected sides[2];
    } checked_;

    // What the next file dialog is to do: a path to choose, or empty to cancel it.
    QString dialogAnswer_;
    QStringList messages_;
    QTimer answerer_;

    TForm1* Form() const { return window_->Form(); }
    TStringGrid* Grid(int side) const { return window_->Grid(side + 1); }
    TOrganization Organization() const { return Form()->Organization(); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    QString Where() const { return QString("seed %1, step %2 (%3)").arg(seed_).arg(step_).arg(action_); }

    // Answers whatever modal window the last action opened.
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (dialog != lastDialog_) {
                lastDialog_ = dialog;
                ++fileDialogs_;
            }
            if (dialogAnswer_.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            } else {
                dialog->selectFile(dialogAnswer_);
                dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(dialogAnswer_);
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
            dialogAnswer_.clear();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_ << box->text();
            QAbstractButton* button = nullptr;
            for (auto which : {QMessageBox::Discard, QMessageBox::Yes, QMessageBox::Ok})
                if (!button)
                    button = box->button(which);
            if (!button)
                button = box->buttons().value(0);
            if (button)
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
            else
                box->reject();
        }
    }

    // ------------------------------------------------------------ the record

    // A change of the side's bytes as the program should make it: one undo step when
    // anything changed, none otherwise. A changed side is shown again.
    bool Change(int side, const QByteArray& after)
    {
        Expected& e = side_[side];
        if (after == e.bytes)
            return false;
        e.undo << e.bytes;
        e.redo.clear();
        e.bytes = after;
        ShownAgain(e);
        return true;
    }

    // A cleared side shows its data again, and its chip box the chip's name.
    void ShownAgain(Expected& e)
    {
        if (e.cleared)
            e.kind = KindOf(e.bytes.size());
        e.cleared = false;
    }

    // The side stands for a file just read: a history of its own starts.
    void Opened(int side, const QString& path, const QByteArray& bytes)
    {
        Expected& e = side_[side];
        e.bytes = bytes;
        e.loaded = true;
        e.cleared = false;
        e.undo.clear();
        e.redo.clear();
        e.kind = KindOf(e.bytes.size());
        e.info = "\"" + path + "\" open: " + QString::number(e.bytes.size()) + " byte read";
        e.file = path;
        e.start = loadStarts_.value(path);
    }

    // A name that promises Intel HEX or S-records: such a file is read as one or refused.
    static bool IsLoadFileName(const QString& path)
    {
        static const QStringList extensions = {"hex", "ihx", "s19", "srec", "mot"};
        return extensions.contains(QFileInfo(path).suffix().toLower());
    }

    QString KindOf(int size) const { return ChipName(series_, size); }

    // ------------------------------------------------------------ helpers of the actions

    // A data cell in view on the side, as (col, row): only rows and columns shown whole,
    // since a click on the half-shown last row would land below the grid, and a cell that a
    // grid too narrow for its columns shows in part stays so when clicked.
    QPoint SomeCellInView(int side)
    {
        TStringGrid* grid = Grid(side);
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - grid->rowHeight(top));
        const int row = top + Pick(qMax(bottom, top) - top + 1) + 1;
        QList<int> whole;
        for (int col = 1; col < grid->ColCount(); ++col) {
            const QRect rect = grid->visualRect(grid->model()->index(row - 1, col - 1));
            if (rect.left() >= 0 && rect.right() < grid->viewport()->width())
                whole << col;
        }
        const int col = whole.isEmpty() ? 1 + Pick(grid->ColCount() - 1) : whole[Pick(whole.size())];
        return QPoint(col, row);
    }

    // Now and then the bar moved to a row of the side's data first, where typing is wanted.
    void ScrollToData(int side)
    {
        const int dataRows = (side_[side].bytes.size() + 15) / 16;
        if (dataRows > 0 && Pick(2) == 0)
            Form()->scrBar1->setValue(1 + Pick(dataRows));
    }

    // Where a key goes: the focus, which is on the side's grid or its cell editor after a
    // click; right after a message box the window may not have it back yet.
    QWidget* KeyTarget(int side) const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : Grid(side);
    }

    // Closes any open editor the way a user does: by clicking another cell.
    void ClickSomeCell(int side)
    {
        const QPoint cell = SomeCellInView(side);
        ClickCell(Grid(side), cell.x(), cell.y());
    }

    // Cell address of the view as (col, row), the bar moved to its row; some other cell in
    // view where the bar cannot show that row whole.
    QPoint CellInViewAt(int side, int address)
    {
        TStringGrid* grid = Grid(side);
        const QPoint cell = CellOf(Organization(), address);
        Form()->scrBar1->setValue(cell.y());
        const QPoint some = SomeCellInView(side);
        const bool whole =
            grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(cell.y() - 1, cell.x() - 1)));
        return whole ? cell : some;
    }

    // The cell a paste starts at: mostly one in view, and under 16-bit now and then one a
    // few cells before the odd last byte's cell, or that cell, so that pastes reach it.
    void ClickForPaste(int side)
    {
        const int odd = side_[side].OddCell(Organization());
        if (odd >= 0 && Pick(3) != 0) {
            const QPoint cell = CellInViewAt(side, odd - Pick(qMin(odd + 1, 12)));
            ClickCell(Grid(side), cell.x(), cell.y());
            return;
        }
        ScrollToData(side);
        ClickSomeCell(side);
    }

    // Selects a random run of cells in view: a click, then mostly a Shift+click, a drag or
    // Shift with the arrow keys to another cell in view. The run's addresses, row by row: the
    // cells from the first to the other in address order, whatever rows they span; and the
    // cell it ended on. The run starts at cell address of the view where one is given.
    QList<QList<int>> SelectSomeCells(int side, QPoint* last, int address = -1)
    {
        TStringGrid* grid = Grid(side);
        const TOrganization organization = Organization();
        // Mostly among the rows that hold data, as a user would select.
        const int dataRows = (qMax(side_[0].bytes.size(), side_[1].bytes.size()) + 15) / 16;
        if (address < 0 && dataRows > 0 && Pick(3) != 0)
            Form()->scrBar1->setValue(1 + Pick(dataRows));
        const QPoint from = address >= 0 ? CellInViewAt(side, address) : SomeCellInView(side);
        ClickCell(grid, from.x(), from.y());
        QPoint to = from;
        const auto centre = [grid](QPoint cell) { return grid->visualRect(grid->model()->index(cell.y() - 1, cell.x() - 1)).center(); };
        // The way is told by the step, not picked: the run's choices stay those it made
        // before there were ways to choose from.
        switch (Pick(4) == 0 ? 0 : 1 + step_ % 4) {
        case 0:
            break;
        case 1:
        case 2:
            to = SomeCellInView(side);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(to));
            ++shiftClickRuns_;
            break;
        case 3: {
            to = SomeCellInView(side);
            QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(from));
            for (const QPoint& cell : {QPoint((from.x() + to.x()) / 2, (from.y() + to.y()) / 2), to}) {
                QMouseEvent move(QEvent::MouseMove, centre(cell), grid->viewport()->mapToGlobal(centre(cell)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(grid->viewport(), &move);
            }
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, centre(to));
            ++dragRuns_;
            break;
        }
        default: {
            // Up or down to the other cell's row first, then along it: every cell passed
            // lies between the two, in view.
            to = SomeCellInView(side);
            for (int row = from.y(); row != to.y(); row += to.y() > row ? 1 : -1)
                QTest::keyClick(grid, to.y() > row ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
            for (int col = from.x(); col != to.x(); col += to.x() > col ? 1 : -1)
                QTest::keyClick(grid, to.x() > col ? Qt::Key_Right : Qt::Key_Left, Qt::ShiftModifier);
            ++keyRuns_;
            break;
        }
        }
        *last = to;
        QList<QList<int>> lines;
        const int a = ExpectedAddress(organization, from.x(), from.y());
        const int b = ExpectedAddress(organization, to.x(), to.y());
        int row = -1;
        for (int cell = qMin(a, b); cell <= qMax(a, b); ++cell) {
            if (CellOf(organization, cell).y() != row) {
                row = CellOf(organization, cell).y();
                lines.append(QList<int>());
            }
            lines.last() << cell;
        }
        runsAcrossRows_ += lines.size() > 1 ? 1 : 0;
        return lines;
    }

    QString Block(const QList<QList<int>>& lines) const
    {
        const int first = lines.first().first();
        const int last = lines.last().last();
        return QString("%1-%2").arg(first, 3, 16, QChar('0')).arg(last, 3, 16, QChar('0'));
    }

    // ------------------------------------------------------------ the actions

    // A few keys as typed on a cell: hex digits in either case, and some the cell refuses.
    QString SomeKeys()
    {
        static const QString keys = QStringLiteral("0123456789abcdefABCDEFgzGZ .-/");
        QString text;
        for (int n = 1 + Pick(5); n > 0; --n)
            text += keys[Pick(keys.size())];
        return text;
    }

    void DoTyping(int side)
    {
        TStringGrid* grid = Grid(side);
        ScrollToData(side);
        ClickSomeCell(side);
        const QString text = SomeKeys();
        action_ = QString("type \"%1\" on side %2 at (%3,%4)").arg(text).arg(side + 1).arg(grid->Col()).arg(grid->Row());
        TypeAt(side, ExpectedAddress(Organization(), grid->Col(), grid->Row()), text);
    }

    // text typed where the keys are: on the side's grid, standing at cell address of the view.
    void TypeAt(int side, int address, const QString& text)
    {
        const TOrganization organization = Organization();
        TypeKeys(text);

        // The entry counts once the editor holds all its digits (two a byte, four a word,
        // two for the odd last byte's cell under 16-bit); other keys are refused. A digit
        // after a complete entry begins the next cell's, one undo step a cell; past the last
        // cell of the data it goes nowhere. No editor opens where the side shows no value:
        // past its data, or on a blanked side.
        Expected& e = side_[side];
        if (!e.Shows() || e.CellBytes(organization, address) == 0)
            return;
        QString entry;
        for (QChar c : text) {
            if (!QStringLiteral("0123456789abcdefABCDEF").contains(c))
                continue;
            if (entry.size() == 2 * e.CellBytes(organization, address)) {
                if (e.CellBytes(organization, address + 1) == 0)
                    continue;
                ++address;
                entry.clear();
            }
            entry += c;
            if (entry.size() == 2 * e.CellBytes(organization, address)) {
                QByteArray after = e.bytes;
                e.Put(after, organization, address, entry.toUInt(nullptr, 16));
                Change(side, after);
                ++stored_;
            }
        }
    }

    // Hex text on the clipboard in one of the forms a paste takes, now and then with a fault
    // that refuses it; Ctrl+V on a cell of the side.
    void DoPaste(int side)
    {
        TStringGrid* grid = Grid(side);
        // Now and then straight into the cell editor that typing left open on the side.
        QWidget* focus = QApplication::focusWidget();
        const bool inEditor = qobject_cast<QLineEdit*>(focus) && focus->parentWidget() == grid->viewport();
        Expected& e = side_[side];
        const TOrganization organization = Organization();
        if (!inEditor || Pick(2) == 0)
            ClickForPaste(side);
        const int width = organization == org8 ? 2 : 4;
        const int address = ExpectedAddress(organization, grid->Col(), grid->Row());
        const int cells = e.Cells(organization);
        // Under 16-bit the odd last byte's cell takes a value of two digits and nothing wider:
        // the value that lands there is mostly written so, and then a byte.
        const int oddValue = e.OddCell(organization) >= address ? e.OddCell(organization) - address : -1;
        int count = 1 + Pick(Pick(4) == 0 ? 40 : 8);
        if (oddValue >= 0 && oddValue < 40 && Pick(2) == 0)
            count = oddValue + 1;
        const bool byteThere = oddValue >= 0 && oddValue < count && Pick(4) != 0;
        QList<uint> values;
        for (int k = 0; k < count; ++k)
            values << uint(Pick(byteThere && k == oddValue ? 0x100 : 1 << (4 * width)));
        const int form = Pick(6);
        const int fault = Pick(8) == 0 ? 1 + Pick(3) : 0;  // a stray letter, a short value, a wide value
        // A wide 0x value written first, before plain values, is a listing's address: the
        // text is then a one-line hex-dump listing, taken as one. It stands later.
        int faulty = Pick(values.size());
        if (fault == 3 && faulty == 0 && values.size() > 1)
            faulty = 1 + Pick(values.size() - 1);
        QStringList written;
        for (int k = 0; k < values.size(); ++k) {
            QString digits = QString("%1").arg(values[k], byteThere && k == oddValue ? 2 : width, 16, QChar('0'));
            digits = Pick(2) ? digits.toUpper() : digits.toLower();
            if (k == faulty && fault == 2)
                digits.chop(1);
            if (k == faulty && fault == 3)
                digits += "1";
            if (form == 3 || (k == faulty && fault == 3))
                digits = "0x" + digits;
            else if (form == 4)
                digits += "h";
            written << digits;
        }
        static const QString separators[] = {" ", ", ", "\n", "\t", ",", "\r\n"};
        QString text;
        for (int k = 0; k < written.size(); ++k) {
            if (k > 0 && form != 5)
                text += form == 2 ? separators[2 + Pick(4)] : separators[form == 1 ? 1 : 0];
            else if (k > 0 && k == faulty && fault == 3)
                text += " ";  // a wide value in a run stands apart, or it would merely lengthen the run
            text += written[k];
        }
        if (fault == 1)
            text.insert(Pick(text.size() + 1), QChar('g'));
        action_ = QString("paste \"%1\" on side %2 at (%3,%4)%5")
                      .arg(text.left(60)).arg(side + 1).arg(grid->Col()).arg(grid->Row())
                      .arg(qobject_cast<QLineEdit*>(QApplication::focusWidget()) ? " in the cell editor" : "");
        QApplication::clipboard()->setText(text);
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            ++editorPastes_;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);

        // A blanked side takes a paste into its data, and shows again if it changed them. A
        // word for the odd last byte's cell does not fit it.
        const bool reachesOddCell = oddValue >= 0 && oddValue < values.size();
        if (!e.loaded || fault != 0 || address >= cells || address + values.size() > cells ||
            (reachesOddCell && !byteThere)) {
            ++refusedPastes_;
            refusedOddCellPastes_ += reachesOddCell ? 1 : 0;
            return;
        }
        QByteArray after = e.bytes;
        for (int k = 0; k < values.size(); ++k)
            e.Put(after, organization, address + k, values[k]);
        Change(side, after);
        ++pasted_;
        oddCellPastes_ += reachesOddCell ? 1 : 0;
    }

    // A hex-dump listing of a few random bytes on the clipboard, with its address and text
    // columns, as `hexdump -C`, `xxd` or `xxd -g1` print them from some address on; Ctrl+V
    // on a cell of the side. The bytes go from the current cell on, whatever the listing's
    // addresses, which only have to follow on: now and then one line's is off by one, and
    // the paste is refused. Under 16-bit two bytes make a word, and an odd count fits only
    // where its last byte lands on the odd last byte's cell.
    void DoPasteListing(int side)
    {
        TStringGrid* grid = Grid(side);
        Expected& e = side_[side];
        const TOrganization organization = Organization();
        ClickForPaste(side);
        const int address = ExpectedAddress(organization, grid->Col(), grid->Row());
        const int odd = e.OddCell(organization);
        int count = 1 + Pick(Pick(4) == 0 ? 64 : 24);
        // As words mostly whole words, or as many bytes as end in the odd last byte's cell.
        if (organization == org16 && count % 2 != 0 && Pick(4) != 0)
            ++count;
        if (odd >= address && odd - address < 32 && Pick(2) == 0)
            count = 2 * (odd - address) + 1;
        QByteArray bytes(count, '\0');
        for (char& c : bytes)
            c = char(Pick(256));
        // Now and then lines that repeat the first, which hexdump prints as '*'.
        if (Pick(4) == 0)
            for (int i = 16; i < count; ++i)
                bytes[i] = bytes[i % 16];
        static const TListingTool tools[] = {TListingTool::HexdumpC, TListingTool::Xxd, TListingTool::XxdG1};
        static const char* const toolNames[] = {"hexdump -C", "xxd", "xxd -g1"};
        const int tool = Pick(3);
        const quint64 start = Pick(3) == 0 ? 0 : quint64(Pick(0x100000));
        QStringList lines = ListingOf(bytes, start, tools[tool]).split('\n');
        // The lines of bytes after the first: a '*' and the end's bare address are shorter.
        QList<int> later;
        for (int i = 1; i < lines.size(); ++i)
            if (lines[i].size() > 8)
                later << i;
        const bool fault = !later.isEmpty() && Pick(8) == 0;
        if (fault) {
            QString& line = lines[later[Pick(later.size())]];
            const quint64 due = line.left(8).toULongLong(nullptr, 16);
            const quint64 at = Pick(2) ? due + 1 : due - 1;
            line.replace(0, 8, QString::number(at, 16).rightJustified(8, QChar('0')));
        }
        const QString text = lines.join('\n');
        action_ = QString("paste a %1 listing of %2 bytes from %3%4 on side %5 at (%6,%7)")
                      .arg(toolNames[tool]).arg(count).arg(start, 0, 16).arg(fault ? ", one address off" : "")
                      .arg(side + 1).arg(grid->Col()).arg(grid->Row());
        QApplication::clipboard()->setText(text);
        QTest::keyClick(KeyTarget(side), Qt::Key_V, Qt::ControlModifier);

        bool fits;
        if (organization == org8)
            fits = address + count <= e.Cells(organization);
        else if (count % 2 != 0)
            fits = address + count / 2 == odd;
        else
            fits = address + count / 2 <= e.bytes.size() / 2;
        const bool reachesOddCell = odd >= address && address + (count + 1) / 2 > odd;
        if (!e.loaded || fault || !fits) {
            ++refusedListingPastes_;
            refusedOddCellPastes_ += reachesOddCell ? 1 : 0;
            return;
        }
        QByteArray after = e.bytes;
        after.replace(organization == org8 ? address : 2 * address, count, bytes);
        Change(side, after);
        ++listingPastes_;
        oddCellPastes_ += reachesOddCell ? 1 : 0;
    }

    // "Swap byte pairs of side N" from the table's context menu.
    void DoSwap(int side)
    {
        const QPoint cell = SomeCellInView(side);
        action_ = QString("swap byte pairs of side %1").arg(side + 1);
        const Expected& e = side_[side];
        bool enabled = false;
        QVERIFY2(window_->ContextMenu(side + 1, cell.x(), cell.y(), QString("Swap byte pairs of side %1").arg(side + 1),
                                      &enabled),
                 qPrintable(Where() + ": no context menu"));
        QVERIFY2(enabled == (e.loaded && e.bytes.size() >= 2), qPrintable(Where() + QString(": swap enabled %1").arg(enabled)));
        if (!enabled)
            return;
        QByteArray after = e.bytes;
        for (int i = 0; i + 1 < after.size(); i += 2)
            std::swap(after[i], after[i + 1]);
        Change(side, after);
        ++swaps_;
    }

    // A few entries along a row, each followed by Right (or Return and Right), all queued
    // at the window at once, as a paste tool or a fast typist delivers them.
    void DoTypingAlongRow(int side)
    {
        TStringGrid* grid = Grid(side);
        ScrollToData(side);
        ClickSomeCell(side);
        const TOrganization organization = Organization();
        const int row = grid->Row();
        const int first = grid->Col();
        const int count = 1 + Pick(qMin(4, grid->ColCount() - first));
        const bool withReturn = Pick(2) == 0;
        const auto post = [this](Qt::Key key, const QString& text) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(Form()->windowHandle(), new QKeyEvent(type, key, Qt::NoModifier, text));
        };
        static const QString digits = QStringLiteral("0123456789abcdefABCDEF");
        QStringList entries;
        const bool shows = side_[side].Shows();
        for (int i = 0; i < count; ++i) {
            // As many digits as the cell takes: two a byte, four a word, two for the odd
            // last byte's cell under 16-bit; past the data, where no editor opens, a cell's.
            const int address = ExpectedAddress(organization, first + i, row);
            const int held = side_[side].CellBytes(organization, address);
            const int width = 2 * (held > 0 ? held : organization == org8 ? 1 : 2);
            QString entry;
            for (int d = 0; d < width; ++d)
                entry += digits[Pick(digits.size())];
            entries << entry;
            for (QChar c : entry) {
                const QChar upper = c.toUpper();
                post(upper.isDigit() ? Qt::Key(Qt::Key_0 + upper.digitValue()) : Qt::Key(Qt::Key_A + upper.unicode() - 'A'),
                     QString(c));
            }
            if (i + 1 < count) {
                if (withReturn)
                    post(Qt::Key_Return, QStringLiteral("\r"));
                post(Qt::Key_Right, QString());
            }
            if (shows && held > 0) {
                QByteArray after = side_[side].bytes;
                side_[side].Put(after, organization, address, entry.toUInt(nullptr, 16));
                Change(side, after);
                ++stored_;
            }
        }
        action_ = QString("type \"%1\" along row %2 from column %3 of side %4")
                      .arg(entries.join(withReturn ? " Return Right " : " Right ")).arg(row).arg(first).arg(side + 1);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QVERIFY2(grid->Col() == first + count - 1 && grid->Row() == row, qPrintable(Where() + ": the keys went astray"));
    }

    // The file path opened on the side: by OPEN and its dialog, or dropped on the side's grid.
    void DoOpen(int side, const QString& path, bool drop)
    {
        // A file named as a load file that holds none is refused, as a pipe is and a file
        // longer than any dump.
        const bool bad = path == fifo_ || path == tooLong_ || (IsLoadFileName(path) && !loadFiles_.contains(path));
        const int told = messages_.size();
        action_ = QString("%1 %2 on side %3").arg(drop ? "drop" : "open", QFileInfo(path).fileName()).arg(side + 1);
        if (drop) {
            TStringGrid* grid = Grid(side);
            QSignalSpy dropped(grid, &TStringGrid::FileDropped);
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QWidget* viewport = grid->viewport();
            const QPoint at(Pick(viewport->width()), Pick(viewport->height()));
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &enter);
            QVERIFY2(enter.isAccepted(), qPrintable(Where() + ": the drag was refused"));
            QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &dropEvent);
            // The side opens the file once the drop has returned; it is open (or refused)
            // when the signal's handlers are through.
            QTRY_VERIFY2_WITH_TIMEOUT(dropped.count() == 1, qPrintable(Where() + ": the drop opened nothing"), 5000);
            ++drops_;
        } else {
            dialogAnswer_ = path;
            QTest::mouseClick(side == 0 ? Form()->Open1 : Form()->Open2, Qt::LeftButton);
        }
        ++opens_;
        const QStringList notices = messages_.mid(told);
        if (bad) {
            ++failedOpens_;
            // Too long a file is refused whole, its size and the limit named.
            tooLongOpens_ += path == tooLong_ ? 1 : 0;
            if (path == tooLong_)
                QVERIFY2(notices.filter(QString("holds %1 bytes, more than the largest dump, %2 bytes")
                                            .arg(MaxDumpBytes + 1).arg(MaxDumpBytes)).size() == 1,
                         qPrintable(Where() + ": the refusal says \"" + notices.join(" / ") + "\""));
            return;
        }
        // A dump opens whole, from a load file's lowest address on; the notice tells that
        // address where it is not 0, and the bytes a load file leaves out, and says nothing
        // else of the file: nothing is cut short.
        const quint64 start = loadStarts_.value(path);
        const int filled = loadFilled_.value(path);
        const QStringList lines = notices.join('\n').split('\n');
        const QStringList startTold = lines.filter(" start at address ");
        const QStringList filledTold = lines.filter(" filled with FF");
        QVERIFY2(startTold.size() == (start != 0 ? 1 : 0) &&
                     (start == 0 || startTold[0].contains(QString(" start at address %1:").arg(HexDigits(uint(start), 4)))) &&
                     filledTold.size() == (filled > 0 ? 1 : 0) &&
                     (filled == 0 || filledTold[0].contains(QString(" %1 bytes below its highest address").arg(filled))) &&
                     lines.filter("\"" + path + "\"").size() == startTold.size() + filledTold.size(),
                 qPrintable(Where() + ": the open said \"" + notices.join(" / ") + "\""));
        loadFileOpens_ += loadFiles_.contains(path) ? 1 : 0;
        startAddressOpens_ += start != 0 ? 1 : 0;
        Opened(side, path, loadFiles_.contains(path) ? loadFiles_.value(path) : ReadFile(path));
    }

    // Ctrl+Z, or Ctrl+Shift+Z or Ctrl+Y, on the side, now and then a few of them running:
    // from the keyboard in the grid (or in its cell editor, if one is open), or from the
    // context menu, whose entry the record must enable exactly when it has a step to take
    // back or bring again. After each press the side holds what the record says.
    void DoHistory(int side, bool redo)
    {
        static const char* const ways[] = {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "undo from the menu", "redo from the menu"};
        action_ = QString("on side %1:").arg(side + 1);
        for (int presses = Pick(3) == 0 ? 2 + Pick(3) : 1; presses > 0; --presses) {
            const int way = Pick(4) == 0 ? 3 : redo ? 1 + Pick(2) : 0;
            action_ += QString(" ") + ways[way == 3 && redo ? 4 : way];
            Press(side, redo, way);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(HeldBytes(Form()->Dump(side)) == side_[side].bytes,
                     qPrintable(Where() + QString(": side %1 holds other bytes than the record").arg(side + 1)));
            redo = Pick(2) == 0;
        }
    }

    // One press of the undo or redo key (way: 0 Ctrl+Z, 1 Ctrl+Shift+Z, 2 Ctrl+Y, 3 the menu).
    void Press(int side, bool redo, int way)
    {
        TStringGrid* grid = Grid(side);
        Expected& e = side_[side];
        const bool possible = redo ? !e.redo.isEmpty() : !e.undo.isEmpty();
        if (way == 3) {
            const QPoint cell = SomeCellInView(side);
            bool enabled = false;
            QVERIFY2(window_->ContextMenu(side + 1, cell.x(), cell.y(), redo ? "Redo" : "Undo", &enabled),
                     qPrintable(Where() + ": no context menu"));
            QVERIFY2(enabled == possible, qPrintable(Where() + QString(": the entry is %1").arg(enabled ? "enabled" : "disabled")));
        } else {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || (focus != grid && focus->parentWidget() != grid->viewport()) || Pick(2) == 0)
                grid->setFocus();
            QTest::keyClick(KeyTarget(side), way == 2 ? Qt::Key_Y : Qt::Key_Z,
                            way == 1 ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        }
        if (!possible) {
            ++idleHistoryKeys_;
            return;
        }
        QList<QByteArray>& from = redo ? e.redo : e.undo;
        QList<QByteArray>& to = redo ? e.undo : e.redo;
        to << e.bytes;
        e.bytes = from.takeLast();
        ShownAgain(e);
        ++(redo ? redos_ : undos_);
    }

    // "Take values from side N" from the context menu of a selected block. Only bytes both
    // sides hold are taken (of a word's cell against the odd last byte's, that byte), and
    // only from a side that shows its values; the entry is enabled exactly when that would
    // change something.
    void DoTake(int side)
    {
        const TOrganization organization = Organization();
        const int other = 1 - side;
        const QByteArray& from = side_[other].bytes;
        const auto shared = [&](int address) {
            return qMin(side_[side].CellBytes(organization, address), side_[other].CellBytes(organization, address));
        };
        const auto firstByte = [&](int address) { return organization == org8 ? address : 2 * address; };
        const auto taken = [&](QByteArray& into, int address) {
            for (int j = firstByte(address); j < firstByte(address) + shared(address); ++j)
                into[j] = from[j];
        };
        // Mostly from a cell whose bytes the other side has otherwise, where a take is wanted.
        QList<int> takable;
        if (side_[side].loaded && side_[other].Shows())
            for (int address = 0; shared(address) > 0; ++address)
                if (side_[side].bytes.mid(firstByte(address), shared(address)) != from.mid(firstByte(address), shared(address)))
                    takable << address;
        QPoint last;
        const QList<QList<int>> lines =
            SelectSomeCells(side, &last, takable.isEmpty() || Pick(4) == 0 ? -1 : takable[Pick(takable.size())]);
        action_ = QString("take cells %1 of side %2 from side %3").arg(Block(lines)).arg(side + 1).arg(other + 1);
        QByteArray after = side_[side].bytes;
        if (side_[side].loaded && side_[other].Shows())
            for (const QList<int>& line : lines)
                for (int address : line)
                    taken(after, address);
        const bool due = after != side_[side].bytes;
        bool enabled = false;
        QVERIFY2(window_->ContextMenu(side + 1, last.x(), last.y(), QString("Take values from side %1").arg(other + 1), &enabled),
                 qPrintable(Where() + ": no context menu"));
        QVERIFY2(enabled == due, qPrintable(Where() + QString(": the take is %1 but should be %2")
                                                          .arg(enabled ? "offered" : "not offered")
                                                          .arg(due ? "offered" : "not offered")));
        if (!enabled) {
            ++refusedTakes_;
            return;
        }
        Change(side, after);
        ++takes_;
    }

    // Ctrl+C, or the menu's Copy, on a selected block: the values of the cells the side
    // holds as the cells show them (under 16-bit the odd last byte in two digits), a line
    // per row; a side that shows nothing copies nothing and leaves the clipboard as it was.
    void DoCopy(int side)
    {
        QPoint last;
        const TOrganization organization = Organization();
        // Now and then from a cell or two before the odd last byte's cell under 16-bit.
        const int odd = side_[side].OddCell(organization);
        const QList<QList<int>> lines =
            SelectSomeCells(side, &last, odd >= 0 && Pick(2) == 0 ? odd - Pick(qMin(odd + 1, 3)) : -1);
        const bool byMenu = Pick(3) == 0;
        action_ = QString("copy cells %1 of side %2%3").arg(Block(lines)).arg(side + 1).arg(byMenu ? " by the menu" : "");
        QStringList expected;
        if (side_[side].Shows())
            for (const QList<int>& line : lines) {
                QStringList values;
                for (int address : line)
                    if (side_[side].CellBytes(organization, address) > 0)
                        values << side_[side].Text(organization, address).trimmed();
                if (!values.isEmpty())
                    expected << values.join(' ');
            }
        const QString before = QString("clipboard before step %1").arg(step_);
        QApplication::clipboard()->setText(before);
        if (byMenu) {
            bool enabled = false;
            QVERIFY2(window_->ContextMenu(side + 1, last.x(), last.y(), "Copy", &enabled), qPrintable(Where() + ": no context menu"));
            QVERIFY2(enabled == !expected.isEmpty(), qPrintable(Where() + QString(": copy enabled %1").arg(enabled)));
        } else {
            QTest::keyClick(Grid(side), Qt::Key_C, Qt::ControlModifier);
        }
        const QString want = expected.isEmpty() ? before : expected.join('\n');
        const QString got = QApplication::clipboard()->text();
        QVERIFY2(got == want, qPrintable(Where() + QString(": the clipboard holds \"%1\", expected \"%2\"").arg(got.left(80), want.left(80))));
        ++(expected.isEmpty() ? emptyCopies_ : copies_);
        for (const QList<int>& line : lines)
            oddCellCopies_ += side_[side].Shows() && odd >= 0 && line.contains(odd) ? 1 : 0;
    }

    // F6 or Shift+F6, a few times from a cell clicked: each lands on the next (previous)
    // marked cell by the record, round the ends, in both grids; with nothing marked the
    // current cell stays.
    void DoJump(int side)
    {
        const TOrganization organization = Organization();
        const QPoint start = SomeCellInView(side);
        // Whichever grid the address last followed, the click makes it the clicked cell's.
        ClickCell(Grid(side), start.x(), start.y());
        int at = ExpectedAddress(organization, start.x(), start.y());
        const QList<int> differing = Expect(side_, organization).differing;
        QString keys;
        for (int presses = 1 + Pick(3); presses > 0; --presses) {
            const bool forward = Pick(3) != 0;
            keys += forward ? " F6" : " Shift+F6";
            action_ = QString("jump from (%1,%2) of side %3:%4").arg(start.x()).arg(start.y()).arg(side + 1).arg(keys);
            QTest::keyClick(KeyTarget(side), Qt::Key_F6, forward ? Qt::NoModifier : Qt::ShiftModifier);
            if (differing.isEmpty()) {
                ++idleJumps_;
                QVERIFY2(Form()->CurrentAddress() == at && Grid(side)->Col() == start.x() && Grid(side)->Row() == start.y(),
                         qPrintable(Where() + QString(": with nothing marked the current cell moved to %1").arg(Form()->CurrentAddress())));
                continue;
            }
            int next = -1;
            if (forward) {
                for (int address : differing)
                    if (next < 0 && address > at)
                        next = address;
                if (next < 0)
                    next = differing.first();
            } else {
                for (int address : differing)
                    if (address < at)
                        next = address;
                if (next < 0)
                    next = differing.last();
            }
            at = next;
            ++jumps_;
            const QPoint cell = CellOf(organization, at);
            QVERIFY2(Form()->CurrentAddress() == at, qPrintable(Where() + QString(": landed on %1, expected %2")
                                                                       .arg(Form()->CurrentAddress(), 3, 16, QChar('0'))
                                                                       .arg(at, 3, 16, QChar('0'))));
            for (int s : {0, 1})
                QVERIFY2(Grid(s)->Col() == cell.x() && Grid(s)->Row() == cell.y(),
                         qPrintable(Where() + QString(": grid %1 stands at (%2,%3)").arg(s + 1).arg(Grid(s)->Col()).arg(Grid(s)->Row())));
        }
    }

    // ------------------------------------------------------------ the find bar

    TFindBar* Bar() const { return static_cast<TFindBar*>(FindBarOf(Form())); }

    // Both grids (or only the side's, where one is given) stand at cell address of the
    // view, shown whole, and it is the window's current address.
    void CheckStandsAt(int address, int onlySide = -1)
    {
        const QPoint cell = CellOf(Organization(), address);
        QVERIFY2(Form()->CurrentAddress() == address,
                 qPrintable(Where() + QString(": the current address is %1, expected %2")
                                          .arg(Form()->CurrentAddress(), 0, 16).arg(address, 0, 16)));
        for (int s : {0, 1}) {
            if (onlySide >= 0 && s != onlySide)
                continue;
            TStringGrid* grid = Grid(s);
            const QRect rect = grid->visualRect(grid->model()->index(cell.y() - 1, cell.x() - 1));
            QVERIFY2(grid->Col() == cell.x() && grid->Row() == cell.y() && grid->viewport()->rect().contains(rect),
                     qPrintable(Where() + QString(": grid %1 stands at (%2,%3), expected (%4,%5) in view")
                                              .arg(s + 1).arg(grid->Col()).arg(grid->Row()).arg(cell.x()).arg(cell.y())));
        }
    }

    // Ctrl+G on a cell of the side (or after Tab on from it), a byte address in one of its
    // forms, Return: both grids stand at the cell holding that byte and the side's grid has
    // the keys, so what is typed next lands there. An address past the longer side's data, or no address, is refused
    // in the bar, nothing moves, and Escape hands the keys back to the grid where it stood.
    void DoGoTo(int side)
    {
        ScrollToData(side);
        ClickSomeCell(side);
        // Now and then Tab goes on from the grid clicked, through the other grid perhaps, onto
        // a button: the keys come back to the grid clicked, or to the grid Tab stopped on.
        const int tabs = Pick(3) == 0 ? 1 + Pick(8) : 0;
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(KeyTarget(side), Qt::Key_Tab);
        // The other grid Tab stopped on stands at a cell of its own, not the window's current one.
        const bool tabbedOnto = QApplication::focusWidget() == Grid(1 - side);
        if (tabbedOnto)
            side = 1 - side;
        goTosAfterTab_ += tabs > 0;
        TStringGrid* grid = Grid(side);
        const TOrganization organization = Organization();
        int cell = ExpectedAddress(organization, grid->Col(), grid->Row());
        const int current = Form()->CurrentAddress();
        int limit = 0;
        for (const Expected& e : side_)
            if (e.loaded)
                limit = qMax(limit, int(e.bytes.size()));
        const int kind = Pick(8);
        const int byte = kind < 6 && limit > 0 ? Pick(limit) : kind < 7 ? limit + Pick(256) : -1;
        QString text;
        // In the addresses the side's rows show, a load file's from its lowest on (the
        // other side's where this one is not open).
        const Expected& shown = side_[side].loaded ? side_[side] : side_[1 - side];
        const quint64 start = shown.loaded ? shown.start : 0;
        if (byte >= 0) {
            static const char* const forms[] = {"%1", "0x%1", "%1h", "0X%1", "%1H"};
            const QString digits = QString::number(start + quint64(byte), 16);
            text = QString::fromLatin1(forms[Pick(5)]).arg(Pick(2) ? digits.toUpper() : digits);
        } else {
            static const char* const malformed[] = {"12G", "0x", "1 2", "123456789", "0x12h", ""};
            text = QString::fromLatin1(malformed[Pick(6)]);
        }
        const bool goes = byte >= 0 && byte < limit;
        const QString keys = SomeKeys();
        action_ = QString("go to \"%1\" from side %2 at (%3,%4) after %5 Tabs, then type \"%6\"")
                      .arg(text).arg(side + 1).arg(grid->Col()).arg(grid->Row()).arg(tabs).arg(keys);
        QTest::keyClick(KeyTarget(side), Qt::Key_G, Qt::ControlModifier);
        QVERIFY2(Bar()->isVisible() && QApplication::focusWidget() == Bar()->GoToEdit,
                 qPrintable(Where() + ": Ctrl+G gave the go-to field no keys"));
        // What is typed replaces the address there, selected; nothing typed, Backspace clears it.
        if (text.isEmpty())
            QTest::keyClick(Bar()->GoToEdit, Qt::Key_Backspace);
        QTest::keyClicks(Bar()->GoToEdit, text);
        QVERIFY2(Bar()->GoToEdit->text() == text, qPrintable(Where() + ": the field holds \"" + Bar()->GoToEdit->text() + "\""));
        QTest::keyClick(Bar()->GoToEdit, Qt::Key_Return);
        if (goes) {
            cell = organization == org8 ? byte : byte / 2;
            // The search goes on from the cell gone to, not from a match found before.
            lastFound_ = FoundAt();
            ++goTos_;
            CheckStandsAt(cell);
            QVERIFY2(QApplication::focusWidget() == grid, qPrintable(Where() + ": the grid has not got the keys back"));
        } else {
            ++refusedGoTos_;
            QVERIFY2(!Bar()->Message().isEmpty() && QApplication::focusWidget() == Bar()->GoToEdit,
                     qPrintable(Where() + ": the refusal says \"" + Bar()->Message() + "\""));
            if (tabbedOnto)
                QVERIFY2(Form()->CurrentAddress() == current && ExpectedAddress(organization, grid->Col(), grid->Row()) == cell,
                         qPrintable(Where() + ": the refused go-to moved the grid or the current address"));
            else
                CheckStandsAt(cell, side);
            QTest::keyClick(Bar()->GoToEdit, Qt::Key_Escape);
            QVERIFY2(Bar()->isHidden() && QApplication::focusWidget() == grid,
                     qPrintable(Where() + ": Escape did not give the grid the keys"));
        }
        if (QTest::currentTestFailed())
            return;
        const int stored = stored_;
        TypeAt(side, cell, keys);
        foundEntries_ += stored_ - stored;
    }

    // Ctrl+F on a cell of the side; hex bytes in one of the paste forms, or text, taken
    // mostly from either side's bytes; the sides to search; Return, and now and then F3,
    // Shift+F3 or Return again. Each lands where the record's own search says, round the
    // end, the keys staying in the bar, or says "Not found." and moves nothing. Escape hands
    // the keys to the grid of the match found last (with none, to the grid they came from),
    // now and then F3 goes on from there with the bar closed, and what is typed then lands
    // on the cell that grid stands at.
    void DoFind(int side)
    {
        ScrollToData(side);
        ClickSomeCell(side);
        TStringGrid* grid = Grid(side);
        const TOrganization organization = Organization();
        const int width = organization == org8 ? 1 : 2;
        int current = ExpectedAddress(organization, grid->Col(), grid->Row());
        const auto printable = [](char c) { return c >= 0x20 && c < 0x7F; };
        const bool text = Pick(4) == 0;
        const QByteArray& source = side_[Pick(2)].bytes;
        QByteArray pattern;
        if (!source.isEmpty() && Pick(6) != 0) {
            int at = Pick(source.size());
            const int length = 1 + Pick(4);
            if (text) {
                while (at < source.size() && !printable(source[at]))
                    ++at;
                while (at < source.size() && printable(source[at]) && pattern.size() < length)
                    pattern += source[at++];
            } else {
                pattern = source.mid(at, length);
            }
        }
        for (int n = pattern.isEmpty() ? 1 + Pick(4) : 0; n > 0; --n)
            pattern += char(text ? 0x20 + Pick(0x5F) : Pick(256));
        QString typed;
        if (text) {
            typed = QString::fromLatin1(pattern);
        } else {
            const int form = Pick(4);  // 1F, 0x1F, 1Fh, or one run of digits
            QStringList values;
            for (char c : pattern) {
                QString digits = QString("%1").arg(uint8_t(c), 2, 16, QChar('0'));
                digits = Pick(2) ? digits.toUpper() : digits;
                values << (form == 1 ? "0x" + digits : form == 2 ? digits + "h" : digits);
            }
            typed = values.join(form == 3 ? "" : Pick(2) ? " " : ", ");
        }
        const int sides = Pick(3);
        const bool searched[2] = {sides != TFindBar::SearchSide2, sides != TFindBar::SearchSide1};
        static const char* const sideNames[] = {"side 1", "side 2", "both sides"};
        action_ = QString("find %1 \"%2\" on %3 from side %4 at (%5,%6):")
                      .arg(text ? "text" : "bytes", typed, sideNames[sides]).arg(side + 1).arg(grid->Col()).arg(grid->Row());
        QTest::keyClick(KeyTarget(side), Qt::Key_F, Qt::ControlModifier);
        QVERIFY2(Bar()->isVisible() && QApplication::focusWidget() == Bar()->FindEdit,
                 qPrintable(Where() + ": Ctrl+F gave the find field no keys"));
        Bar()->TextBox->setChecked(text);
        Bar()->SideBox->setCurrentIndex(sides);
        QTest::keyClicks(Bar()->FindEdit, typed);
        QVERIFY2(Bar()->FindEdit->text() == typed, qPrintable(Where() + ": the field holds \"" + Bar()->FindEdit->text() + "\""));

        int keysSide = side;  // the grid Escape hands the keys to
        // One press where the keys are; the record's search says where it lands.
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            const bool forward = !(modifiers & Qt::ShiftModifier);
            const bool inBar = QApplication::focusWidget() == Bar()->FindEdit;
            action_ += key == Qt::Key_Return ? " Return" : forward ? " F3" : " Shift+F3";
            // On from the match found last while it is still current, else from past the
            // current cell (backward: before it).
            const bool onFromMatch = lastFound_.Found() && lastFound_.byte / width == current;
            const FoundAt next = NextMatch(side_, pattern, searched,
                                           onFromMatch ? lastFound_.byte : forward ? current * width + width - 1 : current * width,
                                           onFromMatch ? lastFound_.side : forward ? 1 : 0, forward);
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            if (!next.Found()) {
                ++notFound_;
                QVERIFY2(Bar()->isVisible() && Bar()->Message() == "Not found.",
                         qPrintable(Where() + ": the bar says \"" + Bar()->Message() + "\", expected \"Not found.\""));
                CheckStandsAt(current, keysSide);
                return;
            }
            ++found_;
            wrappedFinds_ += next.wrapped ? 1 : 0;
            lastFound_ = next;
            current = next.byte / width;
            keysSide = next.side;
            const QString said = QString("Found at %1").arg(organization == org8 ? "" : "byte ") +
                                 QString::number(next.byte, 16).toUpper();
            QVERIFY2(Bar()->Message().startsWith(said) && Bar()->Message().contains(QString("on side %1.").arg(next.side + 1)) &&
                         Bar()->Message().contains(" went on from ") == next.wrapped,
                     qPrintable(Where() + QString(": the bar says \"%1\", expected a match at %2 on side %3%4")
                                              .arg(Bar()->Message()).arg(next.byte, 0, 16).arg(next.side + 1)
                                              .arg(next.wrapped ? ", round the end" : "")));
            CheckStandsAt(current);
            QWidget* keysTo = inBar ? static_cast<QWidget*>(Bar()->FindEdit) : Grid(next.side);
            QVERIFY2(QApplication::focusWidget() == keysTo, qPrintable(Where() + ": the keys went elsewhere"));
        };
        press(Qt::Key_Return, Qt::NoModifier);
        for (int more = Pick(3); more > 0 && !QTest::currentTestFailed(); --more) {
            const int which = Pick(3);
            press(which == 0 ? Qt::Key_Return : Qt::Key_F3, which == 2 ? Qt::ShiftModifier : Qt::NoModifier);
        }
        if (QTest::currentTestFailed())
            return;
        action_ += " Escape";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY2(Bar()->isHidden() && QApplication::focusWidget() == Grid(keysSide),
                 qPrintable(Where() + ": Escape did not give the grid of the match the keys"));
        if (Pick(4) == 0) {
            ++gridFinds_;
            press(Qt::Key_F3, Pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
            if (QTest::currentTestFailed())
                return;
        }
        const QString keys = SomeKeys();
        action_ += QString(", then type \"%1\" on side %2").arg(keys).arg(keysSide + 1);
        const int stored = stored_;
        TypeAt(keysSide, current, keys);
        foundEntries_ += stored_ - stored;
    }

    // ------------------------------------------------------------ the list of differences

    QTableView* List() const { return DifferencePanelOf(Form())->findChild<QTableView*>(QStringLiteral("differenceList")); }

    // What the keys are on, for an action's text.
    QString FocusName() const
    {
        QWidget* focus = QApplication::focusWidget();
        for (int s : {0, 1})
            if (focus == Grid(s) || (focus && focus->parentWidget() == Grid(s)->viewport()))
                return focus == Grid(s) ? QString("grid %1").arg(s + 1) : QString("the cell editor of grid %1").arg(s + 1);
        if (focus && DifferencePanelOf(Form())->isAncestorOf(focus))
            return "the list";
        if (focus && FindBarOf(Form()) && FindBarOf(Form())->isAncestorOf(focus))
            return "the find bar";
        return focus ? QString(focus->metaObject()->className()) : QString("nothing");
    }

    // A row of the list as the record calls for it: the run's first and last address as wide
    // as the corner writes addresses, its length in cells, and both sides' first cells.
    QStringList DueListRow(const QPair<int, int>& run, const Expectation& x) const
    {
        const int digits = CornerDigits(x.rows);
        return {HexDigits(run.first, digits), HexDigits(run.second, digits), QString::number(run.second - run.first + 1),
                ListCells(side_[0], x.organization, run.first, run.second),
                ListCells(side_[1], x.organization, run.first, run.second)};
    }

    QStringList ListRow(int row) const
    {
        const QAbstractItemModel* model = List()->model();
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        return cells;
    }

    // Both grids select exactly the cells first to last.
    void CheckSelected(int first, int last)
    {
        for (int s : {0, 1}) {
            QList<int> selected;
            for (const QPoint& cell : Grid(s)->SelectedCells())
                selected << ExpectedAddress(Organization(), cell.x(), cell.y());
            std::sort(selected.begin(), selected.end());
            QList<int> due(last - first + 1);
            std::iota(due.begin(), due.end(), first);
            QVERIFY2(selected == due, qPrintable(Where() + QString(": grid %1 selects %2 cells from %3 to %4, expected %5 to %6")
                                                           .arg(s + 1).arg(selected.size()).arg(selected.value(0), 0, 16)
                                                           .arg(selected.isEmpty() ? -1 : selected.last(), 0, 16)
                                                           .arg(first, 0, 16).arg(last, 0, 16)));
        }
    }

    // Ctrl+D shows the list (mostly from a cell of the side) and gives it the keys; shown, a
    // row is picked by a click (from a cell of the side, where the user works) or, with the
    // keys in the list, by Home, Down and Return: the row lists the record's run, both grids
    // move to it and select it, and the keys stay in the list. A click on the side's current
    // cell, or Ctrl+D hiding the list, hands the keys to the grid they came from, and what is
    // typed then lands on the run's first cell. Now and then Ctrl+D or the list's close
    // button hides it instead; it stays shown for a stretch of actions otherwise.
    void DoDifferenceList(int side)
    {
        QTableView* list = List();
        bool keysFromGrid = false;  // the keys came into the list from the side's grid
        action_ = "list of differences:";
        if (!listShown_) {
            keysFromGrid = Pick(4) != 0;
            if (keysFromGrid) {
                ScrollToData(side);
                ClickSomeCell(side);
            }
            action_ += " Ctrl+D on " + FocusName();
            QTest::keyClick(KeyTarget(side), Qt::Key_D, Qt::ControlModifier);
            list = List();  // made when the panel first shows
            QVERIFY2(DifferencePanelOf(Form())->isVisible() && list && QApplication::focusWidget() == list,
                     qPrintable(Where() + ": Ctrl+D did not show the list with the keys in it; they are on " + FocusName()));
            listShown_ = true;
            ++listShows_;
        } else if (Pick(6) == 0) {
            const bool byButton = Pick(2) == 0;
            action_ += byButton ? " its close button" : " Ctrl+D on " + FocusName();
            if (byButton)
                QTest::mouseClick(DifferencePanelOf(Form())->findChild<QToolButton*>(QStringLiteral("hideDifferences")), Qt::LeftButton);
            else
                QTest::keyClick(KeyTarget(side), Qt::Key_D, Qt::ControlModifier);
            QVERIFY2(DifferencePanelOf(Form())->isHidden(), qPrintable(Where() + ": the list did not hide"));
            listShown_ = false;
            ++listHides_;
            return;
        }
        // The list is rebuilt once the events of a change are handled.
        QCoreApplication::processEvents();
        const TOrganization organization = Organization();
        const Expectation x = Expect(side_, organization);
        const QList<QPair<int, int>> runs = Runs(x);
        if (runs.isEmpty()) {
            ++emptyLists_;
            action_ += ", no row to pick";
            return;
        }
        const bool byKeys = QApplication::focusWidget() == list && Pick(3) == 0;
        int row = 0;
        if (byKeys) {
            row = Pick(qMin(int(runs.size()), 10));
            action_ += QString(", Home, Down %1 times, Return").arg(row);
            QTest::keyClick(list, Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            ++listReturns_;
        } else {
            ScrollToData(side);
            ClickSomeCell(side);
            keysFromGrid = true;
            row = Pick(runs.size());
            const QModelIndex index = list->model()->index(row, Pick(list->model()->columnCount()));
            list->scrollTo(index);
            action_ += QString(", click row %1 from grid %2").arg(row).arg(side + 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
            ++listClicks_;
        }
        const QPair<int, int> run = runs[row];
        action_ += QString(" (run %1-%2)").arg(run.first, 0, 16).arg(run.second, 0, 16);
        const QStringList due = DueListRow(run, x);
        const QStringList shown = ListRow(row);
        QVERIFY2(shown == due, qPrintable(Where() + QString(": the row shows \"%1\", expected \"%2\"").arg(shown.join('|'), due.join('|'))));
        QVERIFY2(QApplication::focusWidget() == list, qPrintable(Where() + ": the keys left the list for " + FocusName()));
        CheckStandsAt(run.first);
        if (QTest::currentTestFailed())
            return;
        CheckSelected(run.first, run.second);
        if (QTest::currentTestFailed())
            return;
        const QPoint cell = CellOf(organization, run.first);
        if (keysFromGrid && Pick(3) == 0) {
            action_ += ", Ctrl+D";
            QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
            QVERIFY2(DifferencePanelOf(Form())->isHidden(), qPrintable(Where() + ": the list did not hide"));
            listShown_ = false;
            ++listHides_;
            ++keysByHiding_;
        } else {
            action_ += QString(", click the current cell of grid %1").arg(side + 1);
            ClickCell(Grid(side), cell.x(), cell.y());
        }
        QVERIFY2(QApplication::focusWidget() == Grid(side) && Grid(side)->Col() == cell.x() && Grid(side)->Row() == cell.y(),
                 qPrintable(Where() + QString(": the keys are on %1, grid %2 stands at (%3,%4)")
                                          .arg(FocusName()).arg(side + 1).arg(Grid(side)->Col()).arg(Grid(side)->Row())));
        const QString keys = SomeKeys();
        action_ += QString(", type \"%1\"").arg(keys);
        const int stored = stored_;
        TypeAt(side, run.first, keys);
        listEntries_ += stored_ - stored;
    }

    // "Save differences..." by Ctrl+Shift+D on a cell of the side (or the list's button while
    // it shows), the dialog answered with a text file: the file holds a line for each cell
    // the record finds differing, in the record's own words, and the summary that counts
    // them. With a side never opened there is nothing to compare: no dialog, no file.
    void DoSaveDifferences(int side)
    {
        const bool both = side_[0].loaded && side_[1].loaded;
        const QString path = window_->Path(QString("differences-%1.txt").arg(Pick(3)));
        if (Pick(2) == 0)
            QFile::remove(path);
        const bool existed = QFileInfo::exists(path);
        const QByteArray before = ReadFile(path);
        const int dialogs = fileDialogs_;
        const bool byButton = listShown_ && Pick(3) == 0;
        if (!byButton && Pick(4) != 0)
            ClickSomeCell(side);
        action_ = QString("save differences to %1%2 by %3")
                      .arg(QFileInfo(path).fileName(), existed ? " (there already)" : "",
                           byButton ? "the list's button" : "Ctrl+Shift+D on " + FocusName());
        dialogAnswer_ = both ? path : QString();
        if (byButton)
            QTest::mouseClick(DifferencePanelOf(Form())->findChild<QPushButton*>(QStringLiteral("saveDifferences")), Qt::LeftButton);
        else
            QTest::keyClick(KeyTarget(side), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        if (!both) {
            ++refusedReports_;
            QVERIFY2(fileDialogs_ == dialogs && QFileInfo::exists(path) == existed && ReadFile(path) == before,
                     qPrintable(Where() + QString(": with a side never opened, %1 dialogs opened and the file %2")
                                              .arg(fileDialogs_ - dialogs)
                                              .arg(ReadFile(path) == before && QFileInfo::exists(path) == existed ? "is as it was" : "changed")));
            return;
        }
        QVERIFY2(fileDialogs_ == dialogs + 1, qPrintable(Where() + QString(": %1 dialogs opened").arg(fileDialogs_ - dialogs)));
        const Expectation x = Expect(side_, Organization());
        const QStringList due = ReportLines(side_, x);
        const QByteArray written = ReadFile(path);
        QVERIFY2(written.endsWith('\n'), qPrintable(Where() + ": the report does not end a line: \"" + QString::fromLatin1(written.right(80)) + "\""));
        QStringList lines = QString::fromLatin1(written).split('\n');
        lines.removeLast();
        const QString summary = lines.isEmpty() ? QString() : lines.takeLast();
        int first = 0;
        while (first < qMin(lines.size(), due.size()) && lines[first] == due[first])
            ++first;
        QVERIFY2(lines == due, qPrintable(Where() + QString(": the report has %1 lines, line %2 is \"%3\"; expected %4 lines, \"%5\"")
                                                    .arg(lines.size()).arg(first + 1).arg(lines.value(first)).arg(due.size()).arg(due.value(first))));
        // The summary counts the differing cells in the view's unit and names both sizes.
        static const QRegularExpression counted("^(\\d+) (byte|word)(s?) (differs?); left (\\d+) bytes? \\(.*\\), right (\\d+) bytes? \\(.*\\)$");
        const QRegularExpressionMatch match = counted.match(summary);
        const int count = int(x.differing.size());
        QVERIFY2(match.hasMatch() && match.captured(1).toInt() == count &&
                     match.captured(2) == (Organization() == org8 ? "byte" : "word") &&
                     match.captured(3) == (count == 1 ? "" : "s") && match.captured(4) == (count == 1 ? "differs" : "differ") &&
                     match.captured(5).toInt() == side_[0].bytes.size() && match.captured(6).toInt() == side_[1].bytes.size(),
                 qPrintable(Where() + QString(": the summary is \"%1\"; %2 cells differ, the sides hold %3 and %4 bytes")
                                          .arg(summary).arg(count).arg(side_[0].bytes.size()).arg(side_[1].bytes.size())));
        ++reports_;
        reportLines_ += due.size();
        mostReportLines_ = qMax(mostReportLines_, int(due.size()));
    }

    // Ctrl+T wherever the keys are: both text columns show, or hide.
    void DoTextColumns(int side)
    {
        action_ = QString("Ctrl+T on %1 %2 the text columns").arg(FocusName(), textShown_ ? "hides" : "shows");
        QTest::keyClick(KeyTarget(side), Qt::Key_T, Qt::ControlModifier);
        textShown_ = !textShown_;
        ++textToggles_;
    }

    // Another program writes the file a side stands for, in place or by a rename over it;
    // every side standing for it is asked once, and the answer Reload loads the new bytes.
    void DoRewriteOnDisk(int side)
    {
        const QString path = side_[side].file;
        action_ = QString("rewrite %1 on disk").arg(QFileInfo(path).fileName());
        if (path.isEmpty())
            return;
        static const int sizes[] = {0, 1, 16, 128, 255, 256, 1024, 2048, 2049, 3000};
        static const int largeSizes[] = {0, 16, 2048, 4096, 65535, 65536, 65537, 70000};
        QByteArray data(large_ ? largeSizes[Pick(int(std::size(largeSizes)))] : sizes[Pick(int(std::size(sizes)))], '\0');
        for (char& c : data)
            c = char(Pick(256));
        // A load file written over with raw bytes is no load file any more, and its name
        // says it should be one: its reload, and every later open of it, is refused.
        loadFiles_.remove(path);
        loadStarts_.remove(path);
        loadFilled_.remove(path);
        const bool refused = IsLoadFileName(path);
        // The same bytes written again (an empty file over an empty one) are no change.
        const bool changes = ReadFile(path) != data;
        if (Pick(2)) {
            WriteFile(path, data);
        } else {
            const QString temporary = path + ".new";
            WriteFile(temporary, data);
            QVERIFY2(::rename(temporary.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0,
                     qPrintable(Where() + ": rename"));
        }
        int standing = 0;
        for (const Expected& e : side_)
            standing += changes && e.file == path;
        const auto asked = [this] { return messages_.filter(" changed on disk. Reload side ").size(); };
        const int before = asked();
        QTRY_VERIFY2_WITH_TIMEOUT(asked() == before + standing && !QApplication::activeModalWidget(),
                                  qPrintable(Where() + QString(": asked %1 times, %2 sides stand for the file; last box: %3")
                                                           .arg(asked() - before).arg(standing).arg(messages_.value(messages_.size() - 1))),
                                  5000);
        for (int s : {0, 1}) {
            if (!changes || side_[s].file != path)
                continue;
            if (refused) {
                ++refusedReloads_;
                continue;
            }
            Opened(s, path, data);
            ++reloads_;
        }
        // A reload starts the history afresh: Ctrl+Z on a reloaded side changes nothing.
        if (changes && !refused) {
            const QString rewrite = action_;
            DoHistory(side, false);
            action_ = rewrite + ", then " + action_;
        }
    }

    void DoCancelledOpen(int side)
    {
        Expected& e = side_[side];
        action_ = QString("cancel open on side %1").arg(side + 1);
        dialogAnswer_.clear();
        QTest::mouseClick(side == 0 ? Form()->Open1 : Form()->Open2, Qt::LeftButton);
        if (e.loaded) {
            e.cleared = false;
            e.kind = KindOf(e.bytes.size());
        }
    }

    void DoSave(int side)
    {
        const QString path = window_->Path(QString("saved-%1.bin").arg(Pick(4)));
        action_ = QString("save side %1 to %2").arg(side + 1).arg(QFileInfo(path).fileName());
        const QByteArray before = ReadFile(path);
        const bool existed = QFileInfo::exists(path);
        dialogAnswer_ = path;
        QTest::mouseClick(side == 0 ? Form()->Save1 : Form()->Save2, Qt::LeftButton);
        Expected& e = side_[side];
        if (e.loaded && !e.bytes.isEmpty()) {
            QVERIFY2(ReadFile(path) == e.bytes, qPrintable(Where() + ": the saved file differs from the side"));
            // The side now stands for the file saved to, and says it saved it.
            e.info = "\"" + path + "\" saved: " + QString::number(e.bytes.size()) + " byte written";
            ++saves_;
            side_[side].file = path;
        } else {
            dialogAnswer_.clear();  // no dialog opened: there was nothing to save
            QVERIFY2(QFileInfo::exists(path) == existed && ReadFile(path) == before,
                     qPrintable(Where() + ": a side with nothing to save wrote a file"));
        }
    }

    void DoClear(int side)
    {
        action_ = QString("clear side %1").arg(side + 1);
        QTest::mouseClick(side == 0 ? Form()->Clear1 : Form()->Clear2, Qt::LeftButton);
        side_[side].cleared = true;
        side_[side].kind.clear();
        ++clears_;
    }

    // "Fix checksums of side N" from the context menu of a cell in view, and now and then
    // its undo at once. The expected bytes come from the test's own reading of the rules;
    // while the sides look byte-swapped no fix is offered.
    void DoFixChecksums(int side)
    {
        const QPoint cell = SomeCellInView(side);
        const Expected& e = side_[side];
        action_ = QString("fix checksums of side %1").arg(side + 1);
        const ref::Bytes held(e.bytes.begin(), e.bytes.end());
        const ref::Bytes fixed = ref::Fixed(held);
        const bool due = e.loaded && fixed != held && !LookSwapped(side_);
        bool found = false;
        bool enabled = false;
        QVERIFY2(window_->ContextMenu(side + 1, cell.x(), cell.y(), QString("Fix checksums of side %1").arg(side + 1), &enabled,
                                      nullptr, &found) &&
                     found,
                 qPrintable(Where() + ": no checksum entry in the context menu"));
        QVERIFY2(enabled == due, qPrintable(Where() + QString(": the fix is %1 but should be %2")
                                                          .arg(enabled ? "offered" : "not offered")
                                                          .arg(due ? "offered" : "not offered")));
        if (!enabled)
            return;
        Change(side, QByteArray(reinterpret_cast<const char*>(fixed.data()), int(fixed.size())));
        ++fixes_;
        if (Pick(2) == 0) {
            const QString fix = action_;
            DoHistory(side, false);
            action_ = fix + ", then " + action_;
        }
    }

    void DoOrganization()
    {
        const int item = 1 - Form()->OrgItemIndex();
        action_ = QString("organization item %1").arg(item);
        window_->SetOrganization(item);
        for (Expected& e : side_)
            ShownAgain(e);
    }

    // Another item of the Series box, reached by Up and Down presses, each of which chooses
    // the item it lands on, or by Home or End.
    void DoSeries()
    {
        const int items = int(SeriesItems().size());
        const int item = (series_ + 1 + Pick(items - 1)) % items;
        const bool jump = (item == 0 || item == items - 1) && Pick(3) == 0;
        action_ = QString("series item %1 from %2%3").arg(item).arg(series_).arg(jump ? (item == 0 ? " by Home" : " by End") : "");
        if (jump) {
            QTest::keyClick(Form()->Series, item == 0 ? Qt::Key_Home : Qt::Key_End);
        } else {
            for (int at = series_; at != item; at += item > at ? 1 : -1)
                QTest::keyClick(Form()->Series, item > series_ ? Qt::Key_Down : Qt::Key_Up);
        }
        series_ = item;
        // A cleared side's chip box stays blank until its data show again.
        for (Expected& e : side_)
            e.kind = e.cleared ? QString() : KindOf(e.bytes.size());
        QVERIFY2(Form()->Series->currentIndex() == series_ && Form()->Series->currentText() == SeriesItems()[series_],
                 qPrintable(Where() + QString(": the Series box shows item %1, \"%2\"")
                                          .arg(Form()->Series->currentIndex()).arg(Form()->Series->currentText())));
    }

    void DoScroll()
    {
        const int position = 1 + Pick(RowsOf(side_));
        action_ = QString("scroll bar to %1").arg(position);
        // The grids follow a move of the bar; setting the position it already has moves nothing.
        const bool moves = Form()->scrBar1->value() != position;
        Form()->scrBar1->setValue(position);
        for (int side : {0, 1})
            QVERIFY2(!moves || Grid(side)->Row() == position, qPrintable(Where() + ": a grid did not follow the scroll bar"));
    }

    // ------------------------------------------------------------ the checks

    // The scroll bar's tooltip states what the record counts: how many cells differ, and in
    // how many rows.
    void CheckCount(const Expectation& x)
    {
        const QString summary = Form()->scrBar1->Summary().section('\n', 0, 0);
        const Expected& left = side_[0];
        const Expected& right = side_[1];
        const auto fail = [&](const QString& why) {
            return qPrintable(Where() + QString(": the count says \"%1\"; %2 (%3 cells, %4 rows)")
                                            .arg(summary, why).arg(x.differing.size()).arg(x.markedRows.size()));
        };
        if (!left.loaded || !right.loaded) {
            const QString want = !left.loaded && !right.loaded ? "Open a dump on each side to compare them."
                                 : !left.loaded                ? "Open a dump on the left side to compare."
                                                               : "Open a dump on the right side to compare.";
            QVERIFY2(summary == want, fail("expected \"" + want + "\""));
            return;
        }
        if (x.differing.isEmpty()) {
            QVERIFY2(summary == "The loaded data are identical.", fail("nothing differs"));
            return;
        }
        static const QRegularExpression counted("^(\\d+) (byte|word)s? differs? in (\\d+) rows?\\.$");
        const QRegularExpressionMatch match = counted.match(summary);
        QVERIFY2(match.hasMatch(), fail("not a count"));
        QVERIFY2(match.captured(1).toInt() == x.differing.size() && match.captured(3).toInt() == x.markedRows.size(),
                 fail("the count is wrong"));
        QVERIFY2(match.captured(2) == (x.organization == org8 ? "byte" : "word"), fail("the wrong unit"));
    }

    // The values of the scroll bar whose tick should be painted: those of every band of the
    // groove that stands for a row the record finds a mark in. A band is one row, or where
    // the rows outnumber the groove's pixel rows, the rows of one pixel row; the bands must
    // cover the bar's range in order, each row once.
    QList<int> DueTicks(const Expectation& x, bool* banded)
    {
        const TMarkedScrollBar* bar = Form()->scrBar1;
        QVector<bool> markedRow(x.rows + 2, false);
        for (int row : x.markedRows)
            markedRow[row] = true;
        QList<int> due;
        int next = bar->minimum();
        const int bands = bar->Bands();
        for (int band = 0; band < bands; ++band) {
            const QPair<int, int> values = bar->BandValues(band);
            if (values.first != next || values.second < values.first) {
                QTest::qFail(qPrintable(Where() + QString(": band %1 of %2 stands for rows %3-%4, the band before it ended at %5")
                                                      .arg(band).arg(bands).arg(values.first).arg(values.second).arg(next - 1)),
                             __FILE__, __LINE__);
                return due;
            }
            next = values.second + 1;
            bool marked = false;
            for (int value = values.first; value <= values.second && !marked; ++value)
                marked = value >= 1 && value <= x.rows && markedRow[value];
            for (int value = values.first; marked && value <= values.second; ++value)
                due << value;
        }
        if (next != bar->maximum() + 1)
            QTest::qFail(qPrintable(Where() + QString(": the bands end at row %1, the bar at %2").arg(next - 1).arg(bar->maximum())),
                         __FILE__, __LINE__);
        *banded = bands < x.rows;
        return due;
    }

    // The data rows, from 0, to look at after this action: all of them in the run on the
    // classic chips' sizes. In the large run, all of them every FullCheckEvery actions and
    // at the end, and otherwise the rows whose bytes the action changed on either side (both
    // grids' marks follow them), the rows in view, the first and the last, the rows where
    // either side's data end, and a random sample; a sample four times as large where the
    // action changed every cell at once (an open, CLEAR, the organization).
    static constexpr int FullCheckEvery = 5;
    static constexpr int LargeSteps = 3000;
    QVector<int> RowsToCheck(const Expectation& x)
    {
        QVector<int> all(x.rows);
        std::iota(all.begin(), all.end(), 0);
        if (!large_ || step_ % FullCheckEvery == 0 || step_ == steps_)
            return all;
        QVector<bool> look(x.rows, false);
        const auto add = [&](int row) {
            if (row >= 0 && row < x.rows)
                look[row] = true;
        };
        bool everything = x.organization != checked_.organization;
        for (int side : {0, 1}) {
            const Expected& now = side_[side];
            const Expected& before = checked_.sides[side];
            if (now.Shows() != before.Shows() || now.loaded != before.loaded || now.bytes.size() != before.bytes.size()) {
                everything = true;
            } else {
                for (int i = 0; i < now.bytes.size(); ++i)
                    if (now.bytes[i] != before.bytes[i])
                        add(i / BytesPerRow);
            }
            if (now.loaded) {
                add((int(now.bytes.size()) - 1) / BytesPerRow);
                add(int(now.bytes.size()) / BytesPerRow);
            }
        }
        for (int side : {0, 1}) {
            TStringGrid* grid = Grid(side);
            const int top = grid->rowAt(0);
            int bottom = grid->rowAt(grid->viewport()->height() - 1);
            if (bottom < 0)
                bottom = x.rows - 1;
            for (int row = qMax(top, 0); row <= bottom; ++row)
                add(row);
        }
        add(0);
        add(x.rows - 1);
        for (int n = everything ? 128 : 32; n > 0; --n)
            add(Pick(x.rows));
        QVector<int> rows;
        for (int row = 0; row < x.rows; ++row)
            if (look[row])
                rows << row;
        ++sampledChecks_;
        sampledRows_ += rows.size();
        return rows;
    }

    // While the list shows, it lists every run the record finds, in order, under the title
    // that counts them; it is hidden otherwise.
    void CheckList(const Expectation& x)
    {
        QVERIFY2(DifferencePanelOf(Form())->isVisible() == listShown_,
                 qPrintable(Where() + QString(": the list is %1").arg(DifferencePanelOf(Form())->isVisible() ? "shown" : "hidden")));
        if (!listShown_)
            return;
        // The list is rebuilt once the events of a change are handled.
        QCoreApplication::processEvents();
        const QList<QPair<int, int>> runs = Runs(x);
        const QString title = DifferencePanelOf(Form())->findChild<QLabel*>(QStringLiteral("differenceTitle"))->text();
        const QString dueTitle = !side_[0].loaded || !side_[1].loaded
                                     ? "Open a dump on each side to list their differences."
                                 : runs.isEmpty()    ? "No differences."
                                 : runs.size() == 1 ? "1 differing range"
                                                     : QString("%1 differing ranges").arg(runs.size());
        QVERIFY2(title == dueTitle, qPrintable(Where() + QString(": the list's title is \"%1\", expected \"%2\"").arg(title, dueTitle)));
        const int rows = List()->model()->rowCount();
        for (int row = 0; row < qMin(rows, int(runs.size())); ++row) {
            const QStringList due = DueListRow(runs[row], x);
            const QStringList shown = ListRow(row);
            if (shown != due)
                QFAIL(qPrintable(Where() + QString(": row %1 of the list shows \"%2\", expected \"%3\"")
                                               .arg(row).arg(shown.join('|'), due.join('|'))));
        }
        QVERIFY2(rows == runs.size(), qPrintable(Where() + QString(": the list has %1 rows, the record %2 runs").arg(rows).arg(runs.size())));
        ++listChecks_;
    }

    // While the text columns show, the current row of each side's, and another row, show the
    // record's characters of the row and mark those of its bytes in differing cells.
    void CheckTextColumns(const Expectation& x)
    {
        for (int side : {0, 1}) {
            auto* column = static_cast<TTextColumn*>(side == 0 ? TextColumnOf(Form(), 0) : TextColumnOf(Form(), 1));
            QVERIFY2(column->isVisible() == textShown_,
                     qPrintable(Where() + QString(": text column %1 is %2").arg(side + 1).arg(column->isVisible() ? "shown" : "hidden")));
            if (!textShown_)
                continue;
            for (int row : {Grid(side)->Row(), 1 + Pick(x.rows)}) {
                const QString text = column->Text(row);
                const QString due = RowText(side_[side], row - 1);
                QVERIFY2(text == due, qPrintable(Where() + QString(": text column %1 shows \"%2\" in row %3, expected \"%4\"")
                                                           .arg(side + 1).arg(text).arg(row).arg(due)));
                for (int i = 0; i < due.size(); ++i) {
                    const int byte = (row - 1) * BytesPerRow + i;
                    const bool dueMark = x.marked[x.organization == org8 ? byte : byte / 2];
                    QVERIFY2(column->Marked(row, i) == dueMark,
                             qPrintable(Where() + QString(": character %1 of row %2 of text column %3 is %4")
                                                      .arg(i).arg(row).arg(side + 1).arg(dueMark ? "not marked" : "marked")));
                }
            }
        }
        textChecks_ += textShown_ ? 1 : 0;
    }

    // The window shows exactly what the record calls for on both sides.
    void Check()
    {
        QVERIFY2(dialogAnswer_.isEmpty(), qPrintable(Where() + ": an expected dialog did not open"));
        const TOrganization organization = Organization();
        const Expectation x = Expect(side_, organization);
        const int cols = DataCols(organization);
        // The bar stands for the rows there are, and the grids stand where it does.
        TMarkedScrollBar* bar = Form()->scrBar1;
        QVERIFY2(bar->minimum() == 1 && bar->maximum() == x.rows,
                 qPrintable(Where() + QString(": the scroll bar goes from %1 to %2, the record has %3 rows")
                                          .arg(bar->minimum()).arg(bar->maximum()).arg(x.rows)));
        mostRows_ = qMax(mostRows_, x.rows);
        const QVector<int> rows = RowsToCheck(x);
        for (int side : {0, 1}) {
            const Expected& e = side_[side];
            const TDumpSlot& dump = Form()->Dump(side);
            QVERIFY2(dump.Loaded() == e.loaded, qPrintable(Where() + ": loaded flag"));
            if (e.loaded) {
                const QByteArray holds = HeldBytes(dump);
                int first = 0;
                while (first < qMin(holds.size(), e.bytes.size()) && holds[first] == e.bytes[first])
                    ++first;
                int last = qMin(holds.size(), e.bytes.size()) - 1;
                while (last > first && holds[last] == e.bytes[last])
                    --last;
                QVERIFY2(holds == e.bytes, qPrintable(Where() + QString(": side %1 holds %2 bytes, byte %3 is %4; expected %5 bytes, %6 (the last that differs: %7)")
                                                                   .arg(side + 1).arg(holds.size()).arg(first)
                                                                   .arg(uint8_t(first < holds.size() ? holds[first] : 0), 2, 16, QChar('0'))
                                                                   .arg(e.bytes.size())
                                                                   .arg(uint8_t(first < e.bytes.size() ? e.bytes[first] : 0), 2, 16, QChar('0'))
                                                                   .arg(last)));
                QVERIFY2(dump.Blanked() == e.cleared, qPrintable(Where() + QString(": side %1 blanked %2").arg(side + 1).arg(dump.Blanked())));
                QVERIFY2(dump.CanUndo() == !e.undo.isEmpty() && dump.CanRedo() == !e.redo.isEmpty(),
                         qPrintable(Where() + QString(": side %1 can undo %2, redo %3; the record holds %4 and %5 steps")
                                                  .arg(side + 1).arg(dump.CanUndo()).arg(dump.CanRedo())
                                                  .arg(e.undo.size()).arg(e.redo.size())));
            }
            const QLabel* kind = side == 0 ? Form()->Kind1 : Form()->Kind2;
            QVERIFY2(kind->text() == e.kind, qPrintable(Where() + ": kind label " + kind->text() + ", expected " + e.kind));
            if (e.loaded) {
                const QLabel* info = side == 0 ? Form()->Info1 : Form()->Info2;
                // A long path is shortened in the line and shown whole in the tooltip.
                const QString shown = info->text().section('\n', 0, 0);
                const int quote = qMax(shown.lastIndexOf("\" open: "), shown.lastIndexOf("\" saved: "));
                const QString whole = "\"" + info->toolTip().section('\n', 0, 0) + shown.mid(quote);
                QVERIFY2(quote > 0 && whole.startsWith(e.info), qPrintable(Where() + ": status " + shown));
                // The second line tells whether the dump is recognised and whether a checksum is
                // wrong; the tooltip holds it whole where the line is cut short.
                const ref::Bytes held(e.bytes.begin(), e.bytes.end());
                const QString verdict = info->toolTip().section('\n', 1);
                QVERIFY2(verdict.isEmpty() == !ref::Recognised(held) &&
                             verdict.contains("wrong") == (ref::Fixed(held) != held),
                         qPrintable(Where() + ": checksum verdict " + verdict));
            }
        }
        // What each side holds is known right, before what its grid shows is looked at.
        for (int side : {0, 1}) {
            const Expected& e = side_[side];
            TStringGrid* grid = Grid(side);
            QVERIFY2(grid->ColCount() == cols + 1 && grid->RowCount() == x.rows + 1,
                     qPrintable(Where() + QString(": side %1 has %2 columns and %3 rows, expected %4 and %5")
                                              .arg(side + 1).arg(grid->ColCount()).arg(grid->RowCount()).arg(cols + 1).arg(x.rows + 1)));
            // The data cells in one pass over the model: each one's text, and its mark.
            const TDumpTableModel* model = grid->Model();
            for (int row : rows)
                for (int col = 0; col < cols; ++col) {
                    const int address = row * cols + col;
                    const QModelIndex index = model->index(row, col);
                    const QString shown = model->data(index, Qt::DisplayRole).toString();
                    const QString due = e.Text(organization, address);
                    if (shown != due)
                        QFAIL(qPrintable(Where() + QString(": side %1 cell (%2,%3) shows \"%4\", expected \"%5\"")
                                                       .arg(side + 1).arg(col + 1).arg(row + 1).arg(shown, due)));
                    const QVariant colour = model->data(index, Qt::ForegroundRole);
                    const bool marked = colour.isValid() && colour.value<QColor>() == MarkRed;
                    if (marked != x.marked[address] || (colour.isValid() && !marked))
                        QFAIL(qPrintable(Where() + QString(": side %1 cell (%2,%3) \"%4\" against \"%5\" is %6")
                                                       .arg(side + 1).arg(col + 1).arg(row + 1)
                                                       .arg(shown, side_[1 - side].Text(organization, address))
                                                       .arg(marked ? "marked" : colour.isValid() ? "coloured" : "not marked")));
                }
            // A cell's tooltip tells its value and the other side's, and nothing where the
            // cell shows none: a cell anywhere, and under 16-bit the odd last byte's cell of
            // either side, which is told as the byte it holds.
            for (const int address : {Pick(x.Cells()), side_[0].OddCell(organization), side_[1].OddCell(organization)}) {
                if (address < 0 || address >= x.Cells())
                    continue;
                const QString tip = model->data(model->index(address / cols, address % cols), Qt::ToolTipRole).toString();
                const QString due = CellToolTip(side_, side, organization, address);
                QVERIFY2(tip == due, qPrintable(Where() + QString(": the tooltip of side %1 at %2 is \"%3\", expected \"%4\"")
                                                       .arg(side + 1).arg(address).arg(tip, due)));
            }
        }
        CheckCount(x);
        if (QTest::currentTestFailed())
            return;
        // The ticks the bar paints: those of the rows the record finds marks in, or where
        // the rows outnumber the groove's pixel rows, of the bands holding them.
        bool banded = false;
        const QList<int> due = DueTicks(x, &banded);
        if (QTest::currentTestFailed())
            return;
        const QList<int> ticks = BarTicks(bar);
        QVERIFY2(ticks == due, qPrintable(Where() + QString(": ticks at %1 rows (first %2), expected %3 (first %4), of %5 marked rows")
                                                  .arg(ticks.size()).arg(ticks.value(0)).arg(due.size()).arg(due.value(0))
                                                  .arg(x.markedRows.size())));
        bandedChecks_ += banded ? 1 : 0;
        mostDiffering_ = qMax(mostDiffering_, int(x.differing.size()));
        CheckList(x);
        if (QTest::currentTestFailed())
            return;
        CheckTextColumns(x);
        if (QTest::currentTestFailed())
            return;
        checked_.organization = organization;
        for (int side : {0, 1})
            checked_.sides[side] = side_[side];
    }

private slots:
    void initTestCase()
    {
        seed_ = qEnvironmentVariableIsSet("TARVANE_SEED") ? qEnvironmentVariableIntValue("TARVANE_SEED") : 20261215u;
        random_.seed(seed_);
        large_ = qEnvironmentVariable("TARVANE_LONG_USE_SIZES") == QLatin1String("large");
        qInfo("seed %u, %s", seed_, large_ ? "dumps around 64 KiB" : "dumps of the classic chips' sizes");
        connect(&answerer_, &QTimer::timeout, this, [this] { Answer(); });
        answerer_.start(2);
    }

    void init()
    {
        // The text columns are remembered from one run to the next: this one opens without.
        QSettings().remove(TextColumnKey);
        window_ = std::make_unique<TestWindow>();
        for (Expected& e : side_)
            e = Expected();
        lastFound_ = FoundAt();
        listShown_ = false;
        textShown_ = false;
        series_ = 0;
        QCOMPARE(Form()->Series->count(), int(SeriesItems().size()));
        for (int item = 0; item < Form()->Series->count(); ++item)
            QCOMPARE(Form()->Series->itemText(item), SeriesItems()[item]);
        QCOMPARE(Form()->Series->currentIndex(), series_);
        // Dumps of the sizes a technician meets, the odd ones between, and longer than a chip;
        // in the large run, of the larger I2C and SPI chips and about them.
        std::mt19937 content(seed_);
        const QList<int> sizes = large_ ? QList<int>{0, 1, 16, 2048, 4096, 8192, 16384, 32768, 65535, 65536, 65537, 70000}
                                        : QList<int>{0, 1, 15, 16, 127, 128, 129, 255, 256, 512, 1023, 1024, 2047, 2048, 2049, 3000};
        for (int size : sizes) {
            QByteArray data(size, '\0');
            for (char& c : data)
                c = char(content() & 0xFF);
            fixtures_ << window_->Dump(QString("dump-%1.bin").arg(size), data);
        }
        // Dumps with checksums, most of them patched without the checksum following.
        const std::pair<const char*, ref::Bytes> checked[] = {
            {"edid-256", ref::Edid(256, 1, seed_)}, {"edid-512", ref::Edid(512, 5, seed_)},
            {"sdram-128", ref::SpdSum(128, 0x04, seed_)}, {"ddr3-256", ref::Ddr3(256, false, seed_)},
            {"ddr3-bit7-256", ref::Ddr3(256, true, seed_)}, {"ddr4-512", ref::Ddr4(512, seed_)},
            {"bridge-128", ref::Bridge(128, seed_)}, {"bridge-256", ref::Bridge(256, seed_)},
        };
        for (const auto& [name, data] : checked) {
            QByteArray bytes(reinterpret_cast<const char*>(data.data()), int(data.size()));
            if (content() % 4 != 0)
                bytes[int(8 + content() % 110)] = char(content() & 0xFF);
            fixtures_ << window_->Dump(QString("%1.bin").arg(name), bytes);
        }
        // A dump much like another, differing in a few bytes.
        const int like = large_ ? 65536 : 2048;
        QByteArray similar = ReadFile(window_->Path(QString("dump-%1.bin").arg(like)));
        for (int i = 0; i < 20; ++i)
            similar[int(content() % like)] = char(content() & 0xFF);
        fixtures_ << window_->Dump(QString("dump-%1-b.bin").arg(like), similar);
        // A file one byte longer than any dump: refused whole. Sparse, so it costs no disk.
        tooLong_ = window_->Path("too-long.bin");
        {
            QFile file(tooLong_);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(MaxDumpBytes) + 1));
        }
        fixtures_ << tooLong_;
        // The same dumps as programmer software writes them: from address 0, from an offset
        // (with Intel HEX's segment or linear address records, S2 or S3 records), with
        // cells left out, and with a hole at the start, where the dump then starts.
        struct Made {
            const char* from;
            const char* name;
            const char* options;
            quint64 start;  // the lowest address the load file gives
            int first;      // the bytes of from it gives: first to last, but for the hole
            int last;
            int hole;       // the bytes left out from first + hole on, holeBytes of them
            int holeBytes;
        };
        static const std::vector<Made> large = {{"dump-65537.bin", "dump-65537.hex", "-binary -o %2 -intel", 0, 0, 65537, 0, 0},
                                 {"dump-65536-b.bin", "dump-65536-b-s2.srec", "-binary -o %2 -motorola -address-length=3", 0, 0, 65536, 0, 0},
                                 {"dump-65536-b.bin", "dump-65536-b-s3.mot", "-binary -offset 0x200000 -o %2 -motorola -address-length=4",
                                  0x200000, 0, 65536, 0, 0},
                                 {"dump-32768.bin", "dump-32768-at-10000.hex", "-binary -offset 0x10000 -o %2 -intel", 0x10000, 0, 32768, 0, 0},
                                 {"dump-65536.bin", "holes-65536.hex", "-binary -crop 0x100 0x3000 0x3400 0x10000 -o %2 -intel",
                                  0x100, 0x100, 0x10000, 0x2F00, 0x400}};
        static const std::vector<Made> classic = {{"dump-16.bin", "dump-16.hex", "-binary -o %2 -intel", 0, 0, 16, 0, 0},
                                 {"dump-129.bin", "dump-129.s19", "-binary -o %2 -motorola", 0, 0, 129, 0, 0},
                                 {"dump-2048-b.bin", "dump-2048-b.srec", "-binary -o %2 -motorola -address-length=3", 0, 0, 2048, 0, 0},
                                 {"dump-3000.bin", "dump-3000.hex", "-binary -o %2 -intel", 0, 0, 3000, 0, 0},
                                 {"dump-256.bin", "holes-256.hex", "-binary -crop 0 0x30 0x50 0x100 -o %2 -intel", 0, 0, 256, 0x30, 0x20},
                                 {"dump-512.bin", "dump-512-at-10000.hex", "-binary -offset 0x10000 -o %2 -intel", 0x10000, 0, 512, 0, 0},
                                 {"dump-256.bin", "start-hole-256.s19", "-binary -crop 0x40 0x100 -o %2 -motorola", 0x40, 0x40, 256, 0, 0}};
        for (const Made& m : large_ ? large : classic) {
            QProcess srecCat;
            srecCat.setWorkingDirectory(window_->Path(QString()));
            srecCat.startCommand(QStringLiteral(SREC_CAT " %1 ").arg(m.from) + QString::fromLatin1(m.options).arg(m.name));
            QVERIFY(srecCat.waitForFinished(30000) && srecCat.exitCode() == 0);
            QByteArray bytes = ReadFile(window_->Path(m.from)).mid(m.first, m.last - m.first);
            QCOMPARE(bytes.size(), m.last - m.first);
            if (m.holeBytes > 0)
                bytes.replace(m.hole, m.holeBytes, QByteArray(m.holeBytes, char(0xFF)));
            fixtures_ << window_->Path(m.name);
            loadFiles_.insert(window_->Path(m.name), bytes);
            loadStarts_.insert(window_->Path(m.name), m.start);
            loadFilled_.insert(window_->Path(m.name), m.holeBytes);
        }
        fifo_ = window_->Path("pipe.bin");
#ifdef _WIN32
        // Windows has no FIFO: a folder by a dump's name is refused as it is.
        QVERIFY(QDir().mkdir(fifo_));
#else
        QVERIFY(::mkfifo(fifo_.toLocal8Bit().constData(), 0600) == 0);
#endif
    }

    void cleanup()
    {
        window_.reset();
        QSettings().remove(TextColumnKey);
        fixtures_.clear();
        loadFiles_.clear();
        loadStarts_.clear();
        loadFilled_.clear();
    }

    void randomUserActions()
    {
        // The large run's actions are dearer: an open reads and paints 64 KiB, and the record
        // works out every mark of thousands of rows after each.
        steps_ = qEnvironmentVariableIsSet("TARVANE_STEPS") ? qEnvironmentVariableIntValue("TARVANE_STEPS") : large_ ? LargeSteps : 3000;
        const int steps = steps_;
        // How often each action comes, out of the sum of the weights.
        const std::pair<int, std::function<void(int)>> actions[] = {
            {24, [this](int side) { DoTyping(side); }},
            {6, [this](int side) { DoTypingAlongRow(side); }},
            {5, [this](int side) { DoPaste(side); }},
            {3, [this](int side) { DoPasteListing(side); }},
            {2, [this](int side) { DoSwap(side); }},
            {4, [this](int side) {
                 action_ = "click a cell";
                 ClickSomeCell(side);
                 QVERIFY2(QApplication::focusWidget() == Grid(side), qPrintable(Where() + ": the click missed the grid"));
             }},
            {6, [this](int side) { DoOpen(side, fixtures_[Pick(fixtures_.size())], false); }},
            {1, [this](int side) { DoOpen(side, fifo_, false); }},
            {3, [this](int side) { DoOpen(side, Pick(6) == 0 ? fifo_ : fixtures_[Pick(fixtures_.size())], true); }},
            {2, [this](int side) { DoCancelledOpen(side); }},
            {5, [this](int side) { DoSave(side); }},
            {4, [this](int side) { DoClear(side); }},
            {6, [this](int) { DoOrganization(); }},
            {2, [this](int) { DoSeries(); }},
            {2, [this](int side) { DoRewriteOnDisk(side); }},
            {3, [this](int) { DoScroll(); }},
            {3, [this](int side) { DoFixChecksums(side); }},
            // Redo mostly where there is something to redo: any change since an undo ends that.
            {9, [this](int side) { DoHistory(side, (!side_[side].redo.isEmpty() && Pick(2) == 0) || Pick(6) == 0); }},
            {4, [this](int side) { DoTake(side); }},
            {4, [this](int side) { DoCopy(side); }},
            {4, [this](int side) { DoJump(side); }},
            {4, [this](int side) { DoGoTo(side); }},
            {5, [this](int side) { DoFind(side); }},
            {4, [this](int side) { DoDifferenceList(side); }},
            {2, [this](int side) { DoSaveDifferences(side); }},
            {2, [this](int side) { DoTextColumns(side); }},
        };
        int total = 0;
        for (const auto& action : actions)
            total += action.first;
        QElapsedTimer clock;
        clock.start();
        for (step_ = 1; step_ <= steps; ++step_) {
            const int side = Pick(2);
            // Until both sides have been opened, a report is asked for more often, where it
            // must not come.
            int roll = !side_[0].loaded || !side_[1].loaded ? Pick(total + total / 8) : Pick(total);
            if (roll >= total)
                DoSaveDifferences(side);
            for (const auto& action : actions) {
                if (roll < action.first) {
                    action.second(side);
                    break;
                }
                roll -= action.first;
            }
            if (QTest::currentTestFailed())
                return;
            window_->Reactivate();
            if (qEnvironmentVariableIsSet("TARVANE_TRACE"))
                fprintf(stderr, "%d %s\n", step_, qPrintable(action_));
            Check();
            if (QTest::currentTestFailed())
                return;
            // Now and then the ticks as the window shows them, off its own pixels.
            if (step_ % 50 == 0 || step_ == steps) {
                bool banded = false;
                const QList<int> due = DueTicks(Expect(side_, Organization()), &banded);
                // On a loaded machine the window may paint a little later than the wait in
                // PaintedTicks: it has a while to show them.
                QList<int> painted;
                QTRY_VERIFY2_WITH_TIMEOUT((painted = PaintedTicks(Form())) == due,
                                          qPrintable(Where() + QString(": the window shows %1 ticks, expected %2")
                                                                   .arg(painted.size()).arg(due.size())),
                                          2000);
                ++paintedChecks_;
            }
        }
        qInfo("seed %u: %d actions in %.1f s, %d opens (%d refused, %d of them too long, %d of load files, %d of them starting above 0, %d by a drop), %d saves checked "
              "on disk, %d entries stored, %d pastes (%d refused, %d in a cell editor), %d pastes of hex-dump listings "
              "(%d refused), %d of either reaching the odd last byte's cell of the word view (%d refused), %d swaps, %d checksum fixes, "
              "%d reloads of a file written on disk (%d refused), %d clears, %d undos and %d redos (%d with nothing to do), "
              "%d takes (%d not offered), %d copies (%d of nothing, %d with the odd last byte's cell), %d jumps to a difference (%d with none), "
              "at most %d cells differing, at most %d rows, the ticks checked %d times where a tick stands for several rows, "
              "the window's ticks checked %d times, %d checks of a sample of %.0f rows on average, %lld messages",
              seed_, steps, clock.elapsed() / 1000.0, opens_, failedOpens_, tooLongOpens_, loadFileOpens_, startAddressOpens_, drops_, saves_, stored_,
              pasted_, refusedPastes_, editorPastes_, listingPastes_, refusedListingPastes_, oddCellPastes_, refusedOddCellPastes_, swaps_, fixes_, reloads_, refusedReloads_, clears_, undos_, redos_, idleHistoryKeys_,
              takes_, refusedTakes_, copies_, emptyCopies_, oddCellCopies_, jumps_, idleJumps_, mostDiffering_, mostRows_, bandedChecks_, paintedChecks_,
              sampledChecks_, sampledChecks_ > 0 ? double(sampledRows_) / sampledChecks_ : 0.0,
              static_cast<long long>(messages_.size()));
        qInfo("seed %u: %d runs of cells selected by Shift+click, %d by a drag, %d by Shift and the arrows, %d of all "
              "selections running on across rows",
              seed_, shiftClickRuns_, dragRuns_, keyRuns_, runsAcrossRows_);
        qInfo("seed %u: %d go-tos (%d refused, %d after Tab), %d matches found (%d round the end), %d searches not found, %d searches "
              "from a grid with the find bar closed, %d entries stored where a go-to or a search left the keys",
              seed_, goTos_, refusedGoTos_, goTosAfterTab_, found_, wrappedFinds_, notFound_, gridFinds_, foundEntries_);
        qInfo("seed %u: the list of differences shown %d times and hidden %d (%d of them handing the keys back), checked whole "
              "after %d actions, %d rows picked by a click and %d by Return (%d times with none to pick), %d entries stored "
              "where a pick left the keys; %d text reports checked (%lld lines, at most %d), %d refused with a side unopened; "
              "the text columns toggled %d times, checked after %d actions",
              seed_, listShows_, listHides_, keysByHiding_, listChecks_, listClicks_, listReturns_, emptyLists_, listEntries_,
              reports_, static_cast<long long>(reportLines_), mostReportLines_, refusedReports_, textToggles_, textChecks_);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    LongUseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_long_use.moc"
