#include "cli/UniversalOutput.h"

#include "cli/CliOutput.h"
#include "link/Encodings.h"
#include "session/HartUnits.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonArray>
#include <QLocale>

namespace hart::cli {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("hartcli", text);
}

const char* const DynamicNames[4] = {"pv", "sv", "tv", "qv"};

QString Number(float value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(value), 'g', 7);
}

QString WithUnit(float value, uint8_t unit)
{
    return QStringLiteral("%1 %2").arg(Number(value), UnitSymbolOrCode(unit)).trimmed();
}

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

QStringList FlagKeys(const DeviceSession& session)
{
    QStringList keys;
    const UniversalValues& u = session.Universal();
    if (u.AdditionalStatus)
        for (const decode::StatusFlag& flag :
            decode::AdditionalStatusFlags(*u.AdditionalStatus, session.Identity().Ids.UniversalRevision))
            keys << QString::fromLatin1(flag.Key);
    return keys;
}

QStringList FlagTexts(const DeviceSession& session)
{
    QStringList texts;
    const UniversalValues& u = session.Universal();
    if (u.AdditionalStatus)
        for (const decode::StatusFlag& flag :
            decode::AdditionalStatusFlags(*u.AdditionalStatus, session.Identity().Ids.UniversalRevision))
            texts << QCoreApplication::translate("UniversalStatus", flag.Text);
    return texts;
}

}   // namespace

QVector<UniversalRow> UniversalRows(const DeviceSession& session)
{
    const DeviceIdentity& id = session.Identity();
    const UniversalValues& u = session.Universal();
    QVector<UniversalRow> rows;
    const auto add = [&](const char* key, const char* caption, const QString& text, const QString& plain) {
        rows.append({QString::fromLatin1(key), Tr(caption), text, plain});
    };
    const auto addValue = [&](const char* key, const char* caption, float value, uint8_t unit) {
        add(key, caption, WithUnit(value, unit), QStringLiteral("%1 %2").arg(RawText(value)).arg(unit));
    };
    add("manufacturer", QT_TRANSLATE_NOOP("hartcli", "Производитель"), QString::number(id.Ids.Manufacturer),
        QString::number(id.Ids.Manufacturer));
    add("device_type", QT_TRANSLATE_NOOP("hartcli", "Тип устройства"), QString::number(id.Ids.DeviceType),
        QString::number(id.Ids.DeviceType));
    add("universal_revision", QT_TRANSLATE_NOOP("hartcli", "Версия протокола"),
        QString::number(id.Ids.UniversalRevision), QString::number(id.Ids.UniversalRevision));
    if (id.Tag) {
        add("tag", QT_TRANSLATE_NOOP("hartcli", "Тэг"), TrimmedRight(id.Tag->Tag), TrimmedRight(id.Tag->Tag));
        add("descriptor", QT_TRANSLATE_NOOP("hartcli", "Дескриптор"), TrimmedRight(id.Tag->Descriptor),
            TrimmedRight(id.Tag->Descriptor));
        const QDate date(1900 + id.Tag->Date[2], id.Tag->Date[1], id.Tag->Date[0]);
        add("date", QT_TRANSLATE_NOOP("hartcli", "Дата"), HartDateText(id.Tag->Date.data()),
            date.isValid() ? date.toString(Qt::ISODate) : QString());
    }
    if (id.Message)
        add("message", QT_TRANSLATE_NOOP("hartcli", "Сообщение"), TrimmedRight(*id.Message), TrimmedRight(*id.Message));
    if (u.LongTag)
        add("long_tag", QT_TRANSLATE_NOOP("hartcli", "Длинный тэг"), *u.LongTag, *u.LongTag);
    if (id.Polling) {
        add("polling_address", QT_TRANSLATE_NOOP("hartcli", "Адрес опроса"), QString::number(id.Polling->Address),
            QString::number(id.Polling->Address));
        add("loop_current_mode", QT_TRANSLATE_NOOP("hartcli", "Режим тока в петле"),
            id.Polling->LoopCurrentMode ? Tr("по первичной переменной") : Tr("не используется"),
            QString::number(id.Polling->LoopCurrentMode));
    }
    if (u.PrimaryVariable)
        addValue("pv", QT_TRANSLATE_NOOP("hartcli", "Первичная переменная"), u.PrimaryVariable->Value,
            u.PrimaryVariable->UnitCode);
    if (u.Loop) {
        add("loop_current", QT_TRANSLATE_NOOP("hartcli", "Ток в петле, мА"), Number(u.Loop->Current),
            RawText(u.Loop->Current));
        add("percent_of_range", QT_TRANSLATE_NOOP("hartcli", "Процент диапазона"), Number(u.Loop->Percent),
            RawText(u.Loop->Percent));
    }
    if (u.Dynamic) {
        static const char* const captions[4] = {QT_TRANSLATE_NOOP("hartcli", "PV"), QT_TRANSLATE_NOOP("hartcli", "SV"),
            QT_TRANSLATE_NOOP("hartcli", "TV"), QT_TRANSLATE_NOOP("hartcli", "QV")};
        for (int i = 0; i < u.Dynamic->Values.size(); ++i)
            addValue(DynamicNames[i], captions[i], u.Dynamic->Values[i].Value, u.Dynamic->Values[i].UnitCode);
    }
    if (u.Variables)
        for (const decode::StatusVariable& v : u.Variables->Variables)
            rows.append({QStringLiteral("device_variable_%1").arg(v.Code), Tr("Переменная устройства %1").arg(v.Code),
                Tr("%1; состояние 0x%2").arg(WithUnit(v.Value, v.UnitCode)).arg(v.Status, 2, 16, QLatin1Char('0')),
                QStringLiteral("%1 %2 %3").arg(RawText(v.Value)).arg(v.UnitCode).arg(v.Status)});
    if (u.Limits) {
        addValue("sensor_upper_limit", QT_TRANSLATE_NOOP("hartcli", "Верхний предел датчика"), u.Limits->Upper,
            u.Limits->UnitCode);
        addValue("sensor_lower_limit", QT_TRANSLATE_NOOP("hartcli", "Нижний предел датчика"), u.Limits->Lower,
            u.Limits->UnitCode);
        addValue("minimum_span", QT_TRANSLATE_NOOP("hartcli", "Минимальный диапазон"), u.Limits->MinimumSpan,
            u.Limits->UnitCode);
        add("sensor_serial_number", QT_TRANSLATE_NOOP("hartcli", "Заводской номер датчика"),
            QString::number(u.Limits->SerialNumber), QString::number(u.Limits->SerialNumber));
    }
    if (u.Range) {
        addValue("upper_range_value", QT_TRANSLATE_NOOP("hartcli", "Верхняя граница диапазона"), u.Range->Upper,
            u.Range->UnitCode);
        addValue("lower_range_value", QT_TRANSLATE_NOOP("hartcli", "Нижняя граница диапазона"), u.Range->Lower,
            u.Range->UnitCode);
        add("damping", QT_TRANSLATE_NOOP("hartcli", "Демпфирование, с"), Number(u.Range->Damping),
            RawText(u.Range->Damping));
        add("transfer_function", QT_TRANSLATE_NOOP("hartcli", "Передаточная функция"),
            decode::TransferFunctionText(u.Range->TransferFunction), QString::number(u.Range->TransferFunction));
        add("alarm_selection", QT_TRANSLATE_NOOP("hartcli", "Ток сигнализации"),
            decode::AlarmSelectionText(u.Range->AlarmSelection), QString::number(u.Range->AlarmSelection));
        add("write_protect", QT_TRANSLATE_NOOP("hartcli", "Защита от записи"),
            decode::WriteProtectText(u.Range->WriteProtect), QString::number(u.Range->WriteProtect));
    }
    if (u.FinalAssembly)
        add("final_assembly_number", QT_TRANSLATE_NOOP("hartcli", "Номер сборки"), QString::number(*u.FinalAssembly),
            QString::number(*u.FinalAssembly));
    if (u.ConfigCounter)
        add("config_change_counter", QT_TRANSLATE_NOOP("hartcli", "Счетчик изменений конфигурации"),
            QString::number(*u.ConfigCounter), QString::number(*u.ConfigCounter));
    if (u.AdditionalStatus) {
        const QStringList texts = FlagTexts(session);
        add("additional_status", QT_TRANSLATE_NOOP("hartcli", "Дополнительное состояние"),
            QStringLiteral("%1%2").arg(QString::fromLatin1(u.AdditionalStatus->toHex(' ')),
                texts.isEmpty() ? QString() : QStringLiteral(" — ") + texts.join(QStringLiteral(", "))),
            QString::fromLatin1(u.AdditionalStatus->toHex()));
        add("status_flags", QT_TRANSLATE_NOOP("hartcli", "Биты состояния"), texts.join(QStringLiteral(", ")),
            FlagKeys(session).join(QLatin1Char('|')));
    }
    for (const UnreadCommand& unread : u.Unread)
        rows.append(
            {QStringLiteral("unread_%1").arg(unread.Command), Tr("Не прочитано: команда %1").arg(unread.Command),
                Tr("код ошибки %1").arg(unread.ResponseCode), QString::number(unread.ResponseCode)});
    return rows;
}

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
                {"flags", QJsonArray::fromStringList(FlagKeys(session))},
                {"texts", QJsonArray::fromStringList(FlagTexts(session))}});
    else
        o.insert("additional_status", null);
    QJsonArray unread;
    for (const UnreadCommand& c : u.Unread)
        unread.append(QJsonObject {{"command", c.Command}, {"response_code", c.ResponseCode}});
    o.insert("unread", unread);
    return o;
}

}   // namespace hart::cli
