#pragma once
// What an I/O system or multiplexer says of the devices behind it: command 74 (its cards,
// channels and the devices it has found) and command 84 (one sub-device's identity by index).
// Pure functions over the reply's data, from the first byte after the status.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace hart::ip {

inline constexpr uint8_t ReadIoCapabilities = 74;
inline constexpr uint8_t SendToSubDevice = 77;
inline constexpr uint8_t ReadSubDeviceSummary = 84;

struct IoCapabilities {
    int Cards = 0;
    int ChannelsPerCard = 0;
    int SubDevicesPerChannel = 0;
    int DevicesDetected = 0;   // the I/O system itself included (its index 0)
};

struct SubDevice {
    int Index = 0;
    int Card = 0;
    int Channel = 0;
    uint16_t Manufacturer = 0;
    uint16_t DeviceType = 0;   // expanded: a HART 5 device gives its manufacturer and type bytes
    std::array<uint8_t, 3> DeviceId {};
    int UniversalRevision = 0;
    QString LongTag;
    // The long frame address the device answers at: the type's two bytes (top two bits clear)
    // and the device id.
    std::array<uint8_t, 5> Address() const;
};

std::optional<IoCapabilities> DecodeIoCapabilities(const uint8_t* data, int length);
std::optional<SubDevice> DecodeSubDevice(const uint8_t* data, int length);
// The data of command 84 for sub-device `index`.
QByteArray SubDeviceRequest(int index);

}   // namespace hart::ip
