// scan and identify: who is on the line.
#include "cli/CliOutput.h"
#include "cli/IdentityOutput.h"
#include "cli/Verbs.h"

#include "catalogue/clProperties.h"
#include "session/SummaryRows.h"
#include "worker/EventText.h"
#include "worker/Timing.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <cmath>

namespace hart::cli {

int RunScan(VerbContext& context)
{
    const CliArguments& a = context.Args;
    if (!a.Operands.isEmpty())
        throw UsageError(QCoreApplication::translate("hartcli", "Команда scan не принимает аргументов."));
    if (a.Has(QStringLiteral("--sub-devices")))
        return RunSubDeviceScan(context);
    if (a.Has(QStringLiteral("--address")) || a.HasSelector())
        throw UsageError(QCoreApplication::translate(
            "hartcli", "Команда scan опрашивает диапазон: --from и --to вместо --address."));
    if (a.From > a.To)
        throw UsageError(
            QCoreApplication::translate("hartcli", "--from %1 больше, чем --to %2.").arg(a.From).arg(a.To));
    const int addresses = a.To - a.From + 1;
    if (!a.Quiet)
        Err(QCoreApplication::translate("hartcli", "Опрос адресов %1..%2 займет не более %3 с.")
                .arg(a.From)
                .arg(a.To)
                .arg(std::ceil(addresses * hart::timing::SilentAddressSeconds())));

    auto device = context.MakeDevice();
    QVector<ScanRow> rows;
    const Outcome outcome = device->Scan(a.From, a.To, rows, [&](int address) {
        Progress(QCoreApplication::translate("hartcli", "Опрос адреса %1 (%2..%3), найдено: %4")
                     .arg(address)
                     .arg(a.From)
                     .arg(a.To)
                     .arg(rows.size()));
    });
    EndProgress();

    switch (a.Format) {
    case OutputFormat::Json: {
        QJsonArray list;
        for (const ScanRow& row : rows) {
            QJsonObject object = IdentityJson(row.Id);
            object.insert(QStringLiteral("response_code"), row.ResponseCode);
            DeviceStatusSeen seen;
            if (row.DeviceStatus >= 0)
                seen = {uint8_t(row.DeviceStatus), uint8_t(row.ResponseCode)};
            object.insert(QStringLiteral("device_status"), StatusJson(seen));
            if (row.Incomplete)
                object.insert(QStringLiteral("error"), EventJson(*row.Incomplete));
            list.append(object);
        }
        // One result object per run, like every verb; a line without devices is an empty list.
        QJsonObject result = OutcomeJson(outcome);
        result.insert(QStringLiteral("devices"), list);
        Out(JsonText(result));
        break;
    }
    case OutputFormat::Csv:
        Out(CsvLine(IdentityCsvHeader() << QStringLiteral("response_code") << QStringLiteral("status_byte")
                                        << QStringLiteral("status_bits") << QStringLiteral("error_command")
                                        << QStringLiteral("error")));
        for (const ScanRow& row : rows) {
            const uint8_t status = uint8_t(std::max(0, row.DeviceStatus));
            Out(CsvLine(IdentityCsvRow(row.Id)
                << QString::number(row.ResponseCode) << (row.DeviceStatus >= 0 ? QString::number(status) : QString())
                << (row.DeviceStatus >= 0 ? StatusBitNames(status).join(QLatin1Char('|')) : QString())
                << (row.Incomplete ? QString::number(row.Incomplete->Command) : QString())
                << (row.Incomplete ? EventLine(*row.Incomplete).Text.simplified() : QString())));
        }
        break;
    case OutputFormat::Human:
        if (!rows.isEmpty())
            Out(QCoreApplication::translate(
                "hartcli", "Адрес  Полный адрес  Производитель  Тип  Протокол  Команды  Программа  Модули  Тэг"));
        for (const ScanRow& row : rows) {
            const Identity& id = row.Id;
            if (row.ResponseCode != 0) {
                Out(QCoreApplication::translate("hartcli", "%1  код ошибки %2")
                        .arg(row.PollingAddress, 5)
                        .arg(row.ResponseCode));
                continue;
            }
            // Not a row like the others: what is missing is said instead of empty columns.
            if (row.Incomplete) {
                Out(QCoreApplication::translate("hartcli", "%1  %2  сведения неполны: %3")
                        .arg(row.PollingAddress, 5)
                        .arg(id.Rows[8], -12)
                        .arg(EventLine(*row.Incomplete).Text.simplified()));
                continue;
            }
            Out(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9")
                    .arg(row.PollingAddress, 5)
                    .arg(id.Rows[8], -12)
                    .arg(id.Rows[0], 13)
                    .arg(id.Rows[1], 3)
                    .arg(id.Rows[2].section(QLatin1Char(' '), -1), 8)
                    .arg(id.Rows[3], 7)
                    .arg(id.Rows[4], 9)
                    .arg(id.Rows[5], 6)
                    .arg(id.Rows[11].trimmed()));
        }
        break;
    }
    if (!rows.isEmpty() && outcome.Exit == ExitNoDevice)
        return ExitOk;
    return context.Finish(outcome);
}

int RunIdentify(VerbContext& context)
{
    if (!context.Args.Operands.isEmpty())
        throw UsageError(QCoreApplication::translate("hartcli", "Команда identify не принимает аргументов."));
    auto device = context.MakeDevice();
    // Without an address the window's own discovery runs, parameter read included.
    const Outcome outcome
        = context.Args.Address >= 0 || context.Args.HasSelector() ? context.Locate(*device, true) : device->Discover();
    const Identity& id = device->Summary();
    if (outcome.Exit == ExitNoDevice || outcome.Exit == ExitPort || id.Rows[8].isEmpty())
        return context.Finish(outcome);
    switch (context.Args.Format) {
    case OutputFormat::Json:
        Out(JsonText(QJsonObject {{"identity", IdentityJson(id)}, {"catalogue", device->CataloguePath()},
            {"device_status", context.StatusObject()}}));
        break;
    case OutputFormat::Csv:
        Out(CsvLine({"field", "value"}));
        for (int row = 0; row < 14; ++row)
            Out(CsvLine({IdentityKey(row), IdentityCsvRow(id).value(row)}));
        Out(CsvLine({"catalogue", device->CataloguePath()}));
        for (int k = 0; k < 3; ++k)
            Out(CsvLine({StatusCsvHeader().value(k), StatusCsvFields(*context.Seen).value(k)}));
        break;
    case OutputFormat::Human: {
        int width = 0;
        for (int row = 0; row < 14; ++row)
            width = std::max<int>(width, IdentityRowCaption(row).size());
        for (int row = 0; row < 14; ++row)
            Out(QStringLiteral("%1  %2").arg(IdentityRowCaption(row), -width).arg(id.Rows[row]));
        Out(QStringLiteral("%1  %2")
                .arg(QCoreApplication::translate("hartcli", "Каталог"), -width)
                .arg(device->CataloguePath()));
        break;
    }
    }
    return context.Finish(outcome);
}

}   // namespace hart::cli
