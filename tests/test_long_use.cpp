// Long use of the real window: a seeded random run of several thousand user actions, with
// the window's state checked against an independent record of each side after every one.
// TARVANE_SEED and TARVANE_STEPS override the seed and the number of actions.

#include <cstdio>
#include <random>

#include <sys/stat.h>

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QWindow>
#include <QtTest/QtTest>

#include "ChecksumReference.h"
#include "ChipKind.h"
#include "GridLayout.h"
#include "MarkedScrollBar.h"
#include "WindowDriver.h"

namespace {

const QColor MarkRed(255, 0, 0);

// What a side should hold, kept by the test from what it did, not read from the program.
struct Expected {
    QByteArray bytes;
    bool loaded = false;
    bool cleared = false;  // CLEAR blanked the grid and nothing has filled it since
    QString kind;          // the kind label's text
    QString info;          // the status text
    QString file;          // the file the side stands for: last opened or saved to
};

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
    QStringList fixtures_;
    // Load files made by srec_cat from some of the fixtures, with the bytes each should open to.
    QHash<QString, QByteArray> loadFiles_;
    QString fifo_;
    int saves_ = 0;
    int opens_ = 0;
    int failedOpens_ = 0;
    int loadFileOpens_ = 0;
    int stored_ = 0;
    int pasted_ = 0;
    int refusedPastes_ = 0;
    int swaps_ = 0;
    int editorPastes_ = 0;
    int fixes_ = 0;
    int reloads_ = 0;

    // What the next file dialog is to do: a path to choose, or empty to cancel it.
    QString dialogAnswer_;
    QStringList messages_;
    QTimer answerer_;

    TForm1* Form() const { return window_->Form(); }
    TStringGrid* Grid(int side) const { return window_->Grid(side + 1); }
    TDumpSlot& Slot(int side) const { return side == 0 ? Slot1 : Slot2; }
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
        answerer_.setProperty("busy", false);
    }

    // Closes any open editor the way a user does: by clicking another cell.
    void ClickSomeCell(int side)
    {
        TStringGrid* grid = Grid(side);
        // Only rows shown whole: a click on the half-shown last row would land below the grid.
        const int top = grid->rowAt(0);
        const int bottom = grid->rowAt(grid->viewport()->height() - grid->rowHeight(top));
        const int row = top + Pick(qMax(bottom, top) - top + 1) + 1;
        const int col = 1 + Pick(grid->ColCount() - 1);
        ClickCell(grid, col, row);
    }

    void DoTyping(int side)
    {
        TStringGrid* grid = Grid(side);
        ClickSomeCell(side);
        static const QString keys = QStringLiteral("0123456789abcdefABCDEFgzGZ .-/");
        QString text;
        for (int n = 1 + Pick(5); n > 0; --n)
            text += keys[Pick(keys.size())];
        action_ = QString("type \"%1\" on side %2 at (%3,%4)").arg(text).arg(side + 1).arg(grid->Col()).arg(grid->Row());

        const TOrganization organization = Organization();
        const int address = CellAddress(organization, grid->Col(), grid->Row());
        const int width = organization == org8 ? 2 : 4;
        const int cells = organization == org8 ? side_[side].bytes.size() : side_[side].bytes.size() / 2;
        TypeKeys(text);

        // The entry counts once the editor holds all its digits; other keys are refused.
        QString digits;
        for (QChar c : text)
            if (QStringLiteral("0123456789abcdefABCDEF").contains(c))
                digits += c;
        if (side_[side].loaded && address < cells && digits.size() >= width) {
            const uint value = digits.left(width).toUInt(nullptr, 16);
            if (organization == org8) {
                side_[side].bytes[address] = char(value);
            } else {
                side_[side].bytes[2 * address] = char(value >> 8);
                side_[side].bytes[2 * address + 1] = char(value & 0xFF);
            }
            ++stored_;
        }
        // Typing never writes into a cell that shows nothing, so a cleared grid stays cleared
        // but for the cell typed into, which the checks allow.
    }

    // Hex text on the clipboard in one of the forms a paste takes, now and then with a fault
    // that refuses it; Ctrl+V on a cell of the side.
    void DoPaste(int side)
    {
        TStringGrid* grid = Grid(side);
        // Now and then straight into the cell editor that typing left open on the side.
        QWidget* focus = QApplication::focusWidget();
        const bool inEditor = qobject_cast<QLineEdit*>(focus) && focus->parentWidget() == grid->viewport();
        if (!inEditor || Pick(2) == 0)
            ClickSomeCell(side);
        Expected& e = side_[side];
        const TOrganization organization = Organization();
        const int width = organization == org8 ? 2 : 4;
        const int address = CellAddress(organization, grid->Col(), grid->Row());
        const int cells = organization == org8 ? e.bytes.size() : e.bytes.size() / 2;
        QList<uint> values;
        for (int n = 1 + Pick(Pick(4) == 0 ? 40 : 8); n > 0; --n)
            values << uint(Pick(1 << (4 * width)));
        const int form = Pick(6);
        const int fault = Pick(8) == 0 ? 1 + Pick(3) : 0;  // a stray letter, a short value, a wide value
        const int faulty = Pick(values.size());
        QStringList written;
        for (int k = 0; k < values.size(); ++k) {
            QString digits = QString("%1").arg(values[k], width, 16, QChar('0'));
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

        if (!e.loaded || fault != 0 || address >= cells || address + values.size() > cells) {
            ++refusedPastes_;
            return;
        }
        const QByteArray before = e.bytes;
        for (int k = 0; k < values.size(); ++k) {
            if (organization == org8) {
                e.bytes[address + k] = char(values[k]);
            } else {
                e.bytes[2 * (address + k)] = char(values[k] >> 8);
                e.bytes[2 * (address + k) + 1] = char(values[k] & 0xFF);
            }
        }
        if (e.bytes != before)
            e.cleared = false;
        ++pasted_;
    }

    // "Swap byte pairs of side N" from the table's context menu.
    void DoSwap(int side)
    {
        TStringGrid* grid = Grid(side);
        ClickSomeCell(side);
        action_ = QString("swap byte pairs of side %1").arg(side + 1);
        Expected& e = side_[side];
        bool enabled = false;
        const QString item = QString("Swap byte pairs of side %1").arg(side + 1);
        ModalScript script;
        script.Then([item, &enabled](QWidget* modal) {
            auto* menu = qobject_cast<QMenu*>(modal);
            if (!menu)
                return false;
            for (QAction* action : menu->actions())
                if (action->text() == item && action->isEnabled()) {
                    enabled = true;
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return true;
                }
            menu->close();
            return true;
        });
        const QPoint at = grid->visualRect(grid->model()->index(grid->Row() - 1, grid->Col() - 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QVERIFY2(script.Done(), qPrintable(Where() + ": no context menu"));
        QVERIFY2(enabled == (e.loaded && e.bytes.size() >= 2), qPrintable(Where() + QString(": swap enabled %1").arg(enabled)));
        if (!enabled)
            return;
        const QByteArray before = e.bytes;
        for (int i = 0; i + 1 < e.bytes.size(); i += 2)
            std::swap(e.bytes[i], e.bytes[i + 1]);
        if (e.bytes != before)
            e.cleared = false;
        ++swaps_;
    }

    // A few entries along a row, each followed by Right (or Return and Right), all queued
    // at the window at once, as a paste tool or a fast typist delivers them.
    void DoTypingAlongRow(int side)
    {
        TStringGrid* grid = Grid(side);
        ClickSomeCell(side);
        const TOrganization organization = Organization();
        const int width = organization == org8 ? 2 : 4;
        const int cells = organization == org8 ? side_[side].bytes.size() : side_[side].bytes.size() / 2;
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
        for (int i = 0; i < count; ++i) {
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
            const int address = CellAddress(organization, first + i, row);
            if (side_[side].loaded && address < cells) {
                const uint value = entry.toUInt(nullptr, 16);
                if (organization == org8) {
                    side_[side].bytes[address] = char(value);
                } else {
                    side_[side].bytes[2 * address] = char(value >> 8);
                    side_[side].bytes[2 * address + 1] = char(value & 0xFF);
                }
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

    void DoOpen(int side, const QString& path)
    {
        Expected& e = side_[side];
        const bool bad = path == fifo_;
        action_ = QString("open %1 on side %2").arg(QFileInfo(path).fileName()).arg(side + 1);
        dialogAnswer_ = path;
        QTest::mouseClick(side == 0 ? Form()->Open1 : Form()->Open2, Qt::LeftButton);
        ++opens_;
        if (bad) {
            ++failedOpens_;
            return;
        }
        loadFileOpens_ += loadFiles_.contains(path) ? 1 : 0;
        e.bytes = loadFiles_.contains(path) ? loadFiles_.value(path) : ReadFile(path).left(MaxDumpBytes);
        e.loaded = true;
        e.cleared = false;
        e.kind = QString::fromStdString(ChipKindName(SeriesFromIndex(Form()->Series->currentIndex()), e.bytes.size()));
        e.info = "\"" + path + "\" open: " + QString::number(e.bytes.size()) + " byte read";
        e.file = path;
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
        QByteArray data(sizes[Pick(int(std::size(sizes)))], '\0');
        for (char& c : data)
            c = char(Pick(256));
        // A load file written over with raw bytes is a raw file from now on, for every later
        // open too; so that it reads as raw, it must not start as a record would.
        if (loadFiles_.remove(path) && !data.isEmpty() && (data[0] == ':' || data[0] == 'S'))
            data[0] = '\0';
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
        for (Expected& e : side_) {
            if (!changes || e.file != path)
                continue;
            e.bytes = data.left(MaxDumpBytes);
            e.loaded = true;
            e.cleared = false;
            e.kind = QString::fromStdString(ChipKindName(SeriesFromIndex(Form()->Series->currentIndex()), e.bytes.size()));
            e.info = "\"" + path + "\" open: " + QString::number(e.bytes.size()) + " byte read";
            ++reloads_;
        }
        // A reload clears the history: Ctrl+Z on a reloaded side changes nothing.
        if (!changes)
            return;
        Grid(side)->setFocus();
        QTest::keyClick(Grid(side), Qt::Key_Z, Qt::ControlModifier);
    }

    void DoCancelledOpen(int side)
    {
        Expected& e = side_[side];
        action_ = QString("cancel open on side %1").arg(side + 1);
        dialogAnswer_.clear();
        QTest::mouseClick(side == 0 ? Form()->Open1 : Form()->Open2, Qt::LeftButton);
        if (e.loaded) {
            e.cleared = false;
            e.kind = QString::fromStdString(ChipKindName(SeriesFromIndex(Form()->Series->currentIndex()), e.bytes.size()));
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
            // The side now stands for the file saved to.
            e.info = "\"" + path + "\" open: " + QString::number(e.bytes.size()) + " byte read";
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
    }

    // "Fix checksums of side N" from the context menu of a cell in view, and now and then
    // its undo at once. The expected bytes come from the test's own reading of the rules.
    void DoFixChecksums(int side)
    {
        ClickSomeCell(side);
        TStringGrid* grid = Grid(side);
        Expected& e = side_[side];
        const QString item = QString("Fix checksums of side %1").arg(side + 1);
        action_ = QString("fix checksums of side %1").arg(side + 1);
        const ref::Bytes held(e.bytes.begin(), e.bytes.end());
        const ref::Bytes fixed = ref::Fixed(held);
        const bool due = e.loaded && fixed != held;

        bool found = false;
        bool enabled = false;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* menu = qobject_cast<QMenu*>(modal);
            if (!menu)
                return false;
            for (QAction* action : menu->actions())
                if (action->text() == item) {
                    found = true;
                    enabled = action->isEnabled();
                    if (enabled) {
                        menu->setActiveAction(action);
                        QTest::keyClick(menu, Qt::Key_Return);
                        return true;
                    }
                }
            menu->close();
            return true;
        });
        const QPoint at = grid->visualRect(grid->model()->index(grid->Row() - 1, grid->Col() - 1)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QVERIFY2(script.Done() && found, qPrintable(Where() + ": no checksum entry in the context menu"));
        QVERIFY2(enabled == due, qPrintable(Where() + QString(": the fix is %1 but should be %2")
                                                          .arg(enabled ? "offered" : "not offered")
                                                          .arg(due ? "offered" : "not offered")));
        if (!enabled)
            return;
        e.bytes = QByteArray(reinterpret_cast<const char*>(fixed.data()), int(fixed.size()));
        e.cleared = false;
        ++fixes_;
        if (Pick(2) == 0) {
            action_ += ", then undo it";
            window_->Reactivate();
            grid->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            e.bytes = QByteArray(reinterpret_cast<const char*>(held.data()), int(held.size()));
        }
    }

    void DoOrganization()
    {
        const int item = 1 - Form()->OrgItemIndex();
        action_ = QString("organization item %1").arg(item);
        window_->SetOrganization(item);
        for (Expected& e : side_)
            e.cleared = false;
    }

    void DoSeries()
    {
        const bool down = Form()->Series->currentIndex() == 0;
        action_ = QString("series %1").arg(down ? "down" : "up");
        QTest::keyClick(Form()->Series, down ? Qt::Key_Down : Qt::Key_Up);
        const TSeries series = SeriesFromIndex(Form()->Series->currentIndex());
        for (Expected& e : side_)
            e.kind = QString::fromStdString(ChipKindName(series, e.bytes.size()));
    }

    void DoScroll()
    {
        const int position = 1 + Pick(128);
        action_ = QString("scroll bar to %1").arg(position);
        // The grids follow a move of the bar; setting the position it already has moves nothing.
        const bool moves = Form()->scrBar1->value() != position;
        Form()->scrBar1->setValue(position);
        for (int side : {0, 1})
            QVERIFY2(!moves || Grid(side)->Row() == position, qPrintable(Where() + ": a grid did not follow the scroll bar"));
    }

    // The window shows exactly what the test expects of both sides.
    void Check()
    {
        QVERIFY2(dialogAnswer_.isEmpty(), qPrintable(Where() + ": an expected dialog did not open"));
        const TOrganization organization = Organization();
        const TGridLayout layout = LayoutOf(organization);
        for (int side : {0, 1}) {
            const Expected& e = side_[side];
            const Expected& other = side_[1 - side];
            TDumpSlot& slot = Slot(side);
            QVERIFY2(slot.Loaded == e.loaded, qPrintable(Where() + ": loaded flag"));
            if (e.loaded) {
                const std::vector<unsigned char> held = DumpBytes(slot, organization);
                const QByteArray holds(reinterpret_cast<const char*>(held.data()), int(held.size()));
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
                QVERIFY2(DumpBytes(slot, org8) == DumpBytes(slot, org16), qPrintable(Where() + ": views disagree"));
            }
            const QLabel* kind = side == 0 ? Form()->Kind1 : Form()->Kind2;
            QVERIFY2(kind->text() == e.kind, qPrintable(Where() + ": kind label " + kind->text() + ", expected " + e.kind));
            if (e.loaded) {
                const QLabel* info = side == 0 ? Form()->Info1 : Form()->Info2;
                // A long path is shortened in the line and shown whole in the tooltip.
                const QString shown = info->text().section('\n', 0, 0);
                const int quote = shown.lastIndexOf("\" open: ");
                const QString whole = "\"" + info->toolTip() + shown.mid(quote);
                QVERIFY2(quote > 0 && whole.startsWith(e.info), qPrintable(Where() + ": status " + shown));
                // The second line tells whether the dump is recognised and whether a checksum is wrong.
                const ref::Bytes held(e.bytes.begin(), e.bytes.end());
                const QString verdict = info->text().section('\n', 1);
                QVERIFY2(verdict.isEmpty() == !ref::Recognised(held) &&
                             verdict.contains("wrong") == (ref::Fixed(held) != held),
                         qPrintable(Where() + ": checksum verdict " + verdict));
            }
            TStringGrid* grid = Grid(side);
            QVERIFY2(grid->ColCount() == layout.ColCount && grid->RowCount() == layout.RowCount,
                     qPrintable(Where() + ": layout"));
            for (int row = 1; row < layout.RowCount; ++row)
                for (int col = 1; col < layout.ColCount; ++col) {
                    const int address = CellAddress(organization, col, row);
                    const QString shown = grid->Cell(col, row);
                    const QString want = QString::fromStdString(CellText(slot, organization, address));
                    const bool ok = shown == want || (e.cleared && shown.isEmpty()) || (!e.loaded && shown.isEmpty());
                    QVERIFY2(ok, qPrintable(Where() + QString(": side %1 cell (%2,%3) shows \"%4\", holds \"%5\"")
                                                          .arg(side + 1).arg(col).arg(row).arg(shown, want)));
                    const bool marked = grid->TextColour(col, row) == MarkRed;
                    const bool differs = other.loaded && shown != Grid(1 - side)->Cell(col, row);
                    QVERIFY2(marked == differs, qPrintable(Where() + QString(": side %1 cell (%2,%3) marked %4")
                                                               .arg(side + 1).arg(col).arg(row).arg(marked)));
                }
        }
    }

private slots:
    void initTestCase()
    {
        seed_ = qEnvironmentVariableIsSet("TARVANE_SEED") ? qEnvironmentVariableIntValue("TARVANE_SEED") : 20261215u;
        random_.seed(seed_);
        qInfo("seed %u", seed_);
        connect(&answerer_, &QTimer::timeout, this, [this] { Answer(); });
        answerer_.start(2);
    }

    void init()
    {
        window_ = std::make_unique<TestWindow>();
        for (Expected& e : side_)
            e = Expected();
        // Dumps of the sizes a technician meets, the odd ones between, and longer than a chip.
        std::mt19937 content(seed_);
        for (int size : {0, 1, 15, 16, 127, 128, 129, 255, 256, 512, 1023, 1024, 2047, 2048, 2049, 3000}) {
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
        QByteArray similar = ReadFile(window_->Path("dump-2048.bin"));
        for (int i = 0; i < 20; ++i)
            similar[int(content() % 2048)] = char(content() & 0xFF);
        fixtures_ << window_->Dump("dump-2048-b.bin", similar);
        // The same dumps as programmer software writes them, and one with cells left out.
        struct Made {
            const char* from;
            const char* name;
            const char* options;
        };
        for (const Made& m : {Made{"dump-16.bin", "dump-16.hex", "-binary -o %2 -intel"},
                              Made{"dump-129.bin", "dump-129.s19", "-binary -o %2 -motorola"},
                              Made{"dump-2048-b.bin", "dump-2048-b.srec", "-binary -o %2 -motorola -address-length=3"},
                              Made{"dump-3000.bin", "dump-3000.hex", "-binary -o %2 -intel"},
                              Made{"dump-256.bin", "holes-256.hex", "-binary -crop 0 0x30 0x50 0x100 -o %2 -intel"}}) {
            QProcess srecCat;
            srecCat.setWorkingDirectory(window_->Path(QString()));
            srecCat.startCommand(QStringLiteral(SREC_CAT " %1 ").arg(m.from) + QString::fromLatin1(m.options).arg(m.name));
            QVERIFY(srecCat.waitForFinished(30000) && srecCat.exitCode() == 0);
            QByteArray bytes = ReadFile(window_->Path(m.from)).left(MaxDumpBytes);
            if (QByteArray(m.name).startsWith("holes"))
                bytes.replace(0x30, 0x20, QByteArray(0x20, char(0xFF)));
            fixtures_ << window_->Path(m.name);
            loadFiles_.insert(window_->Path(m.name), bytes);
        }
        fifo_ = window_->Path("pipe.bin");
        QVERIFY(::mkfifo(fifo_.toLocal8Bit().constData(), 0600) == 0);
    }

    void cleanup()
    {
        window_.reset();
        fixtures_.clear();
        loadFiles_.clear();
    }

    void randomUserActions()
    {
        const int steps = qEnvironmentVariableIsSet("TARVANE_STEPS") ? qEnvironmentVariableIntValue("TARVANE_STEPS") : 3000;
        for (step_ = 1; step_ <= steps; ++step_) {
            const int side = Pick(2);
            const int roll = Pick(100);
            if (roll < 32)
                DoTyping(side);
            else if (roll < 39)
                DoTypingAlongRow(side);
            else if (roll < 44)
                DoPaste(side);
            else if (roll < 46)
                DoSwap(side);
            else if (roll < 55) {
                action_ = "click a cell";
                ClickSomeCell(side);
                QVERIFY2(QApplication::focusWidget() == Grid(side), qPrintable(Where() + ": the click missed the grid"));
            } else if (roll < 63)
                DoOpen(side, fixtures_[Pick(fixtures_.size())]);
            else if (roll < 65)
                DoOpen(side, fifo_);
            else if (roll < 68)
                DoCancelledOpen(side);
            else if (roll < 75)
                DoSave(side);
            else if (roll < 79)
                DoClear(side);
            else if (roll < 86)
                DoOrganization();
            else if (roll < 89)
                DoSeries();
            else if (roll < 91)
                DoRewriteOnDisk(side);
            else if (roll < 96)
                DoScroll();
            else
                DoFixChecksums(side);
            if (QTest::currentTestFailed())
                return;
            window_->Reactivate();
            if (qEnvironmentVariableIsSet("TARVANE_TRACE")) fprintf(stderr, "%s\n", qPrintable(QString::asprintf("%d %s", step_, qPrintable(action_))));
            Check();
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("seed %u: %d actions, %d opens (%d refused, %d of load files), %d saves checked on disk, %d entries "
              "stored, %d pastes (%d refused, %d in a cell editor), %d swaps, %d checksum fixes, %d reloads of a file "
              "written on disk, %lld messages",
              seed_, steps, opens_, failedOpens_, loadFileOpens_, saves_, stored_, pasted_, refusedPastes_, editorPastes_,
              swaps_, fixes_, reloads_, static_cast<long long>(messages_.size()));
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
