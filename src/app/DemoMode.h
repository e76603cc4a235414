#pragma once
// Demo mode: a simulated device inside the process, on a pseudo-terminal, stands in for the modem.
#include "SimDevice.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace hartsim {
class Simulator;
}
class TFHART;
class TFCom;

struct DemoRequest {
    hartsim::DeviceKind Kind = hartsim::DeviceKind::LevelGauge;
};

// "--demo" or "--demo=gauge": the level gauge; "--demo=gas": the gas detector. Anywhere after the
// program name, so the service switch can stay first. Throws std::invalid_argument for another value.
std::optional<DemoRequest> DemoFromArguments(const QStringList& arguments);

// Starts the device (paced like a 1200-baud line unless `fast`) and points the window's port, the
// progress dialog's port and the port dialog at it; the settings file is left as it is.
// Null, with `error` set, when the pseudo-terminal cannot be made.
std::unique_ptr<hartsim::Simulator> StartDemo(
    const DemoRequest& request, TFHART& window, TFCom* com, QString* error = nullptr, bool fast = false);
