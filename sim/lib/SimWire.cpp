#include "SimWire.h"

#include "link/Encodings.h"

#include <cstdio>

namespace hartsim {

void RequestCutter::Reset()
{
    state_ = State::Preamble;
    preambles_ = 0;
    frame_.clear();
}

bool RequestCutter::Push(uint8_t b, WireFrame& out)
{
    switch (state_) {
    case State::Preamble:
        if (b == 0xFF) {
            ++preambles_;
            return false;
        }
        // Frame types 1 (burst), 2 (request) and 6 (reply); expansion bytes are not used here.
        if (preambles_ >= 2 && (b & 0x60) == 0 && ((b & 0x07) == 0x01 || (b & 0x07) == 0x02 || (b & 0x07) == 0x06)) {
            frame_.assign(1, b);
            headerLength_ = 1 + ((b & 0x80) ? 5 : 1) + 2;
            state_ = State::Header;
        } else {
            preambles_ = 0;
        }
        return false;
    case State::Header:
        frame_.push_back(b);
        if (frame_.size() == headerLength_) {
            expected_ = headerLength_ + b + 1;
            state_ = State::Data;
        }
        return false;
    case State::Data:
        frame_.push_back(b);
        if (frame_.size() < expected_)
            return false;
        break;
    }

    const size_t addressLength = (frame_[0] & 0x80) ? 5 : 1;
    out = WireFrame();
    out.delimiter = frame_[0];
    out.address.assign(frame_.begin() + 1, frame_.begin() + 1 + long(addressLength));
    out.command = frame_[1 + addressLength];
    out.data.assign(frame_.begin() + long(headerLength_), frame_.end() - 1);
    out.checksumOk = hart::Checksum(frame_.data(), uint32_t(frame_.size())) == 0;
    out.raw.assign(size_t(preambles_), 0xFF);
    out.raw.insert(out.raw.end(), frame_.begin(), frame_.end());
    Reset();
    return true;
}

Bytes PackAscii(const std::string& text, size_t bytes)
{
    const size_t characters = bytes / 3 * 4;
    std::vector<uint8_t> codes(characters, 0x20);
    for (size_t i = 0; i < characters && i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        codes[i] = (c >= 0x20 && c <= 0x5F) ? (c & 0x3F) : 0x20;
    }
    Bytes out(bytes, 0);
    for (size_t g = 0; g + 3 <= bytes; g += 3) {
        const uint8_t* c = &codes[g / 3 * 4];
        out[g] = uint8_t((c[0] << 2) | (c[1] >> 4));
        out[g + 1] = uint8_t(((c[1] & 0x0F) << 4) | (c[2] >> 2));
        out[g + 2] = uint8_t(((c[2] & 0x03) << 6) | c[3]);
    }
    return out;
}

std::string UnpackAscii(const Bytes& in, size_t at, size_t bytes)
{
    std::string text;
    for (size_t g = at; g + 3 <= at + bytes && g + 3 <= in.size(); g += 3) {
        const uint32_t v = uint32_t(in[g]) << 16 | uint32_t(in[g + 1]) << 8 | in[g + 2];
        for (int k = 3; k >= 0; --k) {
            const uint8_t c = uint8_t((v >> (6 * k)) & 0x3F);
            // Codes 0x00..0x1F stand for 0x40..0x5F ('@', 'A'..'Z', ...); 0x20..0x3F for themselves.
            text += char(c < 0x20 ? c + 0x40 : c);
        }
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

namespace {
Bytes BuildFrame(int preambles, uint8_t delimiter, const Bytes& address, uint8_t command, uint8_t responseCode,
    uint8_t deviceStatus, const Bytes& data)
{
    Bytes frame(size_t(preambles), 0xFF);
    frame.push_back(delimiter);
    frame.insert(frame.end(), address.begin(), address.end());
    frame.push_back(command);
    frame.push_back(uint8_t(data.size() + 2));
    frame.push_back(responseCode);
    frame.push_back(deviceStatus);
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(hart::Checksum(frame.data() + preambles, uint32_t(frame.size() - size_t(preambles))));
    return frame;
}
}   // namespace

Bytes BuildReply(int preambles, bool longAddress, const Bytes& address, uint8_t command, uint8_t responseCode,
    uint8_t deviceStatus, const Bytes& data)
{
    return BuildFrame(preambles, longAddress ? 0x86 : 0x06, address, command, responseCode, deviceStatus, data);
}

Bytes BuildBurst(
    int preambles, const Bytes& address, uint8_t command, uint8_t responseCode, uint8_t deviceStatus, const Bytes& data)
{
    return BuildFrame(preambles, 0x81, address, command, responseCode, deviceStatus, data);
}

void PutFloat(Bytes& out, float value)
{
    uint8_t b[4];
    FloatToBigEndian(value, b);
    out.insert(out.end(), b, b + 4);
}

float GetFloat(const Bytes& in, size_t at)
{
    return FloatFromBigEndian(in.data() + at);
}

void PutInt32Le(Bytes& out, int32_t value)
{
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

int32_t GetInt32Le(const Bytes& in, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | in[at + size_t(i)];
    return int32_t(v);
}

std::string HexText(const Bytes& bytes)
{
    std::string text;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        text += buf;
    }
    return text;
}

}   // namespace hartsim
