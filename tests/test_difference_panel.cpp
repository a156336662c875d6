// The list of differences through the real window: Ctrl+D, the context menu and the close
// button show and hide it, its rows for small pairs in both views, a click or Enter moving
// both grids to a range, the list following edits, undo, CLEAR, OPEN and the organization,
// and "Save differences..." through its real dialog, to text, CSV and HTML files and to
// places where the save must fail.

#include <sstream>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "ChecksumReference.h"
#include "DifferenceReport.h"
#include "WindowDriver.h"

namespace {

// Bytes 00, 01, 02 ... as many as asked: every value readable at a glance.
QByteArray Counting(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(i);
    return data;
}

QByteArray Patched(QByteArray data, const QList<QPair<int, int>>& bytes)
{
    for (const auto& byte : bytes)
        data[byte.first] = char(byte.second);
    return data;
}

QByteArray Q(const ref::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

QString HexText(uint value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// What the context menu offered under an entry's name, and whether it was there.
struct TMenuEntry {
    bool Found = false;
    bool Enabled = false;
    bool Checkable = false;
    bool Checked = false;
    QString Text;
};

}  // namespace

class DifferencePanelTest : public WindowTestCase {
    Q_OBJECT

private:
    QWidget* Panel() const { return DifferencePanelOf(form_); }
    QTableView* List() const { return Panel()->findChild<QTableView*>(QStringLiteral("differenceList")); }
    QLabel* Title() const { return Panel()->findChild<QLabel*>(QStringLiteral("differenceTitle")); }
    QPushButton* SaveButton() const { return Panel()->findChild<QPushButton*>(QStringLiteral("saveDifferences")); }

    // Ctrl+D from the left grid, where the user works.
    void ToggleList()
    {
        if (!Panel()->isAncestorOf(QApplication::focusWidget()))
            window_->Grid(1)->setFocus();
        Press(Qt::Key_D, Qt::ControlModifier);
    }

    void ShowList()
    {
        if (Panel()->isHidden())
            ToggleList();
        QVERIFY(Panel()->isVisible());
    }

    // The rows the list shows, each as "first|last|length|side 1|side 2".
    QStringList Rows() const
    {
        QCoreApplication::processEvents();
        QStringList rows;
        const QAbstractItemModel* model = List()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QString CurrentRow() const
    {
        const QModelIndex current = List()->currentIndex();
        return current.isValid() ? Rows().value(current.row()) : QString();
    }

    void ClickRow(int row)
    {
        const QRect rect = List()->visualRect(List()->model()->index(row, 0));
        QVERIFY(!rect.isEmpty());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCoreApplication::processEvents();
    }

    // Both grids stand on the range first .. last of the view: the first cell current, the
    // run selected, the corner and the window's current address on first.
    void CheckGridsOn(int first, int last)
    {
        const TOrganization organization = form_->Organization();
        QVector<QPoint> run;
        for (int address = first; address <= last; ++address)
            run << ExpectedCellAt(organization, address);
        for (int side = 1; side <= 2; ++side) {
            TStringGrid* grid = window_->Grid(side);
            QCOMPARE(QPoint(grid->Col(), grid->Row()), ExpectedCellAt(organization, first));
            QCOMPARE(InReadingOrder(grid->SelectedCells()), run);
            QCOMPARE(grid->CornerText(), " " + HexText(uint(first), 3));
        }
        QCOMPARE(form_->CurrentAddress(), first);
    }

    // Adds to script the answer to the grid's context menu: the last entry whose text starts
    // with name is looked at, kept in *seen, and picked when trigger is true and it can be.
    static void AnswerMenu(ModalScript& script, const QString& name, bool trigger, TMenuEntry* seen)
    {
        script.Then([name, trigger, seen](QWidget* modal) {
            auto* menu = qobject_cast<QMenu*>(modal);
            if (!menu)
                return false;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().startsWith(name))
                    chosen = action;
            seen->Found = chosen;
            if (chosen) {
                seen->Enabled = chosen->isEnabled();
                seen->Checkable = chosen->isCheckable();
                seen->Checked = chosen->isChecked();
                seen->Text = chosen->text();
            }
            if (trigger && chosen && chosen->isEnabled()) {
                // Picked from the menu's own loop, not from inside this step: the entry may
                // open a dialog that a later step answers.
                QTimer::singleShot(0, menu, [menu, chosen] {
                    menu->setActiveAction(chosen);
                    QTest::keyClick(menu, Qt::Key_Return);
                });
            } else {
                menu->close();
            }
            return true;
        });
    }

    void OpenContextMenu(int side)
    {
        TStringGrid* grid = window_->Grid(side);
        const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
    }

    // Adds to script the answer to the save dialog: filter chosen as a user chooses it, with
    // the keyboard in the type box (-1 leaves the first, Text), and name typed.
    static void AnswerSaveDialog(ModalScript& script, int filter, const QString& path)
    {
        script.Then([filter, path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            if (filter >= 0) {
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                while (types->currentIndex() < filter)
                    QTest::keyClick(types, Qt::Key_Down);
            }
            dialog->selectFile(path);
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return true;
        });
    }

    // "Save differences..." asked for as how says: the panel's button, the context menu or
    // Ctrl+Shift+D.
    void AskToSave(const QString& how)
    {
        if (how == QLatin1String("button")) {
            ShowList();
            QTest::mouseClick(SaveButton(), Qt::LeftButton);
        } else if (how == QLatin1String("menu")) {
            OpenContextMenu(1);
        } else {
            window_->Grid(1)->setFocus();
            Press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        }
    }

    // What `tarvane_dump --diff` prints for the sides' files, run as a script runs it.
    QByteArray RunDiff(const QStringList& options)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TARVANE_DUMP),
                      QStringList{QStringLiteral("--diff")} << options << window_->Path("left.bin")
                                                            << window_->Path("right.bin"));
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return QByteArray("(did not finish)");
        return process.readAllStandardOutput();
    }

private slots:
    // Ctrl+D shows the list beside the grids, the window growing by its width, with the
    // keyboard in it; Ctrl+D again, the menu entry or the close button hides it and gives
    // the room and the keyboard back.
    void showAndHide()
    {
        OpenBoth(Counting(32), Patched(Counting(32), {{3, 0xA3}}));
        QVERIFY(Panel());
        QVERIFY(Panel()->isHidden());
        const int width = form_->width();
        const QRect grid2 = window_->Grid(2)->geometry();

        ToggleList();
        QVERIFY(Panel()->isVisible());
        QCOMPARE(form_->width(), width + Panel()->sizeHint().width());
        QVERIFY(Panel()->sizeHint().width() >= 250 && Panel()->sizeHint().width() <= 420);
        QCOMPARE(window_->Grid(2)->geometry(), grid2);  // the grids keep their room
        QVERIFY(Panel()->geometry().left() >= window_->Grid(2)->geometry().right());
        QVERIFY(Panel()->geometry().right() < form_->width());
        QCOMPARE(QApplication::focusWidget(), List());
        QCOMPARE(Rows(), QStringList{"003|003|1|03|A3"});

        ToggleList();
        QVERIFY(Panel()->isHidden());
        QCOMPARE(form_->width(), width);
        QCOMPARE(QApplication::focusWidget(), window_->Grid(1));

        // The menu names the key, and ticks the entry while the list shows.
        TMenuEntry seen;
        {
            ModalScript script;
            AnswerMenu(script, QStringLiteral("Show list of differences"), true, &seen);
            OpenContextMenu(2);
            QVERIFY(script.Done());
        }
        QVERIFY(seen.Found && seen.Enabled && seen.Checkable);
        QVERIFY(!seen.Checked);
        QCOMPARE(seen.Text, QStringLiteral("Show list of differences\tCtrl+D"));
        QVERIFY(window_->Reactivate());
        QVERIFY(Panel()->isVisible());
        QCOMPARE(form_->width(), width + Panel()->sizeHint().width());
        {
            ModalScript script;
            AnswerMenu(script, QStringLiteral("Show list of differences"), true, &seen);
            OpenContextMenu(2);
            QVERIFY(script.Done());
        }
        QVERIFY(seen.Checked);
        QVERIFY(window_->Reactivate());
        QVERIFY(Panel()->isHidden());
        QCOMPARE(form_->width(), width);

        ToggleList();
        QVERIFY(Panel()->isVisible());
        auto* close = Panel()->findChild<QToolButton*>(QStringLiteral("hideDifferences"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(Panel()->isHidden());
        QCOMPARE(form_->width(), width);
    }

    // Each range's first and last address as wide as the corner writes addresses, its length
    // in cells of the view, and both sides' first cells in the view's widths, cut with "…";
    // dashes where a side shows nothing.
    void rows_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<bool>("blankRight");
        QTest::addColumn<int>("organization");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("title");
        const QByteArray base = Counting(32);
        const QByteArray twoRuns = Patched(base, {{3, 0xA3}, {4, 0xA4}, {5, 0xA5}, {0x14, 0xB4}});
        QTest::newRow("8-bit, two runs") << base << twoRuns << false << 0
                                         << QStringList{"003|005|3|03 04 05|A3 A4 A5", "014|014|1|14|B4"}
                                         << "2 differing ranges";
        QTest::newRow("16-bit, the same pair in words")
            << base << twoRuns << false << 1 << QStringList{"001|002|2|0203 0405|02A3 A4A5", "00A|00A|1|1415|B415"}
            << "2 differing ranges";
        const QByteArray long8 =
            Patched(base, {{8, 0xC8}, {9, 0xC9}, {10, 0xCA}, {11, 0xCB}, {12, 0xCC}, {13, 0xCD}, {14, 0xCE}, {15, 0xCF}});
        QTest::newRow("8-bit, a run longer than its column")
            << base << long8 << false << 0 << QStringList{QString::fromUtf8("008|00F|8|08 09 0A …|C8 C9 CA …")}
            << "1 differing range";
        QTest::newRow("16-bit, a run longer than its column")
            << base << long8 << false << 1 << QStringList{QString::fromUtf8("004|007|4|0809 0A0B …|C8C9 CACB …")}
            << "1 differing range";
        QTest::newRow("8-bit, right side blanked")
            << base << base << true << 0 << QStringList{QString::fromUtf8("000|01F|32|00 01 02 …|-- -- -- …")}
            << "1 differing range";
        QTest::newRow("16-bit, right side blanked")
            << base << base << true << 1 << QStringList{QString::fromUtf8("000|00F|16|0001 0203 …|---- ---- …")}
            << "1 differing range";
        const QByteArray longer = base + QByteArray::fromHex("E0E1E2E3E4E5E6E7");
        QTest::newRow("8-bit, right side longer")
            << base << longer << false << 0 << QStringList{QString::fromUtf8("020|027|8|-- -- -- …|E0 E1 E2 …")}
            << "1 differing range";
        QTest::newRow("16-bit, an odd last byte on the right only")
            << base << base + QByteArray::fromHex("E0") << false << 1 << QStringList{"010|010|1|----|E0"}
            << "1 differing range";
        QTest::newRow("identical") << base << base << false << 0 << QStringList() << "No differences.";
        const QByteArray large = SampleDump(65536);
        QTest::newRow("64 KiB, four-digit addresses")
            << large << Patched(large, {{0x1234, 0x00}, {0xFFFF, 0x00}}) << false << 0
            << QStringList{"1234|1234|1|6C|00", "FFFF|FFFF|1|F9|00"} << "2 differing ranges";
    }

    void rows()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(bool, blankRight);
        QFETCH(int, organization);
        QFETCH(QStringList, rows);
        QFETCH(QString, title);
        OpenBoth(left, right);
        // CLEAR after the change of view, which shows a blanked side again.
        window_->SetOrganization(organization);
        if (blankRight)
            QTest::mouseClick(form_->Clear2, Qt::LeftButton);
        ShowList();
        QCOMPARE(Rows(), rows);
        QCOMPARE(Title()->text(), title);
        if (!rows.isEmpty())  // the addresses as wide as the corner writes them
            QCOMPARE(rows.constFirst().section(QLatin1Char('|'), 0, 0).size(), window_->Grid(1)->CornerText().size() - 1);
        QVERIFY(SaveButton()->isEnabled());
    }

    // A click on a row makes its range current in both grids and leaves the keyboard in the
    // list, where Down and Return go on to the next range.
    void clickMovesGrids_data()
    {
        QTest::addColumn<int>("organization");
        QTest::addColumn<QList<int>>("ranges");  // first and last of each range, in the view
        QTest::newRow("8-bit") << 0 << QList<int>{0x03, 0x03, 0x0E, 0x11, 0x25, 0x25};
        QTest::newRow("16-bit") << 1 << QList<int>{0x01, 0x01, 0x07, 0x08, 0x12, 0x12};
    }

    void clickMovesGrids()
    {
        QFETCH(int, organization);
        QFETCH(QList<int>, ranges);
        OpenBoth(Counting(48),
                 Patched(Counting(48), {{0x03, 0xFF}, {0x0E, 0xFF}, {0x0F, 0xFF}, {0x10, 0xFF}, {0x11, 0xFF}, {0x25, 0xFF}}));
        window_->SetOrganization(organization);
        ShowList();
        QCOMPARE(Rows().size(), 3);

        // The range that runs from the end of row 1 into row 2.
        ClickRow(1);
        CheckGridsOn(ranges[2], ranges[3]);
        QCOMPARE(QApplication::focusWidget(), List());
        QCOMPARE(List()->currentIndex().row(), 1);

        Press(Qt::Key_Down);
        // Walking the list alone moves no grid.
        QCOMPARE(window_->Grid(1)->Col(), ExpectedCellAt(form_->Organization(), ranges[2]).x());
        Press(Qt::Key_Return);
        CheckGridsOn(ranges[4], ranges[5]);
        Press(Qt::Key_Up);
        Press(Qt::Key_Up);
        Press(Qt::Key_Enter);
        CheckGridsOn(ranges[0], ranges[1]);
        QCOMPARE(QApplication::focusWidget(), List());
    }

    // The list follows an edit typed into a cell, its undo, an OPEN, CLEAR and a change of
    // organization, staying on the range the user chose as long as that range is there.
    void followsChanges()
    {
        OpenBoth(Counting(32), Patched(Counting(32), {{3, 0xA3}, {4, 0xA4}, {5, 0xA5}, {0x14, 0xB4}}));
        ShowList();
        ClickRow(1);
        QCOMPARE(CurrentRow(), QStringLiteral("014|014|1|14|B4"));

        ClickCell(window_->Grid(1), 11, 1);  // address 00A
        TypeKeys(QStringLiteral("EE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Rows(), (QStringList{"003|005|3|03 04 05|A3 A4 A5", "00A|00A|1|EE|0A", "014|014|1|14|B4"}));
        QCOMPARE(Title()->text(), QStringLiteral("3 differing ranges"));
        QCOMPARE(CurrentRow(), QStringLiteral("014|014|1|14|B4"));

        // An edit that joins two runs into one.
        ClickCell(window_->Grid(2), 7, 1);  // address 006
        TypeKeys(QStringLiteral("A6"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(Rows().value(0), QStringLiteral("003|006|4|03 04 05 …|A3 A4 A5 …"));

        window_->Grid(2)->setFocus();
        Press(Qt::Key_Z, Qt::ControlModifier);
        window_->Grid(1)->setFocus();
        Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(), (QStringList{"003|005|3|03 04 05|A3 A4 A5", "014|014|1|14|B4"}));
        QCOMPARE(CurrentRow(), QStringLiteral("014|014|1|14|B4"));

        window_->SetOrganization(1);
        QCOMPARE(Rows(), (QStringList{"001|002|2|0203 0405|02A3 A4A5", "00A|00A|1|1415|B415"}));
        QCOMPARE(CurrentRow(), QStringLiteral("00A|00A|1|1415|B415"));  // the same bytes, as a word

        QTest::mouseClick(form_->Clear2, Qt::LeftButton);
        QCOMPARE(Rows(), QStringList{QString::fromUtf8("000|00F|16|0001 0203 …|---- ---- …")});
        QCOMPARE(Title()->text(), QStringLiteral("1 differing range"));

        // OPEN of another file on the blanked side.
        QVERIFY(window_->Open(2, window_->Dump("other.bin", Patched(Counting(32), {{0x1F, 0x00}}))));
        QCOMPARE(Rows(), QStringList{"00F|00F|1|1E1F|1E00"});
        window_->SetOrganization(0);
        QCOMPARE(Rows(), QStringList{"01F|01F|1|1F|00"});
    }

    // A burst of changes rebuilds the shown list once, after the burst; a hidden list is
    // not rebuilt at all until it is shown.
    void rebuildsOncePerBurst()
    {
        OpenBoth(Counting(32), Counting(32));
        ShowList();
        QCOMPARE(Title()->text(), QStringLiteral("No differences."));
        QSignalSpy resets(List()->model(), &QAbstractItemModel::modelReset);
        for (int i = 0; i < 3; ++i)
            SlotOf(2).Apply(TEditStep{2 * i, {uint8_t(2 * i)}, {0xEE}});
        QCOMPARE(resets.count(), 0);
        QCOMPARE(Rows(), (QStringList{"000|000|1|00|EE", "002|002|1|02|EE", "004|004|1|04|EE"}));
        QCOMPARE(resets.count(), 1);

        ToggleList();
        QVERIFY(Panel()->isHidden());
        for (int i = 0; i < 3; ++i)
            SlotOf(2).Undo();
        QCoreApplication::processEvents();
        QCOMPARE(resets.count(), 1);
        ToggleList();
        QCOMPARE(resets.count(), 2);
        QCOMPARE(Rows(), QStringList());
        QCOMPARE(Title()->text(), QStringLiteral("No differences."));
    }

    // More than a hundred thousand ranges: all listed, End and Return reach the last one.
    void manyRanges()
    {
        const int size = 256 * 1024;
        QByteArray left(size, '\0');
        QByteArray right(size, '\0');
        for (int i = 0; i < size; i += 2)
            right[i] = char(0x5A);
        OpenBoth(left, right);
        ShowList();
        QCOMPARE(List()->model()->rowCount(), size / 2);
        QCOMPARE(Title()->text(), QStringLiteral("131072 differing ranges"));
        QStringList last;
        for (int column = 0; column < 5; ++column)
            last << List()->model()->index(size / 2 - 1, column).data().toString();
        QCOMPARE(last.join(QLatin1Char('|')), QStringLiteral("3FFFE|3FFFE|1|00|5A"));
        Press(Qt::Key_End);
        Press(Qt::Key_Return);
        CheckGridsOn(size - 2, size - 2);
    }

    // Save differences writes the report the chosen filter, or the suffix typed, asks for:
    // the text the same lines as --diff prints, CSV the same as --diff --format csv, and
    // HTML the page with the window's names, chips for the chosen series and verdicts.
    void saveReport_data()
    {
        QTest::addColumn<int>("organization");
        QTest::addColumn<int>("series");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("format");
        QTest::newRow("text by its filter, 8-bit, the button") << 0 << 0 << "button" << 0 << "report" << false
                                                               << "report.txt" << "text";
        QTest::newRow("text, 16-bit, Ctrl+Shift+D") << 1 << 0 << "keys" << -1 << "words.txt" << false << "words.txt"
                                                    << "text";
        QTest::newRow("CSV by the suffix typed, the menu") << 0 << 0 << "menu" << -1 << "table.csv" << false
                                                           << "table.csv" << "csv";
        QTest::newRow("CSV by its filter, 16-bit") << 1 << 0 << "button" << 1 << "table" << false << "table.csv"
                                                   << "csv";
        QTest::newRow("HTML by its filter, 24cXX") << 0 << 1 << "button" << 2 << "page" << false << "page.html"
                                                   << "html";
        QTest::newRow("HTML by .htm, 16-bit, side 1 edited") << 1 << 0 << "keys" << -1 << "page.htm" << true
                                                             << "page.htm" << "html";
    }

    void saveReport()
    {
        QFETCH(int, organization);
        QFETCH(int, series);
        QFETCH(QString, how);
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(bool, edited);
        QFETCH(QString, file);
        QFETCH(QString, format);
        // SPD DDR3 on both sides; the right one's CRC no longer holds.
        const ref::Bytes spd = ref::Ddr3(256, false);
        ref::Bytes other = spd;
        other[5] ^= 0x21;
        for (size_t at = 0x40; at < 0x44; ++at)
            other[at] = 0xEE;
        other[200] ^= 0xFF;
        OpenBoth(Q(spd), Q(other));
        window_->SetOrganization(organization);
        form_->Series->setCurrentIndex(series);
        emit form_->Series->activated(series);
        if (edited) {  // a word beyond the CRC's cover, so that the verdict stays
            ClickCell(window_->Grid(1), 1, 9);
            TypeKeys(QStringLiteral("ABCD"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(SlotOf(1).Modified());
        }

        ModalScript script;
        TMenuEntry seen;
        if (how == QLatin1String("menu"))
            AnswerMenu(script, QStringLiteral("Save differences..."), true, &seen);
        AnswerSaveDialog(script, filter, window_->Path(typed));
        AskToSave(how);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        if (how == QLatin1String("menu"))
            QCOMPARE(seen.Text, QStringLiteral("Save differences...\tCtrl+Shift+D"));
        const QByteArray saved = ReadFile(window_->Path(file));
        QVERIFY2(!saved.isEmpty(), qPrintable(file));
        QStringList words = organization == 1 ? QStringList{QStringLiteral("--words")} : QStringList();

        if (format == QLatin1String("text")) {
            const QByteArray expected = RunDiff(words);
            QVERIFY(expected.contains("differ; left 256 bytes"));
            QCOMPARE(saved, expected);
        } else if (format == QLatin1String("csv")) {
            const QByteArray expected = RunDiff(QStringList(words) << QStringLiteral("--format") << QStringLiteral("csv"));
            QVERIFY(expected.startsWith("address,offset,left,right\r\n"));
            QCOMPARE(saved, expected);
        } else {
            const TOrganization view = organization == 1 ? org16 : org8;
            // The stored CRC and the one due, as the status line writes them in the view.
            const QString held =
                view == org8 ? HexText(ref::Get16(other, 126), 4) : HexText(other[126], 2) + HexText(other[127], 2);
            const uint16_t dueValue = ref::Crc16(other, 0, 125);
            const QString due =
                view == org8 ? HexText(dueValue, 4) : HexText(dueValue & 0xFFu, 2) + HexText(uint(dueValue) >> 8, 2);
            const std::string chip = series == 1 ? "24cXX: 24c02" : "93cXX: 93c56";
            const TReportSide left{edited ? "left.bin (with unsaved changes)" : "left.bin", chip, "SPD DDR3: CRC right",
                                   &SlotOf(1)};
            const TReportSide right{"right.bin", chip,
                                    QString("SPD DDR3: CRC wrong (holds %1, should be %2)").arg(held, due).toStdString(),
                                    &SlotOf(2)};
            std::ostringstream expected;
            WriteHtmlReport(expected, left, right, view);
            QCOMPARE(saved, QByteArray::fromStdString(expected.str()));
            QVERIFY(saved.contains(QByteArray::fromStdString(chip)));
            QVERIFY(saved.contains("SPD DDR3: CRC wrong (holds"));
        }
        // Nothing else was left in the folder: no temporary file of the save.
        QStringList expected{"left.bin", file, "right.bin"};
        expected.sort();
        QCOMPARE(QDir(window_->Path(QString())).entryList(QDir::Files | QDir::Hidden), expected);
    }

    // A save that cannot be made says so, leaves no file and changes no file already there.
    void failedSave_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("a plain file where a folder should be") << "under-file";
    }

    void failedSave()
    {
        QFETCH(QString, where);
        OpenBoth(Counting(32), Patched(Counting(32), {{7, 0x00}}));
        QString target;
        QString folder;
        if (where == QLatin1String("read-only")) {
            if (geteuid() == 0)
                QSKIP("root writes into a read-only folder; the run as an ordinary user checks this");
            folder = window_->Path(QStringLiteral("locked"));
            QVERIFY(QDir().mkpath(folder));
            target = folder + QStringLiteral("/report.txt");
            WriteFile(target, "kept as it was\n");
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        } else {
            WriteFile(window_->Path(QStringLiteral("plain")), "a file\n");
            folder = window_->Path(QStringLiteral("plain"));
            target = folder + QStringLiteral("/report.txt");
        }
        // The folder the file would have gone to, or the nearest one there is.
        const QString listed = where == QLatin1String("read-only") ? folder : window_->Path(QString());
        const QStringList before = QDir(listed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        ModalScript script;
        QString message;
        AnswerSaveDialog(script, -1, target);
        if (where == QLatin1String("read-only"))  // the dialog asks before replacing the file there
            script.AnswerMessage(nullptr, QMessageBox::Yes);
        script.AnswerMessage(&message);
        AskToSave(QStringLiteral("button"));
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        if (where == QLatin1String("read-only"))
            ::chmod(QFile::encodeName(folder).constData(), 0755);

        QVERIFY2(message.startsWith("Cannot save \"" + target + "\": "), qPrintable(message));
        QVERIFY2(message.contains("Nothing was written; a file already there is unchanged."), qPrintable(message));
        QCOMPARE(QDir(listed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        if (where == QLatin1String("read-only"))
            QCOMPARE(ReadFile(target), QByteArray("kept as it was\n"));
        else
            QCOMPARE(ReadFile(folder), QByteArray("a file\n"));
    }

    // Until both sides are open there is nothing to report: the list says so, and the
    // button, the menu entry and Ctrl+Shift+D do nothing.
    void saveNeedsBothSides()
    {
        QVERIFY(window_->Open(1, window_->Dump("left.bin", Counting(32))));
        ShowList();
        QCOMPARE(Rows(), QStringList());
        QCOMPARE(Title()->text(), QStringLiteral("Open a dump on each side to list their differences."));
        QVERIFY(!SaveButton()->isEnabled());

        TMenuEntry seen;
        {
            ModalScript script;
            AnswerMenu(script, QStringLiteral("Save differences..."), true, &seen);
            OpenContextMenu(1);
            QVERIFY(script.Done());
        }
        QVERIFY(seen.Found);
        QVERIFY(!seen.Enabled);
        QVERIFY(window_->Reactivate());

        bool opened = false;
        {
            ModalScript script;
            script.Then([&opened](QWidget* modal) {
                opened = true;
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
                return true;
            });
            window_->Grid(1)->setFocus();
            Press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::qWait(50);
        }
        QVERIFY(!opened);

        // Once the right side opens, all three are there.
        QVERIFY(window_->Open(2, window_->Dump("right.bin", Patched(Counting(32), {{1, 0x00}}))));
        QVERIFY(SaveButton()->isEnabled());
        QCOMPARE(Rows(), QStringList{"001|001|1|01|00"});
    }
};

QTEST_MAIN(DifferencePanelTest)
#include "test_difference_panel.moc"
