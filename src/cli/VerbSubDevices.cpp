// scan --sub-devices: the I/O system at polling address 0 and the devices behind it.
#include "cli/CliOutput.h"
#include "cli/StatusOutput.h"
#include "cli/Verbs.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace hart::cli {

namespace {

QString Hex(const uint8_t* bytes, int count)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), count).toHex());
}

QString LongAddressText(const hart::ip::SubDevice& s)
{
    const auto address = s.Address();
    return Hex(address.data(), int(address.size()));
}

}   // namespace

int RunSubDeviceScan(VerbContext& context)
{
    const CliArguments& a = context.Args;
    if (a.Has(QStringLiteral("--from")) || a.Has(QStringLiteral("--to")) || a.Has(QStringLiteral("--address")))
        throw UsageError(QCoreApplication::translate(
            "hartcli", "С --sub-devices опрашивается система ввода-вывода по адресу 0: без --from, --to и --address."));
    auto device = context.MakeDevice();
    QVector<hart::ip::SubDevice> rows;
    const Outcome outcome = device->ScanSubDevices(rows);

    switch (a.Format) {
    case OutputFormat::Json: {
        QJsonArray list;
        for (const hart::ip::SubDevice& s : rows)
            list.append(QJsonObject {{"index", s.Index}, {"card", s.Card}, {"channel", s.Channel},
                {"long_address", LongAddressText(s)}, {"manufacturer", s.Manufacturer}, {"device_type", s.DeviceType},
                {"device_id", Hex(s.DeviceId.data(), 3)}, {"protocol_revision", s.UniversalRevision},
                {"long_tag", s.LongTag}});
        QJsonObject result = OutcomeJson(outcome);
        result.insert(QStringLiteral("sub_devices"), list);
        Out(JsonText(result));
        break;
    }
    case OutputFormat::Csv:
        Out(CsvLine({"index", "card", "channel", "long_address", "manufacturer", "device_type", "device_id",
            "protocol_revision", "long_tag"}));
        for (const hart::ip::SubDevice& s : rows)
            Out(CsvLine({QString::number(s.Index), QString::number(s.Card), QString::number(s.Channel),
                LongAddressText(s), QString::number(s.Manufacturer), QString::number(s.DeviceType),
                Hex(s.DeviceId.data(), 3), QString::number(s.UniversalRevision), s.LongTag}));
        break;
    case OutputFormat::Human:
        if (!rows.isEmpty())
            Out(QCoreApplication::translate(
                "hartcli", "Номер  Карта  Канал  Полный адрес  Производитель  Тип   Протокол  Длинный тэг"));
        for (const hart::ip::SubDevice& s : rows) {
            // Index 0 is the I/O system itself, on no card and no channel.
            const bool system = s.Index == 0;
            Out(QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8")
                    .arg(s.Index, 5)
                    .arg(system ? QStringLiteral("-") : QString::number(s.Card), 5)
                    .arg(system ? QStringLiteral("-") : QString::number(s.Channel), 5)
                    .arg(LongAddressText(s), -12)
                    .arg(s.Manufacturer, 13)
                    .arg(QStringLiteral("0x%1").arg(s.DeviceType, 4, 16, QLatin1Char('0')), 5)
                    .arg(s.UniversalRevision, 8)
                    .arg(s.LongTag));
        }
        break;
    }
    if (rows.size() > 1 && outcome.Exit == ExitNoDevice)
        return ExitOk;
    return context.Finish(outcome);
}

}   // namespace hart::cli
