#pragma once
// HART frames as values: the request being sent, a received frame, and the receive assembler.
// No I/O and no timing here.
#include <QByteArray>
#include <cstdint>
#include <functional>

class clSend {
public:
    static constexpr int BufferSize = 128;

    void BuildLongFrame(
        uint8_t preambles, const uint8_t address[5], uint8_t command, const uint8_t* data, uint8_t count);
    void BuildShortFrame(
        uint8_t preambles, uint8_t pollingAddress, uint8_t command, const uint8_t* data, uint8_t count);
    uint8_t Command() const;
    const uint8_t* Bytes() const { return buffer_; }
    uint32_t Length() const { return length_; }

private:
    void Begin(uint8_t preambles, uint8_t delimiter);
    void Finish(uint8_t command, const uint8_t* data, uint8_t count);
    void Append(uint8_t b);

    uint8_t buffer_[BufferSize] = {};
    uint32_t length_ = 0;
    uint8_t preambleCount_ = 0;
    uint32_t commandPosition_ = 0;
};

class clReceive {
public:
    static constexpr int BufferSize = 128;

    void Load(const uint8_t* bytes, uint32_t length);
    void Load(const QByteArray& frame)
    {
        Load(reinterpret_cast<const uint8_t*>(frame.constData()), uint32_t(frame.size()));
    }
    void Clear();
    bool IsValid() const;
    uint8_t Command() const;
    uint16_t Status() const;
    const uint8_t* Data() const;   // first byte after the two status bytes
    int DataLength() const;   // bytes from Data() to the checksum, 0 for an empty object
    uint8_t FirstAddressByte() const;
    const uint8_t* Address() const { return buffer_ + delimiterIndex_ + 1; }   // 5 bytes long, 1 short
    uint32_t Length() const { return length_; }
    bool IsLongAddress() const { return longAddress_; }
    const uint8_t* Bytes() const { return buffer_; }

private:
    uint8_t buffer_[BufferSize] = {};
    uint32_t length_ = 0;
    uint8_t delimiterIndex_ = 0;
    uint32_t commandPosition_ = 0;
    bool longAddress_ = false;
};

// Cuts the received byte stream into frames: preambles, delimiter, address, byte count.
// A candidate that fails (bad checksum, longer than a frame can be, or broken off by a silence) is
// no frame, but its bytes after the delimiter may hold the real one: they are scanned again, so
// noise never costs more than the bytes it occupies.
class FrameAssembler {
public:
    static constexpr int MaxFrame = 127;

    // Every candidate that reached its announced length; `checksumOk` is false for a failed one.
    using Sink = std::function<void(const uint8_t* frame, int length, bool checksumOk)>;

    void Push(uint8_t b, const Sink& sink);
    void Push(const uint8_t* bytes, int count, const Sink& sink);
    // The line has been quiet longer than a frame may pause: nothing gathered can still complete.
    void LineSilent(const Sink& sink);
    // Drops whatever was gathered (a transaction arms its wait: what came before is not its reply).
    void Reset();
    bool Gathering() const { return rawCount_ > 0; }
    // Bytes still to come before the frame being gathered can end: exact once its byte count is
    // in, the least a header can still need before that, 0 when nothing is being gathered.
    int Missing() const;

private:
    enum class Step { More, Frame, Failed };
    Step Take(uint8_t b);
    // Hands a completed candidate to `sink`; true when it failed and must be scanned again.
    bool Finish(Step step, const Sink& sink);
    // Scans the bytes after the failed candidate's delimiter again.
    void Rescan(const Sink& sink);

    uint8_t raw_[128] = {};
    int32_t rawCount_ = 0;
    int32_t delimiterMark_ = 0;   // raw count just after the delimiter, 0 = none yet
    int32_t expectedLength_ = 0;   // whole frame once the byte count is in, 0 = not yet
};
