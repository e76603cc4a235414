#include "session/UniversalDecoders.h"

#include "link/Encodings.h"

#include <QCoreApplication>

namespace hart::decode {

namespace {

constexpr int UnitValueLength = 5;
constexpr int StatusSlotLength = 8;
constexpr int LongTagLength = 32;

uint32_t Unsigned24(const uint8_t* d)
{
    return uint32_t(d[0]) << 16 | uint32_t(d[1]) << 8 | d[2];
}

}   // namespace

std::optional<UnitValue> DecodePrimaryVariable(const uint8_t* d, int length)
{
    if (length < UnitValueLength)
        return std::nullopt;
    return UnitValue {d[0], FloatFromBigEndian(d + 1)};
}

std::optional<LoopCurrentPercent> DecodeLoopCurrentPercent(const uint8_t* d, int length)
{
    if (length < 8)
        return std::nullopt;
    return LoopCurrentPercent {FloatFromBigEndian(d), FloatFromBigEndian(d + 4)};
}

std::optional<DynamicVariables> DecodeDynamicVariables(const uint8_t* d, int length)
{
    if (length < 4 + UnitValueLength)
        return std::nullopt;
    DynamicVariables v;
    v.Current = FloatFromBigEndian(d);
    for (int at = 4; at + UnitValueLength <= length && v.Values.size() < 4; at += UnitValueLength)
        v.Values.append({d[at], FloatFromBigEndian(d + at + 1)});
    return v;
}

std::optional<StatusVariables> DecodeStatusVariables(const uint8_t* d, int length, int asked)
{
    if (length < 1 + StatusSlotLength || asked < 1)
        return std::nullopt;
    StatusVariables v;
    v.ExtendedStatus = d[0];
    for (int i = 0; i < asked && 1 + StatusSlotLength * (i + 1) <= length; ++i) {
        const uint8_t* s = d + 1 + StatusSlotLength * i;
        v.Variables.append({s[0], s[1], s[2], FloatFromBigEndian(s + 3), s[7]});
    }
    return v;
}

std::optional<SensorLimits> DecodeSensorLimits(const uint8_t* d, int length)
{
    if (length < 16)
        return std::nullopt;
    return SensorLimits {
        Unsigned24(d), d[3], FloatFromBigEndian(d + 4), FloatFromBigEndian(d + 8), FloatFromBigEndian(d + 12)};
}

std::optional<RangeInfo> DecodeRangeInfo(const uint8_t* d, int length)
{
    if (length < 16)
        return std::nullopt;
    return RangeInfo {
        d[0], d[1], d[2], FloatFromBigEndian(d + 3), FloatFromBigEndian(d + 7), FloatFromBigEndian(d + 11), d[15]};
}

std::optional<uint32_t> DecodeFinalAssembly(const uint8_t* d, int length)
{
    if (length < 3)
        return std::nullopt;
    return Unsigned24(d);
}

std::optional<QString> DecodeLongTag(const uint8_t* d, int length)
{
    if (length < LongTagLength)
        return std::nullopt;
    int end = LongTagLength;
    while (end > 0 && (d[end - 1] == 0 || d[end - 1] == ' '))
        --end;
    return QString::fromLatin1(reinterpret_cast<const char*>(d), end);
}

std::optional<uint16_t> DecodeConfigCounterOfIdentity(const uint8_t* d, int length)
{
    if (length < 16 || d[4] < 7)
        return std::nullopt;
    return uint16_t(d[14] << 8 | d[15]);
}

std::optional<uint16_t> DecodeConfigCounterOfReset(const uint8_t* d, int length)
{
    if (length < 2)
        return std::nullopt;
    return uint16_t(d[0] << 8 | d[1]);
}

std::optional<QByteArray> DecodeAdditionalStatus(const uint8_t* d, int length)
{
    if (length < 1)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(d), std::min(length, 25));
}

QVector<StatusFlag> AdditionalStatusFlags(const QByteArray& status, int universalRevision)
{
    struct Bit {
        int Byte;
        uint8_t Mask;
        StatusFlag Flag;
    };
    // Revisions 5: operational modes in 6-7, analog outputs saturated in 8-10 and fixed in 11-13.
    static const Bit older[] = {
        {8, 0x01,
            {"pv_output_saturated", QT_TRANSLATE_NOOP("UniversalStatus", "Выход первичной переменной в насыщении")}},
        {11, 0x01, {"pv_output_fixed", QT_TRANSLATE_NOOP("UniversalStatus", "Выход первичной переменной фиксирован")}},
    };
    // Revision 6 and later: the extended device status, the standardized status bytes, the analog
    // channels saturated (10) and fixed (13).
    static const Bit later[] = {
        {6, 0x01, {"maintenance_required", QT_TRANSLATE_NOOP("UniversalStatus", "Требуется обслуживание")}},
        {6, 0x02, {"device_variable_alert", QT_TRANSLATE_NOOP("UniversalStatus", "Тревога переменной устройства")}},
        {6, 0x04, {"critical_power_failure", QT_TRANSLATE_NOOP("UniversalStatus", "Критический сбой питания")}},
        {6, 0x08, {"failure", QT_TRANSLATE_NOOP("UniversalStatus", "Отказ")}},
        {6, 0x10, {"outside_rated_conditions", QT_TRANSLATE_NOOP("UniversalStatus", "Вне технических условий")}},
        {6, 0x20, {"function_check", QT_TRANSLATE_NOOP("UniversalStatus", "Проверка функционирования")}},
        {8, 0x01, {"simulation_active", QT_TRANSLATE_NOOP("UniversalStatus", "Включена имитация")}},
        {8, 0x02,
            {"nonvolatile_memory_defect", QT_TRANSLATE_NOOP("UniversalStatus", "Неисправна энергонезависимая память")}},
        {8, 0x04, {"volatile_memory_defect", QT_TRANSLATE_NOOP("UniversalStatus", "Неисправна оперативная память")}},
        {8, 0x08, {"watchdog_reset", QT_TRANSLATE_NOOP("UniversalStatus", "Сброс сторожевым таймером")}},
        {8, 0x10, {"voltage_out_of_range", QT_TRANSLATE_NOOP("UniversalStatus", "Напряжение питания вне допуска")}},
        {8, 0x20,
            {"environment_out_of_range", QT_TRANSLATE_NOOP("UniversalStatus", "Условия окружающей среды вне допуска")}},
        {8, 0x40, {"electronic_defect", QT_TRANSLATE_NOOP("UniversalStatus", "Неисправность электроники")}},
        {8, 0x80, {"configuration_locked", QT_TRANSLATE_NOOP("UniversalStatus", "Конфигурация заблокирована")}},
        {10, 0x01,
            {"pv_output_saturated", QT_TRANSLATE_NOOP("UniversalStatus", "Выход первичной переменной в насыщении")}},
        {13, 0x01, {"pv_output_fixed", QT_TRANSLATE_NOOP("UniversalStatus", "Выход первичной переменной фиксирован")}},
    };
    QVector<StatusFlag> flags;
    const auto collect = [&](const auto& table) {
        for (const Bit& bit : table)
            if (bit.Byte < status.size() && (uint8_t(status[bit.Byte]) & bit.Mask) != 0)
                flags.append(bit.Flag);
    };
    if (universalRevision >= 6)
        collect(later);
    else
        collect(older);
    return flags;
}

QString TransferFunctionText(uint8_t code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("UniversalStatus", "линейная");
    case 1: return QCoreApplication::translate("UniversalStatus", "квадратный корень");
    case 2: return QCoreApplication::translate("UniversalStatus", "квадратный корень третьей степени");
    case 3: return QCoreApplication::translate("UniversalStatus", "квадратный корень пятой степени");
    case 4: return QCoreApplication::translate("UniversalStatus", "специальная кривая");
    case 5: return QCoreApplication::translate("UniversalStatus", "квадратичная");
    case 250:
    case 251: return QCoreApplication::translate("UniversalStatus", "нет");
    default: return QCoreApplication::translate("UniversalStatus", "код %1").arg(code);
    }
}

QString AlarmSelectionText(uint8_t code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("UniversalStatus", "высокий ток");
    case 1: return QCoreApplication::translate("UniversalStatus", "низкий ток");
    case 239: return QCoreApplication::translate("UniversalStatus", "сохранение последнего значения");
    case 250:
    case 251: return QCoreApplication::translate("UniversalStatus", "нет");
    default: return QCoreApplication::translate("UniversalStatus", "код %1").arg(code);
    }
}

QString WriteProtectText(uint8_t code)
{
    switch (code) {
    case 0: return QCoreApplication::translate("UniversalStatus", "нет");
    case 1: return QCoreApplication::translate("UniversalStatus", "да");
    case 250:
    case 251: return QCoreApplication::translate("UniversalStatus", "не поддерживается");
    default: return QCoreApplication::translate("UniversalStatus", "код %1").arg(code);
    }
}

}   // namespace hart::decode
