// What the software adds to a HART exchange, measured against hart-devsim pacing its replies at
// 1200 baud, and the program's footprint. Prints ROW lines that scripts/bench.sh lays out.
//
//   hartbench transact [N]                         last reply byte -> Transact returns, N exchanges
//   hartbench gui [RUNS] [READOUT_S] [IDLE_S]      discovery + read, reply to screen, CPU
//   hartbench startup [RUNS]                       process start -> window shown, RSS after a search
//   hartbench trend [READOUT_S]                    the readout with the trend hidden, then shown
//   hartbench cli [RUNS]                           hartcli --demo identify against line + process start
//
// Time stamps of the simulator's trace and of this program are both CLOCK_MONOTONIC.
#include "ScriptedThread.h"
#include "BenchCommon.h"

#include "catalogue/gui/TFParam.h"
#include "link/TComPort.h"
#include "link/gui/TFCom.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "trend/gui/TrendChart.h"
#include "trend/gui/TrendPanel.h"
#include "trend/gui/TrendWindow.h"
#include "ui/gui/TFHART.h"
#include "worker/FindThread.h"
#include "worker/Operation.h"
#include "worker/HeadlessView.h"
#include "worker/gui/TFWait.h"

#include "caltable/TCalPoint.h"
#include "catalogue/clProperties.h"

#include <QApplication>
#include <QDockWidget>
#include <QLineSeries>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>

using bench::MonoUs;

namespace {

constexpr int TurnaroundMs = 20;

QString TracePath(const char* name)
{
    return QDir::temp().filePath(QStringLiteral("hartbench-%1-%2.jsonl").arg(QLatin1String(name)).arg(getpid()));
}

// Lets the event loop run for `ms` without spinning.
void Dispatch(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename Pred> bool DispatchUntil(Pred done, int timeoutMs)
{
    const int64_t end = MonoUs() + int64_t(timeoutMs) * 1000;
    while (!done()) {
        if (MonoUs() > end)
            return false;
        Dispatch(20);
    }
    return true;
}

std::string Seconds(int ms)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.1f s", ms / 1000.0);
    return b;
}

double CpuSeconds(const rusage& u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

rusage Usage()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u;
}

// Context switches of every thread of process `pid` so far, as the kernel counts them in /proc.
// A voluntary one is a thread going to sleep, so each is one wake-up (of the window's thread, the
// worker's, Qt's own); the others are preemptions, which a loaded machine adds.
long long ProcessContextSwitches(const QString& pid = QStringLiteral("self"), bool voluntaryOnly = true)
{
    long long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:")
                || (!voluntaryOnly && line.startsWith("nonvoluntary_ctxt_switches:")))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return total;
}

long StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Line time of one paced reply as the simulator puts it out: the turnaround, then one character
// time between each two bytes (the first byte leaves at the turnaround).
double ReplyLineMs(int bytes)
{
    return TurnaroundMs + (bytes - 1) * bench::ByteTimeMs;
}

// hart-devsim pacing its replies, its line traced to a file of this run's own.
class PacedSim {
public:
    explicit PacedSim(const char* name)
        : trace_(TracePath(name))
    {
    }
    // Says so when hart-devsim does not start.
    bool Start()
    {
        if (sim_.Start({QStringLiteral("--turnaround"), QString::number(TurnaroundMs)}, trace_))
            return true;
        std::fprintf(stderr, "hartbench: hart-devsim did not start\n");
        return false;
    }
    QString Path() const { return sim_.Path(); }
    // Stops the simulator and hands back what it traced; the trace file goes.
    std::vector<bench::TraceLine> Stop()
    {
        sim_.Stop();
        std::vector<bench::TraceLine> lines = bench::ReadTrace(trace_);
        QFile::remove(trace_);
        return lines;
    }

private:
    const QString trace_;
    bench::ExternalSim sim_;
};

// What the line alone takes for the exchanges traced between `from` and `to`: the pause before
// each request and the time each reply is on the line.
struct LineTime {
    int requests = 0;
    double replyMs = 0;
    double Ms() const { return requests * bench::RequestPauseMs + replyMs; }
};

LineTime LineTimeOf(const std::vector<bench::TraceLine>& lines, int64_t from = INT64_MIN, int64_t to = INT64_MAX)
{
    LineTime time;
    for (const bench::TraceLine& t : lines) {
        if (t.us < from || t.us > to)
            continue;
        if (!t.out && t.kind == "request")
            ++time.requests;
        if (t.out && t.kind == "reply")
            time.replyMs += ReplyLineMs(t.bytes);
    }
    return time;
}

// Last command-33 reply byte -> the screen, for the changes shown between `from` and `to`.
bench::Stats ReplyToScreen(
    const std::vector<bench::TraceLine>& lines, const std::vector<int64_t>& shownAt, int64_t from, int64_t to)
{
    std::vector<double> ms;
    for (int64_t tc : shownAt) {
        if (tc < from || tc > to)
            continue;
        int64_t last = -1;
        for (const bench::TraceLine& t : lines)
            if (t.out && t.kind == "reply" && t.command == 33 && t.us <= tc)
                last = t.us;
        if (last > 0 && tc - last < 400000)
            ms.push_back(double(tc - last) / 1000.0);
    }
    return bench::Summarize(ms);
}

// ---- transaction overhead ------------------------------------------------------------------

class NullView : public HeadlessView {
public:
    void AddLogLine(int, const QString& text) override { std::fprintf(stderr, "log: %s\n", qPrintable(text)); }
};

int Transact(int count)
{
    PacedSim sim("transact");
    if (!sim.Start())
        return 1;
    NullView view;
    view.Session().UseAddress({0x26, 0x0A, 0x0A, 0x10, 0x00});
    TComPort port;
    port.Port = sim.Path();
    std::vector<int64_t> returned;
    int failures = 0;
    {
        ScriptedThread worker(&port, &view);
        port.Open();
        worker.body = [&](ScriptedThread& t) {
            for (int i = 0; i < count; ++i) {
                t.BuildLong(7);
                const int16_t r = t.Transact();
                returned.push_back(MonoUs());
                failures += r != 0;
            }
        };
        worker.SetOperation(opDownload);
        worker.start();
        worker.WaitDispatching();
        port.Close();
    }
    std::vector<bench::TraceLine> replies, requests;
    for (const bench::TraceLine& t : sim.Stop()) {
        if (t.out && t.kind == "reply")
            replies.push_back(t);
        if (!t.out && t.kind == "request")
            requests.push_back(t);
    }
    // Transact return -> the next request at the simulator, beyond the 70 ms pause.
    std::vector<double> toNext;
    for (size_t i = 0; i + 1 < requests.size() && i < returned.size(); ++i)
        toNext.push_back(double(requests[i + 1].us - returned[i]) / 1000.0 - bench::RequestPauseMs);
    const bench::Stats n = bench::Summarize(toNext);
    std::fprintf(stderr, "transact: return -> next request beyond the pause: median %.3f ms, min %.3f, max %.3f\n",
        n.median, n.min, n.max);
    if (failures || replies.size() != returned.size()) {
        std::fprintf(stderr, "hartbench: %d failed transactions, %zu replies for %zu requests\n", failures,
            replies.size(), returned.size());
        return 1;
    }
    std::vector<double> overhead, cycle;
    for (size_t i = 0; i < replies.size(); ++i) {
        overhead.push_back(double(returned[i] - replies[i].us) / 1000.0);
        if (i > 0)
            cycle.push_back(double(returned[i] - returned[i - 1]) / 1000.0);
    }
    std::vector<double> sorted = overhead;
    std::sort(sorted.rbegin(), sorted.rend());
    std::fprintf(stderr, "transact: slowest overheads (ms):");
    for (size_t i = 0; i < sorted.size() && i < 10; ++i)
        std::fprintf(stderr, " %.3f", sorted[i]);
    std::fprintf(stderr, "\n");
    const double line = bench::RequestPauseMs + ReplyLineMs(replies.back().bytes);
    const bench::Stats s = bench::Summarize(overhead);
    const bench::Stats c = bench::Summarize(cycle);
    const std::string runs = std::to_string(s.n) + " exchanges";
    bench::PrintRow("1. transaction overhead, median", "ms", s, -1, -1, "<= 1 ms", s.median <= 1.0, runs);
    bench::Stats p99 = s;
    p99.median = s.p99;
    bench::PrintRow("1. transaction overhead, p99", "ms", p99, -1, -1, "<= 5 ms", s.p99 <= 5.0, runs);
    bench::PrintRow("1. command-7 cycle, return to return", "ms", c, line, c.median / line, "(line-bound)", true, runs);
    return 0;
}

// ---- the program's window ------------------------------------------------------------------

// The forms as the program creates them at start.
struct Program {
    TFHART FHART {QStringList {QCoreApplication::applicationFilePath()}};
    Program()
    {
        TFHART::Forms forms;
        forms.Param = new TFParam(&FHART);
        forms.Wait = new TFWait(&FHART, &FHART);
        forms.Com = new TFCom(&FHART);
        forms.About = new TAboutBox(&FHART);
        forms.Access = new TFAccess(false, &FHART);
        forms.Command = new TFCommand(&FHART);
        FHART.SetForms(forms);
    }
    void PointAt(const QString& path)
    {
        FHART.ComPort().Port = path;
        FHART.Wait()->ComPort().Port = path;
    }
    // The window shown, its ports on `path`.
    void ShowAt(const QString& path)
    {
        PointAt(path);
        FHART.show();
        Dispatch(200);
    }
    bool Found() const { return FHART.SummaryText(1).trimmed() == QLatin1String("10"); }

    // A readout of `seconds`, its CPU share measured in `windows` equal parts.
    struct Readout {
        std::vector<double> cpu;
        std::vector<double> wakeups;   // context switches a second of the whole process
        int64_t start = 0, end = 0;
    };
    Readout RunReadout(int seconds, int windows)
    {
        Readout run;
        run.start = MonoUs();
        FHART.RunStop->trigger();
        for (int w = 0; w < windows && FHART.LoopRunning; ++w) {
            const rusage a = Usage();
            const long long switchesBefore = ProcessContextSwitches();
            const int64_t t0 = MonoUs();
            Dispatch(seconds * 1000 / windows);
            const rusage b = Usage();
            const double secs = double(MonoUs() - t0) / 1e6;
            run.cpu.push_back(100.0 * (CpuSeconds(b) - CpuSeconds(a)) / secs);
            run.wakeups.push_back(double(ProcessContextSwitches() - switchesBefore) / secs);   // voluntary
        }
        run.end = MonoUs();
        if (FHART.LoopRunning) {
            FHART.RunStop->trigger();
            DispatchUntil([&] { return !FHART.LoopRunning; }, 10000);
        }
        return run;
    }
};

int Gui(int runs, int readoutSeconds, int idleSeconds)
{
    PacedSim sim("gui");
    if (!sim.Start())
        return 1;
    Program program;
    program.ShowAt(sim.Path());

    // 2. Discovery at address 0 and the read of every catalogue parameter.
    std::vector<std::pair<int64_t, int64_t>> spans;
    bool found = true;
    for (int i = 0; i < runs; ++i) {
        const int64_t t0 = MonoUs();
        program.FHART.DeviceFound->trigger();   // returns when the progress dialog has closed
        spans.emplace_back(t0, MonoUs());
        found = found && program.Found();
        Dispatch(100);
    }

    // 3 and 4. The readout, then the idle window.
    std::vector<int64_t> shown;
    QObject::connect(
        program.FHART.var1, &QLineEdit::textChanged, [&shown](const QString&) { shown.push_back(MonoUs()); });
    const int windows = 6;
    const Program::Readout readout = program.RunReadout(readoutSeconds, windows);
    Dispatch(500);
    std::vector<double> idleCpu, idleWakeups;
    for (int w = 0; w < 5; ++w) {
        const rusage a = Usage();
        const int64_t t0 = MonoUs();
        Dispatch(idleSeconds * 1000 / 5);
        const rusage b = Usage();
        const double secs = double(MonoUs() - t0) / 1e6;
        idleCpu.push_back(100.0 * (CpuSeconds(b) - CpuSeconds(a)) / secs);
        // Less the one wake-up of the window's own timer.
        idleWakeups.push_back(double((b.ru_nvcsw - a.ru_nvcsw) + (b.ru_nivcsw - a.ru_nivcsw) - 1) / secs);
    }
    const std::vector<bench::TraceLine> lines = sim.Stop();

    std::vector<double> measured, bound, ratio;
    for (const auto& [t0, t1] : spans) {
        // Where the time beyond the line goes: before the first request, between a reply and the
        // next request (beyond the 70 ms pause), after the last reply.
        int64_t lastOut = t0;
        bool first = true;
        std::string gaps;
        for (const bench::TraceLine& t : lines) {
            if (t.us < t0 || t.us > t1)
                continue;
            if (!t.out && t.kind == "request") {
                const double extra = double(t.us - lastOut) / 1000.0 - bench::RequestPauseMs;
                gaps += (first ? "start " : " ") + std::to_string(extra).substr(0, 6);
                first = false;
            }
            if (t.out)
                lastOut = t.us;
        }
        std::fprintf(stderr, "discovery: ms beyond the pause before each request: %s; end %.3f\n", gaps.c_str(),
            double(t1 - lastOut) / 1000.0);
        const double m = double(t1 - t0) / 1000.0;
        const double b = LineTimeOf(lines, t0, t1).Ms();
        measured.push_back(m);
        bound.push_back(b);
        ratio.push_back(b > 0 ? m / b : 0);
    }
    const bench::Stats m = bench::Summarize(measured);
    const bench::Stats r = bench::Summarize(ratio);
    const double medianBound = bench::Percentile(bound, 0.5);
    const std::string runText = std::to_string(m.n) + " runs" + (found ? "" : ", DEVICE NOT FOUND");
    bench::PrintRow("2. discovery + full parameter read", "ms", m, medianBound, r.median, "ratio <= 1.01",
        found && r.median <= 1.01,
        runText + ", ratio " + std::to_string(r.min).substr(0, 5) + ".." + std::to_string(r.max).substr(0, 5));

    const bench::Stats ts = ReplyToScreen(lines, shown, readout.start, readout.end);
    bench::PrintRow("3. reply to screen (var1)", "ms", ts, -1, -1, "median <= 2 ms", ts.n > 0 && ts.median <= 2.0,
        std::to_string(ts.n) + " updates, p99 " + std::to_string(ts.p99).substr(0, 5) + " ms");
    int reads = 0;
    for (const bench::TraceLine& t : lines)
        reads += t.out && t.kind == "reply" && t.command == 33 && t.us >= readout.start && t.us <= readout.end;
    const bench::Stats rc = bench::Summarize(readout.cpu);
    bench::PrintRow("4. CPU, readout running", "%", rc, -1, -1, "<= 0.5 % (goal 0.3 %)",
        reads > 0 && rc.median <= 0.5,
        std::to_string(rc.n) + " x " + Seconds(readoutSeconds * 1000 / windows) + ", " + std::to_string(reads)
            + " reads" + (rc.median <= 0.3 ? ", goal met" : ", goal not met"));
    const bench::Stats rw = bench::Summarize(readout.wakeups);
    bench::PrintRow("4. wake-ups, readout running", "/s", rw, -1, -1, "<= 10 /s", reads > 0 && rw.median <= 10.0,
        std::to_string(rw.n) + " x " + Seconds(readoutSeconds * 1000 / windows)
            + ", voluntary context switches of every thread (/proc)");
    const bench::Stats ic = bench::Summarize(idleCpu);
    const bench::Stats iw = bench::Summarize(idleWakeups);
    bench::PrintRow("4. CPU, idle", "%", ic, -1, -1, "~0 %", ic.median <= 0.05,
        std::to_string(ic.n) + " x " + Seconds(idleSeconds * 1000 / 5));
    bench::PrintRow("4. context switches, idle", "/s", iw, -1, -1, "~0 (no polling)", iw.median <= 2.0,
        std::to_string(iw.n) + " x " + Seconds(idleSeconds * 1000 / 5));
    return 0;
}

// ---- start-up ------------------------------------------------------------------------------

// A child: the forms as at program start, timed to the main window's first paint, then one
// search against the simulator and the resident memory after it.
int64_t mainUs = 0;   // when main() began

int StartupChild(const QString& simPath, int64_t spawnedUs)
{
    int64_t paintedUs = 0;
    struct FirstPaint : QObject {
        int64_t* at;
        explicit FirstPaint(int64_t* a)
            : at(a)
        {
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && !*at)
                *at = MonoUs();
            return false;
        }
    } filter(&paintedUs);

    const int64_t beforeForms = MonoUs();
    Program program;
    const int64_t afterForms = MonoUs();
    program.FHART.installEventFilter(&filter);
    program.FHART.show();
    DispatchUntil([&] { return paintedUs != 0; }, 5000);
    std::fprintf(stderr, "startup: main %.1f ms, application %.1f ms, forms %.1f ms, first paint %.1f ms after spawn\n",
        double(mainUs - spawnedUs) / 1000.0, double(beforeForms - spawnedUs) / 1000.0,
        double(afterForms - spawnedUs) / 1000.0, double(paintedUs - spawnedUs) / 1000.0);
    const long rssShown = StatusKb("VmRSS");
    program.PointAt(simPath);
    program.FHART.DeviceFound->trigger();
    const bool found = program.Found();
    std::printf("STARTUP %.3f %ld %ld %ld %d\n", double(paintedUs - spawnedUs) / 1000.0, rssShown, StatusKb("VmRSS"),
        StatusKb("VmHWM"), found ? 1 : 0);
    return 0;
}

// One start of a child that prints a line beginning with `tag`: its fields, or none when it failed.
QList<QByteArray> StartChild(const QString& program, QStringList arguments, const char* tag)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int64_t t0 = MonoUs();
    arguments << QString::number(t0);
    child.start(program, arguments);
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished(5000);
        std::fprintf(stderr, "hartbench: %s child hung\n", tag);
        return {};
    }
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.value(0) != tag) {
        std::fprintf(stderr, "hartbench: %s child gave no figures\n", tag);
        return {};
    }
    return f;
}

// The program's start-up and memory beside a bare Qt window's, the two started in turn in the same
// run so that the machine's load weighs on both alike.
int Startup(int runs)
{
    bench::ExternalSim sim;
    if (!sim.Start({QStringLiteral("--fast")}, QString())) {
        std::fprintf(stderr, "hartbench: hart-devsim did not start\n");
        return 1;
    }
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_barewindow");
    std::vector<double> startMs, shownMb, rssMb, bareMs, bareMb, textMs, textMb;
    bool found = true;
    for (int i = 0; i < runs; ++i) {
        const QList<QByteArray> b = StartChild(bare, {}, "BARE");
        const QList<QByteArray> t = StartChild(bare, {QStringLiteral("--text")}, "BARE");
        const QList<QByteArray> f = StartChild(
            QCoreApplication::applicationFilePath(), {QStringLiteral("startup-child"), sim.Path()}, "STARTUP");
        if (b.size() < 3 || t.size() < 3 || f.size() < 6)
            return 1;
        textMs.push_back(t[1].toDouble());
        textMb.push_back(t[2].toDouble() / 1024.0);
        bareMs.push_back(b[1].toDouble());
        bareMb.push_back(b[2].toDouble() / 1024.0);
        startMs.push_back(f[1].toDouble());
        shownMb.push_back(f[2].toDouble() / 1024.0);
        rssMb.push_back(f[3].toDouble() / 1024.0);
        found = found && f[5] == "1";
    }
    const bench::Stats s = bench::Summarize(startMs);
    const bench::Stats shown = bench::Summarize(shownMb);
    const bench::Stats m = bench::Summarize(rssMb);
    const bench::Stats bs = bench::Summarize(bareMs);
    const bench::Stats bm = bench::Summarize(bareMb);
    const bench::Stats ts = bench::Summarize(textMs);
    const bench::Stats tm = bench::Summarize(textMb);
    const std::string runText = std::to_string(s.n) + " runs" + (found ? "" : ", DEVICE NOT FOUND");
    const std::string besideText = runText + ", each beside a bare Qt window started in turn";
    bench::PrintRow("5. start-up, bare Qt window", "ms", bs, -1, -1, "(reference)", bs.n > 0, besideText);
    const double startRatio = bs.median > 0 ? s.median / bs.median : -1;
    bench::PrintRow("5. start-up to main window shown", "ms", s, bs.median, startRatio, "<= 400 ms, <= 1.25 x bare",
        s.median <= 400.0 && startRatio > 0 && startRatio <= 1.25, besideText);
    // A window with one word in it: the font set-up no window with text goes without.
    bench::PrintRow("5. start-up, Qt window with one label", "ms", ts, bs.median,
        bs.median > 0 ? ts.median / bs.median : -1, "(reference)", ts.n > 0, besideText);
    bench::PrintRow("5. resident memory, bare Qt window shown", "MB", bm, -1, -1, "(reference)", bm.n > 0, besideText);
    bench::PrintRow("5. resident memory, Qt window with one label", "MB", tm, bm.median,
        bm.median > 0 ? tm.median / bm.median : -1, "(reference)", tm.n > 0, besideText);
    const double memoryRatio = bm.median > 0 ? shown.median / bm.median : -1;
    bench::PrintRow("5. resident memory, main window shown", "MB", shown, bm.median, memoryRatio, "<= 1.3 x bare",
        memoryRatio > 0 && memoryRatio <= 1.3, besideText);
    bench::PrintRow(
        "5. resident memory after first search", "MB", m, -1, -1, "<= 80 MB", found && m.median <= 80.0, runText);
    return 0;
}

// ---- the trend ------------------------------------------------------------------------------

// What drawing the trend adds to the readout: the same readout with the dock hidden, then shown.
int Trend(int readoutSeconds)
{
    PacedSim sim("trend");
    if (!sim.Start())
        return 1;
    Program program;
    program.ShowAt(sim.Path());
    program.FHART.DeviceFound->trigger();
    if (!program.Found()) {
        std::fprintf(stderr, "hartbench: device not found\n");
        return 1;
    }
    program.FHART.Trend()->Open();   // made when first opened
    auto* dock = program.FHART.findChild<QDockWidget*>(QStringLiteral("TrendDock"));
    TrendPanel* trend = program.FHART.TrendPanelWidget();
    std::vector<int64_t> shownText, shownChart;
    QObject::connect(
        program.FHART.var1, &QLineEdit::textChanged, [&](const QString&) { shownText.push_back(MonoUs()); });
    QObject::connect(trend->Chart()->Line(0), &QXYSeries::pointsReplaced, [&] { shownChart.push_back(MonoUs()); });

    auto readout = [&](bool visible) {
        dock->setVisible(visible);
        Dispatch(300);
        const Program::Readout run = program.RunReadout(readoutSeconds, 6);
        Dispatch(300);
        return run;
    };
    const Program::Readout hidden = readout(false);
    const Program::Readout shown = readout(true);
    const std::vector<bench::TraceLine> lines = sim.Stop();

    const bench::Stats cpuHidden = bench::Summarize(hidden.cpu);
    const bench::Stats cpuShown = bench::Summarize(shown.cpu);
    const std::string windowsText = std::to_string(cpuShown.n) + " x " + Seconds(readoutSeconds * 1000 / 6);
    bench::PrintRow(
        "7. CPU, readout, trend hidden", "%", cpuHidden, -1, -1, "(reference)", cpuHidden.n > 0, windowsText);
    bench::PrintRow("7. CPU, readout, trend shown", "%", cpuShown, -1, -1, "<= hidden + 0.2",
        cpuShown.n > 0 && cpuShown.median <= cpuHidden.median + 0.2, windowsText);
    bench::Stats added = cpuShown;
    added.median = cpuShown.median - cpuHidden.median;
    added.min = cpuShown.min - cpuHidden.max;
    added.max = cpuShown.max - cpuHidden.min;
    bench::PrintRow(
        "7. CPU added by the trend", "pp", added, -1, -1, "<= 0.2 pp", added.median <= 0.2, "median - median");
    const bench::Stats text = ReplyToScreen(lines, shownText, shown.start, shown.end);
    bench::PrintRow("7. reply to screen (var1), trend shown", "ms", text, -1, -1, "median <= 2 ms",
        text.n > 0 && text.median <= 2.0, std::to_string(text.n) + " updates");
    const bench::Stats chart = ReplyToScreen(lines, shownChart, shown.start, shown.end);
    bench::PrintRow("7. reply to trend series", "ms", chart, -1, -1, "median <= 2 ms",
        chart.n > 0 && chart.median <= 2.0, std::to_string(chart.n) + " updates");
    const int drawnHidden = int(std::count_if(
        shownChart.begin(), shownChart.end(), [&](int64_t t) { return t >= hidden.start && t <= hidden.end; }));
    std::fprintf(stderr, "trend: series redrawn %d times while hidden\n", drawnHidden);
    return 0;
}

}   // namespace

// ---- hartcli ---------------------------------------------------------------------------------

// Wall time of one hartcli run, from just before the spawn to its exit; -1 when it failed.
double CliRunMs(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int64_t t0 = MonoUs();
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/hartcli"), arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    const double ms = double(MonoUs() - t0) / 1000.0;
    p.readAllStandardOutput();
    return ms;
}

// Seconds every thread of process `pid` has run so far (/proc/PID/task/*/schedstat, nanoseconds:
// finer than the clock ticks of /proc/PID/stat).
double ProcessCpuSeconds(qint64 pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            total += double(stat.readAll().split(' ').value(0).toLongLong()) / 1e9;
    }
    return total;
}

// `hartcli monitor` on the paced line: the exchange engine alone, without a window.
int CliReadout(int seconds)
{
    PacedSim sim("readout");
    if (!sim.Start())
        return 1;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/hartcli"),
        {QStringLiteral("monitor"), QStringLiteral("--port"), sim.Path(), QStringLiteral("--address"), QStringLiteral("0")});
    if (!p.waitForStarted(10000))
        return 1;
    const QString pid = QString::number(p.processId());
    QThread::msleep(3000);   // discovery at the address and the first pass
    const int windows = 6;
    std::vector<double> wakeups, switches, cpu;
    for (int w = 0; w < windows && p.state() == QProcess::Running; ++w) {
        const long long s0 = ProcessContextSwitches(pid);
        const long long a0 = ProcessContextSwitches(pid, false);
        const double c0 = ProcessCpuSeconds(p.processId());
        const int64_t t0 = MonoUs();
        QThread::msleep(unsigned(seconds * 1000 / windows));
        const double secs = double(MonoUs() - t0) / 1e6;
        wakeups.push_back(double(ProcessContextSwitches(pid) - s0) / secs);
        switches.push_back(double(ProcessContextSwitches(pid, false) - a0) / secs);
        cpu.push_back(100.0 * (ProcessCpuSeconds(p.processId()) - c0) / secs);
    }
    p.terminate();
    p.waitForFinished(10000);
    int reads = 0;
    for (const bench::TraceLine& t : sim.Stop())
        reads += t.out && t.kind == "reply" && t.command == 33;
    const bench::Stats w = bench::Summarize(wakeups);
    const bench::Stats c = bench::Summarize(cpu);
    const std::string n = std::to_string(w.n) + " x " + Seconds(seconds * 1000 / windows) + ", " + std::to_string(reads) + " reads";
    bench::PrintRow("9. hartcli monitor, wake-ups", "/s", w, -1, -1, "<= 10 /s", reads > 0 && w.median <= 10.0,
        n + ", voluntary context switches of every thread (/proc); with preemptions "
            + std::to_string(bench::Summarize(switches).median).substr(0, 5) + " /s");
    bench::PrintRow("9. hartcli monitor, CPU", "%", c, -1, -1, "<= 0.5 % (goal 0.3 %)", reads > 0 && c.median <= 0.5,
        n + (c.median <= 0.3 ? ", goal met" : ", goal not met"));
    return 0;
}

int Cli(int runs)
{
    // The line-bound time of the demo's discovery, from the trace of the same run on hart-devsim.
    PacedSim sim("cli");
    if (!sim.Start())
        return 1;
    const double traced = CliRunMs({QStringLiteral("identify"), QStringLiteral("--port"), sim.Path()});
    const LineTime onLine = LineTimeOf(sim.Stop());
    if (traced < 0 || onLine.requests == 0) {
        std::fprintf(stderr, "hartbench: hartcli identify on hart-devsim failed\n");
        return 1;
    }
    const double line = onLine.Ms();

    std::vector<double> bare, demo;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(CliRunMs({QStringLiteral("--version")}));
        demo.push_back(CliRunMs({QStringLiteral("--demo"), QStringLiteral("identify")}));
        if (bare.back() < 0 || demo.back() < 0) {
            std::fprintf(stderr, "hartbench: hartcli failed\n");
            return 1;
        }
    }
    const bench::Stats b = bench::Summarize(bare);
    const bench::Stats d = bench::Summarize(demo);
    std::fprintf(stderr, "cli: %d requests, line %.2f ms, bare start %.2f ms, traced run %.2f ms\n", onLine.requests,
        line, b.median, traced);
    const double bound = line + b.median;
    const std::string n = std::to_string(runs) + " runs";
    bench::PrintRow("8. hartcli process start (--version)", "ms", b, -1, -1, "", true, n);
    bench::PrintRow(
        "8. hartcli --demo identify", "ms", d, bound, d.median / bound, "ratio <= 1.05", d.median / bound <= 1.05, n);
    return 0;
}

int main(int argc, char** argv)
{
    mainUs = MonoUs();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto arg = [&](int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; };
    if (mode == QLatin1String("transact")) {
        QCoreApplication app(argc, argv);
        return Transact(arg(2, 200));
    }
    if (mode == QLatin1String("cli")) {
        QCoreApplication app(argc, argv);
        return Cli(arg(2, 5));
    }
    if (mode == QLatin1String("readout")) {
        QCoreApplication app(argc, argv);
        return CliReadout(arg(2, 60));
    }
    if (mode != QLatin1String("gui") && mode != QLatin1String("startup") && mode != QLatin1String("startup-child")
        && mode != QLatin1String("trend")) {
        std::fprintf(stderr,
            "usage: hartbench transact [N] | gui [RUNS] [READOUT_S] [IDLE_S] | startup [RUNS] | trend [READOUT_S] | cli [RUNS] | readout [SECONDS]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (mode == QLatin1String("startup-child"))
        return argc > 3 ? StartupChild(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3])) : 2;
    if (mode == QLatin1String("startup"))
        return Startup(arg(2, 5));
    if (mode == QLatin1String("trend"))
        return Trend(arg(2, 60));
    return Gui(arg(2, 5), arg(3, 60), arg(4, 10));
}
