#pragma once
// A scripted worker on the serial line of a running simulator, talking to its gauge at polling
// address 0.
#include "ScriptedThread.h"
#include "link/TComPort.h"
#include "worker/Globals.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <string>

// The long address of the simulator's gauge at polling address 0 becomes the device addressed.
inline void AddressSimulatedGauge()
{
    const uint8_t address[5] = {0x26, 0x0A, 0x0A, 0x10, 0x00};
    std::copy(address, address + 5, DeviceAddress);
}

// The port opened on the simulator's line (`slavePath`) and a worker bound to it, not yet started.
struct SimLineWorker {
    SimLineWorker(const std::string& slavePath, MainView* view)
        : worker(&port, view)
    {
        port.Port = QString::fromStdString(slavePath);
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
