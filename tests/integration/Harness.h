#pragma once
// The main window against the simulated device on a real pseudo-terminal.
#include "SimulatorStart.h"
#include "ScriptedThread.h"
#include "Simulator.h"
#include "catalogue/clProperties.h"
#include "link/TComPort.h"
#include "ui/gui/TFHART.h"
#include "link/Encodings.h"
#include "worker/FindThread.h"
#include "worker/Operation.h"
#include "worker/Timing.h"
#include "worker/gui/TFWait.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <functional>
#include <memory>

namespace harness {

inline std::unique_ptr<hartsim::Simulator> StartSim(hartsim::Options options = {})
{
    return StartFastSimulator(options);
}

// Requests answered at once; `replyWaitMs` is what a silent address or command costs per attempt.
inline void QuickTimings(int replyWaitMs = 2000)
{
    hart::timing::Values v;
    v.RequestPauseMs = 1;
    v.ReplyWaitMs = replyWaitMs;
    hart::timing::OverrideForTests(v);
}

inline void UseLine(TFHART& w, const hartsim::Simulator& sim)
{
    w.UsePortPath(QString::fromStdString(sim.SlavePath()));
}

// The request frames the device received, as hex, in order.
inline QStringList Requests(const hartsim::Simulator& sim)
{
    QStringList frames;
    for (const hartsim::TraceEntry& e : sim.Trace())
        if (!e.out && e.kind == "request")
            frames << QString::fromStdString(e.hex);
    return frames;
}

inline int RequestCount(const hartsim::Simulator& sim, int command)
{
    int n = 0;
    for (const hartsim::TraceEntry& e : sim.Trace())
        n += !e.out && e.kind == "request" && e.command == command;
    return n;
}

struct LogLine {
    QString text;   // after the time stamp
    QColor colour;
};

inline QList<LogLine> Log(const TFHART& w)
{
    QList<LogLine> lines;
    const QTextDocument* doc = w.RELog->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block.text().isEmpty())
            continue;
        const int dash = block.text().indexOf(QStringLiteral(" - "));
        lines.append({block.text().mid(dash + 3), block.begin().fragment().charFormat().foreground().color()});
    }
    return lines;
}

inline QStringList LogTexts(const TFHART& w)
{
    QStringList texts;
    for (const LogLine& line : Log(w))
        texts << line.text;
    return texts;
}

inline const QColor Red(255, 0, 0), Green(0, 128, 0), Olive(128, 128, 0);

// Runs `action` on the next modal dialog of type T once it is shown (from the loop it runs).
// A dialog that may never come: give an `owner` whose end also ends the wait.
template <class T> void OnNextDialog(std::function<void(T*)> action, QObject* owner = nullptr)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(dialog);
    });
    timer->start();
}

// Access level 231 (metrological writes allowed) with the simulator's default password, sent on
// a port of its own as another master would.
inline int GrantWriteAccess(TFHART& w, const hartsim::Simulator& sim)
{
    uint8_t data[7] = {231, 231 + 14, 250};
    FloatToBigEndian(1234.0f, data + 3);
    return SendOnce(
        w, QString::fromStdString(sim.SlavePath()), 182, QByteArray(reinterpret_cast<const char*>(data), 7));
}

}   // namespace harness
