#pragma once
// Reply data to values, by command number. Pure functions: no window, no catalogue, no globals.
// Each decoder returns nullopt when the data is shorter than what it reads, so no caller ever
// reads past a received frame.
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

namespace hart::decode {

// From this universal revision on, command 0 carries a 16-bit expanded device type in data
// bytes 1-2 and a 16-bit manufacturer code in bytes 17-18.
constexpr uint8_t ExpandedIdentityRevision = 7;

// Command 0.
struct Identity {
    uint16_t Manufacturer = 0;
    uint16_t DeviceType = 0;
    uint8_t UniversalRevision = 0;
    uint8_t DeviceRevision = 0;
    uint8_t SoftwareRevision = 0;
    uint8_t HardwareRevision = 0;   // high five bits of byte 7
    uint8_t PhysicalSignalling = 0;   // low three bits of byte 7
    std::array<uint8_t, 3> DeviceId {};
    // The long frame address the window's requests use: type bytes as the device gives them.
    std::array<uint8_t, 5> Address {};
};

// Command 7.
struct PollingAddress {
    uint8_t Address = 0;
    uint8_t LoopCurrentMode = 0;
};

// Command 13.
struct TagDescriptorDate {
    QString Tag;
    QString Descriptor;
    std::array<uint8_t, 3> Date {};   // day, month, year - 1900, as sent
};

// One device variable of command 33 or 79.
struct Variable {
    uint8_t Code = 0;
    uint8_t UnitCode = 0;
    float Value = 0.0f;
};

// Command 35.
struct Range {
    uint8_t UnitCode = 0;
    float Upper = 0.0f;
    float Lower = 0.0f;
};

// Command 183: the point count (header request) or one point of the calibration table.
struct TablePoint {
    uint8_t Index = 0;
    float Level = 0.0f;
    int32_t Code = 0;
};

// Data bytes the decoder of `command` reads from `data` (0 for a command without one).
int NeededLength(uint8_t command, const uint8_t* data, int length);

std::optional<Identity> DecodeIdentity(const uint8_t* data, int length);
std::optional<PollingAddress> DecodePollingAddress(const uint8_t* data, int length);
std::optional<QString> DecodeMessage(const uint8_t* data, int length);
std::optional<TagDescriptorDate> DecodeTagDescriptorDate(const uint8_t* data, int length);
// Four slots of command 33 (a slot asked for with no variable comes back with its code as sent).
std::optional<QVector<Variable>> DecodeVariables(const uint8_t* data, int length);
// The first slot of command 33 (the calibration run asks for one variable only).
std::optional<Variable> DecodeVariableSlot(const uint8_t* data, int length);
// Burst mode bits of command 33's reply (byte 14, most significant bit first).
std::optional<std::array<bool, 8>> DecodeBurstBits(const uint8_t* data, int length);
std::optional<Range> DecodeRange(const uint8_t* data, int length);
// Commands 40 (fixed current), 45 and 46 (trim of the 4 and 20 mA points): one float.
std::optional<float> DecodeCurrent(const uint8_t* data, int length);
std::optional<uint8_t> DecodeLock(const uint8_t* data, int length);
std::optional<Variable> DecodeWrittenVariable(const uint8_t* data, int length);
// The point count travels as a 32-bit integer with the least significant byte first.
std::optional<int32_t> DecodeTablePointCount(const uint8_t* data, int length);
std::optional<TablePoint> DecodeTablePoint(const uint8_t* data, int length);

// The 32-bit little-endian integer of the calibration table's counts and timer codes.
int32_t Int32FromLittleEndian(const uint8_t* bytes);

}   // namespace hart::decode
