#include "session/ReplyDecoders.h"

#include "link/Encodings.h"

namespace hart::decode {

namespace {

constexpr int IdentityLength = 12;
constexpr int ExpandedIdentityLength = 19;
constexpr int VariableSlotLength = 6;
constexpr int TablePointLength = 9;

bool Expanded(const uint8_t* data, int length)
{
    return length > 4 && data[4] >= ExpandedIdentityRevision;
}

}   // namespace

int32_t Int32FromLittleEndian(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
}

int NeededLength(uint8_t command, const uint8_t* data, int length)
{
    switch (command) {
    case 0:
        // A device of a later revision puts its manufacturer after the serial number.
        return Expanded(data, length) ? ExpandedIdentityLength : IdentityLength;
    case 7: return 2;
    case 12: return 24;
    case 13: return 21;
    case 33: return 4 * VariableSlotLength;
    case 35: return 9;
    case 40:
    case 45:
    case 46: return 4;
    case 71: return 1;
    case 79: return 7;
    default: return 0;
    }
}

std::optional<Identity> DecodeIdentity(const uint8_t* d, int length)
{
    if (length < NeededLength(0, d, length))
        return std::nullopt;
    // A later-revision device must not pass for one of ours because the low byte of its
    // expanded type happens to match.
    const bool expanded = Expanded(d, length);
    Identity id;
    // The whole code: the long address keeps only its six low bits, which two manufacturers can share.
    id.Manufacturer = expanded ? uint16_t(d[17] << 8 | d[18]) : uint16_t(d[1]);
    id.DeviceType = expanded ? uint16_t(d[1] << 8 | d[2]) : d[2];
    id.UniversalRevision = d[4];
    id.DeviceRevision = d[5];
    id.SoftwareRevision = d[6];
    id.HardwareRevision = d[7] >> 3;
    id.PhysicalSignalling = d[7] & 0x07;
    id.DeviceId = {d[9], d[10], d[11]};
    id.Address = {uint8_t(d[1] & 0x3F), d[2], d[9], d[10], d[11]};
    return id;
}

std::optional<PollingAddress> DecodePollingAddress(const uint8_t* d, int length)
{
    if (length < NeededLength(7, d, length))
        return std::nullopt;
    return PollingAddress {d[0], d[1]};
}

std::optional<QString> DecodeMessage(const uint8_t* d, int length)
{
    if (length < NeededLength(12, d, length))
        return std::nullopt;
    return UnpackAscii(d, 24);
}

std::optional<TagDescriptorDate> DecodeTagDescriptorDate(const uint8_t* d, int length)
{
    if (length < NeededLength(13, d, length))
        return std::nullopt;
    return TagDescriptorDate {UnpackAscii(d, 6), UnpackAscii(d + 6, 12), {d[18], d[19], d[20]}};
}

std::optional<QVector<Variable>> DecodeVariables(const uint8_t* d, int length)
{
    if (length < NeededLength(33, d, length))
        return std::nullopt;
    QVector<Variable> variables;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* slot = d + VariableSlotLength * i;
        variables.append({slot[0], slot[1], FloatFromBigEndian(slot + 2)});
    }
    return variables;
}

std::optional<Variable> DecodeVariableSlot(const uint8_t* d, int length)
{
    if (length < VariableSlotLength)
        return std::nullopt;
    return Variable {d[0], d[1], FloatFromBigEndian(d + 2)};
}

std::optional<std::array<bool, 8>> DecodeBurstBits(const uint8_t* d, int length)
{
    if (length < NeededLength(33, d, length))
        return std::nullopt;
    std::array<bool, 8> bits {};
    for (int bit = 0; bit < 8; ++bit)
        bits[bit] = (d[14] & (0x80 >> bit)) != 0;
    return bits;
}

std::optional<Range> DecodeRange(const uint8_t* d, int length)
{
    if (length < NeededLength(35, d, length))
        return std::nullopt;
    return Range {d[0], FloatFromBigEndian(d + 1), FloatFromBigEndian(d + 5)};
}

std::optional<float> DecodeCurrent(const uint8_t* d, int length)
{
    if (length < NeededLength(40, d, length))
        return std::nullopt;
    return FloatFromBigEndian(d);
}

std::optional<uint8_t> DecodeLock(const uint8_t* d, int length)
{
    if (length < NeededLength(71, d, length))
        return std::nullopt;
    return d[0];
}

std::optional<Variable> DecodeWrittenVariable(const uint8_t* d, int length)
{
    if (length < NeededLength(79, d, length))
        return std::nullopt;
    return Variable {d[0], d[2], FloatFromBigEndian(d + 3)};
}

std::optional<int32_t> DecodeTablePointCount(const uint8_t* d, int length)
{
    if (length < 4)
        return std::nullopt;
    return Int32FromLittleEndian(d);
}

std::optional<TablePoint> DecodeTablePoint(const uint8_t* d, int length)
{
    if (length < TablePointLength)
        return std::nullopt;
    return TablePoint {d[0], FloatFromBigEndian(d + 1), Int32FromLittleEndian(d + 5)};
}

}   // namespace hart::decode
