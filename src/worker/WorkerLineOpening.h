#pragma once
// A HART-IP line is set up by the worker that uses it, on its own thread, with the reply wait the
// port's settings give: a silent server then holds up no window.
#include "hartip/PortLine.h"
#include "worker/FindThread.h"

#include <QString>
#include <functional>

inline void LeaveLineOpeningToWorker(PortLine& line, FindThread& worker, const QString& portName)
{
    PortLine* opened = &line;
    worker.SetLineOpening(portName, [opened](const std::function<bool()>& stopped) { opened->OpenSession(stopped); });
    if (const int wait = line.ReplyWaitMs(); wait > 0)
        worker.Limits.ReplyWaitMs = wait;
}
