// Times the user's actions on the real main window, each through to both grids painted:
// OPEN of a 2048-byte dump on one side (from the file dialog's accept), a change of
// organization with both sides loaded, the keystroke that completes an edit, and a full
// repaint of both grids. Both sides hold 2048-byte dumps that differ in one byte of
// eight, so the marks are drawn. Then, with 16 MiB dumps on both sides: OPEN, the
// keystroke, and F6 and Shift+F6 across 8 MiB of equal bytes. Every action is checked for its effect, so a figure can
// never come from an action that did nothing.
//
//   tarvane_bench_actions [RUNS]      (run by scripts/bench)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "BenchWindow.h"
#include "GridLayout.h"
#include "StringGrid.h"

using namespace bench;

namespace {

// Both grids' cells.
TPaintCounter* Counter = nullptr;

struct TSeries {
    const char* Name;
    std::vector<double> Ms;
};

QByteArray DumpA(int size)
{
    QByteArray data(size, '\0');
    uint32_t x = 12345;
    for (char& c : data) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 16);
    }
    return data;
}

// The same as a but for one byte in eight.
QByteArray DumpB(const QByteArray& a)
{
    QByteArray b = a;
    for (int i = 3; i < b.size(); i += 8)
        b[i] = char(~uchar(b[i]));
    return b;
}

// Presses OPEN on a side and accepts its dialog with path, as typed. The time runs from
// the dialog's accept to both grids painted.
double Open(TForm1& form, int side, const QString& path)
{
    QElapsedTimer timer;
    std::vector<int> before;
    bool accepted = false;
    QTimer poll;
    poll.setInterval(1);
    QElapsedTimer waiting;
    waiting.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !qobject_cast<QFileDialog*>(modal))
            Fail(qPrintable(QStringLiteral("OPEN showed \"%1\" instead of its file dialog").arg(modal->windowTitle())));
        if (waiting.elapsed() > 10000)
            Fail("OPEN showed no file dialog within 10 s");
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible() || accepted)
            return;
        dialog->selectFile(path);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        Settle();
        accepted = true;
        // Still watching, seldom, for a box that would stop the command before the grids paint.
        poll.setInterval(50);
        before = Counter->Paints();
        timer.start();
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    poll.start();
    (side == 0 ? form.Open1 : form.Open2)->click();
    if (!accepted)
        Fail("the OPEN dialog was not answered");
    return Counter->UntilPainted(timer, before);
}

QString Hex2(const QByteArray& data, int i)
{
    return QStringLiteral("%1").arg(uchar(data[i]), 2, 16, QLatin1Char('0')).toUpper();
}

// The keystroke that completes an entry in cell (2, 2) of side 2; the keys before it open
// the editor and are not timed. Side 2, since side 1 is opened again and again, and a side
// with unsaved changes asks before it is replaced.
double Keystroke(TForm1& form, int i)
{
    const bool words = form.Organization() == org16;
    form.Grid2->setFocus();
    form.Grid2->SetCol(2);
    form.Grid2->SetRow(2);
    Settle();
    const QString digits = QString(i % 2 ? "5A5A" : "A5A5").left(words ? 4 : 2);
    QTest::keyClick(form.Grid2, digits[0].toLatin1());
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : form.Grid2->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    if (!editor)
        Fail("typing on a cell opened no editor");
    for (int k = 1; k < digits.size() - 1; ++k)
        QTest::keyClick(editor, digits[k].toLatin1());
    Settle();
    const std::vector<int> before = Counter->Paints();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(editor, digits.back().toLatin1());
    const double ms = Counter->UntilPainted(timer, before);
    const TOrganization organization = form.Organization();
    const int address = CellAddress(organization, 2, 2);
    const uint32_t value = form.Dump(1).CellValue(organization, address);
    if (value != digits.toUInt(nullptr, 16) || form.Grid2->Cell(2, 2).trimmed() != digits)
        Fail("the keystroke did not store the entry");
    QTest::keyClick(editor, Qt::Key_Escape);
    return ms;
}

// The address of side 1's current cell.
int CurrentAddress(TForm1& form)
{
    return CellAddress(form.Organization(), form.Grid1->Col(), form.Grid1->Row());
}

void PrintSeries(const char* title, const std::vector<TSeries>& results, const std::vector<double>& targets, bool& met)
{
    std::printf("%s\n", title);
    std::printf("  %-40s %8s %8s %8s\n", "ms, through to both grids painted", "median", "min", "max");
    for (size_t k = 0; k < results.size(); ++k) {
        const TSeries& s = results[k];
        const double median = Median(s.Ms);
        const double target = targets[k];
        met = met && median < target;
        std::printf("  %-40s %8.2f %8.2f %8.2f", s.Name, median, *std::min_element(s.Ms.begin(), s.Ms.end()),
                    *std::max_element(s.Ms.begin(), s.Ms.end()));
        if (median < target)
            std::printf("\n");
        else
            std::printf("   MISSED (target < %g ms)\n", target);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Program = "tarvane_bench_actions";
    const int runs = Runs(argc, argv, 51);
    const int warmup = 5;

    TApplication app(argc, argv);
    PrepareQuietly();
    TShownWindow window;
    TForm1& form = window.Form;
    form.activateWindow();
    (void)QTest::qWaitForWindowActive(&form, 2000);  // without a window manager it may stay inactive
    TPaintCounter counter("the grids", {form.Grid1->viewport(), form.Grid2->viewport()});
    Counter = &counter;

    const QByteArray a = DumpA(2048);
    const QByteArray b = DumpB(a);
    const QString pathA = WriteDump(QStringLiteral("a.bin"), a);
    const QString pathB = WriteDump(QStringLiteral("b.bin"), b);
    Settle();
    Open(form, 0, pathA);
    Open(form, 1, pathB);
    Settle();
    if (form.Grid2->Cell(4, 1) != Hex2(b, 3) || form.Grid1->Cell(4, 1) != Hex2(a, 3) || Hex2(a, 3) == Hex2(b, 3))
        Fail("the dumps were not shown after OPEN");

    std::vector<TSeries> results;
    auto measure = [&](const char* name, const std::function<double(int)>& once) {
        TSeries s{name, {}};
        for (int i = 0; i < warmup + runs; ++i) {
            Settle();
            const double ms = once(i);
            if (i >= warmup)
                s.Ms.push_back(ms);
        }
        results.push_back(s);
    };

    for (int org = 0; org < 2; ++org) {
        form.SetOrgItemIndex(org);
        Settle();
        if (form.OrgItemIndex() != org)
            Fail("the organization did not change");
        const bool words = org == 1;

        // OPEN on side 1, alternating between the two dumps, so the marks come and go.
        measure(words ? "OPEN side 1, 16-bit" : "OPEN side 1, 8-bit", [&](int i) {
            const QByteArray& data = i % 2 ? b : a;
            const double ms = Open(form, 0, i % 2 ? pathB : pathA);
            // Byte 3 is one that differs between the dumps; its cell is the fourth byte or the
            // second word, which shows bytes 2 and 3 after a blank.
            const TOrganization organization = form.Organization();
            const int address = words ? 1 : 3;
            const TCell cell = CellOfAddress(organization, address);
            const QString shown = words ? " " + Hex2(data, 2) + Hex2(data, 3) : Hex2(data, 3);
            if (form.Dump(0).Byte(3) != uchar(data[3]) || form.Grid1->Cell(cell.Col, cell.Row) != shown)
                Fail("OPEN did not show the dump");
            return ms;
        });
        // Leave side 1 holding dump a again.
        Open(form, 0, pathA);

        // The keystroke that completes an entry in cell (2, 2) of side 2; the keys before
        // it open the editor and are not timed. Side 2, since side 1 is opened again
        // below, and a side with unsaved changes asks before it is replaced.
        measure(words ? "keystroke completing an edit, 16-bit" : "keystroke completing an edit, 8-bit",
                [&](int i) { return Keystroke(form, i); });

        measure(words ? "full repaint of both grids, 16-bit" : "full repaint of both grids, 8-bit", [&](int) {
            const std::vector<int> before = Counter->Paints();
            QElapsedTimer timer;
            timer.start();
            form.Grid1->Repaint();
            form.Grid2->Repaint();
            return Counter->UntilPainted(timer, before);
        });
    }

    // A change of organization, both sides loaded: to the other one, alternately.
    TSeries to16{"change of organization 8 -> 16", {}};
    TSeries to8{"change of organization 16 -> 8", {}};
    form.SetOrgItemIndex(0);
    for (int i = 0; i < 2 * (warmup + runs); ++i) {
        Settle();
        const int target = 1 - form.OrgItemIndex();
        const std::vector<int> before = Counter->Paints();
        QElapsedTimer timer;
        timer.start();
        form.OrgItems->button(target)->click();
        const double ms = Counter->UntilPainted(timer, before);
        if (form.OrgItemIndex() != target || form.Grid1->ColCount() != (target ? 9 : 17))
            Fail("the organization did not change");
        if (i >= 2 * warmup)
            (target ? to16 : to8).Ms.push_back(ms);
    }
    results.push_back(to16);
    results.push_back(to8);

    // Side 2 back to what its file holds, so that it can be opened again without a question.
    while (form.Dump(1).Modified() && form.Dump(1).CanUndo())
        form.Dump(1).Undo();

    // At 16 MiB: two dumps that differ only at byte 100 and 8 MiB further on (and at the
    // cell the keystrokes change), in the byte view.
    const int far = 100 + 8 * 1024 * 1024 + 1;
    const QByteArray bigA = DumpA(MaxDumpBytes);
    QByteArray bigB = bigA;
    bigB[100] = char(~uchar(bigB[100]));
    bigB[far] = char(~uchar(bigB[far]));
    const QString pathBigA = WriteDump(QStringLiteral("big-a.bin"), bigA);
    const QString pathBigB = WriteDump(QStringLiteral("big-b.bin"), bigB);
    form.SetOrgItemIndex(0);
    Settle();
    Open(form, 0, pathBigA);
    Open(form, 1, pathBigB);
    Settle();
    if (form.Dump(0).Count() != MaxDumpBytes || form.Dump(1).Count() != MaxDumpBytes)
        Fail("the 16 MiB dumps were not opened whole");
    std::vector<TSeries> big;
    results.swap(big);
    measure("OPEN side 1, 16 MiB", [&](int i) {
        const QByteArray& data = i % 2 ? bigB : bigA;
        const double ms = Open(form, 0, i % 2 ? pathBigB : pathBigA);
        if (form.Dump(0).Count() != MaxDumpBytes || form.Dump(0).Byte(far) != uchar(data[far]))
            Fail("OPEN did not read the 16 MiB dump");
        return ms;
    });
    Open(form, 0, pathBigA);
    measure("keystroke completing an edit, 16 MiB", [&](int i) { return Keystroke(form, i); });
    // F6 from byte 100 to the difference 8 MiB on, Shift+F6 back. The window's shortcuts
    // answer only while it is the active one, which the closed dialogs may have left unset.
    QApplication::setActiveWindow(&form);
    form.Grid1->setFocus();
    Settle();
    for (int k = 0; k < 4 && CurrentAddress(form) != 100; ++k) {
        QTest::keyClick(form.Grid1, Qt::Key_F6);
        Settle();
    }
    if (CurrentAddress(form) != 100)
        Fail("F6 did not reach the first difference");
    measure("F6 across 8 MiB of equal bytes", [&](int i) {
        const bool forward = i % 2 == 0;
        const std::vector<int> before = Counter->Paints();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(form.Grid1, Qt::Key_F6, forward ? Qt::NoModifier : Qt::ShiftModifier);
        const double ms = Counter->UntilPainted(timer, before);
        if (CurrentAddress(form) != (forward ? far : 100))
            Fail("F6 did not jump to the difference 8 MiB away");
        return ms;
    });
    results.swap(big);

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    bool met = true;
    PrintSeries(qPrintable(QStringLiteral("actions on %1, 2048-byte dumps on both sides: %2 runs each after %3 warm-up runs")
                               .arg(QLatin1String(platform ? platform : "(default)"))
                               .arg(runs)
                               .arg(warmup)),
                results, std::vector<double>(results.size(), 4.0), met);
    PrintSeries(qPrintable(QStringLiteral("actions on %1, 16 MiB dumps on both sides").arg(QLatin1String(platform ? platform : "(default)"))),
                big, {150.0, 4.0, 20.0}, met);
    std::printf("  every median within its target: %s\n", met ? "yes" : "NO");
    std::fflush(stdout);
    return 0;
}
