#include "link/Frame.h"

#include "link/Encodings.h"

#include <cstring>

// ---- clSend -------------------------------------------------------------------------------

void clSend::Append(uint8_t b)
{
    if (length_ < BufferSize)
        buffer_[length_++] = b;
}

void clSend::Begin(uint8_t preambles, uint8_t delimiter)
{
    preambleCount_ = preambles;
    length_ = 0;
    for (int i = 0; i < preambles; ++i)
        Append(0xFF);
    Append(delimiter);
}

void clSend::Finish(uint8_t command, const uint8_t* data, uint8_t count)
{
    commandPosition_ = length_;
    Append(command);
    Append(count);
    for (int i = 0; i < count; ++i)
        Append(data[i]);
    const uint32_t end = length_ < BufferSize ? length_ : BufferSize - 1;
    // An over-long request (the system builds none) is cut and still ends in a checksum; with more
    // preambles than the buffer holds, the sum must not start past its end.
    const uint32_t start = preambleCount_ < end ? preambleCount_ : end;
    buffer_[end] = hart::Checksum(buffer_ + start, end - start);
    length_ = end + 1;
}

void clSend::BuildLongFrame(uint8_t preambles, const uint8_t address[5], uint8_t command, const uint8_t* data, uint8_t count)
{
    Begin(preambles, 0x82);
    Append(address[0] | 0x80);   // primary master
    for (int i = 1; i < 5; ++i)
        Append(address[i]);
    Finish(command, data, count);
}

void clSend::BuildShortFrame(uint8_t preambles, uint8_t pollingAddress, uint8_t command, const uint8_t* data, uint8_t count)
{
    Begin(preambles, 0x02);
    Append(pollingAddress | 0x80);
    Finish(command, data, count);
}

uint8_t clSend::Command() const
{
    return commandPosition_ < length_ ? buffer_[commandPosition_] : 0;
}

// ---- clReceive ----------------------------------------------------------------------------

void clReceive::Clear()
{
    std::memset(buffer_, 0, sizeof buffer_);
    delimiterIndex_ = 0;
    length_ = 0;
    commandPosition_ = 0;
    longAddress_ = false;
}

void clReceive::Load(const uint8_t* bytes, uint32_t length)
{
    if (length >= BufferSize) {
        Clear();
        return;
    }
    Clear();
    std::memcpy(buffer_, bytes, length);
    length_ = length;
    uint32_t i = 0;
    while (i < length && buffer_[i] == 0xFF)
        ++i;
    if (i < 3 || length < i + 4) {
        Clear();
        return;
    }
    delimiterIndex_ = uint8_t(i);
    if (!IsValid()) {
        Clear();
        return;
    }
    longAddress_ = (buffer_[i] & 0x80) != 0;
    commandPosition_ = i + (longAddress_ ? 6 : 2);
    // The command byte and the byte count must lie inside the frame.
    if (commandPosition_ + 1 >= length_ - 1) {
        Clear();
        return;
    }
    const uint8_t command = buffer_[commandPosition_];
    if (command == 254 || command == 255)
        Clear();
}

bool clReceive::IsValid() const
{
    if (length_ < 5)
        return false;
    return hart::Checksum(buffer_ + delimiterIndex_, length_ - delimiterIndex_) == 0;
}

uint8_t clReceive::Command() const
{
    return length_ ? buffer_[commandPosition_] : 0;
}

uint16_t clReceive::Status() const
{
    // Status bytes follow the byte count; a frame too short to carry them reads as 0.
    const uint32_t s = commandPosition_ + 2;
    if (!length_ || s + 1 >= length_ - 1)
        return 0;
    return uint16_t(buffer_[s] | (buffer_[s + 1] << 8));
}

const uint8_t* clReceive::Data() const
{
    return buffer_ + commandPosition_ + 4;
}

int clReceive::DataLength() const
{
    if (!length_)
        return 0;
    // Data runs to the checksum, bounded by what the byte count announces.
    const int start = int(commandPosition_) + 4;
    const int toChecksum = int(length_) - 1 - start;
    const int announced = int(buffer_[commandPosition_ + 1]) - 2;
    int n = toChecksum < announced ? toChecksum : announced;
    return n > 0 ? n : 0;
}

uint8_t clReceive::FirstAddressByte() const
{
    return length_ ? buffer_[delimiterIndex_ + 1] : 0;
}

// ---- FrameAssembler -----------------------------------------------------------------------

void FrameAssembler::Reset()
{
    rawCount_ = 0;
    delimiterMark_ = 0;
    expectedLength_ = 0;
}

bool FrameAssembler::Push(uint8_t b, QByteArray& frame)
{
    if (rawCount_ >= int32_t(sizeof raw_)) {
        Reset();
    }
    raw_[rawCount_++] = b;
    if ((rawCount_ < 3 && b != 0xFF) || rawCount_ > MaxFrame) {
        Reset();
        return false;
    }
    if (delimiterMark_ <= 0) {
        if (b == 0xFF)
            return false;
        if ((b & 0x7F) == 0x06 || (b & 0x7F) == 0x01) {
            delimiterMark_ = rawCount_;
            expectedLength_ = 0;
        } else {
            Reset();
        }
        return false;
    }
    const uint8_t delimiter = raw_[delimiterMark_ - 1];
    const bool longAddress = (delimiter & 0x80) != 0;
    if ((longAddress && rawCount_ == delimiterMark_ + 7) || (!longAddress && rawCount_ == delimiterMark_ + 3))
        expectedLength_ = b + rawCount_ + 1;
    if (expectedLength_ == rawCount_) {
        frame = QByteArray(reinterpret_cast<const char*>(raw_), rawCount_);
        Reset();
        return true;
    }
    return false;
}
