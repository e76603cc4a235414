#pragma once
// A worker whose operation is the test's own code, run inside the real Execute; and one request
// sent on a worker of its own, as the one-shot operations send theirs.
#include "link/TComPort.h"
#include "worker/FindThread.h"
#include "worker/ExchangeObserver.h"
#include "worker/Operation.h"

#include <QByteArray>
#include <QString>
#include <functional>

class ScriptedThread : public FindThread {
public:
    using FindThread::FindThread;
    std::function<void(ScriptedThread&)> body;
    bool realOperation = false;   // without a body: run the operation set, not nothing

protected:
    void RunOperation(int32_t code) override
    {
        if (body)
            body(*this);
        else if (realOperation)
            FindThread::RunOperation(code);
    }
};

// `command` with `data` to the device the view's session addresses over `line`, on a port opened
// for it alone; the response code, or -1 when no reply came.
inline int SendOnce(SessionFrontEnd& view, const QString& line, uint8_t command, const QByteArray& data)
{
    TComPort port;
    port.Port = line;
    ScriptedThread worker(&port, &view);
    worker.SetOperation(opCommand);
    int result = -2;
    worker.body = [&](ScriptedThread& t) {
        t.BuildLong(command, reinterpret_cast<const uint8_t*>(data.constData()), uint8_t(data.size()));
        result = t.Transact();
    };
    port.Open();
    worker.start();
    worker.WaitDispatching();
    port.Close();
    return result;
}
