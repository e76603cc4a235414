// The yardstick of the start-up rows: a bare Qt Widgets window, started and measured the way
// hartbench's start-up child measures the program's window.
//
//   bench_barewindow [--text] SPAWNED_US   prints "BARE <ms from SPAWNED_US to first paint> <VmRSS kB then>"
//
// With --text the window shows one line of text: the font set-up (fontconfig) any window with a
// word in it pays, and a bare window does not.
// SPAWNED_US is CLOCK_MONOTONIC in microseconds, taken by the parent just before it spawns.
#include "BenchCommon.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
long ResidentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class FirstPaint : public QObject {
public:
    int64_t At = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !At)
            At = bench::MonoUs();
        return false;
    }
};
}   // namespace

int main(int argc, char** argv)
{
    const int64_t mainUs = bench::MonoUs();
    const bool text = argc > 2 && std::strcmp(argv[1], "--text") == 0;
    if (argc < 2 + int(text)) {
        std::fprintf(stderr, "usage: bench_barewindow [--text] SPAWNED_US\n");
        return 2;
    }
    const int64_t spawnedUs = std::atoll(argv[1 + int(text)]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FirstPaint painted;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    if (text)
        window.setCentralWidget(new QLabel(QStringLiteral("Уровнемер"), &window));
    window.installEventFilter(&painted);
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (painted.At)
            app.quit();
    });
    poll.start(1);
    QTimer::singleShot(5000, &app, &QApplication::quit);
    app.exec();
    if (!painted.At)
        return 1;
    std::fprintf(stderr, "bare window%s: main %.1f ms, first paint %.1f ms after spawn\n", text ? " with text" : "",
        double(mainUs - spawnedUs) / 1000.0, double(painted.At - spawnedUs) / 1000.0);
    std::printf("BARE %.3f %ld\n", double(painted.At - spawnedUs) / 1000.0, ResidentKb());
    return 0;
}
