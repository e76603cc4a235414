#include "link/FrameLayout.h"

#include "link/Encodings.h"

FrameLayout FrameLayout::Of(const QByteArray& frame)
{
    FrameLayout f;
    int i = 0;
    while (i < frame.size() && uint8_t(frame[i]) == 0xFF)
        ++i;
    if (i >= frame.size())
        return f;
    const uint8_t delimiter = uint8_t(frame[i]);
    f.Delimiter = i;
    f.LongAddress = (delimiter & 0x80) != 0;
    f.Reply = (delimiter & 0x07) == 0x06 || (delimiter & 0x07) == 0x01;
    f.Burst = (delimiter & 0x07) == 0x01;
    const int expansion = (delimiter >> 5) & 0x03;
    f.Address = i + 1;
    f.AddressLength = f.LongAddress ? 5 : 1;
    f.Command = f.Address + f.AddressLength + expansion;
    f.ByteCount = f.Command + 1;
    if (f.ByteCount >= frame.size()) {
        if (f.Command >= frame.size())
            f.Command = -1;
        f.ByteCount = -1;
        return f;
    }
    f.Data = f.ByteCount + 1;
    f.DataLength = uint8_t(frame[f.ByteCount]);
    const int checksum = f.Data + f.DataLength;
    f.Complete = checksum < frame.size();
    if (!f.Complete) {
        f.DataLength = qMax(0, int(frame.size()) - f.Data);
        return f;
    }
    f.ChecksumOk = hart::Checksum(reinterpret_cast<const uint8_t*>(frame.constData()) + i, uint32_t(checksum - i))
        == uint8_t(frame[checksum]);
    return f;
}

bool MaskSecrets(QByteArray& frame)
{
    const FrameLayout f = FrameLayout::Of(frame);
    if (f.Command < 0 || f.CommandNumber(frame) != 182 || f.Data < 0)
        return false;
    // A reply may echo the request's data after its two status bytes.
    const int first = f.Data + (f.Reply ? 2 : 0) + 3;
    const int end = qMin(first + 4, f.Data + f.DataLength);
    if (first >= end)
        return false;
    for (int i = first; i < end; ++i)
        frame[i] = '*';
    if (f.Complete) {
        const int checksum = f.Data + f.DataLength;
        frame[checksum] = char(hart::Checksum(
            reinterpret_cast<const uint8_t*>(frame.constData()) + f.Delimiter, uint32_t(checksum - f.Delimiter)));
    }
    return true;
}
