// The checksums of EDID, SPD and USB-bridge dumps through the real window: the verdict under
// each grid, following every change at once; the fix from the context menu, as one undo
// step, on disk after a save; the menu entry disabled when there is nothing to fix; and the
// scroll bar's tooltip naming the checksum bytes among the differences. Fixtures and expected
// bytes come from the tests' own reading of the rules (ChecksumReference.h).

#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QScreen>
#include <QToolTip>
#include <QtTest/QtTest>

#include "ChecksumReference.h"
#include "WindowDriver.h"

namespace {

QByteArray Q(const ref::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

ref::Bytes R(const QByteArray& bytes)
{
    return ref::Bytes(bytes.begin(), bytes.end());
}

QString H(unsigned value, int digits)
{
    return QString("%1").arg(value, digits, 16, QChar('0')).toUpper();
}

QByteArray Changed(ref::Bytes data, std::initializer_list<size_t> offsets)
{
    for (size_t offset : offsets)
        data[offset] = uint8_t(data[offset] ^ 0x21);
    return Q(data);
}

ref::Bytes Swab(ref::Bytes data)
{
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        std::swap(data[i], data[i + 1]);
    return data;
}

// A USB bridge's image read byte-swapped, made so that it passes the plain SPD sum as
// well: the vendor id's high byte lands on the memory type byte as 04 (SDRAM), and byte 63
// holds the sum of the bytes before it.
ref::Bytes SwappedBridge()
{
    ref::Bytes swapped = Swab(ref::Bridge(256));
    swapped[63] = ref::Sum(swapped, 0, 62);
    ref::Bytes bridge = Swab(swapped);
    ref::Put16(bridge, 254, ref::BridgeSum(bridge));
    return Swab(bridge);
}

// The verdict as the 16-bit view writes it: a 2-byte value at an even address is the word
// the grid shows, its bytes the other way round from the number they make.
QString AsWords(QString verdict)
{
    static const QRegularExpression value("(holds|should be) ([0-9A-F]{2})([0-9A-F]{2})\\b");
    return verdict.replace(value, "\\1 \\3\\2");
}

}  // namespace

class ChecksumWindowTest : public WindowTestCase {
    Q_OBJECT

private:
    TStringGrid* Grid(int side) const { return window_->Grid(side); }
    QLabel* Info(int side) const { return side == 1 ? form_->Info1 : form_->Info2; }
    // The status's second line: the checksum verdict, empty when the dump is not recognised.
    QString Verdict(int side) const { return Info(side)->text().section('\n', 1); }

    QString Open(int side, const QString& name, const QByteArray& data)
    {
        const QString path = window_->Dump(name, data);
        if (!window_->Open(side, path))
            return QString();
        return path;
    }

    void Key(int side, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Grid(side)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Picks the menu entry, which must be there; *enabled tells whether it could be picked.
    bool MenuEntry(int side, int col, int row, const QString& item, bool* enabled)
    {
        bool found = false;
        return window_->ContextMenu(side, col, row, item, enabled, nullptr, &found) && found;
    }

    bool Fix(int side, bool* enabled)
    {
        return MenuEntry(side, 1, 1, QString("Fix checksums of side %1").arg(side), enabled);
    }

    QString ToolTip()
    {
        QToolTip::hideText();
        const QPoint at(8, 100);
        QHelpEvent help(QEvent::ToolTip, at, form_->scrBar1->mapToGlobal(at));
        QApplication::sendEvent(form_->scrBar1, &help);
        return QToolTip::text();
    }

private slots:
    // ---------------------------------------------------------------- the verdict

    void verdictShown_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("verdict");

        QTest::newRow("EDID of one block") << Q(ref::Edid(128, 0)) << "EDID, 1 block: checksum right";
        QTest::newRow("EDID of two blocks") << Q(ref::Edid(256, 1)) << "EDID, 2 blocks: checksums right";
        {
            const ref::Bytes good = ref::Edid(256, 1);
            const QByteArray bad = Changed(good, {200});
            QTest::newRow("EDID, extension patched")
                << bad << "EDID, 2 blocks: block 1 checksum wrong (holds " + H(good[255], 2) + ", should be " +
                              H(ref::EdidByte(R(bad), 1), 2) + ")";
        }
        QTest::newRow("EDID, extension count past the end") << Q(ref::Edid(256, 3)) << "EDID, 2 of 4 blocks: checksums right";
        QTest::newRow("EDID, two blocks patched") << Changed(ref::Edid(384, 2), {10, 300}) << "EDID, 3 blocks: 2 checksums wrong";
        QTest::newRow("SPD SDRAM") << Q(ref::SpdSum(128, 0x04)) << "SPD SDRAM: checksum right";
        QTest::newRow("SPD DDR") << Q(ref::SpdSum(256, 0x07)) << "SPD DDR: checksum right";
        {
            const ref::Bytes good = ref::SpdSum(256, 0x08);
            const QByteArray bad = Changed(good, {20});
            QTest::newRow("SPD DDR2, patched") << bad << "SPD DDR2: checksum wrong (holds " + H(good[63], 2) +
                                                             ", should be " + H(ref::Sum(R(bad), 0, 62), 2) + ")";
        }
        QTest::newRow("SPD DDR3") << Q(ref::Ddr3(256, false)) << "SPD DDR3: CRC right";
        {
            const ref::Bytes good = ref::Ddr3(256, false);
            const QByteArray bad = Changed(good, {40});
            QTest::newRow("SPD DDR3, patched") << bad << "SPD DDR3: CRC wrong (holds " + H(ref::Get16(good, 126), 4) +
                                                              ", should be " + H(ref::Crc16(R(bad), 0, 125), 4) + ")";
        }
        QTest::newRow("SPD DDR3, bit 7: serial number outside the CRC")
            << Changed(ref::Ddr3(256, true), {120}) << "SPD DDR3: CRC right";
        {
            const ref::Bytes good = ref::Ddr3(256, false);
            const QByteArray bad = Changed(good, {120});
            QTest::newRow("SPD DDR3, no bit 7: serial number inside the CRC")
                << bad << "SPD DDR3: CRC wrong (holds " + H(ref::Get16(good, 126), 4) + ", should be " +
                              H(ref::Crc16(R(bad), 0, 125), 4) + ")";
        }
        QTest::newRow("SPD DDR4") << Q(ref::Ddr4(512)) << "SPD DDR4: CRCs right";
        {
            const ref::Bytes good = ref::Ddr4(512);
            const QByteArray bad = Changed(good, {130});
            QTest::newRow("SPD DDR4, second half patched")
                << bad << "SPD DDR4: CRC of block 1 wrong (holds " + H(ref::Get16(good, 254), 4) + ", should be " +
                              H(ref::Crc16(R(bad), 128, 253), 4) + ")";
        }
        QTest::newRow("SPD DDR4, both halves patched") << Changed(ref::Ddr4(512), {5, 130}) << "SPD DDR4: 2 CRCs wrong";
        QTest::newRow("USB bridge") << Q(ref::Bridge(256)) << "USB bridge setup: checksum right";
        {
            const ref::Bytes good = ref::Bridge(128);
            const QByteArray bad = Changed(good, {20});
            QTest::newRow("USB bridge, patched") << bad << "USB bridge setup: checksum wrong (holds " +
                                                               H(ref::Get16(good, 126), 4) + ", should be " +
                                                               H(ref::BridgeSum(R(bad)), 4) + ")";
        }
        const ref::Bytes bridge = ref::Bridge(512);
        QTest::newRow("look-alike: bridge vendor id in 300 bytes") << Q(ref::Bytes(bridge.begin(), bridge.begin() + 300)) << "";
        QTest::newRow("look-alike: DDR4 in 128 bytes") << Q(ref::Ddr4(128)) << "";
        const ref::Bytes edid = ref::Edid(256, 0);
        QTest::newRow("look-alike: EDID header in 127 bytes") << Q(ref::Bytes(edid.begin(), edid.begin() + 127)) << "";
        QTest::newRow("an ordinary dump") << SampleDump(256) << "";
        QTest::newRow("look-alike: a USB bridge read byte-swapped") << Q(SwappedBridge()) << "";
        {
            ref::Bytes big = ref::Filler(2048, 9);
            const ref::Bytes spd = ref::SpdSum(128, 0x04);
            std::copy(spd.begin(), spd.end(), big.begin());
            QTest::newRow("look-alike: SPD SDRAM header in 2048 bytes") << Q(big) << "";
        }
    }

    void verdictShown()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, verdict);
        const QString path = Open(2, "dump.bin", data);
        QVERIFY(!path.isEmpty());
        const QString first = "\"" + path + "\" open: " + QString::number(data.size()) + " byte read";
        QCOMPARE(Info(2)->text(), verdict.isEmpty() ? first : first + "\n" + verdict);
        // The second line is read whole, not cut off at the label's edge.
        QVERIFY2(Info(2)->fontMetrics().horizontalAdvance(verdict) <= Info(2)->contentsRect().width(),
                 qPrintable(QString("%1 px wide").arg(Info(2)->fontMetrics().horizontalAdvance(verdict))));
        QVERIFY(Info(2)->fontMetrics().lineSpacing() * 2 <= Info(2)->contentsRect().height());
        // The bytes decide, whichever view is shown; the values are written as it shows them.
        window_->SetOrganization(1);
        QCOMPARE(Verdict(2), AsWords(verdict));
        QCOMPARE(HeldBytes(SlotOf(2)), data);
        QCOMPARE(Info(1)->text().count('\n'), 0);
    }

    void verdictFollowsEveryChange()
    {
        const ref::Bytes good = ref::Ddr3(256, false);
        const QByteArray bad = Changed(good, {0x23});
        const QString wrong = "SPD DDR3: CRC wrong (holds " + H(ref::Get16(good, 126), 4) + ", should be " +
                              H(ref::Crc16(R(bad), 0, 125), 4) + ")";
        QVERIFY(!Open(1, "good.bin", Q(good)).isEmpty());
        QVERIFY(!Open(2, "bad.bin", bad).isEmpty());
        QCOMPARE(Verdict(1), QString("SPD DDR3: CRC right"));
        QCOMPARE(Verdict(2), wrong);

        // Typing the old value back: right again; its undo: wrong again.
        ClickCell(Grid(2), 4, 3);  // byte 0x23
        TypeKeys(H(good[0x23], 2));
        QCOMPARE(Verdict(2), QString("SPD DDR3: CRC right"));
        QVERIFY(Info(2)->text().section('\n', 0, 0).endsWith(" *"));
        Key(2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Verdict(2), wrong);
        Key(2, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Verdict(2), QString("SPD DDR3: CRC right"));
        Key(2, Qt::Key_Z, Qt::ControlModifier);

        // Taking the other side's value.
        bool enabled = false;
        QVERIFY(MenuEntry(2, 4, 3, "Take values from side 1", &enabled));
        QVERIFY(enabled);
        QCOMPARE(Verdict(2), QString("SPD DDR3: CRC right"));

        // A word typed in the 16-bit view, over the CRC itself.
        window_->SetOrganization(1);
        const uint16_t due = ref::Crc16(good, 0, 125);
        ClickCell(Grid(1), 8, 8);  // word 63: bytes 126 and 127, shown high byte first
        TypeKeys(H(uint8_t(~(due & 0xFF)), 2) + H(due >> 8, 2));
        QCOMPARE(Verdict(1), "SPD DDR3: CRC wrong (holds " + H(uint8_t(~due), 2) + H(due >> 8, 2) + ", should be " +
                                 H(due & 0xFF, 2) + H(due >> 8, 2) + ")");

        Key(1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Verdict(1), QString("SPD DDR3: CRC right"));

        // A load: another kind of dump, and nothing recognised.
        QVERIFY(!Open(1, "bridge.bin", Q(ref::Bridge(128))).isEmpty());
        QCOMPARE(Verdict(1), QString("USB bridge setup: checksum right"));
        QVERIFY(!Open(1, "plain.bin", SampleDump(128)).isEmpty());
        QCOMPARE(Verdict(1), QString());
    }

    // In the 16-bit view the status names the values as the grid shows them: the word it
    // says the field should be, typed into the field's cell, makes the verdict right.
    void wordsAsTheGridShowsThem_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("word");  // the field's word
        QTest::addColumn<QString>("right");
        QTest::newRow("SPD DDR3") << Changed(ref::Ddr3(256, false), {40}) << 63 << "SPD DDR3: CRC right";
        QTest::newRow("SPD DDR4, block 1") << Changed(ref::Ddr4(512), {130}) << 127 << "SPD DDR4: CRCs right";
        QTest::newRow("USB bridge") << Changed(ref::Bridge(128), {20}) << 63 << "USB bridge setup: checksum right";
    }

    void wordsAsTheGridShowsThem()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, word);
        QFETCH(QString, right);
        QVERIFY(!Open(2, "dump.bin", data).isEmpty());
        window_->SetOrganization(1);
        const QRegularExpressionMatch named =
            QRegularExpression("holds ([0-9A-F]{4}), should be ([0-9A-F]{4})\\)$").match(Verdict(2));
        QVERIFY2(named.hasMatch(), qPrintable(Verdict(2)));
        // What it holds is what the cell shows.
        QCOMPARE(Grid(2)->Cell(word % 8 + 1, word / 8 + 1).trimmed(), named.captured(1));
        ClickCell(Grid(2), word % 8 + 1, word / 8 + 1);
        TypeKeys(named.captured(2));
        QCOMPARE(Verdict(2), right);
        QCOMPARE(HeldBytes(SlotOf(2)), Q(ref::Fixed(R(data))));
    }

    // The checksum line is cut to its label with "…", and is whole in the status's tooltip,
    // below the path.
    void longLineElided()
    {
        const QByteArray bad = Changed(ref::Ddr4(512), {130});
        Info(2)->resize(Info(2)->fontMetrics().horizontalAdvance("SPD DDR4: CRC of block") + 4, Info(2)->height());
        const QString path = Open(2, "dump.bin", bad);
        QVERIFY(!path.isEmpty());
        const QString whole = "SPD DDR4: CRC of block 1 wrong (holds " + H(ref::Get16(ref::Ddr4(512), 254), 4) +
                              ", should be " + H(ref::Crc16(R(bad), 128, 253), 4) + ")";
        const QString shown = Verdict(2);
        QVERIFY2(shown.startsWith("SPD DDR4: CRC") && shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.size() < whole.size());
        QVERIFY(Info(2)->fontMetrics().horizontalAdvance(shown) <= Info(2)->contentsRect().width());
        QCOMPARE(Info(2)->toolTip(), QDir::toNativeSeparators(path) + "\n" + whole);
        // It follows the view, shown and in the tooltip.
        window_->SetOrganization(1);
        QCOMPARE(Info(2)->toolTip(), QDir::toNativeSeparators(path) + "\n" + AsWords(whole));
        QVERIFY(Verdict(2).endsWith(QChar(0x2026)));
    }

    // ---------------------------------------------------------------- the fix

    void fixAsOneStep_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("org");
        QTest::addColumn<QList<int>>("ticks");  // rows that differ from the fixed dump before the fix
        QTest::addColumn<QString>("verdict");   // once fixed

        QTest::newRow("EDID, base block patched") << Changed(ref::Edid(256, 1), {20}) << 0 << QList<int>{8} << "EDID, 2 blocks: checksums right";
        QTest::newRow("EDID, both blocks patched, 16-bit view")
            << Changed(ref::Edid(256, 1), {20, 140}) << 1 << QList<int>{8, 16} << "EDID, 2 blocks: checksums right";
        QTest::newRow("SPD DDR2") << Changed(ref::SpdSum(256, 0x08), {5}) << 0 << QList<int>{4} << "SPD DDR2: checksum right";
        QTest::newRow("SPD DDR3") << Changed(ref::Ddr3(256, false), {40}) << 0 << QList<int>{8} << "SPD DDR3: CRC right";
        QTest::newRow("SPD DDR3, bit 7") << Changed(ref::Ddr3(256, true), {116, 117}) << 0 << QList<int>{8} << "SPD DDR3: CRC right";
        QTest::newRow("SPD DDR4, both halves, 16-bit view")
            << Changed(ref::Ddr4(512), {5, 130}) << 1 << QList<int>{8, 16} << "SPD DDR4: CRCs right";
        QTest::newRow("USB bridge of 512 bytes") << Changed(ref::Bridge(512), {100}) << 0 << QList<int>{32} << "USB bridge setup: checksum right";
    }

    void fixAsOneStep()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, org);
        QFETCH(QList<int>, ticks);
        QFETCH(QString, verdict);
        const QByteArray fixed = Q(ref::Fixed(R(data)));
        QVERIFY(fixed != data);
        // The fixed dump on the left: once the right side is fixed, nothing differs.
        QVERIFY(!Open(1, "fixed.bin", fixed).isEmpty());
        QVERIFY(!Open(2, "patched.bin", data).isEmpty());
        if (org == 1)
            window_->SetOrganization(1);
        QCOMPARE(PaintedTicks(), ticks);

        bool enabled = false;
        QVERIFY(Fix(2, &enabled));
        QVERIFY(enabled);
        QCOMPARE(HeldBytes(SlotOf(2)), fixed);
        QCOMPARE(Verdict(2), verdict);
        QVERIFY(Info(2)->text().section('\n', 0, 0).endsWith(" *"));
        QCOMPARE(PaintedTicks(), QList<int>{});
        QCOMPARE(ToolTip().section('\n', 0, 0), QString("The loaded data are identical."));
        // The grid shows the fixed values.
        const QString cells = window_->CellsDifferFrom(2, fixed);
        QVERIFY2(cells.isEmpty(), qPrintable(cells));
        // Nothing left to fix.
        QVERIFY(Fix(2, &enabled));
        QVERIFY(!enabled);

        const QString saved = window_->Path("saved.bin");
        QVERIFY(window_->Save(2, saved));
        QCOMPARE(ReadFile(saved), fixed);
        QVERIFY(!Info(2)->text().section('\n', 0, 0).endsWith(" *"));

        // One undo takes the whole fix back; there is nothing before it.
        Key(2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(HeldBytes(SlotOf(2)), data);
        QVERIFY(Verdict(2).contains("wrong"));
        QCOMPARE(PaintedTicks(), ticks);
        Key(2, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(HeldBytes(SlotOf(2)), data);
        Key(2, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(HeldBytes(SlotOf(2)), fixed);
        QCOMPARE(Verdict(2), verdict);
        // The left side was never touched.
        QCOMPARE(HeldBytes(SlotOf(1)), fixed);
    }

    void fixEntryDisabled_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("EDID, all right") << Q(ref::Edid(256, 1));
        QTest::newRow("SPD DDR4, all right") << Q(ref::Ddr4(256));
        QTest::newRow("USB bridge, all right") << Q(ref::Bridge(128));
        QTest::newRow("not recognised") << SampleDump(256);
        const ref::Bytes bridge = ref::Bridge(512);
        QTest::newRow("look-alike with a wrong sum") << Changed(ref::Bytes(bridge.begin(), bridge.begin() + 300), {10});
    }

    void fixEntryDisabled()
    {
        QFETCH(QByteArray, data);
        const QString path = Open(1, "dump.bin", data);
        QVERIFY(!path.isEmpty());
        const QString info = Info(1)->text();
        bool enabled = true;
        QVERIFY(Fix(1, &enabled));
        QVERIFY(!enabled);
        QCOMPARE(HeldBytes(SlotOf(1)), data);
        QCOMPARE(Info(1)->text(), info);
        QVERIFY(!info.section('\n', 0, 0).endsWith(" *"));
    }

    // A dump read byte-swapped can pass for one a rule knows: while the sides look swapped
    // against each other, no fix is offered on either.
    void noFixWhileSidesLookSwapped()
    {
        const QByteArray bad = Changed(ref::Bridge(256), {20});
        QVERIFY(!Open(1, "bridge.bin", bad).isEmpty());
        // Opening the swapped reading tells of it in a message, which is closed here.
        QString told;
        QTimer::singleShot(200, [&told] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->reject();
            }
        });
        QVERIFY(!Open(2, "right.bin", Q(Swab(R(bad)))).isEmpty());
        QVERIFY2(told.contains("byte-swapped"), qPrintable(told));
        QVERIFY2(ToolTip().contains("byte-swapped"), qPrintable(ToolTip()));
        bool enabled = true;
        for (int side = 1; side <= 2; ++side) {
            enabled = true;
            QVERIFY(Fix(side, &enabled));
            QVERIFY(!enabled);
        }
        QCOMPARE(HeldBytes(SlotOf(1)), bad);
        QCOMPARE(HeldBytes(SlotOf(2)), Q(Swab(R(bad))));
        // Against a dump that is not its swapped reading, the fix is offered again.
        QVERIFY(!Open(2, "other.bin", SampleDump(256)).isEmpty());
        QVERIFY(!ToolTip().contains("byte-swapped"));
        QVERIFY(Fix(1, &enabled));
        QVERIFY(enabled);
        QCOMPARE(HeldBytes(SlotOf(1)), Q(ref::Fixed(R(bad))));
    }

    void fixBeforeAnyOpen()
    {
        bool enabled = true;
        QVERIFY(Fix(2, &enabled));
        QVERIFY(!enabled);
        QVERIFY(!SlotOf(2).Loaded());
    }

    void checksumsNeverChangedUnasked()
    {
        const QByteArray bad = Changed(ref::Ddr3(256, false), {40});
        QVERIFY(!Open(1, "bad.bin", bad).isEmpty());
        const QByteArray other = Q(ref::Ddr3(256, false, 9));
        QVERIFY(other[0x15] != bad[0x15]);
        QVERIFY(!Open(2, "other.bin", other).isEmpty());
        QByteArray expected = bad;
        ClickCell(Grid(1), 2, 1);  // byte 1
        TypeKeys("5A");
        expected[1] = char(0x5A);
        bool enabled = false;
        QVERIFY(MenuEntry(1, 6, 2, "Take values from side 2", &enabled));  // byte 0x15
        QVERIFY(enabled);
        expected[0x15] = other[0x15];
        window_->SetOrganization(1);
        window_->SetOrganization(0);
        QVERIFY(window_->Save(1, window_->Path("kept.bin")));
        QCOMPARE(ReadFile(window_->Path("kept.bin")), expected);
        QVERIFY(Verdict(1).contains("wrong"));
    }

    // The walk-through of the README: a monitor's width patched, its checksum fixed.
    void patchedEdidFixed()
    {
        ref::Bytes monitor = ref::Edid(256, 1);
        monitor[0x15] = 0x3C;
        // A byte of the descriptors chosen so that block 0's checksum is 1E, as the README shows.
        monitor[0x70] = 0;
        monitor[0x70] = uint8_t((0xE2 - ref::Sum(monitor, 0, 126) + 256) % 256);
        monitor[0x7F] = 0x1E;
        QCOMPARE(ref::EdidByte(monitor, 0), uint8_t(0x1E));
        QCOMPARE(ref::Fixed(monitor), monitor);

        const QString path = Open(1, "monitor.bin", Q(monitor));
        QCOMPARE(Info(1)->text(), "\"" + path + "\" open: 256 byte read\nEDID, 2 blocks: checksums right");
        ClickCell(Grid(1), 6, 2);  // byte 0x15
        TypeKeys("2C");
        QCOMPARE(Verdict(1), QString("EDID, 2 blocks: block 0 checksum wrong (holds 1E, should be 2E)"));
        bool enabled = false;
        QVERIFY(Fix(1, &enabled));
        QVERIFY(enabled);
        QCOMPARE(Grid(1)->Cell(16, 8), QString("2E"));
        QCOMPARE(Verdict(1), QString("EDID, 2 blocks: checksums right"));
        QVERIFY(Info(1)->text().section('\n', 0, 0).endsWith(" *"));
        QVERIFY(!Open(2, "original.bin", Q(monitor)).isEmpty());
        QCOMPARE(ToolTip(), QString("2 bytes differ in 2 rows.\n1 of them is a checksum byte."));
        QVERIFY(window_->Save(1, window_->Path("patched.bin")));
        ref::Bytes patched = monitor;
        patched[0x15] = 0x2C;
        patched[0x7F] = 0x2E;
        QCOMPARE(ReadFile(window_->Path("patched.bin")), Q(patched));
    }

    // ---------------------------------------------------------------- the tooltip

    void toolTipNamesChecksumBytes_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("org");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("note");

        const ref::Bytes ddr3 = ref::Ddr3(256, false);
        const QByteArray ddr3Patched = Q(ref::Fixed(R(Changed(ddr3, {5}))));
        QTest::newRow("DDR3: a byte and its CRC") << Q(ddr3) << ddr3Patched << 0 << "3 bytes differ in 2 rows."
                                                  << "2 of them are CRC bytes.";
        QTest::newRow("DDR3: a word and the CRC's word") << Q(ddr3) << ddr3Patched << 1 << "2 words differ in 2 rows."
                                                         << "1 of them holds CRC bytes.";
        QTest::newRow("DDR3: a byte, CRC left as it was") << Q(ddr3) << Changed(ddr3, {5}) << 0
                                                          << "1 byte differs in 1 row." << "";
        const ref::Bytes edid = ref::Edid(256, 1);
        QTest::newRow("EDID: a byte of each block and their checksums")
            << Q(edid) << Q(ref::Fixed(R(Changed(edid, {20, 140})))) << 0 << "4 bytes differ in 4 rows."
            << "2 of them are checksum bytes.";
        QTest::newRow("EDID: one checksum alone") << Q(edid) << Changed(edid, {127}) << 0 << "1 byte differs in 1 row."
                                                  << "1 of them is a checksum byte.";
        const ref::Bytes ddr4 = ref::Ddr4(512);
        QTest::newRow("DDR4: one byte of the second CRC") << Q(ddr4) << Changed(ddr4, {254}) << 0
                                                          << "1 byte differs in 1 row." << "1 of them is a CRC byte.";
        QTest::newRow("DDR4: past both CRCs") << Q(ddr4) << Q(ref::Fixed(R(Changed(ddr4, {300})))) << 0
                                              << "1 byte differs in 1 row." << "";
        ref::Bytes ddr4Type = ddr3;
        ddr4Type[2] = 0x0C;
        ddr4Type[126] = uint8_t(~ddr4Type[126]);
        QTest::newRow("different kinds: DDR3 and DDR4, CRC byte among the differences")
            << Q(ddr3) << Q(ddr4Type) << 0 << "2 bytes differ in 2 rows." << "";
        const ref::Bytes bridge = ref::Bridge(256);
        QTest::newRow("USB bridge: a word and the checksum word, 16-bit view")
            << Q(bridge) << Q(ref::Fixed(R(Changed(bridge, {16})))) << 1 << "2 words differ in 2 rows."
            << "1 of them holds checksum bytes.";
    }

    void toolTipNamesChecksumBytes()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(int, org);
        QFETCH(QString, summary);
        QFETCH(QString, note);
        QVERIFY(!Open(1, "left.bin", left).isEmpty());
        QVERIFY(!Open(2, "right.bin", right).isEmpty());
        if (org == 1)
            window_->SetOrganization(1);
        const QString text = ToolTip();
        QCOMPARE(text.section('\n', 0, 0), summary);
        QCOMPARE(text.section('\n', 1), note);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    PrepareApplication();
    ChecksumWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_checksums_window.moc"
