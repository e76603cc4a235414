#pragma once
// HART frames as values: the request being sent, a received frame, and the receive assembler.
// No I/O and no timing here.
#include <QByteArray>
#include <cstdint>

class clSend {
public:
    static constexpr int BufferSize = 128;

    void BuildLongFrame(uint8_t preambles, const uint8_t address[5], uint8_t command, const uint8_t* data, uint8_t count);
    void BuildShortFrame(uint8_t preambles, uint8_t pollingAddress, uint8_t command, const uint8_t* data, uint8_t count);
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
    void Load(const QByteArray& frame) { Load(reinterpret_cast<const uint8_t*>(frame.constData()), uint32_t(frame.size())); }
    void Clear();
    bool IsValid() const;
    uint8_t Command() const;
    uint16_t Status() const;
    const uint8_t* Data() const;        // first byte after the two status bytes
    int DataLength() const;             // bytes from Data() to the checksum, 0 for an empty object
    uint8_t FirstAddressByte() const;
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
class FrameAssembler {
public:
    static constexpr int MaxFrame = 127;

    bool Push(uint8_t b, QByteArray& frame);   // true when b completed a frame, which is then in `frame`
    void Reset();

private:
    uint8_t raw_[128] = {};
    int32_t rawCount_ = 0;
    int32_t delimiterMark_ = 0;
    int32_t expectedLength_ = 0;
};
