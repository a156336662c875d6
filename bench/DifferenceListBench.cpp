// Times the list of differences on the real main window with two 16 MiB dumps that differ
// in one byte of 256 (65,536 ranges, the pair scripts/bench gives --diff):
//   build  an edit of side 2 while the list shows, through the list rebuilt and painted;
//          edits and their undos alternate, so the list holds 65,537 and 65,536 rows;
//   show   Ctrl+D on the hidden list, which is up to date, through the list painted.
// Each figure is the median of RUNS runs after a warm-up, and every run is checked for its
// effect, so that a figure never comes from an action that did nothing.
//
//   tarvane_bench_difference_list [RUNS]      (run by scripts/bench)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "Main.h"
#include "StringGrid.h"
#include "Unit1.h"

namespace {

QTemporaryDir* DumpDir = nullptr;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "tarvane_bench_difference_list: %s\n", what);
    if (DumpDir)
        DumpDir->remove();
    std::exit(1);
}

// Counts the paint events that reach the list's rows.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget* watched) { watched->installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Runs the event loop until the list has painted since count paints; the time since the
// timer's start in milliseconds.
double UntilPainted(const QElapsedTimer& timer, const TPaintCounter& counter, int count)
{
    while (counter.Paints == count) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (timer.elapsed() > 10000)
            Fail("the list did not paint within 10 s");
    }
    return timer.nsecsElapsed() / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        Fail("cannot write a dump file");
}

QtMessageHandler PreviousHandler = nullptr;
void QuietDialogs(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (PreviousHandler)
        PreviousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    const int warmup = 3;
    if (runs < 1)
        Fail("RUNS must be positive");

    TApplication app(argc, argv);
    PreviousHandler = qInstallMessageHandler(QuietDialogs);
    PrepareApplication();
    TForm1 form;
    Form1 = &form;
    TAboutBox about(&form);
    AboutBox = &about;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        Fail("the window was not exposed");
    // The window's shortcuts answer only while it is the active window.
    QApplication::setActiveWindow(&form);

    // The pair scripts/bench compares with --diff.
    QByteArray a(MaxDumpBytes, '\0');
    for (int i = 0; i < a.size(); ++i)
        a[i] = char((i * 7 + (i >> 12)) & 0xFF);
    QByteArray b = a;
    for (int i = 255; i < b.size(); i += 256)
        b[i] = char(b[i] ^ 0x5A);
    QTemporaryDir dir;
    DumpDir = &dir;
    Write(dir.filePath(QStringLiteral("a.bin")), a);
    Write(dir.filePath(QStringLiteral("b.bin")), b);
    form.OpenFile(0, dir.filePath(QStringLiteral("a.bin")), false);
    form.OpenFile(1, dir.filePath(QStringLiteral("b.bin")), false);
    Settle();
    if (form.Dump(0).Count() != MaxDumpBytes || form.Dump(1).Count() != MaxDumpBytes)
        Fail("the 16 MiB dumps were not opened");

    auto* list = form.Panel ? form.Panel->findChild<QTableView*>(QStringLiteral("differenceList")) : nullptr;
    if (!list)
        Fail("the window has no list of differences");
    const TPaintCounter counter(list->viewport());
    auto toggle = [&] {
        form.Grid1->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    };

    std::vector<double> show;
    for (int i = 0; i < warmup + runs; ++i) {
        Settle();
        const int count = counter.Paints;
        QElapsedTimer timer;
        timer.start();
        toggle();
        const double ms = UntilPainted(timer, counter, count);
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
        const int count = counter.Paints;
        const bool edit = i % 2 == 0;
        QElapsedTimer timer;
        timer.start();
        if (edit)
            form.Dump(1).Apply(TEditStep{0, {uint8_t(b[0])}, {uint8_t(b[0] ^ 0xFF)}});
        else
            form.Dump(1).Undo();
        double ms = UntilPainted(timer, counter, count);
        // A paint may come before the rebuild; the figure runs until the rows are the new ones.
        while (list->model()->rowCount() != (edit ? 65537 : 65536)) {
            const int again = counter.Paints;
            ms = UntilPainted(timer, counter, again);
        }
        if (i >= warmup)
            build.push_back(ms);
    }

    std::printf("difference list of two 16 MiB dumps (65,536 ranges): build %.1f ms, show %.1f ms"
                " (medians of %d runs)\n",
                Median(build), Median(show), runs);
    return 0;
}
