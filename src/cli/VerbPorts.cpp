// ports and doctor: the machine's serial ports, and why one of them does not work.
#include "cli/CliOutput.h"
#include "cli/Verbs.h"

#include "hartip/HartIpAddress.h"
#include "hartip/ServerCheck.h"
#include "link/PortCheck.h"
#include "link/PortSettings.h"
#include "link/SerialPortList.h"
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

namespace hart::cli {

int RunPorts(VerbContext& context)
{
    if (!context.Args.Operands.isEmpty())
        throw UsageError(QCoreApplication::translate("hartcli", "Команда ports не принимает аргументов."));
    const QList<SerialPortEntry> ports = hart::ports::List();
    switch (context.Args.Format) {
    case OutputFormat::Json: {
        QJsonArray rows;
        for (const SerialPortEntry& p : ports)
            rows.append(QJsonObject {{"path", p.Path}, {"device", p.Device}, {"label", p.Label}, {"driver", p.Driver},
                {"vendor", p.Vendor}, {"product", p.Product}, {"serial", p.Serial}, {"vendor_id", p.VendorId},
                {"product_id", p.ProductId}, {"by_id", p.ById}});
        Out(JsonText(QJsonObject {{"ports", rows}}));
        break;
    }
    case OutputFormat::Csv:
        Out(CsvLine({"path", "device", "label", "driver", "vendor", "product", "serial"}));
        for (const SerialPortEntry& p : ports)
            Out(CsvLine({p.Path, p.Device, p.Label, p.Driver, p.Vendor, p.Product, p.Serial}));
        break;
    case OutputFormat::Human:
        if (ports.isEmpty())
            Err(QCoreApplication::translate("hartcli", "Последовательные порты не найдены."));
        for (const SerialPortEntry& p : ports)
            Out(p.Path == p.Device ? p.Label : p.Label + QStringLiteral("  [") + p.Path + QLatin1Char(']'));
        break;
    }
    return ExitOk;
}

int RunDoctor(VerbContext& context)
{
    if (context.Args.Operands.size() > 1)
        throw UsageError(QCoreApplication::translate("hartcli", "Команде doctor нужен один порт."));
    const QString port = context.Args.Operands.isEmpty() ? context.PortPath : context.Args.Operands.first();
    if (port.isEmpty())
        throw UsageError(QCoreApplication::translate("hartcli", "Укажите порт: hartcli doctor /dev/ttyUSB0."));
    QString findings;
    QTextStream out(&findings);
    // The exchanges open the port with the settings file's line settings, whatever port is named.
    const PortSettings settings = PortSettings::FromFile(SettingsFilePath(), QStringLiteral("ComPort"));
    // A HART-IP server is checked by opening a session with it.
    const int status = hart::ip::IsHartIpPort(port) ? hart::ip::CheckServer(port, out)
                                                    : hart::doctor::CheckPort(port, settings, out);
    out.flush();
    const QStringList lines = findings.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (context.Args.Format == OutputFormat::Json) {
        Out(JsonText(
            QJsonObject {{"port", port}, {"usable", status == 0}, {"findings", QJsonArray::fromStringList(lines)}}));
    } else if (context.Args.Format == OutputFormat::Csv) {
        Out(CsvLine({"port", "usable", "finding"}));
        for (const QString& line : lines)
            Out(CsvLine({port, status == 0 ? "true" : "false", line}));
    } else {
        for (const QString& line : lines)
            Out(line);
    }
    return status == 0 ? ExitOk : ExitPort;
}

}   // namespace hart::cli
