#pragma once
// A scripted worker on the serial line of a running simulator, talking to its first device.
#include "ScriptedThread.h"
#include "SimulatorStart.h"
#include "link/TComPort.h"

#include <QByteArray>
#include <QString>

// The port opened on the simulator's line and a worker bound to it, not yet started; the
// simulator's first device is the one addressed.
struct SimLineWorker {
    SimLineWorker(const hartsim::Simulator& sim, SessionFrontEnd* view)
        : worker(&port, view)
    {
        worker.SetAddress(SimulatedAddress(sim));
        port.Port = QString::fromStdString(sim.SlavePath());
        port.Open();
    }

    TComPort port;   // before the worker: it outlives it
    ScriptedThread worker;
};

// The data bytes of the last reply the worker took in.
inline QByteArray SimReplyData(const ScriptedThread& t)
{
    return QByteArray(reinterpret_cast<const char*>(t.ReplySnapshot().Data()), t.ReplySnapshot().DataLength());
}
