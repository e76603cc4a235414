#include "link/Frame.h"

#include "link/Encodings.h"

#include <algorithm>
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

void clSend::BuildLongFrame(
    uint8_t preambles, const uint8_t address[5], uint8_t command, const uint8_t* data, uint8_t count)
{
    Begin(preambles, 0x82);
    Append(address[0] | 0x80);   // primary master
    for (int i = 1; i < 5; ++i)
        Append(address[i]);
    Finish(command, data, count);
}

void clSend::BuildShortFrame(
    uint8_t preambles, uint8_t pollingAddress, uint8_t command, const uint8_t* data, uint8_t count)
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
    // The byte count counts the two status bytes: a frame without room for them carries no
    // response code, and reading one there would report success for a reply that says nothing.
    if (commandPosition_ + 3 >= length_ - 1 || buffer_[commandPosition_ + 1] < 2) {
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

FrameAssembler::Step FrameAssembler::Take(uint8_t b)
{
    if (rawCount_ >= int32_t(sizeof raw_))
        Reset();
    raw_[rawCount_++] = b;
    if (delimiterMark_ <= 0) {
        // The first two bytes of a frame are preambles; a run of them is followed by a delimiter.
        if ((rawCount_ < 3 && b != 0xFF) || rawCount_ > MaxFrame) {
            Reset();
        } else if (b != 0xFF) {
            if ((b & 0x7F) == 0x06 || (b & 0x7F) == 0x01) {
                delimiterMark_ = rawCount_;
                expectedLength_ = 0;
            } else {
                Reset();   // a master's frame or noise: wait for the next preambles
            }
        }
        return Step::More;
    }
    if (rawCount_ > MaxFrame)
        return Step::Failed;
    const bool longAddress = (raw_[delimiterMark_ - 1] & 0x80) != 0;
    if (rawCount_ == delimiterMark_ + (longAddress ? 7 : 3)) {
        expectedLength_ = b + rawCount_ + 1;
        if (expectedLength_ > MaxFrame)
            return Step::Failed;
    }
    if (expectedLength_ != rawCount_)
        return Step::More;
    const int from = delimiterMark_ - 1;
    return hart::Checksum(raw_ + from, uint32_t(rawCount_ - from)) == 0 ? Step::Frame : Step::Failed;
}

bool FrameAssembler::Finish(Step step, const Sink& sink)
{
    if (step == Step::More)
        return false;
    // A candidate that reached its length is shown as it was cut, good or not.
    if (expectedLength_ == rawCount_)
        sink(raw_, rawCount_, step == Step::Frame);
    if (step == Step::Frame)
        Reset();
    return step == Step::Failed;
}

void FrameAssembler::Rescan(const Sink& sink)
{
    // What is left to scan lies inside the first failed candidate: never more than one frame.
    uint8_t pending[sizeof raw_];
    int count = 0;
    int next = 0;
    for (;;) {
        const int tail = rawCount_ - delimiterMark_;
        std::memmove(pending + tail, pending + next, size_t(count - next));
        std::memcpy(pending, raw_ + delimiterMark_, size_t(tail));
        count = tail + count - next;
        next = 0;
        Reset();
        bool failed = false;
        while (next < count && !failed)
            failed = Finish(Take(pending[next++]), sink);
        if (!failed)
            return;
    }
}

void FrameAssembler::Push(uint8_t b, const Sink& sink)
{
    if (Finish(Take(b), sink))
        Rescan(sink);
}

void FrameAssembler::Push(const uint8_t* bytes, int count, const Sink& sink)
{
    for (int i = 0; i < count; ++i)
        Push(bytes[i], sink);
}

int FrameAssembler::Missing() const
{
    if (rawCount_ <= 0)
        return 0;
    if (delimiterMark_ <= 0)
        return 7;   // delimiter, short address, command, byte count, two status bytes, checksum
    if (expectedLength_ > 0)
        return expectedLength_ - rawCount_;
    const bool longAddress = (raw_[delimiterMark_ - 1] & 0x80) != 0;
    // The rest of the header, then at least the two status bytes and the checksum.
    return std::max(1, delimiterMark_ + (longAddress ? 7 : 3) - rawCount_) + 3;
}

void FrameAssembler::LineSilent(const Sink& sink)
{
    // A candidate cut off by the silence fails; its tail may hold frames, and whatever the
    // tail leaves half-built was followed by the same silence.
    while (delimiterMark_ > 0)
        Rescan(sink);
    Reset();
}
