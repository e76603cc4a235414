#include "hartip/SubDevices.h"

namespace hart::ip {

std::array<uint8_t, 5> SubDevice::Address() const
{
    return {uint8_t((DeviceType >> 8) & 0x3F), uint8_t(DeviceType & 0xFF), DeviceId[0], DeviceId[1], DeviceId[2]};
}

std::optional<IoCapabilities> DecodeIoCapabilities(const uint8_t* d, int length)
{
    if (!d || length < 5)
        return std::nullopt;
    IoCapabilities c;
    c.Cards = d[0];
    c.ChannelsPerCard = d[1];
    c.SubDevicesPerChannel = d[2];
    c.DevicesDetected = d[3] << 8 | d[4];
    return c;
}

std::optional<SubDevice> DecodeSubDevice(const uint8_t* d, int length)
{
    // Index, card, channel, manufacturer, expanded type, device id, revision, long tag.
    constexpr int TagAt = 12, TagLength = 32;
    if (!d || length < TagAt + TagLength)
        return std::nullopt;
    SubDevice s;
    s.Index = d[0] << 8 | d[1];
    s.Card = d[2];
    s.Channel = d[3];
    s.Manufacturer = uint16_t(d[4] << 8 | d[5]);
    s.DeviceType = uint16_t(d[6] << 8 | d[7]);
    s.DeviceId = {d[8], d[9], d[10]};
    s.UniversalRevision = d[11];
    QByteArray tag(reinterpret_cast<const char*>(d + TagAt), TagLength);
    const int end = tag.indexOf('\0');
    if (end >= 0)
        tag.truncate(end);
    s.LongTag = QString::fromLatin1(tag).trimmed();
    return s;
}

QByteArray SubDeviceRequest(int index)
{
    QByteArray data;
    data.append(char((index >> 8) & 0xFF));
    data.append(char(index & 0xFF));
    return data;
}

}   // namespace hart::ip
