#include "session/UniversalRows.h"

#include "link/Encodings.h"
#include "session/HartUnits.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <charconv>
#include <cmath>

namespace hart {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("UniversalRows", text);
}

// The shortest decimal that reads back to the same single; empty for NaN and infinities.
QString RawText(float value)
{
    if (!std::isfinite(value))
        return QString();
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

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

QString TrimmedRight(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

const char* const DynamicNames[4] = {"pv", "sv", "tv", "qv"};

}   // namespace

QStringList UniversalFlagKeys(const DeviceSession& session)
{
    QStringList keys;
    const UniversalValues& u = session.Universal();
    if (u.AdditionalStatus)
        for (const decode::StatusFlag& flag :
            decode::AdditionalStatusFlags(*u.AdditionalStatus, session.Identity().Ids.UniversalRevision))
            keys << QString::fromLatin1(flag.Key);
    return keys;
}

QStringList UniversalFlagTexts(const DeviceSession& session)
{
    QStringList texts;
    const UniversalValues& u = session.Universal();
    if (u.AdditionalStatus)
        for (const decode::StatusFlag& flag :
            decode::AdditionalStatusFlags(*u.AdditionalStatus, session.Identity().Ids.UniversalRevision))
            texts << QCoreApplication::translate("UniversalStatus", flag.Text);
    return texts;
}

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
    add("manufacturer", QT_TRANSLATE_NOOP("UniversalRows", "Производитель"), QString::number(id.Ids.Manufacturer),
        QString::number(id.Ids.Manufacturer));
    add("device_type", QT_TRANSLATE_NOOP("UniversalRows", "Тип устройства"), QString::number(id.Ids.DeviceType),
        QString::number(id.Ids.DeviceType));
    add("universal_revision", QT_TRANSLATE_NOOP("UniversalRows", "Версия протокола"),
        QString::number(id.Ids.UniversalRevision), QString::number(id.Ids.UniversalRevision));
    if (id.Tag) {
        add("tag", QT_TRANSLATE_NOOP("UniversalRows", "Тэг"), TrimmedRight(id.Tag->Tag), TrimmedRight(id.Tag->Tag));
        add("descriptor", QT_TRANSLATE_NOOP("UniversalRows", "Дескриптор"), TrimmedRight(id.Tag->Descriptor),
            TrimmedRight(id.Tag->Descriptor));
        const QDate date(1900 + id.Tag->Date[2], id.Tag->Date[1], id.Tag->Date[0]);
        add("date", QT_TRANSLATE_NOOP("UniversalRows", "Дата"), HartDateText(id.Tag->Date.data()),
            date.isValid() ? date.toString(Qt::ISODate) : QString());
    }
    if (id.Message)
        add("message", QT_TRANSLATE_NOOP("UniversalRows", "Сообщение"), TrimmedRight(*id.Message),
            TrimmedRight(*id.Message));
    if (u.LongTag)
        add("long_tag", QT_TRANSLATE_NOOP("UniversalRows", "Длинный тэг"), *u.LongTag, *u.LongTag);
    if (id.Polling) {
        add("polling_address", QT_TRANSLATE_NOOP("UniversalRows", "Адрес опроса"), QString::number(id.Polling->Address),
            QString::number(id.Polling->Address));
        add("loop_current_mode", QT_TRANSLATE_NOOP("UniversalRows", "Режим тока в петле"),
            id.Polling->LoopCurrentMode ? QCoreApplication::translate("UniversalRows", "по первичной переменной")
                                        : QCoreApplication::translate("UniversalRows", "не используется"),
            QString::number(id.Polling->LoopCurrentMode));
    }
    if (u.PrimaryVariable)
        addValue("pv", QT_TRANSLATE_NOOP("UniversalRows", "Первичная переменная"), u.PrimaryVariable->Value,
            u.PrimaryVariable->UnitCode);
    if (u.Loop) {
        add("loop_current", QT_TRANSLATE_NOOP("UniversalRows", "Ток в петле, мА"), Number(u.Loop->Current),
            RawText(u.Loop->Current));
        add("percent_of_range", QT_TRANSLATE_NOOP("UniversalRows", "Процент диапазона"), Number(u.Loop->Percent),
            RawText(u.Loop->Percent));
    }
    if (u.Dynamic) {
        static const char* const captions[4]
            = {QT_TRANSLATE_NOOP("UniversalRows", "PV"), QT_TRANSLATE_NOOP("UniversalRows", "SV"),
                QT_TRANSLATE_NOOP("UniversalRows", "TV"), QT_TRANSLATE_NOOP("UniversalRows", "QV")};
        for (int i = 0; i < u.Dynamic->Values.size(); ++i)
            addValue(DynamicNames[i], captions[i], u.Dynamic->Values[i].Value, u.Dynamic->Values[i].UnitCode);
    }
    if (u.Variables)
        for (const decode::StatusVariable& v : u.Variables->Variables)
            rows.append({QStringLiteral("device_variable_%1").arg(v.Code),
                QCoreApplication::translate("UniversalRows", "Переменная устройства %1").arg(v.Code),
                QCoreApplication::translate("UniversalRows", "%1; состояние 0x%2")
                    .arg(WithUnit(v.Value, v.UnitCode))
                    .arg(v.Status, 2, 16, QLatin1Char('0')),
                QStringLiteral("%1 %2 %3").arg(RawText(v.Value)).arg(v.UnitCode).arg(v.Status)});
    if (u.Limits) {
        addValue("sensor_upper_limit", QT_TRANSLATE_NOOP("UniversalRows", "Верхний предел датчика"), u.Limits->Upper,
            u.Limits->UnitCode);
        addValue("sensor_lower_limit", QT_TRANSLATE_NOOP("UniversalRows", "Нижний предел датчика"), u.Limits->Lower,
            u.Limits->UnitCode);
        addValue("minimum_span", QT_TRANSLATE_NOOP("UniversalRows", "Минимальный диапазон"), u.Limits->MinimumSpan,
            u.Limits->UnitCode);
        add("sensor_serial_number", QT_TRANSLATE_NOOP("UniversalRows", "Заводской номер датчика"),
            QString::number(u.Limits->SerialNumber), QString::number(u.Limits->SerialNumber));
    }
    if (u.Range) {
        addValue("upper_range_value", QT_TRANSLATE_NOOP("UniversalRows", "Верхняя граница диапазона"), u.Range->Upper,
            u.Range->UnitCode);
        addValue("lower_range_value", QT_TRANSLATE_NOOP("UniversalRows", "Нижняя граница диапазона"), u.Range->Lower,
            u.Range->UnitCode);
        add("damping", QT_TRANSLATE_NOOP("UniversalRows", "Демпфирование, с"), Number(u.Range->Damping),
            RawText(u.Range->Damping));
        add("transfer_function", QT_TRANSLATE_NOOP("UniversalRows", "Передаточная функция"),
            decode::TransferFunctionText(u.Range->TransferFunction), QString::number(u.Range->TransferFunction));
        add("alarm_selection", QT_TRANSLATE_NOOP("UniversalRows", "Ток сигнализации"),
            decode::AlarmSelectionText(u.Range->AlarmSelection), QString::number(u.Range->AlarmSelection));
        add("write_protect", QT_TRANSLATE_NOOP("UniversalRows", "Защита от записи"),
            decode::WriteProtectText(u.Range->WriteProtect), QString::number(u.Range->WriteProtect));
    }
    if (u.FinalAssembly)
        add("final_assembly_number", QT_TRANSLATE_NOOP("UniversalRows", "Номер сборки"),
            QString::number(*u.FinalAssembly), QString::number(*u.FinalAssembly));
    if (u.ConfigCounter)
        add("config_change_counter", QT_TRANSLATE_NOOP("UniversalRows", "Счетчик изменений конфигурации"),
            QString::number(*u.ConfigCounter), QString::number(*u.ConfigCounter));
    if (u.AdditionalStatus) {
        const QStringList texts = UniversalFlagTexts(session);
        add("additional_status", QT_TRANSLATE_NOOP("UniversalRows", "Дополнительное состояние"),
            QStringLiteral("%1%2").arg(QString::fromLatin1(u.AdditionalStatus->toHex(' ')),
                texts.isEmpty() ? QString() : QStringLiteral(" — ") + texts.join(QStringLiteral(", "))),
            QString::fromLatin1(u.AdditionalStatus->toHex()));
        add("status_flags", QT_TRANSLATE_NOOP("UniversalRows", "Биты состояния"), texts.join(QStringLiteral(", ")),
            UniversalFlagKeys(session).join(QLatin1Char('|')));
    }
    for (const UnreadCommand& unread : u.Unread)
        rows.append({QStringLiteral("unread_%1").arg(unread.Command),
            QCoreApplication::translate("UniversalRows", "Не прочитано: команда %1").arg(unread.Command),
            QCoreApplication::translate("UniversalRows", "код ошибки %1").arg(unread.ResponseCode),
            QString::number(unread.ResponseCode)});
    return rows;
}

}   // namespace hart
