#include "cli/UniversalOutput.h"

#include "cli/CliOutput.h"
#include "link/Encodings.h"
#include "session/HartUnits.h"
#include "session/UniversalRows.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QLocale>

namespace hart::cli {

namespace {

const char* const DynamicNames[4] = {"pv", "sv", "tv", "qv"};

QJsonObject ValueJson(float value, uint8_t unit)
{
    return QJsonObject {{"value", RawJson(value)}, {"unit_code", unit}, {"unit", UnitSymbol(unit)}};
}

QString TrimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

}   // namespace

QJsonObject UniversalJson(const DeviceSession& session)
{
    const DeviceIdentity& id = session.Identity();
    const UniversalValues& u = session.Universal();
    const QJsonValue null(QJsonValue::Null);
    QJsonObject o;
    o.insert("manufacturer", id.Ids.Manufacturer);
    o.insert("device_type", id.Ids.DeviceType);
    o.insert("universal_revision", id.Ids.UniversalRevision);
    o.insert("tag", id.Tag ? QJsonValue(TrimmedRight(id.Tag->Tag)) : null);
    o.insert("descriptor", id.Tag ? QJsonValue(TrimmedRight(id.Tag->Descriptor)) : null);
    if (id.Tag) {
        const QDate date(1900 + id.Tag->Date[2], id.Tag->Date[1], id.Tag->Date[0]);
        o.insert("date", date.isValid() ? QJsonValue(date.toString(Qt::ISODate)) : null);
    } else {
        o.insert("date", null);
    }
    o.insert("message", id.Message ? QJsonValue(TrimmedRight(*id.Message)) : null);
    o.insert("long_tag", u.LongTag ? QJsonValue(*u.LongTag) : null);
    o.insert("polling_address", id.Polling ? QJsonValue(id.Polling->Address) : null);
    o.insert("loop_current_mode", id.Polling ? QJsonValue(id.Polling->LoopCurrentMode) : null);
    o.insert(
        "pv", u.PrimaryVariable ? QJsonValue(ValueJson(u.PrimaryVariable->Value, u.PrimaryVariable->UnitCode)) : null);
    o.insert("loop_current", u.Loop ? RawJson(u.Loop->Current) : null);
    o.insert("percent_of_range", u.Loop ? RawJson(u.Loop->Percent) : null);
    QJsonObject dynamic;
    if (u.Dynamic)
        for (int i = 0; i < u.Dynamic->Values.size(); ++i)
            dynamic.insert(DynamicNames[i], ValueJson(u.Dynamic->Values[i].Value, u.Dynamic->Values[i].UnitCode));
    o.insert("dynamic_variables", u.Dynamic ? QJsonValue(dynamic) : null);
    if (u.Dynamic)
        o.insert("dynamic_loop_current", RawJson(u.Dynamic->Current));
    QJsonArray variables;
    if (u.Variables)
        for (const decode::StatusVariable& v : u.Variables->Variables) {
            QJsonObject row = ValueJson(v.Value, v.UnitCode);
            row.insert("code", v.Code);
            row.insert("classification", v.Classification);
            row.insert("status", v.Status);
            variables.append(row);
        }
    o.insert("device_variables", u.Variables ? QJsonValue(variables) : null);
    if (u.Variables)
        o.insert("extended_device_status", u.Variables->ExtendedStatus);
    if (u.Limits)
        o.insert("sensor_limits",
            QJsonObject {{"unit_code", u.Limits->UnitCode}, {"unit", UnitSymbol(u.Limits->UnitCode)},
                {"upper", RawJson(u.Limits->Upper)}, {"lower", RawJson(u.Limits->Lower)},
                {"minimum_span", RawJson(u.Limits->MinimumSpan)}, {"serial_number", double(u.Limits->SerialNumber)}});
    else
        o.insert("sensor_limits", null);
    if (u.Range) {
        o.insert("range",
            QJsonObject {{"unit_code", u.Range->UnitCode}, {"unit", UnitSymbol(u.Range->UnitCode)},
                {"upper", RawJson(u.Range->Upper)}, {"lower", RawJson(u.Range->Lower)}});
        o.insert("damping", RawJson(u.Range->Damping));
        o.insert("transfer_function", u.Range->TransferFunction);
        o.insert("alarm_selection", u.Range->AlarmSelection);
        o.insert("write_protect", u.Range->WriteProtect);
    } else {
        for (const char* key : {"range", "damping", "transfer_function", "alarm_selection", "write_protect"})
            o.insert(key, null);
    }
    o.insert("final_assembly_number", u.FinalAssembly ? QJsonValue(double(*u.FinalAssembly)) : null);
    o.insert("config_change_counter", u.ConfigCounter ? QJsonValue(*u.ConfigCounter) : null);
    if (u.AdditionalStatus)
        o.insert("additional_status",
            QJsonObject {{"bytes", QString::fromLatin1(u.AdditionalStatus->toHex())},
                {"flags", QJsonArray::fromStringList(UniversalFlagKeys(session))},
                {"texts", QJsonArray::fromStringList(UniversalFlagTexts(session))}});
    else
        o.insert("additional_status", null);
    QJsonArray unread;
    for (const UnreadCommand& c : u.Unread)
        unread.append(QJsonObject {{"command", c.Command}, {"response_code", c.ResponseCode}});
    o.insert("unread", unread);
    return o;
}

}   // namespace hart::cli
