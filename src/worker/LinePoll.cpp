#include "worker/LinePoll.h"

#include "link/PortOpenError.h"
#include "link/PortSettings.h"
#include "link/TComPort.h"
#include "worker/FindThread.h"
#include "worker/HeadlessView.h"

#include <QCoreApplication>

LinePollResult PollLine(const PortSettings& settings, const QString& path, int pollingAddress)
{
    LinePollResult result;
    TComPort port(QStringLiteral("ComPort"));
    port.UseSettings(settings);
    port.Port = path;
    try {
        port.Open();
    } catch (const std::exception& failure) {
        result.OpenFailure = PortOpenReason(TComPort::DevicePath(path), failure);
        return result;
    }
    result.Opened = true;
    {
        HeadlessView view;
        FindThread worker(&port, &view);
        worker.SetOperation(opDeviceScan);
        worker.FirstPollingAddress = uint32_t(pollingAddress);
        worker.LastPollingAddress = uint32_t(pollingAddress);
        worker.Limits.Attempts = 1;
        worker.start();
        worker.WaitDispatching();
        if (!worker.Result().Devices.isEmpty())
            result.Device = worker.Result().Devices.first();
    }
    try {
        port.Close();
    } catch (const std::exception&) {
        // the check has its answer; a port that does not close says so at its next use
    }
    return result;
}

QList<PortFinding> LinePollFindings(const LinePollResult& poll, const QString& path, int pollingAddress)
{
    QList<PortFinding> findings;
    if (!poll.Opened) {
        QString text = QCoreApplication::translate("LinePoll", "Порт %1 не открывается.").arg(path);
        if (!poll.OpenFailure.isEmpty())
            text += QLatin1Char(' ') + poll.OpenFailure;
        findings.append({PortFinding::Level::Fatal, text});
        return findings;
    }
    findings.append(
        {PortFinding::Level::Good, QCoreApplication::translate("LinePoll", "Порт %1 открывается.").arg(path)});
    if (!poll.Device) {
        findings.append({PortFinding::Level::Warning,
            QCoreApplication::translate("LinePoll",
                "По адресу %1 ничего не ответило: проверьте подключение модема, питание петли и адрес прибора.")
                .arg(pollingAddress)});
        return findings;
    }
    const hart::FoundDevice& d = *poll.Device;
    if (d.ResponseCode != 0) {
        findings.append({PortFinding::Level::Warning,
            QCoreApplication::translate("LinePoll", "По адресу %1 ответило устройство с кодом ошибки %2.")
                .arg(pollingAddress)
                .arg(d.ResponseCode)});
        return findings;
    }
    findings.append({PortFinding::Level::Good,
        QCoreApplication::translate("LinePoll", "По адресу %1 отвечает устройство: тэг %2, производитель %3, тип %4.")
            .arg(pollingAddress)
            .arg(d.Tag.isEmpty() ? QStringLiteral("-") : d.Tag)
            .arg(d.Manufacturer)
            .arg(d.DeviceType)});
    return findings;
}
