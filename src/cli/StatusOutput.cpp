#include "cli/StatusOutput.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace hart::cli {

namespace {

struct StatusBit {
    uint8_t Mask;
    const char* Key;
    const char* Words;
};

// The common meaning of each bit of the device status byte.
const StatusBit Bits[8] = {
    {0x80, "device_malfunction", QT_TRANSLATE_NOOP("hartcli", "неисправность устройства")},
    {0x40, "configuration_changed", QT_TRANSLATE_NOOP("hartcli", "конфигурация изменена")},
    {0x20, "cold_start", QT_TRANSLATE_NOOP("hartcli", "холодный старт")},
    {0x10, "more_status_available", QT_TRANSLATE_NOOP("hartcli", "есть дополнительное состояние")},
    {0x08, "loop_current_fixed", QT_TRANSLATE_NOOP("hartcli", "фиксированный ток в петле")},
    {0x04, "loop_current_saturated", QT_TRANSLATE_NOOP("hartcli", "насыщение токовой петли")},
    {0x02, "non_primary_variable_out_of_limits", QT_TRANSLATE_NOOP("hartcli", "непервичная переменная вне пределов")},
    {0x01, "primary_variable_out_of_limits", QT_TRANSLATE_NOOP("hartcli", "первичная переменная вне пределов")},
};

}   // namespace

QStringList StatusBitNames(uint8_t status)
{
    QStringList names;
    for (const StatusBit& bit : Bits)
        if (status & bit.Mask)
            names << QLatin1String(bit.Key);
    return names;
}

QJsonObject StatusJson(const DeviceStatusSeen& seen)
{
    const QJsonValue none(QJsonValue::Null);
    return QJsonObject {
        {"status_byte", seen.StatusByte ? QJsonValue(int(*seen.StatusByte)) : none},
        {"status_bits", seen.StatusByte ? QJsonValue(QJsonArray::fromStringList(StatusBitNames(*seen.StatusByte))) : none},
        {"response_code", seen.ResponseCode ? QJsonValue(int(*seen.ResponseCode)) : none},
    };
}

QStringList StatusCsvHeader()
{
    return {QStringLiteral("status_byte"), QStringLiteral("status_bits"), QStringLiteral("response_code")};
}

QStringList StatusCsvFields(const DeviceStatusSeen& seen)
{
    return {seen.StatusByte ? QString::number(*seen.StatusByte) : QString(),
        seen.StatusByte ? StatusBitNames(*seen.StatusByte).join(QLatin1Char('|')) : QString(),
        seen.ResponseCode ? QString::number(*seen.ResponseCode) : QString()};
}

QString StatusHumanLine(uint8_t status)
{
    QStringList words;
    for (const StatusBit& bit : Bits)
        if (status & bit.Mask)
            words << QCoreApplication::translate("hartcli", bit.Words);
    return QCoreApplication::translate("hartcli", "Состояние устройства: 0x%1 — %2.")
        .arg(status, 2, 16, QLatin1Char('0'))
        .arg(words.join(QStringLiteral(", ")));
}

bool StatusNeedsAttention(uint8_t status)
{
    return (status & (0x80 | 0x40 | 0x08)) != 0;
}

}   // namespace hart::cli
