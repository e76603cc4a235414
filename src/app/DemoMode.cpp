#include "DemoMode.h"

#include "Simulator.h"
#include "link/TComPort.h"
#include "link/gui/TFCom.h"
#include "ui/gui/TFHART.h"
#include "worker/gui/TFWait.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <stdexcept>

std::optional<DemoRequest> DemoFromArguments(const QStringList& arguments)
{
    const QString prefix = QStringLiteral("--demo=");
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--demo"))
            return DemoRequest {};
        if (!argument.startsWith(prefix))
            continue;
        const QString device = argument.mid(prefix.size());
        if (device == QLatin1String("gauge"))
            return DemoRequest {hartsim::DeviceKind::LevelGauge};
        if (device == QLatin1String("gas"))
            return DemoRequest {hartsim::DeviceKind::GasDetector};
        throw std::invalid_argument(
            QCoreApplication::translate("DemoMode", "Ключ --demo: ожидается gauge или gas, а не «%1».")
                .arg(device)
                .toStdString());
    }
    return std::nullopt;
}

std::unique_ptr<hartsim::Simulator> StartDemo(
    const DemoRequest& request, TFHART& window, TFCom* com, QString* error, bool fast)
{
    hartsim::Options options;
    options.devices.front().kind = request.Kind;
    options.fast = fast;
    std::string why;
    auto simulator = hartsim::Simulator::Start(options, &why);
    if (!simulator) {
        if (error)
            *error = QCoreApplication::translate("DemoMode", "Демо-режим: имитатор не запущен: ")
                + QString::fromLocal8Bit(why.c_str());
        return nullptr;
    }
    const QString line = QString::fromStdString(simulator->SlavePath());
    window.UsePortPath(line);
    if (com)
        com->SetDemoPort(line);

    const bool gauge = request.Kind == hartsim::DeviceKind::LevelGauge;
    window.setWindowTitle(window.windowTitle() + QCoreApplication::translate("DemoMode", " — демо"));
    // A permanent widget: the hints that the status bar shows do not replace it.
    const QString password = QString::number(double(options.devices.front().password), 'f', 0);
    const QString hint = gauge
        ? QCoreApplication::translate("DemoMode", "Демо: имитатор уровнемера на %1; разрешить запись: F8, пароль %2")
        : QCoreApplication::translate(
            "DemoMode", "Демо: имитатор газоанализатора на %1; разрешить запись: F8, пароль %2");
    auto* label = new QLabel(hint.arg(line, password), window.StatusBar);
    label->setObjectName(QStringLiteral("DemoLabel"));
    label->setProperty("port", line);   // the window hides it on another port
    window.StatusBar->addPermanentWidget(label);
    return simulator;
}
