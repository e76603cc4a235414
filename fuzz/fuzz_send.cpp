// The request builder clSend against a reference built byte by byte from the frame layout.
// Input: flags (bit 0: long address), preambles, five address bytes, command, byte count, data.
#include "FuzzCheck.h"
#include "link/Frame.h"

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Reference(
    bool longAddress, uint8_t preambles, const uint8_t address[5], uint8_t command, const uint8_t* data, uint8_t count)
{
    std::vector<uint8_t> frame(preambles, 0xFF);
    frame.push_back(longAddress ? 0x82 : 0x02);
    frame.push_back(address[0] | 0x80);   // primary master
    if (longAddress)
        frame.insert(frame.end(), address + 1, address + 5);
    frame.push_back(command);
    frame.push_back(count);
    frame.insert(frame.end(), data, data + count);
    uint8_t sum = 0;
    for (size_t i = preambles; i < frame.size(); ++i)
        sum ^= frame[i];
    frame.push_back(sum);
    return frame;
}

void Build(clSend& send, bool longAddress, uint8_t preambles, const uint8_t address[5], uint8_t command,
    const uint8_t* data, uint8_t count)
{
    if (longAddress)
        send.BuildLongFrame(preambles, address, command, data, count);
    else
        send.BuildShortFrame(preambles, address[0], command, data, count);
}

uint8_t XorOf(const uint8_t* bytes, uint32_t from, uint32_t to)
{
    uint8_t sum = 0;
    for (uint32_t i = from; i < to; ++i)
        sum ^= bytes[i];
    return sum;
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 9)
        return 0;
    const bool longAddress = (data[0] & 1) != 0;
    const uint8_t preambles = data[1];
    const uint8_t* address = data + 2;
    const uint8_t command = data[7];
    const uint8_t count = data[8];
    // The builder reads `count` bytes: give it exactly that many, the input's and then zeros.
    uint8_t payload[255] = {};
    std::memcpy(payload, data + 9, size - 9 < count ? size - 9 : count);

    clSend send;
    Build(send, longAddress, preambles, address, command, payload, count);
    const std::vector<uint8_t> ref = Reference(longAddress, preambles, address, command, payload, count);
    FUZZ_CHECK(send.Length() >= 1 && send.Length() <= uint32_t(clSend::BufferSize));

    if (ref.size() <= size_t(clSend::BufferSize)) {
        FUZZ_CHECK(send.Length() == ref.size());
        FUZZ_CHECK(std::memcmp(send.Bytes(), ref.data(), ref.size()) == 0);
        FUZZ_CHECK(send.Command() == command);
        // What a device would receive: a frame the receive side reads the same command from. The
        // receive side wants room for two status bytes, so only requests with two data bytes or more.
        if (preambles >= 3 && count >= 2 && ref.size() < size_t(clReceive::BufferSize) && command != 254
            && command != 255) {
            clReceive reply;
            reply.Load(send.Bytes(), send.Length());
            FUZZ_CHECK(reply.IsValid() && reply.Command() == command && reply.IsLongAddress() == longAddress);
        }
    } else {
        // Cut to the buffer: the reference's head, then a checksum over what stayed of the frame.
        const uint32_t end = uint32_t(clSend::BufferSize) - 1;
        FUZZ_CHECK(send.Length() == uint32_t(clSend::BufferSize));
        FUZZ_CHECK(std::memcmp(send.Bytes(), ref.data(), end) == 0);
        const uint32_t start = preambles < end ? preambles : end;
        FUZZ_CHECK(XorOf(send.Bytes(), start, end) == send.Bytes()[end]);
    }

    // Nothing of this request leaks into the next one built in the same object.
    const uint8_t none[5] = {3, 0, 0, 0, 0};
    Build(send, false, 5, none, 0, nullptr, 0);
    const uint8_t discovery[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x83, 0x00, 0x00, 0x81};
    FUZZ_CHECK(send.Length() == sizeof discovery && std::memcmp(send.Bytes(), discovery, sizeof discovery) == 0);
    FUZZ_CHECK(send.Command() == 0);
    return 0;
}
