#pragma once
// A device of our family or of another manufacturer on the simulator, and the check that no
// command of our family's own went to it.
#include "SimulatorStart.h"

#include <QList>
#include <QString>

// The commands the simulator was asked, in order.
inline QList<int> RequestedCommands(const hartsim::Simulator& sim)
{
    QList<int> commands;
    for (const hartsim::TraceEntry& e : sim.Trace())
        if (!e.out && e.kind == "request")
            commands << e.command;
    return commands;
}

// The first of our family's own commands among `commands` (128..253 or a catalogue write), or "".
inline QString FamilyCommandIn(const QList<int>& commands)
{
    for (int c : commands)
        if ((c >= 128 && c <= 253) || c == 79 || c == 71)
            return QString::number(c);
    return QString();
}

// Our gauge at address 0, or another manufacturer's device at address 20 (beyond 0..15).
inline std::unique_ptr<hartsim::Simulator> StartOursOrForeign(bool foreign)
{
    hartsim::DeviceOptions device;
    if (foreign) {
        device.kind = hartsim::DeviceKind::Foreign;
        device.pollingAddress = 20;
    }
    device.level = foreign ? 250.0f : 2.0f;
    hartsim::Options options;
    options.devices = {device};
    return StartFastSimulator(options);
}
