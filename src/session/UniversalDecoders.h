#pragma once
// The replies of the universal and common-practice commands every HART device answers, as values.
// Pure functions like ReplyDecoders: nullopt when the data is shorter than what they read.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

namespace hart::decode {

// A value with its unit code (command 1, and each dynamic variable of command 3).
struct UnitValue {
    uint8_t UnitCode = 250;
    float Value = 0.0f;
};

// Command 2.
struct LoopCurrentPercent {
    float Current = 0.0f;   // mA
    float Percent = 0.0f;   // of the range
};

// Command 3: the loop current and as many of PV, SV, TV, QV as the device has.
struct DynamicVariables {
    float Current = 0.0f;
    QVector<UnitValue> Values;
};

// One slot of command 9.
struct StatusVariable {
    uint8_t Code = 0;
    uint8_t Classification = 0;
    uint8_t UnitCode = 250;
    float Value = 0.0f;
    uint8_t Status = 0;   // bits 7-6 process data quality, 5-4 limit
};

// Command 9: the extended device status and the variables asked for.
struct StatusVariables {
    uint8_t ExtendedStatus = 0;
    QVector<StatusVariable> Variables;
};

// Command 14.
struct SensorLimits {
    uint32_t SerialNumber = 0;
    uint8_t UnitCode = 250;
    float Upper = 0.0f;
    float Lower = 0.0f;
    float MinimumSpan = 0.0f;
};

// Command 15.
struct RangeInfo {
    uint8_t AlarmSelection = 0;
    uint8_t TransferFunction = 0;
    uint8_t UnitCode = 250;
    float Upper = 0.0f;
    float Lower = 0.0f;
    float Damping = 0.0f;   // s
    uint8_t WriteProtect = 0;   // 0 not protected, 1 protected, 250/251 none
};

std::optional<UnitValue> DecodePrimaryVariable(const uint8_t* data, int length);
std::optional<LoopCurrentPercent> DecodeLoopCurrentPercent(const uint8_t* data, int length);
// At least the current and PV; a slot cut short is left out.
std::optional<DynamicVariables> DecodeDynamicVariables(const uint8_t* data, int length);
// At least the status byte and one slot; the time stamp of revision 7 after the slots is not read.
std::optional<StatusVariables> DecodeStatusVariables(const uint8_t* data, int length, int asked);
std::optional<SensorLimits> DecodeSensorLimits(const uint8_t* data, int length);
std::optional<RangeInfo> DecodeRangeInfo(const uint8_t* data, int length);
std::optional<uint32_t> DecodeFinalAssembly(const uint8_t* data, int length);
// Command 20 and 22: 32 ISO Latin-1 characters, the trailing NULs and blanks left out.
std::optional<QString> DecodeLongTag(const uint8_t* data, int length);
// The configuration-changed counter: command 0 of revision 7 (bytes 14-15) or the reply of 38.
std::optional<uint16_t> DecodeConfigCounterOfIdentity(const uint8_t* data, int length);
std::optional<uint16_t> DecodeConfigCounterOfReset(const uint8_t* data, int length);
// Command 48: the bytes as sent (at least one).
std::optional<QByteArray> DecodeAdditionalStatus(const uint8_t* data, int length);

// One bit of command 48's common bytes that is set: a key for programs and the text to show.
struct StatusFlag {
    const char* Key;   // snake_case
    const char* Text;   // Russian source text, context "UniversalStatus"
};
// The common bits set in `status` as the device's universal revision lays them out: bytes 0-5
// are the manufacturer's and are not decoded.
QVector<StatusFlag> AdditionalStatusFlags(const QByteArray& status, int universalRevision);

// The whole-byte texts of command 15: the transfer function, the alarm selection, the write
// protection (translated, context "UniversalStatus").
QString TransferFunctionText(uint8_t code);
QString AlarmSelectionText(uint8_t code);
QString WriteProtectText(uint8_t code);

}   // namespace hart::decode
