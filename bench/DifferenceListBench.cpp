// Times the list of differences on the real main window with two 16 MiB dumps that differ
// in one byte of 256 (65,536 ranges, the pair scripts/bench gives --diff):
//   build  an edit of side 2 while the list shows, through the list rebuilt and painted;
//          edits and their undos alternate, so the list holds 65,537 and 65,536 rows;
//   show   Ctrl+D on the hidden list, which is up to date, through the list painted.
// Each figure is the median of RUNS runs after a warm-up, and every run is checked for its
// effect, so that a figure never comes from an action that did nothing.
//
//   tarvane_bench_difference_list [RUNS]      (run by scripts/bench)

#include <vector>

#include <QAbstractItemModel>
#include <QTableView>

#include "BenchWindow.h"
#include "StringGrid.h"

using namespace bench;

int main(int argc, char** argv)
{
    Program = "tarvane_bench_difference_list";
    const int runs = Runs(argc, argv, 21);
    const int warmup = 3;

    TApplication app(argc, argv);
    PrepareQuietly();
    TShownWindow window;
    TForm1& form = window.Form;
    // The window's shortcuts answer only while it is the active window.
    QApplication::setActiveWindow(&form);

    // The pair scripts/bench compares with --diff.
    QByteArray a(MaxDumpBytes, '\0');
    for (int i = 0; i < a.size(); ++i)
        a[i] = char((i * 7 + (i >> 12)) & 0xFF);
    QByteArray b = a;
    for (int i = 255; i < b.size(); i += 256)
        b[i] = char(b[i] ^ 0x5A);
    form.OpenFile(0, WriteDump(QStringLiteral("a.bin"), a), false);
    form.OpenFile(1, WriteDump(QStringLiteral("b.bin"), b), false);
    Settle();
    if (form.Dump(0).Count() != MaxDumpBytes || form.Dump(1).Count() != MaxDumpBytes)
        Fail("the 16 MiB dumps were not opened");

    auto toggle = [&] {
        form.Grid1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    };
    // The first Ctrl+D also makes the panel, which the window leaves until it is asked for.
    Settle();
    QElapsedTimer firstTimer;
    firstTimer.start();
    toggle();
    auto* list = form.Panel ? form.Panel->findChild<QTableView*>(QStringLiteral("differenceList")) : nullptr;
    if (!list)
        Fail("Ctrl+D made no list of differences");
    const TPaintCounter counter("the list", {list->viewport()});
    const double first = counter.UntilPainted(firstTimer, counter.Paints());
    if (!form.Panel->isVisible() || list->model()->rowCount() != 65536)
        Fail("the first Ctrl+D did not show the list of 65,536 ranges");
    toggle();
    Settle();

    std::vector<double> show;
    for (int i = 0; i < warmup + runs; ++i) {
        Settle();
        const std::vector<int> before = counter.Paints();
        QElapsedTimer timer;
        timer.start();
        toggle();
        const double ms = counter.UntilPainted(timer, before);
        if (!form.Panel->isVisible() || list->model()->rowCount() != 65536)
            Fail("Ctrl+D did not show the list of 65,536 ranges");
        if (i >= warmup)
            show.push_back(ms);
        if (i + 1 < warmup + runs) {
            toggle();
            Settle();
            if (form.Panel->isVisible())
                Fail("Ctrl+D did not hide the list");
        }
    }

    // Byte 0, equal on both sides until side 2's edit, and equal again after its undo.
    std::vector<double> build;
    for (int i = 0; i < warmup + runs; ++i) {
        Settle();
        const std::vector<int> before = counter.Paints();
        const bool edit = i % 2 == 0;
        QElapsedTimer timer;
        timer.start();
        if (edit)
            form.Dump(1).Apply(TEditStep{0, {uint8_t(b[0])}, {uint8_t(b[0] ^ 0xFF)}});
        else
            form.Dump(1).Undo();
        double ms = counter.UntilPainted(timer, before);
        // A paint may come before the rebuild; the figure runs until the rows are the new ones.
        while (list->model()->rowCount() != (edit ? 65537 : 65536))
            ms = counter.UntilPainted(timer, counter.Paints());
        if (i >= warmup)
            build.push_back(ms);
    }

    std::printf("difference list of two 16 MiB dumps (65,536 ranges): build %.1f ms, show %.1f ms"
                " (medians of %d runs); first show, the panel made, %.1f ms\n",
                Median(build), Median(show), runs, first);
    return 0;
}
