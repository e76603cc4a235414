#pragma once
// The device's side of the wire: cutting master requests out of the byte stream and building
// reply and burst frames. Deliberately independent of the master's codec, so that the two can
// disagree when one of them is wrong.
#include <cstdint>
#include <string>
#include <vector>

namespace hartsim {

using Bytes = std::vector<uint8_t>;

// One frame as cut from the line (any direction), checksum already tested.
struct WireFrame {
    uint8_t delimiter = 0;
    Bytes address;   // 1 or 5 bytes, as received
    uint8_t command = 0;
    Bytes data;   // the bytes counted by the byte count
    bool checksumOk = false;
    Bytes raw;   // preambles through checksum, as received

    bool IsLong() const { return (delimiter & 0x80) != 0; }
    // Master-to-slave frame (STX)?
    bool IsRequest() const { return (delimiter & 0x07) == 0x02; }
};

// Cuts frames out of a byte stream: preambles, delimiter, address length, byte count.
// A device needs at least two preambles; stray bytes before them are skipped.
class RequestCutter {
public:
    // Feeds one byte; returns true when `out` holds a complete frame.
    bool Push(uint8_t b, WireFrame& out);
    // Drops a half-received frame (after a silence on the line).
    void Reset();
    bool InFrame() const { return state_ != State::Preamble; }

private:
    enum class State { Preamble, Header, Data };
    State state_ = State::Preamble;
    int preambles_ = 0;
    size_t headerLength_ = 0;   // delimiter + address + command + count
    size_t expected_ = 0;   // whole frame after the preambles, checksum included
    Bytes frame_;   // from the delimiter on
};

// Packs text into HART packed ASCII (6 bits a character, 4 characters in 3 bytes). Lower-case
// letters are raised, characters outside the set become spaces; the text is cut or padded with
// spaces to `bytes` * 4 / 3 characters.
Bytes PackAscii(const std::string& text, size_t bytes);

// Unpacks `bytes` bytes of packed ASCII from `at`; trailing spaces are dropped.
std::string UnpackAscii(const Bytes& in, size_t at, size_t bytes);

// Reply (ACK) frame: preambles, 0x06/0x86, the address, command, count, response code, status, data.
Bytes BuildReply(int preambles, bool longAddress, const Bytes& address, uint8_t command, uint8_t responseCode,
    uint8_t deviceStatus, const Bytes& data);
// Burst (BACK) frame with a long address: delimiter 0x81.
Bytes BuildBurst(int preambles, const Bytes& address, uint8_t command, uint8_t responseCode, uint8_t deviceStatus,
    const Bytes& data);

void PutFloat(Bytes& out, float value);
float GetFloat(const Bytes& in, size_t at);
void PutInt32Le(Bytes& out, int32_t value);
int32_t GetInt32Le(const Bytes& in, size_t at);

std::string HexText(const Bytes& bytes);

}   // namespace hartsim
