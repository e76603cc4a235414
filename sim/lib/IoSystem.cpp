// The I/O system in front of the line's devices (hart-devsim --io-system): its own identity and
// the sub-device commands 74 (capabilities), 84 (identity summary) and 77 (a command passed on).
#include "HartIpServer.h"

#include <algorithm>

namespace hartsim {

namespace {
constexpr uint8_t rcInvalidSelection = 2, rcTooFewBytes = 5, rcCounterMismatch = 9,
                  rcInvalidCard = 21, rcInvalidChannel = 22, rcSubDeviceReplyTooLong = 23,
                  rcNoSubDeviceReply = 35, rcNotImplemented = 64;
constexpr uint8_t kNotUsed = 250;
constexpr uint8_t kProfileIoSystem = 4, kProfileProcessDevice = 1;
constexpr size_t kLongTag = 32;
// One card with one multidrop channel; polling addresses 0..63 on it.
constexpr uint8_t kCards = 1, kChannels = 1, kSubDevicesPerChannel = 64;
const char* const kTag = "IOSYS";
const char* const kDescriptor = "I/O SYSTEM";
const char* const kLongTagText = "HART-DEVSIM I/O SYSTEM";

void Put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutLongTag(Bytes& out, const std::string& tag)
{
    for (size_t i = 0; i < kLongTag; ++i)
        out.push_back(i < tag.size() ? uint8_t(tag[i]) : 0);
}

LocalReply Refused(uint8_t code)
{
    return {code, {}};
}
}   // namespace

Bytes IoSystem::LongAddress() const
{
    return {uint8_t((kDeviceType >> 8) & 0x3F), uint8_t(kDeviceType), uint8_t(kDeviceId >> 16), uint8_t(kDeviceId >> 8),
        uint8_t(kDeviceId)};
}

bool IoSystem::Accepts(const WireFrame& f) const
{
    if (!f.checksumOk || !f.IsRequest() || f.address.empty())
        return false;
    if (!f.IsLong())
        return f.command == 0 && (f.address[0] & 0x3F) == 0;
    const Bytes mine = LongAddress();
    return (f.address[0] & 0x3F) == mine[0] && std::equal(mine.begin() + 1, mine.end(), f.address.begin() + 1);
}

Bytes IoSystem::Identity() const
{
    Bytes id = {254, uint8_t(kDeviceType >> 8), uint8_t(kDeviceType), 5, 7, 1, 1, uint8_t(1 << 3), 0,
        uint8_t(kDeviceId >> 16), uint8_t(kDeviceId >> 8), uint8_t(kDeviceId), 5, 0};
    Put16(id, configCounter_);
    id.push_back(0);   // extended device status
    Put16(id, kManufacturer);
    Put16(id, kManufacturer);   // private label
    id.push_back(kProfileIoSystem);
    return id;
}

Bytes IoSystem::Reply(const WireFrame& f, const LocalReply* local, HartIpHost& host)
{
    const LocalReply a = local ? *local : Handle(f.command, f.data, host);
    uint8_t status = 0;
    if (configChanged_)
        status |= 0x40;
    if (coldStart_)
        status |= 0x20;
    coldStart_ = false;
    Bytes address = f.address;
    address[0] &= uint8_t(~0x40);   // the I/O system itself never bursts
    return BuildReply(0, f.IsLong(), address, f.command, a.code, status, a.data);
}

LocalReply IoSystem::Handle(uint8_t command, const Bytes& d, HartIpHost& host)
{
    LocalReply a;
    switch (command) {
    case 0: a.data = Identity(); return a;
    case 13: {
        a.data = PackAscii(kTag, 6);
        const Bytes descriptor = PackAscii(kDescriptor, 12);
        a.data.insert(a.data.end(), descriptor.begin(), descriptor.end());
        a.data.insert(a.data.end(), {1, 1, 124});
        return a;
    }
    case 20: PutLongTag(a.data, kLongTagText); return a;
    case 31: return Refused(d.size() < 2 ? rcTooFewBytes : rcNotImplemented);
    case 38:
        // The counter, when sent, must be the one in effect: a master resets what it has seen.
        if (d.size() >= 2 && uint16_t(d[0] << 8 | d[1]) != configCounter_)
            return Refused(rcCounterMismatch);
        configChanged_ = false;
        Put16(a.data, configCounter_);
        return a;
    case 48: a.data.assign(14, 0); return a;
    case 74: return Capabilities(host);
    case 77: return SendToSubDevice(d, host);
    case 84: return IdentitySummary(d, host);
    default: return Refused(rcNotImplemented);
    }
}

LocalReply IoSystem::Capabilities(HartIpHost& host)
{
    // Devices detected: the sub-devices and the I/O system itself.
    const size_t devices = host.SubDevices().size() + 1;
    LocalReply a;
    a.data = {kCards, kChannels, kSubDevicesPerChannel};
    Put16(a.data, uint32_t(devices));
    a.data.push_back(1);   // delayed responses it can hold: it answers at once
    a.data.push_back(1);   // master mode on the channel: primary
    a.data.push_back(0);   // retries: the simulated channel does not lose frames
    return a;
}

LocalReply IoSystem::IdentitySummary(const Bytes& d, HartIpHost& host)
{
    if (d.size() < 2)
        return Refused(rcTooFewBytes);
    const size_t index = size_t(d[0] << 8 | d[1]);
    const std::vector<SubDevice> list = host.SubDevices();
    if (index > list.size())
        return Refused(rcInvalidSelection);
    LocalReply a;
    a.data = {d[0], d[1]};
    if (index == 0) {
        // Index 0 is the I/O system itself, on no card and no channel.
        const Bytes id = Identity();
        a.data.insert(a.data.end(), {kNotUsed, kNotUsed});
        Put16(a.data, kManufacturer);
        Put16(a.data, kDeviceType);
        a.data.insert(a.data.end(), id.begin() + 9, id.begin() + 12);
        a.data.push_back(id[4]);
        PutLongTag(a.data, kLongTagText);
        a.data.push_back(id[5]);
        a.data.push_back(kProfileIoSystem);
        Put16(a.data, kManufacturer);
        return a;
    }
    const SubDevice& sub = list[index - 1];
    const Bytes& id = sub.identity;
    if (id.size() < 12)
        return Refused(rcInvalidSelection);
    // A HART 5 identity has a one-byte manufacturer and device type; from HART 6 on the device
    // type is 16 bits and the manufacturer follows the 12 bytes of HART 5.
    const bool wide = id.size() >= 22 && id[4] >= 6;
    const uint16_t manufacturer = wide ? uint16_t(id[17] << 8 | id[18]) : id[1];
    const uint16_t type = uint16_t(id[1] << 8 | id[2]);
    a.data.insert(a.data.end(), {0, 0});   // card 0, channel 0
    Put16(a.data, manufacturer);
    Put16(a.data, type);
    a.data.insert(a.data.end(), id.begin() + 9, id.begin() + 12);
    a.data.push_back(id[4]);
    PutLongTag(a.data, sub.longTag);
    a.data.push_back(id[5]);
    a.data.push_back(wide ? id[21] : kProfileProcessDevice);
    Put16(a.data, wide ? uint16_t(id[19] << 8 | id[20]) : manufacturer);
    return a;
}

LocalReply IoSystem::SendToSubDevice(const Bytes& d, HartIpHost& host)
{
    // Card, channel, preambles to send, then the request from its delimiter without the checksum.
    if (host.SubDeviceRefusal() >= 0)
        return Refused(uint8_t(host.SubDeviceRefusal()));
    if (d.size() < 4)
        return Refused(rcTooFewBytes);
    if (d[0] >= kCards)
        return Refused(rcInvalidCard);
    if (d[1] >= kChannels)
        return Refused(rcInvalidChannel);
    const uint8_t delimiter = d[3];
    if ((delimiter & 0x07) != 0x02 || (delimiter & 0x60) != 0)
        return Refused(rcInvalidSelection);   // only a request, and without expansion bytes
    const size_t header = 1 + ((delimiter & 0x80) ? 5 : 1) + 2;
    if (d.size() < 3 + header || d.size() < 3 + header + d[3 + header - 1])
        return Refused(rcTooFewBytes);
    Bytes request(d.begin() + 3, d.begin() + 3 + long(header) + d[3 + header - 1]);
    uint8_t checksum = 0;
    for (uint8_t b : request)
        checksum ^= b;
    request.push_back(checksum);

    RequestCutter cutter;
    WireFrame frame;
    bool complete = cutter.Push(0xFF, frame) || cutter.Push(0xFF, frame);
    for (size_t i = 0; i < request.size() && !complete; ++i)
        complete = cutter.Push(request[i], frame);
    Bytes reply;
    if (!complete || !host.Answer(frame, nullptr, reply))
        return Refused(rcNoSubDeviceReply);
    size_t k = 0;
    while (k < reply.size() && reply[k] == 0xFF)
        ++k;
    if (reply.size() - k < 2)
        return Refused(rcNoSubDeviceReply);
    LocalReply a;
    a.data = {d[0], d[1]};
    a.data.insert(a.data.end(), reply.begin() + long(k), reply.end() - 1);   // without its checksum
    if (a.data.size() > 253)
        return Refused(rcSubDeviceReplyTooLong);
    return a;
}

}   // namespace hartsim
