// Starts programs over and over with the start-up probe switched on (see app/StartupProbe.cpp)
// and prints, for each, the median, minimum and maximum of the time from the launch to the
// first painted window and of the peak resident memory by then; then each later program's
// medians as ratios to the first one's. The programs take turns, run by run, so that a
// drift of the machine reaches all of them alike. A program may be given arguments after
// commas (the files it opens). The second program is the yardstick of any after it: the
// program started with files against the program started without.
//
//   tarvane_bench_startup RUNS WARMUP NAME=PROGRAM[,ARG...] [NAME=PROGRAM[,ARG...]...]

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TProgram {
    std::string Name;
    std::string Path;
    std::vector<std::string> Args;
    std::vector<double> Ms;
    std::vector<double> Mb;
};

long long MonotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// One start: true with the probe's figures, false (with a message) if the program did not
// report within the time limit or exited without reporting.
bool RunOnce(const std::string& path, const std::vector<std::string>& args, double& ms, double& mb)
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return false;
    }
    setenv("TARVANE_BENCH_EXIT_ON_PAINT", "1", 1);
    setenv("TARVANE_BENCH_T0_NS", std::to_string(MonotonicNs()).c_str(), 1);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return false;
    }
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv{const_cast<char*>(path.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        std::perror(path.c_str());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[512];
    const long long deadline = MonotonicNs() + 30LL * 1000000000LL;
    for (;;) {
        const long long left = (deadline - MonotonicNs()) / 1000000;
        if (left <= 0)
            break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, size_t(n));
    }
    close(fds[0]);
    kill(pid, SIGKILL);  // a no-op when it has already gone
    int status = 0;
    waitpid(pid, &status, 0);

    long long us = -1;
    long kb = -1;
    const size_t at = out.find("tarvane-bench ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at, "tarvane-bench startup_us=%lld peak_rss_kb=%ld", &us, &kb) != 2 || us < 0 ||
        kb < 0) {
        std::fprintf(stderr, "%s did not report its first paint; it printed: %s\n", path.c_str(), out.c_str());
        return false;
    }
    ms = us / 1000.0;
    mb = kb / 1024.0;
    return true;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Row(const char* what, const TProgram& p, const std::vector<double>& v)
{
    std::printf("  %-28s %-6s %9.1f %9.1f %9.1f\n", what, p.Name.c_str(), Median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS WARMUP NAME=PROGRAM [NAME=PROGRAM...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const int warmup = std::atoi(argv[2]);
    std::vector<TProgram> programs;
    for (int i = 3; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq || runs < 1 || warmup < 0) {
            std::fprintf(stderr, "bad argument %s\n", argv[i]);
            return 2;
        }
        TProgram program{std::string(argv[i], size_t(eq - argv[i])), {}, {}, {}, {}};
        std::string rest(eq + 1);
        for (size_t comma; (comma = rest.find(',')) != std::string::npos; rest.erase(0, comma + 1))
            (program.Path.empty() ? program.Path : program.Args.emplace_back()) = rest.substr(0, comma);
        (program.Path.empty() ? program.Path : program.Args.emplace_back()) = rest;
        programs.push_back(program);
    }

    for (int run = 0; run < warmup + runs; ++run)
        for (TProgram& p : programs) {
            double ms = 0, mb = 0;
            if (!RunOnce(p.Path, p.Args, ms, mb))
                return 1;
            if (run >= warmup) {
                p.Ms.push_back(ms);
                p.Mb.push_back(mb);
            }
        }

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up on %s: %d runs each after %d warm-up runs\n", platform ? platform : "(default)", runs,
                warmup);
    std::printf("  %-28s %-6s %9s %9s %9s\n", "", "", "median", "min", "max");
    for (const TProgram& p : programs)
        Row("launch to first paint, ms", p, p.Ms);
    for (const TProgram& p : programs)
        Row("peak resident memory, MiB", p, p.Mb);
    const TProgram& base = programs.front();
    for (size_t i = 1; i < programs.size() && i < 2; ++i) {
        const TProgram& p = programs[i];
        const double timeRatio = Median(p.Ms) / Median(base.Ms);
        const double memRatio = Median(p.Mb) / Median(base.Mb);
        std::printf("  %s / %s: time %.2fx (target <= 1.50x: %s), memory %.2fx (target <= 1.30x: %s)\n",
                    p.Name.c_str(), base.Name.c_str(), timeRatio, timeRatio <= 1.5 ? "met" : "MISSED", memRatio,
                    memRatio <= 1.3 ? "met" : "MISSED");
    }
    for (size_t i = 2; i < programs.size(); ++i) {
        const TProgram& p = programs[i];
        const TProgram& without = programs[1];
        const double timeRatio = Median(p.Ms) / Median(without.Ms);
        const double memMore = Median(p.Mb) - Median(base.Mb);
        std::printf("  %s / %s: time %.2fx (target <= 2.00x: %s); %s memory - %s: %+.1f MiB (target <= +100 MiB: %s)\n",
                    p.Name.c_str(), without.Name.c_str(), timeRatio, timeRatio <= 2.0 ? "met" : "MISSED",
                    p.Name.c_str(), base.Name.c_str(), memMore, memMore <= 100 ? "met" : "MISSED");
    }
    return 0;
}
