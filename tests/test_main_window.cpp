// The main window driven as a user drives it: buttons, cells, keys, the real file dialogs.

#include <cstring>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include "DumpFile.h"
#include "DumpTableModel.h"
#include "GridLayout.h"
#include "HexDigits.h"
#include "Guarded.h"
#include "Main.h"
#include "Paths.h"
#include "Unit1.h"
#include "ViewState.h"
#include "WindowDriver.h"

class MainWindowTest : public WindowTestCase {
    Q_OBJECT

private:
    QString Path(const QString& name) const { return window_->Path(name); }
    QString Dump(const QString& name, const QByteArray& data) const { return window_->Dump(name, data); }
    // data written to a file of the test's and read into the side by the load an OPEN
    // makes, without the dialog. The file is there: the side watches it, and one gone
    // would be reported in a message box.
    bool LoadFile(int side, const QString& name, const std::vector<uint8_t>& data) const
    {
        const QString path = Dump(name, QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
        form_->OpenFile(side - 1, path, false);
        return SlotOf(side).Loaded() && SlotOf(side).Bytes() == data;
    }
    TStringGrid* Grid(int side) const { return window_->Grid(side); }

    void Open(int side, const QString& path, QString* message = nullptr)
    {
        QVERIFY(window_->Open(side, path, message));
    }

    void Save(int side, const QString& path, QString* message = nullptr)
    {
        QVERIFY(window_->Save(side, path, message));
    }

    void SetOrganization(int item)
    {
        window_->SetOrganization(item);
        QCOMPARE(form_->OrgItemIndex(), item);
    }

    void Key(int side, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Grid(side)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    QString RowText(int side, int row, int firstCol, int lastCol) const
    {
        QStringList cells;
        for (int c = firstCol; c <= lastCol; ++c)
            cells << Grid(side)->Cell(c, row);
        return cells.join(QLatin1Char('|'));
    }

private slots:
    void startsEmptyInTheByteLayout()
    {
        // With no dump, the classic 128 rows, and a bar value for each.
        QCOMPARE(form_->scrBar1->minimum(), 1);
        QCOMPARE(form_->scrBar1->maximum(), 128);
        const QString prompt = QString(32, QLatin1Char(' ')) + "Select and open the file.";
        QCOMPARE(form_->windowTitle(), QString("Tarvane_dump"));
        QCOMPARE(form_->size(), QSize(793, 402));
        for (int side : {1, 2}) {
            TStringGrid* grid = Grid(side);
            QCOMPARE(grid->ColCount(), 17);
            QCOMPARE(grid->RowCount(), 129);
            QCOMPARE(grid->Cell(0, 0), QString(" 000"));
            QCOMPARE(grid->Cell(1, 0), QString("  0"));
            QCOMPARE(grid->Cell(16, 0), QString("  F"));
            QCOMPARE(grid->Cell(0, 1), QString(" 000"));
            QCOMPARE(grid->Cell(0, 128), QString(" 7F0"));
            QCOMPARE(grid->Cell(1, 1), QString());
            QCOMPARE(grid->geometry(), QRect(side == 1 ? 5 : 415, 3, 371, 310));
        }
        QCOMPARE(form_->Info1->text(), prompt);
        QCOMPARE(form_->Info2->text(), prompt);
        QCOMPARE(form_->Kind1->text(), QString());
        QCOMPARE(form_->Series->currentText(), QString("93cXX"));
        QVERIFY(!SlotOf(1).Loaded() && !SlotOf(2).Loaded());
    }

    void selectingACellShowsItsAddress_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("corner");
        QTest::newRow("8-bit first") << 0 << 1 << 1 << 1 << 0 << " 000";
        QTest::newRow("8-bit col 7 row 5") << 0 << 1 << 7 << 5 << 70 << " 046";
        QTest::newRow("8-bit last, right grid") << 0 << 2 << 16 << 128 << 2047 << " 7FF";
        QTest::newRow("16-bit col 4 row 5") << 1 << 1 << 4 << 5 << 35 << " 023";
        QTest::newRow("16-bit row 64") << 1 << 2 << 8 << 64 << 511 << " 1FF";
        QTest::newRow("16-bit last word") << 1 << 1 << 8 << 128 << 1023 << " 3FF";
    }

    void selectingACellShowsItsAddress()
    {
        QFETCH(int, org);
        QFETCH(int, side);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, address);
        QFETCH(QString, corner);
        if (org == 1)
            SetOrganization(1);
        TStringGrid* grid = Grid(side);
        TStringGrid* other = Grid(3 - side);
        const QString otherCorner = other->Cell(0, 0);
        grid->SetRow(row);
        ClickCell(grid, col, row);
        QCOMPARE(grid->Col(), col);
        QCOMPARE(grid->Row(), row);
        QCOMPARE(form_->CurrentAddress(), address);
        QCOMPARE(grid->Cell(0, 0), corner);
        QCOMPARE(other->Cell(0, 0), otherCorner);
    }

    void organizationSwitchKeepsTheByteInView()
    {
        ClickCell(form_->Grid1, 7, 5);
        form_->Grid2->SetRow(100);
        SetOrganization(1);
        QCOMPARE(form_->Grid1->ColCount(), 9);
        QCOMPARE(form_->Grid1->RowCount(), 129);
        QCOMPARE(form_->Grid1->Cell(1, 0), QString("    0/8"));
        QCOMPARE(form_->Grid1->Cell(8, 0), QString("    7/F"));
        QCOMPARE(form_->Grid1->Cell(0, 128), QString(" 3F8"));
        QCOMPARE(form_->Grid1->Col(), 4);
        QCOMPARE(form_->Grid1->Row(), 5);
        QCOMPARE(form_->Grid1->Cell(0, 0), QString(" 023"));
        // Row 100 covers bytes 0x630..0x63F in both layouts: words 0x318..0x31F.
        QCOMPARE(form_->Grid2->Row(), 100);
        QCOMPARE(form_->Grid2->Cell(0, 0), QString(" 318"));
        QCOMPARE(form_->CurrentAddress(), 0x318);
        // A side never opened shows nothing, in either layout.
        QCOMPARE(RowText(1, 1, 1, 2), QString("|"));
    }

    // The organization and the series are held once, in the window's view state: the
    // buttons and the box set it and show it, both grids' models ask it, and each change is
    // told once; choosing what is chosen already tells nothing.
    void organizationAndSeriesAreHeldOnce()
    {
        const TViewState& state = form_->ViewState();
        QSignalSpy organizations(&state, &TViewState::OrganizationChanged);
        QSignalSpy series(&state, &TViewState::SeriesChanged);
        SetOrganization(1);
        QCOMPARE(organizations.count(), 1);
        QCOMPARE(state.Organization(), org16);
        for (TStringGrid* grid : {form_->Grid1, form_->Grid2})
            QCOMPARE(grid->Model()->Organization(), org16);
        SetOrganization(1);
        QCOMPARE(organizations.count(), 1);
        SetOrganization(0);
        QCOMPARE(organizations.count(), 2);
        QCOMPARE(form_->Grid2->Model()->Organization(), org8);
        form_->Series->setCurrentIndex(3);
        QCOMPARE(series.count(), 1);
        QCOMPARE(state.Series(), ser25);
        emit form_->Series->activated(3);
        QCOMPARE(series.count(), 1);
    }

    // ---------------------------------------------------------------- rows as the dumps need

    // A pair of 256-byte dumps has 16 rows and the bar 16 values: the keys stop on row 16
    // with the bar's thumb at its end, and the wheel scrolls nothing, all rows being in
    // view. The wheel only scrolls; the bar stays on the row made current last.
    void nothingScrollsPastTheData_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<QString>("action");
        for (int org : {0, 1})
            for (const char* action : {"ctrl+end", "pagedown", "wheel", "bar"})
                QTest::addRow("%s, %s", org == 0 ? "bytes" : "words", action) << org << QString(action);
    }

    void nothingScrollsPastTheData()
    {
        QFETCH(int, org);
        QFETCH(QString, action);
        Open(1, Dump("a.bin", SampleDump(256)));
        Open(2, Dump("b.bin", SampleDump(256, 1)));
        SetOrganization(org);
        for (int side : {1, 2})
            QCOMPARE(Grid(side)->RowCount(), 17);
        QCOMPARE(form_->scrBar1->maximum(), 16);
        ClickCell(Grid(1), 3, 2);
        if (action == "ctrl+end") {
            Key(1, Qt::Key_End, Qt::ControlModifier);
        } else if (action == "pagedown") {
            for (int k = 0; k < 5; ++k)
                Key(1, Qt::Key_PageDown);
        } else if (action == "wheel") {
            QWidget* viewport = Grid(1)->viewport();
            const QPointF at = viewport->rect().center();
            for (int notch = 0; notch < 10; ++notch) {
                QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                                  Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            }
        } else {
            form_->scrBar1->triggerAction(QAbstractSlider::SliderToMaximum);
            form_->scrBar1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
        QCoreApplication::processEvents();
        const int row = action == "wheel" ? 2 : 16;
        for (int side : {1, 2}) {
            QCOMPARE(Grid(side)->TopRow(), 1);
            QCOMPARE(Grid(side)->verticalScrollBar()->maximum(), 0);
            // Below the last row there is no other.
            const QRect last = Grid(side)->visualRect(Grid(side)->model()->index(15, 0));
            QVERIFY(Grid(side)->viewport()->rect().contains(last));
            QCOMPARE(Grid(side)->rowAt(last.bottom() + 2), -1);
        }
        QCOMPARE(Grid(1)->Row(), row);
        QCOMPARE(form_->scrBar1->value(), row);
        if (row == 16) {
            QCOMPARE(form_->scrBar1->value(), form_->scrBar1->maximum());
            // The thumb at the very end of the groove.
            QStyleOptionSlider option;
            option.initFrom(form_->scrBar1);
            option.orientation = Qt::Vertical;
            option.minimum = form_->scrBar1->minimum();
            option.maximum = form_->scrBar1->maximum();
            option.sliderPosition = option.sliderValue = form_->scrBar1->value();
            option.pageStep = form_->scrBar1->pageStep();
            QStyle* style = form_->scrBar1->style();
            const QRect thumb = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider,
                                                      form_->scrBar1);
            const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove,
                                                       form_->scrBar1);
            QCOMPARE(thumb.bottom(), groove.bottom());
            // The keys went to the last cell; the bar moved both grids' cells to its row, the
            // right one's last.
            TStringGrid* moved = action == "bar" ? Grid(2) : Grid(1);
            QCOMPARE(moved->Col(), action == "ctrl+end" ? (org == 0 ? 16 : 8) : action == "pagedown" ? 3 : 1);
            QCOMPARE(form_->CurrentAddress(), ExpectedAddress(form_->Organization(), moved->Col(), 16));
        }
    }

    // A dump longer than the other side's grows both grids and the bar; a shorter one in
    // its place gives the rows back, with the current cells brought up to the last row.
    // Past 4 KiB the corner and the row headers write more digits.
    void rowsGrowAndShrinkWithTheDumps()
    {
        Open(1, Dump("a.bin", SampleDump(256)));
        Open(2, Dump("b.bin", SampleDump(256, 1)));
        QCOMPARE(form_->scrBar1->maximum(), 16);
        ClickCell(Grid(1), 5, 10);
        Open(2, Dump("c.bin", SampleDump(2048)));
        for (int side : {1, 2}) {
            QCOMPARE(Grid(side)->RowCount(), 129);
            QCOMPARE(Grid(side)->Cell(0, 128), QString(" 7F0"));
        }
        QCOMPARE(form_->scrBar1->maximum(), 128);
        QCOMPARE(Grid(1)->Row(), 10);
        // The first 256 bytes alike; past them every cell differs: a tick on rows 17 to 128.
        QList<int> ticks = PaintedTicks();
        QCOMPARE(ticks.size(), 112);
        QCOMPARE(ticks.first(), 17);
        QCOMPARE(ticks.last(), 128);
        // Longer dumps, loaded as OPEN loads them.
        QVERIFY(LoadFile(1, "big.bin", std::vector<uint8_t>(65536, 0x3C)));
        QCoreApplication::processEvents();
        for (int side : {1, 2}) {
            QCOMPARE(Grid(side)->RowCount(), 4097);
            QCOMPARE(Grid(side)->Cell(0, 4096), QString(" FFF0"));
        }
        QCOMPARE(form_->scrBar1->maximum(), 4096);
        QCOMPARE(Grid(1)->Cell(0, 0), QString(" 0094"));  // (5, 10) is byte 0x94
        Key(1, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Grid(1)->Row(), 4096);
        QCOMPARE(form_->scrBar1->value(), 4096);
        QCOMPARE(Grid(1)->Cell(0, 0), QString(" FFFF"));
        QCOMPARE(Grid(2)->TopRow(), Grid(1)->TopRow());
        // A shorter dump on both sides: the rows go, and with them the current row.
        Open(1, Dump("d.bin", SampleDump(100)));
        QCOMPARE(Grid(1)->RowCount(), 129);  // the right side's 2048 bytes
        Open(2, Dump("e.bin", SampleDump(100, 1)));
        for (int side : {1, 2}) {
            QCOMPARE(Grid(side)->RowCount(), 8);
            QCOMPARE(Grid(side)->TopRow(), 1);
        }
        QCOMPARE(form_->scrBar1->maximum(), 7);
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(16, 7));
        QCOMPARE(form_->scrBar1->value(), 7);
        QCOMPARE(Grid(1)->Cell(0, 0), QString(" 06F"));
        QCOMPARE(Grid(1)->Cell(0, 7), QString(" 060"));
        // CLEAR keeps the rows: the dump is still there.
        QTest::mouseClick(form_->Clear1, Qt::LeftButton);
        QTest::mouseClick(form_->Clear2, Qt::LeftButton);
        QCOMPARE(Grid(1)->RowCount(), 8);
        QCOMPARE(form_->scrBar1->maximum(), 7);
    }

    // 16 MiB on both sides: a million rows on both grids and the bar, six-digit addresses
    // in both views, and the bar's ticks summed per pixel row where the dumps differ.
    void sixteenMebibytes()
    {
#if defined(__SANITIZE_ADDRESS__)
        // Under the address sanitizer this takes minutes, where a normal build takes half a
        // second; the sanitizer's checks at 16 MiB come from the large-dump window test.
        QSKIP("too slow under the address sanitizer");
#endif
        const int size = 16 * 1024 * 1024;
        const int rows = size / 16;
        std::vector<uint8_t> left(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            left[size_t(i)] = uint8_t(i * 7 + (i >> 16));
        std::vector<uint8_t> right = left;
        QSet<int> changed;  // rows, from 1
        for (int row = 1; row <= rows; row += 4099) {
            right[size_t(row - 1) * 16 + 5] ^= 0xFF;
            changed.insert(row);
        }
        right.back() ^= 1;
        changed.insert(rows);
        QVERIFY(LoadFile(1, "left.bin", left));
        QVERIFY(LoadFile(2, "right.bin", right));
        QCoreApplication::processEvents();
        for (int side : {1, 2})
            QCOMPARE(Grid(side)->RowCount(), rows + 1);
        QCOMPARE(form_->scrBar1->maximum(), rows);
        ClickCell(Grid(2), 6, 1);
        QCOMPARE(Grid(2)->Cell(0, 0), QString(" 000005"));
        QCOMPARE(Grid(2)->Cell(0, 2), QString(" 000010"));
        // Each pixel row of the groove is ticked where any of its rows holds a difference.
        // A band a pixel row of the groove.
        QVERIFY(form_->scrBar1->Bands() > 100 && form_->scrBar1->Bands() < 1000);
        QCoreApplication::processEvents();
        QTest::qWait(20);
        const QImage image = form_->screen()->grabWindow(form_->winId()).toImage();
        int ticked = 0;
        for (int band = 0; band < form_->scrBar1->Bands(); ++band) {
            const QPair<int, int> values = form_->scrBar1->BandValues(band);
            bool marked = false;
            for (int row : changed)
                marked = marked || (row >= values.first && row <= values.second);
            const QRect tick = form_->scrBar1->TickRect(values.first);
            const bool red = IsTick(image.pixelColor(form_->scrBar1->mapTo(form_, tick.center())));
            QVERIFY2(red == marked, qPrintable(QString("rows %1 to %2").arg(values.first).arg(values.second)));
            ticked += red;
        }
        QVERIFY(ticked > 100);
        // To the end and back, under either view.
        for (int org : {0, 1}) {
            SetOrganization(org);
            Key(1, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(Grid(1)->Row(), rows);
            QCOMPARE(form_->scrBar1->value(), rows);
            QCOMPARE(Grid(2)->TopRow(), Grid(1)->TopRow());
            QCOMPARE(Grid(1)->Cell(0, 0), org == 0 ? QString(" FFFFFF") : QString(" 7FFFFF"));
            QCOMPARE(Grid(1)->Cell(0, rows), org == 0 ? QString(" FFFFF0") : QString(" 7FFFF8"));
            const std::string last = org == 0 ? Hex(right.back(), 2)
                                              : " " + Hex(uint32_t(right[size_t(size - 2)]) << 8 | right.back(), 4);
            QCOMPARE(Grid(2)->Cell(org == 0 ? 16 : 8, rows), QString::fromStdString(last));
            QCOMPARE(Grid(1)->TextColour(org == 0 ? 16 : 8, rows), QColor(255, 0, 0));
            Key(1, Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(Grid(1)->Row(), 1);
            QCOMPARE(form_->scrBar1->value(), 1);
        }
    }

    void openSaveRoundTripThroughTheDialogs()
    {
        QByteArray left = SampleDump(256);
        QByteArray right = SampleDump(256, 1);
        const QString leftPath = Dump("left.bin", left);
        const QString rightPath = Dump("RIGHT.BIN", right);
        Open(1, leftPath);
        Open(2, rightPath);

        QCOMPARE(form_->Info1->text(), "\"" + leftPath + "\" open: 256 byte read");
        QCOMPARE(form_->Info2->text(), "\"" + rightPath + "\" open: 256 byte read");
        QCOMPARE(form_->Kind1->text(), QString("93c56"));
        QCOMPARE(form_->Kind2->text(), QString("93c56"));
        QCOMPARE(RowText(1, 1, 1, 4), QString("00|07|0E|15"));
        QCOMPARE(RowText(2, 16, 13, 16), QString("E5|EC|F3|FA"));
        QCOMPARE(Grid(1)->RowCount(), 17);  // the 16 rows the dumps fill

        form_->Series->setCurrentIndex(1);
        emit form_->Series->activated(1);
        QCOMPARE(form_->Kind1->text(), QString("24c02"));

        // Patch byte 0x12 of the left side, then save it over a file that exists.
        ClickCell(form_->Grid1, 3, 2);
        TypeKeys("c4");
        QCOMPARE(form_->Grid1->Cell(3, 2), QString("C4"));
        const QString target = Dump("patched.bin", "old contents");
        QString question;
        Save(1, target, &question);
        QVERIFY2(question.contains("already exists"), qPrintable(question));
        left[0x12] = char(0xC4);
        QCOMPARE(ReadFile(target), left);

        // The right side saves under the word view too, unchanged.
        SetOrganization(1);
        Save(2, Path("right-copy.bin"));
        QCOMPARE(ReadFile(Path("right-copy.bin")), right);
    }

    // The question before unsaved changes go offers Save: the side's own SAVE dialog, and
    // the open goes on only once the save is made.
    void discardQuestionOffersSave_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved, then the other file opens") << true;
        QTest::newRow("save cancelled, nothing opens") << false;
    }

    void discardQuestionOffersSave()
    {
        QFETCH(bool, saved);
        const QByteArray first = SampleDump(64, 3), other = SampleDump(128, 4);
        Open(1, Dump("first.bin", first));
        ClickCell(Grid(1), 2, 1);
        TypeKeys("5a");
        QByteArray edited = first;
        edited[0x01] = char(0x5A);
        QCOMPARE(HeldBytes(SlotOf(1)), edited);
        const QString next = Dump("other.bin", other);

        QString question;
        ModalScript script;
        script.ChooseFile(next).AnswerMessage(&question, QMessageBox::Save);
        if (saved)
            script.ChooseFile(Path("kept.bin"));
        else
            script.CancelFileDialog();
        QTest::mouseClick(form_->Open1, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QCOMPARE(question, QString("Side 1 has changes that were not saved.\nDiscard them?"));
        QCOMPARE(HeldBytes(SlotOf(1)), saved ? other : edited);
        QCOMPARE(SlotOf(1).Modified(), !saved);
        QCOMPARE(QFileInfo::exists(Path("kept.bin")), saved);
        if (saved)
            QCOMPARE(ReadFile(Path("kept.bin")), edited);
        QCOMPARE(ReadFile(Path("first.bin")), first);
    }

    // EXIT with both sides changed: Save runs each side's SAVE in turn, and the program
    // ends only when both are saved.
    void exitSavesEachChangedSide()
    {
        const QByteArray left = SampleDump(64, 5), right = SampleDump(64, 6);
        Open(1, Dump("l.bin", left));
        Open(2, Dump("r.bin", right));
        QByteArray edited[2] = {left, right};
        for (int side : {1, 2}) {
            ClickCell(Grid(side), 2, 1);
            TypeKeys(side == 1 ? "a1" : "b2");
            edited[side - 1][1] = char(side == 1 ? 0xA1 : 0xB2);
        }
        // First the second side's save is cancelled: the window stays. Then both are saved.
        QString question;
        ModalScript script;
        script.AnswerMessage(&question, QMessageBox::Save)
            .ChooseFile(Path("l-saved.bin"))
            .CancelFileDialog()
            .AnswerMessage(nullptr, QMessageBox::Save)
            .ChooseFile(Path("r-saved.bin"));
        bool stayed = false;
        QTimer::singleShot(0, form_, [&] {
            QTest::mouseClick(form_->Close, Qt::LeftButton);
            stayed = form_->isVisible() && !QFileInfo::exists(Path("r-saved.bin"));
            if (stayed)
                QTest::mouseClick(form_->Close, Qt::LeftButton);
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(script.Done());
        QVERIFY(stayed);
        QCOMPARE(question, QString("Sides 1 and 2 have changes that were not saved.\nDiscard them?"));
        QCOMPARE(ReadFile(Path("l-saved.bin")), edited[0]);
        QCOMPARE(ReadFile(Path("r-saved.bin")), edited[1]);
    }

    void openDialogListsDumpsWhateverTheCase()
    {
        for (const char* name : {"a.bin", "B.BIN", "c.Bin", "notes.doc"})
            Dump(name, SampleDump(16));
        QStringList listed, filters;
        ModalScript script;
        script.Then([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return false;
            if (dialog->directory().absolutePath() != QDir(Path(QString())).absolutePath()) {
                dialog->setDirectory(Path(QString()));
                return false;
            }
            // The folder is read in the background: wait until its files show.
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            const QModelIndex root = view->rootIndex();
            if (view->model()->rowCount(root) < 3)
                return false;
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                listed << view->model()->index(row, 0, root).data().toString();
            filters = dialog->nameFilters();
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return true;
        });
        QTest::mouseClick(form_->Open1, Qt::LeftButton);
        QVERIFY(script.Done());
        listed.sort();
        QCOMPARE(listed, QStringList({"B.BIN", "a.bin", "c.Bin"}));
        QCOMPARE(filters, QStringList({"Dumps and load files (*.bin *.hex *.ihx *.s19 *.srec *.mot *.txt)",
                                       QString::fromUtf8("Бинарный файл (*.BIN)"), "Intel HEX (*.hex *.HEX *.ihx)",
                                       "Motorola S-record (*.s19 *.srec *.mot)", "Hex dump text (*.txt)",
                                       "All files (*)"}));
    }

    void typingStoresCompleteEntriesOnly_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QByteArray>("bytes");  // the first four bytes of the dump afterwards
        QTest::newRow("byte, lower case") << 0 << 2 << 1 << "ab" << "AB" << QByteArray("\x00\xAB\x0E\x15", 4);
        QTest::newRow("byte, upper case") << 0 << 1 << 1 << "F0" << "F0" << QByteArray("\xF0\x07\x0E\x15", 4);
        QTest::newRow("byte, non-hex ignored") << 0 << 1 << 1 << "g5z1" << "51" << QByteArray("\x51\x07\x0E\x15", 4);
        QTest::newRow("byte, left incomplete") << 0 << 1 << 1 << "5" << "00" << QByteArray("\x00\x07\x0E\x15", 4);
        QTest::newRow("word") << 1 << 2 << 1 << "12ab" << " 12AB" << QByteArray("\x00\x07\x12\xAB", 4);
        QTest::newRow("word, left incomplete") << 1 << 1 << 1 << "123" << " 0007" << QByteArray("\x00\x07\x0E\x15", 4);
    }

    void typingStoresCompleteEntriesOnly()
    {
        QFETCH(int, org);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, keys);
        QFETCH(QString, cell);
        QFETCH(QByteArray, bytes);
        Open(1, Dump("d.bin", SampleDump(20)));
        if (org == 1)
            SetOrganization(1);
        ClickCell(form_->Grid1, col, row);
        TypeKeys(keys);
        // Leaving the cell closes its editor; an unfinished entry goes with it.
        ClickCell(form_->Grid1, 5, 2);
        QCOMPARE(form_->Grid1->Cell(col, row), cell);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(SlotOf(1).Bytes().data()), 4), bytes);
        // Both views agree, so the other organization shows the edit too.
        SetOrganization(1 - org);
        const auto byte = [&bytes](int i) { return QString("%1").arg(uint8_t(bytes[i]), 2, 16, QChar('0')).toUpper(); };
        const QString otherView = org == 0 ? " " + byte(0) + byte(1) + "| " + byte(2) + byte(3)
                                           : byte(0) + "|" + byte(1) + "|" + byte(2) + "|" + byte(3);
        QCOMPARE(RowText(1, 1, 1, org == 0 ? 2 : 4), otherView);
        QCOMPARE(SlotOf(2).Count(), 0);
    }

    void editsGoToTheEditedCellOfTheEditedSide()
    {
        Open(1, Dump("a.bin", SampleDump(128)));
        Open(2, Dump("b.bin", SampleDump(128, 3)));
        ClickCell(form_->Grid1, 2, 1);
        ClickCell(form_->Grid2, 9, 4);  // address 0x38 of the right side
        form_->Grid1->setFocus();
        TypeKeys("EE");
        QCOMPARE(SlotOf(1).Byte(1), 0xEE);
        QCOMPARE(SlotOf(1).Byte(0x38), (0x38 * 7) & 0xFF);
        QCOMPARE(SlotOf(2).Byte(0x38), (0x38 * 7 + 3) & 0xFF);
        QCOMPARE(SlotOf(2).Byte(1), 10);
    }

    void cellsBeyondTheDataOpenNoEditor()
    {
        Open(1, Dump("short.bin", SampleDump(20)));
        ClickCell(form_->Grid1, 5, 2);  // byte 20: just past the data
        TypeKeys("12");
        QCOMPARE(form_->Grid1->Cell(5, 2), QString(" "));
        // Nor does typing there jump to a cell whose text starts with the typed digits (0x15).
        QCOMPARE(form_->Grid1->Col(), 5);
        QCOMPARE(form_->Grid1->Row(), 2);
        QCOMPARE(SlotOf(1).Count(), 20);
        QVERIFY(!SlotOf(1).Modified());
        QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    }

    void cancelledOpen_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::newRow("never opened") << false;
        QTest::newRow("opened and cleared") << true;
    }

    void cancelledOpen()
    {
        QFETCH(bool, openedBefore);
        const QString path = Dump("x.bin", SampleDump(128));
        if (openedBefore) {
            Open(2, path);
            QTest::mouseClick(form_->Clear2, Qt::LeftButton);
            QCOMPARE(form_->Grid2->Cell(1, 1), QString());
            QCOMPARE(form_->Kind2->text(), QString());
        }
        const QString info = form_->Info2->text();
        ModalScript script;
        script.CancelFileDialog();
        QTest::mouseClick(form_->Open2, Qt::LeftButton);
        QVERIFY(script.Done());
        QCOMPARE(SlotOf(2).Loaded(), openedBefore);
        // Shown again, the side's status no longer says it is cleared.
        if (openedBefore)
            QVERIFY2(form_->Info2->text().endsWith("/x.bin\" open: 128 byte read"), qPrintable(form_->Info2->text()));
        else
            QCOMPARE(form_->Info2->text(), info);
        QCOMPARE(form_->Kind2->text(), openedBefore ? QString("93c46") : QString());
        QCOMPARE(form_->Grid2->Cell(1, 1), openedBefore ? QString("00") : QString());
    }

    // Nothing but a regular file is read, and a FIFO with no writer does not hang the window.
    void failedOpenLeavesTheSideAlone()
    {
        const QString good = Dump("good.bin", SampleDump(128));
        Open(1, good);
        const QString bad = Path("pipe.bin");
        QVERIFY(::mkfifo(bad.toLocal8Bit().constData(), 0600) == 0);
        QString message;
        Open(1, bad, &message);
        QVERIFY2(message.contains(bad) && message.contains("Not a regular file"), qPrintable(message));
        QCOMPARE(form_->Info1->text(), "\"" + good + "\" open: 128 byte read");
        QCOMPARE(form_->Kind1->text(), QString("93c46"));
        QCOMPARE(SlotOf(1).Count(), 128);
        QCOMPARE(form_->Grid1->Cell(2, 1), QString("07"));
    }

    // A file longer than any dump is refused whole, never cut: the message names its size
    // and the limit, and the side keeps what it held. A sparse file gives the size without
    // writing 16 MiB.
    void overlongFileIsRefused()
    {
        const QString good = Dump("good.bin", SampleDump(4096));
        Open(1, good);
        const QString path = Path("long.bin");
        const qint64 size = qint64(MaxDumpBytes) + 1;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(size));
        }
        QString message;
        Open(1, path, &message);
        QVERIFY2(message.contains(path) && message.contains("it holds 16777217 bytes, more than the largest dump, 16777216 bytes") &&
                     message.contains("Side 1 is unchanged"),
                 qPrintable(message));
        QCOMPARE(form_->Info1->text(), "\"" + good + "\" open: 4096 byte read");
        QCOMPARE(HeldBytes(SlotOf(1)), SampleDump(4096));
        QCOMPARE(form_->Grid1->RowCount(), 257);
        // And it still saves all it held.
        Save(1, Path("back.bin"));
        QCOMPARE(ReadFile(Path("back.bin")), SampleDump(4096));
    }

    void saveWithNothingToSaveWritesNothing()
    {
        QString message;
        ModalScript script;
        script.AnswerMessage(&message);
        QTest::mouseClick(form_->Save2, Qt::LeftButton);
        QVERIFY(script.Done());
        QVERIFY2(message.contains("nothing to save"), qPrintable(message));
        QVERIFY(QDir(Path(QString())).entryList(QDir::Files).isEmpty());
    }

    void failedSaveKeepsTheOldFile()
    {
        Open(1, Dump("in.bin", SampleDump(2048)));
        const QByteArray old = SampleDump(1000, 9);
        const QString target = Dump("old.bin", old);
        // A file-size limit below the dump's size makes the write fail half-way.
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        rlimit limit = saved;
        limit.rlim_cur = 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        QString question, message;
        ModalScript script;
        script.ChooseFile(target).AnswerMessage(&question, QMessageBox::Yes).AnswerMessage(&message);
        QTest::mouseClick(form_->Save1, Qt::LeftButton);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(script.Done());
        QVERIFY(window_->Reactivate());
        QVERIFY2(message.contains("Cannot save") && message.contains("File too large"), qPrintable(message));
        QCOMPARE(ReadFile(target), old);
        QCOMPARE(QDir(Path(QString())).entryList(QDir::Files | QDir::Hidden).size(), 2);
        // The side still stands for the file it came from.
        QCOMPARE(form_->Info1->text(), "\"" + Path("in.bin") + "\" open: 2048 byte read");
    }

    // After a save to another file the side stands for that file, as after "Save As": the
    // status names it, with no unsaved mark, and the next dialogs of the side start from it.
    void saveToAnotherFileNamesIt()
    {
        const QString first = Dump("a.bin", SampleDump(256));
        Open(1, first);
        Open(2, Dump("other.bin", SampleDump(256)));
        ClickCell(form_->Grid1, 2, 1);
        TypeKeys("5A");
        QCOMPARE(form_->Info1->text(), "\"" + first + "\" open: 256 byte read *");
        QVERIFY(QDir().mkpath(Path("copies")));
        const QString saved = Path("copies/b.bin");
        Save(1, saved);
        // The longer line of a save may shorten the folders of the path, never its name.
        QVERIFY2(form_->Info1->text().endsWith("/b.bin\" saved: 256 byte written"), qPrintable(form_->Info1->text()));
        QCOMPARE(form_->Info1->toolTip().section('\n', 0, 0), saved);
        QCOMPARE(form_->Info2->text(), "\"" + Path("other.bin") + "\" open: 256 byte read");
        QByteArray patched = SampleDump(256);
        patched[1] = char(0x5A);
        QCOMPARE(ReadFile(saved), patched);
        QCOMPARE(ReadFile(first), SampleDump(256));

        // Where each dialog of side 1 starts, and which file it offers.
        for (QPushButton* button : {form_->Open1, form_->Save1}) {
            QString folder;
            QStringList offered;
            ModalScript script;
            script.Then([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog)
                    return false;
                folder = dialog->directory().absolutePath();
                offered = dialog->selectedFiles();
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return true;
            });
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(script.Done());
            QVERIFY(window_->Reactivate());
            QCOMPARE(folder, Path("copies"));
            QCOMPARE(offered, QStringList{saved});
        }
        // A cancelled open shows the side again, under the file it now stands for, with the
        // line it had.
        QVERIFY2(form_->Info1->text().endsWith("/b.bin\" saved: 256 byte written"), qPrintable(form_->Info1->text()));
        QCOMPARE(form_->Info1->toolTip().section('\n', 0, 0), saved);
    }

    void clearBlanksTheGridButKeepsTheData()
    {
        const QByteArray data = SampleDump(128);
        Open(1, Dump("c.bin", data));
        QTest::mouseClick(form_->Clear1, Qt::LeftButton);
        QCOMPARE(form_->Grid1->Cell(1, 1), QString());
        QCOMPARE(form_->Grid1->Cell(16, 128), QString());
        QCOMPARE(form_->Kind1->text(), QString());
        // The status says what the blank table is.
        QVERIFY2(form_->Info1->text().section('\n', 0, 0).endsWith("128 byte read, table cleared"),
                 qPrintable(form_->Info1->text()));
        Save(1, Path("after-clear.bin"));
        QCOMPARE(ReadFile(Path("after-clear.bin")), data);
        QVERIFY2(form_->Info1->text().section('\n', 0, 0).endsWith("128 byte written, table cleared"),
                 qPrintable(form_->Info1->text()));
        // The data come back with their chip name and their plain status.
        SetOrganization(1);
        QCOMPARE(form_->Grid1->Cell(1, 1), QString(" 0007"));
        QCOMPARE(form_->Kind1->text(), QString("93c46"));
        QVERIFY2(form_->Info1->text().section('\n', 0, 0).endsWith("128 byte written"), qPrintable(form_->Info1->text()));
    }

    // After CLEAR1 the left side shows nothing, and every view of the differences agrees
    // with that: each value the right side shows differs from a blank, nothing past the data
    // does, and the blanked side's tooltips and copy give nothing.
    void clearedSideComparesAsBlanks()
    {
        const QByteArray left = SampleDump(256);
        QByteArray right = left;
        right[0x42] = char(~right[0x42]);
        Open(1, Dump("left.bin", left));
        Open(2, Dump("right.bin", right));
        QCOMPARE(form_->scrBar1->Summary(), QString("1 byte differs in 1 row."));
        QCOMPARE(PaintedTicks(), QList<int>{5});

        QTest::mouseClick(form_->Clear1, Qt::LeftButton);
        QCOMPARE(form_->scrBar1->Summary(), QString("256 bytes differ in 16 rows."));
        QList<int> rows;
        for (int row = 1; row <= 16; ++row)
            rows << row;
        QCOMPARE(PaintedTicks(), rows);
        for (int row : {1, 5, 16, 17, 128}) {
            for (int col : {1, 3, 16}) {
                QCOMPARE(Grid(1)->Cell(col, row), QString());
                QCOMPARE(IsRed(Grid(2)->TextColour(col, row)), row <= 16);
            }
        }

        // F6 and Shift+F6 step through bytes 00-FF only, and wrap round within them.
        ClickCell(Grid(2), 16, 16);
        QCOMPARE(form_->CurrentAddress(), 0xFF);
        Key(2, Qt::Key_F6);
        QCOMPARE(form_->CurrentAddress(), 0);
        Key(1, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(form_->CurrentAddress(), 0xFF);
        Key(1, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(form_->CurrentAddress(), 0xFE);
        QCOMPARE(Grid(1)->Cell(0, 0), QString(" 0FE"));
        QCOMPARE(QPoint(Grid(1)->Col(), Grid(1)->Row()), QPoint(15, 16));

        // A blank cell has no tooltip, and the other side's tooltip has no value of it.
        const QModelIndex cell = Grid(1)->model()->index(4, 2);  // byte 0x42
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), QString());
        const QString tip = Grid(2)->model()->index(4, 2).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.contains("Hex: " + QString::fromStdString(Hex(uint8_t(right[0x42]), 2))) && !tip.contains("Side 1"),
                 qPrintable(tip));
        const QString rowTip = Grid(2)->model()->headerData(4, Qt::Vertical, Qt::ToolTipRole).toString();
        QVERIFY2(rowTip.contains("Side 1: no data") && rowTip.contains("Side 2: "), qPrintable(rowTip));

        // Copying from the blanked side leaves the clipboard as it was, and the menu does
        // not offer it.
        QApplication::clipboard()->setText("unchanged");
        ClickCell(Grid(1), 3, 5);
        Key(1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("unchanged"));
        bool enabled = true;
        QVERIFY(window_->ContextMenu(1, 3, 5, "Copy", &enabled));
        QVERIFY(!enabled);
        ClickCell(Grid(2), 3, 5);
        Key(2, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(Hex(uint8_t(right[0x42]), 2)));
    }

    void scrollBarMovesBothGrids_data()
    {
        QTest::addColumn<int>("org");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("corner");
        QTest::newRow("8-bit end") << 0 << 128 << " 7F0";
        QTest::newRow("8-bit middle") << 0 << 40 << " 270";
        QTest::newRow("16-bit end") << 1 << 128 << " 3F8";
    }

    void scrollBarMovesBothGrids()
    {
        QFETCH(int, org);
        QFETCH(int, position);
        QFETCH(QString, corner);
        if (org == 1)
            SetOrganization(1);
        QCOMPARE(form_->scrBar1->maximum(), 128);
        form_->scrBar1->setValue(position);
        for (int side : {1, 2}) {
            QCOMPARE(Grid(side)->Row(), position);
            QCOMPARE(Grid(side)->Cell(0, 0), corner);
            QVERIFY(Grid(side)->viewport()->rect().intersects(Grid(side)->visualRect(
                Grid(side)->model()->index(position - 1, 0))));
        }
    }

    void seriesNamesBothSides()
    {
        Open(1, Dump("k.bin", SampleDump(1024)));
        QCOMPARE(form_->Kind1->text(), QString("93c76"));
        form_->Series->setCurrentIndex(1);
        emit form_->Series->activated(1);
        QCOMPARE(form_->Kind1->text(), QString("24c08"));
        QCOMPARE(form_->Kind2->text(), QString("unknown"));
    }

    // Our handlers are connected through Guarded, as this test's handlers are: what one
    // throws, from a click or a timer, is shown as a message and the program goes on.
    void exceptionInAHandlerIsShownAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("shown");
        QTest::newRow("click, std::exception") << "click" << true << "out of cheese";
        QTest::newRow("click, anything else") << "click" << false << "An unexpected error occurred.";
        QTest::newRow("timer, std::exception") << "timer" << true << "out of cheese";
    }

    void exceptionInAHandlerIsShownAndTheProgramGoesOn()
    {
        QFETCH(QString, source);
        QFETCH(bool, standard);
        QFETCH(QString, shown);
        int calls = 0;
        auto handler = Guarded([&calls, standard] {
            ++calls;
            if (standard)
                throw std::runtime_error("out of cheese");
            throw 42;
        });
        auto* faulty = new QPushButton(QStringLiteral("faulty"), form_);
        faulty->show();
        connect(faulty, &QPushButton::clicked, form_, handler);
        QString message;
        ModalScript script;
        script.AnswerMessage(&message);
        if (source == "click")
            QTest::mouseClick(faulty, Qt::LeftButton);
        else
            QTimer::singleShot(0, form_, handler);
        QTRY_VERIFY(script.Done());
        QCOMPARE(calls, 1);
        QCOMPARE(message, shown);
        QVERIFY(window_->Reactivate());
        Open(2, Dump("after.bin", SampleDump(128)));
        QCOMPARE(form_->Kind2->text(), QString("93c46"));
    }

    void exitEndsTheProgram()
    {
        QTimer::singleShot(0, form_, [this] { QTest::mouseClick(form_->Close, Qt::LeftButton); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
