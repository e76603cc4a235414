#pragma once
// The calibration page's readout as the suites drive it: the simulated device, the window as
// discovery leaves it, and pauses short enough for a test yet long enough for a loaded machine.
#include "Simulator.h"
#include "SimulatorStart.h"
#include "catalogue/ValueFormats.h"
#include "platform/AppPaths.h"
#include "ui/gui/TFHART.h"
#include "worker/Operation.h"
#include "worker/Timing.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>

inline hart::timing::Values ReadoutTimings()
{
    hart::timing::Values v;
    v.RequestPauseMs = 1;
    v.ReplyWaitMs = 400;
    v.ReadoutPauseMs = 20;
    v.BurstWaitMs = 1500;
    v.BurstPreWaitMs = 300;
    return v;
}

// A gauge at 2,5 m or a gas detector at 25, bursting often enough for a short test.
inline std::unique_ptr<hartsim::Simulator> StartReadoutSimulator(
    hartsim::DeviceKind kind = hartsim::DeviceKind::LevelGauge, bool traceSecrets = false)
{
    hartsim::Options options;
    options.traceSecrets = traceSecrets;
    options.devices[0].kind = kind;
    options.devices[0].level = kind == hartsim::DeviceKind::LevelGauge ? 2.5f : 25.0f;
    options.burstPeriodMs = 60;
    options.burstQuietMs = 10;
    return StartFastSimulator(options);
}

// The window as discovery leaves it, on `line`: catalogue and variant of the device kind, the
// calibration page shown; the device address is left to the caller.
inline std::unique_ptr<TFHART> ReadoutWindowOn(const QString& line, hartsim::DeviceKind kind, bool service = false)
{
    auto w = std::make_unique<TFHART>(service ? QStringList {"hartconf", "-qk"} : QStringList {"hartconf"});
    w->UsePortPath(line);
    const bool gauge = kind == hartsim::DeviceKind::LevelGauge;
    w->LoadCatalogue(CatalogueFolder() + (gauge ? QStringLiteral("/10-3.ini") : QStringLiteral("/11-1.ini")));
    w->SelectDeviceVariant(gauge ? 10 : 11, gauge ? 3 : 1);
    w->RunStop->setEnabled(true);
    w->PageControl1->setCurrentIndex(2);
    return w;
}

// The same on the simulator's line, with the simulated device's address.
inline std::unique_ptr<TFHART> ReadoutWindow(
    const hartsim::Simulator& sim, hartsim::DeviceKind kind, bool service = false)
{
    auto w = ReadoutWindowOn(QString::fromStdString(sim.SlavePath()), kind, service);
    AddressSimulatedDevice(sim, w->Session());
    return w;
}

// A value box's text as a number in the user's notation; NaN when it holds none.
inline float ShownNumber(const QString& text)
{
    float value = NAN;
    ParseFloat(text, value);
    return value;
}
