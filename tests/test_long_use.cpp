// Long use of the real window: a seeded random run of several thousand user actions, with
// the window's state checked against an independent record of each side after every one.
// TARVANE_SEED and TARVANE_STEPS override the seed and the number of actions.

#include <random>

#include <sys/stat.h>

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QtTest/QtTest>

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
    QString fifo_;
    int saves_ = 0;
    int opens_ = 0;
    int failedOpens_ = 0;
    int stored_ = 0;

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
        e.bytes = ReadFile(path).left(MaxDumpBytes);
        e.loaded = true;
        e.cleared = false;
        e.kind = QString::fromStdString(ChipKindName(SeriesFromIndex(Form()->Series->currentIndex()), e.bytes.size()));
        e.info = "\"" + path + "\" open: " + QString::number(e.bytes.size()) + " byte read";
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
                QVERIFY2(holds == e.bytes, qPrintable(Where() + QString(": side %1 holds %2 bytes, byte %3 is %4; expected %5 bytes, %6")
                                                                   .arg(side + 1).arg(holds.size()).arg(first)
                                                                   .arg(uint8_t(first < holds.size() ? holds[first] : 0), 2, 16, QChar('0'))
                                                                   .arg(e.bytes.size())
                                                                   .arg(uint8_t(first < e.bytes.size() ? e.bytes[first] : 0), 2, 16, QChar('0'))));
                QVERIFY2(DumpBytes(slot, org8) == DumpBytes(slot, org16), qPrintable(Where() + ": views disagree"));
            }
            const QLabel* kind = side == 0 ? Form()->Kind1 : Form()->Kind2;
            QVERIFY2(kind->text() == e.kind, qPrintable(Where() + ": kind label " + kind->text() + ", expected " + e.kind));
            if (e.loaded) {
                const QLabel* info = side == 0 ? Form()->Info1 : Form()->Info2;
                // A long path is shortened in the line and shown whole in the tooltip.
                const QString shown = info->text();
                const int quote = shown.lastIndexOf("\" open: ");
                const QString whole = "\"" + info->toolTip() + shown.mid(quote);
                QVERIFY2(quote > 0 && whole.startsWith(e.info), qPrintable(Where() + ": status " + shown));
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
        QByteArray similar = ReadFile(window_->Path("dump-2048.bin"));
        for (int i = 0; i < 20; ++i)
            similar[int(content() % 2048)] = char(content() & 0xFF);
        fixtures_ << window_->Dump("dump-2048-b.bin", similar);
        fifo_ = window_->Path("pipe.bin");
        QVERIFY(::mkfifo(fifo_.toLocal8Bit().constData(), 0600) == 0);
    }

    void cleanup()
    {
        window_.reset();
        fixtures_.clear();
    }

    void randomUserActions()
    {
        const int steps = qEnvironmentVariableIsSet("TARVANE_STEPS") ? qEnvironmentVariableIntValue("TARVANE_STEPS") : 3000;
        for (step_ = 1; step_ <= steps; ++step_) {
            const int side = Pick(2);
            const int roll = Pick(100);
            if (roll < 45)
                DoTyping(side);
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
            else if (roll < 90)
                DoSeries();
            else
                DoScroll();
            if (QTest::currentTestFailed())
                return;
            window_->Reactivate();
            Check();
            if (QTest::currentTestFailed())
                return;
        }
        qInfo("seed %u: %d actions, %d opens (%d refused), %d saves checked on disk, %d entries stored, %lld messages",
              seed_, steps, opens_, failedOpens_, saves_, stored_, static_cast<long long>(messages_.size()));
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
