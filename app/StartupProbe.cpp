// Start-up probe for scripts/bench. Inert unless TARVANE_BENCH_EXIT_ON_PAINT is set: then,
// once the first top-level window has painted and the paint has been flushed, the program
// prints the time since TARVANE_BENCH_T0_NS (CLOCK_MONOTONIC, taken by the launcher just
// before it started us) and its peak resident memory so far, and exits at once. It lives
// in its own file, linked into the executable only, and hooks in through a start-up
// function of QCoreApplication, so the window code knows nothing of it. The bench's bare
// Qt window is built with this same file, so both are measured the same way.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

long long MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long PeakRssKb()
{
    long kb = -1;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kb = std::strtol(line + 6, nullptr, 10);
        std::fclose(f);
    }
    return kb;
}

class TStartupProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!armed_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            armed_ = true;
            // The window's children paint in the same pass, which ends with the flush to the
            // screen: a queued call runs after all of that.
            QMetaObject::invokeMethod(this, &TStartupProbe::Report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report()
    {
        const long long now = MonotonicNs();
        const char* t0 = std::getenv("TARVANE_BENCH_T0_NS");
        const long long start = t0 ? std::atoll(t0) : now;
        std::printf("tarvane-bench startup_us=%lld peak_rss_kb=%ld\n", (now - start) / 1000, PeakRssKb());
        std::fflush(stdout);
        _exit(0);  // the teardown is not part of what is measured
    }

    bool armed_ = false;
};

void InstallStartupProbe()
{
    if (qEnvironmentVariableIsEmpty("TARVANE_BENCH_EXIT_ON_PAINT"))
        return;
    QCoreApplication::instance()->installEventFilter(new TStartupProbe(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallStartupProbe)
